/*
 * Calculates the design flows and heat loads of one hot-water consumer group and of the whole
 * system, taking the coefficient α from two tables. The pnh table is keyed by N·P. The pna table
 * is keyed by N, with columns for the probabilities in kPnaProbabilities. groupFlows checks a
 * group's inputs and derives P and P_hr, both capped at 0,8, and from them α, flows and heat.
 * systemFlows sums the stored groups into ten totals and repeats the same steps. Bad input throws
 * ProgramError with one of the messages below.
 */
#include "hotwater/gvsr_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>

namespace gvsr {

const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");
const QString kBadCount = QStringLiteral("Количество потребителей или приборов введено не корректно");
const QString kNoAlphaRows = QStringLiteral("Таблица значений коэффициента α не заполнена");

const double kNpBelowTable = 0.015;
const double kAlphaBelowTable = 0.2;

// Each PnaRow's alpha is indexed by the positions of these columns.
const std::array<double, 11> kPnaProbabilities = {0.1, 0.125, 0.16, 0.2, 0.25, 0.316, 0.4, 0.5, 0.63, 0.8, 1.0};

namespace {

double r1(double x) { return kv::roundExt(x, 1); }
double r3(double x) { return kv::roundExt(x, 3); }
double r5(double x) { return kv::roundExt(x, 5); }

void require(bool ok)
{
    if (!ok)
        throw ProgramError(kBadInput);
}

// The first row whose key is at or above x, the last row when x is above every key.
template <class Row, class Key>
std::size_t nearestAtOrAbove(const std::vector<Row>& rows, double x, Key key)
{
    // On rows in ascending key order this finds the upper neighbour of x. Callers reject an empty
    // table first, since rows.size() - 1 would wrap.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (key(rows[i]) >= x)
            return i;
    return rows.size() - 1;
}

// f + (kf − x)·(p − f)/(kf − kp): linear through the two rows.
double between(double x, double kf, double f, double kp, double p)
{
    // Example: x 0,5 between keys 0,4 (α 0,5) and 0,6 (α 0,7) gives 0,7 + 0,1·(−0,2)/0,2 = 0,6.
    // Beyond the last key the same line extrapolates from the last two rows.
    return f + (kf - x) * (p - f) / (kf - kp);
}

} // namespace

double pnhAlpha(const std::vector<PnhRow>& rows, double x)
{
    if (rows.empty())
        throw ProgramError(kNoAlphaRows);
    // The norm's table opens with N·P below 0,015, where α is 0,2.
    if (x < kNpBelowTable)
        return kAlphaBelowTable;
    const std::size_t i = nearestAtOrAbove(rows, x, [](const PnhRow& r) { return r.np; });
    // At or below the first row there is no lower neighbour: the first row's α.
    if (i == 0)
        return r3(rows[0].alpha);
    const PnhRow& f = rows[i];
    const PnhRow& p = rows[i - 1];
    return r3(between(x, f.np, f.alpha, p.np, p.alpha));
}

double pnaAlpha(const std::vector<PnaRow>& rows, double x, double p)
{
    if (rows.empty())
        throw ProgramError(kNoAlphaRows);
    if (p > 0.8)
        p = 0.8;
    // Columns a < b with a < P ≤ b; P = 0.1 itself takes the first pair.
    std::size_t upper = 0;
    // upper is the first column at or above P. Example: P 0,3 gives columns 0,25 (lower 4) and
    // 0,316 (upper 5).
    for (std::size_t c = 1; c < kPnaProbabilities.size(); ++c) {
        if (p <= kPnaProbabilities[c]) {
            upper = c;
            break;
        }
    }
    // Reached for P below 0,1 or for NaN, which fails every comparison and leaves upper at 0.
    if (upper == 0 || p < kPnaProbabilities[0])
        throw ProgramError(kBadInput);
    const std::size_t lower = upper - 1;
    const double a = kPnaProbabilities[lower];
    const double b = kPnaProbabilities[upper];

    const std::size_t i = nearestAtOrAbove(rows, x, [](const PnaRow& r) { return r.n; });
    const PnaRow& f = rows[i];
    double u = f.alpha[upper];
    double l = f.alpha[lower];
    // The first row has no lower neighbour, so its own values are used.
    if (i > 0) {
        const PnaRow& prev = rows[i - 1];
        u = between(x, f.n, f.alpha[upper], prev.n, prev.alpha[upper]);
        l = between(x, f.n, f.alpha[lower], prev.n, prev.alpha[lower]);
    }
    // Interpolates between the two columns: P = b gives u, and P = a gives l.
    return r3(u + (b - p) * (l - u) / (b - a));
}

double alpha(const AlphaTables& tables, double n, double p)
{
    // P of at most 0,1, or more than 200 appliances, uses the N·P table. Only P above 0,1 reaches
    // the pna table.
    if (p <= 0.1 || n > 200)
        return pnhAlpha(tables.pnh, n * p);
    return pnaAlpha(tables.pna, n, p);
}

GroupResult groupFlows(const GroupInput& in, const AlphaTables& tables)
{
    // The negated tests also reject NaN counts.
    if (!(in.consumers > 0) || !(in.appliances > 0))
        throw ProgramError(kBadCount);
    require(in.q0 > 0 && in.q0hr > 0 && in.hourNorm > 0 && in.dayNorm > 0);
    require(in.hotTemp > in.coldWinter && in.heatingDays >= 0 && in.summerDays >= 0);
    const double hourNorm = in.hourNorm * in.normFactor;
    const double dayNorm = in.dayNorm * in.normFactor;
    const double u = in.consumers;
    const double n = in.appliances;

    GroupResult g;
    // Example: hour norm 10 l, U 100, q0 0,2 l/s and N 50 give 1000/36000, which is 0,0278 and
    // rounds to 0,028. The 0,8 cap applies after rounding.
    g.p = std::min(r3(hourNorm * u / in.q0 / 3600 / n), 0.8);
    g.np = n * g.p;
    g.alpha = alpha(tables, n, g.p);
    g.q = r3(5 * in.q0 * g.alpha);
    g.phr = std::min(r3(3600 * g.p * in.q0 / in.q0hr), 0.8);
    g.nphr = n * g.phr;
    g.alphaHr = alpha(tables, n, g.phr);
    // Kept unrounded here, so maxHeat uses the exact flow.
    const double qhr = 0.005 * in.q0hr * g.alphaHr;
    g.maxHourFlow = r3(qhr);
    // Norms are in litres: /1000 gives m³, and /24 spreads the day over its hours.
    g.meanHourFlow = r3(u * dayNorm / 24000);
    g.meanDayFlow = r3(u * dayNorm / 1000);
    const double dt = in.hotTemp - in.coldWinter;
    g.meanHeat = r5(1185.6 * u * dayNorm / 24000 * dt / 1000000);
    g.maxHeat = r5(1185.6 * qhr * dt / 1000000);
    // Heating days count at the winter rise. Summer days are scaled by the summer rise over the
    // winter rise and by summerUse.
    g.yearHeat = r1(g.meanHeat * in.heatingDays * 24
                    + g.meanHeat * in.summerDays * 24 * (in.hotTemp - in.coldSummer) / dt * in.summerUse);
    g.yearWater = r1(u * dayNorm / 1000 * (in.summerDays + in.heatingDays));
    return g;
}

SystemResult systemFlows(const std::vector<StoredGroup>& groups, const CommonData& common, double normFactor,
                         const AlphaTables& tables)
{
    SystemResult s;
    std::array<double, 10>& t = s.totals;
    // Totals: 0 Σ N·P·q0, 1 Σ N·P, 2 Σ N, 5 Σ N·P_hr·q0hr, 6 Σ N·P_hr, 9 daily m³.
    for (const StoredGroup& g : groups) {
        t[0] += g.np * g.q0;
        t[1] += g.np;
        t[2] += g.appliances;
        t[5] += g.nphr * g.q0hr;
        t[6] += g.nphr;
        t[9] += g.dayNorm * g.consumers / 1000;
    }
    // These sums are the divisors below, so they must be positive.
    require(t[1] > 0 && t[2] > 0 && t[6] > 0 && t[5] > 0);
    require(common.hotTemp > common.coldWinter);
    t[9] *= normFactor;
    // t[3] and t[7] are weighted q0 and q0hr, and t[4] is the system P.
    t[3] = t[0] / t[1];
    t[7] = t[5] / t[6];
    t[4] = std::min(t[1] / t[2], 0.8);
    t[8] = std::min(t[4] * 3600 * t[3] / t[7], 0.8);
    // t[6] and t[7] are rebuilt from the system's own P_hr after feeding t[8].
    t[6] = t[8] * t[2];
    t[7] = t[5] / t[6];

    s.alpha = (t[4] <= 0.1 || t[2] > 200) ? pnhAlpha(tables.pnh, t[1]) : pnaAlpha(tables.pna, t[2], t[4]);
    s.q = r3(5 * t[3] * s.alpha);
    s.alphaHr = (t[8] <= 0.1 || t[2] > 200) ? pnhAlpha(tables.pnh, t[6]) : pnaAlpha(tables.pna, t[2], t[8]);
    const double qhr = 0.005 * t[7] * s.alphaHr;
    s.maxHourFlow = r3(qhr);
    s.meanHourFlow = r3(t[9] / 24);
    const double dt = common.hotTemp - common.coldWinter;
    s.meanHeat = r5(1185.6 * t[9] / 24 * dt / 1000000);
    s.maxHeat = r5(1185.6 * qhr * dt / 1000000);
    s.yearHeat = r1(s.meanHeat * common.heatingDays * 24
                    + s.meanHeat * common.summerDays * 24 * (common.hotTemp - common.coldSummer) / dt * common.summerUse);
    s.yearWater = r1((common.summerDays + common.heatingDays) * t[9]);
    return s;
}

// Writes nothing when shown[0] or shown[2] is not positive, NaN included. out[6] and out[7] are
// the ratios of the shown pairs.
bool designResults(const std::array<double, 6>& shown, std::array<double, 8>& out)
{
    if (!(shown[0] > 0) || !(shown[2] > 0))
        return false;
    for (std::size_t i = 0; i < 6; ++i)
        out[i] = shown[i];
    out[6] = out[1] / out[0];
    out[7] = out[3] / out[2];
    return std::isfinite(out[6]) && std::isfinite(out[7]);
}

} // namespace gvsr
