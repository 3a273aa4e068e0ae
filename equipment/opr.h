#pragma once
// "Расчет нагревательных приборов": heat given off by pipes (bare or insulated),
// heating devices and registers for one pair of water temperatures, beside the
// building's heating load. Each section shows its first row; a click on a row's
// number adds the next row, a double click removes the rows from that one down,
// a right click on a device row's number opens the choice of its installation.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

struct PipeRow {
    kv::Label* number;      // Label1 … Label13
    kv::ComboBox* diameter; // ComboBox1 … ComboBox13
    kv::ComboBox* position; // ComboBox14 … ComboBox26
    kv::Edit* length;       // Edit14 … Edit26
    kv::Edit* perMetre;     // Edit1 … Edit13 (read-only)
    kv::CheckBox* insulated; // CheckBox1 … CheckBox13
    kv::Edit* output;       // Edit48 … Edit60 (read-only)
};

struct DeviceRow {
    kv::Label* number;        // Label29 … Label33
    kv::ComboBox* kind;       // ComboBox27 … ComboBox31
    kv::ComboBox* connection; // ComboBox33 … ComboBox37
    kv::Edit* power;          // Edit30, Edit33 … Edit42
    kv::Edit* count;          // Edit31, Edit34 … Edit43
    kv::Edit* output;         // Edit32, Edit35 … Edit44 (read-only)
};

struct RegisterRow {
    kv::Label* number;      // Label51 … Label55
    kv::ComboBox* diameter; // ComboBox32, ComboBox38 … ComboBox41
    kv::Edit* runs;         // Edit45, Edit61, Edit64, Edit67, Edit70
    kv::Edit* length;       // Edit46, Edit62, Edit65, Edit68, Edit71
    kv::Edit* output;       // Edit47, Edit63, Edit66, Edit69, Edit72 (read-only)
};

class TForm24 : public kv::Form {
public:
    TForm24();
    ~TForm24() override;

    kv::Edit* Edit27; // supply temperature
    kv::Edit* Edit28; // return temperature
    kv::Edit* Edit29; // indoor air temperature
    kv::Edit* Edit73; // heating load, Gcal/h

    kv::GroupBox* GroupBox1; // "Трубопроводы"
    kv::Panel* Panel1;       // devices and registers
    std::array<PipeRow, 13> pipes;       // rows 1 … 13 at [0] … [12]
    std::array<DeviceRow, 5> devices;
    std::array<RegisterRow, 5> registers;
    kv::Label* Label43; // "S" of the pipes
    kv::Edit* Edit74;   // sum of the pipe rows, kcal/h
    kv::Label* Label45; // "S" of the devices
    kv::Edit* Edit75;
    kv::Label* Label44; // "S" of the registers
    kv::Edit* Edit76;

    // Summary, Gcal/h.
    kv::Edit* Edit77; // heating load
    kv::Edit* Edit78; // pipes
    kv::Edit* Edit79; // devices
    kv::Edit* Edit80; // registers
    kv::Edit* Edit81; // all together

    kv::Label* Label37; // flow of the last device row (diagnostic, hidden)
    kv::Label* Label38; // e, P, C, X of device row 1 (diagnostic, hidden)
    kv::Button* Button1; // "Расчет труб" (hidden)
    kv::Button* Button2; // "Расчет ОП"
    kv::Button* Button4; // "Новый расчет"
    kv::Button* Button3; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ComboBox27Change();

    // Row families: k is the row number of the label clicked.
    void pipeLabelClick(int k);       // k = 1 … 12
    void pipeLabelDblClick(int k);    // k = 2 … 13
    void deviceLabelClick(int k);     // k = 1 … 4
    void deviceLabelDblClick(int k);  // k = 2 … 5
    void deviceLabelContextPopup(int k);
    void registerLabelClick(int k);   // k = 1 … 4
    void registerLabelDblClick(int k); // k = 2 … 5

    // Sets the row states to the rows shown and puts the sums below them; the tasks
    // list resets the states while the rows of an earlier use stay on screen.
    void keepRowStatesInStep();

private:
    // "Расчет ОП": the results shown are those of the inputs as they stand; a changed
    // input empties them and offers "Расчет ОП" again.
    kv::CalculationRecord rec_;

    struct PipeResults;
    struct DeviceResults;
    // Rows from removedFrom down (counted from 1) are taken as their removal leaves
    // them, so a removal is refused, like a calculation, before anything changes.
    PipeResults computePipes(int removedFrom = 14) const;
    void showPipes(const PipeResults& r);
    DeviceResults computeDevices(int devicesRemovedFrom = 6, int registersRemovedFrom = 6) const;
    void showDevices(const DeviceResults& r);
    // Empties the registers' and devices' results and offers "Расчет ОП" again.
    void clearDeviceResults();
    // The pipe inputs as one text, and the one the pipes' results shown were calculated
    // from by another button than "Расчет ОП" (empty after "Расчет ОП").
    QString pipeInputs() const;
    QString pipesShownFor_;
    void placePipeSum(int lastRow);
    void placeDeviceSum(int lastRow);
    void placeRegisterSum(int lastRow);
};
