/*
 * Implements the window's controls over Qt widgets: text fields, labels, buttons, check and radio
 * choices, lists, containers, a status bar, a slider, a picture, a rich text view, a drive list
 * and a timer. Most controls keep their state (text, index, checked flag) in their own fields and
 * build a Qt widget only in createWidget, which then copies that state in. Program setters change
 * the field and, when a widget exists, the widget with its signals blocked, so no widget signal
 * comes back. Widget signals return through alive() checks into user* methods that wrap the change
 * in userAction or runUserAction, then notify state watchers and run handlers such as OnChange or
 * OnClick. heldValue and putHeldValue read and restore a control's state without running its
 * handlers.
 */
#include "platform/ui/controls.h"

#include "platform/files/files.h"
#include "platform/text/program_error.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/rtf.h"
#include "platform/ui/widgets_p.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStorageInfo>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace kv {

namespace {

// A read-only text field shows the window's colour behind its text, as the desktop's
// read-only fields do, so it is not taken for one that accepts typing. A background
// the window set itself stays.
void showReadOnly(QWidget* w, bool readOnly, const QColor& own)
{
    if (!w || own.isValid())
        return;
    QPalette p = w->palette();
    const QPalette plain = QApplication::palette(w);
    // Example: readOnly true copies the desktop's Window colour into Base, so the field's
    // background matches the dialog around it; false puts back the default Base for this widget
    // class, undoing an earlier read-only look.
    p.setColor(QPalette::Base, plain.color(readOnly ? QPalette::Window : QPalette::Base));
    w->setPalette(p);
}

} // namespace

namespace {

// Key strings stand for keys by these characters: typedChar gives them for the real keys, and
// typeText and userRetype take them from scripted key strings, backspace deleting one character
// and enter standing for Return or Enter.
const QChar backspace(u'\b');
const QChar enter(u'\r');

// The character a key gives, as a key handler sees it; QChar() for keys that
// type nothing (arrows, Delete, shortcuts).
QChar typedChar(const QKeyEvent* e)
{
    // Ctrl or Meta combinations are shortcuts, not typing: they give a null character so the
    // widget's own handling runs.
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QChar();
    switch (e->key()) {
    case Qt::Key_Backspace: return backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return enter;
    // Escape becomes character 27, which the callers treat, like Enter, as a key that may belong
    // to the window.
    case Qt::Key_Escape: return QChar(27);
    default: break;
    }
    const QString t = e->text();
    // Only a printable first character counts; keys with empty or non-printable text fall through
    // to the null character.
    if (!t.isEmpty() && t.at(0).isPrint())
        return t.at(0);
    return QChar();
}

// A line edit that sends key presses to its Edit owner, so the control's key handler and length
// rule run first; baseKey lets the owner hand a key back to QLineEdit's own handling.
class LineEditWidget : public QLineEdit {
public:
    explicit LineEditWidget(Edit* owner) : owner_(owner) {}
    void baseKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

    // The edit's own length limit applies to typing only; the widget takes text
    // of any length. Lifting Qt's limit lays the text out again, so it is done when
    // the text could first grow past it: long text from code, or the user's hand.
    void takeLongText()
    {
        if (!longText_) {
            longText_ = true;
            setMaxLength(1 << 24);
        }
    }
    // Qt's default maximum length of a QLineEdit; setText would cut longer text unless
    // takeLongText ran first.
    static constexpr int qtLimit = 32767;

protected:
    // Every event through which the user may start putting text in lifts the limit first, so a
    // paste or drop of long text is not cut by Qt before the owner sees it.
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::ShortcutOverride:
            takeLongText();
            break;
        default:
            break;
        }
        return QLineEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        // alive guards against the owner being destroyed while the widget still gets events; then
        // the plain QLineEdit behaviour applies.
        if (alive(owner_))
            owner_->widgetKey(e);
        else
            QLineEdit::keyPressEvent(e);
    }

private:
    Edit* owner_;
    // Set once and never cleared, so the limit is lifted and the text laid out again at most once
    // per widget.
    bool longText_ = false;
};

// A list of lines of one height, one line of text each: a line's place follows from
// its number, so nothing is laid out when lines are added or removed, and painting
// asks only for the lines in sight. Scrolled a line at a time; a line wider than the
// list ends in "…" and shows whole in its tooltip.
//
// It also keeps Qt's own choice of a current line to itself: when the focus enters a
// list with no current line, Qt makes the first one current, which is not the user
// choosing it.
class ListWidget : public QAbstractItemView {
public:
    ListWidget()
    {
        // No horizontal scrolling: a line wider than the viewport is cut short and shown whole in
        // its tooltip.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Per-item scrolling makes the vertical scroll bar count lines, so firstLine() is its
        // value and every pixel offset is a line number times lineHeight().
        setVerticalScrollMode(ScrollPerItem);
    }

    // True only while focusInEvent runs, which is when Qt may make a line current on its own;
    // ListBox ignores currentChanged during that time.
    bool focusing() const { return focusing_; }

    // Swaps models, dropping every connection from the old model to this view, then connects the
    // new model's structural signals to linesChanged so the scroll range and painting follow row
    // changes. Setting the same model again does nothing; a null model leaves the view empty.
    void setModel(QAbstractItemModel* model) override
    {
        if (model == this->model())
            return;
        if (this->model())
            QObject::disconnect(this->model(), nullptr, this, nullptr);
        QAbstractItemView::setModel(model);
        if (!model)
            return;
        const auto changed = [this] { linesChanged(); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        QObject::connect(model, &QAbstractItemModel::modelReset, this, changed);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        linesChanged();
    }

    QRect visualRect(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.row() >= rows())
            return QRect();
        const int h = lineHeight();
        return QRect(0, (index.row() - firstLine()) * h, viewport()->width(), h);
    }

    QModelIndex indexAt(const QPoint& p) const override
    {
        if (p.x() < 0 || p.x() >= viewport()->width() || p.y() < 0)
            return QModelIndex();
        const int row = firstLine() + p.y() / lineHeight();
        return row < rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        if (!index.isValid() || index.row() >= rows())
            return;
        // While hidden, the request and its hint are kept and replayed in showEvent; a later
        // request replaces an earlier one.
        if (!isVisible()) {
            // Measured once shown, in the font it is shown in.
            scrollOnShow_ = index;
            scrollHintOnShow_ = hint;
            return;
        }
        const int row = index.row();
        const int seen = linesInSight();
        const int first = firstLine();
        switch (hint) {
        case PositionAtTop:
            verticalScrollBar()->setValue(row);
            break;
        case PositionAtBottom:
            verticalScrollBar()->setValue(row - seen + 1);
            break;
        case PositionAtCenter:
            verticalScrollBar()->setValue(row - seen / 2);
            break;
        case EnsureVisible:
            // EnsureVisible scrolls only when the row lies outside lines first to first + seen -
            // 1, and then by the least amount, putting the row at the top or bottom edge.
            if (row < first)
                verticalScrollBar()->setValue(row);
            else if (row >= first + seen)
                verticalScrollBar()->setValue(row - seen + 1);
            break;
        }
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override
    {
        const int count = rows();
        if (count == 0)
            return QModelIndex();
        const QModelIndex current = currentIndex();
        int row = current.isValid() ? current.row() : -1;
        // A page is one line less than what fits, so one line stays in sight across a page move,
        // and at least 1 so a tiny list still moves. Example: 10 lines in sight, current row 3,
        // page down gives row 12.
        const int page = std::max(1, linesInSight() - 1);
        switch (action) {
        case MoveUp:
        case MovePrevious:
            row = row < 0 ? 0 : row - 1;
            break;
        case MoveDown:
        case MoveNext:
            ++row;
            break;
        case MovePageUp:
            row = row < 0 ? 0 : row - page;
            break;
        case MovePageDown:
            row = row < 0 ? 0 : row + page;
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = count - 1;
            break;
        case MoveLeft:
        case MoveRight:
            row = std::max(row, 0);
            break;
        }
        return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
    }

    // Pixel offsets follow from the line-based scroll value; there is no horizontal scroll.
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return firstLine() * lineHeight(); }
    bool isIndexHidden(const QModelIndex&) const override { return false; }

    // Selects the rows a rubber band or click rectangle crosses. Row bounds use floor division, so
    // a rectangle above the viewport maps to lines before firstLine, then they are clamped to
    // existing rows; a rectangle outside the rows or the viewport's width applies the command to
    // an empty selection.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override
    {
        const QRect r = rect.normalized();
        const int h = lineHeight();
        const int count = rows();
        const int top = std::max(0, firstLine() + floorDiv(r.top(), h));
        const int bottom = std::min(count - 1, firstLine() + floorDiv(r.bottom(), h));
        if (top > bottom || r.right() < 0 || r.left() >= viewport()->width()) {
            selectionModel()->select(QItemSelection(), command);
            return;
        }
        selectionModel()->select(QItemSelection(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex())),
                                 command);
    }

    QRegion visualRegionForSelection(const QItemSelection& selection) const override
    {
        // Only the lines in sight: a selection far away paints nothing.
        const int first = firstLine();
        // last is one past the last whole line in sight, so a line only partly in sight at the
        // bottom is painted too.
        const int last = first + linesInSight();
        QRegion region;
        for (const QItemSelectionRange& range : selection) {
            // Ranges under another parent are no lines of this flat list and are skipped.
            if (!range.isValid() || range.parent() != rootIndex())
                continue;
            const int top = std::max(range.top(), first);
            const int bottom = std::min(range.bottom(), last);
            if (top <= bottom)
                region += QRect(0, (top - first) * lineHeight(), viewport()->width(), (bottom - top + 1) * lineHeight());
        }
        return region;
    }

    void updateGeometries() override
    {
        // A hidden list is measured when it shows: before that its font may not be
        // the one it is shown in.
        if (isVisible()) {
            const int seen = linesInSight();
            // The bar's maximum is the first line that still fills the view down to the last line.
            // Example: 100 rows with 10 in sight give a range of 0 to 90 and a page step of 10.
            verticalScrollBar()->setRange(0, std::max(0, rows() - seen));
            verticalScrollBar()->setPageStep(seen);
            verticalScrollBar()->setSingleStep(1);
        }
        QAbstractItemView::updateGeometries();
    }

    void showEvent(QShowEvent* e) override
    {
        QAbstractItemView::showEvent(e);
        // Measured now that the list is shown, before replaying a scroll asked for while hidden,
        // so the scroll works against the real range.
        updateGeometries();
        if (scrollOnShow_.isValid())
            scrollTo(scrollOnShow_, scrollHintOnShow_);
        // Cleared even when the index has become invalid, so an old request is never replayed at a
        // later show.
        scrollOnShow_ = QPersistentModelIndex();
    }

    void scrollContentsBy(int, int dy) override
    {
        // dy counts lines because of per-item scrolling; the viewport's pixels move by dy lines,
        // and only the uncovered strip is painted again.
        viewport()->scroll(0, dy * lineHeight());
    }

    // Paints only the rows that meet the dirty rect, each through the item delegate with its
    // selected, focus and hover states; the base state is set again for every row so one row's
    // flags do not carry into the next.
    void paintEvent(QPaintEvent* e) override
    {
        if (!model())
            return;
        QPainter painter(viewport());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QStyle::State state = option.state;
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const int h = lineHeight();
        const int first = firstLine();
        const QRect area = e->rect();
        const int top = first + std::max(0, area.top() / h);
        const int bottom = std::min(rows() - 1, first + area.bottom() / h);
        QAbstractItemDelegate* delegate = itemDelegate();
        for (int row = top; row <= bottom; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            option.rect = QRect(0, (row - first) * h, viewport()->width(), h);
            option.state = state;
            if (selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focus && index == current)
                option.state |= QStyle::State_HasFocus;
            if (index == hovered_)
                option.state |= QStyle::State_MouseOver;
            delegate->paint(&painter, option, index);
        }
    }

    bool viewportEvent(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ToolTip: {
            // The whole line of a line cut short.
            auto* help = static_cast<QHelpEvent*>(e);
            const QModelIndex index = indexAt(help->pos());
            // A tooltip only when the delegate's width for the line is more than the viewport's,
            // which is when the line is cut short; otherwise an earlier tooltip is hidden. The
            // event counts as handled either way.
            if (index.isValid() && lineWidth(index) > viewport()->width())
                QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), visualRect(index));
            else
                QToolTip::hideText();
            return true;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave: {
            // The hovered row is kept so painting can set the mouse-over state; on a change both
            // the old and the new row are painted again, and an invalid index paints nothing.
            const QModelIndex was = hovered_;
            hovered_ = e->type() == QEvent::HoverLeave ? QModelIndex() : indexAt(static_cast<QHoverEvent*>(e)->position().toPoint());
            if (hovered_ != was) {
                viewport()->update(visualRect(was));
                viewport()->update(visualRect(hovered_));
            }
            break;
        }
        default:
            break;
        }
        return QAbstractItemView::viewportEvent(e);
    }

    void changeEvent(QEvent* e) override
    {
        // A new font or style changes the line height: the cached height is cleared and the scroll
        // range worked out again.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            lineHeight_ = 0;
            updateGeometries();
        }
        QAbstractItemView::changeEvent(e);
    }

    // Sets focusing_ while the base handler runs; the guard's destructor clears it even if the
    // handler throws.
    void focusInEvent(QFocusEvent* e) override
    {
        focusing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{focusing_};
        QAbstractItemView::focusInEvent(e);
    }

private:
    // Division rounding toward minus infinity for a positive b: floorDiv(-1, 20) is -1, where -1 /
    // 20 is 0.
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    int rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }
    int firstLine() const { return verticalScrollBar()->value(); }
    // At least 1, so a viewport lower than one line still scrolls and pages by one.
    int linesInSight() const { return std::max(1, viewport()->height() / lineHeight()); }

    // Every line is one line of text in the list's font: the first line measured
    // gives the height of all (an empty list measures a space, and measures again
    // once it has lines).
    int lineHeight() const
    {
        if (lineHeight_ > 0)
            return lineHeight_;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay;
        const bool any = rows() > 0;
        option.text = any ? model()->index(0, 0, rootIndex()).data().toString() : QString();
        if (option.text.isEmpty())
            option.text = QStringLiteral(" ");
        // Measured through the style as an item-view item, so the style's padding is included;
        // never below 1 pixel, since other methods divide by it.
        const int h = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
        // Cached only when a real line was measured; an empty list measures a space again on each
        // call until it has rows.
        if (any)
            lineHeight_ = h;
        return h;
    }

    int lineWidth(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return itemDelegate()->sizeHint(option, index).width();
    }

    void linesChanged()
    {
        // The hovered index may name a row that moved or is gone, so it is dropped.
        hovered_ = QModelIndex();
        updateGeometries();
        viewport()->update();
    }

    bool focusing_ = false;
    mutable int lineHeight_ = 0; // 0 until measured
    QModelIndex hovered_;
    QPersistentModelIndex scrollOnShow_; // the line to bring into sight once shown
    ScrollHint scrollHintOnShow_ = EnsureVisible;
};

// A plain-text editor that, like LineEditWidget, sends key presses to its Memo owner while the
// owner is alive.
class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(Memo* owner) : owner_(owner) {}
    void baseKey(QKeyEvent* e) { QPlainTextEdit::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (alive(owner_))
            owner_->widgetKey(e);
        else
            QPlainTextEdit::keyPressEvent(e);
    }

private:
    Memo* owner_;
};

// Makes every line break CR LF: CR LF and lone CR first become LF, then every LF becomes CR LF.
// Example: a CR b LF c becomes a CR LF b CR LF c; without the first step an existing CR LF would
// turn into CR CR LF.
QString crlf(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

} // namespace

// ---- Edit ------------------------------------------------------------------------

Edit::Edit(Place place, const Name& name, const QString& text) : Control(place, name), text_(text)
{
    realizeIfDue();
}

// Builds the line edit and copies the stored text and read-only state into it; text longer than
// Qt's limit lifts the limit before setText so it is not cut. textEdited fires for user edits, not
// for setText, so program changes do not come back into widgetEdited.
QWidget* Edit::createWidget()
{
    auto* w = new LineEditWidget(this);
    line_ = w;
    if (!text_.isEmpty()) { // a new line edit is empty already
        if (text_.size() > LineEditWidget::qtLimit)
            w->takeLongText();
        line_->setText(text_);
    }
    if (readOnly_) {
        line_->setReadOnly(true);
        showReadOnly(line_, true, color());
    }
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this] {
        if (alive(this))
            widgetEdited();
    });
    watchFocus(line_);
    return w;
}

// A program change of the text: the field shows it with no signals, then change bookkeeping, state
// watchers and OnChange run in that order. The same text again does nothing and runs no handler.
void Edit::setText(const QString& text)
{
    if (text == text_)
        return;
    showText(text);
    changed();
    notifyStateWatchers();
    if (OnChange)
        OnChange();
}

void Edit::setReadOnly(bool on)
{
    readOnly_ = on;
    if (line_) {
        line_->setReadOnly(on);
        showReadOnly(line_, on, color());
    }
}

// Negative values become 0, which means no limit; the limit is checked only on typed characters,
// not on setText or a paste.
void Edit::setMaxLength(int n) { maxLength_ = qMax(0, n); }

// Returns the text one key would leave, changing nothing. Example: text "12" with a limit of 2 and
// key '3' gives "12"; backspace gives "1"; backspace on empty text gives empty text. A read-only
// edit returns its text for every key.
QString Edit::applyKey(QChar key) const
{
    if (readOnly_)
        return text_;
    if (key == backspace) {
        QString t = text_;
        t.chop(1);
        return t;
    }
    if (key.unicode() < 32)
        return text_; // Enter and other control keys type nothing into one line
    if (maxLength_ > 0 && text_.size() >= maxLength_)
        return text_;
    return text_ + key;
}

// Types keys one at a time as the user would, each in its own user action, so handlers run for
// every character; OnKeyPress may change the key or make it null, and a null key types nothing.
// Returns false and types nothing when the control cannot be reached.
bool Edit::typeText(const QString& keys)
{
    if (!reachable())
        return false;
    if (line_) // typed at the end: nothing selected is replaced
        line_->end(false);
    for (const QChar ch : keys) {
        bool dialogKey = false;
        userAction([&] {
            QChar key = ch;
            if (OnKeyPress)
                OnKeyPress(key);
            if (key.isNull())
                return;
            // Enter or Escape left alone by the key handler belongs to the window.
            if (key == ch && (key == enter || key == QChar(27))) {
                dialogKey = true;
                return;
            }
            setText(applyKey(key));
        }, true);
        // The window's key is handed over after the character's user action has ended, outside it.
        if (dialogKey)
            form().userDialogKey(ch);
    }
    return true;
}

// The text as it would be with the selection deleted; with no widget or nothing selected it is the
// stored text.
QString Edit::textOutsideSelection() const
{
    if (!line_ || !line_->hasSelectedText())
        return text_;
    return QString(line_->text()).remove(line_->selectionStart(), line_->selectedText().size());
}

// Erases the whole text with one backspace per character and then types keys, so handlers see each
// deletion and each character. Example: text "ab" and keys "c" type two backspaces and then "c".
bool Edit::userRetype(const QString& keys)
{
    return typeText(QString(text_.size(), backspace) + keys);
}

// Puts text in as one user action, as a paste does; a read-only or unreachable edit refuses with
// false. If a handler throws, the field goes back to the text before the paste and the exception
// is thrown on for userAction to handle.
bool Edit::userPaste(const QString& text)
{
    if (readOnly_ || !reachable())
        return false;
    const QString before = text_;
    userAction([&] {
        try {
            setText(text);
        } catch (...) {
            // Refused: the field shows what it held, before the action ends and the
            // calculations that read it compare their inputs.
            if (text_ != before) {
                showText(before);
                notifyStateWatchers();
            }
            throw;
        }
    }, true);
    return true;
}

// Stores and shows text with the widget's signals blocked, so neither textEdited nor widgetEdited
// runs; it runs no handlers itself.
void Edit::showText(const QString& text)
{
    text_ = text;
    if (line_) {
        QSignalBlocker b(line_);
        if (text.size() > LineEditWidget::qtLimit)
            static_cast<LineEditWidget*>(line_)->takeLongText();
        line_->setText(text);
    }
}

// Handles a key in the widget. Keys that type nothing go to QLineEdit and then to widgetEdited,
// which catches changes such as a Delete. A typed key first moves the focus to this control if it
// is not the active one, then passes OnKeyPress; a refused focus or a failing handler stops it.
void Edit::widgetKey(QKeyEvent* e)
{
    auto* w = static_cast<LineEditWidget*>(line_);
    const QChar typed = typedChar(e);
    if (typed.isNull()) {
        w->baseKey(e);
        widgetEdited();
        return;
    }
    e->accept();
    if (form().activeControl() != this && !runUserAction(form(), [this] { setFocus(); }))
        return;
    QChar key = typed;
    if (!runUserAction(form(), [&] { if (OnKeyPress) OnKeyPress(key); }) || key.isNull())
        return;
    // Enter or Escape left alone by the key handler belongs to the window.
    if (key == typed && (key == enter || key == QChar(27))) {
        form().userDialogKey(key);
        return;
    }
    // The key was accepted above, so in a read-only field, or for a control character other than
    // backspace, it is swallowed without typing.
    if (readOnly_ || (key.unicode() < 32 && key != backspace))
        return;
    // The limit counts the text left once the selection is replaced. Example: a limit of 5, five
    // characters with two selected: three would remain, so the key is typed.
    if (key != backspace && maxLength_ > 0
        && line_->text().size() - line_->selectedText().size() >= maxLength_)
        return;
    static_cast<LineEditWidget*>(line_)->takeLongText();
    // typing_ tells widgetEdited that this change is one typed character, which stays even if
    // OnChange refuses it; the guard clears it on every way out.
    typing_ = true;
    struct Typed {
        bool& flag;
        ~Typed() { flag = false; }
    } typedDone{typing_};
    // The unchanged key goes through QLineEdit so selection and cursor behave as usual; a key the
    // handler replaced is inserted as text.
    if (key == typed)
        w->baseKey(e);
    else
        line_->insert(QString(key));
    widgetEdited();
}

// Takes the widget's text into text_ and runs the change handling as a user action; nothing
// happens when the text is unchanged.
void Edit::widgetEdited()
{
    const QString t = line_->text();
    if (t == text_)
        return;
    const QString before = text_;
    text_ = t;
    const bool accepted = runUserAction(form(), [this] {
        changed();
        notifyStateWatchers();
        if (OnChange)
            OnChange();
    });
    // A typed character stays when refused (a number is typed through texts that
    // are none yet, "-" before "-5"); text put in whole (a paste, a drop) that its
    // handler refuses is taken out again, so the refusal is said once, not again
    // by every later button that reads the field.
    if (!accepted && !typing_ && text_ != before) {
        showText(before);
        notifyStateWatchers();
    }
    // Runs whether the change was accepted or not, given the text from before the change.
    typedByUser(before);
}

// ---- Memo ------------------------------------------------------------------------

Memo::Memo(Place place, const Name& name) : Control(place, name) { realizeIfDue(); }

// The widget separates lines with LF while text_ keeps CR LF, so stored text is converted when
// shown. textChanged fires for program changes too, but showMemoText blocks signals, and
// widgetEdited returns when the text is unchanged.
QWidget* Memo::createWidget()
{
    box_ = new MemoWidget(this);
    if (!text_.isEmpty())
        box_->setPlainText(QString(text_).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (readOnly_) {
        box_->setReadOnly(true);
        showReadOnly(box_, true, color());
    }
    if (!wordWrap_)
        box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(box_, &QPlainTextEdit::textChanged, box_, [this] {
        if (alive(this))
            widgetEdited();
    });
    watchFocus(box_);
    return box_;
}

namespace {
// A memo's text (CR LF between lines) put into its widget, no signal sent.
void showMemoText(QPlainTextEdit* box, const QString& text)
{
    if (!box)
        return;
    QSignalBlocker b(box);
    box->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}
} // namespace

// The text is made CR LF before comparing, so text with LF breaks and the same text with CR LF
// breaks count as equal.
void Memo::setText(const QString& text)
{
    const QString t = crlf(text);
    if (t == text_)
        return;
    text_ = t;
    showMemoText(box_, t);
    notifyStateWatchers();
    if (OnChange)
        OnChange();
}

// Splits at CR LF and drops one empty last line left by a final break. Example: "a CR LF b CR LF"
// gives a and b; empty text gives no lines, while a lone CR LF gives one empty line.
QStringList Memo::lines() const
{
    if (text_.isEmpty())
        return {};
    QStringList l = text_.split(QLatin1String("\r\n"));
    if (l.size() > 1 && l.back().isEmpty())
        l.removeLast();
    return l;
}

// Joined with CR LF and no final break, so lines() gives the same list back unless its last line
// is empty.
void Memo::setLines(const QStringList& lines) { setText(lines.join(QLatin1String("\r\n"))); }

void Memo::setReadOnly(bool on)
{
    readOnly_ = on;
    if (box_) {
        box_->setReadOnly(on);
        showReadOnly(box_, on, color());
    }
}

void Memo::setWordWrap(bool on)
{
    wordWrap_ = on;
    if (box_)
        box_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Types keys onto the end of text_, one user action each. Backspace removes a whole CR LF when the
// text ends in one, so one backspace undoes one Enter; other control characters leave the text as
// it is. A read-only memo still runs OnKeyPress but changes nothing.
bool Memo::typeText(const QString& keys)
{
    if (!reachable())
        return false;
    for (const QChar ch : keys) {
        userAction([&] {
            QChar key = ch;
            if (OnKeyPress)
                OnKeyPress(key);
            if (key.isNull() || readOnly_)
                return;
            QString t = text_;
            if (key == backspace)
                t.chop(t.endsWith(QLatin1String("\r\n")) ? 2 : 1);
            else if (key == enter)
                t += QLatin1String("\r\n");
            else if (key.unicode() >= 32)
                t += key;
            setText(t);
        }, true);
    }
    return true;
}

// Keys that type nothing go straight to the editor, whose textChanged then reaches widgetEdited.
// Unlike a one-line edit, a typed Enter goes into the memo as a line break and is not handed to
// the window.
void Memo::widgetKey(QKeyEvent* e)
{
    auto* w = static_cast<MemoWidget*>(box_);
    const QChar typed = typedChar(e);
    if (typed.isNull()) {
        w->baseKey(e);
        return;
    }
    e->accept();
    if (form().activeControl() != this && !runUserAction(form(), [this] { setFocus(); }))
        return;
    QChar key = typed;
    if (!runUserAction(form(), [&] { if (OnKeyPress) OnKeyPress(key); }) || key.isNull() || readOnly_)
        return;
    // A replacement key that is a control character is dropped.
    if (key == typed)
        w->baseKey(e);
    else if (key.unicode() >= 32)
        box_->insertPlainText(QString(key));
}

// The widget's text is read back with CR LF breaks; watchers hear of it before OnChange, and a
// change OnChange refuses stays in the memo.
void Memo::widgetEdited()
{
    const QString t = crlf(box_->toPlainText());
    if (t == text_)
        return;
    const QString before = std::exchange(text_, t);
    notifyStateWatchers();
    runUserAction(form(), [this] { if (OnChange) OnChange(); });
    typedByUser(before);
}

// ---- Label -------------------------------------------------------------------------

Label::Label(Place place, const Name& name, const QString& caption) : Control(place, name), caption_(caption)
{
    sizeToContentLater();
    realizeIfDue();
}

QWidget* Label::createWidget()
{
    label_ = new QLabel;
    // Plain text format, so a caption is never read as rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setText(caption_);
    if (wordWrap_)
        label_->setWordWrap(true);
    if (alignmentSet_)
        label_->setAlignment(alignment_);
    watchMouse(label_);
    return label_;
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    if (label_)
        label_->setText(caption);
    // A wrapping label keeps its size; only an unwrapped label is sized to its new caption.
    if (!wordWrap_)
        sizeToContentLater();
}

void Label::setWordWrap(bool on)
{
    settleSize(); // the size was taken without wrapping
    wordWrap_ = on;
    if (label_)
        label_->setWordWrap(on);
}

void Label::setAlignment(Qt::Alignment a)
{
    alignmentSet_ = true;
    alignment_ = a;
    if (label_)
        label_->setAlignment(a);
}

// ---- Button ------------------------------------------------------------------------

Button::Button(Place place, const Name& name, const QString& caption) : Control(place, name), caption_(caption)
{
    realizeIfDue();
}

QWidget* Button::createWidget()
{
    button_ = new QPushButton(caption_);
    // Auto-default off, so a button does not become the Enter button by taking the focus; only
    // setDefault makes a default button.
    button_->setAutoDefault(false);
    button_->setDefault(default_);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] {
        if (alive(this))
            userClick();
    });
    watchFocus(button_);
    return button_;
}

void Button::setDefault(bool on)
{
    default_ = on;
    if (button_)
        button_->setDefault(on);
}

void Button::setCaption(const QString& caption)
{
    settleSize();
    caption_ = caption;
    if (button_)
        button_->setText(caption);
}

// A program click: only a visible, enabled button runs its click, calling clickedByUser directly.
void Button::click()
{
    if (visible() && enabled())
        clickedByUser();
}

// A click on the window's cancel or leave button, or on a button whose trimmed caption begins with
// the fixed word in the test, runs with a LeavingGesture held for the whole click; other buttons
// click plainly.
bool Button::userClick()
{
    if (caption_.trimmed().startsWith(QStringLiteral("Выход")) || form().cancelButton() == this
        || form().leaveButton() == this) {
        const LeavingGesture leaving;
        return Control::userClick();
    }
    return Control::userClick();
}

void Button::clickedByUser()
{
    // The window's modal result is given even when the handler stops with an error.
    struct Result {
        Button* b;
        ~Result()
        {
            if (b->modalResult_ != ModalResult::None)
                b->form().setModalResult(b->modalResult_);
        }
    } result{this};
    if (OnClick)
        OnClick();
}

// ---- CheckBox ----------------------------------------------------------------------

CheckBox::CheckBox(Place place, const Name& name, const QString& caption)
    : Control(place, name), caption_(caption)
{
    realizeIfDue();
}

// The box is set back to checked_ as soon as Qt toggles it, so the widget shows the control's
// state until userClick decides the new one.
QWidget* CheckBox::createWidget()
{
    box_ = new QCheckBox(caption_);
    box_->setChecked(checked_);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
        if (!alive(this))
            return;
        {
            QSignalBlocker b(box_);
            box_->setChecked(checked_);
        }
        userClick();
    });
    watchFocus(box_);
    return box_;
}

void CheckBox::setCaption(const QString& caption)
{
    settleSize();
    caption_ = caption;
    if (box_)
        box_->setText(caption);
}

// Sets the state and the widget with no signals or handlers and returns whether it changed, so
// setChecked runs handlers only on a real change and putHeldValue can restore quietly.
bool CheckBox::putChecked(bool on)
{
    if (on == checked_)
        return false;
    checked_ = on;
    if (box_) {
        QSignalBlocker b(box_);
        box_->setChecked(on);
    }
    return true;
}

void CheckBox::setChecked(bool on)
{
    if (!putChecked(on))
        return;
    notifyStateWatchers();
    if (OnClick)
        OnClick();
}

void CheckBox::clickedByUser() { setChecked(!checked_); }

// ---- RadioButton ---------------------------------------------------------------------

RadioButton::RadioButton(Place place, const Name& name, const QString& caption)
    : Control(place, name), caption_(caption)
{
    realizeIfDue();
}

QWidget* RadioButton::createWidget()
{
    button_ = new QRadioButton(caption_);
    // Qt's auto-exclusion is off: setChecked itself clears the other buttons of the container, so
    // Qt and the control never disagree.
    button_->setAutoExclusive(false);
    button_->setChecked(checked_);
    QObject::connect(button_, &QRadioButton::clicked, button_, [this] {
        if (!alive(this))
            return;
        {
            QSignalBlocker b(button_);
            button_->setChecked(checked_);
        }
        userClick();
    });
    watchFocus(button_);
    return button_;
}

void RadioButton::setCaption(const QString& caption)
{
    settleSize();
    caption_ = caption;
    if (button_)
        button_->setText(caption);
}

// Sets the state and the widget with no notice; used for this button and for the ones it clears.
void RadioButton::setState(bool on)
{
    checked_ = on;
    if (!button_)
        return;
    QSignalBlocker b(button_);
    button_->setChecked(on);
}

// Clearing changes only this button and runs no handler. Checking clears every other checked radio
// button with the same container among the form's components, notifying each, then notifies this
// one and runs its OnClick.
void RadioButton::setChecked(bool on)
{
    if (on == checked_)
        return;
    setState(on);
    if (!on)
        return;
    for (Component* c : form().components()) {
        // Only the buttons of the same group: the container is compared first.
        Control* ctl = c->asControl();
        if (!ctl || ctl == this || ctl->container() != container())
            continue;
        if (auto* r = dynamic_cast<RadioButton*>(ctl); r && r->checked_) {
            r->setState(false);
            r->notifyStateWatchers();
        }
    }
    notifyStateWatchers();
    if (OnClick)
        OnClick();
}

// A click on a checked button does nothing: the user cannot clear a radio button.
void RadioButton::clickedByUser()
{
    if (!checked_)
        setChecked(true);
}

// ---- RadioGroup ----------------------------------------------------------------------

RadioGroup::RadioGroup(Place place, const Name& name, const QString& caption)
    : Control(place, name), caption_(caption)
{
    realizeIfDue();
}

// The group box gets a grid layout that rebuild fills with one radio button per item.
QWidget* RadioGroup::createWidget()
{
    box_ = new QGroupBox(caption_);
    new QGridLayout(box_);
    rebuild();
    return box_;
}

void RadioGroup::setCaption(const QString& caption)
{
    settleSize();
    caption_ = caption;
    if (box_)
        box_->setTitle(caption);
}

// The chosen index stays unless it lies past the new end, where it moves to the last item, or to
// -1 for an empty list; watchers hear only of such a move and OnClick does not run.
void RadioGroup::setItems(const QStringList& items)
{
    items_ = items;
    const int before = index_;
    if (index_ >= int(items_.size()))
        index_ = int(items_.size()) - 1;
    rebuild();
    if (index_ != before)
        notifyStateWatchers();
}

void RadioGroup::setColumns(int columns)
{
    // At least one column, so rebuild never divides by zero.
    columns_ = qMax(1, columns);
    rebuild();
}

// Deletes every button and makes new ones from items_. Items fill the columns top to bottom: rows
// is the item count divided by the columns, rounded up. Example: 5 items in 2 columns give 3 rows,
// items 0 to 2 in column 0 and 3 to 4 in column 1.
void RadioGroup::rebuild()
{
    if (!box_)
        return;
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(box_->layout());
    const int n = int(items_.size());
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items_[i], box_);
        b->setAutoExclusive(false);
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        // Each button reports its own position i; sync first undoes Qt's toggle so the buttons
        // show index_ until userSelect changes it.
        QObject::connect(b, &QRadioButton::clicked, b, [this, i] {
            if (!alive(this))
                return;
            sync();
            userSelect(i);
        });
        buttons_.push_back(b);
    }
    sync();
}

// Checks only the button at index_, none when it is -1, with no signals.
void RadioGroup::sync()
{
    for (int i = 0; i < int(buttons_.size()); ++i) {
        QSignalBlocker b(buttons_[i]);
        buttons_[i]->setChecked(i == index_);
    }
}

// Clamped to -1 through count - 1; example: 3 items and index 7 give 2. OnClick runs only when an
// item ends up chosen, not for -1.
void RadioGroup::setItemIndex(int index)
{
    index = qBound(-1, index, int(items_.size()) - 1);
    if (index == index_)
        return;
    index_ = index;
    sync();
    notifyStateWatchers();
    if (index >= 0 && OnClick)
        OnClick();
}

bool RadioGroup::userSelect(int index)
{
    if (index < 0 || index >= int(items_.size()))
        return false;
    return userAction([&] { setItemIndex(index); }, true);
}

// ---- ComboBox ------------------------------------------------------------------------

ComboBox::ComboBox(Place place, const Name& name, ComboStyle style) : Control(place, name), style_(style)
{
    realizeIfDue();
}

QWidget* ComboBox::createWidget()
{
    combo_ = new QComboBox;
    // Text typed into an editable combo is never added to its items.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    if (dropDownCount_ > 0)
        combo_->setMaxVisibleItems(dropDownCount_);
    applyStyle();
    sync();
    // activated fires for user choices only, not for setCurrentIndex, so program changes do not
    // come back.
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int i) {
        if (alive(this))
            userSelect(i);
    });
    watchFocus(combo_);
    return combo_;
}

// Switching to a drop-down list makes the text the chosen item's text, or empty when none is
// chosen; watchers are told when the text changed.
void ComboBox::setStyle(ComboStyle style)
{
    style_ = style;
    applyStyle();
    const QString before = text_;
    if (style == ComboStyle::DropDownList)
        text_ = items_.value(index_);
    sync();
    if (text_ != before)
        notifyStateWatchers();
}

// Editable only in the DropDown style. The combo's line edit can be a new object after a style
// switch, so it is wired whenever it differs from the one wired before; the completer is removed
// so typing does not complete item names.
void ComboBox::applyStyle()
{
    if (!combo_)
        return;
    const ComboStyle style = style_;
    combo_->setEditable(style == ComboStyle::DropDown);
    if (QLineEdit* le = combo_->lineEdit(); le && le != wiredEdit_) {
        wiredEdit_ = le;
        combo_->setCompleter(nullptr);
        watchFocus(le);
        QObject::connect(le, &QLineEdit::textEdited, le, [this](const QString& t) {
            if (alive(this))
                editedByUser(t);
        });
    }
}

// Copies items, index and text into the combo with signals blocked. The items are rebuilt only
// when they differ from those shown, so a change of the index alone does not recreate a long list.
void ComboBox::sync()
{
    if (!combo_)
        return;
    QSignalBlocker b(combo_);
    QStringList shown;
    for (int i = 0; i < combo_->count(); ++i)
        shown << combo_->itemText(i);
    if (shown != items_) {
        combo_->clear();
        combo_->addItems(items_);
        // Every item is shown whole: the list opens as wide as its longest item, and
        // each item names itself in a tooltip.
        for (int i = 0; i < int(items_.size()); ++i)
            combo_->setItemData(i, items_[i], Qt::ToolTipRole);
        QAbstractItemView* view = combo_->view();
        view->setTextElideMode(Qt::ElideNone);
        const int scroll = view->verticalScrollBar()->sizeHint().width();
        // The popup is at least as wide as its widest item plus the scroll bar and both frames;
        // zero for an empty list.
        view->setMinimumWidth(items_.isEmpty() ? 0 : view->sizeHintForColumn(0) + scroll + 2 * view->frameWidth());
    }
    // An index of -1 shows no item chosen.
    combo_->setCurrentIndex(index_);
    if (combo_->isEditable()) {
        combo_->setEditText(text_);
        combo_->lineEdit()->setCursorPosition(0); // a long name shows its beginning
    }
    combo_->setToolTip(text_);
}

// New items clear the choice and the text and tell the watchers even if nothing was chosen;
// OnChange does not run.
void ComboBox::setItems(const QStringList& items)
{
    items_ = items;
    index_ = -1;
    text_.clear();
    sync();
    notifyStateWatchers();
}

// Appending keeps the choice and the text and tells no watcher.
void ComboBox::addItem(const QString& item)
{
    items_ << item;
    sync();
}

void ComboBox::clear() { setItems({}); }

// An index out of range becomes -1 with empty text; program changes tell watchers but run no
// OnChange.
void ComboBox::setItemIndex(int index)
{
    if (index < 0 || index >= int(items_.size()))
        index = -1;
    index_ = index;
    text_ = items_.value(index);
    sync();
    notifyStateWatchers();
}

// The index follows the text's first match among the items, -1 when none. A drop-down list cannot
// show text that is no item, so it gets empty text; an editable combo keeps the text.
void ComboBox::setText(const QString& text)
{
    index_ = int(items_.indexOf(text));
    text_ = (style_ == ComboStyle::DropDownList && index_ < 0) ? QString() : text;
    sync();
    notifyStateWatchers();
}

void ComboBox::setDropDownCount(int rows)
{
    dropDownCount_ = rows;
    if (combo_)
        combo_->setMaxVisibleItems(rows);
}

// A user choice of an item as one user action: index, text, widget, watchers, then OnChange. An
// index out of range is refused with false.
bool ComboBox::userSelect(int index)
{
    if (index < 0 || index >= int(items_.size()))
        return false;
    return userAction([&] {
        index_ = index;
        text_ = items_[index];
        sync();
        notifyStateWatchers();
        if (OnChange)
            OnChange();
    }, true);
}

bool ComboBox::userSelectText(const QString& item)
{
    const int i = int(items_.indexOf(item));
    return i >= 0 && userSelect(i);
}

// Text typed into the editable field: the index becomes the matching item or -1. The combo is not
// synced, as the widget shows the text already.
void ComboBox::editedByUser(const QString& text)
{
    userAction([&] {
        text_ = text;
        index_ = int(items_.indexOf(text));
        notifyStateWatchers();
        if (OnChange)
            OnChange();
    }, true);
}

// Types keys into an editable combo's text, one user action per key; only backspace and printable
// characters change it, other keys leave the action with no handler run. Returns false for other
// styles or an unreachable control.
bool ComboBox::userType(const QString& keys)
{
    if (style_ != ComboStyle::DropDown || !reachable())
        return false;
    for (const QChar ch : keys) {
        userAction([&] {
            QString t = text_;
            if (ch == backspace)
                t.chop(1);
            else if (ch.unicode() >= 32)
                t += ch;
            else
                return;
            text_ = t;
            index_ = int(items_.indexOf(t));
            sync();
            notifyStateWatchers();
            if (OnChange)
                OnChange();
        }, true);
    }
    return true;
}

// ---- ListBox -------------------------------------------------------------------------

// The lines a list box shows, read from the box's own list of texts: no item object
// for each line, so a list of thirty thousand object names costs only its texts
// (shared with the box), and refilling it with one line more or less moves one row.
class ListBox::Lines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(lines_.size());
    }
    // Answered without the general checks' virtual calls.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        return !parent.isValid() && column == 0 && row >= 0 && row < lines_.size() ? createIndex(row, 0) : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= lines_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return lines_.at(index.row());
    }
    const QStringList& lines() const { return lines_; }
    // One line put into the box's list `items` (which these lines share) before `row`,
    // or taken out of it. The list is changed in place: these lines let go of it first,
    // so thirty thousand names are not copied for one.
    void insertLine(QStringList& items, int row, const QString& line)
    {
        beginInsertRows(QModelIndex(), row, row);
        // Dropping the model's share first leaves items the list's only owner, so the insert
        // copies nothing; lines_ then shares the changed list again.
        lines_ = QStringList();
        items.insert(row, line);
        lines_ = items;
        endInsertRows();
    }
    void removeLine(QStringList& items, int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        lines_ = QStringList();
        items.removeAt(row);
        lines_ = items;
        endRemoveRows();
    }
    // A reset: the view loses its current line and selection and lays out again.
    void replace(const QStringList& lines)
    {
        beginResetModel();
        lines_ = lines;
        endResetModel();
    }
    void insert(int row, const QStringList& lines) // `lines` is the old ones with one more at `row`
    {
        beginInsertRows(QModelIndex(), row, row);
        lines_ = lines;
        endInsertRows();
    }
    void remove(int row, const QStringList& lines) // `lines` is the old ones without the one at `row`
    {
        beginRemoveRows(QModelIndex(), row, row);
        lines_ = lines;
        endRemoveRows();
    }
    // A list no longer than the one held is taken without any row signal.
    void append(const QStringList& lines) // `lines` is the old ones with more after them
    {
        if (lines.size() <= lines_.size()) {
            lines_ = lines;
            return;
        }
        beginInsertRows(QModelIndex(), int(lines_.size()), int(lines.size()) - 1);
        lines_ = lines;
        endInsertRows();
    }

private:
    QStringList lines_;
};

ListBox::ListBox(Place place, const Name& name) : Control(place, name) { realizeIfDue(); }

// Stops the idle reader before the members are destroyed.
ListBox::~ListBox()
{
    if (idle_)
        idle_->stop();
}

// Asks the reader more_ for the next piece, which it adds to items_; a false answer means
// everything has been read. A reader that throws is ended too, so the error is not raised again.
void ListBox::readPiece() const
{
    if (!more_)
        return;
    try {
        if (!more_(items_))
            endRead();
    } catch (...) {
        // What was read stays; the rest is not asked for again.
        endRead();
        throw;
    }
}

// Reads pieces until the reader ends; each piece can end it by clearing more_, which stops the
// loop.
void ListBox::readRest() const
{
    while (more_)
        readPiece();
}

void ListBox::endRead() const
{
    // Clearing more_ ends readRest's loop and any further idle reads.
    more_ = nullptr;
    if (idle_)
        idle_->stop();
    // Room before the first line as well as after the last (the block moved once, in
    // idle time): a line put in later, first or anywhere, moves the lines within their
    // block instead of all of them into a new one.
    items_.prepend(QString());
    items_.removeFirst();
    if (list_ && !itemsChanged_) {
        // Lines added at the end: the current line and the scroll stay, no click.
        QSignalBlocker b(list_);
        QSignalBlocker bs(list_->selectionModel());
        lines_->append(items_);
    }
}

// Reading the items or the index first reads every pending piece.
const QStringList& ListBox::items() const
{
    readRest();
    return items_;
}

int ListBox::itemIndex() const
{
    readRest();
    return index_;
}

// Builds the list view over its Lines model. A viewport filter tracks whether a mouse button is
// down, so a current-line change during a click is not taken as a second choice, and starts idle
// reading at the first paint.
QWidget* ListBox::createWidget()
{
    auto* view = new ListWidget;
    list_ = view;
    lines_ = new Lines(view);
    view->setModel(lines_);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shared between the filter and the currentChanged handler, both of which outlive this call.
    auto mouseDown = std::make_shared<bool>(false);
    watchEvents(this, view->viewport(), [this, mouseDown](QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            *mouseDown = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            *mouseDown = false;
        else if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            readInIdleTime();
        }
        return false;
    });
    // A click selects the line and runs OnClick; keys moving the selection do the same.
    // A double-click is a click (its first release) and then OnDblClick: Qt sends no
    // click for the release that ends it, so there is no second click to swallow.
    QObject::connect(view, &QAbstractItemView::clicked, view, [this](const QModelIndex& i) {
        if (alive(this))
            userSelect(i.row());
    });
    // Keyboard moves change the current line without a click and choose the line here, unless the
    // mouse is down (clicked handles that) or Qt is picking a first line as the focus enters.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [this, view, mouseDown](const QModelIndex& current, const QModelIndex&) {
                         if (alive(this) && !*mouseDown && current.isValid() && !view->focusing())
                             userSelect(current.row());
                     });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [this](const QModelIndex&) {
        if (!alive(this))
            return;
        userAction([this] { if (OnDblClick) OnDblClick(); }, false);
    });
    watchFocus(view);
    sync();
    return view;
}

// Brings the view in line with items_ and index_ with both the view's and the selection model's
// signals blocked, so no click or current-line handler runs.
void ListBox::sync()
{
    if (!list_)
        return;
    QSignalBlocker b(list_);
    QSignalBlocker bs(list_->selectionModel());
    // Lines are replaced only when the item list changed: an object list of ten
    // thousand names must not be compared or rebuilt on every selection.
    if (itemsChanged_) {
        // A list refilled after one line was added or removed (the object list after
        // a create, copy or delete) moves that line only; any other change
        // replaces the lines.
        const QStringList& old = lines_->lines();
        const int shown = int(old.size());
        const int wanted = int(items_.size());
        // head counts equal lines from the start, tail equal lines from the end without
        // overlapping head. Example: old a, b, c and new a, x, b, c give head 1 and tail 2; head
        // plus tail is the old size and the new list is one longer, so only row 1 is inserted.
        int head = 0;
        while (head < shown && head < wanted && old[head] == items_[head])
            ++head;
        int tail = 0;
        while (tail < shown - head && tail < wanted - head && old[shown - 1 - tail] == items_[wanted - 1 - tail])
            ++tail;
        // Identical lists, where head covers every line and the sizes match, change no row.
        if (head + tail == shown && wanted == shown + 1)
            lines_->insert(head, items_);
        else if (head + tail == wanted && shown == wanted + 1)
            lines_->remove(head, items_);
        else if (head != shown || wanted != shown)
            lines_->replace(items_);
        itemsChanged_ = false;
    }
    // The current line is set with ClearAndSelect so it is also the only selected line; with -1
    // the selection is cleared.
    const QModelIndex current = index_ < 0 ? QModelIndex() : lines_->index(index_, 0);
    list_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    if (index_ < 0)
        list_->clearSelection();
    else
        list_->scrollTo(current); // a line chosen by the program is in sight too
}

// New items stop any reading and clear the choice; watchers hear of it only if a line had been
// chosen.
void ListBox::setItems(const QStringList& items)
{
    more_ = nullptr;
    if (idle_)
        idle_->stop();
    items_ = items;
    itemsChanged_ = true;
    const bool chosen = index_ != -1;
    index_ = -1;
    sync();
    if (chosen)
        notifyStateWatchers();
}

// Starts with first and reads the rest through more in pieces: in idle time once the list has been
// painted, or all at once when the items or the index are asked for. A null more leaves a plain
// list.
void ListBox::setItems(const QStringList& first, std::function<bool(QStringList&)> more)
{
    setItems(first);
    if (!more)
        return;
    more_ = std::move(more);
    if (painted_)
        readInIdleTime();
}

void ListBox::readInIdleTime()
{
    // Not before the list has been painted: the first lines are up before the rest
    // is read. A list never shown reads the rest when it is asked.
    if (!more_ || !painted_)
        return;
    // A zero-interval timer fires whenever the event loop is idle, one piece per timeout, until
    // endRead stops it. Timeouts while the form is dying do nothing; each piece runs as a user
    // action, so a failing read is handled there instead of being thrown into Qt's event loop.
    if (!idle_) {
        idle_ = std::make_unique<QTimer>();
        idle_->setInterval(0);
        QObject::connect(idle_.get(), &QTimer::timeout, idle_.get(), [this] {
            if (!form().dying())
                runUserAction([this] { readPiece(); });
        });
    }
    idle_->start();
}

// Reads the rest first, so the new line goes after every pending line.
void ListBox::addItem(const QString& item)
{
    readRest();
    items_ << item;
    itemsChanged_ = true;
    sync();
}

// The index is clamped to 0 through count, so a large index appends, and the choice is cleared.
// With a widget whose lines match items_, the line goes in through the model in place; otherwise
// items_ changes and sync rebuilds the lines.
void ListBox::insertItem(int index, const QString& item)
{
    readRest();
    index = std::clamp(index, 0, int(items_.size()));
    const bool chosen = index_ != -1;
    index_ = -1;
    if (list_ && !itemsChanged_) {
        // Qt moves the current line along with the rows: that is no click.
        QSignalBlocker b(list_);
        QSignalBlocker bs(list_->selectionModel());
        lines_->insertLine(items_, index, item);
    } else {
        items_.insert(index, item);
        itemsChanged_ = true;
    }
    sync();
    if (chosen)
        notifyStateWatchers();
}

// An index out of range is ignored. Removing a line clears the choice; watchers hear of it only if
// a line was chosen.
void ListBox::removeItem(int index)
{
    readRest();
    if (index < 0 || index >= int(items_.size()))
        return;
    const bool chosen = index_ != -1;
    index_ = -1;
    if (list_ && !itemsChanged_) {
        QSignalBlocker b(list_);
        QSignalBlocker bs(list_->selectionModel());
        lines_->removeLine(items_, index);
    } else {
        items_.removeAt(index);
        itemsChanged_ = true;
    }
    sync();
    if (chosen)
        notifyStateWatchers();
}

void ListBox::clear() { setItems({}); }

// A program choice: out of range becomes -1; watchers always hear of it, and OnClick does not run.
void ListBox::setItemIndex(int index)
{
    readRest();
    index_ = (index < 0 || index >= int(items_.size())) ? -1 : index;
    sync();
    notifyStateWatchers();
}

bool ListBox::userSelect(int index)
{
    // A gesture comes from the widget: a failing read of the rest is said, not thrown
    // into Qt's event handling; the lines read before it stay.
    if (more_)
        runUserAction([this] { readRest(); });
    if (index < 0 || index >= int(items_.size()))
        return false;
    return userAction([&] {
        index_ = index;
        sync();
        notifyStateWatchers();
        if (OnClick)
            OnClick();
    }, true);
}

// A double click chooses the line first; if that choice is refused, OnDblClick does not run.
bool ListBox::userDoubleClick(int index)
{
    if (!userSelect(index))
        return false;
    return userAction([this] { if (OnDblClick) OnDblClick(); }, false);
}

// ---- Containers ------------------------------------------------------------------------

GroupBox::GroupBox(Place place, const Name& name, const QString& caption)
    : Container(place, name), caption_(caption)
{
    realizeIfDue();
}

QWidget* GroupBox::createWidget()
{
    box_ = new QGroupBox(caption_);
    watchMouse(box_);
    return box_;
}

void GroupBox::setCaption(const QString& caption)
{
    caption_ = caption;
    if (box_)
        box_->setTitle(caption);
}

Panel::Panel(Place place, const Name& name, const QString& caption) : Container(place, name), caption_(caption)
{
    realizeIfDue();
}

// A raised frame with its caption centred in a vertical layout.
QWidget* Panel::createWidget()
{
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(frame);
    label_ = new QLabel(caption_, frame);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
    watchMouse(frame);
    return frame;
}

void Panel::setCaption(const QString& caption)
{
    caption_ = caption;
    if (label_)
        label_->setText(caption);
}

ScrollBox::ScrollBox(Place place, const Name& name) : Container(place, name) { realizeIfDue(); }

// The content widget keeps the size setRange gives it instead of following the area, so the area
// scrolls when the range is larger than its view; a range set before the widget existed is applied
// here.
QWidget* ScrollBox::createWidget()
{
    area_ = new QScrollArea;
    content_ = new QWidget;
    area_->setWidget(content_);
    area_->setWidgetResizable(false);
    if (rangeSet_)
        content_->resize(range_);
    return area_;
}

// Scroll positions depend on the area's real size: they need the widget.
QWidget* ScrollBox::clientWidget() const
{
    // Called for building the widget, so content_ is set.
    widget();
    return content_;
}

void ScrollBox::setRange(int width, int height)
{
    range_ = QSize(width, height);
    rangeSet_ = true;
    if (content_)
        content_->resize(width, height);
}

QScrollArea* ScrollBox::area() const
{
    widget();
    return area_;
}

// The range read back is the content widget's real size.
QSize ScrollBox::range() const { return clientWidget()->size(); }
int ScrollBox::horizontalPosition() const { return area()->horizontalScrollBar()->value(); }
int ScrollBox::verticalPosition() const { return area()->verticalScrollBar()->value(); }
void ScrollBox::setHorizontalPosition(int x) { area()->horizontalScrollBar()->setValue(x); }
void ScrollBox::setVerticalPosition(int y) { area()->verticalScrollBar()->setValue(y); }

namespace {
// A panel takes the width the bar gives it: a long text gives way inside the panel
// instead of widening the window (see StatusBar::setPanelText).
class PanelLabel : public QLabel {
public:
    // The ignored horizontal policy lets the bar give the label any width, even less than its
    // text.
    explicit PanelLabel(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Keeps the whole text and how many leading characters to keep when shortening; the tooltip
    // always holds the whole text.
    void setPanelText(const QString& text, int keepFirst)
    {
        text_ = text;
        keepFirst_ = keepFirst;
        setToolTip(text);
        // A hidden panel shows the whole text and is fitted when it is shown: its
        // width is not known before, and measuring text costs the start a font
        // engine's first use.
        if (isVisible()) {
            fit();
        } else {
            unfitted_ = true;
            if (QLabel::text() != text_)
                setText(text_);
        }
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        if (isVisible())
            fit();
        else
            unfitted_ = true;
    }
    void showEvent(QShowEvent* e) override
    {
        QLabel::showEvent(e);
        if (unfitted_)
            fit();
    }

private:
    // Shortens text_ to the room inside the label. With keepFirst_ characters to keep and room for
    // more than two ellipses after them, those characters stay and the rest is shortened in the
    // middle; otherwise the whole text is shortened at its end. Text that fits shows whole.
    void fit()
    {
        const QFontMetrics fm(font());
        const int room = contentsRect().width();
        QString shown = text_;
        // A panel not laid out yet (no room even for "…") keeps the whole text; the
        // resize that gives it its width fits it.
        if (room > fm.horizontalAdvance(QChar(0x2026)) && fm.horizontalAdvance(text_) > room) {
            const QString head = text_.left(qMax(0, keepFirst_));
            const int rest = room - fm.horizontalAdvance(head);
            if (keepFirst_ > 0 && keepFirst_ < text_.size() && rest > fm.horizontalAdvance(QStringLiteral("……")))
                shown = head + fm.elidedText(text_.mid(keepFirst_), Qt::ElideMiddle, rest);
            else
                shown = fm.elidedText(text_, Qt::ElideRight, room);
        }
        unfitted_ = false;
        if (shown != text())
            setText(shown);
    }
    QString text_;
    bool unfitted_ = false;
    int keepFirst_ = -1;
};
} // namespace

StatusBar::StatusBar(Form* form, const Name& name, int panels) : Control(form, name)
{
    setPanelCount(panels);
    realizeIfDue();
}

// With stacked_ set the panels stand one above another in a column inside one stretching host
// widget; otherwise each panel is a stretching widget on the bar itself. Each stored text goes to
// a new label.
QWidget* StatusBar::createWidget()
{
    bar_ = new QStatusBar;
    bar_->setSizeGripEnabled(false);
    if (stacked_) {
        host_ = new QWidget;
        auto* column = new QVBoxLayout(host_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        bar_->addWidget(host_, 1);
    }
    // keeps_ runs in step with texts_, one entry per panel.
    for (int i = 0; i < int(texts_.size()); ++i) {
        addPanelLabel();
        static_cast<PanelLabel*>(labels_.back())->setPanelText(texts_[i], keeps_[size_t(i)]);
    }
    return bar_;
}

void StatusBar::addPanelLabel()
{
    auto* l = new PanelLabel(host_ ? host_ : static_cast<QWidget*>(bar_));
    if (host_)
        host_->layout()->addWidget(l);
    else
        bar_->addWidget(l, 1);
    labels_.push_back(l);
}

// The bar sits in the window's frame, below the client area.
void StatusBar::widgetPlaced()
{
    form().setStatusBar(bar_);
    bar_->setVisible(visible());
}

// Grows or shrinks texts_ and keeps_ together, and the labels only once the bar exists; new panels
// start empty with nothing kept. A negative count becomes 0.
void StatusBar::setPanelCount(int n)
{
    n = qMax(0, n);
    while (int(texts_.size()) > n) {
        texts_.removeLast();
        keeps_.pop_back();
        if (bar_) {
            delete labels_.back();
            labels_.pop_back();
        }
    }
    while (int(texts_.size()) < n) {
        texts_ << QString();
        keeps_.push_back(-1);
        if (bar_)
            addPanelLabel();
    }
}

// An index past the end adds panels up to it; example: 2 panels and index 4 give 5, panels 2 and 3
// empty. A negative index is ignored.
void StatusBar::setPanelText(int index, const QString& text, int keepFirst)
{
    if (index < 0)
        return;
    if (index >= panelCount())
        setPanelCount(index + 1);
    texts_[index] = text;
    keeps_[size_t(index)] = keepFirst;
    if (bar_)
        static_cast<PanelLabel*>(labels_[size_t(index)])->setPanelText(text, keepFirst);
}

// ---- TrackBar --------------------------------------------------------------------------

TrackBar::TrackBar(Place place, const Name& name) : Control(place, name) { realizeIfDue(); }

// Ticks go below a horizontal slider and right of a vertical one; a frequency of 0 leaves Qt's
// tick interval.
QWidget* TrackBar::createWidget()
{
    slider_ = new QSlider(vertical_ ? Qt::Vertical : Qt::Horizontal);
    slider_->setRange(min_, max_);
    slider_->setValue(position_);
    slider_->setTickPosition(vertical_ ? QSlider::TicksRight : QSlider::TicksBelow);
    if (frequency_ != 0)
        slider_->setTickInterval(frequency_);
    // valueChanged fires for drags, keys and clicks; setPosition and setRange block it, so only
    // user moves reach userSetPosition.
    QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int v) {
        if (alive(this))
            userSetPosition(v);
    });
    watchFocus(slider_);
    return slider_;
}

// Clamped into the range first; example: range 0 to 10 and p 15 give 10. The same position again
// does nothing.
void TrackBar::setPosition(int p)
{
    p = qBound(min_, p, max_);
    if (p == position_)
        return;
    position_ = p;
    if (slider_) {
        QSignalBlocker b(slider_);
        slider_->setValue(p);
    }
    notifyStateWatchers();
    if (OnChange)
        OnChange();
}

// A max below min becomes min. The position is clamped into the new range and watchers hear of a
// move, but OnChange does not run.
void TrackBar::setRange(int min, int max)
{
    min_ = min;
    max_ = qMax(min, max);
    const int before = position_;
    position_ = qBound(min_, position_, max_);
    if (position_ != before)
        notifyStateWatchers();
    if (!slider_)
        return;
    QSignalBlocker b(slider_);
    slider_->setRange(min_, max_);
    slider_->setValue(position_);
}

void TrackBar::setFrequency(int ticks)
{
    frequency_ = ticks;
    if (slider_)
        slider_->setTickInterval(ticks);
}

void TrackBar::setVertical(bool on)
{
    vertical_ = on;
    if (!slider_)
        return;
    slider_->setOrientation(on ? Qt::Vertical : Qt::Horizontal);
    slider_->setTickPosition(on ? QSlider::TicksRight : QSlider::TicksBelow);
}

bool TrackBar::userSetPosition(int p)
{
    return userAction([&] { setPosition(p); }, true);
}

// ---- Image -------------------------------------------------------------------------------

Image::Image(Place place, const Name& name) : Control(place, name) { realizeIfDue(); }

namespace {
// A picture label that paints its picture itself while `drawn` says so, and shows
// its pixmap otherwise.
class DrawnLabel : public QLabel {
public:
    // drawn is asked at every paint; while it is true, draw paints on the label instead of its
    // pixmap.
    std::function<bool()> drawn;
    std::function<void(QPainter&)> draw;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!drawn()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        draw(p);
    }
};
} // namespace

// The label paints from drawing_ while one is set; otherwise it shows the picture, made now from a
// pending source if there is one.
QWidget* Image::createWidget()
{
    auto* label = new DrawnLabel;
    label->drawn = [this] { return bool(drawing_); };
    label->draw = [this](QPainter& p) {
        // A stretched drawing is scaled from its drawing size to the label's. Example: drawn at
        // 100 by 50 in a 200 by 200 label scales by 2 across and 4 down.
        if (stretch_ && !drawingSize_.isEmpty() && drawingSize_ != label_->size())
            p.scale(qreal(label_->width()) / drawingSize_.width(), qreal(label_->height()) / drawingSize_.height());
        drawing_(p);
    };
    label_ = label;
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (stretch_)
        label_->setScaledContents(true);
    if (!drawing_)
        if (const QImage shown = picture(); !shown.isNull())
            label_->setPixmap(QPixmap::fromImage(shown));
    watchMouse(label_, true);
    return label_;
}

// Throws when the path is no file or holds no readable picture; the format is taken from the
// bytes, not the name.
void Image::loadFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ProgramError(QString::fromUtf8("Не удается открыть файл \"%1\"").arg(QDir::toNativeSeparators(path)));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    if (img.isNull())
        throw ProgramError(QString::fromUtf8("Неверный формат изображения: %1").arg(QDir::toNativeSeparators(path)));
    setPicture(img);
}

// Empty bytes clear the picture; other bytes that do not decode throw.
void Image::loadFromData(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        clear();
        return;
    }
    const QImage img = QImage::fromData(bytes);
    if (img.isNull())
        throw ProgramError(QString::fromUtf8("Неверный формат изображения"));
    setPicture(img);
}

// A picture given directly replaces any pending source or drawing.
void Image::setPicture(const QImage& picture)
{
    picture_ = picture;
    pending_ = nullptr;
    drawing_ = nullptr;
    showPicture(picture);
}

// With a widget the source runs now and is shown; without one it is kept and runs only when
// picture() is first asked, for example by createWidget.
void Image::setPictureSource(std::function<QImage()> make)
{
    if (label_) { // shown or made to be shown: drawn now
        setPicture(make ? make() : QImage());
        return;
    }
    picture_ = QImage();
    drawing_ = nullptr;
    pending_ = std::move(make);
}

// Keeps the drawing for painting at the label's size and, as a pending source, a way to draw it
// into an image of size for picture() or saving. The label's pixmap is cleared so it paints
// through draw.
void Image::setPictureDrawing(QSize size, std::function<void(QPainter&)> draw)
{
    picture_ = QImage();
    pending_ = [size, draw] {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        draw(p);
        return img;
    };
    drawingSize_ = size;
    drawing_ = std::move(draw);
    if (label_) {
        label_->clear();
        label_->update();
    }
}

// Decoding waits in a source until the picture is needed or a widget exists.
void Image::setPictureBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        setPicture(QImage());
    else
        setPictureSource([bytes] { return QImage::fromData(bytes); });
}

// Runs a pending source once and keeps its image; pending_ is cleared before the source runs, so a
// source that throws is not run again.
QImage Image::picture() const
{
    if (pending_) {
        const auto make = std::move(pending_);
        pending_ = nullptr;
        picture_ = make();
    }
    return picture_;
}

void Image::showPicture(const QImage& picture)
{
    if (!label_)
        return;
    if (picture.isNull())
        label_->clear();
    else
        label_->setPixmap(QPixmap::fromImage(picture));
}

void Image::setStretch(bool on)
{
    stretch_ = on;
    if (label_)
        label_->setScaledContents(on);
}

// The picture, made from a pending source or drawing if needed, is saved as BMP.
void Image::saveToFile(const QString& path) const
{
    savePictureAsBmp(picture(), path);
}

void savePictureAsBmp(const QImage& img, const QString& path)
{
    const auto failed = [&path](const QString& reason) {
        return ProgramError(QString::fromUtf8("Не удается создать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
    };
    // Written through a temporary file renamed into place: a failed write leaves the
    // older picture of that name whole instead of a truncated one.
    QSaveFile f(path);
    // errno is cleared before each step so the reason given belongs to that step alone.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        throw failed(fileErrorReason(f, errno));
    errno = 0;
    // A null picture writes nothing, so the commit leaves an empty file.
    if (!img.isNull() && !img.save(&f, "BMP")) {
        const int error = errno;
        f.cancelWriting();
        throw failed(fileErrorReason(f, error));
    }
    errno = 0;
    if (!f.commit())
        throw failed(fileErrorReason(f, errno));
}

// ---- RichView ----------------------------------------------------------------------------

RichView::RichView(Place place, const Name& name) : Control(place, name) { realizeIfDue(); }

// Text given before the widget existed is applied once here and then forgotten; RTF waits until
// the view is shown.
QWidget* RichView::createWidget()
{
    view_ = new QTextEdit;
    view_->setReadOnly(true);
    view_->setAcceptRichText(true);
    if (!wordWrap_)
        view_->setLineWrapMode(QTextEdit::NoWrap);
    if (kind_ == Kind::Html)
        view_->setHtml(text_);
    else if (kind_ == Kind::Plain)
        view_->setPlainText(text_);
    kind_ = Kind::None;
    text_.clear();
    watchFocus(view_);
    // Each Show of the view applies any RTF still pending.
    watchEvents(this, view_, [this](QEvent* e) {
        if (e->type() == QEvent::Show)
            applyRtf();
        return false;
    });
    return view_;
}

// The RTF replaces any stored HTML or plain text and is converted at once only when the view is
// visible; otherwise at the next Show, or when the text or document is read.
void RichView::setRtf(const QByteArray& rtf)
{
    pendingRtf_ = rtf;
    rtfPending_ = true;
    kind_ = Kind::None;
    text_.clear();
    if (view_ && view_->isVisible())
        applyRtf();
}

// Converts pending RTF into the view's document once, clearing the flag first; bytes isRtf does
// not take are shown as plain text through decodeLegacyText.
void RichView::applyRtf() const
{
    if (!rtfPending_)
        return;
    widget(); // the document is the view's
    rtfPending_ = false;
    const QByteArray rtf = std::exchange(pendingRtf_, QByteArray());
    if (isRtf(rtf))
        rtfToDocument(rtf, *view_->document());
    else
        view_->setPlainText(decodeLegacyText(rtf));
    fitUnwrapped();
    view_->moveCursor(QTextCursor::Start); // a new text is read from its beginning
}

// Without word wrap the cells of a table would not wrap either, and a long row title
// would push the values away from their headings. A document with tables is then laid
// out at the width of its widest paragraph or table: no paragraph wraps, the cells wrap
// inside their columns.
void RichView::fitUnwrapped() const
{
    if (!view_ || wordWrap_)
        return;
    view_->setLineWrapMode(QTextEdit::NoWrap);
    QTextDocument* doc = view_->document();
    doc->documentLayout()->documentSize(); // lays the paragraphs out unwrapped
    qreal width = 0;
    bool tables = false;
    for (QTextFrame::iterator it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            const QTextTableFormat f = table->format();
            // A table is as wide as its border and margin on both sides plus, per column, its
            // width, padding on both sides, spacing and one border. Example: border 1, margin 0,
            // padding 2, spacing 0 and columns of 100 and 50 give 2 + 105 + 55 = 162.
            qreal w = 2 * (f.border() + f.margin());
            const QList<QTextLength> columns = f.columnWidthConstraints();
            if (columns.size() != table->columns())
                continue; // no widths of its own: the table takes its content's width
            tables = true;
            for (const QTextLength& c : columns)
                w += c.rawValue() + 2 * f.cellPadding() + f.cellSpacing() + f.border();
            width = std::max(width, w);
        } else if (it.currentBlock().isValid() && it.currentBlock().layout()) {
            // A top-level paragraph counts by its widest line as laid out unwrapped above.
            width = std::max(width, it.currentBlock().layout()->maximumWidth());
        }
    }
    // Without a table with widths of its own the view stays unwrapped.
    if (!tables)
        return;
    view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The wrap width is the widest paragraph or table plus the document margin on both sides,
    // rounded up, plus one pixel.
    view_->setLineWrapColumnOrWidth(int(std::ceil(width + 2 * doc->documentMargin())) + 1);
}

// Any pending RTF is dropped so it cannot later replace this text.
void RichView::setHtml(const QString& html)
{
    rtfPending_ = false;
    pendingRtf_.clear();
    if (!view_) {
        kind_ = Kind::Html;
        text_ = html;
        return;
    }
    view_->setHtml(html);
}

void RichView::setPlainText(const QString& text)
{
    rtfPending_ = false;
    pendingRtf_.clear();
    if (!view_) {
        kind_ = Kind::Plain;
        text_ = text;
        return;
    }
    view_->setPlainText(text);
}

// Builds the widget and applies pending RTF first, so the text read is the converted one.
QString RichView::plainText() const
{
    widget();
    applyRtf();
    return view_->toPlainText();
}

QTextDocument* RichView::document() const
{
    widget();
    applyRtf();
    return view_->document();
}

void RichView::setWordWrap(bool on)
{
    wordWrap_ = on;
    if (view_) {
        view_->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        fitUnwrapped();
    }
}

// ---- DriveList ---------------------------------------------------------------------------

DriveList::DriveList(Place place, const Name& name) : Control(place, name)
{
    setDrives(writablePlaces());
    realizeIfDue();
}

QWidget* DriveList::createWidget()
{
    combo_ = new QComboBox;
    sync();
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int i) {
        if (alive(this))
            userSelect(i);
    });
    watchFocus(combo_);
    return combo_;
}

// Lists the home folder when writable, then the root of each valid, ready, writable volume that is
// not read-only, skipping pseudo file systems and system mount points; paths are in native form
// and listed once.
QStringList DriveList::writablePlaces()
{
    QStringList out;
    const QString home = QDir::homePath();
    if (QFileInfo(home).isWritable())
        out << QDir::toNativeSeparators(home);
    static const QStringList pseudo = {"tmpfs", "devtmpfs", "proc", "sysfs", "squashfs", "ramfs", "devpts",
                                       "cgroup", "cgroup2", "mqueue", "debugfs", "tracefs", "overlay", "nsfs"};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly())
            continue;
        if (pseudo.contains(QString::fromLatin1(v.fileSystemType())))
            continue;
        const QString root = v.rootPath();
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
            || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run"))
            || root.startsWith(QLatin1String("/boot")))
            continue;
        if (!QFileInfo(root).isWritable())
            continue;
        const QString shown = QDir::toNativeSeparators(root);
        if (!out.contains(shown))
            out << shown;
    }
    return out;
}

// Items are replaced only when they differ from those shown; the current index is set with signals
// blocked.
void DriveList::sync()
{
    if (!combo_)
        return;
    QSignalBlocker b(combo_);
    QStringList shown;
    for (int i = 0; i < combo_->count(); ++i)
        shown << combo_->itemText(i);
    if (shown != drives_) {
        combo_->clear();
        combo_->addItems(drives_);
    }
    combo_->setCurrentIndex(index_);
}

// A new list chooses its first drive, or none when empty, without OnChange.
void DriveList::setDrives(const QStringList& drives)
{
    drives_ = drives;
    index_ = drives_.isEmpty() ? -1 : 0;
    sync();
}

// An index out of range or the drive already chosen does nothing; otherwise OnChange runs.
// setDrive with an unknown name passes -1 and is ignored.
void DriveList::select(int index)
{
    if (index < 0 || index >= int(drives_.size()) || index == index_)
        return;
    index_ = index;
    sync();
    if (OnChange)
        OnChange();
}

void DriveList::setDrive(const QString& drive) { select(int(drives_.indexOf(drive))); }

bool DriveList::userSelect(int index)
{
    if (index < 0 || index >= int(drives_.size()))
        return false;
    return userAction([&] { select(index); }, true);
}

// ---- Timer -------------------------------------------------------------------------------

Timer::Timer(Form* form, const Name& name, int intervalMs, bool enabled)
    : Component(*form, name), timer_(std::make_unique<QTimer>()), interval_(intervalMs), enabled_(enabled)
{
    // Timeouts while the form is dying are ignored.
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (!this->form().dying())
            fire();
    });
    update();
}

Timer::~Timer() { timer_->stop(); }

// Runs only when enabled with a positive interval; start begins the countdown again from the
// interval.
void Timer::update()
{
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void Timer::setInterval(int ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    update();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    update();
}

// Runs OnTimer as a user action on the form when enabled and returns whether it ran.
bool Timer::fire()
{
    if (!enabled_)
        return false;
    runUserAction(form(), [this] { if (OnTimer) OnTimer(); });
    return true;
}

// ---- What a control holds, put back without its handlers -------------------------

std::optional<QString> Edit::heldValue() const { return text_; }

// Puts the text back with no handlers or watchers; showText blocks the widget's signals.
void Edit::putHeldValue(const QString& value)
{
    if (value == text_)
        return;
    showText(value);
}

std::optional<QString> Memo::heldValue() const { return text_; }

// The value is stored as given, not made CR LF first.
void Memo::putHeldValue(const QString& value)
{
    if (value == text_)
        return;
    text_ = value;
    showMemoText(box_, value);
}

std::optional<QString> Label::heldValue() const { return caption_; }

void Label::putHeldValue(const QString& value)
{
    if (value != caption_)
        setCaption(value);
}

// The checked state is held as "1" or "0"; any other value puts back unchecked.
std::optional<QString> CheckBox::heldValue() const { return checked_ ? QStringLiteral("1") : QStringLiteral("0"); }

void CheckBox::putHeldValue(const QString& value) { putChecked(value == QLatin1String("1")); }

std::optional<QString> RadioButton::heldValue() const { return checked_ ? QStringLiteral("1") : QStringLiteral("0"); }

void RadioButton::putHeldValue(const QString& value)
{
    // Each button of a group is put back on its own: the whole window's values are
    // put back together, so the group ends as it was.
    const bool on = value == QLatin1String("1");
    if (on == checked_)
        return;
    setState(on);
}

std::optional<QString> RadioGroup::heldValue() const { return QString::number(index_); }

// Parsed and clamped; text that is no number gives 0. The buttons follow without OnClick or
// watchers.
void RadioGroup::putHeldValue(const QString& value)
{
    const int index = qBound(-1, value.toInt(), int(items_.size()) - 1);
    if (index == index_)
        return;
    index_ = index;
    sync();
}

std::optional<QString> ComboBox::heldValue() const
{
    // The choice by its position and the text shown (an editable list's own text).
    return QString::number(index_) + QChar(u'\x1f') + text_;
}

// Splits at the first unit separator: the index before it, the text after. Example: "2",
// separator, "Red" restores index 2 when item 2 is Red; "-1" with a text keeps that text in an
// editable combo. An index whose item has changed leaves the combo as it is.
void ComboBox::putHeldValue(const QString& value)
{
    const qsizetype cut = value.indexOf(QChar(u'\x1f'));
    const int index = value.left(cut).toInt();
    const QString text = cut < 0 ? QString() : value.mid(cut + 1);
    // The list's items are what the window's opening puts there; a choice is put back
    // only where the same item stands at its place.
    if (index >= 0 && index < int(items_.size()) && items_[index] == text) {
        if (index != index_)
            setItemIndex(index);
    } else if (index < 0) {
        if (index_ != -1 || text_ != text) {
            index_ = -1;
            text_ = style_ == ComboStyle::DropDownList ? QString() : text;
            sync();
                }
    }
}

} // namespace kv
