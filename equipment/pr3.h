#pragma once
// "Определение режимов работы элеваторного узла": builds the heating network's
// temperature schedule for the design outdoor temperature (table temgp), looks up
// the network temperatures at an actual outdoor temperature with the network flow
// and the actual load, and sizes the elevator for that flow and pressure difference.
#include "equipment/elevator_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <optional>

class TForm37 : public kv::Form {
public:
    TForm37();
    ~TForm37() override;

    kv::Image* Image1; // scheme of the elevator unit
    // Symbols of the scheme, drawn into the picture; the labels stay hidden.
    kv::Label* Label8;
    kv::Label* Label9;
    kv::Label* Label10;
    kv::Label* Label11;
    kv::Label* Label12;
    kv::Label* Label13;
    kv::Label* Label14;
    kv::Label* Label15;
    kv::Label* Label16;

    kv::Edit* Edit2;  // design outdoor temperature, whole °C
    kv::Edit* Edit8;  // actual outdoor temperature
    kv::Edit* Edit9;  // design heating load, Gcal/h
    kv::Edit* Edit10; // actual heating load, Gcal/h (read-only)
    kv::ComboBox* ComboBox1; // network schedule T1/T2 (a typed schedule is accepted)
    kv::Edit* Edit1;  // network flow G1, t/h
    kv::Edit* Edit5;  // P1
    kv::Edit* Edit6;  // P2
    kv::Edit* Edit3;  // network supply temperature at the actual outdoor temperature
    kv::Edit* Edit4;  // network return temperature there
    kv::Edit* Edit7;  // nozzle (or orifice) diameter, mm
    kv::Edit* Edit11; // throat of the standard elevator, mm
    kv::Edit* Edit12; // standard elevator number
    kv::Edit* Edit13; // mixing coefficient u
    kv::Edit* Edit14; // mixed-in water flow, t/h
    kv::Edit* Edit15; // water temperature after the elevator
    kv::Button* Button2; // "Рассчитать"
    kv::Button* Button1; // "Выход"

    void Edit2Change();
    void Edit8Change();
    void Edit9Change();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Edit2KeyPress(QChar& key);
    void Edit8KeyPress(QChar& key);
    void Edit9KeyPress(QChar& key);
    void Edit1KeyPress(QChar& key);
    void Edit5KeyPress(QChar& key);
    void Edit6KeyPress(QChar& key);
    void Edit3KeyPress(QChar& key);
    void Edit4KeyPress(QChar& key);

private:
    // "Рассчитать": the results shown are those of the inputs as they stand; a changed
    // input empties them.
    kv::CalculationRecord rec_;

    // Network flow and actual load from Edit9, the load to `decimals`.
    void showFlowAndLoad(int decimals);
    // A network temperature typed by hand: the actual load follows it.
    void networkTemperatureChange();
    // The design load in Edit9 when it is one; none otherwise (said where it was typed).
    std::optional<double> typedLoad() const;
    // The network flow of a design load (Gcal/h) on a schedule, t/h.
    static double networkFlow(double load, const elevator::Schedule& s);
    // The actual load of a network flow at the temperatures in Edit3 and Edit4, or
    // empty when they are not both temperatures.
    QString actualLoad(double flow, int decimals) const;
    // Empties the elevator figures of the last "Рассчитать".
    void clearSizing();
};
