#pragma once
// Step 7 of the building calculation, "Составление энергосберегающих мероприятий":
// the heating measures of the object — seven fixed ones and up to five user-named
// ones of the "Дополнительные мероприятия" window — with the saving of each ticked
// measure, its corrections, the energy balance, and the hand-over of the ticked
// measures to the technical-economic calculation.
//
// Entry from the insulation step's "Далее": Button1Click() (dew point), heating-system
// type item 9, the window shown, and for a stored object wizard::refillStep(7), which
// restores the ticks, lists and inputs from the object's fo12 row and runs "Расчет".
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <QStringList>
#include <functional>
#include <vector>

class TForm12 : public kv::Form {
public:
    TForm12();
    ~TForm12() override;

    // Building inputs
    kv::Label* Label8;
    kv::Edit* Edit1; // household heat gains, MWh
    kv::Label* Label9;
    kv::Edit* Edit2; // number of people
    kv::Label* Label10;
    kv::Edit* Edit3; // ... with working hours

    kv::Label* Label1;  // "Мероприятия"
    kv::Label* Label12; // "Погодное регулирование"
    kv::CheckBox* CheckBox1; // 1 insulation
    kv::Label* Label2;
    kv::CheckBox* CheckBox8; // 2 window replacement
    kv::Label* Label22;
    kv::CheckBox* CheckBox2; // 3 heat-unit automation
    kv::Label* Label3;
    kv::CheckBox* CheckBox3; // 4 facade regulation
    kv::Label* Label4;
    kv::CheckBox* CheckBox4; // 5 standby heating
    kv::Label* Label5;
    kv::Label* Label15; // dew point
    kv::Label* Label16; // recommended set-back temperature
    kv::Label* Label17;
    kv::Edit* Edit5;    // hours of occupancy
    kv::Label* Label18;
    kv::Edit* Edit6;    // actual set-back temperature
    kv::CheckBox* CheckBox5; // 6 thermostats
    kv::Label* Label6;
    kv::Label* Label21;
    kv::Edit* Edit8;    // coefficient of use of the devices' heat
    kv::CheckBox* CheckBox6; // 7 heat-reflecting film
    kv::Label* Label7;
    kv::ComboBox* ComboBox2; // device type
    kv::Label* Label20;
    kv::Edit* Edit7;    // share of the devices
    kv::Label* Label13; // "8. Другие мероприятия:"
    kv::CheckBox* CheckBox7; // never shown
    kv::ComboBox* ComboBox1; // heating-system type, never shown

    kv::Button* Button2;  // "Расчет"
    kv::Button* Button3;  // "Диаграмма"
    kv::Button* Button11; // "Изменить экономию"
    kv::Button* Button4;  // "Отчет 1", hidden
    kv::Button* Button10; // "Отчет 2", hidden
    kv::Button* Button5;  // "Назад"
    kv::Button* Button8;  // "Далее"
    kv::Button* Button6;  // "Выход"
    kv::Button* Button7;  // hidden "Сохр. др": state copy
    kv::Button* Button1;  // hidden: dew point

    static const QString kDewPointCaption;
    static const QString kSetBackCaption;

    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void Label3Click();
    void Label4Click();
    void Label6Click();
    void Label13Click();
    void CheckBox7Click();
    void Button1Click();  // dew point
    void Button2Click();  // "Расчет"
    // Field i of Edit1, Edit2, Edit3, Edit5, Edit6, Edit8, Edit7, converted and checked.
    double typedValue(int i) const;
    void Button3Click();  // "Диаграмма": energy balance
    void Button11Click(); // "Изменить экономию"
    void Button5Click();  // "Назад"
    void Button8Click();  // "Далее"
    void Button6Click();  // "Выход"
    void Button7Click();  // state copy
    void Button4Click();  // "Отчет 1": classification report
    void Button10Click(); // "Отчет 2": calculation report

    // "Далее"; false when the state copy refused a field.
    bool nextStep();
    // The ticks, lists and inputs of the current object's own fo12 row, then a silent
    // "Расчет". An object without a row of its own leaves the window as it is.
    void refillFromObject();

    // The twelve measures in their fixed order: ticked in this window (rows 1 … 7)
    // or in the user-named measures window (rows 8 … 12).
    bool rowTicked(int row) const;

    // What the last "Расчет" of this step made the savings from: every tick, field,
    // list and figure of the earlier steps a ticked measure's saving is computed from,
    // and the object. Whatever takes the savings on (the technical-economic step, a
    // measure's document) requires it.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // Why `taker` cannot take the savings of the fixed measures now (the record's
    // refusal); empty when it can, also when no fixed measure is ticked: then there is
    // no saving of this step to take.
    QString savingsRefusal(const QString& taker) const;
    // The savings as they stand are the auditor's own ("Изменить экономию" saved all
    // seven): they stand for the inputs as they are now, as a "Расчет" would.
    void savingsGivenByHand();
    // A saving changed in a window of its own (a correction of the efficiency-
    // coefficient window, the user-named measures stored): the energy balance shows
    // the savings as they stand while they follow their inputs, none otherwise.
    void savingsChanged();

    // Whether the window's "Расчет" says "Расчет произведен": once a calculation of
    // this window has run, a repeated one confirms; the one the step before runs as
    // its "Далее" opens this window confirms nothing. The window's own, never another
    // window's calculation.
    void confirmCalculation(bool on) { confirmsCalculation_ = on; }
    bool confirmsCalculation() const { return confirmsCalculation_; }

private:
    bool confirmsCalculation_ = false;
    kv::CalculationRecord rec_{*this, QStringLiteral("Составление энергосберегающих мероприятий")};
    // An input of the savings counts only while it acts: a measure's tick and fields
    // while the measure is ticked and its saving is not a correction of the
    // efficiency-coefficient window. Otherwise it reads as it was recorded, so that
    // unticking a measure (its saving is no longer taken on) or correcting one never
    // calls for a new "Расчет".
    struct SavingInput {
        std::function<bool()> acts;
        std::function<QString()> value;
        QString recorded;
    };
    std::vector<SavingInput> savingInputs_;
    void watchSaving(const QString& name, std::function<bool()> acts, std::function<QString()> value);
    void watchSavingInputs();
    void recordCalculation();
    // The energy balance of the savings as they stand (rows, pictures), not shown.
    void buildBalance();
    // The record ended with the object (a deletion): its balance goes from ddm.
    void emptyBalance();
    // The energy balance window shows the rows ddm holds: while they are not the
    // balance of the savings of the inputs as they stand (an input changed, a measure
    // ticked or unticked since the build) the window goes. Only the screen changes:
    // ddm is written by "Расчет", "Диаграмма" and the windows that store savings.
    void balanceFollowsRecord();
    // What the balance rows are made of: the ticked rows with their savings and the
    // annual consumption.
    QString balanceSource() const;
    QString balanceBuiltFrom_; // balanceSource() of the rows ddm holds; empty: none
    bool correctedRow(int row) const;
    void openCorrection(kv::CheckBox* box, int measure);
};
