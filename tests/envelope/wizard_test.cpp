// The step protocol: the stop rule, the navigator's replay, and "Выход" with the
// save dispatcher.
#include "envelope/wizard.h"
#include "tests/envelope/wizard_support.h"

#include <QWidget>

using namespace kvtest;

namespace {

void openNavigator(TestProgram& p)
{
    selectSample(p);
    click(*p.form1().N26);
    ASSERT_TRUE(form51().visible());
}

// Every row of every table but the chart's scratch table (`ddp`, refilled by each
// window that draws), as text.
QStringList storedRows()
{
    QStringList tables;
    kv::Query names(DM->database());
    names.addSql("select name from sqlite_master where type = 'table' and name <> 'ddp' order by name");
    names.open();
    for (names.first(); !names.eof(); names.next())
        tables << names.asString("name");
    QStringList rows;
    for (const QString& t : tables) {
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select * from \"%1\"").arg(t));
        q.open();
        const int n = int(q.columns().size());
        for (q.first(); !q.eof(); q.next()) {
            QStringList row{t};
            for (int c = 0; c < n; ++c)
                row << q.value(c).toString();
            rows << row.join(u'|');
        }
    }
    return rows;
}

} // namespace

TEST(Navigator, ListsTheNineWindowsAndNeedsAnObject)
{
    TestProgram p;
    TForm51& n = form51();
    EXPECT_EQ(n.caption(), "Формы для заполненя");
    ASSERT_EQ(n.ListBox1->count(), 9);
    EXPECT_EQ(n.ListBox1->item(0), "1. Окно «Выбор параметров микроклимата» ");
    EXPECT_EQ(n.ListBox1->item(8), "9. Окно «Технико-экономический расчет»");
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(n.ListBox1->item(i).endsWith("» ")) << i;

    click(*p.form1().N26);
    EXPECT_EQ(p.messages().texts(), QStringList{"Для изменения необходимо вырать потребителя из списка"});
    EXPECT_FALSE(n.visible());
    EXPECT_EQ(pv().wizardStopMode, 0);

    openNavigator(p);
    EXPECT_EQ(pv().wizardStopMode, 1);
    click(*n.Button1);
    EXPECT_FALSE(n.visible());
    EXPECT_EQ(pv().wizardStopMode, 0);
}

TEST(Navigator, FirstItemShowsTheMicroclimateWindowOnly)
{
    TestProgram p;
    openNavigator(p);
    choose(*form51().ListBox1, form51().ListBox1->item(0));
    EXPECT_TRUE(form2().visible());
    EXPECT_FALSE(form4().visible());
    EXPECT_FALSE(form51().visible());
    EXPECT_EQ(pv().wizardStopMode, 0);
    EXPECT_EQ(pv().chainEditState, 1);
    EXPECT_EQ(form2().Edit4->text(), "Москва");
    EXPECT_TRUE(p.messages().empty());
}

TEST(Navigator, SecondItemOpensTheNormativeResistancesFilled)
{
    TestProgram p;
    setStoredRow(*DM->fo4, {{"Tsr", -4.1}, {"Ind", 1}});
    openNavigator(p);
    choose(*form51().ListBox1, form51().ListBox1->item(1));
    EXPECT_FALSE(form2().visible());
    EXPECT_TRUE(form4().visible());
    EXPECT_FALSE(form51().visible());
    EXPECT_EQ(pv().wizardStopMode, 0);
    // Exactly as after one "Далее": the stored values of the first pass.
    EXPECT_EQ(form4().Edit2->text(), "-4,1");
    EXPECT_EQ(form4().Label2->caption(), "2,91"); // (16 + 4,1) · 214 = 4301,4; 0,00035·D + 1,4
    EXPECT_DOUBLE_EQ(pv().objectState[1], 16);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Navigator, ReplayPassesTheEarlierWindowsHidden)
{
    TestProgram p;
    openNavigator(p);
    choose(*form51().ListBox1, form51().ListBox1->item(2));
    EXPECT_FALSE(form2().visible());
    EXPECT_FALSE(form51().visible());
    EXPECT_EQ(pv().wizardStopMode, 0);
    // Step 1 was computed and its state copied on the way.
    EXPECT_DOUBLE_EQ(pv().objectState[8], 2.83);
    EXPECT_DOUBLE_EQ(pv().normWallResistance, 3.29);
    // The chain shows the furthest window it reaches.
    EXPECT_TRUE(wizard::window(2) ? wizard::window(2)->visible() : form4().visible());
}

TEST(Navigator, AFailingStepEndsTheReplayOnItsWindow)
{
    {
        SCOPED_TRACE("step 0 without a humidity");
        TestProgram p;
        plantStoredRow(*DM->fo2, {{"Fio", QVariant()}});
        openNavigator(p);
        choose(*form51().ListBox1, form51().ListBox1->item(1));
        EXPECT_EQ(p.messages().texts(), QStringList{"Введены не все параметры"});
        EXPECT_TRUE(form2().visible());
        EXPECT_FALSE(form4().visible());
        EXPECT_FALSE(form51().visible());
        EXPECT_EQ(pv().wizardStopMode, 0);
    }
    {
        SCOPED_TRACE("step 1 without norms for the group");
        TestProgram p;
        kv::Table& pstb = *DM->pstb;
        for (pstb.first(); !pstb.eof();)
            DM->pstbNos->asInteger() == 1 ? pstb.deleteRecord() : pstb.next();
        openNavigator(p);
        choose(*form51().ListBox1, form51().ListBox1->item(5));
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().startsWith("Для группы зданий 1"));
        EXPECT_TRUE(form4().visible());
        EXPECT_FALSE(form2().visible());
        EXPECT_DOUBLE_EQ(pv().normWallResistance, 0);
        for (int s = 2; s < wizard::kStepCount; ++s) {
            if (kv::Form* w = wizard::window(s)) {
                EXPECT_FALSE(w->visible()) << s;
            }
        }
        EXPECT_EQ(pv().wizardStopMode, 0);
    }
}

TEST(Navigator, StopModeOffOpensTheNextWindowWhateverTheListShows)
{
    TestProgram p;
    openNavigator(p);
    choose(*form51().ListBox1, form51().ListBox1->item(0)); // the list keeps item 0
    ASSERT_TRUE(form2().visible());
    EXPECT_EQ(form51().ListBox1->itemIndex(), 0);
    click(*form2().Button4);
    EXPECT_TRUE(form4().visible());
    EXPECT_FALSE(form2().visible());

    // The navigator closed by its close icon ends the stop mode as well.
    click(*p.form1().N26);
    EXPECT_EQ(pv().wizardStopMode, 1);
    ASSERT_TRUE(form51().userClose());
    EXPECT_EQ(pv().wizardStopMode, 0);
    click(*form4().Button1);
    click(*p.form1().N10);
    EXPECT_TRUE(form2().visible());
    click(*form2().Button4);
    EXPECT_TRUE(form4().visible());
}

TEST(StepWindows, TheMiddleStepsAreLeftThroughTheirWayOut)
{
    // Steps 1, 2, 3, 4 and 6 are made without a close icon. Those with a "Выход" are
    // given one when shown: it and Escape press their "Выход" (Form::leaveButton). The
    // characteristics step (4), without one, refuses the frame's close request.
    TestProgram p;
    for (int step : {1, 2, 3, 4, 6}) {
        kv::Form* w = wizard::window(step);
        ASSERT_NE(w, nullptr) << step;
        EXPECT_FALSE(w->closeIcon()) << step;
        w->show();
        if (step == 4) {
            EXPECT_EQ(w->leaveButton(), nullptr);
            EXPECT_FALSE(w->userClose()) << step;
            EXPECT_TRUE(w->visible()) << step;
        } else {
            ASSERT_NE(w->leaveButton(), nullptr) << step;
            EXPECT_TRUE(w->leaveButton()->caption().startsWith("Выход")) << step;
            EXPECT_TRUE(w->widget()->windowFlags() & Qt::WindowCloseButtonHint) << step;
        }
        w->hide();
    }
}

TEST(StopRule, FollowsTheModeAndTheNavigatorItem)
{
    TestProgram p;
    struct Case {
        int mode;
        int item;
        int step;
        bool shown;
    };
    for (const Case c : {Case{0, 3, 1, true}, Case{0, -1, 8, true}, Case{1, -1, 1, true}, Case{1, 1, 1, true},
                         Case{1, 2, 1, false}, Case{1, 0, 1, true}, Case{1, 8, 7, false}, Case{1, 8, 8, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.item << " " << c.step);
        pv().wizardStopMode = c.mode;
        form51().ListBox1->setItemIndex(c.item);
        EXPECT_EQ(wizard::mayShow(c.step), c.shown);
    }
}

TEST(ObjectSave, ExitStoresTheTablesUpToTheWindow)
{
    TestProgram p;
    openSample(p);
    std::map<QString, std::map<QString, QVariant>> before;
    for (kv::Table* t : {DM->fo5, DM->fo6, DM->fo7, DM->fo9, DM->fo11, DM->fo12, DM->fo15})
        before[t->name()] = rowValues(*t);

    TForm2& f2 = form2();
    ASSERT_TRUE(f2.DBGrid1->userClickRow(settlementRow(*f2.DBGrid1, "Абакан")));
    ASSERT_TRUE(f2.ComboBox2->userSelect(2)); // Больницы: 20 °C, 45 %, 0,2 m/s, group 1
    click(*f2.Button4);
    click(*form4().Button2); // "Выход"
    EXPECT_FALSE(form4().visible());
    EXPECT_EQ(pv().saveCallerId, 4);
    ASSERT_TRUE(form63().visible());
    click(*form63().Button2); // "ДА"
    EXPECT_FALSE(form63().visible());

    DM->fo2->locate("Soot", {1}, false);
    EXPECT_EQ(DM->fo2Klz->asString(), "Абакан");
    EXPECT_EQ(DM->fo2Co2->asInteger(), 2);
    EXPECT_DOUBLE_EQ(DM->fo2Vel->asFloat(), 0.2);
    DM->fo4->locate("Soot", {1}, false);
    EXPECT_DOUBLE_EQ(DM->fo4Tsr->asFloat(), -7.9);
    EXPECT_DOUBLE_EQ(DM->fo4Ndn->asFloat(), 223);
    EXPECT_DOUBLE_EQ(DM->fo4Gsop->asFloat(), 6221.7); // (20 + 7,9) · 223
    EXPECT_DOUBLE_EQ(DM->fo4Rst->asFloat(), 3.58);
    EXPECT_EQ(DM->fo4Ind->asInteger(), 0);
    // The monthly step's row keeps everything but the design outdoor temperature, which
    // goes with the settlement stored: Абакан's −40, never Москва's −28 beside Абакан.
    before[DM->fo9->name()]["Rtn"] = -40.0;
    for (kv::Table* t : {DM->fo5, DM->fo6, DM->fo7, DM->fo9, DM->fo11, DM->fo12, DM->fo15}) {
        t->locate("Soot", {1}, false);
        EXPECT_EQ(rowValues(*t), before[t->name()]) << t->name().toStdString();
    }

    // Reopened, the object shows what was stored.
    p.restart();
    openSample(p);
    EXPECT_EQ(form2().Edit4->text(), "Абакан");
    EXPECT_EQ(form2().ComboBox2->text(), "Больницы");
    EXPECT_EQ(form2().Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    click(*form2().Button4);
    EXPECT_EQ(form4().Label2->caption(), "3,58");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(ObjectSave, ExitFromTheFirstWindowStoresItsTableOnly)
{
    TestProgram p;
    openSample(p);
    DM->fo4->locate("Soot", {1}, false);
    auto fo4Before = rowValues(*DM->fo4);
    pv().objectState[5] = -30; // a stale copy of step 1 must not reach fo4
    ASSERT_TRUE(form2().DBGrid1->userClickRow(settlementRow(*form2().DBGrid1, "Архангельск")));
    click(*form2().Button2);
    EXPECT_FALSE(form2().visible());
    EXPECT_EQ(pv().saveCallerId, 2);
    click(*form63().Button2);
    DM->fo2->locate("Soot", {1}, false);
    EXPECT_EQ(DM->fo2Klz->asString(), "Архангельск");
    // Step 1's row (its tick off: the season is the settlement's) takes Архангельск's
    // season with the settlement and keeps the rest.
    fo4Before["Tsr"] = -4.4;
    fo4Before["Ndn"] = 253.0;
    DM->fo4->locate("Soot", {1}, false);
    EXPECT_EQ(rowValues(*DM->fo4), fo4Before);
}

TEST(ObjectSave, NoKeepsTheStoredRows)
{
    TestProgram p;
    openSample(p);
    ASSERT_TRUE(form2().DBGrid1->userClickRow(settlementRow(*form2().DBGrid1, "Архангельск")));
    click(*form2().Button2);
    click(*form63().Button1); // "НЕТ"
    EXPECT_FALSE(form63().visible());
    DM->fo2->locate("Soot", {1}, false);
    EXPECT_EQ(DM->fo2Klz->asString(), "Москва");
    // The block keeps the copy.
    EXPECT_EQ(pv().objectTexts[1], "Архангельск");
}

// A plain walk of the chain types nothing: the results the steps work out anew from
// the stored rows are worked out again at the next walk, so each step's "Выход" leaves
// with no question and every stored row as it was. A settlement chosen in the first
// step's grid is the user's, and is asked about.
TEST(ObjectSave, AStepLeftWithNothingTypedAsksNothingAndWritesNothing)
{
    const auto button = [](kv::Form& w, const QString& caption) -> kv::Button* {
        for (kv::Component* c : w.components())
            if (auto* b = dynamic_cast<kv::Button*>(c); b && b->caption() == caption)
                return b;
        return nullptr;
    };
    for (int last = 0; last < 8; ++last) {
        SCOPED_TRACE("left at step " + std::to_string(last));
        TestProgram p;
        const QStringList before = storedRows();
        openSample(p);
        for (int i = 0; i < last; ++i)
            click(*button(*wizard::window(i), "Далее"));
        kv::Form& w = *wizard::window(last);
        ASSERT_TRUE(w.visible()) << p.messages().texts().join('|').toStdString();
        kv::Button* exit = button(w, "Выход");
        if (!exit)
            continue; // a middle step is left through the steps beside it
        p.messages().clear();
        click(*exit);
        EXPECT_FALSE(form63().visible());
        EXPECT_FALSE(w.visible());
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join('|').toStdString();
        EXPECT_EQ(storedRows(), before);
    }

    TestProgram p;
    openSample(p);
    ASSERT_TRUE(form2().DBGrid1->userClickRow(settlementRow(*form2().DBGrid1, "Абакан")));
    click(*form2().Button4);
    click(*form4().Button2);
    ASSERT_TRUE(form63().visible());
    click(*form63().Button1); // "НЕТ"
    DM->fo2->locate("Soot", {1}, false);
    EXPECT_EQ(DM->fo2Klz->asString(), "Москва");
}
