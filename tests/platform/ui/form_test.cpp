// Windows: focus tracking without a display, the controls' own Visible and
// Enabled flags, showing, closing, modal runs, timers and the main menu.
#include "ui_test.h"

#include "platform/text/program_error.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kv;
using kvtest::Calls;

namespace {

class Window : public Form {
public:
    explicit Window(const QString& name = "Form2") : Form(name)
    {
        Edit1 = new Edit(this, "Edit1");
        Edit2 = new Edit(this, "Edit2");
        Label1 = new Label(this, "Label1", "Расход");
        Button1 = new Button(this, "Button1", "Далее");
        GroupBox1 = new GroupBox(this, "GroupBox1", "СТЕНА");
        Button2 = new Button(GroupBox1, "Button2", "Выход");
        for (Edit* e : {Edit1, Edit2}) {
            e->OnEnter = calls.count(e->name().toStdString() + "Enter");
            e->OnExit = calls.count(e->name().toStdString() + "Exit");
        }
        Button1->OnClick = calls.count("Button1Click");
        Button2->OnClick = calls.count("Button2Click");
        Label1->OnClick = calls.count("Label1Click");
    }
    Calls calls;
    Edit* Edit1;
    Edit* Edit2;
    Label* Label1;
    Button* Button1;
    GroupBox* GroupBox1;
    Button* Button2;
};

class Focus : public kvtest::UiTest {};

TEST_F(Focus, SetFocusFromCodeIsTrackedWithoutADisplay)
{
    Window w;
    w.show();
    w.Edit1->setFocus();
    EXPECT_TRUE(w.Edit1->focused());
    EXPECT_EQ(w.activeControl(), w.Edit1);
    w.Edit2->setFocus();
    EXPECT_FALSE(w.Edit1->focused());
    EXPECT_TRUE(w.Edit2->focused());
    EXPECT_EQ(w.calls.order, (std::vector<std::string>{"Edit1Enter", "Edit1Exit", "Edit2Enter"}));
    w.Edit2->setFocus(); // already there: nothing runs
    EXPECT_EQ(w.calls.order.size(), 3u);
}

TEST_F(Focus, FocusGivenToAHiddenWindowCountsOnceItIsShown)
{
    Window w;
    w.Edit2->setFocus();
    EXPECT_EQ(w.activeControl(), w.Edit2);
    EXPECT_FALSE(w.Edit2->focused());
    w.show();
    EXPECT_TRUE(w.Edit2->focused());
}

TEST_F(Focus, OnlyTheActiveWindowHoldsTheFocus)
{
    Window a("Form55"), b("Form57");
    a.show();
    b.show();
    a.Edit1->setFocus(); // activates a
    EXPECT_EQ(Form::focusedForm(), &a);
    b.Edit2->setFocus();
    EXPECT_EQ(Form::focusedForm(), &b);
    EXPECT_FALSE(a.Edit1->focused());
    EXPECT_EQ(a.activeControl(), a.Edit1); // the window still remembers it
    EXPECT_TRUE(b.Edit2->focused());
    b.hide();
    EXPECT_TRUE(a.Edit1->focused());
    EXPECT_FALSE(b.Edit2->focused());
}

TEST_F(Focus, AHiddenOrDisabledControlHasNoFocus)
{
    Window w;
    w.show();
    w.Button2->setFocus();
    EXPECT_TRUE(w.Button2->focused());
    w.GroupBox1->setEnabled(false);
    EXPECT_FALSE(w.Button2->focused());
    w.GroupBox1->setEnabled(true);
    w.Button2->hide();
    EXPECT_FALSE(w.Button2->focused());
    w.Button2->show();
    EXPECT_TRUE(w.Button2->focused());
}

TEST_F(Focus, UserGesturesMoveTheFocus)
{
    Window w;
    w.show();
    w.Edit2->typeText("5");
    EXPECT_TRUE(w.Edit2->focused());
    w.Button1->userClick();
    EXPECT_EQ(w.activeControl(), w.Button1);
    w.Label1->userClick(); // a label takes no focus
    EXPECT_EQ(w.activeControl(), w.Button1);
    EXPECT_EQ(w.calls["Label1Click"], 1);
    w.Edit1->userFocus();
    EXPECT_TRUE(w.Edit1->focused());
}

TEST_F(Focus, AnErrorLeavingAFieldKeepsTheFocusAndStopsTheClick)
{
    Window w;
    w.show();
    w.Edit1->setFocus();
    w.Edit1->OnExit = [] { throw ProgramError("Введены не все параметры"); };
    EXPECT_TRUE(w.Button1->userClick());
    EXPECT_EQ(w.calls["Button1Click"], 0);
    EXPECT_EQ(w.activeControl(), w.Edit1);
    EXPECT_EQ(sink().texts(), QStringList{"Введены не все параметры"});
}

// ---- Visible and Enabled ------------------------------------------------------------

struct ReachCase {
    const char* name;
    std::function<void(Window&)> act;
    bool button2Visible;
    bool button2Enabled;
    bool reachable;
};

class Reach : public kvtest::UiTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, OwnFlagsAndWhatTheUserCanClick)
{
    const ReachCase& c = GetParam();
    Window w;
    w.show();
    c.act(w);
    EXPECT_EQ(w.Button2->visible(), c.button2Visible);
    EXPECT_EQ(w.Button2->enabled(), c.button2Enabled);
    EXPECT_EQ(w.Button2->reachable(), c.reachable);
    EXPECT_EQ(w.Button2->userClick(), c.reachable);
    EXPECT_EQ(w.calls["Button2Click"], c.reachable ? 1 : 0);
    // A click from code looks at the button's own flags only.
    w.calls = Calls();
    w.Button2->click();
    EXPECT_EQ(w.calls["Button2Click"], (c.button2Visible && c.button2Enabled) ? 1 : 0);
}

const ReachCase reachCases[] = {
    {"Shown", [](Window&) {}, true, true, true},
    {"WindowHidden", [](Window& w) { w.hide(); }, true, true, false},
    {"GroupHidden", [](Window& w) { w.GroupBox1->hide(); }, true, true, false},
    {"GroupDisabled", [](Window& w) { w.GroupBox1->setEnabled(false); }, true, true, false},
    {"ButtonHidden", [](Window& w) { w.Button2->hide(); }, false, true, false},
    {"ButtonDisabled", [](Window& w) { w.Button2->setEnabled(false); }, true, false, false},
    {"HiddenThenShownWhileWindowHidden",
     [](Window& w) {
         w.hide();
         w.Button2->hide();
         w.Button2->show();
         w.show();
     },
     true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Controls, Reach, ::testing::ValuesIn(reachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

class Flags : public kvtest::UiTest {};

TEST_F(Flags, VisibleIsTheControlsOwnFlagWhetherOrNotTheWindowIsShown)
{
    Window w; // never shown
    EXPECT_FALSE(w.visible());
    EXPECT_TRUE(w.Edit1->visible());
    EXPECT_FALSE(w.Edit1->widget()->isVisible()); // Qt's view: the window is hidden
    w.Edit1->hide();
    EXPECT_FALSE(w.Edit1->visible());
    w.Edit1->show();
    EXPECT_TRUE(w.Edit1->visible());
    w.GroupBox1->hide();
    EXPECT_TRUE(w.Button2->visible());
    w.show();
    EXPECT_TRUE(w.Edit1->widget()->isVisible());
    EXPECT_FALSE(w.Button2->widget()->isVisible()); // inside the hidden group box
}

// An auto-sized label is as large as its text was when the text was given, with
// the font it had then; bounds given in code win.
TEST_F(Flags, ALabelIsSizedToItsText)
{
    const QString text = "Расход тепла";
    const QString longer = "Расход тепла на отопление здания";
    auto textSize = [](const QString& t) {
        QLabel ref(t);
        ref.setTextFormat(Qt::PlainText);
        ref.adjustSize();
        return ref.size();
    };
    struct Case {
        const char* what;
        std::function<void(Form&, Label&, GroupBox&)> act;
        QRect expected; // empty: at (0, 0) with the size below
        QSize size;
    };
    const Case cases[] = {
        {"as made", [](Form&, Label&, GroupBox&) {}, {}, textSize(text)},
        {"bounds read before showing", [&](Form&, Label& l, GroupBox&) { EXPECT_EQ(l.bounds().size(), textSize(text)); },
         {}, textSize(text)},
        {"bounds given", [](Form&, Label& l, GroupBox&) { l.setBounds(5, 6, 300, 20); }, QRect(5, 6, 300, 20), {}},
        {"caption changed", [&](Form&, Label& l, GroupBox&) { l.setCaption(longer); }, {}, textSize(longer)},
        {"made bold afterwards", [](Form&, Label& l, GroupBox&) { l.setBold(true); }, {}, textSize(text)},
        {"box made bold afterwards", [](Form&, Label&, GroupBox& g) { g.setBold(true); }, {}, textSize(text)},
    };
    for (const Case& c : cases) {
        Form w("Form2");
        auto* box = new GroupBox(&w, "GroupBox1", "СТЕНА");
        box->setBounds(0, 0, 400, 200);
        auto* label = new Label(box, "Label1", text);
        c.act(w, *label, *box);
        w.show();
        const QRect seen = label->widget()->geometry();
        if (c.expected.isEmpty())
            EXPECT_EQ(seen, QRect(QPoint(0, 0), c.size)) << c.what;
        else
            EXPECT_EQ(seen, c.expected) << c.what;
        EXPECT_EQ(label->bounds(), seen) << c.what;
    }

    // A caption changed while the window is seen resizes the label at once.
    Form w("Form2");
    auto* label = new Label(&w, "Label1", text);
    w.show();
    label->setCaption(longer);
    EXPECT_EQ(label->widget()->size(), textSize(longer));
}

// A button given no bounds is as large as its caption, as Qt sizes a widget shown
// without a size; bounds given in code win. Shown again after being hidden, it
// fits its caption of then.
TEST_F(Flags, AButtonWithoutBoundsFitsItsCaption)
{
    auto fitting = [](const QString& caption) { return QPushButton(caption).sizeHint(); };
    {
        Form w("Form2");
        auto* free = new Button(&w, "Button1", "Далее");
        auto* placed = new Button(&w, "Button2", "Выход");
        placed->setBounds(10, 20, 90, 25);
        auto* renamed = new Button(&w, "Button3", "Да");
        renamed->setCaption("Сохранить как шаблон"); // the size was taken for "Да"
        EXPECT_EQ(free->bounds().size(), fitting("Далее"));
        w.show();
        EXPECT_EQ(free->widget()->size(), fitting("Далее"));
        EXPECT_EQ(placed->widget()->geometry(), QRect(10, 20, 90, 25));
        EXPECT_EQ(renamed->widget()->size(), fitting("Да"));
        renamed->hide();
        renamed->show();
        EXPECT_EQ(renamed->widget()->size(), fitting("Сохранить как шаблон"));
    }
    // Made on a window already seen: sized at once.
    Form w("Form2");
    w.show();
    auto* late = new Button(&w, "Button1", "Далее");
    EXPECT_EQ(late->widget()->size(), fitting("Далее"));
}

// ---- Showing and closing ------------------------------------------------------------------

class Windows : public kvtest::UiTest {};

TEST_F(Windows, ShowHideAndClose)
{
    Window w;
    Calls c;
    w.OnShow = c.count("FormShow");
    w.OnClose = c.count("FormClose");
    w.setCaption("Выбор параметров микроклимата");
    EXPECT_EQ(w.caption(), "Выбор параметров микроклимата");
    w.show();
    w.show();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(c["FormShow"], 1);
    w.hide();
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(c["FormClose"], 0);
    w.show();
    w.close();
    EXPECT_FALSE(w.visible());
    EXPECT_FALSE(w.widget()->isVisible());
    EXPECT_EQ(c["FormShow"], 2);
    EXPECT_EQ(c["FormClose"], 1);
}

// The windows name an installed family instead of the generic sans serif, only to
// spare the font matching: the text must come out in the very font it did before.
TEST_F(Windows, TextIsDrawnInTheFontTheGenericSansSerifStandsFor)
{
    Window w;
    QFont generic = QApplication::font();
    generic.setFamilies({QStringLiteral("Sans Serif")});
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QFontInfo(generic).family());
    EXPECT_EQ(QFontInfo(QApplication::font()).pointSizeF(), QFontInfo(generic).pointSizeF());
}

TEST_F(Windows, AWindowWithoutCloseIconIsLeftOnlyThroughItsButtons)
{
    Window w;
    w.Button2->setCaption("Сохранить"); // no way out of its own
    Calls c;
    w.OnClose = c.count("FormClose");
    w.setCloseIcon(false);
    w.show();
    // The frame is asked for a title alone: no close icon, and no system menu or
    // minimize/maximize button that would bring one back.
    const Qt::WindowFlags flags = w.widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint))
        << std::hex << unsigned(flags);
    EXPECT_FALSE(w.userClose());
    EXPECT_FALSE(w.widget()->close()); // the frame's close request is refused
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(c["FormClose"], 0);
    w.Button1->OnClick = [&] { w.close(); };
    w.Button1->userClick();
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(c["FormClose"], 1);
}

// The close icon asks the window first; a window that says no stays, with nothing
// of it closed. Closing from code never asks.
TEST_F(Windows, TheCloseIconAsksTheWindowFirst)
{
    Window w;
    w.Button2->setCaption("Сохранить"); // no way out of its own
    Calls c;
    w.OnClose = c.count("FormClose");
    bool answer = false;
    int asked = 0;
    w.OnCloseQuery = [&] {
        ++asked;
        return answer;
    };
    w.show();
    EXPECT_TRUE(w.userClose());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(c["FormClose"], 0);
    answer = true;
    EXPECT_TRUE(w.userClose());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(c["FormClose"], 1);
    w.show();
    w.close();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(w.visible());
}

TEST_F(Windows, EnterAndEscapeAnswerWithTheDefaultAndCancelButtons)
{
    Window w;
    w.setDefaultButton(w.Button1);
    w.setCancelButton(w.Button2);
    EXPECT_TRUE(w.Button1->isDefault());
    EXPECT_FALSE(w.userDialogKey(QChar(u'\r'))); // not shown
    w.show();
    EXPECT_TRUE(static_cast<QPushButton*>(w.Button1->widget())->isDefault());

    // Typed into a field whose key handler leaves them alone.
    w.Edit1->typeText("12\r");
    EXPECT_EQ(w.Edit1->text(), "12");
    EXPECT_EQ(w.calls["Button1Click"], 1);
    w.Edit1->typeText(QString(QChar(27)));
    EXPECT_EQ(w.calls["Button2Click"], 1);

    // A key handler that gives Enter a role of its own keeps it.
    w.Edit2->OnKeyPress = [](QChar& k) {
        if (k == QChar(u'\r'))
            k = kv::noKey;
    };
    w.Edit2->typeText("\r");
    EXPECT_EQ(w.calls["Button1Click"], 1);

    // Real keys: in a field, and on a focused button (which lets them pass to the window).
    auto press = [](QWidget* target, Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Escape ? QString(QChar(27)) : QString("\r"));
        QCoreApplication::sendEvent(target, &e);
    };
    press(w.Edit1->widget(), Qt::Key_Return);
    EXPECT_EQ(w.calls["Button1Click"], 2);
    press(w.Button2->widget(), Qt::Key_Enter);
    EXPECT_EQ(w.calls["Button1Click"], 3);
    press(w.Button1->widget(), Qt::Key_Escape);
    EXPECT_EQ(w.calls["Button2Click"], 2);

    // A disabled default button answers nothing; a window without one neither, nor
    // Escape one without a way out.
    w.Button1->setEnabled(false);
    EXPECT_FALSE(w.userDialogKey(QChar(u'\r')));
    EXPECT_EQ(w.calls["Button1Click"], 3);
    Window other("Form3");
    other.Button2->setCaption("Сохранить");
    other.show();
    other.Edit1->typeText("\r");
    EXPECT_FALSE(other.userDialogKey(QChar(27)));
    EXPECT_EQ(other.calls["Button1Click"], 0);
    EXPECT_EQ(other.calls["Button2Click"], 0);
}

// A window's way out ("Выход", or the button it declares) is pressed by Escape and by
// the close icon, which the window is given even where it was made without one: they
// leave as it leaves and ask what it asks.
TEST_F(Windows, EscapeAndTheCloseIconPressTheWayOut)
{
    Window w;
    w.setCloseIcon(false);
    w.Button2->OnClick = [&w] {
        w.calls.count("Button2Click")();
        if (w.Edit1->text().isEmpty())
            w.close();
    };
    w.Edit1->setText("7"); // the window's "Выход" keeps it open while it holds a figure
    w.show();
    EXPECT_EQ(w.leaveButton(), w.Button2);
    EXPECT_TRUE(w.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.userClose());
    EXPECT_EQ(w.calls["Button2Click"], 1);
    EXPECT_TRUE(w.visible());
    w.Edit1->typeText(QString(QChar(27)));
    EXPECT_EQ(w.calls["Button2Click"], 2);
    EXPECT_FALSE(w.widget()->close()); // the frame's close request: the window closes itself
    EXPECT_EQ(w.calls["Button2Click"], 3);
    EXPECT_TRUE(w.visible());
    w.Edit1->setText("");
    EXPECT_TRUE(w.userClose());
    EXPECT_EQ(w.calls["Button2Click"], 4);
    EXPECT_FALSE(w.visible());

    // A way out that reads otherwise is declared; a cancel button is one.
    Window other("Form3");
    other.setLeaveButton(other.Button1);
    other.show();
    EXPECT_TRUE(other.userClose());
    EXPECT_TRUE(other.userDialogKey(QChar(27)));
    EXPECT_EQ(other.calls["Button1Click"], 2);
    EXPECT_EQ(other.calls["Button2Click"], 0);
    Window third("Form4");
    third.setCancelButton(third.Button1);
    third.show();
    EXPECT_EQ(third.leaveButton(), third.Button1);

    // A way out the window hides is not pressed: the close icon does what it did.
    Window hidden("Form5");
    hidden.Button2->hide();
    hidden.setCloseIcon(false);
    hidden.show();
    EXPECT_FALSE(hidden.userClose());
    EXPECT_FALSE(hidden.userDialogKey(QChar(27)));
    EXPECT_EQ(hidden.calls["Button2Click"], 0);
    EXPECT_TRUE(hidden.visible());
}

TEST_F(Windows, AStretchedControlFollowsTheEnlargedWindow)
{
    Form w("Form7");
    w.setClientSize(200, 120);
    auto* list = new ListBox(&w, "ListBox1");
    list->setBounds(8, 8, 184, 100);
    auto* edit = new Edit(&w, "Edit1");
    edit->setBounds(8, 110, 60, 8);
    w.stretchWithWindow(list);
    w.show();
    w.widget()->resize(w.widget()->width() + 150, w.widget()->height() + 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->bounds(), QRect(8, 8, 334, 180));
    EXPECT_EQ(edit->bounds(), QRect(8, 110, 60, 8)); // the others stay as placed
    w.widget()->resize(w.widget()->width() - 150, w.widget()->height() - 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->bounds(), QRect(8, 8, 184, 100));
}

TEST_F(Windows, TheFrameClosesAWindowWithItsIcon)
{
    Window w;
    w.Button2->setCaption("Сохранить"); // no way out of its own
    Calls c;
    w.OnClose = c.count("FormClose");
    w.show();
    EXPECT_TRUE(w.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    w.widget()->close();
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(c["FormClose"], 1);
}

TEST_F(Windows, ModalRunEndsWithTheButtonsResultAndBlocksOtherWindows)
{
    Window main("Form1"), dialog("Form63");
    main.show();
    dialog.Button1->setModalResult(ModalResult::Yes);
    bool mainReachable = true;
    QTimer::singleShot(0, [&] {
        mainReachable = main.Button1->reachable() || main.Button1->userClick();
        dialog.Button1->userClick();
    });
    EXPECT_EQ(dialog.showModal(), ModalResult::Yes);
    EXPECT_FALSE(mainReachable);
    EXPECT_EQ(dialog.calls["Button1Click"], 1);
    EXPECT_EQ(main.calls["Button1Click"], 0);
    EXPECT_FALSE(dialog.visible());
    EXPECT_TRUE(main.Button1->reachable());

    QTimer::singleShot(0, [&] { dialog.close(); });
    EXPECT_EQ(dialog.showModal(), ModalResult::Cancel);
}

TEST_F(Windows, AModalResultIsGivenEvenWhenTheHandlerStops)
{
    Window dialog("Form44");
    dialog.Button2->setModalResult(ModalResult::No);
    dialog.Button2->OnClick = [] { throw ProgramError("Ошибка ввода-вывода"); };
    QTimer::singleShot(0, [&] { dialog.Button2->userClick(); });
    EXPECT_EQ(dialog.showModal(), ModalResult::No);
    EXPECT_EQ(sink().texts(), QStringList{"Ошибка ввода-вывода"});
}

TEST_F(Windows, ComponentsAreFoundByName)
{
    Window w;
    EXPECT_EQ(w.find<Edit>("Edit2"), w.Edit2);
    EXPECT_EQ(w.find<Button>("Edit2"), nullptr);
    EXPECT_EQ(w.findComponent("Edit99"), nullptr);
    EXPECT_EQ(w.find<Edit>(numbered("Edit", 2)), w.Edit2);
    EXPECT_EQ(numbered("Label", 107), "Label107");
    EXPECT_EQ(numbered("Edit", -3), "Edit-3");
    EXPECT_EQ(w.GroupBox1->children(), std::vector<Control*>{w.Button2});
    // A name given as text is the same text whichever window gives it.
    Window other;
    EXPECT_EQ(other.Edit2->name(), w.Edit2->name());
    EXPECT_EQ(w.Edit2->name(), "Edit2");
}

// ---- Timers -----------------------------------------------------------------------------

class Timers : public kvtest::UiTest {};

TEST_F(Timers, ATickRunsTheHandlerOnlyWhileEnabled)
{
    Window w;
    auto* t = new Timer(&w, "Timer1", 1000, false);
    Calls c;
    t->OnTimer = c.count("Timer1Timer");
    EXPECT_FALSE(t->fire());
    t->setEnabled(true);
    EXPECT_TRUE(t->fire());
    EXPECT_EQ(c["Timer1Timer"], 1);
    t->OnTimer = [] { throw ProgramError("Не удается открыть файл"); };
    t->fire();
    EXPECT_EQ(sink().texts(), QStringList{"Не удается открыть файл"});
}

TEST_F(Timers, ABoxClosesAndReleasesItselfOnItsFirstTick)
{
    auto* box = new Form("AboutBox");
    auto* timer = new Timer(box, "Timer1", 20);
    timer->OnTimer = [box] {
        box->close();
        box->release();
    };
    box->setBorderless(true);
    box->setStayOnTop(true);
    box->show();
    QPointer<QWidget> alive(box->widget());
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!alive)
            loop.quit();
    });
    watch.start(5);
    // The tick comes when the machine gets to it; the bound only ends a run where it
    // never does.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(Form::focusedForm(), nullptr);
}

// ---- Main menu ----------------------------------------------------------------------------

class Menus : public kvtest::UiTest {
protected:
    Menus()
    {
        MainMenu1 = new MainMenu(&w, "MainMenu1");
        N1 = new MenuItem(MainMenu1, "N1", "Потребитель");
        N8 = new MenuItem(N1, "N8", "Создать объект");
        N5 = new MenuItem(MainMenu1, "N5", "Настройки");
        N25 = new MenuItem(N5, "N25", "Изменить рабочую папку");
        N7 = new MenuItem(MainMenu1, "N7", "Выход");
        for (MenuItem* m : {N8, N25, N7})
            m->OnClick = calls.count(m->name().toStdString() + "Click");
        w.show();
    }
    Window w{"Form1"};
    Calls calls;
    MainMenu* MainMenu1;
    MenuItem *N1, *N8, *N5, *N25, *N7;
};

TEST_F(Menus, ANarrowMenuBarShowsArrowsToItsHiddenItems)
{
    Form narrow("Form2");
    auto* menu = new MainMenu(&narrow, "MainMenu1");
    for (const char* caption : {"Потребитель", "Настройки", "Выход"})
        new MenuItem(menu, caption, caption);
    narrow.show();
    narrow.widget()->resize(120, 100);
    kvtest::processEvents();
    QToolButton* arrows = nullptr;
    for (QToolButton* b : narrow.widget()->findChildren<QToolButton*>())
        if (b->isVisible())
            arrows = b;
    ASSERT_NE(arrows, nullptr);
    const QImage drawn = arrows->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(drawn.isNull());
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += qAlpha(drawn.pixel(x, y)) > 128;
    EXPECT_GT(ink, 8);
}

TEST_F(Menus, ItemsAndSubmenus)
{
    EXPECT_EQ(MainMenu1->items(), (std::vector<MenuItem*>{N1, N5, N7}));
    EXPECT_EQ(N1->items(), std::vector<MenuItem*>{N8});
    EXPECT_EQ(N8->parentItem(), N1);
    EXPECT_EQ(N8->caption(), "Создать объект");
    EXPECT_TRUE(N8->userClick());
    EXPECT_TRUE(N7->userClick());
    EXPECT_EQ(calls["N8Click"], 1);
    EXPECT_EQ(calls["N7Click"], 1);
}

TEST_F(Menus, HiddenOrDisabledItemsCannotBeChosen)
{
    N25->setVisible(false);
    EXPECT_FALSE(N25->visible());
    EXPECT_FALSE(N25->userClick());
    N25->setVisible(true);
    N5->setEnabled(false);
    EXPECT_TRUE(N25->enabled());
    EXPECT_FALSE(N25->userClick());
    N5->setEnabled(true);
    w.hide();
    EXPECT_FALSE(N25->userClick());
    EXPECT_TRUE(N25->visible()); // its own flag, whatever the window
    EXPECT_EQ(calls["N25Click"], 0);
    N25->click(); // from code
    EXPECT_EQ(calls["N25Click"], 1);
}

TEST_F(Menus, AnItemsErrorIsShownAndTheProgramGoesOn)
{
    N8->OnClick = [] { throw ProgramError("Для изменения необходимо вырать потребителя из списка"); };
    EXPECT_TRUE(N8->userClick());
    EXPECT_EQ(sink().texts(), QStringList{"Для изменения необходимо вырать потребителя из списка"});
    EXPECT_TRUE(N7->userClick());
    EXPECT_EQ(calls["N7Click"], 1);
}

} // namespace
