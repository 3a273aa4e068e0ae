// Every report of the program, written on the sample object and converted by
// LibreOffice as a client would read it: nothing runs past the right margin (text,
// tables or pictures), no marker is left, no labelled line lacks its value, and no
// number carries the noise of binary fractions; page by page, no caption is parted
// from its picture, no word is broken across lines (a narrow table column's header) and
// no minus is parted from its number.
// Then the measures report's charts, each under its own caption.
#include "data/dm.h"
#include "data/globals.h"
#include "measures/gr3.h"
#include "measures/teo.h"
#include "platform/report/rtf_document.h"
#include "reports/pr6.h"
#include "tests/measures/teo_fixture.h"
#include "tests/reports/documents_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// What the PDF of one document shows: the page width and, for each text fragment
// and picture, the page and its right edge, in points.
struct Placed {
    int page = 0;
    double right = 0;
    QString text; // empty for a picture
    double top = 0, bottom = 0;
    bool bold = false; // text set bold throughout (a heading or a caption)
};
struct PdfLayout {
    double pageWidth = 0;
    std::vector<Placed> items;
    QString text; // every fragment, one a line
};

// pdftohtml's XML at 1:1 gives the boxes of text fragments and pictures in points.
PdfLayout layoutOf(const QString& pdftohtml, const QString& pdf, const QString& scratch)
{
    PdfLayout out;
    QProcess p;
    p.start(pdftohtml, {"-xml", "-q", "-zoom", "1", "-nodrm", pdf, scratch + "/" + QFileInfo(pdf).completeBaseName()});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftohtml failed on " << pdf.toStdString();
        return out;
    }
    QFile xml(scratch + "/" + QFileInfo(pdf).completeBaseName() + ".xml");
    if (!xml.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no layout of " << pdf.toStdString();
        return out;
    }
    QXmlStreamReader r(&xml);
    int page = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == u"page") {
            page = a.value("number").toInt();
            out.pageWidth = a.value("width").toDouble();
        } else if (r.name() == u"image" || r.name() == u"text") {
            Placed item;
            item.page = page;
            item.right = a.value("left").toDouble() + a.value("width").toDouble();
            item.top = a.value("top").toDouble();
            item.bottom = item.top + a.value("height").toDouble();
            if (r.name() == u"text") {
                // The fragment's characters, and whether all of them stand inside <b>.
                int bold = 0;
                item.bold = true;
                while (!r.atEnd() && !(r.readNext() == QXmlStreamReader::EndElement && r.name() == u"text")) {
                    if (r.isStartElement() && r.name() == u"b")
                        ++bold;
                    else if (r.isEndElement() && r.name() == u"b")
                        --bold;
                    else if (r.isCharacters()) {
                        item.text += r.text();
                        if (bold == 0 && !r.isWhitespace())
                            item.bold = false;
                    }
                }
                out.text += item.text + "\n";
            }
            out.items.push_back(item);
        }
    }
    return out;
}

// Lines (or table cells) of a document's own text where a label has lost its value:
// ": " at the end, ":" and two spaces, or two spaces where a value stood between two
// words ("на  Гкал").
QStringList emptyLabelledLines(const QString& plain)
{
    static const QRegularExpression empty(QStringLiteral(": $|: {2}|\\S {2,}\\S"));
    QStringList out;
    for (const QString& line : plain.split('\n'))
        for (const QString& cell : line.split('\t'))
            if (cell.contains(empty))
                out << cell;
    return out;
}

// Pages that end on a heading or caption whose picture opens the next page: the
// bold text lowest on page n while the highest item of page n + 1 is a picture.
QStringList captionsCutFromTheirPictures(const PdfLayout& layout)
{
    std::map<int, const Placed*> highest, lowest;
    for (const Placed& item : layout.items) {
        const Placed*& h = highest[item.page];
        if (!h || item.top < h->top)
            h = &item;
        const Placed*& l = lowest[item.page];
        if (!l || item.bottom > l->bottom)
            l = &item;
    }
    QStringList out;
    for (const auto& [page, first] : highest) {
        const auto before = lowest.find(page - 1);
        if (first->text.isEmpty() && before != lowest.end() && before->second->bold)
            out << QStringLiteral("стр. %1: %2").arg(page - 1).arg(before->second->text);
    }
    return out;
}

// Text fragments of the pages holding a piece of a word that the document does not
// have whole: a word broken across lines, as in a column too narrow for its header.
QStringList brokenWords(const PdfLayout& layout, const QString& documentText)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-zА-Яа-яЁё]+"));
    QSet<QString> words;
    for (auto it = word.globalMatch(documentText); it.hasNext();)
        words.insert(it.next().captured());
    QStringList out;
    for (const Placed& item : layout.items)
        for (auto it = word.globalMatch(item.text); it.hasNext();) {
            const QString piece = it.next().captured();
            if (!words.contains(piece))
                out << QStringLiteral("стр. %1: %2 (%3)").arg(item.page).arg(piece, item.text);
        }
    return out;
}

// Lines that end on a number's minus whose figure opens the line below ("расчетная -",
// then "28 °С"): a reader takes the figure there for a positive one. (A table cell
// holding "-" alone is no sign.)
QStringList signsPartedFromNumbers(const PdfLayout& layout)
{
    static const QRegularExpression endsOnSign(QStringLiteral("\\S\\s+[-\u2011\u2212]\\s*$"));
    static const QRegularExpression opensWithDigit(QStringLiteral("^\\s*[0-9]"));
    QStringList out;
    const Placed* before = nullptr;
    for (const Placed& item : layout.items) {
        if (item.text.isEmpty())
            continue;
        if (before && before->page == item.page && item.top > before->top && before->text.contains(endsOnSign)
            && item.text.contains(opensWithDigit))
            out << QStringLiteral("стр. %1: %2 / %3").arg(item.page).arg(before->text, item.text);
        before = &item;
    }
    return out;
}

} // namespace

TEST(ReportDocuments, EveryReportWholeWithinItsMarginsWithoutMarkersOrNoise)
{
    const QString office = QStandardPaths::findExecutable("soffice");
    const QString pdftohtml = QStandardPaths::findExecutable("pdftohtml");
    if (office.isEmpty() || pdftohtml.isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    QTemporaryDir docs, pdfs, profile, scratch;
    ASSERT_TRUE(docs.isValid() && pdfs.isValid() && profile.isValid() && scratch.isValid());
    QStringList written;
    written << doctest_::buildingReports(docs.path());
    written << doctest_::heatingReport(docs.path());
    written << doctest_::ventilationReports(docs.path());
    written << doctest_::hotWaterReports(docs.path());
    written.removeAll(QString());
    ASSERT_GE(written.size(), 19);

    // What the documents say, before any conversion.
    static const QRegularExpression marker(QStringLiteral("(^|[^0-9A-Za-zА-Яа-я])[0-9]{1,3}[a-zа-я]?\\*"));
    static const QRegularExpression noise(QStringLiteral("[0-9][,.][0-9]{7,}"));
    for (const QString& doc : written) {
        SCOPED_TRACE(QFileInfo(doc).fileName().toStdString());
        const QString plain = kv::RtfDocument::load(doc).plainText();
        EXPECT_FALSE(plain.contains(marker)) << plain.toStdString();
        EXPECT_FALSE(plain.contains(noise)) << plain.toStdString();
        EXPECT_EQ(emptyLabelledLines(plain), QStringList{});
    }

    // One LibreOffice run for all of them: four minutes on a machine busy with four
    // times its cores; the bound only ends a run that hangs.
    QProcess soffice;
    soffice.start(office, QStringList{"-env:UserInstallation=file://" + profile.path(), "--headless", "--norestore",
                                      "--convert-to", "pdf", "--outdir", pdfs.path()}
                              + written);
    ASSERT_TRUE(soffice.waitForStarted(30000));
    if (!soffice.waitForFinished(1200000)) {
        soffice.kill();
        soffice.waitForFinished();
        FAIL() << "LibreOffice did not finish";
    }
    // KV_REPORT_PDFS names a folder to keep the PDFs and their documents in, for
    // looking at the pages.
    const QString keepIn = qEnvironmentVariable("KV_REPORT_PDFS");
    if (!keepIn.isEmpty()) {
        QDir().mkpath(keepIn);
        for (const QString& doc : written) {
            const QString name = QFileInfo(doc).completeBaseName() + ".pdf";
            QFile::remove(keepIn + "/" + name);
            QFile::copy(pdfs.path() + "/" + name, keepIn + "/" + name);
            QFile::remove(keepIn + "/" + QFileInfo(doc).fileName());
            QFile::copy(doc, keepIn + "/" + QFileInfo(doc).fileName());
        }
    }
    // A4 with the templates' right margin of 850 twips (42,5 pt); a table's border
    // may stand a point or two beyond the text.
    const double rightMargin = 42.5;
    for (const QString& doc : written) {
        const QString pdf = pdfs.path() + "/" + QFileInfo(doc).completeBaseName() + ".pdf";
        SCOPED_TRACE(QFileInfo(pdf).fileName().toStdString());
        ASSERT_TRUE(QFileInfo::exists(pdf)) << soffice.readAllStandardError().toStdString();
        const PdfLayout layout = layoutOf(pdftohtml, pdf, scratch.path());
        ASSERT_GT(layout.pageWidth, 500);
        const double limit = layout.pageWidth - rightMargin + 4;
        int pictures = 0;
        for (const Placed& item : layout.items) {
            pictures += item.text.isEmpty() ? 1 : 0;
            EXPECT_LE(item.right, limit) << "page " << item.page << ": "
                                         << (item.text.isEmpty() ? "a picture" : item.text.toStdString());
        }
        EXPECT_FALSE(layout.text.contains(marker)) << layout.text.toStdString();
        // A caption keeps with its picture, and no word is broken, a table header's
        // least of all.
        EXPECT_EQ(captionsCutFromTheirPictures(layout), QStringList{});
        EXPECT_EQ(brokenWords(layout, kv::RtfDocument::load(doc).plainText()), QStringList{});
        EXPECT_EQ(signsPartedFromNumbers(layout), QStringList{});
        // Every picture of the document is on its pages.
        EXPECT_GE(pictures, kv::RtfDocument::load(doc).plainText().count(QChar(0xFFFC)));
    }
}

namespace {

// The pictures of a document, each with its caption: the text before it in its own
// paragraph (a caption and its picture kept as one), else the paragraph before.
std::vector<std::pair<QString, QImage>> picturesUnderCaptions(const QString& path)
{
    std::vector<std::pair<QString, QImage>> out;
    QString previous;
    const kv::RtfDocument doc = kv::RtfDocument::load(path);
    for (const kv::rtf::Section& section : doc.model().sections)
        for (const kv::rtf::Block& block : section.blocks) {
            const auto* p = std::get_if<kv::rtf::Paragraph>(&block);
            if (!p)
                continue;
            for (const kv::rtf::Inline& item : p->items) {
                const int at = item.raw.indexOf("\\pngblip");
                if (item.kind != kv::rtf::Inline::Kind::Object || at < 0)
                    continue;
                QByteArray hex = item.raw.mid(at + 8);
                hex.chop(1);
                const QString text = p->visibleText();
                const QString own = text.left(text.indexOf(QChar(0xFFFC))).trimmed();
                out.push_back({own.isEmpty() ? previous : own,
                               QImage::fromData(QByteArray::fromHex(hex.simplified().replace(' ', "")), "PNG")
                                   .convertToFormat(QImage::Format_RGB32)});
            }
            previous = p->visibleText();
        }
    return out;
}

} // namespace

// However the user left the histogram window, each chart of "Мероприятия" stands under
// the caption of its own indicator, and the window shows the view it showed.
TEST(ReportDocuments, MeasuresReportChartsUnderTheirOwnCaptions)
{
    TestProgram p;
    tickThreeMeasures();
    typeThreeMeasures();
    pv().specificConsumption = 0.412;
    pv().objectState[164] = 0.35;
    TForm15& teo = program().form15();
    click(*teo.Button5); // "Диаграммы"
    TForm16& chart = program().form16();
    for (int k = 0; k < 4; ++k)
        chart.Button1Click(); // "Вид" four times: the payback is shown
    ASSERT_EQ(chart.Series1->valueField(), "Sok");
    click(*teo.Button3); // "Расчет" saves the pictures again
    EXPECT_EQ(chart.Series1->valueField(), "Sok");
    EXPECT_EQ(chart.DBChart1->chart().titleLines().at(0), "Срок окупаемости мероприятий");
    p.messages().clear();
    program().form52().Button7Click(); // "Мероприятия"
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Each indicator drawn on its own, as the caption above it names it.
    struct View {
        const char* field;
        const char* title;
        const char* caption;
    };
    const View views[] = {
        {"Gkl", "Экономия тепловой энергии в натуральном выражении, Гкал",
         "Экономия тепловой энергии в натуральном выражении, Гкал в год:"},
        {"Gpr", "Экономия тепловой энергии, выраженная в процентах",
         "Экономия тепловой энергии, выраженная в процентах:"},
        {"Eko", "Экономия тепловой энергии в денежном выражении, тыс.руб.",
         "Экономия тепловой энергии в денежном выражении, тыс. руб. в год:"},
        {"Zat", "Затраты на выполнение мероприятий, тыс.руб.", "Затраты на выполнение мероприятий, тыс. руб.:"},
        {"Sok", "Срок окупаемости мероприятий", "Срок окупаемости мероприятий, лет:"},
    };
    const auto pictures = picturesUnderCaptions(p.path("Doc/Отчет по мероприятиям.rtf"));
    ASSERT_EQ(pictures.size(), 5u);
    const QString drawn = p.path("Doc/view.bmp");
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(views[i].field);
        EXPECT_EQ(pictures[i].first, QString::fromUtf8(views[i].caption));
        chart.Series1->setValueField(views[i].field);
        chart.DBChart1->chart().setTitleLine(0, QString::fromUtf8(views[i].title));
        chart.DBChart1->saveToBitmapFile(drawn);
        ASSERT_FALSE(pictures[i].second.isNull());
        EXPECT_TRUE(pictures[i].second == QImage(drawn).convertToFormat(QImage::Format_RGB32));
    }
}
