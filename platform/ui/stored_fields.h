#pragma once
// A window's stored fields, declared once: each control and the stored field it shows
// and its save writes. The window's fill shows each field's stored value; its question
// on leaving asks about what was typed since; its save writes a field only where the
// window holds something of its own for it (typed since it was filled or stored, or a
// value the window put there itself, a default or a result, other than what is
// stored); and once another window has stored one of the fields, the window shows the
// stored value where nothing was typed there. So where two windows show one stored
// field, the later save never writes back what a window only showed.
#include "platform/ui/unsaved.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <vector>

namespace kv {

class Control;
class Form;
class Holding;

struct StoredField {
    Control* control = nullptr;
    // The table whose row of the window's object holds the field, and the field; an
    // empty table: the control is stored nowhere and only asked about on leaving.
    QString table;
    QString field;
    // A second field the save keeps with the same value (none when empty).
    QString alsoTable;
    QString alsoField;
};

class StoredFields {
public:
    // A field's stored value for the window's object; invalid when the object has no
    // row there (or the window is for no stored object).
    using Read = std::function<QVariant(const StoredField&)>;

    // What each control holds (Control::heldValue) is what the question compares. The
    // declaration is kept by the window's holding, where the program lists it.
    StoredFields(Form& window, std::vector<StoredField> fields);
    ~StoredFields();
    StoredFields(const StoredFields&) = delete;
    StoredFields& operator=(const StoredFields&) = delete;

    const std::vector<StoredField>& fields() const { return fields_; }
    // The position of a field in the declaration (its control's first field of that
    // table when `table` is given); fields().size() when there is none.
    std::size_t indexOf(const Control* control, const QString& table = QString()) const;

    // The window was filled, or its save stored: what the rows hold now is what it was
    // filled with, and nothing it shows counts as typed.
    void remember(const Read& stored);
    // Nothing loaded: nothing is asked about until the next remember().
    void forget();
    // Field i typed (changed) since it was filled, stored or took in a stored value.
    bool typed(std::size_t i) const;
    // Something typed in any field.
    bool changed() const;
    // Field i as its control shows it now counts as not typed (the window set it from
    // what is stored, or with a stored field it follows).
    void markShown(std::size_t i);
    // Field i was stored as `value` (by this window's save or another's) and the
    // control shows it: what is stored now, not typed.
    void markStored(std::size_t i, const QVariant& value);
    // Whether the save writes field i into a row the object has: typed, or `value` (the
    // control's value as the save stores it) is not what was stored when the window
    // was filled.
    bool toStore(std::size_t i, const QVariant& value) const;
    // Another window stored some of the fields: each whose stored value is no longer
    // what this window was filled with is shown by `show` (and counts as not typed)
    // where nothing was typed, and kept as typed otherwise. The fields shown, in the
    // order of the declaration.
    std::vector<std::size_t> follow(const Read& stored,
                                    const std::function<void(std::size_t i, const QVariant& value)>& show);

    // Two stored values are one: both missing, or equal as numbers, or as texts.
    static bool same(const QVariant& a, const QVariant& b);
    // A stored value as a field shows it (numbers in the program's form, none empty).
    static QString text(const QVariant& stored);

private:
    QStringList held() const;
    Holding& holding_;
    std::vector<StoredField> fields_;
    SavedState saved_;
    std::vector<QVariant> base_;
};

} // namespace kv
