// The measures report of the technical-economic window: one table line per ticked
// measure, the line of sums and of all measures together, the totals beside the
// histograms, the specific consumption and class after the measures; its refusals,
// the arithmetic of its totals, and the short general report.
#include "envelope/adp_calc.h"
#include "measures/teo_calc.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "platform/ui/dispatch.h"
#include "tests/measures/teo_fixture.h"
#include "tests/support/report_templates.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kDocument = QStringLiteral("Doc/Отчет по мероприятиям.rtf");

// The three measures calculated, with the building's specific consumption and norm.
void calculateThreeMeasures()
{
    tickThreeMeasures();
    typeThreeMeasures();
    pv().specificConsumption = 0.412;
    pv().objectState[164] = 0.35;
    click(*program().form15().Button3);
}

// The report's table lines (cells joined by "|"), from the heading row on.
QStringList tableLines(const QString& path)
{
    QStringList out;
    for (const QString& line : kv::RtfDocument::load(path).plainText().split('\n'))
        if (line.contains('\t'))
            out << QString(line).replace('\t', '|');
    return out;
}

} // namespace

TEST(MeasuresReport, LinesSumsAllTogetherAndTheClassAfterTheMeasures)
{
    TestProgram p({.settingsFile = true});
    calculateThreeMeasures();
    p.messages().clear();
    TForm15& f = program().form15();
    f.Button7Click(); // "Мероприятия" of the report documents
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QStringList lines = tableLines(p.path(kDocument));
    ASSERT_EQ(lines.size(), 6) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.at(1), "1|Автоматизация теплового узла|81,4|105,8|7,4|350|2,5");
    EXPECT_EQ(lines.at(2), "2|Внедрение системы дежурного отопления|184,8|240,2|16,8|900|3");
    EXPECT_EQ(lines.at(3), "3|Промывка системы отопления|44|57,2|4|120|1,6");
    EXPECT_TRUE(lines.at(4).endsWith("|310,2|403,2|28,2|1370|2,7")) << lines.at(4).toStdString();
    EXPECT_TRUE(lines.at(5).endsWith("|296,5|385,5|27|1370|2,8")) << lines.at(5).toStdString();
    const QString text = kv::RtfDocument::load(p.path(kDocument)).plainText();
    EXPECT_TRUE(text.contains("Сумма по мероприятиям: 310,2 Гкал; при совместном внедрении: 296,5 Гкал."));
    EXPECT_TRUE(text.contains("Средний срок окупаемости, лет: 2,7; при совместном внедрении: 2,8."));
    // The status line names the document once, quoted.
    EXPECT_TRUE(p.form1().StatusBar1->panelText(1).startsWith("«Отчет по мероприятиям.rtf» записан в папку "))
        << p.form1().StatusBar1->panelText(1).toStdString();
    // The characteristic after the measures from the same combined saving (27 %) as
    // the line of all measures: (1 − 0,269568) · 0,412, not the plain sum's 0,312.
    // Named for all the ticked measures together, not for the envelope measures alone
    // ("Классификация" names its class "после утепления и замены окон").
    EXPECT_TRUE(text.contains("после внедрения всех выбранных мероприятий (совместно): 0,301 "));
    EXPECT_TRUE(text.contains("после внедрения всех выбранных мероприятий (совместно): B"));
    EXPECT_FALSE(text.contains("после внедрения мероприятий:"));
    // Below 100 % the line of all together keeps its plain name.
    EXPECT_TRUE(lines.at(5).startsWith("|Все мероприятия совместно|")) << lines.at(5).toStdString();
    EXPECT_FALSE(text.contains('*'));
    const ProgramValues& v = pv();
    EXPECT_EQ(kv::floatToStr(v.teoReportTotals[4]), "2,7");
    EXPECT_EQ(kv::floatToStr(v.teoReportTotals[9]), "2,8");
    EXPECT_EQ(kv::floatToStr(kv::roundDbl(v.combinedSavingFraction, 6)), "0,269568");
    // Section M for the general report, the document and its working-folder copy.
    EXPECT_TRUE(QFileInfo::exists(p.path("form/M.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.workFolder() + "/Doc/Отчет по мероприятиям.rtf"));

    std::vector<TemplateMarker> markers{{"1*", true}};
    for (const char* m : {"2*", "21*", "22*", "3*", "31*", "32*", "4*", "41*", "42*", "5*", "51*", "6*", "61*",
                          "62*", "7*", "8*"})
        markers.push_back({m, false});
    for (const char* set : {"form/otch3.rtf", "Form1/otch3.rtf", "Form2/otch3.rtf"})
        EXPECT_TRUE(templateMatches(p.path(set), markers)) << set;

    if (officeConverter().isEmpty())
        return;
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(p.path(kDocument), out.path()), out.path() + "/Отчет по мероприятиям.pdf");
}

// Two user-named measures typed at 60 % and 36,7 % beside the automation's 7,4 %: the
// combined saving adds them uncapped to 104,1 % of the 1100 Gcal the building uses. The
// line of all together says that part of its savings is added up and that it exceeds
// the use (it printed 1145,1 Gcal and 104,1 % under the plain name); the report shows no
// characteristic (0) or class ("A") after the measures.
TEST(MeasuresReport, MeasuresClaimingTheWholeHeatUseLeaveNoCharacteristicOrClass)
{
    TestProgram p;
    ProgramValues& v = pv();
    fillEconomicIndexTables(v);
    program().form15().resetYears();
    v.objectState[100] = 1100;
    buildingCalculationStands();
    TForm12& list = program().form12();
    list.show();
    ASSERT_TRUE(list.CheckBox2->userClick());
    giveSavings({{3, "7,4"}});
    ASSERT_TRUE(list.Label13->userClick()); // "8. Другие мероприятия:"
    TForm23& named = program().form23();
    ASSERT_TRUE(named.visible());
    ASSERT_TRUE(named.CheckBox1->userClick());
    type(*named.Edit1, "Промывка системы отопления");
    type(*named.Edit6, "60");
    ASSERT_TRUE(named.CheckBox2->userClick());
    type(*named.Edit2, "Балансировка стояков");
    type(*named.Edit7, "36,7");
    click(*named.Button1);
    ASSERT_FALSE(named.visible()) << p.messages().texts().join("|").toStdString();
    click(*list.Button8); // "Далее"
    TForm15& f = program().form15();
    type(*f.Edit1, "1300");
    type(*f.row(3).cost, "350");
    type(*f.row(8).cost, "100");
    type(*f.row(9).cost, "200");
    v.specificConsumption = 0.412;
    v.objectState[164] = 0.35;
    click(*f.Button3);
    p.messages().clear();
    f.Button7Click();
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(kv::floatToStr(v.teoReportTotals[7]), "104,1");
    const QString text = kv::RtfDocument::load(p.path(kDocument)).plainText();
    EXPECT_TRUE(text.contains("при совместном внедрении: 104,1 %.")) << text.toStdString();
    const QStringList lines = tableLines(p.path(kDocument));
    ASSERT_EQ(lines.size(), 6) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.at(5), "|Все мероприятия совместно (часть экономий сложена без учета взаимного влияния; больше "
                           "теплопотребления здания, 1100 Гкал)|1145,1|1488,6|104,1|650|0,4")
        << lines.at(5).toStdString();
    EXPECT_TRUE(text.contains("Экономия всех мероприятий совместно (строка «Все мероприятия совместно» и значения «при "
                              "совместном внедрении»), 1145,1 Гкал, или 104,1 %, больше теплопотребления здания (1100 "
                              "Гкал): экономии пофасадного регулирования и дополнительных мероприятий прибавляются к "
                              "экономии остальных"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Удельная отопительная характеристика и класс энергетической эффективности здания после "
                              "внедрения всех выбранных мероприятий поэтому не определяются."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("характеристика здания после внедрения"));
    EXPECT_FALSE(text.contains("Класс энергетической эффективности"));
    EXPECT_FALSE(text.contains('*'));
    // The whole document still converts as a word processor reads it.
    if (officeConverter().isEmpty())
        return;
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(p.path(kDocument), out.path()), out.path() + "/Отчет по мероприятиям.pdf");
}

TEST(MeasuresReport, OnlyTheTickedRowsNumberedFromOne)
{
    TestProgram p;
    calculateThreeMeasures();
    // Standby heating unticked and the rows laid out again.
    TForm12& list = program().form12();
    list.CheckBox4->setChecked(false);
    list.show();
    click(*list.Button8);
    TForm15& f = program().form15();
    click(*f.Button3);
    f.Button7Click();
    const QStringList lines = tableLines(p.path(kDocument));
    ASSERT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.at(1).startsWith("1|Автоматизация теплового узла|"));
    EXPECT_TRUE(lines.at(2).startsWith("2|Промывка системы отопления|"));
    // The unticked measure's saving is gone for good.
    EXPECT_EQ(pv().measureSavings.dutyHeating, 0);
}

TEST(MeasuresReport, RefusedWithoutATickedMeasureOrANorm)
{
    TestProgram p;
    program().form12().show();
    click(*program().form12().Button8);
    TForm15& f = program().form15();
    type(*f.Edit1, "1300");
    pv().objectState[164] = 0.35;
    click(*f.Button3);
    p.messages().clear();
    f.Button7Click();
    EXPECT_EQ(p.messages().texts(), QStringList{"Не выбрано ни одного мероприятия\rСоставление отчета невозможно"});
    EXPECT_FALSE(QFileInfo::exists(p.path(kDocument)));

    calculateThreeMeasures();
    pv().objectState[164] = 0;
    p.messages().clear();
    EXPECT_FALSE(kv::runUserAction([] { program().form15().Button7Click(); }));
    EXPECT_EQ(p.messages().texts(), QStringList{"Составление отчета невозможно\rРавно нулю: нормативная удельная "
                                                "отопительная характеристика"});
    EXPECT_FALSE(QFileInfo::exists(p.path(kDocument)));
}

TEST(MeasuresReport, SameDocumentOpenStopsTheReport)
{
    TestProgram p;
    calculateThreeMeasures();
    writeFileBytes(p.path("Doc/.~lock.Отчет по мероприятиям.rtf#"), "x");
    p.messages().clear();
    program().form15().Button7Click();
    EXPECT_EQ(p.messages().texts(), QStringList{"Попытка открыть один файл дважды\rНеобходимо закрыть Word для "
                                                "исключения ошибок\rи проделать операцию повторно"});
    EXPECT_FALSE(QFileInfo::exists(p.path(kDocument)));
}

TEST(MeasuresReportTotals, CombinedSavingAndClassAfterTheMeasures)
{
    TMeasureSavings s;
    s.insulation = 0.1;
    s.heatPointAutomation = 0.2;
    EXPECT_EQ(kv::floatToStr(kv::roundDbl(teo::combinedSavingFraction(s, {}), 9)), "0,28");
    s = {};
    s.heatPointAutomation = 0.074;
    s.dutyHeating = 0.168;
    EXPECT_EQ(kv::floatToStr(kv::roundDbl(teo::combinedSavingFraction(s, {0, 0.04, 0, 0, 0}), 9)), "0,269568");

    // Deviation at each class boundary, from the normative 1.
    const std::pair<double, const char*> cases[] = {{1.76, "D"}, {1.761, "E"}, {1.06, "D"}, {0.91, "C"},
                                                    {0.5, "B"}, {0.499, "A"}};
    for (const auto& [specific, letter] : cases) {
        const std::optional<teo::ClassAfterMeasures> c = teo::classAfterMeasures(0, specific, 1);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->energyClass, letter) << specific;
    }
    EXPECT_FALSE(teo::classAfterMeasures(0, 0.4, 0));

    // The characteristic after the measures follows their combined saving, below a plain
    // sum of 1 as above it: each saves on what the others leave.
    struct After {
        double insulation, windows, automation, thermostats, specific;
        const char* expected;
    };
    const After after[] = {
        // Plain sum 1,2 would give −0,1: 0,5 · (1 − 0,5) · (1 − 0,4) · (1 − 0,3).
        {0.5, 0, 0.3, 0.4, 0.5, "0,105"},
        // Plain sum 0,85 would give 0,085; combined 0,45 + 0,37 − 0,45 · 0,37 = 0,6535.
        {0.4, 0.05, 0.3, 0.1, 0.567, "0,196"},
    };
    for (const After& a : after) {
        s = {};
        s.insulation = a.insulation;
        s.windowReplacement = a.windows;
        s.heatPointAutomation = a.automation;
        s.thermostats = a.thermostats;
        const std::optional<teo::ClassAfterMeasures> c =
            teo::classAfterMeasures(teo::combinedSavingFraction(s, {}), a.specific, 1);
        ASSERT_TRUE(c);
        EXPECT_EQ(kv::floatToStr(c->specific), a.expected) << a.expected;
    }
    // Measures that together claim the whole heat use (their combined percentage, as the
    // report prints it at 0,1, reaches 100) leave no characteristic and no class.
    for (double combined : {1.3, 1.041, 1.0, 0.9996})
        EXPECT_FALSE(teo::classAfterMeasures(combined, 0.5, 1)) << combined;
    EXPECT_TRUE(teo::claimsWholeUse(0.9996));
    EXPECT_FALSE(teo::claimsWholeUse(0.9994));
    ASSERT_TRUE(teo::classAfterMeasures(0.9994, 0.5, 1));
    EXPECT_EQ(teo::classAfterMeasures(0.9994, 0.5, 1)->energyClass, "A");
}

TEST(MeasuresReportTotals, MeanAndCombinedPaybacks)
{
    ProgramValues t;
    fillEconomicIndexTables(t);
    using teo::PaybackKind;
    // Heat-weighted mean payback: (4 × 50 + 2 × 150) / 200.
    const std::vector<teo::ReportLine> two{{50, 60, 5, 240, 4}, {150, 180, 15, 360, 2}};
    teo::ReportTotals r = teo::reportTotals(two, false, 0.2, 1000, 1200, t);
    EXPECT_EQ(r.values[4], 2.5);
    EXPECT_EQ(r.values[0], 200);
    EXPECT_EQ(r.values[5], 200);
    EXPECT_EQ(r.values[6], 240);
    EXPECT_EQ(r.mean, PaybackKind::Years);
    EXPECT_EQ(r.together, PaybackKind::Years);
    r = teo::reportTotals(two, true, 0.2, 1000, 1200, t);
    EXPECT_EQ(r.values[4], 2.5); // 600 / 240
    EXPECT_EQ(r.values[9], 2.5);

    // No money saving at all: never repaid (19 inside, never printed); nothing to pay: 0.
    const std::vector<teo::ReportLine> none{{0, 0, 0, 100, 19, PaybackKind::Never}};
    for (bool simple : {false, true}) {
        r = teo::reportTotals(none, simple, 0, 1000, 1200, t);
        EXPECT_EQ(r.values[4], 19) << simple;
        EXPECT_EQ(r.values[9], 19) << simple;
        EXPECT_EQ(r.mean, PaybackKind::Never) << simple;
        EXPECT_EQ(r.together, PaybackKind::Never) << simple;
    }
    // Saving, but not within the 19 tabulated years: beyond them.
    r = teo::reportTotals({{10, 12, 1, 1e6, 19, PaybackKind::Beyond}}, false, 0.01, 1000, 1200, t);
    EXPECT_EQ(r.values[9], 19);
    EXPECT_EQ(r.together, PaybackKind::Beyond);
    EXPECT_EQ(r.mean, PaybackKind::Beyond);
    // A row that saves nothing weighs nothing in the mean of the others.
    r = teo::reportTotals({{50, 60, 5, 240, 4}, {0, 0, 0, 100, 19, PaybackKind::Never}}, false, 0.05, 1000, 1200, t);
    EXPECT_EQ(r.values[4], 4);
    EXPECT_EQ(r.mean, PaybackKind::Years);
    r = teo::reportTotals({{0, 0, 0, 0, 0}}, false, 0, 1000, 1200, t);
    EXPECT_EQ(r.values[4], 0);
    EXPECT_EQ(r.values[9], 0);
    EXPECT_EQ(r.mean, PaybackKind::Years);
    EXPECT_EQ(r.together, PaybackKind::Years);
}

// A measure that saves nothing and one not repaid within the 19 tabulated years: the
// report prints what the window shows ("не окупается", "более 19"), never 19 as years;
// the mean over a row beyond the table is "более" its value.
TEST(MeasuresReport, PaybacksThatNeverComeOrComeLaterReadAsInTheWindow)
{
    TestProgram p;
    tickThreeMeasures();
    TForm15& f = program().form15();
    click(*f.Button1); // "Назад"
    giveSavings({{5, "0"}});
    click(*program().form12().Button8);
    ASSERT_TRUE(f.visible());
    typeThreeMeasures();
    type(*f.row(3).cost, "100000");
    pv().specificConsumption = 0.412;
    pv().objectState[164] = 0.35;
    click(*f.Button3);
    EXPECT_EQ(f.row(5).payback->text(), "не окупается");
    EXPECT_EQ(f.row(3).payback->text(), "более 19");
    p.messages().clear();
    f.Button7Click();
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QStringList lines = tableLines(p.path(kDocument));
    ASSERT_EQ(lines.size(), 6) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.at(1), "1|Автоматизация теплового узла|81,4|105,8|7,4|100000|более 19");
    EXPECT_EQ(lines.at(2), "2|Внедрение системы дежурного отопления|0|0|0|900|не окупается");
    // (19 · 81,4 + 1,6 · 44) / 125,4 = 12,9: more than that, as the first is.
    EXPECT_TRUE(lines.at(4).endsWith("|125,4|163|11,4|101020|более 12,9")) << lines.at(4).toStdString();
    EXPECT_TRUE(lines.at(5).endsWith("|более 19")) << lines.at(5).toStdString();
    const QString text = kv::RtfDocument::load(p.path(kDocument)).plainText();
    EXPECT_TRUE(text.contains("Средний срок окупаемости, лет: более 12,9; при совместном внедрении: более 19."))
        << text.toStdString();
    for (const QString& line : lines)
        EXPECT_FALSE(line.endsWith("|19")) << line.toStdString();

    // Costs alone, nothing saved: the sums and all together never pay back.
    click(*f.Button1);
    giveSavings({{3, "0"}});
    TForm12& list = program().form12();
    ASSERT_TRUE(list.Label13->userClick());
    ASSERT_TRUE(program().form23().CheckBox2->userClick()); // the user-named measure out
    click(*program().form23().Button1);
    click(*list.Button8);
    click(*f.Button3);
    f.Button7Click();
    const QString none = kv::RtfDocument::load(p.path(kDocument)).plainText();
    EXPECT_TRUE(none.contains("Средний срок окупаемости, лет: не окупается; при совместном внедрении: не окупается."))
        << none.toStdString();
}

// The report prints the figures of the last "Расчет" only while they are those of the
// measures, savings, costs, years and tariff as they stand: a cost typed, or a measure
// laid out, since then is refused, naming what changed, until "Расчет".
TEST(MeasuresReport, RefusedWhileTheCalculationIsNotThatOfTheFieldsAsTheyStand)
{
    TestProgram p;
    calculateThreeMeasures();
    TForm15& f = program().form15();
    const QString again = "\rНажмите «Расчет» в окне «Технико-экономический расчет»";
    const QString changed = "Отчет по мероприятиям: после «Расчет» в окне «Технико-экономический расчет» изменены "
                            "исходные данные: ";
    // A field of the window ends the record as it is changed, a saving handed on once
    // the report finds it changed: either is named.
    const struct {
        std::function<void()> change;
        QString refusal;
    } cases[] = {
        {[&] { type(*f.row(5).cost, "950"); },
         changed + "«Затраты, тыс. руб. (Внедрение системы дежурного отопления)»." + again},
        {[&] { type(*f.Edit1, "1400"); }, changed + "«Тариф на отпускаемую тепловую энергию, руб.»." + again},
        {[&] { choose(*f.row(3).year, "2015"); }, changed + "«Год реализации (Автоматизация теплового узла)»." + again},
        {[&] { ASSERT_TRUE(f.CheckBox1->userClick()); },
         changed + "«Рассчитать по упрощенному сроку окупаемости»." + again},
        {[&] { pv().measureSavings.dutyHeating += 0.01; },
         changed + "«Экономия (Внедрение системы дежурного отопления)»." + again},
        // A measure laid out anew empties the results as the window shows the rows.
        {[&] {
             click(*f.Button1); // "Назад": one more measure, given its saving
             ASSERT_TRUE(program().form12().CheckBox6->userClick());
             giveSavings({{7, "2"}});
             click(*program().form12().Button8);
         },
         changed + "«Выбранные мероприятия», «Экономия (Установка термоотражающей пленки)»." + again},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k++);
        c.change();
        p.messages().clear();
        QFile::remove(p.path(kDocument));
        f.Button7Click();
        EXPECT_EQ(p.messages().texts(), QStringList{c.refusal});
        EXPECT_FALSE(QFileInfo::exists(p.path(kDocument)));
        click(*f.Button3);
        p.messages().clear();
        f.Button7Click();
        EXPECT_TRUE(QFileInfo::exists(p.path(kDocument))) << p.messages().texts().join("|").toStdString();
    }
}

TEST(ShortGeneralReport, TitlePageAndTheSectionsThatExist)
{
    TestProgram p;
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    const auto section = [&](const char* code, const char* text) {
        writeFileBytes(p.path(QStringLiteral("form/%1.rtf").arg(code)),
                       QByteArray("{\\rtf1\\ansi Section ") + text + "\\par}");
    };
    section("3", "three");
    section("6", "six");
    // Joined only under the technical-economic results of the inputs as they stand;
    // with nothing calculated the first step of the building calculation is due.
    TForm15& f = program().form15();
    f.Button11Click();
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().at(0).startsWith("Общий отчет: в окне «Выбор параметров микроклимата» не "
                                                      "выполнен «Далее»"))
        << p.messages().texts().at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отчет.rtf")));
    calculateThreeMeasures();
    p.messages().clear();
    f.Button11Click();
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Отчет.rtf")).plainText();
    EXPECT_TRUE(text.contains("Школа № 1 (образец)"));
    EXPECT_TRUE(text.contains("Section three"));
    EXPECT_TRUE(text.contains("Section six"));
    EXPECT_LT(text.indexOf("Section three"), text.indexOf("Section six"));
    EXPECT_FALSE(text.contains("1*"));
}
