/*
 * Reads and edits RTF at the level of control words. Tokenizer::next turns bytes into tokens one
 * at a time, while skipGroup jumps over a whole brace group with its own byte scan that honours
 * escapes and \bin data. classify and the word sets behind it sort a control word by name alone,
 * testing in a fixed order; the sets are built once, on first use. The list helpers treat a
 * property list as control words written one after another and edit it by splicing the byte ranges
 * that splitList finds, so any bytes between words stay as they are. wordParam and rewriteParams
 * run the full Tokenizer instead.
 */
#include "platform/report/rtf_words.h"

#include <QHash>
#include <QSet>

namespace kv::rtf {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Returns the value of one hex digit in either case, or -1, so a malformed \'hh escape can be told
// apart.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QSet<QByteArray> setOf(std::initializer_list<const char*> words)
{
    QSet<QByteArray> s;
    for (const char* w : words)
        s.insert(QByteArray(w));
    return s;
}

// Built once on the first call and shared after that; a name here is classified as Character
// before the row and section prefix rules are tried.
const QSet<QByteArray>& characterWords()
{
    static const QSet<QByteArray> s = setOf({
        "b", "i", "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
        "ulnone", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
        "ululdbwave", "ulw", "ulwave", "ulc", "strike", "striked", "caps", "scaps", "v",
        "outl", "shad", "embo", "impr", "f", "fs", "cf", "cb", "highlight", "super", "sub",
        "nosupersub", "up", "dn", "lang", "langfe", "langnp", "langfenp", "expnd", "expndtw",
        "kerning", "charscalex", "cs", "cgrid", "g", "gcw", "gridtbl", "deleted", "revised",
        "revauth", "revauthdel", "revdttm", "revdttmdel", "crauth", "crdate", "insrsid",
        "charrsid", "delrsid", "noproof", "webhidden", "fittext", "animtext", "accnone",
        "accdot", "acccomma", "acccircle", "accunderdot", "chcbpat", "chcfpat", "chshdng",
        "chbgbdiag", "chbgcross", "chbgdcross", "chbgdkbdiag", "chbgdkcross", "chbgdkdcross",
        "chbgdkfdiag", "chbgdkhoriz", "chbgdkvert", "chbgfdiag", "chbghoriz", "chbgvert",
        "ab", "acaps", "acf", "adn", "aexpnd", "af", "afs", "ai", "alang", "aoutl", "ascaps",
        "ashad", "astrike", "aul", "auld", "auldb", "aulnone", "aulw", "aup", "dbch", "hich",
        "loch", "fcs", "rtlch", "ltrch", "nosectexpand", "spv", "horzvert", "twoinone", "cchs",
    });
    return s;
}

// Used only by startsBody: classify never looks here, since Paragraph is its fallback for every
// name that nothing else matches.
const QSet<QByteArray>& paragraphWords()
{
    static const QSet<QByteArray> s = setOf({
        "s", "ql", "qc", "qr", "qj", "qd", "qt", "qk", "li", "ri", "fi", "lin", "rin", "sb", "sa",
        "sl", "slmult", "sbauto", "saauto", "keep", "keepn", "widctlpar", "nowidctlpar",
        "ltrpar", "rtlpar", "pagebb", "outlinelevel", "hyphpar", "noline", "nocwrap",
        "nooverflow", "aspalpha", "aspnum", "faauto", "fahang", "facenter", "faroman", "favar",
        "fafixed", "adjustright", "contextualspace", "snaplinegrid", "nosnaplinegrid",
        "wrapdefault", "tx", "tb", "tqr", "tqc", "tqdec", "tldot", "tlhyph", "tlul", "tlth",
        "tleq", "tlmdot", "ls", "ilvl", "pararsid", "yts", "cbpat", "cfpat", "shading",
        "bghoriz", "bgvert", "bgfdiag", "bgbdiag", "bgcross", "bgdcross", "bgdkhoriz",
        "bgdkvert", "bgdkfdiag", "bgdkbdiag", "bgdkcross", "bgdkdcross", "absw", "absh",
        "phmrg", "phpg", "phcol", "posx", "posy", "posnegx", "posnegy", "posxc", "posxi",
        "posxo", "posxl", "posxr", "posyc", "posyt", "posyb", "posyil", "posyin", "posyout",
        "pvmrg", "pvpg", "pvpara", "dxfrtext", "dfrmtxtx", "dfrmtxty", "wraparound",
        "wraptight", "wrapthrough", "abslock", "overlay", "nowwrap", "jclisttab", "brdrt",
        "brdrb", "brdrl", "brdrr", "brdrbtw", "brdrbar", "box",
    });
    return s;
}

// Exact names only; isSectionWord adds the sxn, pgn and sect patterns on top of these.
const QSet<QByteArray>& sectionWords()
{
    static const QSet<QByteArray> s = setOf({
        "sbknone", "sbkcol", "sbkpage", "sbkeven", "sbkodd", "cols", "colsx", "colno", "colsr",
        "colw", "linebetcol", "titlepg", "linemod", "linex", "linestarts", "linerestart",
        "lineppage", "linecont", "headery", "footery", "vertalt", "vertalb", "vertalc",
        "vertalj", "endnhere", "stextflow", "ltrsect", "rtlsect", "ds",
    });
    return s;
}

// Row names that the prefix tests in isRowWord would miss, such as cellx, irow and lastrow.
const QSet<QByteArray>& rowWords()
{
    static const QSet<QByteArray> s = setOf({
        "cellx", "irow", "irowband", "lastrow", "ltrrow", "rtlrow", "taprtl", "tabsnoovrlp",
        "tphmrg", "tphpg", "tphcol", "tpvmrg", "tpvpg", "tpvpara", "tposnegx", "tposnegy",
    });
    return s;
}

// Structure and content words (paragraph and cell ends, special characters) rather than
// properties.
const QSet<QByteArray>& specialBodyWords()
{
    static const QSet<QByteArray> s = setOf({
        "sectd", "pard", "plain", "par", "sect", "trowd", "intbl", "itap", "cell", "row",
        "nestcell", "nestrow", "tab", "line", "page", "u", "emdash", "endash", "bullet",
        "lquote", "rquote", "ldblquote", "rdblquote", "emspace", "enspace", "qmspace", "zwj",
        "zwnj", "zwbo", "zwnbo", "ltrmark", "rtlmark", "column", "chftn", "chpgn", "chdate",
        "chtime", "sectnum", "softline", "softpage", "softcol", "lbr",
    });
    return s;
}

bool startsWith(const QByteArray& name, const char* prefix) { return name.startsWith(prefix); }

bool isRowWord(const QByteArray& name)
{
    if (rowWords().contains(name))
        return true;
    // Both begin with tr, so the prefix test below would otherwise count them as row words.
    if (name == "trackmoves" || name == "trackformatting")
        return false;
    // The prefixes also catch words listed nowhere, so trleft or clvertalc count as row words.
    return startsWith(name, "tr") || startsWith(name, "cl") || startsWith(name, "ts")
        || startsWith(name, "tbl") || startsWith(name, "tdfrmtxt") || startsWith(name, "tposx")
        || startsWith(name, "tposy");
}

bool isSectionWord(const QByteArray& name)
{
    // For example, pgwsxn matches by its suffix, pgnstart by pgn and sectd by sect.
    return sectionWords().contains(name) || name.endsWith("sxn") || startsWith(name, "pgn")
        || startsWith(name, "sect");
}

// Words that simply set one value: a later word of the same family replaces an earlier.
QByteArray characterFamily(const QByteArray& name)
{
    // A name in this set is its own family, so \fs24 replaces an earlier \fs20 but leaves \f2
    // alone.
    static const QSet<QByteArray> single = setOf({
        "b", "i", "strike", "striked", "caps", "scaps", "v", "outl", "shad", "embo", "impr", "f",
        "fs", "cf", "cb", "highlight", "lang", "langfe", "langnp", "langfenp", "expnd",
        "expndtw", "kerning", "charscalex", "cs", "insrsid", "charrsid", "delrsid", "noproof",
        "webhidden", "ulc", "up", "dn", "chcbpat", "chcfpat", "chshdng", "g",
    });
    if (single.contains(name))
        return name;
    if (name == "super" || name == "sub" || name == "nosupersub")
        return "supersub";
    if (name.startsWith("ul"))
        return "ul";
    // An empty family means the word replaces nothing: appendWord just adds it, even as a
    // duplicate.
    return {};
}

QByteArray paragraphFamily(const QByteArray& name)
{
    static const QSet<QByteArray> single = setOf({
        "s", "li", "ri", "fi", "lin", "rin", "sb", "sa", "sl", "slmult", "keep", "keepn",
        "outlinelevel", "pagebb", "sbauto", "saauto", "pararsid", "hyphpar", "noline",
        "adjustright", "aspalpha", "aspnum", "contextualspace", "wrapdefault", "yts", "ls",
        "ilvl", "nowwrap",
    });
    if (single.contains(name))
        return name;
    if (name == "ql" || name == "qc" || name == "qr" || name == "qj" || name == "qd" || name == "qt")
        return "q";
    if (name == "widctlpar" || name == "nowidctlpar")
        return "widctl";
    if (name == "ltrpar" || name == "rtlpar")
        return "pardir";
    if (name == "snaplinegrid" || name == "nosnaplinegrid")
        return "snap";
    // The size cap takes faauto up to facenter (8 letters) into the family and leaves any longer
    // word starting with fa out.
    if (name.startsWith("fa") && name.size() <= 8 && name != "fa")
        return "fa";
    return {};
}

// start is the backslash's index and end is just past the parameter and one trailing space, so
// list.mid(start, end - start) is the word as written.
struct ListWord {
    QByteArray name;
    int start = 0;
    int end = 0;
};

// A light scan: bytes other than backslashes are skipped, and each backslash starts a word, so
// "\fs-20 \b" gives fs over 0..7 and b over 7..9. Braces, \'hh and \bin get no special handling,
// and a backslash before a non-letter gives a word with an empty name that covers only the
// backslash.
QList<ListWord> splitList(const QByteArray& list)
{
    QList<ListWord> out;
    int i = 0;
    const int n = list.size();
    while (i < n) {
        if (list[i] != '\\') {
            ++i;
            continue;
        }
        ListWord w;
        w.start = i++;
        while (i < n && isLetter(list[i]))
            w.name += list[i++];
        if (i < n && list[i] == '-')
            ++i;
        while (i < n && isDigit(list[i]))
            ++i;
        if (i < n && list[i] == ' ')
            ++i;
        w.end = i;
        out.append(w);
    }
    return out;
}

} // namespace

Token Tokenizer::next()
{
    const int n = s_.size();
    while (pos_ < n) {
        const char c = s_[pos_];
        // Raw line breaks carry no meaning here; only a backslash before one, handled below,
        // becomes \par.
        if (c == '\r' || c == '\n') {
            ++pos_;
            continue;
        }
        Token t;
        t.start = pos_;
        if (c == '{') {
            ++pos_;
            t.type = Token::Type::Open;
            return t;
        }
        if (c == '}') {
            ++pos_;
            t.type = Token::Type::Close;
            return t;
        }
        if (c != '\\') {
            ++pos_;
            t.type = Token::Type::Char;
            t.ch = static_cast<unsigned char>(c);
            return t;
        }
        ++pos_;
        // A lone backslash at the very end comes back as a literal backslash character.
        if (pos_ >= n) {
            t.type = Token::Type::Char;
            t.ch = '\\';
            return t;
        }
        const char d = s_[pos_];
        if (isLetter(d)) {
            t.type = Token::Type::Word;
            // A name is capped at 64 letters per token.
            while (pos_ < n && isLetter(s_[pos_]) && t.name.size() < 64)
                t.name += s_[pos_++];
            bool negative = false;
            // A minus counts only when a digit follows it; otherwise it is left for the next
            // token.
            if (pos_ + 1 < n && s_[pos_] == '-' && isDigit(s_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            if (pos_ < n && isDigit(s_[pos_])) {
                t.hasParam = true;
                qint64 v = 0;
                while (pos_ < n && isDigit(s_[pos_])) {
                    // Digits beyond 2^40 are still consumed but no longer added, so the value
                    // cannot overflow qint64 and the token still ends after its last digit.
                    if (v < (qint64(1) << 40))
                        v = v * 10 + (s_[pos_] - '0');
                    ++pos_;
                }
                t.param = negative ? -v : v;
            }
            // The one space that delimits a word belongs to the word and is not text.
            if (pos_ < n && s_[pos_] == ' ')
                ++pos_;
            // \bin N is followed by N raw bytes, which may hold braces or backslashes; they are
            // taken as data, clamped to what remains, so \bin5 with 3 bytes left yields those 3.
            // \bin0 or a negative count stays a plain Word.
            if (t.name == "bin" && t.hasParam && t.param > 0) {
                const int len = int(qMin<qint64>(t.param, n - pos_));
                t.type = Token::Type::Bin;
                t.data = s_.mid(pos_, len);
                pos_ += len;
            }
            return t;
        }
        if (d == '\'') {
            ++pos_;
            const int hi = pos_ < n ? hexValue(s_[pos_]) : -1;
            const int lo = pos_ + 1 < n ? hexValue(s_[pos_ + 1]) : -1;
            // Both hex digits must be valid; otherwise only the apostrophe is consumed, a '?' is
            // returned, and the following bytes are read as ordinary tokens.
            if (hi >= 0 && lo >= 0) {
                pos_ += 2;
                t.type = Token::Type::Hex;
                t.ch = static_cast<unsigned char>(hi * 16 + lo);
            } else {
                t.type = Token::Type::Char;
                t.ch = '?';
            }
            return t;
        }
        ++pos_;
        if (d == '\\' || d == '{' || d == '}') {
            t.type = Token::Type::Char;
            t.ch = static_cast<unsigned char>(d);
            return t;
        }
        // A backslash before a raw line break reads as \par, and one before a tab reads as \tab.
        if (d == '\r' || d == '\n') {
            t.type = Token::Type::Word;
            t.name = "par";
            return t;
        }
        if (d == '\t') {
            t.type = Token::Type::Word;
            t.name = "tab";
            return t;
        }
        // Any other escaped character, such as \~ or \*, comes back as a one-character Symbol.
        t.type = Token::Type::Symbol;
        t.name = QByteArray(1, d);
        return t;
    }
    // Past the end, every call returns End with start at the data's size.
    Token end;
    end.start = n;
    return end;
}

// The position is restored, so repeated peeks return the same token and the next call to next()
// returns it as well.
Token Tokenizer::peek()
{
    const int save = pos_;
    Token t = next();
    pos_ = save;
    return t;
}

QByteArray Tokenizer::skipGroup(int openPos)
{
    const int n = s_.size();
    int i = openPos + 1;
    int depth = 1;
    while (i < n && depth > 0) {
        const char c = s_[i];
        // After a backslash, the escaped byte or the whole control word is consumed here, so \{
        // and \} never change the depth.
        if (c == '\\') {
            ++i;
            if (i < n && isLetter(s_[i])) {
                QByteArray name;
                while (i < n && isLetter(s_[i]))
                    name += s_[i++];
                bool neg = false;
                if (i + 1 < n && s_[i] == '-' && isDigit(s_[i + 1])) {
                    neg = true;
                    ++i;
                }
                qint64 v = 0;
                bool has = false;
                while (i < n && isDigit(s_[i])) {
                    has = true;
                    if (v < (qint64(1) << 40))
                        v = v * 10 + (s_[i] - '0');
                    ++i;
                }
                if (i < n && s_[i] == ' ')
                    ++i;
                // Like next(), this jumps over raw \bin data so that braces inside it are not
                // counted; a count of zero skips nothing.
                if (name == "bin" && has && !neg)
                    i += int(qMin<qint64>(v, n - i));
            } else if (i < n) {
                ++i;
            }
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        ++i;
    }
    // pos_ ends just past the matching '}', or at the end, and the returned bytes include both
    // braces.
    pos_ = i;
    return s_.mid(openPos, i - openPos);
}

namespace {

// Words that say whose the border words after them are.
bool isBorderOwner(const QByteArray& name)
{
    static const QSet<QByteArray> owners = setOf({"chbrdr", "brdrt", "brdrb", "brdrl", "brdrr", "brdrbtw",
                                                  "brdrbar", "box", "cldglu", "cldgll"});
    return owners.contains(name) || name.startsWith("pgbrdr") || name.startsWith("clbrdr")
        || name.startsWith("trbrdr") || name.startsWith("tsbrdr");
}

} // namespace

WordKind classify(const QByteArray& name)
{
    // Order matters: owner names such as brdrt also start with brdr, and clbrdrb would otherwise
    // fall to the cl row prefix.
    if (isBorderOwner(name))
        return WordKind::BorderOwner;
    if (name.startsWith("brdr") || name == "brsp")
        return WordKind::BorderPart;
    if (characterWords().contains(name))
        return WordKind::Character;
    if (isRowWord(name))
        return WordKind::Row;
    if (isSectionWord(name))
        return WordKind::Section;
    // Any name that is unknown lands here, and so does a structure word such as par that no
    // earlier test matches.
    return WordKind::Paragraph;
}

WordKind borderOwnerKind(const QByteArray& name)
{
    if (name == "chbrdr")
        return WordKind::Character;
    if (name.startsWith("pgbrdr"))
        return WordKind::Section;
    if (name.startsWith("clbrdr") || name.startsWith("trbrdr") || name.startsWith("tsbrdr")
        || name == "cldglu" || name == "cldgll")
        return WordKind::Row;
    // brdrt, brdrb, brdrl, brdrr, brdrbtw, brdrbar and box, like any other name passed in, give
    // paragraph borders.
    return WordKind::Paragraph;
}

bool startsBody(const QByteArray& name)
{
    return specialBodyWords().contains(name) || characterWords().contains(name)
        || paragraphWords().contains(name);
}

QByteArray wordText(const QByteArray& name, bool hasParam, qint64 param)
{
    // No delimiter is added: ("fs", true, -2) gives \fs-2 and ("b", false, 0) gives \b.
    QByteArray w = "\\" + name;
    if (hasParam)
        w += QByteArray::number(param);
    return w;
}

void appendWord(QByteArray& list, const QByteArray& name, bool hasParam, qint64 param, bool paragraph)
{
    // The caller picks which family table applies; they differ, so \s forms a family only in
    // paragraph mode.
    const QByteArray family = paragraph ? paragraphFamily(name) : characterFamily(name);
    if (!family.isEmpty() && !list.isEmpty()) {
        // Every earlier word of the family is cut out along with its parameter and trailing space,
        // and the bytes between are kept: appending fs 24 to \b\fs20\i gives \b\i\fs24.
        const auto words = splitList(list);
        QByteArray kept;
        int from = 0;
        for (const auto& w : words) {
            const QByteArray f = paragraph ? paragraphFamily(w.name) : characterFamily(w.name);
            if (f == family) {
                kept += list.mid(from, w.start - from);
                from = w.end;
            }
        }
        kept += list.mid(from);
        list = kept;
    }
    list += wordText(name, hasParam, param);
}

bool hasWord(const QByteArray& list, const QByteArray& name)
{
    for (const auto& w : splitList(list))
        if (w.name == name)
            return true;
    return false;
}

std::optional<qint64> wordParam(const QByteArray& list, const QByteArray& name)
{
    std::optional<qint64> found;
    Tokenizer tz(list);
    // Text and \bin data between words are never mistaken for words here; the last match with a
    // parameter wins, and a bare \name is ignored.
    for (Token t = tz.next(); t.type != Token::Type::End; t = tz.next())
        if (t.type == Token::Type::Word && t.name == name && t.hasParam)
            found = t.param;
    return found;
}

QByteArray removeWords(const QByteArray& list, std::initializer_list<const char*> names)
{
    QSet<QByteArray> drop;
    for (const char* n : names)
        drop.insert(QByteArray(n));
    QByteArray kept;
    int from = 0;
    // Each occurrence goes with its parameter and trailing space, by the same splicing as
    // appendWord; if none of the names is present, the list comes back byte for byte unchanged.
    for (const auto& w : splitList(list)) {
        if (drop.contains(w.name)) {
            kept += list.mid(from, w.start - from);
            from = w.end;
        }
    }
    kept += list.mid(from);
    return kept;
}

QByteArray rewriteParams(const QByteArray& fragment, const ParamMap& map)
{
    QByteArray out;
    out.reserve(fragment.size() + 16);
    Tokenizer tz(fragment);
    int copied = 0;
    for (;;) {
        const Token t = tz.next();
        if (t.type == Token::Type::End)
            break;
        // Other tokens are never copied one at a time; they stay in the uncopied stretch and go
        // out unchanged with the next splice or with the final tail.
        if (t.type != Token::Type::Word || !t.hasParam)
            continue;
        const auto replaced = map(t.name, t.param);
        // An unchanged value is skipped as well, so the output differs from the input only where a
        // parameter really changes.
        if (!replaced || *replaced == t.param)
            continue;
        const int end = tz.pos();
        out += fragment.mid(copied, t.start - copied);
        out += wordText(t.name, true, *replaced);
        // tz.pos() lies just past the word, including the space that next() consumed; that space
        // is put back so following text does not join the new parameter, e.g. \f3 abc with f
        // mapped to 5 gives \f5 abc.
        if (fragment[end - 1] == ' ')
            out += ' ';
        copied = end;
    }
    out += fragment.mid(copied);
    return out;
}

} // namespace kv::rtf
