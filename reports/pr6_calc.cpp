#include "reports/pr6_calc.h"

#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <cmath>

namespace pr6 {

const QString kCannotReport = QStringLiteral("Отчет не может быть составлен\r");

namespace {

void requireNonZero(double divisor, const QString& what)
{
    if (divisor == 0)
        throw ProgramError(kCannotReport + what);
}

double finite(double x, const QString& what)
{
    if (!std::isfinite(x))
        throw ProgramError(kCannotReport + QStringLiteral("Не удалось вычислить: ") + what);
    return x;
}

} // namespace

Economics measureEconomics(double q, double s, double tariff, double cost)
{
    Economics e;
    e.moneyExact = q / 1000 * s * tariff;
    requireNonZero(e.moneyExact, QStringLiteral("Экономия в денежном выражении равна 0 "
                                                "(потребление тепла, доля экономии или тариф равны 0)"));
    e.heatSaved = kv::roundDbl1(finite(q * s, QStringLiteral("экономия тепловой энергии")));
    e.money = kv::roundDbl1(finite(e.moneyExact, QStringLiteral("экономия в денежном выражении")));
    e.simplePayback = kv::roundDbl1(finite(cost / e.moneyExact, QStringLiteral("простой срок окупаемости")));
    return e;
}

double designHeatLoad(double q, double volume, double indoor, double outdoor)
{
    return kv::roundDbl3(finite(q / 1e6 * volume * (indoor - outdoor), QStringLiteral("расчетная тепловая нагрузка")));
}

CashFlow measureCashFlow(const TTeoTables& t, int r)
{
    CashFlow f;
    f.cumulative = t.teoIndexedCost[r];
    // Years beyond those the tables hold are not invented: the line stops after the
    // 19th point.
    const int n = std::min(t.teoPaybackYears[r] + 5, kCashFlowYears);
    for (int k = 1; k <= n; ++k) {
        f.cumulative -= t.teoCashFlow[k][r] / 1000; // year k − 1 after the implementation
        f.rows.push_back({k, 2012 + t.teoYearIndex[r] + k, kv::roundDbl1(-f.cumulative)});
    }
    return f;
}

WindowSavings windowSavings(double area, double r1, double r2, double permeability, double days, double indoor,
                            double periodMean)
{
    requireNonZero(r1, QStringLiteral("Сопротивление теплопередаче существующих окон равно 0"));
    requireNonZero(r2, QStringLiteral("Сопротивление теплопередаче нового стеклопакета равно 0"));
    WindowSavings w;
    w.a1 = 0.24 * permeability;
    w.a2 = 0.24 * 3.5;
    const double base = area * 24 * days * (indoor - periodMean) / 1e6;
    w.transmission = finite((1 / r1 - 1 / r2) * base, QStringLiteral("экономия от трансмиссии"));
    w.infiltration = finite((w.a1 - w.a2) * base, QStringLiteral("экономия от инфильтрации"));
    return w;
}

AutomationFlows automationFlows(double designLoad, double supply, double ret)
{
    requireNonZero(supply - ret, QStringLiteral("Разность температур подающей и обратной линий (T1 − T2) равна 0"));
    requireNonZero(95 - ret, QStringLiteral("Разность температур 95 − T2 равна 0"));
    AutomationFlows a;
    a.networkFlow = designLoad / (supply - ret) * 1000;
    a.mixing = (supply - 95) / (95 - ret);
    a.bypassPump = 1.1 * designLoad / (supply - ret) * 1000 * (supply - 95) / (95 - ret);
    a.supplyPump = 1.1 * designLoad / (supply - ret) * 1000 * ((supply - 95) / (95 - ret) + 1);
    return a;
}

double dewPoint(double indoor, double humidityPercent)
{
    if (!(humidityPercent > 0))
        throw ProgramError(kCannotReport + QStringLiteral("Относительная влажность внутреннего воздуха должна быть "
                                                          "больше 0"));
    constexpr double a = 17.27;
    constexpr double b = 237.7;
    const double gamma = std::log(humidityPercent / 100) + a * indoor / (b + indoor);
    return finite(b * gamma / (a - gamma), QStringLiteral("точка росы"));
}

Standby standby(const StandbyInputs& in)
{
    requireNonZero(in.q, QStringLiteral("Фактическое потребление тепла равно 0"));
    requireNonZero(in.days, QStringLiteral("Продолжительность отопительного периода равна 0"));
    requireNonZero(in.indoor - in.periodMean,
                   QStringLiteral("Разность температуры внутреннего воздуха и средней температуры отопительного "
                                  "периода равна 0"));
    requireNonZero(in.indoor - in.outdoor,
                   QStringLiteral("Разность температуры внутреннего воздуха и расчетной наружной температуры равна 0"));
    Standby s;
    s.periodHours = 24 * in.days;
    s.loweredHours = s.periodHours - in.hours;
    s.loadFromUse = kv::roundDbl3(in.q / s.periodHours * (in.indoor - in.outdoor) / (in.indoor - in.periodMean));
    s.withStandby = in.q / s.periodHours
        * (in.hours + s.loweredHours * (in.setBack - in.periodMean) / (in.indoor - in.periodMean));
    s.byDesignLoad = in.designLoad
        * (in.hours * (in.indoor - in.periodMean) / (in.indoor - in.outdoor)
           + s.loweredHours * (in.setBack - in.periodMean) / (in.indoor - in.outdoor));
    s.saved = in.q - s.withStandby;
    s.savedPercent = s.saved * 100 / in.q;
    s.designPercent = (in.q - s.byDesignLoad) * 100 / in.q;
    for (double x : {s.loadFromUse, s.withStandby, s.byDesignLoad, s.savedPercent, s.designPercent})
        finite(x, QStringLiteral("потребление при дежурном отоплении"));
    return s;
}

Insulated insulatedCoefficients(double qi, double volume, double area, double infiltration)
{
    requireNonZero(area, QStringLiteral("Общая площадь ограждающих конструкций равна 0"));
    Insulated r;
    r.reduced = finite(qi * volume / area, QStringLiteral("приведенный коэффициент теплопередачи"));
    r.transmission = r.reduced - infiltration;
    return r;
}

int layerCount(const QStringList& layers2to5)
{
    int n = 5;
    for (int layer = 5; layer >= 2; --layer) {
        const int i = layer - 2;
        if (i < layers2to5.size() && layers2to5[i] == QLatin1String("0"))
            n = layer - 1;
    }
    return n;
}

double classDeviation(double q, double qn, const QString& normativeName)
{
    requireNonZero(qn, normativeName + QStringLiteral(" равна 0"));
    return kv::roundDbl1(finite(100 * q / qn - 100, QStringLiteral("отклонение от нормативной характеристики")));
}

QString energyClassOfDeviation(double d)
{
    // Each later band overwrites an earlier one, so the bands meet without a gap.
    QString c;
    if (d > 76)
        c = QStringLiteral("E");
    if (d >= 6 && d <= 76)
        c = QStringLiteral("D");
    if (d >= -9 && d < 6)
        c = QStringLiteral("C");
    if (d >= -50 && d < -9)
        c = QStringLiteral("B");
    if (d < -50)
        c = QStringLiteral("A");
    return c;
}

QString energyClassOf(double q, double qn, const QString& normativeName)
{
    return energyClassOfDeviation(classDeviation(q, qn, normativeName));
}

double normativeResistanceKcal(double si)
{
    return kv::roundDbl2(si / 0.86);
}

double periodMeanTemp(const std::array<double, 9>& temps, const std::array<double, 9>& days)
{
    double sum = 0;
    double total = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        sum += temps[i] * days[i];
        total += days[i];
    }
    requireNonZero(total, QStringLiteral("Ни один день месяцев не входит в отопительный период"));
    return kv::roundDbl1(finite(sum / total, QStringLiteral("средняя температура отопительного периода")));
}

double percentOf(double part, double whole, const QString& wholeName)
{
    requireNonZero(whole, wholeName + QStringLiteral(" равно 0"));
    return kv::roundDbl1(finite(part * 100 / whole, wholeName));
}

} // namespace pr6
