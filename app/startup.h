#pragma once
// The program's start, with the way out of a database too damaged to start on: the
// restore from an archive of the working folder is offered at once, through the same
// windows and checks as the settings menu's restore.
#include <memory>

class Program;

// Creates the program. When the start is refused and the database file turns out
// damaged, says so and offers the restore; once restored, the start is made again.
// A whole file that fails the checks of an archive's database (backup::UnfitDatabase)
// is said the same way, the restore offered; declined, the user chooses whether to work
// on it as it is. A restore broken off with its new file finished is offered to be
// finished first. Returns nullptr when the user has been told why the program cannot
// start and it ends (the restore declined, or no archive to restore from, and for a file
// that does not fit, working on it as it is declined too). Throws ProgramError for any
// other refused start.
std::unique_ptr<Program> startProgram();
