#pragma once
// The doors of the main window that move the list's selection off an object, and two
// houses to walk them between, as the object-window tests use them.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace kvtest {

inline const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");

inline void createHouse(TestProgram& p, const QString& name, const QString& volume) { createObject(p, kHouseType, name, volume); }

inline QString selection(TestProgram& p) { return p.form1().StatusBar1->panelText(0); }

inline QString chosenLine(TestProgram& p)
{
    const kv::ListBox& list = *p.form1().ListBox1;
    return list.itemIndex() < 0 ? QString() : list.item(list.itemIndex());
}

// The windows shown, but the about box: it is a window of no object, shown at each
// start and closed by its own timer once an event loop runs.
inline QStringList shownWindows()
{
    QStringList out;
    for (kv::Form* f : kv::Form::shownForms())
        if (f->caption() != "О программе")
            out << f->caption();
    return out;
}

// The ways the main list's selection leaves "Дом 1".
enum class Door { Click, Create, Copy, Restore };

inline const char* doorName(Door d)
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
inline void goThrough(TestProgram& p, Door d)
{
    switch (d) {
    case Door::Click:
        choose(*p.form1().ListBox1, "Дом 2");
        break;
    case Door::Create:
        createHouse(p, "Дом 3", "4000");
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
        createHouse(p, "Дом 2", "6000");
        two = DM->mainNom->asInteger();
        createHouse(p, "Дом 1", "5000");
        one = DM->mainNom->asInteger();
        p.form1().N23Click(); // an archive for the restore
        p.messages().clear();
    }
};


} // namespace kvtest
