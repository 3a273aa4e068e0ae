// A window belongs to the object it was opened for: whatever door moves the main
// list's selection, the windows of the object left ask about what was typed in them
// and close; their saves never write another object's rows.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "hotwater/gvs.h"
#include "hotwater/mergm.h"
#include "app/saf.h"
#include "envelope/pot.h"
#include "tests/app/object_doors.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace kvtest;

// A window of "Дом 1" holding a typed value, not saved: the input window (a hot-water
// load of 0,2) or the first step of the building calculation (industrial premises
// chosen). Each door that moves the selection asks first: Escape keeps everything where
// it was, "Нет" drops the value, "Да" stores it as "Дом 1"'s; the windows close, and no
// other object's rows change.
TEST(ObjectWindows, EachDoorAsksAboutWhatTheWindowsOfTheObjectLeftHoldTypedAndClosesThem)
{
    struct Typed {
        const char* what;
        std::function<kv::Form&(TestProgram&)> openAndType;
        std::function<void(TestProgram&)> saveInTheWindow;
        const char* table;
        const char* field;
        double value;
    };
    const std::vector<Typed> windows{
        {"the input window",
         [](TestProgram& p) -> kv::Form& {
             openInputFor(p, "Дом 1", false, true);
             type(*form55().Edit63, "0,2");
             click(*form55().Button3); // the hot-water window, opened from it
             EXPECT_TRUE(p.program().form59().visible());
             return form55();
         },
         [](TestProgram&) { click(*form55().Button9); }, "fo0g", "Rm", 0.2},
        {"the building calculation",
         [](TestProgram& p) -> kv::Form& {
             choose(*p.form1().ListBox1, "Дом 1");
             click(*p.form1().N10);
             TForm2& f = p.program().form2();
             EXPECT_TRUE(f.visible());
             // Its fields are the norms' own; the user chooses the premises.
             EXPECT_TRUE(f.Label19->userClick());
             choose(*f.ListBox1, f.ListBox1->items().at(1));
             return f;
         },
         [](TestProgram& p) {
             click(*p.program().form2().Button2); // "Выход", then "ДА"
             ASSERT_TRUE(p.program().form63().visible());
             click(*p.program().form63().Button2);
         },
         "fo2", "Lst", 1},
    };
    const std::vector<Door> doors{Door::Click, Door::Create, Door::Copy, Door::Restore};
    const std::vector<kv::Answer> answers{kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes};
    for (const Typed& t : windows) {
        for (Door door : doors) {
            for (kv::Answer answer : answers) {
                SCOPED_TRACE(std::string(t.what) + ", " + doorName(door) + ", answer " + std::to_string(unsigned(answer)));
                Houses h;
                TestProgram& p = h.p;
                const QVariantMap twoBefore = storedRow(t.table, h.two);
                const QVariantMap oneBefore = storedRow(t.table, h.one);
                const int objectsBefore = countRows("main");
                kv::Form& window = t.openAndType(p);
                ASSERT_TRUE(window.visible());
                p.messages().clear();

                p.messages().answer(answer);
                goThrough(p, door);
                ASSERT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
                ASSERT_FALSE(p.messages().texts().isEmpty());
                EXPECT_TRUE(p.messages().texts().first().contains("Подтвердите сохранение"))
                    << p.messages().texts().join(" | ").toStdString();

                if (answer == kv::Answer::Escape) {
                    EXPECT_EQ(selection(p), "Выбран потребитель - Дом 1");
                    EXPECT_EQ(chosenLine(p), "Дом 1");
                    EXPECT_EQ(DM->mainNom->asInteger(), h.one);
                    EXPECT_EQ(countRows("main"), objectsBefore);
                    EXPECT_TRUE(window.visible());
                    EXPECT_EQ(storedRow(t.table, h.one), oneBefore);
                    // The window goes on for its object.
                    p.messages().clear();
                    t.saveInTheWindow(p);
                    EXPECT_DOUBLE_EQ(storedRow(t.table, h.one).value(t.field).toDouble(), t.value)
                        << p.messages().texts().join(" | ").toStdString();
                } else {
                    EXPECT_FALSE(window.visible());
                    EXPECT_EQ(shownWindows(), QStringList{p.form1().caption()});
                    if (door != Door::Restore) {
                        EXPECT_NE(DM->mainNom->asInteger(), h.one);
                        if (answer == kv::Answer::Yes)
                            EXPECT_DOUBLE_EQ(storedRow(t.table, h.one).value(t.field).toDouble(), t.value);
                        else
                            EXPECT_EQ(storedRow(t.table, h.one), oneBefore);
                    }
                }
                EXPECT_EQ(storedRow(t.table, h.two), twoBefore);
            }
        }
    }
}

// Windows with nothing typed close without a question; the selection moves at once.
TEST(ObjectWindows, WindowsWithNothingTypedCloseWithoutAQuestion)
{
    for (Door door : {Door::Click, Door::Create, Door::Copy, Door::Restore}) {
        SCOPED_TRACE(doorName(door));
        Houses h;
        TestProgram& p = h.p;
        openInputFor(p, "Дом 1", false, true);
        click(*form55().Button3);
        ASSERT_TRUE(p.program().form59().visible());
        p.messages().clear();
        goThrough(p, door);
        for (const QString& text : p.messages().texts())
            EXPECT_FALSE(text.contains("Подтвердите сохранение")) << text.toStdString();
        EXPECT_EQ(shownWindows(), QStringList{p.form1().caption()});
    }
}

// A click on the object already selected moves nothing and closes nothing.
TEST(ObjectWindows, TheSameObjectChosenAgainKeepsItsWindows)
{
    Houses h;
    TestProgram& p = h.p;
    openInputFor(p, "Дом 1", false, true);
    type(*form55().Edit63, "0,2");
    p.messages().clear();
    choose(*p.form1().ListBox1, "Дом 1");
    EXPECT_TRUE(p.messages().empty());
    EXPECT_TRUE(form55().visible());
    EXPECT_EQ(form55().Edit63->text(), "0,2");
}

// Deleting an object closes its own windows only: a tool open beside them stays, and
// nothing typed for another object is lost, since reaching the object to delete asked.
TEST(ObjectWindows, DeletingAnObjectClosesItsOwnWindowsOnly)
{
    Houses h;
    TestProgram& p = h.p;
    click(*p.form1().N3); // the tasks list: a tool of no object
    kv::Form* tool = kv::Form::focusedForm();
    ASSERT_NE(tool, nullptr);
    openInputFor(p, "Дом 1", false, true);
    type(*form55().Edit63, "0,2");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    choose(*p.form1().ListBox1, "Дом 2");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);

    openInputFor(p, "Дом 2", false, true);
    p.messages().clear();
    click(*p.form1().N11);
    click(*p.program().form18().Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_FALSE(form55().visible());
    EXPECT_TRUE(tool->visible());
    EXPECT_EQ(rowsOf("main", h.two), 0);
    EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);
}

// Should a door ever move the current object without asking, a window of the object
// left refuses to act — save, calculate, go on to the next step — naming its object,
// and writes nothing; its object selected again, it goes on.
TEST(ObjectWindows, AWindowNeverActsForAnObjectOtherThanItsOwn)
{
    Houses h;
    TestProgram& p = h.p;
    openInputFor(p, "Дом 1", false, true);
    TForm55& input = form55();
    type(*input.Edit63, "0,2");
    click(*input.Button3); // the hot-water window
    TForm59& hotWater = p.program().form59();
    ASSERT_TRUE(hotWater.visible());
    const QVariantMap twoBefore = storedRow("fo0g", h.two);

    p.form1().selectObject(h.two); // a door that forgot to ask
    const std::vector<std::pair<const char*, kv::Button*>> actions{
        {"Сохранить", input.Button9}, {"Расчет", hotWater.Button2}, {"Мероприятия", hotWater.Button7}};
    for (const auto& [what, button] : actions) {
        SCOPED_TRACE(what);
        p.messages().clear();
        click(*button);
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().contains("открыто для объекта «Дом 1»")) << p.messages().last().toStdString();
    }
    EXPECT_FALSE(p.program().form75().visible()); // the measures menu
    EXPECT_EQ(storedRow("fo0g", h.two), twoBefore);
    EXPECT_EQ(rowsOf("fo0g", h.one), 0);
    EXPECT_EQ(input.Edit63->text(), "0,2");

    p.form1().selectObject(h.one);
    p.messages().clear();
    click(*input.Button9);
    EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);
    EXPECT_EQ(storedRow("fo0g", h.two), twoBefore);
}

// Every window whose "Сохранить" stores what the user typed for an object asks before
// it is left for another object (its "Выход" question). Read from the program itself,
// so a window added later cannot forget it. The windows that store nothing of an
// object are named with the reason.
TEST(ObjectWindows, EveryWindowThatStoresAnObjectsDataAsksBeforeItIsLeft)
{
    TestProgram p;
    const std::map<QString, QString> storeNothingOfAnObject{
        {"Form49", "a chart picture saved under a typed file name"},
        {"Form56", "the temperature archive, a catalog"},
        {"Form61", "a new object, made by its own button"},
        {"Form62", "the new name, which is the rename itself"},
    };
    QStringList forgotten;
    for (kv::Form* w : p.program().windows()) {
        bool saves = false;
        for (kv::Component* c : w->components())
            if (auto* b = dynamic_cast<kv::Button*>(c))
                saves = saves || (b->caption().startsWith("Сохранить") && b->caption() != "Сохранить в раб.папке");
        if (!saves || w == &p.form1() || storeNothingOfAnObject.count(w->name()))
            continue;
        if (!w->OnLeaveQuery && !w->OnCloseQuery)
            forgotten << w->name() + " «" + w->caption() + "»";
    }
    EXPECT_TRUE(forgotten.isEmpty()) << forgotten.join(", ").toStdString();
}
