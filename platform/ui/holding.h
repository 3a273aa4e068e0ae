#pragma once
// What a window holds for what it was opened for, in one place. Every window has one
// holding; a figure of one object or one window is kept in the holding of the window
// it belongs to, never in a value the whole program shares, so that what a window
// shows, asks about and saves is decided by that window alone. The holding keeps:
//
// - what the window was opened for: an object, or nothing (a tool, a catalog, the
//   templates, the main window);
// - which stored fields of the object's rows it shows and which its save writes,
//   declared once (its StoredFields, and the fields it declares here by hand): the
//   program lists every window's declarations from here;
// - what was typed there and is not stored: the window's saved states (SavedState,
//   each StoredFields' included), and the inputs typed in a step of the building
//   calculation kept while the step is walked past;
// - what is stored nowhere (the measure windows' costs and equipment): its typed
//   memory, kept per object while the program runs.
//
// The doors (a deletion, a restore, the selection moved, a copy saved as a new
// object) and another window's save of the object's rows reach every window through
// its holding alike.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

class Component;
class Control;
class Form;
class SavedState;
class StoredFields;
class TypedMemory;

// A stored field a window shows or its save writes, as the program lists them.
struct FieldUse {
    QString table;
    QString field;
    // The control showing it; nullptr where no one control does (a mark the save
    // writes beside what is shown).
    Control* control = nullptr;
    bool shown = true;
    bool written = true;
};

class Holding {
public:
    explicit Holding(Form& form);
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

    Form& form() const { return form_; }

    // What the window was opened for: the object (as the program names it) and its
    // name as the user knows it; both empty for a window of no object.
    const QString& owner() const { return owner_; }
    const QString& ownerTitle() const { return ownerTitle_; }
    // True when the title changed.
    bool setOwner(const QString& owner, const QString& title);

    // The stored fields the window declares besides its StoredFields (a field shown
    // only, a block of a step); added to what its StoredFields declare.
    void declare(FieldUse use);
    // Every stored field the window shows or writes: its StoredFields' fields first (a
    // field kept with the same value by the save written and not shown), then the
    // fields declared by hand, in the order declared.
    std::vector<FieldUse> fieldUses() const;

    // The object whose data the window was filled with is gone: each saved state
    // forgets its mark, and the inputs kept typed are dropped.
    void forgetTyped();
    // forgetTyped() in every window.
    static void forgetTypedInEveryWindow();

    // The inputs the user typed in the window for one object and that are stored
    // nowhere yet, kept across the window's closing (the building calculation's steps,
    // walked with "Назад" and "Далее"): the object they were typed for (empty: none)
    // and each input as his last change left it.
    struct KeptInputs {
        QString subject;
        std::vector<std::pair<Component*, QVariant>> inputs;
    };
    KeptInputs& keptInputs() { return keptInputs_; }
    const KeptInputs& keptInputs() const { return keptInputs_; }

    // What the window does when another window's save stored fields of object `nom`'s
    // rows of `tables` (Program::rowsStored runs it in every window): where it is open
    // for that object, a stored field it shows with nothing typed there shows the
    // stored value, so that its own save never writes back what it showed before.
    using RowsStored = std::function<void(int nom, const QStringList& tables)>;
    void whenRowsStored(RowsStored follow) { rowsStored_.push_back(std::move(follow)); }
    void rowsStored(int nom, const QStringList& tables) const;
    // What the window drops of an object gone (`nom`; -1: every object, replaced by a
    // restore) that it keeps outside its fields; run once the windows opened for the
    // objects gone are closed.
    void whenObjectGone(std::function<void(int nom)> drop) { objectGone_.push_back(std::move(drop)); }
    void objectGone(int nom) const;

    // What is stored nowhere, kept per object (or per purpose) while the program
    // runs: made once, taking what the window holds now as what it holds for
    // `heldFor`; `named` says what it is where a door names what would be lost.
    TypedMemory& keepPerObject(const QString& heldFor, QString named);
    TypedMemory* memory() const { return memory_.get(); }
    const QString& memoryNamed() const { return memoryNamed_; }

    // What the memory holds for the object the window is to be used for, not put in
    // yet (TypedMemory::switchWhenUsed): put in before the window is shown, before one
    // of its records empties its results, and by whatever reaches the window for its
    // fields. A window not used for another object pays nothing when the selection
    // moves.
    void setHeldValuesDue(std::function<void()> putIn) { heldValuesDue_ = std::move(putIn); }
    void putHeldValuesIn();

private:
    friend class SavedState;
    friend class StoredFields;
    void add(SavedState* state);
    void remove(SavedState* state);
    void add(const StoredFields* fields);
    void remove(const StoredFields* fields);

    Form& form_;
    QString owner_;
    QString ownerTitle_;
    std::vector<SavedState*> states_;
    std::vector<const StoredFields*> storedFields_;
    std::vector<FieldUse> declared_;
    KeptInputs keptInputs_;
    std::unique_ptr<TypedMemory> memory_;
    QString memoryNamed_;
    std::function<void()> heldValuesDue_;
    std::vector<RowsStored> rowsStored_;
    std::vector<std::function<void(int)>> objectGone_;
};

} // namespace kv
