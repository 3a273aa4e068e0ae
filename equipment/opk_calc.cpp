#include "equipment/opk_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace opk {

const QStringList& sectionKinds()
{
    static const QStringList items{
        QStringLiteral("чугунные"),           QStringLiteral("стальные"),
        QStringLiteral("биметаллические"),    QStringLiteral("алюминиевые"),
        QStringLiteral("конвектор с кожухом"), QStringLiteral("конвектор без кожуха"),
    };
    return items;
}

const QStringList& sectionSchemes()
{
    static const QStringList items{QStringLiteral("сверху-вниз"), QStringLiteral("снизу-вниз"),
                                   QStringLiteral("снизу-вверх")};
    return items;
}

double sectionCoefficient(int kind, int scheme)
{
    static const double k[6][3] = {
        {1.0, 0.94, 0.8},        {1.0, 0.94, 0.8},   {1.016, 0.95504, 0.87376},
        {1.011, 1.011, 0.83913}, {0.7, 0.7, 0.6818}, {0.96, 0.96, 0.93504},
    };
    if (kind < 0 || kind > 5 || scheme < 0 || scheme > 2)
        throw ProgramError(QStringLiteral("Не выбран тип прибора или схема движения теплоносителя"));
    return k[kind][scheme];
}

long long sectionCount(double t1, double t2, double tin, double loadGcal, double nominalW, int kind, int scheme)
{
    const double k = sectionCoefficient(kind, scheme);
    const double dt = kv::roundExt1((t1 + t2) / 2 - tin);
    if (dt <= 0)
        throw ProgramError(QStringLiteral("Средняя температура теплоносителя должна быть выше внутренней температуры"));
    if (nominalW <= 0)
        throw ProgramError(QStringLiteral("Номинальный тепловой поток должен быть больше нуля"));
    // Three quarters of the load fall to the devices; the rest is left to the pipes.
    const double qd = loadGcal * 1e6 * 0.75;
    const double qs = nominalW * 0.86 * std::pow(dt / 64.5, 1.25) * k;
    const double sections = qd / qs + 1;
    if (!std::isfinite(sections))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    return kv::roundInt(sections);
}

} // namespace opk
