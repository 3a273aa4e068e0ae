#include "app/backup.h"

#include "data/dm.h"
#include "platform/archive/zip.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "platform/db/sqlite_util.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <set>
#include <memory>

namespace backup {

const QString kDatabaseFile = QStringLiteral("zbq.sqlite");

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString sqliteMessage(sqlite3* h) { return kv::dbi::errorMessage(h, h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM); }

// A statement of our own on a raw connection, finalized whatever happens.
class Statement {
public:
    Statement(sqlite3* h, const QString& sql)
        : h_(h)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st_, nullptr) != SQLITE_OK)
            throw ProgramError(sqliteMessage(h));
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw ProgramError(sqliteMessage(h_));
    }
    QString text(int column) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return p ? QString::fromUtf8(p) : QString();
    }
    long long integer(int column) const { return sqlite3_column_int64(st_, column); }
    double number(int column) const { return sqlite3_column_double(st_, column); }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// Whether `schema` holds a table (not a view) of that name, found as SQL finds it.
bool holdsTable(sqlite3* h, const QString& schema, const QString& table)
{
    Statement st(h, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                        .arg(quoted(schema)));
    st.bind(1, table);
    return st.step() && st.integer(0) > 0;
}

// The columns of a table of `schema`, in stored order; their declared types into *types.
QStringList tableColumns(sqlite3* h, const QString& schema, const QString& table, QStringList* types = nullptr)
{
    Statement info(h, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2)"));
    info.bind(1, table);
    info.bind(2, schema);
    QStringList columns;
    while (info.step()) {
        columns << info.text(0);
        if (types)
            *types << info.text(1);
    }
    return columns;
}

QString fieldList(const kv::TableDef& def)
{
    QStringList cols;
    for (const kv::FieldDef& f : def.fields)
        cols << quoted(f.name);
    return cols.join(QStringLiteral(", "));
}

const kv::TableDef& objectTableDef(const QString& name)
{
    const kv::TableDef* def = TDM::tableDef(name);
    if (!def)
        throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(name));
    return *def;
}

// Removes a folder this module made; what cannot be removed is left as it is.
void removeQuietly(const QString& folder)
{
    try {
        kv::removeFolderGuarded(folder);
    } catch (const ProgramError&) {
    }
}

} // namespace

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

QDateTime archiveTime(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^arc(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})\\.zip$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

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

void backupDatabase(kv::Database& db, const QString& targetFile)
{
    if (db.transactionDepth() > 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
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
    if (!kv::removeFolderGuarded(folder))
        throw ProgramError(QStringLiteral("Не удалось удалить прежнюю копию базы данных %1").arg(native(folder)));
    kv::makeFolder(folder);
    const QString target = QDir(folder).filePath(kDatabaseFile);
    try {
        backupDatabase(db, target);
        verifyDatabaseFile(target);
    } catch (...) {
        removeQuietly(folder);
        throw;
    }
    return target;
}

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

const QStringList& objectTables()
{
    static const QStringList tables = {"main", "fo2",  "fo4",  "fo5",  "fo6",  "fo7",  "fo9",  "fo11", "fo12",
                                       "fo15", "fo0t", "fo0v", "fo0vm", "fo0g", "gvsd", "gvss", "gvso"};
    return tables;
}

void verifyDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ProgramError(QStringLiteral("Не найден файл базы данных %1").arg(native(path)));
    std::unique_ptr<kv::Database> db;
    try {
        db = std::make_unique<kv::Database>(path);
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных %1 повреждена или не является базой данных программы\r%2").arg(native(path), e.message()));
    }
    sqlite3* h = db->handle();
    try {
        Statement check(h, QStringLiteral("PRAGMA quick_check"));
        const QString verdict = check.step() ? check.text(0) : QString();
        if (verdict != QLatin1String("ok"))
            throw ProgramError(verdict);
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных %1 повреждена\r%2").arg(native(path), e.message()));
    }
    for (const QString& table : objectTables()) {
        const kv::TableDef& def = objectTableDef(table);
        // A view standing for an object table is no table of ours.
        const QStringList columns = holdsTable(h, QStringLiteral("main"), table)
            ? tableColumns(h, QStringLiteral("main"), table)
            : QStringList();
        if (columns.isEmpty())
            throw ProgramError(QStringLiteral("В базе данных %1 нет таблицы %2").arg(native(path), table));
        for (const kv::FieldDef& f : def.fields)
            if (!columns.contains(f.name, Qt::CaseInsensitive))
                throw ProgramError(QStringLiteral("В таблице %1 базы данных %2 нет поля %3").arg(table, native(path), f.name));
    }
}

namespace {

// A stored value as the message shows it: numbers with the decimal comma.
QString shownValue(const QString& type, double v, const QString& text)
{
    if (type == QLatin1String("integer") || type == QLatin1String("real"))
        return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace

void checkArchivedObjects(const QString& path)
{
    const auto refuse = [](const QString& why) {
        throw ProgramError(QStringLiteral("Объекты в архиве записаны с ошибкой: %1.\rВыберите другой архив").arg(why));
    };
    kv::Database db(path);
    sqlite3* h = db.handle();
    std::set<long long> numbers;
    {
        Statement rows(h, QStringLiteral("SELECT \"Nom\", typeof(\"Nom\"), \"Nam\" FROM \"main\" ORDER BY rowid"));
        while (rows.step()) {
            const QString type = rows.text(1);
            const QString name = rows.text(2);
            if (type == QLatin1String("null"))
                refuse(QStringLiteral("у объекта «%1» нет номера").arg(name));
            const double v = rows.number(0);
            if ((type != QLatin1String("integer") && type != QLatin1String("real")) || v != std::floor(v) || v <= 0 || v > INT_MAX)
                refuse(QStringLiteral("номер объекта «%1» — «%2», а не целое положительное число").arg(name, shownValue(type, v, rows.text(0))));
            if (!numbers.insert(static_cast<long long>(v)).second)
                refuse(QStringLiteral("номер %1 носят несколько объектов").arg(static_cast<long long>(v)));
        }
    }
    for (const QString& table : objectTables()) {
        if (table == QLatin1String("main"))
            continue;
        const bool templates = table == QLatin1String("gvss") || table == QLatin1String("gvso");
        Statement rows(h, QStringLiteral("SELECT DISTINCT \"Soot\", typeof(\"Soot\") FROM %1").arg(quoted(table)));
        while (rows.step()) {
            const QString type = rows.text(1);
            const double v = rows.number(0);
            if (type == QLatin1String("null"))
                refuse(QStringLiteral("в таблице %1 есть строки без номера объекта").arg(table));
            const bool whole = (type == QLatin1String("integer") || type == QLatin1String("real")) && v == std::floor(v)
                && std::abs(v) <= INT_MAX;
            if (whole && v == 0 && templates)
                continue; // the template rows, which belong to no object
            if (!whole || !numbers.count(static_cast<long long>(v)))
                refuse(QStringLiteral("в таблице %1 есть строки объекта «%2», которого нет в таблице main").arg(table, shownValue(type, v, rows.text(0))));
        }
    }
}

QString extractDatabase(const QString& archivePath, const QString& destFolder, const kv::ExtractProgress& progress,
                        qint64 maxBytes)
{
    const QString target = QDir(destFolder).filePath(kDatabaseFile);
    if (!kv::extractOneFile(archivePath, kDatabaseFile, target, maxBytes, progress))
        throw ProgramError(QStringLiteral("В архиве %1 нет базы данных %2").arg(native(archivePath), kDatabaseFile));
    verifyDatabaseFile(target);
    checkArchivedObjects(target);
    return target;
}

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

namespace {

// Writes the file `fresh` anew in the program's own tables and indexes, made from the
// data module's definitions: the archive's object rows, and every other table's rows
// from the live file where they can be read (liveFile empty: it does not open at all)
// or else from the archive. Rows are copied table by table into the program's columns;
// nothing else of either file comes along: no trigger, no view, no table the program
// does not know. The file is then opened as the program opens it, which adds the
// program's own indexes.
void writeRebuiltDatabase(const QString& fresh, const QString& liveFile, const QString& sourceFile, bool archivedTemplates)
{
    const QString kLive = QStringLiteral("kv_live");
    const QString kRestore = QStringLiteral("kv_restore");
    const bool live = !liveFile.isEmpty();
    {
        std::unique_ptr<kv::Database> out = kv::Database::create(fresh);
        // A scratch file, thrown away whole on any failure: no sync, its journal in memory.
        out->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        out->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        // The archive's schema is read, never trusted to run anything.
        out->exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
        if (live)
            out->exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_live"), {liveFile});
        out->exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_restore"), {sourceFile});
        sqlite3* h = out->handle();

        // The rows of `from`'s table: the program's columns that table has.
        const auto copyFrom = [&](const kv::TableDef& def, const QString& from, const QString& where) {
            const QStringList stored = tableColumns(h, from, def.name);
            QStringList cols;
            for (const kv::FieldDef& f : def.fields)
                if (stored.contains(f.name, Qt::CaseInsensitive))
                    cols << quoted(f.name);
            if (cols.isEmpty())
                return;
            out->exec(QStringLiteral("INSERT INTO \"main\".%1 (%2) SELECT %2 FROM %3.%1%4 ORDER BY rowid")
                          .arg(quoted(def.name), cols.join(QStringLiteral(", ")), quoted(from), where));
        };
        const auto missing = [&](const QString& table) {
            if (live)
                return ProgramError(QStringLiteral("Таблица %1 базы данных %2 повреждена, и в архиве ее нет")
                                        .arg(table, native(liveFile)));
            return ProgramError(QStringLiteral("В базе данных %1 нет таблицы %2").arg(native(sourceFile), table));
        };

        // Each statement on its own: a read of the damaged file that fails inside a write
        // transaction leaves that transaction unable to write anything more, while a
        // statement of its own is rolled back alone and the next one goes on.
        for (const kv::TableDef& declared : TDM::tableDefs()) {
            const bool liveTable = live && holdsTable(h, kLive, declared.name);
            const bool archivedTable = holdsTable(h, kRestore, declared.name);
            kv::TableDef def = declared;
            if (def.withoutFields()) {
                // Such a table takes its columns from the file it stands in.
                if (!liveTable && !archivedTable)
                    throw missing(declared.name);
                QStringList types;
                const QStringList columns = tableColumns(h, liveTable ? kLive : kRestore, declared.name, &types);
                for (qsizetype i = 0; i < columns.size(); ++i)
                    def.fields.push_back(kv::storedFieldDef(columns.at(i), types.at(i)));
            }
            out->createTable(def);

            const bool objectTable = objectTables().contains(def.name, Qt::CaseInsensitive);
            const bool templateTable = def.name.compare(QLatin1String("gvss"), Qt::CaseInsensitive) == 0
                || def.name.compare(QLatin1String("gvso"), Qt::CaseInsensitive) == 0;
            if (objectTable && (archivedTemplates || !live || !templateTable)) {
                copyFrom(def, kRestore, QString());
                continue;
            }
            if (objectTable) {
                copyFrom(def, kRestore, QStringLiteral(" WHERE \"Soot\" IS NOT 0"));
                try {
                    if (liveTable)
                        copyFrom(def, kLive, QStringLiteral(" WHERE \"Soot\" = 0"));
                } catch (const ProgramError&) {
                    // The live template rows cannot be read: the table starts without them.
                }
                continue;
            }
            if (liveTable) {
                try {
                    copyFrom(def, kLive, QString());
                    continue;
                } catch (const ProgramError&) {
                    // A failed statement leaves none of its rows: the table comes whole from the archive.
                }
            }
            if (!archivedTable)
                throw missing(def.name);
            copyFrom(def, kRestore, QString());
        }
        if (live)
            out->exec(QStringLiteral("DETACH DATABASE kv_live"));
        out->exec(QStringLiteral("DETACH DATABASE kv_restore"));
        const QString problem = out->quickCheck();
        if (!problem.isEmpty())
            throw ProgramError(QStringLiteral("Новая база данных не прошла проверку: %1").arg(problem));
    }
    // The program must start on what was written.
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

// A damaged live file cannot have its rows deleted, so the restore writes a new file
// (writeRebuiltDatabase) and puts it in place whole through SQLite's backup onto the
// open connection, in one write transaction.
void rebuildDatabase(kv::Database& db, const QString& sourceFile, bool archivedTemplates)
{
    const auto scratch = scratchBeside(QFileInfo(db.path()).absolutePath(),
                                       QFileInfo(db.path()).size() + QFileInfo(sourceFile).size());
    const QString fresh = scratch->filePath(kDatabaseFile);
    writeRebuiltDatabase(fresh, db.path(), sourceFile, archivedTemplates);
    verifyDatabaseFile(fresh);

    // Every page of the new file replaces the live file's in one write transaction:
    // after a failure or a crash the journal brings the old file back.
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fresh).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString msg = sqliteMessage(src);
        sqlite3_close_v2(src);
        throw ProgramError(msg);
    }
    QString failure;
    sqlite3_backup* b = sqlite3_backup_init(db.handle(), "main", src, "main");
    if (!b) {
        failure = sqliteMessage(db.handle());
    } else {
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 50; ++attempt) {
            rc = sqlite3_backup_step(b, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            sqlite3_sleep(100);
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

} // namespace

void replaceObjectTables(kv::Database& db, const QString& sourceFile)
{
    if (db.transactionDepth() > 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    verifyDatabaseFile(sourceFile);
    checkArchivedObjects(sourceFile);

    if (!db.quickCheck().isEmpty()) {
        bool archivedTemplates = false;
        {
            kv::Database source(sourceFile);
            const auto count = [&](const QString& table) {
                Statement st(source.handle(), QStringLiteral("SELECT count(*) FROM %1 WHERE \"Soot\" = 0").arg(quoted(table)));
                return st.step() ? st.integer(0) : 0;
            };
            archivedTemplates = count(QStringLiteral("gvss")) > 0 && count(QStringLiteral("gvso")) > 0;
        }
        rebuildDatabase(db, sourceFile, archivedTemplates);
        return;
    }

    db.exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_restore"), {sourceFile});
    struct Detach {
        kv::Database& db;
        ~Detach()
        {
            try {
                db.exec(QStringLiteral("DETACH DATABASE kv_restore"));
            } catch (...) {
                // Nothing of the live data depends on it; the connection drops it when it closes.
            }
        }
    } detach{db};

    auto templateRows = [&](const QString& table) {
        Statement count(db.handle(),
                        QStringLiteral("SELECT count(*) FROM \"kv_restore\".%1 WHERE \"Soot\" = 0").arg(quoted(table)));
        return count.step() ? count.integer(0) : 0;
    };
    // The template groups and their summary row belong together: both from the
    // archive, or both kept as they are.
    const bool archivedTemplates = templateRows(QStringLiteral("gvss")) > 0 && templateRows(QStringLiteral("gvso")) > 0;

    kv::Transaction transaction(db);
    for (const QString& table : objectTables()) {
        const kv::TableDef& def = objectTableDef(table);
        const bool keepTemplates = !archivedTemplates && (table == QLatin1String("gvss") || table == QLatin1String("gvso"));
        const QString where = keepTemplates ? QStringLiteral(" WHERE \"Soot\" IS NOT 0") : QString();
        const QString cols = fieldList(def);
        db.exec(QStringLiteral("DELETE FROM \"main\".%1%2").arg(quoted(table), where));
        db.exec(QStringLiteral("INSERT INTO \"main\".%1 (%2) SELECT %2 FROM \"kv_restore\".%1%3 ORDER BY rowid")
                    .arg(quoted(table), cols, where));
    }
    transaction.commit();
}

QString databaseDamage(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    if (info.size() == 0)
        return QStringLiteral("файл пуст");
    try {
        // Opened as the program opens it (its collation, a journal left behind rolled
        // back), then every page read.
        kv::Database db(path);
        return db.quickCheck();
    } catch (const ProgramError&) {
    }
    // Not opened: damage when the list of tables cannot be read for damage.
    sqlite3* h = nullptr;
    QString damage;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        const int rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
            damage = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close_v2(h);
    return damage;
}

namespace {

// A file that does not open at all is written anew beside it from the archive's
// database (writeRebuiltDatabase), the damaged file (and its journal) moved aside, the
// new file renamed into its place.
QString replaceDatabaseFile(const QString& livePath, const QString& sourceFile)
{
    const auto scratch = scratchBeside(QFileInfo(livePath).absolutePath(), QFileInfo(sourceFile).size());
    const QString fresh = scratch->filePath(kDatabaseFile);
    writeRebuiltDatabase(fresh, QString(), sourceFile, true);
    verifyDatabaseFile(fresh);

    const QString kept = livePath + QStringLiteral(".damaged");
    const QString journal = livePath + QStringLiteral("-journal");
    const QString keptJournal = kept + QStringLiteral("-journal");
    QFile::remove(kept);
    QFile::remove(keptJournal);
    errno = 0;
    if (!QFile::rename(livePath, kept)) {
        const int error = errno;
        throw ProgramError(QStringLiteral("Не удалось переименовать файл %1: %2").arg(native(livePath), kv::systemErrorReason(error)));
    }
    // A journal belongs to the file it was written for: left beside the new file, it
    // would be rolled back into it.
    if (QFileInfo::exists(journal) && !QFile::rename(journal, keptJournal))
        QFile::remove(journal);
    errno = 0;
    if (!QFile::rename(fresh, livePath)) {
        const int error = errno;
        QFile::rename(kept, livePath);
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(native(livePath), kv::systemErrorReason(error)));
    }
    return kept;
}

} // namespace

QString restoreDamagedDatabase(const QString& livePath, const QString& sourceFile)
{
    verifyDatabaseFile(sourceFile);
    checkArchivedObjects(sourceFile);
    std::unique_ptr<kv::Database> live;
    try {
        live = std::make_unique<kv::Database>(livePath);
    } catch (const ProgramError&) {
        // Not even the list of tables can be read.
    }
    if (live) {
        replaceObjectTables(*live, sourceFile);
        return QString();
    }
    return replaceDatabaseFile(livePath, sourceFile);
}

} // namespace backup
