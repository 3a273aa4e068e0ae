#pragma once
// Private parts of the table layer shared by its source files.
#include "platform/db/db.h"
#include "platform/db/sqlite_util.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace kv {

struct Database::Impl {
    QString path;
    sqlite3* db = nullptr;
    quint64 serial = 0;               // Database::serial()
    std::map<QString, QString> files; // lower-case file name -> table name
    quint64 changes = 0;              // every row written, every noted change
    quint64 epoch = 0;                // changes whose table is unknown (schema, rollback, noteChange)
    // The rows written to a table: how many, and the latest of them (what and which
    // rowid, oldest first; the entry at k is write number logFrom + k).
    struct TableWrites {
        quint64 count = 0;
        quint64 logFrom = 0;
        std::vector<std::pair<int, long long>> log;
    };
    std::unordered_map<QString, TableWrites> tableChanges; // by lower-case table name
    std::vector<Table*> tables;
    int depth = 0;
    // What keepSchema() read, good while the epoch stays at keptEpoch.
    bool kept = false;
    quint64 keptEpoch = 0;
    std::unordered_map<QString, QByteArray> keptTables; // exact table name -> CREATE text
    QStringList keptIndexes;

    void open(const QString& file, bool create);
};

// One stored row of a table's cache: the rowid and the values of the loaded columns
// (in Field column order). Memo columns are fetched when first read.
struct Row {
    long long rowid = 0;
    bool fetched = true; // false: only the rowid is known yet (a table read lazily)
    std::vector<QVariant> values;
    std::vector<bool> pending; // memo column not fetched yet (empty when the table has no memo)
};

// The cached rows of a table, in table order. A row of a table read lazily is only
// its rowid until something looks at it, so ten thousand objects' rows cost 16
// bytes each until one of them is read. Rows keep their address while the store
// grows or shrinks around them.
class RowStore {
public:
    std::size_t size() const { return ranged_ ? count_ : ids_.size(); }
    bool empty() const { return size() == 0; }
    void clear()
    {
        ranged_ = false;
        count_ = 0;
        ids_.clear();
        rows_.clear();
    }
    long long rowid(std::size_t i) const { return ranged_ ? low_ + static_cast<long long>(i) : ids_[i]; }
    bool fetched(std::size_t i) const
    {
        const auto it = rows_.find(rowid(i));
        return it != rows_.end() && it->second->fetched;
    }
    // The row itself; one known only by its rowid is made (unfetched) on first use.
    // Only rows looked at have a slot: ten thousand objects' rows cost their rowids.
    Row& operator[](std::size_t i) const
    {
        const long long id = rowid(i);
        std::unique_ptr<Row>& p = rows_[id];
        if (!p) {
            p = std::make_unique<Row>();
            p->rowid = id;
            p->fetched = false;
        }
        return *p;
    }
    void assignIds(std::vector<long long> ids)
    {
        ranged_ = false;
        count_ = 0;
        ids_ = std::move(ids);
        rows_.clear();
    }
    // Every rowid from `low` on, `count` of them: kept as the two numbers.
    void assignRange(long long low, std::size_t count)
    {
        ids_.clear();
        ids_.shrink_to_fit();
        ranged_ = true;
        low_ = low;
        count_ = count;
        rows_.clear();
    }
    void assignRows(std::vector<Row>&& rows)
    {
        ranged_ = false;
        count_ = 0;
        ids_.clear();
        rows_.clear();
        ids_.reserve(rows.size());
        rows_.reserve(rows.size());
        for (Row& r : rows) {
            ids_.push_back(r.rowid);
            rows_[r.rowid] = std::make_unique<Row>(std::move(r));
        }
    }
    void erase(std::size_t i)
    {
        rows_.erase(rowid(i));
        if (ranged_ && i + 1 == count_) {
            --count_;
            return;
        }
        if (ranged_ && i == 0) {
            ++low_;
            --count_;
            return;
        }
        listed();
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void insert(std::size_t i, Row&& r)
    {
        const long long id = r.rowid;
        if (ranged_ && i == count_ && (count_ == 0 || id == low_ + static_cast<long long>(count_))) {
            if (count_ == 0)
                low_ = id;
            ++count_;
        } else {
            listed();
            ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(i), id);
        }
        rows_[id] = std::make_unique<Row>(std::move(r));
    }
    // The values of row i changed: read again when it is next looked at.
    void forget(std::size_t i) { rows_.erase(rowid(i)); }
    // A rowid added to rows in rowid order, known by its rowid only.
    void insertId(long long id)
    {
        if (ranged_ && (count_ == 0 || id == low_ + static_cast<long long>(count_))) {
            if (count_ == 0)
                low_ = id;
            ++count_;
            return;
        }
        listed();
        ids_.insert(std::lower_bound(ids_.begin(), ids_.end(), id), id);
    }
    // The index of a rowid when the rows are in rowid order, -1 when absent.
    int indexOfRowId(long long rowid) const
    {
        if (ranged_)
            return rowid >= low_ && rowid - low_ < static_cast<long long>(count_) ? static_cast<int>(rowid - low_) : -1;
        const auto it = std::lower_bound(ids_.begin(), ids_.end(), rowid);
        return it != ids_.end() && *it == rowid ? static_cast<int>(it - ids_.begin()) : -1;
    }
    // The index of a rowid in any order, -1 when absent.
    int find(long long rowid) const
    {
        if (ranged_)
            return indexOfRowId(rowid);
        const auto it = std::find(ids_.begin(), ids_.end(), rowid);
        return it != ids_.end() ? static_cast<int>(it - ids_.begin()) : -1;
    }

private:
    // A range that loses a row from between becomes a list.
    void listed()
    {
        if (!ranged_)
            return;
        ids_.resize(count_);
        for (std::size_t k = 0; k < count_; ++k)
            ids_[k] = low_ + static_cast<long long>(k);
        ranged_ = false;
        count_ = 0;
    }

    // Rows never removed from between hold every rowid from the smallest to the
    // largest: such a table keeps the two ends, not a list of thirty thousand.
    bool ranged_ = false;
    long long low_ = 0;
    std::size_t count_ = 0;
    std::vector<long long> ids_;
    mutable std::unordered_map<long long, std::unique_ptr<Row>> rows_; // by rowid
};

// The rows a table's filter lets through, as indexes into its rows in ascending
// order; a table without a filter sees every row, kept as their number only.
class RowView {
public:
    std::size_t size() const { return all_ ? count_ : list_.size(); }
    bool empty() const { return size() == 0; }
    int operator[](std::size_t p) const { return all_ ? static_cast<int>(p) : list_[p]; }
    void clear()
    {
        all_ = false;
        count_ = 0;
        list_.clear();
    }
    void setAll(std::size_t count)
    {
        list_.clear();
        list_.shrink_to_fit();
        all_ = true;
        count_ = count;
    }
    void reserve(std::size_t n) { list_.reserve(n); }
    void push_back(int i) { list_.push_back(i); }
    // The first position whose row index is not below `i`.
    std::size_t lowerBound(int i) const
    {
        if (all_)
            return static_cast<std::size_t>(std::clamp<long long>(i, 0, static_cast<long long>(count_)));
        return static_cast<std::size_t>(std::lower_bound(list_.begin(), list_.end(), i) - list_.begin());
    }

private:
    bool all_ = false;
    std::size_t count_ = 0;
    std::vector<int> list_;
};

struct Table::Impl {
    Table& table;
    Database& db;

    bool active = false;
    TableState state = TableState::Inactive;
    QString storedName; // the table's name as SQLite keeps it
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<QString> columns; // stored column name of each Field column
    std::vector<FieldDef> columnDefs;
    bool hasMemo = false;
    // The read of one memo by rowid, prepared once per column while the table is
    // open (a catalog's pictures are read one after another). Reset after each use.
    mutable std::vector<dbi::Stmt> memoReads;
    // fetchWhere's reads by their condition, prepared once while the table is open (a
    // selection locates the object in thirteen tables, and preparing the read of all
    // their columns cost more than running it). Reset after each use.
    std::map<QString, dbi::Stmt> whereReads;
    // fetch's read of a block of rows by rowid, prepared once while the table is open.
    // The first read after open() takes only the row looked at (most tables opened at
    // start are looked at once, on one row); later reads take a block. Reset after each use.
    mutable dbi::Stmt blockRead;
    mutable bool blockReadDone = false;

    // Cache of every stored row in table order, and the view over it. A table in
    // rowid order (no key chosen) keeps the rowids of all its rows but reads their
    // values only when a row is looked at, in blocks; a search asks SQLite for the
    // rows that could match. So a table of 10,000 objects' rows costs what the
    // current object needs, not what all of them hold.
    RowStore rows;
    bool loaded = false;
    // The rows were taken as every rowid between the smallest and the largest without
    // counting them (a locate's first look: the located row is real whatever lies
    // between). Counted before anything else reads positions or the number of rows.
    bool rangeAssumed = false;
    bool locating = false; // inside locate: the range may be assumed
    quint64 stamp = 0;
    quint64 stampEpoch = 0; // the database's unknown changes when stamp was taken
    RowView view; // the rows the filter lets through
    int pos = -1;          // index into view, -1 when the view is empty
    // Opened but not read yet: the view is read at the first look at it (a move, a
    // field read, the position, a search). Only an unfiltered open defers, so no
    // filter ever sees the program as it is later than the open. Rows written in
    // between (by a query, another table) are seen as they are by then.
    bool viewPending = false;
    bool bof = true;
    bool eof = true;

    // Edit and insert state.
    Row buffer;
    std::vector<bool> modified;

    QString indexName;
    std::vector<int> keyColumns; // columns of the current order (primary key or chosen index)

    // The rows a filter could accept at all (setRowScope), read whole; the rest
    // are rejected unread. Cached for the stamp and the values they were read for.
    QString scopeColumn;
    Table::ScopeHandler scope;
    bool scopeCached = false;
    quint64 scopeStamp = 0;
    QVariantList scopeValues;
    std::vector<int> scopeRows; // indexes into rows, ascending

    Table::PostCheck postCheck;
    Table::FilterHandler filter;
    bool filtered = false;
    const Row* filterRow = nullptr; // the candidate row shown to the filter
    bool filtering = false;

    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;

    Impl(Table& t, Database& d) : table(t), db(d) {}

    // Reading fields.
    const Row* readRow() const;
    QVariant value(int column) const;
    void loadMemo(const Row& row, int column) const;

    // Writing fields.
    void checkEditing() const;
    void set(int column, const QVariant& v);

    // Opening: the stored table and its columns.
    bool declaredColumnsStored(sqlite3* h) const;
    void readStoredColumns(sqlite3* h);

    void requireActive() const;
    int columnOf(const QString& name) const; // -1 when there is none
    std::vector<int> keyColumnsFor(const QString& indexName) const;
    QString orderBy() const;

    QString selectList() const;         // SELECT rowid, columns FROM table
    Row decode(sqlite3_stmt* st) const; // one row of selectList()
    bool orderLess(const Row& a, const Row& b) const; // table order, as ORDER BY orderBy()
    void loadRows();       // from SQLite, when its rows changed since the last load
    // Counts an assumed range; false when rows are missing from between, and the
    // rowids are to be read again.
    bool rangeCounted();
    // As rangeCounted(), then reads the view again standing on the current row.
    void settleRange();
    // Follows the rows written since the last load (a table in rowid order); false
    // when they are not all known, and the table is read again.
    bool followWrites(quint64 now);
    bool lazy() const { return keyColumns.empty(); } // rowid order: values read on demand
    // Reads the values of rows[i] and of unread rows after it (one block).
    void fetch(std::size_t i) const;
    void fetchAll();                  // every unread row, in one statement
    int indexOfRowId(long long rowid) const; // -1 when the cache has no such row (lazy order)
    // Reads the rows of `where` (bound to `params`) whole into the cache; returns
    // their indexes in rows, ascending.
    std::vector<int> fetchWhere(const QString& where, const QVariantList& params);
    const std::vector<int>& scopedRows(const QVariantList& values);
    // After this table's own write of one row (the change count went from `before` to
    // `expected`): updates the cache in place instead of reading the whole table again.
    void patchRow(long long rowid, bool removeOnly, quint64 before, quint64 expected);
    void runFilter();      // rebuilds view from rows
    int positionFor(long long rowid, int fallback) const;
    // Re-reads the view and stands on `rowid` while it is seen; otherwise on the row
    // that follows it in table order, or at position `fallback`.
    void readView(long long rowid, int fallback);
    // Reads the view deferred by open(), standing on its first row as open() does.
    void ensureView() const;
    long long currentRowId() const;

    void checkBrowseMode(); // moving while editing posts the change (or drops an untouched one)
    void notify();
    // After a post or a delete: browse state, no pending change, the view re-read
    // standing on `rowid` (or near the old position) and the listeners told.
    void settleOn(long long rowid);
    void moved(long long before); // notify when the current row changed
};

// Stored value of a field type (for comparisons and writing): number text parsed with
// the decimal comma, numbers as text for text fields.
QVariant toFieldValue(const FieldDef& def, const QVariant& v);
QString cutToChars(const QString& s, int n);

} // namespace kv
