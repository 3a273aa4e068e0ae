/*
 * Free functions with no shared state compute the closed-scheme measure. Each one checks its
 * divisors through require before dividing; a failed check throws ProgramError with one of the two
 * messages. Results are rounded with kv::roundExt to the decimals the header gives.
 */
#include "hotwater_measures/closed_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace hwm {

const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");
const QString kBadCoefficient = QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля");

namespace {

void require(bool ok, const QString& message)
{
    if (!ok)
        throw ProgramError(message);
}

} // namespace

SavingResult schemeChangeSaving(const SavingInputs& in)
{
    SavingResult r;
    // The mode picks the cold-water temperature. Modes 1 and 2 take tw, and modes 4 and any other
    // take the plain mean of tw and ts. Mode 3 weights tw by heating days and ts by the rest: tw
    // 5, ts 15, ny 350, nh 210 gives (1050 + 2100)/350 = 9.
    switch (in.mode) {
    case 1:
    case 2:
        r.tc = in.tw;
        break;
    case 3:
        require(in.ny > 0, kBadInput);
        r.tc = (in.tw * in.nh + (in.ny - in.nh) * in.ts) / in.ny;
        break;
    default:
        r.tc = (in.tw + in.ts) / 2;
        break;
    }
    // The share divides by 55 − tc, so tc at or above 55 is refused before the division.
    require(55 - r.tc > 0, kBadInput);
    if (in.mode == 3)
        require(55 - in.tw > 0, kBadInput);
    if (in.mode == 1 || in.mode == 3)
        require(in.k3 > 0, kBadCoefficient);
    r.share = (in.t1 - in.t2) / (55 - r.tc) * in.k;
    // Modes 1 and 3 turn the hourly maximum into daily heat, qmax·24/k3. For example, qmax 0.1, k3
    // 2.4 and n 200 give 200. Mode 3 adds the summer days scaled by the temperature ratio and
    // beta.
    switch (in.mode) {
    case 1:
        r.qn = in.qmax * 24 / in.k3 * in.n;
        break;
    case 3:
        r.qn = in.qmax * 24 / in.k3 * in.nh
               + in.qmax * 24 / in.k3 * (in.ny - in.nh) * (55 - in.ts) / (55 - in.tw) * in.beta;
        break;
    default:
        r.qn = in.qact;
        break;
    }
    // This catches non-finite results that the divisor checks let through, such as those from
    // non-finite inputs.
    require(std::isfinite(r.share) && std::isfinite(r.qn), kBadInput);
    return r;
}

int recommendedScheme(double heating, double ventilation, double hotWater)
{
    require(heating > 0, kBadInput);
    // For example, heating 1, hot water 0.5 and ventilation 0.1 give r 0.5 and v 0.1, so scheme 3.
    const double r = hotWater / heating;
    const double v = ventilation / heating;
    if (r <= 0.2)
        return 1;
    if (r >= 1)
        return 2;
    return v <= 0.15 ? 3 : 4;
}

QString recommendationText(int scheme)
{
    switch (scheme) {
    case 1:
        return QStringLiteral("Рекомендуется схема с предвключенным подогревателем горячего водоснабжения");
    case 2:
        return QStringLiteral("Рекомендуется параллельная схема включения подогревателя горячего водоснабжения");
    case 3:
        return QStringLiteral("Рекомендуется двухступенчатая последовательная схема горячего водоснабжения");
    default:
        return QStringLiteral("Рекомендуется двухступенчатая смешанная схема горячего водоснабжения");
    }
}

QString schemeName(int scheme)
{
    switch (scheme) {
    case 1:
        return QStringLiteral("Схема с предвключенным подогревателем ГВС");
    case 2:
        return QStringLiteral("Параллельная схема включения подогревателя ГВС");
    case 3:
        return QStringLiteral("Двухступенчатая последовательная схема включения подогревателей");
    case 4:
        return QStringLiteral("Двухступенчатая смешанная схема горячего водоснабжения");
    // Unlike recommendationText and schemeItem, which treat any other number as scheme 4, an
    // unknown scheme yields an empty name here.
    default:
        return QString();
    }
}

QString schemeItem(int scheme)
{
    switch (scheme) {
    case 1:
        return QStringLiteral("Одноступенчатая предвключенная");
    case 2:
        return QStringLiteral("Одноступенчатая параллельная");
    case 3:
        return QStringLiteral("Двухступенчатая последовательная");
    default:
        return QStringLiteral("Двухступенчатая смешанная");
    }
}

double singleStageOutlet(double load)
{
    require(load > 0, kBadInput);
    // The load cancels out, so every positive load yields 30.0; the check only keeps 25·Q from
    // being zero.
    return kv::roundExt1(70 - load * 1000 / (25 * load));
}

TwoStages twoStages(double load)
{
    require(load > 0, kBadInput);
    TwoStages s;
    s.loadII = kv::roundExt3(0.55 * load);
    s.loadI = kv::roundExt3(0.45 * load);
    // The rounded stage loads feed the temperatures. For load 1: t_m = 70 − 550/22 = 45 and t_o =
    // 45 − 450/22 ≈ 24.5.
    const double g = 22 * load;
    s.tm = kv::roundExt1(70 - s.loadII * 1000 / g);
    s.to = kv::roundExt1(s.tm - s.loadI * 1000 / g);
    return s;
}

double plateArea(double plates, double fpl)
{
    return (plates - 2) * fpl;
}

double plateExchangerPrice(double plates, double zp, double zn)
{
    return plates * zp + zn;
}

PumpDutyPoint pumpDutyPoint(double systemLength, double worstLineLength, double maxHeatedFlow)
{
    PumpDutyPoint p;
    p.flow = kv::roundExt2(systemLength * 6 * 1.5 / 1000);
    p.head = kv::roundExt1(worstLineLength * 30 / 1000);
    // The comparison uses the unrounded 1.4 × flow. For example, length 1000 gives 9.00, and a
    // heated flow of 8 gives 11.2, which is taken.
    if (1.4 * maxHeatedFlow > p.flow)
        p.flow = kv::roundExt2(1.4 * maxHeatedFlow);
    return p;
}

FittingPrices fittingPrices(double heatingLoad, bool megawatt, double supply, double returnTemp)
{
    require(supply - returnTemp > 0, kBadInput);
    FittingPrices f;
    // A load in МВт is converted by 0.86. The 8 t/h threshold is tested on the unrounded network
    // flow, which is returned unrounded.
    const double h = megawatt ? heatingLoad * 0.86 : heatingLoad;
    f.networkFlow = h * 1000 / (supply - returnTemp);
    if (f.networkFlow < 8) {
        f.flowRegulator = 8500;
        f.temperatureRegulator = 5000;
        f.ballValve = 2500;
    } else {
        f.flowRegulator = 14000;
        f.temperatureRegulator = 5000;
        f.ballValve = 3500;
    }
    return f;
}

} // namespace hwm
