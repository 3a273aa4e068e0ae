#pragma once
// What a restore checks before it writes anything: that a file is whole and a database
// of the program, that an archive's objects and values are ones the windows read, and
// which catalogs of a live file the program can read as its own.
#include "app/restore/progress.h"

#include <QString>

#include <memory>
#include <set>

#include <sqlite3.h>

namespace backup::restore {

// Opens a database file to be checked, refusing in Russian one that is missing or
// does not open as a database of the program.
std::unique_ptr<kv::Database> openDatabaseFile(const QString& path);

// SQLite's quick check of the file open on `h`: "ok", or the first damage it found.
QString quickCheckVerdict(sqlite3* h, const Tell& tell);

// What keeps the program from reading the table of `schema` as its own `def` (empty
// when nothing): no such table (or a view instead), a field missing, a value not of its
// field's type or beyond its range or size, a value the declaration of its field
// (data/field_rules) refuses, a catalog with fewer rows than the windows need, rows
// whose values do not stand together as it declares (α by N·P, water's properties).
// Reads every row of the table once, in its stored order.
QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def);

// How the checks of a database file say what stops it, each with %1 for what: the
// file does not fit, its objects are written wrong, it is damaged; and what the engine
// could not read (no %1).
struct CheckWords {
    QString unfit, objects, damaged, unreadable;
};
// The words of an archive's database: "База данных архива не подходит программе: …".
const CheckWords& archiveWords();

// The check of an archive's database (checkArchivedDatabase), told to `tell`; a file
// that passed is remembered by its path, size and time of the last change. `liveFile`:
// the database file the archive would replace, whose lists an object's item may be kept
// by (checkDatabase).
void checkArchive(const QString& path, const Tell& tell, const QString& liveFile = {});
// Whether the file has passed checkArchive as it stands now, against the shipped lists
// or those of `liveFile`.
bool checkedBefore(const QString& sourceFile, const QString& liveFile = {});
// checkArchive unless the file has passed it as it stands.
void checkOnce(const QString& sourceFile, const Tell& tell, const QString& liveFile = {});

// Each position an object keeps in a catalog's list ("fo2.Co1 nto": the object table's
// field and the catalog) whose list the check of an archive compares with the shipped
// one, refusing an archive that would give an object another item.
QStringList comparedPositions();

// The catalogs (and, with `templates`, the tables of the hot-water template rows) of the
// attached live file the program can read as its own, each read whole here, before
// anything is written: a read of a damaged file that fails inside the write would end it.
// The catalogs the objects name or choose from count only where they serve every object
// of the archive `sourceFile` (attached as kv_restore) as its own do: its settlements
// found, its building types where the program finds them, and every item an object chose
// by its position in a list the same item.
std::set<QString> readableLiveTables(sqlite3* h, const QString& schema, bool templates, const QString& sourceFile);

} // namespace backup::restore
