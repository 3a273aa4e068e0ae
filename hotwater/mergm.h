#pragma once
// "Мероприятия системы ГВС": the menu of the hot-water saving measures. Each measure
// button fixes the hourly non-uniformity coefficient the measures use (by the method
// the hot-water window last calculated), hands the loads of the audited year and of
// that calculation to the measure's window, resets that window, shows it and
// closes the menu.
#include "platform/ui/ui.h"

class TForm75 : public kv::Form {
public:
    TForm75();

    kv::Button* Button2; // "Организация системы ГВС по закрытой схеме"
    kv::Button* Button3; // "Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением"
    kv::Button* Button4; // "Установка инфракрасных сенсорных смесителей"
    kv::Button* Button1; // "Выход"

    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button1Click();

    // Coefficient [3] := the one of the hot-water window's method (gvs::kByDesignMax,
    // kByMeanFlow, kByDesignFlows).
    static void selectCoefficient(int method);
};
