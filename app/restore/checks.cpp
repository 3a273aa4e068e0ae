#include "app/restore/checks.h"

#include "app/objects.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "envelope/pot_calc.h"
#include "heating/vvo_calc.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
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

// The name of object `number` of the archive, or whether the list of objects has none of
// that number (`found` false: the hot-water templates, object 0).
QString objectName(sqlite3* h, long long number, bool* found = nullptr)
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

void checkObjectRows(sqlite3* h)
{
    const auto refuse = [](const QString& why) {
        throw ProgramError(QStringLiteral("Объекты в архиве записаны с ошибкой: %1.\rВыберите другой архив").arg(why));
    };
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

// A catalog or the object data as a refusal names it, in the words of the declaration
// beside the schema (data/field_rules).
QString catalogSaid(const QString& table, bool inside = false) { return kv::rules::tableWords(table, inside); }

// An object that made a choice, and how many made it.
struct Chooser {
    long long object = 0;
    long long objects = 0;
};
// Each position chosen in one list of a window, with who chose it.
using Choices = std::map<long long, Chooser>;

void chose(Choices& choices, long long position, long long object)
{
    Chooser& who = choices[position];
    if (who.objects++ == 0)
        who.object = object;
}

// The type lists of the microclimate window (TForm2.ComboBox2) by premises and building
// kind: industrial premises, and the kinds' own lists (nursery, residential, public).
enum TypeClass { kIndustrialTypes, kNurseryTypes, kResidentialTypes, kPublicTypes, kTypeClasses };

// The type list an object of premises kind `lst` and building kind `kind` chooses from
// (-1: none), and whether the window shows it: the nursery kind and the first residential
// kind show none and stand for the first type of their list.
int typeClass(long long lst, long long kind, bool* shown = nullptr)
{
    if (shown)
        *shown = lst == 1 || kind == 2 || kind == 3;
    if (lst == 1)
        return kIndustrialTypes;
    switch (kind) {
    case 0: return kNurseryTypes;
    case 1:
    case 2: return kResidentialTypes;
    case 3: return kPublicTypes;
    default: return -1;
    }
}

// What the objects of an archive name or choose by a position in a list a window fills
// from a catalog, gathered on the one read of each table.
struct ObjectChoices {
    std::map<QString, long long> settlements; // fo2.Klz -> the first object naming it
    Choices kinds;                            // fo2.Co1 of residential and public premises: distinct nto.zdn
    Choices categories;                       // fo2.Co1 of industrial premises: distinct ntp.kat
    Choices classTypes[kTypeClasses];         // fo2.Co2 in the type list of its class
    Choices types;                            // the item of the whole type list the premises choices lead to
    Choices ventilated;                       // fo0v.Tip: distinct ud.Tip with a ventilation characteristic
    // The lists the declaration draws from a catalog ("psto.zsp#" of data/field_rules),
    // by the catalog field they list: fo6.Co1 in distinct psto.zsp (fo6.Co2: the frame
    // kinds of its row), fo11.Ind in distinct okn.nam.
    std::map<QString, Choices> drawn;
    // gvss.C1 (distinct gvs.Tip; C2: the consumer kinds of the type) and gvss.C3 (distinct
    // gvsp.Nam after "не определен"): [0] the objects' rows, [1] the template rows.
    Choices consumers[2];
    Choices appliances[2];
};

// What the check of an archive gathers on its one read of each table for the lookups
// between them: what the objects name and choose, and what the catalogs hold.
struct Gathered {
    ObjectChoices objects;
    std::vector<QString> climateNames;  // kl.nas
    std::set<QString> buildingKinds;    // distinct nto.zdn
    std::set<QString> workCategories;   // distinct ntp.kat
    std::set<QString> buildingTypes;    // distinct ud.Tip
    // The declared lists drawn from a catalog ("psto.zsp#"): the distinct values of the
    // catalog's field, by "psto.zsp".
    std::map<QString, std::set<QString>> listValues;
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

// The largest position chosen and its object; -1 when none.
std::pair<long long, long long> largest(const Choices& c)
{
    return c.empty() ? std::pair<long long, long long>{-1, 0} : std::pair{c.rbegin()->first, c.rbegin()->second.object};
}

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
// every building kind or work category an object chose is an item of its list, every
// object's building type is an item of the type list, every position chosen in a list
// drawn from a catalog is an item of it, and every number naming a catalog's rows is
// held by one of them.
QString lookupMisfit(sqlite3* h, const ObjectChoices& objects, const Gathered& catalogs)
{
    for (const auto& [name, object] : objects.settlements) {
        const bool found = std::any_of(catalogs.climateNames.begin(), catalogs.climateNames.end(),
                                       [&](const QString& n) { return n.startsWith(name, Qt::CaseInsensitive); });
        if (!found)
            return QStringLiteral("населенного пункта «%1» %2 нет %3")
                .arg(name, objectSaid(h, object), catalogSaid(QStringLiteral("kl"), true));
    }
    const auto item = [&](const Choices& chosen, std::size_t count, const char* list, const char* table) {
        const auto [position, object] = largest(chosen);
        if (position < qint64(count))
            return QString();
        return QStringLiteral("у %1 выбран %2-й пункт списка %3, а %4 их %5")
            .arg(objectSaid(h, object))
            .arg(position + 1)
            .arg(QString::fromUtf8(list), catalogSaid(QString::fromUtf8(table), true))
            .arg(count);
    };
    QString said = item(objects.kinds, catalogs.buildingKinds.size(), "видов зданий", "nto");
    if (said.isEmpty())
        said = item(objects.categories, catalogs.workCategories.size(), "категорий работ", "ntp");
    if (said.isEmpty())
        said = item(objects.types, catalogs.buildingTypes.size(), "типов зданий", "ud");
    if (!said.isEmpty())
        return said;
    for (const Lookup& l : declaredLookups()) {
        if (l.list) {
            const auto c = objects.drawn.find(l.target);
            if (c == objects.drawn.end())
                continue;
            const auto v = catalogs.listValues.find(l.target);
            const std::size_t count = v == catalogs.listValues.end() ? 0 : v->second.size();
            const auto [position, object] = largest(c->second);
            if (position >= qint64(count))
                return QStringLiteral("у %1 в поле «%2» выбран %3-й пункт списка, а %4 их %5")
                    .arg(objectSaid(h, object), QString::fromUtf8(l.rule->words))
                    .arg(position + 1)
                    .arg(catalogSaid(l.table, true))
                    .arg(count);
            continue;
        }
        const auto n = catalogs.named.find(l.target);
        if (n == catalogs.named.end())
            continue;
        const auto held = catalogs.numbersHeld.find(l.target);
        for (const auto& [value, label] : n->second.values)
            if (held == catalogs.numbersHeld.end() || !held->second.count(value))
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
// The storage class and, for a number, the value of each column of the row being
// checked, read from SQLite once: the check of the field's type and the check of its
// declared domain both look at them, and each column call costs more than the test.
struct RowRead {
    std::vector<int> type;
    std::vector<double> number;
    void read(sqlite3_stmt* st)
    {
        for (std::size_t i = 0; i < type.size(); ++i) {
            const int t = sqlite3_column_type(st, int(i));
            type[i] = t;
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                number[i] = sqlite3_column_double(st, int(i));
        }
    }
};

bool fits(sqlite3_stmt* st, int i, const kv::FieldDef& f, const RowRead& read)
{
    const int type = read.type[std::size_t(i)];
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
            const double v = read.number[std::size_t(i)];
            return v >= -32768 && v <= 32767 && v == std::floor(v);
        }
        return false;
    case kv::FieldType::Number:
        return type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(read.number[std::size_t(i)]));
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

// What a value that does not fit its field is, for the message; `row` names its row.
QString misfitSaid(sqlite3_stmt* st, int i, const kv::FieldDef& f, const QString& table, const QString& row)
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
    const QString where = row + QLatin1Char(' ') + fieldSaid(table, f);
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

// A row as a refusal names it: an object's row by the object as the user knows it
// ("в данных объектов «микроклимат» у объекта «Школа»"), a catalog's by the name it is
// found by, or by its place where it has none ("справочник «Виды зданий», строка 3:").
class RowNames {
public:
    RowNames(sqlite3* h, const kv::TableDef& def, const CheckedColumns& columns)
        : h_(h)
        , table_(def.name)
        , objects_(objectTables().contains(def.name, Qt::CaseInsensitive))
        , soot_(columns("Soot"))
        , number_(def.name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ? columns("Nom") : -1)
    {
        const kv::rules::TableRules* rules = kv::rules::tableRules(def.name);
        label_ = rules && rules->rowLabel ? columns(rules->rowLabel) : -1;
    }
    // The row `st` stands on, the `row`-th read (from 1).
    QString operator()(sqlite3_stmt* st, long long row) const
    {
        if (objects_) {
            const long long object = number_ >= 0 ? sqlite3_column_int64(st, number_)
                : soot_ >= 0                      ? sqlite3_column_int64(st, soot_)
                                                  : 0;
            // The list of objects names its own row by its number; a hot-water template
            // (object 0) is named by that number too.
            return QStringLiteral("%1 у %2").arg(catalogSaid(table_, true),
                                                 number_ >= 0 ? QStringLiteral("объекта № %1").arg(object) : objectSaid(h_, object));
        }
        const QString name = label_ >= 0 ? textAt(st, label_).trimmed() : QString();
        return name.isEmpty() ? QStringLiteral("%1, строка %2:").arg(catalogSaid(table_)).arg(row)
                              : QStringLiteral("%1, строка «%2»:").arg(catalogSaid(table_), shownValue(QStringLiteral("text"), 0, name));
    }

private:
    sqlite3* h_;
    QString table_;
    bool objects_;
    int soot_, number_, label_ = -1;
};

// Every value of the row of its field's type, range and size; a refusal names the row.
QString valueMisfit(sqlite3_stmt* st, const CheckedColumns& columns, const QString& table, const RowNames& rowNames,
                    long long row, const RowRead& read)
{
    for (std::size_t i = 0; i < columns.fields.size(); ++i)
        if (!fits(st, int(i), *columns.fields[i], read))
            return misfitSaid(st, int(i), *columns.fields[i], table, rowNames(st, row));
    return QString();
}

// Every declared field of the row holds what its declaration (data/field_rules) lets
// it hold, and a catalog holds the rows the windows need. A refusal names the catalog
// or the object data in words, the row by its name or its object, and the field.
class DeclaredValues {
public:
    DeclaredValues(const kv::TableDef& def, const CheckedColumns& columns, const RowNames& rowNames)
        : table_(def.name)
        , rules_(kv::rules::tableRules(def.name))
        , rowNames_(rowNames)
    {
        if (!rules_)
            return;
        // Fields that may hold anything of their type cost the rows nothing.
        for (const kv::rules::FieldRule& r : rules_->fields)
            if (columns(r.field) >= 0 && (r.numeric() || r.required))
                fields_.push_back({columns(r.field), &r, r.limits(), r.numeric()});
        for (const kv::rules::Coverage& c : rules_->covers) {
            Covering k;
            k.c = &c;
            k.column = columns(c.field);
            k.group = c.group ? columns(c.group) : -1;
            if (k.column < 0)
                continue;
            if (c.kind == kv::rules::Coverage::Kind::Each)
                k.seen.assign(std::size_t(c.domain.max - c.domain.min) + 1, 0);
            covering_.push_back(std::move(k));
        }
    }
    // A row RowCheck found within every declared domain: counted, and what it holds of
    // a field that must cover a domain noted.
    void passed(sqlite3_stmt* st)
    {
        ++rows_;
        for (Covering& k : covering_)
            k.row(st);
    }
    QString row(sqlite3_stmt* st, const RowRead& read)
    {
        ++rows_;
        for (const Checked& c : fields_) {
            const int i = c.column;
            const kv::rules::FieldRule* rule = c.rule;
            // Read as SQLite holds the value: a number within its domain, or an empty
            // field that may stay empty, passes at once; words are made only for a
            // refusal.
            const int type = read.type[std::size_t(i)];
            const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
            if (type == SQLITE_TEXT) {
                if (!rule->required || !blank(st, i))
                    continue;
            } else if (number) {
                if (!c.numeric || kv::withinLimits(read.number[std::size_t(i)], c.limits))
                    continue;
            } else if (type == SQLITE_NULL) {
                if (!rule->required)
                    continue;
            }
            QVariant value;
            if (number)
                value = read.number[std::size_t(i)];
            else if (type != SQLITE_TEXT && type != SQLITE_NULL)
                value = storedValue(st, i);
            const QString why = kv::rules::valueRefusal(*rule, value);
            if (!why.isEmpty())
                return rowNames_(st, rows_) + QLatin1Char(' ') + why;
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
    friend class RowCheck;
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
        const kv::rules::Coverage* c = nullptr;
        int column = -1, group = -1;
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
    const RowNames& rowNames_;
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

// The checks of one row in one pass over its columns: each field's stored type and size
// (fits) and the declared domain of those that have one (DeclaredValues::row), each
// value read from SQLite once and only where a check needs it. A row that passes (nearly
// every row) costs nothing more; a row that does not is read again by valueMisfit and
// DeclaredValues::row, which name what is wrong in their own order.
class RowCheck {
public:
    RowCheck(const CheckedColumns& columns, const DeclaredValues& declared)
        : cols_(columns.fields.size())
    {
        for (std::size_t i = 0; i < cols_.size(); ++i) {
            cols_[i].type = columns.fields[i]->type;
            cols_[i].size = columns.fields[i]->size;
            if (cols_[i].type == kv::FieldType::SmallInt) {
                cols_[i].lo = -32768;
                cols_[i].hi = 32767;
            }
        }
        for (const DeclaredValues::Checked& c : declared.fields_) {
            Col& col = cols_[std::size_t(c.column)];
            col.required = col.required || c.rule->required;
            if (c.numeric) {
                col.domain = true;
                col.limits = c.limits;
                // A whole number stored as one is within the domain exactly when it lies
                // between the domain's least and greatest whole numbers.
                col.lo = std::max(col.lo, leastWhole(c.limits));
                col.hi = std::min(col.hi, greatestWhole(c.limits));
            }
        }
    }
    // Each column is taken as SQLite's value of the current row, valid until the next
    // step, and asked its type and number on this thread alone: one call into the
    // connection a column.
    bool passes(sqlite3_stmt* st) const
    {
        for (std::size_t k = 0; k < cols_.size(); ++k) {
            const Col& c = cols_[k];
            const int i = int(k);
            sqlite3_value* value = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                if (c.required)
                    return false;
                break;
            case SQLITE_INTEGER:
                if (c.type == kv::FieldType::Text)
                    return false;
                if (c.type == kv::FieldType::SmallInt || c.domain) {
                    const long long v = sqlite3_value_int64(value);
                    if (v < c.lo || v > c.hi)
                        return false;
                }
                break;
            case SQLITE_FLOAT: {
                if (c.type == kv::FieldType::Text)
                    return false;
                const double v = sqlite3_value_double(value);
                if (c.type == kv::FieldType::SmallInt ? !(v >= -32768 && v <= 32767 && double(static_cast<int>(v)) == v)
                                                      : !(std::fabs(v) <= std::numeric_limits<double>::max()))
                    return false;
                if (c.domain && !kv::withinLimits(v, c.limits))
                    return false;
                break;
            }
            case SQLITE_TEXT: {
                if (c.type != kv::FieldType::Text)
                    return false;
                const auto* p = sqlite3_value_text(value);
                const int bytes = sqlite3_value_bytes(value);
                if (bytes > c.size && utf8Characters(p, bytes) > c.size)
                    return false;
                if (c.required && DeclaredValues::blank(st, i))
                    return false;
                break;
            }
            default: // a blob: named by the checks that say why
                return false;
            }
        }
        return true;
    }

private:
    // The least and the greatest whole number of a domain, as stored integers compare.
    static long long leastWhole(const kv::Limits& l)
    {
        constexpr double kEnd = 9.2e18;
        if (!(l.min > -kEnd))
            return std::numeric_limits<long long>::min();
        const double m = l.aboveMin ? std::floor(l.min) + 1 : std::ceil(l.min);
        return m > kEnd ? std::numeric_limits<long long>::max() : static_cast<long long>(m);
    }
    static long long greatestWhole(const kv::Limits& l)
    {
        constexpr double kEnd = 9.2e18;
        if (!(l.max < kEnd))
            return std::numeric_limits<long long>::max();
        const double m = std::floor(l.max);
        return m < -kEnd ? std::numeric_limits<long long>::min() : static_cast<long long>(m);
    }
    struct Col {
        kv::FieldType type = kv::FieldType::Text;
        int size = 0;
        bool required = false;
        bool domain = false;
        kv::Limits limits;
        long long lo = std::numeric_limits<long long>::min(), hi = std::numeric_limits<long long>::max();
    };
    std::vector<Col> cols_;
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
// (lookupMisfit, the lists compared by name): what the objects name and choose, and the
// names the catalogs hold. A choice is read as the window that shows it reads it: an
// empty field is the first item (an empty light opening: none).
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
        } else if (is("fo0v")) {
            position_ = columns("Tip");
            positions_ = &into->objects.ventilated;
        } else if (is("gvss")) {
            consumer_ = columns("C1");
            appliance_ = columns("C3");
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
                    // An empty light opening is none; any other empty choice the window
                    // takes for its list's first item.
                    const long long empty = l.target == QLatin1String("psto.zsp") ? -1 : 0;
                    choosing_.push_back({columns(l.rule->field), &into->objects.drawn[l.target], empty});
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
        ObjectChoices& objects = into_->objects;
        const long long object = soot_ >= 0 ? sqlite3_column_int64(st, soot_) : 0;
        if (settlement_ >= 0 && soot_ >= 0) {
            const QString name = textAt(st, settlement_);
            if (!name.isEmpty())
                objects.settlements.emplace(name, object);
        }
        if (kind_ >= 0 && soot_ >= 0) {
            const long long lst = item(st, premises_), kind = item(st, kind_), type = item(st, type_);
            chose(lst == 1 ? objects.categories : objects.kinds, kind, object);
            // The type the window takes: the item of its class's list, or the list's
            // first where the window shows none.
            bool shown = false;
            const int cls = typeClass(lst, kind, &shown);
            if (cls >= 0)
                chose(objects.classTypes[cls], shown ? type : 0, object);
            // The building type the premises choices lead to, as the windows find it in
            // the type list.
            chose(objects.types, vvo::buildingTypeItem(int(lst), int(kind), int(type)), object);
        }
        if (position_ >= 0 && soot_ >= 0)
            chose(*positions_, item(st, position_), object);
        if (consumer_ >= 0 && soot_ >= 0) {
            const int rows = object == 0 ? 1 : 0;
            chose(objects.consumers[rows], item(st, consumer_), object);
            if (appliance_ >= 0)
                chose(objects.appliances[rows], item(st, appliance_), object);
        }
        if (climate_ >= 0)
            into_->climateNames.push_back(textAt(st, climate_));
        if (distinct_ >= 0 && sqlite3_column_type(st, distinct_) != SQLITE_NULL)
            distinctInto_->insert(textAt(st, distinct_));
        const auto numeric = [st](int i) {
            const int type = sqlite3_column_type(st, i);
            return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        };
        for (const Choosing& c : choosing_)
            chose(*c.positions, item(st, c.column, c.empty), object);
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
    // The whole number in column i as the window reads it; `empty` for an empty field.
    static long long item(sqlite3_stmt* st, int i, long long empty = 0)
    {
        return i < 0 || sqlite3_column_type(st, i) == SQLITE_NULL ? empty : sqlite3_column_int64(st, i);
    }
    struct Choosing {
        int column;
        Choices* positions;
        long long empty;
    };
    struct Naming {
        int column, label;
        std::map<double, QString>* values;
    };
    std::vector<Choosing> choosing_;
    std::vector<std::pair<int, std::set<QString>*>> listed_;
    std::vector<Naming> naming_;
    std::vector<std::pair<int, std::set<double>*>> held_;
    Gathered* into_;
    int soot_ = -1, settlement_ = -1, premises_ = -1, kind_ = -1, type_ = -1, climate_ = -1, distinct_ = -1;
    int position_ = -1, consumer_ = -1, appliance_ = -1;
    Choices* positions_ = nullptr;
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
    const RowNames rowNames(h, def, columns);
    DeclaredValues declared(def, columns, rowNames);
    const RowCheck check(columns, declared);
    UniqueKey unique(def, columns);
    Gathering gathering(def, columns, gathered);

    QStringList names;
    for (const kv::FieldDef* f : columns.fields)
        names << quoted(f->name);
    kv::dbi::Stmt rows(h, QStringLiteral("SELECT %1 FROM %2.%3 NOT INDEXED").arg(names.join(QStringLiteral(", ")), quoted(schema), quoted(def.name)));
    sqlite3_stmt* st = rows.get();
    long long count = 0;
    RowRead read;
    read.type.resize(columns.fields.size());
    read.number.resize(columns.fields.size());
    while (rows.step()) {
        ++count;
        QString said;
        if (check.passes(st)) {
            declared.passed(st);
        } else {
            read.read(st);
            said = valueMisfit(st, columns, def.name, rowNames, count, read);
            if (said.isEmpty())
                said = declared.row(st, read);
        }
        if (said.isEmpty())
            said = unique.row(st);
        if (!said.isEmpty())
            return said;
        gathering.row(st);
    }
    return declared.end();
}

} // namespace

QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def) { return tableMisfit(h, schema, def, nullptr); }

namespace {

// The lists the windows fill from the type catalogs and keep an object's choice in by
// its position, read from one file (attached as `schema`) in the windows' order:
// distinct names, ordered as the program orders texts.
struct CatalogLists {
    QStringList kinds;                    // distinct nto.zdn
    QStringList categories;               // distinct ntp.kat
    QStringList types;                    // distinct ud.Tip
    QStringList classTypes[kTypeClasses]; // the type list of each class of the microclimate window
    QStringList ventilated;               // distinct ud.Tip where vn<>0
};

QStringList distinctList(sqlite3* h, const QString& schema, const char* table, const char* column, const QString& where = {})
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT DISTINCT %1 FROM %2.%3 %4 ORDER BY %1 COLLATE KV")
                            .arg(quoted(QString::fromUtf8(column)), quoted(schema), quoted(QString::fromUtf8(table)), where));
    QStringList out;
    while (st.step())
        out << textAt(st.get(), 0);
    return out;
}

// Each distinct value of `column` with the distinct values of `detail` in its rows.
QStringList listWithDetail(sqlite3* h, const QString& schema, const char* table, const char* column, const char* detail)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT DISTINCT %1, %2 FROM %3.%4 ORDER BY %1 COLLATE KV, %2 COLLATE KV")
                            .arg(quoted(QString::fromUtf8(column)), quoted(QString::fromUtf8(detail)), quoted(schema),
                                 quoted(QString::fromUtf8(table))));
    QStringList out;
    QString last;
    bool any = false;
    while (st.step()) {
        const QString name = textAt(st.get(), 0);
        if (!any || name != last) {
            out << name + QLatin1Char('\n');
            last = name;
            any = true;
        }
        out.last() += textAt(st.get(), 1) + QLatin1Char('\t');
    }
    return out;
}

// The lists of the catalogs the objects' lookups read (climate aside): building kinds,
// work categories and building types.
void readTypeLists(sqlite3* h, const QString& schema, CatalogLists& lists)
{
    lists.kinds = distinctList(h, schema, "nto", "zdn");
    lists.categories = distinctList(h, schema, "ntp", "kat");
    lists.types = distinctList(h, schema, "ud", "Tip");
    lists.classTypes[kIndustrialTypes] = distinctList(h, schema, "ud", "Tip", pot::industrialTypeListWhere());
    lists.classTypes[kNurseryTypes] = distinctList(h, schema, "ud", "Tip", pot::typeListWhere(0));
    lists.classTypes[kResidentialTypes] = distinctList(h, schema, "ud", "Tip", pot::typeListWhere(1));
    lists.classTypes[kPublicTypes] = distinctList(h, schema, "ud", "Tip", pot::typeListWhere(3));
    lists.ventilated = distinctList(h, schema, "ud", "Tip", QStringLiteral("where vn<>0"));
}

// The list of one more catalog whose rows the objects choose by position. An item that
// decides more than its name carries that too: a light opening the frame-kind sets of
// its rows, a consumer type its consumer kinds; the appliances follow "не определен".
QStringList listOf(sqlite3* h, const QString& schema, const QString& table)
{
    const auto is = [&](const char* name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("psto"))
        return listWithDetail(h, schema, "psto", "zsp", "pod");
    if (is("okn"))
        return distinctList(h, schema, "okn", "nam");
    if (is("gvs"))
        return listWithDetail(h, schema, "gvs", "Tip", "Vod");
    if (is("gvsp"))
        return QStringList{QStringLiteral("\x01")} + distinctList(h, schema, "gvsp", "Nam");
    return {};
}

// The catalogs besides the type catalogs whose lists the objects choose from by position.
const char* const kChosenByPosition[] = {"psto", "okn", "gvs", "gvsp"};

// What the window shows at `position` of `list`: its item, or nothing. Where the window
// takes the list's first item for nothing chosen (`firstForNone`), that first item too.
QString shownAt(const QStringList& list, long long position, bool firstForNone = false)
{
    if (position >= 0 && position < list.size())
        return list.at(int(position));
    return firstForNone ? QStringLiteral("\x01") + list.value(0) : QStringLiteral("\x01");
}

// Whether every position the objects chose shows the same in both lists.
bool samePlaces(const Choices& chosen, const QStringList& a, const QStringList& b, bool firstForNone = false)
{
    return std::all_of(chosen.begin(), chosen.end(), [&](const auto& c) {
        return shownAt(a, c.first, firstForNone) == shownAt(b, c.first, firstForNone);
    });
}

// The first position of the type list where the objects' building type (found by its
// position, vvo::buildingTypeItem) is not the type the program's maps put there
// (objects::shippedTypeList); -1 when every object keeps its type.
long long misplacedType(const Choices& types, const QStringList& list)
{
    const QStringList& shipped = objects::shippedTypeList();
    for (const auto& [item, who] : types)
        if (item >= 0 && item < shipped.size() && list.value(int(item)) != shipped.at(int(item)))
            return item;
    return -1;
}

// The refusal of a type list that would give objects other types: the types it lacks
// (or, lacking none, that it orders them otherwise) and the first object that would
// change its type, with how many would.
QString misplacedTypesSaid(sqlite3* h, const Choices& types, const QStringList& list, long long item)
{
    const QStringList& shipped = objects::shippedTypeList();
    QStringList lacking;
    for (const QString& t : shipped)
        if (!list.contains(t))
            lacking << QStringLiteral("«%1»").arg(t);
    long long moved = 0;
    for (const auto& [position, who] : types)
        if (position >= 0 && position < shipped.size() && list.value(int(position)) != shipped.at(int(position)))
            moved += who.objects;
    QString said = catalogSaid(QStringLiteral("ud"), true);
    if (lacking.isEmpty())
        said += QStringLiteral(" типы стоят не на тех местах, на которых их находит программа");
    else if (lacking.size() == 1)
        said += QStringLiteral(" нет типа ") + lacking.first();
    else if (lacking.size() <= 5)
        said += QStringLiteral(" нет типов ") + lacking.join(QStringLiteral(", "));
    else
        said += QStringLiteral(" нет типов %1 и еще %2").arg(lacking.mid(0, 5).join(QStringLiteral(", "))).arg(lacking.size() - 5);
    const Chooser& first = types.at(item);
    const QString now = list.value(int(item));
    said += QStringLiteral(", а тип здания объекта программа находит по его месту в списке типов: объект «%1» ")
                .arg(objectName(h, first.object));
    said += now.isEmpty() ? QStringLiteral("остался бы без типа «%1»").arg(shipped.at(int(item)))
                          : QStringLiteral("получил бы тип «%1» вместо «%2»").arg(now, shipped.at(int(item)));
    if (moved > 1)
        said += QStringLiteral(" (объектов с другим типом: %1)").arg(moved);
    return said;
}

// What the check of an archive keeps for the restore that follows it: what the objects
// choose from the catalogs, and the archive's own lists they chose from.
struct CheckedArchive {
    ObjectChoices objects;
    CatalogLists lists;
};

// The archive databases checked whole, by path, size and time of the last change, with
// what their objects choose from the catalogs: the restore that follows the check reads
// them once; a file changed since is read again.
std::map<QString, std::shared_ptr<const CheckedArchive>>& checkedFiles()
{
    static std::map<QString, std::shared_ptr<const CheckedArchive>> files;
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
    auto gathered = std::make_shared<Gathered>();
    auto checked = std::make_shared<CheckedArchive>();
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
            for (const kv::TableDef& def : programTables()) {
                const QString misfit = tableMisfit(h, QStringLiteral("main"), def, gathered.get());
                if (!misfit.isEmpty())
                    refuse(misfit);
                told(progress);
            }
            const QString lookup = lookupMisfit(h, gathered->objects, *gathered);
            if (!lookup.isEmpty())
                refuse(lookup);
            // Every object's building type where the program finds it: a type catalog of
            // other types, or of these in another order, would give objects other norms.
            readTypeLists(h, QStringLiteral("main"), checked->lists);
            const CatalogLists& lists = checked->lists;
            if (const long long item = misplacedType(gathered->objects.types, lists.types); item >= 0)
                refuse(misplacedTypesSaid(h, gathered->objects.types, lists.types, item));
            // The microclimate window shows an object's type from the type list of its
            // class: a catalog whose classes leave that list short shows no type, and
            // every window that reads the type says none is chosen.
            for (int c = 0; c < kTypeClasses; ++c) {
                const auto [position, object] = largest(gathered->objects.classTypes[c]);
                if (position >= lists.classTypes[c].size())
                    refuse(QStringLiteral("у %1 выбран %2-й пункт списка типов зданий его класса, а в этом списке из справочника «%3» их %4")
                               .arg(objectSaid(h, object))
                               .arg(position + 1)
                               .arg(QString::fromUtf8(kv::rules::tableRules(QStringLiteral("ud"))->words))
                               .arg(lists.classTypes[c].size()));
            }
        },
        QStringLiteral("База данных архива не читается программой"));
    // Only what the objects choose is kept; the catalogs' names go with the check.
    checked->objects = std::move(gathered->objects);
    checkedFiles()[fileStamp(path)] = std::move(checked);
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

// What the objects of the archive `sourceFile` choose and the lists they chose from,
// from its check (made again when the file changed since).
std::shared_ptr<const CheckedArchive> checkedArchive(const QString& sourceFile)
{
    checkOnce(sourceFile, {});
    return checkedFiles().at(fileStamp(sourceFile));
}

// Whether the catalogs of `liveSchema` the objects name or choose from (each read as the
// program's, `live` what they hold) serve every object of the archive as its own
// catalogs do: a live catalog kept by a restore must, or a window of an object would say
// its settlement or its type is not found, or show another item at a position the
// object chose.
bool liveCatalogsServeObjects(sqlite3* h, const QString& liveSchema, const Gathered& live, const ObjectChoices& objects,
                              const CatalogLists& archive)
{
    try {
        if (!lookupMisfit(h, objects, live).isEmpty())
            return false;
        CatalogLists lists;
        readTypeLists(h, liveSchema, lists);
        if (misplacedType(objects.types, lists.types) >= 0)
            return false;
        bool same = samePlaces(objects.kinds, lists.kinds, archive.kinds) && samePlaces(objects.categories, lists.categories, archive.categories)
            && samePlaces(objects.ventilated, lists.ventilated, archive.ventilated);
        for (int c = 0; c < kTypeClasses; ++c)
            same = same && samePlaces(objects.classTypes[c], lists.classTypes[c], archive.classTypes[c], true);
        return same;
    } catch (const ProgramError&) {
        // A refusal names an object through a table this connection does not hold.
        return false;
    }
}

// The positions the objects chose in the declared list drawn from `target` ("psto.zsp").
const Choices& drawnFrom(const ObjectChoices& objects, const char* target)
{
    static const Choices none;
    const auto c = objects.drawn.find(QLatin1String(target));
    return c == objects.drawn.end() ? none : c->second;
}

// The positions the objects (and, with `templates`, the template rows taken from the
// archive) chose in the list of catalog `table`.
std::vector<const Choices*> chosenIn(const ObjectChoices& objects, const QString& table, bool templates)
{
    const auto is = [&](const char* name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("psto"))
        return {&drawnFrom(objects, "psto.zsp")};
    if (is("okn"))
        return {&drawnFrom(objects, "okn.nam")};
    if (is("gvs"))
        return templates ? std::vector<const Choices*>{&objects.consumers[0], &objects.consumers[1]}
                         : std::vector<const Choices*>{&objects.consumers[0]};
    if (is("gvsp"))
        return templates ? std::vector<const Choices*>{&objects.appliances[0], &objects.appliances[1]}
                         : std::vector<const Choices*>{&objects.appliances[0]};
    return {};
}

} // namespace

std::set<QString> readableLiveTables(sqlite3* h, const QString& schema, bool templates, const QString& sourceFile)
{
    std::set<QString> readable;
    // What the catalogs the objects look up hold, gathered on their one read.
    Gathered live;
    for (const kv::TableDef& def : programTables()) {
        if (!isCatalog(def) && !(templates && isTemplateTable(def)))
            continue;
        const bool lookedUp = std::any_of(std::begin(kObjectsLookUp), std::end(kObjectsLookUp),
                                          [&](const char* t) { return def.name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; });
        try {
            if (tableMisfit(h, schema, def, lookedUp ? &live : nullptr).isEmpty())
                readable.insert(def.name);
        } catch (const ProgramError&) {
            // Damaged beyond reading: the catalog comes from the archive.
        }
    }
    const bool lookupsRead = std::all_of(std::begin(kObjectsLookUp), std::end(kObjectsLookUp),
                                         [&](const char* t) { return readable.count(programTable(t).name) > 0; });
    // The archive's objects chose their items from the archive's lists: a live list that
    // shows another item at one of their positions would change what they chose.
    const std::shared_ptr<const CheckedArchive> checked = checkedArchive(sourceFile);
    const ObjectChoices* objects = &checked->objects;
    const QString kArchive = QStringLiteral("kv_restore");
    if (!lookupsRead || !liveCatalogsServeObjects(h, schema, live, *objects, checked->lists))
        for (const char* t : kObjectsLookUp)
            readable.erase(programTable(t).name);
    for (const char* t : kChosenByPosition) {
        const QString table = programTable(t).name;
        if (!readable.count(table))
            continue;
        try {
            const QStringList liveList = listOf(h, schema, table), own = listOf(h, kArchive, table);
            for (const Choices* chosen : chosenIn(*objects, table, !templates))
                if (!samePlaces(*chosen, liveList, own))
                    readable.erase(table);
        } catch (const ProgramError&) {
            readable.erase(table);
        }
    }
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
