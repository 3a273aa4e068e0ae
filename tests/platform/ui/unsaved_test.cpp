// What a window remembers of its stored fields, kept by the window's holding, and the
// end of it in every window when the object the windows were filled with is deleted.
#include "ui_test.h"

#include "platform/ui/form.h"
#include "platform/ui/holding.h"
#include "platform/ui/unsaved.h"

#include <map>

using namespace kv;

namespace {

class SavedStateTest : public kvtest::UiTest {};

} // namespace

TEST_F(SavedStateTest, ForgettingInEveryWindowEndsEveryMarkAndTheNextMarkCountsAgain)
{
    Form one("Form1");
    Form two("Form2");
    QString a = "1450";
    QString b = "0,9";
    SavedState first(one, [&a] { return QStringList{a}; });
    // Windows keep one per group in a map: the copies in it are the live ones.
    std::map<int, SavedState> groups;
    groups.emplace(1, SavedState(two, [&b] { return QStringList{b}; }));
    SavedState unmarked(two, [] { return QStringList{"x"}; });

    first.mark();
    groups.at(1).mark();
    a = "1500";
    b = "0,5";
    EXPECT_TRUE(first.changed());
    EXPECT_TRUE(groups.at(1).changed());
    EXPECT_FALSE(unmarked.changed());

    Holding::forgetTypedInEveryWindow();
    EXPECT_FALSE(first.changed());
    EXPECT_FALSE(groups.at(1).changed());
    EXPECT_FALSE(unmarked.changed());

    // Filled again for the next object: changes count from the new mark.
    first.mark();
    EXPECT_FALSE(first.changed());
    a = "1600";
    EXPECT_TRUE(first.changed());
}

TEST_F(SavedStateTest, AStateGoneIsNotReachedByTheForgetting)
{
    Form w("Form1");
    QString a = "1";
    {
        SavedState gone(w, [&a] { return QStringList{a}; });
        gone.mark();
    }
    SavedState kept(w, [&a] { return QStringList{a}; });
    kept.mark();
    a = "2";
    Holding::forgetTypedInEveryWindow(); // must not touch the state destroyed above
    EXPECT_FALSE(kept.changed());
}

// One entry taken as stored (another window stored that field): it no longer counts
// as changed, the others still do; without a mark nothing counts and nothing is taken.
TEST_F(SavedStateTest, OneEntryMarkedLeavesTheOthersChanged)
{
    QString a = "25000";
    QString b = "0,3";
    Form w("Form1");
    SavedState state(w, [&] { return QStringList{a, b}; });
    state.mark(0);
    EXPECT_FALSE(state.changed(0));
    state.mark();
    a = "24000";
    b = "0,2";
    state.mark(0);
    EXPECT_FALSE(state.changed(0));
    EXPECT_TRUE(state.changed(1));
    EXPECT_TRUE(state.changed());
    EXPECT_FALSE(state.changed(2));
    b = "0,3";
    EXPECT_FALSE(state.changed());
    a = "25000";
    EXPECT_TRUE(state.changed(0));
}
