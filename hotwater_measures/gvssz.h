#pragma once
// "Расчет затрат по установке сенсорных смесителей": the six cost rows of the
// sensor-mixer measure (mixer, remote control, thermostatic mixer or regulator,
// power source, other equipment, installation) with their estimated and actual
// prices and quantities, the total and the heat tariff. Filled by the mixer window's
// "Расчет затрат"; keeps mixerCostSheet equal to what it shows.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

class TForm88 : public kv::Form {
public:
    TForm88();

    kv::Label* Label3;  // the mixer's name
    kv::Edit* Edit1;    // estimated price of the mixer (read-only)
    kv::Edit* Edit19;   // actual price of the mixer
    kv::Edit* Edit3;    // number of mixers
    kv::Label* Label7;  // the remote control's name, or "нет"
    kv::Edit* Edit6;    // its estimated price (read-only)
    kv::Edit* Edit12;   // its actual price
    kv::Edit* Edit15;   // its quantity
    kv::ComboBox* ComboBox1; // thermostatic mixers or regulators of the mixer, or "НЕТ"
    kv::Edit* Edit14;   // estimated price of the chosen one (read-only)
    kv::Edit* Edit27;   // its actual price
    kv::Edit* Edit30;   // its quantity
    kv::ComboBox* ComboBox2; // power sources of the mixer, or "НЕТ"
    kv::Edit* Edit20;   // estimated price of the chosen one (read-only)
    kv::Edit* Edit21;   // its actual price
    kv::Edit* Edit31;   // its quantity
    kv::Edit* Edit2;    // name of other equipment
    kv::Edit* Edit16;   // its price
    kv::Edit* Edit18;   // price of the installation work
    kv::Edit* Edit25;   // "ИТОГО", roubles (read-only)
    kv::Edit* Edit32;   // heat tariff, roubles per Gcal
    kv::Button* Button1; // "Выход"
    kv::ComboBox* ComboBox3; // hidden: estimated prices of ComboBox1's items
    kv::ComboBox* ComboBox4; // hidden: estimated prices of ComboBox2's items

    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();

    // Row `row` of the sheet takes the field's number as its price (or quantity) and
    // the total is shown again; an empty field changes nothing.
    void priceChanged(int row, const kv::Edit& field);
    void quantityChanged(int row, const kv::Edit& field);
    // The six captions as the window shows them, into mixerCostSheet.
    void storeCaptions();
    void showTotal();

    // The total of the fields as they stand, for the mixer chosen: the mixer window's
    // "Расчет затрат" records it and every change of a field that gives a new total;
    // an emptied or refused field, or another mixer chosen, ends it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    std::array<kv::Edit*, 6> priceFields() const;
    std::array<kv::Edit*, 4> quantityFields() const;
    kv::CalculationRecord rec_;
};
