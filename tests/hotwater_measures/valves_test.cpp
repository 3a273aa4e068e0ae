// The thermostatic-valve measure: its four modes into its own saving record, the
// refused inputs, the pump duty point handed to the catalog, the cost sheet and the
// report with its payback.
#include "data/dm.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/hostile.h"
#include "tests/support/report_templates.h"
#include "tests/hotwater_measures/valves_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm81& pumps() { return program().form81(); }
TForm83& costs() { return program().form83(); }

QStringList results() { return {valves().Edit7->text(), valves().Edit21->text()}; }

QStringList slotTexts(int from, int to)
{
    QStringList s;
    for (int i = from; i <= to; ++i)
        s << kv::floatToStr(pv().valveSaving.values[std::size_t(i)]);
    return s;
}

TEST(Valves, HeatingPeriodByTheLoad)
{
    TestProgram p;
    pv().mixerSaving.values[11] = 999;
    pv().closedSchemeSaving.mode = 3;
    openValves("0,1", false);
    EXPECT_TRUE(valves().GroupBox3->visible());
    EXPECT_FALSE(valves().Edit20->visible());
    EXPECT_EQ(valves().Edit2->text(), "0,1");
    click(*valves().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(), QStringList({"24,4", "52,2"}));
    EXPECT_EQ(slotTexts(9, 11), QStringList({"16", "34,2", "214"}));
    EXPECT_EQ(slotTexts(0, 8), QStringList({"5", "0", "214", "0", "0,1", "0,8", "0", "60", "50"}));
    EXPECT_EQ(pv().valveSaving.mode, 1);
    EXPECT_EQ(pv().valveSaving.captions[4], "Расчетно-максимальная нагрузка, Гкал/ч");
    // The other measures' records are their own.
    EXPECT_EQ(pv().mixerSaving.values[11], 999);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 3);
}

TEST(Valves, YearByTheLoadAndTheMeteredModes)
{
    TestProgram p;
    openValves("0,5", true);
    TForm82& f = valves();
    EXPECT_TRUE(f.GroupBox4->visible());
    EXPECT_TRUE(f.Edit20->visible());
    type(*f.Edit6, "5");
    type(*f.Edit20, "15");
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(), QStringList({"25,8", "396,8"}));
    EXPECT_EQ(slotTexts(9, 11), QStringList({"17,4", "267,7", "1537,2"}));
    EXPECT_EQ(pv().valveSaving.mode, 3);

    // Metered consumption of the year: the measured heat comes in, the caption changes.
    pv().actualHwsHeat = 100;
    ASSERT_TRUE(f.RadioButton4->userClick());
    EXPECT_TRUE(f.GroupBox5->visible());
    EXPECT_EQ(results(), QStringList({"", ""}));
    EXPECT_EQ(f.Edit16->text(), "100");
    click(*f.Button1);
    EXPECT_EQ(results(), QStringList({"26,2", "26,2"}));
    EXPECT_EQ(pv().valveSaving.mode, 4);
    EXPECT_EQ(pv().valveSaving.captions[4], "Фактическое потребление горячей воды, Гкал");
    // Equal temperatures: the further 8,4 % shown, but no valid saving.
    type(*f.Edit19, "60");
    click(*f.Button1);
    EXPECT_EQ(results(), QStringList({"8,4", "8,4"}));
    EXPECT_EQ(pv().valveSaving.mode, 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Valves, RefusedInputsEmptyTheResults)
{
    const QString bad = "Ввод исходных параметров задан не корректно!";
    const QString kcn = "Коэффициент часовой неравномерности должен быть больше нуля";
    struct Case {
        const char* what;
        bool year;
        std::function<void(TForm82&)> change;
        QString message;
    } cases[] = {
        {"cold water 55", false, [](TForm82& f) { type(*f.Edit6, "55"); }, bad},
        {"no days in the year", true, [](TForm82& f) { type(*f.Edit9, "0"); }, bad},
        {"winter water 55 in the year", true, [](TForm82& f) { type(*f.Edit6, "55"); }, bad},
        {"mean of 50 and 60 in the metered year",
         true,
         [](TForm82& f) {
             f.RadioButton4->userClick();
             type(*f.Edit16, "100");
             type(*f.Edit6, "50");
             type(*f.Edit20, "60");
         },
         bad},
        {"coefficient 0, heating period", false, [](TForm82&) { pv().hourlyNonuniformityCoefficients[3] = 0; }, kcn},
        {"coefficient 0, year", true, [](TForm82&) { pv().hourlyNonuniformityCoefficients[3] = 0; }, kcn},
    };
    for (const Case& c : cases) {
        TestProgram p;
        openValves("0,1", c.year);
        click(*valves().Button1);
        ASSERT_GT(pv().valveSaving.mode, 0) << c.what;
        c.change(valves());
        if (valves().RadioButton4->checked())
            click(*valves().Button1);
        p.messages().clear();
        click(*valves().Button1);
        EXPECT_EQ(p.messages().last(), c.message) << c.what;
        EXPECT_EQ(pv().valveSaving.mode, 0) << c.what;
        EXPECT_EQ(results(), QStringList({"", ""})) << c.what;
    }
    // The metered modes do not use the coefficient.
    TestProgram p;
    openValves("0,1", false, 0);
    ASSERT_TRUE(valves().RadioButton4->userClick());
    type(*valves().Edit16, "100");
    click(*valves().Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(pv().valveSaving.mode, 2);
}

TEST(Valves, HostileValuesInEveryField)
{
    TestProgram p;
    TForm82& f = valves();
    HostileWindow w;
    w.form = &f;
    w.open = [&] {
        const std::pair<kv::Edit*, const char*> start[] = {{f.Edit6, "5"},  {f.Edit1, "214"}, {f.Edit3, "0,8"},
                                                            {f.Edit4, "60"}, {f.Edit5, "50"},  {f.Edit22, "150"}};
        for (const auto& [edit, text] : start)
            edit->setText(text);
        openValves("0,1", false);
    };
    w.fields = {f.Edit23, f.Edit6, f.Edit1, f.Edit3, f.Edit4, f.Edit5};
    w.buttons = {f.Button1, f.Button4};
    const QStringList faults = runHostile(w, p.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The modes' load fields take only a load the field converts to; any other text
// leaves them as they were and "Расчет" refuses it from the field the user sees.
TEST(Valves, LoadFieldsMirrorOnlyAcceptableLoads)
{
    TestProgram p;
    TForm82& f = valves();
    for (const bool year : {false, true}) {
        openValves("0,1", year);
        click(*f.Button1);
        const QStringList before = results();
        ASSERT_FALSE(before[0].isEmpty()) << p.messages().texts().join("|").toStdString();
        for (const char* text : {"nan", "inf", "1E308", "", "1,2,3"}) {
            p.messages().clear();
            paste(*f.Edit23, text);
            EXPECT_EQ(f.Edit2->text(), "0,1") << text;
            EXPECT_EQ(f.Edit11->text(), "0,1") << text;
            click(*f.Button1);
            ASSERT_FALSE(p.messages().empty()) << text;
            EXPECT_TRUE(isRefusal(p.messages().last())) << text << ": " << p.messages().last().toStdString();
            // The saving of the load before went as another text was pasted.
            EXPECT_EQ(results(), QStringList({"", ""})) << text;
        }
        paste(*f.Edit23, "0,2");
        EXPECT_EQ(f.Edit2->text(), "0,2");
        EXPECT_EQ(f.Edit11->text(), "0,2");
    }
}

TEST(Valves, BaseNotAboveZero)
{
    TestProgram p;
    openValves("0", false);
    click(*valves().Button1);
    EXPECT_EQ(p.messages().last(), "Расчетно-максимальная нагрузка должна быть больше нуля\r"
                                   "Произведите расчет еще раз с положительным значением нагрузки");
    EXPECT_EQ(pv().valveSaving.mode, 0);
    ASSERT_TRUE(valves().RadioButton4->userClick());
    // Below 0 it is no metered use at all: refused as typed, under its caption.
    type(*valves().Edit16, "-5");
    click(*valves().Button1);
    EXPECT_EQ(p.messages().last(), "Поле «Фактическое потребление, Гкал» — -5, а оно от 0 до 1000000000");
    EXPECT_EQ(pv().valveSaving.mode, 0);
    type(*valves().Edit16, "0");
    click(*valves().Button1);
    EXPECT_EQ(p.messages().last(), "Фактическое потребление должно быть больше нуля\r"
                                   "Произведите расчет еще раз с положительным значением фактического потребления");
    EXPECT_EQ(pv().valveSaving.mode, 0);
    // A text that is not a number changes nothing; the saving of the coefficient before
    // went as it was typed.
    type(*valves().Edit16, "100");
    click(*valves().Button1);
    ASSERT_EQ(pv().valveSaving.mode, 2);
    type(*valves().Edit17, "x");
    EXPECT_EQ(pv().valveSaving.mode, 0);
    click(*valves().Button1);
    EXPECT_EQ(pv().valveSaving.mode, 0);
    EXPECT_EQ(slotTexts(11, 11), QStringList({"100"}));
}

TEST(Valves, PumpSelectionHandsTheDutyPointToTheCatalog)
{
    TestProgram p;
    openValves("0,3", false);
    click(*valves().Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(pumps().visible());
    EXPECT_EQ(pumps().Edit1->text(), "7");
    EXPECT_EQ(pumps().Edit2->text(), "4,5");
    EXPECT_EQ(pumps().ComboBox2->text(), "согласно критериям");
    EXPECT_EQ(pv().pumpKindFilter, 8);
    EXPECT_EQ(pumps().ComboBox3->items(), QStringList({"ЭЦН-2 32-100", "ЭЦН-2Ф 40-80", "ЭЦН-3 32-80"}));
    // No load: the catalog refuses the flow of 0 and stays closed.
    pumps().close();
    valves().Edit23->setText("0");
    click(*valves().Button4);
    EXPECT_EQ(p.messages().last(), "Ввод исходных параметров задан не корректно!");
    EXPECT_FALSE(pumps().visible());
}

// "Подбор насоса", the first pump the catalog offers, "Выбор".
void choosePump()
{
    click(*valves().Button4);
    ASSERT_TRUE(pumps().visible());
    click(*pumps().Button12);
    ASSERT_FALSE(pumps().visible());
}

TEST(ValveCosts, SheetTotalAndTariff)
{
    TestProgram p;
    openValves("0,1", false);
    TForm83& c = costs();
    EXPECT_EQ(c.Label10->caption(), "(не определен)");
    choosePump();
    click(*valves().Button5);
    ASSERT_TRUE(c.visible());
    EXPECT_EQ(c.Edit25->text(), "0");
    EXPECT_FALSE(c.Edit10->visible());
    type(*c.Edit7, "20000");
    EXPECT_EQ(c.Edit25->text(), "20000");
    type(*c.Edit3, "10");
    type(*c.Edit19, "7900");
    EXPECT_EQ(c.Edit25->text(), "99000"); // Ду15: 10 × 7900 = 79000 more
    // A price emptied at once keeps the row; a text that is not a number too. The total
    // is no longer the fields' then, and is not shown.
    paste(*c.Edit19, "");
    EXPECT_EQ(c.Edit25->text(), "");
    EXPECT_EQ(pv().valveCostSheet.prices[1], 7900);
    paste(*c.Edit3, "x");
    EXPECT_EQ(pv().valveCostSheet.quantities[1], 10);
    EXPECT_EQ(c.Edit25->text(), "");
    type(*c.Edit3, "10");
    EXPECT_EQ(c.Edit25->text(), "");
    type(*c.Edit19, "7900");
    EXPECT_EQ(c.Edit25->text(), "99000");

    for (const char* tariff : {"", "0", "0,0"}) {
        type(*c.Edit32, tariff);
        click(*c.Button1);
        EXPECT_EQ(p.messages().last(), "Укажите тариф") << tariff;
        EXPECT_TRUE(c.visible()) << tariff;
    }
    type(*c.Edit2, "Воздухоотводчики");
    type(*c.Edit32, "1100");
    click(*c.Button1);
    EXPECT_FALSE(c.visible());
    EXPECT_EQ(pv().valveCostSheet.captions[10], "Воздухоотводчики");
    EXPECT_EQ(pv().valveCostSheet.total(), 99000);
    // "Расчет затрат" again rereads every row and the captions.
    click(*valves().Button5);
    EXPECT_EQ(pv().valveCostSheet.captions[10], "Другое оборудование");
    EXPECT_EQ(c.Edit25->text(), "99000");
}

// The year measure of 0,5 Gcal/h with costs of 220000 roubles and a tariff of 1100.
void yearMeasureWithCosts(TestProgram& p)
{
    openValves("0,5", true);
    TForm82& f = valves();
    click(*f.Button1);
    click(*f.Button4);
    ASSERT_TRUE(pumps().visible());
    ASSERT_EQ(pumps().DBEdit1->text(), "ЭЦН-2Ф 40-120");
    click(*pumps().Button12);
    ASSERT_FALSE(pumps().visible());
    click(*f.Button5);
    TForm83& c = costs();
    type(*c.Edit7, "20000");
    type(*c.Edit3, "10");
    type(*c.Edit19, "7900");
    type(*c.Edit15, "2");
    type(*c.Edit22, "8450");
    type(*c.Edit12, "60000");
    type(*c.Edit26, "5000");
    type(*c.Edit18, "39100");
    type(*c.Edit32, "1100");
    ASSERT_EQ(c.Edit25->text(), "220000");
    click(*c.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(ValveReport, WritesTheMeasureWithThePumpAndThePayback)
{
    TestProgram p;
    yearMeasureWithCosts(p);
    EXPECT_EQ(costs().Label10->caption(), "ЭЦН-2Ф 40-120");
    EXPECT_EQ(costs().Edit6->text(), "89700");
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/nga.bmp")));
    click(*valves().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString path = p.path("Doc/Мероприятие_G2.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/G2.rtf")));
    EXPECT_EQ(pv().valveSaving.paybackSaving, 396.8);
    EXPECT_EQ(pv().valveSaving.paybackCost, 220);
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected : QStringList{
             "Температура холодной воды в зимний период\t5", "Температура холодной воды в летний период\t15",
             "Количество дней работы ГВС в году\t360",
             "Коэффициент часовой неравномерности теплопотребления\t2,4", "линии системы ГВС 150 м",
             "Расход циркуляции 11,66 м³/ч.", "Выбран насос ЭЦН-2Ф 40-120 стоимостью 60000 руб.",
             "Характеристика насоса ЭЦН-2Ф 40-120", "экономию 267,66 Гкал", "или 129,12 Гкал; всего 396,8 Гкал",
             "составит 436480 руб.", "клапанов: 12 шт.",
             "MTCV Термостатический балансировочный клапан Ду15\t10\t7900\t79000",
             "Строительно-монтажные работы\t1\t39100\t39100\nИТОГО\t\t\t220000",
             "Затраты на мероприятие: 220 тыс. руб.", "выражении: 436,5 тыс. руб.",
             "Простой срок окупаемости: 0,5 лет", "их экономия не суммируется."})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The circulation flow is the one the pump was chosen for, as the pump window
    // showed it.
    EXPECT_EQ(program().form81().Edit1->text(), "11,66");
    EXPECT_FALSE(text.contains("Годовое")) << text.toStdString();
    EXPECT_FALSE(text.contains("взято по факту")) << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    EXPECT_EQ(text.count(QChar(0xFFFC)), 2) << "the pump's picture and the chart";

    const gvsk::ValveReportFigures figures = gvsk::valveReportFigures(267.66 / 1537.2, 1537.2, 1100, 220000);
    for (bool chosen : {true, false}) {
        valves().pumpChosen = chosen;
        const ReportScript script = valves().reportScript(figures, 1100, "0,6");
        EXPECT_TRUE(templateMatches(p.path("form/otch18.rtf"), script));
        for (const char* set : {"Form1/otch18.rtf", "Form2/otch18.rtf"})
            EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));
    }
}

// Without "Подбор насоса" in this opening of the window the costs and the report are
// refused, naming that step: before, the document said "Выбран насос (не определен)
// стоимостью 0 руб.", still added the pump's further 8,4 % and gave a payback on
// costs without the pump. A pump chosen from the main menu's catalog before the
// measure was opened does not count.
TEST(ValveReport, CostsAndReportWaitForThePumpStep)
{
    TestProgram p;
    click(*p.form1().N32);
    ASSERT_TRUE(pumps().visible());
    click(*pumps().Button12);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/nga.bmp")));
    // Browsed as a tool, the catalog chooses for no measure: the cost sheet keeps none.
    ASSERT_EQ(costs().Label10->caption(), "(не определен)");
    openValves("0,5", true);
    click(*valves().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    auto refused = [&p](const char* when) {
        for (kv::Button* step : {valves().Button5, valves().Button6}) {
            p.messages().clear();
            click(*step);
            EXPECT_EQ(p.messages().texts(), QStringList{TForm82::kNoPumpChosen})
                << when << ": " << step->caption().toStdString();
            EXPECT_FALSE(costs().visible()) << when;
        }
    };
    refused("the pump of the main menu's catalog");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_G2.rtf")));
    EXPECT_TRUE(TForm82::kNoPumpChosen.contains("«Подбор насоса»"));

    // The pump chosen: the costs open and the report is written with the pump.
    choosePump();
    p.messages().clear();
    click(*valves().Button5);
    ASSERT_TRUE(costs().visible());
    type(*costs().Edit7, "20000");
    type(*costs().Edit32, "1100");
    click(*costs().Button1);
    click(*valves().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Мероприятие_G2.rtf")).plainText();
    EXPECT_FALSE(text.contains("(не определен)")) << text.toStdString();
    // Its price not typed in the costs: the document says so once, under the costs,
    // not also "стоимостью 0 руб." beside the pump.
    EXPECT_TRUE(text.contains("Выбран насос " + costs().Label10->caption() + ".\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("стоимостью")) << text.toStdString();
    EXPECT_TRUE(text.contains("Цена циркуляционного насоса не задана: затраты и срок окупаемости рассчитаны без "
                              "стоимости насоса."))
        << text.toStdString();
    EXPECT_EQ(text.count(QChar(0xFFFC)), 2) << "the pump's picture and the chart";

    // The window opened again forgets the pump of its earlier opening, though the
    // cost sheet keeps its rows.
    valves().close();
    openValves("0,5", true);
    click(*valves().Button1);
    refused("opened again");
}

TEST(ValveReport, HeatingPeriodFlowOfTheReport)
{
    TestProgram p;
    openValves("0,3", false);
    click(*valves().Button1);
    choosePump();
    click(*valves().Button5);
    type(*costs().Edit7, "20000");
    type(*costs().Edit32, "1000");
    click(*costs().Button1);
    click(*valves().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Мероприятие_G2.rtf")).plainText();
    EXPECT_TRUE(text.contains("Расход циркуляции 7 м³/ч.")) << text.toStdString();
    // Mode 1: the summer temperature, the year days and the summer coefficient are left out.
    EXPECT_FALSE(text.contains("летний период")) << text.toStdString();
    EXPECT_FALSE(text.contains("в году")) << text.toStdString();
    EXPECT_TRUE(text.contains("Проектирование (включая разработку МО, ПО)\t1\t20000\t20000\nИТОГО\t\t\t20000"))
        << text.toStdString();
}

TEST(ValveReport, RefusalsWriteNothing)
{
    // The mode changed after "Расчет" is named: the saving shown went with it.
    const auto modeChanged = [](const char* inputs) {
        const QString window = "Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением";
        return QStringLiteral("Мероприятие «%1»: после «Расчет» в окне «%1» изменены исходные данные: %2.\rНажмите "
                              "«Расчет» в окне «%1»")
            .arg(window, QString::fromUtf8(inputs));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        QString message; // "" = the calculator's own
    } cases[] = {
        {"no costs", [] { costs().Edit25->setText("0"); }, "Не определены затраты на оборудование"},
        {"no calculation", [] { valves().RadioButton1->userClick(); },
         modeChanged("«отопительный», «годовое потребление»")},
        // A metered consumption below 0 is refused by "Расчет": no saving of it stands.
        {"negative base",
         [] {
             valves().RadioButton4->userClick();
             type(*valves().Edit16, "-100");
             click(*valves().Button1);
         },
         modeChanged("«максимальной нагрузке», «фактическому потреблению», «Фактическое потребление, Гкал»")},
        {"tariff 0,0", [] { costs().Edit32->setText("0,0"); }, "Укажите тариф"},
        {"base year after implementation", [] { valves().ComboBox16->setItemIndex(5); }, ""},
    };
    for (const Case& c : cases) {
        TestProgram p;
        yearMeasureWithCosts(p);
        c.change();
        p.messages().clear();
        click(*valves().Button6);
        ASSERT_FALSE(p.messages().empty()) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(p.messages().last(), c.message) << c.what;
        }
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_G2.rtf"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/G2.rtf"))) << c.what;
    }
}

TEST(ValveReport, LibreOfficeConvertsTheReport)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TestProgram p;
    yearMeasureWithCosts(p);
    click(*valves().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess lo;
    lo.start(soffice, {"-env:UserInstallation=file://" + tmp.filePath("profile"), "--headless", "--convert-to",
                       "txt:Text (encoded):UTF8", "--outdir", tmp.path(), p.path("Doc/Мероприятие_G2.rtf")});
    ASSERT_TRUE(lo.waitForFinished(600000));
    QFile out(tmp.filePath("Мероприятие_G2.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << lo.readAllStandardError().constData();
    const QString got = QString::fromUtf8(out.readAll());
    EXPECT_TRUE(got.contains("всего 396,8 Гкал")) << got.toStdString();
    EXPECT_TRUE(got.contains("220000")) << got.toStdString();
}

} // namespace
