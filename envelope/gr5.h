#pragma once
// "Нормативное потребление": the normative heat of the heating period against the
// indoor temperature, one red line over the chart table ddp (Nor the temperature,
// Fak the heat). The consumption-dynamics analysis and the stand-alone dynamics
// tool fill ddp, save this chart for their reports and show the window.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm33 : public kv::Form {
public:
    TForm33();
    ~TForm33() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // Fak against Nom, labelled by Nor
    kv::Button* Button1; // "Сохранить в раб.папке", revealed when a working folder exists
    kv::Button* Button2; // "Выход"

    void Button1Click();
    void Button2Click();

    // Saves the chart as a BMP picture under the program folder ("Doc\bbrn.bmp").
    void saveChartPicture(const QString& relativePath);

    static const QString kPictureName; // "normativ.bmp"
};
