#include "platform/chart/chart.h"

#include "platform/files/files.h"

#include <QApplication>
#include <QBasicTimer>
#include <QtEndian>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>
#include <QTimerEvent>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalPercentBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPercentBarSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace kv {

// ---------------------------------------------------------------- number format

QString formatChartValue(double value, const QString& format)
{
    if (!std::isfinite(value))
        return {};
    const int dot = format.indexOf(QLatin1Char('.'));
    const QString intSpec = dot < 0 ? format : format.left(dot);
    const QString fracSpec = dot < 0 ? QString() : format.mid(dot + 1);
    const bool grouped = intSpec.contains(QLatin1Char(','));
    const int minInt = int(intSpec.count(QLatin1Char('0')));
    const int minDec = int(fracSpec.count(QLatin1Char('0')));
    const int maxDec = minDec + int(fracSpec.count(QLatin1Char('#')));

    // The 15 significant digits of |value| and the count of digits before the point.
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    std::string digits = value == 0 ? std::string(1, '0') : e.left(ePos).remove(QLatin1Char('.')).toStdString();
    int intDigits = value == 0 ? 1 : e.mid(ePos + 1).toInt() + 1;

    // Round half away from zero at maxDec decimals.
    const int keep = intDigits + maxDec;
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }
    // Lay the digits out around the point.
    std::string intPart, fracPart;
    if (intDigits <= 0) {
        fracPart = std::string(size_t(-intDigits), '0') + digits;
    } else {
        intPart = digits.substr(0, std::min(digits.size(), size_t(intDigits)));
        intPart.resize(size_t(intDigits), '0');
        if (int(digits.size()) > intDigits)
            fracPart = digits.substr(size_t(intDigits));
    }
    fracPart.resize(size_t(maxDec), '0');
    while (int(fracPart.size()) > minDec && fracPart.back() == '0')
        fracPart.pop_back();
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (int(intPart.size()) < minInt)
        intPart.insert(0, size_t(minInt - int(intPart.size())), '0');

    const bool zero = intPart.find_first_not_of('0') == std::string::npos
        && fracPart.find_first_not_of('0') == std::string::npos;
    QString out;
    if (value < 0 && !zero)
        out += QLatin1Char('-');
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (grouped && i > 0 && (intPart.size() - i) % 3 == 0)
            out += QChar(0x00A0);
        out += QLatin1Char(intPart[i]);
    }
    if (!fracPart.empty())
        out += QLatin1Char(',') + QString::fromLatin1(fracPart.c_str());
    return out;
}

// ---------------------------------------------------------------- series

ChartSeries::ChartSeries(Chart& chart, SeriesKind kind, QString name)
    : chart_(chart), kind_(kind), name_(std::move(name))
{
}

void ChartSeries::changed() { chart_.changed(); }

void ChartSeries::setDataSource(DataSource* source) { source_ = source; table_ = nullptr; changed(); }
void ChartSeries::setTable(Table* table) { table_ = table; source_ = nullptr; changed(); }
Table* ChartSeries::table() const { return source_ ? source_->dataSet : table_; }
void ChartSeries::setXField(const QString& field) { xField_ = field; changed(); }
void ChartSeries::setLabelField(const QString& field) { labelField_ = field; changed(); }
void ChartSeries::setValueField(const QString& field) { valueField_ = field; changed(); }
void ChartSeries::setMarkTextField(const QString& field) { markTextField_ = field; changed(); }
void ChartSeries::setMarkTextOf(std::function<std::optional<QString>(const Point&)> text)
{
    markTextOf_ = std::move(text);
    changed();
}
void ChartSeries::setTitle(const QString& title) { title_ = title; changed(); }
void ChartSeries::setColor(const QColor& color) { color_ = color; changed(); }
void ChartSeries::setPenWidth(int width) { penWidth_ = width; changed(); }
void ChartSeries::setMarksVisible(bool on) { marksVisible_ = on; changed(); }
void ChartSeries::setMarksFormat(const QString& format) { marksFormat_ = format; changed(); }

void ChartSeries::read()
{
    Table* t = table();
    if (!t || !t->active()) {
        points_.clear();
        return;
    }
    if (t->state() != TableState::Browse)
        return; // a row is being edited: moving would disturb it

    // Fields first, so a wrong name fails before the table moves.
    Field* fx = xField_.isEmpty() ? nullptr : &t->field(xField_);
    Field* fl = labelField_.isEmpty() ? nullptr : &t->field(labelField_);
    Field& fv = t->field(valueField_);
    Field* fm = markTextField_.isEmpty() ? nullptr : &t->field(markTextField_);

    std::vector<Point> pts;
    const int position = t->recNo();
    t->first();
    for (int row = 1; !t->eof(); ++row, t->next()) {
        Point p;
        p.x = fx ? fx->asFloat() : row;
        p.label = fl ? fl->asString() : QString();
        p.value = fv.asFloat();
        p.markText = fm ? fm->asString() : formatChartValue(p.value, marksFormat_);
        if (markTextOf_)
            if (std::optional<QString> text = markTextOf_(p))
                p.markText = std::move(*text);
        pts.push_back(std::move(p));
    }
    // Back to the row the table stood on, for the controls bound to it.
    t->first();
    for (int i = 1; i < position && !t->eof(); ++i)
        t->next();

    if (fx)
        std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    points_ = std::move(pts);
}

// ---------------------------------------------------------------- drawing

namespace {

using namespace Qt::StringLiterals;

enum class Place { Above, Below, Right, Left, Center };

struct Mark {
    QAbstractSeries* series;
    QPointF at; // in the series' value coordinates
    Place place;
    QString text;
};

// Value marks: small framed labels drawn over the plot. Positions are taken from
// the chart at paint time, so they follow every resize of the view.
class MarksItem : public QGraphicsObject {
public:
    MarksItem(QChart* chart, std::vector<Mark> marks)
        : QGraphicsObject(chart), chart_(chart), marks_(std::move(marks))
    {
        font_.setFamilies({u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Arial"_s});
        font_.setPointSizeF(7.5);
        setZValue(100);
        QObject::connect(chart, &QChart::plotAreaChanged, this, [this] {
            prepareGeometryChange();
            update();
        });
    }

    QRectF boundingRect() const override { return chart_->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF bounds = chart_->rect();
        const QRectF plot = chart_->plotArea().adjusted(-1, -1, 1, 1);
        const QFontMetricsF fm(font_);
        painter->setFont(font_);
        for (const Mark& m : marks_) {
            if (m.text.isEmpty())
                continue;
            const QPointF p = chart_->mapToPosition(m.at, m.series);
            if (!plot.contains(p))
                continue;
            const QSizeF s(fm.horizontalAdvance(m.text) + 6, fm.height() + 2);
            QRectF r(QPointF(), s);
            switch (m.place) {
            case Place::Above: r.moveCenter(QPointF(p.x(), p.y() - 4 - s.height() / 2)); break;
            case Place::Below: r.moveCenter(QPointF(p.x(), p.y() + 4 + s.height() / 2)); break;
            case Place::Right: r.moveCenter(QPointF(p.x() + 4 + s.width() / 2, p.y())); break;
            case Place::Left: r.moveCenter(QPointF(p.x() - 4 - s.width() / 2, p.y())); break;
            case Place::Center: r.moveCenter(p); break;
            }
            // Keep the whole label on the picture.
            r.moveLeft(std::clamp(r.left(), bounds.left(), std::max(bounds.left(), bounds.right() - r.width())));
            r.moveTop(std::clamp(r.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() - r.height())));
            painter->setPen(QPen(QColor(128, 128, 128), 1));
            painter->setBrush(QColor(255, 255, 225));
            painter->drawRect(r);
            painter->setPen(Qt::black);
            painter->drawText(r, Qt::AlignCenter, m.text);
        }
    }

private:
    QChart* chart_;
    std::vector<Mark> marks_;
    QFont font_;
};

QFont defaultTitleFont()
{
    QFont f;
    f.setFamilies({u"Arial"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    f.setPointSize(11);
    f.setBold(true);
    return f;
}

QFont textFont(double points)
{
    QFont f;
    f.setFamilies({u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Arial"_s});
    f.setPointSizeF(points);
    return f;
}

// Decimals for axis labels a given tick interval apart.
int decimalsFor(double interval)
{
    if (!(interval > 0))
        return 0;
    const double d = -std::floor(std::log10(interval) + 1e-9);
    if (d <= 0)
        return 0;
    // 0.05 needs two decimals, 0.25 too: add one when the interval is no whole multiple.
    const double scaled = interval * std::pow(10.0, d);
    return int(d) + (std::fabs(scaled - std::round(scaled)) > 1e-6 ? 1 : 0);
}

void setValueRange(QValueAxis* axis, double lo, double hi)
{
    if (!(hi > lo)) {
        if (lo == 0 && hi == 0)
            lo = 0, hi = 1;
        else
            lo -= std::fabs(lo) * 0.1 + 1, hi += std::fabs(hi) * 0.1 + 1;
    }
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    const double interval = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimalsFor(interval)));
}

// The same on an axis already in a laid-out chart, where every change of its range
// lays its labels out again at once: the range worked out on an axis of its own, then
// set in one step.
void setValueRangeInPlace(QValueAxis* axis, double lo, double hi)
{
    QValueAxis worked;
    setValueRange(&worked, lo, hi);
    axis->setTickCount(worked.tickCount());
    axis->setLabelFormat(worked.labelFormat());
    axis->setRange(worked.min(), worked.max());
}

} // namespace

struct Chart::Parts {
    QByteArray shape; // shape() when they were made
    std::vector<QLineSeries*> lines;
    QAbstractAxis* categoryAxis = nullptr; // X: a category or a value axis
    QValueAxis* valueAxis = nullptr;       // Y
};

struct Chart::Impl {
    // Keeps an embedded view in step with the tables while it is visible.
    class Keeper : public QObject {
    public:
        explicit Keeper(Chart& chart) : chart_(chart) { timer_.start(300, this); }
        void schedule()
        {
            if (pending_)
                return;
            pending_ = true;
            QMetaObject::invokeMethod(this, [this] { pending_ = false; chart_.updateView(false); }, Qt::QueuedConnection);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                chart_.updateView(true);
            return QObject::eventFilter(watched, event);
        }
        void timerEvent(QTimerEvent* event) override
        {
            if (event->timerId() == timer_.timerId())
                chart_.updateView(false);
        }

    private:
        Chart& chart_;
        QBasicTimer timer_;
        bool pending_ = false;
    };

    QPointer<QChartView> view;
    QPointer<QChart> viewChart;
    std::unique_ptr<Keeper> keeper;
    bool dirty = true;
    std::map<const Database*, quint64> seen; // change counts when the view last read

    // The scene pictures are drawn in, kept from picture to picture with its chart,
    // series and axes: a picture of the same shape only replaces their data. Building
    // and taking down a chart scene for each picture cost a fifth of drawing it.
    std::unique_ptr<QGraphicsScene> scene;
    QChart* sceneChart = nullptr; // owned by the scene
    Parts sceneParts;
};

Chart::Chart() : titleFont_(defaultTitleFont()), d_(std::make_unique<Impl>()) {}

Chart::~Chart()
{
    d_->keeper.reset(); // no more updates from a view that may outlive this chart
}

ChartSeries& Chart::addSeries(SeriesKind kind, const QString& name)
{
    for (const auto& s : series_) {
        if (s->kind() != kind)
            throw std::logic_error("a chart holds series of one kind only");
    }
    const QString n = name.isEmpty() ? u"Series%1"_s.arg(series_.size() + 1) : name;
    series_.push_back(std::unique_ptr<ChartSeries>(new ChartSeries(*this, kind, n)));
    changed();
    return *series_.back();
}

ChartSeries& Chart::series(int index) { return *series_.at(size_t(index)); }

ChartSeries* Chart::findSeries(const QString& name)
{
    for (const auto& s : series_) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

void Chart::setTitle(const QString& text) { setTitleLines(text.split(QLatin1Char('\n'))); }
void Chart::setTitleLines(const QStringList& lines) { titleLines_ = lines; changed(); }
void Chart::setTitleLine(int index, const QString& text)
{
    while (titleLines_.size() <= index)
        titleLines_ << QString();
    titleLines_[index] = text;
    changed();
}
void Chart::setTitleFont(const QFont& font) { titleFont_ = font; changed(); }
void Chart::setTitleColor(const QColor& color) { titleColor_ = color; changed(); }
void Chart::setBottomAxisTitle(const QString& text) { bottomAxisTitle_ = text; changed(); }
void Chart::setLeftAxisTitle(const QString& text) { leftAxisTitle_ = text; changed(); }
void Chart::setValueAxisRange(double min, double max, double step)
{
    fixedValueAxis_ = true;
    axisMin_ = min, axisMax_ = max, axisStep_ = step;
    changed();
}
void Chart::setValueAxisAutomatic() { fixedValueAxis_ = false; changed(); }
void Chart::setLegendVisible(bool on) { legendVisible_ = on; changed(); }
void Chart::setBarLayout(BarLayout layout) { barLayout_ = layout; changed(); }
void Chart::setBitmapSize(const QSize& size) { bitmapSize_ = size; }

void Chart::changed()
{
    d_->dirty = true;
    if (d_->keeper)
        d_->keeper->schedule();
}

void Chart::readAll()
{
    for (const auto& s : series_)
        s->read();
}

void Chart::refresh()
{
    readAll();
    if (d_->view && d_->viewChart && d_->view->isVisible())
        drawView();
}

void Chart::drawView()
{
    d_->dirty = false;
    d_->seen.clear();
    for (const auto& s : series_) {
        if (Table* t = s->table())
            d_->seen[&t->database()] = t->database().changeCount();
    }
    populate(d_->viewChart);
}

void Chart::updateView(bool force)
{
    if (!d_->view || !d_->viewChart || !d_->view->isVisible())
        return;
    bool stale = force || d_->dirty;
    for (const auto& s : series_) {
        if (Table* t = s->table()) {
            auto it = d_->seen.find(&t->database());
            stale = stale || it == d_->seen.end() || it->second != t->database().changeCount();
        }
    }
    if (!stale)
        return;
    try {
        readAll();
    } catch (const std::exception&) {
        // Nothing may leave the event loop from here. A series naming a field its
        // table lacks draws what it has; the same error reaches the program from
        // refresh() or saveToBitmap().
    }
    drawView();
}

QByteArray Chart::shape() const
{
    // Only line charts are given new data in place: bars changed in place were seen to
    // keep a tick of the category axis that a new chart hides.
    if (series_.empty() || series_.front()->kind() != SeriesKind::Line)
        return {};
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << quint32(series_.size()) << fixedValueAxis_ << (axisStep_ > 0);
    bool labelled = false;
    for (const auto& s : series_)
        labelled = labelled || !s->labelField().isEmpty();
    out << labelled;
    // Labels and where they stand: a category axis is not changed in place.
    if (labelled) {
        for (const auto& s : series_) {
            out << quint32(s->points().size());
            for (const auto& p : s->points())
                out << p.x << p.label;
        }
    }
    return key;
}

void Chart::populate(QChart* c, Parts* kept) const
{
    for (QGraphicsItem* child : c->childItems()) {
        if (auto* marks = dynamic_cast<MarksItem*>(child))
            delete marks;
    }
    // In place: the series and axes made for this shape stay and get the new data,
    // set as the new ones would get it, so the picture comes out the same.
    const bool inPlace = kept && !kept->shape.isNull() && kept->shape == shape();
    if (!inPlace) {
        c->removeAllSeries();
        for (QAbstractAxis* axis : c->axes()) {
            c->removeAxis(axis);
            delete axis;
        }
        if (kept) {
            *kept = Parts();
            kept->shape = shape();
        }
    }

    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setBackgroundBrush(Qt::white);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    QStringList escaped;
    for (const QString& line : titleLines_)
        escaped << line.toHtmlEscaped();
    // Always as markup, so a "<" or "&" in a title shows as typed.
    const QString title = u"<p align=\"center\">"_s + escaped.join(u"<br>"_s) + u"</p>"_s;
    // A title or its font set again lays the text out again, even when it is the same.
    if (!inPlace || c->title() != title)
        c->setTitle(title);
    if (!inPlace || c->titleFont() != titleFont_)
        c->setTitleFont(titleFont_);
    c->setTitleBrush(titleColor_);
    c->legend()->setVisible(legendVisible_);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setFont(textFont(9));

    std::vector<Mark> marks;
    auto styleAxis = [](QAbstractAxis* axis, const QString& title) {
        axis->setLabelsFont(textFont(8));
        axis->setTitleFont(textFont(9));
        axis->setTitleText(title);
    };
    auto valueAxisFor = [&](QValueAxis* axis, double lo, double hi) {
        if (fixedValueAxis_) {
            axis->setRange(axisMin_, axisMax_);
            if (axisStep_ > 0) {
                axis->setTickType(QValueAxis::TicksDynamic);
                axis->setTickAnchor(axisMin_);
                axis->setTickInterval(axisStep_);
            }
            axis->setLabelFormat(u"%.%1f"_s.arg(decimalsFor(axisStep_)));
        } else if (inPlace) {
            setValueRangeInPlace(axis, lo, hi);
        } else {
            setValueRange(axis, lo, hi);
        }
    };

    if (series_.empty())
        return;
    const SeriesKind kind = series_.front()->kind();

    if (kind == SeriesKind::Line) {
        // X axis: the labels of the first series that has them, at their X values.
        double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
        bool any = false;
        std::map<double, QString> labels;
        bool labelled = false;
        for (const auto& s : series_) {
            labelled = labelled || !s->labelField().isEmpty();
            for (const auto& p : s->points()) {
                if (!any)
                    xlo = xhi = p.x, ylo = yhi = p.value, any = true;
                xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
                ylo = std::min(ylo, p.value), yhi = std::max(yhi, p.value);
                if (!s->labelField().isEmpty())
                    labels.emplace(p.x, p.label); // the first label at an X stays
            }
        }
        QAbstractAxis* xAxis;
        if (labelled) {
            // In place the labels and where they stand are the same (see shape()).
            auto* cat = inPlace ? static_cast<QCategoryAxis*>(kept->categoryAxis) : new QCategoryAxis;
            if (!inPlace) {
                cat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
                const double pad = xhi > xlo ? (xhi - xlo) * 0.02 : 0.5;
                cat->setRange(xlo - pad, xhi + pad);
                cat->setStartValue(xlo - pad);
                QStringList used;
                for (const auto& [x, label] : labels) {
                    QString text = label;
                    while (used.contains(text))
                        text += QLatin1Char(' '); // the axis needs distinct texts
                    used << text;
                    cat->append(text, x);
                }
            }
            xAxis = cat;
        } else {
            auto* val = inPlace ? static_cast<QValueAxis*>(kept->categoryAxis) : new QValueAxis;
            if (inPlace)
                setValueRangeInPlace(val, xlo, xhi);
            else
                setValueRange(val, xlo, xhi);
            xAxis = val;
        }
        auto* yAxis = inPlace ? kept->valueAxis : new QValueAxis;
        const double span = yhi - ylo;
        bool anyMarks = false;
        for (const auto& s : series_)
            anyMarks = anyMarks || s->marksVisible();
        valueAxisFor(yAxis, ylo - (ylo < 0 ? span * 0.05 : 0), yhi + span * (anyMarks ? 0.1 : 0.03));
        styleAxis(xAxis, bottomAxisTitle_);
        styleAxis(yAxis, leftAxisTitle_);
        if (!inPlace) {
            c->addAxis(xAxis, Qt::AlignBottom);
            c->addAxis(yAxis, Qt::AlignLeft);
        }
        for (std::size_t i = 0; i < series_.size(); ++i) {
            const ChartSeries* s = series_[i].get();
            QLineSeries* line;
            if (inPlace) {
                line = kept->lines[i];
                line->setName(s->title());
                QList<QPointF> points;
                points.reserve(qsizetype(s->points().size()));
                for (const auto& p : s->points())
                    points.append(QPointF(p.x, p.value));
                line->replace(points);
            } else {
                line = new QLineSeries;
                line->setName(s->title());
                for (const auto& p : s->points())
                    line->append(p.x, p.value);
                c->addSeries(line);
                line->attachAxis(xAxis);
                line->attachAxis(yAxis);
                if (kept)
                    kept->lines.push_back(line);
            }
            line->setPen(QPen(s->color(), s->penWidth()));
            if (s->marksVisible()) {
                for (const auto& p : s->points())
                    marks.push_back({line, QPointF(p.x, p.value), Place::Above, p.markText});
            }
        }
        if (kept) {
            kept->categoryAxis = xAxis;
            kept->valueAxis = yAxis;
        }
    } else {
        const bool horizontal = kind == SeriesKind::HorizontalBar;
        // Categories: each row's X (the n-th row of an X counts as its own
        // category), in ascending order over all series.
        using Key = std::pair<double, int>;
        std::map<Key, QString> categories;
        std::vector<std::map<Key, const ChartSeries::Point*>> byKey(series_.size());
        for (size_t i = 0; i < series_.size(); ++i) {
            std::map<double, int> seen;
            for (const auto& p : series_[i]->points()) {
                const Key key{p.x, seen[p.x]++};
                byKey[i][key] = &p;
                QString& label = categories[key];
                if (label.isEmpty())
                    label = p.label;
            }
        }
        QStringList texts;
        for (auto& [key, label] : categories) {
            QString text = label.isEmpty() ? formatChartValue(key.first, u"0.###############"_s) : label;
            while (texts.contains(text))
                text += QLatin1Char(' '); // the axis needs distinct texts
            texts << text;
        }

        QAbstractBarSeries* bars;
        switch (barLayout_) {
        case BarLayout::Side:
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
            break;
        case BarLayout::Stacked:
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries) : new QStackedBarSeries;
            break;
        case BarLayout::Stacked100:
        default:
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries) : new QPercentBarSeries;
            break;
        }
        const double barWidth = 0.7;
        bars->setBarWidth(barWidth);
        std::vector<QBarSet*> sets;
        for (size_t i = 0; i < series_.size(); ++i) {
            auto* set = new QBarSet(series_[i]->title());
            for (const auto& entry : categories) {
                auto it = byKey[i].find(entry.first);
                set->append(it == byKey[i].end() ? 0.0 : it->second->value);
            }
            bars->append(set);
            sets.push_back(set);
        }
        c->addSeries(bars);
        for (size_t i = 0; i < sets.size(); ++i) {
            sets[i]->setColor(series_[i]->color());
            sets[i]->setBorderColor(series_[i]->color().darker(160));
        }

        // Value range and mark positions.
        const int nSets = int(series_.size());
        double lo = 0, hi = 0;
        int column = 0;
        bool anyMarks = false;
        for (const auto& entry : categories) {
            double posSum = 0, negSum = 0, total = 0;
            for (int i = 0; i < nSets; ++i) {
                auto it = byKey[size_t(i)].find(entry.first);
                const double v = it == byKey[size_t(i)].end() ? 0.0 : it->second->value;
                total += std::fabs(v);
                if (barLayout_ == BarLayout::Side)
                    lo = std::min(lo, v), hi = std::max(hi, v);
                (v < 0 ? negSum : posSum) += v;
            }
            if (barLayout_ == BarLayout::Stacked)
                lo = std::min(lo, negSum), hi = std::max(hi, posSum);
            double cumPos = 0, cumNeg = 0;
            for (int i = 0; i < nSets; ++i) {
                auto it = byKey[size_t(i)].find(entry.first);
                if (it == byKey[size_t(i)].end())
                    continue;
                const ChartSeries& s = *series_[size_t(i)];
                const double v = it->second->value;
                double along;
                double across = column;
                Place place;
                if (barLayout_ == BarLayout::Side) {
                    along = v;
                    across = column - barWidth / 2 + (i + 0.5) * barWidth / nSets;
                    place = horizontal ? (v < 0 ? Place::Left : Place::Right) : (v < 0 ? Place::Below : Place::Above);
                } else {
                    double& cum = v < 0 ? cumNeg : cumPos;
                    along = cum + v / 2;
                    cum += v;
                    if (barLayout_ == BarLayout::Stacked100)
                        along = total > 0 ? std::fabs(along) / total * 100 : 0;
                    place = Place::Center;
                }
                if (s.marksVisible()) {
                    anyMarks = true;
                    if (barLayout_ != BarLayout::Side && v == 0)
                        continue;
                    marks.push_back({bars, horizontal ? QPointF(along, across) : QPointF(across, along), place,
                                     it->second->markText});
                }
            }
            ++column;
        }

        auto* catAxis = new QBarCategoryAxis;
        catAxis->append(texts);
        auto* valAxis = new QValueAxis;
        if (barLayout_ == BarLayout::Stacked100) {
            valAxis->setRange(0, 100);
            valAxis->setLabelFormat(u"%.0f"_s);
        } else {
            const double span = hi - lo;
            valueAxisFor(valAxis, lo - (lo < 0 && anyMarks ? span * 0.1 : 0), hi + (anyMarks ? span * 0.1 : 0));
        }
        styleAxis(catAxis, horizontal ? leftAxisTitle_ : bottomAxisTitle_);
        styleAxis(valAxis, horizontal ? bottomAxisTitle_ : leftAxisTitle_);
        c->addAxis(catAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        c->addAxis(valAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        bars->attachAxis(catAxis);
        bars->attachAxis(valAxis);
    }
    if (!marks.empty())
        new MarksItem(c, std::move(marks));
}

QImage Chart::render()
{
    readAll();
    return draw();
}

QImage Chart::draw() const
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw ProgramError(u"Диаграмма не может быть нарисована без графической среды программы"_s);
    const QSize size = bitmapSize_.isValid() && !bitmapSize_.isEmpty() ? bitmapSize_ : QSize(800, 500);
    // A chart of another shape gets a new scene: series and axes a chart drops are
    // deleted only once the event loop runs, and would be drawn until then.
    const QByteArray now = shape();
    if (d_->scene && (now.isNull() || d_->sceneParts.shape != now))
        d_->scene.reset();
    if (!d_->scene) {
        d_->scene = std::make_unique<QGraphicsScene>();
        // Only ever drawn whole: an item index would be kept up to date through every
        // layout only to be asked for all items.
        d_->scene->setItemIndexMethod(QGraphicsScene::NoIndex);
        d_->sceneChart = new QChart;
        d_->scene->addItem(d_->sceneChart);
        d_->sceneParts = Parts();
    }
    QGraphicsScene& scene = *d_->scene;
    QChart* c = d_->sceneChart;
    populate(c, &d_->sceneParts);
    c->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    if (c->layout())
        c->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));

    // One canvas kept from picture to picture while nobody holds the last one: a fresh
    // image of this size is mapped from the system and faulted in page by page.
    static QImage canvas;
    if (canvas.size() != size || canvas.format() != QImage::Format_RGB32 || !canvas.isDetached())
        canvas = QImage(size, QImage::Format_RGB32);
    QImage& image = canvas;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    painter.end();
    // Laid out at the next picture, before it is drawn: the requests to lay the kept
    // chart out again once the event loop runs would only repeat the work.
    QCoreApplication::removePostedEvents(c, QEvent::LayoutRequest);
    QCoreApplication::removePostedEvents(c->legend(), QEvent::LayoutRequest);
    return image;
}

QByteArray Chart::drawingState() const
{
    // Everything populate() and draw() read, in a fixed order.
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << quint32(1) << titleLines_ << titleFont_.toString() << titleColor_.rgba() << bottomAxisTitle_
        << leftAxisTitle_ << fixedValueAxis_ << axisMin_ << axisMax_ << axisStep_ << legendVisible_
        << qint32(barLayout_) << bitmapSize_ << quint32(series_.size());
    for (const auto& s : series_) {
        out << qint32(s->kind()) << s->title() << s->color().rgba() << qint32(s->penWidth()) << s->marksVisible()
            << s->labelField().isEmpty() << quint32(s->points().size());
        for (const auto& p : s->points())
            out << p.x << p.label << p.value << p.markText;
    }
    return state;
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KV_BMP_ROWS_BY_SHUFFLE 1
// Eight pixels (0xffRRGGBB, blue first in memory) at a time into 24 bytes of blue,
// green, red: a byte shuffle drops every fourth byte. Returns the pixels done.
[[gnu::target("ssse3")]] int packPixelsByShuffle(const QRgb* pixel, uchar* row, int width)
{
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 8 <= width; x += 8, row += 24) {
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + x)), pick);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + x + 4)), pick);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 16), _mm_srli_si128(b, 4));
    }
    return x;
}
#endif

void putLittleEndian(uchar*& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        *out++ = uchar(value >> (8 * i));
}

} // namespace

QByteArray bitmapFileBytes(const QImage& picture)
{
    // The layout every BMP reader takes: file header, 40-byte info header, 24-bit
    // rows from the bottom up, each padded to four bytes. Made in one buffer: a
    // general image writer spends more on the picture than drawing it did.
    const QImage image =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const qint64 rowBytes = (qint64(width) * 24 + 31) / 32 * 4;
    const qint64 headers = 14 + 40;
    const qint64 total = headers + rowBytes * height;
    // The buffer is kept for the next picture once the caller lets go of it (pictures of
    // one size follow each other; all are made on the program's thread); every byte of
    // it is written below.
    static QByteArray bytes;
    if (bytes.size() != total || !bytes.isDetached())
        bytes = QByteArray(total, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    *out++ = 'B';
    *out++ = 'M';
    putLittleEndian(out, quint32(total), 4);
    putLittleEndian(out, 0, 4); // reserved
    putLittleEndian(out, quint32(headers), 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, quint32(width), 4);
    putLittleEndian(out, quint32(height), 4);
    putLittleEndian(out, 1, 2);  // planes
    putLittleEndian(out, 24, 2); // bits per pixel
    putLittleEndian(out, 0, 4);  // not compressed
    putLittleEndian(out, quint32(rowBytes * height), 4);
    putLittleEndian(out, quint32(image.dotsPerMeterX() ? image.dotsPerMeterX() : 2834), 4);
    putLittleEndian(out, quint32(image.dotsPerMeterY() ? image.dotsPerMeterY() : 2834), 4);
    putLittleEndian(out, 0, 4); // colours used
    putLittleEndian(out, 0, 4); // colours important
    const auto store = [](uchar* at, quint32 word) { qToUnaligned(qToLittleEndian(word), at); };
    for (int y = height - 1; y >= 0; --y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* row = out;
        int x = 0;
#ifdef KV_BMP_ROWS_BY_SHUFFLE
        static const bool shuffle = __builtin_cpu_supports("ssse3");
        if (shuffle) {
            x = packPixelsByShuffle(pixel, row, width);
            row += 3 * x;
        }
#endif
        // Four pixels (0xffRRGGBB) make three words of blue, green, red bytes.
        for (; x + 4 <= width; x += 4, row += 12) {
            const quint32 p0 = pixel[x], p1 = pixel[x + 1], p2 = pixel[x + 2], p3 = pixel[x + 3];
            store(row, (p0 & 0xffffff) | (p1 << 24));
            store(row + 4, ((p1 >> 8) & 0xffff) | (p2 << 16));
            store(row + 8, ((p2 >> 16) & 0xff) | (p3 << 8));
        }
        for (; x < width; ++x, row += 3) {
            const QRgb c = pixel[x];
            row[0] = uchar(c);       // blue
            row[1] = uchar(c >> 8);  // green
            row[2] = uchar(c >> 16); // red
        }
        std::fill(row, out + rowBytes, uchar(0)); // padding to four bytes
        out += rowBytes;
    }
    return bytes;
}

namespace {

// The pictures this process wrote, by absolute path: what they showed and how the
// file looked right after the write. A picture whose chart would draw the same and
// whose file is still the one written is not drawn again.
struct WrittenPicture {
    QByteArray state;
    qint64 size = -1;
    QDateTime modified;
};

std::map<QString, WrittenPicture>& writtenPictures()
{
    static std::map<QString, WrittenPicture> pictures;
    return pictures;
}

} // namespace

void Chart::saveToBitmap(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QString key = QFileInfo(path).absoluteFilePath();
    readAll();
    QByteArray state = drawingState();
    auto& written = writtenPictures();
    qint64 previousSize = -1; // of the file as this process wrote it, while it is still so
    if (auto it = written.find(key); it != written.end()) {
        const QFileInfo file(key);
        if (file.isFile() && file.size() == it->second.size && file.lastModified() == it->second.modified) {
            if (it->second.state == state)
                return;
            previousSize = it->second.size;
        }
        written.erase(it);
    }

    const QByteArray bytes = bitmapFileBytes(draw());
    // A picture is made again from the tables whenever it is needed: it is not worth
    // a wait for the disk. The file this process wrote last time, still as written and
    // of the same size (pictures keep their size), is overwritten in place; anything
    // else is replaced whole.
    QString error;
    const bool inPlace = previousSize == bytes.size() && overwriteSameSizeFile(key, bytes);
    if (!inPlace && !writeRegenerableFile(key, bytes, &error))
        throw ProgramError(u"Не удалось сохранить рисунок %1: %2"_s.arg(native, error));
    const QFileInfo file(key);
    written[key] = {std::move(state), file.size(), file.lastModified()};
}

QWidget* Chart::widget(QWidget* parent)
{
    if (!d_->view) {
        auto* view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        auto* c = new QChart;
        view->setChart(c);
        d_->view = view;
        d_->viewChart = c;
        d_->keeper = std::make_unique<Impl::Keeper>(*this);
        view->installEventFilter(d_->keeper.get());
        d_->dirty = true;
    }
    return d_->view;
}

} // namespace kv
