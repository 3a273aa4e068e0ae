// Loads, norms, flows, multiplicities and costs are never below 0: a negative value
// typed into one is refused under the field's caption, and the refused action writes
// no row and no result; 0 and temperatures below 0 stay accepted.
#include "app/viz.h"
#include "hotwater/gvs.h"
#include "measures/mr1.h"
#include "measures/mr2.h"
#include "tests/heating/heating_support.h"
#include "platform/ui/pending.h"
#include "tests/support/hostile.h"
#include "tests/support/hostile_input.h"
#include "ventilation/vent.h"

#include <functional>

using namespace kvtest;

namespace {

struct Case {
    const char* what;
    // Opens the window (from the audited-year input, already open) and gives its field.
    std::function<kv::Edit*(TestProgram&)> open;
    std::function<kv::Button*()> button;
    QString caption;            // empty: the caption the field is known by in its window
    QStringList tables;         // what the refused press must leave as it was
    std::function<QStringList()> results; // what it must leave shown
};

QStringList texts(std::initializer_list<const kv::Edit*> edits)
{
    QStringList out;
    for (const kv::Edit* e : edits)
        out << e->text();
    return out;
}

} // namespace

TEST(NegativeValues, AreRefusedWhereNoneCanBeAndChangeNothing)
{
    const std::vector<Case> cases{
        {"design ventilation load", [](TestProgram&) { return form55().Edit62; }, [] { return form55().Button10; },
         "Расчетно-максимальная нагрузка вентиляции, Гкал/ч", {"fo0vm", "fo0v"}, [] { return QStringList(); }},
        {"design hot-water load", [](TestProgram&) { return form55().Edit63; }, [] { return form55().Button9; },
         "Расчетно-максимальная нагрузка ГВС, Гкал/ч", {"fo0g"}, [] { return QStringList(); }},
        {"hot-water norm",
         [](TestProgram&) {
             click(*form55().Button3);
             EXPECT_TRUE(program().form59().visible());
             return program().form59().Edit2;
         },
         [] { return program().form59().Button3; }, "Норма расхода воды, л/сут", {"gvsd"},
         [] { return QStringList(); }},
        {"air change multiplicity",
         [](TestProgram&) {
             click(*form55().Button8);
             EXPECT_TRUE(program().form58().visible());
             return program().form58().Edit8;
         },
         [] { return program().form58().Button4; }, QString(), {"fo0v"}, [] { return QStringList(); }},
        {"cost of a measure",
         [](TestProgram& p) {
             click(*p.form1().N3);
             choose(*p.program().form20().ListBox1, "Расчет срока окупаемости");
             TForm39& f = p.program().form39();
             type(*f.Edit1, "1500");
             type(*f.Edit2, "200");
             type(*f.Edit3, "1200");
             click(*f.Button1);
             return f.Edit3;
         },
         [] { return program().form39().Button1; }, "Затраты на мероприятие, тыс. руб.", {"ddp"},
         [] {
             const TForm39& f = program().form39();
             return texts({f.Edit4, f.Edit5, f.Edit6, f.Edit7});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        openInput(p, true, true);
        kv::Edit* field = c.open(p);
        ASSERT_NE(field, nullptr);
        kv::Button* button = c.button();
        // The window's own values go through.
        p.messages().clear();
        click(*button);
        for (const QString& m : p.messages().texts())
            EXPECT_FALSE(isRefusal(m)) << m.toStdString();

        const QString rows = tableDump(c.tables);
        const QStringList shown = c.results();
        const QString caption = c.caption.isEmpty() ? kv::captionOf(*field) : c.caption;
        // A field that converts as it is typed refuses the paste at once; the press
        // refuses it again.
        p.messages().clear();
        paste(*field, "-273,1");
        for (const QString& m : p.messages().texts())
            EXPECT_EQ(m, kv::inputRefusal(caption));
        p.messages().clear();
        click(*button);
        EXPECT_EQ(p.messages().texts(), QStringList{kv::inputRefusal(caption)});
        EXPECT_EQ(tableDump(c.tables), rows);
        EXPECT_EQ(c.results(), shown);

        // 0 is a value such a field may have.
        p.messages().clear();
        paste(*field, "0");
        click(*button);
        for (const QString& m : p.messages().texts())
            EXPECT_NE(m, kv::inputRefusal(caption));
    }
}

// Temperatures keep their own limits: below 0 °C down to −273 °C is a temperature.
TEST(NegativeValues, TemperaturesBelowZeroStayAccepted)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    paste(*f.Edit84, "-5");
    p.messages().clear();
    click(*f.Button9);
    for (const QString& m : p.messages().texts())
        EXPECT_FALSE(isRefusal(m)) << m.toStdString();
    paste(*f.Edit84, "-273,1");
    p.messages().clear();
    click(*f.Button9);
    EXPECT_EQ(p.messages().texts(), QStringList{kv::inputRefusal("факт. тем-ра")});
}
