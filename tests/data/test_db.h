#pragma once
// Small databases for the data-module tests: every table of the module, empty, in a
// temporary folder, or a private copy of the sample database.
#include "data/dm.h"
#include "data/globals.h"
#include "data/seedload.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testdb {

// A database with all 68 tables and no rows.
inline QString buildEmpty(const QTemporaryDir& dir)
{
    const QString seeds = dir.filePath(QStringLiteral("seed"));
    QDir().mkpath(seeds);
    const QString path = dir.filePath(QStringLiteral("zbq.sqlite"));
    kv::seed::buildDatabase(seeds, path);
    return path;
}

inline QString copySample(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sample.sqlite"));
    if (!QFile::copy(QStringLiteral(KV_SAMPLE_DB), path))
        throw ProgramError(QStringLiteral("no sample database at ") + QStringLiteral(KV_SAMPLE_DB));
    return path;
}

// The values of one field over the rows the table's view shows, in order.
inline QStringList visible(kv::Table& t, const QString& field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.field(field).asString();
    return out;
}

inline void insertRow(kv::Table& t, const std::vector<std::pair<QString, QVariant>>& values)
{
    t.insert();
    for (const auto& [name, value] : values)
        t.field(name).setValue(value);
    t.post();
}

// A data module over an empty database, with the program-wide values at their start.
class EmptyModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetProgramValues();
        applyMainWindowStartValues();
        dm = std::make_unique<TDM>(buildEmpty(dir));
    }
    void TearDown() override
    {
        dm.reset();
        resetProgramValues();
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
};

} // namespace testdb
