// The heating analysis as plain functions, on the road's data: the sample school
// (5000 m³, 16 °C, −28 °C, season mean −3,1 °C), 1 October … 30 April, the
// sample's monthly temperatures and a winter of metered heat.
#include "envelope/adp_calc.h"
#include "envelope/rdp_calc.h"
#include "heating/ora_calc.h"
#include "heating/ora_report.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

namespace {

ora::Inputs road()
{
    ora::Inputs in;
    const double q[9] = {31, 26, 22, 12, 0, 0, 13, 21, 28};
    const double t[9] = {-10.2, -9.2, -4.3, 4.4, 8, 8, 4.3, -1.9, -7.3};
    const double z[9] = {31, 28, 31, 30, 0, 0, 31, 30, 31};
    for (int i = 0; i < 9; ++i)
        in.rows[i] = {q[i], t[i], z[i]};
    in.tn = -28;
    in.tv = 16;
    in.ts = -3.1;
    in.volume = 5000;
    in.designLoad = 0.088;
    return in;
}

QStringList shown(const std::array<double, 12>& f)
{
    QStringList out;
    for (double v : f)
        out << kv::floatToStr(v);
    return out;
}

} // namespace

TEST(HeatingAnalysisCalc, AutoRegulationModeOfTheRoad)
{
    const ora::Result r = ora::analyse(road());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The effective indoor temperature averages the seven months of the period
    // (16,4 °C): η 1,2 %, the potential crossing at 3 %.
    EXPECT_EQ(shown(r.fields), (QStringList{"212", "-3,4", "153", "148,4", "0,068", "0,31", "0,301", "0,297", "146,7",
                                            "0,97", "3", "4,2"}));
    EXPECT_EQ(kv::floatToStr(r.potential.effectiveTemp), "16,4");
    EXPECT_EQ(r.potential.effectiveTempMonths, 7);
    EXPECT_TRUE(r.potential.crossed);
    EXPECT_EQ(kv::floatToStr(r.potential.crossingSaving), "3");
    EXPECT_LE(r.potential.points.size(), 250u);
}

TEST(HeatingAnalysisCalc, LoadModeOfTheRoad)
{
    ora::Inputs in = road();
    in.loadMode = true;
    const ora::Result r = ora::analyse(in);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(kv::floatToStr(r.fields[3]), "197,7");
    EXPECT_EQ(kv::floatToStr(r.fields[4]), "0,088");
    EXPECT_EQ(kv::floatToStr(r.fields[6]), "0,4");
    EXPECT_EQ(kv::floatToStr(r.fields[9]), "0");
    EXPECT_EQ(kv::floatToStr(r.fields[10]), "32,2");
    EXPECT_EQ(kv::floatToStr(r.fields[11]), "1,2");
}

TEST(HeatingAnalysisCalc, NoCrossingStartsFromNoPotential)
{
    ora::Inputs in = road();
    in.volume = 20000;
    in.tv = 18;
    for (int i = 0; i < 9; ++i) {
        in.rows[i].consumption = 100;
        in.rows[i].days = 0;
    }
    in.rows[0].days = 31; // January
    in.rows[8].days = 31; // December
    const ora::Result r = ora::analyse(in);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.potential.crossed);
    EXPECT_EQ(r.potential.potentialConsumption, 0);
    EXPECT_EQ(r.potential.crossingSaving, 0);
    EXPECT_EQ(kv::floatToStr(r.fields[3]), "0");
    EXPECT_EQ(kv::floatToStr(r.fields[10]), "100");
    EXPECT_EQ(r.potential.points.size(), 250u);
}

TEST(HeatingAnalysisCalc, MissingDivisorsStopBeforeAnyResult)
{
    struct Case {
        const char* name;
        void (*change)(ora::Inputs&);
        const char* message;
    };
    const Case cases[] = {
        {"no consumption", [](ora::Inputs& in) { for (auto& m : in.rows) m.consumption = 0; },
         "Нет месяцев с потреблением"},
        {"no days", [](ora::Inputs& in) { for (auto& m : in.rows) m.days = 0; }, "Нет месяцев с потреблением"},
        {"no volume", [](ora::Inputs& in) { in.volume = 0; }, "Объем здания равен нулю"},
        {"tv = tn", [](ora::Inputs& in) { in.tn = 16; }, "равна наружной"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ora::Inputs in = road();
        c.change(in);
        const ora::Result r = ora::analyse(in);
        EXPECT_TRUE(r.error.startsWith("Расчет не возможен\r")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
    }
}

TEST(HeatingAnalysisCalc, RowsWithoutConsumptionAndTheEffectiveTemperature)
{
    ora::Rows rows{};
    for (int i = 0; i < 9; ++i)
        rows[i] = {10, 5, 30};
    rows[4] = {0, 8, 31};
    const auto zeroed = ora::zeroRowsWithoutConsumption(rows);
    EXPECT_TRUE(zeroed[4]);
    EXPECT_FALSE(zeroed[0]);
    EXPECT_EQ(rows[4].temp, 0);
    EXPECT_EQ(rows[4].days, 0);
    const ora::Sums s = ora::sums(rows);
    EXPECT_EQ(s.days, 240);
    EXPECT_EQ(s.consumption, 80);
    EXPECT_EQ(s.meanTemp, 5);

    // Seven rows at exactly 20 °C and two without days (May and September outside a
    // period of October … April): only the seven count, so 20, not (7·20 + 2·30) / 9.
    ora::Rows seven{};
    const double q = 0.3, v = 10000, tv = 20, t = -5, z = 30;
    for (int i = 0; i < 9; ++i)
        seven[i] = {q * v * (tv - t) * 24 * z / 1000000, t, z};
    seven[4].days = 0;
    seven[5].days = 0;
    ora::EffectiveTemp e = ora::effectiveIndoorTemp(seven, q, v, tv);
    EXPECT_EQ(kv::floatToStr(e.temp), "20");
    EXPECT_EQ(e.months, 7);
    // Two months at tv ± 2 °C both raise it by 1 °C; the other rows carry on at tv.
    seven[0].consumption = q * v * (tv + 2 - t) * 24 * z / 1000000;
    seven[1].consumption = q * v * (tv - 2 - t) * 24 * z / 1000000;
    e = ora::effectiveIndoorTemp(seven, q, v, tv);
    EXPECT_EQ(kv::floatToStr(e.temp), "20,3"); // (5·20 + 2·21) / 7 = 20,29
    EXPECT_EQ(e.months, 7);
    // No row with days: tv itself.
    for (ora::MonthRow& m : seven)
        m.days = 0;
    e = ora::effectiveIndoorTemp(seven, q, v, tv);
    EXPECT_EQ(e.temp, tv);
    EXPECT_EQ(e.months, 0);
}

TEST(HeatingAnalysisCalc, DegreeCurveIsCalibratedToTheTwoStates)
{
    const double qf = 153;
    // A potential above R(0,00905) ends the loop in its first pass.
    ora::DegreeCurve d = ora::degreeCurve(qf, 0.97 * qf);
    EXPECT_EQ(d.passes, 1);
    ASSERT_EQ(d.points.size(), 11u);
    EXPECT_NEAR(d.points[0].consumption, qf, 1e-9);
    EXPECT_EQ(d.points[0].degree, 0.5);
    EXPECT_NEAR(d.points[10].degree, 1.0, 1e-12);

    d = ora::degreeCurve(qf, 136.2);
    EXPECT_GT(d.passes, 1);
    EXPECT_LE(d.points[9].consumption, 136.2);       // degree 0,95: at or just below Pc
    EXPECT_GT(d.points[9].consumption, 136.2 - 0.1);
    EXPECT_NEAR(d.points[0].saving, 0, 1e-9);
}

namespace {

// The Казань block's design data: 14 000 m³, 21 °C, design −32 °C.
constexpr double kTv = 21, kTn = -32, kVolume = 14000;

struct OneBuilding {
    ora::Result heating;         // the analysis window
    ora::ReportFigures report;   // "Отопление"
    adp::Mode1 fitted;           // the consumption-dynamics analysis
    adp::ReportValues analysis;  // "Анализ"
    rdp::Potential building;     // the building calculation's monthly step
};

// The block with the metered months `q` (row order January … May, September …
// December) through the three calculations; the caller checks the two errors.
OneBuilding oneBuilding(const std::array<double, 9>& q)
{
    const double tv = kTv, tn = kTn, ts = -5.2, volume = kVolume;
    const double t[9] = {-13.5, -12.9, -6.5, 3.7, 12.4, 11, 3.7, -3.8, -10.4};
    const double z[9] = {31, 28, 31, 30, 0, 0, 31, 30, 31};
    // September … May of the building calculation: row 5 + i for i < 4, else i − 4.
    const auto rowOf = [](std::size_t i) { return i < 4 ? i + 5 : i - 4; };

    ora::Inputs in;
    for (int i = 0; i < 9; ++i)
        in.rows[i] = {q[i], t[i], z[i]};
    in.tn = tn;
    in.tv = tv;
    in.ts = ts;
    in.volume = volume;
    in.designLoad = 0.33;
    OneBuilding out;
    out.heating = ora::analyse(in);
    const ora::Result& heating = out.heating;
    if (!heating.error.isEmpty())
        return out;
    ora::ReportInputs ri;
    ri.volume = volume;
    ri.tn = tn;
    ri.ts = ts;
    ri.tv = tv;
    ri.actual = heating.fields[2];
    ri.actualSpecific = heating.fields[5];
    ri.actualSpecificExact = heating.actualSpecific;
    ri.over = kv::roundDbl(heating.over, 1);
    ri.overExact = heating.over;
    ri.misregulation = heating.fields[9];
    ri.effectiveTemp = heating.potential.effectiveTemp;
    ri.heatingPeriodDays = 212;
    for (std::size_t i = 0; i < 9; ++i)
        ri.monthDaysInPeriod[i] = z[rowOf(i)];
    out.report = ora::reportFigures(ri);

    adp::Inputs a;
    a.designOutdoorTemp = tn;
    a.volume = volume;
    rdp::PotentialInputs b;
    for (std::size_t i = 0; i < 9; ++i) {
        a.days[i] = b.days[i] = z[rowOf(i)];
        a.temps[i] = b.temps[i] = t[rowOf(i)];
        a.metered[i] = b.metered[i] = q[rowOf(i)];
    }
    b.indoorTemp = tv;
    b.designOutdoorTemp = tn;
    b.periodMeanTemp = ts;
    b.volume = volume;
    const adp::Step first = adp::step(a, tv);
    out.fitted = adp::mode1(a, tv, adp::lowestIndoor(first.indoor), adp::highestIndoor(first.indoor));
    adp::ReportInputs ar;
    ar.tn = tn;
    ar.tavg = ts;
    ar.temps = a.temps;
    ar.tv = ar.ta = tv;
    ar.Q = out.fitted.final.Q;
    ar.over = kv::roundExt1(out.fitted.final.over);
    ar.misregulation = adp::misregulation(out.fitted.final, tv, tn).coefficient;
    ar.qa = out.fitted.final.qa;
    ar.te = out.fitted.effective.temp;
    ar.heatingDays = 212;
    ar.days = a.days;
    ar.normativeCharacteristic = 0.4;
    out.analysis = adp::reportValues(ar);
    out.building = rdp::potential(b);
    return out;
}

} // namespace

// One building seen by the three calculations that print the same quantities: the
// heating analysis (document "Отопление"), the consumption-dynamics analysis
// ("Анализ") and the monthly step of the building calculation. A block of flats in
// Казань, 14 000 m³, 21 °C, design −32 °C, season mean −5,2 °C, metered 1 000 Gcal
// from October to April at the settlement's normals; May and September lie outside
// the period. The effective indoor temperature, and the efficiency coefficient, the
// misregulation, the over-consumption and the total potential built on it, are one
// figure in all of them.
TEST(HeatingAnalysisCalc, AgreesWithTheConsumptionAnalysisOnOneBuilding)
{
    const double tv = kTv, tn = kTn, volume = kVolume;
    const OneBuilding one = oneBuilding({184, 163, 146, 93, 0, 0, 98, 128, 188});
    ASSERT_TRUE(one.heating.error.isEmpty()) << one.heating.error.toStdString();
    ASSERT_TRUE(one.report.error.isEmpty()) << one.report.error.toStdString();
    const ora::Result& heating = one.heating;
    const ora::ReportFigures& report = one.report;
    const adp::Mode1& fitted = one.fitted;
    const adp::ReportValues& analysis = one.analysis;
    const rdp::Potential& building = one.building;

    // Seven months with days, none of the two outside the period: 21,5 °C, where the
    // average over all nine rows (each of those two adding 1,5·tv) gave 23,7 °C.
    EXPECT_EQ(kv::floatToStr(heating.potential.effectiveTemp), "21,5");
    EXPECT_EQ(heating.potential.effectiveTempMonths, 7);
    EXPECT_EQ(fitted.effective.temp, heating.potential.effectiveTemp);
    EXPECT_EQ(fitted.effective.months, 7);
    EXPECT_EQ(building.effectiveIndoorTemp, heating.potential.effectiveTemp);
    EXPECT_EQ(building.indoorTempMonthCount, 7);

    EXPECT_EQ(heating.fields[2], fitted.final.Q);  // the actual consumption
    EXPECT_EQ(heating.fields[5], fitted.final.qa); // the actual characteristic
    // The percentages as the documents print them.
    const auto shownPercents = [](double eta, double misregulation, double over, double total) {
        return QStringList{kv::floatToStr(eta), kv::floatToStr(misregulation), kv::floatToStr(over),
                           kv::floatToStr(total)};
    };
    const QStringList heatingPercents =
        shownPercents(report.etaPercent, report.misregPercent, report.overPercent, report.savingPercent);
    EXPECT_EQ(heatingPercents, shownPercents(analysis.regulationShare, analysis.misregulationPercent,
                                             analysis.overPercent, analysis.totalPotential));
    // η was 4,7 % and the total 7,5 % with the nine-row average.
    EXPECT_EQ(heatingPercents, (QStringList{"0,9", "0,9", "1,9", "3,7"}));

    // The corrected characteristic is the building calculation's calculated-normative
    // one, and the actual maximum load the consumption analysis's load.
    EXPECT_EQ(kv::floatToStr(report.correctedSpecific), kv::floatToStr(building.normativeCharacteristic));
    EXPECT_EQ(kv::floatToStr(report.actualMaxLoad),
              kv::floatToStr(kv::roundExt3(adp::designLoad(fitted.final.qn, volume, tv, tn))));
    EXPECT_EQ(kv::floatToStr(report.correctedMaxLoad),
              kv::floatToStr(kv::roundDbl(report.correctedSpecific * volume * (tv - tn) / 1000000, 3)));
}


// The block with 15 Gcal more in January and 1 more in December (1016 Gcal), where the
// roundings parted: the window showed the actual maximum load its months' rounded norms
// give back (0,397 beside 0,398 in every document) and took the actual consumption and
// characteristic less the unrounded potential (973,8 and 0,514), "Отопление" the
// consumption less the parts of the potential rounded to 0,1 Gcal each (973,8), while
// the wizard and "Анализ" take the potential at 0,01 % a part (973,7 and 0,513). Each
// is one figure now, the building calculation's.
TEST(HeatingAnalysisCalc, WindowAndReportShowTheBuildingCalculationsFigures)
{
    const OneBuilding one = oneBuilding({199, 163, 146, 93, 0, 0, 98, 128, 189});
    ASSERT_TRUE(one.heating.error.isEmpty()) << one.heating.error.toStdString();
    ASSERT_TRUE(one.report.error.isEmpty()) << one.report.error.toStdString();
    const std::array<double, 12>& window = one.heating.fields;
    EXPECT_EQ(kv::floatToStr(window[2]), "1016");
    EXPECT_EQ(kv::floatToStr(window[4]), "0,398");
    EXPECT_EQ(window[4], one.report.actualMaxLoad);
    EXPECT_EQ(kv::floatToStr(window[8]), "973,7");
    EXPECT_EQ(window[8], one.report.correctedConsumption);
    EXPECT_EQ(kv::floatToStr(window[8]), kv::floatToStr(one.building.normativeConsumption));
    EXPECT_EQ(kv::floatToStr(window[7]), "0,513");
    EXPECT_EQ(window[7], one.report.correctedSpecific);
    EXPECT_EQ(kv::floatToStr(window[7]), kv::floatToStr(one.building.normativeCharacteristic));
    // The possible saving of "Отопление" is what the corrected consumption leaves.
    EXPECT_EQ(kv::floatToStr(one.report.savingGcal), "42,3");
}

// The corrected months of "Отопление" (its table 4) are the building calculation's
// calculated-normative months, which "Анализ" prints: both by the corrected
// characteristic as shown (0,001). Taken of the unrounded one, c·Qmax, they parted
// by 0,1 Gcal in several months under one period total.
TEST(HeatingAnalysisCalc, CorrectedMonthsAreTheBuildingCalculationsNormativeMonths)
{
    for (const std::array<double, 9>& metered : {std::array<double, 9>{184, 163, 146, 93, 0, 0, 98, 128, 188},
                                                  std::array<double, 9>{199, 163, 146, 93, 0, 0, 98, 128, 189},
                                                  std::array<double, 9>{260, 221, 190, 101, 0, 0, 140, 170, 240}}) {
        const OneBuilding one = oneBuilding(metered);
        ASSERT_TRUE(one.heating.error.isEmpty()) << one.heating.error.toStdString();
        QStringList corrected, normative;
        for (std::size_t i = 0; i < 9; ++i) {
            corrected << kv::floatToStr(one.heating.correctedSeries[i]);
            // Row i (January … May, September … December) is the building calculation's
            // month i + 4 or i − 5 (September … May).
            normative << kv::floatToStr(one.building.normMonthlyHeat[i < 5 ? i + 4 : i - 5]);
        }
        EXPECT_EQ(corrected, normative) << metered[0];
    }
}
