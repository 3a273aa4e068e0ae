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
// another object is never written. The tables end on the object's rows.
void writeObjectState(int nom, const std::vector<kv::Table*>& tables);

class TForm63 : public kv::Form {
public:
    TForm63();

    kv::Label* Label1;   // "Подтвердите сохранение новых введенных данных объекта"
    kv::Button* Button1; // "НЕТ"
    kv::Button* Button2; // "ДА"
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
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();

private:
    void saveFor(int callerId);
};

// The "Выход" of a wizard window, after its state copy has run: names the window
// (its number: 2, 4, 6, 5, 9, 11, 12 or 15) as the caller and shows the dispatcher
// without waiting. The window closes itself afterwards.
void ConfirmObjectSave(int callerId);
