/*
 * Sizes a water-jet elevator and tabulates the network temperature schedule. The three diameters
 * share root() and differ only in their multiplier and, for the throat, the factor 7(1 + u)² under
 * the root, each rounded by kv::roundExt1. parseSchedule checks a "T1/T2" text; scheduleRows
 * collects one scheduleRow per outdoor temperature.
 */
#include "equipment/elevator_calc.h"

#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QStringList>
#include <cmath>

namespace elevator {

namespace {

constexpr double kThroats[7] = {15, 20, 25, 30, 35, 47, 59};

// The fourth root of G² over the pressure difference in metres of water.
double root(double g, double dp, double factor = 1)
{
    // Dividing by 10 turns kgf/cm² into metres of water: g = 10 and dp = 1 give (100 / 10)^0.25 ≈
    // 1.778, so the nozzle is 9.6 × 1.778 ≈ 17.1 mm.
    return std::pow(factor * g * g / (10 * dp), 0.25);
}

double nearest(double x)
{
    return double(kv::roundInt(x));
}

} // namespace

Schedule parseSchedule(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    Schedule s;
    if (parts.size() != 2 || !kv::tryStrToFloat(parts[0], s.t1) || !kv::tryStrToFloat(parts[1], s.t2))
        throw ProgramError(QStringLiteral("Температурный график \"%1\" должен иметь вид T1/T2, например 150/70")
                               .arg(text));
    if (s.t2 >= 95)
        throw ProgramError(QStringLiteral("Температура обратной воды графика должна быть ниже 95 °C"));
    if (s.t1 <= s.t2)
        throw ProgramError(QStringLiteral("Температура подачи графика должна быть выше температуры обратной воды"));
    return s;
}

double nozzleDiameter(double g, double dp)
{
    return kv::roundExt1(9.6 * root(g, dp));
}

double designThroat(double g, double dp, double u)
{
    return kv::roundExt1(8.5 * root(g, dp, 7 * (1 + u) * (1 + u)));
}

double orificeDiameter(double g, double dp)
{
    return kv::roundExt1(10.54 * root(g, dp));
}

double standardThroat(int number)
{
    // Numbers outside 1 … 7 give 0 instead of reading past the table.
    if (number < 1 || number > 7)
        return 0;
    return kThroats[number - 1];
}

int standardElevatorNumber(double dg)
{
    // kThroats[n] is the throat of elevator n + 1. With dg = 22, n = 1 fails on 19.3 and n = 2
    // passes on 24.3, giving elevator 2; any dg from 58.3 up gives 7.
    for (int n = 1; n <= 6; ++n)
        if (kThroats[n] - 0.7 > dg)
            return n;
    return 7;
}

ScheduleRow scheduleRow(int i, int designTemp, double scheduleSpan)
{
    const double td = designTemp;
    ScheduleRow r;
    r.nom = i;
    r.tv = 9 - i;
    r.tn = i <= 7 ? 70 : nearest(700 + 800.0 * (i - 7) / (2 - td)) / 10;
    // Rounded to hundredths first, then to tenths.
    r.to = nearest(nearest(100 * r.tn - 8000.0 * (i + 11) / (20 - td)) / 10) / 10;
    r.tp = nearest(nearest(100 * r.tn - 8000.0 * (i + 25) / (34 - td)) / 10) / 10;
    r.var = nearest(nearest(100 * scheduleSpan * (i + 11) / (20 - td) + 100 * r.to) / 10) / 10;
    r.tj = nearest(nearest((100 * r.tn + 220 * r.to) / 3.2) / 10) / 10;
    return r;
}

std::vector<ScheduleRow> scheduleRows(int designTemp, double scheduleSpan)
{
    std::vector<ScheduleRow> rows;
    // A design temperature of −26 gives 35 rows, the last for the outdoor temperature 9 − 35 =
    // −26.
    for (int i = 1; i <= 9 - designTemp; ++i)
        rows.push_back(scheduleRow(i, designTemp, scheduleSpan));
    return rows;
}

} // namespace elevator
