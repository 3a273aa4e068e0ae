#pragma once
// "Выдержки из нормативных документов": the excerpts of table vin, one at a time.
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"

class TForm22 : public kv::Form {
public:
    TForm22();

    kv::DataEdit* DBEdit1;         // Nom
    kv::DataEdit* DBEdit2;         // Nam
    kv::DataEdit* DBEdit3;         // Tab
    kv::DataRichView* DBRichEdit1; // Vin, formatted text
    kv::Button* Button4;           // "Назад"
    kv::Button* Button3;           // "Вперед"
    kv::Button* Button5;           // "Выход"

    void Button3Click();
    void Button4Click();
    void Button5Click();

private:
    void postHeader();
};
