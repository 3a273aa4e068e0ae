// What a user's action costs beside what it changes: the empty action and a keystroke
// with the building calculation's chain standing at each depth, the keystroke in the
// technical-economic tariff with the heating analysis and the hot-water window open
// (0 / 200 / 800 consumer rows, the hot-water calculation standing), and the clicks
// of the road there, each timed once a round; and the selection moved between two
// objects with the measure windows never opened and once they were.
//
// The road: the sample school's "Расчет здания", every "Далее" to the measures list,
// every measure ticked, 1800 / 14 / 0,9 / 0,5 typed, "Расчет", "Далее", the tariff
// and the measures' costs typed.
//
//     bench_user_action [--rounds N] [--repeat N] [--rows 0,200,800]
//
// prints each figure's median wall time in microseconds (the keystrokes and empty
// actions repeated --repeat times a round, the clicks once). Under callgrind each
// figure is a function of its own, counted inclusively:
//     valgrind --tool=callgrind --callgrind-out-file=out bench_user_action --rounds 1 --repeat 20
//     callgrind_annotate --inclusive=yes out | grep 'measure<'
// gives the instructions of each (divide a keystroke's by --repeat); the table of
// which number is which figure is printed at the start.
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "envelope/eer.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/nga.h"
#include "hotwater_measures/smk.h"
#include "hotwater_measures/zatgv.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/ui/dispatch.h"
#include "tests/heating/heating_support.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each figure counted on its own under callgrind: measure<N> is the N-th figure.
enum Figure {
    kEmptyDepth0, // the empty action, the chain at depth 0 … 9 (the records standing)
    kKeyDepth0 = kEmptyDepth0 + 10, // a key typed in a field no record reads, the same depths
    kNext0 = kKeyDepth0 + 10, // the road's clicks
    kNext1,
    kNext2,
    kNext3,
    kNext4,
    kNext5,
    kInsulationCalc,
    kNext6,
    kMeasuresCalc,
    kMeasuresNext,
    kTariffKey,    // one key typed in the tariff (one dispatch), the chain calculated
    kTariffEmpty,  // the empty action there
    kWindowsKey,   // the same with the heating analysis and the hot-water window open
    kWindowsEmpty,
    kRowsKey,      // … and the hot-water calculation standing on its consumer rows
    kRowsEmpty,
    kTeoCalc,      // the technical-economic "Расчет" with those windows open
    kTeoExit,      // its "Выход"
    kSelectFresh,  // the selection moved between two objects, no measure window opened yet
    kSelectOpened, // the same once the 14 measure windows were opened, typed in and closed
    kFigures
};

const char* figureName(int f)
{
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> n;
        for (int d = 0; d < 10; ++d) {
            n[kEmptyDepth0 + d] = "empty action, chain depth " + std::to_string(d);
            n[kKeyDepth0 + d] = "keystroke elsewhere, chain depth " + std::to_string(d);
        }
        const char* steps[] = {"«Далее» microclimate", "«Далее» normative resistance", "«Далее» windows",
                               "«Далее» layered constructions", "«Далее» characteristic", "«Далее» monthly",
                               "«Расчет» insulation", "«Далее» insulation", "«Расчет» measures list",
                               "«Далее» measures list"};
        for (int i = 0; i < 10; ++i)
            n[kNext0 + i] = steps[i];
        n[kTariffKey] = "keystroke in the tariff";
        n[kTariffEmpty] = "empty action at the tariff";
        n[kWindowsKey] = "keystroke in the tariff, heating + hot water open";
        n[kWindowsEmpty] = "empty action, heating + hot water open";
        n[kRowsKey] = "keystroke in the tariff, hot water calculated on the rows";
        n[kRowsEmpty] = "empty action, hot water calculated on the rows";
        n[kTeoCalc] = "technical-economic «Расчет», those windows open";
        n[kTeoExit] = "technical-economic «Выход»";
        n[kSelectFresh] = "selection moved, no measure window opened";
        n[kSelectOpened] = "selection moved, the 14 measure windows opened before";
        return n;
    }();
    const auto it = names.find(f);
    return it == names.end() ? "?" : it->second.c_str();
}

// wall µs of each run of each figure, by the rows of the case (-1: the road's own)
std::map<std::pair<int, int>, std::vector<double>> timings;
int currentRows = -1;

template <int F>
[[gnu::noinline]] void measure(const std::function<void()>& act)
{
    QElapsedTimer wall;
    wall.start();
    act();
    QCoreApplication::processEvents();
    timings[{currentRows, F}].push_back(double(wall.nsecsElapsed()) / 1e3);
}

template <int F>
void repeat(int n, const std::function<void()>& act)
{
    for (int i = 0; i < n; ++i)
        measure<F>(act);
}

// A window no record reads: the keystroke's own work, with every record's check after it.
class Elsewhere : public kv::Form {
public:
    Elsewhere() : Form("FormBench") { Edit1 = new kv::Edit(this, "Edit1"); }
    kv::Edit* Edit1;
};

template <int D>
void atDepth(Elsewhere& elsewhere, int n)
{
    repeat<kEmptyDepth0 + D>(n, [] { kv::runUserAction([] {}); });
    repeat<kKeyDepth0 + D>(n, [&elsewhere] { elsewhere.Edit1->userType(QStringLiteral("5")); });
    elsewhere.Edit1->setText(QString());
}

void tick(kv::CheckBox& box)
{
    if (box.visible() && !box.checked())
        box.userClick();
}

// One key typed in the tariff, the text put back (untimed) every tenth key.
void tariffKeys(int n, const std::function<void(const std::function<void()>&)>& timed)
{
    kv::Edit& tariff = *program().form15().Edit1;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            tariff.setText(QStringLiteral("1450"));
        timed([&tariff] { tariff.userType(QStringLiteral("5")); });
    }
    tariff.setText(QStringLiteral("1450"));
}

void hotWaterOpen(kvtest::TestProgram& p, int rows)
{
    using namespace kvtest;
    openInput(p, false, true);
    TForm55& in = form55();
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, "0,25");
    type(*in.Edit88, "5000");
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText("40");
        in.seasonTonnes[i]->setText("700");
    }
    click(*in.Button3);
    TForm59& f = program().form59();
    if (!f.visible())
        std::printf("    the hot-water window did not open: %s\n", qPrintable(p.messages().texts().join(" | ")));
    if (rows > 0) {
        kv::Table& t = *DM->gvsd;
        const int soot = DM->mainNom->asInteger();
        {
            kv::Transaction tr(DM->database());
            for (int r = 1; r <= rows; ++r) {
                t.insert();
                t.field("Nom").setInteger(r);
                t.field("Soot").setInteger(soot);
                t.field("Nor").setFloat(100 + r % 20);
                t.field("Ked").setFloat(5 + r % 7);
                t.post();
            }
            tr.commit();
        }
        f.DBGrid1->refresh();
        f.RadioButton2->userClick();
        type(*f.Edit17, "214");
        click(*f.Button2);
        QCoreApplication::processEvents();
    }
}

void road(int n, const std::vector<int>& rowsCases)
{
    using namespace kvtest;
    auto p = std::make_unique<TestProgram>();
    Program& prog = p->program();
    prog.form9().confirmCalculation(false);
    prog.form11().confirmCalculation(false);
    prog.form12().confirmCalculation(false);
    prog.form15().confirmCalculation(false);
    Elsewhere elsewhere;
    elsewhere.show();
    choose(*p->form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p->form1().N10);
    atDepth<0>(elsewhere, n);
    measure<kNext0>([&] { click(*prog.form2().Button4); });
    atDepth<1>(elsewhere, n);
    measure<kNext1>([&] { click(*prog.form4().Button4); });
    atDepth<2>(elsewhere, n);
    measure<kNext2>([&] { click(*prog.form6().Button1); });
    atDepth<3>(elsewhere, n);
    measure<kNext3>([&] { click(*prog.form5().Button3); });
    atDepth<4>(elsewhere, n);
    measure<kNext4>([&] { click(*prog.form7().Button3); });
    atDepth<5>(elsewhere, n);
    prog.form11().confirmCalculation(false);
    measure<kNext5>([&] { click(*prog.form9().Button6); });
    atDepth<6>(elsewhere, n);
    prog.form11().confirmCalculation(false);
    measure<kInsulationCalc>([&] { click(*prog.form11().Button5); });
    prog.form12().confirmCalculation(false);
    measure<kNext6>([&] { click(*prog.form11().Button1); });
    atDepth<7>(elsewhere, n);
    TForm12& list = prog.form12();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox4,
                            list.CheckBox5, list.CheckBox6})
        tick(*b);
    type(*list.Edit5, "1800");
    type(*list.Edit6, "14");
    type(*list.Edit8, "0,9");
    type(*list.Edit7, "0,5");
    list.confirmCalculation(false);
    measure<kMeasuresCalc>([&] { click(*list.Button2); });
    atDepth<8>(elsewhere, n);
    measure<kMeasuresNext>([&] { click(*list.Button8); });
    TForm15& teo = prog.form15();
    type(*teo.Edit1, "1450");
    for (int r = 1; r <= 12; ++r)
        if (teo.row(r).cost->visible() && teo.row(r).cost->enabled())
            type(*teo.row(r).cost, "100");
    atDepth<9>(elsewhere, n);
    tariffKeys(n, [](const std::function<void()>& act) { measure<kTariffKey>(act); });
    repeat<kTariffEmpty>(n, [] { kv::runUserAction([] {}); });

    if (!p->messages().empty())
        std::printf("    messages on the road: %s\n", qPrintable(p->messages().texts().join(" | ")));
    p->messages().clear();
    p.reset();

    // The same with the other windows open, on a program of its own for each count of rows.
    for (int rows : rowsCases) {
        auto q = std::make_unique<TestProgram>();
        Program& qp = q->program();
        qp.form9().confirmCalculation(false);
        qp.form11().confirmCalculation(false);
        qp.form12().confirmCalculation(false);
        qp.form15().confirmCalculation(false);
        walkToMeasuresList(*q);
        TForm12& l = qp.form12();
        for (kv::CheckBox* b : {l.CheckBox1, l.CheckBox8, l.CheckBox2, l.CheckBox3, l.CheckBox4, l.CheckBox5,
                                l.CheckBox6})
            tick(*b);
        type(*l.Edit5, "1800");
        type(*l.Edit6, "14");
        type(*l.Edit8, "0,9");
        type(*l.Edit7, "0,5");
        l.confirmCalculation(false);
        click(*l.Button2);
        click(*l.Button8);
        TForm15& t = qp.form15();
        type(*t.Edit1, "1450");
        for (int r = 1; r <= 12; ++r)
            if (t.row(r).cost->visible() && t.row(r).cost->enabled())
                type(*t.row(r).cost, "100");
        openAnalysis(*q);
        hotWaterOpen(*q, rows);
        currentRows = rows;
        if (rows == 0) {
            tariffKeys(n, [](const std::function<void()>& act) { measure<kWindowsKey>(act); });
            repeat<kWindowsEmpty>(n, [] { kv::runUserAction([] {}); });
        } else {
            tariffKeys(n, [](const std::function<void()>& act) { measure<kRowsKey>(act); });
            repeat<kRowsEmpty>(n, [] { kv::runUserAction([] {}); });
        }
        t.confirmCalculation(false);
        measure<kTeoCalc>([&] { click(*t.Button3); });
        q->messages().answer(kv::Answer::No); // what was typed is not saved
        measure<kTeoExit>([&] { click(*t.Button2); });
        if (!q->messages().empty())
            std::printf("    messages with %d rows: %s\n", rows, qPrintable(q->messages().texts().join(" | ")));
        currentRows = -1;
    }
}

// The selection moved between the sample object and its copy (a click in the object
// list), first with the measure windows never opened, then once each of the 14 windows
// that keep what is typed for each object was opened, typed in and closed.
void selectionMoves(int n)
{
    using namespace kvtest;
    auto p = std::make_unique<TestProgram>();
    TForm1& main = p->form1();
    const QString sample = QStringLiteral("Школа № 1 (образец)");
    choose(*main.ListBox1, sample);
    main.N29Click(); // the copy, the second object
    QCoreApplication::processEvents();
    QString other;
    for (const QString& name : main.ListBox1->items())
        if (name != sample)
            other = name;
    bool atSample = false;
    const auto move = [&] {
        choose(*main.ListBox1, atSample ? other : sample);
        atSample = !atSample;
    };
    repeat<kSelectFresh>(n, move);
    Program& prog = p->program();
    for (kv::Form* f : std::initializer_list<kv::Form*>{
             &prog.form70(), &prog.form71(), &prog.form72(), &prog.form74(), &prog.form76(), &prog.form77(),
             &prog.form78(), &prog.form80(), &prog.form81(), &prog.form82(), &prog.form83(), &prog.form84(),
             &prog.form87(), &prog.form88()}) {
        f->show();
        for (kv::Component* c : f->components())
            if (auto* e = dynamic_cast<kv::Edit*>(c); e && !e->readOnly()) {
                e->setText(QStringLiteral("7"));
                break;
            }
        f->close();
    }
    QCoreApplication::processEvents();
    repeat<kSelectOpened>(n, move);
    if (!p->messages().empty())
        std::printf("    messages on the selection: %s\n", qPrintable(p->messages().texts().join(" | ")));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    int n = 50;
    std::vector<int> rows{0, 200, 800};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            n = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rows") && i + 1 < argc) {
            rows.clear();
            for (const QString& r : QString::fromUtf8(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts))
                rows.push_back(r.toInt());
        }
    }
    kvtest::ensureApplication();
    for (int f = 0; f < kFigures; ++f)
        std::printf("measure<%d>: %s\n", f, figureName(f));
    for (int r = 0; r < rounds; ++r) {
        road(n, rows);
        selectionMoves(n);
    }
    std::printf("\n%-60s %6s %12s\n", "figure", "rows", "median µs");
    for (const auto& [key, wall] : timings)
        std::printf("%-60s %6s %12.1f\n", figureName(key.second),
                    key.first < 0 ? "" : std::to_string(key.first).c_str(), median(wall));
    return 0;
}
