// The main window: start-up states, the object list, selection and refusals.
#include "app/backup.h"
#include "app/about.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include <QDir>
#include "tests/support/harness.h"
#include "tests/support/mouse.h"
#include "reports/documents.h"

#include <QLabel>

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {
QString sampleName()
{
    return QStringLiteral("Школа № 1 (образец)");
}
} // namespace

TEST(MainWindow, StartsWithTheObjectListAndNoSelection)
{
    TestProgram p;
    TForm1& f = p.form1();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.ListBox1->count(), 1);
    EXPECT_EQ(f.ListBox1->item(0), sampleName());
    EXPECT_EQ(f.StatusBar1->panelText(0), "Потребитель не выбран");
    EXPECT_EQ(pv().chainEditState, -2);
    EXPECT_DOUBLE_EQ(pv().specificHeatCharNormative, 0.32);
    EXPECT_TRUE(p.messages().empty());
}

// A window is made when it is first shown or measured, not at the start: a window the
// start leaves hidden has no widget yet (making one costs the start, at every start,
// whether or not the window is ever opened).
TEST(MainWindow, TheStartMakesNoWindowItLeavesHidden)
{
    TestProgram p;
    for (kv::Form* w : p.program().windows()) {
        if (!w->visible()) {
            EXPECT_FALSE(w->widgetMade()) << w->name().toStdString() << " «" << w->caption().toStdString() << "»";
        }
    }
}

TEST(MainWindow, SettingsMenuFollowsTheSettingsFile)
{
    struct Case {
        bool settingsFile;
        bool n22Enabled, n23Enabled, n24Enabled, n25Visible;
        int configured;
    };
    for (const Case c : {Case{false, true, false, false, false, 0}, Case{true, false, true, true, true, 1}}) {
        SCOPED_TRACE(c.settingsFile);
        TestProgram p(ProgramOptions{c.settingsFile});
        TForm1& f = p.form1();
        EXPECT_EQ(f.N22->enabled(), c.n22Enabled);
        EXPECT_EQ(f.N23->enabled(), c.n23Enabled);
        EXPECT_EQ(f.N24->enabled(), c.n24Enabled);
        EXPECT_EQ(f.N25->visible(), c.n25Visible);
        EXPECT_EQ(pv().workFolderConfigured, c.configured);
    }
}

TEST(MainWindow, ClickSelectsTheObjectAndItsRows)
{
    TestProgram p;
    p.addObjectRow(2, "Детский сад");
    // A wizard row of object 2 so the selection has something to move onto.
    DM->fo2->append();
    DM->fo2Soot->setInteger(2);
    DM->fo2Tvn->setFloat(21);
    DM->fo2->post();
    p.form1().FillObjectList();
    pv().hwsObjectMode = 0;

    choose(*p.form1().ListBox1, "Детский сад");
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Детский сад");
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
    EXPECT_EQ(DM->fo2Soot->asInteger(), 2);
    EXPECT_DOUBLE_EQ(DM->fo2Tvn->asFloat(), 21);
    EXPECT_EQ(pv().hwsObjectMode, 1);

    choose(*p.form1().ListBox1, sampleName());
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + sampleName());
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
    EXPECT_EQ(DM->fo2Soot->asInteger(), 1);
    EXPECT_EQ(DM->fo4Soot->asInteger(), 1);
    EXPECT_TRUE(p.messages().empty());
}

TEST(MainWindow, SelectingANameThatBeginsAnotherOpensExactlyThatObject)
{
    TestProgram p;
    // "Дом 2" comes first in table order; choosing "Дом" must not open it.
    p.addObjectRow(2, "Дом 2");
    p.addObjectRow(3, "Дом");
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Дом");
    EXPECT_EQ(DM->mainNom->asInteger(), 3);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Дом");
    choose(*p.form1().ListBox1, "Дом 2");
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
}

TEST(MainWindow, ObjectListIsDistinctAndAlphabetical)
{
    TestProgram p;
    p.addObjectRow(2, "яблоневый сад");
    p.addObjectRow(3, "Баня");
    p.addObjectRow(4, "Аптека");
    p.form1().FillObjectList();
    const QStringList expected{"Аптека", "Баня", sampleName(), "яблоневый сад"};
    QStringList shown;
    for (int i = 0; i < p.form1().ListBox1->count(); ++i)
        shown << p.form1().ListBox1->item(i);
    EXPECT_EQ(shown, expected);
}

TEST(MainWindow, ItemsThatNeedAnObjectRefuseWithoutOne)
{
    TestProgram p;
    TForm1& f = p.form1();
    pv().wizardStopMode = 0;
    for (kv::MenuItem* item : {f.N10, f.N26, f.N27}) {
        SCOPED_TRACE(item->name().toStdString());
        p.messages().clear();
        click(*item);
        EXPECT_EQ(p.messages().texts(), QStringList{"Для изменения необходимо вырать потребителя из списка"});
    }
    EXPECT_EQ(pv().wizardStopMode, 0);
}

TEST(MainWindow, EmptyObjectTableGivesAnEmptyList)
{
    TestProgram p({.settingsFile = false, .start = false});
    {
        // No object, and no row of one.
        kv::Database db(p.path("Database/zbq.sqlite"));
        for (const QString& t : backup::objectTables())
            db.exec("delete from " + t + (t == "gvss" || t == "gvso" ? " where Soot <> 0" : ""));
    }
    p.start();
    EXPECT_EQ(p.form1().ListBox1->count(), 0);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Потребитель не выбран");
    click(*p.form1().N10);
    EXPECT_EQ(p.messages().last(), "Для изменения необходимо вырать потребителя из списка");
}

TEST(MainWindow, DoubleClickSelectsAndOpensTheBuildingCalculation)
{
    TestProgram p;
    doubleClick(*p.form1().ListBox1, sampleName());
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + sampleName());
    EXPECT_EQ(pv().chainEditState, 1);
    EXPECT_DOUBLE_EQ(pv().tariffIndex[0], 1.123);
    EXPECT_DOUBLE_EQ(pv().teoTariffFactor[19][13], pv().tariffIndex[18]);
}

// With the real mouse: a double-click on another object opens that object, not the
// one double-clicked before.
TEST(MainWindow, MouseDoubleClicksOpenTheObjectUnderTheMouse)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleName());
    click(*p.form1().N29); // a copy of the sample: object 2 with every row
    const QString copy = "Копия " + sampleName();
    kv::ListBox& list = *p.form1().ListBox1;
    ASSERT_TRUE(list.items().contains(copy));

    mouseDoubleClick(list, sampleName());
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + sampleName());
    EXPECT_TRUE(p.program().form2().visible());
    EXPECT_EQ(DM->fo2Soot->asInteger(), 1);
    p.program().form2().close();

    mouseDoubleClick(list, copy);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + copy);
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
    EXPECT_EQ(DM->fo2Soot->asInteger(), 2);
    EXPECT_TRUE(p.program().form2().visible());
    p.program().form2().close();

    // A single click after them selects its own line.
    mouseClick(list, sampleName());
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The status lines at the window's first size: the chosen object on one, the last
// document on the next with its name whole and its folder ending in "Doc" (a folder
// too long for the line loses its middle).
TEST(MainWindow, StatusLinesShowTheObjectAndTheDocumentWhole)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleName());
    const QString document = p.path("Doc/Мероприятие 3 Автоматизация теплового узла.rtf");
    openDocument(document, DocumentKind::Report);
    QCoreApplication::processEvents();
    const QList<QLabel*> lines = p.form1().StatusBar1->widget()->findChildren<QLabel*>();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->text(), "Выбран потребитель - " + sampleName());
    EXPECT_LT(lines[0]->y(), lines[1]->y());
    const QString note = lines[1]->text();
    EXPECT_TRUE(note.startsWith("«Мероприятие 3 Автоматизация теплового узла.rtf» записан в папку "))
        << note.toStdString();
    EXPECT_TRUE(note.endsWith("Doc")) << note.toStdString();
    EXPECT_EQ(lines[1]->toolTip(), documentNote(document, DocumentKind::Report));
}

TEST(MainWindow, SplashClosesOnItsTimerAndAboutShowsItAgain)
{
    TestProgram p;
    TAboutBox* box = TAboutBox::current();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->visible());
    box->Timer1->fire();
    EXPECT_EQ(TAboutBox::current(), nullptr);
    QCoreApplication::processEvents();

    click(*p.form1().N21);
    ASSERT_NE(TAboutBox::current(), nullptr);
    EXPECT_TRUE(TAboutBox::current()->visible());
    TAboutBox::current()->Timer1->fire();
    EXPECT_EQ(TAboutBox::current(), nullptr);
}

// The box's words are laid on from masks drawn beforehand: the picture shows them
// in white over the gradient, and the gradient alone elsewhere.
TEST(MainWindow, SplashShowsItsWordsOverTheGradient)
{
    TestProgram p;
    TAboutBox* box = TAboutBox::current();
    ASSERT_NE(box, nullptr);
    const QImage picture = box->Image1->picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(734, 528));
    if (qEnvironmentVariableIsSet("KV_SPLASH_SHOT"))
        picture.save(qEnvironmentVariable("KV_SPLASH_SHOT"));
    box->Timer1->fire();

    // Each text's band holds white strokes; the band's brightest pixel is far above
    // the gradient there.
    struct Band {
        int top, bottom;
    };
    for (const Band b : {Band{158, 199}, Band{225, 268}, Band{481, 496}}) {
        int brightest = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = 0; x < picture.width(); ++x)
                brightest = std::max(brightest, qRed(picture.pixel(x, y)));
        EXPECT_GE(brightest, 240) << "no words between rows " << b.top << " and " << b.bottom;
    }
    // Away from the words: the gradient, one colour per row, darkest at the top.
    for (int y : {5, 100, 300, 420, 520}) {
        EXPECT_EQ(picture.pixel(3, y), picture.pixel(730, y)) << y;
        EXPECT_EQ(picture.pixel(3, y), picture.pixel(40, y)) << y;
    }
    EXPECT_LT(qBlue(picture.pixel(3, 5)), qBlue(picture.pixel(3, 520)));
}

TEST(MainWindow, ExitClosesTheMainWindow)
{
    TestProgram p;
    click(*p.form1().N7);
    EXPECT_FALSE(p.form1().visible());
}

TEST(MainWindow, ChartSaveButtonsAppearOnlyWithAnExistingWorkingFolder)
{
    struct Case {
        bool settingsFile;
        bool folderExists;
        bool visible;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.settingsFile << c.folderExists);
        TestProgram p(ProgramOptions{c.settingsFile});
        if (c.settingsFile && !c.folderExists)
            QDir(p.workFolder()).removeRecursively();
        kv::Button& save = *program().form10().Button1;
        EXPECT_FALSE(save.visible());
        choose(*p.form1().ListBox1, sampleName());
        EXPECT_EQ(save.visible(), c.visible);
        EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + sampleName());
    }
}
