/*
 * Turns layer boxes into the layered-constructions window's numbers. Each function stands alone,
 * taking values or box texts and returning rounded display values. `recalculate` sums raw layer
 * resistances and divides by the unrounded total. `insertedTotal` sums the already rounded
 * resistances. `layersShown` and `recountLayers` count layers from box texts by different rules.
 */
#include "envelope/rok_calc.h"

#include "platform/text/numtext.h"

namespace rok {

long double fixedTerm(Element element)
{
    switch (element) {
    case Element::Wall:
        return 0.18384L;
    case Element::Roof:
        return 0.230421L;
    case Element::Floor:
        return 0.325641L;
    }
    // Reached only for a value outside the three enumerators, such as an integer cast to
    // `Element`.
    return 0.0L;
}

QString baseLetter(int envelopeElement)
{
    switch (envelopeElement) {
    case 1:
        return QStringLiteral("С");
    case 2:
        return QStringLiteral("Ч");
    case 3:
        return QStringLiteral("П");
    default:
        return QString();
    }
}

double shown(double value)
{
    return kv::roundExt2(value);
}

double layerResistance(double thickness, double conductivity)
{
    return thickness / conductivity;
}

double insertedTotal(const std::vector<double>& shownLayerResistances, Element element)
{
    long double sum = 0;
    for (double r : shownLayerResistances)
        sum += r;
    // Wall with shown resistances 0,50 and 1,25: 1,75 + 0,18384 = 1,93384, shown as 1,93.
    return shown(static_cast<double>(sum + fixedTerm(element)));
}

std::optional<double> coefficient(double resistance)
{
    if (resistance == 0)
        return std::nullopt;
    return shown(1.0 / resistance);
}

Recalculation recalculate(const std::vector<double>& layerResistances, Element element)
{
    long double s = 0;
    for (double r : layerResistances)
        s += r;
    Recalculation out;
    // An empty list also sums to 0, so it gives the same empty result.
    if (s == 0)
        return out; // no layer: total 0, the coefficient box keeps its text
    out.published = static_cast<double>(s + fixedTerm(element));
    out.total = shown(out.published);
    // K comes from the unrounded total: 1 / 1,93384 ≈ 0,517, shown as 0,52.
    out.coefficient = shown(1.0 / out.published);
    return out;
}

std::optional<double> catalogConductivity(double tpa, double tpb, const QString& operatingConditions)
{
    // The catalog holds W/(m·°C); 0,86 turns them into kcal/(h·m·°C).
    if (operatingConditions == QStringLiteral("А"))
        return shown(tpa * 0.86);
    if (operatingConditions == QStringLiteral("Б"))
        return shown(tpb * 0.86);
    return std::nullopt;
}

int layersShown(const QStringList& conductivityTexts)
{
    int count = 0;
    for (const QString& t : conductivityTexts) {
        if (count >= kMaxLayers || t.trimmed().isEmpty())
            break;
        // What is no number is still something shown in the layer's place.
        double value = 0;
        // Only a text that parses to exactly 0 ends the count; an unparsable text counts as a
        // layer.
        if (kv::tryStrToFloat(t, value) && value == 0)
            break;
        ++count;
    }
    return count;
}

bool isCreationPlaceholder(int layersShown, const QString& material, const QString& conductivity,
                           const QString& thickness, const QString& resistance)
{
    if (layersShown != 1 || !material.trimmed().isEmpty())
        return false;
    // All three texts must parse to exactly 1; any failure rejects the placeholder.
    for (const QString& t : {conductivity, thickness, resistance}) {
        double value = 0;
        if (!kv::tryStrToFloat(t, value) || value != 1)
            return false;
    }
    return true;
}

int recountLayers(const QStringList& conductivityTextsOfLayers2To5)
{
    int count = 1;
    for (const QString& t : conductivityTextsOfLayers2To5) {
        // Compared as text, so "0,0" or an empty box still counts, unlike in `layersShown`.
        if (t == QStringLiteral("0") || count >= kMaxLayers)
            break;
        ++count;
    }
    return count;
}

} // namespace rok
