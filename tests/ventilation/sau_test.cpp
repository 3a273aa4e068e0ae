// The ventilation measures menu and the automatic-control measure: the menu's
// sizing for once-through air, the window's own sizing with recirculation, the
// mixing unit of the catalog, the cost lines and the refusals.
#include "data/dm.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"
#include "tests/support/hostile.h"
#include "tests/support/report_templates.h"
#include "tests/ventilation/vent_support.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vent.h"

#include <functional>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }
TForm73& form73() { return program().form73(); }
TForm74& form74() { return program().form74(); }

QStringList sizing()
{
    return {form74().Edit22->text(), form74().Edit23->text(), form74().Edit24->text()};
}

TEST(VentilationMeasures, MeasuresNeedACalculation)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleObject());
    form58().show();
    click(*form58().Button6);
    EXPECT_EQ(p.messages().last(), "Для перехода к составлению мероприятий произведите расчет");
    EXPECT_FALSE(form73().visible());
}

TEST(VentilationMeasures, MenuSizesOnceThroughAirAndTheWindowRecirculation)
{
    TestProgram p;
    calculatedSample(p);
    click(*form73().Button2);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(form74().visible());
    EXPECT_FALSE(form73().visible());
    EXPECT_EQ(sizing(), QStringList({"1,1", "94,4", "0,1"}));
    EXPECT_EQ(form74().ComboBox2->text(), "130/70");
    EXPECT_EQ(form74().ComboBox13->text(), "2012");
    EXPECT_EQ(form74().ComboBox14->text(), "2013");
    EXPECT_EQ(form74().Edit12->text(), "180");
    EXPECT_EQ(form74().Edit17->text(), "0,25");
    // G = 1,02 m³/h: the first unit at or above it, priced for three-position control.
    EXPECT_EQ(form74().Label16->caption(), "СУ-2");
    EXPECT_EQ(form74().Edit4->text(), "52000");

    ASSERT_TRUE(form74().RadioButton2->userClick());
    type(*form74().Edit1, "40");
    click(*form74().Button3);
    EXPECT_EQ(sizing(), QStringList({"0,7", "56,6", "0"}));
    EXPECT_EQ(form74().Label16->caption(), "СУ-1");
    ASSERT_TRUE(form74().RadioButton4->userClick());
    EXPECT_EQ(form74().Edit4->text(), "63000");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(VentilationMeasures, CostLinesAndExit)
{
    TestProgram p;
    calculatedSample(p);
    click(*form73().Button2);
    TForm74& f = form74();
    type(*f.Edit8, "100000");
    type(*f.Edit15, "52000");
    type(*f.Edit21, "25000");
    EXPECT_EQ(f.Edit25->text(), "177000");
    EXPECT_EQ(pv().mixingUnitCostLines[2], 52000);
    ASSERT_TRUE(f.RadioButton2->userClick());
    type(*f.Edit1, "30");
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.Edit25->text(), "0");
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_FALSE(f.Edit1->visible());
    EXPECT_TRUE(f.RadioButton1->checked());
}

TEST(VentilationMeasures, Refusals)
{
    {
        // The air capacity is tested as a number: "0,0" is no capacity either.
        TestProgram p;
        calculatedSample(p);
        form58().Edit11->setText("0,0");
        click(*form73().Button2);
        EXPECT_EQ(p.messages().last(), "Для составления мероприятия необходимо указать\rпроизводительность "
                                       "вентустановок по воздуху (>0), м3/ч\rв окне \"Расчет системы вентиляции\"");
        EXPECT_FALSE(form74().visible());
        EXPECT_FALSE(form73().visible());
    }
    {
        TestProgram p;
        calculatedSample(p);
        click(*form73().Button2);
        TForm74& f = form74();
        // A share above 100 % is refused; the results stay as they were.
        ASSERT_TRUE(f.RadioButton2->userClick());
        type(*f.Edit1, "150");
        click(*f.Button3);
        EXPECT_EQ(p.messages().last(), "Доля рециркуляционного воздуха должна лежать в пределах от 0 до 100 %");
        // The sizing of the share before went when the share changed; the refused
        // click shows none of its own.
        EXPECT_EQ(sizing(), QStringList({"", "", ""}));
        // A flow above the largest unit: the message, no type and no price.
        type(*f.Edit1, "0");
        type(*f.Edit16, "200000");
        click(*f.Button3);
        EXPECT_EQ(p.messages().last(), "Расход теплоносителя 45,5 м3/ч больше, чем у самого крупного смесительного "
                                       "узла каталога\rСмесительный узел не подобран");
        EXPECT_EQ(f.Label16->caption(), "");
        EXPECT_EQ(f.Edit4->text(), "");
    }
}

// The measure of the sample: 0,25 Gcal/h, 180 days of 10 h, 15 %, 1200 roubles per
// Gcal, costs of 255000 roubles.
void fillSampleMeasure(TestProgram& p)
{
    calculatedSample(p);
    click(*form73().Button2);
    TForm74& f = form74();
    type(*f.Edit18, "П1");
    type(*f.Edit11, "1200");
    type(*f.Edit8, "100000");
    type(*f.Edit14, "50000");
    type(*f.Edit15, "30000");
    type(*f.Edit19, "25000");
    type(*f.Edit20, "50000");
    ASSERT_EQ(f.Edit25->text(), "255000");
}

TEST(AutoControlReport, WritesTheMeasureWithItsPayback)
{
    TestProgram p;
    fillSampleMeasure(p);
    TForm74& f = form74();
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString path = p.path("Doc/Мероприятие_В2.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/V2.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbm.bmp")));
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected :
         QStringList{"установка: П1", "до внедрения: 215,8 Гкал.", "за период: 32,4 Гкал.", "составит 38880 руб.",
                     "для установки П1.", "выражении: 38,9 тыс. руб.", "Простой срок окупаемости: 6,56 лет",
                     "Капитальные затраты: 255 тыс. руб.", "ИТОГО\t255000", "Смесительный узел СУ-2\t30000"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    const vent::AutoControlSaving s = vent::autoControlSaving(0.25, 180, 10, 15, 18, -3.1, -26);
    const ReportScript script = f.reportScript(s, 1200, 255000, "7,1");
    EXPECT_TRUE(templateMatches(p.path("form/otch16.rtf"), script));
    for (const char* set : {"Form1/otch16.rtf", "Form2/otch16.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));
}

TEST(AutoControlReport, RefusalsWriteNothing)
{
    const char* tariff = "Введены не все параметры для расчета\rНе задано поле «Тариф на тепловую энергию, руб./Гкал»";
    const char* reduction =
        "Введены не все параметры для расчета\rНе задано поле «Указать фактическое снижение производительности, %»";
    const char* hours = "Введены не все параметры для расчета\rНе задано поле «Кол-во часов работы вентсистемы в сутки»";
    const char* days = "Введены не все параметры для расчета\rНе задано поле «Кол-во дней работы вентустановки»";
    const char* heat =
        "Введены не все параметры для расчета\rНе задано поле «Производит. вентустановки по теплу, Гкал/ч»";
    struct Case {
        const char* what;
        std::function<void(TForm74&)> change;
        const char* message;
    } cases[] = {
        {"no name", [](TForm74& f) { f.Edit18->setText(""); },
         "Не указано наименование вентустановки. Составление отчета невозможно"},
        // A figure not given is named by its field: the first empty one in the order
        // of the window, or the one whose zero leaves nothing to pay the measure back.
        {"no tariff", [](TForm74& f) { f.Edit11->setText("0"); }, tariff},
        {"tariff 0,0", [](TForm74& f) { f.Edit11->setText("0,0"); }, tariff},
        {"tariff empty", [](TForm74& f) { f.Edit11->setText(""); }, tariff},
        {"tariff and hours empty", [](TForm74& f) {
             f.Edit13->setText("");
             f.Edit11->setText("");
         },
         tariff},
        {"no reduction", [](TForm74& f) { f.Edit10->setText("0"); }, reduction},
        {"reduction empty", [](TForm74& f) { f.Edit10->setText(""); }, reduction},
        {"no hours", [](TForm74& f) { f.Edit13->setText(""); }, hours},
        {"hours 0", [](TForm74& f) { f.Edit13->setText("0"); }, hours},
        {"no days", [](TForm74& f) { f.Edit12->setText(""); }, days},
        {"days 0", [](TForm74& f) { f.Edit12->setText("0"); }, days},
        {"no air capacity", [](TForm74& f) { f.Edit16->setText(""); },
         "Введены не все параметры для расчета\rНе задано поле «Производит. вентустановки по воздуху, м3/ч»"},
        {"no heat capacity", [](TForm74& f) { f.Edit17->setText(""); }, heat},
        {"heat capacity 0", [](TForm74& f) { f.Edit17->setText("0"); }, heat},
        // Every figure given, yet the heat before the measure rounds to 0: all four named.
        {"saving rounds to 0", [](TForm74& f) { f.Edit17->setText("0,0001"); },
         "Введены не все параметры для расчета\rЭкономия тепла равна 0: проверьте поля «Кол-во дней работы "
         "вентустановки», «Кол-во часов работы вентсистемы в сутки», «Производит. вентустановки по теплу, Гкал/ч» и "
         "«Указать фактическое снижение производительности, %»"},
        {"reduction above 100", [](TForm74& f) { f.Edit10->setText("120"); },
         "Снижение производительности должно лежать в пределах от 0 до 100 %"},
        // The calculator has no base year 2020: its refusal stops the report.
        {"base year 2020", [](TForm74& f) { f.ComboBox13->setItemIndex(9); }, nullptr},
        // A flow above every unit of the catalog picks none: no document prices a unit
        // that was not chosen.
        {"no mixing unit", [](TForm74& f) {
             f.Edit16->setText("10000000");
             kvtest::click(*f.Button3);
         },
         "Смесительный узел не подобран: составление отчета невозможно\rПодберите узел кнопкой «Обновить расчет» "
         "при расходе теплоносителя, который есть в каталоге смесительных узлов"},
    };
    for (const Case& c : cases) {
        TestProgram p;
        fillSampleMeasure(p);
        c.change(form74());
        click(*form74().Button1);
        ASSERT_FALSE(p.messages().empty()) << c.what;
        if (c.message) {
            EXPECT_EQ(p.messages().last(), QString::fromUtf8(c.message)) << c.what;
        }
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/V2.rtf"))) << c.what;
    }
}

// Days, hours, heat capacity and the rest are checked as typed before the report
// hands anything to the payback calculator: a value no unit has is refused under its
// caption, and neither the hand-over nor a document changes.
TEST(AutoControlReport, ValuesNoUnitHasAreRefusedBeforeTheHandOver)
{
    TestProgram p;
    fillSampleMeasure(p);
    TForm74& f = form74();
    struct Case {
        kv::Edit* field;
        const char* caption;
    } cases[] = {{f.Edit12, "Кол-во дней работы вентустановки"},
                 {f.Edit13, "Кол-во часов работы вентсистемы в сутки"},
                 {f.Edit17, "Производит. вентустановки по теплу, Гкал/ч"},
                 {f.Edit16, "Производит. вентустановки по воздуху, м3/ч"},
                 {f.Edit11, "Тариф на тепловую энергию, руб./Гкал"}};
    for (const Case& c : cases) {
        for (const char* value : {"1E308", "-1E308", "1E-320"}) {
            const QString before = c.field->text();
            pv().ventPaybackSaving = -7;
            pv().ventPaybackCost = -8;
            p.messages().clear();
            paste(*c.field, value);
            click(*f.Button1);
            ASSERT_FALSE(p.messages().empty()) << c.caption << " = " << value;
            // The field, the value as typed and its limit.
            EXPECT_TRUE(isLimitRefusal(p.messages().last(), QString::fromUtf8(c.caption), QString::fromUtf8(value)))
                << p.messages().last().toStdString();
            EXPECT_EQ(pv().ventPaybackSaving, -7) << c.caption << " = " << value;
            EXPECT_EQ(pv().ventPaybackCost, -8) << c.caption << " = " << value;
            EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << c.caption << " = " << value;
            paste(*c.field, before);
            // The heater is sized for the unit's air: changed, it is sized again.
            if (c.field == f.Edit16)
                click(*f.Button3);
        }
    }
    click(*f.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();
}

// The cost lines have no label of their own before them: a refusal names the line.
TEST(AutoControlReport, CostLineRefusalsNameTheLine)
{
    TestProgram p;
    fillSampleMeasure(p);
    TForm74& f = form74();
    const std::pair<kv::Edit*, const char*> lines[] = {
        {f.Edit8, "Проектирование (вкл. разработку ПО), факт. цена, руб."},
        {f.Edit14, "Система автоматического управления, факт. цена, руб."},
        {f.Edit15, "Смесительный узел, факт. цена, руб."},
        {f.Edit19, "Кабельная продукция, факт. цена, руб."},
        {f.Edit20, "Строительно-монтажные работы, факт. цена, руб."},
        {f.Edit21, "Пусконаладочные работы, факт. цена, руб."}};
    for (const auto& [field, caption] : lines) {
        const QString before = field->text();
        p.messages().clear();
        paste(*field, "1E308");
        click(*f.Button3);
        ASSERT_FALSE(p.messages().empty()) << caption;
        for (const QString& m : p.messages().texts())
            EXPECT_EQ(m, QStringLiteral("Поле «%1» — 1E308, а оно от 0 до 1000000000").arg(caption));
        EXPECT_EQ(f.Edit25->text(), "255000") << caption;
        paste(*field, before);
    }
}

// Hostile values pasted into every typed field of the window, "Обновить расчет" and
// "Отчет" pressed after each: no INF or NAN shown, no message naming a control.
TEST(AutoControlReport, HostileInput)
{
    TestProgram p;
    fillSampleMeasure(p);
    TForm74& f = form74();
    const std::vector<std::pair<kv::Edit*, QString>> start = [&f] {
        std::vector<std::pair<kv::Edit*, QString>> s;
        for (kv::Edit* e : {f.Edit11, f.Edit12, f.Edit13, f.Edit16, f.Edit17, f.Edit10, f.Edit8, f.Edit14, f.Edit15,
                            f.Edit19, f.Edit20, f.Edit21})
            s.emplace_back(e, e->text());
        return s;
    }();
    HostileWindow w;
    w.form = &f;
    w.open = [&] {
        for (const auto& [edit, text] : start)
            edit->setText(text);
        f.show();
    };
    for (const auto& [edit, text] : start)
        w.fields.push_back(edit);
    w.buttons = {f.Button3, f.Button1};
    const QStringList faults = runHostile(w, p.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

} // namespace
