// What a window keeps typed per object tells what the user typed himself from what
// the program put there: only the first would be lost at the program's end.
#include "ui_test.h"

#include "platform/ui/calculated.h"
#include "platform/ui/typed_memory.h"

using namespace kv;

namespace {

class TypedMemoryTest : public kvtest::UiTest {};

// A cost sheet: the cost typed, the total its handler writes, a choice, a check box.
class Sheet : public Form {
public:
    Sheet() : Form("Form83")
    {
        Cost = new Edit(this, "Cost", "0");
        Total = new Edit(this, "Total", "0");
        Kind = new ComboBox(this, "Kind");
        Kind->setItems({"А", "Б"});
        Kind->setItemIndex(0);
        Mounted = new CheckBox(this, "Mounted", "монтаж");
        Calculate = new Button(this, "Calculate", "Расчет");
        Cost->OnChange = [this] { Total->setText(Cost->text()); };
        Calculate->OnClick = [this] { Total->setText("999"); };
    }
    Edit* Cost;
    Edit* Total;
    ComboBox* Kind;
    CheckBox* Mounted;
    Button* Calculate;
};

} // namespace

TEST_F(TypedMemoryTest, OnlyWhatTheUserChangesHimselfCounts)
{
    Sheet w;
    w.show();
    TypedMemory memory(w, "A");
    int told = 0;
    w.watchTyping([&](Control&, const QString&) { ++told; });

    // The program's own figures, a handler's result and a calculation are not typed.
    w.Cost->setText("100");
    w.Mounted->setChecked(true);
    w.Calculate->userClick();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(memory.typedFor(), QStringList());

    // Typed, chosen, ticked: each gesture tells its own control only (the total its
    // handler wrote is none of them).
    w.Cost->typeText("5");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w.Total->text(), "1005");
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    // Typed back to what the program had put there: nothing to lose.
    w.Cost->userRetype("100");
    EXPECT_EQ(memory.typedFor(), QStringList());
    w.Kind->userSelect(1);
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    w.Kind->userSelect(0);
    w.Mounted->userClick();
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    w.Mounted->userClick();
    EXPECT_EQ(memory.typedFor(), QStringList());
}

TEST_F(TypedMemoryTest, WhatWasTypedIsKeptAndToldPerObject)
{
    Sheet w;
    w.show();
    TypedMemory memory(w, "A");
    w.Cost->userRetype("30000");
    memory.switchTo("B");
    EXPECT_EQ(w.Cost->text(), "0");
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    // The start B opens with was put by the program: nothing typed for B yet.
    w.Total->setText("7");
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    w.Cost->userRetype("1");
    EXPECT_EQ(memory.typedFor(), (QStringList{"B", "A"}));

    // A's own fields come back with what he typed there, counted from what they held
    // before he typed: typed back, A holds nothing to lose.
    memory.switchTo("A");
    EXPECT_EQ(w.Cost->text(), "30000");
    EXPECT_EQ(memory.typedFor(), (QStringList{"A", "B"}));
    w.Cost->userRetype("0");
    EXPECT_EQ(memory.typedFor(), QStringList{"B"});

    // B deleted: what was typed for it goes.
    memory.forget([](const QString& owner) { return owner == "B"; });
    EXPECT_EQ(memory.typedFor(), QStringList());
    memory.switchTo("B");
    EXPECT_EQ(w.Cost->text(), "0");
    EXPECT_EQ(memory.typedFor(), QStringList());
}

// A closed window moved to another object pays nothing until it is used: its fields
// keep what they hold until it is shown, reached or one of its records empties its
// results, and what is kept per object is the same as when the values were put at
// once.
TEST_F(TypedMemoryTest, AClosedWindowTakesItsObjectsValuesWhenUsed)
{
    Sheet w;
    w.show();
    TypedMemory memory(w, "A");
    CalculationRecord rec(w, "Лист");
    rec.watch(*w.Cost);
    rec.onOutdated([&w] { w.Total->setText("0"); });
    w.Cost->userRetype("30000");
    w.Calculate->userClick();
    rec.record();
    w.hide();

    memory.switchWhenUsed("B");
    EXPECT_EQ(w.Cost->text(), "30000");
    EXPECT_EQ(memory.heldFor(), "B");
    EXPECT_EQ(memory.typedFor(), QStringList{"A"});
    // Moved back before it was used: nothing to put.
    memory.switchWhenUsed("A");
    EXPECT_EQ(w.Cost->text(), "30000");
    EXPECT_EQ(memory.heldFor(), "A");

    // Shown: B's values are in before anything of the window runs.
    memory.switchWhenUsed("B");
    QString seenOnShow;
    w.OnShow = [&] { seenOnShow = w.Cost->text(); };
    w.show();
    EXPECT_EQ(seenOnShow, "0");
    w.Cost->userRetype("5");
    EXPECT_EQ(memory.typedFor(), (QStringList{"B", "A"}));
    w.OnShow = nullptr;
    w.hide();

    // Reached for its fields (as the program's accessor does): A's come back whole.
    memory.switchWhenUsed("A");
    w.holding().putHeldValuesIn();
    EXPECT_EQ(w.Cost->text(), "30000");
    EXPECT_EQ(w.Total->text(), "999");
    rec.record();

    // A record emptying its results empties those of the object the window is used
    // for, never what was kept for another.
    memory.switchWhenUsed("B");
    CalculationRecord::forgetAll();
    EXPECT_EQ(w.Cost->text(), "5");
    EXPECT_EQ(w.Total->text(), "0");
    memory.switchTo("A");
    EXPECT_EQ(w.Total->text(), "999");

    // Forgotten before it was used (A deleted): A's figures held in the fields do not
    // come back.
    memory.switchWhenUsed("B");
    memory.forget([](const QString& owner) { return owner == "A"; });
    EXPECT_EQ(w.Cost->text(), "5");
    EXPECT_EQ(memory.typedFor(), QStringList{"B"});
    memory.switchTo("A");
    EXPECT_EQ(w.Cost->text(), "0");
}
