#pragma once
// "Восстановление базы данных": the last question before the object tables are
// replaced by those of the unpacked archive.
#include "platform/ui/ui.h"

class TForm45 : public kv::Form {
public:
    TForm45();

    kv::Label* Label1;
    kv::Label* Label2;
    kv::Label* Label3; // what stays as it is (a running program's restore only)
    kv::Button* Button1;
    kv::Button* Button2;

    void Button1Click();
    void Button2Click();
};
