// The database file the program starts on: what the user can do with a file that fails
// the checks of an archive's database, which files are checked whole, what a copy and a
// new object take from such a file, and a restore broken off before its finished file
// left its temporary folder.
#include "app/backup.h"
#include "app/sozd.h"
#include "envelope/pot.h"
#include "platform/db/db.h"
#include "platform/text/program_error.h"
#include "tests/support/restore_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kSchool = QStringLiteral("Школа № 1 (образец)");
const QString kRestoreQuestion = QStringLiteral("\rВосстановить базу данных из архива рабочей папки?");
const QString kAsItIsQuestion = QStringLiteral("\rРаботать с этой базой данных, не восстанавливая ее? Значения, которые не "
                                               "подходят программе, останутся в ней: окна объектов откажут в них, а при "
                                               "следующем запуске программа скажет о них снова");

void changeFile(const QString& file, const QStringList& sql)
{
    kv::Database db(file);
    for (const QString& statement : sql)
        db.exec(statement);
}

// What the start says of the file first, the restore's question left off; the user
// answers the restore's question (where there is an archive to restore from) and then
// whether to work on the file as it is.
QString startSays(TestProgram& p, bool restore, bool asItIs, bool archive = true)
{
    p.messages().clear();
    if (archive)
        p.messages().answer(restore ? kv::Answer::Yes : kv::Answer::No);
    p.messages().answer(asItIs ? kv::Answer::Yes : kv::Answer::No);
    try {
        p.start();
    } catch (const ProgramError&) {
    }
    const QString first = p.messages().texts().value(0);
    return first.endsWith(kRestoreQuestion) ? first.chopped(kRestoreQuestion.size()) : first;
}

QString volumeOfTheSchool(const QString& db)
{
    return scalarOf(db, "select Vol from fo6 where Soot = 1"); // the school is object 1
}

} // namespace

// A file that fails the checks: said naming the object, the field and the value; the
// user restores the archive, works on the file as it is (said again at every start), or
// the program does not start. A file the program wrote last is not checked whole; one
// written by another connection since, even while the program ran, is.
TEST(StartFile, TheUserRestoresWorksOnItAsItIsOrDoesNotStart)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 12, 1), QTime(0, 0, 0)));
    const QString volume = volumeOfTheSchool(db);
    p.stop();
    const QString said = "База данных " + QDir::toNativeSeparators(db) + " не подходит программе: в данных объектов «светопроемы "
                         "и геометрия здания» у объекта «" + kSchool + "» поле «объем здания» — -1000";
    const QStringList spoil{"update fo6 set Vol = -1000"};
    changeFile(db, spoil);
    const QByteArray spoilt = fileBytes(db);

    // Both declined: no start, the file as it was.
    const QString first = startSays(p, false, false);
    EXPECT_TRUE(first.startsWith(said)) << first.toStdString();
    EXPECT_TRUE(first.contains("-1000")) << first.toStdString();
    ASSERT_EQ(p.messages().texts().size(), 2);
    EXPECT_EQ(p.messages().texts().at(1), first + kAsItIsQuestion);
    EXPECT_EQ(fileBytes(db), spoilt);

    // Worked on as it is: the program starts; not vouched for, it is said at the next
    // start again.
    EXPECT_TRUE(startSays(p, false, true).startsWith(said));
    ASSERT_TRUE(p.form1().ListBox1->count() > 0);
    p.stop();
    EXPECT_TRUE(startSays(p, false, false).startsWith(said)) << p.messages().texts().join('\n').toStdString();

    // Restored: the archive's values, and the next start says nothing.
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    {
        RestoreWindowsAnswer windows({good}, true);
        p.start();
    }
    ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
    EXPECT_TRUE(p.messages().texts().at(0).startsWith(said));
    EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
    EXPECT_EQ(volumeOfTheSchool(db), volume);
    p.messages().clear();
    p.restart();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();

    // Stamped at its end, the file is not checked whole at the next start; any write
    // through SQLite since is seen, also one made while the program ran.
    p.stop();
    EXPECT_TRUE(QFileInfo::exists(backup::stampFile(db)));
    changeFile(db, spoil);
    EXPECT_TRUE(startSays(p, false, true).startsWith(said));
    p.stop();
    changeFile(db, {"update fo6 set Vol = " + QString(volume).replace(',', '.')});
    p.messages().clear();
    p.start(); // checked whole, fits, and stamped at the end
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    p.stop();
    p.start();
    changeFile(db, spoil); // another connection while the program runs
    p.stop();
    EXPECT_TRUE(startSays(p, false, false).startsWith(said)) << p.messages().texts().join('\n').toStdString();
}

// The shipped database passes the checks the start holds a file to: a first start on it
// says nothing, and stamps it.
TEST(StartFile, TheShippedDatabasePassesTheStartsCheck)
{
    TestProgram p(ProgramOptions{.settingsFile = true, .start = false});
    const QString db = databaseOf(p);
    ASSERT_TRUE(QFile::remove(backup::stampFile(db)));
    EXPECT_NO_THROW(backup::checkStartingDatabase(db));
    p.start();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    p.stop();
    kv::Database opened(db);
    EXPECT_TRUE(backup::writtenLastByProgram(opened));
}

// «Создать копию объекта» of an object whose stored rows hold what the restore refuses:
// refused naming the object, the field and the value, nothing written; a text in a
// number field never becomes 0 in a copy.
TEST(StartFile, ACopyNeverTakesARowOutsideItsDomainWithoutAWord)
{
    struct Case {
        const char* what;
        QString sql;
        QString said; // in the refusal after the object
    };
    const Case cases[] = {
        {"an indoor temperature of 99", "update fo2 set Tvn = 99", "поле «температура внутреннего воздуха» — 99"},
        {"a period of -5 days", "update fo4 set Ndn = -5", "-5"},
        {"a volume of -1000", "update fo6 set Vol = -1000", "-1000"},
        {"a position past the list's end", "update fo6 set Co1 = 500", "в поле «световой проем» выбран 501-й пункт списка"},
        {"a text in a number field", "update fo9 set Qf2 = 'абв'", "записано «абв», а не число"},
        {"a public building type past its class's list",
         "update fo2 set Co2 = 13",
         "в поле «тип здания» выбран 14-й пункт списка типов зданий его класса, а в этом списке из справочника «Типы зданий» их 13"},
        {"a residential building type past its class's list",
         "update fo2 set Co1 = 2, Co2 = 2",
         "в поле «тип здания» выбран 3-й пункт списка типов зданий его класса, а в этом списке из справочника «Типы зданий» их 2"},
        {"a production building type past its class's list",
         "update fo2 set Lst = 1, Co1 = 0, Co2 = 500",
         "в поле «тип здания» выбран 501-й пункт списка типов зданий его класса"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p(ProgramOptions{.settingsFile = false, .start = false});
        const QString db = databaseOf(p);
        changeFile(db, {c.sql});
        startSays(p, false, true, false);
        ASSERT_EQ(p.messages().texts().size(), 1) << c.sql.toStdString() << " not said at the start";
        const QString objects = scalarOf(db, "select group_concat(Nom || Nam) from main");
        p.messages().clear();
        choose(*p.form1().ListBox1, kSchool);
        click(*p.form1().N29);
        ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join('\n').toStdString();
        const QString refusal = p.messages().texts().first();
        EXPECT_TRUE(refusal.startsWith("Копия объекта не создана: ")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("у объекта «" + kSchool + "»")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(c.said)) << refusal.toStdString();
        EXPECT_EQ(scalarOf(db, "select group_concat(Nom || Nam) from main"), objects);
        EXPECT_EQ(scalarOf(db, "select count(*) from fo9 where Soot <> 1"), "0");
    }
}

// A new object takes its work category and its type by name from the lists the window
// shows, not by fixed positions: with a category more at the head of the categories
// list (no object chose one: the file passes), or a type more at the head of the public
// buildings' list, a new object gets the category the shipped list gives its type, and
// its type.
TEST(StartFile, ANewObjectTakesItsItemsByName)
{
    struct Case {
        const char* what;
        QString sql;
        QString type, kind; // chosen in the creation window; shown by the microclimate window
    };
    const Case cases[] = {
        {"a work category more first",
         "insert into ntp (per, kat, opt, vp, vn, np, nn, opv, dov, ops, dos) select per, 'Аварийная', opt, vp, vn, np, nn, "
         "opv, dov, ops, dos from ntp where rowid = (select min(rowid) from ntp)",
         "Гаражи", "Легкая Iб"},
        {"a public building type more first",
         "insert into ud (Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc, Kat, Nur) select 'Аа ' || Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc, "
         "Kat, Nur from ud where Tip = 'Бани'",
         "Учебные заведения (школы, училища, техникумы)", "Общественные здания"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p(ProgramOptions{.settingsFile = false, .start = false});
        changeFile(databaseOf(p), {c.sql});
        startSays(p, false, true, false);
        click(*p.form1().N8);
        TForm61& create = p.program().form61();
        choose(*create.ComboBox1, c.type);
        type(*create.Edit1, "Новый");
        type(*create.Edit2, "900");
        p.messages().clear();
        click(*create.Button3);
        ASSERT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
        doubleClick(*p.form1().ListBox1, "Новый");
        TForm2& f = p.program().form2();
        ASSERT_TRUE(f.visible()) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(f.ComboBox1->text(), c.kind);
        EXPECT_EQ(f.ComboBox2->text(), c.type);
        f.close();
    }
}

// A restore of the settings menu killed after its new file was finished and synced in its
// temporary folder, before the swap's first rename: the next start says the restore did
// not finish and offers to finish it; finished, the archive's objects are there and the
// file before is kept; declined, the live file is as it was and the finished file goes.
TEST(StartFile, AMenuRestoreKilledAtTheFirstRenameIsOfferedAtTheNextStart)
{
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finished" : "declined");
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString folder = QFileInfo(db).absolutePath();
        const QString copy = backup::copyDatabaseToWorkFolder(p.dm().database(), p.workFolder());
        changeFile(copy, {"insert into main (Nom, Nam) values (2, 'Из архива')"});
        const QByteArray live = fileBytes(db);

        // The kill: the database folder as it stands at the first moment the new file is
        // finished in its temporary folder, kept aside while the restore goes on.
        QTemporaryDir aside;
        QString scratchName;
        const auto snapshot = [&](double) {
            if (!scratchName.isEmpty() || QFileInfo::exists(backup::rebuiltFile(db)))
                return;
            for (const QFileInfo& d : QDir(folder).entryInfoList({"Database-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QDir scratch(d.absoluteFilePath());
                if (!QFileInfo::exists(scratch.filePath("zbq.sqlite.finished")))
                    continue;
                scratchName = d.fileName();
                for (const QFileInfo& f : scratch.entryInfoList(QDir::Files))
                    ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), QDir(aside.path()).filePath(f.fileName())));
            }
        };
        backup::replaceObjectTables(p.dm().database(), copy, snapshot);
        ASSERT_FALSE(scratchName.isEmpty()) << "no finished file was seen in its temporary folder";
        p.stop();
        writeFileBytes(db, live);
        QFile::remove(backup::stampFile(db));
        for (const QFileInfo& f : QDir(aside.path()).entryInfoList(QDir::Files))
            writeFileBytes(QDir(folder).filePath(scratchName + "/" + f.fileName()), fileBytes(f.absoluteFilePath()));

        const QString rebuilt = backup::rebuiltFile(db);
        startOnUnfinishedRestore(p, db, rebuilt, live, finish);
        EXPECT_TRUE(QDir(folder).entryList({"Database-*"}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// The settings menu's restore writes the file anew from an archive that passed the
// checks a start holds a file to: the program stamps it at once, the stamp naming the
// file as it stands, and at its end again, so the next start does not check it whole.
TEST(StartFile, AMenuRestoreStampsTheRestoredFile)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString archive = archiveChangedBy(p, {"insert into main (Nom, Nam) values (2, 'Из архива')"},
                                             QDateTime(QDate(2024, 10, 1), QTime(0, 0, 0)));
    p.messages().clear();
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, archive);
    click(*p.program().form46().Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
    click(*p.program().form45().Button1);
    ASSERT_EQ(p.messages().texts(), QStringList{"Ранее сохраненная база данных восстановлена"});

    const QStringList stamp = QString::fromLatin1(fileBytes(backup::stampFile(db))).trimmed().split(' ');
    ASSERT_EQ(stamp.size(), 6);
    EXPECT_NE(stamp.at(0), "0");
    EXPECT_EQ(stamp.at(0), scalarOf(db, "PRAGMA user_version"));
    EXPECT_EQ(stamp.at(1).toLongLong(), QFileInfo(db).size());

    p.stop();
    {
        kv::Database opened(db);
        EXPECT_TRUE(backup::writtenLastByProgram(opened));
    }
    // The next start on it says nothing and shows the archive's objects.
    p.messages().clear();
    p.start();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    EXPECT_EQ(scalarOf(db, "select Nam from main where Nom = 2"), "Из архива");
}
