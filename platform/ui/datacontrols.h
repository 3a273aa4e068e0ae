#pragma once
// Data-aware controls: bound to a table through its data source, they show the
// table's rows or the current record and follow its moves and changes.
// The data source's table must outlive the control (the data module outlives
// every window).
#include "platform/db/db.h"
#include "platform/ui/controls.h"

#include <QStringList>
#include <functional>
#include <vector>

class QTableWidget;

namespace kv {

struct GridColumn {
    QString field;
    QString title;
    int width = 0; // pixels; 0: as wide as the title and the texts need
};

// A read-only grid of the rows the table's view shows, with the current record
// marked. Reading the rows walks the table and puts it back where it stood; that
// happens after the handler running now has ended (or when a test asks the grid
// for its rows), never while the table is being edited.
class DataGrid : public Control {
public:
    DataGrid(Place place, const QString& name);
    ~DataGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    // Columns shown; without any, every field of the table titled with its name.
    void setColumns(const std::vector<GridColumn>& columns);

    int rowCount();
    int columnCount();
    QString columnTitle(int column);
    QString cellText(int row, int column);
    int currentRow(); // 0-based row of the current record, -1 when none
    void refresh();   // re-reads the rows now (when the table is not being edited)

    std::function<void()> OnCellClick;
    std::function<void(int from, int to)> OnColumnMoved;

    // The user clicks a cell of a row: the table moves to that row, then OnCellClick.
    bool userClickRow(int row);

    // How many times the grid read its rows from the table, and how many times it
    // filled its widget with them anew (rows read again unchanged only mark the
    // current one): a grid costs nothing while its table neither moves nor changes.
    int reads() const { return reads_; }
    int fills() const { return fills_; }

private:
    void changed();
    void ensureLoaded();
    void reload();
    void show();
    void schedule();
    QWidget* createWidget() override;
    QTableWidget* grid_ = nullptr;
    DataSource* source_ = nullptr;
    Table* table_ = nullptr;
    int listener_ = 0;
    std::vector<GridColumn> columns_;
    std::vector<QStringList> rows_;
    QStringList titles_;
    int current_ = -1;
    bool dirty_ = true;
    bool scheduled_ = false;
    // What the widget shows, to fill it only when that differs.
    std::vector<QStringList> shownRows_;
    QStringList shownTitles_;
    bool shown_ = false;
    int reads_ = 0;
    int fills_ = 0;
};

// The link of a data-aware control to one field of a table's current record: it
// follows the table's moves and changes and lets go of the table when destroyed.
class FieldLink {
public:
    FieldLink() = default;
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    // onChange runs after every move or change of the table (not while a grid
    // walks it to read its rows).
    void bind(DataSource* source, const QString& field, std::function<void()> onChange);
    Table* table() const { return table_; }
    const QString& fieldName() const { return field_; }
    // The field when the table stands on a record; nullptr otherwise.
    Field* current() const;

private:
    Table* table_ = nullptr;
    QString field_;
    int listener_ = 0;
};

// An edit field showing a field of the current record. Text the user changes is
// written into the field when the focus leaves the edit or on post().
class DataEdit : public Edit {
public:
    DataEdit(Place place, const QString& name);

    void bind(DataSource* source, const QString& field);
    // Writes changed text into the field (edit, assign, post); ProgramError when
    // the text does not suit the field.
    void post();
    // The window's own check of a changed text before it is written: throws
    // ProgramError to refuse it (the record and the text stay as they are).
    std::function<void(const QString& text)> OnCheck;
    bool modified() const { return modified_; }
    // It shows the current record's field, never a value a window keeps aside: put
    // back alone, it would show one record's value beside another record.
    std::optional<QString> heldValue() const override { return std::nullopt; }
    void putHeldValue(const QString&) override {}

protected:
    void changed() override;
    void exiting() override;

private:
    void refresh();
    FieldLink link_;
    bool refreshing_ = false;
    bool holding_ = false; // keeps the user's text while a failed write is undone
    bool modified_ = false;
};

// A picture stored in a field of the current record (JPEG, BMP or PNG bytes).
// Bytes that are not a picture show as an empty picture.
class DataImage : public Image {
public:
    DataImage(Place place, const QString& name);
    void bind(DataSource* source, const QString& field);

private:
    void refresh();
    FieldLink link_;
};

// Formatted text (RTF) stored in a memo field of the current record, read-only.
class DataRichView : public RichView {
public:
    DataRichView(Place place, const QString& name);
    void bind(DataSource* source, const QString& field);

private:
    void refresh();
    FieldLink link_;
};

} // namespace kv
