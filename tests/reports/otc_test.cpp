// The general report: the title page and the ticked sections that exist, always in
// the order K, A, 1 … 7, M.
#include "measures/teo.h"
#include "reports/fill.h"
#include "reports/otc.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "tests/reports/report_fixtures.h"

#include "platform/files/files.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace kvtest;
using namespace reptest;

namespace {

const QStringList kCodes = {"K", "R", "A", "1", "2", "3", "4", "5", "6", "7", "M"};

// A saved section as the individual reports leave it in form/.
void writeSection(TestProgram& p, const QString& code)
{
    writeTemplate(p, code + ".rtf", par("Раздел " + code));
}

QStringList sectionsIn(const QString& path)
{
    QStringList found;
    for (const QString& line : readText(path).split('\n'))
        if (line.startsWith("Раздел "))
            found << line.mid(7);
    return found;
}

// The user ticks or unticks a section.
void tick(kv::CheckBox& box)
{
    ASSERT_TRUE(box.userClick()) << box.name().toStdString();
}

TForm53& openGeneralReport(TestProgram& p)
{
    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    TForm53& f = p.program().form53();
    f.showWithExistingSections();
    return f;
}

} // namespace

TEST(GeneralReport, WindowOffersOnlyTheSectionsThatExist)
{
    TestProgram p;
    for (const QString& code : QStringList{"K", "R", "3", "M"})
        writeSection(p, code);
    TForm53& f = openGeneralReport(p);
    EXPECT_EQ(f.caption(), "Составление отчета");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_FALSE(f.CheckBox2->visible()); // "Расчет" is never offered
    EXPECT_FALSE(f.ListBox1->visible());
    QStringList enabled;
    for (const TForm53::Section& s : f.sections()) {
        EXPECT_FALSE(s.box->checked()) << s.code.toStdString();
        if (s.box->enabled())
            enabled << s.code;
    }
    EXPECT_EQ(enabled, (QStringList{"K", "R", "3", "M"}));
    EXPECT_EQ(f.CheckBox4->caption(), "Автоматизация теплового узла");

    // A later opening unticks what the user left ticked and follows the files.
    tick(*f.CheckBox1);
    EXPECT_TRUE(f.CheckBox1->checked());
    QFile::remove(p.path("form/K.rtf"));
    writeSection(p, "A");
    f.showWithExistingSections();
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_FALSE(f.CheckBox1->enabled());
    EXPECT_TRUE(f.CheckBox3->enabled());

    click(*f.Button1);
    EXPECT_FALSE(f.visible());
}

namespace {

// A section as a report writes it for the chosen object: in form/ with its object.
void reportSection(TestProgram& p, const QString& code)
{
    writeTemplate(p, "section.rtf", par("Раздел " + code));
    saveReportDocument(fillTemplate("section.rtf", {}), code, "Раздел " + code, false);
}

QStringList enabledSections(const TForm53& f)
{
    QStringList enabled;
    for (const TForm53::Section& s : f.sections())
        if (s.box->enabled())
            enabled << s.code;
    return enabled;
}

// The technical-economic "Выход" with "ДА": the window's figures stored for the
// chosen object (and copied into the object's figures as the reports read them).
void saveTechnicalEconomic(TestProgram& p, const QString& tariff)
{
    TForm15& teo = p.program().form15();
    blockFromStoredRows(DM->main->isEmpty() ? 1 : DM->mainNom->asInteger());
    teo.show();
    teo.refillFromObject(); // as the step before's "Далее" fills it
    type(*teo.Edit1, tariff);
    click(*teo.Button2);
    ASSERT_TRUE(p.program().form63().visible());
    click(*p.program().form63().Button2); // "ДА"
}

} // namespace

// A section belongs to the object it was written for: the general report offers it for
// that object — also after the technical-economic "Выход" and after a restart, as its
// document stays on disk — and never for another object. A section whose object is not
// recorded (written before the record was kept) is offered as it always was.
TEST(GeneralReport, SectionsStayOfferedForTheirObjectAfterExitAndRestart)
{
    TestProgram p;
    p.addObjectRow(2, "Жилой дом, Казань");
    p.restart();
    TForm53& f = openGeneralReport(p);
    saveTechnicalEconomic(p, "1300");
    for (const QString& code : QStringList{"K", "A", "3", "M"})
        reportSection(p, code);
    writeSection(p, "1"); // no object recorded
    f.showWithExistingSections();
    EXPECT_EQ(enabledSections(f), (QStringList{"K", "A", "1", "3", "M"}));

    // Left through the technical-economic "Выход": the object holds what the window
    // shows, so it is left without a question.
    p.program().form15().show();
    click(*p.program().form15().Button2);
    EXPECT_FALSE(p.program().form63().visible());
    EXPECT_TRUE(QFileInfo::exists(p.path("form/K.rtf")));

    p.restart();
    TForm53& again = openGeneralReport(p);
    EXPECT_EQ(enabledSections(again), (QStringList{"K", "A", "1", "3", "M"}));

    // The other building: none of the school's sections is its own.
    choose(*p.form1().ListBox1, "Жилой дом, Казань");
    again.showWithExistingSections();
    EXPECT_EQ(enabledSections(again), QStringList{"1"});
    reportSection(p, "K"); // the house's classification replaces the school's
    again.showWithExistingSections();
    EXPECT_EQ(enabledSections(again), (QStringList{"K", "1"}));
    ASSERT_TRUE(again.CheckBox1->userClick());
    click(*again.Button2);
    EXPECT_EQ(sectionsIn(p.path("Doc/Отчет.rtf")), QStringList{"K"});

    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    again.showWithExistingSections();
    EXPECT_EQ(enabledSections(again), (QStringList{"A", "1", "3", "M"}));
    // A box ticked for a section written for another object since is skipped.
    ASSERT_TRUE(again.CheckBox3->userClick());
    ASSERT_TRUE(again.CheckBox9->userClick());
    choose(*p.form1().ListBox1, "Жилой дом, Казань");
    reportSection(p, "M");
    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    click(*again.Button2);
    EXPECT_EQ(sectionsIn(p.path("Doc/Отчет.rtf")), QStringList{"A"});
}

// A rename keeps the building's sections: they are offered under the new name (the
// title page bears it), and after renaming back as well, with those written under
// the interim name.
TEST(GeneralReport, ARenamedObjectKeepsItsSections)
{
    TestProgram p;
    TForm53& f = openGeneralReport(p);
    for (const QString& code : QStringList{"K", "3"})
        reportSection(p, code);
    const auto rename = [&p](const QString& name) {
        click(*p.form1().N28);
        TForm62& r = p.program().form62();
        ASSERT_TRUE(r.visible());
        type(*r.Edit1, name);
        click(*r.Button2);
        ASSERT_FALSE(r.visible()) << p.messages().last().toStdString();
    };
    rename("Школа № 7, Новосибирск");
    f.showWithExistingSections();
    EXPECT_EQ(enabledSections(f), (QStringList{"K", "3"}));
    EXPECT_EQ(f.Label3->caption(), "");
    reportSection(p, "M"); // written under the interim name
    tick(*f.CheckBox1);
    tick(*f.CheckBox4);
    click(*f.Button2);
    const QString report = readText(p.path("Doc/Отчет.rtf"));
    EXPECT_EQ(sectionsIn(p.path("Doc/Отчет.rtf")), (QStringList{"K", "3"}));
    EXPECT_TRUE(report.contains("Школа № 7, Новосибирск"));

    rename("Школа № 1");
    f.showWithExistingSections();
    EXPECT_EQ(enabledSections(f), (QStringList{"K", "3", "M"}));
    p.restart();
    choose(*p.form1().ListBox1, "Школа № 1");
    TForm53& again = p.program().form53();
    again.showWithExistingSections();
    EXPECT_EQ(enabledSections(again), (QStringList{"K", "3", "M"}));
}

// A copy is another building: it starts without its source's sections, which stay
// the source's.
TEST(GeneralReport, ACopyStartsWithoutTheSectionsOfItsSource)
{
    TestProgram p;
    TForm53& f = openGeneralReport(p);
    reportSection(p, "K");
    click(*p.form1().N29); // "Создать копию объекта"
    ASSERT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Копия Школа № 1 (образец)");
    f.showWithExistingSections();
    EXPECT_TRUE(enabledSections(f).isEmpty());
    EXPECT_EQ(f.Label3->caption(), "Для объекта «Копия Школа № 1 (образец)» разделы отчета еще не сформированы.");
    choose(*p.form1().ListBox1, "Школа № 1 (образец)");
    f.showWithExistingSections();
    EXPECT_EQ(enabledSections(f), QStringList{"K"});
}

// A section made from figures the object no longer has is not offered, and the window
// says which and why: the list of measures made at the tariff 1900, then the window
// saved at 100 — in the same run and after a restart. The building's own sections,
// whose figures did not change, stay offered.
TEST(GeneralReport, ASectionMadeFromFiguresSavedOverSinceIsNotOffered)
{
    TestProgram p;
    TForm53& f = openGeneralReport(p);
    saveTechnicalEconomic(p, "1900");
    for (const QString& code : QStringList{"K", "M"})
        reportSection(p, code);
    p.restart();
    TForm53& before = openGeneralReport(p);
    EXPECT_EQ(enabledSections(before), (QStringList{"K", "M"}));

    saveTechnicalEconomic(p, "100");
    before.showWithExistingSections();
    EXPECT_EQ(enabledSections(before), QStringList{"K"});
    const QString why = "Составлены до изменения данных объекта и не предлагаются: «Перечень мероприятий». "
                        "Сформируйте их заново.";
    EXPECT_EQ(before.Label3->caption(), why);

    p.restart();
    TForm53& after = openGeneralReport(p);
    EXPECT_EQ(enabledSections(after), QStringList{"K"});
    EXPECT_EQ(after.Label3->caption(), why);
    // Made again from the figures as they stand, it is offered again.
    reportSection(p, "M");
    after.showWithExistingSections();
    EXPECT_EQ(enabledSections(after), (QStringList{"K", "M"}));
    EXPECT_EQ(after.Label3->caption(), "");
    (void)f;
}

TEST(GeneralReport, JoinsTheTickedSectionsInTheirFixedOrder)
{
    TestProgram p(ProgramOptions{true});
    for (const QString& code : kCodes)
        writeSection(p, code);
    QGuiApplication::clipboard()->setText("текст пользователя");
    TForm53& f = openGeneralReport(p);
    // Ticked in another order than the report's; "Анализ" left out.
    for (kv::CheckBox* box : {f.CheckBox9, f.CheckBox4, f.CheckBox8, f.CheckBox1, f.CheckBox11})
        tick(*box);
    // A section removed after it was ticked is skipped without a word.
    QFile::remove(p.path("form/7.rtf"));
    click(*f.Button2);

    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString report = p.path("Doc/Отчет.rtf");
    ASSERT_TRUE(QFileInfo::exists(report));
    EXPECT_EQ(sectionsIn(report), (QStringList{"K", "1", "3", "M"}));
    EXPECT_TRUE(readText(report).contains("Школа № 1 (образец)")); // the title page
    EXPECT_LT(readText(report).indexOf("Школа № 1 (образец)"), readText(report).indexOf("Раздел K"));
    // The title page names what the report holds, and nothing it does not.
    EXPECT_TRUE(readText(report).contains(
        "Отчет содержит: классификацию здания по энергетической эффективности, описание мероприятий: "
        "«Утепление ограждающих конструкций», «Автоматизация теплового узла», перечень энергосберегающих "
        "мероприятий и их технико-экономическую оценку."))
        << readText(report).toStdString();
    // No section copy of the general report; the working copy is what the user gets.
    EXPECT_FALSE(QFileInfo::exists(p.path("form/Отчет.rtf")));
    const QString copy = p.workFolder() + "/Doc/Отчет.rtf";
    EXPECT_EQ(readBytes(copy), readBytes(report));
    EXPECT_EQ(kv::lastOpenedDocument(), copy);
    // The sections themselves are left as they were, and the clipboard is the user's.
    EXPECT_EQ(readText(p.path("form/M.rtf")).split('\n').first(), "Раздел M");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "текст пользователя");
}

// "Отчет" with no section ticked is refused: a title page alone would claim sections
// it lacks and take the place of the last report.
TEST(GeneralReport, NothingTickedIsRefusedAndTheLastReportStays)
{
    TestProgram p;
    writeSection(p, "K");
    writeFile(p.path("Doc/Отчет.rtf"), "earlier report");
    TForm53& f = openGeneralReport(p);
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{TForm53::kNoSectionChosen});
    EXPECT_EQ(readBytes(p.path("Doc/Отчет.rtf")), "earlier report");

    // Ticked, then removed before the click: nothing left to join, refused the same way.
    p.messages().clear();
    tick(*f.CheckBox1);
    QFile::remove(p.path("form/K.rtf"));
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{TForm53::kChosenSectionsGone});
    EXPECT_EQ(readBytes(p.path("Doc/Отчет.rtf")), "earlier report");
}

TEST(GeneralReport, NoProgramForTheDocumentIsSaidNamingTheFile)
{
    TestProgram p;
    writeSection(p, "K");
    TForm53& f = openGeneralReport(p);
    tick(*f.CheckBox1);
    qputenv("KV_NO_EXTERNAL_OPEN", "refuse");
    click(*f.Button2);
    qunsetenv("KV_NO_EXTERNAL_OPEN");
    const QString report = p.path("Doc/Отчет.rtf");
    ASSERT_TRUE(QFileInfo::exists(report));
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Отчет сохранен в файле " + QDir::toNativeSeparators(report) +
                          "\rНе удалось открыть его: нет программы для просмотра документов RTF"});
}

TEST(GeneralReport, HiddenCalculationSectionIsNeverCollected)
{
    TestProgram p;
    writeSection(p, "R");
    writeSection(p, "K");
    TForm53& f = openGeneralReport(p);
    EXPECT_FALSE(f.CheckBox2->reachable());
    tick(*f.CheckBox1);
    click(*f.Button2);
    EXPECT_EQ(sectionsIn(p.path("Doc/Отчет.rtf")), QStringList{"K"});
    EXPECT_TRUE(readText(p.path("Doc/Отчет.rtf"))
                    .contains("Отчет содержит: классификацию здания по энергетической эффективности."));
}

TEST(GeneralReport, AnOpenReportStopsTheAssembly)
{
    TestProgram p;
    writeSection(p, "K");
    writeFile(p.path("Doc/Отчет.rtf"), "earlier report");
    lockDocument(p.path("Doc"), "Отчет.rtf");
    TForm53& f = openGeneralReport(p);
    tick(*f.CheckBox1);
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Необходимо закрыть Word для исключения ошибок\rи проделать операцию повторно"});
    EXPECT_EQ(f.ListBox1->items(), QStringList{"Отчет.rtf"});
    EXPECT_EQ(readBytes(p.path("Doc/Отчет.rtf")), "earlier report");
}

TEST(GeneralReport, ASectionThatCannotBeReadStopsBeforeSaving)
{
    TestProgram p;
    writeSection(p, "K");
    writeFile(p.path("form/A.rtf"), "not a document");
    TForm53& f = openGeneralReport(p);
    tick(*f.CheckBox1);
    tick(*f.CheckBox3);
    click(*f.Button2);
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_TRUE(p.messages().last().contains("A.rtf")) << p.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отчет.rtf")));
}

// A title page from before the contents' mark: the report stops naming the mark and
// the way back to the shipped templates, writes nothing, and once the templates are
// restored from the settings menu it is made.
TEST(GeneralReport, AnOldTitlePageSaysToRestoreTheTemplates)
{
    TestProgram p;
    writeTemplate(p, "fot.rtf", par("Отчет об энергетическом обследовании") + par("Объект обследования: 1*"));
    writeFile(p.path("Doc/Отчет.rtf"), "earlier report");
    TForm53& f = openGeneralReport(p);
    reportSection(p, "K");
    f.showWithExistingSections();
    tick(*f.CheckBox1);
    click(*f.Button2);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(p.messages().last(),
              QDir::toNativeSeparators("В шаблоне отчета form/fot.rtf не найдена метка \"2*\"\r") +
                  "Шаблон устарел или изменен: восстановите отчетные формы (меню «Настройки» — «Восстановить "
                  "отчетные формы (форма 1)» или «Восстановить отчетные формы (форма 2)»)\rОтчет не сформирован");
    EXPECT_EQ(readBytes(p.path("Doc/Отчет.rtf")), "earlier report");
    EXPECT_TRUE(f.CheckBox1->checked());

    click(*p.form1().N31); // "Восстановить отчетные формы (форма 1)"
    p.messages().clear();
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    const QString report = readText(p.path("Doc/Отчет.rtf"));
    EXPECT_TRUE(report.contains("Отчет содержит: классификацию здания по энергетической эффективности."))
        << report.toStdString();
    EXPECT_EQ(sectionsIn(p.path("Doc/Отчет.rtf")), QStringList{"K"});
}

// The note of the sections not offered is read whole at the window's own size, the
// longest it can be included (every section named), and grows with a taller window.
TEST(GeneralReport, TheNoteIsReadWholeAndGrowsWithTheWindow)
{
    TestProgram p;
    TForm53& f = openGeneralReport(p);
    QStringList named;
    for (const TForm53::Section& s : f.sections()) {
        if (!s.box->visible())
            continue;
        reportSection(p, s.code);
        // Made from figures the object has not got any more.
        writeFile(p.path("form/" + s.code + ".owner"),
                  "object " + QByteArray::number(DM->mainNom->asInteger()) + "\nfigures 0\n");
        named << "«" + s.box->caption() + "»";
    }
    f.showWithExistingSections();
    EXPECT_TRUE(enabledSections(f).isEmpty());
    EXPECT_EQ(f.Label3->caption(), "Составлены до изменения данных объекта и не предлагаются: " +
                                       named.join(", ") + ". Сформируйте их заново.");
    auto* label = qobject_cast<QLabel*>(f.Label3->widget());
    ASSERT_NE(label, nullptr);
    const auto fits = [&] { return label->heightForWidth(label->width()) <= label->height(); };
    EXPECT_TRUE(fits()) << label->heightForWidth(label->width()) << " > " << label->height();
    // Below the buttons, within the window.
    EXPECT_GT(f.Label3->bounds().top(), f.Button2->bounds().bottom());
    EXPECT_LE(f.Label3->bounds().bottom(), f.client()->height());

    const QRect placed = f.Label3->bounds();
    f.widget()->resize(f.widget()->width() + 100, f.widget()->height() + 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Label3->bounds(), placed.adjusted(0, 0, 100, 120));
    EXPECT_TRUE(fits());
}
