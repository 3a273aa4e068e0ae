#pragma once
// "Дежурное отопление": the heat saved when the building is held at a lower
// standby temperature for a number of hours of the season, on the results of the
// stand-alone consumption-dynamics tool, which opens it.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm34 : public kv::Form {
public:
    TForm34();
    ~TForm34() override;

    kv::Label* Label1; // heading
    kv::Label* Label2; kv::Edit* Edit1; // "Темперетура", ts
    kv::Label* Label3; kv::Edit* Edit2; // "Количество часов", h
    kv::Label* Label4; kv::Edit* Edit3; // "Фактическое теплопотребление", Q
    kv::Label* Label5; kv::Edit* Edit4; // "Нормативное теплопотребление", N
    kv::Label* Label6; kv::Edit* Edit5; // "Теплопотребление с учетом дежурного отопления", Qd
    kv::Label* Label7; kv::Edit* Edit6; kv::Label* Label9;  // saving against the normative, Gcal and %
    kv::Label* Label8; kv::Edit* Edit7; kv::Label* Label10; // saving against the metered, Gcal and %
    kv::Button* Button2; // "Расчет"
    kv::Button* Button1; // "Выход"

    void FormCreate();
    void Button2Click();
    void Button1Click();

private:
    // The saving shown is that of the inputs shown and of the dynamics tool's
    // results as they stand.
    kv::CalculationRecord rec_{*this, QStringLiteral("Дежурное отопление")};
};
