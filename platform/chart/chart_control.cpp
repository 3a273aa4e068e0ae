#include "platform/chart/chart_control.h"

#include <QWidget>

namespace kv {

DBChart::DBChart(Place place, const Name& name)
    : DBChart(place, name, std::make_unique<Chart>())
{
}

DBChart::DBChart(Place place, const Name& name, std::unique_ptr<Chart> chart)
    : Container(place, name), chart_(std::move(chart))
{
    realizeIfDue();
}

QWidget* DBChart::createWidget() { return chart_->widget(); }

// The view belongs to the window's widgets, which go before the controls; the
// chart only keeps a guarded pointer to it.
DBChart::~DBChart() = default;

void DBChart::setChartBounds(int x, int y, int width, int height)
{
    setBounds(x, y, width, height);
    chart_->setBitmapSize(QSize(width, height));
}

} // namespace kv
