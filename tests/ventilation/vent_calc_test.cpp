// The ventilation calculation: q_v by type and volume, the calculation chain and
// the supply air by CO2 concentration, with the inputs they refuse.
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "ventilation/vent_calc.h"

#include <gtest/gtest.h>

namespace {

using vent::VolumeRow;

// The school rows of the catalog: 5000 → 0,09, 10000 → 0,08, 20000 → 0,07.
const std::vector<VolumeRow> kSchool = {{10000, 0.08}, {5000, 0.09}, {20000, 0.07}};

TEST(VentilationCharacteristic, InterpolatesWithinTheTypeAndTakesTheNearestEndOutside)
{
    struct Case {
        double volume;
        const char* shown;
    } cases[] = {
        {7500, "0,085"}, {5000, "0,09"}, {10000, "0,08"}, {15000, "0,075"},
        // Outside the type's rows: its own end rows, never a neighbouring type's.
        {25000, "0,07"}, {1000, "0,09"},
    };
    for (const Case& c : cases) {
        const auto qv = vent::ventilationCharacteristic(kSchool, c.volume);
        ASSERT_TRUE(qv) << c.volume;
        EXPECT_EQ(kv::floatToStr(kv::roundExt3(*qv)), QString::fromUtf8(c.shown)) << c.volume;
    }
    EXPECT_FALSE(vent::ventilationCharacteristic({}, 5000));
}

vent::ReportInputs sampleReport();

vent::ChainInputs sampleChain()
{
    vent::ChainInputs in;
    in.heatedArea = 1300;
    in.mainArea = 200;
    in.height = 3;
    in.exchangeRate = 2;
    in.qv = 0.1;
    in.periodicPeople = 20;
    in.shortPeople = 10;
    in.airPerPerson = 30;
    in.airPerShortStay = 30;
    in.indoorTemp = 18;
    in.outdoorTemp = -26;
    in.meanTemp = -3.1;
    in.volume = 10000;
    in.workDays = 150;
    in.hoursPerDay = 12;
    in.supplyTemp = 130;
    in.returnTemp = 70;
    return in;
}

TEST(VentilationChain, SampleBuilding)
{
    const vent::ChainResults r = vent::chain(sampleChain());
    const QStringList shown = {kv::floatToStr(r.exchangeFlow), kv::floatToStr(r.peopleFlow),
                               kv::floatToStr(r.areaFlow),     kv::floatToStr(r.designLoad),
                               kv::floatToStr(r.qvFlow),       kv::floatToStr(r.recirculated),
                               kv::floatToStr(r.heaterPower),  kv::floatToStr(r.waterFlow),
                               kv::floatToStr(r.periodHeat)};
    EXPECT_EQ(shown, QStringList({"1200", "900", "3000", "0,044", "3226", "0", "76", "1,1", "38"}));
}

TEST(VentilationChain, RecirculatedAirIsNeverNegative)
{
    // The sample's q_v supplies 3226 m³/h: more than the exchange rate needs (no
    // recirculation), exactly as much, or less (the rest recirculated).
    const struct {
        double rate;
        const char* recirculated;
    } cases[] = {{2, "0"}, {3226.0 / 600, "0"}, {6, "374"}};
    for (const auto& c : cases) {
        vent::ChainInputs in = sampleChain();
        in.exchangeRate = c.rate;
        EXPECT_EQ(kv::floatToStr(vent::chain(in).recirculated), c.recirculated) << c.rate;
    }
    // The report's variants the same way: supply above the total air leaves 0.
    vent::ReportInputs in = sampleReport();
    in.recommended = 1500;
    const vent::ReportFigures f = vent::reportFigures(in);
    EXPECT_EQ(f.variants[4][1], 0.0);  // 1200 − 3226
    EXPECT_EQ(f.variants[4][2], 0.0);  // 1200 − 1500
    in.recommended = 1000;
    EXPECT_EQ(vent::reportFigures(in).variants[4][2], 200.0);
}

TEST(VentilationChain, RoundsWithTheDoubleStep)
{
    // Q = 0,030 Gcal/h on "130/70": the water flow 0,75 t/h lies just below the half
    // step of the double nearest 0,1 and shows 0,7.
    vent::ChainInputs in = sampleChain();
    in.qv = 0.068;
    const vent::ChainResults r = vent::chain(in);
    EXPECT_EQ(kv::floatToStr(r.designLoad), "0,03");
    EXPECT_EQ(kv::floatToStr(r.waterFlow), "0,7");
}

TEST(VentilationChain, EqualTemperaturesAreRefusedInsteadOfInfinity)
{
    vent::ChainInputs in = sampleChain();
    in.outdoorTemp = in.indoorTemp;
    EXPECT_THROW(vent::chain(in), ProgramError);
    in = sampleChain();
    in.returnTemp = in.supplyTemp;
    EXPECT_THROW(vent::chain(in), ProgramError);
}

TEST(VentilationChain, ScheduleTemperatures)
{
    EXPECT_EQ(vent::scheduleTemps("130/70"), std::make_pair(130.0, 70.0));
    EXPECT_EQ(vent::scheduleTemps("85/65"), std::make_pair(85.0, 65.0));
    EXPECT_THROW(vent::scheduleTemps(""), ProgramError);
}

vent::Co2Inputs sampleCo2()
{
    vent::Co2Inputs in;
    in.heatedArea = 1300;
    in.mainArea = 200;
    in.height = 3;
    in.periodicPeople = 20;
    in.shortPeople = 10;
    in.activityIndex = 0;  // спокойный
    in.locationIndex = 1;  // небольшой город
    return in;
}

TEST(Co2Supply, Cases)
{
    struct Case {
        const char* what;
        double periodic, shortStay;
        int activity, location;
        int expected;
    } cases[] = {
        {"sample", 20, 10, 0, 1, 293},
        // No occupants: both searches pass at their first flow.
        {"nobody", 0, 0, 0, 1, 107},
        // No location: outdoor air counts as clean; no activity: nobody emits.
        {"no activity, nobody short", 20, 0, -1, 1, 107},
    };
    for (const Case& c : cases) {
        vent::Co2Inputs in = sampleCo2();
        in.periodicPeople = c.periodic;
        in.shortPeople = c.shortStay;
        in.activityIndex = c.activity;
        in.locationIndex = c.location;
        EXPECT_EQ(vent::co2Supply(in), c.expected) << c.what;
    }
    // More people need more air; a worse location too.
    vent::Co2Inputs more = sampleCo2();
    more.periodicPeople = 40;
    EXPECT_GT(vent::co2Supply(more), 293);
    vent::Co2Inputs city = sampleCo2();
    city.locationIndex = 2;
    EXPECT_GT(vent::co2Supply(city), 293);
}

TEST(Co2Supply, RefusesRoomsTheBalanceCannotSettleAndAMissingHeatedArea)
{
    vent::Co2Inputs small = sampleCo2();
    small.mainArea = 16; // 48 m³: the search would never end
    EXPECT_THROW(vent::co2Supply(small), ProgramError);
    small.mainArea = 0;
    EXPECT_THROW(vent::co2Supply(small), ProgramError);
    vent::Co2Inputs edge = sampleCo2();
    edge.mainArea = 50.0 / 3; // exactly 50 m³ is accepted and ends
    EXPECT_NO_THROW(vent::co2Supply(edge));
    vent::Co2Inputs noHeated = sampleCo2();
    noHeated.heatedArea = 0;
    EXPECT_THROW(vent::co2Supply(noHeated), ProgramError);
}

TEST(Co2Supply, SmallRoomsAreRefusedOnlyWithPeopleInThem)
{
    struct Case {
        const char* what;
        double mainArea, periodic, shortStay;
        int expected; // 0: refused
    } cases[] = {
        // Nobody: both searches pass at their first flow whatever the room.
        {"48 m³, nobody", 16, 0, 0, 107},
        {"3 m³, nobody", 1, 0, 0, 107},
        // Only short-stay people: their own search is stable from 2,5 m³ on.
        {"48 m³, short stay only", 16, 0, 200, -1},
        {"2,4 m³, short stay", 0.8, 0, 10, 0},
        {"48 m³, periodic occupants", 16, 20, 0, 0},
    };
    for (const Case& c : cases) {
        vent::Co2Inputs in = sampleCo2();
        in.mainArea = c.mainArea;
        in.periodicPeople = c.periodic;
        in.shortPeople = c.shortStay;
        if (c.expected == 0) {
            EXPECT_THROW(vent::co2Supply(in), ProgramError) << c.what;
        } else if (c.expected > 0) {
            EXPECT_EQ(vent::co2Supply(in), c.expected) << c.what;
        } else {
            int supply = 0;
            EXPECT_NO_THROW(supply = vent::co2Supply(in)) << c.what;
            EXPECT_GT(supply, 107) << c.what; // the short stay needs more than its first flow
        }
    }
}

} // namespace

namespace {

// The sample building with units of 5000 m³/h, 2000 m³/h recommended and 40 Gcal metered.
vent::ReportInputs sampleReport()
{
    vent::ReportInputs in;
    in.volume = 10000;
    in.outdoorTemp = -26;
    in.indoorTemp = 18;
    in.meanTemp = -3.1;
    in.workDays = 150;
    in.hoursPerDay = 12;
    in.qv = 0.1;
    in.designLoad = 0.044;
    in.unitsAir = 5000;
    in.exchangeFlow = 1200;
    in.peopleFlow = 900;
    in.areaFlow = 3000;
    in.qvFlow = 3226;
    in.co2Flow = 293;
    in.recommended = 2000;
    in.actualHeat = 40;
    in.supplyTemp = 130;
    in.returnTemp = 70;
    return in;
}

QStringList texts(const std::optional<double> (&col)[4], int row0, int rows)
{
    QStringList t;
    for (int r = row0; r < row0 + rows; ++r)
        t << (col[r] ? kv::floatToStr(*col[r]) : QStringLiteral("—"));
    return t;
}

TEST(VentilationReport, SampleFigures)
{
    const vent::ReportFigures f = vent::reportFigures(sampleReport());
    EXPECT_EQ(kv::floatToStr(f.co2HeaterPower), "7");
    QStringList row1;
    for (const auto& col : f.variants)
        row1 << texts(col, 0, 1);
    EXPECT_EQ(row1, QStringList({"0,155", "0,068", "78,6", "5000", "0", "5000", "1,1", "58,9"}));
    ASSERT_TRUE(f.co2Saving);
    EXPECT_EQ(kv::floatToStr(*f.co2Saving), "34,5");
    EXPECT_EQ(kv::floatToStr(f.unitsAgainstOptimal), "55,4");
    EXPECT_EQ(kv::floatToStr(f.actualAgainstRecommended), "16,5");
    EXPECT_TRUE(f.verdict.startsWith("Расчетные данные нормативного потребления")) << f.verdict.toStdString();
    EXPECT_TRUE(f.verdict.endsWith("равного 40 Гкал (по данным учета).")) << f.verdict.toStdString();
    // The optimal row is the CO2 variant: its supply air, and the area flow above the people's.
    EXPECT_EQ(kv::floatToStr(*f.variants[3][3]), "293");
    EXPECT_EQ(kv::floatToStr(*f.variants[4][3]), "2707");
    EXPECT_EQ(kv::floatToStr(*f.variants[5][3]), "3000");
    // Rows 2 and 3 supply more than the exchange-rate flow: the supply is the whole air.
    EXPECT_EQ(texts(f.variants[4], 1, 2), QStringList({"0", "0"}));
    EXPECT_EQ(texts(f.variants[5], 1, 2), QStringList({"3226", "2000"}));
    EXPECT_EQ(f.optimalDifferences[3][1], 3226 - 3000);
    EXPECT_EQ(f.recommendedDifferences[3][1], 3226 - 2000);
}

TEST(VentilationReport, QvVariantIsOptimalWhenCo2NeedsMore)
{
    vent::ReportInputs in = sampleReport();
    in.co2Flow = 4000;
    const vent::ReportFigures f = vent::reportFigures(in);
    // Row 4 is the q_v variant throughout: its supply, and the people and area flows
    // only as the air the rooms need.
    EXPECT_EQ(*f.variants[0][3], *f.variants[0][1]);
    EXPECT_EQ(*f.variants[1][3], *f.variants[1][1]);
    EXPECT_EQ(*f.variants[2][3], *f.variants[2][1]);
    EXPECT_EQ(*f.variants[3][3], 3226);
    EXPECT_EQ(*f.variants[7][3], *f.variants[7][1]);
    EXPECT_EQ(*f.variants[4][3], 0);    // 3000 needed, 3226 supplied: nothing recirculated
    EXPECT_EQ(*f.variants[5][3], 3226); // the supply is the whole air
    EXPECT_EQ(f.co2HeaterPower, 76);    // the design power at that same supply
    // The q_v variant against itself: nothing differs.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(f.optimalDifferences[c][1], 0) << c;
    EXPECT_FALSE(f.co2Saving); // printed as the text "0"

    // Equal people and area flows are the air the optimal row needs like any other.
    in.peopleFlow = in.areaFlow = 4000;
    const vent::ReportFigures g = vent::reportFigures(in);
    EXPECT_EQ(*g.variants[4][3], 4000 - 3226);
    EXPECT_EQ(*g.variants[5][3], 4000);
}

// A school whose CO2 supply is above the supply by q_v and whose exchange-rate flow
// is below it: every row's total air is its supply plus its recirculated air, and the
// differences take those same totals.
TEST(VentilationReport, TotalAirIsSupplyPlusRecirculationInEveryRow)
{
    vent::ReportInputs in = sampleReport();
    in.volume = 18000;
    in.qv = 0.07;
    in.qvFlow = 4201;
    in.co2Flow = 6256;
    in.exchangeFlow = 3000;
    in.peopleFlow = 19800;
    in.areaFlow = 6000;
    in.recommended = 5000;
    in.unitsAir = 24000;
    in.designLoad = 0.055;
    const vent::ReportFigures f = vent::reportFigures(in);
    struct Row {
        int row;
        double supply, recirculated, total;
    } rows[] = {{1, 4201, 0, 4201}, {2, 5000, 0, 5000}, {3, 4201, 19800 - 4201, 19800}};
    for (const Row& r : rows) {
        EXPECT_EQ(*f.variants[3][r.row], r.supply) << r.row;
        EXPECT_EQ(*f.variants[4][r.row], r.recirculated) << r.row;
        EXPECT_EQ(*f.variants[5][r.row], r.total) << r.row;
        EXPECT_GE(*f.variants[5][r.row], *f.variants[3][r.row]) << r.row;
    }
    // The optimal row's heater: the power at its own supply, in the row and at "28*".
    EXPECT_EQ(*f.variants[2][3], *f.variants[2][1]);
    EXPECT_EQ(f.co2HeaterPower, *f.variants[2][1]);
    // Total-air differences from the printed totals.
    EXPECT_EQ(f.optimalDifferences[3][0], 24000 - 19800);
    EXPECT_EQ(f.optimalDifferences[3][1], 4201 - 19800);
    EXPECT_EQ(f.optimalDifferences[4][1], kv::roundExt1((4201.0 - 19800) * 100 / 4201));
    EXPECT_EQ(f.optimalDifferences[3][2], 5000 - 19800);
    EXPECT_EQ(f.optimalDifferences[4][2], kv::roundExt1((5000.0 - 19800) * 100 / 5000));
    EXPECT_EQ(f.recommendedDifferences[3][0], 24000 - 5000);
    EXPECT_EQ(f.recommendedDifferences[3][1], 4201 - 5000);
    EXPECT_EQ(f.recommendedDifferences[4][1], kv::roundExt1((4201.0 - 5000) * 100 / 4201));
}

TEST(VentilationReport, Verdicts)
{
    // C = R1(H_qv) = 38.
    struct Case {
        double actual;
        const char* start;
    } cases[] = {
        {38 * 0.8, "Расчетные данные"}, {38 * 1.2, "Расчетные данные"}, {30.3, "Ввиду заниженного"},
        {45.7, "Ввиду завышенного"}, {0, "Ввиду заниженного"},
    };
    for (const Case& c : cases) {
        vent::ReportInputs in = sampleReport();
        in.actualHeat = c.actual;
        const QString verdict = vent::reportFigures(in).verdict;
        EXPECT_TRUE(verdict.startsWith(QString::fromUtf8(c.start))) << c.actual << verdict.toStdString();
        EXPECT_TRUE(verdict.contains("равного " + kv::floatToStr(c.actual) + " Гкал")) << c.actual;
    }
}

TEST(VentilationReport, TheVerdictSaysWhereTheActualHeatComesFrom)
{
    const struct {
        vent::ActualHeatSource source;
        const char* said;
    } cases[] = {
        {vent::ActualHeatSource::Metered, "равного 40 Гкал (по данным учета)."},
        {vent::ActualHeatSource::ByHours,
         "равного 40 Гкал (данных учета нет: рассчитано по количеству часов работы вентустановок)."},
        {vent::ActualHeatSource::ByLoadShare,
         "равного 40 Гкал (данных учета нет: рассчитано по загруженности вентустановок в году)."},
    };
    for (const auto& c : cases) {
        vent::ReportInputs in = sampleReport();
        in.actualHeatSource = c.source;
        EXPECT_TRUE(vent::reportFigures(in).verdict.endsWith(QString::fromUtf8(c.said))) << c.said;
        in.actualHeat = 10;
        EXPECT_TRUE(vent::reportFigures(in).verdict.contains("равного 10 Гкал (")) << c.said;
    }
}

// The q_v variant of the report is the window's: its design load, heater power and
// heat over the period are the calculation's own figures, in the table, at "28*" for
// the optimal row and in the conclusions, which repeat the tables' differences.
TEST(VentilationReport, TheQvVariantIsTheCalculationsOwn)
{
    // Казань, a block of flats with q_v 0,17: the load 0,09282 Gcal/h shows 0,093.
    vent::ChainInputs c = sampleChain();
    c.volume = 14000;
    c.qv = 0.17;
    c.indoorTemp = 21;
    c.outdoorTemp = -18;
    c.meanTemp = -5.2;
    c.workDays = 149;
    c.hoursPerDay = 24;
    c.supplyTemp = 95;
    c.returnTemp = 70;
    const vent::ChainResults r = vent::chain(c);
    ASSERT_EQ(kv::floatToStr(r.designLoad), "0,093");
    ASSERT_EQ(kv::floatToStr(r.periodHeat), "223,4");
    for (double co2 : {2500.0, 9000.0}) {
        vent::ReportInputs in = sampleReport();
        in.volume = c.volume;
        in.qv = c.qv;
        in.indoorTemp = c.indoorTemp;
        in.outdoorTemp = c.outdoorTemp;
        in.meanTemp = c.meanTemp;
        in.workDays = c.workDays;
        in.hoursPerDay = c.hoursPerDay;
        in.supplyTemp = c.supplyTemp;
        in.returnTemp = c.returnTemp;
        in.designLoad = r.designLoad;
        in.qvFlow = r.qvFlow;
        in.exchangeFlow = 4050;
        in.co2Flow = co2;
        in.unitsAir = 12000;
        in.recommended = 6000;
        in.actualHeat = 230;
        const vent::ReportFigures f = vent::reportFigures(in);
        EXPECT_EQ(*f.variants[1][1], r.designLoad);
        EXPECT_EQ(*f.variants[2][1], r.heaterPower);
        EXPECT_EQ(*f.variants[7][1], r.periodHeat); // 223,0 from q_v × V unrounded before
        EXPECT_EQ(f.co2HeaterPower, *f.variants[2][3]);
        EXPECT_EQ(f.recommendedSaving, f.recommendedDifferences[5][1]);
        EXPECT_EQ(kv::floatToStr(f.recommendedSaving), "49,2"); // 48,7 before
        EXPECT_EQ(f.unitsAgainstRecommended, f.recommendedDifferences[5][0]);
        EXPECT_EQ(f.unitsAgainstOptimal, f.optimalDifferences[5][0]);
        if (co2 < r.qvFlow) {
            ASSERT_TRUE(f.co2Saving);
            EXPECT_EQ(*f.co2Saving, f.optimalDifferences[5][1]);
            EXPECT_EQ(kv::floatToStr(f.co2HeaterPower), "52"); // 52,3 at "28*" beside 52 in the row before
        } else {
            EXPECT_EQ(*f.variants[7][3], r.periodHeat);
            EXPECT_EQ(f.co2HeaterPower, r.heaterPower);
        }
        // Both powers of a difference with the reserve factor: the units' 167,1 kW
        // printed without it are 251 kW with it, 126 kW above the recommended air's
        // 125 kW (not 167,1 − 125 = 42,1), and more air is more power in every row.
        EXPECT_EQ(*f.variants[2][0], 167.1);
        EXPECT_EQ(f.recommendedDifferences[0][0], 126);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(f.optimalDifferences[0][row] > 0, f.optimalDifferences[1][row] > 0) << co2 << " " << row;
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(f.recommendedDifferences[0][row] > 0, f.recommendedDifferences[1][row] > 0) << row;
    }
}

TEST(VentilationReport, ZeroDivisorsAreNamed)
{
    struct Case {
        double vent::ReportInputs::*field;
        double value;
        const char* named;
    } cases[] = {
        {&vent::ReportInputs::volume, 0, "объем здания"},
        {&vent::ReportInputs::outdoorTemp, 18, "разность температур внутреннего и наружного воздуха"},
        {&vent::ReportInputs::returnTemp, 130, "разность температур графика"},
        {&vent::ReportInputs::unitsAir, 0, "производительность вентустановок по воздуху"},
        {&vent::ReportInputs::qvFlow, 0, "объем приточного воздуха по уд. хар-ке"},
        {&vent::ReportInputs::recommended, 0, "рекомендуемый объем приточного воздуха"},
        {&vent::ReportInputs::exchangeFlow, 0, "расход воздуха по кратности воздухообмена"},
        {&vent::ReportInputs::hoursPerDay, 0, "потребление тепла вентустановками за отопительный период"},
        {&vent::ReportInputs::designLoad, 0, "потребление тепла по уд. хар-ке за отопительный период"},
    };
    for (const Case& c : cases) {
        vent::ReportInputs in = sampleReport();
        in.*c.field = c.value;
        try {
            vent::reportFigures(in);
            ADD_FAILURE() << c.named;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "Составление отчета невозможно\rРавно нулю: " + QString::fromUtf8(c.named));
        }
    }
}

} // namespace

namespace {

TEST(AutoControl, SizingSavingAndUnit)
{
    const vent::HeaterSizing once = vent::heaterSizing(5000, 0, 18, -26, 130, 70);
    EXPECT_EQ(kv::floatToStr(once.shownFlow), "1,1");
    EXPECT_EQ(kv::floatToStr(once.power), "94,4");
    EXPECT_EQ(kv::floatToStr(once.output), "0,1");
    const vent::HeaterSizing all = vent::heaterSizing(5000, 100, 18, -26, 130, 70);
    EXPECT_EQ(all.coolantFlow, 0);
    EXPECT_EQ(all.power, 0);
    EXPECT_THROW(vent::heaterSizing(5000, -1, 18, -26, 130, 70), ProgramError);
    EXPECT_THROW(vent::heaterSizing(5000, 0, 18, -26, 70, 70), ProgramError);

    const std::vector<vent::MixingUnit> units = {{"B", 5, 2, 3}, {"A", 1, 1, 2}};
    EXPECT_EQ(vent::pickMixingUnit(units, 0)->type, "A");
    EXPECT_EQ(vent::pickMixingUnit(units, 1)->type, "A");
    EXPECT_EQ(vent::pickMixingUnit(units, 1.01)->type, "B");
    EXPECT_FALSE(vent::pickMixingUnit(units, 5.01));

    // Q_p = 100, r = 15: Q_a = 85, S = 15.
    const vent::AutoControlSaving s = vent::autoControlSaving(1, 20, 20, 15, 20, 10, -20);
    EXPECT_EQ(s.before, 100);
    EXPECT_EQ(s.after, 85);
    EXPECT_EQ(s.saving, 15);
    const vent::AutoControlSaving sample = vent::autoControlSaving(0.25, 180, 10, 15, 18, -3.1, -26);
    EXPECT_EQ(kv::floatToStr(sample.before), "215,8");
    EXPECT_EQ(kv::floatToStr(sample.saving), "32,4");
    EXPECT_THROW(vent::autoControlSaving(1, 10, 10, 101, 20, 10, -20), ProgramError);
    EXPECT_THROW(vent::autoControlSaving(1, 10, 10, 15, 20, 10, 20), ProgramError);
}

} // namespace

// A conclusion names what the difference is: a saving, or an increase of the heat
// used, with the amount and never a negative saving.
TEST(VentilationReport, AConclusionNamesASavingOrAnIncrease)
{
    const struct {
        double difference;
        const char* sentence;
    } cases[] = {
        {49.2, "Экономия тепла при X: 49,2 Гкал."},
        {0, "Экономия тепла при X: 0 Гкал."},
        {-0.0, "Экономия тепла при X: 0 Гкал."},
        {-23.5, "Увеличение потребления тепла при X: 23,5 Гкал."},
        {-0.1, "Увеличение потребления тепла при X: 0,1 Гкал."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vent::heatChangeSentence(c.difference, QStringLiteral("при X"), QStringLiteral(" Гкал.")),
                  QString::fromUtf8(c.sentence))
            << c.difference;
}

// The simple payback is printed to the hundredth of a year, as the payback with the
// tariffs' growth beside it (0,87 beside 0,82, never 0,9), rounded as the subsystem
// rounds (half to even on the extended quotient).
TEST(MeasurePayback, SimplePaybackToTheHundredthOfAYear)
{
    const struct {
        double cost, saving, tariff;
        const char* years;
    } cases[] = {
        {120000, 94.8, 1450, "0,87"},  // 0,873
        {255000, 32.4, 1200, "6,56"},  // 6,558
        {796740, 115.1, 1000, "6,92"}, // 6,922
        {150000, 100, 1000, "1,5"},    // whole tenths keep their short form
        {0, 32.4, 1200, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::floatToStr(vent::simplePayback(c.cost, c.saving, c.tariff)), c.years) << c.cost;
}
