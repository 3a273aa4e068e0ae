// A window belongs to the object it was opened for: whatever door moves the main
// list's selection, the windows of the object left ask about what was typed in them
// and close; their saves never write another object's rows.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "hotwater/gvs.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

#include <gtest/gtest.h>
#include <map>

using namespace kvtest;

namespace {

const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");

void createObject(TestProgram& p, const QString& name, const QString& volume)
{
    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    ASSERT_TRUE(f.visible());
    choose(*f.ComboBox1, kHouseType);
    type(*f.Edit1, name);
    type(*f.Edit2, volume);
    click(*f.Button3);
}

QString selection(TestProgram& p) { return p.form1().StatusBar1->panelText(0); }

QString chosenLine(TestProgram& p)
{
    const kv::ListBox& list = *p.form1().ListBox1;
    return list.itemIndex() < 0 ? QString() : list.item(list.itemIndex());
}

// The windows shown, but the about box: it is a window of no object, shown at each
// start and closed by its own timer once an event loop runs.
QStringList shownWindows()
{
    QStringList out;
    for (kv::Form* f : kv::Form::shownForms())
        if (f->caption() != "О программе")
            out << f->caption();
    return out;
}

// The ways the main list's selection leaves "Дом 1".
enum class Door { Click, Create, Copy, Restore };

const char* doorName(Door d)
{
    switch (d) {
    case Door::Click: return "a click on another object";
    case Door::Create: return "a new object";
    case Door::Copy: return "a copy";
    case Door::Restore: return "a restore from the menu";
    }
    return "";
}

// Goes through the door; with the question answered so, it moves the selection or,
// after Escape, nothing.
void goThrough(TestProgram& p, Door d)
{
    switch (d) {
    case Door::Click:
        choose(*p.form1().ListBox1, "Дом 2");
        break;
    case Door::Create:
        createObject(p, "Дом 3", "4000");
        break;
    case Door::Copy:
        click(*p.form1().N29);
        break;
    case Door::Restore: {
        click(*p.form1().N24);
        TForm46& w = p.program().form46();
        choose(*w.ComboBox1, backup::listArchives(p.workFolder()).first());
        click(*w.Button1);
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
        click(*p.program().form45().Button1);
        break;
    }
    }
}

struct Houses {
    TestProgram p{ProgramOptions{.settingsFile = true}};
    int one = 0, two = 0;
    Houses()
    {
        createObject(p, "Дом 2", "6000");
        two = DM->mainNom->asInteger();
        createObject(p, "Дом 1", "5000");
        one = DM->mainNom->asInteger();
        p.form1().N23Click(); // an archive for the restore
        p.messages().clear();
    }
};

} // namespace

// "Дом 1"'s input window holds a typed hot-water load of 0,2, not saved. Each door
// that moves the selection asks first: Escape keeps everything where it was, "Нет"
// drops the figure, "Да" stores it as "Дом 1"'s; the window closes, and no other
// object's rows change.
TEST(ObjectWindows, EachDoorAsksAboutWhatTheWindowsOfTheObjectLeftHoldTypedAndClosesThem)
{
    const std::vector<Door> doors{Door::Click, Door::Create, Door::Copy, Door::Restore};
    const std::vector<kv::Answer> answers{kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes};
    for (Door door : doors) {
        for (kv::Answer answer : answers) {
            SCOPED_TRACE(std::string(doorName(door)) + ", answer " + std::to_string(unsigned(answer)));
            Houses h;
            TestProgram& p = h.p;
            const QVariantMap twoBefore = storedRow("fo0g", h.two);
            const int objectsBefore = countRows("main");
            openInputFor(p, "Дом 1", false, true);
            TForm55& input = form55();
            type(*input.Edit63, "0,2");
            click(*input.Button3); // the hot-water window, opened from it
            ASSERT_TRUE(p.program().form59().visible());
            p.messages().clear();

            p.messages().answer(answer);
            goThrough(p, door);
            ASSERT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
            EXPECT_TRUE(p.messages().texts().first().contains("Подтвердите сохранение"))
                << p.messages().texts().join(" | ").toStdString();

            if (answer == kv::Answer::Escape) {
                EXPECT_EQ(selection(p), "Выбран потребитель - Дом 1");
                EXPECT_EQ(chosenLine(p), "Дом 1");
                EXPECT_EQ(DM->mainNom->asInteger(), h.one);
                EXPECT_EQ(countRows("main"), objectsBefore);
                EXPECT_TRUE(input.visible());
                EXPECT_TRUE(p.program().form59().visible());
                EXPECT_EQ(input.Edit63->text(), "0,2");
                EXPECT_EQ(rowsOf("fo0g", h.one), 0);
                // The window goes on for its object.
                click(*input.Button9);
                EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);
            } else {
                EXPECT_FALSE(input.visible());
                EXPECT_FALSE(p.program().form59().visible());
                EXPECT_EQ(shownWindows(), QStringList{p.form1().caption()});
                if (door != Door::Restore) {
                    EXPECT_NE(DM->mainNom->asInteger(), h.one);
                    if (answer == kv::Answer::Yes)
                        EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);
                    else
                        EXPECT_EQ(rowsOf("fo0g", h.one), 0);
                }
            }
            EXPECT_EQ(storedRow("fo0g", h.two), twoBefore);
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
// left refuses to act, naming its object, and writes nothing; its object selected
// again, it goes on.
TEST(ObjectWindows, AWindowNeverActsForAnObjectOtherThanItsOwn)
{
    Houses h;
    TestProgram& p = h.p;
    openInputFor(p, "Дом 1", false, true);
    TForm55& input = form55();
    type(*input.Edit63, "0,2");
    const QVariantMap twoBefore = storedRow("fo0g", h.two);

    p.form1().selectObject(h.two); // a door that forgot to ask
    p.messages().clear();
    click(*input.Button9);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("открыто для объекта «Дом 1»")) << p.messages().last().toStdString();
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
