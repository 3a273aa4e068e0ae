#pragma once
// Consumption-dynamics analysis of the audited heating period: the building's
// actual characteristic from the metered months, the normative months redistributed
// by degree-days ("с учетом авторегулирования"), over-consumption, under-supply,
// misregulation and saving potential, the design load and flow, the fit of the
// indoor temperature to a minimum and a maximum with its findings, the mixing-pump
// flows and the duty-point marking of the pump catalog, and the derived values of
// the analysis report.
// Monthly arrays run September (index 0) … May (index 8). Heat in Gcal, loads in
// Gcal/h, flows in t/h, temperatures in °C, characteristics in kcal/(h·m³·°C).
// Every function checks its divisors and throws ProgramError with a Russian message
// before returning anything.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace adp {

using Months = std::array<double, 9>;

struct Inputs {
    double designOutdoorTemp = 0; // tn
    double volume = 0;            // V
    Months days{};                // z_i
    Months temps{};               // t_i
    Months metered{};             // Q_i
};

// One calculation step at the mean indoor temperature tv.
struct Step {
    Months days{};  // z_i, 0 for a month without metered heat
    Months temps{}; // t_i, 0 for a month without metered heat
    Months metered{};
    double Z = 0;       // days counted
    double Q = 0;       // metered total
    double tm = 0;      // mean outdoor temperature of the counted months (unrounded)
    Months normative{}; // Qn_i, each rounded to 0.1
    double N = 0;       // Σ Qn_i (unrounded sum of rounded months)
    double over = 0;
    double under = 0;
    double qa = 0;      // rounded to 0.001
    double qn = 0;      // rounded to 0.001
    Months indoor{};    // T_i rounded to 0.1, 0 for a month without days
};
Step step(const Inputs& in, double tv);

// The lowest computed month temperature above 0 (100 when none is below 100) and the
// highest (1 when none is above 1).
double lowestIndoor(const Months& indoor);
double highestIndoor(const Months& indoor);

// Misregulation and saving potential, per cent, each rounded to 0.01.
struct Misregulation {
    double coefficient = 0; // K·100
    double potential = 0;   // over / Q·100 + K·100
};
Misregulation misregulation(const Step& s, double tv, double tn);

// The network schedule "130/70": supply t1 from characters 1-3, return t2 from 5-6.
struct Schedule {
    double supply = 0;
    double ret = 0;
};
Schedule parseSchedule(const QString& text);

// Design load qn'·V·(tv − tn) / 10^6 (unrounded) and the design flow at the schedule.
double designLoad(double shownQn, double volume, double tv, double tn);
double designFlow(double load, const Schedule& schedule); // load·1000 / (t1 − t2), 0.01

// Effective indoor temperature over the months with days, rounded to 0.1, and the
// number of those months.
struct Effective {
    double temp = 0;
    int months = 0;
};
Effective effectiveIndoor(const Step& s, double tv);

// The findings of the mode-1 fit, in the order they are appended.
extern const QString kInfiltrationFinding;
extern const QString kLowScheduleFinding;
extern const QString kVentilationFinding;
extern const QString kHighScheduleFinding;
extern const QString kElectricityFinding; // followed by the energy and " МВт"
// The largest number of 0,1 °C steps of one fit.
constexpr int kFitStepLimit = 1000;

struct Mode1 {
    QStringList findings;     // in order, at most five
    bool infiltration = false; // the minimum fit raised the infiltration finding
    double tvA = 0, tvB = 0;
    Step final;                // the step at tv, whose values stay on show
    Effective effective;
};
// tv is the mean indoor temperature of the run, tmin and tmax the temperatures to fit.
// A fit that does not settle within kFitStepLimit steps throws ProgramError.
Mode1 mode1(const Inputs& in, double tv, double tmin, double tmax);

// Mixing-pump flows for the design load at the design indoor temperature.
struct PumpFlows {
    double network = 0;   // G, unrounded
    double mixing = 0;    // u
    double supplyLine = 0; // G·1.1·(u + 1), 0.1
    double bypass = 0;     // G·1.1·u, 0.1
};
PumpFlows pumpFlows(double shownQn, double volume, double designIndoorTemp, double tn, const Schedule& schedule);

// The duty-point rule at a fixed head: N1 when the head range holds `head`, N2 when
// also 0.7·rh ≤ rg ≤ 1.4·rh. A row whose head or flow range is a single value is
// never N2 (its ratios have no value).
constexpr double kPumpHead = 6.5;
struct PumpRow {
    double hmin = 0, hmax = 0, gmin = 0, gmax = 0;
};
struct PumpMarks {
    int n1 = 0;
    int n2 = 0;
};
PumpMarks pumpDutyPointMatch(const PumpRow& row, double flow, double head = kPumpHead);

// ---- The analysis report ---------------------------------------------------------

struct ReportInputs {
    double tn = 0;          // TForm9.Edit19
    double tavg = 0;        // TForm9.Edit21
    Months temps{};         // TForm9.Edit1 … Edit9
    double tv = 0;          // analysis Edit4
    double Q = 0;           // analysis Edit42
    double over = 0;        // analysis Edit46
    double misregulation = 0; // analysis Edit48
    double qa = 0;          // analysis Edit44
    double ta = 0;          // the analysis's indoor temperature (TForm42::analysed)
    double te = 0;          // effectiveIndoorTemp
    double heatingDays = 0; // heatingPeriodDays
    Months days{};          // monthDaysInPeriod
    double normativeCharacteristic = 0; // objectState[164]
    double calculatedNormative = 0;     // Nc, TForm9.Edit30
    double calculatedCharacteristic = 0; // qc, TForm9.Edit26
};
struct ReportValues {
    double degreeDays = 0;
    double overPercent = 0;       // 0.1
    double misregulationPercent = 0; // 0.1
    double regulationShare = 0;   // 0.1
    double totalPotential = 0;
    double deviation = 0;         // 0.1
    QString energyClass;
    double periodMeanTemp = 0;    // 0.1
    double perDegree = 0;         // Nc / (ta − tavg), 0.1
    double percentPerDegree = 0;  // 100 / (ta − tavg), 0.1
    double qaWatts = 0;           // qa·1.163, 0.001
    double qcWatts = 0;           // qc·1.163, 0.001
};
ReportValues reportValues(const ReportInputs& in);

// The energy-efficiency class of a building by the deviation of its specific
// characteristic from the normative one, per cent.
QString energyClass(double deviation);

// The envelope findings the report appends after the analysis's own.
extern const QString kWindowFinding;
extern const QString kInsulationFinding;
QStringList envelopeFindings(double totalPotential, double threshold, bool infiltrationRaised);

} // namespace adp
