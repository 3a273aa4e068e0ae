#pragma once
// The cost window of the closed hot-water scheme: ten cost rows (estimated and
// actual prices, quantities) kept in closedSchemeCostSheet, their total and the heat
// tariff the report and the payback read.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm78 : public kv::Form {
public:
    TForm78();

    kv::Edit* Edit19; // tariff, roubles per Gcal
    kv::Edit* Edit1;  // estimated prices (read-only)
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Edit* Edit13;
    kv::Edit* Edit17; // hidden
    kv::Edit* Edit20;
    kv::Edit* Edit7;  // actual prices
    kv::Edit* Edit8;  // exchangers (read-only)
    kv::Edit* Edit9;  // pump (read-only)
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit12;
    kv::Edit* Edit14;
    kv::Edit* Edit16;
    kv::Edit* Edit18;
    kv::Edit* Edit21;
    kv::Edit* Edit3;  // ball valves, pieces
    kv::Edit* Edit15; // temperature sensors, pieces
    kv::Edit* Edit2;  // name of the other equipment
    kv::Edit* Edit25; // "ИТОГО"
    kv::Button* Button1; // "Выход"

    void Button1Click();
    // The sheet from every price and quantity field, then the total.
    void readSheet();
    static const QStringList& rowCaptions();

    // "Затараты" of the closed-scheme window: the exchangers' and the pump's prices
    // and the fittings of the loads handed to the sheet, recorded as it hands them.
    kv::CalculationRecord& handOver() { return handed_; }
    // The total of the fields as they stand, from what was handed over: every change
    // of a field that gives a new total records it; an emptied or refused field, or a
    // figure handed over changed since, ends it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    bool fieldsRead() const;
    kv::CalculationRecord handed_;
    kv::CalculationRecord rec_;
    void priceChanged(int row, const kv::Edit& field);
    void quantityChanged(int row, const kv::Edit& field);
    void showTotal();
};
