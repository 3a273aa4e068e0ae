// The hot-water demand formulas: row values, loads of both methods, the figures of
// the period, the monthly normative and the metered report row.
#include "hotwater/gvs_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

namespace {

QString s(double v) { return kv::floatToStr(v); }

// Period days September … May and the metered heat (Gcal) by calendar month of the
// audited year used throughout.
const std::array<double, 9> kDays = {0, 17, 30, 31, 31, 28, 31, 30, 16};
const gvs::MonthValues kHeat = {50, 45, 48, 40, 20, 0, 0, 0, 0, 25, 42, 49};

TEST(HwsCalc, RowValuesByScheme)
{
    struct Case {
        double norm, units;
        int scheme;
        const char *tpt, *rvc, *tpc;
    };
    const Case cases[] = {
        {120, 10, gvs::kClosed, "247", "50", "2470"},
        {120, 10, gvs::kOpen, "251,9", "42,5", "2519,4"},
        {105, 1, gvs::kClosed, "216,1", "4,4", "216,1"},
        {0, 10, gvs::kClosed, "0", "0", "0"},
    };
    for (const Case& c : cases) {
        const gvs::RowValues v = gvs::rowValues(c.norm, c.units, c.scheme);
        EXPECT_EQ(s(v.tpt), c.tpt) << c.norm << " " << c.scheme;
        EXPECT_EQ(s(v.rvc), c.rvc) << c.norm << " " << c.scheme;
        EXPECT_EQ(s(v.tpc), c.tpc) << c.norm << " " << c.scheme;
        EXPECT_EQ(s(gvs::heatPerUnit(c.norm, c.scheme)), c.tpt);
    }
}

TEST(HwsCalc, LoadsOfBothMethods)
{
    const gvs::Loads design = gvs::loadsByDesignMax(5000, 0.25, 2.4);
    EXPECT_EQ(s(design.meanFlow), "1,757");
    EXPECT_EQ(s(design.meanHeat), "0,10417");
    EXPECT_EQ(s(design.maxFlow), "4,217");
    EXPECT_EQ(s(design.maxHeat), "0,25");

    const gvs::Loads mean = gvs::loadsByMeanFlow(50, 2470, 2.4);
    EXPECT_EQ(s(mean.meanFlow), "0,05");
    EXPECT_EQ(s(mean.meanHeat), "0,00296");
    EXPECT_EQ(s(mean.maxFlow), "0,12");
    EXPECT_EQ(s(mean.maxHeat), "0,00711");
}

TEST(HwsCalc, CoefficientNotAboveZeroIsRefused)
{
    for (double k : {0.0, -2.4}) {
        try {
            gvs::loadsByDesignMax(5000, 0.25, k);
            ADD_FAILURE() << "design max accepted " << k;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), gvs::kBadCoefficient);
        }
        EXPECT_THROW(gvs::loadsByMeanFlow(50, 2470, k), ProgramError);
    }
    gvs::PeriodInput in;
    in.byDesignMax = true;
    in.maxHourNorm = 5000;
    in.designLoad = 0.25;
    in.k0 = 0;
    in.days = 214;
    in.hotWaterTemp = 55;
    EXPECT_THROW(gvs::periodFigures(in), ProgramError);
}

TEST(HwsCalc, PeriodFiguresOfTheRowsAndOfTheDesignLoad)
{
    gvs::PeriodInput rows;
    rows.sumRvc = 50;
    rows.sumTpc = 2470;
    rows.days = 214;
    rows.hotWaterTemp = 55;
    const gvs::PeriodFigures f = gvs::periodFigures(rows);
    EXPECT_EQ(s(f.hourWater), "50");
    EXPECT_EQ(s(f.dayWater), "1,2");
    EXPECT_EQ(s(f.periodWater), "256,8");
    EXPECT_EQ(s(f.hourHeat), "2964");
    EXPECT_EQ(s(f.dayHeat), "0,071136");
    EXPECT_EQ(s(f.periodHeatShown), "15,2");
    EXPECT_EQ(s(f.qp), "12,69");

    gvs::PeriodInput design;
    design.byDesignMax = true;
    design.maxHourNorm = 5000;
    design.designLoad = 0.25;
    design.k0 = 2.4;
    design.days = 214;
    design.hotWaterTemp = 55;
    const gvs::PeriodFigures d = gvs::periodFigures(design);
    EXPECT_EQ(s(d.hourWater), "1757,2");
    EXPECT_EQ(s(d.dayWater), "42,1727395411606");
    EXPECT_EQ(s(d.periodWater), "9025");
    EXPECT_EQ(s(d.hourHeat), "104166,7");
    EXPECT_EQ(s(d.dayHeat), "2,5");
    EXPECT_EQ(s(d.periodHeatShown), "535");
}

TEST(HwsCalc, WholeYearUses365DaysOfWaterAndSummerHeat)
{
    gvs::PeriodInput in;
    in.sumRvc = 50;
    in.sumTpc = 2470;
    in.days = 214;
    in.wholeYear = true;
    in.hotWaterTemp = 55;
    const gvs::PeriodFigures f = gvs::periodFigures(in);
    EXPECT_EQ(s(f.periodWater), "438");                 // 1,2 t × 365
    EXPECT_EQ(s(f.summerFactor), "0,8");                // (55 − 15)/(55 − 5)
    EXPECT_EQ(s(f.qp), "18,41");                        // 0,05928·214 + 0,05928·0,8·151·0,8
    in.hotWaterTemp = 65;
    EXPECT_EQ(s(gvs::periodFigures(in).summerFactor), "0,833333333333333");
}

TEST(HwsCalc, NormativeTemperatureAtOrBelowFiveIsRefused)
{
    gvs::PeriodInput in;
    in.sumRvc = 50;
    in.sumTpc = 2470;
    in.days = 214;
    for (double t : {5.0, 0.0, -10.0}) {
        in.hotWaterTemp = t;
        try {
            gvs::periodFigures(in);
            ADD_FAILURE() << "accepted t = " << t;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), gvs::kBadInput);
        }
    }
}

TEST(HwsCalc, MonthlyRowsOfTheHeatingPeriodSkipUnmeteredMonths)
{
    // 1.2·Qd = 2,5 Gcal a day; the days of May (16) and October (17) outside the
    // period count at the summer factor 0,8, as the metered figures are whole months'.
    const auto rows = gvs::monthlyRows(kHeat, kDays, 0.25 * 24 / 2.4 / 1.2, 0.8, false);
    const char* names[] = {"январь", "февраль", "март", "апрель", "май", "октябрь", "ноябрь", "декабрь"};
    const char* norms[] = {"77,5", "70", "77,5", "75", "70", "70,5", "75", "77,5"};
    const double metered[] = {50, 45, 48, 40, 20, 25, 42, 49};
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, QString::fromUtf8(names[i]));
        EXPECT_EQ(s(rows[i].normative), norms[i]) << names[i];
        EXPECT_EQ(rows[i].metered, metered[i]);
    }
}

TEST(HwsCalc, MonthlyRowsOfTheWholeYearAddSummerUse)
{
    gvs::MonthValues heat{};
    heat.fill(1);
    const double qd = 1 / 1.2; // 1.2·Qd = 1 Gcal a day
    const auto rows = gvs::monthlyRows(heat, kDays, qd, 0.8, true);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].name, "январь");
    EXPECT_EQ(s(rows[0].normative), "31");                // whole month in the period
    EXPECT_EQ(s(rows[4].normative), "28");                // May: 16 + 0,8·15
    EXPECT_EQ(rows[5].name, "июнь");
    EXPECT_EQ(s(rows[5].normative), "24");                // 0,8·30
    EXPECT_EQ(s(rows[6].normative), "24,8");              // July 0,8·31
    EXPECT_EQ(s(rows[8].normative), "24");                // September, no period day
    EXPECT_EQ(s(rows[9].normative), "28,2");              // October 17 + 0,8·14
}

TEST(HwsCalc, MonthsOutsideTheHeatingPeriodStillHaveANorm)
{
    // A period from October to April: May and September have no period day, yet
    // their metered hot water is compared with the summer use of the whole month.
    const std::array<double, 9> days = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    gvs::MonthValues heat{};
    heat.fill(1);
    const auto rows = gvs::monthlyRows(heat, days, 1 / 1.2, 0.8, false);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[4].name, "май");
    EXPECT_EQ(s(rows[4].normative), "24,8"); // 0,8·31
    EXPECT_EQ(rows[5].name, "сентябрь");
    EXPECT_EQ(s(rows[5].normative), "24");   // 0,8·30
}

TEST(HwsCalc, MeteredDaysAreThoseOfTheMeteredMonths)
{
    gvs::MonthValues heat{}, water{};
    for (int m : {0, 1, 2, 3, 4, 8, 9, 10, 11})
        water[std::size_t(m)] = 100;
    // Nine metered months: 273 days, not the heating period's.
    EXPECT_EQ(gvs::meteredDays(heat, water, false), 273);
    // A month with neither heat nor water counts no day; heat alone counts.
    water[8] = 0;
    EXPECT_EQ(gvs::meteredDays(heat, water, false), 243);
    heat[8] = 5;
    EXPECT_EQ(gvs::meteredDays(heat, water, false), 273);
    // Summer months are outside the heating period.
    water[6] = 100;
    EXPECT_EQ(gvs::meteredDays(heat, water, false), 273);
    // The whole year is 365 days, also with a month (here July, August) not metered.
    EXPECT_EQ(gvs::meteredDays(heat, water, true), 365);
    // Nothing metered: the mode's months.
    EXPECT_EQ(gvs::meteredDays({}, {}, false), 273);
    EXPECT_EQ(gvs::meteredDays({}, {}, true), 365);
}

TEST(HwsCalc, MeteredReportRow)
{
    const gvs::MeteredRow m = gvs::meteredRow(5400, 319, 214);
    EXPECT_EQ(s(m.hourWater), "1051,4");
    EXPECT_EQ(s(m.dayWater), "25,2");
    EXPECT_EQ(s(m.hourHeat), "62110,6");
    EXPECT_EQ(s(m.dayHeat), "1,5");
    EXPECT_THROW(gvs::meteredRow(5400, 319, 0), ProgramError);
}

} // namespace
