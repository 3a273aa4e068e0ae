// The arithmetic of the closed-scheme measure: the saving of the four modes, the
// scheme rule, the stage temperatures, the pump's duty point, the fitting prices, and
// the refusals of zero divisors.
#include "hotwater_measures/closed_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

namespace {

// Values are compared as displayed text with a comma decimal separator, so a test fails on
// formatting as well as on arithmetic.
QString shown(double v) { return kv::floatToStr(v); }

TEST(ClosedSchemeCalc, SavingOfTheFourModes)
{
    hwm::SavingInputs m1;
    m1.mode = 1, m1.tw = 5, m1.n = 214, m1.qmax = 1, m1.k = 0.8, m1.t1 = 60, m1.t2 = 50, m1.k3 = 2.4;
    hwm::SavingInputs m4;
    m4.mode = 4, m4.tw = 5, m4.ts = 15, m4.qact = 300, m4.k = 0.8, m4.t1 = 60, m4.t2 = 50;
    // Copying m1 keeps its n, qmax, k, t1, t2 and k3. Mode 3 then spans 360 days, of which 214 are
    // heating days, leaving 146 summer days at ts 15.
    hwm::SavingInputs m3 = m1;
    m3.mode = 3, m3.ny = 360, m3.nh = 214, m3.ts = 15, m3.beta = 0.8;
    struct Case {
        const char* what;
        hwm::SavingInputs in;
        const char* percent;
        const char* saving;
        const char* tc;
    } cases[] = {
        {"mode 1", m1, "16", "342,4", "5"},
        {"mode 4: plain mean of the two cold-water temperatures", m4, "17,8", "53,3", "10"},
        // tc = (5·214 + 146·15)/360 = 9,06; Qn = 2140 + 10·146·40/50·0,8 = 3074,4.
        {"mode 3: day-weighted mean", m3, "17,4", "535,3", "9,05555555555556"},
    };
    for (const Case& c : cases) {
        const hwm::SavingResult r = hwm::schemeChangeSaving(c.in);
        // The share and the saving are rounded with kv::roundExt1 before display. Mode 1's 16 % of
        // 342,4 implies Qn = 2140.
        EXPECT_EQ(shown(kv::roundExt1(r.share * 100)), c.percent) << c.what;
        EXPECT_EQ(shown(kv::roundExt1(r.share * r.qn)), c.saving) << c.what;
        // tc is compared unrounded, so mode 3 shows the full fraction 3260/360. Mode 4 shows the
        // plain mean (5 + 15)/2 = 10.
        EXPECT_EQ(shown(r.tc), c.tc) << c.what;
    }
}

// The distinct messages show which check fired: kBadInput for a temperature or day count,
// kBadCoefficient for K3.
TEST(ClosedSchemeCalc, ZeroDivisorsAreRefused)
{
    hwm::SavingInputs base;
    base.mode = 1, base.tw = 5, base.n = 214, base.qmax = 1, base.k = 0.8, base.t1 = 60, base.t2 = 50, base.k3 = 2.4;
    struct Case {
        const char* what;
        std::function<void(hwm::SavingInputs&)> change;
        QString message;
    } cases[] = {
        {"cold water at 55", [](hwm::SavingInputs& i) { i.tw = 55; }, hwm::kBadInput},
        {"cold water above 55", [](hwm::SavingInputs& i) { i.tw = 60; }, hwm::kBadInput},
        {"K3 0 in mode 1", [](hwm::SavingInputs& i) { i.k3 = 0; }, hwm::kBadCoefficient},
        {"K3 0 in mode 3", [](hwm::SavingInputs& i) { i.mode = 3, i.ny = 360, i.nh = 214, i.k3 = 0; },
         hwm::kBadCoefficient},
        {"Ny 0 in mode 3", [](hwm::SavingInputs& i) { i.mode = 3, i.ny = 0; }, hwm::kBadInput},
        {"summer water at 55 in mode 4", [](hwm::SavingInputs& i) { i.mode = 4, i.tw = 55, i.ts = 55; },
         hwm::kBadInput},
    };
    for (const Case& c : cases) {
        hwm::SavingInputs in = base;
        c.change(in);
        // ADD_FAILURE marks any case that returns instead of throwing. The catch only sees
        // ProgramError, so any other exception escapes the test.
        try {
            hwm::schemeChangeSaving(in);
            ADD_FAILURE() << c.what;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
    // Modes 2 and 4 do not use K3.
    hwm::SavingInputs m2 = base;
    m2.mode = 2, m2.qact = 100, m2.k3 = 0;
    EXPECT_NO_THROW(hwm::schemeChangeSaving(m2));
}

TEST(ClosedSchemeCalc, SchemeRule)
{
    struct Case {
        double h, v, w;
        int scheme;
    } cases[] = {
        {1, 0.1, 0.5, 3}, {1, 0.2, 0.5, 4}, {0.8, 0, 0.8, 2}, {2, 0.5, 0.3, 1},
        {1, 0.15, 0.5, 3}, {1, 0.9, 0.2, 1}, {1, 0, 1.5, 2},
    };
    // The pairs sit either side of a change in the rule. At heating 1 and hot water 0,5,
    // ventilation 0,15 still gives scheme 3 and 0,2 gives scheme 4.
    for (const Case& c : cases)
        EXPECT_EQ(hwm::recommendedScheme(c.h, c.v, c.w), c.scheme) << c.h << " " << c.v << " " << c.w;
    EXPECT_EQ(hwm::recommendationText(3), "Рекомендуется двухступенчатая последовательная схема горячего водоснабжения");
    EXPECT_THROW(hwm::recommendedScheme(0, 0.1, 0.5), ProgramError);
    EXPECT_THROW(hwm::recommendedScheme(-1, 0.1, 0.5), ProgramError);
}

TEST(ClosedSchemeCalc, Stages)
{
    // The load splits 55 % to stage II and 45 % to stage I, e.g. 0,8 gives 0,44 and 0,36. The
    // stage temperatures stay 45 and 24,5 at both loads tested.
    const hwm::TwoStages s = hwm::twoStages(0.8);
    EXPECT_EQ(shown(s.loadII), "0,44");
    EXPECT_EQ(shown(s.loadI), "0,36");
    EXPECT_EQ(shown(s.tm), "45");
    EXPECT_EQ(shown(s.to), "24,5");
    const hwm::TwoStages one = hwm::twoStages(1);
    EXPECT_EQ(QStringList({shown(one.loadII), shown(one.loadI), shown(one.tm), shown(one.to)}),
              QStringList({"0,55", "0,45", "45", "24,5"}));
    EXPECT_EQ(shown(hwm::singleStageOutlet(0.37)), "30");
    EXPECT_THROW(hwm::twoStages(0), ProgramError);
    EXPECT_THROW(hwm::singleStageOutlet(-1), ProgramError);
    EXPECT_EQ(shown(hwm::plateArea(23, 0.1)), "2,1");
    // The expected price equals 23 × 1000 + 50000.
    EXPECT_EQ(shown(hwm::plateExchangerPrice(23, 1000, 50000)), "73000");
}

TEST(ClosedSchemeCalc, PumpDutyPointAndFittingPrices)
{
    struct Pump {
        double l, lw, flow;
        const char* g;
        const char* h;
    } pumps[] = {{400, 250, 2.4, "3,6", "7,5"}, {150, 100, 2.0, "2,8", "3"}, {150, 100, 0.9, "1,35", "3"}};
    for (const Pump& c : pumps) {
        const hwm::PumpDutyPoint d = hwm::pumpDutyPoint(c.l, c.lw, c.flow);
        EXPECT_EQ(shown(d.flow), c.g) << c.l << " " << c.flow;
        EXPECT_EQ(shown(d.head), c.h) << c.l << " " << c.flow;
    }
    struct Prices {
        double h;
        bool mw;
        double t1, t2;
        int a, b, c;
    } prices[] = {{0.8, false, 130, 70, 14000, 5000, 3500}, {0.4, false, 150, 70, 8500, 5000, 2500},
                  {1, true, 150, 70, 14000, 5000, 3500}, {0.5, false, 150, 70, 8500, 5000, 2500}};
    // Loads 0,8 and 1 get the higher regulator and valve prices; 0,4 and 0,5 get the lower ones.
    // The flag and a supply of 130 or 150 do not change these results.
    for (const Prices& c : prices) {
        const hwm::FittingPrices f = hwm::fittingPrices(c.h, c.mw, c.t1, c.t2);
        EXPECT_EQ(f.flowRegulator, c.a) << c.h;
        EXPECT_EQ(f.temperatureRegulator, c.b) << c.h;
        EXPECT_EQ(f.ballValve, c.c) << c.h;
    }
    // Equal supply and return temperatures are refused.
    EXPECT_THROW(hwm::fittingPrices(1, false, 70, 70), ProgramError);
}

} // namespace
