// Resistances of the layered constructions: totals from the shown layer values,
// coefficients, the recalculation, catalog conductivities and the layer recount.
#include "envelope/rok_calc.h"

#include <gtest/gtest.h>

using rok::Element;

// Each layer resistance is the first argument over the second, shown to hundredths: 0.38 / 0.52 =
// 0.7307… shows as 0.73, and 0.25 / 0.6 = 0.4167… shows as 0.42.
TEST(RokCalc, LayerResistanceShownToHundredths)
{
    EXPECT_DOUBLE_EQ(rok::shown(rok::layerResistance(0.38, 0.52)), 0.73);
    EXPECT_DOUBLE_EQ(rok::shown(rok::layerResistance(1, 1)), 1);
    EXPECT_DOUBLE_EQ(rok::shown(rok::layerResistance(0.25, 0.6)), 0.42);
}

TEST(RokCalc, InsertedTotalAndCoefficient)
{
    struct Case {
        std::vector<double> layers;
        Element element;
        double total;
        double k;
    };
    // The total is the sum of the layer values plus a constant for the element. For the wall that
    // constant is 0.18384, so 0.73 gives 0.91. K is one over the total: 1 / 0.91 = 1.0989… shows
    // as 1.1.
    const Case cases[] = {
        {{0.73}, Element::Wall, 0.91, 1.1},
        {{0.73}, Element::Roof, 0.96, 1.04},
        {{0.73}, Element::Floor, 1.06, 0.94},
        // The rounded layer values are added, not the exact quotients.
        {{0.73, 0.73}, Element::Wall, 1.64, 0.61},
        {{1, 0, 0, 0, 0}, Element::Wall, 1.18, 0.85},
        {{1}, Element::Roof, 1.23, 0.81},
        {{1}, Element::Floor, 1.33, 0.75},
    };
    for (const Case& c : cases) {
        const double total = rok::insertedTotal(c.layers, c.element);
        EXPECT_DOUBLE_EQ(total, c.total) << c.layers.size() << " " << int(c.element);
        ASSERT_TRUE(rok::coefficient(total).has_value());
        EXPECT_DOUBLE_EQ(*rok::coefficient(total), c.k) << c.total;
    }
    // A zero total gives no coefficient rather than a division by zero.
    EXPECT_FALSE(rok::coefficient(0).has_value());
}

TEST(RokCalc, Recalculation)
{
    // The recalculation publishes the unrounded total and takes K from it.
    const rok::Recalculation wall = rok::recalculate({0.73, 0, 0, 0, 0}, Element::Wall);
    // 0.73 + 0.18384 = 0.91384 is kept unrounded, while the total shows 0.91.
    EXPECT_NEAR(wall.published, 0.91384, 1e-12);
    EXPECT_DOUBLE_EQ(wall.total, 0.91);
    ASSERT_TRUE(wall.coefficient.has_value());
    EXPECT_DOUBLE_EQ(*wall.coefficient, 1.09); // 1 / 0,91384, not 1 / 0,91

    // The floor's constant is 0.325641, so 0.5 + 0.25 + 0.325641 = 1.075641, which shows as 1.08.
    // K is 1 / 1.075641 = 0.9297…, which shows as 0.93.
    const rok::Recalculation floor = rok::recalculate({0.5, 0.25, 0, 0, 0}, Element::Floor);
    EXPECT_NEAR(floor.published, 1.075641, 1e-12);
    EXPECT_DOUBLE_EQ(floor.total, 1.08);
    EXPECT_DOUBLE_EQ(*floor.coefficient, 0.93);

    // All-zero layers give zero, not the element's constant on its own, and so no coefficient.
    const rok::Recalculation none = rok::recalculate({0, 0, 0, 0, 0}, Element::Roof);
    EXPECT_EQ(none.published, 0);
    EXPECT_EQ(none.total, 0);
    EXPECT_FALSE(none.coefficient.has_value());
}

TEST(RokCalc, CatalogConductivityByOperatingConditions)
{
    struct Case {
        double tpa, tpb;
        const char* conditions;
        std::optional<double> expected;
    };
    // Conditions А take the first value and Б the second, each times 0.86 and rounded: 0.87 · 0.86
    // = 0.7482 gives 0.75, and 0.99 · 0.86 = 0.8514 gives 0.85. An empty string or the Latin
    // letter gives no value.
    const Case cases[] = {
        {0.87, 0.99, "А", 0.75}, {0.87, 0.99, "Б", 0.85}, {1.92, 2.04, "А", 1.65},
        {0, 0, "А", 0.0},        {0.87, 0.99, "", std::nullopt}, {0.87, 0.99, "A", std::nullopt}, // Latin A
    };
    for (const Case& c : cases) {
        const auto got = rok::catalogConductivity(c.tpa, c.tpb, QString::fromUtf8(c.conditions));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.conditions;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.tpa << c.conditions;
        }
    }
}

TEST(RokCalc, BaseLettersAndLayerRecount)
{
    // 1, 2 and 3 are the wall, the roof and the floor; any other number gives an empty letter.
    EXPECT_EQ(rok::baseLetter(1), "С");
    EXPECT_EQ(rok::baseLetter(2), "Ч");
    EXPECT_EQ(rok::baseLetter(3), "П");
    EXPECT_EQ(rok::baseLetter(0), "");
    EXPECT_EQ(rok::baseLetter(4), "");

    // The result is one more than the count of leading non-zero strings. In {"1,2","0","0,5","0"}
    // the count stops at the second string, so the later "0,5" is ignored and the result is 2.
    EXPECT_EQ(rok::recountLayers({"0", "0", "0", "0"}), 1);
    EXPECT_EQ(rok::recountLayers({"1,2", "0", "0,5", "0"}), 2);
    EXPECT_EQ(rok::recountLayers({"1", "1", "1", "0"}), 4);
    EXPECT_EQ(rok::recountLayers({"1", "1", "1", "1"}), 5);
}

// The layers a construction shows: its leading conductivity boxes that hold a
// non-zero value; a box that is empty or reads 0 ends them.
TEST(RokCalc, LayersShownCountTheLeadingNonZeroConductivities)
{
    const struct {
        QStringList boxes;
        int layers;
    } cases[] = {
        {{"0", "0", "0", "0", "0"}, 0},
        {{"", "", "", "", ""}, 0},
        {{"0,0", "1", "1", "0", "0"}, 0},
        {{"0,7", "0", "0", "0", "0"}, 1},
        {{"1", "1", "0", "1", "0"}, 2},
        {{"1", "0,52", "", "1", "1"}, 2},
        {{"1", "1", "1", "0", "0"}, 3},
        {{"1", "1", "1", "1", "1"}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rok::layersShown(c.boxes), c.layers) << c.boxes.join('|').toStdString();
}

// The layer object creation writes (no material, 1/1/1, alone) stands for none.
TEST(RokCalc, CreationPlaceholderIsTheLoneNamelessLayerOfOnes)
{
    EXPECT_TRUE(rok::isCreationPlaceholder(1, "", "1", "1", "1"));
    // A name of only spaces counts as nameless.
    EXPECT_TRUE(rok::isCreationPlaceholder(1, " ", "1", "1", "1"));
    EXPECT_FALSE(rok::isCreationPlaceholder(2, "", "1", "1", "1"));
    // The count must be exactly one, and each value must read "1"; an empty value fails.
    EXPECT_FALSE(rok::isCreationPlaceholder(0, "", "1", "1", "1"));
    EXPECT_FALSE(rok::isCreationPlaceholder(1, "Кирпич", "1", "1", "1"));
    EXPECT_FALSE(rok::isCreationPlaceholder(1, "", "0,7", "1", "1"));
    EXPECT_FALSE(rok::isCreationPlaceholder(1, "", "1", "0,51", "1"));
    EXPECT_FALSE(rok::isCreationPlaceholder(1, "", "1", "1", "0,73"));
    EXPECT_FALSE(rok::isCreationPlaceholder(1, "", "1", "1", ""));
}
