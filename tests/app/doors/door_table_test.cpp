// Every window that saves, calculates or writes a document for an object, in every
// state it can be in (nothing typed, typed, typed after "Расчет", a "Расчет" refused),
// left by every door of the program (a click on another object, create completed or
// left, copy, delete of another object, the restore, rename, the tasks list, ending
// the program) with each answer («Да», «Нет»,
// Escape): no row of another object or of the templates changes, and an object the
// door made (a copy, a new one) holds only what the door gives it; no object appears
// that the user did not name; nothing typed goes without a question, and «Да» stores
// it for the window's own object; no question where nothing was typed; and a window
// still open still answers its "Выход". With the tasks list's hot-water templates
// open and typed into, a window of the object acting changes no template row and
// gives none of the templates' figures to the object.
//
// The windows are read from the program: a window added later is either walked here
// or named among those that hold nothing typed for an object, with the reason.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/objects.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "app/udal.h"
#include "app/viz.h"
#include "envelope/rdp.h"
#include "equipment/ngr.h"
#include "hotwater/gvsr.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "measures/mer.h"
#include "measures/izm.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/med.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "hotwater/kcn.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/smk.h"
#include "hotwater_measures/zatgv.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "measures/teo.h"
#include "envelope/eer.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "heating/ora.h"
#include "hotwater_measures/gvss.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vent.h"
#include "heating/otop.h"
#include "platform/archive/zip.h"
#include "platform/report/rtf_document.h"
#include "heating/vvo.h"
#include "tests/app/object_rows.h"
#include "tests/support/roads.h"
#include "tests/heating/heating_support.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <map>

using namespace kvtest;

namespace {

const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");
const QString kSample = QStringLiteral("Школа № 1 (образец)");
const QString kOther = QStringLiteral("Дом 2");
const QString kOtherVolume = QStringLiteral("6000");
// Typed as the templates' number of consumers of their first group: a figure no
// window of the object is given.
const QString kTemplatesTyped = QStringLiteral("41");

QString joined(TestProgram& p) { return p.messages().texts().join(" | "); }

int nomOf(const QString& name)
{
    kv::Query q(DM->database());
    q.addSql("select Nom from main where Nam = :n");
    q.bind("n", name);
    q.open();
    return q.eof() ? -1 : q.value(0).toInt();
}


// The audited year metered, the hot-water window calculated, the valve measure
// calculated with a pump chosen, its cost sheet opened.
void saveInput(TestProgram& p);

void openValveCosts(TestProgram& p, const QString& object)
{
    openMeteredHotWaterFor(p, object);
    saveInput(p);
    TForm59& hws = p.program().form59();
    click(*hws.Button2);
    click(*hws.Button7);
    click(*p.program().form75().Button3);
    TForm82& valves = p.program().form82();
    click(*valves.Button1);
    click(*valves.Button4);
    click(*p.program().form81().Button12);
    click(*valves.Button5);
}

// What the input window holds typed is saved, group by group, as its "Сохранить"
// buttons and their save window do: the windows opened from it then start with
// nothing unsaved around them.
void saveInput(TestProgram& p)
{
    TForm55& in = form55();
    const std::vector<std::pair<TForm55::Group, kv::Button*>> saves{{TForm55::Group::Heating, in.Button4},
                                                                      {TForm55::Group::Ventilation, in.Button10},
                                                                      {TForm55::Group::HotWater, in.Button9}};
    for (const auto& [group, button] : saves)
        if (in.unsaved(group)) {
            click(*button);
            if (p.program().form60().visible())
                click(*p.program().form60().Button1);
        }
    ASSERT_TRUE(in.unsavedGroups().empty()) << p.messages().texts().join(" | ").toStdString();
}

void meteredHotWater(TestProgram& p, const QString& object)
{
    openMeteredHotWaterFor(p, object);
    saveInput(p);
}

// The hot-water window calculated, then its list of measures.
void hotWaterMeasures(TestProgram& p, const QString& object)
{
    meteredHotWater(p, object);
    click(*p.program().form59().Button2);
    click(*p.program().form59().Button7);
}

// The same, then the mixers' measure.
void mixerMeasure(TestProgram& p, const QString& object)
{
    hotWaterMeasures(p, object);
    click(*p.program().form75().Button2);
}

void typeVentilationInputs(TForm58& f);

// The ventilation window opened from the input window, its inputs typed, calculated
// and saved, with the input window's ventilation group.
void calculatedVentilation(TestProgram& p, const QString& object)
{
    openInputFor(p, object, true, false);
    click(*form55().Button8);
    TForm58& f = p.program().form58();
    ASSERT_TRUE(f.visible()) << p.messages().texts().join(" | ").toStdString();
    typeVentilationInputs(f);
    click(*f.Button2);
    click(*f.Button4);
    // The q_v typed here is handed to the input window, which stores it with its
    // ventilation group.
    saveInput(p);
}

// The ventilation window's inputs as a user types them.
void typeVentilationInputs(TForm58& f)
{
    choose(*f.ComboBox4, "небольшой город");
    choose(*f.ComboBox2, "130/70");
    const std::vector<std::pair<kv::Edit*, const char*>> inputs{
        {f.Edit4, "1300"}, {f.Edit5, "200"}, {f.Edit6, "3"},     {f.Edit8, "2"},      {f.Edit7, "0,1"},
        {f.Edit9, "20"},   {f.Edit10, "10"}, {f.Edit23, "10"},   {f.Edit11, "5000"}, {f.Edit12, "0,25"}};
    for (const auto& [edit, text] : inputs)
        if (!edit->readOnly())
            type(*edit, text);
}

// From the technical-economic step, back to the measures list: the heat-unit
// automation ticked and its saving calculated, handed on by "Далее", then the tariff
// and the measure's cost typed and calculated. The documents of the measures then
// have a measure to print. A copy of the sample gets figures of its own (the facade
// regulation and a measure of its own naming ticked too, another tariff and costs),
// which the sample's documents must not take.
void tickAMeasure(TestProgram& p)
{
    Program& g = p.program();
    const bool other = p.form1().ListBox1->selectedText() != kSample;
    TForm15& teo = g.form15();
    ASSERT_TRUE(teo.visible()) << joined(p).toStdString();
    click(*teo.Button1); // "Назад"
    TForm12& list = g.form12();
    ASSERT_TRUE(list.visible()) << joined(p).toStdString();
    std::vector<kv::CheckBox*> ticks{list.CheckBox2};
    if (other)
        ticks.push_back(list.CheckBox3);
    for (kv::CheckBox* box : ticks)
        if (!box->checked()) {
            EXPECT_TRUE(box->userClick());
        }
    if (other) {
        EXPECT_TRUE(list.Label13->userClick()); // "8. Другие мероприятия:"
        TForm23& named = g.form23();
        if (!named.rowBox(1)->checked()) {
            EXPECT_TRUE(named.rowBox(1)->userClick());
        }
        type(*named.nameEdit(1), "Промывка системы отопления");
        type(*named.savingEdit(1), "6");
        click(*named.Button1); // "Выход"
    }
    click(*list.Button2); // "Расчет"
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(teo.visible()) << joined(p).toStdString();
    type(*teo.Edit1, other ? "1700" : "1300");
    type(*teo.row(3).cost, other ? "7" : "5");
    if (other) {
        type(*teo.row(4).cost, "4");
        type(*teo.row(8).cost, "3");
    }
    click(*teo.Button3); // "Расчет"
}

} // namespace

// The windows walked, and the windows of the program named with why they hold nothing
// typed for an object. Each window of the program is in one of them.
namespace {

using Open = std::function<void(TestProgram&, const QString& object)>;
using EditOf = std::function<kv::Edit*(Program&)>;
using ButtonOf = std::function<kv::Button*(Program&)>;

struct ObjectWindow {
    const char* name; // the window's name, as windows() lists it
    // Opens the window for the object, selected in the list.
    Open open;
    // A field the user types into, and what; then a "Расчет" where the window has one,
    // and a value in a field that it refuses.
    EditOf input;
    QString value;
    ButtonOf calculate;
    EditOf refusedInput;
    QString refusedValue;
    ButtonOf exit;
    // The object the window is opened for: a house of the session, or the sample where
    // the road needs its stored year.
    bool sample = false;
    // What the window's "Выход" needs before it lets the user go.
    std::function<void(Program&)> beforeExit = {};
    // What the window stores, where it has no "Расчет" that does (its "Расчет"
    // otherwise), pressed once the door is passed with the window still open.
    std::function<void(TestProgram&)> act = {};
    // The road to the window ticks a measure in the measures list: with nothing typed
    // in the window itself, the list still holds that tick and asks about it.
    bool roadTicksAMeasure = false;
    // What the user gives the window before its document can be printed (the same
    // after every history), where opening it and its "Расчет" are not enough.
    std::function<void(TestProgram&)> readyToPrint = {};
    // What makes the value typed the window's own, where typing alone does not (a
    // layer inserted with the conductivity typed): its «Да» then stores it.
    std::function<void(Program&)> takeTyped = {};
};

const std::vector<ObjectWindow>& objectWindows()
{
    static const std::vector<ObjectWindow> table{
        // The systems analysis.
        {"Form55",
         [](TestProgram& p, const QString& o) { openInputFor(p, o, false, false); },
         [](Program& g) { return g.form55().consumptionFields()[0]; }, "777", nullptr, nullptr, {},
         [](Program& g) { return g.form55().Button1; }, false, {},
         [](TestProgram& p) {
             click(*form55().Button4);
             if (p.program().form60().visible())
                 click(*p.program().form60().Button1);
         }},
        {"Form59",
         [](TestProgram& p, const QString& o) {
             openInputFor(p, o, false, true);
             click(*form55().Button3);
         },
         [](Program& g) { return g.form59().Edit4; }, "30", [](Program& g) { return g.form59().Button2; },
         [](Program& g) { return g.form59().Edit17; }, "", [](Program& g) { return g.form59().Button1; }, false, {},
         {}, false,
         // Its report compares with the metered year: typed in the input window.
         [](TestProgram& p) {
             typeMeteredHotWaterYear(form55());
             click(*p.program().form59().Button2);
         }},
        {"Form85",
         [](TestProgram& p, const QString& o) {
             openInputFor(p, o, false, true);
             click(*form55().Button3);
             click(*p.program().form59().Button8);
         },
         [](Program& g) { return g.form85().Edit2; }, "37", [](Program& g) { return g.form85().Button15; },
         [](Program& g) { return g.form85().Edit2; }, "", [](Program& g) { return g.form85().Button14; }},
        {"Form54",
         [](TestProgram& p, const QString& o) {
             choose(*p.form1().ListBox1, o);
             click(*p.form1().N27);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form54().Button1; }},
        {"Form57",
         [](TestProgram& p, const QString& o) {
             openInputFor(p, o, false, false);
             click(*form55().Button7);
         },
         [](Program& g) { return g.form57().Edit4; }, "18", [](Program& g) { return g.form57().Button1; },
         [](Program& g) { return g.form57().Edit4; }, "", [](Program& g) { return g.form57().Button2; }},
        {"Form58",
         [](TestProgram& p, const QString& o) {
             openInputFor(p, o, true, false);
             click(*form55().Button8);
         },
         [](Program& g) { return g.form58().Edit4; }, "100", [](Program& g) { return g.form58().Button2; },
         [](Program& g) { return g.form58().Edit6; }, "", [](Program& g) { return g.form58().Button1; }, false, {}, {},
         false,
         [](TestProgram& p) {
             typeVentilationInputs(p.program().form58());
             click(*p.program().form58().Button2);
             type(*p.program().form58().Edit28, "20000"); // the supply air the report compares
         }},
        {"Form73",
         [](TestProgram& p, const QString& o) {
             calculatedVentilation(p, o);
             click(*p.program().form58().Button6);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form73().Button6; }},
        {"Form70",
         [](TestProgram& p, const QString& o) {
             calculatedVentilation(p, o);
             click(*p.program().form58().Button6);
             click(*p.program().form73().Button1);
         },
         [](Program& g) { return g.form70().Edit11; }, "1450", nullptr, nullptr, {},
         [](Program& g) { return g.form70().Button2; }, false, {}, {}, false,
         // The regulators the equipment sheet counts for the unit's air, a supply drive
         // chosen in the catalog with its actual price, and the drives' cost sheet:
         // the document prices them all. For the other object more is costed (other
         // equipment, the drive's design), which its own document must not take.
         [](TestProgram& p) {
             Program& g = p.program();
             const bool other = p.form1().ListBox1->selectedText() == kOther;
             TForm70& m = g.form70();
             type(*m.Edit18, "П1");
             type(*m.Edit11, "1450");
             type(*m.Edit10, "20");
             click(*m.Button3);
             TForm71& sheet = g.form71();
             if (sheet.visible()) {
                 EXPECT_TRUE(sheet.Label5->userClick()); // the indicative prices taken
                 type(*sheet.Edit9, "3000");            // the supply regulator's price
                 if (other) {
                     type(*sheet.Edit46, "Шкаф автоматики");
                     type(*sheet.Edit44, "9000");
                     type(*sheet.Edit45, "2");
                 }
                 click(*sheet.Button2);
                 click(*sheet.Button1);
             }
             type(*m.Edit5, "150000");
             click(*m.Button4);
             if (g.form72().visible()) {
                 if (other)
                     type(*g.form72().Edit7, "50000");
                 click(*g.form72().Button1);
             }
         }},
        {"Form74",
         [](TestProgram& p, const QString& o) {
             calculatedVentilation(p, o);
             click(*p.program().form58().Button6);
             click(*p.program().form73().Button2);
         },
         [](Program& g) { return g.form74().Edit11; }, "1450", [](Program& g) { return g.form74().Button3; },
         nullptr, {}, [](Program& g) { return g.form74().Button2; }, false, {}, {}, false,
         // The unit sized by "Обновить расчет" and its actual costs typed: the document
         // prices the measure. For the other object the cables are costed too, which
         // its own document must not take.
         [](TestProgram& p) {
             TForm74& m = p.program().form74();
             type(*m.Edit18, "П1");
             type(*m.Edit11, "1450");
             click(*m.Button3);
             type(*m.Edit8, "100000");
             type(*m.Edit14, "50000");
             if (p.form1().ListBox1->selectedText() == kOther)
                 type(*m.Edit19, "30000");
         }},
        {"Form75",
         [](TestProgram& p, const QString& o) {
             hotWaterMeasures(p, o);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form75().Button1; }},
        {"Form87",
         [](TestProgram& p, const QString& o) {
             hotWaterMeasures(p, o);
             click(*p.program().form75().Button4);
         },
         [](Program& g) { return g.form87().Edit25; }, "50", [](Program& g) { return g.form87().Button1; },
         [](Program& g) { return g.form87().Edit25; }, "", [](Program& g) { return g.form87().Button2; }, false, {},
         {}, false,
         // The mixer the catalog shows first chosen: another use of the catalog
         // leaves neither its row nor its choice here.
         [](TestProgram& p) {
             click(*p.program().form87().Button4);
             if (p.program().form84().visible())
                 click(*p.program().form84().Button7);
             click(*p.program().form87().Button5);
             TForm88& c = p.program().form88();
             if (!c.visible())
                 return;
             type(*c.Edit19, "6000");
             type(*c.Edit3, "10");
             type(*c.Edit32, "1450");
             click(*c.Button1);
         }},
        {"Form83", [](TestProgram& p, const QString& o) { openValveCosts(p, o); },
         [](Program& g) { return g.form83().Edit7; }, "30000", nullptr, nullptr, {},
         [](Program& g) { return g.form83().Button1; }, false,
         // Its "Выход" asks for the tariff the measure's payback reads (so do the other
         // cost sheets').
         [](Program& g) {
             type(*g.form83().Edit32, "1450");
         }},
        {"Form89",
         [](TestProgram& p, const QString& o) {
             meteredHotWater(p, o);
             click(*p.program().form59().Button10);
         },
         [](Program& g) { return g.form89().Edit1; }, "4", nullptr, nullptr, {},
         [](Program& g) { return g.form89().Button2; }},
        {"Form82",
         [](TestProgram& p, const QString& o) {
             hotWaterMeasures(p, o);
             click(*p.program().form75().Button3);
         },
         // (Its days are the hot-water calculation's, put in at each opening.)
         [](Program& g) { return g.form82().Edit3; }, "0,5", [](Program& g) { return g.form82().Button1; },
         [](Program& g) { return g.form82().Edit3; }, "", [](Program& g) { return g.form82().Button2; }, false, {},
         {}, false,
         [](TestProgram& p) {
             TForm82& valves = p.program().form82();
             click(*valves.Button4);
             if (p.program().form81().visible())
                 click(*p.program().form81().Button12);
             click(*valves.Button5);
             TForm83& c = p.program().form83();
             if (!c.visible())
                 return;
             type(*c.Edit7, "30000");
             type(*c.Edit32, "1450");
             click(*c.Button1);
         }},
        {"Form88",
         [](TestProgram& p, const QString& o) {
             hotWaterMeasures(p, o);
             click(*p.program().form75().Button4);
             click(*p.program().form87().Button1);
             click(*p.program().form87().Button4); // the mixer chosen in the catalog
             click(*p.program().form84().Button7);
             click(*p.program().form87().Button5);
         },
         [](Program& g) { return g.form88().Edit19; }, "30000", nullptr, nullptr, {},
         [](Program& g) { return g.form88().Button1; }, false,
         [](Program& g) { type(*g.form88().Edit32, "1450"); }},
        {"Form76",
         [](TestProgram& p, const QString& o) {
             mixerMeasure(p, o);
         },
         [](Program& g) { return g.form76().Edit1; }, "150", [](Program& g) { return g.form76().Button15; },
         nullptr, {}, [](Program& g) { return g.form76().Button4; }, false, {}, {}, false,
         [](TestProgram& p) {
             Program& g = p.program();
             click(*g.form76().Button17);
             if (g.form80().visible()) {
                 click(*g.form80().Button1);
                 click(*g.form80().Button2);
             }
             click(*g.form76().Button15);
             click(*g.form76().Button12);
             if (g.form77().visible()) {
                 type(*g.form77().Edit1, "150");
                 type(*g.form77().Edit2, "100");
                 click(*g.form77().Button2);
                 if (g.form19().visible())
                     click(*g.form19().Button8);
                 click(*g.form77().Button1);
             }
             click(*g.form76().Button13);
             if (g.form78().visible()) {
                 type(*g.form78().Edit19, "1450");
                 type(*g.form78().Edit7, "30000");
                 type(*g.form78().Edit18, "400000");
                 click(*g.form78().Button1);
             }
         }},
        {"Form80",
         [](TestProgram& p, const QString& o) {
             mixerMeasure(p, o);
             click(*p.program().form76().Button17);
         },
         // (Its days are the hot-water calculation's, put in at each opening.)
         [](Program& g) { return g.form80().Edit3; }, "0,5", [](Program& g) { return g.form80().Button1; },
         [](Program& g) { return g.form80().Edit3; }, "", [](Program& g) { return g.form80().Button2; }},
        {"Form79",
         [](TestProgram& p, const QString& o) {
             mixerMeasure(p, o);
             click(*p.program().form76().Button16);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form79().Button1; }},
        {"Form77",
         [](TestProgram& p, const QString& o) {
             mixerMeasure(p, o);
             click(*p.program().form76().Button15);
             click(*p.program().form76().Button12);
         },
         [](Program& g) { return g.form77().Edit1; }, "100", [](Program& g) { return g.form77().Button2; },
         [](Program& g) { return g.form77().Edit1; }, "", [](Program& g) { return g.form77().Button1; }},
        {"Form78",
         [](TestProgram& p, const QString& o) {
             mixerMeasure(p, o);
             click(*p.program().form76().Button15);
             click(*p.program().form76().Button12); // the circulation pump chosen
             click(*p.program().form77().Button2);
             click(*p.program().form77().Button1);
             click(*p.program().form76().Button13);
         },
         [](Program& g) { return g.form78().Edit7; }, "30000", nullptr, nullptr, {},
         [](Program& g) { return g.form78().Button1; }, false,
         [](Program& g) { type(*g.form78().Edit19, "1450"); }},
        {"Form71",
         [](TestProgram& p, const QString& o) {
             calculatedVentilation(p, o);
             click(*p.program().form58().Button6);
             click(*p.program().form73().Button1);
             click(*p.program().form70().Button3);
         },
         [](Program& g) { return g.form71().Edit6; }, "1000", nullptr, nullptr, {},
         [](Program& g) { return g.form71().Button1; }},
        {"Form72",
         [](TestProgram& p, const QString& o) {
             calculatedVentilation(p, o);
             click(*p.program().form58().Button6);
             click(*p.program().form73().Button1);
             click(*p.program().form70().Button4);
         },
         [](Program& g) { return g.form72().Edit7; }, "1000", nullptr, nullptr, {},
         [](Program& g) { return g.form72().Button1; }},
        // The building calculation.
        {"Form9", [](TestProgram& p, const QString&) { walkSelectedTo(p, 5); },
         [](Program& g) { return g.form9().Edit20; }, "17", [](Program& g) { return g.form9().Button4; },
         [](Program& g) { return g.form9().Edit20; }, "", [](Program& g) { return g.form9().Button5; }, false},
        {"Form12", [](TestProgram& p, const QString&) { walkSelectedTo(p, 7); },
         [](Program& g) { return g.form12().Edit2; }, "660", [](Program& g) { return g.form12().Button2; },
         [](Program& g) { return g.form12().Edit3; }, "", [](Program& g) { return g.form12().Button6; }, true},
        // Its inputs are chosen from lists, its fields are read-only: nothing is typed.
        {"Form2", [](TestProgram& p, const QString&) { walkSelectedTo(p, 0); }, nullptr, {}, nullptr, nullptr, {},
         [](Program& g) { return g.form2().Button2; }, false},
        {"Form11", [](TestProgram& p, const QString&) { walkSelectedTo(p, 6); },
         [](Program& g) { return g.form11().Edit2; }, "0,7", [](Program& g) { return g.form11().Button5; },
         [](Program& g) { return g.form11().Edit2; }, "", [](Program& g) { return g.form11().Button2; }, true},
        {"Form15", [](TestProgram& p, const QString&) { walkSelectedTo(p, 8); },
         [](Program& g) { return g.form15().Edit1; }, "1450", [](Program& g) { return g.form15().Button3; },
         [](Program& g) { return g.form15().Edit1; }, "", [](Program& g) { return g.form15().Button2; }, true},
        // Its fields are the earlier steps' figures, read-only: nothing is typed.
        {"Form4", [](TestProgram& p, const QString&) { walkSelectedTo(p, 1); }, nullptr, {}, nullptr, nullptr, {},
         [](Program& g) { return g.form4().Button2; }, false},
        {"Form6", [](TestProgram& p, const QString&) { walkSelectedTo(p, 2); },
         [](Program& g) { return g.form6().Edit12; }, "3", nullptr, nullptr, {},
         [](Program& g) { return g.form6().Button3; }, false},
        // A thickness typed in the picker and not inserted is no part of the
        // constructions: nothing to ask about. The conductivity typed goes in with
        // «вставить».
        {"Form5",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 3);
             type(*p.program().form5().Edit32, "0,1");
         },
         [](Program& g) { return g.form5().Edit1; }, "0,5", nullptr, nullptr, {},
         [](Program& g) { return g.form5().Button9; }, false, {}, {}, false, {},
         [](Program& g) { click(*g.form5().Button2); }},
        {"Form17",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 7);
             click(*p.program().form12().Button11);
         },
         [](Program& g) { return g.form17().Edit1; }, "5", nullptr, nullptr, {},
         [](Program& g) { return g.form17().Button1; }, true},
        {"Form23",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 7);
             EXPECT_TRUE(p.program().form12().Label13->userClick());
         },
         [](Program& g) { return g.form23().Edit6; }, "5", nullptr, nullptr, {},
         [](Program& g) { return g.form23().Button1; }, true},
        {"Form52",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 8);
             click(*p.program().form15().Button9);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form52().Button2; }, true, {}, {}, false,
         // A measure ticked and costed, the window opened anew by "Отчеты": its
         // «Мероприятия» and the measure's button print documents, not a refusal.
         [](TestProgram& p) {
             Program& g = p.program();
             click(*g.form52().Button2);
             tickAMeasure(p);
             click(*g.form15().Button9);
         }},
        {"Form53",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 8);
             click(*p.program().form15().Button10);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form53().Button1; }, true, {}, {}, false,
         // A measure ticked and costed; the classification, the analysis, the
         // measure's report and the list of measures made through the report
         // documents, then ticked in the window opened anew: the report joins them.
         [](TestProgram& p) {
             Program& g = p.program();
             click(*g.form53().Button1);
             tickAMeasure(p);
             click(*g.form15().Button9);
             if (g.form52().visible()) {
                 for (kv::Button* document : {g.form52().Button8, g.form52().Button10, g.form52().Button1,
                                              g.form52().Button7})
                     click(*document);
                 click(*g.form52().Button2);
             }
             click(*g.form15().Button10);
             TForm53& report = g.form53();
             for (kv::CheckBox* section : {report.CheckBox1, report.CheckBox3, report.CheckBox4, report.CheckBox9})
                 if (section->enabled() && !section->checked()) {
                     EXPECT_TRUE(section->userClick());
                 }
         }},
        // The characteristics step has neither "Выход" nor a close icon: its "Назад"
        // leaves it.
        {"Form7", [](TestProgram& p, const QString&) { walkSelectedTo(p, 4); }, nullptr, {}, nullptr, nullptr, {},
         [](Program& g) { return g.form7().Button4; }, false},
        {"Form47",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 7);
             TForm12& list = p.program().form12();
             if (!list.CheckBox2->checked()) {
                 EXPECT_TRUE(list.CheckBox2->userClick());
             }
             EXPECT_TRUE(list.Label3->userClick());
         },
         [](Program& g) { return g.form47().Edit1; }, "0,9", [](Program& g) { return g.form47().Button1; },
         [](Program& g) { return g.form47().Edit1; }, "", [](Program& g) { return g.form47().Button2; }, true, {},
         {}, true},
        {"Form48",
         [](TestProgram& p, const QString&) {
             walkSelectedTo(p, 7);
             TForm12& list = p.program().form12();
             if (!list.CheckBox2->checked()) {
                 EXPECT_TRUE(list.CheckBox2->userClick());
             }
             EXPECT_TRUE(list.Label3->userClick());
             EXPECT_TRUE(p.program().form47().CheckBox4->userClick());
         },
         [](Program& g) { return g.form48().Edit1; }, "2", nullptr, nullptr, {},
         [](Program& g) { return g.form48().Button1; }, true, {}, {}, true},
        {"Form51",
         [](TestProgram& p, const QString& o) {
             choose(*p.form1().ListBox1, o);
             click(*p.form1().N26);
         },
         nullptr, {}, nullptr, nullptr, {}, [](Program& g) { return g.form51().Button1; }},
    };
    return table;
}

enum class Door { Click, Create, CreateLeft, Copy, Delete, Restore, Rename, Tasks, MainExit };

const std::vector<Door>& allDoors()
{
    static const std::vector<Door> doors{Door::Click,   Door::Create, Door::CreateLeft, Door::Copy,    Door::Delete,
                                         Door::Restore, Door::Rename, Door::Tasks,      Door::MainExit};
    return doors;
}

const char* doorName(Door d)
{
    switch (d) {
    case Door::Click: return "a click on another object";
    case Door::Create: return "create completed";
    case Door::CreateLeft: return "create left without saving";
    case Door::Copy: return "a copy";
    case Door::Delete: return "delete of another object";
    case Door::Restore: return "the menu restore";
    case Door::Rename: return "a rename";
    case Door::Tasks: return "the tasks list's hot-water templates";
    case Door::MainExit: return "the main Выход";
    }
    return "";
}

enum class State { Nothing, Typed, TypedAfterCalculation, RefusedCalculation };

const char* stateName(State s)
{
    switch (s) {
    case State::Nothing: return "nothing typed";
    case State::Typed: return "typed";
    case State::TypedAfterCalculation: return "typed after Расчет";
    case State::RefusedCalculation: return "a refused Расчет";
    }
    return "";
}

const char* answerName(kv::Answer a)
{
    return a == kv::Answer::Yes ? "Да" : a == kv::Answer::No ? "Нет" : "Escape";
}

// What the door made or removed.
struct Passage {
    QStringList made;   // the objects the door names itself
    bool deleted = false; // the other object was deleted
    QString renamedTo;
    bool templatesTyped = false; // kTemplatesTyped stands typed in the templates' window
};

Passage goThrough(TestProgram& p, Door door, const QString& own)
{
    Passage out;
    switch (door) {
    case Door::Click:
        choose(*p.form1().ListBox1, kOther);
        break;
    case Door::Create:
        // The type and volume of the other house: the new object's rows are those of
        // a new object, as the other house's were made.
        createObject(p, kHouseType, "Дом Г", kOtherVolume);
        out.made << "Дом Г";
        break;
    case Door::CreateLeft: {
        click(*p.form1().N8);
        TForm61& f = p.program().form61();
        type(*f.Edit1, "Дом Д");
        click(*f.Button4);
        break;
    }
    case Door::Copy:
        click(*p.form1().N29);
        out.made << "Копия " + own;
        break;
    case Door::Delete:
        // The user clicks the other object, answering the question, and deletes it;
        // where he stayed, nothing is deleted.
        choose(*p.form1().ListBox1, kOther);
        if (objects::subject().isEmpty() || DM->mainNam->asString() != kOther)
            break;
        click(*p.form1().N11);
        click(*p.program().form18().Button2);
        out.deleted = nomOf(kOther) < 0;
        break;
    case Door::Restore: {
        restoreNewestArchive(p);
        break;
    }
    case Door::Rename:
        click(*p.form1().N28);
        type(*p.program().form62().Edit1, own + " а");
        click(*p.program().form62().Button2);
        out.renamedTo = own + " а";
        break;
    case Door::Tasks: {
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
        // The templates opened, figures typed into them: what the object's window does
        // next (its save, its "Расчет") must neither store them as the templates' nor
        // give them to the object.
        TForm85& templates = p.program().form85();
        if (templates.visible() && templates.forTemplates()) {
            type(*templates.Edit2, kTemplatesTyped);
            out.templatesTyped = templates.Edit2->text() == kTemplatesTyped;
        }
        break;
    }
    case Door::MainExit:
        click(*p.form1().N7);
        break;
    }
    return out;
}


kv::Form& windowNamed(TestProgram& p, const char* name)
{
    for (kv::Form* f : p.program().windows())
        if (f->name() == QLatin1String(name))
            return *f;
    throw std::logic_error(name);
}

// Leaves the window by its "Выход", dropping what it holds: "Нет" to its question, or
// to the save window a step's "Выход" opens.
void leaveByExit(TestProgram& p, const ObjectWindow& w)
{
    if (w.beforeExit)
        w.beforeExit(p.program());
    p.messages().clear();
    for (int i = 0; i < 3; ++i)
        p.messages().answer(kv::Answer::No);
    click(*w.exit(p.program()));
    if (p.program().form63().visible())
        click(*p.program().form63().Button1);
}

// Every field of object `nom`'s rows in the per-object tables, each as
// "table|row|field" with its value: what a door and the window's «Да» stored for it.
std::map<QString, QVariant> rowsOfObject(int nom)
{
    std::map<QString, QVariant> out;
    QStringList tables = wizardTableNames();
    tables << analysisTableNames();
    for (const QString& table : tables) {
        kv::Query q(DM->database());
        q.addSql("select * from " + table);
        q.addSql("where Soot = :v");
        q.addSql("order by rowid");
        q.bind("v", nom);
        q.open();
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row)
            for (const kv::FieldDef& f : TDM::tableDef(table)->fields)
                if (f.name.compare("Soot", Qt::CaseInsensitive) != 0)
                    out[table + "|" + QString::number(row) + "|" + f.name] = q.value(f.name);
    }
    return out;
}

// The same rows with the object's number left out: the rows two objects would share.
QStringList rowsWithoutNumber(int nom, const QStringList& tables)
{
    QStringList out;
    for (const auto& [key, value] : rowsOfObject(nom))
        if (tables.contains(key.section('|', 0, 0)))
            out << key + "=" + value.toString();
    return out;
}

// A value typed as the user types it ("0,7") against a stored one.
bool sameNumber(const QVariant& stored, const QString& typed)
{
    bool okTyped = false, okStored = false;
    const double t = QString(typed).replace(u',', u'.').toDouble(&okTyped);
    const double v = stored.toDouble(&okStored);
    return okTyped && okStored && std::abs(v - t) <= 1e-9 * std::max(1.0, std::abs(t));
}

// The fields of the rows that the door changed (or made) and that now hold `typed`.
QStringList changedTo(const std::map<QString, QVariant>& before, const std::map<QString, QVariant>& after,
                      const QString& typed)
{
    QStringList out;
    for (const auto& [key, value] : after) {
        const auto it = before.find(key);
        if ((it == before.end() || it->second != value) && sameNumber(value, typed))
            out << key;
    }
    return out;
}

// The windows whose «Да» keeps the field typed in the table elsewhere than in the
// object's rows, with where: the check that «Да» stored it reads the rows, so it passes
// them by. (A window whose figures are stored nowhere says so itself:
// Program::keepsTypedValuesInMemory.)
const std::map<QString, QString>& storedOutsideTheRows()
{
    static const std::map<QString, QString> windows{
        {"Form17", "the measures' savings, values of the program the measures list reads"},
        {"Form23", "the additional measures' names and savings, values of the program the measures list reads"},
        {"Form47", "the corrected saving of a measure, a value of the program the measures list reads"},
        {"Form48", "the corrected saving of a measure, a value of the program the measures list reads"},
    };
    return windows;
}

// The questions asked since the messages were last cleared, and the save window shown,
// each in the form every question about typed data has: "Да", "Нет", "Отмена" in that
// order, and the object the data were typed for named in the text.
void expectTheOneForm(TestProgram& p, const QString& object)
{
    for (const kv::ShownMessage& m : p.messages().shown())
        if (m.kind == kv::MessageKind::Question) {
            EXPECT_EQ(m.buttons, kv::kUnsavedDataAnswers) << m.text.toStdString();
            EXPECT_TRUE(m.text.contains("«" + object + "»")) << m.text.toStdString();
        }
    TForm63& save = p.program().form63();
    if (!save.visible())
        return;
    EXPECT_TRUE(save.Label1->caption().contains("«" + object + "»")) << save.Label1->caption().toStdString();
    std::vector<kv::Button*> buttons{save.Button1, save.Button2, save.Button12};
    std::sort(buttons.begin(), buttons.end(),
              [](kv::Button* a, kv::Button* b) { return a->bounds().x() < b->bounds().x(); });
    QStringList captions;
    for (kv::Button* b : buttons)
        if (b->visible())
            captions << b->caption();
    QStringList expected;
    for (const kv::QuestionAnswer& a : kv::questionAnswers(kv::kUnsavedDataAnswers))
        expected << a.caption;
    EXPECT_EQ(captions, expected);
}

// Makes the other object and, for a window the sample cannot show, a house of its own;
// selects the window's object and returns its name.
QString selectOwnObject(TestProgram& p, const ObjectWindow& w)
{
    createObject(p, kHouseType, kOther, kOtherVolume);
    QString own = kSample;
    if (!w.sample) {
        createObject(p, kHouseType, "Дом 1", "5000");
        own = "Дом 1";
    }
    choose(*p.form1().ListBox1, own);
    return own;
}

// One case: the window opened for its object and put in the state, the door passed
// with the answer to every question it asks.
void walkCase(const ObjectWindow& w, State state, Door door, kv::Answer answer)
{
    TestProgram p{ProgramOptions{.settingsFile = true}};
    const QString own = selectOwnObject(p, w);
    const int ownNom = nomOf(own);
    const int otherNom = nomOf(kOther);
    // A new object's rows, as the other house was made.
    const QStringList newObjectRows = rowsWithoutNumber(otherNom, wizardTableNames() + analysisTableNames());
    p.messages().clear();

    w.open(p, own);
    kv::Form& window = windowNamed(p, w.name);
    ASSERT_TRUE(window.visible()) << joined(p).toStdString();
    ASSERT_EQ(window.owner(), objects::subject());
    kv::Edit* input = w.input ? w.input(p.program()) : nullptr;
    if (state != State::Nothing) {
        type(*input, w.value);
        if (w.takeTyped)
            w.takeTyped(p.program());
    }
    if (state == State::TypedAfterCalculation)
        click(*w.calculate(p.program()));
    if (state == State::RefusedCalculation) {
        type(*w.refusedInput(p.program()), w.refusedValue);
        p.messages().clear();
        click(*w.calculate(p.program()));
        ASSERT_FALSE(p.messages().empty()) << "the calculation was not refused";
    }
    // The archive the restore brings back: the objects as they are stored now, so that
    // what the restore finds stored for the window's object is what it had stored.
    if (door == Door::Restore)
        p.form1().N23Click();
    const QString held = input ? input->text() : QString();
    const QStringList others = rowsOfOthers(ownNom);
    const QStringList othersButTheDeleted = rowsOfOthers(ownNom, {otherNom});
    const std::map<QString, QVariant> ownBefore = rowsOfObject(ownNom);
    const QStringList names = objectNames();
    p.messages().clear();
    for (int i = 0; i < 4; ++i)
        p.messages().answer(answer);

    const Passage passage = goThrough(p, door, own);
    const int asked = questionsAsked(p);
    const QString said = joined(p);
    // Every question the door asked has the one form of a question about typed data:
    // its three answers, and the object named in its text.
    expectTheOneForm(p, own);
    // Ended, the program keeps nothing open.
    const bool ended = !p.form1().visible();
    const bool keptOpen = !ended && window.visible() && window.owner() == objects::subject();
    const QString shownAfter = input ? input->text() : QString();
    const std::map<QString, QVariant> ownAfterDoor = rowsOfObject(ownNom);
    // The window still open stores or calculates: for its own object only.
    if (keptOpen && (w.act || w.calculate)) {
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        if (w.act)
            w.act(p);
        else
            click(*w.calculate(p.program()));
    }

    // No object the user did not name; none gone but the one he deleted.
    QSet<QString> expected(names.begin(), names.end());
    if (!passage.renamedTo.isEmpty() && expected.remove(own))
        expected.insert(passage.renamedTo);
    if (passage.deleted)
        expected.remove(kOther);
    const QStringList namesNow = objectNames();
    QSet<QString> now(namesNow.begin(), namesNow.end());
    for (const QString& made : passage.made)
        now.remove(made);
    EXPECT_EQ(now, expected) << said.toStdString();

    // No other object's or template's row changed.
    QList<int> madeNoms;
    for (const QString& made : passage.made)
        if (nomOf(made) >= 0)
            madeNoms << nomOf(made);
    if (passage.deleted)
        EXPECT_EQ(rowsOfOthers(ownNom, madeNoms), othersButTheDeleted) << said.toStdString();
    else
        EXPECT_EQ(rowsOfOthers(ownNom, madeNoms), others) << said.toStdString();
    // An object the door made holds what the door gives it, nothing typed in the
    // window for another: a new object a new object's rows, a copy the rows of its
    // original as they were stored when it was copied, without the systems analysis.
    const int made = madeNoms.isEmpty() ? -1 : madeNoms.first();
    if (made >= 0 && door == Door::Create) {
        EXPECT_EQ(rowsWithoutNumber(made, wizardTableNames() + analysisTableNames()), newObjectRows)
            << said.toStdString();
    }
    if (made >= 0 && door == Door::Copy) {
        EXPECT_EQ(rowsWithoutNumber(made, wizardTableNames()), rowsWithoutNumber(ownNom, wizardTableNames()))
            << said.toStdString();
        EXPECT_EQ(rowsWithoutNumber(made, analysisTableNames()), QStringList()) << said.toStdString();
    }
    // With the templates typed into, the object's window acted for its object alone:
    // the templates' rows are as they were (above), and the object has none of their
    // figures.
    if (passage.templatesTyped) {
        EXPECT_EQ(changedTo(ownBefore, rowsOfObject(ownNom), kTemplatesTyped), QStringList()) << said.toStdString();
    }

    for (const QString& m : p.messages().texts())
        EXPECT_FALSE(m.contains("не является правильным числом") || m.contains("Наименование здание")
                     || m.contains("открыто для объекта"))
            << m.toStdString();

    // A question only where something typed would be lost; nothing typed goes
    // without one.
    if (state == State::Nothing && !w.roadTicksAMeasure) {
        EXPECT_EQ(asked, 0) << said.toStdString();
    }
    // «Да» stored what was typed for the window's own object, and the door went on
    // (a restore then replaced it with what the archive holds; a window whose figures
    // are stored nowhere has nothing to store).
    if (answer == kv::Answer::Yes && asked > 0 && !keptOpen && input && held == w.value && door != Door::Restore
        && !p.program().keepsTypedValuesInMemory(window) && !storedOutsideTheRows().count(w.name)) {
        EXPECT_FALSE(changedTo(ownBefore, ownAfterDoor, w.value).isEmpty())
            << "«Да» did not store " << w.value.toStdString() << " for " << own.toStdString() << ": "
            << said.toStdString();
    }
    const QString ownNow = passage.renamedTo.isEmpty() ? own : passage.renamedTo;
    const bool kept = keptOpen && input && shownAfter == held;
    if (state != State::Nothing && asked == 0 && !kept) {
        // Gone without a question: only where it was stored. Opened again for its
        // object (in the program started again, after its end), the window shows it.
        // (After a restore, what the archive made just before the door holds.)
        if (ended) {
            p.restart();
        } else {
            p.messages().clear();
            for (int i = 0; i < 4; ++i)
                p.messages().answer(kv::Answer::No);
            if (window.visible())
                leaveByExit(p, w);
        }
        choose(*p.form1().ListBox1, ownNow);
        w.open(p, ownNow);
        EXPECT_EQ(w.input(p.program())->text(), held)
            << "what was typed went without a question: " << said.toStdString();
        return;
    }
    if (answer == kv::Answer::Escape && asked > 0) {
        EXPECT_TRUE(keptOpen);
        if (input) {
            EXPECT_EQ(shownAfter, held);
        }
        EXPECT_EQ(DM->mainNam->asString(), passage.renamedTo.isEmpty() ? own : passage.renamedTo);
        const kv::ListBox& list = *p.form1().ListBox1;
        ASSERT_GE(list.itemIndex(), 0);
        EXPECT_EQ(list.item(list.itemIndex()), DM->mainNam->asString());
        EXPECT_TRUE(p.form1().visible());
    }

    // A window left open works for the object selected, and its "Выход" leaves it.
    if (window.visible()) {
        // (The design-flows window goes on for the templates the tasks list opens.)
        if (!ended && !(door == Door::Tasks && window.owner().isEmpty())) {
            EXPECT_EQ(window.owner(), objects::subject()) << said.toStdString();
        }
        leaveByExit(p, w);
        EXPECT_FALSE(window.visible()) << joined(p).toStdString();
        for (const QString& m : p.messages().texts())
            EXPECT_FALSE(m.contains("не является правильным числом") || m.contains("открыто для объекта"))
                << m.toStdString();
    }
}

void walkWindow(const char* name)
{
    const ObjectWindow* w = nullptr;
    for (const ObjectWindow& x : objectWindows())
        if (QLatin1String(x.name) == QLatin1String(name))
            w = &x;
    ASSERT_NE(w, nullptr) << name;
    std::vector<State> states{State::Nothing};
    if (w->input)
        states.push_back(State::Typed);
    if (w->input && w->calculate)
        states.push_back(State::TypedAfterCalculation);
    if (w->input && w->refusedInput)
        states.push_back(State::RefusedCalculation);
    for (State state : states)
        for (Door door : allDoors())
            for (kv::Answer a : state == State::Nothing
                                    ? std::vector<kv::Answer>{kv::Answer::No}
                                    : std::vector<kv::Answer>{kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
                SCOPED_TRACE(std::string(name) + ", " + stateName(state) + ", " + doorName(door) + ", "
                             + answerName(a));
                walkCase(*w, state, door, a);
            }
}

} // namespace

TEST(DoorTable, TheInputWindow) { walkWindow("Form55"); }
TEST(DoorTable, TheHotWaterWindow) { walkWindow("Form59"); }
TEST(DoorTable, TheObjectsDesignFlows) { walkWindow("Form85"); }
TEST(DoorTable, TheValveCosts) { walkWindow("Form83"); }
TEST(DoorTable, TheMonthlyStep) { walkWindow("Form9"); }
TEST(DoorTable, TheMeasuresList) { walkWindow("Form12"); }
TEST(DoorTable, TheSystemsChoice) { walkWindow("Form54"); }
TEST(DoorTable, TheHeatingAnalysis) { walkWindow("Form57"); }
TEST(DoorTable, TheVentilationWindow) { walkWindow("Form58"); }
TEST(DoorTable, TheVentilationMeasures) { walkWindow("Form73"); }
TEST(DoorTable, TheVariableAirMeasure) { walkWindow("Form70"); }
TEST(DoorTable, TheMixingUnitMeasure) { walkWindow("Form74"); }
TEST(DoorTable, TheHotWaterMeasures) { walkWindow("Form75"); }
TEST(DoorTable, TheSensorMixersMeasure) { walkWindow("Form87"); }
TEST(DoorTable, TheMicroclimateStep) { walkWindow("Form2"); }
TEST(DoorTable, TheInsulationStep) { walkWindow("Form11"); }
TEST(DoorTable, TheTechnicalEconomicStep) { walkWindow("Form15"); }
TEST(DoorTable, TheNavigator) { walkWindow("Form51"); }
TEST(DoorTable, TheHourlyCoefficients) { walkWindow("Form89"); }
TEST(DoorTable, TheValveMeasure) { walkWindow("Form82"); }
TEST(DoorTable, TheMixerCosts) { walkWindow("Form88"); }
TEST(DoorTable, TheClosedSchemeMeasure) { walkWindow("Form76"); }
TEST(DoorTable, TheClosedSchemeData) { walkWindow("Form80"); }
TEST(DoorTable, TheClosedSchemeDrawing) { walkWindow("Form79"); }
TEST(DoorTable, TheCirculationPump) { walkWindow("Form77"); }
TEST(DoorTable, TheClosedSchemeCosts) { walkWindow("Form78"); }
TEST(DoorTable, TheVariableAirEquipment) { walkWindow("Form71"); }
TEST(DoorTable, TheDriveCosts) { walkWindow("Form72"); }
TEST(DoorTable, TheStandardResistanceStep) { walkWindow("Form4"); }
TEST(DoorTable, TheWindowsStep) { walkWindow("Form6"); }
TEST(DoorTable, TheConstructionsStep) { walkWindow("Form5"); }
TEST(DoorTable, TheSavingsCorrection) { walkWindow("Form17"); }
TEST(DoorTable, TheAdditionalMeasures) { walkWindow("Form23"); }
TEST(DoorTable, TheReportDocuments) { walkWindow("Form52"); }
TEST(DoorTable, TheGeneralReport) { walkWindow("Form53"); }
TEST(DoorTable, TheCharacteristicsStep) { walkWindow("Form7"); }
TEST(DoorTable, TheEfficiencyCoefficient) { walkWindow("Form47"); }
TEST(DoorTable, TheTemperatureDeviation) { walkWindow("Form48"); }

// ---- Escape and the close icon ---------------------------------------------------------
//
// In every object window, Escape and the close icon do what its way out does, with its
// question in the one form: answered «Отмена» (Escape) the window stays with what was
// typed, «Нет» it is left.
namespace {

struct Left {
    QStringList said;
    QString saveWindow; // the save window's question, where the way out opened it
    bool shown = false;
};

void leaveByGestures(const ObjectWindow& w)
{
    TestProgram p{ProgramOptions{.settingsFile = true}};
    const QString own = selectOwnObject(p, w);
    kv::Form& window = windowNamed(p, w.name);
    const auto open = [&] {
        p.messages().clear();
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        w.open(p, own);
        ASSERT_TRUE(window.visible()) << joined(p).toStdString();
        if (w.input)
            type(*w.input(p.program()), w.value);
        if (w.beforeExit)
            w.beforeExit(p.program());
    };
    // (The characteristics step has no way out: its "Назад" is a step back.)
    if (QLatin1String(w.name) == QLatin1String("Form7"))
        return;
    // (The additional measures' "Выход" stores what is typed; their way out, the one
    // that asks, is "Отмена".)
    if (QLatin1String(w.name) != QLatin1String("Form23")) {
        EXPECT_EQ(window.leaveButton(), w.exit(p.program())) << "the way out the door table leaves by";
    }
    ASSERT_NE(window.leaveButton(), nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> gestures{
        {"its way out", [&] { click(*window.leaveButton()); }},
        {"Escape", [&] { EXPECT_TRUE(window.userDialogKey(QChar(27))); }},
        {"the close icon", [&] { EXPECT_TRUE(window.userClose()); }},
    };
    for (kv::Answer answer : {kv::Answer::Escape, kv::Answer::No}) {
        std::vector<Left> seen;
        for (const auto& [name, gesture] : gestures) {
            SCOPED_TRACE(std::string(name) + ", answered " + answerName(answer));
            if (!window.visible())
                open();
            if (!window.visible())
                return;
            p.messages().clear();
            for (int i = 0; i < 4; ++i)
                p.messages().answer(answer);
            gesture();
            expectTheOneForm(p, own);
            Left left;
            for (const kv::ShownMessage& m : p.messages().shown())
                left.said << m.text;
            TForm63& save = p.program().form63();
            if (save.visible()) {
                left.saveWindow = save.Label1->caption();
                click(answer == kv::Answer::No ? *save.Button1 : *save.Button12);
            }
            left.shown = window.visible();
            seen.push_back(left);
        }
        for (std::size_t i = 1; i < seen.size(); ++i) {
            SCOPED_TRACE(std::string(gestures[i].first) + ", answered " + answerName(answer));
            EXPECT_EQ(seen[i].said, seen[0].said);
            EXPECT_EQ(seen[i].saveWindow, seen[0].saveWindow);
            EXPECT_EQ(seen[i].shown, seen[0].shown);
        }
    }
}

} // namespace

class LeftByEscapeAndTheCloseIcon : public ::testing::TestWithParam<const char*> {};

TEST_P(LeftByEscapeAndTheCloseIcon, AsByItsWayOut)
{
    for (const ObjectWindow& w : objectWindows())
        if (QLatin1String(w.name) == QLatin1String(GetParam()))
            leaveByGestures(w);
}

INSTANTIATE_TEST_SUITE_P(EveryObjectWindow, LeftByEscapeAndTheCloseIcon, ::testing::ValuesIn([] {
                             std::vector<const char*> names;
                             for (const ObjectWindow& w : objectWindows())
                                 names.push_back(w.name);
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Every window of the program is walked above or named here with why it holds nothing
// typed for an object: a window added later, or one that comes to be opened for an
// object, fails here until it is placed.
TEST(DoorTable, EveryWindowOfTheProgramIsWalkedOrHoldsNothingTyped)
{
    const std::map<QString, QString> holdNothingTyped{
        {"Form1", "the main window: the list and the doors themselves"},
        {"Form10", "a chart of the results of the window that opened it"},
        {"Form13", "a chart of the measures list's results"},
        {"Form16", "a chart of the technical-economic results"},
        {"Form28", "a chart of the dew-point tool"},
        {"Form33", "a chart of the monthly step's results"},
        {"Form40", "a chart of the payback calculator"},
        {"Form43", "a chart of the technical-economic results"},
        {"Form64", "a chart of the heating analysis"},
        {"Form65", "a chart of the heating analysis"},
        {"Form18", "the delete confirmation: a door itself"},
        {"Form20", "the tasks list: a menu of the tools"},
        {"Form22", "excerpts of the norms, read only"},
        {"Form30", "a reference table read for the physical-wear tool"},
        {"Form19", "the pump catalog"},
        {"Form56", "the archive of mean outdoor temperatures, a catalog of settlements"},
        {"Form81", "the catalog of electronic pumps"},
        {"Form84", "the catalog of sensor mixers"},
        {"Form8", "the catalog of the user's materials"},
        {"Form25", "the picker of a device's installation for the heating-devices tool"},
        {"Form67", "the picker of a building outline for the floor-on-ground tool"},
        {"Form41", "the working folder"},
        {"Form44", "the working folder's confirmation"},
        {"Form45", "the restore's confirmation: a door itself"},
        {"Form46", "the restore's choice of an archive: a door itself"},
        {"Form49", "the save dialog of a chart picture"},
        {"Form60", "the input window's save window: part of that window's save"},
        {"Form61", "the create window: a door itself"},
        {"Form62", "the rename window: a door itself"},
        {"Form63", "the save window of a step's Выход: part of that step"},
        {"Form86", "the design-flows window's question"},
        {"Form21", "a tool of the tasks list, of no object"},
        {"Form24", "a tool of the tasks list, of no object"},
        {"Form26", "a tool of the tasks list, of no object"},
        {"Form27", "a tool of the tasks list, of no object"},
        {"Form29", "a tool of the tasks list, of no object"},
        {"Form31", "a tool of the tasks list, of no object"},
        {"Form32", "a tool of the tasks list, of no object"},
        {"Form34", "a tool opened by the consumption-dynamics tool, of no object"},
        {"Form36", "a tool of the tasks list, of no object"},
        {"Form37", "a tool of the tasks list, of no object"},
        {"Form66", "a tool of the tasks list, of no object"},
        {"Form69", "a tool of the tasks list, of no object"},
        {"Form68", "the exchanger model's bench, opened by no road of the program"},
        {"Form39", "the payback tool of the tasks list, of no object: the measure windows fill its figures "
                   "without showing it"},
        {"Form42", "shown only within the report's «Анализ», which writes its document and closes it"},
    };
    QSet<QString> walked;
    for (const ObjectWindow& w : objectWindows())
        walked.insert(w.name);
    TestProgram p;
    QStringList unplaced;
    for (kv::Form* w : p.program().windows()) {
        const int places = int(walked.contains(w->name())) + int(holdNothingTyped.count(w->name()));
        if (places != 1)
            unplaced << w->name() + " «" + w->caption() + "»";
    }
    EXPECT_TRUE(unplaced.isEmpty()) << "neither walked through the doors nor named as holding nothing typed (or both):\n"
                                    << unplaced.join('\n').toStdString();
}

// ---- What a window shows after what the program did before ----------------------------
//
// Every window that shows an object's data, opened for its object after what another
// use of the program may leave behind, shows, calculates, hands on (a step of the
// building calculation, by "Далее") and prints exactly what it does after a fresh
// start (its documents read as text, dates and times left out): the same window used
// for another object (typed and dropped by its "Выход" or at a click in the list, or
// typed and saved), the hot-water templates typed and dropped, the mixer catalog of
// the tasks list with a mixer chosen, a shared table moved by another window while it
// is open, and the program started again. A window with a print button is made ready
// to print first (`readyToPrint`) and each of its print buttons writes a document after
// a fresh start: a print refused there would leave only its message to compare.
namespace {

// What the user sees of a window: whether each control is shown and, where it is, its
// value (an edit's text, a label's caption, a box's tick, a list's choice), by name.
using Shown = std::map<QString, QString>;

Shown shownIn(const kv::Form& window)
{
    Shown out;
    const auto seen = [](const kv::Control* ctl) {
        for (const kv::Control* c = ctl; c; c = c->container())
            if (!c->visible())
                return false;
        return true;
    };
    for (kv::Component* c : window.components()) {
        const kv::Control* ctl = c->asControl();
        if (!ctl || ctl->name().isEmpty())
            continue;
        const bool shown = seen(ctl);
        out[ctl->name() + "#visible"] = shown ? "1" : "0";
        // A hidden control (a figure kept for a later step) is no part of what is seen.
        if (const std::optional<QString> v = ctl->heldValue(); v && shown)
            out[ctl->name()] = *v;
    }
    return out;
}

// The differences of two views, one a line, for the failure message.
std::string differences(const Shown& expected, const Shown& actual)
{
    QStringList lines;
    for (const auto& [name, value] : expected) {
        const auto it = actual.find(name);
        const QString now = it == actual.end() ? QStringLiteral("<none>") : it->second;
        if (now != value)
            lines << QStringLiteral("%1: «%2» after a fresh start, «%3» now").arg(name, value, now);
    }
    for (const auto& [name, value] : actual)
        if (!expected.count(name))
            lines << QStringLiteral("%1: «%2» now, none after a fresh start").arg(name, value);
    return lines.join('\n').toStdString();
}

enum class History {
    Fresh,                // the reference: nothing before
    OtherObjectDropped,   // the window used for another object, typed, left with «Нет»
    OtherObjectSaved,     // the same, left with «Да»
    OtherObjectDoor,      // the same, dropped by «Нет» at a click on its own object
    TemplatesDropped,     // the hot-water templates typed and left with «Нет»
    CatalogToolsChose,    // the mixer and pump catalogs of the tasks list, each having chosen
    SharedTableMoved,     // the temperature archive moved to another city while open
    Restart,              // typed for another object and dropped, the program started again
};

const char* historyName(History h)
{
    switch (h) {
    case History::Fresh: return "a fresh start";
    case History::OtherObjectDropped: return "used for another object, typed and dropped";
    case History::OtherObjectSaved: return "used for another object, typed and saved";
    case History::OtherObjectDoor: return "used for another object, typed and dropped at a list click";
    case History::TemplatesDropped: return "the templates typed and dropped";
    case History::CatalogToolsChose: return "a catalog tool that chose something";
    case History::SharedTableMoved: return "a shared table moved by another window";
    case History::Restart: return "typed for another object, dropped, and a restart";
    }
    return "";
}

struct Seen {
    Shown opened;     // as opened for its object
    Shown calculated; // after its "Расчет", where it has one
    QString said;     // the messages of the calculation
    // The documents the window prints (each print button in turn), as their text
    // reads, and what the program said while printing.
    std::map<QString, QString> printed;
    Shown handedOn; // a step of the building calculation: the next step after its "Далее"
};

// The buttons of a window that print a document: those captioned as one («Отчет»,
// «Отчет 1», «Печать …») and every button of the report-documents window but its
// «Выход»; only those the user can press.
std::vector<kv::Button*> printButtons(const kv::Form& window)
{
    static const QRegularExpression documentCaption(QStringLiteral("^(Отчет( \\d+)?|Печать.*)$"));
    std::vector<kv::Button*> out;
    for (kv::Component* c : window.components()) {
        auto* b = dynamic_cast<kv::Button*>(c);
        if (!b || !b->enabled())
            continue;
        bool seen = true;
        for (const kv::Control* x = b; x; x = x->container())
            seen = seen && x->visible();
        const bool prints = documentCaption.match(b->caption()).hasMatch()
                            || (window.name() == "Form52" && b->caption() != QStringLiteral("Выход"));
        if (seen && prints)
            out.push_back(b);
    }
    return out;
}

// The documents under the program's and the working folder's Doc, by place and name.
QStringList documentFiles(TestProgram& p)
{
    QStringList out;
    const std::pair<const char*, QString> places[] = {{"program", p.folder()}, {"work", p.workFolder()}};
    for (const auto& [place, folder] : places) {
        if (folder.isEmpty())
            continue;
        const QString doc = folder + "/Doc";
        for (QDirIterator it(doc, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            out << QString::fromLatin1(place) + ":" + QDir(doc).relativeFilePath(it.next());
    }
    return out;
}

// A text with what differs from run to run left out: the folders, dates and times.
QString withoutTheRun(QString text, TestProgram& p)
{
    for (const QString& folder : {p.folder(), p.workFolder()})
        if (!folder.isEmpty()) {
            text.replace(folder, "<folder>");
            text.replace(QDir::toNativeSeparators(folder), "<folder>");
        }
    text.replace(QRegularExpression(QStringLiteral("\\b\\d{1,2}[./-]\\d{1,2}[./-]\\d{2,4}\\b")), "<date>");
    text.replace(QRegularExpression(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b")), "<time>");
    return text;
}

// The pictures a word-processor document embeds (its charts), one line each, by the
// hash of the picture's group: the text shows a picture as one mark, whatever it draws.
QString picturesOf(const QByteArray& rtf)
{
    QStringList out;
    for (qsizetype at = rtf.indexOf("{\\pict"); at >= 0; at = rtf.indexOf("{\\pict", at + 1)) {
        qsizetype end = at;
        for (int depth = 0; end < rtf.size(); ++end) {
            depth += rtf[end] == '{' ? 1 : rtf[end] == '}' ? -1 : 0;
            if (depth == 0)
                break;
        }
        out << QStringLiteral("picture %1").arg(QString::fromLatin1(
                   QCryptographicHash::hash(rtf.mid(at, end - at + 1), QCryptographicHash::Sha1).toHex()));
    }
    return out.join('\n');
}

// A document's text as a reader sees it (a sheet's cells, what a picture draws), with
// the dates, times and folders of the run left out.
QString documentText(const QString& path, TestProgram& p)
{
    QString text;
    if (path.endsWith(".rtf", Qt::CaseInsensitive)) {
        text = kv::RtfDocument::load(path).plainText() + '\n' + picturesOf(fileBytes(path));
    } else if (path.endsWith(".xlsx", Qt::CaseInsensitive)) {
        QTemporaryDir unpacked;
        kv::extractZip(path, unpacked.path());
        QStringList parts{QStringLiteral("xl/sharedStrings.xml")};
        for (QDirIterator it(unpacked.path() + "/xl/worksheets", {"*.xml"}, QDir::Files); it.hasNext();)
            parts << QDir(unpacked.path()).relativeFilePath(it.next());
        for (const QString& part : parts)
            text += QString::fromUtf8(fileBytes(unpacked.path() + "/" + part)).replace(QRegularExpression("<[^>]*>"), " ")
                    + "\n";
    } else {
        // A picture of the report: the same bytes, or not.
        const QByteArray bytes = fileBytes(path);
        return QStringLiteral("%1 bytes, %2")
            .arg(bytes.size())
            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    }
    return withoutTheRun(text, p);
}

// Each print button of the window pressed in turn: the documents it wrote, by button
// and file, and what the program said. The documents there before (pictures a report
// reads among them) are dated back first, so that one written again with the same
// bytes counts as written.
std::map<QString, QString> printedBy(TestProgram& p, kv::Form& window)
{
    const QDateTime before(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const auto path = [&p](const QString& name) {
        return (name.section(':', 0, 0) == "work" ? p.workFolder() : p.folder()) + "/Doc/" + name.section(':', 1);
    };
    std::map<QString, QString> out;
    for (kv::Button* b : printButtons(window)) {
        if (!window.visible())
            break;
        for (const QString& name : documentFiles(p)) {
            QFile f(path(name));
            if (f.open(QIODevice::ReadWrite))
                f.setFileTime(before, QFileDevice::FileModificationTime);
        }
        p.messages().clear();
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        click(*b);
        const QString button = b->name() + " «" + b->caption() + "»";
        out[button + " said"] = withoutTheRun(joined(p), p);
        for (const QString& name : documentFiles(p))
            if (QFileInfo(path(name)).lastModified() > before)
                out[button + " " + name] = documentText(path(name), p);
    }
    return out;
}

// The lines where two prints differ, for the failure message.
std::string printDifferences(const std::map<QString, QString>& expected, const std::map<QString, QString>& actual)
{
    QStringList out;
    for (const auto& [name, text] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end()) {
            out << name + ": printed after a fresh start, not now";
            continue;
        }
        if (it->second == text)
            continue;
        const QStringList a = text.split('\n'), b = it->second.split('\n');
        int shownLines = 0;
        for (int i = 0; i < std::max(a.size(), b.size()) && shownLines < 6; ++i) {
            const QString x = i < a.size() ? a[i] : QString(), y = i < b.size() ? b[i] : QString();
            if (x != y) {
                out << QStringLiteral("%1, line %2: «%3» after a fresh start, «%4» now").arg(name).arg(i + 1).arg(x, y);
                ++shownLines;
            }
        }
    }
    for (const auto& [name, text] : actual)
        if (!expected.count(name))
            out << name + ": printed now, not after a fresh start";
    return out.join('\n').toStdString();
}

// The objects every case starts from, the same whatever the history: the other house,
// and the window's own object (a house of the session, or the sample with a copy of
// it as the other object where the window's road needs a stored year).
struct Objects {
    QString own;
    QString other;
};

Objects setUp(TestProgram& p, const ObjectWindow& w)
{
    createObject(p, kHouseType, kOther, "6000");
    if (w.sample) {
        choose(*p.form1().ListBox1, kSample);
        click(*p.form1().N29);
        return {kSample, "Копия " + kSample};
    }
    createObject(p, kHouseType, "Дом 1", "5000");
    return {"Дом 1", kOther};
}

// Uses the window for `object`: opened, typed into, calculated and its documents
// printed.
void use(TestProgram& p, const ObjectWindow& w, const QString& object)
{
    choose(*p.form1().ListBox1, object);
    w.open(p, object);
    if (w.input) {
        type(*w.input(p.program()), w.value);
        if (w.takeTyped)
            w.takeTyped(p.program());
    }
    p.messages().clear();
    for (int i = 0; i < 4; ++i)
        p.messages().answer(kv::Answer::No);
    if (w.calculate)
        click(*w.calculate(p.program()));
    if (w.readyToPrint)
        w.readyToPrint(p);
    printedBy(p, windowNamed(p, w.name));
}

// The same, then left by its "Выход" with the answer given to each question (and to
// a step's save window).
void useAndLeave(TestProgram& p, const ObjectWindow& w, const QString& object, kv::Answer answer)
{
    use(p, w, object);
    if (w.beforeExit)
        w.beforeExit(p.program());
    p.messages().clear();
    for (int i = 0; i < 4; ++i)
        p.messages().answer(answer);
    click(*w.exit(p.program()));
    if (p.program().form63().visible())
        click(answer == kv::Answer::Yes ? *p.program().form63().Button2 : *p.program().form63().Button1);
}

void leaveEveryWindow(TestProgram& p)
{
    // Whatever the history left open goes, dropped, as a click on the main window's
    // list would ask.
    p.messages().clear();
    for (int i = 0; i < 8; ++i)
        p.messages().answer(kv::Answer::No);
}

// The window opened for its object after the history; what it shows then, and after
// its "Расчет".
Seen seenAfter(const ObjectWindow& w, History history)
{
    TestProgram p{ProgramOptions{.settingsFile = true}};
    const Objects o = setUp(p, w);
    switch (history) {
    case History::Fresh:
    case History::SharedTableMoved:
        break;
    case History::OtherObjectDropped:
        useAndLeave(p, w, o.other, kv::Answer::No);
        break;
    case History::OtherObjectSaved:
        useAndLeave(p, w, o.other, kv::Answer::Yes);
        break;
    case History::OtherObjectDoor:
        // Left open: the click on its own object below asks, answered «Нет».
        use(p, w, o.other);
        break;
    case History::TemplatesDropped: {
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
        TForm85& flows = p.program().form85();
        if (flows.visible()) {
            type(*flows.Edit2, "41");
            p.messages().clear();
            for (int i = 0; i < 4; ++i)
                p.messages().answer(kv::Answer::No);
            click(*flows.Button14);
        }
        break;
    }
    case History::CatalogToolsChose: {
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QStringLiteral("Подбор сенсорных смесителей для системы ГВС"));
        TForm84& mixers = p.program().form84();
        if (mixers.visible()) {
            click(*mixers.Button5);
            click(*mixers.Button5);
            if (mixers.Button7->visible())
                click(*mixers.Button7);
            if (mixers.visible())
                click(*mixers.Button1);
        }
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1,
               QStringLiteral("Подбор насоса для систем отопления и ГВС с электронным управлением"));
        TForm81& pumps = p.program().form81();
        if (pumps.visible()) {
            pumps.RadioButton2->userClick(); // stainless steel
            click(*pumps.Button2);
            if (pumps.visible())
                click(*pumps.Button12);
        }
        break;
    }
    case History::Restart:
        useAndLeave(p, w, o.other, kv::Answer::No);
        leaveEveryWindow(p);
        p.restart();
        break;
    }
    leaveEveryWindow(p);
    choose(*p.form1().ListBox1, o.own);
    p.messages().clear();
    w.open(p, o.own);
    kv::Form& window = windowNamed(p, w.name);
    Seen seen;
    EXPECT_TRUE(window.visible()) << joined(p).toStdString();
    if (!window.visible())
        return seen;
    seen.opened = shownIn(window);
    if (history == History::SharedTableMoved) {
        // The input window's archive of temperatures moved to another city and left
        // without taking it: the window calculates from what it shows.
        if (!form55().visible())
            openInputFor(p, o.own, false, false);
        TForm56& archive = p.program().form56();
        click(*form55().Button2);
        if (archive.visible() && archive.ComboBox2->items().size() > 1) {
            choose(*archive.ComboBox2, archive.ComboBox2->item(archive.ComboBox2->items().size() - 1));
            click(*archive.Button1);
        }
    }
    if (w.calculate) {
        p.messages().clear();
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        click(*w.calculate(p.program()));
        seen.calculated = shownIn(window);
        seen.said = joined(p);
    }
    if (w.readyToPrint) {
        p.messages().clear();
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        w.readyToPrint(p);
    }
    seen.printed = printedBy(p, window);
    // A step of the building calculation hands on what it shows: "Далее", and the next
    // step shows what it was handed.
    const std::map<QString, std::pair<kv::Button*, kv::Form*>> steps{
        {"Form2", {p.program().form2().Button4, &p.program().form4()}},
        {"Form4", {p.program().form4().Button4, &p.program().form6()}},
        {"Form6", {p.program().form6().Button1, &p.program().form5()}},
        {"Form5", {p.program().form5().Button3, &p.program().form7()}},
        {"Form7", {p.program().form7().Button3, &p.program().form9()}}};
    if (const auto step = steps.find(QString::fromLatin1(w.name)); step != steps.end() && window.visible()) {
        p.messages().clear();
        for (int i = 0; i < 4; ++i)
            p.messages().answer(kv::Answer::No);
        click(*step->second.first);
        seen.handedOn = shownIn(*step->second.second);
        seen.said += " | " + joined(p);
    }
    return seen;
}

void compareHistories(const char* name)
{
    const ObjectWindow* found = nullptr;
    for (const ObjectWindow& x : objectWindows())
        if (QLatin1String(x.name) == QLatin1String(name))
            found = &x;
    ASSERT_NE(found, nullptr) << name;
    const ObjectWindow& w = *found;
    const Seen fresh = seenAfter(w, History::Fresh);
    // Each print button of the window prints a document after a fresh start: were one
    // refused there, the histories below would compare nothing but its refusal.
    QStringList refused;
    for (const auto& [entry, text] : fresh.printed) {
        if (!entry.endsWith(QStringLiteral(" said")))
            continue;
        const QString button = entry.chopped(int(QStringLiteral("said").size()));
        const bool wrote = std::any_of(fresh.printed.begin(), fresh.printed.end(), [&](const auto& other) {
            return other.first.startsWith(button) && other.first != entry;
        });
        if (!wrote)
            refused << entry + ": " + text;
    }
    EXPECT_TRUE(refused.isEmpty()) << name << " printed no document after a fresh start: "
                                   << refused.join(" | ").toStdString();
    std::vector<History> histories{History::OtherObjectDropped, History::OtherObjectSaved,
                                   History::OtherObjectDoor,    History::TemplatesDropped,
                                   History::CatalogToolsChose,  History::SharedTableMoved,
                                   History::Restart};
    for (History h : histories) {
        SCOPED_TRACE(std::string(name) + ", " + historyName(h));
        const Seen seen = seenAfter(w, h);
        EXPECT_TRUE(seen.opened == fresh.opened) << differences(fresh.opened, seen.opened);
        EXPECT_TRUE(seen.calculated == fresh.calculated) << differences(fresh.calculated, seen.calculated);
        EXPECT_EQ(seen.said, fresh.said);
        EXPECT_TRUE(seen.printed == fresh.printed) << printDifferences(fresh.printed, seen.printed);
        EXPECT_TRUE(seen.handedOn == fresh.handedOn) << differences(fresh.handedOn, seen.handedOn);
    }
}

} // namespace

// Each window, as the door table lists them: a test of its own, so that the shards
// share them out.
class WindowHistory : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowHistory, ShowsCalculatesAndPrintsWhatAFreshStartShows) { compareHistories(GetParam()); }

INSTANTIATE_TEST_SUITE_P(EveryObjectWindow, WindowHistory, ::testing::ValuesIn([] {
                             std::vector<const char*> names;
                             for (const ObjectWindow& w : objectWindows())
                                 names.push_back(w.name);
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
