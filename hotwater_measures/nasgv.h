#pragma once
// "Подбор циркуляционного насоса": the duty point of the hot-water circulation pump
// from the lengths of the recirculation system and the heated-water flow, handed to
// the pump catalog; the pump chosen there comes back with its price and picture.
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

private:
    void pumpHandedBack(const QString& name, const QString& faz, const QString& price);
    bool pumpChosen_ = false;
};
