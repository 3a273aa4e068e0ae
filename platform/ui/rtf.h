#pragma once
// Reading formatted text for display: a small RTF reader that keeps paragraphs,
// line breaks, tabs, bold, italic and underline, and decodes Cyrillic written as
// \uN (with its \ucN fallback skipped) or as \'xx of the document's ANSI code
// page (1251 unless \ansicpg names 1252). Font, colour and style tables,
// pictures and other destinations are skipped. Tables (\trowd … \cellx …
// \intbl … \cell … \row) become document tables with the first row's column
// widths; in the plain text their cells are separated by tabs and rows by "\n".
// A file whose raw bytes are valid UTF-8 is read as UTF-8.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kv {

bool isRtf(const QByteArray& bytes); // starts with "{\rtf" (leading blanks allowed)

// Replaces the document's content with the RTF's text and character formats.
void rtfToDocument(const QByteArray& rtf, QTextDocument& document);
// The text alone: paragraphs separated by "\n".
QString rtfToPlainText(const QByteArray& rtf);

// Text stored by older programs: UTF-8 when the bytes are valid UTF-8, else code page 1251.
QString decodeLegacyText(const QByteArray& bytes);
QString decodeCp1251(const QByteArray& bytes);

} // namespace kv
