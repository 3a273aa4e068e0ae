#pragma once
// "Ввод основных параметров": the heating analysis of the audited year. The design
// climate of the object's settlement (editable), the building volume, and "Расчет":
// the metered months of the input window against the normative consumption under
// automatic regulation, with the misregulation, the efficiency and the savings,
// the monthly charts, and the auto-regulation curves in pru/prut.
#include "heating/ora_calc.h"
#include "platform/db/db.h"
#include "platform/ui/calculated.h"
#include "platform/ui/stored_fields.h"
#include "platform/ui/ui.h"

#include <memory>

class TForm57 : public kv::Form {
public:
    TForm57();
    ~TForm57() override;

    kv::Label* Label1;       // heading
    kv::ComboBox* ComboBox1; // regions
    kv::ComboBox* ComboBox2; // settlements of the region
    kv::GroupBox* GroupBox1; // climate by SNiP 23-02-2003
    kv::Edit* Edit1; // design outdoor temperature tn
    kv::Edit* Edit2; // mean outdoor temperature of the season ts
    kv::Edit* Edit3; // annual mean outdoor temperature
    kv::Edit* Edit4; // indoor design temperature tv
    kv::Edit* Edit5; // days of the heating period
    kv::Edit* Edit6; // working days of the heating period
    kv::Edit* Edit7; // building volume (read-only)
    kv::GroupBox* GroupBox2; // results
    kv::Edit* Edit8; kv::Edit* Edit9; kv::Edit* Edit10; kv::Edit* Edit11; kv::Edit* Edit12; kv::Edit* Edit13;
    kv::Edit* Edit14; kv::Edit* Edit15; kv::Edit* Edit16; kv::Edit* Edit17; kv::Edit* Edit18; kv::Edit* Edit19;
    kv::RadioButton* RadioButton1; // hidden "по нагрузке"
    kv::RadioButton* RadioButton2; // hidden "по авторегулированию", checked
    kv::Button* Button1; // "Расчет"
    kv::Button* Button2; // "Выход"
    kv::Button* Button3; // "Диаграмма"
    kv::Button* Button4; // "Сохранить"
    kv::Button* Button5; // "Отчет"
    kv::Button* Button6; // hidden "Графики": the potential curve of the last run into pru/prut
    kv::Button* Button7; // hidden "ГР 2": the degree curve of the last run into pru
    kv::ListBox* ListBox1; // hidden working list of the report
    std::unique_ptr<kv::Query> Query1;

    std::array<kv::Edit*, 12> resultFields() const;

    void ComboBox1Change();
    void ComboBox2Change();
    void Edit2Change();
    void Edit5Change();
    void Button1Click();
    void Button2Click();
    // The question of "Выход": false when the user stays (Escape, or a refused save).
    bool mayLeave();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    // What "Сохранить" stores (the settlement, the climate and the days) is what the
    // object has: run by the opener once the window is filled, and by a save.
    // "Выход" asks before anything changed since is lost.
    void markSaved();
    bool unsaved() const;
    // The fields "Сохранить" stores, declared once (the settlement in fo2, the design
    // outdoor temperature in fo9, the season's mean and days in fo4, the indoor
    // temperature in fo2 and fo4, the volume in fo6), with the fields only asked about
    // on leaving (the region, the year's mean, the working days). The save writes a
    // field typed here or one the window shows other than stored (the catalog's
    // climate); one another window stored since the window was filled is shown as
    // stored where nothing was typed, and kept as it is stored.
    const kv::StoredFields& storedFields() const { return *fields_; }
    // Another window stored rows of object `nom`: open for it, the window shows each of
    // its fields stored anew as stored, unless it was typed here.
    void followStoredRows(int nom);

    // What "Расчет" read: the climate and the volume here, the months, the period and
    // the design load of the input window, and the object. The charts and the report
    // take the analysis only while they stand; a change empties the results shown.
    const kv::CalculationRecord& calculation() const { return rec_; }

    // The climate, the period and the volume as this window's fields hold them, each
    // read against the domain of the field it is stored in (data/field_rules), the
    // working days inside the period: "Расчет", "Сохранить", "Отчет" and the save of a
    // new object read them alike and refuse alike.
    struct Climate {
        double tn, ts, yearMean, tv, days, workDays;
    };
    Climate climate() const;
    // The building's volume, as the geometry holds it (a new object has none here).
    double volume() const;
    // The mean indoor temperature the metered consumption of the last "Расчет"
    // corresponds to, and the months it averages: the analysis's own (its document
    // prints it), never the building calculation's of the same name.
    double effectiveIndoorTemp() const { return last_.potential.effectiveTemp; }
    int effectiveIndoorTempMonths() const { return last_.potential.effectiveTempMonths; }

    // The climate was typed here by hand (the season's mean or days) since the systems
    // analysis's door filled the window: its "Сохранить" marks the object's normative
    // step to compute with the stored climate (fo4.Ind).
    bool climateTyped() const { return climateTyped_; }
    void forgetTypedClimate() { climateTyped_ = false; }

private:
    bool climateTyped_ = false;
    std::unique_ptr<kv::StoredFields> fields_;
    // The settlements of the region chosen, the first one selected (no handler runs).
    void fillSettlements();
    // Shows one stored field (the settlement in the region's list, with the year's
    // mean; the days with the working days, where not typed).
    void showStoredValue(std::size_t i, const QVariant& stored);

    // "Расчет" in the mode the radio buttons select; false when it stopped with a
    // message and wrote nothing. `redrawnLater`: another run follows at once and draws
    // every picture again except this run's own consumption chart, so only that one
    // is drawn (the report's first run).
    bool runAnalysis(bool redrawnLater = false);

    ora::Result last_;
    bool picturesRedrawnLater_ = false;
    kv::CalculationRecord rec_{*this, QStringLiteral("Ввод основных параметров")};
};
