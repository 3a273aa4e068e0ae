#pragma once
// "Организация системы ГВС по закрытой схеме": the closed hot-water scheme measure.
// From the design loads of heating, ventilation and hot water it recommends one of
// four connection schemes (scheme window TForm79), sizes the plate exchangers of the
// applied scheme through the exchanger window TForm69 (one stage, or stages I and II),
// then leads through the circulation pump (TForm77), the costs (TForm78) and the
// report with its payback. closedSchemeState records how far the user has come.
#include "hotwater/gvs_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"

#include <optional>
#include <vector>

namespace kv {
class TypedMemory;
}

class TForm76 : public kv::Form {
public:
    TForm76();
    ~TForm76() override;

    // Loads and their units (the three unit combos always show the same unit).
    kv::Edit* Edit10;        // heating design load
    kv::ComboBox* ComboBox6;
    kv::Edit* Edit42;        // ventilation design load
    kv::ComboBox* ComboBox15;
    kv::Edit* Edit5;         // hot-water design load
    kv::ComboBox* ComboBox1;
    kv::Edit* Edit1;         // network supply, °C
    kv::Edit* Edit2;         // network return, °C
    kv::ComboBox* ComboBox16; // base year "2011" … "2020"
    kv::ComboBox* ComboBox17; // implementation year "2012" … "2020"

    // Hidden fixed temperatures of the heated water and the stage count.
    kv::Edit* Edit3;  // single stage out "55"
    kv::Edit* Edit4;  // single stage in "5"
    kv::Edit* Edit17; // stage II out "55"
    kv::Edit* Edit18; // stage II in "27,5"
    kv::Edit* Edit19; // stage I out "27,5"
    kv::Edit* Edit20; // stage I in "5"
    kv::ComboBox* ComboBox2; // "одноступенчатая", "двухступенчатая"

    kv::GroupBox* GroupBox1; // "Одноступенчатая схема"
    kv::ComboBox* ComboBox3; // candidates; hidden ComboBox4 (types), ComboBox5 (channels)
    kv::ComboBox* ComboBox4;
    kv::ComboBox* ComboBox5;
    kv::Edit* Edit6;   // plates
    kv::CheckBox* CheckBox1;
    kv::Button* Button2; // "Перерасчет"
    kv::Edit* Edit7;   // reserve, %
    kv::Edit* Edit8;   // heating-medium flow, t/h
    kv::Edit* Edit9;   // heated-medium flow, t/h
    kv::Edit* Edit27;  // area, m²
    kv::Edit* Edit21;  // estimated price
    kv::Edit* Edit22;  // actual price

    kv::GroupBox* GroupBox2; // "2-х ступенчатая схема"
    kv::ComboBox* ComboBox8; // stage I; hidden ComboBox11, ComboBox12
    kv::ComboBox* ComboBox11;
    kv::ComboBox* ComboBox12;
    kv::Edit* Edit15;
    kv::CheckBox* CheckBox4;
    kv::Button* Button8;
    kv::Edit* Edit16;
    kv::Edit* Edit28;
    kv::Edit* Edit23;
    kv::Edit* Edit24;
    kv::ComboBox* ComboBox7; // stage II; hidden ComboBox9, ComboBox10
    kv::ComboBox* ComboBox9;
    kv::ComboBox* ComboBox10;
    kv::Edit* Edit11;
    kv::CheckBox* CheckBox3;
    kv::Button* Button6;
    kv::Edit* Edit12;
    kv::Edit* Edit29;
    kv::Edit* Edit25;
    kv::Edit* Edit26;
    kv::Edit* Edit13; // heating-medium flow of the stage written last
    kv::Edit* Edit14; // heated-medium flow of the stage written last

    kv::Button* Button17; // "Данные для расчета"
    kv::Button* Button16; // "Выбор схемы"
    kv::Button* Button15; // "Расчет"
    kv::Button* Button12; // "Подбор циркуляционного насоса"
    kv::Button* Button13; // "Затараты"
    kv::Button* Button14; // "Отчет"
    kv::Button* Button4;  // "Выход"
    kv::Button* Button18; // hidden "Срок"
    kv::ListBox* ListBox1; // hidden: documents open in the word processor

    // The stage a candidate list and its fields belong to.
    enum Stage { Single = 0, StageI = 1, StageII = 2 };

    void ComboBox1Change();
    void ComboBox6Change();
    void ComboBox15Change();
    void Button17Click();
    void Button16Click();
    void Button15Click();
    bool Button5Click();  // single stage; false when no exchanger was found
    bool Button7Click();  // two stages; false when a stage found none
    void candidateChosen(Stage stage); // ComboBox3Change, ComboBox8Change, ComboBox7Change
    void changeTicked(Stage stage);    // CheckBox1Click, CheckBox4Click, CheckBox3Click
    void rerate(Stage stage);          // Button2Click, Button8Click, Button6Click
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button4Click();
    void Button18Click();

    // The stages shown (the single stage's group or the two stages') go with the
    // stages' fields, kept per object; the plate counts open to a change follow the
    // "изменить" ticks put back with them.
    void keepPerObject(kv::TypedMemory& memory);

    // The fill script of the report for the payback text given.
    ReportScript reportScript(const QString& payback) const;

    // The hot-water calculation's method and load the measures menu put into Edit5.
    gvs::MeasureBase handedBase;
    // The hot-water calculation the menu handed over.
    std::optional<gvs::Calculation> handedCalculation;

    // What the menu handed this window (the hot-water calculation it was opened
    // from), recorded by the menu as it opens the window.
    kv::CalculationRecord& handOver() { return opened_; }
    // "Данные для расчета": the load and days handed to the saving window.
    const kv::CalculationRecord& savingData() const { return data_; }
    // "Расчет": the exchangers selected for the stage duties of the load as it stands.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // "Перерасчет" of a stage: its results are those of the plates and the model shown.
    const kv::CalculationRecord& rating(Stage s) const;
    // The stages the scheme applies (the single stage, or stages I and II).
    std::vector<Stage> stagesInUse() const;
    // Refuses `taker` (said) while the exchangers of the stages in use are not the
    // results of the load, the model and the plates as they stand.
    bool requireExchangers(const QString& taker) const;

    static const QString kCaption;

    // A candidate of a stage: a row of the exchanger window's selection.
    struct Candidate {
        QString type, channel;
        double gg = 0, gn = 0, vg = 0, vn = 0, k = 0, r = 0, t = 0;
    };
    const std::vector<Candidate>& candidates(Stage stage) const;

private:
    struct StageView {
        kv::ComboBox* list;
        kv::ComboBox* types;
        kv::ComboBox* channels;
        kv::Edit* plates;
        kv::CheckBox* change;
        kv::Button* rerate;
        kv::Edit* reserve;
        kv::Edit* heating;
        kv::Edit* heated;
        kv::Edit* area;
        kv::Edit* estimate;
        std::vector<Candidate> candidates;
    };
    StageView& view(Stage s) { return stages_[s]; }
    const StageView& view(Stage s) const { return stages_[s]; }
    void setUnit(int index);
    double load() const; // Edit5 as a number
    // Selects through TForm69 for the duty and keeps the candidates under 3 m/s; false
    // when none was found (the stage's fields are then emptied).
    bool selectStage(Stage s, double t1in, double t1out, double t2in, double t2out, double power);
    void showCandidate(Stage s);
    void emptyStage(Stage s);
    void showPriceAndArea(Stage s, const QString& type, double plates);
    // The duty of a stage for the load typed: heating in/out, heated in/out, power.
    struct Duty {
        double t1in, t1out, t2in, t2out, power;
    };
    Duty stageDuty(Stage s) const;
    // True when the exchanger selection can rate the duty (finite, cooling and warming
    // sides, positive power): "Расчет" checks every stage before it changes anything.
    bool dutyAccepted(const Duty& d) const;
    // Hands the years, the tariff and the closed scheme's payback saving and cost to
    // the payback calculator; its payback text, or nullopt when it refused.
    std::optional<QString> payback_();
    StageView stages_[3];
    void watchInputs();
    kv::CalculationRecord opened_{*this, kCaption, QStringLiteral("Мероприятия")};
    kv::CalculationRecord data_{*this, kCaption, QStringLiteral("Данные для расчета")};
    kv::CalculationRecord rec_{*this, kCaption};
    kv::CalculationRecord ratingSingle_{*this, kCaption, QStringLiteral("Перерасчет")};
    kv::CalculationRecord ratingI_{*this, kCaption, QStringLiteral("Перерасчет")};
    kv::CalculationRecord ratingII_{*this, kCaption, QStringLiteral("Перерасчет")};
    kv::CalculationRecord& ratingOf(Stage s);
};
