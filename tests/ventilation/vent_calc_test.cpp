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
    EXPECT_EQ(shown, QStringList({"1200", "900", "3000", "0,044", "3226", "-2026", "76", "1,1", "38"}));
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

} // namespace
