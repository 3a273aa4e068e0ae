#pragma once
// The save dispatcher and the object-state block's storage format.
//
// Each wizard window copies its inputs and results into the object-state block
// (pv().objectState, objectChoices, objectTexts). Its "Выход" then runs
// ConfirmObjectSave with its own number; on "ДА" the dispatcher writes the block into
// the current object's rows of the tables of that window and of every window before
// it in the wizard, in one transaction.
#include "platform/ui/ui.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv {
class Table;
}

// Which array of the object-state block an entry belongs to.
enum class StateBlock { State, Choices, Texts };

// One stored entry of the block and the field it fills.
struct StateField {
    StateBlock block;
    int entry;     // objectState 1 … 169, objectChoices / objectTexts 1 … 30
    QString table; // component name: "fo2" …
    QString field;
};

// Every stored entry of the block with its field, table by table.
const std::vector<StateField>& objectStateFields();

// The tables the save for a caller writes, in writing order: the tables of the
// wizard from fo2 up to the caller's own; empty for any other number.
std::vector<kv::Table*> objectSaveTables(int callerId);

// Writes the block into the rows of object `nom` (Soot = nom) of the given tables,
// all or nothing. A table without a row for the object gets a new one; the row of
// another object is never written; a copied field whose copy is no longer the stored
// value keeps what is stored (registerCopiedFields). The tables end on the object's rows.
// The windows open for the object that show fields of these rows are told
// (Program::rowsStored).
void writeObjectState(int nom, const std::vector<kv::Table*>& tables);

// Fields of a table that another window stores as well and the building calculation
// only shows: the audited year's period and months in fo9, which the audited-year input
// window saves; the settlement, the climate, the indoor temperature and the volume,
// which the heating analysis saves. The block holds them as the calculation loaded
// them, a copy; `copyIsStored(nom)` tells whether that copy was taken from what object
// `nom`'s row holds now (or the block holds the calculation's own value). Once the other
// window has saved anew, the copy is not written (nor compared): what that window saved
// stands. A row the save gives the object is written whole. The window that shows the
// fields registers them; a set is replaced by one of the same table and fields.
// `written(nom)`, where given, is told after a save wrote the fields: the block's value
// is what is stored then.
void registerCopiedFields(const QString& table, const QStringList& fields, std::function<bool(int nom)> copyIsStored,
                          std::function<void(int nom)> written = {});
// The set of the table with these fields; with none named, every set of the table.
void unregisterCopiedFields(const QString& table, const QStringList& fields = {});
// The fields of `table` registered as copies now, every set's (none when no window
// registered them).
QStringList copiedFieldsOf(const QString& table);

// Whether object `nom`'s rows of the tables already hold the block as writing it would
// store it (texts cut to their fields): a save would change nothing, so nothing is lost
// without one. A table without the object's row does not. Read from the file; the
// tables' cursors do not move.
bool objectStateStored(int nom, const std::vector<kv::Table*>& tables);

// What a wizard window's "Выход" asks the dispatcher besides its own tables.
struct ObjectSaveRequest {
    // Tables of later windows that hold what the user typed there for the object (the
    // technical-economic window keeps its tariff and costs across "Назад"); their
    // entries of the block are copied already. "ДА" stores them with the caller's.
    std::vector<kv::Table*> alsoTables;
    // The window left: shown again when the question is backed out of (Escape,
    // "Отмена", the close icon), so that nothing typed is lost.
    kv::Form* caller = nullptr;
    std::function<void()> stored; // after "ДА" has written
    std::function<void()> left;   // the window is left for good: after "ДА" wrote, or "НЕТ"
};

class TForm63 : public kv::Form {
public:
    TForm63();

    kv::Label* Label1;   // the question: the window left and its object (kv::unsavedDataQuestion)
    kv::Button* Button1; // "Нет": leaves the window without saving
    kv::Button* Button2; // "Да": saves and leaves
    kv::Button* Button12; // "Отмена" (also Escape and the close icon): back to the window
    // The write steps, one per caller (hidden; run by "ДА" only).
    kv::Button* Button3;  // caller 2
    kv::Button* Button4;  // caller 4
    kv::Button* Button5;  // caller 6
    kv::Button* Button6;  // caller 5
    kv::Button* Button8;  // caller 9
    kv::Button* Button9;  // caller 11
    kv::Button* Button10; // caller 12
    kv::Button* Button11; // caller 15

    void Button1Click();
    void Button2Click();
    void Button12Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();

    // The question for a caller: what "ДА" writes besides the caller's tables and what
    // each answer does to the window left.
    void ask(int callerId, ObjectSaveRequest request);
    // The tables "ДА" writes for a caller: its own, then those of the request.
    std::vector<kv::Table*> tablesFor(int callerId) const;

private:
    void saveFor(int callerId);
    ObjectSaveRequest request_;
};

// The "Выход" of a wizard window, after its state copy has run: names the window
// (its number: 2, 4, 6, 5, 9, 11, 12 or 15) as the caller and shows the dispatcher
// without waiting. The window closes itself afterwards; the request tells what else
// "ДА" stores and which window a backed-out question returns to.
void ConfirmObjectSave(int callerId, ObjectSaveRequest request = {});
