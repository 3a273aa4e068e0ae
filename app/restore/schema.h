#pragma once
// The program's tables as a restore sees them: which hold the objects, how each is
// declared, and how a file (or an attached schema of one) holds them.
#include "app/backup.h"
#include "platform/db/sqlite_util.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace backup::restore {

// The text in column i of the statement's current row (null as an empty text).
QString textAt(sqlite3_stmt* st, int i);

// Whether `schema` holds a table (not a view) of that name, found as SQL finds it.
bool holdsTable(sqlite3* h, const QString& schema, const QString& table);

// The columns of a table of `schema`, in stored order; their declared types into *types.
QStringList tableColumns(sqlite3* h, const QString& schema, const QString& table, QStringList* types = nullptr);

// The def's fields, quoted, comma-separated.
QString fieldList(const kv::TableDef& def);

// The declaration of an object table; throws for a name the program does not declare.
const kv::TableDef& objectTableDef(const QString& name);

enum class Structure { Fits, NoTable, FieldMissing };

// Whether `schema` holds `def` as a table (a view standing for it is no table of ours)
// with every field the program reads.
Structure structureOf(sqlite3* h, const QString& schema, const kv::TableDef& def);

// Whether the table of `schema` was made exactly as createTable() makes `def`: the same
// columns in the same order, of the same types, rows in rowid order.
bool storedAsOurs(sqlite3* h, const QString& schema, const kv::TableDef& def);

// A catalog: any table of the program that holds no object rows.
bool isCatalog(const kv::TableDef& def);

// gvss and gvso, whose rows of Soot = 0 are the hot-water templates.
bool isTemplateTable(const kv::TableDef& def);

// Whether the file (attached as `schema`) holds the template rows (Soot = 0) of gvss and
// of gvso: the groups and their summary row belong together, both taken from the archive
// or both kept as they are. Counted from the rows, not by an index of the archive's.
bool holdsTemplates(sqlite3* h, const QString& schema);
bool archiveHoldsTemplates(const QString& sourceFile);

} // namespace backup::restore
