#pragma once
// "Задачи": the stand-alone engineering tools and catalogs, one line each.
#include "platform/ui/ui.h"

class TForm20 : public kv::Form {
public:
    TForm20();

    kv::ListBox* ListBox1;
    kv::Button* Button1;

    void ListBox1Click();
    void Button1Click();

    static const QStringList& taskCaptions();
};
