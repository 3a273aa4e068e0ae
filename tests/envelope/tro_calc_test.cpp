// Dew point by the Magnus–Tetens formula, rounded as the dew-point tool shows it.
#include "envelope/tro_calc.h"
#include "platform/text/numtext.h"

#include <cmath>
#include <gtest/gtest.h>

// Each case gives the air temperature in °C, the relative humidity in % and the dew point expected
// after roundExt1 to one decimal; at 100 % the dew point is the air temperature itself, as with 20
// °C giving 20.0.
TEST(DewPointCalc, KnownPointsRoundedToOneDecimal)
{
    const struct {
        double t, phi, td;
    } cases[] = {
        {20, 60, 12.0}, {20, 20, -3.6}, {20, 100, 20.0}, {20, 50, 9.3},  {18, 55, 8.8},   {22, 45, 9.5},
        {25, 80, 21.3}, {0, 100, 0.0},  {16.5, 40, 2.9}, {30, 35, 12.8}, {-10, 80, -12.8},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kv::roundExt1(tro::dewPoint(c.t, c.phi)), c.td) << c.t << " °C, " << c.phi << " %";
}

TEST(DewPointCalc, SaturatedAirHasItsOwnTemperatureAndATinyNegativeShowsAsZero)
{
    for (double t : {-5.0, 0.0, 12.5, 37.0})
        EXPECT_NEAR(tro::dewPoint(t, 100), t, 1e-12);
    // 5 °C at 70 % lies just below zero: the field must not read "-0".
    const double td = kv::roundExt1(tro::dewPoint(5, 70));
    EXPECT_EQ(td, 0.0);
    // -0.0 compares equal to 0.0, so only this check on the text catches a negative sign left on
    // the rounded zero.
    EXPECT_EQ(kv::floatToStr(td), "0");
}

TEST(DewPointCalc, CurveHumiditiesRunFrom20To100InStepsOf5)
{
    // These points fit 20 + 5·(k − 1): k = 1 gives 20, k = 9 gives 60, and the last point gives
    // 100.
    EXPECT_EQ(tro::curveHumidity(1), 20.0);
    EXPECT_EQ(tro::curveHumidity(9), 60.0);
    EXPECT_EQ(tro::curveHumidity(tro::kCurvePoints), 100.0);
}

TEST(DewPointCalc, NoHumidityOrTheFormulasPoleGiveNoFiniteValue)
{
    // Zero humidity puts a logarithm of zero into the formula, and a temperature of −kMagnusB
    // makes its denominator zero.
    EXPECT_FALSE(std::isfinite(tro::dewPoint(20, 0)));
    EXPECT_FALSE(std::isfinite(tro::dewPoint(-tro::kMagnusB, 50)));
}
