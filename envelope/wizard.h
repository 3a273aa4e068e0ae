#pragma once
// The step protocol of the building-calculation wizard. Nine windows form one
// chain, steps 0 … 8: microclimate TForm2, normative resistances TForm4, windows
// and areas TForm6, layered constructions TForm5, building characteristic TForm7,
// monthly consumption TForm9, insulation measures TForm11, measures list TForm12
// and the technical-economic window TForm15. The user walks it with "Далее",
// "Назад" and "Выход"; the navigator TForm51 replays it up to a chosen window.
//
// Each step window registers itself here when it is created (and is removed when
// it is destroyed): its window, its "Далее" and how it loads its own inputs from
// its per-object table. The protocol then needs no knowledge of the windows
// themselves, and a window of a later step joins the chain by registering.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace kv {
class CalculationRecord;
class Component;
class Form;
class ListBox;
class Table;
}

namespace wizard {

constexpr int kStepCount = 9;

struct Step {
    kv::Form* window = nullptr;
    // The "Далее" of the step, as the user's button runs it. False when the step
    // refused (its validation failed; the message has been shown) and opened nothing.
    std::function<bool()> next;
    // Loads the window's inputs from the current object's row of its table (the
    // refill the previous step's "Далее" runs while a stored object is open).
    std::function<void()> refill;
    // What the step hands on: its record depends on the record of the step before
    // (and the next step's on it), whatever order the windows are made in, so a
    // step's results stand only while every step before stands.
    kv::CalculationRecord* record = nullptr;
    // What the user typed in the step for the object stays across "Назад", "Далее",
    // the navigator and "Расчет здания" until it is stored or a question the user
    // answered drops it, and the save of any step's "Выход" (or of a door's question)
    // stores it as well: what was typed is the object's. A step names here its state
    // copy and its table; the wizard itself notes what the user changed in the step's
    // window (a change made in an action of that window) and then runs no refill over
    // it. A window that keeps its typed values itself (the technical-economic window)
    // also tells whether they are pending and when they are stored.
    struct Kept {
        std::function<bool()> pending; // typed for the current object and not stored;
                                       // unset: the wizard's own note of the user's changes
        std::function<void()> copy;    // its state copy into the block; throws as that does
        QString table;                 // the per-object table the values go to
        std::function<void()> stored;  // the values are the object's stored ones now
        // The controls whose change is the user's typing for the object, where not
        // every input of the window is (unset: each editable one): what a "Выход" or a
        // door would not store is no typing to ask about.
        std::function<bool(const kv::Component*)> holds = {};
    } kept{};
};

// Registration by the step windows' constructors and destructors.
void registerStep(int number, const Step& step);
void unregisterStep(int number, kv::Form* window);

// The registered step, nullptr when that window is not part of the program.
const Step* step(int number);
kv::Form* window(int number);

// The navigator's list of the nine windows (set by the navigator window while it exists).
void setNavigatorList(kv::ListBox* list);
// The item chosen in the navigator's list: -1 when none is chosen (or there is no
// navigator).
int navigatorIndex();

// The stop rule: the window of step `number` may be shown by the "Далее" before it
// unless the navigator replays the chain to an earlier item (stop mode on and the
// list's item index above `number`).
bool mayShow(int number);

// "Далее" of step `number` − 1 reaching step `number`: shows its window under the
// stop rule. False when that step's window is not part of the program; the calling
// step then stays open, since the chain cannot go on from it.
bool showStep(int number);

// The building calculation was entered for the selected object (its "Расчет здания",
// which loads the object's stored choices into the first step): the steps load their
// inputs from that object's rows as the chain is walked.
void enterFor(const QString& subject);
// Runs the refill of step `number` while the chain walks the object it was entered
// for and that object is the selected one, unless the user typed in that step for it
// since it was last filled or stored: what was typed stays.
void refillStep(int number);

// Another window stored fields of object `nom`'s rows of `tables`: each step shown now
// whose table is among them refills from the stored row, where the chain walks that
// object and nothing is typed in the step, so that it shows what is stored and its
// later save writes nothing back over it; a step walked past follows as
// setFollowWhileClosed gives, before the steps after it. A save of the chain itself is not followed
// (its steps hold what it wrote): it runs inside an OwnSave.
void followStoredRows(int nom, const QStringList& tables);
class OwnSave {
public:
    OwnSave();
    ~OwnSave();
    OwnSave(const OwnSave&) = delete;
    OwnSave& operator=(const OwnSave&) = delete;

private:
    bool outer_;
};

// True when the user changed step `number`'s window for the current object since it
// was last filled from the object's row, stored, or dropped.
bool keepsTyped(int number);
// A step whose window also shows what another window stores: `follow` runs after the
// step's typed values were put back in place of its refill, so that it takes in what
// that window saved since (the later save stands over the copy the step held). Set
// after registerStep; unregisterStep drops it.
void setFollowAfterRestore(int number, std::function<void()> follow);
// A step walked past (its window closed while the chain walks its object on from a
// later step, shown) whose values the steps after it take at its "Далее": `follow`
// runs when another window stored fields of the step's table for that object, before
// the steps shown follow, so that what it shows on "Назад" and hands on is what is
// stored where it only showed the row. What the later steps took on from it then ends
// with its record, as after the user's change. Set after registerStep; unregisterStep
// drops it.
void setFollowWhileClosed(int number, std::function<void()> follow);
// Step `number`'s window takes in, by `load`, what another window saved. That is no
// typing of the user's, whatever action it comes in: a step that kept nothing typed
// keeps nothing, and one that did keeps its values as the window then shows them, so
// that putting them back never brings the old copy back.
void followSavedElsewhere(int number, const std::function<void()>& load);
// What the user typed in the steps is no longer kept: the next refill loads the
// stored rows (the user answered "НЕТ" to the question that named it).
void dropTyped();

// "Назад" of step `number`: shows the previous step's window and closes `own`.
void back(int number, kv::Form& own);

// "Выход": saveCallerId := callerId, the window's state copy and that of every step
// keeping typed values not yet stored, then the save dispatcher's question and the
// window closed. The question is asked only when saving would change the object's
// rows; otherwise nothing would be lost and the window is simply left. "ДА" stores
// the caller's tables and those of the kept values; Escape brings the window back.
// `left` runs once the window is left for good (saved, "НЕТ", or nothing to save).
// A state copy that fails (a field that is not a number) cannot be stored: the
// question is asked all the same, "Да" shows the refusal naming the field and the
// window stays, "НЕТ" leaves it without saving, Escape stays.
void exitWithSave(int callerId, kv::Form& own, const std::function<void()>& stateCopy,
                  const std::function<void()>& left = {});

// The navigator replay of item k (0 … 8): loads the object into step 0 (the main
// window's building calculation), then runs the "Далее" of steps 0 … k − 1 in
// order; the last one shows the window of step k. A step that refuses or fails
// ends the replay there: its window is shown with its message, and no later
// window is opened with values that step did not update. Where the chain ends
// at a window not yet in the program, the furthest window reached is shown.
void replay(int k);

// The current object's row of a step's table, as the step's window loads it. The
// object's own row is found by its number wherever the table stands; an object
// without one (a saved heating analysis creates objects with main's row only) reads
// what object creation writes for a new object, never the row of the object shown
// before. With no current object at all, exists() is false.
class ObjectRow {
public:
    explicit ObjectRow(kv::Table& table);
    bool exists() const { return exists_; }
    bool own() const { return own_; }
    QVariant value(const QString& field) const; // null when the field holds nothing
    QString text(const QString& field) const;   // as a field shows it: "" for nothing
private:
    kv::Table& table_;
    bool exists_ = false;
    bool own_ = false;
    std::vector<std::pair<QString, QVariant>> fresh_;
};

// Figures a step reads from a table rather than from its own fields, as text for its
// calculation record (kv::CalculationRecord::watch): read from the file, so that no
// table's cursor moves while the records look at them after each user action.
// The current object's row of a per-object table, the fields named; "" when the
// object has none.
QString storedFigures(const QString& table, const QStringList& fields);
// The climate of a settlement as the catalog kl holds it (the rows of that name).
QString settlementClimate(const QString& name);

// A field of the object's rows that another window stores as well (the heating
// analysis the settlement, the design outdoor temperature, the season's mean and days,
// the indoor temperature and the volume), which a step shows as it took it from the
// object's row, or as it follows from the settlement so taken. Registered with the save
// dispatcher: the building calculation's save writes it while the step shows something
// else than it took (the user's own value), or while the row still holds what it held
// when the copy was taken; once another window has saved the field anew, the copy is
// not written back. After the calculation's save wrote the field, what it wrote is the
// copy: its next save keeps what another window stores later.
class StoredCopy {
public:
    // `shown`: the step's control text the field's value is taken from.
    StoredCopy(QString table, QString field, std::function<QString()> shown);
    ~StoredCopy();
    StoredCopy(const StoredCopy&) = delete;
    StoredCopy& operator=(const StoredCopy&) = delete;

    // The step shows the field as it follows from the current object's row now.
    void take();
    // The step holds a value of its own (the user chose it there): the save writes it.
    void drop();
    // The step shows what it took, unchanged.
    bool isCopy() const;
    // The step shows what it took, and another window has stored the field anew since.
    bool storedAnew() const;
    // Taken where the step shows what the current object's row holds now; a step that
    // follows a stored row only in part (what the step before hands on stays) keeps the
    // copy of what it shows, so that the save still leaves what was stored since.
    void takeWhereStored();

private:
    bool copyIsStored(int nom) const;
    QString stored() const;
    QString table_;
    QString field_;
    std::function<QString()> shown_;
    int nom_ = 0; // the object the copy was taken for; 0: none
    QString stored_;
    QString shownText_;
};

} // namespace wizard
