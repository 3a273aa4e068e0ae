// One base hot-water consumption for the window, its report and the three measure
// documents: every measure takes its days of use from the hot-water window's last
// calculation of the object, and refuses when there is none.
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "platform/report/rtf_document.h"
#include "tests/heating/heating_support.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/mixer_support.h"

#include <QFileInfo>

using namespace kvtest;

namespace {

QString documentText(TestProgram& t, const QString& title)
{
    const QString path = t.path("Doc/" + title + ".rtf");
    EXPECT_TRUE(QFileInfo::exists(path)) << title.toStdString();
    return kv::RtfDocument::load(path).plainText();
}

// A block of flats like the one in Казань: the audited year's heating period of 212
// days from the settlement's 2010 temperatures; the hot water metered over nine whole
// months (273 days), 10 Gcal and 150 t each; the design load 0,12 Gcal/h, which at
// K0 = 2,4 is 1,2 Gcal a day; the closed scheme, heating 0,33 Gcal/h.
void openHotWaterOfTheBlock(TestProgram& t)
{
    openInput(t, false, true);
    TForm55& in = form55();
    click(*in.Button2);
    TForm56& archive = form56();
    choose(*archive.ComboBox1, "Республика Татарстан");
    choose(*archive.ComboBox2, "Казань");
    choose(*archive.ComboBox3, "2010");
    click(*archive.Button2);
    ASSERT_EQ(pv().heatingPeriodDays, 212);
    choose(*in.ComboBox5, "закрытая");
    // The maximum hourly norm follows the load (2400 kg/h at 55 °C).
    type(*in.Edit63, "0,12");
    in.Edit19->setText("0,33");
    in.Edit62->setText("0,05");
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText("10");
        in.seasonTonnes[i]->setText("150");
    }
    click(*in.Button3);
    ASSERT_TRUE(program().form59().visible());
}

// Before, the closed scheme and the valves took the heating period's 212 days (254,4
// Gcal) while the window, its report and the mixers took the 273 (327,6 Gcal).
TEST(HwsOneBase, WindowReportAndTheThreeMeasuresPrintOneBase)
{
    TestProgram t;
    openHotWaterOfTheBlock(t);
    TForm59& f59 = program().form59();
    EXPECT_EQ(f59.Edit17->text(), "273");
    click(*f59.Button2);
    EXPECT_EQ(f59.Edit11->text(), "327,6");
    click(*f59.Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const QString hotWater = documentText(t, "ГВС");
    EXPECT_TRUE(hotWater.contains("\t327,6\t")) << hotWater.toStdString();
    EXPECT_TRUE(f59.RadioButton1->checked());

    // "Мероприятие Г1": the closed scheme.
    click(*f59.Button7);
    click(*form75().Button2);
    ASSERT_TRUE(form76().visible());
    click(*form76().Button17);
    ASSERT_TRUE(form80().visible());
    EXPECT_EQ(form80().Edit1->text(), "273");
    click(*form80().Button1);
    click(*form80().Button2);
    EXPECT_EQ(pv().closedSchemeSaving.values[11], 327.6);
    click(*form76().Button16);
    click(*form79().Button1);
    exchangersAndPump("400", "250");
    costs("1200", "20000", "100000");
    click(*form76().Button14);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    click(*form76().Button4);

    // "Мероприятие Г2": the valves.
    click(*f59.Button7);
    click(*form75().Button3);
    TForm82& valves = program().form82();
    ASSERT_TRUE(valves.visible());
    EXPECT_EQ(valves.Edit1->text(), "273");
    click(*valves.Button1);
    EXPECT_EQ(pv().valveSaving.values[11], 327.6);
    click(*valves.Button5);
    TForm83& valveCosts = program().form83();
    type(*valveCosts.Edit7, "20000");
    type(*valveCosts.Edit32, "1200");
    click(*valveCosts.Button1);
    click(*valves.Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    valves.close();

    // "Мероприятие Г3": the sensor mixers.
    click(*f59.Button7);
    click(*form75().Button4);
    TForm87& mixers = form87();
    ASSERT_TRUE(mixers.visible());
    EXPECT_EQ(mixers.Edit22->text(), "273");
    click(*mixers.Button1);
    EXPECT_EQ(pv().mixerSaving.values[11], 327.6);
    chooseMixer();
    click(*mixers.Button5);
    type(*form88().Edit19, "6000");
    type(*form88().Edit32, "1200");
    click(*form88().Button1);
    click(*mixers.Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();

    for (const char* title : {"Мероприятие_G1", "Мероприятие_G2", "Мероприятие_G3"}) {
        const QString text = documentText(t, QString::fromUtf8(title));
        EXPECT_TRUE(text.contains("327,6")) << title << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("254,4")) << title;
    }
}

// A measure asked for before the object's hot water was calculated, or after another
// object was chosen, says so and opens nothing.
TEST(HwsOneBase, MeasureBeforeTheCalculationSaysSo)
{
    TestProgram t;
    t.addObjectRow(2, QStringLiteral("Дом 2"));
    t.restart();
    openHotWaterOfTheBlock(t);
    TForm59& f59 = program().form59();
    TForm75& menu = form75();
    struct Case {
        kv::Button* button;
        kv::Form* measure;
    };
    const Case cases[] = {{menu.Button2, &form76()}, {menu.Button3, &program().form82()},
                          {menu.Button4, &form87()}};
    for (const Case& c : cases) {
        menu.show();
        t.messages().clear();
        click(*c.button);
        EXPECT_EQ(t.messages().texts(), QStringList{TForm59::kMeasureBeforeCalculation}) << c.measure->caption().toStdString();
        EXPECT_FALSE(c.measure->visible()) << c.measure->caption().toStdString();
    }
    menu.close();

    // Calculated: the closed scheme opens; then another object is chosen, and its
    // saving data have no days to start from.
    click(*f59.Button2);
    click(*f59.Button7);
    click(*menu.Button2);
    ASSERT_TRUE(form76().visible());
    choose(*t.form1().ListBox1, QStringLiteral("Дом 2"));
    t.messages().clear();
    click(*form76().Button17);
    EXPECT_EQ(t.messages().texts(), QStringList{TForm59::kMeasureBeforeCalculation});
    EXPECT_FALSE(form80().visible());
    choose(*t.form1().ListBox1, sampleObject());
    t.messages().clear();
    click(*form76().Button17);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(form80().Edit1->text(), "273");
}

} // namespace
