// Frame kinds of the light openings, the total envelope area and the normative
// specific heating characteristic by number of floors.
#include "envelope/rost_calc.h"

#include <gtest/gtest.h>

namespace {

// Frame-kind names are compared as exact strings: a trailing space or a capital letter names no
// kind, as the checks of frameKindCode below show.
const QString kWood = "деревянные";
const QString kSteel = "стальные";
const QString kWoodK = "деревянные с К-стеклом";
const QString kSteelK = "стальные с К-стеклом";
const QString kWoodI = "деревянные с И-стеклом";
const QString kSteelI = "стальные с И-стеклом";
const QString kWoodArgon = "деревянные с К-стеклом заполненные аргоном";
const QString kSteelArgon = "стальные с К-стеклом заполненные аргоном";

// A building type whose value grows with the floors, so each column is told apart.
const rost::FloorNorms kNorms = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};

} // namespace

TEST(WindowsCalc, FrameKindsOfEachSet)
{
    // Each set number maps to its own ordered list of frame kinds, and the order is checked too.
    // Set numbers outside 1 to 9, such as 0, 10 or -1, give an empty list.
    const struct {
        int pod;
        QStringList kinds;
    } cases[] = {
        {1, {kWood, kSteel}},
        {2, {kWood, kWoodK}},
        {3, {kWood, kSteel, kWoodK}},
        {4, {kSteel}},
        {5, {"без переплета"}},
        {6, {kWood, kSteel, kWoodK, kSteelK, kWoodI, kSteelI}},
        {7, {kWood, kSteel, kWoodK, kSteelK, kWoodArgon, kSteelArgon, kWoodI, kSteelI}},
        {8, {kWood, kWoodK, kWoodArgon, kWoodI}},
        {9, {kWood}},
        {0, {}},
        {10, {}},
        {-1, {}},
    };
    // Streaming the set number makes a failing case name its own number.
    for (const auto& c : cases)
        EXPECT_EQ(rost::frameKinds(c.pod), c.kinds) << c.pod;
}

TEST(WindowsCalc, FrameKindCodeAndCatalogColumn)
{
    const struct {
        QString kind;
        int code;
        QString field;
    } cases[] = {
        {kWood, 1, "tdp"},      {kSteel, 2, "tap"},       {"без переплета", 3, "Tbp"},
        {kWoodK, 4, "Ttd"},     {kSteelK, 5, "Tta"},      {kWoodI, 6, "Tmd"},
        {kSteelI, 7, "Tma"},    {kWoodArgon, 8, "Ttdd"},  {kSteelArgon, 9, "Ttda"},
    };
    for (const auto& c : cases) {
        // Asserting the code first stops the test at a wrong code, before that code is used to
        // look up the catalog column.
        ASSERT_EQ(rost::frameKindCode(c.kind), c.code) << c.kind.toStdString();
        EXPECT_EQ(rost::frameKindField(c.code), c.field) << c.code;
    }
    // Texts naming no frame kind, and codes outside the kinds.
    for (const QString& text : {QString(), QString("деревянные "), QString("Деревянные"), QString("пластиковые")})
        EXPECT_FALSE(rost::frameKindCode(text).has_value()) << text.toStdString();
    // Codes outside 1 to 9 have no catalog column, so the field name comes back empty.
    for (int code : {0, 10, -1})
        EXPECT_TRUE(rost::frameKindField(code).isEmpty()) << code;
}

TEST(WindowsCalc, TotalAreaIsTheSumOfTheSixAreas)
{
    // The sum here is 100 + 10 + 10 + 10 + 1 + 0 = 131.
    EXPECT_DOUBLE_EQ(rost::totalArea({100, 10, 10, 10, 1, 0}), 131);
    EXPECT_DOUBLE_EQ(rost::totalArea({0, 0, 0, 0, 0, 0}), 0);
    // The sum here is 1250.5 + 400 + 400 + 310.25 + 12 + 0.75 = 2373.5.
    EXPECT_DOUBLE_EQ(rost::totalArea({1250.5, 400, 400, 310.25, 12, 0.75}), 2373.5);
    // Decimal fractions add up to what the user expects to read.
    EXPECT_DOUBLE_EQ(rost::totalArea({0.1, 0.2, 0, 0, 0, 0}), 0.3);
}

TEST(WindowsCalc, NormativeConsumptionByFloors)
{
    // Whole floor counts from 1 to 11 take their own column. Any count of 12 or more, 12.5
    // included, takes the last column, 112. A fractional count below 12, or a count below 1, gives
    // 0.
    const struct {
        double floors;
        double expected;
    } cases[] = {
        {1, 101},  {2, 102},  {5, 105},   {11, 111},  {12, 112}, {12.5, 112}, {40, 112},
        {2.5, 0},  {0, 0},    {0.5, 0},   {-3, 0},    {11.9, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rost::normativeConsumption(kNorms, c.floors), c.expected) << c.floors;
}

TEST(WindowsCalc, NormativeCharacteristicInKcalPerHour)
{
    // The characteristic is rounded to the nearest hundredth, not cut off: 0.22888 becomes 0.23
    // and 9.9514 becomes 9.95.
    const struct {
        double consumption;
        double expected;
    } cases[] = {
        {1000, 9.95}, // 9,9514…
        {42, 0.42},   // 0,41796…
        {39.3, 0.39}, // 0,39109…
        {23, 0.23},   // 0,22888…
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rost::normativeCharacteristic(c.consumption), c.expected) << c.consumption;
}
