#include "platform/ui/datacontrols.h"

#include "platform/ui/widgets_p.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

namespace kv {

namespace {

// While a grid walks its table to read the rows, the moves it makes are not
// news for the data-aware controls.
int reading = 0;

struct Reading {
    Reading() { ++reading; }
    ~Reading() { --reading; }
};

// A hidden grid's current row not read yet: asking the table for its position
// reads the table, which waits until someone looks.
constexpr int kCurrentUnread = -2;

bool hasRecord(Table& t)
{
    return t.active() && (t.state() == TableState::Insert || t.recNo() > 0);
}

} // namespace

// ---- DataGrid ---------------------------------------------------------------------------

DataGrid::DataGrid(Place place, const QString& name) : Control(place, name) { realizeIfDue(); }

QWidget* DataGrid::createWidget()
{
    grid_ = new QTableWidget;
    shown_ = false;
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionsMovable(true);
    // The last column takes the rest of the grid's width, so no title is cut short.
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    QObject::connect(grid_, &QTableWidget::cellClicked, grid_, [this](int row, int) {
        if (alive(this))
            userClickRow(row);
    });
    QObject::connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, grid_, [this](int, int from, int to) {
        if (alive(this))
            userAction([&] { if (OnColumnMoved) OnColumnMoved(from, to); }, false);
    });
    grid_->setMouseTracking(true);
    grid_->viewport()->setMouseTracking(true);
    watchEvents(this, grid_->viewport(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            userMouseMove(p.x(), p.y());
        }
        return false;
    });
    watchFocus(grid_);
    watchEvents(this, grid_, [this](QEvent* e) {
        if (e->type() == QEvent::Show)
            ensureLoaded();
        return false;
    });
    if (!dirty_)
        show(); // rows read before the grid had a widget
    else
        schedule();
    return grid_;
}

DataGrid::~DataGrid()
{
    if (table_ && listener_)
        table_->removeListener(listener_);
}

void DataGrid::setDataSource(DataSource* source)
{
    if (table_ && listener_)
        table_->removeListener(listener_);
    source_ = source;
    table_ = source ? source->dataSet : nullptr;
    listener_ = table_ ? table_->addListener([this] { changed(); }) : 0;
    dirty_ = true;
    changed();
}

void DataGrid::setColumns(const std::vector<GridColumn>& columns)
{
    columns_ = columns;
    dirty_ = true;
    changed();
}

void DataGrid::changed()
{
    if (reading)
        return;
    dirty_ = true;
    if (table_ && table_->active() && table_->state() == TableState::Browse)
        current_ = grid_ && grid_->isVisible() ? table_->recNo() - 1 : kCurrentUnread;
    schedule();
}

// A grid without a widget is not seen: it reads its rows when its widget is made.
void DataGrid::schedule()
{
    if (!scheduled_ && grid_) {
        scheduled_ = true;
        QTimer::singleShot(0, grid_, [this] {
            scheduled_ = false;
            // A grid no one sees fills when it is shown or its rows are asked for.
            if (alive(this) && grid_->isVisible())
                ensureLoaded();
        });
    }
}

void DataGrid::ensureLoaded()
{
    if (dirty_)
        reload();
}

void DataGrid::refresh()
{
    dirty_ = true;
    reload();
}

void DataGrid::reload()
{
    if (!table_ || !table_->active()) {
        rows_.clear();
        titles_.clear();
        current_ = -1;
        dirty_ = false;
        show();
        return;
    }
    Table& t = *table_;
    // Walking the table while a record is edited would post it: wait until it is not.
    if (t.state() != TableState::Browse)
        return;

    std::vector<GridColumn> cols = columns_;
    if (cols.empty())
        for (const auto& f : t.fields())
            cols.push_back({f->name(), f->name()});

    Reading guard;
    ++reads_;
    const int recNo = t.recNo();
    const bool wasEof = t.eof();
    std::vector<Field*> fields;
    for (const GridColumn& c : cols)
        fields.push_back(t.findField(c.field));

    rows_.clear();
    titles_.clear();
    for (const GridColumn& c : cols)
        titles_ << c.title;
    t.first();
    while (!t.eof()) {
        QStringList row;
        for (Field* f : fields)
            row << (f ? f->asString() : QString());
        rows_.push_back(row);
        t.next();
        if (int(rows_.size()) > 1000000)
            break;
    }
    // Back to the record the table stood on.
    t.first();
    for (int i = 1; i < recNo && !t.eof(); ++i)
        t.next();
    if (wasEof && recNo > 0 && recNo == int(rows_.size()))
        t.next();
    current_ = t.recNo() - 1;
    dirty_ = false;
    show();
}

void DataGrid::show()
{
    if (!grid_)
        return;
    QSignalBlocker b(grid_);
    // The same rows read again (the table moved): only the current row is marked;
    // filling and measuring every cell again costs as much as the rows are many.
    if (shown_ && rows_ == shownRows_ && titles_ == shownTitles_) {
        if (current_ >= 0 && current_ < int(rows_.size()))
            grid_->selectRow(current_);
        else
            grid_->clearSelection();
        return;
    }
    ++fills_;
    shown_ = true;
    shownRows_ = rows_;
    shownTitles_ = titles_;
    grid_->clear();
    grid_->setColumnCount(int(titles_.size()));
    grid_->setHorizontalHeaderLabels(titles_);
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r)
        for (int c = 0; c < int(rows_[size_t(r)].size()); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(rows_[size_t(r)][c]));
    for (int c = 0; c < int(titles_.size()); ++c) {
        const int width = c < int(columns_.size()) ? columns_[size_t(c)].width : 0;
        if (width > 0)
            grid_->setColumnWidth(c, width);
        else
            grid_->resizeColumnToContents(c);
    }
    if (current_ >= 0 && current_ < int(rows_.size()))
        grid_->selectRow(current_);
}

int DataGrid::rowCount()
{
    ensureLoaded();
    return int(rows_.size());
}

int DataGrid::columnCount()
{
    ensureLoaded();
    return int(titles_.size());
}

QString DataGrid::columnTitle(int column)
{
    ensureLoaded();
    return titles_.value(column);
}

QString DataGrid::cellText(int row, int column)
{
    ensureLoaded();
    if (row < 0 || row >= int(rows_.size()))
        return QString();
    return rows_[size_t(row)].value(column);
}

int DataGrid::currentRow()
{
    ensureLoaded();
    if (current_ == kCurrentUnread) // the rows could not be read now (the table is edited)
        current_ = table_ && table_->active() ? table_->recNo() - 1 : -1;
    return current_;
}

bool DataGrid::userClickRow(int row)
{
    if (!table_ || row < 0 || row >= rowCount())
        return false;
    return userAction([&] {
        Table& t = *table_;
        const int before = t.recNo() - 1;
        t.first();
        for (int i = 0; i < row && !t.eof(); ++i)
            t.next();
        current_ = t.recNo() - 1;
        if (grid_ && current_ >= 0 && current_ < int(rows_.size())) {
            QSignalBlocker b(grid_);
            grid_->selectRow(current_);
        }
        // The row the user chose is what the grid's window takes from it.
        if (current_ != before)
            notifyStateWatchers();
        if (OnCellClick)
            OnCellClick();
    }, true);
}

// ---- DataEdit ---------------------------------------------------------------------------

// ---- FieldLink ---------------------------------------------------------------------------

FieldLink::~FieldLink()
{
    if (table_ && listener_)
        table_->removeListener(listener_);
}

void FieldLink::bind(DataSource* source, const QString& field, std::function<void()> onChange)
{
    if (table_ && listener_)
        table_->removeListener(listener_);
    table_ = source ? source->dataSet : nullptr;
    field_ = field;
    listener_ = table_ ? table_->addListener([onChange = std::move(onChange)] {
        if (!reading)
            onChange();
    }) : 0;
}

Field* FieldLink::current() const
{
    return table_ && hasRecord(*table_) ? table_->findField(field_) : nullptr;
}

// ---- DataEdit ----------------------------------------------------------------------------

DataEdit::DataEdit(Place place, const QString& name) : Edit(place, name) {}

void DataEdit::bind(DataSource* source, const QString& field)
{
    link_.bind(source, field, [this] {
        if (!holding_)
            refresh();
    });
    refresh();
}

void DataEdit::refresh()
{
    QString text;
    if (Field* f = link_.current())
        text = f->asString();
    refreshing_ = true;
    struct Done {
        DataEdit* e;
        ~Done() { e->refreshing_ = false; }
    } done{this};
    modified_ = false;
    setText(text);
}

void DataEdit::changed()
{
    if (!refreshing_)
        modified_ = true;
}

void DataEdit::exiting() { post(); }

void DataEdit::post()
{
    if (!modified_ || readOnly() || !link_.table() || !link_.table()->active())
        return;
    Table& t = *link_.table();
    Field& f = t.field(link_.fieldName());
    const QString text = this->text();
    if (OnCheck)
        OnCheck(text);
    const bool started = t.state() == TableState::Browse;
    if (started)
        t.edit();
    try {
        f.setString(text);
        t.post();
    } catch (...) {
        // The record is left as it was; the text stays for the user to correct.
        if (started && t.state() != TableState::Browse) {
            holding_ = true;
            struct Release {
                bool& flag;
                ~Release() { flag = false; }
            } release{holding_};
            t.cancel();
        }
        throw;
    }
    modified_ = false;
}

// ---- DataImage --------------------------------------------------------------------------

DataImage::DataImage(Place place, const QString& name) : Image(place, name) {}

void DataImage::bind(DataSource* source, const QString& field)
{
    link_.bind(source, field, [this] { refresh(); });
    refresh();
}

void DataImage::refresh()
{
    QByteArray bytes;
    if (Field* f = link_.current())
        bytes = f->asBytes();
    setPictureBytes(bytes);
}

// ---- DataRichView -----------------------------------------------------------------------

DataRichView::DataRichView(Place place, const QString& name) : RichView(place, name) {}

void DataRichView::bind(DataSource* source, const QString& field)
{
    link_.bind(source, field, [this] { refresh(); });
    refresh();
}

void DataRichView::refresh()
{
    QByteArray bytes;
    if (Field* f = link_.current())
        bytes = f->asBytes();
    setRtf(bytes);
}

} // namespace kv
