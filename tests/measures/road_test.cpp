// The measures list reached through the building calculation of the sample object:
// the insulation step hands over, the auditor ticks and calculates, saves with
// "Выход", and the next building calculation shows the list as it was left.
#include "app/saf.h"
#include "app/sys.h"
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "envelope/forz.h"
#include "heating/vvo.h"
#include "measures/gr2.h"
#include "measures/gr3.h"
#include "measures/gr7.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/teo.h"
#include "measures/mer.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <gtest/gtest.h>

using namespace kvtest;

TEST(MeasuresRoad, SampleObjectTickCalculateSaveAndReopen)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(prog.form11().visible());
    EXPECT_EQ(list.ComboBox1->itemIndex(), 8);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(list.Label15->caption().startsWith("точка росы: ")) << list.Label15->caption().toStdString();
    // The monthly analysis proposed the permissible deviation.
    EXPECT_NE(prog.form48().Edit1->text(), "1");
    p.messages().clear();

    ASSERT_TRUE(list.CheckBox2->userClick());
    ASSERT_TRUE(list.CheckBox4->userClick());
    type(*list.Edit5, "1800");
    type(*list.Edit6, "14");
    click(*list.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    click(*list.Button3);
    TForm13& balance = prog.form13();
    ASSERT_TRUE(balance.visible());
    balance.DBChart1->chart().refresh();
    EXPECT_EQ(balance.Series1->points().size(), 2u);
    balance.close();

    click(*list.Button6); // "Выход"
    EXPECT_FALSE(list.visible());
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"
    const QVariantMap fo12 = storedRow("fo12", 1);
    EXPECT_EQ(fo12.value("Ch2").toInt(), 1);
    EXPECT_EQ(fo12.value("Ch4").toInt(), 1);
    EXPECT_EQ(fo12.value("Ch3").toInt(), 0);
    EXPECT_EQ(fo12.value("Rak").toDouble(), 1800);
    EXPECT_EQ(fo12.value("Tfa").toDouble(), 14);
    EXPECT_EQ(fo12.value("Co1").toInt(), 8);

    // Another day: the building calculation again, down to the measures list.
    p.restart();
    p.messages().clear();
    walkToMeasuresList(p);
    TForm12& again = p.program().form12();
    ASSERT_TRUE(again.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(again.CheckBox2->checked());
    EXPECT_TRUE(again.CheckBox4->checked());
    EXPECT_FALSE(again.CheckBox3->checked());
    EXPECT_TRUE(again.Edit5->visible());
    EXPECT_EQ(again.Edit5->text(), "1800");
    EXPECT_EQ(again.Edit6->text(), "14");
    // The restored list was calculated silently.
    EXPECT_GT(pv().measureSavings.dutyHeating, 0);
    EXPECT_FALSE(p.program().form13().visible());
    EXPECT_EQ(p.messages().texts().count("Расчет произведен"), 0) << p.messages().texts().join("|").toStdString();
}

// Standby heating counts the days of the building calculation's heating period (the
// monthly step's, 1 October … 30 April: 212), also once the systems analysis's input
// window shows another period for the audited year of the same object: each counts
// its own, so the measures list's saving stays that of the steps before it.
TEST(MeasuresRoad, StandbyHeatingCountsTheMonthlyStepsPeriodNotTheAuditedYears)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(list.CheckBox4->userClick());
    type(*list.Edit5, "1800");
    type(*list.Edit6, "14");
    click(*list.Button2);
    const double saving = pv().measureSavings.dutyHeating;
    ASSERT_GT(saving, 0);
    ASSERT_EQ(prog.form9().Label40->caption(), "212 дней");

    click(*p.form1().N27);
    ASSERT_TRUE(prog.form54().visible());
    click(*prog.form54().Button2); // "Ввод исходных данных"
    TForm55& input = prog.form55();
    ASSERT_TRUE(input.visible());
    choose(*input.ComboBox2, "сентябрь");
    ASSERT_EQ(input.Label44->caption(), "242 дней");

    p.messages().clear();
    click(*list.Button2);
    EXPECT_EQ(pv().measureSavings.dutyHeating, saving);
    EXPECT_EQ(prog.form9().Label40->caption(), "212 дней");
    click(*list.Button8); // "Далее"
    EXPECT_TRUE(prog.form15().visible()) << p.messages().texts().join("|").toStdString();
}

TEST(MeasuresRoad, InsulationStepOffersTheEnvelopeMeasuresOnlyWithASaving)
{
    TestProgram p;
    TForm12& list = p.program().form12();
    list.CheckBox1->setChecked(true);
    list.CheckBox8->setChecked(true);
    list.CheckBox1->hide();
    list.Label2->hide();
    walkToMeasuresList(p);
    // What the sample object's insulation step found decides each box.
    const TMeasureSavings& s = pv().measureSavings;
    EXPECT_EQ(list.CheckBox1->visible(), s.insulation > 0);
    EXPECT_EQ(list.Label2->visible(), s.insulation > 0);
    EXPECT_EQ(list.CheckBox8->visible(), s.windowReplacement > 0);
    if (!(s.windowReplacement > 0)) {
        EXPECT_FALSE(list.CheckBox8->checked());
    }
}

TEST(MeasuresRoad, TechnicalEconomicStepSavedAndBroughtBackByTheNavigator)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(list.CheckBox2->userClick());
    ASSERT_TRUE(list.CheckBox4->userClick());
    type(*list.Edit5, "1800");
    type(*list.Edit6, "14");
    click(*list.Button2);
    click(*list.Button8); // "Далее"
    TForm15& teoWindow = prog.form15();
    ASSERT_TRUE(teoWindow.visible());
    EXPECT_EQ(teoWindow.row(3).cost->bounds().y(), 80);
    EXPECT_EQ(teoWindow.row(5).cost->bounds().y(), 112);
    p.messages().clear();
    type(*teoWindow.Edit1, "1300");
    type(*teoWindow.row(3).cost, "350");
    type(*teoWindow.row(5).cost, "900");
    choose(*teoWindow.row(3).year, "2013");
    choose(*teoWindow.row(5).year, "2012");
    click(*teoWindow.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    click(*teoWindow.Button5); // "Диаграммы"
    EXPECT_TRUE(prog.form16().visible());
    prog.form16().close();
    click(*teoWindow.Button8); // "Графики"
    TForm43& chart = prog.form43();
    ASSERT_TRUE(chart.visible());
    click(*chart.Button1); // "Далее"
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(1), "Мероприятие: Внедрение системы дежурного отопления");
    click(*chart.Button2);
    click(*teoWindow.Button2); // "Выход"
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"
    const QVariantMap fo15 = storedRow("fo15", 1);
    EXPECT_EQ(fo15.value("Tar").toDouble(), 1300);
    EXPECT_EQ(fo15.value("M3").toDouble(), 350);
    EXPECT_EQ(fo15.value("M5").toDouble(), 900);

    // The navigator's last item replays the chain to the technical-economic window.
    p.restart();
    p.messages().clear();
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N26);
    TForm51& navigator = p.program().form51();
    ASSERT_TRUE(navigator.visible());
    choose(*navigator.ListBox1, navigator.ListBox1->item(navigator.ListBox1->count() - 1));
    TForm15& again = p.program().form15();
    ASSERT_TRUE(again.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(again.Edit1->text(), "1300");
    EXPECT_EQ(again.row(3).cost->text(), "350");
    EXPECT_EQ(again.row(3).year->text(), "2012");
    EXPECT_FALSE(again.row(3).heat->text().isEmpty());
    EXPECT_FALSE(again.row(5).payback->text().isEmpty());
    EXPECT_EQ(p.messages().texts().count("Расчет произведен"), 0) << p.messages().texts().join("|").toStdString();
}

// The sample object was stored before its insulation step ever ran; the measure is
// still evaluated and offered. A thermostat saving corrected in the efficiency-
// coefficient window survives reopening the object in the same run: the monthly
// step's "Расчет" runs again on the way, and must not put its starting saving back.
TEST(MeasuresRoad, InsulationOfferedAndCorrectedSavingKeptOnReopening)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(prog.form11().Edit8->text(), prog.form11().Label10->caption());
    EXPECT_NE(prog.form11().Edit8->text(), "0");
    EXPECT_TRUE(list.CheckBox1->visible());
    EXPECT_GT(pv().measureSavings.insulation, 0);

    ASSERT_TRUE(list.CheckBox5->userClick());
    type(*list.Edit8, "1");
    click(*list.Button2);
    ASSERT_TRUE(list.Label6->userClick());
    TForm47& correction = prog.form47();
    ASSERT_TRUE(correction.visible());
    ASSERT_TRUE(correction.CheckBox2->userClick());
    ASSERT_TRUE(correction.CheckBox3->userClick());
    click(*correction.Button1); // "Расчитать"
    EXPECT_EQ(correction.Edit2->text(), "22,1");
    click(*correction.Button2); // "Выйти"
    const double corrected = pv().measureSavings.thermostats;
    EXPECT_NEAR(corrected, 0.221, 0.0005);
    click(*list.Button2);
    EXPECT_EQ(pv().measureSavings.thermostats, corrected);

    click(*list.Button8); // "Далее"
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible());
    type(*teo.Edit1, "1300");
    type(*teo.row(6).cost, "3");
    click(*teo.Button3);
    const QStringList row6{teo.row(6).heat->text(), teo.row(6).money->text(), teo.row(6).payback->text()};
    EXPECT_EQ(row6.at(0), "1,5");
    click(*teo.Button2); // "Выход"
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"

    // The object again, in the same run.
    p.messages().clear();
    walkToMeasuresList(p);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(list.CheckBox5->checked());
    EXPECT_EQ(pv().measureSavings.thermostats, corrected);
    click(*list.Button8);
    ASSERT_TRUE(teo.visible());
    EXPECT_EQ((QStringList{teo.row(6).heat->text(), teo.row(6).money->text(), teo.row(6).payback->text()}), row6);
}

namespace {


} // namespace

// A saving corrected in the efficiency-coefficient window and a measure named in
// "Дополнительные мероприятия" are the object's they were made for: the same measures
// list opened for another object (here the object it was copied from, with the same
// measure ticked and stored) calculates that object's own saving and hands on none of
// the named measures; the first object finds both again.
TEST(MeasuresRoad, ACorrectionAndNamedMeasuresStayWithTheirObject)
{
    TestProgram p;
    Program& prog = p.program();
    TForm12& list = prog.form12();
    TForm23& named = prog.form23();
    walkToMeasuresList(p);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(list.CheckBox5->userClick());
    type(*list.Edit8, "1");
    click(*list.Button2);
    const double computed = pv().measureSavings.thermostats;
    click(*list.Button6); // "Выход"
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"

    // A copy: its thermostat saving corrected, a measure of its own named; stored.
    click(*p.form1().N29);
    const QString copy = QStringLiteral("Копия Школа № 1 (образец)");
    ASSERT_EQ(DM->mainNam->asString(), copy);
    walkSelectedTo(p, 7);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(list.CheckBox5->checked());
    ASSERT_TRUE(list.Label6->userClick());
    TForm47& correction = prog.form47();
    ASSERT_TRUE(correction.visible());
    ASSERT_TRUE(correction.CheckBox2->userClick());
    ASSERT_TRUE(correction.CheckBox3->userClick());
    click(*correction.Button1); // "Расчитать"
    click(*correction.Button2); // "Выйти"
    const double corrected = pv().measureSavings.thermostats;
    ASSERT_EQ(pv().thermostatSavingCorrected, 1);
    ASSERT_NE(corrected, computed);
    ASSERT_TRUE(list.Label13->userClick());
    ASSERT_TRUE(named.visible());
    ASSERT_TRUE(named.CheckBox1->userClick());
    type(*named.Edit1, "Промывка системы отопления");
    type(*named.Edit6, "5");
    click(*named.Button1); // "Выход"
    click(*list.Button2);
    EXPECT_EQ(pv().measureSavings.thermostats, corrected);
    click(*list.Button6); // the ticks and fields as stored: nothing to ask
    ASSERT_FALSE(list.visible());

    // The sample again, the thermostats ticked as stored: its own saving, no named row.
    p.messages().clear();
    walkToMeasuresList(p);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(list.CheckBox5->checked());
    EXPECT_EQ(pv().thermostatSavingCorrected, 0);
    EXPECT_EQ(pv().measureSavings.thermostats, computed);
    EXPECT_FALSE(named.rowInForce(1));
    EXPECT_EQ(pv().otherMeasureSavings[1], 0);
    ASSERT_TRUE(list.Label13->userClick());
    EXPECT_FALSE(named.CheckBox1->checked());
    EXPECT_EQ(named.Edit1->text(), "");
    EXPECT_EQ(named.Edit6->text(), "");
    click(*named.Button1);
    click(*list.Button6);
    ASSERT_FALSE(list.visible());

    // The copy again: its correction and its named measure.
    choose(*p.form1().ListBox1, copy);
    walkSelectedTo(p, 7);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(pv().thermostatSavingCorrected, 1);
    EXPECT_EQ(pv().measureSavings.thermostats, corrected);
    EXPECT_TRUE(named.rowInForce(1));
    EXPECT_DOUBLE_EQ(pv().otherMeasureSavings[1], 0.05);
    EXPECT_EQ(pv().otherMeasureNames[1], "Промывка системы отопления");
    ASSERT_TRUE(list.Label13->userClick());
    EXPECT_TRUE(named.CheckBox1->checked());
    EXPECT_EQ(named.Edit6->text(), "5");
}

// The measures list of an object without a stored row of its own (as the heating
// analysis saves objects, with main's row only) opens as creation leaves a new
// object's list: nothing ticked, every input 0; never with the ticks and inputs of
// the object shown before.
TEST(MeasuresRoad, AnObjectWithoutItsRowStartsFromWhatCreationWrites)
{
    TestProgram p;
    Program& prog = p.program();
    TForm12& list = prog.form12();
    walkToMeasuresList(p);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* box : {list.CheckBox2, list.CheckBox3, list.CheckBox4, list.CheckBox5, list.CheckBox6})
        ASSERT_TRUE(box->userClick());
    type(*list.Edit1, "12");
    type(*list.Edit2, "30");
    type(*list.Edit3, "8");
    type(*list.Edit5, "1800");
    type(*list.Edit6, "14");
    type(*list.Edit8, "1");
    type(*list.Edit7, "0,5");
    choose(*list.ComboBox2, list.ComboBox2->item(2));
    click(*list.Button2);
    click(*list.Button6); // "Выход"
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"
    ASSERT_FALSE(list.visible());

    click(*p.form1().N29); // a copy, then without its measures row
    const int copy = DM->mainNom->asInteger();
    ASSERT_NE(copy, 1);
    DM->database().exec(QStringLiteral("DELETE FROM \"%1\" WHERE Soot = ?1").arg(DM->fo12->name()), {copy});
    DM->fo12->refresh();
    ASSERT_EQ(rowsOf("fo12", copy), 0);
    walkSelectedTo(p, 7);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* box : {list.CheckBox1, list.CheckBox2, list.CheckBox3, list.CheckBox4, list.CheckBox5,
                              list.CheckBox6, list.CheckBox7, list.CheckBox8})
        EXPECT_FALSE(box->checked()) << box->name().toStdString();
    EXPECT_EQ((QStringList{list.Edit1->text(), list.Edit2->text(), list.Edit3->text(), list.Edit5->text(),
                           list.Edit6->text(), list.Edit8->text(), list.Edit7->text()}),
              QStringList(7, QStringLiteral("0")));
    EXPECT_FALSE(list.Edit5->visible());
    EXPECT_FALSE(list.Edit8->visible());
    EXPECT_FALSE(list.ComboBox2->visible());
    EXPECT_EQ(list.ComboBox1->itemIndex(), 8);
    EXPECT_EQ(list.ComboBox2->itemIndex(), -1);
    EXPECT_EQ(pv().measureSavings.dutyHeating, 0);
    EXPECT_EQ(rowsOf("fo12", copy), 0); // showing it wrote no row

    // The sample finds its own again.
    walkToMeasuresList(p);
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(list.CheckBox4->checked());
    EXPECT_EQ(list.Edit5->text(), "1800");
    EXPECT_EQ(list.Edit1->text(), "12");
}
