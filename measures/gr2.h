#pragma once
// The energy balance of the ticked measures, "Энергетические балансы": per measure a
// bar of the annual heat consumption split into what the measure saves and what
// remains, in Gcal or in per cent, drawn from the rows the measures list writes
// into ddm.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm13 : public kv::Form {
public:
    TForm13();
    ~TForm13() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // "потребление": Fak or Fap
    kv::ChartSeries* Series2; // "экономия": Nor or Nop
    kv::Button* Button1;      // "Вид"
    kv::Button* Button3;      // "Сохранить в раб.папке", revealed when a working folder exists

    void Button1Click(); // switches between Gcal and per cent
    void Button3Click(); // saves into the working folder's Bmp

    // Saves the chart as a BMP picture under the program folder ("Doc\a.bmp").
    void saveChartPicture(const QString& relativePath);
};
