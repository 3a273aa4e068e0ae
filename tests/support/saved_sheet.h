#pragma once
// A saved workbook read back as a spreadsheet program would read its first sheet.
#include <QMap>
#include <QString>

namespace kvtest {

// One cell as the file holds it: its value text ("0.014"; a shared text looked up) and
// whether it is a number cell.
struct SheetCell {
    QString value;
    bool number = false;
};

// The cells of the first worksheet of the .xlsx at `path`, unpacked into `folder`:
// "D5" → its cell. Cells without a value are absent. Fails the test when the workbook
// does not unpack.
QMap<QString, SheetCell> savedSheetCells(const QString& path, const QString& folder);

} // namespace kvtest
