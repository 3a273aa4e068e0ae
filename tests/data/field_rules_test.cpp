// The declaration of what each field may hold: it names only fields of the schema, the
// shipped catalogs keep it, and a value is refused beyond each kind of limit and taken
// at it.
#include "data/dm.h"
#include "data/field_rules.h"
#include "platform/text/program_error.h"
#include "tests/data/test_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

namespace {

const kv::TableDef* schemaTable(const QString& name)
{
    for (const kv::TableDef& def : TDM::tableDefs())
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

} // namespace

TEST(FieldRules, NameOnlyTablesAndFieldsOfTheSchemaWithWordsForEach)
{
    for (const kv::rules::TableRules& t : kv::rules::declared()) {
        SCOPED_TRACE(t.table);
        const kv::TableDef* def = schemaTable(QString::fromUtf8(t.table));
        ASSERT_NE(def, nullptr);
        EXPECT_FALSE(QString::fromUtf8(t.words).isEmpty());
        for (const kv::rules::FieldRule& f : t.fields) {
            SCOPED_TRACE(f.field);
            // nto is declared without fields: its columns come from its seed file.
            if (!def->withoutFields())
                EXPECT_TRUE(std::any_of(def->fields.begin(), def->fields.end(),
                                        [&](const kv::FieldDef& d) { return d.name.compare(QString::fromUtf8(f.field), Qt::CaseInsensitive) == 0; }));
            EXPECT_FALSE(QString::fromUtf8(f.words).isEmpty());
            EXPECT_LE(f.min, f.max);
        }
    }
}

// Every row of every declared catalog of the shipped database keeps the declaration.
TEST(FieldRules, TheShippedCatalogsKeepThem)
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
        }
        sqlite3_finalize(st);
        if (t.catalog)
            EXPECT_GE(rows, t.minRows);
    }
    sqlite3_close(h);
}

TEST(FieldRules, RefuseBeyondEachLimitAndTakeTheLimit)
{
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"kl", "zon", 1.0, ""},
        {"kl", "zon", 3.0, ""},
        {"kl", "zon", 0.0, "поле «зона влажности» — 0, а оно от 1 до 3"},
        {"kl", "zon", 1e300, "поле «зона влажности» — 1e+300, а оно от 1 до 3"},
        {"kl", "zon", 2.5, "поле «зона влажности» — 2,5, а не целое число"},
        {"kl", "zon", QVariant(), ""},
        {"kl", "pr8", 366.0, ""},
        {"kl", "pr8", -1e6, "поле «продолжительность отопительного периода» — -1000000, а оно от 0 до 366"},
        {"kl", "txp92", -273.0, ""},
        {"kl", "txp92", -273.5, "поле «расчетная температура наружного воздуха» — -273,5, а оно от -273 до 1000"},
        {"kl", "txp92", std::numeric_limits<double>::infinity(), "в поле «расчетная температура наружного воздуха» записана бесконечность"},
        {"kl", "txp92", QString("холодно"), "в поле «расчетная температура наружного воздуха» записано не число"},
        {"kl", "nas", QString("  "), "не заполнено поле «город»"},
        {"kl", "rkf", 1e9, ""},
        {"kl", "rkf", 1.5e9, "поле «поправочный коэффициент» — 1500000000, а оно от 0 до 1000000000"},
        {"ud", "Ot", QVariant(), "не заполнено поле «удельная отопительная характеристика»"},
        {"ud", "Noc", QVariant(), ""},
        {"plo", "R", QVariant(), "не заполнено поле «плотность»"},
        {"main", "Nam", QString(), "не заполнено поле «наименование объекта»"},
        {"fo2", "Tvn", QVariant(), "не заполнено поле «температура внутреннего воздуха»"},
        {"fo2", "Lst", 1, ""},
        {"fo2", "Lst", 2, "поле «вид помещений» — 3-й пункт списка, а в списке окна их 2"},
        {"fo2", "Lst", -1, ""},
        {"fo2", "Lst", -2, "поле «вид помещений» — -2, а пункт списка задается числом от -1 (ничего не выбрано)"},
        {"fo2", "Co1", -1, ""},
        {"fo2", "Co1", -5, "поле «вид здания или категория работ» — -5, а пункт списка задается числом от -1 (ничего не выбрано)"},
        {"fo9", "Dk", 30, ""},
        {"fo9", "Dk", 31, "поле «день окончания отопительного периода» — 32-й пункт списка, а в списке окна их 31"},
        {"vin", "Nam", QString(), ""},
        {"vin", "Tab", QVariant(), ""},
        {"vin", "Nom", 1.5, "поле «номер» — 1,5, а не целое число"},
        {"trub", "G7", 1000.0, ""},
        {"trub", "G7", 1001.0, "поле «температура 2007 года» — 1001, а оно от -273 до 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + c.value.toString().toStdString());
        const kv::rules::FieldRule* rule = kv::rules::fieldRule(c.table, c.field);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(kv::rules::valueRefusal(*rule, c.value), QString(c.refusal));
    }
}

// A window's typed text: the refusal opens the message and names the field; an empty
// text is an empty field.
TEST(FieldRules, ATypedValueIsRefusedNamingTheField)
{
    const auto said = [](const char* table, const char* field, const QString& text) {
        try {
            kv::rules::refuseTyped(table, field, text);
        } catch (const ProgramError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(said("vin", "Nom", "1,5"), "Поле «номер» — 1,5, а не целое число");
    EXPECT_EQ(said("vin", "Nom", "abc"), "В поле «номер» записано не число");
    EXPECT_EQ(said("vin", "Nom", "40000"), "Поле «номер» — 40000, а оно от -32768 до 32767");
    EXPECT_EQ(said("vin", "Nom", ""), "");
    EXPECT_EQ(said("vin", "Nam", ""), "");
    EXPECT_EQ(said("trub", "G7", "-273"), "");
    EXPECT_EQ(said("trub", "G12", "1000,5"), "Поле «температура 2012 года» — 1000,5, а оно от -273 до 1000");
    // Undeclared fields pass whatever they are given.
    EXPECT_EQ(said("kl", "gsop", "abc"), "");
}
