// The shipped templates keep the template rule; the rule's check itself catches what
// it must; a filled template opens in LibreOffice.
#include "reports/fill.h"
#include "reports/otc.h"
#include "tests/reports/report_fixtures.h"
#include "tests/support/report_templates.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// The example template's script: every kind of step once.
ReportScript exampleScript()
{
    // Each expected text in the example test follows from these numbers: 3456.789 to one digit
    // shows as "3456,8" and 0.35678 to three as "0,357"; 120.25, 110.06 and 90 show as "120,2",
    // "110,1" and "90".
    return {
        ReportStep::marker("1*", "Школа № 1 (образец)"),
        ReportStep::marker("2*", ReportValue::rounded(3456.789, 1, kv::RoundRule::Double)),
        ReportStep::marker("3*", ReportValue::rounded(0.35678, 3, kv::RoundRule::Double)),
        ReportStep::table("4*",
                          {{"январь", ReportValue::rounded(120.25, 1, kv::RoundRule::Double), ReportValue::number(118.4)},
                           {"февраль", ReportValue::rounded(110.06, 1, kv::RoundRule::Double), ReportValue::number(101)},
                           {"март", ReportValue::rounded(90, 1, kv::RoundRule::Double), ReportValue::number(95.5)}},
                          {ReportOp::home()}),
        ReportStep::list("5*", {{"", {"Автоматизация теплового узла", "Установка термостатических регуляторов"}}}),
        ReportStep::picture("6*", "b", {ReportOp::home()}),
        ReportStep::marker("7*", ReportValue::rounded(123.456, 1, kv::RoundRule::Double)),
    };
}

QString sourceFile(const QString& relative)
{
    // The shipped templates are read in place under the source folder, so the test checks the
    // files that ship and not a copy a test program may have changed.
    return QStringLiteral(KV_SOURCE_DIR) + "/" + relative;
}

} // namespace

TEST(ShippedTemplates, TitlePagesHoldTheObjectNameMarker)
{
    // The object's name, then what the report holds.
    const ReportScript title = {ReportStep::marker("1*", ""), ReportStep::marker("2*", "")};
    // Each of the three template sets must carry both title markers, in order, in its own fot.rtf.
    for (const char* path : {"form/fot.rtf", "Form1/fot.rtf", "Form2/fot.rtf"})
        EXPECT_TRUE(templateMatches(sourceFile(path), title));
    // The sets differ in their base size: 14 pt and 12 pt Times New Roman.
    EXPECT_TRUE(readBytes(sourceFile("Form1/fot.rtf")).contains("\\fs28"));
    EXPECT_TRUE(readBytes(sourceFile("Form2/fot.rtf")).contains("\\fs24"));
    // RTF gives sizes in half-points, so \fs28 is 14 pt and \fs24 is 12 pt; Form2 is checked both
    // ways, so a 12 pt set that still held a 14 pt size anywhere fails.
    EXPECT_FALSE(readBytes(sourceFile("Form2/fot.rtf")).contains("\\fs28"));
    EXPECT_TRUE(readBytes(sourceFile("form/fot.rtf")).contains("Times New Roman"));
}

TEST(ShippedTemplates, ExampleTemplateMatchesItsScriptAndFills)
{
    TestProgram p;
    // The file in the test program's form/ is the copy TestProgram made of the shipped folder, so
    // this checks the shipped example against its script.
    EXPECT_TRUE(templateMatches(p.path("form/primer.rtf"), exampleScript()));

    writePicture(p, "b", {200, 100});
    kv::Form host("Host");
    auto* list = new kv::ListBox(&host, "ListBox1");
    const QString path = FillReportTemplate({"primer.rtf", "Пример.rtf", "P", "Пример", false, exampleScript()}, *list);
    const QString text = readText(path);
    for (const QString& expected :
         QStringList{"Объект: Школа № 1 (образец)", "Отапливаемая площадь: 3456,8 м²", "характеристика: 0,357",
          "январь\t120,2\t118,4", "февраль\t110,1\t101", "март\t90\t95,5", "Автоматизация теплового узла",
          "Установка термостатических регуляторов", "Экономия тепловой энергии: 123,5 Гкал в год"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // No star left anywhere means every marker was replaced and no filled value brought one in.
    EXPECT_FALSE(text.contains('*'));
}

TEST(TemplateCheck, CatchesTemplatesThatBreakTheRule)
{
    TestProgram p;
    // The true flag goes with 2*, the marker the cases expect alone in a table cell; the other two
    // stand in running text.
    const std::vector<TemplateMarker> script = {{"1*", false}, {"2*", true}, {"3*", false}};
    struct Case {
        const char* what;
        QString body;
        bool ok;
    };
    // Braces that only group text, as in {1*}, leave the marker whole and pass; {\b 1}* splits it
    // across a formatting change and fails, as does 11*, which contains 1* but is a longer marker.
    const std::vector<Case> cases = {
        {"as it should be", par("A {1*}") + row({"2*", ""}) + par("B 3*"), true},
        {"out of order", par("A 3*") + row({"2*", ""}) + par("B 1*"), false},
        {"missing marker", par("A 1*") + row({"2*", ""}), false},
        {"marker twice", par("A 1* 1*") + row({"2*", ""}) + par("B 3*"), false},
        {"stray star", par("A 1*") + row({"2*", ""}) + par("B 3* и *"), false},
        {"part of a longer marker", par("A 11*") + row({"2*", ""}) + par("B 3*"), false},
        {"split over runs", par("A {\\b 1}*") + row({"2*", ""}) + par("B 3*"), false},
        {"table marker outside a cell", par("A 1*") + par("2*") + par("B 3*"), false},
        {"table marker not alone in its cell", par("A 1*") + row({"x 2*", ""}) + par("B 3*"), false},
    };
    // The same file is rewritten for each case, so each check sees only that case's body.
    for (const Case& c : cases) {
        writeTemplate(p, "check.rtf", c.body);
        EXPECT_EQ(bool(templateMatches(p.path("form/check.rtf"), script)), c.ok) << c.what;
    }
    // A template that does not exist never matches.
    EXPECT_FALSE(templateMatches(p.path("form/none.rtf"), script));
}

TEST(LibreOffice, FilledReportConvertsToPdf)
{
    QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("libreoffice");
    // Without a converter the test is skipped rather than failed.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";

    TestProgram p;
    writePicture(p, "b", {300, 150}, Qt::darkGreen);
    kv::Form host("Host");
    auto* list = new kv::ListBox(&host, "ListBox1");
    const QString report = FillReportTemplate({"primer.rtf", "", "K", "Пример", false, exampleScript()}, *list);
    // The title's value for 1* itself holds the text 2*, so the title must still convert when a
    // filled value looks like a later marker.
    const QString title = FillReportTemplate({"fot.rtf", "", "", "Титул", false, {ReportStep::marker("1*", "Школа 2*"), ReportStep::marker("2*", "пример.")}}, *list);
    // The general report: the title page and the example as its one section.
    TForm53& general = p.program().form53();
    general.showWithExistingSections();
    ASSERT_TRUE(general.CheckBox1->userClick());
    ASSERT_TRUE(general.Button2->userClick());
    // An empty message list means the assembly raised nothing; on failure the last message is
    // printed.
    ASSERT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString assembled = p.path("Doc/Отчет.rtf");

    // A fresh user profile keeps the converter apart from the user's own profile; both folders are
    // removed when the test ends.
    QTemporaryDir profile;
    QTemporaryDir out;
    ASSERT_TRUE(profile.isValid() && out.isValid());
    for (const QString& document : {report, title, assembled}) {
        QProcess soffice;
        soffice.start(office, {"-env:UserInstallation=file://" + profile.path(), "--headless", "--norestore",
                               "--convert-to", "pdf", "--outdir", out.path(), document});
        // Thirty seconds to start and ten minutes to finish; a converter that hangs is killed and
        // waited for, so it does not outlive the test.
        ASSERT_TRUE(soffice.waitForStarted(30000));
        if (!soffice.waitForFinished(600000)) {
            soffice.kill();
            soffice.waitForFinished();
            FAIL() << "LibreOffice did not finish converting " << document.toStdString();
        }
        // completeBaseName drops only the last suffix, so Doc/Отчет.rtf becomes Отчет.pdf in the
        // output folder.
        const QString pdf = out.path() + "/" + QFileInfo(document).completeBaseName() + ".pdf";
        ASSERT_TRUE(QFileInfo::exists(pdf)) << soffice.readAllStandardError().toStdString();
        const QByteArray bytes = readBytes(pdf);
        // A PDF starts with its %PDF header; more than 1000 bytes asks for more than a bare
        // header.
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_GT(bytes.size(), 1000);
    }
}
