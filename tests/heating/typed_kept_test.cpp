// Nothing typed is lost and nothing of another object is shown, walked through the
// windows of the systems analysis: the ventilation window's volume handed back key by
// key as a paste, opening a window that changes nothing, the ventilation group's own
// "Сохранить" that says once what it could not keep, each object's own values or the
// defaults, and "Выход" whose question has a way back (Escape) in every window that
// asks it, the heating analysis window included.
#include "app/morvu.h"
#include "app/sozd.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "ventilation/vent.h"

#include <cmath>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }

// Asked in the sample object's windows, naming it.
const QString kQuestion = QStringLiteral("Исходные данные (%1) изменены и не сохранены\r"
                                         "Подтвердите сохранение новых введенных данных объекта «Школа № 1 (образец)»");

QString joined(TestProgram& p)
{
    return p.messages().texts().join(" | ");
}

double number(const kv::Edit& e)
{
    return kv::strToFloat(e.text());
}

} // namespace

// The volume of a stored ventilation row without one is typed in the ventilation
// window: key by key or pasted, the input window gets the same q_v and the design load
// of that volume (not 0 from the first digit), and "Выход" → "Да" in both windows
// stores that load.
TEST(TypedKept, VolumeTypedKeyByKeyHandsBackWhatAPasteDoes)
{
    struct Result {
        QString qv, load, stored;
    };
    const auto road = [](bool keyByKey) {
        TestProgram p;
        plantRows(1, {"fo0v"}); // the calculation's row, without a volume
        openInput(p, true, false);
        click(*form55().Button8);
        TForm58& vent = form58();
        EXPECT_TRUE(vent.visible());
        EXPECT_EQ(vent.Edit3->text(), "");
        EXPECT_FALSE(vent.Edit3->readOnly());
        if (keyByKey)
            type(*vent.Edit3, "5000");
        else
            paste(*vent.Edit3, "5000");
        Result r{form55().Edit86->text(), form55().Edit62->text(), QString()};
        EXPECT_EQ(vent.Edit7->text(), r.qv);
        // The design load is q_v at this volume, 16 °C inside and −25 °C outside.
        EXPECT_EQ(r.load, kv::floatToStr(kv::roundDbl3(number(*form55().Edit86) * 5000 * 41 / 1000000)));
        // Kept: the ventilation window's row is saved with the volume, and the input
        // window keeps what it was handed.
        p.messages().answer(kv::Answer::Yes);
        click(*vent.Button1);
        EXPECT_FALSE(vent.visible());
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        click(*form55().Button1);
        EXPECT_EQ(p.messages().texts(),
                  QStringList({kQuestion.arg("вентиляция"), "Исходные данные (вентиляция) сохранены"}));
        r.stored = kv::floatToStr(storedRow("fo0vm", 1)["Qm"].toDouble());
        return r;
    };
    const Result typed = road(true);
    const Result pasted = road(false);
    EXPECT_EQ(typed.qv, pasted.qv);
    EXPECT_EQ(typed.load, pasted.load);
    EXPECT_NE(typed.load, "0");
    EXPECT_EQ(typed.stored, typed.load);
    EXPECT_EQ(pasted.stored, pasted.load);
}

// Opening the ventilation window writes nothing back into the input window: its stored
// design load and q_v stay, and leaving it asks nothing. The ventilation window shows
// its own stored q_v, not the input window's.
TEST(TypedKept, OpeningTheVentilationWindowChangesNothing)
{
    TestProgram p;
    plantRows(1, {"fo0v", "fo0vm"});
    DM->database().exec("update fo0v set V = 5000, Ud = 0.1, Tv = 16, Ts = -3.1, Tr = -25 where Soot = 1");
    DM->database().exec("update fo0vm set N2 = 0, Qf = 40, Ud = 0.09, Qm = 0.131 where Soot = 1");
    openInput(p, true, false);
    TForm55& f = form55();
    ASSERT_EQ(f.Edit62->text(), "0,131");
    ASSERT_EQ(f.Edit86->text(), "0,09");
    click(*f.Button8);
    ASSERT_TRUE(form58().visible());
    EXPECT_EQ(form58().Edit7->text(), "0,1");
    EXPECT_EQ(f.Edit62->text(), "0,131");
    EXPECT_EQ(f.Edit86->text(), "0,09");
    p.messages().clear();
    click(*form58().Button1); // nothing typed there: no question
    EXPECT_FALSE(form58().visible());
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << joined(p).toStdString();
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo0vm", 1)["Qm"].toDouble(), 0.131);

    // A q_v typed there still reaches the input window, and is asked about.
    openInput(p, true, false);
    click(*f.Button8);
    type(*form58().Edit7, "0,12");
    EXPECT_EQ(f.Edit86->text(), "0,12");
    EXPECT_EQ(f.Edit62->text(), "0,025");
}

// The group's own "Сохранить" with capacities the object cannot keep yet: one message
// naming what was not saved, the rest stored, and the group still asked about on
// leaving; Escape stays, "Да" says why nothing more can be saved and stays, "Нет"
// leaves. Once the calculation's record exists, the same "Выход" keeps them.
TEST(TypedKept, VentilationSaveSaysOnceWhatItCouldNotKeep)
{
    TestProgram p;
    openInput(p, true, false);
    TForm55& f = form55();
    ASSERT_EQ(rowsOf("fo0v", 1), 0);
    type(*f.Edit89, "8800");
    type(*f.Edit90, "0,134");
    type(*f.Edit64, "120,5");
    p.messages().clear();
    click(*f.Button10);
    ASSERT_EQ(p.messages().texts().size(), 1) << joined(p).toStdString();
    EXPECT_EQ(p.messages().last(), "Производительность по воздуху и теплу не сохранены.\rСначала сохранение "
                                   "необходимо произвести в расчетной части.\rОстальные общие данные системы "
                                   "вентиляции сохранены.");
    EXPECT_EQ(storedRow("fo0vm", 1)["Qf"].toDouble(), 120.5);
    EXPECT_EQ(f.unsavedGroups(), std::vector<TForm55::Group>{TForm55::Group::Ventilation});

    p.messages().clear();
    p.messages().answer(kv::Answer::Escape);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{kQuestion.arg("вентиляция")});
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit89->text(), "8800");

    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 2) << joined(p).toStdString();
    EXPECT_TRUE(p.messages().last().startsWith("Производительность вентустановок по воздуху и теплу хранится"));
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit90->text(), "0,134");

    // The calculation's record made: its save stores the capacities typed here, the
    // rest was stored before, so "Выход" has nothing left to ask about.
    click(*f.Button8);
    type(*form58().Edit23, "12");
    click(*form58().Button4);
    click(*form58().Button1);
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 8800);
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.134);

    // Saved again with the record there: one message, the group saved.
    openInput(p, true, false);
    type(*f.Edit90, "0,2");
    p.messages().clear();
    click(*f.Button10);
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы вентиляции сохранены"});
    EXPECT_TRUE(f.unsavedGroups().empty());
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.2);
}

// An object without stored analysis rows — a copy, a new object — opened after one
// with them shows its own values or the defaults in every window of the analysis,
// and its saves store those, never the last object's.
TEST(TypedKept, AnObjectWithoutRecordsShowsItsOwnValuesOrTheDefaults)
{
    enum class Road { Copy, Created };
    for (const Road road : {Road::Copy, Road::Created}) {
        SCOPED_TRACE(road == Road::Copy ? "copy" : "new object");
        TestProgram p;
        plantRows(1, {"fo0v", "fo0vm", "fo0g"});
        DM->database().exec("update fo0v set V = 5000, Sp = 1300, Sl = 200, Hp = 3, Kc = 12, Kp = 20, Qv = 3000, "
                            "Qt = 0.04 where Soot = 1");
        DM->database().exec("update fo0vm set N2 = 1, N3 = 0, Qf = 5088, Ud = 0.1, Qm = 0.02 where Soot = 1");
        DM->database().exec("update fo0g set Rm = 0.1, Sn = 2000, S = 1, N = 1, Ft = 60, Nt = 55, G = 1, G1 = 80, "
                            "Kn = 3 where Soot = 1");
        openInput(p, true, true);
        TForm55& f = form55();
        ASSERT_TRUE(f.RadioButton8->checked());
        ASSERT_EQ(f.Edit65->text(), "5088");
        ASSERT_TRUE(f.RadioButton2->checked());
        ASSERT_TRUE(f.CheckBox2->checked());
        click(*f.Button8);
        ASSERT_EQ(form58().Edit4->text(), "1300") << joined(p).toStdString() << " V=" << form58().Edit3->text().toStdString();
        click(*form58().Button1);
        click(*f.Button1);
        ASSERT_FALSE(f.visible());

        QString name;
        if (road == Road::Copy) {
            click(*p.form1().N29);
            name = "Копия " + sampleObject();
        } else {
            name = "Новый дом";
            click(*p.form1().N8);
            TForm61& create = p.program().form61();
            choose(*create.ComboBox1, create.ComboBox1->item(0));
            type(*create.Edit1, name);
            type(*create.Edit2, "7000");
            click(*create.Button3);
            ASSERT_FALSE(create.visible());
        }
        const int nom = DM->mainNom->asInteger();
        ASSERT_NE(nom, 1);
        p.messages().clear();
        openInputFor(p, name, true, true);
        // Ventilation: known use 0, the estimate by hours 0.
        EXPECT_TRUE(f.RadioButton7->checked());
        EXPECT_EQ(f.Edit64->text(), "0");
        EXPECT_TRUE(f.RadioButton5->checked());
        EXPECT_EQ(f.Edit65->text(), "0");
        EXPECT_FALSE(f.Panel6->visible());
        EXPECT_EQ(f.Edit89->text(), "0");
        // Hot water: open scheme, Gcal, the season, 65 °C, zeros.
        EXPECT_EQ(f.ComboBox5->text(), "открытая");
        EXPECT_TRUE(f.RadioButton1->checked());
        EXPECT_FALSE(f.CheckBox2->checked());
        EXPECT_EQ(f.Edit84->text(), "65");
        EXPECT_EQ(f.Edit85->text(), "65");
        EXPECT_EQ(f.Edit63->text(), "0");
        EXPECT_EQ(f.yearTonnes[0]->text(), "0");
        EXPECT_EQ(f.yearGcal[0]->text(), "0");

        // The ventilation window: the object's volume, empty areas and people.
        click(*f.Button8);
        TForm58& vent = form58();
        ASSERT_TRUE(vent.visible());
        EXPECT_EQ(vent.Edit3->text(), road == Road::Copy ? "5000" : "7000");
        for (kv::Edit* e : {vent.Edit4, vent.Edit5, vent.Edit6, vent.Edit9, vent.Edit23})
            EXPECT_EQ(e->text(), "") << e->name().toStdString();
        EXPECT_EQ(vent.Edit27->text(), "0");
        click(*vent.Button1);
        // The heating analysis: the object's volume.
        click(*f.Button7);
        EXPECT_EQ(form57().Edit7->text(), road == Road::Copy ? "5000" : "7000");
        click(*form57().Button2);
        EXPECT_FALSE(form57().visible());

        // The saves store this object's values.
        click(*f.Button10);
        click(*f.Button9);
        const QVariantMap vm = storedRow("fo0vm", nom);
        EXPECT_EQ(vm["N2"].toInt(), 0);
        EXPECT_EQ(vm["Qf"].toDouble(), 0);
        const QVariantMap g = storedRow("fo0g", nom);
        EXPECT_EQ(g["N"].toInt(), 0);
        EXPECT_EQ(g["G"].toInt(), 0);
        EXPECT_EQ(g["S"].toInt(), 0);
        EXPECT_EQ(g["Ft"].toDouble(), 65);
        EXPECT_TRUE(g["G1"].isNull());
        EXPECT_EQ(storedRow("fo0vm", 1)["Qf"].toDouble(), 5088);
    }
}

// Escape on the question of "Выход" keeps the user in the window with everything
// typed, in each window that asks it; "Нет" still leaves without saving.
TEST(TypedKept, EscapeOnTheLeavingQuestionStaysInEveryWindow)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    type(*f.Edit1, "77");
    p.messages().clear();
    p.messages().answer(kv::Answer::Escape);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{kQuestion.arg("отопление")});
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "77");

    click(*f.Button8);
    TForm58& vent = form58();
    type(*vent.Edit4, "1300");
    p.messages().clear();
    p.messages().answer(kv::Answer::Escape);
    click(*vent.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{kQuestion.arg("расчет системы вентиляции")});
    EXPECT_TRUE(vent.visible());
    EXPECT_EQ(vent.Edit4->text(), "1300");
    p.messages().answer(kv::Answer::No);
    click(*vent.Button1);
    EXPECT_FALSE(vent.visible());
    EXPECT_EQ(rowsOf("fo0v", 1), 0);

    p.messages().answer(kv::Answer::No);
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_NE(storedRow("fo9", 1)["Qf5"].toDouble(), 77);
}

// The heating analysis window asks on "Выход" as the other windows do, and its
// "Сохранить" refuses more working days than the period has, naming both fields.
TEST(TypedKept, HeatingAnalysisAsksOnLeavingAndRefusesTooManyWorkingDays)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& a = form57();
    const double storedDays = storedRow("fo4", 1)["Ndn"].toDouble();

    // Nothing changed: no question.
    p.messages().clear();
    click(*a.Button2);
    EXPECT_TRUE(p.messages().empty()) << joined(p).toStdString();
    EXPECT_FALSE(a.visible());

    const QString question = kQuestion.arg("расчет системы отопления");
    const QString refusal = "Значение поля «Кол-во раб. дней в отопит. периоде» задано не корректно: рабочих дней "
                            "(300) больше, чем дней в поле «Кол-во дней отопит. периода» (230)";
    click(*form55().Button7);
    type(*a.Edit5, "230");
    type(*a.Edit6, "300");
    // Escape: back in the window with everything typed.
    p.messages().clear();
    p.messages().answer(kv::Answer::Escape);
    click(*a.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{question});
    EXPECT_TRUE(a.visible());
    EXPECT_EQ(a.Edit6->text(), "300");
    // "Сохранить" refuses the working days, naming both fields; nothing stored.
    p.messages().clear();
    click(*a.Button4);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith(refusal)) << p.messages().last().toStdString();
    EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), storedDays);
    // "Да" meets the same refusal and stays.
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*a.Button2);
    ASSERT_EQ(p.messages().texts().size(), 2);
    EXPECT_TRUE(p.messages().last().startsWith(refusal)) << p.messages().last().toStdString();
    EXPECT_TRUE(a.visible());
    // Corrected, "Да" saves and leaves; the ventilation window then takes the days.
    type(*a.Edit6, "160");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*a.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList({question, "Исходные данные для расчета системы отопления сохранены"}));
    EXPECT_FALSE(a.visible());
    EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), 230);
    EXPECT_EQ(form55().systemFigures().seasonWorkDays, 160);

    // "Нет": leaves, nothing stored.
    click(*form55().Button7);
    type(*a.Edit5, "200");
    p.messages().answer(kv::Answer::No);
    click(*a.Button2);
    EXPECT_FALSE(a.visible());
    EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), 230);
}

// «Да» for the heating analysis at a door stores it; the design load its save hands
// back to the input window is the program's, not typed there: the door asks once,
// about the analysis, and goes on.
TEST(TypedKept, TheHeatingAnalysisSavedAtADoorLeavesTheInputWindowNothingToAsk)
{
    TestProgram p;
    const QString house = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");
    createObject(p, house, "Дом 2", "6000");
    createObject(p, house, "Дом 1", "5000");
    openInputFor(p, "Дом 1", false, false);
    click(*form55().Button7);
    TForm57& a = form57();
    ASSERT_TRUE(a.visible());
    type(*a.Edit4, "18");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    p.messages().answer(kv::Answer::Yes);
    choose(*p.form1().ListBox1, "Дом 2");
    EXPECT_EQ(p.messages().texts(),
              QStringList({kv::unsavedDataQuestion({"расчет системы отопления"}) + " «Дом 1»",
                           "Исходные данные для расчета системы отопления сохранены"}));
    EXPECT_EQ(DM->mainNam->asString(), "Дом 2");
    EXPECT_FALSE(a.visible());
    EXPECT_FALSE(form55().visible());
}

// A stored heating period too short to keep a working day beside its five days off
// (fo4.Ndn restored as 0 … 7) has no working days, never fewer: the analysis shows 0
// and its "Сохранить" stores the period without refusing a value the user never typed.
TEST(TypedKept, AHeatingPeriodTooShortForWorkingDaysHasNoneAndIsSaved)
{
    const struct {
        double days;
        const char* workDays;
    } cases[] = {{0, "0"}, {3, "0"}, {6, "0"}, {7, "0"}, {8, "1"}, {214, "148"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        TestProgram p;
        setObjectRow(*DM->fo4, {{"Ndn", c.days}});
        openAnalysis(p);
        TForm57& a = form57();
        EXPECT_EQ(a.Edit5->text(), kv::floatToStr(c.days));
        EXPECT_EQ(a.Edit6->text(), c.workDays);
        p.messages().clear();
        click(*a.Button4);
        EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы отопления сохранены"});
        EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), c.days);
        EXPECT_EQ(form55().systemFigures().seasonWorkDays, kv::strToFloat(c.workDays));
    }
}
