#pragma once
// "Разрегулирование тем-ных режимов": the permissible deviation of the indoor
// temperature from its norm, read by the efficiency-coefficient correction. The
// monthly consumption analysis proposes it; the auditor may change it.
#include "platform/ui/ui.h"

class TForm48 : public kv::Form {
public:
    TForm48();
    ~TForm48() override;

    kv::Label* Label1;
    kv::Label* Label2;
    kv::Edit* Edit1; // Δt, °C
    kv::Button* Button1; // "Выход"

    void Button1Click();
};
