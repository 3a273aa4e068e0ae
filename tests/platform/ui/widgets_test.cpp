// The real widgets lead to the same handlers as the simulated gestures: keys
// sent to a line edit, clicks on buttons, choices in lists and menus.
#include "ui_test.h"

#include "platform/text/program_error.h"
#include "tests/support/mouse.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringListModel>
#include <QToolTip>
#include <QtTest/QTest>
#include <functional>

using namespace kv;
using kvtest::Calls;

namespace {

void key(QWidget* w, Qt::Key k, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

class RealWidgets : public kvtest::UiTest {
protected:
    RealWidgets() { w.show(); }
    Form w{"Form6"};
    Calls calls;
};

TEST_F(RealWidgets, KeysGoThroughTheKeyHandlerIntoTheText)
{
    auto* e1 = new Edit(&w, "Edit1");
    auto* e2 = new Edit(&w, "Edit2");
    installNumericFilter(*e1, decimalKeys(e2));
    e1->OnChange = calls.count("Edit1Change");
    auto* line = static_cast<QLineEdit*>(e1->widget());
    key(line, Qt::Key_1, "1");
    key(line, Qt::Key_A, "a");
    key(line, Qt::Key_Comma, ",");
    key(line, Qt::Key_Comma, ",");
    key(line, Qt::Key_5, "5");
    EXPECT_EQ(e1->text(), "1,5");
    EXPECT_EQ(line->text(), "1,5");
    EXPECT_EQ(calls["Edit1Change"], 3);
    key(line, Qt::Key_Backspace);
    EXPECT_EQ(e1->text(), "1,");
    key(line, Qt::Key_Return, "\r");
    EXPECT_TRUE(e2->focused());
    EXPECT_EQ(e1->text(), "1,");
}

// Ctrl+V passes the key handler by; a pasted text the change handler refuses is put
// back in the control and in the widget, while a refused typed character stays.
TEST_F(RealWidgets, ARefusedPasteIsPutBackATypedCharacterStays)
{
    auto* e1 = new Edit(&w, "Edit1", "12");
    e1->OnChange = [e1] {
        if (e1->text().contains('x'))
            throw ProgramError("'" + e1->text() + "' не является правильным числом");
    };
    auto* line = static_cast<QLineEdit*>(e1->widget());
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason); // the user clicks into the field
    QCoreApplication::sendEvent(line, &focusIn);
    QGuiApplication::clipboard()->setText("1x");
    line->selectAll();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(line, &paste);
    EXPECT_EQ(e1->text(), "12");
    EXPECT_EQ(line->text(), "12");
    EXPECT_EQ(sink().texts(), QStringList{"'1x' не является правильным числом"});

    QGuiApplication::clipboard()->setText("34");
    line->selectAll();
    QCoreApplication::sendEvent(line, &paste);
    EXPECT_EQ(e1->text(), "34");

    sink().clear();
    line->end(false);
    key(line, Qt::Key_X, "x");
    EXPECT_EQ(e1->text(), "34x");
    EXPECT_EQ(line->text(), "34x");
    EXPECT_EQ(sink().texts(), QStringList{"'34x' не является правильным числом"});
}

// A line edit holds text of any length, whether it comes from code or from the keys.
TEST_F(RealWidgets, LongTextIsKeptWhole)
{
    auto* fromCode = new Edit(&w, "Edit1", QString(40000, 'a'));
    EXPECT_EQ(static_cast<QLineEdit*>(fromCode->widget())->text().size(), 40000);
    fromCode->setText(QString(50000, 'b'));
    EXPECT_EQ(static_cast<QLineEdit*>(fromCode->widget())->text().size(), 50000);

    auto* typed = new Edit(&w, "Edit2", QString(32767, 'c'));
    auto* line = static_cast<QLineEdit*>(typed->widget());
    line->end(false);
    key(line, Qt::Key_D, "d");
    EXPECT_EQ(typed->text().size(), 32768);
    EXPECT_EQ(line->text().size(), 32768);
}

// Read-only fields look read-only: the window's colour behind the text, whether set
// before or after the widget exists; a colour the window chose stays.
TEST_F(RealWidgets, ReadOnlyFieldsShowTheWindowColour)
{
    auto* early = new Edit(&w, "Edit1");
    early->setReadOnly(true);
    auto* late = new Edit(&w, "Edit2");
    auto* memo = new Memo(&w, "Memo1");
    auto* coloured = new Edit(&w, "Edit3");
    coloured->setColor(Qt::yellow);
    auto base = [](Control* c) { return c->widget()->palette().color(QPalette::Base); };
    const QPalette plain = QApplication::palette(late->widget());
    ASSERT_NE(plain.color(QPalette::Base), plain.color(QPalette::Window));
    EXPECT_EQ(base(early), plain.color(QPalette::Window));
    EXPECT_EQ(base(late), plain.color(QPalette::Base));
    late->setReadOnly(true);
    memo->setReadOnly(true);
    coloured->setReadOnly(true);
    EXPECT_EQ(base(late), plain.color(QPalette::Window));
    EXPECT_EQ(base(memo), QApplication::palette(memo->widget()).color(QPalette::Window));
    EXPECT_EQ(base(coloured), QColor(Qt::yellow));
    late->setReadOnly(false);
    EXPECT_EQ(base(late), plain.color(QPalette::Base));
    EXPECT_TRUE(static_cast<QLineEdit*>(early->widget())->isReadOnly());
}

TEST_F(RealWidgets, ButtonsAndBoxes)
{
    auto* b = new Button(&w, "Button1", "Расчет");
    auto* c = new CheckBox(&w, "CheckBox1", "год");
    auto* r1 = new RadioButton(&w, "RadioButton1", "на подаче");
    auto* r2 = new RadioButton(&w, "RadioButton2", "на перемычке");
    b->OnClick = calls.count("Button1Click");
    c->OnClick = calls.count("CheckBox1Click");
    r1->OnClick = calls.count("RadioButton1Click");
    r2->OnClick = calls.count("RadioButton2Click");
    r1->setChecked(true);
    static_cast<QPushButton*>(b->widget())->click();
    static_cast<QCheckBox*>(c->widget())->click();
    static_cast<QRadioButton*>(r1->widget())->click(); // already checked: stays, no handler
    static_cast<QRadioButton*>(r2->widget())->click();
    EXPECT_EQ(calls["Button1Click"], 1);
    EXPECT_EQ(calls["CheckBox1Click"], 1);
    EXPECT_TRUE(c->checked());
    EXPECT_EQ(calls["RadioButton1Click"], 1);
    EXPECT_EQ(calls["RadioButton2Click"], 1);
    EXPECT_FALSE(static_cast<QRadioButton*>(r1->widget())->isChecked());
    EXPECT_TRUE(static_cast<QRadioButton*>(r2->widget())->isChecked());
    EXPECT_EQ(w.activeControl(), r2);
}

TEST_F(RealWidgets, ListChoices)
{
    auto* combo = new ComboBox(&w, "ComboBox1", ComboStyle::DropDownList);
    auto* list = new ListBox(&w, "ListBox1");
    auto* track = new TrackBar(&w, "TrackBar1");
    combo->setItems({"095/70", "105/70", "150/70"});
    list->setItems({"Дом", "Школа"});
    track->setRange(50, 200);
    combo->OnChange = calls.count("ComboBox1Change");
    list->OnClick = calls.count("ListBox1Click");
    list->OnDblClick = calls.count("ListBox1DblClick");
    track->OnChange = calls.count("TrackBar1Change");

    emit static_cast<QComboBox*>(combo->widget())->activated(1);
    EXPECT_EQ(combo->text(), "105/70");
    auto* lw = static_cast<QAbstractItemView*>(list->widget());
    emit lw->clicked(lw->model()->index(1, 0));
    EXPECT_EQ(list->itemIndex(), 1);
    lw->setCurrentIndex(lw->model()->index(0, 0)); // as the arrow keys move it
    EXPECT_EQ(list->itemIndex(), 0);
    emit lw->doubleClicked(lw->model()->index(0, 0)); // Qt sends no click for the release that ends it
    static_cast<QSlider*>(track->widget())->setValue(120);
    EXPECT_EQ(track->position(), 120);
    EXPECT_EQ(calls["ComboBox1Change"], 1);
    EXPECT_EQ(calls["ListBox1Click"], 2);
    EXPECT_EQ(calls["ListBox1DblClick"], 1);
    EXPECT_EQ(calls["TrackBar1Change"], 1);
}

// Real presses and releases through the window system: a double-click runs OnClick
// (its first release) and OnDblClick on the line under the mouse, and the next
// click or double-click on another line is that line's, however many came before.
TEST_F(RealWidgets, MouseDoubleClicksTakeTheLineUnderTheMouse)
{
    w.setClientSize(320, 220);
    auto* list = new ListBox(&w, "ListBox1");
    list->setBounds(8, 8, 300, 200);
    list->setItems({"Дом", "Школа", "Больница"});
    std::vector<QString> clicked;
    std::vector<QString> doubleClicked;
    list->OnClick = [&] { clicked.push_back(list->selectedText()); };
    list->OnDblClick = [&] { doubleClicked.push_back(list->selectedText()); };

    kvtest::mouseDoubleClick(*list, "Дом");
    EXPECT_EQ(clicked, (std::vector<QString>{"Дом"}));
    EXPECT_EQ(doubleClicked, (std::vector<QString>{"Дом"}));
    kvtest::mouseDoubleClick(*list, "Больница");
    kvtest::mouseDoubleClick(*list, "Школа");
    EXPECT_EQ(doubleClicked, (std::vector<QString>{"Дом", "Больница", "Школа"}));
    kvtest::mouseClick(*list, "Дом");
    EXPECT_EQ(list->itemIndex(), 0);
    EXPECT_EQ(clicked, (std::vector<QString>{"Дом", "Больница", "Школа", "Дом"}));
    kvtest::mouseDoubleClick(*list, "Дом"); // the same line again
    EXPECT_EQ(doubleClicked, (std::vector<QString>{"Дом", "Больница", "Школа", "Дом"}));
    EXPECT_TRUE(sink().empty());
}

// Status panels never cut a text silently: a panel too narrow keeps the beginning it
// is told to keep (a document's name) and gives up the middle of the rest (its folder),
// or else its end; stacked panels each have the bar's whole width, one per line.
TEST_F(RealWidgets, StatusPanelsKeepTheNameAndLoseTheMiddleOfTheFolder)
{
    w.setClientSize(760, 100); // two panels side by side, about 380 pixels each
    auto* bar = new StatusBar(&w, "StatusBar1", 2);
    const QString head = "Отчет ГВС.rtf записан в папку ";
    const QString folder = "/home/auditor/Документы/Энергоаудит/Объекты/Казань/Жилые дома/KVETO/Doc";
    const QString object = "Выбран потребитель - " + QString("Жилой дом ").repeated(12);
    bar->setPanelText(0, object);
    bar->setPanelText(1, head + folder, int(head.size()));
    kvtest::processEvents();
    const QList<QLabel*> labels = bar->widget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    QLabel* note = labels[0]->toolTip() == object ? labels[1] : labels[0];
    QLabel* first = note == labels[0] ? labels[1] : labels[0];
    EXPECT_EQ(bar->panelText(1), head + folder);
    EXPECT_EQ(note->toolTip(), head + folder);
    EXPECT_TRUE(note->text().startsWith(head)) << note->text().toStdString();
    EXPECT_TRUE(note->text().endsWith("KVETO/Doc")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QChar(0x2026)));
    EXPECT_TRUE(first->text().endsWith(QChar(0x2026))) << first->text().toStdString();
    EXPECT_GE(note->width(), first->fontMetrics().horizontalAdvance(note->text()));

    // Stacked, the note has a line of its own as wide as the bar.
    Form stacked("Form7");
    stacked.setClientSize(420, 100);
    auto* two = new StatusBar(&stacked, "StatusBar1", 2);
    two->setStacked(true);
    two->setPanelText(0, "Выбран потребитель - Дом");
    two->setPanelText(1, head + "/tmp/Doc", int(head.size()));
    stacked.show();
    kvtest::processEvents();
    const QList<QLabel*> lines = two->widget()->findChildren<QLabel*>();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[0]->y(), lines[1]->y());
    EXPECT_EQ(lines[0]->x(), lines[1]->x());
    EXPECT_EQ(lines[1]->text(), head + "/tmp/Doc");

    // Text set before the window first shows is fitted when it shows.
    Form later("Form8");
    later.setClientSize(300, 100);
    auto* hidden = new StatusBar(&later, "StatusBar1", 1);
    hidden->setPanelText(0, head + folder, int(head.size()));
    later.show();
    kvtest::processEvents();
    const QList<QLabel*> shown = hidden->widget()->findChildren<QLabel*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->text().startsWith(head)) << shown[0]->text().toStdString();
    EXPECT_TRUE(shown[0]->text().contains(QChar(0x2026))) << shown[0]->text().toStdString();
    EXPECT_GE(shown[0]->width(), shown[0]->fontMetrics().horizontalAdvance(shown[0]->text()));
}

// The focus entering a list with no chosen line chooses none: Qt marks the first
// line current then, which is not a click.
TEST_F(RealWidgets, FocusEnteringAListChoosesNoLine)
{
    auto* list = new ListBox(&w, "ListBox1");
    list->setItems({"Дом", "Школа"});
    list->OnClick = calls.count("ListBox1Click");
    auto* lw = static_cast<QAbstractItemView*>(list->widget());
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(lw, &in);
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(calls["ListBox1Click"], 0);
    lw->setCurrentIndex(lw->model()->index(1, 0)); // the arrow keys afterwards do choose
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(calls["ListBox1Click"], 1);
}

// Keys move the chosen line as clicks do (each move runs OnClick) and the list scrolls
// so the chosen line stays in sight.
TEST_F(RealWidgets, KeysChooseLinesAndKeepThemInSight)
{
    w.setClientSize(320, 220);
    auto* list = new ListBox(&w, "ListBox1");
    list->setBounds(8, 8, 300, 200);
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString("Объект %1").arg(i);
    list->setItems(lines);
    list->OnClick = calls.count("ListBox1Click");
    auto* lw = static_cast<QAbstractItemView*>(list->widget());
    kvtest::processEvents();
    list->setItemIndex(0);
    int page = 0;
    const std::pair<Qt::Key, std::function<bool(int)>> steps[] = {
        {Qt::Key_Down, [](int i) { return i == 1; }},
        {Qt::Key_Up, [](int i) { return i == 0; }},
        {Qt::Key_End, [](int i) { return i == 99; }},
        {Qt::Key_Up, [](int i) { return i == 98; }},
        {Qt::Key_Home, [](int i) { return i == 0; }},
        {Qt::Key_PageDown, [&page](int i) { page = i; return i > 1 && i < 20; }},
        {Qt::Key_PageDown, [&page](int i) { return i == 2 * page; }},
        {Qt::Key_PageUp, [&page](int i) { return i == page; }},
    };
    int moves = 0;
    for (const auto& [k, expected] : steps) {
        SCOPED_TRACE(k);
        QTest::keyClick(lw, k);
        EXPECT_EQ(calls["ListBox1Click"], ++moves);
        const int i = list->itemIndex();
        EXPECT_TRUE(expected(i)) << i;
        EXPECT_EQ(lw->currentIndex().row(), i);
        EXPECT_TRUE(lw->viewport()->rect().contains(lw->visualRect(lw->currentIndex()))) << i;
    }
    EXPECT_TRUE(sink().empty());
}

// A line wider than the list shows whole in its tooltip; a line that fits has none.
TEST_F(RealWidgets, ALineTooLongForTheListShowsWholeInItsTooltip)
{
    w.setClientSize(220, 220);
    auto* list = new ListBox(&w, "ListBox1");
    list->setBounds(8, 8, 200, 200);
    const QString longName = "Жилой дом " + QString("на улице Ленина ").repeated(6) + "д. 5";
    list->setItems({"Дом", longName});
    auto* lw = static_cast<QAbstractItemView*>(list->widget());
    kvtest::processEvents();
    auto tooltipOf = [lw](int row) {
        const QPoint at = lw->visualRect(lw->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, lw->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(lw->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipOf(0), "");
    EXPECT_EQ(tooltipOf(1), longName);
    QToolTip::hideText();
}

// A line's place follows from its number: putting a line in or taking one out of a
// long list, and painting it again, asks the model about the lines in sight only,
// as many times for thirty thousand lines as for three hundred.
TEST_F(RealWidgets, AChangedListAsksOnlyAboutTheLinesInSight)
{
    class Counted : public QStringListModel {
    public:
        using QStringListModel::QStringListModel;
        QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
        {
            ++asked;
            return QStringListModel::index(row, column, parent);
        }
        QVariant data(const QModelIndex& index, int role) const override
        {
            ++asked;
            return QStringListModel::data(index, role);
        }
        mutable int asked = 0;
    };
    w.setClientSize(320, 220);
    auto asked = [this](int count) {
        auto* list = new ListBox(&w, QString("ListBox%1").arg(count));
        list->setBounds(8, 8, 300, 200);
        auto* lw = static_cast<QAbstractItemView*>(list->widget());
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QString("Объект %1").arg(i);
        Counted model(lines);
        lw->setModel(&model);
        kvtest::processEvents();
        model.asked = 0;
        model.insertRows(count / 2, 1);
        model.removeRows(count / 3, 1);
        model.insertRows(1, 1);
        lw->viewport()->repaint();
        kvtest::processEvents();
        const int n = model.asked;
        lw->hide();
        return n;
    };
    const int few = asked(300);
    EXPECT_GT(few, 0);
    EXPECT_LT(few, 1000);
    EXPECT_EQ(asked(30000), few);
}

// A list refilled with one line more or less shows exactly the new lines, whichever
// line changed, also among equal neighbours; the chosen line is cleared as by any fill.
TEST_F(RealWidgets, RefilledListShowsTheNewLines)
{
    auto* list = new ListBox(&w, "ListBox1");
    auto* lw = static_cast<QAbstractItemView*>(list->widget());
    const QStringList fills[] = {
        {"Дом", "Школа"}, {"Баня", "Дом", "Школа"}, {"Баня", "Дом", "Клуб", "Школа"},
        {"Баня", "Дом", "Клуб", "Школа", "Ясли"}, {"Дом", "Клуб", "Школа", "Ясли"},
        {"Дом", "Клуб", "Ясли"}, {"Дом", "Клуб"}, {"Дом", "Дом", "Клуб"}, {"Дом", "Дом", "Дом", "Клуб"},
        {"Дом", "Клуб"}, {"Клуб", "Дом"}, {}, {"Дом"}, {"Дом"},
    };
    for (const QStringList& items : fills) {
        SCOPED_TRACE(items.join(", ").toStdString());
        list->setItemIndex(0);
        list->setItems(items);
        QStringList shown;
        for (int i = 0; i < lw->model()->rowCount(); ++i)
            shown << lw->model()->index(i, 0).data().toString();
        EXPECT_EQ(shown, items);
        EXPECT_EQ(list->itemIndex(), -1);
        EXPECT_FALSE(lw->currentIndex().isValid());
    }
}

TEST_F(RealWidgets, MenuActions)
{
    auto* menu = new MainMenu(&w, "MainMenu1");
    auto* n1 = new MenuItem(menu, "N1", "Потребитель");
    auto* n8 = new MenuItem(n1, "N8", "Создать объект");
    n8->OnClick = calls.count("N8Click");
    n8->action()->trigger();
    n8->setEnabled(false);
    n8->action()->trigger(); // a disabled action does not fire
    EXPECT_EQ(calls["N8Click"], 1);
    EXPECT_FALSE(n8->action()->isEnabled());
}

} // namespace
