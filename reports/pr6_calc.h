#pragma once
// The numbers of the report documents of the building calculation: the economics
// every measure report shares, the design heat load, the cumulative cash flow of a
// measure, the window-replacement savings, the mixing-pump flows of the automation,
// the standby-heating consumption, the insulation coefficients, the layer counts,
// the energy class and the values of the classification and calculation reports.
//
// Numbers in, numbers out. A divisor of zero or a result that is not finite throws
// ProgramError with a message naming the value, so a report never opens its
// template with "INF" or "NAN" in it. Rounding is kv::roundDbl (to the decimals each
// report shows).
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct TTeoTables;

namespace pr6 {

// "Отчет не может быть составлен\r<what> равно 0" (or "… равна 0"): the first line
// of every refusal of these reports.
extern const QString kCannotReport;

// ---- Economics of a measure ------------------------------------------------------

// Q heat consumption, Gcal; s saving fraction; T tariff, roubles per Gcal; C cost,
// thousand roubles.
struct Economics {
    double heatSaved = 0;      // Q·s, 0,1 Gcal
    double moneyExact = 0;     // Q/1000·s·T, thousand roubles, unrounded
    double money = 0;          // the same, 0,1
    double simplePayback = 0;  // C / moneyExact, 0,1 years
};
// Throws when the money saved is 0 (no consumption, saving or tariff).
Economics measureEconomics(double q, double s, double tariff, double cost);

// Design heat load q·10⁻⁶·V·(ti − to), 0,001 Gcal/h.
double designHeatLoad(double q, double volume, double indoor, double outdoor);

// ---- Cash flow of a measure --------------------------------------------------------

// The most years the technical-economic tables hold for a measure (the year of
// implementation and the 18 after it).
constexpr int kCashFlowYears = 19;

struct CashFlowRow {
    int nom = 0;     // 1, 2, …
    int nor = 0;     // calendar year
    double fak = 0;  // cumulative cash flow, thousand roubles, 0,1 (negative until repaid)
};
struct CashFlow {
    std::vector<CashFlowRow> rows;
    double cumulative = 0; // the running balance after the last row (measureCumulative)
};
// The rows of measure row r (1 … 12): payback + 5 years, at most the 19 the tables
// hold; none when payback + 5 ≤ 0.
CashFlow measureCashFlow(const TTeoTables& t, int r);

// ---- Measure 2: window replacement ---------------------------------------------------

struct WindowSavings {
    double a1 = 0;            // 0,24·g
    double a2 = 0;            // 0,24·3,5
    double transmission = 0;  // ΔQt, Gcal, unrounded
    double infiltration = 0;  // ΔQi, Gcal, unrounded
};
// A area, R1 existing and R2 new resistance, g air permeability, D days of the
// period, ti indoor, tm period-mean outdoor temperature. Throws for R1 or R2 = 0.
WindowSavings windowSavings(double area, double r1, double r2, double permeability, double days, double indoor,
                            double periodMean);

// ---- Measure 3: automation with a mixing pump ---------------------------------------------

struct AutomationFlows {
    double networkFlow = 0;   // G = Qd/(T1 − T2)·1000, t/h
    double mixing = 0;        // u = (T1 − 95)/(95 − T2)
    double bypassPump = 0;    // 1,1·G·u
    double supplyPump = 0;    // 1,1·G·(u + 1)
};
// Qd already rounded to 0,001. Throws for T1 = T2 or T2 = 95.
AutomationFlows automationFlows(double designLoad, double supply, double ret);

// At most this many pumps of one installation are listed.
constexpr int kPumpListMax = 10;

// ---- Measure 5: standby heating ---------------------------------------------------------------

// Dew point of the indoor air by Magnus (a = 17,27, b = 237,7 °C), unrounded.
// Throws when the humidity is not above 0 or the result is not finite.
double dewPoint(double indoor, double humidityPercent);

struct StandbyInputs {
    double q = 0;          // Q, Gcal of the period
    double days = 0;       // z
    double hours = 0;      // h, occupied hours of the period
    double indoor = 0;     // ti (slot 96)
    double outdoor = 0;    // to
    double periodMean = 0; // tm
    double setBack = 0;    // ts
    double designLoad = 0; // Qd, already 0,001
};
struct Standby {
    double periodHours = 0;   // 24·z
    double loweredHours = 0;  // 24·z − h
    double loadFromUse = 0;   // Qh, 0,001
    double withStandby = 0;   // Qs, unrounded
    double byDesignLoad = 0;  // Qsd, unrounded
    double saved = 0;         // Q − Qs
    double savedPercent = 0;  // (Q − Qs)·100/Q
    double designPercent = 0; // (Q − Qsd)·100/Q
};
// Throws for Q, z, ti − tm or ti − to equal to 0.
Standby standby(const StandbyInputs& in);

// ---- Measure 1: insulation ---------------------------------------------------------------------

struct Insulated {
    double transmission = 0; // Kt' = qi·V/A − Ki, unrounded
    double reduced = 0;      // Km' = qi·V/A, unrounded
};
// Throws for an envelope area of 0.
Insulated insulatedCoefficients(double qi, double volume, double area, double infiltration);

// Layers of a construction from the conductivity texts of its layers 2 … 5: one
// less than the lowest layer whose text is exactly "0", 5 when none is; "0,0" and
// an empty text count as filled.
int layerCount(const QStringList& layers2to5);

// ---- Classification ------------------------------------------------------------------------------

// Deviation 100·q/qn − 100 to 0,1 and its class "A" … "E". Throws for qn = 0,
// naming `normativeName`.
double classDeviation(double q, double qn, const QString& normativeName);
QString energyClassOfDeviation(double deviation);
QString energyClassOf(double q, double qn, const QString& normativeName);

// A normative resistance in m²·°C/W to the program's kcal units, 0,01.
double normativeResistanceKcal(double si);

// ---- Calculation report -------------------------------------------------------------------------------

// Mean outdoor temperature of the heating period weighted by the days of each month
// inside it, 0,1. Throws when no day falls in the period.
double periodMeanTemp(const std::array<double, 9>& temps, const std::array<double, 9>& days);

// part·100/whole to 0,1; throws for whole = 0, naming `wholeName`.
double percentOf(double part, double whole, const QString& wholeName);

} // namespace pr6
