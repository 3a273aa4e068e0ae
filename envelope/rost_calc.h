#pragma once
// Windows, skylights and building geometry: the frame kinds a light opening
// offers, the catalog column of each frame kind, the total envelope area and the
// normative specific heating characteristic by number of floors.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace rost {

// The frame kinds offered for a light opening's frame-kind set `pod` (1 … 9), in
// the order of the list; empty for any other set.
QStringList frameKinds(int pod);

// The frame kind's code 1 … 9; nullopt for a text that names none.
std::optional<int> frameKindCode(const QString& frameKind);

// The catalog column holding the window resistance of a frame kind code 1 … 9
// ("tdp", "tap", …); empty for any other code.
QString frameKindField(int code);

// The six areas in the order walls, floor, attic floor, windows, doors, skylights.
using Areas = std::array<double, 6>;
// Their sum, added in that order.
double totalArea(const Areas& areas);

// The normative specific heat consumption of a building type by number of floors:
// e[0] … e[10] for exactly 1 … 11 floors, e[11] for 12 floors and more, 0 for any
// other number (below 1, or not whole below 12).
using FloorNorms = std::array<double, 12>;
double normativeConsumption(const FloorNorms& e, double floors);

// The normative specific heating characteristic, kcal/(m³·h·°C): the consumption
// per day in kJ turned into kcal per hour, E / 4,187 / 24, rounded to 0.01.
double normativeCharacteristic(double consumption);

} // namespace rost
