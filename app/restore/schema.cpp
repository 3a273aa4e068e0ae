#include "app/restore/schema.h"

#include "app/restore/engine_words.h"
#include "data/dm.h"
#include "data/seedload.h"

namespace backup {

const QStringList& objectTables()
{
    static const QStringList tables = {"main", "fo2",  "fo4",  "fo5",  "fo6",  "fo7",  "fo9",  "fo11", "fo12",
                                       "fo15", "fo0t", "fo0v", "fo0vm", "fo0g", "gvsd", "gvss", "gvso"};
    return tables;
}

const std::vector<kv::TableDef>& programTables()
{
    static const std::vector<kv::TableDef> defs = [] {
        std::vector<kv::TableDef> v;
        v.reserve(TDM::tableDefs().size());
        for (const kv::TableDef& declared : TDM::tableDefs())
            v.push_back(kv::seed::storedDefinition(declared, nullptr));
        return v;
    }();
    return defs;
}

} // namespace backup

namespace backup::restore {

QString textAt(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// Whether `schema` holds a table (not a view) of that name, found as SQL finds it.
bool holdsTable(sqlite3* h, const QString& schema, const QString& table)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                        .arg(quoted(schema)));
    st.bind(1, table);
    return st.step() && sqlite3_column_int64(st.get(), 0) > 0;
}

// The columns of a table of `schema`, in stored order; their declared types into *types.
QStringList tableColumns(sqlite3* h, const QString& schema, const QString& table, QStringList* types)
{
    kv::dbi::Stmt info(h, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2)"));
    info.bind(1, table);
    info.bind(2, schema);
    QStringList columns;
    while (info.step()) {
        columns << textAt(info.get(), 0);
        if (types)
            *types << textAt(info.get(), 1);
    }
    return columns;
}

QString fieldList(const kv::TableDef& def)
{
    QStringList cols;
    for (const kv::FieldDef& f : def.fields)
        cols << quoted(f.name);
    return cols.join(QStringLiteral(", "));
}

const kv::TableDef& objectTableDef(const QString& name)
{
    const kv::TableDef* def = TDM::tableDef(name);
    if (!def)
        throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(name));
    return *def;
}

// Whether `schema` holds `def` as a table (a view standing for it is no table of ours)
// with every field the program reads.
Structure structureOf(sqlite3* h, const QString& schema, const kv::TableDef& def)
{
    if (!holdsTable(h, schema, def.name))
        return Structure::NoTable;
    const QStringList stored = tableColumns(h, schema, def.name);
    for (const kv::FieldDef& f : def.fields)
        if (!stored.contains(f.name, Qt::CaseInsensitive))
            return Structure::FieldMissing;
    return Structure::Fits;
}

// Whether the table of `schema` was made exactly as createTable() makes `def`: the same
// columns in the same order, of the same types, rows in rowid order.
bool storedAsOurs(sqlite3* h, const QString& schema, const kv::TableDef& def)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1").arg(quoted(schema)));
    st.bind(1, def.name);
    if (!st.step())
        return false;
    const auto* sql = static_cast<const char*>(sqlite3_column_blob(st.get(), 0));
    return sql && kv::Database::createdAs(QByteArray(sql, sqlite3_column_bytes(st.get(), 0)), def);
}

bool isCatalog(const kv::TableDef& def) { return !objectTables().contains(def.name, Qt::CaseInsensitive); }

bool isTemplateTable(const kv::TableDef& def)
{
    return def.name.compare(QLatin1String("gvss"), Qt::CaseInsensitive) == 0
        || def.name.compare(QLatin1String("gvso"), Qt::CaseInsensitive) == 0;
}

bool holdsTemplates(sqlite3* h, const QString& schema)
{
    const auto rows = [&](const QString& table) {
        kv::dbi::Stmt st(h, QStringLiteral("SELECT count(*) FROM %1.%2 NOT INDEXED WHERE \"Soot\" = 0").arg(quoted(schema), quoted(table)));
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    };
    return rows(QStringLiteral("gvss")) > 0 && rows(QStringLiteral("gvso")) > 0;
}

bool archiveHoldsTemplates(const QString& sourceFile)
{
    return saidInRussian([&] {
        kv::Database source(sourceFile);
        return holdsTemplates(source.handle(), QStringLiteral("main"));
    });
}

} // namespace backup::restore
