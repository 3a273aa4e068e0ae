#pragma once
// "Средние температуры": the archive of monthly mean outdoor temperatures by
// region, city and year. The auditor corrects and saves them, reloads the
// delivered values, and inserts the heating months into the audited-year input.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <array>
#include <memory>

class TForm56 : public kv::Form {
public:
    TForm56();
    ~TForm56() override;

    kv::ComboBox* ComboBox1; // "Регион"
    kv::ComboBox* ComboBox2; // "Город"
    kv::ComboBox* ComboBox3; // "Год", "2008" … "2012"
    std::array<kv::Edit*, 12> months; // Edit1 … Edit12, January … December
    kv::Label* Label16;  // "по умолчанию"
    kv::Button* Button3; // "Сохранить новые тем-ры"
    kv::Button* Button2; // "Вставить и выйти"
    kv::Button* Button1; // "Выход без сохранения"
    std::unique_ptr<kv::Query> Query1;

    void FormCreate();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void Label16Click();
    void Button3Click();
    // Month m (0 = January) as a temperature, converted and checked.
    double monthTemperature(int m) const;
    void Button2Click();
    void Button1Click();

private:
    // The column of the chosen year ("G8" for "2008"); empty without a year.
    QString yearColumn() const;
    // Puts the table on the row of the chosen city and month m: the city's own name
    // when the table has it, otherwise the first city beginning with the text;
    // false when there is no such row.
    bool locateMonth(kv::Table& table, int month);
    void load(kv::Table& table);
};
