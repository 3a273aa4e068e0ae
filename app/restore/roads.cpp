// The three roads of a restore: the archive's database unpacked and checked; its
// objects put into the open database (the settings menu); a damaged file no program has
// open written anew (a start refused by its damage).
#include "app/backup.h"

#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/progress.h"
#include "app/restore/rebuild.h"
#include "app/restore/schema.h"
#include "platform/archive/zip.h"
#include "platform/db/db.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

using namespace restore;

void checkArchivedDatabase(const QString& path, const Progress& progress, const QString& liveFile)
{
    Road road(progress, kCheckUnits + kCheckUnitsPerMB * megabytes(path));
    checkArchive(path, road.tell(), liveFile);
}

QString extractDatabase(const QString& archivePath, const QString& destFolder, const kv::ExtractProgress& progress,
                        qint64 maxBytes, const Progress& checking, const QString& liveFile)
{
    const QString target = QDir(destFolder).filePath(kDatabaseFile);
    if (!kv::extractOneFile(archivePath, kDatabaseFile, target, maxBytes, progress))
        throw ProgramError(QStringLiteral("В архиве %1 нет базы данных %2").arg(native(archivePath), kDatabaseFile));
    checkArchivedDatabase(target, checking, liveFile);
    return target;
}

void replaceObjectTables(kv::Database& db, const QString& sourceFile, const Progress& progress)
{
    if (db.transactionDepth() > 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    const double source = megabytes(sourceFile), live = megabytes(db.path());
    const double check = checkedBefore(sourceFile, db.path()) ? 0 : kCheckUnits + kCheckUnitsPerMB * source;
    Road road(progress, check + kRebuildUnits + kRebuildUnitsPerMB * source + kLiveCatalogUnitsPerMB * live);
    const Tell tell = road.tell();
    // The open file: a backup of it keeps what its objects chose in its lists.
    checkOnce(sourceFile, tell, db.path());
    told(tell);
    // Whole or damaged, the live file is written anew beside it, keeping every catalog
    // of it that reads as the program's, and swapped in.
    replaceOpenDatabase(db, sourceFile, tell);
}

QString restoreDamagedDatabase(const QString& livePath, const QString& sourceFile, const Progress& progress)
{
    const double source = megabytes(sourceFile);
    const double liveSize = megabytes(livePath);
    const double check = checkedBefore(sourceFile) ? 0 : kCheckUnits + kCheckUnitsPerMB * source;
    Road road(progress, check + kRebuildUnits + kRebuildUnitsPerMB * source + kLiveCatalogUnitsPerMB * liveSize);
    const Tell tell = road.tell();
    checkOnce(sourceFile, tell);
    bool opens = false;
    if (QFileInfo(livePath).isFile()) {
        try {
            // Opened once as the program opens it: a journal left behind is rolled back.
            kv::Database live(livePath);
            opens = true;
        } catch (const ProgramError&) {
            // Not even the list of tables can be read.
        }
    }
    road.expectFromHere(kRebuildUnits + kRebuildUnitsPerMB * source + (opens ? kLiveCatalogUnitsPerMB * liveSize : 0));
    // Known to be damaged (the start found it so): written anew, keeping what reads.
    return replaceDatabaseFile(livePath, sourceFile, opens, tell);
}

} // namespace backup
