// One base hot-water consumption for the window, its report and the three measure
// documents: every measure takes its days of use and its load from the hot-water
// window's last calculation of the object, by whichever method, names that method in
// its document, and refuses when there is no calculation.
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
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
    ASSERT_EQ(pv().auditedPeriodDays, 212);
    // The maximum hourly norm follows the load (2400 kg/h at 55 °C).
    typeMeteredHotWaterYear(in);
    click(*in.Button3);
    ASSERT_TRUE(program().form59().visible());
}

// The three measure documents made from the hot-water window's calculation as it
// stands: the closed scheme, the valves (with their pump) and the mixers, each
// saving calculated by the load of the window's method over its days.
void theThreeMeasureDocuments(TestProgram& t, double base)
{
    TForm59& f59 = program().form59();
    // "Мероприятие Г1": the closed scheme.
    click(*f59.Button7);
    click(*form75().Button2);
    ASSERT_TRUE(form76().visible());
    EXPECT_EQ(form76().Edit5->text(), f59.Edit19->text());
    click(*form76().Button17);
    ASSERT_TRUE(form80().visible());
    EXPECT_EQ(form80().Edit1->text(), "273");
    click(*form80().Button1);
    click(*form80().Button2);
    EXPECT_EQ(pv().closedSchemeSaving.values[11], base);
    click(*form76().Button16);
    click(*form79().Button1);
    exchangersAndPump("400", "250");
    costs("1200", "20000", "100000");
    click(*form76().Button14);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    click(*form76().Button4);

    // "Мероприятие Г2": the valves, on the load of the same method.
    click(*f59.Button7);
    click(*form75().Button3);
    TForm82& valves = program().form82();
    ASSERT_TRUE(valves.visible());
    EXPECT_EQ(valves.Edit23->text(), f59.Edit19->text());
    EXPECT_EQ(valves.Edit1->text(), "273");
    click(*valves.Button1);
    EXPECT_EQ(pv().valveSaving.values[11], base);
    click(*valves.Button4);
    ASSERT_TRUE(program().form81().visible());
    click(*program().form81().Button12);
    ASSERT_TRUE(valves.pumpChosen) << "no pump of the catalog fits " << program().form81().Edit1->text().toStdString();
    click(*valves.Button5);
    TForm83& valveCosts = program().form83();
    type(*valveCosts.Edit7, "20000");
    type(*valveCosts.Edit12, "60000");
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
    EXPECT_EQ(pv().mixerSaving.values[11], base);
    chooseMixer();
    click(*mixers.Button5);
    type(*form88().Edit19, "6000");
    type(*form88().Edit32, "1200");
    click(*form88().Button1);
    click(*mixers.Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
}

// One base on both roads: by the design load (the default) and by the mean heat flow
// of the block's consumers (120 l a day, 100 flats: 0,07114 Gcal/h at most, 194,2
// Gcal over the 273 days). The window, its report and all three measure documents
// print the base the window calculated, and every document names the method. Before,
// on the mean-flow road the valves took the input window's design load (327,6 Gcal)
// while the closed scheme and the mixers took the window's base, and all three said
// their savings came "от одного и того же потребления"; before that the closed scheme
// and the valves took the heating period's 212 days (254,4 Gcal on the design load).
TEST(HwsOneBase, WindowReportAndTheThreeMeasuresPrintOneBase)
{
    struct Road {
        const char* method;
        bool consumers;
        QString base;  // the window's figure and the documents'
        QString other; // the other road's figure, which no document may print
    } roads[] = {{"по расчетно-максимальной нагрузке", false, "327,6", "194,2"},
                 {"по среднему тепловому потоку", true, "194,2", "327,6"}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.method);
        TestProgram t;
        openHotWaterOfTheBlock(t);
        TForm59& f59 = program().form59();
        EXPECT_EQ(f59.Edit17->text(), "273");
        if (road.consumers) {
            type(*f59.Edit2, "120");
            type(*f59.Edit4, "100");
            click(*f59.Button3);
            ASSERT_TRUE(f59.RadioButton2->userClick());
            EXPECT_EQ(f59.Edit19->text(), "0,07114");
        }
        click(*f59.Button2);
        EXPECT_EQ(f59.Edit11->text(), road.base);
        click(*f59.Button6);
        ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        const QString hotWater = documentText(t, "ГВС");
        EXPECT_TRUE(hotWater.contains("\t" + road.base + "\t")) << hotWater.toStdString();
        EXPECT_EQ(f59.RadioButton2->checked(), road.consumers);

        theThreeMeasureDocuments(t, kv::strToFloat(road.base));
        const QString named = QStringLiteral("Нормативное потребление рассчитано по максимальной нагрузке ГВС, "
                                             "полученной в окне «Расчет системы ГВС» методом «%1».")
                                  .arg(QString::fromUtf8(road.method));
        for (const char* title : {"Мероприятие_G1", "Мероприятие_G2", "Мероприятие_G3"}) {
            const QString text = documentText(t, QString::fromUtf8(title));
            EXPECT_TRUE(text.contains(road.base + " Гкал")) << title << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(named)) << title << "\n" << text.toStdString();
            // The load among the inputs is named for its method too.
            EXPECT_TRUE(text.contains(road.consumers ? "Максимальная нагрузка ГВС по среднему тепловому потоку, "
                                                       "Гкал/ч\t0,07114"
                                                     : "Расчетно-максимальная нагрузка, Гкал/ч\t0,12"))
                << title << "\n" << text.toStdString();
            EXPECT_FALSE(text.contains(road.other)) << title << "\n" << text.toStdString();
            EXPECT_FALSE(text.contains("254,4")) << title;
            // No document claims a base it does not show.
            EXPECT_FALSE(text.contains("одного и того же потребления")) << title;
            EXPECT_TRUE(text.contains("их экономия не суммируется")) << title;
        }
    }
}

// A load typed in the measure's own window is named as such, not as the window's.
TEST(HwsOneBase, LoadTypedInTheMeasureIsNamedAsTyped)
{
    TestProgram t;
    openHotWaterOfTheBlock(t);
    TForm59& f59 = program().form59();
    click(*f59.Button2);
    click(*f59.Button7);
    click(*form75().Button3);
    TForm82& valves = program().form82();
    type(*valves.Edit23, "0,2");
    click(*valves.Button1);
    EXPECT_EQ(pv().valveSaving.base,
              "Нормативное потребление рассчитано по нагрузке ГВС, заданной в окне мероприятия.");
    type(*valves.Edit23, "0,12");
    click(*valves.Button1);
    EXPECT_TRUE(pv().valveSaving.base.contains("методом «по расчетно-максимальной нагрузке»"))
        << pv().valveSaving.base.toStdString();
    // By the metered use the base is the metered heat, and the document says so.
    ASSERT_TRUE(valves.RadioButton4->userClick());
    click(*valves.Button1);
    EXPECT_EQ(pv().valveSaving.base,
              "При расчете экономии общее потребление тепловой энергии взято по факту потребления ГВС.");
    valves.close();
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
        EXPECT_EQ(t.messages().texts(),
                  QStringList{f59.record().refusal(QStringLiteral("Мероприятие «%1»").arg(c.button->caption()))})
            << c.measure->caption().toStdString();
        EXPECT_TRUE(t.messages().texts().value(0).contains("«Расчет» по исходным данным"));
        EXPECT_FALSE(c.measure->visible()) << c.measure->caption().toStdString();
    }
    menu.close();

    // Calculated: the closed scheme opens; then another object is chosen: the
    // calculation went with the object it was made for, and its saving data have no
    // days to start from.
    click(*f59.Button2);
    click(*f59.Button7);
    click(*menu.Button2);
    ASSERT_TRUE(form76().visible());
    // Another object chosen: the input window asks about its typed groups, and every
    // window opened for the block closes. Shown again all the same, the measure's
    // calculation is still refused, its hot-water calculation being another object's.
    t.messages().answer(kv::Answer::No);
    choose(*t.form1().ListBox1, QStringLiteral("Дом 2"));
    EXPECT_EQ(t.messages().pendingAnswers(), 0);
    EXPECT_FALSE(form76().visible());
    form76().show();
    t.messages().clear();
    click(*form76().Button17);
    ASSERT_EQ(t.messages().texts().size(), 1);
    EXPECT_TRUE(t.messages().texts().value(0).contains("«Расчет» окна «Расчет системы ГВС» выполнен для другого объекта"))
        << t.messages().texts().value(0).toStdString();
    EXPECT_FALSE(form80().visible());
    // Back on the object, its hot water opened and calculated again: the measure is
    // opened again from it.
    choose(*t.form1().ListBox1, sampleObject());
    openHotWaterOfTheBlock(t);
    ASSERT_TRUE(f59.visible());
    ASSERT_TRUE(form76().visible());
    click(*f59.Button2);
    t.messages().clear();
    click(*form76().Button17);
    ASSERT_EQ(t.messages().texts().size(), 1);
    EXPECT_TRUE(t.messages().texts().value(0).endsWith("Откройте мероприятие заново кнопкой «Мероприятия»"))
        << t.messages().texts().value(0).toStdString();
    click(*f59.Button7);
    click(*menu.Button2);
    t.messages().clear();
    click(*form76().Button17);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(form80().Edit1->text(), "273");
}

} // namespace
