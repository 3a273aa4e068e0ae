// An input of the building calculation changed without its step's calculation, followed
// to every document that prints the step's results: the documents are refused, naming
// the step, while the change stands uncalculated; once the steps are calculated again
// each document prints the figures of one calculation throughout. Walked on a block in
// Казань (14 000 m³, 21 °C, 1 000 Gcal from October to April, January 184 Gcal) with
// the sample object's other data.
#include "app/saf.h"
#include "envelope/eer.h"
#include "envelope/rdp.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "tests/heating/heating_support.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// January … May, September … December, as the input window lists the months.
const QStringList kConsumption{"184", "163", "146", "93", "0", "0", "98", "128", "188"};

const QString kInsulation = QStringLiteral("Расчет по утеплению ограждающих конструкций");
const QString kMonthly = QStringLiteral("Расчет потребления тепловой энергии по месяцам");
const QString kWindows = QStringLiteral("Мероприятие 2 Замена оконных блоков");
const QString kStandby = QStringLiteral("Мероприятие 5 Дежурное отопление");
const QString kThermostats = QStringLiteral("Мероприятие 6 Термостатические регуляторы");
const QString kSaving = QStringLiteral("Суммарная экономия тепловой энергии: ");
const QString kMoney = QStringLiteral("Экономия в денежном выражении: ");

// The number written after `label` in a document's text ("" when it is missing).
QString after(const QString& text, const QString& label)
{
    const int at = text.indexOf(label);
    if (at < 0)
        return {};
    static const QRegularExpression number(QStringLiteral("^\\s*(-?[0-9]+(?:,[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text.mid(at + label.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

double figure(const QString& printed)
{
    bool ok = false;
    const double v = QLocale(QLocale::Russian).toDouble(printed, &ok);
    return ok ? v : std::nan("");
}

void setTick(kv::CheckBox& box, bool on)
{
    if (box.checked() != on) {
        ASSERT_TRUE(box.userClick()) << box.name().toStdString();
    }
}

// The block's building and its audited year saved through the input window, then,
// another day, the building calculation up to the measures list.
void walkToTheList(TestProgram& p)
{
    setObjectRow(*p.dm().fo6, {{"Vol", 14000}, {"Fst", 2110}, {"Fpo", 1000}, {"Fch", 1000}, {"Fok", 470},
                               {"Fdv", 10}, {"Ffo", 0}, {"Fob", 4590}});
    setObjectRow(*p.dm().fo2, {{"Tvn", 21}, {"Klz", QStringLiteral("Казань")}});
    setObjectRow(*p.dm().fo4, {{"Tvn", 21}, {"Tsr", -5.2}, {"Ndn", 215}});
    openInput(p);
    TForm55& input = form55();
    click(*input.Button2);
    TForm56& archive = form56();
    choose(*archive.ComboBox1, "Республика Татарстан");
    choose(*archive.ComboBox2, "Казань");
    choose(*archive.ComboBox3, "2010");
    click(*archive.Button2);
    for (int i = 0; i < 9; ++i)
        type(*input.consumptionFields()[i], kConsumption[i]);
    click(*input.Button4); // "Сохранить"
    click(*form60().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    p.restart();
    walkToMeasuresList(p);
    ASSERT_TRUE(program().form12().visible()) << p.messages().texts().join("|").toStdString();
}

// The measures ticked (the others not), "Расчет", "Далее"; tariff 1450 and the
// costs, "Расчет", "Отчеты".
void handOn(TestProgram& p, std::initializer_list<int> measures)
{
    TForm12& list = program().form12();
    kv::CheckBox* const boxes[8] = {nullptr,        list.CheckBox1, list.CheckBox8, list.CheckBox2,
                                    list.CheckBox3, list.CheckBox4, list.CheckBox5, list.CheckBox6};
    for (int m = 1; m <= 7; ++m) {
        const bool on = std::find(measures.begin(), measures.end(), m) != measures.end();
        if (boxes[m]->visible() || on)
            setTick(*boxes[m], on);
    }
    if (list.Edit8->visible())
        type(*list.Edit8, "0,9");
    if (list.Edit5->visible()) {
        type(*list.Edit5, "2400"); // hours of occupancy
        type(*list.Edit6, "12");   // set-back temperature
    }
    click(*list.Button2);
    click(*list.Button8);
    TForm15& teo = program().form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1450");
    for (int m : measures)
        type(*teo.row(m).cost, "300");
    click(*teo.Button3);
    click(*teo.Button9);
    ASSERT_TRUE(program().form52().visible());
    p.messages().clear();
}

// From the technical-economic window back to a step of the building calculation.
void backTo(kv::Form& step)
{
    TForm15& teo = program().form15();
    if (teo.visible())
        click(*teo.Button1);
    for (kv::Form* w : std::initializer_list<kv::Form*>{&program().form12(), &program().form11(), &program().form9()}) {
        if (w == &step || !w->visible())
            break;
        if (w == &program().form12())
            click(*program().form12().Button5);
        else if (w == &program().form11())
            click(*program().form11().Button6);
        else
            click(*program().form9().Button8);
    }
    ASSERT_TRUE(step.visible());
}

// A document's button clicked: refused with one message naming `window`, and nothing
// written; `document` is the file's name under Doc/.
void expectRefused(TestProgram& p, kv::Button& button, const QString& document, const QString& window)
{
    SCOPED_TRACE(document.toStdString());
    const QString path = p.path("Doc/" + document);
    QFile::remove(path);
    p.messages().clear();
    ASSERT_TRUE(button.enabled());
    button.click();
    ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(p.messages().last().contains("«" + window + "»")) << p.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

QString made(TestProgram& p, kv::Button& button, const QString& document)
{
    const QString path = p.path("Doc/" + document);
    QFile::remove(path);
    p.messages().clear();
    button.click();
    EXPECT_TRUE(p.messages().empty()) << document.toStdString() << ": "
                                      << p.messages().texts().join("|").toStdString();
    return readText(path);
}

} // namespace

// The new glazing unit's resistance 1 → 0,7 typed without "Расчет": the insulation
// step shows no savings of 1 and hands none on; measure 2's document, the measures
// report and the general report are refused naming the step. "Расчет" and the steps
// after it: the document prints 0,7 with its saving, and the money of that saving.
TEST(ChainRoad, NewWindowsResistanceTypedWithoutCalculation)
{
    TestProgram p;
    ASSERT_NO_FATAL_FAILURE(walkToTheList(p));
    TForm11& step = program().form11();
    ASSERT_NO_FATAL_FAILURE(backTo(step));
    EXPECT_EQ(step.Edit2->text(), "1");
    const QString savedAt1 = step.Edit7->text();
    ASSERT_FALSE(savedAt1.isEmpty());
    EXPECT_FALSE(step.Label29->caption().isEmpty());
    click(*step.Button1);
    ASSERT_NO_FATAL_FAILURE(handOn(p, {2, 5}));
    TForm52& documents = program().form52();
    const QString at1 = made(p, *documents.Button11, kWindows + ".rtf");
    EXPECT_EQ(after(at1, kSaving), kv::floatToStr(kv::roundExt1(figure(savedAt1)))) << at1.toStdString();

    ASSERT_NO_FATAL_FAILURE(backTo(step));
    type(*step.Edit2, "0,7");
    EXPECT_EQ(step.Edit7->text(), "");
    EXPECT_EQ(step.Label29->caption(), "");
    EXPECT_EQ(program().form15().row(2).money->text(), "");
    for (auto [button, document] : {std::pair{documents.Button11, kWindows + ".rtf"},
                                    {documents.Button3, kStandby + ".rtf"},
                                    {documents.Button7, QStringLiteral("Отчет по мероприятиям.rtf")}})
        expectRefused(p, *button, document, kInsulation);
    p.messages().clear();
    click(*step.Button1); // "Далее"
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Далее: после «Расчет» в окне «" + kInsulation +
                                               "» изменены исходные данные: «Сопротивление теплопередачи нового "
                                               "стеклопакета»"))
        << p.messages().last().toStdString();
    EXPECT_TRUE(step.visible());

    click(*step.Button5); // "Расчет"
    const QString savedAt07 = step.Edit7->text();
    ASSERT_FALSE(savedAt07.isEmpty());
    EXPECT_LT(figure(savedAt07), figure(savedAt1));
    click(*step.Button1);
    ASSERT_NO_FATAL_FAILURE(handOn(p, {2, 5}));
    const QString at07 = made(p, *documents.Button11, kWindows + ".rtf");
    EXPECT_TRUE(at07.contains("новых стеклопакетов: 0,7 ")) << at07.toStdString();
    const QString printed = after(at07, kSaving);
    EXPECT_EQ(printed, kv::floatToStr(kv::roundExt1(figure(savedAt07)))) << at07.toStdString();
    const QString money = program().form15().row(2).money->text();
    EXPECT_EQ(after(at07, kMoney), money);
    // The money is that of the saving printed, at 1450 roubles a Gcal (the saving
    // rounded to the share of the annual consumption the measures list keeps).
    EXPECT_NEAR(figure(money), figure(printed) * 1450 / 1000, 1.5) << at07.toStdString();
}

// The indoor temperature 21 → 18 °C typed in the monthly step without "Расчет": its
// results go, and every document downstream is refused naming the step. "Расчет" and
// the steps after it: the standby-heating document prints the excess and the saving
// of 18 °C.
TEST(ChainRoad, IndoorTemperatureTypedWithoutCalculation)
{
    TestProgram p;
    ASSERT_NO_FATAL_FAILURE(walkToTheList(p));
    ASSERT_NO_FATAL_FAILURE(handOn(p, {5, 6}));
    TForm52& documents = program().form52();
    TForm9& monthly = program().form9();
    ASSERT_FALSE(monthly.Edit30->text().isEmpty());
    const QString at21 = made(p, *documents.Button3, kStandby + ".rtf");
    EXPECT_TRUE(at21.contains("в рабочее время: 21 °С")) << at21.toStdString();

    ASSERT_NO_FATAL_FAILURE(backTo(monthly));
    type(*monthly.Edit20, "18");
    EXPECT_EQ(monthly.Edit30->text(), "");
    EXPECT_EQ(monthly.Edit28->text(), "");
    for (auto [button, document] : {std::pair{documents.Button3, kStandby + ".rtf"},
                                    {documents.Button4, kThermostats + ".rtf"},
                                    {documents.Button10, QStringLiteral("Анализ.rtf")},
                                    {documents.Button8, QStringLiteral("Классификация.rtf")},
                                    {documents.Button9, QStringLiteral("Расчет.rtf")},
                                    {documents.Button7, QStringLiteral("Отчет по мероприятиям.rtf")}})
        expectRefused(p, *button, document, kMonthly);
    p.messages().clear();
    click(*monthly.Button6); // "Далее"
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(monthly.visible());

    click(*monthly.Button4); // "Расчет"
    const double consumption = figure(monthly.Edit24->text());
    const double normative = figure(monthly.Edit30->text());
    ASSERT_GT(consumption, 0);
    click(*monthly.Button6);
    click(*program().form11().Button1);
    ASSERT_NO_FATAL_FAILURE(handOn(p, {5, 6}));
    const QString at18 = made(p, *documents.Button3, kStandby + ".rtf");
    EXPECT_TRUE(at18.contains("в рабочее время: 18 °С")) << at18.toStdString();
    EXPECT_EQ(after(at18, "Превышение фактического потребления над расчетно-нормативным: "),
              kv::floatToStr(kv::roundExt1(100 - normative * 100 / consumption)))
        << at18.toStdString();
    EXPECT_NE(after(at18, "Превышение фактического потребления над расчетно-нормативным: "),
              after(at21, "Превышение фактического потребления над расчетно-нормативным: "));
    EXPECT_EQ(after(at18, kMoney), program().form15().row(5).money->text());
}

// The audited year saved anew in the input window while the building calculation is
// open (January 184 → 300 Gcal): every step after it, the technical-economic window and
// every document and section made from the year before are refused or no longer
// offered; the monthly step's "Расчет" calculates the stored year; a restart keeps it.
TEST(ChainRoad, AuditedYearSavedWhileTheBuildingCalculationIsOpen)
{
    TestProgram p;
    ASSERT_NO_FATAL_FAILURE(walkToTheList(p));
    ASSERT_NO_FATAL_FAILURE(handOn(p, {5, 6}));
    TForm52& documents = program().form52();
    TForm9& monthly = program().form9();
    TForm15& teo = program().form15();
    EXPECT_EQ(monthly.Edit24->text(), "1000");
    const QString potentialOf1000 = monthly.Edit28->text();
    made(p, *documents.Button10, QStringLiteral("Анализ.rtf"));
    made(p, *documents.Button4, kThermostats + ".rtf");
    made(p, *documents.Button7, QStringLiteral("Отчет по мероприятиям.rtf"));

    openInput(p);
    type(*form55().consumptionFields()[0], "300");
    click(*form55().Button4);
    click(*form60().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*form55().Button1); // "Выход"

    EXPECT_EQ(monthly.Edit24->text(), "");
    EXPECT_EQ(teo.row(6).money->text(), "");
    for (auto [button, document] : {std::pair{documents.Button10, QStringLiteral("Анализ.rtf")},
                                    {documents.Button4, kThermostats + ".rtf"},
                                    {documents.Button7, QStringLiteral("Отчет по мероприятиям.rtf")}})
        expectRefused(p, *button, document, kMonthly);
    // The general report offers none of the sections made from the year before.
    teo.Button10Click();
    TForm53& general = program().form53();
    ASSERT_TRUE(general.visible());
    for (kv::CheckBox* b : {general.CheckBox3, general.CheckBox7, general.CheckBox9})
        EXPECT_FALSE(b->enabled()) << b->caption().toStdString();
    EXPECT_TRUE(general.Label3->caption().startsWith("Составлены до изменения данных объекта"))
        << general.Label3->caption().toStdString();
    click(*general.Button1);
    // Neither the technical-economic window nor the measures list calculates or hands
    // on anything from the year before.
    p.messages().clear();
    click(*teo.Button3); // "Расчет"
    ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(p.messages().last().startsWith("Расчет: ")) << p.messages().last().toStdString();
    EXPECT_TRUE(p.messages().last().contains("«" + kMonthly + "»")) << p.messages().last().toStdString();
    click(*teo.Button1); // back to the measures list
    TForm12& list = program().form12();
    ASSERT_TRUE(list.visible());
    for (kv::Button* b : {list.Button2, list.Button8}) { // "Расчет", "Далее"
        SCOPED_TRACE(b->caption().toStdString());
        p.messages().clear();
        click(*b);
        ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join("|").toStdString();
        EXPECT_TRUE(p.messages().last().contains("«" + kMonthly + "»")) << p.messages().last().toStdString();
        EXPECT_TRUE(list.visible());
        EXPECT_FALSE(teo.visible());
    }

    // The steps replayed: the stored year is calculated.
    ASSERT_NO_FATAL_FAILURE(backTo(monthly));
    click(*monthly.Button4);
    EXPECT_EQ(monthly.Edit14->text(), "300"); // January
    EXPECT_EQ(monthly.Edit24->text(), "1116");
    // More heat metered over the same normative consumption: a greater potential.
    EXPECT_GT(figure(monthly.Edit28->text()), figure(potentialOf1000)) << monthly.Edit28->text().toStdString();
    click(*monthly.Button6);
    click(*program().form11().Button1);
    ASSERT_NO_FATAL_FAILURE(handOn(p, {5, 6}));
    const QString analysis = made(p, *documents.Button10, QStringLiteral("Анализ.rtf"));
    EXPECT_EQ(after(analysis, "Фактическое потребление тепловой энергии за отопительный период: "), "1116");
    const QString thermostats = made(p, *documents.Button4, kThermostats + ".rtf");
    EXPECT_EQ(after(thermostats, kMoney), teo.row(6).money->text());
    const QString measures = made(p, *documents.Button7, QStringLiteral("Отчет по мероприятиям.rtf"));
    EXPECT_FALSE(measures.isEmpty());
    // The general report joins the sections made anew, all of the stored year.
    teo.Button10Click();
    for (kv::CheckBox* b : {general.CheckBox3, general.CheckBox7, general.CheckBox9}) {
        EXPECT_TRUE(b->enabled()) << b->caption().toStdString();
        setTick(*b, true);
    }
    EXPECT_EQ(general.Label3->caption(), "");
    const QString report = made(p, *general.Button2, QStringLiteral("Отчет.rtf"));
    EXPECT_EQ(after(report, "Фактическое потребление тепловой энергии за отопительный период: "), "1116");
    EXPECT_FALSE(report.contains(": 1000 Гкал")) << report.toStdString();
    click(*general.Button1);

    // Another day the stored year is the one shown and calculated.
    p.restart();
    walkToMeasuresList(p);
    EXPECT_EQ(program().form9().Edit14->text(), "300");
    EXPECT_EQ(program().form9().Edit24->text(), "1116");
}
