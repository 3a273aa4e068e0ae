// The technical-economic window: rows of the ticked measures, the calculation of
// heat, money and payback, its refusals, the state copy and save, and the stored
// object's refill through the measures list's "Далее".
#include "app/saf.h"
#include "envelope/forz.h"
#include "envelope/wizard.h"
#include "measures/med.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "measures/teo_calc.h"
#include "platform/text/numtext.h"
#include "tests/app/object_rows.h"
#include "tests/measures/teo_fixture.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm15& form15() { return program().form15(); }

// Measures 3 and 5 and the second user-named measure, on 1100 Gcal a year.
void prepareThreeMeasures()
{
    tickThreeMeasures();
}

QStringList column(std::initializer_list<int> rows, kv::Edit* TForm15::Row::*field)
{
    QStringList out;
    for (int r : rows)
        out << (form15().row(r).*field)->text();
    return out;
}

} // namespace

TEST(TechnicalEconomic, YearFactorsOfARow)
{
    TTeoTables t;
    for (int i = 0; i <= 29; ++i) {
        t.tariffIndex[i] = fixedTariffIndex(i);
        t.costIndex[i] = fixedCostIndex(i);
    }
    const char* tariff[] = {"1,123", "1,248776", "1,398629", "1,580451", "1,743237"};
    const char* cost[] = {"1", "1,058", "1,113016", "1,168667", "1,2271"};
    for (int y = 0; y < 5; ++y) {
        teo::applyImplementationYear(t, 4, y);
        EXPECT_EQ(kv::floatToStr(kv::roundDbl(t.teoTariffFactor[1][4], 6)), tariff[y]) << y;
        EXPECT_EQ(kv::floatToStr(kv::roundDbl(t.teoCostFactor[4], 6)), cost[y]) << y;
        EXPECT_EQ(t.teoTariffFactor[2][4], t.tariffIndex[y + 1]);
        EXPECT_EQ(t.teoYearIndex[4], y);
    }
}

TEST(TechnicalEconomic, RowsOfTheTickedMeasuresFromTheTop)
{
    TestProgram p;
    prepareThreeMeasures();
    TForm15& f = form15();
    ASSERT_TRUE(f.visible());
    EXPECT_FALSE(program().form12().visible());
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.caption(), "Технико-экономический расчет");
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(f.row(r).cost->visible(), r == 3 || r == 5 || r == 9) << r;
    EXPECT_EQ(f.row(3).cost->bounds().y(), 80);
    EXPECT_EQ(f.row(5).year->bounds().y(), 112);
    EXPECT_EQ(f.row(9).label->bounds().y() - 2, 144);
    EXPECT_EQ(f.row(9).label->caption(), "Промывка системы отопления");
    EXPECT_EQ(f.row(3).label->caption(), "Автоматизация теплового узла");
}

TEST(TechnicalEconomic, CalculationYearByYearAndSimple)
{
    TestProgram p;
    prepareThreeMeasures();
    TForm15& f = form15();
    type(*f.Edit1, "1300");
    type(*f.row(3).cost, "350");
    type(*f.row(5).cost, "900");
    type(*f.row(9).cost, "120");
    choose(*f.row(3).year, "2013");
    choose(*f.row(5).year, "2012");
    choose(*f.row(9).year, "2014");
    click(*f.Button3);
    // The first calculation after the measures list's "Далее" is silent; the next
    // ones report.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(column({3, 5, 9}, &TForm15::Row::heat), (QStringList{"81,4", "184,8", "44"}));
    EXPECT_EQ(column({3, 5, 9}, &TForm15::Row::money), (QStringList{"105,8", "240,2", "57,2"}));
    EXPECT_EQ(column({3, 5, 9}, &TForm15::Row::payback), (QStringList{"2,5", "3", "1,6"}));
    EXPECT_EQ(column({1, 4}, &TForm15::Row::payback), (QStringList{"0", "0"}));
    const ProgramValues& v = pv();
    EXPECT_EQ((std::vector<int>{v.teoPaybackYears[3], v.teoPaybackYears[5], v.teoPaybackYears[9]}),
              (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(kv::floatToStr(v.teoIndexedCost[3]), "370,3");
    EXPECT_EQ(v.objectState[154], 1300);
    EXPECT_EQ(v.objectState[157], 350);
    EXPECT_EQ(v.objectState[166], 0); // row 10
    EXPECT_EQ(v.objectState[165], 120); // row 9

    ASSERT_TRUE(f.CheckBox1->userClick());
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    EXPECT_EQ(column({3, 5, 9}, &TForm15::Row::payback), (QStringList{"3,5", "3,7", "2,3"}));
}

TEST(TechnicalEconomic, RefusalsAndRowsThatDoNotPayBack)
{
    TestProgram p;
    prepareThreeMeasures();
    TForm15& f = form15();
    type(*f.row(3).cost, "350");
    type(*f.Edit1, "0");
    pv().objectState[154] = 7;
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Тариф на отпускаемую тепловую энергию должен быть больше нуля.\rРасчет не возможен"});
    EXPECT_TRUE(f.row(3).money->text().isEmpty());
    EXPECT_EQ(pv().objectState[154], 7);

    // A cost that is not a number writes no slot.
    type(*f.Edit1, "1300");
    f.row(5).cost->setText("9x");
    p.messages().clear();
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Затраты, тыс. руб. (Внедрение системы дежурного отопления)»: '9x' не является правильным числом"});
    EXPECT_EQ(pv().objectState[154], 7);

    // No saving with a cost, a cost of 0, and a payback past the tabulated years.
    pv().measureSavings.dutyHeating = 0;
    type(*f.row(5).cost, "100");
    type(*f.row(9).cost, "0");
    type(*f.row(3).cost, "100000");
    p.messages().clear();
    click(*f.Button3);
    // The refused runs reported nothing else: this first complete one is silent.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(column({5, 9, 3}, &TForm15::Row::payback), (QStringList{"не окупается", "0", "более 19"}));
    EXPECT_EQ(pv().teoPaybackYears[5], 19);
    EXPECT_EQ(pv().teoPaybackYears[3], 19);
    ASSERT_TRUE(f.CheckBox1->userClick());
    click(*f.Button3);
    EXPECT_EQ(column({5, 9}, &TForm15::Row::payback), (QStringList{"не окупается", "0"}));
}

TEST(TechnicalEconomic, SavedAndRefilledThroughTheWizard)
{
    TestProgram p;
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N10);
    blockFromStoredRows();
    prepareThreeMeasures();
    TForm15& f = form15();
    ASSERT_TRUE(f.visible());
    type(*f.Edit1, "1300");
    type(*f.row(3).cost, "350");
    type(*f.row(5).cost, "900");
    choose(*f.row(3).year, "2013");
    click(*f.Button2); // "Выход"
    EXPECT_FALSE(f.visible());
    ASSERT_TRUE(program().form63().visible());
    EXPECT_EQ(pv().calculationCompleted, 1);
    click(*program().form63().Button2); // "ДА"
    const QVariantMap fo15 = storedRow("fo15", 1);
    EXPECT_EQ(fo15.value("Tar").toDouble(), 1300);
    EXPECT_EQ(fo15.value("M3").toDouble(), 350);
    EXPECT_EQ(fo15.value("M5").toDouble(), 900);

    // Opened again: the years go back to 2012, the measures list's "Далее" loads and
    // calculates without the completion message.
    p.messages().clear();
    click(*p.form1().N10);
    reopenedWithTheSavingsGiven();
    EXPECT_EQ(f.row(3).year->text(), "2012");
    f.Edit1->setText("");
    TForm12& list = program().form12();
    list.show();
    click(*list.Button8);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "1300");
    EXPECT_EQ(f.row(5).cost->text(), "900");
    EXPECT_EQ(f.row(5).heat->text(), "184,8");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button1); // "Назад"
    EXPECT_TRUE(list.visible());
    EXPECT_FALSE(f.visible());
}

// The user-named measures live for the run, not with the object: after a restart their
// rows are empty, and the costs stored for them neither show nor stay. In the run that
// named them, the object's costs come back with them.
TEST(TechnicalEconomic, CostsOfUserNamedMeasuresGoWithTheirMeasures)
{
    TestProgram p;
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N10);
    blockFromStoredRows();
    prepareThreeMeasures();
    TForm15& f = form15();
    ASSERT_TRUE(f.visible());
    type(*f.Edit1, "1300");
    type(*f.row(3).cost, "350");
    type(*f.row(9).cost, "200");
    click(*f.Button2); // "Выход"
    click(*program().form63().Button2); // "ДА"
    EXPECT_EQ(storedRow("fo15", 1).value("M9").toDouble(), 200);

    click(*p.form1().N10);
    reopenedWithTheSavingsGiven();
    TForm12& list = program().form12();
    list.show();
    click(*list.Button8);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.row(9).cost->text(), "200");
    EXPECT_TRUE(f.row(9).cost->visible());

    p.restart();
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N10);
    blockFromStoredRows();
    reopenedWithTheSavingsGiven();
    TForm12& list2 = program().form12();
    list2.show();
    click(*list2.Button8);
    TForm15& again = form15();
    ASSERT_TRUE(again.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(program().form23().rowInForce(2));
    EXPECT_EQ(again.Edit1->text(), "1300");
    EXPECT_EQ(again.row(3).cost->text(), "350");
    EXPECT_FALSE(again.row(9).cost->visible());
    EXPECT_EQ(again.row(9).cost->text(), "0");
    // Nothing typed: "Выход" asks nothing and the stored row stays as it was.
    click(*again.Button2);
    EXPECT_FALSE(program().form63().visible());
    EXPECT_EQ(storedRow("fo15", 1).value("M9").toDouble(), 200);
    // A save stores no cost for the measure no longer in force.
    list2.show();
    click(*list2.Button8);
    ASSERT_TRUE(again.visible()) << p.messages().texts().join("|").toStdString();
    type(*again.Edit1, "1310");
    click(*again.Button2);
    click(*program().form63().Button2);
    EXPECT_EQ(storedRow("fo15", 1).value("M9").toDouble(), 0);
    EXPECT_EQ(storedRow("fo15", 1).value("M3").toDouble(), 350);
}
