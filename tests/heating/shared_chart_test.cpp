// The monthly chart window is drawn from chart rows every chart of the program shares:
// the heating analysis's and the hot-water window's "Диаграмма" show their own last
// "Расчет", though another tool drew its chart from those rows since.
#include "app/viz.h"
#include "envelope/dpz.h"
#include "envelope/gr1.h"
#include "platform/text/numtext.h"
#include "tests/heating/heating_support.h"

#include <functional>

using namespace kvtest;

namespace {

QStringList chartShows(TestProgram& p)
{
    TForm10& chart = p.program().form10();
    QStringList out{chart.Label1->caption()};
    for (const kv::ChartSeries* s : {chart.Series1, chart.Series2})
        for (const auto& point : s->points())
            out << point.label + " " + kv::floatToStr(point.value);
    return out;
}

// "Составление динамики …" of the tasks list: "Расчет Q", then "Динамика".
void drawTheDynamicsChart(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Составление динамики и определение удельных показателей эффективности");
    TForm32& dynamics = p.program().form32();
    ASSERT_TRUE(dynamics.visible());
    click(*dynamics.Button2);
    click(*dynamics.Button3);
}

} // namespace

TEST(SharedChart, EachWindowsDiagramShowsItsOwnCalculation)
{
    const struct Window {
        const char* name;
        std::function<void(TestProgram&)> open;
        std::function<kv::Button*(Program&)> calculate, diagram;
    } windows[] = {
        {"the heating analysis", [](TestProgram& p) { openAnalysis(p); },
         [](Program& g) { return g.form57().Button1; }, [](Program& g) { return g.form57().Button3; }},
        {"the hot-water window", [](TestProgram& p) { openMeteredHotWaterFor(p, sampleObject()); },
         [](Program& g) { return g.form59().Button2; }, [](Program& g) { return g.form59().Button4; }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        TestProgram p;
        ASSERT_NO_FATAL_FAILURE(w.open(p));
        click(*w.calculate(p.program()));
        click(*w.diagram(p.program()));
        ASSERT_TRUE(p.program().form10().visible()) << p.messages().texts().join("|").toStdString();
        const QStringList own = chartShows(p);
        ASSERT_GT(own.size(), 1);
        p.program().form10().close();
        p.messages().clear();

        ASSERT_NO_FATAL_FAILURE(drawTheDynamicsChart(p));
        ASSERT_NE(chartShows(p), own);

        click(*w.diagram(p.program()));
        EXPECT_TRUE(p.program().form10().visible());
        EXPECT_EQ(chartShows(p), own);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
}
