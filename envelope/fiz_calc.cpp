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
    const long double wear = 500.0L * rate * grown / lnGrowth;
    // A building cannot be worn more than whole: the growing yearly rate passes 100 %
    // before the end of the service life of groups 1 to 3 (group 1 at about 116 years).
    return wear > 100.0L ? 100.0 : static_cast<double>(wear);
}

} // namespace fiz
