#pragma once
// The wizard navigator "Формы для заполненя": the nine windows of the building
// calculation; a click replays the chain up to the chosen window.
#include "platform/ui/ui.h"

class TForm51 : public kv::Form {
public:
    TForm51();
    ~TForm51() override;

    kv::ListBox* ListBox1;
    kv::Button* Button1; // "Выход"

    void ListBox1Click();
    void Button1Click();
    void FormClose();
};
