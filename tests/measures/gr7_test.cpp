// The cash-flow chart of the technical-economic window: "Графики" draws the first
// ticked measure, "Далее" the next ones and round again, never past the 19 tabulated
// years; refused without a ticked measure.
#include "measures/gr7.h"
#include "platform/text/numtext.h"
#include "tests/measures/teo_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

QStringList cashFlow()
{
    QStringList out;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        out << kv::floatToStr(DM->ddpNor->asFloat()) + ":" + kv::floatToStr(DM->ddpFak->asFloat());
    return out;
}

const QString kLine1 = QStringLiteral("Кумулятивный поток денежных средств, тыс. руб.");

} // namespace

TEST(CashFlowChart, CyclesTheTickedMeasures)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    TForm15& f = program().form15();
    ASSERT_TRUE(f.Button8->visible());
    click(*f.Button8); // "Графики"
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    TForm43& chart = program().form43();
    ASSERT_TRUE(chart.visible());
    EXPECT_EQ(chart.caption(), "Кумулятивный поток денежных средств");
    EXPECT_EQ(chart.DBChart1->chart().titleLines(),
              (QStringList{kLine1, "Мероприятие: Автоматизация теплового узла"}));
    // Row 3: implemented 2013, payback 3 years: 8 points from 2014.
    QStringList rows = cashFlow();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.at(0), "2014:-238,2");
    EXPECT_EQ(rows.at(2), "2016:77,1");
    EXPECT_TRUE(rows.last().startsWith("2021:"));
    chart.DBChart1->chart().refresh();
    EXPECT_EQ(chart.Series1->points().size(), 8u);
    EXPECT_EQ(chart.Series1->points().front().label, "2014");
    EXPECT_FALSE(chart.Button3->visible());

    click(*chart.Button1); // "Далее": row 5, 2012, payback 3
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(1), "Мероприятие: Внедрение системы дежурного отопления");
    rows = cashFlow();
    EXPECT_EQ(rows.size(), 8);
    EXPECT_TRUE(rows.first().startsWith("2013:"));
    click(*chart.Button1); // row 9: a user-named measure, titled by its name alone
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(1), "Промывка системы отопления");
    EXPECT_EQ(cashFlow().size(), 7); // payback 2
    EXPECT_EQ(pv().cashFlowChartMeasure, 9);
    click(*chart.Button1); // past the last: the first again
    EXPECT_EQ(pv().cashFlowChartMeasure, 3);
    EXPECT_EQ(cashFlow().first(), "2014:-238,2");
    EXPECT_TRUE(chart.visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*chart.Button2); // "Выход"
    EXPECT_FALSE(chart.visible());
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
}

// "Графики" refills the histograms' table and the cash flow's: one commit.
TEST(CashFlowChart, DrawnInOneChangeOfTheDatabase)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    CommitCounter commits;
    click(*program().form15().Button8);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(cashFlow().size(), 8);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(CashFlowChart, RefusedWithoutATickedMeasureOrATariff)
{
    TestProgram p;
    TForm15& f = program().form15();
    program().form12().show();
    click(*program().form12().Button8); // nothing ticked
    ASSERT_TRUE(f.visible());
    click(*f.Button8);
    EXPECT_EQ(p.messages().texts(), QStringList{"Не выбрано ни одного мероприятия\rПостроение графиков не возможно"});
    EXPECT_FALSE(program().form43().visible());

    p.messages().clear();
    tickThreeMeasures();
    type(*f.Edit1, "0");
    click(*f.Button8);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_FALSE(program().form43().visible());
}

TEST(CashFlowChart, LongPaybackStopsAtTheTabulatedYears)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    TForm15& f = program().form15();
    type(*f.row(3).cost, "3800"); // repaid in the 17th year
    click(*f.Button8);
    EXPECT_EQ(f.row(3).payback->text(), "16,2");
    EXPECT_EQ(pv().teoPaybackYears[3], 16);
    const QStringList rows = cashFlow();
    ASSERT_EQ(rows.size(), 19);
    EXPECT_TRUE(rows.last().startsWith("2032:"));
    // Not repaid within the table: counted as 19 years, drawn over the 19 years.
    type(*f.row(3).cost, "100000");
    click(*f.Button8);
    EXPECT_EQ(f.row(3).payback->text(), "более 19");
    EXPECT_EQ(cashFlow().size(), 19);
}

TEST(CashFlowChart, SavedIntoTheWorkingFolderAsTheMeasuresPicture)
{
    TestProgram p({.settingsFile = true});
    click(*p.form1().N3); // the tasks list leaves the cash-flow chart's button hidden
    EXPECT_FALSE(program().form43().Button3->visible());
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    TForm43& chart = program().form43();
    ASSERT_TRUE(chart.Button3->visible());
    tickThreeMeasures();
    typeThreeMeasures();
    click(*program().form15().Button8);
    click(*chart.Button1);
    click(*chart.Button3);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - teo5.bmp");
    EXPECT_GT(QFileInfo(p.workFolder() + "/Bmp/teo5.bmp").size(), 0);
}
