// The report-documents window: its buttons as the technical-economic window opens
// it, each report's document text from given inputs, the refusals that leave no
// file, the measures list's hidden entries, and the road from the sample object.
#include "app/saf.h"
#include "data/dm.h"
#include "envelope/eer.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/report_templates.h"
#include "tests/support/roads.h"

#include <QFileInfo>
#include <QWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// Every helper and test reaches the report window through program(), so the state set on other
// forms before a click is what the window reads.
TForm52& reports()
{
    return program().form52();
}

// The savings and the technical-economic fields as given stand as the building
// calculation's steps, the measures list's and the technical-economic window's
// calculations left them.
void standAsCalculated()
{
    buildingCalculationStands();
    program().form12().savingsGivenByHand();
    // The technical-economic window's calculation record is const from outside; the cast lets the
    // test record the values just written as the ones that window last calculated.
    const_cast<kv::CalculationRecord&>(program().form15().calculation()).record();
}

// The technical-economic values of fixed measure r: tariff, cost and payback as
// the window shows them, and a cash flow of 100 000 roubles a year from 2013.
void economics(int r, double q, const QString& tariff, const QString& cost, const QString& payback = "1,6")
{
    ProgramValues& v = pv();
    // Slot 100 holds q. The calculation report reads the same slot as actual consumption and
    // refuses on 0, so every measure test sets it here. With q 850 and a thermostat saving share
    // of 0,06, the report's 51 Gcal is 850 × 0,06.
    v.objectState[100] = q;
    TForm15& teo = program().form15();
    teo.Edit1->setText(tariff);
    teo.row(r).cost->setText(cost);
    teo.row(r).payback->setText(payback);
    // Row r of each array belongs to measure r. An indexed cost of 120, a year index of 1 and a
    // payback of 2 years give the chart rows that the thermostat test counts as 7.
    v.teoIndexedCost[r] = 120;
    v.teoYearIndex[r] = 1;
    v.teoPaybackYears[r] = 2;
    // Years 1 to 19 of the cash flow are filled; index 0 is left untouched.
    for (int k = 1; k <= 19; ++k)
        v.teoCashFlow[k][r] = 100000;
    // Called last, after the edits, so the record holds the tariff, cost and payback just typed.
    standAsCalculated();
}

// The object block of the measure reports.
void object()
{
    ProgramValues& v = pv();
    // The measure heads derive the heating load from these slots. 12000 × 0,31 × (20 − (−26)) =
    // 171 120 is shown as 0,171 Gcal/h.
    v.objectState[13] = 12000;
    v.objectState[140] = 0.31;
    v.objectState[96] = 20;
    v.objectState[95] = -26;
    v.objectTexts[1] = QStringLiteral("Москва");
}

// Ticks fixed measure m on the measures list, then opens the window as "Отчеты" does.
void openWith(std::initializer_list<int> measures)
{
    TForm12& list = program().form12();
    // Index 0 is empty, so ticks[m] is the box of measure m. The boxes are not in name order:
    // measure 2 is CheckBox8 and measure 6 is CheckBox5.
    kv::CheckBox* const ticks[8] = {nullptr,         list.CheckBox1, list.CheckBox8, list.CheckBox2,
                                    list.CheckBox3, list.CheckBox4, list.CheckBox5, list.CheckBox6};
    // A tick empties the technical-economic results of the list before it: the
    // paybacks given stand as the results of the list ticked.
    TForm15& teo = program().form15();
    // The paybacks are read before any tick and written back after refreshAll, so the report reads
    // the values economics gave, not emptied fields.
    QStringList paybacks;
    for (int r = 1; r <= 12; ++r)
        paybacks << teo.row(r).payback->text();
    for (int m : measures)
        ticks[m]->setChecked(true);
    kv::CalculationRecord::refreshAll(); // as at the end of the clicks
    for (int r = 1; r <= 12; ++r)
        teo.row(r).payback->setText(paybacks[r - 1]);
    standAsCalculated();
    // The window opens last, after the record, as the technical-economic window's button does.
    reports().showForTickedMeasures();
}

QString doc(TestProgram& p, const QString& title)
{
    // Each report writes its document under Doc with its title as the file name, and this helper
    // reads that file's text.
    return readText(p.path("Doc/" + title + ".rtf"));
}

void expectLines(const QString& text, const QStringList& lines)
{
    // Each line is looked for as a substring, so a label given alone checks that the line exists
    // without fixing its value.
    for (const QString& l : lines)
        EXPECT_TRUE(text.contains(l)) << l.toStdString() << "\n---\n" << text.toStdString();
    // No asterisk may be left anywhere in the document, whatever lines were expected.
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
}

// The thermostat report's title is also its file name in Doc, which the refusal checks look for.
const QString kMeasure6 = QStringLiteral("Мероприятие 6 Термостатические регуляторы");

} // namespace

TEST(ReportWindow, ButtonsInOrderAndTheTickedMeasuresEnabled)
{
    TestProgram p;
    TForm52& w = reports();
    EXPECT_EQ(w.caption(), "Отчетные документы");
    // The buttons are listed as they stand on screen, top to bottom, and the captions are compared
    // in this order.
    const std::vector<kv::Button*> column = {w.Button8, w.Button10, w.Button12, w.Button11, w.Button1, w.Button3,
                                             w.Button4, w.Button5,  w.Button6,  w.Button7,  w.Button9, w.Button2};
    QStringList captions;
    for (std::size_t i = 0; i < column.size(); ++i) {
        captions << column[i]->caption();
        if (i > 0) {
            // Each button starts below the previous one's bottom, so no two overlap.
            EXPECT_GT(column[i]->bounds().top(), column[i - 1]->bounds().bottom());
        }
        // 462 is the client height checked below, so the whole column fits inside the window.
        EXPECT_LE(column[i]->bounds().bottom(), 462);
    }
    EXPECT_EQ(captions.join("|"), "Классификация|Анализ|Утепление ограждающих конструкций|Замена оконных блоков|"
                                  "Автоматизация ИТП|Дежурное отопление|Установка терморегуляторов|"
                                  "Пофасадное регулирование|Установка теплоотражающих экранов|Мероприятия|Расчет|Выход");

    // Only measure 6 ticked.
    openWith({6});
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(w.client()->size(), QSize(345, 462));
    // measureButton(m) is measure m's button, and only the ticked measure 6 is enabled.
    for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(w.measureButton(m)->enabled(), m == 6) << m;
    // Classification, analysis, measures, calculation and exit stay enabled and shown with any set
    // of ticks.
    for (kv::Button* b : {w.Button8, w.Button10, w.Button7, w.Button9, w.Button2})
        EXPECT_TRUE(b->enabled() && b->visible());
    // The exit button hides the window.
    click(*w.Button2);
    EXPECT_FALSE(w.visible());

    // Nothing ticked; the insulation tick is not counted while its box is hidden.
    program().form12().CheckBox5->setChecked(false);
    program().form12().CheckBox1->setChecked(true);
    program().form12().CheckBox1->hide();
    reports().showForTickedMeasures();
    for (int m = 1; m <= 7; ++m)
        EXPECT_FALSE(w.measureButton(m)->enabled()) << m;
    // Opening the window also unticks the hidden box, rather than only leaving its button
    // disabled.
    EXPECT_FALSE(program().form12().CheckBox1->checked());
}

TEST(ReportWindow, OpenedByTheTechnicalEconomicReportsButton)
{
    TestProgram p;
    TForm15& teo = program().form15();
    teo.show();
    // CheckBox3 is measure 4's box. So the facade button, Button5, is enabled, and the thermostat
    // button, Button4, is not.
    program().form12().CheckBox3->setChecked(true);
    ASSERT_TRUE(teo.Button9->visible());
    EXPECT_EQ(teo.Button9->caption(), "Отчеты");
    click(*teo.Button9);
    ASSERT_TRUE(reports().visible());
    EXPECT_TRUE(reports().Button5->enabled());
    EXPECT_FALSE(reports().Button4->enabled());
}

TEST(MeasureReports, ThermostatsFacadeAndScreens)
{
    TestProgram p;
    object();
    ProgramValues& v = pv();
    // Slot 146 at 0,9 gives 0,06 / 0,9 = 0,067 before the use factor.
    v.measureSavings.thermostats = 0.06;
    v.objectState[146] = 0.9;
    economics(6, 850, "1480", "120");
    openWith({4, 6, 7});
    click(*reports().Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    // The money is 51 Gcal × 1480 = 75 480 roubles, shown as 75,5 thousand. The tariff, cost and
    // payback lines repeat the technical-economic fields as typed.
    const QString six = doc(p, kMeasure6);
    // The head names the load of the actual characteristic as measure 3 does, not a
    // design load.
    expectLines(six, {"Объект: Школа № 1 (образец)", "Объем здания: 12000 м³",
                      "Максимальная нагрузка на отопление по фактической удельной характеристике: 0,171 Гкал/ч",
                      "отопительный период: 850 Гкал", "Населенный пункт: Москва",
                      "Экономия тепловой энергии: 51 Гкал в год", "отопительных приборов: 0,9",
                      "до учета коэффициента использования, в долях единицы: 0,067",
                      "Экономия в денежном выражении: 75,5 тыс. руб.",
                      "Тариф на тепловую энергию: 1480 руб./Гкал", "Затраты на внедрение: 120 тыс. руб.",
                      "Простой срок окупаемости: 1,6 лет", "с учетом роста тарифов: 1,6 лет"});
    // A file named by the measure number is written in form/, and the chart picture kp6.bmp is
    // written in Doc.
    EXPECT_TRUE(QFileInfo::exists(p.path("form/6.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/kp6.bmp")));
    // The chart table holds the measure's cash flow: payback 2 + 5 years.
    EXPECT_EQ(p.dm().ddp->recordCount(), 7);
    // The value is compared as floatToStr prints it, so the expected text follows the program's
    // own number format.
    EXPECT_EQ(kv::floatToStr(v.measureCumulative[6]), "-580");
    // The bytes are kept to show that the later reports write their own pictures and leave this
    // one as it was.
    const QByteArray pictureOfSix = readBytes(p.path("Doc/kp6.bmp"));

    v.measureSavings.facadeRegulation = 0.045;
    // Facade: 850 × 0,045 = 38,25, shown as 38,2 Gcal. economics runs again so the record holds
    // measure 4's cost.
    economics(4, 850, "1480", "200");
    click(*reports().Button5);
    const QString four = doc(p, "Мероприятие 4 Пофасадное регулирование");
    expectLines(four, {"Доля экономии тепловой энергии: 0,045", "Экономия тепловой энергии: 38,2 Гкал",
                       "Максимальная нагрузка на отопление по фактической удельной характеристике: 0,171 Гкал/ч"});

    v.measureSavings.reflectiveFilm = 0.04;
    v.objectState[147] = 0.7;
    // Screens: slot 147 at 0,7 is the share of radiators; 0,04 / 0,7 = 0,057 is shown as 0,06.
    economics(7, 850, "1480", "60");
    click(*reports().Button6);
    const QString seven = doc(p, "Мероприятие 7 Теплоотражающие экраны");
    expectLines(seven, {"от общего количества: 0,7", "на приборах с экранами: 0,06",
                        "Удельная отопительная характеристика фактическая: "});
    for (const QString* text : {&four, &six, &seven})
        EXPECT_FALSE(text->contains("Расчетная тепловая нагрузка")) << text->left(60).toStdString();
    // The chart, never shown, holds the last measure's title and rows; the first
    // measure's picture stays as it was.
    TForm43& chart = program().form43();
    EXPECT_FALSE(chart.visible());
    EXPECT_EQ(chart.DBChart1->chart().titleLines(),
              (QStringList{"Кумулятивный поток денежных средств, тыс. руб.",
                           "Мероприятие: Установка теплоотражающих экранов"}));
    // The table still holds 7 rows, now for measure 7: payback 2 plus 5 years again.
    EXPECT_EQ(p.dm().ddp->recordCount(), 7);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/kp7.bmp")));
    EXPECT_EQ(readBytes(p.path("Doc/kp6.bmp")), pictureOfSix);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(MeasureReports, RefusedBeforeAnyFileIsWritten)
{
    TestProgram p;
    object();
    ProgramValues& v = pv();
    v.measureSavings.thermostats = 0.06;
    v.objectState[146] = 0.9;
    openWith({6, 7});
    // Each case gives its name, a setup, and a piece of the one message expected.
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"tariff 0", [] { economics(6, 850, "0", "120"); }, "Экономия в денежном выражении равна 0"},
        {"tariff not a number", [] { economics(6, 850, "1480 р", "120"); }, "не является правильным числом"},
        {"cost not a number", [] { economics(6, 850, "1480", "сто"); }, "не является правильным числом"},
        {"k6 = 0", [&v] { economics(6, 850, "1480", "120"); v.objectState[146] = 0; }, "использования"},
    };
    for (const Case& c : cases) {
        c.set();
        // The messages are cleared after set(), so nothing from the setup is counted.
        p.messages().clear();
        click(*reports().Button4);
        // Exactly one message appears, because the report stops at its first fault.
        ASSERT_EQ(p.messages().texts().size(), 1) << c.what;
        EXPECT_TRUE(p.messages().last().contains(QString::fromUtf8(c.message))) << c.what << ": "
                                                                                 << p.messages().last().toStdString();
        // Neither the Doc document nor the form/ file exists, so the refusal comes before anything
        // is written.
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/" + kMeasure6 + ".rtf"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/6.rtf"))) << c.what;
    }
    // k7 of 0 named as well.
    v.measureSavings.reflectiveFilm = 0.04;
    // Slot 147 plays for measure 7 the part that slot 146 plays for measure 6, and its zero is
    // expected to be named too.
    v.objectState[147] = 0;
    economics(7, 850, "1480", "60");
    p.messages().clear();
    click(*reports().Button6);
    EXPECT_TRUE(p.messages().last().contains("Доля отопительных приборов")) << p.messages().last().toStdString();

    // The same document open in the word processor: the duplicate message, no file.
    v.objectState[146] = 0.9;
    economics(6, 850, "1480", "120");
    lockDocument(p.path("Doc"), kMeasure6 + ".rtf");
    p.messages().clear();
    click(*reports().Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{kSameDocumentOpen});
    // The form/ file is not written either, so the lock check comes before the template is copied.
    EXPECT_FALSE(QFileInfo::exists(p.path("form/6.rtf")));
}

TEST(MeasureReports, WindowReplacement)
{
    TestProgram p;
    object();
    ProgramValues& v = pv();
    v.windowAirPermeability = 6;
    v.heatingPeriodDays = 214;
    v.indoorDesignTemp = 18;
    v.periodMeanOutdoorTemp = -3.1;
    v.objectState[96] = 18;
    v.objectState[97] = -3.1;
    v.measureSavings.windowReplacement = 0.02;
    TForm11& win = program().form11();
    win.Edit5->setText("120");
    win.Edit1->setText("0,4");
    win.Edit2->setText("0,62");
    // A payback given as text, "более 19", reaches the document as it stands.
    economics(2, 850, "1480", "300", "более 19");
    openWith({2});
    // ΔQт 11,5 and ΔQи 7,8 add up to 19,3 Gcal, yet the money follows the saving share: 850 × 0,02
    // × 1480 = 25 160 roubles, shown as 25,2 thousand.
    click(*reports().Button11);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    expectLines(doc(p, "Мероприятие 2 Замена оконных блоков"),
                {"Площадь заменяемых окон: 120 м²", "существующих окон: 0,4 м²", "стеклопакетов: 0,62 м²",
                 "ΔQт = 11,5 Гкал при температуре внутреннего воздуха 18 °С, средней температуре наружного воздуха "
                 "за отопительный период по климатическим данным -3,1 °С и продолжительности отопительного периода "
                 "года обследования 214 сут.",
                 "ΔQи = 7,8 Гкал; a1 = 1,4, a2 = 0,8 при воздухопроницаемости существующих окон 6 кг/(м²·ч).",
                 "Суммарная экономия тепловой энергии: 19,3 Гкал", "Экономия в денежном выражении: 25,2 тыс. руб.",
                 "с учетом роста тарифов: более 19 лет"});

    // A resistance of 0 or a text that is not a number: nothing opened.
    QFile::remove(p.path("Doc/Мероприятие 2 Замена оконных блоков.rtf"));
    // Each case changes one field and puts it back afterwards, so the next case fails on its own
    // field only. "12o" ends in the letter o.
    for (const auto& [edit, text] : {std::pair{win.Edit1, "0"}, {win.Edit2, "0"}, {win.Edit5, "12o"}}) {
        const QString before = edit->text();
        edit->setText(text);
        p.messages().clear();
        click(*reports().Button11);
        EXPECT_EQ(p.messages().texts().size(), 1) << text;
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие 2 Замена оконных блоков.rtf"))) << text;
        edit->setText(before);
    }
}

namespace {

// The expected values fit these numbers. The load is 22500 × 0,4 × (18 + 28) = 414 000, shown as
// 0,414 Gcal/h. The network water at 130/70 is 0,414 × 1000 / (130 − 70) = 6,9 t/h.
void automationState(double t1, double t2, int supplyPumps, int bypassPumps)
{
    ProgramValues& v = pv();
    v.objectState[140] = 0.4;
    v.objectState[13] = 22500;
    v.objectState[96] = 18;
    v.objectState[95] = -28;
    v.networkSupplyTemp = t1;
    v.networkReturnTemp = t2;
    // Slot 1 counts the supply-line pumps and slot 2 the bypass pumps. Names and supplies are
    // filled for ten of each.
    v.pumpListCounts[1] = supplyPumps;
    v.pumpListCounts[2] = bypassPumps;
    for (int i = 1; i <= 10; ++i) {
        v.supplyLinePumpNames[i] = QStringLiteral("НП-%1").arg(i);
        v.supplyLinePumpPower[i] = QStringLiteral("1x230 В");
        v.bypassPumpNames[i] = QStringLiteral("НБ-%1").arg(i);
        v.bypassPumpPower[i] = QStringLiteral("3x400 В");
    }
    v.measureSavings.heatPointAutomation = 0.074;
}

} // namespace

TEST(MeasureReports, AutomationWithItsPumpLists)
{
    TestProgram p;
    object();
    for (int i = 1; i <= 10; ++i) {
        // A picture is written under the pn and pp names for each of the ten entries in both
        // lists.
        writePicture(p, QStringLiteral("pn%1").arg(i));
        writePicture(p, QStringLiteral("pp%1").arg(i));
    }
    // The supply list counts 2, so НП-3 must stay out. The bypass list counts 12, and it stops at
    // НБ-10.
    automationState(130, 70, 2, 12); // a list longer than the lists hold
    // 81,4 Gcal is 1100 × 0,074, and a mixing coefficient of 1,4 fits (130 − 95) / (95 − 70).
    economics(3, 1100, "1650", "250");
    // The report is called directly rather than through a button, so a refusal surfaces as a
    // ProgramError, as the last case checks.
    reports().automationReport();
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString text = doc(p, "Мероприятие 3 Автоматизация теплового узла");
    expectLines(text, {"Максимальная нагрузка на отопление по фактической удельной характеристике: 0,414 Гкал/ч",
                       "Расход сетевой воды по этой нагрузке: 6,9 т/ч",
                       "Температура в подающей линии тепловой сети: 130 °С", "Коэффициент смешения: 1,4",
                       "Расход насоса на перемычке: 10,6 т/ч (расход сетевой воды 6,9 т/ч, коэффициент смешения 1,4)",
                       "Насос НП-1", "Насос НП-2", "Питание 1x230 В", "Расход насоса на подающей линии: 18,2 т/ч",
                       "Насос НБ-10", "Экономия тепловой энергии: 81,4 Гкал", "Доля экономии: 0,074"});
    EXPECT_FALSE(text.contains("НП-3"));
    EXPECT_FALSE(text.contains("НБ-11"));

    // 95/70: no mixing, no pump flow; no catalog pump fits either installation, and
    // the document says so under both headings.
    automationState(95, 70, 0, 0);
    reports().automationReport();
    const QString none = doc(p, "Мероприятие 3 Автоматизация теплового узла");
    expectLines(none, {"Коэффициент смешения: 0", "Расход насоса на перемычке: 0 т/ч"});
    EXPECT_EQ(pr6::kNoFittingPump, "В каталоге насосов нет насоса, подходящего для этой установки при напоре 6,5 м");
    EXPECT_EQ(none.count(pr6::kNoFittingPump), 2);
    // The message follows the supply-line heading directly, on the next line.
    EXPECT_TRUE(none.contains("Насосы для установки на подающей линии:\n" + pr6::kNoFittingPump)) << none.toStdString();
    EXPECT_FALSE(none.contains("Насос НП"));

    // A schedule whose return line is at 95 °C: refused, nothing saved.
    QFile::remove(p.path("Doc/Мероприятие 3 Автоматизация теплового узла.rtf"));
    // Equal supply and return temperatures leave the difference t1 − t2 at zero, and the flow
    // above is divided by it.
    automationState(95, 95, 0, 0);
    p.messages().clear();
    EXPECT_THROW(reports().automationReport(), ProgramError);
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие 3 Автоматизация теплового узла.rtf")));
}

TEST(MeasureReports, StandbyHeating)
{
    TestProgram p;
    object();
    ProgramValues& v = pv();
    // The period is 214 × 24 = 5136 h. The hours without people are 5136 − 1800 = 3336 h.
    v.objectState[96] = 18;
    v.objectState[95] = -28;
    v.objectState[169] = 560;
    v.heatingPeriodDays = 214;
    v.indoorDesignTemp = 20;
    v.relativeHumidity = 55;
    v.measureSavings.dutyHeating = 0.123;
    // Form9's Edit21 gives the period mean from the climate data, −3,1 °С.
    program().form9().Edit21->setText("-3,1");
    program().form12().Edit5->setText("1800");
    // Edit5 holds the occupancy hours, 1800, and Edit6 the set-back temperature, 14 °С, as the
    // document lines show.
    program().form12().Edit6->setText("14");
    // With q 640, the saving is 640 − 561,2 = 78,8 Gcal, and 78,8 / 640 = 12,3 %. The money
    // follows the share: 640 × 0,123 × 1480 = 116 506 roubles, shown as 116,5 thousand. The load
    // 0,272 fits 640 / (5136 × (18 + 3,1)) × (18 + 28).
    economics(5, 640, "1480", "310,5");
    openWith({5});
    click(*reports().Button3);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    expectLines(doc(p, "Мероприятие 5 Дежурное отопление"),
                {"в рабочее время: 18 °С", "в нерабочее время: 14 °С",
                 "Средняя температура наружного воздуха за отопительный период по климатическим данным: -3,1 °С",
                 "при температуре 18 °С (расчетная наружная -28 °С) и относительной влажности 55 % точка росы "
                 "составляет 10,7 °С.",
                 "Продолжительность отопительного периода года обследования: 214 сут, или 5136 ч",
                 "Время пребывания людей в здании: 1800 ч", "дежурного отопления: 3336 ч",
                 "Нагрузка на отопление для расчета дежурного отопления (фактическое потребление года "
                 "обследования, отнесенное к средней температуре наружного воздуха за отопительный период по "
                 "климатическим данным): 0,272 Гкал/ч",
                 "при дежурном отоплении: 561,2 Гкал",
                 "Экономия тепловой энергии: 640 − 561,2 = 78,8 Гкал, или 12,3 %.",
                 "над расчетно-нормативным: 12,5 %", "к фактическому: 0,875", "Экономия по фактическому потреблению: 12,3 %",
                 "Экономия в денежном выражении: 116,5 тыс. руб."});

    // A set-back temperature that is not a number: refused before the template opens.
    QFile::remove(p.path("Doc/Мероприятие 5 Дежурное отопление.rtf"));
    // The text carries a degree sign, so it does not read as a number.
    program().form12().Edit6->setText("14 °");
    p.messages().clear();
    click(*reports().Button3);
    EXPECT_EQ(p.messages().texts().size(), 1);
    // The template is refused before it opens, so no document is written.
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие 5 Дежурное отопление.rtf")));
}

namespace {

// A wall of two layers (layer 3 reads "0" while 4 and 5 are filled), a roof of one
// and a floor of five.
void layeredConstructions()
{
    ProgramValues& v = pv();
    TForm5& f = program().form5();
    // Each array holds the fields of layers 2 to 5. Counting stops at a field that reads "0", so
    // the wall keeps 2 layers and the roof 1. "0,0" and an empty field do not stop the floor's 5.
    const char* wall[] = {"0,5", "0", "0,3", "0,2"};
    const char* roof[] = {"0", "0,4", "0,3", "0,2"};
    const char* floor[] = {"0,5", "0,0", "", "0,2"};
    kv::Edit* const w[] = {f.Edit4, f.Edit6, f.Edit8, f.Edit10};
    kv::Edit* const r[] = {f.Edit14, f.Edit16, f.Edit18, f.Edit20};
    kv::Edit* const fl[] = {f.Edit24, f.Edit26, f.Edit28, f.Edit30};
    for (int i = 0; i < 4; ++i) {
        w[i]->setText(wall[i]);
        r[i]->setText(roof[i]);
        fl[i]->setText(floor[i]);
    }
    for (int j = 1; j <= 5; ++j) {
        // objectTexts 2–6 name the wall layers, 7–11 the roof layers and 12–16 the floor layers.
        v.objectTexts[1 + j] = QStringLiteral("Стена-%1").arg(j);
        v.objectTexts[6 + j] = QStringLiteral("Кровля-%1").arg(j);
        v.objectTexts[11 + j] = QStringLiteral("Пол-%1").arg(j);
        // Bases 23, 40 and 57 hold three values for each layer j, from base + 3j on. Wall layer 1
        // prints as «Стена-1 0,1 0,01 1».
        for (int base : {23, 40, 57}) {
            v.objectState[base + 3 * j] = 0.1 * j;
            v.objectState[base + 3 * j + 1] = 0.01 * j;
            v.objectState[base + 3 * j + 2] = 1.0 * j;
        }
    }
}

} // namespace

TEST(MeasureReports, Insulation)
{
    TestProgram p;
    object();
    layeredConstructions();
    ProgramValues& v = pv();
    v.objectState[13] = 8000;
    v.objectState[22] = 3200;
    v.objectState[149] = 0.15;
    v.objectState[127] = 0.08;
    v.objectState[128] = 0;
    v.objectState[129] = -0.05; // the floor already meets its norm
    v.objectState[41] = 1.25;
    // 12,5 % of q 850 is 106,25, shown as 106,2 Gcal. The money follows the share 0,1: 850 × 0,1 ×
    // 1480 = 125 800 roubles.
    v.insulationSavingPercent = 12.5;
    v.measureSavings.insulation = 0.1;
    program().form11().Edit14->setText("0,28");
    economics(1, 850, "1480", "900");
    // Whatever row the climate table stands on, the object's settlement is read.
    p.dm().kl->locate("nas", {QStringLiteral("Казань")}, false);
    openWith({1});
    click(*reports().Button12);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString text = doc(p, "Мероприятие 1 Утепление здания");
    expectLines(text, {"Климатический поправочный коэффициент: 1,03", "Стена-1\t0,1\t0,01\t1", "Стена-2\t0,2\t0,02\t2",
                       "Кровля-1\t0,1\t0,01\t1", "Пол-5\t0,5\t0,05\t5", "Двери: 0,75",
                       "Трансмиссионный после утепления (по фактической удельной характеристике после утепления): "
                       "0,55",
                       "Приведенный после утепления (по фактической удельной характеристике после утепления): 0,7",
                       // Each characteristic and the saving by its base: the envelope's before, the
                       // actual one after, the percentage of the characteristic before insulation.
                       "Удельная отопительная характеристика по ограждающим конструкциям до утепления: ",
                       "Удельная отопительная характеристика фактическая после утепления: 0,28 ",
                       "Экономия тепловой энергии (снижение удельной отопительной характеристики, в процентах от "
                       "характеристики до утепления: фактическая и по ограждающим конструкциям снижаются на одну и "
                       "ту же долю): 12,5 %",
                       "Экономия тепловой энергии: 106,2 Гкал в год",
                       "Экономия в денежном выражении: 125,8 тыс. руб."});
    // Layers past the counted ones are left out of the tables.
    EXPECT_FALSE(text.contains("Стена-3"));
    EXPECT_FALSE(text.contains("Кровля-2"));
    EXPECT_EQ(text.count("отсутствует"), 2) << text.toStdString(); // roof 0 and floor −0,05
    EXPECT_TRUE(text.contains("утеплителя, м: 0,08"));
    EXPECT_EQ(v.wallLayerCount, 2);
    EXPECT_EQ(v.roofLayerCount, 1);
    EXPECT_EQ(v.floorLayerCount, 5);

    // An envelope area of 0 is named; a settlement the climate table lacks as well.
    QFile::remove(p.path("Doc/Мероприятие 1 Утепление здания.rtf"));
    // The first case zeroes the area. The second restores it and names a settlement the climate
    // table lacks, so each case fails on one thing only.
    for (const auto& set : std::vector<std::function<void()>>{
             [&v] { v.objectState[22] = 0; },
             [&v] { v.objectState[22] = 3200; v.objectTexts[1] = QStringLiteral("Урюпинск-на-Луне"); }}) {
        set();
        p.messages().clear();
        click(*reports().Button12);
        EXPECT_EQ(p.messages().texts().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие 1 Утепление здания.rtf")));
    }
}

namespace {

void classificationState()
{
    ProgramValues& v = pv();
    v.operatingConditions = QStringLiteral("Б");
    v.specificConsumption = 0.45;
    v.specificConsumptionAfterMeasures = 0.26;
    v.objectState[164] = 0.3;
    v.objectState[8] = 2.68;
    v.objectState[11] = 0.45;
    v.objectState[10] = 3.03;
    v.objectState[41] = 2.9;
    v.objectState[125] = 0.5;
    v.objectState[58] = 3.2;
    v.objectState[75] = 2.1;
    v.objectTexts[1] = QStringLiteral("Москва");
}

} // namespace

TEST(BuildingReports, Classification)
{
    TestProgram p;
    layeredConstructions();
    classificationState();
    openWith({});
    // Button8 is the classification button. It is enabled with nothing ticked, as the first test
    // checks.
    click(*reports().Button8);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString text = doc(p, "Классификация");
    expectLines(text, {"Условия эксплуатации ограждающих конструкций: Б", "Зона влажности: 2",
                       "до внедрения мероприятий: D",
                       // The class after insulation and windows, named so: the measures report's
                       // class follows all the ticked measures together.
                       "после утепления и замены окон: B",
                       "Климатический поправочный коэффициент: 1,03", "Стена-2\t0,2\t0,02\t2",
                       "Наружные стены\t3,12\t2,9", "Окна\t0,52\t0,5", "Чердачное перекрытие\t3,52\t3,2",
                       "Перекрытие над подвалом\t3,52\t2,1", "Нормируемая удельная отопительная характеристика: 0,3"});
    EXPECT_FALSE(text.contains("Стена-3"));
    // As with the measure reports, a file is written in form/, here named K.
    EXPECT_TRUE(QFileInfo::exists(p.path("form/K.rtf")));
    // The click leaves the class in energyClass and the wall count in wallLayerCount.
    EXPECT_EQ(pv().energyClass, "B");
    EXPECT_EQ(pv().wallLayerCount, 2);

    // The measures list's hidden "Отчет 1": the class after measures against the
    // normative design characteristic; no open-document check.
    lockDocument(p.path("Doc"), "Классификация.rtf");
    // A larger normative characteristic moves the class after the measures from B to A.
    pv().specificHeatCharNormative = 0.6;
    // Button4Click is called directly, because its button is hidden. It writes the document even
    // though the lock is there.
    program().form12().Button4Click();
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_TRUE(doc(p, "Классификация").contains("после утепления и замены окон: A"));
    EXPECT_FALSE(doc(p, "Классификация").contains("после внедрения мероприятий"));

    // A type without a normative (slot 164 = 0): named, nothing written.
    QFile::remove(p.path("Doc/Классификация.rtf"));
    // The lock file beside the document is removed, so the next click is refused for slot 164
    // alone.
    QFile::remove(p.path("Doc/.~lock.Классификация.rtf#"));
    pv().objectState[164] = 0;
    click(*reports().Button8);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("Нормируемая удельная отопительная характеристика равна 0"));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Классификация.rtf")));
}

namespace {

void calculationState()
{
    ProgramValues& v = pv();
    v.objectState[13] = 5000;
    v.objectState[96] = 16;
    v.objectState[95] = -28;
    v.objectState[152] = 0.39;
    v.objectState[151] = 0.42;
    v.objectState[99] = 0.36;
    v.objectState[100] = 325;
    v.objectState[101] = 300;
    v.objectState[102] = 0.41;
    v.objectState[103] = 12.5;
    // Nine entries per row are stored from slots 77, 86 and 114. Months with 0 days drop out of
    // the period mean: the day-weighted mean of the other seven is −633,8 / 212 = −2,99, printed
    // as −3.
    const double temps[9] = {9.1, 4.8, -1.2, -6.6, -9.9, -8.7, -3.5, 3.9, 11.2};
    const double days[9] = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    for (int i = 0; i < 9; ++i) {
        v.objectState[77 + i] = temps[i];
        v.objectState[86 + i] = 30 + i;
        v.objectState[114 + i] = 20 + i;
        // monthDaysInPeriod is indexed from 1, so entry i of the arrays goes to month i + 1.
        v.monthDaysInPeriod[i + 1] = days[i];
    }
    v.objectTexts[1] = QStringLiteral("Москва");
}

} // namespace

TEST(BuildingReports, Calculation)
{
    TestProgram p;
    calculationState();
    writePicture(p, "b");
    openWith({});
    ASSERT_TRUE(reports().Button9->visible());
    click(*reports().Button9);
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    // The month rows start from the fifth entry, wrap round, and end with the period value: slot
    // 101 (300) after the 114 row, slot 100 (325) after the 86 row. 12,5 / 325 = 3,8 %.
    const QString text = doc(p, "Расчет");
    // "14*" from the sample object's own normative-resistance row (16 °C).
    expectLines(text, {"Температура внутреннего воздуха: 16 °С", "Расчетная температура внутреннего воздуха: 16 °С",
                       "По нормативной удельной характеристике МДС 41-4.2000: 0,086",
                       "По удельной характеристике ограждающих конструкций: 0,092",
                       "По расчетной удельной характеристике: 0,079",
                       "-9,9\t-8,7\t-3,5\t3,9\t11,2\t9,1\t4,8\t-1,2\t-6,6\t-3",
                       "24\t25\t26\t27\t28\t20\t21\t22\t23\t300", "34\t35\t36\t37\t38\t30\t31\t32\t33\t325",
                       "Расчетно-нормативная удельная отопительная характеристика: 0,41 ккал/(м³·ч·°С)\n",
                       "фактическое потребление было меньше; не разность годовых значений): 12,5 Гкал, или 3,8 %"});
    // The calculation report writes its form/ file under the name R.
    EXPECT_TRUE(QFileInfo::exists(p.path("form/R.rtf")));

    // The line ending in the share of actual consumption must not run straight into the line that
    // follows it.
    EXPECT_FALSE(text.contains("% от фактического потребления\nНедоотпуск")) << text.toStdString();

    // The measures list's "Отчет 2": slot 96 at "14*"; the three values of the
    // object's state are not given, and their labelled lines are gone with them.
    pv().objectState[96] = 18;
    // Button10Click is called directly. Slot 96 at 18 °С is written out as it stands.
    program().form12().Button10Click();
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString list = doc(p, "Расчет");
    expectLines(list, {"Температура внутреннего воздуха: 18 °С\nПродолжительность отопительного периода года "
                       "обследования: ",
                       "По ограждающим конструкциям: 0,42\nГрадусо-сутки",
                       "ограждающих конструкций: 0,097\nПотребление тепловой энергии по расчетной удельной"});
    for (const char* label : {"Расчетная температура внутреннего воздуха", "Расчетная: ",
                              "По расчетной удельной характеристике"})
        EXPECT_FALSE(list.contains(QString::fromUtf8(label))) << label;

    // No actual consumption: named, nothing written.
    QFile::remove(p.path("Doc/Расчет.rtf"));
    // Zero actual consumption is refused before the template is touched.
    pv().objectState[100] = 0;
    click(*reports().Button9);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("Фактическое потребление"));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Расчет.rtf")));
}

// Each shipped template keeps the template rule against the script of its report,
// in all three sets; each filled report converts with LibreOffice.
TEST(BuildingReports, TemplatesMatchTheirScriptsInEverySet)
{
    TestProgram p;
    object();
    layeredConstructions();
    classificationState();
    calculationState();
    automationState(130, 70, 2, 1);
    ProgramValues& v = pv();
    v.objectState[22] = 3200;
    v.objectState[146] = 0.9;
    v.objectState[147] = 0.7;
    v.heatingPeriodDays = 214;
    v.relativeHumidity = 55;
    v.indoorDesignTemp = 20;
    program().form9().Edit21->setText("-3,1");
    program().form12().Edit5->setText("1800");
    program().form12().Edit6->setText("14");
    program().form11().Edit14->setText("0,28");
    program().form11().Edit5->setText("120");
    program().form11().Edit1->setText("0,4");
    program().form11().Edit2->setText("0,62");
    // The eight shares fill measureSavings in the order its members are declared.
    v.measureSavings = {0.01, 0.07, 0.06, 0.05, 0.04, 0.03, 0.02, 0.01};
    for (int r = 1; r <= 7; ++r)
        economics(r, 850, "1480", "120");
    // Each template name is paired with its report description. otch2 serves both variants of the
    // calculation report.
    const std::vector<std::pair<QString, ReportDescription>> described = {
        {"otch1", pr6::classificationDescription(true)},    {"otch2", pr6::calculationDescription(true)},
        {"otch2", pr6::calculationDescription(false)},      {"otch5", pr6::automationReport()},
        {"otch6", pr6::standbyReport()},                    {"otch7", pr6::thermalMeasureReport(6)},
        {"otch8", pr6::thermalMeasureReport(4)},            {"otch9", pr6::thermalMeasureReport(7)},
        {"otch10", pr6::windowReport()},                    {"otch11", pr6::insulationReport()},
    };
    for (const auto& [name, report] : described) {
        EXPECT_EQ(report.templateFile, name + ".rtf");
        // The same rule is checked in each of the three template sets: form, Form1 and Form2.
        for (const char* set : {"form", "Form1", "Form2"})
            EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set + "/" + name + ".rtf", report.script))
                << set << "/" << name.toStdString();
    }
    // RTF font sizes are in half-points: Form1 sets 14 pt and Form2 sets 12 pt in this template.
    EXPECT_TRUE(readBytes(QStringLiteral(KV_SOURCE_DIR) + "/Form1/otch7.rtf").contains("\\fs28"));
    EXPECT_TRUE(readBytes(QStringLiteral(KV_SOURCE_DIR) + "/Form2/otch7.rtf").contains("\\fs24"));

    // Every report filled and converted.
    QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("libreoffice");
    // Without LibreOffice the conversion is skipped rather than failed; the template checks above
    // still count.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    writePicture(p, "b", {300, 150}, Qt::darkGreen);
    writePicture(p, "pn1");
    writePicture(p, "pn2");
    writePicture(p, "pp1");
    QStringList documents;
    for (const auto& [name, report] : described) {
        ReportDescription r = report;
        // The seven measures' cash flows are refilled before each report, so each one starts from
        // the same chart state.
        for (int m = 1; m <= 7; ++m)
            pr6::RefillMeasureCashFlow(m);
        // A title of its own gives each filled document its own file, so no report overwrites
        // another.
        r.title = name + "_filled";
        r.sectionCode.clear();
        documents << ProduceReport(r);
    }
    // A separate user profile keeps the headless run apart from any LibreOffice instance already
    // open.
    QTemporaryDir profile;
    QTemporaryDir out;
    ASSERT_TRUE(profile.isValid() && out.isValid());
    for (const QString& document : documents) {
        QProcess soffice;
        soffice.start(office, {"-env:UserInstallation=file://" + profile.path(), "--headless", "--norestore",
                               "--convert-to", "pdf", "--outdir", out.path(), document});
        ASSERT_TRUE(soffice.waitForStarted(30000));
        // The timeout is 600 000 ms, ten minutes. A hung converter is killed and waited for before
        // the test fails.
        if (!soffice.waitForFinished(600000)) {
            soffice.kill();
            soffice.waitForFinished();
            FAIL() << "LibreOffice did not finish converting " << document.toStdString();
        }
        // LibreOffice names the output after the document's complete base name, with a .pdf
        // extension.
        const QString pdf = out.path() + "/" + QFileInfo(document).completeBaseName() + ".pdf";
        ASSERT_TRUE(QFileInfo::exists(pdf)) << document.toStdString();
        // A PDF file starts with the bytes "%PDF".
        EXPECT_TRUE(readBytes(pdf).startsWith("%PDF"));
    }
}
