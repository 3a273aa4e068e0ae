#include "ventilation/vav_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>

namespace vent {

double regulatorFlowLimit(int pressureClass)
{
    return pressureClass == 2 ? 5350 : 13263;
}

double regulatorFlowCap(int pressureClass)
{
    return pressureClass == 2 ? 5881 : 14589;
}

RegulatorCount regulatorCount(double airCapacity, int pressureClass)
{
    if (!std::isfinite(airCapacity))
        throw ProgramError(QStringLiteral("Производительность вентустановки по воздуху не является числом"));
    const double limit = regulatorFlowLimit(pressureClass);
    if (airCapacity <= limit)
        return {1, airCapacity};
    // n = ⌈L / F⌉, then the division checked as the count is used, so a quotient
    // that lands a hair off a whole number never gives one regulator too many or few.
    double n = std::ceil(airCapacity / limit);
    if (n > 1 && airCapacity / (n - 1) <= limit)
        n -= 1;
    else if (airCapacity / n > limit)
        n += 1;
    if (n >= double(kMaxRegulatorCount))
        return {kMaxRegulatorCount, airCapacity / kMaxRegulatorCount};
    const int count = int(n);
    return {count, count == 1 ? airCapacity : airCapacity / count};
}

std::optional<double> typedRegulatorFlow(double airCapacity, int count, int pressureClass)
{
    if (count < 1)
        return std::nullopt;
    return std::min(airCapacity / count, regulatorFlowCap(pressureClass));
}

std::optional<VavRegulator> pickRegulator(const std::vector<VavRegulator>& rows, int pressureClass, double flow)
{
    std::optional<VavRegulator> best;
    for (const VavRegulator& r : rows)
        if (r.pressureClass == pressureClass && r.maxFlow >= flow && (!best || r.maxFlow < best->maxFlow))
            best = r;
    return best;
}

AutoControlSaving vavSaving(double heatCapacity, double days, double hours, double reduction, double indoorTemp,
                            double meanTemp, double outdoorTemp)
{
    AutoControlSaving s = autoControlSaving(heatCapacity, days, hours, reduction, indoorTemp, meanTemp, outdoorTemp);
    s.saving = kv::roundExt1(s.before - s.after);
    return s;
}

VavCost vavCost(double equipment, double drives, double saving, double tariff)
{
    if (saving == 0 || tariff == 0)
        throw ProgramError(QStringLiteral("Введены не все параметры для расчета"));
    VavCost c;
    c.equipmentThousand = kv::roundExt1(equipment * 0.0018);
    // The equipment at its own price and the installation on a line of its own; the
    // two printed lines add up to the equipment cost with installation.
    c.equipmentOwnThousand = kv::roundExt1(equipment / 1000);
    c.installationThousand = kv::roundExt1(c.equipmentThousand - c.equipmentOwnThousand);
    c.totalThousand = kv::roundExt1(equipment * 0.0018 + drives / 1000);
    c.simplePayback = simplePayback(equipment * 1.8 + drives, saving, tariff);
    return c;
}

} // namespace vent
