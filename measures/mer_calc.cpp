/*
 * Computes the heating-measure savings as fractions rounded through the kv helpers, the dew point
 * with its set-back temperature, the efficiency-coefficient correction and the energy-balance
 * rows. Each function stands alone, takes plain numbers and shares no state. A division that could
 * go by zero, or a result that is not finite, ends in an empty optional or a fault code rather
 * than a value.
 */
#include "measures/mer_calc.h"

#include "platform/text/numtext.h"

#include <cmath>

namespace mer {

double heatPointAutomation(double potential)
{
    // With P = 30 the result is 30 / 200 = 0,15.
    return kv::roundDbl3(potential / 200);
}

double facadeRegulation(double potential)
{
    // With P = 30 the result is 30 · 1,1 / 100 = 0,33.
    return kv::roundDbl3(potential * 1.1 / 100);
}

double thermostats(double potential, double use, bool withWeatherRegulation)
{
    // With P = 30 and u = 0,5 the result is 0,09 beside a weather regulation and 0,12 without one.
    return withWeatherRegulation ? kv::roundDbl3(potential * 0.6 * use / 100)
                                 : kv::roundDbl3(potential * 0.8 * use / 100);
}

std::optional<double> dutyHeating(double indoor, double periodMean, double days, double hours, double setBack)
{
    // The spread is the common divisor. A zero spread or zero days returns empty before any
    // division takes place.
    const double spread = indoor - periodMean;
    if (spread == 0 || days == 0)
        return std::nullopt;
    // With ti = 20, tm = −2, z = 10, h = 120 and ts = 12, the share is (22·120 + 14·120) / 22 / 10
    // / 24 = 4320 / 5280 ≈ 0,818, so the saving is 0,182.
    const double share =
        ((indoor - periodMean) * hours + (setBack - periodMean) * (24 * days - hours)) / spread / days / 24;
    const double saving = kv::roundDbl3(1 - share);
    // A NaN input passes both zero tests and is caught here.
    if (!std::isfinite(saving))
        return std::nullopt;
    return saving;
}

double filmCoefficient(int deviceItem)
{
    switch (deviceItem) {
    case 0: return 0.02; // "радиатор чугунный"
    case 1: return 0.04; // "стальной панельный радиатор"
    case 2: return 0.02; // "конвектор с кожухом"
    case 3: return 0.03; // "конвектор без кожуха"
    // Any item outside 0 … 3, including −1, takes the same 0,03.
    default: return 0.03; // "другие отопительные приборы", or nothing chosen
    }
}

double reflectiveFilm(int deviceItem, double share)
{
    return kv::roundDbl3(filmCoefficient(deviceItem) * share);
}

std::optional<DewPoint> dewPoint(double indoor, double humidityPercent)
{
    // Written as a negated comparison so that NaN, zero and negative humidity all return empty;
    // zero would otherwise reach the logarithm.
    if (!(humidityPercent > 0))
        return std::nullopt;
    constexpr double a = 17.27;
    constexpr double b = 237.7;
    const double gamma = std::log(humidityPercent / 100) + a * indoor / (b + indoor);
    // With ti = 20 and φ = 50, γ ≈ 0,6472, giving td ≈ 9,254, which is shown as 9,25 with a
    // set-back of 12,3.
    const double td = b * gamma / (a - gamma);
    if (!std::isfinite(td))
        return std::nullopt;
    return DewPoint{kv::roundDbl2(td), kv::roundDbl1(td + 3)};
}

std::optional<double> regulationEfficiency(int item)
{
    static const double k[] = {0.6, 0.7, 0.9, 0.95, 1.0};
    // Keeps the lookup inside the five-entry table.
    if (item < 0 || item > 4)
        return std::nullopt;
    return k[item];
}

Correction correction(const CorrectionInputs& in)
{
    Correction out;
    // The negated test also rejects NaN. Consumption divides the internal gains below.
    if (!(in.consumption > 0)) {
        out.fault = CorrectionFault::NoConsumption;
        return out;
    }
    double c3 = 0;
    if (in.deregulation) {
        const double ti = in.indoor, to = in.designOutdoor, tm = in.periodMean, dt = in.deviation;
        const double d1 = ti - to;
        const double d2 = ti + dt - tm;
        // Zero denominators are turned into NaN, so they take the same fault path as a non-finite
        // result.
        const double f = (d1 == 0 || d2 == 0) ? NAN : 1 - (ti - tm) * (ti + dt - to) / (d1 * d2);
        if (!std::isfinite(f)) {
            out.fault = CorrectionFault::NoTemperatureSpread;
            return out;
        }
        c3 = kv::roundDbl3(f);
    }
    // An unticked component adds nothing to the sum.
    const double c1 = in.overspending ? kv::roundDbl3(in.p3 / 100) : 0;
    const double c2 = in.imbalance ? kv::roundDbl3(in.p2 / 100) : 0;
    const double gains = in.internalGains ? 0.86 * in.electricity / in.consumption : 0;
    // An efficiency of 0,95 gives b = 1,0; an efficiency of 0,6 gives b = 0,3.
    const double b = (in.efficiency - 0.45) / 0.5;
    const double x = (c1 + c2 + c3 + gains) * b * in.deviceFactor;
    // Percent and Gcal use the unrounded gains, while the saving uses the rounded gains. With c1 =
    // 0,1, b = 1, v = 1 and Q = 1000: 10,0 %, 100,0 Gcal and a saving of 0,1.
    out.percent = kv::roundDbl1(x * 100);
    out.gcal = kv::roundDbl1(x * in.consumption);
    out.saving = (c1 + c2 + c3 + kv::roundDbl3(gains)) * b * in.deviceFactor;
    return out;
}

BalanceRow balanceRow(double consumption, double saving)
{
    // With Q = 1000 and a saving of 0,15 the row is 150, 850, 15 and 85.
    return {consumption * saving, (1 - saving) * consumption, saving * 100, (1 - saving) * 100};
}

} // namespace mer
