#pragma once
// The thermostatic-valve measure in numbers: the saving share of lowering the
// hot-water temperature, the base consumption it applies to, the pump's duty point
// and the figures of the measure's report. Numbers in, numbers out.
#include <optional>
#include <QString>

namespace gvsk {

// The fixed further share of the base consumption the valves with the electronic
// pump save besides the lowered temperature.
inline constexpr double kFurtherShare = 0.084;

// Mode: 1 heating period × design load, 2 heating period × metered, 3 year × design
// load, 4 year × metered.
struct ValveInputs {
    int mode = 1;
    double coldWinter = 5;   // tc, °C
    double coldSummer = 15;  // ts, °C (modes 3, 4)
    double heatingDays = 214; // modes 1, 3
    double yearDays = 360;   // mode 3
    double load = 0;         // design maximum load, Gcal/h (modes 1, 3)
    double metered = 0;      // metered consumption, Gcal (modes 2, 4)
    double k = 0.8;          // reduction coefficient
    double beta = 0.8;       // summer use coefficient (mode 3)
    double tBefore = 60;
    double tAfter = 50;
    double kcn = 0;          // hourly non-uniformity coefficient (modes 1, 3)
};

struct ValveSaving {
    double share = 0;        // f of the temperature formula
    double base = 0;         // base consumption B, Gcal
    double percent = 0;      // shown: r1((f + 0,084) · 100)
    double gcal = 0;         // shown: r1((f + 0,084) · B)
    double slotPercent = 0;  // r1(f · 100)
    double slotGcal = 0;     // r1(f · B)
    double slotBase = 0;     // r1(B)
};

// The refusals of input that would divide by zero.
inline const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");
inline const QString kBadKcn = QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля");

// The refusal message for the inputs (kBadInput when 55 − t_cold ≤ 0 or, in mode 3,
// the year days ≤ 0 or 55 − tc ≤ 0; kBadKcn when the coefficient is not above 0 in
// modes 1, 3), or nullopt when the saving can be computed.
std::optional<QString> valveInputRefusal(const ValveInputs& in);
// The cold-water temperature of the mode: tc (1, 2), the day-weighted mean (3), the
// plain mean (4).
double coldWater(const ValveInputs& in);
// The saving; only for inputs valveInputRefusal accepts.
ValveSaving valveSaving(const ValveInputs& in);

// The pump's duty point: flow r2(load · 23,33) m³/h, head r1(length · 30 / 1000) m.
struct DutyPoint {
    double flow = 0;
    double head = 0;
};
DutyPoint pumpDutyPoint(double load, double lineLength);

// The report's figures from the saving share f and the base consumption B (both
// unrounded, as "Расчет" computed them), the tariff T and the total cost C (roubles).
// The total saving is rounded once, as the window shows it, and the money and the
// payback are of that same figure; its two parts are shown to 0,01 so that they add
// up to it.
struct ValveReportFigures {
    double shareSaving = 0;  // "31*" r2(f · B)
    double further = 0;      // "311*" r2(0,084 · B)
    double saving = 0;       // "312*", "71*" r1((f + 0,084) · B), the window's figure
    double savingMoney = 0;  // "33*" r0(saving · T)
    double costThousand = 0; // "51*", "70*" r1(C · 0,001)
    double savingThousand = 0; // "72*" r1(saving · T / 1000)
    double simplePayback = 0;  // "73*" r2(C / saving / T), as the payback beside it
};
// Only for T > 0 and a saving above 0.
ValveReportFigures valveReportFigures(double share, double base, double tariff, double cost);

} // namespace gvsk
