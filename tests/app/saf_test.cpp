// The save dispatcher: which tables each caller writes, the field of every entry of
// the object-state block, cut texts, objects without rows, and all-or-nothing saving;
// its question on the wizard's way out: asked only when something would be lost, and
// Escape, "Отмена" and the close icon go back to the window with everything typed.
#include "app/saf.h"
#include "data/field_rules.h"
#include "envelope/pot.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace kvtest;

namespace {

const QString kSample = QStringLiteral("Школа № 1 (образец)");

constexpr StateBlock S = StateBlock::State;
constexpr StateBlock C = StateBlock::Choices;
constexpr StateBlock T = StateBlock::Texts;

using Storage = std::set<std::tuple<QString, QString, StateBlock, int>>; // table, field, block, entry

// Where each field of the nine tables is saved from, field by field in stored order,
// as the per-object tables are described.
Storage fieldSources()
{
    Storage s;
    const auto run = [&s](const QString& table, const QString& fields, StateBlock b, int first) {
        for (const QString& f : fields.split(' ', Qt::SkipEmptyParts))
            s.insert({table, f, b, first++});
    };
    run("fo2", "Tvn Fio Vel", S, 1);
    run("fo2", "Klz", T, 1);
    run("fo2", "Lst Co1 Co2", C, 1);
    run("fo4", "Tvn Tsr Ndn Gsop Rst Rpp Rcp Rok Rfo", S, 4);
    run("fo4", "Ind", C, 4);
    run("fo6", "Vol H Et Fst Fpo Fch Fok Fdv Ffo Fob Sok", S, 13);
    run("fo6", "Sfo", S, 25);
    run("fo6", "Vok", S, 24);
    run("fo6", "Co1 Co2", C, 5);
    // Wall, roof, floor: material texts 2 …, 7 …, 12 …; layer i from 26 + 3(i - 1),
    // 43 + …, 60 + … (λ, δ, R); then the construction's R and K.
    const struct {
        QString letter;
        int text, slot;
    } constructions[] = {{"c", 2, 26}, {"k", 7, 43}, {"p", 12, 60}};
    for (const auto& c : constructions) {
        for (int i = 1; i <= 5; ++i) {
            const QString n = QString::number(i);
            s.insert({"fo5", "M" + c.letter + n, T, c.text + i - 1});
            s.insert({"fo5", "L" + c.letter + n, S, c.slot + 3 * (i - 1)});
            s.insert({"fo5", "D" + c.letter + n, S, c.slot + 3 * (i - 1) + 1});
            s.insert({"fo5", "R" + c.letter + n, S, c.slot + 3 * (i - 1) + 2});
        }
        s.insert({"fo5", "R" + c.letter, S, c.slot + 15});
        s.insert({"fo5", "K" + c.letter, S, c.slot + 16});
    }
    run("fo7", "Tkt Ikt Pkt Udr Udm Uds", S, 148);
    run("fo7", "Udn", S, 164);
    run("fo9", "Mn Mk Dn Dk Ind", C, 7);
    for (int m = 1; m <= 9; ++m) {
        const QString n = QString::number(m);
        s.insert({"fo9", "St" + n, S, 76 + m});
        s.insert({"fo9", "Qf" + n, S, 85 + m});
        s.insert({"fo9", "Sn" + n, S, 104 + m});
        s.insert({"fo9", "Qn" + n, S, 113 + m});
    }
    run("fo9", "Rtn Rtv Stn Vzd Udn Qf Qn Qp Qo Kr", S, 95);
    run("fo11", "Ind", C, 12);
    run("fo11", "Fok Sso Sno Uts Utc Utp Fef Etr Ein Eob Hok Hst Hch Hpo Hko Hob Hra", S, 124);
    run("fo11", "L1 L2 L3 L4 L5 L6", T, 17);
    run("fo12", "Ch1 Ch2 Ch3 Ch4 Ch5 Ch6 Ch7", C, 13);
    run("fo12", "Ch8", C, 22);
    run("fo12", "Co1 Co2", C, 20);
    run("fo12", "Btp Klu Rac Rak Tfa Kit Dop", S, 141);
    run("fo15", "Tar M1 M2 M3 M4 M5 M6 M7 M8", S, 154);
    run("fo15", "M9 M10 M11 M12", S, 165);
    return s;
}

// The rule of the field an entry of the block is stored in; nullptr for one never stored.
const kv::rules::FieldRule* ruleOf(StateBlock b, int entry)
{
    for (const StateField& f : objectStateFields())
        if (f.block == b && f.entry == entry)
            return kv::rules::fieldRule(f.table, f.field);
    return nullptr;
}

// The value itself where its field may hold it, else one folded into the field's
// domain (data/field_rules): what a window can store, as the save stores only that.
double inside(const kv::rules::FieldRule* r, double v)
{
    if (!r || kv::withinLimits(v, r->limits()))
        return v;
    const kv::Limits l = r->limits();
    const double lo = l.aboveMin ? l.min + (l.whole ? 1 : 0.5) : l.min;
    double x = lo + std::fmod(std::fabs(v), l.max - lo + (l.whole ? 1 : 0));
    if (l.whole)
        x = std::floor(x);
    return std::min(x, l.max);
}

// Values no two entries of a wide domain share; `base` tells one filling of the block
// from another.
double stateValue(int slot, int base) { return inside(ruleOf(StateBlock::State, slot), base + slot + 0.25); }
int choiceValue(int entry, int base) { return int(inside(ruleOf(StateBlock::Choices, entry), base / 10 + entry)); }
QString textValue(int entry, int base) { return QStringLiteral("%1т%2").arg(base / 1000).arg(entry); } // fits L1 … L6

void fillBlock(int base)
{
    ProgramValues& v = pv();
    for (int i = 1; i <= 169; ++i)
        v.objectState[i] = stateValue(i, base);
    for (int i = 1; i <= 30; ++i) {
        v.objectChoices[i] = choiceValue(i, base);
        v.objectTexts[i] = textValue(i, base);
    }
}

QVariant blockValue(StateBlock b, int entry, int base)
{
    switch (b) {
    case StateBlock::State: return stateValue(entry, base);
    case StateBlock::Choices: return choiceValue(entry, base);
    case StateBlock::Texts: return textValue(entry, base);
    }
    return {};
}

bool sameValue(const QVariant& stored, const QVariant& want)
{
    if (want.typeId() == QMetaType::QString)
        return stored.toString() == want.toString();
    return stored.isValid() && stored.toDouble() == want.toDouble();
}

using Rows = std::map<QString, QVariantMap>;
Rows rowsOfObject(int nom)
{
    Rows r;
    for (const QString& t : wizardTableNames())
        r[t] = storedRow(t, nom);
    return r;
}

void sayYes(TestProgram& p)
{
    click(*p.program().form63().Button2);
}

} // namespace

TEST(ObjectState, EveryFieldOfTheNineTablesHasExactlyOneEntry)
{
    TestProgram p;
    Storage mapped;
    std::set<std::pair<StateBlock, int>> entries;
    for (const StateField& f : objectStateFields()) {
        EXPECT_TRUE(mapped.insert({f.table, f.field, f.block, f.entry}).second) << f.field.toStdString();
        EXPECT_TRUE(entries.insert({f.block, f.entry}).second) << f.entry;
    }
    EXPECT_EQ(mapped.size(), 210u);
    EXPECT_EQ(mapped, fieldSources());

    // Each field but Soot of the nine tables, exactly once.
    std::set<std::pair<QString, QString>> fields;
    for (const QString& t : wizardTableNames())
        for (const kv::FieldDef& f : TDM::tableDef(t)->fields)
            if (f.name != "Soot")
                fields.insert({t, f.name});
    std::set<std::pair<QString, QString>> covered;
    for (const StateField& f : objectStateFields())
        covered.insert({f.table, f.field});
    EXPECT_EQ(covered, fields);

    for (int never : {123, 163, 169})
        EXPECT_EQ(entries.count({S, never}), 0u) << never;
    for (int i = 23; i <= 30; ++i) {
        EXPECT_EQ(entries.count({C, i}), 0u) << i;
        EXPECT_EQ(entries.count({T, i}), 0u) << i;
    }
}

TEST(ObjectState, YesStoresTheWholeBlockOfTheLastWindow)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    fillBlock(1000);
    ConfirmObjectSave(15);
    TForm63& f = p.program().form63();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Сохранение объекта");
    EXPECT_EQ(f.Label1->caption(), "Подтвердите сохранение новых введенных данных объекта «" + kSample + "»");
    sayYes(p);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(pv().saveCallerId, 15);

    const Rows rows = rowsOfObject(1);
    for (const auto& [table, field, block, entry] : fieldSources()) {
        SCOPED_TRACE((table + "." + field).toStdString());
        const QVariant stored = rows.at(table).value(field);
        EXPECT_TRUE(sameValue(stored, blockValue(block, entry, 1000))) << stored.toString().toStdString();
    }
    // Spot checks in the user's terms.
    EXPECT_EQ(rows.at("fo6").value("Sok").toDouble(), stateValue(23, 1000));
    EXPECT_EQ(rows.at("fo6").value("Vok").toDouble(), stateValue(24, 1000));
    EXPECT_EQ(rows.at("fo6").value("Sfo").toDouble(), stateValue(25, 1000));
    EXPECT_EQ(rows.at("fo7").value("Udn").toDouble(), stateValue(164, 1000));
    EXPECT_EQ(rows.at("fo12").value("Ch8").toInt(), choiceValue(22, 1000));

    // Entries that are never stored appear in no field.
    const QVariant unstored[] = {stateValue(123, 1000), stateValue(163, 1000), stateValue(169, 1000)};
    for (const auto& [table, row] : rows)
        for (auto it = row.begin(); it != row.end(); ++it) {
            for (const QVariant& u : unstored)
                EXPECT_FALSE(it.value().isValid() && it.value().toDouble() == u.toDouble()) << it.key().toStdString();
            for (int i = 23; i <= 30; ++i)
                EXPECT_NE(it.value().toString(), textValue(i, 1000)) << it.key().toStdString();
        }
    EXPECT_EQ(countRows("fo2"), 1); // written into the object's row, no new one
}

TEST(ObjectState, EachCallerWritesTheTablesUpToItsOwn)
{
    // The wizard's order: fo2, fo4, fo6, fo5, fo9, fo7, fo11, fo12, fo15.
    const struct {
        int caller;
        QStringList written;
    } cases[] = {
        {2, {"fo2"}},
        {4, {"fo2", "fo4"}},
        {6, {"fo2", "fo4", "fo6"}},
        {5, {"fo2", "fo4", "fo6", "fo5"}},
        {9, {"fo2", "fo4", "fo6", "fo5", "fo9", "fo7"}},
        {11, {"fo2", "fo4", "fo6", "fo5", "fo9", "fo7", "fo11"}},
        {12, {"fo2", "fo4", "fo6", "fo5", "fo9", "fo7", "fo11", "fo12"}},
        {15, {"fo2", "fo4", "fo6", "fo5", "fo9", "fo7", "fo11", "fo12", "fo15"}},
        {3, {}},  // no such caller: nothing is written
        {0, {}},
    };
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    int base = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        base += 1000;
        const Rows before = rowsOfObject(1);
        fillBlock(base);
        ConfirmObjectSave(c.caller);
        sayYes(p);
        EXPECT_TRUE(p.messages().empty());
        EXPECT_FALSE(p.program().form63().visible());
        const Rows after = rowsOfObject(1);
        for (const QString& t : wizardTableNames()) {
            SCOPED_TRACE(t.toStdString());
            if (!c.written.contains(t)) {
                EXPECT_EQ(after.at(t), before.at(t));
                continue;
            }
            for (const auto& [table, field, block, entry] : fieldSources()) {
                if (table == t) {
                    EXPECT_TRUE(sameValue(after.at(t).value(field), blockValue(block, entry, base))) << field.toStdString();
                }
            }
        }
    }
}

TEST(ObjectState, NoWritesNothingAndALaterYesStoresTheBlock)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    const Rows before = rowsOfObject(1);
    fillBlock(5000);
    ConfirmObjectSave(4);
    click(*p.program().form63().Button1);
    EXPECT_FALSE(p.program().form63().visible());
    EXPECT_EQ(rowsOfObject(1), before);

    // A later window's "Выход" stores what the earlier windows copied.
    ConfirmObjectSave(6);
    sayYes(p);
    EXPECT_EQ(storedRow("fo4", 1).value("Tvn").toDouble(), stateValue(4, 5000));
    EXPECT_EQ(storedRow("fo6", 1).value("Vol").toDouble(), stateValue(13, 5000));
    EXPECT_EQ(storedRow("fo5", 1), before.at("fo5"));
}

TEST(ObjectState, TextsAreCutToTheirFields)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    fillBlock(7000);
    ProgramValues& v = pv();
    v.objectTexts[1] = "Петропавловск-Камчатский (аэропорт)"; // 35 characters
    v.objectTexts[2] = QString(300, QChar(u'к'));
    for (int i = 17; i <= 22; ++i)
        v.objectTexts[i] = QStringLiteral("%1,25 %").arg(i); // 7 characters
    ConfirmObjectSave(11);
    sayYes(p);
    EXPECT_EQ(storedRow("fo2", 1).value("Klz").toString(), "Петропавловск-Камчатский ");
    EXPECT_EQ(storedRow("fo5", 1).value("Mc1").toString(), QString(254, QChar(u'к')));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(storedRow("fo11", 1).value("L" + QString::number(i)).toString(), QStringLiteral("%1,25 ").arg(16 + i));
}

TEST(ObjectState, AnObjectWithoutRowsGetsItsOwnAndNoOtherIsTouched)
{
    TestProgram p;
    p.addObjectRow(2, "Котельная");
    p.form1().FillObjectList();
    const Rows sample = rowsOfObject(1);
    choose(*p.form1().ListBox1, "Котельная");
    // The tables still stand on object 1's rows: the object has none.
    EXPECT_EQ(DM->fo2Soot->asInteger(), 1);
    fillBlock(8000);
    ConfirmObjectSave(15);
    sayYes(p);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(rowsOfObject(1), sample);
    for (const QString& t : wizardTableNames()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(rowsOf(t, 2), 1);
        EXPECT_EQ(DM->table(t)->field("Soot").asInteger(), 2);
    }
    EXPECT_EQ(storedRow("fo9", 2).value("Qf").toDouble(), stateValue(100, 8000));

    // Saving again edits those rows instead of adding more.
    fillBlock(9000);
    ConfirmObjectSave(15);
    sayYes(p);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 2), 1) << t.toStdString();
    EXPECT_EQ(storedRow("fo15", 2).value("M12").toDouble(), stateValue(168, 9000));
}

TEST(ObjectState, YesWithoutASelectedObjectWritesNothing)
{
    TestProgram p;
    const Rows before = rowsOfObject(1);
    fillBlock(3000);
    ConfirmObjectSave(15);
    sayYes(p);
    EXPECT_EQ(p.messages().texts(), QStringList{"Для изменения необходимо вырать потребителя из списка"});
    EXPECT_TRUE(p.program().form63().visible());
    EXPECT_EQ(rowsOfObject(1), before);
}

TEST(ObjectState, AFailureInTheMiddleLeavesNoTableHalfWritten)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    const Rows before = rowsOfObject(1);
    fillBlock(4000);
    breakTable("fo9", "update");
    ConfirmObjectSave(11);
    sayYes(p);
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_TRUE(p.program().form63().visible()); // "ДА" can be pressed again
    EXPECT_EQ(rowsOfObject(1), before);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(DM->table(t)->state(), kv::TableState::Browse) << t.toStdString();

    repairTable("fo9");
    p.messages().clear();
    sayYes(p);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_FALSE(p.program().form63().visible());
    EXPECT_EQ(storedRow("fo2", 1).value("Tvn").toDouble(), stateValue(1, 4000));
    EXPECT_EQ(storedRow("fo11", 1).value("Hra").toDouble(), stateValue(140, 4000));
    EXPECT_EQ(storedRow("fo12", 1), before.at("fo12"));
}

// The block as the rows hold it after "ДА" reads as stored; any entry that a save
// would write differently does not, nor does an object without its rows. A text longer
// than its field is stored cut, so only its cut part counts.
TEST(ObjectState, StoredWhileTheRowsHoldTheBlockAsASaveWouldWriteIt)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    const QString longName = "Петропавловск-Камчатский (аэропорт)"; // Klz keeps 25 characters
    const auto fill = [&longName] {
        fillBlock(6000);
        pv().objectTexts[1] = longName;
    };
    fill();
    ConfirmObjectSave(15);
    sayYes(p);
    const std::vector<kv::Table*> all = objectSaveTables(15);
    ASSERT_TRUE(objectStateStored(1, all));

    const struct {
        const char* change;
        std::function<void()> apply;
        bool stored;
    } cases[] = {
        {"a slot of fo15", [] { pv().objectState[154] += 1; }, false},
        {"a slot of fo2", [] { pv().objectState[1] += 0.5; }, false},
        {"a choice", [] { pv().objectChoices[13] += 1; }, false},
        {"a text", [] { pv().objectTexts[17] = "другой"; }, false},
        {"a text emptied", [] { pv().objectTexts[2].clear(); }, false},
        {"the settlement past its 25 characters", [&longName] { pv().objectTexts[1] = longName.left(25) + "-2"; },
         true},
        {"a slot never stored", [] { pv().objectState[123] += 1; }, true},
        {"a choice never stored", [] { pv().objectChoices[25] += 1; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        fill();
        c.apply();
        EXPECT_EQ(objectStateStored(1, all), c.stored);
    }
    fill();
    // Only the tables asked about count.
    pv().objectState[154] += 1;
    EXPECT_TRUE(objectStateStored(1, objectSaveTables(12)));
    // An object without rows: the save would give it its own.
    p.addObjectRow(2, "Котельная");
    EXPECT_FALSE(objectStateStored(2, objectSaveTables(2)));
}

namespace {

// The sample school on the technical-economic window, through the measures list.
TForm15& openTechnicalEconomic(TestProgram& p)
{
    walkToMeasuresList(p);
    click(*p.program().form12().Button8); // "Далее"
    TForm15& teo = p.program().form15();
    EXPECT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    return teo;
}

} // namespace

// Escape, "Отмена" and the close icon back out of the question: nothing is saved, and
// the window left comes back with what was typed; "ДА" asked again then saves.
TEST(ObjectSaveQuestion, EscapeCancelAndTheCloseIconGoBackToTheWindow)
{
    TestProgram p;
    TForm15& teo = openTechnicalEconomic(p);
    TForm12& list = p.program().form12();
    TForm63& question = p.program().form63();
    EXPECT_TRUE(question.closeIcon());
    type(*teo.Edit1, "1450");
    const QVariantMap fo15 = storedRow("fo15", 1);
    const struct {
        const char* way;
        std::function<void()> backOut;
    } ways[] = {
        {"Escape", [&] { EXPECT_TRUE(question.userDialogKey(QChar(27))); }},
        {"the close icon", [&] { EXPECT_TRUE(question.userClose()); }},
        {"«Отмена»", [&] { click(*question.Button12); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        click(*teo.Button2); // "Выход"
        ASSERT_TRUE(question.visible());
        EXPECT_FALSE(teo.visible());
        w.backOut();
        EXPECT_FALSE(question.visible());
        EXPECT_TRUE(teo.visible());
        EXPECT_EQ(teo.Edit1->text(), "1450");
        EXPECT_EQ(storedRow("fo15", 1), fo15);
    }
    // Enter is no answer of its own: nothing is saved by it.
    click(*teo.Button2);
    EXPECT_FALSE(question.userDialogKey(QChar(u'\r')));
    EXPECT_TRUE(question.visible());
    EXPECT_EQ(storedRow("fo15", 1), fo15);
    EXPECT_TRUE(question.userDialogKey(QChar(27)));

    // The measures list's question, reached by "Назад", the same way.
    click(*teo.Button1); // "Назад"
    click(*list.Button6); // "Выход"
    ASSERT_TRUE(question.visible());
    EXPECT_TRUE(question.userDialogKey(QChar(27)));
    EXPECT_TRUE(list.visible());
    click(*list.Button6);
    click(*question.Button2); // "ДА"
    EXPECT_FALSE(list.visible());
    EXPECT_FALSE(question.visible());
    EXPECT_EQ(storedRow("fo15", 1).value("Tar").toDouble(), 1450);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// With nothing typed since the object was opened from its stored rows, or typed and
// put back, a "Выход" loses nothing: the window is left without a question and
// nothing is written.
TEST(ObjectSaveQuestion, AskedOnlyWhereSomethingWouldBeLost)
{
    TestProgram p;
    TForm15& teo = openTechnicalEconomic(p);
    TForm63& question = p.program().form63();
    type(*teo.Edit1, "1450");
    click(*teo.Button2);
    ASSERT_TRUE(question.visible());
    click(*question.Button2); // "ДА": every table of the building calculation stored
    std::map<QString, QVariantMap> stored;
    for (const QString& t : wizardTableNames())
        stored[t] = storedRow(t, 1);

    const struct {
        const char* what;
        std::function<void()> beforeLeaving;
    } cases[] = {
        {"nothing typed", [] {}},
        {"a tariff typed and put back", [&] {
             type(*teo.Edit1, "1500");
             type(*teo.Edit1, "1450");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openTechnicalEconomic(p);
        ASSERT_EQ(teo.Edit1->text(), "1450");
        c.beforeLeaving();
        p.messages().clear();
        CommitCounter commits;
        click(*teo.Button2); // "Выход"
        EXPECT_FALSE(question.visible());
        EXPECT_FALSE(teo.visible());
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(commits.count(), 0);
        for (const QString& t : wizardTableNames())
            EXPECT_EQ(storedRow(t, 1), stored[t]) << t.toStdString();
    }

    // The first step left at once: its own table holds what it shows.
    click(*p.form1().N10);
    TForm2& first = p.program().form2();
    ASSERT_TRUE(first.visible());
    click(*first.Button2); // "Выход"
    EXPECT_FALSE(question.visible());
    EXPECT_FALSE(first.visible());

    // Another settlement chosen there is asked about.
    click(*p.form1().N10);
    const QString other = first.Edit4->text() == "Казань" ? "Москва" : "Казань";
    int row = -1;
    for (int r = 0; r < first.DBGrid1->rowCount() && row < 0; ++r)
        if (first.DBGrid1->cellText(r, 0) == other)
            row = r;
    ASSERT_TRUE(first.DBGrid1->userClickRow(row));
    click(*first.Button2);
    EXPECT_TRUE(question.visible());
    click(*question.Button1); // "НЕТ"
    EXPECT_FALSE(first.visible());
    EXPECT_EQ(storedRow("fo2", 1), stored["fo2"]);
}
