#pragma once
// The duty-point rule of the pump catalog: does a pump's working area cover a flow
// and a head? Numbers in, numbers out.
namespace ngr {

// Working area of a pump: head range in m, flow range in t/h.
struct PumpRange {
    double hmi = 0, hma = 0, gmi = 0, gma = 0;
};

// n1: the head lies in [hmi, hma]; n2: the flow lies near the pump's curve as well —
// the relative flow from the top of the area rg = (gma − G)/(gma − gmi) between 0.7
// and 1.4 times the relative head from its bottom rh = (H − hmi)/(hma − hmi).
// A range that is empty or reversed (hma ≤ hmi or gma ≤ gmi) matches nothing.
struct Marks {
    int n1 = 0;
    int n2 = 0;
};
Marks pumpDutyPointMarks(const PumpRange& pump, double head, double flow);

} // namespace ngr
