#pragma once
// The shared monthly consumption chart: normative against actual heat, one pair of
// bars per row of the chart table ddp. Producers refill ddp, save the chart as a
// picture for their report (the window need not be shown) and show the window on
// request.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

class TForm10 : public kv::Form {
public:
    TForm10();
    ~TForm10() override;

    kv::DBChart* DBChart1;
    kv::Button* Button1; // "Сохранить в раб.папке", revealed when a working folder exists
    kv::Label* Label1;   // under the chart: what its rows are, when the producer says so

    kv::ChartSeries* Series1; // "норматив", from Nor
    kv::ChartSeries* Series2; // "факт", from Fak

    void Button1Click();

    // Saves the chart as a BMP picture: a Windows-style path relative to the program
    // folder ("Doc\bn.bmp"), as the producers name their report pictures. Every
    // producer saves after filling the rows, so the note under the chart in the window
    // is set here too: the producer's word on the rows it has just filled, or none.
    void saveChartPicture(const QString& relativePath, const QString& note = QString());
};
