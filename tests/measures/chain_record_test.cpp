// The building calculation hands its results on step by step, and whatever takes a
// result on asks every step it depends on, not only its neighbour: for each step's
// input changed without that step's calculation — typed into the step, or saved by
// another window (the audited year) — every taker downstream is refused, naming that
// step's window, and writes nothing. Walked on the sample school with its audited
// year metered, measures 5 and 6 ticked and the technical-economic results calculated.
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "envelope/wizard.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"
#include "platform/ui/calculated.h"
#include "platform/ui/pending.h"
#include "reports/pr6.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace kvtest;
using namespace reptest;

namespace {

// The sample's audited year, metered (September … May), in place of the 1 Gcal a
// month it ships with, so that the insulation step has savings to hand on.
const double kMetered[9] = {0, 95, 140, 180, 205, 180, 160, 110, 0};

void meterTheSampleYear()
{
    kv::Table& fo9 = *DM->fo9;
    ASSERT_TRUE(fo9.locate("Soot", {1}, false));
    fo9.edit();
    for (int i = 0; i < 9; ++i)
        fo9.field(QStringLiteral("Qf%1").arg(i + 1)).setFloat(kMetered[i]);
    fo9.post();
}

void setTick(kv::CheckBox& box, bool on)
{
    if (box.checked() != on) {
        ASSERT_TRUE(box.userClick()) << box.name().toStdString();
    }
}

// Through the building calculation to the technical-economic results of measures 5
// and 6, with the documents window open.
void handOn(TestProgram& p)
{
    meterTheSampleYear();
    walkToMeasuresList(p);
    TForm12& list = program().form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox6})
        if (b->visible())
            setTick(*b, false);
    setTick(*list.CheckBox4, true);
    setTick(*list.CheckBox5, true);
    type(*list.Edit8, "0,9");
    click(*list.Button2); // "Расчет"
    click(*list.Button8); // "Далее"
    TForm15& f = program().form15();
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    type(*f.Edit1, "1450");
    type(*f.row(5).cost, "300");
    type(*f.row(6).cost, "120");
    click(*f.Button3);
    click(*f.Button9); // "Отчеты"
    ASSERT_TRUE(program().form52().visible());
    ASSERT_TRUE(f.calculation().current());
    ASSERT_TRUE(program().form11().calculation().current()) << "the insulation step has savings to hand on";
    p.messages().clear();
}

// Another text than the one a field shows.
QString another(const kv::Edit& e, const char* a, const char* b)
{
    return e.text() == QLatin1String(a) ? QString::fromUtf8(b) : QString::fromUtf8(a);
}

struct Change {
    int step; // 0 … 8 of the building calculation
    const char* input;
    std::function<void()> apply;
};

struct Taker {
    const char* name; // how its refusal begins
    std::set<int> steps; // the steps whose results it takes on, directly or through another
    std::function<void()> run;
    const char* document; // what it writes, "" for a step's "Далее"
};

const std::set<int> kBuilding{0, 1, 2, 3, 4, 5};

std::set<int> with(std::set<int> s, std::initializer_list<int> more)
{
    s.insert(more);
    return s;
}

kv::Form& stepWindow(int step)
{
    Program& prog = program();
    kv::Form* const windows[] = {&prog.form2(), &prog.form4(), &prog.form6(), &prog.form5(), &prog.form7(),
                                 &prog.form9(), &prog.form11(), &prog.form12(), &prog.form15()};
    return *windows[step];
}

const Change kChanges[] = {
    {0, "Скорость движения воздуха",
     [] { program().form2().Edit3->setText(another(*program().form2().Edit3, "0,2", "0,3")); }},
    {1, "Продолжительность отопительного периода",
     [] { program().form4().Edit3->setText(another(*program().form4().Edit3, "214", "215")); }},
    {2, "Отапливаемый объем", [] { program().form6().Edit11->setText(another(*program().form6().Edit11, "1", "2")); }},
    {3, "Толщина слоя стены", [] { program().form5().Edit3->setText(another(*program().form5().Edit3, "0,5", "0,6")); }},
    {4, "Выбранная характеристика",
     [] {
         // The other characteristic chosen by its caption, as a click on it does.
         TForm7& f = program().form7();
         if (f.referenceChosen())
             f.Label4Click();
         else
             f.Label5Click();
         kv::CalculationRecord::refreshAll();
     }},
    {5, "Расчетная внутренняя температура воздуха",
     [] { program().form9().Edit20->setText(another(*program().form9().Edit20, "18", "21")); }},
    // The input window saves the audited year anew (January 205 → 300 Gcal): a figure
    // stored by another window is an input like any other, noticed once the action
    // that saved it is over.
    {5, "Исходные данные отчетного года",
     [] {
         kv::Table& fo9 = *DM->fo9;
         ASSERT_TRUE(fo9.locate("Soot", {1}, false));
         fo9.edit();
         fo9.field("Qf5").setFloat(300);
         fo9.post();
         kv::CalculationRecord::refreshAll();
     }},
    {6, "Сопротивление теплопередачи нового стеклопакета",
     [] { program().form11().Edit2->setText(another(*program().form11().Edit2, "0,7", "0,8")); }},
    {7, "Температура дежурного отопления",
     [] { program().form12().Edit6->setText(another(*program().form12().Edit6, "10", "12")); }},
    {8, "Тариф", [] { program().form15().Edit1->setText("1500"); }},
};

std::vector<Taker> takers()
{
    TForm52& d = program().form52();
    return {
        {"Далее", kBuilding, [] { program().form9().Button6Click(); }, ""},
        {"Далее", with(kBuilding, {6}), [] { program().form11().Button1Click(); }, ""},
        {"Технико-экономический расчет", with(kBuilding, {7}), [] { program().form12().Button8Click(); }, ""},
        {"Анализ", kBuilding, [&d] { d.Button10Click(); }, "Doc/Анализ.rtf"},
        {"Классификация", with(kBuilding, {6}), [&d] { d.Button8Click(); }, ""},
        {"Мероприятие 5 Дежурное отопление", with(kBuilding, {7, 8}), [&d] { d.Button3Click(); },
         "Doc/Мероприятие 5 Дежурное отопление.rtf"},
        {"Мероприятие 6 Термостатические регуляторы", with(kBuilding, {7, 8}), [&d] { d.Button4Click(); },
         "Doc/Мероприятие 6 Термостатические регуляторы.rtf"},
        {"Отчет по мероприятиям", with(kBuilding, {7, 8}), [&d] { d.Button7Click(); },
         "Doc/Отчет по мероприятиям.rtf"},
        {"Общий отчет", with(kBuilding, {7, 8}), [] { program().form15().Button11Click(); }, "Doc/Отчет.rtf"},
    };
}

} // namespace

TEST(CalculationChain, EveryInputOfEveryStepChangedRefusesEveryTakerDownstreamNamingThatStep)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(std::string("step ") + std::to_string(change.step) + ": " + change.input);
        TestProgram p;
        handOn(p);
        const QString window = stepWindow(change.step).caption();
        change.apply();
        p.messages().clear();
        for (const Taker& taker : takers()) {
            if (!taker.steps.contains(change.step))
                continue;
            SCOPED_TRACE(taker.name);
            const QString document = QString::fromUtf8(taker.document);
            if (!document.isEmpty())
                QFile::remove(p.path(document));
            p.messages().clear();
            taker.run();
            ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join("|").toStdString();
            const QString refusal = p.messages().texts().at(0);
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(taker.name) + ": ")) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("«" + window + "»")) << refusal.toStdString();
            if (!document.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(p.path(document))) << document.toStdString();
            }
        }
    }
}

// Before any change every taker takes the results: the refusals above are the
// changes', not the walk's.
TEST(CalculationChain, EveryTakerTakesTheResultsOfTheInputsAsTheyStand)
{
    TestProgram p;
    handOn(p);
    for (const Taker& taker : takers()) {
        if (QString::fromUtf8(taker.document).isEmpty())
            continue; // a step's "Далее" walks on
        SCOPED_TRACE(taker.name);
        p.messages().clear();
        taker.run();
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        EXPECT_TRUE(QFileInfo::exists(p.path(QString::fromUtf8(taker.document))));
    }
}

// The new window's resistance typed without "Расчет": the insulation step shows no
// savings of the old one and refuses "Далее", the window-replacement document is
// refused; "Расчет" hands on the savings of the resistance it prints.
TEST(CalculationChain, InsulationStepNewWindowsTypedWithoutCalculation)
{
    TestProgram p;
    meterTheSampleYear();
    walkToMeasuresList(p);
    TForm11& step = program().form11();
    TForm12& list = program().form12();
    click(*list.Button5); // "Назад"
    ASSERT_TRUE(step.visible());
    ASSERT_TRUE(step.calculation().current());
    ASSERT_FALSE(step.Edit7->text().isEmpty());
    const QString savedBefore = step.Edit7->text();
    type(*step.Edit2, "0,7");
    EXPECT_EQ(step.Edit7->text(), "");
    EXPECT_EQ(step.Label29->caption(), "");
    p.messages().clear();
    click(*step.Button1); // "Далее"
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().at(0).contains("«Расчет по утеплению ограждающих конструкций»"))
        << p.messages().texts().at(0).toStdString();
    EXPECT_TRUE(step.visible());
    EXPECT_FALSE(list.visible());

    p.messages().clear();
    click(*step.Button5); // "Расчет"
    ASSERT_FALSE(step.Edit7->text().isEmpty()) << p.messages().texts().join("|").toStdString();
    EXPECT_NE(step.Edit7->text(), savedBefore);
    const double saved = kv::strToFloat(step.Edit7->text());
    click(*step.Button1);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    setTick(*list.CheckBox8, true);
    click(*list.Button2);
    click(*list.Button8);
    TForm15& f = program().form15();
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    type(*f.Edit1, "1450");
    type(*f.row(2).cost, "500");
    click(*f.Button3);
    click(*f.Button9);
    p.messages().clear();
    click(*program().form52().Button11); // "Замена оконных блоков"
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = readText(p.path("Doc/Мероприятие 2 Замена оконных блоков.rtf"));
    // The document prints the resistance typed and the saving of that resistance, and
    // the money of that saving.
    EXPECT_TRUE(text.contains("0,7")) << text.toStdString();
    EXPECT_TRUE(text.contains(kv::floatToStr(kv::roundExt1(saved)))) << text.toStdString();
    EXPECT_TRUE(text.contains(f.row(2).money->text() + " тыс. руб.")) << text.toStdString();
}

// The audited year saved anew while the building calculation is open: the monthly
// step empties its results and refuses "Далее"; its "Расчет" calculates the stored
// year, and a replay gives the same.
TEST(CalculationChain, AuditedYearSavedWhileTheBuildingCalculationIsOpen)
{
    TestProgram p;
    handOn(p);
    TForm9& monthly = program().form9();
    ASSERT_EQ(monthly.Edit14->text(), "205"); // January
    const QString before = monthly.Edit24->text();
    kChanges[6].apply();
    EXPECT_EQ(monthly.Edit24->text(), "");
    EXPECT_FALSE(program().form15().calculation().current());
    p.messages().clear();
    monthly.Button4Click(); // "Расчет"
    EXPECT_EQ(monthly.Edit14->text(), "300");
    EXPECT_EQ(kv::strToFloat(monthly.Edit24->text()), kv::strToFloat(before) + 95);
    EXPECT_TRUE(monthly.calculation().current());
    // The measures and their economics still wait for their own calculations.
    p.messages().clear();
    program().form52().Button4Click();
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().at(0).contains("«Составление энергосберегающих мероприятий»"))
        << p.messages().texts().at(0).toStdString();
}

// Every field the user may type into in a step of the building calculation is an
// input its record watches: typed after the calculation, the step's results no longer
// stand. Read from the windows themselves, so a field added later and forgotten by
// the record fails here; the table above follows one input of each step to every
// taker downstream.
TEST(CalculationChain, EveryFieldOfEveryStepIsAnInputOfItsRecord)
{
    TestProgram p;
    handOn(p);
    const auto stepRecord = [](int step) -> const kv::CalculationRecord& {
        if (step == 6)
            return program().form11().calculation();
        if (step == 7)
            return program().form12().calculation();
        if (step == 8)
            return program().form15().calculation();
        return *wizard::step(step)->record;
    };
    // Every step's results stand again as calculated, in the order of the steps.
    const auto standAgain = [&] {
        for (int n = 0; n < wizard::kStepCount; ++n)
            const_cast<kv::CalculationRecord&>(stepRecord(n)).record();
    };
    // Not inputs themselves: the layer picked from the base, taken into a construction
    // by "вставить" (the construction's fields are the inputs).
    const std::set<const kv::Edit*> picked{program().form5().Edit1, program().form5().Edit32};
    int fields = 0;
    for (int step = 0; step < wizard::kStepCount; ++step) {
        // The measures list's fields are inputs of a measure's saving only while it is
        // ticked (its own record tests).
        if (step == 7)
            continue;
        kv::Form& window = stepWindow(step);
        for (kv::Component* c : window.components()) {
            auto* e = dynamic_cast<kv::Edit*>(c);
            if (!e || !e->visible() || !e->enabled() || e->readOnly() || picked.contains(e))
                continue;
            SCOPED_TRACE(window.caption().toStdString() + " / " + e->name().toStdString());
            ASSERT_TRUE(stepRecord(step).current());
            const QString before = e->text();
            e->setText(before == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7"));
            kv::CalculationRecord::refreshAll();
            EXPECT_FALSE(stepRecord(step).current()) << "typed «" << kv::captionOf(*e).toStdString()
                                                     << "» and the results still stand";
            e->setText(before);
            standAgain();
            ++fields;
        }
    }
    EXPECT_GT(fields, 20);
}

// With the whole chain calculated, an action that writes nothing a step reads reads no
// stored figure again (the settlement's climate, the audited year) and compares no
// record whole; a settlement's climate edited in its catalog still ends the
// microclimate step and every step after it once that action is over.
TEST(CalculationChain, AnActionTouchingNothingReadsNoStoredFigureAndComparesNoRecord)
{
    TestProgram p;
    handOn(p);
    kv::runUserAction([] {});
    const quint64 stored = kv::StoredRead::readsInAll();
    const quint64 whole = kv::CalculationRecord::wholeReads();
    for (int i = 0; i < 3; ++i)
        kv::runUserAction([] {});
    EXPECT_EQ(kv::StoredRead::readsInAll(), stored);
    EXPECT_EQ(kv::CalculationRecord::wholeReads(), whole);
    ASSERT_TRUE(program().form15().calculation().current());

    const QString settlement = program().form2().Edit4->text();
    kv::runUserAction([&settlement] {
        kv::Table& kl = *DM->kl;
        ASSERT_TRUE(kl.locate("nas", {settlement}, false)) << settlement.toStdString();
        kl.edit();
        kl.field("txp92").setFloat(kl.field("txp92").asFloat() - 1);
        kl.post();
    });
    EXPECT_FALSE(program().form2().calculation().recorded());
    EXPECT_EQ(program().form2().calculation().endedBy(), QStringList{"Климат населенного пункта"});
    EXPECT_FALSE(program().form15().calculation().current());
    p.messages().clear();
    program().form15().Button11Click(); // "Общий отчет"
    ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(p.messages().texts().at(0).contains(program().form2().caption()))
        << p.messages().texts().at(0).toStdString();
}
