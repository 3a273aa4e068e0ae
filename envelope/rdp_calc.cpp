/*
 * Computes the monthly figures of the heating period over arrays indexed from September to May.
 * The start and end dates give the days per month, and a specific heating characteristic gives the
 * normative heat per month. Metered months are compared with those normative months. From the
 * metered months come the actual characteristic, the savings potential and the
 * calculated-normative results. Every refusal throws a ProgramError that starts with the same
 * heading.
 */
#include "envelope/rdp_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QString>
#include <algorithm>

namespace rdp {

namespace {

const QString kCannotCalculate = QStringLiteral("Расчет не может быть произведен\r");

// Each refusal in this file ends here, so callers see one exception type with the common heading
// followed by the reason.
[[noreturn]] void cannotCalculate(const QString& why)
{
    throw ProgramError(kCannotCalculate + why);
}

double sum(const Months& m)
{
    double s = 0;
    for (double x : m)
        s += x;
    return s;
}

} // namespace

// Only September and November are 30 days long; October, December and any other value give 31.
int startMonthDays(int startMonth)
{
    return (startMonth == September || startMonth == November) ? 30 : 31;
}

// February follows the leap-year flag and April is 30; January, March, May and any other value
// give 31.
int endMonthDays(int endMonth, bool leapYear)
{
    switch (endMonth) {
    case February:
        return leapYear ? 29 : 28;
    case April:
        return 30;
    default:
        return 31;
    }
}

// Clamps a chosen day to the month's length: day 31 with April's 30 days becomes 30.
int keptDay(int day, int dayCount)
{
    return std::min(day, dayCount);
}

// Both ends of the period count inclusively. A start of 15 October gives 32 − 15 = 17 days, and a
// start of 1 September gives 30. An end of 20 March in a common year gives January 31, February
// 28, March 20 and 0 for April and May. An unknown start month leaves September to December at 0.
Months monthDaysInPeriod(int startMonth, int startDay, int endMonth, int endDay, bool leapYear)
{
    Months d{};
    const double s = startDay;
    switch (startMonth) {
    case September:
        d = {31 - s, 31, 30, 31};
        break;
    case October:
        d = {0, 32 - s, 30, 31};
        break;
    case November:
        d = {0, 0, 31 - s, 31};
        break;
    case December:
        d = {0, 0, 0, 32 - s};
        break;
    default:
        break;
    }
    const double e = endDay;
    const double february = leapYear ? 29 : 28;
    const std::array<double, 5> ends[] = {
        {e, 0, 0, 0, 0},
        {31, e, 0, 0, 0},
        {31, february, e, 0, 0},
        {31, february, 31, e, 0},
        {31, february, 31, 30, e},
    };
    // Keeps the index inside the five rows of ends; any other end month leaves January to May at
    // 0.
    if (endMonth >= January && endMonth <= May)
        std::copy(ends[endMonth].begin(), ends[endMonth].end(), d.begin() + 4);
    return d;
}

double heatingPeriodDays(const Months& days)
{
    return sum(days);
}

// Each month gets q·V·(tIn − t)·24·days / 1e6, rounded to one decimal. For example, q 0.4, V
// 10000, tIn 20, t −5 and 31 days give 74.4.
Months normativeMonths(double characteristic, double volume, double indoorTemp, const Months& temps,
                       const Months& days)
{
    Months n{};
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = kv::roundExt1(characteristic * volume / 1e6 * (indoorTemp - temps[i]) * 24 * days[i]);
    return n;
}

Comparison compare(const Months& metered, const Months& normative, const Months& designClimateTemps,
                   double designOutdoorTemp, double indoorTemp)
{
    Comparison c;
    double weighted = 0; // W
    double overused = 0; // S
    for (std::size_t i = 0; i < metered.size(); ++i) {
        const double a = metered[i];
        const double n = normative[i];
        c.meteredTotal += a;
        c.normativeTotal += n;
        if (a < n)
            c.underSupply += n - a;
        if (a > n) {
            if (indoorTemp == designOutdoorTemp)
                cannotCalculate(QStringLiteral("Расчетная внутренняя температура равна расчетной температуре "
                                               "наружного воздуха"));
            weighted += (a - n) * (designClimateTemps[i] - designOutdoorTemp) / (indoorTemp - designOutdoorTemp);
            overused += a;
        }
    }
    // overused only tells whether any month exceeded; the weighted excess is divided by the whole
    // metered total.
    c.overuseRatio = overused == 0 ? 0 : weighted / c.meteredTotal;
    return c;
}

Potential potential(const PotentialInputs& in)
{
    Potential p;
    const double tIn = in.indoorTemp;
    const double tD = in.designOutdoorTemp;
    const double tAv = in.periodMeanTemp;
    const double sumD = sum(in.days);
    const double sumA = sum(in.metered);
    // With nothing metered, only effectiveIndoorTemp is set and every other result keeps its
    // default.
    if (sumA == 0) {
        // Nothing metered: no actual characteristic and no excess to speak of.
        p.effectiveIndoorTemp = tIn;
        return p;
    }
    if (!(in.volume > 0))
        cannotCalculate(QStringLiteral("Не задан объем здания"));
    if (!(sumD > 0))
        cannotCalculate(QStringLiteral("Отопительный период не содержит ни одного дня"));
    if (tIn == tD)
        cannotCalculate(QStringLiteral("Расчетная внутренняя температура равна расчетной температуре наружного воздуха"));

    double tempDays = 0;
    for (std::size_t i = 0; i < in.days.size(); ++i)
        tempDays += in.temps[i] * in.days[i];
    const double meanTemp = tempDays / sumD;
    if (tIn == meanTemp)
        cannotCalculate(QStringLiteral("Расчетная внутренняя температура равна средней температуре наружного "
                                       "воздуха за период"));

    // Inverts the normative formula using the day-weighted mean temperature. The 74.4 Gcal from
    // the example above gives back 0.4 for 31 days at −5.
    const double qAct = sumA * 1e6 / in.volume / (tIn - meanTemp) / 24 / sumD;
    p.actualCharacteristic = qAct;
    const double qMax = qAct * in.volume * (tIn - tD) / 1e6;

    Months degreeDayShare{};
    double excess = 0; // E
    double weightedExcess = 0;
    bool anyExcess = false;
    for (std::size_t i = 0; i < in.days.size(); ++i) {
        // This is the heat qAct itself predicts for the month; the metered heat above it counts as
        // excess.
        degreeDayShare[i] = kv::roundExt1((tIn - in.temps[i]) * qMax / (tIn - tD) * in.days[i] * 24);
        if (in.metered[i] > degreeDayShare[i]) {
            anyExcess = true;
            excess += in.metered[i] - degreeDayShare[i];
            weightedExcess += (in.metered[i] - degreeDayShare[i]) * (in.temps[i] - tD) / (tIn - tD) / sumA;
        }
    }

    double contributions = 0;
    for (std::size_t i = 0; i < in.days.size(); ++i) {
        // Months without days are left out of the effective indoor temperature, which falls back
        // to tIn when no month counts.
        if (!(in.days[i] > 0))
            continue;
        // The temperature derived from the month's metered heat at qAct, rounded to one decimal.
        const double te = kv::roundExt1(in.temps[i] + in.metered[i] * 1e6 / qAct / in.volume / 24 / in.days[i]);
        contributions += te > tIn ? tIn + (te - tIn) / 2 : tIn + (tIn - te) / 2;
        ++p.indoorTempMonthCount;
    }
    p.effectiveIndoorTemp =
        p.indoorTempMonthCount > 0 ? kv::roundExt1(contributions / p.indoorTempMonthCount) : tIn;

    const double tEff = p.effectiveIndoorTemp;
    if (tEff == tAv)
        cannotCalculate(QStringLiteral("Средняя температура за отопительный период равна фактической "
                                       "температуре внутреннего воздуха"));
    // The three potential parts come from the effective indoor temperature, the
    // temperature-weighted excess and the plain excess share of the metered total.
    p.p1 = kv::roundExt2(100 * (1 - (tIn - tAv) * (tEff - tD) / ((tEff - tAv) * (tIn - tD))));
    p.p2 = anyExcess ? kv::roundExt2(100 * weightedExcess) : 0;
    p.p3 = kv::roundExt2(100 * excess / sumA);

    p.shownCharacteristic = kv::roundExt3(qAct);
    const double total = p.p1 + p.p2 + p.p3;
    p.totalPotential = kv::roundExt1(total);
    // The total potential in percent reduces both the metered total and qAct to their
    // calculated-normative values.
    p.normativeConsumption = kv::roundExt1((1 - total / 100) * sumA);
    p.normativeCharacteristic = kv::roundExt3((1 - total / 100) * qAct);
    for (std::size_t i = 0; i < in.days.size(); ++i)
        p.normMonthlyHeat[i] = kv::roundExt1(p.normativeCharacteristic * in.volume * (tIn - in.temps[i]) / 1e6
                                          * in.days[i] * 24);
    return p;
}

} // namespace rdp
