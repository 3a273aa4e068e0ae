// Data-aware controls over a small table: the grid of settlements, an edit of
// the current record, a stored picture and stored formatted text.
#include "ui_test.h"

#include "platform/ui/datacontrols.h"

#include <QBuffer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

using namespace kv;

namespace {

// Describes table "kl" stored as "kl.db" with a 30-character text "nas", a 40-character text
// "res", a small integer "zon" and a memo "Gra". The tests store both picture bytes and formatted
// text in "Gra". Both createTable and the Table take this same definition, so the stored table and
// the opened one agree.
TableDef settlementsDef()
{
    return {"kl", "kl.db",
            {{"nas", FieldType::Text, 30}, {"res", FieldType::Text, 40}, {"zon", FieldType::SmallInt, 0},
             {"Gra", FieldType::Memo, 0}},
            {},
            {}};
}

// Encodes a solid blue w×h image as PNG bytes in memory. The first row's 4×3 picture is what the
// picture test later reads back as QSize(4, 3).
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Each test gets a new database in its own temporary directory, holding three rows. Москва has a
// picture, Мурманск has empty bytes, and Сочи has formatted text that is no picture. Grid rows
// count from 0, while recNo counts from 1.
class DataAware : public kvtest::UiTest {
protected:
    DataAware()
    {
        db = Database::create(dir.filePath("zbq.sqlite"));
        db->createTable(settlementsDef());
        kl = std::make_unique<Table>(*db, settlementsDef());
        kl->open();
        // The order and the zon values 2, 1, 3 are what the tests rely on. The filter zon >= 2
        // keeps Москва and Сочи, so Сочи becomes grid row 1.
        add("Москва", "Московская область", 2, png(4, 3));
        add("Мурманск", "Мурманская область", 1, {});
        add("Сочи", "Краснодарский край", 3, "{\\rtf1 \\b Юг\\b0\\par край}");
        // After the appends the table stands on its last row; going back to the first makes
        // currentRow 0 and recNo 1 at the start of each test.
        kl->first();
        // The grid and the data controls bind to this source rather than to the table itself.
        kl1.dataSet = kl.get();
        DBGrid1 = new DataGrid(&w, "DBGrid1");
        DBGrid1->setDataSource(&kl1);
        DBGrid1->setColumns({{"nas", "город"}, {"res", "область, республика, край"}});
        Edit4 = new Edit(&w, "Edit4");
        w.show();
    }

    void add(const QString& nas, const QString& res, int zon, const QByteArray& gra)
    {
        kl->append();
        kl->field("nas").setString(nas);
        kl->field("res").setString(res);
        kl->field("zon").setInteger(zon);
        kl->field("Gra").setBytes(gra);
        kl->post();
    }

    // Declared before db, so the database is destroyed before the temporary directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> kl;
    DataSource kl1;
    // Declared after the table: the window goes first.
    Form w{"Form2"};
    DataGrid* DBGrid1;
    Edit* Edit4;
};

TEST_F(DataAware, TheGridShowsTheRowsAndMarksTheCurrentRecord)
{
    ASSERT_EQ(DBGrid1->rowCount(), 3);
    EXPECT_EQ(DBGrid1->columnCount(), 2);
    EXPECT_EQ(DBGrid1->columnTitle(0), "город");
    EXPECT_EQ(DBGrid1->cellText(1, 0), "Мурманск");
    EXPECT_EQ(DBGrid1->cellText(2, 1), "Краснодарский край");
    EXPECT_EQ(DBGrid1->currentRow(), 0);
    kl->next();
    kl->next();
    // Two moves from the first row: row index 2 in the grid, and recNo 3 in the table.
    EXPECT_EQ(DBGrid1->currentRow(), 2);
    EXPECT_EQ(kl->recNo(), 3); // reading the rows left the table where it stood
}

TEST_F(DataAware, ReadingTheRowsPutsTheTableBackEvenPastItsEnd)
{
    // Last, then next, leaves the table past its end with recNo still 3. A refresh that walks the
    // rows must restore exactly that state.
    kl->last();
    kl->next();
    ASSERT_TRUE(kl->eof());
    DBGrid1->refresh();
    EXPECT_TRUE(kl->eof());
    EXPECT_EQ(kl->recNo(), 3);
    EXPECT_EQ(kl->field("nas").asString(), "Сочи");
}

TEST_F(DataAware, TheGridNeverWalksATableBeingEdited)
{
    // An unposted edit is pending. Walking the rows now would move the table away from it, so
    // after refresh the state and the typed value must both remain. After cancel the grid shows
    // the stored name again.
    kl->next();
    kl->edit();
    kl->field("nas").setString("Мурманск-2");
    DBGrid1->refresh();
    EXPECT_EQ(kl->state(), TableState::Edit);
    EXPECT_EQ(kl->field("nas").asString(), "Мурманск-2");
    kl->cancel();
    DBGrid1->refresh();
    EXPECT_EQ(DBGrid1->cellText(1, 0), "Мурманск");
}

TEST_F(DataAware, TheGridFollowsAFilteredView)
{
    kl->setOnFilterRecord([](Table& t, bool& accept) { accept = t.field("zon").asInteger() >= 2; });
    kl->setFiltered(true);
    // The grid count is checked only after pending events have run.
    kvtest::processEvents();
    ASSERT_EQ(DBGrid1->rowCount(), 2);
    EXPECT_EQ(DBGrid1->cellText(1, 0), "Сочи");
}

// What the user sees: a grid on a window opened later shows the rows then, the
// current one marked, also when the table moved while the window was hidden.
TEST_F(DataAware, AGridOnAHiddenWindowShowsTheRowsWhenTheWindowOpens)
{
    Form later{"Form22"};
    auto* grid = new DataGrid(&later, "DBGrid1");
    grid->setDataSource(&kl1);
    grid->setColumns({{"nas", "город"}});
    kvtest::processEvents();
    kl->next();
    kvtest::processEvents();
    // After one move the current row is 1, even while editing blocks reading the rows.
    kl->edit(); // the rows cannot be read now; the current one still can
    EXPECT_EQ(grid->currentRow(), 1);
    kl->cancel();
    later.show();
    // Checks the real table widget once the window opens: all 3 rows, and only row 1 selected.
    auto* seen = qobject_cast<QTableWidget*>(grid->widget());
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->rowCount(), 3);
    EXPECT_EQ(seen->item(2, 0)->text(), "Сочи");
    ASSERT_EQ(seen->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(seen->selectionModel()->selectedRows().at(0).row(), 1);
}

TEST_F(DataAware, AClickOnARowMovesTheTableThenRunsTheHandler)
{
    DBGrid1->OnCellClick = [this] { Edit4->setText(kl->field("nas").asString()); };
    // Clicking row 2 moves the table to recNo 3 before the handler runs, so the handler reads
    // "Сочи". Row 3 does not exist, so that click returns false.
    EXPECT_TRUE(DBGrid1->userClickRow(2));
    EXPECT_EQ(kl->recNo(), 3);
    EXPECT_EQ(Edit4->text(), "Сочи");
    EXPECT_EQ(DBGrid1->currentRow(), 2);
    EXPECT_FALSE(DBGrid1->userClickRow(3));
}

TEST_F(DataAware, TheEditFollowsTheRecordAndWritesWhatTheUserTyped)
{
    auto* DBEdit1 = new DataEdit(&w, "DBEdit1");
    DBEdit1->bind(&kl1, "nas");
    int changes = 0;
    // The handler is set after bind, so the single change counted comes from the move to the next
    // record.
    DBEdit1->OnChange = [&] { ++changes; };
    EXPECT_EQ(DBEdit1->text(), "Москва");
    kl->next();
    EXPECT_EQ(DBEdit1->text(), "Мурманск");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(DBEdit1->modified());

    DBEdit1->userRetype("Мурманск-1");
    EXPECT_TRUE(DBEdit1->modified());
    EXPECT_EQ(kl->field("nas").asString(), "Мурманск"); // not yet written
    // Leaving the edit writes the text: modified is cleared, the table is back in Browse, and a
    // refresh reads the new name. No message is shown.
    Edit4->userFocus();                                  // the focus leaves the edit
    EXPECT_FALSE(DBEdit1->modified());
    EXPECT_EQ(kl->state(), TableState::Browse);
    kl->refresh();
    EXPECT_EQ(kl->field("nas").asString(), "Мурманск-1");
    EXPECT_TRUE(sink().empty());
}

TEST_F(DataAware, TextThatDoesNotSuitTheFieldKeepsTheFocusInTheEdit)
{
    auto* DBEdit2 = new DataEdit(&w, "DBEdit2");
    DBEdit2->bind(&kl1, "zon");
    EXPECT_EQ(DBEdit2->text(), "2");
    // "два" does not fit the small integer field. Focus stays in the edit, one message is shown,
    // and the field keeps 2 while the edit keeps the typed text.
    DBEdit2->userRetype("два");
    Edit4->userFocus();
    EXPECT_EQ(w.activeControl(), DBEdit2);
    EXPECT_EQ(sink().shown().size(), 1u);
    EXPECT_EQ(kl->state(), TableState::Browse);
    EXPECT_EQ(kl->field("zon").asInteger(), 2);
    EXPECT_EQ(DBEdit2->text(), "два");
}

TEST_F(DataAware, AStoredPictureFollowsTheCurrentRow)
{
    auto* DBImage1 = new DataImage(&w, "DBImage1");
    DBImage1->bind(&kl1, "Gra");
    EXPECT_EQ(DBImage1->picture().size(), QSize(4, 3));
    kl->next(); // a row without a picture
    EXPECT_TRUE(DBImage1->empty());
    const QString path = dir.filePath("pn2.bmp");
    // Saving an empty image produces a zero-byte file.
    DBImage1->saveToFile(path);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Сочи's formatted text bytes do not decode as an image. They show as no picture and raise no
    // message.
    kl->next(); // bytes that are no picture show as none
    EXPECT_TRUE(DBImage1->empty());
    EXPECT_TRUE(sink().empty());
}

TEST_F(DataAware, StoredFormattedTextFollowsTheCurrentRow)
{
    auto* DBRichEdit1 = new DataRichView(&w, "DBRichEdit1");
    DBRichEdit1->bind(&kl1, "Gra");
    kl->last();
    // The paragraph mark in the stored text becomes a newline in the plain text.
    EXPECT_EQ(DBRichEdit1->plainText(), "Юг\nкрай");
}

} // namespace
