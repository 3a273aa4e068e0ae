#include "equipment/ngr_calc.h"

namespace ngr {

Marks pumpDutyPointMarks(const PumpRange& p, double head, double flow)
{
    Marks m;
    // Both differences divide below; a pump whose catalog row has no proper range
    // cannot be judged and is never offered.
    if (!(p.hma > p.hmi) || !(p.gma > p.gmi))
        return m;
    if (!(p.hmi <= head && head <= p.hma))
        return m;
    m.n1 = 1;
    const double rh = (head - p.hmi) / (p.hma - p.hmi);
    const double rg = (p.gma - flow) / (p.gma - p.gmi);
    if (0.7 * rh <= rg && rg <= 1.4 * rh)
        m.n2 = 1;
    return m;
}

} // namespace ngr
