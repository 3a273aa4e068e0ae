// The stand-alone consumption dynamics, reached from the tasks list, and standby
// heating opened from it.
#include "app/viz.h"
#include "envelope/dej.h"
#include "envelope/dpz.h"
#include "envelope/gr1.h"
#include "envelope/gr5.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm32& openDynamics(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1,
           "Составление динамики и определение удельных показателей эффективности");
    return p.program().form32();
}

QStringList texts(const std::vector<kv::Edit*>& edits)
{
    QStringList t;
    for (kv::Edit* e : edits)
        t << e->text();
    return t;
}

QStringList ddpFak()
{
    QStringList rows;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        rows << kv::floatToStr(kv::roundExt1(DM->ddpFak->asFloat()));
    return rows;
}

} // namespace

TEST(DynamicsTool, CalculatesByHeatOnTheDefaultsAndOpensStandbyHeating)
{
    TestProgram p;
    TForm32& f = openDynamics(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Анализ динамики потребления тепловой энергии");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_TRUE(f.Button2->visible());
    EXPECT_FALSE(f.Button6->visible());
    EXPECT_EQ(f.Label12->caption(), "");

    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(texts({f.Edit28, f.Edit29, f.Edit30, f.Edit31, f.Edit32, f.Edit33, f.Edit34, f.Edit35, f.Edit36}),
              (QStringList{"165,6", "144,3", "130,9", "77,3", "0", "0", "80,4", "113,1", "148,6"}));
    EXPECT_EQ(texts({f.Edit40, f.Edit41, f.Edit42, f.Edit43, f.Edit44, f.Edit45, f.Edit46, f.Edit47, f.Edit48,
                     f.Edit49, f.Edit72}),
              (QStringList{"212", "-3,4", "878", "860,2", "0,341", "0,334", "50,3", "32,4", "3,8", "9,52", "0,347"}));
    EXPECT_EQ(f.Label12->caption(), "14 °C");
    EXPECT_EQ(f.Label16->caption(), "0 °C");
    EXPECT_EQ(f.Label28->caption(), "18 °C");
    // May and September have no metered heat: their days and temperatures show 0.
    EXPECT_EQ(texts({f.Edit5, f.Edit6, f.Edit14, f.Edit15}), (QStringList{"0", "0", "0", "0"}));

    click(*f.Button3); // "Динамика": seven months
    EXPECT_TRUE(p.program().form10().visible());
    EXPECT_EQ(DM->ddp->recordCount(), 7);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bb.bmp")));

    click(*f.Button4); // "Потребление"
    TForm33& g = p.program().form33();
    EXPECT_TRUE(g.visible());
    const QStringList curve = ddpFak();
    ASSERT_EQ(curve.size(), 20);
    // 212 · 0,334 · 23625 · (t − (−3,4)) · 24 / 10⁶ at t = 5 and 18 °C.
    EXPECT_EQ(curve[0], kv::floatToStr(kv::roundExt1(212 * 0.334 * 23625 * 8.4 * 24 / 1e6)));
    EXPECT_EQ(curve[13], "859,2");
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbn.bmp")));
    // The curve is of the days this window shows: the chart table refilled by another
    // window between "Расчет Q" and "Потребление" leaves it as it was.
    DM->refillTable(*DM->ddp, 0, [](int) {});
    click(*f.Button4);
    EXPECT_EQ(ddpFak()[13], "859,2");

    click(*f.Button5); // "Дежурное отопление"
    TForm34& d = p.program().form34();
    ASSERT_TRUE(d.visible());
    EXPECT_EQ(d.Label9->caption(), "");
    type(*d.Edit1, "12");
    type(*d.Edit2, "2000");
    click(*d.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(texts({d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7}),
              (QStringList{"878", "860,2", "765,5", "94,7", "112,5"}));
    EXPECT_EQ(d.Label9->caption(), "10,8 %");
    EXPECT_EQ(d.Label10->caption(), "12,8 %");
    for (kv::Edit* e : {d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7})
        EXPECT_TRUE(e->readOnly());
}

TEST(DynamicsTool, MessagesForMissingDataAndMissingCalculation)
{
    TestProgram p;
    TForm32& f = openDynamics(p);
    // Before a calculation, each chart and standby heating say why they cannot start.
    const std::pair<kv::Button*, const char*> early[] = {
        {f.Button3, "Расчет не произведен\rПостроение динамики не возможно"},
        {f.Button4, "Расчет не произведен\rГрафик потребления определить невозможно"},
        {f.Button5, "Расчет не произведен\rВвод данных по дежурному отоплению не возможен"},
    };
    for (const auto& [button, message] : early) {
        p.messages().clear();
        click(*button);
        EXPECT_EQ(p.messages().last(), message);
    }
    EXPECT_FALSE(p.program().form34().visible());

    // Any field in use left empty, not only the last row's: the message, nothing shown.
    for (kv::Edit* e : {f.Edit3, f.Edit12, f.Edit21, f.Edit39}) {
        const QString kept = e->text();
        type(*e, "");
        p.messages().clear();
        click(*f.Button2);
        EXPECT_EQ(p.messages().last(), TForm32::kMissingData) << e->name().toStdString();
        EXPECT_EQ(f.Edit28->text(), "");
        type(*e, kept);
    }
    // A zero volume: a clear message, no result.
    type(*f.Edit39, "0");
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(f.Edit28->text(), "");
}

TEST(DynamicsTool, KeyFilters)
{
    TestProgram p;
    TForm32& f = openDynamics(p);
    struct Case {
        kv::Edit* edit;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {f.Edit1, "3-1,5", "315"},     // days: digits only
        {f.Edit10, "-1,5-,2", "-1,52"}, // outdoor temperature: one minus, one comma
        {f.Edit19, "1-2,5,1", "12,51"}, // heat: no minus, one comma
        {f.Edit37, "-2-6,5", "-26,5"},
        {f.Edit38, "1-8,5,", "18,5"},
    };
    for (const Case& c : cases) {
        type(*c.edit, "");
        ASSERT_TRUE(c.edit->userType(c.keys));
        EXPECT_EQ(c.edit->text(), c.shown) << c.keys;
    }
    // Enter moves through the building's three values.
    f.Edit37->setFocus();
    ASSERT_TRUE(f.Edit37->userType("\r"));
    EXPECT_TRUE(f.Edit38->focused());
    ASSERT_TRUE(f.Edit39->userType("\r"));
    EXPECT_TRUE(f.Edit37->focused());
}

TEST(DynamicsTool, ByTemperatureFillsTheHeatAndStandbyNeedsResults)
{
    TestProgram p;
    TForm32& f = openDynamics(p);
    click(*f.Button2);
    click(*f.Button5);
    TForm34& d = p.program().form34();
    type(*d.Edit1, "12");
    type(*d.Edit2, "2000");

    ASSERT_TRUE(f.RadioGroup1->userSelect(1));
    EXPECT_EQ(f.Label45->caption(), "Сред. тем-ра вн.возд.");
    EXPECT_TRUE(f.Button6->visible());
    EXPECT_FALSE(f.Button2->visible());
    EXPECT_FALSE(f.Edit19->visible());
    EXPECT_TRUE(f.Edit50->visible() && f.Edit70->visible());
    EXPECT_EQ(f.Edit28->text(), "");
    EXPECT_EQ(f.Edit42->text(), "");

    // Standby heating after the mode switch: the dynamics results are gone.
    p.messages().clear();
    click(*d.Button2);
    EXPECT_EQ(p.messages().shown().size(), 1u);
    EXPECT_TRUE(p.messages().last().contains("Нет результатов")) << p.messages().last().toStdString();
    EXPECT_EQ(d.Edit5->text(), "");

    // Indoor temperatures of 18 °C in the heated months spread the season's 878 Gcal.
    kv::Edit* indoor[] = {f.Edit50, f.Edit51, f.Edit52, f.Edit53, f.Edit54, f.Edit55, f.Edit56, f.Edit57, f.Edit58};
    const char* temps[] = {"18", "18", "18", "18", "0", "0", "18", "18", "18"};
    for (int i = 0; i < 9; ++i)
        type(*indoor[i], temps[i]);
    p.messages().clear();
    click(*f.Button6);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit71->text(), "18");
    EXPECT_EQ(f.Edit63->text(), "0");
    EXPECT_EQ(f.Edit59->text(), f.Edit19->text()); // the hidden heat column holds the spread
    EXPECT_FALSE(f.Edit28->text().isEmpty());
    EXPECT_EQ(f.Edit69->text(), f.Edit44->text());

    // Back to "по теплу (Q)": results cleared, the spread heat shown as input.
    const QString january = f.Edit59->text();
    ASSERT_TRUE(f.RadioGroup1->userSelect(0));
    EXPECT_EQ(f.Edit19->text(), january);
    EXPECT_EQ(f.Edit28->text(), "");
}

TEST(DynamicsTool, NormativeChartIsSavedIntoTheWorkingFolder)
{
    TestProgram p(ProgramOptions{true, true});
    TForm32& f = openDynamics(p);
    click(*f.Button2);
    click(*f.Button4);
    TForm33& g = p.program().form33();
    ASSERT_TRUE(g.Button1->visible()); // revealed by the tasks list's opener
    p.messages().clear();
    click(*g.Button1);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - normativ.bmp");
    EXPECT_TRUE(QFileInfo::exists(p.workFolder() + "/Bmp/normativ.bmp"));
    click(*g.Button2);
    EXPECT_FALSE(g.visible());
}
