/*
 * Helpers over the document model: paragraph length and visible text, font lookup and the code
 * page a font's text is in, the rule for when a hyphen is a minus sign, and the plain text of a
 * whole document.
 */
#include "platform/report/rtf_codepage.h"
#include "platform/report/rtf_model.h"

namespace kv::rtf {

int Paragraph::length() const
{
    int n = 0;
    for (const auto& it : items)
        n += it.length();
    return n;
}

QString Paragraph::visibleText() const
{
    QString s;
    // Text items add their text. An object with width > 0 adds that many U+FFFC marks, and a
    // width-zero object adds nothing.
    for (const auto& it : items) {
        if (it.kind == Inline::Kind::Text)
            s += it.text;
        else if (it.width > 0)
            s += QString(it.width, QChar(0xFFFC));
    }
    return s;
}

const Font* Model::font(int number) const
{
    for (const auto& f : fonts)
        if (f.number == number)
            return &f;
    return nullptr;
}

int Model::codePageOfFont(int number) const
{
    // A missing font, or a charset that names no page, falls back to the document's codePage.
    const Font* f = font(number);
    const int cp = f ? codePageOfCharset(f->charset) : 0;
    return cp ? cp : codePage;
}

// True when the hyphen at i (plain or the non-breaking U+2011) is followed by a digit and stands
// at the start, after a space, or after an opening or operator sign. So "(-5" and "x -5" count,
// while "a-5" and a trailing "-" do not.
bool isNumberSign(QChar before, const QString& text, int i)
{
    const QChar c = text.at(i);
    if (c != '-' && c != QChar(0x2011))
        return false;
    if (i + 1 >= text.size() || !text.at(i + 1).isDigit())
        return false;
    if (before.isNull() || before.isSpace())
        return true;
    static const QString opening = QStringLiteral("([{=<>/;:,*+~\"'«„≈≤≥×");
    return opening.contains(before);
}

QChar lastShown(const Inline& item, QChar before)
{
    // A width-zero object is not seen, so the previous character stays. Otherwise the result is
    // the item's last character, or the previous one when its text is empty.
    if (item.kind == Inline::Kind::Object && item.width == 0)
        return before;
    return item.text.isEmpty() ? before : item.text.back();
}

namespace {

// Unlike visibleText, this takes every item's text field and adds no mark for objects.
QString paragraphText(const Paragraph& p)
{
    QString s;
    for (const auto& it : p.items)
        s += it.text;
    return s;
}

} // namespace

// Each paragraph is one line. Each table row is one line with its cells joined by tabs and a
// cell's own paragraphs joined by newlines.
QString plainText(const Model& model)
{
    QStringList lines;
    for (const auto& sec : model.sections) {
        for (const auto& block : sec.blocks) {
            if (const auto* p = std::get_if<Paragraph>(&block)) {
                lines << paragraphText(*p);
                continue;
            }
            for (const auto& row : std::get<Table>(block).rows) {
                QStringList cells;
                for (const auto& cell : row.cells) {
                    QStringList paras;
                    for (const auto& p : cell.paragraphs)
                        paras << paragraphText(p);
                    cells << paras.join('\n');
                }
                lines << cells.join('\t');
            }
        }
    }
    return lines.join('\n');
}

} // namespace kv::rtf
