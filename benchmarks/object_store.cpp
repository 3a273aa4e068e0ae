// The object store at 10,001 objects: start-up against the start with the sample object
// alone, the first selection of an object, creating, copying and deleting an object,
// and the peak memory of the process. Each figure is printed against its target after
// the runs:
//   start-up <= 1.5 x the one-object start, first selection <= 50 ms,
//   create / copy / delete <= 100 ms, peak memory <= 100 MB.
// Every object copies the sample object's rows in all the per-object tables, so the
// tables hold 10,001 times what one object needs.
#include "app/objects.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "data/dm.h"
#include "platform/db/db.h"
#include "tests/support/harness.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kObjects = 10001;

QString objectName(int nom)
{
    return QStringLiteral("Объект № %1 (ул. Ленина, д. %2)").arg(nom).arg(nom % 137);
}

// Objects 2 … count as copies of the sample object in main and every table whose
// rows belong to an object.
void addObjects(const QString& databasePath, int count)
{
    kv::Database db(databasePath);
    kv::Transaction transaction(db);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < %1) ")
                                .arg(count);
    db.exec(numbers + QStringLiteral("INSERT INTO main (Nom, Nam) SELECT v, 'Объект № ' || v || ' (ул. Ленина, д. ' || (v % 137) || ')' FROM n"));
    for (const kv::TableDef& def : TDM::tableDefs()) {
        if (def.name == QLatin1String("main"))
            continue;
        const bool perObject = std::any_of(def.fields.begin(), def.fields.end(),
                                           [](const kv::FieldDef& f) { return f.name == QLatin1String("Soot"); });
        if (!perObject)
            continue;
        QStringList columns, values;
        for (const kv::FieldDef& f : def.fields) {
            columns << QStringLiteral("\"%1\"").arg(f.name);
            values << (f.name == QLatin1String("Soot") ? QStringLiteral("n.v") : QStringLiteral("t.\"%1\"").arg(f.name));
        }
        db.exec(numbers + QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 FROM n, \"%1\" AS t WHERE t.Soot = 1 ORDER BY n.v, t.rowid")
                              .arg(def.name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }
    transaction.commit();
}

// A program folder whose database holds `count` objects, not started.
std::unique_ptr<kvtest::TestProgram> preparedProgram(int count)
{
    auto p = std::make_unique<kvtest::TestProgram>(kvtest::ProgramOptions{false, false});
    if (count > 1)
        addObjects(p->path(QStringLiteral("Database/zbq.sqlite")), count);
    return p;
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void selectObject(TForm1& main, const QString& name)
{
    const int index = int(main.ListBox1->items().indexOf(name));
    if (index < 0)
        throw std::runtime_error("object not listed");
    main.ListBox1->setItemIndex(index);
    main.ListBox1Click();
}

// Start-up: the program created and its main window shown (the object list filled).
void startUp(benchmark::State& state, int count)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto p = preparedProgram(count);
        state.ResumeTiming();
        p->start();
        state.PauseTiming();
        if (p->form1().ListBox1->count() != count)
            state.SkipWithError("wrong object count");
        p.reset();
        state.ResumeTiming();
    }
}

void BM_StartOneObject(benchmark::State& state) { startUp(state, 1); }
BENCHMARK(BM_StartOneObject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Start10001Objects(benchmark::State& state) { startUp(state, kObjects); }
BENCHMARK(BM_Start10001Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first selection after start, of an object in the middle of the list.
void BM_FirstSelection(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto p = preparedProgram(kObjects);
        p->start();
        const QString name = objectName(5000);
        state.ResumeTiming();
        selectObject(p->form1(), name);
        state.PauseTiming();
        if (DM->mainNom->asInteger() != 5000 || DM->fo9Soot->asInteger() != 5000)
            state.SkipWithError("wrong object selected");
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

// Create, copy and delete on a program that has been used (one object selected
// before), each timed alone; every iteration works on a fresh program.
enum class Operation { Create, Copy, Delete };

void objectOperation(benchmark::State& state, Operation op)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = preparedProgram(kObjects);
        p->start();
        TForm1& main = p->form1();
        selectObject(main, objectName(7000));
        TForm61& create = p->program().form61();
        if (op == Operation::Create) {
            main.N8Click();
            create.ComboBox1->setItemIndex(0);
            create.Edit1->setText(QStringLiteral("Новый объект %1").arg(++round));
            create.Edit2->setText(QStringLiteral("12000"));
        }
        selectObject(main, objectName(3000));
        const int before = main.ListBox1->count();
        state.ResumeTiming();
        switch (op) {
        case Operation::Create:
            create.Button3Click();
            break;
        case Operation::Copy:
            main.N29Click();
            break;
        case Operation::Delete:
            main.N11Click();
            p->program().form18().Button2Click();
            break;
        }
        state.PauseTiming();
        if (main.ListBox1->count() != before + (op == Operation::Delete ? -1 : 1))
            state.SkipWithError("the object list did not change");
        p.reset();
        state.ResumeTiming();
    }
}

void BM_CreateObject(benchmark::State& state) { objectOperation(state, Operation::Create); }
BENCHMARK(BM_CreateObject)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_CopyObject(benchmark::State& state) { objectOperation(state, Operation::Copy); }
BENCHMARK(BM_CopyObject)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_DeleteObject(benchmark::State& state) { objectOperation(state, Operation::Delete); }
BENCHMARK(BM_DeleteObject)->Unit(benchmark::kMillisecond)->Iterations(5);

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

void printSummary(const std::map<std::string, double>& t)
{
    auto get = [&t](const char* name) {
        for (const auto& [k, v] : t)
            if (k.rfind(name, 0) == 0)
                return v;
        return -1.0;
    };
    auto line = [](const char* what, double value, const char* unit, double target, const QString& targetText) {
        const bool ok = value >= 0 && value <= target;
        std::printf("%-34s %9.1f %-3s target %-28s %s\n", what, value, unit, targetText.toUtf8().constData(),
                    value < 0 ? "not run" : (ok ? "met" : "MISSED"));
    };
    const double one = get("BM_StartOneObject");
    std::printf("\nObject store with %d objects\n", kObjects);
    line("start-up", get("BM_Start10001Objects"), "ms", 1.5 * one,
         QStringLiteral("<= 1.5 x %1 ms = %2 ms").arg(one, 0, 'f', 1).arg(1.5 * one, 0, 'f', 1));
    line("first selection", get("BM_FirstSelection"), "ms", 50, QStringLiteral("<= 50 ms"));
    line("create", get("BM_CreateObject"), "ms", 100, QStringLiteral("<= 100 ms"));
    line("copy", get("BM_CopyObject"), "ms", 100, QStringLiteral("<= 100 ms"));
    line("delete", get("BM_DeleteObject"), "ms", 100, QStringLiteral("<= 100 ms"));
    line("peak memory", peakMegabytes(), "MB", 100, QStringLiteral("<= 100 MB"));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter.times);
    benchmark::Shutdown();
    return 0;
}
