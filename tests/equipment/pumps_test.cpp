// The pump catalog and the mixing pump: duty-point marks, the catalog's modes, the
// picture save and the hand-back to another window.
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "app/viz.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/report/rtf_document.h"
#include "reports/pr6.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

struct Pump {
    int nom;
    const char* nam;
    double hmi, hma, gmi, gma;
};

// Draws a solid blue 20-pixel-high PNG of the given width, so a saved picture can be traced to its
// pump by width: `pumps` gives each pump `30 + nom`, so pump 1's picture is 31 pixels wide, as the
// saved bmp files are checked to be.
QByteArray pngOf(int width)
{
    QImage img(width, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Replaces the whole `ngr` table with the given rows. The filter is switched off first, so the
// rows go into the unfiltered table. `Faz` becomes "Ф" plus the number, which is how `DBEdit2`
// identifies the current record. The price is `1000 * nom + 0.5`, so pump 1 costs 1000,5.
void pumps(std::initializer_list<Pump> rows)
{
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    t.emptyTable();
    for (const Pump& p : rows) {
        t.append();
        DM->ngrNom->setInteger(p.nom);
        DM->ngrNam->setString(QString::fromUtf8(p.nam));
        DM->ngrFaz->setString("Ф" + QString::number(p.nom));
        DM->ngrGra->setBytes(pngOf(30 + p.nom));
        DM->ngrHmi->setFloat(p.hmi);
        DM->ngrHma->setFloat(p.hma);
        DM->ngrGmi->setFloat(p.gmi);
        DM->ngrGma->setFloat(p.gma);
        DM->ngrZn->setFloat(1000 * p.nom + 0.5);
        t.post();
    }
    // Leaves the cursor on the first row, so a window opened next starts there.
    t.first();
}

// Names of the pumps the catalog shows, walking it as "Вперед" does.
QStringList visibleNames(TForm19& f)
{
    // Reads each name through `DBEdit1`, so the list is what the window shows record by record,
    // filter included.
    QStringList names;
    kv::Table& t = *DM->ngr;
    for (t.first(); !t.eof(); t.next())
        names << f.DBEdit1->text();
    // Puts the cursor back on the first record, so a following "Вперед" (`Button4`) lands on the
    // second shown pump.
    t.first();
    return names;
}

int mark(const char* nam, const char* field)
{
    // Queries the database directly, so the mark is read regardless of the table's filter or
    // cursor. The field name is spliced into the SQL text, while the pump name is bound. Only the
    // first row of that name is read.
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select %1 from ngr where Nam = :n").arg(field));
    q.bind("n", QString::fromUtf8(nam));
    q.open();
    return q.asInteger(field);
}

TForm21& openMixingPump(TestProgram& p)
{
    // The main menu's `N3` opens the tasks list, and the mixing-pump line is chosen there.
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Выбор подмешивающего насоса");
    TForm21& f = p.program().form21();
    // Uses `EXPECT` rather than `ASSERT` because a `gtest` `ASSERT` can only return from a void
    // function.
    EXPECT_TRUE(f.visible());
    return f;
}

} // namespace

TEST(PumpCatalog, RecalculationShowsOnlyThePumpsThatFit)
{
    TestProgram p;
    // By the fit rule used in the mixing-pump test, at flow 5,5 and head 5, А-1 gets a head ratio
    // of (5−2)/6 = 0,5 and a flow ratio of (10−5,5)/9 = 0,5, inside 0,35…0,7. Б-2's head ratio
    // (5−1)/3 is above 1. В-3's head range 4…4 has zero width.
    pumps({{1, "А-1", 2, 8, 1, 10}, {2, "Б-2", 1, 4, 1, 3}, {3, "В-3", 4, 4, 1, 10}});
    click(*p.form1().N3);
    TForm19& f = p.program().form19();
    f.show();
    type(*f.Edit3, "5,5");
    type(*f.Edit4, "5");
    click(*f.Button6);
    EXPECT_EQ(visibleNames(f), QStringList{"А-1"});

    // At flow 7, А-1's head ratio stays at 0,5, but its flow ratio (10−7)/9 ≈ 0,33 falls below
    // 0,35. The marks expected are therefore N1 = 1 and N2 = 0.
    type(*f.Edit3, "7");
    click(*f.Button6);
    EXPECT_TRUE(visibleNames(f).isEmpty());
    EXPECT_EQ(mark("А-1", "N1"), 1);
    EXPECT_EQ(mark("А-1", "N2"), 0);
    EXPECT_EQ(mark("Б-2", "N1"), 0);
    // A pump whose head range is empty is never offered.
    type(*f.Edit4, "4");
    // Head 4 sits at both ends of В-3's empty range, yet N1 stays 0.
    type(*f.Edit3, "10");
    click(*f.Button6);
    EXPECT_EQ(mark("В-3", "N1"), 0);

    // A flow that is not a number stops before the marks are touched.
    type(*f.Edit4, "5");
    // Recalculating at 5,5 first sets А-1's N2 back to 1, so the refused "abc" can be shown to
    // leave it there.
    type(*f.Edit3, "5,5");
    click(*f.Button6);
    type(*f.Edit3, "abc");
    click(*f.Button6);
    // Messages were never cleared in this test, so exactly one message means every earlier
    // recalculation was silent.
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(mark("А-1", "N2"), 1);
    // The list of the duty before went as the flow was typed: the whole catalog.
    EXPECT_FALSE(DM->ngr->filtered());
}

TEST(PumpCatalog, MainMenuBrowsesTheWholeCatalogAndJumpsToAWholeName)
{
    TestProgram p;
    pumps({{1, "К-1", 2, 8, 1, 10}, {2, "К-10", 1, 4, 1, 3}, {3, "К-1", 3, 9, 2, 12}});
    // The table is filtered before the menu opens the catalog. Seeing all three pumps afterwards
    // shows that the menu's view clears the filter.
    DM->ngr->setFiltered(true);
    click(*p.form1().N15);
    TForm19& f = p.program().form19();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Характеристики насосов");
    EXPECT_TRUE(f.ComboBox1->visible());
    EXPECT_TRUE(f.Button7->visible());
    // Each name appears once, even though two pumps are named "К-1".
    EXPECT_EQ(f.ComboBox1->items(), (QStringList{"К-1", "К-10"}));
    EXPECT_EQ(visibleNames(f).size(), 3);

    // "К-1" is the first record of that name, not "К-10" that begins with it.
    choose(*f.ComboBox1, "К-1");
    EXPECT_EQ(visibleNames(f), QStringList{"К-1"});
    EXPECT_EQ(f.DBEdit2->text(), "Ф1");
    choose(*f.ComboBox1, "К-10");
    EXPECT_EQ(f.DBEdit2->text(), "Ф2");

    // Resets the list to all three pumps with the cursor on the first. `Button4` then steps
    // forward to Ф2 and `Button3` steps back to Ф1.
    click(*f.Button7); // "Сброс"
    EXPECT_EQ(visibleNames(f).size(), 3);
    click(*f.Button4);
    EXPECT_EQ(f.DBEdit2->text(), "Ф2");
    click(*f.Button3);
    EXPECT_EQ(f.DBEdit2->text(), "Ф1");

    // Closing the window also hides the name box that the menu mode showed.
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(f.ComboBox1->visible());
    EXPECT_TRUE(p.messages().empty());
}

TEST(PumpCatalog, SavesThePictureIntoTheWorkingFolderOnly)
{
    {
        // A program without a settings file has no working folder, so the double-click is refused
        // with a message.
        TestProgram p; // no working folder
        pumps({{1, "А-1", 2, 8, 1, 10}});
        TForm19& f = p.program().form19();
        f.show();
        ASSERT_TRUE(f.DBImage1->userDoubleClick());
        EXPECT_EQ(p.messages().texts(), QStringList{"Не создана рабочая папка. Сохранение не возможно"});
    }
    TestProgram p({.settingsFile = true});
    pumps({{1, "А-1", 2, 8, 1, 10}, {2, "../up", 2, 8, 1, 10}});
    TForm19& f = p.program().form19();
    f.show();
    ASSERT_TRUE(f.DBImage1->userDoubleClick());
    EXPECT_EQ(p.messages().texts(), QStringList{"Рисунок сохранен в рабочей папке Bmp - А-1.bmp"});
    const QImage saved(p.workFolder() + "/Bmp/А-1.bmp");
    // The width of 31 is `pngOf(30 + 1)`, proving that the saved file holds pump 1's picture.
    EXPECT_EQ(saved.width(), 31);

    // A name that would leave Bmp is refused and nothing is written.
    p.messages().clear();
    // Steps onto the pump named "../up", whose file name would point outside Bmp.
    click(*f.Button4);
    ASSERT_TRUE(f.DBImage1->userDoubleClick());
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts()[0].startsWith("Рисунок не сохранен"));
    EXPECT_FALSE(QFile::exists(p.workFolder() + "/up.bmp"));
}

TEST(PumpCatalog, HandsTheChosenPumpBackOrNothingWhenNoneFits)
{
    TestProgram p;
    pumps({{1, "А-1", 2, 8, 1, 10}, {2, "Б-2", 1, 4, 1, 3}});
    TForm19& f = p.program().form19();
    QStringList handed;
    // Opens the catalog in choosing mode for flow 5,5 and head 5. Only А-1 fits there, by the
    // numbers of the recalculation test.
    f.SelectPumpsByDutyPoint(5.5, 5, [&](const QString& n, const QString& faz, const QString& price) {
        handed << n << faz << price;
    });
    ASSERT_TRUE(f.visible());
    EXPECT_TRUE(f.Button8->visible());
    EXPECT_FALSE(f.Button1->visible());
    EXPECT_EQ(f.Edit3->text(), "5,5");
    click(*f.Button8);
    // The callback receives the name, `Faz` and the price as text, with a decimal comma: 1000 · 1
    // + 0,5.
    EXPECT_EQ(handed, (QStringList{"А-1", "Ф1", "1000,5"}));
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(f.Button1->visible());
    EXPECT_FALSE(f.Button8->visible());
    // Choosing also writes the chosen pump's picture to Doc/ngv.bmp, which is 31 pixels wide for
    // pump 1.
    EXPECT_EQ(QImage(p.path("Doc/ngv.bmp")).width(), 31);

    handed.clear();
    // No pump fits flow 50 and head 50, so `Button8` hands nothing back, closes the window and
    // reports why.
    f.SelectPumpsByDutyPoint(50, 50, [&](const QString& n, const QString&, const QString&) { handed << n; });
    click(*f.Button8);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Насос не выбран: в каталоге нет насосов для заданных расхода и напора"});
}

TEST(MixingPump, SizesThePumpAndOpensTheFittingPumps)
{
    TestProgram p({.settingsFile = true});
    // A small catalog of its own, one pump of which fits 24,2 t/h at 6,5 m.
    pumps({{1, "А-1", 4, 8, 15, 45}, {2, "Б-2", 1, 4, 0.5, 3}, {3, "В-3", 4, 10, 10, 36}});
    TForm21& f = openMixingPump(p);
    EXPECT_EQ(f.caption(), "Выбор насоса для автоматизации теплового узла");

    // "Подбор" before "Расчет" is refused, and the catalog stays closed.
    click(*f.Button2); // before "Расчет"
    EXPECT_EQ(p.messages().texts(), QStringList{"Сначала рассчитайте подачу и напор насоса (кнопка \"Расчет\")"});
    EXPECT_FALSE(p.program().form19().visible());
    p.messages().clear();

    // Key filters: digits and one comma; Enter goes round the four fields.
    type(*f.Edit1, "0,8a,");
    EXPECT_EQ(f.Edit1->text(), "0,8");
    f.Edit1->typeText("\r");
    EXPECT_TRUE(f.Edit2->focused());
    type(*f.Edit2, "150");
    type(*f.Edit3, "70");
    type(*f.Edit4, "4");
    // Enter on the fourth field wraps focus back to the first.
    f.Edit4->typeText("\r");
    EXPECT_TRUE(f.Edit1->focused());
    click(*f.Button1);
    EXPECT_EQ(f.Edit5->text(), "24,2");
    EXPECT_EQ(f.Edit6->text(), "35,2");
    EXPECT_EQ(f.Edit7->text(), "6-7");
    // The catalog's head is the midpoint of the range shown in `Edit7`: "6-7" gives 6,5, just as
    // "5-6" gives 5,5 in the next test.
    EXPECT_DOUBLE_EQ(pv().designPumpHead, 6.5);

    click(*f.Button2);
    TForm19& catalog = p.program().form19();
    ASSERT_TRUE(catalog.visible());
    EXPECT_EQ(catalog.Edit3->text(), "24,2");
    EXPECT_EQ(catalog.Edit4->text(), "6,5");
    const QStringList shown = visibleNames(catalog);
    ASSERT_FALSE(shown.isEmpty());
    // Every pump shown fits the duty point, and every fitting pump is shown.
    int fitting = 0;
    // Walks the unfiltered table, applying the selection rule independently of the program.
    DM->ngr->setFiltered(false);
    for (DM->ngr->first(); !DM->ngr->eof(); DM->ngr->next()) {
        // `rh` places the head within the pump's head range, 0 at `Hmi` and 1 at `Hma`. `rg`
        // measures the flow's distance below `Gma` as a fraction of the flow range.
        const double rh = (6.5 - DM->ngrHmi->asFloat()) / (DM->ngrHma->asFloat() - DM->ngrHmi->asFloat());
        const double rg = (DM->ngrGma->asFloat() - 24.2) / (DM->ngrGma->asFloat() - DM->ngrGmi->asFloat());
        const bool fits = rh >= 0 && rh <= 1 && rg >= 0.7 * rh && rg <= 1.4 * rh;
        fitting += fits;
        EXPECT_EQ(shown.contains(DM->ngrNam->asString()), fits) << DM->ngrNam->asString().toStdString();
    }
    // Restores the filter and the first record, so the window is back where the program left it.
    DM->ngr->setFiltered(true);
    DM->ngr->first();
    EXPECT_EQ(shown.size(), fitting);

    ASSERT_TRUE(catalog.DBImage1->userDoubleClick());
    // The picture saved is that of `shown[0]`, because `visibleNames` left the cursor on the first
    // shown pump.
    EXPECT_EQ(p.messages().texts(), QStringList{"Рисунок сохранен в рабочей папке Bmp - " + shown[0] + ".bmp"});
    EXPECT_FALSE(QImage(p.workFolder() + "/Bmp/" + shown[0] + ".bmp").isNull());

    // The main menu's catalog shows every pump; the marks stay stored over a restart.
    click(*catalog.Button1);
    click(*p.form1().N15);
    // The main menu's catalog drops the duty filter and shows all three pumps.
    EXPECT_EQ(visibleNames(catalog).size(), 3);
    p.restart();
    kv::Query q(DM->database());
    q.addSql("select count(*) as c from ngr where N1 = 1 and N2 = 1");
    q.open();
    // After the restart, the rows marked with both N1 and N2 number exactly the fitting pumps, so
    // the marks were stored in the database.
    EXPECT_EQ(q.asInteger("c"), fitting);
}

TEST(MixingPump, BypassOrSupplyFlowGoesToTheCatalogAndBadTemperaturesAreRefused)
{
    TestProgram p;
    TForm21& f = openMixingPump(p);
    type(*f.Edit1, "0,5");
    type(*f.Edit2, "130");
    type(*f.Edit3, "70");
    click(*f.Button1);
    // `Edit4` is still empty, so the calculation refuses.
    EXPECT_EQ(p.messages().texts(), QStringList{"Введены не все данные"});
    p.messages().clear();
    type(*f.Edit4, "3");
    click(*f.Button1);
    EXPECT_EQ(f.Edit5->text(), "12,8");
    EXPECT_EQ(f.Edit6->text(), "22");
    EXPECT_EQ(f.Edit7->text(), "5-6");
    click(*f.Button2);
    EXPECT_EQ(p.program().form19().Edit3->text(), "12,8");
    // "5-6" in `Edit7` gives the catalog head 5,5.
    EXPECT_EQ(p.program().form19().Edit4->text(), "5,5");
    f.show();
    // With `RadioButton2`, `Edit6`'s flow (22) is sent instead of `Edit5`'s.
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    EXPECT_EQ(p.program().form19().Edit3->text(), "22");
    f.show();

    type(*f.Edit2, "95");
    click(*f.Button1);
    // A supply of 95 over a return of 70 gives a flow of 0 rather than a refusal.
    EXPECT_EQ(f.Edit5->text(), "0");

    // Each of these temperature pairs is refused with exactly one message.
    for (auto [t1, t2] : {std::pair{"70", "70"}, {"130", "95"}, {"90", "70"}}) {
        type(*f.Edit2, t1);
        type(*f.Edit3, t2);
        p.messages().clear();
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts().size(), 1) << t1 << " " << t2;
        EXPECT_EQ(f.Edit5->text(), ""); // the result of the temperatures before went with them
    }
    // Messages are cleared on each pass, so this is the message for the last pair, 90 over 70.
    EXPECT_TRUE(p.messages().texts()[0].startsWith("Температура воды в подающем трубопроводе"));
}

TEST(MixingPump, TheExampleFindsPumpsOfTheShippedCatalogInBothPlaces)
{
    // No `pumps` call here, so the shipped catalog is used.
    TestProgram p;
    TForm21& f = openMixingPump(p);
    type(*f.Edit1, "0,8");
    type(*f.Edit2, "150");
    type(*f.Edit3, "70");
    type(*f.Edit4, "4");
    click(*f.Button1);
    ASSERT_EQ(f.Edit5->text(), "24,2");
    ASSERT_EQ(f.Edit6->text(), "35,2");
    TForm19& catalog = p.program().form19();
    struct Place {
        kv::RadioButton* radio;
        QString flow;
        QStringList pumps;
    } places[] = {{f.RadioButton1, "24,2", {"СН 65-80", "СН 50-100", "СН 100-70"}},
                  {f.RadioButton2, "35,2", {"СН 65-80", "СН 65-120", "СН 80-100", "СН 100-70", "СН 125-90"}}};
    for (const Place& place : places) {
        f.show();
        ASSERT_TRUE(place.radio->userClick());
        click(*f.Button2);
        ASSERT_TRUE(catalog.visible());
        EXPECT_EQ(catalog.Edit3->text(), place.flow);
        EXPECT_EQ(catalog.Edit4->text(), "6,5");
        EXPECT_EQ(visibleNames(catalog), place.pumps) << place.flow.toStdString();
        // Each pump shown has its curve and a price.
        for (DM->ngr->first(); !DM->ngr->eof(); DM->ngr->next()) {
            EXPECT_FALSE(QImage::fromData(DM->ngrGra->asBytes()).isNull());
            EXPECT_GT(DM->ngrZn->asFloat(), 0);
        }
        // Closes the catalog before the next place reopens it.
        click(*catalog.Button1);
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// The document of the heat-point automation lists the pumps of its own duty points,
// marked in the catalog the pump-curve window shows. That window, open beside it as the
// mixing-pump tool's catalog, still shows the tool's duty point and its pumps, on the
// pump it stood on, and chooses among them.
TEST(PumpCatalog, TheAutomationDocumentLeavesTheCatalogShownItsDutyPoint)
{
    TestProgram p;
    walkToMeasuresList(p);
    Program& prog = p.program();
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << p.messages().texts().join("|").toStdString();
    // Checks every box that is visible, enabled and still unchecked.
    for (kv::CheckBox* b : {list.CheckBox1, list.CheckBox8, list.CheckBox2, list.CheckBox3, list.CheckBox4,
                            list.CheckBox5, list.CheckBox6})
        if (b->visible() && b->enabled() && !b->checked()) {
            ASSERT_TRUE(b->userClick());
        }
    type(*list.Edit8, "0,9");
    click(*list.Button2);
    p.messages().clear();
    click(*list.Button8); // "Далее"
    TForm15& teo = prog.form15();
    ASSERT_TRUE(teo.visible()) << p.messages().texts().join("|").toStdString();
    type(*teo.Edit1, "1480");
    for (int r = 1; r <= 7; ++r)
        type(*teo.row(r).cost, QString::number(40 + 20 * r));
    click(*teo.Button3);
    click(*teo.Button9); // "Отчеты"
    TForm52& documents = prog.form52();
    ASSERT_TRUE(documents.visible());
    const QString path = p.path("Doc/Мероприятие 3 Автоматизация теплового узла.rtf");
    click(*documents.measureButton(3));
    ASSERT_TRUE(QFileInfo::exists(path)) << p.messages().texts().join("|").toStdString();
    const QString alone = kv::RtfDocument::load(path).plainText();
    // Removing the file means the next existence check proves the document was written again.
    QFile::remove(path);

    // The mixing-pump tool's catalog, on the second pump of its duty point.
    TForm21& mixing = openMixingPump(p);
    type(*mixing.Edit1, "0,8");
    type(*mixing.Edit2, "150");
    type(*mixing.Edit3, "70");
    type(*mixing.Edit4, "4");
    click(*mixing.Button1);
    click(*mixing.Button2);
    TForm19& catalog = prog.form19();
    ASSERT_TRUE(catalog.visible());
    const QStringList fitting{"СН 65-80", "СН 50-100", "СН 100-70"};
    ASSERT_EQ(visibleNames(catalog), fitting);
    // Steps from the first fitting pump to the second.
    click(*catalog.Button4);
    ASSERT_EQ(catalog.DBEdit1->text(), "СН 50-100");
    p.messages().clear();

    // Writes the same document again, this time with the catalog open on the tool's duty point.
    click(*documents.measureButton(3));
    ASSERT_TRUE(QFileInfo::exists(path)) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // The document lists the pumps of its own duty points, as without the catalog shown.
    EXPECT_EQ(kv::RtfDocument::load(path).plainText(), alone);

    ASSERT_TRUE(catalog.visible());
    EXPECT_EQ(catalog.Edit3->text(), "24,2");
    EXPECT_EQ(catalog.Edit4->text(), "6,5");
    EXPECT_EQ(catalog.DBEdit1->text(), "СН 50-100");
    EXPECT_EQ(visibleNames(catalog), fitting);
    // "Пересчет" shows the same pumps: they are the tool's.
    click(*catalog.Button6);
    EXPECT_EQ(visibleNames(catalog), fitting);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}
