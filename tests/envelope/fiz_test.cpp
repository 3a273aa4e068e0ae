// The physical-wear tool and its classification reference, opened from the tasks list.
#include "app/viz.h"
#include "envelope/fiz.h"
#include "envelope/spr.h"
#include "tests/support/harness.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Reaches the wear form as a user would, by clicking the main form's N3 item and then picking the
// wear task by its exact list text. The form29 it returns is visible only if that text matched an
// entry, which the first test asserts.
TForm29& openWear(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Определение физического износа здания");
    return p.program().form29();
}

} // namespace

TEST(PhysicalWear, OpensFromTheTasksListAndGivesTheWear)
{
    TestProgram p;
    TForm29& f = openWear(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Определение физического износа здания");
    EXPECT_EQ(f.Label1->caption(), "Группа капитальности");
    EXPECT_EQ(f.Label3->caption(), "Нормативная расчетная величина физического износа здания, %");
    EXPECT_TRUE(f.Edit3->readOnly());
    // The tasks list stays visible beneath the wear form, so opening the tool does not close
    // form20.
    EXPECT_TRUE(p.program().form20().visible());

    const struct {
        const char* group;
        const char* years;
        const char* wear;
    } cases[] = {
        {"1", "10", "5,8"}, {"3", "50", "47,5"}, {"4", "50", "41,1"},
        {"2", "12,5", "8,6"}, {"2", "0", "0"},
        // The wear of a building never exceeds 100 %.
        {"1", "150", "100"}, {"4", "120", "100"},
    };
    // Each case types group and age, then clicks Button1. The result uses a comma as decimal
    // separator and drops a zero fraction, as "0" and "100" show, and agrees with the rounding in
    // fiz_calc_test: group 1 at 10 years gives 5,8.
    for (const auto& c : cases) {
        type(*f.Edit1, c.group);
        type(*f.Edit2, c.years);
        click(*f.Button1);
        EXPECT_EQ(f.Edit3->text(), c.wear) << c.group << " / " << c.years;
    }
    // No case should raise a message; if one does, the joined texts appear in the failure output.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Button2 hides the wear form.
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
}

TEST(PhysicalWear, GroupTakesOneDigitOfTheFourAndAgeOneComma)
{
    TestProgram p;
    TForm29& f = openWear(p);
    const struct {
        const char* typed;
        const char* shown;
    } groups[] = {
        {"5", ""}, {"0", ""}, {"a,-", ""}, {"3", "3"}, {"12", "1"}, {"94", "4"},
    };
    // The group field keeps one digit from 1 to 4: "5", "0", letters and signs are refused. Once a
    // digit is in, further keys are ignored, so "12" leaves "1", while "94" keeps "4" because the
    // 9 was refused first.
    for (const auto& c : groups) {
        type(*f.Edit1, c.typed);
        EXPECT_EQ(f.Edit1->text(), c.shown) << c.typed;
    }
    // A longer text set into the field is cut to its first character at once.
    f.Edit1->setText("23");
    EXPECT_EQ(f.Edit1->text(), "2");

    const struct {
        const char* typed;
        const char* shown;
    } ages[] = {
        {"12,5", "12,5"}, {"1,2,5", "1,25"}, {"-40", "40"}, {"4x0", "40"},
    };
    // The age field keeps digits and a single comma: the second comma of "1,2,5" is dropped,
    // giving "1,25", and a minus sign or a letter is dropped, so "-40" and "4x0" both leave "40".
    for (const auto& c : ages) {
        type(*f.Edit2, c.typed);
        EXPECT_EQ(f.Edit2->text(), c.shown) << c.typed;
    }

    // Enter in the group field moves focus to the age field, and Enter there returns it to the
    // group field; ASSERT_TRUE stops the test if the keystroke could not be delivered.
    type(*f.Edit1, "2\r");
    EXPECT_TRUE(f.Edit2->focused());
    ASSERT_TRUE(f.Edit2->userType("\r"));
    EXPECT_TRUE(f.Edit1->focused());
}

TEST(PhysicalWear, MissingOrImpossibleInputShowsNoWearOfOtherInputs)
{
    TestProgram p;
    TForm29& f = openWear(p);
    type(*f.Edit1, "1");
    type(*f.Edit2, "10");
    click(*f.Button1);
    // A result is shown first, so the empty Edit3 checked below proves that changing an input
    // clears it.
    ASSERT_EQ(f.Edit3->text(), "5,8");

    const struct {
        const char* group; // set as pasted text
        const char* years;
        const char* message;
    } cases[] = {
        {"", "10", "'' не является правильным целым числом"},
        {"1", "", "'' не является правильным числом"},
        {"1", ",", "',' не является правильным числом"},
        {"7", "10", "Группа капитальности должна быть от 1 до 4"},
        {"1", "-5", "Возраст здания не может быть отрицательным"},
    };
    // Setting text directly lets values the keystroke filter would refuse, such as group 7 or age
    // -5, reach the checks behind Button1; messages are cleared so each case expects exactly its
    // own one.
    for (const auto& c : cases) {
        p.messages().clear();
        f.Edit1->setText(c.group);
        f.Edit2->setText(c.years);
        // The wear of other inputs is no longer shown; the refused click shows none.
        EXPECT_EQ(f.Edit3->text(), "");
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.group << " / " << c.years;
        EXPECT_EQ(f.Edit3->text(), "");
    }
}

TEST(PhysicalWear, ReferenceShowsTheClassificationPicture)
{
    TestProgram p;
    TForm29& f = openWear(p);
    TForm30& r = p.program().form30();
    EXPECT_FALSE(r.visible());
    // Button3 opens form30 on top of the wear form, which stays visible, as the end of the test
    // checks.
    click(*f.Button3);
    ASSERT_TRUE(r.visible());
    EXPECT_EQ(r.caption(), "Классификация зданий по капитальности");
    EXPECT_TRUE(r.closeIcon());
    const QImage picture = r.Image1->picture();
    ASSERT_EQ(picture.size(), QSize(585, 404));
    // Table lines and text: a fair share of dark pixels, most of it white.
    int dark = 0;
    // Counts pixels whose gray value is below 128. More than 3000 rules out a blank picture, and
    // fewer than a quarter of 585 * 404 = 59085 rules out a mostly dark one.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 3000);
    EXPECT_LT(dark, 585 * 404 / 4);

    // Closing the reference through its close icon hides only form30.
    ASSERT_TRUE(r.userClose());
    EXPECT_FALSE(r.visible());
    EXPECT_TRUE(f.visible());
}
