// The dew-point tool and its chart: opened from the tasks list, the dew point of the
// typed air, the curve's dew points rewritten in the chart table, the chart and its
// copy in the working folder.
#include "app/viz.h"
#include "envelope/gr4.h"
#include "envelope/tro.h"
#include "envelope/tro_calc.h"
#include "tests/support/harness.h"

#include "platform/text/numtext.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// One row of the chart table: vl is the humidity in %, tr the dew point in °C.
struct Point {
    double vl, tr;
};

// Reads every row in table order and then rewinds to the first row, so the table's cursor is not
// left at its end for the window or the next read.
std::vector<Point> troRows()
{
    std::vector<Point> rows;
    kv::Table& t = *DM->tro;
    for (t.first(); !t.eof(); t.next())
        rows.push_back({DM->troVl->asFloat(), DM->troTr->asFloat()});
    t.first();
    return rows;
}

// Opens the tasks list from the main window's N3 item and picks the dew-point task; form27 is the
// tool that the task shows.
TForm27& openDewPoint(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Определение точки росы");
    return p.program().form27();
}

} // namespace

TEST(DewPoint, OpensFromTheTasksListWithRoomAirAndGivesTheDewPoint)
{
    TestProgram p;
    TForm27& f = openDewPoint(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Определение точки росы");
    EXPECT_EQ(f.Label1->caption(), "Температура");
    EXPECT_EQ(f.Label2->caption(), "Влажность");
    EXPECT_EQ(f.Label3->caption(), "Точка росы");
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Edit2->text(), "60");
    EXPECT_TRUE(f.Edit3->readOnly());
    EXPECT_TRUE(p.program().form20().visible()); // the list stays open

    // Spoil the shipped curve so the rewrite shows.
    for (DM->tro->first(); !DM->tro->eof(); DM->tro->next()) {
        DM->tro->edit();
        DM->troTr->setFloat(99);
        DM->tro->post();
    }

    // Button1 computes 20 °C at 60 % as 12 and rewrites all 17 rows; index 8 is the ninth
    // humidity, 20 + 5·8 = 60 %.
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit3->text(), "12");
    const std::vector<Point> rows = troRows();
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_DOUBLE_EQ(rows.front().vl, 20);
    EXPECT_DOUBLE_EQ(rows.front().tr, -3.6);
    EXPECT_DOUBLE_EQ(rows[8].tr, 12.0); // 60 %
    EXPECT_DOUBLE_EQ(rows.back().vl, 100);
    EXPECT_DOUBLE_EQ(rows.back().tr, 20.0);

    // Another air: every point of the curve follows, the humidities stay.
    type(*f.Edit1, "24,5");
    type(*f.Edit2, "45");
    click(*f.Button1);
    // The field shows the dew point rounded by roundExt1 and written by floatToStr with a decimal
    // comma, here "11,8".
    EXPECT_EQ(f.Edit3->text(), kv::floatToStr(kv::roundExt1(tro::dewPoint(24.5, 45))));
    EXPECT_EQ(f.Edit3->text(), "11,8");
    const std::vector<Point> after = troRows();
    ASSERT_EQ(after.size(), 17u);
    for (int k = 1; k <= 17; ++k) {
        EXPECT_DOUBLE_EQ(after[size_t(k - 1)].vl, tro::curveHumidity(k));
        EXPECT_DOUBLE_EQ(after[size_t(k - 1)].tr, kv::roundExt1(tro::dewPoint(24.5, tro::curveHumidity(k)))) << k;
    }
    // The 100 % row holds the typed temperature itself.
    EXPECT_DOUBLE_EQ(after.back().tr, 24.5);

    // Button3 closes the tool, and the chart, never opened here, stays hidden.
    click(*f.Button3);
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(p.program().form28().visible());
}

TEST(DewPoint, KeysTakeDigitsAndOneCommaAndEnterSwitchesTheFields)
{
    TestProgram p;
    TForm27& f = openDewPoint(p);
    // Each case pairs the keys typed with the text kept: only digits and the first comma get
    // through, so a minus sign, letters, dots and a second comma are dropped, while a leading
    // comma stays.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"2,,5", "2,5"}, {"-12", "12"}, {"1a2.5", "125"}, {"18,5,", "18,5"}, {",5", ",5"},
    };
    for (kv::Edit* e : {f.Edit1, f.Edit2})
        for (const auto& c : cases) {
            type(*e, c.typed);
            EXPECT_EQ(e->text(), c.shown) << e->name().toStdString() << " " << c.typed;
        }

    // Enter moves the focus from Edit1 to Edit2 and from Edit2 back to Edit1, and the carriage
    // return never enters the text.
    type(*f.Edit1, "21\r");
    EXPECT_EQ(f.Edit1->text(), "21");
    EXPECT_TRUE(f.Edit2->focused());
    ASSERT_TRUE(f.Edit2->userType("\r"));
    EXPECT_TRUE(f.Edit1->focused());
}

TEST(DewPoint, BadInputStopsWithAMessageAndChangesNothing)
{
    TestProgram p;
    TForm27& f = openDewPoint(p);
    // A valid run first fills the curve, so before holds real dew points for the refused inputs to
    // be compared against.
    click(*f.Button1);
    ASSERT_EQ(f.Edit3->text(), "12");
    const std::vector<Point> before = troRows();

    // An empty field or a lone comma is refused as no number; a humidity must satisfy 0 < φ ≤ 100,
    // so "0", "0,0" and "101" all fail.
    const struct {
        const char* t;
        const char* phi;
        const char* message;
    } cases[] = {
        {"", "60", "'' не является правильным числом"},
        {"20", "", "'' не является правильным числом"},
        {"20", ",", "',' не является правильным числом"},
        {"20", "0", "Влажность воздуха должна быть больше 0 и не больше 100 %"},
        {"20", "0,0", "Влажность воздуха должна быть больше 0 и не больше 100 %"},
        {"20", "101", "Влажность воздуха должна быть больше 0 и не больше 100 %"},
    };
    for (const auto& c : cases) {
        p.messages().clear();
        type(*f.Edit1, c.t);
        type(*f.Edit2, c.phi);
        // The dew point of other inputs is no longer shown; the refused click shows none.
        EXPECT_EQ(f.Edit3->text(), "");
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.t << " / " << c.phi;
        EXPECT_EQ(f.Edit3->text(), "");
        // Button2 is refused as well, so the chart stays hidden.
        click(*f.Button2);
        EXPECT_FALSE(p.program().form28().visible());
    }
    // Air outside 0 … 60 °C, typed or pasted (the formula's pole among them), gives no
    // dew point and no curve: the refusal names the field.
    const QString outside = "Значение поля «Температура» задано не корректно: температура воздуха должна быть от 0 "
                            "до 60 °C";
    for (const char* t : {"1000,1", "1,0000001E9", "60,1", "-0,1", "-237,7"}) {
        p.messages().clear();
        // setText bypasses the key filter, which would drop the minus sign and the letter E, so
        // these texts reach the range check as written.
        f.Edit1->setText(t);
        f.Edit2->setText("50");
        EXPECT_EQ(f.Edit3->text(), "") << t;
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{outside}) << t;
        EXPECT_EQ(f.Edit3->text(), "") << t;
        click(*f.Button2);
        EXPECT_FALSE(p.program().form28().visible()) << t;
    }
    // The ends of the range are air the formula takes.
    for (const char* t : {"0", "60"}) {
        p.messages().clear();
        type(*f.Edit1, t);
        type(*f.Edit2, "50");
        click(*f.Button1);
        EXPECT_TRUE(p.messages().empty()) << t;
        // The expected text comes from the same formula, so both ends of the range, 0 and 60 °C,
        // are accepted.
        EXPECT_EQ(f.Edit3->text(), kv::floatToStr(kv::roundExt1(tro::dewPoint(QString(t).toDouble(), 50)))) << t;
    }
    // The runs at 0 and 60 °C rewrote the curve, so 20 °C at 60 % is computed again; after that,
    // the table matches before only if no refused input wrote to it.
    type(*f.Edit1, "20");
    type(*f.Edit2, "60");
    click(*f.Button1);
    ASSERT_EQ(f.Edit3->text(), "12");

    const std::vector<Point> after = troRows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_DOUBLE_EQ(after[i].tr, before[i].tr) << i;
}

TEST(DewPoint, ChartShowsTheCurveUnderATitleNamingTheTemperature)
{
    TestProgram p;
    TForm27& f = openDewPoint(p);
    TForm28& g = p.program().form28();
    EXPECT_EQ(g.caption(), "График зависимости температуры точки  росы от влажности");
    EXPECT_EQ(g.DBChart1->chart().title(), "Температура точки росы");
    EXPECT_FALSE(g.DBChart1->chart().legendVisible());
    EXPECT_FALSE(g.Button2->visible()); // no working folder

    type(*f.Edit1, "18");
    type(*f.Edit2, "50");
    // Button2 computes first, so 18 °C at 50 % gives 7,4, and the title then names the
    // temperature.
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(g.visible());
    EXPECT_EQ(f.Edit3->text(), "7,4");
    EXPECT_EQ(g.DBChart1->chart().title(), "Определение точки росы при температуре 18 °C");

    // The chart reloads its series from the table before the points are read.
    g.DBChart1->chart().refresh();
    const auto& points = g.Series1->points();
    // Each point's x and label are the row's humidity and its value is the dew point; the 100 %
    // point equals the 18 °C typed.
    ASSERT_EQ(points.size(), 17u);
    EXPECT_DOUBLE_EQ(points.front().x, 20);
    EXPECT_EQ(points.front().label, "20");
    EXPECT_DOUBLE_EQ(points.front().value, kv::roundExt1(tro::dewPoint(18, 20)));
    EXPECT_EQ(points.back().label, "100");
    EXPECT_DOUBLE_EQ(points.back().value, 18);
    EXPECT_EQ(g.Series1->penWidth(), 3);

    // The red line is on the picture.
    const QImage image = g.DBChart1->chart().render();
    // This counts strongly red pixels, with red above 180 and green and blue below 80; more than
    // 1000 of them means the three-pixel line is drawn.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            red += qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
        }
    EXPECT_GT(red, 1000);

    // A typed "20,0" is named by its number.
    type(*f.Edit1, "20,0");
    // The title writes the temperature as a number, so "20,0" prints as 20.
    click(*f.Button2);
    EXPECT_EQ(g.DBChart1->chart().title(), "Определение точки росы при температуре 20 °C");

    // Button1 closes the chart and leaves the tool open.
    click(*g.Button1);
    EXPECT_FALSE(g.visible());
    EXPECT_TRUE(f.visible());
}

TEST(DewPoint, ChartCopyGoesIntoTheWorkingFolderOnceTheButtonIsRevealed)
{
    TestProgram p(ProgramOptions{true});
    TForm28& g = p.program().form28();
    // The save button stays hidden until the tasks list or an object chosen in the main window
    // reveals it.
    EXPECT_FALSE(g.Button2->visible());
    TForm27& f = openDewPoint(p); // the tasks list reveals the chart buttons
    EXPECT_TRUE(g.Button2->visible());
    EXPECT_EQ(g.Button2->caption(), "Сохранить в раб.папке");

    click(*f.Button2);
    click(*g.Button2);
    // The copy is written as Bmp/rosa.bmp under the working folder, and the saved picture is 800 ×
    // 500 pixels.
    EXPECT_EQ(p.messages().texts(), QStringList{"Диаграмма сохранена в рабочей папке Bmp - rosa.bmp"});
    const QImage saved(p.workFolder() + "/Bmp/rosa.bmp");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(800, 500));
}

TEST(DewPoint, SelectingAnObjectRevealsTheChartSaveButton)
{
    TestProgram p(ProgramOptions{true});
    EXPECT_FALSE(p.program().form28().Button2->visible());
    // Choosing the first object in the main window's list reveals the button as well.
    choose(*p.form1().ListBox1, p.form1().ListBox1->item(0));
    EXPECT_TRUE(p.program().form28().Button2->visible());
}

TEST(DewPoint, EveryPointOfAShortenedCurveStandsAtItsOwnHumidity)
{
    TestProgram p;
    // Only the rows of 20, 25 … 60 % left: nothing may be written over the last row
    // with the dew point of another humidity.
    kv::Table& t = *DM->tro;
    // Rows are deleted from the end while the last humidity is above 60, which leaves the nine
    // rows from 20 to 60 %.
    t.last();
    while (DM->troVl->asFloat() > 60) {
        t.deleteRecord();
        t.last();
    }
    ASSERT_EQ(troRows().size(), 9u);

    TForm27& f = openDewPoint(p);
    type(*f.Edit1, "22");
    // Edit2 still holds its default 60, so each of the nine rows gets the dew point of its own
    // humidity at 22 °C, and none gets the value for another humidity.
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const std::vector<Point> rows = troRows();
    ASSERT_EQ(rows.size(), 9u);
    for (const Point& r : rows)
        EXPECT_DOUBLE_EQ(r.tr, kv::roundExt1(tro::dewPoint(22, r.vl))) << r.vl;
    EXPECT_DOUBLE_EQ(rows.back().vl, 60);
    EXPECT_EQ(f.Edit3->text(), kv::floatToStr(rows.back().tr)); // the typed 60 % is the last row
}
