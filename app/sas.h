#pragma once
// "Сохранить данные фактического потребления": stores the heating period, the
// monthly consumption and temperatures and the design load of the audited-year
// input window, with the object's climate, into its analysis rows.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <memory>

class TForm60 : public kv::Form {
public:
    TForm60();
    ~TForm60() override;

    kv::Label* Label1;   // "Сохранить данные фактического потребления"
    kv::Button* Button1; // "ДА"
    kv::Button* Button2; // "НЕТ"
    std::unique_ptr<kv::Query> Query1;

    void Button1Click();
    void Button2Click();

    // What "ДА" stores: the rows of the object the input window was filled for (it is
    // always filled from a stored object). False when nothing was stored (no object).
    bool save();
};
