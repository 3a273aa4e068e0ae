/*
 * Exercises RtfDocument's Selection the way report code drives it. The report code finds a marker,
 * replaces it with setText or setNumber, moves by character, line, cell or story, and edits tables
 * with insertRowsBelow, deleteRows and typeParagraph. A TextPos's para counts paragraphs in
 * document order, cell paragraphs included, and rowEnd marks the end-of-row position after a row's
 * last cell. Most tests check plainText, where cells are joined by tabs and rows end in newlines,
 * and many reload the toRtf output to confirm the edited model survives a save.
 */
#include "platform/report/rtf_document.h"
#include "platform/text/program_error.h"
#include "rtf_fixtures.h"
#include "rtf_test_util.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

using namespace kv;
using rtftest::doc;
using rtftest::lines;
using rtftest::par;
using rtftest::row;
using Unit = Selection::Unit;

namespace {

// section defaults to 0; std::get throws std::bad_variant_access if the block is a table.
const rtf::Paragraph& bodyParagraph(const RtfDocument& d, int block, int section = 0)
{
    return std::get<rtf::Paragraph>(d.model().sections[section].blocks[block]);
}

// Block index within section 0, where a table is one block however many rows it has.
const rtf::Table& bodyTable(const RtfDocument& d, int block)
{
    return std::get<rtf::Table>(d.model().sections[0].blocks[block]);
}

// Fills the first marker the way every report does: find, write, back to the line start.
void fill(RtfDocument& d, const QString& marker, const QString& value)
{
    auto s = d.selection();
    // The result of find is ignored: on a miss the selection stays where the previous fill left
    // it, at its line start, and setText inserts the value there.
    s.find(marker);
    s.setText(value);
    // Collapsing to the line start makes the next find search from here rather than from the end
    // of the inserted value.
    s.homeKey();
}

} // namespace

// ---- Find ---------------------------------------------------------------------------

TEST(SelectionFind, FindsMarkerSplitAcrossRunsAndSelectsIt)
{
    RtfDocument d = RtfDocument::fromRtf(fixtures::libreOffice);
    auto s = d.selection();
    // The fixture's marker spans two runs with their own formatting; find matches across the run
    // boundary and selects offsets 14 to 16 of paragraph 1.
    ASSERT_TRUE(s.find("1*"));
    EXPECT_EQ(s.text(), "1*");
    EXPECT_EQ(s.start(), (TextPos{1, 14}));
    EXPECT_EQ(s.end(), (TextPos{1, 16}));
    // in the Word document the marker also has bookmarks around and between its runs
    RtfDocument w = RtfDocument::fromRtf(fixtures::word);
    // Bookmark groups between the runs take no text position, so the match is unbroken.
    ASSERT_TRUE(w.selection().find("1*"));
    EXPECT_EQ(w.selection().text(), "1*");
}

TEST(SelectionFind, SearchesForwardFromTheSelectionEnd)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("1* a 1*") + par("b 1*")));
    auto s = d.selection();
    // Each find starts at the current selection's end: hits at offsets 0 and 5 in "1* a 1*", then
    // at 2 in paragraph 1, then nothing.
    ASSERT_TRUE(s.find("1*"));
    EXPECT_EQ(s.start(), (TextPos{0, 0}));
    ASSERT_TRUE(s.find("1*"));
    EXPECT_EQ(s.start(), (TextPos{0, 5}));
    ASSERT_TRUE(s.find("1*"));
    EXPECT_EQ(s.start(), (TextPos{1, 2}));
    EXPECT_FALSE(s.find("1*"));
    EXPECT_EQ(s.start(), (TextPos{1, 2})) << "not found: the selection stays";
    EXPECT_EQ(s.end(), (TextPos{1, 4}));
}

TEST(SelectionFind, TakesTheTextLiterally)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("1x* 21* 1*")));
    auto s = d.selection();
    // "*" is no wildcard, and a shorter marker stops at the end of a longer one first
    ASSERT_TRUE(s.find("1*"));
    // In "1x* 21* 1*" the first hit is the "1*" inside "21*", at offset 5.
    EXPECT_EQ(s.start(), (TextPos{0, 5}));
    // Matching is case-sensitive, and an empty search string finds nothing.
    EXPECT_FALSE(d.selection().find("1X*"));
    EXPECT_FALSE(d.selection().find(""));
}

TEST(SelectionFind, MissingMarkerLeavesValueAtLineOfPreviousValue)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("A: 1*") + par("B: 3*")));
    fill(d, "1*", "x");
    // The miss leaves the cursor at the start of paragraph 0, where the first fill ended, so "y"
    // lands there as "yA: x"; "3*" is still found searching forward.
    fill(d, "2*", "y"); // not in the template
    fill(d, "3*", "z");
    EXPECT_EQ(d.plainText(), "yA: x\nB: z");
}

// ---- Set text -----------------------------------------------------------------------

TEST(SelectionSetText, KeepsFormattingOfFirstReplacedCharacter)
{
    // The marker spans a bold font-1 run and an italic run; the replacement takes the first run's
    // fmt "\b\f1" and the italic run goes, leaving three items.
    RtfDocument d = RtfDocument::fromRtf(doc(par("a {\\b\\f1 1}{\\i *} b")));
    auto s = d.selection();
    ASSERT_TRUE(s.find("1*"));
    s.setText(u"Здание № 5"_qs);
    EXPECT_EQ(s.text(), u"Здание № 5"_qs) << "the selection covers the new text";
    const auto& p = bodyParagraph(d, 0);
    ASSERT_EQ(p.items.size(), 3);
    EXPECT_EQ(p.items[1].text, u"Здание № 5"_qs);
    EXPECT_EQ(p.items[1].fmt, "\\b\\f1");
    EXPECT_EQ(d.plainText(), u"a Здание № 5 b"_qs);
    // and it survives saving
    const RtfDocument again = RtfDocument::fromRtf(d.toRtf());
    EXPECT_EQ(again.model().sections, d.model().sections);
}

TEST(SelectionSetText, InsertsAtInsertionPointWithFormattingOfCharacterBefore)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("{\\b ab}{\\i cd}")));
    auto s = d.selection();
    // Two steps right put the insertion point at the end of the bold run, and inserted text joins
    // the run before it, making "abX".
    s.moveRight(2);
    s.setText("X");
    EXPECT_EQ(d.plainText(), "abXcd");
    EXPECT_EQ(bodyParagraph(d, 0).items[0].text, "abX");
    s.homeKey();
    s.setText("Y"); // at the paragraph start: the first character's formatting
    EXPECT_EQ(bodyParagraph(d, 0).items[0].text, "YabX");
    // in an empty paragraph the paragraph mark's formatting
    RtfDocument e = RtfDocument::fromRtf(doc("\\pard\\plain{\\fs40\\par}"));
    e.selection().setText("Z");
    EXPECT_EQ(bodyParagraph(e, 0).items[0].fmt, "\\fs40");
}

TEST(SelectionSetText, KeepsBookmarksAroundReplacedMarker)
{
    RtfDocument d = RtfDocument::fromRtf(fixtures::word);
    // In this fixture the marker sits among bookmark groups named "name"; after the replacement
    // both groups are still written.
    fill(d, "1*", u"Школа"_qs);
    const QByteArray out = d.toRtf();
    EXPECT_TRUE(out.contains("{\\*\\bkmkstart name}")) << out.constData();
    EXPECT_TRUE(out.contains("{\\*\\bkmkend name}"));
    EXPECT_EQ(lines(RtfDocument::fromRtf(out))[1], u"Объект: Школа"_qs);
}

TEST(SelectionSetText, LineBreaksInTextMakeParagraphs)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("a 1* b")));
    auto s = d.selection();
    s.find("1*");
    // Both "\n" and "\r\n" split paragraphs; the text before and after the selection stays with
    // the first and last new paragraph.
    s.setText("x\ny\r\nz");
    EXPECT_EQ(d.plainText(), "a x\ny\nz b");
    // The selection then covers all three pieces, reported with "\n" between paragraphs.
    EXPECT_EQ(s.text(), "x\ny\nz");
}

TEST(SelectionSetText, NumbersAsTheReportsShowThem)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("1* 2*")));
    auto s = d.selection();
    s.find("1*");
    // Numbers come out with a decimal comma: 12.25 gives "12,25", and negative zero gives "0" with
    // no sign.
    s.setNumber(12.25);
    s.find("2*");
    s.setNumber(-0.0);
    EXPECT_EQ(d.plainText(), "12,25 0");
}

// ---- Home, End, moves -----------------------------------------------------------------

TEST(SelectionKeys, HomeAndEndOfLineAndDocument)
{
    // Paragraph 1 reads "ab\vcd 1* ef": \line is one character at offset 2, so the text ends at 11
    // and the line after the break starts at 3.
    RtfDocument d = RtfDocument::fromRtf(doc(par("first") + par("ab\\line cd 1* ef") + par("last")));
    auto s = d.selection();
    s.find("1*");
    s.endKey();
    EXPECT_EQ(s.start(), (TextPos{1, 11})) << "the space after \\line is its delimiter";
    EXPECT_TRUE(s.isCollapsed());
    s.homeKey();
    EXPECT_EQ(s.start(), (TextPos{1, 3})) << "a manual line break starts a line";
    // One step left from 3 is offset 2, before the break character, which is still on the
    // paragraph's first line, so Home goes to 0.
    s.moveLeft();
    s.homeKey();
    EXPECT_EQ(s.start(), (TextPos{1, 0}));
    // Story moves go to the document's ends; with extend true, Home keeps the anchor at {2,4} and
    // selects everything before it.
    s.endKey(Unit::Story);
    EXPECT_EQ(s.start(), (TextPos{2, 4}));
    s.homeKey(Unit::Story, true);
    EXPECT_EQ(s.text(), "first\nab\vcd 1* ef\nlast");
    s.homeKey(Unit::Story);
    s.endKey(Unit::Line, true);
    EXPECT_EQ(s.text(), "first");
}

TEST(SelectionKeys, CharacterMovesCrossCellsAndRowEnds)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("ab") + row({"c", "de"}, {1000, 2000}) + row({"", "f"}, {1000, 2000})
                                             + par("g")));
    auto s = d.selection();
    // The stops of single moveRight steps. Cells are paragraphs in document order, each row adds a
    // rowEnd position after its last cell, and an empty cell is a stop of its own.
    const QList<TextPos> path = {
        {0, 1}, {0, 2},          // in "ab"
        {1, 0}, {1, 1},          // cell "c"
        {2, 0}, {2, 1}, {2, 2},  // cell "de"
        {2, 2, true},            // end-of-row mark
        {3, 0},                  // empty cell
        {4, 0}, {4, 1},          // cell "f"
        {4, 1, true},            // end-of-row mark
        {5, 0}, {5, 1},          // "g"
    };
    for (const TextPos& p : path) {
        EXPECT_EQ(s.moveRight(), 1);
        EXPECT_EQ(s.start(), p) << p.para << "," << p.offset;
    }
    EXPECT_EQ(s.moveRight(), 0) << "the end of the document stops it";
    // Walking back visits the same stops in reverse, starting one before the last, since the
    // cursor is already there.
    for (int i = int(path.size()) - 2; i >= 0; --i) {
        EXPECT_EQ(s.moveLeft(), 1);
        EXPECT_EQ(s.start(), path[i]) << i;
    }
    // Only one step remains before the document's start, so moveLeft(5) returns 1: moves report
    // how many steps were taken.
    EXPECT_EQ(s.moveLeft(5), 1);
    EXPECT_EQ(s.start(), (TextPos{0, 0}));
}

TEST(SelectionKeys, MovingCollapsesSelectionFirst)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("ab 1* cd")));
    auto s = d.selection();
    s.find("1*");
    // A non-empty selection collapses to its end on moveRight, and the collapse counts as the one
    // step: start is 5, the end of "1*".
    EXPECT_EQ(s.moveRight(), 1);
    EXPECT_EQ(s.start(), (TextPos{0, 5}));
    s.find("c");
    // "c" is selected at 6..7; the first step collapses to 6 and the second goes to 5.
    EXPECT_EQ(s.moveLeft(2), 2);
    EXPECT_EQ(s.start(), (TextPos{0, 5}));
    // With extend true the anchor stays at 5, and two steps select " c".
    s.moveRight(2, Unit::Character, true);
    EXPECT_EQ(s.text(), " c");
}

TEST(SelectionKeys, CellMoves)
{
    RtfDocument d = RtfDocument::fromRtf(doc(row({"a", "bb"}, {1000, 2000}) + row({"c", "d"}, {1000, 2000})));
    auto s = d.selection();
    // Cell moves go from cell to cell and wrap from a row's last cell to the next row's first.
    EXPECT_EQ(s.moveRight(1, Unit::Cell), 1);
    EXPECT_EQ(s.tableCell(), 1);
    EXPECT_EQ(s.moveRight(1, Unit::Cell), 1);
    EXPECT_EQ(s.tableRow(), 1);
    EXPECT_EQ(s.tableCell(), 0);
    // From row 1, cell 0 only one cell move is left before the table ends, even though five are
    // asked for.
    EXPECT_EQ(s.moveRight(5, Unit::Cell), 1);
    EXPECT_EQ(s.moveLeft(2, Unit::Cell), 2);
    EXPECT_EQ(s.tableRow(), 0);
    EXPECT_EQ(s.tableCell(), 1);
    // The document's end is in the paragraph after the table, where cell moves do nothing.
    s.endKey(Unit::Story);
    EXPECT_FALSE(s.inTable());
    EXPECT_EQ(s.moveRight(1, Unit::Cell), 0);
}

TEST(SelectionKeys, UpAndDownStayInTheColumn)
{
    // the second column's cell of the middle row is merged with the one below
    const QByteArray src = doc(row({"a1", "a2", "a3"}, {1000, 2000, 3000})
                               + "\\trowd\\cellx1000\\clvmgf\\cellx2000\\cellx3000\n"
                                 "\\pard\\intbl b1\\cell b2\\cell b3\\cell\\row\n"
                                 "\\trowd\\cellx1000\\clvmrg\\cellx2000\\cellx3000\n"
                                 "\\pard\\intbl c1\\cell\\cell c3\\cell\\row\n"
                               + row({"d1", "d2", "d3"}, {1000, 2000, 3000}) + par("after"));
    // Row 1's second cell starts a vertical merge (\clvmgf), and row 2's second cell, empty,
    // continues it (\clvmrg).
    RtfDocument d = RtfDocument::fromRtf(src);
    auto s = d.selection();
    s.find("a2");
    s.endKey();
    // Down moves to the same column of the next row and keeps the offset, here 2, which also
    // exists in "b2".
    EXPECT_EQ(s.moveDown(), 1);
    EXPECT_EQ(s.text(), "");
    EXPECT_EQ(s.tableRow(), 1);
    EXPECT_EQ(s.tableCell(), 1);
    EXPECT_EQ(s.start().offset, 2) << "the column position in the line is kept";
    EXPECT_EQ(s.moveDown(), 1);
    EXPECT_EQ(s.tableRow(), 3) << "the merged continuation is passed over";
    EXPECT_EQ(s.tableCell(), 1);
    // From the last row Down leaves the table into "after"; a second Down has nowhere to go and
    // returns 0.
    EXPECT_EQ(s.moveDown(), 1);
    EXPECT_FALSE(s.inTable());
    EXPECT_EQ(s.moveDown(), 0);
    // up into the table from below: its last row, first column
    EXPECT_EQ(s.moveUp(), 1);
    EXPECT_EQ(s.tableRow(), 3);
    EXPECT_EQ(s.tableCell(), 0);
    s.find("d2");
    EXPECT_EQ(s.moveUp(), 1);
    EXPECT_EQ(s.tableRow(), 1) << "the merged continuation is passed over going up too";
    EXPECT_EQ(s.tableCell(), 1);
    EXPECT_EQ(s.moveUp(3), 1) << "the table starts the document";
    EXPECT_EQ(s.tableRow(), 0);
}

// ---- Report flows -------------------------------------------------------------------

// A table block: the marker in the first cell, each further value after End and Right,
// a row inserted below for every further record, Home after the last row.
TEST(SelectionReportFlows, TableBlockWithInsertedRows)
{
    // The data row carries \trrh300 in its definition, and its first cell's text is in \f1\fs20;
    // both must be copied into inserted rows.
    const QByteArray src = doc(par("{\\b Materials}")
                               + row({"{\\b Material}", "{\\b L}", "{\\b D}"}, {3000, 5000, 7000})
                               + row({"{\\f1\\fs20 29*}", "", ""}, {3000, 5000, 7000}, "\\trrh300")
                               + par("Insulation: 291*"));
    RtfDocument d = RtfDocument::fromRtf(src);
    const QList<QStringList> layers = {{u"Кирпич"_qs, "0,7", "0,51"}, {u"Пенопласт"_qs, "0,04", "0,1"},
                                       {u"Штукатурка"_qs, "0,93", "0,02"}};
    auto s = d.selection();
    ASSERT_TRUE(s.find("29*"));
    // Per record, each value is followed by End and Right, which after the third value leaves the
    // cursor on the row-end mark. insertRowsBelow from there puts it in the new row's first cell.
    for (int j = 0; j < layers.size(); ++j) {
        for (const QString& v : layers[j]) {
            s.setText(v);
            s.endKey();
            s.moveRight();
        }
        EXPECT_EQ(s.end().rowEnd, true);
        // No row is added after the last record, so the table ends with exactly four rows.
        if (j + 1 < layers.size())
            s.insertRowsBelow();
    }
    s.homeKey();
    ASSERT_TRUE(s.find("291*"));
    s.setText("0,1");

    EXPECT_EQ(d.plainText(), u"Materials\nMaterial\tL\tD\nКирпич\t0,7\t0,51\nПенопласт\t0,04\t0,1\n"
                             u"Штукатурка\t0,93\t0,02\nInsulation: 0,1"_qs);
    const auto& t = bodyTable(d, 1);
    ASSERT_EQ(t.rows.size(), 4);
    EXPECT_EQ(t.rows[3].def, t.rows[1].def) << "new rows copy the row definition";
    EXPECT_TRUE(t.rows[3].def.contains("\\trrh300"));
    // the new rows' text looks like the model row's
    EXPECT_EQ(t.rows[3].cells[0].paragraphs[0].items[0].fmt, "\\f1\\fs20");
    // The model row's second cell had no text, so the new text there gets empty fmt.
    EXPECT_EQ(t.rows[3].cells[1].paragraphs[0].items[0].fmt, "");

    const RtfDocument again = RtfDocument::fromRtf(d.toRtf());
    EXPECT_EQ(again.model().sections, d.model().sections);
}

TEST(SelectionReportFlows, InsertRowsBelowFromInsideACellAndOutside)
{
    RtfDocument d = RtfDocument::fromRtf(doc(row({"a", "b"}, {1000, 2000}) + row({"z", "z"}, {1000, 2000})));
    auto s = d.selection();
    s.find("b");
    // From inside a cell, two empty rows go below the current row, and the cursor moves to the
    // first cell of the first new one.
    s.insertRowsBelow(2);
    EXPECT_EQ(s.tableRow(), 1);
    s.setText("new");
    EXPECT_EQ(d.plainText(), "a\tb\nnew\t\n\t\nz\tz\n");
    EXPECT_EQ(s.tableCell(), 0);
    s.endKey(Unit::Story);
    // At the story end the cursor is in the paragraph after the table, where inserting rows throws
    // ProgramError.
    EXPECT_THROW(s.insertRowsBelow(), ProgramError);
}

// Deleting rows: the row of the cursor (or the rows the selection spans) goes whole,
// the cursor to the start of the row that followed; the table goes with its last row,
// the cursor then at what followed the table. Outside a table it is refused.
TEST(SelectionReportFlows, DeleteRowsAndTheTableWithItsLast)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("x") + row({"a", "b"}, {1000, 2000}) + row({"c", "d"}, {1000, 2000})
                                             + row({"e", "f"}, {1000, 2000}) + par("y")));
    auto s = d.selection();
    s.find("d");
    // Deleting the row holding "d" puts the cursor in the first cell of the row that followed,
    // which is now row 1.
    s.deleteRows();
    EXPECT_EQ(d.plainText(), "x\na\tb\ne\tf\ny");
    EXPECT_EQ(s.tableRow(), 1);
    EXPECT_EQ(s.tableCell(), 0);
    s.moveUp(1, true); // a selection over both rows
    s.deleteRows();
    EXPECT_EQ(d.plainText(), "x\ny");
    EXPECT_FALSE(s.inTable());
    // With its last rows gone the table is removed, and the cursor sits at the start of "y", so
    // ">" goes before it.
    s.setText(">");
    EXPECT_EQ(d.plainText(), "x\n>y");
    EXPECT_THROW(s.deleteRows(), ProgramError);

    const RtfDocument again = RtfDocument::fromRtf(d.toRtf());
    EXPECT_EQ(again.model().sections, d.model().sections);
}

TEST(SelectionReportFlows, TextAndEnterOnTheEndOfRowMark)
{
    RtfDocument d = RtfDocument::fromRtf(doc(row({"a", "b"}, {1000, 2000}) + par("z")));
    auto s = d.selection();
    s.find("b");
    s.endKey();
    s.moveRight();
    // End and then Right from the last cell's text land on the row-end mark.
    ASSERT_TRUE(s.end().rowEnd);
    s.setText("c"); // text has no place on the mark: it joins the last cell
    EXPECT_EQ(d.plainText(), "a\tbc\nz");
    s.endKey();
    s.moveRight();
    s.typeParagraph(); // Enter there adds a row, as in a word processor
    EXPECT_EQ(s.tableRow(), 1);
    EXPECT_EQ(s.tableCell(), 0);
    s.setText("d");
    // The added row has the same two cells, and the second stays empty.
    EXPECT_EQ(d.plainText(), "a\tbc\nd\t\nz");
}

// The measures list: seven cells a line (the last without Right), rows inserted from
// inside the last cell; then the sums line below, reached by Down and four Lefts across
// the empty cells of a row whose first cell spans two columns.
TEST(SelectionReportFlows, MeasuresTableWithSumsLines)
{
    // Cell right edges in twips; the merged rows have six cells, the first spanning 0 to 3500, the
    // first two columns of the full rows.
    const QList<int> full = {500, 3500, 4500, 5500, 6500, 7500, 8500};
    const QList<int> merged = {3500, 4500, 5500, 6500, 7500, 8500};
    const QByteArray src = doc(row({"N", "Name", "G", "M", "P", "C", "T"}, full) + row({"1*", "", "", "", "", "", ""}, full)
                               + row({"Sum", "", "", "", "", ""}, merged) + row({"All", "", "", "", "", ""}, merged)
                               + par("2*"));
    RtfDocument d = RtfDocument::fromRtf(src);
    auto s = d.selection();
    ASSERT_TRUE(s.find("1*"));
    const QList<QStringList> lines = {{"1", "Wall", "10", "2", "5", "30", "15"}, {"2", "Window", "8", "1,6", "4", "20", "12,5"}};
    for (int r = 0; r < lines.size(); ++r) {
        // The last cell of a record gets no Right, so the cursor stays in it, and insertRowsBelow
        // from inside that cell adds the next record's row.
        for (int c = 0; c < 7; ++c) {
            s.setText(lines[r][c]);
            s.endKey();
            if (c < 6)
                s.moveRight();
        }
        if (r + 1 < lines.size())
            s.insertRowsBelow();
    }
    for (const QStringList& sums : {QStringList{"18", "3,6", "9", "50", "13,9"}, QStringList{"17", "3,4", "8,6", "50", "14,7"}}) {
        // Down from the last cell lands in the sums row's last cell; four Lefts, one per empty
        // cell, bring the cursor to the second cell for the first sum.
        s.moveDown();
        s.moveLeft(4);
        for (int c = 0; c < 4; ++c) {
            s.setText(sums[c]);
            s.endKey();
            s.moveRight();
        }
        // The fifth sum is set without moving, so the next Down starts again from the last cell.
        s.setText(sums[4]);
    }
    // Right collapses the selection after the last sum, and find searches on from there to the
    // paragraph below.
    s.moveRight();
    ASSERT_TRUE(s.find("2*"));
    EXPECT_EQ(d.plainText(), "N\tName\tG\tM\tP\tC\tT\n1\tWall\t10\t2\t5\t30\t15\n2\tWindow\t8\t1,6\t4\t20\t12,5\n"
                             "Sum\t18\t3,6\t9\t50\t13,9\nAll\t17\t3,4\t8,6\t50\t14,7\n2*");
}

// A fixed table filled down the first column, then Right and Up 3 into the second.
TEST(SelectionReportFlows, FixedTableDownThenUp)
{
    // Shared right edges, in twips, for every row of the three-column table.
    const QList<int> e = {2000, 4000, 6000};
    RtfDocument d = RtfDocument::fromRtf(doc(row({"", "Norm", "Fact"}, e) + row({"Walls", "38*", ""}, e)
                                             + row({"Windows", "", ""}, e) + row({"Roof", "", ""}, e)
                                             + row({"Floor", "", ""}, e) + par("K: 39*")));
    auto s = d.selection();
    s.find("38*");
    for (const char* v : {"1,1", "2,2", "3,3"}) {
        s.setText(v);
        s.endKey();
        // Down keeps the column, so the values go into column 1 of successive rows.
        s.moveDown();
    }
    s.setText("4,4");
    s.endKey();
    s.moveRight();
    // After "4,4" in the last row, Right crosses into that row's empty third cell, and Up 3 climbs
    // to the "Walls" row.
    s.moveUp(3);
    for (const char* v : {"5", "6", "7"}) {
        s.setText(v);
        s.endKey();
        s.moveDown();
    }
    s.setText("8");
    s.endKey();
    // fill finds "39*" after the table, searching forward from the cursor.
    fill(d, "39*", "9");
    EXPECT_EQ(d.plainText(), "\tNorm\tFact\nWalls\t1,1\t5\nWindows\t2,2\t6\nRoof\t3,3\t7\nFloor\t4,4\t8\nK: 9");
}

// A list block: at the marker, per entry a picture, then lines, each closed by End and a
// new paragraph.
TEST(SelectionReportFlows, ListBlockWithPictures)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString pic = tmp.filePath("pn1.bmp");
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // An 8x4 blue BMP in a temporary directory serves as the picture file.
    ASSERT_TRUE(img.save(pic, "BMP"));

    RtfDocument d = RtfDocument::fromRtf(doc(par("Pumps:") + par("21*") + par("Next 22*")));
    auto s = d.selection();
    ASSERT_TRUE(s.find("21*"));
    for (const char* name : {"A", "B"}) {
        // addPicture replaces the selected marker with the picture, which reads as U+FFFC in plain
        // text.
        s.addPicture(pic);
        s.endKey();
        // End followed by typeParagraph after each piece gives every entry a picture, name and
        // power paragraph; the last one leaves an empty paragraph before "Next x".
        s.typeParagraph();
        s.setText(QString("Pump ") + name);
        s.endKey();
        s.typeParagraph();
        s.setText(QString("Power ") + name);
        s.endKey();
        s.typeParagraph();
    }
    fill(d, "22*", "x");
    EXPECT_EQ(d.plainText(), u"Pumps:\n\uFFFC\nPump A\nPower A\n\uFFFC\nPump B\nPower B\n\nNext x"_qs);
}

// ---- Paragraphs and pictures ----------------------------------------------------------

TEST(SelectionEdit, TypeParagraphSplitsAndKeepsParagraphFormatting)
{
    // Splitting at the selected X removes it and gives the new paragraph the same \qc\sb120 props
    // and the bold run fmt.
    RtfDocument d = RtfDocument::fromRtf(doc("\\pard\\plain\\qc\\sb120 {\\b abXcd}\\par\n"));
    auto s = d.selection();
    s.find("X");
    s.typeParagraph();
    EXPECT_EQ(d.plainText(), "ab\ncd");
    EXPECT_EQ(s.start(), (TextPos{1, 0}));
    EXPECT_EQ(bodyParagraph(d, 1).props, "\\qc\\sb120");
    EXPECT_EQ(bodyParagraph(d, 1).items[0].fmt, "\\b");
    // in a cell the new paragraph stays in the cell
    RtfDocument t = RtfDocument::fromRtf(doc(row({"a1*b", "c"}, {1000, 2000})));
    t.selection().find("1*");
    // In a cell the split adds a second paragraph to the same cell, shown as "a\nb" before the
    // tab.
    t.selection().typeParagraph();
    EXPECT_EQ(t.plainText(), "a\nb\tc\n");
    EXPECT_EQ(bodyTable(t, 0).rows[0].cells[0].paragraphs.size(), 2);
}

TEST(SelectionEdit, AddPictureEmbedsPngAtPixelSize)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(200, 10, 30));
    // The same 40x20 image saved as BMP, PNG and JPG must each be embedded as PNG.
    for (const char* format : {"BMP", "PNG", "JPG"}) {
        const QString path = tmp.filePath(QString("chart.") + format);
        ASSERT_TRUE(img.save(path, format)) << format;
        RtfDocument d = RtfDocument::fromRtf(doc(par("x 32* y")));
        auto s = d.selection();
        ASSERT_TRUE(s.find("32*"));
        s.addPicture(path);
        EXPECT_EQ(d.plainText(), u"x \uFFFC y"_qs);
        EXPECT_EQ(s.start(), (TextPos{0, 3})) << "the insertion point follows the picture";

        const QByteArray out = d.toRtf();
        const int at = int(out.indexOf("{\\pict"));
        ASSERT_GE(at, 0) << format;
        // The pict group up to its first '}' holds the size words and the hex data.
        const QByteArray pict = out.mid(at, out.indexOf('}', at) - at);
        // picw and pich are in pixels; the goals use 15 twips per pixel, so 40 gives 600 and 20
        // gives 300.
        EXPECT_TRUE(pict.contains("\\picw40\\pich20\\picwgoal600\\pichgoal300\\pngblip")) << pict.left(200).constData();
        // The hex after \pngblip, with its whitespace removed, must decode back to a 40x20 PNG.
        const QByteArray hex = pict.mid(pict.indexOf("\\pngblip") + 8).simplified().replace(" ", "");
        const QImage back = QImage::fromData(QByteArray::fromHex(hex), "PNG");
        ASSERT_EQ(back.size(), QSize(40, 20)) << format;
        // The tolerance of 8 on red allows for JPG's lossy compression.
        EXPECT_NEAR(QColor(back.pixel(5, 5)).red(), 200, 8) << format;

        // the picture survives a save and a reload as one object
        const RtfDocument again = RtfDocument::fromRtf(out);
        EXPECT_EQ(again.model().sections, d.model().sections);
    }
}

// A picture wider than the text is shown at the text's width, in proportion: the
// width of the page less its side margins (the section's words, else the document's,
// else RTF's defaults), less the paragraph's indents, or the inside of its table cell.
TEST(SelectionEdit, AddPictureNeverWiderThanTheText)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // wide is 1005x500 pixels, 15075 twips at 15 per pixel, which is wider than any text area
    // below; small is 40x20, or 600x300 twips.
    const QString wide = tmp.filePath("wide.bmp");
    const QString small = tmp.filePath("small.bmp");
    QImage img(1005, 500, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(wide, "BMP"));
    ASSERT_TRUE(img.copy(0, 0, 40, 20).save(small, "BMP"));
    // A4 in twips: 11906 wide with side margins of 1701 and 850, leaving 11906-1701-850 = 9355 for
    // the text.
    const QByteArray a4 = "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\n";
    struct Case {
        const char* what;
        QByteArray body;
        QString picture;
        QByteArray goal;
    };
    // Height keeps the proportion: 500*9355/1005 ≈ 4654. Section margins of 1134 each give 9638
    // and 4795. RTF's default letter page, 12240 wide with 1800 margins, gives 8640 and 4299.
    // Indents of 500 and 300 leave 8555 and 4256, and the cell case fits inside the 3000-twip cell
    // at 2784.
    const Case cases[] = {
        {"A4, document-wide margins", a4 + par("32*"), wide, "\\picwgoal9355\\pichgoal4654"},
        {"the section's own page", "\\sectd\\pgwsxn11906\\marglsxn1701\\margrsxn850\n" + par("32*"), wide,
         "\\picwgoal9355\\pichgoal4654"},
        {"the section's words before the document's", a4 + "\\sectd\\marglsxn1134\\margrsxn1134\n" + par("32*"),
         wide, "\\picwgoal9638\\pichgoal4795"},
        {"no page words: RTF's letter page", par("32*"), wide, "\\picwgoal8640\\pichgoal4299"},
        {"indented paragraph", a4 + "\\pard\\plain\\li500\\ri300 32*\\par\n", wide, "\\picwgoal8555\\pichgoal4256"},
        {"a table cell", a4 + row({"a", "32*"}, {3000, 6000}), wide, "\\picwgoal2784\\pichgoal1385"},
        {"narrower than the text: as it is", a4 + par("32*"), small, "\\picwgoal600\\pichgoal300"},
    };
    for (const Case& c : cases) {
        RtfDocument d = RtfDocument::fromRtf(doc(c.body));
        auto s = d.selection();
        ASSERT_TRUE(s.find("32*")) << c.what;
        s.addPicture(c.picture);
        const QByteArray out = d.toRtf();
        // Scale stays at 100 percent; fitting is done only through the goal sizes.
        EXPECT_TRUE(out.contains("\\picscalex100\\picscaley100")) << c.what;
        EXPECT_TRUE(out.contains(c.goal)) << c.what << ": " << out.mid(out.indexOf("{\\pict"), 160).constData();
        // Compressed, not the 1,5 MB of raw pixels written out in hex.
        EXPECT_LT(out.size(), 100000) << c.what;
    }
}

TEST(SelectionEdit, AddPictureOfMissingFileNamesIt)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("32*")));
    d.selection().find("32*");
    try {
        // A missing path throws ProgramError, whose message names the file and starts with the
        // prefix checked below.
        d.selection().addPicture("/nonexistent/Doc/kp3.bmp");
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().contains("kp3.bmp")) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(u"Не удается"_qs));
    }
    EXPECT_EQ(d.plainText(), "32*") << "nothing changed";
}

TEST(SelectionEdit, ReplacingAcrossParagraphsJoinsThem)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("ab") + par("cd") + row({"x"}, {1000}) + par("ef")));
    // from "b" to the start of "ef": paragraphs and the table between go
    auto t = d.selection();
    // The cursor starts after "a". Three extending Downs pass "cd" and the table cell and reach
    // "ef", and an extending Home pulls the end back to the start of "ef".
    t.moveRight();
    EXPECT_EQ(t.moveDown(3, true), 3);
    t.homeKey(Unit::Line, true);
    EXPECT_EQ(t.text(), "b\ncd\nx\n");
    // Replacing the span removes the whole paragraphs and the table between them, joining "a" to
    // "ef".
    t.setText("-");
    EXPECT_EQ(d.plainText(), "a-ef");
    // across cells only the text goes
    RtfDocument c = RtfDocument::fromRtf(doc(row({"ab", "cd"}, {1000, 2000}) + par("z")));
    auto u = c.selection();
    u.moveRight();
    // From after "a" in the first cell, three extending Rights cover "b", the cell boundary and
    // "c"; replacing deletes that text but keeps both cells.
    u.moveRight(3, Unit::Character, true);
    u.setText("-");
    EXPECT_EQ(c.plainText(), "a-\td\nz");
}
