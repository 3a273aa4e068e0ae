#pragma once
// The building's specific heating characteristic: transmission, infiltration and
// reduced heat-transfer coefficients of the envelope, the characteristic
// calculated from them, the design one of SNiP 23-02 from the normative
// resistances, and the reference one of MDS 41-4.2000 by building type and volume.
// Units: areas m², volume m³, resistances m²·h·°C/kcal, coefficients
// kcal/(m²·h·°C), characteristics kcal/(m³·h·°C).
#include <optional>
#include <vector>

namespace rud {

// Areas of the six envelope elements.
struct Areas {
    double wall = 0;
    double attic = 0; // attic floor (the roof)
    double floor = 0;
    double window = 0;
    double door = 0;
    double skylight = 0;
};

// Resistances of the elements; the door has none of its own (0.6 of the wall's).
struct Resistances {
    double wall = 0;
    double roof = 0;
    double floor = 0;
    double window = 0;
    double skylight = 0;
};

// Σ(A / R) / ΣA over the six elements, the door counting with 0.6 · R_wall,
// rounded to 0.001. An element without area adds nothing whatever its
// resistance; one with area but no positive resistance, or no area at all, throws
// ProgramError (`normative` names the normative resistances in the message).
double transmissionCoefficient(const Areas& a, const Resistances& r, bool normative = false);

// (A_window + A_skylight) · G · 0.24 / total envelope area, not rounded.
double infiltrationCoefficient(double windowArea, double skylightArea, double airPermeability,
                               double totalEnvelopeArea);

// The air permeability of windows that the normative infiltration assumes, kg/(m²·h).
constexpr double kNormAirPermeability = 5;

struct Inputs {
    Areas areas;
    double totalEnvelopeArea = 0;
    double heatedVolume = 0;
    Resistances resistances;
    Resistances normResistances;
    double windowAirPermeability = 0;
    double requiredCharacteristic = 0; // q_h(req); 0 when the norm gave none
};

struct Characteristics {
    double transmission = 0;      // K_tr, rounded to 0.001
    double infiltration = 0;      // K_inf, unrounded
    double reduced = 0;           // K = K_tr + K_inf, unrounded
    double calculated = 0;        // q = K · A_total / V, unrounded
    double design = 0;            // q_des from the normative resistances, capped at q_h(req), unrounded
};

// The whole calculation. Throws ProgramError when a divisor is missing (no
// envelope area, no volume, an element with area but no resistance).
Characteristics characteristics(const Inputs& in);

// One catalog row of a building type: its volume and reference characteristic.
struct VolumeRow {
    double volume = 0;
    double characteristic = 0;
};

// The reference characteristic of a building of volume V by the rows of its type
// (any order): the straight line through the nearest rows at or above and below V,
// which is the row's own value when V equals a catalog volume. A volume outside
// the catalog's range takes the value of the nearest end row. nullopt without rows.
std::optional<double> referenceCharacteristic(std::vector<VolumeRow> rows, double volume);

} // namespace rud
