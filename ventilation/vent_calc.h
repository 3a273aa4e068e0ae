#pragma once
// The ventilation system of a building: the specific ventilation characteristic
// of its type and volume, the air flows required by the exchange rate, by the
// people and by the working area, the design load and what follows from it, and
// the supply air that keeps the indoor CO2 concentration within its limits.
// Units: areas m², heights m, volumes m³, flows m³/h, temperatures °C, loads
// Gcal/h, heat Gcal, heater power kW, water flow t/h.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vent {

// One catalog row of a building type: its volume and ventilation characteristic.
struct VolumeRow {
    double volume = 0;
    double characteristic = 0;
};

// q_v of a building of volume V by the rows of its own type (any order): the
// straight line through the nearest rows at or above and below V. A volume
// outside the type's rows takes the nearest end row's value, never another
// type's. nullopt without rows.
std::optional<double> ventilationCharacteristic(std::vector<VolumeRow> rows, double volume);

struct ChainInputs {
    double heatedArea = 0;     // A_h
    double mainArea = 0;       // A_m, rooms where people mainly stay
    double height = 0;         // h
    double exchangeRate = 0;   // n, 1/h
    double qv = 0;             // q_v
    double periodicPeople = 0; // N_p
    double shortPeople = 0;    // N_s
    double airPerPerson = 0;   // a_p
    double airPerShortStay = 0; // a_s
    double indoorTemp = 0;     // t_in
    double outdoorTemp = 0;    // t_out, design
    double meanTemp = 0;       // t_m, mean of the heating period
    double volume = 0;         // V
    double workDays = 0;       // D_w
    double hoursPerDay = 0;    // H_d
    double supplyTemp = 0;     // t1 of the schedule
    double returnTemp = 0;     // t2 of the schedule
};

// The results as the window shows them (rounded where it rounds).
struct ChainResults {
    double exchangeFlow = 0;  // L_n
    double peopleFlow = 0;    // L_p
    double areaFlow = 0;      // L_a, whole
    double designLoad = 0;    // Q, 3 decimals
    double qvFlow = 0;        // L_qv, whole
    double recirculated = 0;  // L_n − L_qv, 0 when L_qv covers L_n
    double heaterPower = 0;   // whole
    double waterFlow = 0;     // 1 decimal
    double periodHeat = 0;    // Q_period, 1 decimal
};

// The recirculated part of a total air flow of which `supplyAir` is outdoor air;
// 0 when the supply covers the whole flow.
double recirculatedAir(double totalAir, double supplyAir);

// The heater power, kW, that heats a supply air from the design outdoor temperature
// to the indoor one, with the reserve factor 1,5, to a whole kW. The window's design
// power and every variant of the report are this one figure of their supply air.
double heaterPower(double indoorTemp, double outdoorTemp, double supplyAir);

// The heat, Gcal, of a design load Q (Gcal/h) over the period: the load at the
// period's mean outdoor temperature for D_w working days of H_d hours. Unrounded.
double periodHeat(double designLoad, double indoorTemp, double meanTemp, double outdoorTemp, double workDays,
                  double hoursPerDay);
// That heat as the window shows it, to one decimal; the report prints the q_v
// variant's heat with the same figure.
double shownPeriodHeat(double heat);

// Throws ProgramError when the indoor and design outdoor temperatures are equal
// or the schedule's two temperatures are.
ChainResults chain(const ChainInputs& in);

// Splits a schedule text "t1/t2" into its two temperatures; throws ProgramError
// when it is not two numbers.
std::pair<double, double> scheduleTemps(const QString& schedule);

// Outdoor CO2 concentration by the location index (-1: none chosen → 0).
double outdoorCo2(int locationIndex);
// CO2 emitted per person by the activity index (-1: none chosen → 0).
double co2PerPerson(int activityIndex);

// The concentration left by a flow over a room volume with a source after 30
// one-hour steps (the value before the last step's source is added).
double co2Balance(double flow, double roomVolume, double source, double outdoor);

struct Co2Inputs {
    double heatedArea = 0;     // A_h
    double mainArea = 0;       // A_m
    double height = 0;         // h
    double periodicPeople = 0; // N_p
    double shortPeople = 0;    // N_s
    int locationIndex = -1;
    int activityIndex = -1;
};

// The least room volume the balance steps stay stable for with people in it (one
// hour of the search's first flow, 100 m³/h for the periodic occupants and 5 m³/h
// for the short stay, must not exchange more than twice the room's air).
constexpr double kMinCo2RoomVolume = 50;
constexpr double kMinCo2ShortStayVolume = 2.5;

// L1 + L2: the periodic occupants' search from 100 m³/h to the limit 1.25 and the
// short-stay search from 5 m³/h to the limit 2, each the first passing flow + 1.
// A search without occupants passes at its first flow whatever the room.
// Throws ProgramError when A_m × h or A_h × h is 0, when A_m × h is below 50 m³
// with periodic occupants or below 2,5 m³ with short-stay ones, and when a search
// runs past any flow the room could need.
int co2Supply(const Co2Inputs& in);

} // namespace vent

namespace vent {

// Where the heat actually used by ventilation comes from: the meters, or, where the
// input window was told it is not known, its estimate by the units' hours or by
// their load over the year.
enum class ActualHeatSource { Metered, ByHours, ByLoadShare };

// What the ventilation report reads from the calculation window.
struct ReportInputs {
    double volume = 0;         // V
    double outdoorTemp = 0;    // t_out
    double indoorTemp = 0;     // t_in
    double meanTemp = 0;       // t_m
    double workDays = 0;       // D_w
    double hoursPerDay = 0;    // H_d
    double qv = 0;             // q_v
    double designLoad = 0;     // Q, the window's design load by q_v (3 decimals)
    double unitsAir = 0;       // L_u
    double exchangeFlow = 0;   // L_n
    double peopleFlow = 0;     // L_p
    double areaFlow = 0;       // L_a
    double qvFlow = 0;         // L_qv
    double co2Flow = 0;        // L_co2
    double recommended = 0;    // L_rec
    double actualHeat = 0;     // Q_f
    ActualHeatSource actualHeatSource = ActualHeatSource::Metered;
    double supplyTemp = 0;     // t1
    double returnTemp = 0;     // t2
};

// The figures of the report, rounded as it prints them. A cell without a value
// keeps the template's content.
struct ReportFigures {
    double co2HeaterPower = 0;                     // "28*": the heater power of the optimal row
    std::optional<double> variants[8][4];          // "29*": [column][row]
    double optimalDifferences[7][3] = {};          // "291*"
    double recommendedDifferences[7][2] = {};      // "292*"
    double recommendedSaving = 0;                  // "30*"
    std::optional<double> co2Saving;               // "31*": nullopt prints "0"
    double unitsAgainstRecommended = 0;            // "311*"
    double unitsAgainstOptimal = 0;                // "312*"
    QString verdict;                               // "32*"
    double actualAgainstRecommended = 0;           // "321*"
};

// A conclusion of the report on one heat difference (Gcal over the period, as its
// table prints it): "Экономия тепла <comparison>: X<tail>", or, when the variant
// uses more heat than the one it is set against, "Увеличение потребления тепла
// <comparison>: X<tail>" with X the amount, never a negative saving.
QString heatChangeSentence(double saving, const QString& comparison, const QString& tail);

// Throws ProgramError naming the quantity when a divisor is zero (volume,
// temperature differences, L_u, L_qv, L_rec, L_n, the heat of the units, of the
// q_v variant or of the recommended air) or a figure is not finite.
ReportFigures reportFigures(const ReportInputs& in);

} // namespace vent

namespace vent {

// The heater of one ventilation unit with a mixing unit: air capacity L, share of
// recirculated air s (%), design temperatures and the schedule t1/t2.
struct HeaterSizing {
    double coolantFlow = 0;  // G, m³/h, unrounded (the mixing unit is chosen by it)
    double shownFlow = 0;    // G / 0.9, 1 decimal
    double power = 0;        // kW, 1 decimal
    double output = 0;       // Gcal/h, 1 decimal
};
// Throws ProgramError when the share lies outside 0 … 100 % or t1 = t2.
HeaterSizing heaterSizing(double airCapacity, double recirculationShare, double indoorTemp, double outdoorTemp,
                          double supplyTemp, double returnTemp);

// One mixing unit of the catalog.
struct MixingUnit {
    QString type;
    double flow = 0;         // heating-water flow, m³/h
    double threePosition = 0; // price, thousand roubles
    double proportional = 0;  // price, thousand roubles
};
// The smallest unit whose flow is at or above G; nullopt when none is large enough.
std::optional<MixingUnit> pickMixingUnit(std::vector<MixingUnit> units, double coolantFlow);

// Heat of the unit over the period before the measure, after it, and the saving.
struct AutoControlSaving {
    double before = 0; // Q_p, 1 decimal
    double after = 0;  // Q_a, 1 decimal
    double saving = 0; // S = Q_p − Q_a
};
// Q_h × D × H × (t_in − t_m) / (t_in − t_out) reduced by r %. Throws ProgramError
// when t_in = t_out or r lies outside 0 … 100.
AutoControlSaving autoControlSaving(double heatCapacity, double days, double hours, double reduction,
                                    double indoorTemp, double meanTemp, double outdoorTemp);

// The simple payback of a measure, years: its cost C (roubles) over the money its
// saving s (Gcal) brings at tariff T (roubles per Gcal), to the hundredth of a year,
// as the payback with the tariffs' growth printed beside it.
double simplePayback(double cost, double saving, double tariff);

} // namespace vent
