/*
 * Pure arithmetic for the envelope step, with no state kept. insulationThicknesses turns each
 * resistance shortfall into an insulation thickness, and windowSaving prices the window
 * replacement in Gcal. evaluate turns the shown thicknesses back into resistances and builds one
 * resistance set per measure. It weights each set by area through transmissionCoefficient, adds
 * infiltrationCoefficient and scales the results to the building's actual characteristic,
 * reporting its first failed precondition in Fault.
 */
#include "envelope/eer_calc.h"

#include "platform/text/numtext.h"

namespace eer {

Thicknesses insulationThicknesses(double normWall, double wall, double normRoof, double roof, double normFloor,
                                  double floor)
{
    // Thickness is the shortfall times the conductivity: a wall norm of 2,5 against 1,0 gives 1,5
    // · 0,08 = 0,120 m. The attic floor and the floor share kFloorInsulation.
    return {kv::roundExt3((normWall - wall) * kWallInsulation), kv::roundExt3((normRoof - roof) * kFloorInsulation),
            kv::roundExt3((normFloor - floor) * kFloorInsulation)};
}

std::optional<WindowSaving> windowSaving(double r0, double r1, double area, double g0, double days, double deltaT)
{
    if (r0 == 0 || r1 == 0)
        return std::nullopt;
    const double k0 = 1 / r0 + kAirHeat * g0;
    const double k1 = 1 / r1 + kAirHeat * kNewWindowPermeability;
    if (k0 == 0)
        return std::nullopt;
    // Degree-hours over the area, with 1e6 turning kcal into Gcal. For example, 100 m², 200 days
    // and 20 °C give 9,6, so r0 0,4 and r1 0,5 save (2,5 − 2) · 9,6 = 4,8 Gcal by transmission.
    const double period = area * 24 * days * deltaT / 1e6;
    WindowSaving s;
    s.efficiency = (k0 - k1) / k0;
    s.transmission = (1 / r0 - 1 / r1) * period;
    s.infiltration = (kAirHeat * g0 - kAirHeat * kNewWindowPermeability) * period;
    return s;
}

std::optional<double> transmissionCoefficient(const Envelope& e, const ElementResistances& r)
{
    const double areas[] = {e.wallArea, e.atticArea, e.floorArea, e.windowArea, e.doorArea, e.skylightArea};
    // The door takes 0,6 of the envelope's own wall resistance, never r.wall, so insulating the
    // wall leaves the door unchanged.
    const double resistances[] = {r.wall, r.roof, r.floor, r.window, 0.6 * e.wallR, r.skylight};
    double sum = 0;
    double areaSum = 0;
    for (int i = 0; i < 6; ++i) {
        // Every area counts in the divisor, even one skipped below. Walls of 100 m² at R 2 and
        // windows of 20 m² at R 0,5 give (50 + 40) / 120 = 0,750.
        areaSum += areas[i];
        if (areas[i] == 0)
            continue;
        if (resistances[i] == 0)
            return std::nullopt;
        sum += areas[i] / resistances[i];
    }
    if (areaSum == 0)
        return std::nullopt;
    return kv::roundExt3(sum / areaSum);
}

double infiltrationCoefficient(const Envelope& e, double permeability)
{
    // There is no zero guard here; evaluate checks totalArea before it calls this.
    return (e.windowArea + e.skylightArea) * permeability * kAirHeat / e.totalArea;
}

Evaluation evaluate(const Envelope& e, const Thicknesses& delta, double r1, double qCalculated, double qActual,
                    double windowFraction)
{
    Evaluation ev;
    const double areaSum = e.wallArea + e.atticArea + e.floorArea + e.windowArea + e.doorArea + e.skylightArea;
    // The checks run in this order, so only the first failing one is reported and the result
    // fields stay zero.
    if (areaSum == 0 || e.totalArea == 0 || e.volume == 0) {
        ev.fault = Fault::NoGeometry;
        return ev;
    }
    if (qCalculated == 0) {
        ev.fault = Fault::NoCalculated;
        return ev;
    }
    // The value is rounded before the zero test, so an actual characteristic that rounds to 0,000
    // counts as missing.
    const double qf = kv::roundExt3(qActual);
    if (qf == 0) {
        ev.fault = Fault::NoActual;
        return ev;
    }

    // This inverts insulationThicknesses: a thickness it produced brings each resistance back to
    // its norm, up to rounding.
    ev.wallR = kv::roundExt2(delta.wall / kWallInsulation + e.wallR);
    ev.roofR = kv::roundExt2(delta.roof / kFloorInsulation + e.roofR);
    ev.floorR = kv::roundExt2(delta.floor / kFloorInsulation + e.floorR);

    const ElementResistances base{e.wallR, e.roofR, e.floorR, e.windowR, e.skylightR};
    // Each set changes only its own element of the existing envelope, while all combines the three
    // insulations with the new windows.
    ElementResistances wall = base, roof = base, floor = base, windows = base, three = base;
    wall.wall = ev.wallR;
    roof.roof = ev.roofR;
    floor.floor = ev.floorR;
    windows.window = r1;
    three.wall = ev.wallR;
    three.roof = ev.roofR;
    three.floor = ev.floorR;
    ElementResistances all = three;
    all.window = r1;

    const std::optional<double> kWall = transmissionCoefficient(e, wall);
    const std::optional<double> kRoof = transmissionCoefficient(e, roof);
    const std::optional<double> kFloor = transmissionCoefficient(e, floor);
    const std::optional<double> kWindows = transmissionCoefficient(e, windows);
    const std::optional<double> kThree = transmissionCoefficient(e, three);
    const std::optional<double> kAll = transmissionCoefficient(e, all);
    if (!kWall || !kRoof || !kFloor || !kWindows || !kThree || !kAll) {
        ev.fault = Fault::ZeroResistance;
        return ev;
    }
    // The insulation variants keep the existing windows' permeability; the windows and all
    // variants use the new unit's.
    const double inf0 = infiltrationCoefficient(e, e.permeability);
    const double inf1 = infiltrationCoefficient(e, kNewWindowPermeability);
    const double perVolume = e.totalArea / e.volume;
    const double qWall = (*kWall + inf0) * perVolume;
    const double qRoof = (*kRoof + inf0) * perVolume;
    const double qFloor = (*kFloor + inf0) * perVolume;
    const double qThree = (*kThree + inf0) * perVolume;
    const double qWindows = (*kWindows + inf1) * perVolume;
    const double qAll = (*kAll + inf1) * perVolume;

    // The calculated characteristics are scaled to the building's actual one.
    ev.wall = kv::roundExt3(qWall * qf / qCalculated);
    ev.roof = kv::roundExt3(qRoof * qf / qCalculated);
    ev.floor = kv::roundExt3(qFloor * qf / qCalculated);
    ev.insulated = kv::roundExt3(qThree * qf / qCalculated);
    ev.windows = kv::roundExt3(qWindows * qf / qCalculated);
    ev.all = kv::roundExt3(qAll * qf / qCalculated);
    ev.actual = qf;
    ev.consumptionAfter = kv::roundExt3(qAll * qf / qCalculated);

    // Reductions against the calculated characteristic itself.
    ev.wallPercent = kv::roundExt1(100 - qWall * 100 / qCalculated);
    // Example: qCalculated 0,4 and qWall 0,36 give wallPercent 100 − 90 = 10,0. With an actual
    // 0,5, wall above is 0,36 · 0,5 / 0,4 = 0,450.
    ev.roofPercent = kv::roundExt1(100 - qRoof * 100 / qCalculated);
    ev.floorPercent = kv::roundExt1(100 - qFloor * 100 / qCalculated);
    ev.insulatedPercent = kv::roundExt1(100 - qThree * 100 / qCalculated);
    ev.insulationSaving = kv::roundExt3(1 - qThree / qCalculated);
    // The window part enters only through windowFraction, in percent: an insulation reduction of
    // 12,0 with a fraction of 0,030 gives 15,0.
    ev.combinedPercent = kv::roundExt1(100 - qThree * 100 / qCalculated + windowFraction * 100);
    // qf cancels out, so this is 1 − qAll / qCalculated, rounded.
    ev.envelopeSaving = kv::roundExt3(1 - (qAll * qf / qCalculated) / qf);
    return ev;
}

} // namespace eer
