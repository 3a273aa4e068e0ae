/*
 * Ventilation arithmetic as free functions with no state of their own, each taking its figures as
 * arguments. ventilationCharacteristic reads a characteristic off a volume table, chain turns one
 * set of inputs into the flows, design load, heater power, water flow and period heat, and
 * co2Supply searches the supply air by repeating a CO2 balance. reportFigures builds the report's
 * variant table, its two difference tables and the verdict. heaterSizing, pickMixingUnit,
 * autoControlSaving and simplePayback size a heater, choose a mixing unit, and compute a saving
 * and a payback. Input that cannot be calculated is refused by throwing ProgramError with the
 * message to show.
 */
#include "ventilation/vent_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>

namespace vent {

// The rows come by value, so sorting them leaves the caller's table as it was; an empty table
// gives no characteristic.
std::optional<double> ventilationCharacteristic(std::vector<VolumeRow> rows, double volume)
{
    if (rows.empty())
        return std::nullopt;
    // The sort is stable, so rows of equal volume keep their table order and find_if takes the
    // first of them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VolumeRow& a, const VolumeRow& b) { return a.volume < b.volume; });
    const auto above =
        std::find_if(rows.begin(), rows.end(), [volume](const VolumeRow& r) { return r.volume >= volume; });
    // Volumes beyond the table are clamped: above the largest row they take the last
    // characteristic, and at or below the smallest they take the first.
    if (above == rows.end())
        return rows.back().characteristic;
    if (above == rows.begin())
        return above->characteristic;
    const VolumeRow& r1 = *above;
    const VolumeRow& r0 = *(above - 1);
    // Linear interpolation between the neighbouring rows. The previous row's volume is below
    // `volume` and r1's is at or above it, so the divisor is never zero. Example: rows (1000, 0.5)
    // and (2000, 0.3) at volume 1500 give 0.3 + 500·0.2/1000 = 0.4.
    return r1.characteristic + (r1.volume - volume) * (r0.characteristic - r1.characteristic) / (r1.volume - r0.volume);
}

double recirculatedAir(double totalAir, double supplyAir)
{
    // Supply air beyond the air the rooms need is all outdoor air: nothing is
    // recirculated, rather than a negative volume.
    return totalAir > supplyAir ? totalAir - supplyAir : 0;
}

double heaterPower(double indoorTemp, double outdoorTemp, double supplyAir)
{
    // Rounded to whole numbers. Example: 18 indoors, -28 outdoors and 5000 of air give
    // 46/2.8·1.5·5 = 123.2, shown as 123.
    return kv::roundDbl((indoorTemp - outdoorTemp) / 2.8 * 1.5 * supplyAir / 1000, 0);
}

double periodHeat(double designLoad, double indoorTemp, double meanTemp, double outdoorTemp, double workDays,
                  double hoursPerDay)
{
    // The design load is scaled by the share (t_in − t_m)/(t_in − t_out) and multiplied by the
    // working days and hours. Example: load 0.2, temperatures 18/−5/−28, 200 days of 12 h give
    // 0.2·23/46·2400 = 240. The caller must rule out t_in == t_out.
    return (indoorTemp - meanTemp) * designLoad / (indoorTemp - outdoorTemp) * workDays * hoursPerDay;
}

// chain and reportFigures both round the q_v heat through this one function, so the report prints
// the same figure the window shows.
double shownPeriodHeat(double heat) { return kv::roundDbl1(heat); }

ChainResults chain(const ChainInputs& in)
{
    // Both divisors of the chain are refused before anything is computed, so no result is ever a
    // division by zero.
    const double dt = in.indoorTemp - in.outdoorTemp;
    if (dt == 0)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпература внутреннего воздуха равна расчетной "
                                          "температуре наружного воздуха"));
    if (in.supplyTemp == in.returnTemp)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпературы подающей и обратной воды графика равны"));
    ChainResults r;
    r.exchangeFlow = in.mainArea * in.height * in.exchangeRate;
    r.peopleFlow = in.periodicPeople * in.airPerPerson + in.shortPeople * in.airPerShortStay;
    // Example: 260 of heated area and 60 per person give 260/13·60 = 1200.
    r.areaFlow = kv::roundDbl(in.heatedArea / 13 * in.airPerPerson, 0);
    // The load is rounded to three decimals first, and qvFlow is taken back from that rounded
    // load. Example: V 10000, q_v 0.2, dt 46 give load 0.092 and flow 0.092/0.31/46·10^6 = 6451.6,
    // shown as 6452.
    r.designLoad = kv::roundDbl3(in.volume * in.qv * dt / 1000000);
    r.qvFlow = kv::roundDbl(r.designLoad / 0.31 / dt * 1000000, 0);
    // Recirculation, heater power and water flow all follow from the rounded load and its flow, so
    // they must come after it.
    r.recirculated = recirculatedAir(r.exchangeFlow, r.qvFlow);
    r.heaterPower = heaterPower(in.indoorTemp, in.outdoorTemp, r.qvFlow);
    r.waterFlow = kv::roundDbl1(r.designLoad * 1000 * 1.5 / (in.supplyTemp - in.returnTemp));
    r.periodHeat = shownPeriodHeat(
        periodHeat(r.designLoad, in.indoorTemp, in.meanTemp, in.outdoorTemp, in.workDays, in.hoursPerDay));
    // Inputs that pass the checks above can still overflow or produce NaN; any such result refuses
    // the whole calculation.
    for (double v : {r.exchangeFlow, r.peopleFlow, r.areaFlow, r.designLoad, r.qvFlow, r.recirculated,
                     r.heaterPower, r.waterFlow, r.periodHeat})
        if (!std::isfinite(v))
            throw ProgramError(QStringLiteral("Расчет не возможен\rИсходные данные дают недопустимый результат"));
    return r;
}

std::pair<double, double> scheduleTemps(const QString& schedule)
{
    // The schedule is split at its first slash. For example, "95/70" gives supply 95 and return
    // 70, and a text without a slash counts as no schedule chosen.
    const qsizetype slash = schedule.indexOf(QLatin1Char('/'));
    if (slash < 0)
        throw ProgramError(QStringLiteral("Не выбран температурный график"));
    return {kv::strToFloat(schedule.left(slash)), kv::strToFloat(schedule.mid(slash + 1))};
}

double outdoorCo2(int locationIndex)
{
    // An index outside 0..2, such as no location chosen, gives 0.
    switch (locationIndex) {
    case 0: return 0.35407182599898834;
    case 1: return 0.4046535154274153;
    case 2: return 0.5058168942842691;
    default: return 0;
    }
}

double co2PerPerson(int activityIndex)
{
    // An index outside 0..2 gives 0, so the periodic people then add no CO2.
    switch (activityIndex) {
    case 0: return 23;
    case 1: return 25.5;
    case 2: return 45;
    default: return 0;
    }
}

// k is the share of the room volume supplied. Each of the 30 steps mixes outdoor air at share k
// with the previous level at share 1 − k, then adds the source for the next step. The value
// returned is the 30th mix, without its source. Example: outdoor 0.4, source 0.5 and k 0.5 give
// 0.45, then 0.675, rising toward 0.9.
double co2Balance(double flow, double roomVolume, double source, double outdoor)
{
    const double k = flow / roomVolume;
    double c = source;
    double value = 0;
    for (int i = 0; i < 30; ++i) {
        value = outdoor * k + c * (1 - k);
        c = value + source;
    }
    return value;
}

namespace {

// The first flow from `start` up whose balance is at or below `limit`, plus one.
// The balance falls to the outdoor level by the time the flow reaches the room
// volume, so a search running past twice that has met input it cannot settle.
int search(double start, double roomVolume, double source, double outdoor, double limit)
{
    // The flow rises by 1 at a time up to start + 2·room + 1000. A flow of 100 that already meets
    // the limit returns 101.
    const double last = start + 2 * roomVolume + 1000;
    for (double flow = start; flow <= last; flow += 1) {
        if (co2Balance(flow, roomVolume, source, outdoor) <= limit)
            return int(flow) + 1;
    }
    throw ProgramError(QStringLiteral("Расчет не возможен\rОбъем приточного воздуха по концентрации СО2 не найден"));
}

} // namespace

// The supply is the sum of two searches. The periodic people's source is spread over the room of
// the main area, starting from 100 with limit 1.25. The short-stay people's source is spread over
// the heated area times the height, starting from 5 with limit 2, and both searches use the main
// room as the mixing volume.
int co2Supply(const Co2Inputs& in)
{
    const double room = in.mainArea * in.height;
    // Written as !(room > 0), so a NaN volume is refused as well as zero or a negative one.
    if (!(room > 0))
        throw ProgramError(QStringLiteral("Расчет не возможен\rНе указана площадь помещений с основным "
                                          "пребыванием людей"));
    // A room too small for the first flow tried only matters where people breathe in
    // it: without occupants the air never gets worse than outdoors.
    if ((in.periodicPeople != 0 && room < kMinCo2RoomVolume) || (in.shortPeople != 0 && room < kMinCo2ShortStayVolume))
        throw ProgramError(QStringLiteral("Расчет не возможен\rОбъем помещений с основным пребыванием людей "
                                          "(площадь × высота) должен быть не менее %1 м3")
                               .arg(kv::floatToStr(in.periodicPeople != 0 ? kMinCo2RoomVolume : kMinCo2ShortStayVolume)));
    // This product is the divisor of the short-stay source in the second search.
    if (!(in.heatedArea * in.height > 0))
        throw ProgramError(QStringLiteral("Расчет не возможен\rНе указана площадь отапливаемых помещений"));
    const double outdoor = outdoorCo2(in.locationIndex);
    const int l1 = search(100, room, co2PerPerson(in.activityIndex) * in.periodicPeople / room, outdoor, 1.25);
    const int l2 = search(5, room, 25.5 * in.shortPeople / (in.heatedArea * in.height), outdoor, 2);
    return l1 + l2;
}

} // namespace vent

namespace vent {

namespace {

// Zero and non-finite values are both refused, naming the figure by its caption in `what`.
void requireNonZero(double v, const char* what)
{
    if (v == 0 || !std::isfinite(v))
        throw ProgramError(QStringLiteral("Составление отчета невозможно\rРавно нулю: %1").arg(QString::fromUtf8(what)));
}

// The report rounds with kv::roundExt*, while chain rounds with kv::roundDbl*.
double r1(double x) { return kv::roundExt1(x); }
double r3(double x) { return kv::roundExt3(x); }

// Where the actual heat of the verdict comes from, in its parentheses.
QString actualHeatOrigin(ActualHeatSource source)
{
    // Metered, like any value not listed, leaves the switch and gets the metered wording.
    switch (source) {
    case ActualHeatSource::ByHours:
        return QStringLiteral("(данных учета нет: рассчитано по количеству часов работы вентустановок)");
    case ActualHeatSource::ByLoadShare:
        return QStringLiteral("(данных учета нет: рассчитано по загруженности вентустановок в году)");
    case ActualHeatSource::Metered:
        break;
    }
    return QStringLiteral("(по данным учета)");
}

} // namespace

QString heatChangeSentence(double saving, const QString& comparison, const QString& tail)
{
    // A negative saving is worded as an increase and printed as its absolute value; zero counts as
    // a saving. Example: −12.5 prints "Увеличение потребления тепла …: 12.5" followed by the tail.
    const bool increase = saving < 0;
    return (increase ? QStringLiteral("Увеличение потребления тепла ") : QStringLiteral("Экономия тепла "))
           + comparison + QStringLiteral(": ") + kv::floatToStr(std::fabs(saving)) + tail;
}

ReportFigures reportFigures(const ReportInputs& in)
{
    const double dt = in.indoorTemp - in.outdoorTemp;
    // Each of these values is a divisor below, either in a formula or in a percentage.
    requireNonZero(in.volume, "объем здания");
    requireNonZero(dt, "разность температур внутреннего и наружного воздуха");
    requireNonZero(in.supplyTemp - in.returnTemp, "разность температур графика");
    requireNonZero(in.unitsAir, "производительность вентустановок по воздуху");
    requireNonZero(in.qvFlow, "объем приточного воздуха по уд. хар-ке");
    requireNonZero(in.recommended, "рекомендуемый объем приточного воздуха");
    requireNonZero(in.exchangeFlow, "расход воздуха по кратности воздухообмена");

    // The common factor of every period heat: (t_in − t_m) times the working days times the hours.
    const double periodFactor = (in.indoorTemp - in.meanTemp) * in.workDays * in.hoursPerDay;
    const double qU = dt * (0.31 * in.unitsAir) / 1000000;
    const double specificU = qU / in.volume / dt * 1000000;
    // The units' power as the table shows it: what their air needs, without reserve.
    const double pU1 = r1(dt / 2800 * in.unitsAir);
    const double wU = qU * 1000 / (in.supplyTemp - in.returnTemp);
    const double hU = (in.indoorTemp - in.meanTemp) * qU / dt * in.workDays * in.hoursPerDay;
    // Each lambda gives one row of the table for a given supply flow.
    auto specific = [&](double l) { return 0.31 * l / in.volume; };
    auto load = [&](double l) { return dt * (0.31 * l) / 1000000; };
    auto power = [&](double l) { return heaterPower(in.indoorTemp, in.outdoorTemp, l); };
    auto water = [&](double l) { return dt * (0.536 * l) / (in.supplyTemp - in.returnTemp) * 0.86 / 1000; };
    auto heat = [&](double l) { return 0.31 * l / 1000000 * periodFactor; };
    // The q_v variant is the window's own: its design load as shown (3 decimals) and
    // the heat of that load over the period, so the table, the differences and the
    // verdict take the figures the document prints among the results.
    const double loadQv = in.designLoad;
    const double hQv =
        periodHeat(in.designLoad, in.indoorTemp, in.meanTemp, in.outdoorTemp, in.workDays, in.hoursPerDay);
    const double hRec = heat(in.recommended);
    // These heats divide the heat percentages, so they are refused before the tables are filled.
    requireNonZero(hU, "потребление тепла вентустановками за отопительный период");
    requireNonZero(hQv, "потребление тепла по уд. хар-ке за отопительный период");
    requireNonZero(hRec, "потребление тепла при рекомендуемом объеме приточного воздуха");

    const double lQv = in.qvFlow, lCo2 = in.co2Flow, lRec = in.recommended;
    // The optimal column takes the smaller of the q_v and CO2 flows. Example: q_v 6452 against CO2
    // 7000 makes q_v optimal, with lX 6452, while a CO2 flow of 5000 gives lX 5000.
    const bool qvOptimal = lCo2 > lQv;
    const double lX = qvOptimal ? lQv : lCo2;
    const double hX = qvOptimal ? hQv : heat(lCo2);
    // The total air of a variant is its supply and what is recirculated besides: the
    // air the rooms need, or the supply itself where the supply covers more. Rows 2 and
    // 3 need the exchange-rate flow; the optimal row the larger of the people's and the
    // area flows. Every total-air difference is taken from these same totals.
    const double optimalNeed = std::max(in.peopleFlow, in.areaFlow);
    // Example: with a need of 8000, a supply of 6452 totals 6452 + 1548 = 8000; with a need of
    // 5000, it stays 6452.
    auto total = [](double need, double supply) { return supply + recirculatedAir(need, supply); };
    const double tQv = total(in.exchangeFlow, lQv);
    const double tRec = total(in.exchangeFlow, lRec);
    const double tX = total(optimalNeed, lX);

    ReportFigures f;
    f.co2HeaterPower = power(lX);

    // v[row][column]. The columns are the units, q_v, recommended and optimal. The rows are
    // specific, load, power, supply, recirculated, total, water and heat.
    auto& v = f.variants;
    v[0][0] = r3(specificU);
    v[0][1] = in.qv;
    v[0][2] = r3(specific(lRec));
    v[0][3] = qvOptimal ? in.qv : r3(specific(lCo2));
    v[1][0] = r3(qU);
    v[1][1] = loadQv;
    v[1][2] = r3(load(lRec));
    v[1][3] = qvOptimal ? loadQv : r3(load(lCo2));
    v[2][0] = pU1;
    v[2][1] = power(lQv);
    v[2][2] = power(lRec);
    v[2][3] = power(lX);
    v[3][0] = in.unitsAir;
    v[3][1] = lQv;
    v[3][2] = lRec;
    v[3][3] = lX;
    v[4][0] = 0;
    v[4][1] = tQv - lQv;
    v[4][2] = tRec - lRec;
    v[4][3] = tX - lX;
    v[5][0] = in.unitsAir;
    v[5][1] = tQv;
    v[5][2] = tRec;
    v[5][3] = tX;
    v[6][0] = r1(wU);
    v[6][1] = r1(water(lQv));
    v[6][2] = r1(water(lRec));
    v[6][3] = r1(water(lX));
    v[7][0] = r1(hU);
    v[7][1] = shownPeriodHeat(hQv);
    v[7][2] = r1(hRec);
    v[7][3] = qvOptimal ? shownPeriodHeat(hQv) : r1(heat(lCo2));

    // A power difference takes both powers with the reserve factor, as the variants'
    // rows print them; the units' power, printed without it, is taken with it here.
    const double pU = power(in.unitsAir);
    // o[row][column] compares the optimal variant with the units, with q_v and with the
    // recommended air. The rows are power, supply, supply %, total, total %, heat and heat %.
    auto& o = f.optimalDifferences;
    o[0][0] = pU - power(lX);
    o[1][0] = in.unitsAir - lX;
    o[2][0] = r1((in.unitsAir - lX) * 100 / in.unitsAir);
    o[3][0] = in.unitsAir - tX;
    o[4][0] = r1((in.unitsAir - tX) * 100 / in.unitsAir);
    o[5][0] = r1(hU - hX);
    o[6][0] = r1((hU - hX) * 100 / hU);
    // When q_v is itself optimal, its comparison rows for power, supply and heat are not set here
    // and keep the values ReportFigures starts with. Only the total rows, 486 and 487, are always
    // filled.
    if (!qvOptimal) {
        o[0][1] = power(lQv) - power(lCo2);
        o[1][1] = lQv - lCo2;
        o[2][1] = r1((lQv - lCo2) * 100 / lQv);
        o[5][1] = r1(hQv - heat(lCo2));
        o[6][1] = r1((hQv - heat(lCo2)) * 100 / hQv);
    }
    o[3][1] = tQv - tX;
    o[4][1] = r1((tQv - tX) * 100 / tQv);
    o[0][2] = power(lRec) - power(lX);
    o[1][2] = lRec - lX;
    o[2][2] = r1((lRec - lX) * 100 / lRec);
    o[3][2] = tRec - tX;
    o[4][2] = r1((tRec - tX) * 100 / tRec);
    // When CO2 is optimal, this flow difference times the period factor equals heat(lRec) −
    // heat(lCo2). The percentage on the next lines uses hRec − hX in both cases.
    const double recAgainstX =
        qvOptimal ? hRec - hX : (lRec - lCo2) * 0.31 * (in.indoorTemp - in.meanTemp) / 1000000 * in.workDays * in.hoursPerDay;
    o[5][2] = r1(recAgainstX);
    o[6][2] = r1((hRec - hX) * 100 / hRec);

    // d holds the recommended variant against the units (column 0) and against q_v (column 1),
    // with the same rows as o.
    auto& d = f.recommendedDifferences;
    d[0][0] = pU - power(lRec);
    d[1][0] = in.unitsAir - lRec;
    d[2][0] = r1((in.unitsAir - lRec) * 100 / in.unitsAir);
    d[3][0] = in.unitsAir - tRec;
    d[4][0] = r1((in.unitsAir - tRec) * 100 / in.unitsAir);
    d[5][0] = r1(hU - hRec);
    d[6][0] = r1((hU - hRec) * 100 / hU);
    d[0][1] = power(lQv) - power(lRec);
    d[1][1] = lQv - lRec;
    d[2][1] = r1((lQv - lRec) * 100 / lQv);
    d[3][1] = tQv - tRec;
    d[4][1] = r1((tQv - tRec) * 100 / tQv);
    d[5][1] = r1(hQv - hRec);
    d[6][1] = r1((hQv - hRec) * 100 / hQv);

    // The conclusions repeat the differences of the tables: the same figures.
    f.recommendedSaving = d[5][1];
    if (!qvOptimal)
        f.co2Saving = o[5][1];
    f.unitsAgainstRecommended = d[5][0];
    f.unitsAgainstOptimal = o[5][0];
    f.actualAgainstRecommended = r1(in.actualHeat - hRec);

    const double c = shownPeriodHeat(hQv);
    const QString actual = kv::floatToStr(in.actualHeat) + QStringLiteral(" Гкал ") + actualHeatOrigin(in.actualHeatSource);
    // Actual heat below 80 % of the shown q_v heat reads as too low, and above 120 % as too high.
    // Example: with c = 240, anything under 192 is low, anything over 288 is high, and 192..288,
    // bounds included, agrees.
    if (c * 0.8 > in.actualHeat)
        f.verdict = QStringLiteral("Ввиду заниженного потребления тепловой энергии в системе вентиляции, равного ")
                    + actual
                    + QStringLiteral(", можно заключить, что система вентиляции не работает должным образом. "
                                     "Имеются значительные потери тепла в системе подогрева приточного воздуха.");
    else if (c * 1.2 < in.actualHeat)
        f.verdict = QStringLiteral("Ввиду завышенного потребления тепловой энергии в системе вентиляции, равного ")
                    + actual
                    + QStringLiteral(", можно заключить, что система вентиляции не работает должным образом. "
                                     "Большие потери тепла вызваны, в первую очередь, завышенным объемом приточного "
                                     "воздуха.");
    else
        f.verdict = QStringLiteral("Расчетные данные нормативного потребления тепловой энергии согласно договорных "
                                   "нагрузок в целом согласуются с фактическим теплопотреблением, равного ")
                    + actual + QStringLiteral(".");

    // A figure that is not finite never reaches the document.
    std::vector<double> all = {f.co2HeaterPower, f.recommendedSaving, f.unitsAgainstRecommended,
                               f.unitsAgainstOptimal, f.actualAgainstRecommended};
    // Only the variant cells that hold a value are checked. The two difference tables are checked
    // in full.
    for (auto& col : v)
        for (auto& cell : col)
            if (cell)
                all.push_back(*cell);
    for (auto& col : o)
        all.insert(all.end(), std::begin(col), std::end(col));
    for (auto& col : d)
        all.insert(all.end(), std::begin(col), std::end(col));
    if (f.co2Saving)
        all.push_back(*f.co2Saving);
    for (double x : all)
        if (!std::isfinite(x))
            throw ProgramError(QStringLiteral("Составление отчета невозможно\rИсходные данные дают недопустимый результат"));
    return f;
}

} // namespace vent

namespace vent {

HeaterSizing heaterSizing(double airCapacity, double recirculationShare, double indoorTemp, double outdoorTemp,
                          double supplyTemp, double returnTemp)
{
    // Written as !(in range), so a NaN share is refused as well.
    if (!(recirculationShare >= 0 && recirculationShare <= 100))
        throw ProgramError(QStringLiteral("Доля рециркуляционного воздуха должна лежать в пределах от 0 до 100 %"));
    if (supplyTemp == returnTemp)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпературы подающей и обратной воды графика равны"));
    // Example: a 30 % recirculation share leaves a fresh-air share of 0.7. There is no division by
    // dt, so equal temperatures are not refused and give zero figures.
    const double fresh = (100 - recirculationShare) / 100;
    const double dt = indoorTemp - outdoorTemp;
    HeaterSizing s;
    s.coolantFlow = 0.9 * fresh * 0.31 * airCapacity * dt / 1000 / (supplyTemp - returnTemp);
    // The 0.9 factor of coolantFlow is divided back out for the shown figure, while coolantFlow
    // keeps it for pickMixingUnit.
    s.shownFlow = kv::roundExt1(s.coolantFlow / 0.9);
    s.power = kv::roundExt1(dt * 0.000429 * airCapacity * fresh);
    s.output = kv::roundExt1(dt * 3.68768E-7 * airCapacity * fresh);
    return s;
}

std::optional<MixingUnit> pickMixingUnit(std::vector<MixingUnit> units, double coolantFlow)
{
    // The units come by value and are sorted by flow, stable for ties. The first unit whose flow
    // covers the coolant is the smallest that does; when none covers it, there is no unit.
    std::stable_sort(units.begin(), units.end(), [](const MixingUnit& a, const MixingUnit& b) { return a.flow < b.flow; });
    for (const MixingUnit& u : units)
        if (u.flow >= coolantFlow)
            return u;
    return std::nullopt;
}

AutoControlSaving autoControlSaving(double heatCapacity, double days, double hours, double reduction,
                                    double indoorTemp, double meanTemp, double outdoorTemp)
{
    if (!(reduction >= 0 && reduction <= 100))
        throw ProgramError(QStringLiteral("Снижение производительности должно лежать в пределах от 0 до 100 %"));
    if (indoorTemp == outdoorTemp)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпература внутреннего воздуха равна расчетной "
                                          "температуре наружного воздуха"));
    AutoControlSaving s;
    // The same period-share formula as periodHeat, here with the units' heat capacity.
    s.before = kv::roundExt1(heatCapacity * days * hours * (indoorTemp - meanTemp) / (indoorTemp - outdoorTemp));
    s.after = kv::roundExt1((100 - reduction) * s.before / 100);
    // The saving is the difference of the two rounded figures. Example: before 100 and a 25 %
    // reduction give after 75 and a saving of 25.
    s.saving = s.before - s.after;
    return s;
}

double simplePayback(double cost, double saving, double tariff)
{
    // Rounded to two decimals. Example: cost 100000, saving 25 and tariff 2000 give 2.
    return kv::roundExt2(cost / saving / tariff);
}

} // namespace vent
