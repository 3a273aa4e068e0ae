#pragma once
// "Подтверждение создания директории": an existing folder named as the working
// folder is made the working folder only when the user confirms it.
#include "platform/ui/ui.h"

class TForm44 : public kv::Form {
public:
    TForm44();

    kv::Label* Label3;
    kv::Label* Label1;
    kv::Label* Label2; // the folder
    kv::Button* Button1;
    kv::Button* Button2;

    void Button1Click();
    void Button2Click();
};
