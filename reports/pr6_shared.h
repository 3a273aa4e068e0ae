#pragma once
// What the reports of the report-documents window share besides the numbers of
// pr6_calc.h: the object's climate row, the layer tables of the layered
// constructions and the picture of a measure's cash flow.
#include "platform/text/numtext.h"
#include "reports/fill.h"

namespace pr6 {

inline ReportValue num(double v)
{
    return ReportValue::number(v);
}
inline ReportValue dec(double v, int decimals)
{
    return ReportValue::rounded(v, decimals, kv::RoundRule::Double);
}

// The climate row of the object's own settlement (objectTexts[1]), found by the
// whole name, else by its beginning; never the row the climate table happens to
// stand on. Fields in their text form. Throws when no row has the name.
struct Climate {
    QString rkf; // climate correction factor
    QString zon; // humidity zone
};
Climate objectClimate();

// The indoor temperature of the object's own normative-resistance row (fo4 Tvn).
// Throws when the object has none.
double objectFo4IndoorTemp();

// Layer counts of wall, roof and floor from the conductivity edits of the layered
// constructions window.
struct LayerTables {
    int wall = 1, roof = 1, floor = 1;
};
LayerTables countLayers();
void storeLayerCounts(const LayerTables& counts);
// A layer table: for each of `count` layers its material (objectTexts[textBase + k])
// and its conductivity, thickness and resistance (objectState[slotBase + 3k …]).
ReportStep layerTable(const QString& marker, int count, int textBase, int slotBase, ReportOps after);

// Saves the cash-flow chart of ddp as Doc/kp<r>.bmp with the measure's title.
void saveMeasureCashFlowChart(int r, const QString& secondTitle);

} // namespace pr6
