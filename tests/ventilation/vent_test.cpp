// The ventilation calculation window: the type lookup, "Расчет", the refusals that
// keep INF and endless searches off the screen, and "Сохранить" into the object's
// stored row that outlives a restart.
#include "data/dm.h"
#include "heating/vvo.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "platform/ui/pending.h"
#include "tests/support/report_templates.h"
#include "tests/envelope/wizard_support.h"
#include "tests/support/hostile.h"
#include "tests/ventilation/vent_typing.h"
#include "ventilation/vent.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const char* const kSchool = "Учебные заведения (школы, училища, техникумы)";

TForm58& form58() { return program().form58(); }

// What the audited-year input window leaves in the window before showing it: the
// type list of ud with item 0 chosen, the climate, the volume and the period. The
// input window holds the object's figures, as its door leaves it; the volume set here
// is handed to them.
void prepare(TestProgram& p, double volume = 10000)
{
    selectSample(p);
    program().form55().holdSystemFigures({});
    TForm58& f = form58();
    ProgramValues& v = pv();
    v.ventOpenedFromInput = 1;
    kv::Query q(DM->database());
    q.addSql("select distinct tip");
    q.addSql("FROM \":ZBQ:ud.db\"");
    q.addSql("where vn<>0");
    q.open();
    QStringList types;
    for (q.first(); !q.eof(); q.next())
        types << q.asString("tip");
    f.ComboBox1->setItems(types);
    f.ComboBox1->setItemIndex(0);
    f.Edit1->setText("18");
    f.Edit2->setText("-26");
    f.Edit3->setText(kv::floatToStr(volume));
    f.Edit21->setText("214");
    f.Edit22->setText("150");
    f.Edit25->setText("-3,1");
    f.Edit11->setText("5000");
    f.Edit12->setText("0,05");
    f.Edit27->setText("40");
    v.ventOpenedFromInput = 0;
    f.show();
}

// The auditor's part of the sample building.
void typeSample()
{
    TForm58& f = form58();
    choose(*f.ComboBox3, "спокойный");
    typeAuditorsPart(f, "12");
}

QStringList results(TForm58& f)
{
    QStringList t;
    for (kv::Edit* e : {f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit26,
                        f.Edit24})
        t << e->text();
    return t;
}

TEST(VentilationWindow, CalculatesTheSampleBuilding)
{
    TestProgram p;
    prepare(p);
    typeSample();
    click(*form58().Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(form58()),
              QStringList({"1200", "900", "3000", "0,044", "3226", "0", "76", "1,1", "38", "293"}));

    // Nobody in the building: both CO2 searches pass at their first flow, in small
    // rooms too, and every result is shown.
    type(*form58().Edit9, "0");
    type(*form58().Edit10, "0");
    click(*form58().Button2);
    EXPECT_EQ(form58().Edit24->text(), "107");
    type(*form58().Edit5, "10");
    click(*form58().Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(form58()),
              QStringList({"60", "0", "3000", "0,044", "3226", "0", "76", "1,1", "38", "107"}));

    // Rounding to one decimal with the double step: 0,75 t/h shows 0,7.
    type(*form58().Edit7, "0,068");
    click(*form58().Button2);
    EXPECT_EQ(form58().Edit16->text(), "0,03");
    EXPECT_EQ(form58().Edit20->text(), "0,7");
}

TEST(VentilationWindow, TypeLookupWithinTheChosenType)
{
    TestProgram p;
    prepare(p, 7500);
    TForm58& f = form58();
    ASSERT_TRUE(f.Edit7->text().isEmpty());
    choose(*f.ComboBox1, kSchool);
    EXPECT_EQ(f.Edit7->text(), "0,085");
    // Above the school's largest volume: the school's last row, not the next type's.
    f.Edit3->setText("25000");
    EXPECT_EQ(f.Edit7->text(), "0,07");

    // A q_v typed by hand survives typing the hours; the volume or the type replaces it.
    type(*f.Edit7, "0,2");
    type(*f.Edit23, "10");
    EXPECT_EQ(f.Edit7->text(), "0,2");
    choose(*f.ComboBox1, kSchool);
    EXPECT_EQ(f.Edit7->text(), "0,07");

    // Without a volume the type changes nothing.
    TForm55::SystemFigures figures = program().form55().systemFigures();
    figures.volume = 0;
    program().form55().holdSystemFigures(figures);
    type(*f.Edit7, "0,3");
    choose(*f.ComboBox1, kSchool);
    EXPECT_EQ(f.Edit7->text(), "0,3");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The input window's q_v follows this window's only with a number a building can
// have; any other text leaves it as it was and "Расчет" refuses it here.
TEST(VentilationWindow, QvReachesTheInputWindowOnlyAsAnAcceptableNumber)
{
    TestProgram p;
    prepare(p);
    typeSample();
    TForm58& f = form58();
    const kv::Edit& mirror = *program().form55().Edit86;
    type(*f.Edit7, "0,2");
    EXPECT_EQ(mirror.text(), "0,2");
    for (const char* text : {"nan", "inf", "-inf", "1E308", "", "1,2,3"}) {
        p.messages().clear();
        paste(*f.Edit7, text);
        EXPECT_EQ(mirror.text(), "0,2") << text;
        click(*f.Button2);
        ASSERT_FALSE(p.messages().empty()) << text;
        EXPECT_TRUE(isRefusal(p.messages().last())) << text << ": " << p.messages().last().toStdString();
    }
    paste(*f.Edit7, "0,15");
    EXPECT_EQ(mirror.text(), "0,15");
}

TEST(VentilationWindow, ActivitySetsThePersonNorm)
{
    TestProgram p;
    prepare(p);
    TForm58& f = form58();
    choose(*f.ComboBox3, "умеренный");
    EXPECT_EQ(f.Edit29->text(), "40");
    EXPECT_EQ(f.Edit30->text(), "30");
    choose(*f.ComboBox3, "с физической нагрузкой");
    EXPECT_EQ(f.Edit29->text(), "60");
}

TEST(VentilationWindow, RefusalsLeaveNoResultOrOnlyTheFlowsBeforeTheCo2Search)
{
    struct Case {
        const char* what;
        kv::Edit* TForm58::*field;
        const char* text;
        const char* message;
        const char* shown; // the results left, Edit24 last
    } cases[] = {
        // An outdoor design temperature is never as warm as a room: one equal to the
        // indoor temperature is refused by its limits before anything is computed.
        {"equal temperatures", &TForm58::Edit2, "18", "Поле «Расч. тем-ра наружного воздуха» — 18, а оно от -60 до 8", ""},
        // The flows and loads are written before the CO2 search refuses.
        {"small rooms", &TForm58::Edit5, "10",
         "Расчет не возможен\rОбъем помещений с основным пребыванием людей (площадь × высота) должен быть не менее "
         "50 м3",
         "60|900|3000|0,044|3226|0|76|1,1|38|"},
        {"no heated area", &TForm58::Edit4, "0", "Расчет не возможен\rНе указана площадь отапливаемых помещений",
         "1200|900|0|0,044|3226|0|76|1,1|38|"},
        {"empty field", &TForm58::Edit9, "", "Не заполнено поле «Кол-во чел. (периодическое пребывание)»", ""},
    };
    for (const Case& c : cases) {
        TestProgram p;
        prepare(p);
        typeSample();
        TForm58& f = form58();
        click(*f.Button2); // results of the valid input first
        ASSERT_FALSE(f.Edit13->text().isEmpty());
        (f.*c.field)->setText(QString::fromUtf8(c.text));
        click(*f.Button2);
        EXPECT_EQ(p.messages().last(), QString::fromUtf8(c.message)) << c.what;
        const QString left = results(f).join("|");
        EXPECT_EQ(left == QString(9, '|') ? QString() : left, QString::fromUtf8(c.shown)) << c.what;
    }
    // The schedule's equal temperatures cannot be chosen; the chain refuses them (calculation tests).
}

// The people fields of a new object are empty: one click says once which field is
// empty, under its caption, and shows no result.
TEST(VentilationWindow, AnEmptyFieldIsNamedOncePerClick)
{
    for (kv::Edit* TForm58::*field : {&TForm58::Edit9, &TForm58::Edit10}) {
        TestProgram p;
        prepare(p);
        typeSample();
        TForm58& f = form58();
        (f.*field)->clear();
        const QString expected = "Не заполнено поле «" + kv::captionOf(*(f.*field)) + "»";
        for (kv::Button* button : {f.Button2, f.Button5}) {
            const std::size_t before = p.messages().shown().size();
            click(*button);
            ASSERT_EQ(p.messages().shown().size(), before + 1) << p.messages().texts().join("|").toStdString();
            EXPECT_EQ(p.messages().last(), button == f.Button2 ? expected : "не произведен расчет. Составление "
                                                                          "отчета невозможно");
            EXPECT_TRUE(f.Edit13->text().isEmpty());
        }
        // Emptied after a calculation, the field takes its results with it: the report
        // finds none.
        (f.*field)->setText("5");
        click(*f.Button2);
        type(*f.Edit28, "2000");
        (f.*field)->clear();
        EXPECT_TRUE(f.Edit13->text().isEmpty());
        const std::size_t before = p.messages().shown().size();
        click(*f.Button5);
        ASSERT_EQ(p.messages().shown().size(), before + 1);
        EXPECT_EQ(p.messages().last(), "не произведен расчет. Составление отчета невозможно");
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Вентиляция.rtf")));
    }
}

// The heating period has at most 366 days (and working days) and a day 24 hours: a
// figure beyond is refused under its field's caption by the calculation, the save
// and the report, and stored nowhere; the largest values pass.
TEST(VentilationWindow, DaysAndHoursBeyondAYearOrADayAreRefused)
{
    struct Case {
        kv::Edit* TForm58::*field;
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {&TForm58::Edit21, "1000,1", "Поле «Кол-во дней отопит. периода» — 1000,1, а оно — целое число от 0 до 366"},
        {&TForm58::Edit21, "366,5", "Поле «Кол-во дней отопит. периода» — 366,5, а оно — целое число от 0 до 366"},
        {&TForm58::Edit22, "1000,1", "Поле «Кол-во раб. дней в отопит. периоде» — 1000,1, а оно — целое число от 0 до 366"},
        {&TForm58::Edit23, "1000,1", "Поле «Кол-во часов работы вентсистемы в сутки» — 1000,1, а оно от 0 до 24"},
        {&TForm58::Edit23, "24,1", "Поле «Кол-во часов работы вентсистемы в сутки» — 24,1, а оно от 0 до 24"},
        {&TForm58::Edit21, "366", nullptr},
        // Working days up to the period's days (214 here) pass; more are refused naming
        // both fields (WorkingDaysAboveThePeriodsDaysAreRefusedNamingBoth).
        {&TForm58::Edit22, "214", nullptr},
        {&TForm58::Edit23, "24", nullptr},
    };
    for (const Case& c : cases) {
        TestProgram p;
        prepare(p);
        typeSample();
        TForm58& f = form58();
        const QString what = kv::captionOf(*(f.*c.field)) + " = " + c.text;
        type(*f.Edit28, "2000");
        paste(*(f.*c.field), c.text);
        p.messages().clear();
        const QStringList stored = tableRows(*DM->fo0v);
        click(*f.Button2);
        click(*f.Button4);
        if (!c.message) {
            EXPECT_FALSE(f.Edit13->text().isEmpty()) << what.toStdString();
            EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы вентиляции сохранены"})
                << what.toStdString();
            continue;
        }
        EXPECT_EQ(p.messages().texts(), QStringList({c.message, c.message})) << what.toStdString();
        EXPECT_TRUE(f.Edit13->text().isEmpty()) << what.toStdString();
        EXPECT_EQ(tableRows(*DM->fo0v), stored) << what.toStdString();
        // Typed after a calculation, the period's days reach no document either.
        (f.*c.field)->setText(c.field == &TForm58::Edit23 ? "12" : "150");
        click(*f.Button2);
        ASSERT_FALSE(f.Edit13->text().isEmpty()) << what.toStdString();
        paste(*(f.*c.field), c.text);
        p.messages().clear();
        click(*f.Button5);
        // Every one of them is read by "Расчет": changed, it takes the results with it.
        EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"})
            << what.toStdString();
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Вентиляция.rtf"))) << what.toStdString();
    }
}

// Working days above the days of the period (300 of 214) are refused by the
// calculation, the save and the report, naming both fields; as many as the period
// has pass.
TEST(VentilationWindow, WorkingDaysAboveThePeriodsDaysAreRefusedNamingBoth)
{
    TestProgram p;
    prepare(p);
    typeSample();
    TForm58& f = form58();
    type(*f.Edit28, "2000");
    click(*f.Button2);
    ASSERT_FALSE(f.Edit13->text().isEmpty());
    const QString refusal = "Значение поля «Кол-во раб. дней в отопит. периоде» задано не корректно: рабочих дней "
                            "(300) больше, чем дней в поле «Кол-во дней отопит. периода» (214)";
    const QStringList stored = tableRows(*DM->fo0v);
    paste(*f.Edit22, "300");
    p.messages().clear();
    for (kv::Button* b : {f.Button2, f.Button4})
        click(*b);
    EXPECT_EQ(p.messages().texts(), QStringList({refusal, refusal}));
    EXPECT_TRUE(f.Edit13->text().isEmpty());
    EXPECT_EQ(tableRows(*DM->fo0v), stored);
    EXPECT_EQ(DM->fo0v->state(), kv::TableState::Browse);

    // Calculated first, then the period shortened under the working days: the results
    // go with the period they were made for, the report refuses, and writes nothing.
    type(*f.Edit22, "150");
    click(*f.Button2);
    ASSERT_FALSE(f.Edit13->text().isEmpty());
    paste(*f.Edit21, "140");
    EXPECT_TRUE(f.Edit13->text().isEmpty());
    p.messages().clear();
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Вентиляция.rtf")));

    type(*f.Edit22, "140");
    p.messages().clear();
    click(*f.Button2);
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы вентиляции сохранены"});
}

TEST(VentilationWindow, HostileValuesInEveryField)
{
    TestProgram p;
    TForm58& f = form58();
    HostileWindow w;
    w.form = &f;
    w.open = [&] {
        prepare(p);
        const std::pair<kv::Edit*, const char*> sample[] = {{f.Edit4, "1300"}, {f.Edit5, "200"}, {f.Edit6, "3"},
                                                             {f.Edit8, "2"},    {f.Edit7, "0,1"}, {f.Edit9, "20"},
                                                             {f.Edit10, "10"},  {f.Edit23, "12"}};
        for (const auto& [edit, text] : sample)
            edit->setText(text);
    };
    w.fields = {f.Edit4, f.Edit5, f.Edit6, f.Edit8, f.Edit7, f.Edit27, f.Edit9, f.Edit11, f.Edit21, f.Edit23};
    w.buttons = {f.Button2, f.Button4};
    w.tables = {DM->fo0v};
    const QStringList faults = runHostile(w, p.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST(VentilationWindow, SaveKeepsOneRowPerObjectAcrossARestart)
{
    TestProgram p;
    prepare(p);
    typeSample();
    choose(*form58().ComboBox1, kSchool);
    type(*form58().Edit7, "0,1");
    const int nom = DM->mainNom->asInteger();
    const int before = DM->fo0v->recordCount();
    const int schoolIndex = form58().ComboBox1->itemIndex();
    ASSERT_GT(schoolIndex, 0);
    click(*form58().Button4);
    EXPECT_EQ(p.messages().last(), "Исходные данные для расчета системы вентиляции сохранены");
    type(*form58().Edit23, "14");
    click(*form58().Button4);
    EXPECT_EQ(DM->fo0v->recordCount(), before + 1);

    p.restart();
    ASSERT_TRUE(DM->fo0v->locate("Soot", {nom}, false));
    EXPECT_EQ(DM->fo0v->field("Sp").asString(), "1300");
    EXPECT_EQ(DM->fo0v->field("Ud").asString(), "0,1");
    EXPECT_EQ(DM->fo0v->field("Kc").asString(), "14");
    EXPECT_EQ(DM->fo0v->field("Qf").asString(), "40");
    EXPECT_EQ(DM->fo0v->field("Tg").asInteger(), 1);
    EXPECT_EQ(DM->fo0v->field("Har").asInteger(), 0);
    EXPECT_EQ(DM->fo0v->field("Ras").asInteger(), 1);
    EXPECT_EQ(DM->fo0v->field("Tip").asInteger(), schoolIndex);
}

TEST(VentilationWindow, ClearObjectInputsForgetsTheLastObject)
{
    TestProgram p;
    prepare(p);
    typeSample();
    choose(*form58().ComboBox3, "умеренный");
    click(*form58().Button2);
    form58().clearObjectInputs();
    TForm58& f = form58();
    for (kv::Edit* e : {f.Edit4, f.Edit5, f.Edit6, f.Edit8, f.Edit9, f.Edit10, f.Edit23, f.Edit13, f.Edit24})
        EXPECT_TRUE(e->text().isEmpty()) << e->name().toStdString();
    EXPECT_EQ(f.Edit29->text(), "30");
    EXPECT_EQ(f.ComboBox3->text(), "спокойный");
    EXPECT_EQ(f.ComboBox2->text(), "150/70");
    // What the opener wrote stays.
    EXPECT_EQ(f.Edit3->text(), "10000");
}

} // namespace

namespace {

TEST(VentilationReportWindow, WritesTheDocumentAfterItsPreconditions)
{
    TestProgram p;
    prepare(p);
    typeSample();
    TForm58& f = form58();
    click(*f.Button5);
    EXPECT_EQ(p.messages().last(), "не произведен расчет. Составление отчета невозможно");
    click(*f.Button2);
    click(*f.Button5);
    EXPECT_EQ(p.messages().last(), "Не введено значение объема приточного воздуха\rДанное значение необходимо для "
                                   "проведения расчета\rпо оптимизации режима работы системы вентиляции");
    type(*f.Edit28, "2000");
    const std::size_t shown = p.messages().shown().size();
    click(*f.Button5);
    ASSERT_EQ(p.messages().shown().size(), shown) << p.messages().last().toStdString();

    const QString path = p.path("Doc/Вентиляция.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/V.rtf")));
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected : QStringList{
             "Объем здания: 10000 м³", "деятельности человека: спокойный", "Расположение объекта: небольшой город",
             "запаса 1,5): 7 кВт", "Вентустановки\t0,155\t0,068\t78,6\t5000\t0\t5000\t1,1\t58,9\n",
             "По уд. характеристике\t0,1\t0,044\t76\t3226\t0\t3226\t",
             "Рекомендуемый\t0,062\t0,027\t47\t2000\t0\t2000\t",
             "Оптимальный (по СО2)\t0,009\t0,004\t7\t293\t2707\t3000\t0,1\t3,4\n",
             "Вентустановки — рекомендуемый\t71\t3000\t",
             // The units' power and water are without the reserve, the variants' with it.
             "Мощность калорифера и расход воды вентустановок — по их производительности по воздуху, без запаса; "
             "вариантов 2–4 — с коэффициентом запаса 1,5",
             "а расход воды больше, чем по этой нагрузке.",
             "системой вентиляции сопоставлено с расчетным по удельной характеристике.",
             "концентрации СО2: 34,5 Гкал", "при оптимальном объеме приточного воздуха: 55,4 Гкал",
             "согласуются с фактическим теплопотреблением, равного 40 Гкал (по данным учета).",
             "рекомендуемом объеме приточного воздуха: 16,5 Гкал."})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();

    EXPECT_TRUE(templateMatches(p.path("form/otch12.rtf"), f.reportScript()));
    for (const char* set : {"Form1/otch12.rtf", "Form2/otch12.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, f.reportScript()));

    // Hours changed after "Расчет": the period heat shown was that of other hours and
    // the verdict would judge the metered heat by figures the document does not
    // print, so the results go and the report waits for a new calculation.
    QFile::remove(path);
    type(*f.Edit23, "24");
    EXPECT_EQ(f.Edit13->text(), "");
    EXPECT_EQ(f.Edit26->text(), "");
    click(*f.Button5);
    EXPECT_EQ(p.messages().last(), "не произведен расчет. Составление отчета невозможно");
    EXPECT_FALSE(QFileInfo::exists(path));
    // So does a q_v replaced after the calculation.
    click(*f.Button2);
    ASSERT_EQ(f.Edit26->text(), "76");
    type(*f.Edit7, "0,2");
    EXPECT_EQ(f.Edit26->text(), "");
    type(*f.Edit7, "0,1");
    type(*f.Edit23, "12");

    // A zero divisor is refused before the template opens: nothing is written.
    type(*f.Edit8, "0");
    click(*f.Button2);
    click(*f.Button5);
    EXPECT_EQ(p.messages().last(), "Составление отчета невозможно\rРавно нулю: расход воздуха по кратности "
                                   "воздухообмена");
    EXPECT_FALSE(QFileInfo::exists(path));

    if (officeConverter().isEmpty())
        return;
    type(*f.Edit8, "2");
    click(*f.Button2);
    click(*f.Button5);
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(path, out.path()), out.path() + "/Вентиляция.pdf");
}

// The cells of the table row that starts with `label`.
QStringList rowCells(const QString& text, const QString& label)
{
    const qsizetype at = text.indexOf(label + "\t");
    if (at < 0)
        return {};
    const qsizetype end = text.indexOf('\n', at);
    return text.mid(at + label.size() + 1, end - at - label.size() - 1).split('\t');
}

// The number printed right after the label, at its occurrence `skip` + 1.
QString numberAfter(const QString& text, const QString& label, int skip = 0)
{
    qsizetype at = text.indexOf(label);
    for (; skip > 0 && at >= 0; --skip)
        at = text.indexOf(label, at + 1);
    if (at < 0)
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression("^\\s*(-?[0-9]+(?:,[0-9]+)?)").match(text.mid(at + label.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// A block of flats in Казань (14 000 m³, 21 °C, ventilation design −18 °C, period mean
// −5,2 °C, 149 working days of 24 hours) with q_v 0,17 typed. Its design load
// 0,0928 Gcal/h shows as 0,093, whose heat over the period is 223,4 Gcal where q_v × V
// unrounded gives 223,0: the document prints the first on its first page, in the table
// and in the verdict, and takes its differences from it. Every figure the document
// names twice is one value, and the heater powers of a difference both carry the
// reserve factor.
TEST(VentilationReportWindow, EachFigureTheDocumentNamesTwiceIsOneValue)
{
    TestProgram p;
    prepare(p, 14000);
    TForm58& f = form58();
    pv().ventOpenedFromInput = 1;
    f.Edit1->setText("21");
    f.Edit2->setText("-18");
    f.Edit25->setText("-5,2");
    f.Edit21->setText("215");
    f.Edit22->setText("149");
    f.Edit11->setText("12000");
    f.Edit12->setText("0,15");
    f.Edit27->setText("230");
    pv().ventOpenedFromInput = 0;
    choose(*f.ComboBox3, "спокойный");
    choose(*f.ComboBox4, "крупный мегаполис");
    choose(*f.ComboBox2, "95/70");
    type(*f.Edit4, "4000");
    type(*f.Edit5, "3000");
    type(*f.Edit6, "2,7");
    type(*f.Edit8, "0,5");
    type(*f.Edit7, "0,17");
    type(*f.Edit9, "60");
    type(*f.Edit10, "20");
    type(*f.Edit23, "24");
    click(*f.Button2);
    type(*f.Edit28, "6000");
    click(*f.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_EQ(f.Edit16->text(), "0,093");
    ASSERT_EQ(f.Edit26->text(), "223,4");
    ASSERT_EQ(f.Edit19->text(), "161");
    const QString text = kv::RtfDocument::load(p.path("Doc/Вентиляция.rtf")).plainText();

    const QStringList units = rowCells(text, "Вентустановки");
    const QStringList byQv = rowCells(text, "По уд. характеристике");
    const QStringList recommended = rowCells(text, "Рекомендуемый");
    const QStringList optimal = rowCells(text, "Оптимальный (по СО2)");
    const QStringList unitsOptimal = rowCells(text, "Вентустановки — оптимальный");
    const QStringList qvCo2 = rowCells(text, "По уд. характеристике — по СО2");
    const QStringList unitsRecommended = rowCells(text, "Вентустановки — рекомендуемый");
    const QStringList qvRecommended = rowCells(text, "По уд. характеристике — рекомендуемый");
    for (const QStringList* row : {&units, &byQv, &recommended, &optimal})
        ASSERT_EQ(row->size(), 8) << text.toStdString();
    for (const QStringList* row : {&unitsOptimal, &qvCo2, &unitsRecommended, &qvRecommended})
        ASSERT_EQ(row->size(), 7) << text.toStdString();

    // The q_v variant: load, heater power and heat as the results print them.
    EXPECT_EQ(byQv.mid(0, 6), QStringList({"0,17", "0,093", "161", "7692", "0", "7692"}));
    EXPECT_EQ(byQv[7], "223,4");
    EXPECT_EQ(numberAfter(text, "Расчетная нагрузка по удельной вентиляционной характеристике:"), byQv[1]);
    EXPECT_EQ(numberAfter(text, "Расчетная мощность калорифера (с коэффициентом запаса 1,5):"), byQv[2]);
    EXPECT_EQ(numberAfter(text, "Потребление тепла за отопительный период:"), byQv[7]);
    // The optimal variant's heater, on its own line and in its row.
    EXPECT_EQ(numberAfter(text, "с коэффициентом запаса 1,5):", 1), optimal[2]);
    // The conclusions are the heat differences of the tables.
    EXPECT_EQ(numberAfter(text, "по сравнению с расчетом по удельной характеристике:"), qvRecommended[5]);
    EXPECT_EQ(qvRecommended[5], "49,2");
    EXPECT_EQ(numberAfter(text, "при объеме приточного воздуха по концентрации СО2:"), qvCo2[5]);
    EXPECT_EQ(numberAfter(text, "при рекомендуемом объеме приточного воздуха:"), unitsRecommended[5]);
    EXPECT_EQ(numberAfter(text, "при оптимальном объеме приточного воздуха:"), unitsOptimal[5]);

    // Units against the recommended air: 12 000 m³/h against 6 000 is more power, not
    // less, like the air and the heat: 251 kW with the reserve (167,1 kW printed
    // without it) against 125 kW.
    EXPECT_EQ(units[2], "167,1");
    EXPECT_EQ(recommended[2], "125");
    EXPECT_EQ(unitsRecommended[0], "126");
    EXPECT_EQ(unitsRecommended[1], "6000");
    EXPECT_FALSE(unitsRecommended[5].startsWith('-'));
    EXPECT_FALSE(unitsOptimal[0].startsWith('-'));
    // The verdict says where the actual heat comes from, after a lead that is a
    // sentence of its own.
    EXPECT_TRUE(text.contains("сопоставлено с расчетным по удельной характеристике.\nРасчетные данные нормативного "
                              "потребления тепловой энергии согласно договорных нагрузок в целом согласуются с "
                              "фактическим теплопотреблением, равного 230 Гкал (по данным учета)."))
        << text.toStdString();
    EXPECT_FALSE(QRegularExpression(":\\s*\\n").match(text).hasMatch()) << text.toStdString();
}

// Recommended air above the units' and the q_v variant's (6 000 m³/h beside 5 000 and
// 3 226) and above what the metered 40 Gcal stand for: the conclusions that compare
// the recommended air name an increase of the heat used, with the amount the table
// prints as a negative difference; none prints a negative saving. The units' heat is
// named for its basis, their air capacity.
TEST(VentilationReportWindow, AConclusionNamesAnIncreaseAnIncrease)
{
    TestProgram p;
    prepare(p);
    typeSample();
    TForm58& f = form58();
    click(*f.Button2);
    type(*f.Edit28, "6000");
    click(*f.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Вентиляция.rtf")).plainText();

    const QStringList qvRecommended = rowCells(text, "По уд. характеристике — рекомендуемый");
    const QStringList unitsRecommended = rowCells(text, "Вентустановки — рекомендуемый");
    const QStringList unitsOptimal = rowCells(text, "Вентустановки — оптимальный");
    ASSERT_EQ(qvRecommended.size(), 7) << text.toStdString();
    ASSERT_EQ(unitsRecommended.size(), 7) << text.toStdString();
    ASSERT_EQ(unitsOptimal.size(), 7) << text.toStdString();
    ASSERT_TRUE(qvRecommended[5].startsWith('-'));
    ASSERT_TRUE(unitsRecommended[5].startsWith('-'));
    ASSERT_FALSE(unitsOptimal[5].startsWith('-'));

    const auto expectSentence = [&text](const QString& sentence) {
        EXPECT_TRUE(text.contains("\n" + sentence)) << sentence.toStdString() << "\n" << text.toStdString();
    };
    expectSentence("Увеличение потребления тепла при рекомендуемом объеме приточного воздуха по сравнению с расчетом "
                   "по удельной характеристике: " + qvRecommended[5].mid(1) + " Гкал за отопительный период.");
    expectSentence("Экономия тепла при объеме приточного воздуха по концентрации СО2: 34,5 Гкал за отопительный "
                   "период.");
    expectSentence("Увеличение потребления тепла по сравнению с расчетным потреблением вентустановок (по их "
                   "производительности по воздуху, строка «Вентустановки» таблицы) при рекомендуемом объеме "
                   "приточного воздуха: " + unitsRecommended[5].mid(1) + " Гкал за отопительный период.");
    expectSentence("Экономия тепла по сравнению с расчетным потреблением вентустановок при оптимальном объеме "
                   "приточного воздуха: " + unitsOptimal[5] + " Гкал за отопительный период.");
    // 40 Gcal metered against 70,6 by the recommended air.
    expectSentence("Увеличение потребления тепла по сравнению с фактическим потреблением при рекомендуемом объеме "
                   "приточного воздуха: 30,6 Гкал.");
    EXPECT_FALSE(QRegularExpression("Экономия[^\n]*: -").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("Нагрузка и тепло за период вентустановок — по их производительности по воздуху; в "
                              "отчетах мероприятий В1 и В2 потребление тепла установки считается по ее "
                              "производительности по теплу и может отличаться."))
        << text.toStdString();
}

} // namespace

// "Сохранить" never stores the row without the period's days: with either field empty
// it refuses as "Расчет" refused, naming the field, and the stored row keeps its days.
TEST(VentilationWindow, SaveRefusesEmptyDaysAsTheCalculationDid)
{
    for (kv::Edit* TForm58::*field : {&TForm58::Edit21, &TForm58::Edit22}) {
        TestProgram p;
        prepare(p);
        typeSample();
        TForm58& f = form58();
        click(*f.Button4);
        const int nom = DM->mainNom->asInteger();
        (f.*field)->clear();
        const QString refusal = "Не заполнено поле «" + kv::captionOf(*(f.*field)) + "»";
        for (kv::Button* button : {f.Button2, f.Button4}) {
            p.messages().clear();
            click(*button);
            EXPECT_EQ(p.messages().texts(), QStringList{refusal}) << button->caption().toStdString();
        }
        ASSERT_TRUE(DM->fo0v->locate("Soot", {nom}, false));
        EXPECT_EQ(DM->fo0v->field("Kd").asString(), "214");
        EXPECT_EQ(DM->fo0v->field("Kr").asString(), "150");
    }
}
