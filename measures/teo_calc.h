#pragma once
// The technical-economic arithmetic: year factors of a measure row, the year-by-year
// payback over the 19 tabulated years, and the payback calculator of one measure
// (the calculator window and the ventilation and hot-water measures use it).
// Numbers in, numbers out; costs in thousand roubles where typed, roubles inside.
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace teo {

constexpr int kYears = 19; // the year of implementation and the 18 that follow

// Year-by-year payback: whole years whose savings the cost covers plus the covered
// fraction of the next. Empty when the 19 yearly savings do not cover the cost (a
// row without any saving never does). A cost of 0 pays back at once (0).
std::optional<double> yearByYearPayback(double cost, const std::vector<double>& yearlySavings);

// Energy kinds of the calculator, each with its own tariff growth.
enum class EnergyKind { Heat = 0, Electricity = 1, Gas = 2, Water = 3 };
double tariffGrowth(EnergyKind kind, int position); // position k = year 2012 + k, 0 … 29
double costGrowth(int position);

struct PaybackInputs {
    int baseIndex = 0;           // base year − 2011 (0 … 8)
    int implementationIndex = 0; // implementation year − 2012 (0 … 8)
    EnergyKind kind = EnergyKind::Heat;
    double tariff = 0; // roubles per natural unit
    double saving = 0; // natural units per year
    double cost = 0;   // thousand roubles at base-year prices
};
enum class PaybackFault { None, NotPositive, YearOutsideList, YearOrder, BeyondTable };
struct Payback {
    PaybackFault fault = PaybackFault::None;
    double baseSaving = 0;  // t·e / 1000, thousand roubles, 0,1
    double indexedCost = 0; // c·G, 0,1
    double years = 0;       // H, 0,01
    double meanSaving = 0;  // Ck / H, 0,1
    int implementationYear = 0;
    std::vector<double> cashFlow; // cumulative after J = 1 … n years, 0,1 (n ≤ 19)
};
Payback calculatePayback(const PaybackInputs& in);

} // namespace teo

struct TTeoTables;
struct TMeasureSavings;

namespace teo {

// The year of implementation of measure row `row` (1 … 12) as list position y
// (0 = 2012 … 8 = 2020): teoYearIndex, the cumulative tariff factor from 2012 to
// that year followed by the indexes of the 18 years after it, and the cumulative
// cost factor (costIndex of 2013 … that year; 1 for 2012).
void applyImplementationYear(TTeoTables& t, int row, int y);

// One measure row of the technical-economic calculation.
struct RowResult {
    double heat = 0;        // Gcal per year, unrounded
    double money = 0;       // roubles per year
    double indexedCost = 0; // roubles
    std::array<double, kYears> yearly{}; // money saved in the year of implementation + k, roubles
    // Year-by-year payback; empty when the 19 years do not repay the cost.
    std::optional<double> payback;
    // Simple payback, cost / money; empty without money saving (a cost of 0 gives 0).
    std::optional<double> simplePayback;
};
RowResult calculateRow(const TTeoTables& t, int row, double tariff, double consumption, double fraction,
                       double costThousands);

// What the cash flow of a measure row is drawn from, by the payback mode: the money
// saved in each tabulated year (roubles) and the payback in whole years, halves to
// even. Year by year: the savings with the tariff growing and the year-by-year
// payback. Simple: the money saved at the typed tariff, the same every year, so the
// cumulative line crosses zero at the simple payback. A payback not reached within
// the tabulated years, or no money saved, counts as the 19 years.
struct CashFlowBasis {
    std::array<double, kYears> yearly{};
    int paybackYears = 0;
};
CashFlowBasis cashFlowBasis(const RowResult& r, bool simple);

// One point of a measure row's cumulative cash-flow chart.
struct CashFlowPoint {
    int year = 0;      // calendar year the point is labelled with
    double flow = 0;   // cumulative cash flow after that many years, thousand roubles, 0,1
};
// The cash flow of measure row `row` from its indexed cost: teoPaybackYears + 5
// points, never more than the 19 tabulated years; point a is labelled with the year
// a years after implementation.
std::vector<CashFlowPoint> cashFlowPoints(const TTeoTables& t, int row);

} // namespace teo

namespace teo {

// The saving fraction of all measures acting together: the envelope measures
// (insulation, windows) add up to A; automation, standby heating, thermostats and
// film act one after another, facade regulation and the user-named measures add
// to them (B); together A + B − A·B.
double combinedSavingFraction(const TMeasureSavings& s, const std::array<double, 5>& others);

// True when the measures together claim the whole heat use: their combined saving,
// as the report's line of all measures prints it (per cent, 0,1), is 100 % or more.
// The user-named measures and facade regulation add to the others uncapped, so the
// sum can pass the whole; no consumption, characteristic or class is left after them.
bool claimsWholeUse(double combinedFraction);

// Specific consumption after the measures acting together (`combinedFraction`, the
// saving of the report's line of all measures), 0,001, and the building's energy
// class by its deviation from the normative specific consumption (0,1). Empty when
// the normative value is 0 or the measures claim the whole heat use.
struct ClassAfterMeasures {
    double specific = 0;
    double deviation = 0;
    QString energyClass;
};
std::optional<ClassAfterMeasures> classAfterMeasures(double combinedFraction, double specificConsumption,
                                                     double normativeSpecific);

// What a payback is: a number of years, more than the years counted (the savings
// of the 19 tabulated years do not cover the cost), or none (no money is saved).
enum class PaybackKind { Years, Beyond, Never };

// One line of the measures report: the row's fields as the snapshot holds them.
struct ReportLine {
    double heat = 0;    // Gcal
    double money = 0;   // thousand roubles
    double percent = 0; // saving fraction × 100
    double cost = 0;    // thousand roubles
    double payback = 0; // years (19 for a payback beyond the table or none)
    PaybackKind kind = PaybackKind::Years;
};
// The line of sums [0 … 4] and the line of all measures together [5 … 9], each 0,1:
// heat, money, percentage, cost and payback — simple (cost ÷ money) or, for the
// sums, the heat-weighted mean of the rows' paybacks and, for all together, year by
// year with the all-measures tariff column (typed costs, not indexed). No cost gives
// 0. A payback with no money saving, or beyond the 19 tabulated years, counts as 19
// in `values` and is told by its kind: no money saving at all — Never; beyond the
// table — Beyond (for the mean, a mean over a row beyond the table is more than its
// value). The documents print the kind, never the 19.
struct ReportTotals {
    std::array<double, 10> values{};
    PaybackKind mean = PaybackKind::Years;
    PaybackKind together = PaybackKind::Years;
};
ReportTotals reportTotals(const std::vector<ReportLine>& lines, bool simple, double combinedFraction,
                          double consumption, double tariff, const TTeoTables& t);

} // namespace teo
