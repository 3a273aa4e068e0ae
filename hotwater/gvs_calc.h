#pragma once
// Hot-water demand of an object by the design maximum load or by the mean heat flow
// of its consumer rows: row values, loads, the figures of the period and the monthly
// normative set against the metered heat. Units: norms l per day per unit, heat per
// unit and per row kcal/h, water per row l/h, loads m³/h and Gcal/h, period water t,
// period heat Gcal, temperatures °C. Scheme: 0 open, 1 closed.
#include "platform/text/numtext.h"

#include <QString>
#include <array>
#include <vector>

namespace gvs {

constexpr int kOpen = 0;
constexpr int kClosed = 1;

// Messages of refused input.
extern const QString kBadInput;       // "Ввод исходных параметров задан не корректно!"
extern const QString kBadCoefficient; // "Коэффициент часовой неравномерности должен быть больше нуля"

// Heat per unit of a norm N (l/day per unit), rounded to 0.1 kcal/h:
// closed N·50·0.988/24, open N·60·0.988·0.85/24.
double heatPerUnit(double norm, int scheme);

// The stored values of a consumer row: heat per unit, water and heat of the row.
struct RowValues {
    double tpt = 0; // kcal/h per unit
    double rvc = 0; // l/h
    double tpc = 0; // kcal/h
};
RowValues rowValues(double norm, double units, int scheme);

// Mean and maximum loads of a method.
struct Loads {
    double meanFlow = 0; // m³/h (Edit15)
    double meanHeat = 0; // Gcal/h (Edit16)
    double maxFlow = 0;  // m³/h (Edit18)
    double maxHeat = 0;  // Gcal/h (Edit19)
};
// By the design maximum load: maxHourNorm kg/h, designLoad Gcal/h, k0 the coefficient
// by the contract load; k0 not above 0 throws ProgramError kBadCoefficient. The
// window rounds by the extended step; the audited-year input's hand-over by the
// double step.
Loads loadsByDesignMax(double maxHourNorm, double designLoad, double k0,
                       kv::RoundRule rule = kv::RoundRule::Extended);
// By the mean heat flow of the rows (their sums ΣRvc l/h, ΣTpc kcal/h); k1 not above 0
// throws ProgramError kBadCoefficient.
Loads loadsByMeanFlow(double sumRvc, double sumTpc, double k1);

// What "Расчет" reads.
struct PeriodInput {
    bool byDesignMax = false; // the design-maximum-load method; else the consumer rows
    double maxHourNorm = 0;   // kg/h
    double designLoad = 0;    // Gcal/h
    double k0 = 0;
    double sumRvc = 0; // l/h
    double sumTpc = 0; // kcal/h
    double days = 0;   // D: working days of the heating period
    bool wholeYear = false;
    double hotWaterTemp = 0; // normative temperature t
};
// Figures of the period: the hourly, daily and period values the window shows, and
// the two quantities the monthly normative and the economy use.
struct PeriodFigures {
    double hourWater = 0;   // Edit6, l/h
    double dayWater = 0;    // Edit7, t
    double periodWater = 0; // Edit8, t
    double hourHeat = 0;    // Edit9, kcal/h (1.2 applied)
    double dayHeat = 0;     // Edit10, Gcal (1.2 applied)
    double periodHeatShown = 0; // Edit11, Gcal (1.2 applied, rounded)
    double qd = 0;          // daily heat before 1.2, Gcal
    double qp = 0;          // period heat before 1.2, Gcal
    double summerFactor = 0; // (t − 15)/(t − 5)
};
// Throws ProgramError kBadInput for t not above 5, kBadCoefficient for k0 not above 0
// with the design-maximum method.
PeriodFigures periodFigures(const PeriodInput& in);

// A month of the comparison chart.
struct MonthRow {
    QString name;
    double normative = 0; // Gcal
    double metered = 0;   // Gcal
};
// Metered heat by calendar month, January (0) … December (11).
using MonthValues = std::array<double, 12>;
// The rows of the months with metered heat above 0, in the order the chart shows them:
// the heating period January … May, September … December, or with wholeYear the twelve
// months January … December. A month's normative covers all its days: those of the
// heating period at 1.2·qd, the others at 1.2·qd·s. daysInPeriod: slots September (0) … May (8) of the period's
// days; qd the daily heat before 1.2, s the summer factor.
std::vector<MonthRow> monthlyRows(const MonthValues& meteredHeat, const std::array<double, 9>& daysInPeriod,
                                  double qd, double s, bool wholeYear);

// The days the metered figures cover: over the heating period the calendar days of
// the months January … May and September … December with metered heat or water above
// 0 (all nine when none has any); over the whole year 365.
double meteredDays(const MonthValues& heat, const MonthValues& water, bool wholeYear);

// The metered row of the report: per day and per hour over n days.
struct MeteredRow {
    double hourWater = 0; // l/h
    double dayWater = 0;  // t
    double hourHeat = 0;  // kcal/h
    double dayHeat = 0;   // Gcal
};
// n not above 0 throws ProgramError kBadInput.
MeteredRow meteredRow(double water, double heat, double n);

// The methods of the hot-water window, as its radio buttons name them.
constexpr int kByDesignMax = 0;  // "по расчетно-максимальной нагрузке"
constexpr int kByMeanFlow = 1;   // "по среднему тепловому потоку"
constexpr int kByDesignFlows = 2; // "по расчетным расходам (СНиП 2.04.01)"
QString methodName(int method);

// The base the hot-water measures menu hands a measure: the method of the hot-water
// window's calculation and the maximum load it gave, Gcal/h. No method (−1) when the
// measure was not opened from the menu.
// What a "Расчет" of the hot-water window worked from, as the measures take it on.
struct Calculation {
    int method = kByDesignMax; // kByDesignMax, kByMeanFlow, kByDesignFlows
    int scheme = 0;            // 0 open, 1 closed
    QString loadText;          // the maximum heat load, Gcal/h, as shown
    double load = 0;
    // The days of use (the working days; over the whole year the heating period's),
    // so that a measure's base consumption is the one the window and its report print.
    double days = 0;
    // False when the method had nothing to work from (the mean heat flow without a
    // consumer, the design load without a load, the design flows not computed): its
    // norms are zero and no saving is claimed for it.
    bool hasLoad = false;
    // The coefficient of the method, as the measures divide the load by it.
    double coefficient = 0;
    bool operator==(const Calculation&) const = default;
};

struct MeasureBase {
    int method = -1;
    double load = 0;
};
// The sentence a measure's document prints beside its base consumption, so that each
// document names where its base comes from: the metered use (metered), the load of
// the hot-water window's method when the load the saving used (loadUsed, Gcal/h) is
// the one handed over, else a load typed in the measure's own window.
QString baseSentence(const MeasureBase& handed, bool metered, double loadUsed);
// The caption of the load among a measure's inputs (its saving record's slot 4) when
// the saving is by the load: the load of the mean heat flow or of the design flows,
// handed over unchanged, is named for its method; any other is the design load,
// "Расчетно-максимальная нагрузка, Гкал/ч".
QString loadCaption(const MeasureBase& handed, double loadUsed);

} // namespace gvs
