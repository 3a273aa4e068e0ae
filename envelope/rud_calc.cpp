/*
 * Computes the envelope coefficients and characteristics declared in rud_calc.h. Every missing
 * divisor becomes a ProgramError whose text starts with kCannotCalculate, followed by a line
 * naming what is missing. characteristics runs the transmission and infiltration coefficients
 * twice: once with the actual resistances and air permeability, once with the normative ones.
 * referenceCharacteristic interpolates linearly over one type's catalog rows.
 */
#include "envelope/rud_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QString>
#include <algorithm>

namespace rud {

namespace {

const QString kCannotCalculate = QStringLiteral("Расчет не может быть произведен\r");

// A / R of one element; an element without area adds nothing.
double term(double area, double resistance, const QString& element, bool normative)
{
    // Exact zero is tested first, so an element without area never needs a resistance.
    if (area == 0)
        return 0;
    // The negated comparison also rejects NaN, not only zero and negative values.
    if (!(resistance > 0))
        throw ProgramError(kCannotCalculate
                           + (normative ? QStringLiteral("Не задано нормируемое сопротивление теплопередаче %1")
                                        : QStringLiteral("Не задано сопротивление теплопередаче %1"))
                                 .arg(element));
    return area / resistance;
}

} // namespace

double transmissionCoefficient(const Areas& a, const Resistances& r, bool normative)
{
    const double areaSum = a.wall + a.attic + a.floor + a.window + a.door + a.skylight;
    if (!(areaSum > 0))
        throw ProgramError(kCannotCalculate + QStringLiteral("Не заданы площади ограждающих конструкций"));
    const double sum = term(a.wall, r.wall, QStringLiteral("стен"), normative)
        + term(a.attic, r.roof, QStringLiteral("чердачного перекрытия"), normative)
        + term(a.floor, r.floor, QStringLiteral("пола"), normative)
        + term(a.window, r.window, QStringLiteral("окон"), normative)
        + term(a.door, 0.6 * r.wall, QStringLiteral("стен (для дверей)"), normative)
        + term(a.skylight, r.skylight, QStringLiteral("фонарей"), normative);
    // For example, wall 100 m² with R 1.0 and windows 20 m² with R 0.5, all else 0, give (100 +
    // 40) / 120 = 1.1667, which rounds to 1.167.
    return kv::roundExt3(sum / areaSum);
}

double infiltrationCoefficient(double windowArea, double skylightArea, double airPermeability,
                               double totalEnvelopeArea)
{
    if (!(totalEnvelopeArea > 0))
        throw ProgramError(kCannotCalculate + QStringLiteral("Не задана общая площадь ограждающих конструкций"));
    // For example, 20 m² of windows, no skylights, G 5 and a total area of 120 give 20 · 5 · 0.24
    // / 120 = 0.2.
    return (windowArea + skylightArea) * airPermeability * 0.24 / totalEnvelopeArea;
}

Characteristics characteristics(const Inputs& in)
{
    // The volume is checked first, so a missing volume is reported before any area or resistance
    // problem.
    if (!(in.heatedVolume > 0))
        throw ProgramError(kCannotCalculate + QStringLiteral("Не задан отапливаемый объем здания"));
    Characteristics c;
    c.transmission = transmissionCoefficient(in.areas, in.resistances);
    c.infiltration = infiltrationCoefficient(in.areas.window, in.areas.skylight, in.windowAirPermeability,
                                             in.totalEnvelopeArea);
    c.reduced = c.transmission + c.infiltration;
    // For example, K 1.367 with a total area of 120 and a volume of 400 gives 0.410.
    c.calculated = c.reduced * in.totalEnvelopeArea / in.heatedVolume;

    const double normTransmission = transmissionCoefficient(in.areas, in.normResistances, true);
    const double normInfiltration = infiltrationCoefficient(in.areas.window, in.areas.skylight,
                                                            kNormAirPermeability, in.totalEnvelopeArea);
    c.design = (normTransmission + normInfiltration) * in.totalEnvelopeArea / in.heatedVolume;
    // The design value may not exceed the normative one; a building type for which
    // the norm gives no value (0) leaves the design value as computed.
    if (in.requiredCharacteristic > 0 && c.design > in.requiredCharacteristic)
        c.design = in.requiredCharacteristic;
    return c;
}

std::optional<double> referenceCharacteristic(std::vector<VolumeRow> rows, double volume)
{
    if (rows.empty())
        return std::nullopt;
    // The stable sort keeps catalog order among equal volumes, so find_if takes the first of them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VolumeRow& a, const VolumeRow& b) { return a.volume < b.volume; });
    const auto above = std::find_if(rows.begin(), rows.end(), [volume](const VolumeRow& r) { return r.volume >= volume; });
    if (above == rows.end())
        return rows.back().characteristic;
    if (above == rows.begin())
        return above->characteristic;
    const VolumeRow& r1 = *above;
    const VolumeRow& r0 = *(above - 1);
    // Since above is the first row at or above V, r0.volume < V ≤ r1.volume, so the divisor is
    // positive. For example, rows (1000, 0.5) and (2000, 0.4) with V 1500 give 0.4 + 500 · 0.1 /
    // 1000 = 0.45.
    return r1.characteristic + (r1.volume - volume) * (r0.characteristic - r1.characteristic) / (r1.volume - r0.volume);
}

} // namespace rud
