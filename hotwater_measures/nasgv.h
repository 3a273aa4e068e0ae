#pragma once
// "Подбор циркуляционного насоса": the duty point of the hot-water circulation pump
// from the lengths of the recirculation system and the heated-water flow, handed to
// the pump catalog; the pump chosen there comes back with its price and picture.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm77 : public kv::Form {
public:
    TForm77();

    kv::Label* Label1;  // "Пример расчета системы рециркуляции ГВС "
    kv::Image* Image1;  // the example drawing
    kv::Label* Label2;  // "Согласно примера задать:"
    kv::Edit* Edit1;    // system length, m
    kv::Edit* Edit2;    // worst line length, m
    kv::Label* Label5;  // "Выбран насос"
    kv::Label* Label6;  // the pump chosen
    kv::Label* Label7;  // its estimated price
    kv::Label* Label8;  // "Фактическая цена, руб."
    kv::Edit* Edit3;    // actual price, roubles
    kv::Button* Button2; // "Подобрать циркуляционный насос"
    kv::Button* Button1; // "Выход"

    void Button2Click();
    void Button1Click();

    // A new visit of the measure: no pump chosen yet, the picture of an earlier one
    // removed, so the report never shows a pump of another visit or object.
    void startVisit();
    bool pumpChosen() const { return pumpChosen_; }

    // The pump step ("Подбор циркуляционного насоса" of the closed-scheme window, left
    // by "Выход" here): the lengths and the heated-water flow of the exchangers as they
    // stand, and the pump chosen for them, if one was.
    const kv::CalculationRecord& selection() const { return rec_; }

private:
    void pumpHandedBack(const QString& name, const QString& faz, const QString& price);
    void forgetPump();
    bool pumpChosen_ = false;
    void watch(kv::CalculationRecord& record);
    // "Подобрать циркуляционный насос": the duty point handed to the catalog; the pump
    // chosen there belongs to it and goes when it ends.
    kv::CalculationRecord duty_;
    kv::CalculationRecord rec_;
};
