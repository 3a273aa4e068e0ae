// The file is whole and a database of the program, and its object rows are objects.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QFile>
#include <QFileInfo>

#include <set>

namespace backup::restore {

// Opens a database file to be checked, refusing in Russian one that is missing or
// does not open as a database of the program.
std::unique_ptr<kv::Database> openDatabaseFile(const QString& path)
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

// SQLite's quick check of the file open on `h`: "ok", or the first damage it found.
QString quickCheckVerdict(sqlite3* h, const Tell& tell)
{
    QString verdict;
    tellingMeanwhile(
        [&] {
            kv::dbi::Stmt check(h, QStringLiteral("PRAGMA quick_check(1)"));
            verdict = check.step() ? textAt(check.get(), 0) : QString();
        },
        tell);
    return verdict;
}


// SQLite's quick check of the open file `path`, its damage refused in Russian.
void refuseDamage(sqlite3* h, const QString& path, const Tell& tell)
{
    try {
        const QString verdict = quickCheckVerdict(h, tell);
        if (verdict != QLatin1String("ok"))
            throw ProgramError(damageFound(verdict));
    } catch (const ProgramError& e) {
        throw ProgramError(QStringLiteral("База данных %1 повреждена\r%2").arg(native(path), russian(e.message())));
    }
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

// A stored value as the message shows it: numbers with the decimal comma, a long text
// cut short.
QString shownValue(const QString& type, double v, const QString& text)
{
    if (type == QLatin1String("integer") || type == QLatin1String("real"))
        return kv::rules::shownNumber(v);
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}
// The name of object `number` of the archive, or whether the list of objects has none of
// that number (`found` false: the hot-water templates, object 0).
QString objectName(sqlite3* h, long long number, bool* found)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT \"Nam\" FROM \"main\" WHERE \"Nom\" = ?1"));
    sqlite3_bind_int64(st.get(), 1, number);
    const bool row = st.step();
    if (found)
        *found = row;
    return row ? textAt(st.get(), 0) : QString::number(number);
}

// Object `number` of the archive as a refusal names it: "объекта «Школа»" by its name,
// "объекта № 0" where no object of the list has the number.
QString objectSaid(sqlite3* h, long long number)
{
    bool found = false;
    const QString name = objectName(h, number, &found);
    return found ? QStringLiteral("объекта «%1»").arg(name) : QStringLiteral("объекта № %1").arg(number);
}
void checkObjectRows(sqlite3* h, const QString& words)
{
    const auto refuse = [&words](const QString& why) { throw ProgramError(words.arg(why)); };
    // Every number there can be, marked as an object holds it.
    std::vector<char> isObject(kMaxObjectNumber + 1, 0);
    {
        // In the table's own order, whatever its key: the first of two objects
        // sharing a number is named as the user knows it. Words are made only for a
        // refusal.
        kv::dbi::Stmt rows(h, QStringLiteral("SELECT \"Nom\", typeof(\"Nom\"), \"Nam\" FROM \"main\" NOT INDEXED"));
        while (rows.step()) {
            sqlite3_stmt* st = rows.get();
            const int type = sqlite3_column_type(st, 0);
            const auto name = [st] { return shownValue(QStringLiteral("text"), 0, textAt(st, 2)); };
            if (type == SQLITE_NULL)
                refuse(QStringLiteral("у объекта «%1» нет номера").arg(name()));
            const double v = sqlite3_column_double(st, 0);
            if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) || v != std::floor(v) || v <= 0)
                refuse(QStringLiteral("номер объекта «%1» — «%2», а не целое положительное число")
                           .arg(name(), shownValue(textAt(st, 1), v, textAt(st, 0))));
            if (v > kMaxObjectNumber)
                refuse(QStringLiteral("номер объекта «%1» — %2, а номера объектов не больше %3")
                           .arg(name(), shownValue(textAt(st, 1), v, textAt(st, 0)))
                           .arg(kMaxObjectNumber));
            char& held = isObject[std::size_t(v)];
            if (held)
                refuse(QStringLiteral("номер %1 носят несколько объектов").arg(static_cast<long long>(v)));
            held = 1;
        }
    }
    // Each per-object table read once in its stored order, its numbers looked up in
    // that table of all the numbers there can be.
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
            refuse(QStringLiteral("%1 несколько строк %2, а программа читает одну")
                       .arg(kv::rules::tableWords(table, true), objectSaid(h, v)));
            return false;
        };
        kv::dbi::Stmt rows(h, QStringLiteral("SELECT \"Soot\" FROM %1 NOT INDEXED").arg(quoted(table)));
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
                       .arg(kv::rules::tableWords(table, true), shownValue(typeName, sqlite3_column_double(rows.get(), 0), textAt(rows.get(), 0))));
        }
    }
}

} // namespace backup::restore

namespace backup {

using restore::holdsTable;
using restore::native;
using restore::tableColumns;

void verifyDatabaseFile(const QString& path)
{
    const std::unique_ptr<kv::Database> db = restore::openDatabaseFile(path);
    restore::refuseDamage(db->handle(), path);
    restore::saidInRussian([&] { restore::refuseMissingObjectTables(db->handle(), path); });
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

} // namespace backup

