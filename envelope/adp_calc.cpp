/*
 * Computes the monthly consumption analysis as stateless functions. step() turns the metered
 * months into the actual characteristic, the normative months and a per-month indoor temperature
 * at a given tv. misregulation, effectiveIndoor and designLoad/designFlow build on one Step. mode1
 * repeats step() inside two temperature fits and collects findings in order. The pump-flow,
 * duty-point, energy-class, report-value and envelope-finding functions are independent of the
 * Step. Every failure is a ProgramError: either a refusal carrying the common heading, or the
 * non-finite-value error raised by checked().
 */
#include "envelope/adp_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace adp {

const QString kInfiltrationFinding = QStringLiteral("Имеются завышенные инфильтрационные потери через оконные проемы");
const QString kLowScheduleFinding =
    QStringLiteral("Подача теплоносителя в холодный период осуществляется по заниженному температурному графику");
const QString kVentilationFinding = QStringLiteral(
    "Имеются нарушения в работе системы вентиляции. Следует уделить особое внимание при составлении мероприятий");
const QString kHighScheduleFinding =
    QStringLiteral("Подача теплоносителя в переходной период осуществляется по завышенному температурному графику");
const QString kElectricityFinding =
    QStringLiteral("Доп. кол-во потребленной эл/эн. на отопление (расчетно) составляет ");
const QString kWindowFinding = QStringLiteral("Необходимо произвести замену оконных блоков");
const QString kInsulationFinding = QStringLiteral("Необходимо произвести утепление ограждающих конструкций");

namespace {

// The "\r" ends the heading line, so every refusal shows this heading and then its own reason on a
// second line.
const QString kCannotAnalyse = QStringLiteral("Анализ не может быть произведен\r");

[[noreturn]] void refuse(const QString& why)
{
    throw ProgramError(kCannotAnalyse + why);
}

// Catches NaN or infinity coming from a divisor that the explicit checks did not cover, and turns
// it into a ProgramError before the value can be rounded or shown.
double checked(double x)
{
    if (!std::isfinite(x))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    return x;
}

} // namespace

// The volume is checked first because q0, qmax, qa, qn and every indoor temperature divide by it.
Step step(const Inputs& in, double tv)
{
    if (in.volume == 0)
        refuse(QStringLiteral("Объем здания равен 0"));
    const double tn = in.designOutdoorTemp;
    Step s;
    double sumTz = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        s.metered[i] = in.metered[i];
        // A month with no metered heat keeps zero days and zero temperature, so it drops out of Z,
        // out of the weighted mean tm and out of the normative redistribution.
        if (in.metered[i] != 0) {
            s.days[i] = in.days[i];
            s.temps[i] = in.temps[i];
        }
        s.Z += s.days[i];
        s.Q += s.metered[i];
        sumTz += s.temps[i] * s.days[i];
    }
    if (s.Z == 0 || s.Q == 0)
        refuse(QStringLiteral("Нет ни одного месяца с фактическим потреблением тепла"));
    // tm is the day-weighted mean outdoor temperature: 30 days at −5 and 31 days at 0 give −150 /
    // 61 ≈ −2.46.
    s.tm = sumTz / s.Z;
    if (tv == s.tm)
        refuse(QStringLiteral("Температура внутреннего воздуха равна средней температуре наружного воздуха"));
    if (tv == tn)
        refuse(QStringLiteral("Температура внутреннего воздуха равна расчетной температуре наружного воздуха"));

    // q0 is metered Gcal scaled by 1e6, divided by volume, by tv − tm and by the hours 24·Z. qmax
    // turns it into the hourly load at the design outdoor temperature tn.
    const double q0 = s.Q * 1e6 / in.volume / (tv - s.tm) / 24 / s.Z;
    const double qmax = in.volume * q0 * (tv - tn) / 1e6;
    for (std::size_t i = 0; i < 9; ++i) {
        // Each month gets qmax scaled by (tv − t_i)/(tv − tn) times its hours, rounded to 0.1
        // before summing. Over and under collect positive and negative gaps separately, so they
        // never cancel: metered 10 against 8 adds 2 to over, and metered 5 against 6 adds 1 to
        // under.
        s.normative[i] = kv::roundExt1(checked((tv - s.temps[i]) * qmax / (tv - tn) * s.days[i] * 24));
        const double d = s.metered[i] - s.normative[i];
        s.N += s.normative[i];
        if (d > 0)
            s.over += d;
        else if (d < 0)
            s.under -= d;
    }
    // qa repeats the q0 formula, now checked and rounded to 0.001. qn applies the same formula to
    // N, so qn/qa tracks N/Q.
    s.qa = kv::roundExt3(checked(s.Q * 1e6 / in.volume / (tv - s.tm) / 24 / s.Z));
    s.qn = kv::roundExt3(checked(s.N * 1e6 / in.volume / (tv - s.tm) / 24 / s.Z));
    if (s.qa == 0)
        refuse(QStringLiteral("Фактическая удельная характеристика равна 0"));
    // Each month's indoor temperature is the one at which qa would account for its metered heat.
    // Months without days stay 0, and lowestIndoor and highestIndoor skip them.
    for (std::size_t i = 0; i < 9; ++i)
        if (s.days[i] > 0)
            s.indoor[i] = kv::roundExt1(checked(s.temps[i] + s.metered[i] * 1e6 / s.qa / in.volume / 24 / s.days[i]));
    return s;
}

// The start value 100 is returned when no month lies strictly between 0 and 100.
double lowestIndoor(const Months& indoor)
{
    double m = 100.0;
    for (double t : indoor)
        if (t > 0 && t < m)
            m = t;
    return m;
}

// The start value 1 is returned when no month exceeds 1.
double highestIndoor(const Months& indoor)
{
    double m = 1.0;
    for (double t : indoor)
        if (t > 0 && t > m)
            m = t;
    return m;
}

// Only over-consuming months count. Each adds its excess weighted by (t_i − tn)/(tv − tn), and K
// is that sum over Q. qx serves only to tell whether any month counted. Example: Q 100, over 10,
// weighted sum 5 gives coefficient 5.00 and potential 15.00.
Misregulation misregulation(const Step& s, double tv, double tn)
{
    if (tv == tn)
        refuse(QStringLiteral("Температура внутреннего воздуха равна расчетной температуре наружного воздуха"));
    if (s.Q == 0)
        refuse(QStringLiteral("Фактическое потребление тепла равно 0"));
    double kx = 0;
    double qx = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (s.metered[i] > s.normative[i]) {
            kx += (s.metered[i] - s.normative[i]) * (s.temps[i] - tn) / (tv - tn);
            qx += s.metered[i];
        }
    }
    const double k = qx != 0 ? kx / s.Q : 0.0;
    Misregulation m;
    m.coefficient = kv::roundExt2(checked(k * 100));
    m.potential = kv::roundExt2(checked(s.over / s.Q * 100 + k * 100));
    return m;
}

// Reads fixed character positions: from "130/70", mid(0,3) is "130" and mid(4,2) is "70".
Schedule parseSchedule(const QString& text)
{
    Schedule s;
    s.supply = kv::strToFloat(text.mid(0, 3));
    s.ret = kv::strToFloat(text.mid(4, 2));
    return s;
}

double designLoad(double shownQn, double volume, double tv, double tn)
{
    return checked(shownQn * volume * (tv - tn) / 1e6);
}

// Gcal/h × 1000 over the temperature drop gives t/h: 0.6 Gcal/h on 130/70 gives 600 / 60 = 10.00.
double designFlow(double load, const Schedule& schedule)
{
    if (schedule.supply == schedule.ret)
        refuse(QStringLiteral("Температура подачи равна температуре обратной воды"));
    return kv::roundExt2(checked(load * 1000 / (schedule.supply - schedule.ret)));
}

// A month above tv counts as the midpoint with tv, and a month below counts as tv plus half its
// shortfall. With tv 20, both 22 and 18 count as 21.
Effective effectiveIndoor(const Step& s, double tv)
{
    Effective e;
    double sum = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (s.days[i] > 0) {
            const double t = s.indoor[i];
            sum += t > tv ? (tv + t) / 2 : tv + (tv - t) / 2;
            ++e.months;
        }
    }
    if (e.months == 0)
        refuse(QStringLiteral("Нет ни одного месяца с фактическим потреблением тепла"));
    e.temp = kv::roundExt1(sum / e.months);
    return e;
}

namespace {

// One fit: steps of 0,1 °C from tv until the extreme month temperature lies within
// 0,1 °C of `target`. `raise` tells, from the sign of target − extreme, whether the
// step raises the fit's finding. Returns the last tv; `extreme` the last extreme.
template <typename Extreme, typename Raises>
double fit(const Inputs& in, double tv, double target, Extreme extremeOf, Raises raises, bool& raised,
           double& extreme)
{
    // Each pass runs a full step at the current tv. The settle test comes after the pass has
    // already moved tv, so the returned tv includes that pass's step.
    for (int n = 1;; ++n) {
        extreme = extremeOf(step(in, tv).indoor);
        if (target > extreme) {
            raised = raised || raises(true);
            tv += 0.1;
        } else if (target < extreme) {
            raised = raised || raises(false);
            tv -= 0.1;
        }
        if (std::fabs(target - extreme) < 0.1)
            return tv;
        if (n >= kFitStepLimit)
            throw ProgramError(QStringLiteral("Подбор температуры внутреннего воздуха не завершен за %1 шагов по "
                                              "0,1 °C\rПроверьте минимальную и максимальную температуру")
                                   .arg(kFitStepLimit));
    }
}

} // namespace

Mode1 mode1(const Inputs& in, double tv, double tmin, double tmax)
{
    Mode1 r;
    double mmin = 0;
    bool infiltration = false;
    // Upward steps pass true, which !up maps to false, so only downward steps of the minimum fit
    // raise the infiltration finding.
    r.tvA = fit(in, tv, tmin, lowestIndoor, [](bool up) { return !up; }, infiltration, mmin);
    if (infiltration)
        r.findings << kInfiltrationFinding;
    r.infiltration = infiltration;
    // The low-schedule finding is raised when the fitted tvA exceeds the last lowest month
    // temperature by more than 2.
    if (r.tvA - 2 > mmin)
        r.findings << kLowScheduleFinding;

    double mmax = 0;
    bool ventilation = false;
    // In the maximum fit the mapping is the reverse: only upward steps raise the ventilation
    // finding.
    r.tvB = fit(in, tv, tmax, highestIndoor, [](bool up) { return up; }, ventilation, mmax);
    if (ventilation)
        r.findings << kVentilationFinding;
    if (r.tvB + 2 < mmax)
        r.findings << kHighScheduleFinding;

    // Both fits start from the caller's tv and leave it unchanged, so the final step and the
    // effective temperature are computed at that original tv.
    r.final = step(in, tv);
    r.effective = effectiveIndoor(r.final, tv);
    // The electricity finding is considered only when the fitted tvA lies above tv. The energy is
    // rounded to 0.1 and reported only above 0.5.
    if (tv < r.tvA) {
        const double e =
            kv::roundExt1(checked(r.final.qa * in.volume * (r.tvA - tv) * 24 * r.final.Z / 1e6 * 1.163));
        if (e > 0.5)
            r.findings << kElectricityFinding + kv::floatToStr(e) + QStringLiteral(" МВт");
    }
    return r;
}

// The return temperature 95 is refused because the mixing ratio divides by 95 − return. On 130/70,
// mixing is 35/25 = 1.4, so the supply-line flow is G·1.1·2.4 and the bypass flow is G·1.1·1.4.
PumpFlows pumpFlows(double shownQn, double volume, double designIndoorTemp, double tn, const Schedule& schedule)
{
    if (schedule.supply == schedule.ret)
        refuse(QStringLiteral("Температура подачи равна температуре обратной воды"));
    if (schedule.ret == 95)
        refuse(QStringLiteral("Температура обратной воды графика равна 95 °C"));
    PumpFlows f;
    const double load = designLoad(shownQn, volume, designIndoorTemp, tn);
    f.network = checked(load * 1000 / (schedule.supply - schedule.ret));
    f.mixing = checked((schedule.supply - 95) / (95 - schedule.ret));
    f.supplyLine = kv::roundExt1(f.network * 1.1 * (f.mixing + 1));
    f.bypass = kv::roundExt1(f.network * 1.1 * f.mixing);
    return f;
}

// rh places the head within the head range, measured from its bottom. rg places the flow within
// the flow range, measured from its top. Example: head range 4…8 at 6.5 gives rh 0.625; flow range
// 2…12 at 6 gives rg 0.6, which lies within 0.4375…0.875, so the row gets N2.
PumpMarks pumpDutyPointMatch(const PumpRow& row, double flow, double head)
{
    PumpMarks m;
    // Written as a negated range test, so a NaN bound also leaves the row unmarked.
    if (!(row.hmin <= head && head <= row.hmax))
        return m;
    m.n1 = 1;
    if (row.hmax == row.hmin || row.gmax == row.gmin)
        return m;
    const double rh = (head - row.hmin) / (row.hmax - row.hmin);
    const double rg = (row.gmax - flow) / (row.gmax - row.gmin);
    if (0.7 * rh <= rg && rg <= 1.4 * rh)
        m.n2 = 1;
    return m;
}

// Each lower bound is inclusive: exactly 6 gives D, −9 gives C and −50 gives B, while 76 itself
// still gives D.
QString energyClass(double deviation)
{
    if (deviation > 76)
        return QStringLiteral("E");
    if (deviation >= 6)
        return QStringLiteral("D");
    if (deviation >= -9)
        return QStringLiteral("C");
    if (deviation >= -50)
        return QStringLiteral("B");
    return QStringLiteral("A");
}

// Every divisor is checked before any value is derived. These refusals carry the report's own
// heading instead of the analysis heading.
ReportValues reportValues(const ReportInputs& in)
{
    const QString cannot = QStringLiteral("Отчет не может быть составлен\r");
    if (in.Q == 0)
        throw ProgramError(cannot + QStringLiteral("Фактическое потребление тепла равно 0"));
    if (in.ta == in.tavg)
        throw ProgramError(cannot + QStringLiteral("Температура внутреннего воздуха равна средней температуре "
                                                   "отопительного периода"));
    if (in.ta == in.tn)
        throw ProgramError(cannot + QStringLiteral("Температура внутреннего воздуха равна расчетной температуре "
                                                   "наружного воздуха"));
    if (in.te == in.tavg)
        throw ProgramError(cannot + QStringLiteral("Эффективная температура внутреннего воздуха равна средней "
                                                   "температуре отопительного периода"));
    if (in.normativeCharacteristic == 0)
        throw ProgramError(cannot + QStringLiteral("Нормативная удельная характеристика здания равна 0"));
    double days = 0;
    double tz = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        days += in.days[i];
        tz += in.temps[i] * in.days[i];
    }
    if (days == 0 || in.heatingDays == 0)
        throw ProgramError(cannot + QStringLiteral("В отопительном периоде нет ни одного дня"));

    ReportValues r;
    r.degreeDays = checked((in.tv - in.tavg) * in.heatingDays);
    r.overPercent = kv::roundExt1(checked(in.over / in.Q * 100));
    r.misregulationPercent = kv::roundExt1(in.misregulation);
    r.regulationShare = kv::roundExt1(checked(
        (1 - (in.ta - in.tavg) * (in.te - in.tn) / ((in.te - in.tavg) * (in.ta - in.tn))) * 100));
    // The sum of three values already rounded to 0.1, with no further rounding.
    r.totalPotential = r.overPercent + r.misregulationPercent + r.regulationShare;
    // Example: qa 0.33 against a normative 0.30 gives 110 − 100 = 10.0, which is class D.
    r.deviation = kv::roundExt1(checked(in.qa * 100 / in.normativeCharacteristic - 100));
    r.energyClass = energyClass(r.deviation);
    r.periodMeanTemp = kv::roundExt1(tz / days);
    r.perDegree = kv::roundExt1(checked(in.calculatedNormative / (in.ta - in.tavg)));
    r.percentPerDegree = kv::roundExt1(checked(100 / (in.ta - in.tavg)));
    r.qaWatts = kv::roundExt3(in.qa * 1.163);
    r.qcWatts = kv::roundExt3(in.calculatedCharacteristic * 1.163);
    return r;
}

// With threshold 0, a negative total potential raises both findings. A total of 3 with the
// infiltration flag raises only the window finding.
QStringList envelopeFindings(double totalPotential, double threshold, bool infiltrationRaised)
{
    QStringList f;
    if (-threshold > totalPotential || infiltrationRaised)
        f << kWindowFinding;
    if (-threshold > 1.03 * totalPotential)
        f << kInsulationFinding;
    return f;
}

} // namespace adp
