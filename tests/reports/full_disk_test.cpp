// A document the disk refuses is said in one wording whichever writer made it: the
// reports (the RTF engine) and the workbook (the hot-water comparison sheet).
#include "platform/files/files.h"
#include "platform/report/rtf_document.h"
#include "platform/sheet/sheet.h"
#include "platform/text/program_error.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString errorOf(const std::function<void()>& save)
{
    try {
        save();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return QString();
}

TEST(FullDisk, TheReportAndTheWorkbookSayItInOneWording)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    kv::RtfDocument report;
    report.selection().setText(QString(20000, QChar(0x0416))); // far over the limit below
    kv::SheetWorkbook sheet(QStringLiteral("Лист1"));
    for (int row = 1; row <= 400; ++row)
        for (int column = 1; column <= 8; ++column)
            sheet.setText(row, column, QStringLiteral("Расчет системы ГВС %1").arg(row * column));
    const QString reportPath = tmp.filePath("ГВС.rtf");
    const QString sheetPath = tmp.filePath("ГВС.xlsx");

    // A file-size limit stands for a full disk: each write fails part-way.
    QString reportError, sheetError;
    {
        FileSizeLimit limit(2048);
        ASSERT_TRUE(limit.set());
        reportError = errorOf([&] { report.save(reportPath); });
        sheetError = errorOf([&] { sheet.save(sheetPath); });
    }
    const QString reason = kv::systemErrorReason(EFBIG);
    EXPECT_EQ(reportError, "Не удалось сохранить файл " + QDir::toNativeSeparators(reportPath) + ": " + reason);
    EXPECT_EQ(sheetError, "Не удалось сохранить файл " + QDir::toNativeSeparators(sheetPath) + ": " + reason);
    // Neither leaves a file, whole or part-written.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The same saves go through once the disk has room.
    report.save(reportPath);
    sheet.save(sheetPath);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), (QStringList{"ГВС.rtf", "ГВС.xlsx"}));
}

} // namespace
