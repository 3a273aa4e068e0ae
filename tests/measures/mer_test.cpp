// The measures list as the auditor uses it: ticks, inputs, "Расчет" read back in
// "Изменить экономию", the dew point, the corrections, the user-named measures, the
// energy balance, the refusals, and the state copy with the object's refill.
#include "app/saf.h"
#include "envelope/eer.h"
#include "envelope/wizard.h"
#include "measures/gr2.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/mer.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFileInfo>
#include "platform/ui/unsaved.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm12& form12() { return program().form12(); }
TForm17& form17() { return program().form17(); }
TForm23& form23() { return program().form23(); }
TForm47& form47() { return program().form47(); }

// What the building calculation publishes: the three excess-use components of the
// monthly analysis (P = 14,8 %), the annual consumption, the climate; its steps stand
// as calculated.
void publishBuildingResults()
{
    ProgramValues& v = pv();
    v.excessUsePercentP1 = 7.1;
    v.excessUsePercentP2 = 2.4;
    v.excessUsePercentP3 = 5.3;
    v.annualHeatConsumption = 1100;
    v.indoorDesignTemp = 20;
    v.periodMeanOutdoorTemp = -3.1;
    v.heatingPeriodDays = 212;
    v.relativeHumidity = 55;
    v.objectState[95] = -28;
    v.objectState[96] = 20;
    v.objectState[97] = -3.1;
    buildingCalculationStands();
}

void tick(kv::CheckBox& box)
{
    ASSERT_FALSE(box.checked()) << box.name().toStdString();
    ASSERT_TRUE(box.userClick()) << box.name().toStdString();
}

void press(kv::Label& label)
{
    ASSERT_TRUE(label.userClick()) << label.name().toStdString();
}

// The savings of measures 1 … 7 as "Изменить экономию" shows them.
QStringList shownSavings()
{
    click(*form12().Button11);
    TForm17& f = form17();
    EXPECT_TRUE(f.visible());
    QStringList out;
    for (int m = 1; m <= 7; ++m)
        out << f.savingEdit(m)->text();
    click(*f.Button1);
    return out;
}

struct BalanceRow {
    QString name;
    QString nor, fak, nop, fap;
    bool operator==(const BalanceRow&) const = default;
};

std::vector<BalanceRow> balanceRows()
{
    std::vector<BalanceRow> rows;
    kv::Table& ddm = *DM->ddm;
    for (ddm.first(); !ddm.eof(); ddm.next())
        rows.push_back({DM->ddmNam->asString(), kv::floatToStr(kv::roundDbl1(DM->ddmNor->asFloat())),
                        kv::floatToStr(kv::roundDbl1(DM->ddmFak->asFloat())),
                        kv::floatToStr(kv::roundDbl1(DM->ddmNop->asFloat())),
                        kv::floatToStr(kv::roundDbl1(DM->ddmFap->asFloat()))});
    return rows;
}

} // namespace

TEST(MeasuresList, WindowAndInputsFollowTheirBoxes)
{
    TestProgram p;
    TForm12& f = form12();
    EXPECT_EQ(f.caption(), "Составление энергосберегающих мероприятий");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(wizard::window(7), &f);
    EXPECT_FALSE(f.Button4->visible());
    EXPECT_FALSE(f.Button10->visible());
    EXPECT_FALSE(f.CheckBox7->visible());
    EXPECT_FALSE(f.ComboBox1->visible());
    EXPECT_EQ(f.ComboBox1->count(), 9);
    f.show();
    for (kv::Control* c : std::initializer_list<kv::Control*>{f.Edit5, f.Edit6, f.Label15, f.Edit8, f.Edit7, f.ComboBox2})
        EXPECT_FALSE(c->visible()) << c->name().toStdString();
    tick(*f.CheckBox4);
    EXPECT_TRUE(f.Edit5->visible());
    EXPECT_TRUE(f.Label16->visible());
    tick(*f.CheckBox5);
    EXPECT_TRUE(f.Edit8->visible());
    tick(*f.CheckBox6);
    EXPECT_TRUE(f.ComboBox2->visible());
    EXPECT_TRUE(f.Edit7->visible());
    ASSERT_TRUE(f.CheckBox4->userClick());
    EXPECT_FALSE(f.Edit5->visible());
    EXPECT_FALSE(f.Label15->visible());

    // Edit1 takes digits and one comma, Edit2 and Edit3 digits only.
    type(*f.Edit1, "12,5,a");
    EXPECT_EQ(f.Edit1->text(), "12,5");
    type(*f.Edit2, "3,0x");
    EXPECT_EQ(f.Edit2->text(), "30");
}

TEST(MeasuresList, CalculationGivesTheSavingsOfTheTickedMeasures)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox2);
    tick(*f.CheckBox3);
    tick(*f.CheckBox5);
    type(*f.Edit8, "0,9");
    f.confirmCalculation(true);
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    EXPECT_EQ(pv().silentRecalc, 0);
    EXPECT_FALSE(program().form13().visible()); // the balance is rebuilt, not shown
    QStringList s = shownSavings();
    EXPECT_EQ(s.mid(2, 5), (QStringList{"7,4", "16,3", "0", "8", "0"}));

    // Thermostats alone take the larger share.
    ASSERT_TRUE(f.CheckBox2->userClick());
    ASSERT_TRUE(f.CheckBox3->userClick());
    click(*f.Button2);
    EXPECT_EQ(shownSavings().mid(2, 5), (QStringList{"0", "0", "0", "10,7", "0"}));

    // Standby heating and the heat-reflecting film.
    ASSERT_TRUE(f.CheckBox5->userClick());
    tick(*f.CheckBox4);
    type(*f.Edit5, "1800");
    type(*f.Edit6, "14");
    tick(*f.CheckBox6);
    choose(*f.ComboBox2, "конвектор без кожуха");
    type(*f.Edit7, "0,6");
    click(*f.Button2);
    EXPECT_EQ(shownSavings().mid(2, 5), (QStringList{"0", "0", "16,8", "0", "1,8"}));
}

TEST(MeasuresList, EnvelopeMeasuresComeFromTheInsulationStep)
{
    TestProgram p;
    publishBuildingResults();
    ProgramValues& v = pv();
    v.insulationSavingPercent = 29.9;
    v.windowSavingPercent = 4.4;
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox1);
    tick(*f.CheckBox8);
    click(*f.Button2);
    EXPECT_EQ(shownSavings().mid(0, 2), (QStringList{"29,9", "4,4"}));

    // A hidden insulation box (no saving found) is unticked by "Расчет" and its
    // saving stays as it was.
    v.insulationSavingPercent = 50;
    f.CheckBox1->hide();
    click(*f.Button2);
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_EQ(shownSavings().at(0), "29,9");
}

TEST(MeasuresList, DewPointAndSetBackTemperature)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.Button1Click();
    EXPECT_EQ(f.Label15->caption(), "точка росы: 10,68 °С");
    EXPECT_EQ(f.Label16->caption(), "рекомендуемая температура снижения: 13,7 °С");

    // No humidity: the start captions, a message, never a number that is not one.
    pv().relativeHumidity = 0;
    f.Button1Click();
    EXPECT_EQ(f.Label15->caption(), "Точка росы");
    EXPECT_EQ(f.Label16->caption(), "Рекомендуемая температура снижения");
    EXPECT_EQ(p.messages().texts().size(), 1);
}

TEST(MeasuresList, RefusedCalculationChangesNoSaving)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox2);
    tick(*f.CheckBox6);
    type(*f.Edit7, "0,6");
    click(*f.Button2);
    TMeasureSavings before = pv().measureSavings;
    ASSERT_GT(before.reflectiveFilm, 0);

    // A share that is not a number.
    f.Edit7->setText("abc");
    tick(*f.CheckBox3);
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «доля ОП от общего кол-ва установленных приборов»: 'abc' не является правильным числом"});
    EXPECT_EQ(pv().measureSavings, before);
    EXPECT_EQ(pv().silentRecalc, 0);
    // The balance of savings that no longer follow the inputs shown is not drawn: the
    // share changed after the last "Расчет".
    p.messages().clear();
    click(*f.Button3);
    EXPECT_FALSE(program().form13().visible());
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Диаграмма: после «Расчет» в окне «Составление энергосберегающих "
                                               "мероприятий» изменены исходные данные: «4. Пофасадное регулирование», "
                                               "«доля ОП от общего кол-ва установленных приборов»"))
        << p.messages().last().toStdString();
    // Calculated again, it opens its window.
    f.Edit7->setText("0,6");
    click(*f.Button2);
    click(*f.Button3);
    EXPECT_TRUE(program().form13().visible());
    program().form13().close();
    before = pv().measureSavings;

    // Standby heating with the indoor temperature equal to the period's mean.
    pv().periodMeanOutdoorTemp = 20;
    tick(*f.CheckBox4);
    type(*f.Edit5, "1800");
    type(*f.Edit6, "14");
    p.messages().clear();
    click(*f.Button2);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("дежурного отопления"));
    EXPECT_EQ(pv().measureSavings, before);
    EXPECT_EQ(shownSavings().at(4), "0");
}

TEST(MeasuresList, StateCopyConvertsEveryFieldFirst)
{
    TestProgram p;
    TForm12& f = form12();
    {
        // Shown for the selected object, as the building calculation shows it: what
        // the user ticks there is typed for that object.
        const kv::OwnerScope road = p.form1().selectedObjectScope();
        f.show();
    }
    tick(*f.CheckBox2);
    f.Edit7->setText("abc");
    ProgramValues& v = pv();
    v.objectChoices[14] = 7;
    v.objectState[141] = 5;
    // What was typed cannot be stored: "Выход" asks all the same, and "Да" says why.
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button6); // "Выход"
    EXPECT_EQ(p.messages().texts(),
              QStringList({kv::unsavedDataQuestion({f.caption()}) + " «Школа № 1 (образец)»",
                           "Поле «доля ОП от общего кол-ва установленных приборов»: 'abc' не является правильным числом"}));
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(program().form63().visible());
    EXPECT_EQ(v.objectChoices[14], 7);
    EXPECT_EQ(v.objectState[141], 5);

    f.Edit7->setText("0,5");
    type(*f.Edit1, "12,5");
    tick(*f.CheckBox6);
    choose(*f.ComboBox2, "конвектор с кожухом");
    click(*f.Button6);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form63().visible());
    EXPECT_EQ(v.saveCallerId, 12);
    EXPECT_EQ(v.objectChoices[14], 1);
    EXPECT_EQ(v.objectChoices[18], 1);
    EXPECT_EQ(v.objectChoices[13], 0);
    EXPECT_EQ(v.objectChoices[21], 2);
    EXPECT_EQ(v.objectState[141], 12.5);
    EXPECT_EQ(v.objectState[147], 0.5);
}

TEST(MeasuresList, NextMarksTheTickedRows)
{
    TestProgram p;
    publishBuildingResults();
    pv().windowSavingPercent = 4;
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox8);
    tick(*f.CheckBox4);
    press(*f.Label13);
    tick(*form23().CheckBox2);
    type(*form23().Edit2, "Промывка системы отопления");
    type(*form23().Edit7, "4");
    click(*form23().Button1);
    click(*f.Button2);
    p.messages().clear();
    click(*f.Button8);
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(pv().teoRowSelected[r], (r == 2 || r == 5 || r == 9) ? 1.0 : 0.0) << r;
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form15().visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Measures 2 and 6 calculated, then 3 and 4 ticked: "Далее" goes on only after a
// "Расчет" has given them their savings (and the thermostats theirs beside the weather
// regulation); no measure reaches the technical-economic step with a saving it was
// never given. Unticking needs no new calculation, except where the thermostats'
// saving depends on it.
TEST(MeasuresList, NextRefusesMeasuresTickedSinceTheLastCalculation)
{
    TestProgram p;
    publishBuildingResults();
    pv().windowSavingPercent = 4;
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox8);
    tick(*f.CheckBox5);
    type(*f.Edit8, "0,9");
    click(*f.Button2);
    const double alone = pv().measureSavings.thermostats;
    EXPECT_GT(alone, 0);
    tick(*f.CheckBox2);
    tick(*f.CheckBox3);
    p.messages().clear();
    click(*f.Button8); // "Далее" without "Расчет"
    const QString refusal = "Технико-экономический расчет: после «Расчет» в окне «Составление "
                            "энергосберегающих мероприятий» изменены исходные данные: %1.\r"
                            "Нажмите «Расчет» в окне «Составление энергосберегающих мероприятий»";
    EXPECT_EQ(p.messages().texts(),
              QStringList{refusal.arg("«3. Автоматизация теплового узла потребителя», «4. Пофасадное "
                                      "регулирование», «6. Установка терморегуляторов на ОП»")});
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(program().form15().visible());
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(pv().teoRowSelected[r], 0.0) << r;
    EXPECT_EQ(pv().measureSavings.heatPointAutomation, 0);

    click(*f.Button2); // "Расчет"
    EXPECT_GT(pv().measureSavings.heatPointAutomation, 0);
    EXPECT_GT(pv().measureSavings.facadeRegulation, 0);
    EXPECT_LT(pv().measureSavings.thermostats, alone); // beside the weather regulation
    p.messages().clear();
    click(*f.Button8);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    TForm15& teo = program().form15();
    ASSERT_TRUE(teo.visible());
    pv().objectState[100] = 1100; // as the monthly step stores it
    type(*teo.Edit1, "1300");
    type(*teo.row(3).cost, "500");
    type(*teo.row(4).cost, "800");
    click(*teo.Button3);
    for (int r : {3, 4}) {
        EXPECT_NE(teo.row(r).heat->text(), "0") << r;
        EXPECT_NE(teo.row(r).payback->text(), TForm15::kNotRepaid) << r;
    }

    // Back in the list: with facade regulation unticked the automation still regulates
    // by the weather, so nothing is to be calculated again.
    click(*teo.Button1); // "Назад"
    ASSERT_TRUE(f.CheckBox3->userClick());
    p.messages().clear();
    click(*f.Button8);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(teo.visible());
    click(*teo.Button1);
    // Without any weather regulation the thermostats save more: their saving is due.
    ASSERT_TRUE(f.CheckBox2->userClick());
    p.messages().clear();
    click(*f.Button8);
    EXPECT_EQ(p.messages().texts(), QStringList{refusal.arg("«6. Установка терморегуляторов на ОП»")});
    EXPECT_FALSE(teo.visible());
    click(*f.Button2);
    EXPECT_EQ(pv().measureSavings.thermostats, alone);
    click(*f.Button8);
    EXPECT_TRUE(teo.visible());

    // Savings the auditor gives by hand in "Изменить экономию" count as given.
    click(*teo.Button1);
    tick(*f.CheckBox3);
    click(*f.Button11);
    type(*form17().savingEdit(4), "3");
    click(*form17().Button2); // "Сохранить"
    click(*form17().Button1);
    p.messages().clear();
    click(*f.Button8);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(teo.visible());
    EXPECT_DOUBLE_EQ(pv().measureSavings.facadeRegulation, 0.03);
}

TEST(MeasuresCorrection, RecomputesAMeasureThatCalculationThenKeeps)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    press(*f.Label3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Для корректировки значения экономии поставте галочку"});
    EXPECT_FALSE(form47().visible());
    p.messages().clear();

    tick(*f.CheckBox2);
    press(*f.Label3);
    TForm47& c = form47();
    ASSERT_TRUE(c.visible());
    EXPECT_EQ(c.Edit1->text(), "0,95");
    choose(*c.ComboBox1, "регулирование по погодным условиям с ДТ");
    EXPECT_EQ(c.Edit1->text(), "0,9");
    tick(*c.CheckBox2);
    tick(*c.CheckBox3);
    click(*c.Button1);
    EXPECT_EQ(c.Edit2->text(), "6,9");
    EXPECT_EQ(c.Edit3->text(), "76,2");
    EXPECT_EQ(pv().heatPointSavingCorrected, 1);
    click(*c.Button2);
    EXPECT_FALSE(c.visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*f.Button2);
    EXPECT_EQ(shownSavings().at(2), "6,93");

    // Unticking the measure drops the correction; "Расчет" computes it again.
    ASSERT_TRUE(f.CheckBox2->userClick());
    EXPECT_EQ(pv().heatPointSavingCorrected, 0);
    tick(*f.CheckBox2);
    click(*f.Button2);
    EXPECT_EQ(shownSavings().at(2), "7,4");
}

TEST(MeasuresCorrection, LeavingWithoutResultAndRefusals)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox5);
    press(*f.Label6);
    TForm47& c = form47();
    ASSERT_TRUE(c.visible());
    click(*c.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Корректировка не осуществлена\rРасчет будет произведен в автоматическом режиме"});
    EXPECT_EQ(pv().thermostatSavingCorrected, 0);
    EXPECT_FALSE(c.visible());
    p.messages().clear();

    // No annual consumption, and temperatures that make the deregulation divide by zero.
    press(*f.Label6);
    tick(*c.CheckBox2);
    pv().annualHeatConsumption = 0;
    const double before = pv().measureSavings.thermostats;
    click(*c.Button1);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(c.Edit2->text().isEmpty());
    pv().annualHeatConsumption = 1100;
    tick(*c.CheckBox4); // shows the limit deviation
    EXPECT_TRUE(program().form48().visible());
    pv().objectState[97] = -3;
    type(*program().form48().Edit1, "-23"); // ti + Δt = tm
    click(*c.Button1);
    EXPECT_EQ(p.messages().texts().size(), 2);
    EXPECT_TRUE(c.Edit2->text().isEmpty());
    EXPECT_EQ(pv().measureSavings.thermostats, before);
    EXPECT_EQ(pv().thermostatSavingCorrected, 0);

    // Internal gains show their field, unticking puts it back to 0.
    tick(*c.CheckBox5);
    EXPECT_TRUE(c.Edit4->visible());
    type(*c.Edit4, "5");
    ASSERT_TRUE(c.CheckBox5->userClick());
    EXPECT_FALSE(c.Edit4->visible());
    EXPECT_EQ(c.Edit4->text(), "0");
}

TEST(ManualSavings, SavesAllSevenOrNone)
{
    TestProgram p;
    TForm12& f = form12();
    f.show();
    click(*f.Button11);
    TForm17& m = form17();
    EXPECT_FALSE(m.closeIcon());
    type(*m.Edit3, "12,5");
    type(*m.Edit7, "2");
    click(*m.Button2);
    EXPECT_TRUE(m.visible());
    EXPECT_DOUBLE_EQ(pv().measureSavings.heatPointAutomation, 0.125);
    EXPECT_DOUBLE_EQ(pv().measureSavings.reflectiveFilm, 0.02);

    type(*m.Edit1, "10");
    type(*m.Edit7, "x");
    click(*m.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Экономия, % (мероприятие 7)»: 'x' не является правильным числом"});
    EXPECT_EQ(pv().measureSavings.insulation, 0);
}

TEST(OtherMeasures, TickedRowsBecomeNamedSavings)
{
    TestProgram p;
    TForm12& f = form12();
    f.show();
    press(*f.Label13);
    TForm23& o = form23();
    ASSERT_TRUE(o.visible());
    EXPECT_TRUE(o.closeIcon()); // Escape and the close icon leave without storing
    tick(*o.CheckBox2);
    type(*o.Edit2, "Промывка системы отопления");
    type(*o.Edit7, "4");
    tick(*o.CheckBox4);
    type(*o.Edit4, "Изоляция трубопроводов");
    type(*o.Edit9, "2,5");
    type(*o.Edit3, "Не отмечено");
    type(*o.Edit8, "7");
    click(*o.Button1);
    EXPECT_FALSE(o.visible());
    const ProgramValues& v = pv();
    EXPECT_EQ((std::vector<double>(v.otherMeasureSavings.begin(), v.otherMeasureSavings.end())),
              (std::vector<double>{0, 0.04, 0, 0.025, 0}));
    EXPECT_EQ(v.otherMeasureNames[2], "Промывка системы отопления");
    EXPECT_EQ(v.otherMeasureNames[4], "Изоляция трубопроводов");
    EXPECT_EQ(v.otherMeasureNames[3], "");

    // A ticked row whose saving is not a number keeps all five and the window open.
    press(*f.Label13);
    tick(*o.CheckBox3);
    type(*o.Edit8, "семь");
    click(*o.Button1);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(o.visible());
    EXPECT_EQ((std::vector<double>(v.otherMeasureSavings.begin(), v.otherMeasureSavings.end())),
              (std::vector<double>{0, 0.04, 0, 0.025, 0}));
}

// A ticked row needs a name and a saving; a "Выход" refused for either keeps the rows
// last stored in force, ticks included, so the measures list and the technical-economic
// step never take a row the window did not keep.
TEST(OtherMeasures, ARefusedExitLeavesNoTickInForce)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    press(*f.Label13);
    TForm23& o = form23();
    tick(*o.CheckBox1);
    type(*o.Edit1, "Промывка системы отопления");
    type(*o.Edit6, "4");
    click(*o.Button1);
    ASSERT_FALSE(o.visible());
    EXPECT_TRUE(o.rowInForce(1));

    press(*f.Label13);
    tick(*o.CheckBox2);
    tick(*o.CheckBox3);
    type(*o.Edit8, "5");
    const struct {
        const char* name2;
        const char* saving2;
        const char* name3;
        const char* message;
    } cases[] = {
        {"", "", "", "Не заполнено поле «Экономия, % (строка 2)»"},
        {"", "3", "", "Не заполнено поле «Наименование (строка 2)»"},
        {"   ", "3", "", "Не заполнено поле «Наименование (строка 2)»"},
        {"Балансировка стояков", "3", "", "Не заполнено поле «Наименование (строка 3)»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        type(*o.Edit2, c.name2);
        type(*o.Edit7, c.saving2);
        type(*o.Edit3, c.name3);
        p.messages().clear();
        click(*o.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_TRUE(o.visible());
        EXPECT_TRUE(o.rowInForce(1));
        EXPECT_FALSE(o.rowInForce(2));
        EXPECT_FALSE(o.rowInForce(3));
        EXPECT_EQ(pv().otherMeasureSavings[2], 0);
        // Meanwhile the measures list goes on with the rows last kept; the window goes
        // with it and keeps what is typed for the next visit.
        click(*f.Button2);
        click(*f.Button8);
        EXPECT_FALSE(o.visible());
        EXPECT_EQ(pv().teoRowSelected[8], 1.0);
        EXPECT_EQ(pv().teoRowSelected[9], 0.0);
        EXPECT_EQ(pv().teoRowSelected[10], 0.0);
        EXPECT_FALSE(program().form15().row(9).label->visible());
        click(*program().form15().Button1); // "Назад"
        press(*f.Label13);
        EXPECT_TRUE(o.CheckBox2->checked());
        EXPECT_EQ(o.Edit8->text(), "5");
    }
    type(*o.Edit3, "Изоляция трубопроводов");
    p.messages().clear();
    click(*o.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(o.visible());
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(o.rowInForce(k), k <= 3) << k;
    click(*f.Button8);
    EXPECT_EQ(program().form15().row(10).label->caption(), "Изоляция трубопроводов");

    // Unticked and kept: the row is out.
    click(*program().form15().Button1);
    press(*f.Label13);
    ASSERT_TRUE(o.CheckBox1->userClick());
    click(*o.Button1);
    EXPECT_FALSE(o.rowInForce(1));
    click(*f.Button8);
    EXPECT_EQ(pv().teoRowSelected[8], 0.0);
}

// One measure cannot save the whole heat use: a saving of 100 % or more is refused
// at "Выход", naming its measure (or its row when it has no name), and nothing of
// the five is stored; just below 100 % is taken.
TEST(OtherMeasures, ASavingOfTheWholeHeatUseIsRefusedWhereItIsTyped)
{
    TestProgram p;
    TForm12& f = form12();
    f.show();
    press(*f.Label13);
    TForm23& o = form23();
    tick(*o.CheckBox1);
    type(*o.Edit1, "Промывка системы отопления");
    type(*o.Edit6, "40");
    click(*o.Button1);
    ASSERT_EQ(pv().otherMeasureSavings[1], 0.4);

    press(*f.Label13);
    tick(*o.CheckBox3);
    const QString tail = ": экономия одного мероприятия должна быть меньше 100 %";
    struct Case {
        const char* name;
        const char* saving;
        QString message; // empty: taken
    };
    const Case cases[] = {
        {"Замена теплообменника", "100",
         "Значение поля «Экономия, % (Замена теплообменника)» задано не корректно" + tail},
        {"Замена теплообменника", "104,1",
         "Значение поля «Экономия, % (Замена теплообменника)» задано не корректно" + tail},
        {"", "250", "Значение поля «Экономия, % (строка 3)» задано не корректно" + tail},
        {"Замена теплообменника", "99,9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saving);
        type(*o.Edit3, c.name);
        type(*o.Edit8, c.saving);
        p.messages().clear();
        click(*o.Button1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
            EXPECT_FALSE(o.visible());
            EXPECT_DOUBLE_EQ(pv().otherMeasureSavings[3], 0.999);
            break;
        }
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_TRUE(o.visible());
        EXPECT_EQ((std::vector<double>(pv().otherMeasureSavings.begin(), pv().otherMeasureSavings.end())),
                  (std::vector<double>{0.4, 0, 0, 0, 0}));
    }
}

// Escape, the close icon and "Отмена" leave the window also while a row is refused:
// with rows typed since the last store they ask first — "Да" stores (a refused row keeps
// the window open with its message), "Нет" drops what was typed, Escape stays. The rows
// in force are the stored ones whatever way the window is left; leaving the measures
// list takes the window with it.
TEST(OtherMeasures, EscapeAndTheCloseIconLeaveAlsoWhileARowIsRefused)
{
    TestProgram p;
    TForm12& f = form12();
    f.show();
    press(*f.Label13);
    TForm23& o = form23();
    tick(*o.CheckBox1);
    type(*o.Edit1, "Промывка системы отопления");
    type(*o.Edit6, "4");
    click(*o.Button1);
    ASSERT_FALSE(o.visible());

    const QString question = "Исходные данные (дополнительные мероприятия) изменены и не сохранены\r"
                             "Подтвердите сохранение новых введенных данных объекта";
    const QString noName = "Не заполнено поле «Наименование (строка 2)»";
    // How the user leaves: Escape, the close icon, "Отмена".
    const std::vector<std::pair<const char*, std::function<bool()>>> ways{
        {"Escape", [&o] { return o.userDialogKey(QChar(27)); }},
        {"close icon", [&o] { return o.userClose(); }},
        {"Отмена", [&o] { return o.Button2->userClick(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // Nothing typed since the store: leaves at once.
        press(*f.Label13);
        p.messages().clear();
        ASSERT_TRUE(leave());
        EXPECT_FALSE(o.visible());
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

        // A row without a name: "Выход" refuses, the window stays.
        press(*f.Label13);
        tick(*o.CheckBox2);
        type(*o.Edit7, "3");
        click(*o.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{noName});
        ASSERT_TRUE(o.visible());

        // Escape on the question: back in the window with all that is typed.
        p.messages().clear();
        p.messages().answer(kv::Answer::Escape);
        ASSERT_TRUE(leave());
        EXPECT_EQ(p.messages().texts(), QStringList{question});
        EXPECT_TRUE(o.visible());
        EXPECT_EQ(o.Edit7->text(), "3");

        // "Да": the refused row keeps the window open, with its one message.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        ASSERT_TRUE(leave());
        EXPECT_EQ(p.messages().texts(), (QStringList{question, noName}));
        EXPECT_TRUE(o.visible());
        EXPECT_FALSE(o.rowInForce(2));

        // "Нет": the window goes, the typed row with it; the stored rows stand.
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        ASSERT_TRUE(leave());
        EXPECT_EQ(p.messages().texts(), QStringList{question});
        EXPECT_FALSE(o.visible());
        EXPECT_FALSE(o.CheckBox2->checked());
        EXPECT_EQ(o.Edit7->text(), "");
        EXPECT_TRUE(o.rowInForce(1));
        EXPECT_FALSE(o.rowInForce(2));
        EXPECT_EQ(pv().otherMeasureSavings[1], 0.04);
        EXPECT_EQ(pv().otherMeasureSavings[2], 0);
    }

    // "Да" with the row complete stores it and leaves.
    press(*f.Label13);
    tick(*o.CheckBox2);
    type(*o.Edit2, "Балансировка стояков");
    type(*o.Edit7, "3");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    ASSERT_TRUE(o.userDialogKey(QChar(27)));
    EXPECT_FALSE(o.visible());
    EXPECT_TRUE(o.rowInForce(2));
    EXPECT_DOUBLE_EQ(pv().otherMeasureSavings[2], 0.03);

    // The measures list left by "Назад", "Далее" or "Выход": the window goes too.
    press(*f.Label13);
    ASSERT_TRUE(o.visible());
    click(*f.Button5); // "Назад"
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(o.visible());
}

TEST(EnergyBalance, RowsOfTheTickedMeasuresAndTheChart)
{
    TestProgram p;
    publishBuildingResults();
    TForm12& f = form12();
    f.show();
    tick(*f.CheckBox2);
    tick(*f.CheckBox4);
    type(*f.Edit5, "1800");
    type(*f.Edit6, "14");
    TForm23& o = form23();
    o.CheckBox2->setChecked(true);
    o.Edit2->setText("Промывка системы отопления");
    o.Edit7->setText("4");
    o.show();
    click(*o.Button1);
    click(*f.Button2);
    const std::vector<BalanceRow> expected = {
        {"Автоматизация теплового узла", "81,4", "1018,6", "7,4", "92,6"},
        {"Дежурное отопление", "184,8", "915,2", "16,8", "83,2"},
        {"Промывка системы отопления", "44", "1056", "4", "96"},
    };
    EXPECT_EQ(balanceRows(), expected);
    for (const char* picture : {"Doc/a.bmp", "Doc/a1.bmp"})
        EXPECT_TRUE(QFileInfo(p.path(picture)).size() > 0) << picture;

    TForm13& chart = program().form13();
    EXPECT_EQ(chart.caption(), "Энергетические балансы");
    // "Расчет" built once: the chart is left in the per-cent view.
    EXPECT_EQ(chart.Series1->valueField(), "Fap");
    click(*f.Button3);
    ASSERT_TRUE(chart.visible());
    EXPECT_EQ(chart.Series2->valueField(), "Nor");
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(0), "Энергетические балансы здания, выраженные в Гкал");
    chart.DBChart1->chart().refresh();
    EXPECT_EQ(chart.Series1->points().size(), 3u);
    EXPECT_EQ(chart.Series2->points().at(1).label, "Дежурное отопление");
    // In Gcal each bar is the whole consumption stacked on an axis in Gcal; in per
    // cent it fills the axis of 100.
    EXPECT_EQ(chart.DBChart1->chart().barLayout(), kv::BarLayout::Stacked);
    click(*chart.Button1);
    EXPECT_EQ(chart.Series2->valueField(), "Nop");
    EXPECT_EQ(chart.Series1->valueField(), "Fap");
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(0), "Энергетические балансы здания, выраженные в процентах");
    EXPECT_EQ(chart.DBChart1->chart().barLayout(), kv::BarLayout::Stacked100);
    click(*chart.Button1);
    EXPECT_EQ(chart.DBChart1->chart().barLayout(), kv::BarLayout::Stacked);
    EXPECT_FALSE(chart.Button3->visible());
}

TEST(EnergyBalance, SavedIntoTheWorkingFolder)
{
    TestProgram p({.settingsFile = true});
    p.form1().revealWorkFolderSaveButtons();
    TForm13& chart = program().form13();
    ASSERT_TRUE(chart.Button3->visible());
    chart.show();
    click(*chart.Button3);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - balansg.bmp");
    EXPECT_GT(QFileInfo(p.workFolder() + "/Bmp/balansg.bmp").size(), 0);
    click(*chart.Button1);
    click(*chart.Button3);
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - balansp.bmp");
}
