// The buttons that draw chart pictures, timed click by click against the 50 ms a
// button may take (25 ms for the heating "Расчет" with changed data): the heating analysis's "Расчет" (seven pictures, the potential
// curve and the degree loop) and the technical-economic window's "Расчет",
// "Диаграммы" and "Графики" (five histograms; "Графики" also the cash-flow chart).
//
// Each button is clicked twice over: with nothing changed since the last click, and
// with an input changed before every click (the changed figure is typed outside the
// timed part), so every picture has to be drawn anew. A timed click ends when the
// event loop has nothing left to do (a window the button shows is painted).
//
//     bench_button_latency [--clicks N] [--case NAME]
//
// prints, per case, the median and the slowest wall time, the median processor time
// and the target. Under callgrind, count the clicks alone with
//     valgrind --tool=callgrind --toggle-collect='*timedClick*' bench_button_latency --case NAME --clicks 5
#include "measures/gr3.h"
#include "measures/gr7.h"
#include "tests/heating/heating_support.h"
#include "tests/measures/teo_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMs = 50;
// The heating "Расчет" that draws seven new pictures has room to keep under load.
constexpr double kHeatingChangedTargetMs = 25;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    double wallMs = 0;
    double cpuMs = 0;
};

// Kept out of line so callgrind can count it alone.
[[gnu::noinline]] Times timedClick(kv::Button& button)
{
    QElapsedTimer wall;
    const double cpu0 = cpuMs();
    wall.start();
    kvtest::click(button);
    QCoreApplication::processEvents();
    return {double(wall.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

struct Case {
    const char* name;
    const char* what;
    std::function<void(kvtest::TestProgram&)> setUp; // once, untimed
    std::function<void(int)> vary; // before click i, untimed; empty: nothing changes
    std::function<kv::Button&()> button;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void heatingSetUp(kvtest::TestProgram& p)
{
    kvtest::openAnalysis(p);
    kvtest::click(*kvtest::form57().Button1);
}

// December's consumption 29 / 28 Gcal in turn (28 before the first): every chart of
// the run changes.
void heatingVary(int i)
{
    kvtest::type(*kvtest::form55().consumptionFields()[8], i % 2 ? QStringLiteral("28") : QStringLiteral("29"));
}

void teoSetUp(kvtest::TestProgram&)
{
    kvtest::tickThreeMeasures();
    kvtest::typeThreeMeasures();
    program().form15().confirmCalculation(false);
    kvtest::click(*program().form15().Button3);
}

// Measure 5's cost 950 / 900 in turn (900 before the first): its payback, its cost
// and with them the histograms change.
void teoVary(int i)
{
    kvtest::type(*program().form15().row(5).cost, i % 2 ? QStringLiteral("900") : QStringLiteral("950"));
    program().form15().confirmCalculation(false); // no "Расчет произведен" box in the timed part
}

void teoQuiet(int)
{
    program().form15().confirmCalculation(false);
}

TForm15& teo() { return program().form15(); }

std::vector<Case> cases()
{
    return {
        {"heating-calc", "отопление «Расчет», данные те же", heatingSetUp, nullptr,
         []() -> kv::Button& { return *kvtest::form57().Button1; }},
        {"heating-calc-changed", "отопление «Расчет», данные изменены", heatingSetUp, heatingVary,
         []() -> kv::Button& { return *kvtest::form57().Button1; }},
        {"teo-calc", "ТЭО «Расчет», данные те же", teoSetUp, teoQuiet, []() -> kv::Button& { return *teo().Button3; }},
        {"teo-calc-changed", "ТЭО «Расчет», данные изменены", teoSetUp, teoVary,
         []() -> kv::Button& { return *teo().Button3; }},
        {"teo-diagrams", "ТЭО «Диаграммы», данные те же", teoSetUp, nullptr,
         []() -> kv::Button& { return *teo().Button5; }},
        // Without "Расчет" in between (it draws the histograms itself): the typed
        // cost changes the costs' histogram.
        {"teo-diagrams-changed", "ТЭО «Диаграммы», данные изменены", teoSetUp, teoVary,
         []() -> kv::Button& { return *teo().Button5; }},
        {"teo-graphs", "ТЭО «Графики», данные те же", teoSetUp, teoQuiet, []() -> kv::Button& { return *teo().Button8; }},
        {"teo-graphs-changed", "ТЭО «Графики», данные изменены", teoSetUp, teoVary,
         []() -> kv::Button& { return *teo().Button8; }},
    };
}

} // namespace

int main(int argc, char** argv)
{
    int clicks = 20;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--clicks") && i + 1 < argc)
            clicks = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--case") && i + 1 < argc)
            only = argv[++i];
    }
    kvtest::ensureApplication();
    std::printf("%-22s %s %9s %9s %9s %7s\n", "case", qPrintable(QStringLiteral("button").leftJustified(36)), "median",
                "slowest", "cpu", "target");
    bool allMet = true;
    for (const Case& c : cases()) {
        if (!only.empty() && only != c.name)
            continue;
        auto program = std::make_unique<kvtest::TestProgram>();
        c.setUp(*program);
        std::vector<double> wall, cpu;
        for (int i = 0; i < clicks; ++i) {
            if (c.vary)
                c.vary(i);
            const Times t = timedClick(c.button());
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        const double m = median(wall);
        const double target = std::strcmp(c.name, "heating-calc-changed") == 0 ? kHeatingChangedTargetMs : kTargetMs;
        const bool met = m <= target;
        allMet = allMet && met;
        // Padded by characters, not bytes: the button names are Cyrillic.
        std::printf("%-22s %s %6.1f ms %6.1f ms %6.1f ms %4.0f ms %s\n", c.name,
                    qPrintable(QString::fromUtf8(c.what).leftJustified(36)), m,
                    *std::max_element(wall.begin(), wall.end()), median(cpu), target, met ? "met" : "NOT MET");
        if (!program->messages().empty())
            std::printf("    messages: %s\n", qPrintable(program->messages().texts().join(QStringLiteral(" | "))));
    }
    return allMet ? 0 : 1;
}
