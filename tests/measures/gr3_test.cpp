// The indicator histograms of the technical-economic window: "Диаграммы" fills dde
// from the snapshot of the fields, saves the five views as the report's pictures and
// shows the window; "Расчет" refreshes them without showing it; "Вид" walks the views.
#include "measures/gr3.h"
#include "platform/text/numtext.h"
#include "tests/measures/teo_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Nom:Nam:Gkl:Gpr:Eko:Zat:Sok of each dde row.
QStringList indicators()
{
    QStringList out;
    kv::Table& dde = *DM->dde;
    for (dde.first(); !dde.eof(); dde.next()) {
        QStringList cells{QString::number(DM->ddeNom->asInteger()), DM->ddeNam->asString()};
        for (kv::Field* f : {DM->ddeGkl, DM->ddeGpr, DM->ddeEko, DM->ddeZat, DM->ddeSok})
            cells << kv::floatToStr(f->asFloat());
        out << cells.join(':');
    }
    return out;
}

} // namespace

TEST(IndicatorHistograms, FilledFromTheFieldsAndSavedAsFivePictures)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    TForm15& f = program().form15();
    click(*f.Button3); // "Расчет" refreshes the histograms without showing them
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString(); // first after "Далее"
    TForm16& chart = program().form16();
    EXPECT_FALSE(chart.visible());
    EXPECT_EQ(indicators(), (QStringList{"1:Автоматизация теплового узла:81,4:7,4:105,8:350:2,5",
                                         "2:Дежурное отопление:184,8:16,8:240,2:900:3",
                                         "3:Промывка системы отопления:44:4:57,2:120:1,6"}));
    EXPECT_EQ(program().form15().editValues()[1], 1300);
    EXPECT_EQ(program().form15().editValues()[35], 1.6); // row 9's payback
    for (const char* picture : {"c", "c1", "c2", "c3", "c4"})
        EXPECT_GT(QFileInfo(p.path(QStringLiteral("Doc/%1.bmp").arg(picture))).size(), 0) << picture;

    ASSERT_TRUE(f.Button5->visible());
    click(*f.Button5); // "Диаграммы"
    ASSERT_TRUE(chart.visible());
    EXPECT_EQ(chart.caption(), "Гистограммы технико-экономических показателей");
    // Five views saved, the chart is back where it started: heat in Gcal.
    EXPECT_EQ(chart.Series1->valueField(), "Gkl");
    chart.DBChart1->chart().refresh();
    ASSERT_EQ(chart.Series1->points().size(), 3u);
    EXPECT_EQ(chart.Series1->points().at(1).label, "Дежурное отопление");

    const char* views[][2] = {{"Gpr", "Экономия тепловой энергии, выраженная в процентах"},
                              {"Eko", "Экономия тепловой энергии в денежном выражении, тыс.руб."},
                              {"Zat", "Затраты на выполнение мероприятий, тыс.руб."},
                              {"Sok", "Срок окупаемости мероприятий"},
                              {"Gkl", "Экономия тепловой энергии в натуральном выраженнии, Гкал"}};
    for (const auto& view : views) {
        click(*chart.Button1); // "Вид"
        EXPECT_EQ(chart.Series1->valueField(), view[0]);
        EXPECT_EQ(chart.DBChart1->chart().titleLines().at(0), view[1]);
    }
}

// A payback that never comes draws no bar (it is not 19 years, nor 0); one beyond the
// 19 tabulated years is drawn at their end. The payback view's title names both.
TEST(IndicatorHistograms, PaybacksThatNeverComeOrComeLaterAreNamedUnderTheTitle)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    pv().measureSavings.dutyHeating = 0; // ticked, no saving, cost 900
    TForm15& f = program().form15();
    type(*f.row(3).cost, "100000");
    click(*f.Button3);
    EXPECT_EQ(f.row(5).payback->text(), "не окупается");
    EXPECT_EQ(f.row(3).payback->text(), "более 19");
    EXPECT_EQ(indicators().at(1), "2:Дежурное отопление:0:0:0:900:0");
    EXPECT_TRUE(indicators().at(0).endsWith(":100000:19")) << indicators().at(0).toStdString();
    TForm16& chart = program().form16();
    const QString note = "не окупается: Дежурное отопление; более 19 лет: Автоматизация теплового узла";
    click(*f.Button5); // "Диаграммы"
    ASSERT_TRUE(chart.visible());
    for (int k = 0; k < 5 && chart.Series1->valueField() != "Sok"; ++k)
        click(*chart.Button1); // "Вид"
    ASSERT_EQ(chart.Series1->valueField(), "Sok");
    EXPECT_EQ(chart.DBChart1->chart().titleLines(), (QStringList{"Срок окупаемости мероприятий", note}));
    // Their bars are marked as the window shows their paybacks, not with the length
    // they are drawn at; the others with their years.
    chart.DBChart1->chart().refresh();
    ASSERT_EQ(chart.Series1->points().size(), 3u);
    EXPECT_EQ(chart.Series1->points().at(0).markText, "более 19");
    EXPECT_EQ(chart.Series1->points().at(1).markText, "не окупается");
    EXPECT_EQ(chart.Series1->points().at(2).markText, kv::floatToStr(program().form15().editValues()[35]));
    click(*chart.Button1);
    EXPECT_EQ(chart.DBChart1->chart().titleLines().size(), 1);
    chart.DBChart1->chart().refresh();
    EXPECT_EQ(chart.Series1->points().at(0).markText, "81,4"); // the heat view: values
    // A changed input closes the histograms of the old results; "Диаграммы" shows the
    // new ones.
    ASSERT_TRUE(f.CheckBox1->userClick()); // simple payback
    EXPECT_FALSE(chart.visible());
    type(*f.row(3).cost, "350");
    click(*f.Button3);
    EXPECT_EQ(indicators().at(1), "2:Дежурное отопление:0:0:0:900:0");
    click(*f.Button5);
    ASSERT_TRUE(chart.visible());
    for (int k = 0; k < 5 && chart.Series1->valueField() != "Sok"; ++k)
        click(*chart.Button1);
    EXPECT_EQ(chart.DBChart1->chart().titleLines(),
              (QStringList{"Срок окупаемости мероприятий", "не окупается: Дежурное отопление"}));
}

TEST(IndicatorHistograms, NoSnapshotOfAFieldThatIsNotANumber)
{
    TestProgram p;
    tickThreeMeasures();
    TForm15& f = program().form15();
    // Before any calculation the result fields are empty: the snapshot refuses and
    // keeps what it held.
    type(*f.Edit1, "1300");
    const double before = f.editValues()[1];
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(f.editValues()[1], before);
    EXPECT_FALSE(program().form16().visible());
}

TEST(IndicatorHistograms, SavedIntoTheWorkingFolderByTheShownView)
{
    TestProgram p({.settingsFile = true});
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    TForm16& chart = program().form16();
    ASSERT_TRUE(chart.Button2->visible());
    tickThreeMeasures();
    typeThreeMeasures();
    click(*program().form15().Button3);
    click(*program().form15().Button5);
    click(*chart.Button2);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - bal5.bmp");
    click(*chart.Button1);
    click(*chart.Button2);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - bal1.bmp");
    EXPECT_GT(QFileInfo(p.workFolder() + "/Bmp/bal1.bmp").size(), 0);
}

TEST(IndicatorHistograms, NoShareOfAZeroConsumption)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    pv().objectState[100] = 0;
    click(*program().form15().Button3);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Годовое потребление тепловой энергии здания равно нулю\rПостроение диаграмм не возможно"});
    EXPECT_EQ(pv().silentRecalc, 0);
    EXPECT_FALSE(program().form16().visible());
}
