/*
 * Payback and saving arithmetic for energy-saving measures. calculatePayback and calculateRow each
 * build kYears yearly savings that grow by tariff factors, and pass the indexed cost through
 * yearByYearPayback. applyImplementationYear must run for a row before calculateRow, which reads
 * the year index and factors it writes into TTeoTables. cashFlowPoints later reads that row's
 * indexed cost, cash flow and payback years from the same tables. The remaining functions combine
 * measure fractions and report lines into totals.
 */
#include "measures/teo_calc.h"

#include "platform/text/numtext.h"

#include <algorithm>
#include <cmath>

namespace teo {

// Subtracts each year's saving while the remainder stays non-negative, then returns the whole
// years passed plus the remainder as a fraction of the overshooting year. Cost 250 with savings
// 100, 100, 100 gives 2 + 50/100 = 2.5, and cost 200 gives 2.
std::optional<double> yearByYearPayback(double cost, const std::vector<double>& yearlySavings)
{
    double remaining = cost;
    if (remaining == 0)
        return 0.0;
    for (std::size_t k = 0; k < yearlySavings.size(); ++k) {
        const double s = yearlySavings[k];
        if (remaining - s >= 0) {
            remaining -= s;
            continue;
        }
        if (!(s > 0))
            return std::nullopt;
        return static_cast<double>(k) + remaining / s;
    }
    // Covered exactly by the last tabulated year.
    if (remaining == 0 && !yearlySavings.empty())
        return static_cast<double>(yearlySavings.size());
    return std::nullopt;
}

namespace {

constexpr double kHeat[19] = {1.123, 1.112, 1.12,  1.13,  1.103, 1.057, 1.072, 1.077, 1.069, 1.063,
                              1.088, 1.059, 1.046, 1.032, 1.024, 1.024, 1.024, 1.024, 1.025};
constexpr double kElectricity[19] = {1.133, 1.117, 1.125, 1.114, 1.07,  1.058, 1.079, 1.073, 1.07, 1.05,
                                     1.05,  1.047, 1.037, 1.032, 1.045, 1.045, 1.046, 1.045, 1.043};
constexpr double kGas[19] = {1.11,  1.087, 1.071, 1.059, 1.002, 1.002, 1.002, 1.002, 1.003, 1.005,
                             1.004, 1.003, 1.002, 1.001, 1.004, 1.003, 1.002, 1.002, 1.001};

} // namespace

double tariffGrowth(EnergyKind kind, int position)
{
    if (kind == EnergyKind::Water)
        return 1.1;
    // Kinds other than Heat, Electricity or Water read the gas table. Positions are clamped, so −3
    // reads entry 0 and 25 reads entry 18.
    const double* table = kind == EnergyKind::Heat ? kHeat : kind == EnergyKind::Electricity ? kElectricity : kGas;
    return table[std::clamp(position, 0, 18)]; // 2030 … 2041 repeat the 2030 growth
}

double costGrowth(int position)
{
    if (position <= 0)
        return 1.0;
    if (position == 1)
        return 1.058;
    if (position == 2)
        return 1.052;
    return 1.05;
}

Payback calculatePayback(const PaybackInputs& in)
{
    Payback out;
    // On a fault only the fault is set and the other fields keep their defaults; both indices must
    // lie in 0 … 8.
    if (in.baseIndex < 0 || in.baseIndex > 8 || in.implementationIndex < 0 || in.implementationIndex > 8) {
        out.fault = PaybackFault::YearOutsideList;
        return out;
    }
    const int yb = 2011 + in.baseIndex;
    const int yi = 2012 + in.implementationIndex;
    // Equal indices pass because the implementation year counts from 2012: base 3 with
    // implementation 2 gives 2014 for both and fails.
    if (yi <= yb) {
        out.fault = PaybackFault::YearOrder;
        return out;
    }
    // The negated comparisons make a NaN input fault as well.
    if (!(in.tariff > 0) || !(in.saving > 0) || !(in.cost > 0)) {
        out.fault = PaybackFault::NotPositive;
        return out;
    }
    const int b = in.baseIndex;
    const int i = in.implementationIndex;
    // f compounds tariff growth from the base position through the implementation position
    // inclusive; g compounds cost growth from the position after the base, so base 0 with
    // implementation 2 gives g = 1.058 × 1.052.
    double f = 1;
    for (int k = b; k <= i; ++k)
        f *= tariffGrowth(in.kind, k);
    double g = 1;
    for (int k = b + 1; k <= i; ++k)
        g *= costGrowth(k);
    std::vector<double> s(kYears);
    s[0] = f * in.tariff * in.saving;
    for (int j = 1; j < kYears; ++j)
        s[static_cast<std::size_t>(j)] = s[static_cast<std::size_t>(j - 1)] * tariffGrowth(in.kind, i + j);
    const double indexed = in.cost * g;
    // The cost is in thousands and is scaled by 1000 to the savings' units; the reported figures
    // are divided back by 1000.
    const std::optional<double> h = yearByYearPayback(in.cost * 1000 * g, s);
    if (!h || !(*h > 0)) {
        out.fault = PaybackFault::BeyondTable;
        return out;
    }
    out.baseSaving = kv::roundDbl1(in.tariff * in.saving / 1000);
    out.years = kv::roundDbl2(*h);
    out.meanSaving = kv::roundDbl1(indexed / *h);
    out.indexedCost = kv::roundDbl1(indexed);
    out.implementationYear = yi;
    // The chart runs five years past the payback, but never past the tabulated years.
    const int n = std::min(static_cast<int>(kv::roundInt(*h)) + 5, kYears);
    // Starts from the indexed cost and subtracts each year's saving in thousands, then negates
    // each point: indexed 100 with savings of 40000 a year gives −60, −20, 20.
    double a = indexed;
    for (int j = 1; j <= n; ++j) {
        a -= s[static_cast<std::size_t>(j - 1)] / 1000;
        out.cashFlow.push_back(kv::roundDbl1(-a));
    }
    return out;
}

} // namespace teo

#include "data/globals.h"
#include "envelope/adp_calc.h"

namespace teo {

// The first tariff factor compounds tariffIndex 0 … y, and the next 18 take tariffIndex y+1 … y+18
// one by one. The cost factor compounds costIndex 1 … y and is 1 for y = 0. With y = 2 the second
// factor is tariffIndex[3].
void applyImplementationYear(TTeoTables& t, int row, int y)
{
    t.teoYearIndex[row] = y;
    double factor = 1;
    for (int k = 0; k <= y; ++k)
        factor *= t.tariffIndex[k];
    t.teoTariffFactor[1][row] = factor;
    for (int i = 1; i <= 18; ++i)
        t.teoTariffFactor[1 + i][row] = t.tariffIndex[y + i];
    double cost = 1;
    for (int k = 1; k <= y; ++k)
        cost *= t.costIndex[k];
    t.teoCostFactor[row] = cost;
}

// Fraction 0.1, consumption 1000 and tariff 2000 give heat 100 and money 200000. A cost of 500
// with factor 1.1 becomes 550000, for a simple payback of 2.75. With a cost but no positive money,
// the simple payback stays empty.
RowResult calculateRow(const TTeoTables& t, int row, double tariff, double consumption, double fraction,
                       double costThousands)
{
    RowResult r;
    r.heat = fraction * consumption;
    r.indexedCost = costThousands * 1000 * t.teoCostFactor[row];
    r.money = r.heat * tariff;
    r.yearly[0] = t.teoTariffFactor[1][row] * tariff * r.heat;
    for (int k = 1; k < kYears; ++k)
        r.yearly[static_cast<std::size_t>(k)] = r.yearly[static_cast<std::size_t>(k - 1)] * t.teoTariffFactor[k + 1][row];
    r.payback = yearByYearPayback(r.indexedCost, std::vector<double>(r.yearly.begin(), r.yearly.end()));
    if (r.indexedCost == 0)
        r.simplePayback = 0.0;
    else if (r.money > 0)
        r.simplePayback = r.indexedCost / r.money;
    return r;
}

CashFlowBasis cashFlowBasis(const RowResult& r, bool simple)
{
    // Simple mode draws the first-year money flat across every year. The payback is rounded to
    // whole years; an absent payback, or one of kYears or more, becomes kYears.
    CashFlowBasis b;
    const std::optional<double> payback = simple ? r.simplePayback : r.payback;
    if (simple)
        b.yearly.fill(r.money);
    else
        b.yearly = r.yearly;
    b.paybackYears = payback && *payback < kYears ? static_cast<int>(kv::roundInt(*payback)) : kYears;
    return b;
}

// Each point is minus the cost still unrepaid, in thousands; with year index 2 the first point
// falls in 2015.
std::vector<CashFlowPoint> cashFlowPoints(const TTeoTables& t, int row)
{
    // The yearly savings are tabulated for 19 years: a longer payback is drawn up to
    // the last of them.
    const int n = std::clamp(t.teoPaybackYears[row] + 5, 0, kYears);
    std::vector<CashFlowPoint> out;
    double s = t.teoIndexedCost[row];
    for (int a = 1; a <= n; ++a) {
        s -= t.teoCashFlow[a][row] / 1000;
        out.push_back({2012 + t.teoYearIndex[row] + a, kv::roundDbl1(-s)});
    }
    return out;
}

} // namespace teo

namespace teo {

// Insulation and windows add to a. The regulating measures compound to b, with facade regulation
// and the user-named fractions added. a + b − ab is one minus what both leave, so 0.2 and 0.3 give
// 0.44.
double combinedSavingFraction(const TMeasureSavings& s, const std::array<double, 5>& others)
{
    const double a = s.insulation + s.windowReplacement;
    double b = 1 - (1 - s.heatPointAutomation) * (1 - s.dutyHeating) * (1 - s.thermostats) * (1 - s.reflectiveFilm)
             + s.facadeRegulation;
    for (double o : others)
        b += o;
    return a + b - a * b;
}

bool claimsWholeUse(double combinedFraction)
{
    return kv::roundDbl1(combinedFraction * 100) >= 100;
}

std::optional<ClassAfterMeasures> classAfterMeasures(double combinedFraction, double specificConsumption,
                                                     double normativeSpecific)
{
    // A zero normative would divide by zero, and a whole-use saving leaves nothing to classify;
    // both give no class.
    if (normativeSpecific == 0 || claimsWholeUse(combinedFraction))
        return std::nullopt;
    ClassAfterMeasures c;
    // The measures act together as the report's line of all measures says: each saves
    // on what the others leave.
    c.specific = kv::roundDbl3((1 - combinedFraction) * specificConsumption);
    c.deviation = kv::roundDbl1(100 * c.specific / normativeSpecific - 100);
    c.energyClass = adp::energyClass(c.deviation);
    return c;
}

namespace {
// Cost over money; 0 without cost, 19 without money saving.
double simplePayback(double cost, double money)
{
    if (cost == 0)
        return 0;
    if (!(money > 0))
        return kYears;
    return cost / money;
}
} // namespace

ReportTotals reportTotals(const std::vector<ReportLine>& lines, bool simple, double combinedFraction,
                          double consumption, double tariff, const TTeoTables& t)
{
    double g = 0, m = 0, p = 0, c = 0, w = 0;
    bool beyond = false;
    // The year-by-year mean is weighted by heat: heat 10 at 2 years and heat 30 at 6 years give
    // 200 / 40 = 5.
    for (const ReportLine& l : lines) {
        g += l.heat;
        m += l.money;
        p += l.percent;
        c += l.cost;
        w += l.payback * l.heat;
        beyond = beyond || (l.heat > 0 && l.kind == PaybackKind::Beyond);
    }
    ReportTotals r;
    std::array<double, 10>& out = r.values;
    out[0] = kv::roundDbl1(g);
    out[1] = kv::roundDbl1(m);
    out[2] = kv::roundDbl1(p);
    out[3] = kv::roundDbl1(c);
    double mean;
    if (simple) {
        mean = simplePayback(c, m);
        if (c != 0 && !(m > 0))
            r.mean = PaybackKind::Never;
    } else if (g > 0) {
        mean = w / g;
        if (beyond)
            r.mean = PaybackKind::Beyond;
    } else {
        mean = c == 0 ? 0 : kYears; // no row saves heat: none pays back
        if (c != 0)
            r.mean = PaybackKind::Never;
    }
    out[4] = kv::roundDbl1(mean);

    const double heat = combinedFraction * consumption;
    const double money = heat * tariff / 1000;
    double together;
    if (simple) {
        together = simplePayback(c, money);
        if (c != 0 && !(money > 0))
            r.together = PaybackKind::Never;
    } else {
        std::vector<double> f(kYears);
        // Column 13 lies past the twelve measure rows, so its factors must be set beforehand. The
        // saving is unscaled here, so the cost is multiplied by 1000 to match.
        f[0] = t.teoTariffFactor[1][13] * tariff * heat;
        for (int k = 1; k < kYears; ++k)
            f[static_cast<std::size_t>(k)] = f[static_cast<std::size_t>(k - 1)] * t.teoTariffFactor[k + 1][13];
        const std::optional<double> y = yearByYearPayback(c * 1000, f);
        together = y.value_or(kYears);
        // If the cost is not repaid within the table, the payback counts as kYears: Beyond when
        // money is saved, Never otherwise.
        if (!y)
            r.together = money > 0 ? PaybackKind::Beyond : PaybackKind::Never;
    }
    out[5] = kv::roundDbl1(heat);
    out[6] = kv::roundDbl1(money);
    out[7] = kv::roundDbl1(combinedFraction * 100);
    out[8] = out[3];
    out[9] = kv::roundDbl1(together);
    return r;
}

} // namespace teo
