// The numbers of the report documents: each function with a table of cases, the
// refusals naming the value that would have divided by zero.
#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "reports/pr6_calc.h"

#include <gtest/gtest.h>

namespace {

// Formats a value as the program prints it, with no rounding of its own, so the expected texts use
// a comma as the decimal separator ("0,171").
QString t(double x)
{
    return kv::floatToStr(x);
}
// Rounds to one decimal with kv::roundDbl1 before formatting, for values whose further digits the
// cases do not pin down.
QString r1(double x)
{
    return kv::floatToStr(kv::roundDbl1(x));
}
QString r3(double x)
{
    return kv::floatToStr(kv::roundDbl3(x));
}

// The message of the ProgramError `f` throws, "" when it throws none.
template <typename F>
QString refusal(F f)
{
    // Only ProgramError is caught, so any other exception leaves the test. A call that returns
    // normally gives the empty string, which the isEmpty() checks rely on.
    try {
        f();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(ReportNumbers, EconomicsOfAMeasure)
{
    struct Case {
        double q, s, tariff, cost;
        const char *heat, *money, *payback;
    };
    // Each row traces as heat = q·s, money = heat·tariff in thousands and payback = cost/money:
    // 850·0,06 = 51, 51·1480 = 75 480 → 75,5, and 120/75,5 ≈ 1,6.
    const Case cases[] = {
        {850, 0.06, 1480, 120, "51", "75,5", "1,6"},
        {1100, 0.074, 1650, 0, "81,4", "134,3", "0"},      // no cost: repaid at once
        {640, 0.123, 1480, 310.5, "78,7", "116,5", "2,7"},
    };
    for (const Case& c : cases) {
        const pr6::Economics e = pr6::measureEconomics(c.q, c.s, c.tariff, c.cost);
        EXPECT_EQ(t(e.heatSaved), c.heat) << c.q;
        EXPECT_EQ(t(e.money), c.money) << c.q;
        EXPECT_EQ(t(e.simplePayback), c.payback) << c.q;
    }
    // No money saved: the payback has nothing to divide by.
    for (const auto& [q, s, tariff] : {std::tuple{850.0, 0.06, 0.0}, {0.0, 0.06, 1480.0}, {850.0, 0.0, 1480.0}})
        EXPECT_TRUE(refusal([&] { pr6::measureEconomics(q, s, tariff, 120); }).contains("Экономия в денежном выражении"));
}

TEST(ReportNumbers, DesignHeatLoad)
{
    // The cases fit q·V·(inside − outside)·10⁻⁶: 0,31·12 000·46 = 171 120 → 0,171. Equal
    // temperatures give zero rather than a refusal.
    EXPECT_EQ(t(pr6::designHeatLoad(0.31, 12000, 20, -26)), "0,171");
    EXPECT_EQ(t(pr6::designHeatLoad(0.4, 22500, 18, -28)), "0,414");
    EXPECT_EQ(t(pr6::designHeatLoad(0.39, 5000, 16, -28)), "0,086");
    EXPECT_EQ(t(pr6::designHeatLoad(0.42, 5000, 16, -28)), "0,092");
    EXPECT_EQ(t(pr6::designHeatLoad(0.36, 5000, 16, -28)), "0,079");
    EXPECT_EQ(t(pr6::designHeatLoad(0.36, 5000, 16, 16)), "0"); // no temperature difference: no load
}

namespace {

// Measure row 3: cost 450,5 thousand, implemented in 2013, 100 000 roubles saved in
// the first year, growing by 10 % a year.
TTeoTables cashFlowTables(int paybackYears)
{
    TTeoTables t;
    t.teoIndexedCost[3] = 450.5;
    t.teoYearIndex[3] = 1;
    t.teoPaybackYears[3] = paybackYears;
    double saving = 100000;
    // Years 1 … 19 of row 3 hold 100 000·1,1^(k−1), so the flow reads the first savings as 100,
    // 110 and 121 thousand.
    for (int k = 1; k <= 19; ++k) {
        t.teoCashFlow[k][3] = saving;
        saving *= 1.1;
    }
    return t;
}

} // namespace

TEST(ReportNumbers, CashFlowOfAMeasure)
{
    const pr6::CashFlow f = pr6::measureCashFlow(cashFlowTables(4), 3);
    // A payback of 4 gives payback + 5 = 9 years of rows.
    ASSERT_EQ(f.rows.size(), 9u);
    QStringList fak;
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        EXPECT_EQ(f.rows[i].nom, int(i) + 1);
        EXPECT_EQ(f.rows[i].nor, 2014 + int(i));
        fak << t(f.rows[i].fak);
    }
    // Each fak is the savings so far less the indexed cost: −450,5 + 100 = −350,5, then −350,5 +
    // 110 = −240,5.
    EXPECT_EQ(fak.join(" "), "-350,5 -240,5 -119,5 13,6 160 321,1 498,2 693,1 907,4");
    // The cumulative balance runs the other way, cost less savings, so it is the last fak with its
    // sign turned.
    EXPECT_EQ(r1(f.cumulative), "-907,4");
}

TEST(ReportNumbers, CashFlowStopsAfterTheYearsTheTablesHold)
{
    struct Case {
        int payback;
        std::size_t rows;
    };
    // Row counts follow payback + 5, cut to 0 … 19. A payback of 14 or more stops at the 19 years
    // the tables hold, 0 gives 5 rows, and −5 or below gives none.
    for (const Case& c : {Case{14, 19}, Case{16, 19}, Case{19, 19}, Case{0, 5}, Case{-5, 0}, Case{-7, 0}}) {
        const pr6::CashFlow f = pr6::measureCashFlow(cashFlowTables(c.payback), 3);
        EXPECT_EQ(f.rows.size(), c.rows) << c.payback;
        if (!f.rows.empty()) {
            // The last row's year is 2013 plus the row count, because the rows start one year
            // after the measure.
            EXPECT_EQ(f.rows.back().nor, 2013 + int(c.rows)) << c.payback;
        }
    }
    // No rows: the running balance stays at the indexed cost.
    EXPECT_EQ(t(pr6::measureCashFlow(cashFlowTables(-5), 3).cumulative), "450,5");
}

TEST(ReportNumbers, WindowReplacementSavings)
{
    // The total saving checked is transmission plus infiltration; a1 and a2 are compared only as
    // rounded values.
    const pr6::WindowSavings w = pr6::windowSavings(120, 0.4, 0.62, 6, 214, 18, -3.1);
    EXPECT_EQ(r1(w.transmission), "11,5");
    EXPECT_EQ(r1(w.infiltration), "7,8");
    EXPECT_EQ(r1(w.a1), "1,4");
    EXPECT_EQ(r1(w.a2), "0,8");
    EXPECT_EQ(r1(w.transmission + w.infiltration), "19,3");
    // The new windows' permeability: no infiltration saving; a tighter old window
    // makes it negative.
    EXPECT_EQ(t(pr6::windowSavings(120, 0.4, 0.62, 3.5, 214, 18, -3.1).infiltration), "0");
    EXPECT_LT(pr6::windowSavings(120, 0.4, 0.62, 3, 214, 18, -3.1).infiltration, 0);
    // The second and third arguments are divisors, and each zero is refused with a message naming
    // its window.
    EXPECT_TRUE(refusal([] { pr6::windowSavings(120, 0, 0.62, 6, 214, 18, -3.1); }).contains("существующих окон"));
    EXPECT_TRUE(refusal([] { pr6::windowSavings(120, 0.4, 0, 6, 214, 18, -3.1); }).contains("стеклопакета"));
}

TEST(ReportNumbers, MixingPumpFlows)
{
    struct Case {
        double qd, t1, t2;
        const char *g, *u, *bypass, *supply;
    };
    // The cases fit g = Qd·1000/(T1 − T2), u = (T1 − 95)/(95 − T2), bypass = 1,1·g·u and supply =
    // 1,1·Qd·1000/(95 − T2). For example 414/60 = 6,9, 35/25 = 1,4, 6,9·1,4·1,1 ≈ 10,6 and
    // 1,1·414/25 ≈ 18,2; at T1 = 95 the mixing and bypass fall to zero.
    const Case cases[] = {
        {0.414, 130, 70, "6,9", "1,4", "10,6", "18,2"},
        {0.5, 130, 70, "8,3", "1,4", "12,8", "22"},
        {0.414, 95, 70, "16,6", "0", "0", "18,2"},
    };
    for (const Case& c : cases) {
        const pr6::AutomationFlows a = pr6::automationFlows(c.qd, c.t1, c.t2);
        EXPECT_EQ(r1(a.networkFlow), c.g) << c.t1;
        EXPECT_EQ(r1(a.mixing), c.u) << c.t1;
        EXPECT_EQ(r1(a.bypassPump), c.bypass) << c.t1;
        EXPECT_EQ(r1(a.supplyPump), c.supply) << c.t1;
    }
    // T1 = T2 and T2 = 95 each zero one of those differences, and each refusal names its own
    // difference.
    EXPECT_TRUE(refusal([] { pr6::automationFlows(0.4, 70, 70); }).contains("T1 − T2"));
    EXPECT_TRUE(refusal([] { pr6::automationFlows(0.4, 130, 95); }).contains("95 − T2"));
}

TEST(ReportNumbers, StandbyHeating)
{
    pr6::StandbyInputs in;
    in.q = 640;
    in.days = 214;
    in.hours = 1800;
    in.indoor = 18;
    in.outdoor = -28;
    in.periodMean = -3.1;
    in.setBack = 14;
    in.designLoad = 0.2;
    const pr6::Standby s = pr6::standby(in);
    // periodHours is days·24 (214·24 = 5136), and loweredHours is what is left after the occupied
    // hours (5136 − 1800 = 3336).
    EXPECT_EQ(t(s.periodHours), "5136");
    EXPECT_EQ(t(s.loweredHours), "3336");
    // loadFromUse traces as q·(indoor − outdoor)/(periodHours·(indoor − periodMean)):
    // 640·46/(5136·21,1) ≈ 0,272.
    EXPECT_EQ(t(s.loadFromUse), "0,272");
    // withStandby traces as q·(hours + loweredHours·(setBack − periodMean)/(indoor −
    // periodMean))/periodHours: 640·(1800 + 3336·17,1/21,1)/5136 ≈ 561,2. saved is then 640 −
    // 561,2 = 78,8, which is 12,3 % of q.
    EXPECT_EQ(r1(s.withStandby), "561,2");
    EXPECT_EQ(r1(s.saved), "78,8");
    EXPECT_EQ(r1(s.savedPercent), "12,3");

    pr6::StandbyInputs b;
    b.q = 1000;
    b.days = 200;
    b.hours = 2000;
    b.indoor = 20;
    b.outdoor = -26;
    b.periodMean = -2;
    b.setBack = 16;
    const pr6::Standby s2 = pr6::standby(b);
    EXPECT_EQ(t(s2.loweredHours), "2800");
    EXPECT_EQ(t(s2.loadFromUse), "0,436");
    EXPECT_EQ(r1(s2.withStandby), "893,9");
    EXPECT_EQ(r1(s2.saved), "106,1");
    EXPECT_EQ(r1(s2.savedPercent), "10,6");
    // Set back to the period's mean: only the occupied hours take heat.
    b.setBack = b.periodMean;
    // With setBack equal to periodMean the lowered-hours term is zero, leaving
    // q·hours/periodHours.
    EXPECT_EQ(r1(pr6::standby(b).withStandby), r1(1000.0 * 2000 / 4800));

    // Each divisor named.
    const struct {
        // The member pointer picks which input the loop overwrites. The value 18 for periodMean
        // and outdoor equals indoor, which zeroes indoor − periodMean or indoor − outdoor.
        double pr6::StandbyInputs::*field;
        double value;
        const char* named;
    } zeros[] = {{&pr6::StandbyInputs::q, 0, "потребление"},
                 {&pr6::StandbyInputs::days, 0, "Продолжительность"},
                 {&pr6::StandbyInputs::periodMean, 18, "средней температуры"},
                 {&pr6::StandbyInputs::outdoor, 18, "расчетной наружной"}};
    for (const auto& z : zeros) {
        pr6::StandbyInputs c = in;
        // Each case edits a copy of the first inputs, so only one value departs from a set that
        // otherwise succeeds.
        c.*z.field = z.value;
        EXPECT_TRUE(refusal([&] { pr6::standby(c); }).contains(z.named)) << z.named;
    }
}

TEST(ReportNumbers, DewPointByMagnus)
{
    EXPECT_EQ(r1(pr6::dewPoint(20, 55)), "10,7");
    EXPECT_EQ(r1(pr6::dewPoint(20, 50)), "9,3");
    // A relative humidity of 0 is refused; the message's wording is not checked.
    EXPECT_FALSE(refusal([] { pr6::dewPoint(20, 0); }).isEmpty());
}

TEST(ReportNumbers, InsulatedCoefficients)
{
    // reduced traces as first·second/third (0,28·8000/3200 = 0,7), and transmission as reduced
    // less the fourth argument (0,7 − 0,15 = 0,55).
    const pr6::Insulated a = pr6::insulatedCoefficients(0.28, 8000, 3200, 0.15);
    EXPECT_EQ(r3(a.reduced), "0,7");
    EXPECT_EQ(r3(a.transmission), "0,55");
    const pr6::Insulated b = pr6::insulatedCoefficients(0.3, 10000, 4000, 0.2);
    EXPECT_EQ(r3(b.reduced), "0,75");
    EXPECT_EQ(r3(b.transmission), "0,55");
    EXPECT_TRUE(refusal([] { pr6::insulatedCoefficients(0.3, 10000, 0, 0.2); }).contains("площадь"));
}

TEST(ReportNumbers, LayerCountFromTheConductivityTexts)
{
    struct Case {
        QStringList layers2to5;
        int count;
    };
    // The count is 1 for the first layer plus the texts before the first exact "0"; "0,0" and the
    // empty text still count as layers.
    const Case cases[] = {
        {{"0,5", "0", "0,3", "0,2"}, 2},   // a gap ends the construction
        {{"0", "0,4", "0,3", "0,2"}, 1},
        {{"0,5", "0,4", "0,3", "0,2"}, 5},
        {{"0,5", "0,4", "0,3", "0"}, 4},
        {{"0,5", "0,0", "", "0,2"}, 5},    // only the exact "0" ends the count
        {{"0", "0", "0", "0"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pr6::layerCount(c.layers2to5), c.count) << c.layers2to5.join("|").toStdString();
}

TEST(ReportNumbers, EnergyClassBands)
{
    struct Case {
        double d;
        const char* cls;
    };
    // The bands are: above 76 is E, 6 to 76 is D, −9 to below 6 is C, −50 to below −9 is B, and
    // below −50 is A. Each boundary value sits beside a neighbour just across it.
    const Case cases[] = {{76.1, "E"}, {76.0, "D"}, {6.0, "D"}, {5.9, "C"}, {0, "C"}, {-9.0, "C"},
                          {-9.1, "B"}, {-50.0, "B"}, {-50.1, "A"}};
    for (const Case& c : cases)
        EXPECT_EQ(pr6::energyClassOfDeviation(c.d), c.cls) << c.d;
    EXPECT_EQ(pr6::energyClassOf(0.45, 0.3, "q"), "D");
    EXPECT_EQ(pr6::energyClassOf(0.26, 0.3, "q"), "B");
    EXPECT_EQ(pr6::energyClassOf(0.3, 0.3, "q"), "C");
    // The deviation is (actual − norm)/norm·100: (0,26 − 0,3)/0,3·100 ≈ −13,3, which falls in band
    // B. A zero norm is refused with the third argument's text in the message.
    EXPECT_EQ(t(pr6::classDeviation(0.26, 0.3, "q")), "-13,3");
    EXPECT_TRUE(refusal([] { pr6::energyClassOf(0.45, 0, "Нормируемая характеристика"); })
                    .contains("Нормируемая характеристика равна 0"));
}

TEST(ReportNumbers, NormativeResistancesInKcalUnits)
{
    // Each case is the input times about 1,163, to 0,01: 2,68·1,163 ≈ 3,12.
    EXPECT_EQ(t(pr6::normativeResistanceKcal(2.68)), "3,12");
    EXPECT_EQ(t(pr6::normativeResistanceKcal(0.45)), "0,52");
    EXPECT_EQ(t(pr6::normativeResistanceKcal(3.03)), "3,52");
}

TEST(ReportNumbers, PeriodMeanAndShares)
{
    // September … May; 1 October to 30 April.
    const std::array<double, 9> temps = {9.1, 2.4, -4.9, -10.3, -13.7, -12.6, -6.4, 3.1, 11.2};
    const std::array<double, 9> days = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    // The mean is weighted by days. September and May carry 0 days, so the sum runs over 212 days:
    // −1274,8/212 ≈ −6,0.
    EXPECT_EQ(t(pr6::periodMeanTemp(temps, days)), "-6");
    // The sample object's months.
    const std::array<double, 9> sample = {8.0, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 8.0};
    EXPECT_EQ(t(pr6::periodMeanTemp(sample, days)), "-3,4");
    const std::array<double, 9> mild = {9.1, 4.8, -1.2, -6.6, -9.9, -8.7, -3.5, 3.9, 11.2};
    EXPECT_EQ(t(pr6::periodMeanTemp(mild, days)), "-3");
    // Half of October and of April.
    const std::array<double, 9> half = {0, 16, 30, 31, 31, 28, 31, 15, 0};
    // The expected value is the same weighting written out over 182 days and rounded to one
    // decimal.
    EXPECT_EQ(t(pr6::periodMeanTemp(mild, half)),
              t(kv::roundDbl1((4.8 * 16 - 1.2 * 30 - 6.6 * 31 - 9.9 * 31 - 8.7 * 28 - 3.5 * 31 + 3.9 * 15) / 182)));
    // A value-initialised days array makes every weight zero, and the call is refused.
    EXPECT_FALSE(refusal([&] { pr6::periodMeanTemp(temps, {}); }).isEmpty());

    // percentOf is part/whole·100 to 0,1: 0,41/325·100 ≈ 0,13 → 0,1, and 12,5/325·100 ≈ 3,8.
    EXPECT_EQ(t(pr6::percentOf(0.41, 325, "Q")), "0,1");
    EXPECT_EQ(t(pr6::percentOf(12.5, 325, "Q")), "3,8");
    EXPECT_TRUE(refusal([] { pr6::percentOf(12.5, 0, "Фактическое потребление"); })
                    .contains("Фактическое потребление равно 0"));
}
