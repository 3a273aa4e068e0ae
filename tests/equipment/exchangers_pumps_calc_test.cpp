// The calculations beside the equipment windows, case by case.
#include "data/globals.h"
#include "equipment/nas_calc.h"
#include "equipment/ngr_calc.h"
#include "equipment/pto_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

const std::vector<pto::WaterRow> kWater{
    {0, 1000, 1, 0.47, 1.79e-6, 13.5},
    {100, 958, 1.01, 0.585, 2.95e-7, 1.75},
};

pto::PlateModel smallModel()
{
    pto::PlateModel m;
    m.fpl = 0.05;
    m.a = 0.3;
    m.p = 0.73;
    m.s = 0.43;
    m.k = 0.25;
    m.kf = 0.9;
    m.de = 0.008;
    m.fe = 0.0016;
    m.conductivity = 17;
    return m;
}

const pto::Duty kDefaultDuty{95, 70, 5, 55, 0.1, 100};

} // namespace

TEST(WaterProperties, InterpolatesBetweenRowsAndGivesARowAtItsOwnTemperature)
{
    struct Case {
        double t, rho, pr;
    } cases[] = {
        {0, 1000, 13.5},     // the first row itself: no step back past it
        {100, 958, 1.75},    // the last row
        {50, 979, 7.625},    // halfway
        {82.5, 965.35, 3.80625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const pto::WaterProperties w = pto::waterPropertiesAt(kWater, c.t);
        EXPECT_NEAR(w.rho, c.rho, 1e-9);
        EXPECT_NEAR(w.pr, c.pr, 1e-9);
    }
    for (double outside : {-0.1, 100.5, double(NAN)}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(pto::waterPropertiesAt(kWater, outside), ProgramError);
    }
    EXPECT_THROW(pto::waterPropertiesAt({}, 20), ProgramError);
}

TEST(PlateRating, PowerConversionMeanDifferenceAndRefusals)
{
    EXPECT_DOUBLE_EQ(pto::powerInGcal(1, true), 0.86);
    EXPECT_DOUBLE_EQ(pto::powerInGcal(0.0015, true), 0.001);
    EXPECT_DOUBLE_EQ(pto::powerInGcal(0.0015, false), 0.0015);

    EXPECT_DOUBLE_EQ(pto::meanTemperatureDifference({95, 70, 25, 50, 0.1, 100}), 45);
    EXPECT_DOUBLE_EQ(pto::meanTemperatureDifference(kDefaultDuty), 51.49);

    struct Case {
        const char* what;
        pto::Duty d;
        bool refused;
    } cases[] = {
        {"sound", kDefaultDuty, false},
        {"zero power", {95, 70, 5, 55, 0, 100}, true},
        {"negative power", {95, 70, 5, 55, -1, 100}, true},
        {"heating side warms", {70, 95, 5, 55, 0.1, 100}, true},
        {"heated side cools", {95, 70, 55, 5, 0.1, 100}, true},
        {"hot end crossed", {95, 70, 5, 96, 0.1, 100}, true},
        {"cold end zero", {95, 70, 70, 80, 0.1, 100}, true},
        {"efficiency 0", {95, 70, 5, 55, 0.1, 0}, true},
        {"efficiency above 100", {95, 70, 5, 55, 0.1, 100.5}, true},
        {"efficiency 100", {95, 70, 5, 55, 0.1, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!pto::dutyRefusal(c.d).isEmpty(), c.refused);
    }
}

TEST(PlateRating, FactorsAndThicknessByModelAndByRow)
{
    struct Case {
        int index, row;
        double c, delta;
    } byIndex[] = {{0, 1, 0.85, 0.0004}, {1, 2, 1.104, 0.0004}, {3, 6, 1.02, 0.0004}, {4, 9, 1.055, 0.0004},
                   {5, 13, 0.1, 0.0004}, {5, 12, 0.85, 0.0004}, {7, 19, 0.85, 0.0005}};
    for (const Case& c : byIndex) {
        SCOPED_TRACE(c.row);
        EXPECT_DOUBLE_EQ(pto::correctionByModelIndex(c.index, c.row), c.c);
        EXPECT_DOUBLE_EQ(pto::thicknessByModelIndex(c.index), c.delta);
        EXPECT_DOUBLE_EQ(pto::correctionByNom(c.row), c.c);
        EXPECT_DOUBLE_EQ(pto::thicknessByNom(c.row), c.delta);
    }
    EXPECT_DOUBLE_EQ(pto::thicknessByNom(16), 0.0004);
    EXPECT_DOUBLE_EQ(pto::thicknessByNom(17), 0.0005);
}

TEST(PlateRating, ChannelsByPlateCountAndFactorsActOnTheFilmCoefficients)
{
    const pto::PlateModel m = smallModel();
    // Even: the heating medium has one channel fewer, so its velocity is higher for the
    // same volume flow; odd: both sides have the same channels.
    const pto::Duty equalFlows{95, 75, 40, 60, 0.1, 100};
    const pto::Rating even = pto::plateExchangerRating(m, equalFlows, 12, kWater);
    const pto::Rating odd = pto::plateExchangerRating(m, equalFlows, 11, kWater);
    EXPECT_NEAR(even.w1 / even.w2, 6.0 / 5.0 * (odd.w1 / odd.w2), 1e-12);

    // The factor c multiplies both film coefficients; the efficiency k.
    pto::PlateModel boosted = m;
    boosted.c = m.c * 1.104 / 0.85;
    const pto::Rating a = pto::plateExchangerRating(m, kDefaultDuty, 11, kWater);
    const pto::Rating b = pto::plateExchangerRating(boosted, kDefaultDuty, 11, kWater);
    EXPECT_NEAR(b.alpha1 / a.alpha1, 1.104 / 0.85, 1e-12);
    pto::Duty half = kDefaultDuty;
    half.efficiency = 50;
    EXPECT_NEAR(pto::plateExchangerRating(m, half, 11, kWater).k, a.k / 2, 1e-9);
    // The bench rates without the efficiency.
    EXPECT_NEAR(pto::plateExchangerRating(m, half, 11, kWater, false).k, a.k, 1e-9);

    // A catalog row with no channel section cannot be rated.
    pto::PlateModel broken = m;
    broken.fe = 0;
    EXPECT_THROW(pto::plateExchangerRating(broken, kDefaultDuty, 11, kWater), ProgramError);
}

TEST(PlateRating, SearchAndSelectionOfOneRow)
{
    const pto::PlateModel m = smallModel();
    const auto found = pto::plateCountSearch(m, kDefaultDuty, kWater);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->n, 83);
    // A small power stops at the first count searched.
    EXPECT_EQ(pto::plateCountSearch(m, {95, 70, 5, 55, 0.001, 100}, kWater)->n, 11);

    struct Case {
        const char* what;
        pto::RowLimits limits;
        double q;
        std::optional<int> n;
    } cases[] = {
        {"accepted", {0.5, 30, 150}, 0.1, 83},
        {"plates exactly at the limit", {0.5, 30, 83}, 0.1, 83},
        {"one plate short", {0.5, 30, 82}, 0.1, std::nullopt},
        {"beyond the row's plates", {0.5, 30, 150}, 0.2, std::nullopt},
        {"heated flow below the lowest", {2.0, 30, 150}, 0.1, std::nullopt},
        {"heating flow above the highest", {0.5, 3.9, 150}, 0.1, std::nullopt},
        {"velocity above 6 m/s", {0.5, 1000, 1000}, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = pto::selectCatalogRow(m, c.limits, {95, 70, 5, 55, c.q, 100}, kWater);
        EXPECT_EQ(r ? std::optional<int>(r->n) : std::nullopt, c.n);
    }
    // Sized for three times the power, the reserve is that of the power itself.
    pto::PlateModel strong = m;
    strong.a = 3;
    const auto tripled = pto::selectCatalogRow(strong, {0.5, 30, 1000}, kDefaultDuty, kWater, 3.0);
    ASSERT_TRUE(tripled);
    EXPECT_GE(tripled->rating.reserve, 200);
}

TEST(PumpDutyPoint, MarksTheHeadRangeAndTheFlowBand)
{
    const ngr::PumpRange pump{2, 8, 1, 10};
    struct Case {
        const char* what;
        double h, g;
        int n1, n2;
    } cases[] = {
        {"on the curve", 5, 5.5, 1, 1},
        {"flow too high for the head", 5, 7, 1, 0},
        {"lowest head needs the top flow", 2, 10, 1, 1},
        {"lowest head, any other flow", 2, 9.9, 1, 0},
        {"highest head, band low end", 8, 10 - 1.4 * 9, 1, 1},
        {"highest head, band high end", 8, 10 - 0.7 * 9, 1, 1},
        {"highest head, beyond the band", 8, 10 - 0.69 * 9, 1, 0},
        {"flow above the range", 5, 10.5, 1, 0},
        {"head below", 1.9, 5, 0, 0},
        {"head above", 8.1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ngr::Marks m = ngr::pumpDutyPointMarks(pump, c.h, c.g);
        EXPECT_EQ(m.n1, c.n1);
        EXPECT_EQ(m.n2, c.n2);
    }
    // A row without a proper range never matches.
    for (const ngr::PumpRange& broken : {ngr::PumpRange{5, 5, 1, 10}, ngr::PumpRange{2, 8, 10, 10},
                                         ngr::PumpRange{8, 2, 1, 10}}) {
        const ngr::Marks m = ngr::pumpDutyPointMarks(broken, 5, 5);
        EXPECT_EQ(m.n1 + m.n2, 0);
    }
}

TEST(MixingPump, FlowsHeadAndRefusedTemperatures)
{
    struct Case {
        double q, t1, t2, dh;
        const char* bypass;
        const char* supply;
        double head;
    } cases[] = {
        {0.8, 150, 70, 4, "24,2", "35,2", 6.5},
        {0.5, 130, 70, 3, "12,8", "22", 5.5},
        {0.5, 95, 70, 3, "0", "22", 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t1);
        ASSERT_TRUE(nas::temperatureRefusal(c.t1, c.t2).isEmpty());
        const nas::MixingPump p = nas::mixingPump(c.q, c.t1, c.t2, c.dh);
        EXPECT_EQ(kv::floatToStr(p.bypassFlow), c.bypass);
        EXPECT_EQ(kv::floatToStr(p.supplyFlow), c.supply);
        EXPECT_DOUBLE_EQ(p.designHead, c.head);
    }
    for (auto [t1, t2] : {std::pair{150.0, 150.0}, {70.0, 150.0}, {150.0, 95.0}, {150.0, 100.0}, {90.0, 70.0}})
        EXPECT_FALSE(nas::temperatureRefusal(t1, t2).isEmpty()) << t1 << " " << t2;

    EXPECT_DOUBLE_EQ(mixingCoefficient(150, 70), 2.2);
    EXPECT_DOUBLE_EQ(mixingCoefficient(95, 70), 0);
}
