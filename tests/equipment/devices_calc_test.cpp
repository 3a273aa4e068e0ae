// Heat output of pipes, registers and devices; sections; the elevator and the schedule.
#include "data/globals.h"
#include "equipment/elevator_calc.h"
#include "equipment/opk_calc.h"
#include "equipment/opr_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

using kv::floatToStr;

namespace {

std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(PipeOutput, BareByPositionAndDiameter)
{
    const struct {
        double t1, t2, tin;
        int position, diameter;
        const char* q;
    } cases[] = {
        {95, 70, 18, 0, 3, "56,3"},  // 435,0 · 0,1295
        {95, 70, 20, 1, 7, "138,8"}, // Δt 62,5: 416,5 · 0,3332
        {40, 30, 20, 0, 3, "-2,8"},  // below Δt 17,4 the formula turns negative
        {95, 70, 18, 1, 13, "517,7"},
        {95, 70, 18, 0, 1, "35,8"},
        {95, 70, 18, 1, 0, "0"}, // no diameter
    };
    for (const auto& c : cases) {
        const double dt = opr::meanTemperatureDifference(c.t1, c.t2, c.tin);
        EXPECT_EQ(floatToStr(opr::barePipeOutput(dt, c.position, c.diameter)), c.q) << c.diameter;
    }
    EXPECT_EQ(floatToStr(kv::roundExt(opr::bareFactor(64.5), 4)), "435"); // not exactly 435: 160,3846 ≠ 2085/13
}

TEST(PipeOutput, InsulatedInterpolatesBetweenTheRowsAroundTheDifference)
{
    const std::vector<opr::InsulatedPoint> rows{{0, 0}, {60, 30}, {70, 36}, {80, 40}};
    const struct {
        double dt;
        const char* q;
    } cases[] = {{64.5, "32,7"}, {60, "30"}, {70, "36"}, {80, "40"}, {30, "15"}, {0, "0"}, {75, "38"}};
    for (const auto& c : cases)
        EXPECT_EQ(floatToStr(opr::insulatedPipeOutput(rows, c.dt)), c.q) << c.dt;
    EXPECT_EQ(opr::insulatedColumn(1), "D15");
    EXPECT_EQ(opr::insulatedColumn(8), "D65");
    EXPECT_EQ(opr::insulatedColumn(0), "");
}

TEST(PipeOutput, InsulatedRefusesADifferenceOutsideTheTable)
{
    const std::vector<opr::InsulatedPoint> rows{{60, 30}, {70, 36}};
    // Below the first row there is no lower neighbour (a zero divisor), above the
    // last one an extrapolation: both refused.
    EXPECT_EQ(errorOf([&] { opr::insulatedPipeOutput(rows, 59.9); }),
              "Разность температур 59,9 °C вне таблицы теплоотдачи изолированных труб (от 60 до 70 °C)");
    EXPECT_EQ(errorOf([&] { opr::insulatedPipeOutput(rows, 70.5); }),
              "Разность температур 70,5 °C вне таблицы теплоотдачи изолированных труб (от 60 до 70 °C)");
    EXPECT_EQ(errorOf([&] { opr::insulatedPipeOutput({}, 10); }), "Таблица теплоотдачи изолированных труб пуста");
}

TEST(RegisterOutput, OneRunOrSeveralRuns)
{
    const struct {
        double runs;
        int diameter;
        double length;
        const char* total; // q · L · n
    } cases[] = {
        {2, 4, 3, "621"},    // 103,5 · 3 · 2
        {1, 7, 2, "460,2"},  // 230,1 · 2
        {0, 4, 3, "0"},
        {3, 0, 1, "0"},      // several runs without a diameter
        {1, 1, 1, "68,3"},
    };
    for (const auto& c : cases) {
        const double q = opr::registerOutput(64.5, c.runs, c.diameter);
        EXPECT_EQ(floatToStr(q * c.length * c.runs), c.total) << c.runs << " " << c.diameter;
    }
}

namespace {

struct LookupLog {
    QString kind, connection;
    double flow = -1;
    double band = 0;
    int calls = 0;
};

opr::FlowCorrectionLookup fixed(double p, double c, LookupLog* log = nullptr)
{
    return [=](const QString& kind, const QString& connection, double flow) {
        if (log) {
            log->kind = kind;
            log->connection = connection;
            log->flow = flow;
            ++log->calls;
        }
        return opr::FlowCorrection{p, c};
    };
}

} // namespace

TEST(DeviceOutput, KindConnectionFlowAndCorrection)
{
    opr::DeviceInput in;
    in.kind = 0;
    in.connection = 0;
    in.power = 1000;
    LookupLog log;
    opr::DeviceResult r = opr::deviceOutput(in, fixed(0, 1, &log));
    EXPECT_EQ(floatToStr(kv::roundExt1(r.output)), "749,9");
    EXPECT_EQ(floatToStr(kv::roundExt1(r.flow)), "357,9");
    EXPECT_EQ(log.kind, "Радиатор");
    EXPECT_EQ(log.connection, "Сверху-вниз");
    EXPECT_DOUBLE_EQ(r.e, 1.3);

    in = {};
    in.t1 = 95;
    in.t2 = 70;
    in.tin = 20;
    in.kind = 2;
    in.connection = 1;
    in.power = 1500;
    in.count = 2;
    in.installCoef = 0.78;
    r = opr::deviceOutput(in, fixed(0.04, 0.97));
    EXPECT_EQ(floatToStr(kv::roundExt1(r.output)), "1699,6");

    // The pipes' share of the load replaces 2/3 once the pipes were calculated.
    in = {};
    in.kind = 4;
    in.connection = 2;
    in.power = 1000;
    in.pipesCalculated = true;
    in.load = 100000;
    in.pipeHeat = 25000;
    r = opr::deviceOutput(in, fixed(0, 1, &log));
    EXPECT_EQ(log.kind, "Конвектор с кожухом");
    EXPECT_EQ(log.connection, "Любая");
    EXPECT_NEAR(r.flow, 7 * 0.86 * 1000 * std::pow(((165 - 2.1) / 2 - 18) / 70, 1.35) / (22 * 0.75), 1e-9);
    EXPECT_NEAR(r.x, 1 - 20 * 0.002 * 2 / 3, 1e-15);
}

// The flow that picks the flow correction is the water of a one-pipe riser of seven
// devices over the devices' part of its drop: 3 °C less for the pipes, times 2/3, or
// times the share of the load the pipes leave once they were calculated. The table's
// bands are laid out for those flows, and the nearest band at or above the flow serves.
TEST(DeviceOutput, TheFlowIsTheOnePipeRisersOverTheDevicesPartOfItsDrop)
{
    // Bands of the shipped cast-iron top-down row: up to 54 kg/h, then up to 536.
    auto bands = [](LookupLog* log) {
        return [log](const QString& kind, const QString& connection, double flow) {
            log->kind = kind;
            log->connection = connection;
            log->flow = flow;
            ++log->calls;
            log->band = flow <= 54 ? 54 : flow <= 536 ? 536 : 1e6;
            return flow <= 54 ? opr::FlowCorrection{0.02, 1.039} : opr::FlowCorrection{0, 1};
        };
    };
    const struct {
        double t1, t2, tin, power, load, pipeHeat;
        bool pipes;
        const char *q0, *flow, *output;
        double band;
    } cases[] = {
        // 749,9 kcal/h · 7 over 22 °C · 2/3
        {95, 70, 18, 1000, 0, 0, false, "749,9", "357,92", "749,9", 536},
        // 965,2 kcal/h · 7 over 22 °C · 2/3
        {90, 65, 20, 1500, 0, 0, false, "965,2", "460,65", "965,2", 536},
        // the pipes leave 3/4 of the load: 965,2 · 7 over 22 °C · 0,75
        {90, 65, 20, 1500, 100000, 25000, true, "965,2", "409,47", "965,2", 536},
        // a small device falls in the lowest band: (18,43 / 360)^0,02 · 1,039 of 38,6
        {90, 65, 20, 60, 0, 0, false, "38,6", "18,43", "37,8", 54},
    };
    for (const auto& c : cases) {
        opr::DeviceInput in;
        in.t1 = c.t1;
        in.t2 = c.t2;
        in.tin = c.tin;
        in.kind = 0;
        in.connection = 0;
        in.power = c.power;
        in.pipesCalculated = c.pipes;
        in.load = c.load;
        in.pipeHeat = c.pipeHeat;
        LookupLog log;
        const opr::DeviceResult r = opr::deviceOutput(in, bands(&log));
        const double q0 = 0.86 * c.power * std::pow(((c.t1 + c.t2 - 3) / 2 - c.tin) / 70, 1.3);
        EXPECT_EQ(floatToStr(kv::roundExt1(q0)), c.q0) << c.power;
        EXPECT_EQ(floatToStr(kv::roundExt2(r.flow)), c.flow) << c.power;
        EXPECT_DOUBLE_EQ(log.flow, r.flow);
        EXPECT_EQ(log.band, c.band) << c.power;
        EXPECT_EQ(floatToStr(kv::roundExt1(r.output)), c.output) << c.power;
    }
}

TEST(DeviceOutput, CorrectionFactorForBottomUpConnection)
{
    const struct {
        int kind;
        double x;
    } cases[] = {{0, 1 - 20 * 0.006 * 2 / 3.0}, {1, 1 - 20 * 0.006 * 2 / 3.0}, {2, 1}, {3, 1},
                 {4, 1 - 20 * 0.002 * 2 / 3.0}, {5, 1 - 20 * 0.002 * 2 / 3.0}, {6, 1 - 20 * 0.002 * 2 / 3.0}};
    for (const auto& c : cases) {
        opr::DeviceInput in;
        in.kind = c.kind;
        in.connection = 2;
        in.power = 100;
        EXPECT_NEAR(opr::deviceOutput(in, fixed(0, 1)).x, c.x, 1e-12) << c.kind;
    }
}

TEST(DeviceOutput, RegistersKindReadsNoTableAndARowWithoutPowerGivesNothing)
{
    opr::DeviceInput in;
    in.kind = 6;
    in.connection = 0;
    in.power = 1000;
    LookupLog log;
    const opr::DeviceResult r = opr::deviceOutput(in, fixed(0.5, 9, &log));
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(floatToStr(r.output), "860"); // exponent 0, P 0, C 1
    in.power = 0;
    in.kind = -1;
    in.connection = -1;
    EXPECT_EQ(opr::deviceOutput(in, fixed(0, 1, &log)).output, 0);
    EXPECT_EQ(log.calls, 0);
}

TEST(DeviceOutput, RefusesInputsWithoutAFiniteResult)
{
    auto run = [](auto change) {
        opr::DeviceInput in;
        in.kind = 0;
        in.connection = 0;
        in.power = 1000;
        change(in);
        return errorOf([&] { opr::deviceOutput(in, fixed(0, 1)); });
    };
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.kind = -1; }), "Для прибора мощностью 1000 Вт не выбран тип прибора");
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.kind = 3, in.connection = -1; }),
              "Для радиатора \"алюминиевые\" не выбрана схема движения теплоносителя");
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.t1 = 73; in.t2 = 70; }),
              "Перепад температур подачи и обратки должен быть больше 3 °C");
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.tin = 81.5; }),
              "Средняя температура прибора должна быть выше температуры внутреннего воздуха");
    const std::string loadMessage = "Отопительная нагрузка должна быть больше теплоотдачи трубопроводов";
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.pipesCalculated = true; in.load = 0; }), loadMessage);
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.pipesCalculated = true; in.load = 500; in.pipeHeat = 500; }),
              loadMessage);
    // A convector needs no connection.
    EXPECT_EQ(run([](opr::DeviceInput& in) { in.kind = 5; in.connection = -1; }), "<no error>");
}

TEST(Sections, ByKindSchemeAndTemperatures)
{
    const struct {
        double t1, t2, tin, load, nominal;
        int kind, scheme;
        long long n;
    } cases[] = {
        {95, 70, 20, 1, 160, 0, 0, 5670},
        {95, 70, 18, 1, 160, 0, 1, 5799},
        {80, 60, 22, 0.25, 200, 3, 2, 1880},
        {95, 70, 20, 0, 160, 5, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opk::sectionCount(c.t1, c.t2, c.tin, c.load, c.nominal, c.kind, c.scheme), c.n) << c.n;
    EXPECT_EQ(errorOf([] { opk::sectionCount(20, 20, 20, 1, 160, 0, 0); }),
              "Средняя температура теплоносителя должна быть выше внутренней температуры");
    EXPECT_EQ(errorOf([] { opk::sectionCount(95, 70, 20, 1, 0, 0, 0); }),
              "Номинальный тепловой поток должен быть больше нуля");
}

TEST(Elevator, NozzleThroatOrificeAndStandardNumber)
{
    const struct {
        double g, dp;
        const char* schedule;
        const char* nozzle;
        const char* throat;
        int number;
        const char* orifice;
    } cases[] = {
        {25, 2, "120/70", "22,7", "46,2", 5, "24,9"},
        {10, 1.5, "150/70", "15,4", "39,7", 5, "16,9"},
        {10, 1.5, "95/70", "15,4", "22,2", 2, "16,9"},
    };
    for (const auto& c : cases) {
        const elevator::Schedule s = elevator::parseSchedule(c.schedule);
        const double u = mixingCoefficient(s.t1, s.t2);
        EXPECT_EQ(floatToStr(elevator::nozzleDiameter(c.g, c.dp)), c.nozzle);
        const double dg = elevator::designThroat(c.g, c.dp, u);
        EXPECT_EQ(floatToStr(dg), c.throat);
        EXPECT_EQ(elevator::standardElevatorNumber(dg), c.number);
        EXPECT_EQ(floatToStr(elevator::orificeDiameter(c.g, c.dp)), c.orifice);
    }
    const struct {
        double dg;
        int n;
    } bounds[] = {{0, 1}, {19.2, 1}, {19.3, 2}, {24.3, 3}, {29.3, 4}, {34.3, 5}, {46.3, 6}, {58.2, 6}, {58.3, 7}, {90, 7}};
    for (const auto& b : bounds)
        EXPECT_EQ(elevator::standardElevatorNumber(b.dg), b.n) << b.dg;
    EXPECT_EQ(elevator::standardThroat(5), 35);
    EXPECT_EQ(elevator::standardThroat(1), 15);
}

TEST(Elevator, ScheduleTextMustBeTwoTemperaturesBelowAndAbove95)
{
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"150", "Температурный график \"150\" должен иметь вид T1/T2, например 150/70"},
        {"150/", "Температурный график \"150/\" должен иметь вид T1/T2, например 150/70"},
        {"a/70", "Температурный график \"a/70\" должен иметь вид T1/T2, например 150/70"},
        {"150/70/1", "Температурный график \"150/70/1\" должен иметь вид T1/T2, например 150/70"},
        {"150/95", "Температура обратной воды графика должна быть ниже 95 °C"},
        {"70/70", "Температура подачи графика должна быть выше температуры обратной воды"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { elevator::parseSchedule(c.text); }), c.message) << c.text;
    const elevator::Schedule s = elevator::parseSchedule("130,5/70");
    EXPECT_EQ(s.t1, 130.5);
    EXPECT_EQ(s.t2, 70);
}

TEST(Elevator, ScheduleRowsWithTheTwoStepRounding)
{
    const std::vector<elevator::ScheduleRow> rows = elevator::scheduleRows(-28, 80);
    ASSERT_EQ(rows.size(), 37u);
    const struct {
        int i;
        const char *tv, *tn, *to, *tp, *tj, *var;
    } cases[] = {
        {1, "8", "70", "50", "36,4", "56,2", "70"},
        {7, "2", "70", "40", "28,7", "49,4", "70"},
        {8, "1", "72,7", "41", "30,1", "50,9", "72,7"},
        {14, "-5", "88,7", "47", "38,4", "60", "88,7"},
        {37, "-28", "150", "70", "70", "95", "150"},
    };
    for (const auto& c : cases) {
        const elevator::ScheduleRow& r = rows[std::size_t(c.i - 1)];
        EXPECT_EQ(r.nom, c.i);
        EXPECT_EQ(floatToStr(r.tv), c.tv) << c.i;
        EXPECT_EQ(floatToStr(r.tn), c.tn) << c.i;
        EXPECT_EQ(floatToStr(r.to), c.to) << c.i;
        EXPECT_EQ(floatToStr(r.tp), c.tp) << c.i;
        EXPECT_EQ(floatToStr(r.tj), c.tj) << c.i;
        EXPECT_EQ(floatToStr(r.var), c.var) << c.i;
    }
    // A narrower schedule lies 20 · (20 − Tv) / (20 − tdes) lower.
    EXPECT_EQ(floatToStr(elevator::scheduleRow(14, -28, 60).var), "78,2");
    EXPECT_TRUE(elevator::scheduleRows(9, 80).empty());
    EXPECT_EQ(elevator::scheduleRows(8, 80).size(), 1u);
}
