/*
 * Holds the fixed data of step 0 and the lookups over it: the shipped building kinds, each kind's
 * microclimate norms and proposed design values, the catalog filters that pick a kind's type list,
 * the norm variants a caption toggles between, the room norms of public building types, and the
 * mapping of humidity regime and zone to operating conditions. Every function is a standalone
 * lookup with no shared mutable state. An index from kindOfName is what kindNorm, typeListWhere
 * and switchNormVariant take. For names the tables lack, the functions return nullopt or an empty
 * string, and the *Said functions build the message for the user.
 */
#include "envelope/pot_calc.h"

#include <array>
#include <vector>

namespace pot {

// switchNormVariant compares captions by exact value, so a caption shown must equal one of these
// strings for its variant to switch.
const QString kNurseryCaption = QStringLiteral("для ясельных и младших групп");
const QString kPreschoolCaption = QStringLiteral("для средних и дошкольных групп");
const QString kWarmCaption = QStringLiteral("в районах с темп. наиб. холод. 5-и дн-ки (об. 0,92) -30 °С и выше");
const QString kColdCaption = QStringLiteral("в районах с темп. наиб. холод. 5-и дн-ки (об. 0,92) -31 °С и ниже");

namespace {

// Builds NormTexts from UTF-8 literals, in the order optimal, upper and lower permissible
// temperature, optimal and permissible humidity, then optimal and permissible speed.
NormTexts norms(const char* opt, const char* upper, const char* lower, const char* optHum, const char* permHum,
                const char* optSpeed, const char* permSpeed)
{
    return {QString::fromUtf8(opt), QString::fromUtf8(upper), QString::fromUtf8(lower), QString::fromUtf8(optHum),
            QString::fromUtf8(permHum), QString::fromUtf8(optSpeed), QString::fromUtf8(permSpeed)};
}

DesignTexts design(const char* t, const char* h, const char* v)
{
    return {QString::fromUtf8(t), QString::fromUtf8(h), QString::fromUtf8(v)};
}

} // namespace

// The position in this list is the kind index that kindNorm, typeListWhere and switchNormVariant
// switch on: 0 nurseries, 1 and 2 residential, 3 public.
const QStringList& shippedKinds()
{
    static const QStringList kinds = {
        QStringLiteral("Детские дошкольные учреждения"),
        QStringLiteral("Жилые здания (гостиницы, общежития)"),
        QStringLiteral("Жилые здания (многоквартирные и частные дома)"),
        QStringLiteral("Общественные здания"),
    };
    return kinds;
}

// Only an exact match counts. A catalog name that differs in any character gets nullopt, not a
// nearest kind.
std::optional<int> kindOfName(const QString& name)
{
    const qsizetype at = shippedKinds().indexOf(name);
    if (at < 0)
        return std::nullopt;
    return int(at);
}

QString unknownKindSaid(const QString& name)
{
    // The \r breaks the message into two lines. The shipped kinds are joined as «A», «B», … so the
    // user sees every name the program accepts.
    return QStringLiteral("Для вида здания «%1» в программе нет норм микроклимата: программа знает виды зданий %2.\r"
                          "Выберите другой вид здания или восстановите справочник видов зданий из архива")
        .arg(name, QStringLiteral("«%1»").arg(shippedKinds().join(QStringLiteral("», «"))));
}

// Public buildings (3) get nullopt here, because their norms come per room type from
// publicRoomNorm. Any other index also gets nullopt.
std::optional<KindNorm> kindNorm(int kindIndex)
{
    switch (kindIndex) {
    case 0:
        return KindNorm{4, kNurseryCaption, norms("20-22", "23", "19", "45-30", "60", "0,1", "0,15"),
                        design("22", "45", "0,1"), false};
    case 1:
        return KindNorm{1, kWarmCaption, norms("20-23", "24", "20", "45-30", "60", "0,15", "0,2"),
                        design("20", "45", "0,15"), false};
    case 2:
        return KindNorm{1, kWarmCaption, norms("20-22", "24", "18", "45-30", "60", "0,15", "0,2"),
                        design("20", "45", "0,15"), true};
    default:
        return std::nullopt;
    }
}

// Residential kinds 1 and 2 share one list (noc=3). An unknown index gives an empty clause, which
// typeOfChoice takes as no type.
QString typeListWhere(int kindIndex)
{
    switch (kindIndex) {
    case 0:
        return QStringLiteral("where (nom=1) and (noc=1)");
    case 1:
    case 2:
        return QStringLiteral("where (nom=1) and (noc=3)");
    case 3:
        return QStringLiteral("where (nom=1) and (noc=4)");
    default:
        return QString();
    }
}

QString industrialTypeListWhere()
{
    return QStringLiteral("where (nom=1) and (nos=3)");
}

// lst 1 takes the industrial list and lst 0 the list of the named kind. Any other lst leaves the
// clause empty and yields nullopt.
std::optional<QString> typeOfChoice(int lst, const QString& kindName, int co2, const TypeListOf& typeList)
{
    QString where;
    bool listShown = true;
    // For a kind whose norm hides the list, the first type is taken whatever co2 holds. For
    // example, kind 1 with co2 5 gives types[0]. Kind 3 has no KindNorm, so it keeps listShown
    // true, and co2 2 gives types[2].
    if (lst == 1) {
        where = industrialTypeListWhere();
    } else if (lst == 0) {
        const std::optional<int> kind = kindOfName(kindName);
        if (!kind)
            return std::nullopt;
        where = typeListWhere(*kind);
        // Public buildings show their list for the room kind; the other kinds say.
        if (const std::optional<KindNorm> norm = kindNorm(*kind))
            listShown = norm->showTypeList;
    }
    if (where.isEmpty())
        return std::nullopt;
    const QStringList types = typeList(where);
    const int at = listShown ? co2 : 0;
    // A negative co2 or one past the end of the list gives nullopt rather than a wrong type.
    if (at < 0 || at >= types.size())
        return std::nullopt;
    return types.at(at);
}

// Each caption toggles to its pair and returns that pair's norms and proposed temperature. The
// nursery pair works for any kindIndex. The warm and cold pair works only for kinds 1 and 2, whose
// cold variants differ: 22 versus 20 as the lower bound. Any other caption or kind gives nullopt.
std::optional<NormVariant> switchNormVariant(const QString& caption, int kindIndex)
{
    if (caption == kNurseryCaption)
        return NormVariant{kPreschoolCaption, norms("19-21", "23", "18", "45-30", "60", "0,1", "0,15"), "21"};
    if (caption == kPreschoolCaption)
        return NormVariant{kNurseryCaption, norms("20-22", "23", "19", "45-30", "60", "0,1", "0,15"), "22"};
    if (caption == kWarmCaption && kindIndex == 1)
        return NormVariant{kColdCaption, norms("21-23", "24", "22", "45-30", "60", "0,15", "0,2"), "21"};
    if (caption == kColdCaption && kindIndex == 1)
        return NormVariant{kWarmCaption, norms("20-23", "24", "20", "45-30", "60", "0,15", "0,2"), "20"};
    if (caption == kWarmCaption && kindIndex == 2)
        return NormVariant{kColdCaption, norms("21-22", "24", "20", "45-30", "60", "0,15", "0,2"), "21"};
    if (caption == kColdCaption && kindIndex == 2)
        return NormVariant{kWarmCaption, norms("20-22", "24", "18", "45-30", "60", "0,15", "0,2"), "20"};
    return std::nullopt;
}

namespace {

struct PublicRoom {
    const char* type;
    RoomNorm norm;
};

// The shipped public building types (distinct ud.Tip of noc 4) with their room norms.
const std::vector<PublicRoom>& publicRooms()
{
    // Category 3а … 3в rooms of mass presence, 1 rest rooms, 2 mental work,
    // 6 temporary presence, 7 bathrooms and showers.
    static const std::vector<PublicRoom> rooms = [] {
        // One NormTexts is shared by several types of the same room category. "НН" stands as
        // literal text in the norm fields.
        const NormTexts massPresence = norms("20-21", "23", "19", "45-30", "60", "0,2", "0,3");
        const NormTexts restRooms = norms("20-22", "24", "18", "45-30", "60", "0,2", "0,3");
        const NormTexts mentalWork = norms("19-21", "23", "18", "45-30", "60", "0,2", "0,3");
        const NormTexts outdoorClothes = norms("14-16", "17", "12", "45-30", "60", "0,2", "0,3");
        const NormTexts standing = norms("18-20", "22", "16", "45-30", "60", "0,2", "0,3");
        const NormTexts temporary = norms("16-18", "20", "14", "НН", "НН", "НН", "НН");
        const NormTexts bathrooms = norms("24-26", "28", "18", "НН", "НН", "0,15", "0,2");
        return std::vector<PublicRoom>{
            {"Административные здания, конторы", {6, "3а", massPresence, design("20", "45", "0,2")}},
            {"Бани", {2, "7", bathrooms, design("25", "60", "0,15")}},
            {"Больницы", {3, "1", restRooms, design("20", "45", "0,2")}},
            {"Вокзалы", {2, "6", temporary, design("16", "50", "0,2")}},
            {"Высшие учебные заведения", {2, "2", mentalWork, design("16", "45", "0,2")}},
            {"Кинотеатры", {2, "3б", outdoorClothes, design("16", "45", "0,2")}},
            {"Клубы", {2, "3в", standing, design("16", "45", "0,2")}},
            {"Пансионаты, дома-интернаты", {3, "1", restRooms, design("20", "45", "0,2")}},
            {"Пассажи и универмаги", {2, "3в", standing, design("15", "45", "0,2")}},
            {"Прачечные", {5, "6", temporary, design("16", "50", "0,2")}},
            {"Рестораны, кафе, столовые", {2, "3а", massPresence, design("20", "45", "0,2")}},
            {"Сервисные предприятия (ателье, химчистки, ремонт)", {5, "6", temporary, design("16", "50", "0,2")}},
            {"Учебные заведения (школы, училища, техникумы)", {2, "2", mentalWork, design("16", "45", "0,2")}},
        };
    }();
    return rooms;
}

} // namespace

// A linear search by exact name over the 13 shipped types. A type added to the catalog but absent
// here gives nullopt.
std::optional<RoomNorm> publicRoomNorm(const QString& typeName)
{
    for (const PublicRoom& r : publicRooms())
        if (typeName == QString::fromUtf8(r.type))
            return r.norm;
    return std::nullopt;
}

QString unknownPublicTypeSaid(const QString& name)
{
    return QStringLiteral("Для типа здания «%1» в программе нет норм микроклимата помещений общественных зданий.\r"
                          "Выберите другой тип здания или восстановите справочник типов зданий из архива")
        .arg(name);
}

QString categoryCaption(const QString& category)
{
    // Category "7" has its own wording. Any other category is inserted into the text, so "2" reads
    // "…по 2 категории (ГОСТ 30494)".
    if (category == QStringLiteral("7"))
        return QStringLiteral("классификация помещения как ванные и душевые (ГОСТ 30494)");
    return QStringLiteral("классификация помещения по ") + category + QStringLiteral(" категории (ГОСТ 30494)");
}

int categoryRecord(const QString& category)
{
    // The record is the position plus 6, so "1" gives 6, "3б" gives 9 and "6" gives 13. Category
    // "7" and any unlisted category give 0.
    static const std::array<const char*, 8> order{"1", "2", "3а", "3б", "3в", "4", "5", "6"};
    for (std::size_t i = 0; i < order.size(); ++i)
        if (category == QString::fromUtf8(order[i]))
            return int(i) + 6;
    return 0;
}

QString conditionsRow(const QString& regime)
{
    // "Влажный" and "Мокрый" share one row. An unrecognised regime gives an empty string.
    if (regime == QStringLiteral("Сухой"))
        return regime;
    if (regime == QStringLiteral("Нормальный"))
        return regime;
    if (regime == QStringLiteral("Влажный") || regime == QStringLiteral("Мокрый"))
        return QStringLiteral("Влажный или мокрый");
    return QString();
}

std::optional<QString> conditionsForZone(int zone, const QString& dry, const QString& normal, const QString& wet)
{
    // Zone 3 picks the dry value, 2 the normal and 1 the wet, from the three strings the caller
    // passes. Any other zone gives nullopt.
    switch (zone) {
    case 3:
        return dry;
    case 2:
        return normal;
    case 1:
        return wet;
    default:
        return std::nullopt;
    }
}

} // namespace pot
