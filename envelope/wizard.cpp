#include "envelope/wizard.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "app/saf.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/calculated.h"
#include "platform/ui/datacontrols.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"
#include "platform/ui/messages.h"

#include <array>
#include <algorithm>
#include <map>
#include <typeinfo>
#include <memory>
#include <vector>
#include <utility>

namespace wizard {

namespace {

std::array<Step, kStepCount>& steps()
{
    static std::array<Step, kStepCount> table;
    return table;
}

std::array<std::function<void()>, kStepCount>& followAfterRestore()
{
    static std::array<std::function<void()>, kStepCount> table;
    return table;
}

std::array<std::function<void()>, kStepCount>& followWhileClosed()
{
    static std::array<std::function<void()>, kStepCount> table;
    return table;
}

kv::ListBox*& navigator()
{
    static kv::ListBox* list = nullptr;
    return list;
}

// The object the building calculation was last entered for; empty while its first
// window has not been made (a new program) or it was never entered.
QString& enteredFor()
{
    static QString subject;
    return subject;
}

bool validNumber(int number)
{
    return number >= 0 && number < kStepCount;
}

// What the user typed in each step's window, kept by the window's holding: for which
// object (objects::subject()) it was typed, empty when nothing is, and the window's
// inputs as the user's last change left it.
using Typed = kv::Holding::KeptInputs;

Typed& typedStep(int number)
{
    // A step with no window keeps nothing: what is written here is thrown away.
    static Typed none;
    if (kv::Form* w = steps()[static_cast<std::size_t>(number)].window)
        return w->holding().keptInputs();
    none = Typed{};
    return none;
}

bool isInput(kv::Component* c)
{
    // Labels and buttons, most of a window's controls, are told apart at once.
    const std::type_info& type = typeid(*c);
    if (type == typeid(kv::Label) || type == typeid(kv::Button))
        return false;
    if (auto* e = dynamic_cast<kv::Edit*>(c))
        return !e->readOnly();
    if (auto* m = dynamic_cast<kv::Memo*>(c))
        return !m->readOnly();
    // A grid's row is a choice (the settlement of the microclimate step).
    return dynamic_cast<kv::CheckBox*>(c) || dynamic_cast<kv::ComboBox*>(c) || dynamic_cast<kv::ListBox*>(c)
           || dynamic_cast<kv::RadioButton*>(c) || dynamic_cast<kv::RadioGroup*>(c)
           || dynamic_cast<kv::DataGrid*>(c);
}

QVariant inputState(kv::Component* c)
{
    if (auto* e = dynamic_cast<kv::Edit*>(c))
        return e->text();
    if (auto* m = dynamic_cast<kv::Memo*>(c))
        return m->text();
    if (auto* b = dynamic_cast<kv::CheckBox*>(c))
        return b->checked();
    if (auto* r = dynamic_cast<kv::RadioButton*>(c))
        return r->checked();
    if (auto* g = dynamic_cast<kv::RadioGroup*>(c))
        return g->itemIndex();
    if (auto* combo = dynamic_cast<kv::ComboBox*>(c))
        return combo->itemIndex();
    if (auto* list = dynamic_cast<kv::ListBox*>(c))
        return list->itemIndex();
    if (auto* grid = dynamic_cast<kv::DataGrid*>(c))
        return grid->currentRow();
    return {};
}

// Puts back one input as the user left it. The step's own handlers run as they do
// for any change from code; one that refuses the value leaves the field as it is.
void restoreInput(kv::Component* c, const QVariant& v)
{
    try {
        if (auto* e = dynamic_cast<kv::Edit*>(c))
            e->setText(v.toString());
        else if (auto* m = dynamic_cast<kv::Memo*>(c))
            m->setText(v.toString());
        else if (auto* b = dynamic_cast<kv::CheckBox*>(c))
            b->setChecked(v.toBool());
        else if (auto* r = dynamic_cast<kv::RadioButton*>(c)) {
            if (v.toBool())
                r->setChecked(true);
        } else if (auto* g = dynamic_cast<kv::RadioGroup*>(c))
            g->setItemIndex(v.toInt());
        else if (auto* combo = dynamic_cast<kv::ComboBox*>(c)) {
            if (v.toInt() < combo->count())
                combo->setItemIndex(v.toInt());
        } else if (auto* list = dynamic_cast<kv::ListBox*>(c)) {
            if (v.toInt() < list->count())
                list->setItemIndex(v.toInt());
        }
        // A grid's row is left as it stands: what the step before hands on never moves it.
    } catch (const ProgramError&) {
    }
}

// An input of step `number`'s window whose change is what the user typed there.
bool holdsTyping(int number, kv::Component* c)
{
    const std::function<bool(const kv::Component*)>& holds = steps()[static_cast<std::size_t>(number)].kept.holds;
    return holds ? holds(c) : isInput(c);
}

void captureInputs(int number, kv::Form& w, Typed& t)
{
    t.inputs.clear();
    for (kv::Component* c : w.components())
        if (holdsTyping(number, c))
            t.inputs.emplace_back(c, inputState(c));
}

// A change of an input of step window `w` is the user's when it comes of an action
// in that window, or in a window it opened for the same object (a material chosen
// from the catalog): the step keeps it. What the program sets there from elsewhere
// (another step handing on, the navigator's replay, the main window's menu, a
// refill) is not.
bool userChange(const kv::Form& w)
{
    const kv::Form* origin = kv::userActionOrigin();
    if (origin == &w)
        return true;
    if (!origin || origin->owner().isEmpty() || origin->owner() != w.owner())
        return false;
    if (navigator() && origin == &navigator()->form())
        return false;
    for (const Step& s : steps())
        if (s.window == origin)
            return false;
    return true;
}

// A change of an input of step `number`'s window made by the user is noted for the
// object with the window's inputs as it left them.
void noteTyping(int number, kv::Form& w)
{
    for (kv::Component* c : w.components()) {
        kv::Control* control = c->asControl();
        if (!control || !holdsTyping(number, c))
            continue;
        control->watchState([number, &w] {
            if (!userChange(w) || window(number) != &w)
                return;
            Typed& t = typedStep(number);
            t.subject = objects::subject();
            captureInputs(number, w, t);
        });
    }
}

// Set while a step is left because its object stops being the selected one: its
// "Выход" asks at once and says whether the user stayed.
bool* leavingStayed = nullptr;

// Leaving step window `w` for another object: its own "Выход", answered at once.
bool mayLeaveStep(kv::Form& w)
{
    kv::Button* exit = nullptr;
    for (kv::Component* c : w.components())
        if (auto* b = dynamic_cast<kv::Button*>(c); b && b->caption() == QStringLiteral("Выход"))
            exit = b;
    if (!exit || !exit->OnClick)
        return true;
    bool stayed = false;
    bool* const outer = std::exchange(leavingStayed, &stayed);
    try {
        exit->OnClick();
    } catch (...) {
        leavingStayed = outer;
        throw;
    }
    leavingStayed = outer;
    return !stayed && !w.visible();
}

} // namespace

void registerStep(int number, const Step& s)
{
    if (!validNumber(number))
        return;
    steps()[static_cast<std::size_t>(number)] = s;
    // Leaving a step for another object asks as its "Выход" does.
    if (kv::Form* w = s.window) {
        w->OnLeaveQuery = [w] { return mayLeaveStep(*w); };
        typedStep(number) = Typed{};
        if (!s.kept.pending && s.kept.copy)
            noteTyping(number, *w);
    }
    if (!s.record)
        return;
    if (const Step* before = step(number - 1); before && before->record)
        s.record->dependsOn(*before->record);
    if (const Step* after = step(number + 1); after && after->record)
        after->record->dependsOn(*s.record);
}

void unregisterStep(int number, kv::Form* window)
{
    if (validNumber(number) && steps()[static_cast<std::size_t>(number)].window == window) {
        steps()[static_cast<std::size_t>(number)] = Step{};
        followAfterRestore()[static_cast<std::size_t>(number)] = {};
        followWhileClosed()[static_cast<std::size_t>(number)] = {};
        if (number == 0)
            enteredFor().clear();
    }
}

const Step* step(int number)
{
    if (!validNumber(number))
        return nullptr;
    const Step& s = steps()[static_cast<std::size_t>(number)];
    return s.window ? &s : nullptr;
}

kv::Form* window(int number)
{
    const Step* s = step(number);
    return s ? s->window : nullptr;
}

void setNavigatorList(kv::ListBox* list)
{
    navigator() = list;
}

int navigatorIndex()
{
    return navigator() ? navigator()->itemIndex() : -1;
}

bool mayShow(int number)
{
    return pv().wizardStopMode != 1 || navigatorIndex() <= number;
}

bool showStep(int number)
{
    kv::Form* w = window(number);
    if (!w)
        return false;
    if (mayShow(number))
        w->show();
    return true;
}

bool keepsTyped(int number)
{
    const Step* s = step(number);
    if (!s)
        return false;
    if (s->kept.pending)
        return s->kept.pending();
    // Typed for the selected object, in a window open for it (a step window shown by
    // no object's road belongs to whichever object is selected).
    const QString& subject = typedStep(number).subject;
    const QString& owner = s->window->owner();
    return !subject.isEmpty() && subject == objects::subject() && (owner.isEmpty() || owner == subject);
}

namespace {

bool anyStepKeepsTyped()
{
    for (int n = 0; n < kStepCount; ++n)
        if (keepsTyped(n))
            return true;
    return false;
}

} // namespace

void setFollowAfterRestore(int number, std::function<void()> follow)
{
    if (validNumber(number))
        followAfterRestore()[static_cast<std::size_t>(number)] = std::move(follow);
}

void setFollowWhileClosed(int number, std::function<void()> follow)
{
    if (validNumber(number))
        followWhileClosed()[static_cast<std::size_t>(number)] = std::move(follow);
}

void followSavedElsewhere(int number, const std::function<void()>& load)
{
    const Step* s = step(number);
    if (!s || s->kept.pending) {
        load();
        return;
    }
    const Typed before = typedStep(number);
    const bool typed = keepsTyped(number);
    // Put back however the load ends: a load stopped half-way is no typing either.
    struct Settle {
        const Step& step;
        int number;
        const Typed& before;
        bool typed;
        ~Settle()
        {
            if (typed)
                captureInputs(number, *step.window, typedStep(number));
            else
                typedStep(number) = before;
        }
    } settle{*s, number, before, typed};
    load();
}

void dropTyped()
{
    for (int n = 0; n < kStepCount; ++n)
        typedStep(n) = Typed{};
}

void enterFor(const QString& subject)
{
    enteredFor() = subject;
}

void refillStep(int number)
{
    if (enteredFor().isEmpty() || enteredFor() != objects::subject())
        return;
    const Step* s = step(number);
    if (!s || !s->refill)
        return;
    // A window keeping its own typed values decides in its refill what it keeps.
    if (!s->kept.pending && keepsTyped(number)) {
        // What the step before handed on is set over by what the user typed here.
        const std::vector<std::pair<kv::Component*, QVariant>> inputs = typedStep(number).inputs;
        for (const auto& [c, v] : inputs)
            if (inputState(c) != v)
                restoreInput(c, v);
        if (const std::function<void()>& follow = followAfterRestore()[static_cast<std::size_t>(number)])
            follow();
        return;
    }
    s->refill();
    typedStep(number) = Typed{};
}

namespace {
bool ownSave = false;

bool laterStepShown(int number)
{
    for (int n = number + 1; n < kStepCount; ++n)
        if (const Step* s = step(n); s && s->window->visible())
            return true;
    return false;
}
} // namespace

OwnSave::OwnSave()
    : outer_(std::exchange(ownSave, true))
{
}

OwnSave::~OwnSave() { ownSave = outer_; }

void followStoredRows(int nom, const QStringList& tables)
{
    if (ownSave || !DM || DM->main->isEmpty() || DM->mainNom->asInteger() != nom)
        return;
    for (int n = 0; n < kStepCount; ++n) {
        const Step* s = step(n);
        if (!s || !s->window || s->kept.table.isEmpty() || !tables.contains(s->kept.table, Qt::CaseInsensitive))
            continue;
        if (!s->window->visible()) {
            // Walked past in this walk of the object (a later step is shown): what it
            // handed on is followed before the steps shown take it. A chain left alone
            // keeps what it calculated; the next walk loads the stored rows.
            if (const std::function<void()>& follow = followWhileClosed()[static_cast<std::size_t>(n)];
                follow && enteredFor() == objects::subject() && laterStepShown(n))
                follow();
            continue;
        }
        // A step that follows what is saved elsewhere itself (the monthly step keeps its
        // results of the year it calculated from) does so; the others refill.
        if (const std::function<void()>& follow = followAfterRestore()[static_cast<std::size_t>(n)];
            follow && enteredFor() == objects::subject())
            follow();
        else
            refillStep(n);
    }
}

void back(int number, kv::Form& own)
{
    if (kv::Form* previous = window(number - 1))
        previous->show();
    own.close();
}

void exitWithSave(int callerId, kv::Form& own, const std::function<void()>& stateCopy,
                  const std::function<void()>& left)
{
    pv().saveCallerId = callerId;
    // Values typed in a later window and kept there go into the block too, so that
    // "ДА" stores them with the rest; one that cannot be stored is named with its
    // window, as the window's own state copy names its field.
    ObjectSaveRequest request;
    std::vector<std::function<void()>> keptStored;
    try {
        stateCopy();
        for (int n = 0; n < kStepCount; ++n) {
            const Step& s = steps()[static_cast<std::size_t>(n)];
            if (!s.window || s.window == &own || !s.kept.copy || !keepsTyped(n))
                continue;
            try {
                s.kept.copy();
            } catch (const ProgramError& e) {
                throw ProgramError(s.window->caption() + QStringLiteral(": ") + e.message());
            }
            request.alsoTables.push_back(DM->table(s.kept.table));
            keptStored.push_back(s.kept.stored);
        }
    } catch (const ProgramError&) {
        // The window holds what cannot be stored as it stands, and can still be left.
        // With nothing typed by the user there is nothing to lose: it is left. Else
        // "Да" says why it cannot be stored and stays, "Нет" leaves it unsaved,
        // Escape stays.
        if (!anyStepKeepsTyped()) {
            own.close();
            if (left)
                left();
            return;
        }
        const kv::Answer a = kv::askUnsavedData(kv::unsavedDataQuestion({own.caption()}));
        if (a == kv::Answer::Yes)
            throw;
        if (a != kv::Answer::No) {
            if (leavingStayed)
                *leavingStayed = true;
            return;
        }
        own.close();
        dropTyped();
        if (left)
            left();
        return;
    }
    request.caller = &own;
    // Stored: what was typed in the steps is the object's row now. Left without
    // storing ("НЕТ"): the user dropped it, and the steps load the stored rows again.
    const auto wasStored = std::make_shared<bool>(false);
    request.stored = [keptStored, wasStored] {
        *wasStored = true;
        for (const std::function<void()>& f : keptStored)
            if (f)
                f();
        dropTyped();
    };
    request.left = [left, wasStored] {
        if (!*wasStored)
            dropTyped();
        if (left)
            left();
    };

    // Nothing the user typed in the chain for the object: what the steps hold beyond
    // its stored rows is worked out from them again at the next walk, so leaving loses
    // nothing and asks nothing.
    if (!anyStepKeepsTyped()) {
        own.close();
        request.left();
        return;
    }
    // The dispatcher writes the per-object tables of the chain up to this window. When
    // they hold all of it already, nothing would be lost: no question.
    if (program().form1().objectSelected() && !DM->main->isEmpty()) {
        std::vector<kv::Table*> tables = objectSaveTables(callerId);
        tables.insert(tables.end(), request.alsoTables.begin(), request.alsoTables.end());
        if (!tables.empty() && objectStateStored(DM->mainNom->asInteger(), tables)) {
            own.close();
            request.stored();
            request.left();
            return;
        }
    }
    if (leavingStayed) {
        // The selection is leaving the object: the question is answered now, while the
        // object's rows are still the current ones.
        const kv::Answer a = kv::askUnsavedData(kv::unsavedDataQuestion({own.caption()}));
        if (a != kv::Answer::Yes && a != kv::Answer::No) {
            *leavingStayed = true;
            return;
        }
        if (a == kv::Answer::Yes) {
            std::vector<kv::Table*> tables = objectSaveTables(callerId);
            tables.insert(tables.end(), request.alsoTables.begin(), request.alsoTables.end());
            writeObjectState(DM->mainNom->asInteger(), tables);
            request.stored();
        }
        own.close();
        request.left();
        return;
    }
    ConfirmObjectSave(callerId, std::move(request));
    own.close();
}

void replay(int k)
{
    if (!validNumber(k))
        return;
    // The replay loads the object afresh, as the building calculation does; the
    // main window shows step 0 itself when it is the chosen item.
    TForm1& main = program().form1();
    main.N10Click();
    if (!main.objectSelected())
        return;
    for (int j = 0; j < k; ++j) {
        const Step* s = step(j);
        if (!s)
            return;
        bool ok = false;
        try {
            ok = s->next();
        } catch (...) {
            s->window->show();
            throw;
        }
        if (!ok) {
            // The step refused with its message; what follows would open with
            // values it did not update.
            s->window->show();
            return;
        }
        if (!step(j + 1)) {
            // The chain cannot go on past this window: it is the furthest reached.
            s->window->show();
            return;
        }
    }
}

ObjectRow::ObjectRow(kv::Table& table) : table_(table)
{
    TDM& dm = *DM;
    if (dm.main->isEmpty())
        return;
    exists_ = true;
    const int nom = dm.mainNom->asInteger();
    own_ = (!table.isEmpty() && table.field(QStringLiteral("Soot")).asInteger() == nom) ||
           table.locate(QStringLiteral("Soot"), {nom}, false);
    if (!own_)
        fresh_ = objects::defaultRow(table, nullptr, QVariant());
}

QVariant ObjectRow::value(const QString& field) const
{
    if (own_)
        return table_.field(field).value();
    for (const auto& [name, v] : fresh_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return v;
    return QVariant();
}

QString ObjectRow::text(const QString& field) const
{
    if (own_)
        return table_.field(field).asString();
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return kv::floatToStr(v.toDouble());
    return v.toString();
}

namespace {

QString rowsAsText(kv::Query& q)
{
    QStringList rows;
    const int columns = q.columns().size();
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i) {
            const QVariant v = q.value(i);
            row << (v.isNull() ? QStringLiteral("-")
                    : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                       : v.toString());
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

QString storedFigures(const QString& table, const QStringList& fields)
{
    TDM& dm = *DM;
    if (dm.main->isEmpty())
        return {};
    // Compared after every user action: read again only once the table was written
    // or another object is current; the statement is made once for each table and
    // list of fields.
    struct Read {
        QStringList fields;
        QString select;
        kv::StoredRead stored;
    };
    static std::map<QString, std::vector<std::unique_ptr<Read>>> reads;
    std::vector<std::unique_ptr<Read>>& ofTable = reads[table];
    auto it = std::find_if(ofTable.begin(), ofTable.end(), [&fields](const auto& r) {
        return r->fields.constBegin() == fields.constBegin() || r->fields == fields;
    });
    if (it == ofTable.end()) {
        const QString name = dm.table(table)->name();
        ofTable.push_back(std::make_unique<Read>(
            Read{fields,
                 QStringLiteral("select \"%1\" from \"%2\" where Soot = :nom").arg(fields.join(QStringLiteral("\", \"")), name),
                 kv::StoredRead(QStringList{name})}));
        it = ofTable.end() - 1;
    }
    const QString& select = (*it)->select;
    kv::StoredRead& stored = (*it)->stored;
    const int nom = dm.mainNom->asInteger();
    return stored.read(dm.database(), QString::number(nom), [&dm, &select, nom] {
        kv::Query q(dm.database());
        q.addSql(select);
        q.bind(QStringLiteral("nom"), nom);
        q.open();
        return rowsAsText(q);
    });
}

QString settlementClimate(const QString& name)
{
    TDM& dm = *DM;
    // Compared after every user action: read again only once the catalog was written
    // or another settlement is named.
    static kv::StoredRead stored(QStringList{dm.kl->name()});
    return stored.read(dm.database(), name, [&dm, &name] {
        kv::Query q(dm.database());
        q.addSql(QStringLiteral("select txp92, ts8, pr8, rkf, IX, X, XI, XII, I, II, III, IV, V from \"%1\" "
                                "where nas = :name")
                     .arg(dm.kl->name()));
        q.bind(QStringLiteral("name"), name);
        q.open();
        return rowsAsText(q);
    });
}

StoredCopy::StoredCopy(QString table, QString field, std::function<QString()> shown)
    : table_(std::move(table))
    , field_(std::move(field))
    , shown_(std::move(shown))
{
    registerCopiedFields(
        table_, {field_}, [this](int nom) { return copyIsStored(nom); },
        [this](int nom) {
            if (!DM->main->isEmpty() && DM->mainNom->asInteger() == nom)
                take();
        });
}

StoredCopy::~StoredCopy() { unregisterCopiedFields(table_, {field_}); }

QString StoredCopy::stored() const { return storedFigures(table_, {field_}); }

void StoredCopy::take()
{
    TDM& dm = *DM;
    nom_ = dm.main->isEmpty() ? 0 : dm.mainNom->asInteger();
    stored_ = nom_ == 0 ? QString() : stored();
    shownText_ = shown_();
}

void StoredCopy::drop()
{
    nom_ = 0;
    stored_.clear();
    shownText_.clear();
}

void StoredCopy::takeWhereStored()
{
    const TDM& dm = *DM;
    if (dm.main->isEmpty())
        return;
    // One row, one column, as storedFigures reads it: a number in its own notation.
    const QString row = stored();
    const QString shown = shown_();
    bool number = false;
    const double value = row.toDouble(&number);
    if (row == shown || (number && kv::floatToStr(value) == shown))
        take();
}

bool StoredCopy::isCopy() const { return nom_ != 0 && shown_() == shownText_; }

bool StoredCopy::storedAnew() const
{
    const TDM& dm = *DM;
    return isCopy() && !dm.main->isEmpty() && dm.mainNom->asInteger() == nom_ && stored() != stored_;
}

bool StoredCopy::copyIsStored(int nom) const
{
    if (!isCopy() || nom != nom_)
        return true;
    const TDM& dm = *DM;
    if (dm.main->isEmpty() || dm.mainNom->asInteger() != nom)
        return true; // not the object shown: nothing to tell
    return stored() == stored_;
}

} // namespace wizard
