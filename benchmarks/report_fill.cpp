// Cost of one report: a template with 100 markers, a 30-row table and two chart
// pictures of the chart windows' size, filled and saved as section copy and document.
#include "reports/fill.h"
#include "tests/support/harness.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

QByteArray escaped(const QString& s)
{
    QByteArray out;
    for (const QChar c : s) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode()) + "?";
    }
    return out;
}

QByteArray benchTemplate()
{
    QByteArray body = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n";
    auto par = [&](const QString& text) { body += "\\pard\\plain\\f0\\fs24 " + escaped(text) + "\\par\n"; };
    par(QStringLiteral("Отчет об энергетическом обследовании"));
    for (int k = 1; k <= 50; ++k)
        par(QStringLiteral("Показатель номер %1 здания: %1* единиц").arg(k));
    // The table: a heading row and the marked data row.
    for (int r = 0; r < 2; ++r) {
        body += "\\trowd\\trgaph108";
        for (int c = 1; c <= 4; ++c)
            body += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" + QByteArray::number(2200 * c);
        body += "\n";
        for (int c = 0; c < 4; ++c) {
            const QString text = r == 0 ? QStringLiteral("Графа %1").arg(c + 1) : (c == 0 ? QStringLiteral("200*") : QString());
            body += "\\pard\\plain\\intbl\\f0\\fs24 " + escaped(text) + "\\cell\n";
        }
        body += "\\row\n";
    }
    par(QStringLiteral("Рисунок 1: 201*"));
    for (int k = 51; k <= 100; ++k)
        par(QStringLiteral("Показатель номер %1 здания: %1* единиц").arg(k));
    par(QStringLiteral("Рисунок 2: 202*"));
    return body + "}";
}

ReportScript benchScript()
{
    ReportScript script;
    for (int k = 1; k <= 50; ++k)
        script.push_back(ReportStep::marker(QStringLiteral("%1*").arg(k), ReportValue::rounded(k * 123.4567, 2, kv::RoundRule::Double)));
    std::vector<std::vector<ReportValue>> rows;
    for (int r = 0; r < 30; ++r)
        rows.push_back({QStringLiteral("Слой %1").arg(r + 1), ReportValue::number(0.25 * r),
                        ReportValue::rounded(r / 7.0, 3, kv::RoundRule::Double), ReportValue::number(r * 1000 + 0.5)});
    script.push_back(ReportStep::table("200*", rows, {ReportOp::home()}));
    script.push_back(ReportStep::picture("201*", "bench1", {ReportOp::home()}));
    for (int k = 51; k <= 100; ++k)
        script.push_back(ReportStep::marker(QStringLiteral("%1*").arg(k), QStringLiteral("значение %1").arg(k)));
    script.push_back(ReportStep::picture("202*", "bench2", {ReportOp::home()}));
    return script;
}

void prepare(kvtest::TestProgram& p)
{
    QFile f(p.path("form/bench.rtf"));
    f.open(QIODevice::WriteOnly);
    f.write(benchTemplate());
    f.close();
    // Pictures of the consumption chart's size with some drawing in them.
    for (const char* name : {"bench1", "bench2"}) {
        QImage image(1005, 513, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 40; x < 980; x += 60)
            for (int y = 100 + (x % 300); y < 480; ++y)
                for (int w = 0; w < 25; ++w)
                    image.setPixel(x + w, y, qRgb(255, 0, 0));
        image.save(p.path(QStringLiteral("Doc/%1.bmp").arg(name)), "BMP");
    }
}

// The whole report: open-document list, template, 100 markers, the table, two
// pictures, section copy and document saved.
void BM_FillReportTemplate(benchmark::State& state)
{
    kvtest::TestProgram p(kvtest::ProgramOptions{false, false});
    prepare(p);
    kv::Form host(QStringLiteral("Host"));
    auto* list = new kv::ListBox(&host, QStringLiteral("ListBox1"));
    const ReportDescription report{"bench.rtf", QStringLiteral("Тест.rtf"), "B", QStringLiteral("Тест"), false, benchScript()};
    for (auto _ : state)
        benchmark::DoNotOptimize(FillReportTemplate(report, *list));
}
BENCHMARK(BM_FillReportTemplate)->Unit(benchmark::kMillisecond);

// The filling alone, without the saves.
void BM_FillOnly(benchmark::State& state)
{
    kvtest::TestProgram p(kvtest::ProgramOptions{false, false});
    prepare(p);
    const ReportScript script = benchScript();
    for (auto _ : state) {
        kv::RtfDocument doc = fillTemplate("bench.rtf", script);
        benchmark::DoNotOptimize(doc.model().sections.size());
    }
}
BENCHMARK(BM_FillOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
