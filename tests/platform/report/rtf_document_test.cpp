/*
 * Tests RtfDocument end to end. Files are loaded and saved with Russian error messages, markers
 * are filled through a selection and the result saved, and a save that fails part-way leaves the
 * old file and no temporary one. It also covers append, which merges another document's fonts,
 * colours and styles into the target's tables, renumbers every reference and makes each added
 * section start a page. The fixtures come from rtf_fixtures.h plus the titlePage and section
 * sources defined below; the page count is checked only when LibreOffice is present to convert the
 * result to PDF.
 */
#include "platform/report/rtf_document.h"
#include "platform/text/program_error.h"
#include "tests/support/file_size_limit.h"
#include "rtf_fixtures.h"
#include "rtf_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>


using namespace kv;
using rtftest::par;
using rtftest::row;

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns the ProgramError message, or an empty string when nothing is thrown, so EXPECT_EQ shows
// the actual message; other exceptions escape and fail the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return {};
}

// std::get throws if the block is not a paragraph, which fails the test instead of reading the
// wrong kind of block.
const rtf::Paragraph& para(const RtfDocument& d, int section, int block)
{
    return std::get<rtf::Paragraph>(d.model().sections[section].blocks[block]);
}

} // namespace

// ---- Load and save ------------------------------------------------------------------

TEST(RtfDocumentFiles, LoadErrorsNameTheFileInRussian)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString missing = tmp.filePath("otch1.rtf");
    EXPECT_EQ(errorOf([&] { RtfDocument::load(missing); }),
              QString(u"Файл \"%1\" не найден"_qs).arg(QDir::toNativeSeparators(missing)));
    const QString bad = tmp.filePath("bad.rtf");
    // Content that does not begin as RTF gets the not-RTF message, not a parse error.
    writeFile(bad, "PK\x03\x04 not rtf");
    EXPECT_EQ(errorOf([&] { RtfDocument::load(bad); }),
              QString(u"Файл \"%1\" не является документом RTF"_qs).arg(QDir::toNativeSeparators(bad)));
    // A folder given as the file is reported as not found.
    EXPECT_EQ(errorOf([&] { RtfDocument::load(tmp.path()); }),
              QString(u"Файл \"%1\" не найден"_qs).arg(QDir::toNativeSeparators(tmp.path())));
}

TEST(RtfDocumentFiles, LoadFillSaveLoadKeepsTheDocument)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    writeFile(tmp.filePath(u"шаблон.rtf"_qs), fixtures::word);
    RtfDocument d = RtfDocument::load(tmp.filePath(u"шаблон.rtf"_qs));
    auto s = d.selection();
    // find moves the selection onto the marker; homeKey between the two searches sends it back to
    // the start so 3* is found wherever it lies.
    ASSERT_TRUE(s.find("1*"));
    s.setText(u"Детский сад № 3"_qs);
    s.homeKey();
    ASSERT_TRUE(s.find("3*"));
    // Written with a comma as the decimal separator, giving 2756,25 in the text checked below.
    s.setNumber(2756.25);
    s.endKey();
    // The .rtf extension is added when the name lacks it, and the path actually written is
    // returned.
    const QString saved = d.saveAs(tmp.filePath(u"Отчет"_qs));
    EXPECT_TRUE(saved.endsWith(u"Отчет.rtf"_qs));
    const RtfDocument back = RtfDocument::load(saved);
    EXPECT_EQ(back.plainText(), QString(fixtures::wordText).replace("1*", u"Детский сад № 3"_qs).replace("3*", "2756,25"));
    EXPECT_EQ(back.model().sections, d.model().sections);
    EXPECT_EQ(back.model().fonts, d.model().fonts);
    // a name that already has the extension keeps it
    EXPECT_EQ(d.saveAs(tmp.filePath("K.RTF")), tmp.filePath("K.RTF"));
    EXPECT_TRUE(QFile::exists(tmp.filePath("K.RTF")));
}

TEST(RtfDocumentFiles, FailedSaveLeavesNoHalfWrittenFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    RtfDocument d = RtfDocument::fromRtf(fixtures::word);
    // Two hundred copies make the document far larger than the 4096-byte limit set below.
    for (int i = 0; i < 200; ++i)
        d.append(RtfDocument::fromRtf(fixtures::libreOffice)); // well over the limit below

    // the folder does not exist
    const QString nowhere = tmp.filePath("no/such/folder/M.rtf");
    EXPECT_EQ(errorOf([&] { d.save(nowhere); }),
              QString(u"Не удалось сохранить файл %1: файл или папка не найдены"_qs).arg(QDir::toNativeSeparators(nowhere)));
    EXPECT_FALSE(QFile::exists(nowhere));

    // the disk refuses the write half-way (a file size limit stands for a full disk):
    // the older file under the name stays as it was, and no temporary file is left
    const QString path = tmp.filePath("M.rtf");
    writeFile(path, "{\\rtf1 old}");
    QString err;
    {
        // The limit lasts only for this block, so the later save runs without it.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        err = errorOf([&] { d.save(path); });
    }
    // The reason in Russian, not the "Unknown error" a short write leaves in Qt.
    EXPECT_EQ(err, QString(u"Не удалось сохранить файл %1: файл больше, чем допускает диск или система"_qs)
                       .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(readFile(path), "{\\rtf1 old}");
    // Only M.rtf remains in the folder, so no temporary file survived the failed save.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"M.rtf"});

    // without the limit the same save goes through
    d.save(path);
    EXPECT_EQ(RtfDocument::load(path).plainText(), d.plainText());
}

TEST(RtfDocumentFiles, EmptyDocumentIsUsable)
{
    RtfDocument d;
    EXPECT_EQ(d.plainText(), "");
    d.selection().setText(u"Проверка"_qs);
    const RtfDocument back = RtfDocument::fromRtf(d.toRtf());
    EXPECT_EQ(back.plainText(), u"Проверка"_qs);
    // A document built from nothing still writes a font table with exactly one font.
    EXPECT_EQ(back.model().fonts.size(), 1);
}

// ---- Append -------------------------------------------------------------------------

namespace {

// The title page: Times (f0) and Arial (f1), colours auto and red, styles Normal and
// heading 1.
const QByteArray titlePage =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset204 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\snext0\\b\\f1\\fs32 heading 1;}}"
    "\\paperw11906\\paperh16838\\margl1701\n"
    "\\pard\\plain\\s1 {\\b\\f1 Title}\\par}";

// A section: its own numbering of fonts (Courier first, Times second) and colours (blue
// before red), a style the title page lacks and one it has, US Letter paper.
const QByteArray section =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset204 Courier New;}"
    "{\\f1\\froman\\fcharset204 Times New Roman;}}{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f1 Normal;}{\\s1\\sbasedon0\\snext1\\i\\f0\\cf1 Quote;}}"
    "\\paperw12240\\paperh15840\n"
    "\\sectd\\sbknone\\pard\\plain\\s1 {\\f0\\cf1 A}{\\f1\\cf2 B}{C}\\par\n"
    "\\trowd\\clcbpat2\\cellx3000\\pard\\plain\\intbl {\\f1 cell}\\cell\\row\n"
    "\\pard\\plain\\s0 end\\par}";

} // namespace

TEST(RtfDocumentAppend, RemapsFontsColoursAndStyles)
{
    RtfDocument d = RtfDocument::fromRtf(titlePage);
    d.append(RtfDocument::fromRtf(section));
    const rtf::Model& m = d.model();

    // Times is found by name as the target's f0; only Courier is new and takes 2, the next free
    // number after 0 and 1.
    ASSERT_EQ(m.fonts.size(), 3);
    EXPECT_EQ(m.fonts[2].name, "Courier New");
    EXPECT_EQ(m.fonts[2].number, 2);
    EXPECT_TRUE(m.fonts[2].raw.startsWith("{\\f2\\fmodern"));
    ASSERT_EQ(m.colors.size(), 3);
    // Colours are matched by value: the section's red is the target's 1, blue is added as 2, so
    // the section's cf1 and cf2 swap to cf2 and cf1.
    EXPECT_EQ(m.colors[2], "\\red0\\green0\\blue255");
    ASSERT_EQ(m.styles.size(), 3);
    EXPECT_EQ(m.styles[2].name, "Quote");
    // Normal matches by name as s0; Quote is added as s2 and its own \snext1, \f0 and \cf1 become
    // \snext2, \f2 and \cf2.
    EXPECT_EQ(m.styles[2].raw, "{\\s2\\sbasedon0\\snext2\\i\\f2\\cf2 Quote;}");

    ASSERT_EQ(m.sections.size(), 2);
    const rtf::Section& added = m.sections[1];
    // The added section starts a new page in place of its \sbknone, and its \paperw and \paperh
    // become section-level \pgwsxn and \pghsxn.
    EXPECT_TRUE(added.props.contains("\\sbkpage")) << added.props.constData();
    EXPECT_FALSE(added.props.contains("\\sbknone"));
    EXPECT_TRUE(added.props.contains("\\pgwsxn12240\\pghsxn15840")) << "its own paper";
    const rtf::Paragraph& p = para(d, 1, 0);
    EXPECT_EQ(p.props, "\\s2");
    ASSERT_EQ(p.items.size(), 3);
    EXPECT_EQ(p.items[0].fmt, "\\f2\\cf2"); // Courier, blue
    EXPECT_EQ(p.items[1].fmt, "\\f0\\cf1"); // Times, red
    // The run {C} names no font, so it is given the section's \deff0, Courier, under its new
    // number.
    EXPECT_EQ(p.items[2].fmt, "\\f2") << "its default font was Courier";
    const auto& t = std::get<rtf::Table>(added.blocks[1]);
    // The cell shading \clcbpat2, red in the section, follows the colour to 1.
    EXPECT_EQ(t.rows[0].def, "\\clcbpat1\\cellx3000");
    EXPECT_EQ(para(d, 1, 2).props, "\\s0");

    EXPECT_EQ(d.plainText(), "Title\nABC\ncell\nend");
    const RtfDocument back = RtfDocument::fromRtf(d.toRtf());
    EXPECT_EQ(back.model().sections, m.sections);
    EXPECT_EQ(back.model().fonts, m.fonts);
    EXPECT_EQ(back.model().colors, m.colors);

    // a second copy reuses what the first one added
    d.append(RtfDocument::fromRtf(section));
    // Fonts, colours and styles already added are found again, so only a third section is added.
    EXPECT_EQ(d.model().fonts.size(), 3);
    EXPECT_EQ(d.model().colors.size(), 3);
    EXPECT_EQ(d.model().styles.size(), 3);
    EXPECT_EQ(d.model().sections.size(), 3);
}

// A target whose font and style numbers already reach the largest int: the added
// entries take free numbers below it, and every reference follows them.
TEST(RtfDocumentAppend, TakesFreeNumbersAfterTheLargestOne)
{
    // Numbers already at the largest int leave no room above them, so each added entry must take a
    // free number below.
    const QByteArray top =
        "{\\rtf1\\ansi\\ansicpg1251\\deff2147483647{\\fonttbl{\\f2147483647\\froman\\fcharset204 Times New Roman;}"
        "{\\f0\\fswiss\\fcharset204 Arial;}}"
        "{\\stylesheet{\\s2147483647 Normal;}{\\s0 Heading;}}\n"
        "\\pard\\plain\\s2147483647 {\\f2147483647 Title}\\par}";
    RtfDocument d = RtfDocument::fromRtf(top);
    d.append(RtfDocument::fromRtf(section));
    const rtf::Model& m = d.model();
    ASSERT_EQ(m.fonts.size(), 3);
    EXPECT_EQ(m.fonts[2].name, "Courier New");
    // 0 and 2147483647 are taken, so Courier gets 1.
    EXPECT_EQ(m.fonts[2].number, 1);
    EXPECT_TRUE(m.fonts[2].raw.startsWith("{\\f1\\fmodern"));
    ASSERT_EQ(m.styles.size(), 3);
    EXPECT_EQ(m.styles[2].name, "Quote");
    EXPECT_EQ(m.styles[2].number, 1);
    const rtf::Paragraph& p = para(d, 1, 0);
    EXPECT_EQ(p.props, "\\s1");
    ASSERT_EQ(p.items.size(), 3);
    EXPECT_EQ(p.items[0].fmt, "\\f1\\cf1");       // Courier, its new number
    // The target has no colour table, so the section's colours are added in their own order and
    // its cf1 and cf2 stay as they were.
    EXPECT_EQ(p.items[1].fmt, "\\f2147483647\\cf2"); // Times, the target's own
    EXPECT_EQ(d.plainText(), "Title\nABC\ncell\nend");

    // Appended again: the entries are found by name, no third number is taken.
    d.append(RtfDocument::fromRtf(section));
    EXPECT_EQ(d.model().fonts.size(), 3);
    EXPECT_EQ(d.model().styles.size(), 3);
}

TEST(RtfDocumentAppend, EverySectionOfTheAppendedDocumentStartsANewPage)
{
    RtfDocument d = RtfDocument::fromRtf(titlePage);
    d.append(RtfDocument::fromRtf(fixtures::word)); // two sections
    d.append(RtfDocument::fromRtf(fixtures::libreOffice));
    ASSERT_EQ(d.model().sections.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(QString::fromLatin1(d.model().sections[i].props).count("\\sbk"), 1) << i;
    const QByteArray out = d.toRtf();
    EXPECT_TRUE(rtftest::bracesBalance(out));
    EXPECT_EQ(RtfDocument::fromRtf(out).plainText(),
              "Title\n" + fixtures::wordText + "\n" + fixtures::libreOfficeText);

    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: pages not counted";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    d.save(tmp.filePath("report.rtf"));
    QProcess p;
    // A profile inside the temporary folder keeps the conversion away from the user's own
    // LibreOffice settings.
    p.start(soffice, {"-env:UserInstallation=file://" + tmp.filePath("profile"), "--headless", "--convert-to", "pdf",
                      "--outdir", tmp.path(), tmp.filePath("report.rtf")});
    ASSERT_TRUE(p.waitForFinished(600000));
    const QByteArray pdf = readFile(tmp.filePath("report.pdf"));
    // Counts page objects: the lookahead skips /Pages tree nodes, and four pages means each of the
    // four sections began a page.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)")), 4);
}
