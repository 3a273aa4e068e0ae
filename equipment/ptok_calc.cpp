#include "equipment/ptok_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <climits>
#include <cmath>

namespace ptok {

namespace {

struct Sides {
    double t1m, t2m, tw, dt1, dt2;
    int channels1, channels2;
};

Sides sides(const pto::Duty& d, int n)
{
    Sides s;
    s.t1m = (d.t1in + d.t1out) / 2;
    s.t2m = (d.t2in + d.t2out) / 2;
    s.tw = (s.t1m + s.t2m) / 2;
    s.dt1 = d.t1in - d.t1out;
    s.dt2 = d.t2out - d.t2in;
    if (n % 2 != 0) {
        s.channels1 = s.channels2 = (n - 1) / 2;
    } else {
        s.channels1 = n / 2 - 1;
        s.channels2 = n / 2;
    }
    return s;
}

void requireFinite(const OlderRating& r)
{
    for (double v : {r.f1, r.f2, r.w1, r.w2, r.k, r.qCalc})
        if (!std::isfinite(v))
            throw ProgramError(QStringLiteral("Расчет теплообменника невозможен: "
                                              "проверьте характеристики теплообменника в каталоге"));
}

// The flow section of one channel of the older models, m². They read the row's K and
// S as the channel's width and gap in millimetres; the catalog keeps there the
// exponents of the plate model (0,25 and 0,43), which give no channel at all.
double channelSection(const OlderRow& row)
{
    const double section = (row.k - 0.5) * row.s / 1e6;
    if (!(section >= 1e-5))
        throw ProgramError(QStringLiteral("Расчет по этой модели невозможен: в каталоге теплообменников нет "
                                          "геометрии каналов пластин (поля K и S каталога — показатели степени "
                                          "модели \"2 Вариант\", а не ширина и зазор канала, мм). "
                                          "Воспользуйтесь расчетом \"2 Вариант\""));
    return section;
}

double power(double base, double exponent)
{
    return std::exp(exponent * std::log(base));
}

} // namespace

OlderRating olderModelRating(const OlderRow& row, const pto::Duty& d, int n, double m,
                             const std::vector<pto::WaterRow>& water)
{
    const Sides s = sides(d, n);
    const double section = channelSection(row);
    const pto::WaterProperties p1 = pto::waterPropertiesAt(water, s.t1m);
    const pto::WaterProperties p2 = pto::waterPropertiesAt(water, s.t2m);
    OlderRating r;
    r.prWall = pto::waterPropertiesAt(water, s.tw).pr;
    r.channels1 = s.channels1;
    const double v1 = d.q * 1e6 / s.dt1 / p1.rho / p1.cp;
    const double v2 = d.q * 1e6 / s.dt2 / p2.rho / p2.cp;
    r.f1 = v1 * 1000 / p1.rho;
    r.f2 = v2 * 1000 / p2.rho;
    r.w1 = r.f1 / 3.6 / 1000 / (s.channels1 * section);
    r.w2 = r.f2 / 3.6 / 1000 / (s.channels2 * section);
    auto alpha = [&](double w, double tm) {
        return row.a * (23000 + 283 * tm - 0.63 * tm * tm) * power(w, 0.73);
    };
    const double a1 = alpha(r.w1, s.t1m);
    const double a2 = alpha(r.w2, s.t2m);
    r.k = row.kf * (1 / (1 / a1 + 1 / a2 + 1.0 / 27864)) / power(s.tw / 150, m);
    r.qCalc = r.k * row.fpl * (n - 2) * pto::meanTemperatureDifference(d) / 1e6;
    requireFinite(r);
    return r;
}

OlderRating nusseltRating(const OlderRow& row, const pto::Duty& d, int n, const std::vector<pto::WaterRow>& water)
{
    const Sides s = sides(d, n);
    const double section = channelSection(row);
    const pto::WaterProperties p1 = pto::waterPropertiesAt(water, s.t1m);
    const pto::WaterProperties p2 = pto::waterPropertiesAt(water, s.t2m);
    OlderRating r;
    r.prWall = pto::waterPropertiesAt(water, s.tw).pr;
    r.channels1 = s.channels1;
    const double v1 = d.q * 1e6 / s.dt1 / p1.rho / p1.cp;
    const double v2 = d.q * 1e6 / s.dt2 / p2.rho / p2.cp;
    r.f1 = v1 * p1.rho / 1000;
    r.f2 = v2 * p2.rho / 1000;
    r.w1 = v1 / 3.6 / 1000 / (s.channels1 * section);
    r.w2 = v2 / 3.6 / 1000 / (s.channels2 * section);
    auto alpha = [&](double w, const pto::WaterProperties& p) {
        const double re = 0.0004 * w / p.nu;
        return row.a * power(re, 0.73) * power(p.pr, 0.43) * power(p.pr / r.prWall, 0.25) * p.lambda / 0.0004;
    };
    r.k = row.kf / (1 / alpha(r.w1, p1) + 1 / alpha(r.w2, p2) + 1.0 / 27864);
    r.qCalc = r.k * row.fpl * (n - 2) * pto::meanTemperatureDifference(d) / 1e6;
    requireFinite(r);
    return r;
}

std::optional<std::pair<int, OlderRating>> searchPlates(const std::function<OlderRating(int n)>& rate, double q)
{
    for (int n = 11; n <= pto::kPlateSearchBound; ++n) {
        const OlderRating r = rate(n);
        if (r.qCalc > q)
            return std::make_pair(n, r);
    }
    return std::nullopt;
}

std::optional<Sweep> sweepCoefficientA(double start, int nRef,
                                       const std::function<std::optional<pto::PlateSearch>(double a)>& rate,
                                       int stepBound)
{
    Sweep result;
    double x = start;
    for (int step = 0; step < stepBound; ++step) {
        x += 0.0001;
        const auto r = rate(kv::roundExt(x, 4));
        const int n = r ? r->n : INT_MAX;
        if (n == nRef) {
            result.k = r->rating.k;
            result.n = n;
        }
        if (n < nRef) {
            result.a = kv::roundExt(x - 0.0001, 4);
            return result;
        }
    }
    return std::nullopt;
}

} // namespace ptok
