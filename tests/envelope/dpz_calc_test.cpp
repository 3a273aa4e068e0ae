// The stand-alone consumption dynamics and standby heating.
#include "envelope/dpz_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QStringList>
#include <gtest/gtest.h>

using kv::floatToStr;

namespace {

// Nine heating-season months in parallel rows of days, mean outdoor temperatures and metered heat;
// the two months with zero metered heat let the tests check that such months stay at zero in the
// results.
dpz::Inputs defaults()
{
    dpz::Inputs in;
    in.designOutdoorTemp = -26;
    in.indoorTemp = 18;
    in.volume = 23625;
    in.days = {31, 28, 31, 30, 31, 30, 31, 30, 31};
    in.temps = {-10.2, -9.2, -4.3, 4.4, 11.9, 10.7, 4.3, -1.9, -7.3};
    in.metered = {145, 139, 132, 98, 0, 0, 101, 121, 142};
    return in;
}

// Formats each value as the program shows it, with a decimal comma, so 165.6 compares as "165,6".
QStringList texts(const dpz::Rows& rows)
{
    QStringList t;
    for (double v : rows)
        t << floatToStr(v);
    return t;
}

} // namespace

TEST(DynamicsCalc, ByHeatOnTheDefaults)
{
    const dpz::ByHeat r = dpz::byHeat(defaults());
    EXPECT_EQ(texts(r.normative),
              (QStringList{"165,6", "144,3", "130,9", "77,3", "0", "0", "80,4", "113,1", "148,6"}));
    // Z counts the days of the months with metered heat only: 31+28+31+30+31+30+31 = 212. Q sums
    // their heat in the same way: 145+139+132+98+101+121+142 = 878.
    EXPECT_EQ(r.Z, 212);
    EXPECT_EQ(r.Q, 878);
    EXPECT_EQ(floatToStr(r.tm), "-3,4");
    EXPECT_EQ(floatToStr(r.N), "860,2");
    EXPECT_EQ(floatToStr(r.qa), "0,341");
    EXPECT_EQ(floatToStr(r.qn), "0,334");
    EXPECT_EQ(floatToStr(r.over), "50,3");
    EXPECT_EQ(floatToStr(r.under), "32,4");
    EXPECT_EQ(floatToStr(r.misregulation), "3,8");
    EXPECT_EQ(floatToStr(r.potential), "9,52");
    EXPECT_EQ(floatToStr(r.designLoad), "0,347");
    EXPECT_EQ(floatToStr(r.indoor[0]), "14");
    EXPECT_EQ(r.indoor[4], 0); // May: no metered heat
    EXPECT_EQ(floatToStr(r.meanIndoor), "18");
    // The redistribution keeps lowering its total: it stops at the twelfth pass.
    EXPECT_EQ(r.passes, dpz::kPassLimit);
}

TEST(DynamicsCalc, ByTempSpreadsTheSeasonTotal)
{
    dpz::Inputs in = defaults();
    const dpz::Rows indoor = {18, 18, 18, 18, 0, 0, 18, 18, 18};
    // Spreading the season's 878 Gcal by temperature at 18 °C in the heated months gives back the
    // same specific characteristic, 0,341, that byHeat reports as qa.
    const dpz::ByTemp r = dpz::byTemp(in, indoor, 878);
    EXPECT_EQ(r.metered[4], 0);
    EXPECT_EQ(r.metered[5], 0);
    EXPECT_EQ(floatToStr(r.meanIndoor), "18");
    EXPECT_NEAR(r.total, 878, 0.3);
    // January is the coldest month: the largest share.
    EXPECT_GT(r.metered[0], r.metered[3]);
    EXPECT_EQ(floatToStr(r.q), "0,341");
}

// Each case removes one divisor: the metered rows, the volume, the gap between indoor and design
// outdoor temperature, the indoor rows, or the gap between indoor and outdoor temperature in every
// month.
TEST(DynamicsCalc, ZeroDivisorsAreRefused)
{
    dpz::Inputs none = defaults();
    none.metered = {};
    EXPECT_THROW(dpz::byHeat(none), ProgramError);
    dpz::Inputs noVolume = defaults();
    noVolume.volume = 0;
    EXPECT_THROW(dpz::byHeat(noVolume), ProgramError);
    dpz::Inputs tvtn = defaults();
    tvtn.indoorTemp = -26;
    EXPECT_THROW(dpz::byHeat(tvtn), ProgramError);
    EXPECT_THROW(dpz::byTemp(defaults(), dpz::Rows{}, 878), ProgramError);
    dpz::Inputs flat = defaults();
    flat.temps = {18, 18, 18, 18, 18, 18, 18, 18, 18};
    EXPECT_THROW(dpz::byTemp(flat, dpz::Rows{18, 18, 18, 18, 18, 18, 18, 18, 18}, 878), ProgramError);
}

TEST(StandbyCalc, SavingsAgainstNormativeAndMetered)
{
    struct Case {
        double ts, h;
        const char *qd, *norm, *metered, *normPct, *meteredPct;
    };
    // Both savings follow from the consumption Qd: 860,2 − 765,5 = 94,7 against N and 878 − 765,5
    // = 112,5 against the metered Q. Each percentage is taken of 878: 94,7 / 878 gives 10,8 %.
    const Case cases[] = {
        {12, 2000, "765,5", "94,7", "112,5", "10,8", "12,8"},
        {18, 2000, "860,2", "0", "17,8", "0", "2"},        // ts = tv
        {20, 1000, "876", "-15,8", "2", "-1,8", "0,2"},   // above tv: Qd above N
    };
    for (const Case& c : cases) {
        dej::Inputs in{878, 860.2, 0.334, 18, 23625, c.ts, c.h};
        const dej::Standby s = dej::standby(in);
        EXPECT_EQ(floatToStr(s.consumption), c.qd) << c.ts;
        EXPECT_EQ(floatToStr(s.savingNorm), c.norm) << c.ts;
        EXPECT_EQ(floatToStr(s.savingMetered), c.metered) << c.ts;
        EXPECT_EQ(floatToStr(s.savingNormPercent), c.normPct) << c.ts;
        EXPECT_EQ(floatToStr(s.savingMeteredPercent), c.meteredPct) << c.ts;
    }
    // A metered total of zero, the base of both percentages, is refused.
    EXPECT_THROW(dej::standby(dej::Inputs{0, 860.2, 0.334, 18, 23625, 12, 2000}), ProgramError);
}
