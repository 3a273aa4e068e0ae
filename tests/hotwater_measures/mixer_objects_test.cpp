// The mixer chosen for an object's sensor-mixer measure belongs to that object: the
// catalog browsed as a tool from «Задачи» chooses for no measure, and the catalog
// opened from an object's measure shows that object's own choice, whole.
#include "platform/files/files.h"
#include "platform/report/rtf_document.h"
#include "tests/hotwater_measures/measure_objects.h"
#include "tests/hotwater_measures/mixer_support.h"

using namespace kvtest;

namespace {

// The object's sensor-mixer measure as the user opens it, its saving calculated.
void openMixersFor(TestProgram& p, const QString& object)
{
    openHotWaterMeasureFor(p, object, &TForm75::Button4);
    ASSERT_TRUE(form87().visible());
    click(*form87().Button1);
    ASSERT_FALSE(form87().Edit21->text().isEmpty()) << p.messages().texts().join(" | ").toStdString();
}

// «Задачи» → «Подбор сенсорных смесителей для системы ГВС».
void openCatalogFromTasks(TestProgram& p)
{
    openTaskTool(p, "Подбор сенсорных смесителей для системы ГВС");
    ASSERT_TRUE(form84().visible());
}

// The mixer the catalog shows: the first line of its description and its two prices,
// each read from its own control.
QString shownMixer()
{
    const TForm84& c = form84();
    return c.DBRichEdit1->plainText().section(u'\n', 0, 0) + " | " + c.DBEdit1->text() + " – " + c.DBEdit2->text();
}

const QString kFirst = QStringLiteral("Смеситель ССМ-101 с регулятором, 220 В | 14500 – 18900");
const QString kSecond = QStringLiteral("Смеситель ССМ-102 с регулятором, 220 В | 11800 – 14600");

// «Расчет затрат» of the measure: the mixer on the cost sheet with its estimated price,
// or what the measure says instead.
QString costSheetMixer(TestProgram& p)
{
    p.messages().clear();
    click(*form87().Button5);
    if (!form88().visible())
        return p.messages().last();
    return form88().Label3->caption() + " | " + form88().Edit1->text();
}

// The cost sheet given a price and a tariff and left, then «Отчет»: the document's text.
QString mixerDocument(TestProgram& p)
{
    TForm88& f = form88();
    EXPECT_TRUE(f.visible());
    type(*f.Edit19, "15000");
    type(*f.Edit32, "1450");
    click(*f.Button1);
    p.messages().clear();
    click(*form87().Button6);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join(" | ").toStdString();
    return kv::RtfDocument::load(p.path("Doc/Мероприятие_G3.rtf")).plainText();
}

QByteArray mixerPicture() { return fileBytes(kv::resolveProgramPath(QStringLiteral("\\Doc\\sme.bmp"))); }

// A mixer chosen with the tool from «Задачи», before and after the object's own choice,
// is never the object's: not on its cost sheet, not in its document, not its picture.
TEST(MixerOfAnObject, TheToolOfTheTasksListChoosesForNoMeasure)
{
    struct Case {
        const char* object;
        kv::RadioButton* TForm84::*setting; // the tool's selection setting
        QString toolMixer;                  // what the tool chooses with it
    } cases[] = {
        {"the school", &TForm84::RadioButton4, "Смеситель ССМ-301, скрытый регулятор, 220 В | 17600 – 22400"},
        {"a copy of the school", &TForm84::RadioButton2, "Кран сенсорный СКН-701, одна вода, 220 В | 7200 – 9400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        TestProgram p;
        const QString object = schoolOrItsCopy(p, QString::fromUtf8(c.object) != "the school");
        openMixersFor(p, object);

        // The tool: its settings, «Выбор», «Выбрать».
        openCatalogFromTasks(p);
        TForm84& catalog = form84();
        EXPECT_EQ(catalog.frameTitle(), catalog.caption());
        ASSERT_TRUE((catalog.*c.setting)->userClick());
        click(*catalog.Button2);
        ASSERT_EQ(shownMixer(), c.toolMixer);
        click(*catalog.Button7);
        ASSERT_FALSE(catalog.visible());
        EXPECT_EQ(costSheetMixer(p), "Не выбран смесительный насос");

        // The object's own choice starts from the catalog's start, not from the tool's.
        click(*form87().Button4);
        ASSERT_TRUE(catalog.visible());
        EXPECT_EQ(catalog.frameTitle(), catalog.caption() + " — «" + object + "»");
        EXPECT_EQ(shownMixer(), kFirst);
        EXPECT_TRUE(catalog.RadioButton3->checked());
        EXPECT_FALSE(DM->sme->filtered());
        click(*catalog.Button5);
        ASSERT_EQ(shownMixer(), kSecond);
        click(*catalog.Button7);
        ASSERT_FALSE(catalog.visible());
        const QByteArray picture = mixerPicture();

        // The tool again shows its own mixer; choosing it changes nothing of the object's.
        openCatalogFromTasks(p);
        EXPECT_EQ(shownMixer(), c.toolMixer);
        EXPECT_TRUE((catalog.*c.setting)->checked());
        click(*catalog.Button7);
        ASSERT_NE(mixerPicture(), picture);

        EXPECT_EQ(costSheetMixer(p), "Смеситель ССМ-102 с регулятором, 220 В | 11800");
        const QString text = mixerDocument(p);
        const QString toolName = c.toolMixer.section(" | ", 0, 0);
        EXPECT_TRUE(text.contains("Смеситель ССМ-102 с регулятором, 220 В\t1\t15000\t15000")) << text.toStdString();
        EXPECT_FALSE(text.contains(toolName)) << text.toStdString();
        EXPECT_EQ(mixerPicture(), picture);
    }
}

// The catalog opened from another object's measure shows that object's choice (none:
// the catalog's start), with the name and prices of one mixer; it is left without
// choosing. A tool left open while the selection moves keeps its own mixer, and the
// first object finds its choice again.
TEST(MixerOfAnObject, EachObjectsCatalogShowsItsOwnChoice)
{
    TestProgram p;
    openMixersFor(p, sampleObject());
    click(*form87().Button4);
    TForm84& catalog = form84();
    click(*catalog.Button5);
    click(*catalog.Button7);
    ASSERT_EQ(costSheetMixer(p), "Смеситель ССМ-102 с регулятором, 220 В | 11800");
    click(*form88().Button1); // "Выход": no tariff yet
    type(*form88().Edit32, "1450");
    click(*form88().Button1);
    ASSERT_FALSE(form88().visible());

    p.messages().answer(kv::Answer::No); // the audited year typed for the school
    createObject(p, kHouseType, "Дом Г", "4000");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    openMixersFor(p, "Дом Г");
    EXPECT_EQ(costSheetMixer(p), "Не выбран смесительный насос");
    click(*form87().Button4);
    ASSERT_TRUE(catalog.visible());
    EXPECT_EQ(shownMixer(), kFirst);
    // Left without choosing: Escape, "Выход", the close icon.
    EXPECT_TRUE(catalog.userDialogKey(QChar(27)));
    EXPECT_FALSE(catalog.visible());
    click(*form87().Button4);
    click(*catalog.Button5);
    click(*catalog.Button5);
    ASSERT_TRUE(catalog.Button1->visible());
    click(*catalog.Button1);
    EXPECT_FALSE(catalog.visible());
    click(*form87().Button4);
    EXPECT_EQ(shownMixer(), "Смеситель ССМ-201 с регулятором, на батареях | 12900 – 16800"); // where it was left
    EXPECT_TRUE(catalog.userClose());
    EXPECT_FALSE(catalog.visible());
    EXPECT_EQ(costSheetMixer(p), "Не выбран смесительный насос");

    // The tool, open while the selection goes back to the school.
    openCatalogFromTasks(p);
    ASSERT_TRUE(catalog.RadioButton4->userClick());
    click(*catalog.Button2);
    const QString toolMixer = QStringLiteral("Смеситель ССМ-301, скрытый регулятор, 220 В | 17600 – 22400");
    ASSERT_EQ(shownMixer(), toolMixer);
    p.messages().answer(kv::Answer::No); // the audited year typed for Дом Г
    choose(*p.form1().ListBox1, sampleObject());
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    ASSERT_TRUE(catalog.visible());
    EXPECT_EQ(shownMixer(), toolMixer);
    click(*catalog.Button1);

    openMixersFor(p, sampleObject());
    click(*form87().Button4);
    EXPECT_EQ(shownMixer(), kSecond);
    EXPECT_TRUE(catalog.RadioButton3->checked());
    click(*catalog.Button1);
    EXPECT_EQ(costSheetMixer(p), "Смеситель ССМ-102 с регулятором, 220 В | 11800");
    EXPECT_EQ(form88().Edit32->text(), "1450");

    // And Дом Г's catalog, chosen back, stands where Дом Г left it.
    click(*form88().Button1);
    p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Дом Г");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    openMixersFor(p, "Дом Г");
    click(*form87().Button4);
    EXPECT_EQ(shownMixer(), "Смеситель ССМ-201 с регулятором, на батареях | 12900 – 16800");
    EXPECT_EQ(costSheetMixer(p), "Не выбран смесительный насос");
}

// The objects replaced by a restore take nothing chosen for the ones they replaced;
// the tool, of no object, keeps its mixer.
TEST(MixerOfAnObject, ARestoreLeavesTheToolItsMixer)
{
    TestProgram p{ProgramOptions{.settingsFile = true}};
    p.form1().N23Click(); // an archive for the restore
    p.messages().clear();
    openCatalogFromTasks(p);
    TForm84& catalog = form84();
    ASSERT_TRUE(catalog.RadioButton4->userClick());
    click(*catalog.Button2);
    const QString toolMixer = shownMixer();
    click(*catalog.Button1);
    openMixersFor(p, sampleObject());
    click(*form87().Button4);
    click(*catalog.Button5);
    click(*catalog.Button7);
    ASSERT_EQ(costSheetMixer(p), "Смеситель ССМ-102 с регулятором, 220 В | 11800");

    p.messages().answer(kv::Answer::No); // the audited year typed for the school
    restoreNewestArchive(p);
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    ASSERT_FALSE(form87().visible());
    openCatalogFromTasks(p);
    EXPECT_EQ(shownMixer(), toolMixer);
    click(*catalog.Button1);
    openMixersFor(p, sampleObject());
    EXPECT_EQ(costSheetMixer(p), "Не выбран смесительный насос");
    click(*form87().Button4);
    EXPECT_EQ(shownMixer(), kFirst);
}

} // namespace
