#pragma once
// Object stores for the benchmarks: the sample object worked through (a row in every
// per-object table, two consumer rows and two consumer groups of the hot-water
// calculation), its rows copied to objects 2 … count. Each store is built once per
// benchmark process, opened once by the program (as a user's store has been before:
// its indexes made), and copied into a fresh program folder for each benchmark.
#include "data/dm.h"
#include "data/field_rules.h"
#include "platform/db/db.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace worked {

// Object numbers are small integers: 32,767 at most. The largest store the
// benchmarks build keeps room for the one object that create and copy add.
constexpr int kLargest = 32766;

inline bool perObject(const kv::TableDef& def)
{
    return std::any_of(def.fields.begin(), def.fields.end(),
                       [](const kv::FieldDef& f) { return f.name == QLatin1String("Soot"); });
}

inline QString objectName(int nom)
{
    return QStringLiteral("Объект № %1 (ул. Ленина, д. %2)").arg(nom).arg(nom % 137);
}

// A value of a field's declared domain near `wanted`: a list position chooses the
// first item, a number is kept within its ends (and whole where it must be).
inline double withinDomain(const QString& table, const QString& field, double wanted)
{
    const kv::rules::TableRules* rules = kv::rules::tableRules(table);
    if (!rules)
        return wanted;
    for (const kv::rules::FieldRule& r : rules->fields) {
        if (field.compare(QLatin1String(r.field), Qt::CaseInsensitive) != 0)
            continue;
        if (r.lastItem != -2 || r.pointsInto)
            return 0;
        const kv::Limits l = r.limits();
        double lo = l.min, hi = l.max;
        if (l.aboveMin)
            lo = l.whole ? std::floor(lo) + 1 : lo + std::min(1.0, (hi - lo) / 2);
        double v = std::clamp(wanted, lo, hi);
        if (l.whole)
            v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
        return v;
    }
    return wanted;
}

// Fills the per-object tables in which object 1 has no row yet: every field holds a
// value of its domain, as after the analysis, the hot-water calculation and the
// measures.
inline void completeSampleObject(kv::Database& db)
{
    for (const kv::TableDef& def : TDM::tableDefs()) {
        if (def.name == QLatin1String("main") || !perObject(def))
            continue;
        kv::Query q(db);
        q.addSql(QStringLiteral("select count(*) as n from \"%1\" where Soot = 1").arg(def.name));
        q.open();
        if (q.asInteger("n") > 0)
            continue;
        const int rows = def.name == QLatin1String("gvsd") || def.name == QLatin1String("gvss") ? 2 : 1;
        for (int r = 0; r < rows; ++r) {
            QStringList columns, values;
            int i = 0;
            for (const kv::FieldDef& f : def.fields) {
                columns << QStringLiteral("\"%1\"").arg(f.name);
                if (f.name == QLatin1String("Soot"))
                    values << QStringLiteral("1");
                else if (f.type == kv::FieldType::SmallInt)
                    values << QString::number(withinDomain(def.name, f.name, 1 + (i + r) % 3), 'f', 0);
                else if (f.type == kv::FieldType::Number)
                    values << QString::number(withinDomain(def.name, f.name, 1.25 + i + 10 * r), 'f', 2);
                else if (f.type == kv::FieldType::Text)
                    values << QStringLiteral("'%1'").arg(QStringLiteral("т%1").arg(i).left(std::max(1, f.size)));
                else
                    values << QStringLiteral("NULL");
                ++i;
            }
            db.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                        .arg(def.name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        }
    }
}

// Objects 2 … count as copies of object 1 in main and every per-object table.
inline void addObjects(kv::Database& db, int count)
{
    const QString numbers = QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < %1) ")
                                .arg(count);
    db.exec(numbers + QStringLiteral("INSERT INTO main (Nom, Nam) SELECT v, 'Объект № ' || v || ' (ул. Ленина, д. ' || (v % 137) || ')' FROM n"));
    for (const kv::TableDef& def : TDM::tableDefs()) {
        if (def.name == QLatin1String("main") || !perObject(def))
            continue;
        QStringList columns, values;
        for (const kv::FieldDef& f : def.fields) {
            columns << QStringLiteral("\"%1\"").arg(f.name);
            values << (f.name == QLatin1String("Soot") ? QStringLiteral("n.v") : QStringLiteral("t.\"%1\"").arg(f.name));
        }
        db.exec(numbers + QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 FROM n, \"%1\" AS t WHERE t.Soot = 1 ORDER BY n.v, t.rowid")
                              .arg(def.name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }
}

// The store of `count` objects, built on first use.
inline QString storeFile(int count)
{
    // KV_BENCH_STORES names a folder that keeps the built stores between runs.
    static QTemporaryDir cache;
    static std::map<int, QString> built;
    if (const auto it = built.find(count); it != built.end())
        return it->second;
    const QString kept = qEnvironmentVariable("KV_BENCH_STORES");
    const QString file = kept.isEmpty() ? cache.filePath(QStringLiteral("zbq-%1.sqlite").arg(count))
                                        : QDir(kept).filePath(QStringLiteral("zbq-%1.sqlite").arg(count));
    if (!kept.isEmpty() && QFile::exists(file)) {
        built[count] = file;
        return file;
    }
    {
        kvtest::TestProgram p(kvtest::ProgramOptions{false, false});
        const QString db = p.path(QStringLiteral("Database/zbq.sqlite"));
        {
            kv::Database d(db);
            kv::Transaction transaction(d);
            completeSampleObject(d);
            if (count > 1)
                addObjects(d, count);
            transaction.commit();
        }
        p.start(); // the program makes its indexes
        p.stop();
        if (!QFile::copy(db, file))
            throw std::runtime_error("cannot keep the built store");
    }
    built[count] = file;
    return file;
}

// A program folder holding the store of `count` objects, not started.
inline std::unique_ptr<kvtest::TestProgram> programWith(int count)
{
    const QString file = storeFile(count);
    auto p = std::make_unique<kvtest::TestProgram>(kvtest::ProgramOptions{false, false});
    const QString db = p->path(QStringLiteral("Database/zbq.sqlite"));
    QFile::remove(db);
    if (!QFile::copy(file, db))
        throw std::runtime_error("cannot copy the store");
    QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

} // namespace worked
