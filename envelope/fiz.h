#pragma once
// "Определение физического износа здания": the normative physical wear of a building
// from its capital group and its age (or the years since its last major repair).
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm29 : public kv::Form {
public:
    TForm29();
    ~TForm29() override;

    kv::Label* Label1; // "Группа капитальности"
    kv::Label* Label2; // age
    kv::Label* Label3; // wear
    kv::Edit* Edit1;   // capital group, one digit 1 … 4
    kv::Edit* Edit2;   // age, years
    kv::Edit* Edit3;   // wear, % (read-only)
    kv::Button* Button1; // "Расчет"
    kv::Button* Button3; // "Справка"
    kv::Button* Button2; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1KeyPress(QChar& key);
    void Edit1Change();
    void Edit2KeyPress(QChar& key);

private:
    // The wear shown is that of the group and age shown.
    kv::CalculationRecord rec_{*this, QStringLiteral("Определение физического износа здания")};
};
