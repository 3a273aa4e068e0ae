#pragma once
// "Расчет диаметра сопла элеватора": nozzle diameter of the water-jet elevator, its
// design throat and the standard elevator to install, for a network schedule, the
// maximum network flow and the pressures before and after the unit.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm31 : public kv::Form {
public:
    TForm31();
    ~TForm31() override;

    kv::Image* Image1;       // scheme of the elevator unit
    kv::ComboBox* ComboBox1; // network schedule T1/T2 (a typed schedule is accepted)
    kv::Edit* Edit1;         // network flow G1, t/h
    kv::Edit* Edit5;         // P1, kgf/cm²
    kv::Edit* Edit6;         // P2, kgf/cm²
    kv::Edit* Edit7;         // nozzle, mm (read-only)
    kv::Edit* Edit11;        // throat of the standard elevator, mm (read-only)
    kv::Edit* Edit2;         // number of the standard elevator (read-only)
    kv::Button* Button2;     // "Рассчитать"
    kv::Button* Button1;     // "Выход"

    void Button1Click();
    void Button2Click();
    void Edit1KeyPress(QChar& key);
    void Edit5KeyPress(QChar& key);
    void Edit6KeyPress(QChar& key);

private:
    // "Рассчитать": the results shown are those of the inputs as they stand; a changed
    // input empties them.
    kv::CalculationRecord rec_;
};
