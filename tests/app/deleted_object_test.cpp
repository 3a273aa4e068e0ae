// Nothing of a deleted object outlives it: the windows that showed it close without a
// word, the next object given its number starts from its own rows, and the report
// sections written for it go.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "hotwater/gvs.h"
#include "measures/teo.h"
#include "reports/fill.h"
#include "reports/otc.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "tests/reports/report_fixtures.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// "Создать объект" with a type, a name and a volume, then "Сохранить и выйти без
// заполнения форм": the new object is the selected one.
void createSelected(TestProgram& p, const QString& typeItem, const QString& name, const QString& volume)
{
    createObject(p, typeItem, name, volume);
    ASSERT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + name);
}

// "Удалить объект" → "ДА" on the selected object.
void deleteSelected(TestProgram& p)
{
    click(*p.form1().N11);
    click(*p.program().form18().Button2);
}

// The windows shown, but the about box: it is a window of no object, shown at each
// start and closed by its own timer once an event loop runs.
QStringList shownWindows()
{
    QStringList out;
    for (kv::Form* f : kv::Form::shownForms())
        if (f->caption() != "О программе")
            out << f->caption();
    return out;
}

// A section as a report writes it for the selected object.
void reportSection(TestProgram& p, const QString& code)
{
    reptest::writeTemplate(p, "section.rtf", reptest::par("Раздел " + code));
    saveReportDocument(fillTemplate("section.rtf", {}), code, "Раздел " + code, false);
}

QStringList offeredSections(const TForm53& f)
{
    QStringList enabled;
    for (const TForm53::Section& s : f.sections())
        if (s.box->enabled())
            enabled << s.code;
    return enabled;
}

const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");

} // namespace

// The block of flats: its input window with typed hot-water figures and the hot-water
// window are open when it is deleted; "Другой дом" takes its number.
TEST(DeletedObject, ItsWindowsCloseWithoutAWordAndTheNextObjectOfItsNumberStartsClean)
{
    TestProgram p;
    createSelected(p, kHouseType, "Жилой дом, Казань", "12000");
    const int nom = DM->mainNom->asInteger();
    openInputFor(p, "Жилой дом, Казань", false, true);
    TForm55& input = form55();
    type(*input.Edit63, "0,2");
    type(*input.Edit88, "212");
    type(*input.seasonGcal[0], "6");
    click(*input.Button3); // the hot-water window
    ASSERT_TRUE(p.program().form59().visible());
    p.messages().clear();

    deleteSelected(p);
    // No question about the typed figures of an object that is gone, and no window
    // but the main one left showing it.
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_EQ(shownWindows(), QStringList{p.form1().caption()});
    EXPECT_TRUE(input.unsavedGroups().empty());
    EXPECT_EQ(rowsOf("fo0g", nom), 0);

    createSelected(p, kHouseType, "Другой дом", "3000");
    ASSERT_EQ(DM->mainNom->asInteger(), nom); // the freed number, given again

    // The input window as the deleted object left it, were it shown again: its
    // "Сохранить" and its calculations refuse, writing nothing.
    input.show();
    for (kv::Button* b : {input.Button9, input.Button3, input.Button4}) {
        p.messages().clear();
        click(*b);
        EXPECT_EQ(p.messages().texts(), QStringList{TForm55::kObjectGone}) << b->caption().toStdString();
    }
    EXPECT_EQ(rowsOf("fo0g", nom), 0);
    EXPECT_FALSE(p.program().form59().visible());
    click(*input.Button1); // "Выход": nothing typed for the new object, nothing asked
    EXPECT_FALSE(input.visible());

    // Opened for the new object, the window shows the new object's own (empty)
    // figures, and its "Сохранить" stores those.
    p.messages().clear();
    openInputFor(p, "Другой дом", false, true);
    EXPECT_EQ(input.Edit63->text(), "0");
    EXPECT_EQ(input.Edit88->text(), "0");
    EXPECT_EQ(input.seasonGcal[0]->text(), "0");
    click(*input.Button9);
    EXPECT_EQ(p.messages().last(), "Общие данные системы ГВС сохранены");
    const QVariantMap row = storedRow("fo0g", nom);
    EXPECT_EQ(row.value("Rm").toDouble(), 0);
    EXPECT_EQ(row.value("Sn").toDouble(), 0);
    EXPECT_EQ(row.value("P1").toDouble(), 0);
}

// A wizard window and the save question left open: the deleted object's figures are
// never written into the object that stands current after the deletion.
TEST(DeletedObject, AnOpenSaveQuestionNeverWritesTheDeletedObjectsFiguresElsewhere)
{
    TestProgram p;
    createSelected(p, kHouseType, "Дом 1", "5000");
    createSelected(p, kHouseType, "Дом 2", "6000");
    const QVariantMap before = storedRow("fo15", 2);
    TForm15& teo = p.program().form15();
    {
        // Reached through the building calculation: a window of the selected object.
        const kv::OwnerScope road = p.form1().selectedObjectScope();
        teo.show();
        teo.refillFromObject(); // as the step before's "Далее" fills it
    }
    type(*teo.Edit1, "1900");
    click(*teo.Button2); // "Выход": the save question is shown
    ASSERT_TRUE(p.program().form63().visible());

    deleteSelected(p);
    EXPECT_FALSE(p.program().form63().visible());
    EXPECT_FALSE(teo.visible());
    EXPECT_EQ(storedRow("fo15", 2), before);
}

// The school: its sections go with it; a new school given its number and name finds
// none of them, while the sections of other objects stay.
TEST(DeletedObject, ItsReportSectionsGoAndANewObjectOfItsNumberAndNameHasNone)
{
    TestProgram p;
    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    reportSection(p, "A"); // the sample school's
    createSelected(p, "Учебные заведения (школы, училища, техникумы)", "Школа, Новосибирск", "9000");
    const int nom = DM->mainNom->asInteger();
    for (const char* code : {"K", "3", "M"})
        reportSection(p, code);
    TForm53& general = p.program().form53();
    general.showWithExistingSections();
    ASSERT_EQ(offeredSections(general), (QStringList{"K", "3", "M"}));
    general.close();

    deleteSelected(p);
    for (const QString code : {"K", "3", "M"}) {
        EXPECT_FALSE(QFileInfo::exists(p.path("form/" + code + ".rtf"))) << code.toStdString();
        EXPECT_FALSE(QFileInfo::exists(p.path("form/" + code + ".owner"))) << code.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.owner")));

    createSelected(p, "Учебные заведения (школы, училища, техникумы)", "Школа, Новосибирск", "9000");
    ASSERT_EQ(DM->mainNom->asInteger(), nom);
    general.showWithExistingSections();
    EXPECT_TRUE(offeredSections(general).isEmpty());
    EXPECT_EQ(general.Label3->caption(), "Для объекта «Школа, Новосибирск» разделы отчета еще не сформированы.");
    click(*general.Button2);
    EXPECT_EQ(p.messages().last(), TForm53::kNoSectionChosen);
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отчет.rtf")));

    // After a restart as well.
    p.restart();
    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    TForm53& again = p.program().form53();
    again.showWithExistingSections();
    EXPECT_EQ(offeredSections(again), QStringList{"A"});
}

// A restore from the menu replaces every object at once: the windows filled for the
// objects of the database it replaced close without a word, and the input window's
// "Сохранить" writes nothing it held for them.
TEST(DeletedObject, ARestoreFromTheMenuEndsWhatWindowsHeldForTheObjectsItReplaced)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    createSelected(p, kHouseType, "Жилой дом, Казань", "12000");
    const int nom = DM->mainNom->asInteger();
    p.form1().N23Click(); // the archive: the block with no hot-water rows
    ASSERT_EQ(backup::listArchives(p.workFolder()).size(), 1) << p.messages().last().toStdString();
    openInputFor(p, "Жилой дом, Казань", false, true);
    TForm55& input = form55();
    type(*input.Edit63, "0,2");
    type(*input.Edit88, "212");
    click(*input.Button3); // the hot-water window
    ASSERT_TRUE(p.program().form59().visible());

    p.messages().clear();
    click(*p.form1().N24);
    TForm46& w = p.program().form46();
    choose(*w.ComboBox1, backup::listArchives(p.workFolder()).first());
    click(*w.Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
    // The figures typed for the object are asked about before every object is
    // replaced; "Нет" drops them.
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    p.form1().N19Click();
    EXPECT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_EQ(p.messages().texts().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(p.messages().texts().size(), 2);
    EXPECT_EQ(shownWindows(), QStringList{p.form1().caption()});
    EXPECT_TRUE(input.unsavedGroups().empty());

    choose(*p.form1().ListBox1, "Жилой дом, Казань");
    input.show();
    p.messages().clear();
    click(*input.Button9);
    EXPECT_EQ(p.messages().texts(), QStringList{TForm55::kObjectGone});
    EXPECT_EQ(rowsOf("fo0g", nom), 0);
}
