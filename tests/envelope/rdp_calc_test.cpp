// The heating period's days per month, the normative months, the comparison with
// the metered months and the savings potential.
#include "envelope/rdp_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

using rdp::Months;

// Months holds nine values, September at index 0 through May at index 8. The start and end days
// both count, so 15 September gives 16 days (15 … 30) and 15 May gives 15.
TEST(RdpPeriod, DaysOfEachMonthBothEndsCounted)
{
    struct Case {
        const char* name;
        int startMonth, startDay, endMonth, endDay;
        bool leap;
        Months days;
        double total;
    };
    // The sixth case crosses the new year by a single day on each side: 31 December and 1 January
    // give 1 each, 2 in all.
    const Case cases[] = {
        {"1 October … 30 April", rdp::October, 1, rdp::April, 30, false, {0, 31, 30, 31, 31, 28, 31, 30, 0}, 212},
        {"the same in a leap year", rdp::October, 1, rdp::April, 30, true, {0, 31, 30, 31, 31, 29, 31, 30, 0}, 213},
        {"15 September … 15 May", rdp::September, 15, rdp::May, 15, false, {16, 31, 30, 31, 31, 28, 31, 30, 15}, 243},
        {"15 September … 15 May, leap", rdp::September, 15, rdp::May, 15, true,
         {16, 31, 30, 31, 31, 29, 31, 30, 15}, 244},
        {"10 November … 20 February", rdp::November, 10, rdp::February, 20, true, {0, 0, 21, 31, 31, 20, 0, 0, 0}, 103},
        {"31 December … 1 January", rdp::December, 31, rdp::January, 1, false, {0, 0, 0, 1, 1, 0, 0, 0, 0}, 2},
        {"1 November … 31 March", rdp::November, 1, rdp::March, 31, false, {0, 0, 30, 31, 31, 28, 31, 0, 0}, 151},
    };
    for (const Case& c : cases) {
        // heatingPeriodDays sums the nine entries, for example 16 + 31 + 30 + 31 + 31 + 28 + 31 +
        // 30 + 15 = 243.
        const Months d = rdp::monthDaysInPeriod(c.startMonth, c.startDay, c.endMonth, c.endDay, c.leap);
        EXPECT_EQ(d, c.days) << c.name;
        EXPECT_EQ(rdp::heatingPeriodDays(d), c.total) << c.name;
    }
}

TEST(RdpPeriod, DayListsFitTheirMonths)
{
    // Start months run September to December and end months January to May; only February's length
    // depends on the leap flag.
    EXPECT_EQ(rdp::startMonthDays(rdp::September), 30);
    EXPECT_EQ(rdp::startMonthDays(rdp::October), 31);
    EXPECT_EQ(rdp::startMonthDays(rdp::November), 30);
    EXPECT_EQ(rdp::startMonthDays(rdp::December), 31);
    EXPECT_EQ(rdp::endMonthDays(rdp::January, false), 31);
    EXPECT_EQ(rdp::endMonthDays(rdp::February, false), 28);
    EXPECT_EQ(rdp::endMonthDays(rdp::February, true), 29);
    EXPECT_EQ(rdp::endMonthDays(rdp::March, true), 31);
    EXPECT_EQ(rdp::endMonthDays(rdp::April, false), 30);
    EXPECT_EQ(rdp::endMonthDays(rdp::May, false), 31);
    // keptDay keeps a chosen day that fits the month and otherwise takes the month's last day, so
    // 31 in a 30-day month becomes 30.
    EXPECT_EQ(rdp::keptDay(31, 30), 30);
    EXPECT_EQ(rdp::keptDay(29, 28), 28);
    EXPECT_EQ(rdp::keptDay(15, 28), 15);
}

TEST(RdpNormative, MonthsByCharacteristicVolumeAndDegreeDays)
{
    const Months temps = {8, 4.3, -1.9, -7.3, -10, -9.2, -4.3, 4.4, 8};
    const Months days = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    // The third argument is the indoor temperature that each month's temperature is subtracted
    // from. Results are rounded to one decimal, so 83,328 is compared as 83,3.
    const Months n = rdp::normativeMonths(0.4, 10000, 18, temps, days);
    // January: 0,4 · 10000 / 10⁶ · 28 · 24 · 31 = 83,328
    EXPECT_DOUBLE_EQ(n[4], 83.3);
    // October: 0,004 · 13,7 · 24 · 31 = 40,7712
    EXPECT_DOUBLE_EQ(n[1], 40.8);
    // A month without days in the period has no normative heat.
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[8], 0);
}

TEST(RdpComparison, TotalsUnderSupplyAndColdMonthOveruse)
{
    const Months normative = {0, 10, 20, 30, 30, 25, 20, 10, 0};
    const Months metered = {0, 12, 18, 30, 35, 25, 19, 11, 0};
    const Months design = {8, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 8};
    // Under-supply adds the shortfalls of November (2) and March (1). The overuse of October,
    // January and April is weighted by each month's design temperature above −26 (30,3, 15,8 and
    // 30,4), then divided by the span 20 − (−26) = 46 and by the metered total.
    const rdp::Comparison c = rdp::compare(metered, normative, design, -26, 20);
    EXPECT_DOUBLE_EQ(c.meteredTotal, 150);
    EXPECT_DOUBLE_EQ(c.normativeTotal, 145);
    EXPECT_DOUBLE_EQ(c.underSupply, 3);
    // (2 · 30,3 + 5 · 15,8 + 1 · 30,4) / 46 / 150
    EXPECT_NEAR(c.overuseRatio, 170.0 / 46 / 150, 1e-12);
    // 170 / 46 / 150 is about 0,02464, which roundExt3 takes to three decimals.
    EXPECT_DOUBLE_EQ(kv::roundExt3(c.overuseRatio), 0.025);
}

TEST(RdpComparison, NoOveruseGivesNoRatioEvenWithoutATemperatureSpan)
{
    const Months normative = {0, 10, 20, 30, 30, 25, 20, 10, 0};
    const Months metered = {0, 9, 20, 29, 30, 25, 20, 10, 0};
    const Months design{};
    // No month exceeds its normative heat, so the zero span 20 − 20 is never divided by; October
    // and December fall short by 1 each.
    const rdp::Comparison c = rdp::compare(metered, normative, design, 20, 20);
    EXPECT_EQ(c.overuseRatio, 0);
    EXPECT_DOUBLE_EQ(c.underSupply, 2);
    // With overuse the span t_in − t_d is a divisor.
    EXPECT_THROW(rdp::compare(normative, metered, design, 20, 20), ProgramError);
}

namespace {

// Two months of ten days at −10 °C, t_in 20 °C, t_d −25 °C, V 1000 m³: the
// metered 14,4 Gcal give q_act = 1 and a degree-day share of 7,2 Gcal a month.
rdp::PotentialInputs twoMonths(double january, double february)
{
    rdp::PotentialInputs in;
    in.temps = {8, 4, -2, -7, -10, -10, -4, 4, 8};
    in.days = {0, 0, 0, 0, 10, 10, 0, 0, 0};
    in.metered = {0, 0, 0, 0, january, february, 0, 0, 0};
    in.indoorTemp = 20;
    in.designOutdoorTemp = -25;
    in.periodMeanTemp = -4;
    in.volume = 1000;
    return in;
}

} // namespace

TEST(RdpPotential, OverheatedAndUnderheatedMonthsRaiseTheEffectiveTemperatureAlike)
{
    // January's metered heat means 22 °C inside, February's 18 °C: both count 21 °C.
    const rdp::Potential p = rdp::potential(twoMonths(7.68, 6.72));
    EXPECT_EQ(kv::floatToStr(p.shownCharacteristic), "1");
    EXPECT_DOUBLE_EQ(p.effectiveIndoorTemp, 21);
    EXPECT_EQ(p.indoorTempMonthCount, 2);
    // 100 · (1 − 24 · 46 / (25 · 45))
    EXPECT_DOUBLE_EQ(p.p1, 1.87);
    // January exceeds its share by 0,48: · 15 / 45 / 14,4 and / 14,4.
    EXPECT_DOUBLE_EQ(p.p2, 1.11);
    // P3 is January's excess over the metered total: 0,48 / 14,4 = 3,33 %.
    EXPECT_DOUBLE_EQ(p.p3, 3.33);
    // 1,87 + 1,11 + 3,33 = 6,31, shown with one decimal.
    EXPECT_DOUBLE_EQ(p.totalPotential, 6.3);
    EXPECT_DOUBLE_EQ(p.normativeConsumption, 13.5);  // 0,9369 · 14,4
    // 1 − 0,0631 = 0,9369, kept to three decimals.
    EXPECT_DOUBLE_EQ(p.normativeCharacteristic, 0.937);
    // By q_rn: 0,937 · 1000 · 30 / 10⁶ · 10 · 24; months without days get nothing.
    const Months expected = {0, 0, 0, 0, 6.7, 6.7, 0, 0, 0};
    EXPECT_EQ(p.normMonthlyHeat, expected);
}

TEST(RdpPotential, ConsumptionFollowingTheDegreeDaysHasNoExcess)
{
    // Metered 7,2 in each month equals its degree-day share and implies 20 °C inside, so T_eff
    // stays at t_in and the characteristic stays 1.
    const rdp::Potential p = rdp::potential(twoMonths(7.2, 7.2));
    EXPECT_DOUBLE_EQ(p.effectiveIndoorTemp, 20);
    EXPECT_EQ(p.p1, 0);
    EXPECT_EQ(p.p2, 0);
    EXPECT_EQ(p.p3, 0);
    EXPECT_DOUBLE_EQ(p.normativeCharacteristic, 1);
}

TEST(RdpPotential, NothingMeteredAndZeroDivisors)
{
    // With nothing metered, no month implies an indoor temperature, so none is counted and T_eff
    // stays at t_in.
    const rdp::Potential none = rdp::potential(twoMonths(0, 0));
    EXPECT_EQ(none.actualCharacteristic, 0);
    EXPECT_EQ(none.totalPotential, 0);
    EXPECT_EQ(none.indoorTempMonthCount, 0);
    EXPECT_DOUBLE_EQ(none.effectiveIndoorTemp, 20);

    // Each of the three cases below starts from the same inputs that calculate above and must
    // throw ProgramError.
    rdp::PotentialInputs in = twoMonths(7.68, 6.72);
    in.volume = 0;
    EXPECT_THROW(rdp::potential(in), ProgramError);
    in = twoMonths(7.68, 6.72);
    // A t_d equal to t_in makes the span t_in − t_d zero.
    in.designOutdoorTemp = 20;
    EXPECT_THROW(rdp::potential(in), ProgramError);
    in = twoMonths(7.68, 6.72);
    // An indoor −10 °C also equals the temperature of both months with days, which leaves them no
    // degree-days.
    in.indoorTemp = -10; // the mean outdoor temperature of the period
    EXPECT_THROW(rdp::potential(in), ProgramError);
}
