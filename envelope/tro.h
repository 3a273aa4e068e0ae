#pragma once
// "Определение точки росы": the dew point of room air from its temperature and
// relative humidity, and the curve of the dew point against humidity at that
// temperature (the chart table tro, drawn by TForm28).
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm27 : public kv::Form {
public:
    TForm27();
    ~TForm27() override;

    kv::Label* Label1; // "Температура"
    kv::Label* Label2; // "Влажность"
    kv::Label* Label3; // "Точка росы"
    kv::Edit* Edit1;   // air temperature, °C
    kv::Edit* Edit2;   // relative humidity, %
    kv::Edit* Edit3;   // dew point, °C (read-only)
    kv::Button* Button1; // "Расчет"
    kv::Button* Button2; // "График"
    kv::Button* Button3; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1KeyPress(QChar& key);
    void Edit2KeyPress(QChar& key);

private:
    // The dew point shown is that of the temperature and humidity shown.
    kv::CalculationRecord rec_{*this, QStringLiteral("Определение точки росы")};
    // Reads both fields, shows the dew point and rewrites the curve's dew points;
    // returns the air temperature. A failure changes neither the field nor the table.
    double calculate();
};
