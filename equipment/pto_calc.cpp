/*
 * Computes plate exchanger figures from plain values. Water properties are interpolated from a
 * table that rises in temperature, a duty is checked and its mean temperature difference found,
 * and plateExchangerRating turns a catalog row's constants, a duty and a plate count into flows,
 * speeds, coefficient and capacity. plateCountSearch and selectCatalogRow rate rising plate counts
 * from 11 and stop at the first that carries the required power. Out-of-table temperatures and
 * non-finite results raise ProgramError, while a refused duty comes back as message text.
 */
#include "equipment/pto_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace pto {

// Heads every duty refusal; the reason follows after a carriage return.
const QString kBadInputMessage = QStringLiteral("Ввод исходных параметров задан не корректно!");

namespace {

WaterProperties rowProperties(const WaterRow& r)
{
    return {r.rho, r.cp, r.lambda, r.nu, r.pr};
}

// Linear between (t0, x0) and (t1, x1): with 20 → 998 and 30 → 996, t = 25 gives 996 + 5 × 2 / 10
// = 997.
double interpolate(double t, double t0, double x0, double t1, double x1)
{
    return x1 + (t1 - t) * (x0 - x1) / (t1 - t0);
}

// base^exponent as exp(exponent·ln(base)); the bases are positive for a sound duty.
double power(double base, double exponent)
{
    // A zero base gives 0 for a positive exponent, and a negative base gives NaN, which
    // requireFinite then refuses.
    return std::exp(exponent * std::log(base));
}

// Every figure shown or compared is checked, so a catalog row with a zero or unusable constant
// raises an error instead of showing inf or nan.
void requireFinite(const Rating& r)
{
    for (double v : {r.qCalc, r.reserve, r.g1, r.g2, r.w1, r.w2, r.k, r.alpha1, r.alpha2})
        if (!std::isfinite(v))
            throw ProgramError(QStringLiteral("Расчет теплообменника невозможен: "
                                              "проверьте характеристики теплообменника в каталоге"));
}

} // namespace

WaterProperties waterPropertiesAt(const std::vector<WaterRow>& table, double t)
{
    // The first and last rows bound the range; a NaN temperature also fails here.
    if (table.empty() || !std::isfinite(t) || t < table.front().t || t > table.back().t) {
        const QString range = table.empty()
            ? QString()
            : QStringLiteral(" (") + kv::floatToStr(table.front().t) + QStringLiteral(" … ")
                + kv::floatToStr(table.back().t) + QStringLiteral(" °C)");
        throw ProgramError(QStringLiteral("Температура ") + kv::floatToStr(t)
                           + QStringLiteral(" °C вне таблицы свойств воды") + range);
    }
    // Finds the first row at or above t; since t is at most the last row's t, the scan stops
    // inside the table.
    size_t upper = 0;
    while (upper < table.size() && table[upper].t < t)
        ++upper;
    const WaterRow& hi = table[upper];
    // An exact match, or t equal to the first row, returns that row without interpolating.
    if (hi.t == t || upper == 0)
        return rowProperties(hi);
    const WaterRow& lo = table[upper - 1];
    return {interpolate(t, lo.t, lo.rho, hi.t, hi.rho), interpolate(t, lo.t, lo.cp, hi.t, hi.cp),
            interpolate(t, lo.t, lo.lambda, hi.t, hi.lambda), interpolate(t, lo.t, lo.nu, hi.t, hi.nu),
            interpolate(t, lo.t, lo.pr, hi.t, hi.pr)};
}

double powerInGcal(double typed, bool megawatts)
{
    // Megawatts are multiplied by 0.86 and rounded to three places, so 2 MW gives 1.72; Gcal/h
    // pass unchanged.
    return megawatts ? kv::roundExt3(typed * 0.86) : typed;
}

QString dutyRefusal(const Duty& d, const DutyCaptions& c)
{
    const auto t = [](double v) { return kv::floatToStr(v); };
    // "«a» (x °C) должна быть <relation> «b» (y °C)"
    const auto pair = [&t](const QString& a, double x, const QString& relation, const QString& b, double y) {
        return QStringLiteral("«%1» (%2) должна быть %3 «%4» (%5)").arg(a, t(x), relation, b, t(y));
    };
    QString why;
    // Only the first failed condition is reported. Each is negated so that a NaN fails it; 95/70
    // and 5/55 °C pass every test.
    if (!(d.q > 0))
        why = QStringLiteral("значение поля «%1» должно быть больше 0").arg(c.power);
    else if (!(d.t1in > d.t1out))
        why = QStringLiteral("греющая среда не остывает: ") + pair(c.t1out, d.t1out, QStringLiteral("ниже, чем"), c.t1in, d.t1in);
    else if (!(d.t2out > d.t2in))
        why = QStringLiteral("нагреваемая среда не нагревается: ")
            + pair(c.t2out, d.t2out, QStringLiteral("выше, чем"), c.t2in, d.t2in);
    else if (!(d.t1in - d.t2out > 0))
        why = QStringLiteral("температуры сред пересекаются: ")
            + pair(c.t2out, d.t2out, QStringLiteral("ниже, чем"), c.t1in, d.t1in);
    else if (!(d.t1out - d.t2in > 0))
        why = QStringLiteral("температуры сред пересекаются: ")
            + pair(c.t1out, d.t1out, QStringLiteral("выше, чем"), c.t2in, d.t2in);
    else if (!(d.efficiency > 0 && d.efficiency <= 100))
        why = QStringLiteral("значение поля «%1» должно быть больше 0 и не больше 100").arg(c.efficiency);
    return why.isEmpty() ? QString() : kBadInputMessage + QStringLiteral("\r") + why;
}

double meanTemperatureDifference(const Duty& d)
{
    // Logarithmic mean of the end differences: da = 95 − 55 = 40 and db = 70 − 5 = 65 give 25 /
    // ln(1.625) ≈ 51.49.
    const double da = d.t1in - d.t2out;
    const double db = d.t1out - d.t2in;
    // Equal ends would give ln(1) = 0 and 0/0, so the common difference is returned.
    if (da == db)
        return da;
    const double dmax = std::max(da, db);
    const double dmin = std::min(da, db);
    return kv::roundExt2((dmax - dmin) / std::log(dmax / dmin));
}

double correctionByModelIndex(int modelIndex, int rowPosition)
{
    // A maint record number of 13 overrides the model index.
    if (rowPosition == 13)
        return 0.1;
    switch (modelIndex) {
    case 1:
        return 1.104;
    case 3:
        return 1.02;
    case 4:
        return 1.055;
    default:
        return 0.85;
    }
}

double thicknessByModelIndex(int modelIndex)
{
    // Only index 7, the last of modelNames, takes the thicker plate.
    return modelIndex == 7 ? 0.0005 : 0.0004;
}

// Keyed by a row's nom for the selection that rates every row.
double correctionByNom(int nom)
{
    if (nom == 2)
        return 1.104;
    if (nom >= 6 && nom <= 8)
        return 1.02;
    if (nom == 9 || nom == 10)
        return 1.055;
    if (nom == 13)
        return 0.1;
    return 0.85;
}

double thicknessByNom(int nom)
{
    return nom > 16 ? 0.0005 : 0.0004;
}

Rating plateExchangerRating(const PlateModel& m, const Duty& d, int n, const std::vector<WaterRow>& water,
                            bool withEfficiency)
{
    Rating r;
    const double t1m = (d.t1in + d.t1out) / 2;
    const double t2m = (d.t2in + d.t2out) / 2;
    const double tw = (t1m + t2m) / 2;
    const double dt1 = d.t1in - d.t1out;
    const double dt2 = d.t2out - d.t2in;
    r.dtm = meanTemperatureDifference(d);

    // An odd count gives both media the same number of channels; an even one gives
    // the heating medium one channel fewer.
    double channels1 = 0, channels2 = 0;
    // 11 plates give 5 and 5 channels; 12 give 5 to the heating medium and 6 to the heated one.
    if (n % 2 != 0) {
        channels1 = channels2 = (n - 1) / 2;
    } else {
        channels1 = n / 2 - 1;
        channels2 = n / 2;
    }
    const double section1 = channels1 * m.fe;
    const double section2 = channels2 * m.fe;

    // Each medium's properties are taken at its mean temperature, and the wall Prandtl number at
    // the mean of both.
    const WaterProperties p1 = waterPropertiesAt(water, t1m);
    const WaterProperties p2 = waterPropertiesAt(water, t2m);
    r.prWall = waterPropertiesAt(water, tw).pr;

    // A zero section gives an infinite speed that requireFinite refuses.
    const double v1 = d.q * 1e6 / dt1 / p1.rho / p1.cp;
    const double v2 = d.q * 1e6 / dt2 / p2.rho / p2.cp;
    r.g1 = v1 * p1.rho / 1000;
    r.g2 = v2 * p2.rho / 1000;
    r.w1 = v1 / 3.6 / 1000 / section1;
    r.w2 = v2 / 3.6 / 1000 / section2;

    auto alpha = [&](double w, const WaterProperties& p) {
        const double re = w * m.de / p.nu;
        return m.a * power(re, m.p) * power(p.pr, m.s) * power(p.pr / r.prWall, m.k) * m.c * p.lambda / m.de;
    };
    r.alpha1 = alpha(r.w1, p1);
    r.alpha2 = alpha(r.w2, p2);

    const double efficiency = withEfficiency ? d.efficiency / 100 : 1.0;
    // Film resistances plus the plate's, scaled by kf and the efficiency share.
    r.k = m.kf * efficiency / (1 / r.alpha1 + 1 / r.alpha2 + m.delta / (0.86 * m.conductivity));
    // n − 2 plates transfer heat; the reserve is the excess over the duty in percent, so 0.12
    // against 0.1 gives 20.
    r.qCalc = r.k * m.fpl * (n - 2) * r.dtm / 1e6;
    r.reserve = (r.qCalc - d.q) * 100 / d.q;
    requireFinite(r);
    return r;
}

std::optional<PlateSearch> plateCountSearch(const PlateModel& model, const Duty& duty,
                                            const std::vector<WaterRow>& water, bool withEfficiency)
{
    for (int n = 11; n <= kPlateSearchBound; ++n) {
        const Rating r = plateExchangerRating(model, duty, n, water, withEfficiency);
        if (r.qCalc >= duty.q)
            return PlateSearch{n, r};
    }
    return std::nullopt;
}

std::optional<PlateSearch> selectCatalogRow(const PlateModel& model, const RowLimits& limits, const Duty& duty,
                                            const std::vector<WaterRow>& water, double powerFactor)
{
    // Beyond the row's largest plate count no n can be accepted, so the search ends there.
    for (int n = 11; n <= limits.mpl && n <= kPlateSearchBound; ++n) {
        const Rating r = plateExchangerRating(model, duty, n, water);
        // With powerFactor 3, the capacity must reach three times the duty.
        if (r.qCalc < powerFactor * duty.q)
            continue;
        // The first count that carries the power decides: if a speed exceeds 6 or a flow leaves
        // [gl, gm], the row is rejected without trying larger counts.
        const bool withinLimits = r.w1 <= 6 && r.w2 <= 6 && r.g1 <= limits.gm && r.g1 >= limits.gl
            && r.g2 <= limits.gm && r.g2 >= limits.gl;
        if (!withinLimits)
            return std::nullopt;
        return PlateSearch{n, r};
    }
    return std::nullopt;
}

} // namespace pto
