#pragma once
// The database copy in the working folder, its dated archives, and the restore of
// the object tables from one of them. Plain functions: the windows me3/me2 and the
// settings menu of the main window call them and show their messages.
//
// Every failure throws ProgramError with a Russian reason; a function that returns
// has done all of its work.
#include "app/objects.h"
#include "platform/archive/zip.h"
#include "platform/db/db.h"
#include "platform/text/program_error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace backup {

// The file of the live database, of its copy and inside every archive.
extern const QString kDatabaseFile; // "zbq.sqlite"

// "arc" + day.month.year.hour.minute.second + ".zip", 24-hour clock, no leading
// zeros: 5 March 2024 09:07:03 -> "arc5.3.2024.9.7.3.zip".
QString archiveName(const QDateTime& when);
// The time an archive name stands for; invalid when the name is not one of ours.
QDateTime archiveTime(const QString& name);

// Empty when the working folder named by the settings file may receive copies and
// archives; otherwise the Russian reason (relative path, root, the program or the
// database folder, or a folder that does not exist).
QString workFolderProblem(const QString& workFolder);

// workFolder + "/DB": the copy of the database.
QString copyFolder(const QString& workFolder);

// A consistent copy of the open database into targetFile (which must not exist),
// made by SQLite's online backup, so rows written meanwhile are either all in or all out.
void backupDatabase(kv::Database& db, const QString& targetFile);

// The copy step: removes the previous copy folder, makes it afresh and writes the
// copy into it. On failure the copy folder is removed, so stale data is never archived.
// Returns the path of the copy.
QString copyDatabaseToWorkFolder(kv::Database& db, const QString& workFolder);

// The archive step: a new archive of the copy folder in the working folder, named by
// `when`. An archive of that name that already exists is refused. Returns its path.
QString archiveDatabaseCopy(const QString& workFolder, const QDateTime& when);

// The archives of the working folder: regular files named "arc….zip", newest first by
// the time in their name (names that hold no time last, by name).
QStringList listArchives(const QString& workFolder);

// The tables a restore replaces: main and every per-object table.
const QStringList& objectTables();

// Told now and then while a restore reads or writes (every few thousand steps of
// SQLite, between tables and between batches of rows), so a window can repaint, with
// the share of the work done (0 to 1; an estimate that never goes back and reaches 1
// only when the work is done). May be empty.
using Progress = std::function<void(double done)>;

// The program's own definition of every table: the declared one, or, for a table
// declared without fields, the columns the shipped database gives it. A restore
// writes every table in these columns and takes rows only from a table that has them.
const std::vector<kv::TableDef>& programTables();

// Opens the database file and checks that it is whole (SQLite's quick check) and
// holds every object table, as a table (not a view), with all its fields.
void verifyDatabaseFile(const QString& path);

// The largest database a restore unpacks: far above any real one, far below what a
// crafted archive could inflate to.
constexpr qint64 kMaxDatabaseBytes = qint64(1) << 30;

// The largest object number an archive may hold: the object store's own.
using objects::kMaxObjectNumber;

// Everything a restore needs of an archive's database, read once: a whole SQLite file
// in UTF-8 whose indexes use no ordering the program does not know; every table of the
// program (programTables()) present as a table with all its fields; the object rows
// (every main.Nom a whole number from 1 to kMaxObjectNumber, no number twice, every
// Soot of the per-object tables the number of an object in main, or 0 for the template
// rows of gvss and gvso); every value of its field's type and within its range
// (small integers from -32768 to 32767) and size (texts of at most their field's
// characters); every object's building type, found by its position in the type list,
// the type the program's maps mean there (objects::shippedTypeList). Throws
// ProgramError in Russian naming the table, the row and what is wrong;
// SQLite's own words go to the log only. A file that passed is not read again by
// replaceObjectTables or restoreDamagedDatabase unless it has changed since. Given
// `liveFile` (the whole file the archive would replace), an object's item in a list the
// windows find by its name is kept also where that file's list shows it at the object's
// position: the user's own backup of the file the program works on, made after choosing
// an item of a catalog's edition, passes.
void checkArchivedDatabase(const QString& path, const Progress& progress = {}, const QString& liveFile = {});

// The database file the program starts on fails the checks an archive's database
// passes (checkArchivedDatabase): the message names the file and, as a restore names
// them, the first catalog or object, field and value that stop it.
class UnfitDatabase : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// The checks of checkArchivedDatabase on the database file the program starts on;
// throws UnfitDatabase.
void checkStartingDatabase(const QString& path);

// The program stamps the file it wrote last, once it has passed those checks: at its
// clean end it writes a number of its own into the file and keeps it beside the file
// (stampFile) with the file's size, time of its last change and place on the disk.
// True when all of them still hold: nobody else has written or replaced the file since.
bool writtenLastByProgram(kv::Database& db);
// Stamps the open file (nothing when it is read-only or stamped as it stands).
void stampDatabase(kv::Database& db);
// livePath + ".stamp"
QString stampFile(const QString& livePath);
// SQLite's data_version of the connection: it changes when another connection commits.
long long dataVersion(kv::Database& db);

// The rows of object `nom` in `table` of the open database held to what the check of an
// archive holds every row to (each value of its field's type, inside its declared
// domain): the first value that is not, named as a restore's refusal names it ("в
// данных объектов … у объекта «…» в поле «…» …"); empty when every one fits.
QString objectRowsMisfit(kv::Database& db, const QString& table, int nom);

// Unpacks only the database of the archive into destFolder, once, refusing one
// larger than maxBytes or than the free space there; checks it (checkArchivedDatabase,
// told to `checking`). progress is told how far the unpacking has come and may stop
// it. Returns the database's path.
QString extractDatabase(const QString& archivePath, const QString& destFolder, const kv::ExtractProgress& progress = {},
                        qint64 maxBytes = kMaxDatabaseBytes, const Progress& checking = {}, const QString& liveFile = {});

// Removes the "Database-XXXXXX" folders a restore broken off (the program killed)
// left in `folder`, and archives whose writing was broken off ("arc….zip.XXXXXX.part").
void removeStaleFolders(const QString& folder);

// Puts the archive's objects into the open database: a new file is written beside the
// live one, in the program's own tables and indexes, with the archive's object rows and
// every catalog of the live file that reads as the program's own (a field missing, a
// value not of its type, a damaged page: that catalog from the archive), synced, and
// swapped in: the connection lets go of the live file, the new file takes its name by
// one rename, and the connection opens it again (kv::Database::reopen). On any failure
// before the rename the live file stays as it was; the live file is never written.
// Only rows are ever taken from the archive: its triggers, views and other tables stay
// behind. The template rows of gvss and gvso (Soot = 0) are taken from the file as a
// pair when it holds them in both tables; otherwise the live template rows stay and only
// object rows are replaced.
void replaceObjectTables(kv::Database& db, const QString& sourceFile, const Progress& progress = {});

// Empty when the database file is whole or cannot be told (missing, busy); otherwise
// what is damaged: the file is empty, is no database, fails SQLite's quick check, or
// lacks a table (or a field) of the program (programTables()).
// Reads every page: for a start that has already failed, not for every start.
QString databaseDamage(const QString& path);

// The restore of a damaged database file that no program has open (a start refused by
// its damage, or no file at all: lost, a folder in its place, or a broken-off restore):
// the same checks of the archive's database as replaceObjectTables. The file is written
// anew, in the program's own tables and indexes (its folder made again when lost), with
// the archive's objects and, where the damaged file still opens, every catalog of it
// that reads as the program's (the archive's otherwise); it takes the live name by
// putRebuiltInPlace, and what stood there is kept beside it under the returned name
// (empty when there was nothing).
QString restoreDamagedDatabase(const QString& livePath, const QString& sourceFile, const Progress& progress = {});

// A file written anew for a database that did not open waits, finished and on disk,
// under this name beside the live file until it is put in its place.
QString rebuiltFile(const QString& livePath);  // livePath + ".rebuilt"
// A restore broken off after its new file was finished in its temporary folder
// ("Database-XXXXXX" beside the live file) but before the file left it: the file is
// moved to rebuiltFile(livePath), where a start offers to put it in place as for a
// restore broken off later. Nothing when a file already waits there. True when moved.
bool takeUpFinishedRebuild(const QString& livePath);
// Where the damaged file is kept when a file written anew takes its place.
QString keptDamagedFile(const QString& livePath); // livePath + ".damaged"

// Why a restore cannot make its temporary folder in `folder`, said as the folder the
// user knows (`words`: "рабочую папку", "папку базы данных"): which folder cannot be
// written, and why where the system tells ("нет доступа на запись…").
QString unwritableFolderSaid(const QString& words, const QString& folder);

// Puts the finished file rebuiltFile(livePath) in the place of the live file by one
// rename over it, the live file (and its journal) first kept as keptDamagedFile (a
// hard link where the disk allows, else a copy), so at every moment there is a
// database file under the live name once there was one. With no live file the kept
// damaged file from before stays as it is. A folder under the live name is moved aside
// whole (livePath + ".folder", "-2" …), never deleted. Returns the kept file's or the
// folder's name (empty when there is none).
QString putRebuiltInPlace(const QString& livePath);

} // namespace backup
