#pragma once
// "Расчет диаметра ограничительной шайбы": the bore of the restricting orifice that
// takes up the pressure difference of a heat unit at the maximum network flow.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm36 : public kv::Form {
public:
    TForm36();
    ~TForm36() override;

    kv::Edit* Edit1; // network flow, t/h
    kv::Edit* Edit5; // P1, kgf/cm²
    kv::Edit* Edit6; // P2, kgf/cm²
    kv::Edit* Edit7; // orifice bore, mm (read-only)
    kv::Button* Button2; // "Рассчитать"
    kv::Button* Button1; // "Выход"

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
