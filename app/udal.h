#pragma once
// The delete confirmation: removes the selected object and all its rows.
#include "platform/ui/ui.h"

class TForm18 : public kv::Form {
public:
    TForm18();

    kv::Label* Label1;   // "Подтвердить удаление"
    kv::Label* Label2;   // the object's name, as the object list shows it
    kv::Button* Button2; // "ДА"
    kv::Button* Button1; // "НЕТ"

    void Button2Click();
    void Button1Click();

private:
    // The question names the selected object; the object it named is the one "ДА"
    // may delete.
    void nameSelectedObject();
    int namedObject_ = 0;
};
