/*
 * Computes hot-water demand figures. From a norm and a unit count it derives each consumer row's
 * heat and water. Loads come either from the design maximum load divided by an hourly coefficient
 * or from the consumer-row sums multiplied by one. From these it builds the period's hourly, daily
 * and period figures, the monthly normative rows, the metered per-day row, and the captions and
 * sentences naming a measure's base. The functions share no state, and invalid coefficients,
 * temperatures or day counts throw ProgramError with one of the two messages.
 */
#include "hotwater/gvs_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace gvs {

const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");
const QString kBadCoefficient = QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля");

namespace {

// Rounding helpers by decimal places through kv::roundExt, e.g. r1(205.833) gives 205.8.
double r1(double x) { return kv::roundExt(x, 1); }
double r2(double x) { return kv::roundExt(x, 2); }
double r3(double x) { return kv::roundExt(x, 3); }
double r5(double x) { return kv::roundExt(x, 5); }

void requireCoefficient(double k)
{
    // Written as a negated comparison so a NaN coefficient is refused along with zero and
    // negatives.
    if (!(k > 0))
        throw ProgramError(kBadCoefficient);
}

} // namespace

double heatPerUnit(double norm, int scheme)
{
    // Any scheme other than kClosed takes the open formula; e.g. norm 100 closed gives
    // 100·50·0.988/24 = 205.833, rounded to 205.8.
    if (scheme == kClosed)
        return r1(norm * 50 * 0.988 / 24);
    return r1(norm * 60 * 0.988 * 0.85 / 24);
}

RowValues rowValues(double norm, double units, int scheme)
{
    RowValues v;
    v.tpt = heatPerUnit(norm, scheme);
    if (scheme == kClosed) {
        v.rvc = r1(norm * units / 24);
        v.tpc = r1(norm * 50 * 0.988 * units / 24);
    } else {
        // The open scheme scales both the row's water and heat by 0.85.
        v.rvc = r1(0.85 * norm * units / 24);
        v.tpc = r1(norm * 60 * 0.988 * 0.85 * units / 24);
    }
    return v;
}

Loads loadsByDesignMax(double maxHourNorm, double designLoad, double k0, kv::RoundRule rule)
{
    requireCoefficient(k0);
    Loads l;
    // The mean flow divides by k0 while the maximum flow does not; e.g. maxHourNorm 1200, k0 2
    // gives maximum 1200/1.2/0.988/1000 = 1.012 m³/h and mean 0.506.
    l.meanFlow = kv::roundBy(rule, maxHourNorm / 1.2 / 0.988 / 1000 / k0, 3);
    l.meanHeat = kv::roundBy(rule, designLoad / k0, 5);
    l.maxFlow = kv::roundBy(rule, maxHourNorm / 1.2 / 0.988 / 1000, 3);
    l.maxHeat = kv::roundBy(rule, designLoad, 5);
    return l;
}

Loads loadsByMeanFlow(double sumRvc, double sumTpc, double k1)
{
    requireCoefficient(k1);
    Loads l;
    // Here the row sums are the mean and k1 multiplies them up to the maximum; e.g. ΣTpc 100000
    // kcal/h, k1 2 gives mean heat 0.12 and maximum 0.24 Gcal/h.
    l.meanFlow = r3(sumRvc / 1000);
    l.meanHeat = r5(sumTpc * 1.2 / 1000000);
    l.maxFlow = r3(k1 * sumRvc / 1000);
    l.maxHeat = r5(k1 * 1.2 * sumTpc / 1000000);
    return l;
}

PeriodFigures periodFigures(const PeriodInput& in)
{
    // The summer factor divides by t − 5; a normative temperature at or below the
    // summer cold-water temperature describes no hot water at all.
    if (!(in.hotWaterTemp > 5))
        throw ProgramError(kBadInput);
    PeriodFigures f;
    // E.g. t = 55 gives (55 − 15)/(55 − 5) = 0.8.
    f.summerFactor = (in.hotWaterTemp - 15) / (in.hotWaterTemp - 5);
    const double waterDays = in.wholeYear ? 365 : in.days;
    double hourHeat = 0;
    if (in.byDesignMax) {
        requireCoefficient(in.k0);
        f.hourWater = r1(in.maxHourNorm / in.k0 / 1.2 / 0.988);
        // The load is turned to kcal/h and rounded, then divided by 1.2; the final hourHeat
        // multiplies by 1.2 again.
        hourHeat = r1(in.designLoad * 1000000 / in.k0) / 1.2;
        f.dayWater = in.maxHourNorm * 24 / in.k0 / 1.2 / 0.988 / 1000;
        f.periodWater = r1(f.dayWater * waterDays);
        f.qd = in.designLoad * 24 / in.k0 / 1.2;
    } else {
        // The row sums are used unrounded as the hourly figures.
        f.hourWater = in.sumRvc;
        hourHeat = in.sumTpc;
        f.dayWater = r1(in.sumRvc * 24 / 1000);
        f.periodWater = r1(in.sumRvc * 24 / 1000 * waterDays);
        f.qd = r5(in.sumTpc * 24 / 1000000);
    }
    // Over the whole year the remaining days draw heat at the summer factor and 0.8; e.g. qd 1,
    // days 200, s 0.8 gives 200 + 165·0.8·0.8 = 305.6.
    if (in.wholeYear)
        f.qp = r2(f.qd * in.days + f.qd * f.summerFactor * (365 - in.days) * 0.8);
    else
        f.qp = r2(f.qd * in.days);
    f.hourHeat = 1.2 * hourHeat;
    f.dayHeat = 1.2 * f.qd;
    f.periodHeatShown = r1(1.2 * f.qp);
    return f;
}

std::vector<MonthRow> monthlyRows(const MonthValues& meteredHeat, const std::array<double, 9>& daysInPeriod,
                                  double qd, double s, bool wholeYear)
{
    static const char* const kNames[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                           "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Slot of each calendar month in the period's days (September 0 … May 8); -1 in summer.
    static const int kSlot[12] = {4, 5, 6, 7, 8, -1, -1, -1, 0, 1, 2, 3};
    // January…May then September…December, the chart's order; summer months are skipped, so each
    // slot looked up here is valid.
    static const int kPeriodOrder[9] = {0, 1, 2, 3, 4, 8, 9, 10, 11};

    std::vector<MonthRow> rows;
    auto add = [&](int month, double normative) {
        // A month without metered heat above 0 gets no row at all.
        if (meteredHeat[month] > 0)
            rows.push_back({QString::fromUtf8(kNames[month]), normative, meteredHeat[month]});
    };
    if (!wholeYear) {
        // The metered figure of a month is the whole month's: hot water is drawn on
        // its days outside the heating period too, at the summer factor, as over the
        // whole year. A month the period does not reach would otherwise show no norm.
        for (int month : kPeriodOrder) {
            const double d = daysInPeriod[kSlot[month]];
            // E.g. qd 1, s 0.8, January with 20 period days: 1.2·20 + 1.2·0.8·11 = 34.56 Gcal.
            add(month, 1.2 * qd * d + 1.2 * qd * s * (kLength[month] - d));
        }
        return rows;
    }
    for (int month = 0; month < 12; ++month) {
        const int slot = kSlot[month];
        if (slot < 0) {
            // Summer months lie wholly outside the heating period, so every day counts at the
            // summer factor.
            add(month, 1.2 * qd * s * kLength[month]);
        } else {
            const double d = daysInPeriod[slot];
            add(month, 1.2 * qd * d + 1.2 * qd * s * (kLength[month] - d));
        }
    }
    return rows;
}

double meteredDays(const MonthValues& heat, const MonthValues& water, bool wholeYear)
{
    // The year's figures are a year's use, whatever months its meter missed.
    if (wholeYear)
        return 365;
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double days = 0;
    double all = 0;
    for (int month = 0; month < 12; ++month) {
        const bool summer = month >= 5 && month <= 7;
        if (summer && !wholeYear)
            continue;
        all += kLength[month];
        if (heat[std::size_t(month)] > 0 || water[std::size_t(month)] > 0)
            days += kLength[month];
    }
    // With no metered month the nine heating-period months give 273 days.
    return days > 0 ? days : all;
}

MeteredRow meteredRow(double water, double heat, double n)
{
    if (!(n > 0))
        throw ProgramError(kBadInput);
    MeteredRow m;
    m.dayWater = r1(water / n);
    // Tonnes per day to l/h: e.g. water 240 over n 10 gives 24 t a day and 1000 l/h.
    m.hourWater = r1(water / n / 24 * 1000);
    m.dayHeat = r1(heat / n);
    m.hourHeat = r1(heat / n / 24 * 1000000);
    return m;
}

QString methodName(int method)
{
    switch (method) {
    case kByDesignMax:
        return QStringLiteral("по расчетно-максимальной нагрузке");
    case kByMeanFlow:
        return QStringLiteral("по среднему тепловому потоку");
    case kByDesignFlows:
        return QStringLiteral("по расчетным расходам (СНиП 2.04.01)");
    default:
        return QString();
    }
}

namespace {

// The loads are shown to 0.00001 Gcal/h: a load equal at that step is the one handed over.
bool handedOver(const MeasureBase& handed, double loadUsed)
{
    // A method of −1 means nothing was handed over; the tolerance is half the 0.00001 display
    // step.
    return handed.method >= 0 && std::abs(loadUsed - handed.load) < 0.000005;
}

} // namespace

QString loadCaption(const MeasureBase& handed, double loadUsed)
{
    // A handed-over design-maximum load keeps the plain design-load caption.
    if (handedOver(handed, loadUsed) && handed.method != kByDesignMax)
        return QStringLiteral("Максимальная нагрузка ГВС %1, Гкал/ч").arg(methodName(handed.method));
    return QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч");
}

QString baseSentence(const MeasureBase& handed, bool metered, double loadUsed)
{
    if (metered)
        return QStringLiteral("При расчете экономии общее потребление тепловой энергии взято по факту потребления "
                              "ГВС.");
    if (handedOver(handed, loadUsed))
        return QStringLiteral("Нормативное потребление рассчитано по максимальной нагрузке ГВС, полученной в окне "
                              "«Расчет системы ГВС» методом «%1».")
            .arg(methodName(handed.method));
    return QStringLiteral("Нормативное потребление рассчитано по нагрузке ГВС, заданной в окне мероприятия.");
}

} // namespace gvs
