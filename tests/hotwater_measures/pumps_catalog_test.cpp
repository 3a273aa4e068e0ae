// The electronic-pump catalog: its kind list always in step with the record filter,
// the exact name list, the series pictures, the marks of a duty point written in one
// go (or not at all), "Выбор" and the zoom of the pump's picture.
#include "app/viz.h"
#include "data/dm.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "tests/support/harness.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm81& pumps() { return program().form81(); }

struct Row {
    QString name;
    double a, b, h1, h2, g2;
    int d = 0;
};

// Replaces the catalog by the rows given (cast-iron price 1000, no stainless one).
void catalog(const std::vector<Row>& rows)
{
    TDM& dm = *DM;
    kv::Table& t = *dm.nga;
    t.setFiltered(false);
    t.emptyTable();
    int nom = 1;
    for (const Row& r : rows) {
        t.append();
        dm.ngaNom->setInteger(nom++);
        dm.ngaNam->setString(r.name);
        dm.ngaA->setFloat(r.a);
        dm.ngaB->setFloat(r.b);
        dm.ngaH1->setFloat(r.h1);
        dm.ngaH2->setFloat(r.h2);
        dm.ngaG2->setFloat(r.g2);
        dm.ngaZn->setFloat(1000);
        dm.ngaZnn->setFloat(0);
        dm.ngaD->setInteger(r.d);
        dm.ngaN1->setInteger(0);
        dm.ngaN2->setInteger(0);
        t.post();
    }
    pumps().Button5Click();
}

QStringList marks()
{
    QStringList m;
    kv::Table& t = *DM->nga;
    const bool filtered = t.filtered();
    t.setFiltered(false);
    for (t.first(); !t.eof(); t.next())
        m << QStringLiteral("%1 %2").arg(DM->ngaN1->asInteger()).arg(DM->ngaN2->asInteger());
    t.setFiltered(filtered);
    return m;
}

TEST(PumpCatalog, ReachableFromTheMenuAndTheTasks)
{
    TestProgram p;
    click(*p.form1().N32);
    EXPECT_TRUE(pumps().visible());
    EXPECT_EQ(pumps().ComboBox3->count(), 16);
    EXPECT_EQ(pumps().DBEdit1->text(), "ЭЦН-1 25-40");
    EXPECT_FALSE(pumps().Image1->empty());
    EXPECT_FALSE(pumps().DBImage1->empty());
    pumps().close();
    TForm20& tasks = p.program().form20();
    tasks.show();
    choose(*tasks.ListBox1, "Подбор насоса для систем отопления и ГВС с электронным управлением");
    EXPECT_TRUE(pumps().visible());
}

TEST(PumpCatalog, EverySeriesHasItsPicture)
{
    TestProgram p;
    pumps().show();
    QStringList series;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(pumps().Image1->empty()) << DM->ngaNam->asString().toStdString();
        EXPECT_FALSE(pumps().DBImage1->empty()) << DM->ngaNam->asString().toStdString();
        series << DM->ngaD->asString();
        click(*pumps().Button2);
    }
    series.removeDuplicates();
    EXPECT_EQ(series, QStringList({"-1", "0", "1", "2", "3", "4"}));
}

// Each pump's head picture carries the values and units of its axes, as the pictures
// of the pump catalog do: ink below the flow axis and left of the head axis.
TEST(PumpCatalog, HeadPicturesHaveAxisValues)
{
    TestProgram p;
    kv::Table& t = *DM->nga;
    const bool filtered = t.filtered();
    t.setFiltered(false);
    int pictures = 0;
    for (t.first(); !t.eof(); t.next(), ++pictures) {
        const QImage img = QImage::fromData(t.field("P").asBytes());
        ASSERT_FALSE(img.isNull()) << t.field("Nam").asString().toStdString();
        auto ink = [&img](QRect area) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += qGray(img.pixel(x, y)) < 80 ? 1 : 0;
            return n;
        };
        const int w = img.width();
        const int h = img.height();
        EXPECT_GT(ink(QRect(40, h - 12, w - 50, 10)), 40) << "flow values";
        EXPECT_GT(ink(QRect(0, 20, 22, h - 50)), 40) << "head values";
        EXPECT_GT(ink(QRect(30, 0, 40, 11)), 10) << "H, м";
    }
    EXPECT_EQ(pictures, 16);
    t.setFiltered(filtered);
}

TEST(PumpCatalog, KindListAndFilterStayInStep)
{
    TestProgram p;
    TForm81& f = pumps();
    f.show();
    choose(*f.ComboBox2, "сдвоенные все");
    EXPECT_EQ(pv().pumpKindFilter, 4);
    EXPECT_EQ(f.ComboBox3->count(), 4);
    ASSERT_TRUE(f.RadioButton2->userClick());
    EXPECT_EQ(f.ComboBox2->text(), "из нержавеющей стали");
    EXPECT_EQ(pv().pumpKindFilter, 7);
    EXPECT_EQ(pv().pumpMaterialFilter, 2);
    EXPECT_TRUE(f.DBEdit9->visible());
    EXPECT_FALSE(f.DBEdit8->visible());
    EXPECT_EQ(f.ComboBox3->count(), 4);
    choose(*f.ComboBox1, "все типы");
    EXPECT_EQ(f.ComboBox2->text(), "все типы насосов");
    EXPECT_EQ(pv().pumpKindFilter, 0);
    EXPECT_EQ(pv().pumpTypeFilter, 3);
    EXPECT_EQ(pv().pumpMaterialFilter, 1);
    EXPECT_EQ(f.ComboBox3->count(), 16);
    choose(*f.ComboBox1, "одинарный");
    EXPECT_EQ(f.ComboBox2->text(), "одинарные все");
    EXPECT_EQ(pv().pumpKindFilter, 1);
    EXPECT_EQ(f.ComboBox3->count(), 12);
    choose(*f.ComboBox2, "одинарные MAGNA");
    EXPECT_EQ(f.ComboBox3->count(), 8); // series −1, 0 and 1
    type(*f.Edit1, "7");
    type(*f.Edit2, "4,5");
    click(*f.Button4);
    EXPECT_EQ(f.ComboBox2->text(), "согласно критериям");
    EXPECT_EQ(pv().pumpKindFilter, 8);
}

TEST(PumpCatalog, MarksOfADutyPoint)
{
    TestProgram p;
    catalog({{"Н1", -0.4, 8, 9, 2, 20}, {"Н2", -0.2, 9, 10, 1, 30}, {"Н3", -0.3, 10, 12, 1, 25}});
    TForm81& f = pumps();
    f.show();
    type(*f.Edit1, "7");
    type(*f.Edit2, "4,5");
    click(*f.Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(marks(), QStringList({"1 1", "0 0", "1 0"}));
    EXPECT_EQ(f.ComboBox3->items(), QStringList({"Н1"}));

    // A flow of 0 or a text that is not a number changes no mark; the list of the
    // duty before went as another flow was typed: the whole catalog is listed.
    for (const char* flow : {"0", "-1", "x"}) {
        type(*f.Edit1, flow);
        p.messages().clear();
        click(*f.Button4);
        EXPECT_FALSE(p.messages().empty()) << flow;
        EXPECT_EQ(marks(), QStringList({"1 1", "0 0", "1 0"})) << flow;
        EXPECT_EQ(f.ComboBox3->items(), QStringList({"Н1", "Н2", "Н3"})) << flow;
    }
    type(*f.Edit1, "0");
    click(*f.Button4);
    EXPECT_EQ(p.messages().last(), "Ввод исходных параметров задан не корректно!");
}

TEST(PumpCatalog, NameListLocatesTheWholeName)
{
    TestProgram p;
    catalog({{"П 25-40 Б", -1, 4, 4, 1, 3, 1}, {"П 25-40", -1, 4, 4, 1, 3, 0}});
    TForm81& f = pumps();
    f.show();
    choose(*f.ComboBox3, "П 25-40");
    EXPECT_EQ(f.DBEdit1->text(), "П 25-40");
    choose(*f.ComboBox3, "П 25-40 Б");
    EXPECT_EQ(f.DBEdit1->text(), "П 25-40 Б");
}

TEST(PumpCatalog, MissingSeriesPictureShowsNone)
{
    TestProgram p;
    QFile::remove(p.path("Bmp/magnaN.jpg"));
    TForm81& f = pumps();
    f.show();
    EXPECT_FALSE(f.Image1->empty()); // series −1
    click(*f.Button2);
    EXPECT_FALSE(f.Image1->empty()); // series −1
    click(*f.Button2);
    ASSERT_EQ(DM->ngaD->asInteger(), 0);
    EXPECT_TRUE(f.Image1->empty());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(PumpCatalog, ChoiceHandsThePumpOver)
{
    TestProgram p;
    TForm81& f = pumps();
    // Shown for the valve measure (browsed as a tool it hands nothing over). Nothing
    // fits 30 m³/h at 12 m: nothing is handed over.
    f.showForMeasure("30", "12", 0);
    ASSERT_EQ(f.ComboBox3->count(), 0);
    click(*f.Button12);
    EXPECT_EQ(p.messages().last(), "Насос не выбран");
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(program().form83().Label10->caption(), "(не определен)");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/nga.bmp")));
    // Stainless steel hands over the stainless price. The list is wider than the
    // criteria: each pump says whether it gives the duty, and "Выбор" of one that
    // does not asks first, saying why; "Нет" hands nothing over, "Да" the pump.
    ASSERT_TRUE(f.RadioButton2->userClick());
    choose(*f.ComboBox3, "ЭЦН-2 32-100 — не дает напор 12 м");
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    click(*f.Button12);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Насос ЭЦН-2 32-100 не обеспечивает напор 12 м при расходе 30 м³/ч: "))
        << p.messages().last().toStdString();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(program().form83().Label10->caption(), "(не определен)");
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button12);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(program().form83().Label10->caption(), "ЭЦН-2 32-100");
    EXPECT_EQ(program().form83().Edit6->text(), "69800");
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/nga.bmp")));
}

// A duty left of a pump's drawn curve (0,32 m³/h, the curve of ЭЦН-1 25-40 is drawn
// for 1 … 3 m³/h): "Выбор" asks saying that the flow lies off the curve, never with a
// head read from the line extended beyond it (3,68 m).
TEST(PumpCatalog, ChoiceOfAPumpOffItsCurveSaysSo)
{
    TestProgram p;
    TForm81& f = pumps();
    f.show();
    type(*f.Edit1, "0,32");
    type(*f.Edit2, "4,5");
    click(*f.Button4);
    ASSERT_EQ(f.ComboBox3->count(), 0);
    choose(*f.ComboBox2, "все типы насосов");
    choose(*f.ComboBox3, "ЭЦН-1 25-40 — не дает напор 4,5 м");
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    click(*f.Button12);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Насос ЭЦН-1 25-40 не обеспечивает напор 4,5 м при расходе 0,32 м³/ч: расход 0,32 м³/ч "
                          "лежит вне его характеристики, построенной для расходов от 1 до 3 м³/ч; его рабочий "
                          "диапазон напоров — от 1 до 4 м.\rВыбрать его все же?"});
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(program().form83().Label10->caption(), "(не определен)");
}

TEST(PumpCatalog, ZoomDragAndReset)
{
    TestProgram p;
    TForm81& f = pumps();
    f.show();
    ASSERT_TRUE(f.TrackBar1->userSetPosition(50));
    EXPECT_EQ(f.DBImage1->bounds(), QRect(120, 90, 400, 300));
    EXPECT_EQ(f.ScrollBox1->range(), QSize(400, 300));
    ASSERT_TRUE(f.TrackBar1->userSetPosition(200));
    EXPECT_EQ(f.DBImage1->bounds(), QRect(0, 0, 1600, 1200));
    EXPECT_EQ(f.ScrollBox1->range(), QSize(1600, 1200));
    ASSERT_TRUE(f.DBImage1->userMouseDown(300, 300));
    ASSERT_TRUE(f.DBImage1->userMouseMove(200, 240));
    ASSERT_TRUE(f.DBImage1->userMouseUp(200, 240));
    EXPECT_EQ(f.ScrollBox1->horizontalPosition(), 100);
    EXPECT_EQ(f.ScrollBox1->verticalPosition(), 60);
    ASSERT_TRUE(f.DBImage1->userMouseMove(0, 0)); // not dragging any more
    EXPECT_EQ(f.ScrollBox1->horizontalPosition(), 100);
    ASSERT_TRUE(f.DBImage1->userContextPopup());
    EXPECT_EQ(f.DBImage1->bounds(), QRect(0, 0, 640, 480));
    EXPECT_EQ(f.ScrollBox1->range(), QSize(640, 480));
}

} // namespace
