// The selection: positions over the model's paragraphs in reading order, and the edits
// a word processor makes at them. Every edit sets the selection it leaves, so positions
// never need adjusting after the model changes shape.
#include "platform/report/rtf_document.h"
#include "platform/report/rtf_words.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>

#include <optional>
#include <vector>

namespace kv {
namespace {

using rtf::Block;
using rtf::Cell;
using rtf::Inline;
using rtf::Model;
using rtf::Paragraph;
using rtf::Row;
using rtf::Table;

// Where a paragraph stands in the model.
struct ParaRef {
    int section = 0;
    int block = 0;
    int row = -1; // -1: a paragraph of the body, not of a table cell
    int cell = -1;
    int para = 0;
    bool inCell() const { return row >= 0; }
    bool sameCell(const ParaRef& o) const
    {
        return section == o.section && block == o.block && row == o.row && cell == o.cell;
    }
};

bool isLineBreak(QChar c) { return c == QChar('\v') || c == QChar('\f'); }

int lineStart(const QString& v, int off)
{
    int k = off;
    while (k > 0 && !isLineBreak(v.at(k - 1)))
        --k;
    return k;
}

int lineEnd(const QString& v, int off)
{
    int k = off;
    while (k < v.size() && !isLineBreak(v.at(k)))
        ++k;
    return k;
}

void normalize(Paragraph& p)
{
    QList<Inline> out;
    for (auto& it : p.items) {
        if (it.kind == Inline::Kind::Text && it.text.isEmpty())
            continue;
        if (it.kind == Inline::Kind::Text && !out.isEmpty() && out.last().kind == Inline::Kind::Text
            && out.last().fmt == it.fmt) {
            out.last().text += it.text;
            continue;
        }
        out.append(std::move(it));
    }
    p.items = std::move(out);
}

// Makes an item boundary at `offset` and returns the index of the first item from there.
// Hidden (zero-width) items standing exactly at the offset come before the returned index
// when `afterHidden`, after it otherwise.
int splitAt(Paragraph& p, int offset, bool afterHidden)
{
    int pos = 0;
    for (int i = 0; i < p.items.size(); ++i) {
        Inline& it = p.items[i];
        const int len = it.length();
        if (pos == offset && (!afterHidden || len > 0))
            return i;
        if (offset > pos && offset < pos + len) {
            Inline tail = it;
            tail.text = it.text.mid(offset - pos);
            it.text.truncate(offset - pos);
            p.items.insert(i + 1, tail);
            return i + 1;
        }
        pos += len;
    }
    return int(p.items.size());
}

// Formatting of the character at [offset, offset + 1); the paragraph mark's at the end.
QByteArray fmtAt(const Paragraph& p, int offset)
{
    int pos = 0;
    for (const auto& it : p.items) {
        const int len = it.length();
        if (len > 0 && offset >= pos && offset < pos + len)
            return it.fmt;
        pos += len;
    }
    return p.markFmt;
}

// What typed text takes at an insertion point: the character before it, else the one
// after it, else the paragraph mark.
QByteArray fmtForInsert(const Paragraph& p, int offset)
{
    if (offset > 0)
        return fmtAt(p, offset - 1);
    return fmtAt(p, 0);
}

// Removes the visible content in [from, to); hidden items there stay. Returns the item
// index where the removed content stood.
int removeRange(Paragraph& p, int from, int to)
{
    const int i = splitAt(p, from, true);
    if (to <= from)
        return i;
    const int j = splitAt(p, to, false);
    int at = i;
    for (int k = i; k < j; ++k) {
        if (p.items[at].length() > 0)
            p.items.removeAt(at);
        else
            ++at;
    }
    return i;
}

std::optional<qint64> paramOf(const QByteArray& list, const char* name) { return rtf::wordParam(list, name); }

// Cell edges from a row definition, for moving up and down in the same column.
struct CellEdge {
    qint64 left = 0;
    qint64 right = 0;
    bool mergedAbove = false; // \clvmrg: continues the cell above
};

QList<CellEdge> geometry(const Row& row)
{
    QList<CellEdge> out;
    qint64 left = paramOf(row.def, "trleft").value_or(0);
    bool merged = false;
    rtf::Tokenizer tz(row.def);
    for (rtf::Token t = tz.next(); t.type != rtf::Token::Type::End; t = tz.next()) {
        if (t.type != rtf::Token::Type::Word)
            continue;
        if (t.name == "clvmrg") {
            merged = true;
        } else if (t.name == "cellx") {
            out.append(CellEdge{left, t.param, merged});
            left = t.param;
            merged = false;
        }
    }
    return out;
}

// A picture file as the document embeds it: PNG bytes and the pixel size.
struct EncodedPicture {
    QByteArray png;
    int width = 0;
    int height = 0;
};

// Reads an image file and encodes it as PNG. Charts are large flat areas, so zlib's
// fastest level gives nearly the size of its default at a fraction of the time.
EncodedPicture encodePicture(const QString& path)
{
    const QString unreadable = QStringLiteral("Не удается прочитать рисунок \"%1\"").arg(QDir::toNativeSeparators(path));
    const QImage image(path);
    if (image.isNull())
        throw ProgramError(unreadable);
    EncodedPicture out;
    out.width = image.width();
    out.height = image.height();
    QBuffer buffer(&out.png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt takes PNG compression as 0 … 100 and maps it onto zlib's levels 0 … 9: 20 is
    // level 1, the fastest that still compresses (0 … 10 would store the pixels raw).
    writer.setCompression(20);
    if (!writer.write(image))
        throw ProgramError(unreadable);
    return out;
}

// The width text may take in a paragraph, in twips: the page's width less its side
// margins (the section's own words, else the document's, else RTF's defaults), less
// the paragraph's indents; in a table cell the cell's width less its gaps. 0 when
// nothing sensible comes out.
qint64 roomForPicture(const Model& m, const ParaRef& ref, const Paragraph& para)
{
    const QByteArray& sec = m.sections[ref.section].props;
    auto pageWord = [&](const char* sectionWord, const char* documentWord, qint64 fallback) {
        if (const auto v = paramOf(sec, sectionWord))
            return *v;
        std::optional<qint64> found;
        for (const auto& part : m.header)
            if (part.kind == rtf::HeaderPart::Kind::Raw)
                if (const auto v = paramOf(part.raw, documentWord))
                    found = v;
        return found.value_or(fallback);
    };
    qint64 room = pageWord("pgwsxn", "paperw", 12240) - pageWord("marglsxn", "margl", 1800)
        - pageWord("margrsxn", "margr", 1800);
    if (ref.inCell()) {
        const Row& row = std::get<Table>(m.sections[ref.section].blocks[ref.block]).rows[ref.row];
        const auto cells = geometry(row);
        if (ref.cell < cells.size()) {
            const qint64 gap = paramOf(row.def, "trgaph").value_or(0);
            room = qMin(room, cells[ref.cell].right - cells[ref.cell].left - 2 * gap);
        }
    }
    room -= qMax<qint64>(0, paramOf(para.props, "li").value_or(0)) + qMax<qint64>(0, paramOf(para.props, "ri").value_or(0));
    return qMax<qint64>(0, room);
}

class Editor {
public:
    explicit Editor(Model& m) : m_(m) { refresh(); }

    void refresh()
    {
        refs_.clear();
        for (int s = 0; s < m_.sections.size(); ++s) {
            const auto& blocks = m_.sections[s].blocks;
            for (int b = 0; b < blocks.size(); ++b) {
                if (std::holds_alternative<Paragraph>(blocks[b])) {
                    refs_.push_back(ParaRef{s, b});
                    continue;
                }
                const Table& t = std::get<Table>(blocks[b]);
                for (int r = 0; r < t.rows.size(); ++r)
                    for (int c = 0; c < t.rows[r].cells.size(); ++c)
                        for (int p = 0; p < t.rows[r].cells[c].paragraphs.size(); ++p)
                            refs_.push_back(ParaRef{s, b, r, c, p});
            }
        }
    }

    int count() const { return int(refs_.size()); }
    const ParaRef& ref(int i) const { return refs_[size_t(i)]; }
    Paragraph& para(int i) { return paraOf(ref(i)); }
    int len(int i) { return para(i).length(); }
    QString visible(int i) { return para(i).visibleText(); }

    Paragraph& paraOf(const ParaRef& r)
    {
        Block& b = m_.sections[r.section].blocks[r.block];
        if (!r.inCell())
            return std::get<Paragraph>(b);
        return std::get<Table>(b).rows[r.row].cells[r.cell].paragraphs[r.para];
    }
    Table& tableOf(const ParaRef& r) { return std::get<Table>(m_.sections[r.section].blocks[r.block]); }
    Cell& cellOf(const ParaRef& r) { return tableOf(r).rows[r.row].cells[r.cell]; }

    int indexOf(int section, int block, int row, int cell, int para) const
    {
        for (int i = 0; i < count(); ++i) {
            const ParaRef& r = refs_[size_t(i)];
            if (r.section == section && r.block == block && r.row == row && r.cell == cell && r.para == para)
                return i;
        }
        return -1;
    }

    // The last paragraph of a row's last cell: the one an end-of-row mark follows.
    bool isRowLast(int i)
    {
        const ParaRef& r = ref(i);
        if (!r.inCell())
            return false;
        const Row& row = tableOf(r).rows[r.row];
        return r.cell == row.cells.size() - 1 && r.para == row.cells[r.cell].paragraphs.size() - 1;
    }

    // First and last flat index of the table holding paragraph i.
    int tableFirst(int i)
    {
        int k = i;
        while (k > 0 && ref(k - 1).section == ref(i).section && ref(k - 1).block == ref(i).block)
            --k;
        return k;
    }
    int tableLast(int i)
    {
        int k = i;
        while (k + 1 < count() && ref(k + 1).section == ref(i).section && ref(k + 1).block == ref(i).block)
            ++k;
        return k;
    }

    TextPos clamp(TextPos p)
    {
        p.para = qBound(0, p.para, count() - 1);
        p.offset = qBound(0, p.offset, len(p.para));
        if (p.rowEnd && !isRowLast(p.para))
            p.rowEnd = false;
        if (p.rowEnd)
            p.offset = len(p.para);
        return p;
    }

    // Text edits never stand on an end-of-row mark: they go to the end of the row's last cell.
    TextPos textPoint(TextPos p)
    {
        if (p.rowEnd) {
            p.rowEnd = false;
            p.offset = len(p.para);
        }
        return p;
    }

    std::optional<TextPos> nextChar(TextPos p)
    {
        if (p.rowEnd)
            return p.para + 1 < count() ? std::optional<TextPos>(TextPos{p.para + 1, 0}) : std::nullopt;
        const QString v = visible(p.para);
        if (p.offset < v.size()) {
            int step = 1;
            if (v.at(p.offset).isHighSurrogate() && p.offset + 1 < v.size())
                step = 2;
            return TextPos{p.para, p.offset + step};
        }
        if (isRowLast(p.para))
            return TextPos{p.para, p.offset, true};
        if (p.para + 1 < count())
            return TextPos{p.para + 1, 0};
        return std::nullopt;
    }

    std::optional<TextPos> prevChar(TextPos p)
    {
        if (p.rowEnd)
            return TextPos{p.para, len(p.para)};
        if (p.offset > 0) {
            const QString v = visible(p.para);
            int step = 1;
            if (p.offset >= 2 && v.at(p.offset - 1).isLowSurrogate())
                step = 2;
            return TextPos{p.para, p.offset - step};
        }
        if (p.para == 0)
            return std::nullopt;
        const int q = p.para - 1;
        return TextPos{q, len(q), isRowLast(q)};
    }

    std::optional<TextPos> nextCell(TextPos p)
    {
        const ParaRef r = ref(p.para);
        if (!r.inCell())
            return std::nullopt;
        const Table& t = tableOf(r);
        int row = r.row;
        int cell = r.cell + 1;
        if (cell >= t.rows[row].cells.size()) {
            ++row;
            cell = 0;
        }
        if (row >= t.rows.size())
            return std::nullopt;
        return TextPos{indexOf(r.section, r.block, row, cell, 0), 0};
    }

    std::optional<TextPos> prevCell(TextPos p)
    {
        const ParaRef r = ref(p.para);
        if (!r.inCell())
            return std::nullopt;
        const Table& t = tableOf(r);
        int row = r.row;
        int cell = p.rowEnd ? r.cell : r.cell - 1;
        if (cell < 0) {
            if (--row < 0)
                return std::nullopt;
            cell = int(t.rows[row].cells.size()) - 1;
        }
        return TextPos{indexOf(r.section, r.block, row, cell, 0), 0};
    }

    // The cell of `row` under the left edge of cell `cell` of `from`.
    int cellBelowOrAbove(const Row& from, int cell, const Row& row)
    {
        const auto g = geometry(from);
        const auto h = geometry(row);
        const int last = int(row.cells.size()) - 1;
        if (cell < g.size() && h.size() == row.cells.size() && !h.isEmpty()) {
            const qint64 x = g[cell].left;
            for (int t = 0; t < h.size(); ++t)
                if (x >= h[t].left && x < h[t].right)
                    return t;
            return x < h[0].left ? 0 : last;
        }
        return qMin(cell, last);
    }

    bool mergedAbove(const Row& row, int cell)
    {
        const auto g = geometry(row);
        return cell < g.size() && g[cell].mergedAbove;
    }

    std::optional<TextPos> lineDown(TextPos p)
    {
        const int i = p.para;
        const QString v = visible(i);
        const int off = p.rowEnd ? int(v.size()) : p.offset;
        const int col = off - lineStart(v, off);
        const int le = lineEnd(v, off);
        if (le < v.size()) {
            const int ns = le + 1;
            return TextPos{i, qMin(ns + col, lineEnd(v, ns))};
        }
        auto land = [&](int j) { return TextPos{j, qMin(col, lineEnd(visible(j), 0))}; };
        const ParaRef r = ref(i);
        if (r.inCell()) {
            if (r.para + 1 < cellOf(r).paragraphs.size())
                return land(i + 1);
            const Table& t = tableOf(r);
            for (int row = r.row + 1; row < t.rows.size(); ++row) {
                const int c = cellBelowOrAbove(t.rows[r.row], r.cell, t.rows[row]);
                if (!mergedAbove(t.rows[row], c))
                    return land(indexOf(r.section, r.block, row, c, 0));
            }
            const int j = tableLast(i) + 1;
            return j < count() ? std::optional<TextPos>(land(j)) : std::nullopt;
        }
        return i + 1 < count() ? std::optional<TextPos>(land(i + 1)) : std::nullopt;
    }

    std::optional<TextPos> lineUp(TextPos p)
    {
        const int i = p.para;
        const QString v = visible(i);
        const int off = p.rowEnd ? int(v.size()) : p.offset;
        const int ls = lineStart(v, off);
        const int col = off - ls;
        if (ls > 0) {
            const int pe = ls - 1;
            return TextPos{i, qMin(lineStart(v, pe) + col, pe)};
        }
        auto landLast = [&](int j) {
            const QString w = visible(j);
            return TextPos{j, qMin(lineStart(w, int(w.size())) + col, int(w.size()))};
        };
        const ParaRef r = ref(i);
        if (r.inCell()) {
            if (r.para > 0)
                return landLast(i - 1);
            const Table& t = tableOf(r);
            for (int row = r.row - 1; row >= 0; --row) {
                const int c = cellBelowOrAbove(t.rows[r.row], r.cell, t.rows[row]);
                if (!mergedAbove(t.rows[row], c)) {
                    const int last = int(t.rows[row].cells[c].paragraphs.size()) - 1;
                    return landLast(indexOf(r.section, r.block, row, c, last));
                }
            }
            const int j = tableFirst(i) - 1;
            return j >= 0 ? std::optional<TextPos>(landLast(j)) : std::nullopt;
        }
        if (i == 0)
            return std::nullopt;
        const ParaRef above = ref(i - 1);
        if (above.inCell()) {
            // up into a table from below: its last row, first column, as from the margin
            const auto& cell = tableOf(above).rows[above.row].cells[0];
            return landLast(indexOf(above.section, above.block, above.row, 0, int(cell.paragraphs.size()) - 1));
        }
        return landLast(i - 1);
    }

    // Removes [s, e). Within one paragraph, one cell or one stretch of body the text
    // closes up (paragraphs and tables in between go); across cells or out of a table
    // only the text is cleared and the structure stays, as in a word processor.
    // Returns the item index in paragraph s.para where the removed content stood.
    int removeBetween(TextPos s, TextPos e)
    {
        if (s.para == e.para)
            return removeRange(para(s.para), s.offset, e.offset);
        const ParaRef a = ref(s.para);
        const ParaRef b = ref(e.para);
        const bool sameContainer = a.inCell() ? a.sameCell(b) : (!b.inCell() && a.section == b.section);
        if (sameContainer) {
            Paragraph& pa = para(s.para);
            const int at = removeRange(pa, s.offset, pa.length());
            Paragraph tail = para(e.para);
            removeRange(tail, 0, e.offset);
            pa.items += tail.items;
            // the surviving paragraph mark is the last one, with its formatting
            pa.props = tail.props;
            pa.markFmt = tail.markFmt;
            if (a.inCell()) {
                auto& paras = cellOf(a).paragraphs;
                paras.erase(paras.begin() + a.para + 1, paras.begin() + b.para + 1);
            } else {
                auto& blocks = m_.sections[a.section].blocks;
                blocks.erase(blocks.begin() + a.block + 1, blocks.begin() + b.block + 1);
            }
            refresh();
            return at;
        }
        int at = 0;
        for (int i = s.para; i <= e.para; ++i) {
            Paragraph& p = para(i);
            const int from = i == s.para ? s.offset : 0;
            const int to = i == e.para ? e.offset : p.length();
            const int k = removeRange(p, from, to);
            if (i == s.para)
                at = k;
        }
        return at;
    }

    // Splits paragraph i at offset; the second half becomes paragraph i + 1.
    void splitParagraph(int i, int offset)
    {
        const ParaRef r = ref(i);
        Paragraph& p = para(i);
        Paragraph tail;
        tail.props = p.props;
        tail.markFmt = p.markFmt;
        const int k = splitAt(p, offset, true);
        tail.items = p.items.mid(k);
        p.items.resize(k);
        normalize(p);
        normalize(tail);
        if (r.inCell()) {
            auto& paras = cellOf(r).paragraphs;
            paras.insert(r.para + 1, std::move(tail));
        } else {
            m_.sections[r.section].blocks.insert(r.block + 1, Block(std::move(tail)));
        }
        refresh();
    }

    // Inserts copies of the row of paragraph i below it; returns the first copy's flat
    // index range (first cell, last cell).
    std::pair<int, int> insertRowsBelow(int i, int n)
    {
        const ParaRef r = ref(i);
        Table& t = tableOf(r);
        const Row& src = t.rows[r.row];
        Row clone;
        clone.def = src.def;
        for (const Cell& c : src.cells) {
            Paragraph np;
            const Paragraph& first = c.paragraphs.first();
            np.props = first.props;
            // Values typed into the new cell should look like the model row's text, so
            // the empty cell's mark takes the formatting of that text.
            np.markFmt = first.markFmt;
            bool found = false;
            for (const auto& p : c.paragraphs) {
                for (const auto& it : p.items)
                    if (it.kind == Inline::Kind::Text && !it.text.isEmpty()) {
                        np.markFmt = it.fmt;
                        found = true;
                        break;
                    }
                if (found)
                    break;
            }
            clone.cells.append(Cell{{np}});
        }
        for (int k = 0; k < n; ++k)
            t.rows.insert(r.row + 1, clone);
        const int lastCell = int(clone.cells.size()) - 1;
        refresh();
        return {indexOf(r.section, r.block, r.row + 1, 0, 0), indexOf(r.section, r.block, r.row + 1, lastCell, 0)};
    }

    // Deletes the rows of the table holding paragraph i, from i's row to j's (j's
    // when it stands in the same table, else i's row alone); the table goes with its
    // last row. Returns the flat index of the paragraph that now stands where the
    // first deleted row began: the row that followed, or what followed the table.
    int deleteRows(int i, int j)
    {
        const ParaRef a = ref(i);
        const ParaRef b = ref(j);
        const int first = indexOf(a.section, a.block, a.row, 0, 0);
        Table& t = tableOf(a);
        const int last = b.inCell() && b.section == a.section && b.block == a.block ? qMax(a.row, b.row) : a.row;
        t.rows.erase(t.rows.begin() + a.row, t.rows.begin() + last + 1);
        if (t.rows.isEmpty())
            m_.sections[a.section].blocks.removeAt(a.block);
        refresh();
        return qBound(0, first, count() - 1);
    }

private:
    Model& m_;
    std::vector<ParaRef> refs_;
};

bool before(const TextPos& a, const TextPos& b)
{
    if (a.para != b.para)
        return a.para < b.para;
    if (a.rowEnd != b.rowEnd)
        return !a.rowEnd;
    return a.offset < b.offset;
}

QList<QString> splitParagraphs(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t.split(QChar('\n'));
}

} // namespace

TextPos Selection::start() const
{
    return before(doc_->active_, doc_->anchor_) ? doc_->active_ : doc_->anchor_;
}

TextPos Selection::end() const
{
    return before(doc_->active_, doc_->anchor_) ? doc_->anchor_ : doc_->active_;
}

bool Selection::isCollapsed() const
{
    return doc_->anchor_ == doc_->active_;
}

bool Selection::find(const QString& text)
{
    if (text.isEmpty())
        return false;
    Editor ed(doc_->model_);
    const TextPos from = ed.clamp(end());
    int i = from.rowEnd ? from.para + 1 : from.para;
    int off = from.rowEnd ? 0 : from.offset;
    for (; i < ed.count(); ++i, off = 0) {
        const int k = int(ed.visible(i).indexOf(text, off, Qt::CaseSensitive));
        if (k >= 0) {
            doc_->anchor_ = TextPos{i, k};
            doc_->active_ = TextPos{i, k + int(text.size())};
            return true;
        }
    }
    return false;
}

void Selection::setText(const QString& text)
{
    Editor ed(doc_->model_);
    const TextPos s = ed.textPoint(ed.clamp(start()));
    const TextPos e = ed.textPoint(ed.clamp(end()));
    const bool collapsed = s == e;
    const QByteArray fmt = collapsed ? fmtForInsert(ed.para(s.para), s.offset) : fmtAt(ed.para(s.para), s.offset);
    const int at = ed.removeBetween(s, e);

    const QList<QString> parts = splitParagraphs(text);
    Paragraph& first = ed.para(s.para);
    first.items.insert(at, Inline{Inline::Kind::Text, fmt, parts[0], {}, 0});
    normalize(first);
    TextPos cur{s.para, s.offset + int(parts[0].size())};
    for (int k = 1; k < parts.size(); ++k) {
        ed.splitParagraph(cur.para, cur.offset);
        Paragraph& p = ed.para(cur.para + 1);
        p.items.insert(splitAt(p, 0, true), Inline{Inline::Kind::Text, fmt, parts[k], {}, 0});
        normalize(p);
        cur = TextPos{cur.para + 1, int(parts[k].size())};
    }
    doc_->anchor_ = s;
    doc_->active_ = cur;
}

void Selection::setNumber(double value)
{
    setText(floatToStr(value));
}

QString Selection::text() const
{
    Editor ed(doc_->model_);
    const TextPos s = ed.textPoint(ed.clamp(start()));
    const TextPos e = ed.textPoint(ed.clamp(end()));
    QString out;
    for (int i = s.para; i <= e.para; ++i) {
        const QString v = ed.visible(i);
        const int from = i == s.para ? s.offset : 0;
        const int to = i == e.para ? e.offset : int(v.size());
        if (i > s.para)
            out += QChar('\n');
        out += v.mid(from, to - from);
    }
    return out;
}

void Selection::homeKey(Unit unit, bool extend)
{
    Editor ed(doc_->model_);
    TextPos target;
    if (unit != Unit::Story) {
        const TextPos base = ed.clamp(extend ? doc_->active_ : start());
        target = base.rowEnd ? base : TextPos{base.para, lineStart(ed.visible(base.para), base.offset)};
    }
    place(target, extend);
}

void Selection::endKey(Unit unit, bool extend)
{
    Editor ed(doc_->model_);
    TextPos target;
    if (unit == Unit::Story) {
        target = TextPos{ed.count() - 1, ed.len(ed.count() - 1)};
    } else {
        const TextPos base = ed.clamp(extend ? doc_->active_ : end());
        target = base.rowEnd ? base : TextPos{base.para, lineEnd(ed.visible(base.para), base.offset)};
    }
    place(target, extend);
}

namespace {
// Takes up to `count` steps from p; a step that cannot be made ends the walk.
// Returns where the walk ended and the steps made.
template <class Step>
std::pair<TextPos, int> walk(TextPos p, int count, Step step)
{
    int moved = 0;
    for (; count > 0; --count) {
        const std::optional<TextPos> q = step(p);
        if (!q)
            break;
        p = *q;
        ++moved;
    }
    return {p, moved};
}
} // namespace

void Selection::place(TextPos p, bool extend)
{
    doc_->active_ = p;
    if (!extend)
        doc_->anchor_ = p;
}

// A selection that is not collapsed first collapses, which counts as one move.
int Selection::collapseMove(int& count, bool extend) const
{
    if (extend || isCollapsed() || count <= 0)
        return 0;
    --count;
    return 1;
}

int Selection::moveRight(int count, Unit unit, bool extend)
{
    Editor ed(doc_->model_);
    const TextPos from = ed.clamp(extend ? doc_->active_ : end());
    const int collapsed = collapseMove(count, extend);
    const auto [p, moved] = walk(from, count, [&](TextPos q) { return unit == Unit::Cell ? ed.nextCell(q) : ed.nextChar(q); });
    place(p, extend);
    return collapsed + moved;
}

int Selection::moveLeft(int count, Unit unit, bool extend)
{
    Editor ed(doc_->model_);
    const TextPos from = ed.clamp(extend ? doc_->active_ : start());
    const int collapsed = collapseMove(count, extend);
    const auto [p, moved] = walk(from, count, [&](TextPos q) { return unit == Unit::Cell ? ed.prevCell(q) : ed.prevChar(q); });
    place(p, extend);
    return collapsed + moved;
}

int Selection::moveDown(int count, bool extend)
{
    Editor ed(doc_->model_);
    const auto [p, moved] = walk(ed.clamp(extend ? doc_->active_ : end()), count, [&](TextPos q) { return ed.lineDown(q); });
    place(p, extend);
    return moved;
}

int Selection::moveUp(int count, bool extend)
{
    Editor ed(doc_->model_);
    const auto [p, moved] = walk(ed.clamp(extend ? doc_->active_ : start()), count, [&](TextPos q) { return ed.lineUp(q); });
    place(p, extend);
    return moved;
}

void Selection::insertRowsBelow(int count)
{
    Editor ed(doc_->model_);
    const TextPos e = ed.clamp(end());
    if (!ed.ref(e.para).inCell())
        throw ProgramError(QStringLiteral("Строки можно вставить только в таблицу"));
    if (count < 1)
        return;
    const auto [first, last] = ed.insertRowsBelow(e.para, count);
    doc_->anchor_ = TextPos{first, 0};
    doc_->active_ = TextPos{last, 0};
}

void Selection::deleteRows()
{
    Editor ed(doc_->model_);
    const TextPos s = ed.clamp(start());
    const TextPos e = ed.clamp(end());
    if (!ed.ref(s.para).inCell())
        throw ProgramError(QStringLiteral("Строки можно удалить только в таблице"));
    const int at = ed.deleteRows(s.para, e.para);
    doc_->anchor_ = doc_->active_ = TextPos{at, 0};
}

void Selection::typeParagraph()
{
    Editor ed(doc_->model_);
    TextPos s = ed.clamp(start());
    const TextPos e = ed.clamp(end());
    if (s.rowEnd && e.rowEnd && s == e) {
        // Enter on the end-of-row mark adds a row, as in a word processor.
        const auto range = ed.insertRowsBelow(s.para, 1);
        doc_->anchor_ = doc_->active_ = TextPos{range.first, 0};
        return;
    }
    s = ed.textPoint(s);
    ed.removeBetween(s, ed.textPoint(e));
    ed.splitParagraph(s.para, s.offset);
    doc_->anchor_ = doc_->active_ = TextPos{s.para + 1, 0};
}

void Selection::addPicture(const QString& path)
{
    Editor ed(doc_->model_);
    const TextPos s = ed.textPoint(ed.clamp(start()));
    const TextPos e = ed.textPoint(ed.clamp(end()));
    const EncodedPicture picture = encodePicture(path);
    const qint64 room = roomForPicture(doc_->model_, ed.ref(s.para), ed.para(s.para));
    // Shown at 96 dots per inch (15 twips a pixel), made smaller, in proportion, where
    // that is wider than the text may run.
    qint64 goalW = qint64(picture.width) * 15;
    qint64 goalH = qint64(picture.height) * 15;
    if (room > 0 && goalW > room) {
        goalH = qMax<qint64>(1, (goalH * room + goalW / 2) / goalW);
        goalW = room;
    }
    QByteArray raw = "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw"
        + QByteArray::number(picture.width) + "\\pich" + QByteArray::number(picture.height) + "\\picwgoal"
        + QByteArray::number(goalW) + "\\pichgoal" + QByteArray::number(goalH) + "\\pngblip";
    const QByteArray hex = picture.png.toHex();
    raw.reserve(raw.size() + hex.size() + hex.size() / 64 + 2);
    for (int i = 0; i < hex.size(); i += 128)
        raw += "\n" + hex.mid(i, 128);
    raw += "}";

    const QByteArray fmt = s == e ? fmtForInsert(ed.para(s.para), s.offset) : fmtAt(ed.para(s.para), s.offset);
    const int at = ed.removeBetween(s, e);
    Paragraph& p = ed.para(s.para);
    p.items.insert(at, Inline{Inline::Kind::Object, fmt, QString(QChar(0xFFFC)), raw, 1});
    normalize(p);
    doc_->anchor_ = doc_->active_ = TextPos{s.para, s.offset + 1};
}

bool Selection::inTable() const
{
    return tableRow() >= 0;
}

int Selection::tableRow() const
{
    Editor ed(doc_->model_);
    return ed.ref(ed.clamp(end()).para).row;
}

int Selection::tableCell() const
{
    Editor ed(doc_->model_);
    return ed.ref(ed.clamp(end()).para).cell;
}

} // namespace kv
