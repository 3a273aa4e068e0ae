#pragma once
// Writing the database anew for a restore and putting it in place: the new file built
// aside from the archive's objects and the catalogs that read, synced, and put under
// the live name; on the menu, the object rows replaced on the open connection.
#include "app/restore/progress.h"

#include <QString>

namespace backup::restore {

// A file written anew from the archive onto the open connection (a live file that
// cannot keep its rows), in one write transaction.
void rebuildDatabase(kv::Database& db, const QString& sourceFile, const Tell& progress);

// Replaces the live rows of an object table that `where` leaves by the archive's
// (attached as kv_restore), in its stored order.
void replaceRows(kv::Database& db, const kv::TableDef& def, const QString& where, const Tell& tell);

// putRebuiltInPlace, told once the damaged file is kept and before the new one takes
// its name: keeping it may be a copy of the whole file.
QString putInPlace(const QString& livePath, const Tell& tell);

// A file no program has open written anew beside it and put in its place: one rename,
// the damaged file kept.
QString replaceDatabaseFile(const QString& livePath, const QString& sourceFile, bool liveOpens, const Tell& progress);

} // namespace backup::restore
