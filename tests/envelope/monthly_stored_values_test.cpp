// The monthly step's design indoor temperature and the period's mean outdoor
// temperature are typed there and stored with the object (fo9 Rtv, Stn). The chain
// shows them again for the object on every road into it, with their results, rather
// than what the steps before hand on; a change made before the monthly step in the
// walk is handed on over them.
#include "app/saf.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "envelope/wizard.h"
#include "tests/app/object_rows.h"
#include "tests/envelope/wizard_support.h"
#include "tests/support/harness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kCopy = QStringLiteral("Копия Школа № 1 (образец)");

// "Далее" through steps 0 … 4 of the chain the main window opened: the monthly step.
TForm9& nextToMonthly(TestProgram& p)
{
    Program& prog = p.program();
    click(*prog.form2().Button4);
    click(*prog.form4().Button4);
    click(*prog.form6().Button1);
    click(*prog.form5().Button3);
    click(*prog.form7().Button3);
    return prog.form9();
}

// The monthly step's results as shown.
QStringList results(const TForm9& m)
{
    QStringList out;
    for (const kv::Edit* e : {m.Edit24, m.Edit25, m.Edit30, m.Edit29, m.Edit26, m.Edit28})
        out << e->text();
    for (const kv::Label* l : {m.Label13, m.Label14, m.Label15, m.Label16, m.Label17, m.Label18, m.Label19, m.Label20,
                               m.Label21})
        out << l->caption();
    return out;
}

// A copy of the sample with 19 °C and −2,5 °C typed in its monthly step, "Расчет",
// stored by a click on the sample answered «Да»; the results of those values.
QStringList copyWithTypedDesignValues(TestProgram& p, int& copy)
{
    selectSample(p);
    click(*p.form1().N29); // "Создать копию объекта"
    copy = DM->mainNom->asInteger();
    EXPECT_EQ(DM->mainNam->asString(), kCopy);
    click(*p.form1().N10);
    TForm9& m = nextToMonthly(p);
    EXPECT_TRUE(m.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(m.Edit20->text(), "16");
    type(*m.Edit20, "19");
    type(*m.Edit21, "-2,5");
    click(*m.Button4); // "Расчет"
    program().form10().close();
    const QStringList calculated = results(m);
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    selectSample(p);
    EXPECT_EQ(p.messages().pendingAnswers(), 0) << "the monthly step asked";
    const QVariantMap row = storedRow("fo9", copy);
    EXPECT_EQ(row.value("Rtv").toDouble(), 19);
    EXPECT_EQ(row.value("Stn").toDouble(), -2.5);
    return calculated;
}

} // namespace

TEST(MonthlyStoredValues, TheTypedIndoorAndMeanTemperaturesAreShownAgainOnEveryRoad)
{
    struct Road {
        const char* name;
        std::function<void(TestProgram&)> open; // the copy's monthly step
    };
    const Road roads[] = {
        {"«Расчет здания» and «Далее»",
         [](TestProgram& p) {
             click(*p.form1().N10);
             nextToMonthly(p);
         }},
        {"the navigator",
         [](TestProgram& p) {
             click(*p.form1().N26);
             choose(*form51().ListBox1, form51().ListBox1->item(5));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TestProgram p;
        int copy = 0;
        const QStringList calculated = copyWithTypedDesignValues(p, copy);
        const QVariantMap stored = storedRow("fo9", copy);

        choose(*p.form1().ListBox1, kCopy);
        road.open(p);
        TForm9& m = p.program().form9();
        ASSERT_TRUE(m.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(m.Edit20->text(), "19");
        EXPECT_EQ(m.Edit21->text(), "-2,5");
        EXPECT_EQ(results(m), calculated) << "the results of the stored values";
        EXPECT_EQ(pv().indoorDesignTemp, 19) << "handed on to the later steps";

        // Nothing typed: left without a question, the row as it was.
        p.messages().clear();
        click(*m.Button5); // "Выход"
        EXPECT_FALSE(form63().visible());
        EXPECT_FALSE(m.visible());
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(storedRow("fo9", copy), stored);
    }
}

// What the user changes before the monthly step in the walk reaches it: the microclimate's
// room kind proposing 20 °C is handed on over the 19 °C stored. A row the monthly step
// never stored (the sample as shipped, 18 °C in it) holds nothing typed there: the
// steps before hand on its 16 °C.
TEST(MonthlyStoredValues, AChangeBeforeTheStepInTheWalkAndAnUnstoredRowHandOnTheirValues)
{
    TestProgram p;
    int copy = 0;
    copyWithTypedDesignValues(p, copy);

    choose(*p.form1().ListBox1, kCopy);
    click(*p.form1().N10);
    TForm2& micro = form2();
    ASSERT_TRUE(micro.ComboBox2->visible());
    ASSERT_TRUE(micro.ComboBox2->userSelect(0));
    ASSERT_EQ(micro.Edit1->text(), "20");
    TForm9& m = nextToMonthly(p);
    ASSERT_TRUE(m.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(m.Edit20->text(), "20");
    EXPECT_EQ(m.Edit21->text(), "-2,5") << "the mean temperature still as the step before stores it";
    p.messages().answer(kv::Answer::No);
    selectSample(p);

    ASSERT_EQ(storedRow("fo9", 1).value("Rtv").toDouble(), 18);
    click(*p.form1().N10);
    nextToMonthly(p);
    ASSERT_TRUE(m.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(m.Edit20->text(), "16");
}
