// The report of a measure reached the way an auditor reaches it: the sample object's
// building calculation, the measures list, the technical-economic window, its
// "Отчеты", the measure's button, the general report; saved, and made again after a
// restart with the same numbers.
#include "app/pereim.h"
#include "app/saf.h"
#include "envelope/adp.h"
#include "envelope/eer.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "hotwater/gvs.h"
#include "measures/med.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "ventilation/vent.h"
#include "tests/heating/heating_support.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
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

// The sample object's measures list with measure 6 alone (its coefficient 0,9),
// "Расчет", "Далее", the tariff 1480 and the measure's cost 120, "Расчет", "Отчеты":
// the documents window shown.
void measureSixUpToTheDocuments(TestProgram& p)
{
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
    ASSERT_TRUE(prog.form52().visible());
}

} // namespace

TEST(ReportRoad, MeasureSixFromTheSampleObjectIntoTheGeneralReport)
{
    TestProgram p;
    measureSixUpToTheDocuments(p);
    if (HasFatalFailure())
        return;
    Program& prog = p.program();
    TForm15& teo = prog.form15();
    TForm52& w = prog.form52();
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

// A measure's document made, then the object renamed: the general report names the
// object one way, its new name, on the title page and on the measure's name line, with
// the measure's figures as they were made.
TEST(ReportRoad, ARenamedObjectIsNamedOneWayInTheGeneralReport)
{
    TestProgram p;
    measureSixUpToTheDocuments(p);
    if (HasFatalFailure())
        return;
    Program& prog = p.program();
    TForm15& teo = prog.form15();
    p.messages().clear();
    click(*prog.form52().Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString old = QStringLiteral("Школа № 1 (образец)");
    const QString made = readText(p.path("Doc/" + kTitle + ".rtf"));
    ASSERT_TRUE(made.contains("Объект: " + old));
    click(*prog.form52().Button2);

    const QString renamed = QStringLiteral("Школа № 7, Новосибирск");
    click(*p.form1().N28); // "Переименовать объект"
    type(*prog.form62().Edit1, renamed);
    click(*prog.form62().Button2);
    ASSERT_FALSE(prog.form62().visible()) << p.messages().texts().join("|").toStdString();

    click(*teo.Button10); // "Общий отчет"
    TForm53& general = prog.form53();
    ASSERT_TRUE(general.CheckBox7->enabled());
    ASSERT_TRUE(general.CheckBox7->userClick());
    click(*general.Button2);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString report = readText(p.path("Doc/Отчет.rtf"));
    EXPECT_FALSE(report.contains(old)) << report.toStdString();
    EXPECT_EQ(report.count(renamed), 2) << report.toStdString(); // the title page and the name line
    EXPECT_TRUE(report.contains("Объект: " + renamed + "\n")) << report.toStdString();
    // The measure as it was made: every line but the name line.
    QStringList section = made.split('\n');
    section.replaceInStrings("Объект: " + old, "Объект: " + renamed);
    EXPECT_TRUE(report.contains(section.join('\n'))) << report.toStdString();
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

// The sample object given a building in Казань (14 000 m³, walls 2 110 m², attic and
// basement floors 1 000 m² each, windows 470 m², doors 10 m², 21 °C) and walked as an
// auditor walks it: the audited year (the settlement's monthly temperatures from the
// archive, 1 000 Gcal from October to April, design load 0,33 Gcal/h) with its heating
// analysis and its document "Отопление", saved; then the building calculation up to
// the report documents, with the automation of the heat unit ticked. The documents'
// texts, for tests that compare what they print.
// The cells after `label` on the `occurrence`-th line (0 = first) that starts with
// it in a document's text: a table row's figures ({} when there is no such row).
QStringList rowCells(const QString& text, const QString& label, int occurrence = 0)
{
    for (const QString& line : text.split('\n'))
        if (line.startsWith(label + '\t') && occurrence-- == 0)
            return line.mid(label.size() + 1).split('\t');
    return {};
}

// A figure as the documents print it, read back as a number (NaN when it is none).
double figure(const QString& printed)
{
    bool ok = false;
    const double v = QLocale(QLocale::Russian).toDouble(printed, &ok);
    return ok ? v : std::nan("");
}

struct KazanDocuments {
    QString heating;        // "Отопление"
    QString analysis;       // "Анализ"
    QString classification; // "Классификация"
    QString calculation;    // "Расчет"
    QString automation;     // "Мероприятие 3 Автоматизация теплового узла"
    // What the heating analysis window shows after its report: the actual maximum load,
    // the corrected characteristic and consumption; and the wizard's calculated-
    // normative consumption and characteristic.
    QString windowMaxLoad, windowCorrectedSpecific, windowCorrectedConsumption;
    QString wizardCorrectedSpecific, wizardCorrectedConsumption;
    // The actual consumption and the consumption at the auto-regulation potential the
    // window shows after the report.
    QString windowActual, windowPotential;
};

// A building walked the same way: its rows, its settlement, the archive year of its
// monthly temperatures, its metered months (January … May, September … December),
// its indoor temperature and its contract load.
struct Building {
    std::map<QString, QVariant> fo6, fo2, fo4;
    const char* region;
    const char* settlement;
    const char* archiveYear;
    QStringList consumption;
    const char* indoorTemp;
    const char* designLoad;
};

// The metered months of the block, January … May, September … December.
const QStringList kKazanConsumption{"184", "163", "146", "93", "0", "0", "98", "128", "188"};

const Building kKazanBlock{{{"Vol", 14000}, {"Fst", 2110}, {"Fpo", 1000}, {"Fch", 1000}, {"Fok", 470}, {"Fdv", 10},
                            {"Ffo", 0}, {"Fob", 4590}},
                           {{"Tvn", 21}, {"Klz", QStringLiteral("Казань")}},
                           {{"Tvn", 21}, {"Tsr", -5.2}, {"Ndn", 215}},
                           "Республика Татарстан",
                           "Казань",
                           "2010",
                           kKazanConsumption,
                           "21",
                           "0,33"};

// The sample school (5000 m³, 16 °C) moved to Новосибирск (−39 °C, climate mean
// −8,7 °C over 230 days), 268 Gcal from October to April.
const Building kNovosibirskSchool{{},
                                  {{"Tvn", 16}, {"Klz", QStringLiteral("Новосибирск")}},
                                  {{"Tvn", 16}, {"Tsr", -8.7}, {"Ndn", 230}},
                                  "Новосибирская область",
                                  "Новосибирск",
                                  "2010",
                                  {"58", "50", "41", "22", "0", "0", "19", "35", "43"},
                                  "16",
                                  "0,12"};

// Fails the test (and leaves the texts found so far) when a window or a document is
// missing on the way.
void walkBuilding(TestProgram& p, KazanDocuments& docs, const Building& b)
{
    if (!b.fo6.empty())
        setObjectRow(*p.dm().fo6, b.fo6);
    setObjectRow(*p.dm().fo2, b.fo2);
    setObjectRow(*p.dm().fo4, b.fo4);

    // The audited year and its heating analysis.
    openInput(p);
    TForm55& input = form55();
    click(*input.Button2);
    TForm56& archive = form56();
    choose(*archive.ComboBox1, b.region);
    choose(*archive.ComboBox2, b.settlement);
    choose(*archive.ComboBox3, b.archiveYear);
    click(*archive.Button2);
    for (int i = 0; i < 9; ++i)
        type(*input.consumptionFields()[i], b.consumption[i]);
    click(*input.Button7);
    TForm57& heating = form57();
    ASSERT_TRUE(heating.visible());
    choose(*heating.ComboBox1, b.region);
    choose(*heating.ComboBox2, b.settlement);
    type(*heating.Edit4, b.indoorTemp);
    click(*heating.Button4);
    type(*input.Edit19, b.designLoad);
    p.messages().clear();
    click(*heating.Button1);
    click(*heating.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    docs.heating = readText(p.path("Doc/Отопление.rtf"));
    docs.windowMaxLoad = heating.Edit12->text();
    docs.windowCorrectedSpecific = heating.Edit15->text();
    docs.windowCorrectedConsumption = heating.Edit16->text();
    docs.windowActual = heating.Edit10->text();
    docs.windowPotential = heating.Edit11->text();
    click(*heating.Button2);
    click(*input.Button4);
    click(*program().form60().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // The building calculation up to its report documents.
    p.restart();
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    docs.wizardCorrectedSpecific = prog.form9().Edit26->text();
    docs.wizardCorrectedConsumption = prog.form9().Edit30->text();
    if (!list.CheckBox2->checked()) {
        ASSERT_TRUE(list.CheckBox2->userClick()); // measure 3, the automation of the heat unit
    }
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8);
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    type(*teo.row(3).cost, "250");
    click(*teo.Button3);
    click(*teo.Button9);
    TForm52& w = prog.form52();
    ASSERT_TRUE(w.visible());
    ASSERT_TRUE(w.measureButton(3)->enabled());
    p.messages().clear();
    for (kv::Button* b : {w.Button8, w.Button9, w.Button10, w.measureButton(3)})
        click(*b);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    docs.analysis = readText(p.path("Doc/Анализ.rtf"));
    docs.classification = readText(p.path("Doc/Классификация.rtf"));
    docs.calculation = readText(p.path("Doc/Расчет.rtf"));
    docs.automation = readText(p.path("Doc/Мероприятие 3 Автоматизация теплового узла.rtf"));
}

void walkKazanBlock(TestProgram& p, KazanDocuments& docs, const QStringList& consumption = kKazanConsumption)
{
    Building b = kKazanBlock;
    b.consumption = consumption;
    walkBuilding(p, docs, b);
}

} // namespace

// Where the documents of the Казань block name the same quantity, they print one
// figure, and each differing figure carries its own name.
TEST(ReportRoad, OneBuildingTellsOneStoryInEveryDocument)
{
    TestProgram p;
    KazanDocuments docs;
    ASSERT_NO_FATAL_FAILURE(walkKazanBlock(p, docs));
    const QString& heatingDoc = docs.heating;
    const QString& analysis = docs.analysis;
    const QString& classification = docs.classification;
    const QString& calculation = docs.calculation;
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
    // The second is not the audited year's degree-days: the audited days at the
    // climate's mean temperature, named so.
    EXPECT_EQ(after(analysis, "Градусо-сутки по суткам года обследования при средней температуре наружного воздуха "
                              "по климатическим данным: "),
              "5554,4");
    EXPECT_FALSE(analysis.contains("градусо-сутки отопительного периода года обследования", Qt::CaseInsensitive));
    EXPECT_EQ(after(heatingDoc, "Нормативное потребление по договорной нагрузке, Гкал"), "159,8");
    EXPECT_TRUE(heatingDoc.contains("Нормативный по договорной нагрузке\t843,4\t0,33\t"));
    // The window's figure (976,2, the curve's next marker row, when read from there).
    EXPECT_TRUE(heatingDoc.contains("При потенциале авторегулирования\t976\t"));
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

    // The period's calculated-normative (corrected) consumption: one figure, and the
    // analysis's period column says it is no sum of the rounded months.
    EXPECT_EQ(rowCells(heatingDoc, "Скорректированный").value(0), "962");
    EXPECT_TRUE(analysis.contains("За период: средняя температура, расчетно-нормативное потребление (фактическое за "
                                  "вычетом общего потенциала экономии)"));
    // The under-supply of "Расчет" is the sum of the months that used less than their
    // share by the calculated characteristic, and says so.
    EXPECT_EQ(after(calculation, "фактическое потребление было меньше; не разность годовых значений): "), "0");
}

// Each heating load is named for what it is wherever it is printed, and a load of one
// name has one figure in "Отопление", "Анализ", "Расчет" and the automation of the
// heat unit that sizes its pumps on it; the corrected characteristic is one figure too.
TEST(ReportRoad, EachLoadUnderItsOwnNameWithOneFigure)
{
    TestProgram p;
    KazanDocuments docs;
    ASSERT_NO_FATAL_FAILURE(walkKazanBlock(p, docs));

    // The contract load the auditor typed for the audited year: "Отопление" only.
    EXPECT_EQ(after(docs.heating, "Договорная нагрузка на отопление (заданная в исходных данных года обследования): "),
              "0,33");
    EXPECT_EQ(rowCells(docs.heating, "Нормативный по договорной нагрузке", 0).value(1), "0,33");
    EXPECT_EQ(rowCells(docs.heating, "Нормативный по договорной нагрузке", 1).value(0), "0,33");

    // The load the actual characteristic gives (0,392 on page 5 of "Отопление" beside
    // 0,391 in its tables, when page 5 printed the auto-regulated run's load).
    const QString actualLoad = after(docs.analysis, "Максимальная нагрузка на отопление по фактическому потреблению "
                                                    "(не договорная): ");
    EXPECT_EQ(actualLoad, "0,391");
    EXPECT_EQ(after(docs.heating, "Фактическая максимальная нагрузка на отопление (по фактической удельной "
                                  "характеристике): "),
              actualLoad);
    EXPECT_EQ(rowCells(docs.heating, "Фактический", 0).value(1), actualLoad); // table 5
    EXPECT_EQ(rowCells(docs.heating, "Фактический", 1).value(0), actualLoad); // table 7
    EXPECT_EQ(after(docs.automation, "Максимальная нагрузка на отопление по фактической удельной характеристике: "),
              actualLoad);
    EXPECT_EQ(after(docs.automation, "Qф = "), actualLoad);
    // The network flow of that load: to 0,01 in "Анализ", to 0,1 in the measure.
    const double analysisFlow = figure(after(docs.analysis, "Расход сетевой воды по максимальной нагрузке из "
                                                            "фактического потребления (см. результаты анализа): "));
    EXPECT_NEAR(figure(after(docs.automation, "Расход сетевой воды по этой нагрузке: ")), analysisFlow, 0.05);
    // The actual characteristic the measure's load is taken of.
    EXPECT_EQ(after(docs.automation, "Удельная отопительная характеристика фактическая: "),
              after(docs.analysis, "Удельная отопительная характеристика фактическая: "));

    // The loads of the normative and calculated characteristics: "Расчет" only, under
    // their own heading, none of them called the design load.
    EXPECT_EQ(after(docs.calculation, "По нормативной удельной характеристике МДС 41-4.2000: "), "0,249");
    EXPECT_TRUE(docs.calculation.contains(
        "Максимальная нагрузка на отопление по удельным характеристикам (нормативной и расчетным), Гкал/ч"));
    for (const QString* text : {&docs.heating, &docs.analysis, &docs.calculation, &docs.automation}) {
        EXPECT_FALSE(text->contains("Расчетно-максимальная нагрузка")) << text->left(60).toStdString();
        EXPECT_FALSE(text->contains("Расчетная тепловая нагрузка")) << text->left(60).toStdString();
        EXPECT_FALSE(text->contains("Расчетная максимальная нагрузка")) << text->left(60).toStdString();
    }

    // The corrected characteristic: the actual one less the potential, as the
    // building calculation finds it (0,508 in "Отопление" beside 0,507 elsewhere,
    // when it was taken of the characteristic rounded for the window).
    const QString corrected = after(docs.analysis, "Удельная отопительная характеристика расчетно-нормативная: ");
    EXPECT_EQ(corrected, "0,507");
    EXPECT_EQ(after(docs.calculation, "Расчетно-нормативная удельная отопительная характеристика: "), corrected);
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 0).value(2), corrected); // table 5
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 1).value(2), corrected); // table 7
    // Its load is the corrected characteristic's, in both tables.
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 0).value(1), "0,376");
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 1).value(0), "0,376");
}

// The same block's ventilation and hot water, opened from its stored audited year:
// where their documents name a quantity the heating documents name, they print the
// same figure.
TEST(ReportRoad, VentilationAndHotWaterOfTheBlockAgreeWithItsHeatingDocuments)
{
    TestProgram p;
    KazanDocuments docs;
    ASSERT_NO_FATAL_FAILURE(walkKazanBlock(p, docs));
    p.restart();
    openInput(p, true, true);
    TForm55& input = form55();

    type(*input.Edit89, "12000");
    click(*input.Button8);
    TForm58& vent = program().form58();
    ASSERT_TRUE(vent.visible());
    choose(*vent.ComboBox3, "спокойный");
    choose(*vent.ComboBox4, "крупный мегаполис");
    choose(*vent.ComboBox2, "95/70");
    type(*vent.Edit4, "4000");
    type(*vent.Edit5, "3000");
    type(*vent.Edit6, "2,7");
    type(*vent.Edit8, "0,5");
    type(*vent.Edit7, "0,17");
    type(*vent.Edit9, "60");
    type(*vent.Edit10, "20");
    type(*vent.Edit23, "24");
    p.messages().clear();
    click(*vent.Button2);
    type(*vent.Edit28, "6000");
    click(*vent.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString ventilation = readText(p.path("Doc/Вентиляция.rtf"));
    vent.close();

    choose(*input.ComboBox5, "закрытая");
    type(*input.Edit63, "0,12");
    for (std::size_t i = 0; i < 9; ++i) {
        input.seasonGcal[i]->setText("10");
        input.seasonTonnes[i]->setText("150");
    }
    click(*input.Button3);
    TForm59& hotWaterWindow = program().form59();
    ASSERT_TRUE(hotWaterWindow.visible());
    click(*hotWaterWindow.Button2);
    click(*hotWaterWindow.Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString hotWater = readText(p.path("Doc/ГВС.rtf"));

    // The building and its climate as the heating documents give them.
    EXPECT_EQ(after(ventilation, "Объем здания: "), after(docs.classification, "Объем здания: "));
    EXPECT_EQ(after(ventilation, "Температура внутреннего воздуха: "),
              after(docs.classification, "Расчетная температура внутреннего воздуха: "));
    for (const QString* text : {&docs.analysis, &docs.classification, &docs.calculation})
        EXPECT_EQ(after(ventilation, "Продолжительность отопительного периода года обследования: "),
                  after(*text, "Продолжительность отопительного периода года обследования: "));
    EXPECT_EQ(after(ventilation, "Средняя температура наружного воздуха за отопительный период года обследования: "),
              after(docs.heating, "средняя температура наружного воздуха за этот период: "));
    // The ventilation's design outdoor temperature is its own (−25 °C beside the
    // heating's −32 °C), so it carries its own name; every document that prints the
    // plain name prints the heating's.
    EXPECT_EQ(after(ventilation, "Расчетная температура наружного воздуха для вентиляции: "), "-25");
    EXPECT_EQ(after(ventilation, "Расчетная температура наружного воздуха: "), "");
    for (const QString* text : {&docs.heating, &docs.analysis, &docs.classification, &docs.calculation})
        EXPECT_EQ(after(*text, "Расчетная температура наружного воздуха: "), "-32");
    // The conclusions name a saving or an increase, never a negative saving, and the
    // units' heat its basis, their air capacity.
    EXPECT_FALSE(QRegularExpression("Экономия[^\n]*: -").match(ventilation).hasMatch()) << ventilation.toStdString();
    EXPECT_TRUE(ventilation.contains("Нагрузка и тепло за период вентустановок — по их производительности по воздуху"))
        << ventilation.toStdString();
    // The ventilation load is the one its characteristic gives, not a contract load.
    EXPECT_FALSE(ventilation.contains("по договору"));
    EXPECT_EQ(after(ventilation, "Расчетная нагрузка на вентиляцию (по удельной вентиляционной характеристике, как в "
                                 "результатах расчета): "),
              after(ventilation, "Расчетная нагрузка по удельной вентиляционной характеристике: "));

    // The hot water's base of the period over the days the window calculated with,
    // which the hot-water measures take too.
    EXPECT_EQ(hotWaterWindow.calculatedDays(), std::optional<double>(273));
    EXPECT_EQ(rowCells(hotWater, "По расчетно-максимальной нагрузке").value(5), hotWaterWindow.Edit11->text());
    EXPECT_EQ(hotWaterWindow.Edit11->text(), "327,6");
}

namespace {

// Every place a document calls a mean outdoor temperature "за отопительный период" (or
// "отопительного периода") without saying whose: the climate data's or the audited year's.
QStringList unnamedPeriodMeans(const QString& text)
{
    static const QRegularExpression unnamed(QStringLiteral(
        "средн[а-я]* (температур[а-я]* )?(наружного воздуха )?(за отопительный период|отопительного периода)"
        "(?! (года обследования|по климатическим данным))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = unnamed.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

} // namespace

// The same block with every measure it offers and two user-named ones that take the
// measures together past its whole heat use: each class after measures, each load and
// each mean temperature is named for its basis, one name per figure.
TEST(ReportRoad, EachClassLoadAndTemperatureOfTheMeasuresNamedForItsBasis)
{
    TestProgram p;
    KazanDocuments docs;
    ASSERT_NO_FATAL_FAILURE(walkKazanBlock(p, docs));
    Program& prog = p.program();
    click(*prog.form52().Button2);
    TForm15& teo = prog.form15();
    click(*teo.Button1); // "Назад"
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox3, list.CheckBox4, list.CheckBox5,
                            list.CheckBox6}) {
        if (b->visible() && !b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    type(*list.Edit8, "0,9");
    type(*list.Edit7, "0,5");
    ASSERT_TRUE(list.Label13->userClick()); // "8. Другие мероприятия:"
    TForm23& named = prog.form23();
    ASSERT_TRUE(named.visible());
    ASSERT_TRUE(named.CheckBox1->userClick());
    type(*named.Edit1, "Промывка системы отопления");
    type(*named.Edit6, "60");
    ASSERT_TRUE(named.CheckBox2->userClick());
    type(*named.Edit2, "Балансировка стояков");
    type(*named.Edit7, "45");
    click(*named.Button1);
    ASSERT_FALSE(named.visible()) << p.messages().texts().join("|").toStdString();
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8); // "Далее"
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    for (int r = 1; r <= 12; ++r)
        if (pv().teoRowSelected[r] == 1.0)
            type(*teo.row(r).cost, "100");
    click(*teo.Button3);
    click(*teo.Button9); // "Отчеты"
    TForm52& w = prog.form52();
    ASSERT_TRUE(w.visible());
    p.messages().clear();
    for (int m : {1, 2, 4, 5, 6, 7}) {
        ASSERT_TRUE(w.measureButton(m)->enabled()) << m;
        click(*w.measureButton(m));
    }
    click(*w.Button8); // "Классификация"
    click(*w.Button7); // "Мероприятия"
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const auto read = [&p](const char* title) { return readText(p.path(QStringLiteral("Doc/%1.rtf").arg(title))); };
    const QString classification = read("Классификация");
    const QString measures = read("Отчет по мероприятиям");
    const QString insulation = read("Мероприятие 1 Утепление здания");
    const QString windows = read("Мероприятие 2 Замена оконных блоков");
    const QString facade = read("Мероприятие 4 Пофасадное регулирование");
    const QString standby = read("Мероприятие 5 Дежурное отопление");
    const QString thermostats = read("Мероприятие 6 Термостатические регуляторы");
    const QString film = read("Мероприятие 7 Теплоотражающие экраны");

    // Item: a class after measures names its basis. "Классификация" gives the class
    // after insulation and windows; the measures report, its measures together past the
    // whole use, gives none and says of its line of all together that part of its
    // savings is added up and that it is more than the building uses. (The report
    // printed no class while "Классификация" printed "после внедрения мероприятий: A".)
    const QString afterEnvelope = QStringLiteral("Класс энергетической эффективности здания после утепления и замены "
                                                 "окон: ");
    const int at = classification.indexOf(afterEnvelope);
    ASSERT_GE(at, 0) << classification.toStdString();
    EXPECT_TRUE(QStringLiteral("ABCDE").contains(classification.mid(at + afterEnvelope.size(), 1)));
    for (const QString* text : {&classification, &measures})
        EXPECT_FALSE(text->contains("после внедрения мероприятий")) << text->left(60).toStdString();
    EXPECT_FALSE(measures.contains("Класс энергетической эффективности"));
    bool sumNamed = false;
    for (const QString& line : measures.split('\n'))
        if (line.startsWith("\tВсе мероприятия совместно")) {
            sumNamed = line.contains("(часть экономий сложена без учета взаимного влияния; больше "
                                     "теплопотребления здания, 1000 Гкал)");
            EXPECT_GT(figure(line.split('\t').value(2)), 1000) << line.toStdString();
        }
    EXPECT_TRUE(sumNamed) << measures.toStdString();
    EXPECT_TRUE(measures.contains("больше теплопотребления здания (1000 Гкал)")) << measures.toStdString();

    // Item: the head of measures 4 … 7 names the load of the actual characteristic as
    // measure 3 does, with its figure.
    const QString actualLoadName =
        QStringLiteral("Максимальная нагрузка на отопление по фактической удельной характеристике: ");
    const QString actualLoad = after(docs.automation, actualLoadName);
    EXPECT_EQ(actualLoad, "0,391");
    for (const QString* text : {&facade, &standby, &thermostats, &film}) {
        EXPECT_EQ(after(*text, actualLoadName), actualLoad) << text->left(60).toStdString();
        EXPECT_EQ(after(*text, "Удельная отопительная характеристика фактическая: "),
                  after(docs.automation, "Удельная отопительная характеристика фактическая: "));
    }
    // Measure 5's load is the audited heat brought to the climate's mean temperature
    // (0,398 here), not the maximum load "Анализ" prints by the consumption at the
    // audited year's mean (0,391), whose name it carried.
    const QString analysisLoadName =
        QStringLiteral("Максимальная нагрузка на отопление по фактическому потреблению (не договорная): ");
    const QString standbyLoad = after(standby, "Нагрузка на отопление для расчета дежурного отопления (фактическое "
                                               "потребление года обследования, отнесенное к средней температуре "
                                               "наружного воздуха за отопительный период по климатическим данным): ");
    EXPECT_EQ(standbyLoad, "0,398") << standby.toStdString();
    EXPECT_EQ(after(docs.analysis, analysisLoadName), "0,391");
    EXPECT_FALSE(standby.contains("нагрузка на отопление по фактическому потреблению")) << standby.toStdString();
    for (const QString* text : {&insulation, &windows, &facade, &standby, &thermostats, &film, &measures}) {
        EXPECT_FALSE(text->contains("Расчетная тепловая нагрузка")) << text->left(60).toStdString();
        EXPECT_FALSE(text->contains("по расчетной нагрузке")) << text->left(60).toStdString();
    }

    // Item: every mean outdoor temperature of a heating period says whose it is; the
    // climate's and the audited year's differ on this block.
    const QString climateMean = after(docs.heating, "средняя за отопительный период по климатическим данным ");
    const QString auditedMean =
        after(docs.heating, "средняя температура наружного воздуха за отопительный период года обследования ");
    EXPECT_EQ(climateMean, "-5,2");
    EXPECT_FALSE(auditedMean.isEmpty());
    EXPECT_NE(auditedMean, climateMean);
    EXPECT_EQ(after(windows, "средней температуре наружного воздуха за отопительный период по климатическим данным "),
              climateMean);
    EXPECT_EQ(after(standby, "Средняя температура наружного воздуха за отопительный период по климатическим данным: "),
              climateMean);
    for (const QString* text :
         std::initializer_list<const QString*>{&docs.heating, &docs.analysis, &docs.classification, &docs.calculation,
                                               &docs.automation, &classification, &insulation, &windows, &facade,
                                               &standby, &thermostats, &film})
        EXPECT_EQ(unnamedPeriodMeans(*text), QStringList()) << text->left(60).toStdString();

    // Item: measure 1's saving names its base: the actual characteristic after
    // insulation is the actual one before it less that share (a reader took it of the
    // envelope's characteristic printed as "до утепления").
    const double actual = figure(after(docs.automation, "Удельная отопительная характеристика фактическая: "));
    const double insulated = figure(after(insulation, "Удельная отопительная характеристика фактическая после "
                                                      "утепления: "));
    const double percent = figure(after(insulation, "снижаются на одну и ту же долю): "));
    EXPECT_NEAR(insulated, actual * (1 - percent / 100), 0.001) << insulation.toStdString();
    EXPECT_EQ(after(insulation, "Удельная отопительная характеристика по ограждающим конструкциям до утепления: "),
              after(classification, "Удельная отопительная характеристика по ограждающим конструкциям: "));
}

// The block with 15 Gcal more in January and 1 more in December (1016 Gcal), where the
// roundings part: the heating analysis window shows the figures its documents and the
// building calculation print. It showed the actual maximum load its months' rounded
// norms give back (0,397 beside 0,398 in every document) and the actual consumption and
// characteristic less the unrounded potential (973,8 and 0,514); "Отопление" printed the
// consumption less the parts of the potential rounded to 0,1 Gcal each (973,8); the
// wizard and "Анализ" 973,7 and 0,513.
TEST(ReportRoad, TheHeatingWindowShowsTheFiguresOfItsDocuments)
{
    TestProgram p;
    KazanDocuments docs;
    ASSERT_NO_FATAL_FAILURE(walkKazanBlock(p, docs, {"199", "163", "146", "93", "0", "0", "98", "128", "189"}));
    EXPECT_EQ(after(docs.analysis, "Фактическое потребление тепловой энергии за отопительный период: "), "1016");

    const QString actualLoad = after(docs.analysis, "Максимальная нагрузка на отопление по фактическому потреблению "
                                                    "(не договорная): ");
    EXPECT_EQ(actualLoad, "0,398");
    EXPECT_EQ(docs.windowMaxLoad, actualLoad);
    EXPECT_EQ(rowCells(docs.heating, "Фактический", 0).value(1), actualLoad);
    EXPECT_EQ(after(docs.automation, "Максимальная нагрузка на отопление по фактической удельной характеристике: "),
              actualLoad);

    const QString corrected = after(docs.analysis, "Удельная отопительная характеристика расчетно-нормативная: ");
    EXPECT_EQ(corrected, "0,513");
    EXPECT_EQ(docs.windowCorrectedSpecific, corrected);
    EXPECT_EQ(docs.wizardCorrectedSpecific, corrected);
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 0).value(2), corrected);

    // The actual consumption less the total potential.
    const QString correctedUse = after(docs.analysis, "Расчетно-нормативное потребление тепловой энергии (по "
                                                      "расчетно-нормативной удельной характеристике): ");
    EXPECT_EQ(correctedUse, "973,7");
    EXPECT_EQ(docs.wizardCorrectedConsumption, correctedUse);
    EXPECT_EQ(docs.windowCorrectedConsumption, correctedUse);
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 0).value(0), correctedUse);                   // table 5
    EXPECT_EQ(rowCells(docs.heating, "Скорректированное потребление, Гкал").value(9), correctedUse); // table 4
    // The possible saving is what it leaves of the actual consumption, wherever printed.
    EXPECT_EQ(after(docs.heating, "Возможная экономия тепловой энергии: "), "42,3");
    EXPECT_EQ(rowCells(docs.heating, "Скорректированный", 0).value(3), "42,3");
    EXPECT_EQ(rowCells(docs.heating, "Всего").value(0), "42,3");
}

namespace {

// The `row`-th line (1 = the first below it) under the header row of "Анализ"'s
// monthly table, split into its ten cells.
QStringList analysisTableRow(const QString& analysis, int row)
{
    const QStringList lines = analysis.split('\n');
    for (qsizetype i = 0; i + row < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("Янв.\tФевр.\t")))
            return lines[i + row].split('\t');
    return {};
}

} // namespace

// Two buildings, a block of flats in Казань and a school in Новосибирск: where the
// heating window and its document, or "Отопление" and "Анализ", give one quantity,
// they give one figure. "Отопление" printed the consumption at the auto-regulation
// potential from the curve's next marker row, 0,2 Gcal past the window's (1274,6
// beside 1274,4, and its saving 75,4 beside 75,6); its corrected months, taken of the
// unrounded corrected characteristic, parted from the calculated-normative months of
// "Анализ" by 0,1 Gcal in several months under equal totals.
TEST(ReportRoad, TheHeatingFiguresOfTwoDocumentsAreOneOnBothBuildings)
{
    for (const Building* b : {&kKazanBlock, &kNovosibirskSchool}) {
        SCOPED_TRACE(b->settlement);
        TestProgram p;
        KazanDocuments docs;
        ASSERT_NO_FATAL_FAILURE(walkBuilding(p, docs, *b));

        // The auto-regulation potential: the window's figure in the text and table 5,
        // and the saving it leaves of the actual consumption.
        ASSERT_FALSE(docs.windowPotential.isEmpty());
        EXPECT_EQ(after(docs.heating, "Потребление при потенциале авторегулирования: "), docs.windowPotential);
        EXPECT_EQ(rowCells(docs.heating, "При потенциале авторегулирования").value(0), docs.windowPotential);
        const double saving = figure(after(docs.heating, "с потенциалом по показателям энергоэффективности): "));
        EXPECT_NEAR(saving, figure(docs.windowActual) - figure(docs.windowPotential), 1e-9);
        // Table 3's period column is the same consumption.
        EXPECT_EQ(rowCells(docs.heating, "Потребление при потенциале авторегулирования, Гкал").value(9),
                  docs.windowPotential);

        // The corrected months of "Отопление" (table 4) are the calculated-normative
        // months of "Анализ", month by month and for the period.
        const QStringList corrected = rowCells(docs.heating, "Скорректированное потребление, Гкал");
        const QStringList normative = analysisTableRow(docs.analysis, 2);
        ASSERT_EQ(corrected.size(), 10) << docs.heating.toStdString();
        ASSERT_EQ(normative.size(), 10) << docs.analysis.toStdString();
        EXPECT_EQ(corrected, normative);
    }
}


// Two buildings, the block in Казань and the school in Новосибирск, walked to their
// documents with measures 1, 2, 6 and a user-named measure ticked and calculated: the
// measures report prints each row's payback as the window shows it ("более 19",
// "не окупается", years), sums only those rows, and leaves no marker; after "Выход"
// and a restart "Общий отчет" still offers the sections written for the object from
// the figures it has, and not the one written before measure 3 was unticked.
TEST(ReportRoad, MeasuresReportAndGeneralReportOnBothBuildings)
{
    struct Case {
        const Building* building;
        const char* insulationCost;
        const char* namedSaving; // "0": the named measure saves nothing and never pays back
    };
    for (const Case& c : {Case{&kKazanBlock, "60000", "0"}, Case{&kNovosibirskSchool, "9000", "3"}}) {
        SCOPED_TRACE(c.building->settlement);
        TestProgram p;
        KazanDocuments docs;
        ASSERT_NO_FATAL_FAILURE(walkBuilding(p, docs, *c.building));
        Program& prog = p.program();
        click(*prog.form52().Button2);
        TForm12& list = prog.form12();
        click(*prog.form15().Button1); // "Назад" to the measures list
        ASSERT_TRUE(list.visible());
        ASSERT_TRUE(list.CheckBox2->userClick()); // measure 3 off again
        for (kv::CheckBox* box : {list.CheckBox1, list.CheckBox8, list.CheckBox5}) {
            ASSERT_TRUE(box->visible()) << box->name().toStdString();
            if (!box->checked()) {
                ASSERT_TRUE(box->userClick());
            }
        }
        type(*list.Edit8, "1");
        click(*list.Button2);
        ASSERT_TRUE(list.Label13->userClick()); // "8. Другие мероприятия:"
        TForm23& named = prog.form23();
        if (!named.rowBox(1)->checked()) {
            ASSERT_TRUE(named.rowBox(1)->userClick());
        }
        type(*named.nameEdit(1), "Промывка системы отопления");
        type(*named.savingEdit(1), c.namedSaving);
        click(*named.Button1);
        ASSERT_FALSE(named.visible()) << p.messages().texts().join("|").toStdString();
        click(*list.Button8); // "Далее"
        TForm15& teo = prog.form15();
        ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
        type(*teo.row(1).cost, c.insulationCost);
        type(*teo.row(2).cost, "3000");
        type(*teo.row(6).cost, "40");
        type(*teo.row(8).cost, "15");
        click(*teo.Button3);
        EXPECT_EQ(teo.row(1).payback->text(), TForm15::kBeyondYears);
        if (QString(c.namedSaving) == "0") {
            EXPECT_EQ(teo.row(8).payback->text(), TForm15::kNotRepaid);
        }
        click(*teo.Button9); // "Отчеты"
        TForm52& w = prog.form52();
        p.messages().clear();
        for (kv::Button* b : {w.Button8, w.Button10, w.measureButton(1), w.measureButton(2), w.measureButton(6), w.Button7})
            click(*b);
        ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        click(*w.Button2);

        const QString text = readText(p.path("Doc/Отчет по мероприятиям.rtf"));
        QStringList lines;
        for (const QString& line : text.split('\n'))
            if (line.count('\t') == 6 && !line.startsWith("№"))
                lines << line;
        ASSERT_EQ(lines.size(), 6) << text.toStdString();
        double heat = 0;
        int k = 0;
        for (int r : {1, 2, 6, 8}) {
            const QStringList cells = lines.at(k++).split('\t');
            EXPECT_EQ(cells.at(0), QString::number(k));
            EXPECT_EQ(cells.at(2), teo.row(r).heat->text()) << r;
            EXPECT_EQ(cells.at(6), teo.row(r).payback->text()) << r;
            heat += figure(cells.at(2));
        }
        EXPECT_NEAR(figure(lines.at(4).split('\t').at(2)), heat, 0.05);
        EXPECT_TRUE(lines.at(4).split('\t').at(6).startsWith("более ")) << lines.at(4).toStdString();
        EXPECT_TRUE(text.contains("Средний срок окупаемости, лет: более ")) << text.toStdString();
        EXPECT_FALSE(text.contains('*'));

        // "Выход", another day, "Общий отчет" from the navigator's last step.
        click(*teo.Button2);
        ASSERT_TRUE(prog.form63().visible());
        click(*prog.form63().Button2); // "ДА"
        p.restart();
        choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
        click(*p.form1().N26);
        TForm51& navigator = p.program().form51();
        ASSERT_TRUE(navigator.visible());
        choose(*navigator.ListBox1, navigator.ListBox1->item(navigator.ListBox1->count() - 1));
        ASSERT_TRUE(p.program().form15().visible()) << p.messages().texts().join("|").toStdString();
        click(*p.program().form15().Button10); // "Общий отчет"
        TForm53& general = p.program().form53();
        QStringList offered;
        for (const TForm53::Section& s : general.sections())
            if (s.box->enabled() && s.box->visible())
                offered << s.code;
        // The automation section was written while measure 3 was ticked; unticked and
        // saved since, the object no longer has the figures it was made from, and the
        // window says so instead of offering it beside a list of measures without it.
        EXPECT_EQ(offered, (QStringList{"K", "A", "1", "2", "6", "M"}));
        EXPECT_EQ(general.Label3->caption(), "Составлены до изменения данных объекта и не предлагаются: "
                                             "«Автоматизация теплового узла». Сформируйте их заново.");
        for (const TForm53::Section& s : general.sections())
            if (s.box->enabled() && s.box->visible()) {
                ASSERT_TRUE(s.box->userClick());
            }
        click(*general.Button2); // "Отчет"
        const QString whole = readText(p.path("Doc/Отчет.rtf"));
        EXPECT_TRUE(whole.contains("Средний срок окупаемости, лет: более "));
        EXPECT_FALSE(whole.contains('*'));
    }
}
