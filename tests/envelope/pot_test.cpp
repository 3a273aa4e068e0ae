// The microclimate window: loading an object, the user's choices, the norms shown,
// the settlement and the operating conditions, and its "Далее".
#include "app/objects.h"
#include "app/sys.h"
#include "envelope/pot_calc.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/wizard.h"
#include "heating/vvo.h"
#include "tests/envelope/wizard_support.h"

#include <functional>
#include <map>

using namespace kvtest;

namespace {

QStringList norms(TForm2& f)
{
    return captions({f.Label12, f.Label13, f.Label14, f.Label15, f.Label16, f.Label17, f.Label18});
}

QStringList design(TForm2& f)
{
    return {f.Edit1->text(), f.Edit2->text(), f.Edit3->text()};
}

QString katDescription(int record)
{
    kv::Table& kat = *DM->kat;
    kat.first();
    for (int i = 1; i < record; ++i)
        kat.next();
    return DM->katnam->asString();
}

// Back from the sample's public building to flats (the kind whose norm variant
// follows the settlement).
void chooseFlats(TForm2& f)
{
    ASSERT_TRUE(f.Label19->userClick());
    choose(*f.ListBox1, "Помещения жилых и общественных зданий");
    choose(*f.ComboBox1, "Жилые здания (многоквартирные и частные дома)");
}

} // namespace

TEST(Microclimate, OpensWithOnlyThePremisesKindAndTheSettlements)
{
    TestProgram p;
    TForm2& f = form2();
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.caption(), "Выбор параметров микроклимата");
    EXPECT_TRUE(f.ListBox1->visible());
    EXPECT_EQ(f.ListBox1->items(),
              (QStringList{"Помещения жилых и общественных зданий", "Производственные помещения"}));
    EXPECT_TRUE(f.DBGrid1->visible());
    EXPECT_TRUE(f.Button2->visible());
    for (kv::Control* c : std::initializer_list<kv::Control*>{f.ComboBox1, f.ComboBox2, f.Label19, f.Label25,
                                                               f.Button4, f.Edit1, f.Edit2, f.Edit3, f.Label12,
                                                               f.Label18, f.Button3, f.Button6})
        EXPECT_FALSE(c->visible()) << c->name().toStdString();
    EXPECT_EQ(f.DBGrid1->columnTitle(0), "город");
    EXPECT_EQ(f.DBGrid1->columnTitle(1), "область, республика, край");
    EXPECT_TRUE(f.closeIcon());
}

TEST(Microclimate, BuildingCalculationLoadsTheStoredObject)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.visible());
    EXPECT_FALSE(f.ListBox1->visible());
    EXPECT_EQ(f.ComboBox1->text(), "Общественные здания");
    EXPECT_EQ(f.ComboBox2->text(), "Учебные заведения (школы, училища, техникумы)");
    EXPECT_EQ(f.ComboBox2->count(), 13);
    EXPECT_EQ(norms(f), (QStringList{"19-21", "23", "18", "45-30", "60", "0,2", "0,3"}));
    EXPECT_TRUE(f.Label12->visible());
    EXPECT_EQ(f.Label25->caption(), "классификация помещения по 2 категории (ГОСТ 30494)");
    EXPECT_EQ(f.Label26->caption(), katDescription(7));
    EXPECT_TRUE(f.Label26->caption().startsWith("Категория 2"));
    EXPECT_EQ(design(f), (QStringList{"16", "45", "0,2"}));
    EXPECT_EQ(f.Edit4->text(), "Москва");
    EXPECT_EQ(DM->klnas->asString(), "Москва");
    EXPECT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 2");
    EXPECT_EQ(pv().buildingTypeNumber, 2);
    EXPECT_EQ(pv().operatingConditions, "А");
    EXPECT_EQ(form4().Edit1->text(), "16");
    EXPECT_EQ(pv().chainEditState, 1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, ResidentialKindsAndTheirVariants)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    kv::Label* back = f.Label19;
    ASSERT_TRUE(back->userClick());
    EXPECT_TRUE(f.ListBox1->visible());
    EXPECT_FALSE(f.ComboBox1->visible());
    EXPECT_FALSE(f.Edit1->visible());
    EXPECT_EQ(f.Label26->caption(), "");

    choose(*f.ListBox1, "Помещения жилых и общественных зданий");
    EXPECT_EQ(f.ComboBox1->items(),
              (QStringList{"Детские дошкольные учреждения", "Жилые здания (гостиницы, общежития)",
                           "Жилые здания (многоквартирные и частные дома)", "Общественные здания"}));
    EXPECT_TRUE(f.Button4->visible());

    choose(*f.ComboBox1, "Детские дошкольные учреждения");
    EXPECT_EQ(norms(f), (QStringList{"20-22", "23", "19", "45-30", "60", "0,1", "0,15"}));
    EXPECT_EQ(design(f), (QStringList{"22", "45", "0,1"}));
    EXPECT_EQ(f.Label25->caption(), "для ясельных и младших групп");
    EXPECT_FALSE(f.ComboBox2->visible());
    EXPECT_EQ(f.ComboBox2->count(), 0);
    EXPECT_EQ(pv().buildingTypeNumber, 4);
    EXPECT_EQ(form4().Edit1->text(), "22");

    // The red caption switches between the two variants of the kind.
    ASSERT_TRUE(f.Label25->userClick());
    EXPECT_EQ(f.Label25->caption(), "для средних и дошкольных групп");
    EXPECT_EQ(norms(f), (QStringList{"19-21", "23", "18", "45-30", "60", "0,1", "0,15"}));
    EXPECT_EQ(design(f), (QStringList{"21", "45", "0,1"}));
    EXPECT_EQ(form4().Edit1->text(), "21");
    ASSERT_TRUE(f.Label25->userClick());
    EXPECT_EQ(f.Edit1->text(), "22");

    choose(*f.ComboBox1, "Жилые здания (многоквартирные и частные дома)");
    EXPECT_EQ(norms(f), (QStringList{"20-22", "24", "18", "45-30", "60", "0,15", "0,2"}));
    EXPECT_EQ(design(f), (QStringList{"20", "45", "0,15"}));
    EXPECT_TRUE(f.ComboBox2->visible());
    EXPECT_EQ(f.ComboBox2->items(),
              (QStringList{"Общежития, гостиницы, многоквартирные жилые дома", "Частные жилые дома (одноквартирные)"}));
    ASSERT_TRUE(f.Label25->userClick());
    EXPECT_EQ(f.Label25->caption(), pot::kColdCaption);
    EXPECT_EQ(norms(f), (QStringList{"21-22", "24", "20", "45-30", "60", "0,15", "0,2"}));
    EXPECT_EQ(f.Edit1->text(), "21");

    // Public buildings wait for the room kind: the caption hides, the norms stay.
    choose(*f.ComboBox1, "Общественные здания");
    EXPECT_FALSE(f.Label25->visible());
    EXPECT_EQ(f.ComboBox2->count(), 13);
    EXPECT_EQ(f.ComboBox2->itemIndex(), -1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Flats, hostels and hotels: the settlement chosen decides the norm variant, as a
// click on the red caption would (Казань −32 °C and Новосибирск −39 °C take "−31 °C и
// ниже", Москва −28 °C "−30 °C и выше"), also when the kind follows the settlement.
// A stored object keeps the design temperature it was saved with.
TEST(Microclimate, SettlementTakesItsNormVariant)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    chooseFlats(f);
    ASSERT_EQ(f.Label25->caption(), pot::kWarmCaption);

    struct Step {
        const char* settlement;
        const char* kind; // chosen after the settlement, or nullptr
        QString caption;
        QStringList norms;
        const char* temperature;
    };
    const QStringList flatsWarm{"20-22", "24", "18", "45-30", "60", "0,15", "0,2"};
    const QStringList flatsCold{"21-22", "24", "20", "45-30", "60", "0,15", "0,2"};
    const QStringList hostelsCold{"21-23", "24", "22", "45-30", "60", "0,15", "0,2"};
    const Step steps[] = {
        {"Казань", nullptr, pot::kColdCaption, flatsCold, "21"},
        {"Новосибирск", nullptr, pot::kColdCaption, flatsCold, "21"},
        {"Москва", nullptr, pot::kWarmCaption, flatsWarm, "20"},
        {"Новосибирск", "Жилые здания (гостиницы, общежития)", pot::kColdCaption, hostelsCold, "21"},
        {"Новосибирск", "Детские дошкольные учреждения", "для ясельных и младших групп",
         {"20-22", "23", "19", "45-30", "60", "0,1", "0,15"}, "22"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.settlement);
        ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, s.settlement)));
        if (s.kind)
            choose(*f.ComboBox1, s.kind);
        EXPECT_EQ(f.Label25->caption(), s.caption);
        EXPECT_EQ(norms(f), s.norms);
        EXPECT_EQ(f.Edit1->text(), s.temperature);
        EXPECT_EQ(form4().Edit1->text(), s.temperature);
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Stored flats in Казань at 20 °C reopen at 20 °C, beside Казань's variant.
    setStoredRow(*DM->fo2, {{"Lst", 0}, {"Co1", 2}, {"Co2", 0}, {"Tvn", 20}, {"Klz", "Казань"}});
    click(*f.Button2); // "Выход"
    click(*form63().Button1); // "НЕТ"
    openSample(p);
    EXPECT_EQ(f.Edit4->text(), "Казань");
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Label25->caption(), pot::kColdCaption);
    EXPECT_EQ(norms(f), flatsCold);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Flats stored in Казань (21 °C, the "−31 °C и ниже" variant) reopen on another day
// with that variant's caption and norms, and the stored temperature; then flats in
// Москва reopen with the other variant, whatever the object before showed.
TEST(Microclimate, StoredObjectReopensWithItsSettlementsVariant)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    chooseFlats(f);
    ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Казань")));
    const QStringList flatsCold{"21-22", "24", "20", "45-30", "60", "0,15", "0,2"};
    ASSERT_EQ(f.Label25->caption(), pot::kColdCaption);
    ASSERT_EQ(f.Edit1->text(), "21");
    click(*f.Button2);        // "Выход"
    click(*form63().Button2); // "ДА"
    ASSERT_FALSE(f.visible());

    p.restart();
    p.messages().clear();
    openSample(p);
    TForm2& again = form2();
    ASSERT_TRUE(again.visible());
    EXPECT_EQ(again.Edit4->text(), "Казань");
    EXPECT_EQ(again.Label25->caption(), pot::kColdCaption);
    EXPECT_EQ(norms(again), flatsCold);
    EXPECT_EQ(design(again), (QStringList{"21", "45", "0,15"}));
    EXPECT_EQ(form4().Edit1->text(), "21");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // The same flats stored in Москва at 20 °C: the warm variant, with no trace of
    // the object shown before.
    click(*again.Button2); // "Выход": nothing changed since the opening, so no question
    EXPECT_FALSE(form63().visible());
    EXPECT_FALSE(again.visible());
    setStoredRow(*DM->fo2, {{"Tvn", 20}, {"Klz", "Москва"}});
    openSample(p);
    EXPECT_EQ(again.Label25->caption(), pot::kWarmCaption);
    EXPECT_EQ(norms(again), (QStringList{"20-22", "24", "18", "45-30", "60", "0,15", "0,2"}));
    EXPECT_EQ(again.Edit1->text(), "20");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, PublicRoomKindsShowTheirCategory)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    struct Case {
        int index;
        int buildingType;
        QString caption;
        int katRecord; // 0: the previous description stays
        QStringList design;
        QString first;
    };
    const QString by = "классификация помещения по %1 категории (ГОСТ 30494)";
    const Case cases[] = {
        {0, 6, by.arg("3а"), 8, {"20", "45", "0,2"}, "20-21"},
        {2, 3, by.arg("1"), 6, {"20", "45", "0,2"}, "20-22"},
        {1, 2, "классификация помещения как ванные и душевые (ГОСТ 30494)", 0, {"25", "60", "0,15"}, "24-26"},
        {3, 2, by.arg("6"), 13, {"16", "50", "0,2"}, "16-18"},
        {4, 2, by.arg("2"), 7, {"16", "45", "0,2"}, "19-21"},
        {5, 2, by.arg("3б"), 9, {"16", "45", "0,2"}, "14-16"},
        {6, 2, by.arg("3в"), 10, {"16", "45", "0,2"}, "18-20"},
        {8, 2, by.arg("3в"), 10, {"15", "45", "0,2"}, "18-20"},
        {9, 5, by.arg("6"), 13, {"16", "50", "0,2"}, "16-18"},
        {12, 2, by.arg("2"), 7, {"16", "45", "0,2"}, "19-21"},
    };
    QString previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(f.ComboBox2->userSelect(c.index));
        EXPECT_EQ(pv().buildingTypeNumber, c.buildingType);
        EXPECT_EQ(f.Label25->caption(), c.caption);
        EXPECT_TRUE(f.Label25->visible());
        const QString expected = c.katRecord ? katDescription(c.katRecord) : previous;
        EXPECT_EQ(f.Label26->caption(), expected);
        EXPECT_EQ(design(f), c.design);
        EXPECT_EQ(f.Label12->caption(), c.first);
        previous = f.Label26->caption();
    }
    // Bathrooms: 60 % is the normal regime; in Moscow (zone 2) that is Б.
    ASSERT_TRUE(f.ComboBox2->userSelect(1));
    EXPECT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций Б 2");
    // A room category caption switches nothing.
    ASSERT_TRUE(f.Label25->userClick());
    EXPECT_EQ(f.Label25->caption(), "классификация помещения как ванные и душевые (ГОСТ 30494)");

    // The kind chosen anew clears the description; bathrooms then show the one the
    // category table still stands on.
    ASSERT_TRUE(f.ComboBox2->userSelect(4));
    choose(*f.ComboBox1, "Детские дошкольные учреждения");
    choose(*f.ComboBox1, "Общественные здания");
    EXPECT_EQ(f.Label26->caption(), "");
    ASSERT_TRUE(f.ComboBox2->userSelect(1));
    EXPECT_EQ(f.Label26->caption(), katDescription(7));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, ProductionPremisesTakeTheNormOfTheWorkCategory)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.Label19->userClick());
    choose(*f.ListBox1, "Производственные помещения");
    EXPECT_EQ(pv().buildingTypeNumber, 2);
    EXPECT_EQ(f.industrialPremises, 1);
    EXPECT_EQ(f.ComboBox1->count(), 5);

    choose(*f.ComboBox1, "Средней тяжести IIа");
    EXPECT_EQ(norms(f), (QStringList{"19-21", "23", "17", "60-40", "15-75", "0,2", "0,1-0,3"}));
    EXPECT_EQ(design(f), (QStringList{"19", "50", "0,2"}));
    EXPECT_TRUE(f.Label26->caption().startsWith("Категория IIа"));
    EXPECT_TRUE(f.ComboBox2->visible());
    EXPECT_TRUE(f.ComboBox2->items().contains("Механические цехи"));
    EXPECT_FALSE(f.ComboBox2->items().contains("Бани"));
    // The room-kind table is not applied to production premises.
    ASSERT_TRUE(f.ComboBox2->userSelect(1));
    EXPECT_EQ(pv().buildingTypeNumber, 2);
    EXPECT_EQ(design(f), (QStringList{"19", "50", "0,2"}));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, OperatingConditionsFromHumidityAndZone)
{
    struct Case {
        QString settlement;
        int humidity;
        QString conditions;
        int zone;
    };
    const Case cases[] = {
        {"Абакан", 45, "А", 3},      {"Абакан", 55, "А", 3},      {"Абакан", 70, "Б", 3},
        {"Москва", 50, "А", 2},      {"Москва", 51, "Б", 2},      {"Москва", 80, "Б", 2},
        {"Архангельск", 45, "Б", 1}, {"Архангельск", 60, "Б", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.settlement + " " + QString::number(c.humidity)).toStdString());
        TestProgram p;
        setStoredRow(*DM->fo2, {{"Fio", c.humidity}, {"Klz", c.settlement}});
        openSample(p);
        EXPECT_EQ(pv().operatingConditions, c.conditions);
        EXPECT_EQ(form2().Label24->caption(),
                  QString("Условия эксплуатации ограждающих конструкций %1 %2").arg(c.conditions).arg(c.zone));
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
}

TEST(Microclimate, ChoosingASettlementInTheGrid)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    // The settlement shown (Москва, loaded) pointed at again, by a click or a move of
    // the mouse, wherever the shared catalog stood: nothing is chosen, nothing shown
    // changes, nothing is typed.
    ASSERT_TRUE(f.settlementIsCopy());
    const QStringList shown{f.Edit1->text(), f.Label24->caption(), f.Label25->caption(), f.Label12->caption()};
    const std::function<bool()> gestures[] = {
        [&] { return f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Москва")); },
        [&] { return f.DBGrid1->userMouseMove(5, 5); },
        [&] {
            DM->kl->locate("nas", {"Казань"}, false);
            return f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Москва"));
        },
    };
    for (const auto& gesture : gestures) {
        ASSERT_TRUE(gesture());
        EXPECT_EQ(f.Edit4->text(), "Москва");
        EXPECT_TRUE(f.settlementIsCopy());
        EXPECT_EQ((QStringList{f.Edit1->text(), f.Label24->caption(), f.Label25->caption(), f.Label12->caption()}),
                  shown);
        EXPECT_FALSE(wizard::keepsTyped(0));
    }
    const int row = settlementRow(*f.DBGrid1, "Абакан");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(f.DBGrid1->userClickRow(row));
    EXPECT_EQ(f.Edit4->text(), "Абакан");
    EXPECT_EQ(DM->klnas->asString(), "Абакан");
    EXPECT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    EXPECT_EQ(pv().chainEditState, -1);
    EXPECT_FALSE(f.settlementIsCopy());
    EXPECT_TRUE(wizard::keepsTyped(0));
    // Moving the mouse over the grid names the grid's current row.
    ASSERT_TRUE(DM->kl->locate("nas", {"Москва"}, false));
    ASSERT_TRUE(f.DBGrid1->userMouseMove(5, 5));
    EXPECT_EQ(f.Edit4->text(), "Москва");
    EXPECT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 2");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, StoredSettlementIsFoundByItsExactName)
{
    TestProgram p;
    // "Мос" stands after "Москва" in the table: a search by the beginning alone
    // would open Moscow's climate.
    DM->kl->append();
    DM->klnas->setString("Мос");
    DM->klres->setString("Тестовая область");
    DM->klts8->setFloat(-10);
    DM->klpr8->setFloat(250);
    DM->klzon->setFloat(3);
    DM->kl->post();
    DM->kl->first();
    setStoredRow(*DM->fo2, {{"Klz", "Мос"}});
    openSample(p);
    EXPECT_EQ(DM->klnas->asString(), "Мос");
    EXPECT_EQ(form2().Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");

    // A name stored cut to the field's length finds the settlement it begins.
    setStoredRow(*DM->fo2, {{"Klz", "Архангел"}});
    click(*p.form1().N10);
    EXPECT_EQ(DM->klnas->asString(), "Архангельск");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Microclimate, UnknownSettlementOrHumidityIsReported)
{
    {
        TestProgram p;
        setStoredRow(*DM->fo2, {{"Klz", "Атлантида"}});
        selectSample(p);
        DM->kl->locate("nas", {"Абакан"}, false);
        click(*p.form1().N10);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Населенный пункт «Атлантида» не найден в таблице климатических параметров"});
        // Nothing is taken from the row the table happened to stand on.
        EXPECT_EQ(DM->klnas->asString(), "Абакан");
        EXPECT_EQ(form2().Edit4->text(), "Атлантида");
    }
    {
        TestProgram p;
        plantStoredRow(*DM->fo2, {{"Fio", -5}});
        openSample(p);
        ASSERT_FALSE(p.messages().empty());
        EXPECT_EQ(p.messages().texts().first(),
                  "Относительная влажность -5 % не найдена в таблице влажностного режима помещений");
    }
}

TEST(Microclimate, StoredDesignValuesOutOfRangeAreCorrected)
{
    struct Case {
        QString field;
        QVariant stored;
        QString message;
        int edit; // 1 temperature, 2 humidity, 3 air speed
        QString shown;
    };
    const Case cases[] = {
        {"Tvn", 20.5, "Температура введена не корректно", 1, "20"},
        {"Tvn", 40, "Температура введена не корректно", 1, "20"},
        // Cut to "5", no temperature the window takes: the usual 20 °C.
        {"Tvn", 5.5, "Температура введена не корректно", 1, "20"},
        {"Fio", 100, "Влажность введена не корректно", 2, "10"},
        {"Vel", 3.5, "Скорость движения воздуха введена не корректно", 3, ""},
        {"Vel", -273.1, "Скорость движения воздуха введена не корректно", 3, ""},
        {"Vel", -0.1, "Скорость движения воздуха введена не корректно", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.stored.toString().toStdString());
        TestProgram p;
        plantStoredRow(*DM->fo2, {{c.field, c.stored}});
        openSample(p);
        ASSERT_FALSE(p.messages().empty());
        EXPECT_EQ(p.messages().texts().first(), c.message);
        kv::Edit* edits[] = {form2().Edit1, form2().Edit2, form2().Edit3};
        EXPECT_EQ(edits[c.edit - 1]->text(), c.shown);
    }
}

TEST(Microclimate, NextPublishesTheMicroclimateAndTheClimate)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Абакан")));
    click(*f.Button4);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(form4().visible());
    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.relativeHumidity, 45);
    EXPECT_DOUBLE_EQ(v.indoorDesignTemp, 16);
    EXPECT_DOUBLE_EQ(v.microclimateIndoorTemp, 16);
    EXPECT_DOUBLE_EQ(v.climateDesignOutdoorTemp, -40);
    EXPECT_DOUBLE_EQ(v.climatePeriodMeanTemp, -7.9);
    EXPECT_DOUBLE_EQ(v.climatePeriodLengthDays, 223);
    EXPECT_DOUBLE_EQ(v.climateCorrectionFactor, 0.9);
    const double months[] = {9.9, 1.8, -8.7, -16.8, -19, -16.4, -7.6, 2.6, 10.9}; // September … May
    for (int m = 1; m <= 9; ++m)
        EXPECT_DOUBLE_EQ(v.climateMonthlyTemps[m], months[m - 1]) << m;
    // The state copy: design values, settlement and the three choices.
    EXPECT_DOUBLE_EQ(v.objectState[1], 16);
    EXPECT_DOUBLE_EQ(v.objectState[2], 45);
    EXPECT_DOUBLE_EQ(v.objectState[3], 0.2);
    EXPECT_EQ(v.objectTexts[1], "Абакан");
    EXPECT_EQ(v.objectChoices[1], 0);
    EXPECT_EQ(v.objectChoices[2], 3);
    EXPECT_EQ(v.objectChoices[3], 12);
    // Step 1 computed with Abakan's climate, not the stored one.
    EXPECT_EQ(form4().Edit2->text(), "-7,9");
    EXPECT_EQ(form4().Edit3->text(), "223");
    EXPECT_EQ(form4().Label7->caption(), "Учебные заведения (школы, училища, техникумы)");
    EXPECT_TRUE(form4().CheckBox1->focused());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The climate catalog is one table for every window: the systems analysis's input
// puts it on the object's stored settlement (Москва) while the step shows Казань,
// chosen in the grid. The step and every later one take Казань's climate.
TEST(Microclimate, AnotherWindowMovingTheCatalogLeavesTheSettlementShown)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Казань")));
    ASSERT_EQ(f.Edit4->text(), "Казань");
    click(*p.form1().N27);
    ASSERT_TRUE(p.program().form54().visible());
    click(*p.program().form54().Button2);
    ASSERT_TRUE(p.program().form55().visible());
    ASSERT_EQ(DM->klnas->asString(), "Москва"); // the catalog moved under the step
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit4->text(), "Казань");
    p.messages().clear();

    click(*f.Button4);
    ASSERT_TRUE(form4().visible()) << p.messages().texts().join("|").toStdString();
    const ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.climateDesignOutdoorTemp, -32);
    EXPECT_DOUBLE_EQ(v.climatePeriodMeanTemp, -5.2);
    EXPECT_DOUBLE_EQ(v.climatePeriodLengthDays, 215);
    EXPECT_DOUBLE_EQ(v.periodMeanOutdoorTemp, -5.2);
    EXPECT_DOUBLE_EQ(v.climateCorrectionFactor, 0.98);
    const double months[] = {11, 3.7, -3.8, -10.4, -13.5, -12.9, -6.5, 3.7, 12.4}; // September … May
    for (int m = 1; m <= 9; ++m)
        EXPECT_DOUBLE_EQ(v.climateMonthlyTemps[m], months[m - 1]) << m;
    EXPECT_EQ(v.objectTexts[1], "Казань");
    // Step 1 computes the degree-days from Казань's heating period.
    EXPECT_EQ(form4().Edit2->text(), "-5,2");
    EXPECT_EQ(form4().Edit3->text(), "215");

    // The catalog moved again while step 1 is open: its "Далее" hands on Казань's too.
    ASSERT_TRUE(DM->kl->locate("nas", {"Москва"}, false));
    click(*form4().Button4);
    EXPECT_DOUBLE_EQ(v.climatePeriodMeanTemp, -5.2);
    EXPECT_DOUBLE_EQ(v.climatePeriodLengthDays, 215);
    click(*p.program().form6().Button1);
    click(*p.program().form5().Button3);
    click(*p.program().form7().Button3);
    TForm9& monthly = p.program().form9();
    ASSERT_TRUE(monthly.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(monthly.Edit19->text(), "-32");
    EXPECT_EQ(monthly.Label4->caption(), "11");
    EXPECT_EQ(monthly.Label12->caption(), "12,4");
}

// The operating conditions follow the settlement shown, not the catalog's current
// row: a humidity chosen after another window moved the catalog keeps the zone of
// the settlement in the field.
TEST(Microclimate, OperatingConditionsKeepTheZoneOfTheSettlementShown)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Абакан")));
    ASSERT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    ASSERT_TRUE(DM->kl->locate("nas", {"Москва"}, false)); // zone 2
    // Bathrooms and showers: 60 %.
    choose(*f.ComboBox2, f.ComboBox2->item(1));
    ASSERT_EQ(f.Edit2->text(), "60");
    EXPECT_EQ(f.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    EXPECT_EQ(pv().operatingConditions, "А");
    EXPECT_EQ(f.Edit4->text(), "Абакан");
}

// A settlement the catalog does not hold has no climate: "Далее" says so and hands
// on nothing, rather than the climate of the row the catalog stands on.
TEST(Microclimate, NextRefusesASettlementTheCatalogDoesNotHold)
{
    TestProgram p;
    setStoredRow(*DM->fo2, {{"Klz", "Атлантида"}});
    selectSample(p);
    ASSERT_TRUE(DM->kl->locate("nas", {"Абакан"}, false));
    click(*p.form1().N10);
    p.messages().clear();
    pv().climateDesignOutdoorTemp = 7;
    click(*form2().Button4);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Населенный пункт «Атлантида» не найден в таблице климатических параметров"});
    EXPECT_TRUE(form2().visible());
    EXPECT_FALSE(form4().visible());
    EXPECT_DOUBLE_EQ(pv().climateDesignOutdoorTemp, 7);
}

TEST(Microclimate, NextRefusesWithoutAllDesignValues)
{
    TestProgram p;
    plantStoredRow(*DM->fo2, {{"Fio", QVariant()}});
    openSample(p);
    p.messages().clear();
    pv().relativeHumidity = 33;
    click(*form2().Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Введены не все параметры"});
    EXPECT_TRUE(form2().visible());
    EXPECT_FALSE(form4().visible());
    EXPECT_DOUBLE_EQ(pv().relativeHumidity, 33);
}

TEST(Microclimate, AnObjectWithoutItsOwnRowStartsFromTheKindList)
{
    TestProgram p;
    p.addObjectRow(2, "Склад");
    p.form1().FillObjectList();
    openSample(p);
    ASSERT_EQ(form2().Edit4->text(), "Москва");
    choose(*p.form1().ListBox1, "Склад");
    click(*p.form1().N10);
    TForm2& f = form2();
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(f.ListBox1->visible());
    EXPECT_EQ(f.ListBox1->itemIndex(), -1);
    EXPECT_FALSE(f.Edit1->visible());
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(f.Edit4->text(), "");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Nothing typed, nothing that could be stored before a kind is chosen: "Выход"
    // leaves without a question.
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(form63().visible());
}

// The building kinds are known by their names: in a kind list of another edition (a kind
// the program holds no norms for first, another between the nurseries and the residential
// kinds, so every known kind stands elsewhere) each known kind proposes what it proposes in
// the shipped list, with its type list, its second norm variant (the red caption), its
// settlement's variant and, for public buildings, a room kind's norms. A kind the program
// holds no norms for is refused in words, and shows no norms, no design values, no types.
TEST(Microclimate, KindsAreKnownByTheirNamesWhereverTheListPutsThem)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_TRUE(f.DBGrid1->userClickRow(settlementRow(*f.DBGrid1, "Новосибирск")));
    const QString school = "Учебные заведения (школы, училища, техникумы)";
    // What a kind shows: chosen, then its caption clicked, then (public) a room kind chosen.
    const auto shows = [&](const QString& kind) {
        EXPECT_TRUE(f.Label19->userClick());
        choose(*f.ListBox1, "Помещения жилых и общественных зданий");
        choose(*f.ComboBox1, kind);
        QStringList seen;
        const auto take = [&](const char* when) {
            seen << QString::fromUtf8(when) << (f.Label25->visible() ? f.Label25->caption() : "-") << norms(f) << design(f)
                 << (f.ComboBox2->visible() ? f.ComboBox2->items().join('/') : "-") << QString::number(pv().buildingTypeNumber)
                 << f.chosenBuildingType();
        };
        take("chosen");
        if (f.Label25->visible()) {
            EXPECT_TRUE(f.Label25->userClick());
            take("caption clicked");
        }
        if (f.ComboBox2->visible() && f.ComboBox2->items().contains(school)) {
            choose(*f.ComboBox2, school);
            take("room kind chosen");
        }
        return seen;
    };
    std::map<QString, QStringList> shipped;
    for (const QString& kind : pot::shippedKinds())
        shipped[kind] = shows(kind);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_NE(shipped[pot::shippedKinds().at(0)], shipped[pot::shippedKinds().at(1)]);

    DM->database().exec("insert into nto (zdn) values ('Административные здания'), ('Дома отдыха')");
    ASSERT_TRUE(f.Label19->userClick());
    choose(*f.ListBox1, "Помещения жилых и общественных зданий");
    ASSERT_EQ(f.ComboBox1->items(),
              (QStringList{"Административные здания", "Детские дошкольные учреждения", "Дома отдыха",
                           "Жилые здания (гостиницы, общежития)", "Жилые здания (многоквартирные и частные дома)",
                           "Общественные здания"}));
    for (const QString& kind : pot::shippedKinds()) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(shows(kind), shipped[kind]);
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // A kind the program holds no norms for, chosen after one that showed its norms.
    for (const QString unknown : {"Административные здания", "Дома отдыха"}) {
        SCOPED_TRACE(unknown.toStdString());
        choose(*f.ComboBox1, "Жилые здания (многоквартирные и частные дома)");
        p.messages().clear();
        choose(*f.ComboBox1, unknown);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Для вида здания «" + unknown + "» в программе нет норм микроклимата: программа знает виды зданий "
                              "«Детские дошкольные учреждения», «Жилые здания (гостиницы, общежития)», «Жилые здания "
                              "(многоквартирные и частные дома)», «Общественные здания».\rВыберите другой вид здания или "
                              "восстановите справочник видов зданий из архива"});
        EXPECT_FALSE(f.Label12->visible());
        EXPECT_FALSE(f.Edit1->visible());
        EXPECT_FALSE(f.Label25->visible());
        EXPECT_FALSE(f.ComboBox2->visible());
        EXPECT_EQ(design(f), (QStringList{"", "", ""}));
        EXPECT_EQ(f.chosenBuildingType(), "");
        // "Далее" goes no further on norms the kind does not have.
        p.messages().clear();
        click(*f.Button4);
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(p.messages().texts(), QStringList{TForm2::kMissingParameters});
    }
}

// A public building's room norms follow its type's name wherever the type list puts it:
// types added before and after the shipped ones move none of theirs. A type the program
// holds no norms for (another edition's) shows none, nor those of the type shown before:
// chosen, it is said and leaves no design values, so "Далее" goes no further; stored, the
// object shows the design values it was saved with, without a word.
TEST(Microclimate, PublicTypesAreKnownByTheirNamesWhereverTheListPutsThem)
{
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    ASSERT_EQ(f.ComboBox1->text(), "Общественные здания");
    const auto shows = [&](const QString& type) {
        choose(*f.ComboBox2, type);
        return QStringList{f.Label25->visible() ? f.Label25->caption() : "-", f.Label26->caption()} << norms(f) << design(f)
               << QString::number(pv().buildingTypeNumber) << f.chosenBuildingType();
    };
    const QStringList types = f.ComboBox2->items();
    ASSERT_EQ(types.size(), 13);
    std::map<QString, QStringList> shipped;
    for (const QString& t : types)
        shipped[t] = shows(t);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    const QString first = "0 Ясли-клубы", last = "Ясли-клубы";
    DM->database().exec(QStringLiteral("insert into ud (Tip, Nom, Noc) values ('%1', 1, 4), ('%2', 1, 4)").arg(first, last));
    choose(*f.ComboBox1, "Общественные здания");
    ASSERT_EQ(f.ComboBox2->items(), QStringList{first} + types + QStringList{last});
    for (const QString& t : types) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(shows(t), shipped[t]);
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    for (const QString& unknown : {first, last}) {
        SCOPED_TRACE(unknown.toStdString());
        choose(*f.ComboBox2, "Больницы");
        p.messages().clear();
        EXPECT_EQ(shows(unknown), (QStringList{"-", "", "", "", "", "", "", "", "", "", "", "", "0", unknown}));
        EXPECT_EQ(p.messages().texts(), QStringList{pot::unknownPublicTypeSaid(unknown)});
        p.messages().clear();
        click(*f.Button4);
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(p.messages().texts(), QStringList{TForm2::kMissingParameters});
    }

    // Stored, opened after a type that showed its norms.
    choose(*f.ComboBox2, "Больницы");
    click(*f.Button2);        // "Выход"
    click(*form63().Button1); // "Нет"
    ASSERT_FALSE(f.visible());
    setStoredRow(*DM->fo2, {{"Co2", int(types.size()) + 1}, {"Tvn", 18}});
    const QStringList stored{DM->fo2Tvn->asString(), DM->fo2Fio->asString(), DM->fo2Vel->asString()};
    p.messages().clear();
    openSample(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.ComboBox2->text(), last);
    EXPECT_FALSE(f.Label25->visible());
    EXPECT_EQ(f.Label26->caption(), "");
    EXPECT_EQ(norms(f), QStringList(7, QString()));
    EXPECT_EQ(design(f), stored);
    EXPECT_EQ(pv().buildingTypeNumber, 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Over the shipped catalogs every stored premises choice names the type it named when the
// systems analysis took it from fixed positions of the whole type list (the positions
// below, made for those catalogs): the items of the production, public and flat lists
// by Co2, the nurseries' and hostels' own first types whatever Co2 holds, and for
// choices that name nothing the list's first type, which the systems analysis shows.
TEST(Microclimate, ShippedChoicesNameTheTypesTheirPositionsNamed)
{
    TestProgram p;
    const std::vector<int> industrial{5, 6, 7, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 27, 28, 29, 30, 32, 34, 35, 36};
    const std::vector<int> publicTypes{0, 1, 2, 3, 4, 10, 11, 24, 25, 26, 31, 33, 37};
    const std::vector<int> flats{21, 38};
    const auto former = [&](int lst, int co1, int co2) {
        const auto at = [co2](const std::vector<int>& list) { return co2 >= 0 && co2 < int(list.size()) ? list[co2] : 0; };
        if (lst == 1)
            return at(industrial);
        if (lst != 0)
            return 0;
        switch (co1) {
        case 0: return 8;
        case 1: return 21;
        case 2: return at(flats);
        case 3: return at(publicTypes);
        default: return 0;
        }
    };
    const QStringList& types = objects::shippedTypeList();
    int named = 0;
    for (int lst = -1; lst <= 2; ++lst)
        for (int co1 = -1; co1 <= 5; ++co1)
            for (int co2 = -2; co2 <= 24; ++co2) {
                const std::optional<QString> type = pot::storedBuildingType(lst, co1, co2);
                named += type.has_value();
                EXPECT_EQ(type.value_or(types.first()), types.at(former(lst, co1, co2))) << lst << " " << co1 << " " << co2;
            }
    // The choices that name a type of their own: 23 production positions with each of the
    // 7 categories tried, 13 public, 2 flats, and each Co2 tried with the two kinds
    // without a list.
    EXPECT_EQ(named, 23 * 7 + 13 + 2 + 2 * 27);
}

// A public building stored with no type chosen shows, and hands the windows step, what
// a fresh start gives it, whatever type the step showed before for this object or
// another: no norms, no type number.
TEST(Microclimate, APublicBuildingWithNoTypeShowsWhatAFreshStartShows)
{
    const auto shows = [](TestProgram& p) {
        openSample(p);
        TForm2& f = form2();
        return QStringList{f.ComboBox2->text(), f.Label25->visible() ? f.Label25->caption() : "-"} << norms(f)
               << design(f) << QString::number(pv().buildingTypeNumber);
    };
    QStringList fresh;
    {
        TestProgram p;
        setStoredRow(*DM->fo2, {{"Co2", -1}});
        fresh = shows(p);
        EXPECT_EQ(fresh.mid(2, 7), QStringList(7, QString()));
        EXPECT_EQ(fresh.last(), "0");
    }
    TestProgram p;
    openSample(p);
    TForm2& f = form2();
    choose(*f.ComboBox2, "Больницы");
    ASSERT_NE(pv().buildingTypeNumber, 0);
    click(*f.Button2);        // "Выход"
    click(*form63().Button1); // "Нет"
    ASSERT_FALSE(f.visible());
    setStoredRow(*DM->fo2, {{"Co2", -1}});
    EXPECT_EQ(shows(p), fresh);

    // Public buildings chosen after a residential kind: no type yet, so neither the
    // kind's norms nor its number.
    ASSERT_TRUE(f.Label19->userClick());
    choose(*f.ListBox1, "Помещения жилых и общественных зданий");
    choose(*f.ComboBox1, "Жилые здания (многоквартирные и частные дома)");
    ASSERT_NE(pv().buildingTypeNumber, 0);
    choose(*f.ComboBox1, "Общественные здания");
    EXPECT_EQ(norms(f), QStringList(7, QString()));
    EXPECT_EQ(pv().buildingTypeNumber, 0);
}
