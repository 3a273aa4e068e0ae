// The elevator nozzle, the restricting orifice and the elevator-unit modes.
#include "app/viz.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/rds.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/hostile.h"

#include <QLineEdit>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The texts shown as plain messages; an error box of a stopped handler is not one.
QStringList plainMessages(const kv::RecordingSink& sink)
{
    QStringList texts;
    for (const kv::ShownMessage& m : sink.shown())
        texts << (m.kind == kv::MessageKind::Message ? m.text : QStringLiteral("error: ") + m.text);
    return texts;
}

template <class F>
F& openTask(TestProgram& p, const char* line, F& (Program::*form)() const)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, line);
    return (p.program().*form)();
}

TForm31& openNozzle(TestProgram& p)
{
    return openTask(p, "Расчет диаметра сопла элеватора", &Program::form31);
}
TForm36& openOrifice(TestProgram& p)
{
    return openTask(p, "Расчет диаметра ограничительной шайбы", &Program::form36);
}
TForm37& openModes(TestProgram& p)
{
    return openTask(p, "Определение режимов работы элеваторного узла", &Program::form37);
}

void expectRing(const std::vector<kv::Edit*>& ring)
{
    ASSERT_TRUE(ring.front()->userFocus());
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        ASSERT_TRUE(ring[i]->userType("\r"));
        EXPECT_TRUE(ring[i + 1]->focused()) << ring[i]->name().toStdString();
    }
}

} // namespace

TEST(ElevatorNozzle, SizesTheNozzleAndChoosesTheStandardElevator)
{
    TestProgram p;
    TForm31& f = openNozzle(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Расчет диаметра сопла элеватора");
    EXPECT_FALSE(f.Image1->empty());
    for (kv::Edit* e : {f.Edit7, f.Edit11, f.Edit2})
        EXPECT_TRUE(e->readOnly());

    const struct {
        const char *schedule, *g, *p1, *p2, *nozzle, *throat, *number;
    } cases[] = {
        {"120/70", "25", "7", "5", "22,7", "35", "5"},
        {"150/70", "10", "6", "4,5", "15,4", "35", "5"},
        {"95/70", "10", "6", "4,5", "15,4", "20", "2"},
    };
    for (const auto& c : cases) {
        choose(*f.ComboBox1, c.schedule);
        type(*f.Edit1, c.g);
        type(*f.Edit5, c.p1);
        type(*f.Edit6, c.p2);
        click(*f.Button2);
        EXPECT_EQ(f.Edit7->text(), c.nozzle) << c.schedule;
        EXPECT_EQ(f.Edit11->text(), c.throat) << c.schedule;
        EXPECT_EQ(f.Edit2->text(), c.number) << c.schedule;
    }
    // A schedule typed in the box is read like the list's.
    ASSERT_TRUE(f.ComboBox1->userType("\b\b\b\b\b\b130/70"));
    click(*f.Button2);
    EXPECT_EQ(f.Edit11->text(), "35");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    expectRing({f.Edit1, f.Edit5, f.Edit6, f.Edit1});
}

TEST(ElevatorNozzle, MissingInputsBadScheduleOrNoPressureDifference)
{
    TestProgram p;
    TForm31& f = openNozzle(p);
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Введены не все параметры"});

    choose(*f.ComboBox1, "120/70");
    type(*f.Edit1, "25");
    type(*f.Edit5, "7");
    type(*f.Edit6, "5");
    click(*f.Button2);
    ASSERT_EQ(f.Edit7->text(), "22,7");

    const struct {
        const char *schedule, *p2, *message;
    } cases[] = {
        {"120-70", "5", "Температурный график \"120-70\" должен иметь вид T1/T2, например 150/70"},
        {"150/95", "5", "Температура обратной воды графика должна быть ниже 95 °C"},
        {"70/80", "5", "Температура подачи графика должна быть выше температуры обратной воды"},
    };
    for (const auto& c : cases) {
        p.messages().clear();
        f.ComboBox1->setText(c.schedule);
        click(*f.Button2);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        // The nozzle of the schedule before went as this one was typed.
        EXPECT_EQ(f.Edit7->text(), "");
    }
    // No pressure difference: the message and no elevator shown as if chosen.
    p.messages().clear();
    f.ComboBox1->setText("120/70");
    type(*f.Edit6, "7");
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Перепад давления должен быть больше нуля"});
    EXPECT_EQ(f.Edit7->text(), "");
    EXPECT_EQ(f.Edit11->text(), "");
    EXPECT_EQ(f.Edit2->text(), "");
}

TEST(RestrictingOrifice, SizesTheBore)
{
    TestProgram p;
    TForm36& f = openOrifice(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Расчет диаметра ограничительной шайбы");
    EXPECT_TRUE(f.Edit7->readOnly());
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Введены не все параметры"});
    p.messages().clear();

    type(*f.Edit1, "25");
    type(*f.Edit5, "7");
    type(*f.Edit6, "5");
    click(*f.Button2);
    EXPECT_EQ(f.Edit7->text(), "24,9");
    type(*f.Edit1, "10");
    type(*f.Edit5, "6");
    type(*f.Edit6, "4,5");
    click(*f.Button2);
    EXPECT_EQ(f.Edit7->text(), "16,9");
    EXPECT_TRUE(p.messages().empty());

    type(*f.Edit6, "6,5");
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Перепад давления должен быть больше нуля"});
    EXPECT_EQ(f.Edit7->text(), "");

    type(*f.Edit5, "1,2,3-");
    EXPECT_EQ(f.Edit5->text(), "1,23");
    expectRing({f.Edit1, f.Edit5, f.Edit6, f.Edit1});
}

TEST(ElevatorModes, ScheduleLookupFlowAndSizingAlongTheRoad)
{
    TestProgram p;
    TForm37& f = openModes(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Определение режимов работы элеваторного узла");
    EXPECT_EQ(f.Edit2->text(), "-28");
    EXPECT_EQ(f.Edit8->text(), "-5");
    EXPECT_EQ(f.Edit9->text(), "1");
    EXPECT_EQ(f.Edit10->text(), "0,52");
    EXPECT_EQ(f.ComboBox1->text(), "150/70");
    EXPECT_FALSE(f.Label8->visible());
    for (kv::Edit* e : {f.Edit10, f.Edit7, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15})
        EXPECT_TRUE(e->readOnly());

    type(*f.Edit9, "1"); // also gives the start pressures
    EXPECT_EQ(f.Edit5->text(), "6");
    EXPECT_EQ(f.Edit6->text(), "4,5");
    type(*f.Edit2, "-28");
    EXPECT_EQ(DM->temgp->recordCount(), 37);
    EXPECT_EQ(f.Edit3->text(), "88,7");
    EXPECT_EQ(f.Edit4->text(), "47");
    EXPECT_EQ(f.Edit1->text(), "12,5");
    EXPECT_EQ(f.Edit10->text(), "0,521");
    click(*f.Button2);
    EXPECT_EQ(f.Edit7->text(), "17,2");
    EXPECT_EQ(f.Edit11->text(), "35");
    EXPECT_EQ(f.Edit12->text(), "5");
    EXPECT_EQ(f.Edit13->text(), "2,2");
    EXPECT_EQ(f.Edit14->text(), "27,5");
    EXPECT_EQ(f.Edit15->text(), "60");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // The schedule's rows as stored.
    kv::Table& t = *DM->temgp;
    t.first();
    EXPECT_EQ(DM->temgpTv->asFloat(), 8);
    EXPECT_EQ(kv::floatToStr(DM->temgpTo->asFloat()), "50");
    EXPECT_EQ(kv::floatToStr(DM->temgpTp->asFloat()), "36,4");
    EXPECT_EQ(kv::floatToStr(DM->temgpTj->asFloat()), "56,2");
    for (int i = 1; i < 8; ++i)
        t.next();
    EXPECT_EQ(kv::floatToStr(DM->temgpTn->asFloat()), "72,7");
    EXPECT_EQ(kv::floatToStr(DM->temgpTo->asFloat()), "41");

    // Actual temperatures: a fraction takes the next whole degree above, outside the
    // schedule the end rows.
    const struct {
        const char *t, *supply, *ret;
    } lookups[] = {{"-5,3", "88,7", "47"}, {"20", "70", "50"}, {"-40", "150", "70"}, {"2", "70", "40"}};
    for (const auto& c : lookups) {
        type(*f.Edit8, c.t);
        EXPECT_EQ(f.Edit3->text(), c.supply) << c.t;
        EXPECT_EQ(f.Edit4->text(), c.ret) << c.t;
    }

    // A typed 95/70 needs no elevator: an orifice and elevator 1.
    f.ComboBox1->setText("95/70");
    click(*f.Button2);
    EXPECT_EQ(f.Edit7->text(), "18,9");
    EXPECT_EQ(f.Edit11->text(), "15");
    EXPECT_EQ(f.Edit12->text(), "1");
    EXPECT_EQ(f.Edit13->text(), "0");
    EXPECT_EQ(f.Edit15->text(), "70");

    p.restart();
    EXPECT_EQ(DM->temgp->recordCount(), 37);
}

TEST(ElevatorModes, MisplacedMinusEmptyScheduleAndMissingInputs)
{
    TestProgram p;
    TForm37& f = openModes(p);
    type(*f.Edit2, "-28");
    ASSERT_EQ(DM->temgp->recordCount(), 37);

    // A misplaced minus in the design temperature: message, table as it was.
    p.messages().clear();
    ASSERT_TRUE(f.Edit2->userRetype("2-"));
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Значение введено не верно"});
    EXPECT_EQ(DM->temgp->recordCount(), 7); // "2" was a design temperature of its own

    // A misplaced minus in the actual temperature shows once per rebuild, not once per row.
    type(*f.Edit2, "-2");
    type(*f.Edit8, "5-");
    p.messages().clear();
    ASSERT_TRUE(f.Edit2->userType("8"));
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Значение введено не верно"});
    EXPECT_EQ(DM->temgp->recordCount(), 37);

    // Design temperatures are cut to three characters.
    type(*f.Edit2, "-285");
    EXPECT_EQ(f.Edit2->text(), "-28");

    // A design temperature of +9 °C or warmer would leave no schedule: refused, the
    // table and the temperatures, flow and load stay as they were.
    type(*f.Edit8, "-5");
    type(*f.Edit9, "1");
    ASSERT_EQ(f.Edit10->text(), "0,5212");
    for (const char* warm : {"9", "12", "31"}) {
        p.messages().clear();
        ASSERT_TRUE(f.Edit2->userPaste(warm));
        EXPECT_EQ(plainMessages(p.messages()),
                  QStringList{"Расчетная температура наружного воздуха должна быть ниже +9 °C"})
            << warm;
        EXPECT_EQ(DM->temgp->recordCount(), 37) << warm;
        EXPECT_EQ(f.Edit3->text(), "88,7") << warm;
        EXPECT_EQ(f.Edit4->text(), "47") << warm;
        EXPECT_EQ(f.Edit10->text(), "0,5212") << warm;
    }
    p.messages().clear();
    type(*f.Edit2, "8"); // the warmest design temperature: the one row of +8 °C
    EXPECT_EQ(DM->temgp->recordCount(), 1);
    EXPECT_EQ(f.Edit3->text(), "70");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // "Рассчитать" needs the network temperatures too.
    type(*f.Edit4, "");
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Введены не все параметры"});
    type(*f.Edit3, "90");
    type(*f.Edit4, "50");
    type(*f.Edit6, "6");
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(plainMessages(p.messages()), QStringList{"Перепад давления должен быть больше нуля"});
    for (kv::Edit* e : {f.Edit7, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();

    p.messages().clear();
    f.ComboBox1->setText("150");
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Температурный график \"150\" должен иметь вид T1/T2, например 150/70"});

    // Key filters and the Enter ring.
    type(*f.Edit8, "-1,-5,");
    EXPECT_EQ(f.Edit8->text(), "-1,5");
    type(*f.Edit9, "1-,5");
    EXPECT_EQ(f.Edit9->text(), "1,5");
    expectRing({f.Edit2, f.Edit8, f.Edit9, f.Edit1, f.Edit5, f.Edit6, f.Edit3, f.Edit4, f.Edit2});
}

// The schedule chosen after the temperatures (the list stands below them) rebuilds the
// table: the network temperatures, the flow and the load follow the new schedule.
TEST(ElevatorModes, AScheduleChangeRebuildsTheTableAndWhatFollowsIt)
{
    TestProgram p;
    TForm37& f = openModes(p);
    type(*f.Edit2, "-31");
    type(*f.Edit8, "-10");
    type(*f.Edit9, "0,8");
    ASSERT_EQ(f.Edit3->text(), "99,1");
    ASSERT_EQ(f.Edit4->text(), "52");
    ASSERT_EQ(f.Edit1->text(), "10");
    ASSERT_EQ(f.Edit10->text(), "0,471");

    choose(*f.ComboBox1, "130/70");
    EXPECT_EQ(DM->temgp->recordCount(), 40);
    EXPECT_EQ(f.Edit3->text(), "87,3");
    EXPECT_EQ(f.Edit4->text(), "52");
    EXPECT_EQ(f.Edit1->text(), "13,33");
    EXPECT_EQ(f.Edit10->text(), "0,471"); // the same load at the same outdoor temperature
    type(*f.Edit9, "0,8");
    EXPECT_EQ(f.Edit10->text(), "0,4707");
    click(*f.Button2);
    EXPECT_EQ(f.Edit13->text(), "1,4");
    EXPECT_EQ(f.Edit15->text(), "66,7");

    // A schedule typed into the box counts once it reads as one; the texts on the way
    // say nothing.
    ASSERT_TRUE(f.ComboBox1->userType("\b\b\b\b\b\b150/70"));
    EXPECT_EQ(f.Edit3->text(), "99,1");
    EXPECT_EQ(f.Edit1->text(), "10");
    EXPECT_EQ(f.Edit10->text(), "0,471");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// A pasted load is checked where it is pasted, and a figure that followed from other
// inputs never stays beside new ones: the actual load without the network
// temperatures, the elevator figures after any of their inputs changed.
TEST(ElevatorModes, InputsAreCheckedAndFiguresOfOldInputsEmptied)
{
    TestProgram p;
    TForm37& f = openModes(p);
    ASSERT_EQ(f.Edit10->text(), "0,52"); // the start load's, before any temperature
    ASSERT_EQ(f.Edit3->text(), "");
    type(*f.Edit9, "0,55");
    EXPECT_EQ(f.Edit1->text(), "6,88");
    EXPECT_EQ(f.Edit10->text(), ""); // no network temperatures yet: no actual load
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Pasted values past the key filters: one message each, naming the field; the
    // flow never runs backwards.
    const struct {
        kv::Edit* field;
        const char* text;
        const char* message;
    } refusals[] = {
        {f.Edit9, "-5", "Поле «Максимальная нагрузка на отопление, Гкал/ч» — -5, а оно от 0 до 1000000000"},
        {f.Edit9, "1E20", "Поле «Максимальная нагрузка на отопление, Гкал/ч» — 1E20, а оно от 0 до 1000000000"},
        // The field holds four characters of the paste.
        {f.Edit8, "1E300", "Поле «Фактическая тем-ра для расчета» — 1E30, а оно от -273 до 1000"},
        {f.Edit2, "1,5", "Значение поля «Расчетная температура наружного воздуха» задано не корректно"},
    };
    for (const auto& r : refusals) {
        p.messages().clear();
        paste(*r.field, r.text);
        EXPECT_EQ(p.messages().texts(), QStringList{r.message}) << r.text;
        EXPECT_EQ(f.Edit1->text(), "6,88") << r.text;
        paste(*r.field, r.field == f.Edit9 ? "0,55" : r.field == f.Edit8 ? "-5" : "-28");
    }

    // With the schedule the temperatures come, and the actual load with them.
    p.messages().clear();
    type(*f.Edit2, "-28");
    EXPECT_EQ(f.Edit3->text(), "88,7");
    EXPECT_EQ(f.Edit4->text(), "47");
    EXPECT_EQ(f.Edit10->text(), "0,287"); // 41,7 · 6,875 / 1000
    click(*f.Button2);
    ASSERT_EQ(f.Edit13->text(), "2,2");

    const std::vector<kv::Edit*> sizing{f.Edit7, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15};
    auto expectSizingEmpty = [&](const char* after) {
        for (kv::Edit* e : sizing)
            EXPECT_EQ(e->text(), "") << after << ": " << e->name().toStdString();
    };
    // A network temperature typed by hand: the actual load follows, the elevator
    // figures go.
    type(*f.Edit3, "90");
    EXPECT_EQ(f.Edit10->text(), "0,296"); // 43 · 6,875 / 1000
    expectSizingEmpty("t1");
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"G1", [&] { type(*f.Edit1, "7"); }},
        {"P1", [&] { type(*f.Edit5, "6,5"); }},
        {"P2", [&] { type(*f.Edit6, "4"); }},
        {"t2", [&] { type(*f.Edit4, "45"); }},
        {"schedule", [&] { choose(*f.ComboBox1, "130/70"); }},
        {"actual temperature", [&] { type(*f.Edit8, "-10"); }},
        {"load", [&] { type(*f.Edit9, "0,6"); }},
    };
    for (const auto& c : changes) {
        click(*f.Button2);
        ASSERT_FALSE(f.Edit13->text().isEmpty()) << c.what;
        c.change();
        expectSizingEmpty(c.what);
    }
    EXPECT_EQ(f.Edit1->text(), "10"); // 0,6 on 130/70
    // Without a load there is no actual load.
    type(*f.Edit9, "");
    EXPECT_EQ(f.Edit10->text(), "");
    type(*f.Edit4, "40");
    EXPECT_EQ(f.Edit10->text(), "");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Real keys typed over the selected design temperature replace it, minus included.
TEST(ElevatorModes, RetypingASelectedTemperatureKeepsItsMinus)
{
    TestProgram p;
    TForm37& f = openModes(p);
    type(*f.Edit8, "-10");
    type(*f.Edit9, "0,8");
    type(*f.Edit2, "-28");
    auto* line = static_cast<QLineEdit*>(f.Edit2->widget());
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier); // all selected
    QTest::keyClicks(line, "-31");
    EXPECT_EQ(f.Edit2->text(), "-31");
    EXPECT_EQ(DM->temgp->recordCount(), 40);
    EXPECT_EQ(f.Edit3->text(), "99,1");
    EXPECT_EQ(f.Edit10->text(), "0,471");
    // The minus outside a selection still allows no second one.
    QTest::keyClick(line, Qt::Key_Home); // "31" selected
    QTest::keyClick(line, Qt::Key_Right);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, "-2");
    EXPECT_EQ(f.Edit2->text(), "-2");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(ElevatorWindows, HostileValuesInEveryField)
{
    TestProgram p;
    {
        TForm36& f = openOrifice(p);
        HostileWindow w;
        w.form = &f;
        w.open = [&] {
            openOrifice(p);
            f.Edit1->setText("25");
            f.Edit5->setText("7");
            f.Edit6->setText("5");
        };
        w.fields = {f.Edit1, f.Edit5, f.Edit6};
        w.buttons = {f.Button2};
        const QStringList faults = runHostile(w, p.messages());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
    {
        TForm37& f = openModes(p);
        HostileWindow w;
        w.form = &f;
        w.open = [&] {
            openModes(p);
            f.ComboBox1->setText("150/70");
            f.Edit2->setText("-28");
            f.Edit9->setText("1");
            f.Edit8->setText("-5");
        };
        w.fields = {f.Edit1, f.Edit5, f.Edit6, f.Edit3, f.Edit4, f.Edit9, f.Edit8, f.Edit2};
        w.buttons = {f.Button2};
        w.tables = {DM->temgp};
        const QStringList faults = runHostile(w, p.messages());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}
