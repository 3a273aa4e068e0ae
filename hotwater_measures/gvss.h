#pragma once
// "Установка инфракрасных сенсорных смесителей": the hot-water saving measure of
// infrared sensor mixers. Computes the saving in per cent and in Gcal in one of four
// modes (heating period or whole year × design maximum load or metered consumption)
// into the measure's own saving record (mixerSaving), lets the user pick a mixer in
// the catalog, builds the cost sheet from the mixer and its accessories, and makes
// the measure's report with its payback. Filled and opened by the hot-water measures
// menu.
#include "hotwater/gvs_calc.h"
#include "hotwater_measures/gvss_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"

#include <optional>

class TForm87 : public kv::Form {
public:
    TForm87();

    kv::ComboBox* ComboBox16; // base year "2011" … "2020"
    kv::ComboBox* ComboBox17; // year of implementation "2012" … "2020"
    kv::GroupBox* GroupBox1;  // "период:"
    kv::RadioButton* RadioButton1; // "отопительный"
    kv::RadioButton* RadioButton2; // "годовое потребление"
    kv::GroupBox* GroupBox2;  // "расчет по:"
    kv::RadioButton* RadioButton3; // "максимальной нагрузке"
    kv::RadioButton* RadioButton4; // "фактическому потреблению"
    kv::Label* Label23;
    kv::Edit* Edit23; // design maximum load, Gcal/h, or the metered consumption, Gcal
    kv::Edit* Edit25; // mixing temperature
    kv::Edit* Edit6;  // cold water in the heating period
    kv::Edit* Edit22; // days of use in the heating period
    kv::Label* Label20;
    kv::Edit* Edit20; // cold water in summer (year)
    kv::Label* Label24;
    kv::Edit* Edit24; // days of use in summer (year)
    kv::Label* Label26;
    kv::Edit* Edit26; // summer use coefficient (year)
    kv::Edit* Edit7;  // saving, %
    kv::Edit* Edit21; // saving, Gcal
    kv::Button* Button1; // "Расчет"
    kv::Button* Button4; // "Подбор смесителя"
    kv::Button* Button5; // "Расчет затрат"
    kv::Button* Button6; // "Отчет"
    kv::Button* Button2; // "Выход"
    kv::Button* Button7; // "Срок", hidden: the payback hand-over
    kv::Edit* Edit1;     // hidden: the coefficient the menu chose, as text
    kv::ListBox* ListBox1; // hidden: the documents open in the word processor
    // Hidden groups "схема" and "метод"; nothing shows them.
    kv::GroupBox* GroupBox3;
    kv::RadioButton* RadioButton5; // "открытая"
    kv::RadioButton* RadioButton6; // "закрытая"
    kv::GroupBox* GroupBox4;
    kv::RadioButton* RadioButton7; // "по среднечасовому потреблению"
    kv::RadioButton* RadioButton8; // "по расчетным расходам"

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button2Click();

    // The inputs of the mode the radio buttons select, read from the fields
    // (a text that is not a number stops the caller).
    gvss::MixerSavingInputs savingInputs() const;

    // The fill script of the report for the saving record, tariff T, cost C (roubles,
    // as the cost sheet shows it) and the payback text of the calculator at "74*".
    ReportScript reportScript(double tariff, const QString& cost, const QString& payback) const;

    // The hot-water calculation's method and load Edit23 was given: by the measures
    // menu, or by "по расчетным расходам", which calculates the hot water by them.
    gvs::MeasureBase handedBase;
    // The hot-water calculation the menu handed over.
    std::optional<gvs::Calculation> handedCalculation;

    // The mixer the catalog's "Выбрать" handed to this measure (its sme.Nom, 0 before
    // any), and whether it may still make a cost sheet: 1 once chosen, 0 again after a
    // document. Values of this window, kept per object with its typed figures (never
    // of the whole program): the catalog browsed as a tool chooses for no measure.
    int chosenMixer = 0;
    int mixerChosen = 0;
    // The catalog opened from "Подбор смесителя" hands its current mixer over.
    void takeMixer(int nom);

    // What the menu handed this window (the hot-water calculation it was opened
    // from), recorded by the menu as it opens the window.
    kv::CalculationRecord& handOver() { return opened_; }
    // "Расчет": the saving of the inputs as they stand.
    const kv::CalculationRecord& calculation() const { return rec_; }

    static const QString kCaption;

private:
    void clearResults();
    void watchInputs();
    kv::CalculationRecord opened_{*this, kCaption, QStringLiteral("Мероприятия")};
    kv::CalculationRecord rec_{*this, kCaption};
    // Hands the years, the tariff of the cost sheet, the saving and the cost of the
    // record to the payback calculator; its payback in years, or nullopt when it
    // refused (its message shown).
    std::optional<QString> payback_();
};
