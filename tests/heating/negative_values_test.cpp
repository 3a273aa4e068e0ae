// Loads, norms, flows, multiplicities and costs are never below 0: a negative value
// typed into one is refused under the field's caption, and the refused action writes
// no row and no result; 0 and temperatures below 0 stay accepted.
#include "app/viz.h"
#include "envelope/adp.h"
#include "envelope/dej.h"
#include "envelope/dpz.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/sto.h"
#include "hotwater/gvs.h"
#include "measures/mr1.h"
#include "measures/mr2.h"
#include "tests/envelope/monthly_step.h"
#include "tests/heating/heating_support.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/pending.h"
#include "tests/support/hostile.h"
#include "tests/support/hostile_input.h"
#include "ventilation/vent.h"

#include <functional>

using namespace kvtest;

namespace {

struct Case {
    const char* what;
    // Opens the window (from the audited-year input, already open) and gives its field.
    std::function<kv::Edit*(TestProgram&)> open;
    std::function<kv::Button*()> button;
    QString caption;            // empty: the caption the field is known by in its window
    QStringList tables;         // what the refused press must leave as it was
    std::function<QStringList()> results; // what it must leave shown
    // Where the window is reached from: empty for the audited-year input.
    std::function<void(TestProgram&)> start = {};
    // The press that goes through on the window's own values: empty for button.
    std::function<kv::Button*()> first = {};
    // The field is not typed in this window but filled by the step before it (or a
    // stored object): its text is set as that step sets it.
    bool filled = false;
    // The field is an input of another window whose results the pressed one takes on,
    // and those results went as the field changed: the press is refused with this
    // instead, as that window's calculation is due.
    QString upstreamRefusal = {};
};

// The refusal of a window's "Расчет" whose results the pressed one takes on, after
// `input` changed there.
QString changedSince(const QString& window, const QString& input)
{
    return "Расчет: после «Расчет» в окне «" + window + "» изменены исходные данные: «" + input +
           "».\rНажмите «Расчет» в окне «" + window + "»";
}

const QString kMonthlyStep = QStringLiteral("Расчет потребления тепловой энергии по месяцам");

void put(const Case& c, kv::Edit& field, const QString& text)
{
    if (c.filled)
        field.setText(text);
    else
        paste(field, text);
}

// A hidden press (a step's calculation run by the wizard) is run as its caller runs it.
void press(kv::Button& b)
{
    if (b.visible())
        click(b);
    else
        kv::runUserAction([&b] { b.OnClick(); });
}

QStringList texts(std::initializer_list<const kv::Edit*> edits)
{
    QStringList out;
    for (const kv::Edit* e : edits)
        out << e->text();
    return out;
}

QStringList captions(std::initializer_list<const kv::Label*> labels)
{
    QStringList out;
    for (const kv::Label* l : labels)
        out << l->caption();
    return out;
}

QStringList numbers(std::initializer_list<double> values)
{
    QStringList out;
    for (double v : values)
        out << kv::floatToStr(v);
    return out;
}

// The building calculation of the sample object at its normative-resistance step.
void openNormStep(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
    click(*p.form1().N10);
    click(*p.program().form2().Button4);
    EXPECT_TRUE(p.program().form4().visible());
}

// The consumption-dynamics analysis over a monthly step of 12000 m³ it reads its
// volume and metered heat from.
void openAnalysisOfMonths(TestProgram& p)
{
    fillMonthlyStep(p);
    TForm9& f = p.program().form9();
    f.Button9Click();
    EXPECT_TRUE(p.program().form42().visible());
}

QStringList analysisResults()
{
    const TForm42& a = program().form42();
    QStringList out = texts({a.Edit40, a.Edit41, a.Edit42, a.Edit43, a.Edit44, a.Edit45, a.Edit46, a.Edit47,
                             a.Edit48, a.Edit49, a.Edit5, a.Edit6});
    for (int i = 1; i <= 9; ++i)
        out << kv::floatToStr(a.analysed().normMonthlyHeat[i]) << kv::floatToStr(a.analysed().actualMonthlyHeat[i]);
    return out;
}

// The stand-alone consumption dynamics from the tasks list, in the given mode.
void openDynamics(TestProgram& p, int mode)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Составление динамики и определение удельных показателей эффективности");
    TForm32& d = p.program().form32();
    EXPECT_TRUE(d.visible());
    d.RadioGroup1->setItemIndex(mode);
    d.RadioGroup1Click();
}

QStringList dynamicsResults()
{
    const TForm32& d = program().form32();
    return texts({d.Edit28, d.Edit29, d.Edit30, d.Edit31, d.Edit32, d.Edit33, d.Edit34, d.Edit35, d.Edit36,
                  d.Edit40, d.Edit41, d.Edit42, d.Edit43, d.Edit44, d.Edit45, d.Edit46, d.Edit47, d.Edit48,
                  d.Edit49, d.Edit59, d.Edit68, d.Edit71, d.Edit72, d.Edit10, d.Edit19})
        << captions({d.Label12, d.Label28});
}

// Standby heating opened on the dynamics tool's results, with 10 °C for 500 hours.
void openStandby(TestProgram& p)
{
    openDynamics(p, 0);
    TForm32& d = p.program().form32();
    click(*d.Button2);
    click(*d.Button5);
    TForm34& s = p.program().form34();
    EXPECT_TRUE(s.visible());
    type(*s.Edit1, "10");
    type(*s.Edit2, "500");
}

QStringList standbyResults()
{
    const TForm34& s = program().form34();
    return texts({s.Edit3, s.Edit4, s.Edit5, s.Edit6, s.Edit7}) << captions({s.Label9, s.Label10});
}

} // namespace

TEST(NegativeValues, AreRefusedWhereNoneCanBeAndChangeNothing)
{
    const std::vector<Case> cases{
        {"design ventilation load", [](TestProgram&) { return form55().Edit62; }, [] { return form55().Button10; },
         "Расчетно-максимальная нагрузка вентиляции, Гкал/ч", {"fo0vm", "fo0v"}, [] { return QStringList(); }},
        {"design hot-water load", [](TestProgram&) { return form55().Edit63; }, [] { return form55().Button9; },
         "Расчетно-максимальная нагрузка ГВС, Гкал/ч", {"fo0g"}, [] { return QStringList(); }},
        {"hot-water norm",
         [](TestProgram&) {
             click(*form55().Button3);
             EXPECT_TRUE(program().form59().visible());
             return program().form59().Edit2;
         },
         [] { return program().form59().Button3; }, "Норма расхода воды, л/сут", {"gvsd"},
         [] { return QStringList(); }},
        {"air change multiplicity",
         [](TestProgram&) {
             click(*form55().Button8);
             EXPECT_TRUE(program().form58().visible());
             return program().form58().Edit8;
         },
         [] { return program().form58().Button4; }, QString(), {"fo0v"}, [] { return QStringList(); }},
        {"cost of a measure",
         [](TestProgram& p) {
             click(*p.form1().N3);
             choose(*p.program().form20().ListBox1, "Расчет срока окупаемости");
             TForm39& f = p.program().form39();
             type(*f.Edit1, "1500");
             type(*f.Edit2, "200");
             type(*f.Edit3, "1200");
             click(*f.Button1);
             return f.Edit3;
         },
         [] { return program().form39().Button1; }, "Затраты на мероприятие, тыс. руб.", {"ddp"},
         [] {
             const TForm39& f = program().form39();
             return texts({f.Edit4, f.Edit5, f.Edit6, f.Edit7});
         }},
        // The building calculation's windows.
        {"days of the heating period, calculated", [](TestProgram&) { return program().form4().Edit3; },
         [] { return program().form4().Button3; }, "Кол-во дней", {"fo4"},
         [] {
             const TForm4& f = program().form4();
             return captions({f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6}) << f.Edit2->text();
         },
         openNormStep, {}, true},
        {"days of the heating period, taken on", [](TestProgram&) { return program().form4().Edit3; },
         [] { return program().form4().Button4; }, "Кол-во дней", {"fo4"},
         [] {
             const ProgramValues& v = pv();
             return numbers({v.normWallResistance, v.normRoofResistance, v.normWindowResistance,
                             v.normSkylightResistance, v.indoorDesignTemp, v.periodMeanOutdoorTemp,
                             v.objectState[4], v.objectState[5], v.objectState[6]});
         },
         openNormStep, [] { return program().form4().Button3; }, true},
        {"building volume of the analysis", [](TestProgram&) { return program().form9().Edit22; },
         [] { return program().form42().Button2; }, "Объем здания по наружному обмеру", {"ddp"}, analysisResults,
         openAnalysisOfMonths, {}, true, changedSince(kMonthlyStep, "Объем здания по наружному обмеру")},
        {"metered heat of the analysis", [](TestProgram&) { return program().form9().Edit12; },
         [] { return program().form42().Button2; }, "Фактическое количество тепла, Ноябрь", {"ddp"},
         analysisResults, openAnalysisOfMonths, {}, true, changedSince(kMonthlyStep, "Фактическое количество тепла, Ноябрь")},
        {"building volume of the dynamics tool", [](TestProgram&) { return program().form32().Edit39; },
         [] { return program().form32().Button2; }, "Объем здания по наружному обмеру", {}, dynamicsResults,
         [](TestProgram& p) { openDynamics(p, 0); }},
        {"days of a month of the dynamics tool", [](TestProgram&) { return program().form32().Edit1; },
         [] { return program().form32().Button2; }, "Дни, Январь", {}, dynamicsResults,
         [](TestProgram& p) { openDynamics(p, 0); }},
        {"metered heat of a month of the dynamics tool", [](TestProgram&) { return program().form32().Edit21; },
         [] { return program().form32().Button2; }, "Факт. кол-во тепла, Март", {}, dynamicsResults,
         [](TestProgram& p) { openDynamics(p, 0); }},
        {"season's heat of the dynamics tool by temperature",
         [](TestProgram&) {
             TForm32& d = program().form32();
             for (kv::Edit* e : {d.Edit50, d.Edit51, d.Edit52, d.Edit53, d.Edit56, d.Edit57, d.Edit58})
                 type(*e, "18");
             return d.Edit70;
         },
         [] { return program().form32().Button6; }, "Общее кол-во тепла за отопительный период", {},
         dynamicsResults, [](TestProgram& p) { openDynamics(p, 1); }},
        {"hours of standby heating", [](TestProgram&) { return program().form34().Edit2; },
         [] { return program().form34().Button2; }, "Количество часов", {}, standbyResults, openStandby},
        {"building volume under standby heating", [](TestProgram&) { return program().form32().Edit39; },
         [] { return program().form34().Button2; }, "Объем здания по наружному обмеру", {}, standbyResults,
         openStandby, {}, false, "Расчет не возможен\rНет результатов расчета динамики потребления"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        if (c.start)
            c.start(p);
        else
            openInput(p, true, true);
        kv::Edit* field = c.open(p);
        ASSERT_NE(field, nullptr);
        kv::Button* button = c.button();
        // The window's own values go through.
        p.messages().clear();
        press(c.first ? *c.first() : *button);
        for (const QString& m : p.messages().texts())
            EXPECT_FALSE(isRefusal(m)) << m.toStdString();

        const QString rows = tableDump(c.tables);
        const QString caption = c.caption.isEmpty() ? kv::captionOf(*field) : c.caption;
        // A field that converts as it is typed refuses the paste at once and shows its
        // previous text again, so the press has nothing to refuse; any other field
        // takes the paste and the press refuses it. Either way it is said once.
        const QString before = field->text();
        p.messages().clear();
        put(c, *field, "-273,1");
        const QStringList onPaste = p.messages().texts();
        for (const QString& m : onPaste)
            EXPECT_TRUE(isLimitRefusal(m, caption, "-273,1")) << m.toStdString();
        // What the field's change left shown (results of the value before go as it
        // changes); the refused press changes none of it.
        const QStringList shown = c.results();
        p.messages().clear();
        press(*button);
        if (onPaste.isEmpty()) {
            ASSERT_EQ(p.messages().texts().size(), 1);
            if (c.upstreamRefusal.isEmpty()) {
                EXPECT_TRUE(isLimitRefusal(p.messages().last(), caption, "-273,1")) << p.messages().last().toStdString();
            } else {
                EXPECT_EQ(p.messages().last(), c.upstreamRefusal);
            }
        } else {
            EXPECT_EQ(field->text(), before);
            for (const QString& m : p.messages().texts())
                EXPECT_FALSE(isRefusal(m)) << m.toStdString();
        }
        EXPECT_EQ(tableDump(c.tables), rows);
        EXPECT_EQ(c.results(), shown);

        // 0 is a value such a field may have.
        p.messages().clear();
        put(c, *field, "0");
        press(*button);
        for (const QString& m : p.messages().texts())
            EXPECT_FALSE(isLimitRefusal(m, caption, "0")) << m.toStdString();
    }
}

// Temperatures keep the limits of their kind: a month below 0 °C is one, hot water is not.
TEST(NegativeValues, TemperaturesBelowZeroStayAccepted)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    // A month's mean outdoor temperature below zero is a temperature of its kind.
    paste(*f.Edit10, "-25");
    p.messages().clear();
    click(*f.Button4);
    for (const QString& m : p.messages().texts())
        EXPECT_FALSE(isRefusal(m)) << m.toStdString();
    // Hot water is water: below 0 °C it is no water the system carries.
    paste(*f.Edit84, "-5");
    p.messages().clear();
    click(*f.Button9);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «факт. тем-ра» — -5, а оно от 0 до 200"});
}
