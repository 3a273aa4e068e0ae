#pragma once
#include "platform/report/rtf_model.h"

#include <QString>

// The report engine: an RTF document with a selection that behaves like a word
// processor's, offering the operations every report uses (find, set text, home/end,
// cell and row moves, row insertion, new paragraph, picture, save, append).
namespace kv {

class RtfDocument;

// A place in the text. `para` counts the document's paragraphs in reading order (table
// cells' paragraphs included, row by row); `offset` counts positions in it (a character
// or a picture each). `rowEnd` is the end-of-row mark right of a table row's last cell,
// where a word processor's cursor stands after moving right out of that cell.
struct TextPos {
    int para = 0;
    int offset = 0;
    bool rowEnd = false;
    bool operator==(const TextPos&) const = default;
};

// The selection of one document: a handle, the state lives in the document. Moves that
// would leave the document stop at its edges and report how far they got.
class Selection {
public:
    enum class Unit { Character, Cell, Line, Story };

    explicit Selection(RtfDocument& doc) : doc_(&doc) {}

    // Searches `text` literally (case-sensitive, "*" is an ordinary character), forward
    // from the end of the selection, across runs of different formatting but within a
    // paragraph. Found: the selection covers the match. Not found: nothing changes.
    bool find(const QString& text);

    // Replaces the selection (or inserts at the insertion point) with `text`, which takes
    // the formatting of the first replaced character (at an insertion point: of the
    // character before it). "\n" or "\r" starts a new paragraph, "\t" is a tab. Afterwards
    // the selection covers the new text.
    void setText(const QString& text);
    // A number as the reports write it: shortest text, decimal comma (kv::floatToStr).
    void setNumber(double value);
    QString text() const;
    bool isCollapsed() const;

    // Home/End of the line (a paragraph, or its part between manual line breaks) or of
    // the whole document. Without `extend` the selection collapses there; with it the
    // far end moves and the other stays.
    void homeKey(Unit unit = Unit::Line, bool extend = false);
    void endKey(Unit unit = Unit::Line, bool extend = false);

    // By characters: out of a cell's end into the next cell, past a row's last cell onto
    // the end-of-row mark, from there into the next row. A selection that is not
    // collapsed first collapses to its end (right) or start (left), which counts as one
    // move. By cells: to the start of the next/previous cell. Returns the moves made.
    int moveRight(int count = 1, Unit unit = Unit::Character, bool extend = false);
    int moveLeft(int count = 1, Unit unit = Unit::Character, bool extend = false);
    // By lines. In a table a move out of a cell goes to the cell of the row below/above
    // that stands under the same column (by the row definitions' cell edges; vertically
    // merged cells are passed over), and from the last/first row out of the table.
    int moveDown(int count = 1, bool extend = false);
    int moveUp(int count = 1, bool extend = false);

    // Inserts `count` rows below the row of the selection, each a copy of that row's
    // definition and cell formatting with empty cells; the selection then covers the
    // first new row, so text set next goes into its first cell. Throws ProgramError
    // outside a table.
    void insertRowsBelow(int count = 1);
    // Deletes the table rows the selection stands in (from its start's row to its
    // end's); a table left without rows goes with them. The insertion point goes to
    // the start of the row that followed, or of what followed the table. Throws
    // ProgramError outside a table.
    void deleteRows();
    // Replaces the selection by a paragraph break; the insertion point goes to the start
    // of the new paragraph. On an end-of-row mark a new row is added below instead.
    void typeParagraph();
    // Replaces the selection by the picture of an image file (BMP, PNG, JPEG …), embedded
    // as PNG at its pixel size shown at 96 dpi; the insertion point goes after it. Throws
    // ProgramError naming the file when it cannot be read.
    void addPicture(const QString& path);

    TextPos start() const;
    TextPos end() const;
    // Where the selection's end stands in a table: row and cell index, -1 outside.
    bool inTable() const;
    int tableRow() const;
    int tableCell() const;

private:
    // The active end goes to p; without `extend` the selection collapses there.
    void place(TextPos p, bool extend);
    int collapseMove(int& count, bool extend) const;
    RtfDocument* doc_;
};

class RtfDocument {
public:
    // An empty document: one empty paragraph, Times New Roman, code page 1251.
    RtfDocument();
    explicit RtfDocument(rtf::Model model);

    // Throws ProgramError with a Russian message naming the file when it is missing,
    // unreadable or not RTF.
    static RtfDocument load(const QString& path);
    static RtfDocument fromRtf(const QByteArray& rtf);

    QByteArray toRtf() const;
    // Writes through a temporary file renamed into place, so a failure leaves no
    // half-written file under the name (and an older file there untouched). Throws
    // ProgramError naming the file.
    void save(const QString& path) const;
    // Saves under a file name given without extension, adding ".rtf" as a word processor
    // does (a name already ending in ".rtf" is kept). Returns the path written.
    QString saveAs(const QString& fileName) const;

    // Paragraphs separated by "\n", table cells by "\t".
    QString plainText() const;

    // Appends the body of `other` after this document's end, each of its sections
    // starting on a new page; its fonts, colours and styles are re-mapped into this
    // document's tables. The selection is kept.
    void append(const RtfDocument& other);

    // The document's selection; at the start of the document after loading.
    Selection selection() { return Selection(*this); }
    const rtf::Model& model() const { return model_; }

private:
    friend class Selection;
    rtf::Model model_;
    TextPos anchor_;
    TextPos active_;
};

} // namespace kv
