#pragma once
// The audited year's heating period and the converters of the input window:
// days of each month inside the period, the day lists, the day-weighted mean
// temperature, design loads against specific characteristics, hot-water load
// against the maximum hourly flow, and monthly hot water in Gcal against tonnes.
// Numbers in, numbers out; a conversion whose divisor is zero gives nullopt, and
// the window then leaves the partner field as it is.
#include <algorithm>
#include <array>
#include <optional>

namespace vvo {

// The period controls as item indexes: start month 0 "сентябрь" … 3 "декабрь",
// end month 0 "январь" … 4 "май"; days are the numbers 1 … 31.
struct Period {
    int startDay = 1;
    int startMonth = 1; // октябрь
    int endDay = 30;
    int endMonth = 3;   // апрель
    bool leapYear = false;
};

// Days of each month inside the period, in the slot order of the program-wide
// monthly arrays: September, October, November, December, January … May. The first
// and the last day both belong to the period.
std::array<double, 9> monthDays(const Period& p);
// Their sum, added in slot order.
double periodDays(const std::array<double, 9>& days);

// Number of items of a day list: the start month (index 0 … 3) and the end month
// (index 0 … 4).
int startDayCount(int startMonth);
int endDayCount(int endMonth, bool leapYear);

// The nine month rows of the input window run January … May, September … December;
// slot s (1 = September) of the monthly arrays is row rowOfSlot(s) (1-based).
int rowOfSlot(int slot);
int slotOfRow(int row);

// Σ d·t / Σ d over the nine rows; nullopt without days.
std::optional<double> periodMeanTemp(const std::array<double, 9>& days, const std::array<double, 9>& temps);

// Design load Q (Gcal/h) of a building of volume V with the specific
// characteristic q (kcal/(h·m³·°C)) between tv and the outdoor design temperature t,
// and back; nullopt when V or tv − t is zero. Not rounded.
std::optional<double> specificFromLoad(double load, double volume, double tv, double t);
std::optional<double> loadFromSpecific(double specific, double volume, double tv, double t);

// Cold-water temperature of the hot-water conversions.
constexpr double kColdWaterTemp = 5;
// Hot-water design load Qh (Gcal/h) against the maximum hourly flow G (kg/h) at the
// normative temperature th; nullopt when th equals the cold-water temperature.
std::optional<double> flowFromLoad(double load, double th);
std::optional<double> loadFromFlow(double flow, double th);

// Cold-water temperature tc of month m (1 = January … 12 = December).
double coldWaterTemp(int month);
// Monthly use between Gcal and tonnes at the actual temperature ta; nullopt when
// ta equals tc. Not rounded.
std::optional<double> tonnesFromGcal(double gcal, double ta, double tc);
std::optional<double> gcalFromTonnes(double tonnes, double ta, double tc);

// Working days of a heating period of n days: n·5/7 − 5, not rounded; a period too
// short to keep a working day beside its five days off (under a week) has none, never
// fewer.
inline double workDays(double n) { return std::max(0.0, n * 5 / 7 - 5); }

} // namespace vvo
