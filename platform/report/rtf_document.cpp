/*
 * Wraps an rtf::Model as a document that can be loaded, parsed, written back, saved and extended.
 * Construction makes sure the model has a section and every section a block, so a model parsed
 * without a body still holds a paragraph. Missing or unreadable files, text that is not RTF and
 * failed saves all leave as ProgramError with a message; parsing, writing, plain text and
 * appending are handed to the rtf functions.
 */
#include "platform/report/rtf_document.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace kv {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The header declares the page and default font 0, which the single font entry defines; the colour
// table starts with one empty entry, which RTF reads as the automatic colour.
rtf::Model emptyModel()
{
    rtf::Model m;
    m.header.append({rtf::HeaderPart::Kind::Raw, "\\ansi\\ansicpg1251\\deff0\\deflang1049"});
    m.header.append({rtf::HeaderPart::Kind::Fonts, {}});
    m.header.append({rtf::HeaderPart::Kind::Colors, {}});
    m.fonts.append({0, 204, QStringLiteral("Times New Roman"), "{\\f0\\froman\\fcharset204 Times New Roman;}"});
    m.colors.append(QByteArray());
    rtf::Section s;
    s.blocks.append(rtf::Paragraph{});
    m.sections.append(s);
    return m;
}

} // namespace

RtfDocument::RtfDocument() : model_(emptyModel()) {}

RtfDocument::RtfDocument(rtf::Model model) : model_(std::move(model))
{
    if (model_.sections.isEmpty())
        model_.sections.append(rtf::Section{});
    for (auto& s : model_.sections)
        if (s.blocks.isEmpty())
            s.blocks.append(rtf::Paragraph{});
}

RtfDocument RtfDocument::load(const QString& path)
{
    QFile f(path);
    // Checked before opening, so a missing path or a folder gets the not-found message instead of
    // the open failure.
    if (!QFileInfo(path).isFile())
        throw ProgramError(QStringLiteral("Файл \"%1\" не найден").arg(shown(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw ProgramError(QStringLiteral("Не удается открыть файл \"%1\"").arg(shown(path)));
    const QByteArray data = f.readAll();
    // Only parse errors are turned into the not-RTF message; any other exception passes unchanged.
    try {
        return RtfDocument(rtf::parse(data));
    } catch (const rtf::ParseError&) {
        throw ProgramError(QStringLiteral("Файл \"%1\" не является документом RTF").arg(shown(path)));
    }
}

RtfDocument RtfDocument::fromRtf(const QByteArray& rtf)
{
    try {
        return RtfDocument(rtf::parse(rtf));
    } catch (const rtf::ParseError&) {
        throw ProgramError(QStringLiteral("Текст не является документом RTF"));
    }
}

QByteArray RtfDocument::toRtf() const
{
    return rtf::write(model_);
}

void RtfDocument::save(const QString& path) const
{
    const QByteArray data = toRtf();
    // QSaveFile writes beside the target and renames only after everything is on disk.
    QSaveFile f(path);
    QString reason;
    // errno is cleared before open and before commit, so fileErrorReason sees only what that call
    // left.
    errno = 0;
    // Whichever step fails first sets reason: open, writeWholly or commit. Each later step runs
    // only after the earlier ones succeeded.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = fileErrorReason(f, errno);
    } else if (writeWholly(f, data, &reason)) {
        errno = 0;
        if (!f.commit())
            reason = fileErrorReason(f, errno);
    }
    if (!reason.isEmpty()) {
        // Discards the temporary file, so the name keeps whatever was there before.
        f.cancelWriting();
        throw ProgramError(fileSaveFailure(path, reason));
    }
}

QString RtfDocument::saveAs(const QString& fileName) const
{
    // For example, "report" becomes "report.rtf", "report.RTF" is kept, and "report.txt" becomes
    // "report.txt.rtf".
    const QString path = fileName.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)
        ? fileName
        : fileName + QStringLiteral(".rtf");
    save(path);
    return path;
}

QString RtfDocument::plainText() const
{
    return rtf::plainText(model_);
}

void RtfDocument::append(const RtfDocument& other)
{
    rtf::appendDocument(model_, other.model_);
}

} // namespace kv
