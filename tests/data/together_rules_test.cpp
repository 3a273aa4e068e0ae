// What the values of a catalog's rows hold together (data/field_rules): the shipped
// tables of α and of water keep it, as do other editions of them (rounded otherwise,
// stored in another order, read at other temperatures), and tables whose values each
// fit their fields but together are no table of the norms are refused, naming the row,
// the field, the value and what it must be.
#include "data/field_rules.h"
#include "tests/data/test_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// The rows of a shipped table as togetherMisfit takes them.
Rows shippedRows(const char* table)
{
    QTemporaryDir dir;
    const QString path = testdb::copySample(dir);
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList columns;
    for (const QString& f : kv::rules::togetherFields(*kv::rules::tableRules(QString::fromUtf8(table))))
        columns << QStringLiteral("\"%1\"").arg(f);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(','), QString::fromUtf8(table)).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    Rows rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        rows.emplace_back();
        for (int i = 0; i < int(columns.size()); ++i)
            rows.back().push_back(sqlite3_column_type(st, i) == SQLITE_NULL ? std::nan("") : sqlite3_column_double(st, i));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

// The column of a field among a table's together-fields.
std::size_t column(const char* table, const char* field)
{
    const std::vector<QString> fields = kv::rules::togetherFields(*kv::rules::tableRules(QString::fromUtf8(table)));
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == QLatin1String(field))
            return i;
    ADD_FAILURE() << table << "." << field << " is read by no rule";
    return 0;
}

double rounded(double v, int significant)
{
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (significant - 1));
    return std::round(v / step) * step;
}

struct Case {
    const char* name;
    const char* table;
    std::function<void(Rows&)> change;
    long long row;   // the row refused, from 0; -1: the table is taken
    const char* why; // the refusal after the row's name
};

const std::vector<Case>& cases()
{
    const auto everyRow = [](const char* table, std::vector<const char*> fields, double value) {
        return [=](Rows& rows) {
            for (auto& r : rows)
                for (const char* f : fields)
                    r[column(table, f)] = value;
        };
    };
    const std::vector<const char*> pna{"A100", "A125", "A160", "A200", "A250", "A316",
                                       "A400", "A500", "A630", "A800", "A1000"};
    static const std::vector<Case> all{
        // The editions a real table may come in.
        {"shipped α by N·P", "pnh", [](Rows&) {}, -1, ""},
        {"shipped α by N and P", "pna", [](Rows&) {}, -1, ""},
        {"shipped water", "plo", [](Rows&) {}, -1, ""},
        {"α by N·P to two decimals", "pnh",
         [](Rows& rows) {
             for (auto& r : rows)
                 r[column("pnh", "A")] = std::round(r[column("pnh", "A")] * 100) / 100;
         },
         -1, ""},
        {"α by N·P stored from the end", "pnh", [](Rows& rows) { std::reverse(rows.begin(), rows.end()); }, -1, ""},
        {"α by N and P stored from the end", "pna", [](Rows& rows) { std::reverse(rows.begin(), rows.end()); }, -1, ""},
        {"water to three significant digits", "plo",
         [](Rows& rows) {
             for (auto& r : rows)
                 for (std::size_t i = 0; i < r.size(); ++i)
                     r[i] = r[i] == 0 ? 0 : rounded(r[i], 3);
         },
         -1, ""},
        {"water every 5 °C, between the rows read on their straight line", "plo",
         [](Rows& rows) {
             Rows between;
             for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
                 between.push_back(rows[k]);
                 std::vector<double> mid(rows[k].size());
                 for (std::size_t i = 0; i < mid.size(); ++i)
                     mid[i] = (rows[k][i] + rows[k + 1][i]) / 2;
                 between.push_back(mid);
             }
             between.push_back(rows.back());
             rows = between;
         },
         -1, ""},

        // α at the top of its field in every row: one tap drawing hundreds of m³/h.
        {"α by N·P = 300 in every row", "pnh", everyRow("pnh", {"A"}, 300), 0,
         "поле «α» при N·P = 0,015 — 300, а при этом N·P оно от 0,051 до 0,401"},
        {"α by N and P = 40 in every row", "pna", everyRow("pna", pna, 40), 0,
         "поле «α» при N = 2 и P = 0,1 — 40, а при этих N и P оно от 0,04 до 0,4"},
        // α at the bottom of its field: 20 000 consumers drawing as one.
        {"α by N·P = 0,2 in every row", "pnh", everyRow("pnh", {"A"}, 0.2), 75,
         "поле «α» при N·P = 0,175 — 0,2, а при этом N·P оно от 0,202 до 0,67"},
        {"α by N and P = 0,2 in every row", "pna", everyRow("pna", pna, 0.2), 0,
         "поле «α» при N = 2 и P = 0,63 — 0,2, а при этих N и P оно от 0,252 до 0,4"},
        // α falling where N·P (N, P) grows, each value inside its band.
        {"α by N·P falling", "pnh", [](Rows& rows) { rows[375][column("pnh", "A")] = 21; }, 375,
         "поле «α» при N·P = 82 — 21, а в строке 375 при меньшем N·P = 81 — 21,56: α с ростом N·P не убывает"},
        {"α falling with N", "pna", [](Rows& rows) { rows[8][column("pna", "A400")] = 2.4; }, 8,
         "поле «α» при N = 18 и P = 0,4 — 2,4, а в строке 8 при меньшем N = 16 — 2,41: α с ростом N не убывает"},
        {"α falling with P", "pna", [](Rows& rows) { rows[1][column("pna", "A160")] = 0.6; }, 1,
         "поле «α» при N = 4 и P = 0,16 — 0,6, а при меньшем P = 0,125 — 0,62: α с ростом P не убывает"},

        // The viscosity at the top of its field and the Prandtl number at the bottom: each
        // fits, together they are no water's (an exchanger of hundreds of plates).
        {"water's viscosity at its top, Prandtl number at its bottom", "plo",
         [](Rows& rows) {
             for (auto& r : rows) {
                 r[column("plo", "V")] = 1.8e-6;
                 r[column("plo", "P")] = 0.85;
             }
         },
         0, "поле «число Прандтля» — 0,85, а у воды при 0 °C оно от 12,6 до 14,3"},
        {"water of 10 °C given as of 20 °C", "plo",
         [](Rows& rows) {
             rows[2] = rows[1];
             rows[2][column("plo", "T")] = 20;
         },
         2, "поле «вязкость» — 1,306E-6, а у воды при 20 °C оно от 9,43E-7 до 1,07E-6"},
        {"a Prandtl number its row's other properties do not make", "plo",
         [](Rows& rows) { rows[2][column("plo", "P")] = 7.4; }, 2,
         "поле «число Прандтля» — 7,4, а вязкость, плотность, теплоемкость и теплопроводность этой строки дают 7,01"},
    };
    return all;
}

} // namespace

TEST(TogetherRules, TheShippedTablesAndOtherEditionsAreTakenAndTablesNoNormGivesAreRefused)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Rows rows = shippedRows(c.table);
        ASSERT_FALSE(rows.empty());
        c.change(rows);
        const kv::rules::TogetherMisfit m = kv::rules::togetherMisfit(*kv::rules::tableRules(QString::fromUtf8(c.table)), rows);
        EXPECT_EQ(m.row, c.row);
        EXPECT_EQ(m.why, QString::fromUtf8(c.why));
    }
}
