// Appending one document to another, as the general report joins its sections. The
// appended content refers to its own font, colour and style numbers; they are moved
// into the target's tables (an entry already there by name or value is reused) and
// every reference is rewritten.
#include "platform/report/rtf_model.h"
#include "platform/report/rtf_words.h"

#include <QHash>
#include <QSet>
#include <climits>

namespace kv::rtf {
namespace {

bool isFontWord(const QByteArray& n) { return n == "f" || n == "af" || n == "pnf"; }

bool isColorWord(const QByteArray& n)
{
    static const QSet<QByteArray> words = {"cf", "cb", "highlight", "chcbpat", "chcfpat", "ulc", "cbpat",
                                           "cfpat", "brdrcf", "clcbpat", "clcfpat", "clcbpatraw",
                                           "clcfpatraw", "trcbpat", "trcfpat", "tscellcbpat",
                                           "tscellcfpat", "pncf"};
    return words.contains(n);
}

int styleKindOfWord(const QByteArray& n)
{
    if (n == "s") return int(Style::Kind::Paragraph);
    if (n == "cs") return int(Style::Kind::Character);
    if (n == "ts") return int(Style::Kind::Table);
    if (n == "ds") return int(Style::Kind::Section);
    return -1;
}

// Numbers for the entries an append adds to a table: one past the highest number in
// use, so appended entries follow the target's own; once that would pass the largest
// number a table entry can have (a document may number a font 2147483647), the lowest
// numbers not in use.
class FreeNumbers {
public:
    void use(int n)
    {
        used_.insert(n);
        next_ = qMax(next_, qint64(n) + 1);
    }
    int take()
    {
        qint64 n = next_ <= INT_MAX ? next_ : 0;
        while (used_.contains(int(n)))
            ++n; // ends: far fewer entries than numbers
        use(int(n));
        return int(n);
    }

private:
    QSet<int> used_;
    qint64 next_ = 0;
};

qint64 styleKey(int kind, qint64 number) { return qint64(kind) << 32 | (number & 0xffffffff); }

// Inserts a header part of the given kind after those that precede it in the usual
// order (document words, fonts, colours, styles) when the target has none yet.
void ensurePart(Model& m, HeaderPart::Kind kind)
{
    for (const auto& p : m.header)
        if (p.kind == kind)
            return;
    int at = 0;
    while (at < m.header.size()
           && (m.header[at].kind == HeaderPart::Kind::Raw ? at == 0 : int(m.header[at].kind) < int(kind)))
        ++at;
    m.header.insert(at, HeaderPart{kind, {}});
}

class Appender {
public:
    Appender(Model& target, const Model& source) : t_(target), s_(source) {}

    void run()
    {
        mapFonts();
        mapColors();
        mapStyles();
        const auto deff = fonts_.find(s_.defaultFont);
        if (deff != fonts_.end() && deff.value() != t_.defaultFont)
            defaultFontWord_ = "\\f" + QByteArray::number(deff.value());
        for (const Section& sec : s_.sections)
            t_.sections.append(section(sec));
    }

private:
    std::optional<qint64> map(const QByteArray& name, qint64 param) const
    {
        if (isFontWord(name)) {
            auto it = fonts_.find(int(param));
            return it == fonts_.end() ? std::nullopt : std::optional<qint64>(it.value());
        }
        if (isColorWord(name)) {
            auto it = colors_.find(int(param));
            return it == colors_.end() ? std::nullopt : std::optional<qint64>(it.value());
        }
        const int kind = styleKindOfWord(name);
        if (kind >= 0) {
            auto it = styles_.find(styleKey(kind, param));
            return it == styles_.end() ? std::nullopt : std::optional<qint64>(it.value());
        }
        return std::nullopt;
    }

    QByteArray rewrite(const QByteArray& fragment) const
    {
        return rewriteParams(fragment, [this](const QByteArray& n, qint64 p) { return map(n, p); });
    }

    // Runs that name no font use the document's default font; when the source's default
    // is another font than the target's, they now name it.
    QByteArray runFmt(const QByteArray& fmt) const
    {
        QByteArray out = rewrite(fmt);
        if (!defaultFontWord_.isEmpty() && !hasWord(fmt, "f"))
            out = defaultFontWord_ + out;
        return out;
    }

    void mapFonts()
    {
        FreeNumbers free;
        for (const auto& f : t_.fonts)
            free.use(f.number);
        for (const Font& f : s_.fonts) {
            int number = -1;
            for (const auto& tf : t_.fonts)
                if (tf.name.compare(f.name, Qt::CaseInsensitive) == 0 && tf.charset == f.charset) {
                    number = tf.number;
                    break;
                }
            if (number < 0) {
                Font nf = f;
                nf.number = free.take();
                nf.raw = rewriteParams(f.raw, [&](const QByteArray& n, qint64) -> std::optional<qint64> {
                    return n == "f" ? std::optional<qint64>(nf.number) : std::nullopt;
                });
                t_.fonts.append(nf);
                number = nf.number;
            }
            fonts_.insert(f.number, number);
        }
        if (!t_.fonts.isEmpty())
            ensurePart(t_, HeaderPart::Kind::Fonts);
    }

    void mapColors()
    {
        for (int i = 0; i < s_.colors.size(); ++i) {
            const QByteArray c = s_.colors[i].simplified();
            int j = -1;
            for (int k = 0; k < t_.colors.size(); ++k)
                if (t_.colors[k].simplified() == c) {
                    j = k;
                    break;
                }
            if (j < 0) {
                j = int(t_.colors.size());
                t_.colors.append(s_.colors[i]);
            }
            colors_.insert(i, j);
        }
        if (!t_.colors.isEmpty())
            ensurePart(t_, HeaderPart::Kind::Colors);
    }

    void mapStyles()
    {
        FreeNumbers free;
        for (const auto& st : t_.styles)
            free.use(st.number);
        QList<int> added; // indexes in s_.styles of the styles the target lacks
        for (int i = 0; i < s_.styles.size(); ++i) {
            const Style& st = s_.styles[i];
            int number = -1;
            for (const auto& ts : t_.styles)
                if (ts.kind == st.kind && ts.name == st.name) {
                    number = ts.number;
                    break;
                }
            if (number < 0) {
                number = free.take();
                added.append(i);
            }
            styles_.insert(styleKey(int(st.kind), st.number), number);
        }
        for (int i : added) {
            Style st = s_.styles[i];
            const int kind = int(st.kind);
            st.number = int(styles_.value(styleKey(kind, st.number)));
            st.raw = rewriteParams(st.raw, [&](const QByteArray& n, qint64 p) -> std::optional<qint64> {
                if (n == "sbasedon" || n == "snext") {
                    auto it = styles_.find(styleKey(kind, p));
                    return it == styles_.end() ? std::nullopt : std::optional<qint64>(it.value());
                }
                if (n == "slink") {
                    const int other = kind == int(Style::Kind::Paragraph) ? int(Style::Kind::Character)
                                                                          : int(Style::Kind::Paragraph);
                    auto it = styles_.find(styleKey(other, p));
                    return it == styles_.end() ? std::nullopt : std::optional<qint64>(it.value());
                }
                return map(n, p);
            });
            t_.styles.append(st);
        }
        if (!t_.styles.isEmpty())
            ensurePart(t_, HeaderPart::Kind::Styles);
    }

    Paragraph paragraph(const Paragraph& p) const
    {
        Paragraph out;
        out.props = rewrite(p.props);
        out.markFmt = runFmt(p.markFmt);
        for (const Inline& it : p.items) {
            Inline c = it;
            c.fmt = runFmt(it.fmt);
            if (c.kind == Inline::Kind::Object)
                c.raw = rewrite(it.raw);
            out.items.append(c);
        }
        return out;
    }

    // The page geometry the source gave document-wide, restated for its sections so they
    // keep their pages in the target.
    QByteArray geometryWords(const QByteArray& props) const
    {
        static const std::pair<const char*, const char*> pairs[] = {
            {"paperw", "pgwsxn"}, {"paperh", "pghsxn"}, {"margl", "marglsxn"},
            {"margr", "margrsxn"}, {"margt", "margtsxn"}, {"margb", "margbsxn"},
        };
        QByteArray words;
        for (const auto& [doc, sec] : pairs) {
            if (hasWord(props, sec))
                continue;
            for (const auto& part : s_.header)
                if (part.kind == HeaderPart::Kind::Raw)
                    if (const auto v = wordParam(part.raw, doc))
                        words += wordText(sec, true, *v);
        }
        bool landscape = false;
        for (const auto& part : s_.header)
            if (part.kind == HeaderPart::Kind::Raw && hasWord(part.raw, "landscape"))
                landscape = true;
        if (landscape && !hasWord(props, "lndscpsxn"))
            words += "\\lndscpsxn";
        return words;
    }

    Section section(const Section& sec) const
    {
        Section out;
        out.explicitProps = true;
        // every appended section starts on a new page
        out.props = removeWords(rewrite(sec.props), {"sbknone", "sbkcol", "sbkpage", "sbkeven", "sbkodd"});
        out.props += "\\sbkpage" + geometryWords(sec.props);
        for (const Block& b : sec.blocks) {
            if (const auto* p = std::get_if<Paragraph>(&b)) {
                out.blocks.append(paragraph(*p));
                continue;
            }
            Table t;
            for (const Row& r : std::get<Table>(b).rows) {
                Row nr;
                nr.def = rewrite(r.def);
                for (const Cell& c : r.cells) {
                    Cell nc;
                    for (const auto& p : c.paragraphs)
                        nc.paragraphs.append(paragraph(p));
                    nr.cells.append(nc);
                }
                t.rows.append(nr);
            }
            out.blocks.append(t);
        }
        return out;
    }

    Model& t_;
    const Model& s_;
    QHash<int, int> fonts_;
    QHash<int, int> colors_;
    QHash<qint64, qint64> styles_;
    QByteArray defaultFontWord_;
};

} // namespace

void appendDocument(Model& target, const Model& source)
{
    Appender(target, source).run();
}

} // namespace kv::rtf
