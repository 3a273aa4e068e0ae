#include "app/saf.h"

#include "platform/ui/unsaved.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "envelope/pot.h"
#include "envelope/wizard.h"
#include "data/globals.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"

#include <QColor>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// The storage format of the block: consecutive entries from `first` fill the
// fields listed, in order. Entries not listed (slots 123, 163, 169, choices and
// texts 23 … 30) are never stored.
struct EntryRange {
    StateBlock block;
    int first;
    const char* table;
    const char* fields;
};

constexpr StateBlock S = StateBlock::State;
constexpr StateBlock C = StateBlock::Choices;
constexpr StateBlock T = StateBlock::Texts;

const EntryRange kStorage[] = {
    {S, 1, "fo2", "Tvn Fio Vel"},
    {T, 1, "fo2", "Klz"},
    {C, 1, "fo2", "Lst Co1 Co2"},
    {S, 4, "fo4", "Tvn Tsr Ndn Gsop Rst Rpp Rcp Rok Rfo"},
    {C, 4, "fo4", "Ind"},
    {S, 13, "fo6", "Vol H Et Fst Fpo Fch Fok Fdv Ffo Fob Sok Vok Sfo"},
    {C, 5, "fo6", "Co1 Co2"},
    {T, 2, "fo5", "Mc1 Mc2 Mc3 Mc4 Mc5 Mk1 Mk2 Mk3 Mk4 Mk5 Mp1 Mp2 Mp3 Mp4 Mp5"},
    {S, 26, "fo5", "Lc1 Dc1 Rc1 Lc2 Dc2 Rc2 Lc3 Dc3 Rc3 Lc4 Dc4 Rc4 Lc5 Dc5 Rc5 Rc Kc"},
    {S, 43, "fo5", "Lk1 Dk1 Rk1 Lk2 Dk2 Rk2 Lk3 Dk3 Rk3 Lk4 Dk4 Rk4 Lk5 Dk5 Rk5 Rk Kk"},
    {S, 60, "fo5", "Lp1 Dp1 Rp1 Lp2 Dp2 Rp2 Lp3 Dp3 Rp3 Lp4 Dp4 Rp4 Lp5 Dp5 Rp5 Rp Kp"},
    {C, 7, "fo9", "Mn Mk Dn Dk Ind"},
    {S, 77, "fo9", "St1 St2 St3 St4 St5 St6 St7 St8 St9 "
                   "Qf1 Qf2 Qf3 Qf4 Qf5 Qf6 Qf7 Qf8 Qf9 "
                   "Rtn Rtv Stn Vzd Udn Qf Qn Qp Qo Kr "
                   "Sn1 Sn2 Sn3 Sn4 Sn5 Sn6 Sn7 Sn8 Sn9 "
                   "Qn1 Qn2 Qn3 Qn4 Qn5 Qn6 Qn7 Qn8 Qn9"},
    {S, 148, "fo7", "Tkt Ikt Pkt Udr Udm Uds"},
    {S, 164, "fo7", "Udn"},
    {C, 12, "fo11", "Ind"},
    {S, 124, "fo11", "Fok Sso Sno Uts Utc Utp Fef Etr Ein Eob Hok Hst Hch Hpo Hko Hob Hra"},
    {T, 17, "fo11", "L1 L2 L3 L4 L5 L6"},
    {S, 141, "fo12", "Btp Klu Rac Rak Tfa Kit Dop"},
    {C, 13, "fo12", "Ch1 Ch2 Ch3 Ch4 Ch5 Ch6 Ch7"},
    {C, 20, "fo12", "Co1 Co2"},
    {C, 22, "fo12", "Ch8"},
    {S, 154, "fo15", "Tar M1 M2 M3 M4 M5 M6 M7 M8"},
    {S, 165, "fo15", "M9 M10 M11 M12"},
};

// The wizard's order; a caller writes the first `tables` of them.
const char* const kWizardOrder[] = {"fo2", "fo4", "fo6", "fo5", "fo9", "fo7", "fo11", "fo12", "fo15"};
const struct {
    int caller;
    int tables;
} kCallers[] = {{2, 1}, {4, 2}, {6, 3}, {5, 4}, {9, 6}, {11, 7}, {12, 8}, {15, 9}};

// A text as a field of `size` characters keeps it (a surrogate pair is one character).
QString cutToField(const QString& text, int size)
{
    if (size <= 0)
        return text;
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (count == size)
            return text.left(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return text;
}

// Whether a stored value is what assign() would write from the entry.
bool holdsEntry(const kv::FieldDef& def, const QVariant& stored, const StateField& entry)
{
    const ProgramValues& v = pv();
    const bool null = !stored.isValid() || stored.isNull();
    double number = 0;
    switch (entry.block) {
    case StateBlock::State:
        number = v.objectState[entry.entry];
        break;
    case StateBlock::Choices:
        number = v.objectChoices[entry.entry];
        break;
    case StateBlock::Texts: {
        const QString text = v.objectTexts[entry.entry];
        if (text.isEmpty())
            return null; // an empty text is stored as an empty field
        return !null && stored.toString() == cutToField(text, def.size);
    }
    }
    if (null)
        return false;
    if (def.type == kv::FieldType::SmallInt)
        return stored.toDouble() == static_cast<double>(kv::roundInt(number));
    return stored.toDouble() == number;
}

void assign(kv::Field& field, const StateField& entry)
{
    const ProgramValues& v = pv();
    switch (entry.block) {
    case StateBlock::State:
        field.setFloat(v.objectState[entry.entry]);
        break;
    case StateBlock::Choices:
        field.setInteger(v.objectChoices[entry.entry]);
        break;
    case StateBlock::Texts:
        field.setString(v.objectTexts[entry.entry]); // cut to the field's size
        break;
    }
}

struct CopiedFields {
    QString table;
    QStringList fields;
    std::function<bool(int)> copyIsStored;
    std::function<void(int)> written;
};

std::vector<CopiedFields>& copiedFields()
{
    static std::vector<CopiedFields> registered;
    return registered;
}

bool sameTable(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The fields of table `t` whose block entries are a copy of another window's stored
// values taken before that window saved object `nom`'s row anew: not to be written.
QStringList staleCopies(const kv::Table& t, int nom)
{
    QStringList stale;
    for (const CopiedFields& c : copiedFields())
        if (sameTable(c.table, t.name()) && c.copyIsStored && !c.copyIsStored(nom))
            stale << c.fields;
    return stale;
}

} // namespace

void registerCopiedFields(const QString& table, const QStringList& fields, std::function<bool(int nom)> copyIsStored,
                          std::function<void(int nom)> written)
{
    unregisterCopiedFields(table, fields);
    copiedFields().push_back({table, fields, std::move(copyIsStored), std::move(written)});
}

void unregisterCopiedFields(const QString& table, const QStringList& fields)
{
    std::vector<CopiedFields>& all = copiedFields();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const CopiedFields& c) {
                                 return sameTable(c.table, table) && (fields.isEmpty() || c.fields == fields);
                             }),
              all.end());
}

QStringList copiedFieldsOf(const QString& table)
{
    QStringList out;
    for (const CopiedFields& c : copiedFields())
        if (c.table.compare(table, Qt::CaseInsensitive) == 0)
            out << c.fields;
    return out;
}

const std::vector<StateField>& objectStateFields()
{
    static const std::vector<StateField> fields = [] {
        std::vector<StateField> out;
        for (const EntryRange& r : kStorage) {
            int entry = r.first;
            for (const QString& f : QString::fromLatin1(r.fields).split(' ', Qt::SkipEmptyParts))
                out.push_back({r.block, entry++, QString::fromLatin1(r.table), f});
        }
        return out;
    }();
    return fields;
}

std::vector<kv::Table*> objectSaveTables(int callerId)
{
    std::vector<kv::Table*> out;
    for (const auto& c : kCallers)
        if (c.caller == callerId)
            for (int i = 0; i < c.tables; ++i)
                out.push_back(DM->table(QString::fromLatin1(kWizardOrder[i])));
    return out;
}

namespace {

QString storedSettlement(int nom)
{
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select Klz from \"%1\" where Soot = :nom order by rowid").arg(DM->fo2->name()));
    q.bind(QStringLiteral("nom"), nom);
    q.open();
    return q.eof() ? QString() : q.value(0).toString();
}

// The climate of the settlement: that of the row chosen in step 0 where it shows the
// settlement (of two settlements of one name, the one chosen), else the catalog's first
// of that name; nothing where the catalog has none.
struct SettlementSeason {
    QVariant designTemp, meanTemp, days;
};

std::optional<SettlementSeason> settlementSeason(const QString& settlement)
{
    if (programExists())
        if (const std::optional<pot::SettlementClimate> c = program().form2().settlementClimate();
            c && c->name == settlement)
            return SettlementSeason{c->designOutdoorTemp, c->periodMeanTemp, c->periodDays};
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select txp92, ts8, pr8 from \"%1\" where nas = :nas order by rowid").arg(DM->kl->name()));
    q.bind(QStringLiteral("nas"), settlement);
    q.open();
    if (q.eof())
        return std::nullopt;
    return SettlementSeason{q.value(0), q.value(1), q.value(2)};
}

// Writes the values given (a null one is left as stored) into object `nom`'s row of
// the table; false where it has no row or nothing was given.
bool storeFollowing(kv::Table& t, int nom, const std::vector<std::pair<const char*, QVariant>>& values)
{
    if (std::all_of(values.begin(), values.end(), [](const auto& v) { return v.second.isNull(); })
        || !t.locate("Soot", {nom}, false))
        return false;
    t.edit();
    for (const auto& [field, value] : values)
        if (!value.isNull())
            t.field(QString::fromLatin1(field)).setFloat(value.toDouble());
    t.post();
    return true;
}

bool writes(const std::vector<kv::Table*>& tables, const kv::Table* t)
{
    return std::find(tables.begin(), tables.end(), t) != tables.end();
}

} // namespace

void writeObjectState(int nom, const std::vector<kv::Table*>& tables)
{
    kv::Transaction transaction(DM->database());
    // A save of the steps before the monthly one that stores another settlement leaves
    // the later steps' rows as they were, with the climate of the settlement before (a
    // created row holds Москва's): the design outdoor temperature of the monthly step's
    // row, and where the save stops at step 0, the season of step 1's row. The monthly
    // step and the systems analysis take what is stored for the building's own and would
    // show it beside the new settlement. It goes with the settlement; a season typed as
    // the building's own in step 1 ("Расчет для новых параметров") stays.
    const bool settlementWithoutMonths = writes(tables, DM->fo2) && !writes(tables, DM->fo9);
    const QString settlementBefore = settlementWithoutMonths ? storedSettlement(nom) : QString();
    QStringList following;
    // The copied fields this save writes: their copies are what is stored afterwards.
    std::vector<std::function<void(int)>> written;
    for (kv::Table* t : tables) {
        // The object's own row, found by its number; an object without one (such as
        // an object the heating-analysis save created) gets it now. Every field but
        // Soot is filled from the block.
        QStringList keep;
        const bool own = t->locate("Soot", {nom}, false);
        if (own)
            keep = staleCopies(*t, nom); // what another window saved since stands
        for (const CopiedFields& c : copiedFields())
            if (c.written && sameTable(c.table, t->name())
                && std::none_of(c.fields.begin(), c.fields.end(),
                                [&keep](const QString& f) { return keep.contains(f, Qt::CaseInsensitive); }))
                written.push_back(c.written);
        if (own) {
            t->edit();
        } else {
            t->insert();
            t->field("Soot").setInteger(nom);
        }
        for (const StateField& entry : objectStateFields())
            if (entry.table.compare(t->name(), Qt::CaseInsensitive) == 0
                && !keep.contains(entry.field, Qt::CaseInsensitive))
                assign(t->field(entry.field), entry);
        t->post();
    }
    if (settlementWithoutMonths) {
        const QString settlement = storedSettlement(nom);
        if (settlement != settlementBefore)
            if (const std::optional<SettlementSeason> season = settlementSeason(settlement)) {
                if (storeFollowing(*DM->fo9, nom, {{"Rtn", season->designTemp}}))
                    following << DM->fo9->name();
                if (!writes(tables, DM->fo4) && DM->fo4->locate("Soot", {nom}, false) && DM->fo4Ind->asInteger() != 1
                    && storeFollowing(*DM->fo4, nom, {{"Tsr", season->meanTemp}, {"Ndn", season->days}}))
                    following << DM->fo4->name();
            }
    }
    transaction.commit();
    for (const auto& tell : written)
        tell(nom);
    // The windows open for the object that show fields of these rows show them as
    // stored now (the audited-year input window shows the period and months of fo9).
    QStringList names;
    for (const kv::Table* t : tables)
        names << t->name();
    names << following;
    if (programExists()) {
        // The chain's own steps hold what it wrote: only the other windows follow.
        const wizard::OwnSave own;
        program().rowsStored(nom, names);
    }
}

namespace {

// What a table holds of the block: its entries, the statement that reads them for an
// object, and each entry's field among the table's declared ones (-1: none). Worked
// out once a table for the run: the entries and the schema do not change.
struct StoredEntries {
    std::vector<const StateField*> entries;
    QString sql;
    std::vector<int> fields;
};

const StoredEntries& storedEntries(const kv::Table& t)
{
    static std::map<QString, StoredEntries> byTable;
    const QString key = t.name().toLower();
    if (const auto it = byTable.find(key); it != byTable.end())
        return it->second;
    StoredEntries e;
    QStringList names;
    for (const StateField& entry : objectStateFields())
        if (entry.table.compare(t.name(), Qt::CaseInsensitive) == 0) {
            e.entries.push_back(&entry);
            names << entry.field;
            int found = -1;
            const std::vector<kv::FieldDef>& defs = t.def().fields;
            for (std::size_t i = 0; i < defs.size(); ++i)
                if (defs[i].name.compare(entry.field, Qt::CaseInsensitive) == 0)
                    found = int(i);
            e.fields.push_back(found);
        }
    e.sql = QStringLiteral("select \"%1\" from \"%2\"\nwhere Soot = :nom order by rowid")
                .arg(names.join(QStringLiteral("\", \"")), t.name());
    return byTable.emplace(key, std::move(e)).first->second;
}

} // namespace

bool objectStateStored(int nom, const std::vector<kv::Table*>& tables)
{
    // The window being left holds what was typed last: its table, the last of the
    // chain, is compared first, and the first difference answers.
    for (auto at = tables.rbegin(); at != tables.rend(); ++at) {
        kv::Table* t = *at;
        const StoredEntries& e = storedEntries(*t);
        kv::Query q(t->database());
        q.addSql(e.sql);
        q.bind(QStringLiteral("nom"), nom);
        q.open();
        if (q.eof())
            return false; // the save would give the object its row
        const std::vector<kv::FieldDef>& defs = t->def().fields;
        const QStringList keep = staleCopies(*t, nom); // a save would not write them
        for (std::size_t i = 0; i < e.entries.size(); ++i) {
            if (!keep.isEmpty() && keep.contains(e.entries[i]->field, Qt::CaseInsensitive))
                continue;
            const int f = e.fields[i];
            if (f < 0 || std::size_t(f) >= defs.size()
                || !holdsEntry(defs[std::size_t(f)], q.value(static_cast<int>(i)), *e.entries[i]))
                return false;
        }
    }
    return true;
}

TForm63::TForm63()
    : kv::Form("Form63")
{
    setCaption(QStringLiteral("Сохранение объекта"));
    setCentered(true);
    // The question left open when the selection leaves its object: answered now, while
    // the object's rows are still the current ones; Escape keeps both where they are.
    OnLeaveQuery = [this] {
        const QString window = request_.caller ? request_.caller->caption() : caption();
        switch (kv::askUnsavedData(kv::unsavedDataQuestion({window}))) {
        case kv::Answer::Yes:
            Button2Click();
            return !visible();
        case kv::Answer::No:
            Button1Click();
            return true;
        default:
            return false;
        }
    };

    // The same question as a door asks about the same data: its text names the window
    // and the object, its answers are those of every such question, in their order.
    setClientSize(440, 150);
    Label1 = new kv::Label(this, "Label1", QStringLiteral("Подтвердите сохранение новых введенных данных объекта"));
    Label1->setBounds(12, 10, 416, 84);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setBold(true);
    Label1->setFontColor(QColor(128, 0, 0)); // maroon
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Нет"));
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Да"));
    Button12 = new kv::Button(this, "Button12", QStringLiteral("Отмена"));
    int x = 30;
    for (const kv::QuestionAnswer& a : kv::questionAnswers(kv::kUnsavedDataAnswers)) {
        kv::Button* b = a.answer == kv::Answer::Yes ? Button2 : a.answer == kv::Answer::No ? Button1 : Button12;
        // Placed before its caption is set: a button with no size yet would be made and
        // measured for its old caption (its widget and the window's, at every start).
        b->setBounds(x, 104, 110, 32);
        b->setCaption(a.caption);
        x += 130;
    }

    const auto step = [this](const char* name) {
        auto* b = new kv::Button(this, name);
        b->setBounds(0, 0, 10, 10);
        b->hide();
        return b;
    };
    Button3 = step("Button3");
    Button4 = step("Button4");
    Button5 = step("Button5");
    Button6 = step("Button6");
    Button8 = step("Button8");
    Button9 = step("Button9");
    Button10 = step("Button10");
    Button11 = step("Button11");

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    // Escape and the close icon back out of the question as "Отмена" does: nothing is
    // saved and the window left comes back with everything typed.
    setCancelButton(Button12);
    OnCloseQuery = [this] {
        Button12Click();
        return false;
    };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button11->OnClick = [this] { Button11Click(); };
}

void TForm63::ask(int callerId, ObjectSaveRequest request)
{
    pv().saveCallerId = callerId;
    request_ = std::move(request);
    // Named as the object the window left was opened for; asked outside any window,
    // the selected object's.
    const kv::Form* caller = request_.caller;
    const QString owner = caller && !caller->owner().isEmpty() ? caller->owner() : objects::subject();
    const QString title = caller && !caller->owner().isEmpty() ? caller->ownerTitle()
                                                               : objects::subjectName(owner).value_or(QString());
    const kv::OwnerScope scope(owner, title);
    Label1->setCaption(kv::messageLines(kv::unsavedDataQuestion(caller ? QStringList{caller->caption()} : QStringList())));
    show();
}

std::vector<kv::Table*> TForm63::tablesFor(int callerId) const
{
    std::vector<kv::Table*> tables = objectSaveTables(callerId);
    if (tables.empty())
        return tables; // no such caller: nothing is written
    for (kv::Table* t : request_.alsoTables)
        if (std::find(tables.begin(), tables.end(), t) == tables.end())
            tables.push_back(t);
    return tables;
}

void TForm63::Button1Click()
{
    const ObjectSaveRequest done = std::exchange(request_, {});
    close();
    if (done.left)
        done.left();
}

void TForm63::Button12Click()
{
    const ObjectSaveRequest backedOut = std::exchange(request_, {});
    close();
    if (backedOut.caller)
        backedOut.caller->show();
}

void TForm63::Button2Click()
{
    // The block is written into the selected object's rows; with none selected (the
    // object was deleted meanwhile) nothing is written and the dialog stays open.
    if (!program().form1().objectSelected()) {
        kv::messages().showMessage(TForm1::kChooseObjectFirst);
        return;
    }
    bool written = true;
    switch (pv().saveCallerId) {
    case 2: Button3Click(); break;
    case 4: Button4Click(); break;
    case 6: Button5Click(); break;
    case 5: Button6Click(); break;
    case 9: Button8Click(); break;
    case 11: Button9Click(); break;
    case 12: Button10Click(); break;
    case 15: Button11Click(); break;
    default: written = false; break;
    }
    const ObjectSaveRequest done = std::exchange(request_, {});
    close();
    if (written && done.stored)
        done.stored();
    if (done.left)
        done.left();
}

void TForm63::saveFor(int callerId)
{
    writeObjectState(DM->mainNom->asInteger(), tablesFor(callerId));
}

void TForm63::Button3Click() { saveFor(2); }
void TForm63::Button4Click() { saveFor(4); }
void TForm63::Button5Click() { saveFor(6); }
void TForm63::Button6Click() { saveFor(5); }
void TForm63::Button8Click() { saveFor(9); }
void TForm63::Button9Click() { saveFor(11); }
void TForm63::Button10Click() { saveFor(12); }
void TForm63::Button11Click() { saveFor(15); }

void ConfirmObjectSave(int callerId, ObjectSaveRequest request)
{
    program().form63().ask(callerId, std::move(request));
}
