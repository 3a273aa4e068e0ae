// Degree-days and the normative resistances of a building group.
#include "envelope/sto_calc.h"
#include "platform/text/numtext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// SNiP 23-02 coefficients: group 1 (residential, schools, children's institutions)
// and group 2 (public and administrative buildings), as the shipped table holds
// them. Group 1's windows change their coefficients at 6000 and 8000 degree-days.
sto::NormRow row(double gsop, double rs1, double rs2, double rp1, double rp2, double rc1, double rc2, double rw1,
                 double rw2, double rf1, double rf2)
{
    // Each row holds a degree-day bound and then, for walls, coverings, attic floors, windows and
    // skylights, a pair (a, b) that gives the resistance a·D + b.
    return {gsop, rs1, rs2, rp1, rp2, rc1, rc2, rw1, rw2, rf1, rf2};
}

// The seven rows, at bounds 0 to 12000, differ only in the window pair: (0.000075, 0.15) below
// 6000, (0.00005, 0.3) at 6000 and (0.000025, 0.5) from 8000 on.
std::vector<sto::NormRow> group1()
{
    std::vector<sto::NormRow> rows;
    for (double g : {0.0, 2000.0, 4000.0})
        rows.push_back(row(g, 0.00035, 1.4, 0.0005, 2.2, 0.00045, 1.9, 0.000075, 0.15, 0.000025, 0.25));
    rows.push_back(row(6000, 0.00035, 1.4, 0.0005, 2.2, 0.00045, 1.9, 0.00005, 0.3, 0.000025, 0.25));
    for (double g : {8000.0, 10000.0, 12000.0})
        rows.push_back(row(g, 0.00035, 1.4, 0.0005, 2.2, 0.00045, 1.9, 0.000025, 0.5, 0.000025, 0.25));
    return rows;
}

const sto::NormRow kGroup2 = row(4000, 0.0003, 1.2, 0.0004, 1.6, 0.00035, 1.3, 0.00005, 0.2, 0.000025, 0.25);

// Formats the five resistances in the row's order, so one list comparison checks a whole result.
QStringList texts(const sto::NormResistances& r)
{
    return {kv::floatToStr(r.walls), kv::floatToStr(r.coverings), kv::floatToStr(r.atticFloors),
            kv::floatToStr(r.windows), kv::floatToStr(r.skylights)};
}

} // namespace

TEST(NormResistanceCalc, DegreeDays)
{
    struct Case {
        double tin, tm, z, d;
    };
    // Each case is (tin − tm) · z, for example (20 + 3.1) · 214 = 4943.4. Equal temperatures give
    // 0, and a mean above the indoor temperature gives −200 with no clamping.
    for (const Case c : {Case{20, -3.1, 214, 4943.4}, Case{21, -4.1, 214, 5371.4}, Case{18, -8.7, 227, 6060.9},
                         Case{20, 20, 200, 0}, Case{16, 18, 100, -200}}) {
        SCOPED_TRACE(c.d);
        EXPECT_DOUBLE_EQ(sto::degreeDays(c.tin, c.tm, c.z), c.d);
    }
}

TEST(NormResistanceCalc, ResistancesOfOneRow)
{
    // Walls: 0.0003 · 4943.4 + 1.2 = 2.683, shown as "2,68". Windows: 0.00005 · 4943.4 + 0.2 =
    // 0.447, shown as "0,45".
    EXPECT_EQ(texts(sto::normResistances(4943.4, kGroup2)), (QStringList{"2,68", "3,58", "3,03", "0,45", "0,37"}));
    const auto g1 = group1();
    const auto r = sto::chooseNormRow(g1, 5371.4);
    ASSERT_TRUE(r);
    EXPECT_EQ(texts(sto::normResistances(5371.4, g1[*r])), (QStringList{"3,28", "4,89", "4,32", "0,55", "0,38"}));
}

TEST(NormResistanceCalc, RowIsTheGreatestBoundNotAboveTheDegreeDays)
{
    const auto rows = group1();
    struct Case {
        double d;
        double bound; // expected bound, < 0: none
    };
    // 5999.9 still falls to the 4000 row, and 1500 takes the 0 row. A negative D lies below every
    // bound, so no row is chosen.
    for (const Case c : {Case{4943.4, 4000}, Case{6000, 6000}, Case{5999.9, 4000}, Case{0, 0}, Case{1500, 0},
                         Case{15000, 12000}, Case{-0.1, -1}}) {
        SCOPED_TRACE(c.d);
        const auto i = sto::chooseNormRow(rows, c.d);
        if (c.bound < 0) {
            EXPECT_FALSE(i);
        } else {
            ASSERT_TRUE(i);
            EXPECT_DOUBLE_EQ(rows[*i].gsop, c.bound);
        }
    }
    EXPECT_FALSE(sto::chooseNormRow({}, 4000));
    // The order of the rows does not matter.
    std::vector<sto::NormRow> reversed(rows.rbegin(), rows.rend());
    EXPECT_DOUBLE_EQ(reversed[*sto::chooseNormRow(reversed, 9000)].gsop, 8000);
}

TEST(NormResistanceCalc, WindowCoefficientsFollowTheDegreeDayRange)
{
    const auto rows = group1();
    struct Case {
        double d;
        const char* window;
    };
    // 7000 takes the 6000 row, giving 0.00005 · 7000 + 0.3 = 0.65. At 8000 the pair switches and
    // gives 0.000025 · 8000 + 0.5 = 0.7.
    for (const Case c : {Case{5200, "0,54"}, Case{6000, "0,6"}, Case{7000, "0,65"}, Case{8000, "0,7"},
                         Case{10000, "0,75"}}) {
        SCOPED_TRACE(c.d);
        const auto r = sto::normResistances(c.d, rows[*sto::chooseNormRow(rows, c.d)]);
        EXPECT_EQ(kv::floatToStr(r.windows), c.window);
    }
}

TEST(NormResistanceCalc, PublishedInKcalUnits)
{
    struct Case {
        double w, kcal;
    };
    // The pairs agree with a factor of 1.163 kept to two decimals: 3.13 · 1.163 = 3.640, and 2.68
    // · 1.163 = 3.117, which becomes 3.12.
    for (const Case c : {Case{3.13, 3.64}, Case{2.68, 3.12}, Case{3.03, 3.52}, Case{0.45, 0.52}, Case{0.37, 0.43},
                         Case{0, 0}}) {
        SCOPED_TRACE(c.w);
        EXPECT_DOUBLE_EQ(sto::toKcalResistance(c.w), c.kcal);
    }
}
