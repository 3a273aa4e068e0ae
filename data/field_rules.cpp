#include "data/field_rules.h"

#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>

namespace kv::rules {

namespace {

// ---- The domains of the quantities ----------------------------------------------------
//
// Each is the range the windows that store the quantity accept and the norms bound it,
// so that every value inside reads in every window that uses it without a refusal and
// gives a figure of its own kind.

struct Range {
    double min, max;
    bool aboveMin = false;
    bool whole = false;
};

Range fromLimits(const kv::Limits& l) { return {l.min, l.max, l.aboveMin, l.whole}; }

// A typed amount (a load, norm, flow, area, volume, length, count, price or cost) and
// any figure a calculation stores: the ranges of platform/text's typed quantities.
const Range kAmount = fromLimits(kv::quantityLimits(kv::Quantity::Amount));
const Range kFigure = fromLimits(kv::quantityLimits(kv::Quantity::Number));
const Range kTypedTemperature = fromLimits(kv::quantityLimits(kv::Quantity::Temperature));

// Indoor air: the norms' design temperatures (the building types from 10 °C) up to the
// microclimate window's 35 °C. Always above the outdoor temperatures below, so no
// difference of the two is zero or turns the degree-days negative.
constexpr Range kIndoorTemp{10, 35};
// The microclimate window keeps whole degrees (a stored fraction reloads refused), and
// so do the building types whose temperature an object is created with.
constexpr Range kIndoorTempWhole{10, 35, false, true};
// The design outdoor temperature (the coldest five days) and the mean of the heating
// period (the days at 8 °C and below): from the coldest settlements to 8 °C.
constexpr Range kOutdoorDesignTemp{-60, 8};
constexpr Range kPeriodMeanTemp{-60, 8};
// A month's or a year's mean outdoor temperature.
constexpr Range kMonthTemp{-60, 40};
// Water in the pipes, the heat exchangers and the hot-water system.
constexpr Range kWaterTemp{0, 200};
// Hot-water norms of a consumer (l per unit in a day or an hour) and the hot-water flow
// of an appliance (l/s, l/h), above 0 (the design flows divide by them; a kind without
// them leaves them empty); the coefficient α of the design flows by N and P, by N·P,
// and the key N·P of the latter (see the catalogs below).
constexpr Range kHotWaterNorm{0, 1000, true};
constexpr Range kApplianceFlowPerSecond{0, 1, true};
constexpr Range kApplianceFlowPerHour{0, 1000, true};
constexpr Range kAlphaByNandP{0.2, 40};
constexpr Range kAlphaByNP{0.2, 300};
constexpr Range kAlphaKey{0, 1250};
// Relative humidity; an object's is a whole number below 100, as the microclimate
// window shows it and looks its regime up, and above 0, as the dew point needs.
constexpr Range kHumidity{0, 100};
constexpr Range kObjectHumidity{1, 99, false, true};
// Air speed in the room (the microclimate window takes up to 3 m/s) and wind.
constexpr Range kAirSpeed{0, 3};
constexpr Range kWindSpeed{0, 60};
// Days of a period within one year, hours within a day.
constexpr Range kPeriodDays{0, 366, false, true};
constexpr Range kHoursPerDay{0, 24};
// The settlement's climate correction factor α of the reference characteristic: the
// norm's α = 0,54 + 22 / (tв − tн) never falls to 0,54, its table not below 0,8.
constexpr Range kCorrectionFactor{0.5, 3};
// Specific heating and ventilation characteristics of a building type, kcal/(m³·h·°C):
// a type heats (a characteristic of 0 gives no load, and the norms give none below
// 0,05); not every type ventilates.
constexpr Range kHeatingCharacteristic{0.05, 5};
constexpr Range kVentilationCharacteristic{0, 5};
// Degree-days of a heating period: (35 − (−60)) × 366 at most.
constexpr Range kDegreeDays{0, 40000};
// Coefficients a (per degree-day) and b of a normative resistance R = a·D + b.
constexpr Range kNormSlope{0, 0.01};
constexpr Range kNormBase{0, 10, true};
// A resistance an object stores (0 before it is calculated) and one a catalog gives.
constexpr Range kResistance{0, 1000};
constexpr Range kCatalogResistance{0, 100, true};
// Thermal conductivity of a material: a layer's resistance is its thickness over it.
constexpr Range kConductivity{0, 1000, true};
// A yes/no mark.
constexpr Range kFlag{0, 1, false, true};
// A small integer field holds what its 16 bits hold.
constexpr Range kSmallInt{kv::kSmallIntMin, kv::kSmallIntMax, false, true};
// An object's number (0 for the hot-water templates).
constexpr Range kObjectNumber{0, kv::kSmallIntMax, false, true};
// A positive amount a calculation divides by or takes a power of.
constexpr Range kPositive{0, 1e9, true};

// Water on the saturation line every 10 °C from 0 to 200 °C, as the international
// formulation of its properties (IAPWS) gives it: density kg/m³, specific heat
// kJ/(kg·K), conductivity W/(m·K), kinematic viscosity m²/s, Prandtl number. The plate
// exchanger's catalog gives the heat in kilocalories and the conductivity by the hour.
// data/seed/SOURCES.md names the published table these were compared with.
struct WaterPoint {
    double t, density, heat, conductivity, viscosity, prandtl;
};
constexpr WaterPoint kWater[] = {
    {0, 999.84, 4.2199, 0.5610, 1.7914e-6, 13.47},  {10, 999.70, 4.1955, 0.5800, 1.3063e-6, 9.45},
    {20, 998.21, 4.1844, 0.5984, 1.0034e-6, 7.00},  {30, 995.65, 4.1801, 0.6154, 0.8007e-6, 5.41},
    {40, 992.22, 4.1796, 0.6305, 0.6578e-6, 4.33},  {50, 988.03, 4.1815, 0.6435, 0.5532e-6, 3.55},
    {60, 983.20, 4.1851, 0.6543, 0.4740e-6, 2.98},  {70, 977.76, 4.1902, 0.6631, 0.4127e-6, 2.55},
    {80, 971.79, 4.1969, 0.6700, 0.3643e-6, 2.22},  {90, 965.31, 4.2053, 0.6753, 0.3255e-6, 1.96},
    {100, 958.35, 4.2157, 0.6791, 0.2938e-6, 1.75}, {110, 950.95, 4.2283, 0.6817, 0.2677e-6, 1.58},
    {120, 943.11, 4.2435, 0.6832, 0.2460e-6, 1.44}, {130, 934.83, 4.2615, 0.6837, 0.2277e-6, 1.33},
    {140, 926.13, 4.2826, 0.6833, 0.2123e-6, 1.23}, {150, 917.01, 4.3071, 0.6820, 0.1991e-6, 1.15},
    {160, 907.45, 4.3354, 0.6800, 0.1879e-6, 1.09}, {170, 897.45, 4.3678, 0.6771, 0.1782e-6, 1.03},
    {180, 887.00, 4.4050, 0.6733, 0.1697e-6, 0.98}, {190, 876.08, 4.4474, 0.6686, 0.1623e-6, 0.946},
    {200, 864.67, 4.4958, 0.6628, 0.1559e-6, 0.91},
};
constexpr double kJoulesPerCalorie = 4.1868;

// The water catalog's rows against water. Printed tables of water differ from the
// international formulation and from each other by up to 2,5 % in the viscosity and the
// Prandtl number, 2 % in the conductivity and a few tenths of a per cent in the density
// and the heat, and print the Prandtl number to two decimals: the shares leave twice
// that room. A row's own Prandtl number agrees with its other properties within half a
// per cent in such a table.
WaterRule waterRule()
{
    WaterRule rule{"T", {}, {}, "P", "V", "R", "C", "L", 0.04};
    WaterProperty density{"R", 0.01, false, {}}, heat{"C", 0.02, false, {}}, conductivity{"L", 0.04, false, {}},
        viscosity{"V", 0.06, true, {}}, prandtl{"P", 0.06, true, {}};
    for (const WaterPoint& w : kWater) {
        rule.temperatures.push_back(w.t);
        density.water.push_back(w.density);
        heat.water.push_back(w.heat / kJoulesPerCalorie);
        conductivity.water.push_back(w.conductivity * 3.6 / kJoulesPerCalorie);
        viscosity.water.push_back(w.viscosity);
        prandtl.water.push_back(w.prandtl);
    }
    rule.properties = {density, heat, conductivity, viscosity, prandtl};
    return rule;
}

FieldRule text(const char* field, const char* words, bool required = false)
{
    return FieldRule{field, words, required};
}

FieldRule number(const char* field, const char* words, Range r, bool required = false)
{
    FieldRule rule{field, words, required, r.whole};
    rule.min = r.min;
    rule.max = r.max;
    rule.aboveMin = r.aboveMin;
    return rule;
}

FieldRule whole(const char* field, const char* words, double min, double max, bool required = false)
{
    return number(field, words, Range{min, max, false, true}, required);
}

// A field no window reads: any value of its type.
FieldRule unread(const char* field)
{
    FieldRule rule{field, "поле, которое программа не читает"};
    rule.unread = true;
    return rule;
}

// A position in a list of the window: -1 (nothing chosen) … last.
FieldRule item(const char* field, const char* words, int last)
{
    FieldRule rule = whole(field, words, -1, last);
    rule.lastItem = last;
    return rule;
}

// A position in a list drawn from a catalog: -1 … the catalog's last distinct value.
FieldRule catalogItem(const char* field, const char* words, const char* into)
{
    FieldRule rule = whole(field, words, -1, kv::kSmallIntMax);
    rule.pointsInto = into;
    return rule;
}

// A position kept in the lists of `catalogs` (FieldRule::positionIn).
FieldRule positionIn(FieldRule rule, const char* catalogs)
{
    rule.positionIn = catalogs;
    return rule;
}

FieldRule naming(const char* field, const char* words, const char* into)
{
    FieldRule rule{field, words};
    rule.pointsInto = into;
    return rule;
}

// The object number of a per-object row.
FieldRule objectKey() { return number("Soot", "номер объекта", kObjectNumber); }

std::vector<FieldRule> numbers(std::initializer_list<const char*> fields, const char* words, Range r, bool required = false)
{
    std::vector<FieldRule> out;
    for (const char* f : fields)
        out.push_back(number(f, words, r, required));
    return out;
}

std::vector<FieldRule> unreadFields(std::initializer_list<const char*> fields)
{
    std::vector<FieldRule> out;
    for (const char* f : fields)
        out.push_back(unread(f));
    return out;
}

// A name or words made at run time, kept for the rules' lifetime: a deque never moves
// what it holds, so the text stays where the rule points.
const char* kept(std::string s)
{
    static std::deque<std::string> texts;
    texts.push_back(std::move(s));
    return texts.back().c_str();
}

// Fields named by a stem and 1 … n ("St1" … "St9"), each with its own words.
std::vector<FieldRule> series(const char* stem, int n, const char* const* words, Range r)
{
    std::vector<FieldRule> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(number(kept(std::string(stem) + std::to_string(i)), words[i - 1], r));
    return out;
}

std::vector<FieldRule> join(std::initializer_list<std::vector<FieldRule>> parts)
{
    std::vector<FieldRule> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

kv::Limits limitsOf(Range r) { return kv::Limits{r.min, r.max, r.aboveMin, r.whole}; }

// ---- Words ------------------------------------------------------------------------------

const char* const kMonthTemperature[] = {
    "средняя температура января", "средняя температура февраля", "средняя температура марта",
    "средняя температура апреля", "средняя температура мая", "средняя температура июня",
    "средняя температура июля", "средняя температура августа", "средняя температура сентября",
    "средняя температура октября", "средняя температура ноября", "средняя температура декабря"};

// The months of the building calculation's heating period, September … May.
const char* const kPeriodMonthTemperature[] = {
    "средняя температура сентября", "средняя температура октября", "средняя температура ноября",
    "средняя температура декабря", "средняя температура января", "средняя температура февраля",
    "средняя температура марта", "средняя температура апреля", "средняя температура мая"};
const char* const kPeriodMonthNormTemperature[] = {
    "средняя температура сентября по СНиП", "средняя температура октября по СНиП", "средняя температура ноября по СНиП",
    "средняя температура декабря по СНиП", "средняя температура января по СНиП", "средняя температура февраля по СНиП",
    "средняя температура марта по СНиП", "средняя температура апреля по СНиП", "средняя температура мая по СНиП"};
const char* const kPeriodMonthHeat[] = {
    "фактическое количество тепла за сентябрь", "фактическое количество тепла за октябрь",
    "фактическое количество тепла за ноябрь", "фактическое количество тепла за декабрь",
    "фактическое количество тепла за январь", "фактическое количество тепла за февраль",
    "фактическое количество тепла за март", "фактическое количество тепла за апрель",
    "фактическое количество тепла за май"};
const char* const kPeriodMonthNormHeat[] = {
    "нормативное количество тепла за сентябрь", "нормативное количество тепла за октябрь",
    "нормативное количество тепла за ноябрь", "нормативное количество тепла за декабрь",
    "нормативное количество тепла за январь", "нормативное количество тепла за февраль",
    "нормативное количество тепла за март", "нормативное количество тепла за апрель",
    "нормативное количество тепла за май"};
// The audited year's heating-period months, January … May, September … December.
const char* const kAuditMonthTemperature[] = {
    "средняя температура января", "средняя температура февраля", "средняя температура марта",
    "средняя температура апреля", "средняя температура мая", "средняя температура сентября",
    "средняя температура октября", "средняя температура ноября", "средняя температура декабря"};
const char* const kAuditMonthHeat[] = {
    "потребление тепла в январе", "потребление тепла в феврале", "потребление тепла в марте",
    "потребление тепла в апреле", "потребление тепла в мае", "потребление тепла в сентябре",
    "потребление тепла в октябре", "потребление тепла в ноябре", "потребление тепла в декабре"};
const char* const kAuditMonthWater[] = {
    "потребление ГВС в январе", "потребление ГВС в феврале", "потребление ГВС в марте",
    "потребление ГВС в апреле", "потребление ГВС в мае", "потребление ГВС в сентябре",
    "потребление ГВС в октябре", "потребление ГВС в ноябре", "потребление ГВС в декабре"};
const char* const kYearMonthWater[] = {
    "потребление ГВС в январе", "потребление ГВС в феврале", "потребление ГВС в марте",
    "потребление ГВС в апреле", "потребление ГВС в мае", "потребление ГВС в июне",
    "потребление ГВС в июле", "потребление ГВС в августе", "потребление ГВС в сентябре",
    "потребление ГВС в октябре", "потребление ГВС в ноябре", "потребление ГВС в декабре"};
const char* const kMeasureCosts[] = {
    "затраты на мероприятие 1", "затраты на мероприятие 2", "затраты на мероприятие 3",
    "затраты на мероприятие 4", "затраты на мероприятие 5", "затраты на мероприятие 6",
    "затраты на мероприятие 7", "затраты на мероприятие 8", "затраты на мероприятие 9",
    "затраты на мероприятие 10", "затраты на мероприятие 11", "затраты на мероприятие 12"};
const char* const kMeasureMarks[] = {
    "мероприятие «Утепление ограждающих конструкций»", "мероприятие «Автоматизация теплового пункта»",
    "мероприятие «Пофасадное регулирование»", "мероприятие «Дежурное отопление»",
    "мероприятие «Термостаты на отопительных приборах»", "мероприятие «Теплоотражающая пленка»",
    "мероприятие «Прочие мероприятия»", "мероприятие «Замена окон»"};

std::vector<FieldRule> climateMonths()
{
    static const char* const fields[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    std::vector<FieldRule> out;
    for (int m = 0; m < 12; ++m)
        out.push_back(number(fields[m], kMonthTemperature[m], kMonthTemp));
    return out;
}

std::vector<FieldRule> temperatureArchive()
{
    return {unread("Nom"),
            text("Obl", "область"),
            text("Gor", "город", true),
            unread("Met"),
            unread("Loc"),
            text("Mes", "месяц"),
            whole("Nm", "номер месяца", 1, 12, true),
            number("G7", "температура 2007 года", kMonthTemp),
            number("G8", "температура 2008 года", kMonthTemp),
            number("G9", "температура 2009 года", kMonthTemp),
            number("G10", "температура 2010 года", kMonthTemp),
            number("G11", "температура 2011 года", kMonthTemp),
            number("G12", "температура 2012 года", kMonthTemp)};
}

// A construction of the layered-constructions window: five layers of material,
// conductivity, thickness and resistance, then its resistance and coefficient.
std::vector<FieldRule> construction(char letter, const char* name)
{
    static const char* const kinds[] = {"M", "L", "D", "R"};
    static const char* const kindWords[] = {"материал слоя", "теплопроводность слоя", "толщина слоя",
                                            "сопротивление слоя"};
    std::vector<FieldRule> out;
    for (int layer = 1; layer <= 5; ++layer)
        for (int k = 0; k < 4; ++k) {
            const char* field = kept(std::string(kinds[k]) + letter + std::to_string(layer));
            const char* words = kept(std::string(kindWords[k]) + " " + std::to_string(layer) + " (" + name + ")");
            out.push_back(k == 0 ? text(field, words) : number(field, words, k == 3 ? kFigure : kAmount));
        }
    out.push_back(number(kept(std::string("R") + letter), kept(std::string("сопротивление теплопередаче (") + name + ")"), kFigure));
    out.push_back(number(kept(std::string("K") + letter), kept(std::string("коэффициент теплопередачи (") + name + ")"), kFigure));
    return out;
}

std::vector<TableRules> makeDeclared()
{
    // Object data: what the object windows store and read back.
    std::vector<TableRules> rules = {
        {"main", "список объектов", false, 0, nullptr,
         {whole("Nom", "номер объекта", 1, kv::kSmallIntMax, true), text("Nam", "наименование объекта", true), unread("Soot")}},
        {"fo2", "микроклимат", false, 0, nullptr,
         {objectKey(),
          // Stored as numbers by the microclimate window from the day the object is made.
          number("Tvn", "температура внутреннего воздуха", kIndoorTempWhole, true),
          number("Fio", "относительная влажность", kObjectHumidity, true),
          number("Vel", "скорость движения воздуха", kAirSpeed, true),
          naming("Klz", "населенный пункт", "kl.nas"),
          item("Lst", "вид помещений", 1),
          // Building kinds (residential and public) or work categories (industrial).
          positionIn(catalogItem("Co1", "вид здания или категория работ", "nto.zdn#"), "nto ntp"),
          // An item of the type list of its class, compared with the shipped list (app/restore/lists.cpp).
          positionIn(whole("Co2", "тип здания", -1, kv::kSmallIntMax), "ud")}},
        {"fo4", "нормируемые сопротивления теплопередаче", false, 0, nullptr,
         // The heating analysis hands the indoor temperature on to the microclimate.
         {objectKey(), number("Tvn", "внутренняя температура", kIndoorTempWhole),
          number("Tsr", "средняя температура отопительного периода", kPeriodMeanTemp),
          number("Ndn", "продолжительность отопительного периода", kPeriodDays),
          number("Gsop", "ГСОП", kDegreeDays),
          number("Rst", "нормируемое сопротивление стен", kResistance),
          number("Rpp", "нормируемое сопротивление покрытий", kResistance),
          number("Rcp", "нормируемое сопротивление чердачных перекрытий", kResistance),
          number("Rok", "нормируемое сопротивление окон", kResistance),
          number("Rfo", "нормируемое сопротивление фонарей", kResistance),
          number("Ind", "расчет для новых параметров", kFlag)}},
        {"fo6", "светопроемы и геометрия здания", false, 0, nullptr,
         {objectKey(), number("Vol", "объем здания", kAmount), number("H", "высота здания", kAmount),
          number("Et", "этажность", kAmount), number("Fst", "площадь стен", kAmount),
          number("Fpo", "площадь пола", kAmount), number("Fch", "площадь чердачного перекрытия", kAmount),
          number("Fok", "площадь окон", kAmount), number("Fdv", "площадь дверей", kAmount),
          number("Ffo", "площадь фонарей", kAmount), number("Fob", "общая площадь", kAmount),
          number("Sok", "сопротивление теплопередаче окон", kAmount),
          number("Sfo", "сопротивление теплопередаче фонарей", kAmount),
          number("Vok", "воздухопроницаемость окон", kAmount),
          positionIn(catalogItem("Co1", "световой проем", "psto.zsp#"), "psto"), item("Co2", "вид переплета", 7)}},
        {"fo5", "ограждающие конструкции", false, 0, nullptr,
         join({{objectKey()}, construction('c', "стена"), construction('k', "кровля"), construction('p', "пол")})},
        {"fo7", "удельная отопительная характеристика", false, 0, nullptr,
         {objectKey(), number("Tkt", "трансмиссионный коэффициент теплопередачи", kFigure),
          number("Ikt", "инфильтрационный коэффициент теплопередачи", kFigure),
          number("Pkt", "приведенный коэффициент теплопередачи", kFigure),
          number("Udr", "расчетная удельная характеристика по ограждению", kFigure),
          number("Udm", "удельная характеристика по МДС 41-4.2000", kFigure),
          number("Uds", "расчетная удельная характеристика", kFigure),
          number("Udn", "нормируемая удельная характеристика", kFigure)}},
        {"fo9", "помесячное теплопотребление", false, 0, nullptr,
         join({{objectKey(), item("Mn", "месяц начала отопительного периода", 3),
                item("Mk", "месяц окончания отопительного периода", 4),
                item("Dn", "день начала отопительного периода", 30),
                item("Dk", "день окончания отопительного периода", 30), number("Ind", "високосный год", kFlag)},
               series("St", 9, kPeriodMonthTemperature, kMonthTemp), series("Qf", 9, kPeriodMonthHeat, kAmount),
               {number("Rtn", "расчетная температура наружного воздуха", kOutdoorDesignTemp),
                number("Rtv", "расчетная температура внутреннего воздуха", kIndoorTemp),
                number("Stn", "средняя температура отопительного периода", kPeriodMeanTemp),
                number("Vzd", "объем здания по наружному обмеру", kAmount),
                number("Udn", "расчетная удельная характеристика", kFigure),
                number("Qf", "фактическое теплопотребление за год", kFigure),
                number("Qn", "теплопотребление по расчетной характеристике", kFigure),
                number("Qp", "расчетно-нормативная удельная характеристика", kFigure),
                number("Qo", "недоотпуск тепловой энергии", kFigure),
                number("Kr", "общий потенциал экономии", kFigure)},
               series("Sn", 9, kPeriodMonthNormTemperature, kMonthTemp), series("Qn", 9, kPeriodMonthNormHeat, kFigure)})},
        {"fo11", "утепление и замена окон", false, 0, nullptr,
         {objectKey(), positionIn(catalogItem("Ind", "стеклопакет", "okn.nam#"), "okn"),
          number("Fok", "площадь заменяемых окон", kAmount),
          number("Sso", "сопротивление существующих окон", kAmount),
          number("Sno", "сопротивление нового стеклопакета", kAmount),
          number("Uts", "толщина утеплителя наружной стены", kAmount),
          number("Utc", "толщина утеплителя чердачного перекрытия", kAmount),
          number("Utp", "толщина утеплителя пола", kAmount),
          number("Fef", "коэффициент эффективности", kFigure), number("Etr", "экономия от теплозащиты окон", kFigure),
          number("Ein", "экономия от снижения инфильтрации", kFigure), number("Eob", "экономия от замены окон", kFigure),
          number("Hok", "характеристика с заменой окон", kFigure),
          number("Hst", "характеристика с утеплением стен", kFigure),
          number("Hch", "характеристика с утеплением чердачного перекрытия", kFigure),
          number("Hpo", "характеристика с утеплением пола", kFigure),
          number("Hko", "характеристика с утеплением ограждения", kFigure),
          number("Hob", "общая характеристика с окнами", kFigure), number("Hra", "расчетная характеристика", kFigure),
          text("L1", "экономия от утепления стен, %"), text("L2", "экономия от утепления чердачного перекрытия, %"),
          text("L3", "экономия от утепления пола, %"), text("L4", "экономия от утепления ограждения, %"),
          text("L5", "общая экономия, %"), text("L6", "экономия от замены окон, %")}},
        {"fo12", "энергосберегающие мероприятия", false, 0, nullptr,
         join({{objectKey()}, series("Ch", 8, kMeasureMarks, kFlag),
               {item("Co1", "вид системы отопления", 8), item("Co2", "вид отопительных приборов", 4),
                number("Btp", "бытовые теплопоступления", kFigure), number("Klu", "количество людей в здании", kAmount),
                number("Rac", "количество людей с учетом рабочего времени", kFigure),
                number("Rak", "часы пребывания людей", kFigure),
                // As the measures list takes the set-back temperature.
                number("Tfa", "фактическая температура дежурного отопления", kTypedTemperature),
                number("Kit", "коэффициент использования тепла приборов", kFigure),
                number("Dop", "доля приборов", kFigure)}})},
        {"fo15", "технико-экономическая оценка", false, 0, nullptr,
         join({{objectKey(), number("Tar", "тариф на тепловую энергию", kAmount)},
               series("M", 12, kMeasureCosts, kAmount)})},
        {"fo0t", "анализ системы отопления", false, 0, nullptr,
         join({{objectKey(), text("Gor", "населенный пункт"),
                number("Rtn", "расчетная температура наружного воздуха", kOutdoorDesignTemp),
                number("Rtv", "расчетная температура внутреннего воздуха", kIndoorTemp),
                number("Srt", "средняя температура отопительного периода", kPeriodMeanTemp),
                number("Srg", "средняя температура года", kMonthTemp),
                number("Kdo", "кол-во дней отопительного периода", kPeriodDays),
                number("Kdr", "кол-во рабочих дней в отопительном периоде", kPeriodDays),
                item("M1", "месяц начала отопительного периода", 3), item("M2", "месяц окончания отопительного периода", 4),
                item("D1", "день начала отопительного периода", 30), item("D2", "день окончания отопительного периода", 30)},
               series("T", 9, kAuditMonthTemperature, kMonthTemp), series("G", 9, kAuditMonthHeat, kAmount),
               {number("Rmn", "расчетно-максимальная нагрузка отопления", kAmount)}})},
        {"fo0v", "система вентиляции", false, 0, nullptr,
         {objectKey(), number("Tv", "температура внутреннего воздуха", kIndoorTemp),
          number("Ts", "средняя температура отопительного периода", kPeriodMeanTemp),
          number("Tr", "расчетная температура наружного воздуха", kOutdoorDesignTemp),
          number("V", "объем здания", kAmount), number("Sp", "отапливаемая площадь", kAmount),
          number("Sl", "площадь помещений с пребыванием людей", kAmount), number("Hp", "средняя высота помещений", kAmount),
          number("Ud", "удельная вентиляционная характеристика", kAmount),
          number("Qf", "фактический расход тепла", kAmount), number("Kv", "кратность воздухообмена", kAmount),
          number("Kp", "количество людей (периодическое пребывание)", kAmount),
          number("Ks", "количество людей (кратковременное пребывание)", kAmount),
          number("Qv", "производительность вентустановок по воздуху", kAmount),
          number("Qt", "производительность вентустановок по теплу", kAmount),
          number("Kd", "кол-во дней отопительного периода", kPeriodDays),
          number("Kr", "кол-во рабочих дней в отопительном периоде", kPeriodDays),
          number("Kc", "кол-во часов работы вентсистемы в сутки", kHoursPerDay),
          item("Tg", "температурный график", 8), positionIn(whole("Tip", "тип здания", -1, kv::kSmallIntMax), "ud"),
          item("Har", "характер деятельности человека", 2), item("Ras", "расположение объекта", 2)}},
        {"fo0vm", "вентиляция в обследуемом году", false, 0, nullptr,
         join({{objectKey(), unread("N1"), number("N2", "известно ли общее потребление", kSmallInt),
                number("N3", "способ оценки потребления", kFlag)},
               unreadFields({"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "C1", "C2", "C3", "C4", "C5", "C6",
                             "C7", "C8", "C9"}),
               {number("Qf", "общее потребление", kAmount), unread("Cf"), unread("Pf"),
                number("Ud", "удельная вентиляционная характеристика", kAmount),
                number("Qm", "расчетно-максимальная нагрузка вентиляции", kAmount)}})},
        {"fo0g", "горячее водоснабжение в обследуемом году", false, 0, nullptr,
         join({{objectKey(), number("Ft", "фактическая температура горячей воды", kWaterTemp),
                number("Nt", "нормативная температура горячей воды", kWaterTemp),
                number("N", "единица потребления (Гкал или тонны)", kFlag),
                number("G", "потребление за год или за отопительный период", kFlag),
                number("S", "схема горячего водоснабжения", kFlag)},
               series("P", 9, kAuditMonthWater, kAmount), series("G", 12, kYearMonthWater, kAmount),
               {number("Sn", "максимальная норма потребления", kAmount),
                number("Rm", "расчетно-максимальная нагрузка ГВС", kAmount),
                number("Kn", "коэффициент часовой неравномерности", kAmount)}})},
        {"gvsd", "потребители горячей воды", false, 0, nullptr,
         {whole("Nom", "номер потребителя", 1, kv::kSmallIntMax), objectKey(), number("Nor", "норма расхода воды", kAmount),
          number("Ked", "количество единиц измерения", kAmount),
          number("Kdn", "количество дней", kPeriodDays), number("Tpt", "потребление тепла", kAmount),
          number("Rvc", "среднечасовой расход воды", kFigure), number("Tpc", "среднечасовой расход тепла", kFigure),
          number("Kn", "коэффициент часовой неравномерности", kAmount)}},
        {"gvss", "группы потребителей горячей воды", false, 0, nullptr,
         {whole("Nom", "номер группы потребителей", 1, 6), objectKey(), text("Nam", "название группы"),
          number("U", "количество потребителей", kAmount), number("N", "количество приборов", kAmount),
          number("Qoh", "расход горячей воды прибором, л/с", kAmount),
          number("Qohh", "расход горячей воды прибором, л/ч", kAmount),
          number("Qhh", "норма расхода в час наибольшего водопотребления", kAmount),
          number("Quh", "норма расхода в сутки наибольшего водопотребления", kAmount),
          number("Quhm", "норма расхода в средние сутки", kAmount),
          number("Qhr", "максимальный часовой расход", kFigure), number("Qht", "средний часовой расход", kFigure),
          number("Quu", "средний суточный расход", kFigure), number("Ehs", "тепло в средний час", kFigure),
          number("Ehm", "тепло в час максимального водопотребления", kFigure),
          number("Qp", "потребление горячей воды", kFigure), number("Ep", "потребление тепла", kFigure),
          number("Ph", "вероятность действия приборов", kFigure), number("Nph", "NPh", kFigure),
          number("Ao", "коэффициент α", kFigure), number("Qh", "qh", kFigure),
          number("Phr", "часовая вероятность действия приборов", kFigure), number("Nphr", "NPhr", kFigure),
          number("Ah", "часовой коэффициент α", kFigure), positionIn(whole("C1", "тип потребителя", -1, kv::kSmallIntMax), "gvs"),
          whole("C2", "вид потребителя", -1, kv::kSmallIntMax), positionIn(whole("C3", "тип прибора", -1, kv::kSmallIntMax), "gvsp")}},
        {"gvso", "итоги расчета горячего водоснабжения", false, 0, nullptr,
         {whole("Nom", "номер строки итогов", 0, 0), objectKey(),
          number("T1", "температура в подающем трубопроводе", kWaterTemp),
          number("T2", "температура в обратном трубопроводе", kWaterTemp),
          number("Ds", "кол-во дней отопительного периода", kPeriodDays),
          number("Dl", "кол-во дней летнего периода", kPeriodDays),
          number("Tg", "нормативная температура горячей воды", kWaterTemp),
          number("T3", "температура холодной воды зимой", kWaterTemp),
          number("T4", "температура холодной воды летом", kWaterTemp),
          number("B", "коэффициент использования летнего периода", kAmount),
          number("Qs", "теплопотери сетей горячего водоснабжения", kAmount), item("St", "схема", 1),
          number("Kn", "коэффициент часовой неравномерности", kAmount)}},

        // Catalogs.
        {"kl", "Климатические параметры населенных пунктов", true, 1, "nas",
         join({{text("res", "область, республика, край"), text("nas", "город", true)},
               unreadFields({"txs98", "txs92", "txp98"}),
               {number("txp92", "расчетная температура наружного воздуха", kOutdoorDesignTemp)},
               unreadFields({"tvz94", "atvz", "amx", "pr0", "ts0"}),
               {number("pr8", "продолжительность отопительного периода", kPeriodDays),
                number("ts8", "средняя температура отопительного периода", kPeriodMeanTemp)},
               unreadFields({"pr10", "ts10", "smvx", "smvx15", "koz", "nvz"}),
               {number("maxvz", "максимальная скорость ветра", kWindSpeed),
                number("srv", "средняя скорость ветра", kWindSpeed)},
               unreadFields({"brp", "tvl95", "tvl98", "stvl", "atvl", "aml", "smvl", "smvl15", "kol", "kom", "nvl", "minvl"}),
               climateMonths(),
               // An empty factor would read as 0 and take the reference load with it.
               {number("god", "средняя температура года", kMonthTemp),
                number("rkf", "поправочный коэффициент", kCorrectionFactor, true), unread("gsop"),
                whole("zon", "зона влажности", 1, 3)}})},
        {"kll", "Населенные пункты по регионам", true, 1, "nas",
         {unread("Nom"), text("res", "регион", true), text("nas", "населенный пункт", true)}},
        {"trub", "Архив температур наружного воздуха", true, 1, "Gor", temperatureArchive()},
        {"trubm", "Исходный архив температур наружного воздуха", true, 1, "Gor", temperatureArchive()},
        {"kat", "Категории работ", true, 1, "kat",
         join({{text("kat", "категория", true)}, unreadFields({"mik", "mak", "miv", "max", "tak"}),
               {text("nam", "название категории")}})},
        {"ntp", "Нормы микроклимата производственных помещений", true, 1, "kat",
         {text("per", "период года", true), text("kat", "категория работ", true),
          text("opt", "оптимальная температура"),
          number("vp", "верхняя граница допустимой температуры", kIndoorTemp), unread("vn"),
          number("np", "нижняя граница допустимой температуры", kIndoorTemp), unread("nn"),
          text("opv", "оптимальная влажность"), text("dov", "допустимая влажность"),
          number("ops", "оптимальная скорость движения воздуха", kAirSpeed),
          text("dos", "допустимая скорость движения воздуха")}},
        {"nto", "Виды зданий", true, 1, "zdn", {text("zdn", "вид здания", true)}},
        // The microclimate window looks an object's humidity up by its exact value.
        {"rvv", "Влажностный режим помещений", true, 1, "rej",
         {text("rej", "режим", true), number("t12", "влажность при температуре до 12 °C", kHumidity),
          number("t22", "влажность при температуре от 12 до 24 °C", kHumidity, true),
          number("t24", "влажность при температуре выше 24 °C", kHumidity)},
         {Coverage{"t22", Coverage::Kind::Each, limitsOf(kObjectHumidity), "влажности, которые хранят объекты"}}},
        {"vrp", "Условия эксплуатации ограждающих конструкций", true, 1, "vrp",
         {text("vrp", "влажностный режим", true), text("suh", "условия эксплуатации в сухой зоне"),
          text("nor", "условия эксплуатации в нормальной зоне"), text("vla", "условия эксплуатации во влажной зоне")}},
        {"ud", "Типы зданий", true, 1, "Tip",
         // Every window of the object reads its type's row: its characteristics, its
         // design temperature (an object is created with it) and the classes of the
         // type lists; its group names the rows of the normative resistances.
         {text("Tip", "тип здания", true), number("Vol", "объем здания", kPositive, true),
          number("Ot", "удельная отопительная характеристика", kHeatingCharacteristic, true),
          number("Vn", "удельная вентиляционная характеристика", kVentilationCharacteristic, true),
          number("Tv", "расчетная температура внутреннего воздуха", kIndoorTempWhole, true),
          whole("Nom", "номер строки типа", 1, kv::kSmallIntMax, true),
          [] {
              FieldRule r = whole("Nos", "группа зданий", 1, kv::kSmallIntMax, true);
              r.pointsInto = "pstb.Nos";
              return r;
          }(),
          // Class 0 (or none) puts a type in no class list.
          whole("Noc", "класс списка типов", 0, kv::kSmallIntMax), unread("Kat"), unread("Nur")}},
        {"uds", "Нормируемый удельный расход тепловой энергии", true, 1, "Tip",
         join({{whole("Nom", "номер типа", kv::kSmallIntMin, kv::kSmallIntMax), text("Tip", "тип здания", true)},
               numbers({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "E12"},
                       "нормируемый удельный расход", kAmount)})},
        // Each group's rows apply from their degree-days upwards: the first from 0,
        // the least degree-days a building can have.
        {"pstb", "Нормируемое сопротивление теплопередаче", true, 1, "zdp",
         join({{text("zdp", "группа зданий"), number("gsop", "градусо-сутки", kDegreeDays, true)},
               unreadFields({"rst", "rpp", "rch", "rwb", "rfo"}),
               {number("Rs1", "коэффициент a для стен", kNormSlope, true),
                number("Rs2", "коэффициент b для стен", kNormBase, true),
                number("Rp1", "коэффициент a для покрытий", kNormSlope, true),
                number("Rp2", "коэффициент b для покрытий", kNormBase, true),
                number("Rc1", "коэффициент a для перекрытий", kNormSlope, true),
                number("Rc2", "коэффициент b для перекрытий", kNormBase, true),
                number("Rw1", "коэффициент a для окон", kNormSlope, true),
                number("Rw2", "коэффициент b для окон", kNormBase, true),
                number("Rf1", "коэффициент a для фонарей", kNormSlope, true),
                number("Rf2", "коэффициент b для фонарей", kNormBase, true),
                whole("Nos", "группа зданий", 1, kv::kSmallIntMax, true)}}),
         {Coverage{"gsop", Coverage::Kind::From, limitsOf(kDegreeDays), "ГСОП, которые вычисляет программа", "Nos"}}},
        {"tps", "Материалы", true, 1, "mat3",
         join({{text("mat1", "группа материала", true), text("mat2", "подгруппа материала", true),
                text("mat3", "материал", true), number("ro", "плотность", kAmount)},
               unreadFields({"udc", "ktp", "va", "vb"}),
               {number("tpa", "теплопроводность в условиях А", kConductivity),
                number("tpb", "теплопроводность в условиях Б", kConductivity)},
               unreadFields({"tua", "tub", "kpp"})})},
        // The user's own materials, written from the layers the user fills in.
        {"pr1", "Материалы пользователя", true, 0, "Mat3",
         {text("Tip", "элемент"), text("Mat1", "группа материала"), text("Mat2", "подгруппа материала"),
          text("Mat3", "материал"), number("Ro", "плотность", kAmount), number("Tp", "теплопроводность", kAmount),
          number("De", "толщина", kAmount)}},
        {"psto", "Светопроемы", true, 1, "zsp",
         join({{text("zsp", "описание светопроема", true)},
               numbers({"tdp", "tap", "Tbp", "Ttd", "Tta", "Tmd", "Tma", "Ttdd", "Ttda"}, "сопротивление теплопередаче",
                       kCatalogResistance),
               // The frame kinds each set offers (envelope/rost_calc).
               {whole("pod", "набор видов заполнения", 1, 9)}})},
        {"okn", "Окна для замены", true, 1, "nam",
         join({{unread("Nom"), text("nam", "название окна", true)},
               unreadFields({"prs", "pos", "pps", "pss", "ops", "pst"}),
               {number("psk", "сопротивление теплопередаче", kCatalogResistance)}})},
        {"tri", "Теплопотери изолированных трубопроводов", true, 1, nullptr,
         join({{number("T", "температура", kWaterTemp, true)},
               numbers({"D15", "D20", "D25", "D32", "D40", "D50", "D65", "D80", "D100", "D125", "D150", "D200"},
                       "теплопотери", kAmount)})},
        {"rkp", "Показатели отопительных приборов", true, 1, "R",
         {unread("NOM"), text("R", "тип прибора", true), text("S", "схема присоединения", true),
          number("V", "показатель прибора", kAmount, true), unread("N"),
          number("P", "показатель степени p", Range{0, 1}), number("C", "коэффициент c", Range{0, 3, true})}},
        {"ngr", "Циркуляционные и смесительные насосы", true, 1, "Nam",
         join({{unread("Nom"), text("Nam", "марка насоса", true), text("Faz", "исполнение")},
               numbers({"Hmi", "Hma"}, "напор", kAmount), numbers({"Gmi", "Gma"}, "расход", kAmount),
               // The filter shows a pump marked 1 in both; any other number is no mark.
               {number("N1", "отметка подбора", kSmallInt), number("N2", "отметка подбора", kSmallInt),
                number("Zn", "цена", kAmount)}})},
        // The heat-transfer model of a plate: divisions by its area, passage and plate.
        {"maint", "Пластинчатые теплообменники", true, 1, "Nam",
         join({{unread("Nom"), text("Nam", "модель", true), text("Tip", "тип каналов", true),
                number("Fpl", "площадь пластины", kPositive), unread("Dy")},
               numbers({"Gl", "Gm"}, "предельный расход", kAmount), {number("Mpl", "наибольшее число пластин", kAmount)},
               unreadFields({"I1", "I2", "I3", "I4", "I5"}),
               // A and De are tuned by the calibration bench, from 0 up; the exponents are
               // the model's own.
               {number("A", "коэффициент A", Range{0, 1000}), number("P", "показатель степени P", kFigure),
                number("S", "показатель степени S", kFigure), number("K", "показатель степени K", kFigure),
                number("Kf", "коэффициент Kf", kFigure), number("De", "эквивалентный диаметр", Range{0, 1}),
                number("Fe", "площадь сечения канала", Range{0, 1, true}),
                number("T", "теплопроводность пластины", Range{0, 1000, true})},
               numbers({"Zn", "Zp"}, "цена", kAmount), unreadFields({"Dl", "Vs"})})},
        // Both plate-exchanger windows read the water's properties between two rows, at
        // every temperature of water they take. Each property is liquid water's over
        // those temperatures (0 … 200 °C on the saturation line), with a little room for
        // the rounding of a printed table: density from 865 kg/m³ at 200 °C to 1000 at
        // 4 °C; heat capacity 0,997 … 1,075 kcal/(kg·°C) (4,17 … 4,50 kJ/(kg·K));
        // conductivity 0,48 … 0,59 kcal/(m·h·°C) (0,56 … 0,69 W/(m·K)); kinematic
        // viscosity from 0,155·10⁻⁶ m²/s at 200 °C to 1,79·10⁻⁶ at 0 °C; Prandtl number
        // from 0,9 to 13,7. A table outside them is no water's, and would give the
        // exchanger absurd flows and velocities or a plate count it never reaches.
        {"plo", "Свойства воды", true, 2, nullptr,
         {number("T", "температура", kWaterTemp, true), number("R", "плотность", Range{850, 1000}, true),
          number("C", "теплоемкость", Range{0.99, 1.1}, true), number("L", "теплопроводность", Range{0.45, 0.6}, true),
          number("V", "вязкость", Range{0.15e-6, 1.8e-6}, true), number("P", "число Прандтля", Range{0.85, 14}, true)},
         {Coverage{"T", Coverage::Kind::Ends, limitsOf(kWaterTemp), "температуры воды, которые принимают теплообменники"}},
         {},
         {waterRule()}},
        {"chrp", "Частотные преобразователи", true, 1, "Mod",
         {unread("Nom"), text("Tip", "тип", true), text("Ser", "серия", true), text("Mod", "модель", true),
          number("P", "мощность", kPositive, true), text("Z", "исполнение"), number("U", "напряжение", kAmount),
          number("Zl", "цена", kAmount), number("Zm", "цена", kAmount), unread("Si"), unread("So")}},
        {"vav", "Регуляторы переменного расхода воздуха", true, 1, "Tip",
         {unread("Nom"), text("Tip", "тип регулятора", true), whole("Ser", "серия", kv::kSmallIntMin, kv::kSmallIntMax, true),
          number("Min", "наименьший расход", kAmount), number("Max", "наибольший расход", kPositive, true),
          unread("Er"), number("Zs", "цена", kAmount)}},
        {"cyo", "Смесительные узлы", true, 1, "Tip",
         {unread("Nom"), text("Tip", "тип узла"), number("G", "расход", kPositive, true), text("N", "исполнение"),
          text("R", "присоединение"), number("Z1", "цена", kAmount), number("Z2", "цена", kAmount),
          number("Z3", "цена", kAmount)}},
        // The hot-water norms of a consumer, litres per unit in the mean day, the day and
        // the hour of highest use, and the hot-water flow of its appliance: the norms'
        // own columns stay below a few hundred litres and 0,3 l/s (300 l/h), so a norm
        // of up to 1000 l and a flow of up to 1 l/s (1000 l/h) holds every consumer of
        // the norms, and the heat a consumer's row stores from them stays a figure.
        {"gvs", "Нормы расхода горячей воды", true, 1, "Tip",
         join({{unread("Nom"), text("Tip", "вид потребителя", true), unread("Bet"), text("Vod", "потребитель"),
                text("Izm", "единица измерения")},
               numbers({"Nss", "Nsm", "Nch"}, "норма расхода", kHotWaterNorm),
               unreadFields({"Nts", "Ntm", "Nth", "Qts", "Qth"}),
               {number("Qhs", "расход воды прибором, л/с", kApplianceFlowPerSecond),
                number("Qhh", "расход воды прибором, л/ч", kApplianceFlowPerHour)}})},
        {"gvsp", "Санитарно-технические приборы", true, 1, "Nam",
         join({{unread("Nom"), text("Nam", "название прибора", true)}, unreadFields({"Q0tot", "Q0c"}),
               {number("Q0h", "расход воды, л/с", kApplianceFlowPerSecond)}, unreadFields({"Q0toth", "Q0ch"}),
               {number("Q0hh", "расход воды, л/ч", kApplianceFlowPerHour)}, unreadFields({"Hf", "Rs", "Dp", "Do"})})},
        // The coefficient α of the design flows: 0,2 where the norm's table opens (N·P
        // below 0,015), and never more than N / 5, every appliance open at once, which
        // for the N up to 200 of the table by N and P is 40.
        // Table 1 of α (N up to 200, P above 0,1): N is a number of appliances, one at
        // least; 5·α at least the mean number open, N·P, at most all N (the column of
        // P = 1 is N / 5 itself).
        {"pna", "Значения коэффициента α по N и P", true, 1, nullptr,
         join({{whole("N", "N", 1, kv::kSmallIntMax, true)},
               numbers({"A100", "A125", "A160", "A200", "A250", "A316", "A400", "A500", "A630", "A800", "A1000"}, "α",
                       kAlphaByNandP)}),
         {},
         {AlphaRule{"N",
                    {{"A100", 0.1}, {"A125", 0.125}, {"A160", 0.16}, {"A200", 0.2}, {"A250", 0.25}, {"A316", 0.316},
                     {"A400", 0.4}, {"A500", 0.5}, {"A630", 0.63}, {"A800", 0.8}, {"A1000", 1}},
                    0, kUnbounded, 0}}},
        // The table by N·P runs to N·P = 1250, where α is 271,14. Its 5·α is N·P and
        // 2,9 … 3,05 times √(N·P) beyond it, and about one appliance where N·P is small
        // (0,202 at 0,015): from N·P + 2·√(N·P) to N·P + 4·√(N·P) + 1,5 holds it and any
        // rounding of it.
        {"pnh", "Значения коэффициента α по N·P", true, 1, nullptr,
         {number("N", "N·P", kAlphaKey, true), number("A", "α", kAlphaByNP)},
         {},
         {AlphaRule{"N", {{"A", 0}}, 2, 4, 1.5}}},
        {"nga", "Насосы с электронным управлением", true, 1, "Nam",
         join({{unread("Nom"), text("Nam", "марка насоса", true)}, numbers({"G1", "G2"}, "расход", kAmount),
               numbers({"H1", "H2"}, "напор", kAmount), numbers({"Zn", "Znn"}, "цена", kAmount), {unread("Znd")},
               numbers({"A", "B"}, "коэффициент предельной линии", kFigure), unreadFields({"V1", "V2"}),
               {number("N1", "отметка подбора", kSmallInt), number("N2", "отметка подбора", kSmallInt),
                number("N", "исполнение", kSmallInt), number("D", "вид насоса", kSmallInt)}})},
        {"sme", "Сенсорные смесители", true, 1, "Nam",
         join({{unread("Nom"), text("Nam", "название смесителя", true)}, numbers({"Z1", "Z2"}, "цена", kAmount),
               numbers({"Tr", "Ts", "P220", "Pb", "T220", "Pd", "Pv"}, "признак смесителя", kSmallInt),
               numbers({"Ql", "Qm"}, "расход", kAmount), numbers({"Tl", "Tm", "Av", "Pp"}, "признак смесителя", kSmallInt),
               {text("F1", "признак смесителя"), text("F2", "признак смесителя")},
               numbers({"Vn", "Rg", "Rp"}, "признак смесителя", kSmallInt)})},
        {"smd", "Принадлежности сенсорных смесителей", true, 1, "Nam",
         {unread("Nom"), whole("Nod", "смеситель", kv::kSmallIntMin, kv::kSmallIntMax, true), text("Nam", "название", true),
          number("Zl", "цена", kAmount), number("Zm", "цена", kAmount)}},
        // The documents viewer's header fields are ordinary fields the user may clear.
        {"vin", "Выдержки из нормативных документов", true, 0, "Nam",
         {whole("Nom", "номер", kv::kSmallIntMin, kv::kSmallIntMax), text("Nam", "документ"), text("Tab", "таблица или раздел")}},
    };
    return rules;
}

bool same(const char* a, const QString& b) { return b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; }

bool listItem(const FieldRule& rule)
{
    return rule.lastItem > -2 || (rule.pointsInto && rule.pointsInto[0] && rule.pointsInto[std::strlen(rule.pointsInto) - 1] == '#');
}

// A refusal as it stands inside a longer message: in lower case.
QString inside(const QString& said) { return said.left(1).toLower() + said.mid(1); }

} // namespace

kv::Limits FieldRule::limits() const { return kv::Limits{min, max, aboveMin, whole}; }

const std::vector<TableRules>& declared()
{
    static const std::vector<TableRules> rules = makeDeclared();
    return rules;
}

const std::vector<StoredPosition>& storedPositions()
{
    static const std::vector<StoredPosition> positions = [] {
        std::vector<StoredPosition> out;
        for (const TableRules& t : declared())
            for (const FieldRule& r : t.fields)
                if (r.positionIn)
                    for (const QString& catalog : QString::fromUtf8(r.positionIn).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        out.push_back({QString::fromUtf8(t.table), QString::fromUtf8(r.field), catalog, &r});
        return out;
    }();
    return positions;
}

const TableRules* tableRules(const QString& table)
{
    // Asked for every stored field of a window as it is made and of a table at its
    // first post: found by name at once, not by comparing every table's.
    static const QHash<QString, const TableRules*> byName = [] {
        QHash<QString, const TableRules*> h;
        for (const TableRules& t : declared()) {
            const QString key = QString::fromLatin1(t.table).toLower();
            if (!h.contains(key))
                h.insert(key, &t);
        }
        return h;
    }();
    // Mostly the table asked for last.
    thread_local const TableRules* last = nullptr;
    if (last && same(last->table, table))
        return last;
    const TableRules* found = byName.value(table.toLower(), nullptr);
    if (found)
        last = found;
    return found;
}

const FieldRule* fieldRule(const QString& table, const QString& field)
{
    const TableRules* t = tableRules(table);
    return t ? fieldRule(*t, field) : nullptr;
}

const FieldRule* fieldRule(const TableRules& rules, const QString& field)
{
    const TableRules* t = &rules;
    const std::vector<TableRules>& all = declared();
    if (t->fields.empty() || t < all.data() || t >= all.data() + all.size())
        return nullptr;
    // A table's fields are mostly asked for in their declared order: the one after the
    // last found is tried first, then every one from the first.
    thread_local std::vector<std::size_t> nextOf;
    if (nextOf.size() != all.size())
        nextOf.assign(all.size(), 0);
    std::size_t& next = nextOf[std::size_t(t - all.data())];
    const auto found = [&](std::size_t at) {
        next = at + 1;
        return &t->fields[at];
    };
    if (next < t->fields.size() && same(t->fields[next].field, field))
        return found(next);
    for (std::size_t at = 0; at < t->fields.size(); ++at)
        if (same(t->fields[at].field, field))
            return found(at);
    return nullptr;
}

QString tableWords(const QString& table, bool inside)
{
    const TableRules* t = tableRules(table);
    if (!t)
        return (inside ? QStringLiteral("в таблице %1") : QStringLiteral("таблица %1")).arg(table);
    const QString words = QString::fromUtf8(t->words);
    if (t->catalog)
        return (inside ? QStringLiteral("в справочнике «%1»") : QStringLiteral("справочник «%1»")).arg(words);
    return (inside ? QStringLiteral("в данных объектов «%1»") : QStringLiteral("данные объектов «%1»")).arg(words);
}

QString fieldWords(const QString& table, const QString& field)
{
    const FieldRule* f = fieldRule(table, field);
    return f ? QString::fromUtf8(f->words) : field;
}

QString shownNumber(double v)
{
    if (!std::isfinite(v))
        return v > 0 ? QStringLiteral("бесконечность") : v < 0 ? QStringLiteral("минус бесконечность") : QStringLiteral("не число");
    return kv::floatToStr(v);
}

QString valueRefusal(const FieldRule& rule, const QVariant& value)
{
    // Checked on every row of an archive: the words are made only for a refusal.
    const auto words = [&] { return QString::fromUtf8(rule.words); };
    const bool text = value.typeId() == QMetaType::QString;
    const bool empty = !value.isValid() || value.isNull() || (text && value.toString().trimmed().isEmpty());
    if (empty)
        return rule.required ? QStringLiteral("не заполнено поле «%1»").arg(words()) : QString();
    if (!rule.numeric())
        return QString();
    if (text || value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("в поле «%1» записано не число").arg(words());
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return QStringLiteral("в поле «%1» записана бесконечность").arg(words());
    if (listItem(rule) && v == std::floor(v)) {
        if (rule.lastItem > -2 && v > rule.lastItem)
            return QStringLiteral("поле «%1» — %2-й пункт списка, а в списке окна их %3")
                .arg(words(), shownNumber(v + 1))
                .arg(rule.lastItem + 1);
        if (v < -1)
            return QStringLiteral("поле «%1» — %2, а пункт списка задается числом от -1 (ничего не выбрано)")
                .arg(words(), shownNumber(v));
    }
    const kv::Limits l = rule.limits();
    if (!kv::withinLimits(v, l))
        return inside(kv::limitRefusal(words(), shownNumber(v), v, l));
    return QString();
}

kv::Limits limits(const QString& table, const QString& field)
{
    const FieldRule* rule = fieldRule(table, field);
    if (!rule || !rule->numeric())
        throw ProgramError(QStringLiteral("Поле %1.%2 не описано как число").arg(table, field));
    return rule->limits();
}

double typedValue(const QString& table, const QString& field, const QString& caption, const QString& text)
{
    return kv::inputToFloat(caption, text, limits(table, field));
}

double checkedValue(const QString& table, const QString& field, const QString& caption, double value)
{
    const kv::Limits l = limits(table, field);
    if (!kv::withinLimits(value, l))
        throw ProgramError(std::isfinite(value) ? kv::limitRefusal(caption, kv::floatToStr(value), value, l)
                                                : kv::inputRefusal(caption));
    return value;
}

namespace {

[[noreturn]] void refuse(const QString& why)
{
    // The reason names the field; it opens the message.
    throw ProgramError(why.left(1).toUpper() + why.mid(1));
}

} // namespace

void refuseTyped(const QString& table, const QString& field, const QString& text)
{
    const FieldRule* rule = fieldRule(table, field);
    if (!rule)
        return;
    const QString typed = text.trimmed();
    if (rule->numeric() && !typed.isEmpty()) {
        // The typed number is shown as the user wrote it.
        double v = 0;
        if (!kv::tryStrToFloat(typed, v))
            refuse(QStringLiteral("в поле «%1» записано не число").arg(QString::fromUtf8(rule->words)));
        const QString why = valueRefusal(*rule, v);
        if (why.isEmpty())
            return;
        const kv::Limits l = rule->limits();
        if (!listItem(*rule) || v != std::floor(v))
            refuse(kv::limitRefusal(QString::fromUtf8(rule->words), typed, v, l));
        refuse(why);
    }
    const QString why = valueRefusal(*rule, typed.isEmpty() ? QVariant() : QVariant(text));
    if (!why.isEmpty())
        refuse(why);
}

void refuseValue(const QString& table, const QString& field, double value)
{
    const FieldRule* rule = fieldRule(table, field);
    if (!rule)
        return;
    const QString why = valueRefusal(*rule, value);
    if (!why.isEmpty())
        refuse(why);
}

// ---- What the values of a row hold together ----------------------------------------

namespace {

// A bound as a refusal shows it, rounded outwards to `decimals` decimals: the value is
// checked against the bound it is shown. Divided by an exact power of ten, so that a
// bound of 7,6 is the 7,6 a table holds.
double roundedDown(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(v * scale + 1e-9) / scale;
}
double roundedUp(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::ceil(v * scale - 1e-9) / scale;
}
// The decimals of three significant digits of v.
int significantDecimals(double v) { return 2 - int(std::floor(std::log10(std::fabs(v)))); }

struct Band {
    double lo, hi;
};

// The values of a row by field name, among the fields togetherFields gave.
class RowValues {
public:
    RowValues(const std::vector<QString>& fields, const std::vector<double>& values)
        : fields_(fields)
        , values_(values)
    {
    }
    double operator()(const char* field) const
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (same(field, fields_[i]))
                return i < values_.size() ? values_[i] : std::nan("");
        return std::nan("");
    }

private:
    const std::vector<QString>& fields_;
    const std::vector<double>& values_;
};

QString wordsOf(const TableRules& t, const char* field)
{
    const FieldRule* f = fieldRule(t, QString::fromUtf8(field));
    return f ? QString::fromUtf8(f->words) : QString::fromUtf8(field);
}

// "при N·P = 0,015" or "при N = 2 и P = 0,1".
QString alphaAt(const AlphaColumn& c, double key)
{
    return c.p > 0 ? QStringLiteral("при N = %1 и P = %2").arg(shownNumber(key), shownNumber(c.p))
                   : QStringLiteral("при N·P = %1").arg(shownNumber(key));
}

// The α a row of `rule` may hold in column `c` at key `key`.
Band alphaBand(const AlphaRule& rule, const AlphaColumn& c, double key)
{
    const double np = c.p > 0 ? key * c.p : key;
    const double root = std::sqrt(std::max(np, 0.0));
    double hi = std::isfinite(rule.above) ? np + rule.above * root + rule.extra : kUnbounded;
    if (c.p > 0)
        hi = std::min(hi, key);
    return {roundedDown((np + rule.below * root) / 5, 3), roundedUp(hi / 5, 3)};
}

TogetherMisfit alphaMisfit(const TableRules& t, const AlphaRule& rule, const std::vector<QString>& fields,
                           const std::vector<std::vector<double>>& rows)
{
    // Each value within its band, and along a row α grows with P.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowValues v(fields, rows[r]);
        const double key = v(rule.key);
        if (std::isnan(key))
            continue;
        for (const AlphaColumn& c : rule.columns) {
            const double a = v(c.field);
            if (std::isnan(a))
                continue;
            const Band b = alphaBand(rule, c, key);
            if (a < b.lo || a > b.hi)
                return {(long long)r, QStringLiteral("поле «%1» %2 — %3, а %4 оно от %5 до %6")
                                          .arg(wordsOf(t, c.field), alphaAt(c, key), shownNumber(a),
                                               c.p > 0 ? QStringLiteral("при этих N и P") : QStringLiteral("при этом N·P"),
                                               shownNumber(b.lo), shownNumber(b.hi))};
        }
        for (std::size_t i = 1; i < rule.columns.size(); ++i) {
            const double before = v(rule.columns[i - 1].field), a = v(rule.columns[i].field);
            if (!std::isnan(before) && !std::isnan(a) && a < before)
                return {(long long)r, QStringLiteral("поле «%1» %2 — %3, а при меньшем P = %4 — %5: α с ростом P не убывает")
                                          .arg(wordsOf(t, rule.columns[i].field), alphaAt(rule.columns[i], key), shownNumber(a),
                                               shownNumber(rule.columns[i - 1].p), shownNumber(before))};
        }
    }
    // Down the table in the order of its key, α grows with N (or N·P).
    std::vector<std::size_t> order;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!std::isnan(RowValues(fields, rows[r])(rule.key)))
            order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return RowValues(fields, rows[a])(rule.key) < RowValues(fields, rows[b])(rule.key);
    });
    const QString keyWords = !rule.columns.empty() && rule.columns.front().p > 0 ? QStringLiteral("N") : QStringLiteral("N·P");
    for (const AlphaColumn& c : rule.columns) {
        long long last = -1;
        for (const std::size_t r : order) {
            const RowValues v(fields, rows[r]);
            const double a = v(c.field);
            if (std::isnan(a))
                continue;
            if (last >= 0) {
                const RowValues before(fields, rows[std::size_t(last)]);
                if (a < before(c.field))
                    return {(long long)r, QStringLiteral("поле «%1» %2 — %3, а в строке %4 при меньшем %5 = %6 — %7: α с ростом %5 не убывает")
                                              .arg(wordsOf(t, c.field), alphaAt(c, v(rule.key)), shownNumber(a))
                                              .arg(last + 1)
                                              .arg(keyWords, shownNumber(before(rule.key)), shownNumber(before(c.field)))};
            }
            last = (long long)r;
        }
    }
    return {};
}

// Water's property at temperature `t`, read between the reference temperatures.
double waterAt(const WaterRule& rule, const WaterProperty& p, double t)
{
    const std::vector<double>& ts = rule.temperatures;
    std::size_t i = 1;
    while (i + 1 < ts.size() && ts[i] < t)
        ++i;
    const double f = (t - ts[i - 1]) / (ts[i] - ts[i - 1]);
    if (p.logarithmic)
        return std::exp(std::log(p.water[i - 1]) + f * (std::log(p.water[i]) - std::log(p.water[i - 1])));
    return p.water[i - 1] + f * (p.water[i] - p.water[i - 1]);
}

TogetherMisfit waterMisfit(const TableRules& t, const WaterRule& rule, const std::vector<QString>& fields,
                           const std::vector<std::vector<double>>& rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowValues v(fields, rows[r]);
        const double temperature = v(rule.temperature);
        if (std::isnan(temperature) || rule.temperatures.size() < 2)
            continue;
        for (const WaterProperty& p : rule.properties) {
            const double x = v(p.field);
            if (std::isnan(x))
                continue;
            const double water = waterAt(rule, p, temperature);
            const double lo = water * (1 - p.share), hi = water * (1 + p.share);
            const Band b{roundedDown(lo, significantDecimals(lo)), roundedUp(hi, significantDecimals(hi))};
            if (x < b.lo || x > b.hi)
                return {(long long)r, QStringLiteral("поле «%1» — %2, а у воды при %3 °C оно от %4 до %5")
                                          .arg(wordsOf(t, p.field), shownNumber(x), shownNumber(temperature), shownNumber(b.lo),
                                               shownNumber(b.hi))};
        }
        const double made = 3600 * v(rule.viscosity) * v(rule.density) * v(rule.heat) / v(rule.conductivity);
        const double prandtl = v(rule.prandtl);
        if (std::isfinite(made) && made > 0 && !std::isnan(prandtl) && std::fabs(prandtl - made) > rule.prandtlShare * made) {
            const double scale = std::pow(10.0, significantDecimals(made));
            return {(long long)r, QStringLiteral("поле «%1» — %2, а %3, %4, %5 и %6 этой строки дают %7")
                                      .arg(wordsOf(t, rule.prandtl), shownNumber(prandtl), wordsOf(t, rule.viscosity),
                                           wordsOf(t, rule.density), wordsOf(t, rule.heat), wordsOf(t, rule.conductivity),
                                           shownNumber(std::round(made * scale) / scale))};
        }
    }
    return {};
}

} // namespace

std::vector<QString> togetherFields(const TableRules& table)
{
    std::vector<QString> out;
    const auto add = [&](const char* field) {
        const QString f = QString::fromUtf8(field);
        if (std::none_of(out.begin(), out.end(), [&](const QString& x) { return x.compare(f, Qt::CaseInsensitive) == 0; }))
            out.push_back(f);
    };
    for (const AlphaRule& a : table.alpha) {
        add(a.key);
        for (const AlphaColumn& c : a.columns)
            add(c.field);
    }
    for (const WaterRule& w : table.water) {
        add(w.temperature);
        for (const WaterProperty& p : w.properties)
            add(p.field);
        for (const char* f : {w.prandtl, w.viscosity, w.density, w.heat, w.conductivity})
            add(f);
    }
    return out;
}

TogetherMisfit togetherMisfit(const TableRules& table, const std::vector<std::vector<double>>& rows)
{
    const std::vector<QString> fields = togetherFields(table);
    for (const AlphaRule& a : table.alpha)
        if (TogetherMisfit m = alphaMisfit(table, a, fields, rows); m.row >= 0)
            return m;
    for (const WaterRule& w : table.water)
        if (TogetherMisfit m = waterMisfit(table, w, fields, rows); m.row >= 0)
            return m;
    return {};
}

} // namespace kv::rules
