#pragma once
// The database copy in the working folder, its dated archives, and the restore of
// the object tables from one of them. Plain functions: the windows me3/me2 and the
// settings menu of the main window call them and show their messages.
//
// Every failure throws ProgramError with a Russian reason; a function that returns
// has done all of its work.
#include "platform/db/db.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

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

// Opens the database file and checks that it is whole (SQLite's quick check) and
// holds every object table with all its fields.
void verifyDatabaseFile(const QString& path);

// Unpacks the archive flat into destFolder (refusing absolute names, ".." and links),
// finds the database in it and verifies it. Returns the database's path.
QString extractDatabase(const QString& archivePath, const QString& destFolder);

// Replaces every row of the object tables by the rows of the database file, in one
// transaction: on any failure the live tables keep all their rows. The template rows
// of gvss and gvso (Soot = 0) are taken from the file as a pair when it holds them in
// both tables; otherwise the live template rows stay and only object rows are replaced.
void replaceObjectTables(kv::Database& db, const QString& sourceFile);

} // namespace backup
