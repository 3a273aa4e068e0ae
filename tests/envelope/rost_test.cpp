// The windows-and-areas window: its load from the object, the light-opening and
// frame-kind hints, the areas and resistances it publishes, the normative
// characteristic of "Далее", the skip box and the wizard buttons.
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "app/objects.h"
#include "envelope/wizard.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"

#include <algorithm>

using namespace kvtest;

namespace {

TForm6& form6() { return program().form6(); }

// The sample object's building calculation up to this window.
TForm6& reachWindows(TestProgram& p)
{
    openSample(p);
    click(*form2().Button4);
    click(*form4().Button4);
    return form6();
}

QStringList texts(std::initializer_list<kv::Edit*> edits)
{
    QStringList t;
    for (kv::Edit* e : edits)
        t << e->text();
    return t;
}

// Stands in for the layered-constructions window while a test runs, and puts the
// registered window back afterwards.
class FakeConstructions {
public:
    explicit FakeConstructions(bool accepts)
        : saved_(wizard::step(3) ? *wizard::step(3) : wizard::Step{})
    {
        wizard::registerStep(3, {&window, [this, accepts] { ++nextRuns; return accepts; },
                                 [this] { ++refills; }});
    }
    ~FakeConstructions()
    {
        wizard::unregisterStep(3, &window);
        if (saved_.window)
            wizard::registerStep(3, saved_);
    }

    kv::Form window{"FakeConstructions"};
    int nextRuns = 0;
    int refills = 0;

private:
    wizard::Step saved_;
};

} // namespace

TEST(WindowsAndAreas, LoadedFromTheObjectByTheStepBefore)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    ASSERT_TRUE(f.visible());
    EXPECT_FALSE(form4().visible());
    EXPECT_EQ(f.caption(), "Расчетные значения сопротивления теплопередаче окон и фонарей");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.CheckBox1->caption(),
              "Пропустить форму заполнения расчет теплопередаче стен, покрытий и перекрытий ");
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_TRUE(f.Edit10->readOnly());

    // The sample's fo6 row: 5000 m³, 10 m, one floor, the default areas.
    EXPECT_EQ(texts({f.Edit11, f.Edit12, f.Edit13, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10}),
              (QStringList{"5000", "10", "1", "100", "10", "10", "10", "1", "0", "131"}));
    EXPECT_EQ(texts({f.Edit1, f.Edit2, f.Edit3}), (QStringList{"0,36", "6", "0"}));
    // The light-opening list holds every opening of the catalog, sorted; nothing
    // stored is chosen, so no frame kinds are offered.
    EXPECT_EQ(f.ComboBox1->count(), 17);
    QStringList sorted = f.ComboBox1->items();
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.toLower() < b.toLower();
    });
    EXPECT_EQ(f.ComboBox1->items(), sorted);
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    EXPECT_EQ(f.ComboBox2->count(), 0);

    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.wallArea, 100);
    EXPECT_DOUBLE_EQ(v.floorArea, 10);
    EXPECT_DOUBLE_EQ(v.atticFloorArea, 10);
    EXPECT_DOUBLE_EQ(v.windowArea, 10);
    EXPECT_DOUBLE_EQ(v.doorArea, 1);
    EXPECT_DOUBLE_EQ(v.skylightArea, 0);
    EXPECT_DOUBLE_EQ(v.windowResistance, 0.36);
    EXPECT_EQ(v.chainEditState, -1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(WindowsAndAreas, StoredChoicesAndTotalAreLoadedAsStored)
{
    TestProgram p;
    // The stored total need not be the sum: it arrives after the areas were summed.
    setStoredRow(*DM->fo6, {{"Fst", 250.5}, {"Fob", 300}, {"Sok", 0.42}, {"Vok", 5}, {"Sfo", 0.3}});
    TForm6& f = reachWindows(p);
    // The opening and frame kind are stored as list positions.
    const int opening = f.ComboBox1->indexOf("Однокамерный стеклопакет");
    ASSERT_GE(opening, 0);
    setStoredRow(*DM->fo6, {{"Co1", opening}, {"Co2", 3}});
    click(*f.Button5); // back, and forward again
    click(*form4().Button4);

    EXPECT_EQ(f.Edit4->text(), "250,5");
    EXPECT_EQ(f.Edit10->text(), "300");
    EXPECT_DOUBLE_EQ(pv().wallArea, 250.5);
    EXPECT_EQ(f.ComboBox1->text(), "Однокамерный стеклопакет");
    EXPECT_EQ(f.ComboBox2->count(), 6);
    EXPECT_EQ(f.ComboBox2->text(), "стальные с К-стеклом");
    // The stored resistance stays: the frame kind's proposal is not made on a load.
    EXPECT_EQ(texts({f.Edit1, f.Edit2, f.Edit3}), (QStringList{"0,42", "5", "0,3"}));
    EXPECT_DOUBLE_EQ(pv().windowResistance, 0.42);
    EXPECT_DOUBLE_EQ(pv().skylightResistance, 0.3);
}

TEST(WindowsAndAreas, AnotherObjectsRowIsNeverLoaded)
{
    // Object A (the sample) has its row; object B has none. B starts from what
    // creation writes for a new object, its volume (asked at creation) empty.
    TestProgram p;
    setStoredRow(*DM->fo6, {{"Vol", 999}, {"H", 12}, {"Fst", 250.5}, {"Fob", 300}, {"Vok", 5}});
    p.addObjectRow(7, QStringLiteral("Склад"));
    p.form1().FillObjectList();
    TForm6& f = reachWindows(p);
    ASSERT_TRUE(f.visible());
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    wizard::refillStep(2);
    EXPECT_EQ(texts({f.Edit11, f.Edit12, f.Edit4, f.Edit10, f.Edit2}),
              (QStringList{"999", "12", "250,5", "300", "5"}));

    // Another object chosen: the window, which belongs to the sample and holds nothing
    // the user typed, closes with no question; opened for "Склад", it is filled for it
    // alone.
    choose(*p.form1().ListBox1, "Склад");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join('|').toStdString();
    EXPECT_FALSE(f.visible());
    {
        const kv::OwnerScope road = p.form1().selectedObjectScope();
        f.show();
    }
    wizard::enterFor(objects::subject());
    wizard::refillStep(2);
    EXPECT_EQ(texts({f.Edit11, f.Edit12, f.Edit13, f.Edit4, f.Edit5, f.Edit10, f.Edit1, f.Edit2, f.Edit3}),
              (QStringList{"", "10", "1", "100", "10", "131", "0,36", "6", "0"}));
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    EXPECT_EQ(f.ComboBox2->itemIndex(), -1);
}

TEST(WindowsAndAreas, FrameKindProposesTheCatalogResistance)
{
    const struct {
        QString opening;
        QStringList kinds;
        QString kind;
        QString resistance;
        int code;
    } cases[] = {
        {"Однокамерный стеклопакет",
         {"деревянные", "стальные", "деревянные с К-стеклом", "стальные с К-стеклом", "деревянные с И-стеклом",
          "стальные с И-стеклом"},
         "стальные с К-стеклом", "0,5", 5},
        {"Одинарное остекление", {"деревянные", "стальные"}, "стальные", "0,17", 2},
        {"Профильное стекло коробчатого сечения", {"без переплета"}, "без переплета", "0,36", 3},
        {"Двухкамерный стеклопакет с межстекольным расстоянием 12 мм",
         {"деревянные", "стальные", "деревянные с К-стеклом", "стальные с К-стеклом",
          "деревянные с К-стеклом заполненные аргоном", "стальные с К-стеклом заполненные аргоном",
          "деревянные с И-стеклом", "стальные с И-стеклом"},
         "стальные с К-стеклом заполненные аргоном", "0,62", 9},
        {"Обычное стекло и однокамерный стеклопакет в раздельных переплетах",
         {"деревянные", "деревянные с К-стеклом", "деревянные с К-стеклом заполненные аргоном",
          "деревянные с И-стеклом"},
         "деревянные с И-стеклом", "0,84", 6},
        {"Двойное остекление в спаренных переплетах", {"деревянные"}, "деревянные", "0,47", 1},
    };
    TestProgram p;
    TForm6& f = reachWindows(p);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening.toStdString());
        type(*f.Edit2, "8");
        choose(*f.ComboBox1, c.opening);
        EXPECT_EQ(f.ComboBox2->items(), c.kinds);
        choose(*f.ComboBox2, c.kind);
        EXPECT_EQ(f.frameKindCode, c.code);
        EXPECT_EQ(f.Edit1->text(), c.resistance);
        EXPECT_EQ(f.Edit2->text(), "6");
        EXPECT_DOUBLE_EQ(pv().windowResistance, kv::strToFloat(c.resistance));
    }
    // The proposal is only a hint: the auditor may type another value.
    type(*f.Edit1, "0,7");
    EXPECT_DOUBLE_EQ(pv().windowResistance, 0.7);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(WindowsAndAreas, TheProposalIsThatOfTheChosenOpening)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    choose(*f.ComboBox1, "Однокамерный стеклопакет");
    // Another part of the program leaves the catalog on another row meanwhile.
    DM->psto->last();
    choose(*f.ComboBox2, "деревянные с И-стеклом");
    EXPECT_EQ(f.Edit1->text(), "0,65");
}

TEST(WindowsAndAreas, AreasArePublishedAndSummed)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    ProgramValues& v = pv();
    type(*f.Edit4, "1200,5");
    EXPECT_EQ(f.Edit10->text(), "1231,5");
    type(*f.Edit9, "0,5");
    EXPECT_EQ(f.Edit10->text(), "1232");
    EXPECT_DOUBLE_EQ(v.wallArea, 1200.5);
    EXPECT_DOUBLE_EQ(v.skylightArea, 0.5);

    // With one area empty nothing is published or summed.
    type(*f.Edit8, "");
    type(*f.Edit7, "40");
    EXPECT_DOUBLE_EQ(v.windowArea, 10);
    EXPECT_EQ(f.Edit10->text(), "1232");
    type(*f.Edit8, "2");
    EXPECT_DOUBLE_EQ(v.windowArea, 40);
    EXPECT_DOUBLE_EQ(v.doorArea, 2);
    EXPECT_EQ(f.Edit10->text(), "1263");

    // Only digits and one comma reach the fields.
    type(*f.Edit5, "1a2,5,-x");
    EXPECT_EQ(f.Edit5->text(), "12,5");
    EXPECT_DOUBLE_EQ(v.floorArea, 12.5);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // A lone comma is not a number: the areas before it stay published, the rest not.
    type(*f.Edit7, "");
    v.doorArea = -1;
    const QString total = f.Edit10->text();
    ASSERT_TRUE(f.Edit7->typeText(","));
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_DOUBLE_EQ(v.atticFloorArea, 10);
    EXPECT_DOUBLE_EQ(v.doorArea, -1);
    EXPECT_EQ(f.Edit10->text(), total);
    EXPECT_EQ(f.Edit7->text(), ",");
}

TEST(WindowsAndAreas, EnterMovesAlongTheFields)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    const std::vector<kv::Edit*> rings[] = {
        {f.Edit11, f.Edit12, f.Edit13, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit11},
        {f.Edit1, f.Edit2, f.Edit3, f.Edit1},
    };
    for (const auto& ring : rings) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            ASSERT_TRUE(ring[i]->userFocus());
            ASSERT_TRUE(ring[i]->typeText("\r"));
            EXPECT_TRUE(ring[i + 1]->focused()) << ring[i]->name().toStdString();
        }
    }
}

TEST(WindowsAndAreas, SkylightResistance)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    ProgramValues& v = pv();
    type(*f.Edit3, "0,4");
    EXPECT_DOUBLE_EQ(v.skylightResistance, 0.4);
    // An empty skylight field: a window resistance typed now gives skylights 0,5.
    type(*f.Edit3, "");
    type(*f.Edit1, "0,55");
    EXPECT_DOUBLE_EQ(v.skylightResistance, 0.5);

    // "Далее" publishes 0,5 for a skylight field reading "0" …
    type(*f.Edit3, "0");
    EXPECT_DOUBLE_EQ(v.skylightResistance, 0);
    click(*f.Button1);
    EXPECT_DOUBLE_EQ(v.skylightResistance, 0.5);

    // … but not for another text worth zero.
    f.show();
    type(*f.Edit3, "0,0");
    click(*f.Button1);
    EXPECT_DOUBLE_EQ(v.skylightResistance, 0);
}

TEST(WindowsAndAreas, NextPublishesTheGeometryAndTheNormativeCharacteristic)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    type(*f.Edit11, "12000");
    type(*f.Edit2, "5,5");
    choose(*f.ComboBox1, "Однокамерный стеклопакет");
    choose(*f.ComboBox2, "стальные");
    type(*f.Edit2, "5,5");
    click(*f.Button1);

    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.heatedVolume, 12000);
    EXPECT_DOUBLE_EQ(v.totalEnvelopeArea, 131);
    EXPECT_DOUBLE_EQ(v.windowAirPermeability, 5.5);
    // A school is a public building (type 2): 42 kJ/(m³·°C·day) for one floor.
    EXPECT_EQ(v.buildingTypeNumber, 2);
    EXPECT_DOUBLE_EQ(v.objectState[163], 42);
    EXPECT_DOUBLE_EQ(v.objectState[164], 0.42);

    // The state copy.
    const double state[] = {12000, 10, 1, 100, 10, 10, 10, 1, 0, 131, 0.4, 5.5, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[13 + i], state[i]) << 13 + i;
    EXPECT_EQ(v.objectChoices[5], f.ComboBox1->indexOf("Однокамерный стеклопакет"));
    EXPECT_EQ(v.objectChoices[6], 1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(WindowsAndAreas, NormativeValueByFloors)
{
    const struct {
        QString floors;
        double consumption;
    } cases[] = {
        {"1", 42}, {"5", 32}, {"11", 28}, {"12", 28}, {"25", 28}, {"2,5", 0}, {"0", 0},
    };
    TestProgram p;
    TForm6& f = reachWindows(p);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floors.toStdString());
        f.show();
        type(*f.Edit13, c.floors);
        click(*f.Button1);
        EXPECT_DOUBLE_EQ(pv().objectState[163], c.consumption);
        EXPECT_DOUBLE_EQ(pv().objectState[15], kv::strToFloat(c.floors));
    }
    // Residential buildings of 12 floors and more take the last column.
    f.show();
    pv().buildingTypeNumber = 1;
    type(*f.Edit13, "16");
    click(*f.Button1);
    EXPECT_DOUBLE_EQ(pv().objectState[163], 25);
    EXPECT_DOUBLE_EQ(pv().objectState[164], 0.25);
}

TEST(WindowsAndAreas, ATypeWithoutANormGivesZero)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    // The catalog stands on a row of another type; its values are not taken.
    ASSERT_TRUE(DM->uds->locate("Nom", {4}, false));
    pv().buildingTypeNumber = 0;
    click(*f.Button1);
    EXPECT_DOUBLE_EQ(pv().objectState[163], 0);
    EXPECT_DOUBLE_EQ(pv().objectState[164], 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// A volume, floor count or area is never below 0: refused under its caption before
// any value is published.
TEST(WindowsAndAreas, AVolumeOrAreaBelowZeroIsRefusedBeforeAnythingIsPublished)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    FakeConstructions next(true);
    pv().heatedVolume = -1;
    pv().windowAirPermeability = -1;
    pv().wallArea = -1;
    paste(*f.Edit11, "-5000"); // past the key filter, which takes no minus
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «объем здания, куб. м» — -5000, а оно от 0 до 1000000000"});
    EXPECT_DOUBLE_EQ(pv().windowAirPermeability, -1);
    EXPECT_DOUBLE_EQ(pv().heatedVolume, -1);
    EXPECT_FALSE(next.window.visible());
    paste(*f.Edit11, "5000");

    p.messages().clear();
    paste(*f.Edit9, "-10");
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «площадь фонарей» — -10, а оно от 0 до 1000000000"});
    EXPECT_DOUBLE_EQ(pv().wallArea, -1);
}

TEST(WindowsAndAreas, AFieldThatIsNotANumberStopsNext)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    FakeConstructions next(true);
    pv().heatedVolume = -1;
    type(*f.Edit11, ",");
    p.messages().clear();
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("','")) << p.messages().last().toStdString();
    EXPECT_DOUBLE_EQ(pv().windowAirPermeability, 6); // published before the volume
    EXPECT_DOUBLE_EQ(pv().heatedVolume, -1);
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(next.window.visible());
    EXPECT_EQ(next.refills, 0);
}

TEST(WindowsAndAreas, NextOpensTheConstructionsOrSkipsThem)
{
    {
        SCOPED_TRACE("shown");
        TestProgram p;
        TForm6& f = reachWindows(p);
        FakeConstructions next(true);
        click(*f.Button1);
        EXPECT_FALSE(f.visible());
        EXPECT_TRUE(next.window.visible());
        EXPECT_EQ(next.refills, 1);
        EXPECT_EQ(next.nextRuns, 0);
    }
    {
        SCOPED_TRACE("skipped");
        TestProgram p;
        TForm6& f = reachWindows(p);
        FakeConstructions next(true);
        ASSERT_TRUE(f.CheckBox1->userClick());
        click(*f.Button1);
        EXPECT_FALSE(f.visible());
        EXPECT_FALSE(next.window.visible());
        EXPECT_EQ(next.refills, 1);
        EXPECT_EQ(next.nextRuns, 1);
    }
    {
        SCOPED_TRACE("skipped, but the constructions refuse");
        TestProgram p;
        TForm6& f = reachWindows(p);
        FakeConstructions next(false);
        ASSERT_TRUE(f.CheckBox1->userClick());
        click(*f.Button1);
        EXPECT_FALSE(f.visible());
        EXPECT_TRUE(next.window.visible());
        EXPECT_EQ(next.nextRuns, 1);
    }
}

TEST(WindowsAndAreas, TheBuildingCalculationUnticksTheSkipBox)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    ASSERT_TRUE(f.CheckBox1->userClick());
    ASSERT_TRUE(f.CheckBox1->checked());
    click(*p.form1().N10);
    EXPECT_FALSE(f.CheckBox1->checked());
}

TEST(WindowsAndAreas, BackShowsTheNormativeResistances)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    type(*f.Edit12, "27");
    click(*f.Button5);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(form4().visible());
    EXPECT_EQ(f.Edit12->text(), "27"); // the window keeps what it held
}

TEST(WindowsAndAreas, ExitSavesTheGeometryOfTheObject)
{
    TestProgram p;
    TForm6& f = reachWindows(p);
    type(*f.Edit11, "7300");
    type(*f.Edit13, "3");
    type(*f.Edit4, "900");
    choose(*f.ComboBox1, "Одинарное остекление");
    choose(*f.ComboBox2, "деревянные");
    type(*f.Edit3, "0,38");
    click(*f.Button3);
    EXPECT_EQ(pv().saveCallerId, 6);
    EXPECT_FALSE(f.visible());
    ASSERT_TRUE(form63().visible());
    click(*form63().Button2); // "ДА"

    ASSERT_TRUE(DM->fo6->locate("Soot", {1}, false));
    const std::map<QString, QVariant> row = rowValues(*DM->fo6);
    const std::pair<const char*, double> expected[] = {
        {"Vol", 7300}, {"H", 10},  {"Et", 3},   {"Fst", 900}, {"Fpo", 10},  {"Fch", 10}, {"Fok", 10},
        {"Fdv", 1},    {"Ffo", 0}, {"Fob", 931}, {"Sok", 0.21}, {"Vok", 6}, {"Sfo", 0.38},
    };
    for (const auto& [field, value] : expected)
        EXPECT_DOUBLE_EQ(row.at(field).toDouble(), value) << field;
    EXPECT_EQ(row.at("Co1").toInt(), f.ComboBox1->indexOf("Одинарное остекление"));
    EXPECT_EQ(row.at("Co2").toInt(), 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(WindowsAndAreas, TheChainGoesOnThroughTheConstructions)
{
    {
        SCOPED_TRACE("shown");
        TestProgram p;
        TForm6& f = reachWindows(p);
        click(*f.Button1);
        ASSERT_NE(wizard::window(3), nullptr);
        EXPECT_FALSE(f.visible());
        EXPECT_TRUE(wizard::window(3)->visible());
        // The building-characteristic window got the normative characteristic.
        EXPECT_EQ(program().form7().Edit7->text(), "0,42");
    }
    {
        SCOPED_TRACE("skipped");
        TestProgram p;
        TForm6& f = reachWindows(p);
        ASSERT_TRUE(f.CheckBox1->userClick());
        click(*f.Button1);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        EXPECT_FALSE(f.visible());
        EXPECT_FALSE(wizard::window(3)->visible());
        ASSERT_NE(wizard::window(4), nullptr);
        EXPECT_TRUE(wizard::window(4)->visible());
    }
}
