// Where two windows show one stored field, the later save never undoes the earlier,
// and an open window shows the stored value once another window has saved it.
//
// The fields are read from the program (Program::storedFieldUses: each window's
// declaration of what it shows and saves); every field that more than one window shows
// or writes is a case for each ordered pair of its windows A and B, each in a fresh
// program on the sample school: A and B open, a new value typed in B and stored by B's
// save, then (i) A, open meanwhile, shows the stored value, (ii) A's own save ("Выход"
// and «ДА» for the building calculation) leaves it stored, (iii) A reopened shows it.
// A window added to a field's declaration comes in here by itself; a road this file
// cannot drive is skipped naming why. And each window's save writes only fields its
// declaration names: a window that writes a field it does not declare fails here.
#include "app/program.h"
#include "app/saf.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "platform/text/numtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/stored_fields.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <set>

using namespace kvtest;

namespace {

using Use = Program::StoredFieldUse;
constexpr int kSample = 1;

QString key(const QString& table, const QString& field) { return table.toLower() + '.' + field.toLower(); }

// The fields more than one window shows or writes, each with its windows.
std::map<QString, std::set<QString>> sharedFields(const std::vector<Use>& uses)
{
    std::map<QString, std::set<QString>> windows;
    for (const Use& u : uses)
        if (u.fills || u.saves)
            windows[key(u.table, u.field)].insert(u.window);
    std::map<QString, std::set<QString>> out;
    for (const auto& [field, ws] : windows)
        if (ws.size() > 1)
            out.emplace(field, ws);
    return out;
}

struct Case {
    QString table;
    QString field;
    QString a; // holds the old value, open meanwhile
    QString b; // saves the new one
};

std::vector<Case> cases()
{
    TestProgram p;
    std::map<QString, QString> names; // table.field as declared
    const std::vector<Use> uses = p.program().storedFieldUses();
    for (const Use& u : uses)
        names.emplace(key(u.table, u.field), u.table + '.' + u.field);
    std::vector<Case> out;
    for (const auto& [k, windows] : sharedFields(uses)) {
        const QStringList tf = names.at(k).split('.');
        for (const QString& a : windows)
            for (const QString& b : windows)
                if (a != b)
                    out.push_back({tf[0], tf[1], a, b});
    }
    return out;
}

QVariant stored(const QString& table, const QString& field) { return storedRow(table, kSample).value(field); }

QString said(TestProgram& p) { return p.messages().texts().join(" | "); }

// ---- The windows' roads -----------------------------------------------------------------

// The building calculation's steps in the order of "Далее", with the button.
struct Step {
    const char* name;
    std::function<kv::Form&(Program&)> form;
    std::function<kv::Button*(Program&)> next;
};
const std::vector<Step>& steps()
{
    static const std::vector<Step> s{
        {"Form2", [](Program& g) -> kv::Form& { return g.form2(); }, [](Program& g) { return g.form2().Button4; }},
        {"Form4", [](Program& g) -> kv::Form& { return g.form4(); }, [](Program& g) { return g.form4().Button4; }},
        {"Form6", [](Program& g) -> kv::Form& { return g.form6(); }, [](Program& g) { return g.form6().Button1; }},
        {"Form5", [](Program& g) -> kv::Form& { return g.form5(); }, [](Program& g) { return g.form5().Button3; }},
        {"Form7", [](Program& g) -> kv::Form& { return g.form7(); }, [](Program& g) { return g.form7().Button3; }},
        {"Form9", [](Program& g) -> kv::Form& { return g.form9(); }, [](Program& g) { return g.form9().Button6; }},
    };
    return s;
}
// Every step of the building calculation, those "Далее" walks here and those after:
// its save is one for all of them.
bool isBuildingStep(const QString& window)
{
    static const QStringList all{"Form2", "Form4", "Form6", "Form5", "Form7", "Form9", "Form11", "Form12", "Form15"};
    return all.contains(window);
}
int stepIndex(const QString& window)
{
    for (std::size_t i = 0; i < steps().size(); ++i)
        if (window == QLatin1String(steps()[i].name))
            return int(i);
    return -1;
}

// The step's control for a field of its table (the block's entries have none declared).
kv::Control* stepControl(Program& g, const QString& window, const QString& table, const QString& field)
{
    const QString k = key(table, field);
    if (window == "Form2") {
        if (k == "fo2.tvn")
            return g.form2().Edit1;
        if (k == "fo2.klz")
            return g.form2().Edit4;
    }
    if (window == "Form4") {
        const std::map<QString, kv::Control*> m{{"fo4.tvn", g.form4().Edit1}, {"fo4.tsr", g.form4().Edit2},
                                                {"fo4.ndn", g.form4().Edit3}, {"fo4.ind", g.form4().CheckBox1}};
        return m.count(k) ? m.at(k) : nullptr;
    }
    if (window == "Form6" && k == "fo6.vol")
        return g.form6().Edit11;
    if (window == "Form9") {
        TForm9& m = g.form9();
        std::map<QString, kv::Control*> c{{"fo9.mn", m.ComboBox2}, {"fo9.mk", m.ComboBox4}, {"fo9.dn", m.ComboBox1},
                                          {"fo9.dk", m.ComboBox3}, {"fo9.ind", m.CheckBox1}, {"fo9.rtn", m.Edit19}};
        const kv::Edit* temps[] = {m.Edit1, m.Edit2, m.Edit3, m.Edit4, m.Edit5, m.Edit6, m.Edit7, m.Edit8, m.Edit9};
        const kv::Edit* metered[] = {m.Edit10, m.Edit11, m.Edit12, m.Edit13, m.Edit14,
                                     m.Edit15, m.Edit16, m.Edit17, m.Edit18};
        for (int i = 0; i < 9; ++i) {
            c[QStringLiteral("fo9.st%1").arg(i + 1)] = const_cast<kv::Edit*>(temps[i]);
            c[QStringLiteral("fo9.qf%1").arg(i + 1)] = const_cast<kv::Edit*>(metered[i]);
        }
        return c.count(k) ? c.at(k) : nullptr;
    }
    return nullptr;
}

bool isVentilation(const QString& table) { return table.startsWith("fo0v", Qt::CaseInsensitive); }
bool isHotWater(const QString& table) { return table.compare("fo0g", Qt::CaseInsensitive) == 0; }

struct Road {
    std::function<void(TestProgram&, const Case&)> open;
    // Stores what the window holds, as its save (or "Выход" and «ДА») does.
    std::function<void(TestProgram&, const Case&)> save;
    std::function<void(TestProgram&)> close;
};

void openInputWindow(TestProgram& p, const Case& c)
{
    if (!form55().visible())
        openInputFor(p, sampleObject(), isVentilation(c.table) || c.a == "Form58" || c.b == "Form58",
                     isHotWater(c.table) || c.a == "Form59" || c.b == "Form59");
}

// From the step shown, "Далее" up to the monthly step, "Расчет", "Выход", «ДА»: the
// building calculation's save of every table up to the monthly step's.
void saveBuildingCalculation(TestProgram& p)
{
    Program& g = p.program();
    int at = -1;
    for (std::size_t i = 0; i < steps().size(); ++i)
        if (steps()[i].form(g).visible())
            at = int(i);
    ASSERT_GE(at, 0) << "no step of the building calculation open: " << said(p).toStdString();
    for (int i = at; i < stepIndex("Form9"); ++i) {
        click(*steps()[std::size_t(i)].next(g));
        ASSERT_TRUE(steps()[std::size_t(i) + 1].form(g).visible()) << steps()[std::size_t(i)].name << ": "
                                                                   << said(p).toStdString();
    }
    click(*g.form9().Button4); // "Расчет"
    g.form10().close();
    click(*g.form9().Button5); // "Выход"
    if (g.form63().visible())
        click(*g.form63().Button2); // "ДА"
    ASSERT_FALSE(g.form63().visible());
}

void closeBuildingCalculation(TestProgram& p)
{
    Program& g = p.program();
    for (const Step& s : steps())
        if (s.form(g).visible()) {
            p.messages().answer(kv::Answer::No);
            s.form(g).close();
        }
    p.messages().clear();
}

Road roadOf(const QString& window)
{
    if (window == "Form55")
        return {[](TestProgram& p, const Case& c) { openInputWindow(p, c); },
                [](TestProgram& p, const Case& c) {
                    TForm55& f = form55();
                    click(*(isVentilation(c.table) ? f.Button10 : isHotWater(c.table) ? f.Button9 : f.Button4));
                    if (p.program().form60().visible())
                        click(*p.program().form60().Button1);
                },
                [](TestProgram& p) { leaveInputUnsaved(p); }};
    if (window == "Form57")
        return {[](TestProgram& p, const Case& c) {
                    openInputWindow(p, c);
                    if (!form57().visible())
                        click(*form55().Button7);
                },
                [](TestProgram&, const Case&) { click(*form57().Button4); },
                [](TestProgram& p) {
                    p.messages().answer(kv::Answer::No);
                    click(*form57().Button2);
                }};
    if (window == "Form58")
        return {[](TestProgram& p, const Case& c) {
                    openInputWindow(p, c);
                    if (!p.program().form58().visible())
                        click(*form55().Button8);
                    // The input window stores the capacities only into the row the
                    // ventilation window stored: the sample has none until it is saved.
                    if (storedRow("fo0v", kSample).isEmpty()) {
                        click(*p.program().form58().Button4);
                        p.messages().clear();
                    }
                },
                [](TestProgram& p, const Case&) { click(*p.program().form58().Button4); },
                [](TestProgram& p) {
                    p.messages().answer(kv::Answer::No);
                    click(*p.program().form58().Button1);
                }};
    // The hot-water window hands its scheme back to the input window, whose hot-water
    // group's "Сохранить" stores it.
    if (window == "Form59")
        return {[](TestProgram& p, const Case& c) {
                    openInputWindow(p, c);
                    if (!p.program().form59().visible())
                        click(*form55().Button3);
                },
                [](TestProgram&, const Case&) { click(*form55().Button9); },
                [](TestProgram& p) {
                    p.messages().answer(kv::Answer::No);
                    click(*p.program().form59().Button1);
                }};
    if (const int step = stepIndex(window); step >= 0)
        return {[step](TestProgram& p, const Case&) {
                    Program& g = p.program();
                    closeBuildingCalculation(p);
                    choose(*p.form1().ListBox1, sampleObject());
                    click(*p.form1().N10);
                    for (int i = 0; i < step; ++i) {
                        ASSERT_TRUE(steps()[std::size_t(i)].form(g).visible()) << said(p).toStdString();
                        click(*steps()[std::size_t(i)].next(g));
                    }
                },
                [](TestProgram& p, const Case&) { saveBuildingCalculation(p); },
                [](TestProgram& p) { closeBuildingCalculation(p); }};
    return {};
}

kv::Form* formOf(Program& g, const QString& window)
{
    for (kv::Form* f : g.windows())
        if (f->name() == window)
            return f;
    return nullptr;
}

// The control window `w` shows the field in (from its declaration, or the step's).
kv::Control* controlOf(Program& g, const QString& window, const QString& table, const QString& field)
{
    for (const Use& u : g.storedFieldUses())
        if (u.window == window && u.fills && u.control && key(u.table, u.field) == key(table, field))
            return u.control;
    return stepControl(g, window, table, field);
}

// The control window `w` writes the field from: the one it shows it in, or the one
// whose value its save also writes there (the heating analysis's indoor temperature,
// shown as the microclimate's and written to the standard-resistance step's row too).
kv::Control* writerOf(Program& g, const QString& window, const QString& table, const QString& field)
{
    if (kv::Control* c = controlOf(g, window, table, field))
        return c;
    for (const Use& u : g.storedFieldUses())
        if (u.window == window && u.saves && u.control && key(u.table, u.field) == key(table, field))
            return u.control;
    return nullptr;
}

// What the control shows, against a stored value.
bool shows(const kv::Control& c, const QVariant& value)
{
    if (const auto* e = dynamic_cast<const kv::Edit*>(&c))
        return e->text() == kv::StoredFields::text(value) || kv::StoredFields::same(value, e->text());
    if (const auto* b = dynamic_cast<const kv::ComboBox*>(&c))
        return value.typeId() == QMetaType::QString ? b->text() == value.toString() : b->itemIndex() == value.toInt();
    if (const auto* x = dynamic_cast<const kv::CheckBox*>(&c))
        return x->checked() == (value.toInt() == 1);
    return false;
}

QString shown(const kv::Control& c)
{
    if (const auto* e = dynamic_cast<const kv::Edit*>(&c))
        return e->text();
    if (const auto* b = dynamic_cast<const kv::ComboBox*>(&c))
        return QStringLiteral("%1 (%2)").arg(b->text()).arg(b->itemIndex());
    if (const auto* x = dynamic_cast<const kv::CheckBox*>(&c))
        return x->checked() ? "ticked" : "not ticked";
    return "?";
}

// Types a value other than the one shown, as the user would; false where the control
// takes none.
bool typeNewValue(kv::Control& c)
{
    if (auto* e = dynamic_cast<kv::Edit*>(&c)) {
        if (e->readOnly() || !e->enabled())
            return false;
        double v = 0;
        const bool number = kv::tryStrToFloat(e->text(), v);
        const double to = !number ? 1 : std::fabs(v) >= 2 ? v + 1 : v + 0.1;
        type(*e, kv::floatToStr(kv::roundDbl(to, 3)));
        return true;
    }
    if (auto* b = dynamic_cast<kv::ComboBox*>(&c)) {
        if (b->items().size() < 2 || !b->enabled())
            return false;
        const int i = b->itemIndex() > 0 ? b->itemIndex() - 1 : 1;
        choose(*b, b->items()[i]);
        return true;
    }
    if (auto* x = dynamic_cast<kv::CheckBox*>(&c))
        return x->enabled() && x->userClick();
    return false;
}

// Another object of the session: the door of (iv) is a click on it in the main list.
const QString kOtherObject = QStringLiteral("Дом 2");

// Types, in window A, a field other than the case's (one no other window shows or
// writes, where A has one), so that a door asks about A; its «Да» then writes what A holds. Returns the
// control typed and, where A declares it, the field it is stored to; nullptr where A
// takes nothing else typed.
kv::Control* typeAnotherField(Program& g, const Case& c, QString& storedAs)
{
    const std::vector<Use> uses = g.storedFieldUses();
    const auto shared = sharedFields(uses);
    // A field of A alone first; else another field A shares (the heating analysis
    // shares all it stores).
    for (const bool alone : {true, false})
        for (const Use& u : uses)
            if (u.window == c.a && u.fills && u.saves && u.control && key(u.table, u.field) != key(c.table, c.field)
                && shared.count(key(u.table, u.field)) != std::size_t(alone) && u.control->visible()
                && typeNewValue(*u.control)) {
                storedAs = u.table + '.' + u.field;
                return u.control;
            }
    // The building calculation's steps declare no controls: an input of the step, as
    // the door table types it (the microclimate and standard-resistance steps take
    // nothing typed).
    storedAs.clear();
    const std::map<QString, kv::Control*> stepInputs{
        {"Form9", g.form9().Edit20}, {"Form6", g.form6().Edit12}, {"Form5", g.form5().Edit1}};
    const auto it = stepInputs.find(c.a);
    return it != stepInputs.end() && typeNewValue(*it->second) ? it->second : nullptr;
}

// Faults this test found that are not mended yet: (field, saved in, shown in) and what
// goes wrong. The case is skipped naming it.
QString knownFault(const Case& c)
{
    const QString k = key(c.table, c.field) + '|' + c.b + '|' + c.a;
    static const std::map<QString, QString> faults{};
    const auto f = faults.find(k);
    return f == faults.end() ? QString() : f->second;
}

class SharedField : public ::testing::TestWithParam<Case> {};

TEST_P(SharedField, TheLaterSaveKeepsTheEarlierAndTheOtherWindowShowsIt)
{
    const Case& c = GetParam();
    if (const QString fault = knownFault(c); !fault.isEmpty())
        GTEST_SKIP() << "known fault: " << fault.toStdString();
    const Road a = roadOf(c.a), b = roadOf(c.b);
    if (!a.open)
        GTEST_SKIP() << c.a.toStdString() << ": no road to open this window for the sample here";
    if (!b.open)
        GTEST_SKIP() << c.b.toStdString() << ": no road to open this window for the sample here";
    TestProgram p;
    Program& g = p.program();
    createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), kOtherObject, "5000");
    choose(*p.form1().ListBox1, sampleObject());
    p.messages().clear();
    if (!writerOf(g, c.b, c.table, c.field))
        GTEST_SKIP() << c.b.toStdString() << " declares no control for " << (c.table + '.' + c.field).toStdString()
                     << " (an entry of the building calculation's block this test has no step control for)";
    if (!controlOf(g, c.a, c.table, c.field))
        GTEST_SKIP() << c.a.toStdString() << " declares no control for " << (c.table + '.' + c.field).toStdString()
                     << ": what it shows cannot be read";

    a.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    b.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    kv::Form* fa = formOf(g, c.a);
    kv::Form* fb = formOf(g, c.b);
    ASSERT_TRUE(fa && fa->visible()) << c.a.toStdString() << " closed by opening " << c.b.toStdString() << ": "
                                     << said(p).toStdString();
    ASSERT_TRUE(fb && fb->visible()) << said(p).toStdString();
    const QVariant old = stored(c.table, c.field);
    kv::Control& inB = *writerOf(g, c.b, c.table, c.field);
    if (!typeNewValue(inB))
        GTEST_SKIP() << c.b.toStdString() << " takes no typing in " << inB.name().toStdString()
                     << " for the sample (read-only, disabled or no other choice offered)";
    p.messages().clear();
    b.save(p, c);
    ASSERT_FALSE(HasFatalFailure());
    const QVariant newer = stored(c.table, c.field);
    ASSERT_FALSE(kv::StoredFields::same(old, newer))
        << c.b.toStdString() << "'s save did not store the value typed (" << shown(inB).toStdString()
        << "): " << said(p).toStdString();

    // (i) A, open meanwhile, shows what B stored.
    kv::Control& inA = *controlOf(g, c.a, c.table, c.field);
    ASSERT_TRUE(fa->visible()) << said(p).toStdString();
    EXPECT_TRUE(shows(inA, newer)) << c.a.toStdString() << " shows " << shown(inA).toStdString() << ", stored "
                                   << newer.toString().toStdString();
    // (ii) A's save leaves the newer value stored.
    a.save(p, c);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(kv::StoredFields::same(stored(c.table, c.field), newer))
        << c.a.toStdString() << "'s save wrote " << stored(c.table, c.field).toString().toStdString() << " over "
        << newer.toString().toStdString() << " (was " << old.toString().toStdString() << ")";
    // (iii) Reopened, A shows it.
    a.close(p);
    if (c.b != "Form55")
        b.close(p);
    p.messages().clear();
    a.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fa->visible()) << said(p).toStdString();
    EXPECT_TRUE(shows(inA, newer)) << c.a.toStdString() << " reopened shows " << shown(inA).toStdString()
                                   << ", stored " << newer.toString().toStdString();

    // (iv) Something else typed in A, B saves a newer value, then a door asks about A
    // and is answered «Да».
    if (!fb->visible())
        b.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fa->visible() && fb->visible()) << said(p).toStdString();
    QString otherField;
    kv::Control* typedInA = typeAnotherField(g, c, otherField);
    if (!typedInA) {
        // Nothing typed, no door asks: (i)-(iii) are the case.
        std::cout << "[door not walked] " << c.a.toStdString() << " takes nothing typed but the shared field\n";
        return;
    }
    const QString typedText = shown(*typedInA);
    ASSERT_TRUE(typeNewValue(inB)) << c.b.toStdString() << " takes no second value in " << inB.name().toStdString();
    p.messages().clear();
    b.save(p, c);
    ASSERT_FALSE(HasFatalFailure());
    const QVariant newest = stored(c.table, c.field);
    ASSERT_FALSE(kv::StoredFields::same(newer, newest))
        << c.b.toStdString() << "'s second save did not store the value typed (" << shown(inB).toStdString()
        << "): " << said(p).toStdString();
    ASSERT_TRUE(fa->visible()) << said(p).toStdString();
    p.messages().clear();
    for (int i = 0; i < 6; ++i)
        p.messages().answer(kv::Answer::Yes);
    choose(*p.form1().ListBox1, kOtherObject);
    if (g.form63().visible())
        click(*g.form63().Button2); // "ДА"
    EXPECT_GT(questionsAsked(p), 0) << "the door asked nothing about " << c.a.toStdString() << " with "
                                    << typedInA->name().toStdString() << " typed: " << said(p).toStdString();
    EXPECT_TRUE(kv::StoredFields::same(stored(c.table, c.field), newest))
        << c.a.toStdString() << "'s «Да» at the door wrote " << stored(c.table, c.field).toString().toStdString()
        << " over " << newest.toString().toStdString() << ": " << said(p).toStdString();
    if (!otherField.isEmpty()) {
        const QStringList tf = otherField.split('.');
        EXPECT_TRUE(shows(*typedInA, stored(tf[0], tf[1])))
            << c.a.toStdString() << "'s «Да» did not store " << otherField.toStdString() << " = "
            << typedText.toStdString() << " (stored " << stored(tf[0], tf[1]).toString().toStdString() << ")";
    }
    EXPECT_FALSE(fa->visible()) << c.a.toStdString() << " stayed open for the sample after the door";
    p.messages().clear();
    for (int i = 0; i < 6; ++i)
        p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, sampleObject());
    p.messages().clear();
    a.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fa->visible()) << said(p).toStdString();
    EXPECT_TRUE(shows(inA, newest)) << c.a.toStdString() << " reopened after the door shows "
                                    << shown(inA).toStdString() << ", stored " << newest.toString().toStdString();
    // And what its «Да» stored.
    EXPECT_EQ(shown(*typedInA), typedText) << c.a.toStdString() << " reopened after the door shows "
                                           << typedInA->name().toStdString() << " as before its «Да» stored it";
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    return QString(c.table + '_' + c.field + "_saved_in_" + c.b + "_shown_in_" + c.a).toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromTheDeclarations, SharedField, ::testing::ValuesIn(cases()), caseName);

// ---- Each save writes only what its window declares -------------------------------------

using Rows = std::map<QString, QVariantMap>;
Rows sampleRows()
{
    Rows out;
    QStringList tables = wizardTableNames() + analysisTableNames();
    tables.removeDuplicates();
    for (const QString& t : tables)
        out[t] = storedRow(t, kSample);
    return out;
}

// The fields the save changed that the window does not declare it saves.
QStringList undeclaredWrites(Program& g, const QString& window, const Rows& before, const Rows& after)
{
    std::set<QString> declared;
    for (const Use& u : g.storedFieldUses())
        if (u.window == window && u.saves)
            declared.insert(key(u.table, u.field));
    // The building calculation's save is one for all its steps.
    if (isBuildingStep(window))
        for (const Use& u : g.storedFieldUses())
            if (isBuildingStep(u.window) && u.saves)
                declared.insert(key(u.table, u.field));
    QStringList out;
    // A row the save gives the object is written whole: it overwrites nothing.
    for (const auto& [table, row] : after)
        for (auto it = row.begin(); it != row.end() && !before.at(table).isEmpty(); ++it) {
            const QVariant was = before.at(table).value(it.key());
            if (!kv::StoredFields::same(was, it.value()) && !declared.count(key(table, it.key())))
                out << QStringLiteral("%1.%2: %3 -> %4").arg(table, it.key(), was.toString(), it.value().toString());
        }
    return out;
}

class DeclaredWrites : public ::testing::TestWithParam<QString> {};

TEST_P(DeclaredWrites, TheWindowsSaveWritesOnlyTheFieldsItDeclares)
{
    const QString window = GetParam();
    const Road road = roadOf(window);
    ASSERT_TRUE(road.open) << "a window that declares stored fields has a road here";
    TestProgram p;
    Program& g = p.program();
    // A field the window declares, typed anew, then its save.
    Case c{{}, {}, window, window};
    for (const Use& u : g.storedFieldUses())
        if (u.window == window && u.fills && u.saves && controlOf(g, window, u.table, u.field)) {
            c.table = u.table;
            c.field = u.field;
            break;
        }
    road.open(p, c);
    ASSERT_FALSE(HasFatalFailure());
    const Rows before = sampleRows();
    if (!c.table.isEmpty())
        typeNewValue(*controlOf(g, window, c.table, c.field));
    road.save(p, c);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList undeclared = undeclaredWrites(g, window, before, sampleRows());
    EXPECT_TRUE(undeclared.isEmpty()) << window.toStdString() << " (" << (c.table + '.' + c.field).toStdString()
                                      << " typed) writes fields its declaration does not name:\n"
                                      << undeclared.join('\n').toStdString();
}

std::vector<QString> declaringWindows()
{
    TestProgram p;
    std::set<QString> ws;
    for (const Use& u : p.program().storedFieldUses())
        if (u.saves && (!isBuildingStep(u.window) || u.window == "Form9"))
            ws.insert(u.window);
    return {ws.begin(), ws.end()};
}

INSTANTIATE_TEST_SUITE_P(FromTheDeclarations, DeclaredWrites, ::testing::ValuesIn(declaringWindows()),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace

// The list itself, as the declarations give it: printed, so that a report can name it.
TEST(SharedFields, TheListComesFromTheDeclarations)
{
    TestProgram p;
    const auto shared = sharedFields(p.program().storedFieldUses());
    EXPECT_FALSE(shared.empty());
    for (const auto& [field, windows] : shared) {
        QStringList ws(windows.begin(), windows.end());
        std::cout << "[shared] " << field.toStdString() << ": " << ws.join(", ").toStdString() << '\n';
    }
    // The capacities of the ventilation units are the input window's and the
    // ventilation window's; the audited year's period the input window's and the
    // monthly step's.
    EXPECT_EQ(shared.count("fo0v.qv"), 1u);
    EXPECT_EQ(shared.count("fo9.mn"), 1u);
    // The hot-water scheme the input window's and the hot-water window's.
    EXPECT_EQ(shared.count("fo0g.s"), 1u);
    // Every group of the input window declares its fields: the heating's, the
    // ventilation's and the hot water's.
    std::set<QString> input;
    for (const Use& u : p.program().storedFieldUses())
        if (u.window == "Form55" && u.fills && u.saves)
            input.insert(key(u.table, u.field));
    for (const char* field : {"fo9.qf1", "fo0t.rmn", "fo0v.qt", "fo0vm.qm", "fo0vm.n2", "fo0g.rm", "fo0g.ft", "fo0g.p9",
                              "fo0g.g12", "fo0g.n"})
        EXPECT_EQ(input.count(QString::fromLatin1(field)), 1u) << field;
}
