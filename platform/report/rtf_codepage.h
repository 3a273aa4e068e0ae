#pragma once
#include <QByteArray>
#include <QString>

// Single-byte Windows code pages for \'xx in RTF. The Cyrillic and Western pages the
// templates use are built in, so reading them never depends on how Qt was built; other
// pages go through Qt's converters when it has them and fall back to Latin-1.
namespace kv::rtf {

// The character of byte b (any value) in code page cp.
QChar decodeByte(int cp, unsigned char b);
// The byte of c in code page cp, or -1 when the page has no such character.
int encodeChar(int cp, QChar c);
// Code page of a \fcharset value, or 0 when the charset says nothing beyond the
// document's own page (ANSI, default, symbol, unknown).
int codePageOfCharset(int charset);

} // namespace kv::rtf
