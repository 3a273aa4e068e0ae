// The shared consumption chart and its save dialog: producers fill ddp and save the
// chart whether or not the window is shown; the auditor saves a copy into the
// working folder's Bmp under a name of his own.
#include "envelope/gr1.h"
#include "envelope/pr4.h"
#include "tests/support/harness.h"

#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// One chart point: the month label and the normative and actual values written to ddpMes, ddpNor
// and ddpFak.
struct Month {
    const char* mes;
    double nor, fak;
};

// As every producer does: empty ddp, then one posted row per point, Nom from 1.
void fillDdp(const std::vector<Month>& months)
{
    // The filler gets a zero-based row index i and writes Nom as i + 1, so five months get Nom 1
    // to 5. An empty vector leaves ddp without rows, which the save test uses to get a picture
    // without bars.
    DM->refillTable(*DM->ddp, int(months.size()), [&](int i) {
        DM->ddpNom->setInteger(i + 1);
        DM->ddpMes->setString(QString::fromUtf8(months[size_t(i)].mes));
        DM->ddpNor->setFloat(months[size_t(i)].nor);
        DM->ddpFak->setFloat(months[size_t(i)].fak);
    });
}

// Fractions chosen to exercise the mark texts: normative 1234.56 shows one decimal as 1 234,6,
// actual 1180.2345 shows three as 1 180,235, and 150.25 rounds to 150,3.
const std::vector<Month> kHeatingPeriod = {
    {"январь", 1234.56, 1180.2345}, {"февраль", 1100, 1050.5}, {"март", 900.44, 950},
    {"сентябрь", 150.25, 120}, {"октябрь", 420, 455.125},
};

// The two ranges never match the same pixel, since reddish needs red above 180 and greenish needs
// red below 60.
bool reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool greenish(QRgb c) { return qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 60; }

struct Colours {
    int red = 0, green = 0;
};
// Tallies over every pixel; each comparison adds 0 or 1.
Colours countColours(const QImage& image)
{
    Colours n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n.red += reddish(c);
            n.green += greenish(c);
        }
    return n;
}

} // namespace

TEST(ConsumptionChart, DrawsNormativeAndActualBarsFromDdp)
{
    TestProgram p;
    TForm10& f = p.program().form10();
    EXPECT_EQ(f.caption(), "Динамика потребления тепловой энергии по месяцам");
    EXPECT_EQ(f.DBChart1->chart().title(), "Динамика потребления тепловой энергии зданием по месяцам");
    EXPECT_EQ(f.Series1->title(), "норматив");
    EXPECT_EQ(f.Series2->title(), "факт");
    EXPECT_FALSE(f.Button1->visible()); // until a working folder is found
    EXPECT_FALSE(f.visible());

    fillDdp(kHeatingPeriod);
    f.DBChart1->chart().refresh();
    const auto& nor = f.Series1->points();
    const auto& fak = f.Series2->points();
    ASSERT_EQ(nor.size(), kHeatingPeriod.size());
    ASSERT_EQ(fak.size(), kHeatingPeriod.size());
    // A no-break space, which the marks use as thousands separator: 1234.6 reads "1", nb, "234,6".
    const QString nb(QChar(0x00A0));
    // Labels in insertion order; the normative marks show one decimal, the actual up to three.
    EXPECT_EQ(nor[0].label, "январь");
    EXPECT_EQ(nor[3].label, "сентябрь");
    EXPECT_EQ(nor[0].markText, "1" + nb + "234,6");
    EXPECT_EQ(fak[0].markText, "1" + nb + "180,235");
    EXPECT_EQ(nor[3].markText, "150,3");
    EXPECT_EQ(fak[4].markText, "455,125");
    EXPECT_DOUBLE_EQ(fak[4].value, 455.125);
}

TEST(ConsumptionChart, PictureOfFixedSizeIsSavedWhileTheWindowIsHidden)
{
    TestProgram p;
    TForm10& f = p.program().form10();
    ASSERT_FALSE(f.visible());

    fillDdp(kHeatingPeriod);
    // Saved while the window is hidden, with a backslash path relative to the program folder that
    // p.path reads back as Doc/b.bmp. The picture is 1005 by 513 whatever the window's size.
    f.saveChartPicture("Doc\\b.bmp");
    const QImage full(p.path("Doc/b.bmp"));
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full.size(), QSize(1005, 513));
    const Colours withBars = countColours(full);
    // Over 2000 red and 2000 green pixels show that both series' bars reached the file.
    EXPECT_GT(withBars.red, 2000);
    EXPECT_GT(withBars.green, 2000);

    // Refilled with nothing: title, legend and axes, no bars.
    fillDdp({});
    f.saveChartPicture("\\DOC\\bn.bmp"); // the Doc folder whatever the case of the name
    const QImage empty(p.path("Doc/bn.bmp"));
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.size(), QSize(1005, 513));
    const Colours legendOnly = countColours(empty);
    // With no rows, under a tenth of the coloured pixels remain, so the bars are gone and only
    // small coloured areas stay.
    EXPECT_LT(legendOnly.red, withBars.red / 10);
    EXPECT_LT(legendOnly.green, withBars.green / 10);
    EXPECT_GT(legendOnly.red, 0); // the legend's colour boxes

    // The window shown afterwards follows the table as it is now.
    fillDdp({{"май", 10, 20}});
    // After showing and refreshing, the series hold the single May row, not the five months drawn
    // for the earlier saves.
    f.show();
    f.DBChart1->chart().refresh();
    ASSERT_EQ(f.Series1->points().size(), 1u);
    EXPECT_EQ(f.Series1->points()[0].label, "май");
}

namespace {

// The chart window shown with its save button revealed, as the main window leaves it
// when a working folder exists.
TForm49& openSaveDialog(TestProgram& p)
{
    // Button1 starts hidden, so it is made visible before the click that brings up form49.
    TForm10& f = p.program().form10();
    f.show();
    f.Button1->setVisible(true);
    click(*f.Button1);
    return p.program().form49();
}

} // namespace

TEST(ChartSaveDialog, SavesIntoTheWorkingFolderBmpAndReplacesAnOldPicture)
{
    // With this option the program has a settings file and a working folder containing Bmp, which
    // the failure test below takes away.
    TestProgram p(ProgramOptions{true});
    fillDdp(kHeatingPeriod);
    const QString target = p.workFolder() + "/Bmp/zima.bmp";
    {
        // The target first holds bytes that are no image; the saved file must load as a 1005 by
        // 513 image, proving it was replaced.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }

    TForm49& d = openSaveDialog(p);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.caption(), "Сохранение");
    EXPECT_EQ(d.Edit1->text(), "dinamika");
    EXPECT_EQ(d.Label1->caption(), "Введите наименование файла для сохранения в рабочей папке");
    // The heading is readable whole inside the small dialog.
    auto* heading = qobject_cast<QLabel*>(d.Label1->widget());
    ASSERT_TRUE(heading);
    // Measures the heading at the label's own width, wrapping if the label wraps, with 1000 pixels
    // of height to grow into. It must fit the label in both directions, and the label must end
    // inside the dialog's client area.
    const QRect needed = QFontMetrics(heading->font())
                             .boundingRect(QRect(0, 0, heading->width(), 1000),
                                           heading->wordWrap() ? int(Qt::TextWordWrap) : 0, heading->text());
    EXPECT_LE(needed.width(), heading->width());
    EXPECT_LE(needed.height(), heading->height());
    EXPECT_LE(heading->geometry().right(), d.client()->width());
    type(*d.Edit1, "zima");
    click(*d.Button1);

    // The single message names the folder and the typed name with .bmp appended.
    EXPECT_EQ(p.messages().texts(), QStringList{"Диаграмма сохранена в рабочей папке Bmp - zima.bmp"});
    EXPECT_FALSE(d.visible());
    const QImage saved(target);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(1005, 513));
    // p.path resolves inside the program's folder, not the working folder.
    EXPECT_FALSE(QFileInfo::exists(p.path("Bmp/zima.bmp"))); // not the program's own Bmp
}

TEST(ChartSaveDialog, KeepsTheSuggestedNameWhenTheUserDoesNotChangeIt)
{
    TestProgram p(ProgramOptions{true});
    TForm49& d = openSaveDialog(p);
    click(*d.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.workFolder() + "/Bmp/dinamika.bmp"));
    EXPECT_EQ(p.messages().last(), "Диаграмма сохранена в рабочей папке Bmp - dinamika.bmp");
}

TEST(ChartSaveDialog, RefusesNamesThatAreNotAPlainFileName)
{
    TestProgram p(ProgramOptions{true});
    TForm49& d = openSaveDialog(p);
    // Covers blank names, parent and path separators, a drive prefix, a wildcard, a leading dot
    // and a trailing dot.
    for (const QString& name : QStringList{"", "   ", "../zima", "..", "a/b", "a\\b", "C:zima", "zi*ma", ".bmp", "zima."}) {
        SCOPED_TRACE(name.toStdString());
        p.messages().clear();
        type(*d.Edit1, name);
        click(*d.Button1);
        // Each refusal gives exactly one Error message and leaves the dialog open, so the user can
        // correct the name.
        ASSERT_EQ(p.messages().shown().size(), 1u);
        EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
        EXPECT_FALSE(p.messages().last().startsWith("Диаграмма сохранена"));
        EXPECT_TRUE(d.visible()); // the user may correct the name
    }
    // After every refusal, no file appears in Bmp, in the working folder or in its parent.
    EXPECT_TRUE(QDir(p.workFolder() + "/Bmp").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(p.workFolder()).entryList({"*.bmp"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(p.workFolder() + "/..").entryList({"*.bmp"}, QDir::Files).isEmpty());
}

TEST(ChartSaveDialog, FileFailuresStopWithAMessageAndKeepTheDialogOpen)
{
    {
        // Without the settings file there is no working folder, so the save fails with one error
        // and the dialog stays open.
        SCOPED_TRACE("no settings file");
        TestProgram p;
        TForm49& d = openSaveDialog(p);
        click(*d.Button1);
        ASSERT_EQ(p.messages().shown().size(), 1u);
        EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
        EXPECT_TRUE(d.visible());
    }
    {
        SCOPED_TRACE("no Bmp folder in the working folder");
        TestProgram p(ProgramOptions{true});
        // With Bmp removed, the error names the file, and the failed save does not recreate the
        // folder.
        ASSERT_TRUE(QDir(p.workFolder() + "/Bmp").removeRecursively());
        TForm49& d = openSaveDialog(p);
        click(*d.Button1);
        ASSERT_EQ(p.messages().shown().size(), 1u);
        EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
        EXPECT_TRUE(p.messages().last().contains("dinamika.bmp"));
        EXPECT_TRUE(d.visible());
        EXPECT_FALSE(QFileInfo::exists(p.workFolder() + "/Bmp"));
    }
}

TEST(ChartSaveDialog, CancelClosesWithoutSaving)
{
    TestProgram p(ProgramOptions{true});
    TForm49& d = openSaveDialog(p);
    // Button2 closes the dialog without any message or file.
    click(*d.Button2);
    EXPECT_FALSE(d.visible());
    EXPECT_TRUE(p.messages().empty());
    EXPECT_TRUE(QDir(p.workFolder() + "/Bmp").entryList(QDir::Files).isEmpty());
}

TEST(ChartSaveDialog, PictureNameRules)
{
    // pictureNameRefusal returns empty text for an accepted name and a reason otherwise. Inner
    // spaces, Cyrillic letters, hyphens, underscores and one inner dot pass. A trailing space, a
    // tab, a double dot anywhere, a leading dot, a drive colon and ? < | " are refused.
    for (const QString& ok : QStringList{"dinamika", "Зима 2024", "teo-1_a", "a.b"})
        EXPECT_TRUE(pictureNameRefusal(ok).isEmpty()) << ok.toStdString();
    for (const QString& bad : QStringList{"", " ", "a/b", "a\\b", "..", "x..y", ".hidden", "C:a", "a?", "a<b", "a|b", "a\"b", "end ", QString("a") + QChar(9) + "b"})
        EXPECT_FALSE(pictureNameRefusal(bad).isEmpty()) << bad.toStdString();
}
