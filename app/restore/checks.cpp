#include "app/restore/checks.h"

#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "heating/vvo_calc.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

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

namespace {

// SQLite's quick check of the open file `path`, its damage refused in Russian.
void refuseDamage(sqlite3* h, const QString& path, const Tell& tell = {})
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

// Object `number` of the archive as a refusal names it: "объекта «Школа»" by its name,
// "объекта № 0" where no object of the list has the number (the hot-water templates).
QString objectSaid(sqlite3* h, long long number)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT \"Nam\" FROM \"main\" WHERE \"Nom\" = ?1"));
    sqlite3_bind_int64(st.get(), 1, number);
    return st.step() ? QStringLiteral("объекта «%1»").arg(textAt(st.get(), 0)) : QStringLiteral("объекта № %1").arg(number);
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
        kv::dbi::Stmt rows(h, QStringLiteral("SELECT \"Nom\", typeof(\"Nom\"), \"Nam\" FROM \"main\" NOT INDEXED"));
        while (rows.step()) {
            const QString type = textAt(rows.get(), 1);
            const QString name = shownValue(QStringLiteral("text"), 0, textAt(rows.get(), 2));
            if (type == QLatin1String("null"))
                refuse(QStringLiteral("у объекта «%1» нет номера").arg(name));
            const double v = sqlite3_column_double(rows.get(), 0);
            if ((type != QLatin1String("integer") && type != QLatin1String("real")) || v != std::floor(v) || v <= 0)
                refuse(QStringLiteral("номер объекта «%1» — «%2», а не целое положительное число").arg(name, shownValue(type, v, textAt(rows.get(), 0))));
            if (v > kMaxObjectNumber)
                refuse(QStringLiteral("номер объекта «%1» — %2, а номера объектов не больше %3")
                           .arg(name, shownValue(type, v, textAt(rows.get(), 0)))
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

    // Lists drawn from a catalog ("psto.zsp#" of the declaration): the distinct values
    // of the catalog's field, and the largest item an object chose with its object.
    struct Choice {
        const kv::rules::FieldRule* rule = nullptr;
        long long item = -1, object = 0;
    };
    std::map<QString, std::set<QString>> listValues;
    std::map<QString, Choice> choices;
    // Numbers that name a catalog's rows ("pstb.Nos"): the values the catalog holds,
    // and each value named with the first row naming it.
    struct Named {
        const kv::rules::FieldRule* rule = nullptr;
        QString table;
        std::map<double, QString> values; // value -> the naming row's label
    };
    std::map<QString, std::set<double>> numbersHeld;
    std::map<QString, Named> named;
};

// The lookups of the declaration between the tables: "table.field#" for a list drawn
// from a catalog (fo2.Co1 has its own, by the premises kind), "table.field" of a number.
struct Lookup {
    const kv::rules::TableRules* from;
    const kv::rules::FieldRule* rule;
    QString target, table, field; // "psto.zsp", "psto", "zsp"
    bool list;
};

const std::vector<Lookup>& declaredLookups()
{
    static const std::vector<Lookup> lookups = [] {
        std::vector<Lookup> out;
        for (const kv::rules::TableRules& t : kv::rules::declared())
            for (const kv::rules::FieldRule& r : t.fields) {
                if (!r.pointsInto)
                    continue;
                QString target = QString::fromUtf8(r.pointsInto);
                const bool list = target.endsWith(QLatin1Char('#'));
                if (list)
                    target.chop(1);
                const bool special = (list && QLatin1String(t.table) == QLatin1String("fo2")) || !r.numeric();
                if (special)
                    continue; // the building kinds and the settlements: by name, below
                const qsizetype dot = target.indexOf(QLatin1Char('.'));
                out.push_back({&t, &r, target, target.left(dot), target.mid(dot + 1), list});
            }
        return out;
    }();
    return lookups;
}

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
            return QStringLiteral("населенного пункта «%1» %2 нет %3")
                .arg(name, objectSaid(h, object), catalogSaid(QStringLiteral("kl"), true));
    }
    const auto item = [&](long long chosen, long long object, std::size_t count, const char* list, const char* table) {
        if (chosen < qint64(count))
            return QString();
        return QStringLiteral("у %1 выбран %2-й пункт списка %3, а %4 их %5")
            .arg(objectSaid(h, object))
            .arg(chosen + 1)
            .arg(QString::fromUtf8(list), catalogSaid(QString::fromUtf8(table), true))
            .arg(count);
    };
    QString said = item(g.kindItem, g.kindObject, g.buildingKinds.size(), "видов зданий", "nto");
    if (said.isEmpty())
        said = item(g.categoryItem, g.categoryObject, g.workCategories.size(), "категорий работ", "ntp");
    if (said.isEmpty())
        said = item(g.typeItem, g.typeObject, g.buildingTypes.size(), "типов зданий", "ud");
    if (!said.isEmpty())
        return said;
    for (const Lookup& l : declaredLookups()) {
        if (l.list) {
            const auto c = g.choices.find(l.target);
            if (c == g.choices.end())
                continue;
            const auto v = g.listValues.find(l.target);
            const std::size_t count = v == g.listValues.end() ? 0 : v->second.size();
            if (c->second.item >= qint64(count))
                return QStringLiteral("у %1 в поле «%2» выбран %3-й пункт списка, а %4 их %5")
                    .arg(objectSaid(h, c->second.object), QString::fromUtf8(l.rule->words))
                    .arg(c->second.item + 1)
                    .arg(catalogSaid(l.table, true))
                    .arg(count);
            continue;
        }
        const auto n = g.named.find(l.target);
        if (n == g.named.end())
            continue;
        const auto held = g.numbersHeld.find(l.target);
        for (const auto& [value, label] : n->second.values)
            if (held == g.numbersHeld.end() || !held->second.count(value))
                return QStringLiteral("%1, строка «%2»: поле «%3» — %4, а %5 нет строки, где поле «%6» — %4")
                    .arg(catalogSaid(n->second.table), label, QString::fromUtf8(l.rule->words), kv::rules::shownNumber(value),
                         catalogSaid(l.table, true), kv::rules::fieldWords(l.table, l.field));
    }
    return QString();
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
    if (const kv::rules::FieldRule* rule = kv::rules::fieldRule(table, f.name); rule && !rule->unread)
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

// The columns of a table a check reads: every field of `def` but its memos, in the
// declared order.
struct CheckedColumns {
    explicit CheckedColumns(const kv::TableDef& def)
    {
        for (const kv::FieldDef& f : def.fields)
            if (f.type != kv::FieldType::Memo)
                fields.push_back(&f);
    }
    // The position of the field in the columns read, -1 when it is not read.
    int operator()(const QString& name) const
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i]->name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    int operator()(const char* name) const { return (*this)(QString::fromUtf8(name)); }
    std::vector<const kv::FieldDef*> fields;
};

// Every value of the row of its field's type, range and size.
QString valueMisfit(sqlite3_stmt* st, const CheckedColumns& columns, const QString& table)
{
    for (std::size_t i = 0; i < columns.fields.size(); ++i)
        if (!fits(st, int(i), *columns.fields[i]))
            return misfitSaid(st, int(i), *columns.fields[i], table);
    return QString();
}

// Every declared field of the row holds what its declaration (data/field_rules) lets
// it hold, and a catalog holds the rows the windows need. A refusal names the catalog
// or the object data in words, the row by its name or its object, and the field.
class DeclaredValues {
public:
    DeclaredValues(sqlite3* h, const kv::TableDef& def, const CheckedColumns& columns)
        : h_(h)
        , table_(def.name)
        , rules_(kv::rules::tableRules(def.name))
        , soot_(columns("Soot"))
        , number_(def.name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ? columns("Nom") : -1)
    {
        if (!rules_)
            return;
        // Fields that may hold anything of their type cost the rows nothing.
        for (const kv::rules::FieldRule& r : rules_->fields)
            if (columns(r.field) >= 0 && (r.numeric() || r.required))
                fields_.push_back({columns(r.field), &r, r.limits(), r.numeric()});
        label_ = rules_->rowLabel ? columns(rules_->rowLabel) : -1;
        for (const kv::rules::Coverage& c : rules_->covers) {
            Covering k{&c, columns(c.field), c.group ? columns(c.group) : -1};
            if (k.column < 0)
                continue;
            if (c.kind == kv::rules::Coverage::Kind::Each)
                k.seen.assign(std::size_t(c.domain.max - c.domain.min) + 1, 0);
            covering_.push_back(std::move(k));
        }
    }
    QString row(sqlite3_stmt* st)
    {
        ++rows_;
        for (const Checked& c : fields_) {
            const int i = c.column;
            const kv::rules::FieldRule* rule = c.rule;
            // Read as SQLite holds the value: a number within its domain, or an empty
            // field that may stay empty, passes at once; words are made only for a
            // refusal.
            const int type = sqlite3_column_type(st, i);
            QVariant value;
            if (type == SQLITE_TEXT) {
                if (!rule->required || !blank(st, i))
                    continue;
            } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st, i);
                if (!c.numeric || kv::withinLimits(v, c.limits))
                    continue;
                value = v;
            } else if (type == SQLITE_NULL) {
                if (!rule->required)
                    continue;
            } else {
                value = storedValue(st, i);
            }
            const QString why = kv::rules::valueRefusal(*rule, value);
            if (!why.isEmpty())
                return rowSaid(st) + QLatin1Char(' ') + why;
        }
        for (Covering& k : covering_)
            k.row(st);
        return QString();
    }
    QString end() const
    {
        if (!rules_)
            return QString();
        if (rows_ < rules_->minRows) {
            if (rows_ == 0)
                return QStringLiteral("%1 пуст").arg(catalogSaid(table_));
            return QStringLiteral("%1 строк: %2, а программе нужно не меньше %3").arg(catalogSaid(table_, true)).arg(rows_).arg(rules_->minRows);
        }
        for (const Covering& k : covering_) {
            const QString said = k.end(table_);
            if (!said.isEmpty())
                return said;
        }
        return QString();
    }

private:
    // The object as the user knows it, or the catalog's row by its name (by its place
    // where it has none).
    QString rowSaid(sqlite3_stmt* st) const
    {
        if (!rules_->catalog) {
            const long long object = number_ >= 0 ? sqlite3_column_int64(st, number_)
                : soot_ >= 0                      ? sqlite3_column_int64(st, soot_)
                                                  : 0;
            // The list of objects names its own row by its number.
            return QStringLiteral("%1 у %2").arg(catalogSaid(table_, true),
                                                 number_ >= 0 ? QStringLiteral("объекта № %1").arg(object) : objectSaid(h_, object));
        }
        const QString name = label_ >= 0 ? textAt(st, label_).trimmed() : QString();
        return name.isEmpty() ? QStringLiteral("%1, строка %2:").arg(catalogSaid(table_)).arg(rows_)
                              : QStringLiteral("%1, строка «%2»:").arg(catalogSaid(table_), shownValue(QStringLiteral("text"), 0, name));
    }
    sqlite3* h_;
    // Whether the text is empty or spaces only; an ASCII text is looked at byte by byte.
    static bool blank(sqlite3_stmt* st, int k)
    {
        const auto* p = sqlite3_column_text(st, k);
        const int bytes = sqlite3_column_bytes(st, k);
        for (int i = 0; i < bytes; ++i) {
            if (p[i] >= 0x80)
                return textAt(st, k).trimmed().isEmpty();
            if (p[i] != ' ' && (p[i] < 0x09 || p[i] > 0x0d))
                return false;
        }
        return true;
    }
    // What the rows of the table hold together of a field that must cover a domain
    // (data/field_rules: the water's temperatures, the humidities, the degree-days).
    struct Covering {
        const kv::rules::Coverage* c;
        int column, group;
        double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
        std::map<double, double> groupLows; // group value -> the least value of its rows
        std::vector<char> seen;             // Each: the whole values of the domain met

        void row(sqlite3_stmt* st)
        {
            const int type = sqlite3_column_type(st, column);
            if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
                return;
            const double v = sqlite3_column_double(st, column);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (c->kind == kv::rules::Coverage::Kind::From && group >= 0) {
                const int gt = sqlite3_column_type(st, group);
                if (gt == SQLITE_INTEGER || gt == SQLITE_FLOAT) {
                    const auto [at, fresh] = groupLows.emplace(sqlite3_column_double(st, group), v);
                    if (!fresh)
                        at->second = std::min(at->second, v);
                }
            }
            if (c->kind == kv::rules::Coverage::Kind::Each && v == std::floor(v) && v >= c->domain.min && v <= c->domain.max)
                seen[std::size_t(v - c->domain.min)] = 1;
        }
        QString end(const QString& table) const
        {
            const QString field = QString::fromUtf8(kv::rules::fieldRule(table, QString::fromUtf8(c->field))->words);
            const QString whose = QString::fromUtf8(c->domainWords);
            const QString lo0 = kv::floatToStr(c->domain.min), hi0 = kv::floatToStr(c->domain.max);
            switch (c->kind) {
            case kv::rules::Coverage::Kind::Ends:
                if (lo <= c->domain.min && hi >= c->domain.max)
                    return QString();
                return QStringLiteral("%1 поле «%2» охватывает значения от %3 до %4, а %5, — от %6 до %7")
                    .arg(catalogSaid(table, true), field, kv::rules::shownNumber(lo), kv::rules::shownNumber(hi), whose, lo0, hi0);
            case kv::rules::Coverage::Kind::From:
                for (const auto& [g, least] : groupLows)
                    if (least > c->domain.min)
                        return QStringLiteral("%1 строки, где поле «%2» — %3, начинаются с поля «%4» %5, а %6, — от %7")
                            .arg(catalogSaid(table, true),
                                 QString::fromUtf8(kv::rules::fieldRule(table, QString::fromUtf8(c->group))->words),
                                 kv::rules::shownNumber(g), field, kv::rules::shownNumber(least), whose, lo0);
                return QString();
            case kv::rules::Coverage::Kind::Each:
                for (std::size_t i = 0; i < seen.size(); ++i)
                    if (!seen[i])
                        return QStringLiteral("%1 нет строки, где поле «%2» — %3, а %4, — все целые числа от %5 до %6")
                            .arg(catalogSaid(table, true), field, kv::rules::shownNumber(c->domain.min + double(i)), whose, lo0, hi0);
                return QString();
            }
            return QString();
        }
    };

    QString table_;
    const kv::rules::TableRules* rules_;
    int soot_, number_, label_ = -1;
    long long rows_ = 0;
    struct Checked {
        int column;
        const kv::rules::FieldRule* rule;
        kv::Limits limits;
        bool numeric;
    };
    std::vector<Checked> fields_;
    std::vector<Covering> covering_;
};

// A primary key the windows look rows up by: one row for each value.
class UniqueKey {
public:
    UniqueKey(const kv::TableDef& def, const CheckedColumns& columns)
        : table_(def.name)
    {
        for (const QString& k : def.primaryKey)
            if (columns(k) >= 0)
                key_.push_back(columns(k));
    }
    QString row(sqlite3_stmt* st)
    {
        if (key_.empty())
            return QString();
        // The key as its stored bytes and numbers: a text is no number, and 1 and 1.0
        // are one value, as SQLite compares them.
        raw_.clear();
        for (const int k : key_) {
            const int type = sqlite3_column_type(st, k);
            if (type == SQLITE_NULL)
                return QString();
            if (type == SQLITE_TEXT) {
                const int bytes = sqlite3_column_bytes(st, k);
                raw_ += 'T';
                raw_.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
                raw_.append(reinterpret_cast<const char*>(sqlite3_column_text(st, k)), std::size_t(bytes));
            } else {
                const double v = sqlite3_column_double(st, k) + 0.0; // -0 as 0
                raw_ += 'N';
                raw_.append(reinterpret_cast<const char*>(&v), sizeof v);
            }
        }
        if (seen_.insert(raw_).second)
            return QString();
        QString key;
        for (const int k : key_) {
            key += sqlite3_column_type(st, k) == SQLITE_TEXT
                ? QStringLiteral("«%1»").arg(textAt(st, k))
                : shownValue(QStringLiteral("real"), sqlite3_column_double(st, k), QString());
            key += QStringLiteral("; ");
        }
        key.chop(2);
        return QStringLiteral("%1 значение %2 записано в нескольких строках, а программа находит по нему одну")
            .arg(catalogSaid(table_, true), key);
    }

private:
    QString table_;
    std::vector<int> key_;
    std::string raw_;
    std::unordered_set<std::string> seen_;
};

// Gathers from the rows what the lookups between the tables of an archive need
// (lookupMisfit): the settlements and building kinds the objects name, the names the
// catalogs hold.
class Gathering {
public:
    Gathering(const kv::TableDef& def, const CheckedColumns& columns, Gathered* into)
        : into_(into)
    {
        if (!into)
            return;
        const auto is = [&](const char* name) { return def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        soot_ = columns("Soot");
        if (is("fo2")) {
            settlement_ = columns("Klz");
            premises_ = columns("Lst");
            kind_ = columns("Co1");
            type_ = columns("Co2");
        } else if (is("kl")) {
            climate_ = columns("nas");
        } else if (is("nto")) {
            distinct_ = columns("zdn");
            distinctInto_ = &into->buildingKinds;
        } else if (is("ntp")) {
            distinct_ = columns("kat");
            distinctInto_ = &into->workCategories;
        } else if (is("ud")) {
            distinct_ = columns("Tip");
            distinctInto_ = &into->buildingTypes;
        }
        const kv::rules::TableRules* rules = kv::rules::tableRules(def.name);
        const int label = rules && rules->rowLabel ? columns(rules->rowLabel) : -1;
        for (const Lookup& l : declaredLookups()) {
            if (l.from == rules && columns(l.rule->field) >= 0) {
                if (l.list) {
                    Gathered::Choice& c = into->choices[l.target];
                    c.rule = l.rule;
                    choosing_.push_back({columns(l.rule->field), &c});
                } else {
                    Gathered::Named& n = into->named[l.target];
                    n.rule = l.rule;
                    n.table = def.name;
                    naming_.push_back({columns(l.rule->field), label, &n.values});
                }
            }
            if (def.name.compare(l.table, Qt::CaseInsensitive) == 0 && columns(l.field) >= 0) {
                if (l.list)
                    listed_.push_back({columns(l.field), &into->listValues[l.target]});
                else
                    held_.push_back({columns(l.field), &into->numbersHeld[l.target]});
            }
        }
    }
    void row(sqlite3_stmt* st)
    {
        if (!into_)
            return;
        if (settlement_ >= 0 && soot_ >= 0) {
            const QString name = textAt(st, settlement_);
            if (!name.isEmpty())
                into_->settlements.emplace(name, sqlite3_column_int64(st, soot_));
        }
        if (kind_ >= 0 && soot_ >= 0 && sqlite3_column_type(st, kind_) != SQLITE_NULL) {
            const long long chosen = sqlite3_column_int64(st, kind_);
            const bool industrial = premises_ >= 0 && sqlite3_column_type(st, premises_) != SQLITE_NULL
                && sqlite3_column_int64(st, premises_) == 1;
            long long& largest = industrial ? into_->categoryItem : into_->kindItem;
            if (chosen > largest) {
                largest = chosen;
                (industrial ? into_->categoryObject : into_->kindObject) = sqlite3_column_int64(st, soot_);
            }
        }
        if (kind_ >= 0 && soot_ >= 0) {
            // The building type the object's premises choices lead to, as the windows
            // find it in the type list.
            const auto item = [st](int i) { return i < 0 || sqlite3_column_type(st, i) == SQLITE_NULL ? -1 : int(sqlite3_column_int64(st, i)); };
            const long long type = vvo::buildingTypeItem(item(premises_), item(kind_), item(type_));
            if (type > into_->typeItem) {
                into_->typeItem = type;
                into_->typeObject = sqlite3_column_int64(st, soot_);
            }
        }
        if (climate_ >= 0)
            into_->climateNames.push_back(textAt(st, climate_));
        if (distinct_ >= 0 && sqlite3_column_type(st, distinct_) != SQLITE_NULL)
            distinctInto_->insert(textAt(st, distinct_));
        const auto numeric = [st](int i) {
            const int type = sqlite3_column_type(st, i);
            return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        };
        for (const auto& [column, choice] : choosing_)
            if (numeric(column) && sqlite3_column_int64(st, column) > choice->item) {
                choice->item = sqlite3_column_int64(st, column);
                choice->object = soot_ >= 0 ? sqlite3_column_int64(st, soot_) : 0;
            }
        for (const auto& [column, values] : listed_)
            if (sqlite3_column_type(st, column) != SQLITE_NULL)
                values->insert(textAt(st, column));
        for (const Naming& n : naming_)
            if (numeric(n.column) && !n.values->count(sqlite3_column_double(st, n.column)))
                n.values->emplace(sqlite3_column_double(st, n.column), n.label >= 0 ? textAt(st, n.label) : QString());
        for (const auto& [column, values] : held_)
            if (numeric(column))
                values->insert(sqlite3_column_double(st, column));
    }

private:
    struct Naming {
        int column, label;
        std::map<double, QString>* values;
    };
    std::vector<std::pair<int, Gathered::Choice*>> choosing_;
    std::vector<std::pair<int, std::set<QString>*>> listed_;
    std::vector<Naming> naming_;
    std::vector<std::pair<int, std::set<double>*>> held_;
    Gathered* into_;
    int soot_ = -1, settlement_ = -1, premises_ = -1, kind_ = -1, type_ = -1, climate_ = -1, distinct_ = -1;
    std::set<QString>* distinctInto_ = nullptr;
};

// tableMisfit, gathering for the lookups between the tables of an archive when asked.
QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def, Gathered* gathered)
{
    switch (structureOf(h, schema, def)) {
    case Structure::NoTable:
        return QStringLiteral("нет таблицы %1").arg(def.name);
    case Structure::FieldMissing:
        return QStringLiteral("%1 нет всех полей, которые читает программа").arg(catalogSaid(def.name, true));
    case Structure::Fits:
        break;
    }
    const CheckedColumns columns(def);
    if (columns.fields.empty())
        return QString();
    DeclaredValues declared(h, def, columns);
    UniqueKey unique(def, columns);
    Gathering gathering(def, columns, gathered);

    QStringList names;
    for (const kv::FieldDef* f : columns.fields)
        names << quoted(f->name);
    kv::dbi::Stmt rows(h, QStringLiteral("SELECT %1 FROM %2.%3 NOT INDEXED").arg(names.join(QStringLiteral(", ")), quoted(schema), quoted(def.name)));
    sqlite3_stmt* st = rows.get();
    long long count = 0;
    while (rows.step()) {
        ++count;
        QString said = valueMisfit(st, columns, def.name);
        if (said.isEmpty())
            said = declared.row(st);
        if (said.isEmpty())
            said = unique.row(st);
        if (!said.isEmpty())
            return said;
        gathering.row(st);
    }
    (void)count;
    return declared.end();
}

} // namespace

QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def) { return tableMisfit(h, schema, def, nullptr); }

namespace {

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

// Orderings SQLite and the program know; an index by any other cannot be read.
bool knownCollation(const QString& name)
{
    for (const char* known : {"BINARY", "NOCASE", "RTRIM", "KV"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool checkedBefore(const QString& sourceFile) { return checkedFiles().count(fileStamp(sourceFile)) > 0; }

void checkOnce(const QString& sourceFile, const Tell& tell)
{
    if (!checkedBefore(sourceFile))
        checkArchive(sourceFile, tell);
}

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
                kv::dbi::Stmt encoding(h, QStringLiteral("PRAGMA encoding"));
                const QString name = encoding.step() ? textAt(encoding.get(), 0) : QString();
                if (name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                    refuse(QStringLiteral("она записана в кодировке %1, а программа читает только базы данных в кодировке UTF-8").arg(name));
            }
            {
                kv::dbi::Stmt orders(h, QStringLiteral("SELECT m.tbl_name, x.coll FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                                                   "WHERE m.type = 'index' AND x.coll IS NOT NULL"));
                while (orders.step())
                    if (!knownCollation(textAt(orders.get(), 1)))
                        refuse(QStringLiteral("индекс таблицы %1 упорядочен по правилу сравнения «%2», которого программа не знает")
                                   .arg(textAt(orders.get(), 0), textAt(orders.get(), 1)));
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

namespace {

// The program's declaration of the table `name`.
const kv::TableDef& programTable(const char* name)
{
    for (const kv::TableDef& def : programTables())
        if (def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return def;
    throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(QLatin1String(name)));
}

// The catalogs the objects name or choose from (climate, building kinds, work
// categories, building types, light openings, window units) and the normative
// resistances the building types name: kept from a live file only together.
const char* const kObjectsLookUp[] = {"kl", "nto", "ntp", "ud", "pstb", "psto", "okn"};
// The object tables that name or choose from them.
const char* const kObjectsChoosing[] = {"fo2", "fo6", "fo11"};

// Whether the catalogs of `liveSchema` the objects of `archiveSchema` name or choose
// from serve every one of them: a live catalog kept by a restore must, or every window
// of an object would say its settlement or its type is not found.
bool liveCatalogsServeObjects(sqlite3* h, const QString& liveSchema, const QString& archiveSchema)
{
    try {
        Gathered g;
        for (const char* t : kObjectsLookUp)
            if (!tableMisfit(h, liveSchema, programTable(t), &g).isEmpty())
                return false;
        for (const char* t : kObjectsChoosing)
            if (!tableMisfit(h, archiveSchema, programTable(t), &g).isEmpty())
                return false;
        return lookupMisfit(h, g).isEmpty();
    } catch (const ProgramError&) {
        // A refusal names an object through a table this connection does not hold.
        return false;
    }
}

} // namespace

std::set<QString> readableLiveTables(sqlite3* h, const QString& schema, bool templates)
{
    std::set<QString> readable;
    for (const kv::TableDef& def : programTables()) {
        if (!isCatalog(def) && !(templates && isTemplateTable(def)))
            continue;
        try {
            if (tableMisfit(h, schema, def).isEmpty())
                readable.insert(def.name);
        } catch (const ProgramError&) {
            // Damaged beyond reading: the catalog comes from the archive.
        }
    }
    if (!liveCatalogsServeObjects(h, schema, QStringLiteral("kv_restore")))
        for (const char* t : kObjectsLookUp)
            readable.erase(programTable(t).name);
    return readable;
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
