// The copy of the database in the working folder, its dated archives and their list.
#include "app/backup.h"

#include "app/restore/engine_words.h"
#include "platform/archive/zip.h"
#include "platform/db/sqlite_util.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace backup {

using restore::native;
using restore::sqliteMessage;

// The file name of the database inside the DB copy folder and inside every archive;
// archiveDatabaseCopy rejects an archive that lacks an entry of this name.
const QString kDatabaseFile = QStringLiteral("zbq.sqlite");

namespace {

// Removes a folder this module made; what cannot be removed is left as it is.
void removeQuietly(const QString& folder)
{
    // Only ProgramError is swallowed, and a false result from removeFolderGuarded is ignored, so a
    // failed clean-up never hides the error that led to it; any other exception still propagates.
    try {
        kv::removeFolderGuarded(folder);
    } catch (const ProgramError&) {
    }
}

} // namespace

// Fields are neither zero-padded nor ordered for sorting: day, month, year, hour, minute, second,
// e.g. day 5, hour 9, minute 7 give "arc5.…9.7.…zip". archiveTime accepts one or two digits to
// read these back. Two archives made within the same second get the same name.
QString archiveName(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("arc%1.%2.%3.%4.%5.%6.zip")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// Reverses archiveName and ignores letter case. It returns an invalid QDateTime when the name does
// not fit the pattern or its numbers make no real date or time, such as day 31 of month 2 or hour
// 25.
QDateTime archiveTime(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^arc(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})\\.zip$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return {};
    // QDate takes year, month, day, so the captures are read in the order 3, 2, 1.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// Returns the message to show, or an empty string when the folder is usable. Checks run in order:
// blank, relative path, kv::workFolderRefusal, then a missing folder, so the first that applies is
// reported.
QString workFolderProblem(const QString& workFolder)
{
    if (workFolder.trimmed().isEmpty())
        return QStringLiteral("В файле настроек не указана рабочая папка");
    if (QDir::isRelativePath(workFolder))
        return QStringLiteral("Рабочая папка указана без полного пути: %1").arg(native(workFolder));
    const QString refusal = kv::workFolderRefusal(workFolder);
    if (!refusal.isEmpty())
        return refusal;
    if (!QFileInfo(workFolder).isDir())
        return QStringLiteral("Рабочая папка не найдена: %1").arg(native(workFolder));
    return QString();
}

QString copyFolder(const QString& workFolder) { return QDir(workFolder).filePath(QStringLiteral("DB")); }

// Copies the open connection's main database through SQLite's online backup API into a new file.
// targetFile must not exist yet; on any failure the file is removed and ProgramError is thrown.
void backupDatabase(kv::Database& db, const QString& targetFile)
{
    // The copy is refused while the connection has an open transaction.
    if (db.transactionDepth() > 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    // QFileInfo::exists is false for a symlink whose target is missing, so isSymLink also catches
    // a dangling link at the target path.
    if (QFileInfo::exists(targetFile) || QFileInfo(targetFile).isSymLink())
        throw ProgramError(QStringLiteral("Файл уже существует: %1").arg(native(targetFile)));

    sqlite3* dest = nullptr;
    const QByteArray path = QFile::encodeName(targetFile);
    if (sqlite3_open_v2(path.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = sqliteMessage(dest);
        sqlite3_close_v2(dest);
        QFile::remove(targetFile);
        throw ProgramError(QStringLiteral("Не удалось создать файл %1: %2").arg(native(targetFile), msg));
    }
    QString failure;
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", db.handle(), "main");
    if (!b) {
        failure = sqliteMessage(dest);
    } else {
        int rc = SQLITE_OK;
        // One step copies every page; a busy or locked source is tried again briefly.
        for (int attempt = 0; attempt < 50; ++attempt) {
            rc = sqlite3_backup_step(b, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            failure = kv::dbi::errorMessage(rc == SQLITE_FULL || rc == SQLITE_IOERR || rc == SQLITE_READONLY ? dest : db.handle(), rc);
    }
    // A close failure is reported only when no earlier failure is already recorded.
    if (sqlite3_close(dest) != SQLITE_OK && failure.isEmpty())
        failure = sqliteMessage(dest);
    if (!failure.isEmpty()) {
        QFile::remove(targetFile);
        throw ProgramError(QStringLiteral("Не удалось записать копию базы данных %1: %2").arg(native(targetFile), failure));
    }
}

QString copyDatabaseToWorkFolder(kv::Database& db, const QString& workFolder)
{
    const QString problem = workFolderProblem(workFolder);
    if (!problem.isEmpty())
        throw ProgramError(problem);
    const QString folder = copyFolder(workFolder);
    // The old copy must be gone, because backupDatabase refuses to write over an existing file.
    if (!kv::removeFolderGuarded(folder))
        throw ProgramError(QStringLiteral("Не удалось удалить прежнюю копию базы данных %1").arg(native(folder)));
    kv::makeFolder(folder);
    const QString target = QDir(folder).filePath(kDatabaseFile);
    // If writing or verifying the copy fails, the whole DB folder is removed so that no partial
    // copy is left to be archived; the error is then rethrown.
    try {
        backupDatabase(db, target);
        verifyDatabaseFile(target);
    } catch (...) {
        removeQuietly(folder);
        throw;
    }
    return target;
}

// Works on the DB folder that copyDatabaseToWorkFolder filled, so that must run first; the zip is
// written beside it in the work folder under archiveName(when).
QString archiveDatabaseCopy(const QString& workFolder, const QDateTime& when)
{
    const QString problem = workFolderProblem(workFolder);
    if (!problem.isEmpty())
        throw ProgramError(problem);
    const QString folder = copyFolder(workFolder);
    if (!QFileInfo(QDir(folder).filePath(kDatabaseFile)).isFile())
        throw ProgramError(QStringLiteral("Нет копии базы данных в папке %1").arg(native(folder)));
    const QString zipPath = QDir(workFolder).filePath(archiveName(when));
    kv::createZip(zipPath, folder);
    // The archive must hold the database, or it is no backup.
    if (!kv::listZip(zipPath).contains(kDatabaseFile)) {
        QFile::remove(zipPath);
        throw ProgramError(QStringLiteral("В архиве %1 нет базы данных").arg(native(zipPath)));
    }
    return zipPath;
}

// Newest first by the time in each name; names with the arc…zip form but no readable time come
// after all dated ones, in name order. Hidden files count, symlinks do not.
QStringList listArchives(const QString& workFolder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(workFolder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& fi : entries) {
        const QString n = fi.fileName();
        if (n.startsWith(QLatin1String("arc"), Qt::CaseInsensitive) && n.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            names << n;
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QDateTime ta = archiveTime(a), tb = archiveTime(b);
        if (ta.isValid() != tb.isValid())
            return ta.isValid();
        if (ta.isValid() && ta != tb)
            return ta > tb;
        return a < b;
    });
    return names;
}

// Clears what an interrupted restore or archive left behind: Database-XXXXXX folders and
// arc…zip.XXXXXX.part files. An empty path or a missing folder does nothing.
void removeStaleFolders(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^Database-[A-Za-z0-9]{6}$"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    // The patterns are matched only against names that could fit them: a start
    // with nothing left behind compiles no pattern.
    for (const QFileInfo& fi : entries) {
        const QString n = fi.fileName();
        // The cheap prefix test runs before the regular expression, so most names never reach the
        // match.
        if (n.startsWith(QLatin1String("Database-")) && name.match(n).hasMatch())
            removeQuietly(fi.absoluteFilePath());
    }
    // An archive whose writing was broken off keeps its temporary name.
    static const QRegularExpression part(QStringLiteral("^arc.*\\.zip\\.[A-Za-z0-9]{6}\\.part$"), QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString n = fi.fileName();
        if (n.startsWith(QLatin1String("arc"), Qt::CaseInsensitive) && part.match(n).hasMatch())
            QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace backup
