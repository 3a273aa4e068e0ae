// The audited year's period and converters as plain functions.
#include "heating/vvo_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

using vvo::Period;

namespace {

// Days in the window's row order (January … May, September … December).
std::array<double, 9> rows(const std::array<double, 9>& bySlot)
{
    std::array<double, 9> r{};
    for (int row = 1; row <= 9; ++row)
        r[row - 1] = bySlot[vvo::slotOfRow(row) - 1];
    return r;
}

} // namespace

TEST(AuditedYearCalc, DaysOfEachMonthOfThePeriod)
{
    struct Case {
        Period p;
        std::array<double, 9> days; // January … May, September … December
        double total;
    };
    const Case cases[] = {
        {{1, 1, 30, 3, false}, {31, 28, 31, 30, 0, 0, 31, 30, 31}, 212},
        {{1, 1, 30, 3, true}, {31, 29, 31, 30, 0, 0, 31, 30, 31}, 213},
        {{15, 0, 15, 4, false}, {31, 28, 31, 30, 15, 16, 31, 30, 31}, 243},
        {{31, 3, 1, 0, false}, {1, 0, 0, 0, 0, 0, 0, 0, 1}, 2},
        {{15, 2, 10, 2, true}, {31, 29, 10, 0, 0, 0, 0, 16, 31}, 117},
        {{20, 0, 5, 4, false}, {31, 28, 31, 30, 5, 11, 31, 30, 31}, 228},
    };
    for (const Case& c : cases) {
        const auto bySlot = vvo::monthDays(c.p);
        EXPECT_EQ(rows(bySlot), c.days) << c.p.startDay << "." << c.p.startMonth;
        EXPECT_EQ(vvo::periodDays(bySlot), c.total);
    }
}

TEST(AuditedYearCalc, DayListSizesAndRowOrder)
{
    EXPECT_EQ(vvo::startDayCount(0), 30);
    EXPECT_EQ(vvo::startDayCount(1), 31);
    EXPECT_EQ(vvo::startDayCount(2), 30);
    EXPECT_EQ(vvo::startDayCount(3), 31);
    const int common[] = {31, 28, 31, 30, 31};
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(vvo::endDayCount(m, false), common[m]);
    EXPECT_EQ(vvo::endDayCount(1, true), 29);
    // Slot 1 is September (row 6), slot 5 January (row 1).
    EXPECT_EQ(vvo::rowOfSlot(1), 6);
    EXPECT_EQ(vvo::rowOfSlot(5), 1);
    EXPECT_EQ(vvo::rowOfSlot(9), 5);
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(vvo::slotOfRow(vvo::rowOfSlot(s)), s);
}

TEST(AuditedYearCalc, PeriodMeanTemperature)
{
    // 1 December … 10 January: December −3,5 (31 days), January −8 (10 days).
    const std::array<double, 9> days{10, 0, 0, 0, 0, 0, 0, 0, 31};
    const std::array<double, 9> temps{-8, 5, 5, 5, 5, 5, 5, 5, -3.5};
    EXPECT_EQ(kv::floatToStr(kv::roundDbl1(*vvo::periodMeanTemp(days, temps))), "-4,6");
    EXPECT_FALSE(vvo::periodMeanTemp({}, temps));
}

TEST(AuditedYearCalc, ConvertersAndTheirZeroDivisors)
{
    struct Case {
        std::optional<double> got;
        const char* shown; // nullptr: no conversion
        int decimals;
    };
    const Case cases[] = {
        {vvo::specificFromLoad(0.25, 10000, 18, -25), "0,581", 3},
        {vvo::loadFromSpecific(0.581, 10000, 18, -25), "0,25", 3},
        {vvo::specificFromLoad(0.3, 8000, 20, -30), "0,75", 3},
        {vvo::loadFromSpecific(0.42, 8000, 20, -30), "0,168", 3},
        {vvo::specificFromLoad(0.1, 8000, 20, -25), "0,278", 3},
        {vvo::flowFromLoad(0.1, 55), "2000", 1},
        {vvo::loadFromFlow(2000, 55), "0,1", 5},
        {vvo::flowFromLoad(0.11, 60), "2000", 1},
        {vvo::loadFromFlow(1500, 60), "0,0825", 5},
        {vvo::tonnesFromGcal(5, 55, vvo::coldWaterTemp(1)), "100", 1},
        {vvo::tonnesFromGcal(5, 55, vvo::coldWaterTemp(5)), "111,1", 1},
        {vvo::tonnesFromGcal(5, 55, vvo::coldWaterTemp(7)), "125", 1},
        {vvo::gcalFromTonnes(111.1, 55, vvo::coldWaterTemp(5)), "5", 1},
        {vvo::tonnesFromGcal(3, 60, vvo::coldWaterTemp(1)), "54,5", 1},
        {vvo::gcalFromTonnes(80, 60, vvo::coldWaterTemp(1)), "4,4", 1},
        // Zero divisors: no volume, tv = t, th = 5, ta = tc.
        {vvo::specificFromLoad(0.3, 0, 20, -30), nullptr, 0},
        {vvo::loadFromSpecific(0.3, 8000, 20, 20), nullptr, 0},
        {vvo::flowFromLoad(0.1, 5), nullptr, 0},
        {vvo::loadFromFlow(100, 5), nullptr, 0},
        {vvo::tonnesFromGcal(3, 5, vvo::coldWaterTemp(1)), nullptr, 0},
        {vvo::gcalFromTonnes(3, 10, vvo::coldWaterTemp(9)), nullptr, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        if (!c.shown) {
            EXPECT_FALSE(c.got);
            continue;
        }
        ASSERT_TRUE(c.got);
        EXPECT_EQ(kv::floatToStr(kv::roundDbl(*c.got, c.decimals)), c.shown);
    }
}

TEST(AuditedYearCalc, ColdWaterByMonth)
{
    const double tc[] = {5, 5, 5, 5, 10, 15, 15, 15, 10, 5, 5, 5};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(vvo::coldWaterTemp(m), tc[m - 1]) << m;
}
