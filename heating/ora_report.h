#pragma once
// The heating report "Отопление" of the analysis window: what it reads after the
// analysis has run in the load mode and then in the auto-regulation mode, the
// saving components it derives, and the fill of its template otch14.rtf (markers,
// the seven tables walked cell by cell, five charts). Month rows run January … May,
// September … December.
#include "reports/fill.h"

#include <QString>
#include <array>

namespace ora {

struct ReportInputs {
    // The analysis window's climate and volume, and the input window's months.
    double volume = 0;     // V, m³
    double tn = 0;         // design outdoor temperature
    double ts = 0;         // season mean outdoor temperature (catalog)
    double tv = 0;         // indoor design temperature
    double seasonDays = 0; // zc, days of the heating period (catalog)
    std::array<double, 9> temps{};       // t_i as the input window shows them
    std::array<double, 9> consumption{}; // Q_i, Gcal

    // The run in the load mode.
    double actual = 0;          // Qf, Gcal (the same in both modes)
    double loadNorm = 0;        // SQnL, Gcal
    double loadMaxLoad = 0;     // QmL, Gcal/h
    double actualSpecific = 0;  // qf, kcal/(h·m³·°C) (the same in both modes), as shown (0.001)
    double actualSpecificExact = 0; // qf before it is rounded for the window
    double loadSpecific = 0;    // qnL
    double loadOver = 0;        // overL, Gcal
    double loadUnder = 0;       // underL, Gcal

    // The run in the auto-regulation mode.
    double over = 0;            // over-consumption, Gcal, as the window keeps it (0.1)
    double overExact = 0;       // the same before rounding
    double misregulation = 0;   // Kf, %
    double effectiveTemp = 0;   // te, °C
    // The potential point of that run: the first marker row of its curve, the one the
    // window shows.
    double potential = 0;         // Gx, Gcal
    double potentialSaving = 0;   // Sx, %
    double potentialSpecific = 0; // qx, rounded to 0.001 when read
    double gainTerm = 0;          // Pd, Gcal

    double heatingPeriodDays = 0;
    std::array<double, 9> monthDaysInPeriod{}; // slots September … May
    std::array<double, 9> normByLoad{};
    std::array<double, 9> normAutoRegulated{};
    std::array<double, 9> normByEfficiency{};
    std::array<double, 9> normCorrected{};
    QString buildingType; // "" when none is chosen
};

struct ReportFigures {
    QString error; // not empty: no report
    double eta = 0;              // η
    double etaPercent = 0;       // ηP
    double misregPercent = 0;    // KP
    double overPercent = 0;      // OP
    double savingPercent = 0;    // SP = ηP + KP + OP
    double etaGcal = 0;          // ηG
    double misregGcal = 0;       // KG
    double overGcal = 0;         // OG
    // The possible saving, Gcal: the actual consumption less the corrected one (the
    // three parts above, each rounded, may add up to 0,1 more or less).
    double savingGcal = 0;
    double actualMaxLoad = 0;     // the actual characteristic's load at the design temperatures, 0.001
    double potentialExact = 0;    // η, K and the over-consumption in per cent at 0.01 each, summed
    double correctedSpecific = 0; // qc: the actual characteristic less that potential
    double correctedConsumption = 0; // the actual consumption less that potential, 0.1
    double correctedMaxLoad = 0;  // Qmc: the corrected characteristic's load, 0.001
    double periodMeanTemp = 0;    // tA, day-weighted over the audited heating period
};

// The figures of the report; a zero divisor or a non-finite result gives `error`.
ReportFigures reportFigures(const ReportInputs& in);

// The note under the table of variants: table 5's "Возможная экономия" of a variant is
// the actual consumption less the variant's, so a variant using more heat than was
// used shows it with a minus. The note names each such row an increase, with its
// amount in Gcal and in per cent of the actual consumption (both to 0,1), so a
// negative figure is never read as a saving; empty when no row is negative.
// `loadNorm` is SQnL, `potential` Gx.
QString variantsIncreaseNote(double actual, double loadNorm, double potential);

// The 73 steps that fill otch14.rtf, in the template's order.
ReportScript reportScript(const ReportInputs& in, const ReportFigures& f);

} // namespace ora
