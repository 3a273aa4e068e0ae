/*
 * Maps bytes 0x80–0xFF of single-byte code pages to Unicode and back. Each page's 128-entry upper
 * table is built on first use, from a built-in table for two pages and through a Qt decoder for
 * the rest, then cached with its reverse hash under a mutex. decodeByte and encodeChar both reach
 * a page through page(), and bytes or characters below 0x80 never do. codePageOfCharset turns a
 * font's charset value into the page number to pass them.
 */
#include "platform/report/rtf_codepage.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <array>
#include <map>

namespace kv::rtf {
namespace {

using Upper = std::array<char16_t, 128>; // bytes 0x80 … 0xFF

constexpr Upper cp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Bytes 0xA0–0xFF equal their Latin-1 code points, so only the first 32 entries need a table; e.g.
// i = 32 gives byte 0xA0 → U+00A0.
Upper makeCp1252()
{
    constexpr char16_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    Upper t{};
    for (int i = 0; i < 32; ++i)
        t[i] = c1[i];
    for (int i = 32; i < 128; ++i)
        t[i] = char16_t(0x80 + i);
    return t;
}

// The fallback page, in which every byte stands for its own code point.
Upper latin1()
{
    Upper t{};
    for (int i = 0; i < 128; ++i)
        t[i] = char16_t(0x80 + i);
    return t;
}

// Pages other than 1251/1252 are built once through Qt's converter (ICU), byte by byte,
// which is right for every single-byte page.
Upper viaQt(int cp)
{
    QByteArray name;
    if (cp == 437 || cp == 850 || cp == 866)
        name = "IBM" + QByteArray::number(cp);
    else if (cp == 10000)
        name = "macintosh";
    else
        name = "windows-" + QByteArray::number(cp);
    QStringDecoder dec(name.constData());
    // A page Qt cannot convert reads as Latin-1.
    if (!dec.isValid())
        return latin1();
    Upper t{};
    // Each byte is decoded alone and the state is reset after it, so a byte that a multi-byte page
    // takes as a lead byte leaves nothing pending for the next one; a result that is not exactly
    // one character falls back to the byte's Latin-1 value.
    for (int i = 0; i < 128; ++i) {
        const char b = char(0x80 + i);
        const QString s = dec.decode(QByteArrayView(&b, 1));
        t[i] = s.size() == 1 ? s.at(0).unicode() : char16_t(0x80 + i);
        dec.resetState();
    }
    return t;
}

struct Page {
    Upper upper;
    QHash<char16_t, unsigned char> reverse;
};

// The lock covers both lookup and insertion. The returned reference stays valid after the lock is
// released, because std::map never moves its elements when others are inserted and nothing here
// erases them.
const Page& page(int cp)
{
    static QMutex mutex;
    static std::map<int, Page> pages;
    QMutexLocker lock(&mutex);
    auto it = pages.find(cp);
    if (it == pages.end()) {
        Page p;
        p.upper = cp == 1251 ? cp1251 : cp == 1252 ? makeCp1252() : viaQt(cp);
        // QHash::insert replaces an existing key, so when two bytes decode to the same character,
        // encodeChar returns the higher byte.
        for (int i = 0; i < 128; ++i)
            p.reverse.insert(p.upper[i], static_cast<unsigned char>(0x80 + i));
        it = pages.emplace(cp, std::move(p)).first;
    }
    return it->second;
}

} // namespace

QChar decodeByte(int cp, unsigned char b)
{
    if (b < 0x80)
        return QChar(b);
    // For example, b = 0xC0 reads entry 0x40 of the page's table.
    return QChar(page(cp).upper[b - 0x80]);
}

int encodeChar(int cp, QChar c)
{
    // ASCII passes through unchanged without building the page.
    if (c.unicode() < 0x80)
        return c.unicode();
    const auto& rev = page(cp).reverse;
    auto it = rev.find(c.unicode());
    return it == rev.end() ? -1 : int(it.value());
}

// A fixed table; a result of 0 makes Model::codePageOfFont use the document's own page.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

} // namespace kv::rtf
