#pragma once
// "Расчет затрат по установке терморегулирующих клапанов": the cost sheet of the
// thermostatic-valve measure — twelve rows with a guidance price, the actual price
// and for some rows a quantity, their total and the heat tariff. The rows live in
// valveCostSheet, which the valve window fills from here and its report prints; the
// "Выбор" of the pump catalog opened by the measure puts the chosen pump and its price
// here (TForm82::takePump).
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

class TForm83 : public kv::Form {
public:
    TForm83();
    ~TForm83() override;

    // Guidance prices (read-only); Edit6 gets the chosen pump's price, Edit2 is the
    // name of the "other equipment" row.
    kv::Edit* Edit1;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit4;  // hidden row
    kv::Edit* Edit5;  // hidden row
    kv::Edit* Edit6;
    kv::Edit* Edit13;
    kv::Edit* Edit14;
    kv::Edit* Edit28;
    kv::Edit* Edit20;
    kv::Edit* Edit2;
    kv::Edit* Edit17; // hidden
    // Actual prices, rows 0 … 11.
    kv::Edit* Edit7;
    kv::Edit* Edit19;
    kv::Edit* Edit22;
    kv::Edit* Edit10; // hidden row
    kv::Edit* Edit11; // hidden row
    kv::Edit* Edit12;
    kv::Edit* Edit26;
    kv::Edit* Edit27;
    kv::Edit* Edit29;
    kv::Edit* Edit21;
    kv::Edit* Edit16;
    kv::Edit* Edit18;
    // Quantities of rows 1, 2, 3, 4, 7, 8.
    kv::Edit* Edit3;
    kv::Edit* Edit15;
    kv::Edit* Edit23; // hidden row
    kv::Edit* Edit24; // hidden row
    kv::Edit* Edit30;
    kv::Edit* Edit31;
    kv::Label* Label10; // the chosen pump's name
    kv::Edit* Edit25;   // "ИТОГО"
    kv::Edit* Edit32;   // tariff, roubles per Gcal
    kv::Button* Button1; // "Выход"

    // The valve window's "Расчет затрат": every row read from the fields into
    // valveCostSheet, the captions reset, the total shown, the window shown.
    void fillSheet();
    void Button1Click();

    // The actual-price field of each row and the quantity field (nullptr: always 1).
    std::array<kv::Edit*, 12> priceFields() const;
    std::array<kv::Edit*, 12> quantityFields() const;
    static const std::array<QString, 12>& rowCaptions();

    // The total of the fields as they stand, for the pump chosen: "Расчет затрат"
    // records it and every change of a field that gives a new total; an emptied or
    // refused field, or another pump, ends it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    // Every price and quantity reads as a figure of the sheet.
    bool fieldsRead() const;
    kv::CalculationRecord rec_;
    void priceChanged(int row, const kv::Edit& field);
    void quantityChanged(int row, const kv::Edit& field);
    void showTotal();
};
