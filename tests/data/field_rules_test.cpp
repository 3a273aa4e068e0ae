// The declaration of what each field may hold: it names only fields of the schema and
// every field of the object tables and the catalogs, the shipped catalogs keep it,
// and every declared domain refuses beyond each end and takes each end, in the one
// form that names the field, the value and the limit.
#include "data/dm.h"
#include "data/field_rules.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "tests/data/test_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// Tables no window keeps data in: the charts' and calculations' scratch tables, refilled
// by their writers, and the tables no window reads.
const QStringList& undeclaredTables()
{
    static const QStringList tables{"ddp", "ddm", "dde", "pru", "prut", "tro", "temgp", "dto", "dtoi", "dtoii", "prob",
                                    "rtp", "kok", "ktn", "ktv", "ntv", "psta", "svp", "vok"};
    return tables;
}

} // namespace

TEST(FieldRules, EveryFieldOfEveryObjectTableAndCatalogIsDeclaredWithWords)
{
    for (const kv::TableDef& def : TDM::tableDefs()) {
        SCOPED_TRACE(def.name.toStdString());
        const kv::rules::TableRules* rules = kv::rules::tableRules(def.name);
        if (undeclaredTables().contains(def.name)) {
            EXPECT_EQ(rules, nullptr);
            continue;
        }
        ASSERT_NE(rules, nullptr);
        EXPECT_FALSE(QString::fromUtf8(rules->words).isEmpty());
        // Memos hold pictures and formatted text of any length: nothing to bound.
        for (const kv::FieldDef& f : def.fields)
            if (f.type != kv::FieldType::Memo) {
                EXPECT_NE(kv::rules::fieldRule(def.name, f.name), nullptr) << f.name.toStdString();
            }
        for (const kv::rules::FieldRule& r : rules->fields) {
            SCOPED_TRACE(r.field);
            // nto is declared without fields: its columns come from its seed file.
            if (!def.withoutFields()) {
                EXPECT_TRUE(std::any_of(def.fields.begin(), def.fields.end(), [&](const kv::FieldDef& d) {
                    return d.name.compare(QString::fromUtf8(r.field), Qt::CaseInsensitive) == 0 && d.type != kv::FieldType::Memo;
                }));
            }
            EXPECT_FALSE(QString::fromUtf8(r.words).isEmpty());
            EXPECT_LE(r.min, r.max);
            // A small integer field holds whole numbers of 16 bits, and no less is declared.
            const auto d = std::find_if(def.fields.begin(), def.fields.end(), [&](const kv::FieldDef& x) {
                return x.name.compare(QString::fromUtf8(r.field), Qt::CaseInsensitive) == 0;
            });
            if (d != def.fields.end() && d->type == kv::FieldType::SmallInt && !r.unread) {
                EXPECT_TRUE(r.whole);
                EXPECT_GE(r.min, -32768);
                EXPECT_LE(r.max, 32767);
            }
            if (d != def.fields.end() && d->type == kv::FieldType::Text) {
                EXPECT_FALSE(r.numeric());
            }
        }
        for (const kv::rules::Coverage& c : rules->covers) {
            const kv::rules::FieldRule* f = kv::rules::fieldRule(def.name, QString::fromUtf8(c.field));
            ASSERT_NE(f, nullptr) << c.field;
            // What must be covered is a range the field itself may hold.
            EXPECT_TRUE(f->required);
            EXPECT_LE(f->min, c.domain.min);
            EXPECT_GE(f->max, c.domain.max);
        }
    }
}

// A rule is found by its table's and field's names in any case and in any order of
// asking: in the declared order, backwards, and two tables asked in turn.
TEST(FieldRules, ARuleIsFoundWhateverOrderAndCaseItIsAskedIn)
{
    const std::vector<kv::rules::TableRules>& all = kv::rules::declared();
    const auto first = [](const kv::rules::TableRules& t, const char* field) -> const kv::rules::FieldRule* {
        for (const kv::rules::FieldRule& r : t.fields)
            if (QString::fromUtf8(r.field).compare(QString::fromUtf8(field), Qt::CaseInsensitive) == 0)
                return &r;
        return nullptr;
    };
    const auto ask = [&](const kv::rules::TableRules& t, const kv::rules::FieldRule& r, bool upper) {
        const QString table = QString::fromUtf8(t.table), field = QString::fromUtf8(r.field);
        EXPECT_EQ(kv::rules::fieldRule(upper ? table.toUpper() : table, upper ? field.toUpper() : field.toLower()),
                  first(t, r.field))
            << t.table << "." << r.field;
    };
    for (const kv::rules::TableRules& t : all) {
        EXPECT_EQ(kv::rules::tableRules(QString::fromUtf8(t.table).toUpper()), &t) << t.table;
        for (const kv::rules::FieldRule& r : t.fields)
            ask(t, r, false);
        for (auto r = t.fields.rbegin(); r != t.fields.rend(); ++r)
            ask(t, *r, true);
    }
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        for (std::size_t k = 0; k < std::max(all[i].fields.size(), all[i + 1].fields.size()); ++k)
            for (const kv::rules::TableRules* t : {&all[i], &all[i + 1]})
                if (k < t->fields.size())
                    ask(*t, t->fields[k], k % 2 == 1);
    EXPECT_EQ(kv::rules::tableRules(QStringLiteral("nosuchtable")), nullptr);
    EXPECT_EQ(kv::rules::fieldRule(QString::fromUtf8(all.front().table), QStringLiteral("NoSuchField")), nullptr);
}

// The quantity's own domain, not a typed number's generic range: the fields the
// windows read as temperatures, days, humidities and characteristics.
TEST(FieldRules, TheDomainsAreTheQuantitiesOwn)
{
    struct Case {
        const char* table;
        const char* field;
        kv::Limits limits;
    };
    const Case cases[] = {
        {"fo2", "Tvn", {10, 35, false, true}},   {"fo2", "Fio", {1, 99, false, true}},
        {"fo2", "Vel", {0, 3}},                   {"fo4", "Ndn", {0, 366, false, true}},
        {"fo0v", "Kd", {0, 366, false, true}},    {"fo0v", "Kr", {0, 366, false, true}},
        {"fo0v", "Kc", {0, 24}},                  {"fo0t", "Kdo", {0, 366, false, true}},
        {"kl", "pr8", {0, 366, false, true}},     {"kl", "txp92", {-60, 8}},
        {"kl", "ts8", {-60, 8}},                  {"kl", "rkf", {0.5, 3}},
        {"kl", "I", {-60, 40}},                   {"ud", "Ot", {0.05, 5}},
        {"ud", "Vn", {0, 5}},                     {"ud", "Tv", {10, 35, false, true}},
        {"rvv", "t22", {0, 100}},                 {"plo", "T", {0, 200}},
        {"trub", "G7", {-60, 40}},                {"gvso", "T1", {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const kv::Limits l = kv::rules::limits(c.table, c.field);
        EXPECT_EQ(l.min, c.limits.min);
        EXPECT_EQ(l.max, c.limits.max);
        EXPECT_EQ(l.aboveMin, c.limits.aboveMin);
        EXPECT_EQ(l.whole, c.limits.whole);
    }
    EXPECT_THROW(kv::rules::limits("kl", "nas"), ProgramError);
}

// Every row of every declared table of the shipped database keeps the declaration,
// and the catalogs cover what the windows look up in them.
TEST(FieldRules, TheShippedDatabaseKeepsThem)
{
    QTemporaryDir dir;
    const QString path = testdb::copySample(dir);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const kv::rules::TableRules& t : kv::rules::declared()) {
        SCOPED_TRACE(t.table);
        QStringList columns;
        for (const kv::rules::FieldRule& f : t.fields)
            columns << QStringLiteral("\"%1\"").arg(QString::fromUtf8(f.field));
        sqlite3_stmt* st = nullptr;
        const QString sql = columns.isEmpty() ? QStringLiteral("SELECT 1 FROM \"%1\"").arg(QString::fromUtf8(t.table))
                                              : QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(','), QString::fromUtf8(t.table));
        ASSERT_EQ(sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        int rows = 0;
        std::map<QString, std::vector<std::pair<double, double>>> values; // field -> (value, group)
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < int(t.fields.size()); ++i) {
                QVariant v;
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
                case SQLITE_TEXT: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); break;
                default: break;
                }
                EXPECT_EQ(kv::rules::valueRefusal(t.fields[std::size_t(i)], v), "") << "row " << rows;
            }
            for (const kv::rules::Coverage& c : t.covers) {
                const auto at = [&](const char* f) {
                    for (int i = 0; i < int(t.fields.size()); ++i)
                        if (QString::fromUtf8(t.fields[std::size_t(i)].field) == QString::fromUtf8(f))
                            return sqlite3_column_double(st, i);
                    return 0.0;
                };
                values[QString::fromUtf8(c.field)].emplace_back(at(c.field), c.group ? at(c.group) : 0.0);
            }
        }
        sqlite3_finalize(st);
        if (t.catalog) {
            EXPECT_GE(rows, t.minRows);
        }
        for (const kv::rules::Coverage& c : t.covers) {
            const auto& v = values[QString::fromUtf8(c.field)];
            ASSERT_FALSE(v.empty());
            switch (c.kind) {
            case kv::rules::Coverage::Kind::Ends:
                EXPECT_LE(std::min_element(v.begin(), v.end())->first, c.domain.min);
                EXPECT_GE(std::max_element(v.begin(), v.end())->first, c.domain.max);
                break;
            case kv::rules::Coverage::Kind::From: {
                std::map<double, double> least;
                for (const auto& [x, g] : v)
                    least[g] = least.count(g) ? std::min(least[g], x) : x;
                for (const auto& [g, x] : least)
                    EXPECT_LE(x, c.domain.min) << "group " << g;
                break;
            }
            case kv::rules::Coverage::Kind::Each: {
                std::set<double> held;
                for (const auto& [x, g] : v)
                    held.insert(x);
                for (double x = c.domain.min; x <= c.domain.max; ++x)
                    EXPECT_TRUE(held.count(x)) << x;
                break;
            }
            }
        }
    }
    sqlite3_close(h);
}

namespace {

// The values just inside and just outside each end of a declared domain, with the
// verdict the declaration must give them.
struct Probe {
    QVariant value;
    bool taken;
    QString shown; // how a refusal shows the value ("" for no shown number)
};

std::vector<Probe> probesOf(const kv::rules::FieldRule& r)
{
    std::vector<Probe> out;
    const double step = r.whole ? 1 : std::max(1e-6, (r.max - r.min) * 1e-6);
    const auto add = [&](double v, bool taken) { out.push_back({v, taken, kv::floatToStr(v)}); };
    if (std::isfinite(r.min)) {
        if (r.aboveMin) {
            add(r.min, false);
            add(r.min + step, true);
        } else {
            add(r.min, true);
            add(r.min - step, false);
        }
    }
    if (std::isfinite(r.max)) {
        add(r.max, true);
        add(r.max + step, false);
    }
    if (r.whole && std::isfinite(r.min) && std::isfinite(r.max) && r.max > r.min)
        out.push_back({r.min + (r.aboveMin ? 1.5 : 0.5), false, kv::floatToStr(r.min + (r.aboveMin ? 1.5 : 0.5))});
    out.push_back({1e308, false, QStringLiteral("1E308")});
    out.push_back({QVariant(), !r.required, QString()});
    out.push_back({QStringLiteral("abc"), false, QString()});
    return out;
}

} // namespace

// Generated from the declaration: every numeric field × (each end, just beyond it, a
// fraction of a whole field, 1E308, empty, text) gives the declared verdict, and a
// refusal beyond the domain names the field, the value as the program writes numbers
// and the limit.
TEST(FieldRules, EveryDomainTakesItsEndsAndRefusesBeyondThemNamingFieldValueAndLimit)
{
    int checked = 0;
    for (const kv::rules::TableRules& t : kv::rules::declared())
        for (const kv::rules::FieldRule& r : t.fields) {
            if (!r.numeric())
                continue;
            for (const Probe& p : probesOf(r)) {
                SCOPED_TRACE(std::string(t.table) + "." + r.field + " = " + p.value.toString().toStdString());
                const QString said = kv::rules::valueRefusal(r, p.value);
                EXPECT_EQ(said.isEmpty(), p.taken) << said.toStdString();
                ++checked;
                if (p.taken || said.contains(QStringLiteral("пункт списка")) || p.shown.isEmpty())
                    continue;
                // "поле «…» — V, а оно от A до B" (or "— целое число от …", "больше …").
                EXPECT_TRUE(said.startsWith(QStringLiteral("поле «%1» — %2, а оно ").arg(QString::fromUtf8(r.words), p.shown)))
                    << said.toStdString();
                EXPECT_TRUE(said.endsWith(kv::limitsText(r.limits()))) << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("e+"))) << said.toStdString();
            }
        }
    EXPECT_GT(checked, 2000);
}

TEST(FieldRules, ListsAndTextsAreRefusedInTheirOwnWords)
{
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"kl", "zon", 1e300, "поле «зона влажности» — 1E300, а оно — целое число от 1 до 3"},
        {"kl", "pr8", 223.5, "поле «продолжительность отопительного периода» — 223,5, а оно — целое число от 0 до 366"},
        {"kl", "rkf", 0.0, "поле «поправочный коэффициент» — 0, а оно от 0,5 до 3"},
        {"vav", "Max", 0.0, "поле «наибольший расход» — 0, а оно больше 0 и не больше 1000000000"},
        {"kl", "rkf", QVariant(), "не заполнено поле «поправочный коэффициент»"},
        {"kl", "txp92", std::numeric_limits<double>::infinity(), "в поле «расчетная температура наружного воздуха» записана бесконечность"},
        {"kl", "txp92", QString("холодно"), "в поле «расчетная температура наружного воздуха» записано не число"},
        {"kl", "nas", QString("  "), "не заполнено поле «город»"},
        {"kl", "txs92", QString("4,1 ед."), ""},
        {"main", "Nam", QString(), "не заполнено поле «наименование объекта»"},
        {"fo2", "Lst", 2, "поле «вид помещений» — 3-й пункт списка, а в списке окна их 2"},
        {"fo2", "Lst", -2, "поле «вид помещений» — -2, а пункт списка задается числом от -1 (ничего не выбрано)"},
        {"fo2", "Co1", -5, "поле «вид здания или категория работ» — -5, а пункт списка задается числом от -1 (ничего не выбрано)"},
        {"fo2", "Tvn", 1e15, "поле «температура внутреннего воздуха» — 1E15, а оно — целое число от 10 до 35"},
        {"fo2", "Fio", 100.0, "поле «относительная влажность» — 100, а оно — целое число от 1 до 99"},
        {"fo2", "Fio", 0.0, "поле «относительная влажность» — 0, а оно — целое число от 1 до 99"},
        {"fo2", "Vel", 1e-320, "поле «скорость движения воздуха» — 9,99988867182683E-321: число меньше 1E-307 по модулю, а оно от 0 до 3"},
        {"vin", "Nam", QString(), ""},
        {"vin", "Nom", 1.5, "поле «номер» — 1,5, а оно — целое число от -32768 до 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + c.value.toString().toStdString());
        const kv::rules::FieldRule* rule = kv::rules::fieldRule(c.table, c.field);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(kv::rules::valueRefusal(*rule, c.value), QString(c.refusal));
    }
}

// A window's typed text: the refusal opens the message, names the field and shows the
// number as the user typed it; an empty text is an empty field.
TEST(FieldRules, ATypedValueIsRefusedNamingTheFieldTheTypedNumberAndTheLimit)
{
    const auto said = [](const char* table, const char* field, const QString& text) {
        try {
            kv::rules::refuseTyped(table, field, text);
        } catch (const ProgramError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(said("vin", "Nom", "1,5"), "Поле «номер» — 1,5, а оно — целое число от -32768 до 32767");
    EXPECT_EQ(said("vin", "Nom", "1E308"), "Поле «номер» — 1E308, а оно — целое число от -32768 до 32767");
    EXPECT_EQ(said("vin", "Nom", "abc"), "В поле «номер» записано не число");
    EXPECT_EQ(said("vin", "Nom", ""), "");
    EXPECT_EQ(said("vin", "Nam", ""), "");
    EXPECT_EQ(said("trub", "G7", "-60"), "");
    EXPECT_EQ(said("trub", "G12", "40,5"), "Поле «температура 2012 года» — 40,5, а оно от -60 до 40");
    // Fields no window reads take whatever they are given.
    EXPECT_EQ(said("kl", "gsop", "abc"), "");

    // The same check under a window's own caption.
    const auto typed = [](const char* table, const char* field, const QString& text) {
        try {
            kv::rules::typedValue(table, field, QStringLiteral("Кол-во дней"), text);
        } catch (const ProgramError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(typed("fo0v", "Kd", "230,5"), "Поле «Кол-во дней» — 230,5, а оно — целое число от 0 до 366");
    EXPECT_EQ(typed("fo0v", "Kd", "367"), "Поле «Кол-во дней» — 367, а оно — целое число от 0 до 366");
    EXPECT_EQ(typed("fo0v", "Kd", "1E308"), "Поле «Кол-во дней» — 1E308, а оно — целое число от 0 до 366");
    EXPECT_EQ(typed("fo0v", "Kd", ""), "Не заполнено поле «Кол-во дней»");
    EXPECT_EQ(typed("fo0v", "Kd", "366"), "");
}
