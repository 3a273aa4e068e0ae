// The systems-analysis road into the hot-water window: the input window's hot-water
// "Расчет и анализ" hands its fields over, the consumer row is stored with the object,
// and the report is written.
#include "app/viz.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

#include <QFileInfo>
#include <functional>
#include <vector>

using namespace kvtest;

namespace {

TForm59& form59() { return program().form59(); }

void openHotWater(TestProgram& t)
{
    openInput(t, false, true);
    TForm55& in = form55();
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, "0,25");
    type(*in.Edit88, "5000");
    const char* heat[9] = {"50", "45", "48", "40", "20", "0", "25", "42", "49"};
    const char* water[9] = {"800", "750", "800", "700", "350", "0", "420", "760", "820"};
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText(heat[i]);
        in.seasonTonnes[i]->setText(water[i]);
    }
    click(*in.Button3);
    ASSERT_TRUE(form59().visible());
}

// What the hot-water window shows of its calculation: the loads, the normative and
// metered figures and the savings.
QStringList shownResults(const TForm59& f)
{
    QStringList out;
    for (const kv::Edit* e : {f.Edit15, f.Edit16, f.Edit18, f.Edit19, f.Edit6, f.Edit7, f.Edit8, f.Edit9,
                              f.Edit10, f.Edit11, f.Edit1, f.Edit12, f.Edit13, f.Edit14})
        out << e->text();
    return out;
}

TEST(HwsRoad, FromTheInputWindowToTheReportAndBack)
{
    TestProgram t;
    openHotWater(t);
    TForm59& f = form59();
    EXPECT_EQ(f.ComboBox4->text(), "закрытая");
    EXPECT_EQ(f.Edit18->text(), "4,217");
    EXPECT_EQ(f.Edit19->text(), "0,25");
    choose(*f.ComboBox1, "Жилые дома квартирного типа");
    choose(*f.ComboBox2, "с ваннами длиной от 1500 до 1700 мм, оборудованными душами");
    EXPECT_EQ(f.Edit2->text(), "120");
    type(*f.Edit4, "10");
    click(*f.Button3);
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    EXPECT_EQ(f.Edit12->text(), "319");
    EXPECT_EQ(pv().actualHwsHeat, 319);
    // The scheme switch reaches the input window.
    choose(*f.ComboBox4, "открытая");
    EXPECT_EQ(form55().ComboBox5->itemIndex(), 0);
    choose(*f.ComboBox4, "закрытая");
    EXPECT_EQ(form55().ComboBox5->itemIndex(), 1);
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    click(*f.Button6);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.path("Doc/ГВС.rtf")));

    t.restart();
    openHotWater(t);
    ASSERT_EQ(form59().DBGrid1->rowCount(), 1);
    EXPECT_EQ(form59().DBGrid1->cellText(0, 1), "120");
    EXPECT_EQ(form59().DBGrid1->cellText(0, 3), "10");
}

// The school's hot-water window works by the design flows of its own group; the tasks
// list's templates, calculated meanwhile, are no part of the school: its window keeps
// showing, calculates again and hands its measures the school's figures and coefficient.
TEST(HwsRoad, TheTemplatesCalculatedGiveTheObjectNoneOfTheirFigures)
{
    TestProgram t;
    openHotWater(t);
    TForm59& f = form59();
    TForm85& flows = program().form85();
    click(*f.Button8);
    ASSERT_TRUE(flows.visible());
    type(*flows.Edit1, "30");
    type(*flows.Edit2, "20");
    click(*flows.Button15);
    click(*flows.Button14);
    ASSERT_TRUE(f.CheckBox1->userClick());
    ASSERT_TRUE(f.RadioButton3->userClick());
    click(*f.Button2);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const QStringList own = shownResults(f);
    ASSERT_FALSE(f.Edit6->text().isEmpty());
    const std::optional<TForm59::Calculation> ownCalc = f.calculationFor(QStringLiteral("Мероприятие"));
    ASSERT_TRUE(ownCalc.has_value());

    // The templates of the tasks list, their group calculated with other figures.
    click(*t.form1().N3);
    choose(*program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    ASSERT_TRUE(flows.visible());
    ASSERT_TRUE(flows.forTemplates());
    type(*flows.Edit1, "500");
    type(*flows.Edit2, "41");
    click(*flows.Button3);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    ASSERT_NE(flows.Edit32->text(), "0,15"); // the templates' own summary

    EXPECT_EQ(shownResults(f), own);
    click(*f.Button2);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(shownResults(f), own);
    const std::optional<TForm59::Calculation> calc = f.calculationFor(QStringLiteral("Мероприятие"));
    ASSERT_TRUE(calc.has_value());
    EXPECT_EQ(calc->coefficient, ownCalc->coefficient);
    EXPECT_EQ(calc->load, ownCalc->load);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[3], ownCalc->coefficient);
}

// The input window holds the object's hot-water scheme (fo0g.S); the hot-water window
// and the design-flows window open for the school show it and hand their own choice
// back. The scheme stored closed, both open with a group calculated, the input window
// then comes to show another scheme: chosen there or in the hot-water window and saved
// there, or chosen in the hot-water window and dropped with «Нет» as the input window is
// left and opened again. Both open
// windows show what the input window shows now (the design flows store it with their
// common row and empty the results of the other scheme), and the design-flow method,
// which opens the design flows again with the hot-water window's scheme, hands back
// nothing but it: the input window asks about nothing and its save keeps the scheme.
TEST(HwsRoad, TheSchemeTheInputWindowShowsIsShownOpenAndNeverHandedBackOverIt)
{
    struct Case {
        const char* name;
        std::function<void(TestProgram&)> change;
        int stored; // fo0g.S afterwards: 0 open, 1 closed
    };
    const std::vector<Case> cases{
        {"chosen and saved in the input window",
         [](TestProgram&) {
             choose(*form55().ComboBox5, "открытая");
             click(*form55().Button9);
         },
         0},
        {"chosen in the hot-water window, saved in the input window",
         [](TestProgram&) {
             choose(*form59().ComboBox4, "открытая");
             click(*form55().Button9);
         },
         0},
        {"chosen in the hot-water window, dropped with «Нет», the input window opened again",
         [](TestProgram& t) {
             choose(*form59().ComboBox4, "открытая");
             ASSERT_EQ(form55().ComboBox5->text(), "открытая");
             leaveInputUnsaved(t);
             openInput(t, false, true);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        openHotWater(t);
        TForm55& in = form55();
        TForm59& f = form59();
        TForm85& flows = program().form85();
        click(*in.Button9);
        ASSERT_EQ(storedRow("fo0g", 1).value("S").toInt(), 1);
        click(*f.Button8);
        ASSERT_TRUE(flows.visible());
        type(*flows.Edit1, "30");
        type(*flows.Edit2, "20");
        click(*flows.Button15);
        ASSERT_FALSE(flows.Edit16->text().isEmpty());
        t.messages().clear();

        c.change(t);
        ASSERT_FALSE(HasFatalFailure());
        t.messages().clear();
        const QString shown = c.stored == 0 ? "открытая" : "закрытая";
        ASSERT_EQ(in.ComboBox5->text(), shown);
        ASSERT_EQ(storedRow("fo0g", 1).value("S").toInt(), c.stored);
        ASSERT_TRUE(f.visible() && flows.visible());
        EXPECT_EQ(f.ComboBox4->text(), shown);
        EXPECT_EQ(flows.ComboBox3->text(), c.stored == 0 ? "Открытая" : "Закрытая");
        EXPECT_EQ(flows.Edit27->text(), c.stored == 0 ? "65" : "55");
        EXPECT_EQ(storedRow("gvso", 1).value("St").toInt(), c.stored == 0 ? 1 : 0);
        if (c.stored == 0) {
            EXPECT_TRUE(flows.Edit16->text().isEmpty()) << "a result of the closed scheme shown";
        }
        EXPECT_FALSE(in.unsaved(TForm55::Group::HotWater));
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();

        // The design flows calculated again and left, then the design-flow method.
        click(*flows.Button15);
        click(*flows.Button14);
        ASSERT_FALSE(flows.visible());
        ASSERT_TRUE(f.CheckBox1->userClick());
        ASSERT_TRUE(f.RadioButton3->userClick());
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(in.ComboBox5->text(), shown);
        EXPECT_FALSE(in.unsaved(TForm55::Group::HotWater)) << "the input window holds a scheme handed back";
        EXPECT_EQ(storedRow("gvso", 1).value("St").toInt(), c.stored == 0 ? 1 : 0);
        click(*in.Button9);
        EXPECT_EQ(storedRow("fo0g", 1).value("S").toInt(), c.stored);
    }
}

} // namespace
