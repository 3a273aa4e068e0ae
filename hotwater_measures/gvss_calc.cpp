#include "hotwater_measures/gvss_calc.h"

#include "platform/text/numtext.h"

namespace gvss {

int mixerSavingMode(bool wholeYear, bool metered)
{
    return (wholeYear ? 3 : 1) + (metered ? 1 : 0);
}

MixerSaving mixerSaving(const MixerSavingInputs& in)
{
    MixerSaving s;
    auto fault = [&s](MixerSavingFault f) {
        s.fault = f;
        return s;
    };
    const double thw = in.hotWaterTemp;
    const double tc = in.coldWinter;
    // The share divides by the hot water's excess over the cold, and the water flow at
    // the maximum load by its excess over the winter cold water.
    if (thw <= tc)
        return fault(MixerSavingFault::BadInput);
    double cold = tc;
    if (in.wholeYear) {
        const double days = in.daysHeating + in.daysSummer;
        if (days == 0)
            return fault(MixerSavingFault::BadInput);
        cold = (tc * in.daysHeating + in.coldSummer * in.daysSummer) / days;
        if (thw <= cold)
            return fault(MixerSavingFault::BadInput);
    }
    const double p = kv::roundExt1((in.mixingTemp - cold) * 60 / (thw - cold));
    if (!in.metered) {
        // No share, no saving to report.
        if (p == 0)
            return fault(MixerSavingFault::BadInput);
        if (in.kcn <= 0)
            return fault(MixerSavingFault::NoCoefficient);
    }
    s.mode = mixerSavingMode(in.wholeYear, in.metered);
    s.percent = p;
    s.coldMean = cold;
    if (in.metered) {
        s.gcal = kv::roundExt1(in.load * p / 100);
        s.base = in.load;
        return s;
    }
    // Hot-water flow at the maximum load, m³/h.
    const double w = in.load * 1000 / 0.988 / (thw - tc) / 1.2;
    // The heat of hot water at the maximum load over the days of use, Gcal: the base
    // the share P is taken of.
    double heat = 0;
    if (!in.wholeYear) {
        heat = (thw - tc) * 1.2 * 0.988 / 1000 * (w / in.kcn * 24 * in.daysHeating);
    } else {
        // 28,8 = 24 h × 1,2.
        heat = 28.8 * (w / in.kcn) * 0.988 / 1000
               * ((thw - tc) * in.daysHeating + (thw - in.coldSummer) * in.daysSummer * in.summerUse);
    }
    s.gcal = kv::roundExt1(heat * p / 100);
    // Of the heat itself, not back from the rounded saving and share, so that it
    // agrees with the normative heat the other measures print.
    s.base = kv::roundExt1(heat);
    return s;
}

std::array<double, 12> mixerSavingSlots(const MixerSavingInputs& in, const MixerSaving& s)
{
    std::array<double, 12> v{};
    v[0] = in.coldWinter;
    v[2] = in.daysHeating;
    v[4] = in.load;
    v[7] = in.mixingTemp;
    if (in.wholeYear) {
        v[1] = in.coldSummer;
        v[3] = in.daysSummer;
        v[6] = in.summerUse;
    }
    v[9] = s.percent;
    v[10] = s.gcal;
    v[11] = s.base;
    return v;
}

} // namespace gvss
