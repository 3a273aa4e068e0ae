#pragma once
// Helpers for building small documents in the style of the program's own templates.
#include "platform/report/rtf_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <ostream>

// Readable test failures (QString and QStringList: tests/support/gtest_qt.h).

namespace kv {
inline void PrintTo(const TextPos& p, std::ostream* os)
{
    *os << "{para " << p.para << ", offset " << p.offset << (p.rowEnd ? ", row end}" : "}");
}
} // namespace kv

namespace kv::rtf {
inline void PrintTo(const Section& s, std::ostream* os)
{
    Model m;
    m.sections.append(s);
    *os << "section [" << s.props.toStdString() << "] " << plainText(m).toStdString();
}
} // namespace kv::rtf

namespace rtftest {

// A whole document around `body`: code page 1251, Times New Roman (f0) and Arial (f1),
// colours auto and red.
inline QByteArray doc(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
           "{\\f1\\fswiss\\fcharset204 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
        + body + "}";
}

// A plain paragraph.
inline QByteArray par(const QByteArray& content)
{
    return "\\pard\\plain " + content + "\\par\n";
}

// One table row: cells with the given right edges (twips), each cell's RTF content.
inline QByteArray row(const QList<QByteArray>& cells, const QList<int>& edges, const QByteArray& extra = {})
{
    QByteArray r = "\\trowd\\trgaph108\\trleft0" + extra;
    for (int e : edges)
        r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" + QByteArray::number(e);
    r += "\n";
    for (const auto& c : cells)
        r += "\\pard\\plain\\intbl " + c + "\\cell\n";
    return r + "\\row\n";
}

// Cell texts of the paragraph lines of plainText(), for tables.
inline QStringList lines(const kv::RtfDocument& d)
{
    return d.plainText().split(QChar('\n'));
}

// Checks that braces balance: never closing more than opened, all closed at the end.
inline bool bracesBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i; // an escaped character, \{ \} \\ included
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace rtftest
