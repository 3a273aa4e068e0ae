#pragma once
// "Определение коэффициента эффективности": the saving of measure 3, 4 or 6 of the
// measures list worked out from the way the heating is regulated (КЭАР) and from the
// chosen components of the excess heat use. The result replaces the measure's saving
// and survives the measures list's "Расчет" until the measure is unticked.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

namespace kv {
class TypedMemory;
}

class TForm47 : public kv::Form {
public:
    TForm47();
    ~TForm47() override;

    kv::Label* Label4;       // heading of the method list
    kv::ComboBox* ComboBox1; // regulation method
    kv::Label* Label5;       // "КЭАР"
    kv::Edit* Edit1;
    kv::Label* Label6;       // legend
    kv::Label* Label7;       // "с учетом:"
    kv::CheckBox* CheckBox2;
    kv::Label* Label1;       // "перерасхода тепла"
    kv::CheckBox* CheckBox3;
    kv::Label* Label2;       // "коэффициента разбалансировки системы"
    kv::CheckBox* CheckBox4;
    kv::Label* Label3;       // "коэффициента разрегулирования Т-ных режимов" (clickable)
    kv::CheckBox* CheckBox5;
    kv::Label* Label11;      // "внутренних источников тепла"
    kv::Label* Label17;
    kv::Edit* Edit4;         // excess electricity use, MWh
    kv::Label* Label8;       // "Общая экономия тепла составит"
    kv::Edit* Edit2;         // %
    kv::Label* Label9;
    kv::Edit* Edit3;         // Gcal
    kv::Label* Label10;
    kv::Button* Button1;     // "Расчитать"
    kv::Button* Button2;     // "Выйти"

    void ComboBox1Change();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void Label3Click();
    void Button1Click();
    void Button2Click();

    // What the window holds is the object's the measures list works for: its choices
    // and result, and the correction it made (the measure's saving and the flag that
    // keeps "Расчет" from computing it again), kept and put back when the window goes
    // on for another object.
    void keepPerObject(kv::TypedMemory& memory);

private:
    // The corrected saving shown is that of the choices shown and of the monthly
    // step's results as they stand.
    kv::CalculationRecord rec_{*this, QStringLiteral("Определение коэффициента эффективности"),
                               QStringLiteral("Расчитать")};
    void clearResult();
};
