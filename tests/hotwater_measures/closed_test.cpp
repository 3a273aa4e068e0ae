// The closed hot-water scheme measure through its windows: the menu's hand-over, the
// saving window's four modes and refusals, the scheme choice, the exchanger stages,
// the pump hand-over, the costs and the state the steps move.
#include "data/dm.h"
#include "platform/text/numtext.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/support/hostile.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

using namespace kvtest;

namespace {

// The refusal several steps share: the saving window's mode 1 and 3 checks, the scheme choice with
// no heating load, the selection with no hot-water load or a load too small for the selection, and
// equal network temperatures before the cost sheet.
const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");

// Covers two things: which hourly coefficient each hot-water method puts into slot 3, and what the
// closed-scheme button resets and copies into the closed-scheme window.
TEST(HwsMeasuresMenu, CoefficientOfTheMethodAndTheClosedSchemeHandOver)
{
    // Each test builds its own TestProgram, and the helpers reach its windows and values through
    // program() and pv().
    TestProgram p;
    // The method buttons of the hot-water window read the input window's fields.
    program().form59().setInputLink({[](int n) { return QString(n == 85 ? "55" : n == 88 ? "5000" : "0,25"); },
                                     [] { return false; }, [] { return 1; }, [](int) {}});
    // Slots 0 to 2 hold one coefficient for each method; slot 3 is the one the measures work from.
    ProgramValues& v = pv();
    v.hourlyNonuniformityCoefficients[0] = 2.4;
    v.hourlyNonuniformityCoefficients[1] = 3;
    v.hourlyNonuniformityCoefficients[2] = 0;
    TForm59& f59 = program().form59();
    // The cases pair each radio button with the slot it is expected to copy: RadioButton2 takes
    // slot 1 (3), RadioButton1 takes slot 0 (2,4) and RadioButton3 takes slot 2 (0).
    struct Case {
        kv::RadioButton* method;
        double k3;
    } cases[] = {{f59.RadioButton2, 3}, {f59.RadioButton1, 2.4}, {f59.RadioButton3, 0}};
    for (const Case& c : cases) {
        // Only which method is selected matters here, not what its handler computes.
        const auto handler = std::exchange(c.method->OnClick, nullptr);
        c.method->setChecked(true);
        c.method->OnClick = handler;
        TForm75::selectCoefficient(f59.selectedMethod());
        EXPECT_EQ(v.hourlyNonuniformityCoefficients[3], c.k3);
    }
    // These are set away from their defaults so that each reset the hand-over makes shows up in
    // the checks below; the unit combos are set to the second unit for the same reason.
    v.hwsScheme = 3;
    v.closedSchemeState = 3;
    v.closedSchemeSaving.mode = 2;
    form76().ComboBox1->setItemIndex(1);
    form76().ComboBox6->setItemIndex(1);
    openClosedScheme("1,2", "0,3", "0,45");
    // The menu hides itself when it hands over. K3 ends up as slot 0 because openClosedScheme
    // checks RadioButton1, the design-load method.
    EXPECT_FALSE(form75().visible());
    EXPECT_EQ(v.hourlyNonuniformityCoefficients[3], 2.4);
    EXPECT_EQ(v.hwsScheme, 0);
    EXPECT_EQ(v.closedSchemeState, 0);
    EXPECT_EQ(v.closedSchemeSaving.mode, 0);
    // The three loads typed into the input and hot-water windows arrive unchanged as the heating,
    // ventilation and hot-water fields of the closed-scheme window.
    EXPECT_EQ(QStringList({form76().Edit10->text(), form76().Edit42->text(), form76().Edit5->text()}),
              QStringList({"1,2", "0,3", "0,45"}));
    EXPECT_EQ(QStringList({form76().ComboBox1->text(), form76().ComboBox6->text(), form76().ComboBox15->text()}),
              QStringList({"Гкал/ч", "Гкал/ч", "Гкал/ч"}));
}

// The measures button (Button7) opens the menu only when a calculation is on record and the chosen
// method gave a load to work from.
TEST(HwsMeasuresMenu, ShownFromTheHotWaterWindowAfterACalculation)
{
    TestProgram p;
    TForm59& f59 = program().form59();
    f59.show();
    f59.Edit1->clear();
    click(*f59.Button7);
    // When Edit1 is empty, no calculation is on record, so the user is asked to run one.
    EXPECT_EQ(p.messages().last(), "Произведите расчет");
    EXPECT_FALSE(form75().visible());
    f59.Edit1->setText("5400");
    // Calculated by a method that had nothing to work from: no load for the measures.
    f59.Edit19->setText("0");
    f59.rememberCalculatedDays(214);
    click(*f59.Button7);
    EXPECT_EQ(p.messages().last(), TForm59::methodNotCalculated(gvs::kByDesignMax)
                                       + "\rМероприятия рассчитываются от нагрузки этого метода: введите его данные "
                                         "или выберите другой метод и нажмите «Расчет»");
    EXPECT_FALSE(form75().visible());
    // A load shown after that calculation empties its results: calculated again.
    f59.Edit19->setText("0,1");
    // Changing the load clears Edit1, so the days have to be entered and remembered again before
    // the menu opens.
    EXPECT_EQ(f59.Edit1->text(), "");
    f59.Edit1->setText("5400");
    f59.rememberCalculatedDays(214);
    click(*f59.Button7);
    EXPECT_TRUE(form75().visible());
}

// Each test starts in the saving window, reached with loads of 1, 0,1 and 1 Gcal/h and the default
// mode: RadioButton1 together with RadioButton3.
class SavingWindow : public ::testing::Test {
protected:
    TestProgram p;
    void SetUp() override
    {
        openClosedScheme("1", "0,1", "1");
        click(*form76().Button17);
        ASSERT_TRUE(form80().visible());
    }
    // These are the window's two results, Edit7 and Edit21. Both are empty whenever no valid
    // calculation stands.
    QStringList outputs() { return {form80().Edit7->text(), form80().Edit21->text()}; }
};

// The radio buttons make two pairs, and the pair choice gives the mode. RadioButton1+3 gives 1,
// RadioButton1+4 gives 2, RadioButton2+3 gives 3 and RadioButton2+4 gives 4, as the tests here and
// below show.
TEST_F(SavingWindow, Mode1AndMode4)
{
    TForm80& f = form80();
    // The defaults are taken from the hand-over: 214 days from the hot-water window, and the 1
    // Gcal/h hot-water load.
    EXPECT_EQ(QStringList({f.Edit1->text(), f.Edit10->text(), f.Edit2->text(), f.Edit11->text()}),
              QStringList({"214", "214", "1", "1"}));
    click(*f.Button1);
    EXPECT_EQ(outputs(), QStringList({"16", "342,4"}));
    // The record holds the last valid calculation. values[10] keeps the second result (342,4 here)
    // and captions[4] names the quantity it was based on.
    const THwsSavingRecord& r = pv().closedSchemeSaving;
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.values[2], 214);
    EXPECT_EQ(r.values[11], 2140);
    EXPECT_EQ(r.captions[4], "Расчетно-максимальная нагрузка, Гкал/ч");
    click(*f.Button3);
    EXPECT_TRUE(p.messages().last().startsWith("Расчет произведен корректно"));

    // Whatever metered heat is on record is put into Edit16 when the metered group is shown.
    pv().actualHwsHeat = 300;
    ASSERT_TRUE(f.RadioButton2->userClick());
    ASSERT_TRUE(f.RadioButton4->userClick());
    EXPECT_TRUE(f.GroupBox2->visible());
    EXPECT_FALSE(f.GroupBox1->visible());
    EXPECT_TRUE(f.Edit20->visible());
    EXPECT_EQ(f.Edit16->text(), "300");
    // Switching the mode clears the results of the mode before, so no stale result is left
    // standing.
    EXPECT_EQ(outputs(), QStringList({"", ""}));
    click(*f.Button1);
    EXPECT_EQ(outputs(), QStringList({"17,8", "53,3"}));
    EXPECT_EQ(r.mode, 4);
    EXPECT_EQ(r.values[1], 15);
    EXPECT_EQ(r.captions[4], "Фактическое потребление горячей воды, Гкал");
    // Enter in the metered group goes round it; in mode 1 the last field keeps the focus.
    f.Edit19->setFocus();
    f.Edit19->typeText("\r");
    EXPECT_TRUE(f.Edit16->focused());
    ASSERT_TRUE(f.RadioButton1->userClick());
    ASSERT_TRUE(f.RadioButton3->userClick());
    f.Edit5->setFocus();
    f.Edit5->typeText("\r");
    EXPECT_TRUE(f.Edit5->focused());
    // In mode 1, Enter on Edit4 moves the focus on to Edit5.
    f.Edit4->typeText("\r");
    EXPECT_TRUE(f.Edit5->focused());
}

// Each refusal sets mode to 0 without touching the stored values, so the exit check can still tell
// that no valid calculation stands.
TEST_F(SavingWindow, AFailedCalculationLeavesNoMode)
{
    TForm80& f = form80();
    click(*f.Button1);
    ASSERT_EQ(pv().closedSchemeSaving.mode, 1);
    // 55 − tc = 0: refused, the mode falls to 0 and nothing else changes (the saving of
    // the cold water before went as 55 was typed).
    type(*f.Edit6, "55");
    EXPECT_EQ(outputs(), QStringList({"", ""}));
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), kBadInput);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    EXPECT_EQ(outputs(), QStringList({"", ""}));
    // values[10] still holds 342,4 from the accepted mode 1 calculation, so a refusal clears the
    // mode and the shown results but not the record.
    EXPECT_EQ(pv().closedSchemeSaving.values[10], 342.4);
    // K3 0 in mode 1.
    type(*f.Edit6, "5");
    click(*f.Button1);
    ASSERT_EQ(pv().closedSchemeSaving.mode, 1);
    // K3 is read from the program values when the calculation runs, not when the window opens, so
    // setting it here is enough to reach the check.
    pv().hourlyNonuniformityCoefficients[3] = 0;
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Коэффициент часовой неравномерности должен быть больше нуля");
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    // Ny 0 in mode 3; a text that is no number.
    pv().hourlyNonuniformityCoefficients[3] = 2.4;
    // RadioButton2 together with the default RadioButton3 gives mode 3, which uses Ny from Edit9.
    ASSERT_TRUE(f.RadioButton2->userClick());
    type(*f.Edit9, "0");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), kBadInput);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    type(*f.Edit9, "360");
    click(*f.Button1);
    ASSERT_EQ(pv().closedSchemeSaving.mode, 3);
    // A text that cannot be read as a number still drops the mode, even though the message is not
    // checked here.
    f.Edit13->setText("абв");
    click(*f.Button1);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    // A zero load: the message of the load; the exit check keeps the mode at 0.
    f.Edit13->setText("0,8");
    f.Edit11->setText("0");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Расчетно-максимальная нагрузка должна быть больше нуля\rПроизведите расчет еще раз "
                                   "с положительным значением нагрузки");
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    // Button2 closes the window even with mode 0 and only warns through kNotCalculated.
    click(*f.Button2);
    EXPECT_EQ(p.messages().last(), TForm80::kNotCalculated);
    EXPECT_FALSE(f.visible());
}

// This case shows that a zero metered heat is reported even when the zero share would already have
// made both results 0.
TEST_F(SavingWindow, NoMeteredHeatIsSaidEvenWhenTheShareIsZero)
{
    TForm80& f = form80();
    ASSERT_TRUE(f.RadioButton4->userClick());
    // No share (the temperature stays) and no metered heat: both outputs 0, and
    // the user is told what is missing rather than left with "0 | 0".
    type(*f.Edit16, "0");
    // Edit18 and Edit19 are both 50, so the temperature does not change and the share is 0.
    type(*f.Edit18, "50");
    type(*f.Edit19, "50");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(outputs(), QStringList({"0", "0"}));
    EXPECT_EQ(p.messages().texts(), QStringList{"Фактическое потребление должно быть больше нуля\rПроизведите "
                                                "расчет еще раз с положительным значением фактического "
                                                "потребления"});
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    // A metered heat with no share stays silent and leaves no valid calculation.
    p.messages().clear();
    type(*f.Edit16, "100");
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(pv().closedSchemeSaving.mode, 0);
    // With 45 against 50 there is a share, and the metered 100 then gives a valid mode 2
    // calculation.
    type(*f.Edit19, "45");
    click(*f.Button1);
    EXPECT_EQ(pv().closedSchemeSaving.mode, 2);
}

// Changing the unit in ComboBox6 changes all three unit combos together, and the saving window
// still gets its load in Gcal/h: 1 MW becomes 0,86 Gcal/h.
TEST(ClosedScheme, LoadInMegawattsReachesTheSavingWindowInGcal)
{
    TestProgram p;
    openClosedScheme("1", "0,1", "1");
    choose(*form76().ComboBox6, "МВт");
    EXPECT_EQ(form76().ComboBox1->text(), "МВт");
    EXPECT_EQ(form76().ComboBox15->text(), "МВт");
    click(*form76().Button17);
    EXPECT_EQ(form80().Edit2->text(), "0,86");
    EXPECT_EQ(form80().Edit11->text(), "0,86");
    form80().close();
    // An empty hot-water load is checked when the saving window opens, before the window is shown.
    form76().Edit5->setText("0");
    click(*form76().Button17);
    EXPECT_EQ(p.messages().last(), "Введите расчетно-максимальную нагрузку ГВС");
}

// Each row gives the heating, ventilation and hot-water loads, the expected scheme number (1 to 4)
// and the recommendation text. The scheme window preselects the combo item and picture at index
// scheme − 1.
TEST(ClosedScheme, SchemeChoice)
{
    TestProgram p;
    struct Case {
        const char* h;
        const char* v;
        const char* w;
        int scheme;
        const char* text;
    } cases[] = {
        {"1", "0,1", "0,5", 3, "Рекомендуется двухступенчатая последовательная схема горячего водоснабжения"},
        {"1", "0,2", "0,5", 4, "Рекомендуется двухступенчатая смешанная схема горячего водоснабжения"},
        {"0,8", "0,1", "0,8", 2, "Рекомендуется параллельная схема включения подогревателя горячего водоснабжения"},
        {"2", "0,5", "0,3", 1, "Рекомендуется схема с предвключенным подогревателем горячего водоснабжения"},
    };
    for (const Case& c : cases) {
        openClosedScheme(c.h, c.v, c.w);
        click(*form76().Button16);
        TForm79& f = form79();
        ASSERT_TRUE(f.visible());
        EXPECT_EQ(f.Label1->caption(), QString::fromUtf8(c.text));
        EXPECT_EQ(f.ComboBox1->itemIndex(), c.scheme - 1);
        kv::Image* images[] = {f.Image1, f.Image2, f.Image3, f.Image4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(images[i]->visible(), i == c.scheme - 1);
        // hwsScheme only changes when the window is left through Button1.
        EXPECT_EQ(pv().hwsScheme, 0) << "nothing applied before Выход";
        click(*f.Button1);
        EXPECT_EQ(pv().hwsScheme, c.scheme);
        // ComboBox2 in the closed-scheme window goes to index 1 for the two-stage schemes (3 and
        // 4) and to index 0 for schemes 1 and 2.
        EXPECT_EQ(form76().ComboBox2->itemIndex(), c.scheme >= 3 ? 1 : 0);
    }
    // The user's choice is applied, not the recommendation.
    click(*form76().Button16);
    choose(*form79().ComboBox1, "Двухступенчатая смешанная");
    EXPECT_TRUE(form79().Image4->visible());
    click(*form79().Button1);
    EXPECT_EQ(pv().hwsScheme, 4);
    // A heating load of 0 is refused.
    form76().Edit10->setText("0");
    click(*form76().Button16);
    EXPECT_EQ(p.messages().last(), kBadInput);
}

// With loads 1/0,1/0,8 the selection picks scheme 3 and sets the state to 1. Stage I (GroupBox2)
// is shown and the one-stage group (GroupBox1) is hidden.
TEST(ClosedScheme, TwoStagesThroughTheExchangerWindow)
{
    TestProgram p;
    openClosedScheme("1", "0,1", "0,8");
    click(*form76().Button15);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    TForm76& f = form76();
    EXPECT_EQ(pv().hwsScheme, 3);
    EXPECT_EQ(pv().closedSchemeState, 1);
    EXPECT_TRUE(f.GroupBox2->visible());
    EXPECT_FALSE(f.GroupBox1->visible());
    // Stage I was selected last: 0,36 Gcal/h with heating water 45 → 24,5.
    TForm69& f69 = program().form69();
    // The order checked is Edit1, Edit2, Edit4, Edit3, Edit5. Stage I's 0,36 and stage II's 0,44
    // add up to the 0,8 Gcal/h hot-water load.
    EXPECT_EQ(QStringList({f69.Edit1->text(), f69.Edit2->text(), f69.Edit4->text(), f69.Edit3->text(),
                           f69.Edit5->text()}),
              QStringList({"45", "24,5", "5", "27,5", "0,36"}));
    ASSERT_GT(f.ComboBox8->count(), 0);
    ASSERT_GT(f.ComboBox7->count(), 0);
    // Every candidate of both stages has to keep both channel velocities (vg, vn) below 3.
    for (TForm76::Stage s : {TForm76::StageI, TForm76::StageII})
        for (const TForm76::Candidate& c : f.candidates(s)) {
            EXPECT_LT(c.vg, 3);
            EXPECT_LT(c.vn, 3);
        }
    // The first candidate is what the window shows by default: its name with the channel type, its
    // plate count k and its two flows.
    const TForm76::Candidate& first = f.candidates(TForm76::StageI).front();
    EXPECT_EQ(f.ComboBox8->text(), first.type + " тип канала: " + first.channel);
    EXPECT_EQ(f.Edit15->text(), kv::floatToStr(first.k));
    EXPECT_EQ(f.Edit13->text(), kv::floatToStr(first.gg));
    EXPECT_EQ(f.Edit14->text(), kv::floatToStr(first.gn));
    ASSERT_TRUE(DM->maint->locate("nam", {first.type}));
    // Both derived costs use the model's maintenance record. Edit28 is (k − 2) × the per-plate
    // figure, and Edit23 is k × maintZp + maintZn.
    EXPECT_EQ(f.Edit28->text(), kv::floatToStr((first.k - 2) * DM->maintFpl->asFloat()));
    EXPECT_EQ(f.Edit23->text(), kv::floatToStr(first.k * DM->maintZp->asFloat() + DM->maintZn->asFloat()));

    // Stage II re-rated for more plates: the window gets stage II's duty, 0,44 at 70 → 45.
    const TForm76::Candidate second = f.candidates(TForm76::StageII).front();
    ASSERT_TRUE(f.CheckBox3->userClick());
    EXPECT_FALSE(f.Edit11->readOnly());
    EXPECT_TRUE(f.Button6->visible());
    // Four plates more than the selected stage II model keeps the re-rated count above what the
    // selection itself chose.
    const int plates = int(second.k) + 4;
    type(*f.Edit11, kv::intToStr(plates));
    click(*f.Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(QStringList({f69.Edit1->text(), f69.Edit2->text(), f69.Edit4->text(), f69.Edit3->text(),
                           f69.Edit5->text()}),
              QStringList({"70", "45", "27,5", "55", "0,44"}));
    // After the re-rating, the stage II fields take the exchanger window's results, and the plate
    // field and its button go back to read-only and hidden.
    EXPECT_EQ(f.Edit12->text(), f69.Edit11->text());
    EXPECT_EQ(f.Edit13->text(), f69.Edit7->text());
    EXPECT_TRUE(f.Edit11->readOnly());
    EXPECT_FALSE(f.Button6->visible());
    ASSERT_TRUE(DM->maint->locate("nam", {second.type}));
    // These are the same formulas as for stage I, but with the typed plate count in place of the
    // candidate's k.
    EXPECT_EQ(f.Edit29->text(), kv::floatToStr((plates - 2) * DM->maintFpl->asFloat()));
    EXPECT_EQ(f.Edit25->text(), kv::floatToStr(plates * DM->maintZp->asFloat() + DM->maintZn->asFloat()));
}

// Loads 2/0,1/0,3 give scheme 1, whose one-stage fields are re-rated through CheckBox1 and
// Button2.
TEST(ClosedScheme, RerateLooksTheModelUpByItsExactName)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    click(*form76().Button15);
    ASSERT_EQ(pv().hwsScheme, 1);
    TForm76& f = form76();
    ASSERT_GT(f.ComboBox3->count(), 0);
    // Edit7 must not be empty before the edit, so that its emptying afterwards shows that typing
    // 40 cleared the old rating.
    const QStringList before{f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit27->text(), f.Edit21->text()};
    ASSERT_TRUE(f.CheckBox1->userClick());
    type(*f.Edit6, "40");
    // The hidden type names a model the exchanger window does not list.
    f.ComboBox4->setItems({"НН №99"});
    f.ComboBox4->setItemIndex(0);
    click(*f.Button2);
    // The message names the hidden type and the shown channel type together, since the lookup uses
    // the whole exact name.
    EXPECT_EQ(p.messages().last(), "Теплообменник НН №99 тип канала: " + f.ComboBox5->text() + " в каталоге не найден");
    // The rating of the plates before went as 40 was typed; the refusal writes none.
    EXPECT_FALSE(before[1].isEmpty());
    EXPECT_EQ(QStringList({f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit27->text(), f.Edit21->text()}),
              QStringList({"40", "", "", "", ""}));
}

// A 400 Gcal/h hot-water load is more than any catalog exchanger takes. The failed selection
// clears the lists and the fields and sets the state back to 0.
TEST(ClosedScheme, NoExchangerFoundEmptiesTheStageAndTheState)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    click(*form76().Button15);
    TForm76& f = form76();
    ASSERT_GT(f.ComboBox3->count(), 0);
    ASSERT_EQ(pv().closedSchemeState, 1);
    f.Edit5->setText("400");
    click(*form76().Button15);
    EXPECT_EQ(p.messages().last(), "Теплообменник для заданных параметров не подобран");
    EXPECT_EQ(pv().closedSchemeState, 0);
    EXPECT_EQ(f.ComboBox3->count(), 0);
    EXPECT_EQ(QStringList({f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit9->text(), f.Edit27->text(),
                           f.Edit21->text()}),
              QStringList({"", "", "", "", "", ""}));
    // The pump step has no stale flow to run on.
    click(*f.Button12);
    // The pump step reads its flow from the selection, so with the state at 0 it refuses rather
    // than use the flow that was cleared.
    EXPECT_EQ(p.messages().last(), "Расчет не произведен. Подбор насоса не возможен");
    EXPECT_FALSE(form77().visible());
    // A hot-water load of 0 is refused before anything changes.
    f.Edit5->setText("0");
    click(*f.Button15);
    EXPECT_EQ(p.messages().last(), kBadInput);
}

// The state is set to 2 by hand, so it is visible that pasting a new load clears it while each
// refused calculation leaves it alone.
TEST(ClosedScheme, RefusedCalculationLeavesTheSelectionAsItWas)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    TForm76& f = form76();
    click(*f.Button15);
    ASSERT_GT(f.ComboBox3->count(), 0);
    ASSERT_EQ(pv().closedSchemeState, 1);
    pv().closedSchemeState = 2; // the pump step done: a refusal must not undo it
    auto shown = [&] {
        return QStringList({f.ComboBox3->text(), f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit9->text(),
                            f.Edit27->text(), f.Edit21->text()});
    };
    const QStringList before = shown();
    // A snapshot of the DTO table's rows. Each refusal must leave the table as it was, as well as
    // the fields.
    const QStringList dto = tableRows(*DM->dto);
    ASSERT_FALSE(dto.isEmpty());
    struct Case {
        const char* load;
        int unit;
        QString message;
    } cases[] = {
        {"1E308", 0, "Поле «Расчетно-максимальная нагрузка ГВС» — 1E308, а оно от 0 до 1000000000"},
        {"1E-320", 0,
         "Поле «Расчетно-максимальная нагрузка ГВС» — 1E-320: число меньше 1E-307 по модулю, а оно от 0 до 1000000000"},
        {"nan", 0, "Поле «Расчетно-максимальная нагрузка ГВС»: 'nan' не является правильным числом"},
        // 0,0001 MW is no power in Gcal/h to three decimals: the selection would refuse it.
        {"0,0001", 1, kBadInput},
    };
    for (const Case& c : cases) {
        paste(*f.Edit5, c.load);
        f.ComboBox1->setItemIndex(c.unit);
        // The stages of the load before went as another was given, and the pump step
        // done for them with them.
        EXPECT_EQ(shown(), QStringList(before.size(), QString())) << c.load;
        EXPECT_EQ(pv().closedSchemeState, 0) << c.load;
        // What is on screen after the paste is the baseline for the refused calculation: it must
        // add nothing to it.
        const QStringList pasted = shown();
        p.messages().clear();
        click(*f.Button15);
        EXPECT_EQ(p.messages().texts(), QStringList({c.message})) << c.load;
        EXPECT_EQ(shown(), pasted) << c.load;
        EXPECT_EQ(tableRows(*DM->dto), dto) << c.load;
        EXPECT_EQ(pv().closedSchemeState, 0) << c.load;
    }
}

// Network temperatures of 150 and 70 are set before each opening, so that only the three loads
// vary. The two buttons and the three tables make up what runHostile drives and watches. It
// returns a list of faults, which must be empty.
TEST(ClosedScheme, HostileValuesInTheLoadsAndTemperatures)
{
    TestProgram p;
    TForm76& f = form76();
    HostileWindow w;
    w.form = &f;
    w.open = [&] {
        f.Edit1->setText("150");
        f.Edit2->setText("70");
        openClosedScheme("2", "0,1", "0,3");
    };
    w.fields = {f.Edit10, f.Edit42, f.Edit5};
    w.buttons = {f.Button15, f.Button16};
    w.tables = {DM->dto, DM->dtoi, DM->dtoii};
    const QStringList faults = runHostile(w, p.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// "Расчет", then the pump step left by "Выход" without a pump chosen, its price given.
void pumpStepWithoutAPump(const QString& price)
{
    // The state reaches 2 here even though no pump was picked from the catalog. A price typed into
    // Edit3 is enough for the pump step to count as done.
    click(*form76().Button15);
    click(*form76().Button12);
    ASSERT_TRUE(form77().visible());
    form77().Edit3->setText(price);
    click(*form77().Button1);
    ASSERT_EQ(pv().closedSchemeState, 2);
}

// The sheet has to open even when its saved fields hold values it cannot use. It shows 0 in their
// place and warns once for each such field.
TEST(ClosedScheme, CostSheetOpensWhateverItsFieldsHold)
{
    TestProgram p;
    openClosedScheme("0,8", "0,1", "0,3");
    TForm76& f = form76();
    pumpStepWithoutAPump("12000");
    // The exchangers at 90000 roubles, of one stage or two.
    f.Edit22->setText("90000");
    // Edit24 and Edit26 add up to Edit22 (40000 + 50000 = 90000), so the exchanger price is the
    // same whichever scheme is chosen.
    f.Edit24->setText("40000");
    f.Edit26->setText("50000");
    click(*f.Button13);
    TForm78& c = form78();
    ASSERT_TRUE(c.visible());
    // The total is the exchangers' 90000 plus the pump's 12000.
    ASSERT_EQ(c.Edit25->text(), "102000");
    // A price no fitting has, typed or pasted, is refused and the sheet keeps its total;
    // a refused paste leaves the field as it was.
    const QString regulator = c.Edit10->text();
    const QString design = c.Edit7->text();
    p.messages().clear();
    paste(*c.Edit10, "1E308");
    EXPECT_EQ(p.messages().texts(), QStringList({"Поле «Регулятор расхода (РР)» — 1E308, а оно от 0 до 1000000000"}));
    EXPECT_EQ(c.Edit25->text(), "102000");
    EXPECT_EQ(c.Edit10->text(), regulator);
    p.messages().clear();
    paste(*c.Edit7, "nan");
    EXPECT_EQ(p.messages().texts(),
              QStringList({"Поле «Проектирование (включая разработку МО, ПО)»: 'nan' не является правильным числом"}));
    EXPECT_EQ(c.Edit7->text(), design);
    // Neither refusal reaches the cost record, so prices[0] keeps its 0.
    EXPECT_EQ(pv().closedSchemeCostSheet.prices[0], 0);
    // Texts set from code are not taken out again: the fields now hold what was refused.
    kv::runUserAction([&] { c.Edit10->setText("1E308"); });
    kv::runUserAction([&] { c.Edit7->setText("nan"); });
    // A tariff the payback could not read is no tariff: the window stays open.
    paste(*c.Edit19, "nan");
    click(*c.Button1);
    EXPECT_EQ(p.messages().last(), "Укажите тариф на тепловую энергию");
    EXPECT_TRUE(c.visible());
    type(*c.Edit19, "1200");
    click(*c.Button1);
    EXPECT_FALSE(c.visible());
    // "Затараты" opens the sheet all the same.
    p.messages().clear();
    click(*f.Button13);
    EXPECT_TRUE(c.visible());
    // The two warnings come in the order of the fields, Edit7 before Edit10. Since both fields
    // read as 0, the total stays at 102000.
    EXPECT_EQ(p.messages().texts(),
              QStringList({"Сохраненное значение поля «Проектирование (включая разработку МО, ПО)» не может быть "
                           "использовано и не показано",
                           "Сохраненное значение поля «Регулятор расхода (РР)» не может быть использовано и не "
                           "показано"}));
    EXPECT_EQ(c.Edit7->text(), "0");
    EXPECT_EQ(c.Edit10->text(), "0");
    EXPECT_EQ(c.Edit25->text(), "102000");
}

// The flow typed into Edit9 becomes maxHeatedWaterFlow. The catalog is then asked for 3,6 t/h (1,5
// × 2,4) at 7,5 m, which is 0,03 × the 250 m worst line.
TEST(ClosedScheme, PumpDutyPointAndHandBack)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    click(*form76().Button15);
    form76().Edit9->setText("2,4");
    click(*form76().Button12);
    EXPECT_EQ(pv().maxHeatedWaterFlow, 2.4);
    TForm77& f = form77();
    ASSERT_TRUE(f.visible());
    EXPECT_FALSE(f.Label6->visible());
    type(*f.Edit1, "400");
    type(*f.Edit2, "250");
    click(*f.Button2);
    TForm19& f19 = program().form19();
    ASSERT_TRUE(f19.visible());
    EXPECT_EQ(f19.Edit3->text(), "3,6");
    EXPECT_EQ(f19.Edit4->text(), "7,5");
    EXPECT_TRUE(f19.Button8->visible());
    // The name put together from the catalog's two DB fields is expected to appear as the caption
    // of Label6 once the pump is handed back.
    const QString name = f19.DBEdit1->text() + " " + f19.DBEdit2->text();
    click(*f19.Button8);
    EXPECT_FALSE(f19.visible());
    EXPECT_TRUE(f.Label6->visible());
    EXPECT_TRUE(f.Edit3->visible());
    EXPECT_EQ(f.Label6->caption(), name);
    EXPECT_TRUE(f.Label7->caption().startsWith("Ориентировочная цена "));
    EXPECT_TRUE(f.pumpChosen());
    // Choosing a pump writes its picture to Doc/ngv.bmp. The tests below check that the picture
    // goes away with the pump.
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
    click(*f.Button1);
    EXPECT_EQ(pv().closedSchemeState, 2);
    // Lengths missing: the message, no state change.
    pv().closedSchemeState = 1;
    f.show();
    f.Edit2->setText("");
    click(*f.Button2);
    EXPECT_EQ(p.messages().last(), "не введены значения длин системы или неблагоприятной линии");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Введены не все данные для расчета.\rСоставление отчета будет не возможным");
    EXPECT_EQ(pv().closedSchemeState, 1);
}

// Pressing Button2 again forgets the pump chosen before: both captions, pumpChosen() and the
// picture file go, before anything new is picked.
TEST(ClosedScheme, ANewSelectionForgetsThePumpChosenBefore)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    click(*form76().Button15);
    click(*form76().Button12);
    TForm77& f = form77();
    TForm19& f19 = program().form19();
    type(*f.Edit1, "150");
    type(*f.Edit2, "100");
    click(*f.Button2);
    click(*f19.Button8);
    ASSERT_TRUE(f.pumpChosen());
    ASSERT_TRUE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
    ASSERT_FALSE(f.Label6->caption().isEmpty());

    // "Подобрать" again: the pump of the last duty point is gone while the catalog is open.
    type(*f.Edit2, "500");
    click(*f.Button2);
    ASSERT_TRUE(f19.visible());
    // A head of 15 m for a 500 m worst line fits the same 0,03 m per metre as the 7,5 m for 250 m.
    EXPECT_EQ(f19.Edit4->text(), "15");
    EXPECT_FALSE(f.pumpChosen());
    EXPECT_EQ(f.Label6->caption(), "");
    EXPECT_EQ(f.Label7->caption(), "");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
    click(*f19.Button8);
    EXPECT_TRUE(f.pumpChosen());
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/ngv.bmp")));

    // A duty point no pump serves: nothing is handed back and nothing of the last pump stays.
    type(*f.Edit2, "2000");
    click(*f.Button2);
    // For 2000 m the catalog's pump table has no rows, so Button8 can only refuse.
    ASSERT_TRUE(DM->ngr->isEmpty());
    click(*f19.Button8);
    EXPECT_EQ(p.messages().last(), "Насос не выбран: в каталоге нет насосов для заданных расхода и напора");
    EXPECT_FALSE(f.pumpChosen());
    EXPECT_EQ(f.Label6->caption(), "");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
}

// Button13 is refused until the pump step has run. After that, the sheet's estimates follow the
// load and the network temperatures each time it is opened.
TEST(ClosedScheme, CostsAndTheirExit)
{
    TestProgram p;
    openClosedScheme("0,8", "0,1", "0,3");
    TForm76& f = form76();
    click(*f.Button13);
    EXPECT_EQ(p.messages().last(), "Необходимо осуществить подбор циркуляционного насоса");
    EXPECT_FALSE(form78().visible());
    pumpStepWithoutAPump("12000");
    // The exchangers at 90000 roubles, of one stage or two.
    f.Edit22->setText("90000");
    f.Edit24->setText("40000");
    f.Edit26->setText("50000");
    struct Case {
        const char* load;
        const char* t1;
        const char* t2;
        QStringList estimates;
    } cases[] = {{"0,8", "130", "70", {"14000", "5000", "3500"}}, {"0,4", "150", "70", {"8500", "5000", "2500"}}};
    TForm78& c = form78();
    for (const Case& k : cases) {
        f.Edit10->setText(k.load);
        f.Edit1->setText(k.t1);
        f.Edit2->setText(k.t2);
        click(*f.Button13);
        ASSERT_TRUE(c.visible());
        EXPECT_EQ(QStringList({c.Edit4->text(), c.Edit5->text(), c.Edit6->text()}), k.estimates);
    }
    EXPECT_EQ(c.Edit8->text(), "90000");
    EXPECT_EQ(c.Edit9->text(), "12000");
    EXPECT_EQ(c.Edit25->text(), "102000");
    type(*c.Edit12, "2500");
    type(*c.Edit3, "3");
    // 102000 + 2500 × 3 = 109500. The unit price in Edit12 times the quantity in Edit3 adds to the
    // total, and the quantity is stored as quantities[5].
    EXPECT_EQ(c.Edit25->text(), "109500");
    EXPECT_EQ(pv().closedSchemeCostSheet.quantities[5], 3);
    // Equal network temperatures are refused before the window changes.
    f.Edit1->setText("70");
    click(*f.Button13);
    EXPECT_EQ(p.messages().last(), kBadInput);
    EXPECT_EQ(c.Edit25->text(), "109500");
    // The exits.
    for (const char* tariff : {"", "0", "0,0"}) {
        type(*c.Edit19, tariff);
        click(*c.Button1);
        EXPECT_EQ(p.messages().last(), "Укажите тариф на тепловую энергию") << tariff;
        EXPECT_TRUE(c.visible()) << tariff;
    }
    type(*c.Edit19, "1200");
    type(*c.Edit2, "Теплоизоляция");
    click(*c.Button1);
    EXPECT_FALSE(c.visible());
    // An accepted exit sets the state to 3 and stores the caption typed into Edit2 as captions[7].
    EXPECT_EQ(pv().closedSchemeState, 3);
    EXPECT_EQ(pv().closedSchemeCostSheet.captions[7], "Теплоизоляция");
}

// Button4 closes the window, hands back to the hot-water window, and resets the state, the stage
// lists, the fields and the prices. The price field goes back to "0".
TEST(ClosedScheme, ExitClearsTheResultsAndReturnsToTheHotWaterWindow)
{
    TestProgram p;
    openClosedScheme("2", "0,1", "0,3");
    click(*form76().Button15);
    TForm76& f = form76();
    f.Edit22->setText("5000");
    click(*f.Button4);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form59().visible());
    EXPECT_EQ(pv().closedSchemeState, 0);
    EXPECT_EQ(f.ComboBox3->count(), 0);
    EXPECT_EQ(f.Edit6->text(), "");
    EXPECT_EQ(f.Edit22->text(), "0");
    // hwsScheme keeps the scheme of the last selection; leaving does not reset it.
    EXPECT_EQ(pv().hwsScheme, 1);
}

// A picture left over from an earlier run is deleted when the scheme is opened, so the pump window
// starts with no pump chosen and Label6 hidden.
TEST(ClosedScheme, StalePumpPictureIsRemovedOnOpening)
{
    TestProgram p;
    writeFileBytes(p.path("Doc/ngv.bmp"), "old");
    openClosedScheme("2", "0,1", "0,3");
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/ngv.bmp")));
    EXPECT_FALSE(form77().pumpChosen());
    EXPECT_FALSE(form77().Label6->visible());
}

} // namespace
