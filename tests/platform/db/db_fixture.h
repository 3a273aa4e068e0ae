#pragma once
// A small database in a temporary folder: an object table without key (insertion
// order), a keyed catalog with a named index, a per-object table for filters and a
// table with a memo.
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

namespace kvtest {

inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

inline kv::TableDef mainDef()
{
    using kv::FieldType;
    return {QStringLiteral("main"), QStringLiteral("main.db"),
            {{QStringLiteral("Nom"), FieldType::SmallInt, 0},
             {QStringLiteral("Nam"), FieldType::Text, 50},
             {QStringLiteral("Soot"), FieldType::SmallInt, 0}},
            {},
            {}};
}

// Keyed catalog under another file name, as "tpub.DB" holds the table trub.
inline kv::TableDef catDef()
{
    using kv::FieldType;
    kv::TableDef d{QStringLiteral("trub"), QStringLiteral("tpub.DB"),
                   {{QStringLiteral("Tip"), FieldType::Text, 20},
                    {QStringLiteral("Vol"), FieldType::Number, 0},
                    {QStringLiteral("Nos"), FieldType::SmallInt, 0}},
                   {QStringLiteral("Tip"), QStringLiteral("Vol")},
                   {}};
    d.indexes[QStringLiteral("ng")] = {QStringLiteral("Nos"), QStringLiteral("Vol")};
    return d;
}

inline kv::TableDef rowsDef()
{
    using kv::FieldType;
    return {QStringLiteral("gvsd"), QStringLiteral("gvsd.db"),
            {{QStringLiteral("Nom"), FieldType::SmallInt, 0},
             {QStringLiteral("Soot"), FieldType::SmallInt, 0},
             {QStringLiteral("Kn"), FieldType::Number, 0}},
            {},
            {}};
}

inline kv::TableDef memoDef()
{
    using kv::FieldType;
    return {QStringLiteral("vin"), QStringLiteral("vin.db"),
            {{QStringLiteral("Nom"), FieldType::SmallInt, 0},
             {QStringLiteral("Vin"), FieldType::Memo, 0}},
            {},
            {}};
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("zbq.sqlite"));
        db = kv::Database::create(path);
        for (const auto& d : {mainDef(), catDef(), rowsDef(), memoDef()})
            db->createTable(d);
    }

    // Adds a row through the table (insert, fields by position, post).
    static void add(kv::Table& t, const QVariantList& values)
    {
        t.insert();
        for (qsizetype i = 0; i < values.size(); ++i)
            t.fields()[static_cast<std::size_t>(i)]->setValue(values[i]);
        t.post();
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<kv::Database> db;
};

} // namespace kvtest
