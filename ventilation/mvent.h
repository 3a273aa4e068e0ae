#pragma once
// "Мероприятия для системы вентиляции": the menu of the ventilation measures. Each
// measure button carries the results of the ventilation calculation into the
// measure's window, prepares it, shows it and closes the menu.
#include "platform/ui/ui.h"

class TForm73 : public kv::Form {
public:
    TForm73();

    kv::Button* Button1; // "Система с переменным расходом воздуха (VAV-система)"
    kv::Button* Button2; // "Внедрение системы САУ с установкой смесительного узла"
    kv::Button* Button6; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button6Click();

private:
    // The units' air capacity of the calculation window, or nullopt after the
    // message (it must be a number above 0).
    bool airCapacityGiven();
};
