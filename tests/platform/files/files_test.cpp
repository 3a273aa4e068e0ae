/*
 * Checks the program's file layer against a real folder tree. It covers three areas: Windows-style
 * relative paths mapped onto the actual case of entries under the program folder, with paths that
 * leave it refused; the settings file filem.txt written whole and read back; and folders deleted,
 * files copied or regenerated without leaving partial or temporary files. The fixture sets the
 * process-wide program folder in SetUp and clears it in TearDown, so each test sees a fresh tree
 * and no folder carries over to the next. Error messages are compared word for word in Russian.
 */
#include "platform/files/files.h"
#include "platform/text/program_error.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

using namespace kv;

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open skips the write
// while the calling test goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// A file that cannot be opened reads as the marker <missing>, so a comparison with expected
// content fails visibly instead of matching an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// A program folder laid out as shipped, inside a temporary root with room beside it.
class FilesTest : public ::testing::Test {
protected:
    // The tree mixes lower-case form with Form1 and Form2 and holds an upper-case FOT.RTF, so
    // lookups that ignore case have names that differ from what the tests ask for.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Cleaned so prog has no doubled or trailing separator and compares equal, as a string,
        // with the paths the functions under test return.
        root = QDir::cleanPath(tmp.path());
        prog = root + "/prog";
        for (const char* d : {"", "/Database", "/form", "/Form1", "/Form2", "/Doc", "/Bmp"})
            ASSERT_TRUE(QDir().mkpath(prog + d));
        writeFile(prog + "/Database/zbq.sqlite", "db");
        writeFile(prog + "/form/otch1.rtf", "t1");
        writeFile(prog + "/form/FOT.RTF", "title");
        writeFile(prog + "/Form1/otch1.rtf", "s1");
        // Every function under test reads this process-wide folder, so it must be set before any
        // of them is called.
        setProgramFolder(prog);
    }
    // An empty folder restores the default, which the first test shows is a non-empty folder other
    // than prog.
    void TearDown() override { setProgramFolder(QString()); }

    QTemporaryDir tmp;
    QString root, prog;
};

TEST_F(FilesTest, ProgramFolderAndItsParts)
{
    EXPECT_EQ(programFolder(), prog);
    EXPECT_EQ(databaseFolder(), prog + "/Database");
    EXPECT_EQ(settingsFilePath(), prog + "/filem.txt");
    setProgramFolder(QString());
    EXPECT_FALSE(programFolder().isEmpty());
    EXPECT_NE(programFolder(), prog);
}

TEST_F(FilesTest, WindowsStylePathsMapOntoRealFiles)
{
    // Each component is matched against existing entries ignoring case, so form\fot.rtf finds
    // FOT.RTF, while components that do not exist keep the case given, as New and X.bmp under the
    // existing Doc. Backslash and slash both separate; doubled separators, "." and a trailing
    // separator are dropped; a lone backslash gives the program folder itself.
    const std::pair<const char*, const char*> cases[] = {
        {"\\form\\otch1.rtf", "/form/otch1.rtf"},
        {"form\\fot.rtf", "/form/FOT.RTF"},
        {"\\FORM\\Otch1.RTF", "/form/otch1.rtf"},
        {"\\Doc\\a.bmp", "/Doc/a.bmp"},
        {"\\doc\\New\\X.bmp", "/Doc/New/X.bmp"},
        {"Form1\\x", "/Form1/x"},
        {"FORM1\\OTCH1.RTF", "/Form1/otch1.rtf"},
        {"\\database\\", "/Database"},
        {"form/otch1.rtf", "/form/otch1.rtf"},
        {"\\\\form\\.\\otch1.rtf", "/form/otch1.rtf"},
        {"\\", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(resolveProgramPath(QString::fromUtf8(given)), prog + expected) << given;
}

TEST_F(FilesTest, ExactCaseWinsOverAnotherCase)
{
    ASSERT_TRUE(QDir().mkpath(prog + "/Form"));
    // With both Form and form present, a component that matches an entry's case exactly takes that
    // entry, so each spelling reaches its own folder.
    EXPECT_EQ(resolveProgramPath("\\Form\\a"), prog + "/Form/a");
    EXPECT_EQ(resolveProgramPath("\\form\\a"), prog + "/form/a");
}

TEST_F(FilesTest, PathsLeavingTheFolderAreRefused)
{
    // Climbing above the folder directly or through form\..\.., a drive letter, and an empty or
    // blank path each throw ProgramError instead of giving a path.
    for (const char* bad : {"..\\x", "\\form\\..\\..\\etc\\passwd", "C:\\x", "", "  "})
        EXPECT_THROW(resolveProgramPath(QString::fromUtf8(bad)), ProgramError) << bad;
    // The same matching below another base: PROG finds prog and bmp finds Bmp.
    EXPECT_EQ(resolvePathUnder(root, "\\PROG\\bmp\\a.bmp"), prog + "/Bmp/a.bmp");
}

TEST_F(FilesTest, SettingsFileHasFourLinesWithCrLfBetween)
{
    EXPECT_FALSE(workFolderConfigured());
    writeWorkFolderRecord(root + "/Work");
    EXPECT_TRUE(workFolderConfigured());
    // Four lines: database folder, work folder, its doc and bmp subfolders, separated by CR LF
    // with none after the last.
    EXPECT_EQ(readFile(prog + "/filem.txt"),
              (prog + "/Database\r\n" + root + "/Work\r\n" + root + "/Work/doc\r\n" + root + "/Work/bmp").toUtf8());
    const WorkFolderRecord r = readWorkFolderRecord();
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.databaseFolder, prog + "/Database");
    EXPECT_EQ(r.workFolder, root + "/Work");

    writeWorkFolderRecord(root + "/Рабочая папка");
    EXPECT_EQ(requireWorkFolderRecord().workFolder, root + "/Рабочая папка") << "rewritten whole, names kept";
}

TEST_F(FilesTest, MissingOrShortSettingsFile)
{
    WorkFolderRecord r = readWorkFolderRecord();
    EXPECT_FALSE(r.exists);
    EXPECT_FALSE(r.ok);
    try {
        requireWorkFolderRecord();
        ADD_FAILURE() << "no error for a missing file";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "Файл не найден: " + prog + "/filem.txt");
    }

    // Each is too short for a record: empty, one line with or without CR LF, or a blank second
    // line. The file exists, yet ok is false and requireWorkFolderRecord throws.
    const QByteArray shortFiles[] = {"", "/p/Database", "/p/Database\r\n", "/p/Database\n\n/w"};
    for (const QByteArray& content : shortFiles) {
        writeFile(prog + "/filem.txt", content);
        r = readWorkFolderRecord();
        EXPECT_TRUE(r.exists);
        EXPECT_FALSE(r.ok) << content.toStdString();
        EXPECT_THROW(requireWorkFolderRecord(), ProgramError);
    }
    writeFile(prog + "/filem.txt", "/p/Database\n/w\n"); // LF-only lines still read
    EXPECT_EQ(readWorkFolderRecord().workFolder, "/w");
}

TEST_F(FilesTest, UnreadableSettingsFileIsAnError)
{
    // A folder under the settings name exists but cannot be read as a file, so reading throws
    // instead of reporting a missing or short record.
    ASSERT_TRUE(QDir().mkdir(prog + "/filem.txt"));
    EXPECT_THROW(readWorkFolderRecord(), ProgramError);
}

TEST_F(FilesTest, FailedWriteLeavesTheOldSettingsFile)
{
    writeWorkFolderRecord(root + "/Old");
    const QByteArray before = readFile(prog + "/filem.txt");
    // A file-size limit makes the write fail part-way, even for the superuser.
    QString message;
    {
        // Sixteen bytes is less than the new record, so the write stops part-way; the limit is
        // held only inside this block, so the checks below run without it.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.set());
        try {
            writeWorkFolderRecord(root + "/A much longer new working folder name");
        } catch (const ProgramError& e) {
            message = e.message();
        }
    }
    // The reason in Russian, not the "Unknown error" a short write leaves in Qt.
    EXPECT_EQ(message, "Не удалось записать файл настроек " + QDir::toNativeSeparators(prog + "/filem.txt")
                           + "\rфайл больше, чем допускает диск или система");
    EXPECT_EQ(readFile(prog + "/filem.txt"), before);
    // A leftover file sharing the filem prefix would raise this count above one.
    EXPECT_EQ(QDir(prog).entryList(QStringList() << "filem*").size(), 1) << "no temporary file left";
}

TEST_F(FilesTest, InsideOrAround)
{
    // True when either path lies inside the other or both are the same, after "..", "." and a
    // trailing slash are resolved. /x/ab is not inside /x/a although it begins with it, and an
    // empty path matches nothing.
    const struct {
        QString a, b;
        bool expected;
    } cases[] = {
        {"/x/a", "/x/a", true},       {"/x/a/b", "/x/a", true},     {"/x", "/x/a", true},
        {"/x/a/", "/x/a", true},      {"/x/a/../a/b", "/x/a", true}, {"/x/ab", "/x/a", false},
        {"/x/a", "/x/ab", false},     {"/x/b", "/x/a", false},      {"/", "/x", true},
        {"", "/x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInsideOrAround(c.a, c.b), c.expected) << c.a.toStdString() << " | " << c.b.toStdString();

    ASSERT_TRUE(QFile::link(prog, root + "/link"));
    EXPECT_TRUE(isInsideOrAround(root + "/link/sub", prog)) << "links are followed";
}

TEST_F(FilesTest, WorkFolderChoice)
{
    // An empty refusal means allowed. Refused: the program folder, anything inside it, anything
    // holding it such as root and /, and an empty path. Siblings pass, progWork too, whose name
    // only begins like prog.
    const std::pair<QString, bool> cases[] = {
        {prog, false},
        {prog + "/", false},
        {prog + "/KVETO", false},
        {prog + "/Database", false},
        {prog + "/Database/sub", false},
        {root, false},
        {"/", false},
        {"", false},
        {root + "/Work", true},
        {root + "/progWork", true},
    };
    for (const auto& [path, allowed] : cases)
        EXPECT_EQ(workFolderRefusal(path).isEmpty(), allowed) << path.toStdString();
}

TEST_F(FilesTest, GuardedDeletionRefuses)
{
    ASSERT_TRUE(QFile::link(prog, root + "/progLink"));
    // Refused: empty, relative or bare names, /, the program folder and Database however spelled,
    // root (which holds prog), the home folder, and a link pointing at prog.
    const QString refused[] = {
        "", "relative/dir", "DB", "/", prog, prog + "/", prog + "/Database", prog + "/Database/",
        prog + "/../prog", root, QDir::homePath(), root + "/progLink",
    };
    for (const QString& path : refused) {
        try {
            removeFolderGuarded(path);
            ADD_FAILURE() << "deleted " << path.toStdString();
        } catch (const ProgramError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_EQ(readFile(prog + "/Database/zbq.sqlite"), "db");
    EXPECT_EQ(readFile(prog + "/form/otch1.rtf"), "t1");
}

TEST_F(FilesTest, GuardedDeletionRemovesOtherFolders)
{
    const QString work = root + "/Work";
    ASSERT_TRUE(QDir().mkpath(work + "/DB/sub/deeper"));
    writeFile(work + "/DB/a.db", "a");
    writeFile(work + "/DB/sub/deeper/b.db", "b");
    // A link inside the folder to the program's files: the link goes, the files stay.
    ASSERT_TRUE(QFile::link(prog + "/form", work + "/DB/sub/formLink"));
    // True once the folder and its nested files are gone while the linked form folder keeps its
    // template.
    EXPECT_TRUE(removeFolderGuarded(work + "/DB"));
    EXPECT_FALSE(QFileInfo::exists(work + "/DB"));
    EXPECT_EQ(readFile(prog + "/form/otch1.rtf"), "t1");

    // A folder already absent counts as removed.
    EXPECT_TRUE(removeFolderGuarded(work + "/Missing"));

    // A folder that is itself a link: only the link goes.
    const QString outside = root + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + "/keep.txt", "k");
    ASSERT_TRUE(QFile::link(outside, work + "/Database"));
    EXPECT_TRUE(removeFolderGuarded(work + "/Database"));
    EXPECT_FALSE(QFileInfo(work + "/Database").isSymLink());
    EXPECT_EQ(readFile(outside + "/keep.txt"), "k");

    writeFile(work + "/plain", "p");
    EXPECT_FALSE(removeFolderGuarded(work + "/plain")) << "a file is not a folder";
    EXPECT_TRUE(QFileInfo::exists(work + "/plain"));
}

TEST_F(FilesTest, MakeFolderOneLevel)
{
    // One level only: an existing folder is accepted, a missing parent or an empty path throws.
    makeFolder(root + "/W");
    EXPECT_TRUE(QFileInfo(root + "/W").isDir());
    makeFolder(root + "/W"); // existing is fine
    EXPECT_THROW(makeFolder(root + "/no/such/parent"), ProgramError);
    EXPECT_THROW(makeFolder(""), ProgramError);
}

TEST_F(FilesTest, CopyFileDoesNotOverwrite)
{
    // True only when it copies: an existing target keeps its content and gives false, as does a
    // missing source.
    EXPECT_TRUE(copyFileNoOverwrite(prog + "/Form1/otch1.rtf", root + "/copy.rtf"));
    EXPECT_EQ(readFile(root + "/copy.rtf"), "s1");
    EXPECT_FALSE(copyFileNoOverwrite(prog + "/form/otch1.rtf", root + "/copy.rtf"));
    EXPECT_EQ(readFile(root + "/copy.rtf"), "s1");
    EXPECT_FALSE(copyFileNoOverwrite(prog + "/Form1/none.rtf", root + "/none.rtf"));
}

TEST_F(FilesTest, CopyFolderCopiesFilesOnly)
{
    ASSERT_TRUE(QDir().mkpath(prog + "/Database/sub"));
    writeFile(prog + "/Database/sub/inner.db", "i");
    writeFile(prog + "/Database/main.db", "m");
    const QString target = root + "/Work/DB";
    ASSERT_TRUE(QDir().mkpath(target));
    writeFile(target + "/main.db", "old");

    // Only top-level files are copied, two here (main.db and zbq.sqlite); the target's main.db is
    // overwritten from old to m, and sub is not copied.
    const CopyResult r = copyFolderFiles(prog + "/Database", target);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.copied, 2);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(readFile(target + "/main.db"), "m");
    EXPECT_EQ(readFile(target + "/zbq.sqlite"), "db");
    EXPECT_FALSE(QFileInfo::exists(target + "/sub"));

    const CopyResult fresh = copyFolderFiles(prog + "/Database", root + "/New/Deep");
    EXPECT_TRUE(fresh.ok) << "the target is created";
    EXPECT_FALSE(copyFolderFiles(root + "/nothing", root + "/x").ok);
}

TEST_F(FilesTest, RegenerableFilesReplaceTheOldOneWholeAndLeaveNothingBehind)
{
    const QString pic = root + "/Doc/a.bmp";
    ASSERT_TRUE(QDir().mkpath(root + "/Doc"));
    QString error;
    EXPECT_TRUE(writeRegenerableFile(pic, "first", &error)) << error.toStdString();
    EXPECT_EQ(readFile(pic), "first");
    writeFile(pic, "an old picture, longer than the new one");
    // Owner read-write and group read only, so the check below shows the replacement keeps the old
    // file's permissions.
    ASSERT_TRUE(QFile::setPermissions(pic, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    EXPECT_TRUE(writeRegenerableFile(pic, "second"));
    EXPECT_EQ(readFile(pic), "second");
    EXPECT_EQ(int(QFile::permissions(pic) & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup))
        << "the replaced file's permissions stay";
    // Hidden files are listed too, so a temporary file left beside the picture would show here.
    EXPECT_EQ(QDir(root + "/Doc").entryList(QDir::Files | QDir::Hidden), QStringList{"a.bmp"});

    // Failures name their reason and leave the folder as it was.
    ASSERT_TRUE(QDir().mkpath(root + "/Doc/b.bmp"));
    for (const QString& bad : {root + "/Doc/b.bmp", root + "/None/a.bmp"}) {
        error.clear();
        EXPECT_FALSE(writeRegenerableFile(bad, "x", &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(root + "/Doc/b.bmp").isDir());
    EXPECT_EQ(QDir(root + "/Doc").entryList(QDir::Files | QDir::Hidden), QStringList{"a.bmp"});
    EXPECT_EQ(readFile(pic), "second");

    // Overwritten in place only over a file of the same size; anything else is refused
    // and left as it was.
    EXPECT_TRUE(overwriteSameSizeFile(pic, "SECOND", &error)) << error.toStdString();
    EXPECT_EQ(readFile(pic), "SECOND");
    ASSERT_TRUE(QFile::link(pic, root + "/Doc/link.bmp"));
    // Refused: a longer text over the picture, a folder, a missing file, and a link even though it
    // leads to a file of the right size.
    for (const QString& bad : {pic, root + "/Doc/b.bmp", root + "/Doc/none.bmp", root + "/Doc/link.bmp"}) {
        error.clear();
        EXPECT_FALSE(overwriteSameSizeFile(bad, bad == pic ? "longer than it" : "SECOND", &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readFile(pic), "SECOND");
    EXPECT_EQ(QDir(root + "/Doc").entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bmp", "link.bmp"}));
}

TEST_F(FilesTest, OpeningDocumentsIsSuppressedInTests)
{
    // With this variable set, opening reports success and records the path; it is unset afterwards
    // so later tests run without it.
    qputenv("KV_NO_EXTERNAL_OPEN", "1");
    EXPECT_TRUE(openWithDefaultProgram(root + "/report.rtf"));
    EXPECT_EQ(lastOpenedDocument(), root + "/report.rtf");
    qunsetenv("KV_NO_EXTERNAL_OPEN");
}

} // namespace

// A failed file operation is said in Russian: the system's error numbers each have a
// reason of their own, and a full disk (/dev/full answers every write with it) says so.
TEST(FileErrors, ReasonsAreRussian)
{
    // Each known error number has its own wording; an unknown one such as 12345 falls back to a
    // general reason quoting the number.
    EXPECT_EQ(systemErrorReason(ENOSPC), "нет места на диске. Освободите место на диске и повторите действие");
    EXPECT_EQ(systemErrorReason(EACCES), "нет доступа на запись. Разрешите запись в папку и повторите действие");
    EXPECT_EQ(systemErrorReason(EROFS), "диск доступен только для чтения");
    EXPECT_EQ(systemErrorReason(12345), "ошибка ввода-вывода (код 12345). Проверьте диск и повторите действие");

    QFile full("/dev/full");
    // Unbuffered, so each write reaches the device at once and its error is seen by writeWholly
    // rather than held in a buffer.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    QString reason;
    EXPECT_FALSE(writeWholly(full, QByteArray(100000, 'x'), &reason));
    EXPECT_EQ(reason, systemErrorReason(ENOSPC));
    // Empty data gives true even on /dev/full.
    EXPECT_TRUE(writeWholly(full, QByteArray(), &reason));
}
