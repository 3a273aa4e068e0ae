// The working folder: its windows, the settings file they write, the settings menu
// that follows, and the restore of the report templates.
#include "app/cap1.h"
#include "app/me1.h"
#include "platform/files/files.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {


// Settings lines and window captions hold paths in the platform's native separator form, so every
// expected path is passed through this before it is compared.
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Builds the exact bytes of the settings file: the database folder, the work folder, then its doc
// and bmp subfolders, joined by CRLF with nothing after the last line, so three line ends in all.
// The names are lowercase doc and bmp even where the tests check folders named Doc and Bmp on
// disk.
QByteArray expectedSettings(const QString& work)
{
    return (native(kv::databaseFolder()) + "\r\n" + native(work) + "\r\n" + native(work + "/doc") + "\r\n" +
            native(work + "/bmp"))
        .toUtf8();
}

// The four menu flags checked together; N25 is compared by visibility, the other three by
// enablement.
struct MenuState {
    bool n22Enabled, n23Enabled, n24Enabled, n25Visible;
};

// Uses EXPECT rather than ASSERT, so a wrong state reports every mismatching item instead of
// stopping at the first.
void expectMenu(const TForm1& f, MenuState m)
{
    EXPECT_EQ(f.N22->enabled(), m.n22Enabled);
    EXPECT_EQ(f.N23->enabled(), m.n23Enabled);
    EXPECT_EQ(f.N24->enabled(), m.n24Enabled);
    EXPECT_EQ(f.N25->visible(), m.n25Visible);
}

// Before a work folder exists only N22 is enabled; once one is recorded N22 turns off, N23 and N24
// turn on and N25 appears.
constexpr MenuState kNotConfigured{true, false, false, false};
constexpr MenuState kConfigured{false, true, true, true};

// Opens "Создать рабочую папку", types the folder and presses "Создать".
TForm41& createFolder(TestProgram& p, const QString& folder)
{
    // form41 is a single instance owned by the program. N22 is clicked only when the window is
    // closed, since after configuration N22 is disabled and the window is reached through N25 or
    // is still open from an earlier press.
    TForm41& w = p.program().form41();
    if (!w.visible())
        click(*p.form1().N22);
    type(*w.Edit1, native(folder));
    click(*w.Button1);
    return w;
}

} // namespace

// The folder is a child of a fresh temporary directory, so it does not exist yet and the creation
// path runs without a confirmation question.
TEST(WorkFolder, CreateMakesTheFoldersThenTheSettingsFileAndSwitchesTheMenu)
{
    QTemporaryDir outside;
    const QString work = outside.path() + "/KVETO";
    TestProgram p;
    expectMenu(p.form1(), kNotConfigured);

    TForm41& w = createFolder(p, work);
    // last() is evaluated only when the expectation fails, which means the list is not empty then,
    // so it always has a message to print.
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_TRUE(QFileInfo(work + "/Doc").isDir());
    EXPECT_TRUE(QFileInfo(work + "/Bmp").isDir());
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(work));

    EXPECT_TRUE(w.Label2->visible());
    EXPECT_TRUE(w.Label4->visible());
    EXPECT_EQ(w.Label3->caption(), native(work + "/Doc"));
    EXPECT_EQ(w.Label5->caption(), native(work + "/Bmp"));
    EXPECT_EQ(w.Button1->caption(), "Изменить");
    EXPECT_TRUE(w.visible());
    expectMenu(p.form1(), kConfigured);
    // Configured at start only: report copies into the new folder begin with the next start.
    EXPECT_EQ(pv().workFolderConfigured, 0);

    // The configured flag is read only at start, so it turns to 1 only after the program is
    // restarted and rereads the settings file.
    p.restart();
    expectMenu(p.form1(), kConfigured);
    EXPECT_EQ(pv().workFolderConfigured, 1);
}

TEST(WorkFolder, EnterCreatesAndEscapeLeaves)
{
    QTemporaryDir outside;
    const QString work = outside.path() + "/KVETO";
    TestProgram p;
    click(*p.form1().N22);
    TForm41& w = p.program().form41();
    type(*w.Edit1, native(work));
    // Character 27 is Escape: it closes the window without creating anything, so the folder must
    // still be absent.
    w.Edit1->typeText(QString(QChar(27)));
    EXPECT_FALSE(w.visible());
    EXPECT_FALSE(QFileInfo(work).exists());

    // Escape recorded nothing, so N22 is still enabled and opens the same window again.
    click(*p.form1().N22);
    // A carriage return typed at the end acts like pressing the create button.
    type(*w.Edit1, native(work) + "\r");
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_TRUE(QFileInfo(work + "/Doc").isDir());
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(work));
}

// The folder name has Cyrillic letters and a space, so the test also shows the UTF-8 bytes survive
// the write and the read back.
TEST(WorkFolder, SettingsFileHoldsFourLinesWithNoLineEndAfterTheLast)
{
    QTemporaryDir outside;
    const QString work = outside.path() + "/Рабочая папка";
    TestProgram p;
    // A trailing separator is not kept: the doc and bmp lines would get a doubled one.
    createFolder(p, work + "/");
    const QByteArray bytes = fileBytes(kv::settingsFilePath());
    EXPECT_EQ(bytes, expectedSettings(work));
    // Four lines joined by separators give exactly three CRLF pairs.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_FALSE(bytes.endsWith("\n"));
    // The record is compared with the unconverted work path, so reading turns native separators
    // back into '/'.
    const kv::WorkFolderRecord r = kv::readWorkFolderRecord();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.workFolder, work);
    EXPECT_EQ(r.databaseFolder, kv::databaseFolder());
}

// An existing folder is written to settings only after "ДА" in form44; "НЕТ" leaves no settings
// file and the menu unchanged.
TEST(WorkFolder, AnExistingFolderIsRecordedOnlyAfterConfirmation)
{
    QTemporaryDir outside;
    const QString work = outside.path() + "/Есть";
    // An existing lowercase doc is reused, so no Doc is created beside it and Label3 shows the
    // name found on disk; the missing Bmp is still made.
    ASSERT_TRUE(QDir().mkpath(work + "/doc")); // a "doc" of another case is kept, not doubled
    TestProgram p;
    TForm44& confirm = p.program().form44();

    createFolder(p, work);
    EXPECT_TRUE(confirm.visible());
    EXPECT_EQ(confirm.Label2->caption(), native(work));
    EXPECT_FALSE(QFileInfo::exists(kv::settingsFilePath()));

    click(*confirm.Button2); // "НЕТ"
    EXPECT_FALSE(confirm.visible());
    EXPECT_FALSE(QFileInfo::exists(kv::settingsFilePath()));
    expectMenu(p.form1(), kNotConfigured);

    // form41 stays open after "НЕТ", so pressing its button again asks the same question once
    // more.
    click(*p.program().form41().Button1);
    ASSERT_TRUE(confirm.visible());
    click(*confirm.Button1); // "ДА"
    EXPECT_FALSE(confirm.visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(work));
    EXPECT_TRUE(QFileInfo(work + "/Bmp").isDir());
    EXPECT_FALSE(QFileInfo::exists(work + "/Doc"));
    EXPECT_EQ(p.program().form41().Label3->caption(), native(work + "/doc"));
    EXPECT_EQ(p.program().form41().Button1->caption(), "Изменить");
    expectMenu(p.form1(), kConfigured);
}

// While the question is open, a new press for another folder closes it: a new folder is created
// directly, an empty name closes it with an error, and neither lets the old question record the
// first folder.
TEST(WorkFolder, ANewPressAnswersTheOpenQuestionAboutAnotherFolder)
{
    QTemporaryDir outside;
    const QString existing = outside.path() + "/Есть";
    ASSERT_TRUE(QDir().mkpath(existing));
    TestProgram p;
    TForm44& confirm = p.program().form44();
    createFolder(p, existing);
    ASSERT_TRUE(confirm.visible());

    // The question names the first folder; "ДА" must never record another one.
    const QString created = outside.path() + "/Новая";
    createFolder(p, created);
    EXPECT_FALSE(confirm.visible());
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(created));

    createFolder(p, existing);
    ASSERT_TRUE(confirm.visible());
    createFolder(p, "");
    EXPECT_EQ(p.messages().last(), "Не указано название рабочей папки");
    EXPECT_FALSE(confirm.visible());
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(created));
}

TEST(WorkFolder, RefusedFoldersLeaveTheSettingsAsTheyWere)
{
    // settingsFile gives the program a settings file at start, so the menu is in its configured
    // state and the window opens through N25.
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QByteArray before = fileBytes(kv::settingsFilePath());
    struct Case {
        const char* what;
        QString folder;
        QString message;
    };
    const QString program = p.folder();
    // The parent of the program folder contains the program folder and so must be refused as well.
    const QString contains = QFileInfo(program).absolutePath(); // holds the program folder
    const Case cases[] = {
        {"empty", "", "Не указано название рабочей папки"},
        {"relative", "KVETO", "Укажите полный путь к рабочей папке, например " + TForm41::proposedFolder(QString())},
        {"root", "/", "Рабочей папкой не может быть корневая папка диска"},
        {"program folder", program, kv::workFolderRefusal(program)},
        {"inside the program folder", program + "/KVETO", kv::workFolderRefusal(program + "/KVETO")},
        {"around the program folder", contains, kv::workFolderRefusal(contains)},
        {"database folder", program + "/Database", kv::workFolderRefusal(program + "/Database")},
        {"inside the database folder", program + "/Database/KVETO", kv::workFolderRefusal(program + "/Database/KVETO")},
    };
    // Changing the folder first warns that data will not be restored, then opens form41 with its
    // button already reading "Изменить".
    click(*p.form1().N25);
    EXPECT_EQ(p.messages().texts(), QStringList{"При изменении рабочей папки данные восстанавливаться не будут\r"
                                                "Необходимо будет создать копию базы данных заново"});
    TForm41& w = p.program().form41();
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(w.Button1->caption(), "Изменить");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure each case expects a non-empty message.
        ASSERT_FALSE(c.message.isEmpty());
        // Cleared each time so each case must produce exactly one message of its own.
        p.messages().clear();
        createFolder(p, c.folder);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_FALSE(p.program().form44().visible());
        EXPECT_EQ(fileBytes(kv::settingsFilePath()), before);
    }
    // Refusal happens before any folder is made, so neither refused path appears on disk.
    EXPECT_FALSE(QFileInfo::exists(program + "/KVETO"));
    EXPECT_FALSE(QFileInfo::exists(program + "/Database/KVETO"));
    // None of the refused attempts brings up the doc label.
    EXPECT_FALSE(w.Label2->visible());
}

TEST(WorkFolder, AFolderThatCannotBeMadeKeepsThePreviousSettings)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QByteArray before = fileBytes(kv::settingsFilePath());
    QTemporaryDir outside;
    // A plain file at the target path makes the folder impossible to create, as a missing parent
    // does.
    writeFileBytes(outside.path() + "/file", "x");
    struct Case {
        const char* what;
        QString folder;
        QString message;
    };
    const Case cases[] = {
        {"missing parent", outside.path() + "/нет/KVETO",
         "Не удалось создать папку " + native(outside.path() + "/нет/KVETO")
             + ": файл или папка не найдены\rНастройки рабочей папки не изменены"},
        {"a file in its place", outside.path() + "/file",
         "На месте рабочей папки находится файл: " + native(outside.path() + "/file") +
             "\rНастройки рабочей папки не изменены"},
    };
    click(*p.form1().N25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.messages().clear();
        createFolder(p, c.folder);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_EQ(fileBytes(kv::settingsFilePath()), before);
    }
    // A failed change keeps the window in change mode.
    EXPECT_EQ(p.program().form41().Button1->caption(), "Изменить");
}

TEST(WorkFolder, ChangingTheFolderRewritesTheSettingsFile)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    QTemporaryDir outside;
    const QString work = outside.path() + "/Новая";
    click(*p.form1().N25);
    createFolder(p, work);
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(work));
    expectMenu(p.form1(), kConfigured);
}

TEST(WorkFolder, ChoosingAPlaceProposesKvetoInIt)
{
    QTemporaryDir a, b;
    TestProgram p;
    TForm41& w = p.program().form41();
    click(*p.form1().N22);
    // The proposal is a full path, never a folder relative to the program folder.
    EXPECT_FALSE(QDir::isRelativePath(QDir::fromNativeSeparators(w.Edit1->text())));
    EXPECT_TRUE(w.Edit1->text().endsWith("KVETO"));

    // The drive list is replaced with two temporary folders, so a selection points at writable
    // places.
    w.DriveComboBox1->setDrives({native(a.path()), native(b.path())});
    ASSERT_TRUE(w.DriveComboBox1->userSelect(1));
    EXPECT_EQ(w.Edit1->text(), native(b.path() + "/KVETO"));
    ASSERT_TRUE(w.DriveComboBox1->userSelect(0));
    EXPECT_EQ(w.Edit1->text(), native(a.path() + "/KVETO"));

    EXPECT_EQ(TForm41::proposedFolder("/"), native("/KVETO"));
    EXPECT_EQ(TForm41::proposedFolder(""), native(QDir::homePath() + "/KVETO"));

    // The last selection put the first folder's KVETO into the edit, so that is what gets created
    // and recorded.
    click(*w.Button1);
    EXPECT_TRUE(QFileInfo(a.path() + "/KVETO/Doc").isDir());
    EXPECT_EQ(fileBytes(kv::settingsFilePath()), expectedSettings(a.path() + "/KVETO"));
    // Button2 closes the window.
    click(*w.Button2);
    EXPECT_FALSE(w.visible());
}

// ---- Report templates ---------------------------------------------------------------

namespace {

// The eighteen working template names: otch1.rtf to otch17.rtf and fot.rtf.
QStringList templateNames()
{
    QStringList n;
    for (int i = 1; i <= 17; ++i)
        n << QString("otch%1.rtf").arg(i);
    n << "fot.rtf";
    return n;
}

// A template set in `folder` of the program folder, each file marked with the set's
// name, leaving out `missing`.
void makeSet(TestProgram& p, const QString& folder, const QStringList& missing = {})
{
    // Removing the folder first keeps files from an earlier set with the same name from surviving
    // into this one.
    QDir(p.path(folder)).removeRecursively();
    QDir().mkpath(p.path(folder));
    for (const QString& n : templateNames())
        if (!missing.contains(n))
            writeFileBytes(p.path(folder + "/" + n), "{\\rtf1 " + folder.toUtf8() + " " + n.toUtf8() + "}");
}

} // namespace

TEST(TemplateRestore, EachSetReplacesTheEighteenWorkingTemplatesOnly)
{
    struct Case {
        const char* set;
        // A pointer to member picks which menu item each case clicks.
        kv::MenuItem* TForm1::*item;
        const char* message;
    };
    const Case cases[] = {
        {"Form1", &TForm1::N31, "Формы для создания отчетов восстановлены\rшрифт 14 пт Times New Roman"},
        {"Form2", &TForm1::N210, "Формы для создания отчетов восстановлены\rшрифт 12 пт Times New Roman"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TestProgram p;
        makeSet(p, "Form1");
        makeSet(p, "Form2");
        // "form" holds the working templates; both source sets exist, so a match shows only the
        // chosen set was copied.
        makeSet(p, "form");
        // otch18 and otch19 look like templates but are outside the eighteen names, so, like the
        // other files, they must keep their own content.
        for (const char* other : {"otch18.rtf", "otch19.rtf", "0.rtf", "form1.xls", "K.rtf"})
            writeFileBytes(p.path(QString("form/") + other), QByteArray("own ") + other);

        click(*(p.form1().*c.item));
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        for (const QString& n : templateNames())
            EXPECT_EQ(fileBytes(p.path("form/" + n)), fileBytes(p.path(QString(c.set) + "/" + n))) << n.toStdString();
        for (const char* other : {"otch18.rtf", "otch19.rtf", "0.rtf", "form1.xls", "K.rtf"})
            EXPECT_EQ(fileBytes(p.path(QString("form/") + other)), QByteArray("own ") + other);
    }
}

TEST(TemplateRestore, ATemplateMissingFromTheSetIsReportedAndKept)
{
    TestProgram p;
    makeSet(p, "form");
    // Form2 lacks two names; those working files keep their previous "form" content while the
    // other sixteen are replaced.
    makeSet(p, "Form2", {"otch5.rtf", "fot.rtf"});
    click(*p.form1().N210);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Формы для создания отчетов восстановлены\rшрифт 12 пт Times New Roman\r"
                          "Нет в папке Form2 (прежние формы оставлены): otch5.rtf, fot.rtf"});
    EXPECT_EQ(fileBytes(p.path("form/otch5.rtf")), "{\\rtf1 form otch5.rtf}");
    EXPECT_EQ(fileBytes(p.path("form/fot.rtf")), "{\\rtf1 form fot.rtf}");
    EXPECT_EQ(fileBytes(p.path("form/otch6.rtf")), "{\\rtf1 Form2 otch6.rtf}");

    // An empty set restores nothing and says so.
    p.messages().clear();
    // Passing every name as missing leaves Form1 empty, so nothing is copied and otch1 still holds
    // what the Form2 restore put there.
    makeSet(p, "Form1", templateNames());
    click(*p.form1().N31);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Формы для создания отчетов не восстановлены\rНет в папке Form1"));
    EXPECT_EQ(fileBytes(p.path("form/otch1.rtf")), "{\\rtf1 Form2 otch1.rtf}");
}

TEST(TemplateRestore, WorksWithoutASettingsFile)
{
    TestProgram p;
    ASSERT_FALSE(QFileInfo::exists(kv::settingsFilePath()));
    makeSet(p, "Form1");
    // Restoring with no settings file and no working folder still creates the folder and fills it
    // from the set.
    QDir(p.path("form")).removeRecursively();
    click(*p.form1().N31);
    EXPECT_EQ(p.messages().last(), "Формы для создания отчетов восстановлены\rшрифт 14 пт Times New Roman");
    EXPECT_EQ(fileBytes(p.path("form/otch17.rtf")), "{\\rtf1 Form1 otch17.rtf}");
}
