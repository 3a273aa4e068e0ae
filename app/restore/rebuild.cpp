#include "app/restore/rebuild.h"

#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "platform/db/sqlite_util.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

namespace backup::restore {

namespace {

// Rows copied and pages written between two tellings where a statement of the program's
// own connection cannot be told from inside.
constexpr int kRowsAtATime = 2048, kPagesAtATime = 256;

// Writes to the disk what SQLite has already written into the live file within the open
// transaction (pages its cache could not hold), through SQLite's own handle of the file,
// every `every` batches: the sync at the commit then finds little left to write, and no
// single step holds the window still for long. A sync more never weakens what SQLite's
// own syncs guarantee.
void syncWrittenSoFar(sqlite3* h, int batch, int every)
{
    if (batch % every != 0)
        return;
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods)
        f->pMethods->xSync(f, SQLITE_SYNC_NORMAL);
}

// The page cache of the program's connection while a new file is copied onto it.
constexpr int kCopyCacheKiB = 4096;

// Writes the file to the disk before it is put anywhere a start would take it.
void syncToDisk(const QString& path, const Tell& tell = {})
{
    QFile f(path);
    int error = 0;
    if (!f.open(QIODevice::ReadOnly))
        error = errno;
    else
        tellingMeanwhile([&] { error = ::fsync(f.handle()) == 0 ? 0 : errno; }, tell);
    if (error != 0)
        throw ProgramError(QStringLiteral("Не удалось записать на диск файл %1: %2").arg(native(path), kv::systemErrorReason(error)));
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the file `fresh` anew in the program's own tables and indexes (programTables,
// TDM::createProgramIndexes): the archive's object rows, and every catalog from the
// live file where it can be read as the program's (liveFile empty: it does not open at
// all) or else from the archive, whose every table was checked to fit. Rows are copied
// table by table into the program's columns, in each table's stored order; nothing else
// of either file comes along: no trigger, no view, no table the program does not know.
// All of it is one transaction on a connection that does not sync; the file is written
// to the disk once and opened as the program opens it. It is not read back whole: SQLite
// wrote every page of it from rows it had just read and checked, as it writes every
// object the program saves; reading every page again would add half of what the
// engine's own VACUUM INTO of the same file takes.
void writeRebuiltDatabase(const QString& fresh, const QString& liveFile, const QString& sourceFile, bool archivedTemplates,
                          const Tell& progress)
{
    const QString kLive = QStringLiteral("kv_live");
    const QString kRestore = QStringLiteral("kv_restore");
    const bool live = !liveFile.isEmpty();
    {
        std::unique_ptr<kv::Database> out = kv::Database::create(fresh);
        sqlite3* h = out->handle();
        const Ticking ticking(h, progress);
        inRussian(
            [&] {
                // A scratch file, thrown away whole on any failure: no sync, its journal in memory.
                out->exec(QStringLiteral("PRAGMA synchronous=OFF"));
                out->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
                // The archive's schema is read, never trusted to run anything.
                out->exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
                if (live)
                    out->exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_live"), {liveFile});
                out->exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_restore"), {sourceFile});

                const std::set<QString> liveTables = live ? readableLiveTables(h, kLive) : std::set<QString>();
                told(progress);

                // The rows of `from`'s table, in its stored order whatever its key. A table
                // stored exactly as the program makes it (the program's own backup) is
                // copied whole as SQLite copies between equal tables, its records as they
                // are (its values were checked); any other through the program's columns.
                const auto copyFrom = [&](const kv::TableDef& def, const QString& from, const QString& where) {
                    if (where.isEmpty() && storedAsOurs(h, from, def)) {
                        out->exec(QStringLiteral("INSERT INTO \"main\".%1 SELECT * FROM %2.%1").arg(quoted(def.name), quoted(from)));
                        return;
                    }
                    const QString cols = fieldList(def);
                    out->exec(QStringLiteral("INSERT INTO \"main\".%1 (%2) SELECT %2 FROM %3.%1 NOT INDEXED%4")
                                  .arg(quoted(def.name), cols, quoted(from), where));
                };
                // Rows of the live file taken where they read; a failed read leaves none of them.
                const auto tryLive = [&](const kv::TableDef& def, const QString& where) {
                    kv::Transaction piece(*out);
                    try {
                        copyFrom(def, kLive, where);
                        piece.commit();
                        return true;
                    } catch (const ProgramError&) {
                        if (sqlite3_get_autocommit(h))
                            throw ProgramError(QStringLiteral("Таблица %1 поврежденной базы данных не читается").arg(def.name));
                        return false;
                    }
                };

                kv::Transaction all(*out);
                // The tables bare, their indexes made once the rows are in: built by the
                // program from the rows, never taken from the archive's file.
                for (const kv::TableDef& def : programTables())
                    out->createBareTable(def);
                for (const kv::TableDef& def : programTables()) {
                    if (!isCatalog(def)) {
                        if (archivedTemplates || !live || !isTemplateTable(def)) {
                            copyFrom(def, kRestore, QString());
                        } else {
                            copyFrom(def, kRestore, QStringLiteral(" WHERE \"Soot\" IS NOT 0"));
                            // The live template rows, where they read as the program's.
                            if (liveTables.count(def.name))
                                tryLive(def, QStringLiteral(" WHERE \"Soot\" = 0"));
                        }
                    } else if (!liveTables.count(def.name) || !tryLive(def, QString())) {
                        copyFrom(def, kRestore, QString());
                    }
                    told(progress);
                }
                for (const kv::TableDef& def : programTables())
                    out->createTableIndexes(def);
                TDM::createProgramIndexes(*out, true);
                all.commit();
                if (live)
                    out->exec(QStringLiteral("DETACH DATABASE kv_live"));
                out->exec(QStringLiteral("DETACH DATABASE kv_restore"));
            },
            QStringLiteral("Не удалось записать базу данных заново из архива"));
    }
    syncToDisk(fresh, progress);
    told(progress);
    // The program must start on what was written (its indexes are there: it writes nothing).
    TDM opened(fresh);
}

// A temporary folder beside the live file for the file written anew, with room for
// `need` bytes on its disk.
std::unique_ptr<QTemporaryDir> scratchBeside(const QString& folder, qint64 need)
{
    auto scratch = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral("Database-XXXXXX")));
    if (!scratch->isValid())
        throw ProgramError(QStringLiteral("Не удалось создать временную папку в папке базы данных %1").arg(native(folder)));
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < need)
        throw ProgramError(QStringLiteral("Недостаточно места на диске в папке %1 для восстановления базы данных.\r"
                                          "Освободите место на диске и повторите восстановление")
                               .arg(native(folder)));
    return scratch;
}

} // namespace

// A live file that cannot keep its rows as they are (damaged, or a catalog the program
// cannot read as its own) gets a new file (writeRebuiltDatabase) put in place whole
// through SQLite's backup onto the open connection, in one write transaction.
void rebuildDatabase(kv::Database& db, const QString& sourceFile, const Tell& progress)
{
    const bool archivedTemplates = archiveHoldsTemplates(sourceFile);
    const auto scratch = scratchBeside(QFileInfo(db.path()).absolutePath(),
                                       QFileInfo(db.path()).size() + QFileInfo(sourceFile).size());
    const QString fresh = scratch->filePath(kDatabaseFile);
    writeRebuiltDatabase(fresh, db.path(), sourceFile, archivedTemplates, progress);

    // Every page of the new file replaces the live file's in one write transaction:
    // after a failure or a crash the journal brings the old file back.
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fresh).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString msg = sqliteMessage(src);
        sqlite3_close_v2(src);
        throw ProgramError(msg);
    }
    // Pages the live connection's cache cannot hold are spilled into the file before
    // the commit, each spill after a sync of the journal: a larger cache for the copy
    // spills half as often (a sync each 4 MB), and leaves at most that much to the
    // last batch's commit.
    const int cache = [&] {
        kv::dbi::Stmt was(db.handle(), QStringLiteral("PRAGMA cache_size"));
        return was.step() ? int(sqlite3_column_int64(was.get(), 0)) : -2000;
    }();
    db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(-kCopyCacheKiB));
    struct CacheBack {
        kv::Database& db;
        int cache;
        ~CacheBack() { sqlite3_exec(db.handle(), QStringLiteral("PRAGMA cache_size = %1").arg(cache).toUtf8().constData(), nullptr, nullptr, nullptr); }
    } cacheBack{db, cache};
    QString failure;
    sqlite3_backup* b = sqlite3_backup_init(db.handle(), "main", src, "main");
    if (!b) {
        failure = sqliteMessage(db.handle());
    } else {
        // A batch of pages at a time, told between batches so the window repaints: the
        // live file stays locked for writing from the first batch until the last one
        // commits, and its journal keeps the old pages until then.
        int rc = SQLITE_OK;
        for (int busy = 0, batch = 1; busy < 50; ++batch) {
            rc = sqlite3_backup_step(b, kPagesAtATime);
            if (rc == SQLITE_OK) {
                syncWrittenSoFar(db.handle(), batch, 4);
                told(progress, kPageBatchUnits);
            } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                ++busy;
                sqlite3_sleep(100);
            } else {
                break;
            }
        }
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            failure = kv::dbi::errorMessage(db.handle(), rc);
    }
    sqlite3_close_v2(src);
    db.noteChange();
    if (!failure.isEmpty())
        throw ProgramError(failure);
}

namespace {

// Runs `sql` over the rows of `table` (a table the program made: its rowids are its
// stored order) that `where` leaves, a batch of rows at a time, ?1 and ?2 the first and
// the last rowid a batch may hold, told between batches: the program's own connection runs no statement
// while the window repaints.
void inBatches(kv::Database& db, const QString& table, const QString& where, const QString& sql, const Tell& tell)
{
    const QString also = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
    kv::dbi::Stmt bound(db.handle(), QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ?1%2 ORDER BY rowid LIMIT 1 OFFSET %3")
                                     .arg(table, also)
                                     .arg(kRowsAtATime - 1));
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    for (qint64 from = std::numeric_limits<qint64>::min(), batch = 1;; ++batch) {
        sqlite3_bind_int64(bound.get(), 1, from);
        const qint64 to = bound.step() ? sqlite3_column_int64(bound.get(), 0) : kLast;
        sqlite3_reset(bound.get());
        db.exec(sql, {from, to});
        syncWrittenSoFar(db.handle(), int(batch), 16);
        told(tell, kRowBatchUnits);
        if (to == kLast)
            return;
        from = to + 1;
    }
}

} // namespace

// A table of the archive not stored as the program makes it is copied in one statement.
void replaceRows(kv::Database& db, const kv::TableDef& def, const QString& where, const Tell& tell)
{
    const QString table = quoted(def.name);
    const QString cols = fieldList(def);
    const QString also = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
    const QString live = QStringLiteral("\"main\".") + table, archived = QStringLiteral("\"kv_restore\".") + table;
    inBatches(db, live, where, QStringLiteral("DELETE FROM %1 WHERE rowid >= ?1 AND rowid <= ?2%2").arg(live, also), tell);
    if (!storedAsOurs(db.handle(), QStringLiteral("kv_restore"), def)) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 NOT INDEXED%4")
                    .arg(live, cols, archived, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        told(tell, kRowBatchUnits);
        return;
    }
    inBatches(db, archived, where,
              QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 NOT INDEXED WHERE rowid >= ?1 AND rowid <= ?2%4 ORDER BY rowid")
                  .arg(live, cols, archived, also),
              tell);
}

// putRebuiltInPlace, told once the damaged file is kept and before the new one takes
// its name: keeping it may be a copy of the whole file.
QString putInPlace(const QString& livePath, const Tell& tell)
{
    namespace fs = std::filesystem;
    const QString rebuilt = rebuiltFile(livePath);
    const QString kept = keptDamagedFile(livePath);
    const QString journal = livePath + QStringLiteral("-journal");
    const QString keptJournal = kept + QStringLiteral("-journal");
    const auto path = [](const QString& p) { return fs::path(QFile::encodeName(p).toStdString()); };
    std::error_code ec;
    if (QFileInfo::exists(livePath)) {
        // The damaged file is kept first, under a second name of its own: the live name
        // goes on naming it until the new file takes that name in one step.
        QFile::remove(kept);
        QFile::remove(keptJournal);
        fs::create_hard_link(path(livePath), path(kept), ec);
        if (ec) {
            ec.clear();
            fs::copy_file(path(livePath), path(kept), ec);
            if (ec)
                throw ProgramError(QStringLiteral("Не удалось сохранить поврежденную базу данных в файле %1: %2")
                                       .arg(native(kept), kv::systemErrorReason(ec.value())));
        }
        // A journal belongs to the file it was written for: left beside the new file, it
        // would be rolled back into it.
        if (QFileInfo::exists(journal) && !QFile::rename(journal, keptJournal))
            QFile::remove(journal);
        told(tell);
    }
    fs::rename(path(rebuilt), path(livePath), ec);
    if (ec)
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(native(livePath), kv::systemErrorReason(ec.value())));
    syncFolder(QFileInfo(livePath).absolutePath());
    return QFileInfo::exists(kept) ? kept : QString();
}

// A file no program has open is written anew beside it (writeRebuiltDatabase: from the
// archive's database, with the catalogs of the damaged file where it opens and they read
// as the program's), moved beside the live file once finished and on the disk, and put
// in its place (putRebuiltInPlace): one rename, the damaged file kept.
QString replaceDatabaseFile(const QString& livePath, const QString& sourceFile, bool liveOpens, const Tell& progress)
{
    const auto scratch = scratchBeside(QFileInfo(livePath).absolutePath(),
                                       QFileInfo(sourceFile).size() + (liveOpens ? QFileInfo(livePath).size() : 0));
    const QString fresh = scratch->filePath(kDatabaseFile);
    if (liveOpens)
        writeRebuiltDatabase(fresh, livePath, sourceFile, archiveHoldsTemplates(sourceFile), progress);
    else
        writeRebuiltDatabase(fresh, QString(), sourceFile, true, progress);
    const QString rebuilt = rebuiltFile(livePath);
    QFile::remove(rebuilt);
    // The system's own rename: over a file left there it replaces it, and what stands
    // in the way (a folder of that name, a read-only folder) is said by its reason.
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(rebuilt).constData()) != 0) {
        const int error = errno;
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(native(rebuilt), kv::systemErrorReason(error)));
    }
    syncFolder(QFileInfo(livePath).absolutePath());
    told(progress);
    return putInPlace(livePath, progress);
}

} // namespace backup::restore

namespace backup {

QString rebuiltFile(const QString& livePath) { return livePath + QStringLiteral(".rebuilt"); }

QString keptDamagedFile(const QString& livePath) { return livePath + QStringLiteral(".damaged"); }

QString putRebuiltInPlace(const QString& livePath) { return restore::putInPlace(livePath, {}); }

} // namespace backup
