#include "app/restore/rebuild.h"

#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "platform/db/sqlite_util.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace backup::restore {

QString finishedMark(const QString& fresh);
void syncFolder(const QString& folder);

namespace {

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

} // namespace

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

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

                // The live template rows are read only where the archive holds none: the
                // tables that hold them hold every object's rows too.
                const std::set<QString> liveTables = live ? readableLiveTables(h, kLive, !archivedTemplates, sourceFile) : std::set<QString>();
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

} // namespace

// Beside the file written anew in its temporary folder once it is finished, on the disk
// and opens as the program opens it: a start after the restore was broken off before the
// file left that folder finds it finished, not a scrap.
QString finishedMark(const QString& fresh) { return fresh + QStringLiteral(".finished"); }

namespace {

void markFinished(const QString& fresh)
{
    QFile mark(finishedMark(fresh));
    if (!mark.open(QIODevice::WriteOnly) || mark.write("1") != 1 || !mark.flush() || ::fsync(mark.handle()) != 0)
        throw ProgramError(QStringLiteral("Не удалось записать файл %1").arg(native(finishedMark(fresh))));
    mark.close();
    syncFolder(QFileInfo(fresh).absolutePath());
}

// A temporary folder beside the live file for the file written anew, with room for
// `need` bytes on its disk.
std::unique_ptr<QTemporaryDir> scratchBeside(const QString& folder, qint64 need)
{
    auto scratch = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral("Database-XXXXXX")));
    if (!scratch->isValid())
        throw ProgramError(unwritableFolderSaid(QStringLiteral("папку базы данных"), folder));
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < need)
        throw ProgramError(QStringLiteral("Недостаточно места на диске в папке %1 для восстановления базы данных.\r"
                                          "Освободите место на диске и повторите восстановление")
                               .arg(native(folder)));
    return scratch;
}

} // namespace

namespace {

namespace fs = std::filesystem;

fs::path systemPath(const QString& p) { return fs::path(QFile::encodeName(p).toStdString()); }

// The file `fresh`, finished and on the disk, moved beside the live file under
// rebuiltFile(livePath), the folder synced: from here a start finds it whole.
void moveBeside(const QString& fresh, const QString& livePath)
{
    const QString rebuilt = rebuiltFile(livePath);
    QFile::remove(rebuilt);
    // The system's own rename: over a file left there it replaces it, and what stands
    // in the way (a folder of that name, a read-only folder) is said by its reason.
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(rebuilt).constData()) != 0) {
        const int error = errno;
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(native(rebuilt), kv::systemErrorReason(error)));
    }
    syncFolder(QFileInfo(livePath).absolutePath());
}

// The finished rebuiltFile(livePath) takes the live name by one rename over it.
void takeLiveName(const QString& livePath)
{
    std::error_code ec;
    fs::rename(systemPath(rebuiltFile(livePath)), systemPath(livePath), ec);
    if (ec)
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(native(livePath), kv::systemErrorReason(ec.value())));
    syncFolder(QFileInfo(livePath).absolutePath());
}

// What stands under the live name and is no file (a folder) moved aside whole, under
// the first free name of livePath + ".folder", "-2", "-3" …: never deleted, never written
// into. Returns the name it has now.
QString moveAside(const QString& livePath)
{
    QString aside = livePath + QStringLiteral(".folder");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = livePath + QStringLiteral(".folder-%1").arg(n);
    if (::rename(QFile::encodeName(livePath).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int error = errno;
        throw ProgramError(QStringLiteral("Не удалось переименовать папку %1, стоящую на месте файла базы данных: %2")
                               .arg(native(livePath), kv::systemErrorReason(error)));
    }
    return aside;
}

// The live file (and its journal) kept as keptDamagedFile before a new file takes its
// name: a hard link where the disk allows, else a copy. The live name goes on naming it
// until the new file takes that name in one step. Empty when there is no live file.
QString keepDamaged(const QString& livePath, const Tell& tell)
{
    if (!QFileInfo::exists(livePath))
        return QString();
    const QString kept = keptDamagedFile(livePath);
    const QString journal = livePath + QStringLiteral("-journal");
    const QString keptJournal = kept + QStringLiteral("-journal");
    std::error_code ec;
    QFile::remove(kept);
    QFile::remove(keptJournal);
    fs::create_hard_link(systemPath(livePath), systemPath(kept), ec);
    if (ec) {
        ec.clear();
        tellingMeanwhile([&] { fs::copy_file(systemPath(livePath), systemPath(kept), ec); }, tell);
        if (ec)
            throw ProgramError(QStringLiteral("Не удалось сохранить поврежденную базу данных в файле %1: %2")
                                   .arg(native(kept), kv::systemErrorReason(ec.value())));
    }
    // A journal belongs to the file it was written for: left beside the new file, it
    // would be rolled back into it.
    if (QFileInfo::exists(journal) && !QFile::rename(journal, keptJournal))
        QFile::remove(journal);
    told(tell);
    return kept;
}

} // namespace

// putRebuiltInPlace, told while the damaged file is kept (keeping it may be a copy of
// the whole file) and before the new one takes its name.
QString putInPlace(const QString& livePath, const Tell& tell)
{
    const QFileInfo live(livePath);
    if (live.exists() && !live.isFile()) {
        // A folder where the file belongs holds nothing of the program's: it is kept as it
        // is under another name, and put back should the new file not take its place.
        const QString aside = moveAside(livePath);
        try {
            takeLiveName(livePath);
        } catch (...) {
            ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(livePath).constData());
            throw;
        }
        return aside;
    }
    const QString kept = keepDamaged(livePath, tell);
    takeLiveName(livePath);
    return QFileInfo::exists(keptDamagedFile(livePath)) ? keptDamagedFile(livePath) : kept;
}

// A file no program has open is written anew beside it (writeRebuiltDatabase: from the
// archive's database, with the catalogs of the damaged file where it opens and they read
// as the program's), moved beside the live file once finished and on the disk, and put
// in its place (putRebuiltInPlace): one rename, the damaged file kept.
QString replaceDatabaseFile(const QString& livePath, const QString& sourceFile, bool liveOpens, const Tell& progress)
{
    // A database folder lost with its file is made again.
    const QString folder = QFileInfo(livePath).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw ProgramError(QStringLiteral("Не удалось создать папку базы данных %1").arg(native(folder)));
    const auto scratch = scratchBeside(folder,
                                       QFileInfo(sourceFile).size() + (liveOpens ? QFileInfo(livePath).size() : 0));
    const QString fresh = scratch->filePath(kDatabaseFile);
    if (liveOpens)
        writeRebuiltDatabase(fresh, livePath, sourceFile, archiveHoldsTemplates(sourceFile), progress);
    else
        writeRebuiltDatabase(fresh, QString(), sourceFile, true, progress);
    markFinished(fresh);
    told(progress);
    moveBeside(fresh, livePath);
    told(progress);
    return putInPlace(livePath, progress);
}

// The settings menu's restore: the new file written aside as on the other roads (the
// live catalogs that read as the program's, the archive's objects) and moved beside the
// live file; then the program's connection lets go of the live file, the new one takes
// its name by one rename, and the connection opens it. Nothing reads or writes through
// the program's connection meanwhile: the window is told only before the swap.
void replaceOpenDatabase(kv::Database& db, const QString& sourceFile, const Tell& progress)
{
    const QString livePath = db.path();
    {
        // Room for the new file alone: the live file is not kept beside it but gives up
        // its name (and its room) to it. The new file holds the archive's objects and
        // about as much of the catalogs as the archive's file.
        const auto scratch = scratchBeside(QFileInfo(livePath).absolutePath(), QFileInfo(sourceFile).size());
        const QString fresh = scratch->filePath(kDatabaseFile);
        writeRebuiltDatabase(fresh, livePath, sourceFile, archiveHoldsTemplates(sourceFile), progress);
        markFinished(fresh);
        told(progress);
        moveBeside(fresh, livePath);
    }
    told(progress);
    try {
        db.reopen([&] { takeLiveName(livePath); });
    } catch (...) {
        QFile::remove(rebuiltFile(livePath));
        throw;
    }
}

} // namespace backup::restore

namespace backup {

QString unwritableFolderSaid(const QString& words, const QString& folder)
{
    // The folder as the system sees it for writing: a read-only folder or disk is said
    // by its reason; a folder that can be written but still takes no new folder, by
    // what failed.
    const int error = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
    const QString reason = error != 0 ? kv::systemErrorReason(error) : QStringLiteral("не удалось создать в ней временную папку");
    return QStringLiteral("Нельзя записать в %1 %2: %3").arg(words, QDir::toNativeSeparators(folder), reason);
}

QString rebuiltFile(const QString& livePath) { return livePath + QStringLiteral(".rebuilt"); }

QString keptDamagedFile(const QString& livePath) { return livePath + QStringLiteral(".damaged"); }

QString putRebuiltInPlace(const QString& livePath) { return restore::putInPlace(livePath, {}); }

bool takeUpFinishedRebuild(const QString& livePath)
{
    const QString rebuilt = rebuiltFile(livePath);
    if (QFileInfo::exists(rebuilt) || QFileInfo(rebuilt).isSymLink())
        return false;
    static const QRegularExpression name(QStringLiteral("^Database-[A-Za-z0-9]{6}$"));
    const QString folder = QFileInfo(livePath).absolutePath();
    QString newest;
    QDateTime newestTime;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!fi.fileName().startsWith(QLatin1String("Database-")) || !name.match(fi.fileName()).hasMatch())
            continue;
        const QFileInfo file(QDir(fi.absoluteFilePath()).filePath(kDatabaseFile));
        if (!file.isFile() || file.isSymLink() || !QFileInfo(restore::finishedMark(file.absoluteFilePath())).isFile())
            continue;
        if (newest.isEmpty() || file.lastModified() > newestTime) {
            newest = file.absoluteFilePath();
            newestTime = file.lastModified();
        }
    }
    if (newest.isEmpty())
        return false;
    // The rename the broken-off restore did not make; its folder goes as any left behind.
    if (::rename(QFile::encodeName(newest).constData(), QFile::encodeName(rebuilt).constData()) != 0)
        return false;
    restore::syncFolder(folder);
    return true;
}

} // namespace backup
