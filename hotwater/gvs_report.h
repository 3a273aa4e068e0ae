#pragma once
// The fill script of the hot-water report "ГВС": the 3 × 7 table of metered use,
// the mean-heat-flow method and the design-maximum-load method, then the two charts.
#include "hotwater/gvs_calc.h"
#include "reports/fill.h"

namespace gvs {

// One method's row as the hot-water window shows it after "Расчет".
struct ReportRow {
    double hourWater = 0;   // Edit6, l/h
    double dayWater = 0;    // Edit7, t
    double periodWater = 0; // Edit8, t
    double hourHeat = 0;    // Edit9, kcal/h
    double dayHeat = 0;     // Edit10, Gcal
    double periodHeat = 0;  // Edit11, Gcal
    double heatEconomy = 0; // Edit14, Gcal
    // False when the method had nothing to work from (the mean heat flow without a
    // consumer, the design load without a load): its row says "не рассчитывалось" in
    // every cell and its chart is left out, so no saving is claimed for it.
    bool calculated = true;
};

// What a cell of a method that could not be calculated says: "не рассчитывалось",
// with an optional hyphen after "рассчи" for the narrow columns.
extern const QString kNotCalculatedCell;

// water, heat: the metered totals of the period; metered: their per-day and per-hour
// figures. The table is filled column by column (metered, mean heat flow, design
// maximum load); the design row's daily water is rounded to 0.1 t. A method not
// calculated has "не рассчитывалось" in its cells and, in place of its chart, the
// sentence why.
ReportScript reportScript(const MeteredRow& metered, double water, double heat, const ReportRow& meanFlow,
                          const ReportRow& designMax);

} // namespace gvs
