#pragma once
// Heat-transfer resistance of a floor on the ground by the zone method. The floor
// (with the underground part of the external walls when the ground stands up to
// 4 m above the floor) is cut into strips 2 m wide parallel to the walls: zone I
// along the walls, zones II and III, zone IV for the rest. Each zone has a fixed
// resistance; the floor's is the area-weighted harmonic mean of the four.
//
// Lengths are outer measurements in metres; areas in m², resistances in
// m²·h·°C/kcal. Nothing here is rounded: the window rounds what it shows.
#include <optional>

namespace grunt {

// The building outlines the window offers.
enum class Scheme {
    Rectangle = 1, // a × b
    LShape = 2,    // wings a × c and b × d meeting at a corner
    UShape = 3,    // back wing a × d with wings b × e and c × f at its ends
    TShape = 4,    // bar a × c with a wing of width d reaching b beyond it
};

struct Lengths {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

// Areas of zones I … IV.
struct Zones {
    double z1 = 0, z2 = 0, z3 = 0, z4 = 0;
    double sum() const { return z1 + z2 + z3 + z4; }
};

// How many of the lengths a … f scheme 1 … 4 uses: a, b; a … d; a … f; a … d.
inline int lengthCount(int scheme)
{
    return scheme == 3 ? 6 : (scheme == 2 || scheme == 4) ? 4 : 2;
}

// Fixed resistances of zones I … IV.
inline constexpr double kZoneResistance[4] = {2.5, 5.0, 10.0, 16.5};
// The ground may stand at most this high above the floor.
inline constexpr double kMaxGroundHeight = 4.0;

// Why a set of inputs is refused.
enum class Check {
    Ok,
    ZeroLengths,    // rectangle with a or b zero
    BadLengths,     // the other outlines with lengths that do not form the outline
    GroundTooHigh,  // h above 4 m
};

// The length check first, then the height.
Check validate(Scheme scheme, const Lengths& l, double h);

// Zones of one rectangular part with inner sides x, y (outer sides less two wall
// thicknesses) and ground height h above the floor.
Zones rectangleZones(double x, double y, double h);

// Joins part q across a junction of length t to the running total p; x holds the
// zones of the part q meets. Corner constant k: 8 for L and U outlines, 0 for T.
// Empty when no joining case applies (the total then stays as it was).
std::optional<Zones> joinZones(const Zones& p, const Zones& x, const Zones& q, double t, double s, double h, double k);

// Zone areas of the whole floor (the inputs are assumed validated).
Zones floorZones(Scheme scheme, const Lengths& l, double h, double s);

// A / (A1 / 2,5 + A2 / 5 + A3 / 10 + A4 / 16,5); empty when the weighted sum is
// zero (no zone areas) or the quotient is not a finite number.
std::optional<double> floorResistance(const Zones& z);

// Resistance in m²·°C/W from the kcal unit.
inline double toWattResistance(double rKcal) { return rKcal * 0.86; }

} // namespace grunt
