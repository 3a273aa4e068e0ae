#pragma once
// The arithmetic of the closed hot-water scheme measure: the saving of a lower
// hot-water temperature, the recommended connection scheme, the exchanger stages,
// the circulation pump's duty point and the estimated fitting prices. Every divisor
// is tested first: a refused input throws ProgramError with the window's message.
#include <QString>

namespace hwm {

// "Ввод исходных параметров задан не корректно!"
extern const QString kBadInput;
// "Коэффициент часовой неравномерности должен быть больше нуля"
extern const QString kBadCoefficient;

// Inputs of the saving calculation; the mode says which are read (1 heating period
// by the design load, 2 heating period by the metered use, 3 whole year by the load,
// 4 whole year by the metered use).
struct SavingInputs {
    int mode = 1;
    double tw = 0;   // cold water in the heating period, °C
    double ts = 0;   // cold water in summer, °C (modes 3, 4)
    double n = 0;    // days of the heating period (mode 1)
    double ny = 0;   // days of the year (mode 3)
    double nh = 0;   // days of the heating period (mode 3)
    double qmax = 0; // design maximum load, Gcal/h (modes 1, 3)
    double qact = 0; // metered heat, Gcal (modes 2, 4)
    double k = 0;    // reduction for uneven use
    double beta = 0; // summer use coefficient (mode 3)
    double t1 = 0;   // hot water before the change, °C
    double t2 = 0;   // hot water after the change, °C
    double k3 = 0;   // the hourly non-uniformity coefficient chosen for the measures
};

struct SavingResult {
    double tc = 0;    // cold-water temperature of the mode
    double share = 0; // f
    double qn = 0;    // normative heat, Gcal
};

// The share f = (t1 − t2)/(55 − tc)·k and the normative heat Qn of the mode.
// Refuses 55 − tc ≤ 0 (and 55 − tw ≤ 0 in mode 3), Ny ≤ 0 with kBadInput, K3 ≤ 0 in
// modes 1 and 3 with kBadCoefficient.
SavingResult schemeChangeSaving(const SavingInputs& in);

// The scheme 1 … 4 recommended for the heating, ventilation and hot-water loads (one
// unit): r = W/H ≤ 0,2 → 1; r ≥ 1 → 2; otherwise V/H ≤ 0,15 → 3, else 4. H ≤ 0 is
// refused (kBadInput).
int recommendedScheme(double heating, double ventilation, double hotWater);
QString recommendationText(int scheme); // "Рекомендуется …"
QString schemeName(int scheme);         // the report's name of the scheme
QString schemeItem(int scheme);         // the scheme window's list item

// Single stage: the heating water leaves at 70 − Q·1000/(25·Q) (30 °C), one decimal.
double singleStageOutlet(double load);
// Two stages: Q_II = 0,55·Q and Q_I = 0,45·Q (3 decimals), heating water 70 → t_m
// through stage II and t_m → t_o through stage I (one decimal each), G = 22·Q.
struct TwoStages {
    double loadII = 0;
    double loadI = 0;
    double tm = 0;
    double to = 0;
};
// Both refuse a load ≤ 0 (kBadInput).
TwoStages twoStages(double load);

// Heat-exchange area (n − 2)·Fpl, m², and the estimated price n·Zp + Zn, roubles.
double plateArea(double plates, double fpl);
double plateExchangerPrice(double plates, double zp, double zn);

// Circulation pump: flow L·6·1,5/1000 (2 decimals) or 1,4 × the heated-water flow
// when that is larger (2 decimals); head Lw·30/1000 (1 decimal).
struct PumpDutyPoint {
    double flow = 0; // t/h
    double head = 0; // m
};
PumpDutyPoint pumpDutyPoint(double systemLength, double worstLineLength, double maxHeatedFlow);

// Estimated prices of the flow regulator, the temperature regulator and a ball valve
// (roubles) by the network flow G = H·1000/(t1 − t2) (H in Gcal/h; in МВт × 0,86):
// G < 8 t/h 8500, 5000, 2500; else 14000, 5000, 3500. t1 ≤ t2 is refused (kBadInput).
struct FittingPrices {
    double networkFlow = 0;
    int flowRegulator = 0;
    int temperatureRegulator = 0;
    int ballValve = 0;
};
FittingPrices fittingPrices(double heatingLoad, bool megawatt, double supply, double returnTemp);

} // namespace hwm
