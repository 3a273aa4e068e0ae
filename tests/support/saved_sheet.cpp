#include "tests/support/saved_sheet.h"

#include "platform/archive/zip.h"
#include "tests/support/harness.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace kvtest {

QMap<QString, SheetCell> savedSheetCells(const QString& path, const QString& folder)
{
    EXPECT_GT(kv::extractZip(path, folder), 0);
    QStringList shared;
    {
        QXmlStreamReader xml(fileBytes(folder + "/xl/sharedStrings.xml"));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("t"))
                shared << xml.readElementText();
    }
    QMap<QString, SheetCell> cells;
    QXmlStreamReader xml(fileBytes(folder + "/xl/worksheets/sheet1.xml"));
    QString ref, kind;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("c")) {
            ref = xml.attributes().value("r").toString();
            kind = xml.attributes().value("t").toString();
        } else if (xml.name() == QStringLiteral("v")) {
            const QString v = xml.readElementText();
            const bool number = kind.isEmpty() || kind == QStringLiteral("n");
            cells[ref] = {kind == QStringLiteral("s") ? shared.value(v.toInt()) : v, number};
        }
    }
    return cells;
}

} // namespace kvtest
