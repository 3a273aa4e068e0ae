// The object store at 1, 10,000 and 32,766 objects (object numbers are small
// integers, so a store holds 32,767 at most; the largest store here keeps room for
// the object that create and copy add). Every object copies the rows of a fully
// worked object in all the per-object tables (see worked_store.h). Measured in the
// process: start-up (the program made and its main window shown), the first
// selection after start, a warm selection, creating, copying and deleting an object;
// and the peak memory of one program (a child process starting on the largest
// store, selecting, copying and deleting). Each figure is printed against its target:
//   start-up at 10,000 <= 1.15 x the one-object start, at 32,766 <= 1.3 x;
//   first selection <= 5 ms, warm selection <= 20 ms; create / copy / delete <= 50 ms;
//   peak memory of one program <= 100 MB.
#include "app/objects.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "benchmarks/worked_store.h"
#include "data/dm.h"
#include "platform/files/heap.h"
#include "tests/support/harness.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr int kTen = 10000;

void selectObject(TForm1& main, const QString& name)
{
    const int index = int(main.ListBox1->items().indexOf(name));
    if (index < 0)
        throw std::runtime_error("object not listed");
    main.ListBox1->setItemIndex(index);
    main.ListBox1Click();
}

// Start-up: the program created and its main window shown (the object list filled).
void BM_Start(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto p = worked::programWith(count);
    for (auto _ : state) {
        p->start();
        state.PauseTiming();
        if (p->form1().ListBox1->count() != count) {
            state.SkipWithError("wrong object count");
            break;
        }
        p->stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(7);

// The start and the rest of the object list, which the program reads in idle time once
// the window has painted, read at once: for comparison with BM_Start.
void BM_StartWithWholeList(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto p = worked::programWith(count);
    for (auto _ : state) {
        p->start();
        const int listed = p->form1().ListBox1->count();
        state.PauseTiming();
        if (listed != count) {
            state.SkipWithError("wrong object count");
            break;
        }
        p->stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithWholeList)->Arg(1)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(7);

// The first selection after start, of an object in the middle of the list. The rest
// of the object list is read before it, untimed, as the program reads it in idle time
// once the window has painted (timed in BM_StartWithWholeList).
void BM_FirstSelection(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto p = worked::programWith(count);
    const int nom = (count + 1) / 2;
    for (auto _ : state) {
        state.PauseTiming();
        p->start();
        if (p->form1().ListBox1->count() != count) {
            state.SkipWithError("wrong object count");
            break;
        }
        state.ResumeTiming();
        selectObject(p->form1(), worked::objectName(nom));
        state.PauseTiming();
        if (DM->mainNom->asInteger() != nom || DM->fo9Soot->asInteger() != nom || DM->fo0gSoot->asInteger() != nom) {
            state.SkipWithError("wrong object selected");
            break;
        }
        p->stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSelection)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(7);

// A selection after another one.
void BM_WarmSelection(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto p = worked::programWith(count);
    p->start();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int from = 2 + (round * 7919) % (count - 1), to = 2 + (round * 104729 + 11) % (count - 1);
        ++round;
        selectObject(p->form1(), worked::objectName(from));
        state.ResumeTiming();
        selectObject(p->form1(), worked::objectName(to));
        state.PauseTiming();
        if (DM->mainNom->asInteger() != to || DM->fo9Soot->asInteger() != to) {
            state.SkipWithError("wrong object selected");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WarmSelection)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(15);

// Create, copy and delete on a program that has been used (one object selected
// before), each timed alone; the store is put back to its count afterwards.
enum class Operation { Create, Copy, Delete };

// The timed part: the click and the event loop after it (where the object list shows
// the change). Kept out of line so callgrind can count it alone:
//     valgrind --tool=callgrind --toggle-collect='*timedClick*' ./bench_object_store
//         --benchmark_filter='BM_CopyObject/32766'
[[gnu::noinline]] void timedClick(kvtest::TestProgram& p, TForm61& create, Operation op)
{
    TForm1& main = p.form1();
    switch (op) {
    case Operation::Create:
        create.Button3Click();
        break;
    case Operation::Copy:
        main.N29Click();
        break;
    case Operation::Delete:
        main.N11Click();
        p.program().form18().Button2Click();
        break;
    }
    // The object list shows the change in the event loop after the click.
    QCoreApplication::processEvents();
}

void objectOperation(benchmark::State& state, Operation op)
{
    const int count = int(state.range(0));
    auto p = worked::programWith(count);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p->start();
        TForm1& main = p->form1();
        selectObject(main, worked::objectName(count * 2 / 3));
        TForm61& create = p->program().form61();
        if (op == Operation::Create) {
            main.N8Click();
            create.ComboBox1->setItemIndex(0);
            create.Edit1->setText(QStringLiteral("Новый объект %1").arg(++round));
            create.Edit2->setText(QStringLiteral("12000"));
        }
        selectObject(main, worked::objectName(count / 3));
        if (op == Operation::Delete)
            main.N29Click(); // the copy is the one deleted
        const int before = main.ListBox1->count();
        state.ResumeTiming();
        timedClick(*p, create, op);
        state.PauseTiming();
        if (main.ListBox1->count() != before + (op == Operation::Delete ? -1 : 1)) {
            state.SkipWithError("the object list did not change");
            break;
        }
        if (op != Operation::Delete)
            objects::deleteObject(DM->mainNom->asInteger());
        p->stop();
        state.ResumeTiming();
    }
}

void BM_CreateObject(benchmark::State& state) { objectOperation(state, Operation::Create); }
BENCHMARK(BM_CreateObject)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_CopyObject(benchmark::State& state) { objectOperation(state, Operation::Copy); }
BENCHMARK(BM_CopyObject)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_DeleteObject(benchmark::State& state) { objectOperation(state, Operation::Delete); }
BENCHMARK(BM_DeleteObject)->Arg(kTen)->Arg(worked::kLargest)->Unit(benchmark::kMillisecond)->Iterations(5);

// The peak resident memory of this process image in kilobytes. Not getrusage's
// ru_maxrss: that keeps the largest size from before exec, which for this child is
// the benchmark process it was forked from, with all the programs it has run.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// One program on the largest store: start, select, copy, delete the copy. Prints
// the process's peak resident memory in kilobytes.
int oneProgram(const QString& store)
{
    auto p = std::make_unique<kvtest::TestProgram>(kvtest::ProgramOptions{false, false});
    const QString db = p->path(QStringLiteral("Database/zbq.sqlite"));
    QFile::remove(db);
    if (!QFile::copy(store, db))
        return 2;
    QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    p->start();
    selectObject(p->form1(), worked::objectName(worked::kLargest / 2));
    p->form1().N29Click();
    p->form1().N11Click();
    p->program().form18().Button2Click();
    const long peak = peakKilobytes();
    std::printf("%ld\n", peak);
    return peak > 0 ? 0 : 3;
}

double onePeakMegabytes(const char* self)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--one-program=") + worked::storeFile(worked::kLargest)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

// Collects each run's mean time per iteration for the summary.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime(); // in the run's unit (ms)
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printSummary(const std::map<std::string, double>& t, double peak)
{
    auto get = [&t](const std::string& name, int count) {
        const std::string key = name + "/" + std::to_string(count);
        for (const auto& [k, v] : t)
            if (k.rfind(key, 0) == 0)
                return v;
        return -1.0;
    };
    auto line = [](const std::string& what, double value, const char* unit, double target, const QString& targetText) {
        const bool ok = value >= 0 && value <= target;
        std::printf("%-36s %9.1f %-3s target %-30s %s\n", what.c_str(), value, unit, targetText.toUtf8().constData(),
                    value < 0 ? "not run" : (ok ? "met" : "MISSED"));
    };
    const double one = get("BM_Start", 1);
    std::printf("\nObject store (one-object start %.1f ms)\n", one);
    for (const int count : {1, kTen, worked::kLargest})
        if (const double whole = get("BM_StartWithWholeList", count); whole >= 0)
            std::printf("%-36s %9.1f ms (the rest of the list is read in idle time)\n",
                        ("start-up and whole list, " + std::to_string(count)).c_str(), whole);
    for (const auto& [count, factor] : {std::pair{kTen, 1.15}, {worked::kLargest, 1.3}}) {
        const std::string n = std::to_string(count);
        line("start-up, " + n + " objects", get("BM_Start", count), "ms", factor * one,
             QStringLiteral("<= %1 x %2 ms = %3 ms").arg(factor).arg(one, 0, 'f', 1).arg(factor * one, 0, 'f', 1));
        line("first selection, " + n, get("BM_FirstSelection", count), "ms", 5, QStringLiteral("<= 5 ms"));
        line("warm selection, " + n, get("BM_WarmSelection", count), "ms", 20, QStringLiteral("<= 20 ms"));
        line("create, " + n, get("BM_CreateObject", count), "ms", 50, QStringLiteral("<= 50 ms"));
        line("copy, " + n, get("BM_CopyObject", count), "ms", 50, QStringLiteral("<= 50 ms"));
        line("delete, " + n, get("BM_DeleteObject", count), "ms", 50, QStringLiteral("<= 50 ms"));
    }
    line("peak memory, one program, " + std::to_string(worked::kLargest), peak, "MB", 100, QStringLiteral("<= 100 MB"));
}

} // namespace

int main(int argc, char** argv)
{
    kv::preferLargeHeapPages(); // as the program does first
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--one-program=", 14) == 0) {
            kvtest::ensureApplication();
            return oneProgram(QString::fromLocal8Bit(argv[i] + 14));
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvtest::ensureApplication();
    // The first program of a process also sets up what every later one shares (the
    // font system, Qt's caches): one start before the timed ones, so the one-object
    // start the others are held against is not the one that pays it.
    {
        auto warm = worked::programWith(1);
        warm->start();
        warm->stop();
    }
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double peak = onePeakMegabytes(argv[0]);
    printSummary(reporter.times, peak);
    benchmark::Shutdown();
    return 0;
}
