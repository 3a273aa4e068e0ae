#pragma once
// "Потребление тепловой энергии при авторегулировании": the heat of the year against
// the degree of automatic regulation 0,5 … 1 (pru), over the consumption or over the
// saving. The analysis draws its two pictures here without showing the window.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm65 : public kv::Form {
public:
    TForm65();
    ~TForm65() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // pru.S1, the degree
    kv::Button* Button1; // "Выход"
    kv::Button* Button2; // "Вид": consumption or saving along the bottom

    void Button1Click();
    void Button2Click();

    bool consumptionView() const;
    // Saves the chart in the consumption view, then in the saving view; the window
    // is left in the saving view.
    void savePicturePair(const QString& first, const QString& second);
};
