// The insulation and window-replacement window: its entry, the glazing choice, the
// whole calculation, its refusals, the state copy and save, the stored object's
// refill and the step's buttons.
#include "envelope/eer.h"
#include "envelope/rdp.h"
#include "app/objects.h"
#include "envelope/wizard.h"
#include "measures/mer.h"
#include "tests/envelope/wizard_support.h"

using namespace kvtest;

namespace {

TForm11& form11() { return program().form11(); }

// What steps 2 … 5 publish for a school of 24 000 m³ (walls R 1,5, attic floor 2,2,
// floor 2,0, windows 0,4 with a permeability of 6), heated 214 days at 16 °C and 45 %
// against −3,1 °C, 950 Gcal metered in the year, actual characteristic 0,412; the steps
// stand as calculated.
void publishEarlierSteps()
{
    ProgramValues& v = pv();
    v.wallArea = 1200;
    v.atticFloorArea = 800;
    v.floorArea = 800;
    v.windowArea = 300;
    v.doorArea = 20;
    v.skylightArea = 0;
    v.totalEnvelopeArea = 3120;
    v.heatedVolume = 24000;
    v.wallResistance = 1.5;
    v.roofResistance = 2.2;
    v.floorResistance = 2.0;
    v.windowResistance = 0.4;
    v.skylightResistance = 0;
    v.windowAirPermeability = 6;
    v.normWallResistance = 3.29;
    v.normRoofResistance = 4.35;
    v.normFloorResistance = 4.35;
    v.specificHeatCharCalculated = 0.115;
    v.heatingPeriodDays = 214;
    v.indoorDesignTemp = 16;
    v.periodMeanOutdoorTemp = -3.1;
    v.relativeHumidity = 45;
    v.objectState[100] = 950;
    program().form9().Edit29->setText(QStringLiteral("0,412"));
    buildingCalculationStands();
}

// The monthly step's "Далее" as it reaches this window.
void enter()
{
    TForm11& f = form11();
    f.prepareEntry();
    f.show();
    f.Button4Click();
}

QStringList windowResults(const TForm11& f)
{
    return {f.Edit2->text(), f.Edit3->text(), f.Edit4->text(), f.Edit6->text(), f.Edit7->text(),
            f.Label29->caption()};
}

QStringList insulationResults(const TForm11& f)
{
    return {f.Edit11->text(), f.Edit12->text(), f.Edit13->text(), f.Edit14->text(), f.Edit16->text(),
            f.Edit17->text(), f.Edit15->text(), f.Label22->caption(), f.Label23->caption(),
            f.Label24->caption(), f.Label25->caption(), f.Label28->caption()};
}

// Where the metered months are entered and saved, as the refusals that ask for
// them say.
const QString kWhere = "Его вводят в окне «Ввод исходных данных» (меню «Потребитель» — «Расчет Отопление "
                       "Вентиляция ГВС (анализ)» — кнопка «Ввод исходных данных»), группа «Отопление», столбец "
                       "«Потребление Гкал», и сохраняют кнопкой «Сохранить» этой группы; в окнах расчета здания "
                       "оно только показывается.";

const QStringList kWindowResults{"0,59", "0,36", "23,69", "17,66", "41,35", "4,4 %"};
const QStringList kInsulationResults{"0,348", "0,386", "0,381", "0,289", "0,35", "0,226", "0,412",
                                     "15,5 %", "6,2 %", "7,6 %", "29,9 %", "34,3 %"};

} // namespace

TEST(InsulationWindow, EntryFillsTheListAreaResistanceAndThicknesses)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    EXPECT_EQ(f.caption(), "Расчет по утеплению ограждающих конструкций");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.ComboBox1->count(), 8);
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    EXPECT_NE(f.ComboBox1->indexOf("4М1-16-К4"), -1);
    EXPECT_EQ(f.Edit5->text(), "300");
    EXPECT_EQ(f.Edit1->text(), "0,4");
    EXPECT_EQ((QStringList{f.Edit8->text(), f.Edit9->text(), f.Edit10->text()}),
              (QStringList{"0,143", "0,097", "0,106"}));
    EXPECT_EQ((QStringList{f.Label10->caption(), f.Label11->caption(), f.Label12->caption()}),
              (QStringList{"0,143", "0,097", "0,106"}));
    for (const kv::Edit* e : {f.Edit3, f.Edit4, f.Edit6, f.Edit7, f.Edit8, f.Edit11, f.Edit15, f.Edit17})
        EXPECT_TRUE(e->readOnly()) << e->name().toStdString();
    for (const kv::Edit* e : {f.Edit1, f.Edit2, f.Edit5})
        EXPECT_FALSE(e->readOnly()) << e->name().toStdString();
    // Entering the list again does not repeat its names.
    f.prepareEntry();
    EXPECT_EQ(f.ComboBox1->count(), 8);
}

TEST(InsulationWindow, ChoosingAGlazingUnitComputesTheWindowPartOnly)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16-К4");
    EXPECT_EQ(windowResults(f), kWindowResults);
    EXPECT_DOUBLE_EQ(pv().windowSavingPercent, 4.4);
    EXPECT_DOUBLE_EQ(pv().measureSavings.windowReplacement, 0.044);
    EXPECT_TRUE(f.Edit11->text().isEmpty());
    EXPECT_TRUE(f.Label28->caption().isEmpty());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Typing a new area has no effect until "Расчет".
    type(*f.Edit5, "150");
    EXPECT_EQ(f.Edit7->text(), "41,35");
    click(*f.Button5);
    EXPECT_EQ(f.Edit7->text(), "20,68");
}

TEST(InsulationWindow, GlazingUnitIsFoundByItsWholeName)
{
    TestProgram p;
    // A unit whose name begins another's: its own resistance, not the first row
    // whose name begins with it.
    kv::Table& okn = *DM->okn;
    okn.append();
    DM->oknNom->setValue(9);
    DM->oknnam->setValue(QStringLiteral("4М1-16"));
    DM->oknpsk->setValue(0.504);
    okn.post();
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16");
    EXPECT_EQ(f.Edit2->text(), "0,5");
}

TEST(InsulationWindow, CalculationPublishesTheMeasures)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16-К4");
    f.confirmCalculation(false);
    click(*f.Button5);
    EXPECT_EQ(windowResults(f), kWindowResults);
    EXPECT_EQ(insulationResults(f), kInsulationResults);
    const ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.insulationSavingPercent, 29.9);
    EXPECT_DOUBLE_EQ(v.measureSavings.insulation, 0.299);
    EXPECT_DOUBLE_EQ(v.measureSavings.envelope, 0.451);
    EXPECT_DOUBLE_EQ(v.measureSavings.windowReplacement, 0.044);
    EXPECT_DOUBLE_EQ(v.windowSavingPercent, 4.4);
    EXPECT_DOUBLE_EQ(v.specificConsumptionAfterMeasures, 0.226);
    // The first run is silent, a repeated one confirms.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(f.confirmsCalculation());
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
}

TEST(InsulationWindow, RefusedCalculationsChangeNothingShown)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16-К4");
    click(*f.Button5);
    p.messages().clear();
    const ProgramValues before = pv();

    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        QString message;
        bool typed = false; // into a field of this window
    };
    const Case cases[] = {
        {"no new unit", [&] { type(*f.Edit2, ""); }, [&] { type(*f.Edit2, "0,59"); },
         "Не заполнено поле «Сопротивление теплопередачи нового стеклопакета»", true},
        {"letters", [&] { type(*f.Edit5, "сто"); }, [&] { type(*f.Edit5, "300"); },
         "Поле «Площадь заменяемых окон»: 'сто' не является правильным числом", true},
        {"zero existing", [&] { type(*f.Edit1, "0"); }, [&] { type(*f.Edit1, "0,4"); },
         "Сопротивление теплопередаче существующих окон не может быть равно нулю.\rРасчет не возможен", true},
        {"zero new", [&] { type(*f.Edit2, "0"); }, [&] { type(*f.Edit2, "0,59"); },
         "Сопротивление теплопередаче нового стеклопакета не может быть равно нулю.\r"
         "Выберите стеклопакет или введите его сопротивление", true},
        {"no annual consumption", [] { pv().objectState[100] = 0; }, [] { pv().objectState[100] = 950; },
         "Годовое фактическое потребление тепла равно нулю: экономию от замены окон определить нельзя.\r" +
             kWhere},
        // A year of a few Gcal: no share of it is shown.
        {"metered year not entered", [] { pv().objectState[100] = 7; }, [] { pv().objectState[100] = 950; },
         "Экономия от замены окон (41,35 Гкал) не меньше годового фактического потребления тепла (7 Гкал): "
         "фактическое потребление тепла по месяцам еще не введено.\r" + kWhere},
        {"no actual characteristic", [] { program().form9().Edit29->setText("0"); },
         [] { program().form9().Edit29->setText("0,412"); },
         "Фактическая удельная отопительная характеристика здания равна нулю.\rРасчет не возможен"},
        {"no calculated characteristic", [] { pv().specificHeatCharCalculated = 0; },
         [] { pv().specificHeatCharCalculated = 0.115; },
         "Расчетная удельная отопительная характеристика здания равна нулю.\rРасчет не возможен"},
        {"no volume", [] { pv().heatedVolume = 0; }, [] { pv().heatedVolume = 24000; },
         "Не заданы площади ограждающих конструкций или отапливаемый объем здания.\rРасчет не возможен"},
        // Pasted past the key filter: a result that is no finite number is never shown.
        {"tiny existing resistance", [&] { paste(*f.Edit1, "1E-320"); }, [&] { type(*f.Edit1, "0,4"); },
         "Расчет не возможен: результат не является конечным числом.\r"
         "Проверьте значения: Сопротивление теплопередачи существующих окон = 1E-320", true},
        // An area is refused beyond 10^9 m² and below 0, before any calculation.
        {"huge area", [&] { paste(*f.Edit5, "1E308"); }, [&] { type(*f.Edit5, "300"); },
         "Поле «Площадь заменяемых окон» — 1E308, а оно от 0 до 1000000000", true},
        {"negative area", [&] { paste(*f.Edit5, "-300"); }, [&] { type(*f.Edit5, "300"); },
         "Поле «Площадь заменяемых окон» — -300, а оно от 0 до 1000000000", true},
        {"skylights without resistance",
         [] { pv().skylightArea = 10; }, [] { pv().skylightArea = 0; },
         "Сопротивление теплопередаче ограждающей конструкции равно нулю.\rРасчет не возможен"},
    };
    for (const Case& c : cases) {
        c.spoil();
        // A field of this window typed empties the savings of the inputs before at
        // once; a figure of an earlier step leaves them shown until "Расчет".
        const QStringList shown = insulationResults(f);
        const QString saving = f.Edit7->text();
        if (c.typed) {
            EXPECT_EQ(shown, QStringList(shown.size(), QString())) << c.name;
        }
        p.messages().clear();
        click(*f.Button5);
        EXPECT_EQ(p.messages().last(), c.message) << c.name;
        EXPECT_EQ(insulationResults(f), shown) << c.name;
        EXPECT_EQ(f.Edit7->text(), saving) << c.name;
        EXPECT_EQ(pv().measureSavings, before.measureSavings) << c.name;
        EXPECT_DOUBLE_EQ(pv().specificConsumptionAfterMeasures, 0.226) << c.name;
        c.mend();
        click(*f.Button5);
        ASSERT_EQ(insulationResults(f), kInsulationResults) << c.name;
    }
}

// A year of a few Gcal (a new object's, 1 Gcal a month) is refused once for each
// "Расчет" the user clicks: never on entering the step (nor entering it again), never
// on choosing a glazing unit.
TEST(InsulationWindow, AYearNotMeteredIsRefusedOncePerCalculationClick)
{
    TestProgram p;
    setStoredRow(*DM->fo11, {{"Ind", 1}, {"Sno", 0.59}, {"Uts", 0.143}, {"Utc", 0.097}, {"Utp", 0.106}});
    selectSample(p);
    publishEarlierSteps();
    pv().objectState[100] = 7;
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    form11().confirmCalculation(false);
    TForm11& f = form11();
    enter();
    wizard::refillStep(6); // entering a stored object's step calculates it
    choose(*f.ComboBox1, "4М1-16-К4");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button5); // "Расчет"
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Экономия от замены окон (41,35 Гкал) не меньше годового фактического потребления тепла "
                          "(7 Гкал): фактическое потребление тепла по месяцам еще не введено.\r" + kWhere});
    EXPECT_EQ(f.Edit7->text(), "");
    EXPECT_EQ(f.Edit14->text(), "");
    EXPECT_EQ(pv().measureSavings.windowReplacement, 0);
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts().size(), 2);
    // Entering the step again says nothing more.
    p.messages().clear();
    wizard::refillStep(6);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(InsulationWindow, ExitStoresTheWindowsRow)
{
    TestProgram p;
    selectSample(p);
    blockFromStoredRows();
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16-К4");
    click(*f.Button5);
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(pv().saveCallerId, 11);
    ProgramValues& v = pv();
    EXPECT_EQ(v.objectChoices[12], f.ComboBox1->indexOf("4М1-16-К4"));
    const double stored[] = {300, 0.4, 0.59, 0.143, 0.097, 0.106, 0.36, 23.69, 17.66,
                             41.35, 0.35, 0.348, 0.386, 0.381, 0.289, 0.226, 0.412};
    for (int i = 0; i < 17; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[124 + i], stored[i]) << 124 + i;
    EXPECT_EQ(v.objectTexts[20], "29,9 %");
    // A negative reduction's caption is longer than its field: stored cut to six characters.
    v.objectTexts[17] = "-12,3 %";

    ASSERT_TRUE(program().form63().visible());
    click(*program().form63().Button2);
    kv::Table& fo11 = *DM->fo11;
    ASSERT_TRUE(fo11.locate("Soot", {1}, false));
    EXPECT_EQ(DM->fo11Ind->asInteger(), f.ComboBox1->indexOf("4М1-16-К4")) << p.messages().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(DM->fo11Sno->asFloat(), 0.59);
    EXPECT_DOUBLE_EQ(DM->fo11Hra->asFloat(), 0.412);
    EXPECT_EQ(DM->fo11L4->asString(), "29,9 %");
    EXPECT_EQ(DM->fo11L1->asString(), "-12,3 ");
}

TEST(InsulationWindow, StoredObjectIsRefilledAndCalculated)
{
    TestProgram p;
    setStoredRow(*DM->fo11, {{"Ind", 1}, {"Sno", 0.59}, {"Uts", 0.143}, {"Utc", 0.097}, {"Utp", 0.106}});
    selectSample(p);
    publishEarlierSteps();
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    form11().confirmCalculation(false);
    enter();
    wizard::refillStep(6);
    TForm11& f = form11();
    EXPECT_EQ(f.ComboBox1->itemIndex(), 1);
    EXPECT_EQ(f.Edit2->text(), "0,59");
    EXPECT_EQ(insulationResults(f), kInsulationResults);
    EXPECT_EQ(f.Edit7->text(), "41,35");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The sample object was stored before its insulation step ever ran: no thicknesses.
// It is evaluated with the thicknesses computed for the building, and the measures
// list offers the insulation measure.
TEST(InsulationWindow, StoredRowWithoutThicknessesUsesTheComputedOnes)
{
    TestProgram p;
    setStoredRow(*DM->fo11, {{"Ind", 1}, {"Sno", 0.59}, {"Uts", 0}, {"Utc", 0}, {"Utp", 0}});
    selectSample(p);
    publishEarlierSteps();
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    form11().confirmCalculation(false);
    pv().measureSavings.insulation = 0;
    enter();
    TForm11& f = form11();
    // Another object's thicknesses still in the fields are not kept either.
    for (kv::Edit* e : {f.Edit8, f.Edit9, f.Edit10})
        e->setText("0");
    wizard::refillStep(6);
    EXPECT_EQ((QStringList{f.Edit8->text(), f.Edit9->text(), f.Edit10->text()}),
              (QStringList{"0,143", "0,097", "0,106"}));
    EXPECT_EQ(insulationResults(f), kInsulationResults);
    EXPECT_DOUBLE_EQ(pv().insulationSavingPercent, 29.9);
    EXPECT_GT(pv().measureSavings.insulation, 0);
    EXPECT_TRUE(program().form12().CheckBox1->visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(InsulationWindow, AnotherObjectsRowIsNeverLoaded)
{
    // Object A (the sample) has its row; object B has none (a saved heating analysis
    // creates objects with main's row only). B starts from what creation writes.
    TestProgram p;
    setStoredRow(*DM->fo11, {{"Ind", 1}, {"Sno", 0.59}, {"Uts", 0.5}, {"Utc", 0.4}, {"Utp", 0.3}});
    p.addObjectRow(7, QStringLiteral("Склад"));
    p.form1().FillObjectList();
    selectSample(p);
    publishEarlierSteps();
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    enter();
    wizard::refillStep(6);
    TForm11& f = form11();
    EXPECT_EQ(f.ComboBox1->itemIndex(), 1);
    EXPECT_EQ((QStringList{f.Edit2->text(), f.Edit8->text(), f.Edit9->text(), f.Edit10->text()}),
              (QStringList{"0,59", "0,5", "0,4", "0,3"}));

    choose(*p.form1().ListBox1, "Склад");
    wizard::enterFor(objects::subject());
    wizard::refillStep(6);
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    // Creation stores no thicknesses: those computed for the building are used.
    EXPECT_EQ((QStringList{f.Edit2->text(), f.Edit8->text(), f.Edit9->text(), f.Edit10->text()}),
              (QStringList{"1", "0,143", "0,097", "0,106"}));
    EXPECT_FALSE(DM->fo11->locate("Soot", {7}, false)); // showing it wrote no row
}

TEST(InsulationWindow, NextCopiesTheStateAndBackReturnsToTheMonthlyStep)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    choose(*f.ComboBox1, "4М1-16-К4");
    click(*f.Button5);
    click(*f.Button1);
    EXPECT_FALSE(program().form12().confirmsCalculation());
    EXPECT_DOUBLE_EQ(pv().objectState[126], 0.59);
    EXPECT_EQ(pv().objectTexts[22], "4,4 %");
    if (!wizard::window(7)) {
        EXPECT_TRUE(f.visible()); // the measures list is not yet part of the program
    }

    f.show();
    click(*f.Button6);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form9().visible());
}

TEST(InsulationWindow, NextBeforeAnyCalculationStoresZeros)
{
    TestProgram p;
    publishEarlierSteps();
    enter();
    TForm11& f = form11();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(pv().objectState[124], 300);
    EXPECT_DOUBLE_EQ(pv().objectState[126], 0);
    EXPECT_DOUBLE_EQ(pv().objectState[140], 0);
    EXPECT_EQ(pv().objectChoices[12], -1);
}
