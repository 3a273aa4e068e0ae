#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>
#include <variant>

// The in-memory form of an RTF document. It keeps what the reports change (text, runs,
// paragraphs, table rows) as structure, and everything else (header groups, run and
// paragraph formatting, pictures, fields, unknown destinations) as the control words
// or verbatim groups they were read from, so a template comes back out of the writer
// looking as its author made it.
namespace kv::rtf {

// One piece of a paragraph: a run of text sharing one character formatting, or an
// object kept verbatim (a picture, a field, a bookmark, an unknown destination).
struct Inline {
    enum class Kind { Text, Object };
    Kind kind = Kind::Text;
    // Character control words in force, relative to \plain (e.g. "\b\f1\fs24"). Kept as
    // read, so formatting the engine does not understand is written back unchanged.
    QByteArray fmt;
    // Text: the characters; a tab is '\t', a line break '\v', a page break '\f'.
    // Object: what plainText() shows for it (a field's result, U+FFFC for a picture).
    QString text;
    // Object: its RTF, a whole group or a single control word.
    QByteArray raw;
    // Object: the positions it takes in the text: 1 for what the reader sees as a
    // character (picture, field), 0 for hidden things (bookmarks, list text).
    int width = 0;

    int length() const { return kind == Kind::Text ? int(text.size()) : width; }
    bool operator==(const Inline&) const = default;
};

struct Paragraph {
    // Paragraph control words after \pard. \intbl and \itap are never kept here: whether
    // a paragraph is in a table follows from where it stands in the model.
    QByteArray props;
    QList<Inline> items;
    // Character formatting of the paragraph mark: what text typed into an empty
    // paragraph takes.
    QByteArray markFmt;

    int length() const;
    // The text as the selection sees it: objects of width 1 are U+FFFC.
    QString visibleText() const;
    bool operator==(const Paragraph&) const = default;
};

struct Cell {
    QList<Paragraph> paragraphs; // at least one
    bool operator==(const Cell&) const = default;
};

struct Row {
    // The row definition after \trowd, up to and with the last \cellx: widths, borders,
    // shading, merges. Cloned as it is when rows are inserted.
    QByteArray def;
    QList<Cell> cells;
    bool operator==(const Row&) const = default;
};

struct Table {
    QList<Row> rows;
    bool operator==(const Table&) const = default;
};

using Block = std::variant<Paragraph, Table>;

struct Section {
    // Section control words and groups (headers, footers) after \sectd.
    QByteArray props;
    bool explicitProps = false; // the section began with \sectd
    // Paragraphs and tables; the reader always ends a section with a paragraph.
    QList<Block> blocks;
    bool operator==(const Section&) const = default;
};

struct Font {
    int number = 0;
    int charset = -1; // \fcharset, -1 when not given
    QString name;
    QByteArray raw;   // the whole entry group "{\f1\fswiss\fcharset204 Arial;}"
    bool operator==(const Font&) const = default;
};

struct Style {
    enum class Kind { Paragraph, Character, Table, Section };
    Kind kind = Kind::Paragraph;
    int number = 0;
    QString name;
    QByteArray raw; // the whole entry group
    bool operator==(const Style&) const = default;
};

// The header is kept in its order: the font, colour and style tables as parsed parts,
// everything else (document words, \info, list tables, unknown groups) verbatim.
struct HeaderPart {
    enum class Kind { Raw, Fonts, Colors, Styles };
    Kind kind = Kind::Raw;
    QByteArray raw;
    bool operator==(const HeaderPart&) const = default;
};

struct Model {
    QList<HeaderPart> header;
    QList<Font> fonts;
    QList<QByteArray> colors; // entries of \colortbl without their ';' ("" = automatic)
    QList<Style> styles;
    int codePage = 1251;      // \ansicpg, 1251 when the document names none
    int defaultFont = 0;      // \deff
    QList<Section> sections;  // at least one

    const Font* font(int number) const;
    // Code page in which \'xx under font `number` is read and written.
    int codePageOfFont(int number) const;
    bool operator==(const Model&) const = default;
};

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an RTF file's bytes. Throws ParseError when they are not RTF.
Model parse(const QByteArray& rtf);
// Writes the model as RTF that Word and LibreOffice open.
QByteArray write(const Model& model);
// Paragraphs separated by "\n", table cells by "\t".
QString plainText(const Model& model);

// A number's minus sign: LibreOffice and Word may break a line after a hyphen-minus, which
// leaves "-" at one line's end and "32 °С" at the next line's start. The writer keeps such
// a minus with its number by writing it as a non-breaking hyphen (\_, shown as a plain
// minus), and the reader turns exactly those back into '-', so the model, the text the
// reports search and join, and a document read and written again stay as they were.
//
// The character at `text[i]` (a hyphen-minus or non-breaking hyphen) is a sign when a
// digit follows it in the run and before it stands the paragraph's start (`before` is a
// null QChar), a space or a character after which a number begins: an opening bracket,
// "=", "/", ":" and the like. After a letter or digit it is a hyphen ("ГВС-1", "1-2"),
// which may break as a word's hyphen does.
bool isNumberSign(QChar before, const QString& text, int i);
// The last character the paragraph shows once `item` is written, `before` being the one
// it showed before it: objects without width (bookmarks) show nothing.
QChar lastShown(const Inline& item, QChar before);
// Appends the body of `source` to `target`: fonts, colours and styles of the source
// re-mapped into the target's tables, every appended section starting on a new page.
void appendDocument(Model& target, const Model& source);

} // namespace kv::rtf
