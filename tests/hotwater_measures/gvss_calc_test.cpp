// The saving of sensor mixers in its four modes, and the inputs it refuses.
#include "hotwater_measures/gvss_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

using gvss::MixerSavingFault;

namespace {

// Every case starts from the same inputs: mixing at 38, cold water at 5 for 212 heating days and
// at 15 for 153 summer days, summer use 0.8 and coefficient 2.4. The caller sets only the
// hot-water temperature, the year and metered flags, and load. Load is the maximum load in the
// load modes and the consumption (500 below) in the metered ones.
gvss::MixerSavingInputs base(double hotWater, bool year, bool metered, double load)
{
    gvss::MixerSavingInputs in;
    in.wholeYear = year;
    in.metered = metered;
    in.hotWaterTemp = hotWater;
    in.load = load;
    in.mixingTemp = 38;
    in.coldWinter = 5;
    in.daysHeating = 212;
    in.coldSummer = 15;
    in.daysSummer = 153;
    in.summerUse = 0.8;
    in.kcn = 2.4;
    return in;
}

// The mode follows the flags: heating with a load gives 1, metered heating 2, year with a load 3,
// metered year 4. Results are compared as kv::floatToStr text, so their rounding is checked too.
// Worked example: 212 × 0.33 = 69.96, shown as "70".
TEST(MixerSaving, FourModes)
{
    struct Case {
        const char* what;
        gvss::MixerSavingInputs in;
        int mode;
        const char *percent, *gcal, *slot11;
    } cases[] = {
        // W cancels in the heating period: base 0,1 × 24 / 2,4 × 212 = 212 (not 70 / 33 %,
        // 212,1, back from the rounded saving), saving 212 × 0,33.
        {"open, heating, load", base(65, false, false, 0.1), 1, "33", "70", "212"},
        {"closed, heating, load", base(55, false, false, 0.1), 1, "39,6", "84", "212"},
        {"open, heating, metered", base(65, false, true, 500), 2, "33", "165", "500"},
        // Day-weighted cold water 9,19 °C.
        {"closed, year, load", base(55, true, false, 0.2), 3, "37,7", "233,7", "619,8"},
        {"open, year, metered", base(65, true, true, 500), 4, "31", "155", "500"},
    };
    for (const Case& c : cases) {
        const gvss::MixerSaving s = gvss::mixerSaving(c.in);
        EXPECT_EQ(s.fault, MixerSavingFault::None) << c.what;
        EXPECT_EQ(s.mode, c.mode) << c.what;
        EXPECT_EQ(kv::floatToStr(s.percent), c.percent) << c.what;
        EXPECT_EQ(kv::floatToStr(s.gcal), c.gcal) << c.what;
        // For a metered case the base is the typed consumption itself (500). Otherwise it is
        // derived from the load, e.g. 619,8 for the year case, where 619,8 × 37,7 % ≈ 233,7.
        EXPECT_EQ(kv::floatToStr(s.base), c.slot11) << c.what;
    }
}

// mixerSavingSlots lays inputs and results out in twelve fixed positions: load at 4, mixing at 7,
// and percent, saving and base at 9, 10 and 11. In the heating case positions 1, 3 and 6 are 0
// although base() filled them, so the summer inputs are not stored in that mode.
TEST(MixerSaving, SlotsOfTheHeatingPeriodAndTheYear)
{
    const gvss::MixerSavingInputs heating = base(65, false, false, 0.1);
    const std::array<double, 12> h = gvss::mixerSavingSlots(heating, gvss::mixerSaving(heating));
    const std::array<double, 12> expectedHeating{5, 0, 212, 0, 0.1, 0, 0, 38, 0, 33, 70, 212};
    // The arrays are compared as exact doubles, so 33, 37.7 and 233.7 must already be held
    // rounded, not merely printed rounded.
    EXPECT_EQ(h, expectedHeating);
    const gvss::MixerSavingInputs year = base(55, true, false, 0.2);
    const std::array<double, 12> y = gvss::mixerSavingSlots(year, gvss::mixerSaving(year));
    const std::array<double, 12> expectedYear{5, 15, 212, 153, 0.2, 0, 0.8, 38, 0, 37.7, 233.7, 619.8};
    EXPECT_EQ(y, expectedYear);
}

// Every refused case must also leave mode 0. The coefficient is checked only in the load modes,
// which is why the metered case at the end still computes.
TEST(MixerSaving, ZeroDivisorsAndTheCoefficientAreRefused)
{
    // Copies the base inputs, applies one change and returns the copy, so each case differs from
    // base() in a single field.
    auto with = [](gvss::MixerSavingInputs in, auto change) {
        change(in);
        return in;
    };
    struct Case {
        const char* what;
        gvss::MixerSavingInputs in;
        MixerSavingFault fault;
    } cases[] = {
        {"no hot-water temperature", base(0, false, false, 0.1), MixerSavingFault::BadInput},
        {"cold water as hot", with(base(55, false, true, 500), [](auto& i) { i.coldWinter = 55; }),
         MixerSavingFault::BadInput},
        {"year without days", with(base(65, true, true, 500), [](auto& i) { i.daysHeating = i.daysSummer = 0; }),
         MixerSavingFault::BadInput},
        {"mean cold water above hot",
         with(base(55, true, false, 0.1), [](auto& i) {
             // Year mode weights cold water by days: (50 × 212 + 70 × 153) / 365 ≈ 58,4, which is
             // above the hot water's 55. The input is refused even though the winter value alone
             // is below it.
             i.coldWinter = 50;
             i.coldSummer = 70;
         }),
         MixerSavingFault::BadInput},
        // No share at the maximum load: nothing to report.
        {"mixing at the cold", with(base(65, false, false, 0.1), [](auto& i) { i.mixingTemp = 5; }),
         MixerSavingFault::BadInput},
        {"no coefficient, heating", with(base(65, false, false, 0.1), [](auto& i) { i.kcn = 0; }),
         MixerSavingFault::NoCoefficient},
        {"negative coefficient, year", with(base(65, true, false, 0.1), [](auto& i) { i.kcn = -1; }),
         MixerSavingFault::NoCoefficient},
    };
    for (const Case& c : cases) {
        const gvss::MixerSaving s = gvss::mixerSaving(c.in);
        EXPECT_EQ(s.fault, c.fault) << c.what;
        EXPECT_EQ(s.mode, 0) << c.what;
    }
    // The metered modes need no coefficient.
    const gvss::MixerSaving metered =
        gvss::mixerSaving(with(base(65, false, true, 500), [](auto& i) { i.kcn = 0; }));
    EXPECT_EQ(metered.fault, MixerSavingFault::None);
    EXPECT_EQ(metered.mode, 2);
}

} // namespace
