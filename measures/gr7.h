#pragma once
// "Кумулятивный поток денежных средств" of the technical-economic window: the cash
// flow of one ticked measure at a time, from its indexed cost to five years past its
// payback, drawn from ddp; "Далее" goes on to the next ticked measure.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm43 : public kv::Form {
public:
    TForm43();
    ~TForm43() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // Fak over Nom, labelled by Nor
    kv::Button* Button1;      // "Далее"
    kv::Button* Button3;      // "Сохранить в раб.папке", revealed when a working folder exists
    kv::Button* Button2;      // "Выход"

    void Button1Click(); // the next ticked measure
    void Button2Click(); // "Выход"
    void Button3Click(); // saves into the working folder's Bmp as teo<row>.bmp

    // Refills ddp with the cash flow of measure row `row` (1 … 12) and titles the
    // chart with the measure.
    void showMeasure(int row);
    // Line 2 of the title for measure row `row`.
    static QString measureTitle(int row);
    // Saves the chart as a BMP picture under the program folder.
    void saveChartPicture(const QString& relativePath);
};
