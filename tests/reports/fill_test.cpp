// The report procedure on tiny templates: markers, numbers, tables, lists, pictures,
// the saves and the open-document check.
#include "reports/fill.h"
#include "tests/reports/report_fixtures.h"

#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

// A window's hidden open-document list.
struct ListHost {
    kv::Form form{"Host"};
    kv::ListBox* list = new kv::ListBox(&form, "ListBox1");
};

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return {};
}

// One line per paragraph or table row (cells joined by tabs) of a saved document.
QStringList linesOf(const QString& path)
{
    return readText(path).split('\n');
}

const QChar kPictureChar(0xFFFC);

} // namespace

TEST(ReportValues, NumbersAreWrittenStoredOrRounded)
{
    struct Case {
        ReportValue value;
        QString text;
    };
    const std::vector<Case> cases = {
        {ReportValue::rounded(12.25, 1, kv::RoundRule::Double), "12,2"},  // a "tie" just below the half
        {ReportValue::rounded(12.35, 1, kv::RoundRule::Double), "12,3"},
        {ReportValue::rounded(12.36, 1, kv::RoundRule::Double), "12,4"},
        {ReportValue::rounded(2.05, 1, kv::RoundRule::Double), "2"},      // no trailing zeros
        {ReportValue::rounded(0.2025, 3, kv::RoundRule::Double), "0,203"},
        {ReportValue::rounded(1234.5678, 2, kv::RoundRule::Double), "1234,57"},
        {ReportValue::number(1.234567), "1,234567"}, // a stored value keeps its digits
        {ReportValue::number(0.1 + 0.2), "0,3"},     // at most 15 significant digits
        {ReportValue::number(-0.0), "0"},
        {ReportValue::number(1500000), "1500000"},
        {ReportValue::text("отсутствует"), "отсутствует"},
        {ReportValue("Школа 2*"), "Школа 2*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toText(), c.text);
    EXPECT_TRUE(ReportValue::rounded(12.25, 1, kv::RoundRule::Double).isNumber());
    EXPECT_DOUBLE_EQ(ReportValue::rounded(12.25, 1, kv::RoundRule::Double).numberValue(), 12.2);
    EXPECT_FALSE(ReportValue("1,5").isNumber());
}

TEST(ReportFill, PlainMarkersAreFoundAcrossRunsAndReplacedInOrder)
{
    TestProgram p;
    // "1*" split over a bold and an italic run; "2*" in the middle of a sentence.
    writeTemplate(p, "t.rtf",
                  par("Объект: {\\b 1}{\\i *}") + par("Площадь {2*} м2, объем {3*} м3") + par("Конец"));
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "Тест.rtf", "X", "Тест", false,
         {ReportStep::marker("1*", "Школа"), ReportStep::marker("2*", ReportValue::rounded(1234.5678, 1, kv::RoundRule::Double)),
          ReportStep::marker("3*", ReportValue::number(5000.125))}},
        *host.list);
    EXPECT_EQ(path, p.path("Doc/Тест.rtf"));
    EXPECT_EQ(linesOf(path).mid(0, 3), (QStringList{"Объект: Школа", "Площадь 1234,6 м2, объем 5000,125 м3", "Конец"}));
    // The value keeps the formatting of the marker's first character.
    EXPECT_TRUE(readBytes(path).contains("\\b"));
    EXPECT_TRUE(p.messages().empty());
}

TEST(ReportFill, AWrittenValueIsNeverTakenForALaterMarker)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("Объект: 1*") + par("Этажность: 2*") + par("Год: 21*"));
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "", "", "Тест", false,
         {ReportStep::marker("1*", "Школа 2*"), ReportStep::marker("2*", ReportValue::number(3)),
          ReportStep::marker("21*", "1*")}},
        *host.list);
    EXPECT_EQ(linesOf(path).mid(0, 3), (QStringList{"Объект: Школа 2*", "Этажность: 3", "Год: 1*"}));
}

TEST(ReportFill, AMissingMarkerStopsTheReportBeforeAnythingIsSaved)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("Объект: 1*") + par("Конец 3*"));
    writeFile(p.path("Doc/Тест.rtf"), "earlier document");
    ListHost host;
    const ReportDescription report{"t.rtf", "Тест.rtf", "X", "Тест", false,
                                   {ReportStep::marker("1*", "Школа"), ReportStep::marker("2*", "два"),
                                    ReportStep::marker("3*", "три")}};
    const QString error = errorOf([&] { FillReportTemplate(report, *host.list); });
    EXPECT_TRUE(error.contains("\"2*\"")) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators("form/t.rtf"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.path("form/X.rtf")));
    EXPECT_EQ(readBytes(p.path("Doc/Тест.rtf")), "earlier document");
    EXPECT_TRUE(kv::lastOpenedDocument() != p.path("Doc/Тест.rtf"));

    // Run by the user, the message is shown and nothing else happens.
    p.messages().clear();
    EXPECT_FALSE(kv::runUserAction([&] { FillReportTemplate(report, *host.list); }));
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_EQ(p.messages().last(), error);
}

TEST(ReportFill, AMissingTemplateOrPictureStopsWithTheFileNamed)
{
    TestProgram p;
    ListHost host;
    EXPECT_TRUE(errorOf([&] { FillReportTemplate({"net.rtf", "", "X", "Тест", false, {}}, *host.list); })
                    .contains("net.rtf"));
    writeTemplate(p, "t.rtf", par("Рисунок: 1*"));
    EXPECT_TRUE(errorOf([&] {
                    FillReportTemplate({"t.rtf", "", "X", "Тест", false, {ReportStep::picture("1*", "kp9")}}, *host.list);
                }).contains("kp9.bmp"));
    EXPECT_FALSE(QFileInfo::exists(p.path("form/X.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Тест.rtf")));
}

TEST(ReportFill, TableBlockGrowsARowForEachRecord)
{
    TestProgram p;
    writeTemplate(p, "t.rtf",
                  par("Слои") + row({"Материал", "Толщина", "R"}) + row({"1*", "", ""}) + par("Итого: 2*"));
    const std::vector<std::vector<ReportValue>> layers = {
        {"Кирпич", ReportValue::number(0.51), ReportValue::rounded(0.6543, 2, kv::RoundRule::Double)},
        {"Пенополистирол", ReportValue::number(0.1), ReportValue::rounded(2.5, 2, kv::RoundRule::Double)},
        {"Штукатурка", ReportValue::number(0.02), ReportValue::rounded(0.0287, 2, kv::RoundRule::Double)},
    };
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "", "", "Тест", false,
         {ReportStep::table("1*", layers, {ReportOp::home()}), ReportStep::marker("2*", ReportValue::number(3.18))}},
        *host.list);
    EXPECT_EQ(linesOf(path).mid(0, 6),
              (QStringList{"Слои", "Материал\tТолщина\tR", "Кирпич\t0,51\t0,65", "Пенополистирол\t0,1\t2,5",
                           "Штукатурка\t0,02\t0,03", "Итого: 3,18"}));
}

TEST(ReportFill, EmptyTableAndEmptyListLeaveNoMarkerBehind)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", row({"1*", ""}) + par("2*") + par("Конец"));
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "", "", "Тест", false, {ReportStep::table("1*", {}), ReportStep::list("2*", {})}}, *host.list);
    EXPECT_FALSE(readText(path).contains('*'));
    EXPECT_TRUE(readText(path).contains("Конец"));
}

TEST(ReportFill, FixedTableIsWalkedColumnByColumn)
{
    TestProgram p;
    // Two value columns of three rows; the marker in the top-left data cell.
    writeTemplate(p, "t.rtf",
                  row({"", "Норматив", "Факт"}) + row({"Стены", "1*", ""}) + row({"Окна", "", ""})
                      + row({"Кровля", "", ""}) + par("После: 2*"));
    ReportCells walk;
    walk.put(ReportValue::rounded(3.1234, 2, kv::RoundRule::Double)).down().put(ReportValue::rounded(0.56, 2, kv::RoundRule::Double)).down();
    walk.put(ReportValue::rounded(4.1, 2, kv::RoundRule::Double)).right().up(2);
    walk.put(ReportValue::number(2.9)).down().put(ReportValue::number(0.44)).down().put(ReportValue::number(3.75)).end();
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "", "", "Тест", false, {ReportStep::cells("1*", walk), ReportStep::marker("2*", "да")}},
        *host.list);
    EXPECT_EQ(linesOf(path).mid(0, 5), (QStringList{"\tНорматив\tФакт", "Стены\t3,12\t2,9", "Окна\t0,56\t0,44",
                                                    "Кровля\t4,1\t3,75", "После: да"}));
}

TEST(ReportFill, ListBlockAndPictureMarkers)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("Насосы:") + par("1*") + par("График:") + par("2*") + par("Конец 3*"));
    writePicture(p, "pn1");
    writePicture(p, "pn2", {20, 20}, Qt::blue);
    writePicture(p, "bb");
    const std::vector<ReportListEntry> pumps = {
        {"pn1", {"Насос Grundfos 1", "Питание 220 В"}},
        {"pn2", {"Насос Wilo 2", "Питание 380 В"}},
        {"", {"Без рисунка"}},
    };
    ListHost host;
    const QString path = FillReportTemplate({"t.rtf", "", "", "Тест", false,
                                             {ReportStep::list("1*", pumps), ReportStep::picture("2*", "bb"),
                                              ReportStep::marker("3*", ReportValue::number(1))}},
                                            *host.list);
    const QStringList lines = linesOf(path);
    const QStringList expected = {"Насосы:", QString(kPictureChar), "Насос Grundfos 1", "Питание 220 В",
                                  QString(kPictureChar), "Насос Wilo 2", "Питание 380 В", "Без рисунка", "",
                                  "График:", QString(kPictureChar), "Конец 1"};
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(readBytes(path).count("\\pict"), 3);
}

TEST(ReportFill, StepsRunInOrderWithPreparationsBetweenThem)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("1*") + par("2*"));
    ListHost host;
    const QString path = FillReportTemplate(
        {"t.rtf", "", "", "Тест", false,
         {ReportStep::marker("1*", "первый"), ReportStep::run([&] { writePicture(p, "late"); }),
          ReportStep::picture("2*", "late")}},
        *host.list);
    EXPECT_EQ(readBytes(path).count("\\pict"), 1);
}

TEST(ReportSaves, SectionCopyDocumentAndWorkingCopy)
{
    struct Case {
        bool settingsFile;
        bool workCopy;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.settingsFile << c.workCopy);
        TestProgram p(ProgramOptions{c.settingsFile});
        writeTemplate(p, "t.rtf", par("Объект: 1*"));
        ListHost host;
        const QString path = FillReportTemplate(
            {"t.rtf", "Анализ.rtf", "A", "Анализ", c.workCopy, {ReportStep::marker("1*", "Школа")}}, *host.list);
        const QString section = p.path("form/A.rtf");
        const QString document = p.path("Doc/Анализ.rtf");
        const QString workCopy = p.workFolder() + "/Doc/Анализ.rtf";
        ASSERT_TRUE(QFileInfo::exists(section));
        ASSERT_TRUE(QFileInfo::exists(document));
        EXPECT_EQ(readBytes(section), readBytes(document));
        EXPECT_EQ(readText(document).split('\n').first(), "Объект: Школа");
        const bool copied = c.settingsFile && c.workCopy;
        EXPECT_EQ(QFileInfo::exists(workCopy), copied);
        if (copied) {
            EXPECT_EQ(readBytes(workCopy), readBytes(document));
        }
        // The user gets the last file written.
        EXPECT_EQ(path, copied ? workCopy : document);
        EXPECT_EQ(kv::lastOpenedDocument(), path);
        // The template itself is untouched.
        EXPECT_TRUE(readText(p.path("form/t.rtf")).contains("1*"));
    }
}

// The main window's status line names the report and its folder; a desktop without a
// program for RTF documents gets a message naming the file, which stays written.
TEST(ReportSaves, TheStatusLineNamesTheReportAndAMessageWhatCouldNotBeOpened)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("Объект: 1*"));
    ListHost host;
    const ReportDescription report{"t.rtf", "", "A", "Анализ", false, {ReportStep::marker("1*", "Школа")}};
    const QString document = p.path("Doc/Анализ.rtf");
    const QString note = "«Анализ.rtf» записан в папку " + QDir::toNativeSeparators(p.path("Doc"));
    EXPECT_EQ(FillReportTemplate(report, *host.list), document);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(p.form1().StatusBar1->panelText(1), note);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Потребитель не выбран");

    QFile::remove(document);
    p.form1().StatusBar1->setPanelText(1, "");
    qputenv("KV_NO_EXTERNAL_OPEN", "refuse");
    FillReportTemplate(report, *host.list);
    qunsetenv("KV_NO_EXTERNAL_OPEN");
    EXPECT_EQ(p.messages().texts(), QStringList{"Отчет сохранен в файле " + QDir::toNativeSeparators(document) +
                                                "\rНе удалось открыть его: нет программы для просмотра документов RTF"});
    EXPECT_EQ(p.form1().StatusBar1->panelText(1), note);
    EXPECT_TRUE(QFileInfo::exists(document));
}

TEST(ReportSaves, SettingsFileRemovedSinceStartStopsAfterTheProgramCopies)
{
    TestProgram p(ProgramOptions{true});
    ASSERT_EQ(pv().workFolderConfigured, 1);
    ASSERT_TRUE(QFile::remove(kv::settingsFilePath()));
    writeTemplate(p, "t.rtf", par("1*"));
    ListHost host;
    const QString error = errorOf([&] {
        FillReportTemplate({"t.rtf", "", "A", "Анализ", true, {ReportStep::marker("1*", "x")}}, *host.list);
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.workFolder() + "/Doc/Анализ.rtf"));
}

TEST(ReportSaves, AFailedSaveLeavesNoPartFileAndTheOldDocumentWhole)
{
    TestProgram p(ProgramOptions{true});
    writeTemplate(p, "t.rtf", par("1*"));
    // The working folder's Doc is gone: that save fails, the program's copies stand.
    ASSERT_TRUE(QDir(p.workFolder() + "/Doc").removeRecursively());
    ListHost host;
    EXPECT_FALSE(errorOf([&] {
                     FillReportTemplate({"t.rtf", "", "A", "Анализ", true, {ReportStep::marker("1*", "x")}}, *host.list);
                 }).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
    EXPECT_TRUE(QDir(p.workFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A document name that cannot be written (a folder stands there): the earlier
    // section copy is replaced whole, nothing half-written appears beside it.
    writeFile(p.path("form/B.rtf"), "old section");
    QDir().mkpath(p.path("Doc/Занято.rtf"));
    EXPECT_FALSE(errorOf([&] {
                     FillReportTemplate({"t.rtf", "", "B", "Занято", false, {ReportStep::marker("1*", "y")}}, *host.list);
                 }).isEmpty());
    EXPECT_TRUE(readText(p.path("form/B.rtf")).startsWith("y"));
    for (const QString& f : QDir(p.path("Doc")).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.contains("Занято")) << f.toStdString();
}

TEST(ReportSaves, NamesMustStayInsideTheirFolders)
{
    TestProgram p;
    writeTemplate(p, "t.rtf", par("1*"));
    ListHost host;
    for (const auto& [code, title] : std::vector<std::pair<QString, QString>>{
             {"../X", "Тест"}, {"X", "../../Тест"}, {"X", "a\\b"}, {"X", "C:Тест"}}) {
        EXPECT_FALSE(errorOf([&] {
                         FillReportTemplate({"t.rtf", "", code, title, false, {ReportStep::marker("1*", "x")}}, *host.list);
                     }).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(p.path("X.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.path("Тест.rtf")));
}

TEST(OpenDocuments, ListedFromLockFilesBesideTheDocuments)
{
    TestProgram p(ProgramOptions{true});
    ListHost host;
    EXPECT_TRUE(ReportMayStart(*host.list, "Анализ.rtf"));
    EXPECT_EQ(host.list->items(), QStringList{"Ни один документ не открыт"});

    lockDocument(p.path("Doc"), "Классификация.rtf");
    lockDocument(p.path("form"), "K.rtf");
    lockDocument(p.workFolder() + "/Doc", "Расчет.rtf");
    writeFile(p.path("Doc/.~lock.#"), "");      // no name: not a document
    writeFile(p.path("Doc/~lock.Анализ.rtf#"), ""); // not a lock file
    EXPECT_TRUE(ReportMayStart(*host.list, "Анализ.rtf"));
    EXPECT_EQ(host.list->items(), (QStringList{"K.rtf", "Классификация.rtf", "Расчет.rtf"}));
    EXPECT_TRUE(p.messages().empty());
}

TEST(OpenDocuments, TheSameDocumentOpenStopsTheReportWithAMessageForEachCopy)
{
    TestProgram p(ProgramOptions{true});
    writeTemplate(p, "t.rtf", par("1*"));
    const ReportDescription report{"t.rtf", "Анализ.rtf", "A", "Анализ", true, {ReportStep::marker("1*", "x")}};
    ListHost host;

    lockDocument(p.path("Doc"), "Анализ.rtf");
    EXPECT_EQ(FillReportTemplate(report, *host.list), "");
    EXPECT_EQ(p.messages().texts(), QStringList{kSameDocumentOpen});
    EXPECT_EQ(kSameDocumentOpen,
              "Попытка открыть один файл дважды\rНеобходимо закрыть Word для исключения ошибок\rи проделать операцию повторно");

    lockDocument(p.workFolder() + "/Doc", "Анализ.rtf");
    p.messages().clear();
    EXPECT_EQ(FillReportTemplate(report, *host.list), "");
    EXPECT_EQ(p.messages().texts(), (QStringList{kSameDocumentOpen, kSameDocumentOpen}));
    EXPECT_FALSE(QFileInfo::exists(p.path("form/A.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
    EXPECT_FALSE(QFileInfo::exists(p.workFolder() + "/Doc/Анализ.rtf"));

    // Closed again (the lock files gone): the report is made.
    QFile::remove(p.path("Doc/.~lock.Анализ.rtf#"));
    QFile::remove(p.workFolder() + "/Doc/.~lock.Анализ.rtf#");
    p.messages().clear();
    EXPECT_EQ(FillReportTemplate(report, *host.list), p.workFolder() + "/Doc/Анализ.rtf");
    EXPECT_TRUE(p.messages().empty());

    // A report without a check name is not stopped by an open document.
    lockDocument(p.path("Doc"), "Анализ.rtf");
    ReportDescription unchecked = report;
    unchecked.checkName.clear();
    EXPECT_FALSE(FillReportTemplate(unchecked, *host.list).isEmpty());
    EXPECT_TRUE(p.messages().empty());
}
