#pragma once
// "Характеристика удельных показателей тепловой экономичности": the auto-regulation
// potential curve of the heating analysis. The assumed saving and the saving the
// efficiency indicators give, over the consumption (pru), with the crossing marked
// from prut. The analysis draws its two pictures here without showing the window.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm64 : public kv::Form {
public:
    TForm64();
    ~TForm64() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // "экономия": pru.S1
    kv::ChartSeries* Series2; // "потенциал экономии …": pru.S2
    kv::ChartSeries* Series3; // the crossing: prut.S, marked by prut.S1
    kv::Button* Button1; // "Выход"
    kv::Button* Button2; // "Вид": consumption or specific characteristic along the bottom

    void Button1Click();
    void Button2Click();

    // True while the curves stand over the consumption (the view the window opens in).
    bool consumptionView() const;
    // Saves the chart in the consumption view, then in the other view; the window
    // is left in the other view.
    void savePicturePair(const QString& first, const QString& second);
};
