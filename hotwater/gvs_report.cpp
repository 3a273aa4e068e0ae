#include "hotwater/gvs_report.h"

namespace gvs {

// With an optional hyphen: the word is wider than a figure's column of the table.
const QString kNotCalculatedCell = QStringLiteral("не рассчи\u00ADтывалось");

ReportScript reportScript(const MeteredRow& metered, double water, double heat, const ReportRow& meanFlow,
                          const ReportRow& designMax)
{
    auto n = [](double v) { return ReportValue::number(v); };
    // A method without figures of its own claims no saving: each of its cells says so.
    const ReportValue none = ReportValue::text(kNotCalculatedCell);
    auto m = [&none](const ReportRow& row, const ReportValue& v) { return row.calculated ? v : none; };
    const ReportRow& mf = meanFlow;
    const ReportRow& dm = designMax;
    const ReportValue columns[7][3] = {
        {n(metered.hourWater), m(mf, n(mf.hourWater)), m(dm, n(dm.hourWater))},
        {n(metered.dayWater), m(mf, n(mf.dayWater)),
         m(dm, ReportValue::rounded(dm.dayWater, 1, kv::RoundRule::Extended))},
        {n(water), m(mf, n(mf.periodWater)), m(dm, n(dm.periodWater))},
        {n(metered.hourHeat), m(mf, n(mf.hourHeat)), m(dm, n(dm.hourHeat))},
        {n(metered.dayHeat), m(mf, n(mf.dayHeat)), m(dm, n(dm.dayHeat))},
        {n(heat), m(mf, n(mf.periodHeat)), m(dm, n(dm.periodHeat))},
        {ReportValue::text(QStringLiteral("-")), m(mf, n(mf.heatEconomy)), m(dm, n(dm.heatEconomy))},
    };
    ReportCells walk;
    for (const auto& column : columns)
        walk.put(column[0]).down().put(column[1]).down().put(column[2]).right().up(2);
    // The chart of a method not calculated would set zero norms against the metered
    // months: the sentence why stands in its place.
    auto chart = [](const QString& marker, const QString& picture, const ReportRow& row, const QString& why) {
        return row.calculated ? ReportStep::picture(marker, picture, {ReportOp::home()})
                              : ReportStep::marker(marker, ReportValue::text(why));
    };
    return {
        ReportStep::cells(QStringLiteral("1*"), walk, {ReportOp::home()}),
        chart(QStringLiteral("2*"), QStringLiteral("bbgv1"), mf,
              QStringLiteral("Не рассчитывалось: в окне «Расчет системы ГВС» не введены потребители для расчета "
                             "по среднему тепловому потоку.")),
        chart(QStringLiteral("3*"), QStringLiteral("bbgv2"), dm,
              QStringLiteral("Не рассчитывалось: в исходных данных не задана расчетно-максимальная нагрузка ГВС.")),
    };
}

} // namespace gvs
