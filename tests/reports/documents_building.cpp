// The reports of the report-documents window on the sample object: its building
// calculation walked through to the measures list, every measure the list offers
// ticked and costed, then every button of the window.
#include "app/saf.h"
#include "envelope/adp.h"
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "tests/reports/documents_support.h"
#include "tests/support/roads.h"

#include <QDir>
#include <QFile>

using namespace kvtest;

QString doctest_::keep(TestProgram& p, const QString& relative, const QString& folder, const QString& name)
{
    const QString from = p.path(relative);
    const QString to = folder + "/" + name + ".rtf";
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        ADD_FAILURE() << "no document " << relative.toStdString();
        return {};
    }
    return to;
}

QStringList doctest_::buildingReports(const QString& folder)
{
    TestProgram p;
    Program& prog = p.program();
    walkToMeasuresList(p);
    TForm12& list = prog.form12();
    EXPECT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox4,
                            list.CheckBox5, list.CheckBox6}) {
        if (b->visible() && b->enabled() && !b->checked()) {
            EXPECT_TRUE(b->userClick());
        }
    }
    type(*list.Edit8, "0,9");
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8); // "Далее"
    TForm15& teo = prog.form15();
    EXPECT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    for (int r = 1; r <= 7; ++r)
        type(*teo.row(r).cost, QString::number(40 + 20 * r));
    click(*teo.Button3);
    click(*teo.Button9); // "Отчеты"
    TForm52& w = prog.form52();
    EXPECT_TRUE(w.visible());
    p.messages().clear();
    QStringList expected{"Классификация", "Расчет", "Анализ", "Отчет по мероприятиям"};
    for (kv::Button* b : {w.Button8, w.Button9, w.Button10, w.Button7}) {
        click(*b);
        EXPECT_TRUE(p.messages().empty()) << b->caption().toStdString() << ": "
                                          << p.messages().texts().join("|").toStdString();
        p.messages().clear();
    }
    for (int m = 1; m <= 7; ++m) {
        kv::Button* b = w.measureButton(m);
        // The screens save nothing on the sample object: their report rightly refuses.
        if (!b->enabled() || (m == 7 && pv().measureSavings.reflectiveFilm == 0))
            continue;
        const QStringList before = QDir(p.path("Doc")).entryList({"*.rtf"}, QDir::Files);
        click(*b);
        EXPECT_TRUE(p.messages().empty()) << b->caption().toStdString() << ": "
                                          << p.messages().texts().join("|").toStdString();
        p.messages().clear();
        for (const QString& name : QDir(p.path("Doc")).entryList({"*.rtf"}, QDir::Files))
            if (!before.contains(name))
                expected << QFileInfo(name).completeBaseName();
    }
    EXPECT_GE(expected.size(), 9) << "measures reported: " << expected.join("|").toStdString();
    // The general report of every section made, as the auditor assembles it last.
    click(*teo.Button10); // "Общий отчет"
    TForm53& general = prog.form53();
    EXPECT_TRUE(general.visible());
    for (kv::CheckBox* box : {general.CheckBox1, general.CheckBox3, general.CheckBox11, general.CheckBox10,
                              general.CheckBox4, general.CheckBox5, general.CheckBox6, general.CheckBox7,
                              general.CheckBox8, general.CheckBox9})
        if (box->enabled() && !box->checked()) {
            EXPECT_TRUE(box->userClick());
        }
    click(*general.Button2); // "Отчет"
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    expected << "Отчет";
    QStringList out;
    for (const QString& name : expected)
        out << keep(p, "Doc/" + name + ".rtf", folder, name);
    return out;
}
