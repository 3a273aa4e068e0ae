#pragma once
// "Кумулятивный поток денежных средств": the cumulative cash flow of the payback
// calculator, one line over the years, drawn from ddp.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

// The cumulative cash-flow line over ddp (Fak by year number, labelled by year),
// red with its values marked, on a chart with a bold title and no legend.
kv::ChartSeries& addCashFlowSeries(kv::Chart& chart);

class TForm40 : public kv::Form {
public:
    TForm40();
    ~TForm40() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // Fak over Nom, labelled by Nor
    kv::Button* Button1;      // "Сохранить в раб.папке", revealed when a working folder exists
    kv::Button* Button2;      // "Выход"

    void Button1Click();
    void Button2Click();
    void saveChartPicture(const QString& relativePath);
};
