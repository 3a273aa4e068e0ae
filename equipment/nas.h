#pragma once
// "Выбор насоса для автоматизации теплового узла": the mixing pump of an automated
// heat unit — its flow on the bypass and on the supply (return) line and its head —
// and the pumps of the catalog that fit.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm21 : public kv::Form {
public:
    TForm21();
    ~TForm21() override;

    kv::RadioButton* RadioButton1; // "установка на перемычке"
    kv::RadioButton* RadioButton2; // "установка на подаче (обратке)"
    kv::Label* Label1;
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Label* Label4;
    kv::Label* Label5;
    kv::Label* Label6;
    kv::Label* Label7;
    kv::Edit* Edit1; // design heating load, Gcal/h
    kv::Edit* Edit2; // network supply temperature, °C
    kv::Edit* Edit3; // network return temperature, °C
    kv::Edit* Edit4; // pressure loss of the heating system, m
    kv::Edit* Edit5; // bypass pump flow, t/h (read-only)
    kv::Edit* Edit6; // supply/return pump flow, t/h (read-only)
    kv::Edit* Edit7; // head range, m (read-only)
    kv::Button* Button1; // "Расчет"
    kv::Button* Button2; // "Выбор насосов"
    kv::Button* Button3; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1KeyPress(QChar& key);
    void Edit2KeyPress(QChar& key);
    void Edit3KeyPress(QChar& key);
    void Edit4KeyPress(QChar& key);

private:
    // "Расчет": the results shown are those of the inputs as they stand; a changed
    // input empties them.
    kv::CalculationRecord rec_;
};
