#pragma once
// "Расчет системы вентиляции": the ventilation system of the current object for
// the audited year. The specific ventilation characteristic of the building type
// and volume, the air flows by exchange rate, people and working area, the
// design load, heater, water flow and heat of the period, and the supply air by
// the indoor CO2 concentration. Its inputs are kept per object in fo0v. Opened,
// filled, by the audited-year input window.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"
#include "ventilation/vent_calc.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TForm58 : public kv::Form {
public:
    TForm58();

    kv::ComboBox* ComboBox1; // building type (distinct ud types, filled by the opener)
    kv::ComboBox* ComboBox3; // occupants' activity
    kv::ComboBox* ComboBox4; // location
    kv::ComboBox* ComboBox2; // temperature schedule "t1/t2"

    kv::Edit* Edit1;  // t_in, read-only when given (lockGivenInputs)
    kv::Edit* Edit25; // t_m, read-only when given
    kv::Edit* Edit2;  // t_out, read-only when given
    kv::Edit* Edit3;  // V, read-only when given
    kv::Edit* Edit4;  // A_h
    kv::Edit* Edit5;  // A_m
    kv::Edit* Edit6;  // h
    kv::Edit* Edit8;  // n
    kv::Edit* Edit7;  // q_v
    kv::Edit* Edit27; // Q_f, heat actually used
    kv::Edit* Edit9;  // N_p
    kv::Edit* Edit10; // N_s
    kv::Edit* Edit11; // L_u, units' air capacity
    kv::Edit* Edit12; // units' heat capacity
    kv::Edit* Edit21; // days of the heating period
    kv::Edit* Edit22; // D_w
    kv::Edit* Edit23; // H_d
    kv::Edit* Edit29; // a_p
    kv::Edit* Edit30; // a_s
    kv::Edit* Edit28; // L_rec, recommended supply air
    kv::Label* Label30; // the instruction beside Edit28

    kv::GroupBox* GroupBox1; // "Расчетные данные (для анализа)"
    kv::Label* Label15;
    kv::Label* Label16;
    kv::Label* Label17;
    kv::Edit* Edit13; // L_n
    kv::Edit* Edit14; // L_p
    kv::Edit* Edit15; // L_a
    kv::Edit* Edit16; // Q
    kv::Edit* Edit17; // L_qv
    kv::Edit* Edit18; // recirculated air
    kv::Edit* Edit19; // heater power
    kv::Edit* Edit20; // water flow
    kv::Edit* Edit24; // L_co2
    kv::Edit* Edit26; // Q_period

    kv::Button* Button2; // "Расчет"
    kv::Button* Button3; // hidden: the CO2 balance
    kv::Button* Button4; // "Сохранить"
    kv::Button* Button5; // "Отчет"
    kv::Button* Button6; // "Мероприятия"
    kv::Button* Button1; // "Выход"
    kv::ListBox* ListBox1; // hidden: the documents open in the word processor

    void ComboBox1Change();
    void ComboBox3Change();
    void Edit3Change();
    void Edit7Change();
    void Button1Click();
    void Button2Click();
    // The question of "Выход": false when the user stays (Escape, or a refused save).
    bool mayLeave();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // Puts the inputs the auditor types back to their defaults and empties the
    // results, so an object without a stored row never shows the last object's
    // areas, people and hours. The input window runs it before filling the window
    // for such an object.
    void clearObjectInputs();

    // The climate and the volume come from the object: each of those fields is
    // read-only while it holds a value and editable while empty, so a stored row
    // without them (or an object without them) never leaves "Расчет" refused for
    // a field the auditor cannot fill. Run by the opener and at every showing.
    void lockGivenInputs();

    // What "Сохранить" stores (and the recommended air) is what the object has: run
    // by the opener once the window is filled, and by a save. "Выход" asks before
    // anything changed since is lost.
    void markSaved();
    bool unsaved() const;

    // The units' capacities as the input window's "Сохранить" has just stored them:
    // a window open for that object shows them as stored, over what it held.
    void showStoredCapacities(const QString& air, const QString& heat);

    // Another window stored rows of object `nom` (`tables`): open for that object and
    // without a stored row of its own, the window shows the building's indoor
    // temperature (fo2), volume and the season's working days (the input window's
    // figures, else fo6 and fo4) as stored now, where nothing was typed over them.
    void followStoredBuilding(int nom, const QStringList& tables);

    // What was typed in the window and not saved, among the fields the input window
    // fills from the stored row (all but `handedAnew`, which it hands over again), and
    // what the window handed back to it with them. Nothing for a window not shown.
    struct Typed;
    Typed typedSinceFilled(const std::vector<const kv::Edit*>& handedAnew) const;
    // Puts that back once the window is filled again and marked as filled: still not
    // saved, and still taken back from the input window when left without saving.
    void putBackTyped(const Typed& typed);

    // A number typed into one of the window's fields, as every handler reads it: an
    // empty field, a text that is no number or a value no building has is refused
    // under the field's caption. A field the window stores holds what its stored field
    // may hold (data/field_rules: the temperatures of their kind, the days of the
    // period and its working days whole and within a year, the hours within a day);
    // every other figure lies from 0 to 10^9.
    double typedValue(const kv::Edit& e) const;
    // The fields "Сохранить" writes, with the stored row's field names.
    std::vector<std::pair<const char*, kv::Edit*>> storedFields() const;
    // The choices "Сохранить" writes, with the stored row's field names.
    std::vector<std::pair<const char*, kv::ComboBox*>> storedChoices() const;
    // Working days of the period no more than its days: more are refused naming
    // both fields.
    void checkWorkDays(double days, double workDays) const;

    // What "Расчет" read: the measures menu, the measures and the report take the
    // results only while every input stands as it was then, for the same object.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // A measure window records the calculation the measures menu handed it (`opened`
    // depends on this window's record): its steps and its document go on only while
    // that is still the calculation that stands, and ask for the measure to be opened
    // again once "Расчет" here has worked from other inputs.
    void readBy(kv::CalculationRecord& opened);
    // What the ventilation sections (this window's and the measures') are made from:
    // the object's stored ventilation figures and its metered use.
    SectionFigures sectionFigures(const kv::CalculationRecord& madeBy) const;

    // The fill script of the ventilation report from the window's fields. Throws
    // ProgramError for a field that is not a number, no activity or location chosen,
    // or a zero divisor, so nothing is opened for such input.
    ReportScript reportScript() const;

private:
    QStringList storedState() const;
    kv::SavedState saved_{*this, [this] { return storedState(); }};
    void clearResults();
    void Edit27Change();
    // Hands q_v of Edit7 and the design load it gives at the building's volume to the
    // input window, which stores them with its ventilation group. Not while that
    // window fills this one: opening a window changes nothing there. `sayRefusal`:
    // a q_v no building has is said (once, where it was typed).
    void handQvToInput(bool sayRefusal);

    // Where the heat in Edit27 comes from: set as the input window writes it, from
    // what that window was told; a figure typed here is the auditor's metered one.
    vent::ActualHeatSource actualHeatSource_ = vent::ActualHeatSource::Metered;

    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет системы вентиляции")};

    // What the input window held (its q_v and design load) and the building volume
    // when this window was filled or saved, and what this window handed it since: a
    // window left without saving takes its hand-back with it, as long as nobody
    // changed those fields in between.
    struct HandBack {
        QString qv, load;
        double volume = 0;
    };
    std::optional<HandBack> kept_;
    std::optional<HandBack> handed_;
    void withdrawHandBack();

public:
    // Defined here, after the hand-back it carries.
    struct Typed {
        std::vector<std::pair<kv::Edit*, QString>> edits;
        std::vector<std::pair<kv::ComboBox*, int>> lists;
        std::optional<HandBack> kept, handed;
    };
};
