// Hostile values pasted past the key filters into the technical-economic window and
// the payback calculator, every button pressed after each: nothing shows INF or
// NAN, a refused action changes no field, no stored row and no state slot, and the
// technical-economic window opens again from what was saved, also after a restart.
#include "app/saf.h"
#include "app/viz.h"
#include "envelope/gr1.h"
#include "measures/gr3.h"
#include "measures/gr6.h"
#include "measures/gr7.h"
#include "measures/mr1.h"
#include "tests/measures/teo_fixture.h"
#include "tests/support/hostile_input.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QStringList kTables{"fo15", "dde", "ddp"};

class HostileInput : public ::testing::TestWithParam<QString> {};

void hideCharts()
{
    for (kv::Form* w : std::initializer_list<kv::Form*>{&program().form16(), &program().form43(),
                                                        &program().form40(), &program().form10()})
        if (w->visible())
            w->hide();
}

QString stateSlots()
{
    QStringList out;
    const ProgramValues& v = pv();
    for (int k = 154; k <= 168; ++k)
        out << QString::number(v.objectState[k]);
    for (int r = 1; r <= 12; ++r)
        out << QString::number(v.teoIndexedCost[r]) << QString::number(v.teoPaybackYears[r]);
    return out.join(',');
}

void checkPress(TestProgram& p, kv::Button& button, const kv::Edit& field, const QString& value,
                const kv::Form& window)
{
    const QString rows = tableDump(kTables);
    const QStringList fields = fieldTexts({&window});
    const QString state = stateSlots();
    p.messages().clear();
    button.userClick();
    const std::string where = field.name().toStdString() + " = " + hostileName(value) + ", " +
                              button.name().toStdString();
    EXPECT_EQ(nonFiniteShown({&window}), QStringList()) << where;
    EXPECT_TRUE(messagesShort(p.messages())) << where;
    if (refused(p.messages())) {
        EXPECT_EQ(tableDump(kTables), rows) << where << ": " << p.messages().last().toStdString();
        EXPECT_EQ(fieldTexts({&window}), fields) << where << ": " << p.messages().last().toStdString();
        EXPECT_EQ(stateSlots(), state) << where << ": " << p.messages().last().toStdString();
    }
    hideCharts();
}

TEST_P(HostileInput, TechnicalEconomic)
{
    const QString value = GetParam();
    TestProgram p;
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N10);
    tickThreeMeasures();
    typeThreeMeasures();
    TForm15& f = program().form15();
    ASSERT_TRUE(f.visible());
    click(*f.Button3);
    for (kv::Edit* e : {f.Edit1, f.row(3).cost, f.row(5).cost, f.row(9).cost}) {
        const QString before = e->text();
        ASSERT_TRUE(e->userPaste(value));
        for (kv::Button* b : {f.Button3, f.Button5, f.Button8})
            checkPress(p, *b, *e, value, f);
        // The calculation the report section runs, and the exit that saves.
        const QString rows = tableDump(kTables);
        p.messages().clear();
        f.Button7->userClick();
        if (refused(p.messages())) {
            EXPECT_EQ(tableDump(kTables), rows) << hostileName(value);
        }
        e->setText(before);
    }
    f.Edit1->userPaste(value);
    p.messages().clear();
    // "Выход": saves only what converts; what does not is asked about all the same,
    // and "Да" says why it cannot be stored.
    p.messages().answer(kv::Answer::Yes);
    click(*f.Button2);
    if (program().form63().visible()) {
        click(*program().form63().Button2); // "ДА"
        p.messages().clear();
    }
    EXPECT_EQ(nonFiniteShown({&f}), QStringList());

    // Opens again from what is stored, and after a restart.
    for (bool restart : {false, true}) {
        if (restart) {
            p.restart();
            choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
        }
        p.messages().clear();
        click(*p.form1().N10);
        tickThreeMeasures();
        EXPECT_TRUE(program().form15().visible());
        EXPECT_FALSE(refused(p.messages())) << p.messages().texts().join(" | ").toStdString();
        EXPECT_EQ(nonFiniteShown({&program().form15()}), QStringList());
        if (program().form15().visible())
            program().form15().hide();
    }
}

TEST_P(HostileInput, PaybackCalculator)
{
    const QString value = GetParam();
    TestProgram p;
    TForm39& f = program().form39();
    f.show();
    click(*f.Button1);
    for (kv::Edit* e : {f.Edit1, f.Edit2, f.Edit3}) {
        const QString before = e->text();
        ASSERT_TRUE(e->userPaste(value));
        for (kv::Button* b : {f.Button1, f.Button3})
            checkPress(p, *b, *e, value, f);
        e->setText(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HostileInput, ::testing::ValuesIn(hostileValues()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return "v" + std::to_string(info.index);
                         });

TEST(HostileInputMessages, ImpossiblePricesAreRefusedNamingTheField)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    TForm15& f = program().form15();
    paste(*f.row(5).cost, "1E308");
    click(*f.Button3);
    EXPECT_EQ(p.messages().last(),
              "Поле «Затраты, тыс. руб. (Внедрение системы дежурного отопления)» — 1E308, а оно от 0 до 1000000000");
    EXPECT_TRUE(f.row(5).money->text().isEmpty());

    TForm39& c = program().form39();
    c.show();
    paste(*c.Edit1, "99999999999999999999");
    click(*c.Button1);
    EXPECT_EQ(p.messages().last(), "Поле «Тариф на энергию, руб./нат.выр.» — 99999999999999999999, а оно от 0 до 1000000000");
    EXPECT_TRUE(c.Edit6->text().isEmpty());
}

} // namespace
