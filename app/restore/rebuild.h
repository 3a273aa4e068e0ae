#pragma once
// Writing the database anew for a restore and putting it in place: the new file built
// aside from the archive's objects and the catalogs that read, synced, and put under
// the live name by one rename, on every road.
#include "app/restore/progress.h"

#include <QString>

namespace backup::restore {

// The settings menu's restore on the open database: a new file written aside from the
// archive's objects and the live catalogs that read as the program's, then put in the
// place of the live file while the connection lets go of it (Database::reopen).
void replaceOpenDatabase(kv::Database& db, const QString& sourceFile, const Tell& progress);

// putRebuiltInPlace, told while the damaged file is kept (keeping it may be a copy of
// the whole file) and before the new one takes its name.
QString putInPlace(const QString& livePath, const Tell& tell);

// A file no program has open written anew beside it and put in its place: one rename,
// the damaged file kept.
QString replaceDatabaseFile(const QString& livePath, const QString& sourceFile, bool liveOpens, const Tell& progress);

} // namespace backup::restore
