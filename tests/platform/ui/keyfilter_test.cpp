// Key filters of numeric fields and the user's typing into edit fields.
#include "ui_test.h"

#include <QLineEdit>
#include <QTest>

using namespace kv;

namespace {

struct KeyCase {
    const char* name;
    QString text;  // the field's text before the key
    QChar key;
    NumericKeys keys;
    bool passes;
};

class KeyFilter : public kvtest::UiTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilter, PassesOrDropsTheKey)
{
    const KeyCase& c = GetParam();
    QChar key = c.key;
    filterNumericKey(c.text, key, c.keys);
    EXPECT_EQ(key, c.passes ? c.key : QChar());
}

const KeyCase keyCases[] = {
    {"Digit", "12", u'7', decimalKeys(), true},
    {"Backspace", "12", u'\b', integerKeys(), true},
    {"Letter", "12", u'a', signedDecimalKeys(), false},
    {"Point", "12", u'.', decimalKeys(), false},
    {"Space", "", u' ', decimalKeys(), false},
    {"FirstComma", "12", u',', decimalKeys(), true},
    {"SecondComma", "1,2", u',', decimalKeys(), false},
    {"CommaInIntegerField", "12", u',', integerKeys(), false},
    {"MinusNotAllowed", "12", u'-', decimalKeys(), false},
    {"FirstMinusAnywhere", "12", u'-', signedDecimalKeys(), true},
    {"SecondMinus", "-12", u'-', signedDecimalKeys(), false},
    {"EnterWithoutNextPasses", "12", u'\r', decimalKeys(), true},
    {"NarrowedDigitsAccepted", "", u'4', {false, false, nullptr, "1234"}, true},
    {"NarrowedDigitsRefused", "", u'5', {false, false, nullptr, "1234"}, false},
    {"Cyrillic", "", QChar(0x0431), decimalKeys(), false},
};

INSTANTIATE_TEST_SUITE_P(Numeric, KeyFilter, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

class Typing : public kvtest::UiTest {
protected:
    Typing()
    {
        Edit1 = new Edit(&w, "Edit1");
        Edit2 = new Edit(&w, "Edit2");
        Edit3 = new Edit(&w, "Edit3");
        w.show();
    }
    Form w{"Form34"};
    Edit* Edit1;
    Edit* Edit2;
    Edit* Edit3;
};

TEST_F(Typing, TheFilterShapesWhatTheUserTypes)
{
    installNumericFilter(*Edit1, decimalKeys(Edit2));
    installNumericFilter(*Edit2, signedDecimalKeys(Edit1));
    int changes = 0;
    Edit1->OnChange = [&] { ++changes; };
    Edit1->typeText("1a2,3,4.5");
    EXPECT_EQ(Edit1->text(), "12,345");
    EXPECT_EQ(changes, 6);
    Edit1->typeText("\b\b");
    EXPECT_EQ(Edit1->text(), "12,3");
    Edit2->typeText("5-2-");
    EXPECT_EQ(Edit2->text(), "5-2");
}

// Selects with the keys as a user does: Ctrl+A for all (start −1), else Home, the
// arrow to the start and Shift+arrows over the length.
void selectWithKeys(QLineEdit* line, int start, int length)
{
    if (start < 0) {
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        return;
    }
    QTest::keyClick(line, Qt::Key_Home);
    for (int i = 0; i < start; ++i)
        QTest::keyClick(line, Qt::Key_Right);
    for (int i = 0; i < length; ++i)
        QTest::keyClick(line, Qt::Key_Right, Qt::ShiftModifier);
}

// Real keys typed over a selection replace it: the one-minus and one-comma rules
// judge the text left beside the selection, not the text about to be replaced.
TEST_F(Typing, AKeyTypedOverASelectionIsJudgedByTheTextLeftBesideIt)
{
    installNumericFilter(*Edit1, signedDecimalKeys());
    auto* line = static_cast<QLineEdit*>(Edit1->widget());
    ASSERT_TRUE(Edit1->userFocus()); // the user's mouse gives the field the focus as it selects
    const struct {
        const char* text;
        int selectionStart, selectionLength; // −1: all
        const char* keys;
        const char* shown;
    } cases[] = {
        {"-28", -1, 0, "-31", "-31"},     // the whole value retyped
        {"1,5", -1, 0, "2,5", "2,5"},
        {"-12", 1, 2, "-", "-12"},        // the minus outside the selection stays the only one
        {"-12", 1, 2, "5", "-5"},
        {"-1,2", 0, 2, "-3,", "-3,2"},    // the comma beside the selection still counts
        {"20", 0, 1, "-", "-0"},
    };
    for (const auto& c : cases) {
        Edit1->setText(c.text);
        selectWithKeys(line, c.selectionStart, c.selectionLength);
        ASSERT_EQ(line->hasSelectedText(), true);
        QTest::keyClicks(line, c.keys);
        EXPECT_EQ(Edit1->text(), c.shown) << c.text << " / " << c.keys;
    }
    // The gesture that types at the end replaces nothing, whatever the field shows selected.
    Edit1->setText("-3");
    selectWithKeys(line, -1, 0);
    Edit1->typeText("-");
    EXPECT_EQ(Edit1->text(), "-3");
}

TEST_F(Typing, EnterMovesTheFocusToTheNextFieldAndTypesNothing)
{
    installNumericFilter(*Edit1, decimalKeys(Edit2));
    installNumericFilter(*Edit2, decimalKeys(Edit3));
    installNumericFilter(*Edit3, decimalKeys(Edit1));
    Edit1->typeText("20\r");
    EXPECT_TRUE(Edit2->focused());
    Edit2->typeText("\r");
    EXPECT_TRUE(Edit3->focused());
    Edit3->typeText("\r");
    EXPECT_TRUE(Edit1->focused());
    EXPECT_EQ(Edit1->text(), "20");
}

TEST_F(Typing, AReadOnlyFieldStillSeesItsKeys)
{
    // Enter still moves the focus from a read-only field; nothing else changes it.
    Edit1->setReadOnly(true);
    Edit1->setText("0");
    installNumericFilter(*Edit1, decimalKeys(Edit2));
    Edit1->typeText("5\r");
    EXPECT_EQ(Edit1->text(), "0");
    EXPECT_TRUE(Edit2->focused());
}

TEST_F(Typing, AKeyHandlerMayReplaceTheKey)
{
    Edit1->OnKeyPress = [](QChar& key) {
        if (key == u'.')
            key = u',';
    };
    Edit1->typeText("1.5");
    EXPECT_EQ(Edit1->text(), "1,5");
}

TEST_F(Typing, MaxLengthLimitsTypingNotCode)
{
    Edit1->setMaxLength(2);
    Edit1->typeText("123");
    EXPECT_EQ(Edit1->text(), "12");
    Edit1->setText("12345");
    EXPECT_EQ(Edit1->text(), "12345");
}

TEST_F(Typing, RetypingErasesThroughTheKeys)
{
    Edit1->setText("45");
    QStringList seen;
    Edit1->OnChange = [&] { seen << Edit1->text(); };
    Edit1->userRetype("7");
    EXPECT_EQ(seen, (QStringList{"4", "", "7"}));
}

TEST_F(Typing, NobodyTypesIntoAFieldTheyCannotReach)
{
    Edit1->hide();
    EXPECT_FALSE(Edit1->typeText("1"));
    Edit1->show();
    w.hide();
    EXPECT_FALSE(Edit1->typeText("1"));
    EXPECT_EQ(Edit1->text(), "");
}

TEST_F(Typing, MemoLinesFromTyping)
{
    auto* memo = new Memo(&w, "Memo8");
    int changes = 0;
    memo->OnChange = [&] { ++changes; };
    memo->typeText("Кирпич\rплита");
    EXPECT_EQ(memo->lines(), (QStringList{"Кирпич", "плита"}));
    memo->typeText(QString(6, u'\b'));
    EXPECT_EQ(memo->text(), "Кирпич");
    EXPECT_EQ(changes, 18);
}

} // namespace
