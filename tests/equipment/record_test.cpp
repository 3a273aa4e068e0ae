// The engineering tools hand nothing on, yet their windows never show results of other
// inputs: each tool × each input its calculation reads, changed after the calculation,
// empties what that calculation showed; calculated again, the results are back.
#include "app/morvu.h"
#include "app/viz.h"
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "equipment/opk.h"
#include "equipment/opr.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/pto.h"
#include "equipment/rds.h"
#include "data/dm.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// One input of a tool: a label for `SCOPED_TRACE` and an action that changes that input in the
// open window.
struct Input {
    const char* name;
    std::function<void(Program&)> change;
};

// `results` returns the texts of the result fields in a fixed order, so they can be compared with
// an all-empty list of the same size.
struct Tool {
    const char* task; // the tasks list's line
    std::function<void(Program&)> calculate; // the inputs given, the calculating button
    std::function<QStringList(Program&)> results;
    std::vector<Input> inputs;
};

// Collects the texts in the order given.
QStringList texts(std::initializer_list<const kv::Edit*> fields)
{
    QStringList out;
    for (const kv::Edit* e : fields)
        out << e->text();
    return out;
}

std::vector<Tool> tools()
{
    // Each `calculate` must succeed without a message. A `calculate` that only presses the button
    // leaves earlier changed inputs in place, so later inputs are tested against those values.
    return {
        {"Выбор подмешивающего насоса",
         [](Program& p) {
             TForm21& f = p.form21();
             type(*f.Edit1, "1");
             type(*f.Edit2, "150");
             type(*f.Edit3, "70");
             type(*f.Edit4, "5");
             click(*f.Button1);
         },
         [](Program& p) { return texts({p.form21().Edit5, p.form21().Edit6, p.form21().Edit7}); },
         {{"нагрузка", [](Program& p) { type(*p.form21().Edit1, "1,2"); }},
          {"подача", [](Program& p) { type(*p.form21().Edit2, "140"); }},
          {"обратка", [](Program& p) { type(*p.form21().Edit3, "65"); }},
          {"потери давления", [](Program& p) { type(*p.form21().Edit4, "6"); }}}},
        {"Определение количества отопительных приборов",
         [](Program& p) { click(*p.form26().Button2); },
         [](Program& p) { return texts({p.form26().Edit3}); },
         {{"подача", [](Program& p) { type(*p.form26().Edit5, "90"); }},
          {"обратка", [](Program& p) { type(*p.form26().Edit4, "65"); }},
          {"воздух", [](Program& p) { type(*p.form26().Edit6, "20"); }},
          {"нагрузка", [](Program& p) { type(*p.form26().Edit1, "0,5"); }},
          {"секция", [](Program& p) { type(*p.form26().Edit2, "180"); }},
          {"вид прибора", [](Program& p) { choose(*p.form26().ComboBox2, "алюминиевые"); }},
          {"схема", [](Program& p) { choose(*p.form26().ComboBox1, "снизу-вниз"); }}}},
        {"Расчет диаметра сопла элеватора",
         [](Program& p) {
             TForm31& f = p.form31();
             choose(*f.ComboBox1, "120/70");
             type(*f.Edit1, "25");
             type(*f.Edit5, "7");
             type(*f.Edit6, "5");
             click(*f.Button2);
         },
         [](Program& p) { return texts({p.form31().Edit7, p.form31().Edit11, p.form31().Edit2}); },
         {{"график", [](Program& p) { choose(*p.form31().ComboBox1, "150/70"); }},
          {"расход", [](Program& p) { type(*p.form31().Edit1, "20"); }},
          {"P1", [](Program& p) { type(*p.form31().Edit5, "8"); }},
          {"P2", [](Program& p) { type(*p.form31().Edit6, "4"); }}}},
        {"Расчет диаметра ограничительной шайбы",
         [](Program& p) {
             TForm36& f = p.form36();
             type(*f.Edit1, "25");
             type(*f.Edit5, "7");
             type(*f.Edit6, "5");
             click(*f.Button2);
         },
         [](Program& p) { return texts({p.form36().Edit7}); },
         {{"расход", [](Program& p) { type(*p.form36().Edit1, "20"); }},
          {"P1", [](Program& p) { type(*p.form36().Edit5, "8"); }},
          {"P2", [](Program& p) { type(*p.form36().Edit6, "4"); }}}},
        {"Определение режимов работы элеваторного узла",
         [](Program& p) {
             TForm37& f = p.form37();
             type(*f.Edit9, "1");
             type(*f.Edit2, "-28");
             click(*f.Button2);
         },
         [](Program& p) {
             const TForm37& f = p.form37();
             return texts({f.Edit7, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15});
         },
         {{"наружная фактическая", [](Program& p) { type(*p.form37().Edit8, "-3"); }},
          {"нагрузка", [](Program& p) { type(*p.form37().Edit9, "1,5"); }},
          {"график", [](Program& p) { choose(*p.form37().ComboBox1, "130/70"); }},
          {"расход", [](Program& p) { type(*p.form37().Edit1, "15"); }},
          {"P1", [](Program& p) { type(*p.form37().Edit5, "7"); }},
          {"P2", [](Program& p) { type(*p.form37().Edit6, "4"); }}}},
        {"Расчет и выбор теплообменника",
         [](Program& p) { click(*p.form69().Button1); },
         [](Program& p) {
             const TForm69& f = p.form69();
             return texts({f.Edit7, f.Edit8, f.Edit9, f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit27});
         },
         {{"греющая на входе", [](Program& p) { type(*p.form69().Edit1, "90"); }},
          {"нагреваемая на выходе", [](Program& p) { type(*p.form69().Edit3, "55"); }},
          {"мощность", [](Program& p) { type(*p.form69().Edit5, "0,2"); }},
          {"единица", [](Program& p) { choose(*p.form69().ComboBox2, "МВт"); }},
          {"пластины", [](Program& p) { type(*p.form69().Edit6, "15"); }},
          {"эффективность", [](Program& p) { type(*p.form69().Edit26, "90"); }}}},
        {"Расчет нагревательных приборов",
         [](Program& p) {
             TForm24& f = p.form24();
             // `Button4` is pressed only when shown. The devices test shows it hidden once an
             // input has changed.
             if (f.Button4->visible())
                 click(*f.Button4);
             choose(*f.pipes[0].diameter, "20");
             type(*f.pipes[0].length, "2");
             click(*f.Button2);
         },
         [](Program& p) {
             const TForm24& f = p.form24();
             return texts({f.pipes[0].perMetre, f.pipes[0].output, f.Edit74, f.Edit81});
         },
         {{"подача", [](Program& p) { type(*p.form24().Edit27, "90"); }},
          {"воздух", [](Program& p) { type(*p.form24().Edit29, "20"); }},
          {"длина трубы", [](Program& p) { type(*p.form24().pipes[0].length, "3"); }},
          {"диаметр трубы", [](Program& p) { choose(*p.form24().pipes[0].diameter, "25"); }}}},
    };
}

TEST(ToolRecords, EachInputChangedAfterTheCalculationEmptiesItsResults)
{
    // Each tool gets a fresh program. Within a tool, every input starts from a new calculation in
    // the same window.
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.task);
        TestProgram p;
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QString::fromUtf8(tool.task));
        for (const Input& in : tool.inputs) {
            SCOPED_TRACE(in.name);
            p.messages().clear();
            tool.calculate(p.program());
            // A refused calculation would leave the results empty and let the final comparison
            // pass without proving anything, so silence and non-empty results are both required
            // first.
            ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
            const QStringList shown = tool.results(p.program());
            for (const QString& s : shown)
                ASSERT_FALSE(s.isEmpty()) << shown.join("|").toStdString();
            in.change(p.program());
            // Every result field must be empty, not just one of them.
            EXPECT_EQ(tool.results(p.program()), QStringList(shown.size(), QString()));
        }
    }
}

// The heating-devices tool offers "Расчет ОП" again once an input changed: its results
// went with the input.
TEST(ToolRecords, TheDevicesToolCalculatesAgainAfterAnInputChanged)
{
    TestProgram p;
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет нагревательных приборов");
    TForm24& f = p.program().form24();
    choose(*f.pipes[0].diameter, "20");
    type(*f.pipes[0].length, "2");
    click(*f.Button2);
    // After "Расчет ОП" the button is hidden, until an input changes.
    ASSERT_FALSE(f.Button2->visible());
    const QString before = f.Edit74->text();
    type(*f.pipes[0].length, "4");
    EXPECT_TRUE(f.Button2->visible());
    EXPECT_FALSE(f.Button4->visible());
    click(*f.Button2);
    // Doubling the pipe length from 2 to 4 must exactly double `Edit74`.
    EXPECT_EQ(kv::strToFloat(f.Edit74->text()), 2 * kv::strToFloat(before));
}

// The pump catalog shows the pumps of the duty point it was given; another duty typed
// shows the whole catalog until "Пересчет", and a pump is not taken for a duty its list
// was not made for.
TEST(ToolRecords, ThePumpCatalogListsOnlyForTheDutyItMarked)
{
    TestProgram p;
    click(*p.form1().N15);
    TForm19& f = p.program().form19();
    ASSERT_TRUE(f.visible());
    // Uses the shipped catalog through the main menu's `N15`.
    type(*f.Edit3, "5,5");
    type(*f.Edit4, "5");
    click(*f.Button6);
    // The count of records the filtered table shows for the marked duty.
    const int marked = DM->ngr->recordCount();
    ASSERT_TRUE(DM->ngr->filtered());
    // Typing another flow drops the filter, so the whole catalog (more records) shows until
    // "Пересчет" marks again.
    type(*f.Edit3, "7");
    EXPECT_FALSE(DM->ngr->filtered());
    EXPECT_GT(DM->ngr->recordCount(), marked);
    click(*f.Button6);
    EXPECT_TRUE(DM->ngr->filtered());
}

} // namespace
