// Every window that calculates keeps a record of what its results were made from, so
// that nothing it hands on — a step, a measure, a document — and nothing it shows
// outlives its inputs. The windows are read from the program itself: a window counts
// as calculating when one of its buttons calculates ("Расчет …", "Рассчитать",
// "Перерасчет", "Пересчет", "Подбор …", "Подобрать …", "Обновить расчет").
#include "app/backup.h"
#include "app/cap1.h"
#include "app/me1.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/morvu.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "app/sas.h"
#include "app/sozd.h"
#include "app/sys.h"
#include "app/udal.h"
#include "app/vin.h"
#include "app/viz.h"
#include "envelope/adp.h"
#include "envelope/baz.h"
#include "envelope/dej.h"
#include "envelope/dpz.h"
#include "envelope/eer.h"
#include "envelope/fiz.h"
#include "envelope/forz.h"
#include "envelope/gr1.h"
#include "envelope/gr4.h"
#include "envelope/gr5.h"
#include "envelope/grunt.h"
#include "envelope/pot.h"
#include "envelope/pr4.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/spr.h"
#include "envelope/sto.h"
#include "envelope/sxem.h"
#include "envelope/tro.h"
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "equipment/opk.h"
#include "equipment/opp.h"
#include "equipment/opr.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/pto.h"
#include "equipment/ptok.h"
#include "equipment/rds.h"
#include "heating/gr8.h"
#include "heating/gr9.h"
#include "heating/ora.h"
#include "heating/otop.h"
#include "heating/vvo.h"
#include "measures/gr2.h"
#include "measures/gr3.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/gr6.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "measures/mr1.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/teo.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "hotwater/kcn.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/zatgv.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/smk.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"
#include "tests/support/harness.h"
#include "platform/ui/calculated.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

std::vector<kv::Form*> allWindows(Program& p)
{
    return {
        &p.form1(),  &p.form2(),  &p.form4(),  &p.form5(),  &p.form6(),  &p.form7(),  &p.form8(),  &p.form9(),
        &p.form10(), &p.form11(), &p.form12(), &p.form13(), &p.form15(), &p.form16(), &p.form17(), &p.form18(),
        &p.form19(), &p.form20(), &p.form21(), &p.form22(), &p.form23(), &p.form24(), &p.form25(), &p.form26(),
        &p.form27(), &p.form28(), &p.form29(), &p.form30(), &p.form31(), &p.form32(), &p.form33(), &p.form34(),
        &p.form36(), &p.form37(), &p.form39(), &p.form40(), &p.form41(), &p.form42(), &p.form43(), &p.form44(),
        &p.form45(), &p.form46(), &p.form47(), &p.form48(), &p.form49(), &p.form51(), &p.form52(), &p.form53(),
        &p.form54(), &p.form55(), &p.form56(), &p.form57(), &p.form58(), &p.form59(), &p.form60(), &p.form61(),
        &p.form62(), &p.form63(), &p.form64(), &p.form65(), &p.form66(), &p.form67(), &p.form68(), &p.form69(),
        &p.form70(), &p.form71(), &p.form72(), &p.form73(), &p.form74(), &p.form75(), &p.form76(), &p.form77(),
        &p.form78(), &p.form79(), &p.form80(), &p.form81(), &p.form82(), &p.form83(), &p.form84(), &p.form85(),
        &p.form86(), &p.form87(), &p.form88(), &p.form89()};
}

// A button that calculates, by its caption. "Расчет и анализ" of the input window
// opens the analysis windows, whose own "Расчет" calculates.
bool calculates(const QString& caption)
{
    const QString c = caption.trimmed().toLower();
    if (c.startsWith(QStringLiteral("расчет и анализ")))
        return false;
    for (const char* word : {"расч", "рассчит", "перерасчет", "пересчет", "подбор", "подобрать", "обновить расчет",
                             "новый расчет", "общий расчет"})
        if (c.startsWith(QString::fromUtf8(word)))
            return true;
    return false;
}

// The calculating windows of the program and the buttons that make them so.
std::vector<std::pair<kv::Form*, QStringList>> calculatingWindows(Program& p)
{
    std::vector<std::pair<kv::Form*, QStringList>> out;
    for (kv::Form* w : allWindows(p)) {
        QStringList buttons;
        for (kv::Component* c : w->components())
            if (auto* b = dynamic_cast<kv::Button*>(c); b && calculates(b->caption()))
                buttons << b->caption();
        if (!buttons.isEmpty())
            out.emplace_back(w, buttons);
    }
    return out;
}

// Windows of the building calculation (envelope and measures) whose records are made
// apart from the systems analysis: each is named here until it keeps its record.
const QSet<QString>& buildingCalculationWindows()
{
    static const QSet<QString> names{"Form5",  "Form9",  "Form11", "Form27", "Form29", "Form32",
                                     "Form34", "Form39", "Form42", "Form47", "Form52", "Form66"};
    return names;
}

TEST(CalculatingWindows, EveryWindowWithACalculatingButtonKeepsARecord)
{
    TestProgram p;
    const auto windows = calculatingWindows(p.program());
    // The heating, ventilation, hot-water and equipment windows among them at least.
    EXPECT_GT(windows.size(), 25u);
    QStringList without;
    for (const auto& [w, buttons] : windows) {
        if (!kv::CalculationRecord::of(*w).empty() || buildingCalculationWindows().contains(w->name()))
            continue;
        without << QStringLiteral("%1 «%2»: %3").arg(w->name(), w->caption(), buttons.join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(without.isEmpty()) << without.join(QLatin1Char('\n')).toStdString();
}

// The windows set apart above are named only while they calculate and keep no record:
// one that has its record is struck from the list, so the list never hides a window.
TEST(CalculatingWindows, TheWindowsSetApartStillKeepNoRecord)
{
    TestProgram p;
    QSet<QString> calculatingWithout;
    for (const auto& [w, buttons] : calculatingWindows(p.program()))
        if (kv::CalculationRecord::of(*w).empty())
            calculatingWithout.insert(w->name());
    for (const QString& name : buildingCalculationWindows())
        EXPECT_TRUE(calculatingWithout.contains(name)) << name.toStdString() << ": strike it from the list";
}

} // namespace
