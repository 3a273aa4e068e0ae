#pragma once
// The program's controls over Qt widgets. Each keeps its own state (text, items,
// index, checked) and mirrors it into its widget, which is made when first needed
// (form.h); the widget's user input comes back as the user's gestures.
//
// Driving controls from code, as the windows rely on:
//   Edit/Memo setText      different text -> OnChange once; same text -> nothing
//   CheckBox setChecked    changed state -> OnClick; same state -> nothing
//   RadioButton setChecked becoming checked -> OnClick (siblings are unchecked
//                          without their handlers); unchecking -> nothing
//   RadioGroup setItemIndex another item -> OnClick; same item or -1 -> nothing
//   ListBox/ComboBox setItemIndex -> nothing
//   TrackBar setPosition   different position -> OnChange
//   DriveList setDrive     another drive -> OnChange
// The user's gestures (userClick, userSelect, typeText ...) run the same
// handlers as one user action each (dispatch.h).
#include "platform/ui/form.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLineEdit;
class QLabel;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QComboBox;
class QAbstractItemView;
class QPlainTextEdit;
class QFrame;
class QScrollArea;
class QStatusBar;
class QSlider;
class QTextEdit;
class QTextDocument;
class QTimer;
class QKeyEvent;
class QPainter;

namespace kv {

// What a key handler sets the key to when it swallows it: `key = kv::noKey;`
inline constexpr QChar noKey{};

// ---- Text input --------------------------------------------------------------

class Edit : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    Edit(Place place, const Name& name, const QString& text = QString());

    const QString& text() const { return text_; }
    void setText(const QString& text); // runs OnChange when the text differs
    void clear() { setText(QString()); }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    int maxLength() const { return maxLength_; } // 0: no limit
    void setMaxLength(int n); // limits what the user types; text set from code is kept whole
    // The caption a refusal names the field by (kv::captionOf), for a field whose
    // meaning no label just before it gives (a cell of a price grid); empty: none.
    const QString& inputCaption() const { return inputCaption_; }
    void setInputCaption(const QString& caption) { inputCaption_ = caption; }

    std::function<void()> OnChange;
    // Runs for every typed character before it reaches the text; setting the key
    // to kv::noKey swallows it. Backspace is '\b', Enter is '\r'.
    std::function<void(QChar& key)> OnKeyPress;

    // The user types at the end of the text: the field receives the focus, then
    // each character goes through OnKeyPress and, when it passes, changes the
    // text and runs OnChange. False when the field is not reachable.
    bool typeText(const QString& keys);
    bool userType(const QString& keys) { return typeText(keys); }
    // Erases the text with Backspace keys, then types the new one.
    bool userRetype(const QString& keys);
    // Selects the whole text and pastes `text` over it: no key reaches OnKeyPress
    // (a paste passes the key filters by), the text changes and OnChange runs.
    // When OnChange refuses the text, the field's previous text is put back.
    // False when the field is not reachable or read-only.
    bool userPaste(const QString& text);
    // The text a typed character keeps: the whole text, less the part selected in the
    // field, which the character replaces.
    QString textOutsideSelection() const;

    // Used by the widget.
    void widgetKey(QKeyEvent* e);
    void widgetEdited();

protected:
    // The text a key that passed the key handler makes of the current text.
    QString applyKey(QChar key) const;
    // The text has just changed, from code or by the user (before OnChange).
    virtual void changed() {}

private:
    QWidget* createWidget() override;
    // Sets the text and the widget's without running a handler: setText's first
    // half, and what puts a refused paste's previous text back.
    void showText(const QString& text);
    QLineEdit* line_ = nullptr;
    bool typing_ = false; // a typed character is changing the widget's text
    QString text_;
    QString inputCaption_;
    bool readOnly_ = false;
    int maxLength_ = 0;
};

// Runs `change` with the edit's OnChange off, put back however `change` ends: a value
// the program sets there (one stored elsewhere, a figure following another) is no
// change of the user's to react to.
template <class F>
void changeQuietly(Edit& edit, F&& change)
{
    struct PutBack {
        Edit& edit;
        std::function<void()> handler;
        ~PutBack() { edit.OnChange = std::move(handler); }
    } putBack{edit, std::move(edit.OnChange)};
    edit.OnChange = nullptr;
    change();
}
inline void setTextQuietly(Edit& edit, const QString& text)
{
    changeQuietly(edit, [&] { edit.setText(text); });
}

class Memo : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    Memo(Place place, const Name& name);

    const QString& text() const { return text_; }
    void setText(const QString& text); // runs OnChange when the text differs
    QStringList lines() const;
    void setLines(const QStringList& lines); // joined with CR LF
    void clear() { setText(QString()); }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    void setWordWrap(bool on);

    std::function<void()> OnChange;
    std::function<void(QChar& key)> OnKeyPress;

    // As Edit::typeText; Enter starts a new line.
    bool typeText(const QString& keys);
    bool userType(const QString& keys) { return typeText(keys); }

    void widgetKey(QKeyEvent* e);
    void widgetEdited();

private:
    QWidget* createWidget() override;
    QPlainTextEdit* box_ = nullptr;
    QString text_;
    bool readOnly_ = false;
    bool wordWrap_ = true;
};

// ---- Captions and buttons ----------------------------------------------------

class Label : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    Label(Place place, const Name& name, const QString& caption = QString());
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setWordWrap(bool on);
    void setAlignment(Qt::Alignment a);
    bool focusable() const override { return false; }

private:
    QWidget* createWidget() override;
    QLabel* label_ = nullptr;
    QString caption_;
    bool wordWrap_ = false;
    bool alignmentSet_ = false;
    Qt::Alignment alignment_;
};

class Button : public Control {
public:
    Button(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // A modal window showing this button closes with this result when it is clicked.
    void setModalResult(ModalResult r) { modalResult_ = r; }

    // A click made from code: runs OnClick when the button is visible and enabled;
    // an error passes to the caller.
    void click();
    // Drawn as the window's default button (Form::setDefaultButton).
    void setDefault(bool on);
    bool isDefault() const { return default_; }
    // The user's click; a click on the window's way out ("Выход…" or its Escape
    // button) counts as leaving the window (LeavingGesture).
    bool userClick() override;

protected:
    void clickedByUser() override;

private:
    QWidget* createWidget() override;
    QPushButton* button_ = nullptr;
    QString caption_;
    ModalResult modalResult_ = ModalResult::None;
    bool default_ = false;
};

class CheckBox : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    CheckBox(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool checked() const { return checked_; }
    void setChecked(bool on); // runs OnClick when the state changes

protected:
    void clickedByUser() override; // toggles

private:
    QWidget* createWidget() override;
    // Puts the state into the box and its widget, running nothing: true when it changed.
    bool putChecked(bool on);
    QCheckBox* box_ = nullptr;
    QString caption_;
    bool checked_ = false;
};

// Radio buttons placed in the same container (or directly on the same window)
// form one group: checking one unchecks the others.
class RadioButton : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    RadioButton(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool checked() const { return checked_; }
    void setChecked(bool on); // runs OnClick when it becomes checked

protected:
    void clickedByUser() override;

private:
    QWidget* createWidget() override;
    void setState(bool on);
    QRadioButton* button_ = nullptr;
    QString caption_;
    bool checked_ = false;
};

// A framed group of radio buttons made from a list of items.
class RadioGroup : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    RadioGroup(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items); // keeps the index when still valid
    int itemIndex() const { return index_; }
    void setItemIndex(int index); // another item -> OnClick
    void setColumns(int columns);

    bool userSelect(int index); // the user clicks an item
    bool focusable() const override { return true; }

private:
    QWidget* createWidget() override;
    void rebuild();
    void sync();
    QGroupBox* box_ = nullptr;
    QString caption_;
    QStringList items_;
    int index_ = -1;
    int columns_ = 1;
    std::vector<QRadioButton*> buttons_;
};

// ---- Lists -------------------------------------------------------------------

enum class ComboStyle { DropDown, DropDownList }; // editable text / choice from the list only

class ComboBox : public Control {
public:
    std::optional<QString> heldValue() const override;
    void putHeldValue(const QString& value) override;
    ComboBox(Place place, const Name& name, ComboStyle style = ComboStyle::DropDown);

    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle style);
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items); // no item selected afterwards
    void addItem(const QString& item);
    void clear(); // no items, no selection, empty text
    int count() const { return int(items_.size()); }
    QString item(int index) const { return items_.value(index); }
    int indexOf(const QString& item) const { return int(items_.indexOf(item)); }

    int itemIndex() const { return index_; }
    void setItemIndex(int index); // runs nothing; the text follows the item
    const QString& text() const { return text_; }
    void setText(const QString& text); // runs nothing; selects the item of that text, if any
    void setDropDownCount(int rows);

    std::function<void()> OnChange;

    bool userSelect(int index);              // the user's choice -> OnChange
    bool userSelectText(const QString& item); // the item of that text; false when there is none
    bool userType(const QString& keys);      // editable style: each key -> OnChange

private:
    QWidget* createWidget() override;
    void applyStyle();
    void sync();
    void editedByUser(const QString& text);
    QComboBox* combo_ = nullptr;
    int dropDownCount_ = 0;
    QPointer<QLineEdit> wiredEdit_; // the editable style's line, once its signals are joined
    ComboStyle style_;
    QStringList items_;
    int index_ = -1;
    QString text_;
};

class ListBox : public Control {
public:
    ListBox(Place place, const Name& name);
    ~ListBox() override;

    // Every accessor and mutator sees the whole list: a rest still being read (see
    // the second setItems) is read at once first.
    const QStringList& items() const;
    void setItems(const QStringList& items); // no item selected afterwards
    // The first lines now and the rest as `more` gives them, piece by piece in idle
    // time once the list has been painted: more(lines) appends the next piece to
    // `lines` and is false once nothing follows. A refill (setItems, clear) drops
    // what was not read yet. The widget shows the rest once it is all read, in one
    // step.
    void setItems(const QStringList& first, std::function<bool(QStringList&)> more);
    void addItem(const QString& item);
    // The list with one line put in before `index` (count() puts it last) or taken
    // out: the same as setItems() with that list, moving only that line.
    void insertItem(int index, const QString& item);
    void removeItem(int index);
    void clear();
    int count() const { return int(items().size()); }
    QString item(int index) const { return items().value(index); }
    int itemIndex() const;
    void setItemIndex(int index); // runs nothing
    QString selectedText() const { return items().value(index_); }
    // A rest of the lines is still to be read (for tests).
    bool reading() const { return bool(more_); }

    using Control::userDoubleClick;
    bool userSelect(int index);      // a click on a line -> OnClick
    bool userDoubleClick(int index); // OnClick of the first click, then OnDblClick

private:
    QWidget* createWidget() override;
    void sync();
    void readRest() const;  // every piece still to come, now
    void readPiece() const; // the next piece
    void endRead() const;   // nothing more to read: the widget shows every line
    void readInIdleTime();  // the pieces on a zero timer, once the list has been painted
    class Lines;
    QAbstractItemView* list_ = nullptr;
    Lines* lines_ = nullptr; // the widget's model (owned by the widget)
    // The lines read so far; while a rest is read the widget shows the ones read
    // before it began.
    mutable QStringList items_;
    mutable std::function<bool(QStringList&)> more_; // reads the next piece; empty when all is read
    std::unique_ptr<QTimer> idle_;                    // runs the pieces in idle time
    mutable bool itemsChanged_ = true; // the widget's lines lag behind items_
    bool painted_ = false;             // the widget has been painted
    int index_ = -1;
};

// ---- Containers --------------------------------------------------------------

class GroupBox : public Container {
public:
    GroupBox(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

private:
    QWidget* createWidget() override;
    QGroupBox* box_ = nullptr;
    QString caption_;
};

class Panel : public Container {
public:
    Panel(Place place, const Name& name, const QString& caption = QString());
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

private:
    QWidget* createWidget() override;
    QLabel* label_ = nullptr;
    QString caption_;
};

// A scrolled area: its content has a size of its own (the scroll ranges).
class ScrollBox : public Container {
public:
    ScrollBox(Place place, const Name& name);
    QWidget* clientWidget() const override;
    void setRange(int width, int height);
    QSize range() const;
    int horizontalPosition() const;
    int verticalPosition() const;
    void setHorizontalPosition(int x);
    void setVerticalPosition(int y);

private:
    QWidget* createWidget() override;
    QScrollArea* area() const;
    QScrollArea* area_ = nullptr;
    QWidget* content_ = nullptr;
    QSize range_;
    bool rangeSet_ = false;
};

// A status bar at the bottom of its window, with text panels.
class StatusBar : public Control {
public:
    StatusBar(Form* form, const Name& name, int panels = 1);
    int panelCount() const { return int(texts_.size()); }
    void setPanelCount(int n);
    QString panelText(int index) const { return texts_.value(index); }
    // A panel shows its whole text where it fits; otherwise its end gives way to "…",
    // or, with `keepFirst`, the text after its first keepFirst characters (a folder
    // after a name) loses its middle instead. The tooltip holds the whole text.
    void setPanelText(int index, const QString& text, int keepFirst = -1);
    // Panels one below another, each the bar's whole width (set before the bar is
    // shown), instead of side by side.
    void setStacked(bool on) { stacked_ = on; }
    bool focusable() const override { return false; }

private:
    QWidget* createWidget() override;
    void widgetPlaced() override;
    void addPanelLabel();
    QStatusBar* bar_ = nullptr;
    QWidget* host_ = nullptr; // holds the stacked panels
    QStringList texts_;
    std::vector<int> keeps_;
    std::vector<QLabel*> labels_;
    bool stacked_ = false;
};

// ---- Other controls ------------------------------------------------------------

class TrackBar : public Control {
public:
    TrackBar(Place place, const Name& name);
    int position() const { return position_; }
    void setPosition(int p); // clamped to the range; another position -> OnChange
    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max); // the position is clamped without a handler
    void setFrequency(int ticks);
    void setVertical(bool on);

    std::function<void()> OnChange;
    bool userSetPosition(int p); // the user moves the thumb

private:
    QWidget* createWidget() override;
    QSlider* slider_ = nullptr;
    int frequency_ = 0;
    bool vertical_ = false;
    int position_ = 0;
    int min_ = 0;
    int max_ = 10;
};

// A picture: JPEG, BMP or PNG, from a file or from bytes.
class Image : public Control {
public:
    Image(Place place, const Name& name);

    // ProgramError when the file is missing or is not a picture.
    void loadFromFile(const QString& path);
    // ProgramError when the bytes are not a picture; empty bytes clear the picture.
    void loadFromData(const QByteArray& bytes);
    void setPicture(const QImage& picture);
    // A picture made by `make` when it is first shown or asked for; a window that
    // stays hidden never draws it.
    void setPictureSource(std::function<QImage()> make);
    // A picture of `size` that `draw` paints straight onto the window each time it is
    // shown, with no image of it kept: a large picture on screen at once (the splash)
    // costs no memory of its own. picture() draws it into an image when asked for.
    void setPictureDrawing(QSize size, std::function<void(QPainter&)> draw);
    virtual QImage picture() const;
    bool empty() const { return picture().isNull(); }
    void clear() { setPicture(QImage()); }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }
    // Saves the picture as a BMP file; an empty picture gives an empty file.
    // ProgramError when the file cannot be written.
    void saveToFile(const QString& path) const;
    bool focusable() const override { return false; }

protected:
    void showPicture(const QImage& picture);
    // The picture of these bytes (none when they are empty or no picture), decoded
    // when it is first shown or asked for: a hidden window that moves over many
    // records decodes none of their pictures.
    void setPictureBytes(const QByteArray& bytes);

private:
    QWidget* createWidget() override;
    QLabel* label_ = nullptr;
    mutable QImage picture_;
    mutable std::function<QImage()> pending_; // makes picture_ when first needed
    std::function<void(QPainter&)> drawing_;   // paints the picture on screen, when set
    QSize drawingSize_;
    bool stretch_ = false;
};

// Saves the picture as a BMP file (an empty picture gives an empty file), written
// through a temporary file renamed into place; ProgramError when it cannot be written.
void savePictureAsBmp(const QImage& picture, const QString& path);

// Formatted text, read-only: RTF (paragraphs, bold, italic, underline,
// Cyrillic as \uN or \'xx of code page 1251), HTML or plain text.
class RichView : public Control {
public:
    RichView(Place place, const Name& name);
    void setRtf(const QByteArray& rtf); // bytes that are not RTF are shown as plain text
    void setHtml(const QString& html);
    void setPlainText(const QString& text);
    QString plainText() const;
    QTextDocument* document() const;
    void setWordWrap(bool on);

private:
    // Laying out formatted text is costly: text set while the view is not seen
    // goes into the view when it is shown or its text is asked for.
    void applyRtf() const;
    void fitUnwrapped() const;
    QWidget* createWidget() override;
    enum class Kind { None, Html, Plain };
    QTextEdit* view_ = nullptr;
    Kind kind_ = Kind::None; // text given while there was no widget
    QString text_;
    bool wordWrap_ = true;
    mutable QByteArray pendingRtf_;
    mutable bool rtfPending_ = false;
};

// The places a user can write a folder to: the home folder and the mounted,
// writable volumes. The text is the place's path.
class DriveList : public Control {
public:
    DriveList(Place place, const Name& name);
    static QStringList writablePlaces();

    const QStringList& drives() const { return drives_; }
    void setDrives(const QStringList& drives); // replaces the list; selects the first
    int itemIndex() const { return index_; }
    QString drive() const { return drives_.value(index_); }
    QString text() const { return drive(); }
    void setDrive(const QString& drive); // another drive of the list -> OnChange

    std::function<void()> OnChange;
    bool userSelect(int index);

private:
    QWidget* createWidget() override;
    void select(int index);
    void sync();
    QComboBox* combo_ = nullptr;
    QStringList drives_;
    int index_ = -1;
};

// ---- Timer -----------------------------------------------------------------------

class Timer : public Component {
public:
    Timer(Form* form, const Name& name, int intervalMs = 1000, bool enabled = true);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms); // restarts a running timer
    bool enabled() const { return enabled_; }
    void setEnabled(bool on); // enabling an enabled timer changes nothing

    std::function<void()> OnTimer;
    // What a tick does: OnTimer as one user action, when enabled. For tests.
    bool fire();

private:
    void update();
    std::unique_ptr<QTimer> timer_;
    int interval_;
    bool enabled_;
};

} // namespace kv
