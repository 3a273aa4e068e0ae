// The insulation and window-replacement measures: thicknesses, the window saving,
// the transmission coefficient and the whole evaluation.
#include "envelope/eer_calc.h"

#include <gtest/gtest.h>

namespace {

// A school of 24 000 m³: walls R 1,5, attic floor 2,2, floor 2,0, windows 0,4 with
// a permeability of 6 kg/(m²·h), no skylights.
eer::Envelope school()
{
    eer::Envelope e;
    e.wallArea = 1200;
    e.atticArea = 800;
    e.floorArea = 800;
    e.windowArea = 300;
    e.doorArea = 20;
    e.skylightArea = 0;
    e.totalArea = 3120;
    e.volume = 24000;
    e.wallR = 1.5;
    e.roofR = 2.2;
    e.floorR = 2.0;
    e.windowR = 0.4;
    e.skylightR = 0;
    e.permeability = 6;
    return e;
}

} // namespace

TEST(InsulationMeasures, ThicknessesBringEachConstructionToItsNorm)
{
    struct Case {
        double normWall, wall, normRoof, roof, normFloor, floor;
        double expectedWall, expectedRoof, expectedFloor;
    };
    const Case cases[] = {
        {3.29, 1.5, 4.35, 2.2, 4.35, 2.0, 0.143, 0.097, 0.106},
        {3.29, 3.29, 4.35, 4.35, 4.35, 4.35, 0, 0, 0}, // already at the norm
        {2.0, 2.5, 4.0, 5.0, 4.0, 4.0, -0.04, -0.045, 0}, // above it: negative
    };
    for (const Case& c : cases) {
        const eer::Thicknesses t = eer::insulationThicknesses(c.normWall, c.wall, c.normRoof, c.roof, c.normFloor,
                                                              c.floor);
        EXPECT_DOUBLE_EQ(t.wall, c.expectedWall);
        EXPECT_DOUBLE_EQ(t.roof, c.expectedRoof);
        EXPECT_DOUBLE_EQ(t.floor, c.expectedFloor);
    }
}

TEST(InsulationMeasures, WindowReplacementSaving)
{
    struct Case {
        double r0, r1, area, g0;
        double efficiency, transmission, infiltration;
    };
    // 300 m², 214 days at 16 − (−3,1) °C.
    const Case cases[] = {
        {0.4, 0.59, 300, 6, 0.3566204938, 23.6930644068, 17.657568},
        // The same resistance still saves through the lower permeability …
        {0.4, 0.4, 300, 6, 0.1522842640, 0, 17.657568},
        // … and a permeability below 3,5 loses heat by infiltration.
        {0.4, 0.4, 300, 2, -0.1208053691, 0, -10.5945408},
    };
    for (const Case& c : cases) {
        const std::optional<eer::WindowSaving> s = eer::windowSaving(c.r0, c.r1, c.area, c.g0, 214, 19.1);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(s->efficiency, c.efficiency, 1e-9);
        EXPECT_NEAR(s->transmission, c.transmission, 1e-9);
        EXPECT_NEAR(s->infiltration, c.infiltration, 1e-6);
        EXPECT_DOUBLE_EQ(s->total(), s->transmission + s->infiltration);
    }
    EXPECT_FALSE(eer::windowSaving(0, 0.59, 300, 6, 214, 19.1).has_value());
    EXPECT_FALSE(eer::windowSaving(0.4, 0, 300, 6, 214, 19.1).has_value());
}

TEST(InsulationMeasures, TransmissionCoefficient)
{
    eer::Envelope e = school();
    const eer::ElementResistances base{1.5, 2.2, 2.0, 0.4, 0};
    // (1200/1,5 + 800/2,2 + 800/2 + 300/0,4 + 20/0,9) / 3120; the door with 0,6 × 1,5.
    EXPECT_DOUBLE_EQ(*eer::transmissionCoefficient(e, base), 0.749);
    // The door keeps the envelope's own wall resistance when the wall is insulated.
    eer::ElementResistances insulated = base;
    insulated.wall = 3.29;
    EXPECT_DOUBLE_EQ(*eer::transmissionCoefficient(e, insulated), 0.609);

    // Skylights without area add nothing whatever their resistance …
    EXPECT_TRUE(eer::transmissionCoefficient(e, base).has_value());
    // … but an element with area and no resistance cannot be counted.
    e.skylightArea = 10;
    EXPECT_FALSE(eer::transmissionCoefficient(e, base).has_value());
    EXPECT_FALSE(eer::transmissionCoefficient(eer::Envelope{}, base).has_value());
}

TEST(InsulationMeasures, WholeEvaluation)
{
    const eer::Evaluation ev = eer::evaluate(school(), {0.143, 0.097, 0.106}, 0.59, 0.115, 0.412, 0.044);
    ASSERT_EQ(ev.fault, eer::Fault::None);
    EXPECT_DOUBLE_EQ(ev.wallR, 3.29);
    EXPECT_DOUBLE_EQ(ev.roofR, 4.36);
    EXPECT_DOUBLE_EQ(ev.floorR, 4.36);
    const double characteristics[] = {ev.wall, ev.roof, ev.floor, ev.insulated, ev.windows, ev.all, ev.actual};
    const double expected[] = {0.348, 0.386, 0.381, 0.289, 0.35, 0.226, 0.412};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(characteristics[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(ev.wallPercent, 15.5);
    EXPECT_DOUBLE_EQ(ev.roofPercent, 6.2);
    EXPECT_DOUBLE_EQ(ev.floorPercent, 7.6);
    EXPECT_DOUBLE_EQ(ev.insulatedPercent, 29.9);
    EXPECT_DOUBLE_EQ(ev.combinedPercent, 34.3);
    EXPECT_DOUBLE_EQ(ev.insulationSaving, 0.299);
    EXPECT_DOUBLE_EQ(ev.envelopeSaving, 0.451);
    EXPECT_DOUBLE_EQ(ev.consumptionAfter, 0.226);
}

TEST(InsulationMeasures, ConstructionsAtTheirNormDoNotSave)
{
    // No thickness: the characteristics are the calculated one scaled to the actual.
    const eer::Envelope e = school();
    const double calculated = (0.749 + eer::infiltrationCoefficient(e, e.permeability)) * (e.totalArea / e.volume);
    const eer::Evaluation ev = eer::evaluate(e, {0, 0, 0}, 0.4, calculated, 0.115, 0);
    ASSERT_EQ(ev.fault, eer::Fault::None);
    EXPECT_DOUBLE_EQ(ev.insulated, 0.115);
    EXPECT_DOUBLE_EQ(ev.insulationSaving, 0);
    EXPECT_DOUBLE_EQ(ev.insulatedPercent, 0);
    // A negative thickness raises the characteristic.
    const eer::Evaluation worse = eer::evaluate(e, {-0.04, 0, 0}, 0.4, calculated, 0.115, 0);
    EXPECT_GT(worse.wall, 0.115);
    EXPECT_LT(worse.insulationSaving, 0);
}

TEST(InsulationMeasures, ZeroDivisorsAreFaults)
{
    struct Case {
        const char* name;
        eer::Envelope e;
        double qCalculated, qActual;
        eer::Fault expected;
    };
    eer::Envelope noVolume = school();
    noVolume.volume = 0;
    eer::Envelope noTotal = school();
    noTotal.totalArea = 0;
    eer::Envelope noWall = school();
    noWall.wallR = 0; // the door counts with 0,6 × the wall's own resistance
    const Case cases[] = {
        {"volume", noVolume, 0.115, 0.412, eer::Fault::NoGeometry},
        {"total area", noTotal, 0.115, 0.412, eer::Fault::NoGeometry},
        {"areas", eer::Envelope{}, 0.115, 0.412, eer::Fault::NoGeometry},
        {"calculated", school(), 0, 0.412, eer::Fault::NoCalculated},
        {"actual", school(), 0.115, 0.0004, eer::Fault::NoActual}, // rounds to 0
        {"wall", noWall, 0.115, 0.412, eer::Fault::ZeroResistance},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eer::evaluate(c.e, {0.143, 0.097, 0.106}, 0.59, c.qCalculated, c.qActual, 0).fault, c.expected)
            << c.name;
}
