// RTF writer: Model -> bytes. Every run is written as its own group after \plain, so a
// run's formatting is exactly the words kept with it and nothing leaks between runs.
// Text outside ASCII goes out as \uN with a one-byte fallback in the document's code
// page, which every RTF reader understands.
#include "platform/report/rtf_codepage.h"
#include "platform/report/rtf_model.h"
#include "platform/report/rtf_words.h"

namespace kv::rtf {
namespace {

class Writer {
public:
    explicit Writer(const Model& m) : m_(m) {}
    QByteArray run();

private:
    void header();
    void paragraph(const Paragraph& p, bool inCell, const char* terminator);
    void table(const Table& t);
    void text(const QString& s, const QByteArray& fmt, QChar before);
    int codePageOf(const QByteArray& fmt) const;

    const Model& m_;
    QByteArray out_;
    // The character the paragraph being written showed last (null at its start).
    QChar before_;
};

QByteArray Writer::run()
{
    out_.reserve(64 * 1024);
    out_ += "{\\rtf1";
    header();
    out_ += "\\uc1\n";
    for (int si = 0; si < m_.sections.size(); ++si) {
        const Section& sec = m_.sections[si];
        const bool lastSection = si == m_.sections.size() - 1;
        if (si > 0 || sec.explicitProps)
            out_ += "\\sectd" + sec.props + "\n";
        for (int bi = 0; bi < sec.blocks.size(); ++bi) {
            const Block& block = sec.blocks[bi];
            const bool lastBlock = bi == sec.blocks.size() - 1;
            if (const auto* p = std::get_if<Paragraph>(&block)) {
                // A paragraph with content keeps its own mark before the section break:
                // ended by \sect itself (a chart, say), LibreOffice drops the break's new
                // page and the keep-with-next of the caption above it.
                if (lastBlock && !lastSection && p->items.isEmpty()) {
                    paragraph(*p, false, "\\sect");
                } else {
                    paragraph(*p, false, "\\par");
                    if (lastBlock && !lastSection)
                        out_ += "\\sect\n";
                }
            } else {
                table(std::get<Table>(block));
                // a section never ends on a table: the reader always reads a paragraph there
                if (lastBlock)
                    paragraph(Paragraph{}, false, lastSection ? "\\par" : "\\sect");
            }
        }
        if (sec.blocks.isEmpty())
            paragraph(Paragraph{}, false, lastSection ? "\\par" : "\\sect");
    }
    out_ += "}\n";
    return out_;
}

void Writer::header()
{
    bool declared = false;
    for (const auto& part : m_.header)
        if (part.kind == HeaderPart::Kind::Raw && hasWord(part.raw, "ansicpg"))
            declared = true;
    if (!declared)
        out_ += "\\ansi\\ansicpg" + QByteArray::number(m_.codePage);
    for (const auto& part : m_.header) {
        switch (part.kind) {
        case HeaderPart::Kind::Raw:
            out_ += part.raw;
            break;
        case HeaderPart::Kind::Fonts:
            out_ += "{\\fonttbl";
            for (const auto& f : m_.fonts)
                out_ += "\n" + f.raw;
            out_ += "}\n";
            break;
        case HeaderPart::Kind::Colors:
            out_ += "{\\colortbl";
            for (const auto& c : m_.colors)
                out_ += c + ";";
            out_ += "}\n";
            break;
        case HeaderPart::Kind::Styles:
            out_ += "{\\stylesheet";
            for (const auto& s : m_.styles)
                out_ += "\n" + s.raw;
            out_ += "}\n";
            break;
        }
    }
}

int Writer::codePageOf(const QByteArray& fmt) const
{
    const auto f = wordParam(fmt, "f");
    return m_.codePageOfFont(f ? int(*f) : m_.defaultFont);
}

void Writer::text(const QString& s, const QByteArray& fmt, QChar before)
{
    const int cp = codePageOf(fmt);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        if (u == '-' && isNumberSign(i > 0 ? s.at(i - 1) : before, s, i)) {
            out_ += "\\_"; // a number's minus: see isNumberSign
            continue;
        }
        switch (u) {
        case '\\': out_ += "\\\\"; continue;
        case '{': out_ += "\\{"; continue;
        case '}': out_ += "\\}"; continue;
        case '\t': out_ += "\\tab "; continue;
        case '\v': out_ += "\\line "; continue;
        case '\f': out_ += "\\page "; continue;
        case 0x00A0: out_ += "\\~"; continue;
        case 0x00AD: out_ += "\\-"; continue;
        case 0x2011: out_ += "\\_"; continue;
        default: break;
        }
        if (u < 0x20)
            continue; // other control characters have no RTF form
        if (u < 0x80) {
            out_ += char(u);
            continue;
        }
        out_ += "\\u" + QByteArray::number(qint16(u));
        const int b = c.isSurrogate() ? -1 : encodeChar(cp, c);
        if (b >= 0x80)
            out_ += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        else if (b > 0x20 && b != '\\' && b != '{' && b != '}')
            out_ += char(b);
        else
            out_ += '?';
    }
}

void Writer::paragraph(const Paragraph& p, bool inCell, const char* terminator)
{
    out_ += "\\pard\\plain";
    if (inCell)
        out_ += "\\intbl";
    out_ += p.props;
    before_ = QChar();
    for (const auto& it : p.items) {
        const QChar before = before_;
        before_ = lastShown(it, before);
        if (it.kind == Inline::Kind::Text) {
            if (it.text.isEmpty())
                continue;
            out_ += '{';
            if (!it.fmt.isEmpty())
                out_ += it.fmt + ' ';
            text(it.text, it.fmt, before);
            out_ += '}';
        } else if (it.fmt.isEmpty()) {
            out_ += it.raw;
        } else {
            out_ += "{" + it.fmt + " " + it.raw + "}";
        }
    }
    if (p.markFmt.isEmpty())
        out_ += QByteArray(terminator) + " ";
    else
        out_ += "{" + p.markFmt + QByteArray(terminator) + "}";
    out_ += '\n';
}

void Writer::table(const Table& t)
{
    // \lastrow belongs to the last row only; rows cloned from the last one carry it too.
    bool anyLast = false;
    bool onlyLast = true;
    for (int ri = 0; ri < t.rows.size(); ++ri) {
        const bool has = hasWord(t.rows[ri].def, "lastrow");
        anyLast = anyLast || has;
        onlyLast = onlyLast && has == (ri == t.rows.size() - 1);
    }
    const bool fixLast = anyLast && !onlyLast;
    for (int ri = 0; ri < t.rows.size(); ++ri) {
        const Row& row = t.rows[ri];
        // rows inserted by cloning carry their model's row number: number them afresh
        QByteArray def = rewriteParams(row.def, [ri](const QByteArray& name, qint64) -> std::optional<qint64> {
            if (name == "irow" || name == "irowband")
                return ri;
            return std::nullopt;
        });
        if (fixLast) {
            def = removeWords(def, {"lastrow"});
            if (ri == t.rows.size() - 1)
                def += "\\lastrow";
        }
        // a row needs a right edge for every cell; rows read without them get even widths
        int edges = 0;
        qint64 lastEdge = 0;
        {
            Tokenizer tz(def);
            for (Token k = tz.next(); k.type != Token::Type::End; k = tz.next())
                if (k.type == Token::Type::Word && k.name == "cellx") {
                    ++edges;
                    lastEdge = k.param;
                }
        }
        for (int c = edges; c < row.cells.size(); ++c) {
            lastEdge += 9000 / qMax<qsizetype>(1, row.cells.size());
            def += "\\cellx" + QByteArray::number(lastEdge);
        }
        out_ += "\\trowd" + def + "\n";
        for (const auto& cell : row.cells) {
            for (int pi = 0; pi < cell.paragraphs.size(); ++pi)
                paragraph(cell.paragraphs[pi], true, pi == cell.paragraphs.size() - 1 ? "\\cell" : "\\par");
            if (cell.paragraphs.isEmpty())
                paragraph(Paragraph{}, true, "\\cell");
        }
        out_ += "\\row\n";
    }
}

} // namespace

QByteArray write(const Model& model)
{
    return Writer(model).run();
}

} // namespace kv::rtf
