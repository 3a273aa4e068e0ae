/*
 * Builds the documents of the "Отчетные документы" window. A building document (Классификация,
 * Анализ, Расчет) is refused unless form9's calculation accepts its title. Each measure document
 * first checks that the measures list and the technical-economic results match the standing
 * inputs, then checks the open document through ReportMayStart. It then builds a ReportDescription
 * whose script pairs template markers with values from pv(), from other windows' edits and from
 * the pr6 calculations. Next it refills the measure's cash-flow table and chart, and last it calls
 * ProduceReport. The measure reports share readEconomics, measureReport and picture, and kMeasures
 * is indexed by measure number 1 to 7.
 */
#include "reports/pr6.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/adp.h"
#include "envelope/eer.h"
#include "envelope/rdp.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/messages.h"
#include "reports/pr6_calc.h"
#include "reports/pr6_shared.h"

#include <algorithm>
#include <functional>

using pr6::dec;
using pr6::kCannotReport;
using pr6::num;

namespace {

// The fixed measures: the saving fraction of each and the second title line of its
// cash-flow chart.
struct MeasureSpec {
    // Member pointer into TMeasureSavings, so readEconomics can pick a measure's fraction out of
    // pv().measureSavings by index alone.
    double TMeasureSavings::*saving;
    const char* chartTitle;
};
// Indexed by measure number, so entry 0 is a placeholder with no saving member and an empty title;
// only indices 1 to 7 carry a measure.
const MeasureSpec kMeasures[8] = {
    {nullptr, ""},
    {&TMeasureSavings::insulation, "Мероприятие: Утепление ограждающих конструкций"},
    {&TMeasureSavings::windowReplacement, "Мероприятие: Замена оконных блоков"},
    {&TMeasureSavings::heatPointAutomation, "Мероприятие: Автоматизация теплового узла"},
    {&TMeasureSavings::facadeRegulation, "Мероприятие: Установка системы пофасадного регулирования"},
    {&TMeasureSavings::dutyHeating, "Мероприятие: Внедрение системы дежурного отопления"},
    {&TMeasureSavings::thermostats, "Мероприятие: Установка термостатических регуляторов"},
    {&TMeasureSavings::reflectiveFilm, "Мероприятие: Установка теплоотражающих экранов"},
};

// What every measure report reads of the technical-economic window and the object.
struct MeasureEconomics {
    double q = 0;       // slot 100
    double s = 0;       // saving fraction
    double tariff = 0;  // TForm15.Edit1
    double cost = 0;    // the measure's cost edit
    // Kept as the edit's text and printed unchanged, while the simple payback printed beside it is
    // computed anew in e.
    QString payback;    // the measure's payback edit, as shown
    pr6::Economics e;
};

// r must be 1 to 7, since kMeasures[0] has no saving member. The tariff is shared by all measures,
// while cost and payback come from row r of the technical-economic window; e is made from q, s,
// tariff and cost together.
MeasureEconomics readEconomics(int r)
{
    const ProgramValues& v = pv();
    TForm15& teo = program().form15();
    MeasureEconomics m;
    m.q = v.objectState[100];
    m.s = v.measureSavings.*kMeasures[r].saving;
    m.tariff = kv::strToFloat(teo.Edit1->text());
    m.cost = kv::strToFloat(teo.row(r).cost->text());
    m.payback = teo.row(r).payback->text();
    m.e = pr6::measureEconomics(m.q, m.s, m.tariff, m.cost);
    return m;
}

// Reads the same slots 140, 13, 96 and 95 that the thermal, automation and standby documents also
// print beside the load they get from here.
double designLoadOfObject()
{
    const ProgramValues& v = pv();
    return pr6::designHeatLoad(v.objectState[140], v.objectState[13], v.objectState[96], v.objectState[95]);
}

QString objectName()
{
    return DM->mainNam->asString();
}

// The section code is the measure number as text, the same codes the general report maps to its
// section boxes. checkName repeats the title plus ".rtf", which is also the name runMeasureReport
// hands to ReportMayStart.
ReportDescription measureReport(const char* templateFile, const QString& title, const QString& section)
{
    ReportDescription r;
    r.templateFile = QString::fromUtf8(templateFile);
    r.checkName = title + QStringLiteral(".rtf");
    r.sectionCode = section;
    r.title = title;
    r.workFolderCopy = true;
    return r;
}

// Names the measure's picture by number: measure 3 gives "kp3".
QString picture(int measure)
{
    return QStringLiteral("kp%1").arg(measure);
}

// Measures 4, 6 and 7 share one report: `coefficientSlot` holds k6 or k7 (slot 146,
// 147), 0 for measure 4, which shows s itself.
struct ThermalMeasure {
    const char* templateFile;
    const char* title;
    int coefficientSlot;
    // Decimals handed to dec for the ratio printed at marker 4*.
    int decimals;
};
// Any measure other than 4 or 6 gets seven's row; the callers here pass only 4, 6 and 7.
const ThermalMeasure& thermalMeasure(int measure)
{
    static const ThermalMeasure four{"otch8.rtf", "Мероприятие 4 Пофасадное регулирование", 0, 3};
    static const ThermalMeasure six{"otch7.rtf", "Мероприятие 6 Термостатические регуляторы", 146, 3};
    static const ThermalMeasure seven{"otch9.rtf", "Мероприятие 7 Теплоотражающие экраны", 147, 2};
    if (measure == 4)
        return four;
    return measure == 6 ? six : seven;
}

// A measure's document prints the measures list's inputs and savings beside the
// technical-economic results made from them: both are those of the inputs as they
// stand, or the document is refused naming the window whose "Расчет" is due (the
// measures list's first, as the other's results are made from its savings).
bool resultsMayBeTaken(const QString& title)
{
    if (const QString why = program().form12().savingsRefusal(title); !why.isEmpty()) {
        kv::messages().showMessage(why);
        return false;
    }
    // The list's refusal is shown here, while form15's check is given the title and its answer is
    // returned as it stands.
    return program().form15().requireResults(title);
}

// The results checked, the open-document check, the description with every value
// computed, the cash flow of the measure, then the document.
void runMeasureReport(TForm52& w, int measure, const QString& title, const std::function<ReportDescription()>& describe)
{
    // The checks come first, so a refused document reads no values and leaves the cash-flow table
    // untouched.
    if (!resultsMayBeTaken(title))
        return;
    if (!ReportMayStart(*w.ListBox1, title + QStringLiteral(".rtf")))
        return;
    // describe may throw, as the thermal report does when its coefficient is 0; the cash flow is
    // then not refilled and no document is produced.
    const ReportDescription r = describe();
    // Refilled after the description and before ProduceReport, so the document is made with this
    // measure's rows in the ddp table and its chart just saved.
    pr6::RefillMeasureCashFlow(measure);
    ProduceReport(r);
}

// The thermal titles are UTF-8 char strings and need converting before they are passed as a title.
QString titleOf(const char* title)
{
    return QString::fromUtf8(title);
}

} // namespace

// ---- the window ---------------------------------------------------------------------------

TForm52::TForm52()
    : kv::Form("Form52")
{
    setCaption(QStringLiteral("Отчетные документы"));
    setClientSize(345, 462);
    setCentered(true);

    // Twelve buttons, each 30 high, step down by 36 from y 12: the last one, "Выход", sits at 12 +
    // 11·36 = 408 and ends at 438, inside the client height of 462.
    int y = 12;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new kv::Button(this, name, QString::fromUtf8(caption));
        b->setBounds(24, y, 297, 30);
        y += 36;
        return b;
    };
    Button8 = button("Button8", "Классификация");
    Button10 = button("Button10", "Анализ");
    Button12 = button("Button12", "Утепление ограждающих конструкций");
    Button11 = button("Button11", "Замена оконных блоков");
    Button1 = button("Button1", "Автоматизация ИТП");
    Button3 = button("Button3", "Дежурное отопление");
    Button4 = button("Button4", "Установка терморегуляторов");
    Button5 = button("Button5", "Пофасадное регулирование");
    Button6 = button("Button6", "Установка теплоотражающих экранов");
    Button7 = button("Button7", "Мероприятия");
    // The calculation report has no other way to the user: its button is offered
    // here, above "Выход".
    Button9 = button("Button9", "Расчет");
    Button2 = button("Button2", "Выход");
    // Never shown; it is handed to ReportMayStart and to the classification and calculation
    // reports.
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(0, 0, 10, 10);
    ListBox1->setVisible(false);

    Button8->OnClick = [this] { Button8Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button11->OnClick = [this] { Button11Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setCancelButton(Button2);
}

TForm52::~TForm52() = default;

// Maps measure 1 to Button12, 2 to Button11, 3 to Button1, 4 to Button5, 5 to Button3, 6 to
// Button4 and 7 to Button6; any other number gives nullptr.
kv::Button* TForm52::measureButton(int measure) const
{
    kv::Button* const buttons[8] = {nullptr, Button12, Button11, Button1, Button5, Button3, Button4, Button6};
    return measure >= 1 && measure <= 7 ? buttons[measure] : nullptr;
}

void TForm52::showForTickedMeasures()
{
    // All seven are disabled first, so a measure unticked since the last showing loses its button.
    for (int m = 1; m <= 7; ++m)
        measureButton(m)->setEnabled(false);
    TForm12& list = program().form12();
    // A hidden first tick of the list is cleared, so measure 1's button stays disabled while that
    // tick is not offered; this changes the list's own state as well.
    if (!list.CheckBox1->visible())
        list.CheckBox1->setChecked(false);
    // The list's ticks by measure number: 1 CheckBox1, 2 CheckBox8, 3 CheckBox2, 4 CheckBox3, 5
    // CheckBox4, 6 CheckBox5, 7 CheckBox6.
    kv::CheckBox* const ticks[8] = {nullptr,         list.CheckBox1, list.CheckBox8, list.CheckBox2,
                                    list.CheckBox3, list.CheckBox4, list.CheckBox5, list.CheckBox6};
    for (int m = 1; m <= 7; ++m)
        if (ticks[m]->checked())
            measureButton(m)->setEnabled(true);
    show();
}

void TForm52::Button2Click()
{
    close();
}

void TForm52::Button7Click()
{
    // The report of the list of measures is the technical-economic window's "Отчет 3".
    program().form15().Button7Click();
}

// The documents of the building print the figures of the building calculation's steps:
// each is refused, naming the first step back whose calculation is due, while a step
// it prints figures of holds results of other inputs than those standing now.
void TForm52::Button10Click()
{
    // When form9's calculation refuses, nothing of the analysis runs.
    if (!program().form9().calculation().require(QStringLiteral("Анализ")))
        return;
    // The same steps as measure 3's pump choice: form9's Button9Click, the analysis window closed,
    // then one of its buttons, here Button5Click, which makes the document.
    program().form9().Button9Click();
    TForm42& analysis = program().form42();
    analysis.close();
    analysis.Button5Click();
}

void TForm52::Button8Click()
{
    // The class after the measures is the insulation step's.
    const QString taker = QStringLiteral("Классификация");
    if (!program().form9().calculation().require(taker))
        return;
    // The second check is form11's, because the class after the measures comes from the insulation
    // step; its refusal text is shown and the document is not made.
    if (const QString why = program().form11().outdatedRefusal(taker); !why.isEmpty()) {
        kv::messages().showMessage(why);
        return;
    }
    pr6::classificationReport(true, ListBox1);
}

void TForm52::Button9Click()
{
    if (!program().form9().calculation().require(QStringLiteral("Расчет теплопотребления")))
        return;
    pr6::calculationReport(true, ListBox1);
}

// ---- measures 6, 4, 7 ----------------------------------------------------------------------

void TForm52::Button4Click()
{
    // Button4 is measure 6; the lambda binds the measure number, since thermalMeasureReport takes
    // it as an argument.
    runMeasureReport(*this, 6, titleOf(thermalMeasure(6).title), [] { return pr6::thermalMeasureReport(6); });
}

void TForm52::Button5Click()
{
    runMeasureReport(*this, 4, titleOf(thermalMeasure(4).title), [] { return pr6::thermalMeasureReport(4); });
}

void TForm52::Button6Click()
{
    runMeasureReport(*this, 7, titleOf(thermalMeasure(7).title), [] { return pr6::thermalMeasureReport(7); });
}

// Measure 4 has no coefficient, so its ratio is s itself. For 6 and 7 s is divided by k from slot
// 146 or 147, so s = 0.05 with k = 0.5 gives 0.1, handed to dec with 3 decimals for measure 6 or 2
// for measure 7.
ReportDescription pr6::thermalMeasureReport(int measure)
{
    const ThermalMeasure& t = thermalMeasure(measure);
    ReportDescription r = measureReport(t.templateFile, QString::fromUtf8(t.title), QString::number(measure));
    const ProgramValues& v = pv();
    const MeasureEconomics m = readEconomics(measure);
    const double qd = designLoadOfObject();
    double ratio = m.s;
    double k = 0;
    if (t.coefficientSlot != 0) {
        k = v.objectState[t.coefficientSlot];
        // The zero check comes before the division, and the message names which coefficient is 0
        // according to the slot.
        if (k == 0)
            throw ProgramError(kCannotReport
                               + (t.coefficientSlot == 146
                                      ? QStringLiteral("Коэффициент использования тепловой энергии отопительных "
                                                       "приборов равен 0")
                                      : QStringLiteral("Доля отопительных приборов от общего количества равна 0")));
        ratio = m.s / k;
    }
    ReportScript& s = r.script;
    s = {
        ReportStep::marker("01*", objectName()),
        ReportStep::marker("02*", num(v.objectState[13])),
        ReportStep::marker("03*", num(v.objectState[140])),
        ReportStep::marker("04*", dec(qd, 3)),
        ReportStep::marker("041*", num(m.q)),
        ReportStep::marker("05*", v.objectTexts[1]),
        ReportStep::marker("1*", num(m.e.heatSaved)),
        ReportStep::marker("2*", num(m.q)),
    };
    // Marker 3* is written only for measures 6 and 7; measure 4's template gets no coefficient.
    if (t.coefficientSlot != 0)
        s.push_back(ReportStep::marker("3*", num(k)));
    s.push_back(ReportStep::marker("4*", dec(ratio, t.decimals)));
    s.push_back(ReportStep::marker("5*", num(m.e.money)));
    s.push_back(ReportStep::marker("6*", num(m.tariff)));
    s.push_back(ReportStep::marker("7*", num(m.cost)));
    s.push_back(ReportStep::marker("8*", num(m.e.simplePayback)));
    s.push_back(ReportStep::marker("9*", m.payback));
    s.push_back(ReportStep::picture("10*", picture(measure)));
    return r;
}

// ---- measure 2 -------------------------------------------------------------------------------

void TForm52::Button11Click()
{
    runMeasureReport(*this, 2, QStringLiteral("Мероприятие 2 Замена оконных блоков"), pr6::windowReport);
}

// Area and the two resistances come from form11's Edit5, Edit1 and Edit2. windowSavings turns them
// into the transmission and infiltration parts, and marker 8* prints their sum.
ReportDescription pr6::windowReport()
{
    ReportDescription r = measureReport("otch10.rtf", QStringLiteral("Мероприятие 2 Замена оконных блоков"), "2");
    const ProgramValues& v = pv();
    TForm11& win = program().form11();
    const double area = kv::strToFloat(win.Edit5->text());
    const double r1 = kv::strToFloat(win.Edit1->text());
    const double r2 = kv::strToFloat(win.Edit2->text());
    const pr6::WindowSavings w = pr6::windowSavings(area, r1, r2, v.windowAirPermeability, v.heatingPeriodDays,
                                                    v.indoorDesignTemp, v.periodMeanOutdoorTemp);
    const MeasureEconomics m = readEconomics(2);
    r.script = {
        ReportStep::marker("01*", num(area)),
        ReportStep::marker("02*", num(r1)),
        ReportStep::marker("03*", num(r2)),
        ReportStep::marker("05*", v.objectTexts[1]),
        ReportStep::marker("1*", dec(w.transmission, 1)),
        ReportStep::marker("2*", num(v.objectState[96])),
        ReportStep::marker("3*", num(v.objectState[97])),
        ReportStep::marker("31*", num(v.heatingPeriodDays)),
        ReportStep::marker("4*", dec(w.infiltration, 1)),
        ReportStep::marker("5*", dec(w.a1, 1)),
        ReportStep::marker("6*", dec(w.a2, 1)),
        ReportStep::marker("7*", num(v.windowAirPermeability)),
        ReportStep::marker("8*", dec(w.transmission + w.infiltration, 1)),
        ReportStep::marker("9*", num(m.e.money)),
        ReportStep::marker("10*", num(m.tariff)),
        ReportStep::marker("11*", num(m.cost)),
        ReportStep::marker("12*", num(m.e.simplePayback)),
        ReportStep::marker("13*", m.payback),
        ReportStep::picture("14*", picture(2)),
    };
    return r;
}

// ---- measure 3 -------------------------------------------------------------------------------

void TForm52::Button1Click()
{
    // The checks run before the pump choice, so a refused document does not rerun the analysis.
    if (!resultsMayBeTaken(QStringLiteral("Мероприятие 3 Автоматизация теплового узла")))
        return;
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие 3 Автоматизация теплового узла.rtf")))
        return;
    // The pump choice: the analysis in both modes, its window closed again, then the
    // pumps that fit each installation with their pictures.
    program().form9().Button9Click();
    TForm42& analysis = program().form42();
    analysis.close();
    analysis.Button10Click();
    automationReport();
}

// Runs the same describe, refill, produce order as runMeasureReport, without its checks, which
// Button1Click has already made.
void TForm52::automationReport()
{
    const ReportDescription r = pr6::automationReport();
    pr6::RefillMeasureCashFlow(3);
    ProduceReport(r);
}

// The pump lists were chosen at the analysis's fixed head.
const QString pr6::kNoFittingPump = QStringLiteral("В каталоге насосов нет насоса, подходящего для этой установки "
                                                   "при напоре %1 м")
                                        .arg(kv::floatToStr(adp::kPumpHead));

ReportDescription pr6::automationReport()
{
    ReportDescription r = measureReport("otch5.rtf", QStringLiteral("Мероприятие 3 Автоматизация теплового узла"), "3");
    const ProgramValues& v = pv();
    const double qd = designLoadOfObject();
    const double t1 = v.networkSupplyTemp;
    const double t2 = v.networkReturnTemp;
    const pr6::AutomationFlows a = pr6::automationFlows(qd, t1, t2);
    const MeasureEconomics m = readEconomics(3);
    // Each list entry pairs a picture name with its text lines: the second bypass pump gets "pp2",
    // a supply-line pump "pn<i>". Names and powers are read from 1-based arrays.
    auto pumps = [&v](bool bypass) {
        std::vector<ReportListEntry> list;
        // The stored count sits at index 2 for the bypass and 1 for the supply line. It is clamped
        // to 0 … kPumpListMax, so the loop never reads past the name arrays.
        const int count = std::clamp(v.pumpListCounts[bypass ? 2 : 1], 0, pr6::kPumpListMax);
        // With no fitting pump the list still has one entry, with no picture and the no-pump text,
        // so the marker is not left empty.
        if (count == 0)
            list.push_back({QString(), {pr6::kNoFittingPump}});
        for (int i = 1; i <= count; ++i) {
            const QString name = bypass ? v.bypassPumpNames[i] : v.supplyLinePumpNames[i];
            const QString power = bypass ? v.bypassPumpPower[i] : v.supplyLinePumpPower[i];
            list.push_back({QStringLiteral("%1%2").arg(bypass ? "pp" : "pn").arg(i),
                            {QStringLiteral("Насос ") + name, QStringLiteral("Питание ") + power}});
        }
        return list;
    };
    r.script = {
        ReportStep::marker("1*", objectName()),
        ReportStep::marker("2*", num(v.objectState[13])),
        ReportStep::marker("3*", num(v.objectState[140])),
        ReportStep::marker("4*", dec(qd, 3)),
        ReportStep::marker("5*", v.objectTexts[1]),
        ReportStep::marker("6*", dec(qd, 3)),
        ReportStep::marker("7*", num(v.objectState[140])),
        ReportStep::marker("8*", num(v.objectState[13])),
        ReportStep::marker("9*", num(v.objectState[96])),
        ReportStep::marker("10*", num(v.objectState[95])),
        ReportStep::marker("11*", dec(a.networkFlow, 1)),
        ReportStep::marker("12*", num(t1)),
        ReportStep::marker("13*", num(t2)),
        ReportStep::marker("14*", dec(a.mixing, 1)),
        ReportStep::marker("15*", dec(a.bypassPump, 1)),
        ReportStep::marker("16*", dec(a.networkFlow, 1)),
        ReportStep::marker("17*", dec(a.mixing, 1)),
        ReportStep::list("21*", pumps(false)),
        ReportStep::marker("22*", dec(a.supplyPump, 1)),
        ReportStep::list("23*", pumps(true)),
        ReportStep::marker("24*", num(m.q)),
        ReportStep::marker("25*", num(m.e.heatSaved)),
        ReportStep::marker("26*", num(m.s)),
        ReportStep::marker("27*", num(m.tariff)),
        ReportStep::marker("28*", num(m.e.money)),
        ReportStep::marker("29*", num(m.cost)),
        ReportStep::marker("30*", num(m.e.simplePayback)),
        ReportStep::marker("31*", m.payback),
        ReportStep::picture("32*", picture(3)),
    };
    return r;
}

// ---- measure 5 -------------------------------------------------------------------------------

void TForm52::Button3Click()
{
    runMeasureReport(*this, 5, QStringLiteral("Мероприятие 5 Дежурное отопление"), pr6::standbyReport);
}

// The period mean outdoor temperature comes from form9's Edit21, and the set-back temperature and
// its hours from the measures list's Edit6 and Edit5. The rest come from pv() and the shared
// design load.
ReportDescription pr6::standbyReport()
{
    ReportDescription r = measureReport("otch6.rtf", QStringLiteral("Мероприятие 5 Дежурное отопление"), "5");
    const ProgramValues& v = pv();
    TForm12& list = program().form12();
    pr6::StandbyInputs in;
    in.periodMean = kv::strToFloat(program().form9().Edit21->text());
    in.setBack = kv::strToFloat(list.Edit6->text());
    in.hours = kv::strToFloat(list.Edit5->text());
    in.q = v.objectState[100];
    in.days = v.heatingPeriodDays;
    in.indoor = v.objectState[96];
    in.outdoor = v.objectState[95];
    in.designLoad = designLoadOfObject();
    // The dew point is rounded to one decimal before it is printed at 9*.
    const double td = kv::roundDbl1(pr6::dewPoint(v.indoorDesignTemp, v.relativeHumidity));
    const pr6::Standby st = pr6::standby(in);
    // Slot 169 is printed only relative to q. With qn = 80 and q = 100, marker 222* reads 20.0 and
    // 223* reads 0.800.
    const double qn = v.objectState[169];
    const MeasureEconomics m = readEconomics(5);
    r.script = {
        ReportStep::marker("01*", objectName()),
        ReportStep::marker("02*", num(v.objectState[13])),
        ReportStep::marker("03*", num(v.objectState[140])),
        ReportStep::marker("04*", dec(in.designLoad, 3)),
        ReportStep::marker("041*", num(in.q)),
        ReportStep::marker("05*", v.objectTexts[1]),
        ReportStep::marker("1*", num(in.indoor)),
        ReportStep::marker("2*", num(in.setBack)),
        ReportStep::marker("4*", num(in.periodMean)),
        ReportStep::marker("41*", num(in.indoor)),
        ReportStep::marker("7*", num(in.outdoor)),
        ReportStep::marker("8*", num(v.relativeHumidity)),
        ReportStep::marker("9*", num(td)),
        ReportStep::marker("5*", num(in.days)),
        ReportStep::marker("6*", num(st.periodHours)),
        ReportStep::marker("10*", num(in.hours)),
        ReportStep::marker("11*", num(st.loweredHours)),
        ReportStep::marker("17*", num(st.loadFromUse)),
        ReportStep::marker("19*", dec(st.withStandby, 1)),
        ReportStep::marker("20*", num(in.q)),
        ReportStep::marker("21*", dec(st.withStandby, 1)),
        ReportStep::marker("22*", dec(st.saved, 1)),
        ReportStep::marker("221*", dec(st.savedPercent, 1)),
        ReportStep::marker("222*", dec(100 - qn * 100 / in.q, 1)),
        ReportStep::marker("223*", dec(qn / in.q, 3)),
        ReportStep::marker("224*", dec(st.savedPercent, 1)),
        ReportStep::marker("225*", dec(st.designPercent, 1)),
        ReportStep::marker("23*", num(m.e.money)),
        ReportStep::marker("24*", num(m.tariff)),
        ReportStep::marker("25*", num(m.cost)),
        ReportStep::marker("26*", num(m.e.simplePayback)),
        ReportStep::marker("27*", m.payback),
        ReportStep::picture("28*", picture(5)),
    };
    return r;
}

// ---- measure 1 -------------------------------------------------------------------------------

void TForm52::Button12Click()
{
    // The layer counts come out of the description and are stored only after it is built; if
    // insulationReport throws, nothing is stored.
    runMeasureReport(*this, 1, QStringLiteral("Мероприятие 1 Утепление здания"), [] {
        pr6::LayerTables layers;
        ReportDescription r = pr6::insulationReport(&layers);
        pr6::storeLayerCounts(layers);
        return r;
    });
}

// counts is optional: null skips the copy at the end, while the layers are counted anew on every
// call.
ReportDescription pr6::insulationReport(LayerTables* counts)
{
    ReportDescription r = measureReport("otch11.rtf", QStringLiteral("Мероприятие 1 Утепление здания"), "1");
    const ProgramValues& v = pv();
    const pr6::Climate climate = pr6::objectClimate();
    const double qi = kv::strToFloat(program().form11().Edit14->text());
    const pr6::Insulated ins =
        pr6::insulatedCoefficients(qi, v.objectState[13], v.objectState[22], v.objectState[149]);
    const MeasureEconomics m = readEconomics(1);
    const pr6::LayerTables layers = pr6::countLayers();
    auto thickness = [&v](int slot) {
        // Insulation that is not needed (none, or the construction already meets its
        // norm) reads "отсутствует".
        const double d = v.objectState[slot];
        return d > 0 ? num(d) : ReportValue(QStringLiteral("отсутствует"));
    };
    // Markers 38* to 44* carry this end op, and 43* adds an up op after it; the layer tables carry
    // a home op instead.
    const ReportOps end = {ReportOp::end()};
    r.script = {
        ReportStep::marker("5*", num(v.objectState[13])),
        ReportStep::marker("5а*", num(v.objectState[14])),
        ReportStep::marker("5б*", num(v.objectState[15])),
    };
    ReportScript& s = r.script;
    // Slots 16 … 21 go to markers 6* … 11*: k = 0 writes 6* from slot 16 and k = 5 writes 11* from
    // slot 21, and 12* goes on with slot 22.
    for (int k = 0; k < 6; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(6 + k), num(v.objectState[16 + k])));
    s.push_back(ReportStep::marker("12*", num(v.objectState[22])));
    s.push_back(ReportStep::marker("13*", num(v.objectState[95])));
    s.push_back(ReportStep::marker("14*", num(v.objectState[96])));
    s.push_back(ReportStep::marker("15*", num(v.objectState[123])));
    s.push_back(ReportStep::marker("16*", num(v.objectState[97])));
    s.push_back(ReportStep::marker("17*", climate.rkf));
    s.push_back(ReportStep::marker("18*", num(v.objectState[99])));
    s.push_back(ReportStep::marker("19*", num(v.objectState[7])));
    s.push_back(pr6::layerTable("29*", layers.wall, 2, 26, {ReportOp::home()}));
    s.push_back(ReportStep::marker("291*", thickness(127)));
    s.push_back(pr6::layerTable("30*", layers.roof, 7, 43, {ReportOp::home()}));
    s.push_back(ReportStep::marker("301*", thickness(128)));
    s.push_back(pr6::layerTable("31*", layers.floor, 12, 60, {ReportOp::home()}));
    s.push_back(ReportStep::marker("311*", thickness(129)));
    s.push_back(ReportStep::marker("32*", num(v.objectState[41])));
    s.push_back(ReportStep::marker("33*", num(v.objectState[58])));
    s.push_back(ReportStep::marker("34*", num(v.objectState[75])));
    s.push_back(ReportStep::marker("35*", num(v.objectState[125])));
    // Marker 36* is slot 41 scaled by 0.6: a value of 50 prints 30.
    s.push_back(ReportStep::marker("36*", num(v.objectState[41] * 0.6)));
    s.push_back(ReportStep::marker("37*", num(v.objectState[148])));
    s.push_back(ReportStep::marker("38*", dec(ins.transmission, 3), end));
    s.push_back(ReportStep::marker("39*", num(v.objectState[149]), end));
    s.push_back(ReportStep::marker("40*", num(v.objectState[150]), end));
    s.push_back(ReportStep::marker("401*", dec(ins.reduced, 3), end));
    s.push_back(ReportStep::marker("41*", num(v.objectState[151]), end));
    s.push_back(ReportStep::marker("42*", num(qi), end));
    s.push_back(ReportStep::marker("43*", num(v.insulationSavingPercent), {ReportOp::end(), ReportOp::up()}));
    // The percent turned into heat: 12 % with q = 500 gives 60.0 at 44*.
    s.push_back(ReportStep::marker("44*", dec(v.insulationSavingPercent / 100 * m.q, 1), end));
    s.push_back(ReportStep::marker("45*", num(m.e.money)));
    s.push_back(ReportStep::marker("46*", num(m.tariff)));
    s.push_back(ReportStep::marker("47*", num(m.cost)));
    s.push_back(ReportStep::marker("48*", num(m.e.simplePayback)));
    s.push_back(ReportStep::marker("49*", m.payback));
    s.push_back(ReportStep::picture("50*", picture(1)));
    if (counts)
        *counts = layers;
    return r;
}

// ---- cash flow of a measure ------------------------------------------------------------------

namespace pr6 {

// r must be 1 to 7, as it indexes kMeasures and measureCumulative.
void RefillMeasureCashFlow(int r)
{
    ProgramValues& v = pv();
    const CashFlow f = measureCashFlow(v, r);
    TDM& dm = *DM;
    // One ddp record per cash-flow row: the callback's j indexes f.rows, so it covers 0 up to the
    // count passed, and each record gets the row's nom, nor and fak.
    dm.refillTable(*dm.ddp, static_cast<int>(f.rows.size()), [&](int j) {
        const CashFlowRow& row = f.rows[static_cast<std::size_t>(j)];
        dm.ddpNom->setInteger(row.nom);
        dm.ddpNor->setFloat(row.nor);
        dm.ddpFak->setFloat(row.fak);
    });
    // The cumulative figure is kept per measure in pv() and the chart is saved under the measure's
    // title, both after the table is refilled.
    v.measureCumulative[r] = f.cumulative;
    saveMeasureCashFlowChart(r, QString::fromUtf8(kMeasures[r].chartTitle));
}

} // namespace pr6
