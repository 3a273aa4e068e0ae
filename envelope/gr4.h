#pragma once
// The dew-point curve: dew point against relative humidity at one air temperature,
// one line over the chart table tro. The dew-point tool rewrites the table and
// shows this window.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm28 : public kv::Form {
public:
    TForm28();
    ~TForm28() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // Tr against Vl
    kv::Button* Button1; // "Выход"
    kv::Button* Button2; // "Сохранить в раб.папке", revealed when a working folder exists

    void Button1Click();
    void Button2Click();

    static const QString kPictureName; // "rosa.bmp"
};
