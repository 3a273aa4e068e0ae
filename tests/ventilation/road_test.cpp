// The road to the ventilation calculation: the audited-year input window fills and
// opens it, the q_v it finds goes back into the input window, and what was saved
// returns after a restart.
#include "tests/heating/heating_support.h"
#include "tests/app/object_rows.h"
#include "data/dm.h"
#include "platform/report/rtf_document.h"
#include "platform/text/program_error.h"
#include "tests/support/hostile.h"
#include "ventilation/vent.h"

#include <stdexcept>

#include <QComboBox>
#include <QFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }

const char* const kSchool = "Учебные заведения (школы, училища, техникумы)";

// What the auditor types of the sample school: location, rooms, people and hours.
void typeRoomsAndPeople(TForm58& f)
{
    choose(*f.ComboBox4, "небольшой город");
    type(*f.Edit4, "1300");
    type(*f.Edit5, "200");
    type(*f.Edit6, "3");
    type(*f.Edit8, "2");
    type(*f.Edit9, "20");
    type(*f.Edit10, "10");
    type(*f.Edit23, "12");
}

TEST(VentilationRoad, InputWindowOpensTheCalculationAndItsRowReturnsAfterRestart)
{
    TestProgram p;
    openInput(p, true);
    type(*form55().Edit89, "5000");
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit11->text(), "5000");
    EXPECT_EQ(f.ComboBox1->itemIndex(), 0);
    EXPECT_EQ(pv().ventOpenedFromInput, 0);
    EXPECT_FALSE(f.Edit1->text().isEmpty());
    EXPECT_FALSE(f.Edit3->text().isEmpty());
    EXPECT_FALSE(f.Edit25->text().isEmpty());
    EXPECT_TRUE(f.Edit4->text().isEmpty()); // no stored row yet

    // The type's q_v goes back into the input window's field.
    choose(*f.ComboBox1, kSchool);
    ASSERT_FALSE(f.Edit7->text().isEmpty());
    EXPECT_EQ(form55().Edit86->text(), f.Edit7->text());
    EXPECT_FALSE(form55().Edit62->text().isEmpty());

    typeRoomsAndPeople(f);
    click(*f.Button2);
    ASSERT_FALSE(f.Edit24->text().isEmpty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button4);
    EXPECT_EQ(p.messages().last(), "Исходные данные для расчета системы вентиляции сохранены");
    const QString qv = f.Edit7->text();

    p.restart();
    openInput(p, true);
    // The capacities saved with the calculation come back although the input
    // window's own ventilation values were never saved.
    EXPECT_EQ(form55().Edit89->text(), "5000");
    click(*form55().Button8);
    ASSERT_TRUE(form58().visible());
    EXPECT_EQ(form58().Edit11->text(), "5000");
    EXPECT_EQ(form58().Edit4->text(), "1300");
    EXPECT_EQ(form58().Edit23->text(), "12");
    EXPECT_EQ(form58().Edit7->text(), qv);
    EXPECT_EQ(form58().ComboBox1->text(), kSchool);
    EXPECT_EQ(form58().ComboBox4->text(), "небольшой город");
}

// Every building type the input window fills the list with is read whole in the closed
// box (the longest, "Сервисные предприятия (ателье, химчистки, ремонт)", was cut
// after 22 letters), and the box keeps within the window clear of every other control.
TEST(VentilationRoad, EveryBuildingTypeIsReadWholeInTheClosedBox)
{
    TestProgram p;
    openInput(p, true);
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    ASSERT_GE(f.ComboBox1->count(), 30);
    auto* box = qobject_cast<QComboBox*>(f.ComboBox1->widget());
    ASSERT_TRUE(box);
    QStyleOptionComboBox option;
    option.initFrom(box);
    const int room =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    for (const QString& type : f.ComboBox1->items())
        EXPECT_LE(box->fontMetrics().horizontalAdvance(type), room) << type.toStdString();

    QWidget* area = box->parentWidget();
    EXPECT_TRUE(area->rect().contains(box->geometry()));
    for (QWidget* other : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != box && other->isVisibleTo(area)) {
            EXPECT_FALSE(other->geometry().intersects(box->geometry())) << other->objectName().toStdString();
        }
    }
}

// Without a stored ventilation row the days and the working days of the period fall
// back on the object's stored period each by its own figure of the input window.
TEST(VentilationRoad, DaysAndWorkingDaysFallBackEachByItsOwnValue)
{
    TestProgram p;
    openInput(p, true);
    ProgramValues& v = pv();
    v.auditedPeriodDays = 200;
    setSystemFigures([](TForm55::SystemFigures& s) {
        s.seasonDays = 214;
        s.seasonWorkDays = 0;
    });
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit21->text(), "200");
    EXPECT_EQ(f.Edit22->text(), "148"); // 214 · 5 / 7 − 5 of the stored period
    f.close();

    setSystemFigures([](TForm55::SystemFigures& s) {
        s.seasonDays = 0;
        s.seasonWorkDays = 120;
    });
    click(*form55().Button8);
    EXPECT_EQ(f.Edit21->text(), "214");
    EXPECT_EQ(f.Edit22->text(), "120");
}

// The days of the period are the input window's as they stand when the calculation
// opens: a period changed after the object was loaded, with or without a stored row.
TEST(VentilationRoad, DaysAreThoseOfThePeriodJustSet)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    TForm58& f = form58();
    struct Period {
        const char *startDay, *startMonth, *endDay, *endMonth, *days;
    } periods[] = {{"22", "сентябрь", "9", "май", "230"}, {"1", "октябрь", "30", "апрель", "212"}};
    for (const bool stored : {false, true}) {
        for (const Period& period : periods) {
            choose(*input.ComboBox2, period.startMonth);
            choose(*input.ComboBox1, period.startDay);
            choose(*input.ComboBox4, period.endMonth);
            choose(*input.ComboBox3, period.endDay);
            ASSERT_EQ(input.Label44->caption(), QString(period.days) + " дней");
            click(*input.Button8);
            ASSERT_TRUE(f.visible());
            EXPECT_EQ(f.Edit21->text(), period.days) << (stored ? "stored row" : "no stored row");
            if (!stored) {
                type(*f.Edit23, "12");
                click(*f.Button4); // a stored row holding this period's days
            }
            click(*f.Button1);
        }
    }
}

// The heat the ventilation actually used comes from the meters or, told "не известно",
// from the input window's estimate: the report's verdict says which, and a figure
// typed in the calculation window is the auditor's own metered one.
TEST(VentilationRoad, TheVerdictSaysWhereTheActualHeatComesFrom)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    type(*input.Edit89, "5000");
    type(*input.Edit90, "0,25");
    ASSERT_TRUE(input.RadioButton8->userClick());
    type(*input.Edit65, "1000");
    TForm58& f = form58();
    const QString path = p.path("Doc/Вентиляция.rtf");
    auto report = [&] {
        QFile::remove(path);
        if (f.Edit13->text().isEmpty()) {
            choose(*f.ComboBox1, kSchool);
            typeRoomsAndPeople(f);
            type(*f.Edit28, "2000");
            click(*f.Button2);
        }
        click(*f.Button5);
        return kv::RtfDocument::load(path).plainText();
    };
    const QString estimated = "(данных учета нет: рассчитано по количеству часов работы вентустановок)";
    const QString byLoad = "(данных учета нет: рассчитано по загруженности вентустановок в году)";
    const QString metered = "(по данным учета)";

    click(*input.Button8);
    ASSERT_TRUE(f.visible());
    ASSERT_FALSE(f.Edit27->text().isEmpty());
    QString text = report();
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(text.contains(f.Edit27->text() + " Гкал " + estimated)) << text.toStdString();
    EXPECT_FALSE(text.contains(metered)) << text.toStdString();

    ASSERT_TRUE(input.RadioButton6->userClick());
    type(*input.Edit65, "30");
    click(*input.Button8);
    text = report();
    EXPECT_TRUE(text.contains(f.Edit27->text() + " Гкал " + byLoad)) << text.toStdString();

    type(*f.Edit27, "40");
    text = report();
    EXPECT_TRUE(text.contains("40 Гкал " + metered)) << text.toStdString();
    EXPECT_FALSE(text.contains("данных учета нет")) << text.toStdString();

    ASSERT_TRUE(input.RadioButton7->userClick());
    type(*input.Edit64, "55");
    click(*input.Button8);
    text = report();
    EXPECT_TRUE(text.contains("55 Гкал " + metered)) << text.toStdString();
}

} // namespace

namespace {

// The object's ventilation rows as stored.
int storedVentilationRows()
{
    kv::Query q(DM->database());
    q.addSql("select count(*) as n from fo0v where Soot = :soot");
    q.bind("soot", DM->mainNom->asInteger());
    q.open();
    return q.asInteger("n");
}

// The climate and volume fields as the auditor can use them: each holds a value
// (read-only) or is empty and can be typed into.
void expectNoLockedEmptyField(TForm58& f)
{
    for (kv::Edit* e : {f.Edit1, f.Edit25, f.Edit2, f.Edit3})
        EXPECT_TRUE(!e->readOnly() || !e->text().isEmpty()) << e->name().toStdString() << " empty and read-only";
}

// A refused "Сохранить" touches no row: the input window's save of its ventilation
// group that follows writes no half-made ventilation record, and the window opened
// again is the one of an object without a record, every field usable.
TEST(VentilationRoad, ARefusedSaveLeavesNoHalfMadeRecord)
{
    TestProgram p;
    openInput(p, true);
    type(*form55().Edit89, "5000");
    type(*form55().Edit90, "0,25");
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    ASSERT_EQ(storedVentilationRows(), 0);
    choose(*f.ComboBox1, kSchool);
    typeRoomsAndPeople(f);
    const QString days = f.Edit21->text();
    paste(*f.Edit21, "367");
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Кол-во дней отопит. периода» — 367, а оно — целое число от 0 до 366"});
    EXPECT_EQ(DM->fo0v->state(), kv::TableState::Browse);

    // The input window's save of its ventilation group: no record to take the
    // capacities, and none made; one message says what was not saved.
    p.messages().clear();
    click(*form55().Button10);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Производительность по воздуху и теплу не сохранены.\rСначала сохранение необходимо "
                          "произвести в расчетной части.\rОстальные общие данные системы вентиляции сохранены."});
    EXPECT_EQ(storedVentilationRows(), 0);

    // Opened again: the object's climate and volume, every field usable, and the
    // calculation and the save go through.
    p.messages().clear();
    p.messages().answer(kv::Answer::No); // leaving the typed inputs unsaved
    click(*f.Button1);
    click(*form55().Button8);
    ASSERT_TRUE(f.visible());
    expectNoLockedEmptyField(f);
    EXPECT_FALSE(f.Edit1->text().isEmpty());
    EXPECT_FALSE(f.Edit3->text().isEmpty());
    EXPECT_EQ(f.Edit21->text(), days);
    choose(*f.ComboBox1, kSchool);
    typeRoomsAndPeople(f);
    click(*f.Button2);
    click(*f.Button4);
    EXPECT_FALSE(f.Edit13->text().isEmpty());
    EXPECT_EQ(p.messages().texts(), QStringList({"Исходные данные (расчет системы вентиляции) изменены и не "
                                                 "сохранены\rПодтвердите сохранение новых введенных данных объекта «Школа № 1 (образец)»",
                                                 "Исходные данные для расчета системы вентиляции сохранены"}));
    EXPECT_EQ(storedVentilationRows(), 1);
}

// Whatever a handler refused, no table stays in edit or insert state for a later
// move to write; a change pending before the action began is left to its owner.
TEST(VentilationRoad, ARefusedActionLeavesNoTableEditing)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleObject());
    kv::Table& vent = *DM->fo0v;
    kv::Table& objects = *DM->main;
    const QStringList stored = tableRows(vent);
    EXPECT_FALSE(kv::runUserAction([&] {
        vent.append();
        vent.field("Soot").setInteger(DM->mainNom->asInteger());
        throw ProgramError("Значение поля «Кол-во дней отопит. периода» задано не корректно");
    }));
    EXPECT_EQ(vent.state(), kv::TableState::Browse);
    vent.first(); // a move that would have written the row begun
    EXPECT_EQ(tableRows(vent), stored);

    objects.edit();
    EXPECT_FALSE(kv::runUserAction([&] {
        vent.append();
        throw std::runtime_error("disk full");
    }));
    EXPECT_EQ(vent.state(), kv::TableState::Browse);
    EXPECT_EQ(objects.state(), kv::TableState::Edit);
    objects.cancel();
    EXPECT_TRUE(kv::runUserAction([&] { vent.first(); }));
}

// A record with empty fields, as the refused save used to leave behind: its empty
// climate and volume fields can be typed into, so the calculation is never refused
// for good; once saved they are the object's again.
TEST(VentilationRoad, AStoredRecordWithEmptyFieldsLocksNothing)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleObject());
    {
        kv::Table& t = *DM->fo0v;
        t.append();
        t.field("Soot").setInteger(DM->mainNom->asInteger());
        t.field("Qv").setFloat(5000);
        t.field("Qt").setFloat(0.25);
        t.post();
    }
    openInput(p, true);
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    expectNoLockedEmptyField(f);
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Не заполнено поле «Тем-ра внутреннего воздуха»"});
    for (kv::Edit* e : {f.Edit1, f.Edit25, f.Edit2, f.Edit3})
        if (e->text().isEmpty())
            type(*e, e == f.Edit1 ? "18" : e == f.Edit3 ? "10000" : "-20");
    paste(*f.Edit22, "150");
    choose(*f.ComboBox1, kSchool);
    typeRoomsAndPeople(f);
    p.messages().clear();
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.Edit24->text().isEmpty());
    click(*f.Button4);
    click(*f.Button1);
    click(*form55().Button8);
    EXPECT_EQ(f.Edit1->text(), "18");
    EXPECT_EQ(f.Edit3->text(), "10000");
    EXPECT_TRUE(f.Edit1->readOnly());
    EXPECT_TRUE(f.Edit3->readOnly());
}

} // namespace

namespace {

// "Выход" never drops typed inputs without a word, as the input window's "Выход":
// untouched, it leaves; changed, it asks — "Нет" leaves them, "Да" saves them, and a
// save refused keeps the window open with everything typed.
TEST(VentilationRoad, LeavingWithTypedInputsAsksFirst)
{
    TestProgram p;
    openInput(p, true);
    TForm58& f = form58();
    const QString question = "Исходные данные (расчет системы вентиляции) изменены и не сохранены\r"
                             "Подтвердите сохранение новых введенных данных объекта «Школа № 1 (образец)»";
    click(*form55().Button8);
    ASSERT_TRUE(f.visible());
    // Nothing typed: the close icon leaves as "Выход" does, without a question.
    p.messages().clear();
    EXPECT_TRUE(f.userClose());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.visible());
    click(*form55().Button8);
    ASSERT_TRUE(f.visible());
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.visible());

    // Typed, calculated and answered "Нет": gone, as the object has no record.
    click(*form55().Button8);
    choose(*f.ComboBox1, kSchool);
    typeRoomsAndPeople(f);
    type(*f.Edit28, "2000");
    click(*f.Button2);
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{question});
    EXPECT_FALSE(f.visible());
    click(*form55().Button8);
    EXPECT_TRUE(f.Edit4->text().isEmpty());

    // "Да" with a field refused: the refusal, the window stays, nothing stored.
    typeRoomsAndPeople(f);
    paste(*f.Edit21, "367");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(),
              QStringList({question, "Поле «Кол-во дней отопит. периода» — 367, а оно — целое число от 0 до 366"}));
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit4->text(), "1300");
    EXPECT_EQ(storedVentilationRows(), 0);

    // Corrected and answered "Да": saved, and back with the window.
    type(*f.Edit21, "200");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList({question, "Исходные данные для расчета системы вентиляции сохранены"}));
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedVentilationRows(), 1);
    click(*form55().Button8);
    EXPECT_EQ(f.Edit4->text(), "1300");
    EXPECT_EQ(f.Edit23->text(), "12");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

} // namespace

namespace {

const QString kSaved = QStringLiteral("Исходные данные для расчета системы вентиляции сохранены");

// The sample school typed and saved in the ventilation window as the auditor does:
// q_v 0,072 and units of 25000 m³/h and 0,3 Gcal/h. Gives the heat of the period its
// "Расчет" showed; the window stays open.
QString saveSchool(TForm58& f)
{
    choose(*f.ComboBox1, kSchool);
    typeRoomsAndPeople(f);
    type(*f.Edit7, "0,072");
    type(*f.Edit11, "25000");
    type(*f.Edit12, "0,3");
    click(*f.Button2);
    const QString period = f.Edit26->text();
    EXPECT_FALSE(period.isEmpty());
    click(*f.Button4);
    EXPECT_FALSE(f.unsaved());
    return period;
}

// The window's "Расчет" gives the heat of `period`, and its "Сохранить" stores the
// capacities and q_v the school was saved with.
void expectSameCalculationAndRow(TestProgram& p, TForm58& f, const QString& period)
{
    click(*f.Button2);
    EXPECT_EQ(f.Edit26->text(), period);
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{kSaved});
    const QVariantMap row = storedRow("fo0v", 1);
    EXPECT_EQ(row["Qv"].toDouble(), 25000);
    EXPECT_EQ(row["Qt"].toDouble(), 0.3);
    EXPECT_EQ(row["Ud"].toDouble(), 0.072);
}

// Left and opened again from the input window, still open, the ventilation window
// shows what it stored, not what the input window held from before (its capacities
// of 0 or typed there before the save, a q_v typed there since): its "Расчет" gives
// what it gave, and its "Сохранить" stores the same row. Meanwhile the input window
// shows the capacities as stored.
TEST(VentilationRoad, OpenedAgainItShowsWhatItStored)
{
    const struct {
        const char* name;
        const char* air; // typed in the input window before the first opening, or none
        const char* heat;
    } cases[] = {{"input window untouched", nullptr, nullptr},
                 {"capacities typed in the input window", "24000", "0,25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        openInput(p, true);
        TForm55& input = form55();
        if (c.air) {
            type(*input.Edit89, c.air);
            type(*input.Edit90, c.heat);
        }
        click(*input.Button8);
        TForm58& f = form58();
        ASSERT_TRUE(f.visible());
        // The first opening takes the capacities the input window shows.
        EXPECT_EQ(f.Edit11->text(), c.air ? c.air : "0");
        EXPECT_EQ(f.Edit12->text(), c.heat ? c.heat : "0");
        const QString period = saveSchool(f);
        click(*f.Button1);
        ASSERT_FALSE(f.visible());
        EXPECT_EQ(input.Edit89->text(), "25000");
        EXPECT_EQ(input.Edit90->text(), "0,3");
        type(*input.Edit86, "0,474");

        click(*input.Button8);
        ASSERT_TRUE(f.visible());
        EXPECT_EQ(f.Edit11->text(), "25000");
        EXPECT_EQ(f.Edit12->text(), "0,3");
        EXPECT_EQ(f.Edit7->text(), "0,072");
        EXPECT_FALSE(f.unsaved());
        EXPECT_EQ(input.Edit86->text(), "0,474"); // opening writes nothing back there
        expectSameCalculationAndRow(p, f, period);
    }
}

// Opened first after a restart, the window shows its stored row's q_v, not the one
// the input window stored with its own group; that group's "Сохранить", made after
// the ventilation window stored the capacities, keeps them.
TEST(VentilationRoad, OpenedFirstItShowsItsStoredRow)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    click(*input.Button8);
    const QString period = saveSchool(form58());
    click(*form58().Button1);
    type(*input.Edit86, "0,474");
    p.messages().clear();
    click(*input.Button10);
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы вентиляции сохранены"});
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 25000);
    EXPECT_EQ(storedRow("fo0vm", 1)["Ud"].toDouble(), 0.474);

    p.restart();
    openInput(p, true);
    ASSERT_EQ(form55().Edit86->text(), "0,474");
    click(*form55().Button8);
    TForm58& f = form58();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit7->text(), "0,072");
    EXPECT_EQ(f.Edit11->text(), "25000");
    EXPECT_EQ(f.Edit12->text(), "0,3");
    expectSameCalculationAndRow(p, f, period);
}

// Opened again while it is still open, the window keeps what was typed in it and not
// saved, and still asks about it on leaving; capacities typed in the input window
// since are handed over, as the period's figures are.
TEST(VentilationRoad, OpenedAgainWhileOpenItKeepsWhatWasTyped)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    click(*input.Button8);
    TForm58& f = form58();
    saveSchool(f);
    type(*f.Edit11, "26000");
    type(*f.Edit4, "1400");
    choose(*f.ComboBox4, "крупный мегаполис");
    click(*input.Button8);
    EXPECT_EQ(f.Edit11->text(), "26000");
    EXPECT_EQ(f.Edit12->text(), "0,3");
    EXPECT_EQ(f.Edit4->text(), "1400");
    EXPECT_EQ(f.ComboBox4->text(), "крупный мегаполис");
    EXPECT_EQ(f.Edit7->text(), "0,072");
    EXPECT_TRUE(f.unsaved());

    type(*input.Edit89, "27000");
    click(*input.Button8);
    EXPECT_EQ(f.Edit11->text(), "27000");
    EXPECT_EQ(f.Edit4->text(), "1400");

    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные (расчет системы вентиляции) изменены и не "
                                                "сохранены\rПодтвердите сохранение новых введенных данных объекта «Школа № 1 (образец)»"});
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 25000);
    EXPECT_EQ(storedRow("fo0v", 1)["Sp"].toDouble(), 1300);
}

// Both windows store the units' capacities: each, open, shows them as the other
// stored them, so neither "Сохранить" undoes the other's.
TEST(VentilationRoad, EachWindowShowsTheCapacitiesTheOtherStored)
{
    TestProgram p;
    openInput(p, true);
    TForm55& input = form55();
    click(*input.Button8);
    TForm58& f = form58();
    saveSchool(f);

    type(*input.Edit89, "28000");
    type(*input.Edit90, "0,35");
    click(*input.Button10);
    EXPECT_EQ(f.Edit11->text(), "28000");
    EXPECT_EQ(f.Edit12->text(), "0,35");
    EXPECT_FALSE(f.unsaved());
    click(*f.Button4);
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 28000);
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.35);

    type(*f.Edit11, "29000");
    click(*f.Button4);
    EXPECT_EQ(input.Edit89->text(), "29000");
    EXPECT_EQ(input.Edit90->text(), "0,35");
    click(*input.Button10);
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 29000);
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.35);
}

} // namespace
