#pragma once
// "Система": the systems to analyse for the selected object. "Ввод исходных
// данных" fills the audited-year input window from the object's stored analysis
// data, its climate and the building-type norms, and shows it.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <memory>

class TForm54 : public kv::Form {
public:
    TForm54();
    ~TForm54() override;

    kv::Label* Label1;       // "Производить расчет для следующих систем"
    kv::CheckBox* CheckBox1; // "отопление": always analysed
    kv::CheckBox* CheckBox2; // "вентиляция"
    kv::CheckBox* CheckBox3; // "ГВС"
    kv::Button* Button1;     // "Выход без сохранения"
    kv::Button* Button2;     // "Ввод исходных данных"
    std::unique_ptr<kv::Query> Query1;

    void Button1Click();
    void Button2Click();

private:
    void loadVentilation();
    void loadHotWater();
};
