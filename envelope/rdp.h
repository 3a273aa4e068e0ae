#pragma once
// Step 5 of the building calculation, "Расчет потребления тепловой энергии по
// месяцам": the heating period (start and end day and month, leap year) and its
// days per month, the normative monthly consumption by the chosen specific heating
// characteristic, its comparison with the metered consumption, the actual
// characteristic with the savings potential, and the chart of normative against
// metered heat.
#include "envelope/rdp_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "platform/text/numtext.h"

#include <memory>

namespace wizard {
class StoredCopy;
}

class TForm9 : public kv::Form {
public:
    TForm9();
    ~TForm9() override;

    kv::Label* Label1; // heading
    kv::Label* Label2; // "Отопительный период с"
    kv::Label* Label3; // "по"
    kv::ComboBox* ComboBox1; // start day
    kv::ComboBox* ComboBox2; // start month, "сентябрь" … "декабрь"
    kv::ComboBox* ComboBox3; // end day
    kv::ComboBox* ComboBox4; // end month, "январь" … "май"
    kv::CheckBox* CheckBox1; // "високосный год"
    kv::Label* Label40;      // days of the period

    // Rows September … May.
    kv::Label* Label22; kv::Label* Label23; kv::Label* Label24; kv::Label* Label25; kv::Label* Label26;
    kv::Label* Label27; kv::Label* Label28; kv::Label* Label29; kv::Label* Label30; // month names
    kv::Label* Label31; kv::Label* Label32; kv::Label* Label33; kv::Label* Label34; kv::Label* Label35;
    kv::Label* Label36; kv::Label* Label37; kv::Label* Label38; kv::Label* Label39; // days
    kv::Edit* Edit1; kv::Edit* Edit2; kv::Edit* Edit3; kv::Edit* Edit4; kv::Edit* Edit5;
    kv::Edit* Edit6; kv::Edit* Edit7; kv::Edit* Edit8; kv::Edit* Edit9; // mean temperature in use
    kv::Label* Label4; kv::Label* Label5; kv::Label* Label6; kv::Label* Label7; kv::Label* Label8;
    kv::Label* Label9; kv::Label* Label10; kv::Label* Label11; kv::Label* Label12; // design-climate normals
    kv::Edit* Edit10; kv::Edit* Edit11; kv::Edit* Edit12; kv::Edit* Edit13; kv::Edit* Edit14;
    kv::Edit* Edit15; kv::Edit* Edit16; kv::Edit* Edit17; kv::Edit* Edit18; // metered heat
    kv::Label* Label13; kv::Label* Label14; kv::Label* Label15; kv::Label* Label16; kv::Label* Label17;
    kv::Label* Label18; kv::Label* Label19; kv::Label* Label20; kv::Label* Label21; // normative heat

    kv::Edit* Edit19; // design outdoor temperature
    kv::Edit* Edit20; // design indoor temperature
    kv::Edit* Edit21; // mean outdoor temperature of the heating period
    kv::Edit* Edit22; // building volume
    kv::Edit* Edit23; // specific heating characteristic in use
    kv::ComboBox* ComboBox5; // "Температурный график сети"
    kv::Edit* Edit24; // metered consumption of the period
    kv::Edit* Edit25; // consumption by the characteristic in use
    kv::Edit* Edit30; // calculated-normative consumption
    kv::Edit* Edit29; // actual specific heating characteristic
    kv::Edit* Edit26; // calculated-normative characteristic
    kv::Edit* Edit28; // total savings potential, %
    kv::Edit* Edit27; // under-supply (hidden)

    kv::Button* Button4; // "Расчет"
    kv::Button* Button3; // "Диаграм."
    kv::Button* Button8; // "Назад"
    kv::Button* Button6; // "Далее"
    kv::Button* Button5; // "Выход"
    kv::Button* Button1;  // hidden: day count
    kv::Button* Button2;  // hidden "расч норм": normative months
    kv::Button* Button10; // hidden: actual characteristic and potential
    kv::Button* Button9;  // hidden "Анализ": the consumption-dynamics analysis in both modes
    kv::Button* Button7;  // hidden "Сохр. др": state copy

    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();  // "Расчет"
    void Button10Click();
    void Button3Click();  // "Диаграм."
    void Button6Click();  // "Далее"
    void Button8Click();  // "Назад"
    void Button5Click();  // "Выход"
    void Button7Click();  // state copy
    void Button9Click();  // "Анализ"
    void ComboBox5Change();

    // "Далее"; false when it refused (no metered consumption).
    bool nextStep();

    // The characteristic step's refill: the stored period and months of the current
    // object's fo9 row, then the day count and "Расчет".
    void refillFromObject();

    // The microclimate step's default heating period, 1 October … 30 April.
    void setDefaultPeriod();

    // The days of each month in the period, as the day count last showed them.
    const rdp::Months& monthDays() const { return days_; }
    // The building volume typed in Edit22, refused below 0 under its caption.
    double volume() const;
    // The metered heat of each month (Edit10 … Edit18), each refused below 0 under
    // its month's caption.
    rdp::Months meteredMonths() const { return readEdits(&TForm9::meteredEdit); }

    // The months of the audited year are not metered yet: all of them 0, or still the
    // 1 Gcal a month a new object is created with. The last "Расчет" then left the
    // actual and calculated-normative characteristics, the calculated-normative
    // consumption and the savings potential empty, and the note says so.
    bool meteredYearMissing() const { return meteredYearMissing_; }
    // The actual characteristic (Edit29), the calculated-normative consumption
    // (Edit30) and characteristic (Edit26) as the last "Расчет" gave them: the field's
    // number, or while the year is not metered the figure the field does not show.
    // The later steps, the state copy and the reports go on from these.
    double actualCharacteristic() const;
    double normativeConsumption() const;
    double normativeCharacteristic() const;

    // A refusal that asks for the metered months: `lead`, then on a line of its own
    // where they are entered and saved, since this step's column only shows them.
    static QString askForMeteredMonths(const QString& lead);
    static const QString kNoMeteredHeat;
    static const QString kMeteredNotEntered; // the note of a year not metered yet
    static const QString kCalculationFailed;

    kv::Label* Label60; // the note of a year not metered yet, hidden otherwise

    // What "Расчет" handed on: the insulation step, the measures, the analysis and the
    // documents depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }

    // The design outdoor temperature taken from the object's row (or from the stored
    // settlement's climate) is given up: the user chose a settlement in step 0.
    void dropClimateCopies();

    // Whether the window's "Расчет" says "Расчет произведен": once a calculation of
    // this window has run, a repeated one confirms; the one the step before runs as
    // its "Далее" opens this window confirms nothing. The window's own, never another
    // window's calculation.
    void confirmCalculation(bool on) { confirmsCalculation_ = on; }
    bool confirmsCalculation() const { return confirmsCalculation_; }

private:
    bool confirmsCalculation_ = false;
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет потребления тепловой энергии по месяцам")};
    // The design outdoor temperature as the stored settlement hands it on, shown as the
    // object stores it: the heating analysis stores it as well.
    std::unique_ptr<wizard::StoredCopy> outdoorCopy_;
    void showStoredOutdoorTemp();
    // The audited year of the current object as the input window stored it (period,
    // month temperatures and metered heat of its fo9 row), and as it was when this
    // window last loaded it ("" when it was not loaded from a stored row).
    QString storedYear() const;
    QString loadedYear_;
    // Loads the stored audited year into the period and month columns; false when the
    // object has no row of its own.
    bool loadStoredYear();
    // The audited year the input window saved since this window loaded it replaces the
    // one it shows (the later save stands over the copy); false when there is none, or
    // the window shows another object than the selected one.
    bool followStoredYear();
    // The stored year the block's copy of the period and months was taken from by the
    // state copy, and the object it was taken for; empty when the months were not
    // loaded from a stored row (they are this step's own then).
    QString copiedYear_;
    int copiedNom_ = 0;
    // Whether the save may write that copy into object `nom`'s row: it is still what
    // the row holds, or the step's own.
    bool yearCopyIsStored(int nom) const;
    // The indoor temperature and the period's mean outdoor temperature this step
    // stored for the object, shown again where the step before hands on what the
    // object stores for it.
    void showStoredDesignValues();
    void emptyResults();
    kv::Edit* tempEdit(int i) const;     // Edit1 … Edit9
    kv::Edit* meteredEdit(int i) const;  // Edit10 … Edit18
    kv::Label* normalLabel(int i) const; // Label4 … Label12
    kv::Label* normLabel(int i) const;   // Label13 … Label21
    kv::Label* daysLabel(int i) const;   // Label31 … Label39
    rdp::Months readEdits(kv::Edit* (TForm9::*edit)(int) const) const;
    // Every number the calculations read, by caption, for the message that names the
    // input behind a result that is no finite number.
    kv::CalcInputs calcInputs() const;
    rdp::Months readLabels(kv::Label* (TForm9::*label)(int) const) const;
    void setDayList(kv::ComboBox& list, int dayCount);
    // The chart rows of the months with metered heat, normative values `norm`.
    void fillChart(const rdp::Months& norm, const rdp::Months& metered);

    rdp::Months days_{};
    // The last "Расчет" stopped part-way: its result fields still hold the run
    // before, so "Далее" must not pass them on.
    bool calculationFailed_ = false;
    bool meteredYearMissing_ = false;
    rdp::Potential computed_{}; // the last "Расчет"'s results, shown or not
    // A result field's number, or the computed one it does not show.
    double shownOrComputed(const kv::Edit& e) const;
};
