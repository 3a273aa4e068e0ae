// What the ventilation window hands to the input window follows what the auditor
// keeps.
#include "data/dm.h"
#include "tests/heating/heating_support.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }

// What the ventilation window hands to the input window (q_v and the design load at
// the building's volume) follows what the auditor keeps: "Выход" → "Нет" takes it
// back, "Да" keeps it with the row saved, and an empty volume gives an empty load.
TEST(VentilationHandoff, TheHandBackFollowsWhatTheAuditorKeeps)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    // The object's stored ventilation row has no volume.
    click(*input.Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    click(*f.Button4);
    p.messages().clear();
    ASSERT_TRUE(DM->fo0v->locate("Soot", {1}, false));
    setObjectRow(*DM->fo0v, {{"V", QVariant()}});
    click(*input.Button8);
    ASSERT_TRUE(f.Edit3->text().isEmpty());
    ASSERT_FALSE(f.Edit3->readOnly());
    const QString qv = input.Edit86->text();
    const QString load = input.Edit62->text();
    const double volume = input.systemFigures().volume;

    // Typed and thrown away: the input window shows what it showed.
    for (const char* typed : {"5", "5000"}) {
        SCOPED_TRACE(typed);
        type(*f.Edit3, typed);
        // Handed over while the window is open.
        EXPECT_EQ(input.Edit86->text(), f.Edit7->text());
        EXPECT_FALSE(input.Edit62->text().isEmpty());
        p.messages().answer(kv::Answer::No);
        click(*f.Button1);
        EXPECT_FALSE(f.visible());
        EXPECT_EQ(input.Edit86->text(), qv);
        EXPECT_EQ(input.Edit62->text(), load);
        EXPECT_EQ(input.systemFigures().volume, volume);
        EXPECT_TRUE(input.unsavedGroups().empty());
        click(*input.Button8);
    }

    // Erased key by key: no volume, no load (not the load of the last digit left).
    type(*f.Edit3, "5000");
    const QString loadOf5000 = input.Edit62->text();
    ASSERT_FALSE(loadOf5000.isEmpty());
    ASSERT_TRUE(f.Edit3->userType("\b\b\b"));
    EXPECT_EQ(input.Edit62->text(), "0") << input.Edit62->text().toStdString(); // 5 m³
    ASSERT_TRUE(f.Edit3->userType("\b"));
    ASSERT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_TRUE(input.Edit62->text().isEmpty());

    // Kept: "Да" saves the row with the volume, and the input window keeps q_v and the
    // load it was handed, to be stored with its own group.
    type(*f.Edit3, "5000");
    const QString handedQv = input.Edit86->text();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(input.Edit62->text(), loadOf5000);
    EXPECT_EQ(input.Edit86->text(), handedQv);
    ASSERT_TRUE(DM->fo0v->locate("Soot", {1}, false));
    EXPECT_EQ(DM->fo0vV->asString(), "5000");
}

} // namespace
