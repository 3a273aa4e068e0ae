#pragma once
// "Выбор основного и дополнительного оборудования для VAV системы": the equipment
// sheet of the VAV measure. Fifteen rows (main equipment, additional equipment and
// one free row), each with a reference price for guidance, the actual price and the
// quantity the user types, and the total of quantity × actual price. Every change
// keeps the program-wide sheet vavCostSheet current. Opened by the measure window,
// which puts the regulator rows' price and count in first.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>
#include <optional>

class TForm71 : public kv::Form {
public:
    static constexpr int kRows = 15;

    TForm71();

    // Row captions (row 14: the text of Edit46).
    kv::Label* Label1;
    kv::Label* Label2;
    kv::Label* Label8;
    kv::Label* Label3;
    kv::Label* Label4; // exhaust regulator row (two-flow only)
    kv::Label* Label10;
    kv::Label* Label11;
    kv::Label* Label14;
    kv::Label* Label12;
    kv::Label* Label13;
    kv::Label* Label16;
    kv::Label* Label17;
    kv::Label* Label18;
    kv::Label* Label19;
    kv::Label* Label20; // "Другое оборудование"
    kv::Edit* Edit46;   // caption of row 14
    kv::Label* Label5;  // "Ориентир. цена, руб.": a click copies the reference prices
    kv::Label* Label6;
    kv::Label* Label7;

    // Reference prices (read-only), rows 0 … 13.
    kv::Edit* Edit1;
    kv::Edit* Edit2;
    kv::Edit* Edit3;
    kv::Edit* Edit4; // supply regulator, from the catalog
    kv::Edit* Edit5; // exhaust regulator, from the catalog
    kv::Edit* Edit16;
    kv::Edit* Edit17;
    kv::Edit* Edit18;
    kv::Edit* Edit19;
    kv::Edit* Edit20;
    kv::Edit* Edit21;
    kv::Edit* Edit22;
    kv::Edit* Edit23;
    kv::Edit* Edit24;
    // Actual prices, rows 0 … 14.
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Edit* Edit25;
    kv::Edit* Edit26;
    kv::Edit* Edit27;
    kv::Edit* Edit28;
    kv::Edit* Edit29;
    kv::Edit* Edit30;
    kv::Edit* Edit31;
    kv::Edit* Edit32;
    kv::Edit* Edit33;
    kv::Edit* Edit44;
    // Quantities, rows 0 … 14.
    kv::Edit* Edit11;
    kv::Edit* Edit12;
    kv::Edit* Edit13;
    kv::Edit* Edit14; // supply regulators: typing a count looks the price up
    kv::Edit* Edit15; // exhaust regulators: likewise
    kv::Edit* Edit34;
    kv::Edit* Edit35;
    kv::Edit* Edit36;
    kv::Edit* Edit37;
    kv::Edit* Edit38;
    kv::Edit* Edit39;
    kv::Edit* Edit40;
    kv::Edit* Edit41;
    kv::Edit* Edit42;
    kv::Edit* Edit45;

    kv::Label* Label21; // "Итого"
    kv::Edit* Edit43;   // the total, roubles
    kv::Button* Button2; // "расчет"
    kv::Button* Button1; // "Выход"

    void priceChanged(int row);    // Edit7Change … Edit44Change
    QString rowCaption(int row) const; // the caption a message names the row by
    void Edit6Change();
    void quantityChanged(int row); // Edit11Change … Edit45Change
    void Edit14Change();
    void Edit15Change();
    void Label5Click();
    void Button2Click();
    void Button1Click();

    // The price of the regulator of the selection's pressure class for the flow of
    // one regulator; no regulator large enough: message, nullopt.
    std::optional<double> regulatorPrice(double flowPerRegulator) const;
    // vavCostSheet's prices and quantities from the fields (numbers, or the
    // conversion error of the first field that is none).
    void readSheet();
    // Edit43 := the sheet's total.
    void showTotal();

    kv::Edit* priceField(int row) const { return prices_[std::size_t(row)]; }
    kv::Edit* quantityField(int row) const { return quantities_[std::size_t(row)]; }
    kv::Edit* referenceField(int row) const { return references_[std::size_t(row)]; }

    // The total of the fields as they stand, for the regulators the measure window
    // counted: every change that gives a new total records it; an emptied or refused
    // field, or another selection there, ends it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    bool fieldsRead() const;
    kv::CalculationRecord rec_;
    void regulatorCountTyped(int row, kv::Edit& count, kv::Edit& reference);
    std::array<kv::Label*, kRows> captions_{};
    std::array<kv::Edit*, kRows> references_{}; // row 14: none
    std::array<kv::Edit*, kRows> prices_{};
    std::array<kv::Edit*, kRows> quantities_{};
};
