// The floor-on-ground windows: the stand-alone tool from the tasks list, the scheme
// picker and its lengths, the checks, and the insertion into the layered
// constructions.
#include "envelope/grunt.h"
#include "envelope/rok.h"
#include "envelope/sxem.h"
#include "app/viz.h"
#include "tests/app/object_rows.h"
#include "tests/envelope/wizard_support.h"
#include "tests/support/roads.h"

using namespace kvtest;

namespace {

TForm66& ground() { return program().form66(); }
TForm67& picker() { return program().form67(); }

QStringList results(const TForm66& f)
{
    QStringList texts;
    for (const kv::Edit* e : {f.Edit9, f.Edit10, f.Edit11, f.Edit12, f.Edit17, f.Edit18, f.Edit19})
        texts << e->text();
    return texts;
}

QStringList visibleLengths(const std::array<kv::Edit*, 6>& edits)
{
    QStringList names;
    for (const kv::Edit* e : edits)
        if (e->visible())
            names << e->name();
    return names;
}

// Opens the tool from the tasks list as the user does.
void openFromTasks(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет пола по грунту");
}

// Chooses an outline in the picker and types its lengths there, then "Выход".
void enterLengths(const QString& schemeImage, const QStringList& lengths)
{
    click(*ground().Button2);
    ASSERT_TRUE(picker().visible());
    ASSERT_TRUE(picker().find<kv::Image>(schemeImage)->userClick());
    const auto edits = picker().lengthEdits();
    for (int i = 0; i < lengths.size(); ++i)
        type(*edits[static_cast<std::size_t>(i)], lengths[i]);
    click(*picker().Button1);
}

} // namespace

TEST(FloorOnGroundWindow, StandAloneRectangleFromTheTasksList)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Расчет сопротивления теплопередаче по грунту");
    EXPECT_TRUE(f.Button9->visible());
    EXPECT_FALSE(f.Button7->visible());
    EXPECT_FALSE(f.Button8->visible());
    EXPECT_EQ(f.scheme(), 1);
    EXPECT_TRUE(f.Image2->visible());
    EXPECT_EQ(visibleLengths(f.lengthEdits()), (QStringList{"Edit1", "Edit2"}));
    EXPECT_FALSE(f.Label3->visible());
    EXPECT_EQ(f.Edit1->text(), "15");
    EXPECT_EQ(f.Edit2->text(), "45");
    EXPECT_TRUE(f.Edit1->readOnly());

    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"240", "192", "160", "99", "691", "4,42", "3,8"}));

    // The basement: the ground 3 m above the floor, walls of 0,5 m.
    type(*f.Edit7, "3");
    type(*f.Edit8, "0,5");
    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"248", "228", "200", "304", "980", "5,35", "4,6"}));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*f.Button9);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(results(f), QStringList(7, QString()));
    // The inputs and the scheme stay for the next opening.
    choose(*p.program().form20().ListBox1, "Расчет пола по грунту");
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit7->text(), "3");
}

TEST(FloorOnGroundWindow, EveryTasksClickRestoresTheStandAloneButtons)
{
    TestProgram p;
    TForm66& f = ground();
    f.setForInsertion();
    f.show();
    EXPECT_TRUE(f.Button8->visible());
    EXPECT_FALSE(f.Button9->visible());
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Определение точки росы");
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(f.Button9->visible());
    EXPECT_FALSE(f.Button7->visible());
    EXPECT_FALSE(f.Button8->visible());
}

TEST(FloorOnGroundWindow, PickerCarriesTheOutlineAndItsLengths)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    click(*f.Button2);
    TForm67& s = picker();
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(s.caption(), "Схемы зданий");
    EXPECT_EQ(s.Edit1->text(), "15"); // copied in when the picker opens
    EXPECT_EQ(s.Edit2->text(), "45");
    EXPECT_EQ(visibleLengths(s.lengthEdits()), QStringList()); // nothing chosen yet

    ASSERT_TRUE(s.Image2->userClick()); // the L outline
    EXPECT_TRUE(s.Image6->visible());
    EXPECT_FALSE(s.Image5->visible());
    EXPECT_EQ(visibleLengths(s.lengthEdits()), (QStringList{"Edit1", "Edit2", "Edit3", "Edit4"}));
    EXPECT_EQ(visibleLengths(f.lengthEdits()), (QStringList{"Edit1", "Edit2", "Edit3", "Edit4"}));
    EXPECT_TRUE(f.Image3->visible());
    EXPECT_FALSE(f.Image2->visible());
    EXPECT_EQ(f.scheme(), 2);

    type(*s.Edit1, "20");
    type(*s.Edit2, "30");
    type(*s.Edit3, "8");
    type(*s.Edit4, "10");
    // Closed from its frame, the picker hands the lengths back as its "Выход" does.
    ASSERT_TRUE(s.userClose());
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Edit4->text(), "10");

    click(*f.Button2);
    EXPECT_EQ(s.Edit1->text(), "20"); // the window's lengths again
    type(*s.Edit1, "15");
    click(*s.Button1);
    EXPECT_EQ(f.Edit1->text(), "15");
    click(*f.Button2);
    type(*s.Edit1, "20");
    type(*s.Edit2, "30");
    type(*s.Edit3, "8");
    type(*s.Edit4, "10");
    click(*s.Button1);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Edit4->text(), "10");

    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"208", "152", "44", "0", "404", "3,42", "2,94"}));
    type(*f.Edit7, "3");
    type(*f.Edit8, "0,5");
    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"216", "188", "160", "79", "643", "4,44", "3,82"}));
}

TEST(FloorOnGroundWindow, UAndTOutlines)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    enterLengths("Image3", {"40", "30", "30", "12", "12", "12"});
    EXPECT_EQ(visibleLengths(f.lengthEdits()).size(), 6);
    type(*f.Edit7, "1,5");
    type(*f.Edit8, "0,4");
    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"376,6", "321,6", "289,6", "145,64", "1133,44", "4,48", "3,86"}));

    // The hidden lengths keep their values when another outline is chosen.
    enterLengths("Image4", {"30", "20", "10", "12"});
    EXPECT_EQ(f.Edit5->text(), "12");
    EXPECT_FALSE(f.Edit5->visible());
    type(*f.Edit7, "0");
    type(*f.Edit8, "0");
    click(*f.Button1);
    EXPECT_EQ(results(f), (QStringList{"256", "192", "124", "0", "572", "3,73", "3,21"}));
}

TEST(FloorOnGroundWindow, ClickingThePictureMovesToTheNextScheme)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    kv::Image* pictures[] = {f.Image2, f.Image3, f.Image4, f.Image5};
    for (int k = 1; k <= 4; ++k) {
        ASSERT_EQ(f.scheme(), k);
        ASSERT_TRUE(pictures[k - 1]->userClick());
        const int next = k % 4 + 1;
        EXPECT_EQ(f.scheme(), next);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pictures[i]->visible(), i + 1 == next) << k;
        EXPECT_EQ(visibleLengths(f.lengthEdits()).size(), next == 3 ? 6 : next == 1 ? 2 : 4);
        // The picker's check mark follows.
        EXPECT_TRUE(picker().find<kv::Image>(QStringLiteral("Image%1").arg(next + 4))->visible());
    }
}

// A refused "Расчет" changes nothing shown; the results of the inputs before went as
// an input was typed, so no resistance of other inputs is inserted into the floor.
TEST(FloorOnGroundWindow, RefusedInputsChangeNothingShown)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    click(*f.Button1);
    const QStringList before = results(f);

    type(*f.Edit7, "4,01");
    EXPECT_EQ(results(f), QStringList(before.size(), QString()));
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Высота грунта над уровнем пола не должна быть более 4 метров");
    EXPECT_EQ(results(f), QStringList(before.size(), QString()));
    type(*f.Edit7, "4");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_NE(results(f), before);

    type(*f.Edit7, "два");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "'два' не является правильным числом");

    type(*f.Edit7, "0");
    enterLengths("Image1", {"0", "45"});
    const QStringList shown = results(f);
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Значения не должны быть нулевыми");
    EXPECT_EQ(results(f), shown);

    // The lengths are checked before the height.
    enterLengths("Image2", {"10", "5", "6", "3"});
    type(*f.Edit7, "5");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Значения длин введены не корректно");
}

TEST(FloorOnGroundWindow, OutlineWithoutZonesShowsNoResult)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    click(*f.Button1);
    // A negative width passes the check but leaves no zone to join.
    enterLengths("Image2", {"10", "10", "-10", "2"});
    click(*f.Button1);
    EXPECT_TRUE(p.messages().last().startsWith("Площади зон пола по этой схеме равны нулю"));
    EXPECT_EQ(results(f), QStringList(7, QString()));
}

// Walls thicker than the outline leaves room for would give a zone of negative area.
TEST(FloorOnGroundWindow, WallsTooThickForTheOutlineShowNoResult)
{
    TestProgram p;
    openFromTasks(p);
    TForm66& f = ground();
    click(*f.Button1);
    for (const char* thickness : {"8", "7,6"}) { // inner sides -1 × 29 and -0,2 × 29,8
        type(*f.Edit8, thickness);
        p.messages().clear();
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Толщина стен слишком велика для этих длин: площадь зоны получается отрицательной"})
            << thickness;
        EXPECT_EQ(results(f), QStringList(7, QString())) << thickness;
    }
    paste(*f.Edit8, "-0,5");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Толщина стен не может быть отрицательной"});
    type(*f.Edit8, "0,5");
    type(*f.Edit7, "3");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(results(f)[5], "5,35");
}

TEST(FloorOnGroundWindow, InsertsTheResultAsAFloorLayer)
{
    TestProgram p;
    pv().floorLayerCount = 0;
    TForm5& constructions = program().form5();
    constructions.show();
    click(*constructions.Button10);
    TForm66& f = ground();
    ASSERT_TRUE(f.visible());
    EXPECT_TRUE(f.Button7->visible());
    EXPECT_TRUE(f.Button8->visible());
    EXPECT_FALSE(f.Button9->visible());
    EXPECT_EQ(pv().envelopeElement, 3);

    click(*f.Button8);
    EXPECT_EQ(p.messages().last(), "Значение не определено. Произведите расчет");
    EXPECT_TRUE(f.visible());

    click(*f.Button1);
    click(*f.Button8);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(results(f), QStringList(7, QString()));
    EXPECT_EQ(constructions.Edit1->text(), "1");
    EXPECT_EQ(constructions.Edit32->text(), "4,42");
    EXPECT_EQ(constructions.Memo11->text(), "Расчет по грунту");
    EXPECT_EQ(constructions.Edit22->text(), "1");
    EXPECT_EQ(constructions.Edit23->text(), "4,42");
    EXPECT_EQ(pv().floorLayerCount, 1);

    // "Выход без вставки" leaves the constructions as they are.
    click(*constructions.Button10);
    click(*f.Button1);
    click(*f.Button7);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(results(f), QStringList(7, QString()));
    EXPECT_EQ(pv().floorLayerCount, 1);
}

// The window opened from one object's layered constructions and left with its result
// when the selection moved: opened from another object's constructions, it inserts
// nothing calculated for the first.
TEST(FloorOnGroundWindow, AResultOfOneObjectIsNotInsertedIntoAnother)
{
    TestProgram p;
    const QString school = sampleObject();
    createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), "Дом 2", "6000");
    choose(*p.form1().ListBox1, school);
    ASSERT_EQ(&walkSelectedTo(p, 3), &program().form5());
    TForm66& f = ground();
    click(*program().form5().Button10);
    ASSERT_TRUE(f.visible());
    click(*f.Button1);
    ASSERT_EQ(f.Edit18->text(), "4,42");

    p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Дом 2");
    ASSERT_FALSE(f.visible()) << p.messages().texts().join("|").toStdString();
    p.messages().clear();

    ASSERT_EQ(&walkSelectedTo(p, 3), &program().form5());
    TForm5& house = program().form5();
    const QString floorLayers = house.Memo11->text();
    click(*house.Button10);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(results(f), QStringList(7, QString()));
    click(*f.Button8);
    EXPECT_EQ(p.messages().last(), "Значение не определено. Произведите расчет");
    EXPECT_EQ(house.Memo11->text(), floorLayers);
}
