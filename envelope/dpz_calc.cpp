/*
 * Computes the stand-alone consumption-dynamics figures and the standby-heating saving from values
 * the user types. byHeat derives a building's actual and normative specific characteristics from
 * monthly metered heat and spreads the metered total over the months by degree-day weights. byTemp
 * works the other way, spreading a season's total over the months from their indoor temperatures.
 * standby works on single totals. Each function checks its divisors first and throws ProgramError
 * through refuse or checked, so a caller gets either a complete result or an exception, never a
 * partial one.
 */
#include "envelope/dpz_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QString>
#include <cmath>

namespace {

const QString kCannotCalculate = QStringLiteral("Расчет не возможен\r");

[[noreturn]] void refuse(const QString& why)
{
    throw ProgramError(kCannotCalculate + why);
}

// An infinity or NaN left by a division becomes a ProgramError here, so it is never rounded and
// shown as a figure.
double checked(double x)
{
    if (!std::isfinite(x))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    return x;
}

void checkCommon(const dpz::Inputs& in)
{
    if (in.volume == 0)
        refuse(QStringLiteral("Объем здания равен 0"));
    if (in.indoorTemp == in.designOutdoorTemp)
        refuse(QStringLiteral("Внутренняя температура равна расчетной температуре наружного воздуха"));
}

} // namespace

namespace dpz {

ByHeat byHeat(const Inputs& in)
{
    checkCommon(in);
    const double tv = in.indoorTemp;
    const double tn = in.designOutdoorTemp;
    ByHeat r;
    double sumTz = 0;
    // Only months with metered heat count. The others keep 0 days and 0 temperature, so they drop
    // out of Z, the mean temperature and every later weighted sum.
    for (std::size_t i = 0; i < 9; ++i) {
        if (in.metered[i] != 0) {
            r.days[i] = in.days[i];
            r.temps[i] = in.temps[i];
        }
        r.Z += r.days[i];
        r.Q += in.metered[i];
        sumTz += r.temps[i] * r.days[i];
    }
    if (r.Z == 0 || r.Q == 0)
        refuse(QStringLiteral("Нет ни одного месяца с фактическим потреблением тепла"));
    const double tm = sumTz / r.Z;
    if (tv == tm)
        refuse(QStringLiteral("Внутренняя температура равна средней температуре наружного воздуха"));

    Rows w{};
    double sumW = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        // This is each month's share of the design degree-days: its days, scaled by how far its
        // temperature falls below indoor, relative to the design difference.
        w[i] = (tv - r.temps[i]) / (tv - tn) * r.days[i];
        sumW += w[i];
    }
    if (sumW == 0)
        refuse(QStringLiteral("Сумма градусо-суток месяцев равна 0"));

    Rows qn{};
    double n = 0, over = 0, under = 0;
    double t = r.Q;
    // Each pass scales the weights so the normative months sum to the target t, then sums the
    // excess (over) and shortfall (under) of metered heat against them. It then derives the next
    // target, which works out to Q − 0.3552·over. The loop stops after the pass whose new target
    // exceeds the one it used, else after kPassLimit passes. qn, n, over and under stay those of
    // the last pass.
    for (int pass = 1; pass <= kPassLimit; ++pass) {
        const double k = t / sumW;
        n = over = under = 0;
        for (std::size_t i = 0; i < 9; ++i) {
            qn[i] = k * w[i];
            const double d = in.metered[i] - qn[i];
            n += qn[i];
            if (d > 0)
                over += d;
            else if (d < 0)
                under -= d;
        }
        // Example: Q = 100 and over = 10 give (90.090 + 4 − 7.2)·1.11 ≈ 96.448.
        const double l2 = (r.Q / 1.11 + 0.8 * over * 0.5 - 0.8 * over * 0.9) * 1.11;
        r.passes = pass;
        const bool last = l2 > t;
        t = l2;
        if (last)
            break;
    }

    // The 1e6 factor with degree-hours times volume turns Gcal into kcal/(h·m³·°C).
    const double divisor = in.volume * (tv - tm) * 24 * r.Z;
    r.qa = kv::roundExt3(checked(r.Q * 1e6 / divisor));
    r.qn = kv::roundExt3(checked(n * 1e6 / divisor));
    if (r.qa == 0)
        refuse(QStringLiteral("Фактическая удельная характеристика равна 0"));
    for (std::size_t i = 0; i < 9; ++i)
        r.normative[i] = kv::roundExt1(checked(qn[i]));
    r.tm = kv::roundExt1(tm);
    r.N = kv::roundExt1(checked(n));
    r.over = kv::roundExt1(checked(over));
    r.under = kv::roundExt1(checked(under));

    double sumZT = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        // This inverts the characteristic: it is the indoor temperature at which qa would have
        // drawn exactly this month's metered heat.
        if (r.days[i] > 0)
            r.indoor[i] = kv::roundExt1(checked(r.temps[i] + in.metered[i] * 1e6 / r.qa / in.volume / 24 / r.days[i]));
        sumZT += r.days[i] * r.indoor[i];
    }
    r.meanIndoor = kv::roundExt1(sumZT / r.Z);

    double kx = 0, qx = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        // Only months above their normative add to misregulation, each excess weighted by (t_r −
        // tn)/(tv − tn). qx only tells whether any month did.
        if (in.metered[i] > qn[i]) {
            kx += (in.metered[i] - qn[i]) * (r.temps[i] - tn) / (tv - tn);
            qx += in.metered[i];
        }
    }
    const double k = qx != 0 ? kx / r.Q : 0.0;
    r.misregulation = kv::roundExt2(checked(k * 100));
    r.potential = kv::roundExt2(checked(over / r.Q * 100 + k * 100));
    r.designLoad = kv::roundExt3(checked(n / r.Z / 24 * (tv - tn) / (tv - tm)));
    return r;
}

ByTemp byTemp(const Inputs& in, const Rows& indoor, double seasonTotal)
{
    checkCommon(in);
    Rows z{}, t{};
    double Z = 0, dd = 0, sumTi = 0;
    // Example: a seasonTotal of 100 over two months of 300 and 700 degree-days gives 30 and 70,
    // since each month's share is its degree-days over dd.
    for (std::size_t i = 0; i < 9; ++i) {
        if (indoor[i] != 0) {
            z[i] = in.days[i];
            t[i] = in.temps[i];
        }
        Z += z[i];
        dd += z[i] * (indoor[i] - t[i]);
        sumTi += indoor[i] * z[i];
    }
    if (Z == 0)
        refuse(QStringLiteral("Нет ни одного месяца с температурой внутреннего воздуха"));
    if (dd == 0)
        refuse(QStringLiteral("Градусо-сутки отопительного периода равны 0"));
    ByTemp r;
    const double q = checked(seasonTotal * 1e6 / in.volume / dd / 24);
    double total = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        r.metered[i] = kv::roundExt1(checked(q * in.volume * (indoor[i] - t[i]) * z[i] * 24 / 1e6));
        total += r.metered[i];
    }
    r.total = kv::roundExt1(total);
    r.meanIndoor = kv::roundExt1(sumTi / Z);
    r.q = kv::roundExt3(q);
    return r;
}

} // namespace dpz

namespace dej {

Standby standby(const Inputs& in)
{
    if (in.metered == 0)
        refuse(QStringLiteral("Фактическое теплопотребление равно 0"));
    Standby s;
    // Example: qn 0.4, V 10000 m³, 1000 h and tv − ts = 5 take 20 Gcal off the normative, so N =
    // 100 leaves Qd = 80.
    s.consumption =
        kv::roundExt1(checked(in.normative - in.qn * in.volume * in.hours * (in.indoorTemp - in.standbyTemp) / 1e6));
    s.savingNorm = kv::roundExt1(in.normative - s.consumption);
    s.savingMetered = kv::roundExt1(in.metered - s.consumption);
    // Both percentages are taken of the metered heat, the norm-based one included.
    s.savingNormPercent = kv::roundExt1(checked((in.normative - s.consumption) / in.metered * 100));
    s.savingMeteredPercent = kv::roundExt1(checked((1 - s.consumption / in.metered) * 100));
    return s;
}

} // namespace dej
