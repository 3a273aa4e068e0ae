#pragma once
// A chart bound to tables of the data module, drawn with Qt Charts: bar, horizontal
// bar and line series, rendered off-screen to a BMP picture of fixed size and, for
// the windows that show it, embedded as a widget.
//
// A chart keeps no data of its own: every series reads its table's rows (the rows the
// table's view shows, first to last) whenever the chart is refreshed, rendered or
// saved, so a picture always shows what the table holds at that moment.
//
// Fonts: titles ask for Arial and fall back to Liberation Sans, then DejaVu Sans;
// all three carry Cyrillic.
#include "platform/db/db.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QChart;
class QWidget;

namespace kv {

enum class SeriesKind {
    Bar,           // vertical bars; several bar series stand side by side
    HorizontalBar, // bars along the horizontal axis, categories on the left
    Line,          // a polyline over numeric X (the "fast line")
};

enum class BarLayout {
    Side,       // bars of a category next to each other, in series order
    Stacked,    // one bar per category, the series' parts on top of each other
    Stacked100, // as Stacked, every bar filling the whole value axis (shares)
};

// Number text by a number format picture, as used for
// value marks: "#,##0.#" = thousands grouped, at least one integer digit, at most
// one decimal; "0.00" = exactly two decimals. Rounding is half away from zero on the
// number's 15-digit decimal form; the decimal separator is a comma and the
// thousands separator a no-break space, whatever the machine's locale.
QString formatChartValue(double value, const QString& format);

// The picture as a BMP file (24 bits a pixel, as the saved pictures are).
QByteArray bitmapFileBytes(const QImage& picture);

class Chart;

// One series of a chart. Its table and fields are looked up by name at each read,
// so a field can be switched at run time (setValueField("Nop")); a field the table
// does not have makes the next read throw ProgramError naming it.
class ChartSeries {
public:
    struct Point {
        double x = 0;      // position along the axis (the X field, or the row number)
        QString label;     // axis label (empty when the series has no label field)
        double value = 0;  // the value field; a null value counts as 0
        QString markText;  // the text of the value mark
    };

    SeriesKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    // The table is taken from the data source at each read.
    void setDataSource(DataSource* source);
    void setTable(Table* table);
    Table* table() const;

    void setXField(const QString& field);     // order and position; "" = row order
    const QString& xField() const { return xField_; }
    void setLabelField(const QString& field); // "" = no labels
    const QString& labelField() const { return labelField_; }
    void setValueField(const QString& field);
    const QString& valueField() const { return valueField_; }
    void setMarkTextField(const QString& field); // marks show this field's text; "" = the value
    const QString& markTextField() const { return markTextField_; }
    // A point's mark text where `text` gives one (read with each point, after the
    // fields); elsewhere the field's text or the value. Empty function: none.
    void setMarkTextOf(std::function<std::optional<QString>(const Point&)> text);

    void setTitle(const QString& title); // shown in the legend
    const QString& title() const { return title_; }
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    void setPenWidth(int width); // line series
    int penWidth() const { return penWidth_; }
    void setMarksVisible(bool on);
    bool marksVisible() const { return marksVisible_; }
    void setMarksFormat(const QString& format); // default "#,##0.###"
    const QString& marksFormat() const { return marksFormat_; }

    // The points as last read, ordered by X when there is an X field (rows of equal
    // X keep table order), else in table order.
    const std::vector<Point>& points() const { return points_; }

private:
    friend class Chart;
    ChartSeries(Chart& chart, SeriesKind kind, QString name);
    void read();
    void changed();

    Chart& chart_;
    SeriesKind kind_;
    QString name_;
    DataSource* source_ = nullptr;
    Table* table_ = nullptr;
    QString xField_, labelField_, valueField_, markTextField_;
    std::function<std::optional<QString>(const Point&)> markTextOf_;
    QString title_;
    QColor color_ = Qt::red;
    int penWidth_ = 2;
    bool marksVisible_ = false;
    QString marksFormat_ = QStringLiteral("#,##0.###");
    std::vector<Point> points_;
};

class Chart {
public:
    Chart();
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Bar and horizontal-bar series share one category axis and cannot be mixed
    // with each other or with line series in one chart (std::logic_error).
    ChartSeries& addSeries(SeriesKind kind, const QString& name = {});
    int seriesCount() const { return int(series_.size()); }
    ChartSeries& series(int index);
    ChartSeries* findSeries(const QString& name);

    // Title lines, shown centred one under another.
    void setTitle(const QString& text); // one line, or lines separated by "\n"
    QString title() const { return titleLines_.join(QLatin1Char('\n')); }
    void setTitleLines(const QStringList& lines);
    const QStringList& titleLines() const { return titleLines_; }
    void setTitleLine(int index, const QString& text); // adds empty lines as needed
    void setTitleFont(const QFont& font);
    const QFont& titleFont() const { return titleFont_; }
    void setTitleColor(const QColor& color);

    void setBottomAxisTitle(const QString& text);
    const QString& bottomAxisTitle() const { return bottomAxisTitle_; }
    void setLeftAxisTitle(const QString& text);
    const QString& leftAxisTitle() const { return leftAxisTitle_; }
    // A fixed value axis (the left one; the bottom one for horizontal bars) from min
    // to max with a label every step; by default the axis follows the values.
    void setValueAxisRange(double min, double max, double step);
    void setValueAxisAutomatic();

    void setLegendVisible(bool on); // the legend stands under the chart
    bool legendVisible() const { return legendVisible_; }
    void setBarLayout(BarLayout layout);
    BarLayout barLayout() const { return barLayout_; }

    void setBitmapSize(const QSize& size); // default 800 x 500
    QSize bitmapSize() const { return bitmapSize_; }

    // Re-reads every series' table and redraws the embedded view, if any. A table
    // that is closed gives no points; one being edited keeps its last points.
    void refresh();
    // Refreshes and draws the chart off-screen at the bitmap size. Needs a
    // QApplication; works with the offscreen platform.
    QImage render();
    // Refreshes, renders and writes a BMP file. A new file, or one this process did
    // not write last, is written under a temporary name and renamed, so it is replaced
    // whole or not at all; a file this process wrote, still as written and of the
    // same size, is overwritten in place (cheaper by far; only a failed write leaves
    // it part new). Failures throw ProgramError. A picture this process wrote, that
    // would come out the same (same rows, titles, settings) and whose file is still
    // the one written, is left alone.
    void saveToBitmap(const QString& path);

    // The chart as a widget (a QChartView) for a window to place; made on the first
    // call and owned by the parent given then. While it is visible it follows the
    // tables: it redraws when it is shown and whenever a bound database changes.
    QWidget* widget(QWidget* parent = nullptr);

    struct Impl;

private:
    friend class ChartSeries;
    void changed();
    void readAll();
    void drawView();
    void updateView(bool force);
    // The series, axes and marks a chart was given; with `kept`, a chart given them
    // before for the same shape (see shape()) gets the new data in place.
    struct Parts;
    void populate(QChart* chart, Parts* kept = nullptr) const;
    QByteArray shape() const;         // what decides which series and axes are made
    QImage draw() const;              // the points as last read
    QByteArray drawingState() const;  // all that draw() depends on

    std::vector<std::unique_ptr<ChartSeries>> series_;
    QStringList titleLines_;
    QFont titleFont_;
    QColor titleColor_ = Qt::blue;
    QString bottomAxisTitle_, leftAxisTitle_;
    bool fixedValueAxis_ = false;
    double axisMin_ = 0, axisMax_ = 0, axisStep_ = 0;
    bool legendVisible_ = true;
    BarLayout barLayout_ = BarLayout::Side;
    QSize bitmapSize_{800, 500};
    std::unique_ptr<Impl> d_;
};

} // namespace kv
