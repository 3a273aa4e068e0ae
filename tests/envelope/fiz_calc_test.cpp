// Normative physical wear by capital group and age.
#include "envelope/fiz_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>

TEST(PhysicalWearCalc, WearByGroupAndAgeRoundedToOneDecimal)
{
    const struct {
        int group;
        double years, wear;
    } cases[] = {
        {1, 10, 5.8},  {3, 50, 47.5}, {4, 50, 41.1}, {2, 50, 39.6},
        {1, 1, 0.6},   {2, 12.5, 8.6},  {4, 25, 18.7}, {1, 0, 0.0},
        {4, 0, 0.0},
        // Never more than whole: the formula passes 100 % within the service life of
        // groups 1 to 3 (group 1 between 115 and 116 years) and grows on after it.
        {1, 115, 99.4}, {1, 116, 100.0}, {1, 150, 100.0}, {2, 125, 100.0}, {3, 100, 100.0},
        {4, 100, 99.6}, {4, 101, 100.0}, {3, 1e9, 100.0},
    };
    for (const auto& c : cases) {
        const auto rate = fiz::wearRate(c.group);
        ASSERT_TRUE(rate.has_value()) << c.group;
        EXPECT_DOUBLE_EQ(kv::roundExt1(fiz::physicalWear(*rate, c.years)), c.wear)
            << "group " << c.group << ", " << c.years << " years";
    }
}

TEST(PhysicalWearCalc, OnlyTheFourGroupsHaveARate)
{
    EXPECT_DOUBLE_EQ(*fiz::wearRate(1), 0.0056);
    EXPECT_DOUBLE_EQ(*fiz::wearRate(2), 0.0066);
    EXPECT_DOUBLE_EQ(*fiz::wearRate(3), 0.00792);
    EXPECT_DOUBLE_EQ(*fiz::wearRate(4), 0.00685);
    for (int g : {0, 5, 9, -1})
        EXPECT_FALSE(fiz::wearRate(g).has_value()) << g;
}
