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
    kv::Edit* Edit1;     // the name of a new object; shown only for one
    kv::Label* Label2;   // "Наименование нового объекта", shown with Edit1
    std::unique_ptr<kv::Query> Query1;

    void Button1Click();
    void Button2Click();

    // What "ДА" stores: the open object's rows, or a new object under the name typed
    // here. False when nothing was stored (a name refused, no object).
    bool save();
    // Shows the window, with the name field and its caption for a new object only.
    void open(bool newObject);

private:
    bool saveExistingObject();
    bool saveNewObject();
};
