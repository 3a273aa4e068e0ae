#pragma once
// The delete confirmation: removes the selected object and all its rows.
#include "platform/ui/ui.h"

class TForm18 : public kv::Form {
public:
    TForm18();

    kv::Label* Label1;   // "Подтвердить удаление"
    kv::Button* Button2; // "ДА"
    kv::Button* Button1; // "НЕТ"

    void Button2Click();
    void Button1Click();
};
