// Hostile values pasted past the key filters into every numeric field of the
// audited-year input and of the heating analysis, every button pressed after each:
// nothing shows INF or NAN, a refused action changes no field and no stored row,
// and both windows open again, also after a restart.
#include "envelope/gr1.h"
#include "heating/gr8.h"
#include "heating/gr9.h"
#include "hotwater/gvs.h"
#include "tests/heating/heating_support.h"
#include "tests/support/hostile_input.h"
#include "ventilation/vent.h"

using namespace kvtest;

namespace {

// The rows the two windows and what they open write.
const QStringList kTables{"fo0g", "fo0v", "fo0vm", "fo0t", "fo9", "fo2", "fo4", "fo6", "ddp", "pru", "prut"};

std::vector<kv::Edit*> inputFields(TForm55& f)
{
    std::vector<kv::Edit*> out;
    for (kv::Edit* e : f.consumptionFields())
        out.push_back(e);
    for (kv::Edit* e : f.temperatureFields())
        out.push_back(e);
    for (kv::Edit* e : {f.Edit19, f.Edit87, f.Edit89, f.Edit90, f.Edit64, f.Edit65, f.Edit86, f.Edit62, f.Edit84,
                        f.Edit85, f.Edit88, f.Edit63})
        out.push_back(e);
    for (const auto* fields : {&f.seasonGcal, &f.seasonTonnes})
        for (kv::Edit* e : *fields)
            out.push_back(e);
    for (const auto* fields : {&f.yearGcal, &f.yearTonnes})
        for (kv::Edit* e : *fields)
            out.push_back(e);
    return out;
}

// Hides what a button opened, so the next press starts from the input window.
void hideOpened()
{
    for (kv::Form* w : std::initializer_list<kv::Form*>{&form57(), &program().form58(), &program().form59(),
                                                        &form60()})
        if (w->visible())
            w->hide();
}

class HostileInput : public ::testing::TestWithParam<QString> {};

// One pasted value, then one press: what must hold after it.
void checkPress(TestProgram& p, kv::Button& button, const QString& field, const QString& value,
                const std::initializer_list<const kv::Form*>& watched, const QStringList& tables)
{
    const QString rows = tableDump(tables);
    const QStringList fields = fieldTexts(watched);
    p.messages().clear();
    button.userClick();
    const std::string where = field.toStdString() + " = " + hostileName(value) + ", " + button.name().toStdString();
    EXPECT_EQ(nonFiniteShown(watched), QStringList()) << where;
    EXPECT_TRUE(messagesShort(p.messages())) << where << ": " << p.messages().last().left(80).toStdString();
    if (refused(p.messages())) {
        EXPECT_EQ(tableDump(tables), rows) << where << ": " << p.messages().last().toStdString();
        EXPECT_EQ(fieldTexts(watched), fields) << where << ": " << p.messages().last().toStdString();
    }
}

TEST_P(HostileInput, AuditedYearInput)
{
    const QString value = GetParam();
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    for (bool year : {false, true}) {
        if (f.CheckBox2->checked() != year) {
            ASSERT_TRUE(f.CheckBox2->userClick());
        }
        for (kv::Edit* e : inputFields(f)) {
            const QString before = e->text();
            p.messages().clear();
            if (!e->userPaste(value))
                continue; // hidden with its panel, or the other unit's read-only mirror
            EXPECT_EQ(nonFiniteShown({&f}), QStringList()) << e->name().toStdString() << " = " << hostileName(value);
            EXPECT_TRUE(messagesShort(p.messages())) << e->name().toStdString();
            for (kv::Button* b : {f.Button9, f.Button10, f.Button7, f.Button8, f.Button3}) {
                checkPress(p, *b, e->name(), value, {&f}, kTables);
                hideOpened();
            }
            e->setText(before);
        }
    }
    leaveInputUnsaved(p);

    // Whatever was saved, the window opens again, and after a restart.
    for (bool restart : {false, true}) {
        if (restart)
            p.restart();
        p.messages().clear();
        openInput(p, true, true);
        EXPECT_TRUE(form55().visible());
        EXPECT_FALSE(refused(p.messages())) << p.messages().texts().join(" | ").toStdString();
        EXPECT_EQ(nonFiniteShown({&form55()}), QStringList());
        click(*form55().Button1);
    }
}

TEST_P(HostileInput, HeatingAnalysis)
{
    const QString value = GetParam();
    TestProgram p;
    openAnalysis(p);
    TForm57& a = form57();
    TForm55& f = form55();
    click(*a.Button1);
    std::vector<kv::Edit*> fields{a.Edit1, a.Edit2, a.Edit3, a.Edit4, a.Edit5, a.Edit6, f.Edit19, f.Edit87};
    fields.push_back(f.consumptionFields()[0]);
    fields.push_back(f.temperatureFields()[0]);
    for (kv::Edit* e : fields) {
        const QString before = e->text();
        e->setText(value); // some lie in the input window behind this one
        for (kv::Button* b : {a.Button1, a.Button4, a.Button5}) {
            checkPress(p, *b, e->name(), value, {&a, &f}, kTables);
            for (kv::Form* w : std::initializer_list<kv::Form*>{&program().form10(), &program().form64(),
                                                                &program().form65()})
                if (w->visible())
                    w->hide();
        }
        e->setText(before);
    }
    click(*a.Button2);
    leaveInputUnsaved(p);
    for (bool restart : {false, true}) {
        if (restart)
            p.restart();
        p.messages().clear();
        openAnalysis(p);
        EXPECT_TRUE(form57().visible());
        EXPECT_FALSE(refused(p.messages())) << p.messages().texts().join(" | ").toStdString();
        EXPECT_EQ(nonFiniteShown({&form57(), &form55()}), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HostileInput, ::testing::ValuesIn(hostileValues()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return "v" + std::to_string(info.index);
                         });

// A value no building has is refused where it is typed, naming the field; a stored
// one opens the window empty with a message.
TEST(HostileInputMessages, RefusalsNameTheFieldAndStoredValuesDoNotLockTheWindow)
{
    TestProgram p;
    openInput(p, true, true);
    TForm55& f = form55();
    // The paste is refused once and taken out again: the save that follows has
    // nothing to refuse.
    const QString load = f.Edit63->text();
    p.messages().clear();
    paste(*f.Edit63, "1E308");
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Поле «Расчетно-максимальная нагрузка ГВС, Гкал/ч» — 1E308, а оно от 0 до 1000000000"});
    EXPECT_EQ(f.Edit63->text(), load);
    p.messages().clear();
    click(*f.Button9);
    EXPECT_EQ(p.messages().texts(), QStringList{"Общие данные системы ГВС сохранены"});
    // A field without a change handler takes the paste; what reads it refuses it.
    paste(*f.Edit10, "-300");
    p.messages().clear();
    click(*f.Button8);
    EXPECT_EQ(p.messages().last(), "Поле «Средняя тем-ра (январь)» — -300, а оно от -60 до 40");
    paste(*f.Edit10, QString(10000, QLatin1Char('x')));
    p.messages().clear();
    click(*f.Button8);
    EXPECT_EQ(p.messages().last(), "Поле «Средняя тем-ра (январь)»: '" + QString(50, QLatin1Char('x')) + QChar(0x2026) +
                                       "' не является правильным числом");
    leaveInputUnsaved(p);

    // Values stored before such values were refused where typed.
    DM->database().exec("delete from fo0g where Soot = 1");
    DM->database().exec("insert into fo0g (Soot, Rm, Sn, Nt, Ft, S, N, G, Kn) values (1, ?, 0, 65, 2000, 0, 0, 0, 2.4)",
                        {1e308});
    p.messages().clear();
    openInput(p, true, true);
    EXPECT_TRUE(form55().visible());
    EXPECT_EQ(form55().Edit63->text(), "");
    EXPECT_EQ(form55().Edit84->text(), "");
    EXPECT_TRUE(p.messages().texts().contains(
        "Сохраненное значение поля «Расчетно-максимальная нагрузка ГВС, Гкал/ч» не может быть использовано и не показано"))
        << p.messages().texts().join(" | ").toStdString();
    EXPECT_FALSE(refused(p.messages()));
}

} // namespace
