#pragma once
// Monthly heat consumption of the heating period: the days of each month
// September … May inside the period, the normative consumption by a specific
// heating characteristic, its comparison with the metered consumption, and the
// actual characteristic with the components of excess use derived from it.
// Every monthly array runs September (index 0) … May (index 8). Heat in Gcal,
// temperatures in °C, volumes in m³, characteristics in kcal/(m³·h·°C).
#include <array>

namespace rdp {

using Months = std::array<double, 9>;

// Items of the start-month list "сентябрь" … "декабрь" and of the end-month list
// "январь" … "май".
enum StartMonth { September = 0, October, November, December };
enum EndMonth { January = 0, February, March, April, May };

// Length of the day list of a start or an end month (February by the leap year).
int startMonthDays(int startMonth);
int endMonthDays(int endMonth, bool leapYear);

// The day (1 …) kept in a rebuilt day list of `dayCount` days: the chosen day, or
// the last day of the list when the chosen one no longer exists.
int keptDay(int day, int dayCount);

// Days of each month in the period from `startDay` of the start month to `endDay`
// of the end month, both days counted.
Months monthDaysInPeriod(int startMonth, int startDay, int endMonth, int endDay, bool leapYear);
double heatingPeriodDays(const Months& days);

// N_i = q · V / 10⁶ · (t_in − T_i) · 24 · D_i, each rounded to 0.1.
Months normativeMonths(double characteristic, double volume, double indoorTemp, const Months& temps,
                       const Months& days);

// The comparison of the metered with the normative months.
struct Comparison {
    double meteredTotal = 0;    // ΣA, unrounded
    double normativeTotal = 0;  // ΣN, unrounded
    double underSupply = 0;     // Σ (N − A) over months below their norm, unrounded
    double overuseRatio = 0;    // share of cold-month over-consumption in ΣA, unrounded
};

// Over-consumption is weighted by the design-climate month temperatures
// (Tc − t_d) / (t_in − t_d). Throws ProgramError when a month exceeds its norm and
// t_in equals t_d.
Comparison compare(const Months& metered, const Months& normative, const Months& designClimateTemps,
                   double designOutdoorTemp, double indoorTemp);

struct PotentialInputs {
    Months temps{};   // T_i in use
    Months days{};    // D_i
    Months metered{}; // A_i
    double indoorTemp = 0;        // t_in
    double designOutdoorTemp = 0; // t_d
    double periodMeanTemp = 0;    // t_av
    double volume = 0;            // V
};

struct Potential {
    double actualCharacteristic = 0; // q_act, unrounded
    double effectiveIndoorTemp = 0;  // T_eff, rounded to 0.1
    int indoorTempMonthCount = 0;
    double p1 = 0, p2 = 0, p3 = 0;   // per cent, each rounded to 0.01
    double shownCharacteristic = 0;  // q_act rounded to 0.001
    double totalPotential = 0;       // P1 + P2 + P3 rounded to 0.1
    double normativeConsumption = 0; // (1 − P/100) · ΣA rounded to 0.1
    double normativeCharacteristic = 0; // q_rn = (1 − P/100) · q_act rounded to 0.001
    Months normMonthlyHeat{};        // by q_rn, each rounded to 0.1
};

// The actual characteristic and the savings potential. Without metered heat
// (ΣA = 0) every result is 0 and T_eff is t_in. Throws ProgramError for a divisor
// that is zero otherwise (no volume, t_in equal to the mean or design temperature).
Potential potential(const PotentialInputs& in);

} // namespace rdp
