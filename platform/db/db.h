#pragma once
// Tables with a current record over one SQLite file, the program's local SQL and
// transactions. Knows nothing of energy audits.
//
// Conventions the windows rely on:
//  - each Table has one current record; fields are read and written through Field;
//  - a change is edit()/insert(), field assignments, post(), written at once;
//  - edit() on a view with no row starts an insert;
//  - locate() with the partial key: a text matches a field that begins with it
//    (case-sensitive), numbers match exactly, the first row in table order wins,
//    a miss leaves the current record where it was and returns false;
//  - findKey() is exact on the primary key or on a secondary index chosen by name;
//  - a record filter is asked for every row each time the view is read (open,
//    first, last, refresh, locate, findKey, findNearest, recordCount, after post and
//    delete); changing what the filter reads does not re-read the view by itself;
//  - text is cut to its declared length by characters;
//  - deleting the current row moves to the next row, or the previous one at the end;
//  - table order is insertion order for tables without a primary key, key order for
//    keyed catalogs.
#include "platform/text/program_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kv {

enum class FieldType { SmallInt, Number, Text, Memo };

// The whole numbers a SmallInt field holds (16 bits): the one statement of its range,
// read by the store, the seed loader, the declaration of each field and the restore.
constexpr int kSmallIntMin = -32768;
constexpr int kSmallIntMax = 32767;

// A stored value that is a number: whole, floating or boolean, as the table layer
// reads and binds them; null, text and bytes are not. Numbers compare by value
// whatever type holds them, and sort before text.
bool isNumber(const QVariant& v);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Number;
    int size = 0; // characters of a Text field (20 when declared without a size)
};

struct TableDef {
    QString name;                 // component name: "main", "trub"
    QString file;                 // file name the SQL uses: "main.db", "tpub.DB"
    std::vector<FieldDef> fields; // declared fields in stored order; empty = declared without fields
    QStringList primaryKey;       // key fields; empty = insertion order, no key
    std::map<QString, QStringList> indexes; // secondary indexes by name ("ng" -> {"Nos","gsop"})
    bool withoutFields() const { return fields.empty(); }
};

// The field a stored column of a table declared without fields stands for, from the
// column's declared SQL type ("TEXT(30) COLLATE KV" -> Text, 30).
FieldDef storedFieldDef(const QString& name, const QString& declaredType);

class Database;
class Table;

// A field of the current record (a persistent field of the data module).
class Field {
public:
    Field(Table& table, const FieldDef& def, int column);
    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    Table& table() const { return table_; }

    bool isNull() const;
    QVariant value() const;     // null QVariant for a null field
    double asFloat() const;     // null -> 0
    int asInteger() const;      // null -> 0; a number is rounded half to even
    QString asString() const;   // numbers as number text with the decimal comma; null -> ""
    QByteArray asBytes() const; // memo content

    // Assignments need the table in edit or insert state.
    void setFloat(double v);
    void setInteger(int v);
    void setString(const QString& s); // into a number field: parsed with the decimal comma; "" -> null
    void setValue(const QVariant& v);
    void setBytes(const QByteArray& b);
    void clear();

private:
    Table& table_;
    FieldDef def_;
    int column_;
};

// Thin binding of data-aware controls and chart series to a table.
struct DataSource {
    Table* dataSet = nullptr;
};

enum class TableState { Inactive, Browse, Edit, Insert };

class Table {
public:
    Table(Database& db, TableDef def);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDef& def() const { return def_; }
    const QString& name() const { return def_.name; }
    Database& database() const { return db_; }

    // Opening checks the table and every declared field exist; a missing one throws
    // ProgramError naming it. Fields of a table declared without fields are the
    // columns the stored table has.
    void open();
    void close();
    bool active() const;
    TableState state() const;

    // Navigation over the view (the rows the filter lets through, in table order).
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty();
    int recordCount(); // re-reads the view
    int recNo() const; // 1-based position in the view, 0 when empty
    void refresh();    // re-reads the view, staying on the current row while it is still seen

    Field& field(const QString& name);     // throws ProgramError when there is no such field
    Field* findField(const QString& name); // nullptr when there is none
    const std::vector<std::unique_ptr<Field>>& fields() const;

    void edit();   // on an empty view: insert()
    void insert(); // a new row, added at the end of the table order
    void append();
    void post();   // writes at once; a duplicate key throws "Нарушение ключа"
    // A check every post makes before it writes anything: it throws (ProgramError) to
    // refuse the row, which stays in edit or insert state for its writer to cancel.
    // `changed(column)` tells the fields the row assigns (a new row: the ones set).
    using PostCheck = std::function<void(Table& table, const std::vector<bool>& changed)>;
    void setPostCheck(PostCheck check);
    void cancel();
    void deleteRecord();
    void emptyTable(); // deletes every row of the table (not only the filtered view)

    bool locate(const QString& fieldList, const QVariantList& values, bool partialKey = true);
    void setIndexName(const QString& indexName); // "" = primary key
    const QString& indexName() const;
    bool findKey(const QVariantList& keyValues);
    // Positions on the first row whose key is >= the given values (in index order);
    // on the last row when there is none. Returns false for an empty view.
    bool findNearest(const QVariantList& keyValues);

    using FilterHandler = std::function<void(Table& table, bool& accept)>;
    void setOnFilterRecord(FilterHandler handler);
    // A promise about the filter, so that it need not see every stored row: while
    // the handler gives values, the filter accepts no row whose `column` holds
    // none of them (compared as the field reads); nullopt makes no promise. The
    // rows outside are rejected without being read. Changes nothing a caller sees.
    using ScopeHandler = std::function<std::optional<QVariantList>()>;
    void setRowScope(const QString& column, ScopeHandler values);
    void setFiltered(bool on);
    bool filtered() const;

    // Data-aware controls listen to moves and changes of the current record.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // The stored rowid of the current record (0 when none); for tests and copies.
    long long currentRowId() const;

    struct Impl;

private:
    friend class Field;
    Database& db_;
    TableDef def_;
    std::unique_ptr<Impl> d_;
};

// The program's local SQL. Lines are added as the program writes them; a FROM line
// naming a table file through the alias (FROM ":ZBQ:main.db") is turned into the
// table's name. Outside values are never put into the text: they are bound as
// parameters (":name" in the text, bind("name", value)).
class Query {
public:
    explicit Query(Database& db);
    ~Query();

    void clearSql();
    void addSql(const QString& line);
    QStringList sqlLines() const;
    void bind(const QString& name, const QVariant& value);

    void open();    // runs a select and keeps its rows
    void close();
    bool active() const;
    int execSql();  // runs a statement that returns no rows; returns the rows changed

    void first();
    void next();
    bool eof() const;
    int recordCount() const;
    QStringList columns() const;

    QVariant value(const QString& column) const;
    double asFloat(const QString& column) const;
    int asInteger(const QString& column) const;
    QString asString(const QString& column) const;
    QVariant value(int column) const;

    struct Impl;

private:
    Database& db_;
    std::unique_ptr<Impl> d_;
};

// One SQLite database file. Registers the collation "KV" used by every text
// column: case-folded order first, then code points, so "Дом" and "дом" stay two
// names while lists read alphabetically, the same on every machine.
class Database {
public:
    // Opens an existing database file; throws ProgramError when it is missing or unreadable.
    explicit Database(const QString& path);
    // Creates a new, empty database file (for the sample-database build and tests).
    static std::unique_ptr<Database> create(const QString& path);
    ~Database();

    const QString& path() const;
    sqlite3* handle() const;
    // True when no write can succeed: the file or its folder is read-only.
    bool readOnly() const;
    // SQLite's quick check of the whole file: empty when it is whole, otherwise
    // the first problem found.
    QString quickCheck();
    // A check whose cost does not grow with the file: the schema and the first row
    // of every table, read from the table's own pages. Empty when they read well,
    // otherwise the error.
    QString rootCheck();

    // The stored definitions of the tables and the names of the indexes, read in one
    // statement and kept until the schema changes or forgetSchema(): a start opening
    // every table asks the schema once instead of once for each column.
    void keepSchema();
    void forgetSchema();
    // The kept CREATE text of the table named exactly so; null when none is kept.
    const QByteArray* keptTableSql(const QString& table) const;
    // The kept index names; null when none are kept.
    const QStringList* keptIndexNames() const;
    // Whether `sql` is the text createTable() writes for `def` (so the stored table has
    // exactly the def's columns, in its order).
    static bool createdAs(const QByteArray& sql, const TableDef& def);
    // The columns (name, declared type as SQLite gives it) of a CREATE text in the form
    // createTable() writes; false for any other text.
    static bool columnsIn(const QByteArray& sql, std::vector<std::pair<QString, QString>>& columns);

    void exec(const QString& sql, const QVariantList& params = {});
    // What `select distinct <column> from <table>` lists, in the column's order,
    // each value as its text (null as ""): read straight from SQLite, with no row
    // object for each of thirty thousand values.
    QStringList distinctTexts(const QString& table, const QString& column);
    void createTable(const TableDef& def); // CREATE TABLE with the def's columns and key
    // The same in two steps, for a table filled before its indexes are made: the table
    // alone, then its key and named indexes.
    void createBareTable(const TableDef& def);
    void createTableIndexes(const TableDef& def);

    // File name of a table ("tpub.DB") -> table name ("trub"); used by Query's FROM lines.
    void registerTableFile(const QString& file, const QString& table);
    QString tableForFile(const QString& file) const;

    // Every write bumps the change counter; tables use it to know their cache is stale.
    quint64 changeCount() const;
    void noteChange();
    // Grows with every row written to the named table and with every change the
    // database cannot tie to a table (schema changes, rollbacks, noteChange()).
    quint64 tableChangeCount(const QString& table) const;
    // The changes the database cannot tie to a table (part of every table's count).
    quint64 unknownChangeCount() const;
    // Grows with every write to any of the named tables (the sum of their counts).
    quint64 tablesChangeCount(const QStringList& tables) const;
    // Differs for every database opened in this run, so what was read from one is
    // never taken for what another holds.
    quint64 serial() const;
    // The rows written to the named table since its count read `since` (and the
    // unknown changes `sinceUnknown`), oldest first: SQLITE_INSERT, _UPDATE or _DELETE
    // and the rowid. False when they are not all known any more.
    bool rowWritesSince(const QString& table, quint64 since, quint64 sinceUnknown,
                        std::vector<std::pair<int, long long>>& writes) const;

    // Tables re-read their views after a rollback.
    void attach(Table* t);
    void detach(Table* t);
    void refreshAll();

    // The tables holding a change not yet posted (in edit or insert state).
    std::vector<Table*> editingTables() const;
    // Drops the change not yet posted of every table in edit or insert state except
    // those of `keep`: what a refused action began is not written by the next move.
    void cancelEditsExcept(const std::vector<Table*>& keep);

    int transactionDepth() const;

    // Lets go of the file and takes it up again: every table open on it is closed, the
    // connection closed, `between` run (it may put another file under the same name),
    // and the file under the name opened as at the start, each of those tables opened
    // again on it (re-read when next looked at). Refused inside a transaction and while
    // a statement of its own is still open; a `between` that fails leaves the file as
    // it was opened again before its failure goes on.
    void reopen(const std::function<void()>& between);

    struct Impl;

private:
    Database();
    friend class Transaction;
    std::unique_ptr<Impl> d_;
};

// distinctTexts() a piece at a time: each piece goes on after the last value read,
// by its key (`where <column> > last`), so the column's index serves every piece
// without a sort, a value never comes twice, and the rows written between two pieces
// are read as they stand when their piece is read. Holds no statement and no lock
// between pieces.
class DistinctTextReader {
public:
    DistinctTextReader(const QString& table, const QString& column);
    ~DistinctTextReader();
    DistinctTextReader(const DistinctTextReader&) = delete;
    DistinctTextReader& operator=(const DistinctTextReader&) = delete;

    // Appends the distinct values of the next `rows` stored rows (all of them when
    // negative) to `out`; false once every value has been read.
    bool read(Database& db, int rows, QStringList& out);
    bool done() const { return done_; }

private:
    QByteArray first_, after_, afterNull_; // the piece's statement: at the start, after a value, after nulls
    // The last value read, as stored: its storage class (-1 before the first), its
    // bytes (text, blob; the room is kept from row to row) or its number.
    int lastType_ = -1;
    std::string last_;
    double lastNumber_ = 0;
    long long lastInteger_ = 0;
    bool done_ = false;
};

// A text read from tables of the database, read again only once one of those tables
// was written (or the database changed in a way it cannot tie to a table), or when it
// is asked for another key (the object, the name looked up): a figure compared after
// every user action costs a lookup while nothing it reads was written.
class StoredRead {
public:
    explicit StoredRead(QStringList tables);
    // The reader's text for `key`; the reader runs only when the text kept is not
    // known to stand. A reader that throws keeps nothing.
    QString read(Database& db, const QString& key, const std::function<QString()>& reader);
    // Read again at the next read, whatever was written.
    void forget() { value_.reset(); }
    // How many times the reader ran; how many times any StoredRead's did.
    int reads() const { return reads_; }
    static quint64 readsInAll();

private:
    QStringList tables_;
    quint64 serial_ = 0;
    quint64 generation_ = 0;
    QString key_;
    std::optional<QString> value_;
    int reads_ = 0;
};

// All or nothing: operations that touch several tables run inside one guard.
// Nested guards become savepoints. Without commit() the destructor rolls back and
// every attached table re-reads its view.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    int level_;
    bool done_ = false;
};

// The reads of one stretch of work (the program's start: the tables opened, every
// window filled) under one read transaction, so the file is locked and checked once
// instead of for every read. It holds nothing a reader could miss: the first
// statement that writes, a Transaction begun, end() or any event loop about to wait
// (a message box, the main loop) commits it first, and the rest runs as it would
// without the guard. Begins nothing inside a transaction already open.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    void end();
    // True while its transaction is open.
    bool holding() const { return open_; }

private:
    Database& db_;
    bool open_ = false;
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace kv
