#pragma once
// A spreadsheet written whole: cells by (row, column), 1-based as the program counts
// them, one worksheet, saved as a new .xlsx workbook. The file is written beside its
// target under a temporary name and renamed into place, so a failed save leaves the
// previous file as it was.
#include <QString>
#include <map>
#include <utility>
#include <variant>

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

    // Writes the workbook; throws ProgramError when the file cannot be written.
    void save(const QString& path) const;

private:
    QString sheetName_;
    std::map<std::pair<int, int>, Cell> cells_;
};

} // namespace kv
