// The restore of a damaged database from an archive's database at 1, 10,000 and 32,766
// objects (worked stores, see worked_store.h), against SQLite's own VACUUM INTO of the
// same file (a new file written from every row, as the restore's is) and a plain copy:
//   vacuum        VACUUM INTO of the archive's file beside the live file, written to the
//                 disk and renamed over it: the floor of a road that reads every row;
//   copy          the archive's file copied over the live file and written to the disk;
//   check         the archive's database checked once, as the unpacking does (every
//                 table's structure and values, the object rows, SQLite's quick check);
//   rebuild       a live file that does not open written anew from the archive's file
//                 and put in its place (restoreDamagedDatabase);
//   rebuild-opens a live file that opens with one catalog damaged (at start): written
//                 anew, keeping the catalogs that read, and put in its place the same way;
//   menu-damaged  the settings menu's restore (the step after "ДА") on an open live file
//                 with one catalog damaged: written anew beside it, keeping the catalogs
//                 that read, and swapped in (the connection closed, one rename, reopened);
//   menu-whole    the same on a whole live file.
//   unpack        the archive's database unpacked from its zip (the same on every road).
// Printed against the aim, whole road against whole road: each road from the unpacking
// on (unpack + check + restore) at most 1.3 x the same road with VACUUM INTO in place of
// the restore (unpack + check + vacuum); and the restore alone against VACUUM INTO. Wall
// time and the processor time of the whole process (every thread: the quick check and
// the syncs run on threads of their own). Beside each road's time, its longest wait: the
// longest stretch in which it handed its window no share of its progress (from its
// start to the first share, between two shares, from the last to its end), which is
// the longest the window goes without a repaint on that road.
#include "app/backup.h"
#include "benchmarks/worked_store.h"
#include "platform/archive/zip.h"
#include "platform/db/db.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int kTen = 10000;

void copyOver(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy");
    QFile f(to);
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
        throw std::runtime_error("cannot sync");
}

int rootPage(const QString& file, const char* table)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select rootpage from sqlite_master where name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return page;
}

// The longest stretch of one road without a share told to its window, over every
// round; reported as the counter longest_wait_ms.
class Waits {
public:
    void begin()
    {
        clock_.start();
        last_ = 0;
    }
    backup::Progress progress()
    {
        return [this](double) { told(); };
    }
    kv::ExtractProgress extractProgress()
    {
        return [this](qint64, qint64) {
            told();
            return true;
        };
    }
    void end(benchmark::State& state)
    {
        told();
        state.counters["longest_wait_ms"] = benchmark::Counter(longest_ / 1e6);
    }

private:
    void told()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, double(now - last_));
        last_ = now;
    }
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double longest_ = 0;
};

// Page `page` (1-based) of the file overwritten with bytes no page holds.
void spoil(const QString& file, int page)
{
    QFile f(file);
    if (page < 1 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * 4096) || f.write(QByteArray(4096, '\xff')) != 4096)
        throw std::runtime_error("cannot spoil");
}

// The archive's database (a copy of the worked store) and a folder for the live file.
struct Setting {
    explicit Setting(int count)
    {
        store = worked::storeFile(count);
        source = folder.filePath(QStringLiteral("archive.sqlite"));
        copyOver(store, source);
        QDir(folder.path()).mkdir(QStringLiteral("Database"));
        live = folder.filePath(QStringLiteral("Database/zbq.sqlite"));
    }
    void freshLive(int spoiltPage)
    {
        for (const QString& f : {live, backup::keptDamagedFile(live), live + QStringLiteral("-journal")})
            QFile::remove(f);
        copyOver(store, live);
        if (spoiltPage > 0)
            spoil(live, spoiltPage);
    }
    QTemporaryDir folder;
    QString store, source, live;
};

void BM_Copy(benchmark::State& state)
{
    Setting s(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.freshLive(1);
        state.ResumeTiming();
        copyOver(s.source, s.live);
    }
}

void BM_Vacuum(benchmark::State& state)
{
    Setting s(int(state.range(0)));
    const QString fresh = s.live + QStringLiteral(".vacuum");
    for (auto _ : state) {
        state.PauseTiming();
        s.freshLive(1);
        QFile::remove(fresh);
        state.ResumeTiming();
        {
            // Opened as the program opens it: the file's indexes use its ordering.
            kv::Database source(s.source);
            source.exec(QStringLiteral("VACUUM INTO ?1"), {fresh});
        }
        const QByteArray target = QFile::encodeName(fresh);
        QFile f(fresh);
        if (!f.open(QIODevice::ReadOnly) || ::fsync(f.handle()) != 0 || ::rename(target.constData(), QFile::encodeName(s.live).constData()) != 0)
            throw std::runtime_error("cannot sync");
    }
}

void BM_Unpack(benchmark::State& state)
{
    Setting s(int(state.range(0)));
    const QString folder = s.folder.filePath(QStringLiteral("DB"));
    QDir().mkpath(folder);
    copyOver(s.store, QDir(folder).filePath(backup::kDatabaseFile));
    const QString zip = s.folder.filePath(QStringLiteral("arc.zip"));
    kv::createZip(zip, folder);
    const QString target = s.folder.filePath(QStringLiteral("unpacked.sqlite"));
    Waits waits;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        waits.begin();
        kv::extractOneFile(zip, backup::kDatabaseFile, target, backup::kMaxDatabaseBytes, waits.extractProgress());
        waits.end(state);
    }
}

void BM_Check(benchmark::State& state)
{
    Setting s(int(state.range(0)));
    Waits waits;
    for (auto _ : state) {
        state.PauseTiming();
        // A file checked before is not read again: each round checks a file of its own.
        QFile::remove(s.source);
        copyOver(s.store, s.source);
        state.ResumeTiming();
        waits.begin();
        backup::checkArchivedDatabase(s.source, waits.progress());
        waits.end(state);
    }
}

void rebuild(benchmark::State& state, bool opens)
{
    Setting s(int(state.range(0)));
    backup::checkArchivedDatabase(s.source);
    const int page = opens ? rootPage(s.store, "trub") : 1;
    Waits waits;
    for (auto _ : state) {
        state.PauseTiming();
        s.freshLive(page);
        state.ResumeTiming();
        waits.begin();
        backup::restoreDamagedDatabase(s.live, s.source, waits.progress());
        waits.end(state);
    }
}

void menu(benchmark::State& state, bool damaged)
{
    Setting s(int(state.range(0)));
    backup::checkArchivedDatabase(s.source);
    Waits waits;
    for (auto _ : state) {
        state.PauseTiming();
        s.freshLive(damaged ? rootPage(s.store, "trub") : 0);
        {
            kv::Database live(s.live);
            state.ResumeTiming();
            waits.begin();
            backup::replaceObjectTables(live, s.source, waits.progress());
            waits.end(state);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_MenuDamaged(benchmark::State& state) { menu(state, true); }
void BM_MenuWhole(benchmark::State& state) { menu(state, false); }
void BM_Rebuild(benchmark::State& state) { rebuild(state, false); }
void BM_RebuildOpens(benchmark::State& state) { rebuild(state, true); }

BENCHMARK(BM_Vacuum)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Copy)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Unpack)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Check)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Rebuild)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_RebuildOpens)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_MenuDamaged)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_MenuWhole)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
                if (const auto w = r.counters.find("longest_wait_ms"); w != r.counters.end())
                    waits[r.benchmark_name()] = w->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpu; // the whole process's processor time
    std::map<std::string, double> waits; // each road's longest stretch without a share told
};

double valueOf(const std::map<std::string, double>& t, const std::string& name, int count)
{
    const std::string key = name + "/" + std::to_string(count) + "/";
    for (const auto& [run, time] : t)
        if (run.rfind(key, 0) == 0)
            return time;
    return -1.0;
}

void printSummary(const std::map<std::string, double>& t, const char* what,
                  const std::map<std::string, double>* waits = nullptr)
{
    auto get = [&t](const std::string& name, int count) { return valueOf(t, name, count); };
    std::printf("\nRestore against VACUUM INTO of the same file (ms, %s). Ratios, whole road against whole road:\n"
                "(unpack + check + restore) / (unpack + check + vacuum), the aim <= 1.3; then the restore alone / vacuum\n",
                what);
    std::printf("%8s %7s %7s %7s %7s %8s %8s %8s %8s\n", "objects", "unpack", "check", "vacuum", "copy", "rebuild", "opens",
                "menu-dmg", "menu");
    for (const int count : {1, kTen, worked::kLargest}) {
        const double unpack = get("BM_Unpack", count), vacuum = get("BM_Vacuum", count), copy = get("BM_Copy", count),
                     check = get("BM_Check", count);
        const double road[] = {get("BM_Rebuild", count), get("BM_RebuildOpens", count), get("BM_MenuDamaged", count),
                               get("BM_MenuWhole", count)};
        if (vacuum < 0 || check < 0 || unpack < 0)
            continue;
        std::printf("%8d %7.1f %7.1f %7.1f %7.1f %8.1f %8.1f %8.1f %8.1f\n", count, unpack, check, vacuum, copy, road[0],
                    road[1], road[2], road[3]);
        std::printf("%8s whole road:", "");
        for (const double r : road) {
            const double ratio = (unpack + check + r) / (unpack + check + vacuum);
            std::printf(" %5.2f %s", ratio, r < 0 ? "not run" : (ratio <= 1.3 ? "met" : "MISSED"));
        }
        if (waits) {
            std::printf("\n%8s longest wait, ms (unpack, check, then each road):", "");
            for (const char* name : {"BM_Unpack", "BM_Check", "BM_Rebuild", "BM_RebuildOpens", "BM_MenuDamaged", "BM_MenuWhole"})
                std::printf(" %6.1f", valueOf(*waits, name, count));
        }
        std::printf("\n%8s restore alone:", "");
        for (const double r : road)
            std::printf(" %5.2f", r / vacuum);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvtest::ensureApplication();
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter.times, "wall", &reporter.waits);
    printSummary(reporter.cpu, "processor time of the whole process");
    benchmark::Shutdown();
    return 0;
}
