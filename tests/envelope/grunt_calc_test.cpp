// The zone method of the floor on the ground: checks, single rectangles, the
// junction cases of the L, T and U outlines and the resulting resistance.
#include "envelope/grunt_calc.h"
#include "platform/text/numtext.h"

#include <QStringList>
#include <gtest/gtest.h>

using grunt::Check;
using grunt::Lengths;
using grunt::Scheme;
using grunt::Zones;

namespace {

// What the window shows: areas, their sum, Rf and Rf in W units, each rounded to 0,01.
QStringList shown(const Zones& z)
{
    QStringList texts;
    for (double v : {z.z1, z.z2, z.z3, z.z4, z.sum()})
        texts << kv::floatToStr(kv::roundExt2(v));
    const std::optional<double> rf = grunt::floorResistance(z);
    texts << (rf ? kv::floatToStr(kv::roundExt2(*rf)) : QStringLiteral("-"));
    texts << (rf ? kv::floatToStr(kv::roundExt2(grunt::toWattResistance(*rf))) : QStringLiteral("-"));
    return texts;
}

struct FloorCase {
    const char* name;
    Scheme scheme;
    Lengths lengths;
    double h, s;
    QStringList expected; // A1 … A4, A, Rf, Rf in W units
};

} // namespace

TEST(FloorOnGround, WholeFloorsOfEveryOutline)
{
    const FloorCase cases[] = {
        {"rectangle on the ground", Scheme::Rectangle, {15, 45}, 0, 0,
         {"240", "192", "160", "99", "691", "4,42", "3,8"}},
        {"rectangle below ground", Scheme::Rectangle, {15, 45}, 3, 0.5,
         {"248", "228", "200", "304", "980", "5,35", "4,6"}},
        {"small rectangle", Scheme::Rectangle, {6, 7}, 1, 0, {"64", "20", "0", "0", "84", "2,84", "2,44"}},
        {"L on the ground", Scheme::LShape, {20, 30, 8, 10}, 0, 0,
         {"208", "152", "44", "0", "404", "3,42", "2,94"}},
        {"L below ground", Scheme::LShape, {20, 30, 8, 10}, 3, 0.5,
         {"216", "188", "160", "79", "643", "4,44", "3,82"}},
        {"T on the ground", Scheme::TShape, {30, 20, 10, 12}, 0, 0,
         {"256", "192", "124", "0", "572", "3,73", "3,21"}},
        {"U on the ground", Scheme::UShape, {40, 30, 30, 12, 12, 12}, 0, 0,
         {"368", "304", "272", "0", "944", "4,01", "3,45"}},
        {"U with walls and ground", Scheme::UShape, {40, 30, 30, 12, 12, 12}, 1.5, 0.4,
         {"376,6", "321,6", "289,6", "145,64", "1133,44", "4,48", "3,86"}},
    };
    for (const FloorCase& c : cases) {
        ASSERT_EQ(grunt::validate(c.scheme, c.lengths, c.h), Check::Ok) << c.name;
        EXPECT_EQ(shown(grunt::floorZones(c.scheme, c.lengths, c.h, c.s)), c.expected) << c.name;
    }
}

TEST(FloorOnGround, RectangleZonesFallAwayInNarrowParts)
{
    struct Case {
        double x, y, h;
        Zones expected;
    };
    const Case cases[] = {
        {20, 20, 0, {160, 112, 80, 64}},  // all four zones
        {10, 20, 0, {120, 72, 24, 0}},    // narrower than 12 m: no zone IV
        {6, 20, 0, {104, 32, 0, 0}},      // narrower than 8 m: no zone III
        {3, 20, 0, {76, 0, 0, 0}},        // narrower than 4 m: zone I only
        {1, 20, 1, {78, 0, 0, 0}},        // 1·20 + 2·1·21 + 16 with walls below ground
        {1, 20, 3, {100, 62, 0, 0}},      // 2 < h: zone II over the floor
    };
    for (const Case& c : cases) {
        const Zones z = grunt::rectangleZones(c.x, c.y, c.h);
        EXPECT_DOUBLE_EQ(z.z1, c.expected.z1) << c.x << "x" << c.y << " h " << c.h;
        EXPECT_DOUBLE_EQ(z.z2, c.expected.z2) << c.x << "x" << c.y << " h " << c.h;
        EXPECT_DOUBLE_EQ(z.z3, c.expected.z3) << c.x << "x" << c.y << " h " << c.h;
        EXPECT_DOUBLE_EQ(z.z4, c.expected.z4) << c.x << "x" << c.y << " h " << c.h;
    }
}

TEST(FloorOnGround, ChecksLengthsBeforeTheHeight)
{
    struct Case {
        Scheme scheme;
        Lengths l;
        double h;
        Check expected;
    };
    const Case cases[] = {
        {Scheme::Rectangle, {0, 45}, 0, Check::ZeroLengths},
        {Scheme::Rectangle, {15, 0}, 5, Check::ZeroLengths},
        {Scheme::Rectangle, {15, 45}, 4, Check::Ok},
        {Scheme::Rectangle, {15, 45}, 4.01, Check::GroundTooHigh},
        {Scheme::Rectangle, {15, 45}, -1, Check::Ok}, // negative heights pass
        {Scheme::LShape, {10, 5, 6, 3}, 5, Check::BadLengths},
        {Scheme::LShape, {10, 8, 6, 10}, 0, Check::BadLengths}, // a must exceed d
        {Scheme::LShape, {0, 0, 0, 0}, 0, Check::BadLengths},
        {Scheme::LShape, {20, 30, 8, 10}, 4.5, Check::GroundTooHigh},
        {Scheme::UShape, {24, 30, 30, 12, 12, 12}, 0, Check::BadLengths}, // e + f = a
        {Scheme::UShape, {40, 12, 30, 12, 12, 12}, 0, Check::BadLengths}, // b = d
        {Scheme::UShape, {40, 30, 12, 12, 12, 12}, 0, Check::BadLengths}, // c = d
        {Scheme::UShape, {40, 30, 30, 12, 12, 12}, 2, Check::Ok},
        {Scheme::TShape, {12, 20, 10, 12}, 0, Check::BadLengths},
        {Scheme::TShape, {30, 0, 0, 12}, 0, Check::Ok}, // zero lengths pass outside the rectangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(grunt::validate(c.scheme, c.l, c.h), c.expected)
            << int(c.scheme) << " " << c.l.a << " " << c.l.b << " h " << c.h;
}

TEST(FloorOnGround, JunctionWithoutACaseKeepsTheTotal)
{
    const Zones empty;
    const Zones some{10, 0, 0, 0};
    EXPECT_FALSE(grunt::joinZones(some, empty, some, 5, 0, 0, 8).has_value());
    // An L with a negative width passes the check, but its first part has no zone
    // I: the floor stays at zero and its resistance is undefined, not 0/0.
    ASSERT_EQ(grunt::validate(Scheme::LShape, {10, 10, -10, 2}, 0), Check::Ok);
    const Zones z = grunt::floorZones(Scheme::LShape, {10, 10, -10, 2}, 0, 0);
    EXPECT_EQ(z.sum(), 0);
    EXPECT_FALSE(grunt::floorResistance(z).has_value());
    EXPECT_FALSE(grunt::floorResistance(Zones{}).has_value());
}

TEST(FloorOnGround, HeightOfTwoUsesTheShallowRules)
{
    // Case 1 of a junction: h = 2 takes off (2h − 2s)(t − 2s) = 4·5 from zone I; the
    // rule for deeper floors would take (2 − 2s)(t − 2s) = 2·5.
    const Zones part{10, 0, 0, 0};
    const std::optional<Zones> joined = grunt::joinZones(part, part, part, 5, 0, 2, 0);
    ASSERT_TRUE(joined.has_value());
    EXPECT_DOUBLE_EQ(joined->z1, 0);
    const std::optional<Zones> deeper = grunt::joinZones(part, part, part, 5, 0, 2.5, 0);
    ASSERT_TRUE(deeper.has_value());
    EXPECT_DOUBLE_EQ(deeper->z1, 10);
}
