#include "ventilation/vent_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>

namespace vent {

std::optional<double> ventilationCharacteristic(std::vector<VolumeRow> rows, double volume)
{
    if (rows.empty())
        return std::nullopt;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VolumeRow& a, const VolumeRow& b) { return a.volume < b.volume; });
    const auto above =
        std::find_if(rows.begin(), rows.end(), [volume](const VolumeRow& r) { return r.volume >= volume; });
    if (above == rows.end())
        return rows.back().characteristic;
    if (above == rows.begin())
        return above->characteristic;
    const VolumeRow& r1 = *above;
    const VolumeRow& r0 = *(above - 1);
    return r1.characteristic + (r1.volume - volume) * (r0.characteristic - r1.characteristic) / (r1.volume - r0.volume);
}

ChainResults chain(const ChainInputs& in)
{
    const double dt = in.indoorTemp - in.outdoorTemp;
    if (dt == 0)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпература внутреннего воздуха равна расчетной "
                                          "температуре наружного воздуха"));
    if (in.supplyTemp == in.returnTemp)
        throw ProgramError(QStringLiteral("Расчет не возможен\rТемпературы подающей и обратной воды графика равны"));
    ChainResults r;
    r.exchangeFlow = in.mainArea * in.height * in.exchangeRate;
    r.peopleFlow = in.periodicPeople * in.airPerPerson + in.shortPeople * in.airPerShortStay;
    r.areaFlow = kv::roundExt(in.heatedArea / 13 * in.airPerPerson, 0);
    r.designLoad = kv::roundExt3(in.volume * in.qv * dt / 1000000);
    r.qvFlow = kv::roundExt(r.designLoad / 0.31 / dt * 1000000, 0);
    r.recirculated = r.exchangeFlow - r.qvFlow;
    r.heaterPower = kv::roundExt(dt / 2.8 * 1.5 * r.qvFlow / 1000, 0);
    r.waterFlow = kv::roundExt1(r.designLoad * 1000 * 1.5 / (in.supplyTemp - in.returnTemp));
    r.periodHeat = kv::roundExt1((in.indoorTemp - in.meanTemp) * r.designLoad / dt * in.workDays * in.hoursPerDay);
    for (double v : {r.exchangeFlow, r.peopleFlow, r.areaFlow, r.designLoad, r.qvFlow, r.recirculated,
                     r.heaterPower, r.waterFlow, r.periodHeat})
        if (!std::isfinite(v))
            throw ProgramError(QStringLiteral("Расчет не возможен\rИсходные данные дают недопустимый результат"));
    return r;
}

std::pair<double, double> scheduleTemps(const QString& schedule)
{
    const qsizetype slash = schedule.indexOf(QLatin1Char('/'));
    if (slash < 0)
        throw ProgramError(QStringLiteral("Не выбран температурный график"));
    return {kv::strToFloat(schedule.left(slash)), kv::strToFloat(schedule.mid(slash + 1))};
}

double outdoorCo2(int locationIndex)
{
    switch (locationIndex) {
    case 0: return 0.35407182599898834;
    case 1: return 0.4046535154274153;
    case 2: return 0.5058168942842691;
    default: return 0;
    }
}

double co2PerPerson(int activityIndex)
{
    switch (activityIndex) {
    case 0: return 23;
    case 1: return 25.5;
    case 2: return 45;
    default: return 0;
    }
}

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
    const double last = start + 2 * roomVolume + 1000;
    for (double flow = start; flow <= last; flow += 1) {
        if (co2Balance(flow, roomVolume, source, outdoor) <= limit)
            return int(flow) + 1;
    }
    throw ProgramError(QStringLiteral("Расчет не возможен\rОбъем приточного воздуха по концентрации СО2 не найден"));
}

} // namespace

int co2Supply(const Co2Inputs& in)
{
    const double room = in.mainArea * in.height;
    if (!(room >= kMinCo2RoomVolume))
        throw ProgramError(QStringLiteral("Расчет не возможен\rОбъем помещений с основным пребыванием людей "
                                          "(площадь × высота) должен быть не менее 50 м3"));
    if (!(in.heatedArea * in.height > 0))
        throw ProgramError(QStringLiteral("Расчет не возможен\rНе указана площадь отапливаемых помещений"));
    const double outdoor = outdoorCo2(in.locationIndex);
    const int l1 = search(100, room, co2PerPerson(in.activityIndex) * in.periodicPeople / room, outdoor, 1.25);
    const int l2 = search(5, room, 25.5 * in.shortPeople / (in.heatedArea * in.height), outdoor, 2);
    return l1 + l2;
}

} // namespace vent
