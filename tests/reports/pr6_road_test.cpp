// The report of a measure reached the way an auditor reaches it: the sample object's
// building calculation, the measures list, the technical-economic window, its
// "Отчеты", the measure's button, the general report; saved, and made again after a
// restart with the same numbers.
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
#include "tests/reports/report_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// The lines of the measure-6 document that carry its numbers.
QStringList numberLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split('\n'))
        if (line.contains(QRegularExpression("[0-9]")))
            out << line;
    return out;
}

const QString kTitle = QStringLiteral("Мероприятие 6 Термостатические регуляторы");

} // namespace

TEST(ReportRoad, MeasureSixFromTheSampleObjectIntoTheGeneralReport)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox4,
                            list.CheckBox6}) {
        if (b->visible() && b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    }
    if (!list.CheckBox5->checked()) {
        ASSERT_TRUE(list.CheckBox5->userClick());
    }
    type(*list.Edit8, "0,9");
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8); // "Далее"
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    type(*teo.row(6).cost, "120");
    click(*teo.Button3);
    click(*teo.Button9); // "Отчеты"
    TForm52& w = prog.form52();
    ASSERT_TRUE(w.visible());
    for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(w.measureButton(m)->enabled(), m == 6) << m;
    p.messages().clear();
    click(*w.Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString first = readText(p.path("Doc/" + kTitle + ".rtf"));
    EXPECT_TRUE(first.contains("Объект: Школа № 1 (образец)")) << first.toStdString();
    EXPECT_TRUE(first.contains("Тариф на тепловую энергию: 1480 руб./Гкал"));
    EXPECT_TRUE(first.contains("Затраты на внедрение: 120 тыс. руб."));
    EXPECT_TRUE(first.contains("отопительных приборов: 0,9"));
    EXPECT_TRUE(first.contains("с учетом роста тарифов: " + teo.row(6).payback->text() + " лет"));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/6.rtf")));
    // "Анализ": the consumption analysis runs unseen and gives its document.
    click(*w.Button10);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(prog.form42().visible());
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.rtf")));
    click(*w.Button2);
    EXPECT_FALSE(w.visible());

    // The general report offers and collects the section.
    click(*teo.Button10);
    TForm53& general = prog.form53();
    ASSERT_TRUE(general.CheckBox7->enabled());
    EXPECT_TRUE(general.CheckBox3->enabled());
    EXPECT_FALSE(general.CheckBox11->enabled());
    ASSERT_TRUE(general.CheckBox7->userClick());
    click(*general.Button2);
    EXPECT_TRUE(readText(p.path("Doc/Отчет.rtf")).contains("отопительных приборов: 0,9"));
    click(*general.Button1);

    // "Выход" saves; another day the same object gives the same document.
    click(*teo.Button2);
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2); // "ДА"
    p.restart();
    p.messages().clear();
    walkToMeasuresList(p);
    TForm12& again = p.program().form12();
    ASSERT_TRUE(again.visible());
    EXPECT_TRUE(again.CheckBox5->checked());
    click(*again.Button8);
    TForm15& teo2 = p.program().form15();
    ASSERT_TRUE(teo2.visible());
    EXPECT_EQ(teo2.Edit1->text(), "1480");
    EXPECT_EQ(teo2.row(6).cost->text(), "120");
    click(*teo2.Button9);
    QFile::remove(p.path("Doc/" + kTitle + ".rtf"));
    click(*p.program().form52().Button4);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(numberLines(readText(p.path("Doc/" + kTitle + ".rtf"))), numberLines(first));
}
