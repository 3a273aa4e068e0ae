#pragma once
// Windows and the base of their controls.
//
// A window (Form) is created once and lives until the program ends; it is shown
// and hidden, never re-created. It owns its components: controls created with
// `new kv::Edit(this, "Edit1")` inside the window's constructor belong to it.
//
// Rules the windows rely on when they drive each other:
//  - a control's Visible and Enabled are its own flags, whether or not its window
//    is shown;
//  - each window remembers which of its controls has the input focus (set by the
//    user or by setFocus from code), so focus-dependent handlers work headless;
//  - handlers run from code are called directly: their errors pass to the caller;
//    handlers run by the user go through runUserAction (dispatch.h).
#include "platform/ui/holding.h"

#include <QColor>
#include <QtCore/qnamespace.h>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QWidget;
class QMenuBar;
class QStatusBar;
class QEventLoop;

namespace kv {

class Form;
class Control;
class Container;
class Button;

// A component's name as the window's code gives it. The program's windows name
// their controls alike ("Edit1", "Label1" in most of them): a name written as text
// is converted once and shared by every component that bears it.
class Name {
public:
    Name(const char* name);                                   // NOLINT: implicit on purpose
    Name(const QString& name) : text_(name) {}                // NOLINT
    Name(QLatin1StringView name) : text_(name) {}             // NOLINT
    operator const QString&() const { return text_; }         // NOLINT
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The name of a numbered control: numbered("Edit", 12) is "Edit12".
QString numbered(const char* stem, int number);
template <class T> QString numbered(const char*, T) = delete; // a whole number of type int only

// Anything a window owns by name: controls, the main menu and its items, timers.
class Component {
public:
    Component(Form& form, const Name& name);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const QString& name() const { return name_; }
    Form& form() const { return form_; }
    // The component as a control (nullptr for a menu item, a timer): cheaper than a
    // cast in the walks over a window's many components.
    virtual Control* asControl() { return nullptr; }

private:
    Form& form_;
    QString name_;
};

// Where a control is placed: directly on a window's client area or inside a
// group box, panel or scroll box. widget: the container's client widget, nullptr
// while the container's widget is not made yet.
struct Place {
    Place(Form* form);           // NOLINT: implicit on purpose
    Place(Container* container); // NOLINT
    Form* form;
    Container* container;
    QWidget* widget;
};

class Control : public Component {
public:
    ~Control() override;
    Control* asControl() final { return this; }

    // The control's Qt widget, made with the control's whole state the first time it
    // is needed (the window is shown, or code asks for the widget); the controls
    // made before it on the same window get theirs first, so the widgets' order
    // (stacking, Tab) is the order the controls were made in.
    QWidget* widget() const;
    bool realized() const { return widget_ != nullptr; }
    Container* container() const { return container_; } // nullptr: the window's client area

    bool visible() const { return visible_; }
    void setVisible(bool on);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    void setBounds(int x, int y, int width, int height);
    QRect bounds() const;

    // Focus as the window records it. setFocus from code moves the window's focus
    // here (running OnExit of the control that had it, then OnEnter) and makes the
    // window the active one when it is shown. focused(): this control holds its
    // window's focus, the window is the active one, and the control can be seen.
    void setFocus();
    bool focused() const;
    virtual bool focusable() const { return true; }

    // True when a user could act on the control now: its window is shown and not
    // behind a modal window; the control and every container around it are
    // visible and enabled.
    bool reachable() const;

    void setFontColor(const QColor& c);
    QColor fontColor() const { return fontColor_; }
    void setColor(const QColor& c); // background
    QColor color() const { return color_; }
    void setBold(bool on);
    bool bold() const { return bold_; }
    void setFontSize(int points);
    // The tip shown while the mouse rests on the control, and the mouse pointer over it.
    void setHint(const QString& text);
    void setCursor(Qt::CursorShape shape);

    // Runs `watcher` each time the state the user sees changes (an edit's text, a
    // check, a choice, a list's items), from code or by the user, before the control's
    // own handler. What one window's results depend on is watched this way
    // (calculated.h), apart from the handlers the window's code sets.
    void watchState(std::function<void()> watcher);

    // What the control holds that the user typed or chose there (an edit's text, a
    // check, a choice, a label's caption) as one text, and putting a text so read
    // back without running a handler or telling the watchers: a calculation record
    // compares its inputs when it is asked, so a window's values put back whole stand
    // with the results put back beside them. Controls that hold nothing of the kind
    // give nothing and take nothing.
    virtual std::optional<QString> heldValue() const { return std::nullopt; }
    virtual void putHeldValue(const QString&) {}

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnContextPopup; // right click
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(int x, int y)> OnMouseUp;

    // The user's gestures, for the real widgets and for tests. Each does nothing
    // and returns false when the control is not reachable; otherwise it runs as
    // one user action (errors shown through the message sink) and returns true.
    virtual bool userClick();
    bool userDoubleClick(); // the first click of the pair, then OnDblClick
    bool userContextPopup();
    bool userMouseDown(int x, int y);
    bool userMouseMove(int x, int y);
    bool userMouseUp(int x, int y);
    bool userFocus(); // the user tabs or clicks into the control

protected:
    // A control whose widget is given at once (the widgets of the controls made
    // before it on the window are made first).
    Control(Place place, const Name& name, QWidget* widget);
    // A control whose widget createWidget() makes when it is first needed; the
    // constructor of the concrete control ends with realizeIfDue().
    Control(Place place, const Name& name);
    // Makes the widget and puts the control's own state into it (text, items,
    // index, checked ...); the base puts in what it keeps itself (bounds,
    // visibility, enabled, fonts, colours) and sets the parent afterwards.
    virtual QWidget* createWidget() { return nullptr; }
    // Runs after the widget is placed (a status bar moves to its window's frame).
    virtual void widgetPlaced() {}
    // A control made on a window whose widgets exist already gets its own now.
    void realizeIfDue();

    // Runs the gesture as one user action when the control is reachable; with
    // takeFocus the control first receives the focus, as a click gives it. What the
    // control holds changed by the gesture is told to the window (Form::watchTyping).
    bool userAction(const std::function<void()>& action, bool takeFocus);
    // The user's gesture changed what the control holds from `before`: tells the
    // window's watchers (Form::watchTyping).
    void typedByUser(const std::optional<QString>& before);
    // The click part of userClick, run inside the user action.
    virtual void clickedByUser();
    // The state the user sees has changed: tells the watchers (watchState).
    void notifyStateWatchers();
    // The focus is about to leave the control (before OnExit); an error keeps it here.
    virtual void exiting() {}

    // Real mouse clicks, double clicks and right clicks on the widget run
    // OnClick, OnDblClick and OnContextPopup (labels, images, panels).
    void watchMouse(QWidget* target, bool moves = false);
    // Real focus changes made by the user (mouse, Tab) update the window's record.
    void watchFocus(QWidget* target);

    void applyPalette();

    // A control sized to its content (an auto-sized label; any control shown before
    // it has bounds) takes that size when it is shown or its bounds are read, not
    // at once: most are given their bounds right after they are made, and
    // measuring text is costly. Setting the bounds drops the pending size; a font
    // or caption change first settles it, so the size is the one the content had
    // when it was asked for.
    void sizeToContentLater();
    void settleSize() const;

private:
    friend class Form;
    // How a pending size was asked for: by the control itself (it keeps the size,
    // as an explicit resize does) or by Qt on showing an unsized widget (it sizes
    // it again the next time it is shown).
    enum class PendingSize { None, Own, OnShow };
    void sizeLater(PendingSize how);
    void settleSizesBeforeFontChange();
    void realizeSelf();
    void placeWidget(QWidget* w);
    QWidget* widget_ = nullptr;
    Container* container_;
    QRect geometry_; // the bounds set while there was no widget
    bool geometrySet_ = false;
    bool boldSet_ = false;
    int fontSize_ = 0;
    int cursor_ = -1; // Qt::CursorShape; -1: the widget's own
    QString hint_;
    bool visible_ = true;
    bool enabled_ = true;
    bool bold_ = false;
    mutable PendingSize sizePending_ = PendingSize::None;
    bool sizeWatched_ = false;
    QColor fontColor_;
    QColor color_;
    std::vector<std::function<void()>> stateWatchers_;
};

// A control that holds other controls.
class Container : public Control {
public:
    virtual QWidget* clientWidget() const { return widget(); }
    std::vector<Control*> children() const;
    bool focusable() const override { return false; }

protected:
    using Control::Control;
};

enum class ModalResult { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, Close };

// While a scope is open, every window shown takes its owner: the object (as the
// program names it) the window is opened for, and the object's name as the user
// knows it. A user action started in a window that has an owner opens a scope of that
// owner (runUserAction), so whatever the window opens belongs to the same object.
// Scopes nest; the innermost holds.
class OwnerScope {
public:
    OwnerScope(QString owner, QString title);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;
    // The innermost open scope; nullptr when none is open.
    static const OwnerScope* current();
    const QString& owner() const { return owner_; }
    const QString& title() const { return title_; }

private:
    QString owner_;
    QString title_;
    const OwnerScope* outer_;
};

class Form {
public:
    explicit Form(const QString& name = QString());
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }
    // The window's Qt widgets are made the first time anything needs them (the
    // window is shown, a control's widget is made, code asks for them), with the
    // caption, size and decoration set before; most windows of the program are
    // never opened in a session, and their frames would only cost the start.
    QWidget* widget() const; // the top-level window
    QWidget* client() const; // the area controls are placed on
    bool widgetMade() const { return widget_ != nullptr; }

    QString caption() const;
    void setCaption(const QString& caption);
    void setClientSize(int width, int height);
    void setBounds(int x, int y, int width, int height);
    void setCentered(bool on); // placed at the centre of the desktop when shown

    // Window decoration. Without the close icon the user cannot close the window
    // from its frame; it is left only through its own buttons.
    void setCloseIcon(bool on);
    bool closeIcon() const { return closeIcon_; }
    void setBorderless(bool on);
    void setStayOnTop(bool on);
    // The control's right and bottom edges follow the window when it is resized (its
    // left and top stay, it never gets smaller than placed): a list filling the window.
    void stretchWithWindow(Control* control);
    // Dialog keys, set in the window's constructor. Enter that no control gives a role
    // of its own (a field's key handler that swallows or changes it, a memo's new
    // line) clicks the default button, drawn as the default; Escape clicks the cancel
    // button, the window's way out.
    void setDefaultButton(Button* button);
    void setCancelButton(Button* button);
    Button* defaultButton() const { return defaultButton_; }
    Button* cancelButton() const { return cancelButton_; }
    // The window's way out: Escape and the close icon press it as the user would, so that they ask what it asks and leave as it
    // leaves; a window that has one is given its close icon when shown. Undeclared, it
    // is the cancel button, else the button whose caption begins with "Выход" (a
    // shown one first). A window whose way out reads otherwise ("Выйти", "Не сохранять
    // и выйти") declares it.
    void setLeaveButton(Button* button) { leaveButton_ = button; }
    Button* leaveButton() const;
    // The user presses Enter ('\r') or Escape ('\x1b') in the window and no control
    // takes it: true when a button answered.
    bool userDialogKey(QChar key);
    // Closing the main window ends the program.
    void setMainWindow(bool on) { mainWindow_ = on; }
    bool mainWindow() const { return mainWindow_; }

    void show();  // shows and activates the window
    void hide();
    void close(); // hides the window, ends a modal run, runs OnClose
    bool visible() const { return visible_; }
    // The user's close icon: its way out pressed where it has one (leaveButton); else
    // OnCloseQuery asked and the window closed; refused when the window has neither
    // a way out nor the close icon.
    bool userClose();

    // The object the window was opened for (empty: a window of no object — a tool, a
    // catalog, the main window). A window shown while an OwnerScope is open takes
    // its owner; a hidden window shown outside any scope belongs to no object; a
    // window already shown keeps its owner when shown again outside a scope.
    const QString& owner() const { return holding_->owner(); }
    const QString& ownerTitle() const { return holding_->ownerTitle(); }
    // The title bar: the caption, followed by the object's name for a window opened
    // for an object.
    QString frameTitle() const;
    void setOwner(const QString& owner, const QString& title);

    // Shows the window and waits until it is closed or a modal result is set.
    ModalResult showModal();
    void setModalResult(ModalResult r);
    ModalResult modalResult() const { return modalResult_; }
    bool modal() const { return modalLoop_ != nullptr; }

    // Releases a window made for one showing (the about box) once the handler
    // running now has ended.
    void release();

    // The end of the process: every window frame made is deleted as a window's
    // destructor deletes it, while the windows themselves are left for the system to
    // take back with the process's memory. Nothing may use a window afterwards.
    static void deleteFramesAtExit();

    Control* activeControl() const { return active_; }
    // The window that has the input focus: the last one shown or focused that is
    // still shown; nullptr when none is shown.
    static Form* focusedForm();
    // The windows shown now, in the order they were last activated (the one with the
    // input focus last).
    static std::vector<Form*> shownForms();

    // Everything the window holds for what it was opened for (Holding).
    Holding& holding() const { return *holding_; }

    std::function<void()> OnClose;
    std::function<void()> OnShow;
    // Asked before the user's close icon closes the window: false keeps it open (the
    // handler has said why, or asked and was answered so). Closing from code never asks.
    std::function<bool()> OnCloseQuery;
    // Asked before the program closes the window because the object it was opened
    // for stops being the selected one: true lets it close (what was typed is saved,
    // or the user chose to drop it, or nothing would be lost); false (Escape) keeps
    // it open, and the selection stays where it was. Unset: OnCloseQuery is asked.
    std::function<bool()> OnLeaveQuery;
    // OnLeaveQuery, or OnCloseQuery where none is set; true when neither is.
    bool mayLeaveObject();
    // While a window is asked by mayLeaveObject, the title of the object it was opened
    // for: the question it asks names the object its "Да" stores for, since the list
    // may already show another one chosen. Empty otherwise.
    static QString leavingObjectTitle();

    // Runs `watcher` each time the user's own gesture (typing, a paste, a choice, a
    // click on a check box) changes what one of the window's controls holds
    // (Control::heldValue), with the control and what it held before; what the
    // program's code sets, also in a handler the gesture runs, is not told.
    using TypingWatcher = std::function<void(Control& control, const QString& before)>;
    void watchTyping(TypingWatcher watcher);

    Component* findComponent(const QString& name) const;
    template <class T> T* find(const QString& name) const { return dynamic_cast<T*>(findComponent(name)); }
    const std::vector<Component*>& components() const { return components_; }

    // Used by the controls.
    void adopt(Component* c);
    void setActiveControl(Control* c);
    QMenuBar* menuBar();
    void setStatusBar(QStatusBar* bar);
    bool blockedByModal() const;
    bool dying() const { return dying_; }
    void closeFromFrame(bool& accept); // the frame's close request
    void activate();                   // makes a shown window the active one

private:
    friend class Control;
    friend struct Place;
    // Size, place and decoration set while there is no widget, in the order they
    // were set (each acts on what the ones before left).
    struct FrameChange {
        enum Kind { ClientSize, Bounds, Flags } kind;
        QRect rect;              // ClientSize: its size; Bounds
        Qt::WindowFlags on, off; // Flags
    };
    // Makes the window's widgets and puts in what was set before.
    void makeWidget() const;
    void changeFrame(const FrameChange& c);
    void applyFrameChange(const FrameChange& c) const;
    void watchResize() const;
    // Makes the widgets of the controls up to `last` (all when nullptr), in the
    // order the controls were made.
    void realizeUpTo(const Control* last);
    void removeFromActivation();
    void deleteFrame();
    void setWindowFlags(Qt::WindowFlags on, Qt::WindowFlags off);

    QString name_;
    std::unique_ptr<Holding> holding_;
    mutable QWidget* widget_ = nullptr;
    mutable QWidget* client_ = nullptr;
    QString caption_;
    mutable std::vector<FrameChange> frameChanges_; // kept until the widget is made
    QMenuBar* menuBar_ = nullptr;
    std::vector<Component*> components_;
    std::vector<TypingWatcher> typingWatchers_;
    Control* active_ = nullptr;
    bool visible_ = false;
    bool closeIcon_ = true;
    std::vector<std::pair<Control*, QRect>> stretched_; // with the bounds they were placed at
    mutable QObject* resizeWatcher_ = nullptr;
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    Button* leaveButton_ = nullptr;
    bool mainWindow_ = false;
    bool centered_ = false;
    bool closing_ = false;
    bool dying_ = false;
    ModalResult modalResult_ = ModalResult::None;
    QEventLoop* modalLoop_ = nullptr;
    size_t realized_ = 0;     // components whose widgets are made (a prefix)
    bool allRealized_ = false; // shown once: new controls get their widgets at once
};

} // namespace kv
