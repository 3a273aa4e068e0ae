#include "heating/vvo_calc.h"

namespace vvo {

std::array<double, 9> monthDays(const Period& p)
{
    const double d = p.startDay;
    const double e = p.endDay;
    const double feb = p.leapYear ? 29 : 28;
    std::array<double, 9> s{}; // September … December, January … May
    switch (p.startMonth) {
    case 0: s[0] = 31 - d; s[1] = 31; s[2] = 30; s[3] = 31; break;
    case 1: s[1] = 32 - d; s[2] = 30; s[3] = 31; break;
    case 2: s[2] = 31 - d; s[3] = 31; break;
    case 3: s[3] = 32 - d; break;
    default: break;
    }
    switch (p.endMonth) {
    case 0: s[4] = e; break;
    case 1: s[4] = 31; s[5] = e; break;
    case 2: s[4] = 31; s[5] = feb; s[6] = e; break;
    case 3: s[4] = 31; s[5] = feb; s[6] = 31; s[7] = e; break;
    case 4: s[4] = 31; s[5] = feb; s[6] = 31; s[7] = 30; s[8] = e; break;
    default: break;
    }
    return s;
}

double periodDays(const std::array<double, 9>& days)
{
    double sum = 0;
    for (double d : days)
        sum += d;
    return sum;
}

int startDayCount(int startMonth)
{
    return startMonth == 0 || startMonth == 2 ? 30 : 31;
}

int endDayCount(int endMonth, bool leapYear)
{
    switch (endMonth) {
    case 1: return leapYear ? 29 : 28;
    case 3: return 30;
    default: return 31;
    }
}

int rowOfSlot(int slot)
{
    return slot <= 4 ? slot + 5 : slot - 4;
}

int slotOfRow(int row)
{
    return row <= 5 ? row + 4 : row - 5;
}

std::optional<double> periodMeanTemp(const std::array<double, 9>& days, const std::array<double, 9>& temps)
{
    double sumDays = 0;
    double sum = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        sumDays += days[i];
        sum += days[i] * temps[i];
    }
    if (sumDays == 0)
        return std::nullopt;
    return sum / sumDays;
}

std::optional<double> specificFromLoad(double load, double volume, double tv, double t)
{
    if (volume == 0 || tv - t == 0)
        return std::nullopt;
    return load / volume / (tv - t) * 1000000;
}

std::optional<double> loadFromSpecific(double specific, double volume, double tv, double t)
{
    if (volume == 0 || tv - t == 0)
        return std::nullopt;
    return specific * volume * (tv - t) / 1000000;
}

std::optional<double> flowFromLoad(double load, double th)
{
    if (th - kColdWaterTemp == 0)
        return std::nullopt;
    return load / (th - kColdWaterTemp) * 1000000;
}

std::optional<double> loadFromFlow(double flow, double th)
{
    if (th - kColdWaterTemp == 0)
        return std::nullopt;
    return (th - kColdWaterTemp) * flow / 1000000;
}

double coldWaterTemp(int month)
{
    if (month >= 6 && month <= 8)
        return 15;
    if (month == 5 || month == 9)
        return 10;
    return 5;
}

std::optional<double> tonnesFromGcal(double gcal, double ta, double tc)
{
    if (ta - tc == 0)
        return std::nullopt;
    return gcal / (ta - tc) * 1000;
}

std::optional<double> gcalFromTonnes(double tonnes, double ta, double tc)
{
    if (ta - tc == 0)
        return std::nullopt;
    return (ta - tc) * tonnes / 1000;
}

} // namespace vvo
