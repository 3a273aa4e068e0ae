#pragma once
// What a window holds typed for each object, where nothing of it is stored with the
// object: the cost sheets, tariffs and chosen equipment of a measure window live only
// in the window's fields. The window is one for the whole run, so without this the
// figures typed for one object would be what the next object's window opens with,
// and what its calculations and documents read.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

class Control;
class Form;

class TypedMemory {
public:
    // Takes what the window holds now as what it starts from for an object it has
    // held nothing for; `heldFor` is the object its fields belong to now.
    TypedMemory(Form& form, QString heldFor);

    Form& form() const { return form_; }
    // The object whose typed values the window's fields hold, or are to hold once it
    // is used (switchWhenUsed).
    const QString& heldFor() const { return due_ ? *due_ : heldFor_; }
    // The window goes on for `owner`: what its fields hold is kept for the object
    // they held it for, and what was kept for `owner` (or the start, for an object
    // never seen) is put back, no handler run. Nothing happens for the same object.
    void switchTo(const QString& owner);
    // The same for a window not shown, done only when the window is next used
    // (Holding::putHeldValuesIn): shown, reached for its fields, or one of its records
    // emptying its results. Until then its fields hold what they held.
    void switchWhenUsed(const QString& owner);
    // What the fields hold belongs to `to` now (the object was saved as a new one).
    void moveTo(const QString& to);
    // A value the window keeps outside its fields that belongs with them (a choice
    // made in a catalog, a flag that one was made): kept and put back with them.
    void keep(std::function<QString()> read, std::function<void(const QString&)> put);

    // The objects (held now or kept) for which a field holds what the user typed
    // there himself, other than what it held before he typed: what the program puts
    // in the window (its opening's figures, a calculation's results, a choice made in
    // a catalog) is not counted, nor a field typed back to what it held.
    QStringList typedFor() const;

    // Forgets what was kept for every object but the one held now (the objects were
    // replaced by a restore, so none of them comes back); what was kept for no object
    // (a catalog browsed as a tool) stays.
    void forgetOthers();
    // Forgets what was kept for the objects `gone` names (deleted); held now for one
    // of them, the fields stay as they are until the window goes on for another.
    void forget(const std::function<bool(const QString& owner)>& gone);

private:
    // Each field the user typed into, with what it held before he first typed there.
    using Typed = std::map<Control*, QString>;
    struct Values {
        std::vector<std::pair<Control*, QString>> fields;
        std::vector<QString> kept;
        Typed typed;
    };
    struct Kept {
        std::function<QString()> read;
        std::function<void(const QString&)> put;
    };
    Values read() const;
    void put(const Values& values) const;
    void putDueValuesIn();
    static bool differs(const Values& values);

    Form& form_;
    // The window's controls that hold a value, found among its first holdersOf_ components.
    mutable std::vector<Control*> holders_;
    mutable std::size_t holdersOf_ = 0;
    QString heldFor_;
    // The object the window is to be used for, its values not put in yet.
    std::optional<QString> due_;
    // For the object held now.
    Typed typed_;
    std::vector<Kept> keptValues_;
    Values start_;
    std::map<QString, Values> kept_;
};

} // namespace kv
