// The audited year (period, month temperatures and metered heat) is the input window's:
// the building calculation only shows it, and its save holds a copy of it in the
// object-state block. Once the input window has saved the year anew, no save of the
// building calculation — its "Выход" at any step, a door's question — writes the old
// copy back: the input window and the chain, reopened, show what the input window saved.
// Walked on the sample school, with the technical-economic tariff typed.
#include "app/saf.h"
#include "envelope/eer.h"
#include "envelope/gr1.h"
#include "envelope/rdp.h"
#include "envelope/rud.h"
#include "envelope/wizard.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

constexpr int kSample = 1;

// Through the building calculation to the technical-economic window, tariff typed.
void walkToTechnicalEconomic(TestProgram& p)
{
    walkToMeasuresList(p);
    TForm12& list = program().form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    click(*list.Button8); // "Далее"
    TForm15& f = program().form15();
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    type(*f.Edit1, "1450");
    p.messages().clear();
}

// The sample's January in the input window (its first consumption field).
void typeJanuary(const char* gcal)
{
    type(*form55().Edit1, gcal);
}

// "Сохранить" of the heating group, "ДА".
void saveInput()
{
    click(*form55().Button4);
    ASSERT_TRUE(form60().visible());
    click(*form60().Button1);
    ASSERT_FALSE(form60().visible());
}

// January of the sample as stored: fo9 (September … May: Qf5) and fo0t (January … : G1).
double storedJanuary(const QString& table)
{
    return storedRow(table, kSample).value(table == "fo9" ? "Qf5" : "G1").toDouble();
}

} // namespace

// Every way the building calculation stores the object after the input window saved
// January 1 → 252: the year stays 252 in both tables, the technical-economic tariff
// is stored, and both windows reopened show 252.
TEST(AuditedYearCopy, NoSaveOfTheBuildingCalculationUndoesTheYearTheInputWindowSaved)
{
    struct Road {
        const char* name;
        std::function<void(TestProgram&)> run; // from the technical-economic window open
    };
    const Road roads[] = {
        {"the input window saved, then the technical-economic «Выход», «ДА»",
         [](TestProgram& p) {
             openInput(p);
             typeJanuary("252");
             saveInput();
             leaveInputUnsaved(p);
             TForm15& f = program().form15();
             ASSERT_TRUE(f.visible());
             click(*f.Button2); // "Выход"
             ASSERT_TRUE(program().form63().visible()) << p.messages().texts().join("|").toStdString();
             click(*program().form63().Button2); // "ДА"
         }},
        {"the input window saved and left open, a click on another object, «Да»",
         [](TestProgram& p) {
             openInput(p);
             typeJanuary("252");
             saveInput();
             p.messages().answer(kv::Answer::Yes);
             choose(*p.form1().ListBox1, "Дом 2");
             EXPECT_EQ(p.messages().pendingAnswers(), 0) << "the technical-economic window asked";
         }},
        {"typed in the input window in front, a click on another object, «Да» to both",
         [](TestProgram& p) {
             openInput(p);
             typeJanuary("252");
             p.messages().answer(kv::Answer::Yes);
             p.messages().answer(kv::Answer::Yes);
             choose(*p.form1().ListBox1, "Дом 2");
             EXPECT_EQ(p.messages().pendingAnswers(), 0) << "both windows asked";
         }},
        {"typed in the input window, the technical-economic window in front, «Да» to both",
         [](TestProgram& p) {
             openInput(p);
             typeJanuary("252");
             ASSERT_TRUE(program().form15().Edit1->userFocus());
             p.messages().answer(kv::Answer::Yes);
             p.messages().answer(kv::Answer::Yes);
             choose(*p.form1().ListBox1, "Дом 2");
             EXPECT_EQ(p.messages().pendingAnswers(), 0) << "both windows asked";
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TestProgram p;
        createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), "Дом 2", "4000");
        walkToTechnicalEconomic(p);
        ASSERT_EQ(storedJanuary("fo9"), 1);
        road.run(p);

        EXPECT_EQ(storedJanuary("fo9"), 252) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(storedJanuary("fo0t"), 252);
        EXPECT_EQ(storedRow("fo15", kSample).value("Tar").toDouble(), 1450) << "the window's own save stands";

        // Reopened: the input window and the chain's monthly step show the saved year.
        p.messages().clear();
        openInput(p);
        EXPECT_EQ(form55().Edit1->text(), "252");
        leaveInputUnsaved(p);
        walkToMeasuresList(p);
        EXPECT_EQ(program().form9().Edit14->text(), "252"); // January's metered heat
        EXPECT_EQ(program().form9().Edit24->text(), "258") << "the year's total holds January's 252";
    }
}

// The monthly step open while the input window saves the year shows it at once, its
// results emptied. With the indoor temperature typed there, its "Выход" asks and stores
// that with the saved year; with nothing typed, it is left without a question: showing
// what another window saved is no typing.
TEST(AuditedYearCopy, TheMonthlyStepOpenShowsTheSavedYearAndItsSaveKeepsIt)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "19 °C typed in the step" : "nothing typed in the step");
        TestProgram p;
        walkToMeasuresList(p);
        click(*program().form12().Button5); // "Назад" to the insulation step
        click(*program().form11().Button6); // "Назад" to the monthly step
        TForm9& m = program().form9();
        ASSERT_TRUE(m.visible());
        if (typed) {
            type(*m.Edit20, "19");
            click(*m.Button4); // "Расчет"
            program().form10().close();
        }
        ASSERT_FALSE(m.Edit24->text().isEmpty());
        p.messages().clear();

        openInput(p);
        typeJanuary("252");
        saveInput();
        EXPECT_EQ(m.Edit14->text(), "252");
        EXPECT_TRUE(m.Edit24->text().isEmpty()) << "results of the year before";
        leaveInputUnsaved(p);

        p.messages().clear();
        click(*m.Button5); // "Выход"
        EXPECT_FALSE(m.visible());
        EXPECT_EQ(program().form63().visible(), typed);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        if (typed)
            click(*program().form63().Button2); // "ДА"
        const QVariantMap row = storedRow("fo9", kSample);
        EXPECT_EQ(row.value("Qf5").toDouble(), 252);
        EXPECT_EQ(row.value("Rtv").toDouble(), typed ? 19 : 18);
    }
}

// What the building calculation holds of the year as its own is still stored: a
// heating period chosen in the monthly step, with nothing saved by the input window.
TEST(AuditedYearCopy, APeriodChosenInTheMonthlyStepIsStoredByItsSave)
{
    TestProgram p;
    walkToTechnicalEconomic(p);
    click(*program().form15().Button1);  // "Назад" to the measures list
    click(*program().form12().Button5);  // "Назад" to the insulation step
    click(*program().form11().Button6);  // "Назад" to the monthly step
    ASSERT_NO_FATAL_FAILURE(saveNovemberInTheMonthlyStep(p));
    const QVariantMap row = storedRow("fo9", kSample);
    EXPECT_EQ(row.value("Mn").toInt(), 2);
    EXPECT_EQ(row.value("Qf5").toDouble(), 1);
    EXPECT_EQ(storedRow("fo15", kSample).value("Tar").toDouble(), 1450);
}

// The monthly step left by "Назад" with a value typed there keeps it for the next
// "Далее"; the year the input window saved meanwhile — while the step was open or
// after it was left — comes with it, not the old copy.
TEST(AuditedYearCopy, TheMonthlyStepReenteredWithItsTypedValueShowsTheSavedYear)
{
    for (const bool savedWhileOpen : {false, true}) {
        SCOPED_TRACE(savedWhileOpen ? "saved while the step was open" : "saved after it was left");
        TestProgram p;
        walkToMeasuresList(p);
        click(*program().form12().Button5); // "Назад" to the insulation step
        click(*program().form11().Button6); // "Назад" to the monthly step
        TForm9& m = program().form9();
        ASSERT_TRUE(m.visible());
        type(*m.Edit20, "19");
        const auto saveTheYear = [&p] {
            openInput(p);
            typeJanuary("252");
            saveInput();
            leaveInputUnsaved(p);
        };
        if (savedWhileOpen)
            saveTheYear();
        click(*m.Button8); // "Назад"
        ASSERT_FALSE(m.visible());
        if (!savedWhileOpen)
            saveTheYear();

        click(*program().form7().Button3); // "Далее" of the characteristic step
        ASSERT_TRUE(m.visible());
        EXPECT_EQ(m.Edit20->text(), "19");
        EXPECT_EQ(m.Edit14->text(), "252");
        click(*m.Button4); // "Расчет"
        program().form10().close();
        EXPECT_EQ(m.Edit24->text(), "258");
        click(*m.Button5); // "Выход"
        ASSERT_TRUE(program().form63().visible());
        click(*program().form63().Button2); // "ДА"
        const QVariantMap row = storedRow("fo9", kSample);
        EXPECT_EQ(row.value("Qf5").toDouble(), 252);
        EXPECT_EQ(row.value("Rtv").toDouble(), 19);
    }
}
