#pragma once
// "Внедрение системы САУ с установкой смесительного узла": the ventilation measure
// of an automatic control system with a mixing unit on the heater of one unit.
// Sizes the heater and its coolant flow, picks the mixing unit of the catalog,
// keeps six cost lines, and makes the measure's report with its payback. Filled
// and opened by the ventilation measures menu; nothing of it is stored.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"
#include "ventilation/vent_calc.h"

#include <array>
#include <optional>

// The payback of a ventilation measure by the payback calculator, from the saving and
// cost the measure handed over (ventPaybackSaving, ventPaybackCost); empty when the
// calculator refused (it has said why).
std::optional<QString> ventilationPayback(const QString& baseYear, const QString& implementationYear,
                                          const QString& tariff);

class TForm74 : public kv::Form {
public:
    TForm74();

    kv::Edit* Edit18;          // name of the unit
    kv::ComboBox* ComboBox13;  // base year "2011" … "2020"
    kv::ComboBox* ComboBox14;  // year of implementation "2012" … "2020"
    kv::Edit* Edit11;          // tariff, roubles per Gcal
    kv::ComboBox* ComboBox2;   // temperature schedule
    kv::Edit* Edit12;          // days of operation
    kv::Edit* Edit13;          // hours per day
    kv::Edit* Edit16;          // air capacity L
    kv::Edit* Edit17;          // heat capacity Q_h
    kv::Edit* Edit10;          // assumed reduction r, %
    kv::GroupBox* GroupBox1;   // "Система"
    kv::RadioButton* RadioButton1; // "прямоточная"
    kv::RadioButton* RadioButton2; // "с рециркуляцией"
    kv::Label* Label1;         // share caption, shown with recirculation
    kv::Edit* Edit1;           // share of recirculated air s, %
    kv::GroupBox* GroupBox2;   // "регулирование"
    kv::RadioButton* RadioButton3; // "3-х позиционное"
    kv::RadioButton* RadioButton4; // "пропорциональное"

    kv::Edit* Edit22; // coolant flow, m³/h
    kv::Edit* Edit23; // heater power, kW
    kv::Edit* Edit24; // heater output, Gcal/h
    kv::Label* Label16; // type of the mixing unit

    kv::Edit* Edit2; // reference prices, read-only
    kv::Edit* Edit3;
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8; // actual prices, whole roubles
    kv::Edit* Edit14;
    kv::Edit* Edit15;
    kv::Edit* Edit19;
    kv::Edit* Edit20;
    kv::Edit* Edit21;
    kv::Edit* Edit25; // "ИТОГО"

    kv::Button* Button3; // "Обновить расчет"
    kv::Button* Button1; // "Отчет"
    kv::Button* Button2; // "Выход"
    kv::Button* Button5; // hidden: the payback hand-over
    kv::ListBox* ListBox1; // hidden: the documents open in the word processor

    void ComboBox2Change();
    void Button3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void costLineChanged(int line, const kv::Edit& field); // Edit8Change … Edit21Change
    void Button1Click();
    void Button2Click();
    void Button5Click();

    // The unit for the coolant flow G, its type into Label16 and its price into
    // Edit4 (three-position or, when `threePosition` is false, proportional).
    // No unit large enough: a message, type and price emptied.
    void chooseMixingUnit(double coolantFlow, bool threePosition);
    // mixingUnitCostLines from the six actual prices (numbers, or the conversion error).
    void readCostLines();
    double costTotal() const;
    // Edit25 := the total of the cost lines, recorded when every line reads as a price
    // (an emptied or refused line kept its former figure).
    void showCostTotal();

    // What the heater and the mixing unit were sized from (the unit's air, the share
    // of recirculated air, the temperature schedule): the report prices the unit only
    // while they stand. "Обновить расчет" records it, and so does the measures menu,
    // which sizes the heater as it opens the window.
    kv::CalculationRecord& sizing() { return sizing_; }
    // What the menu handed this window (the ventilation calculation it was opened
    // from), recorded by the menu as it opens the window.
    kv::CalculationRecord& handOver() { return opened_; }
    // The total of the six cost lines as they stand: every change that gives a new
    // total records it; an emptied or refused line ends it.
    const kv::CalculationRecord& costs() const { return costs_; }

    // The fill script of the report for the figures given (the payback text of the
    // calculator at "74*").
    ReportScript reportScript(const vent::AutoControlSaving& saving, double tariff, double cost,
                              const QString& payback) const;

private:
    void showPrice();
    // Hands the years, the tariff, ventPaybackSaving and ventPaybackCost to the
    // payback calculator and runs it; the payback in years as it shows it, or
    // nullopt when it refused (its message shown).
    std::optional<QString> payback_();
    std::optional<vent::MixingUnit> unit_;
    kv::CalculationRecord sizing_{*this, QStringLiteral("Внедрение системы САУ с установкой смесительного узла"),
                                  QStringLiteral("Обновить расчет")};
    kv::CalculationRecord opened_{*this, sizing_.window(), QStringLiteral("Мероприятия")};
    kv::CalculationRecord costs_{*this, sizing_.window(), QStringLiteral("Обновить расчет")};
    std::array<kv::Edit*, 6> costLines() const;
    // The figures of the six lines, when every one reads as a price.
    bool costLinesRead() const;
};
