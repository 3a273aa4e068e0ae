#pragma once
// "Гистограммы технико-экономических показателей": one bar per ticked measure for one
// indicator at a time (heat saved, its share, money saved, cost, payback), drawn from
// the rows the technical-economic window writes into dde; "Вид" goes to the next
// indicator.
#include "platform/chart/chart_control.h"
#include "platform/ui/ui.h"

#include <map>

class TForm16 : public kv::Form {
public:
    TForm16();
    ~TForm16() override;

    kv::DBChart* DBChart1;
    kv::ChartSeries* Series1; // value field switched by "Вид"; Nam as labels
    kv::Button* Button1;      // "Вид"
    kv::Button* Button2;      // "Сохранение в раб.папке", revealed when a working folder exists

    void Button1Click(); // next indicator
    void Button2Click(); // saves the shown indicator into the working folder's Bmp

    // Saves the chart as a BMP picture under the program folder ("Doc\c.bmp").
    void saveChartPicture(const QString& relativePath);
    // Saves the five indicators as the measures report's pictures, each in its own
    // view whatever the chart shows now (heat in Gcal "Doc\c.bmp", its share
    // "Doc\c1.bmp", money "Doc\c2.bmp", cost "Doc\c3.bmp", payback "Doc\c4.bmp"),
    // and leaves the chart showing what it showed.
    void saveReportPictures();
    // The line under the payback view's title that names the measures without a bar
    // of their own: those that never pay back (drawn at 0) and those beyond the 19
    // tabulated years (drawn at 19); empty when there are none.
    void setPaybackNote(const QString& note);
    // The payback view's marks that say what a bar's length cannot: at a bar's
    // position (dde Nom) "более 19" for one drawn at the end of the tabulated years,
    // "не окупается" for one drawn at 0. Other bars are marked with their value.
    void setPaybackMarks(std::map<int, QString> marks);

private:
    // The indicator "Вид" shows next, 1 … 5: the window's own view counter.
    int nextView_ = 1;
    // The title of a view: its caption, and for the payback the note under it.
    QStringList titleOf(const char* field, const char* caption) const;
    QString paybackNote_;
};
