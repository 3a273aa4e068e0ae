// The plate heat exchanger tool of the tasks list and the closed scheme of an object:
// the measure selects and rates the exchangers of its stages with the tool's
// calculation, and the tool open beside it keeps the duty typed there and the results
// it calculated.
#include "equipment/pto.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/measure_objects.h"

using namespace kvtest;

namespace {

// What the tool shows: its duty, model and plates, and its results.
QStringList toolShows(const TForm69& t)
{
    QStringList out;
    for (const kv::Edit* e : {t.Edit1, t.Edit2, t.Edit3, t.Edit4, t.Edit5, t.Edit6, t.Edit26, t.Edit7, t.Edit8,
                              t.Edit9, t.Edit10, t.Edit11, t.Edit12, t.Edit13, t.Edit27})
        out << e->text();
    for (const kv::ComboBox* c : {t.ComboBox1, t.ComboBox2, t.ComboBox3})
        out << c->text();
    return out;
}

} // namespace

TEST(ExchangerTool, TheClosedSchemeLeavesTheToolBesideItsDutyAndResults)
{
    TestProgram p;
    openHotWaterMeasureFor(p, sampleObject(), &TForm75::Button2);
    ASSERT_TRUE(form76().visible()) << p.messages().texts().join(" | ").toStdString();
    savingOfMode1();

    openTaskTool(p, "Расчет и выбор теплообменника");
    TForm69& tool = program().form69();
    ASSERT_TRUE(tool.visible());
    type(*tool.Edit1, "90");
    type(*tool.Edit5, "0,2");
    type(*tool.Edit6, "15");
    click(*tool.Button1); // "Расчет теплообменника"
    ASSERT_FALSE(tool.Edit7->text().isEmpty()) << p.messages().texts().join(" | ").toStdString();
    const QStringList typed = toolShows(tool);

    // The measure's "Расчет" selects the exchangers of its two stages.
    TForm76& closed = form76();
    click(*closed.Button15);
    ASSERT_EQ(closed.ComboBox2->text(), "двухступенчатая");
    ASSERT_FALSE(closed.Edit15->text().isEmpty()) << p.messages().texts().join(" | ").toStdString();
    EXPECT_TRUE(tool.visible());
    EXPECT_EQ(toolShows(tool), typed);

    // The plates of its first stage changed and rated again.
    const QString reserve = closed.Edit16->text();
    ASSERT_TRUE(closed.CheckBox4->userClick());
    type(*closed.Edit15, QString::number(closed.Edit15->text().toInt() + 4));
    click(*closed.Button8);
    ASSERT_NE(closed.Edit16->text(), reserve) << p.messages().texts().join(" | ").toStdString();
    EXPECT_EQ(toolShows(tool), typed);

    // The tool's "Расчет" still gives what it gave.
    click(*tool.Button1);
    EXPECT_EQ(toolShows(tool), typed);
}
