// The audited-year input window: the period and its days, the day lists, the
// converters, the hot-water months and scheme, the key filters and the
// ventilation and hot-water saves.
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "ventilation/vent.h"

using namespace kvtest;

namespace {

QStringList items(const kv::ComboBox& c)
{
    return c.items();
}

QStringList numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

// The converters' inputs of the tests: V 8000 m³, tv 20 °C, tn −30 °C, tnv −25 °C.
void setConverterClimate()
{
    setSystemFigures([](TForm55::SystemFigures& s) {
        s.volume = 8000;
        s.designTemp = -30;
        s.designTempVent = -25;
    });
    setObjectRow(*DM->fo4, {{"Tvn", 20}});
}

} // namespace

TEST(AuditedYearInput, StartsWithTheDefaultPeriodAndEmptyFields)
{
    TestProgram p;
    TForm55& f = form55();
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.caption(), "Ввод исходных данных");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.ComboBox1->text(), "1");
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    EXPECT_EQ(f.ComboBox3->text(), "30");
    EXPECT_EQ(items(*f.ComboBox3), numbers(30));
    EXPECT_EQ(f.ComboBox4->text(), "апрель");
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_EQ(f.Label44->caption(), "");
    EXPECT_EQ(f.Edit89->text(), "0");
    EXPECT_EQ(f.Edit64->text(), "0");
    EXPECT_TRUE(f.RadioButton7->checked());
    EXPECT_FALSE(f.Panel6->visible());
    EXPECT_TRUE(f.RadioButton1->checked());
    EXPECT_TRUE(f.Panel4->visible());
    EXPECT_FALSE(f.Panel3->visible());
    EXPECT_TRUE(f.seasonTonnes[0]->readOnly());
    EXPECT_FALSE(f.seasonGcal[0]->readOnly());
    EXPECT_TRUE(f.Button4->enabled());
    EXPECT_FALSE(f.Button5->visible());
    EXPECT_FALSE(f.ComboBox6->visible());
}

TEST(AuditedYearInput, DaysOfThePeriodFollowTheChoices)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    EXPECT_EQ(f.Label44->caption(), "212 дней");
    EXPECT_EQ(dayTexts(f), (QStringList{"31", "28", "31", "30", "0", "0", "31", "30", "31"}));
    EXPECT_EQ(pv().auditedPeriodDays, 212);

    choose(*f.ComboBox2, "ноябрь");
    choose(*f.ComboBox1, "15");
    choose(*f.ComboBox4, "март");
    choose(*f.ComboBox3, "10");
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(dayTexts(f), (QStringList{"31", "29", "10", "0", "0", "0", "0", "16", "31"}));
    EXPECT_EQ(f.Label44->caption(), "117 дней");
    EXPECT_EQ(pv().auditedMonthDaysInPeriod[3], 16); // November
    EXPECT_EQ(pv().auditedMonthDaysInPeriod[6], 29); // February

    ASSERT_TRUE(f.CheckBox1->userClick());
    choose(*f.ComboBox2, "сентябрь");
    choose(*f.ComboBox1, "20");
    choose(*f.ComboBox4, "май");
    choose(*f.ComboBox3, "5");
    EXPECT_EQ(dayTexts(f), (QStringList{"31", "28", "31", "30", "5", "11", "31", "30", "31"}));
    EXPECT_EQ(f.Label44->caption(), "228 дней");
}

TEST(AuditedYearInput, DayListsAreRebuiltForTheMonth)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    choose(*f.ComboBox4, "март");
    choose(*f.ComboBox3, "31");
    choose(*f.ComboBox4, "апрель");
    EXPECT_EQ(items(*f.ComboBox3), numbers(30));
    EXPECT_EQ(f.ComboBox3->text(), "30");

    ASSERT_TRUE(f.CheckBox1->userClick());
    choose(*f.ComboBox4, "февраль");
    EXPECT_EQ(items(*f.ComboBox3), numbers(29));
    EXPECT_EQ(f.ComboBox3->text(), "29");
    EXPECT_EQ(f.Label44->caption(), "152 дней");

    // A common year again: February has 28 days, the last one selected.
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(items(*f.ComboBox3), numbers(28));
    EXPECT_EQ(f.ComboBox3->text(), "28");
    EXPECT_EQ(f.Label44->caption(), "151 дней");

    choose(*f.ComboBox2, "октябрь");
    choose(*f.ComboBox1, "31");
    choose(*f.ComboBox2, "ноябрь");
    EXPECT_EQ(items(*f.ComboBox1), numbers(30));
    EXPECT_EQ(f.ComboBox1->text(), "30");
    EXPECT_EQ(f.Label61->caption(), "1");
}

TEST(AuditedYearInput, PeriodChangesRewriteTheDaysOfTheHotWaterConsumers)
{
    TestProgram p;
    plantRows(1, {"gvsd", "gvsd"});
    openInput(p);
    choose(*form55().ComboBox4, "март");
    kv::Query q(DM->database());
    q.addSql("select Kdn from gvsd where Soot = 1");
    q.open();
    int rows = 0;
    for (q.first(); !q.eof(); q.next(), ++rows)
        EXPECT_EQ(q.asFloat("Kdn"), 181);
    EXPECT_EQ(rows, 2);
}

TEST(AuditedYearInput, DesignLoadsAndSpecificValuesConvert)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    setConverterClimate();

    type(*f.Edit19, "0,3");
    EXPECT_EQ(f.Edit87->text(), "0,75");
    type(*f.Edit87, "0,42");
    EXPECT_EQ(f.Edit19->text(), "0,168");
    type(*f.Edit62, "0,1");
    EXPECT_EQ(f.Edit86->text(), "0,278");
    type(*f.Edit86, "0,09");
    EXPECT_EQ(f.Edit62->text(), "0,032");

    type(*f.Edit85, "60");
    type(*f.Edit63, "0,11");
    EXPECT_EQ(f.Edit88->text(), "2000");
    type(*f.Edit88, "1500");
    EXPECT_EQ(f.Edit63->text(), "0,0825");
    // A new normative temperature reconverts the design load.
    type(*f.Edit85, "80");
    EXPECT_EQ(f.Edit88->text(), "1100");

    // Emptying a field converts nothing.
    ASSERT_TRUE(f.Edit19->userFocus());
    f.Edit19->setText("");
    EXPECT_EQ(f.Edit87->text(), "0,42");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(AuditedYearInput, ZeroDivisorsLeaveThePartnerAlone)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    setConverterClimate();
    type(*f.Edit19, "0,3");
    ASSERT_EQ(f.Edit87->text(), "0,75");

    setSystemFigures([](TForm55::SystemFigures& s) { s.volume = 0; });
    type(*f.Edit19, "0,5");
    EXPECT_EQ(f.Edit87->text(), "0,75");
    setSystemFigures([](TForm55::SystemFigures& s) {
        s.volume = 8000;
        s.designTemp = 20; // tv − tn = 0
    });
    type(*f.Edit87, "0,5");
    EXPECT_EQ(f.Edit19->text(), "0,5");
    setSystemFigures([](TForm55::SystemFigures& s) { s.designTempVent = 20; });
    const QString load = f.Edit62->text();
    ASSERT_FALSE(load.isEmpty());
    type(*f.Edit86, "0,1");
    EXPECT_EQ(f.Edit62->text(), load);
    type(*f.Edit62, "0,2");
    EXPECT_EQ(f.Edit86->text(), "0,1");

    type(*f.Edit85, "65");
    type(*f.Edit63, "0,1");
    ASSERT_EQ(f.Edit88->text(), "1666,7");
    f.Edit85->setText("5"); // th − 5 = 0: no reconversion
    EXPECT_EQ(f.Edit88->text(), "1666,7");
    type(*f.Edit88, "1000");
    EXPECT_EQ(f.Edit63->text(), "0,1");

    // The actual temperature equal to January's cold water: January's partner stays.
    type(*f.Edit84, "60");
    type(*f.seasonGcal[0], "3");
    ASSERT_EQ(f.seasonTonnes[0]->text(), "54,5");
    type(*f.Edit84, "5");
    type(*f.seasonGcal[0], "4");
    EXPECT_EQ(f.seasonTonnes[0]->text(), "54,5");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // A text that is no number is reported; the partner keeps its text.
    type(*f.Edit84, "abc");
    type(*f.seasonGcal[0], "5");
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «факт. тем-ра»: 'abc' не является правильным числом"});
    EXPECT_EQ(f.seasonTonnes[0]->text(), "54,5");
}

TEST(AuditedYearInput, MonthlyHotWaterConvertsBetweenGcalAndTonnes)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& f = form55();
    type(*f.Edit84, "60");
    type(*f.seasonGcal[0], "3"); // January
    EXPECT_EQ(f.seasonTonnes[0]->text(), "54,5");
    type(*f.seasonGcal[4], "3"); // May
    EXPECT_EQ(f.seasonTonnes[4]->text(), "60");
    type(*f.seasonGcal[5], "3"); // September
    EXPECT_EQ(f.seasonTonnes[5]->text(), "60");

    ASSERT_TRUE(f.CheckBox2->userClick());
    EXPECT_TRUE(f.Panel3->visible());
    EXPECT_FALSE(f.Panel4->visible());
    type(*f.yearGcal[6], "2"); // July
    EXPECT_EQ(f.yearTonnes[6]->text(), "44,4");

    // Tonnes become the input: nothing converts by itself, then each change does.
    ASSERT_TRUE(f.RadioButton2->userClick());
    EXPECT_FALSE(f.yearTonnes[0]->readOnly());
    EXPECT_TRUE(f.yearGcal[0]->readOnly());
    EXPECT_EQ(f.yearGcal[6]->text(), "2");
    type(*f.yearTonnes[0], "80");
    EXPECT_EQ(f.yearGcal[0]->text(), "4,4");
    ASSERT_TRUE(f.CheckBox2->userClick());
    type(*f.seasonTonnes[0], "80");
    EXPECT_EQ(f.seasonGcal[0]->text(), "4,4");
}

TEST(AuditedYearInput, ClosedSchemeLowersTheDefaultTemperaturesAndReconverts)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& f = form55();
    ASSERT_EQ(f.Edit84->text(), "65");
    ASSERT_EQ(f.Edit85->text(), "65");
    type(*f.seasonGcal[0], "6");
    ASSERT_EQ(f.seasonTonnes[0]->text(), "100");
    type(*f.Edit63, "0,1");
    ASSERT_EQ(f.Edit88->text(), "1666,7");

    choose(*f.ComboBox5, "закрытая");
    EXPECT_EQ(f.Edit84->text(), "55");
    EXPECT_EQ(f.Edit85->text(), "55");
    EXPECT_EQ(f.Edit88->text(), "2000");
    EXPECT_EQ(f.seasonTonnes[0]->text(), "120");

    choose(*f.ComboBox5, "открытая");
    EXPECT_EQ(f.Edit84->text(), "65");
    EXPECT_EQ(f.Edit85->text(), "65");

    // Temperatures the auditor changed stay.
    type(*f.Edit84, "60");
    choose(*f.ComboBox5, "закрытая");
    EXPECT_EQ(f.Edit84->text(), "60");
    EXPECT_EQ(f.Edit85->text(), "65");
    EXPECT_EQ(f.seasonTonnes[0]->text(), "109,1");
}

TEST(AuditedYearInput, VentilationChoicesSwitchTheirFields)
{
    TestProgram p;
    openInput(p, true, false);
    TForm55& f = form55();
    ASSERT_TRUE(f.RadioButton8->userClick());
    EXPECT_FALSE(f.Edit64->visible());
    EXPECT_TRUE(f.Panel6->visible());
    ASSERT_TRUE(f.RadioButton6->userClick());
    EXPECT_EQ(f.Label46->caption(), "%");
    ASSERT_TRUE(f.RadioButton5->userClick());
    EXPECT_EQ(f.Label46->caption(), "часов");
    ASSERT_TRUE(f.RadioButton7->userClick());
    EXPECT_TRUE(f.Edit64->visible());
    EXPECT_FALSE(f.Panel6->visible());
}

TEST(AuditedYearInput, KeyFilters)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    type(*f.Edit3, "1,2,3-4a");
    EXPECT_EQ(f.Edit3->text(), "1,234");
    type(*f.Edit12, "-1-,5,");
    EXPECT_EQ(f.Edit12->text(), "-1,5");
    ASSERT_TRUE(f.Edit9->userFocus());
    ASSERT_TRUE(f.Edit9->typeText("\r"));
    EXPECT_TRUE(f.Edit1->focused());
    ASSERT_TRUE(f.Edit18->userFocus());
    ASSERT_TRUE(f.Edit18->typeText("\r"));
    EXPECT_TRUE(f.Edit10->focused());
    ASSERT_TRUE(f.Edit2->userFocus());
    ASSERT_TRUE(f.Edit2->typeText("\r"));
    EXPECT_TRUE(f.Edit3->focused());
}

TEST(AuditedYearInput, PeriodMeanNeedsTheJanuaryTemperature)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    f.Edit10->clear();
    EXPECT_FALSE(f.periodMeanTemperature());
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет не возможен\rВведены не все данные"});
    // Sample temperatures over 1 October … 30 April.
    f.Edit10->setText("-10,2");
    EXPECT_EQ(kv::floatToStr(*f.periodMeanTemperature()), "-3,4");
}

TEST(AuditedYearInput, VentilationSaveStoresTheActualUse)
{
    TestProgram p;
    openInput(p, true, false);
    TForm55& f = form55();
    ASSERT_EQ(rowsOf("fo0vm", 1), 0);
    ASSERT_EQ(rowsOf("fo0v", 1), 0);
    type(*f.Edit64, "120,5");
    click(*f.Button10);
    // No capacities typed: nothing is left unsaved, one message says the data are kept.
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы вентиляции сохранены"});
    QVariantMap row = storedRow("fo0vm", 1);
    EXPECT_EQ(row["N2"].toInt(), 0);
    EXPECT_EQ(row["Qf"].toDouble(), 120.5);
    EXPECT_EQ(row["Ud"].toDouble(), 0.09);
    EXPECT_EQ(row["Qm"].toDouble(), 0.018);

    // With a ventilation row the outputs go there; the estimate by share is kept.
    plantRows(1, {"fo0v"});
    p.messages().clear();
    type(*f.Edit89, "4000");
    type(*f.Edit90, "0,05");
    ASSERT_TRUE(f.RadioButton8->userClick());
    ASSERT_TRUE(f.RadioButton6->userClick());
    type(*f.Edit65, "50");
    click(*f.Button10);
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы вентиляции сохранены"});
    row = storedRow("fo0vm", 1);
    EXPECT_EQ(row["N2"].toInt(), 1);
    EXPECT_EQ(row["N3"].toInt(), 1);
    EXPECT_EQ(row["Qf"].toDouble(), 50);
    EXPECT_EQ(rowsOf("fo0vm", 1), 1);
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 4000);
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.05);

    // A field that is no number: the message, nothing written.
    p.messages().clear();
    type(*f.Edit90, "0,07");
    f.Edit86->setText("x");
    click(*f.Button10);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Уд. вентиляционная хар-ка, ккал/ч м2 С»: 'x' не является правильным числом"});
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.05);
}

TEST(AuditedYearInput, HotWaterSaveStoresTheInputUnitAndPanel)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& f = form55();
    pv().hourlyNonuniformityCoefficients[0] = 3;
    type(*f.Edit63, "0,1");
    type(*f.seasonGcal[0], "6");
    type(*f.seasonGcal[8], "5");
    click(*f.Button9);
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы ГВС сохранены"});
    QVariantMap row = storedRow("fo0g", 1);
    EXPECT_EQ(row["Kn"].toDouble(), 2.4);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[0], 2.4);
    EXPECT_EQ(row["Rm"].toDouble(), 0.1);
    EXPECT_EQ(row["Sn"].toDouble(), 1666.7);
    EXPECT_EQ(row["Ft"].toDouble(), 65);
    EXPECT_EQ(row["N"].toInt(), 0);
    EXPECT_EQ(row["G"].toInt(), 0);
    EXPECT_EQ(row["P1"].toDouble(), 6);
    EXPECT_EQ(row["P9"].toDouble(), 5);
    EXPECT_TRUE(row["G1"].isNull());

    // The year panel in tonnes; the season values stay stored; Kn is kept.
    DM->database().exec("update fo0g set Kn = 3 where Soot = 1");
    ASSERT_TRUE(f.CheckBox2->userClick());
    ASSERT_TRUE(f.RadioButton2->userClick());
    type(*f.yearTonnes[6], "100");
    p.messages().clear();
    click(*f.Button9);
    row = storedRow("fo0g", 1);
    EXPECT_EQ(row["N"].toInt(), 1);
    EXPECT_EQ(row["G"].toInt(), 1);
    EXPECT_EQ(row["G7"].toDouble(), 100);
    EXPECT_EQ(row["P1"].toDouble(), 6);
    EXPECT_EQ(row["Kn"].toDouble(), 3);
    EXPECT_EQ(rowsOf("fo0g", 1), 1);

    // A field that is no number: the message, the row unchanged.
    p.messages().clear();
    type(*f.yearTonnes[6], "200");
    f.yearTonnes[7]->setText("");
    click(*f.Button9);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(storedRow("fo0g", 1)["G7"].toDouble(), 100);
}

// Leaving with "Выход" never loses what was typed without a word: changed data ask
// whether to save them ("Да" stores each changed group as its own "Сохранить" does,
// "Нет" leaves them), untouched data leave without a question.
TEST(AuditedYearInput, LeavingWithUnsavedDataAsksWhetherToSaveIt)
{
    TestProgram p;
    // Asked in the sample object's window, naming it.
    const QString question = QStringLiteral("Исходные данные (%1) изменены и не сохранены\r"
                                            "Подтвердите сохранение новых введенных данных объекта «%2»")
                                 .arg(QStringLiteral("%1"), sampleObject());

    // Untouched: no question (the recording sink fails the test on one).
    openInput(p, true, true);
    const QString january = form55().Edit1->text();
    const QString load = form55().Edit63->text();
    p.messages().clear();
    click(*form55().Button1);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_FALSE(form55().visible());

    // Typed, answered "Нет": the window closes and nothing is stored.
    openInput(p, true, true);
    type(*form55().Edit1, "77");
    type(*form55().Edit63, "0,2");
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    click(*form55().Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{question.arg("отопление, ГВС")});
    EXPECT_FALSE(form55().visible());
    p.restart();
    openInput(p, true, true);
    EXPECT_EQ(form55().Edit1->text(), january);
    EXPECT_EQ(form55().Edit63->text(), load);

    // Typed the same text back: nothing changed, nothing asked.
    type(*form55().Edit1, "77");
    type(*form55().Edit1, january);
    p.messages().clear();
    click(*form55().Button1);
    EXPECT_TRUE(p.messages().empty());

    // Typed in all three groups, answered "Да": each group saved as by its button,
    // said once, and the metered months are there after a restart.
    openInput(p, true, true);
    TForm55& f = form55();
    type(*f.Edit1, "77");
    type(*f.Edit10, "-12,5");
    type(*f.Edit64, "120,5");
    type(*f.Edit63, "0,2");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(),
              (QStringList{question.arg("отопление, вентиляция, ГВС"),
                           "Исходные данные (отопление, вентиляция, ГВС) сохранены"}));
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo9", 1)["Qf5"].toDouble(), 77);
    EXPECT_EQ(storedRow("fo0t", 1)["G1"].toDouble(), 77);
    p.restart();
    openInput(p, true, true);
    EXPECT_EQ(form55().Edit1->text(), "77");
    EXPECT_EQ(form55().Edit10->text(), "-12,5");
    EXPECT_EQ(form55().Edit64->text(), "120,5");
    EXPECT_EQ(form55().Edit63->text(), "0,2");
    p.messages().clear();
    click(*form55().Button1);
    EXPECT_TRUE(p.messages().empty());
}

// Leaving with "Да" where the ventilation capacities cannot be kept (the object has
// no ventilation calculation record to hold them): one message saying what to do,
// the window stays, nothing is saved and nothing lost; after the calculation's
// "Сохранить" the same "Выход" saves every group, said once.
TEST(AuditedYearInput, LeavingStaysWhenTheCapacitiesWaitForTheCalculation)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    ASSERT_EQ(rowsOf("fo0v", 1), 0);
    const int hotWaterRows = rowsOf("fo0g", 1);
    type(*f.Edit89, "5000");
    type(*f.Edit90, "0,25");
    type(*f.Edit64, "120,5");
    type(*f.Edit63, "0,2");
    const QString question = "Исходные данные (вентиляция, ГВС) изменены и не сохранены\r"
                             "Подтвердите сохранение новых введенных данных объекта «" + sampleObject() + "»";
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(p.messages().texts()[0], question);
    EXPECT_TRUE(p.messages().texts()[1].startsWith("Производительность вентустановок по воздуху и теплу хранится с "
                                                   "исходными данными расчета системы вентиляции"))
        << p.messages().texts()[1].toStdString();
    EXPECT_TRUE(p.messages().texts()[1].contains("«Расчет и анализ»")) << p.messages().texts()[1].toStdString();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit89->text(), "5000");
    EXPECT_EQ(rowsOf("fo0vm", 1), 0);
    EXPECT_EQ(rowsOf("fo0g", 1), hotWaterRows);

    // The calculation's record made, the same "Выход" keeps everything.
    click(*f.Button8);
    TForm58& vent = program().form58();
    ASSERT_TRUE(vent.visible());
    EXPECT_EQ(vent.Edit11->text(), "5000");
    type(*vent.Edit23, "12");
    click(*vent.Button4);
    click(*vent.Button1);
    EXPECT_FALSE(vent.visible());
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList({question, "Исходные данные (вентиляция, ГВС) сохранены"}));
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo0v", 1)["Qv"].toDouble(), 5000);
    EXPECT_EQ(storedRow("fo0v", 1)["Qt"].toDouble(), 0.25);
    EXPECT_EQ(storedRow("fo0vm", 1)["Qf"].toDouble(), 120.5);
    EXPECT_EQ(storedRow("fo0g", 1)["Rm"].toDouble(), 0.2);
}

// A group saved by its own button is not asked about again; a save that refuses a
// field keeps the window open with the field to correct.
TEST(AuditedYearInput, SavedGroupsAreNotAskedAboutARefusedSaveStays)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& f = form55();
    type(*f.Edit2, "55");
    click(*f.Button4);
    ASSERT_TRUE(form60().visible());
    click(*form60().Button1);
    EXPECT_EQ(storedRow("fo9", 1)["Qf6"].toDouble(), 55);
    type(*f.Edit63, "0,2");
    click(*f.Button9);
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_FALSE(f.visible());

    // "Да" with a field that is no number: the refusal, the window stays, nothing
    // stored; corrected, the next "Выход" asks again and saves.
    openInput(p, false, true);
    type(*f.Edit2, "66");
    f.Edit11->setText("x");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts().size(), 2);
    EXPECT_EQ(p.messages().last(), "Поле «Средняя тем-ра (февраль)»: 'x' не является правильным числом");
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(storedRow("fo9", 1)["Qf6"].toDouble(), 55);
    type(*f.Edit11, "-8");
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedRow("fo9", 1)["Qf6"].toDouble(), 66);
}
