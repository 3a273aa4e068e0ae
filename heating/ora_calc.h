#pragma once
// The heating analysis of the audited year: the metered months against the
// normative consumption under automatic regulation (or at the design load), the
// over- and under-consumption, the misregulation coefficient K, the efficiency
// coefficient η, the correction factor c, the three normative series, and the
// auto-regulation potential and degree curves. Rows run January … May,
// September … December. Numbers in, numbers out; a missing divisor is reported by
// `error` before anything is computed from it.
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ora {

struct MonthRow {
    double consumption = 0; // Q, Gcal
    double temp = 0;        // t, °C
    double days = 0;        // z
};
using Rows = std::array<MonthRow, 9>;

// Rows without consumption (exactly 0) drop out: their temperature and days
// become 0. Returns which rows were zeroed.
std::array<bool, 9> zeroRowsWithoutConsumption(Rows& rows);

struct Sums {
    double days = 0;        // Z
    double consumption = 0; // Qf
    double meanTemp = 0;    // tm, day-weighted; 0 without days
};
Sums sums(const Rows& rows);

// Σ over the rows with Q > Qn of (Q − Qn)·(t − tn)/(tv − tn), divided by Qf; 0 when
// no row consumes more than its norm.
double misregulation(const Rows& rows, const std::array<double, 9>& norms, double tn, double tv, double qf);

// The effective indoor temperature for the specific characteristic q, rounded to 0.1:
// tv plus half the distance between tv and the temperature at which each month's
// consumption would be normal, averaged over the rows with days in the heating
// period only (a month outside it says nothing about the indoor temperature); tv
// when no row has days.
struct EffectiveTemp {
    double temp = 0;
    int months = 0; // rows averaged
};
EffectiveTemp effectiveIndoorTemp(const Rows& rows, double q, double volume, double tv);

// One point of the potential curve.
struct PotentialPoint {
    double consumption = 0; // G = (1 − x)·Qf
    double saving = 0;      // 100·x
    double potential = 0;   // 100·(η + K(x))
    double specific = 0;    // qf6·G/Qf
};

struct PotentialCurve {
    std::vector<PotentialPoint> points; // at most 250
    bool crossed = false;
    double potentialConsumption = 0;   // Pc; 0 without a crossing
    double crossingSaving = 0;         // 100·x_c; 0 without a crossing
    double specific = 0;               // qf6
    double effectiveTemp = 0;          // te with q = qf6
    int effectiveTempMonths = 0;       // the rows te averages
};
// Rows already zeroed; throws nothing: the caller has checked the divisors.
PotentialCurve potentialCurve(const Rows& rows, double tn, double tv, double volume);

struct DegreePoint {
    double consumption = 0; // G(d)
    double degree = 0;      // d
    double saving = 0;      // 100 − 100·G(d)/Qf
};
struct DegreeCurve {
    std::vector<DegreePoint> points; // 11
    double gainTerm = 0;             // round_1(Qa)
    int passes = 0;
};
// Qf > 0.
DegreeCurve degreeCurve(double qf, double potentialConsumption);

// The figures of the analysis that the building calculation's documents print too,
// taken their way so that the window, "Отопление", "Анализ" and the wizard show one
// figure for each.
//
// The total potential in per cent: η, the misregulation K and the over-consumption,
// each in per cent rounded to 0.01, summed.
double totalPotentialPercent(double eta, double misregulationPercent, double over, double consumption);
// The actual consumption or characteristic less that potential: the consumption to
// 0.1 Gcal, the characteristic (from the unrounded actual one) to 0.001.
double correctedConsumption(double potentialPercent, double consumption);
double correctedSpecific(double potentialPercent, double actualSpecificExact);
// A characteristic's maximum load at the design temperatures, to 0.001; the actual
// load is taken of the characteristic as shown (0.001).
double maxLoadOf(double specific, double volume, double tv, double tn);

struct Inputs {
    Rows rows;          // before zeroing
    double tn = 0;      // design outdoor temperature
    double tv = 0;      // indoor design temperature
    double ts = 0;      // mean outdoor temperature of the season
    double volume = 0;
    double designLoad = 0; // Qd, for the load mode
    bool loadMode = false;
};

struct Result {
    QString error;          // not empty: the run stops, nothing written
    Rows rows;              // zeroed rows
    std::array<bool, 9> zeroed{};
    Sums sums;
    double actualSpecific = 0; // qf, unrounded
    double actualMaxLoad = 0;  // Qmax
    std::array<double, 9> norms{};      // Qn of the mode
    double normSum = 0;        // SQn
    double over = 0;
    double under = 0;
    double normSpecific = 0;   // qn
    double k = 0;
    PotentialCurve potential;
    DegreeCurve degree;
    double potentialSpecific = 0; // round_3(Pc/Qf·qf6)
    double efficiencySpecific = 0; // qe
    std::array<double, 9> efficiencySeries{};
    double eta = 0;
    double c = 0;
    double potentialPercent = 0; // totalPotentialPercent of this run
    std::array<double, 9> correctedSeries{};
    std::array<double, 12> fields{}; // Edit8 … Edit19
};

Result analyse(const Inputs& in);

} // namespace ora
