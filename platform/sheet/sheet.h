#pragma once
// A spreadsheet written whole: cells by (row, column), 1-based as the program counts
// them, one worksheet, saved as a new .xlsx workbook. The file is written beside its
// target under a temporary name and renamed into place, so a failed save leaves the
// previous file as it was.
#include <QString>
#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

class SheetWorkbook {
public:
    explicit SheetWorkbook(const QString& sheetName);

    // A later value for the same cell replaces the earlier one.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value); // a non-finite value leaves the cell empty
    void clear(int row, int column);

    // What a cell holds: nothing, a text or a number.
    using Cell = std::variant<std::monostate, QString, double>;
    Cell cell(int row, int column) const;

    // How a cell is shown (the value it holds is not changed): a number format in the
    // spreadsheet's own code ("0.000"; the reader's locale gives the decimal sign), and
    // whether its text wraps within the column.
    struct Look {
        QString numberFormat;
        bool wrap = false;
        bool operator==(const Look&) const = default;
    };
    void setNumberFormat(int row, int column, const QString& format);
    void setWrap(int row, int column);
    Look look(int row, int column) const;
    // Width of a column in characters of the default font; 0: the spreadsheet's own.
    void setColumnWidth(int column, double characters);
    double columnWidth(int column) const;
    // Height of a row in points (a row of wrapped captions needs its lines); 0: the
    // spreadsheet's own.
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;
    // Printed across, all columns on one page's width.
    void setPrintLandscapeOnePageWide() { printOnePageWide_ = true; }
    // A printed page starts at this row (a block that must not be split, its heads
    // above it). With breaks, the page's width is kept by a print scale, as a fit to
    // the page would override them.
    void breakPageBefore(int row) { pageBreaks_.push_back(row); }
    const std::vector<int>& pageBreaks() const { return pageBreaks_; }

    // Writes the workbook; throws ProgramError when the file cannot be written.
    void save(const QString& path) const;

private:
    QString sheetName_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<std::pair<int, int>, Look> looks_;
    std::map<int, double> widths_;
    std::map<int, double> heights_;
    bool printOnePageWide_ = false;
    std::vector<int> pageBreaks_;
};

} // namespace kv
