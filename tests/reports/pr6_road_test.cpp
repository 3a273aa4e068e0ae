// The report of a measure reached the way an auditor reaches it: the sample object's
// building calculation, the measures list, the technical-economic window, its
// "Отчеты", the measure's button, the general report; saved, and made again after a
// restart with the same numbers.
#include "app/saf.h"
#include "envelope/adp.h"
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "tests/heating/heating_support.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// The lines of the measure-6 document that carry its numbers.
QStringList numberLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split('\n'))
        if (line.contains(QRegularExpression("[0-9]")))
            out << line;
    return out;
}

const QString kTitle = QStringLiteral("Мероприятие 6 Термостатические регуляторы");

} // namespace

TEST(ReportRoad, MeasureSixFromTheSampleObjectIntoTheGeneralReport)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox4,
                            list.CheckBox6}) {
        if (b->visible() && b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    if (!list.CheckBox5->checked()) {
        ASSERT_TRUE(list.CheckBox5->userClick());
    }
    type(*list.Edit8, "0,9");
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8); // "Далее"
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    type(*teo.row(6).cost, "120");
    click(*teo.Button3);
    click(*teo.Button9); // "Отчеты"
    TForm52& w = prog.form52();
    ASSERT_TRUE(w.visible());
    for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(w.measureButton(m)->enabled(), m == 6) << m;
    p.messages().clear();
    click(*w.Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString first = readText(p.path("Doc/" + kTitle + ".rtf"));
    EXPECT_TRUE(first.contains("Объект: Школа № 1 (образец)")) << first.toStdString();
    EXPECT_TRUE(first.contains("Тариф на тепловую энергию: 1480 руб./Гкал"));
    EXPECT_TRUE(first.contains("Затраты на внедрение: 120 тыс. руб."));
    EXPECT_TRUE(first.contains("отопительных приборов: 0,9"));
    // The share on the devices is named as a fraction before the use factor.
    EXPECT_TRUE(first.contains("на отопительных приборах до учета коэффициента использования, в долях единицы: "))
        << first.toStdString();
    EXPECT_TRUE(first.contains("с учетом роста тарифов: " + teo.row(6).payback->text() + " лет"));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/6.rtf")));
    // "Анализ": the consumption analysis runs unseen and gives its document.
    click(*w.Button10);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(prog.form42().visible());
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.rtf")));
    click(*w.Button2);
    EXPECT_FALSE(w.visible());

    // The general report offers and collects the section.
    click(*teo.Button10);
    TForm53& general = prog.form53();
    ASSERT_TRUE(general.CheckBox7->enabled());
    EXPECT_TRUE(general.CheckBox3->enabled());
    EXPECT_FALSE(general.CheckBox11->enabled());
    ASSERT_TRUE(general.CheckBox7->userClick());
    click(*general.Button2);
    EXPECT_TRUE(readText(p.path("Doc/Отчет.rtf")).contains("отопительных приборов: 0,9"));
    click(*general.Button1);

    // "Выход" saves; another day the same object gives the same document.
    click(*teo.Button2);
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"
    p.restart();
    p.messages().clear();
    walkToMeasuresList(p);
    TForm12& again = p.program().form12();
    ASSERT_TRUE(again.visible());
    EXPECT_TRUE(again.CheckBox5->checked());
    click(*again.Button8);
    TForm15& teo2 = p.program().form15();
    ASSERT_TRUE(teo2.visible());
    EXPECT_EQ(teo2.Edit1->text(), "1480");
    EXPECT_EQ(teo2.row(6).cost->text(), "120");
    click(*teo2.Button9);
    QFile::remove(p.path("Doc/" + kTitle + ".rtf"));
    click(*p.program().form52().Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(numberLines(readText(p.path("Doc/" + kTitle + ".rtf"))), numberLines(first));
}

namespace {

// The number written after `label` on one line of a document's text, as the text shows
// it ("" when the label is missing).
QString after(const QString& text, const QString& label)
{
    const int at = text.indexOf(label);
    if (at < 0)
        return {};
    const QRegularExpression number(QStringLiteral("^\\s*(-?[0-9]+(?:,[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text.mid(at + label.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// The sample object given a building in Казань (14 000 m³, walls 2 110 m², attic and
// basement floors 1 000 m² each, windows 470 m², doors 10 m², 21 °C) and walked as an
// auditor walks it: the audited year (the settlement's monthly temperatures from the
// archive, 1 000 Gcal from October to April, design load 0,33 Gcal/h) with its heating
// analysis and its document "Отопление", saved; then the building calculation up to
// the report documents. Where "Отопление", "Анализ" and "Классификация" name the same
// quantity, they print one figure, and each differing figure carries its own name.
TEST(ReportRoad, OneBuildingTellsOneStoryInEveryDocument)
{
    TestProgram p;
    setObjectRow(*p.dm().fo6, {{"Vol", 14000}, {"Fst", 2110}, {"Fpo", 1000}, {"Fch", 1000}, {"Fok", 470},
                               {"Fdv", 10}, {"Ffo", 0}, {"Fob", 4590}});
    setObjectRow(*p.dm().fo2, {{"Tvn", 21}, {"Klz", QStringLiteral("Казань")}});
    setObjectRow(*p.dm().fo4, {{"Tvn", 21}, {"Tsr", -5.2}, {"Ndn", 215}});

    // The audited year and its heating analysis.
    openInput(p);
    TForm55& input = form55();
    click(*input.Button2);
    TForm56& archive = form56();
    choose(*archive.ComboBox1, "Республика Татарстан");
    choose(*archive.ComboBox2, "Казань");
    choose(*archive.ComboBox3, "2010");
    click(*archive.Button2);
    const QStringList consumption{"184", "163", "146", "93", "0", "0", "98", "128", "188"};
    for (int i = 0; i < 9; ++i)
        type(*input.consumptionFields()[i], consumption[i]);
    click(*input.Button7);
    TForm57& heating = form57();
    ASSERT_TRUE(heating.visible());
    choose(*heating.ComboBox1, "Республика Татарстан");
    choose(*heating.ComboBox2, "Казань");
    type(*heating.Edit4, "21");
    click(*heating.Button4);
    type(*input.Edit19, "0,33");
    p.messages().clear();
    click(*heating.Button1);
    click(*heating.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString heatingDoc = readText(p.path("Doc/Отопление.rtf"));
    click(*heating.Button2);
    click(*input.Button4);
    click(*program().form60().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // The building calculation up to its report documents.
    p.restart();
    walkToMeasuresList(p);
    Program& prog = p.program();
    ASSERT_TRUE(prog.form12().visible()) << p.messages().texts().join("|").toStdString();
    click(*prog.form12().Button8);
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    click(*teo.Button9);
    TForm52& w = prog.form52();
    ASSERT_TRUE(w.visible());
    p.messages().clear();
    for (kv::Button* b : {w.Button8, w.Button9, w.Button10})
        click(*b);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString analysis = readText(p.path("Doc/Анализ.rtf"));
    const QString classification = readText(p.path("Doc/Классификация.rtf"));
    const QString calculation = readText(p.path("Doc/Расчет.rtf"));

    // One figure wherever the documents name the same quantity.
    EXPECT_EQ(after(heatingDoc, "Фактическое потребление тепловой энергии: "), "1000");
    EXPECT_EQ(after(analysis, "Фактическое потребление тепловой энергии за отопительный период: "), "1000");
    EXPECT_EQ(after(heatingDoc, "Расчетная температура внутреннего воздуха: "), "21");
    EXPECT_EQ(after(classification, "Расчетная температура внутреннего воздуха: "), "21");
    // The effective indoor temperature over the seven months of the period (23,7 °C in
    // "Отопление" when May and September counted with 1,5·tv each).
    EXPECT_EQ(after(heatingDoc, "эффективная "), "21,5");
    EXPECT_EQ(after(analysis, "эффективная "), "21,5");
    EXPECT_EQ(after(heatingDoc, "Общий потенциал экономии тепловой энергии: "),
              after(analysis, "Общий потенциал экономии тепловой энергии: "));
    EXPECT_EQ(after(heatingDoc, "(коэффициент эффективности): "), after(analysis, "регулирования подачи тепла: "));
    EXPECT_EQ(after(heatingDoc, "разрегулирования системы отопления: "),
              after(analysis, "разрегулирования системы отопления: "));
    EXPECT_EQ(after(heatingDoc, "фактическая: "), after(analysis, "фактическая: "));
    const QString climateDegreeDays = after(classification, "по климатической продолжительности периода): ");
    EXPECT_FALSE(climateDegreeDays.isEmpty());
    EXPECT_EQ(after(heatingDoc, "по СНиП 23-02-2003: "), climateDegreeDays);
    EXPECT_EQ(after(calculation, "по климатической продолжительности периода): "), climateDegreeDays);
    const auto letterAfter = [](const QString& text, const QString& label) {
        const int at = text.indexOf(label);
        return at < 0 ? QString() : text.mid(at + label.size(), 1);
    };
    const QString energyClass = letterAfter(analysis, "класс энергетической эффективности здания: ");
    EXPECT_FALSE(energyClass.isEmpty());
    EXPECT_EQ(letterAfter(classification, "до внедрения мероприятий: "), energyClass);

    // The figures that differ carry their names: the audited period's days beside the
    // climate's degree-days; the audited year's degree-days at its own mean
    // temperature ("Отопление") and at the climate's ("Анализ"); the normative
    // consumptions by what each is normative for.
    EXPECT_EQ(after(classification, "Продолжительность отопительного периода года обследования: "), "212");
    EXPECT_EQ(after(calculation, "Продолжительность отопительного периода года обследования: "), "212");
    EXPECT_EQ(after(analysis, "Продолжительность отопительного периода года обследования: "), "212");
    EXPECT_EQ(after(heatingDoc, "градусо-сутки отопительного периода года обследования: "), "5639,2");
    EXPECT_EQ(after(analysis, "(при средней температуре наружного воздуха по климатическим данным): "), "5554,4");
    EXPECT_EQ(after(heatingDoc, "Нормативное потребление по расчетной нагрузке, Гкал"), "159,8");
    EXPECT_TRUE(heatingDoc.contains("Нормативный по расчетной нагрузке\t843,4\t0,33\t"));
    EXPECT_TRUE(heatingDoc.contains("При потенциале авторегулирования\t976,2\t"));
    EXPECT_TRUE(heatingDoc.contains("Скорректированный\t962\t"));
    EXPECT_EQ(after(analysis, "Расчетно-нормативное потребление тепловой энергии (по расчетно-нормативной удельной "
                              "характеристике): "),
              "962");
    EXPECT_TRUE(calculation.contains("потребление по расчетной удельной характеристике, Гкал;"));
    EXPECT_TRUE(calculation.contains("Потребление тепловой энергии по расчетной удельной характеристике по месяцам"));
    // The excess over the auto-regulated norm, not the actual less the normative.
    EXPECT_EQ(after(analysis, "не разность фактического и расчетно-нормативного потребления): "), "19,5");
    EXPECT_EQ(after(heatingDoc, "при авторегулировании (сумма месячных превышений): "), "19,5");
    EXPECT_TRUE(classification.contains("Нормируемый удельный расход тепловой энергии: 42 кДж/(м³·°С·сут)"));
}
