#pragma once
// "Расчет и выбор теплообменника": the bench on which the plate-exchanger model is
// fitted to reference selections. It rates a catalog exchanger with two older models
// and with the model of the exchanger window, holds five reference cases, and
// searches the film coefficient A (and trial channel diameters) of the catalog row
// until the computed plate count matches the reference; what it finds is written
// into the catalog row and into the scratch table prob. No menu item shows it.
#include "platform/ui/datacontrols.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <optional>
#include <vector>

#include "equipment/pto_calc.h"

class TForm68 : public kv::Form {
public:
    TForm68();
    ~TForm68() override;

    kv::Edit* Edit1;  // heating medium in
    kv::Edit* Edit2;  // heating medium out
    kv::Edit* Edit4;  // heated medium in
    kv::Edit* Edit3;  // heated medium out
    kv::Edit* Edit5;  // power, Gcal/h
    kv::ComboBox* ComboBox1; // model
    kv::ComboBox* ComboBox3; // channel type
    kv::ComboBox* ComboBox2; // unit list (the power is always in Gcal/h)
    kv::Edit* Edit6;  // plate count
    kv::Edit* Edit15; // exponent m of the older model
    kv::Edit* Edit14;
    kv::Edit* Edit16; // Pr at the wall
    kv::Edit* Edit7;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit12;
    kv::Edit* Edit13;
    kv::Edit* Edit26;
    kv::Edit* Edit27;
    kv::Edit* Edit17; // reference k
    kv::Edit* Edit18; // reference plate count
    kv::Edit* Edit19;
    kv::Edit* Edit20;
    kv::Edit* Edit24; // start value of A
    kv::Edit* Edit21;
    kv::Edit* Edit22;
    kv::Edit* Edit23;
    kv::Edit* Edit25;
    kv::RadioButton* RadioButton1;
    kv::RadioButton* RadioButton2;
    kv::RadioButton* RadioButton3;
    kv::RadioButton* RadioButton4;
    kv::RadioButton* RadioButton5;
    kv::DataGrid* DBGrid1;
    kv::Button* Button1;  // "Расчет выбранного теплообменника"
    kv::Button* Button2;  // "Подбор теплообменника"
    kv::Button* Button3;  // "Нуссельт"
    kv::Button* Button4;  // "2 Вариант"
    kv::Button* Button5;  // "Нахождение"
    kv::Button* Button6;  // "1" … "5"
    kv::Button* Button7;
    kv::Button* Button8;
    kv::Button* Button9;
    kv::Button* Button10;
    kv::Button* Button11; // "Найти"
    kv::Button* Button12; // "Коррект А"
    kv::Button* Button13; // "Коррект ВА"
    kv::Button* Button14; // "+"
    kv::Button* Button15; // "-"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    // Loads reference case 1 … 5 (Button6Click … Button10Click).
    void loadCase(int number);
    // A radio button that is on: its case, then "2 Вариант".
    void RadioButtonClick(int number);

private:
    // "Расчет выбранного теплообменника": the results shown are those of the inputs as they stand; a changed
    // input empties them.
    kv::CalculationRecord rec_;

    pto::Duty readDuty() const;
    double readExponent() const;
    double readStartA() const;
    void locateRow() const;
    // "2 Вариант": the plate count and coefficients for the duty shown.
    pto::PlateSearch variant2();
    std::optional<pto::PlateSearch> variant2Search(); // nothing when no count within the bound
    void postA(double a);
    bool correctA(bool roughStop);
    void runButton5Click(double start);
    void runButton11Click();
    void runButton12Click(double tuning);
    void runButton13Click();
    void nudge(double step);
    std::vector<pto::WaterRow> water_; // read once while a search runs
};
