/*
 * Turns RTF bytes into either a formatted QTextDocument or plain text in one pass. Reader walks
 * the bytes, keeping a stack of CharState that is saved at each '{' and restored at its '}'. It
 * decodes escapes and code-page bytes, drops ignored destinations, and collects text into runs
 * flushed to Writer whenever formatting, table state, a group or a paragraph changes. Writer
 * always builds the plain string and, given a document, also inserts formatted text, blocks and
 * tables through one cursor, creating tables and rows lazily. decodeLegacyText and decodeCp1251
 * share the same byte-to-character mapping for text that is not RTF.
 */
#include "platform/ui/rtf.h"

#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cctype>
#include <vector>

namespace kv {

namespace {

// Code page 1251, bytes 0x80 … 0xFF.
const char16_t cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// ASCII maps to itself; under code page 1252 the byte value is taken as the code point; every
// other code page uses the 1251 table, indexed by b - 0x80.
QChar ansiChar(unsigned char b, int codePage)
{
    if (b < 0x80)
        return QChar(b);
    if (codePage == 1252)
        return QChar(b); // Latin-1 is close enough for display
    return QChar(cp1251High[b - 0x80]);
}

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false; // inside a destination that is not shown
    int uc = 1;        // bytes that stand in for each \uN
};

// Writes runs of text with one format; paragraphs become blocks.
class Writer {
public:
    // A null document gives plain-text-only output; a given document is cleared at construction.
    explicit Writer(QTextDocument* doc) : doc_(doc)
    {
        if (doc_) {
            doc_->clear();
            cursor_ = QTextCursor(doc_);
        }
    }

    // Every run sets all three attributes explicitly, so a run after \b0 is not left bold by the
    // cursor's previous format.
    void text(const QString& s, const CharState& st, bool inTable)
    {
        if (s.isEmpty())
            return;
        plain_ += s;
        if (!doc_)
            return;
        place(inTable);
        QTextCharFormat f;
        f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.italic);
        f.setFontUnderline(st.underline);
        cursor_.insertText(s, f);
    }

    // Inside a table the new block is created in the current cell.
    void paragraph(bool inTable)
    {
        plain_ += QLatin1Char('\n');
        if (!doc_)
            return;
        place(inTable);
        cursor_.insertBlock();
    }

    // \trowd: the next cell boundaries describe a new row.
    void rowDefinition() { edges_.clear(); }
    // Values are right edges of cells in twips, measured from the row's start; place() turns their
    // differences into widths.
    void cellBoundary(int twips) { edges_.push_back(twips); }

    // \cell: the cell ends, the next text goes to the cell on its right.
    void cell()
    {
        plain_ += QLatin1Char('\t');
        if (!doc_)
            return;
        // Makes sure a table and open row exist, so \cell with no text before it still produces
        // its cell.
        place(true);
        // Text after the row's last cell (a row with fewer boundaries than cells)
        // stays in that cell.
        if (col_ + 1 < table_->columns())
            cursor_ = table_->cellAt(row_, ++col_).firstCursorPosition();
    }

    // \row: the row ends; the next table text starts a new one.
    void row()
    {
        plain_ += QLatin1Char('\n');
        // Marking the row closed makes the next table text append a row instead of writing into
        // this one.
        if (doc_ && table_)
            rowOpen_ = false;
    }

    QString plain() const { return plain_; }

private:
    // Puts the cursor where text of a table paragraph (or of a plain one) belongs:
    // a table is made on its first cell, a row on its first text, and the first
    // paragraph outside the table continues below it.
    void place(bool inTable)
    {
        // Leaving a table moves the cursor to the block after it, so later paragraphs are not
        // written into the last cell.
        if (!inTable) {
            if (table_) {
                cursor_ = table_->lastCursorPosition();
                cursor_.movePosition(QTextCursor::NextBlock);
                table_ = nullptr;
            }
            return;
        }
        // At least one column, even when no \cellx preceded the text.
        const int columns = std::max<int>(1, int(edges_.size()));
        if (!table_) {
            QTextTableFormat f;
            f.setBorder(1);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderCollapse(true);
            f.setCellPadding(3);
            f.setCellSpacing(0);
            // Column widths of the first row, twips at 96 dots per inch.
            QList<QTextLength> widths;
            int left = 0;
            for (int e : edges_) {
                // Twips to pixels at 96 dpi is twips / 15: edges 1440 and 2880 give two columns of
                // 96 pixels; any width is at least 8.
                widths << QTextLength(QTextLength::FixedLength, std::max(8, (e - left) / 15));
                left = e;
            }
            if (!widths.isEmpty())
                f.setColumnWidthConstraints(widths);
            // The table starts with one row; later rows are appended as each opens.
            table_ = cursor_.insertTable(1, columns, f);
            row_ = 0;
        } else if (!rowOpen_) {
            table_->appendRows(1);
            row_ = table_->rows() - 1;
        } else {
            // Row already open: the cursor stays in whatever cell \cell last moved it to.
            return;
        }
        rowOpen_ = true;
        col_ = 0;
        // A later row with more boundaries widens the whole table; fewer boundaries leave the
        // extra columns empty.
        if (columns > table_->columns())
            table_->appendColumns(columns - table_->columns());
        cursor_ = table_->cellAt(row_, 0).firstCursorPosition();
    }

    QTextDocument* doc_;
    QTextCursor cursor_;
    QString plain_;
    std::vector<int> edges_;
    QTextTable* table_ = nullptr;
    bool rowOpen_ = false;
    int row_ = 0;
    int col_ = 0;
};

class Reader {
public:
    // The bytes are held by reference and must outlive run().
    Reader(const QByteArray& rtf, Writer& out) : s_(rtf), out_(out) {}

    void run()
    {
        std::vector<CharState> stack;
        CharState st;
        int codePage = 1251;
        int pendingSkip = 0; // fallback bytes still to drop after \uN
        bool destinationNext = false; // "{\*" seen: the group is an ignorable destination
        // Only the first control word of a group can name a skipped destination.
        bool groupStart = false;
        QString run;
        bool inTable = false; // \intbl: the paragraph belongs to a table cell
        // Sends the gathered text with the state that applied to it; it must run before any change
        // to st or inTable.
        auto flush = [&] {
            out_.text(run, st, inTable);
            run.clear();
        };

        const int n = int(s_.size());
        // Text typed straight into the file by a UTF-8 editor rather than escaped.
        bool utf8Raw = false;
        {
            // An input with no byte at or above 0x80 is not treated as UTF-8; such files are read
            // the same either way.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)utf8.decode(s_);
            utf8Raw = !utf8.hasError() && std::any_of(s_.begin(), s_.end(), [](char ch) { return (ch & 0x80) != 0; });
        }
        int i = 0;
        while (i < n) {
            const char c = s_[i];
            if (c == '{') {
                flush();
                stack.push_back(st);
                groupStart = true;
                destinationNext = false;
                // Pending fallback characters never carry across a group boundary.
                pendingSkip = 0;
                ++i;
                continue;
            }
            if (c == '}') {
                flush();
                // An unmatched '}' keeps the current state instead of popping.
                if (!stack.empty()) {
                    st = stack.back();
                    stack.pop_back();
                }
                groupStart = false;
                pendingSkip = 0;
                ++i;
                continue;
            }
            // Raw line breaks are layout in the file, not text; only control words produce breaks.
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                groupStart = false;
                const unsigned char u = static_cast<unsigned char>(c);
                int len = 1;
                // The lead byte gives the length, e.g. a byte 0xD0 starts a 2-byte character. The
                // whole character counts as one fallback character when pendingSkip is set.
                if (utf8Raw && u >= 0xC0)
                    len = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : 2;
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else if (!st.skip) {
                    if (len > 1)
                        run += QString::fromUtf8(s_.constData() + i, qMin(len, n - i));
                    else
                        run += ansiChar(u, codePage);
                }
                i += len;
                continue;
            }

            // A control symbol or word.
            ++i;
            // A lone backslash at the end of the input ends reading.
            if (i >= n)
                break;
            const char d = s_[i];
            if (d == '\\' || d == '{' || d == '}') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (!st.skip)
                    run += QLatin1Char(d);
                ++i;
                groupStart = false;
                continue;
            }
            // Two hex digits after the quote give one byte of the current code page, e.g. \'41
            // yields 'A'. Near the end of input the byte stays 0, and i still moves by 3.
            if (d == '\'') {
                int b = 0;
                if (i + 2 < n)
                    b = QByteArray(s_.constData() + i + 1, 2).toInt(nullptr, 16);
                i += 3;
                groupStart = false;
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (!st.skip)
                    run += ansiChar(static_cast<unsigned char>(b), codePage);
                continue;
            }
            // "\*" makes the next control word start a skipped destination, whatever its name.
            if (d == '*') {
                destinationNext = true;
                ++i;
                continue;
            }
            // Other control symbols, including \-, add nothing to the text.
            if (!isalpha(static_cast<unsigned char>(d))) {
                // \~ non-breaking space, \- optional hyphen, \_ non-breaking hyphen.
                if (!st.skip) {
                    if (d == '~')
                        run += QChar(0x00A0);
                    else if (d == '_')
                        run += QChar(0x2011);
                }
                ++i;
                groupStart = false;
                continue;
            }
            int j = i;
            while (j < n && isalpha(static_cast<unsigned char>(s_[j])))
                ++j;
            const QByteArray word = s_.mid(i, j - i);
            bool hasParam = false;
            int param = 0;
            int k = j;
            // The parameter is an optional minus sign and digits: "\fs24" gives word "fs" and
            // param 24.
            if (k < n && (s_[k] == '-' || isdigit(static_cast<unsigned char>(s_[k])))) {
                int e = k + 1;
                while (e < n && isdigit(static_cast<unsigned char>(s_[e])))
                    ++e;
                param = s_.mid(k, e - k).toInt();
                hasParam = true;
                k = e;
            }
            if (k < n && s_[k] == ' ')
                ++k; // the delimiting space belongs to the word
            i = k;

            const bool atGroupStart = groupStart;
            groupStart = false;
            // Setting skip in st drops everything until the group's closing '}' restores the saved
            // state.
            if (destinationNext || (atGroupStart && isDestination(word))) {
                flush();
                st.skip = true;
                destinationNext = false;
                continue;
            }
            // Checked before the skip test, so picture bytes are jumped over even inside a skipped
            // group and their braces are never parsed.
            if (word == "bin" && hasParam) {
                i += qMax(0, param); // binary data of a picture
                continue;
            }
            if (st.skip)
                continue;
            if (pendingSkip > 0 && word != "u") {
                // A control word inside the fallback counts as one character.
                --pendingSkip;
                continue;
            }

            if (word == "par" || word == "line" || word == "sect" || word == "page") {
                flush();
                out_.paragraph(inTable);
            } else if (word == "cell") {
                flush();
                out_.cell();
            } else if (word == "row") {
                flush();
                out_.row();
            } else if (word == "trowd") {
                out_.rowDefinition();
            } else if (word == "cellx" && hasParam) {
                out_.cellBoundary(param);
            } else if (word == "intbl") {
                // Flushing first keeps the earlier run with the table flag it was written under.
                flush();
                inTable = true;
            } else if (word == "pard") {
                flush();
                inTable = false;
            } else if (word == "tab") {
                run += QLatin1Char('\t');
            } else if (word == "u" && hasParam) {
                run += QChar(char16_t(param < 0 ? param + 65536 : param));
                pendingSkip = st.uc;
            } else if (word == "uc" && hasParam) {
                st.uc = qMax(0, param);
            } else if (word == "ansicpg" && hasParam) {
                codePage = param;
            } else if (word == "b" || word == "i" || word == "ul" || word == "ulnone" || word == "plain") {
                flush();
                const bool on = !hasParam || param != 0;
                if (word == "b")
                    st.bold = on;
                else if (word == "i")
                    st.italic = on;
                else if (word == "ul")
                    st.underline = on;
                else if (word == "ulnone")
                    st.underline = false;
                else
                    st.bold = st.italic = st.underline = false;
            } else if (word == "emdash") {
                run += QChar(0x2014);
            } else if (word == "endash") {
                run += QChar(0x2013);
            } else if (word == "bullet") {
                run += QChar(0x2022);
            } else if (word == "lquote") {
                run += QChar(0x2018);
            } else if (word == "rquote") {
                run += QChar(0x2019);
            } else if (word == "ldblquote") {
                run += QChar(0x201C);
            } else if (word == "rdblquote") {
                run += QChar(0x201D);
            }
            // Every other word (fonts, sizes, colours, paragraph layout) is not shown.
        }
        // Text after the last group, or in input without a closing brace, is still written.
        flush();
    }

private:
    // Consulted only for the first word of a group; the same names later in a group are ignored as
    // unknown words.
    static bool isDestination(const QByteArray& w)
    {
        static const char* const names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                            "header", "footer", "headerl", "headerr", "headerf", "footerl",
                                            "footerr", "footerf", "footnote", "listtable", "listoverridetable",
                                            "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
                                            "latentstyles", "datastore", "filetbl", "revtbl", "pgdsctbl", "fldinst",
                                            "shppict", "nonshppict", "bkmkstart", "bkmkend"};
        for (const char* n : names)
            if (w == n)
                return true;
        return false;
    }

    const QByteArray& s_;
    Writer& out_;
};

} // namespace

bool isRtf(const QByteArray& bytes)
{
    // Leading and trailing whitespace is ignored before the prefix is checked.
    return bytes.trimmed().startsWith("{\\rtf");
}

void rtfToDocument(const QByteArray& rtf, QTextDocument& document)
{
    // Writer clears the document before anything is inserted.
    Writer w(&document);
    Reader(rtf, w).run();
}

QString rtfToPlainText(const QByteArray& rtf)
{
    Writer w(nullptr);
    Reader(rtf, w).run();
    return w.plain();
}

QString decodeCp1251(const QByteArray& bytes)
{
    QString out;
    // Each byte yields exactly one character.
    out.reserve(bytes.size());
    for (char c : bytes)
        out += ansiChar(static_cast<unsigned char>(c), 1251);
    return out;
}

// The whole input is decoded as UTF-8; any error makes every byte be read as code page 1251
// instead. Pure ASCII is returned by the UTF-8 path.
QString decodeLegacyText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return decodeCp1251(bytes);
}

} // namespace kv
