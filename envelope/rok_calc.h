#pragma once
// Heat-transfer resistance of the layered constructions (wall, roof, floor), in
// m²·h·°C/kcal, conductivities in kcal/(h·m·°C). Numbers in, numbers out.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rok {

// The three constructions in the window's order (the value of envelopeElement).
enum class Element { Wall = 1, Roof = 2, Floor = 3 };

constexpr int kMaxLayers = 5;

// The fixed term of a construction: the resistances of its inner and outer
// surfaces, added to the sum of its layers.
long double fixedTerm(Element element);

// The letter under which the materials base keeps a construction's materials:
// "С" wall, "Ч" roof, "П" floor; empty for an element outside 1 … 3.
QString baseLetter(int envelopeElement);

// Every number the window shows is rounded to 0,01.
double shown(double value);

// A layer's resistance δ/λ, unrounded. The conductivity must not be 0.
double layerResistance(double thickness, double conductivity);

// The total shown after an insert: the rounded layer resistances as the boxes show
// them, plus the fixed term, rounded.
double insertedTotal(const std::vector<double>& shownLayerResistances, Element element);

// Coefficient K = 1/R rounded; nothing for R = 0 (the box then keeps its text).
std::optional<double> coefficient(double resistance);

// The recalculation of a construction from its five layer-resistance boxes.
struct Recalculation {
    double published = 0;                 // S + fixed term unrounded, 0 when S = 0
    double total = 0;                     // shown in the total box
    std::optional<double> coefficient;    // shown in the coefficient box; none when S = 0
};
Recalculation recalculate(const std::vector<double>& layerResistances, Element element);

// The catalog conductivity for the operating conditions "А" or "Б", turned into
// kcal units (× 0,86) and rounded; nothing for other conditions.
std::optional<double> catalogConductivity(double tpa, double tpb, const QString& operatingConditions);

// The layers a construction shows, from its five conductivity boxes: the leading
// boxes that hold a layer. A box that is empty or reads 0 holds none and ends them,
// so an empty construction has 0 layers.
int layersShown(const QStringList& conductivityTexts);

// What object creation writes into each construction, and the sample object holds:
// one layer (`layersShown` 1) without material whose conductivity, thickness and
// resistance read 1. It stands for layers not entered yet: the first insert takes
// its place, as for a new object.
bool isCreationPlaceholder(int layersShown, const QString& material, const QString& conductivity,
                           const QString& thickness, const QString& resistance);

// The layer count a report recounts from the conductivity boxes of layers 2 … 5:
// 1 plus the consecutive boxes from layer 2 on that do not read "0".
int recountLayers(const QStringList& conductivityTextsOfLayers2To5);

} // namespace rok
