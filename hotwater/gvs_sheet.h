#pragma once
// The comparison sheet of the open and the closed hot-water scheme: for each scheme
// the water and heat figures of the three methods against the metered use, then the
// two schemes side by side.
#include "platform/sheet/sheet.h"

#include <array>
#include <optional>

namespace gvs {

// One method's figures as the hot-water window shows them after "Расчет".
struct MethodFigures {
    double meanFlow = 0;    // Edit15, m³/h
    double maxFlow = 0;     // Edit18, m³/h
    double periodWater = 0; // Edit8, t
    double meanHeat = 0;    // Edit16, Gcal/h
    double maxHeat = 0;     // Edit19, Gcal/h
    double periodHeat = 0;  // Edit11, Gcal
    // False when the method had nothing to work from (no consumer for the mean heat
    // flow, no design load): its column is left empty under a caption that says it
    // was not calculated, with no difference or deviation from the metered use.
    bool calculated = true;
    // Edit7, t: the day's water as the window shows it (rounded to 0,1 t); without
    // it, 24 hours of the mean flow.
    std::optional<double> dayWater = std::nullopt;
    // Edit10, Gcal: the day's heat as the window shows it; without it, 24 hours of
    // the mean load.
    std::optional<double> dayHeat = std::nullopt;
};

// One scheme's calculations.
struct SchemeFigures {
    int scheme = 0; // 0 open, 1 closed
    MethodFigures designMax;
    MethodFigures meanFlow;
    MethodFigures designFlows; // not calculated unless the design flows take part
    double water = 0; // metered water of the period, t
    double heat = 0;  // metered heat of the period, Gcal
};

// Fills the sheet: titles, captions, the two scheme blocks (current at rows 1–17,
// other at 19–35) and the comparison at rows 37–46, comparing the design-flow rows
// when useDesignFlows, else the mean-heat-flow rows. days: D of the per-day metered
// figures. A quotient whose divisor is 0 leaves its cell empty.
void fillComparisonSheet(kv::SheetWorkbook& sheet, const SchemeFigures& current, const SchemeFigures& other,
                         double days, bool useDesignFlows);

} // namespace gvs
