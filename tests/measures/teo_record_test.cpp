// The technical-economic results are handed on only while they are the results of
// the inputs as they stand: every taker — the measures report, a measure's document,
// the histograms, the short general report — is refused, naming the window and its
// "Расчет", after any input the calculation reads has changed, and the window's own
// result fields are emptied at once; "Графики" calculates anew. Typed tariff and
// costs outlive "Назад" / "Далее", and "Выход" stores what the window shows; the
// "Выход" of an earlier step stores them too.
#include "app/saf.h"
#include "data/dm.h"
#include "envelope/eer.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "measures/gr3.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "reports/pr6.h"
#include "tests/app/object_rows.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <vector>
#include "platform/ui/unsaved.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

const QString kWindow = QStringLiteral("«Технико-экономический расчет»");

// The sample school through the building calculation; on the measures list only
// standby heating (5) and the thermostats (6), calculated and handed on.
void tickStandbyAndThermostats(TestProgram& p);
void handOnStandbyAndThermostats(TestProgram& p)
{
    walkToMeasuresList(p);
    tickStandbyAndThermostats(p);
}

// On the measures list shown: only standby heating and the thermostats, calculated and
// handed on.
void tickStandbyAndThermostats(TestProgram& p)
{
    TForm12& list = program().form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox6}) {
        if (b->visible() && b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    for (kv::CheckBox* b : {list.CheckBox4, list.CheckBox5}) {
        if (!b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    type(*list.Edit8, "0,9"); // the thermostats' use factor
    click(*list.Button2); // "Расчет"
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(program().form15().visible()) << p.messages().texts().join("|").toStdString();
}

void typeTariffAndCosts()
{
    TForm15& f = program().form15();
    type(*f.Edit1, "1450");
    type(*f.row(5).cost, "300");
    type(*f.row(6).cost, "120");
}

QString shown(int r)
{
    const TForm15::Row& w = program().form15().row(r);
    return w.money->text() + "|" + w.heat->text() + "|" + w.payback->text();
}

struct Taker {
    const char* name;
    std::function<void()> run;
    QString document; // what it writes, "" for the histograms
    QString mustShow; // a text of the window that the document prints
};

struct Change {
    const char* input; // what changed (named by the refusal when read elsewhere)
    std::function<void(int)> apply;
    bool controlOfTheWindow; // the window's own field: its results are emptied at once
};

} // namespace

TEST(TechnicalEconomicRecord, EveryTakerRefusedAfterEveryInputChangedThenTakesTheNewResults)
{
    TestProgram p;
    handOnStandbyAndThermostats(p);
    TForm15& f = program().form15();
    TForm52& documents = program().form52();
    typeTariffAndCosts();
    click(*f.Button3);
    click(*f.Button9); // "Отчеты"
    ASSERT_TRUE(documents.visible());

    const Taker takers[] = {
        {"Отчет по мероприятиям", [&] { click(*documents.Button7); }, "Doc/Отчет по мероприятиям.rtf", {}},
        {"Мероприятие 6 Термостатические регуляторы", [&] { click(*documents.Button4); },
         "Doc/Мероприятие 6 Термостатические регуляторы.rtf", "row6"},
        {"Мероприятие 5 Дежурное отопление", [&] { click(*documents.Button3); },
         "Doc/Мероприятие 5 Дежурное отопление.rtf", "row5"},
        {"Диаграммы", [&] { click(*f.Button5); }, {}, {}},
        {"Общий отчет", [&] { f.Button11Click(); }, "Doc/Отчет.rtf", {}},
    };
    const Change changes[] = {
        {"Тариф на отпускаемую тепловую энергию, руб.", [&](int k) { type(*f.Edit1, QString::number(1500 + k)); },
         true},
        {"Затраты, тыс. руб. (Установка термостатических регуляторов)",
         [&](int k) { type(*f.row(6).cost, QString::number(130 + k)); }, true},
        {"Год реализации (Установка термостатических регуляторов)",
         [&](int k) { choose(*f.row(6).year, k % 2 ? "2013" : "2015"); }, true},
        {"Рассчитать по упрощенному сроку окупаемости", [&](int) { ASSERT_TRUE(f.CheckBox1->userClick()); }, true},
        // Inputs handed on by earlier windows: the saving of a measure and the
        // building's heat consumption.
        {"Экономия (Установка термостатических регуляторов)",
         [&](int) { pv().measureSavings.thermostats += 0.001; }, false},
        {"Годовое потребление тепловой энергии", [&](int) { pv().objectState[100] += 10; }, false},
    };
    int k = 0;
    for (const Change& change : changes) {
        for (const Taker& taker : takers) {
            SCOPED_TRACE(std::string(change.input) + " → " + taker.name);
            ++k;
            ASSERT_TRUE(f.calculation().current());
            const QString before = shown(6);
            change.apply(k);
            if (change.controlOfTheWindow) {
                // The window never shows what its documents would no longer print.
                EXPECT_EQ(shown(6), "||");
                EXPECT_EQ(shown(5), "||");
            } else {
                EXPECT_EQ(shown(6), before);
            }
            if (change.controlOfTheWindow) {
                EXPECT_FALSE(program().form16().visible()); // the histograms of the old results
            }
            program().form16().close();
            if (!taker.document.isEmpty())
                QFile::remove(p.path(taker.document));
            p.messages().clear();
            taker.run();
            ASSERT_EQ(p.messages().texts().size(), 1);
            const QString refusal = p.messages().texts().at(0);
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(taker.name))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("«Расчет»") && refusal.contains(kWindow)) << refusal.toStdString();
            // A field of the window ends the record as it changes, an input read
            // elsewhere once the taker finds it changed: either is named.
            EXPECT_TRUE(refusal.contains(QStringLiteral("изменены исходные данные: «%1»")
                                             .arg(QString::fromUtf8(change.input))))
                << refusal.toStdString();
            if (!taker.document.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(p.path(taker.document)));
            }
            EXPECT_FALSE(program().form16().visible());

            // "Расчет" for the inputs as they stand: the taker takes the new results.
            p.messages().clear();
            click(*f.Button3);
            EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
            EXPECT_FALSE(shown(6).startsWith('|'));
            p.messages().clear();
            taker.run();
            EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
            if (taker.document.isEmpty()) {
                EXPECT_TRUE(program().form16().visible());
            } else {
                ASSERT_TRUE(QFileInfo::exists(p.path(taker.document)));
            }
            if (!taker.mustShow.isEmpty()) {
                const int r = taker.mustShow == "row6" ? 6 : 5;
                const QString text = readText(p.path(taker.document));
                EXPECT_TRUE(text.contains("Тариф на тепловую энергию: " + f.Edit1->text() + " руб./Гкал"))
                    << text.toStdString();
                EXPECT_TRUE(text.contains("с учетом роста тарифов: " + f.row(r).payback->text() + " лет"))
                    << text.toStdString();
            }
        }
    }
}

// The setback changed and the measures list calculated: the standby
// document is refused while the technical-economic money is that of 12 °C, and after
// "Далее" (which calculates the stored object's tariff and costs anew) prints the money
// of the saving it prints.
TEST(TechnicalEconomicRecord, StandbyDocumentNeverPrintsMoneyOfAnotherSetback)
{
    TestProgram p;
    handOnStandbyAndThermostats(p);
    TForm15& f = program().form15();
    TForm12& list = program().form12();
    TForm52& documents = program().form52();
    typeTariffAndCosts();
    click(*f.Button3);
    click(*f.Button9); // "Отчеты"
    const QString document = p.path("Doc/Мероприятие 5 Дежурное отопление.rtf");
    click(*documents.Button3);
    ASSERT_TRUE(QFileInfo::exists(document));
    const QString at12 = readText(document);
    QFile::remove(document);

    click(*f.Button1); // "Назад"
    ASSERT_TRUE(list.visible());
    type(*list.Edit6, list.Edit6->text() == "10" ? "12" : "10");
    // The setback typed: the document would print it beside the saving of the old one.
    p.messages().clear();
    click(*documents.Button3);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().at(0).startsWith("Мероприятие 5 Дежурное отопление: после «Расчет» в окне "
                                                      "«Составление энергосберегающих мероприятий» изменены"))
        << p.messages().texts().at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(document));
    click(*list.Button2); // "Расчет"
    p.messages().clear();
    click(*documents.Button3);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().at(0).startsWith(
        "Мероприятие 5 Дежурное отопление: после «Расчет» в окне «Технико-экономический расчет» изменены исходные "
        "данные: «Экономия (Внедрение системы дежурного отопления)»"))
        << p.messages().texts().at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(document));

    p.messages().clear();
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit1->text(), "1450");
    ASSERT_TRUE(f.calculation().current());
    p.messages().clear();
    click(*documents.Button3);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString at16 = readText(document);
    EXPECT_NE(at16, at12);
    EXPECT_TRUE(at16.contains("Экономия в денежном выражении: " + f.row(5).money->text() + " тыс. руб."))
        << at16.toStdString();
    EXPECT_TRUE(at16.contains("с учетом роста тарифов: " + f.row(5).payback->text() + " лет"));
}

// "Графики" calculates before it draws: after a changed tariff its chart and the
// window's fields are the results of the tariff as it stands.
TEST(TechnicalEconomicRecord, CashFlowChartCalculatesTheInputsAsTheyStand)
{
    TestProgram p;
    handOnStandbyAndThermostats(p);
    TForm15& f = program().form15();
    typeTariffAndCosts();
    click(*f.Button3);
    const QString at1450 = shown(6);
    click(*f.Button8); // "Графики"
    ASSERT_TRUE(program().form43().visible());
    type(*f.Edit1, "2900");
    EXPECT_EQ(shown(6), "||");
    // The cash flow of the old tariff is no longer on the screen.
    EXPECT_FALSE(program().form43().visible());
    EXPECT_FALSE(f.calculation().current());
    p.messages().clear();
    click(*f.Button8); // "Графики"
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(program().form43().visible());
    EXPECT_TRUE(f.calculation().current());
    EXPECT_NE(shown(6), at1450);
    type(*f.Edit1, "1450");
    click(*f.Button3);
    EXPECT_EQ(shown(6), at1450);
}

// Typed tariff and costs outlive "Назад" and "Далее"; "Выход" with "ДА" stores what
// the window shows, and the next opening shows what was stored.
TEST(TechnicalEconomicRecord, TypedValuesOutliveBackAndNextAndAreStoredAsShown)
{
    TestProgram p;
    handOnStandbyAndThermostats(p);
    TForm15& f = program().form15();
    TForm12& list = program().form12();
    type(*f.Edit1, "1900");
    type(*f.row(5).cost, "300");
    type(*f.row(6).cost, "120");
    click(*f.Button3);
    click(*f.Button9); // "Отчеты"
    click(*program().form52().Button4);
    click(*program().form52().Button2);
    type(*f.row(6).cost, "150"); // retyped, not calculated
    click(*f.Button1); // "Назад"
    ASSERT_TRUE(list.visible());
    p.messages().clear();
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(f.visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit1->text(), "1900");
    EXPECT_EQ(f.row(5).cost->text(), "300");
    EXPECT_EQ(f.row(6).cost->text(), "150");
    // Opened calculated, as for stored values: the results of what it shows.
    EXPECT_TRUE(f.calculation().current());
    const QString calculated = shown(6);
    click(*f.Button3);
    EXPECT_EQ(shown(6), calculated);

    click(*f.Button2); // "Выход"
    click(*program().form63().Button2); // "ДА"
    QVariantMap fo15 = storedRow("fo15", 1);
    EXPECT_EQ(fo15.value("Tar").toDouble(), 1900);
    EXPECT_EQ(fo15.value("M5").toDouble(), 300);
    EXPECT_EQ(fo15.value("M6").toDouble(), 150);

    // Typed again and left with "НЕТ": the next opening shows what is stored.
    walkToMeasuresList(p);
    click(*list.Button8);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "1900");
    type(*f.Edit1, "2100");
    click(*f.Button2);
    click(*program().form63().Button1); // "НЕТ"
    EXPECT_EQ(storedRow("fo15", 1).value("Tar").toDouble(), 1900);
    walkToMeasuresList(p);
    click(*list.Button8);
    EXPECT_EQ(f.Edit1->text(), "1900");
    EXPECT_EQ(f.row(6).cost->text(), "150");

    // Another day: the stored values.
    p.restart();
    walkToMeasuresList(p);
    click(*program().form12().Button8);
    TForm15& again = program().form15();
    ASSERT_TRUE(again.visible());
    EXPECT_EQ(again.Edit1->text(), "1900");
    EXPECT_EQ(again.row(6).cost->text(), "150");
    EXPECT_TRUE(again.calculation().current());
}

namespace {

// The sample school with automation (3), facade regulation (4), standby heating (5)
// and the thermostats (6) calculated and handed on.
void handOnFourMeasures(TestProgram& p)
{
    walkToMeasuresList(p);
    TForm12& list = program().form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox6}) {
        if (b->visible() && b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    for (kv::CheckBox* b : {list.CheckBox2, list.CheckBox3, list.CheckBox4, list.CheckBox5}) {
        if (!b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    type(*list.Edit8, "0,9");
    click(*list.Button2); // "Расчет"
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(program().form15().visible()) << p.messages().texts().join("|").toStdString();
}

// The tariff and the four costs as the auditor types them.
const QStringList kTyped{"1450", "8000", "3000", "500", "150"};

QStringList tariffAndCosts()
{
    const TForm15& f = program().form15();
    return {f.Edit1->text(), f.row(3).cost->text(), f.row(4).cost->text(), f.row(5).cost->text(),
            f.row(6).cost->text()};
}

QStringList storedTariffAndCosts()
{
    const QVariantMap fo15 = storedRow("fo15", 1);
    QStringList out;
    for (const char* field : {"Tar", "M3", "M4", "M5", "M6"})
        out << kv::floatToStr(fo15.value(field).toDouble());
    return out;
}

} // namespace

// Typed and calculated, then "Назад" to the measures list and its "Выход" with "ДА":
// the save stores the tariff and costs typed in the technical-economic window with the
// rest, and the object opened again shows and calculates them, as its measures report
// prints them.
TEST(TechnicalEconomicRecord, TypedValuesAreStoredByTheSaveOfAnEarlierStep)
{
    TestProgram p;
    handOnFourMeasures(p);
    TForm15& f = program().form15();
    TForm12& list = program().form12();
    TForm63& question = program().form63();
    type(*f.Edit1, kTyped[0]);
    for (int r = 3; r <= 6; ++r)
        type(*f.row(r).cost, kTyped[r - 2]);
    click(*f.Button3); // "Расчет"
    const QString calculated = shown(4);
    click(*f.Button1); // "Назад"
    ASSERT_TRUE(list.visible());
    p.messages().clear();
    click(*list.Button6); // "Выход"
    ASSERT_TRUE(question.visible());
    EXPECT_FALSE(list.visible());
    click(*question.Button2); // "ДА"
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(question.visible());
    EXPECT_EQ(storedTariffAndCosts(), kTyped);
    const QVariantMap fo12 = storedRow("fo12", 1);
    for (const char* tick : {"Ch2", "Ch3", "Ch4", "Ch5"})
        EXPECT_EQ(fo12.value(tick).toInt(), 1) << tick;

    // The object opened again: its own values, calculated as before.
    walkToMeasuresList(p);
    click(*list.Button8);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(tariffAndCosts(), kTyped);
    EXPECT_TRUE(f.calculation().current());
    EXPECT_EQ(shown(4), calculated);

    // What the measures report prints: the costs in the lines of their measures.
    click(*f.Button9); // "Отчеты"
    click(*program().form52().Button7); // "Мероприятия"
    const QString text = kv::RtfDocument::load(p.path("Doc/Отчет по мероприятиям.rtf")).plainText();
    QStringList costs;
    for (const QString& line : text.split('\n')) {
        const QStringList cells = line.split('\t');
        if (cells.size() >= 6 && QStringList{"1", "2", "3", "4"}.contains(cells.at(0)))
            costs << cells.at(1) + ": " + cells.at(5);
    }
    EXPECT_EQ(costs, (QStringList{"Автоматизация теплового узла: 8000", "Установка пофасадного регулирования: 3000",
                                  "Внедрение системы дежурного отопления: 500",
                                  "Установка термостатических регуляторов: 150"}));
}

// "НЕТ" keeps the stored row; the next opening shows it, the typed values gone with the
// answer. A typed value that cannot be stored is named with the window it is typed in
// when "Выход" of the earlier step is answered "Да", and nothing is written.
TEST(TechnicalEconomicRecord, TypedValuesNotStoredOnNoOrWhenTheyCannotBe)
{
    TestProgram p;
    handOnFourMeasures(p);
    TForm15& f = program().form15();
    TForm12& list = program().form12();
    TForm63& question = program().form63();
    const QStringList stored = storedTariffAndCosts();
    ASSERT_NE(stored, kTyped);

    type(*f.Edit1, "");
    click(*f.Button1); // "Назад"
    p.messages().clear();
    const QVariantMap fo12 = storedRow("fo12", 1);
    p.messages().answer(kv::Answer::Yes);
    click(*list.Button6); // "Выход": asked all the same; "Да" says why it cannot be stored
    EXPECT_EQ(p.messages().texts(),
              QStringList({kv::unsavedDataQuestion({list.caption()}) + " «Школа № 1 (образец)»",
                           "Технико-экономический расчет: Не заполнено поле «Тариф на отпускаемую тепловую энергию, руб.»"}));
    EXPECT_FALSE(question.visible());
    EXPECT_TRUE(list.visible());
    EXPECT_EQ(storedRow("fo12", 1), fo12);
    EXPECT_EQ(storedTariffAndCosts(), stored);

    click(*list.Button8); // "Далее": the window as it was left
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "");
    type(*f.Edit1, kTyped[0]);
    type(*f.row(3).cost, kTyped[1]);
    click(*f.Button1);
    click(*list.Button6);
    ASSERT_TRUE(question.visible());
    click(*question.Button1); // "НЕТ"
    EXPECT_FALSE(question.visible());
    EXPECT_FALSE(list.visible());
    EXPECT_EQ(storedTariffAndCosts(), stored);

    walkToMeasuresList(p);
    click(*list.Button8);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(tariffAndCosts(), stored);
}

namespace {

// The cumulative cash flow of row r by the simple payback of the figures the window
// shows, "year:flow" per point: the money saved at the typed tariff every year against
// the indexed cost, five years past the payback rounded to whole years, at most the 19
// tabulated years.
QStringList simpleCashFlowOfShownFigures(int r)
{
    const ProgramValues& v = pv();
    const TForm15& f = program().form15();
    const double cost = kv::strToFloat(f.row(r).cost->text()) * 1000 * v.teoCostFactor[r] / 1000;
    const double money = TForm15::rowFraction(r) * v.objectState[100] * kv::strToFloat(f.Edit1->text());
    const int n = std::min(static_cast<int>(kv::roundInt(cost * 1000 / money)) + 5, 19);
    QStringList out;
    double s = cost;
    for (int a = 1; a <= n; ++a) {
        s -= money / 1000;
        out << QString::number(2012 + v.teoYearIndex[r] + a) + ":" + kv::floatToStr(kv::roundDbl1(-s));
    }
    return out;
}

// What the chart table holds: the cash-flow chart's points, or a measure document's
// picture just made.
QStringList chartPoints()
{
    QStringList out;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        out << kv::floatToStr(DM->ddpNor->asFloat()) + ":" + kv::floatToStr(DM->ddpFak->asFloat());
    return out;
}

// In the simple payback mode the cash-flow chart and the measure documents draw the
// figures the window shows, by that mode: never the yearly savings and payback of an
// earlier year-by-year calculation (of other costs), nor zeros when there was none.
void expectSimpleCashFlowDrawn(TestProgram& p)
{
    TForm15& f = program().form15();
    TForm43& chart = program().form43();
    TForm52& documents = program().form52();
    if (!f.CheckBox1->checked()) {
        ASSERT_TRUE(f.CheckBox1->userClick());
    }
    p.messages().clear();
    click(*f.Button8); // "Графики": standby heating first
    ASSERT_TRUE(chart.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(chartPoints(), simpleCashFlowOfShownFigures(5));
    click(*chart.Button1); // "Далее": the thermostats
    EXPECT_EQ(chartPoints(), simpleCashFlowOfShownFigures(6));
    click(*chart.Button2);

    click(*f.Button9); // "Отчеты"
    ASSERT_TRUE(documents.visible());
    for (const auto& [measure, button] : {std::pair{5, documents.Button3}, std::pair{6, documents.Button4}}) {
        SCOPED_TRACE(measure);
        p.messages().clear();
        click(*button);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(chartPoints(), simpleCashFlowOfShownFigures(measure));
    }
    documents.close();
}

} // namespace

TEST(TechnicalEconomicRecord, SimplePaybackDrawsTheCashFlowOfTheFiguresShown)
{
    // Without any year-by-year "Расчет" before, and after one of other costs.
    for (const bool yearByYearBefore : {false, true}) {
        SCOPED_TRACE(yearByYearBefore ? "after a year-by-year calculation" : "simple from the start");
        TestProgram p;
        handOnStandbyAndThermostats(p);
        TForm15& f = program().form15();
        typeTariffAndCosts();
        // Costs repaid within the tabulated years: the line runs five years past
        // the payback.
        type(*f.row(5).cost, "40");
        type(*f.row(6).cost, "12");
        if (yearByYearBefore) {
            click(*f.Button3);
            click(*f.Button8);
            ASSERT_TRUE(program().form43().visible());
            click(*program().form43().Button2);
            type(*f.row(5).cost, "30");
            type(*f.row(6).cost, "9");
            choose(*f.row(6).year, "2014");
        }
        expectSimpleCashFlowDrawn(p);
    }
}

// Another object calculated in the simple mode draws its own figures, never those the
// object before it calculated year by year.
TEST(TechnicalEconomicRecord, SimplePaybackOfTheNextObjectDrawsItsOwnCashFlow)
{
    TestProgram p;
    handOnStandbyAndThermostats(p);
    TForm15& f = program().form15();
    typeTariffAndCosts();
    click(*f.Button3);
    click(*f.Button8);
    click(*program().form43().Button2);
    click(*f.Button2); // "Выход"
    ASSERT_TRUE(program().form63().visible());
    click(*program().form63().Button2); // "ДА"

    click(*p.form1().N29); // a copy of the sample, selected
    ASSERT_EQ(DM->mainNam->asString(), QStringLiteral("Копия Школа № 1 (образец)"));
    click(*p.form1().N10);
    Program& prog = p.program();
    for (const auto& [window, next] : std::vector<std::pair<kv::Form*, kv::Button*>>{
             {&prog.form2(), prog.form2().Button4}, {&prog.form4(), prog.form4().Button4},
             {&prog.form6(), prog.form6().Button1}, {&prog.form5(), prog.form5().Button3},
             {&prog.form7(), prog.form7().Button3}, {&prog.form9(), prog.form9().Button6},
             {&prog.form11(), prog.form11().Button1}}) {
        ASSERT_TRUE(window->visible()) << window->name().toStdString() << ": "
                                       << p.messages().texts().join("|").toStdString();
        click(*next);
    }
    tickStandbyAndThermostats(p);
    type(*f.Edit1, "1700");
    type(*f.row(5).cost, "55");
    type(*f.row(6).cost, "15");
    expectSimpleCashFlowDrawn(p);
}
