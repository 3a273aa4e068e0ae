// The days typed in the hot-water measures (closed scheme, valves, mixers) are refused
// as the hot-water calculation's own days are: whole and within a year, under the
// field's caption with the limit (pasted: the key filter lets only digits be typed),
// and the results of the days before are taken off the window.
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/mixer_support.h"
#include "tests/hotwater_measures/valves_support.h"
#include "platform/ui/pending.h"

#include <functional>

using namespace kvtest;

namespace {

// Builds the single message a refused days field must produce: the caption read from the field,
// then the pasted text, then the allowed range 0 to 366. A wrong caption or a text echoed
// differently makes the comparison fail.
QString refusal(const QString& caption, const QString& text)
{
    return QStringLiteral("Поле «%1» — %2, а оно — целое число от 0 до 366").arg(caption, text);
}

// One measure window as the loop drives it: how to open it in heating-period or whole-year mode,
// which button calculates, and which two result fields a refusal must empty.
struct Window {
    const char* name;
    std::function<void(bool year)> open;
    std::function<kv::Button*()> calculate;
    std::function<QStringList()> results;
};

} // namespace

TEST(HwsMeasureDays, WholeDaysOfAYearInEveryMeasure)
{
    // The closed scheme is reached through form76's Button17 after openClosedScheme. Whole-year
    // mode is then switched on with form80's RadioButton2.
    const Window closed{"closed scheme",
                        [](bool year) {
                            openClosedScheme("1", "0,1", "1");
                            click(*form76().Button17);
                            if (year) {
                                ASSERT_TRUE(form80().RadioButton2->userClick());
                            }
                        },
                        [] { return form80().Button1; },
                        [] { return QStringList{form80().Edit7->text(), form80().Edit21->text()}; }};
    const Window valves{"valves", [](bool year) { openValves("0,1", year); }, [] { return kvtest::valves().Button1; },
                        [] { return QStringList{kvtest::valves().Edit7->text(), kvtest::valves().Edit21->text()}; }};
    const Window mixers{"mixers", [](bool year) { openMixerMeasure(65, year); }, [] { return form87().Button1; },
                        [] { return QStringList{form87().Edit7->text(), form87().Edit21->text()}; }};
    // Each case pairs a window and its mode with one days field. Edit9, Edit10 and Edit24 appear
    // only with year set, because the visibility assertion below needs the field to be shown.
    struct Case {
        const Window& window;
        bool year;
        std::function<kv::Edit*()> field;
    } cases[] = {
        {closed, false, [] { return form80().Edit1; }},
        {closed, true, [] { return form80().Edit9; }},
        {closed, true, [] { return form80().Edit10; }},
        {valves, false, [] { return kvtest::valves().Edit1; }},
        {valves, true, [] { return kvtest::valves().Edit9; }},
        {valves, true, [] { return kvtest::valves().Edit10; }},
        {mixers, false, [] { return form87().Edit22; }},
        {mixers, true, [] { return form87().Edit24; }},
    };
    // Each field gets a fraction, one day past 366 and a negative value. Every text starts in a
    // fresh TestProgram, so no earlier refusal or result carries over.
    for (const Case& c : cases) {
        for (const char* text : {"230,5", "367", "-1"}) {
            TestProgram p;
            c.window.open(c.year);
            kv::Edit* e = c.field();
            ASSERT_TRUE(e->visible()) << c.window.name << " " << e->name().toStdString();
            // A valid calculation must run first, with no message and a non-empty first result.
            // This proves that the empty results checked later were cleared by the refusal, not
            // simply never computed.
            click(*c.window.calculate());
            ASSERT_TRUE(p.messages().empty()) << c.window.name << ": " << p.messages().texts().join("|").toStdString();
            ASSERT_FALSE(c.window.results().first().isEmpty()) << c.window.name;
            paste(*e, text);
            // The messages of the valid run are dropped, so the check below sees only what the
            // second calculation reports.
            p.messages().clear();
            click(*c.window.calculate());
            EXPECT_EQ(p.messages().texts(), QStringList{refusal(kv::captionOf(*e), text)}) << c.window.name << " " << e->name().toStdString();
            // Both results must be blank afterwards. For example, "367" in the valves' Edit1 must
            // clear the numbers the valid run had put in Edit7 and Edit21.
            EXPECT_EQ(c.window.results(), QStringList({"", ""})) << c.window.name << " " << text;
        }
    }
}
