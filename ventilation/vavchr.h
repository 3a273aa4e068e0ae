#pragma once
// "Затраты по установке ЧРП": the installation costs of the supply-fan drive and of
// the exhaust-fan drive of the VAV measure, six cost lines each with a reference
// price for guidance, and the total of each drive. Every change keeps the
// program-wide supplyDriveCosts and exhaustDriveCosts current. Filled and opened by
// the measure window; the exhaust panel shows for the two-flow scheme only.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

class TForm72 : public kv::Form {
public:
    TForm72();

    kv::Panel* Panel1; // "Капитальные затраты (на приточную установку)"
    kv::Edit* Edit1;   // reference prices, read-only
    kv::Edit* Edit2;   // upper indicative price of the supply drive
    kv::Edit* Edit3;   // supplyDriveSi
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Edit* Edit7;   // actual costs, roubles
    kv::Edit* Edit8;   // the drive: the actual price of the measure window
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit12;
    kv::Edit* Edit25;  // supply total, read-only
    kv::Label* Label21; // the chosen supply drive

    kv::Panel* Panel2; // "Капитальные затраты (на вытяжную установку)"
    kv::Edit* Edit13;
    kv::Edit* Edit14;  // upper indicative price of the exhaust drive
    kv::Edit* Edit15;  // exhaustDriveSi
    kv::Edit* Edit16;
    kv::Edit* Edit17;
    kv::Edit* Edit18;
    kv::Edit* Edit19;
    kv::Edit* Edit20;
    kv::Edit* Edit21;
    kv::Edit* Edit22;
    kv::Edit* Edit23;
    kv::Edit* Edit24;
    kv::Edit* Edit26;  // exhaust total, read-only
    kv::Label* Label22; // the chosen exhaust drive

    kv::Button* Button1; // "Выход"

    // Edit7Change … Edit12Change (exhaust false) and Edit19Change … Edit24Change.
    void costChanged(bool exhaust, int line);
    void Button1Click();

    // Both cost arrays from the twelve actual-cost fields (numbers, or the
    // conversion error), and the two totals.
    void readCosts();
    std::array<kv::Edit*, 6> supplyCostFields() const { return supply_; }
    std::array<kv::Edit*, 6> exhaustCostFields() const { return exhaust_; }

    // The totals of the fields as they stand, for the drives the measure window handed
    // over: every change that gives new totals records them; an emptied or refused
    // field, or other drives or prices there, ends it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    bool fieldsRead() const;
    kv::CalculationRecord rec_;
    // Both totals, when every field reads as a cost; none otherwise.
    void showTotal();
    std::array<kv::Edit*, 6> supply_{};
    std::array<kv::Edit*, 6> exhaust_{};
};
