#pragma once
// "Дополнительные мероприятия": up to five measures named by the auditor with their
// savings; the ticked ones become rows 8 … 12 of the energy balance and of the
// technical-economic calculation. "Выход" stores the rows; "Отмена", Escape and the
// close icon leave without storing, asking first when typed rows would be dropped.
#include "platform/ui/ui.h"

#include <QStringList>
#include <array>

namespace kv {
class TypedMemory;
}

class TForm23 : public kv::Form {
public:
    TForm23();
    ~TForm23() override;

    kv::Label* Label1; // "Наименование"
    kv::Label* Label2; // "Экономия, %"
    kv::CheckBox* CheckBox1;
    kv::CheckBox* CheckBox2;
    kv::CheckBox* CheckBox3;
    kv::CheckBox* CheckBox4;
    kv::CheckBox* CheckBox5;
    kv::Edit* Edit1; // names
    kv::Edit* Edit2;
    kv::Edit* Edit3;
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6; // savings, %
    kv::Edit* Edit7;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Button* Button1; // "Выход"
    kv::Button* Button2; // "Отмена"

    void Button1Click(); // store the rows and leave
    void Button2Click(); // leave without storing

    kv::CheckBox* rowBox(int k) const;   // 1 … 5
    kv::Edit* nameEdit(int k) const;
    kv::Edit* savingEdit(int k) const;
    // The caption a refusal names row k's saving by: its measure's name, or the row.
    QString savingCaption(int k) const;
    // Row k ticked, named and with its saving when "Выход" last stored the rows: only
    // such a row is a measure of the energy balance, the technical-economic calculation
    // and the reports. A "Выход" refused leaves what the last stored.
    bool rowInForce(int k) const { return inForce_[static_cast<std::size_t>(k)]; }

    // The rows are the object's the measures list works for: what was last stored and
    // what it hands on (the savings and names of the rows in force) are kept and put
    // back with the fields when the window goes on for another object.
    void keepPerObject(kv::TypedMemory& memory);

private:
    std::array<bool, 6> inForce_{}; // index 1 … 5
    // The ticks, names and savings as shown, and as last stored (or at start).
    QStringList shownRows() const;
    void showRows(const QStringList& rows);
    QStringList stored_;
    // Checks and stores the rows; a refused row throws and stores nothing.
    void store();
    // Whether the window may go: nothing typed since the rows were stored, or the
    // question answered "Да" (stored) or "Нет" (the typed rows dropped).
    bool mayLeave();
};
