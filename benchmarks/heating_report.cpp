// The heating report "Отопление" of the sample object's audited year (the metered
// consumption 31, 26, 22, 12, 0, 0, 13, 21, 28 Gcal, Moscow, 5000 m³): the whole
// "Отчет" — two analysis runs with their potential curves (up to 250 rows) and
// degree loops, ten chart pictures, the fill of the 72 steps and the three saves —
// against one "Расчет" alone and the fill alone.
#include "heating/ora_report.h"
#include "tests/heating/heating_support.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Road {
    std::unique_ptr<kvtest::TestProgram> program;
    Road()
    {
        kvtest::ensureApplication();
        program = std::make_unique<kvtest::TestProgram>();
        kvtest::openAnalysis(*program);
        kvtest::click(*kvtest::form57().Button1);
    }
};

void BM_HeatingReport(benchmark::State& state)
{
    Road road;
    TForm57& f = kvtest::form57();
    for (auto _ : state)
        kvtest::click(*f.Button5);
    if (!road.program->messages().empty())
        state.SkipWithError("the report stopped with a message");
}
BENCHMARK(BM_HeatingReport)->Unit(benchmark::kMillisecond);

void BM_HeatingAnalysisRun(benchmark::State& state)
{
    Road road;
    TForm57& f = kvtest::form57();
    for (auto _ : state)
        kvtest::click(*f.Button1);
}
BENCHMARK(BM_HeatingAnalysisRun)->Unit(benchmark::kMillisecond);

// The template filled with the road's figures, without the runs and the saves.
void BM_HeatingReportFillOnly(benchmark::State& state)
{
    Road road;
    kvtest::click(*kvtest::form57().Button5);
    ora::ReportInputs in;
    in.actual = 153;
    in.tn = -28;
    in.tv = 16;
    in.ts = -3.1;
    in.volume = 5000;
    in.effectiveTemp = 18.1;
    in.temps = {-10.2, -9.2, -4.3, 4.4, 0, 0, 4.3, -1.9, -7.3};
    in.monthDaysInPeriod = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    const ReportScript script = ora::reportScript(in, ora::reportFigures(in));
    for (auto _ : state) {
        kv::RtfDocument doc = fillTemplate(QStringLiteral("otch14.rtf"), script);
        benchmark::DoNotOptimize(doc.model().sections.size());
    }
}
BENCHMARK(BM_HeatingReportFillOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
