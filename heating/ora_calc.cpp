/*
 * Turns nine metered months into the heating analysis. analyse copies and zeroes the rows and sums
 * them. It stops with an error before any division by a zero day total, consumption, volume or
 * indoor–outdoor difference. It then builds the mode's monthly norms, K, the potential curve, the
 * degree curve and the corrected series, and fills twelve fields. potentialCurve itself calls
 * sums, effectiveIndoorTemp and misregulation, the last once per pass. The report also calls the
 * small rounding helpers at the end, so both print one figure.
 */
#include "heating/ora_calc.h"

#include "platform/text/numtext.h"

namespace ora {

using kv::roundDbl;

std::array<bool, 9> zeroRowsWithoutConsumption(Rows& rows)
{
    std::array<bool, 9> zeroed{};
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].consumption == 0) {
            rows[i].temp = 0;
            rows[i].days = 0;
            zeroed[i] = true;
        }
    return zeroed;
}

Sums sums(const Rows& rows)
{
    Sums s;
    double weighted = 0;
    for (const MonthRow& r : rows) {
        s.days += r.days;
        s.consumption += r.consumption;
        // Day-weighted: 31 days at −10 and 30 days at 0 give −310/61 ≈ −5.08.
        weighted += r.temp * r.days;
    }
    s.meanTemp = s.days != 0 ? weighted / s.days : 0;
    return s;
}

double misregulation(const Rows& rows, const std::array<double, 9>& norms, double tn, double tv, double qf)
{
    double sum = 0;
    double consumed = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].consumption > norms[i]) {
            // Each excess is scaled by the month's distance from tn over the design span: an
            // excess of 10 at t = −5 with tn = −30 and tv = 20 adds 10·25/50 = 5.
            sum += (rows[i].consumption - norms[i]) * (rows[i].temp - tn) / (tv - tn);
            consumed += rows[i].consumption;
        }
    return consumed == 0 ? 0 : sum / qf;
}

EffectiveTemp effectiveIndoorTemp(const Rows& rows, double q, double volume, double tv)
{
    EffectiveTemp e;
    double sum = 0;
    for (const MonthRow& r : rows) {
        if (!(r.days > 0))
            continue;
        // The outdoor temperature plus the rise that the month's heat would hold at characteristic
        // q; the skip above keeps the divisor days positive.
        const double te = roundDbl(r.temp + r.consumption * 1000000 / q / volume / 24 / r.days, 1);
        // Both branches equal tv + |te − tv|/2, so each month adds at least tv: with tv = 20, te =
        // 24 and te = 16 both add 22.
        sum += te > tv ? (te + tv) / 2 : tv + (tv - te) / 2;
        ++e.months;
    }
    e.temp = e.months > 0 ? roundDbl(sum / e.months, 1) : tv;
    return e;
}

PotentialCurve potentialCurve(const Rows& rows, double tn, double tv, double volume)
{
    PotentialCurve c;
    const Sums s = sums(rows);
    const double qf = s.consumption;
    const double tm = s.meanTemp;
    // qf6 is built from the period totals, with Gcal taken to kcal by 10^6; analyse has already
    // rejected a zero V, Z or tv − tm.
    c.specific = roundDbl(qf * 1000000 / volume / (tv - tm) / 24 / s.days, 3);
    const EffectiveTemp effective = effectiveIndoorTemp(rows, c.specific, volume, tv);
    c.effectiveTemp = effective.temp;
    c.effectiveTempMonths = effective.months;
    const double te = c.effectiveTemp;
    const double eta = 1 - (tv - tm) * (te - tn) / (te - tm) / (tv - tn);
    double x = 0;
    int crossings = 0;
    for (;;) {
        // Each pass cuts the characteristic and the consumption by another 0.2 %. It recomputes
        // every norm at (1 − x)·qf6 and K against those norms, then records a point.
        x += 0.002;
        const double g = (1 - x) * qf;
        const double qx = (1 - x) * c.specific;
        std::array<double, 9> norms{};
        for (size_t i = 0; i < rows.size(); ++i)
            norms[i] = roundDbl(qx * volume * (tv - rows[i].temp) / 1000000 * rows[i].days * 24, 1);
        const double k = misregulation(rows, norms, tn, tv, qf);
        c.points.push_back({g, 100 * x, 100 * (eta + k), c.specific * g / qf});
        // The first pass where η + K no longer exceeds x (a NaN counts too) fixes Pc = (1 − x)·Qf.
        // crossings jumps to 2 there, so nine more such passes reach 11 and end the loop. Without
        // a crossing the loop ends once x passes 0.5, and Pc stays 0.
        if (!(eta + k > x)) {
            ++crossings;
            if (crossings == 1) {
                crossings = 2;
                c.crossed = true;
                c.potentialConsumption = g;
                c.crossingSaving = 100 * x;
            }
        }
        if (crossings > 10 || x > 0.5)
            break;
    }
    return c;
}

DegreeCurve degreeCurve(double qf, double pc)
{
    DegreeCurve d;
    double k = 0.009;
    double qa = 0;
    double b = 0;
    // r falls as k grows: with Qf = 100 the first pass gives qa = 0.905, b ≈ 90.452 and r ≈ 96.8.
    // The search stops at the first r ≤ Pc, after one pass if Pc already reaches it.
    for (;;) {
        k += 0.00005;
        ++d.passes;
        qa = qf * k;
        b = qf / 1.11 + 0.8 * qa * 0.5;
        const double r = (b - 0.8 * qf - 0.8 * qa * 0.95) * 1.11 / 0.112;
        if (!(r > pc))
            break;
    }
    d.gainTerm = roundDbl(qa, 1);
    for (int n = 1; n <= 11; ++n) {
        // The degrees run 0.5, 0.55 … 1.0; the point at 0.95 repeats the r where the search
        // stopped.
        const double deg = 0.5 + 0.05 * (n - 1);
        const double g = (b - 0.8 * qf - deg * (0.8 * qa)) * 1.11 / 0.112;
        d.points.push_back({g, deg, 100 - g / qf * 100});
    }
    return d;
}

double totalPotentialPercent(double eta, double misregulationPercent, double over, double consumption)
{
    // Example: η = 0.1234, K = 5.678 % and an over-consumption of 30 out of 1000 give 12.34 + 5.68
    // + 3 = 21.02.
    return roundDbl(100 * eta, 2) + roundDbl(misregulationPercent, 2) + roundDbl(100 * over / consumption, 2);
}

double correctedConsumption(double potentialPercent, double consumption)
{
    return roundDbl((1 - potentialPercent / 100) * consumption, 1);
}

double correctedSpecific(double potentialPercent, double actualSpecificExact)
{
    return roundDbl((1 - potentialPercent / 100) * actualSpecificExact, 3);
}

double maxLoadOf(double specific, double volume, double tv, double tn)
{
    return roundDbl(specific * volume * (tv - tn) / 1000000, 3);
}

Result analyse(const Inputs& in)
{
    Result r;
    r.rows = in.rows;
    r.zeroed = zeroRowsWithoutConsumption(r.rows);
    r.sums = sums(r.rows);
    const double tn = in.tn, tv = in.tv, ts = in.ts, v = in.volume;
    const double z = r.sums.days, qf = r.sums.consumption, tm = r.sums.meanTemp;
    const QString impossible = QStringLiteral("Расчет не возможен\r");
    if (z == 0 || qf == 0) {
        r.error = impossible + QStringLiteral("Нет месяцев с потреблением в отопительном периоде");
        return r;
    }
    if (v == 0) {
        r.error = impossible + QStringLiteral("Объем здания равен нулю");
        return r;
    }
    // tv = tm would zero the divisor of the actual characteristic, and tv = tn the divisor of
    // every norm.
    if (tv == tn || tv == tm) {
        r.error = impossible + QStringLiteral("Расчетная температура внутреннего воздуха равна наружной");
        return r;
    }
    r.actualSpecific = qf * 1000000 / v / (tv - tm) / 24 / z;
    r.actualMaxLoad = r.actualSpecific * v * (tv - tn) / 1000000;
    const double load = in.loadMode ? in.designLoad : r.actualMaxLoad;
    for (size_t i = 0; i < 9; ++i) {
        const MonthRow& m = r.rows[i];
        // Example: tv 20, tn −30, t −10, load 1 and 31 days give 30/50·31·24 = 446.4; zeroed rows
        // get 0.
        r.norms[i] = roundDbl((tv - m.temp) * load / (tv - tn) * m.days * 24, 1);
        r.normSum += r.norms[i];
        const double d = m.consumption - r.norms[i];
        if (d > 0)
            r.over += d;
        else if (d < 0)
            r.under += -d;
    }
    r.normSpecific = roundDbl(r.normSum * 1000000 / v / (tv - tm) / 24 / z, 3);
    r.k = misregulation(r.rows, r.norms, tn, tv, qf);

    r.potential = potentialCurve(r.rows, tn, tv, v);
    const double te = r.potential.effectiveTemp;
    const double qf6 = r.potential.specific;
    // A te equal to tm, ts or tn would zero a denominator of η; r.potential is already filled when
    // this returns.
    if (te == tm || te == ts || te == tn) {
        r.error = impossible + QStringLiteral("Эффективная температура внутреннего воздуха равна наружной");
        return r;
    }
    const double pc = r.potential.potentialConsumption;
    r.degree = degreeCurve(qf, pc);
    r.potentialSpecific = roundDbl(pc / qf * qf6, 3);
    r.efficiencySpecific = roundDbl(pc / qf * qf6, 3);
    for (size_t i = 0; i < 9; ++i) {
        const MonthRow& m = r.rows[i];
        r.efficiencySeries[i] = roundDbl(r.efficiencySpecific * v * (tv - m.temp) * m.days * 24 / 1000000, 1);
    }
    // η here uses the season mean ts. c is what remains of 1 after K, the over-consumption share
    // and η.
    r.eta = 1 - (tv - ts) * (te - tn) / (te - ts) / (tv - tn);
    r.c = 1 - r.k - r.over / qf - r.eta;
    r.potentialPercent = totalPotentialPercent(r.eta, roundDbl(100 * r.k, 2), r.over, qf);
    // The corrected months by the corrected characteristic as shown (0,001), as the
    // building calculation and "Анализ" take their calculated-normative months: c ·
    // Qmax is the same characteristic unrounded, and its months parted from theirs by
    // 0,1 Gcal here and there under one period total.
    const double correctedQ = correctedSpecific(r.potentialPercent, r.actualSpecific);
    for (size_t i = 0; i < 9; ++i) {
        const MonthRow& m = r.rows[i];
        r.correctedSeries[i] = roundDbl(correctedQ * v * (tv - m.temp) / 1000000 * m.days * 24, 1);
    }

    std::array<double, 12>& f = r.fields;
    f[0] = z;
    f[1] = roundDbl(tm, 1);
    f[2] = qf;
    f[3] = in.loadMode ? roundDbl(r.normSum, 1) : roundDbl(pc, 1);
    f[5] = roundDbl(r.actualSpecific, 3);
    // The actual maximum load as every document prints it: the characteristic as
    // shown at the design temperatures, not the sum of the months' rounded norms
    // brought back to a load (0,001 more or less). The load mode's field is the load
    // its norms give, which the report reads as such.
    f[4] = in.loadMode ? roundDbl(r.normSum / z / 24 * (tv - tn) / (tv - tm), 3) : maxLoadOf(f[5], v, tv, tn);
    f[6] = in.loadMode ? r.normSpecific : r.potentialSpecific;
    // The actual characteristic and consumption less the total potential, as the
    // building calculation takes them ("Анализ", the wizard, "Отопление").
    f[7] = correctedQ;
    f[8] = correctedConsumption(r.potentialPercent, qf);
    f[9] = roundDbl(100 * r.k, 2);
    // In load mode the saving is scaled by where the norm total lies between Pc and Qf. The case
    // qf = pc is reported only below, after every field is filled.
    f[10] = in.loadMode ? roundDbl(100 * (1 - pc / qf) * (r.normSum - pc) / (qf - pc), 1)
                        : roundDbl(100 * (1 - pc / qf), 1);
    // Each part is rounded to 0.1, so this can differ from potentialPercent, whose parts are
    // rounded to 0.01.
    f[11] = roundDbl(100 * r.eta, 1) + roundDbl(100 * r.k, 1) + roundDbl(100 * r.over / qf, 1);
    if (in.loadMode && qf == pc) {
        r.error = impossible + QStringLiteral("Потенциал авторегулирования равен фактическому потреблению");
        return r;
    }
    return r;
}

} // namespace ora
