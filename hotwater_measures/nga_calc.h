#pragma once
// The electronic-pump catalog in numbers: which pumps serve a duty point and where
// the zoomed pump picture stands. Numbers in, numbers out.
#include <QString>
#include <vector>

namespace nga {

// A pump's head line H = a · G + b over its flow range up to g2 (m³/h), used between
// the heads h2 and h1 (m); its curve is drawn for the flows g1 … g2.
struct HeadLine {
    double a = 0, b = 0, h1 = 0, h2 = 0, g2 = 0, g1 = 0;
};

// The flow lies on the pump's drawn curve: g1 ≤ G ≤ g2.
bool onCurve(const HeadLine& pump, double flow);

// n1: the pump serves flow G (> 0) and head H: H ≤ a·G + b + 0,2, h2 ≤ H ≤ h1 and the
// range is not more than four times the flow (g2 / G ≤ 4); n2 (only with n1): the
// excess head a·G + b − H is at most 2,5 m.
struct Marks {
    int n1 = 0;
    int n2 = 0;
};
Marks dutyPointMarks(const HeadLine& pump, double flow, double head);

// The pump gives head H at flow G (> 0): H ≤ a·G + b + 0,2 and h2 ≤ H ≤ h1, whatever
// its range or its head to spare.
bool givesDuty(const HeadLine& pump, double flow, double head);

// Why a pump that does not give head H at flow G (givesDuty false) does not, in
// words: a flow off its drawn curve is said as such (the line read beyond the curve
// is no head of the pump), else the head it gives at that flow; and a head outside
// its working heads.
QString shortfall(const HeadLine& pump, double flow, double head);

// A pump of the catalog as the selection by criteria sees it.
struct CatalogPump {
    HeadLine line;
    int series = 0;          // D: −1 … 2 single pumps, 3, 4 twin
    double castPrice = 0;    // Zn: offered in cast iron when above 0
    double steelPrice = 0;   // Znn: offered in stainless steel when above 0
};

// Material 1 cast iron, 2 stainless steel; type 1 single, 2 twin, 3 all. A pump is
// listed "согласно критериям" when both marks are 1 and it is offered in the
// material and of the type.
bool meetsCriteria(const CatalogPump& pump, double flow, double head, int material, int type);

// What a selection that lists nothing could widen to list a pump.
enum class Widening {
    None,       // a pump is listed
    Type,       // a pump of the other type meets the criteria
    Material,   // a pump of the other material meets them
    ExcessHead, // a pump serves the duty, with more than 2,5 m of head to spare
    Oversized,  // a pump gives the head, but its range is over four times the flow
    Nothing,    // no pump of the catalog gives the head at that flow
};
Widening widening(const std::vector<CatalogPump>& pumps, double flow, double head, int material, int type);

// The picture of size base (640 × 480) zoomed to track-bar position p: the size is
// (base div 80) · p; a picture smaller than the view (640 × 480) is centred in it, a
// larger one stands at the view's corner; the scroll ranges are the picture's size.
struct ZoomGeometry {
    int left = 0, top = 0, width = 0, height = 0;
};
ZoomGeometry zoomGeometry(int baseWidth, int baseHeight, int position);

// The series picture file of a series code (−1 … 4), "" for any other code.
QString seriesPictureFile(int code);

} // namespace nga
