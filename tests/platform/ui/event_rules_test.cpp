// The rules windows rely on when they drive each other's controls from code, and
// what the user's gestures run, one table row per case.
#include "ui_test.h"

#include "platform/text/program_error.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace kv;
using kvtest::Calls;

namespace {

// Builds a window with one control of each kind and counts every handler run in calls. Set-up
// values are placed before any handler is attached, so they count nothing. RadioButton1 and
// RadioGroup1 item 0 are then set with handlers attached, and calls is reset afterwards. Each case
// therefore starts at zero, with RadioButton1 checked, RadioGroup1 on item 0, Edit1 holding "12"
// and TrackBar1 at 100.
class Window : public Form {
public:
    Window() : Form("Form1")
    {
        // The starting text "12" is what EditSameText sets again to get no change, and what
        // EditTyping extends to "1234".
        Edit1 = new Edit(this, "Edit1", "12");
        Memo1 = new Memo(this, "Memo1");
        CheckBox1 = new CheckBox(this, "CheckBox1", "флажок");
        GroupBox1 = new GroupBox(this, "GroupBox1", "группа");
        RadioButton1 = new RadioButton(GroupBox1, "RadioButton1", "первый");
        RadioButton2 = new RadioButton(GroupBox1, "RadioButton2", "второй");
        RadioButton3 = new RadioButton(this, "RadioButton3", "вне группы");
        RadioGroup1 = new RadioGroup(this, "RadioGroup1", "режим");
        RadioGroup1->setItems({"по теплу (Q)", "по тем-ре (T)", "третий"});
        ComboBox1 = new ComboBox(this, "ComboBox1", ComboStyle::DropDownList);
        ComboBox1->setItems({"2012", "2013", "2014"});
        ComboBox2 = new ComboBox(this, "ComboBox2", ComboStyle::DropDown);
        ComboBox2->setItems({"arc1.zip", "arc2.zip"});
        ListBox1 = new ListBox(this, "ListBox1");
        ListBox1->setItems({"Дом", "Школа", "Больница"});
        TrackBar1 = new TrackBar(this, "TrackBar1");
        // The range 50..200 with position 100 gives TrackBarSame its unchanged value; it also lets
        // TrackBarClamped check that 500 is clamped to 200.
        TrackBar1->setRange(50, 200);
        TrackBar1->setPosition(100);
        DriveList1 = new DriveList(this, "DriveList1");
        // The cases treat "/home/user" as the drive selected at start: setting it again runs
        // nothing, and an unknown drive leaves it in place.
        DriveList1->setDrives({"/home/user", "/media/usb"});
        Button1 = new Button(this, "Button1", "Расчет");
        Label1 = new Label(this, "Label1", "назад");

        // Set-up above ran no handlers; from here on every run is counted.
        Edit1->OnChange = calls.count("Edit1Change");
        // OnKeyPress passes the key as a QChar&, so the counter returned by calls.count is wrapped
        // in a lambda that ignores the key.
        Edit1->OnKeyPress = [this](QChar&) { calls.count("Edit1KeyPress")(); };
        Memo1->OnChange = calls.count("Memo1Change");
        CheckBox1->OnClick = calls.count("CheckBox1Click");
        RadioButton1->OnClick = calls.count("RadioButton1Click");
        RadioButton2->OnClick = calls.count("RadioButton2Click");
        RadioButton3->OnClick = calls.count("RadioButton3Click");
        RadioGroup1->OnClick = calls.count("RadioGroup1Click");
        ComboBox1->OnChange = calls.count("ComboBox1Change");
        ComboBox2->OnChange = calls.count("ComboBox2Change");
        ListBox1->OnClick = calls.count("ListBox1Click");
        ListBox1->OnDblClick = calls.count("ListBox1DblClick");
        TrackBar1->OnChange = calls.count("TrackBar1Change");
        DriveList1->OnChange = calls.count("DriveList1Change");
        Button1->OnClick = calls.count("Button1Click");
        Label1->OnClick = calls.count("Label1Click");
        Label1->OnDblClick = calls.count("Label1DblClick");
        RadioButton1->setChecked(true); // counted, and cleared below
        // Item 0 is the group's starting item, which RadioGroupSameItem and RadioGroupUserSameItem
        // choose again expecting no run.
        RadioGroup1->setItemIndex(0);
        // A fresh Calls drops both the counts and the recorded order, including the runs caused by
        // the two settings above.
        calls = Calls();
    }

    // Read by the test as calls[name] for one count, calls.n for every handler that ran, and
    // calls.order for the sequence of runs.
    Calls calls;
    Edit* Edit1;
    Memo* Memo1;
    CheckBox* CheckBox1;
    GroupBox* GroupBox1;
    RadioButton* RadioButton1;
    RadioButton* RadioButton2;
    RadioButton* RadioButton3;
    RadioGroup* RadioGroup1;
    ComboBox* ComboBox1;
    ComboBox* ComboBox2;
    ListBox* ListBox1;
    TrackBar* TrackBar1;
    DriveList* DriveList1;
    Button* Button1;
    Label* Label1;
};

// One table row: a name for the test, the action, the handlers it must run with their counts, and
// an optional extra check.
struct RuleCase {
    const char* name;
    std::function<void(Window&)> act;
    std::map<std::string, int> expected; // every handler not named must not run
    // Defaulting to nullptr lets a row leave the check out; the test runs it only when set.
    std::function<void(Window&)> check = nullptr;
};

class EventRules : public kvtest::UiTest, public ::testing::WithParamInterface<RuleCase> {};

// Each row gets a fresh shown window, so runs from one row never reach another. Named handlers
// must match their counts exactly; any other handler that ran fails. The row's check runs next,
// and the sink must be empty, so a handler error that was only shown as a message still fails the
// row.
TEST_P(EventRules, RunsExactlyTheExpectedHandlers)
{
    const RuleCase& c = GetParam();
    Window w;
    w.show();
    c.act(w);
    for (const auto& [name, count] : c.expected)
        EXPECT_EQ(w.calls[name], count) << name;
    // This loop sees only names that ran, so a row may name a handler with a count of 0 without it
    // showing here.
    for (const auto& [name, count] : w.calls.n) {
        if (!c.expected.count(name)) {
            EXPECT_EQ(count, 0) << "unexpected " << name;
        }
    }
    if (c.check)
        c.check(w);
    // Printing the last text names the message that should not have been shown.
    EXPECT_TRUE(sink().empty()) << sink().last().toStdString();
}

// Examples traced through the rows: EditClearTwice runs Edit1Change once because the second clear
// finds the text already empty. EditTyping appends "3" and "4" to "12", running both handlers once
// per character. MemoSameLines counts "a\nb" as the same text as the lines a and b, which are held
// as "a\r\nb". ComboUserChoiceSameItem shows that the user choosing the current item still runs
// OnChange, while the index set from code runs nothing.
const RuleCase cases[] = {
    // Edit: different text -> OnChange once, same text -> nothing.
    {"EditDifferentText", [](Window& w) { w.Edit1->setText("13"); }, {{"Edit1Change", 1}},
     [](Window& w) { EXPECT_EQ(w.Edit1->text(), "13"); }},
    {"EditSameText", [](Window& w) { w.Edit1->setText("12"); }, {}},
    {"EditClearTwice", [](Window& w) { w.Edit1->clear(); w.Edit1->clear(); }, {{"Edit1Change", 1}}},
    {"EditTyping", [](Window& w) { w.Edit1->typeText("34"); }, {{"Edit1KeyPress", 2}, {"Edit1Change", 2}},
     [](Window& w) {
         // The control's text and the Qt line edit's text must agree after typing.
         EXPECT_EQ(w.Edit1->text(), "1234");
         EXPECT_EQ(static_cast<QLineEdit*>(w.Edit1->widget())->text(), "1234");
     }},
    {"EditBackspaceOnEmpty", [](Window& w) { w.Edit1->setText(""); w.calls = Calls(); w.Edit1->typeText("\b"); },
     {{"Edit1KeyPress", 1}}},
    // Memo follows the edit's rule.
    {"MemoDifferentText", [](Window& w) { w.Memo1->setLines({"a", "b"}); }, {{"Memo1Change", 1}},
     [](Window& w) { EXPECT_EQ(w.Memo1->text(), "a\r\nb"); }},
    {"MemoSameLines", [](Window& w) { w.Memo1->setLines({"a", "b"}); w.Memo1->setText("a\nb"); }, {{"Memo1Change", 1}}},
    // Check box: a changed state -> OnClick, as a click does; the same -> nothing.
    {"CheckBoxChecked", [](Window& w) { w.CheckBox1->setChecked(true); }, {{"CheckBox1Click", 1}}},
    {"CheckBoxSameState", [](Window& w) { w.CheckBox1->setChecked(false); }, {}},
    {"CheckBoxUserClickToggles", [](Window& w) { w.CheckBox1->userClick(); w.CheckBox1->userClick(); },
     {{"CheckBox1Click", 2}}, [](Window& w) { EXPECT_FALSE(w.CheckBox1->checked()); }},
    // Radio buttons: checking one runs its click and unchecks its siblings silently.
    {"RadioChecksAndUnchecksSiblings", [](Window& w) { w.RadioButton2->setChecked(true); },
     {{"RadioButton2Click", 1}},
     [](Window& w) {
         // RadioButton1, the sibling in GroupBox1, is unchecked. Its click handler does not run,
         // because the row names only RadioButton2Click.
         EXPECT_FALSE(w.RadioButton1->checked());
         EXPECT_TRUE(w.RadioButton2->checked());
     }},
    {"RadioOtherContainerUntouched", [](Window& w) { w.RadioButton3->setChecked(true); }, {{"RadioButton3Click", 1}},
     [](Window& w) { EXPECT_TRUE(w.RadioButton1->checked()); }},
    {"RadioAlreadyChecked", [](Window& w) { w.RadioButton1->setChecked(true); }, {}},
    {"RadioUnchecked", [](Window& w) { w.RadioButton1->setChecked(false); }, {},
     [](Window& w) { EXPECT_FALSE(w.RadioButton1->checked()); }},
    {"RadioUserClickOnChecked", [](Window& w) { w.RadioButton1->userClick(); }, {}},
    {"RadioUserClick", [](Window& w) { w.RadioButton2->userClick(); }, {{"RadioButton2Click", 1}}},
    // Radio group: another item -> OnClick; the same item or none -> nothing.
    {"RadioGroupOtherItem", [](Window& w) { w.RadioGroup1->setItemIndex(1); }, {{"RadioGroup1Click", 1}}},
    {"RadioGroupSameItem", [](Window& w) { w.RadioGroup1->setItemIndex(0); }, {}},
    {"RadioGroupNoItem", [](Window& w) { w.RadioGroup1->setItemIndex(-1); }, {},
     [](Window& w) { EXPECT_EQ(w.RadioGroup1->itemIndex(), -1); }},
    {"RadioGroupUserSameItem", [](Window& w) { w.RadioGroup1->userSelect(0); }, {}},
    {"RadioGroupUserOtherItem", [](Window& w) { w.RadioGroup1->userSelect(2); }, {{"RadioGroup1Click", 1}}},
    // Combo box: the index from code runs nothing; the user's choice runs OnChange.
    {"ComboIndexFromCode", [](Window& w) { w.ComboBox1->setItemIndex(1); }, {},
     [](Window& w) {
         // The index from code changes both the control's text and the shown combo, though no
         // handler runs.
         EXPECT_EQ(w.ComboBox1->text(), "2013");
         EXPECT_EQ(static_cast<QComboBox*>(w.ComboBox1->widget())->currentText(), "2013");
     }},
    {"ComboTextFromCode", [](Window& w) { w.ComboBox2->setText("arc9.zip"); }, {}},
    {"ComboUserChoice", [](Window& w) { w.ComboBox1->userSelect(2); }, {{"ComboBox1Change", 1}},
     [](Window& w) { EXPECT_EQ(w.ComboBox1->text(), "2014"); }},
    {"ComboUserChoiceSameItem", [](Window& w) { w.ComboBox1->setItemIndex(2); w.ComboBox1->userSelect(2); },
     {{"ComboBox1Change", 1}}},
    {"ComboUserTyping", [](Window& w) { w.ComboBox2->userType("ab"); }, {{"ComboBox2Change", 2}},
     [](Window& w) { EXPECT_EQ(w.ComboBox2->text(), "ab"); }},
    // List box: the index from code runs nothing; a click runs OnClick; a double
    // click runs OnClick of its first click, then OnDblClick.
    {"ListIndexFromCode", [](Window& w) { w.ListBox1->setItemIndex(1); }, {},
     [](Window& w) { EXPECT_EQ(w.ListBox1->selectedText(), "Школа"); }},
    {"ListUserClick", [](Window& w) { w.ListBox1->userSelect(2); }, {{"ListBox1Click", 1}}},
    {"ListUserClickSameLine", [](Window& w) { w.ListBox1->userSelect(2); w.ListBox1->userSelect(2); },
     {{"ListBox1Click", 2}}},
    {"ListUserDoubleClick", [](Window& w) { w.ListBox1->userDoubleClick(0); },
     {{"ListBox1Click", 1}, {"ListBox1DblClick", 1}},
     [](Window& w) {
         // calls.order records runs in sequence, so this checks the click ran before the double
         // click.
         EXPECT_EQ(w.calls.order, (std::vector<std::string>{"ListBox1Click", "ListBox1DblClick"}));
     }},
    {"ListClickOutsideItems", [](Window& w) { EXPECT_FALSE(w.ListBox1->userSelect(3)); }, {}},
    // Track bar and drive list: another value -> OnChange, the same -> nothing.
    {"TrackBarMoved", [](Window& w) { w.TrackBar1->setPosition(120); }, {{"TrackBar1Change", 1}}},
    {"TrackBarSame", [](Window& w) { w.TrackBar1->setPosition(100); }, {}},
    {"TrackBarClamped", [](Window& w) { w.TrackBar1->setPosition(500); }, {{"TrackBar1Change", 1}},
     [](Window& w) { EXPECT_EQ(w.TrackBar1->position(), 200); }},
    {"DriveChosen", [](Window& w) { w.DriveList1->setDrive("/media/usb"); }, {{"DriveList1Change", 1}},
     [](Window& w) { EXPECT_EQ(w.DriveList1->text(), "/media/usb"); }},
    {"DriveSame", [](Window& w) { w.DriveList1->setDrive("/home/user"); w.DriveList1->userSelect(0); }, {}},
    {"DriveUnknown", [](Window& w) { w.DriveList1->setDrive("/nowhere"); }, {},
     [](Window& w) { EXPECT_EQ(w.DriveList1->drive(), "/home/user"); }},
    // Buttons and labels.
    {"ButtonClickFromCode", [](Window& w) { w.Button1->click(); }, {{"Button1Click", 1}}},
    {"HiddenButtonClickFromCode", [](Window& w) { w.Button1->hide(); w.Button1->click(); w.Button1->userClick(); }, {}},
    {"DisabledButtonUserClick", [](Window& w) { w.Button1->setEnabled(false); EXPECT_FALSE(w.Button1->userClick()); }, {}},
    {"LabelDoubleClick", [](Window& w) { w.Label1->userDoubleClick(); }, {{"Label1Click", 1}, {"Label1DblClick", 1}}},
};

// Each row's name becomes the test name, so the names must differ and be valid test-name
// identifiers.
INSTANTIATE_TEST_SUITE_P(Controls, EventRules, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// ---- What the user sees of the lists ----------------------------------------------------

class Lists : public kvtest::UiTest {};

// Items added one by one leave both the control and its Qt widget with no current item and an
// empty text.
TEST_F(Lists, AddingItemsSelectsNothing)
{
    Form f("Form2");
    auto* combo = new ComboBox(&f, "ComboBox1", ComboStyle::DropDownList);
    auto* list = new ListBox(&f, "ListBox1");
    combo->addItem("сентябрь");
    combo->addItem("октябрь");
    list->addItem("Дом");
    EXPECT_EQ(combo->itemIndex(), -1);
    EXPECT_EQ(static_cast<QComboBox*>(combo->widget())->currentIndex(), -1);
    EXPECT_EQ(combo->text(), "");
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_FALSE(static_cast<QAbstractItemView*>(list->widget())->currentIndex().isValid());
}

// Both clearing the combo and refilling the list reset the index to -1 and empty the combo's text.
TEST_F(Lists, RefillingForgetsTheSelection)
{
    Form f("Form2");
    auto* combo = new ComboBox(&f, "ComboBox1", ComboStyle::DropDown);
    auto* list = new ListBox(&f, "ListBox1");
    combo->setItems({"a", "b"});
    combo->setItemIndex(1);
    list->setItems({"a", "b"});
    list->setItemIndex(1);
    combo->clear();
    list->setItems({"c"});
    EXPECT_EQ(combo->itemIndex(), -1);
    EXPECT_EQ(combo->text(), "");
    EXPECT_EQ(list->itemIndex(), -1);
    list->setItemIndex(5); // outside the items: no selection
    EXPECT_EQ(list->itemIndex(), -1);
}

// An unknown text behaves differently by style. A drop-down list drops it, giving index -1 and
// empty text. An editable drop-down keeps it in the control and the widget, with index -1.
TEST_F(Lists, ComboTextSelectsItsItem)
{
    Form f("Form2");
    auto* list = new ComboBox(&f, "ComboBox1", ComboStyle::DropDownList);
    auto* edit = new ComboBox(&f, "ComboBox2", ComboStyle::DropDown);
    list->setItems({"Закрытая", "Открытая"});
    edit->setItems({"Закрытая", "Открытая"});
    list->setText("Открытая");
    EXPECT_EQ(list->itemIndex(), 1);
    list->setText("нет такой");
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(list->text(), "");
    edit->setText("нет такой");
    EXPECT_EQ(edit->itemIndex(), -1);
    EXPECT_EQ(edit->text(), "нет такой");
    EXPECT_EQ(static_cast<QComboBox*>(edit->widget())->currentText(), "нет такой");
}

// Shrinking the items from three to two moves index 2 onto the new last item, 1.
TEST_F(Lists, RadioGroupKeepsAValidIndexWhenItemsChange)
{
    Form f("Form2");
    auto* g = new RadioGroup(&f, "RadioGroup1");
    g->setItems({"a", "b", "c"});
    g->setItemIndex(2);
    g->setItems({"a", "b"});
    EXPECT_EQ(g->itemIndex(), 1);
    g->setItemIndex(7); // clamped to the last item
    EXPECT_EQ(g->itemIndex(), 1);
}

// ---- A list whose rest is read in idle time ------------------------------------------

// "Объект 0000" … in pieces of `piece` lines, counting the pieces asked for.
struct Pieces {
    // total is the full line count, piece the most lines one call adds, and asked the number of
    // calls made.
    int total, piece;
    int asked = 0;
    // The returned reader captures this, so the Pieces must outlive the list's reading. Each call
    // appends up to piece lines, numbered on from the list's current size. It returns true while
    // lines remain. From 100 lines with piece 300: 400 then true, 700 then true, 1000 then false.
    std::function<bool(QStringList&)> more()
    {
        return [this](QStringList& lines) {
            ++asked;
            for (int i = 0; i < piece && lines.size() < total; ++i)
                lines << line(int(lines.size()));
            return lines.size() < total;
        };
    }
    // Zero-pads the index to four digits, so 7 gives "Объект 0007".
    static QString line(int i) { return QStringLiteral("Объект %1").arg(i, 4, 10, QLatin1Char('0')); }
    QStringList all() const
    {
        QStringList out;
        for (int i = 0; i < total; ++i)
            out << line(i);
        return out;
    }
};

// A list box with room for about ten lines on a window shown.
ListBox* shownList(Form& f)
{
    // The list box is 200 pixels tall on a shown window, so a first screen of it gets painted.
    auto* list = new ListBox(&f, "ListBox1");
    f.setClientSize(320, 220);
    list->setBounds(8, 8, 300, 200);
    f.show();
    return list;
}

// Counts the rows the Qt model holds, which is what the user sees, as opposed to the control's own
// items().
int shownRows(ListBox& list) { return static_cast<QAbstractItemView*>(list.widget())->model()->rowCount(); }

TEST_F(Lists, TheRestIsReadInIdleTimeAndShownAtOnce)
{
    Form f("Form1");
    ListBox* list = shownList(f);
    Pieces p{1000, 300};
    list->setItems(p.all().mid(0, 100), p.more());
    EXPECT_EQ(shownRows(*list), 100);
    EXPECT_EQ(p.asked, 0); // nothing read before the list is painted
    // Up to 20 rounds of event processing, stopping as soon as reading ends; three pieces need far
    // fewer.
    for (int round = 0; round < 20 && list->reading(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(list->reading());
    EXPECT_EQ(p.asked, 3); // 100 + 3 × 300 lines
    EXPECT_EQ(shownRows(*list), 1000);
    EXPECT_EQ(list->items(), p.all());
    EXPECT_TRUE(sink().empty());

    // A list never painted reads its rest when it is asked.
    Form hidden("Form2");
    auto* unseen = new ListBox(&hidden, "ListBox1");
    Pieces q{1000, 300};
    unseen->setItems(q.all().mid(0, 100), q.more());
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(q.asked, 0);
    // The list was never painted, so idle processing read nothing, and it is this call to items()
    // that reads the 900 remaining lines.
    EXPECT_EQ(unseen->items(), q.all());
}

// Whatever asks the list or changes it sees the whole list first: the rest is read
// at once, and the widget shows it.
TEST_F(Lists, EveryAccessorAndChangeReadsTheRestFirst)
{
    // Each entry reads or changes the list while 900 lines are still unread. The entries for item
    // 999 and index 900 or 950 only work on the full list.
    const std::pair<const char*, std::function<void(ListBox&)>> cases[] = {
        {"items", [](ListBox& l) { EXPECT_EQ(l.items().size(), 1000); }},
        {"count", [](ListBox& l) { EXPECT_EQ(l.count(), 1000); }},
        {"item", [](ListBox& l) { EXPECT_EQ(l.item(999), Pieces::line(999)); }},
        {"itemIndex", [](ListBox& l) { EXPECT_EQ(l.itemIndex(), -1); }},
        {"selectedText", [](ListBox& l) { EXPECT_EQ(l.selectedText(), ""); }},
        {"setItemIndex", [](ListBox& l) { l.setItemIndex(900); EXPECT_EQ(l.selectedText(), Pieces::line(900)); }},
        {"userSelect", [](ListBox& l) { EXPECT_TRUE(l.userSelect(950)); }},
        {"userDoubleClick", [](ListBox& l) { EXPECT_TRUE(l.userDoubleClick(950)); }},
        {"addItem", [](ListBox& l) { l.addItem("Я"); EXPECT_EQ(l.count(), 1001); EXPECT_EQ(l.item(1000), "Я"); }},
        {"insertItem", [](ListBox& l) { l.insertItem(500, "Я"); EXPECT_EQ(l.item(500), "Я"); EXPECT_EQ(l.count(), 1001); }},
        {"removeItem", [](ListBox& l) { l.removeItem(999); EXPECT_EQ(l.count(), 999); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        // A fresh shown form per entry, with no event processing before the action. Whatever is
        // read must come from the action itself.
        Form f("Form1");
        auto* list = new ListBox(&f, "ListBox1");
        f.show();
        Pieces p{1000, 300};
        list->setItems(p.all().mid(0, 100), p.more());
        act(*list);
        EXPECT_FALSE(list->reading());
        // Three asks means all 900 remaining lines were read during the action.
        EXPECT_EQ(p.asked, 3);
        EXPECT_EQ(shownRows(*list), list->count());
        // Every row of the widget must hold the control's item at the same index, including lines
        // added, inserted or removed by the action.
        for (int i = 0; i < list->count(); ++i)
            ASSERT_EQ(static_cast<QAbstractItemView*>(list->widget())->model()->index(i, 0).data().toString(), list->item(i)) << i;
        QCoreApplication::processEvents();
        // Once the rest is read, idle time must not ask the reader again.
        EXPECT_EQ(p.asked, 3);
    }
}

// A refill drops the rest not read yet; a piece that fails says why and ends the reading
// with the lines read before it.
TEST_F(Lists, ARefillDropsTheRestAndAFailedPieceEndsIt)
{
    Form f("Form1");
    ListBox* list = shownList(f);
    // Both ways of refilling, new items or clear, are checked to drop the reader before its first
    // call.
    for (const bool clear : {false, true}) {
        Pieces p{1000, 300};
        list->setItems(p.all().mid(0, 100), p.more());
        if (clear)
            list->clear();
        else
            list->setItems({"a", "b"});
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(p.asked, 0);
        EXPECT_EQ(list->items(), clear ? QStringList() : QStringList({"a", "b"}));
        EXPECT_EQ(shownRows(*list), list->count());
    }

    // The first call adds "b" and asks for more. The second throws, so the list stays at a and b
    // and the error reaches the sink.
    int asked = 0;
    list->setItems({"a"}, [&asked](QStringList& lines) -> bool {
        if (++asked == 2)
            throw ProgramError("Файл базы данных поврежден");
        lines << "b";
        return true;
    });
    for (int round = 0; round < 10 && list->reading(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(list->reading());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sink().last(), "Файл базы данных поврежден");
    EXPECT_EQ(list->items(), QStringList({"a", "b"}));
    EXPECT_EQ(shownRows(*list), 2);

    // A click before the failing piece: the failure is said and the click still selects.
    sink().clear();
    // The first call adds "b". The next finds it and throws. userSelect reads the rest first, as
    // every accessor does, so the error is shown during the click, yet the click still returns
    // true and selects "a".
    list->setItems({"a"}, [](QStringList& lines) -> bool {
        if (!lines.contains("b")) {
            lines << "b";
            return true;
        }
        throw ProgramError("Файл базы данных поврежден");
    });
    EXPECT_TRUE(list->userSelect(0));
    EXPECT_EQ(sink().texts(), QStringList{"Файл базы данных поврежден"});
    EXPECT_EQ(list->selectedText(), "a");
    EXPECT_EQ(list->items(), QStringList({"a", "b"}));
}

// A bar starts with one panel. Writing panel 2 adds panels up to three, and panel 1 stays empty.
TEST_F(Lists, StatusBarPanels)
{
    Form f("Form1");
    auto* bar = new StatusBar(&f, "StatusBar1");
    EXPECT_EQ(bar->panelCount(), 1);
    bar->setPanelText(0, "Потребитель не выбран");
    EXPECT_EQ(bar->panelText(0), "Потребитель не выбран");
    bar->setPanelText(2, "третья");
    EXPECT_EQ(bar->panelCount(), 3);
    EXPECT_EQ(bar->panelText(1), "");
}

// The first place is the home folder in native separators, and removeDuplicates returning 0 means
// no place is listed twice.
TEST_F(Lists, WritablePlacesStartWithTheHomeFolder)
{
    QStringList places = DriveList::writablePlaces();
    ASSERT_FALSE(places.isEmpty());
    EXPECT_EQ(places.front(), QDir::toNativeSeparators(QDir::homePath()));
    EXPECT_EQ(places.removeDuplicates(), 0);
}

} // namespace

// A value the program sets quietly runs no change handler, and the handler is back
// afterwards however the setting ended: a refused setting must not leave the field
// deaf to the user's next change.
class QuietChange : public kvtest::UiTest {};

// The handler assigned here replaces the counter set in Window's constructor. setTextQuietly must
// not run it. changeQuietly passes the lambda's error out to the caller, and the later
// setText("15") runs the handler exactly once, which shows it was put back after the throw.
TEST_F(QuietChange, RunsNoHandlerAndPutsItBackEvenWhenTheSettingThrows)
{
    Window w;
    int changes = 0;
    w.Edit1->OnChange = [&changes] { ++changes; };
    setTextQuietly(*w.Edit1, "13");
    EXPECT_EQ(changes, 0);
    EXPECT_THROW(changeQuietly(*w.Edit1,
                               [&w] {
                                   w.Edit1->setText("14");
                                   throw ProgramError(QStringLiteral("отказ"));
                               }),
                 ProgramError);
    EXPECT_EQ(changes, 0);
    w.Edit1->setText("15");
    EXPECT_EQ(changes, 1);
}
