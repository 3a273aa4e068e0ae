// The payback arithmetic: the year-by-year payback over the tabulated years and the
// payback calculator of one measure with its growth tables.
#include "measures/teo_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

using kv::floatToStr;

// Each expected payback can be traced through the five yearly savings: whole years are counted
// while their running sum stays within the cost, and the remainder is taken as a fraction of the
// next year.
TEST(YearByYearPayback, WholeYearsAndTheCoveredFraction)
{
    // Tariff 1000, 100 Gcal saved, cost 500 thousand implemented in 2014.
    const std::vector<double> s = {139862.9, 158045.1, 174323.7, 184260.2, 200000};
    // The first three years repay 472231.7, and the 84276.3 left is 0.457 of the fourth year's
    // 184260.2.
    EXPECT_NEAR(*teo::yearByYearPayback(556508, s), 3.457, 0.001);
    EXPECT_EQ(*teo::yearByYearPayback(0, s), 0);
    // 69931.45 is half of the first year's 139862.9, so the payback is half a year.
    EXPECT_NEAR(*teo::yearByYearPayback(69931.45, s), 0.5, 1e-9);
    EXPECT_EQ(*teo::yearByYearPayback(139862.9 + 158045.1, s), 2);
    // Not repaid within the table, or nothing saved at all.
    EXPECT_FALSE(teo::yearByYearPayback(1e9, s));
    // Nineteen zero savings never reach any positive cost, so no payback is returned.
    EXPECT_FALSE(teo::yearByYearPayback(100, std::vector<double>(19, 0.0)));
}

TEST(PaybackCalculator, CasesOfTheGrowthTables)
{
    // Expected figures are strings as floatToStr prints them, with a decimal comma, so each case
    // checks the rounding too.
    struct Case {
        int base, impl;
        teo::EnergyKind kind;
        double t, e, c;
        const char *baseSaving, *indexed, *years, *mean;
        int implYear;
        std::size_t rows;
        const char *first, *other;
        std::size_t otherIndex;
    } cases[] = {
        {0, 0, teo::EnergyKind::Heat, 1038.1, 13134.5, 130085, "13634,9", "130085", "6,31", "20629,7", 2012, 11,
         "-114773", "18698,8", 6},
        {0, 2, teo::EnergyKind::Heat, 1000, 100, 500, "100", "556,5", "3,46", "161", 2014, 8, "-416,6", "100", 3},
        {2, 4, teo::EnergyKind::Heat, 1500, 200, 1200, "300", "1323", "2,97", "445,1", 2016, 8, "-904,2", "13", 2},
    };
    for (const Case& c : cases) {
        const teo::Payback p = teo::calculatePayback({c.base, c.impl, c.kind, c.t, c.e, c.c});
        ASSERT_EQ(p.fault, teo::PaybackFault::None) << c.c;
        EXPECT_EQ(floatToStr(p.baseSaving), c.baseSaving);
        EXPECT_EQ(floatToStr(p.indexedCost), c.indexed);
        EXPECT_EQ(floatToStr(p.years), c.years);
        EXPECT_EQ(floatToStr(p.meanSaving), c.mean);
        // In these cases the implementation year is 2012 plus impl.
        EXPECT_EQ(p.implementationYear, c.implYear);
        // The size is asserted before indexing, so otherIndex stays inside the flow.
        ASSERT_EQ(p.cashFlow.size(), c.rows);
        EXPECT_EQ(floatToStr(p.cashFlow[0]), c.first);
        EXPECT_EQ(floatToStr(p.cashFlow[c.otherIndex]), c.other);
    }
}

TEST(PaybackCalculator, WaterGrowsByTenPerCent)
{
    EXPECT_EQ(teo::tariffGrowth(teo::EnergyKind::Water, 0), 1.1);
    EXPECT_EQ(teo::tariffGrowth(teo::EnergyKind::Water, 25), 1.1);
    EXPECT_EQ(teo::tariffGrowth(teo::EnergyKind::Gas, 29), 1.001);
    // Only the kind differs here: the indexed cost comes out the same for heat and water, while
    // the payback years do not.
    const teo::Payback heat = teo::calculatePayback({0, 1, teo::EnergyKind::Heat, 1000, 100, 300});
    const teo::Payback water = teo::calculatePayback({0, 1, teo::EnergyKind::Water, 1000, 100, 300});
    EXPECT_EQ(heat.indexedCost, water.indexedCost);
    EXPECT_NE(heat.years, water.years);
}

TEST(PaybackCalculator, RefusalsAndTheNineteenYearLimit)
{
    using F = teo::PaybackFault;
    // A base year index after the implementation index gives YearOrder, and -1 and 9 lie outside
    // the year list.
    EXPECT_EQ(teo::calculatePayback({1, 0, teo::EnergyKind::Heat, 1000, 100, 500}).fault, F::YearOrder);
    EXPECT_EQ(teo::calculatePayback({-1, 0, teo::EnergyKind::Heat, 1000, 100, 500}).fault, F::YearOutsideList);
    EXPECT_EQ(teo::calculatePayback({0, 9, teo::EnergyKind::Heat, 1000, 100, 500}).fault, F::YearOutsideList);
    // A zero tariff, energy or cost each gives NotPositive.
    EXPECT_EQ(teo::calculatePayback({0, 0, teo::EnergyKind::Heat, 0, 100, 500}).fault, F::NotPositive);
    EXPECT_EQ(teo::calculatePayback({0, 0, teo::EnergyKind::Heat, 1000, 0, 500}).fault, F::NotPositive);
    EXPECT_EQ(teo::calculatePayback({0, 0, teo::EnergyKind::Heat, 1000, 100, 0}).fault, F::NotPositive);
    // A cost of 100000 is not repaid within the tabulated years.
    EXPECT_EQ(teo::calculatePayback({0, 0, teo::EnergyKind::Heat, 1000, 100, 100000}).fault, F::BeyondTable);
    // Payback of about 16 years: the chart stops at the 19th year.
    const teo::Payback p = teo::calculatePayback({0, 0, teo::EnergyKind::Gas, 1000, 100, 2100});
    ASSERT_EQ(p.fault, F::None);
    EXPECT_GT(p.years, 14.5);
    // The flow is cut at 19 points although the payback passes 14.5 years.
    EXPECT_EQ(p.cashFlow.size(), 19u);
}
