#pragma once
// The program-wide values through which the windows hand data to each other.
// One instance, alive for the whole run, reached as pv(). Values are plain data:
// a reader gets whatever the last writer stored. So each says beside it what it is:
// a setting of the program, a filter of a catalog tool, or a hand-over from one
// step to a later one whose calculation record refuses or empties a stale value.
// What belongs to one object or one window lives in that window; the values still
// held here that are neither say so, with who writes and reads them.
// Arrays keep the index bounds the windows use (objectState[1] … objectState[169],
// tariffIndex[0] … tariffIndex[29]); an index outside them is a programming fault
// and throws ProgramError instead of silently touching a neighbouring value.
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
    // Settings of the program: the fixed tariff and cost growth indexes, the same for
    // every object, put in by object creation and by opening the building calculation.
    kv::Bounded<double, 0, 29> tariffIndex;
    kv::Bounded<double, 0, 29> costIndex;
    // [1][row]: cumulative tariff factor up to the row's year; [2..19][row]: the tariff
    // indexes of the 18 following years. Read as teoTariffFactor[r][row].
    // Working tables of the technical-economic "Расчет" (TForm15), which works a row's
    // factors out again before it uses them; column 13, the line of all measures
    // together in its report, keeps the 2012 factors the index tables are filled with.
    kv::Bounded<kv::Bounded<double, 1, 13>, 1, 19> teoTariffFactor;
    kv::Bounded<double, 1, 12> teoCostFactor;
    // A hand-over from the technical-economic "Расчет" to its cash-flow chart (TForm43,
    // whose "Далее" runs that "Расчет" again) and to the measure documents, which ask
    // its record (TForm15::requireResults). The year, the indexed cost and the cash
    // flow are written for every row, the payback years for ticked rows, by every
    // "Расчет" in the payback mode it shows: with "Рассчитать по упрощенному сроку
    // окупаемости" the cash flow is the money saved at the typed tariff every year and
    // the payback the simple one.
    kv::Bounded<int, 1, 12> teoYearIndex;
    kv::Bounded<int, 1, 12> teoPaybackYears;
    kv::Bounded<double, 1, 12> teoIndexedCost;
    kv::Bounded<kv::Bounded<double, 1, 12>, 1, 19> teoCashFlow; // [year][row]
    // A hand-over from the measures list's "Далее" (TForm12) to the technical-economic
    // window, whose record watches the ticked rows, to its charts and its report.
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
    // A hand-over from the building calculation's steps, which write their slots as
    // they go on or are left, to the save dispatcher and the building's documents; the
    // documents ask the records of the steps they print, and a later step reads an
    // earlier step's slot only behind the chained records of the steps between.
    kv::Bounded<double, 1, 169> objectState;
    kv::Bounded<int, 1, 30> objectChoices;
    kv::Bounded<QString, 1, 30> objectTexts;

    // Object and protocol state. None of these carries a figure from one window to
    // another: each is a mode of the door, window or action that sets it.
    // The building calculation's edit state, set by each door into it and by its first
    // steps' edits; it decides whether the normative step takes the object's stored
    // period and whether the microclimate step takes a settlement from the grid.
    int chainEditState = 0;      // -2 new object, 1 opened, -1 edited
    int wizardStopMode = 0;      // 1 while the navigator replays the chain (ended as it closes)
    int saveCallerId = 0;        // wizard window that opened the save dispatcher, in the same action
    int silentRecalc = 0;        // 1 only while a "Расчет" redraws its charts
    // Whether a "Расчет" of the building calculation's later steps confirms with
    // "Расчет произведен" is each window's own (confirmsCalculation).
    int correctionAccepted = 0;  // 1 only while the "Анализ" document redraws its charts
    // Settings of the program: the working folder as found at start, and the path the
    // working-folder window hands to its confirmation.
    int workFolderConfigured = 0; // 1 = the settings file was present at start
    QString workFolderPath;
    // A filter of the hot-water group tables' record filters, set before each user
    // action from the window that acts (Program::useHotWaterGroupsOf).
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
    // Hand-overs from the microclimate step (TForm2), each set from inputs its record
    // watches, on which every later step's record depends: the humidity to the measures
    // list and the building's documents, the operating conditions to the layered
    // constructions' catalog conductivity and the classification, the building type to
    // the windows step's normative consumption.
    double relativeHumidity = 0;
    QString operatingConditions; // "А" or "Б"
    int buildingTypeNumber = 0;

    // Building envelope and heat consumption.
    // A filter: the element the layered-constructions window (TForm5) edits, whose rows
    // the materials base's record filter (TDM::pr1FilterRecord) shows.
    int envelopeElement = 0; // 1 wall, 2 roof, 3 floor; also the material-base filter
    // Written by the layered-constructions window and the insulation documents, read by
    // nothing: the documents count the layers from that window's fields.
    int wallLayerCount = 0;
    int roofLayerCount = 0;
    int floorLayerCount = 0;
    // A filter of the materials: the list the layered-constructions window takes its
    // material from, 2 while the user's own materials base (TForm8) is open for it.
    int materialSource = 0; // 1 materials catalog, 2 own materials
    // Hand-overs along the building calculation, guarded by the chained records of its
    // steps: areas, volume, window resistances and air permeability from the windows
    // step (TForm6), the wall, roof and floor resistances from the layered constructions
    // (TForm5), the normative resistances from the normative step (TForm4). The
    // characteristic step (TForm7) and the insulation step (TForm11) read them; their
    // records stand only while every earlier step's does, and the window-replacement
    // document, which prints the permeability, asks the measures list's and so the
    // monthly step's.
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
    // Hand-overs from the characteristic step (TForm7) to the monthly and insulation
    // steps and, the normative one, to the classification; chained records as above.
    double specificHeatCharCalculated = 0;
    double specificHeatCharReference = 0;
    double specificHeatCharNormative = 0;
    // Hand-overs from the monthly step (TForm9), by its "Расчет" and, the specific
    // consumption, by its "Далее": the monthly normative heat to its chart and the
    // "Анализ" document (the consumption analysis's record depends on the monthly
    // step's), the annual consumption and the excess-use shares to the measures list
    // (which watches them) and the efficiency correction, the specific consumption to
    // the technical-economic report and the classification; all behind that record.
    kv::Bounded<double, 1, 9> normMonthlyHeat;
    double specificConsumption = 0;
    // A hand-over from the insulation step (TForm11) to the classification, which asks
    // that step (TForm11::outdatedRefusal).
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
    // The consumption analysis's (TForm42) own findings: emptied by its "Расчет", added
    // to by its "Анализ" document, which runs that "Расчет" first in the same action.
    kv::Bounded<QString, 1, 10> findingsList;
    int findingsCount = 0; // next free entry of findingsList
    // A hand-over from the consumption analysis to the "Автоматизация теплового узла"
    // document, which asks the measures' records, then runs the analysis and fills
    // these lists and temperatures in its own action just before it prints them.
    kv::Bounded<QString, 1, 10> supplyLinePumpNames;
    kv::Bounded<QString, 1, 10> supplyLinePumpPower;
    kv::Bounded<QString, 1, 10> bypassPumpNames;
    kv::Bounded<QString, 1, 10> bypassPumpPower;
    kv::Bounded<int, 1, 2> pumpListCounts; // supply line (1), bypass (2)
    double networkSupplyTemp = 0;
    double networkReturnTemp = 0;

    // The consumption analysis's figures of its last run (its indoor temperature, the
    // monthly normative and metered heat, the infiltration finding) are its own
    // (TForm42::analysed).

    // Audited-year input and heating analysis.
    // The systems analysis's figures of one object (the building's volume, the heating
    // season's days and mean temperature, the design outdoor temperatures) are the
    // input window's, held for the object its door filled it for
    // (TForm55::systemFigures).
    // Hand-over of the audited-year input window (its period lists, TForm55::Button5Click)
    // to the analyses it opens for its object (the heating analysis's document, the
    // ventilation and hot-water windows, whose records watch it): the days of each month
    // of the audited year's heating period, September (1) … May (9), and their sum. Only
    // that window writes them; the building calculation's period is its monthly step's.
    kv::Bounded<double, 1, 9> auditedMonthDaysInPeriod;
    double auditedPeriodDays = 0;
    // Held only while one action runs (a guard object sets and resets them): the input
    // window or the systems door filling the ventilation window, and the input window's
    // forced hot-water conversion.
    int ventOpenedFromInput = 0;
    int forceHwsConvert = 0;
    // Whether the heating analysis's climate was typed by hand is that window's own
    // (TForm57::climateTyped).
    // The heating analysis's own working values: its normative series, the degree
    // curve's gain and the over- and under-consumption, read only by its report, which
    // runs the analysis again in the same action first.
    kv::Bounded<double, 1, 9> heatingNormByLoad;
    kv::Bounded<double, 1, 9> heatingNormAutoRegulated;
    kv::Bounded<double, 1, 9> heatingNormByEfficiency;
    kv::Bounded<double, 1, 9> heatingNormCorrected;
    double autoRegulationPotentialConsumption = 0; // read by nothing
    double autoRegulationPotentialSpecific = 0;    // read by nothing
    double autoRegulationGainTerm = 0; // Gcal, the degree curve's gain of full regulation
    double overConsumption = 0;
    double underConsumption = 0;

    // Energy-saving measures and technical-economic evaluation (the TTeoTables base
    // holds the index and factor tables).
    // Hand-overs to the measures list (TForm12) and the measure documents: the fixed
    // measures' savings from the monthly and insulation steps, the hand correction
    // (TForm17), the efficiency-coefficient window and the list's own "Расчет"; the
    // insulation and window percentages from the insulation step. The list's record
    // depends on the monthly and insulation steps and watches these savings' inputs;
    // the technical-economic record watches each row's saving.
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
    // The technical-economic window's copy of its 49 number fields is its own
    // (TForm15::editValues).
    kv::Bounded<double, 1, 12> measureCumulative; // written by the measure documents, read by nothing
    // A hand-over from the technical-economic "Графики" to the cash-flow chart (TForm43):
    // the row it shows, set each time; the chart's "Далее" runs that "Расчет" again.
    int cashFlowChartMeasure = 0;
    // 1 once the technical-economic window has been left through its "Выход"; read by
    // nothing.
    int calculationCompleted = 0;
    // The measures report: [0 … 4] sums of heat, money, percentage, cost and the mean
    // payback of the ticked measures; [5 … 9] the same for all of them acting
    // together; and the saving fraction of all of them together.
    // Working values of the technical-economic report, made and printed in one action;
    // nothing else reads them.
    kv::Bounded<double, 0, 9> teoReportTotals;
    double combinedSavingFraction = 0;

    // Report documents of the building calculation: the energy-efficiency class last
    // worked out ("A" … "E"). Written by the classification, read by nothing.
    QString energyClass;

    // Heating equipment and hot water.
    // Hand-overs between the heating-devices tool (TForm24) and its installation-method
    // window (TForm25): the row it is opened for, and the method and coefficient it
    // sets, which the tool's record watches ("Способ установки").
    kv::Bounded<double, 1, 5> deviceInstallCoef;
    kv::Bounded<int, 1, 5> deviceInstallMethod;
    int currentDeviceRow = 0;
    // The heating-devices tool's own state: which of its parts are calculated and how
    // many rows of each it shows.
    int pipesCalculated = 0;
    int pipeRowsState = 0;
    int deviceRowsState = 0;
    int registerRowsState = 0;
    int devicesCalculated = 0;
    // A hand-over from the mixing-pump window's "Расчет" (TForm21) to the pump catalog
    // (TForm19) its "Выбор насосов" opens: an input changed since empties those results,
    // so the catalog never takes the head of other inputs.
    double designPumpHead = 0;
    // [0] contract load, [1] mean heat flow, [2] design flows, [3] the one chosen.
    // [0] … [2] are the object's stored coefficients as the hot-water window (TForm59),
    // the coefficient window (TForm89) and the input window put them, watched by the
    // hot-water record; [3] is handed by the hot-water measures menu (TForm75) to the
    // measure windows, whose records watch it. The design-flows window's (TForm85)
    // summary sets [2] only for an object's groups, never for the templates.
    kv::Bounded<double, 0, 3> hourlyNonuniformityCoefficients;

    // Heating equipment: heat output of the last pipe calculation and of the last
    // "Расчет ОП" of the heating-devices tool, kcal/h.
    // The heating-devices tool's own working values.
    double pipeHeatTotal = 0;
    double deviceHeatTotal = 0;
    double registerHeatTotal = 0;

    // Design-flow hot-water calculation.
    // The design-flows window's (TForm85) own state, for what it is open for (the
    // templates or an object's groups); its records watch the count and the factor.
    int consumerGroupCount = 0;
    int selectedConsumerGroup = 0;
    int consumerGroupCalculated = 0;
    double hwsNormFactor = 0; // 1.0 closed scheme, 0.85 open scheme

    // Hot-water demand: metered hot-water heat of the period (Gcal) of the last
    // calculation, and the design-flow summary ([0] mean, [1] maximum hourly flow m³/h,
    // [2] mean, [3] maximum hourly heat Gcal/h, [4] water m³ and [5] heat Gcal over the
    // year, [6] and [7] the ratios of maximum to mean flow and heat).
    // The metered heat is a hand-over from the hot-water window's "Расчет" (TForm59) to
    // the hot-water measures it opens: emptied as that record ends, and each measure's
    // hand-over record depends on it.
    double actualHwsHeat = 0;
    // The summary is a hand-over between steps of one object, guarded by a record: the
    // design-flows window's (TForm85) summary writes it only for an object's groups,
    // never for the templates; the hot-water window (TForm59) empties it as it opens for
    // an object, and its "Расчет" by the design flows reads it, its record watching it.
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
    // The cost lines are a hand-over from the В2 window (TForm74) to its document: kept
    // equal to its fields and read from them again by its "Обновить расчет", whose
    // record the document asks with that of the lines. The saving and cost are written
    // by either measure's document just before the payback calculator reads them, in
    // the same action.
    std::array<double, 6> mixingUnitCostLines{};
    double ventPaybackSaving = 0;
    double ventPaybackCost = 0;

    // Ventilation VAV measure: the selection handed to the equipment sheet by its
    // "Выбор основного и дополнительного оборудования", the control-cabinet prices
    // (as text) and captions of the chosen supply and exhaust drives, the equipment
    // sheet and the six installation costs of each drive (roubles).
    // Hand-overs of the В1 window (TForm70), each guarded by a record its document
    // asks: the selection by the equipment sheet's (TForm71), which depends on that
    // button's; the drives by the record of "Затраты по установке ЧРП", which watches
    // them; the sheet and the drive costs by their windows' (TForm71, TForm72), which
    // read them from their fields as those buttons open them.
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
    // Each saving record is a hand-over from its measure's "Расчет" to its document and
    // payback, which ask that record; its mode goes back to 0 when the measure is
    // opened anew or its record ends.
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
    // A hand-over from the closed scheme's "Подбор циркуляционного насоса" to the pump
    // window (TForm77), whose record watches it, and to the measure's document.
    double maxHeatedWaterFlow = 0;
    // A hand-over from the hot-water measures menu and the mixer window's scheme
    // buttons to the mixer measure's "Расчет", whose record watches it.
    double mixerHotWaterTemp = 0;
    // Hand-overs from the cost windows (TForm78, TForm83, TForm88) to their measures'
    // documents: kept equal to their fields, filled from them as the measure opens the
    // window, and taken only with the cost window's record current.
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
