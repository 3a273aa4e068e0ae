// The savings of the fixed heating measures, the dew point, the efficiency-coefficient
// correction and the energy-balance rows, as plain functions.
#include "measures/mer_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>
#include <cmath>

using kv::floatToStr;

TEST(MeasureSavings, ExcessUseMeasuresByPotential)
{
    struct Case {
        double p;
        const char *hpa, *facade;
    } cases[] = {
        {20, "0,1", "0,22"},
        {14.8, "0,074", "0,163"}, // P1 7,1 + P2 2,4 + P3 5,3
        {0, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floatToStr(mer::heatPointAutomation(c.p)), c.hpa) << c.p;
        EXPECT_EQ(floatToStr(mer::facadeRegulation(c.p)), c.facade) << c.p;
    }
}

TEST(MeasureSavings, ThermostatsDependOnWeatherRegulation)
{
    struct Case {
        double p, u;
        bool weather;
        const char* expected;
    } cases[] = {
        {20, 1, true, "0,12"},
        {20, 1, false, "0,16"},
        {14.8, 0.9, true, "0,08"},
        {14.8, 0.9, false, "0,107"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStr(mer::thermostats(c.p, c.u, c.weather)), c.expected) << c.p << " " << c.weather;
}

TEST(MeasureSavings, StandbyHeating)
{
    EXPECT_EQ(floatToStr(*mer::dutyHeating(20, -5, 200, 2400, 15)), "0,1");
    EXPECT_EQ(floatToStr(*mer::dutyHeating(20, -3.1, 212, 1800, 14)), "0,168");
    // Nothing to divide by: no saving rather than an infinite one.
    EXPECT_FALSE(mer::dutyHeating(20, 20, 212, 1800, 14));
    EXPECT_FALSE(mer::dutyHeating(20, -3.1, 0, 1800, 14));
}

TEST(MeasureSavings, ReflectiveFilmByDeviceType)
{
    struct Case {
        int item;
        double share;
        const char* expected;
    } cases[] = {
        {0, 1, "0,02"}, {1, 0.5, "0,02"}, {2, 1, "0,02"}, {3, 0.6, "0,018"}, {4, 1, "0,03"}, {-1, 1, "0,03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStr(mer::reflectiveFilm(c.item, c.share)), c.expected) << c.item;
}

TEST(MeasureSavings, DewPointAndSetBack)
{
    struct Case {
        double ti, phi;
        const char *dew, *setBack;
    } cases[] = {{20, 50, "9,25", "12,3"}, {20, 55, "10,68", "13,7"}};
    for (const Case& c : cases) {
        const auto d = mer::dewPoint(c.ti, c.phi);
        ASSERT_TRUE(d);
        EXPECT_EQ(floatToStr(d->dewPoint), c.dew);
        EXPECT_EQ(floatToStr(d->setBack), c.setBack);
    }
    EXPECT_FALSE(mer::dewPoint(20, 0));
    EXPECT_FALSE(mer::dewPoint(20, -5));
}

TEST(MeasureCorrection, EfficiencyByMethod)
{
    const double expected[] = {0.6, 0.7, 0.9, 0.95, 1.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(*mer::regulationEfficiency(i), expected[i]);
    EXPECT_FALSE(mer::regulationEfficiency(-1));
    EXPECT_FALSE(mer::regulationEfficiency(5));
}

TEST(MeasureCorrection, ComponentsTimesEfficiencyAndDevices)
{
    mer::CorrectionInputs in;
    in.efficiency = 0.95;
    in.p2 = 4;
    in.p3 = 12.5;
    in.overspending = in.imbalance = true;
    in.consumption = 1000;
    mer::Correction c = mer::correction(in);
    EXPECT_EQ(c.fault, mer::CorrectionFault::None);
    EXPECT_DOUBLE_EQ(c.saving, 0.165);
    EXPECT_EQ(floatToStr(c.percent), "16,5");
    EXPECT_EQ(floatToStr(c.gcal), "165");

    // КЭАР 0,9 ("по погодным условиям с ДТ"), P2 2,4, P3 5,3, Q 1100.
    in.efficiency = 0.9;
    in.p2 = 2.4;
    in.p3 = 5.3;
    in.consumption = 1100;
    c = mer::correction(in);
    EXPECT_EQ(floatToStr(c.percent), "6,9");
    EXPECT_EQ(floatToStr(c.gcal), "76,2");
    EXPECT_EQ(floatToStr(c.saving * 100), "6,93");

    // The deregulation component alone: ti 20, to −25, tm −3, Δt 1 gives f ≈ 0,020;
    // measure 6 takes the coefficient of use of the devices.
    mer::CorrectionInputs d;
    d.efficiency = 0.95;
    d.deregulation = true;
    d.indoor = 20;
    d.designOutdoor = -25;
    d.periodMean = -3;
    d.deviation = 1;
    d.consumption = 1000;
    d.deviceFactor = 0.5;
    EXPECT_DOUBLE_EQ(mer::correction(d).saving, 0.01);

    // Internal gains: shown with the exact share, stored with the share to 0,001.
    mer::CorrectionInputs g;
    g.efficiency = 0.95;
    g.internalGains = true;
    g.electricity = 10;
    g.consumption = 1000;
    c = mer::correction(g);
    EXPECT_EQ(floatToStr(c.percent), "0,9"); // 0,86 %
    EXPECT_DOUBLE_EQ(c.saving, 0.009);
}

TEST(MeasureCorrection, DivisionsByZeroAreRefused)
{
    mer::CorrectionInputs in;
    in.efficiency = 0.95;
    in.overspending = true;
    in.p3 = 5;
    EXPECT_EQ(mer::correction(in).fault, mer::CorrectionFault::NoConsumption);

    in.consumption = 1000;
    in.deregulation = true;
    in.indoor = 20;
    in.designOutdoor = 20; // ti = to
    in.periodMean = -3;
    EXPECT_EQ(mer::correction(in).fault, mer::CorrectionFault::NoTemperatureSpread);
    in.designOutdoor = -25;
    in.deviation = -23; // ti + Δt = tm
    EXPECT_EQ(mer::correction(in).fault, mer::CorrectionFault::NoTemperatureSpread);
    // Without the deregulation component the temperatures do not matter.
    in.deregulation = false;
    EXPECT_EQ(mer::correction(in).fault, mer::CorrectionFault::None);
}

TEST(EnergyBalance, RowsInGcalAndPercent)
{
    const mer::BalanceRow r = mer::balanceRow(1000, 0.1);
    EXPECT_EQ(floatToStr(r.savingGcal), "100");
    EXPECT_EQ(floatToStr(r.remainingGcal), "900");
    EXPECT_EQ(floatToStr(r.savingPercent), "10");
    EXPECT_EQ(floatToStr(r.remainingPercent), "90");
}
