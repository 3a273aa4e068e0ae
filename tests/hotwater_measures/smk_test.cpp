// The sensor-mixer catalog: reached from the main menu and the tasks list, its
// selection settings, browsing, and "Выбрать" handing a mixer to the measure.
#include "app/morvu.h"
#include "app/viz.h"
#include "platform/files/files.h"
#include "tests/hotwater_measures/mixer_support.h"

#include <QFileInfo>
#include <QImage>
#include <functional>

using namespace kvtest;

namespace {

TEST(MixerCatalog, MainMenuAndTasksListShowIt)
{
    TestProgram p;
    click(*p.form1().N33);
    TForm84& c = form84();
    ASSERT_TRUE(c.visible());
    EXPECT_EQ(c.caption(), "Каталог смесителей");
    EXPECT_TRUE(c.Button1->visible());
    EXPECT_FALSE(DM->sme->filtered());
    EXPECT_EQ(DM->sme->recordCount(), 12);
    click(*c.Button1);
    EXPECT_FALSE(c.visible());

    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Подбор сенсорных смесителей для системы ГВС");
    EXPECT_TRUE(c.visible());
}

TEST(MixerCatalog, SelectionSettingsFilterTheMixers)
{
    TestProgram p;
    click(*p.form1().N33);
    TForm84& c = form84();
    const ProgramValues& v = pv();
    EXPECT_EQ(v.mixerFilterMixing, 2);
    EXPECT_EQ(v.mixerFilterRegulator, 2);
    EXPECT_EQ(v.mixerFilterPower, 1);
    click(*c.Button2); // "Выбор" with the start settings
    EXPECT_EQ(shownMixers(), (QStringList{"1", "2"}));
    ASSERT_TRUE(c.CheckBox1->userClick()); // only with a remote control
    EXPECT_TRUE(v.mixerRemoteOnly);
    click(*c.Button2);
    EXPECT_EQ(shownMixers(), QStringList{"1"});
    ASSERT_TRUE(c.CheckBox1->userClick());
    ASSERT_TRUE(c.CheckBox2->userClick()); // only swivel spouts
    ASSERT_TRUE(c.RadioButton6->userClick());
    click(*c.Button2);
    EXPECT_EQ(shownMixers(), (QStringList{"3", "4"}));
    ASSERT_TRUE(c.RadioButton4->userClick()); // hidden regulator
    click(*c.Button2);
    EXPECT_EQ(shownMixers(), QStringList{"7"});

    // Without mixing: no regulator choice, the panel hidden.
    ASSERT_TRUE(c.RadioButton2->userClick());
    EXPECT_FALSE(c.Panel2->visible());
    EXPECT_EQ(v.mixerFilterRegulator, 0);
    click(*c.Button2);
    EXPECT_EQ(shownMixers(), QStringList{"12"});
    // Back to mixing: the regulator setting returns to "с регулятором".
    ASSERT_TRUE(c.RadioButton1->userClick());
    EXPECT_TRUE(c.Panel2->visible());
    EXPECT_TRUE(c.RadioButton3->checked());
    EXPECT_EQ(v.mixerFilterRegulator, 2);

    click(*c.Button3); // "ВСЕ"
    EXPECT_FALSE(DM->sme->filtered());
    EXPECT_EQ(DM->sme->recordCount(), 12);
}

TEST(MixerCatalog, BrowsingShowsEachMixer)
{
    TestProgram p;
    click(*p.form1().N33);
    TForm84& c = form84();
    const QImage first = c.DBImage1->picture();
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(c.DBEdit1->text(), "14500");
    EXPECT_EQ(c.DBEdit2->text(), "18900");
    EXPECT_TRUE(c.DBRichEdit1->plainText().startsWith("Смеситель ССМ-101 с регулятором, 220 В"))
        << c.DBRichEdit1->plainText().toStdString();
    click(*c.Button5);
    click(*c.Button5);
    EXPECT_EQ(c.DBEdit1->text(), "12900");
    EXPECT_TRUE(c.DBRichEdit1->plainText().contains("Питание: от батареек 6 В."));
    EXPECT_NE(c.DBImage1->picture(), first);
    click(*c.Button4);
    EXPECT_EQ(c.DBEdit1->text(), "11800");
}

TEST(MixerCatalog, ChooseFromTheMeasureHandsTheMixerOver)
{
    TestProgram p;
    form87().show();
    click(*form87().Button4);
    TForm84& c = form84();
    ASSERT_TRUE(c.visible());
    EXPECT_TRUE(c.Button1->visible()); // it may be left without choosing
    click(*c.Button5);
    click(*c.Button7);
    EXPECT_FALSE(c.visible());
    EXPECT_EQ(form87().mixerChosen, 1);
    EXPECT_EQ(form87().chosenMixer, 2);
    const QImage saved(kv::resolveProgramPath("\\Doc\\sme.bmp"));
    EXPECT_FALSE(saved.isNull());
}

// Opened by the measure, the catalog is left without choosing by "Выход", Escape or
// its close icon: the measure has no mixer then.
TEST(MixerCatalog, OpenedFromTheMeasureItIsLeftWithoutChoosing)
{
    TestProgram p;
    TForm84& c = form84();
    form87().show();
    const std::function<bool()> ways[] = {
        [&] { return c.Button1->visible() && c.Button1->userClick(); },
        [&] { return c.userDialogKey(QChar(27)); },
        [&] { return c.userClose(); },
    };
    for (const auto& leave : ways) {
        click(*form87().Button4);
        ASSERT_TRUE(c.visible());
        click(*c.Button5);
        EXPECT_TRUE(leave());
        EXPECT_FALSE(c.visible());
    }
    EXPECT_EQ(form87().mixerChosen, 0);
    click(*form87().Button5);
    EXPECT_EQ(p.messages().last(), "Не выбран смесительный насос");
}

// The catalog still open for the measure, opened from the main menu or the tasks list,
// goes on as the tool: its "Выбрать" chooses for no measure.
TEST(MixerCatalog, OpenedAsAToolWhileTheMeasureWaitsItChoosesForNoMeasure)
{
    TestProgram p;
    TForm84& c = form84();
    form87().show();
    const std::function<void()> tools[] = {
        [&] { click(*p.form1().N33); },
        [&] {
            click(*p.form1().N3);
            choose(*p.program().form20().ListBox1, "Подбор сенсорных смесителей для системы ГВС");
        },
    };
    for (const auto& tool : tools) {
        click(*form87().Button4);
        ASSERT_TRUE(c.visible());
        tool();
        ASSERT_TRUE(c.visible());
        click(*c.Button7);
        EXPECT_FALSE(c.visible());
        EXPECT_EQ(form87().mixerChosen, 0);
    }
}

TEST(MixerCatalog, AnEmptyListChoosesNothing)
{
    TestProgram p;
    form87().show();
    // A mixer with a hidden regulator is chosen ...
    click(*form87().Button4);
    TForm84& c = form84();
    ASSERT_TRUE(c.RadioButton4->userClick());
    click(*c.Button2);
    click(*c.Button7);
    ASSERT_EQ(form87().chosenMixer, 5);
    const QByteArray picture = fileBytes(kv::resolveProgramPath("\\Doc\\sme.bmp"));
    // ... then a catalog without mixers of the settings now chosen.
    kv::Table& t = *DM->sme;
    t.setFiltered(false);
    for (t.first(); !t.eof();) {
        if (DM->smeTs->asInteger() == 2)
            t.deleteRecord();
        else
            t.next();
    }
    click(*form87().Button4);
    ASSERT_TRUE(c.RadioButton3->userClick());
    click(*c.Button2);
    ASSERT_TRUE(t.isEmpty());
    click(*c.Button7);
    EXPECT_EQ(p.messages().last(), "Смеситель не выбран");
    EXPECT_TRUE(c.visible());
    EXPECT_EQ(form87().chosenMixer, 5);
    EXPECT_EQ(form87().mixerChosen, 1);
    EXPECT_EQ(fileBytes(kv::resolveProgramPath("\\Doc\\sme.bmp")), picture);
    // The earlier choice still makes the cost sheet.
    click(*form87().Button5);
    EXPECT_EQ(form88().Label3->caption(), "Смеситель ССМ-301, скрытый регулятор, 220 В");
}

} // namespace
