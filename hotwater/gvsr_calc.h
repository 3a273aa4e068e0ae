#pragma once
// Design flows of a hot-water system after SNiP 2.04.01: the probability of action
// of the appliances, the coefficient α from the two normative tables, the flows and
// heat flows of one consumer group, and the values of the whole system combined
// from its groups. Units: appliance flows l/s and l/h, norms l per consumer, flows
// m³/h and m³/day, heat flows Gcal/h, water over the year m³, heat Gcal, days,
// temperatures °C.
#include <QString>
#include <array>
#include <vector>

namespace gvsr {

// Messages of refused input.
extern const QString kBadInput;     // "Ввод исходных параметров задан не корректно!"
extern const QString kBadCount;     // "Количество потребителей или приборов введено не корректно"
extern const QString kNoAlphaRows;  // the table of α holds no row

// A row of the table of α by the product N × P.
struct PnhRow {
    double np = 0;
    double alpha = 0;
};
// A row of the table of α by the number of appliances (P above 0.1, N up to 200):
// α at P = 0.1, 0.125, 0.16, 0.2, 0.25, 0.316, 0.4, 0.5, 0.63, 0.8 and 1.0.
struct PnaRow {
    double n = 0;
    std::array<double, 11> alpha{};
};
// The probabilities of the columns of PnaRow.
extern const std::array<double, 11> kPnaProbabilities;

// Both tables in ascending key order.
struct AlphaTables {
    std::vector<PnhRow> pnh;
    std::vector<PnaRow> pna;
};

// α by N × P = x: the first row at or above x and the row before it, interpolated
// linearly (extrapolated beyond the last row); x below 0.015 takes 0.2, the norm's
// value there, and any other key at or below the first row the first row's α.
// Rounded to 3 decimals. An empty table throws kNoAlphaRows.
double pnhAlpha(const std::vector<PnhRow>& rows, double x);
// α by x appliances at the probability p (above 0.8 taken as 0.8): interpolated in N
// between the first row at or above x and the row before it, then in P between the
// two columns bracketing p. A number of appliances at or below the first row takes
// the first row. Rounded to 3 decimals. An empty table throws kNoAlphaRows; a p not
// above 0.1 (no column pair) throws kBadInput.
double pnaAlpha(const std::vector<PnaRow>& rows, double x, double p);
// The table the norm prescribes: pnh by n × p when p ≤ 0.1 or n > 200, else pna.
double alpha(const AlphaTables& tables, double n, double p);

// The inputs of one consumer group and the data common to the object.
struct GroupInput {
    double consumers = 0;   // U
    double appliances = 0;  // N
    double q0 = 0;          // appliance flow, l/s
    double q0hr = 0;        // appliance flow, l/h
    double hourNorm = 0;    // q_hr,u: norm per consumer in the hour of highest use, l
    double dayNorm = 0;     // q_u: norm per consumer in the day of highest use, l
    double heatingDays = 0; // D_h
    double summerDays = 0;  // D_s
    double hotTemp = 0;     // t_h
    double coldWinter = 0;  // t_cw
    double coldSummer = 0;  // t_cs
    double summerUse = 0;   // β
    double normFactor = 1;  // 1.0 closed scheme, 0.85 open
};

// What the window shows for a group, each value with the rounding it is shown with.
struct GroupResult {
    double p = 0;        // probability of action, 3 decimals, at most 0.8
    double np = 0;       // N × P
    double alpha = 0;    // α
    double q = 0;        // maximum second flow 5 × q0 × α, l/s, 3 decimals
    double phr = 0;      // hourly probability, 3 decimals, at most 0.8
    double nphr = 0;     // N × P_hr
    double alphaHr = 0;  // α_hr
    double maxHourFlow = 0;  // q_hr, m³/h, 3 decimals
    double meanHourFlow = 0; // m³/h, 3 decimals
    double meanDayFlow = 0;  // m³/day, 3 decimals
    double meanHeat = 0;     // Q_T, Gcal/h, 5 decimals
    double maxHeat = 0;      // Gcal/h, 5 decimals
    double yearWater = 0;    // m³, 1 decimal
    double yearHeat = 0;     // Gcal, 1 decimal
};
// Throws ProgramError kBadCount when U or N is not above 0, kBadInput when an
// appliance flow or a norm is not above 0, when t_h ≤ t_cw or a day count is below 0.
GroupResult groupFlows(const GroupInput& in, const AlphaTables& tables);

// A stored group as the system sum reads it.
struct StoredGroup {
    double consumers = 0; // U
    double appliances = 0; // N
    double q0 = 0;        // l/s
    double q0hr = 0;      // l/h
    double dayNorm = 0;   // q_u, unmultiplied
    double np = 0;        // N × P
    double nphr = 0;      // N × P_hr
};

// The data common to the object's groups.
struct CommonData {
    double heatingDays = 0;
    double summerDays = 0;
    double hotTemp = 0;
    double coldWinter = 0;
    double coldSummer = 0;
    double summerUse = 0;
};

// The system values of several groups.
struct SystemResult {
    std::array<double, 10> totals{}; // the ten sums and system values, in their order
    double alpha = 0;
    double q = 0;         // l/s, 3 decimals
    double alphaHr = 0;
    double maxHourFlow = 0;  // m³/h, 3 decimals (shown twice)
    double meanHourFlow = 0; // m³/h, 3 decimals
    double meanHeat = 0;     // Gcal/h, 5 decimals
    double maxHeat = 0;      // Gcal/h, 5 decimals
    double yearHeat = 0;     // Gcal, 1 decimal
    double yearWater = 0;    // m³, 1 decimal
};
// Throws kBadInput when Σ N × P, Σ N or Σ N × P_hr is not above 0, or t_h ≤ t_cw.
SystemResult systemFlows(const std::vector<StoredGroup>& groups, const CommonData& common, double normFactor,
                         const AlphaTables& tables);

// The eight published values from the six shown ones (mean and maximum hourly flow,
// mean and maximum hourly heat, water and heat over the year): the six, then the
// ratios of maximum to mean flow and heat. False (nothing to publish) when a mean
// is not above 0.
bool designResults(const std::array<double, 6>& shown, std::array<double, 8>& out);

} // namespace gvsr
