// The heating analysis as plain functions, on the road's data: the sample school
// (5000 m³, 16 °C, −28 °C, season mean −3,1 °C), 1 October … 30 April, the
// sample's monthly temperatures and a winter of metered heat.
#include "heating/ora_calc.h"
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
    EXPECT_EQ(shown(r.fields), (QStringList{"212", "-3,4", "153", "136,2", "0,068", "0,31", "0,276", "0,283", "139,9",
                                            "0,97", "11", "8,6"}));
    EXPECT_TRUE(r.potential.crossed);
    EXPECT_EQ(kv::floatToStr(r.potential.crossingSaving), "11");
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
    EXPECT_EQ(kv::floatToStr(r.fields[10]), "40,2");
    EXPECT_EQ(kv::floatToStr(r.fields[11]), "5,6");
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

    // Seven rows at exactly 20 °C, two without days: (7·20 + 2·30) / 9.
    ora::Rows seven{};
    const double q = 0.3, v = 10000, tv = 20, t = -5, z = 30;
    for (int i = 0; i < 9; ++i)
        seven[i] = {q * v * (tv - t) * 24 * z / 1000000, t, z};
    seven[4].days = 0;
    seven[5].days = 0;
    EXPECT_EQ(kv::floatToStr(ora::effectiveIndoorTemp(seven, q, v, tv)), "22,2");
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
