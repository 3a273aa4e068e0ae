/*
 * Tests the block of program-wide values reached through pv(). resetProgramValues puts every value
 * back to its default, applyMainWindowStartValues sets the main window's start values on top of
 * that, and fillEconomicIndexTables fills the tariff and cost index tables. The fixture resets
 * before and after each test because pv() hands back the same object every time, so a value left
 * by one test would otherwise reach the next. Each array member checks its index and throws
 * ProgramError when the index is outside its bounds.
 */
#include "data/globals.h"

#include <gtest/gtest.h>

namespace {

class ProgramValuesTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
};

TEST_F(ProgramValuesTest, MainWindowStartValues)
{
    // v is a reference, so the case table below reads the values as they stand after the start
    // values were applied.
    ProgramValues& v = pv();
    // Values a previous run of the start could have left behind.
    v.workFolderConfigured = 1;
    // Nonzero values are set first so that the expected zeros prove the start clears them, not
    // just that they began at zero.
    v.wizardStopMode = 1;
    applyMainWindowStartValues();

    // Integer and floating values are all widened to double so that one table can hold both kinds;
    // EXPECT_EQ then compares them exactly.
    struct Case { const char* name; double actual; double expected; };
    const Case cases[] = {
        {"chainEditState", double(v.chainEditState), -2},
        {"envelopeElement", double(v.envelopeElement), 1},
        {"materialSource", double(v.materialSource), 1},
        {"cashFlowChartMeasure", double(v.cashFlowChartMeasure), 1},
        {"specificHeatCharCalculated", v.specificHeatCharCalculated, 0.32},
        {"specificHeatCharReference", v.specificHeatCharReference, 0.32},
        {"specificHeatCharNormative", v.specificHeatCharNormative, 0.32},
        {"workFolderConfigured", double(v.workFolderConfigured), 0},
        {"wizardStopMode", double(v.wizardStopMode), 0},
        {"wallLayerCount", double(v.wallLayerCount), 0},
        {"silentRecalc", double(v.silentRecalc), 0},
        // Not touched by the start: still zero.
        {"hwsObjectMode", double(v.hwsObjectMode), 0},
        {"objectState[169]", v.objectState[169], 0},
        {"tariffIndex[0]", v.tariffIndex[0], 0},
        {"teoTariffFactor[1][1]", v.teoTariffFactor[1][1], 0},
        {"measureSavings.insulation", v.measureSavings.insulation, 0},
        {"heatingPeriodDays", v.heatingPeriodDays, 0},
        {"auditedPeriodDays", v.auditedPeriodDays, 0},
        // Catalog filter settings of the catalog windows.
        {"pumpMaterialFilter", double(v.pumpMaterialFilter), 1},
        {"pumpTypeFilter", double(v.pumpTypeFilter), 1},
        {"pumpKindFilter", double(v.pumpKindFilter), 0},
        {"mixerFilterMixing", double(v.mixerFilterMixing), 2},
        {"mixerFilterRegulator", double(v.mixerFilterRegulator), 2},
        {"mixerFilterPower", double(v.mixerFilterPower), 1},
    };
    // Strings and booleans do not fit the double-only Case, so they are checked one by one after
    // the loop.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_TRUE(v.operatingConditions.isEmpty());
    EXPECT_TRUE(v.objectTexts[30].isEmpty());
    EXPECT_FALSE(v.mixerRemoteOnly);
    EXPECT_FALSE(v.mixerSwivelOnly);
}

// Reset restores defaults rather than zeros: pumpTypeFilter comes back as 1, not 0.
TEST_F(ProgramValuesTest, ResetClearsEverything)
{
    pv().objectState[5] = 3.5;
    pv().findingsList[10] = QStringLiteral("замечание");
    pv().measureSavings.envelope = 0.2;
    pv().pumpTypeFilter = 3;
    resetProgramValues();
    EXPECT_EQ(pv().objectState[5], 0);
    EXPECT_TRUE(pv().findingsList[10].isEmpty());
    // The comparison relies on TMeasureSavings having operator==; a default-built value is the
    // expected cleared state.
    EXPECT_EQ(pv().measureSavings, TMeasureSavings{});
    EXPECT_EQ(pv().pumpTypeFilter, 1);
}

TEST_F(ProgramValuesTest, EconomicIndexTables)
{
    // Year 2012 + index.
    const double tariff[30] = {1.123, 1.112, 1.12, 1.13, 1.103, 1.057, 1.072, 1.077, 1.069, 1.063,
                               1.088, 1.059, 1.046, 1.032, 1.024, 1.024, 1.024, 1.024, 1.025, 1.025,
                               1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025};
    fillEconomicIndexTables();
    const ProgramValues& v = pv();
    // The cost index is 1.0 at index 0, 1.058 at 1, 1.052 at 2 and 1.05 from index 3 on; for
    // example i = 5 gives 1.05. The fixed functions must return the same numbers as the filled
    // arrays.
    for (int i = 0; i <= 29; ++i) {
        EXPECT_EQ(v.tariffIndex[i], tariff[i]) << "year " << 2012 + i;
        const double cost = i == 0 ? 1.0 : (i == 1 ? 1.058 : (i == 2 ? 1.052 : 1.05));
        EXPECT_EQ(v.costIndex[i], cost) << "year " << 2012 + i;
        EXPECT_EQ(fixedTariffIndex(i), tariff[i]);
        EXPECT_EQ(fixedCostIndex(i), cost);
    }
    // Every column (all 13) holds the indexes of 2012 … 2030.
    for (int column = 1; column <= 13; ++column)
        for (int r = 1; r <= 19; ++r)
            EXPECT_EQ(v.teoTariffFactor[r][column], tariff[r - 1]) << r << "," << column;
    // Row 1 takes tariff[0] = 1.123 and row 19 takes tariff[18] = 1.025, whatever the column.
    EXPECT_EQ(v.teoTariffFactor[1][13], 1.123);
    EXPECT_EQ(v.teoTariffFactor[19][7], 1.025);

    // Filling again after the technical-economic window changed a column restores it.
    pv().teoTariffFactor[1][3] = 2.5;
    // Filling again overwrites the whole table, so the 2.5 written at [1][3] goes back to 1.123.
    fillEconomicIndexTables();
    EXPECT_EQ(v.teoTariffFactor[1][3], 1.123);
}

TEST_F(ProgramValuesTest, IndexBoundsAreEnforced)
{
    ProgramValues& v = pv();
    // Inside the bounds.
    EXPECT_NO_THROW(v.objectState[1] = 1);
    // Bounds are inclusive: objectState runs from 1 to 169, tariffIndex from 0 to 29,
    // teoTariffFactor to [19][13] and teoCashFlow to [19][12].
    EXPECT_NO_THROW(v.objectState[169] = 1);
    EXPECT_NO_THROW(v.tariffIndex[0] = 1);
    EXPECT_NO_THROW(v.tariffIndex[29] = 1);
    EXPECT_NO_THROW(v.hourlyNonuniformityCoefficients[0] = 1);
    EXPECT_NO_THROW(v.teoTariffFactor[19][13] = 1);
    EXPECT_NO_THROW(v.teoCashFlow[19][12] = 1);

    // Outside them: each throws instead of touching a neighbour.
    EXPECT_THROW(v.objectState[0], ProgramError);
    // A plain read out of range throws as well, not only a write.
    EXPECT_THROW(v.objectState[170], ProgramError);
    EXPECT_THROW(v.objectChoices[31], ProgramError);
    EXPECT_THROW(v.objectTexts[0], ProgramError);
    EXPECT_THROW(v.tariffIndex[-1], ProgramError);
    EXPECT_THROW(v.costIndex[30], ProgramError);
    EXPECT_THROW(v.teoTariffFactor[20][1], ProgramError);
    EXPECT_THROW(v.teoTariffFactor[1][14], ProgramError);
    EXPECT_THROW(v.teoCashFlow[1][13], ProgramError);
    EXPECT_THROW(v.monthDaysInPeriod[10], ProgramError);
    EXPECT_THROW(v.findingsList[11], ProgramError);
    EXPECT_THROW(v.pumpListCounts[3], ProgramError);
    EXPECT_THROW(v.otherMeasureNames[6], ProgramError);
    EXPECT_THROW(v.hourlyNonuniformityCoefficients[4], ProgramError);
    EXPECT_THROW(v.deviceInstallMethod[0], ProgramError);
    EXPECT_THROW(fixedTariffIndex(30), ProgramError);
    // The in-range writes made above are still in place after all the refused accesses.
    EXPECT_EQ(v.objectState[169], 1); // the refused writes changed nothing
    EXPECT_EQ(v.objectState[1], 1);

    using Months = kv::Bounded<double, 1, 9>;
    // The count is 9 - 1 + 1 = 9, and contains() accepts both ends, 1 and 9, while rejecting 0.
    EXPECT_EQ(Months::count, 9);
    EXPECT_TRUE(Months::contains(9));
    EXPECT_FALSE(Months::contains(0));
}

} // namespace
