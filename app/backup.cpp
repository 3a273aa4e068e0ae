#include "app/backup.h"

#include "data/dm.h"
#include "data/field_rules.h"
#include "heating/vvo_calc.h"
#include "data/seedload.h"
#include "platform/archive/zip.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include "platform/db/sqlite_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <filesystem>
#include <climits>
#include <limits>
#include <cmath>
#include <cstdio>
#include <map>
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

// SQLite's own words (English) name a statement it refused: a table, column or ordering
// a file does not have as the program expects, a file in another text encoding. They
// help the developer, so they go to the log; the user reads what is wrong in Russian.
bool engineWords(const QString& message)
{
    for (const QChar c : message)
        if (c.script() == QChar::Script_Cyrillic)
            return false;
    return true;
}

const QString kUnreadable = QStringLiteral("база данных записана не так, как ее читает программа");

QString russian(const QString& message)
{
    if (!engineWords(message))
        return message;
    qWarning("SQLite: %s", qPrintable(message));
    return kUnreadable;
}

// What SQLite's check of a file found, for the user; its own words go to the log.
QString damageFound(const QString& verdict)
{
    if (!engineWords(verdict))
        return verdict;
    qWarning("SQLite quick_check: %s", qPrintable(verdict));
    return QStringLiteral("проверка файла нашла в нем ошибки");
}

QString sqliteMessage(sqlite3* h)
{
    return russian(kv::dbi::errorMessage(h, h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM));
}

// Runs `work`; a refusal in SQLite's own words is logged and said as `said`.
template <class Work>
void inRussian(Work&& work, const QString& said)
{
    try {
        work();
    } catch (const ProgramError& e) {
        if (!engineWords(e.message()) && e.message() != kUnreadable)
            throw;
        qWarning("SQLite: %s", qPrintable(e.message()));
        throw ProgramError(said + QStringLiteral(": ") + kUnreadable);
    }
}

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
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// Work of a restore told to its window as it goes, in units of about as much work as
// 20,000 steps of SQLite (half a millisecond here): each 20,000 steps on a connection of
// the restore (Ticking), each table, each batch of rows or pages, and every 20 ms of a
// step SQLite takes in one go.
using Tell = std::function<void(double units)>;

// The units of a batch of rows or pages, and of 20 ms of a step taken in one go, as
// measured against the steps of SQLite.
constexpr double kRowBatchUnits = 8, kPageBatchUnits = 40, kWaitUnits = 40;

void told(const Tell& tell, double units = 1)
{
    if (tell)
        tell(units);
}

// Runs `work` (on a connection nothing else uses meanwhile) on a thread of its own,
// telling `tell` from this one every 20 ms until it ends: for a step of SQLite that
// tells nothing for its whole length, such as the walk over every page of a file of
// its quick check, or the sync of a large file. Runs it here without a `tell`, or
// where SQLite is built for one thread.
template <class Work>
void tellingMeanwhile(Work&& work, const Tell& tell)
{
    if (!tell || !sqlite3_threadsafe()) {
        work();
        return;
    }
    std::exception_ptr failed;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m);
        done = true;
        ended.notify_one();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m);
            if (ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; }))
                break;
        }
        try {
            tell(kWaitUnits);
        } catch (...) {
            // A window that fails to repaint does not stop the work.
        }
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}

// SQLite's quick check of the file open on `h`: "ok", or the first damage it found.
QString quickCheckVerdict(sqlite3* h, const Tell& tell)
{
    QString verdict;
    tellingMeanwhile(
        [&] {
            Statement check(h, QStringLiteral("PRAGMA quick_check(1)"));
            verdict = check.step() ? check.text(0) : QString();
        },
        tell);
    return verdict;
}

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

const std::vector<kv::TableDef>& programTables()
{
    static const std::vector<kv::TableDef> defs = [] {
        std::vector<kv::TableDef> v;
        v.reserve(TDM::tableDefs().size());
        for (const kv::TableDef& declared : TDM::tableDefs())
            v.push_back(kv::seed::storedDefinition(declared, nullptr));
        return v;
    }();
    return defs;
}

namespace {
const kv::TableDef& programTable(const char* name)
{
    for (const kv::TableDef& def : programTables())
        if (def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return def;
    throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(QLatin1String(name)));
}
} // namespace

// Opens a database file to be checked, refusing in Russian one that is missing or
// does not open as a database of the program.
static std::unique_ptr<kv::Database> openDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ProgramError(QStringLiteral("Не найден файл базы данных %1").arg(native(path)));
    std::unique_ptr<kv::Database> db;
    try {
        db = std::make_unique<kv::Database>(path);
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных %1 повреждена или не является базой данных программы\r%2")
                               .arg(native(path), russian(e.message())));
    }
    return db;
}

namespace {

// SQLite's quick check of the open file `path`, its damage refused in Russian.
void refuseDamage(sqlite3* h, const QString& path, const Tell& tell = {})
{
    try {
        const QString verdict = quickCheckVerdict(h, tell);
        if (verdict != QLatin1String("ok"))
            throw ProgramError(damageFound(verdict));
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных %1 повреждена\r%2").arg(native(path), e.message()));
    }
}

enum class Structure { Fits, NoTable, FieldMissing };

// Whether `schema` holds `def` as a table (a view standing for it is no table of ours)
// with every field the program reads.
Structure structureOf(sqlite3* h, const QString& schema, const kv::TableDef& def)
{
    if (!holdsTable(h, schema, def.name))
        return Structure::NoTable;
    const QStringList stored = tableColumns(h, schema, def.name);
    for (const kv::FieldDef& f : def.fields)
        if (!stored.contains(f.name, Qt::CaseInsensitive))
            return Structure::FieldMissing;
    return Structure::Fits;
}

// Every object table in the file `path`, refused in Russian naming the first that is
// missing or lacks a field.
void refuseMissingObjectTables(sqlite3* h, const QString& path)
{
    for (const QString& table : objectTables()) {
        switch (structureOf(h, QStringLiteral("main"), objectTableDef(table))) {
        case Structure::NoTable:
            throw ProgramError(QStringLiteral("В базе данных %1 нет таблицы %2").arg(native(path), table));
        case Structure::FieldMissing:
            throw ProgramError(QStringLiteral("В таблице %1 базы данных %2 нет всех полей, которые читает программа")
                                   .arg(table, native(path)));
        case Structure::Fits:
            break;
        }
    }
}

} // namespace

void verifyDatabaseFile(const QString& path)
{
    const std::unique_ptr<kv::Database> db = openDatabaseFile(path);
    refuseDamage(db->handle(), path);
    refuseMissingObjectTables(db->handle(), path);
}

namespace {

// A stored value as the message shows it: numbers with the decimal comma, a long text
// cut short.
QString shownValue(const QString& type, double v, const QString& text)
{
    if (type == QLatin1String("integer") || type == QLatin1String("real"))
        return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

// The name of object `number` of the archive, for a refusal (one row found by its key).
QString objectName(sqlite3* h, long long number)
{
    Statement st(h, QStringLiteral("SELECT \"Nam\" FROM \"main\" WHERE \"Nom\" = ?1"));
    sqlite3_bind_int64(st.get(), 1, number);
    return st.step() ? st.text(0) : QString::number(number);
}

void checkObjectRows(sqlite3* h)
{
    const auto refuse = [](const QString& why) {
        throw ProgramError(QStringLiteral("Объекты в архиве записаны с ошибкой: %1.\rВыберите другой архив").arg(why));
    };
    std::set<long long> numbers;
    {
        // In the table's own order, whatever its key: the first of two objects
        // sharing a number is named as the user knows it.
        Statement rows(h, QStringLiteral("SELECT \"Nom\", typeof(\"Nom\"), \"Nam\" FROM \"main\" NOT INDEXED"));
        while (rows.step()) {
            const QString type = rows.text(1);
            const QString name = shownValue(QStringLiteral("text"), 0, rows.text(2));
            if (type == QLatin1String("null"))
                refuse(QStringLiteral("у объекта «%1» нет номера").arg(name));
            const double v = rows.number(0);
            if ((type != QLatin1String("integer") && type != QLatin1String("real")) || v != std::floor(v) || v <= 0)
                refuse(QStringLiteral("номер объекта «%1» — «%2», а не целое положительное число").arg(name, shownValue(type, v, rows.text(0))));
            if (v > kMaxObjectNumber)
                refuse(QStringLiteral("номер объекта «%1» — %2, а номера объектов не больше %3")
                           .arg(name, shownValue(type, v, rows.text(0)))
                           .arg(kMaxObjectNumber));
            if (!numbers.insert(static_cast<long long>(v)).second)
                refuse(QStringLiteral("номер %1 носят несколько объектов").arg(static_cast<long long>(v)));
        }
    }
    // Each per-object table read once in its stored order, its numbers looked up in a
    // table of all the numbers there can be.
    std::vector<char> isObject(kMaxObjectNumber + 1, 0);
    for (const long long n : numbers)
        isObject[std::size_t(n)] = 1;
    // The windows read one row of these tables for an object: a second row would be
    // read or not by chance. (gvsd and gvss hold any number of rows an object.)
    std::vector<char> seen;
    for (const QString& table : objectTables()) {
        if (table == QLatin1String("main"))
            continue;
        const bool templates = table == QLatin1String("gvss") || table == QLatin1String("gvso");
        const bool oneRow = table != QLatin1String("gvsd") && table != QLatin1String("gvss");
        seen.assign(oneRow ? kMaxObjectNumber + 1 : 0, 0);
        const auto once = [&](long long v) {
            if (!oneRow || v == 0)
                return true;
            if (!seen[std::size_t(v)]) {
                seen[std::size_t(v)] = 1;
                return true;
            }
            refuse(QStringLiteral("%1 несколько строк объекта «%2», а программа читает одну")
                       .arg(kv::rules::tableWords(table, true), objectName(h, v)));
            return false;
        };
        Statement rows(h, QStringLiteral("SELECT \"Soot\" FROM %1 NOT INDEXED").arg(quoted(table)));
        sqlite3_stmt* st = rows.get();
        while (rows.step()) {
            const int type = sqlite3_column_type(st, 0);
            if (type == SQLITE_INTEGER) {
                const long long v = sqlite3_column_int64(st, 0);
                if (((v >= 1 && v <= kMaxObjectNumber && isObject[std::size_t(v)]) || (v == 0 && templates)) && once(v))
                    continue;
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st, 0);
                if (((v >= 1 && v <= kMaxObjectNumber && v == std::floor(v) && isObject[std::size_t(v)]) || (v == 0 && templates))
                    && once(static_cast<long long>(v)))
                    continue;
            } else if (type == SQLITE_NULL) {
                refuse(QStringLiteral("%1 есть строки без номера объекта").arg(kv::rules::tableWords(table, true)));
            }
            const QString typeName = type == SQLITE_INTEGER ? QStringLiteral("integer")
                : type == SQLITE_FLOAT                     ? QStringLiteral("real")
                                                           : QStringLiteral("text");
            refuse(QStringLiteral("%1 есть строки объекта «%2», которого нет в списке объектов")
                       .arg(kv::rules::tableWords(table, true), shownValue(typeName, rows.number(0), rows.text(0))));
        }
    }
}

// A catalog or the object data as a refusal names it, in the words of the declaration
// beside the schema (data/field_rules).
QString catalogSaid(const QString& table, bool inside = false) { return kv::rules::tableWords(table, inside); }

// What the check of an archive gathers on its one read of each table for the lookups
// between them: what the objects name and what the catalogs hold.
struct Gathered {
    std::map<QString, long long> settlements; // fo2.Klz -> the first object naming it
    std::vector<QString> climateNames;        // kl.nas
    std::set<QString> buildingKinds;          // distinct nto.zdn
    std::set<QString> workCategories;         // distinct ntp.kat
    std::set<QString> buildingTypes;          // distinct ud.Tip
    // The largest item of the building-kind list (fo2.Co1) with its object, for
    // residential and public premises and for industrial ones.
    long long kindItem = -1, kindObject = 0;
    long long categoryItem = -1, categoryObject = 0;
    // The largest item of the building-type list (distinct ud.Tip) an object's premises
    // choices lead to, with its object.
    long long typeItem = -1, typeObject = 0;
};

// The lookups between the tables of an archive: every settlement an object names is in
// the climate catalog (as the window finds it: the whole name, or a name it begins),
// every building kind or work category an object chose is an item of its list, and
// every object's building type is an item of the type list.
QString lookupMisfit(sqlite3* h, const Gathered& g)
{
    for (const auto& [name, object] : g.settlements) {
        const bool found = std::any_of(g.climateNames.begin(), g.climateNames.end(),
                                       [&](const QString& n) { return n.startsWith(name, Qt::CaseInsensitive); });
        if (!found)
            return QStringLiteral("населенного пункта «%1» объекта «%2» нет %3")
                .arg(name, objectName(h, object), catalogSaid(QStringLiteral("kl"), true));
    }
    const auto item = [&](long long chosen, long long object, std::size_t count, const char* list, const char* table) {
        if (chosen < qint64(count))
            return QString();
        return QStringLiteral("у объекта «%1» выбран %2-й пункт списка %3, а %4 их %5")
            .arg(objectName(h, object))
            .arg(chosen + 1)
            .arg(QString::fromUtf8(list), catalogSaid(QString::fromUtf8(table), true))
            .arg(count);
    };
    QString said = item(g.kindItem, g.kindObject, g.buildingKinds.size(), "видов зданий", "nto");
    if (said.isEmpty())
        said = item(g.categoryItem, g.categoryObject, g.workCategories.size(), "категорий работ", "ntp");
    if (said.isEmpty())
        said = item(g.typeItem, g.typeObject, g.buildingTypes.size(), "типов зданий", "ud");
    return said;
}

// Characters of a UTF-8 text: its bytes that do not continue a character.
qsizetype utf8Characters(const unsigned char* p, int bytes)
{
    qsizetype n = 0;
    for (int i = 0; i < bytes; ++i)
        n += (p[i] & 0xC0) != 0x80;
    return n;
}

// Whether the value in column i of the current row fits field f; memo fields take any.
bool fits(sqlite3_stmt* st, int i, const kv::FieldDef& f)
{
    const int type = sqlite3_column_type(st, i);
    if (type == SQLITE_NULL)
        return true;
    switch (f.type) {
    case kv::FieldType::SmallInt:
        if (type == SQLITE_INTEGER) {
            const long long v = sqlite3_column_int64(st, i);
            return v >= -32768 && v <= 32767;
        }
        if (type == SQLITE_FLOAT) {
            // An integer field read as a code or a count takes whole numbers only.
            const double v = sqlite3_column_double(st, i);
            return v >= -32768 && v <= 32767 && v == std::floor(v);
        }
        return false;
    case kv::FieldType::Number:
        return type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(sqlite3_column_double(st, i)));
    case kv::FieldType::Text: {
        if (type != SQLITE_TEXT)
            return false;
        const auto* p = sqlite3_column_text(st, i);
        const int bytes = sqlite3_column_bytes(st, i);
        return bytes <= f.size || utf8Characters(p, bytes) <= f.size;
    }
    case kv::FieldType::Memo:
        break;
    }
    return true;
}

// The field as a refusal names it: by its words where the declaration gives them,
// otherwise by its kind (a field no window reads has no name the user knows).
QString fieldSaid(const QString& table, const kv::FieldDef& f)
{
    if (const kv::rules::FieldRule* rule = kv::rules::fieldRule(table, f.name))
        return QStringLiteral("в поле «%1»").arg(QString::fromUtf8(rule->words));
    switch (f.type) {
    case kv::FieldType::SmallInt:
        return QStringLiteral("в целочисленном поле");
    case kv::FieldType::Number:
        return QStringLiteral("в числовом поле");
    case kv::FieldType::Text:
    case kv::FieldType::Memo:
        break;
    }
    return QStringLiteral("в текстовом поле");
}

// What a value that does not fit its field is, for the message.
QString misfitSaid(sqlite3_stmt* st, int i, const kv::FieldDef& f, const QString& table)
{
    const int type = sqlite3_column_type(st, i);
    const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    const QString typeName = type == SQLITE_INTEGER ? QStringLiteral("integer")
        : type == SQLITE_FLOAT                     ? QStringLiteral("real")
                                                   : QStringLiteral("text");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    const QString value = shownValue(typeName, sqlite3_column_double(st, i),
                                     text ? QString::fromUtf8(text, sqlite3_column_bytes(st, i)) : QString());
    const QString stored = type == SQLITE_BLOB ? QStringLiteral("записаны двоичные данные")
                                               : QStringLiteral("записано «%1»").arg(value);
    const QString where = catalogSaid(table, true) + QLatin1Char(' ') + fieldSaid(table, f);
    switch (f.type) {
    case kv::FieldType::SmallInt:
        if (number && type == SQLITE_FLOAT && std::isfinite(sqlite3_column_double(st, i))
            && sqlite3_column_double(st, i) >= -32768 && sqlite3_column_double(st, i) <= 32767)
            return QStringLiteral("%1 записано число %2, а не целое").arg(where, value);
        if (number)
            return QStringLiteral("%1 записано число %2, а целые поля программы вмещают числа от -32768 до 32767").arg(where, value);
        return QStringLiteral("%1 %2, а не число").arg(where, stored);
    case kv::FieldType::Number:
        if (number)
            return QStringLiteral("%1 записана бесконечность").arg(where);
        return QStringLiteral("%1 %2, а не число").arg(where, stored);
    case kv::FieldType::Text:
        if (type == SQLITE_TEXT)
            return QStringLiteral("%1 записан текст длиннее %2 символов, а поле вмещает не больше %2").arg(where).arg(f.size);
        return QStringLiteral("%1 %2, а не текст").arg(where, stored);
    case kv::FieldType::Memo:
        break;
    }
    return QString();
}

// The value in column i of the current row as the declaration's check takes it.
QVariant storedValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// What keeps the program from reading the table of `schema` as its own `def` (empty
// when nothing): no such table (or a view instead), a field missing, a value not of its
// field's type or beyond its range or size, a value the declaration of its field
// (data/field_rules) refuses, fewer rows than the windows need. Reads every row of the
// table once, in its stored order (no index, no ordering the file names for a column).
QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def, Gathered* gathered = nullptr)
{
    switch (structureOf(h, schema, def)) {
    case Structure::NoTable:
        return QStringLiteral("нет таблицы %1").arg(def.name);
    case Structure::FieldMissing:
        return QStringLiteral("%1 нет всех полей, которые читает программа").arg(catalogSaid(def.name, true));
    case Structure::Fits:
        break;
    }
    QStringList columns;
    std::vector<const kv::FieldDef*> checked;
    for (const kv::FieldDef& f : def.fields) {
        if (f.type == kv::FieldType::Memo)
            continue;
        columns << quoted(f.name);
        checked.push_back(&f);
    }
    if (checked.empty())
        return QString();
    const auto column = [&](const QString& name) {
        for (std::size_t i = 0; i < checked.size(); ++i)
            if (checked[i]->name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    const auto is = [&](const char* name) { return def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // The declared fields, each with its rule.
    const kv::rules::TableRules* rules = kv::rules::tableRules(def.name);
    std::vector<std::pair<int, const kv::rules::FieldRule*>> declared;
    if (rules)
        for (const kv::rules::FieldRule& r : rules->fields)
            if (column(QString::fromUtf8(r.field)) >= 0)
                declared.emplace_back(column(QString::fromUtf8(r.field)), &r);
    const bool objectData = rules && !rules->catalog;
    const int label = rules && rules->rowLabel ? column(QString::fromUtf8(rules->rowLabel)) : -1;
    // A primary key the windows look rows up by: one row for each value.
    std::vector<int> primary;
    for (const QString& k : def.primaryKey)
        if (column(k) >= 0)
            primary.push_back(column(k));
    std::set<QString> primarySeen;
    const int soot = column(QStringLiteral("Soot"));
    const int number = is("main") ? column(QStringLiteral("Nom")) : -1;
    // What the lookups between the tables need (gathered only for an archive).
    int settlement = -1, premises = -1, kind = -1, type = -1, climate = -1, distinct = -1;
    std::set<QString>* distinctInto = nullptr;
    if (gathered) {
        if (is("fo2")) {
            settlement = column(QStringLiteral("Klz"));
            premises = column(QStringLiteral("Lst"));
            kind = column(QStringLiteral("Co1"));
            type = column(QStringLiteral("Co2"));
        } else if (is("kl")) {
            climate = column(QStringLiteral("nas"));
        } else if (is("nto")) {
            distinct = column(QStringLiteral("zdn"));
            distinctInto = &gathered->buildingKinds;
        } else if (is("ntp")) {
            distinct = column(QStringLiteral("kat"));
            distinctInto = &gathered->workCategories;
        } else if (is("ud")) {
            distinct = column(QStringLiteral("Tip"));
            distinctInto = &gathered->buildingTypes;
        }
    }
    const auto textAt = [](sqlite3_stmt* st, int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
    };
    const auto intAt = [](sqlite3_stmt* st, int i) {
        return sqlite3_column_type(st, i) == SQLITE_NULL ? -1 : int(sqlite3_column_int64(st, i));
    };

    Statement rows(h, QStringLiteral("SELECT %1 FROM %2.%3 NOT INDEXED")
                          .arg(columns.join(QStringLiteral(", ")), quoted(schema), quoted(def.name)));
    sqlite3_stmt* st = rows.get();
    long long count = 0;
    // The row a refusal names: the object as the user knows it, or the catalog's row by
    // its name (by its place where it has none).
    const auto rowSaid = [&] {
        if (objectData) {
            const long long object = number >= 0 ? sqlite3_column_int64(st, number) : soot >= 0 ? sqlite3_column_int64(st, soot) : 0;
            const QString name = number >= 0 ? QString() : objectName(h, object);
            return QStringLiteral("%1 %2").arg(catalogSaid(def.name, true),
                                               name.isEmpty() ? QStringLiteral("у объекта № %1").arg(object)
                                                              : QStringLiteral("у объекта «%1»").arg(name));
        }
        const QString name = label >= 0 ? textAt(st, label).trimmed() : QString();
        return name.isEmpty() ? QStringLiteral("%1, строка %2:").arg(catalogSaid(def.name)).arg(count)
                              : QStringLiteral("%1, строка «%2»:").arg(catalogSaid(def.name), shownValue(QStringLiteral("text"), 0, name));
    };
    while (rows.step()) {
        ++count;
        for (std::size_t i = 0; i < checked.size(); ++i)
            if (!fits(st, int(i), *checked[i]))
                return misfitSaid(st, int(i), *checked[i], def.name);
        for (const auto& [i, rule] : declared) {
            const QString why = kv::rules::valueRefusal(*rule, storedValue(st, i));
            if (!why.isEmpty())
                return rowSaid() + QLatin1Char(' ') + why;
        }
        if (!primary.empty()) {
            QString key;
            bool null = false;
            for (const int k : primary) {
                const int t = sqlite3_column_type(st, k);
                null = null || t == SQLITE_NULL;
                key += t == SQLITE_TEXT ? QStringLiteral("«%1»").arg(textAt(st, k))
                                        : shownValue(QStringLiteral("real"), sqlite3_column_double(st, k), QString());
                key += QStringLiteral("; ");
            }
            key.chop(2);
            if (!null && !primarySeen.insert(key).second)
                return QStringLiteral("%1 значение %2 записано в нескольких строках, а программа находит по нему одну")
                    .arg(catalogSaid(def.name, true), key);
        }
        if (settlement >= 0 && soot >= 0) {
            const QString name = textAt(st, settlement);
            if (!name.isEmpty())
                gathered->settlements.emplace(name, sqlite3_column_int64(st, soot));
        }
        if (kind >= 0 && soot >= 0) {
            const int lst = premises >= 0 ? intAt(st, premises) : -1;
            if (sqlite3_column_type(st, kind) != SQLITE_NULL) {
                const long long chosen = sqlite3_column_int64(st, kind);
                const bool industrial = lst == 1;
                long long& largest = industrial ? gathered->categoryItem : gathered->kindItem;
                if (chosen > largest) {
                    largest = chosen;
                    (industrial ? gathered->categoryObject : gathered->kindObject) = sqlite3_column_int64(st, soot);
                }
            }
            const long long typeItem = vvo::buildingTypeItem(lst, intAt(st, kind), type >= 0 ? intAt(st, type) : -1);
            if (typeItem > gathered->typeItem) {
                gathered->typeItem = typeItem;
                gathered->typeObject = sqlite3_column_int64(st, soot);
            }
        }
        if (climate >= 0)
            gathered->climateNames.push_back(textAt(st, climate));
        if (distinct >= 0 && sqlite3_column_type(st, distinct) != SQLITE_NULL)
            distinctInto->insert(textAt(st, distinct));
    }
    if (rules && count < rules->minRows) {
        if (count == 0)
            return QStringLiteral("%1 пуст").arg(catalogSaid(def.name));
        return QStringLiteral("%1 строк: %2, а программе нужно не меньше %3")
            .arg(catalogSaid(def.name, true))
            .arg(count)
            .arg(rules->minRows);
    }
    return QString();
}

const kv::TableDef& programTable(const char* name);

// Whether the catalogs of `liveSchema` the objects of `archiveSchema` name or choose
// from (climate, building kinds, work categories, building types) serve every one of
// them: a live catalog kept by a restore must, or every window of an object would say
// its settlement or its type is not found.
bool liveCatalogsServeObjects(sqlite3* h, const QString& liveSchema, const QString& archiveSchema)
{
    try {
        Gathered g;
        for (const char* t : {"kl", "nto", "ntp", "ud"})
            if (!tableMisfit(h, liveSchema, programTable(t), &g).isEmpty())
                return false;
        if (!tableMisfit(h, archiveSchema, programTable("fo2"), &g).isEmpty())
            return false;
        return lookupMisfit(h, g).isEmpty();
    } catch (const ProgramError&) {
        // A refusal names an object through a table this connection does not hold.
        return false;
    }
}

// Tells `tell` every few thousand steps of SQLite on one connection while it lives.
// Never on the connection the program reads by: its windows repaint when told, and a
// repaint may read through that connection, which SQLite forbids inside its statements.
class Ticking {
public:
    Ticking(sqlite3* h, const Tell& tell)
        : h_(h)
        , tell_(tell)
    {
        if (tell_)
            sqlite3_progress_handler(h_, 20000, &Ticking::tick, this);
    }
    ~Ticking()
    {
        if (tell_)
            sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    }
    Ticking(const Ticking&) = delete;
    Ticking& operator=(const Ticking&) = delete;

private:
    static int tick(void* self)
    {
        const Tell& t = static_cast<Ticking*>(self)->tell_;
        // A step of SQLite run on a thread of its own (tellingMeanwhile) is told from here.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return 0;
        try {
            t(1);
        } catch (...) {
            // A window that fails to repaint does not stop the restore.
        }
        return 0;
    }
    sqlite3* h_;
    const Tell& tell_;
};

// How far a restore has come, for its window's bar: the units of work told so far
// against the units its files are expected to take (counted on the program's own
// databases, per megabyte). An estimate, so the share shown never goes back, and past
// nine tenths of the estimate it slows down rather than stopping: it reaches the end
// only when the work does.
class Road {
public:
    Road(const Progress& progress, double expected)
        : progress_(progress)
        , expected_(std::max(1.0, expected))
    {
    }
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // The work left turned out to be `units` from here (a damaged live file is written
    // anew): the bar goes on from where it stands.
    void expectFromHere(double units)
    {
        from_ = share();
        base_ = done_;
        expected_ = std::max(1.0, units);
    }
    Tell tell()
    {
        return [this](double units) {
            done_ += units;
            if (progress_)
                progress_(share());
        };
    }

private:
    double share() const
    {
        const double r = (done_ - base_) / expected_;
        const double f = r < 0.9 ? r : 0.9 + 0.1 * (1.0 - std::exp(-(r - 0.9) / 0.1));
        return from_ + (1.0 - from_) * std::min(f, 0.995);
    }
    const Progress& progress_;
    double expected_;
    double from_ = 0; // the share shown when the estimate was last made
    double base_ = 0; // the units done then
    double done_ = 0;
};

// The units of each part of a restore: a part's own and those per megabyte of the file
// it reads, as counted on the program's own databases of 1 to 32,766 objects. The
// archive's check; the live file's check on the menu; the object rows replaced (per
// megabyte of the archive); a file written anew from the archive, with the live file's
// catalogs read where it opens; copied onto the open connection on the menu (per
// megabyte of the archive).
constexpr double kCheckUnits = 50, kCheckUnitsPerMB = 28, kLiveCheckUnitsPerMB = 12, kReplaceUnits = 272,
                 kReplaceUnitsPerMB = 55, kRebuildUnits = 60, kRebuildUnitsPerMB = 8.6, kLiveCatalogUnitsPerMB = 2.4,
                 kCopyOntoUnitsPerMB = 40;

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

double megabytes(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }

// The archive databases checked whole, by path, size and time of the last change: the
// restore that follows the check reads them once; a file changed since is read again.
std::set<QString>& checkedFiles()
{
    static std::set<QString> files;
    return files;
}

QString fileStamp(const QString& path)
{
    const QFileInfo fi(path);
    return QStringLiteral("%1|%2|%3").arg(fi.absoluteFilePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
}

void checkArchive(const QString& path, const Tell& progress);

bool checkedBefore(const QString& sourceFile) { return checkedFiles().count(fileStamp(sourceFile)) > 0; }

void checkOnce(const QString& sourceFile, const Tell& tell)
{
    if (!checkedBefore(sourceFile))
        checkArchive(sourceFile, tell);
}

// Orderings SQLite and the program know; an index by any other cannot be read.
bool knownCollation(const QString& name)
{
    for (const char* known : {"BINARY", "NOCASE", "RTRIM", "KV"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

namespace {

void checkArchive(const QString& path, const Tell& progress)
{
    const std::unique_ptr<kv::Database> db = openDatabaseFile(path);
    sqlite3* h = db->handle();
    const Ticking ticking(h, progress);
    const auto refuse = [](const QString& why) {
        throw ProgramError(QStringLiteral("База данных архива не подходит программе: %1.\rВыберите другой архив").arg(why));
    };
    inRussian(
        [&] {
            {
                Statement encoding(h, QStringLiteral("PRAGMA encoding"));
                const QString name = encoding.step() ? encoding.text(0) : QString();
                if (name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                    refuse(QStringLiteral("она записана в кодировке %1, а программа читает только базы данных в кодировке UTF-8").arg(name));
            }
            {
                Statement orders(h, QStringLiteral("SELECT m.tbl_name, x.coll FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                                                   "WHERE m.type = 'index' AND x.coll IS NOT NULL"));
                while (orders.step())
                    if (!knownCollation(orders.text(1)))
                        refuse(QStringLiteral("индекс таблицы %1 упорядочен по правилу сравнения «%2», которого программа не знает")
                                   .arg(orders.text(0), orders.text(1)));
            }
        },
        QStringLiteral("База данных архива не читается программой"));
    try {
        const QString verdict = quickCheckVerdict(h, progress);
        if (verdict != QLatin1String("ok"))
            throw ProgramError(damageFound(verdict));
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных архива повреждена\r%1.\rВыберите другой архив").arg(e.message()));
    }
    told(progress);
    inRussian(
        [&] {
            // The object tables first: their structure, then their rows as objects, then
            // every table's values.
            for (const QString& table : objectTables()) {
                switch (structureOf(h, QStringLiteral("main"), objectTableDef(table))) {
                case Structure::NoTable:
                    refuse(QStringLiteral("в ней нет таблицы %1").arg(table));
                    break;
                case Structure::FieldMissing:
                    refuse(QStringLiteral("%1 нет всех полей, которые читает программа").arg(kv::rules::tableWords(table, true)));
                    break;
                case Structure::Fits:
                    break;
                }
            }
            checkObjectRows(h);
            Gathered gathered;
            for (const kv::TableDef& def : programTables()) {
                const QString misfit = tableMisfit(h, QStringLiteral("main"), def, &gathered);
                if (!misfit.isEmpty())
                    refuse(misfit);
                told(progress);
            }
            const QString lookup = lookupMisfit(h, gathered);
            if (!lookup.isEmpty())
                refuse(lookup);
        },
        QStringLiteral("База данных архива не читается программой"));
    checkedFiles().insert(fileStamp(path));
}

} // namespace

void checkArchivedDatabase(const QString& path, const Progress& progress)
{
    Road road(progress, kCheckUnits + kCheckUnitsPerMB * megabytes(path));
    checkArchive(path, road.tell());
}

QString extractDatabase(const QString& archivePath, const QString& destFolder, const kv::ExtractProgress& progress,
                        qint64 maxBytes, const Progress& checking)
{
    const QString target = QDir(destFolder).filePath(kDatabaseFile);
    if (!kv::extractOneFile(archivePath, kDatabaseFile, target, maxBytes, progress))
        throw ProgramError(QStringLiteral("В архиве %1 нет базы данных %2").arg(native(archivePath), kDatabaseFile));
    checkArchivedDatabase(target, checking);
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

// Whether the table of `schema` was made exactly as createTable() makes `def`: the same
// columns in the same order, of the same types, rows in rowid order.
bool storedAsOurs(sqlite3* h, const QString& schema, const kv::TableDef& def)
{
    Statement st(h, QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1").arg(quoted(schema)));
    st.bind(1, def.name);
    if (!st.step())
        return false;
    const auto* sql = static_cast<const char*>(sqlite3_column_blob(st.get(), 0));
    return sql && kv::Database::createdAs(QByteArray(sql, sqlite3_column_bytes(st.get(), 0)), def);
}

bool isCatalog(const kv::TableDef& def) { return !objectTables().contains(def.name, Qt::CaseInsensitive); }

bool isTemplateTable(const kv::TableDef& def)
{
    return def.name.compare(QLatin1String("gvss"), Qt::CaseInsensitive) == 0
        || def.name.compare(QLatin1String("gvso"), Qt::CaseInsensitive) == 0;
}

// The catalogs (and the tables of the hot-water template rows) of the attached live
// file the program can read as its own, each read whole here, before anything is
// written: a read of a damaged file that fails inside the write would end it.
std::set<QString> readableLiveTables(sqlite3* h, const QString& schema)
{
    std::set<QString> readable;
    for (const kv::TableDef& def : programTables()) {
        if (!isCatalog(def) && !isTemplateTable(def))
            continue;
        try {
            if (tableMisfit(h, schema, def).isEmpty())
                readable.insert(def.name);
        } catch (const ProgramError&) {
            // Damaged beyond reading: the catalog comes from the archive.
        }
    }
    if (!liveCatalogsServeObjects(h, schema, QStringLiteral("kv_restore")))
        for (const char* t : {"kl", "nto", "ntp", "ud"})
            readable.erase(programTable(t).name);
    return readable;
}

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

// Whether the archive's file (attached as `schema`) holds the template rows (Soot = 0)
// of gvss and of gvso: the groups and their summary row belong together, both taken
// from the archive or both kept as they are. Counted from the rows, not by an index of
// the archive's.
bool holdsTemplates(sqlite3* h, const QString& schema)
{
    const auto rows = [&](const QString& table) {
        Statement st(h, QStringLiteral("SELECT count(*) FROM %1.%2 NOT INDEXED WHERE \"Soot\" = 0").arg(quoted(schema), quoted(table)));
        return st.step() ? st.integer(0) : 0;
    };
    return rows(QStringLiteral("gvss")) > 0 && rows(QStringLiteral("gvso")) > 0;
}

bool archiveHoldsTemplates(const QString& sourceFile)
{
    kv::Database source(sourceFile);
    return holdsTemplates(source.handle(), QStringLiteral("main"));
}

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
        Statement was(db.handle(), QStringLiteral("PRAGMA cache_size"));
        return was.step() ? int(was.integer(0)) : -2000;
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

// Whether the live file is whole and every catalog of it reads as the program's own:
// read on a connection of its own, told to `tell`, while the program's connection
// stays idle for the windows that repaint meanwhile.
bool liveFileKeepsItsRows(const QString& path, const QString& sourceFile, const Tell& tell)
{
    try {
        kv::Database reader(path);
        const Ticking ticking(reader.handle(), tell);
        if (quickCheckVerdict(reader.handle(), tell) != QLatin1String("ok"))
            return false;
        for (const kv::TableDef& def : programTables())
            if (isCatalog(def) && !tableMisfit(reader.handle(), QStringLiteral("main"), def).isEmpty())
                return false;
        reader.exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_restore"), {sourceFile});
        if (!liveCatalogsServeObjects(reader.handle(), QStringLiteral("main"), QStringLiteral("kv_restore")))
            return false;
    } catch (const ProgramError&) {
        return false;
    }
    return true;
}

// Runs `sql` over the rows of `table` (a table the program made: its rowids are its
// stored order) that `where` leaves, a batch of rows at a time, ?1 and ?2 the first and
// the last rowid a batch may hold, told between batches: the program's own connection runs no statement
// while the window repaints.
void inBatches(kv::Database& db, const QString& table, const QString& where, const QString& sql, const Tell& tell)
{
    const QString also = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
    Statement bound(db.handle(), QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ?1%2 ORDER BY rowid LIMIT 1 OFFSET %3")
                                     .arg(table, also)
                                     .arg(kRowsAtATime - 1));
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    for (qint64 from = std::numeric_limits<qint64>::min(), batch = 1;; ++batch) {
        sqlite3_bind_int64(bound.get(), 1, from);
        const qint64 to = bound.step() ? bound.integer(0) : kLast;
        sqlite3_reset(bound.get());
        db.exec(sql, {from, to});
        syncWrittenSoFar(db.handle(), int(batch), 16);
        told(tell, kRowBatchUnits);
        if (to == kLast)
            return;
        from = to + 1;
    }
}

// Replaces the live rows of an object table that `where` leaves by the archive's
// (attached as kv_restore), in its stored order. A table of the archive not stored as
// the program makes it is copied in one statement.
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

} // namespace

void replaceObjectTables(kv::Database& db, const QString& sourceFile, const Progress& progress)
{
    if (db.transactionDepth() > 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    const double source = megabytes(sourceFile), live = megabytes(db.path());
    const double check = checkedBefore(sourceFile) ? 0 : kCheckUnits + kCheckUnitsPerMB * source;
    Road road(progress, check + kLiveCheckUnitsPerMB * live + kReplaceUnits + kReplaceUnitsPerMB * source);
    const Tell tell = road.tell();
    checkOnce(sourceFile, tell);
    told(tell);

    if (!liveFileKeepsItsRows(db.path(), sourceFile, tell)) {
        road.expectFromHere(kRebuildUnits + (kRebuildUnitsPerMB + kCopyOntoUnitsPerMB) * source + kLiveCatalogUnitsPerMB * live);
        rebuildDatabase(db, sourceFile, tell);
        return;
    }
    told(tell);

    inRussian(
        [&] {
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

            const bool archivedTemplates = holdsTemplates(db.handle(), QStringLiteral("kv_restore"));

            kv::Transaction transaction(db);
            for (const QString& table : objectTables()) {
                const kv::TableDef& def = objectTableDef(table);
                const bool keepTemplates = !archivedTemplates && (table == QLatin1String("gvss") || table == QLatin1String("gvso"));
                replaceRows(db, def, keepTemplates ? QStringLiteral("\"Soot\" IS NOT 0") : QString(), tell);
            }
            transaction.commit();
        },
        QStringLiteral("Не удалось перенести объекты из базы данных архива"));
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
        const QString damage = db.quickCheck();
        if (!damage.isEmpty())
            return damage;
        // Whole, but without a table (or a field) the program reads: it cannot start on
        // it, and only a restore brings the table back.
        for (const kv::TableDef& def : programTables()) {
            if (!holdsTable(db.handle(), QStringLiteral("main"), def.name))
                return QStringLiteral("в ней нет таблицы %1").arg(def.name);
            const QStringList columns = tableColumns(db.handle(), QStringLiteral("main"), def.name);
            for (const kv::FieldDef& f : def.fields)
                if (!columns.contains(f.name, Qt::CaseInsensitive))
                    return QStringLiteral("в таблице %1 нет всех полей, которые читает программа").arg(def.name);
        }
        return QString();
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

QString rebuiltFile(const QString& livePath) { return livePath + QStringLiteral(".rebuilt"); }

QString keptDamagedFile(const QString& livePath) { return livePath + QStringLiteral(".damaged"); }

namespace {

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

} // namespace

QString putRebuiltInPlace(const QString& livePath) { return putInPlace(livePath, {}); }

namespace {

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

} // namespace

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
