#pragma once
// Tiny templates and pictures for the report tests, written into a test program's
// folders.
#include "reports/fill.h"
#include "tests/support/harness.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace reptest {

// RTF source written with readable Russian text: every character beyond ASCII becomes
// \uN? as word processors write it.
inline QByteArray rtfEscaped(const QString& source)
{
    QByteArray out;
    for (const QChar c : source) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            const int n = c.unicode() < 0x8000 ? c.unicode() : int(c.unicode()) - 0x10000;
            out += "\\u" + QByteArray::number(n) + "?";
        }
    }
    return out;
}

inline QByteArray rtfDocument(const QString& body)
{
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n"
        + rtfEscaped(body) + "}\n";
}

inline QString par(const QString& content)
{
    return "\\pard\\plain\\f0\\fs24 " + content + "\\par\n";
}

// A table row of `cells` (RTF content each), 3000 twips a cell.
inline QString row(const QStringList& cells)
{
    QString r = "\\trowd\\trgaph108\\trleft0";
    for (int i = 0; i < cells.size(); ++i)
        r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" + QString::number(3000 * (i + 1));
    r += "\n";
    for (const QString& c : cells)
        r += "\\pard\\plain\\intbl\\f0\\fs24 " + c + "\\cell\n";
    return r + "\\row\n";
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A template in the test program's form/.
inline void writeTemplate(kvtest::TestProgram& p, const QString& name, const QString& body)
{
    writeFile(p.path("form/" + name), rtfDocument(body));
}

// A picture in the test program's Doc/, as a chart window leaves it.
inline void writePicture(kvtest::TestProgram& p, const QString& name, QSize size = {40, 30}, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(p.path("Doc/" + name + ".bmp"), "BMP"));
}

inline QString readText(const QString& path)
{
    return kv::RtfDocument::load(path).plainText();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A lock file as the word processor keeps beside an open document.
inline void lockDocument(const QString& folder, const QString& name)
{
    writeFile(folder + "/.~lock." + name + "#", "audit,host,/home/audit,10.01.2024 10:00,file:///home/audit;");
}

} // namespace reptest
