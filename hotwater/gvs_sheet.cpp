#include "hotwater/gvs_sheet.h"

#include "platform/text/numtext.h"

#include <array>
#include <optional>
#include <tuple>

namespace gvs {

namespace {

const QString kOpenTitle = QStringLiteral("Расчет системы ГВС по открытой схеме теплоснабжения");
const QString kClosedTitle = QStringLiteral("Расчет системы ГВС по закрытой схеме теплоснабжения");

std::optional<double> quotient(double a, double b)
{
    if (b == 0)
        return std::nullopt;
    return a / b;
}

void put(kv::SheetWorkbook& sheet, int row, int column, std::optional<double> v)
{
    if (v)
        sheet.setNumber(row, column, *v);
    else
        sheet.clear(row, column);
}

std::optional<double> round(std::optional<double> v, int decimals)
{
    if (!v)
        return v;
    return kv::roundExt(*v, decimals);
}

// A percentage 1 − a/b, rounded to 0.1 %.
std::optional<double> shortfall(double a, double b)
{
    const auto q = quotient(a, b);
    if (!q)
        return q;
    return kv::roundExt((1 - *q) * 100, 1);
}

const QString kMethodCaptions[3] = {QStringLiteral("По расчетно-максимальной нагрузке"),
                                    QStringLiteral("По среднему тепловому потоку"),
                                    QStringLiteral("По расчетным расходам (СНиП 2.04.01)")};
const QString kNotCalculatedCell = QStringLiteral("не рассчитывалось");
const QString kNotCalculated = QStringLiteral(": ") + kNotCalculatedCell;

void captions(kv::SheetWorkbook& sheet, int first, const std::array<bool, 3>& calculated)
{
    const int w = first + 4;  // water block
    const int h = first + 11; // heat block
    sheet.setText(first + 3, 3, QStringLiteral("Фактически"));
    // An empty column says why it is empty.
    for (int m = 0; m < 3; ++m)
        sheet.setText(first + 3, 4 + m, kMethodCaptions[m] + (calculated[m] ? QString() : kNotCalculated));
    // Four lines of wrapped caption.
    for (int c = 3; c <= 6; ++c)
        sheet.setWrap(first + 3, c);
    sheet.setRowHeight(first + 3, 62);
    // The number cells keep the spreadsheet's general format: each figure is shown
    // with the digits it has, as the window shows it (0,11, 775, 0,135684), never
    // padded with zeros it does not have (0.110, 775.0) nor cut to fewer decimals.
    const char* water[6] = {"Средний часовой расход воды, м³/ч", "Максимальный часовой расход воды, м³/ч",
                            "Суточный расход воды, м³", "Расход воды за период, т",
                            "Разница с фактическим расходом, т", "Отклонение от фактического расхода, %"};
    const char* heat[6] = {"Средняя часовая нагрузка, Гкал/ч", "Максимальная часовая нагрузка, Гкал/ч",
                           "Суточный расход тепла, Гкал", "Расход тепла за период, Гкал",
                           "Разница с фактическим расходом, Гкал", "Отклонение от фактического расхода, %"};
    sheet.setText(w - 1 + 0, 1, QStringLiteral("Горячая вода"));
    sheet.setText(h - 1, 1, QStringLiteral("Тепловая энергия (по методам расчета — с коэффициентом 1,2)"));
    for (int i = 0; i < 6; ++i) {
        sheet.setText(w + i, 2, QString::fromUtf8(water[i]));
        sheet.setText(h + i, 2, QString::fromUtf8(heat[i]));
    }
}

void schemeBlock(kv::SheetWorkbook& sheet, int first, const SchemeFigures& s, double days, bool useDesignFlows)
{
    const MethodFigures* methods[3] = {&s.designMax, &s.meanFlow, &s.designFlows};
    // A method without figures of its own (the design flows not taking part, the mean
    // heat flow without a consumer) leaves its column empty: zeros there would read as
    // a method that found no consumption at all, the whole metered use its difference
    // and 100 % its deviation.
    const std::array<bool, 3> calculated{s.designMax.calculated, s.meanFlow.calculated,
                                         useDesignFlows && s.designFlows.calculated};
    captions(sheet, first, calculated);
    const int w = first + 4;
    const int h = first + 11;
    const double waterBase = s.water == 0 ? 1 : s.water;
    const double heatBase = s.heat == 0 ? 1 : s.heat;
    for (int m = 0; m < 3; ++m) {
        if (!calculated[std::size_t(m)])
            continue;
        const MethodFigures& f = *methods[m];
        const int c = 4 + m;
        sheet.setNumber(w, c, f.meanFlow);
        sheet.setNumber(w + 1, c, f.maxFlow);
        // The day's water with the digits the window shows beside it.
        sheet.setNumber(w + 2, c, f.dayWater.value_or(24 * f.meanFlow));
        sheet.setNumber(w + 3, c, f.periodWater);
        sheet.setNumber(w + 4, c, s.water - f.periodWater);
        sheet.setNumber(w + 5, c, kv::roundExt((1 - f.periodWater / waterBase) * 100, 1));
        sheet.setNumber(h, c, f.meanHeat);
        sheet.setNumber(h + 1, c, f.maxHeat);
        sheet.setNumber(h + 2, c, f.dayHeat.value_or(24 * f.meanHeat));
        sheet.setNumber(h + 3, c, f.periodHeat);
        sheet.setNumber(h + 4, c, s.heat - f.periodHeat);
        sheet.setNumber(h + 5, c, kv::roundExt((1 - f.periodHeat / heatBase) * 100, 1));
    }
    put(sheet, w, 3, round(quotient(s.water, days * 24), 3));
    put(sheet, w + 1, 3, round(quotient(s.water, days * 10), 3));
    put(sheet, w + 2, 3, round(quotient(s.water, days), 1));
    sheet.setNumber(w + 3, 3, s.water);
    put(sheet, h, 3, round(quotient(s.heat, days * 24), 3));
    put(sheet, h + 1, 3, round(quotient(s.heat, days * 10), 3));
    put(sheet, h + 2, 3, round(quotient(s.heat, days), 1));
    sheet.setNumber(h + 3, 3, s.heat);
}

QString schemeName(int scheme)
{
    return scheme == 0 ? QStringLiteral("открытая система") : QStringLiteral("закрытая система");
}

} // namespace

void fillComparisonSheet(kv::SheetWorkbook& sheet, const SchemeFigures& current, const SchemeFigures& other,
                         double days, bool useDesignFlows)
{
    // Captions read whole, figures side by side.
    sheet.setColumnWidth(1, 16);
    sheet.setColumnWidth(2, 45);
    for (int c = 3; c <= 6; ++c)
        sheet.setColumnWidth(c, 18);
    sheet.setPrintLandscapeOnePageWide();
    // Each scheme's block and the comparison start a page of their own: no table is
    // split from its column heads.
    sheet.breakPageBefore(19);
    sheet.breakPageBefore(37);
    sheet.setText(1, 1, current.scheme == 0 ? kOpenTitle : kClosedTitle);
    sheet.setText(19, 1, other.scheme == 0 ? kOpenTitle : kClosedTitle);
    schemeBlock(sheet, 1, current, days, useDesignFlows);
    schemeBlock(sheet, 19, other, days, useDesignFlows);

    sheet.setText(37, 1, QStringLiteral("Сравнительная характеристика для открытой и закрытой систем"));
    sheet.setText(38, 3, schemeName(current.scheme));
    sheet.setText(38, 4, schemeName(other.scheme));
    sheet.setText(38, 5, QStringLiteral("Разница, %"));
    for (int c = 3; c <= 5; ++c)
        sheet.setWrap(38, c);
    const MethodFigures& a = useDesignFlows ? current.designFlows : current.meanFlow;
    const MethodFigures& b = useDesignFlows ? other.designFlows : other.meanFlow;
    // The method the two schemes are compared by.
    sheet.setText(38, 2, kMethodCaptions[useDesignFlows ? 2 : 1]);
    struct Row {
        int row;
        const char* caption;
        double MethodFigures::*value;
        bool water;
    };
    const Row rows[6] = {
        {40, "Средний часовой расход воды, м³/ч", &MethodFigures::meanFlow, true},
        {41, "Максимальный часовой расход воды, м³/ч", &MethodFigures::maxFlow, true},
        {42, "Расход воды за период, т", &MethodFigures::periodWater, true},
        {44, "Средняя часовая нагрузка, Гкал/ч", &MethodFigures::meanHeat, false},
        {45, "Максимальная часовая нагрузка, Гкал/ч", &MethodFigures::maxHeat, false},
        {46, "Расход тепла за период, Гкал", &MethodFigures::periodHeat, false},
    };
    // The direction of every ratio is fixed once, by the two mean hourly flows; the
    // heat rows take the opposite direction to the water rows.
    const bool currentLarger = a.meanFlow > b.meanFlow;
    for (const Row& r : rows) {
        const double va = a.*r.value;
        const double vb = b.*r.value;
        sheet.setText(r.row, 2, QString::fromUtf8(r.caption));
        // A scheme whose method was not calculated has nothing to compare.
        if (!a.calculated || !b.calculated) {
            for (const auto& [c, f, v] : {std::tuple{3, &a, va}, std::tuple{4, &b, vb}}) {
                if (f->calculated)
                    sheet.setNumber(r.row, c, v);
                else
                    sheet.setText(r.row, c, kNotCalculatedCell);
            }
            continue;
        }
        sheet.setNumber(r.row, 3, va);
        sheet.setNumber(r.row, 4, vb);
        const bool bOverA = currentLarger == r.water;
        put(sheet, r.row, 5, bOverA ? shortfall(vb, va) : shortfall(va, vb));
    }
}

} // namespace gvs
