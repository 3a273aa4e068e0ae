// Pictures and formatted text.
#include "ui_test.h"

#include "platform/text/program_error.h"
#include "platform/ui/rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTextEdit>

using namespace kv;

namespace {

// Encodes a 16×8 red image in the named Qt image format. If `save` fails, the array stays empty,
// which the ASSERT in the test catches.
QByteArray encoded(const char* format)
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// The parameter is a Qt image format name passed to `encoded`.
class Pictures : public kvtest::UiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Pictures, LoadFromBytesAndFile)
{
    Form f("Form19");
    auto* image = new Image(&f, "Image1");
    const QByteArray bytes = encoded(GetParam());
    ASSERT_FALSE(bytes.isEmpty());
    image->loadFromData(bytes);
    EXPECT_EQ(image->picture().size(), QSize(16, 8));

    QTemporaryDir dir;
    // The ".pic" extension names no format, so loading works only if the format is detected from
    // the bytes.
    const QString path = dir.filePath("pn1.pic"); // the content decides, not the name
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Clearing first makes the size check below prove the file load rather than the earlier data
    // load.
    image->clear();
    EXPECT_TRUE(image->empty());
    image->loadFromFile(path);
    EXPECT_EQ(image->picture().size(), QSize(16, 8));
}

INSTANTIATE_TEST_SUITE_P(Formats, Pictures, ::testing::Values("JPEG", "BMP", "PNG"));

// Each test gets a form with one image control and a temporary directory, which is removed
// together with the fixture.
class Picture : public kvtest::UiTest {
protected:
    Form f{"Form81"};
    Image* image = new Image(&f, "DBImage1");
    QTemporaryDir dir;
};

// What the user sees: the picture at the top left, or stretched over the control.
TEST_F(Picture, IsDrawnAsKeptOrStretched)
{
    QImage red(16, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    image->setBounds(0, 0, 32, 16);
    image->setPicture(red);
    // `grab` renders the control's widget to a pixmap, and `seen` reads one pixel from it.
    const auto seen = [this](int x, int y) { return image->widget()->grab().toImage().pixelColor(x, y); };
    EXPECT_EQ(seen(2, 2), QColor(Qt::red));
    // Point (30,14) lies outside the unstretched 16×8 picture drawn at the top left of the 32×16
    // control.
    EXPECT_NE(seen(30, 14), QColor(Qt::red));
    image->setStretch(true);
    EXPECT_EQ(seen(2, 2), QColor(Qt::red));
    // Stretched from 16×8 to 32×16, the picture now covers the whole control.
    EXPECT_EQ(seen(30, 14), QColor(Qt::red));
    image->clear();
    EXPECT_NE(seen(2, 2), QColor(Qt::red));
}

// A picture painted straight onto the screen looks as the picture asked for from
// code, stretched or not, and gives way to a picture set later.
TEST_F(Picture, APaintedPictureShowsWhatItsImageHolds)
{
    f.show();
    // A vertical gradient from dark blue to light blue with white text in the centre, so the top
    // and bottom rows differ (checked below).
    const auto draw = [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 40);
        g.setColorAt(0, QColor(24, 64, 120));
        g.setColorAt(1, QColor(170, 205, 235));
        p.fillRect(QRect(0, 0, 60, 40), g);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 60, 40), Qt::AlignCenter, QStringLiteral("Эн"));
    };
    image->setBounds(0, 0, 60, 40);
    image->setStretch(true);
    // The drawing size equals the control's bounds, so stretching is one-to-one and the grab must
    // match `picture()` pixel for pixel.
    image->setPictureDrawing(QSize(60, 40), draw);
    const QImage picture = image->picture();
    ASSERT_EQ(picture.size(), QSize(60, 40));
    // QImage equality also compares formats, so the grab is converted to RGB32 before comparing.
    EXPECT_EQ(image->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_NE(picture.pixelColor(2, 2), picture.pixelColor(2, 38));

    // Doubling the size maps control pixel (118,78) onto picture pixel (59,39). A summed channel
    // difference of up to 6 allows for smoothing while scaling.
    image->setBounds(0, 0, 120, 80); // stretched over the larger control (within rounding)
    const QColor corner = image->widget()->grab().toImage().pixelColor(118, 78);
    const QColor expected = picture.pixelColor(59, 39);
    EXPECT_LE(std::abs(corner.red() - expected.red()) + std::abs(corner.green() - expected.green())
                  + std::abs(corner.blue() - expected.blue()),
              6);

    QImage red(16, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A picture set later replaces the painted one.
    image->setPicture(red);
    EXPECT_EQ(image->picture(), red);
    EXPECT_EQ(image->widget()->grab().toImage().pixelColor(2, 2), QColor(Qt::red));
}

TEST_F(Picture, BadInputIsAProgramError)
{
    EXPECT_THROW(image->loadFromData("not a picture"), ProgramError);
    try {
        // "nga.jpg" is never created in the temporary directory, so the load must throw with the
        // file name in its message.
        image->loadFromFile(dir.filePath("nga.jpg"));
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().contains("nga.jpg"));
    }
    // Empty bytes are the one input that clears the picture instead of throwing.
    image->loadFromData(QByteArray()); // empty bytes: no picture, no error
    EXPECT_TRUE(image->empty());
}

// A JPEG-loaded picture saved under a .bmp name must be BMP by content, since `QImageReader`
// detects the format from the file's bytes.
TEST_F(Picture, SavedAsARealBmpWhateverItWasLoadedFrom)
{
    image->loadFromData(encoded("JPEG"));
    const QString path = dir.filePath("ngv.bmp");
    image->saveToFile(path);
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.read().size(), QSize(16, 8));
}

TEST_F(Picture, AnEmptyPictureSavesAnEmptyFile)
{
    const QString path = dir.filePath("pn2.bmp");
    image->saveToFile(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // The "missing" subdirectory does not exist, so opening the file fails and `saveToFile` must
    // throw.
    EXPECT_THROW(image->saveToFile(dir.filePath("missing/pn3.bmp")), ProgramError);
}

// ---- RTF ------------------------------------------------------------------------------------

struct RtfCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

class Rtf : public ::testing::TestWithParam<RtfCase> {};

TEST_P(Rtf, ReadsTheText)
{
    EXPECT_EQ(rtfToPlainText(GetParam().rtf), GetParam().text);
}

const RtfCase rtfCases[] = {
    {"Paragraphs", "{\\rtf1\\ansi Heat\\par loss}", "Heat\nloss"},
    {"Cp1251", "{\\rtf1\\ansi\\ansicpg1251 \\'d1\\'cd\\'e8\\'cf 23-02}", QString::fromUtf8("СНиП 23-02")},
    {"UnicodeWithFallback", "{\\rtf1\\uc1 \\u1058?\\u1077?\\u1087?\\u1083?\\u1086?}", QString::fromUtf8("Тепло")},
    {"UnicodeLongFallback", "{\\rtf1{\\uc2 \\u1044\\'c4\\'c4a}b}", QString::fromUtf8("Дab")},
    {"NegativeUnicode", "{\\rtf1 \\u-3913?}", QString(QChar(char16_t(65536 - 3913)))},
    {"TablesSkipped",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
     "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator Writer;}\\f0\\fs24 Text}",
     "Text"},
    {"Escapes", "{\\rtf1 a\\\\b \\{c\\} d\\~e}", QString("a\\b {c} d") + QChar(0x00A0) + "e"},
    {"CellsAndLines", "{\\rtf1 A\\cell B\\cell\\row C\\line D\\tab E}", "A\tB\t\nC\nD\tE"},
    {"PictureSkipped", "{\\rtf1 a{\\pict\\wmetafile8 0102abcdef}b}", "ab"},
    {"BinarySkipped", "{\\rtf1 a{\\*\\blob\\bin3 {}x}b}", "ab"},
    {"RawUtf8", QString::fromUtf8("{\\rtf1 Юг \\'c0}").toUtf8(), QString::fromUtf8("Юг А")},
    {"SpaceAfterWordIsDelimiter", "{\\rtf1 \\b  bold\\b0  plain}", " bold plain"},
};

INSTANTIATE_TEST_SUITE_P(Reader, Rtf, ::testing::ValuesIn(rtfCases),
                         [](const ::testing::TestParamInfo<RtfCase>& i) { return std::string(i.param.name); });

TEST(RtfFormat, BoldItalicAndUnderlineReachTheDocument)
{
    kvtest::qtApp();
    QTextDocument doc;
    rtfToDocument("{\\rtf1 plain {\\b bold} {\\i italic\\i0} {\\ul under}\\par next}", doc);
    EXPECT_EQ(doc.toPlainText(), "plain bold italic under\nnext");
    // A character format is taken from the character before the cursor, so position+1 reads the
    // word's first letter.
    auto formatAt = [&](const QString& word) {
        const int pos = doc.toPlainText().indexOf(word);
        QTextCursor c(&doc);
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    EXPECT_EQ(formatAt("plain").fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt("bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt("italic").fontItalic());
    EXPECT_FALSE(formatAt("italic").fontWeight() == QFont::Bold);
    EXPECT_TRUE(formatAt("under").fontUnderline());
    EXPECT_FALSE(formatAt("next").fontUnderline());
}

TEST(RtfFormat, TableRowsAndCellsBecomeADocumentTable)
{
    // A long row title stays in its own column instead of pushing the values along.
    kvtest::qtApp();
    // Three rows with cell right edges at 3000, 4500 and 6000 twips; the third row's first cell is
    // empty.
    const QByteArray rtf = "{\\rtf1 Head\\par"
                           "\\trowd\\cellx3000\\cellx4500\\cellx6000"
                           "\\pard\\intbl {\\b Kind}\\cell\\pard\\intbl Dd\\cell\\pard\\intbl R\\cell\\row"
                           "\\trowd\\cellx3000\\cellx4500\\cellx6000"
                           "\\pard\\intbl A very long kind of building\\cell\\pard\\intbl 2000\\cell\\pard\\intbl 2,1\\cell\\row"
                           "\\trowd\\cellx3000\\cellx4500\\cellx6000"
                           "\\pard\\intbl\\cell\\pard\\intbl 4000\\cell\\pard\\intbl 2,8\\cell\\row"
                           "\\pard After\\par}";
    QTextDocument doc;
    rtfToDocument(rtf, doc);
    QTextTable* table = nullptr;
    // Takes the first child frame of the root that is a table.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    ASSERT_EQ(table->columns(), 3);
    // A cell's text is read by selecting from its first to its last cursor position.
    auto cell = [&](int r, int c) {
        QTextTableCell x = table->cellAt(r, c);
        QTextCursor cur = x.firstCursorPosition();
        cur.setPosition(x.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    EXPECT_EQ(cell(0, 0), "Kind");
    EXPECT_EQ(cell(1, 0), "A very long kind of building");
    EXPECT_EQ(cell(1, 1), "2000");
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_EQ(cell(2, 2), "2,8");
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // The first width is 3000 twips / 15 = 200 px, and the second is (4500-3000)/15 = 100 px, the
    // cell edges being cumulative.
    EXPECT_EQ(widths[0].rawValue(), 200.0); // 3000 twips
    EXPECT_EQ(widths[1].rawValue(), 100.0);
    EXPECT_TRUE(doc.toPlainText().startsWith("Head\n"));
    EXPECT_TRUE(doc.toPlainText().endsWith("After\n"));
    // Plain text puts a tab after every cell and a newline after every row, including the empty
    // first cell of the last row.
    EXPECT_EQ(rtfToPlainText(rtf), "Head\nKind\tDd\tR\t\nA very long kind of building\t2000\t2,1\t\n\t4000\t2,8\t\nAfter\n");
}

TEST(RtfFormat, LegacyTextIsUtf8OrCp1251)
{
    EXPECT_EQ(decodeLegacyText(QString::fromUtf8("Насос").toUtf8()), QString::fromUtf8("Насос"));
    // These bytes are not valid UTF-8, so the Cp1251 reading is expected.
    EXPECT_EQ(decodeLegacyText(QByteArray("\xcd\xe0\xf1\xee\xf1")), QString::fromUtf8("Насос"));
    EXPECT_EQ(decodeCp1251(QByteArray("\xa8\xb8\xb9")), QString::fromUtf8("Ёё№"));
}

class RichText : public kvtest::UiTest {};

// Bytes that are not RTF are shown as plain text.
TEST_F(RichText, ShowsRtfOrPlainBytes)
{
    Form f("Form22");
    auto* view = new RichView(&f, "DBRichEdit1");
    view->setRtf("{\\rtf1\\ansi\\ansicpg1251 \\'c8\\'e7\\'e2\\'eb\\'e5\\'f7\\'e5\\'ed\\'e8\\'e5\\par 2}");
    EXPECT_EQ(view->plainText(), QString::fromUtf8("Извлечение\n2"));
    view->setRtf(QString::fromUtf8("просто текст").toUtf8());
    EXPECT_EQ(view->plainText(), QString::fromUtf8("просто текст"));
}

// What the user sees: text given while the window is hidden is there once it shows.
TEST_F(RichText, TextGivenWhileHiddenIsSeenWhenShown)
{
    Form f("Form22");
    auto* view = new RichView(&f, "DBRichEdit1");
    // The widget is taken once, before any text, and the same object is checked after every later
    // change.
    auto* seen = qobject_cast<QTextEdit*>(view->widget());
    ASSERT_TRUE(seen);
    view->setRtf("{\\rtf1\\ansi \\b A\\b0\\par B}");
    f.show();
    EXPECT_EQ(seen->toPlainText(), "A\nB");
    view->setRtf("{\\rtf1\\ansi C}"); // shown: at once
    EXPECT_EQ(seen->toPlainText(), "C");
    f.hide();
    view->setRtf("{\\rtf1\\ansi D}");
    // While the window is hidden, the last text given wins, whether it came as RTF or as plain
    // text.
    view->setPlainText("E"); // the later text wins
    f.show();
    EXPECT_EQ(seen->toPlainText(), "E");
    f.hide();
    view->setRtf("{\\rtf1\\ansi F}");
    view->hide();
    f.show();
    // A control that is hidden when the window shows still gets its pending text when it is shown
    // itself.
    view->show(); // a control shown later on a shown window
    EXPECT_EQ(seen->toPlainText(), "F");
}

} // namespace
