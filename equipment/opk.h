#pragma once
// "Определение количества отопительных приборов": how many sections of a device
// kind and connection scheme carry a heating load at the given temperatures.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm26 : public kv::Form {
public:
    TForm26();
    ~TForm26() override;

    kv::Edit* Edit5; // supply temperature
    kv::Edit* Edit4; // return temperature
    kv::Edit* Edit6; // indoor temperature
    kv::Edit* Edit1; // heating load, Gcal/h
    kv::Edit* Edit2; // nominal heat flow of one section, W
    kv::ComboBox* ComboBox2; // device kind
    kv::ComboBox* ComboBox1; // connection scheme
    kv::Edit* Edit3; // number of sections (read-only)
    kv::Label* Label7; // "Расположение отопительного прибора" (hidden)
    kv::Button* Button2; // "Расчет"
    kv::Button* Button1; // "Выход"

    void Button1Click();
    void Button2Click();
    void Edit5KeyPress(QChar& key);
    void Edit4KeyPress(QChar& key);
    void Edit6KeyPress(QChar& key);
    void Edit1KeyPress(QChar& key);
    void Edit2KeyPress(QChar& key);

private:
    // "Расчет": the results shown are those of the inputs as they stand; a changed
    // input empties them.
    kv::CalculationRecord rec_;
};
