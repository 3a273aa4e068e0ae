#include "envelope/fiz_calc.h"

#include <cmath>

namespace fiz {

std::optional<double> wearRate(int group)
{
    switch (group) {
    case 1: return 0.0056;
    case 2: return 0.0066;
    case 3: return 0.00792;
    case 4: return 0.00685; // smaller than group 3's, as the norm gives it
    default: return std::nullopt;
    }
}

double physicalWear(double rate, double years)
{
    const long double lnGrowth = std::log(1.036L);
    const long double grown = std::exp(lnGrowth * years / 5.0L) - 1.0L;
    return static_cast<double>(500.0L * rate * grown / lnGrowth);
}

} // namespace fiz
