#pragma once
// The rename window: gives the selected object a new name.
#include "platform/ui/ui.h"

class TForm62 : public kv::Form {
public:
    TForm62();

    kv::Label* Label1;   // "Введите новое наименование объекта"
    kv::Edit* Edit1;     // the new name; keeps what was typed last
    kv::Button* Button2; // "Сохранить"
    kv::Button* Button1; // "Не сохранять"

    void Button2Click();
    void Button1Click();

    // The refusal of "Переименовать объект" while no object is selected.
    static const QString kChooseObject;
};
