#pragma once
// The data module: every table of the database, one data source per table, a
// persistent field for every declared field, and the record filters. Generated from
// data/schema.def, the one list of tables and fields:
//   kv::Table*     main, fo2, trub …         (the table components)
//   kv::DataSource main1, kl1, trub1 …      (the table name with "1" appended)
//   kv::Field*     mainNom, fo2Tvn, trubG7 … (named <table><Field>)
// All tables open while the module is created and stay open for the whole run; a
// missing table or field throws ProgramError and the program does not start.
#include "platform/db/db.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDM {
public:
    // Opens the database file and all its tables. Throws ProgramError when the file,
    // a table or a declared field is missing.
    explicit TDM(const QString& databasePath);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    kv::Database& database() const { return *db_; }

    // The reads of the start (the tables opened here, then every window made) run
    // under one read transaction, begun with the module; the program ends it once
    // its windows are made. Ending it twice does nothing.
    void endStartReads();

#define KV_TABLE(t, file) kv::Table* t = nullptr; kv::DataSource t##1;
#define KV_FIELD(t, f, type, size) kv::Field* t##f = nullptr;
#include "data/schema.def"
#undef KV_TABLE
#undef KV_FIELD

    // Every table in schema order.
    const std::vector<kv::Table*>& tables() const { return tableList_; }
    // By component name ("trub"), case-insensitive; nullptr when there is none.
    kv::Table* table(const QString& name) const;
    // By file name as the local SQL names it ("tpub.DB", "main.db"), case-insensitive.
    kv::Table* tableByFile(const QString& file) const;

    // The definitions of the 68 tables: declared fields in stored order, keys and the
    // named secondary indexes. The same list builds the sample database.
    static const std::vector<kv::TableDef>& tableDefs();
    static const kv::TableDef* tableDef(const QString& name); // case-insensitive
    // The indexes the program adds to its tables beyond their keys (object numbers,
    // names, the per-object tables' object number), each made where it is missing.
    // `strict`: a failure throws (a file being written); otherwise it is left for the
    // start to say (a read-only or damaged file still opens).
    static void createProgramIndexes(kv::Database& db, bool strict = false);

    // Tables closed while their data are copied or replaced.
    enum class TableGroup {
        Restore, // main and the nine wizard tables
        Backup,  // those and fo0t, fo0v, fo0vm, fo0g, gvsd, gvss, gvso
    };
    std::vector<kv::Table*> tableGroup(TableGroup group) const;
    void closeTables(TableGroup group);
    // Opens the group again (each table on its first row); filters stay attached and
    // filtered as before, and the persistent fields are bound anew.
    void openTables(TableGroup group);

    // The fill rule of the chart and scratch tables: delete every row of the table,
    // then insert the rows in the order the reader is to see them, each posted.
    // fillRow(i) assigns the fields of row i (the table is in insert state).
    // All or nothing: a failure leaves the previous rows in place.
    void refillTable(kv::Table& table, int rowCount, const std::function<void(int)>& fillRow);
    // The same with the values of each row given in the table's stored field order;
    // a shorter row leaves the remaining fields null.
    void refillTable(kv::Table& table, const std::vector<QVariantList>& rows);

    // The record filters (attached to their tables at creation; gvsd, fo0g, gvss and
    // gvso are filtered from the start). They read the filtered row by field name,
    // the current row of main, and the program-wide values — never window controls.
    void pr1FilterRecord(kv::Table& table, bool& accept);
    void ngrFilterRecord(kv::Table& table, bool& accept);
    void gvsdFilterRecord(kv::Table& table, bool& accept);
    void ngaFilterRecord(kv::Table& table, bool& accept);
    void gvssFilterRecord(kv::Table& table, bool& accept);
    void gvsoFilterRecord(kv::Table& table, bool& accept);
    void smeFilterRecord(kv::Table& table, bool& accept);
    void fo0gFilterRecord(kv::Table& table, bool& accept);

private:
    void bindFields();
    void attachFilters();
    // True when the row's Soot equals the current main row's Nom (both present).
    bool belongsToCurrentObject(kv::Table& table) const;
    void hwsGroupRule(kv::Table& table, bool& accept) const;

    std::unique_ptr<kv::Database> db_;
    std::unique_ptr<kv::ReadTransaction> startReads_; // ends before the database closes
    std::vector<std::unique_ptr<kv::Table>> owned_;
    std::vector<kv::Table*> tableList_;
};

// The single instance, set by whoever creates it (the program object creates it first).
extern TDM* DM;

// Every row a window posts is held to its fields' domains before it is written. Rows
// posted while one of these lives hold values already held to them — a copy of an
// object's stored rows — and skip that check. Nothing that writes values typed or
// brought in from a file, an archive or a catalog uses it.
class RowsWithinDomains {
public:
    RowsWithinDomains();
    ~RowsWithinDomains();
    RowsWithinDomains(const RowsWithinDomains&) = delete;
    RowsWithinDomains& operator=(const RowsWithinDomains&) = delete;
    static bool active();
};
