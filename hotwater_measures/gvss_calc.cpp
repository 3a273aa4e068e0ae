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
        // The base consumption is S / P: no share, no base.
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
    if (!in.wholeYear) {
        s.gcal = kv::roundExt1((thw - tc) * 1.2 * 0.988 / 100000 * (w / in.kcn * 24 * in.daysHeating) * p);
    } else {
        // 28,8 = 24 h × 1,2.
        s.gcal = kv::roundExt1(28.8 * (w / in.kcn) * 0.988 / 100000
                               * ((thw - tc) * in.daysHeating + (thw - in.coldSummer) * in.daysSummer * in.summerUse)
                               * p);
    }
    s.base = kv::roundExt1(s.gcal / p * 100);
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
