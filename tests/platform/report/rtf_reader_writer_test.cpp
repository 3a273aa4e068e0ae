/*
 * Tests the RTF reader, writer and code-page tables through two entry points: rtf::parse and
 * rtf::write on the raw model, and RtfDocument, which wraps them. Decoding cases build small
 * documents with the rtftest helpers doc, par and row and compare the resulting plain text.
 * Structure tests inspect the fonts, styles, sections, paragraphs and tables read from the two
 * fixture documents. Writing tests check that output is 7-bit, that its braces balance, that it
 * reads back into an equal model and that a second write gives identical bytes. One test converts
 * output with an installed soffice and skips itself when none is found.
 */
#include "platform/report/rtf_codepage.h"
#include "platform/report/rtf_document.h"
#include "platform/report/rtf_model.h"
#include "platform/text/program_error.h"
#include "rtf_fixtures.h"
#include "rtf_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace kv;
using rtftest::doc;
using rtftest::par;
using rtftest::row;

namespace {

// Reads the bytes through RtfDocument and returns only its plain text, which the decoding cases
// compare against their expected strings.
QString text(const QByteArray& rtf) { return RtfDocument::fromRtf(rtf).plainText(); }

// std::get throws std::bad_variant_access when the block at that index is a table, so a wrong
// index fails the test instead of reading the wrong kind of block.
const rtf::Paragraph& paragraph(const rtf::Model& m, int section, int block)
{
    return std::get<rtf::Paragraph>(m.sections[section].blocks[block]);
}

// Same lookup for table blocks; the index is into one section's block list, where a whole table
// counts as a single block.
const rtf::Table& table(const rtf::Model& m, int section, int block)
{
    return std::get<rtf::Table>(m.sections[section].blocks[block]);
}

} // namespace

// ---- Text decoding ----------------------------------------------------------------

struct DecodeCase {
    // Printed by PrintTo as the case's label and, cleaned up, used as the generated test name.
    const char* name;
    QByteArray rtf;
    QString expected;
};

// gtest calls this overload to print a failing parameter; without it the struct would be shown as
// raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsTextAsTheWordProcessorShowsIt)
{
    EXPECT_EQ(text(GetParam().rtf), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeTest,
    ::testing::Values(
        DecodeCase{"hex in cp1251", doc(par("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'b9 \\'a8\\'b8")), u"Привет № Ёё"_qs},
        DecodeCase{"unicode with ? fallback", doc(par("\\u1055?\\u1088?\\u1080?")), u"При"_qs},
        DecodeCase{"unicode with hex fallback", doc(par("\\u1055\\'cf\\u1088\\'f0 x")), u"Пр x"_qs},
        DecodeCase{"uc2 skips two", doc(par("\\uc2\\u1055\\'cf\\'cfx")), u"Пx"_qs},
        DecodeCase{"uc0 skips none", doc(par("\\uc0\\u1055 x")), u"Пx"_qs},
        DecodeCase{"uc is scoped to its group", doc(par("{\\uc2\\u1055??}\\u1088?x")), u"Прx"_qs},
        DecodeCase{"negative unicode", doc(par("\\u-4064?")), QString(QChar(0xF020))},
        DecodeCase{"code page 1251 when none named",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard \\'cf\\'e8\\par}", u"Пи"_qs},
        DecodeCase{"font charset over document page",
                   "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}"
                   "\\pard\\f0 \\'e9 {\\f1 \\'e9}\\par}",
                   u"é й"_qs},
        DecodeCase{"8-bit bytes in the file", doc("\\pard \xcf\xe8\\par"), u"Пи"_qs},
        DecodeCase{"special characters",
                   doc(par("a\\tab b\\line c\\~d\\emdash e\\endash \\{\\}\\\\ \\ldblquote q\\rdblquote")),
                   u"a\tb\vc\u00A0d\u2014e\u2013{}\\ \u201Cq\u201D"_qs},
        DecodeCase{"line breaks in the file are not text", doc("\\pard a\r\nb\nc\\par"), u"abc"_qs},
        DecodeCase{"field shows its result",
                   doc(par("p {\\field{\\*\\fldinst PAGE}{\\fldrslt {\\f1 \\'cf7}}} q")), u"p П7 q"_qs}),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'; "uc is scoped to its group" becomes uc_is_scoped_to_its_group.
        std::string s = info.param.name;
        for (auto& c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

TEST(CodePage, Cp1251TableMatchesTheStandardAndEncodesBack)
{
    // Qt's decoder is the reference; if it has no windows-1251 codec, isValid() is false and only
    // the encode-back check runs.
    QStringDecoder icu("windows-1251");
    // Each byte of the upper half must decode and then encode back to itself, which also means no
    // two bytes of the 1251 table map to the same character.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QChar c = rtf::decodeByte(1251, static_cast<unsigned char>(b));
        // Byte 0x98 is left out of the comparison with the reference decoder but still has to
        // encode back to itself.
        if (icu.isValid() && b != 0x98) {
            const char byte = char(b);
            EXPECT_EQ(c, QString(icu.decode(QByteArrayView(&byte, 1))).at(0)) << b;
            // Clears any state the decoder kept from the previous byte, so each byte is decoded on
            // its own.
            icu.resetState();
        }
        EXPECT_EQ(rtf::encodeChar(1251, c), b) << b;
    }
    // encodeChar returns -1 for a character that has no byte in the given page.
    EXPECT_EQ(rtf::encodeChar(1251, QChar(0x00E9)), -1); // é is not in 1251
    // Other pages are tabled too: in 1252, byte 0x80 decodes to U+20AC.
    EXPECT_EQ(rtf::decodeByte(1252, 0x80), QChar(0x20AC));
}

// ---- Structure --------------------------------------------------------------------

TEST(RtfReader, ReadsLibreOfficeDocument)
{
    // Indexes below are positions in the fixture: block 1 of section 0 is the paragraph holding
    // the marker, and block 2 is the table.
    const rtf::Model m = rtf::parse(fixtures::libreOffice);
    EXPECT_EQ(rtf::plainText(m), fixtures::libreOfficeText);
    ASSERT_EQ(m.fonts.size(), 4);
    EXPECT_EQ(m.fonts[3].name, "Liberation Serif");
    EXPECT_EQ(m.colors.size(), 3);
    ASSERT_EQ(m.styles.size(), 2);
    EXPECT_EQ(m.styles[1].number, 20);
    EXPECT_EQ(m.styles[1].name, "Table Contents");

    ASSERT_EQ(m.sections.size(), 1);
    // Section properties are kept as raw RTF text, so the checks are substring matches, including
    // whole destination groups.
    EXPECT_TRUE(m.sections[0].props.contains("\\pgwsxn11906"));
    EXPECT_TRUE(m.sections[0].props.contains("{\\*\\ftnsep\\chftnsep}"));
    // the marker's two characters are two runs with their own formatting
    const auto& marker = paragraph(m, 0, 1);
    ASSERT_EQ(marker.items.size(), 4);
    EXPECT_EQ(marker.items[1].text, "1");
    // A run's fmt is the raw control-word string in effect for it; endsWith pins only its last
    // words.
    EXPECT_TRUE(marker.items[1].fmt.endsWith("\\b\\loch")) << marker.items[1].fmt.constData();
    EXPECT_TRUE(marker.items[2].fmt.contains("\\i")) << marker.items[2].fmt.constData();

    const auto& t = table(m, 0, 2);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].cells.size(), 2);
    EXPECT_TRUE(t.rows[0].def.startsWith("\\trql\\trleft-55"));
    EXPECT_TRUE(t.rows[0].def.endsWith("\\cellx9638"));
    // An empty cell still holds one paragraph with no items; its paragraph-mark formatting is
    // stored separately in markFmt.
    EXPECT_TRUE(t.rows[1].cells[1].paragraphs[0].items.isEmpty());
    EXPECT_EQ(t.rows[1].cells[1].paragraphs[0].markFmt, "\\loch\\rtlch\\afs4\\ltrch\\loch\\fs20\\loch");
    // \intbl is not kept in a cell paragraph's props; the cell nesting in the model already says
    // the paragraph is in a table.
    EXPECT_FALSE(t.rows[0].cells[0].paragraphs[0].props.contains("\\intbl"));
}

TEST(RtfReader, ReadsWordDocument)
{
    const rtf::Model m = rtf::parse(fixtures::word);
    EXPECT_EQ(rtf::plainText(m), fixtures::wordText);
    // \ansicpg sets codePage, and font 1 keeps its \fcharset as the number 204.
    EXPECT_EQ(m.codePage, 1251);
    ASSERT_EQ(m.fonts.size(), 2);
    EXPECT_EQ(m.fonts[1].name, "Arial");
    EXPECT_EQ(m.fonts[1].charset, 204);
    ASSERT_EQ(m.styles.size(), 3);
    EXPECT_EQ(m.styles[0].number, 0);
    EXPECT_EQ(m.styles[1].name, "heading 1");
    EXPECT_EQ(m.styles[2].kind, rtf::Style::Kind::Character);

    ASSERT_EQ(m.sections.size(), 2);
    EXPECT_TRUE(m.sections[0].props.contains("{\\*\\pnseclvl1"));
    EXPECT_TRUE(m.sections[1].props.contains("\\sbkpage"));
    // theme data and latent styles written after the body belong to the header
    QByteArray header;
    // The header is a list of pieces, each with its raw text; joining them lets a single substring
    // check find a group whichever piece holds it.
    for (const auto& p : m.header)
        header += p.raw;
    EXPECT_TRUE(header.contains("{\\*\\themedata 504b0304}"));
    EXPECT_TRUE(header.contains("{\\*\\latentstyles"));
    EXPECT_TRUE(header.contains("\\paperw11906"));
    // The groups written after the body are moved into the header, so the last section keeps only
    // its one paragraph.
    EXPECT_EQ(m.sections[1].blocks.size(), 1);

    // bookmarks take no place in the text; the picture with its fallback takes one
    const auto& marker = paragraph(m, 0, 1);
    EXPECT_EQ(marker.visibleText(), u"Объект: 1*"_qs);
    const auto& picture = paragraph(m, 0, 3);
    // The picture group and its \nonshppict alternative form a single item of width 1, so the
    // picture takes one character position.
    ASSERT_EQ(picture.items.size(), 1);
    EXPECT_EQ(picture.items[0].width, 1);
    EXPECT_TRUE(picture.items[0].raw.contains("\\pngblip"));
    EXPECT_TRUE(picture.items[0].raw.contains("{\\nonshppict"));

    // the row definition given again before \row is the row's
    const auto& t = table(m, 0, 2);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].cells.size(), 3);
    EXPECT_EQ(t.rows[1].cells.size(), 2);
    // \lastrow appears in the second row's definition, showing that the definition repeated before
    // \row replaced the one given at the row's start.
    EXPECT_TRUE(t.rows[1].def.contains("\\lastrow"));
    EXPECT_TRUE(t.rows[0].def.contains("\\trbrdrt\\brdrs\\brdrw10"));
}

TEST(RtfReader, KeepsUnknownDestinationsAndHeaderGroups)
{
    // Unknown \* destinations, in the header and in the body, must come out byte for byte, nested
    // groups and hex escapes included, and add no text.
    const QByteArray src = doc("{\\*\\myheaderthing a {b} c}\\deftab709\n"
                               + par("x{\\*\\mydest keep {nested \\'e0} this}y"));
    const QByteArray out = RtfDocument::fromRtf(src).toRtf();
    EXPECT_TRUE(out.contains("{\\*\\myheaderthing a {b} c}")) << out.constData();
    EXPECT_TRUE(out.contains("{\\*\\mydest keep {nested \\'e0} this}")) << out.constData();
    EXPECT_TRUE(out.contains("\\deftab709"));
    EXPECT_EQ(text(out), "xy");
}

TEST(RtfReader, KeepsSectionPropertiesGivenWithoutSectd)
{
    // \header comes before any \sectd, and \titlepg is written inside a paragraph; both must still
    // reach the output.
    const QByteArray src = doc("{\\header \\pard\\plain head\\par}" + par("body\\titlepg"));
    const QByteArray out = RtfDocument::fromRtf(src).toRtf();
    EXPECT_TRUE(out.contains("{\\header \\pard\\plain head\\par}")) << out.constData();
    EXPECT_TRUE(out.contains("\\titlepg"));
    EXPECT_EQ(text(out), "body");
}

TEST(RtfReader, RejectsWhatIsNotRtf)
{
    // Input that does not open as RTF throws rtf::ParseError, and so does empty input.
    EXPECT_THROW(rtf::parse("hello"), rtf::ParseError);
    EXPECT_THROW(rtf::parse(""), rtf::ParseError);
    // Through RtfDocument the same failure surfaces as ProgramError.
    EXPECT_THROW(RtfDocument::fromRtf("<html></html>"), ProgramError);
    // a truncated file still gives what it holds
    EXPECT_EQ(text("{\\rtf1\\ansi \\pard abc\\par \\pard de"), "abc\nde");
}

TEST(RtfReader, TableEndsAtFirstParagraphOutsideIt)
{
    // Consecutive rows join into one table, and the paragraph "after" closes it, so the final row
    // starts a second table.
    const QByteArray src = doc(par("before") + row({"a", "b"}, {2000, 4000}) + row({"c", "d"}, {2000, 4000})
                               + par("after") + row({"e"}, {3000}));
    const rtf::Model m = rtf::parse(src);
    ASSERT_EQ(m.sections[0].blocks.size(), 5); // para, table(2 rows), para, table, empty para
    EXPECT_EQ(table(m, 0, 1).rows.size(), 2);
    EXPECT_EQ(table(m, 0, 3).rows.size(), 1);
    // Cells are joined by tabs and each row ends in a newline; the trailing newline belongs to the
    // empty paragraph after the last table.
    EXPECT_EQ(rtf::plainText(m), "before\na\tb\nc\td\nafter\ne\n");
}

// ---- Writing ----------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    QByteArray rtf;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// What is written reads back into the same model, so load -> save -> load keeps text,
// formatting and tables; and writing that again gives the same bytes.
TEST_P(RoundTripTest, WriteThenReadKeepsTheModel)
{
    const rtf::Model m1 = rtf::parse(GetParam().rtf);
    const QByteArray out = rtf::write(m1);
    EXPECT_TRUE(rtftest::bracesBalance(out));
    // ASSERT stops at the first byte of 0x80 or above, so every non-ASCII character must have gone
    // out as an escape.
    for (char c : out)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the writer keeps RTF 7-bit";
    const rtf::Model m2 = rtf::parse(out);
    EXPECT_EQ(m2.sections, m1.sections);
    EXPECT_EQ(m2.fonts, m1.fonts);
    EXPECT_EQ(m2.colors, m1.colors);
    EXPECT_EQ(m2.styles, m1.styles);
    EXPECT_EQ(m2.codePage, m1.codePage);
    EXPECT_EQ(rtf::plainText(m2), rtf::plainText(m1));
    // Writing the reread model must give the same bytes, so the output is stable after one round
    // trip.
    EXPECT_EQ(rtf::write(m2), out);
}

// The cases cover both fixtures, a bare {\rtf1} with no body, runs of empty paragraphs, a table
// ending the document, explicit section breaks and a cell with two paragraphs.
INSTANTIATE_TEST_SUITE_P(
    Documents, RoundTripTest,
    ::testing::Values(RoundTripCase{"libreoffice", fixtures::libreOffice}, RoundTripCase{"word", fixtures::word},
                      RoundTripCase{"empty", "{\\rtf1}"},
                      RoundTripCase{"empty_paragraphs", doc(par("") + par("a") + par("") + par(""))},
                      RoundTripCase{"table_last", doc(par("x") + row({"a", "{\\b b}"}, {1000, 2000}))},
                      RoundTripCase{"sections", doc(par("a") + "\\sect\\sectd\\sbkpage " + par("b") + "\\sect "
                                                    + par("c"))},
                      RoundTripCase{"multi_paragraph_cell",
                                    doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\par\\pard\\intbl "
                                        "b\\cell c\\cell\\row" + par("z"))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWriter, WritesCyrillicAsUnicodeWithCp1251Fallback)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("{\\f1 x}")));
    d.selection().find("x");
    d.selection().setText(u"Пример № ё — é"_qs);
    const QByteArray out = d.toRtf();
    EXPECT_TRUE(out.contains("\\u1055\\'cf\\u1088\\'f0")) << out.constData();
    EXPECT_TRUE(out.contains("\\u8470\\'b9"));  // №
    EXPECT_TRUE(out.contains("\\u8212\\'97"));  // —
    EXPECT_TRUE(out.contains("\\u233?"));       // é has no byte in 1251
    EXPECT_EQ(RtfDocument::fromRtf(out).plainText(), u"Пример № ё — é"_qs);
    // a reader that ignores \u still sees Cyrillic through the fallback bytes
    QByteArray stripped = out;
    stripped.replace(QByteArrayLiteral("\\uc1"), QByteArrayLiteral("\\uc0"));
    QByteArray noUnicode;
    for (int i = 0; i < stripped.size(); ++i) {
        if (stripped.mid(i, 2) == "\\u" && i + 2 < stripped.size()
            && (std::isdigit(static_cast<unsigned char>(stripped[i + 2])) || stripped[i + 2] == '-')) {
            i += 2;
            while (i < stripped.size() && (std::isdigit(static_cast<unsigned char>(stripped[i])) || stripped[i] == '-'))
                ++i;
            // Steps back one so that the loop's ++i lands on the first character after the number
            // instead of skipping it.
            --i;
            continue;
        }
        noUnicode += stripped[i];
    }
    // é had only '?' as its fallback, so that is what remains of it.
    EXPECT_EQ(RtfDocument::fromRtf(noUnicode).plainText(), u"Пример № ё — ?"_qs);
}

// A section's last paragraph with content keeps its own \par before the break (LibreOffice
// otherwise drops the break's new page and the keep-with-next above it); an empty last
// paragraph carries the break itself. Both read back as they were written.
TEST(RtfWriter, SectionBreakStandsAfterTheLastParagraphsOwnMark)
{
    // The first source puts text directly before \sect; the second ends section one with an empty
    // paragraph after A's \par, which gives it two paragraphs.
    const char* const sources[] = {"{\\rtf1\\ansi A\\sect B\\par}", "{\\rtf1\\ansi A\\par\\pard\\sect B\\par}"};
    const int firstSectionParagraphs[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sources[i]);
        const RtfDocument d = RtfDocument::fromRtf(sources[i]);
        ASSERT_EQ(d.model().sections.size(), 2);
        EXPECT_EQ(d.model().sections[0].blocks.size(), firstSectionParagraphs[i]);
        const QByteArray out = d.toRtf();
        const qsizetype brk = out.indexOf("\\sect");
        ASSERT_GT(brk, 0);
        const qsizetype text = out.lastIndexOf('A', brk);
        const QByteArray between = out.mid(text, brk - text);
        // Between the last 'A' and \sect, the first case must hold a \par with no \pard, that is
        // the paragraph's own mark; the second case must not.
        EXPECT_EQ(between.contains("\\par") && !between.contains("\\pard"), i == 0) << out.constData();
        EXPECT_EQ(RtfDocument::fromRtf(out).model().sections, d.model().sections);
    }
}

TEST(RtfWriter, ClosesEverySectionAndNumbersRows)
{
    const QByteArray out = RtfDocument::fromRtf(fixtures::word).toRtf();
    // The lookahead (?![a-z]) stops \sectd from counting as \sect; the fixture's two sections need
    // one break and one \sectd each.
    EXPECT_EQ(QString::fromLatin1(out).count(QRegularExpression("\\\\sect(?![a-z])")), 1) << "two sections, one break";
    EXPECT_EQ(QString::fromLatin1(out).count(QRegularExpression("\\\\sectd(?![a-z])")), 2);
    // Rows are numbered from 0 by \irow and \irowband, and only the table's last row carries
    // \lastrow.
    EXPECT_TRUE(out.contains("\\irow0\\irowband0"));
    EXPECT_TRUE(out.contains("\\irow1\\irowband1"));
    EXPECT_EQ(out.count("\\lastrow"), 1);
    // The header starts with \adeflang1025, then \ansi\ansicpg1251, matching the fixture's code
    // page.
    EXPECT_TRUE(out.startsWith("{\\rtf1\\adeflang1025\\ansi\\ansicpg1251"));
}

// A number's minus goes out as a non-breaking hyphen, so LibreOffice and Word never leave
// "-" at a line's end and the figure without its sign on the next line; a hyphen inside a
// word or between numbers stays a hyphen. Read back, the text is as it was written.
struct SignCase {
    const char* name;
    QString text;
    QByteArray written; // how the minus or hyphen stands in the output
};

void PrintTo(const SignCase& c, std::ostream* os) { *os << c.name; }

class NumberSignTest : public ::testing::TestWithParam<SignCase> {};

TEST_P(NumberSignTest, MinusStaysWithItsNumber)
{
    RtfDocument d = RtfDocument::fromRtf(doc(par("x")));
    ASSERT_TRUE(d.selection().find("x"));
    d.selection().setText(GetParam().text);
    const QByteArray out = d.toRtf();
    // \_ is RTF's non-breaking hyphen; `written` must appear verbatim in the output.
    EXPECT_TRUE(out.contains(GetParam().written)) << out.constData();
    const RtfDocument back = RtfDocument::fromRtf(out);
    // Read back, \_ in a sign position becomes '-' again, so the plain text, the model and a
    // second write all match the first.
    EXPECT_EQ(back.plainText(), GetParam().text);
    EXPECT_EQ(back.model().sections, d.model().sections);
    EXPECT_EQ(back.toRtf(), out);
    RtfDocument searched = back;
    EXPECT_TRUE(searched.selection().find(GetParam().text)) << "the reports find the text they wrote";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberSignTest,
    ::testing::Values(SignCase{"after_space", u"расчетная -32 °С"_qs, " \\_32 \\u176"},
                      SignCase{"paragraph_start", u"-10,4"_qs, "{\\_10,4}"},
                      SignCase{"after_bracket", u"(-5)"_qs, "(\\_5)"},
                      SignCase{"after_equals", u"t=-3; t = -4"_qs, "t=\\_3; t = \\_4"},
                      SignCase{"after_slash", u"+5/-5"_qs, "+5/\\_5"},
                      SignCase{"line_break_then_minus", u"a\v-2"_qs, "a\\line \\_2"},
                      SignCase{"several", u"-1 -2"_qs, "{\\_1 \\_2}"},
                      SignCase{"range_of_numbers", u"1-2"_qs, "{1-2}"},
                      SignCase{"word_with_number", u"ГВС-1"_qs, "-1}"},
                      SignCase{"hyphen_before_letter", u"Тепло -вода"_qs, " -\\u1074"},
                      SignCase{"lone_minus", u"- 5"_qs, "{- 5}"},
                      // LibreOffice does not break between U+2212 and the digit after it
                      SignCase{"unicode_minus", u"−3,1"_qs, "{\\u8722?3,1}"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign is judged across runs (what stands before a run is the end of the one before
// it), and a document's own non-breaking hyphens are kept as they are.
TEST(RtfWriter, NumberSignAcrossRunsAndDocumentsOwnNonBreakingHyphens)
{
    // In {\b T}-1 a letter ends the run before the sign, so the '-' stays. In {\b T }-2 that run
    // ends in a space, so it becomes \_. As the expected text shows, the document's own \_ reads
    // as '-' before 5 after a space and as U+2011 between letters or digits.
    const RtfDocument d = RtfDocument::fromRtf(doc(par("{\\b T}-1 {\\b T }-2 a\\_b \\_5 7\\_8")));
    EXPECT_EQ(d.plainText(), u"T-1 T -2 a\u2011b -5 7\u20118"_qs);
    const QByteArray out = d.toRtf();
    EXPECT_TRUE(out.contains("{-1 }")) << out.constData();
    EXPECT_TRUE(out.contains("{\\_2 a\\_b \\_5 7\\_8}")) << out.constData();
    EXPECT_EQ(RtfDocument::fromRtf(out).model().sections, d.model().sections);

    // the general report joins documents read back: the joined one keeps its signs
    RtfDocument joined = RtfDocument::fromRtf(doc(par("x")));
    // append brings in the second document's content; its '-' before 10,4 must still be written as
    // \_.
    joined.append(RtfDocument::fromRtf(doc(par("december -10,4"))));
    EXPECT_TRUE(joined.toRtf().contains(" \\_10,4")) << joined.toRtf().constData();
    EXPECT_TRUE(joined.plainText().endsWith(u"december -10,4"_qs)) << joined.plainText().toStdString();
}

// LibreOffice, when installed, must open what the writer produces and show the same text.
TEST(RtfWriter, LibreOfficeOpensTheOutput)
{
    // Looks the executable up on PATH; without it the test is skipped, not failed.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    RtfDocument d = RtfDocument::fromRtf(fixtures::word);
    auto s = d.selection();
    // The edited fixture with the other one appended puts replaced Cyrillic text, tables and a
    // picture into one file.
    ASSERT_TRUE(s.find("1*"));
    s.setText(u"Школа № 5"_qs);
    d.append(RtfDocument::fromRtf(fixtures::libreOffice));
    d.save(tmp.filePath("out.rtf"));

    QProcess p;
    // A profile under the temporary directory, given through -env:UserInstallation, keeps the
    // conversion away from the user's own profile; the export is written next to the input as
    // out.txt.
    p.start(soffice, {"-env:UserInstallation=file://" + tmp.filePath("profile"), "--headless", "--convert-to",
                      "txt:Text (encoded):UTF8", "--outdir", tmp.path(), tmp.filePath("out.rtf")});
    // Waits up to 600000 ms, ten minutes; a timeout fails the test.
    ASSERT_TRUE(p.waitForFinished(600000));
    QFile f(tmp.filePath("out.txt"));
    // If no text file appeared, soffice's error output is shown with the failure.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.readAllStandardError().constData();
    QString got = QString::fromUtf8(f.readAll());
    // The UTF-8 export may start with a byte-order mark and use CRLF line ends; both are
    // normalized before comparing.
    got.remove(QChar(0xFEFF));
    got.replace("\r\n", "\n");
    // LibreOffice's text export puts every table cell on its own line
    QString expected = d.plainText();
    expected.replace('\t', '\n');
    expected.remove(QChar(0xFFFC)); // pictures have no text
    // Only whitespace at the two ends is ignored in the comparison.
    EXPECT_EQ(got.trimmed(), expected.trimmed());
}
