// The supply air by CO2 of the ventilation calculation for a large hall: rooms of
// A_m × h = 10⁶ m³ with 50 000 occupants (periodic stay, none short-stay), a small
// town, light work. Each search steps the flow up by 1 m³/h with
// a 30-hour balance per step, so the time grows with the flow the room needs.
#include "ventilation/vent_calc.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Co2SupplyLargeHall(benchmark::State& state)
{
    vent::Co2Inputs in;
    in.heatedArea = 300000;
    in.mainArea = 250000;
    in.height = 4;
    in.periodicPeople = 50000;
    in.shortPeople = 0;
    in.locationIndex = 1;
    in.activityIndex = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vent::co2Supply(in));
}
BENCHMARK(BM_Co2SupplyLargeHall)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
