#pragma once
// "Анализ динамики потребления тепловой энергии по месяцам": the analysis of the
// audited heating period held by the monthly-consumption window. Mode 0 works at
// the mean indoor temperature and finds the coldest and warmest month; mode 1 fits
// the indoor temperature to a given minimum and maximum and draws findings. Both
// give the normative months with weather compensation, over-consumption,
// misregulation, the saving potential, the design load and flow. The window also
// draws the two charts of its report, makes the report itself and lists the mixing
// pumps of the catalog that fit each way of installing the pump.
// The monthly-consumption window's hidden "Анализ" runs it in both modes; the
// report documents close it again and run the report or the pump lists.
#include "envelope/adp_calc.h"
#include "data/globals.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"

namespace kv {
class Table;
}

class TForm42 : public kv::Form {
public:
    TForm42();
    ~TForm42() override;

    kv::RadioGroup* RadioGroup1; // calculation mode
    kv::Label* Label4;           // "Температурный график"
    kv::ComboBox* ComboBox1;     // network schedule
    kv::Label* Label1;           // "Средняя тем-ра внутреннего воздуха за отопит. период"
    kv::Edit* Edit4;             // tv
    kv::Label* Label13;          // "Расчетная внутренняя средняя тем-ра"
    kv::Edit* Edit3;             // tv of the mode-1 results
    kv::Label* Label2;           // "Минимальная температура внутреннего воздуха"
    kv::Edit* Edit1;
    kv::Label* Label3;           // "Максимальная температура внутреннего воздуха"
    kv::Edit* Edit2;
    kv::Edit* Edit40;            // hidden: days counted
    kv::Edit* Edit41;            // hidden: mean outdoor temperature of the counted months
    kv::Edit* Edit42;            // metered total
    kv::Edit* Edit43;            // normative total
    kv::Edit* Edit44;            // actual characteristic
    kv::Edit* Edit45;            // normative characteristic
    kv::Edit* Edit46;            // over-consumption
    kv::Edit* Edit47;            // under-supply
    kv::Edit* Edit48;            // misregulation, %
    kv::Edit* Edit49;            // saving potential, %
    kv::Edit* Edit5;             // design heating load
    kv::Edit* Edit6;             // design network flow
    kv::RadioGroup* RadioGroup2; // hidden: installation of the pump-list pass
    kv::Label* Label20;          // hidden: "Перечень насосов для автоматизации ТП"
    kv::ComboBox* ComboBox2;     // hidden: fitting pumps of the last pass
    kv::ListBox* ListBox1;       // hidden: open documents of the report

    kv::Button* Button2;  // "Расчет"
    kv::Button* Button6;  // "Диаграмма"
    kv::Button* Button7;  // "График"
    kv::Button* Button3;  // hidden: mode 0
    kv::Button* Button5;  // hidden "Отчет"
    kv::Button* Button10; // hidden: pump lists

    void Button2Click();  // "Расчет"
    void Button3Click();  // mode 0
    void RadioGroup1Click();
    void Button6Click();  // "Диаграмма"
    void Button7Click();  // "График"
    void Button10Click(); // pump lists
    void Button5Click();  // "Отчет"

    // The chart pictures and the report's template.
    static const QString kDiagramPicture; // "Doc\bbdn.bmp"
    static const QString kGraphPicture;   // "Doc\bbrn.bmp"

    // The analysis's own figures of its last "Расчет", read by its chart and its
    // "Анализ" document only: the indoor temperature it ran at, the monthly normative
    // (rounded to 0,1 Gcal) and metered heat, September (1) … May (9), and whether the
    // minimum fit raised the infiltration finding.
    struct Analysed {
        double indoorTemp = 0;
        kv::Bounded<double, 1, 9> normMonthlyHeat;
        kv::Bounded<double, 1, 9> actualMonthlyHeat;
        bool infiltrationFinding = false;
    };
    const Analysed& analysed() const { return analysed_; }

private:
    Analysed analysed_;
    // The bound of the report's envelope findings.
    static constexpr double kEnvelopeFindingThreshold = 0;
    // What "Расчет" found, from the monthly step's results as they stand; the report
    // and the pump lists take it.
    kv::CalculationRecord rec_{*this, QStringLiteral("Анализ динамики потребления тепловой энергии по месяцам")};
    adp::Inputs readInputs() const;
    void showStep(const adp::Step& s);
    // Misregulation, potential, load and flow at tv: computed in full before any is shown.
    struct Closing {
        adp::Misregulation m;
        double load = 0;
        double flow = 0;
    };
    Closing closing(const adp::Step& s, double tv, double tn, double volume) const;
    void showClosing(const Closing& c);
    void publish(const adp::Step& s);
    // One pass of the pump lists: marks the catalog at `flow` and records the pumps
    // left by its filter into the lists of `bypass` (false: supply line).
    void pumpPass(int installation, double flow);
    void reportBody();

    adp::Step last_;
};

namespace adp {
// What the analysis report writes: the values read from the two windows and the
// program-wide values, the derived values, the findings in order.
struct ReportFacts {
    ReportInputs inputs;
    ReportValues values;
    double tn = 0, tavg = 0, tv = 0, q = 0, over = 0, qa = 0, nc = 0, qc = 0, ta = 0, te = 0;
    double heatingDays = 0, flow = 0, load = 0;
    Months temps{};         // September … May
    Months normMonthly{};   // normMonthlyHeat
    Months actualMonthly{}; // TForm42::analysed().actualMonthlyHeat
    QStringList findings;
};
// The report's fill script, in the order of the markers of otch4.rtf.
ReportScript analysisReportScript(const ReportFacts& facts);

// Marks every row of the pump catalog by the duty-point rule at `flow` (N1 and N2
// rewritten in every row, the record filter off while marking, on afterwards) and
// returns the rows the filter lets through, in table order.
int markPumpCatalog(kv::Table& ngr, double flow);
}
