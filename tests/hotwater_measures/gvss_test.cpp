// The sensor-mixer window: the saving in its modes into the measure's own record, the
// inputs it refuses, and the cost sheet built from the chosen mixer and its accessories.
#include "platform/text/numtext.h"
#include "tests/hotwater_measures/mixer_support.h"
#include "tests/support/hostile.h"

#include <QFileInfo>
#include <functional>

using namespace kvtest;

namespace {

// Returns position i of the mixer measure's twelve stored values as kv::floatToStr text, so whole
// numbers show without decimals ("212") and fractions with a comma ("0,8").
QString slot(int i) { return kv::floatToStr(pv().mixerSaving.values[std::size_t(i)]); }

// Heating period at hot water 65. The summer field Edit20 is hidden and the load field holds the
// handed maximum load.
TEST(MixerMeasure, HeatingPeriodAtTheMaximumLoadOpenAndClosed)
{
    TestProgram p;
    openMixerMeasure(65, false);
    TForm87& f = form87();
    EXPECT_FALSE(f.Edit20->visible());
    EXPECT_EQ(f.Label23->caption(), "Расчетно-максимальная нагрузка, Гкал/ч");
    EXPECT_EQ(f.Edit23->text(), "0,1");
    // Button1 puts the percent in Edit7 and the saving in Edit21. It stores mode 1, the values and
    // their captions in the mixer record only.
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit7->text(), "33");
    EXPECT_EQ(f.Edit21->text(), "70");
    const THwsSavingRecord& r = pv().mixerSaving;
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(slot(11), "212"); // the heat itself, not 70 / 33 % = 212,1
    EXPECT_EQ(slot(7), "38");
    EXPECT_EQ(slot(2), "212");
    EXPECT_EQ(r.captions[7], "Температура смешения");
    EXPECT_EQ(r.captions[3], "Количество дней работы ГВС в летний период");
    // The other measures' records are not touched.
    EXPECT_EQ(pv().valveSaving.mode, 0);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);

    // Reopening at hot water 55 must empty Edit7 first. The closed scheme's 39,6 must then come
    // from a new calculation, not from the earlier result.
    openMixerMeasure(55, false);
    EXPECT_TRUE(f.Edit7->text().isEmpty());
    click(*f.Button1);
    EXPECT_EQ(f.Edit7->text(), "39,6");
}

TEST(MixerMeasure, WholeYearClosedAndMeteredConsumption)
{
    TestProgram p;
    openMixerMeasure(55, true, "0,2");
    TForm87& f = form87();
    EXPECT_TRUE(f.Edit20->visible());
    // Whole-year mode shows Edit20, and the summer days are filled in as the rest of a 365-day
    // year.
    EXPECT_EQ(f.Edit24->text(), "153"); // 365 − 212
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit7->text(), "37,7");
    EXPECT_EQ(f.Edit21->text(), "233,7");
    EXPECT_EQ(pv().mixerSaving.mode, 3);
    EXPECT_EQ(slot(11), "619,8");
    EXPECT_EQ(slot(6), "0,8");
    EXPECT_EQ(slot(3), "153");

    // Metered: the consumption of the hot-water calculation, no coefficient needed.
    pv().actualHwsHeat = 500;
    // With coefficient [3] at zero, the metered mode is shown to compute without it, while the
    // load modes refuse it (see the refusal cases).
    pv().hourlyNonuniformityCoefficients[3] = 0;
    // Switching to metered relabels the load field, fills it with the 500 set above and clears the
    // old percent.
    ASSERT_TRUE(f.RadioButton4->userClick());
    EXPECT_EQ(f.Label23->caption(), "Фактическое потребление за период, Гкал");
    EXPECT_EQ(f.Edit23->text(), "500");
    EXPECT_TRUE(f.Edit7->text().isEmpty());
    // Hot water 65 makes this the open scheme: 500 × 31 % = 155 in mode 4, and slot 11 holds the
    // consumption itself.
    pv().mixerHotWaterTemp = 65;
    click(*f.Button1);
    EXPECT_EQ(f.Edit7->text(), "31");
    EXPECT_EQ(f.Edit21->text(), "155");
    EXPECT_EQ(pv().mixerSaving.mode, 4);
    EXPECT_EQ(slot(11), "500");
    EXPECT_EQ(pv().mixerSaving.captions[4], "Фактическое потребление горячей воды, Гкал");
    EXPECT_EQ(pv().mixerSaving.captions[11], "Фактическое потребление горячей воды, Гкал");
}

// Each case first calculates successfully, so mode is above 0 and Edit7 is filled. After one
// change, the refusal must show its message, empty both results and set the mode back to 0.
TEST(MixerMeasure, RefusedInputsEmptyTheResultsAndTheMode)
{
    const QString bad = QStringLiteral("Ввод исходных параметров задан не корректно!");
    const QString noCoefficient = QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля");
    struct Case {
        const char* what;
        bool year;
        std::function<void(TForm87&)> change;
        QString message;
    } cases[] = {
        {"hot water not above the cold", false, [](TForm87& f) { type(*f.Edit6, "65"); }, bad},
        {"no scheme temperature", false, [](TForm87&) { pv().mixerHotWaterTemp = 0; }, bad},
        {"year without days", true,
         [](TForm87& f) {
             // With both days fields at 0, year mode has no days to weigh the cold water by, so
             // the input is refused.
             type(*f.Edit22, "0");
             type(*f.Edit24, "0");
         },
         bad},
        {"mixing at the cold water", false, [](TForm87& f) { type(*f.Edit25, "5"); }, bad},
        {"coefficient 0, heating", false, [](TForm87&) { pv().hourlyNonuniformityCoefficients[3] = 0; },
         noCoefficient},
        {"coefficient 0, year", true, [](TForm87&) { pv().hourlyNonuniformityCoefficients[3] = 0; },
         noCoefficient},
    };
    for (const Case& c : cases) {
        TestProgram p;
        openMixerMeasure(65, c.year);
        TForm87& f = form87();
        click(*f.Button1);
        ASSERT_FALSE(f.Edit7->text().isEmpty()) << c.what;
        ASSERT_GT(pv().mixerSaving.mode, 0) << c.what;
        // The change is made after the valid calculation, so the refusal has to clear results that
        // really existed.
        c.change(f);
        click(*f.Button1);
        EXPECT_EQ(p.messages().last(), c.message) << c.what;
        EXPECT_TRUE(f.Edit7->text().isEmpty()) << c.what;
        EXPECT_TRUE(f.Edit21->text().isEmpty()) << c.what;
        EXPECT_EQ(pv().mixerSaving.mode, 0) << c.what;
    }
}

TEST(MixerMeasure, HostileValuesInEveryField)
{
    TestProgram p;
    TForm87& f = form87();
    HostileWindow w;
    w.form = &f;
    // The open step sets Edit25 to 38 and Edit6 to 5 before reopening, so the window starts from
    // valid mixing and cold-water values.
    w.open = [&] {
        f.Edit25->setText("38");
        f.Edit6->setText("5");
        openMixerMeasure(65, false);
    };
    w.fields = {f.Edit23, f.Edit25, f.Edit6, f.Edit22};
    w.buttons = {f.Button1};
    // Every fault runHostile returns is printed, one per line, when the list is not empty.
    const QStringList faults = runHostile(w, p.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST(MixerMeasure, KeyFiltersAndEnterSkipTheHiddenSummerFields)
{
    TestProgram p;
    openMixerMeasure(65, false);
    TForm87& f = form87();
    struct Case {
        kv::Edit* edit;
        const char* keys;
        const char* shown;
    } cases[] = {
        {f.Edit23, "0,1a5,", "0,15"}, // one comma
        {f.Edit25, "3-8", "38"},
        {f.Edit22, "21,2", "212"},    // days are whole
    };
    // Each field is emptied first, so the text shown comes only from the typed keys. For example,
    // "0,1a5," keeps one comma and drops the letter.
    for (const Case& c : cases) {
        type(*c.edit, "");
        ASSERT_TRUE(c.edit->userType(c.keys));
        EXPECT_EQ(c.edit->text(), c.shown) << c.keys;
    }
    // Heating period: the summer fields are hidden, Enter in the days goes to the load.
    f.Edit22->setFocus();
    // In heating mode Enter in Edit22 skips the hidden Edit20 and lands on Edit23. After
    // RadioButton2 it goes to Edit20, and Enter in Edit26 then leads to Edit23.
    ASSERT_TRUE(f.Edit22->userType("\r"));
    EXPECT_TRUE(f.Edit23->focused());
    ASSERT_TRUE(f.RadioButton2->userClick());
    f.Edit22->setFocus();
    ASSERT_TRUE(f.Edit22->userType("\r"));
    EXPECT_TRUE(f.Edit20->focused());
    ASSERT_TRUE(f.Edit26->userType("\r"));
    EXPECT_TRUE(f.Edit23->focused());

    // The cost sheet takes whole roubles and pieces; the tariff one comma.
    TForm88& c = form88();
    c.show();
    type(*c.Edit19, "12,5");
    EXPECT_EQ(c.Edit19->text(), "125");
    // The second comma is dropped: "1200,5,0" shows as "1200,50".
    type(*c.Edit32, "1200,5,0");
    EXPECT_EQ(c.Edit32->text(), "1200,50");
}

// Without a chosen mixer Button5 refuses, and the cost sheet form88 stays hidden.
TEST(MixerCostSheet, NeedsAChosenMixer)
{
    TestProgram p;
    openMixerMeasure(65, false);
    click(*form87().Button5);
    EXPECT_EQ(p.messages().last(), "Не выбран смесительный насос");
    EXPECT_FALSE(form88().visible());
}

TEST(MixerCostSheet, TheChosenMixerAndItsAccessoriesWhereverTheCatalogStands)
{
    TestProgram p;
    openMixerMeasure(65, false);
    chooseMixer(); // the first mixer with mixing, a regulator and mains power
    // chooseMixer leaves mixerChosen at 1. The catalog clicks that follow must not change which
    // mixer the sheet shows.
    EXPECT_EQ(form87().mixerChosen, 1);
    // Browsing the catalog afterwards does not change the chosen mixer.
    click(*p.form1().N33);
    click(*form84().Button3);
    click(*form84().Button5);
    click(*form84().Button5);
    click(*form84().Button1);

    TForm88& f = form88();
    click(*form87().Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Label3->caption(), "Смеситель ССМ-101 с регулятором, 220 В");
    // The sheet takes its prices from the chosen mixer's catalog entry: 14500 for the mixer and
    // 2500 for its remote.
    EXPECT_EQ(f.Edit1->text(), "14500");
    EXPECT_EQ(f.Label7->caption(), "Пульт дистанционного управления ПДУ-1 (настройка датчика)");
    EXPECT_EQ(f.Edit6->text(), "2500");
    // The regulator is built in: no accessory of its code.
    EXPECT_EQ(f.ComboBox1->items(), QStringList{"НЕТ"});
    // With only "НЕТ" in ComboBox1, Edit27 and Edit30 are read-only.
    EXPECT_TRUE(f.Edit27->readOnly());
    EXPECT_TRUE(f.Edit30->readOnly());
    EXPECT_EQ(f.ComboBox2->items(),
              (QStringList{"Блок питания 220/12 В на один смеситель", "Блок питания 220/12 В на четыре смесителя"}));
    EXPECT_EQ(f.Edit20->text(), "1800");
    // Choosing the supply for four mixers changes its price from 1800 to 4600.
    choose(*f.ComboBox2, "Блок питания 220/12 В на четыре смесителя");
    EXPECT_EQ(f.Edit20->text(), "4600");

    type(*f.Edit19, "15000");
    type(*f.Edit3, "4");
    type(*f.Edit12, "3000");
    type(*f.Edit21, "5000");
    type(*f.Edit18, "8000");
    // Edit25 is recalculated as each field is typed.
    EXPECT_EQ(f.Edit25->text(), "76000"); // 4 × 15000 + 3000 + 5000 + 8000
    // The stored captions hold the mixer at 0, the regulator accessory at 2 and the works at 5.
    // The power supply at 3 is checked only after the sheet is closed.
    const TCostSheet& sheet = pv().mixerCostSheet;
    EXPECT_EQ(sheet.captions[0], "Смеситель ССМ-101 с регулятором, 220 В");
    EXPECT_EQ(sheet.captions[2], "НЕТ");
    EXPECT_EQ(sheet.captions[5], "Строительно-монтажные работы");

    // A tariff of 0, 0,0 or an empty one is refused, and the sheet stays open. Only 1000 closes it
    // and stores the supply chosen earlier.
    for (const char* tariff : {"0", "0,0", ""}) {
        type(*f.Edit32, tariff);
        click(*f.Button1);
        EXPECT_EQ(p.messages().last(), "Укажите тариф") << tariff;
        EXPECT_TRUE(f.visible()) << tariff;
    }
    type(*f.Edit32, "1000");
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(pv().mixerCostSheet.captions[3], "Блок питания 220/12 В на четыре смесителя");
}

TEST(MixerCostSheet, AMixerWithoutRemoteTakesItsRegulators)
{
    TestProgram p;
    openMixerMeasure(65, false);
    // Button4 opens the catalog. The two radio buttons limit it to mixers that take a regulator
    // and run on batteries, which leaves mixers 9 and 10.
    click(*form87().Button4);
    TForm84& c = form84();
    ASSERT_TRUE(c.RadioButton7->userClick()); // a regulator can be fitted
    ASSERT_TRUE(c.RadioButton6->userClick()); // batteries
    click(*c.Button2);
    ASSERT_EQ(shownMixers(), (QStringList{"9", "10"}));
    click(*c.Button5);
    click(*c.Button7);

    TForm88& f = form88();
    click(*form87().Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Label3->caption(), "Смеситель ССМ-602 под терморегулятор, на батареях");
    // A mixer without a remote shows "нет" with no remote price, and Edit12 and Edit15 become
    // read-only.
    EXPECT_EQ(f.Label7->caption(), "нет");
    EXPECT_TRUE(f.Edit6->text().isEmpty());
    EXPECT_TRUE(f.Edit12->readOnly());
    EXPECT_TRUE(f.Edit15->readOnly());
    EXPECT_EQ(f.ComboBox1->items(),
              (QStringList{"Термостатический смеситель ТСМ-15 под раковину", "Терморегулятор ТРГ-1 с защитой от ожога"}));
    // Its regulators are listed as accessories and Edit27 is editable. The accessory price in
    // Edit14 follows the choice, from 3600 to 4300.
    EXPECT_FALSE(f.Edit27->readOnly());
    EXPECT_EQ(f.Edit14->text(), "3600");
    choose(*f.ComboBox1, "Терморегулятор ТРГ-1 с защитой от ожога");
    EXPECT_EQ(f.Edit14->text(), "4300");
    // A battery mixer is offered battery supplies instead of the mains blocks.
    EXPECT_EQ(f.ComboBox2->items(), (QStringList{"Батарейный блок 6 В (4 элемента АА)", "Литиевая батарея 6 В"}));
}

} // namespace
