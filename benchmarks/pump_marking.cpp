// Marking the mixing-pump catalog by the duty-point rule, as the analysis's pump
// lists do twice per run, over a catalog of 1 000 pumps: the rule's one pass in a
// transaction, writing only rows whose marks change, against clearing and then
// marking every row with a post each (every row posted twice, no transaction).
#include "data/dm.h"
#include "envelope/adp.h"
#include "tests/support/harness.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Catalog {
    std::unique_ptr<kvtest::TestProgram> program;
    TDM* dm = nullptr;
    Catalog()
    {
        kvtest::ensureApplication();
        program = std::make_unique<kvtest::TestProgram>();
        dm = DM;
        kv::Table& ngr = *dm->ngr;
        ngr.setFiltered(false);
        ngr.emptyTable();
        kv::Transaction transaction(dm->database());
        for (int n = 1; n <= 1000; ++n) {
            ngr.insert();
            dm->ngrNom->setInteger(n);
            dm->ngrNam->setString(QStringLiteral("Насос %1").arg(n));
            dm->ngrHmi->setFloat(1 + n % 6);
            dm->ngrHma->setFloat(6 + n % 7);
            dm->ngrGmi->setFloat(0.5 + n % 3);
            dm->ngrGma->setFloat(5 + n % 30);
            ngr.post();
        }
        transaction.commit();
    }
};

// The two passes of a pump-list run: supply line 19 t/h, bypass 11,1 t/h.
void BM_MarkCatalog(benchmark::State& state)
{
    Catalog c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(adp::markPumpCatalog(*c.dm->ngr, 19));
        benchmark::DoNotOptimize(adp::markPumpCatalog(*c.dm->ngr, 11.1));
    }
}
BENCHMARK(BM_MarkCatalog)->Unit(benchmark::kMillisecond);

void naivePass(TDM& dm, double flow)
{
    kv::Table& ngr = *dm.ngr;
    ngr.setFiltered(false);
    for (ngr.first(); !ngr.eof(); ngr.next()) {
        ngr.edit();
        dm.ngrN1->setInteger(0);
        dm.ngrN2->setInteger(0);
        ngr.post();
    }
    for (ngr.first(); !ngr.eof(); ngr.next()) {
        const adp::PumpMarks m = adp::pumpDutyPointMatch(
            {dm.ngrHmi->asFloat(), dm.ngrHma->asFloat(), dm.ngrGmi->asFloat(), dm.ngrGma->asFloat()}, flow);
        if (m.n1 == 0)
            continue;
        ngr.edit();
        dm.ngrN1->setInteger(m.n1);
        dm.ngrN2->setInteger(m.n2);
        ngr.post();
    }
    ngr.setFiltered(true);
    ngr.first();
    benchmark::DoNotOptimize(ngr.recordCount());
}

void BM_MarkCatalogEveryRowTwice(benchmark::State& state)
{
    Catalog c;
    for (auto _ : state) {
        naivePass(*c.dm, 19);
        naivePass(*c.dm, 11.1);
    }
}
BENCHMARK(BM_MarkCatalogEveryRowTwice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
