#include "hotwater/gvs_report.h"

namespace gvs {

ReportScript reportScript(const MeteredRow& metered, double water, double heat, const ReportRow& meanFlow,
                          const ReportRow& designMax)
{
    auto n = [](double v) { return ReportValue::number(v); };
    const ReportValue columns[7][3] = {
        {n(metered.hourWater), n(meanFlow.hourWater), n(designMax.hourWater)},
        {n(metered.dayWater), n(meanFlow.dayWater),
         ReportValue::rounded(designMax.dayWater, 1, kv::RoundRule::Extended)},
        {n(water), n(meanFlow.periodWater), n(designMax.periodWater)},
        {n(metered.hourHeat), n(meanFlow.hourHeat), n(designMax.hourHeat)},
        {n(metered.dayHeat), n(meanFlow.dayHeat), n(designMax.dayHeat)},
        {n(heat), n(meanFlow.periodHeat), n(designMax.periodHeat)},
        {ReportValue::text(QStringLiteral("-")), n(meanFlow.heatEconomy), n(designMax.heatEconomy)},
    };
    ReportCells walk;
    for (const auto& column : columns)
        walk.put(column[0]).down().put(column[1]).down().put(column[2]).right().up(2);
    return {
        ReportStep::cells(QStringLiteral("1*"), walk, {ReportOp::home()}),
        ReportStep::picture(QStringLiteral("2*"), QStringLiteral("bbgv1"), {ReportOp::home()}),
        ReportStep::picture(QStringLiteral("3*"), QStringLiteral("bbgv2"), {ReportOp::home()}),
    };
}

} // namespace gvs
