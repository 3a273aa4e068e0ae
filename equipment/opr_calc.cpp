#include "equipment/opr_calc.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <array>
#include <cmath>

namespace opr {

namespace {

// Factor c of one metre of bare pipe by position and diameter.
constexpr std::array<std::array<double, 13>, 2> kBarePipe{{
    {0.0824, 0.1035, 0.1295, 0.162, 0.2038, 0.2313, 0.2918, 0.372, 0.436, 0.529, 0.651, 0.779, 1.0737},
    {0.112, 0.1372, 0.166, 0.1993, 0.2452, 0.2743, 0.3332, 0.423, 0.492, 0.593, 0.726, 0.864, 1.19},
}};

// Factor K of a register by one run / several runs and diameter.
constexpr std::array<std::array<double, 10>, 2> kRegister{{
    {0.157, 0.2, 0.23, 0.29, 0.372, 0.436, 0.529, 0.651, 0.779, 1.05},
    {0.11, 0.15, 0.18, 0.238, 0.305, 0.357, 0.434, 0.558, 0.668, 0.92},
}};

QString number(double v)
{
    return kv::floatToStr(v);
}

} // namespace

const QStringList& pipeDiameters()
{
    static const QStringList items{"10", "15", "20", "25", "32", "40", "50", "70", "80", "100", "125", "150", "200"};
    return items;
}

const QStringList& registerDiameters()
{
    static const QStringList items{"25", "32", "40", "50", "70", "80", "100", "125", "150", "200"};
    return items;
}

const QStringList& pipePositions()
{
    static const QStringList items{QStringLiteral("вертикальное"), QStringLiteral("горизонтальное")};
    return items;
}

const QStringList& deviceKinds()
{
    static const QStringList items{
        QStringLiteral("чугунные"),           QStringLiteral("стальные"),
        QStringLiteral("биметаллические"),    QStringLiteral("алюминиевые"),
        QStringLiteral("конвектор с кожухом"), QStringLiteral("конвектор без кожуха"),
        QStringLiteral("регистры"),
    };
    return items;
}

const QStringList& deviceConnections()
{
    static const QStringList items{QStringLiteral("Сверху-вниз"), QStringLiteral("Снизу-вниз"),
                                   QStringLiteral("Снизу-вверх")};
    return items;
}

double meanTemperatureDifference(double t1, double t2, double tin)
{
    return kv::roundExt1((t1 + t2) / 2 - tin);
}

double bareFactor(double dt)
{
    // 120/13 written to 20 significant digits; the constant is not 2085/13.
    return dt * 9.230769230769230769 - 160.3846;
}

double barePipeOutput(double dt, int position, int diameter)
{
    if (diameter < 1 || diameter > 13)
        return 0;
    const int s = position == 1 ? 1 : 0;
    return kv::roundExt1(bareFactor(dt) * kBarePipe[s][diameter - 1]);
}

QString insulatedColumn(int diameter)
{
    static const char* const columns[13] = {"D15", "D15", "D20", "D25", "D32", "D40", "D50",
                                            "D65", "D80", "D100", "D125", "D150", "D200"};
    if (diameter < 1 || diameter > 13)
        return {};
    return QString::fromLatin1(columns[diameter - 1]);
}

double insulatedPipeOutput(const std::vector<InsulatedPoint>& rows, double dt)
{
    if (rows.empty())
        throw ProgramError(QStringLiteral("Таблица теплоотдачи изолированных труб пуста"));
    const double first = rows.front().t;
    const double last = rows.back().t;
    if (dt < first || dt > last)
        throw ProgramError(QStringLiteral("Разность температур %1 °C вне таблицы теплоотдачи изолированных труб "
                                          "(от %2 до %3 °C)")
                               .arg(number(dt), number(first), number(last)));
    std::size_t i = 0;
    while (rows[i].t < dt)
        ++i;
    if (rows[i].t == dt)
        return rows[i].w;
    const InsulatedPoint& lo = rows[i - 1];
    const InsulatedPoint& hi = rows[i];
    return lo.w + (hi.w - lo.w) * (dt - lo.t) / (hi.t - lo.t);
}

double registerOutput(double dt, double runs, int diameter)
{
    if (diameter < 1 || diameter > 10)
        return 0;
    const int r = runs > 1 ? 1 : 0;
    return kv::roundExt1(bareFactor(dt) * kRegister[r][diameter - 1]);
}

DeviceKindParameters deviceKindParameters(int kind, int connection)
{
    DeviceKindParameters k;
    const bool hasConnection = connection >= 0 && connection <= 2;
    const QString connectionText = hasConnection ? deviceConnections()[connection] : QString();
    auto radiator = [&](const QString& name, double a, std::array<double, 3> e) {
        k.rkpKind = name;
        k.a = a;
        k.radiator = true;
        k.rkpConnection = connectionText;
        k.e = hasConnection ? e[connection] : 0;
    };
    switch (kind) {
    case 2:
        radiator(QStringLiteral("Радиатор"), 0.5, {1.3, 1.15, 1.25});
        break;
    case 3:
        radiator(QStringLiteral("Радиатор алюминиевый"), 0.7, {1.35, 1.3, 1.3});
        break;
    case 4:
        k.rkpKind = QStringLiteral("Конвектор с кожухом");
        k.rkpConnection = QStringLiteral("Любая");
        k.a = 0.7;
        k.e = 1.35;
        break;
    case 5:
        k.rkpKind = QStringLiteral("Конвектор без кожуха");
        k.rkpConnection = QStringLiteral("Любая");
        k.a = 0.7;
        k.e = 1.2;
        break;
    case 6:
        k.registers = true;
        break;
    default: // none chosen, "чугунные", "стальные"
        radiator(QStringLiteral("Радиатор"), 1.0, {1.3, 1.15, 1.25});
        break;
    }
    return k;
}

DeviceResult deviceOutput(const DeviceInput& in, const FlowCorrectionLookup& lookup)
{
    DeviceResult r;
    const DeviceKindParameters k = deviceKindParameters(in.kind, in.connection);
    r.e = k.e;
    const bool upward = in.connection == 2;
    const bool castOrSteel = in.kind < 2;
    const bool convectorOrRegister = in.kind >= 4;
    if (upward && castOrSteel)
        r.x = 1 - (in.t1 - in.t2 - 5) * 0.006 * 2 / 3;
    else if (upward && convectorOrRegister)
        r.x = 1 - (in.t1 - in.t2 - 5) * 0.002 * 2 / 3;
    if (in.power == 0) {
        r.c = 0;
        return r;
    }
    if (in.kind < 0)
        throw ProgramError(QStringLiteral("Для прибора мощностью %1 Вт не выбран тип прибора").arg(number(in.power)));
    if (k.radiator && in.connection < 0)
        throw ProgramError(QStringLiteral("Для радиатора \"%1\" не выбрана схема движения теплоносителя")
                               .arg(deviceKinds()[in.kind]));
    if (in.t1 - in.t2 <= 3)
        throw ProgramError(QStringLiteral("Перепад температур подачи и обратки должен быть больше 3 °C"));
    const double dtd = (in.t1 + in.t2 - 3 * k.a) / 2 - in.tin;
    if (dtd <= 0)
        throw ProgramError(QStringLiteral("Средняя температура прибора должна быть выше температуры внутреннего воздуха"));
    double share = 2.0 / 3.0;
    if (in.pipesCalculated) {
        if (in.load <= 0 || in.load <= in.pipeHeat)
            throw ProgramError(QStringLiteral("Отопительная нагрузка должна быть больше теплоотдачи трубопроводов"));
        share = (in.load - in.pipeHeat) / in.load;
    }
    const double q0 = 0.86 * in.power * std::pow(dtd / 70, k.e) * in.installCoef;
    // The devices hang on a one-pipe riser of seven: the whole riser's water passes each
    // of them, and the devices take their part of the riser's drop (3 °C go to the pipes,
    // and of the rest the devices' share of the load). The flow bands of the correction
    // table are laid out for these flows.
    double g = 7 * q0 / ((in.t1 - in.t2 - 3) * share);
    r.flow = g;
    FlowCorrection fc; // registers: no flow correction
    if (!k.registers) {
        if (g < 0)
            throw ProgramError(QStringLiteral("Расход воды через прибор получился отрицательным: проверьте мощность"));
        fc = lookup(k.rkpKind, k.rkpConnection, g);
    }
    r.p = fc.p;
    r.c = fc.c;
    if (g == 0)
        g = 1;
    const double q = 0.86 * in.power * std::pow(dtd / 70, k.e) * std::pow(g / 360, fc.p) * fc.c * r.x * in.installCoef;
    r.output = q * in.count;
    if (!std::isfinite(r.output))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    return r;
}

} // namespace opr
