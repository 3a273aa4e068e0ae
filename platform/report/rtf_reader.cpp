// RTF reader: bytes -> Model. A single pass over the tokens with the group stack RTF
// prescribes; destinations the engine does not edit are cut out verbatim.
#include "platform/report/rtf_codepage.h"
#include "platform/report/rtf_model.h"
#include "platform/report/rtf_words.h"

#include <QSet>

namespace kv::rtf {
namespace {

// How endParagraph files the paragraph it closes: Par goes into the section, or into the cell
// being read while \intbl is in force; Cell closes a cell; Sect also closes the section.
enum class Ending { Par, Cell, Sect };

// Compares `name` with each listed C string in turn, so the lists below need no order and may be
// of any length.
bool inSet(const QByteArray& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Document-level destinations that belong to the header wherever they stand.
bool isHeaderDestination(const QByteArray& name)
{
    // Checked both in openGroup and in destination, so these groups join the header even when they
    // stand after the body has begun, with or without \*.
    return inSet(name, {"info", "filetbl", "revtbl", "listtable", "listoverridetable", "upr",
                        "pgdsctbl", "rsidtbl", "xmlnstbl", "generator", "latentstyles",
                        "themedata", "colorschememapping", "datastore", "defchp", "defpap",
                        "mmathPr", "userprops", "wgrffmtfilter", "docvar", "password",
                        "protusertbl", "template", "pgptbl"});
}

// Destinations of a section: its headers, footers, footnote separators, numbering.
bool isSectionDestination(const QByteArray& name)
{
    // A prefix match, so every header and footer variant (first page, left, right and the like)
    // counts as a section destination.
    return name.startsWith("header") || name.startsWith("footer")
        || inSet(name, {"pnseclvl", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn"});
}

// Destinations that stand inside a paragraph's text.
bool isInlineDestination(const QByteArray& name)
{
    // A group whose first word is one of these becomes an Object inline of the paragraph being
    // read, with its bytes kept whole.
    return inSet(name, {"pict", "shppict", "nonshppict", "object", "field", "shp", "shpgrp", "do",
                        "footnote", "xe", "tc", "txe", "rxe", "listtext", "pntext", "pn",
                        "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "atrfstart",
                        "atrfend", "atndate", "atnref", "atnicn", "atnparent", "fldinst",
                        "fldrslt", "result", "comment", "nesttableprops", "ffdata", "formfield",
                        "datafield", "xmlopen", "xmlclose", "xmlattrname", "xmlattrvalue",
                        "factoidname", "oldcprops", "oldpprops", "oldsprops", "oldtprops"});
}

// Objects that take a character's place in the text.
bool isVisibleObject(const QByteArray& name)
{
    // These objects get width 1 in the text. Every other inline destination gets width 0.
    return inSet(name, {"pict", "shppict", "object", "field", "shp", "shpgrp", "do"});
}

// Text of a header entry (font or style name): characters at the entry's own level up
// to the ';', with \'xx in code page cp and \uN.
QString entryText(const QByteArray& raw, int cp)
{
    Tokenizer tz(raw);
    QString out;
    int depth = 0;
    int skip = 0;
    int uc = 1;
    for (Token t = tz.next(); t.type != Token::Type::End; t = tz.next()) {
        if (t.type == Token::Type::Open) {
            // The first '{' is the entry's own and takes depth to 1. A group nested below it is
            // skipped whole, so text inside it never reaches the name.
            if (depth >= 1) {
                tz.skipGroup(t.start);
                continue;
            }
            ++depth;
            continue;
        }
        if (t.type == Token::Type::Close) {
            --depth;
            continue;
        }
        if (skip > 0 && t.type != Token::Type::Open && t.type != Token::Type::Close) {
            --skip;
            continue;
        }
        if (t.type == Token::Type::Word) {
            if (t.name == "u" && t.hasParam) {
                out += QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param));
                skip = uc;
            } else if (t.name == "uc") {
                uc = int(t.param);
            }
            continue;
        }
        if (t.type == Token::Type::Char || t.type == Token::Type::Hex) {
            // Only a literal ';' ends the entry. A hex-escaped one is decoded as a character of
            // the name.
            if (t.type == Token::Type::Char && t.ch == ';')
                break;
            out += decodeByte(cp, t.ch);
        }
    }
    // Trimming drops the spaces that separate control words from the name and any left before the
    // ';'.
    return out.trimmed();
}

// Built on the bytes and used once through run(). It holds `src` by reference, so the bytes must
// outlive run().
class Reader {
public:
    explicit Reader(const QByteArray& src) : src_(src), tz_(src) {}
    Model run();

private:
    struct State {
        QByteArray chr;   // character words in force
        QByteArray para;  // paragraph words in force
        int uc = 1;
        int font = -1;
        bool intbl = false;
    };

    // Always the last section. run() appends one before reading any token, so it always exists.
    Section& section() { return m_.sections.last(); }
    // Before any \f or \plain the font is -1, and \'xx bytes are then read in the code page of the
    // default font.
    int codePage() const { return m_.codePageOfFont(st_.font < 0 ? m_.defaultFont : st_.font); }

    void openGroup(const Token& open);
    void destination(QByteArray raw, const QByteArray& name, bool ignorable);
    void word(const Token& t);
    void property(const Token& t);
    void symbol(const Token& t);
    void appendChar(QChar c, bool literal);
    void appendObject(const QByteArray& raw, int width, const QString& shown);
    void sectd();
    void endParagraph(Ending e);
    void endRow();
    void closeTable();
    void newSection();
    void finish();
    void addHeaderRaw(const QByteArray& raw);
    void addSectionProps(const QByteArray& words);
    void readFonts(const QByteArray& raw);
    void readColors(const QByteArray& raw);
    void readStyles(const QByteArray& raw);
    QString fieldResult(const QByteArray& raw) const;

    const QByteArray& src_;
    Tokenizer tz_;
    Model m_;
    State st_;
    QList<State> stack_;
    bool headerPhase_ = true;     // before the first body content
    bool sectionContext_ = false; // after \sectd, before the section's first paragraph content
    // The owner a border-part word belongs to. A border-owner word sets it, \pard resets it to
    // Paragraph and \trowd sets it to Row.
    WordKind borderCtx_ = WordKind::Paragraph;
    int skip_ = 0;                // fallback characters left to skip after \uN
    QList<Inline> items_;         // the paragraph being read
    QList<Paragraph> cellParas_;  // paragraphs of the cell being read
    Row row_;                     // cells read since the last \row
    QByteArray rowDef_;           // the row definition in force
    bool tableOpen_ = false;      // the last block is a table that further rows join
    // Nothing but group braces since a \par that ended a paragraph outside a table: a
    // \sect there breaks the section after that paragraph instead of ending an empty one.
    bool rightAfterPar_ = false;
};

Model Reader::run()
{
    // The opening '{' read here is never pushed on the stack. Its matching '}' therefore finds the
    // stack empty and ends the loop.
    Token first = tz_.next();
    Token second = tz_.next();
    if (first.type != Token::Type::Open || second.type != Token::Type::Word || second.name != "rtf")
        throw ParseError("not an RTF document");
    // One section exists before any content, so section() is valid from the first token on.
    m_.sections.append(Section{});

    for (;;) {
        const Token t = tz_.next();
        if (t.type == Token::Type::End)
            break; // an unterminated file: take what is there
        if (t.type == Token::Type::Open) {
            skip_ = 0;
            openGroup(t);
            continue;
        }
        if (t.type == Token::Type::Close) {
            skip_ = 0;
            // The document's own closing brace. Anything after it is not read.
            if (stack_.isEmpty())
                break;
            st_ = stack_.takeLast();
            continue;
        }
        if (skip_ > 0) {
            --skip_;
            continue;
        }
        switch (t.type) {
        case Token::Type::Word: word(t); break;
        case Token::Type::Symbol: symbol(t); break;
        // A \'xx byte is never literal, so an escaped space is kept as text even where plain
        // spaces are file layout.
        case Token::Type::Hex: appendChar(decodeByte(codePage(), t.ch), false); break;
        case Token::Type::Char:
            // Bytes of 0x80 and above are decoded in the current font's code page. Control bytes
            // other than tab, such as CR and LF, are line breaks of the file and are dropped.
            if (t.ch >= 0x80)
                appendChar(decodeByte(codePage(), t.ch), true);
            else if (t.ch == '\t')
                appendChar(QChar('\t'), true);
            else if (t.ch >= 0x20)
                appendChar(QChar(t.ch), true);
            break;
        default: break;
        }
    }
    finish();
    return std::move(m_);
}

// Peeks at the token after '{' without consuming it. skipGroup(open.start) then takes the whole
// group, braces included, whenever it is cut out.
void Reader::openGroup(const Token& open)
{
    const Token t1 = tz_.peek();
    // For "{\*\name", the reader steps past \* to peek at the name and then restores the position.
    // The name is empty when no word follows \*.
    if (t1.type == Token::Type::Symbol && t1.name == "*") {
        const int save = tz_.pos();
        tz_.next();
        const Token t2 = tz_.peek();
        tz_.setPos(save);
        destination(tz_.skipGroup(open.start), t2.type == Token::Type::Word ? t2.name : QByteArray(), true);
        return;
    }
    if (t1.type == Token::Type::Word) {
        const QByteArray& name = t1.name;
        if (name == "fonttbl") {
            readFonts(tz_.skipGroup(open.start));
            return;
        }
        if (name == "colortbl") {
            readColors(tz_.skipGroup(open.start));
            return;
        }
        if (name == "stylesheet") {
            readStyles(tz_.skipGroup(open.start));
            return;
        }
        if (isHeaderDestination(name)) {
            addHeaderRaw(tz_.skipGroup(open.start));
            return;
        }
        if (isSectionDestination(name) || isInlineDestination(name)) {
            destination(tz_.skipGroup(open.start), name, false);
            return;
        }
        // Before the body, a group that does not start body content is kept verbatim in the
        // header.
        if (headerPhase_ && !startsBody(name)) {
            addHeaderRaw(tz_.skipGroup(open.start));
            return;
        }
    }
    // An empty "{}" in the header is kept as it stands.
    if (headerPhase_ && t1.type == Token::Type::Close) {
        addHeaderRaw(tz_.skipGroup(open.start));
        return;
    }
    // Any other group is a plain formatting group. Its contents are read as body and its state is
    // restored at the matching '}'.
    stack_.append(st_);
}

void Reader::destination(QByteArray raw, const QByteArray& name, bool ignorable)
{
    // A group read under \ucN (N != 1) keeps its own \uc, so its \u fallbacks stay right
    // wherever the writer puts it.
    if (st_.uc != 1)
        raw = "{\\uc" + QByteArray::number(st_.uc) + " " + raw + "}";
    // Word writes theme, latent styles and the like after the body; they are document-wide.
    if (isHeaderDestination(name)) {
        addHeaderRaw(raw);
        return;
    }
    const bool sectionish = isSectionDestination(name);
    const bool inlineish = isInlineDestination(name);
    // In the header phase, a section destination (such as a header given before \sectd) ends the
    // header and becomes the first section's properties. A non-inline destination stays in the
    // header. An inline one ends the header and falls through to become an object.
    if (headerPhase_) {
        if (sectionish) {
            headerPhase_ = false;
            sectionContext_ = true;
            addSectionProps(raw);
            return;
        }
        if (!inlineish) {
            addHeaderRaw(raw);
            return;
        }
        headerPhase_ = false;
    }
    // Right after \sectd or a section break, section destinations and ignorable groups that are
    // not inline join the section's properties instead of the text.
    if (sectionContext_ && (sectionish || (ignorable && !inlineish))) {
        addSectionProps(raw);
        return;
    }
    sectionContext_ = false;
    if (name == "nonshppict" && !items_.isEmpty() && items_.last().kind == Inline::Kind::Object
        && items_.last().raw.contains("\\shppict")) {
        // The fallback picture for old readers travels with its picture.
        items_.last().raw += raw;
        return;
    }
    if (name == "nesttableprops")
        return; // nested tables are read flat (their cells as tab-separated text)
    const bool visible = isVisibleObject(name);
    QString shown;
    // A field shows its result text and other visible objects show U+FFFC. Hidden ones show
    // nothing and take width 0.
    if (name == "field")
        shown = fieldResult(raw);
    else if (visible)
        shown = QString(QChar(0xFFFC));
    appendObject(raw, visible ? 1 : 0, shown);
}

void Reader::word(const Token& t)
{
    const QByteArray& name = t.name;
    // Any word other than \sect (including \pard) ends the "right after \par" window.
    if (name != "sect")
        rightAfterPar_ = false;
    // Document-level words before the body are recorded in the model where it reads them, and kept
    // verbatim in the header.
    if (headerPhase_) {
        if (name == "rtf")
            return;
        if (name == "ansicpg" && t.hasParam) {
            m_.codePage = int(t.param);
        } else if (name == "mac") {
            m_.codePage = 10000;
        } else if (name == "pc") {
            m_.codePage = 437;
        } else if (name == "pca") {
            m_.codePage = 850;
        } else if (name == "deff" && t.hasParam) {
            m_.defaultFont = int(t.param);
        } else if (name == "uc") {
            // \uc1 is the default the writer restates; only another value is kept.
            st_.uc = int(t.param);
            // Returns before recording the word. st_.uc is still set, so fallback skipping stays
            // right.
            if (t.param == 1)
                return;
        }
        if (!startsBody(name) || name == "uc") {
            addHeaderRaw(wordText(name, t.hasParam, t.param));
            return;
        }
        headerPhase_ = false;
    }

    if (name == "par") {
        endParagraph(Ending::Par);
    } else if (name == "sect") {
        endParagraph(Ending::Sect);
    } else if (name == "cell") {
        endParagraph(Ending::Cell);
    } else if (name == "nestcell") {
        // Nested tables are read flat: a nested cell end becomes a tab, and a nested row end
        // becomes a paragraph end.
        appendChar(QChar('\t'), false);
    } else if (name == "nestrow") {
        endParagraph(Ending::Par);
    } else if (name == "row") {
        endRow();
    } else if (name == "pard") {
        // \pard drops every paragraph word, \intbl included, so each table paragraph must restate
        // \intbl after its \pard.
        st_.para.clear();
        st_.intbl = false;
        sectionContext_ = false;
        borderCtx_ = WordKind::Paragraph;
    } else if (name == "plain") {
        st_.chr.clear();
        // \plain drops the character words and returns decoding to the default font's code page.
        st_.font = m_.defaultFont;
        sectionContext_ = false;
    } else if (name == "sectd") {
        sectd();
    } else if (name == "trowd") {
        // \trowd starts a new row definition. Words classified as Row then accumulate in rowDef_
        // until the next \trowd.
        rowDef_.clear();
        borderCtx_ = WordKind::Row;
    } else if (name == "intbl") {
        st_.intbl = true;
        sectionContext_ = false;
    } else if (name == "itap") {
        // \itap0 puts the paragraph outside any table. A positive nesting level puts it inside
        // one.
        st_.intbl = t.param > 0;
    } else if (name == "u") {
        if (t.hasParam)
            appendChar(QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param)), false);
        skip_ = st_.uc;
    } else if (name == "uc") {
        st_.uc = int(t.param);
    } else if (name == "tab") {
        appendChar(QChar('\t'), false);
    } else if (name == "line") {
        appendChar(QChar('\v'), false);
    } else if (name == "page") {
        appendChar(QChar('\f'), false);
    } else if (name == "emdash") {
        appendChar(QChar(0x2014), false);
    } else if (name == "endash") {
        appendChar(QChar(0x2013), false);
    } else if (name == "bullet") {
        appendChar(QChar(0x2022), false);
    } else if (name == "lquote") {
        appendChar(QChar(0x2018), false);
    } else if (name == "rquote") {
        appendChar(QChar(0x2019), false);
    } else if (name == "ldblquote") {
        appendChar(QChar(0x201C), false);
    } else if (name == "rdblquote") {
        appendChar(QChar(0x201D), false);
    } else if (name == "emspace") {
        appendChar(QChar(0x2003), false);
    } else if (name == "enspace") {
        appendChar(QChar(0x2002), false);
    } else if (name == "qmspace") {
        appendChar(QChar(0x2005), false);
    } else if (name == "zwj") {
        appendChar(QChar(0x200D), false);
    } else if (name == "zwnj") {
        appendChar(QChar(0x200C), false);
    } else if (name == "zwbo") {
        appendChar(QChar(0x200B), false);
    } else if (name == "ltrmark") {
        appendChar(QChar(0x200E), false);
    } else if (name == "rtlmark") {
        appendChar(QChar(0x200F), false);
    } else if (inSet(name, {"column", "chftn", "chpgn", "chdate", "chtime", "sectnum"})) {
        // These become width-1 objects with empty shown text, so plainText shows nothing for them.
        appendObject("\\" + name, 1, QString());
    } else if (inSet(name, {"softline", "softpage", "softcol", "lbr", "bin"})) {
        // layout hints of other programs: nothing to keep
    } else {
        property(t);
    }
}

void Reader::property(const Token& t)
{
    // A border-part word takes the kind of the last border owner. For example, after a row border
    // owner, its width and style words join rowDef_.
    WordKind kind = classify(t.name);
    if (kind == WordKind::BorderOwner) {
        borderCtx_ = borderOwnerKind(t.name);
        kind = borderCtx_;
    } else if (kind == WordKind::BorderPart) {
        kind = borderCtx_;
    }
    // A word classified Paragraph that does not start the body is treated as unknown.
    const bool unknown = kind == WordKind::Paragraph && !startsBody(t.name);
    // Right after \sectd, section words and unknown words go to the section's properties.
    if (sectionContext_ && (kind == WordKind::Section || unknown)) {
        addSectionProps(wordText(t.name, t.hasParam, t.param));
        return;
    }
    switch (kind) {
    case WordKind::Character:
        appendWord(st_.chr, t.name, t.hasParam, t.param, false);
        if (t.name == "f" && t.hasParam)
            st_.font = int(t.param);
        sectionContext_ = false;
        break;
    case WordKind::Row:
        // Row words are concatenated raw, each in its reading order.
        rowDef_ += wordText(t.name, t.hasParam, t.param);
        break;
    case WordKind::Section:
        addSectionProps(wordText(t.name, t.hasParam, t.param));
        break;
    default:
        appendWord(st_.para, t.name, t.hasParam, t.param, true);
        sectionContext_ = false;
        break;
    }
}

void Reader::symbol(const Token& t)
{
    // \~ becomes a no-break space and \- a soft hyphen. \_ becomes a non-breaking hyphen, which
    // restoreNumberSigns may turn back into '-'.
    switch (t.name.at(0)) {
    case '~': appendChar(QChar(0x00A0), false); break;
    case '-': appendChar(QChar(0x00AD), false); break;
    case '_': appendChar(QChar(0x2011), false); break;
    default: break; // \* outside a group start, \:, \| …: nothing to keep
    }
}

// `literal` is true only for characters read as bytes of the file, so only raw spaces and tabs can
// be dropped as layout.
void Reader::appendChar(QChar c, bool literal)
{
    // Spaces between header groups and after section words are layout of the file,
    // not text.
    if ((headerPhase_ || sectionContext_) && literal && (c == ' ' || c == '\t'))
        return;
    // Any kept character starts the body and ends section context.
    headerPhase_ = false;
    sectionContext_ = false;
    // Extends the last run when its formatting bytes are equal. For example, "ab" under "\b"
    // followed by "c" under "\b" gives one run "abc". "\b\i" and "\i\b" differ as bytes and so
    // give two runs.
    if (!items_.isEmpty() && items_.last().kind == Inline::Kind::Text && items_.last().fmt == st_.chr) {
        items_.last().text += c;
        return;
    }
    Inline run;
    run.fmt = st_.chr;
    run.text = QString(c);
    items_.append(run);
}

void Reader::appendObject(const QByteArray& raw, int width, const QString& shown)
{
    headerPhase_ = false;
    sectionContext_ = false;
    Inline o;
    o.kind = Inline::Kind::Object;
    // An object keeps the character formatting in force so the writer can restate it around the
    // object.
    o.fmt = st_.chr;
    o.raw = raw;
    o.width = width;
    o.text = shown;
    items_.append(o);
}

void Reader::sectd()
{
    Section& sec = section();
    // A new section restates its properties from the defaults; the first section keeps
    // what came before its \sectd (headers given before it).
    if (sec.blocks.isEmpty() && items_.isEmpty() && m_.sections.size() > 1)
        sec.props.clear();
    sec.explicitProps = true;
    sectionContext_ = true;
}

void Reader::endParagraph(Ending e)
{
    headerPhase_ = false;
    sectionContext_ = false;
    Paragraph p;
    p.props = st_.para;
    p.items = std::move(items_);
    p.markFmt = st_.chr;
    // A moved-from list is reset explicitly so the next paragraph starts empty.
    items_.clear();
    // Read before it is reset, because a \sect needs to know whether a \par came just before it.
    const bool afterPar = rightAfterPar_;
    rightAfterPar_ = false;
    switch (e) {
    case Ending::Par:
        // Inside a table a \par only adds a paragraph to the current cell. The row stays open.
        if (st_.intbl) {
            cellParas_.append(std::move(p));
        } else {
            // A body paragraph first flushes any unfinished row and stops later rows from joining
            // that table.
            closeTable();
            section().blocks.append(std::move(p));
            rightAfterPar_ = true;
        }
        break;
    case Ending::Cell:
        cellParas_.append(std::move(p));
        row_.cells.append(Cell{std::move(cellParas_)});
        cellParas_.clear();
        break;
    case Ending::Sect:
        closeTable();
        // "\par\sect", as the writer ends a section after a paragraph with content.
        if (!(afterPar && p.items.isEmpty()))
            section().blocks.append(std::move(p));
        newSection();
        break;
    }
}

void Reader::endRow()
{
    // Text with no \cell between the last \cell and \row becomes a cell of its own.
    if (!items_.isEmpty()) {
        // text between the last \cell and \row: a cell of its own
        Paragraph p;
        p.props = st_.para;
        p.items = std::move(items_);
        p.markFmt = st_.chr;
        items_.clear();
        cellParas_.append(std::move(p));
    }
    if (!cellParas_.isEmpty()) {
        // Leftover cell paragraphs form a cell only if one of them has content. An empty paragraph
        // after the last \cell adds no cell.
        bool any = false;
        for (const auto& p : cellParas_)
            any = any || !p.items.isEmpty();
        if (any)
            row_.cells.append(Cell{cellParas_});
        cellParas_.clear();
    }
    // A \row with no cells, such as one repeated, adds nothing.
    if (row_.cells.isEmpty())
        return;
    // A row takes the definition in force when its \row is read.
    row_.def = rowDef_;
    auto& blocks = section().blocks;
    // A row joins the last block only while the table is open and that block is a table. Otherwise
    // it starts a new table.
    if (tableOpen_ && !blocks.isEmpty() && std::holds_alternative<Table>(blocks.last()))
        std::get<Table>(blocks.last()).rows.append(std::move(row_));
    else
        blocks.append(Table{{std::move(row_)}});
    row_ = Row{};
    tableOpen_ = true;
}

void Reader::closeTable()
{
    // When a table is interrupted without \row, pending cells are flushed as a row of their own.
    if (!row_.cells.isEmpty() || !cellParas_.isEmpty()) {
        if (!cellParas_.isEmpty()) {
            row_.cells.append(Cell{cellParas_});
            cellParas_.clear();
        }
        endRow();
    }
    tableOpen_ = false;
}

void Reader::newSection()
{
    Section next;
    // The next section starts with these props. sectd() clears them if a \sectd follows before any
    // content.
    next.props = section().props; // section properties hold until the next \sectd
    next.explicitProps = true;    // and are written out for every section after the first
    m_.sections.append(std::move(next));
    // Section words and destinations right after a break join the new section's props.
    sectionContext_ = true;
    tableOpen_ = false;
}

void Reader::finish()
{
    // An unfinished row at the end of the file is kept as a row.
    closeTable();
    Section& sec = section();
    // The last paragraph needs no \par; an empty one after a final \par is not a paragraph,
    // except where the document (or the section after a table) would have none.
    if (!items_.isEmpty() || sec.blocks.isEmpty() || std::holds_alternative<Table>(sec.blocks.last())) {
        Paragraph p;
        p.props = st_.para;
        p.items = std::move(items_);
        p.markFmt = st_.chr;
        sec.blocks.append(std::move(p));
    }
}

void Reader::addHeaderRaw(const QByteArray& raw)
{
    // Consecutive raw pieces merge into one part. A parsed table part between them keeps them
    // apart, so the header's order survives.
    if (!m_.header.isEmpty() && m_.header.last().kind == HeaderPart::Kind::Raw)
        m_.header.last().raw += raw;
    else
        m_.header.append(HeaderPart{HeaderPart::Kind::Raw, raw});
}

void Reader::addSectionProps(const QByteArray& words)
{
    section().props += words;
    section().explicitProps = true; // so the writer restates them after a \sectd
}

void Reader::readFonts(const QByteArray& raw)
{
    Tokenizer tz(raw);
    tz.next(); // {
    tz.next(); // \fonttbl
    // Only the entry's own level is scanned for \f and \fcharset. Nested groups are skipped.
    auto addEntry = [this](const QByteArray& entry) {
        Font f;
        f.raw = entry;
        Tokenizer et(entry);
        int depth = 0;
        for (Token t = et.next(); t.type != Token::Type::End; t = et.next()) {
            if (t.type == Token::Type::Open) {
                if (++depth > 1) {
                    et.skipGroup(t.start);
                    --depth;
                }
            } else if (t.type == Token::Type::Close) {
                --depth;
            } else if (t.type == Token::Type::Word && t.name == "f" && t.hasParam) {
                f.number = int(t.param);
            } else if (t.type == Token::Type::Word && t.name == "fcharset" && t.hasParam) {
                f.charset = int(t.param);
            }
        }
        const int cp = codePageOfCharset(f.charset);
        // When codePageOfCharset gives 0, the name is decoded in the document's code page.
        f.name = entryText(entry, cp ? cp : m_.codePage);
        m_.fonts.append(f);
    };
    // An entry written without braces runs from its \f to its ';'. It is wrapped in braces so it
    // is stored like a braced entry.
    int inlineStart = -1;
    for (Token t = tz.next(); t.type != Token::Type::End; t = tz.next()) {
        if (t.type == Token::Type::Open) {
            addEntry(tz.skipGroup(t.start));
        } else if (t.type == Token::Type::Close) {
            break;
        } else if (t.type == Token::Type::Word && t.name == "f" && inlineStart < 0) {
            inlineStart = t.start; // an entry written without braces, up to its ';'
        } else if (t.type == Token::Type::Char && t.ch == ';' && inlineStart >= 0) {
            // tz.pos() is past the ';', so the ';' stays in the entry, as in braced entries.
            addEntry("{" + raw.mid(inlineStart, tz.pos() - inlineStart) + "}");
            inlineStart = -1;
        }
    }
    // Only a marker of where the table stood in the header. The entries themselves are in
    // m_.fonts.
    m_.header.append(HeaderPart{HeaderPart::Kind::Fonts, {}});
}

void Reader::readColors(const QByteArray& raw)
{
    Tokenizer tz(raw);
    tz.next(); // {
    tz.next(); // \colortbl
    // Each entry is the text between one ';' and the next. For example,
    // "{\colortbl;\red255\green0\blue0;}" gives "" (automatic) and "\red255\green0\blue0".
    int from = tz.pos();
    for (Token t = tz.next(); t.type != Token::Type::End; t = tz.next()) {
        if (t.type == Token::Type::Close)
            break;
        if (t.type == Token::Type::Open) {
            // A nested group is skipped so its ';' does not split an entry. Its bytes stay in the
            // entry's text, because `from` does not move.
            tz.skipGroup(t.start);
            continue;
        }
        if (t.type == Token::Type::Char && t.ch == ';') {
            m_.colors.append(raw.mid(from, t.start - from).trimmed());
            from = tz.pos();
        }
    }
    m_.header.append(HeaderPart{HeaderPart::Kind::Colors, {}});
}

void Reader::readStyles(const QByteArray& raw)
{
    Tokenizer tz(raw);
    tz.next(); // {
    tz.next(); // \stylesheet
    for (Token t = tz.next(); t.type != Token::Type::End; t = tz.next()) {
        if (t.type == Token::Type::Close)
            break;
        if (t.type != Token::Type::Open)
            continue;
        Style s;
        s.raw = tz.skipGroup(t.start);
        Tokenizer et(s.raw);
        // Consumes the entry's '{'.
        et.next();
        for (Token w = et.next(); w.type != Token::Type::End; w = et.next()) {
            if (w.type == Token::Type::Word) {
                // The first style word gives both the kind and the number.
                if (w.name == "s" || w.name == "cs" || w.name == "ts" || w.name == "ds") {
                    s.kind = w.name == "s"    ? Style::Kind::Paragraph
                           : w.name == "cs" ? Style::Kind::Character
                           : w.name == "ts" ? Style::Kind::Table
                                            : Style::Kind::Section;
                    s.number = int(w.param);
                    break;
                }
            } else if (w.type != Token::Type::Symbol) {
                break; // text or a group before any style word: paragraph style 0
            }
        }
        // Style names are decoded in the document's code page, not a font's.
        s.name = entryText(s.raw, m_.codePage);
        m_.styles.append(s);
    }
    m_.header.append(HeaderPart{HeaderPart::Kind::Styles, {}});
}

QString Reader::fieldResult(const QByteArray& raw) const
{
    const int at = raw.indexOf("{\\fldrslt");
    if (at < 0)
        return {};
    // Starts one byte past the brace, and skipGroup(at) returns the group from its '{'.
    Tokenizer tz(raw, at + 1);
    const QByteArray group = tz.skipGroup(at);
    // The result is wrapped in a small document with the same code page, default font and font
    // table, so its \'xx and \f read as they do in the main document.
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(m_.codePage) + "\\deff"
        + QByteArray::number(m_.defaultFont) + "{\\fonttbl";
    for (const auto& f : m_.fonts)
        doc += f.raw;
    // the spaces this may leave at the start are skipped as header layout
    doc += "}" + group.mid(9, group.size() - 10) + "}";
    try {
        // The result is parsed recursively. Its paragraph breaks become spaces, so the shown text
        // is one line.
        return plainText(parse(doc)).replace('\n', ' ');
    } catch (const ParseError&) {
        // When the nested parse fails, the field shows no text.
        return {};
    }
}

// The writer writes a number's minus as \_ (see isNumberSign); read back it is '-' again.
void restoreNumberSigns(Paragraph& p)
{
    // `before` carries the last shown character across runs and objects. It is a null QChar at the
    // paragraph start, and width-0 objects leave it unchanged.
    QChar before;
    for (auto& it : p.items) {
        // Only U+2011 that isNumberSign accepts becomes '-'. For example, "t = \_5" gives '-',
        // because a space precedes and a digit follows. "ГВС\_1" keeps U+2011, because a letter
        // precedes it.
        if (it.kind == Inline::Kind::Text)
            for (int i = 0; i < it.text.size(); ++i)
                if (it.text.at(i) == QChar(0x2011) && isNumberSign(i > 0 ? it.text.at(i - 1) : before, it.text, i))
                    it.text[i] = '-';
        before = lastShown(it, before);
    }
}

void restoreNumberSigns(Model& m)
{
    // Covers every paragraph of every section, table cells included. Section and header bytes are
    // not touched.
    for (auto& sec : m.sections)
        for (auto& block : sec.blocks) {
            if (auto* p = std::get_if<Paragraph>(&block)) {
                restoreNumberSigns(*p);
                continue;
            }
            for (auto& row : std::get<Table>(block).rows)
                for (auto& cell : row.cells)
                    for (auto& para : cell.paragraphs)
                        restoreNumberSigns(para);
        }
}

} // namespace

Model parse(const QByteArray& rtf)
{
    int start = 0;
    // Leading spaces and line breaks before "{\rtf" are allowed.
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n'
                                  || rtf[start] == '\t'))
        ++start;
    if (!rtf.mid(start, 5).startsWith("{\\rtf"))
        throw ParseError("not an RTF document");
    // Copies only when whitespace must be cut off.
    const QByteArray data = start == 0 ? rtf : rtf.mid(start);
    // The Reader keeps a reference to `data`, which lives until this function returns.
    Reader r(data);
    Model m = r.run();
    // Runs once the whole model is read, so number signs are restored in every paragraph.
    restoreNumberSigns(m);
    return m;
}

} // namespace kv::rtf
