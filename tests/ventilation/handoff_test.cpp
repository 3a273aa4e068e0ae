// The ventilation calculation hands its results on only while they are the results
// of the inputs as they stand: every input its "Расчет" reads, changed afterwards,
// empties the results and stops the measures menu, both measures and the report,
// each naming the window and its "Расчет"; a new "Расчет" hands on the new results.
// The measures' own calculations (the heater sizing, the equipment sheet) are kept
// the same way, and the measures refuse days, hours and capacities no unit has.
#include "app/objects.h"
#include "data/dm.h"
#include "platform/ui/calculated.h"
#include "platform/ui/pending.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "reports/fill.h"
#include "tests/ventilation/vent_support.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }
TForm73& form73() { return program().form73(); }
TForm70& form70() { return program().form70(); }
TForm74& form74() { return program().form74(); }

QStringList results(const TForm58& f)
{
    QStringList out;
    for (const kv::Edit* e : {f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19, f.Edit20,
                              f.Edit24, f.Edit26})
        out << e->text();
    return out;
}

bool allEmpty(const QStringList& texts)
{
    for (const QString& t : texts)
        if (!t.isEmpty())
            return false;
    return true;
}

// The sample calculated, both measures filled and able to write their documents,
// the recommended air given for the ventilation report.
void everyTakerReady(TestProgram& p)
{
    calculatedSample(p);
    click(*form73().Button2);
    TForm74& b2 = form74();
    type(*b2.Edit18, "П1");
    type(*b2.Edit11, "1200");
    type(*b2.Edit15, "30000");
    click(*form58().Button6);
    click(*form73().Button1);
    TForm70& b1 = form70();
    type(*b1.Edit18, "П1");
    type(*b1.Edit11, "1000");
    type(*b1.Edit10, "20");
    click(*b1.Button3);
    ASSERT_TRUE(program().form71().Label5->userClick());
    click(*program().form71().Button1);
    type(*b1.Edit5, "100000");
    click(*b1.Button4);
    click(*program().form72().Button1);
    type(*form58().Edit28, "2000");
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The refusal of a measure opened from a ventilation calculation that no longer stands
// as it was: it is opened again.
QString reopen(const QString& taker)
{
    return QStringLiteral("%1: после того как мероприятие открыто, в окне «Расчет системы вентиляции» выполнен «Расчет» "
                          "по другим исходным данным.\rОткройте мероприятие заново кнопкой «Мероприятия»")
        .arg(taker);
}

// "Мероприятия", В1, and its equipment sheet and drive costs counted again.
void openB1Again()
{
    click(*form58().Button6);
    click(*form73().Button1);
    ASSERT_TRUE(form70().visible());
    click(*form70().Button3);
    click(*program().form71().Button1);
    click(*form70().Button4);
    click(*program().form72().Button1);
}

struct Taker {
    const char* name; // as the refusal names it
    std::function<void()> take;
    const char* document; // written by the taker, or nullptr
};

std::vector<Taker> takers()
{
    return {
        {"Мероприятия для системы вентиляции", [] { click(*form58().Button6); }, nullptr},
        // The menu as "Мероприятия" left it open.
        {"Мероприятие В1", [] { form73().show(); click(*form73().Button1); }, nullptr},
        {"Мероприятие В2", [] { form73().show(); click(*form73().Button2); }, nullptr},
        {"Отчет «Вентиляция»", [] { click(*form58().Button5); }, "Doc/Вентиляция.rtf"},
        {"Мероприятие В1", [] { click(*form70().Button1); }, "Doc/Мероприятие_В1.rtf"},
        {"Мероприятие В2", [] { click(*form74().Button1); }, "Doc/Мероприятие_В2.rtf"},
    };
}

// Each handoff × each input its "Расчет" reads, changed after "Расчет": the results
// go at once, and every taker is refused naming the window, its "Расчет" and the
// input. A new "Расчет" hands the new results on.
TEST(VentilationHandoff, EveryInputChangedAfterTheCalculationStopsEveryTaker)
{
    TestProgram p;
    everyTakerReady(p);
    TForm58& f = form58();
    struct Input {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Input> inputs{
        {"Тем-ра внутреннего воздуха", [&] { f.Edit1->setText("19"); }},
        {"Средн. тем-ра за отопит. период", [&] { f.Edit25->setText("-3"); }},
        {"Расч. тем-ра наружного воздуха", [&] { f.Edit2->setText("-25"); }},
        // The volume is the input window's, set as it fills the window.
        {"Объем здания, м3", [&] {
             pv().ventOpenedFromInput = 1;
             f.Edit3->setText("10001");
             pv().ventOpenedFromInput = 0;
         }},
        {"Площадь отапл. помещений, м2", [&] { type(*f.Edit4, "1301"); }},
        {"Площ. помещ. с основн. пребыван. людей, м2", [&] { type(*f.Edit5, "201"); }},
        {"Средняя высота помещений,м", [&] { type(*f.Edit6, "3,1"); }},
        {"Кратность воздухообмена", [&] { type(*f.Edit8, "3"); }},
        {"Удельная вентиляционная характеристика", [&] { type(*f.Edit7, "0,2"); }},
        {"Кол-во чел. (периодическое пребывание)", [&] { type(*f.Edit9, "21"); }},
        {"Среднее кол-во чел. (кратковременное пребывание)", [&] { type(*f.Edit10, "11"); }},
        {"Производительность вентустановок по воздуху, м3/ч", [&] { type(*f.Edit11, "5001"); }},
        {"Производительность вентустановок по теплу, Гкал/ч", [&] { type(*f.Edit12, "0,26"); }},
        {"Кол-во дней отопит. периода", [&] { type(*f.Edit21, "213"); }},
        {"Кол-во раб. дней в отопит. периоде", [&] { type(*f.Edit22, "179"); }},
        {"Кол-во часов работы вентсистемы в сутки", [&] { type(*f.Edit23, "12"); }},
        {"Норма расхода воздуха на одного человека, м3/ч", [&] { type(*f.Edit29, "31"); }},
        {"Норма расхода воздуха на человека, м3/ч (кратковременное пребывание)", [&] { type(*f.Edit30, "31"); }},
        {"Температурный график", [&] { choose(*f.ComboBox2, "150/70"); }},
        {"Характер деятельности человека", [&] { choose(*f.ComboBox3, "умеренный"); }},
        {"Расположение объекта", [&] { choose(*f.ComboBox4, "крупный мегаполис"); }},
    };
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        click(*f.Button2);
        ASSERT_FALSE(f.Edit13->text().isEmpty()) << p.messages().texts().join("|").toStdString();
        p.messages().clear();
        in.change();
        // The results are gone the moment the input changes.
        EXPECT_TRUE(allEmpty(results(f))) << results(f).join("|").toStdString();
        for (const Taker& t : takers()) {
            SCOPED_TRACE(t.name);
            if (t.document)
                QFile::remove(p.path(t.document));
            p.messages().clear();
            t.take();
            ASSERT_FALSE(p.messages().empty());
            const QString said = p.messages().last();
            if (QString::fromUtf8(t.name) == QStringLiteral("Мероприятия для системы вентиляции")
                || QString::fromUtf8(t.name) == QStringLiteral("Отчет «Вентиляция»")) {
                // The window's own buttons find no results shown.
                EXPECT_TRUE(said.contains("произведите расчет") || said.contains("не произведен расчет"))
                    << said.toStdString();
            } else {
                // The refusal names the input changed since "Расчет" (with any field it
                // fills in turn).
                EXPECT_TRUE(said.startsWith(QString::fromUtf8(t.name) +
                                            ": после «Расчет» в окне «Расчет системы вентиляции» изменены исходные "
                                            "данные: "))
                    << said.toStdString();
                EXPECT_TRUE(said.contains("«" + QString::fromUtf8(in.name) + "»")) << said.toStdString();
                EXPECT_TRUE(said.endsWith("\rНажмите «Расчет» в окне «Расчет системы вентиляции»")) << said.toStdString();
            }
            if (t.document) {
                EXPECT_FALSE(QFileInfo::exists(p.path(t.document)));
            }
        }
    }

    // "Расчет" on the inputs as they stand now: the window's own report goes on; the
    // measures were opened from the calculation before and are opened again, and their
    // documents print the new figures.
    click(*f.Button2);
    ASSERT_FALSE(f.Edit13->text().isEmpty());
    p.messages().clear();
    click(*form58().Button5);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Вентиляция.rtf"))) << p.messages().texts().join("|").toStdString();
    for (const auto& [name, report] : {std::pair{"Мероприятие В1", form70().Button1},
                                       std::pair{"Мероприятие В2", form74().Button1}}) {
        p.messages().clear();
        click(*report);
        EXPECT_EQ(p.messages().texts(), QStringList{reopen(name)});
    }
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf")));
    openB1Again();
    p.messages().clear();
    click(*form70().Button1);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << p.messages().texts().join("|").toStdString();
    // The indoor temperature typed last (19 °C) is the one В1 prints.
    const QString b1 = kv::RtfDocument::load(p.path("Doc/Мероприятие_В1.rtf")).plainText();
    EXPECT_TRUE(b1.contains("19")) << b1.toStdString();
    // В2 opened again: the menu sizes its heater between the new temperatures.
    click(*f.Button6);
    click(*form73().Button2);
    click(*form74().Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();
    click(*f.Button6);
    EXPECT_TRUE(form73().visible());
}

// В1 and В2 opened from a ventilation calculation of 159 working days: the ventilation
// window calculated again with 150 days, neither goes on with 159 — their documents and
// steps are refused, asking for the measure to be opened again (before, the document
// printed 159 beside the new calculation); opened again they take 150, and so does
// В1's document, read back through LibreOffice.
TEST(VentilationHandoff, AMeasureOpenedFromAnEarlierCalculationIsOpenedAgain)
{
    TestProgram p;
    everyTakerReady(p);
    TForm58& f = form58();
    type(*f.Edit22, "159");
    click(*f.Button2);
    click(*f.Button6);
    click(*form73().Button2);
    TForm74& b2 = form74();
    ASSERT_EQ(b2.Edit12->text(), "159");
    p.messages().clear();
    click(*b2.Button1);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();
    QFile::remove(p.path("Doc/Мероприятие_В2.rtf"));
    openB1Again();
    TForm70& b1 = form70();
    ASSERT_EQ(b1.Edit12->text(), "159");
    p.messages().clear();
    click(*b1.Button1);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(kv::RtfDocument::load(p.path("Doc/Мероприятие_В1.rtf")).plainText().contains("Работа установки: 159 дней"));
    QFile::remove(p.path("Doc/Мероприятие_В1.rtf"));

    type(*f.Edit22, "150");
    click(*f.Button2);
    ASSERT_FALSE(f.Edit13->text().isEmpty());
    for (const auto& [taker, button] :
         {std::pair{"Мероприятие В1", b1.Button1}, std::pair{"Выбор основного и дополнительного оборудования", b1.Button3},
          std::pair{"Затраты по установке ЧРП", b1.Button4}}) {
        SCOPED_TRACE(taker);
        p.messages().clear();
        click(*button);
        EXPECT_EQ(p.messages().texts(), QStringList{reopen(QString::fromUtf8(taker))});
    }
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf")));
    EXPECT_FALSE(program().form71().visible());
    EXPECT_FALSE(program().form72().visible());
    // В2 as well: its document and its "Обновить расчет" wait for it to be opened again.
    for (const auto& [taker, button] :
         {std::pair{"Мероприятие В2", b2.Button1}, std::pair{"Обновить расчет", b2.Button3}}) {
        SCOPED_TRACE(taker);
        p.messages().clear();
        click(*button);
        EXPECT_EQ(p.messages().texts(), QStringList{reopen(QString::fromUtf8(taker))});
    }
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf")));
    click(*f.Button6);
    click(*form73().Button2);
    EXPECT_EQ(b2.Edit12->text(), "150");
    p.messages().clear();
    click(*b2.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();

    openB1Again();
    EXPECT_EQ(b1.Edit12->text(), "150");
    p.messages().clear();
    click(*b1.Button1);
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << p.messages().texts().join("|").toStdString();
    if (officeConverter().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir out;
    const QString pdf = convertDocument(p.path("Doc/Мероприятие_В1.rtf"), out.path());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(read.contains("Работа установки: 150 дней")) << read.toStdString();
    EXPECT_FALSE(read.contains("159 дней")) << read.toStdString();
}

// The ventilation sections ("V", "V1", "V2") carry the mark of the object's stored
// ventilation figures they were made from: offered while those stand — a figure typed
// and not stored leaves them so — and not once another figure is stored, in the same
// run and after a restart.
TEST(VentilationSections, NotOfferedOnceTheFiguresTheyWereMadeFromAreStoredOtherwise)
{
    TestProgram p;
    everyTakerReady(p);
    TForm58& f = form58();
    click(*f.Button4);
    ASSERT_FALSE(f.unsaved());
    p.messages().clear();
    click(*f.Button5);
    click(*form70().Button1);
    click(*form74().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QStringList codes{"V", "V1", "V2"};
    for (const QString& code : codes) {
        ASSERT_TRUE(QFileInfo::exists(p.path("form/" + code + ".rtf"))) << code.toStdString();
        EXPECT_EQ(sectionStanding(code), SectionStanding::Own) << code.toStdString();
    }
    type(*f.Edit4, "1301");
    for (const QString& code : codes)
        EXPECT_EQ(sectionStanding(code), SectionStanding::Own) << code.toStdString();
    click(*f.Button2);
    click(*f.Button4);
    for (const QString& code : codes) {
        EXPECT_EQ(sectionStanding(code), SectionStanding::FiguresChanged) << code.toStdString();
        EXPECT_FALSE(sectionOfChosenObject(code)) << code.toStdString();
    }
    p.restart();
    choose(*p.form1().ListBox1, sampleObject());
    for (const QString& code : codes)
        EXPECT_EQ(sectionStanding(code), SectionStanding::FiguresChanged) << code.toStdString();

    // Other figures stored, then every section made again from them: offered again,
    // also after a restart.
    p.messages().clear();
    everyTakerReady(p);
    TForm58& g = form58();
    type(*g.Edit4, "1302");
    click(*g.Button2);
    click(*g.Button4);
    ASSERT_FALSE(g.unsaved());
    EXPECT_EQ(sectionStanding("V"), SectionStanding::FiguresChanged);
    p.messages().clear();
    click(*g.Button5);
    openB1Again();
    click(*form70().Button1);
    click(*g.Button6);
    click(*form73().Button2);
    click(*form74().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    for (const QString& code : codes)
        EXPECT_EQ(sectionStanding(code), SectionStanding::Own) << code.toStdString();
    p.restart();
    choose(*p.form1().ListBox1, sampleObject());
    for (const QString& code : codes)
        EXPECT_TRUE(sectionOfChosenObject(code)) << code.toStdString();
}

// Made from figures the ventilation window held and had not stored, the sections
// stand in their run while the calculation that made them stands, and not after a
// restart.
TEST(VentilationSections, MadeFromFiguresNotStoredTheyStandOnlyInTheirRun)
{
    TestProgram p;
    everyTakerReady(p);
    TForm58& f = form58();
    click(*f.Button4);
    type(*f.Edit4, "1310");
    click(*f.Button2);
    ASSERT_TRUE(f.unsaved());
    click(*f.Button5);
    ASSERT_TRUE(QFileInfo::exists(p.path("form/V.rtf")));
    EXPECT_EQ(sectionStanding("V"), SectionStanding::Own);
    type(*f.Edit4, "1320");
    EXPECT_EQ(sectionStanding("V"), SectionStanding::FiguresChanged);
    click(*f.Button2);
    click(*f.Button5);
    EXPECT_EQ(sectionStanding("V"), SectionStanding::Own);
    p.restart();
    choose(*p.form1().ListBox1, sampleObject());
    EXPECT_EQ(sectionStanding("V"), SectionStanding::FiguresChanged);
}

// A calculation of one object is not handed to another.
TEST(VentilationHandoff, AnotherObjectTakesNothing)
{
    TestProgram p;
    everyTakerReady(p);
    // The current object as every record reads it: another one.
    kv::CalculationRecord::setSubject([] { return QStringLiteral("2.0"); });
    p.messages().clear();
    click(*form74().Button1);
    kv::CalculationRecord::setSubject(objects::subject);
    ASSERT_FALSE(p.messages().empty());
    EXPECT_TRUE(p.messages().last().startsWith(
        "Мероприятие В2: «Расчет» окна «Расчет системы вентиляции» выполнен для другого объекта"))
        << p.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf")));
}

// The measures' own sizing and equipment sheet: the unit's air changed after them
// stops the report naming the button that makes them, and its new result goes on.
TEST(VentilationHandoff, TheMeasuresOwnCalculationsAreKeptTheSameWay)
{
    TestProgram p;
    everyTakerReady(p);
    TForm74& b2 = form74();
    const QStringList sized{b2.Edit22->text(), b2.Edit23->text(), b2.Edit24->text(), b2.Label16->caption()};
    ASSERT_FALSE(sized[3].isEmpty());
    type(*b2.Edit16, "9000");
    // The heater and the unit sized for 5000 m³/h are no longer shown.
    EXPECT_EQ(QStringList({b2.Edit22->text(), b2.Edit23->text(), b2.Edit24->text(), b2.Label16->caption()}),
              QStringList({"", "", "", ""}));
    p.messages().clear();
    click(*b2.Button1);
    EXPECT_EQ(p.messages().last(), "Мероприятие В2: после «Обновить расчет» в окне «Внедрение системы САУ с установкой "
                                   "смесительного узла» изменены исходные данные: «Производит. вентустановки по "
                                   "воздуху, м3/ч».\rНажмите «Обновить расчет» в окне «Внедрение системы САУ с "
                                   "установкой смесительного узла»");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf")));
    click(*b2.Button3);
    EXPECT_NE(b2.Edit22->text(), sized[0]);
    p.messages().clear();
    click(*b2.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(kv::RtfDocument::load(p.path("Doc/Мероприятие_В2.rtf")).plainText().contains("9000"));

    // The ventilation calculation's temperatures, changed and calculated again: the
    // heater sized between the old ones goes too, and the measure is opened again
    // from the new calculation ("Обновить расчет" does not take it).
    type(*b2.Edit16, "5000");
    click(*b2.Button3);
    ASSERT_FALSE(b2.Edit22->text().isEmpty());
    form58().Edit1->setText("20");
    click(*form58().Button2);
    ASSERT_FALSE(form58().Edit13->text().isEmpty());
    EXPECT_TRUE(b2.Edit22->text().isEmpty());
    for (kv::Button* b : {b2.Button1, b2.Button3, b2.Button1}) {
        p.messages().clear();
        QFile::remove(p.path("Doc/Мероприятие_В2.rtf"));
        click(*b);
        EXPECT_EQ(p.messages().texts(), QStringList{reopen(b == b2.Button1 ? "Мероприятие В2" : "Обновить расчет")});
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf")));
    }
    click(*form58().Button6);
    click(*form73().Button2);
    p.messages().clear();
    click(*b2.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В2.rtf"))) << p.messages().texts().join("|").toStdString();
    openB1Again();

    TForm70& b1 = form70();
    const QString vavCaption = "Организация режимов работы с переменным расходом воздуха (VAV-системы)";
    const QString button = "Выбор основного и дополнительного оборудования";
    struct Change {
        const char* name;
        std::function<void()> change;
        std::function<void()> back;
    } changes[] = {
        {"Производит. вентустановки по воздуху, м3/ч", [&] { type(*b1.Edit16, "9000"); },
         [&] { type(*b1.Edit16, "5000"); }},
        {"Система вентиляции", [&] { ASSERT_TRUE(b1.RadioButton4->userClick()); },
         [&] { ASSERT_TRUE(b1.RadioButton3->userClick()); }},
        {"Управление", [&] { ASSERT_TRUE(b1.RadioButton2->userClick()); },
         [&] { ASSERT_TRUE(b1.RadioButton1->userClick()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        p.messages().clear();
        QFile::remove(p.path("Doc/Мероприятие_В1.rtf"));
        click(*b1.Button1);
        EXPECT_EQ(p.messages().last(), QStringLiteral("Мероприятие В1: после «%1» в окне «%2» изменены исходные данные: "
                                                      "«%3».\rНажмите «%1» в окне «%2»")
                                           .arg(button, vavCaption, QString::fromUtf8(c.name)));
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf")));
        c.back();
        // Back as they were, the sheet and the drives' costs are counted again before
        // they are taken.
        click(*b1.Button3);
        click(*program().form71().Button1);
        click(*b1.Button4);
        click(*program().form72().Button1);
        p.messages().clear();
        click(*b1.Button1);
        EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << p.messages().texts().join("|").toStdString();
    }
}

} // namespace

namespace {

// Days, hours and the air capacity of a unit: В1 and В2 refuse what no unit has,
// naming the field and its limit, and write no document.
TEST(VentilationMeasureInputs, DaysHoursAndCapacityAreRefusedNamingTheFieldAndItsLimit)
{
    TestProgram p;
    everyTakerReady(p);
    const QString days = "Кол-во дней работы вентустановки";
    const QString hours = "Кол-во часов работы вентсистемы в сутки";
    const QString air = "Производит. вентустановки по воздуху, м3/ч";
    const QString tariff = "Тариф на тепловую энергию, руб./Гкал";
    // The one form: the field, the value as typed and its limit.
    const auto refused = [](const QString& caption, const char* typed, const char* limit) {
        return QStringLiteral("Поле «%1» — %2, а оно %3").arg(caption, QString::fromUtf8(typed), QString::fromUtf8(limit));
    };
    const auto notANumber = [](const QString& caption, const char* text) {
        return QStringLiteral("Поле «%1»: '%2' не является правильным числом").arg(caption, QString::fromUtf8(text));
    };
    struct Case {
        int field; // 0 days, 1 hours, 2 air capacity, 3 tariff
        const char* text;
        QString message;
    };
    const std::vector<Case> cases{
        {1, "60", refused(hours, "60", "от 0 до 24")},
        {1, "150", refused(hours, "150", "от 0 до 24")},
        {1, "230", refused(hours, "230", "от 0 до 24")},
        {1, "1E308", refused(hours, "1E308", "от 0 до 24")},
        {1, "абв", notANumber(hours, "абв")},
        // Days are whole: a part day is said to be no whole number of days.
        {0, "230,5", refused(days, "230,5", "— целое число от 0 до 366")},
        {0, "230,0000001", refused(days, "230,0000001", "— целое число от 0 до 366")},
        {0, "367", refused(days, "367", "— целое число от 0 до 366")},
        {0, "1E308", refused(days, "1E308", "— целое число от 0 до 366")},
        {0, "абв", notANumber(days, "абв")},
        {2, "0", refused(air, "0", "больше 0 и не больше 1000000000")},
        {2, "0,0", refused(air, "0,0", "больше 0 и не больше 1000000000")},
        {2, "1E308", refused(air, "1E308", "больше 0 и не больше 1000000000")},
        {2, "абв", notANumber(air, "абв")},
        {3, "абв", notANumber(tariff, "абв")},
        {3, "1E308", refused(tariff, "1E308", "от 0 до 1000000000")},
    };
    struct Measure {
        const char* name;
        kv::Edit* fields[4];
        kv::Button* report;
        const char* document;
    };
    const Measure measures[] = {
        {"В1", {form70().Edit12, form70().Edit13, form70().Edit16, form70().Edit11}, form70().Button1,
         "Doc/Мероприятие_В1.rtf"},
        {"В2", {form74().Edit12, form74().Edit13, form74().Edit16, form74().Edit11}, form74().Button1,
         "Doc/Мероприятие_В2.rtf"},
    };
    for (const Measure& m : measures) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.text);
            kv::Edit& field = *m.fields[c.field];
            const QString before = field.text();
            paste(field, QString::fromUtf8(c.text));
            p.messages().clear();
            click(*m.report);
            EXPECT_EQ(p.messages().texts(), QStringList{c.message});
            EXPECT_FALSE(QFileInfo::exists(p.path(m.document)));
            paste(field, before);
        }
    }
    // The same figures as they were, the measures' own calculations made again: both
    // documents are written.
    click(*form74().Button3);
    click(*form70().Button3);
    click(*program().form71().Button1);
    p.messages().clear();
    for (const Measure& m : measures) {
        click(*m.report);
        EXPECT_TRUE(QFileInfo::exists(p.path(m.document))) << p.messages().texts().join("|").toStdString();
    }
}

// The period of the ventilation calculation is whole days: 230,0000001 is not stored.
TEST(VentilationMeasureInputs, APeriodOfPartDaysIsNotStored)
{
    TestProgram p;
    calculatedSample(p);
    TForm58& f = form58();
    click(*f.Button4);
    ASSERT_TRUE(DM->fo0v->locate("Soot", {1}, false));
    const QString stored = DM->fo0vKd->asString();
    for (kv::Edit* e : {f.Edit21, f.Edit22}) {
        const QString before = e->text();
        paste(*e, "170,0000001");
        p.messages().clear();
        click(*f.Button4);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{QStringLiteral("Поле «%1» — 170,0000001, а оно — целое число от 0 до 366").arg(kv::captionOf(*e))});
        ASSERT_TRUE(DM->fo0v->locate("Soot", {1}, false));
        EXPECT_EQ(DM->fo0vKd->asString(), stored);
        paste(*e, before);
    }
}

} // namespace
