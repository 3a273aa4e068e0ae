#include "platform/sheet/sheet.h"

#include "platform/archive/zip.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/text/shared_library.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <xlsxwriter.h>

namespace kv {

namespace {

// libxlsxwriter, loaded when the first workbook is saved (platform/text/shared_library.h).
#define KV_XLSX_FUNCTIONS(X) \
    X(format_set_num_format) \
    X(format_set_text_wrap) \
    X(format_set_align) \
    X(workbook_add_format) \
    X(workbook_add_worksheet) \
    X(workbook_close) \
    X(workbook_new) \
    X(worksheet_fit_to_pages) \
    X(worksheet_set_column) \
    X(worksheet_set_h_pagebreaks) \
    X(worksheet_set_print_scale) \
    X(worksheet_set_landscape) \
    X(worksheet_set_row) \
    X(worksheet_write_number) \
    X(worksheet_write_string)

KV_LIBRARY_FUNCTIONS(Xlsx, xlsx, KV_LIBXLSXWRITER, KV_XLSX_FUNCTIONS)

// "A1", "AB12": a cell's name in the sheet's XML.
QByteArray cellName(int row, int column)
{
    QByteArray letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters + QByteArray::number(row);
}

// The worksheet's XML with each number cell's value written as the program's windows
// show the number (15 significant digits, a point for the decimal sign), still a
// number cell: the workbook library writes 16 digits, so 0,561 came out as
// 0.5610000000000001 and 71,4 as 71.40000000000001.
QByteArray numbersAsShown(const QByteArray& xml, const std::map<QByteArray, QByteArray>& shown)
{
    QByteArray out;
    out.reserve(xml.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype cell = xml.indexOf("<c ", from);
        const qsizetype end = cell < 0 ? -1 : xml.indexOf('>', cell);
        if (end < 0)
            break;
        // A cell with a type (a shared or inline text, a formula's text, a truth value)
        // is no number.
        const QByteArray tag = xml.mid(cell, end - cell);
        const qsizetype r = tag.indexOf(" r=\"");
        const qsizetype rEnd = r < 0 ? -1 : tag.indexOf('"', r + 4);
        const auto it = rEnd < 0 || tag.contains(" t=\"") ? shown.end() : shown.find(tag.mid(r + 4, rEnd - r - 4));
        const QByteArray open = "><v>";
        if (it == shown.end() || tag.endsWith('/') || xml.mid(end, open.size()) != open) {
            out.append(xml.constData() + from, end + 1 - from);
            from = end + 1;
            continue;
        }
        const qsizetype value = end + open.size();
        const qsizetype valueEnd = xml.indexOf("</v>", value);
        if (valueEnd < 0)
            break;
        out.append(xml.constData() + from, value - from);
        out.append(it->second);
        from = valueEnd;
    }
    out.append(xml.constData() + from, xml.size() - from);
    return out;
}

} // namespace

SheetWorkbook::SheetWorkbook(const QString& sheetName)
    : sheetName_(sheetName)
{
}

void SheetWorkbook::setText(int row, int column, const QString& text)
{
    cells_[{row, column}] = text;
}

void SheetWorkbook::setNumber(int row, int column, double value)
{
    if (std::isfinite(value))
        cells_[{row, column}] = value;
    else
        cells_.erase({row, column});
}

void SheetWorkbook::clear(int row, int column)
{
    cells_.erase({row, column});
}

SheetWorkbook::Cell SheetWorkbook::cell(int row, int column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? Cell{} : it->second;
}

void SheetWorkbook::setNumberFormat(int row, int column, const QString& format)
{
    looks_[{row, column}].numberFormat = format;
}

void SheetWorkbook::setWrap(int row, int column)
{
    looks_[{row, column}].wrap = true;
}

SheetWorkbook::Look SheetWorkbook::look(int row, int column) const
{
    const auto it = looks_.find({row, column});
    return it == looks_.end() ? Look{} : it->second;
}

void SheetWorkbook::setColumnWidth(int column, double characters)
{
    widths_[column] = characters;
}

double SheetWorkbook::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    return it == widths_.end() ? 0 : it->second;
}

void SheetWorkbook::setRowHeight(int row, double points)
{
    heights_[row] = points;
}

double SheetWorkbook::rowHeight(int row) const
{
    const auto it = heights_.find(row);
    return it == heights_.end() ? 0 : it->second;
}

void SheetWorkbook::save(const QString& path) const
{
    const QString failed = fileSaveFailure(path, QString());
    // Worded as every document's failed save, with the system's reason in Russian
    // where the failed call left one.
    const auto failedBecause = [&path](int error) {
        return fileSaveFailure(path, error != 0 ? systemErrorReason(error) : QString());
    };
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);
    const QByteArray tempName = QFile::encodeName(temporary);
    lxw_workbook* book = xlsx().workbook_new(tempName.constData());
    if (!book)
        throw ProgramError(failed);
    const QByteArray name = sheetName_.toUtf8();
    lxw_worksheet* sheet = xlsx().workbook_add_worksheet(book, name.constData());
    bool ok = sheet != nullptr;
    // One format per distinct look, owned by the workbook.
    std::map<std::pair<QString, bool>, lxw_format*> formats;
    auto formatOf = [&](int row, int column) -> lxw_format* {
        const auto it = looks_.find({row, column});
        if (it == looks_.end())
            return nullptr;
        const Look& l = it->second;
        lxw_format*& f = formats[{l.numberFormat, l.wrap}];
        if (!f) {
            f = xlsx().workbook_add_format(book);
            if (!f)
                return nullptr;
            if (!l.numberFormat.isEmpty())
                xlsx().format_set_num_format(f, l.numberFormat.toUtf8().constData());
            if (l.wrap) {
                xlsx().format_set_text_wrap(f);
                xlsx().format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            }
        }
        return f;
    };
    for (const auto& [column, width] : widths_) {
        if (!ok)
            break;
        const auto col = static_cast<lxw_col_t>(column - 1);
        ok = xlsx().worksheet_set_column(sheet, col, col, width, nullptr) == LXW_NO_ERROR;
    }
    for (const auto& [row, height] : heights_) {
        if (!ok)
            break;
        ok = xlsx().worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr) == LXW_NO_ERROR;
    }
    if (ok && printOnePageWide_) {
        xlsx().worksheet_set_landscape(sheet);
        if (pageBreaks_.empty()) {
            xlsx().worksheet_fit_to_pages(sheet, 1, 0);
        } else {
            // A fit to the page would override the breaks: the columns are scaled to
            // the landscape page instead (about 900 pixels between the margins, on A4
            // and on Letter alike).
            // A column of w characters is taken at 9,6·w + 5 pixels, an unset one at
            // 64: the width the office suites print it at with their own fonts, wider
            // than the spreadsheet's nominal 7 pixels a character.
            double pixels = 0;
            int widest = 0;
            for (const auto& [place, value] : cells_)
                widest = std::max(widest, place.second);
            for (int c = 1; c <= widest; ++c) {
                const auto w = widths_.find(c);
                pixels += w == widths_.end() ? 64 : w->second * 9.6 + 5;
            }
            const int scale = pixels > 0 ? std::clamp(int(100 * 900 / pixels), 10, 100) : 100;
            xlsx().worksheet_set_print_scale(sheet, static_cast<uint16_t>(scale));
        }
    }
    if (ok && !pageBreaks_.empty()) {
        // Zero-based rows after which a page ends, ended by 0.
        std::vector<lxw_row_t> breaks;
        for (int row : pageBreaks_)
            if (row > 1)
                breaks.push_back(static_cast<lxw_row_t>(row - 1));
        breaks.push_back(0);
        ok = xlsx().worksheet_set_h_pagebreaks(sheet, breaks.data()) == LXW_NO_ERROR;
    }
    for (const auto& [place, value] : cells_) {
        if (!ok)
            break;
        const auto row = static_cast<lxw_row_t>(place.first - 1);
        const auto col = static_cast<lxw_col_t>(place.second - 1);
        lxw_format* format = formatOf(place.first, place.second);
        if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            ok = xlsx().worksheet_write_string(sheet, row, col, utf8.constData(), format) == LXW_NO_ERROR;
        } else if (const auto* number = std::get_if<double>(&value)) {
            ok = xlsx().worksheet_write_number(sheet, row, col, *number, format) == LXW_NO_ERROR;
        }
    }
    errno = 0;
    const bool closed = xlsx().workbook_close(book) == LXW_NO_ERROR;
    if (!ok || !closed) {
        const int error = closed ? 0 : errno;
        QFile::remove(temporary);
        throw ProgramError(failedBecause(error));
    }
    // Each number as the windows show it (numbersAsShown).
    std::map<QByteArray, QByteArray> shown;
    for (const auto& [place, value] : cells_)
        if (const auto* number = std::get_if<double>(&value))
            shown.emplace(cellName(place.first, place.second), floatToStr(*number).replace(u',', u'.').toLatin1());
    try {
        rewriteZip(temporary, [&shown](const QString& name, QByteArray bytes) {
            return name.startsWith(QLatin1String("xl/worksheets/")) && name.endsWith(QLatin1String(".xml"))
                ? numbersAsShown(bytes, shown)
                : bytes;
        });
    } catch (const ProgramError&) {
        const int error = errno;
        QFile::remove(temporary);
        throw ProgramError(failedBecause(error));
    }
    errno = 0;
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        const int error = errno;
        QFile::remove(temporary);
        throw ProgramError(failedBecause(error));
    }
    errno = 0;
    if (!QFile::rename(temporary, path)) {
        const int error = errno;
        QFile::remove(temporary);
        throw ProgramError(failedBecause(error));
    }
}

} // namespace kv
