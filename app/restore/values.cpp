// Every value of every row of a table against its field's type and declaration, in one
// read of the table that also gathers what the lookups between the tables need.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace backup::restore {

namespace {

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
            return v >= kv::kSmallIntMin && v <= kv::kSmallIntMax;
        }
        if (type == SQLITE_FLOAT) {
            // An integer field read as a code or a count takes whole numbers only.
            const double v = read.number[std::size_t(i)];
            return v >= kv::kSmallIntMin && v <= kv::kSmallIntMax && v == std::floor(v);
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
            && sqlite3_column_double(st, i) >= kv::kSmallIntMin && sqlite3_column_double(st, i) <= kv::kSmallIntMax)
            return QStringLiteral("%1 записано число %2, а не целое").arg(where, value);
        if (number)
            return QStringLiteral("%1 записано число %2, а целые поля программы вмещают числа от %3 до %4")
                .arg(where, value)
                .arg(kv::kSmallIntMin)
                .arg(kv::kSmallIntMax);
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

// What the values of a catalog's rows hold together (data/field_rules: α grows with N·P,
// a row of water is water at its temperature), checked once the table is read: each row
// within every field's domain is kept with its name, and the first that breaks a rule is
// named.
class TogetherValues {
public:
    TogetherValues(const kv::TableDef& def, const CheckedColumns& columns, const RowNames& rowNames)
        : rules_(kv::rules::tableRules(def.name))
        , rowNames_(rowNames)
    {
        if (!rules_ || (rules_->alpha.empty() && rules_->water.empty()))
            return;
        for (const QString& f : kv::rules::togetherFields(*rules_))
            columns_.push_back(columns(f));
    }
    // The row `st` stands on, read as the count-th, every value within its domain.
    void row(sqlite3_stmt* st, long long count)
    {
        if (columns_.empty())
            return;
        std::vector<double> values;
        values.reserve(columns_.size());
        for (const int c : columns_) {
            const int type = c >= 0 ? sqlite3_column_type(st, c) : SQLITE_NULL;
            values.push_back(type == SQLITE_INTEGER || type == SQLITE_FLOAT ? sqlite3_column_double(st, c)
                                                                            : std::numeric_limits<double>::quiet_NaN());
        }
        rows_.push_back(std::move(values));
        names_.push_back(rowNames_(st, count));
    }
    QString end() const
    {
        if (columns_.empty())
            return QString();
        const kv::rules::TogetherMisfit m = kv::rules::togetherMisfit(*rules_, rows_);
        if (m.row < 0)
            return QString();
        return names_[std::size_t(m.row)] + QLatin1Char(' ') + m.why;
    }

private:
    const kv::rules::TableRules* rules_;
    const RowNames& rowNames_;
    std::vector<int> columns_;
    std::vector<std::vector<double>> rows_;
    std::vector<QString> names_;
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
                cols_[i].lo = kv::kSmallIntMin;
                cols_[i].hi = kv::kSmallIntMax;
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
                if (c.type == kv::FieldType::SmallInt ? !(v >= kv::kSmallIntMin && v <= kv::kSmallIntMax && double(static_cast<int>(v)) == v)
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
            // The premises choices themselves: the windows find the building type they
            // name by name in the lists of the catalogs (pot::typeOfChoice), compared
            // once the lists are read.
            chose(objects.types, PremisesChoice{lst, kind, type}, object);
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

} // namespace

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
    TogetherValues together(def, columns, rowNames);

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
        together.row(st, count);
    }
    if (const QString said = declared.end(); !said.isEmpty())
        return said;
    return together.end();
}

QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def) { return tableMisfit(h, schema, def, nullptr); }

QString objectRowsMisfit(sqlite3* h, const kv::TableDef& def, long long object)
{
    const CheckedColumns columns(def);
    if (columns.fields.empty() || columns("Soot") < 0)
        return QString();
    const RowNames rowNames(h, def, columns);
    DeclaredValues declared(def, columns, rowNames);
    const RowCheck check(columns, declared);
    QStringList names;
    for (const kv::FieldDef* f : columns.fields)
        names << quoted(f->name);
    kv::dbi::Stmt rows(h, QStringLiteral("SELECT %1 FROM \"main\".%2 WHERE \"Soot\" = ?1").arg(names.join(QStringLiteral(", ")), quoted(def.name)));
    sqlite3_stmt* st = rows.get();
    sqlite3_bind_int64(st, 1, object);
    RowRead read;
    read.type.resize(columns.fields.size());
    read.number.resize(columns.fields.size());
    long long count = 0;
    while (rows.step()) {
        ++count;
        if (check.passes(st))
            continue;
        read.read(st);
        QString said = valueMisfit(st, columns, def.name, rowNames, count, read);
        if (said.isEmpty())
            said = declared.row(st, read);
        if (!said.isEmpty())
            return said;
    }
    return QString();
}

} // namespace backup::restore

namespace backup {

QString objectRowsMisfit(kv::Database& db, const QString& table, int nom)
{
    for (const kv::TableDef& def : programTables())
        if (def.name.compare(table, Qt::CaseInsensitive) == 0)
            return restore::saidInRussian([&] {
                const QString misfit = restore::objectRowsMisfit(db.handle(), def, nom);
                return misfit.isEmpty() ? restore::objectLookupMisfit(db.handle(), def.name, nom) : misfit;
            });
    return QString();
}

} // namespace backup
