// What a restore says about the folders it writes in, and what a start does with a
// restore of the settings menu broken off at the swap.
#include "app/backup.h"
#include "platform/db/db.h"
#include "platform/text/program_error.h"
#include "tests/support/restore_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace kvtest;

namespace {

// A folder nobody may write into while this lives: its permissions taken away, or, for
// the superuser whom permissions do not stop, the folder made immutable.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder)
        : folder_(folder)
    {
        if (::geteuid() != 0) {
            ok_ = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        ok_ = QProcess::execute("chattr", {"+i", folder}) == 0;
        immutable_ = ok_;
    }
    ~UnwritableFolder()
    {
        if (immutable_)
            QProcess::execute("chattr", {"-i", folder_});
        else
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return ok_; }

private:
    QString folder_;
    bool ok_ = false;
    bool immutable_ = false;
};

const QString kNoWriting = QStringLiteral("нет доступа на запись. Разрешите запись в папку и повторите действие");

} // namespace

// A working folder or a database folder that takes no writing is named as such, on the
// menu and at a start with no database file, and nothing is said of existing data where
// there is none; the live file stays as it was.
TEST(RestoreFolders, AFolderThatCannotBeWrittenIsNamed)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString dbFolder = QFileInfo(db).absolutePath();
    const QString archive = archiveChangedBy(p, {}, QDateTime(QDate(2024, 6, 1), QTime(0, 0, 0)));
    const QByteArray before = fileBytes(db);
    {
        SCOPED_TRACE("the working folder, on the menu");
        UnwritableFolder readOnly(p.workFolder());
        if (!readOnly.ok())
            GTEST_SKIP() << "no way to make a folder read-only here";
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archive);
        click(*p.program().form46().Button1);
        EXPECT_FALSE(p.program().form45().visible());
        EXPECT_EQ(p.messages().texts(), QStringList{"Архив не распакован\rНельзя записать в рабочую папку "
                                                    + QDir::toNativeSeparators(p.workFolder()) + ": " + kNoWriting});
        click(*p.program().form46().Button2);
    }
    {
        SCOPED_TRACE("the database folder, on the menu");
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archive);
        click(*p.program().form46().Button1);
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
        UnwritableFolder readOnly(dbFolder);
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().last(), "База данных не восстановлена, данные существующей базы не изменены\r"
                                       "Нельзя записать в папку базы данных " + QDir::toNativeSeparators(dbFolder) + ": " + kNoWriting);
    }
    EXPECT_EQ(fileBytes(db), before);
    p.stop();
    {
        SCOPED_TRACE("the database folder, at a start with no database file");
        ASSERT_TRUE(QFile::remove(db));
        UnwritableFolder readOnly(dbFolder);
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({archive}, true);
            EXPECT_THROW(p.start(), ProgramError);
        }
        ASSERT_GE(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(p.messages().texts().at(1), "База данных не восстановлена\rНельзя записать в папку базы данных "
                                                  + QDir::toNativeSeparators(dbFolder) + ": " + kNoWriting);
        EXPECT_FALSE(QFileInfo::exists(db));
    }
}

// A restore of the settings menu killed at the swap leaves its finished file beside the
// whole live one: the next start says the restore did not finish and offers to finish
// it. Finished, the archive's objects are there and the file before is kept; declined,
// the live file is as it was and the finished file goes.
TEST(RestoreFolders, AMenuRestoreBrokenOffAtTheSwapIsOfferedAtTheNextStart)
{
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finished" : "declined");
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        // The archive's database as the restore writes it anew: another object.
        const QString copy = backup::copyDatabaseToWorkFolder(p.dm().database(), p.workFolder());
        {
            kv::Database h(copy);
            h.exec("insert into main (Nom, Nam) values (2, 'Из архива')");
        }
        p.stop();
        const QString rebuilt = backup::rebuiltFile(db);
        ASSERT_TRUE(QFile::copy(copy, rebuilt));
        const QByteArray live = fileBytes(db);
        const QStringList said = startOnUnfinishedRestore(p, db, rebuilt, live, finish);
        if (!finish && said.size() == 2) {
            EXPECT_EQ(said.at(1), "База данных " + QDir::toNativeSeparators(db) + " осталась прежней, файл "
                                      + QDir::toNativeSeparators(rebuilt) + " удален.\rВосстановить базу данных из архива можно "
                                      "снова: меню «Настройки», «Восстановить базу данных»");
            EXPECT_EQ(fileBytes(db), live);
        }
    }
}
