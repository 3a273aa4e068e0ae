#include "hotwater_measures/nga_calc.h"

#include "platform/text/numtext.h"

#include <QStringList>

#include <cmath>

namespace nga {

Marks dutyPointMarks(const HeadLine& pump, double flow, double head)
{
    Marks m;
    if (!(flow > 0))
        return m;
    const double available = pump.a * flow + pump.b;
    const bool fits = head <= available + 0.2 && head <= pump.h1 && head >= pump.h2 && pump.g2 / flow <= 4;
    if (!fits)
        return m;
    m.n1 = 1;
    m.n2 = available - head <= 2.5 ? 1 : 0;
    return m;
}

bool givesDuty(const HeadLine& pump, double flow, double head)
{
    return flow > 0 && head <= pump.a * flow + pump.b + 0.2 && head <= pump.h1 && head >= pump.h2;
}

bool onCurve(const HeadLine& pump, double flow)
{
    return flow >= pump.g1 && flow <= pump.g2;
}

QString shortfall(const HeadLine& pump, double flow, double head)
{
    QStringList why;
    const double available = pump.a * flow + pump.b;
    if (!onCurve(pump, flow))
        why << QStringLiteral("расход %1 м³/ч лежит вне его характеристики, построенной для расходов от %2 до %3 м³/ч")
                   .arg(kv::floatToStr(flow), kv::floatToStr(pump.g1), kv::floatToStr(pump.g2));
    else if (head > available + 0.2)
        why << QStringLiteral("при расходе %1 м³/ч он дает напор %2 м")
                   .arg(kv::floatToStr(flow), kv::floatToStr(kv::roundExt(available, 2)));
    if (why.isEmpty() || head > pump.h1 || head < pump.h2)
        why << QStringLiteral("его рабочий диапазон напоров — от %1 до %2 м")
                   .arg(kv::floatToStr(pump.h2), kv::floatToStr(pump.h1));
    return why.join(QStringLiteral("; "));
}

bool meetsCriteria(const CatalogPump& pump, double flow, double head, int material, int type)
{
    const Marks m = dutyPointMarks(pump.line, flow, head);
    if (m.n1 != 1 || m.n2 != 1)
        return false;
    if (!((material == 2 ? pump.steelPrice : pump.castPrice) > 0))
        return false;
    if (type == 1)
        return pump.series < 3;
    if (type == 2)
        return pump.series > 2;
    return true;
}

Widening widening(const std::vector<CatalogPump>& pumps, double flow, double head, int material, int type)
{
    auto any = [&pumps](auto&& test) {
        for (const CatalogPump& p : pumps)
            if (test(p))
                return true;
        return false;
    };
    if (any([&](const CatalogPump& p) { return meetsCriteria(p, flow, head, material, type); }))
        return Widening::None;
    if (any([&](const CatalogPump& p) { return meetsCriteria(p, flow, head, material, 3); }))
        return Widening::Type;
    if (any([&](const CatalogPump& p) { return meetsCriteria(p, flow, head, material == 2 ? 1 : 2, 3); }))
        return Widening::Material;
    if (any([&](const CatalogPump& p) { return dutyPointMarks(p.line, flow, head).n1 == 1; }))
        return Widening::ExcessHead;
    // The head alone, whatever the range: the pump gives it at this flow.
    if (any([&](const CatalogPump& p) { return givesDuty(p.line, flow, head); }))
        return Widening::Oversized;
    return Widening::Nothing;
}

ZoomGeometry zoomGeometry(int baseWidth, int baseHeight, int position)
{
    constexpr int viewWidth = 640;
    constexpr int viewHeight = 480;
    ZoomGeometry g;
    g.width = baseWidth / 80 * position;
    g.height = baseHeight / 80 * position;
    const int left = static_cast<int>(std::lround((viewWidth - g.width) / 2.0));
    const int top = static_cast<int>(std::lround((viewHeight - g.height) / 2.0));
    g.left = left < 5 ? 0 : left;
    g.top = top < 4 ? 0 : top;
    return g;
}

QString seriesPictureFile(int code)
{
    switch (code) {
    case -1: return QStringLiteral("alpha2N.jpg");
    case 0: return QStringLiteral("magnaN.jpg");
    case 1: return QStringLiteral("magnaF.jpg");
    case 2: return QStringLiteral("magna3.jpg");
    case 3: return QStringLiteral("magna_D.jpg");
    case 4: return QStringLiteral("magna3_D.jpg");
    default: return QString();
    }
}

} // namespace nga
