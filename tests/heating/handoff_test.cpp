// The heating analysis hands its results on only while they are the results of the
// inputs as they stand: the climate and volume of the window, and the months, the
// period and the design load of the input window. A change of any of them empties
// the results at once; the chart and the report are refused until "Расчет" is
// pressed again, and then take the new inputs' results.
#include "app/objects.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "platform/report/rtf_document.h"
#include "envelope/gr1.h"
#include "platform/ui/calculated.h"
#include "platform/ui/pending.h"
#include "reports/fill.h"
#include "tests/heating/heating_support.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

QStringList shownResults()
{
    QStringList out;
    for (const kv::Edit* e : form57().resultFields())
        out << e->text();
    return out;
}

TEST(HeatingHandoff, EveryInputChangedAfterTheCalculationStopsTheChartAndTheReport)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    TForm55& input = form55();
    struct Input {
        QString name;
        std::function<void()> change;
    };
    std::vector<Input> inputs{
        {kv::captionOf(*f.Edit1), [&] { type(*f.Edit1, "-30"); }},
        {kv::captionOf(*f.Edit2), [&] { type(*f.Edit2, "-4"); }},
        {kv::captionOf(*f.Edit4), [&] { type(*f.Edit4, "19"); }},
        {kv::captionOf(*f.Edit7), [&] { f.Edit7->setText("5100"); }},
        {input.inputCaption(*input.Edit19), [&] { type(*input.Edit19, "0,1"); }},
        {"Отопительный период", [&] { choose(*input.ComboBox3, "29"); }},
    };
    for (kv::Edit* e : input.consumptionFields())
        inputs.push_back({input.inputCaption(*e), [e] { type(*e, "40"); }});
    for (kv::Edit* e : input.temperatureFields())
        inputs.push_back({input.inputCaption(*e), [e] { type(*e, "-11"); }});

    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name.toStdString());
        p.messages().clear();
        click(*f.Button1);
        ASSERT_FALSE(f.Edit8->text().isEmpty()) << p.messages().texts().join("|").toStdString();
        in.change();
        EXPECT_EQ(shownResults(), QStringList(12, QString())) << shownResults().join("|").toStdString();
        p.messages().clear();
        program().form10().close();
        click(*f.Button3);
        EXPECT_FALSE(program().form10().visible());
        // The refusal names the input changed since "Расчет".
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Диаграмма: после «Расчет» в окне «Ввод основных параметров» изменены исходные данные: «" +
                              in.name + "».\rНажмите «Расчет» в окне «Ввод основных параметров»"});
        p.messages().clear();
        click(*f.Button5);
        EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
    }

}

// "Расчет" on the inputs as they stand: the chart and the report go on, with the new
// figures.
TEST(HeatingHandoff, ANewCalculationHandsTheNewInputsOn)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    f.Edit7->setText("5100");
    type(*f.Edit4, "18");
    p.messages().clear();
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button3);
    EXPECT_TRUE(program().form10().visible());
    click(*f.Button5);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Отопление.rtf"))) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Отопление.rtf")).plainText();
    EXPECT_TRUE(text.contains("Объем здания по наружному обмеру: 5100 м³.")) << text.toStdString();
}

// An analysis of one object is not shown as another's.
TEST(HeatingHandoff, AnotherObjectTakesNothing)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    kv::CalculationRecord::setSubject([] { return QStringLiteral("2.0"); });
    p.messages().clear();
    click(*f.Button5);
    kv::CalculationRecord::setSubject(objects::subject);
    ASSERT_FALSE(p.messages().empty());
    EXPECT_TRUE(p.messages().last().startsWith(
        "Отчет «Отопление»: «Расчет» окна «Ввод основных параметров» выполнен для другого объекта"))
        << p.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
}

// The days of the heating period are whole, at most 366: a part day is not stored, and
// "Расчет" refuses what "Сохранить" refuses, in the same words.
// The hot-water window opened by the input window starts from the days of the audited
// year's period that window shows (1 October … 30 April: 212), not from those of the
// building calculation's monthly step, set to another period for the same object.
TEST(HeatingHandoff, TheHotWaterWindowTakesTheInputWindowsPeriodNotTheMonthlySteps)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& input = form55();
    ASSERT_EQ(input.Label44->caption(), "212 дней");

    Program& prog = p.program();
    click(*p.form1().N10); // the building calculation of the same object
    click(*prog.form2().Button4);
    click(*prog.form4().Button4);
    click(*prog.form6().Button1);
    click(*prog.form5().Button3);
    click(*prog.form7().Button3);
    TForm9& monthly = prog.form9();
    ASSERT_TRUE(monthly.visible()) << p.messages().texts().join("|").toStdString();
    choose(*monthly.ComboBox2, "сентябрь");
    ASSERT_EQ(monthly.Label40->caption(), "242 дней");
    ASSERT_EQ(input.Label44->caption(), "212 дней");

    click(*input.Button3); // "Расчет и анализ" of the hot water
    TForm59& hws = prog.form59();
    ASSERT_TRUE(hws.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(hws.Edit17->text(), "212");
}

TEST(HeatingHandoff, APeriodOfPartDaysIsNotStored)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    ASSERT_TRUE(DM->fo4->locate("Soot", {1}, false));
    const QString stored = DM->fo4Ndn->asString();
    struct Case {
        kv::Edit* field;
        const char* text;
    } cases[] = {
        {f.Edit5, "230,5"},
        {f.Edit5, "230,0000001"},
        {f.Edit5, "400"},
        {f.Edit5, "367"},
        {f.Edit6, "150,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = c.field->text();
        paste(*c.field, c.text);
        const QString refusal = QStringLiteral("Поле «%1» — %2, а оно — целое число от 0 до 366")
                                    .arg(kv::captionOf(*c.field).trimmed(), QString::fromUtf8(c.text));
        for (kv::Button* b : {f.Button4, f.Button1}) {
            p.messages().clear();
            click(*b);
            EXPECT_EQ(p.messages().texts(), QStringList{refusal}) << b->caption().toStdString();
        }
        ASSERT_TRUE(DM->fo4->locate("Soot", {1}, false));
        EXPECT_EQ(DM->fo4Ndn->asString(), stored);
        paste(*c.field, before);
    }
}

} // namespace

namespace {

// The analysis calculated and the audited year as it left it (the months without
// consumption set to 0) stored ("Сохранить", "ДА"): nothing of it is unsaved.
void storedAndCalculated(TestProgram& p)
{
    openAnalysis(p);
    click(*form57().Button1);
    ASSERT_FALSE(form57().Edit8->text().isEmpty()) << p.messages().texts().join("|").toStdString();
    click(*form55().Button4);
    ASSERT_TRUE(form60().visible());
    click(*form60().Button1);
    ASSERT_TRUE(form55().unsavedGroups().empty());
    ASSERT_FALSE(form57().unsaved());
    ASSERT_TRUE(form57().calculation().current());
}

// The heating section ("O") carries the mark of the object's figures it was made from:
// offered while they stand, not once a month of the audited year, the design load, the
// period, the climate or the volume is stored otherwise — in the same run and after a
// restart.
TEST(HeatingSection, NotOfferedOnceTheFiguresItWasMadeFromAreStoredOtherwise)
{
    const auto storeInput = [] {
        click(*form55().Button4);
        click(*form60().Button1);
    };
    struct Change {
        const char* name;
        std::function<void()> type;
        std::function<void()> store;
    };
    const Change changes[] = {
        {"a month's consumption", [] { type(*form55().consumptionFields()[0], "35"); }, storeInput},
        {"the design load", [] { type(*form55().Edit19, "0,2"); }, storeInput},
        {"the period", [] { choose(*form55().ComboBox3, "29"); }, storeInput},
        {"the volume", [] { form57().Edit7->setText("5100"); }, [] { click(*form57().Button4); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        storedAndCalculated(p);
        click(*form57().Button5);
        ASSERT_TRUE(QFileInfo::exists(p.path("form/O.rtf"))) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(sectionStanding("O"), SectionStanding::Own);
        // Typed and not stored, the figures are not yet the object's: the section stays.
        c.type();
        EXPECT_EQ(sectionStanding("O"), SectionStanding::Own);
        p.messages().clear();
        c.store();
        EXPECT_EQ(sectionStanding("O"), SectionStanding::FiguresChanged) << p.messages().texts().join("|").toStdString();
        EXPECT_FALSE(sectionOfChosenObject("O"));
        p.restart();
        choose(*p.form1().ListBox1, sampleObject());
        EXPECT_EQ(sectionStanding("O"), SectionStanding::FiguresChanged);

        // Made again from the figures stored now: offered again, also after a restart.
        openInput(p);
        click(*form55().Button7);
        ASSERT_TRUE(form57().visible());
        click(*form57().Button1);
        p.messages().clear();
        click(*form57().Button5);
        EXPECT_EQ(sectionStanding("O"), SectionStanding::Own) << p.messages().texts().join("|").toStdString();
        p.restart();
        choose(*p.form1().ListBox1, sampleObject());
        EXPECT_TRUE(sectionOfChosenObject("O"));
    }
}

// Made while the input window held months not stored, the section stands in that run
// while the analysis that made it stands; after a restart (the months not stored) it
// is not offered. Made from stored figures, it is offered after a restart.
TEST(HeatingSection, MadeFromFiguresNotStoredItStandsOnlyInItsRun)
{
    {
        TestProgram p;
        openAnalysis(p);
        ASSERT_FALSE(form55().unsavedGroups().empty());
        click(*form57().Button1);
        click(*form57().Button5);
        ASSERT_TRUE(QFileInfo::exists(p.path("form/O.rtf"))) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(sectionStanding("O"), SectionStanding::Own);
        type(*form55().consumptionFields()[1], "27");
        EXPECT_EQ(sectionStanding("O"), SectionStanding::FiguresChanged);
        type(*form55().consumptionFields()[1], "26");
        click(*form57().Button1);
        click(*form57().Button5);
        EXPECT_EQ(sectionStanding("O"), SectionStanding::Own);
        leaveInputUnsaved(p);
        p.restart();
        choose(*p.form1().ListBox1, sampleObject());
        EXPECT_EQ(sectionStanding("O"), SectionStanding::FiguresChanged);
    }
    TestProgram stored;
    storedAndCalculated(stored);
    click(*form57().Button5);
    stored.restart();
    choose(*stored.form1().ListBox1, sampleObject());
    EXPECT_EQ(sectionStanding("O"), SectionStanding::Own);
}

} // namespace
