// The pump chosen for an object's valve measure belongs to that object: the pump
// catalog browsed as a tool (the tasks list, the main menu) chooses for no measure, and
// the catalog opened from an object's measure shows that object's own settings and pump.
#include "equipment/nas.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "platform/files/files.h"
#include "platform/report/rtf_document.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/measure_objects.h"

#include <functional>

using namespace kvtest;

namespace {

TForm81& pumps() { return program().form81(); }
TForm82& valves() { return program().form82(); }
TForm83& costs() { return program().form83(); }

// The object's valve measure as the user opens it, its saving calculated.
void openValvesFor(TestProgram& p, const QString& object)
{
    openHotWaterMeasureFor(p, object, &TForm75::Button3);
    ASSERT_TRUE(valves().visible());
    click(*valves().Button1);
    ASSERT_FALSE(valves().Edit21->text().isEmpty()) << p.messages().texts().join(" | ").toStdString();
}

// «Задачи» → «Подбор насоса для систем отопления и ГВС с электронным управлением».
void openPumpsFromTasks(TestProgram& p)
{
    openTaskTool(p, "Подбор насоса для систем отопления и ГВС с электронным управлением");
    ASSERT_TRUE(pumps().visible());
}

// The pump the catalog shows: its name and the price shown, each from its own control,
// and the name the list shows chosen.
QString shownPump()
{
    const TForm81& c = pumps();
    const kv::DataEdit* price = c.DBEdit9->visible() ? c.DBEdit9 : c.DBEdit8;
    return c.DBEdit1->text() + " | " + price->text() + " | " + c.ComboBox3->text();
}

// «Расчет затрат» of the measure: the pump on the cost sheet with its estimated price,
// or what the measure says instead.
QString costSheetPump(TestProgram& p)
{
    p.messages().clear();
    click(*valves().Button5);
    if (!costs().visible())
        return p.messages().last();
    return costs().Label10->caption() + " | " + costs().Edit6->text();
}

// The cost sheet given a price and a tariff and left, then «Отчет»: the document's text.
QString valveDocument(TestProgram& p)
{
    TForm83& c = costs();
    EXPECT_TRUE(c.visible());
    type(*c.Edit7, "20000");
    type(*c.Edit32, "1100");
    click(*c.Button1);
    p.messages().clear();
    click(*valves().Button6);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join(" | ").toStdString();
    return kv::RtfDocument::load(p.path("Doc/Мероприятие_G2.rtf")).plainText();
}

QByteArray pumpPicture() { return fileBytes(kv::resolveProgramPath(QStringLiteral("\\Doc\\nga.bmp"))); }

// The school's duty (2,8 m³/h, 4,5 m) lists these cast-iron pumps, and this one in
// stainless steel.
const QString kFirst = QStringLiteral("ЭЦН-2 25-80 | 38500 | ЭЦН-2 25-80");
const QString kSecond = QStringLiteral("ЭЦН-2 32-60 | 41200 | ЭЦН-2 32-60");
const QString kSteel = QStringLiteral("ЭЦН-2 25-80 | 52000 | ЭЦН-2 25-80");
const QStringList kCastIronList{"ЭЦН-2 25-80", "ЭЦН-2 32-60"};

// A pump chosen with the tool of the tasks list, before and after the object's own
// choice, is never the object's: not on its cost sheet, not in its document, not its
// picture; and the tool's settings are not the object's catalog's.
TEST(PumpOfAnObject, TheToolOfTheTasksListChoosesForNoMeasure)
{
    struct Case {
        const char* object;
        std::function<void(TForm81&)> setting; // the tool's own choice of a pump
        QString toolPump;
    } cases[] = {
        {"the school",
         [](TForm81& c) {
             click(*c.Button2);
             click(*c.Button2);
         },
         "ЭЦН-2 25-80 | 38500 | ЭЦН-1 25-40"},
        {"a copy of the school", [](TForm81& c) { ASSERT_TRUE(c.RadioButton2->userClick()); },
         "ЭЦН-1 25-60 | 24600 | ЭЦН-1 25-60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        TestProgram p;
        const QString object = schoolOrItsCopy(p, QString::fromUtf8(c.object) != "the school");
        openValvesFor(p, object);

        // The tool: its own pump, «Выбор».
        openPumpsFromTasks(p);
        TForm81& catalog = pumps();
        EXPECT_EQ(catalog.frameTitle(), catalog.caption());
        c.setting(catalog);
        ASSERT_EQ(shownPump(), c.toolPump);
        click(*catalog.Button12);
        ASSERT_FALSE(catalog.visible());
        EXPECT_EQ(costSheetPump(p), TForm82::kNoPumpChosen);

        // The object's own choice starts from the catalog's start, not from the tool's.
        click(*valves().Button4);
        ASSERT_TRUE(catalog.visible());
        EXPECT_EQ(catalog.frameTitle(), catalog.caption() + " — «" + object + "»");
        EXPECT_EQ(shownPump(), kFirst);
        EXPECT_TRUE(catalog.RadioButton1->checked());
        EXPECT_EQ(catalog.ComboBox3->items(), kCastIronList);
        choose(*catalog.ComboBox3, "ЭЦН-2 32-60");
        ASSERT_EQ(shownPump(), kSecond);
        click(*catalog.Button12);
        ASSERT_FALSE(catalog.visible());
        const QByteArray picture = pumpPicture();

        // The tool again shows its own pump; choosing it changes nothing of the object's.
        openPumpsFromTasks(p);
        EXPECT_EQ(shownPump(), c.toolPump);
        click(*catalog.Button12);
        ASSERT_NE(pumpPicture(), picture);

        EXPECT_EQ(costSheetPump(p), "ЭЦН-2 32-60 | 41200");
        const QString text = valveDocument(p);
        const QString toolName = c.toolPump.section(" | ", 0, 0);
        EXPECT_TRUE(text.contains("Выбран насос ЭЦН-2 32-60.")) << text.toStdString();
        EXPECT_FALSE(text.contains(toolName)) << text.toStdString();
        EXPECT_EQ(pumpPicture(), picture);
    }
}

// The catalog still open for the measure, opened from the main menu or the tasks list,
// goes on as the tool: its «Выбор» chooses for no measure.
TEST(PumpOfAnObject, TheCatalogOpenedAsAToolWhileTheMeasureWaitsChoosesForNoMeasure)
{
    TestProgram p;
    openValvesFor(p, sampleObject());
    const std::function<void()> tools[] = {
        [&] { click(*p.form1().N32); },
        [&] { openPumpsFromTasks(p); },
    };
    for (const auto& tool : tools) {
        click(*valves().Button4);
        ASSERT_TRUE(pumps().visible());
        tool();
        ASSERT_TRUE(pumps().visible());
        EXPECT_EQ(pumps().frameTitle(), pumps().caption());
        click(*pumps().Button12);
        EXPECT_FALSE(pumps().visible());
        EXPECT_EQ(costSheetPump(p), TForm82::kNoPumpChosen);
    }
}

// The catalog opened from another object's measure shows that object's settings and
// pump (none: the first of its duty), with the name and the price of one pump. A tool
// left open while the selection moves keeps its own pump, and each object finds its
// choice again.
TEST(PumpOfAnObject, EachObjectsCatalogShowsItsOwnChoice)
{
    TestProgram p;
    openValvesFor(p, sampleObject());
    click(*valves().Button4);
    TForm81& catalog = pumps();
    ASSERT_TRUE(catalog.RadioButton2->userClick()); // stainless steel, then the duty again
    click(*catalog.Button4);
    ASSERT_EQ(shownPump(), kSteel);
    click(*catalog.Button12);
    ASSERT_EQ(costSheetPump(p), "ЭЦН-2 25-80 | 52000");
    type(*costs().Edit32, "1100");
    click(*costs().Button1);
    ASSERT_FALSE(costs().visible());

    p.messages().answer(kv::Answer::No); // the audited year typed for the school
    createObject(p, kHouseType, "Дом Г", "4000");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    openValvesFor(p, "Дом Г");
    EXPECT_EQ(costs().Label10->caption(), "(не определен)");
    EXPECT_EQ(costSheetPump(p), TForm82::kNoPumpChosen);
    click(*valves().Button4);
    ASSERT_TRUE(catalog.visible());
    // Cast iron, the pumps of that material listed, the first of them shown.
    EXPECT_TRUE(catalog.RadioButton1->checked());
    EXPECT_EQ(catalog.ComboBox3->items(), kCastIronList);
    EXPECT_EQ(shownPump(), kFirst);
    // Left without choosing, then the second pump chosen.
    EXPECT_TRUE(catalog.userDialogKey(QChar(27)));
    EXPECT_FALSE(catalog.visible());
    EXPECT_EQ(costSheetPump(p), TForm82::kNoPumpChosen);
    click(*valves().Button4);
    choose(*catalog.ComboBox3, "ЭЦН-2 32-60");
    click(*catalog.Button12);
    EXPECT_EQ(costSheetPump(p), "ЭЦН-2 32-60 | 41200");
    click(*costs().Button1); // «Выход»: no tariff yet
    type(*costs().Edit32, "1100");
    click(*costs().Button1);

    // The tool, open while the selection goes back to the school.
    openPumpsFromTasks(p);
    click(*catalog.Button2);
    const QString toolPump = QStringLiteral("ЭЦН-1 25-60 | 17800 | ЭЦН-1 25-40");
    ASSERT_EQ(shownPump(), toolPump);
    p.messages().answer(kv::Answer::No); // the audited year typed for Дом Г
    choose(*p.form1().ListBox1, sampleObject());
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    ASSERT_TRUE(catalog.visible());
    EXPECT_EQ(shownPump(), toolPump);
    click(*catalog.Button12);

    // The school's catalog stands on the school's pump, in stainless steel.
    openValvesFor(p, sampleObject());
    click(*valves().Button4);
    EXPECT_EQ(shownPump(), kSteel);
    EXPECT_TRUE(catalog.RadioButton2->checked());
    EXPECT_EQ(catalog.ComboBox3->items(), QStringList{"ЭЦН-2 25-80"});
    click(*catalog.Button12);
    EXPECT_EQ(costSheetPump(p), "ЭЦН-2 25-80 | 52000");
    const QByteArray schoolPicture = pumpPicture();
    const QString text = valveDocument(p);
    EXPECT_TRUE(text.contains("Выбран насос ЭЦН-2 25-80.")) << text.toStdString();
    EXPECT_EQ(pumpPicture(), schoolPicture);

    // And Дом Г's, chosen back, on Дом Г's pump in cast iron.
    p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Дом Г");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    openValvesFor(p, "Дом Г");
    click(*valves().Button4);
    EXPECT_EQ(shownPump(), kSecond);
    EXPECT_TRUE(catalog.RadioButton1->checked());
    EXPECT_EQ(catalog.ComboBox3->items(), kCastIronList);
    click(*catalog.Button12);
    EXPECT_EQ(costSheetPump(p), "ЭЦН-2 32-60 | 41200");
    EXPECT_NE(pumpPicture(), schoolPicture);
}

// The objects replaced by a restore take nothing chosen for the ones they replaced;
// the tool, of no object, keeps its pump.
TEST(PumpOfAnObject, ARestoreLeavesTheToolItsPump)
{
    TestProgram p{ProgramOptions{.settingsFile = true}};
    p.form1().N23Click(); // an archive for the restore
    p.messages().clear();
    openPumpsFromTasks(p);
    TForm81& catalog = pumps();
    ASSERT_TRUE(catalog.RadioButton2->userClick());
    click(*catalog.Button2);
    const QString toolPump = shownPump();
    ASSERT_EQ(toolPump, "ЭЦН-2 25-80 | 52000 | ЭЦН-1 25-60");
    click(*catalog.Button11);
    openValvesFor(p, sampleObject());
    click(*valves().Button4);
    choose(*catalog.ComboBox3, "ЭЦН-2 32-60");
    click(*catalog.Button12);
    ASSERT_EQ(costSheetPump(p), "ЭЦН-2 32-60 | 41200");

    p.messages().answer(kv::Answer::No); // the audited year typed for the school
    // The pump chosen for the school's measure is stored nowhere: the restore says so.
    p.messages().answer(kv::Answer::Yes);
    restoreNewestArchive(p);
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_TRUE(p.messages().texts().filter("Не сохраняются при восстановлении базы данных").join("").contains(
        "«Выбор насосов с электронным управлением» (мероприятие Г2) объекта «" + sampleObject() + "»"))
        << p.messages().texts().join(" | ").toStdString();
    ASSERT_FALSE(valves().visible());
    openPumpsFromTasks(p);
    EXPECT_EQ(shownPump(), toolPump);
    click(*catalog.Button11);
    openValvesFor(p, sampleObject());
    EXPECT_EQ(costSheetPump(p), TForm82::kNoPumpChosen);
    EXPECT_EQ(costs().Label10->caption(), "(не определен)");
    click(*valves().Button4);
    EXPECT_EQ(shownPump(), kFirst);
}

} // namespace

// The circulation pump of an object's closed scheme: the catalog of pump curves opened
// for it and not chosen from (still waiting, or closed as the selection moved to another
// object and the school was chosen back) is the same window the main menu and the
// mixing-pump tool browse. Browsed so, it offers its «Выход», and nothing the user picks
// there becomes the measure's pump.
TEST(PumpOfAnObject, TheCurveCatalogLeftByTheClosedSchemeChoosesForNoMeasure)
{
    const struct Tool {
        const char* name;
        std::function<void(TestProgram&)> open;
    } tools[] = {
        {"the main menu's catalog", [](TestProgram& p) { click(*p.form1().N15); }},
        {"the mixing-pump tool",
         [](TestProgram& p) {
             openTaskTool(p, "Выбор подмешивающего насоса");
             TForm21& mixing = p.program().form21();
             ASSERT_TRUE(mixing.visible());
             type(*mixing.Edit1, "0,8");
             type(*mixing.Edit2, "150");
             type(*mixing.Edit3, "70");
             type(*mixing.Edit4, "4");
             click(*mixing.Button1);
             click(*mixing.Button2);
         }},
    };
    for (const bool closedByADoor : {false, true}) {
        for (const Tool& tool : tools) {
            SCOPED_TRACE(tool.name);
            SCOPED_TRACE(closedByADoor ? "closed by a click on another object" : "still waiting for «Выбрать»");
            TestProgram p;
            const QString school = sampleObject();
            createObject(p, kHouseType, "Дом 2", "6000");
            choose(*p.form1().ListBox1, school);
            openHotWaterMeasureFor(p, school, &TForm75::Button2);
            ASSERT_TRUE(form76().visible()) << p.messages().texts().join(" | ").toStdString();
            savingOfMode1();
            click(*form76().Button15);
            click(*form76().Button12);
            TForm77& pump = form77();
            ASSERT_TRUE(pump.visible());
            type(*pump.Edit1, "150");
            type(*pump.Edit2, "100");
            click(*pump.Button2);
            TForm19& catalog = program().form19();
            ASSERT_TRUE(catalog.visible());
            ASSERT_TRUE(catalog.Button8->visible());
            if (closedByADoor) {
                p.messages().answer(kv::Answer::No);
                choose(*p.form1().ListBox1, "Дом 2");
                ASSERT_FALSE(catalog.visible()) << p.messages().texts().join(" | ").toStdString();
                choose(*p.form1().ListBox1, school);
            }
            p.messages().clear();

            tool.open(p);
            ASSERT_TRUE(catalog.visible());
            EXPECT_EQ(catalog.frameTitle(), catalog.caption());
            EXPECT_TRUE(catalog.Button1->visible());
            EXPECT_FALSE(catalog.Button8->visible());
            // Another pump than the first, left by the way the window offers.
            click(*catalog.Button4);
            click(*(catalog.Button8->visible() ? catalog.Button8 : catalog.Button1));
            EXPECT_FALSE(catalog.visible());
            EXPECT_FALSE(pump.pumpChosen());
            EXPECT_EQ(pump.Label6->caption(), "");
        }
    }
}
