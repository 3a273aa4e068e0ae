// The norm tables of the microclimate window and the operating conditions.
#include "envelope/pot_calc.h"

#include <gtest/gtest.h>

#include <map>

using pot::DesignTexts;

// Each known building kind must yield its building type number, its caption, seven norm texts, the
// three design texts and whether the type list is shown; kinds 0 to 2 are checked here.
TEST(MicroclimateNorms, BuildingKinds)
{
    struct Case {
        int kind;
        int buildingType;
        QString caption;
        QStringList norms;
        DesignTexts design;
        // Only kind 2 expects the type list, so a change that shows or hides the list for kinds 0
        // and 1 fails here.
        bool typeList;
    };
    const Case cases[] = {
        {0, 4, "для ясельных и младших групп", {"20-22", "23", "19", "45-30", "60", "0,1", "0,15"}, {"22", "45", "0,1"}, false},
        {1, 1, pot::kWarmCaption, {"20-23", "24", "20", "45-30", "60", "0,15", "0,2"}, {"20", "45", "0,15"}, false},
        {2, 1, pot::kWarmCaption, {"20-22", "24", "18", "45-30", "60", "0,15", "0,2"}, {"20", "45", "0,15"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto n = pot::kindNorm(c.kind);
        // Stops the test before n is dereferenced when kindNorm gives no value for a kind that
        // should have norms.
        ASSERT_TRUE(n);
        EXPECT_EQ(n->buildingTypeNumber, c.buildingType);
        EXPECT_EQ(n->caption, c.caption);
        EXPECT_EQ(n->norms, c.norms);
        EXPECT_EQ(n->design, c.design);
        EXPECT_EQ(n->showTypeList, c.typeList);
    }
    // Public buildings wait for the room kind; other indexes propose nothing.
    for (int kind : {3, -1, 4})
        EXPECT_FALSE(pot::kindNorm(kind)) << kind;
    // The two regional captions are checked word for word because switchNormVariant recognises the
    // current variant by its caption text. They differ only in "-30 °С и выше" against "-31 °С и
    // ниже".
    EXPECT_EQ(pot::kWarmCaption, "в районах с темп. наиб. холод. 5-и дн-ки (об. 0,92) -30 °С и выше");
    EXPECT_EQ(pot::kColdCaption, "в районах с темп. наиб. холод. 5-и дн-ки (об. 0,92) -31 °С и ниже");
}

// Kinds 1 and 2 share the clause with noc=3, and kind 4 gives an empty clause. The industrial list
// filters on nos, not noc.
TEST(MicroclimateNorms, TypeListQueries)
{
    EXPECT_EQ(pot::typeListWhere(0), "where (nom=1) and (noc=1)");
    EXPECT_EQ(pot::typeListWhere(1), "where (nom=1) and (noc=3)");
    EXPECT_EQ(pot::typeListWhere(2), "where (nom=1) and (noc=3)");
    EXPECT_EQ(pot::typeListWhere(3), "where (nom=1) and (noc=4)");
    EXPECT_EQ(pot::typeListWhere(4), "");
    EXPECT_EQ(pot::industrialTypeListWhere(), "where (nom=1) and (nos=3)");
}

// The type an object's stored premises choices name: the kind is known by its name, the
// type is the item at Co2 of the list the step shows for it, or the first of the kind's
// own list where the step shows none; choices that name no item name nothing.
TEST(MicroclimateNorms, TypeOfTheStoredChoicesByTheKindsName)
{
    const QString nurseries = "Детские дошкольные учреждения", hostels = "Жилые здания (гостиницы, общежития)",
                  flats = "Жилые здания (многоквартирные и частные дома)", publicKind = "Общественные здания";
    // Each where-clause maps to the names its list holds, so typeOfChoice gets its lists without a
    // database. A clause missing from the map answers an empty list.
    const std::map<QString, QStringList> lists{
        {pot::typeListWhere(0), {"Ясли", "Сады"}},
        {pot::typeListWhere(1), {"Общежития", "Дома"}},
        {pot::typeListWhere(3), {"Бани", "Школы", "Клубы"}},
        {pot::industrialTypeListWhere(), {"Гаражи", "Цехи"}},
    };
    const pot::TypeListOf typeList = [&](const QString& where) {
        const auto l = lists.find(where);
        return l == lists.end() ? QStringList{} : l->second;
    };
    struct Case {
        int lst;
        QString kind;
        int co2;
        // A null pointer means typeOfChoice must give no value at all, not an empty string.
        const char* type; // nullptr: none
    };
    // Worked cases: public buildings read the list of clause 3, {"Бани", "Школы", "Клубы"}, so Co2
    // 1 gives "Школы". Co2 3 is past the end and -1 is before it, so both give nothing. Flats use
    // the list shared by kinds 1 and 2, {"Общежития", "Дома"}, where Co2 2 is past the end.
    const Case cases[] = {
        {0, publicKind, 1, "Школы"}, {0, publicKind, 2, "Клубы"}, {0, publicKind, 3, nullptr}, {0, publicKind, -1, nullptr},
        {0, flats, 1, "Дома"}, {0, flats, 2, nullptr},
        // The kinds that show no type list stand for their list's first, whatever Co2 holds.
        {0, hostels, 1, "Общежития"}, {0, hostels, -1, "Общежития"}, {0, nurseries, 5, "Ясли"},
        // Production premises: one list, whatever the work category.
        {1, "", 1, "Цехи"}, {1, "Легкая Iа", 0, "Гаражи"}, {1, publicKind, 2, nullptr},
        // A kind the program holds no norms for, no kind, other premises.
        {0, "Административные здания", 0, nullptr}, {0, "", 0, nullptr}, {2, publicKind, 0, nullptr}, {-1, publicKind, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 «%2» %3").arg(c.lst).arg(c.kind).arg(c.co2).toStdString());
        // The first argument selects the premises list. With 0 the kind's name decides; with 1 the
        // industrial list is read at Co2, even when a public kind is given. Any other value gives
        // nothing.
        const std::optional<QString> got = pot::typeOfChoice(c.lst, c.kind, c.co2, typeList);
        // The expected text is wrapped in an optional so that a missing value and a wrong name
        // fail in the same comparison.
        if (c.type)
            EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(c.type)));
        else
            EXPECT_EQ(got, std::nullopt);
    }
}

// switchNormVariant gets the caption now shown and the kind, and returns the other variant with
// its norms and design temperature. Nursery and preschool swap for kinds 0 and 3. Warm and cold
// regions swap for kinds 1 and 2, e.g. the kind 2 cold variant lowers the lower bound of the range
// to 21 and raises the design temperature to 21.
TEST(MicroclimateNorms, NormVariants)
{
    struct Case {
        QString before;
        int kind;
        QString after;
        QStringList norms;
        QString temperature;
    };
    const Case cases[] = {
        {pot::kNurseryCaption, 0, pot::kPreschoolCaption, {"19-21", "23", "18", "45-30", "60", "0,1", "0,15"}, "21"},
        {pot::kNurseryCaption, 3, pot::kPreschoolCaption, {"19-21", "23", "18", "45-30", "60", "0,1", "0,15"}, "21"},
        {pot::kPreschoolCaption, 0, pot::kNurseryCaption, {"20-22", "23", "19", "45-30", "60", "0,1", "0,15"}, "22"},
        {pot::kWarmCaption, 1, pot::kColdCaption, {"21-23", "24", "22", "45-30", "60", "0,15", "0,2"}, "21"},
        {pot::kColdCaption, 1, pot::kWarmCaption, {"20-23", "24", "20", "45-30", "60", "0,15", "0,2"}, "20"},
        {pot::kWarmCaption, 2, pot::kColdCaption, {"21-22", "24", "20", "45-30", "60", "0,15", "0,2"}, "21"},
        {pot::kColdCaption, 2, pot::kWarmCaption, {"20-22", "24", "18", "45-30", "60", "0,15", "0,2"}, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " " + std::to_string(c.kind));
        const auto v = pot::switchNormVariant(c.before, c.kind);
        // Every listed pair must switch, so a missing variant stops the test before v is
        // dereferenced.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->caption, c.after);
        EXPECT_EQ(v->norms, c.norms);
        EXPECT_EQ(v->temperature, c.temperature);
    }
    // A room category, or the regional captions of another kind, switch nothing.
    EXPECT_FALSE(pot::switchNormVariant(pot::categoryCaption("3а"), 3));
    EXPECT_FALSE(pot::switchNormVariant(pot::kWarmCaption, 0));
    EXPECT_FALSE(pot::switchNormVariant(pot::kColdCaption, 3));
}

// The room norms of a public building type, by its name as the shipped catalog names it;
// a name it does not (another edition's type, a name cut or cased otherwise) and none
// chosen have none.
TEST(MicroclimateNorms, PublicRoomKinds)
{
    // Each list holds the seven norm texts of one room category: mass 3а, rest 1, mental 2,
    // outdoor 3б, standing 3в, temporary 6, baths 7. "НН" is a text compared like any other.
    const QStringList mass{"20-21", "23", "19", "45-30", "60", "0,2", "0,3"};
    const QStringList rest{"20-22", "24", "18", "45-30", "60", "0,2", "0,3"};
    const QStringList mental{"19-21", "23", "18", "45-30", "60", "0,2", "0,3"};
    const QStringList outdoor{"14-16", "17", "12", "45-30", "60", "0,2", "0,3"};
    const QStringList standing{"18-20", "22", "16", "45-30", "60", "0,2", "0,3"};
    const QStringList temporary{"16-18", "20", "14", "НН", "НН", "НН", "НН"};
    const QStringList baths{"24-26", "28", "18", "НН", "НН", "0,15", "0,2"};
    struct Case {
        QString type;
        int buildingType;
        QString category;
        QStringList norms;
        DesignTexts design;
    };
    // Types of one category can still differ in design temperature: "Клубы" and "Пассажи и
    // универмаги" are both 3в but give 16 and 15.
    const Case cases[] = {
        {"Административные здания, конторы", 6, "3а", mass, {"20", "45", "0,2"}},
        {"Бани", 2, "7", baths, {"25", "60", "0,15"}},
        {"Больницы", 3, "1", rest, {"20", "45", "0,2"}},
        {"Вокзалы", 2, "6", temporary, {"16", "50", "0,2"}},
        {"Высшие учебные заведения", 2, "2", mental, {"16", "45", "0,2"}},
        {"Кинотеатры", 2, "3б", outdoor, {"16", "45", "0,2"}},
        {"Клубы", 2, "3в", standing, {"16", "45", "0,2"}},
        {"Пансионаты, дома-интернаты", 3, "1", rest, {"20", "45", "0,2"}},
        {"Пассажи и универмаги", 2, "3в", standing, {"15", "45", "0,2"}},
        {"Прачечные", 5, "6", temporary, {"16", "50", "0,2"}},
        {"Рестораны, кафе, столовые", 2, "3а", mass, {"20", "45", "0,2"}},
        {"Сервисные предприятия (ателье, химчистки, ремонт)", 5, "6", temporary, {"16", "50", "0,2"}},
        {"Учебные заведения (школы, училища, техникумы)", 2, "2", mental, {"16", "45", "0,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const auto r = pot::publicRoomNorm(c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->buildingTypeNumber, c.buildingType);
        EXPECT_EQ(r->category, c.category);
        EXPECT_EQ(r->norms, c.norms);
        EXPECT_EQ(r->design, c.design);
    }
    // Only the exact catalog name matches. A prefix, a lowercase first letter, a trailing space, a
    // shortened name, the kind's own name and the empty string all give nothing.
    for (const QString unknown : {"", "0 Административные здания, конторы", "Ясли-клубы", "Учебные заведения", "бани",
                                  "Бани ", "Общественные здания"}) {
        SCOPED_TRACE(unknown.toStdString());
        EXPECT_FALSE(pot::publicRoomNorm(unknown));
    }
}

TEST(MicroclimateNorms, CategoryCaptionsAndDescriptions)
{
    // The category is put into a fixed text as it stands. An empty category therefore leaves two
    // spaces, and "7" gets its own wording instead of a number.
    EXPECT_EQ(pot::categoryCaption("3а"), "классификация помещения по 3а категории (ГОСТ 30494)");
    EXPECT_EQ(pot::categoryCaption(""), "классификация помещения по  категории (ГОСТ 30494)");
    EXPECT_EQ(pot::categoryCaption("7"), "классификация помещения как ванные и душевые (ГОСТ 30494)");
    struct Case {
        const char* category;
        int record;
    };
    // Categories 1 to 6, including 3а, 3б and 3в, map in order to records 6 to 13. Category 7 and
    // the empty category both map to 0.
    for (const Case c : {Case{"1", 6}, Case{"2", 7}, Case{"3а", 8}, Case{"3б", 9}, Case{"3в", 10}, Case{"4", 11},
                         Case{"5", 12}, Case{"6", 13}, Case{"7", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(pot::categoryRecord(QString::fromUtf8(c.category)), c.record);
    }
}

// conditionsRow names the table row of a humidity regime. conditionsForZone picks the first of its
// three texts for zone 3, the second for zone 2 and the third for zone 1.
TEST(MicroclimateNorms, OperatingConditionsFromRegimeAndZone)
{
    // SNiP 23-02 table 2: the conditions of each humidity regime in each zone.
    struct Regime {
        const char* name;
        const char* row;
        const char *dry, *normal, *wet;
    };
    // "Влажный" and "Мокрый" share one row, "Влажный или мокрый", and give "Б" in every zone.
    const Regime regimes[] = {
        {"Сухой", "Сухой", "А", "А", "Б"},
        {"Нормальный", "Нормальный", "А", "Б", "Б"},
        {"Влажный", "Влажный или мокрый", "Б", "Б", "Б"},
        {"Мокрый", "Влажный или мокрый", "Б", "Б", "Б"},
    };
    for (const Regime& r : regimes) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(pot::conditionsRow(QString::fromUtf8(r.name)), QString::fromUtf8(r.row));
        EXPECT_EQ(pot::conditionsForZone(3, r.dry, r.normal, r.wet), QString::fromUtf8(r.dry));
        EXPECT_EQ(pot::conditionsForZone(2, r.dry, r.normal, r.wet), QString::fromUtf8(r.normal));
        EXPECT_EQ(pot::conditionsForZone(1, r.dry, r.normal, r.wet), QString::fromUtf8(r.wet));
        // Zones outside 1 to 3 give no value, so the caller must handle a missing result instead
        // of an empty text.
        EXPECT_FALSE(pot::conditionsForZone(0, r.dry, r.normal, r.wet));
        EXPECT_FALSE(pot::conditionsForZone(4, r.dry, r.normal, r.wet));
    }
    // Unlike conditionsForZone, an unknown or shortened regime gives an empty string here, not a
    // missing value.
    EXPECT_EQ(pot::conditionsRow("Сух"), "");
    EXPECT_EQ(pot::conditionsRow(""), "");
}
