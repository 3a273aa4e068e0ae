/*
 * Turns the indoor temperature, the season's mean outdoor temperature and its days into
 * degree-days, picks the group's norm row for them, evaluates the five linear norms of that row
 * and converts a norm into the kcal unit.
 */
#include "envelope/sto_calc.h"

#include "platform/text/numtext.h"

namespace sto {

namespace {
// The product and sum are formed in extended precision and rounded once.
double linear(double d, double a, double b)
{
    const long double r = static_cast<long double>(d) * a + b;
    return kv::roundExt2(static_cast<double>(r));
}
} // namespace

double degreeDays(double indoorTemp, double outdoorMeanTemp, double days)
{
    // Example: (20 − (−5.2)) · 210 = 25.2 · 210 = 5292.0 degree-days.
    const long double d = (static_cast<long double>(indoorTemp) - outdoorMeanTemp) * days;
    return kv::roundExt1(static_cast<double>(d));
}

NormResistances normResistances(double d, const NormRow& row)
{
    NormResistances r;
    r.walls = linear(d, row.rs1, row.rs2);
    r.coverings = linear(d, row.rp1, row.rp2);
    r.atticFloors = linear(d, row.rc1, row.rc2);
    r.windows = linear(d, row.rw1, row.rw2);
    r.skylights = linear(d, row.rf1, row.rf2);
    return r;
}

std::optional<std::size_t> chooseNormRow(const std::vector<NormRow>& groupRows, double d)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < groupRows.size(); ++i) {
        const double bound = groupRows[i].gsop;
        // The strict > keeps the earliest of rows sharing a bound. With bounds 2000, 4000 and 6000
        // and D = 5000, the row bounded by 4000 is chosen.
        if (bound <= d && (!best || bound > groupRows[*best].gsop))
            best = i;
    }
    return best;
}

double toKcalResistance(double wattResistance)
{
    // Example: 3.5 / 0.86 = 4.0697…, which gives 4.07.
    return kv::roundExt2(static_cast<double>(static_cast<long double>(wattResistance) / 0.86L));
}

} // namespace sto
