// Widgets made when first needed: a window's controls keep their whole state
// until the window is shown (or code asks for a widget), and the widgets made
// then show exactly that state, in the order the controls were made.
#include "ui_test.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>

using namespace kv;

namespace {

// A form holding one control of each kind. Edit1 sits in the group box and every other control
// sits on the form, and the tests rely on the order in which the controls are created.
class Window : public Form {
public:
    // The order of the `new` calls fixes the stacking and Tab order checked in the second test.
    // Moving one call means changing the list expected there.
    Window() : Form("Form9")
    {
        Group = new GroupBox(this, "GroupBox1", "Стена");
        Edit1 = new Edit(Group, "Edit1", "12");
        Label1 = new Label(this, "Label1", "Толщина");
        Check = new CheckBox(this, "CheckBox1", "Утеплитель");
        Radio1 = new RadioButton(this, "RadioButton1", "Кирпич");
        Radio2 = new RadioButton(this, "RadioButton2", "Бетон");
        Combo = new ComboBox(this, "ComboBox1", ComboStyle::DropDownList);
        List = new ListBox(this, "ListBox1");
        Memo1 = new Memo(this, "Memo1");
        Track = new TrackBar(this, "TrackBar1");
        Button1 = new Button(this, "Button1", "Далее");
        // The 2 is the panel count, so the first test expects exactly two panel labels.
        Status = new StatusBar(this, "StatusBar1", 2);
    }
    GroupBox* Group;
    Edit* Edit1;
    Label* Label1;
    CheckBox* Check;
    RadioButton* Radio1;
    RadioButton* Radio2;
    ComboBox* Combo;
    ListBox* List;
    Memo* Memo1;
    TrackBar* Track;
    Button* Button1;
    StatusBar* Status;

    // Lists all twelve controls in the order they were created, so a loop can check `realized()`
    // on each one.
    std::vector<Control*> controls() const
    {
        return {Group, Edit1, Label1, Check, Radio1, Radio2, Combo, List, Memo1, Track, Button1, Status};
    }
};

class LazyWidgets : public kvtest::UiTest {};

// Sets state on every kind of control while the window is hidden, checks that no widget was made,
// then shows the window and checks that each widget carries that state.
TEST_F(LazyWidgets, StateSetWhileHiddenIsWhatTheWidgetsShow)
{
    Window w;
    w.Edit1->setText("250");
    w.Edit1->setReadOnly(true);
    // These bounds are relative to the group box, because the edit's widget is parented to the
    // group box's widget (checked after show).
    w.Edit1->setBounds(5, 15, 80, 21);
    w.Label1->setCaption("Толщина, мм");
    w.Label1->setHint("По проекту");
    w.Label1->setCursor(Qt::PointingHandCursor);
    w.Edit1->setBold(true);
    w.Edit1->setFontSize(12);
    w.Check->setChecked(true);
    w.Radio2->setChecked(true);
    w.Combo->setItems({"2012", "2013", "2014"});
    w.Combo->setItemIndex(1);
    w.List->setItems({"первый", "второй"});
    w.List->setItemIndex(1);
    w.Memo1->setLines({"строка 1", "строка 2"});
    w.Track->setRange(0, 50);
    w.Track->setPosition(20);
    w.Button1->setBounds(10, 200, 90, 25);
    w.Button1->setCaption("Сохранить");
    w.Button1->setEnabled(false);
    w.Group->setCaption("Перекрытие");
    // Hiding a control before the window is shown must survive realization: the memo widget stays
    // invisible even though the window shows.
    w.Memo1->hide();
    w.Status->setPanelText(1, "Потребитель не выбран");
    w.Status->setFontColor(Qt::red);

    // None of the setters above is allowed to create a widget.
    for (Control* c : w.controls())
        EXPECT_FALSE(c->realized()) << c->name().toStdString();
    // What the control keeps answers without a widget.
    EXPECT_EQ(w.Edit1->bounds(), QRect(5, 15, 80, 21));
    EXPECT_EQ(w.Button1->caption(), "Сохранить");
    EXPECT_EQ(w.Button1->bounds(), QRect(10, 200, 90, 25));
    EXPECT_EQ(w.Group->caption(), "Перекрытие");
    EXPECT_FALSE(w.Edit1->realized());

    w.show();
    for (Control* c : w.controls())
        EXPECT_TRUE(c->realized()) << c->name().toStdString();
    // `qobject_cast` yields null when the widget is of another class, so the ASSERT stops the test
    // before dereferencing.
    auto* line = qobject_cast<QLineEdit*>(w.Edit1->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "250");
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->geometry(), QRect(5, 15, 80, 21));
    EXPECT_TRUE(line->font().bold());
    EXPECT_EQ(line->font().pointSize(), 12);
    EXPECT_EQ(line->parentWidget(), w.Group->widget());
    EXPECT_EQ(qobject_cast<QGroupBox*>(w.Group->widget())->title(), "Перекрытие");
    auto* label = qobject_cast<QLabel*>(w.Label1->widget());
    EXPECT_EQ(label->text(), "Толщина, мм");
    // The label never got `setBounds`, so its size follows its text.
    EXPECT_EQ(label->size(), label->sizeHint()); // sized to its content when shown
    EXPECT_EQ(label->toolTip(), "По проекту");
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(w.Check->widget())->isChecked());
    // Only Radio2 was checked from code, so Radio1 must come out unchecked.
    EXPECT_FALSE(qobject_cast<QRadioButton*>(w.Radio1->widget())->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(w.Radio2->widget())->isChecked());
    auto* combo = qobject_cast<QComboBox*>(w.Combo->widget());
    EXPECT_EQ(combo->count(), 3);
    // Item index 1 of {"2012", "2013", "2014"} is "2013".
    EXPECT_EQ(combo->currentText(), "2013");
    // The cast goes to `QAbstractItemView` so any list-like view class passes.
    auto* list = qobject_cast<QAbstractItemView*>(w.List->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->currentIndex().row(), 1);
    auto* memo = qobject_cast<QPlainTextEdit*>(w.Memo1->widget());
    // Memo lines are joined with "\n" in the editor's text.
    EXPECT_EQ(memo->toPlainText(), "строка 1\nстрока 2");
    EXPECT_FALSE(memo->isVisible());
    auto* slider = qobject_cast<QSlider*>(w.Track->widget());
    EXPECT_EQ(slider->maximum(), 50);
    EXPECT_EQ(slider->value(), 20);
    auto* button = qobject_cast<QPushButton*>(w.Button1->widget());
    EXPECT_EQ(button->text(), "Сохранить");
    EXPECT_EQ(button->geometry(), QRect(10, 200, 90, 25));
    EXPECT_FALSE(button->isEnabled());
    auto* bar = qobject_cast<QStatusBar*>(w.Status->widget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), w.widget()); // in the frame, not on the client area
    EXPECT_TRUE(bar->isVisible());
    // The panels are found as child labels. Panel index 1 is the second label, set by
    // `setPanelText(1, ...)`, so panel numbers start at zero.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[1]->text(), "Потребитель не выбран");
    // The status bar's font colour is expected in the palette's WindowText role.
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Asking one control for its widget creates widgets for the controls made before it, and not for
// the ones made after it.
TEST_F(LazyWidgets, AskingForOneWidgetMakesTheEarlierOnesInOrder)
{
    Window w;
    QWidget* combo = w.Combo->widget();
    ASSERT_NE(combo, nullptr);
    for (Control* c : std::vector<Control*>{w.Group, w.Edit1, w.Label1, w.Check, w.Radio1, w.Radio2})
        EXPECT_TRUE(c->realized()) << c->name().toStdString();
    EXPECT_FALSE(w.List->realized());
    // The widget exists, but the window has not been shown yet.
    EXPECT_FALSE(combo->isVisible()); // the window is hidden

    w.show();
    // Stacking and Tab order follow the order the controls were made in.
    QStringList order;
    // Only named children are collected, so Qt's own unnamed helpers are skipped. Edit1 is missing
    // because it lives in GroupBox1, and StatusBar1 is missing because it lives on the frame.
    for (QObject* o : w.client()->children())
        if (!o->objectName().isEmpty())
            order << o->objectName();
    EXPECT_EQ(order, (QStringList{"GroupBox1", "Label1", "CheckBox1", "RadioButton1", "RadioButton2", "ComboBox1",
                                   "ListBox1", "Memo1", "TrackBar1", "Button1"}));
}

// Once a window has widgets, a control added even while the window is hidden gets its widget at
// construction.
TEST_F(LazyWidgets, ControlsAddedToAShownWindowAppearAtOnce)
{
    Window w;
    w.show();
    w.hide();
    auto* late = new Edit(w.Group, "Edit9", "7");
    ASSERT_TRUE(late->realized());
    EXPECT_EQ(late->widget()->parentWidget(), w.Group->widget());
    w.show();
    EXPECT_TRUE(late->widget()->isVisible());
    // `userRetype` returns true here because the control is reachable on the shown window.
    EXPECT_TRUE(late->userRetype("8"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(late->widget())->text(), "8");
}

// A change from code runs the handler without making widgets, and a simulated user gesture is
// refused while the window is hidden.
TEST_F(LazyWidgets, UserGesturesOnAHiddenWindowNeedNoWidgets)
{
    Window w;
    int clicks = 0;
    w.Check->OnClick = [&] { ++clicks; };
    w.Check->setChecked(true); // from code: the handler runs, the window stays without widgets
    EXPECT_FALSE(w.Check->userClick()); // not reachable while hidden
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w.Check->realized());
    w.show();
    // The click on the real widget toggles it from checked to unchecked and runs OnClick a second
    // time.
    qobject_cast<QCheckBox*>(w.Check->widget())->click(); // the real widget
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(w.Check->checked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(w.Check->widget())->isChecked());
}

// The window's own frame is made when first needed, with what was set before in
// the order it was set: it ends as a frame made at once and then set alike.
struct FrameCase {
    const char* name;
    // Applied in the same way to the lazy window and to the eager one.
    std::function<void(Form&)> set;
};

class LazyFrame : public kvtest::UiTest, public ::testing::WithParamInterface<FrameCase> {};

// Two identical windows get the same calls: one has its frame forced into existence first, the
// other does not. Once shown, both must have equal frame and client geometry and equal flags.
TEST_P(LazyFrame, SetBeforeTheFrameIsMadeIsWhatTheShownWindowHas)
{
    Window lazy;
    Window eager;
    // Calling `widget()` makes the frame at once, which is the reference behaviour.
    eager.widget();
    for (Window* w : {&lazy, &eager}) {
        w->setCaption("Ввод данных");
        GetParam().set(*w);
        w->Edit1->setText("5");
    }
    // Caption and size setters must not create the lazy window's frame; its caption is answered
    // from kept state.
    EXPECT_FALSE(lazy.widgetMade());
    EXPECT_EQ(lazy.caption(), "Ввод данных");
    lazy.show();
    eager.show();
    EXPECT_EQ(lazy.widget()->windowTitle(), "Ввод данных");
    EXPECT_EQ(lazy.widget()->windowFlags(), eager.widget()->windowFlags());
    EXPECT_EQ(lazy.widget()->size(), eager.widget()->size());
    EXPECT_EQ(lazy.widget()->pos(), eager.widget()->pos());
    EXPECT_EQ(lazy.client()->minimumSize(), eager.client()->minimumSize());
    EXPECT_EQ(lazy.client()->size(), eager.client()->size());
}

// Each case is a sequence in which order matters, such as bounds before client size and the
// reverse. The splash case turns the close icon off and then on again.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LazyFrame,
    ::testing::Values(
        FrameCase{"SizeThenNoCloseIcon",
                  [](Form& f) {
                      f.setClientSize(420, 260);
                      f.setCloseIcon(false);
                  }},
        FrameCase{"BoundsThenSize",
                  [](Form& f) {
                      f.setBounds(30, 40, 100, 80);
                      f.setClientSize(300, 200);
                  }},
        FrameCase{"SizeThenBounds",
                  [](Form& f) {
                      f.setClientSize(300, 200);
                      f.setBounds(30, 40, 500, 380);
                  }},
        FrameCase{"SplashFrame",
                  [](Form& f) {
                      f.setClientSize(300, 200);
                      f.setBorderless(true);
                      f.setStayOnTop(true);
                      f.setCloseIcon(false);
                      f.setCloseIcon(true);
                  }}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

// A window that is created, configured, hidden and deleted without ever being shown must never add
// a top-level widget.
TEST_F(LazyWidgets, AWindowNeverShownMakesNoWidgetsAndGoesCleanly)
{
    const qsizetype before = QApplication::topLevelWidgets().size();
    auto* w = new Window;
    w->setCaption("Справка");
    w->setClientSize(300, 200);
    w->setCloseIcon(false);
    w->Edit1->setText("7");
    w->Status->setPanelText(0, "Готово");
    w->hide();
    EXPECT_FALSE(w->widgetMade());
    EXPECT_FALSE(w->visible());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    delete w;
    // Deferred deletions run here, so the final count also catches widgets that are deleted late.
    kvtest::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

} // namespace
