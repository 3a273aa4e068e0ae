#pragma once
#include "platform/text/numtext.h"
// "Ввод исходных данных": the audited year of the object — the heating period with
// the days of each month, the metered consumption and mean outdoor temperature of
// each month, the design loads and specific characteristics of heating and
// ventilation, and the ventilation and hot-water data. The systems window fills it
// from the object's stored data; the heating analysis, the temperature archive and
// the ventilation and hot-water windows read and write its fields.
#include "platform/db/db.h"
#include "platform/ui/stored_fields.h"
#include "platform/ui/ui.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kv {
class Table;
}

// Puts a per-object table on the row of the current object (Soot = main.Nom);
// false, the table not moved, when the object has none.
bool locateObjectRow(kv::Table& table);
// Reads stored fields of the current object's rows (kv::StoredFields): each table is
// put on the object's row when first read; a table without one reads as nothing.
kv::StoredFields::Read objectRowReader();
// Puts kl on the settlement of that name: its own row, else the first whose name
// begins with the text; false, kl not moved, when there is neither.
bool locateSettlement(const QString& name);

class TForm55 : public kv::Form {
public:
    TForm55();
    ~TForm55() override;

    // Period row.
    kv::Label* Label40;      // "Отопительный период с"
    kv::ComboBox* ComboBox1; // start day
    kv::ComboBox* ComboBox2; // start month, "сентябрь" … "декабрь"
    kv::Label* Label41;      // "по"
    kv::ComboBox* ComboBox3; // end day
    kv::ComboBox* ComboBox4; // end month, "январь" … "май"
    kv::CheckBox* CheckBox1; // "високосный год"
    kv::Label* Label44;      // days of the period + " дней"

    // Heating group; the nine month rows January … May, September … December.
    kv::GroupBox* GroupBox1; // "Отопление"
    kv::Label* Label64; kv::Label* Label65; kv::Label* Label66; kv::Label* Label67; kv::Label* Label68;
    kv::Label* Label59; kv::Label* Label60; kv::Label* Label61; kv::Label* Label63;
    kv::Edit* Edit1; kv::Edit* Edit2; kv::Edit* Edit3; kv::Edit* Edit4; kv::Edit* Edit5;
    kv::Edit* Edit6; kv::Edit* Edit7; kv::Edit* Edit8; kv::Edit* Edit9;     // consumption, Gcal
    kv::Edit* Edit10; kv::Edit* Edit11; kv::Edit* Edit12; kv::Edit* Edit13; kv::Edit* Edit14;
    kv::Edit* Edit15; kv::Edit* Edit16; kv::Edit* Edit17; kv::Edit* Edit18; // mean temperature, °C
    kv::Edit* Edit19; // design maximum heating load, Gcal/h
    kv::Edit* Edit87; // specific heating characteristic
    kv::Button* Button2; // "Выбор средних температур по месяцам"
    kv::Button* Button7; // "Расчет и анализ"
    kv::Button* Button4; // "Сохранить"
    kv::Button* Button5; // hidden "опр дни мес"
    kv::Button* Button6; // hidden "опр ср тем"
    kv::ComboBox* ComboBox6; // hidden: building types of ud
    kv::Label* Label76;      // hidden: climate correction factor

    // Ventilation group.
    kv::GroupBox* GroupBox2; // "Вентиляция"
    kv::Edit* Edit89; // air output, m³/h
    kv::Edit* Edit90; // heat output, Gcal/h
    kv::Panel* Panel2; // actual-use choice
    kv::Label* Label1; // "Общее потребление (фактическое)"
    kv::RadioButton* RadioButton7; // "известнно"
    kv::Edit* Edit64;  // known actual use, Gcal
    kv::Label* Label45; // "Гкал"
    kv::RadioButton* RadioButton8; // "не известно"
    kv::Panel* Panel6; // "Рассчитать по:"
    kv::RadioButton* RadioButton5; // "количеству часов работы"
    kv::RadioButton* RadioButton6; // "загруженности в год (%) по отношению к полным суткам"
    kv::Edit* Edit65;  // hours, or share in %
    kv::Label* Label46; // "часов" or "%"
    kv::RadioButton* RadioButton3; // hidden "общее потребление"
    kv::RadioButton* RadioButton4; // hidden "с разб. по месяцам"
    kv::Panel* Panel5; // hidden monthly panel, never shown
    kv::Edit* Edit86; // specific ventilation characteristic
    kv::Edit* Edit62; // design maximum ventilation load, Gcal/h
    kv::Button* Button8;  // "Расчет и анализ"
    kv::Button* Button10; // "Сохранить"
    kv::Label* Label77;   // "Система вентиляции не рассматривается"

    // Hot-water group.
    kv::GroupBox* GroupBox3; // "ГВС"
    kv::Edit* Edit84; // actual hot-water temperature
    kv::Edit* Edit85; // normative hot-water temperature
    kv::ComboBox* ComboBox5; // scheme: "открытая", "закрытая"
    kv::RadioButton* RadioButton1; // "Ввод, Гкал"
    kv::RadioButton* RadioButton2; // "Ввод, тонн"
    kv::CheckBox* CheckBox2; // "год"
    kv::Panel* Panel4; // the nine season months
    kv::Panel* Panel3; // the twelve months of the year
    // Season panel, January … May, September … December: Gcal, tonnes.
    std::array<kv::Edit*, 9> seasonGcal;   // Edit66 … Edit74
    std::array<kv::Edit*, 9> seasonTonnes; // Edit75 … Edit83
    // Year panel, January … December: Gcal, tonnes.
    std::array<kv::Edit*, 12> yearGcal;    // Edit29 … Edit40
    std::array<kv::Edit*, 12> yearTonnes;  // Edit41 … Edit52
    kv::Edit* Edit88; // maximum hourly consumption, kg/h
    kv::Edit* Edit63; // design maximum hot-water load, Gcal/h
    kv::Button* Button3; // "Расчет и анализ"
    kv::Button* Button9; // "Сохранить"
    kv::Label* Label78;  // "Система ГВС не рассматривается"

    kv::Button* Button1; // "Выход"
    kv::StatusBar* StatusBar1;
    std::unique_ptr<kv::Query> Query1;

    // The nine month rows in row order (January … May, September … December).
    std::array<kv::Edit*, 9> consumptionFields() const;
    std::array<kv::Edit*, 9> temperatureFields() const;
    std::array<kv::Label*, 9> dayLabels() const;
    // Run when the period's days (dayLabels) have been recounted.
    std::function<void()> OnPeriodChanged;

    void Button1Click();
    void Button2Click();
    // The question of "Выход": false when the user stays (Escape, or a refused save).
    bool mayLeave();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void ComboBox5Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void Edit19Change();
    void Edit87Change();
    void Edit62Change();
    void Edit86Change();
    void Edit63Change();
    void Edit88Change();
    void Edit85Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();

    // Day-weighted mean outdoor temperature of the period from the nine rows;
    // nullopt with the message when the January temperature is empty. A
    // temperature that is not a number throws.
    std::optional<double> periodMeanTemperature();

    // Shows the stored period: the day lists rebuilt for the stored months first,
    // so a stored day is always an item, then the four items selected without
    // running a handler.
    void setPeriod(int startDay, int startMonth, int endDay, int endMonth);

    static const QString kNotAllData;
    // A save or a calculation asked of the window after its object was deleted.
    static const QString kObjectGone;

    // True while the heating design load (Edit19) is the figure given — typed by the
    // auditor or stored with the object — and the characteristic (Edit87) follows it;
    // false while the characteristic is the one given (typed, or the building type's
    // norm). Saving the climate keeps the given figure and recomputes its partner.
    bool heatingLoadGiven = false;

    // The typed number of one of this window's fields, converted and checked as
    // what it stands for (temperatures, else loads, amounts and counts): a text
    // that is no number or a value no building has throws, naming the field.
    double inputValue(const kv::Edit& e) const;
    // The field's caption as the refusals name it.
    QString inputCaption(const kv::Edit& e) const;
    // Sets a field from a stored value at opening: a value the field cannot hold is
    // shown empty with a message, never stopping the opening.
    void showStored(kv::Edit& e, const QString& stored);
    // The text of a field handed to another window: checked by inputValue when it
    // is not empty.
    QString checkedText(const kv::Edit& e) const;

    // The heating group's stored fields, declared once: the leap year, the period and
    // the months shown from the object's audited year (fo9) and kept with the same
    // values in its heating-analysis row (fo0t, the "also" field), and the design load
    // (fo0t). The systems window's fill shows them (showStoredHeating), the save
    // window writes what toStore tells, the question on leaving asks about what was
    // typed, and a save of another window is taken in (followStoredHeating).
    const kv::StoredFields& heatingFields() const { return *heating_; }
    // The design load the heating analysis's save works out, put in its field: a
    // result the program gives, asked about on leaving only where the user typed that
    // field himself (it is stored with the group's next save all the same).
    void showDesignLoad(const QString& load);
    // The ventilation and hot-water groups' stored fields, declared once as the
    // heating group's: the systems window's fill shows them, each group's
    // "Сохранить" writes the fields typed or given here since the fill (the
    // capacities, which the ventilation window stores too, only then), and the
    // question on leaving asks about what was typed. A stored field shown by two
    // controls (a figure in Gcal or in tonnes, the total known or estimated) is
    // declared with each.
    const kv::StoredFields& ventilationFields() const { return *ventilation_; }
    const kv::StoredFields& hotWaterFields() const { return *hotWater_; }
    // A heating field's value as the save stores it: the list's item index, 1 or 0 for
    // the tick, the edit's number (checked as typed: throws, naming the field).
    QVariant heatingValue(const kv::StoredField& f) const;
    // Shows the stored values of the heating fields kept in `table` ("fo9" or "fo0t")
    // of the object's row, in the order of the declaration; nothing when the object
    // has no row there.
    void showStoredHeating(const QString& table);
    // Another window stored rows of object `nom`: open for that object, the window
    // shows each heating field stored anew as stored, unless it was typed here.
    void followStoredHeating(int nom);
    // Another window stored rows of object `nom` (`tables`): the figures held for it
    // take the stored volume, season and design temperature, and, open for it, the
    // window's design load or characteristic, whichever was not given, follows them.
    void followStoredFigures(int nom, const QStringList& tables);

    // The systems analysis's figures of the object the window was filled for: the
    // building's volume (fo6), the heating season's days, working days and mean
    // temperature (fo4), the design outdoor temperature (fo9) and that of ventilation.
    // The systems door fills them from the object's stored rows, and a later save of
    // those rows (the building calculation's, the heating analysis's) is taken in; the
    // object's heating analysis hands its saved climate over, the ventilation window a
    // volume typed there; the load converters here, the ventilation window and the save of the
    // heating inputs (TForm60) compute with them.
    struct SystemFigures {
        double volume = 0;          // m³
        double seasonDays = 0;
        double seasonWorkDays = 0;
        double seasonMeanTemp = 0;  // °C
        double designTemp = 0;      // °C, of heating
        double designTempVent = 0;  // °C, of ventilation
    };
    const SystemFigures& systemFigures() const { return figures_; }
    // The systems door: the figures of the object selected now.
    void holdSystemFigures(const SystemFigures& figures);
    // The figures held, when they are the selected object's: a window of that object
    // hands new ones over through them. nullptr while the window holds another
    // object's (or none), which no window of the selected object may change.
    SystemFigures* selectedObjectFigures();

    // The three groups, each stored by its own "Сохранить".
    enum class Group { Heating, Ventilation, HotWater };
    // What the group's stored fields hold now is what the object has stored: after
    // the systems window filled the window (all groups) and after a group's save.
    void markSaved();
    void markSaved(Group group);
    // The groups in use whose stored fields differ from what was last loaded or
    // saved, in the order of the window.
    std::vector<Group> unsavedGroups() const;
    // The group holds figures not stored yet (the analyses may have worked from them).
    bool unsaved(Group group) const;
    // The groups as leaving names them in its question (kv::mayLeave).
    static QStringList groupNames(const std::vector<Group>& groups);
    // A field of the ventilation group typed here since the window was filled or the
    // field last stored: what the ventilation window takes from here rather than
    // its own stored value.
    bool typedSinceStored(const kv::Edit& e) const;
    // The units' capacities as the ventilation calculation's "Сохранить" has just
    // stored them: shown here as stored, over what this window held.
    void showStoredCapacities(const QString& air, const QString& heat);

private:
    SystemFigures figures_;
    // The object (objects::subject()) figures_ belong to; empty until a door filled them.
    QString figuresFor_;
    std::unique_ptr<kv::StoredFields> heating_;
    // Shows one heating field's stored value (a period list rebuilds the day lists).
    void showHeatingValue(const kv::StoredField& f, const QVariant& stored);
    // The characteristic (Edit87) that the design load shown in Edit19 gives, as
    // typing the load would make it, whether or not Edit19 has the focus.
    void characteristicFollowsLoad();
    // The characteristic from load q (none: nothing converts); the load is then the
    // figure given.
    void characteristicFromLoad(std::optional<double> q);
    struct InputInfo {
        QString caption;
        // The field it is stored in (none: stored nowhere, an amount) and that field's
        // domain (data/field_rules), looked up when the field is first read.
        const char* table = nullptr;
        QString field;
        mutable std::optional<kv::Limits> limits;
    };
    std::map<const kv::Edit*, InputInfo> inputs_;
    kv::Limits inputLimits(const kv::Edit& e) const;
    void describeInputs();
    std::optional<double> converterValue(const kv::Edit& e) const;
    QVariant numberOrEmpty(const kv::Edit& e) const;
    // One monthly hot-water field and the field of the other unit in its row.
    struct MonthConverter {
        kv::Edit* source;
        kv::Edit* partner;
        bool gcal;   // a Gcal field (acts with "Ввод, Гкал"), else a tonnes field
        double coldWater;
    };
    void convertMonth(const MonthConverter& c);
    void rebuildDayList(kv::ComboBox& list, int count);
    std::unique_ptr<kv::StoredFields> ventilation_;
    std::unique_ptr<kv::StoredFields> hotWater_;
    kv::StoredFields& groupFields(Group group) const;
    bool objectGone_ = false;
    // Saves the groups as their own "Сохранить" buttons do; false when the heating
    // data of an object not yet stored wait for its name (the save window is shown).
    bool saveGroups(const std::vector<Group>& groups);
    // The two group saves without their messages: every field is read first, so a
    // refusal throws with nothing written. The ventilation save gives whether the
    // capacities were stored too (false: the object has no calculation record),
    // nullopt when there is no object; the hot-water save false when there is none.
    // `markGroupSaved` false: the group is still asked about on leaving (something
    // typed was not stored).
    std::optional<bool> saveVentilation(bool markGroupSaved = true);
    bool saveHotWater();
    // Capacities typed (not empty, not 0) for an object without the ventilation
    // calculation's record, which is where they are kept.
    bool capacitiesWaitForCalculation();
    void applyInputUnit(bool gcal);
    std::vector<MonthConverter> converters_;
};
