#pragma once
// The program-wide values through which the windows hand data to each other.
// One instance, alive for the whole run, reached as pv(). Values are plain data:
// a reader gets whatever the last writer stored. Arrays keep the index bounds the
// windows use (objectState[1] … objectState[169], tariffIndex[0] … tariffIndex[29]);
// an index outside them is a programming fault and throws ProgramError instead of
// silently touching a neighbouring value.
#include "platform/text/program_error.h"

#include <QString>
#include <array>
#include <cstddef>
#include <vector>

namespace kv {

// A fixed array indexed from Lo to Hi inclusive; every element starts as T{} (0, "").
template <typename T, int Lo, int Hi>
class Bounded {
    static_assert(Hi >= Lo, "empty bounds");

public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr int count = Hi - Lo + 1;

    T& operator[](int i)
    {
        check(i);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    const T& operator[](int i) const
    {
        check(i);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    static bool contains(int i) { return i >= Lo && i <= Hi; }
    void fill(const T& v) { items_.fill(v); }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + count; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count; }

    bool operator==(const Bounded&) const = default;

private:
    static void check(int i)
    {
        if (i < Lo || i > Hi)
            throw ProgramError(QStringLiteral("Ошибка проверки диапазона: индекс %1 вне границ %2..%3")
                                   .arg(i).arg(Lo).arg(Hi));
    }
    std::array<T, static_cast<std::size_t>(count)> items_{};
};

} // namespace kv

// Saving fractions (0 … 1) of the fixed heating measures, in this order.
struct TMeasureSavings {
    double envelope = 0;
    double heatPointAutomation = 0;
    double facadeRegulation = 0;
    double dutyHeating = 0;
    double thermostats = 0;
    double reflectiveFilm = 0;
    double windowReplacement = 0;
    double insulation = 0;
    bool operator==(const TMeasureSavings&) const = default;
};

// The technical-economic tables; year = 2012 + index in the two index tables, the
// measure row (1 … 12) is the last index of the others.
struct TTeoTables {
    kv::Bounded<double, 0, 29> tariffIndex;
    kv::Bounded<double, 0, 29> costIndex;
    // [1][row]: cumulative tariff factor up to the row's year; [2..19][row]: the tariff
    // indexes of the 18 following years. Read as teoTariffFactor[r][row].
    kv::Bounded<kv::Bounded<double, 1, 13>, 1, 19> teoTariffFactor;
    kv::Bounded<double, 1, 12> teoCostFactor;
    kv::Bounded<int, 1, 12> teoYearIndex;
    kv::Bounded<int, 1, 12> teoPaybackYears;
    kv::Bounded<double, 1, 12> teoIndexedCost;
    kv::Bounded<kv::Bounded<double, 1, 12>, 1, 19> teoCashFlow; // [year][row]
    kv::Bounded<double, 1, 12> teoRowSelected;
};

// The cost sheet of a measure: per row the price in roubles as typed, the
// quantity and the caption. Each measure converts the total to thousand roubles
// before handing it to the payback calculator.
struct TCostSheet {
    explicit TCostSheet(std::size_t rows = 0) : prices(rows, 0.0), quantities(rows, 0.0), captions(rows) {}
    std::vector<double> prices;
    std::vector<double> quantities;
    std::vector<QString> captions;
    // Σ price × quantity, roubles.
    double total() const
    {
        double sum = 0;
        for (std::size_t i = 0; i < prices.size(); ++i)
            sum += prices[i] * quantities[i];
        return sum;
    }
};

// A tariff typed on a cost sheet is given only as a number above 0: an empty field,
// "0" or "0,0" is no tariff, since the savings in roubles and the simple payback
// are computed with it.
bool tariffGiven(const QString& text);

// What the VAV measure window hands to its equipment sheet: the flow scheme (1 one-
// flow, 2 two-flow), the pressure class (1 low, 2 medium, 3 high), days and hours of
// operation, air capacity (m³/h), heat capacity (Gcal/h) and the actual reduction (%).
struct TVavSelectionParams {
    double flowScheme = 0;
    double pressureClass = 0;
    double operatingDays = 0;
    double hoursPerDay = 0;
    double airCapacity = 0;
    double heatCapacity = 0;
    double actualReductionPercent = 0;
};

// The saving calculation of a hot-water measure: inputs and results in twelve
// slots with their report captions, the mode (0 = no valid calculation, 1 … 4 =
// period × basis) and what the measure hands to the payback calculator (saving,
// Gcal per year; cost, thousand roubles). Each hot-water measure keeps a record
// of its own, so one measure's calculation never feeds another measure's report.
struct THwsSavingRecord {
    std::array<double, 12> values{};
    std::array<QString, 12> captions{};
    int mode = 0;
    double paybackSaving = 0;
    double paybackCost = 0;
    // Where the base consumption (slot 11) comes from, as the measure's document says
    // it: the metered use, or the hot-water calculation's method, or a typed load.
    QString base;
};

struct ProgramValues : TTeoTables {
    // Object-state block, copied into the per-object tables by the save dispatcher.
    kv::Bounded<double, 1, 169> objectState;
    kv::Bounded<int, 1, 30> objectChoices;
    kv::Bounded<QString, 1, 30> objectTexts;

    // Object and protocol state.
    int objectOpen = 0;          // -1 none yet, 0 new object, 1 stored object opened
    int chainEditState = 0;      // -2 new object, 1 opened, -1 edited
    int wizardStopMode = 0;      // 1 while the navigator replays the chain
    int saveCallerId = 0;        // wizard window that opened the save dispatcher
    int silentRecalc = 0;
    int calcDoneMessage = 0;
    int correctionAccepted = 0;
    int workFolderConfigured = 0; // 1 = the settings file was present at start
    QString workFolderPath;
    int hwsObjectMode = 0;       // 1 = hot-water groups of the current object, 0 = templates

    // Heating period, climate and microclimate of the building calculation; monthly
    // arrays run September (1) … May (9). Each is a hand-over between the steps of the
    // building calculation, guarded by the records of the steps (wizard::Step::record):
    // only those steps write them, and a taker stands only while the step that wrote
    // what it read stands. The systems analysis of the same object has values of its
    // own (the input window's period below, its climate factor in TForm55::Label76),
    // since its settlement and audited year may differ from what the steps show.
    //
    // Hand-over of the monthly step ("Расчет" and its period lists): the days of each
    // month of its heating period and their sum, to the insulation step, the measures
    // list, the consumption-dynamics report and the building's documents.
    kv::Bounded<double, 1, 9> monthDaysInPeriod;
    double heatingPeriodDays = 0;
    // Hand-overs of step 0 ("Далее"), from the settlement it shows: its monthly normals
    // and design outdoor temperature (to the monthly step), its period's mean
    // temperature and length (to step 1, which hands them on with its own "Далее"),
    // and its climate factor (to the building characteristic, step 4).
    kv::Bounded<double, 1, 9> climateMonthlyTemps;
    double climateDesignOutdoorTemp = 0;
    // Hand-over of step 0's design temperature, taken on by step 1's "Далее" and the
    // monthly step's "Расчет" as their fields show it, to the later steps.
    double indoorDesignTemp = 0;
    double microclimateIndoorTemp = 0; // hand-over of step 0 to step 1
    double climatePeriodMeanTemp = 0;
    double climatePeriodLengthDays = 0;
    // Hand-over of step 0, step 1 and the monthly step, each as its fields show it.
    double periodMeanOutdoorTemp = 0;
    double climateCorrectionFactor = 0;
    double relativeHumidity = 0; // hand-over of step 0 to the measures list and documents
    QString operatingConditions; // "А" or "Б"
    int buildingTypeNumber = 0;

    // Building envelope and heat consumption.
    int envelopeElement = 0; // 1 wall, 2 roof, 3 floor; also the material-base filter
    int wallLayerCount = 0;
    int roofLayerCount = 0;
    int floorLayerCount = 0;
    int materialSource = 0; // 1 materials catalog, 2 own materials
    double wallArea = 0;
    double floorArea = 0;
    double atticFloorArea = 0;
    double windowArea = 0;
    double skylightArea = 0;
    double doorArea = 0;
    double totalEnvelopeArea = 0;
    double heatedVolume = 0;
    double wallResistance = 0;
    double roofResistance = 0;
    double floorResistance = 0;
    double windowResistance = 0;
    double skylightResistance = 0;
    double normWallResistance = 0;
    double normRoofResistance = 0;
    double normFloorResistance = 0;
    double normWindowResistance = 0;
    double normSkylightResistance = 0;
    double windowAirPermeability = 0;
    double specificHeatCharCalculated = 0;
    double specificHeatCharReference = 0;
    double specificHeatCharNormative = 0;
    kv::Bounded<double, 1, 9> normMonthlyHeat;
    double specificConsumption = 0;
    double specificConsumptionAfterMeasures = 0;
    double annualHeatConsumption = 0;
    double excessUsePercentP1 = 0;
    double excessUsePercentP2 = 0;
    double excessUsePercentP3 = 0;
    // Hand-over of the monthly step's "Расчет" (or of the consumption-dynamics
    // analysis fitting the temperatures) to the analysis's document, guarded by their
    // records. The heating analysis of the audited year keeps its own.
    double effectiveIndoorTemp = 0;
    int indoorTempMonthCount = 0;
    // The underheated months of the same analysis: no calculation sets them yet, so
    // they stay 0 for every reader.
    double underheatedIndoorTemp = 0;
    int underheatedMonthCount = 0;
    kv::Bounded<QString, 1, 10> findingsList;
    int findingsCount = 0; // next free entry of findingsList
    kv::Bounded<QString, 1, 10> supplyLinePumpNames;
    kv::Bounded<QString, 1, 10> supplyLinePumpPower;
    kv::Bounded<QString, 1, 10> bypassPumpNames;
    kv::Bounded<QString, 1, 10> bypassPumpPower;
    kv::Bounded<int, 1, 2> pumpListCounts; // supply line (1), bypass (2)
    double networkSupplyTemp = 0;
    double networkReturnTemp = 0;

    // Consumption-dynamics analysis and its report (building envelope): the indoor
    // temperature of the last run, its monthly normative (0.1 Gcal) and metered
    // heat, whether the minimum fit raised the infiltration finding, and the bound
    // of the report's envelope findings (nothing sets it: it stays 0).
    double analysisIndoorTemp = 0;
    kv::Bounded<double, 1, 9> analysisNormMonthlyHeat;
    kv::Bounded<double, 1, 9> analysisActualMonthlyHeat;
    int infiltrationFindingRaised = 0;
    double envelopeFindingThreshold = 0;

    // Audited-year input and heating analysis.
    double buildingVolume = 0;
    double heatingSeasonDays = 0;
    double heatingSeasonWorkDays = 0;
    double heatingSeasonMeanTemp = 0;
    double designOutdoorTemp = 0;
    double designOutdoorTempVent = 0;
    double ventilationPeriodDays = 0;
    // Hand-over of the audited-year input window (its period lists, TForm55::Button5Click)
    // to the analyses it opens for its object (the heating analysis's document, the
    // ventilation and hot-water windows, whose records watch it): the days of each month
    // of the audited year's heating period, September (1) … May (9), and their sum. Only
    // that window writes them; the building calculation's period is its monthly step's.
    kv::Bounded<double, 1, 9> auditedMonthDaysInPeriod;
    double auditedPeriodDays = 0;
    int ventOpenedFromInput = 0;
    int forceHwsConvert = 0;
    int climateEdited = 0;
    kv::Bounded<double, 1, 9> heatingNormByLoad;
    kv::Bounded<double, 1, 9> heatingNormAutoRegulated;
    kv::Bounded<double, 1, 9> heatingNormByEfficiency;
    kv::Bounded<double, 1, 9> heatingNormCorrected;
    double autoRegulationPotentialConsumption = 0;
    double autoRegulationPotentialSpecific = 0;
    double autoRegulationGainTerm = 0; // Gcal, the degree curve's gain of full regulation
    double overConsumption = 0;
    double underConsumption = 0;

    // Energy-saving measures and technical-economic evaluation (the TTeoTables base
    // holds the index and factor tables).
    TMeasureSavings measureSavings;
    double insulationSavingPercent = 0;
    double windowSavingPercent = 0;
    // A hand-over from the measures list to the efficiency-coefficient window: the
    // measure it corrects, set at each opening.
    int correctedMeasure = 0;
    // A hand-over from the efficiency-coefficient window to the measures list's
    // "Расчет", which leaves a corrected saving (in measureSavings) as it stands; its
    // record takes a corrected measure out of what it watches. The correction is the
    // object's it was made for: flags and corrected savings are kept per object with
    // that window's fields (TForm47::keepPerObject), never carried to another object.
    int heatPointSavingCorrected = 0;
    int facadeSavingCorrected = 0;
    int thermostatSavingCorrected = 0;
    // A hand-over from the user-named measures window to the measures list, the
    // technical-economic step (whose record watches the rows' names and savings) and
    // the reports. The rows are the object's: kept per object with that window's rows
    // (TForm23::keepPerObject), never carried to another object.
    kv::Bounded<double, 1, 5> otherMeasureSavings;
    kv::Bounded<QString, 1, 5> otherMeasureNames;
    kv::Bounded<double, 1, 49> teoEditValues;
    kv::Bounded<double, 1, 12> measureCumulative;
    int cashFlowChartMeasure = 0;
    int teoHistogramView = 0;
    // 1 once the technical-economic window has been left through its "Выход".
    int calculationCompleted = 0;
    // The measures report: [0 … 4] sums of heat, money, percentage, cost and the mean
    // payback of the ticked measures; [5 … 9] the same for all of them acting
    // together; and the saving fraction of all of them together.
    kv::Bounded<double, 0, 9> teoReportTotals;
    double combinedSavingFraction = 0;

    // Report documents of the building calculation: the energy-efficiency class last
    // worked out ("A" … "E").
    QString energyClass;

    // Heating equipment and hot water.
    kv::Bounded<double, 1, 5> deviceInstallCoef;
    kv::Bounded<int, 1, 5> deviceInstallMethod;
    int currentDeviceRow = 0;
    int pipesCalculated = 0;
    int pipeRowsState = 0;
    int deviceRowsState = 0;
    int registerRowsState = 0;
    int devicesCalculated = 0;
    double designPumpHead = 0;
    // [0] contract load, [1] mean heat flow, [2] design flows, [3] the one chosen.
    kv::Bounded<double, 0, 3> hourlyNonuniformityCoefficients;

    // Heating equipment: heat output of the last pipe calculation and of the last
    // "Расчет ОП" of the heating-devices tool, kcal/h.
    double pipeHeatTotal = 0;
    double deviceHeatTotal = 0;
    double registerHeatTotal = 0;

    // Design-flow hot-water calculation.
    int consumerGroupCount = 0;
    int selectedConsumerGroup = 0;
    int consumerGroupCalculated = 0;
    double hwsNormFactor = 0; // 1.0 closed scheme, 0.85 open scheme

    // Hot-water demand: metered hot-water heat of the period (Gcal) of the last
    // calculation, and the design-flow summary ([0] mean, [1] maximum hourly flow m³/h,
    // [2] mean, [3] maximum hourly heat Gcal/h, [4] water m³ and [5] heat Gcal over the
    // year, [6] and [7] the ratios of maximum to mean flow and heat).
    double actualHwsHeat = 0;
    kv::Bounded<double, 0, 7> hwsDesignResults;

    // Catalog filter settings read by the record filters. The catalog windows are
    // created at start-up, so their start values hold from the beginning of the run.
    int pumpKindFilter = 0;     // item of the electronic-pump catalog's kind list
    int pumpMaterialFilter = 1; // 1 "чугун", 2 "нержавеющая сталь"
    int pumpTypeFilter = 1;     // 1 "одинарный", 2 "сдвоенный", 3 "все типы"
    int mixerFilterMixing = 2;    // 2 with mixing, 1 without
    int mixerFilterRegulator = 2; // 2 regulator, 3 hidden regulator, 0 regulator can be fitted
    int mixerFilterPower = 1;     // 1 mains, 0 batteries
    bool mixerRemoteOnly = false; // "только с пультом ДУ"
    bool mixerSwivelOnly = false; // "только поворотные"
    // Whether a mixer has been chosen for the sensor-mixer measure is not a value of
    // the whole program: the catalog is also browsed as a tool of no object, and each
    // object chooses its own. It is the mixer window's (TForm87::mixerChosen), kept per
    // object with the window's typed figures.

    // Ventilation measures: the actual prices of the automatic-control measure's six
    // cost lines (roubles), and the saving (Gcal) and cost (thousand roubles) either
    // ventilation measure hands to the payback calculator.
    std::array<double, 6> mixingUnitCostLines{};
    double ventPaybackSaving = 0;
    double ventPaybackCost = 0;

    // Ventilation VAV measure: the selection handed to the equipment sheet by its
    // "Выбор основного и дополнительного оборудования", the control-cabinet prices
    // (as text) and captions of the chosen supply and exhaust drives, the equipment
    // sheet and the six installation costs of each drive (roubles).
    TVavSelectionParams vavSelectionParams;
    QString supplyDriveSi;
    QString exhaustDriveSi;
    QString supplyDriveCaption;
    QString exhaustDriveCaption;
    TCostSheet vavCostSheet{15};
    std::array<double, 6> supplyDriveCosts{};
    std::array<double, 6> exhaustDriveCosts{};

    // Hot-water saving measures: one saving record per measure (closed scheme,
    // thermostatic valves with the electronic pump, sensor mixers), the closed-scheme
    // window's scheme and step state, the largest heated-water flow of its stages
    // (t/h), the hot-water temperature the mixer measure assumes, and the cost sheets.
    THwsSavingRecord closedSchemeSaving;
    THwsSavingRecord valveSaving;
    THwsSavingRecord mixerSaving;
    // Hand-overs between the closed scheme's steps, each guarded by a calculation
    // record: the connection scheme chosen for the measure's "Расчет" (watched by its
    // record) and how far the steps have come (the pump and cost steps and the report
    // take it only with their records current). Both start at 0 whenever the hot-water
    // measures menu opens the measure, for whichever object; what the window shows of
    // its stages goes with its fields per object (TForm76::keepPerObject).
    int hwsScheme = 0;
    int closedSchemeState = 0;
    double maxHeatedWaterFlow = 0;
    double mixerHotWaterTemp = 0;
    TCostSheet closedSchemeCostSheet{10};
    TCostSheet valveCostSheet{12};
    TCostSheet mixerCostSheet{6};
};

// Heating equipment: the mixing coefficient u of a network with supply t1 and
// return t2 into water of 95 °C entering the heating system.
inline double mixingCoefficient(double t1, double t2)
{
    return (t1 - 95) / (95 - t2);
}

// The one instance.
ProgramValues& pv();

// Back to the state before the main window exists: every number 0, every string
// empty, the catalog filter settings at their start values.
void resetProgramValues();

// Start values set while the main window is created: everything the creation sets
// except workFolderConfigured, which the caller sets to 1 when the settings file is
// present (this sets it to 0 first).
void applyMainWindowStartValues(ProgramValues& v = pv());

// The fixed tariff and cost growth indexes (year = 2012 + index) and the tariff
// factors of a measure row implemented in 2012, written into every column of
// teoTariffFactor. Run by object creation and by opening the building calculation.
void fillEconomicIndexTables(ProgramValues& v = pv());

// The fixed index values themselves, for readers that need one year.
double fixedTariffIndex(int index); // 0 … 29
double fixedCostIndex(int index);   // 0 … 29
