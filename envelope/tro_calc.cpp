#include "envelope/tro_calc.h"

#include <cmath>

namespace tro {

double magnusGamma(double airTemp, double humidity)
{
    return std::log(humidity / 100.0) + kMagnusA * airTemp / (kMagnusB + airTemp);
}

double dewPoint(double airTemp, double humidity)
{
    const double gamma = magnusGamma(airTemp, humidity);
    return kMagnusB * gamma / (kMagnusA - gamma);
}

} // namespace tro
