// The plate heat-exchanger window over the shipped catalog: the selection for the
// power ("Подбор теплообменников"), the one for three times the power ("ПТ2") that the
// closed hot-water scheme runs, and the calibration bench's sweep of A ("Нахождение").
#include "equipment/pto.h"
#include "equipment/ptok.h"
#include "tests/support/harness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SelectPlateExchangers(benchmark::State& state)
{
    kvtest::ensureApplication();
    kvtest::TestProgram p;
    TForm69& f = p.program().form69();
    const bool threeTimes = state.range(0) != 0;
    for (auto _ : state) {
        f.SelectPlateExchangers(95, 70, 5, 55, 1, 0, threeTimes);
        if (f.ComboBox4->count() == 0)
            state.SkipWithError("nothing selected");
    }
}
BENCHMARK(BM_SelectPlateExchangers)->Arg(0)->Arg(1)->ArgNames({"PT2"})->Unit(benchmark::kMillisecond);

void BM_BenchFindCoefficient(benchmark::State& state)
{
    kvtest::ensureApplication();
    kvtest::TestProgram p;
    TForm68& f = p.program().form68();
    f.ComboBox1->setItemIndex(0); // "НН №04" "TL"
    for (auto _ : state) {
        f.Edit24->setText("0,25");
        f.Button5Click();
    }
}
BENCHMARK(BM_BenchFindCoefficient)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
