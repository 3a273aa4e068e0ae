/*
 * Computes the valve measure in numbers: valveInputRefusal screens the inputs, coldWater picks the
 * mode's cold-water temperature, and valveSaving turns it into the saving share and the base
 * consumption. pumpDutyPoint and valveReportFigures derive the pump's duty and the report's
 * figures. valveSaving divides by 55 − cold water, by kcn and, in mode 3, by the year days without
 * checking, so valveInputRefusal must accept the inputs first.
 */
#include "hotwater_measures/gvsk_calc.h"

#include "platform/text/numtext.h"

namespace gvsk {

namespace {
// The hot-water temperature the temperature formula refers to, °C.
constexpr double kHotWater = 55;
} // namespace

std::optional<QString> valveInputRefusal(const ValveInputs& in)
{
    if (in.mode == 3 && in.yearDays <= 0)
        return kBadInput;
    // coldWater divides by yearDays in mode 3, so the year-days check above must run before this
    // call.
    if (kHotWater - coldWater(in) <= 0)
        return kBadInput;
    if (in.mode == 3 && kHotWater - in.coldWinter <= 0)
        return kBadInput;
    if ((in.mode == 1 || in.mode == 3) && in.kcn <= 0)
        return kBadKcn;
    return std::nullopt;
}

double coldWater(const ValveInputs& in)
{
    switch (in.mode) {
    case 3:
        // With the defaults tc 5, 214 of 360 days and ts 15: (5·214 + 146·15) / 360 ≈ 9,06 °C.
        return (in.coldWinter * in.heatingDays + (in.yearDays - in.heatingDays) * in.coldSummer) / in.yearDays;
    case 4:
        return (in.coldWinter + in.coldSummer) / 2;
    default:
        return in.coldWinter;
    }
}

ValveSaving valveSaving(const ValveInputs& in)
{
    ValveSaving s;
    // With the defaults: (60 − 50) / (55 − 5) · 0,8 = 0,16, so percent = r1(24,4) = 24,4.
    s.share = (in.tBefore - in.tAfter) / (kHotWater - coldWater(in)) * in.k;
    switch (in.mode) {
    case 1:
        s.base = in.load * 24 / in.kcn * in.heatingDays;
        break;
    case 3: {
        const double q = in.load * 24 / in.kcn;
        // The summer days count at the ratio of the summer to the winter temperature rise, times
        // beta.
        s.base = q * in.heatingDays
                 + q * (in.yearDays - in.heatingDays) * (kHotWater - in.coldSummer) / (kHotWater - in.coldWinter)
                       * in.beta;
        break;
    }
    default:
        s.base = in.metered;
        break;
    }
    s.percent = kv::roundExt1((s.share + kFurtherShare) * 100);
    s.gcal = kv::roundExt1((s.share + kFurtherShare) * s.base);
    // The slot figures leave out the fixed further share; percent and gcal include it.
    s.slotPercent = kv::roundExt1(s.share * 100);
    s.slotGcal = kv::roundExt1(s.share * s.base);
    s.slotBase = kv::roundExt1(s.base);
    return s;
}

DutyPoint pumpDutyPoint(double load, double lineLength)
{
    // A load of 1 Gcal/h and a 200 m line give a flow of 23,33 and a head of 6,0.
    return {kv::roundExt2(load * 23.33), kv::roundExt1(lineLength * 30 / 1000)};
}

ValveReportFigures valveReportFigures(double share, double base, double tariff, double cost)
{
    ValveReportFigures f;
    f.shareSaving = kv::roundExt2(share * base);
    f.further = kv::roundExt2(kFurtherShare * base);
    // The same expression as the window's "Расчетная экономия": one figure.
    f.saving = kv::roundExt1((share + kFurtherShare) * base);
    f.savingMoney = kv::roundExt(f.saving * tariff, 0);
    f.costThousand = kv::roundExt1(cost * 0.001);
    f.savingThousand = kv::roundExt1(f.saving * tariff / 1000);
    // To the hundredth of a year, as the payback with the tariffs' growth beside it.
    f.simplePayback = kv::roundExt2(cost / f.saving / tariff);
    return f;
}

} // namespace gvsk
