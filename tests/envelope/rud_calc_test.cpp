// The building's heat-transfer coefficients and specific heating characteristics,
// and the reference characteristic interpolated in the building-type catalog.
#include "envelope/rud_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

namespace {

rud::Inputs school()
{
    rud::Inputs in;
    in.areas = {1200, 600, 600, 300, 20, 0};
    in.totalEnvelopeArea = 2720;
    in.heatedVolume = 12000;
    in.resistances = {1.5, 2.5, 2.0, 0.45, 0};
    in.normResistances = {3.29, 4.35, 4.35, 0.53, 0.41};
    in.windowAirPermeability = 10;
    in.requiredCharacteristic = 0.4;
    return in;
}

} // namespace

TEST(RudTransmission, ElementsWithoutAreaAddNothingAndTheDoorTakesSixTenthsOfTheWall)
{
    struct Case {
        const char* name;
        rud::Areas areas;
        rud::Resistances r;
        double expected;
    };
    const Case cases[] = {
        // 100 / 2 + 10 / (0,6 · 2) = 58,333…; / 110 = 0,5303
        {"door beside walls", {100, 0, 0, 0, 10, 0}, {2, 0, 0, 0, 0}, 0.53},
        // No doors, no skylights (their resistance may be anything, 0 too).
        // 500 + 125 + 125 + 400 = 1150 over 2200 m²
        {"four elements", {1000, 500, 500, 200, 0, 0}, {2, 4, 4, 0.5, 0}, 0.523},
        {"skylights", {0, 100, 0, 0, 0, 50}, {0, 4, 0, 0, 0.25}, 1.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rud::transmissionCoefficient(c.areas, c.r), c.expected) << c.name;
}

TEST(RudTransmission, MissingDivisorsAreReported)
{
    EXPECT_THROW(rud::transmissionCoefficient({}, {2, 2, 2, 2, 2}), ProgramError);
    try {
        rud::transmissionCoefficient({100, 0, 0, 20, 0, 0}, {2, 0, 0, 0, 0});
        FAIL() << "a window without resistance was accepted";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "Расчет не может быть произведен\rНе задано сопротивление теплопередаче окон");
    }
    // A door with walls of no resistance.
    EXPECT_THROW(rud::transmissionCoefficient({0, 100, 0, 0, 5, 0}, {0, 2, 0, 0, 0}), ProgramError);
    EXPECT_THROW(rud::infiltrationCoefficient(10, 0, 5, 0), ProgramError);
}

TEST(RudCharacteristics, ReducedCoefficientAddsTheRoundedTransmissionToTheUnroundedInfiltration)
{
    // Walls and one window give a transmission sum of 0,41249, the window's air
    // permeability an infiltration of 0,10049 over 100 m².
    rud::Inputs in;
    in.areas = {99, 0, 0, 1, 0, 0};
    in.resistances = {99 / 40.249, 0, 0, 1, 0};
    in.normResistances = {99 / 40.249, 0, 0, 1, 0};
    in.totalEnvelopeArea = 100;
    in.heatedVolume = 10;
    in.windowAirPermeability = 0.10049 * 100 / 0.24;
    const rud::Characteristics c = rud::characteristics(in);
    EXPECT_DOUBLE_EQ(c.transmission, 0.412);
    EXPECT_NEAR(c.infiltration, 0.10049, 1e-12);
    EXPECT_NEAR(c.reduced, 0.51249, 1e-12);
    EXPECT_EQ(kv::floatToStr(kv::roundExt3(c.reduced)), "0,512");
    // q from 0,51249, not from the shown 0,512: 5,1249 → 5,125.
    EXPECT_EQ(kv::floatToStr(kv::roundExt3(c.calculated)), "5,125");
}

TEST(RudCharacteristics, DesignValueIsCappedAtTheNormativeOne)
{
    rud::Inputs in = school();
    // K_tr = (800 + 240 + 300 + 666,67 + 22,22) / 2720 = 0,746; K_inf = 300 · 10 · 0,24 / 2720
    const rud::Characteristics c = rud::characteristics(in);
    EXPECT_DOUBLE_EQ(c.transmission, 0.746);
    EXPECT_EQ(kv::floatToStr(kv::roundExt3(c.infiltration)), "0,265");
    EXPECT_EQ(kv::floatToStr(kv::roundExt3(c.calculated)), "0,229");
    // Normative: (364,74 + 137,93 + 137,93 + 566,04 + 10,13) / 2720 = 0,447; + 0,1324 → 0,131
    const double uncapped = c.design;
    EXPECT_EQ(kv::floatToStr(kv::roundExt3(uncapped)), "0,131");

    struct Case {
        double required;
        double expected;
    };
    for (const Case& k : {Case{0.4, uncapped}, Case{0.1, 0.1}, Case{uncapped, uncapped},
                          // A type the norm has no value for (0) caps nothing.
                          Case{0, uncapped}}) {
        in.requiredCharacteristic = k.required;
        EXPECT_DOUBLE_EQ(rud::characteristics(in).design, k.expected) << k.required;
    }
}

TEST(RudCharacteristics, NoVolumeOrNoEnvelopeIsReported)
{
    rud::Inputs in = school();
    in.heatedVolume = 0;
    EXPECT_THROW(rud::characteristics(in), ProgramError);
    in = school();
    in.totalEnvelopeArea = 0;
    EXPECT_THROW(rud::characteristics(in), ProgramError);
    in = school();
    in.normResistances.window = 0;
    EXPECT_THROW(rud::characteristics(in), ProgramError);
}

TEST(RudReference, StraightLineBetweenTheNeighbouringVolumes)
{
    // Administrative buildings of the catalog, given out of order.
    const std::vector<rud::VolumeRow> rows = {{10000, 0.44}, {5000, 0.5}, {25000, 0.37}, {15000, 0.41}};
    struct Case {
        double volume;
        double expected;
    };
    const Case cases[] = {
        {10000, 0.44},   // a catalog volume gives its own value
        {5000, 0.5},     // also the first row of the type
        {7500, 0.47},    // halfway between 5000 and 10000
        {20000, 0.39},   // halfway between 15000 and 25000
        {2000, 0.5},     // below the catalog: its smallest building
        {100000, 0.37},  // above: its largest
    };
    for (const Case& c : cases) {
        const std::optional<double> q = rud::referenceCharacteristic(rows, c.volume);
        ASSERT_TRUE(q.has_value()) << c.volume;
        EXPECT_NEAR(*q, c.expected, 1e-12) << c.volume;
    }
    EXPECT_FALSE(rud::referenceCharacteristic({}, 5000).has_value());
}
