// The consumption-dynamics analysis: the calculation step, the closing values, the
// mode-1 fit with its findings and its bound, the pump flows and the duty-point
// rule, and the report's derived values with the energy class.
#include "envelope/adp_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

using kv::floatToStr;

namespace {

// 12000 m³, t_n −28, 1 October … 30 April, Moscow's months, metered 95 … 110.
adp::Inputs building()
{
    // Nine months are indexed from 0, September, to 8, May. September and May have no days and no
    // metered heat. The seven heating months add up to 212 days and 1070 of heat.
    adp::Inputs in;
    in.designOutdoorTemp = -28;
    in.volume = 12000;
    in.days = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    in.temps = {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9};
    in.metered = {0, 95, 140, 180, 205, 180, 160, 110, 0};
    return in;
}

// floatToStr writes a decimal comma, so the expected texts read like "-3,4".
QString text(double v) { return floatToStr(v); }

} // namespace

TEST(AnalysisCalc, StepAtTheIndoorTemperature)
{
    // Z is 31+30+31+31+28+31+30 = 212 days and Q is 95+140+180+205+180+160+110 = 1070. The
    // expected tm of -3,4 equals the day-weighted mean of the seven heating-month temperatures,
    // -725,1 / 212 = -3,42. The expected qa of 0,748 equals 1070·10⁹ / (12000 · 23,42 · 212 · 24).
    const adp::Step s = adp::step(building(), 20);
    EXPECT_EQ(s.Z, 212);
    EXPECT_EQ(s.Q, 1070);
    // roundExt1 rounds to one decimal before formatting, so the comparison is not sensitive to
    // trailing digits.
    EXPECT_EQ(text(kv::roundExt1(s.tm)), "-3,4");
    EXPECT_EQ(text(kv::roundExt1(s.N)), "1070,1");
    EXPECT_EQ(text(s.qa), "0,748");
    EXPECT_EQ(text(s.qn), "0,748");
    EXPECT_EQ(text(kv::roundExt1(s.over)), "16,1");
    EXPECT_EQ(text(kv::roundExt1(s.under)), "16,2");
    EXPECT_EQ(text(adp::lowestIndoor(s.indoor)), "18,5");
    EXPECT_EQ(text(adp::highestIndoor(s.indoor)), "21,4");
    // September and May have no metered heat: out of every sum and temperature.
    EXPECT_EQ(s.days[0], 0);
    EXPECT_EQ(s.temps[8], 0);
    EXPECT_EQ(s.indoor[0], 0);
    EXPECT_EQ(s.normative[8], 0);
}

// When no month is above zero, lowestIndoor returns 100 and highestIndoor returns 1, its starting
// values.
TEST(AnalysisCalc, ExtremesWithoutMonthsAboveZero)
{
    const adp::Months none{};
    EXPECT_EQ(adp::lowestIndoor(none), 100.0);
    EXPECT_EQ(adp::highestIndoor(none), 1.0);
    // The -2 and the zeros are passed over, so only 0,5 and 150 count as the extremes.
    const adp::Months some = {0, -2, 0.5, 150, 0, 0, 0, 0, 0};
    EXPECT_EQ(adp::lowestIndoor(some), 0.5);
    EXPECT_EQ(adp::highestIndoor(some), 150);
}

TEST(AnalysisCalc, ClosingValuesAndSchedules)
{
    const adp::Inputs in = building();
    const adp::Step s = adp::step(in, 20);
    const adp::Misregulation m = adp::misregulation(s, 20, -28);
    EXPECT_EQ(text(m.coefficient), "0,82");
    EXPECT_EQ(text(m.potential), "2,33");
    // The expected 0,431 equals qn · V · (tv − tn) = 0,748 · 12000 · 48 = 430 848, expressed in
    // millions.
    const double load = adp::designLoad(s.qn, in.volume, 20, -28);
    EXPECT_EQ(text(kv::roundExt3(load)), "0,431");
    struct Case {
        const char* schedule;
        const char* flow;
        const char* supplyLine;
        const char* bypass;
    };
    // A schedule is supply/return written with three digits. The expected design flows equal 0,431
    // divided by the temperature difference, times 1000: 60 gives 7,18, 25 gives 17,23, and 80
    // gives 5,39. Only the bypass flow changes between the cases, and it falls to 0 at 095/70.
    const Case cases[] = {{"130/70", "7,18", "19", "11,1"}, {"095/70", "17,23", "19", "0"},
                          {"150/70", "5,39", "19", "13"}};
    for (const Case& c : cases) {
        const adp::Schedule sch = adp::parseSchedule(c.schedule);
        EXPECT_EQ(text(adp::designFlow(load, sch)), c.flow) << c.schedule;
        const adp::PumpFlows f = adp::pumpFlows(s.qn, in.volume, 20, -28, sch);
        EXPECT_EQ(text(f.supplyLine), c.supplyLine) << c.schedule;
        EXPECT_EQ(text(f.bypass), c.bypass) << c.schedule;
    }
}

// Each case makes a divisor of the step zero. step must throw a ProgramError with the analysis
// message rather than return a result.
TEST(AnalysisCalc, ZeroDivisorsAreRefusedWithAMessage)
{
    struct Case {
        const char* what;
        adp::Inputs in;
        double tv;
    };
    std::vector<Case> cases;
    adp::Inputs noMonth = building();
    // Clearing every metered month leaves no heating month at all.
    noMonth.metered = {};
    cases.push_back({"no metered month", noMonth, 20});
    adp::Inputs noVolume = building();
    noVolume.volume = 0;
    cases.push_back({"V = 0", noVolume, 20});
    cases.push_back({"tv = tn", building(), -28});
    adp::Inputs flat = building();
    // Every temperature at 5 makes tm 5, which equals the chosen tv.
    flat.temps = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    cases.push_back({"tv = tm", flat, 5});
    for (const Case& c : cases) {
        try {
            adp::step(c.in, c.tv);
            ADD_FAILURE() << c.what;
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.message().startsWith("Анализ не может быть произведен")) << c.what;
        }
    }
    // A supply equal to the return gives designFlow a zero temperature difference.
    EXPECT_THROW(adp::designFlow(0.4, adp::parseSchedule("070/70")), ProgramError);
    // The Schedule is built directly from its two temperatures, without parseSchedule.
    EXPECT_THROW(adp::pumpFlows(0.7, 12000, 20, -28, adp::Schedule{130, 95}), ProgramError);
    EXPECT_THROW(adp::parseSchedule("abc/70"), ProgramError);
}

TEST(AnalysisCalc, ModeOneOnTheMinimumAndMaximumOfModeZeroRaisesNothing)
{
    // Passing mode 0's own extremes, 18,5 and 21,4 from the step above, leaves both fitted
    // temperatures at tv and raises no finding.
    const adp::Mode1 r = adp::mode1(building(), 20, 18.5, 21.4);
    EXPECT_TRUE(r.findings.isEmpty()) << r.findings.join("|").toStdString();
    EXPECT_FALSE(r.infiltration);
    EXPECT_EQ(r.tvA, 20);
    EXPECT_EQ(r.tvB, 20);
    EXPECT_EQ(text(r.effective.temp), "20,3");
    // The effective temperature is taken over the seven heating months.
    EXPECT_EQ(r.effective.months, 7);
}

TEST(AnalysisCalc, ModeOneFindings)
{
    // A minimum below the computed one lowers tv: infiltration. A maximum above
    // raises tv: ventilation.
    const adp::Mode1 low = adp::mode1(building(), 20, 15, 21.4);
    EXPECT_TRUE(low.infiltration);
    EXPECT_EQ(low.findings, QStringList{adp::kInfiltrationFinding});
    EXPECT_LT(low.tvA, 20);

    // A month heated far below the others: the cold-period schedule finding on the
    // extremes of mode 0.
    adp::Inputs uneven = building();
    // Index 4 is January, counting from September at 0.
    uneven.metered[4] = 120; // January
    const adp::Step s = adp::step(uneven, 20);
    const adp::Mode1 cold = adp::mode1(uneven, 20, adp::lowestIndoor(s.indoor), adp::highestIndoor(s.indoor));
    EXPECT_FALSE(cold.infiltration);
    EXPECT_TRUE(cold.findings.contains(adp::kLowScheduleFinding)) << cold.findings.join("|").toStdString();

    const adp::Mode1 high = adp::mode1(building(), 20, 18.5, 25);
    EXPECT_FALSE(high.infiltration);
    EXPECT_EQ(high.findings, QStringList{adp::kVentilationFinding});
    EXPECT_GT(high.tvB, 20);

    // An autumn month heated far above the others: the transition-period schedule.
    adp::Inputs warmAutumn = building();
    // Index 1 is October.
    warmAutumn.metered[1] = 160; // October
    const adp::Step w = adp::step(warmAutumn, 20);
    const adp::Mode1 hot =
        adp::mode1(warmAutumn, 20, adp::lowestIndoor(w.indoor), adp::highestIndoor(w.indoor));
    EXPECT_TRUE(hot.findings.contains(adp::kHighScheduleFinding)) << hot.findings.join("|").toStdString();

    // A minimum above the computed one raises tvA over tv: the electricity finding.
    const adp::Mode1 warm = adp::mode1(building(), 20, 21, 21.4);
    ASSERT_FALSE(warm.findings.isEmpty());
    EXPECT_TRUE(warm.findings.last().startsWith(adp::kElectricityFinding));
    // The electricity finding ends with a power figure in MW.
    EXPECT_TRUE(warm.findings.last().endsWith(" МВт"));
    EXPECT_GT(warm.tvA, 20);
}

TEST(AnalysisCalc, AFitThatDoesNotSettleStopsWithAMessage)
{
    // No month temperature can reach 500 °C: the minimum fit would climb for ever.
    try {
        adp::mode1(building(), 20, 500, 21.4);
        ADD_FAILURE() << "the fit ended";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().contains("1000 шагов")) << e.message().toStdString();
    }
}

TEST(AnalysisCalc, DutyPointRuleAtTheFixedHead)
{
    struct Case {
        const char* what;
        adp::PumpRow row;
        double flow;
        int n1, n2;
    };
    // A PumpRow lists Hmi, Hma, Gmi and Gma, and the head is fixed at 6,5 m. The rh in the
    // comments equals (6,5 − Hmi) / (Hma − Hmi), for example (6,5 − 2) / 9 = 0,5. n1 is 1 when 6,5
    // lies in the head range, including both ends. n2 also needs the flow at the duty point. A
    // range of zero width, in head or in flow, never gives n2.
    const Case cases[] = {
        {"in range, at the point", {2, 11, 1, 20}, 10.5, 1, 1}, // rh 0,5, rg 0,5
        {"in range, flow too high", {2, 11, 1, 20}, 19, 1, 0},
        {"in range, flow too low", {2, 11, 1, 20}, 1, 1, 0},
        {"range ends at 6,5 m", {3, 6.5, 1, 20}, 1, 1, 1},  // rh 1, rg 1
        {"range starts at 6,5 m", {6.5, 10, 1, 20}, 20, 1, 1}, // rh 0, rg 0
        {"head out of range", {7, 12, 1, 20}, 10, 0, 0},
        {"Hma = Hmi", {6.5, 6.5, 1, 20}, 10, 1, 0},
        {"Gma = Gmi", {2, 11, 5, 5}, 5, 1, 0},
    };
    for (const Case& c : cases) {
        const adp::PumpMarks m = adp::pumpDutyPointMatch(c.row, c.flow);
        EXPECT_EQ(m.n1, c.n1) << c.what;
        EXPECT_EQ(m.n2, c.n2) << c.what;
    }
}

TEST(AnalysisCalc, EnergyClassBounds)
{
    // Each pair sits on either side of a class boundary. Above 76 is E, 76 down to 6 is D, below 6
    // down to -9 is C, below -9 down to -50 is B, and below -50 is A.
    const std::pair<double, const char*> cases[] = {{76.1, "E"}, {76, "D"}, {6, "D"},   {5.9, "C"},
                                                    {-9, "C"},   {-9.1, "B"}, {-50, "B"}, {-50.1, "A"}};
    for (const auto& [deviation, letter] : cases)
        EXPECT_EQ(adp::energyClass(deviation), letter) << deviation;
}

TEST(AnalysisCalc, ReportValues)
{
    adp::ReportInputs in;
    in.tn = -28;
    in.tavg = -3.1;
    in.temps = {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9};
    in.days = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    in.heatingDays = 212;
    in.tv = 20;
    in.Q = 1070;
    in.over = 16.1;
    in.misregulation = 0.82;
    in.qa = 0.748;
    in.ta = 20;
    in.te = 20.3;
    in.normativeCharacteristic = 0.43;
    in.calculatedNormative = 1012.5;
    in.calculatedCharacteristic = 0.7;
    const adp::ReportValues r = adp::reportValues(in);
    // The expected values check out against the inputs. 4897,2 = (20 − (−3,1)) · 212. 1,5 % = 16,1
    // / 1070 · 100. 74 % = (0,748 − 0,43) / 0,43 · 100. 43,8 = 1012,5 / 23,1, and it is 4,3 % of
    // 1012,5. The watt figures are 0,748 · 1,163 = 0,87 and 0,7 · 1,163 = 0,814.
    EXPECT_EQ(text(r.degreeDays), "4897,2");
    EXPECT_EQ(text(r.overPercent), "1,5");
    EXPECT_EQ(text(r.misregulationPercent), "0,8");
    EXPECT_EQ(text(r.regulationShare), "0,7");
    EXPECT_EQ(text(r.totalPotential), "3");
    EXPECT_EQ(text(r.deviation), "74");
    EXPECT_EQ(r.energyClass, "D");
    EXPECT_EQ(text(r.perDegree), "43,8");
    EXPECT_EQ(text(r.percentPerDegree), "4,3");
    EXPECT_EQ(text(r.qaWatts), "0,87");
    EXPECT_EQ(text(r.qcWatts), "0,814");
    EXPECT_EQ(text(r.periodMeanTemp), "-3,4");

    struct Spoil {
        const char* what;
        void (*apply)(adp::ReportInputs&);
    };
    // Each spoil makes one divisor of the report zero, and every one must throw.
    const Spoil spoils[] = {
        {"Q = 0", [](adp::ReportInputs& i) { i.Q = 0; }},
        {"ta = tavg", [](adp::ReportInputs& i) { i.ta = i.tavg; }},
        {"ta = tn", [](adp::ReportInputs& i) { i.ta = i.tn; }},
        {"te = tavg", [](adp::ReportInputs& i) { i.te = i.tavg; }},
        {"slot 164 = 0", [](adp::ReportInputs& i) { i.normativeCharacteristic = 0; }},
        {"no heating days", [](adp::ReportInputs& i) { i.days = {}; i.heatingDays = 0; }},
    };
    for (const Spoil& s : spoils) {
        adp::ReportInputs bad = in;
        s.apply(bad);
        EXPECT_THROW(adp::reportValues(bad), ProgramError) << s.what;
    }
}

TEST(AnalysisCalc, EnvelopeFindings)
{
    // With 3 and no flag there is no finding. The flag alone adds the window finding. A first
    // argument of -1 adds the window finding and the insulation finding, in that order.
    EXPECT_TRUE(adp::envelopeFindings(3, 0, false).isEmpty());
    EXPECT_EQ(adp::envelopeFindings(3, 0, true), QStringList{adp::kWindowFinding});
    EXPECT_EQ(adp::envelopeFindings(-1, 0, false), (QStringList{adp::kWindowFinding, adp::kInsulationFinding}));
    // Between the two thresholds: only the windows.
    EXPECT_EQ(adp::envelopeFindings(10, -10.2, false), QStringList{adp::kWindowFinding});
}
