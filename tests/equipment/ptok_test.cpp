// The calibration bench: reference cases, the three ratings and the searches of A.
#include "equipment/ptok.h"
#include "equipment/ptok_calc.h"
#include "equipment/pto.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "tests/support/harness.h"
#include "tests/support/hostile.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Channel sizes in the chosen model's "TL" row, so the older models rate rather than
// refuse.
void giveChannelSizes(TForm68& f)
{
    ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
    DM->maint->edit();
    DM->maintK->setFloat(3.5);
    DM->maintS->setFloat(200);
    DM->maint->post();
}

} // namespace

TEST(CalibrationBench, LoadsReferenceCasesForTheChosenModelOnly)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.ComboBox1->text(), QStringLiteral("НН\u00A0№08"));
    f.show();
    click(*f.Button6);
    EXPECT_EQ(f.Edit1->text(), "140");
    EXPECT_EQ(f.Edit2->text(), "43");
    EXPECT_EQ(f.Edit3->text(), "75");
    EXPECT_EQ(f.Edit4->text(), "35");
    EXPECT_EQ(f.Edit5->text(), "0,331");
    EXPECT_EQ(f.Edit17->text(), "9052");
    EXPECT_EQ(f.Edit18->text(), "18");
    // "НН №08" has no fifth case: only the temperatures change.
    click(*f.Button10);
    EXPECT_EQ(f.Edit1->text(), "80");
    EXPECT_EQ(f.Edit4->text(), "5");
    EXPECT_EQ(f.Edit5->text(), "0,331");
    EXPECT_EQ(f.Edit18->text(), "18");
}

TEST(CalibrationBench, Variant2MatchesTheExchangerWindowsSearch)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    f.show();
    ASSERT_TRUE(f.RadioButton1->userClick()); // case 1, then "2 Вариант"
    EXPECT_EQ(f.Edit13->text(), "18");
    EXPECT_EQ(f.Edit14->text(), "0,73");

    TForm69& w = p.program().form69();
    const auto r = w.RatePlateExchanger(140, 43, 35, 75, 0.331, 0, 1, 0, 18);
    ASSERT_TRUE(r);
    EXPECT_EQ(w.Edit12->text(), f.Edit12->text());
    EXPECT_EQ(w.Edit7->text(), f.Edit7->text());

    // The older models take the channel section from K and S as sizes; the shipped
    // rows hold exponents there, so they refuse to rate and say why.
    type(*f.Edit6, "20");
    f.Edit15->setText("0");
    const QString refused = "Расчет по этой модели невозможен: в каталоге теплообменников нет геометрии каналов "
                            "пластин (поля K и S каталога — показатели степени модели \"2 Вариант\", а не ширина "
                            "и зазор канала, мм). Воспользуйтесь расчетом \"2 Вариант\"";
    for (kv::Button* b : {f.Button1, f.Button2, f.Button3}) {
        p.messages().clear();
        click(*b);
        EXPECT_EQ(p.messages().texts(), QStringList{refused});
    }
    // With sizes there they rate; "Нуссельт" shows the heating side's channels.
    giveChannelSizes(f);
    p.messages().clear();
    click(*f.Button1);
    EXPECT_FALSE(f.Edit12->text().isEmpty());
    click(*f.Button3);
    const int n = f.Edit13->text().toInt();
    EXPECT_EQ(f.Edit14->text().toInt(), n % 2 ? (n - 1) / 2 : n / 2 - 1);
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(CalibrationBench, FindingWritesTheFittedCoefficientAndTheTrials)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    f.show();
    f.ComboBox1->setItemIndex(0); // "НН №04" "TL"
    type(*f.Edit24, "0,25");
    click(*f.Button5);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    kv::Table& prob = *DM->prob;
    ASSERT_EQ(prob.recordCount(), 2);
    prob.first();
    EXPECT_EQ(DM->probNom->asInteger(), 1);
    EXPECT_DOUBLE_EQ(DM->probD->asFloat(), 0.006);
    EXPECT_GT(DM->probA->asFloat(), 0.25);
    EXPECT_GT(DM->probA3->asFloat(), 0.25);
    prob.next();
    EXPECT_DOUBLE_EQ(DM->probD->asFloat(), 0.0045);
    // The catalog row keeps the last trial's diameter and coefficient.
    ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
    EXPECT_DOUBLE_EQ(DM->maintDe->asFloat(), 0.0045);
    EXPECT_DOUBLE_EQ(DM->maintA->asFloat(), DM->probA3->asFloat());
}

TEST(CalibrationBench, ASearchThatCannotMatchPutsTheCatalogRowBack)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    f.show();
    f.ComboBox1->setItemIndex(0);
    ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
    const double a = DM->maintA->asFloat();
    click(*f.Button11); // "Найти": case 2 met, case 3 not
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Подбор коэффициента прекращен: совпадение с эталоном не достигнуто; прежние A и De восстановлены"});
    ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
    EXPECT_DOUBLE_EQ(DM->maintA->asFloat(), a);
}

TEST(CalibrationBench, TheSweepOfAStopsAtTheFirstCountBelowTheReferenceOrAtItsBound)
{
    // Plates fall as A grows: 30 at A ≤ 0.0005, 20 at 0.0006 … 0.0008, 10 above.
    auto rate = [](double a) -> std::optional<pto::PlateSearch> {
        pto::PlateSearch s;
        s.n = a <= 0.0005 + 1e-12 ? 30 : a <= 0.0008 + 1e-12 ? 20 : 10;
        s.rating.k = 1000 * a;
        return s;
    };
    const auto sweep = ptok::sweepCoefficientA(0, 20, rate);
    ASSERT_TRUE(sweep);
    EXPECT_DOUBLE_EQ(sweep->a, 0.0008);
    EXPECT_DOUBLE_EQ(sweep->n, 20);
    EXPECT_NEAR(sweep->k, 0.8, 1e-9);
    // Already below at the first step: the start value, no match.
    const auto none = ptok::sweepCoefficientA(0.001, 20, rate);
    ASSERT_TRUE(none);
    EXPECT_DOUBLE_EQ(none->a, 0.001);
    EXPECT_DOUBLE_EQ(none->n, 0);
    // Never below: the bound ends it.
    EXPECT_FALSE(ptok::sweepCoefficientA(0, 5, [](double) { return std::optional<pto::PlateSearch>(); }, 100));
}

// The plate count to rate is read as every typed number is: one message a click,
// naming the field, however often the click is repeated; a fraction or a count below
// zero is no plate count.
TEST(CalibrationBench, ThePlateCountIsReadAsEveryTypedNumber)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    giveChannelSizes(f);
    f.show();
    click(*f.Button7);
    f.Edit15->setText("0");
    auto checkedReading = [](const QString& text) {
        try {
            kv::inputToFloat(QStringLiteral("Кол-во пластин"), text, kv::Quantity::Amount);
        } catch (const ProgramError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    const struct {
        const char* text;
        QString message;
    } cases[] = {
        {"-inf", checkedReading("-inf")},
        {"", checkedReading("")},
        {"2,5", "Поле «Кол-во пластин» — 2,5, а оно — целое число от 0 до 1000000000"},
        {"-3", "Поле «Кол-во пластин» — -3, а оно — целое число от 0 до 1000000000"},
        {"1E10", "Поле «Кол-во пластин» — 1E10, а оно — целое число от 0 до 1000000000"},
        {"2", "Количество пластин должно быть не меньше 3"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.message.isEmpty()) << c.text;
        paste(*f.Edit6, c.text);
        for (int press = 0; press < 2; ++press) {
            p.messages().clear();
            click(*f.Button1);
            EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.text;
            EXPECT_FALSE(p.messages().texts().join("").contains("целым")) << c.text;
        }
    }
    paste(*f.Edit6, "20");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.Edit12->text().isEmpty());
}

// Every typed field of the bench with every hostile value, each button that reads it
// pressed after: a refusal names the field and leaves the catalog, prob and every
// other field as they were; nothing non-finite is shown.
TEST(CalibrationBench, HostileValuesInEveryFieldChangeNothingWhenRefused)
{
    TestProgram p;
    TForm68& f = p.program().form68();
    giveChannelSizes(f);
    auto open = [&] {
        f.show();
        click(*f.Button7); // case 2
        f.Edit6->setText("20");
        f.Edit15->setText("0");
        f.Edit24->setText("0,3");
        f.Edit21->setText("0,6");
        f.Edit22->setText("0,4");
    };
    const struct {
        std::vector<kv::Edit*> fields;
        std::vector<kv::Button*> buttons;
    } groups[] = {
        {{f.Edit1, f.Edit2, f.Edit4, f.Edit3, f.Edit5, f.Edit6, f.Edit15}, {f.Button1, f.Button2, f.Button3, f.Button4}},
        {{f.Edit24}, {f.Button5}},
        {{f.Edit21}, {f.Button12}},
        {{f.Edit22}, {f.Button14}},
    };
    for (const auto& g : groups) {
        HostileWindow w;
        w.form = &f;
        w.open = open;
        w.fields = g.fields;
        w.buttons = g.buttons;
        w.tables = {DM->maint, DM->prob};
        w.fieldsKept = true;
        const QStringList faults = runHostile(w, p.messages());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }

    // The refusals name the field; a start of A no exchanger has is refused before
    // the catalog row changes.
    const double a = DM->maintA->asFloat();
    const struct {
        kv::Edit* field;
        const char* text;
        kv::Button* button;
        const char* message;
    } refusals[] = {
        {f.Edit1, "1E308", f.Button4, "Поле «t1', °C» — 1E308, а оно от -273 до 1000"},
        {f.Edit5, "1E-320", f.Button2, "Поле «Мощность, Гкал/ч» — 1E-320: число меньше 1E-307 по модулю, а оно от 0 до 1000000000"},
        {f.Edit24, "-0,1", f.Button5, "Значение поля «A начальное» задано не корректно"},
        {f.Edit24, "1000", f.Button5, "Значение поля «A начальное» задано не корректно"},
    };
    for (const auto& r : refusals) {
        open();
        p.messages().clear();
        paste(*r.field, r.text);
        click(*r.button);
        EXPECT_EQ(p.messages().texts(), QStringList{r.message}) << r.text;
        ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
        EXPECT_DOUBLE_EQ(DM->maintA->asFloat(), a);
    }
    // A duty no exchanger has names the temperature at fault beside the one it must
    // not reach.
    open();
    const QString t1 = f.Edit1->text();
    paste(*f.Edit2, t1);
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(),
              QStringList{QStringLiteral("Ввод исходных параметров задан не корректно!\rгреющая среда не остывает: "
                                         "«t1'', °C» (%1) должна быть ниже, чем «t1', °C» (%1)")
                              .arg(t1)});
    ASSERT_TRUE(DM->maint->locate("nam;tip", {f.ComboBox1->text(), "TL"}));
    EXPECT_DOUBLE_EQ(DM->maintA->asFloat(), a);
}
