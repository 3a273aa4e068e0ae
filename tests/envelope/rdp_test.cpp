// The monthly heat consumption window: the heating period and its day lists, the
// normative months, "Расчет" with its results and chart pictures, "Диаграм.",
// "Далее", "Выход", and the load of a stored object.
#include "envelope/eer.h"
#include "envelope/gr1.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"

#include <QFileInfo>
#include <array>

using namespace kvtest;

namespace {

TForm9& form9() { return program().form9(); }

const double kMoscow[9] = {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9};

std::array<kv::Edit*, 9> metered(TForm9& f)
{
    return {f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18};
}

// The window as the characteristic step leaves it for a building of 10000 m³ with
// q = 0,3, t_in 20 °C, every month at −5 °C in use, Moscow's design climate; the
// metered months as given (September … May); the steps before it stand as calculated.
void fillWindow(const std::vector<QString>& meteredMonths)
{
    ProgramValues& v = pv();
    for (int i = 0; i < 9; ++i)
        v.climateMonthlyTemps[i + 1] = kMoscow[i];
    v.climateDesignOutdoorTemp = -28;
    v.heatedVolume = 10000;
    TForm9& f = form9();
    for (kv::Edit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9})
        e->setText("-5");
    f.Edit19->setText("-28");
    f.Edit20->setText("20");
    f.Edit21->setText("-3,1");
    f.Edit22->setText("10000");
    f.Edit23->setText("0,3");
    for (int i = 0; i < 9; ++i)
        metered(f)[static_cast<std::size_t>(i)]->setText(meteredMonths[static_cast<std::size_t>(i)]);
    f.Button1Click();
    f.show();
    buildingCalculationStands();
}

// Normative months of that building are 1,8 Gcal a day; January takes 6 Gcal
// more, April 6 less.
const std::vector<QString> kMetered = {"0", "55,8", "54", "55,8", "61,8", "50,4", "55,8", "48", "0"};

QStringList ddpRows()
{
    QStringList rows;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(DM->ddpNom->asInteger())
                    .arg(DM->ddpMes->asString(), kv::floatToStr(DM->ddpNor->asFloat()),
                         kv::floatToStr(DM->ddpFak->asFloat()));
    return rows;
}

} // namespace

TEST(MonthlyConsumption, StartsWithOctoberToAprilAndCountsTheDays)
{
    TestProgram p;
    TForm9& f = form9();
    EXPECT_EQ(f.caption(), "Расчет потребления тепловой энергии по месяцам");
    EXPECT_TRUE(f.closeIcon());
    EXPECT_EQ(f.ComboBox1->text(), "1");
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    EXPECT_EQ(f.ComboBox3->text(), "30");
    EXPECT_EQ(f.ComboBox3->count(), 30);
    EXPECT_EQ(f.ComboBox4->text(), "апрель");
    EXPECT_EQ(f.ComboBox5->text(), "130/70");
    EXPECT_FALSE(f.Edit27->visible());

    fillWindow(kMetered);
    EXPECT_EQ(f.Label40->caption(), "212 дней");
    EXPECT_EQ(captions({f.Label31, f.Label32, f.Label33, f.Label34, f.Label35, f.Label36, f.Label37, f.Label38,
                          f.Label39}),
              (QStringList{"0 дн.", "31 дн.", "30 дн.", "31 дн.", "31 дн.", "28 дн.", "31 дн.", "30 дн.", "0 дн."}));
    EXPECT_EQ(captions({f.Label4, f.Label12}), (QStringList{"10,7", "11,9"}));
    EXPECT_EQ(captions({f.Label13, f.Label14, f.Label15, f.Label16, f.Label17, f.Label18, f.Label19, f.Label20,
                          f.Label21}),
              (QStringList{"0", "55,8", "54", "55,8", "55,8", "50,4", "55,8", "54", "0"}));
    EXPECT_DOUBLE_EQ(pv().heatingPeriodDays, 212);
    EXPECT_DOUBLE_EQ(pv().monthDaysInPeriod[6], 28);
    EXPECT_DOUBLE_EQ(pv().indoorDesignTemp, 20);

    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(f.Label40->caption(), "213 дней");
    EXPECT_EQ(f.Label36->caption(), "29 дн.");
}

TEST(MonthlyConsumption, DayListsFollowTheMonthsAndTheLeapYear)
{
    TestProgram p;
    fillWindow(kMetered);
    TForm9& f = form9();

    choose(*f.ComboBox4, "май");
    EXPECT_EQ(f.ComboBox3->count(), 31);
    choose(*f.ComboBox3, "31");
    choose(*f.ComboBox4, "апрель");
    EXPECT_EQ(f.ComboBox3->count(), 30);
    EXPECT_EQ(f.ComboBox3->text(), "30");
    choose(*f.ComboBox4, "май");
    choose(*f.ComboBox3, "31");
    choose(*f.ComboBox4, "февраль");
    EXPECT_EQ(f.ComboBox3->text(), "28");
    EXPECT_EQ(f.Label40->caption(), "151 дней"); // 1 October … 28 February

    // The leap year extends the list; the count changes once the 29th is chosen.
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(f.ComboBox3->count(), 29);
    EXPECT_EQ(f.ComboBox3->text(), "28");
    EXPECT_EQ(f.Label40->caption(), "151 дней");
    choose(*f.ComboBox3, "29");
    EXPECT_EQ(f.Label40->caption(), "152 дней");
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(f.ComboBox3->text(), "28");

    choose(*f.ComboBox1, "31");
    choose(*f.ComboBox2, "сентябрь");
    EXPECT_EQ(f.ComboBox1->count(), 30);
    EXPECT_EQ(f.ComboBox1->text(), "30");
    EXPECT_EQ(f.Label31->caption(), "1 дн.");
    choose(*f.ComboBox1, "15");
    choose(*f.ComboBox4, "май");
    choose(*f.ComboBox3, "15");
    EXPECT_EQ(f.Label40->caption(), "243 дней");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(MonthlyConsumption, CalculationComparesAndDerivesTheActualCharacteristic)
{
    TestProgram p;
    fillWindow(kMetered);
    TForm9& f = form9();
    QFile::remove(p.path("Doc/bn.bmp"));
    QFile::remove(p.path("Doc/b.bmp"));
    f.confirmCalculation(false);
    click(*f.Button4); // "Расчет"

    EXPECT_EQ(f.Edit24->text(), "381,6");
    EXPECT_EQ(f.Edit25->text(), "381,6");
    EXPECT_EQ(f.Edit27->text(), "6");
    EXPECT_EQ(f.Edit29->text(), "0,3");
    // January 22,7 °C and April 17,2 °C inside count 21,35 and 21,4 beside five
    // months at 20: T_eff 20,4; P1 0,88, P2 0,75, P3 1,57.
    EXPECT_EQ(f.Edit28->text(), "3,2");
    EXPECT_EQ(f.Edit30->text(), "369,4");
    EXPECT_EQ(f.Edit26->text(), "0,29");
    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.annualHeatConsumption, 381.6);
    EXPECT_DOUBLE_EQ(v.measureSavings.thermostats, 0.006); // 6 · 17,8 / 48 / 381,6
    EXPECT_DOUBLE_EQ(v.effectiveIndoorTemp, 20.4);
    EXPECT_EQ(v.indoorTempMonthCount, 7);
    EXPECT_DOUBLE_EQ(v.excessUsePercentP1, 0.88);
    EXPECT_DOUBLE_EQ(v.excessUsePercentP2, 0.75);
    EXPECT_DOUBLE_EQ(v.excessUsePercentP3, 1.57);
    EXPECT_DOUBLE_EQ(v.normMonthlyHeat[5], 53.9); // 0,29 · 10000 · 25 / 10⁶ · 31 · 24
    EXPECT_DOUBLE_EQ(v.normMonthlyHeat[1], 0);
    EXPECT_EQ(v.silentRecalc, 0);

    // Both pictures are written, the chart is not shown, and the table holds the
    // second set: the months with metered heat, January first.
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bn.bmp")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/b.bmp")));
    EXPECT_FALSE(program().form10().visible());
    EXPECT_EQ(ddpRows(), (QStringList{"1 январь 55,8 61,8", "2 февраль 50,4 50,4", "3 март 55,8 55,8",
                                      "4 апрель 54 48", "5 октябрь 55,8 55,8", "6 ноябрь 54 54",
                                      "7 декабрь 55,8 55,8"}));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
}

TEST(MonthlyConsumption, ChartShowsTheMonthsWithMeteredHeat)
{
    TestProgram p;
    fillWindow({"0", "0", "54", "55,8", "61,8", "50,4", "55,8", "48", "3"});
    TForm9& f = form9();
    click(*f.Button4);
    click(*f.Button3); // "Диаграм."
    EXPECT_TRUE(program().form10().visible());
    // May has metered heat but no days in the period: drawn with a normative bar of 0.
    const QStringList rows = ddpRows();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.first(), "1 январь 55,8 61,8");
    EXPECT_EQ(rows[4], "5 май 0 3");
    EXPECT_EQ(rows.last(), "7 декабрь 55,8 55,8");
}

// Where the metered months are entered and saved, as every refusal that asks for
// them says: this step's column only shows them.
const QString kWhere = "Его вводят в окне «Ввод исходных данных» (меню «Потребитель» — «Расчет Отопление "
                       "Вентиляция ГВС (анализ)» — кнопка «Ввод исходных данных»), группа «Отопление», столбец "
                       "«Потребление Гкал», и сохраняют кнопкой «Сохранить» этой группы; в окнах расчета здания "
                       "оно только показывается.";

TEST(MonthlyConsumption, NextNeedsMeteredHeat)
{
    TestProgram p;
    fillWindow({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    TForm9& f = form9();
    click(*f.Button4);
    EXPECT_EQ(f.Edit24->text(), "0");
    EXPECT_EQ(f.Edit29->text(), "");
    pv().specificConsumption = 0.25;
    program().form11().confirmCalculation(true);
    click(*f.Button6); // "Далее"
    EXPECT_EQ(p.messages().last(), "Необходимо ввести фактическое кол-во тепла по месяцам.\r" + kWhere);
    EXPECT_TRUE(f.visible());
    EXPECT_DOUBLE_EQ(pv().specificConsumption, 0.25);
    EXPECT_FALSE(program().form11().confirmsCalculation());
}

// Whether "Расчет" confirms is the step's own: a "Далее" that is refused (and so
// runs no calculation of the next step) leaves the step's repeated "Расчет" confirming
// as before.
TEST(MonthlyConsumption, ARefusedNextLeavesTheRepeatedCalculationConfirmed)
{
    TestProgram p;
    fillWindow({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    TForm9& f = form9();
    click(*f.Button4);
    p.messages().clear();
    click(*f.Button4);
    const QStringList confirmed = p.messages().texts();
    ASSERT_EQ(confirmed.size(), 1);
    click(*f.Button6); // "Далее", refused: no metered heat
    ASSERT_TRUE(f.visible());
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), confirmed);
}

// A year not metered yet (the 1 Gcal a month a new object is created with, or no
// heat at all) shows no actual characteristic, calculated-normative figures or
// potential: those fields stay empty under the note, and "Расчет" says it once. The
// figures are still computed and handed on as before (the state copy, the next
// steps). The metered year's results come back with its months.
TEST(MonthlyConsumption, AYearNotMeteredYetLeavesItsResultsEmptyUnderTheNote)
{
    TestProgram p;
    fillWindow(kMetered);
    TForm9& f = form9();
    f.confirmCalculation(true);
    click(*f.Button4);
    ASSERT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    ASSERT_EQ(f.Edit29->text(), "0,3");
    EXPECT_FALSE(f.Label60->visible());
    EXPECT_FALSE(f.meteredYearMissing());

    const QString note = "Фактическое потребление тепла по месяцам еще не введено: фактическая и "
                         "расчетно-нормативная характеристики и потенциал экономии не определены.\r" + kWhere;
    struct Year {
        std::vector<QString> months;
        const char* total;
        bool figures; // the hidden figures are not 0
    };
    const Year years[] = {
        {{"0", "1", "1", "1", "1", "1", "1", "1", "0"}, "7", true},
        {{"0", "0", "0", "0", "0", "0", "0", "0", "0"}, "0", false},
    };
    for (const Year& y : years) {
        SCOPED_TRACE(y.total);
        for (int i = 0; i < 9; ++i)
            metered(f)[static_cast<std::size_t>(i)]->setText(y.months[static_cast<std::size_t>(i)]);
        p.messages().clear();
        click(*f.Button4); // "Расчет"
        EXPECT_EQ(p.messages().texts(), QStringList{note});
        EXPECT_EQ(f.Edit24->text(), y.total);
        for (kv::Edit* e : {f.Edit29, f.Edit30, f.Edit26, f.Edit28})
            EXPECT_EQ(e->text(), "") << e->name().toStdString();
        EXPECT_TRUE(f.meteredYearMissing());
        EXPECT_TRUE(f.Label60->visible());
        EXPECT_EQ(f.Label60->caption(), QString(note).replace('\r', '\n'));
        EXPECT_EQ(f.actualCharacteristic() > 0, y.figures);
        // The state copy keeps what was computed.
        f.Button7Click();
        const ProgramValues& v = pv();
        EXPECT_EQ(v.objectState[102], f.normativeCharacteristic());
        EXPECT_EQ(v.objectState[169], f.normativeConsumption());
    }

    for (int i = 0; i < 9; ++i)
        metered(f)[static_cast<std::size_t>(i)]->setText(kMetered[static_cast<std::size_t>(i)]);
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    EXPECT_EQ(f.Edit29->text(), "0,3");
    EXPECT_EQ(f.Edit28->text(), "3,2");
    EXPECT_FALSE(f.Label60->visible());
}

TEST(MonthlyConsumption, NextPublishesAndCopiesTheState)
{
    TestProgram p;
    selectSample(p);
    blockFromStoredRows();
    fillWindow(kMetered);
    TForm9& f = form9();
    click(*f.Button4);
    // A temperature typed after "Расчет" is not handed on with the results of the one
    // before: "Далее" names it and waits for "Расчет".
    type(*f.Edit21, "-4");
    p.messages().clear();
    click(*f.Button6);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Далее: после «Расчет» в окне «" + f.caption() + "»"))
        << p.messages().last().toStdString();
    EXPECT_TRUE(p.messages().last().contains("«Средняя температура за отопительный период»"))
        << p.messages().last().toStdString();
    ASSERT_TRUE(f.visible());
    click(*f.Button4);
    pv().windowArea = 12.5;
    click(*f.Button6);
    // On to the insulation measures, with their glazing list and window area.
    TForm11& insulation = program().form11();
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(insulation.visible());
    EXPECT_GT(insulation.ComboBox1->count(), 0);
    EXPECT_EQ(insulation.Edit5->text(), "12,5");
    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.specificConsumption, 0.3);
    EXPECT_DOUBLE_EQ(v.indoorDesignTemp, 20);
    EXPECT_DOUBLE_EQ(v.periodMeanOutdoorTemp, -4);
    EXPECT_FALSE(program().form11().confirmsCalculation());
    EXPECT_EQ(v.objectChoices[7], 1);
    EXPECT_EQ(v.objectChoices[8], 3);
    EXPECT_EQ(v.objectChoices[9], 0);
    EXPECT_EQ(v.objectChoices[10], 29);
    EXPECT_EQ(v.objectChoices[11], 0);
    EXPECT_DOUBLE_EQ(v.objectState[77], -5);
    EXPECT_DOUBLE_EQ(v.objectState[90], 61.8);
    // The normative figures and the potential are those of −4 °C, calculated anew.
    const double results[] = {-28, 20, -4, 10000, 0.3, 381.6, 381.6, 0.291, 6, 3.1};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[95 + i], results[i]) << 95 + i;
    EXPECT_DOUBLE_EQ(v.objectState[105], 10.7);
    EXPECT_DOUBLE_EQ(v.objectState[118], 55.8);
    EXPECT_DOUBLE_EQ(v.objectState[123], 212);
    EXPECT_DOUBLE_EQ(v.objectState[169], 369.6);

    // Back here, "Выход" with "ДА" stores the period and months of object 1.
    click(*insulation.Button6);
    ASSERT_TRUE(f.visible());
    click(*f.Button5);
    EXPECT_FALSE(f.visible());
    ASSERT_TRUE(form63().visible());
    EXPECT_EQ(v.saveCallerId, 9);
    click(*form63().Button2);
    ASSERT_TRUE(DM->fo9->locate("Soot", {1}, false));
    EXPECT_EQ(DM->fo9->field("Dk").asInteger(), 29);
    EXPECT_DOUBLE_EQ(DM->fo9->field("Qf5").asFloat(), 61.8) << p.messages().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(DM->fo9->field("Qf").asFloat(), 381.6);
    EXPECT_DOUBLE_EQ(DM->fo9->field("Kr").asFloat(), 3.1);
}

TEST(MonthlyConsumption, FieldWithoutANumberStopsTheCalculation)
{
    TestProgram p;
    fillWindow(kMetered);
    TForm9& f = form9();
    type(*f.Edit20, "");
    click(*f.Button4);
    EXPECT_EQ(p.messages().last(), "Не заполнено поле «Расчетная внутренняя температура воздуха»");
    EXPECT_EQ(pv().silentRecalc, 0);
    // Only digits, one comma and, where the temperature may be below zero, one minus.
    type(*f.Edit20, "2a-0,5,");
    EXPECT_EQ(f.Edit20->text(), "20,5");
    type(*f.Edit21, "-3,-1");
    EXPECT_EQ(f.Edit21->text(), "-3,1");
}

// Pasted past the key filter, a number far out of range stops the calculation with
// a message naming it: nothing shows or stores a value that is no finite number.
TEST(MonthlyConsumption, ExtremeNumbersStopTheCalculationNamingTheField)
{
    TestProgram p;
    fillWindow(kMetered);
    TForm9& f = form9();
    click(*f.Button4);
    ASSERT_EQ(f.Edit29->text(), "0,3");
    const QStringList rows = ddpRows();
    struct Case {
        kv::Edit* edit;
        QString text, named;
    };
    const Case cases[] = {
        {f.Edit20, "1E308", "Расчетная внутренняя температура воздуха = 1E308"},
        {f.Edit23, "1E308", "Расчетная уд. отопительная характеристика = 1E308"},
        {f.Edit21, "-1E308", "Средняя температура за отопительный период = -1E308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        const QString before = c.edit->text();
        paste(*c.edit, c.text);
        p.messages().clear();
        click(*f.Button4);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Расчет не возможен: результат не является конечным числом.\rПроверьте значения: " + c.named});
        for (kv::Edit* e : {f.Edit24, f.Edit25, f.Edit26, f.Edit28, f.Edit29, f.Edit30})
            EXPECT_FALSE(e->text().contains("INF") || e->text().contains("NAN")) << e->text().toStdString();
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(f.Label13->caption().contains("INF"));
        EXPECT_EQ(ddpRows(), rows);
        EXPECT_EQ(pv().silentRecalc, 0);
        type(*c.edit, before);
    }
    // The next step refuses a calculation that stopped, and a good one lets it on.
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});
    EXPECT_EQ(f.Edit29->text(), "0,3");
}

TEST(MonthlyConsumption, NextRefusesTheResultsOfACalculationThatStopped)
{
    TestProgram p;
    selectSample(p);
    fillWindow(kMetered);
    TForm9& f = form9();
    click(*f.Button4);
    ASSERT_EQ(f.Edit29->text(), "0,3");
    // A design temperature that is no number (the field is filled by the previous
    // step) stops the run after the totals: the characteristic still shows the run before.
    f.Edit19->setText("");
    // The results of the temperature before went as it changed.
    EXPECT_EQ(f.Edit29->text(), "");
    p.messages().clear();
    click(*f.Button4);
    ASSERT_EQ(p.messages().texts(), QStringList{"'' не является правильным числом"});
    pv().specificConsumption = 0.25;
    p.messages().clear();
    click(*f.Button6);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет не выполнен\rИсправьте исходные данные и повторите расчет"});
    EXPECT_TRUE(f.visible());
    EXPECT_DOUBLE_EQ(pv().specificConsumption, 0.25);

    // A good run again lets the chain go on.
    f.Edit19->setText("-28");
    click(*f.Button4);
    click(*f.Button6);
    EXPECT_FALSE(f.visible());
    EXPECT_DOUBLE_EQ(pv().specificConsumption, 0.3);
}

TEST(MonthlyConsumption, StoredPeriodAndMonthsOfAnOpenedObject)
{
    TestProgram p;
    std::map<QString, QVariant> row = {{"Mn", 0}, {"Mk", 4}, {"Dn", 14}, {"Dk", 14}, {"Ind", 1}};
    for (int i = 1; i <= 9; ++i) {
        row[QStringLiteral("St%1").arg(i)] = -2.0;
        row[QStringLiteral("Qf%1").arg(i)] = 10.0 * i;
    }
    setStoredRow(*DM->fo9, row);
    openSample(p);
    click(*form2().Button4);
    // Step 0 resets the monthly window's period, whatever it held.
    TForm9& f = form9();
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    EXPECT_EQ(f.ComboBox4->text(), "апрель");
    EXPECT_EQ(f.ComboBox1->text(), "1");
    EXPECT_EQ(f.ComboBox3->text(), "30");
    EXPECT_DOUBLE_EQ(pv().indoorDesignTemp, 16); // step 0's own value stays published

    click(*form4().Button4);
    click(*program().form6().Button1);
    click(*program().form5().Button3);
    click(*program().form7().Button3);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.ComboBox1->text(), "15");
    EXPECT_EQ(f.ComboBox2->text(), "сентябрь");
    EXPECT_EQ(f.ComboBox3->text(), "15");
    EXPECT_EQ(f.ComboBox4->text(), "май");
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Label40->caption(), "244 дней");
    EXPECT_EQ(f.Edit1->text(), "-2");
    EXPECT_EQ(f.Edit18->text(), "90");
    EXPECT_EQ(f.Edit24->text(), "450");
    // The automatic "Расчет" of the entry shows no message; the next one does.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет произведен"});

    click(*f.Button8); // "Назад"
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form7().visible());
}

TEST(MonthlyConsumption, DefaultPeriodSurvivesAFieldWithoutANumber)
{
    TestProgram p;
    openSample(p);
    TForm9& f = form9();
    f.Edit20->setText("");
    f.ComboBox2->setItemIndex(rdp::December);
    f.ComboBox4->setItemIndex(rdp::May);
    click(*form2().Button4);
    EXPECT_TRUE(form4().visible());
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    // The end month is reset too, though the count of the start month failed.
    EXPECT_EQ(f.ComboBox4->text(), "апрель");
    EXPECT_EQ(f.ComboBox3->count(), 30);
    EXPECT_EQ(f.ComboBox3->text(), "30");
    EXPECT_DOUBLE_EQ(pv().heatingPeriodDays, 212);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(MonthlyConsumption, NavigatorOpensItFilledFromTheObject)
{
    TestProgram p;
    setStoredRow(*DM->fo9, {{"Mn", 2}, {"Dn", 4}, {"Qf5", 20.0}});
    selectSample(p);
    click(*p.form1().N26);
    choose(*form51().ListBox1, form51().ListBox1->item(5));
    TForm9& f = form9();
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(program().form7().visible());
    EXPECT_FALSE(form2().visible());
    EXPECT_EQ(f.ComboBox2->text(), "ноябрь");
    EXPECT_EQ(f.ComboBox1->text(), "5");
    EXPECT_EQ(f.Edit14->text(), "20");
    EXPECT_EQ(f.Edit24->text(), "26"); // 20 in January, 1 in six other months
    EXPECT_EQ(pv().wizardStopMode, 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The stored period is restored whole, and from the object's own row wherever
// its table happens to stand: 29 February of a leap year, and the row found by
// the object's number.
TEST(MonthlyConsumption, StoredLeapDayAndRowFoundByTheObject)
{
    TestProgram p;
    setStoredRow(*DM->fo9, {{"Mn", 1}, {"Mk", 1}, {"Dn", 0}, {"Dk", 28}, {"Ind", 1}, {"Qf5", 20.0}});
    openSample(p);
    // Another object's row is where the table stands when the chain reaches the window.
    kv::Table& fo9 = *DM->fo9;
    fo9.append();
    fo9.field("Soot").setValue(2);
    fo9.field("Qf5").setValue(99.0);
    fo9.post();
    ASSERT_EQ(DM->fo9Soot->asInteger(), 2);
    TForm9& f = form9();
    ASSERT_FALSE(f.CheckBox1->checked());

    click(*form2().Button4);
    click(*form4().Button4);
    click(*program().form6().Button1);
    click(*program().form5().Button3);
    click(*program().form7().Button3);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.ComboBox4->text(), "февраль");
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.ComboBox3->count(), 29);
    EXPECT_EQ(f.ComboBox3->text(), "29");
    EXPECT_EQ(f.Label40->caption(), "152 дней"); // 1 October … 29 February
    EXPECT_EQ(f.Label36->caption(), "29 дн.");
    EXPECT_EQ(f.Edit14->text(), "20");
}
