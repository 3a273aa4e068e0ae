// A window's declared stored fields: what its save writes, and what another window's
// save shows in it.
#include "ui_test.h"

#include "platform/ui/stored_fields.h"

#include <map>

using namespace kv;

namespace {

class StoredFieldsTest : public kvtest::UiTest {};

} // namespace

// Three fields stored 1, 2, 3: the first typed (10), the second shown as stored, the
// third showing a value the window gave itself (30). The save writes the first and the
// third; once another window stored 5 and 6 in the first two, the second shows 6 and is
// still not written, the first keeps what was typed and is.
TEST_F(StoredFieldsTest, TheSaveWritesWhatTheWindowHoldsOfItsOwnAndTheWindowShowsTheRestAsStored)
{
    Form w("Form1");
    auto* typed = new Edit(&w, "Edit1", "1");
    auto* shown = new Edit(&w, "Edit2", "2");
    auto* given = new Edit(&w, "Edit3", "30");
    std::map<QString, QVariant> row{{"A", 1.0}, {"B", 2.0}, {"C", 3.0}};
    StoredFields fields(w, {{typed, "t", "A", {}, {}}, {shown, "t", "B", {}, {}}, {given, "t", "C", {}, {}}});
    const StoredFields::Read read = [&row](const StoredField& f) { return row.at(f.field); };
    fields.remember(read);
    EXPECT_FALSE(fields.changed());

    typed->setText("10");
    EXPECT_TRUE(fields.changed());
    EXPECT_TRUE(fields.toStore(0, 10.0));
    EXPECT_FALSE(fields.toStore(1, 2.0));
    EXPECT_TRUE(fields.toStore(2, 30.0));

    row["A"] = 5.0;
    row["B"] = 6.0;
    const std::vector<std::size_t> followed = fields.follow(read, [&fields](std::size_t i, const QVariant& v) {
        static_cast<Edit*>(fields.fields()[i].control)->setText(StoredFields::text(v));
    });
    EXPECT_EQ(followed, std::vector<std::size_t>{1});
    EXPECT_EQ(shown->text(), "6");
    EXPECT_EQ(typed->text(), "10");
    EXPECT_FALSE(fields.typed(1)) << "showing what another window stored is no typing";
    EXPECT_FALSE(fields.toStore(1, 6.0));
    EXPECT_TRUE(fields.toStore(0, 10.0));
    EXPECT_TRUE(fields.toStore(2, 30.0));

    // Stored again by this window: nothing of its own is left.
    row["A"] = 10.0;
    row["C"] = 30.0;
    fields.remember(read);
    EXPECT_FALSE(fields.changed());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(fields.toStore(i, row.at(fields.fields()[i].field))) << i;
}

// The program lists every window's stored fields from its holding: the fields of each
// declaration it holds (a second field kept with the same value is written, not shown),
// then those declared by hand; a declaration gone is no longer listed.
TEST_F(StoredFieldsTest, TheWindowsHoldingListsWhatItsDeclarationsShowAndWrite)
{
    Form w("Form1");
    auto* edit = new Edit(&w, "Edit1", "1");
    auto* box = new ComboBox(&w, "ComboBox1");
    w.holding().declare({"t3", "S", box, true, false});
    const auto listed = [&w] {
        QStringList out;
        for (const FieldUse& u : w.holding().fieldUses())
            out << QStringLiteral("%1.%2 %3%4").arg(u.table, u.field, u.shown ? "shown" : "", u.written ? " written" : "");
        return out;
    };
    {
        StoredFields fields(w, {{edit, "t1", "A", "t2", "B"}, {box, {}, {}, {}, {}}});
        EXPECT_EQ(listed(), (QStringList{"t1.A shown written", "t2.B  written", "t3.S shown"}));
    }
    EXPECT_EQ(listed(), QStringList{"t3.S shown"});
}
