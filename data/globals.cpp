#include "data/globals.h"

#include "platform/text/numtext.h"

namespace {

// Heat-tariff growth index of the year 2012 + index.
constexpr double kTariffIndex[30] = {
    1.123, 1.112, 1.12, 1.13, 1.103, 1.057, 1.072, 1.077, 1.069, 1.063, // 2012 … 2021
    1.088, 1.059, 1.046, 1.032, 1.024, 1.024, 1.024, 1.024, 1.025, 1.025, // 2022 … 2031
    1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, 1.025, // 2032 … 2041
};

// Cost growth index of the year 2012 + index.
constexpr double kCostIndex[30] = {
    1.0, 1.058, 1.052, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05,
    1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05,
    1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05,
};

ProgramValues& instance()
{
    static ProgramValues values;
    return values;
}

void checkYearIndex(int index)
{
    if (index < 0 || index > 29)
        throw ProgramError(QStringLiteral("Ошибка проверки диапазона: индекс %1 вне границ 0..29").arg(index));
}

} // namespace

ProgramValues& pv() { return instance(); }

void resetProgramValues() { instance() = ProgramValues{}; }

void applyMainWindowStartValues(ProgramValues& v)
{
    v.workFolderConfigured = 0;
    v.correctionAccepted = 0;
    v.heatPointSavingCorrected = 0;
    v.facadeSavingCorrected = 0;
    v.thermostatSavingCorrected = 0;
    v.wizardStopMode = 0;

    v.envelopeElement = 1;
    v.wallLayerCount = 0;
    v.roofLayerCount = 0;
    v.floorLayerCount = 0;
    v.materialSource = 1;
    v.specificHeatCharCalculated = 0.32;
    v.specificHeatCharReference = 0.32;
    v.specificHeatCharNormative = 0.32;
    v.chainEditState = -2;
    v.silentRecalc = 0;
    v.cashFlowChartMeasure = 1;
}

double fixedTariffIndex(int index)
{
    checkYearIndex(index);
    return kTariffIndex[index];
}

double fixedCostIndex(int index)
{
    checkYearIndex(index);
    return kCostIndex[index];
}

void fillEconomicIndexTables(ProgramValues& v)
{
    for (int i = 0; i <= 29; ++i) {
        v.tariffIndex[i] = kTariffIndex[i];
        v.costIndex[i] = kCostIndex[i];
    }
    // A row implemented in 2012: its cumulative factor is the 2012 index and the
    // following rows are the indexes of 2013 … 2030.
    for (int column = 1; column <= 13; ++column)
        for (int r = 1; r <= 19; ++r)
            v.teoTariffFactor[r][column] = v.tariffIndex[r - 1];
}

bool tariffGiven(const QString& text)
{
    double tariff = 0;
    return kv::tryStrToFloat(text, tariff) && tariff > 0;
}
