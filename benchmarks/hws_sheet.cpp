// "Печать (Exsel)" of the hot-water window: both schemes, each with the design
// maximum load, the mean heat flow and (with the design flows ticked) the consumer
// groups' design flows: up to six calculations with their monthly chart pictures,
// the design-flow window recalculating the object's groups for each scheme, and the
// comparison workbook written and renamed into place.
#include "benchmarks/worked_store.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "tests/support/harness.h"

#include <QMap>
#include <benchmark/benchmark.h>

namespace {

// The audited-year input window: whole year, 40 Gcal and 700 t a month, closed scheme.
struct InputWindow {
    QMap<int, QString> edits;
    int scheme = 1;
    InputWindow()
    {
        edits[63] = "0,25";
        edits[88] = "5000";
        edits[85] = "55";
        for (int i = 0; i < 12; ++i) {
            edits[29 + i] = "40";
            edits[41 + i] = "700";
        }
    }
    HwsInputLink link()
    {
        return {[this](int n) { return edits.value(n); }, [] { return true; }, [this] { return scheme; },
                [this](int s) {
                    scheme = s;
                    // The input window turns its normative temperature with the scheme.
                    edits[85] = s == 0 ? "65" : "55";
                }};
    }
};

// An object with two consumer rows and two stored consumer groups.
void prepare(kvtest::TestProgram& t, InputWindow& input, bool designFlows)
{
    kvtest::choose(*t.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    ProgramValues& v = pv();
    v.auditedPeriodDays = 214;
    const double days[9] = {0, 17, 30, 31, 31, 28, 31, 30, 16};
    for (int i = 0; i < 9; ++i)
        v.auditedMonthDaysInPeriod[i + 1] = days[i];
    TForm59& hws = t.program().form59();
    hws.setInputLink(input.link());
    hws.openForObject();
    for (const char* units : {"10", "25"}) {
        hws.Edit2->setText("120");
        hws.Edit4->setText(units);
        hws.Button3Click();
    }
    hws.Button8Click();
    TForm85& flows = t.program().form85();
    // Residential, baths of 1500 to 1700 mm with showers.
    flows.ComboBox1->setItemIndex(flows.ComboBox1->indexOf(QStringLiteral("Жилые дома квартирного типа")));
    flows.ComboBox1Change();
    flows.ComboBox2->setItemIndex(1);
    flows.ComboBox2Change();
    flows.Edit1->setText("30");
    flows.Edit2->setText("20");
    flows.Button15Click();
    flows.Button1Click();
    flows.Edit1->setText("60");
    flows.Edit2->setText("40");
    flows.Button15Click();
    flows.close();
    hws.CheckBox1->setChecked(designFlows);
}

// Arguments: design flows ticked (1) or not (0), objects in the store.
void BM_HotWaterSheet(benchmark::State& state)
{
    auto t = worked::programWith(int(state.range(1)));
    {
        // The sheet's own object starts without hot-water rows; the others keep theirs.
        kv::Database db(t->path(QStringLiteral("Database/zbq.sqlite")));
        for (const char* table : {"gvsd", "gvss", "gvso"})
            db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE Soot = 1").arg(QLatin1String(table)));
    }
    t->start();
    InputWindow input;
    prepare(*t, input, state.range(0) != 0);
    TForm59& hws = t->program().form59();
    for (auto _ : state)
        hws.Button9Click();
    state.SetLabel(state.range(0) != 0 ? "six calculations" : "four calculations");
}
BENCHMARK(BM_HotWaterSheet)
    ->ArgsProduct({{1, 0}, {1, 10000, worked::kLargest}})
    ->Unit(benchmark::kMillisecond);

// Prints each sheet's time against its target: within 150 ms, and flat from one
// object to the largest store.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                times_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nHot-water comparison sheet, target <= 150 ms\n");
        for (const auto& [name, ms] : times_)
            std::printf("%-44s %8.1f ms  %s\n", name.c_str(), ms, ms <= 150 ? "met" : "MISSED");
    }

private:
    std::vector<std::pair<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvtest::ensureApplication();
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
