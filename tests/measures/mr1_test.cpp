// The payback calculator: from the tasks list as a tool, its chart, and run by
// another window through CalculatePayback without being shown.
#include "app/viz.h"
#include "measures/gr6.h"
#include "envelope/dpz.h"
#include "measures/mr1.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Returns the four result fields in one fixed order, so a test can compare them as a single list,
// or with four empty strings when no result is shown.
QStringList outputs(const TForm39& f)
{
    return {f.Edit4->text(), f.Edit7->text(), f.Edit6->text(), f.Edit5->text()};
}

// Walks the table behind DM->ddp from first row to eof and turns each row into the text of ddpNor
// and ddpFak joined by a colon, as in "2017:-904,2". It moves that table's cursor and leaves it at
// eof.
QStringList cashFlow()
{
    QStringList out;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        out << kv::floatToStr(DM->ddpNor->asFloat()) + ":" + kv::floatToStr(DM->ddpFak->asFloat());
    return out;
}

} // namespace

// Runs the calculator with base year 2013, implementation year 2016, tariff 1500, saving 200 and
// cost 1200, then checks the results, the cash flow rows, the saved picture and the chart.
TEST(PaybackWindow, FromTheTasksListWithItsChart)
{
    TestProgram p;
    click(*p.form1().N3);
    TForm20& tasks = p.program().form20();
    choose(*tasks.ListBox1, "Расчет срока окупаемости");
    TForm39& f = p.program().form39();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Расчет срока окупаемости");
    // Asking for the chart before any calculation must give the refusal message and must not open
    // the chart window.
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет не произведен\rПостроение диаграммы не возможно"});
    // Clearing here means the empty check after the calculation sees only messages raised by that
    // calculation.
    p.messages().clear();

    choose(*f.ComboBox2, "2013");
    choose(*f.ComboBox1, "2016");
    choose(*f.ComboBox3, "тепловая энергия");
    type(*f.Edit1, "1500");
    type(*f.Edit2, "200");
    type(*f.Edit3, "1200");
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // In the expected rows the running value turns from -461,6 in 2018 to 13 in 2019, which fits a
    // payback just under three years ("2,97").
    EXPECT_EQ(outputs(f), (QStringList{"300", "1323", "2,97", "445,1"}));
    const QStringList rows = cashFlow();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.first(), "2017:-904,2");
    EXPECT_EQ(rows.at(1), "2018:-461,6");
    EXPECT_EQ(rows.at(2), "2019:13");
    // Only the year 2024 is pinned here, since the value is read back from the row itself; with
    // eight rows that is 2017 through 2024.
    EXPECT_EQ(rows.last(), "2024:" + rows.last().section(':', 1));
    EXPECT_GT(QFileInfo(p.path("Doc/bbm.bmp")).size(), 0);

    click(*f.Button3);
    TForm40& chart = p.program().form40();
    ASSERT_TRUE(chart.visible());
    // The chart is refreshed before its points are read, so the series reflects the rows just
    // calculated.
    chart.DBChart1->chart().refresh();
    EXPECT_EQ(chart.Series1->points().size(), 8u);
    EXPECT_EQ(chart.Series1->points().front().label, "2017");
    // Without a settings file the chart's save button stays hidden; the saving test below enables
    // it.
    EXPECT_FALSE(chart.Button1->visible());
    click(*chart.Button2);
    EXPECT_FALSE(chart.visible());
}

TEST(PaybackWindow, RefusalsChangeNothing)
{
    TestProgram p;
    TForm39& f = p.program().form39();
    f.show();
    click(*f.Button1); // the start values
    const QStringList before = outputs(f);
    // These are the results for the calculator's start inputs, and they have eleven cash flow
    // rows.
    EXPECT_EQ(before, (QStringList{"13634,9", "130085", "6,31", "20629,7"}));
    const QStringList rows = cashFlow();
    EXPECT_EQ(rows.size(), 11);

    // Each case breaks one input rule and must raise exactly its one message.
    struct Case {
        const char *base, *impl, *tariff, *saving, *cost;
        const char* message;
    } cases[] = {
        {"2012", "2012", "1000", "100", "500", "Расчетный базовый год не может быть\rбольше или равен году реализации мероприятия"},
        {"2011", "2012", "1000", "100", "0", "Тариф, экономия и затраты на мероприятие должны быть больше нуля.\rРасчет не возможен"},
        {"2011", "2012", "0", "100", "500", "Тариф, экономия и затраты на мероприятие должны быть больше нуля.\rРасчет не возможен"},
        {"2011", "2012", "1000", "", "500", "Расчет не возможен\rВведены не все данные"},
        {"2011", "2012", "1000", "100", "100000", "Затраты не окупаются за 19 лет после реализации мероприятия.\rРасчет не возможен"},
    };
    for (const Case& c : cases) {
        p.messages().clear();
        choose(*f.ComboBox2, c.base);
        choose(*f.ComboBox1, c.impl);
        type(*f.Edit1, c.tariff);
        type(*f.Edit2, c.saving);
        type(*f.Edit3, c.cost);
        // The inputs typed are no longer those of the results: they are not shown.
        EXPECT_EQ(outputs(f), QStringList(4, QString())) << c.cost;
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.cost;
        EXPECT_EQ(outputs(f), QStringList(4, QString())) << c.cost;
        // A refused calculation must leave the eight-row table from before untouched.
        EXPECT_EQ(cashFlow(), rows);
    }
}

TEST(PaybackWindow, CalledByAnotherWindowWithoutShowing)
{
    TestProgram p;
    // The same inputs as the first test give the same payback and indexed cost, while the window
    // stays hidden.
    const std::optional<PaybackResult> r = CalculatePayback(2013, 2016, "1500", 200, 1200);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->payback, "2,97");
    EXPECT_EQ(r->indexedCost, "1323");
    EXPECT_FALSE(p.program().form39().visible());
    EXPECT_EQ(cashFlow().size(), 8);

    // A base year outside the list (2020) is refused; the calculator shows what it
    // showed, inputs and results.
    TForm39& f = p.program().form39();
    // The refusal is an empty optional with one message, and the window's earlier inputs and
    // results stay as they were.
    EXPECT_FALSE(CalculatePayback(2020, 2020, "1500", 200, 1200));
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(f.Edit6->text(), "2,97");
    EXPECT_EQ(f.ComboBox2->text(), "2013");
    EXPECT_EQ(f.Edit3->text(), "1200");
    EXPECT_EQ(cashFlow().size(), 8);
    // A tariff that is no number is refused the same way, within the caller's action.
    p.messages().clear();
    // runUserAction reports false because the bad tariff ends the action, and the earlier tariff
    // text survives.
    EXPECT_FALSE(kv::runUserAction([] { CalculatePayback(2013, 2016, "abc", 200, 1200); }));
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(f.Edit1->text(), "1500");
    EXPECT_EQ(f.Edit6->text(), "2,97");
}

TEST(PaybackWindow, ChartSavedIntoTheWorkingFolder)
{
    // With a settings file present, the tasks list makes the chart's save button visible.
    TestProgram p({.settingsFile = true});
    click(*p.form1().N3); // the tasks list reveals the save button
    TForm40& chart = p.program().form40();
    ASSERT_TRUE(chart.Button1->visible());
    chart.show();
    click(*chart.Button1);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - teo.bmp");
    EXPECT_GT(QFileInfo(p.workFolder() + "/Bmp/teo.bmp").size(), 0);
}

// The calculator's "Диаграмма" draws its own cash flow, though another tool drew its
// chart from the shared chart rows since (the consumption dynamics of the tasks list).
TEST(PaybackCalculator, ItsChartShowsItsOwnCashFlowAfterAnotherToolsChart)
{
    TestProgram p;
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет срока окупаемости");
    TForm39& calc = p.program().form39();
    ASSERT_TRUE(calc.visible());
    click(*calc.Button1);
    ASSERT_FALSE(calc.Edit6->text().isEmpty()) << p.messages().texts().join("|").toStdString();
    TForm40& chart = p.program().form40();
    // Reads the chart as "label value" strings, so two drawings can be compared as lists.
    const auto points = [&] {
        QStringList out;
        for (const auto& point : chart.Series1->points())
            out << point.label + " " + kv::floatToStr(point.value);
        return out;
    };
    click(*calc.Button3);
    ASSERT_TRUE(chart.visible());
    const QStringList own = points();
    ASSERT_FALSE(own.isEmpty());
    // The chart is closed before the other tool runs, so pressing the calculator's chart button
    // again has to redraw it.
    click(*chart.Button2);

    choose(*p.program().form20().ListBox1, "Составление динамики и определение удельных показателей эффективности");
    TForm32& dynamics = p.program().form32();
    ASSERT_TRUE(dynamics.visible());
    click(*dynamics.Button2); // "Расчет Q"
    click(*dynamics.Button3); // "Динамика"
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*calc.Button3);
    ASSERT_TRUE(chart.visible());
    // The redrawn chart must match the calculator's own points and not the rows the dynamics tool
    // drew.
    EXPECT_EQ(points(), own);
}
