// Start-up cost of the data module and the object list of a large object store.
#include "data/dm.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Opening the sample database and all 68 tables, as at program start.
void BM_OpenSampleDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zbq.sqlite");
    QFile::copy(QStringLiteral(KV_SAMPLE_DB), path);
    for (auto _ : state) {
        TDM dm(path);
        benchmark::DoNotOptimize(dm.tables().size());
    }
}
BENCHMARK(BM_OpenSampleDatabase)->Unit(benchmark::kMillisecond);

// Filling the main window's object list from 10,000 objects.
void BM_FillObjectList(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zbq.sqlite");
    QFile::copy(QStringLiteral(KV_SAMPLE_DB), path);
    TDM dm(path);
    {
        kv::Transaction transaction(dm.database());
        for (int n = 2; n <= 10000; ++n)
            dm.database().exec(QStringLiteral("INSERT INTO main (Nom, Nam) VALUES (?, ?)"),
                               {n, QStringLiteral("Объект № %1 (ул. Ленина, д. %2)").arg(n).arg(n % 137)});
        transaction.commit();
    }
    for (auto _ : state) {
        kv::Query q(dm.database());
        q.addSql(QStringLiteral("select distinct nam"));
        q.addSql(QStringLiteral("FROM \":ZBQ:main.db\""));
        q.open();
        QStringList list;
        for (q.first(); !q.eof(); q.next())
            list << q.asString(QStringLiteral("nam"));
        if (list.size() != 10000)
            state.SkipWithError("wrong object count");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_FillObjectList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
