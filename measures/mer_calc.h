#pragma once
// The savings of the heating measures of the measures list, the dew point of the
// indoor air with the recommended set-back temperature, the efficiency-coefficient
// correction of measures 3, 4 and 6, and the rows of the energy balance. Numbers in,
// numbers out; savings are fractions (0 … 1) of the annual heat consumption.
#include <QString>
#include <optional>

namespace mer {

// P = P1 + P2 + P3, the total saving potential of the monthly analysis, %.
// Measure 3, automation of the consumer's heat unit: P / 200, 0,001.
double heatPointAutomation(double potential);
// Measure 4, facade regulation: P · 1,1 / 100, 0,001.
double facadeRegulation(double potential);
// Measure 6, thermostats on the heating devices: P · 0,6 · u / 100 beside a weather
// regulation (measure 3 or 4 ticked), P · 0,8 · u / 100 without one; 0,001.
double thermostats(double potential, double use, bool withWeatherRegulation);
// Measure 5, standby heating: 1 − [(ti − tm)·h + (ts − tm)·(24·z − h)] / [(ti − tm)·24·z],
// 0,001. Empty when ti = tm or z = 0 (nothing to divide by) or the result is not finite.
std::optional<double> dutyHeating(double indoor, double periodMean, double days, double hours,
                                  double setBack);
// Measure 7, heat-reflecting film: k of the device type (items 0 … 4 of the list,
// -1 when none is chosen) times the share of the devices concerned; 0,001.
double filmCoefficient(int deviceItem);
double reflectiveFilm(int deviceItem, double share);

// Dew point by Magnus (a = 17,27, b = 237,7 °C), 0,01 °C, and the recommended set-back
// temperature, dew point + 3, 0,1 °C. Empty when φ ≤ 0 or the result is not finite.
struct DewPoint {
    double dewPoint = 0;
    double setBack = 0;
};
std::optional<DewPoint> dewPoint(double indoor, double humidityPercent);

// КЭАР of the regulation method (items 0 … 4); empty outside the list.
std::optional<double> regulationEfficiency(int item);

// The efficiency-coefficient correction of measure 3, 4 or 6.
struct CorrectionInputs {
    double efficiency = 0;   // КЭАР
    double p2 = 0, p3 = 0;   // imbalance and overspending, %
    bool overspending = false, imbalance = false, deregulation = false, internalGains = false;
    double designOutdoor = 0, indoor = 0, periodMean = 0; // to, ti, tm
    double deviation = 0;    // Δt
    double electricity = 0;  // E, MWh (used only with internalGains)
    double consumption = 0;  // Q, Gcal
    double deviceFactor = 1; // v: the coefficient of use for measure 6, else 1
};
enum class CorrectionFault { None, NoConsumption, NoTemperatureSpread };
struct Correction {
    CorrectionFault fault = CorrectionFault::None;
    double percent = 0; // x · 100, 0,1
    double gcal = 0;    // x · Q, 0,1
    double saving = 0;  // y, unrounded
};
Correction correction(const CorrectionInputs& in);

// One row of the energy balance: saving and remaining consumption in Gcal and in %.
struct BalanceRow {
    double savingGcal = 0, remainingGcal = 0, savingPercent = 0, remainingPercent = 0;
};
BalanceRow balanceRow(double consumption, double saving);

} // namespace mer
