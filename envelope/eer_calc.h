#pragma once
// The two envelope measures of the building calculation: insulating the wall, the
// attic floor and the floor up to their normative resistances, and replacing the
// windows with a better glazing unit.
//
// Units: resistances m²·h·°C/kcal, coefficients kcal/(m²·h·°C), characteristics
// kcal/(m³·h·°C), heat Gcal, thicknesses m, air permeability kg/(m²·h).
#include <optional>

namespace eer {

// Conductivities of the insulation, kcal/(m·h·°C): the wall's and that of the attic
// floor and the floor.
inline constexpr double kWallInsulation = 0.08;
inline constexpr double kFloorInsulation = 0.045;
// Air permeability of a new glazing unit, kg/(m²·h), and the specific heat of air.
inline constexpr double kNewWindowPermeability = 3.5;
inline constexpr double kAirHeat = 0.24;

struct Thicknesses {
    double wall = 0, roof = 0, floor = 0;
};

// Insulation that brings each construction up to its norm, rounded to 0,001 m
// (zero or negative when it already meets it).
Thicknesses insulationThicknesses(double normWall, double wall, double normRoof, double roof, double normFloor,
                                  double floor);

// Window replacement on the area `area`: existing resistance r0 and permeability
// g0, new resistance r1 with the new unit's permeability; `degreeHours` is
// 24 · days · (indoor − mean outdoor temperature).
struct WindowSaving {
    double efficiency = 0;   // (k0 − k1) / k0
    double transmission = 0; // Gcal over the heating period
    double infiltration = 0; // Gcal
    double total() const { return transmission + infiltration; }
};
// Empty when r0 or r1 is zero (or the existing windows' coefficient is).
std::optional<WindowSaving> windowSaving(double r0, double r1, double area, double g0, double days, double deltaT);

// The envelope as the earlier steps published it.
struct Envelope {
    double wallArea = 0, atticArea = 0, floorArea = 0, windowArea = 0, doorArea = 0, skylightArea = 0;
    double totalArea = 0; // total envelope area
    double volume = 0;    // heated volume
    double wallR = 0, roofR = 0, floorR = 0, windowR = 0, skylightR = 0;
    double permeability = 0; // of the existing windows
};

// Resistances of the opaque and glazed elements used in one transmission coefficient;
// the door always counts with 0,6 × the envelope's own wall resistance.
struct ElementResistances {
    double wall = 0, roof = 0, floor = 0, window = 0, skylight = 0;
};

// Area-weighted transmission coefficient of the six elements, rounded to 0,001; an
// element without area adds nothing. Empty when an element with area has no
// resistance or there is no area at all.
std::optional<double> transmissionCoefficient(const Envelope& e, const ElementResistances& r);
// (windows + skylights) · G · 0,24 / total area, not rounded; total area non-zero.
double infiltrationCoefficient(const Envelope& e, double permeability);

enum class Fault {
    None,
    ZeroResistance, // an element with area has no resistance
    NoGeometry,     // no areas, no total area or no volume
    NoCalculated,   // the calculated characteristic is zero
    NoActual,       // the actual characteristic is zero
};

// Everything "Расчет" shows and publishes of the insulation part, rounded as shown.
struct Evaluation {
    Fault fault = Fault::None;
    double wallR = 0, roofR = 0, floorR = 0; // insulated resistances, 0,01
    // Actual characteristics after each measure (0,001): wall, attic floor, floor,
    // the three together, new windows, everything.
    double wall = 0, roof = 0, floor = 0, insulated = 0, windows = 0, all = 0;
    double actual = 0; // the actual characteristic itself (0,001)
    // Reductions of the calculated characteristic, % (0,1).
    double wallPercent = 0, roofPercent = 0, floorPercent = 0, insulatedPercent = 0;
    double combinedPercent = 0;        // insulation plus window replacement
    double insulationSaving = 0;       // fraction, 0,001
    double envelopeSaving = 0;         // fraction of all envelope measures, 0,001
    double consumptionAfter = 0;       // actual characteristic after all measures, 0,001
};

// `delta`: the thicknesses shown; r1: the new glazing unit; qCalculated: the
// characteristic calculated from the envelope; qActual: the building's actual one;
// windowFraction: the saving fraction of the window replacement.
Evaluation evaluate(const Envelope& e, const Thicknesses& delta, double r1, double qCalculated, double qActual,
                    double windowFraction);

} // namespace eer
