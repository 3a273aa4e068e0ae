// Two windows show one stored field: the audited-year input window and the building
// calculation's monthly step the period and months of the object's year (fo9), the
// heating analysis and the building calculation the object's climate. A window open
// for the object shows what the other one stored, where nothing was typed in it, and
// its own save writes only what was typed there or what it gave itself: the later save
// never writes back what a window only showed. Walked on the sample school, the
// database read after each save.
#include "app/saf.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include "envelope/pot_calc.h"
#include "envelope/rdp.h"
#include "envelope/rost.h"
#include "envelope/rok.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "tests/app/object_rows.h"
#include "tests/envelope/settlements.h"
#include "tests/ventilation/vent_typing.h"
#include "tests/heating/heating_support.h"
#include "tests/support/harness.h"

#include <functional>
#include <string>
#include <vector>
#include "tests/support/roads.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

constexpr int kSample = 1;

// The sample's building calculation from the main window, "Далее" up to the monthly
// step.
void walkToMonthlyStep(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
    walkSelectedTo(p, 5);
}

// "Сохранить" of the input window's heating group, "ДА".
void saveInput()
{
    click(*form55().Button4);
    ASSERT_TRUE(form60().visible());
    click(*form60().Button1);
    ASSERT_FALSE(form60().visible());
}

QVariant stored(const QString& table, const QString& field)
{
    return storedRow(table, kSample).value(field);
}

} // namespace

// The input window open with the sample's year (1 October … 30 April), January typed
// there as 252; the monthly step chooses November for the start and stores it. In either
// order of the two saves, the object keeps November with January's 252, and the input
// window shows both, then and reopened.
TEST(SavedElsewhere, TheInputWindowShowsThePeriodTheMonthlyStepSavedAndItsSaveKeepsIt)
{
    struct Road {
        const char* name;
        std::function<void(TestProgram&)> run;
    };
    const Road roads[] = {
        {"the monthly step saves, then the input window",
         [](TestProgram& p) {
             openInput(p);
             type(*form55().Edit1, "252");
             walkToMonthlyStep(p);
             saveNovemberInTheMonthlyStep(p);
             EXPECT_EQ(stored("fo9", "Mn").toInt(), 2);
             EXPECT_EQ(stored("fo9", "Qf5").toDouble(), 1) << "the input window saved nothing yet";
             // Open for the object, it shows the period stored, and January as typed.
             TForm55& f = form55();
             ASSERT_TRUE(f.visible());
             EXPECT_EQ(f.ComboBox2->text(), "ноябрь");
             EXPECT_EQ(f.Label44->caption(), "181 дней");
             EXPECT_EQ(f.Edit1->text(), "252");
             saveInput();
             EXPECT_EQ(stored("fo0t", "M1").toInt(), 2);
             EXPECT_EQ(stored("fo0t", "G1").toDouble(), 252);
         }},
        {"the input window saves, then the monthly step, then the input window with nothing typed",
         [](TestProgram& p) {
             openInput(p);
             walkToMonthlyStep(p);
             type(*form55().Edit1, "252");
             saveInput();
             EXPECT_EQ(stored("fo9", "Qf5").toDouble(), 252);
             EXPECT_EQ(stored("fo9", "Mn").toInt(), 1);
             saveNovemberInTheMonthlyStep(p);
             EXPECT_EQ(stored("fo9", "Mn").toInt(), 2);
             EXPECT_EQ(stored("fo9", "Qf5").toDouble(), 252) << "the input window's January stands";
             TForm55& f = form55();
             ASSERT_TRUE(f.visible());
             EXPECT_EQ(f.ComboBox2->text(), "ноябрь");
             EXPECT_TRUE(f.unsavedGroups().empty()) << "showing what another window saved is no typing";
             saveInput();
             EXPECT_EQ(stored("fo0t", "M1").toInt(), 2) << "the analysis row holds the year as stored";
         }},
        {"January typed in the input window, November chosen in the monthly step, a click on another "
         "object, «Да» to both",
         [](TestProgram& p) {
             openInput(p);
             type(*form55().Edit1, "252");
             walkToMonthlyStep(p);
             TForm9& m = program().form9();
             choose(*m.ComboBox2, "ноябрь");
             click(*m.Button4); // "Расчет"
             program().form10().close();
             p.messages().clear();
             p.messages().answer(kv::Answer::Yes);
             p.messages().answer(kv::Answer::Yes);
             choose(*p.form1().ListBox1, "Дом 2");
             EXPECT_EQ(p.messages().pendingAnswers(), 0) << "both windows asked";
             EXPECT_FALSE(form55().visible());
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TestProgram p;
        createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), "Дом 2", "4000");
        ASSERT_EQ(stored("fo9", "Mn").toInt(), 1);
        road.run(p);
        if (::testing::Test::HasFatalFailure())
            return;

        EXPECT_EQ(stored("fo9", "Mn").toInt(), 2) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(stored("fo9", "Qf5").toDouble(), 252);
        EXPECT_EQ(stored("fo9", "Dn").toInt(), 0);
        EXPECT_EQ(stored("fo9", "Mk").toInt(), 3);
        TForm55& f = form55();
        if (f.visible()) {
            EXPECT_EQ(f.ComboBox2->text(), "ноябрь");
            EXPECT_EQ(f.Edit1->text(), "252");
            EXPECT_TRUE(f.unsavedGroups().empty());
            p.messages().clear();
            click(*f.Button1); // "Выход": nothing to ask about
            EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
            ASSERT_FALSE(f.visible());
        }

        // Reopened, the input window shows the stored year.
        openInput(p);
        EXPECT_EQ(f.ComboBox2->text(), "ноябрь");
        EXPECT_EQ(f.ComboBox1->text(), "1");
        EXPECT_EQ(f.Edit1->text(), "252");
        EXPECT_EQ(f.Label44->caption(), "181 дней");
    }
}

// A period typed in the input window stands over the one the monthly step saved after
// it was typed: that is the later save, of what the user typed there.
TEST(SavedElsewhere, APeriodTypedInTheInputWindowIsStoredOverTheOneTheMonthlyStepSaved)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    choose(*f.ComboBox2, "декабрь");
    walkToMonthlyStep(p);
    saveNovemberInTheMonthlyStep(p);
    ASSERT_EQ(stored("fo9", "Mn").toInt(), 2);
    EXPECT_EQ(f.ComboBox2->text(), "декабрь") << "what was typed stays";
    EXPECT_FALSE(f.unsavedGroups().empty());
    saveInput();
    EXPECT_EQ(stored("fo9", "Mn").toInt(), 3);
    EXPECT_EQ(stored("fo0t", "M1").toInt(), 3);
}

// The heating analysis open for the sample (5000 m³); the windows-and-geometry step of
// the building calculation stores 6000 m³. The analysis shows 6000 and its
// "Сохранить" keeps it.
TEST(SavedElsewhere, TheHeatingAnalysisShowsTheVolumeTheBuildingCalculationSaved)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& a = form57();
    ASSERT_EQ(a.Edit7->text(), "5000");
    choose(*p.form1().ListBox1, sampleObject());
    click(*p.form1().N10);
    Program& prog = p.program();
    ASSERT_TRUE(prog.form2().visible()) << p.messages().texts().join("|").toStdString();
    click(*prog.form2().Button4); // "Далее"
    ASSERT_TRUE(prog.form4().visible());
    click(*prog.form4().Button4);
    TForm6& geometry = prog.form6();
    ASSERT_TRUE(geometry.visible());
    type(*geometry.Edit11, "6000");
    click(*geometry.Button3); // "Выход"
    ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
    click(*program().form63().Button2); // "ДА"
    ASSERT_EQ(stored("fo6", "Vol").toDouble(), 6000);

    ASSERT_TRUE(a.visible());
    EXPECT_EQ(a.Edit7->text(), "6000");
    EXPECT_FALSE(a.unsaved()) << "showing what another window saved is no typing";
    p.messages().clear();
    click(*a.Button4); // "Сохранить"
    EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы отопления сохранены"});
    EXPECT_EQ(stored("fo6", "Vol").toDouble(), 6000);

    // Reopened from the input window, it shows the stored volume.
    click(*a.Button2); // "Выход"
    ASSERT_FALSE(a.visible());
    click(*form55().Button7);
    ASSERT_TRUE(a.visible());
    EXPECT_EQ(a.Edit7->text(), "6000");
}

// A period the monthly step stored to end on 29 February of a leap year is shown whole
// by the input window (the leap year before the end day), and the input window's save of
// a month typed there keeps it.
TEST(SavedElsewhere, TheInputWindowShowsTheStoredLeapYearAndItsSaveKeepsIt)
{
    TestProgram p;
    DM->database().exec("update fo9 set Mk = 1, Dk = 28, Ind = 1 where Soot = 1");
    openInput(p);
    TForm55& f = form55();
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.ComboBox4->text(), "февраль");
    EXPECT_EQ(f.ComboBox3->text(), "29");
    EXPECT_EQ(f.Label65->caption(), "29");
    EXPECT_TRUE(f.unsavedGroups().empty());
    type(*f.Edit1, "252");
    saveInput();
    EXPECT_EQ(stored("fo9", "Dk").toInt(), 28);
    EXPECT_EQ(stored("fo9", "Ind").toInt(), 1);
    EXPECT_EQ(stored("fo9", "Qf5").toDouble(), 252);
    EXPECT_EQ(stored("fo0t", "D2").toInt(), 28);

    // Unticked here, the leap year is stored with the end day it leaves.
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(f.ComboBox3->text(), "28");
    saveInput();
    EXPECT_EQ(stored("fo9", "Ind").toInt(), 0);
    EXPECT_EQ(stored("fo9", "Dk").toInt(), 27);
}

namespace {

// In the heating analysis open for the sample: the settlement or the design outdoor
// temperature changed, "Сохранить"; the analysis and the input window left.
int gridRowOf(kv::DataGrid& grid, const QString& settlement)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cellText(r, 0) == settlement)
            return r;
    return -1;
}

void saveClimateInTheAnalysis(TestProgram& p, const std::function<void(TForm57&)>& change)
{
    openAnalysis(p);
    TForm57& a = form57();
    change(a);
    click(*a.Button4); // "Сохранить"
    click(*a.Button2); // "Выход"
    ASSERT_FALSE(a.visible()) << p.messages().texts().join("|").toStdString();
    leaveInputUnsaved(p);
    p.messages().clear();
}

// The standard-resistance step shows the indoor temperature and the settlement's season;
// its "Выход" (with «ДА» where it asks, or where `asked` says it must) stores the
// settlement, that temperature and that season.
void expectSeasonShownAndStored(TestProgram& p, const QString& settlement, const QString& indoor,
                                const QString& tsr, const QString& ndn, bool asked)
{
    TForm4& norms = program().form4();
    EXPECT_EQ(norms.Edit1->text(), indoor);
    EXPECT_EQ(norms.Edit2->text(), tsr);
    EXPECT_EQ(norms.Edit3->text(), ndn);
    click(*norms.Button2); // "Выход"
    if (asked) {
        ASSERT_TRUE(program().form63().visible()) << "the kind chosen is asked about";
    }
    if (program().form63().visible())
        click(*program().form63().Button2); // "ДА"
    EXPECT_FALSE(norms.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(stored("fo2", "Klz").toString(), settlement);
    EXPECT_EQ(stored("fo2", "Tvn").toDouble(), indoor.toDouble());
    EXPECT_EQ(stored("fo4", "Tsr").toDouble(), kv::strToFloat(tsr));
    EXPECT_EQ(stored("fo4", "Ndn").toDouble(), kv::strToFloat(ndn));
}

} // namespace

// The building calculation walked to the monthly step holds the school's climate
// (Москва: -28 °C, the season -3,1 °C and 214 days) as it took it from the object's
// rows; the indoor temperature 19 °C is typed in the step. The heating analysis then
// stores another settlement (with or without its own indoor temperature) or another
// design outdoor temperature. The calculation's save — its "Выход" with «ДА» or a
// door's «Да» — stores the typed 19 °C and keeps the climate and the indoor temperature
// the analysis stored, and the calculation walked again shows it.
TEST(SavedElsewhere, NoSaveOfTheBuildingCalculationUndoesTheClimateTheHeatingAnalysisSaved)
{
    struct Climate {
        const char* name;
        std::function<void(TForm57&)> change;
        const char* settlement;
        double outdoor, mean, days;
        double indoor = 16;
    };
    const Climate climates[] = {
        {"Тверь chosen",
         [](TForm57& a) {
             choose(*a.ComboBox1, "Тверская область");
             choose(*a.ComboBox2, "Тверь");
         },
         "Тверь", -29, -3, 218},
        {"-31 °C typed", [](TForm57& a) { type(*a.Edit1, "-31"); }, "Москва", -31, -3.1, 214},
        {"Тверь chosen, 17 °C typed",
         [](TForm57& a) {
             choose(*a.ComboBox1, "Тверская область");
             choose(*a.ComboBox2, "Тверь");
             type(*a.Edit4, "17");
         },
         "Тверь", -29, -3, 218, 17},
    };
    struct Save {
        const char* name;
        std::function<void(TestProgram&)> run;
    };
    const Save saves[] = {
        {"«Выход», «ДА»",
         [](TestProgram& p) {
             click(*program().form9().Button5); // "Выход"
             ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
             click(*program().form63().Button2); // "ДА"
         }},
        {"a click on another object, «Да»",
         [](TestProgram& p) {
             p.messages().answer(kv::Answer::Yes);
             choose(*p.form1().ListBox1, "Дом 2");
             EXPECT_EQ(p.messages().pendingAnswers(), 0) << "the monthly step asked";
         }},
    };
    for (const Climate& c : climates)
        for (const Save& s : saves) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            TestProgram p;
            createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), "Дом 2", "4000");
            walkToMonthlyStep(p);
            TForm9& m = program().form9();
            ASSERT_EQ(m.Edit19->text(), "-28");
            type(*m.Edit20, "19");
            click(*m.Button4); // "Расчет"
            program().form10().close();
            saveClimateInTheAnalysis(p, c.change);
            ASSERT_EQ(stored("fo2", "Klz").toString(), c.settlement);
            ASSERT_EQ(stored("fo9", "Rtn").toDouble(), c.outdoor);
            ASSERT_TRUE(m.visible());

            s.run(p);
            EXPECT_EQ(stored("fo9", "Rtv").toDouble(), 19) << "what was typed in the step is stored";
            EXPECT_EQ(stored("fo2", "Klz").toString(), c.settlement) << p.messages().texts().join("|").toStdString();
            EXPECT_EQ(stored("fo9", "Rtn").toDouble(), c.outdoor);
            EXPECT_EQ(stored("fo4", "Tsr").toDouble(), c.mean);
            EXPECT_EQ(stored("fo4", "Ndn").toDouble(), c.days);
            EXPECT_EQ(stored("fo2", "Tvn").toDouble(), c.indoor);
            EXPECT_EQ(stored("fo4", "Tvn").toDouble(), c.indoor);

            // Walked again, the calculation shows the climate stored.
            p.messages().clear();
            walkToMonthlyStep(p);
            EXPECT_EQ(program().form2().Edit4->text(), c.settlement);
            EXPECT_EQ(m.Edit19->text(), kv::floatToStr(c.outdoor));
            EXPECT_EQ(m.Edit20->text(), "19");
        }
}

// A settlement the user chooses in the microclimate step is the calculation's own: its
// save stores it, before or after the heating analysis stored another one, and also
// where it is the settlement the calculation loaded, chosen again after the analysis
// stored another.
TEST(SavedElsewhere, ASettlementChosenInTheMicroclimateStepIsStoredByTheCalculationsSave)
{
    const struct {
        const char* chosen;
        bool analysisFirst;
    } cases[] = {{"Казань", true}, {"Казань", false}, {"Москва", true}};
    for (const auto& [chosen, analysisFirst] : cases) {
        SCOPED_TRACE(std::string(chosen) + (analysisFirst ? ", the analysis saved first" : ", chosen first"));
        TestProgram p;
        Program& prog = p.program();
        const auto tver = [](TForm57& a) {
            choose(*a.ComboBox1, "Тверская область");
            choose(*a.ComboBox2, "Тверь");
        };
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        TForm2& f = prog.form2();
        ASSERT_TRUE(f.visible());
        if (analysisFirst)
            saveClimateInTheAnalysis(p, tver);
        ASSERT_TRUE(f.DBGrid1->userClickRow(gridRowOf(*f.DBGrid1, chosen)));
        ASSERT_EQ(f.Edit4->text(), chosen);
        if (!analysisFirst)
            saveClimateInTheAnalysis(p, tver);
        ASSERT_EQ(stored("fo2", "Klz").toString(), "Тверь");
        ASSERT_TRUE(f.visible());
        click(*f.Button4); // "Далее"
        ASSERT_TRUE(prog.form4().visible()) << p.messages().texts().join("|").toStdString();
        click(*prog.form4().Button2); // "Выход"
        ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
        click(*program().form63().Button2); // "ДА"
        EXPECT_EQ(stored("fo2", "Klz").toString(), chosen);
    }
}

namespace {

// The building calculation's steps in order: the window, its "Далее" and its "Назад"
// (none for the first), as far as the monthly step.
struct ChainStep {
    kv::Form* window;
    kv::Button* next;
    kv::Button* back;
};

std::vector<ChainStep> chainToMonthlyStep(Program& prog)
{
    return {{&prog.form2(), prog.form2().Button4, nullptr},
            {&prog.form4(), prog.form4().Button4, prog.form4().Button1},
            {&prog.form6(), prog.form6().Button1, prog.form6().Button5},
            {&prog.form5(), prog.form5().Button3, prog.form5().Button8},
            {&prog.form7(), prog.form7().Button3, prog.form7().Button4},
            {&prog.form9(), prog.form9().Button6, prog.form9().Button8}};
}

} // namespace

// The building calculation walked for the sample to the standard-resistance step (its
// tick of new parameters off: it shows the indoor temperature the microclimate step
// hands on), to the layers step or to the monthly step (its "Расчет" made), the steps
// before closed behind it; the heating analysis stores 17 °C, its own heating period
// (-5 °C, 200 days, so the tick is stored on), the settlement Тверь (its season -3 °C,
// 218 days), or some of them together. Where the microclimate step shows the settlement
// it loaded (Москва), also after a click on it in the grid (which chooses nothing, wherever
// the shared catalog stood), it shows Тверь on "Назад", and the standard-resistance step
// without its tick Тверь's season; another settlement the user chose there in this walk
// (Казань) stands, with its season. Where the microclimate step
// showed the stored 16 °C, both steps show what is stored on "Назад"; where the user
// chose in the microclimate step in this walk a kind of room designed for 15 °C, that
// one stands in both, and the standard-resistance step shows the stored tick and period
// beside it. Further down the chain than the standard-resistance step, what the later
// steps calculated from the old values no longer stands: the monthly step's "Расчет"
// and "Далее" name the first step whose "Далее" is due until the chain is walked
// again, and then calculate with what the steps show. Walked again from the
// microclimate step, or entered again from the main window, the standard-resistance
// step shows the same, never the settlement's period over the stored one. The
// calculation's save (asked where, and only where, something was typed in the walk: the
// room, another settlement, or a volume in the geometry step) keeps what both steps show and the period the analysis
// stored.
TEST(SavedElsewhere, TheStepsWalkedPastShowAndHandOnTheIndoorTempTheAnalysisSaved)
{
    const QString microclimate = QStringLiteral("Выбор параметров микроклимата");
    const QString norm = QStringLiteral("Нормируемые значения сопротивления теплопередаче ограждающих конструкций");
    const struct {
        const char* name;
        int depth;      // the step shown when the analysis saves
        int room;       // chosen in the microclimate step before its "Далее"; -1: none
        bool indoor;    // the analysis stores 17 °C
        bool period;    // the analysis stores its own heating period
        bool twice;     // and stores 18 °C after that
        QString shown;  // the indoor temperature both steps show after the analysis's save
        QString due;    // the window whose "Далее" the monthly step names then; empty: none
        bool reenter = false; // walked again from the main window's «Расчет здания»
        bool volume = false;  // a volume typed in the geometry step on the way
        bool tver = false;    // the analysis stores Тверь (the season -3 °C, 218 days)
        QString own = {};     // the settlement the user clicks in the microclimate step's grid
        bool catalogMoved = false; // the shared catalog stands on another settlement before the click
    } cases[] = {
        {"at the standard-resistance step, nothing chosen", 1, -1, true, false, false, "17", {}},
        {"at the standard-resistance step, a room of 15 °C chosen", 1, 8, true, false, false, "15", {}},
        {"at the layers step, nothing chosen", 3, -1, true, false, false, "17", {}},
        {"at the layers step, nothing chosen, stored twice", 3, -1, true, false, true, "18", {}},
        {"at the monthly step, nothing chosen", 5, -1, true, false, false, "17", microclimate},
        {"at the monthly step, nothing chosen, the period stored too", 5, -1, true, true, false, "17", microclimate},
        {"at the monthly step, nothing chosen, the period stored alone", 5, -1, false, true, false, "16", norm},
        {"at the monthly step, a room of 15 °C chosen", 5, 8, true, false, false, "15", {}},
        {"at the standard-resistance step, a room of 15 °C chosen, the period stored too", 1, 8, true, true, false,
         "15", {}},
        {"at the standard-resistance step, a room of 15 °C chosen, the period stored too, entered again", 1, 8, true,
         true, false, "15", {}, true},
        {"at the layers step, nothing chosen, the period stored too, a volume typed", 3, -1, true, true, false, "17",
         {}, false, true},
        {"at the monthly step, a room of 15 °C chosen, the period stored too", 5, 8, true, true, false, "15", norm},
        {"at the standard-resistance step, nothing chosen, Тверь stored alone", 1, -1, false, false, false, "16", {},
         false, false, true},
        {"at the standard-resistance step, nothing chosen, Тверь stored alone, entered again", 1, -1, false, false,
         false, "16", {}, true, false, true},
        {"at the layers step, nothing chosen, Тверь stored alone", 3, -1, false, false, false, "16", {}, false, false,
         true},
        {"at the monthly step, nothing chosen, Тверь stored alone", 5, -1, false, false, false, "16", microclimate,
         false, false, true},
        {"at the standard-resistance step, nothing chosen, Тверь stored with 17", 1, -1, true, false, false, "17", {},
         false, false, true},
        {"at the monthly step, nothing chosen, Тверь stored with 17", 5, -1, true, false, false, "17", microclimate,
         false, false, true},
        {"at the layers step, nothing chosen, Тверь stored with its own period", 3, -1, false, true, false, "16", {},
         false, false, true},
        {"at the monthly step, a room of 15 °C chosen, Тверь stored with 17", 5, 8, true, false, false, "15",
         microclimate, false, false, true},
        {"at the layers step, Казань chosen, Тверь stored with 17", 3, -1, true, false, false, "17", {}, false, false,
         true, "Казань"},
        {"at the monthly step, Казань chosen, Тверь stored alone", 5, -1, false, false, false, "16", {}, false, false,
         true, "Казань"},
        {"at the layers step, Москва clicked again, Тверь stored alone, a volume typed", 3, -1, false, false, false,
         "16", {}, false, true, true, "Москва"},
        {"at the standard-resistance step, Москва clicked again, Тверь stored with its own period", 1, -1, false, true,
         false, "16", {}, false, false, true, "Москва"},
        {"at the monthly step, Москва clicked again on the catalog moved to Казань, Тверь stored alone", 5, -1, false,
         false, false, "16", microclimate, false, false, true, "Москва", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        Program& prog = p.program();
        TForm2& micro = prog.form2();
        TForm4& norms = prog.form4();
        TForm9& monthly = prog.form9();
        const std::vector<ChainStep> chain = chainToMonthlyStep(prog);
        const auto walkOn = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                ASSERT_TRUE(chain[std::size_t(i)].window->visible()) << i;
                click(*chain[std::size_t(i)].next);
            }
            ASSERT_TRUE(chain[std::size_t(to)].window->visible()) << p.messages().texts().join("|").toStdString();
        };
        // "Расчет" of the monthly step; false when it was refused. The sample has no
        // metered months: its results are the normative ones, and it says so.
        const auto calculateMonthly = [&] {
            p.messages().clear();
            click(*monthly.Button4); // "Расчет"
            prog.form10().close();
            return !p.messages().texts().join("|").contains(QStringLiteral("Нажмите «"));
        };
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        ASSERT_TRUE(micro.visible());
        ASSERT_EQ(micro.Edit1->text(), "16");
        if (c.room >= 0) {
            choose(*micro.ComboBox2, micro.ComboBox2->item(c.room));
            ASSERT_EQ(micro.Edit1->text(), "15");
        }
        const QString loaded = micro.Edit4->text();
        const QString conditions = micro.Label24->caption();
        if (!c.own.isEmpty()) {
            // Another window (the systems analysis's input) moves the shared catalog.
            if (c.catalogMoved) {
                ASSERT_TRUE(DM->kl->locate("nas", {QStringLiteral("Казань")}, false));
            }
            ASSERT_TRUE(micro.DBGrid1->userClickRow(gridRowOf(*micro.DBGrid1, c.own)));
            ASSERT_EQ(micro.Edit4->text(), c.own);
        }
        // A click on the settlement shown chooses nothing, and changes nothing shown.
        const bool otherChosen = !c.own.isEmpty() && c.own != loaded;
        if (!otherChosen) {
            EXPECT_EQ(micro.Label24->caption(), conditions);
        }
        const QString settlement = micro.Edit4->text();
        const QString handedOn = micro.Edit1->text();
        walkOn(0, 1);
        ASSERT_FALSE(norms.CheckBox1->checked());
        ASSERT_EQ(norms.Edit1->text(), handedOn);
        const QString degreeDays = norms.Label1->caption();
        const QString mean = norms.Edit2->text();
        const QString days = norms.Edit3->text();
        if (c.volume) {
            walkOn(1, 2);
            type(*prog.form6().Edit11, "6000");
        }
        walkOn(c.volume ? 2 : 1, c.depth);
        QString consumption; // the monthly step's consumption by the characteristic in use
        if (c.depth == 5) {
            ASSERT_TRUE(calculateMonthly()) << p.messages().texts().join("|").toStdString();
            consumption = monthly.Edit25->text();
            ASSERT_FALSE(consumption.isEmpty());
        }

        saveClimateInTheAnalysis(p, [&c](TForm57& a) {
            if (c.tver) {
                choose(*a.ComboBox1, "Тверская область");
                choose(*a.ComboBox2, "Тверь");
            }
            if (c.indoor)
                type(*a.Edit4, "17");
            if (c.period) {
                type(*a.Edit2, "-5");
                type(*a.Edit5, "200");
            }
        });
        ASSERT_EQ(stored("fo2", "Tvn").toDouble(), c.indoor ? 17 : 16);
        ASSERT_EQ(stored("fo4", "Tvn").toDouble(), c.indoor ? 17 : 16);
        if (c.twice) {
            saveClimateInTheAnalysis(p, [](TForm57& a) { type(*a.Edit4, "18"); });
            ASSERT_EQ(stored("fo4", "Tvn").toDouble(), 18);
        }
        ASSERT_EQ(stored("fo2", "Klz").toString(), c.tver ? "Тверь" : "Москва");
        ASSERT_TRUE(chain[std::size_t(c.depth)].window->visible());
        const bool followed = c.room < 0;
        // The settlement the microclimate step shows: the user's own in this walk, else
        // the one stored; without the tick the standard-resistance step shows its season.
        const bool settlementFollowed = c.tver && !otherChosen;
        const QString shownSettlement = settlementFollowed ? QStringLiteral("Тверь") : settlement;
        const QString shownMean = c.period ? QStringLiteral("-5") : settlementFollowed ? QStringLiteral("-3") : mean;
        const QString shownDays = c.period ? QStringLiteral("200") : settlementFollowed ? QStringLiteral("218") : days;
        // What the monthly step calculates from changes with the temperature and the climate.
        const bool monthlyInputsChanged = (followed && c.indoor) || settlementFollowed;
        const QString due = QStringLiteral("Нажмите «Далее» в окне «%1»").arg(c.due);
        if (c.depth == 5) {
            // What was calculated from the old values stands no longer: the step due is
            // named.
            if (!c.due.isEmpty()) {
                EXPECT_TRUE(monthly.Edit25->text().isEmpty());
                EXPECT_FALSE(calculateMonthly());
                EXPECT_TRUE(p.messages().texts().join("|").contains(due))
                    << p.messages().texts().join("|").toStdString();
                EXPECT_TRUE(monthly.Edit25->text().isEmpty());
                p.messages().clear();
                click(*monthly.Button6); // "Далее"
                EXPECT_TRUE(monthly.visible());
                EXPECT_TRUE(p.messages().texts().join("|").contains(due))
                    << p.messages().texts().join("|").toStdString();
            } else {
                EXPECT_EQ(monthly.Edit25->text(), consumption);
                EXPECT_TRUE(calculateMonthly()) << p.messages().texts().join("|").toStdString();
                EXPECT_EQ(monthly.Edit25->text(), consumption);
            }
        }

        // "Назад" down to the microclimate step.
        for (int i = c.depth; i > 1; --i)
            click(*chain[std::size_t(i)].back);
        ASSERT_TRUE(norms.visible());
        EXPECT_EQ(norms.Edit1->text(), c.shown);
        EXPECT_EQ(norms.CheckBox1->checked(), c.period);
        EXPECT_EQ(norms.Edit2->text(), shownMean);
        EXPECT_EQ(norms.Edit3->text(), shownDays);
        // The degree-days are those of the temperature and the period shown.
        if (c.period || (followed && c.indoor) || settlementFollowed)
            EXPECT_NE(norms.Label1->caption(), degreeDays);
        else
            EXPECT_EQ(norms.Label1->caption(), degreeDays);
        click(*norms.Button1); // "Назад"
        ASSERT_TRUE(micro.visible());
        EXPECT_EQ(micro.Edit1->text(), c.shown);
        EXPECT_EQ(micro.Edit4->text(), shownSettlement);
        if (settlementFollowed) {
            EXPECT_EQ(micro.DBGrid1->cellText(micro.DBGrid1->currentRow(), 0), "Тверь") << "the grid stands on it";
        }

        // Walked again, the chain calculates with what the steps show.
        if (c.reenter) {
            click(*p.form1().N10); // «Расчет здания»
            ASSERT_TRUE(micro.visible());
            EXPECT_EQ(micro.Edit1->text(), c.shown);
            EXPECT_EQ(micro.Edit4->text(), shownSettlement);
        }
        walkOn(0, 1);
        EXPECT_EQ(norms.Edit1->text(), c.shown);
        EXPECT_EQ(norms.CheckBox1->checked(), c.period);
        EXPECT_EQ(norms.Edit2->text(), shownMean);
        EXPECT_EQ(norms.Edit3->text(), shownDays);
        walkOn(1, c.depth);
        if (c.depth == 5) {
            EXPECT_EQ(monthly.Edit20->text(), c.shown);
            EXPECT_TRUE(calculateMonthly()) << p.messages().texts().join("|").toStdString();
            EXPECT_FALSE(monthly.Edit25->text().isEmpty());
            if (monthlyInputsChanged)
                EXPECT_NE(monthly.Edit25->text(), consumption);
            else
                EXPECT_EQ(monthly.Edit25->text(), consumption);
        }

        p.messages().clear();
        click(c.depth == 1 ? *norms.Button2 : c.depth == 3 ? *prog.form5().Button9 : *monthly.Button5); // "Выход"
        // Asked where something was typed in the walk: the room, the volume, another
        // settlement.
        EXPECT_EQ(program().form63().visible(), c.room >= 0 || c.volume || otherChosen);
        if (program().form63().visible())
            click(*program().form63().Button2); // "ДА"
        EXPECT_FALSE(chain[std::size_t(c.depth)].window->visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(stored("fo2", "Tvn").toDouble(), c.shown.toDouble());
        EXPECT_EQ(stored("fo4", "Tvn").toDouble(), c.shown.toDouble());
        EXPECT_EQ(stored("fo4", "Ind").toInt(), c.period ? 1 : 0);
        EXPECT_EQ(stored("fo6", "Vol").toDouble(), c.volume ? 6000 : 5000);
        EXPECT_EQ(stored("fo2", "Klz").toString(), shownSettlement);
        EXPECT_EQ(stored("fo4", "Tsr").toDouble(), kv::strToFloat(shownMean));
        EXPECT_EQ(stored("fo4", "Ndn").toDouble(), kv::strToFloat(shownDays));
    }
}

// The microclimate step open for the sample (Москва) when the heating analysis stores
// Тверь: where nothing was chosen there it shows Тверь, and where a room of 15 °C was
// chosen it shows Тверь beside the room and its 15 °C. Its "Далее" hands on Тверь's
// climate: the standard-resistance step without its tick shows Тверь's season
// (-3 °C, 218 days), and the calculation's save keeps Тверь with that season.
TEST(SavedElsewhere, TheOpenMicroclimateStepShowsTheSettlementTheAnalysisSaved)
{
    for (const int room : {-1, 8}) {
        SCOPED_TRACE(room < 0 ? "nothing chosen" : "a room of 15 °C chosen");
        TestProgram p;
        Program& prog = p.program();
        TForm2& micro = prog.form2();
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        ASSERT_TRUE(micro.visible());
        ASSERT_EQ(micro.Edit4->text(), "Москва");
        if (room >= 0)
            choose(*micro.ComboBox2, micro.ComboBox2->item(room));
        const QString indoor = micro.Edit1->text();
        saveClimateInTheAnalysis(p, [](TForm57& a) {
            choose(*a.ComboBox1, "Тверская область");
            choose(*a.ComboBox2, "Тверь");
        });
        ASSERT_EQ(stored("fo2", "Klz").toString(), "Тверь");
        ASSERT_TRUE(micro.visible());
        EXPECT_EQ(micro.Edit4->text(), "Тверь");
        EXPECT_EQ(micro.Edit1->text(), indoor);

        click(*micro.Button4); // "Далее"
        TForm4& norms = prog.form4();
        ASSERT_TRUE(norms.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_FALSE(norms.CheckBox1->checked());
        expectSeasonShownAndStored(p, "Тверь", indoor, "-3", "218", false);
    }
}

// The building calculation of the sample, the kind "Жилые здания (многоквартирные и
// частные дома)" chosen in the microclimate step in this walk (its norms for regions of
// -30 °C and above with Москва's -28 °C, proposing 20 °C); the heating analysis stores
// Абакан (-40 °C, the season -7,9 °C and 223 days), alone or with 17 °C, while the
// microclimate step is open or walked past to the standard-resistance step. The
// microclimate step then shows Абакан with the norms for regions of -31 °C and below,
// and the temperature a click on Абакан in its grid would give: 21 °C, the cold variant's,
// where the temperature shown is the one the kind's variant proposed. Where it shows the
// stored temperature as the copy it took (the object stores 20 °C, the kind's own), that
// stands, or the analysis's 17 °C where it stored one; where the user chose the variant
// himself (the red caption clicked twice, back to 20 °C), his temperature stands. The
// standard-resistance step shows it with Абакан's season, "Далее" hands it on, and the
// chain's save keeps Абакан, its season and that temperature.
TEST(SavedElsewhere, TheMicroclimateStepTakesTheNormVariantOfTheStoredSettlement)
{
    const QString kind = QStringLiteral("Жилые здания (многоквартирные и частные дома)");
    const struct {
        const char* name;
        bool walked;          // the standard-resistance step shown when the analysis saves
        bool storedTwenty;    // the object stores 20 °C before the walk
        int captionClicks;    // clicks on the red caption after the kind
        bool analysisIndoor;  // the analysis stores 17 °C with Абакан
        QString shown;        // the temperature both steps show and the save keeps
    } cases[] = {
        {"walked past, Абакан stored alone", true, false, 0, false, "21"},
        {"open, Абакан stored alone", false, false, 0, false, "21"},
        {"walked past, Абакан stored with 17 °C", true, false, 0, true, "21"},
        {"walked past, the variant chosen by the caption, Абакан stored alone", true, false, 2, false, "20"},
        {"walked past, 20 °C stored as the kind proposes, Абакан stored alone", true, true, 0, false, "20"},
        {"walked past, 20 °C stored as the kind proposes, Абакан stored with 17 °C", true, true, 0, true, "17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        Program& prog = p.program();
        TForm2& micro = prog.form2();
        TForm4& norms = prog.form4();
        if (c.storedTwenty) {
            // As both the calculation and the heating analysis store it.
            for (kv::Table* t : {DM->fo2, DM->fo4}) {
                ASSERT_TRUE(t->locate("Soot", {kSample}, false));
                t->edit();
                t->field("Tvn").setValue(20);
                t->post();
            }
        }
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        ASSERT_TRUE(micro.visible());
        ASSERT_TRUE(micro.Label19->userClick()); // "назад": the kinds of premises
        choose(*micro.ListBox1, "Помещения жилых и общественных зданий");
        choose(*micro.ComboBox1, kind);
        ASSERT_EQ(micro.Label25->caption(), pot::kWarmCaption);
        ASSERT_EQ(micro.Edit1->text(), "20");
        for (int i = 0; i < c.captionClicks; ++i)
            ASSERT_TRUE(micro.Label25->userClick());
        ASSERT_EQ(micro.Label25->caption(), pot::kWarmCaption);
        ASSERT_EQ(micro.Edit1->text(), "20");
        const QString warmNorms = micro.Label12->caption();
        if (c.walked) {
            click(*micro.Button4); // "Далее"
            ASSERT_TRUE(norms.visible()) << p.messages().texts().join("|").toStdString();
            ASSERT_FALSE(norms.CheckBox1->checked());
        }

        saveClimateInTheAnalysis(p, [&c](TForm57& a) {
            choose(*a.ComboBox1, "Республика Хакасия");
            choose(*a.ComboBox2, "Абакан");
            if (c.analysisIndoor)
                type(*a.Edit4, "17");
        });
        ASSERT_EQ(stored("fo2", "Klz").toString(), "Абакан");
        if (c.walked) {
            ASSERT_TRUE(norms.visible());
            EXPECT_EQ(norms.Edit1->text(), c.shown);
            EXPECT_EQ(norms.Edit2->text(), "-7,9");
            EXPECT_EQ(norms.Edit3->text(), "223");
            click(*norms.Button1); // "Назад"
        }
        ASSERT_TRUE(micro.visible());
        EXPECT_EQ(micro.Edit4->text(), "Абакан");
        EXPECT_EQ(micro.ComboBox1->text(), kind);
        EXPECT_EQ(micro.Label25->caption(), pot::kColdCaption);
        EXPECT_NE(micro.Label12->caption(), warmNorms);
        EXPECT_EQ(micro.Edit1->text(), c.shown);

        click(*micro.Button4); // "Далее"
        ASSERT_TRUE(norms.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(pv().microclimateIndoorTemp, c.shown.toDouble());
        expectSeasonShownAndStored(p, "Абакан", c.shown, "-7,9", "223", true);
        EXPECT_EQ(stored("fo2", "Tvn").toString(), c.shown);
        EXPECT_EQ(stored("fo4", "Tvn").toString(), c.shown);
    }
}

// The norm variant chosen on the red caption changes the temperature the step stores:
// it is the user's typing, asked about at "Выход" and kept where the heating analysis
// stores another temperature behind the open step.
TEST(SavedElsewhere, ANormVariantChosenOnTheCaptionIsTyped)
{
    const QString kind = QStringLiteral("Жилые здания (многоквартирные и частные дома)");
    const struct {
        const char* name;
        bool analysisSaves; // the analysis stores 17 °C while the step is open
    } cases[] = {{"the caption clicked, then «Выход»", false}, {"the analysis stores 17 °C meanwhile", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        TForm2& micro = p.program().form2();
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        ASSERT_TRUE(micro.visible());
        ASSERT_TRUE(micro.Label19->userClick());
        choose(*micro.ListBox1, "Помещения жилых и общественных зданий");
        choose(*micro.ComboBox1, kind);
        click(*micro.Button2); // "Выход"
        ASSERT_TRUE(program().form63().visible());
        click(*program().form63().Button2); // "ДА"
        ASSERT_FALSE(micro.visible()) << p.messages().texts().join("|").toStdString();
        ASSERT_EQ(stored("fo2", "Tvn").toString(), "20");

        click(*p.form1().N10);
        ASSERT_TRUE(micro.visible());
        ASSERT_EQ(micro.Edit1->text(), "20");
        ASSERT_TRUE(micro.Label25->userClick());
        ASSERT_EQ(micro.Label25->caption(), pot::kColdCaption);
        ASSERT_EQ(micro.Edit1->text(), "21");
        if (c.analysisSaves) {
            saveClimateInTheAnalysis(p, [](TForm57& a) { type(*a.Edit4, "17"); });
            ASSERT_EQ(stored("fo2", "Tvn").toString(), "17");
            ASSERT_TRUE(micro.visible());
            EXPECT_EQ(micro.Edit1->text(), "21") << "the user's variant gave way to the stored temperature";
        }
        click(*micro.Button2); // "Выход"
        ASSERT_TRUE(program().form63().visible()) << "the variant chosen is not asked about";
        click(*program().form63().Button2); // "ДА"
        EXPECT_FALSE(micro.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(stored("fo2", "Tvn").toString(), "21");
    }
}

// The input window's ventilation and hot-water groups save what was typed there since
// the window was filled: a field the object's row holds anew since (stored by another
// program or window) and only shown here stays as stored, while the field typed is
// written.
TEST(SavedElsewhere, TheVentilationAndHotWaterSavesWriteOnlyWhatWasTypedSinceTheFill)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    // The groups' first save gives the sample its rows, whole.
    click(*f.Button10);
    click(*f.Button9);
    ASSERT_FALSE(storedRow("fo0vm", kSample).isEmpty()) << p.messages().texts().join("|").toStdString();
    ASSERT_FALSE(storedRow("fo0g", kSample).isEmpty());
    leaveInputUnsaved(p);

    openInput(p, true, true);
    ASSERT_TRUE(f.unsavedGroups().empty());
    // Stored anew behind the open window.
    DM->database().exec(QStringLiteral("UPDATE fo0vm SET Ud = 0.5 WHERE Soot = 1"));
    DM->database().exec(QStringLiteral("UPDATE fo0g SET Ft = 55 WHERE Soot = 1"));
    DM->fo0vm->refresh();
    DM->fo0g->refresh();
    // The total consumption (the load would give the characteristic anew).
    kv::Edit& total = f.RadioButton7->checked() ? *f.Edit64 : *f.Edit65;
    type(total, "77");
    type(*f.seasonGcal[0], "12");
    p.messages().clear();
    click(*f.Button10);
    click(*f.Button9);
    EXPECT_DOUBLE_EQ(stored("fo0vm", "Qf").toDouble(), 77) << p.messages().texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stored("fo0vm", "Ud").toDouble(), 0.5) << "the ventilation save wrote back what it only showed";
    EXPECT_DOUBLE_EQ(stored("fo0g", "P1").toDouble(), 12);
    EXPECT_DOUBLE_EQ(stored("fo0g", "Ft").toDouble(), 55) << "the hot-water save wrote back what it only showed";
    EXPECT_TRUE(f.unsavedGroups().empty());
}

// The input window converts its design load and characteristic with the object's
// volume and design outdoor temperature, and its heating save keeps the season's figures
// with the audited year. Open while the building calculation stores new ones (a volume
// typed in the geometry step, another settlement chosen in the microclimate step, which
// brings its design temperature and season), the load it shows follows them at the
// characteristic shown, and it computes and stores what a window filled after that
// save does.
TEST(SavedElsewhere, TheInputWindowComputesWithTheFiguresTheBuildingCalculationSaved)
{
    struct Case {
        const char* name;
        int step; // walked to with "Далее"
        std::function<void(Program&)> change;
        std::function<kv::Button*(Program&)> leave; // the step's "Выход"
    };
    const Case cases[] = {
        {"volume", 2, [](Program& g) { type(*g.form6().Edit11, "6000"); },
         [](Program& g) { return g.form6().Button3; }},
        {"settlement", 0,
         [](Program& g) {
             kv::DataGrid& grid = *g.form2().DBGrid1;
             ASSERT_TRUE(grid.userClickRow(settlementRow(grid, "Новосибирск")));
         },
         [](Program& g) { return g.form2().Button2; }},
    };
    // The building calculation's new figures stored from the step: "Выход", «ДА».
    const auto saveFigures = [](TestProgram& p, const Case& c) {
        choose(*p.form1().ListBox1, sampleObject());
        walkSelectedTo(p, c.step);
        c.change(p.program());
        click(*c.leave(p.program()));
        ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
        click(*program().form63().Button2); // "ДА"
    };
    // The load shown, the load of the characteristic shown typed again, the
    // characteristic of a load typed, the load of a characteristic typed, and the row
    // the heating save stores.
    const auto whatTheInputWindowGives = [] {
        TForm55& in = form55();
        QStringList out{in.Edit19->text()};
        type(*in.Edit87, in.Edit87->text());
        out << in.Edit19->text();
        type(*in.Edit19, "0,1");
        out << in.Edit87->text();
        type(*in.Edit87, "0,4");
        out << in.Edit19->text();
        saveInput();
        const QVariantMap fo0t = storedRow("fo0t", kSample);
        for (const char* f : {"Rmn", "Srt", "Kdo", "Kdr", "Rtn"})
            out << QStringLiteral("%1=%2").arg(QLatin1String(f), fo0t.value(QLatin1String(f)).toString());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList filledAfter;
        {
            TestProgram p;
            saveFigures(p, c);
            openInput(p);
            filledAfter = whatTheInputWindowGives();
        }
        TestProgram p;
        openInput(p);
        const QString loadBefore = form55().Edit19->text();
        saveFigures(p, c);
        ASSERT_TRUE(form55().visible());
        EXPECT_FALSE(form55().unsaved(TForm55::Group::Heating)) << "a load the program gives is no typing";
        const QStringList openMeanwhile = whatTheInputWindowGives();
        EXPECT_NE(openMeanwhile[0], loadBefore);
        EXPECT_EQ(openMeanwhile[0], openMeanwhile[1]) << "the load shown is the one of the characteristic shown";
        EXPECT_EQ(openMeanwhile.mid(2), filledAfter.mid(2));
    }
}

// The ventilation window of an object without a row of its own shows the building's
// indoor temperature and volume, read-only, and the season's working days, as the input
// window filled it. Open while
// another window stores new ones, it shows, calculates and stores what a window filled
// after that save does, and keeps what was typed in it.
TEST(SavedElsewhere, TheVentilationWindowShowsTheBuildingFiguresAnotherWindowSaved)
{
    // Each saves from the main window's road, the input window of the object open.
    const auto saveInStep = [](TestProgram& p, int step, const std::function<void(Program&)>& typeFigure,
                               const std::function<kv::Button*(Program&)>& leave) {
        choose(*p.form1().ListBox1, sampleObject());
        walkSelectedTo(p, step);
        typeFigure(p.program());
        click(*leave(p.program()));
        ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
        click(*program().form63().Button2); // "ДА"
    };
    struct Case {
        const char* name;
        std::function<void(TestProgram&)> save;
    };
    const Case cases[] = {
        {"the building calculation's volume",
         [&saveInStep](TestProgram& p) {
             saveInStep(p, 2, [](Program& g) { type(*g.form6().Edit11, "6000"); },
                        [](Program& g) { return g.form6().Button3; });
         }},
        {"the building calculation's settlement, with its season",
         [&saveInStep](TestProgram& p) {
             saveInStep(p, 0,
                        [](Program& g) {
                            kv::DataGrid& grid = *g.form2().DBGrid1;
                            ASSERT_TRUE(grid.userClickRow(settlementRow(grid, "Новосибирск")));
                        },
                        [](Program& g) { return g.form2().Button2; });
         }},
        {"the heating analysis's indoor temperature",
         [](TestProgram& p) {
             click(*form55().Button7);
             ASSERT_TRUE(form57().visible());
             type(*form57().Edit4, "18");
             click(*form57().Button4); // "Сохранить"
             click(*form57().Button2); // "Выход"
             ASSERT_FALSE(form57().visible());
         }},
    };
    // What the auditor types in the window (q_v too: the input window's own follows the
    // volume only when it is filled).
    const auto typeInputs = [] { typeAuditorsPart(program().form58()); };
    // The building's figures shown, the results of "Расчет", the row "Сохранить" stores.
    const auto whatTheWindowGives = [](TestProgram& p) {
        TForm58& f = program().form58();
        QStringList out{f.Edit1->text(), f.Edit3->text(), f.Edit22->text(), QString::number(f.Edit1->readOnly()),
                        QString::number(f.Edit3->readOnly())};
        p.messages().clear();
        click(*f.Button2); // "Расчет"
        for (kv::Edit* e : {f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit26})
            out << e->text();
        click(*f.Button4); // "Сохранить"
        out << p.messages().texts();
        const QVariantMap row = storedRow("fo0v", kSample);
        for (auto it = row.begin(); it != row.end(); ++it)
            out << it.key() + '=' + it.value().toString();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList filledAfter;
        {
            TestProgram p;
            ASSERT_TRUE(storedRow("fo0v", kSample).isEmpty());
            openInput(p, true, false);
            c.save(p);
            leaveInputUnsaved(p);
            openInput(p, true, false);
            click(*form55().Button8);
            ASSERT_TRUE(program().form58().visible());
            typeInputs();
            filledAfter = whatTheWindowGives(p);
        }
        TestProgram p;
        openInput(p, true, false);
        click(*form55().Button8);
        TForm58& f = program().form58();
        ASSERT_TRUE(f.visible());
        const QStringList before{f.Edit1->text(), f.Edit3->text(), f.Edit22->text()};
        typeInputs();
        c.save(p);
        ASSERT_TRUE(f.visible());
        EXPECT_NE((QStringList{f.Edit1->text(), f.Edit3->text(), f.Edit22->text()}), before);
        EXPECT_EQ(f.Edit4->text(), "1300") << "what was typed stays";
        EXPECT_EQ(whatTheWindowGives(p), filledAfter);
    }
}
