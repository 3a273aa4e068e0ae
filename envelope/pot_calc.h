#pragma once
// Microclimate norms of the microclimate window: the design microclimate each
// residential or public building kind and each public room kind proposes
// (GOST 30494), the two norm variants of a kind, and the operating conditions А/Б
// of the envelope from the room's humidity regime and the settlement's zone.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace pot {

// The seven norm values in the order of their labels: optimal temperature, upper
// and lower bound of the permissible temperature, optimal and permissible relative
// humidity, optimal and permissible air speed. "НН": no norm.
using NormTexts = QStringList;

// Design temperature, relative humidity and air speed proposed, as texts.
struct DesignTexts {
    QString temperature;
    QString humidity;
    QString airSpeed;
    bool operator==(const DesignTexts&) const = default;
};

// Captions of the norm variants of the residential and public kinds.
extern const QString kNurseryCaption;   // "для ясельных и младших групп"
extern const QString kPreschoolCaption; // "для средних и дошкольных групп"
extern const QString kWarmCaption;      // regions of −30 °С and above
extern const QString kColdCaption;      // regions of −31 °С and below

// The building kinds of the shipped catalog (distinct nto.zdn) in the order of its list:
// what the kind numbers below stand for (0 nurseries, 1 and 2 residential, 3 public).
const QStringList& shippedKinds();
// The kind number of the building kind named `name`, by its name wherever the catalog's
// list puts it; nullopt for a name the program holds no norms for.
std::optional<int> kindOfName(const QString& name);
// The refusal of a building kind the program holds no norms for.
QString unknownKindSaid(const QString& name);

// What choosing residential or public kind i (0 … 2) proposes. Kind 3 (public
// buildings) proposes nothing until a room kind is chosen: nullopt, as for any
// other index.
struct KindNorm {
    int buildingTypeNumber = 0;
    QString caption;
    NormTexts norms;
    DesignTexts design;
    bool showTypeList = false; // the building-type list is shown (filled by its query)
};
std::optional<KindNorm> kindNorm(int kindIndex);

// The where line of the building-type list of kind i (0 … 3); empty for others.
QString typeListWhere(int kindIndex);
// The where line of the industrial building-type list.
QString industrialTypeListWhere();

// The building type an object's stored premises choices name (fo2: Lst; for residential
// and public premises the kind named at Co1, `kindName`; Co2), as this step shows them:
// for production premises and for the kinds that show their type list, the item at `co2`
// of that list; for the kinds that show none (nurseries; hostels and hotels), the first
// of their own list. `typeList` gives the type list a where line above selects, from the
// catalog as it stands. nullopt where the choices name no item: premises of neither
// choice, a kind the program holds no norms for, a position off the list.
using TypeListOf = std::function<QStringList(const QString& where)>;
std::optional<QString> typeOfChoice(int lst, const QString& kindName, int co2, const TypeListOf& typeList);

// Clicking the red caption switches between the two variants of the same kind.
// nullopt: the caption is a room category (or unknown) and the click does nothing.
struct NormVariant {
    QString caption;
    NormTexts norms;
    QString temperature;
};
std::optional<NormVariant> switchNormVariant(const QString& caption, int kindIndex);

// The room kinds of public buildings, by the type's name as the shipped type catalog
// names it, wherever the catalog's list puts it; nullopt for a name the program holds no
// norms for (a type another edition of the catalog adds or renames) and for none chosen.
struct RoomNorm {
    int buildingTypeNumber = 0;
    QString category; // GOST 30494 category: "1", "2", "3а", "3б", "3в", "4", "5", "6" or "7"
    NormTexts norms;
    DesignTexts design;
};
std::optional<RoomNorm> publicRoomNorm(const QString& typeName);
// The refusal of a public building type the program holds no room norms for.
QString unknownPublicTypeSaid(const QString& name);

// The red caption naming a room's category.
QString categoryCaption(const QString& category);
// The record of the category table describing a GOST 30494 category (6 … 13);
// 0 when none does ("7", bathrooms and showers, or an empty category).
int categoryRecord(const QString& category);

// The row of the operating-conditions table for a humidity regime: "Сухой",
// "Нормальный" or "Влажный или мокрый"; empty for an unknown regime.
QString conditionsRow(const QString& regime);
// The operating conditions of a humidity zone from that row's letters for the dry
// (zone 3), normal (2) and wet (1) zone; nullopt for another zone.
std::optional<QString> conditionsForZone(int zone, const QString& dry, const QString& normal, const QString& wet);

// A settlement's row of the climate catalog, as the building calculation takes it.
struct SettlementClimate {
    QString name;                         // nas
    int zone = 0;                         // humidity zone zon: 1 wet, 2 normal, 3 dry
    QString zoneText;                     // zon as the field shows it
    double designOutdoorTemp = 0;         // txp92, the coldest five-day period (0,92)
    double periodMeanTemp = 0;            // ts8, mean of the heating period
    double periodDays = 0;                // pr8, days of the heating period
    double correctionFactor = 0;          // rkf
    std::array<double, 9> monthlyTemps{}; // IX … V, September to May
};

} // namespace pot
