// The closed-scheme report: the road from the menu to Doc/Мероприятие_G1.rtf, its
// values and tables, the calculator's hand-over, the gates (no saving, steps not
// done, refused payback inputs), the report without a chosen pump, and the isolation of
// the closed scheme's saving record from the other hot-water measures.
#include "app/viz.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/support/report_templates.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using namespace kvtest;

namespace {

const QString kNoSaving = QStringLiteral("Составление отчета не возможно.\rНекорректно введены данные для расчета");
const QString kNotAllChosen =
    QStringLiteral("Составление отчета не возможно.\rВыбраны не все параметры по затратам и подбору оборудования");

QString reportText(TestProgram& p)
{
    return kv::RtfDocument::load(p.path("Doc/Мероприятие_G1.rtf")).plainText();
}

// Saving of mode 2: metered 1250 Gcal, 60 → 50 °C, k 1 → 250 Gcal.
void savingOf250()
{
    click(*form76().Button17);
    TForm80& f = form80();
    ASSERT_TRUE(f.RadioButton4->userClick());
    type(*f.Edit16, "1250");
    type(*f.Edit17, "1");
    click(*f.Button1);
    ASSERT_EQ(f.Edit21->text(), "250");
    click(*f.Button2);
}

// The whole measure for heating 2, ventilation 0,1, hot water `load` (Gcal/h): saving
// 250 Gcal, tariff 1200, design 20000, works 420000 and the pump's 10000 (450000).
void measure(TestProgram& p, const QString& heating, const QString& load, const QString& length = "150",
             const QString& worst = "100")
{
    openClosedScheme(heating, "0,1", load);
    savingOf250();
    exchangersAndPump(length, worst);
    costs("1200", "20000", "420000");
    ASSERT_EQ(pv().closedSchemeState, 3);
    ASSERT_EQ(form78().Edit25->text(), "450000") << p.messages().texts().join("|").toStdString();
    form76().ComboBox17->setItemIndex(1); // 2013
}

// The document converts to PDF with LibreOffice (skipped where it is not installed).
void convertsWithLibreOffice(TestProgram& p)
{
    if (officeConverter().isEmpty())
        return;
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(p.path("Doc/Мероприятие_G1.rtf"), out.path()), out.path() + "/Мероприятие_G1.pdf");
}

TEST(ClosedSchemeReport, OneStageReportWithItsPayback)
{
    TestProgram p;
    measure(p, "2", "0,3");
    ASSERT_EQ(pv().hwsScheme, 1);
    p.messages().clear();
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_G1.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/G1.rtf")));
    // The calculator got the saving and the cost in thousand roubles.
    TForm39& calc = program().form39();
    EXPECT_EQ(calc.Edit2->text(), "250");
    EXPECT_EQ(calc.Edit3->text(), "450");
    EXPECT_EQ(pv().closedSchemeSaving.paybackCost, 450);
    const QString text = reportText(p);
    for (const QString& expected : QStringList{
             "это 300000 руб.", "Экономия в денежном выражении: 300 тыс. руб.", "Простой срок окупаемости: 1,5 лет",
             "Капитальные затраты составят 450 тыс. руб.", "Затраты на внедрение: 450 тыс. руб.",
             "Срок окупаемости с учетом роста тарифов: " + calc.Edit6->text() + " лет",
             "ожидаемая экономия составит 250 Гкал", "по факту потребления ГВС.",
             "Схема с предвключенным подогревателем ГВС (схема № 1)", "Длина системы ГВС L = 150 м",
             "Фактическая температура горячей воды до изменения схемы\t60",
             "Коэффициент часовой неравномерности теплопотребления\t2,4", "Предлагаемый к установке тип ТО\t"
                 + form76().ComboBox3->text(),
             "Циркуляционный насос\t1\t10000\t10000", "Строительно-монтажные работы\t1\t420000\t420000",
             "ИТОГО\t\t\t450000", "Выбран насос " + form77().Label6->caption()})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    // No exchanger was priced: the short payback is said to leave them out. The
    // measure is one of three alternatives on the same hot water.
    EXPECT_TRUE(text.contains("Цена теплообменников не задана: затраты и срок окупаемости рассчитаны без "
                              "стоимости теплообменников.")) << text.toStdString();
    EXPECT_TRUE(text.contains("их экономия не суммируется")) << text.toStdString();
    // The two circulation figures "по длине системы" name the factor between them:
    // 0,9 m³/h at 6 l/h a metre, and with the reserve 1,5 (9 l/h a metre) 1,4 t/h.
    EXPECT_TRUE(text.contains("объем циркуляции по длине системы (6 л/ч на метр) 0,9 м³/ч.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Расход циркуляции по длине системы с коэффициентом запаса 1,5 (объем циркуляции × 1,5, "
                              "т. е. 9 л/ч на метр; 1 м³ воды принят за 1 т): 1,4 т/ч"))
        << text.toStdString();
    // A zero input is left out of the inputs table (mode 2 has no days).
    EXPECT_FALSE(text.contains("Количество дней работы ГВС")) << text.toStdString();
    const ReportScript script = form76().reportScript(calc.Edit6->text());
    EXPECT_TRUE(templateMatches(p.path("form/otch17.rtf"), script));
    for (const char* set : {"Form1/otch17.rtf", "Form2/otch17.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));
    convertsWithLibreOffice(p);
}

TEST(ClosedSchemeReport, TwoStageReportAndLibreOffice)
{
    TestProgram p;
    measure(p, "1", "0,5", "400", "250");
    ASSERT_EQ(pv().hwsScheme, 3);
    // Stage prices 120000 and 80000 replace the works.
    click(*form76().Button13);
    TForm78& c = form78();
    EXPECT_EQ(c.Edit8->text(), "0");
    click(*c.Button1);
    form76().Edit24->setText("120000");
    form76().Edit26->setText("80000");
    click(*form76().Button13);
    EXPECT_EQ(c.Edit8->text(), "200000");
    type(*c.Edit18, "220000");
    ASSERT_EQ(c.Edit25->text(), "450000");
    click(*c.Button1);
    p.messages().clear();
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = reportText(p);
    for (const QString& expected :
         QStringList{"Затраты на теплообменное оборудование I ступень\t1\t120000\t120000",
                     "Затраты на теплообменное оборудование II ступень\t1\t80000\t80000",
                     "Предлагаемый к установке тип ТО I ступени\t" + form76().ComboBox8->text(),
                     "Предлагаемый к установке тип ТО II ступени\t" + form76().ComboBox7->text(),
                     "Двухступенчатая последовательная схема включения подогревателей (схема № 3)",
                     "ИТОГО\t\t\t450000"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    EXPECT_FALSE(text.contains("не задана")) << text.toStdString();
    convertsWithLibreOffice(p);

    // One stage without its price is named.
    form76().Edit26->setText("0");
    click(*form76().Button13);
    click(*c.Button1);
    p.messages().clear();
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(reportText(p).contains("Цена теплообменника II ступени не задана")) << reportText(p).toStdString();
}

TEST(ClosedSchemeReport, OnlyTheClosedSchemesOwnSavingIsReported)
{
    TestProgram p;
    openClosedScheme("10", "0,1", "1");
    click(*form76().Button17);
    click(*form80().Button1);
    ASSERT_EQ(form80().Edit21->text(), "342,4");
    click(*form80().Button2);
    exchangersAndPump("150", "125");
    costs("1200", "20000", "0");
    // A valve or mixer calculation fills its own record, never this one.
    for (THwsSavingRecord* other : {&pv().valveSaving, &pv().mixerSaving}) {
        other->mode = 3;
        other->values.fill(999);
        other->captions.fill("чужая подпись");
    }
    form76().ComboBox17->setItemIndex(1);
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = reportText(p);
    EXPECT_TRUE(text.contains("ожидаемая экономия составит 342,4 Гкал")) << text.toStdString();
    EXPECT_TRUE(text.contains("Расчетно-максимальная нагрузка, Гкал/ч\t1")) << text.toStdString();
    EXPECT_FALSE(text.contains("999")) << text.toStdString();
    EXPECT_FALSE(text.contains("чужая подпись")) << text.toStdString();
    EXPECT_EQ(program().form39().Edit2->text(), "342,4");
}

TEST(ClosedSchemeReport, GatesWriteNothing)
{
    struct Case {
        const char* what;
        std::function<void(TestProgram&)> change;
        QString message;
    } cases[] = {
        {"no saving", [](TestProgram&) { pv().closedSchemeSaving.mode = 0; }, kNoSaving},
        {"costs not confirmed", [](TestProgram&) { pv().closedSchemeState = 2; }, kNotAllChosen},
        {"base year not before the implementation year",
         [](TestProgram&) { form76().ComboBox16->setItemIndex(5); },
         "Расчетный базовый год не может быть\rбольше или равен году реализации мероприятия"},
        // The sheet's own word for a tariff that is not there, as the other measures say.
        {"tariff 0", [](TestProgram&) { form78().Edit19->setText("0"); }, "Укажите тариф на тепловую энергию"},
        {"tariff 0,0", [](TestProgram&) { form78().Edit19->setText("0,0"); }, "Укажите тариф на тепловую энергию"},
        {"tariff no number", [](TestProgram&) { form78().Edit19->setText("12,3,4"); },
         "Укажите тариф на тепловую энергию"},
        {"saving rounded to 0",
         [](TestProgram&) {
             click(*form76().Button17);
             type(*form80().Edit16, "0,1");
             click(*form80().Button1);
             ASSERT_EQ(pv().closedSchemeSaving.mode, 2);
             ASSERT_EQ(form80().Edit21->text(), "0");
             click(*form80().Button2);
         },
         kNoSaving},
    };
    for (const Case& c : cases) {
        TestProgram p;
        measure(p, "2", "0,3");
        // An earlier run's payback stays out of this one.
        program().form39().Edit6->setText("99");
        c.change(p);
        p.messages().clear();
        click(*form76().Button14);
        ASSERT_FALSE(p.messages().empty()) << c.what;
        EXPECT_EQ(p.messages().last(), c.message) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_G1.rtf"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/G1.rtf"))) << c.what;
        EXPECT_EQ(program().form39().Edit6->text(), "99") << c.what;
    }
}

TEST(ClosedSchemeReport, HalfAGigacaloriePerHourFindsItsPumpAndIsReported)
{
    TestProgram p;
    // Hot water up to a fifth of the heating load: the single-stage scheme.
    openClosedScheme("3", "0,1", "0,5");
    savingOf250();
    click(*form76().Button15);
    ASSERT_EQ(pv().hwsScheme, 1);
    ASSERT_GT(form76().ComboBox3->count(), 0);
    click(*form76().Button12);
    TForm77& f = form77();
    type(*f.Edit1, "150");
    type(*f.Edit2, "100");
    click(*f.Button2);
    TForm19& f19 = program().form19();
    ASSERT_TRUE(f19.visible());
    // 1,4 × the heated water of 0,5 Gcal/h at 3 m (100 m of the worst line).
    EXPECT_EQ(f19.Edit3->text(), "14,04");
    EXPECT_EQ(f19.Edit4->text(), "3");
    ASSERT_FALSE(DM->ngr->isEmpty());
    const QString price = DM->ngrZn->asString();
    click(*f19.Button8);
    ASSERT_TRUE(f.pumpChosen());
    EXPECT_EQ(f.Label7->caption(), "Ориентировочная цена " + price + " руб.");
    EXPECT_TRUE(QRegularExpression("^Ориентировочная цена \\d+ руб\\.$").match(f.Label7->caption()).hasMatch())
        << f.Label7->caption().toStdString();
    click(*f.Button1);
    costs("1200", "20000", "420000");
    ASSERT_EQ(pv().closedSchemeState, 3);
    form76().ComboBox17->setItemIndex(1);
    p.messages().clear();
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = reportText(p);
    EXPECT_TRUE(text.contains("Выбран насос " + f.Label6->caption())) << text.toStdString();
    EXPECT_EQ(text.count(QChar(0xFFFC)), 2) << "the pump's picture and the chart";
}

TEST(ClosedSchemeReport, WithoutAChosenPumpTheReportNamesNoneAndHasNoPicture)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    savingOf250();
    click(*form76().Button15);
    click(*form76().Button12);
    // The pump window left without a selection: its start price stands.
    TForm77& f = form77();
    ASSERT_TRUE(f.visible());
    click(*f.Button1);
    ASSERT_EQ(pv().closedSchemeState, 2);
    ASSERT_FALSE(f.pumpChosen());
    // A picture left by an earlier pass is not this visit's pump.
    writeFileBytes(p.path("Doc/ngv.bmp"), "old");
    costs("1200", "20000", "420000");
    ASSERT_EQ(pv().closedSchemeState, 3);
    form76().ComboBox17->setItemIndex(1);
    p.messages().clear();
    click(*form76().Button14);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = reportText(p);
    for (const QString& expected : {QStringLiteral("Выбран насос (не определен)"),
                                    QStringLiteral("Циркуляционный насос\t1\t10000\t10000")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    EXPECT_EQ(text.count(QChar(0xFFFC)), 1) << "the chart only";
    // Both forms of the script keep the template's order.
    const ReportScript script = form76().reportScript(program().form39().Edit6->text());
    EXPECT_TRUE(templateMatches(p.path("form/otch17.rtf"), script));
}

TEST(ClosedSchemeReport, RoadFromTheHotWaterWindow)
{
    TestProgram p;
    measure(p, "2", "0,3");
    click(*form76().Button14);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_G1.rtf")));
    click(*form76().Button4);
    EXPECT_TRUE(program().form59().visible());
    // The menu's button shows a fresh window again.
    form75().show();
    click(*form75().Button2);
    EXPECT_TRUE(form76().visible());
    EXPECT_EQ(pv().closedSchemeState, 0);
    EXPECT_EQ(pv().hwsScheme, 0);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
}

} // namespace

// The payback calculator of the tasks list open beside the measure: the document works
// its payback out with the calculator and leaves it showing what was typed there and
// what it calculated from that.
TEST(ClosedSchemeReport, LeavesThePaybackToolOpenBesideAsItWas)
{
    TestProgram p;
    measure(p, "2", "0,3");
    click(*p.form1().N3);
    choose(*program().form20().ListBox1, "Расчет срока окупаемости");
    TForm39& calc = program().form39();
    ASSERT_TRUE(calc.visible());
    type(*calc.Edit1, "1500");
    type(*calc.Edit2, "100");
    type(*calc.Edit3, "300");
    click(*calc.Button1);
    const auto shown = [&] {
        QStringList texts;
        for (const kv::Edit* e : {calc.Edit1, calc.Edit2, calc.Edit3, calc.Edit4, calc.Edit5, calc.Edit6, calc.Edit7})
            texts << e->text();
        for (const kv::ComboBox* c : {calc.ComboBox1, calc.ComboBox2, calc.ComboBox3})
            texts << c->text();
        return texts;
    };
    const QStringList typed = shown();
    ASSERT_FALSE(calc.Edit6->text().isEmpty()) << p.messages().texts().join("|").toStdString();
    p.messages().clear();

    click(*form76().Button14);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_G1.rtf"))) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(reportText(p).contains("Затраты на внедрение: 450 тыс. руб."));
    EXPECT_TRUE(calc.visible());
    EXPECT_EQ(shown(), typed);
}
