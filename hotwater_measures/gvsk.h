#pragma once
// "Установка терморегулирующих клапанов и циркуляционного насоса с электронным
// управлением": the hot-water measure of thermostatic balancing valves on the
// circulation lines with an electronically controlled circulation pump. Computes the
// saving in one of four modes (heating period or year, by the design load or the
// metered consumption) into valveSaving, hands the pump's duty point to the pump
// catalog, opens the cost sheet and makes the measure's report with its payback.
// Filled and opened by the hot-water measures menu.
#include "hotwater/gvs_calc.h"
#include "hotwater_measures/gvsk_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"

#include <optional>

class TForm82 : public kv::Form {
public:
    TForm82();
    ~TForm82() override;

    kv::ComboBox* ComboBox16; // base year "2011" … "2020"
    kv::ComboBox* ComboBox17; // year of implementation "2012" … "2020"
    kv::GroupBox* GroupBox1;  // "период:"
    kv::RadioButton* RadioButton1; // "отопительный"
    kv::RadioButton* RadioButton2; // "годовое потребление"
    kv::GroupBox* GroupBox2;  // "расчет по:"
    kv::RadioButton* RadioButton3; // "максимальной нагрузке"
    kv::RadioButton* RadioButton4; // "фактическому потреблению"
    kv::Edit* Edit23; // design maximum load, Gcal/h
    kv::Edit* Edit6;  // cold water, heating period
    kv::Label* Label20;
    kv::Edit* Edit20; // cold water, summer (year modes)
    kv::Edit* Edit22; // length of the most unfavourable line, m (read-only)

    kv::GroupBox* GroupBox3; // heating period, design load
    kv::Edit* Edit1;  // days
    kv::Edit* Edit2;  // hidden copy of the load
    kv::Edit* Edit3;  // k
    kv::Edit* Edit4;  // t before
    kv::Edit* Edit5;  // t after
    kv::GroupBox* GroupBox4; // year, design load
    kv::Edit* Edit9;  // days in the year
    kv::Edit* Edit10; // days in the heating period
    kv::Edit* Edit11; // hidden copy of the load
    kv::Edit* Edit12; // k
    kv::Edit* Edit13; // summer use coefficient
    kv::Edit* Edit14; // t before
    kv::Edit* Edit15; // t after
    kv::GroupBox* GroupBox5; // metered consumption
    kv::Edit* Edit16; // metered consumption, Gcal
    kv::Edit* Edit17; // k
    kv::Edit* Edit18; // t before
    kv::Edit* Edit19; // t after

    kv::Edit* Edit7;  // saving, %
    kv::Edit* Edit21; // saving, Gcal
    kv::Button* Button1; // "Расчет"
    kv::Button* Button4; // "Подбор насоса"
    kv::Button* Button5; // "Расчет затрат"
    kv::Button* Button6; // "Отчет"
    kv::Button* Button2; // "Выход"
    kv::Button* Button7; // "Срок", hidden: the payback run of the report
    kv::ListBox* ListBox1; // hidden: the documents open in the word processor

    // The hot-water calculation's method and load the measures menu put into Edit23.
    gvs::MeasureBase handedBase;
    // The hot-water calculation the menu handed over.
    std::optional<gvs::Calculation> handedCalculation;

    // A pump has been chosen in the catalog for the duty "Подбор насоса" handed it,
    // since this window was opened: only then do the costs and the report go on, the
    // report with the pump's picture and name.
    bool pumpChosen = false;
    // The pump the catalog opened by "Подбор насоса" handed over last (its nga.Nom, 0
    // before any): the document prints its picture, and the catalog opened again
    // stands on it. A value of this window, kept per object with its figures (never of
    // the whole program): the catalog browsed as a tool chooses for no measure.
    int chosenPump = 0;
    // The catalog's "Выбор" for this measure: the pump, its name and the price shown
    // go to the cost sheet.
    void takePump(int nom, const QString& name, const QString& price);

    // What the menu handed this window (the hot-water calculation it was opened
    // from), recorded by the menu as it opens the window.
    kv::CalculationRecord& handOver() { return opened_; }
    // "Расчет": the saving of the inputs as they stand.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // "Подбор насоса": the duty point handed to the pump catalog, from the load and
    // the length as they stand; the pump chosen belongs to it.
    const kv::CalculationRecord& pumpSelection() const { return pump_; }

    // The costs and the report without a chosen pump: they would count the further
    // 8,4 % the pump saves and leave its price out of the costs.
    static const QString kNoPumpChosen;
    // The window's caption, as its records name it.
    static const QString kCaption;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Edit23Change();
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button2Click();
    // The payback of valveSaving's hand-over with the years of this window and the
    // cost sheet's tariff; the payback text, or nullopt when the calculator refused
    // (its message shown).
    std::optional<QString> Button7Click();

    // The mode the radio buttons select (1 … 4).
    int selectedMode() const;
    // The fill script of the report for the figures given.
    ReportScript reportScript(const gvsk::ValveReportFigures& figures, double tariff, const QString& payback) const;

private:
    void showGroups();
    // The saving of the last "Расчет", unrounded: the report rounds its total once,
    // as Edit21 shows it.
    gvsk::ValveSaving saving_;
    kv::CalculationRecord opened_{*this, kCaption, QStringLiteral("Мероприятия")};
    kv::CalculationRecord rec_{*this, kCaption};
    kv::CalculationRecord pump_{*this, kCaption, QStringLiteral("Подбор насоса")};
    void watchInputs();
};
