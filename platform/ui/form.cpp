#include "platform/ui/form.h"

#include "platform/ui/controls.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/widgets_p.h"

#include <QApplication>
#include <QFontDatabase>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <utility>
#include <QMenuBar>
#include <QMouseEvent>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kv {

namespace {

// Windows in the order they were activated; the last one has the input focus.
std::vector<Form*>& activation()
{
    static std::vector<Form*> v;
    return v;
}

std::vector<Form*>& modals()
{
    static std::vector<Form*> v;
    return v;
}

bool& programEnding()
{
    static bool ending = false;
    return ending;
}

// Without a display the platform activates windows on its own schedule; the
// record of the active window then follows show() and setFocus() only.
bool realDisplay()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// An icon made the first time it is drawn or measured: a menu bar asks for its
// arrows when it is made, and shows them only when it is too narrow for its items.
class LazyIcon : public QIconEngine {
public:
    explicit LazyIcon(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LazyIcon(*this); }

private:
    QIcon& icon()
    {
        if (icon_.isNull())
            icon_ = make_();
        return icon_;
    }
    std::function<QIcon()> make_;
    QIcon icon_;
};

// The program's style: the platform's own, except that the arrows of a menu bar
// too narrow for its items are drawn instead of read from an image. Reading the
// first image makes Qt load every image format plugin it has (some milliseconds);
// the menu bar of the main window would do that at every start, where the
// windows' own pictures are read only when they are shown.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
            const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
            const QColor ink = (option ? option->palette : QGuiApplication::palette()).color(QPalette::ButtonText);
            const bool vertical = which == SP_ToolBarVerticalExtensionButton;
            return QIcon(new LazyIcon([vertical, rtl, ink] {
                QIcon icon;
                for (int size : {16, 32})
                    icon.addPixmap(chevrons(size, vertical, rtl, ink));
                return icon;
            }));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // Two chevrons (">>", or "v v" for a vertical bar) pointing where the hidden items are.
    static QPixmap chevrons(int size, bool vertical, bool rtl, const QColor& ink)
    {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal u = size / 16.0;
        for (qreal at : {3.5 * u, 8.5 * u}) {
            QPolygonF v{QPointF(at, 4 * u), QPointF(at + 4 * u, 8 * u), QPointF(at, 12 * u)};
            for (QPointF& pt : v) {
                if (rtl && !vertical)
                    pt.setX(size - pt.x());
                if (vertical)
                    pt = QPointF(pt.y(), pt.x());
            }
            p.drawPolyline(v);
        }
        return pm;
    }
};

// Qt names the generic family "Sans Serif" when no desktop theme gives a font, and
// that name has no font file of its own: the first use of each font then sorts every
// installed font to find the one standing for it. Where DejaVu Sans is installed (the
// family fontconfig puts first for sans serif on Debian) it is named instead, and that
// sort is skipped; a character it lacks still comes from another font.
void preferInstalledSansFamily()
{
    QFont font = QApplication::font();
    const QString generic = QStringLiteral("Sans Serif");
    if (font.families() != QStringList{generic})
        return;
    const QString installed = QStringLiteral("DejaVu Sans");
    // The list of installed families, not hasFamily(): that also has fontconfig
    // resolve the name as an alias, at over half the cost of the sort it saves.
    if (!QFontDatabase::families().contains(installed))
        return;
    font.setFamilies({installed});
    QApplication::setFont(font);
}

// Installed before the first window makes any widget.
void useProgramStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    preferInstalledSansFamily();
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}

class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form) : QWidget(nullptr, Qt::Window), form_(form) {}
    Form* form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        bool accept = false;
        form_->closeFromFrame(accept);
        if (accept)
            e->accept();
        else
            e->ignore();
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && realDisplay() && !form_->dying())
            activated();
        return QWidget::event(e);
    }

    // Enter or Escape that the focused control let pass (a button, a list).
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (plain && (enter || e->key() == Qt::Key_Escape) && form_->userDialogKey(enter ? QChar(u'\r') : QChar(27))) {
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    void activated();
    Form* form_;
};

} // namespace

// ---- Name -----------------------------------------------------------------

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Names given as text, each converted once.
std::unordered_map<std::string, QString, TextHash, std::equal_to<>>& knownNames()
{
    static std::unordered_map<std::string, QString, TextHash, std::equal_to<>> names;
    return names;
}

} // namespace

QString numbered(const char* stem, int number)
{
    const qsizetype n = qsizetype(std::strlen(stem));
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    QString s(n + (end - digits), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i)
        *out++ = QLatin1Char(stem[i]);
    for (const char* d = digits; d != end; ++d)
        *out++ = QLatin1Char(*d);
    return s;
}

Name::Name(const char* name)
{
    if (!name)
        return;
    auto& known = knownNames();
    const std::string_view key(name);
    auto it = known.find(key);
    if (it == known.end())
        it = known.emplace(std::string(key), QString::fromUtf8(key.data(), qsizetype(key.size()))).first;
    text_ = it->second;
}

// ---- Component ------------------------------------------------------------

Component::Component(Form& form, const Name& name) : form_(form), name_(name)
{
    form.adopt(this);
}

Component::~Component() = default;

// ---- Place ----------------------------------------------------------------

Place::Place(Form* f) : form(f), container(nullptr), widget(f->client_) {}

Place::Place(Container* c)
    : form(&c->form()), container(c), widget(c->realized() ? c->clientWidget() : nullptr)
{
}

// ---- Control --------------------------------------------------------------

Control::Control(Place place, const Name& name, QWidget* widget)
    : Component(*place.form, name), container_(place.container)
{
    // The widgets of the controls made before this one come first, as they would
    // have been made first.
    Form& f = form();
    for (; f.realized_ + 1 < f.components_.size(); ++f.realized_)
        if (Control* c = f.components_[f.realized_]->asControl())
            c->realizeSelf();
    f.realized_ = f.components_.size();
    placeWidget(widget);
}

Control::Control(Place place, const Name& name)
    : Component(*place.form, name), container_(place.container)
{
    // Showing a widget that has no size yet makes Qt size it to its content there
    // and then; that waits until the control is seen or measured (sizeLater).
    sizePending_ = PendingSize::OnShow;
}

Control::~Control() = default;

void Control::watchState(std::function<void()> watcher) { stateWatchers_.push_back(std::move(watcher)); }

void Control::notifyStateWatchers()
{
    // A watcher may add watchers; the ones present now are told.
    const std::size_t n = stateWatchers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto watcher = stateWatchers_[i];
        watcher();
    }
}

QWidget* Control::widget() const
{
    if (!widget_)
        form().realizeUpTo(this);
    return widget_;
}

void Control::realizeIfDue()
{
    if (form().allRealized_)
        form().realizeUpTo(this);
}

void Control::realizeSelf()
{
    if (widget_)
        return;
    if (QWidget* w = createWidget())
        placeWidget(w);
}

void Control::placeWidget(QWidget* w)
{
    widget_ = w;
    widget_->setParent(container_ ? container_->clientWidget() : form().client());
    widget_->setObjectName(name());
    if (geometrySet_)
        widget_->setGeometry(geometry_);
    if (boldSet_ || fontSize_ > 0) {
        QFont f = widget_->font();
        if (boldSet_)
            f.setBold(bold_);
        if (fontSize_ > 0)
            f.setPointSize(fontSize_);
        widget_->setFont(f);
    }
    if (fontColor_.isValid() || color_.isValid())
        applyPalette();
    if (!enabled_)
        widget_->setEnabled(false);
    if (!hint_.isEmpty())
        widget_->setToolTip(hint_);
    if (cursor_ >= 0)
        widget_->setCursor(Qt::CursorShape(cursor_));
    // Shown without Qt sizing it (see the pending size).
    const bool sized = widget_->testAttribute(Qt::WA_Resized);
    widget_->setAttribute(Qt::WA_Resized);
    widget_->setVisible(visible_);
    if (!sized)
        widget_->setAttribute(Qt::WA_Resized, false);
    if (sizePending_ == PendingSize::None && !sized)
        sizePending_ = PendingSize::OnShow;
    if (sizePending_ != PendingSize::None)
        sizeLater(sizePending_);
    widgetPlaced();
}

void Control::setVisible(bool on)
{
    visible_ = on;
    if (widget_)
        widget_->setVisible(on);
}

void Control::setEnabled(bool on)
{
    enabled_ = on;
    if (widget_)
        widget_->setEnabled(on);
}

void Control::setBounds(int x, int y, int width, int height)
{
    sizePending_ = PendingSize::None;
    if (widget_) {
        widget_->setGeometry(x, y, width, height);
        return;
    }
    geometry_ = QRect(x, y, qMax(0, width), qMax(0, height));
    geometrySet_ = true;
}

QRect Control::bounds() const
{
    settleSize();
    return widget_ ? widget_->geometry() : geometry_;
}

void Control::sizeToContentLater() { sizeLater(PendingSize::Own); }

void Control::sizeLater(PendingSize how)
{
    sizePending_ = how;
    if (!widget_) // sized when the widget is made and seen
        return;
    if (widget_->isVisible()) { // seen now: sized now
        settleSize();
        return;
    }
    if (sizeWatched_)
        return;
    sizeWatched_ = true;
    watchEvents(this, widget_, [this](QEvent* e) {
        if (e->type() == QEvent::Show)
            settleSize();
        return false;
    });
}

void Control::settleSize() const
{
    if (sizePending_ == PendingSize::None)
        return;
    // Measuring the content needs the widget.
    QWidget* w = widget();
    const bool again = sizePending_ == PendingSize::OnShow;
    sizePending_ = PendingSize::None;
    w->adjustSize();
    if (again)
        widget_->setAttribute(Qt::WA_Resized, false);
}

// The control's font passes to the controls inside it: their pending sizes are
// taken with the font they were asked for under.
void Control::settleSizesBeforeFontChange()
{
    // A control that holds no others settles only itself: no walk over the window.
    if (!dynamic_cast<const Container*>(this)) {
        if (sizePending_ != PendingSize::None)
            settleSize();
        return;
    }
    for (Component* c : form().components())
        if (Control* ctl = c->asControl(); ctl && ctl->sizePending_ != PendingSize::None) {
            bool inside = false;
            for (const Control* p = ctl; p && !inside; p = p->container_)
                inside = p == this;
            if (inside)
                ctl->settleSize();
        }
}

void Control::setFocus()
{
    if (!focusable())
        return;
    form().setActiveControl(this);
    form().activate();
}

bool Control::focused() const
{
    if (form().activeControl() != this || Form::focusedForm() != &form())
        return false;
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_)
            return false;
    return true;
}

bool Control::reachable() const
{
    if (!form().visible() || form().blockedByModal())
        return false;
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_)
            return false;
    return true;
}

void Control::applyPalette()
{
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    if (fontColor_.isValid()) {
        p.setColor(QPalette::WindowText, fontColor_);
        p.setColor(QPalette::Text, fontColor_);
        p.setColor(QPalette::ButtonText, fontColor_);
    }
    if (color_.isValid()) {
        p.setColor(QPalette::Window, color_);
        p.setColor(QPalette::Base, color_);
        p.setColor(QPalette::Button, color_);
        widget_->setAutoFillBackground(true);
    }
    widget_->setPalette(p);
}

void Control::setFontColor(const QColor& c)
{
    fontColor_ = c;
    applyPalette();
}

void Control::setColor(const QColor& c)
{
    color_ = c;
    applyPalette();
}

void Control::setBold(bool on)
{
    settleSizesBeforeFontChange();
    bold_ = on;
    boldSet_ = true;
    if (!widget_)
        return;
    QFont f = widget_->font();
    f.setBold(on);
    widget_->setFont(f);
}

void Control::setFontSize(int points)
{
    settleSizesBeforeFontChange();
    fontSize_ = points;
    if (!widget_)
        return;
    QFont f = widget_->font();
    f.setPointSize(points);
    widget_->setFont(f);
}

void Control::setHint(const QString& text)
{
    hint_ = text;
    if (widget_)
        widget_->setToolTip(text);
}

void Control::setCursor(Qt::CursorShape shape)
{
    cursor_ = shape;
    if (widget_)
        widget_->setCursor(shape);
}

bool Control::userAction(const std::function<void()>& action, bool takeFocus)
{
    if (!reachable())
        return false;
    // Read only where the window is watched for typing.
    const std::optional<QString> before = form().typingWatchers_.empty() ? std::nullopt : heldValue();
    runUserAction(form(), [&] {
        if (takeFocus && focusable())
            setFocus();
        action();
    });
    typedByUser(before);
    return true;
}

void Control::typedByUser(const std::optional<QString>& before)
{
    if (!before || form().typingWatchers_.empty())
        return;
    const std::optional<QString> now = heldValue();
    if (now == before)
        return;
    // A copy: a watcher may watch anew.
    const std::vector<Form::TypingWatcher> watchers = form().typingWatchers_;
    for (const Form::TypingWatcher& w : watchers)
        w(*this, *before);
}

void Control::clickedByUser()
{
    if (OnClick)
        OnClick();
}

bool Control::userClick()
{
    return userAction([this] { clickedByUser(); }, true);
}

bool Control::userDoubleClick()
{
    if (!userClick())
        return false;
    // The double click is a message of its own: it comes even when the handler
    // of the first click stopped with an error, as long as the control is still there.
    return userAction([this] { if (OnDblClick) OnDblClick(); }, false);
}

bool Control::userContextPopup()
{
    return userAction([this] { if (OnContextPopup) OnContextPopup(); }, false);
}

bool Control::userMouseDown(int x, int y)
{
    return userAction([&] { if (OnMouseDown) OnMouseDown(x, y); }, false);
}

bool Control::userMouseMove(int x, int y)
{
    return userAction([&] { if (OnMouseMove) OnMouseMove(x, y); }, false);
}

bool Control::userMouseUp(int x, int y)
{
    return userAction([&] { if (OnMouseUp) OnMouseUp(x, y); }, false);
}

bool Control::userFocus()
{
    return userAction([] {}, true);
}

void Control::watchMouse(QWidget* target, bool moves)
{
    if (moves)
        target->setMouseTracking(true);
    auto afterDouble = std::make_shared<bool>(false);
    watchEvents(this, target, [this, afterDouble](QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton)
                userMouseDown(m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton)
                break;
            userMouseUp(m->position().toPoint().x(), m->position().toPoint().y());
            if (*afterDouble)
                *afterDouble = false;
            else if (widget()->rect().contains(m->position().toPoint()))
                userClick();
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                *afterDouble = true;
                userAction([this] { if (OnDblClick) OnDblClick(); }, false);
            }
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            userMouseMove(m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        case QEvent::ContextMenu:
            userContextPopup();
            return true;
        default:
            break;
        }
        return false;
    });
}

void Control::watchFocus(QWidget* target)
{
    watchEvents(this, target, [this](QEvent* e) {
        if (e->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason
            || r == Qt::ShortcutFocusReason) {
            if (form().activeControl() != this)
                runUserAction(form(), [this] { setFocus(); });
        }
        return false;
    });
}

std::vector<Control*> Container::children() const
{
    std::vector<Control*> out;
    for (Component* c : form().components())
        if (Control* ctl = c->asControl(); ctl && ctl->container() == this)
            out.push_back(ctl);
    return out;
}

// ---- Form -----------------------------------------------------------------

void FormWidget::activated()
{
    form_->activate();
}

Form::Form(const QString& name) : name_(name), holding_(std::make_unique<Holding>(*this))
{
    useProgramStyle();
}

void Form::makeWidget() const
{
    if (widget_)
        return;
    widget_ = new FormWidget(const_cast<Form*>(this));
    widget_->setObjectName(name_);
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget(widget_);
    layout->addWidget(client_, 1);
    if (!caption_.isEmpty())
        widget_->setWindowTitle(frameTitle());
    for (const FrameChange& c : frameChanges_)
        applyFrameChange(c);
    frameChanges_.clear();
    frameChanges_.shrink_to_fit();
    if (!stretched_.empty())
        watchResize();
}

Form::~Form()
{
    // The widgets go first, while the controls their event watchers point at still exist.
    deleteFrame();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        delete *it;
}

void Form::deleteFrame()
{
    dying_ = true;
    removeFromActivation();
    modals().erase(std::remove(modals().begin(), modals().end(), this), modals().end());
    if (modalLoop_)
        modalLoop_->quit();
    delete widget_;
    widget_ = nullptr;
    client_ = nullptr;
    menuBar_ = nullptr;
}

void Form::deleteFramesAtExit()
{
    // Gathered first: deleting a frame deletes the popups and dialogs that belong to
    // it, which are on the list too. No frame belongs to another.
    std::vector<Form*> framed;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<FormWidget*>(w))
            framed.push_back(frame->form());
    // All are going before any frame goes: a window the system activates as another
    // closes runs nothing.
    for (Form* f : framed)
        f->dying_ = true;
    for (Form* f : framed)
        f->deleteFrame();
}

QWidget* Form::widget() const
{
    makeWidget();
    return widget_;
}

QWidget* Form::client() const
{
    makeWidget();
    return client_;
}

QString Form::caption() const { return caption_; }

void Form::setCaption(const QString& caption)
{
    caption_ = caption;
    if (widget_)
        widget_->setWindowTitle(frameTitle());
}

QString Form::frameTitle() const
{
    // A window opened for an object says which in its title bar, so a window that
    // goes on for another object (saved as a new one, renamed) shows it at once.
    if (ownerTitle().isEmpty())
        return caption_;
    return caption_ + QStringLiteral(" — «") + ownerTitle() + QStringLiteral("»");
}

void Form::applyFrameChange(const FrameChange& c) const
{
    switch (c.kind) {
    case FrameChange::ClientSize:
        client_->setMinimumSize(c.rect.size());
        widget_->adjustSize();
        break;
    case FrameChange::Bounds:
        widget_->setGeometry(c.rect);
        break;
    case FrameChange::Flags:
        // Changing the flags of a shown window hides it: show it again.
        widget_->setWindowFlags((widget_->windowFlags() | c.on) & ~c.off);
        if (visible_)
            widget_->show();
        break;
    }
}

void Form::changeFrame(const FrameChange& c)
{
    if (widget_)
        applyFrameChange(c);
    else
        frameChanges_.push_back(c);
}

void Form::setClientSize(int width, int height)
{
    changeFrame({FrameChange::ClientSize, QRect(0, 0, width, height), {}, {}});
}

void Form::setBounds(int x, int y, int width, int height)
{
    changeFrame({FrameChange::Bounds, QRect(x, y, width, height), {}, {}});
}

void Form::setCentered(bool on) { centered_ = on; }

void Form::setWindowFlags(Qt::WindowFlags on, Qt::WindowFlags off)
{
    changeFrame({FrameChange::Flags, QRect(), on, off});
}

void Form::setCloseIcon(bool on)
{
    closeIcon_ = on;
    // Without the close icon the frame keeps its title only: a minimize or maximize
    // button would make Qt put the system menu, and with it a close icon, back.
    const Qt::WindowFlags icons = Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    if (on)
        setWindowFlags(icons, Qt::CustomizeWindowHint);
    else
        setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint, icons);
}

void Form::setBorderless(bool on)
{
    if (on)
        setWindowFlags(Qt::FramelessWindowHint, {});
    else
        setWindowFlags({}, Qt::FramelessWindowHint);
}

void Form::setStayOnTop(bool on)
{
    if (on)
        setWindowFlags(Qt::WindowStaysOnTopHint, {});
    else
        setWindowFlags({}, Qt::WindowStaysOnTopHint);
}

namespace {
const OwnerScope*& innermostScope()
{
    static const OwnerScope* scope = nullptr;
    return scope;
}
} // namespace

OwnerScope::OwnerScope(QString owner, QString title)
    : owner_(std::move(owner)), title_(std::move(title)), outer_(innermostScope())
{
    innermostScope() = this;
}

OwnerScope::~OwnerScope() { innermostScope() = outer_; }

const OwnerScope* OwnerScope::current() { return innermostScope(); }

void Form::setOwner(const QString& owner, const QString& title)
{
    if (holding_->setOwner(owner, title) && widget_)
        widget_->setWindowTitle(frameTitle());
}

namespace {
const Form*& leavingForm()
{
    static const Form* form = nullptr;
    return form;
}
} // namespace

QString Form::leavingObjectTitle()
{
    const Form* f = leavingForm();
    return f ? f->ownerTitle() : QString();
}

void Form::watchTyping(TypingWatcher watcher)
{
    typingWatchers_.push_back(std::move(watcher));
}

bool Form::mayLeaveObject()
{
    struct Asking {
        const Form* outer;
        explicit Asking(const Form* f) : outer(std::exchange(leavingForm(), f)) {}
        ~Asking() { leavingForm() = outer; }
    } asking(this);
    if (OnLeaveQuery)
        return OnLeaveQuery();
    if (OnCloseQuery)
        return OnCloseQuery();
    return true;
}

void Form::show()
{
    holding_->putHeldValuesIn();
    const bool wasVisible = visible_;
    if (const OwnerScope* scope = OwnerScope::current())
        setOwner(scope->owner(), scope->title());
    else if (!wasVisible)
        setOwner(QString(), QString());
    makeWidget();
    // A window with a way out can be left from its frame too (userClose): the frame
    // shows the close icon, whatever the window was made with.
    if (!wasVisible && !closeIcon_ && leaveButton() && leaveButton()->visible()
        && !(widget_->windowFlags() & Qt::WindowCloseButtonHint))
        setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint,
                       Qt::CustomizeWindowHint);
    visible_ = true;
    if (!wasVisible) {
        if (!allRealized_) {
            realizeUpTo(nullptr);
            allRealized_ = true;
        }
        if (centered_) {
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                QRect frame = widget_->frameGeometry();
                frame.moveCenter(s->availableGeometry().center());
                widget_->move(frame.topLeft());
            }
        }
        widget_->show();
    }
    activate();
    // A window shown (or shown again) is the one the user works in next: in front of
    // the window whose click or menu opened it, and with the keyboard focus.
    if (realDisplay()) {
        widget_->raise();
        widget_->activateWindow();
    }
    if (active_)
        active_->widget()->setFocus(Qt::OtherFocusReason);
    if (!wasVisible && OnShow)
        OnShow();
}

void Form::hide()
{
    if (!visible_)
        return;
    visible_ = false;
    widget_->hide();
    removeFromActivation();
    if (modalLoop_) {
        if (modalResult_ == ModalResult::None)
            modalResult_ = ModalResult::Cancel;
        modalLoop_->quit();
    }
}

void Form::close()
{
    if (closing_)
        return;
    closing_ = true;
    if (modalLoop_ && modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    hide();
    closing_ = false;
    if (OnClose)
        OnClose();
    // Only a running event loop is ended; without one (tests) the program goes on.
    if (mainWindow_ && !dying_ && QThread::currentThread()->loopLevel() > 0) {
        programEnding() = true;
        QCoreApplication::exit(0);
    }
}

namespace {

// Runs a function whenever the watched widget changes its size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> resized) : QObject(parent), resized_(std::move(resized)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

} // namespace

void Form::stretchWithWindow(Control* control)
{
    stretched_.emplace_back(control, control->bounds());
    if (widget_)
        watchResize();
}

void Form::watchResize() const
{
    if (resizeWatcher_)
        return;
    resizeWatcher_ = new ResizeWatcher(client_, [this] {
        const QSize grow = client_->size() - client_->minimumSize();
        for (const auto& [c, placed] : stretched_)
            c->setBounds(placed.x(), placed.y(), placed.width() + std::max(0, grow.width()),
                         placed.height() + std::max(0, grow.height()));
    });
    client_->installEventFilter(resizeWatcher_);
}

void Form::setDefaultButton(Button* button)
{
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void Form::setCancelButton(Button* button)
{
    cancelButton_ = button;
}

Button* Form::leaveButton() const
{
    if (leaveButton_)
        return leaveButton_;
    if (cancelButton_)
        return cancelButton_;
    Button* hidden = nullptr;
    for (Component* c : components_) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->caption().trimmed().startsWith(QStringLiteral("Выход")))
            continue;
        if (b->visible())
            return b;
        if (!hidden)
            hidden = b;
    }
    return hidden;
}

bool Form::userDialogKey(QChar key)
{
    Button* answer = key == QChar(u'\r') ? defaultButton_ : key == QChar(27) ? leaveButton() : nullptr;
    return answer && visible_ && !blockedByModal() && answer->userClick();
}

bool Form::userClose()
{
    if (!visible_ || blockedByModal())
        return false;
    // The close icon leaves as the window's way out does, with its question.
    if (Button* out = leaveButton(); out && out->reachable())
        return out->userClick();
    if (!closeIcon_)
        return false;
    const LeavingGesture leaving;
    runUserAction(*this, [this] {
        if (!OnCloseQuery || OnCloseQuery())
            close();
    });
    return true;
}

void Form::closeFromFrame(bool& accept)
{
    if (dying_ || programEnding()) {
        visible_ = false;
        accept = true;
        return;
    }
    // The window hides itself through close(); the frame's own close is refused
    // so that a window without the close icon stays open.
    accept = false;
    userClose();
}

ModalResult Form::showModal()
{
    modalResult_ = ModalResult::None;
    widget()->setWindowModality(Qt::ApplicationModal);
    modals().push_back(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    if (visible_ && modalResult_ == ModalResult::None)
        loop.exec();
    modalLoop_ = nullptr;
    modals().erase(std::remove(modals().begin(), modals().end(), this), modals().end());
    widget_->setWindowModality(Qt::NonModal);
    if (modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    return modalResult_;
}

void Form::setModalResult(ModalResult r)
{
    modalResult_ = r;
    if (modalLoop_ && r != ModalResult::None)
        close();
}

void Form::release()
{
    hide();
    QPointer<QWidget> alive(widget());
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (alive)
            delete this;
    });
}

Form* Form::focusedForm()
{
    return activation().empty() ? nullptr : activation().back();
}

std::vector<Form*> Form::shownForms()
{
    return activation();
}

Component* Form::findComponent(const QString& name) const
{
    for (Component* c : components_)
        if (c->name() == name)
            return c;
    return nullptr;
}

void Form::adopt(Component* c) { components_.push_back(c); }

void Form::realizeUpTo(const Control* last)
{
    while (realized_ < components_.size()) {
        Component* c = components_[realized_++];
        if (Control* ctl = c->asControl())
            ctl->realizeSelf();
        if (c == last)
            return;
    }
}

void Form::setActiveControl(Control* c)
{
    if (c == active_)
        return;
    // The control losing the focus may refuse it by stopping with an error: the
    // focus then stays where it was.
    if (active_) {
        active_->exiting();
        if (active_->OnExit)
            active_->OnExit();
    }
    active_ = c;
    if (c && visible_ && !dying_)
        c->widget()->setFocus(Qt::OtherFocusReason);
    if (c && c->OnEnter)
        c->OnEnter();
}

QMenuBar* Form::menuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(widget());
        static_cast<QVBoxLayout*>(widget_->layout())->setMenuBar(menuBar_);
    }
    return menuBar_;
}

void Form::setStatusBar(QStatusBar* bar)
{
    bar->setParent(widget());
    static_cast<QVBoxLayout*>(widget_->layout())->addWidget(bar);
}

bool Form::blockedByModal() const
{
    return !modals().empty() && modals().back() != this;
}

void Form::activate()
{
    if (!visible_)
        return;
    auto& v = activation();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

void Form::removeFromActivation()
{
    auto& v = activation();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

} // namespace kv
