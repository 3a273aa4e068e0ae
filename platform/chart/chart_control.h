#pragma once
// A chart placed on a window as one of its controls (the data-bound chart of the
// chart windows). The control shows the chart's view; the chart itself (series,
// titles, bitmap size) is reached through chart(). Saving a picture does not need
// the window to be shown.
//
// The control is a container, so a window can put its own buttons onto the chart
// area (a "save" button in a corner of the chart); they are drawn above it.
#include "platform/chart/chart.h"
#include "platform/ui/form.h"

#include <memory>

namespace kv {

class DBChart : public Container {
public:
    DBChart(Place place, const Name& name);
    ~DBChart() override;

    Chart& chart() { return *chart_; }
    const Chart& chart() const { return *chart_; }

    // Places the control and makes the saved picture the same size as the control.
    void setChartBounds(int x, int y, int width, int height);

    // Writes the chart as a BMP file (shown or not). ProgramError on failure; an
    // existing file is replaced only once the new one is complete.
    void saveToBitmapFile(const QString& path) { chart_->saveToBitmap(path); }

private:
    DBChart(Place place, const Name& name, std::unique_ptr<Chart> chart);
    QWidget* createWidget() override;
    std::unique_ptr<Chart> chart_;
};

} // namespace kv
