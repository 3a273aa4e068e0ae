// The object store under stress: two programs on one database, a damaged database,
// litter of a broken-off restore, and the program killed (SIGKILL) in the middle of
// create, delete, save, backup and restore. The other program is this test program
// itself, started again as a child process that runs StoreChild.DISABLED_Run.
#include "app/backup.h"
#include "app/restore/progress.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/objects.h"
#include "app/saf.h"
#include "app/sozd.h"
#include "app/sys.h"
#include "heating/vvo.h"
#include "envelope/wizard.h"
#include "envelope/forz.h"
#include "app/pereim.h"
#include "app/udal.h"
#include "app/vin.h"
#include "app/viz.h"
#include "data/field_rules.h"
#include "equipment/pto.h"
#include "heating/otop.h"
#include "data/dm.h"
#include "envelope/pot.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"
#include "tests/support/harness.h"
#include "tests/support/restore_support.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStorageInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <deque>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvtest;

namespace {

// A program built with AddressSanitizer runs several times slower: the kills then
// wait as much longer, so that some operations still finish before one.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowerBy = 6;
#else
constexpr int kSlowerBy = 1;
#endif

// A wait for what must come, however slow the machine: reached only by a run in which
// it never comes (ctest stops a test program after KV_TEST_TIMEOUT, 600 s).
constexpr int kNeverMs = 120000 * kSlowerBy;

// A start on a file the program did not write last and that fails the checks of an
// archive's database: said, the restore declined and the file taken as it is, as a
// user who wants to see what the file holds does. Returns what the start said first.
QString startAsItIs(TestProgram& p)
{
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    p.messages().answer(kv::Answer::Yes);
    p.start();
    const QStringList said = p.messages().texts();
    EXPECT_EQ(said.size(), 2) << said.join('\n').toStdString();
    const QString first = said.value(0);
    EXPECT_TRUE(first.startsWith("База данных " + QDir::toNativeSeparators(databaseOf(p)) + " не подходит программе: "))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith("\rВосстановить базу данных из архива рабочей папки?")) << first.toStdString();
    EXPECT_TRUE(said.value(1).startsWith(first.left(first.lastIndexOf('\r')) + "\rРаботать с этой базой данных, не восстанавливая ее?"))
        << said.value(1).toStdString();
    p.messages().clear();
    return first;
}

// The built program run with no display from the test's folder, where it finds its
// database beside itself (linked there where the disk allows, copied otherwise).
struct ProgramRun {
    bool placed = false;
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString said; // what it wrote to its error output
};

ProgramRun runProgramBeside(TestProgram& p)
{
    ProgramRun r;
    const QString built = QStringLiteral(KV_PROGRAM_DIR) + "/energoaudit";
    const QString program = p.path("energoaudit");
    r.placed = ::link(QFile::encodeName(built).constData(), QFile::encodeName(program).constData()) == 0
        || QFile::copy(built, program);
    if (!r.placed)
        return r;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(program, {});
    r.finished = run.waitForFinished(60000 * kSlowerBy);
    r.status = run.exitStatus();
    r.code = run.exitCode();
    r.said = QString::fromUtf8(run.readAllStandardError());
    return r;
}

const char* const kRoleVar = "KV_STORE_CHILD";
const char* const kFolderVar = "KV_STORE_FOLDER";
const char* const kSeedVar = "KV_STORE_SEED";

// --- the child ---------------------------------------------------------------

void childSays(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Restores the newest archive as a user does: "Восстановить базу данных", the first
// archive, "Восстановить", "ДА".
void restoreNewest(Program& prog)
{
    const QStringList archives = backup::listArchives(kv::requireWorkFolderRecord().workFolder);
    if (archives.isEmpty())
        return;
    prog.form1().N24Click();
    TForm46& w = prog.form46();
    w.ComboBox1->setItemIndex(0);
    w.Button1Click();
    if (prog.form45().visible())
        prog.form1().N19Click();
    w.close();
}

// Object numbers other than the sample's.
QList<int> otherObjects()
{
    QList<int> out;
    kv::Query q(DM->database());
    q.addSql("select Nom from \":ZBQ:main.db\" where Nom <> 1");
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << q.asInteger("Nom");
    return out;
}

// One operation after another, chosen at random, until the process is killed.
[[noreturn]] void work(Program& prog, kv::RecordingSink& sink)
{
    QRandomGenerator rng(qEnvironmentVariableIntValue(kSeedVar));
    const QString workFolder = kv::requireWorkFolderRecord().workFolder;
    const objects::BuildingType type{0, 18, QVariant(), QVariant(), QString()};
    for (int i = 0;; ++i) {
        try {
            const QList<int> others = otherObjects();
            switch (rng.bounded(5)) {
            case 0:
                childSays("create");
                objects::createObject(QStringLiteral("Объект %1-%2").arg(rng.bounded(1000000)).arg(i), type, 1000);
                break;
            case 1:
                childSays("delete");
                if (!others.isEmpty())
                    objects::deleteObject(others.at(int(rng.bounded(others.size()))));
                break;
            case 2: {
                childSays("save");
                const int nom = others.isEmpty() ? 1 : others.at(int(rng.bounded(others.size())));
                for (int k = 1; k <= 169; ++k)
                    pv().objectState[k] = rng.bounded(100.0);
                writeObjectState(nom, objectSaveTables(15));
                break;
            }
            case 3:
                childSays("backup");
                backup::copyDatabaseToWorkFolder(DM->database(), workFolder);
                backup::archiveDatabaseCopy(workFolder, QDateTime::currentDateTime().addSecs(i));
                break;
            default:
                childSays("restore");
                restoreNewest(prog);
                break;
            }
        } catch (const ProgramError& e) {
            childSays("refused: " + e.message());
        }
        for (const QString& m : sink.texts())
            childSays("said: " + m);
        sink.clear();
    }
}

} // namespace

// Not a test of its own: the body of the child process the tests below start.
TEST(StoreChild, DISABLED_Run)
{
    const QString role = qEnvironmentVariable(kRoleVar);
    if (role.isEmpty())
        GTEST_SKIP();
    ensureApplication();
    const QString folder = qEnvironmentVariable(kFolderVar);
    kv::setProgramFolder(folder);
    QDir::setCurrent(folder);
    kv::TestSinkGuard sink;
    std::unique_ptr<Program> prog;
    try {
        prog = std::make_unique<Program>();
    } catch (const ProgramError& e) {
        childSays("not started: " + e.message());
        std::fflush(stdout);
        std::_Exit(3);
    }
    for (const QString& m : sink.sink().texts())
        childSays("message: " + m);
    childSays("ready");
    if (role == "work")
        work(*prog, sink.sink());
    if (role == "hold")
        for (;;)
            QThread::msleep(100);
    if (role == "finish") {
        // A run ended the way the program ends one: an object made, two windows still
        // up, then the end, the application object's destruction and the exit handlers.
        objects::createObject(QStringLiteral("Перед выходом"), objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
        prog->showMainWindow();
        prog->form1().N32Click();
        QCoreApplication::processEvents();
        Program::finish(std::move(prog));
        childSays(programExists() || DM ? "still current" : "finished");
        delete QCoreApplication::instance();
        std::fflush(stdout);
        std::exit(0);
    }
    prog.reset();
    std::fflush(stdout);
    std::_Exit(0);
}

namespace {

// --- the parent ----------------------------------------------------------------

class Child {
public:
    Child(const QString& role, const QString& folder, int seed = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kRoleVar, role);
        env.insert(kFolderVar, folder);
        env.insert(kSeedVar, QString::number(seed));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=StoreChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
    }
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits until the child said the line; false when it ended or took too long.
    bool waitFor(const QString& line, int ms = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            collect();
            if (output_.contains(line))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }
    // Runs to its end; the exit code (-1 when it did not end by itself).
    int finish(int ms = 30000)
    {
        if (!process_.waitForFinished(ms))
            return -1;
        collect();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void killHard()
    {
        process_.kill(); // SIGKILL
        process_.waitForFinished(10000);
        collect();
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    const QStringList& output() const { return output_; }

private:
    void collect()
    {
        buffer_ += process_.readAllStandardOutput();
        int nl;
        while ((nl = buffer_.indexOf('\n')) >= 0) {
            output_ << QString::fromUtf8(buffer_.left(nl));
            buffer_.remove(0, nl + 1);
        }
    }
    QProcess process_;
    QByteArray buffer_;
    QStringList output_;
};


const QStringList kWizardTables{"fo2", "fo4", "fo5", "fo6", "fo7", "fo9", "fo11", "fo12", "fo15"};

// Empty when the database file is whole and every object whole: numbers unique, one
// row of each wizard table per object, no row of an object that does not exist.
QString storeProblem(const QString& file)
{
    // Opened for writing, so a journal left by a killed program is rolled back.
    std::unique_ptr<kv::Database> database;
    try {
        database = std::make_unique<kv::Database>(file);
    } catch (const ProgramError& e) {
        return "cannot open: " + e.message();
    }
    sqlite3* h = database->handle();
    QString problem;
    const QString check = scalar(h, "PRAGMA quick_check");
    if (check != "ok")
        problem = "quick_check: " + check;
    if (problem.isEmpty() && scalar(h, "select count(*) from main") == "0")
        problem = "no object";
    if (problem.isEmpty()) {
        const QString shared = scalar(h, "select count(*) from (select Nom from main group by Nom having count(*) > 1)");
        if (shared != "0")
            problem = "shared numbers: " + shared;
    }
    for (const QString& t : kWizardTables) {
        if (!problem.isEmpty())
            break;
        const QString partial = scalar(h, QString("select count(*) from main m where (select count(*) from %1 r where r.Soot = m.Nom) <> 1").arg(t));
        if (partial != "0")
            problem = QString("objects without exactly one %1 row: %2").arg(t, partial);
    }
    for (const QString& t : backup::objectTables()) {
        if (!problem.isEmpty())
            break;
        if (t == "main")
            continue;
        const QString orphans = scalar(h, QString("select count(*) from %1 where Soot not in (select Nom from main) and Soot <> 0").arg(t));
        if (orphans != "0")
            problem = QString("rows of no object in %1: %2").arg(t, orphans);
    }
    return problem;
}

QString mainCount(const QString& file) { return scalarOf(file, "select count(*) from main"); }

QString damagedMessage(const QString& file)
{
    return "База данных " + QDir::toNativeSeparators(file) + " повреждена.\r"
           "Восстановите ее из архива: меню «Настройки», «Восстановить базу данных»; "
           "восстановление запишет базу данных заново.";
}

} // namespace

TEST(OneProgramPerDatabase, ASecondStartIsRefusedAndALockOfAKilledProgramIsTakenOver)
{
    TestProgram p({.settingsFile = false, .start = false});
    {
        // A program that holds the database, then dies without a word.
        Child holder("hold", p.folder());
        ASSERT_TRUE(holder.waitFor("ready")) << holder.output().join('\n').toStdString();
        Child second("start", p.folder());
        EXPECT_EQ(second.finish(), 3);
        EXPECT_TRUE(second.output().join('\n').contains("not started: Программа уже запущена с базой данных "))
            << second.output().join('\n').toStdString();
        holder.killHard();
    }
    EXPECT_TRUE(QFileInfo::exists(databaseOf(p) + ".lock"));
    p.start(); // the dead program's lock is taken over
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();

    Child third("start", p.folder());
    EXPECT_EQ(third.finish(), 3);
    EXPECT_TRUE(third.output().join('\n').contains("Программа уже запущена с базой данных "
                                                   + QDir::toNativeSeparators(databaseOf(p))));
    p.stop();
    Child afterwards("start", p.folder());
    EXPECT_EQ(afterwards.finish(), 0) << afterwards.output().join('\n').toStdString();
}

TEST(OneProgramPerDatabase, ANumberTakenThroughAnotherConnectionIsNeverGivenAgain)
{
    TestProgram p;
    // main's rows are read into memory here.
    p.dm().main->last();
    ASSERT_EQ(p.dm().mainNom->asInteger(), 1);
    {
        kv::Database other(databaseOf(p));
        other.exec("insert into main (Nom, Nam) values (2, 'Через другое соединение')");
        // The store refuses a second object of one number whoever writes it.
        EXPECT_THROW(other.exec("insert into main (Nom, Nam) values (2, 'Двойник')"), ProgramError);
    }
    const int nom = objects::createObject("Новый", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
    EXPECT_EQ(nom, 3);
    kv::Query q(p.dm().database());
    q.addSql("select count(*) as n, count(distinct Nom) as d from \":ZBQ:main.db\"");
    q.open();
    EXPECT_EQ(q.asInteger("n"), 3);
    EXPECT_EQ(q.asInteger("d"), 3);
}

TEST(OneProgramPerDatabase, ADatabaseWhoseObjectsShareANumberStillOpensAndNumbersAboveThem)
{
    TestProgram p({.settingsFile = false, .start = false});
    {
        // A database from before numbers were unique.
        kv::Database db(databaseOf(p));
        db.exec("drop index if exists main_nom");
        db.exec("insert into main (Nom, Nam) values (1, 'Двойник')");
    }
    // Said at the start, as the restore says it of an archive; with no archive to restore
    // from, the user chooses to work on it as it is.
    p.messages().answer(kv::Answer::Yes);
    p.start();
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts().first().startsWith("Объекты в базе данных " + QDir::toNativeSeparators(databaseOf(p))
                                                        + " записаны с ошибкой: номер 1 носят несколько объектов.\r"))
        << p.messages().texts().first().toStdString();
    EXPECT_EQ(objects::createObject("Новый", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500), 2);
}

// The start reads under one read transaction; once the program runs, the file is
// free again, and a database from before the program's indexes gets them at start.
TEST(OneProgramPerDatabase, TheStartLeavesNoTransactionOpenAndAddsMissingIndexes)
{
    TestProgram p({.settingsFile = false, .start = false});
    {
        kv::Database db(databaseOf(p));
        db.exec("drop index if exists main_nam");
        db.exec("drop index if exists gvsd_soot");
    }
    p.start();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    EXPECT_NE(sqlite3_get_autocommit(p.dm().database().handle()), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databaseOf(p).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // No waiting for a lock: nobody holds one.
    EXPECT_EQ(sqlite3_exec(other, "update main set Nom = Nom", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    EXPECT_EQ(scalar(other, "select count(*) from sqlite_master where name in ('main_nam', 'gvsd_soot')"), "2");
    sqlite3_close(other);
    p.restart();
    EXPECT_NE(sqlite3_get_autocommit(p.dm().database().handle()), 0);
}

TEST(DamagedDatabase, IsSaidAtStartAndARestoreFromAnArchiveRepairsIt)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const qint64 catalogRows = [&] {
        kv::Query q(p.dm().database());
        q.addSql("select count(*) as n from \":ZBQ:tpub.DB\"");
        q.open();
        return qint64(q.asInteger("n"));
    }();
    ASSERT_GT(catalogRows, 0);
    p.form1().N23Click();
    ASSERT_EQ(backup::listArchives(p.workFolder()).size(), 1) << p.messages().last().toStdString();
    objects::createObject("Позже архива", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
    p.stop();

    // One object table's first page overwritten.
    const int root = scalarOf(db, "select rootpage from sqlite_master where name = 'fo5'").toInt();
    ASSERT_GT(root, 1);
    ASSERT_TRUE(spoilPage(db, root));

    p.messages().clear();
    p.start();
    ASSERT_FALSE(p.messages().texts().isEmpty());
    EXPECT_EQ(p.messages().texts().first(), damagedMessage(db));

    p.messages().clear();
    click(*p.form1().N24);
    TForm46& w = p.program().form46();
    choose(*w.ComboBox1, backup::listArchives(p.workFolder()).first());
    click(*w.Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
    p.form1().N19Click();
    EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(p.dm().database().quickCheck(), "");
    EXPECT_EQ(storeProblem(db), "");
    // The archive's objects, the program's catalogs.
    EXPECT_EQ(mainCount(db), "1");
    kv::Query q(p.dm().database());
    q.addSql("select count(*) as n from \":ZBQ:tpub.DB\"");
    q.open();
    EXPECT_EQ(q.asInteger("n"), catalogRows);
    // The tables read the new file: the sample object's walls are there again.
    ASSERT_TRUE(p.dm().fo5->locate("Soot", {1}, false));

    p.messages().clear();
    p.restart();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
}

namespace {


const QString kDamagedStart = QStringLiteral(" повреждена, программа не может начать работу.");

} // namespace

// Damage that stops the start (a catalog every window reads, the file's first page, a
// file cut short) offers the restore at once, through the restore's windows and
// checks; the program then starts on the archive's objects.
TEST(DamagedDatabase, DamageThatStopsTheStartOffersTheRestoreAtOnce)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& db)> spoil;
        bool fileKept; // the damaged file is kept beside the new one (the start writes a new file whether or not it opens)
    };
    const std::vector<Case> cases{
        {"catalog page",
         [](const QString& db) {
             return spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt());
         },
         true},
        {"page 1", [](const QString& db) { return spoilPage(db, 1); }, true},
        {"cut short",
         [](const QString& db) {
             const int pageSize = scalarOf(db, "PRAGMA page_size").toInt();
             return QFile::resize(db, qint64(pageSize) * 3);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        p.form1().N23Click();
        const QStringList archives = backup::listArchives(p.workFolder());
        ASSERT_EQ(archives.size(), 1) << p.messages().last().toStdString();
        objects::createObject("Позже архива", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
        p.stop();
        ASSERT_TRUE(c.spoil(db));
        ASSERT_FALSE(backup::databaseDamage(db).isEmpty());

        // Declined: the program does not start and the file stays as it was.
        const QByteArray spoilt = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        EXPECT_THROW(p.start(), ProgramError);
        ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(p.messages().texts().first(),
                  "База данных " + QDir::toNativeSeparators(db) + kDamagedStart
                      + "\rВосстановить базу данных из архива рабочей папки?");
        EXPECT_EQ(fileBytes(db), spoilt);

        // "НЕТ" at the last question asks again; declined then.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({archives.first()}, false);
            EXPECT_THROW(p.start(), ProgramError);
            EXPECT_EQ(windows.shown, (QStringList{"Восстановление", "Восстановление базы данных"}));
        }
        EXPECT_EQ(fileBytes(db), spoilt);

        // Restored: the program starts on the archive's objects and the program's catalogs.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({archives.first()}, true);
            p.start();
        }
        QString done = "Ранее сохраненная база данных восстановлена";
        if (c.fileKept)
            done += "\rПоврежденная база данных сохранена в файле " + QDir::toNativeSeparators(db + ".damaged");
        EXPECT_EQ(p.messages().texts(), (QStringList{p.messages().texts().value(0), done}));
        EXPECT_EQ(p.dm().database().quickCheck(), "");
        EXPECT_EQ(storeProblem(db), "");
        EXPECT_EQ(mainCount(db), "1");
        EXPECT_EQ(p.form1().ListBox1->items().size(), 1);
        EXPECT_GT(scalarOf(db, "select count(*) from trub").toInt(), 0);
        EXPECT_EQ(QFileInfo::exists(db + ".damaged"), c.fileKept);
        EXPECT_TRUE(QDir(p.path("Database")).entryList({"Database-*"}, QDir::Dirs).isEmpty());

        p.messages().clear();
        p.restart();
        EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    }
}

// With no archive to restore from, the start says so and ends.
TEST(DamagedDatabase, DamageThatStopsTheStartWithoutAnArchiveSaysWhy)
{
    TestProgram p(ProgramOptions{.settingsFile = true, .start = false});
    const QString db = databaseOf(p);
    ASSERT_TRUE(spoilPage(db, 1));
    EXPECT_THROW(p.start(), ProgramError);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"База данных " + QDir::toNativeSeparators(db) + kDamagedStart + "\rВ рабочей папке "
                          + QDir::toNativeSeparators(p.workFolder()) + " нет архивов базы данных"});
}

namespace {

// "Создать объект", the first building type, the name and the volume, then
// "Сохранить и выйти без заполнения форм".
void createObjectAsUser(TestProgram& p, const QString& name, const QString& volume)
{
    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    ASSERT_TRUE(f.visible());
    choose(*f.ComboBox1, f.ComboBox1->item(0));
    type(*f.Edit1, name);
    type(*f.Edit2, volume);
    click(*f.Button3);
}


} // namespace

// Archives that bring more than rows: a trigger on main that empties fo2 (with a view
// and a table of their own), and a view standing where main should be. The restore at
// start, whether the damaged file still opens or not, takes the archive's rows alone
// into the program's own tables: objects made afterwards keep their rows. The view is
// refused when it is chosen, and the next start offers the restore again.
TEST(DamagedDatabase, ARestoreAtStartTakesOnlyTheArchivesRows)
{
    struct Road {
        const char* name;
        std::function<bool(const QString& db)> spoil;
        bool fileKept;
    };
    const std::vector<Road> roads{
        {"the file opens",
         [](const QString& db) {
             return spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt());
         },
         true},
        {"the file does not open", [](const QString& db) { return spoilPage(db, 1); }, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString trigger = archiveChangedBy(
            p,
            {"create trigger kv_lose after insert on main begin delete from fo2; end",
             "create view kv_names as select Nam from main", "create table kv_stranger (x)"},
            QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)));
        const QString view = archiveChangedBy(p, {"alter table main rename to main_kept", "create view main as select * from main_kept"},
                                              QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)));
        p.stop();
        ASSERT_TRUE(road.spoil(db));
        const QByteArray spoilt = fileBytes(db);

        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({view}, true);
            EXPECT_THROW(p.start(), ProgramError);
        }
        const QStringList refused = p.messages().texts();
        ASSERT_EQ(refused.size(), 3) << refused.join('\n').toStdString();
        EXPECT_TRUE(refused.at(1).startsWith("Архив " + view + " не может быть восстановлен\r")) << refused.at(1).toStdString();
        EXPECT_TRUE(refused.at(1).contains("нет таблицы main")) << refused.at(1).toStdString();
        EXPECT_EQ(fileBytes(db), spoilt);

        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({trigger}, true);
            p.start();
        }
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(0).endsWith("\rВосстановить базу данных из архива рабочей папки?"));
        EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
        EXPECT_EQ(QFileInfo::exists(db + ".damaged"), road.fileKept);
        EXPECT_EQ(scalarOf(db, "select count(*) from sqlite_master where type in ('trigger', 'view') or name = 'kv_stranger'"), "0");
        EXPECT_GT(scalarOf(db, "select count(*) from trub").toInt(), 0);

        p.messages().clear();
        createObjectAsUser(p, "Баня", "500");
        createObjectAsUser(p, "Склад", "800");
        EXPECT_EQ(p.messages().texts(), (QStringList{"объект сохранен", "объект сохранен"}));
        EXPECT_EQ(mainCount(db), "3");
        EXPECT_EQ(scalarOf(db, "select count(*) from fo2"), "3");
        EXPECT_EQ(storeProblem(db), "");

        p.messages().clear();
        p.restart();
        EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    }
}

// Without a display nobody can answer whether to restore: the built program says the
// damage on standard error and ends with status 1, the file as it was.
TEST(DamagedDatabase, AStartWithoutADisplaySaysTheDamageAndEnds)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    p.form1().N23Click();
    ASSERT_EQ(backup::listArchives(p.workFolder()).size(), 1) << p.messages().last().toStdString();
    p.stop();
    const QString db = databaseOf(p);
    ASSERT_TRUE(spoilPage(db, 1));
    const QByteArray spoilt = fileBytes(db);

    const ProgramRun run = runProgramBeside(p);
    ASSERT_TRUE(run.placed);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 1);
    const QString& said = run.said;
    EXPECT_TRUE(said.contains("База данных " + QDir::toNativeSeparators(db) + kDamagedStart + "\n")) << said.toStdString();
    EXPECT_EQ(fileBytes(db), spoilt);
}

// The start looks at each table's first pages only; a small file is read whole once
// the program is up, and damage deeper in it is said then.
TEST(DamagedDatabase, DamageDeepInASmallFileIsSaidOnceTheProgramIsUp)
{
    TestProgram p({.settingsFile = false, .start = false});
    const QString db = databaseOf(p);
    // The last leaf of a table of several pages: far from its first row.
    const int page = scalarOf(db, "select max(pageno) from dbstat where name = 'tps' and pagetype = 'leaf'").toInt();
    if (page == 0)
        GTEST_SKIP() << "this SQLite has no page statistics to find a deep page by";
    // A file the program wrote last, then spoilt where the disk keeps it (no writer
    // changes its time): the start does not read it whole.
    p.start();
    p.stop();
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &before), 0);
    ASSERT_TRUE(spoilPage(db, page));
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(db).constData(), times, 0), 0);
    p.messages().clear();
    p.start();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    // The events run until the damage is said (the program reads the file a second
    // after its window shows): how soon is the machine's, so the wait has no bound of
    // its own but the one that ends a run where nothing is ever said.
    QElapsedTimer waited;
    waited.start();
    while (p.messages().texts().isEmpty() && waited.elapsed() < kNeverMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(p.messages().texts().first(), damagedMessage(db));
    // Read once: a later event says nothing more.
    p.program().checkWholeDatabase();
    EXPECT_EQ(p.messages().texts().size(), 1);
}

// The end of a run leaves the windows to the process's end: what was written stays,
// the lock file goes, and the next start finds nothing to say.
TEST(TheEnd, KeepsWhatWasWrittenAndFreesTheDatabase)
{
    TestProgram p({.settingsFile = false, .start = false});
    Child run("finish", p.folder());
    EXPECT_EQ(run.finish(), 0) << run.output().join('\n').toStdString();
    EXPECT_TRUE(run.output().contains("finished")) << run.output().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(databaseOf(p) + ".lock"));
    p.start();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    kv::Query q(p.dm().database());
    q.addSql("select count(*) as n from \":ZBQ:main.db\" where Nam = 'Перед выходом'");
    q.open();
    EXPECT_EQ(q.asInteger("n"), 1);
    EXPECT_EQ(p.dm().database().quickCheck(), QString());
}

TEST(Litter, FoldersOfABrokenOffRestoreAreRemovedAtStart)
{
    TestProgram p({.settingsFile = true, .start = false});
    const QStringList stale{p.workFolder() + "/Database-a1B2c3", p.path("Database/Database-Zz9yX8")};
    const QStringList kept{p.workFolder() + "/Database-notours", p.workFolder() + "/Doc", p.workFolder() + "/Database-abc"};
    for (const QString& f : stale + kept) {
        ASSERT_TRUE(QDir().mkpath(f));
        writeFileBytes(f + "/zbq.sqlite", QByteArray(4096, 'x'));
    }
    // An archive broken off while it was written, beside a finished one.
    const QString part = p.workFolder() + "/arc1.2.2024.3.4.5.zip.aB3dE6.part", finished = p.workFolder() + "/arc1.2.2024.3.4.5.zip";
    writeFileBytes(part, "PK");
    writeFileBytes(finished, "PK");
    p.start();
    for (const QString& f : stale + QStringList{part})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFileInfo::exists(f + "/zbq.sqlite")) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(finished));
}

// Kills at random moments, round after round, until every operation has been seen
// under way and one restore has finished (a round that has not yet seen one waits for
// it before its kill): what the test covers does not hang on how fast the machine is.
TEST(KilledProgram, EveryObjectStaysWholeWhateverTheProgramWasDoing)
{
    TestProgram p({.settingsFile = true, .start = false});
    const QString db = databaseOf(p);
    const QString restored = "said: Ранее сохраненная база данных восстановлена";
    const QStringList operations{"create", "delete", "save", "backup", "restore"};
    const auto allSeen = [&](const QStringList& done) {
        return done.contains(restored)
            && std::all_of(operations.begin(), operations.end(), [&](const QString& op) { return done.contains(op); });
    };
    QStringList done;
    constexpr int kAtLeast = 14, kAtMost = 60;
    for (int round = 0; round < kAtMost && (round < kAtLeast || !allSeen(done)); ++round) {
        SCOPED_TRACE(round);
        Child child("work", p.folder(), 1000 + round);
        ASSERT_TRUE(child.waitFor("ready")) << child.output().join('\n').toStdString();
        if (!done.contains(restored)) {
            ASSERT_TRUE(child.waitFor(restored, kSlowerBy * 300000)) << child.output().join('\n').toStdString();
        }
        QThread::msleep(kSlowerBy * (50 + QRandomGenerator::global()->bounded(700)));
        ASSERT_TRUE(child.running()) << child.output().join('\n').toStdString();
        child.killHard();
        done << child.output();
        ASSERT_EQ(storeProblem(db), "") << child.output().join('\n').toStdString();
    }
    for (const QString& op : operations)
        EXPECT_TRUE(done.contains(op)) << op.toStdString();
    EXPECT_TRUE(done.contains(restored)) << done.join('\n').toStdString();
    // The last one's lock and temporary folders are left behind; a start takes over
    // the one and clears the others. A restore killed once its new file was finished
    // is said and offered to be finished (declined here); nothing else is said.
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    p.start();
    const QStringList said = p.messages().texts();
    EXPECT_TRUE(said.isEmpty()
                || (said.size() == 2 && said.at(0).startsWith("Восстановление базы данных из архива не было завершено: база данных ")
                    && said.at(1).startsWith("База данных " + QDir::toNativeSeparators(db) + " осталась прежней, файл ")))
        << said.join('\n').toStdString();
    for (const QString& f : {p.workFolder(), p.path("Database")})
        EXPECT_TRUE(QDir(f).entryList({"Database-*", "*.part"}, QDir::Dirs | QDir::Files).isEmpty());
}

namespace {

// Makes a file unwritable even for the superuser (who ignores permission bits) and
// writable again when it goes; false when the system allows neither way.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& file)
        : file_(file)
    {
        if (::geteuid() != 0) {
            ok_ = QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            return;
        }
        ok_ = QProcess::execute("chattr", {"+i", file}) == 0;
        immutable_ = ok_;
    }
    ~ReadOnlyFile()
    {
        if (immutable_)
            QProcess::execute("chattr", {"-i", file_});
        else
            QFile::setPermissions(file_, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool ok() const { return ok_; }

private:
    QString file_;
    bool ok_ = false;
    bool immutable_ = false;
};

} // namespace

TEST(ReadOnlyDatabase, IsSaidAtStartAndAWriteSaysWhy)
{
    TestProgram p({.settingsFile = false, .start = false});
    const QString db = databaseOf(p);
    ReadOnlyFile readOnly(db);
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a file read-only here";
    p.start();
    const QString file = QDir::toNativeSeparators(db);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"База данных " + file + " открыта только для чтения: изменения не будут сохранены.\r"
                          "Разрешите запись в файл базы данных и его папку и запустите программу заново"});
    try {
        objects::createObject("Новый", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
        FAIL() << "written into a read-only database";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "База данных " + file + " открыта только для чтения, изменения не сохраняются.\r"
                               "Разрешите запись в файл базы данных и его папку и запустите программу заново");
    }
    p.stop();
}

namespace {

// "Расчет здания" on the object, then the premises kind chosen anew: the building kinds
// are read from their catalog. Empty when the window worked; otherwise what it said.
QString buildingKindsAfterRestore(TestProgram& p, const QString& object)
{
    p.messages().clear();
    doubleClick(*p.form1().ListBox1, object);
    TForm2& f = p.program().form2();
    if (!f.visible())
        return "the building calculation did not open: " + p.messages().texts().join('\n');
    // Whatever it finds, the window is closed unsaved, so that no later road asks
    // about the premises chosen here.
    const std::unique_ptr<TForm2, void (*)(TForm2*)> closing(&f, [](TForm2* w) { w->close(); });
    if (!f.Label19->userClick())
        return "no premises kind to choose again";
    choose(*f.ListBox1, "Помещения жилых и общественных зданий");
    if (!f.ComboBox1->items().contains("Жилые здания (многоквартирные и частные дома)"))
        return "building kinds: " + f.ComboBox1->items().join(", ") + " " + p.messages().texts().join('\n');
    return p.messages().texts().join('\n');
}

// The windows of every object that read catalogs, opened as a user opens them: "Расчет
// здания" with its premises kind chosen anew, and "Расчет Отопление Вентиляция ГВС
// (анализ)" with ventilation and hot water. Empty when every one worked; otherwise
// what each said.
QString everyObjectReadsItsCatalogs(TestProgram& p)
{
    QStringList said;
    const int objects = p.form1().ListBox1->count();
    for (int i = 0; i < objects; ++i) {
        const QString object = p.form1().ListBox1->item(i);
        const QString words = buildingKindsAfterRestore(p, object);
        if (!words.isEmpty())
            said << object + " (расчет здания): " + words;
        p.messages().clear();
        choose(*p.form1().ListBox1, object);
        click(*p.form1().N27);
        TForm54& systems = p.program().form54();
        if (!systems.visible()) {
            said << object + ": the analysis did not open: " + p.messages().texts().join('\n');
            continue;
        }
        for (kv::CheckBox* box : {systems.CheckBox2, systems.CheckBox3})
            if (!box->checked())
                box->userClick();
        click(*systems.Button2);
        if (!p.messages().texts().isEmpty())
            said << object + " (анализ): " + p.messages().texts().join('\n');
        TForm55& input = p.program().form55();
        if (input.visible()) {
            // The design load from the building type, the climate and the object: a
            // figure of its own kind, never 85 800 000 Gcal/h or 0.
            double load = 0;
            if (!kv::tryStrToFloat(input.Edit19->text(), load) || !(load > 0)
                || !kv::withinLimits(load, kv::rules::limits("fo0t", "Rmn")))
                said << object + " (анализ): расчетная нагрузка «" + input.Edit19->text() + "»";
            if (!input.unsavedGroups().empty())
                p.messages().answer(kv::Answer::No);
            click(*input.Button1);
        }
        // Every window of the building calculation in turn ("Перейти к форме", its last
        // window): the chain replays each, and each reads its catalogs.
        p.messages().clear();
        choose(*p.form1().ListBox1, object);
        click(*p.form1().N26);
        TForm51& navigator = p.program().form51();
        if (navigator.visible()) {
            choose(*navigator.ListBox1, navigator.ListBox1->item(navigator.ListBox1->count() - 1));
            if (!p.messages().texts().isEmpty())
                said << object + " (формы): " + p.messages().texts().join('\n');
            for (int s = 0; s < wizard::kStepCount; ++s)
                if (kv::Form* w = wizard::window(s))
                    w->hide();
            navigator.hide();
        } else {
            said << object + ": the forms did not open: " + p.messages().texts().join('\n');
        }
        p.messages().clear();
    }
    // The plate heat exchanger rated with the window's own duty: the water's properties
    // read between the rows of their catalog.
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет и выбор теплообменника");
    TForm69& exchanger = p.program().form69();
    if (exchanger.visible()) {
        click(*exchanger.Button1);
        if (!p.messages().texts().isEmpty())
            said << "теплообменник: " + p.messages().texts().join('\n');
        exchanger.close();
    } else {
        said << "the plate exchanger did not open: " + p.messages().texts().join('\n');
    }
    p.program().form20().close();
    p.messages().clear();
    return said.join('\n');
}

// A UTF-16 database holding a table named main (nothing the program could read).
QByteArray utf16Database()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zbq.sqlite");
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(h, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE main (Nom INTEGER, Nam TEXT, Soot INTEGER);"
                    "INSERT INTO main VALUES (1, 'Школа', 0);", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return fileBytes(file);
}

// An archive holding the given database file.
QString archiveOfFile(TestProgram& p, const QByteArray& database, const QDateTime& when)
{
    const QString copy = backup::copyDatabaseToWorkFolder(p.dm().database(), p.workFolder());
    QFile::remove(copy);
    writeFileBytes(copy, database);
    return QFileInfo(backup::archiveDatabaseCopy(p.workFolder(), when)).fileName();
}

struct Doctored {
    const char* what;
    QStringList sql;        // on the program's own backup
    const char* reason;     // in the refusal; empty: the archive restores
};

// The program's own backup changed as a hand or another program could change it.
const std::vector<Doctored>& doctoredArchives()
{
    static const std::vector<Doctored> cases{
        {"building kinds in other columns",
         {"alter table nto rename to nto_old", "create table nto (kind text)", "insert into nto select zdn from nto_old"},
         "База данных архива не подходит программе: в справочнике «Виды зданий» нет всех полей, которые читает программа"},
        {"a climate column dropped", {"alter table kl drop column txp92"},
         "База данных архива не подходит программе: в справочнике «Климатические параметры населенных пунктов» нет всех полей, которые читает программа"},
        {"text in a number column", {"update kl set txs92 = '4,1 ед.' where rowid = 1"},
         "База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Абакан»: в числовом "
         "поле записано «4,1 ед.», а не число"},
        {"text in a number field of an object", {"update fo4 set Tvn = 'двадцать'"},
         "База данных архива не подходит программе: в данных объектов «нормируемые сопротивления теплопередаче» у объекта «Школа № 1 "
         "(образец)» в поле «внутренняя температура» записано «двадцать», а не число"},
        {"infinity in a number column", {"update kl set txs92 = 9e999 where rowid = 1"},
         "База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Абакан»: в числовом "
         "поле записана бесконечность"},
        {"bytes in a text column of a catalog", {"update ntp set opv = x'00ff' where rowid = 1"},
         "База данных архива не подходит программе: справочник «Нормы микроклимата производственных помещений», строка «Легкая Iа»: в "
         "поле «оптимальная влажность» записаны двоичные данные, а не текст"},
        {"object number 40000", {"insert into main (Nom, Nam) values (40000, 'Гараж')"},
         "Объекты в архиве записаны с ошибкой: номер объекта «Гараж» — 40000, а номера объектов не больше 32767"},
        {"object number 2147483647", {"insert into main (Nom, Nam) values (2147483647, 'Гараж')"},
         "Объекты в архиве записаны с ошибкой: номер объекта «Гараж» — 2147483647, а номера объектов не больше 32767"},
        {"a small number beyond its field", {"update fo4 set Ind = 70000"},
         "База данных архива не подходит программе: в данных объектов «нормируемые сопротивления теплопередаче» у объекта «Школа № 1 "
         "(образец)» в поле «расчет для новых параметров» записано число 70000, а целые поля программы вмещают числа от -32768 до "
         "32767"},
        {"an object name of 100,000 characters", {"update main set Nam = Nam || printf('%.*c', 100000, 'z')"},
         "База данных архива не подходит программе: в данных объектов «список объектов» у объекта № 1 в поле «наименование объекта» "
         "записан текст длиннее 50 символов, а поле вмещает не больше 50"},
        {"an index in an unknown order",
         {"create index kv_odd on main (Nam collate nocase)", "PRAGMA writable_schema = ON",
          "update sqlite_master set sql = replace(sql, 'nocase', 'NOSUCH') where name = 'kv_odd'"},
         "База данных архива не подходит программе: индекс таблицы main упорядочен по правилу сравнения «NOSUCH», которого программа не знает"},
        {"main without rowid",
         {"create table main_keyed (Nom INTEGER PRIMARY KEY, Nam TEXT(50) COLLATE KV, Soot INTEGER) WITHOUT ROWID",
          "insert into main_keyed select Nom, Nam, Soot from main", "alter table main rename to main_rowid",
          "alter table main_keyed rename to main"},
         ""},
        // Catalogs the windows read rows from, emptied or without the names they are
        // found by; the objects' choices beyond their lists; keys that repeat.
        {"the climate catalog emptied", {"delete from kl"},
         "База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов» пуст"},
        {"building kinds without names", {"update nto set zdn = null"},
         "База данных архива не подходит программе: справочник «Виды зданий», строка 1: не заполнено поле «вид здания»"},
        {"the α table emptied", {"delete from pna"},
         "База данных архива не подходит программе: справочник «Значения коэффициента α по N и P» пуст"},
        {"the temperature archive emptied", {"delete from trub"},
         "База данных архива не подходит программе: справочник «Архив температур наружного воздуха» пуст"},
        {"the window units emptied", {"delete from okn"},
         "База данных архива не подходит программе: справочник «Окна для замены» пуст"},
        {"the air-volume regulators emptied", {"delete from vav"},
         "База данных архива не подходит программе: справочник «Регуляторы переменного расхода воздуха» пуст"},
        {"the objects' settlement not in the climate catalog", {"update kl set nas = 'Мосальск' where nas = 'Москва'"},
         "База данных архива не подходит программе: населенного пункта «Москва» объекта «Школа № 1 (образец)» нет в справочнике "
         "«Климатические параметры населенных пунктов»"},
        {"premises kind 1,5", {"update fo2 set Lst = 1.5"},
         "База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» в поле «вид "
         "помещений» записано число 1,5, а не целое"},
        {"premises kind 2", {"update fo2 set Lst = 2"},
         "База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «вид "
         "помещений» — 3-й пункт списка, а в списке окна их 2"},
        {"premises kind 32767", {"update fo2 set Lst = 32767"},
         "База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «вид "
         "помещений» — 32768-й пункт списка, а в списке окна их 2"},
        {"a building kind beyond its catalog", {"update fo2 set Co1 = 4"},
         "База данных архива не подходит программе: у объекта «Школа № 1 (образец)» выбран 5-й пункт списка видов зданий, "
         "а в справочнике «Виды зданий» их 4"},
        {"a heating-period month beyond its list", {"update fo9 set Mk = 5"},
         "База данных архива не подходит программе: в данных объектов «помесячное теплопотребление» у объекта «Школа № 1 "
         "(образец)» поле «месяц окончания отопительного периода» — 6-й пункт списка, а в списке окна их 5"},
        {"a window unit numbered 1,5", {"update okn set Nom = 1.5 where rowid = 1"},
         "База данных архива не подходит программе: справочник «Окна для замены», строка «4М1-16-4М1»: в целочисленном поле записано "
         "число 1,5, а не целое"},
        {"a pipe temperature twice", {"drop index tri_pk", "insert into tri select * from tri where rowid = 1"},
         "База данных архива не подходит программе: в справочнике «Теплопотери изолированных трубопроводов» значение "},
        {"an α row twice", {"drop index pna_pk", "insert into pna select * from pna where rowid = 1"},
         "База данных архива не подходит программе: в справочнике «Значения коэффициента α по N и P» значение "},
        {"two rows of fo2 for one object", {"insert into fo2 select * from fo2 where rowid = 1"},
         "Объекты в архиве записаны с ошибкой: в данных объектов «микроклимат» несколько строк объекта «Школа № 1 "
         "(образец)», а программа читает одну"},
        {"the last items of the lists", {"update fo9 set Mk = 4, Dk = 30", "update fo12 set Co1 = 8, Co2 = 4", "update fo2 set Co1 = 3"},
         ""},
        // What each field may hold, as declared beside the schema: beyond a limit
        // refused naming the catalog and the field in words, at the limit restored.
        {"a humidity zone of 1E300", {"update kl set zon = 1e300 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «зона влажности» — 1E300, а оно — целое число от 1 до 3)"},
        {"every climate number 1E300",
         {"update kl set txp92 = 1e300, pr8 = 1e300, ts8 = 1e300, maxvz = 1e300, srv = 1e300, I = 1e300, II = 1e300, "
          "III = 1e300, IV = 1e300, V = 1e300, VI = 1e300, VII = 1e300, VIII = 1e300, IX = 1e300, X = 1e300, XI = 1e300, "
          "XII = 1e300, god = 1e300, rkf = 1e300, gsop = 1e300, zon = 1e300"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Абакан»: поле «расчетная температура наружного воздуха» — 1E300, а оно от -60 до 8)"},
        {"a heating period of -1000000 days", {"update kl set pr8 = -1e6 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «продолжительность отопительного периода» — -1000000, а оно — целое число от 0 до 366)"},
        {"a heating period of 223,5 days", {"update kl set pr8 = 223.5 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «продолжительность отопительного периода» — 223,5, а оно — целое число от 0 до 366)"},
        // Each value of a settlement's climate a window reads, at either end of its
        // domain: every window of every object reads it without a word.
        {"the climate at its upper limits",
         {"update kl set zon = 3, pr8 = 366, rkf = 3, txp92 = 8, ts8 = 8, maxvz = 60, srv = 60, I = 40, II = 40, III = 40, "
          "IV = 40, V = 40, IX = 40, X = 40, XI = 40, XII = 40, god = 40 where nas = 'Москва'"},
         ""},
        {"the climate at its lower limits",
         {"update kl set zon = 1, pr8 = 0, rkf = 0.5, txp92 = -60, ts8 = -60, maxvz = 0, srv = 0, I = -60, II = -60, "
          "III = -60, IV = -60, V = -60, IX = -60, X = -60, XI = -60, XII = -60, god = -60 where nas = 'Москва'"},
         ""},
        // A value each old declaration let through, and a window stopped on or turned
        // into an absurd figure without a word.
        {"an indoor temperature of 1E15", {"update fo2 set Tvn = 1e15"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «температура внутреннего воздуха» — 1E15, а оно — целое число от 10 до 35)"},
        {"an indoor temperature of 1000 °C", {"update fo2 set Tvn = 1000, Fio = 100"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «температура внутреннего воздуха» — 1000, а оно — целое число от 10 до 35)"},
        {"a humidity of 100 %", {"update fo2 set Fio = 100"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «относительная влажность» — 100, а оно — целое число от 1 до 99)"},
        {"the microclimate at its upper limits", {"update fo2 set Tvn = 35, Fio = 99, Vel = 3", "update fo4 set Tvn = 35"}, ""},
        {"the microclimate at its lower limits", {"update fo2 set Tvn = 10, Fio = 1, Vel = 0", "update fo4 set Tvn = 10"}, ""},
        // The dew point is found only for a humidity above 0.
        {"a humidity of 0 %", {"update fo2 set Fio = 0"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «относительная влажность» — 0, а оно — целое число от 1 до 99)"},
        {"a correction factor of 1E9", {"update kl set rkf = 1e9 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «поправочный коэффициент» — 1000000000, а оно от 0,5 до 3)"},
        {"a correction factor of 0", {"update kl set rkf = 0 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «поправочный коэффициент» — 0, а оно от 0,5 до 3)"},
        {"a design outdoor temperature of 1000 °C", {"update kl set txp92 = 1000 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «расчетная температура наружного воздуха» — 1000, а оно от -60 до 8)"},
        {"a period's mean temperature of 999 °C", {"update kl set ts8 = 999 where nas = 'Москва'"},
         R"(База данных архива не подходит программе: справочник «Климатические параметры населенных пунктов», строка «Москва»: поле «средняя температура отопительного периода» — 999, а оно от -60 до 8)"},
        {"building types at the old maxima", {"update ud set Ot = 1e9, Vn = 1e9, Tv = 1000"},
         R"(База данных архива не подходит программе: справочник «Типы зданий», строка «Административные здания, конторы»: поле «удельная отопительная характеристика» — 1000000000, а оно от 0,05 до 5)"},
        {"building types without characteristics", {"update ud set Ot = 0, Vn = 0"},
         R"(База данных архива не подходит программе: справочник «Типы зданий», строка «Административные здания, конторы»: поле «удельная отопительная характеристика» — 0, а оно от 0,05 до 5)"},
        {"building types at their upper limits", {"update ud set Ot = 5, Vn = 5, Tv = 35", "update fo2 set Tvn = 35", "update fo4 set Tvn = 35"}, ""},
        {"building types at their lower limits", {"update ud set Ot = 0.05, Vn = 0, Tv = 10", "update fo2 set Tvn = 10", "update fo4 set Tvn = 10"}, ""},
        {"building types in no class list", {"update ud set Noc = 0"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» в списке типов общественных зданий нет "
         "«Административные здания, конторы», «Бани», «Больницы», «Вокзалы», «Высшие учебные заведения» и еще 8, а тип здания "
         "объекта программа находит по его месту в этом списке: объект «Школа № 1 (образец)» остался бы без «Учебные заведения "
         "(школы, училища, техникумы)»"},
        {"a building group no norm names", {"update ud set Nos = 32767"},
         R"(База данных архива не подходит программе: справочник «Типы зданий», строка «Административные здания, конторы»: поле «группа зданий» — 32767, а в справочнике «Нормируемое сопротивление теплопередаче» нет строки, где поле «группа зданий» — 32767)"},
        {"a building group whose norms start above 0 degree-days", {"delete from pstb where Nos = 2 and gsop = 0"},
         R"(База данных архива не подходит программе: в справочнике «Нормируемое сопротивление теплопередаче» строки, где поле «группа зданий» — 2, начинаются с поля «градусо-сутки» 2000, а ГСОП, которые вычисляет программа, — от 0)"},
        {"every humidity regime at 0 %", {"update rvv set t22 = 0"},
         R"(База данных архива не подходит программе: в справочнике «Влажностный режим помещений» нет строки, где поле «влажность при температуре от 12 до 24 °C» — 1, а влажности, которые хранят объекты, — все целые числа от 1 до 99)"},
        {"every humidity regime at 100 %", {"update rvv set t22 = 100"},
         R"(База данных архива не подходит программе: в справочнике «Влажностный режим помещений» нет строки, где поле «влажность при температуре от 12 до 24 °C» — 1, а влажности, которые хранят объекты, — все целые числа от 1 до 99)"},
        {"water properties of 0 and 200 °C alone", {"delete from plo where T > 0 and T < 200"}, ""},
        {"water properties of 0 and 10 °C only", {"delete from plo where T > 10"},
         R"(База данных архива не подходит программе: в справочнике «Свойства воды» поле «температура» охватывает значения от 0 до 10, а температуры воды, которые принимают теплообменники, — от 0 до 200)"},
        {"building types with nothing but their keys",
         {"update ud set Ot = null, Vn = null, Tv = null, Nom = null, Nos = null, Noc = null, Kat = null, Nur = null"},
         R"(База данных архива не подходит программе: справочник «Типы зданий», строка «Административные здания, конторы»: не заполнено поле «удельная отопительная характеристика»)"},
        {"one building type", {"delete from ud where rowid <> (select min(rowid) from ud)"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» в списке типов общественных зданий нет «Бани», "
         "«Больницы», «Вокзалы», «Высшие учебные заведения», «Кинотеатры» и еще 7, а тип здания объекта программа находит по его "
         "месту в этом списке: объект «Школа № 1 (образец)» остался бы без «Учебные заведения (школы, училища, техникумы)»"},
        // A type catalog of other types, or of these in another order: an object's building
        // type is found by its place in the type list of its class, and would be another
        // type. A type missing from another class's list moves nobody.
        {"a building type missing", {"delete from ud where Tip = 'Гаражи'"}, ""},
        {"a public building type renamed", {"update ud set Tip = 'Ясли-клубы' where Tip like 'Рестораны%'"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» в списке типов общественных зданий нет «Рестораны, "
         "кафе, столовые», а тип здания объекта программа находит по его месту в этом списке: объект «Школа № 1 (образец)» получил "
         "бы «Ясли-клубы» вместо «Учебные заведения (школы, училища, техникумы)»"},
        {"the object's building type missing", {"delete from ud where Tip like 'Учебные%'"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» в списке типов общественных зданий нет «Учебные "
         "заведения (школы, училища, техникумы)», а тип здания объекта программа находит по его месту в этом списке: объект «Школа "
         "№ 1 (образец)» остался бы без «Учебные заведения (школы, училища, техникумы)»"},
        {"a building type before the others",
         {"insert into ud (Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc) select 'Автовокзалы', Vol, Ot, Vn, Tv, Nom, Nos, Noc from ud "
          "where Tip = 'Вокзалы'"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» пункты списка типов общественных зданий стоят не на "
         "тех местах, на которых их находит программа, а тип здания объекта программа находит по его месту в этом списке: объект "
         "«Школа № 1 (образец)» получил бы «Сервисные предприятия (ателье, химчистки, ремонт)» вместо «Учебные заведения (школы, "
         "училища, техникумы)»"},
        // Nothing chosen in the type list of its class: the systems analysis shows the
        // first type of the whole list, which a type sorting before every other moves.
        {"a building type before every other, the object's type not chosen",
         {"update fo2 set Co2 = -1",
          "insert into ud (Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc) select 'Автомойки', Vol, Ot, Vn, Tv, Nom, Nos, Noc from ud "
          "where Tip = 'Гаражи'"},
         "База данных архива не подходит программе: в справочнике «Типы зданий» типы стоят не на тех местах, на которых их находит "
         "программа, а тип здания объекта программа находит по его месту в списке типов: объект «Школа № 1 (образец)» получил бы тип "
         "«Автомойки» вместо «Административные здания, конторы»"},
        {"a building type after the others",
         {"insert into ud (Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc) select 'Ясли-сады', Vol, Ot, Vn, Tv, Nom, Nos, Noc from ud "
          "where Tip = 'Детские сады и ясли'"},
         ""},
        {"water properties of one temperature", {"delete from plo where T <> 20"},
         R"(База данных архива не подходит программе: в справочнике «Свойства воды» строк: 1, а программе нужно не меньше 2)"},
        {"a water property missing", {"update plo set R = null where T = 20"},
         R"(База данных архива не подходит программе: справочник «Свойства воды», строка 3: не заполнено поле «плотность»)"},
        {"an object without a name", {"update main set Nam = null"},
         R"(База данных архива не подходит программе: в данных объектов «список объектов» у объекта № 1 не заполнено поле «наименование объекта»)"},
        {"an object's microclimate all empty",
         {"update fo2 set Tvn = null, Fio = null, Vel = null, Klz = null, Lst = null, Co1 = null, Co2 = null"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» не заполнено поле «температура внутреннего воздуха»)"},
        {"a building kind of -5", {"update fo2 set Co1 = -5"},
         R"(База данных архива не подходит программе: в данных объектов «микроклимат» у объекта «Школа № 1 (образец)» поле «вид здания или категория работ» — -5, а пункт списка задается числом от -1 (ничего не выбрано))"},
        {"a temperature archive month of 41 °C", {"update trub set G7 = 41 where rowid = 1"},
         R"(База данных архива не подходит программе: справочник «Архив температур наружного воздуха», строка «Москва»: поле «температура 2007 года» — 41, а оно от -60 до 40)"},
        {"a temperature archive month of 40 °C", {"update trub set G7 = 40 where rowid = 1"}, ""},
        // The documents viewer's header fields are the user's to clear.
        {"document names cleared", {"update vin set Nam = '', Tab = null"}, ""},
        {"fo2 without rowid",
         {"alter table fo2 rename to fo2_rowid",
          "create table fo2 (Soot INTEGER, Tvn REAL, Fio REAL, Vel REAL, Klz TEXT(25) COLLATE KV, Lst INTEGER, Co1 INTEGER, Co2 INTEGER, "
          "PRIMARY KEY (Soot)) WITHOUT ROWID",
          "insert into fo2 select Soot, Tvn, Fio, Vel, Klz, Lst, Co1, Co2 from fo2_rowid"},
         ""},
    };
    return cases;
}

// Nothing of SQLite's own words or of the program's field names in what the user reads.
void expectRussianOnly(const QString& message)
{
    for (const char* word : {"no such", "rowid", "attached", "collation sequence", "Nom", "Soot", "zdn", "txp92"})
        EXPECT_FALSE(message.contains(word)) << message.toStdString();
}

} // namespace

// Archives made by the program and changed afterwards, restored at start on a file
// that does not open: those the program cannot read as its own are refused before
// anything is replaced, in Russian, naming the table; the rest restore, and the
// building calculation reads its catalog afterwards.
TEST(DamagedDatabase, ARestoreAtStartTakesOnlyWhatTheProgramReadsAsItsOwn)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    QStringList archives;
    int second = 0;
    for (const Doctored& c : doctoredArchives())
        archives << archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 5, 1), nthSecond(second)));
    archives << archiveOfFile(p, utf16Database(), QDateTime(QDate(2024, 5, 1), nthSecond(second)));
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 5, 2), QTime(0, 0, 0)));
    p.stop();

    std::vector<Doctored> cases = doctoredArchives();
    cases.push_back({"a UTF-16 file", {},
                     "База данных архива не подходит программе: она записана в кодировке UTF-16le, а программа читает "
                     "только базы данных в кодировке UTF-8"});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Doctored& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(spoilPage(db, 1));
        const QByteArray spoilt = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        if (QString(c.reason).isEmpty()) {
            {
                RestoreWindowsAnswer windows({archives.at(int(i))}, true);
                p.start();
            }
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
            EXPECT_EQ(storeProblem(db), "");
            EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");
            p.stop();
            continue;
        }
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({archives.at(int(i))}, true);
            EXPECT_THROW(p.start(), ProgramError);
        }
        const QStringList said = p.messages().texts();
        ASSERT_EQ(said.size(), 3) << said.join('\n').toStdString();
        EXPECT_TRUE(said.at(1).startsWith("Архив " + archives.at(int(i)) + " не может быть восстановлен\r" + c.reason))
            << said.at(1).toStdString();
        expectRussianOnly(said.at(1));
        EXPECT_EQ(fileBytes(db), spoilt);
    }

    // A good archive restores, and every catalog reads as the program's own.
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    {
        RestoreWindowsAnswer windows({good}, true);
        p.start();
    }
    EXPECT_EQ(buildingKindsAfterRestore(p, p.form1().ListBox1->item(0)), "");
}

// The same archives at a start on a damaged file that still opens (a catalog page
// spoilt): each refused in the same words, the file as it was.
TEST(DamagedDatabase, ARestoreAtStartOnAFileThatOpensRefusesTheSameArchives)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    std::vector<std::pair<QString, QString>> refused; // archive, reason
    int second = 0;
    for (const Doctored& c : doctoredArchives())
        if (!QString(c.reason).isEmpty())
            refused.emplace_back(archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 7, 1), nthSecond(second))), c.reason);
    p.stop();
    ASSERT_TRUE(spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt()));
    const QByteArray spoilt = fileBytes(db);
    for (const auto& [archive, reason] : refused) {
        SCOPED_TRACE(reason.toStdString());
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({archive}, true);
            EXPECT_THROW(p.start(), ProgramError);
        }
        const QStringList said = p.messages().texts();
        ASSERT_EQ(said.size(), 3) << said.join('\n').toStdString();
        EXPECT_TRUE(said.at(1).startsWith("Архив " + archive + " не может быть восстановлен\r" + reason)) << said.at(1).toStdString();
        EXPECT_TRUE(said.at(1).endsWith(".\rВыберите другой архив")) << said.at(1).toStdString();
        expectRussianOnly(said.at(1));
        EXPECT_EQ(fileBytes(db), spoilt);
    }
}

// The same archives by the settings menu, on a whole live file: refused with the live
// data unchanged, or restored. A live file whose catalog an earlier restore left in
// other columns is written anew by the next restore of a good archive.
TEST(Restore, TheMenuTakesOnlyWhatTheProgramReadsAsItsOwn)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    QStringList archives;
    int second = 0;
    for (const Doctored& c : doctoredArchives())
        archives << archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 6, 1), nthSecond(second)));
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 6, 2), QTime(0, 0, 0)));
    const std::vector<Doctored>& cases = doctoredArchives();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Doctored& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString before = scalarOf(db, "select group_concat(Nom || Nam) from main");
        p.messages().clear();
        click(*p.form1().N24);
        TForm46& w = p.program().form46();
        choose(*w.ComboBox1, archives.at(int(i)));
        click(*w.Button1);
        if (QString(c.reason).isEmpty()) {
            ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
            click(*p.program().form45().Button1);
            EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
            EXPECT_EQ(storeProblem(db), "");
            EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");
            continue;
        }
        ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().last().startsWith("Архив " + archives.at(int(i)) + " не может быть восстановлен\r" + c.reason))
            << p.messages().last().toStdString();
        expectRussianOnly(p.messages().last());
        EXPECT_FALSE(p.program().form45().visible());
        click(*w.Button2);
        EXPECT_EQ(scalarOf(db, "select group_concat(Nom || Nam) from main"), before);
    }

    // A file in UTF-16.
    {
        const QString utf16 = archiveOfFile(p, utf16Database(), QDateTime(QDate(2024, 6, 3), QTime(0, 0, 0)));
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, utf16);
        click(*p.program().form46().Button1);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{"Архив " + utf16 + " не может быть восстановлен\rБаза данных архива не подходит программе: она "
                              "записана в кодировке UTF-16le, а программа читает только базы данных в кодировке UTF-8.\r"
                              "Выберите другой архив"});
        click(*p.program().form46().Button2);
    }

    // The building kinds in other columns, as an earlier restore left them.
    p.stop();
    {
        kv::Database live(db);
        for (const QString& sql : doctoredArchives().front().sql)
            live.exec(sql);
    }
    startAsItIs(p);
    EXPECT_NE(buildingKindsAfterRestore(p, p.form1().ListBox1->item(0)), "");
    p.messages().clear();
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, good);
    click(*p.program().form46().Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(p.dm().database().quickCheck(), "");
    EXPECT_EQ(scalarOf(db, "select group_concat(name) from pragma_table_info('nto')"), "zdn");
    EXPECT_EQ(buildingKindsAfterRestore(p, p.form1().ListBox1->item(0)), "");
    p.messages().clear();
    p.restart();
    EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
}

namespace {

bool covers(const kv::rules::TableRules& t, const char* field)
{
    return std::any_of(t.covers.begin(), t.covers.end(), [&](const kv::rules::Coverage& c) {
        return QLatin1String(field) == QLatin1String(c.field) || (c.group && QLatin1String(field) == QLatin1String(c.group));
    });
}

// The row number and class that put a building type in the microclimate window's type
// lists (nom = 1 and its class): at an end of their domains in every row they leave
// those lists empty, which the check refuses (TakesOnlyWhatTheProgramReadsAsItsOwn).
bool placesInAList(const kv::rules::TableRules& t, const char* field)
{
    return QLatin1String(t.table) == QLatin1String("ud")
        && (QLatin1String(field) == QLatin1String("Noc") || QLatin1String(field) == QLatin1String("Nom"));
}

// Each catalog with every number a window reads, in every row, at one end of its
// declared domain (just inside an end refused): the fields that name rows, cover a
// domain together, key the rows or hold values that stand together (α by N·P, water's
// properties, refused at the ends: tests/app/restore/together_roads_test.cpp) keep
// theirs. A small integer field stays within what its type holds.
std::vector<Doctored> catalogsAtTheEndsOfTheirDomains()
{
    std::vector<Doctored> out;
    for (const kv::rules::TableRules& t : kv::rules::declared()) {
        if (!t.catalog)
            continue;
        const kv::TableDef& def = programTable(QString::fromUtf8(t.table));
        const std::vector<QString> together = kv::rules::togetherFields(t);
        for (const bool upper : {false, true}) {
            QStringList sets;
            for (const kv::rules::FieldRule& r : t.fields) {
                const kv::FieldDef* f = programField(def, r.field);
                if (!f || !r.numeric() || r.unread || r.lastItem > -2 || r.pointsInto || covers(t, r.field)
                    || std::find(together.begin(), together.end(), QString::fromUtf8(r.field)) != together.end()
                    || def.primaryKey.contains(QString::fromUtf8(r.field), Qt::CaseInsensitive) || placesInAList(t, r.field))
                    continue;
                double v = upper ? r.max : r.aboveMin ? r.min + domainStep(r) : r.min;
                if (f->type == kv::FieldType::SmallInt)
                    v = std::clamp(v, -32768.0, 32767.0);
                sets << QStringLiteral("\"%1\" = %2").arg(QString::fromUtf8(r.field), QString::number(v, 'g', 17));
            }
            if (sets.isEmpty())
                continue;
            static std::deque<std::string> names;
            names.push_back(std::string(t.table) + (upper ? " at the upper ends" : " at the lower ends"));
            out.push_back({names.back().c_str(), {QStringLiteral("UPDATE \"%1\" SET %2").arg(QString::fromUtf8(t.table), sets.join(", "))}, ""});
        }
    }
    return out;
}

} // namespace

// Every catalog with what its windows read at either end of its declared domain
// restores by the menu, and every window that reads it then works on every object
// without a word, its design load a figure of its own kind.
TEST(Restore, CatalogsAtTheEndsOfTheirDomainsRestoreAndEveryWindowReadsThem)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const std::vector<Doctored> cases = catalogsAtTheEndsOfTheirDomains();
    ASSERT_GT(cases.size(), 30u);
    QStringList archives;
    int second = 0;
    for (const Doctored& c : cases)
        archives << archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 9, 1), nthSecond(second)));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archives.at(qsizetype(i)));
        click(*p.program().form46().Button1);
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
        EXPECT_EQ(storeProblem(db), "");
        EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");
    }
}

// The largest archive there can be (object numbers up to 32767) restores by the menu;
// the windows repaint under the wait cursor meanwhile.
TEST(Restore, ThirtyTwoThousandSevenHundredAndSixtySevenObjectsRestoreWithTheWindowAlive)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString archive = archiveChangedBy(
        p,
        {"WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < 32767) "
         "INSERT INTO main (Nom, Nam) SELECT v, 'Объект ' || v FROM n",
         "WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < 32767) "
         "INSERT INTO fo2 (Soot, Tvn, Fio, Vel) SELECT v, 20, 45, 0.2 FROM n"},
        QDateTime(QDate(2024, 7, 1), QTime(0, 0, 0)));
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, archive);
    click(*p.program().form46().Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();

    // A repaint of the main window asked for just before "ДА" is done during the
    // restore, under the wait cursor; so is every paint of the restore's own window.
    struct Watch : QObject {
        int painted = 0, waiting = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) {
                ++painted;
                if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
                    ++waiting;
            }
            return false;
        }
    } watch;
    QCoreApplication::processEvents();
    p.form1().widget()->update();
    qApp->installEventFilter(&watch);
    click(*p.program().form45().Button1);
    qApp->removeEventFilter(&watch);
    EXPECT_GE(watch.waiting, 1) << watch.painted;
    EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(mainCount(db), "32767");
    EXPECT_EQ(scalarOf(db, "select max(Nom) from main"), "32767");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // No number is left for a new object, and the refusal says so in words the user reads.
    p.messages().clear();
    createObjectAsUser(p, "Баня", "500");
    EXPECT_EQ(p.messages().texts(), QStringList{"Номера объектов исчерпаны: наибольший номер 32767"});
    EXPECT_EQ(mainCount(db), "32767");
}

namespace {

// What the roads of a restore tell their windows while this lives (backup::restore::
// watchRoads): each road's shares in the order told, whether its work was done, and
// what `probe` said at each share. Nothing here rests on the machine's speed.
//
// With `slow`, each road is long by construction, so that its window must come up and
// repaint however fast the machine: the first share a road tells waits 310 ms (a
// restore's window comes up once the work has taken 300 ms), and each share 0.1 or
// more past the last one that waited waits 60 ms (a restore's window lets the events
// through, and so repaints, when 50 ms have passed since it last did). The window is
// told each of these shares after the wait: it repaints then, its bar showing the
// share. The waits are kept in `held`, so that the time without a repaint is told
// apart from the time the test held the restore.
struct RoadRecord : backup::restore::RoadWatch {
    struct Road {
        std::vector<double> shares;
        QStringList probed; // what `probe` said, each value once in the order said
        bool ended = false;
        double waited = -1; // the last share that waited
    };
    RoadRecord() { before_ = backup::restore::watchRoads(this); }
    ~RoadRecord() override { backup::restore::watchRoads(before_); }
    RoadRecord(const RoadRecord&) = delete;
    RoadRecord& operator=(const RoadRecord&) = delete;

    void told(int number, double share) override
    {
        Road& road = roads[number];
        if (slow) {
            const bool first = road.waited < 0;
            if (first || share >= road.waited + 0.1) {
                const qint64 from = clock.elapsed();
                QThread::msleep(first ? 310 : 60);
                held.emplace_back(from, clock.elapsed());
                road.waited = share;
            }
        }
        road.shares.push_back(share);
        if (probe) {
            const QString said = probe();
            if (road.probed.isEmpty() || road.probed.last() != said)
                road.probed << said;
        }
    }
    void ended(int number) override { roads[number].ended = true; }

    // The time the test held the restore between `from` and `to` (on `clock`).
    qint64 heldWithin(qint64 from, qint64 to) const
    {
        qint64 sum = 0;
        for (const auto& [a, b] : held)
            sum += std::max<qint64>(0, std::min(to, b) - std::max(from, a));
        return sum;
    }

    std::map<int, Road> roads; // by number: in the order they began
    std::function<QString()> probe;
    bool slow = false;
    QElapsedTimer clock;
    std::vector<std::pair<qint64, qint64>> held;

private:
    backup::restore::RoadWatch* before_ = nullptr;
};

// Empty when a road told its window how it went on, and to its end: at least ten
// shares (a road of this archive tells hundreds), each from 0 to 1, none below the one
// before, the last past six tenths, and its work done. The units a road counts by the
// clock (a step of SQLite on a thread of its own) only add to those it counts by steps
// of SQLite and by tables, and these alone take the roads of this archive past nine
// tenths (0.92–0.99, measured with the clock's units left out): six tenths holds at any
// speed and leaves room for another SQLite's count of steps.
QString roadProblem(const RoadRecord::Road& road)
{
    QStringList shares;
    for (double s : road.shares)
        shares << QString::number(s, 'f', 4);
    const QString told = " (" + shares.join(' ') + ")";
    if (road.shares.size() < 10)
        return QString("%1 shares").arg(road.shares.size()) + told;
    if (road.shares.front() < 0 || road.shares.back() > 1)
        return "out of 0 … 1" + told;
    if (!std::is_sorted(road.shares.begin(), road.shares.end()))
        return "went back" + told;
    if (road.shares.back() < 0.6)
        return "ended at " + shares.last() + told;
    if (!road.ended)
        return "its work not done" + told;
    return QString();
}

// The windows watched while a restore runs: each turn of the event loop the restore
// gives them (each time it lets the events through) is seen, with its time and the
// share a restore's bar shows then. Every window is asked to repaint again as soon as
// it has, so each turn has its repaints to do. A bar that repaints itself when its
// value changes is no turn: the other windows stand still meanwhile. The restore's
// roads are recorded and made long by construction meanwhile (RoadRecord, slow).
struct RepaintWatch : QObject {
    RepaintWatch()
    {
        roads.slow = true;
        roads.clock.start();
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                         [this] { look(); });
        qApp->installEventFilter(this);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                top->update();
    }
    ~RepaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::UpdateRequest && w && w->isWindow() && w->isVisible())
            QMetaObject::invokeMethod(w, [w] { w->update(); }, Qt::QueuedConnection);
        return false;
    }
    void look()
    {
        Look seen{roads.clock.elapsed(), nullptr, -1, false};
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QProgressDialog*>(top) || !top->isVisible())
                continue;
            for (const QProgressBar* b : top->findChildren<QProgressBar*>())
                if (b->maximum() > b->minimum()) {
                    seen.dialog = top;
                    seen.share = double(b->value() - b->minimum()) / (b->maximum() - b->minimum());
                    seen.waitUnderPointer = top->frameGeometry().contains(QCursor::pos()) && QGuiApplication::overrideCursor()
                        && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                }
        }
        looks.push_back(seen);
    }
    // The longest time without a turn from the start of the watch to now, less the
    // time the test held the restore: the machine's and its load's figure, for the
    // benchmark, not a verdict.
    qint64 longestWait() const
    {
        const qint64 end = roads.clock.elapsed();
        qint64 last = 0, longest = 0;
        for (const Look& l : looks) {
            longest = std::max(longest, l.at - last - roads.heldWithin(last, l.at));
            last = l.at;
        }
        return std::max(longest, end - last - roads.heldWithin(last, end));
    }
    // The same while the last progress window was up.
    qint64 longestWaitOfTheLastBar() const
    {
        const QWidget* last = lastDialog();
        qint64 longest = 0, before = -1;
        for (const Look& l : looks) {
            if (l.dialog != last)
                continue;
            if (before >= 0)
                longest = std::max(longest, l.at - before - roads.heldWithin(before, l.at));
            before = l.at;
        }
        return longest;
    }
    QString dump() const
    {
        QStringList out;
        for (const Look& l : looks)
            out << QString("%1:%2").arg(l.at).arg(l.dialog ? QString::number(l.share, 'f', 3) : "-");
        return out.join(' ');
    }
    // What the last progress window's bar showed at the turns: "moved" when it took
    // two values or more, never going back, and came past the half. The roads being
    // long by construction (RoadRecord, slow), a restore that lets the events through
    // as its work goes on shows its first share at a turn and one past the half at
    // another, however fast the machine.
    QString barMoves() const
    {
        const QWidget* last = lastDialog();
        std::vector<double> shares;
        for (const Look& l : looks)
            if (l.dialog && l.dialog == last)
                shares.push_back(l.share);
        const std::set<double> seen(shares.begin(), shares.end());
        if (!std::is_sorted(shares.begin(), shares.end()))
            return "went back";
        if (seen.size() < 2)
            return QString("%1 values").arg(seen.size());
        if (shares.back() < 0.5)
            return QString("ended at %1").arg(shares.back());
        return "moved";
    }
    const QWidget* lastDialog() const
    {
        for (auto l = looks.rbegin(); l != looks.rend(); ++l)
            if (l->dialog)
                return l->dialog;
        return nullptr;
    }
    // Whether the last progress window showed the wait cursor under the pointer.
    bool waitUnderPointer() const
    {
        const QWidget* last = lastDialog();
        return std::any_of(looks.begin(), looks.end(), [&](const Look& l) { return l.dialog == last && l.waitUnderPointer; });
    }
    // Every road recorded meanwhile, in the order they began.
    std::vector<const RoadRecord::Road*> recorded() const
    {
        std::vector<const RoadRecord::Road*> out;
        for (const auto& [number, road] : roads.roads)
            out.push_back(&road);
        return out;
    }
    struct Look {
        qint64 at;
        const QWidget* dialog; // the progress window up then
        double share;          // its bar
        bool waitUnderPointer; // the pointer on it, showing the wait cursor
    };
    RoadRecord roads;
    std::vector<Look> looks;
};

} // namespace

// A restore the user can watch, on the largest archive there can be: on every road (the
// menu on a whole database, the menu on a damaged one, a start refused by a damaged
// database) each step tells its window how far it has come, never going back, up to
// its end; the windows repaint and the restore's bar moves with the work, and so does
// the unpacking's. Everything restores.
//
// The verdict rests on what the restore tells, never on the machine's speed: the shares
// each step hands to its window are recorded as they are handed (RoadRecord); what the
// windows show at their repaints is looked at with each step made long by
// construction, so that the window must come up and repaint meanwhile. How long the
// windows waited for a repaint is the machine's and its load's: it is kept with the
// test's results (--gtest_output=xml) and checked against a bound only in a measuring
// run that names one, KV_REPAINT_BOUND_MS (docs/benchmarks.md).
TEST(Restore, EveryRoadRepaintsAndItsBarMoves)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    // The sample object's rows in every object table copied to objects 2 … 32767.
    QStringList copies;
    for (const QString& table : backup::objectTables()) {
        const bool isMain = table == "main";
        QStringList columns{isMain ? "Nom" : "Soot"}, values{"n.v"};
        for (const kv::FieldDef& f : TDM::tableDef(table)->fields) {
            if (f.name.compare(columns.first(), Qt::CaseInsensitive) == 0)
                continue;
            columns << '"' + f.name + '"';
            values << (isMain && f.name.compare("Nam", Qt::CaseInsensitive) == 0 ? "'Объект ' || n.v" : "t.\"" + f.name + '"');
        }
        copies << QString("WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < 32767) "
                          "INSERT INTO %1 (%2) SELECT %3 FROM %1 AS t, n WHERE t.%4 = 1")
                      .arg(table, columns.join(", "), values.join(", "), columns.first());
    }
    const QString archive = archiveChangedBy(p, copies, QDateTime(QDate(2024, 7, 1), QTime(0, 0, 0)));
    const qint64 bound = qEnvironmentVariableIntValue("KV_REPAINT_BOUND_MS") * kSlowerBy;
    const auto keep = [bound](const std::string& what, qint64 ms) {
        ::testing::Test::RecordProperty(what, int(ms));
        if (bound > 0) {
            EXPECT_LE(ms, bound) << what;
        }
    };
    const auto byTheMenu = [&](const char* road) {
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archive);
        {
            // One window through the unpacking and the checks, its bar never going back.
            RepaintWatch unpacking;
            click(*p.program().form46().Button1);
            keep(road + std::string("_unpacking_longest_wait_ms"), unpacking.longestWait());
            const auto told = unpacking.recorded();
            ASSERT_EQ(told.size(), 1u) << "the check of the archive's database";
            EXPECT_EQ(roadProblem(*told.front()), "");
            EXPECT_NE(unpacking.lastDialog(), nullptr);
            EXPECT_EQ(unpacking.barMoves(), "moved") << unpacking.dump().toStdString();
        }
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
        // The live file is never written by the restore: it stands as it was at every
        // share the restore tells until a new file takes its name.
        const auto liveFile = [&] {
            struct stat st {};
            ::stat(QFile::encodeName(db).constData(), &st);
            return QString("%1 %2 %3.%4").arg(st.st_ino).arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
        };
        const QString before = liveFile();
        RepaintWatch restore;
        restore.roads.probe = liveFile;
        click(*p.program().form45().Button1);
        keep(road + std::string("_restore_longest_wait_ms"), restore.longestWait());
        const auto told = restore.recorded();
        ASSERT_EQ(told.size(), 1u) << "the restore (its archive checked before)";
        EXPECT_EQ(roadProblem(*told.front()), "");
        EXPECT_EQ(told.front()->probed, QStringList{before});
        EXPECT_EQ(restore.barMoves(), "moved") << restore.dump().toStdString();
        EXPECT_NE(liveFile().section(' ', 0, 0), before.section(' ', 0, 0)) << "no new file under the live name";
        EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
        EXPECT_EQ(mainCount(db), "32767");
    };
    {
        SCOPED_TRACE("the menu on a whole database");
        byTheMenu("menu_whole");
    }
    {
        SCOPED_TRACE("the menu on a damaged database");
        p.stop();
        ASSERT_TRUE(spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'fo5'").toInt()));
        p.messages().clear();
        p.start();
        ASSERT_FALSE(p.messages().texts().isEmpty());
        EXPECT_EQ(p.messages().texts().first(), damagedMessage(db));
        byTheMenu("menu_damaged");
        EXPECT_EQ(p.dm().database().quickCheck(), "");
    }
    {
        SCOPED_TRACE("a start refused by a damaged database");
        p.stop();
        ASSERT_TRUE(spoilPage(db, 1));
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        // Where the user clicks "ДА".
        QCursor::setPos(QPoint(300, 200));
        RepaintWatch start;
        {
            RestoreWindowsAnswer windows({archive}, true);
            p.start();
        }
        // The check of the archive's database, then the restore itself, its window up
        // from its start to its end, under the pointer with the wait cursor.
        const auto told = start.recorded();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(roadProblem(*told.front()), "") << "the check";
        EXPECT_EQ(roadProblem(*told.back()), "") << "the restore";
        keep("start_restore_longest_wait_ms", start.longestWaitOfTheLastBar());
        EXPECT_EQ(start.barMoves(), "moved") << start.dump().toStdString();
        EXPECT_TRUE(start.waitUnderPointer());
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(mainCount(db), "32767");
        EXPECT_EQ(storeProblem(db), "");
    }
}

namespace {

// A database folder as a restore broken off between its steps leaves it, built by hand.
struct BrokenOff {
    const char* what;
    bool liveThere;    // the live file (damaged) still stands
    bool keptThere;    // zbq.sqlite.damaged
    bool rebuiltThere; // zbq.sqlite.rebuilt, finished
};

} // namespace

// A start that finds the live file missing or damaged beside what a broken-off restore
// left says so: a finished new file is offered to be put in place; otherwise the
// restore from an archive is offered, the kept damaged file left as it is.
TEST(DamagedDatabase, AStartAfterABrokenOffRestoreSaysSoAndFinishesIt)
{
    const BrokenOff states[] = {
        {"the damaged file kept, no database", false, true, false},
        {"the new file finished, no database", false, true, true},
        {"the new file finished beside the damaged database", true, false, true},
    };
    for (const BrokenOff& s : states) {
        SCOPED_TRACE(s.what);
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString archive = archiveChangedBy(p, {}, QDateTime(QDate(2024, 8, 1), QTime(0, 0, 0)));
        objects::createObject("Позже архива", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
        p.stop();
        const QString kept = backup::keptDamagedFile(db), rebuilt = backup::rebuiltFile(db);
        if (s.rebuiltThere) {
            ASSERT_TRUE(QFile::copy(db, rebuilt)); // the whole database, two objects
        }
        ASSERT_TRUE(spoilPage(db, 1));
        const QByteArray spoilt = fileBytes(db);
        if (s.keptThere) {
            ASSERT_TRUE(QFile::rename(db, kept));
        }
        const QString lead = s.liveThere
            ? "База данных " + QDir::toNativeSeparators(db) + kDamagedStart
            : "Не найден файл базы данных " + QDir::toNativeSeparators(db) + ", программа не может начать работу."
                  + "\rПоврежденная база данных сохранена в файле " + QDir::toNativeSeparators(kept) + ".";

        if (s.rebuiltThere) {
            // Declined first: nothing changes, and the archive is offered.
            p.messages().clear();
            p.messages().answer(kv::Answer::No);
            p.messages().answer(kv::Answer::No);
            EXPECT_THROW(p.start(), ProgramError);
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_EQ(p.messages().texts().at(0),
                      lead + "\rНайдена база данных, восстановленная из архива, но не поставленная на место: "
                          + QDir::toNativeSeparators(rebuilt) + " (записана "
                          + QFileInfo(rebuilt).lastModified().toString("dd.MM.yyyy hh:mm:ss") + ")."
                          + "\rПоследний архив рабочей папки: " + archive + " (01.08.2024 00:00:00)."
                          + "\rПоставить ее на место базы данных?");
            EXPECT_EQ(p.messages().texts().at(1), lead + "\rВосстановить базу данных из архива рабочей папки?");
            EXPECT_TRUE(QFileInfo::exists(rebuilt));

            p.messages().clear();
            p.messages().answer(kv::Answer::Yes);
            p.start();
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_EQ(p.messages().texts().at(1), "Восстановление базы данных завершено\rПоврежденная база данных сохранена в файле "
                                                      + QDir::toNativeSeparators(kept));
            EXPECT_EQ(mainCount(db), "2");
            EXPECT_FALSE(QFileInfo::exists(rebuilt));
            EXPECT_EQ(fileBytes(kept), spoilt);
            continue;
        }
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({archive}, true);
            p.start();
        }
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(p.messages().texts().at(0), lead + "\rВосстановить базу данных из архива рабочей папки?");
        EXPECT_EQ(p.messages().texts().at(1), "Ранее сохраненная база данных восстановлена\rПоврежденная база данных сохранена в файле "
                                                  + QDir::toNativeSeparators(kept));
        EXPECT_EQ(mainCount(db), "1");
        EXPECT_EQ(fileBytes(kept), spoilt);
        EXPECT_EQ(storeProblem(db), "");
    }
}

// The restore of a file that does not open never leaves the live name without a file:
// the damaged file is kept under a second name, then the new one takes the live name
// in one rename; the kept file holds the damaged bytes.
TEST(DamagedDatabase, TheLiveNameAlwaysNamesAFile)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString copy = backup::copyDatabaseToWorkFolder(p.dm().database(), p.workFolder());
    p.stop();
    ASSERT_TRUE(spoilPage(db, 1));
    const QByteArray spoilt = fileBytes(db);
    writeFileBytes(db + "-journal", "a journal of the damaged file");
    backup::checkArchivedDatabase(copy);
    bool alwaysThere = true;
    int looks = 0;
    // The moment between the two steps: the damaged file kept under its second name,
    // the new one finished under its own, and the live name still on the damaged file.
    bool sawBoth = false;
    const QString keptName = backup::keptDamagedFile(db), rebuiltName = backup::rebuiltFile(db);
    const QString kept = backup::restoreDamagedDatabase(db, copy, [&](double) {
        ++looks;
        alwaysThere = alwaysThere && QFileInfo::exists(db);
        if (QFileInfo::exists(keptName) && QFileInfo::exists(rebuiltName))
            sawBoth = sawBoth || (fileBytes(db) == spoilt && fileBytes(keptName) == spoilt);
    });
    EXPECT_TRUE(alwaysThere);
    EXPECT_GT(looks, 0);
    EXPECT_TRUE(sawBoth);
    EXPECT_EQ(kept, backup::keptDamagedFile(db));
    EXPECT_EQ(fileBytes(kept), spoilt);
    EXPECT_FALSE(QFileInfo::exists(db + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(backup::rebuiltFile(db)));
    EXPECT_EQ(backup::databaseDamage(db), "");
    EXPECT_EQ(mainCount(db), "1");
}

namespace {

// Live catalogs no window can read, as a hand or an earlier restore left them.
const std::vector<QStringList>& spoiltLiveCatalogs()
{
    static const std::vector<QStringList> spoils{
        {"delete from kl"},
        {"update nto set zdn = null"},
        {"delete from pna", "delete from okn", "delete from trub", "delete from vav"},
        // Read by every window of an object, but beyond what the windows can use.
        {"update kl set nas = 'Мосальск' where nas = 'Москва'"},
        {"update kl set zon = 1e300"},
        {"update ud set Ot = null"},
    };
    return spoils;
}

// Runs the statements on the file, as the program opens it (its ordering of texts
// known); a table is dropped through a plain connection of its own.
void changeFile(const QString& file, const QStringList& sql)
{
    for (const QString& statement : sql) {
        if (statement.startsWith("drop table")) {
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const int rc = sqlite3_exec(h, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite3_close(h);
            ASSERT_EQ(rc, SQLITE_OK) << statement.toStdString();
            continue;
        }
        kv::Database db(file);
        db.exec(statement);
    }
}

// Every catalog of the spoils holds rows again, each with its names.
QString catalogsFilled(const QString& db)
{
    return scalarOf(db, "select (select count(*) from kl) > 0 and (select count(*) from nto where zdn is not null) = "
                        "(select count(*) from nto) and (select count(*) from nto) > 0 and (select count(*) from pna) > 0 "
                        "and (select count(*) from okn) > 0 and (select count(*) from trub) > 0 and (select count(*) from vav) > 0 "
                        "and (select count(*) from kl where nas collate binary = 'Москва') > 0 and (select max(zon) from kl) <= 3 "
                        "and (select count(*) from ud where Ot is null) = 0");
}

} // namespace

// A restore of a good archive writes anew a live catalog no window can read (emptied, or
// without the names its rows are found by), on every road: the menu, a start on a
// damaged file that still opens, a start on a file that does not open. The building
// calculation reads its climate and building kinds afterwards.
TEST(Restore, AGoodArchiveRepairsALiveCatalogNoWindowCanRead)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 9, 1), QTime(0, 0, 0)));
    const QString object = p.form1().ListBox1->item(0);
    const auto spoil = [&](const QStringList& sql) {
        p.stop();
        changeFile(db, sql);
        EXPECT_EQ(catalogsFilled(db), "0");
    };

    for (const QStringList& sql : spoiltLiveCatalogs()) {
        SCOPED_TRACE(("the menu: " + sql.join("; ")).toStdString());
        spoil(sql);
        startAsItIs(p);
        // The building kinds are read from their own catalog whatever pna or ud hold.
        if (sql.front() != "delete from pna" && !sql.front().startsWith("update ud")) {
            EXPECT_NE(buildingKindsAfterRestore(p, object), "");
        }
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, good);
        click(*p.program().form46().Button1);
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
        EXPECT_EQ(catalogsFilled(db), "1");
        EXPECT_EQ(buildingKindsAfterRestore(p, object), "");
    }

    for (const bool opens : {true, false}) {
        for (const QStringList& sql : spoiltLiveCatalogs()) {
            SCOPED_TRACE(((opens ? "a start on a damaged file that opens: " : "a start on a file that does not open: ")
                          + sql.join("; ")).toStdString());
            spoil(sql);
            ASSERT_TRUE(spoilPage(db, opens ? scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt() : 1));
            p.messages().clear();
            p.messages().answer(kv::Answer::Yes);
            {
                RestoreWindowsAnswer windows({good}, true);
                p.start();
            }
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
            EXPECT_EQ(storeProblem(db), "");
            EXPECT_EQ(catalogsFilled(db), "1");
            EXPECT_EQ(buildingKindsAfterRestore(p, object), "");
        }
    }
}

namespace {

// The rows one list holds and the other does not, a few of each: empty when equal.
QString rowsThatDiffer(const QStringList& now, const QStringList& expected)
{
    QStringList out;
    for (const QString& r : now)
        if (!expected.contains(r) && out.size() < 5)
            out << "+ " + r.left(200);
    for (const QString& r : expected)
        if (!now.contains(r) && out.size() < 10)
            out << "- " + r.left(200);
    return out.join('\n');
}

// Every row of every table of the file, in stored order, each value quoted as SQL
// quotes it: equal when the files hold the same data.
QStringList everyRow(const QString& file)
{
    QStringList out;
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    // The chart and scratch tables are the windows' own working space, rewritten by
    // every calculation: no data a backup keeps for the user.
    const QStringList scratch{"ddp", "ddm", "dde", "pru", "prut", "dto", "dtoi", "dtoii", "prob"};
    for (const kv::TableDef& def : TDM::tableDefs()) {
        if (scratch.contains(def.name, Qt::CaseInsensitive))
            continue;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(h, QString("select group_concat('quote(\"' || name || '\")', ' || ''|'' || ') from pragma_table_info('%1')")
                                  .arg(def.name).toUtf8().constData(), -1, &info, nullptr);
        QString columns;
        if (sqlite3_step(info) == SQLITE_ROW && sqlite3_column_text(info, 0))
            columns = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        if (columns.isEmpty())
            continue;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, QString("select %1 from \"%2\" order by rowid").arg(columns, def.name).toUtf8().constData(), -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << def.name + ": " + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

} // namespace

// A database the program's own windows changed (objects created, copied, renamed and
// deleted; the temperature archive edited; the documents viewer's header fields cleared
// and typed) backs up and restores unchanged on every road: the menu, a start on a
// damaged file that still opens, a start on a file that does not open. Whatever a
// window can store restores, and every object's windows read their catalogs afterwards.
TEST(Restore, WhatTheWindowsStoreRestoresOnEveryRoad)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    createObjectAsUser(p, "Склад", "1200");
    createObjectAsUser(p, "Гараж", "800,5");
    choose(*p.form1().ListBox1, "Склад");
    click(*p.form1().N29);
    choose(*p.form1().ListBox1, "Гараж");
    click(*p.form1().N28);
    type(*p.program().form62().Edit1, "Гараж на 2 машины\r");
    choose(*p.form1().ListBox1, "Склад");
    click(*p.form1().N11);
    click(*p.program().form18().Button2);
    ASSERT_EQ(p.form1().ListBox1->count(), 3) << p.messages().texts().join('\n').toStdString();

    // The documents viewer: a number that is no whole number refused naming the field,
    // the row as it was; a name cleared and a section typed are stored on the move.
    click(*p.form1().N16);
    TForm22& viewer = p.program().form22();
    ASSERT_TRUE(viewer.visible());
    const QString firstNumber = viewer.DBEdit1->text();
    p.messages().clear();
    type(*viewer.DBEdit1, "1,5");
    click(*viewer.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «номер» — 1,5, а оно — целое число от -32768 до 32767"});
    EXPECT_EQ(scalarOf(db, "select Nom from vin order by rowid limit 1"), firstNumber);
    type(*viewer.DBEdit1, firstNumber);
    type(*viewer.DBEdit2, "");
    click(*viewer.Button3);
    type(*viewer.DBEdit3, "   ");
    click(*viewer.Button4);
    click(*viewer.Button5);
    EXPECT_EQ(scalarOf(db, "select coalesce(Nam, '') from vin order by rowid limit 1"), "");

    // The temperature archive: a month beyond what a month's mean can be refused, a
    // month at the coldest there can be stored.
    TForm56& archive = p.program().form56();
    archive.show();
    choose(*archive.ComboBox1, archive.ComboBox1->item(0));
    choose(*archive.ComboBox2, archive.ComboBox2->item(0));
    choose(*archive.ComboBox3, "2008");
    p.messages().clear();
    type(*archive.months[0], "-61");
    click(*archive.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Средняя температура (январь)» — -61, а оно от -60 до 40"});
    type(*archive.months[0], "-60");
    click(*archive.Button3);
    EXPECT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join('\n').toStdString();
    EXPECT_EQ(scalarOf(db, "select count(*) from trub where G8 = -60"), "1");
    archive.close();

    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 10, 1), QTime(0, 0, 0)));
    const QStringList saved = everyRow(db);
    ASSERT_GT(saved.size(), 1000);
    EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");

    // The menu, after the objects changed again.
    createObjectAsUser(p, "Баня", "300");
    p.messages().clear();
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, good);
    click(*p.program().form46().Button1);
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(rowsThatDiffer(everyRow(db), saved), "");
    EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");

    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "a start on a damaged file that opens" : "a start on a file that does not open");
        p.stop();
        ASSERT_TRUE(spoilPage(db, opens ? scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt() : 1));
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({good}, true);
            p.start();
        }
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
        EXPECT_EQ(rowsThatDiffer(everyRow(db), saved), "");
        EXPECT_EQ(everyObjectReadsItsCatalogs(p), "");
    }
}

// A file a broken-off restore left is put in place only once it passes the checks of an
// archive: one the program could not start on, or with an object number beyond its
// field, is said and the restore from an archive offered instead. A start on a whole file
// without a table the program needs counts it as damaged and offers the restore; a file
// left beside a whole database goes at the next start.
TEST(DamagedDatabase, AFileLeftByABrokenOffRestoreIsCheckedAsAnArchive)
{
    struct Case {
        const char* what;
        QStringList sql; // on the file left
        const char* reason;
    };
    const Case cases[] = {
        {"without building kinds", {"drop table nto"}, "в ней нет таблицы nto"},
        {"object number 40000", {"insert into main (Nom, Nam) values (40000, 'Гараж')"},
         "Объекты в архиве записаны с ошибкой: номер объекта «Гараж» — 40000, а номера объектов не больше 32767"},
        {"the climate catalog emptied", {"delete from kl"},
         "справочник «Климатические параметры населенных пунктов» пуст"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString archive = archiveChangedBy(p, {}, QDateTime(QDate(2024, 8, 1), QTime(0, 0, 0)));
        p.stop();
        const QString rebuilt = backup::rebuiltFile(db);
        ASSERT_TRUE(QFile::copy(db, rebuilt));
        changeFile(rebuilt, c.sql);
        ASSERT_TRUE(spoilPage(db, 1));
        const QByteArray spoilt = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        EXPECT_THROW(p.start(), ProgramError);
        ASSERT_EQ(p.messages().texts().size(), 1) << p.messages().texts().join('\n').toStdString();
        const QString said = p.messages().texts().at(0);
        EXPECT_TRUE(said.startsWith("База данных " + QDir::toNativeSeparators(db) + kDamagedStart
                                    + "\rНайдена база данных, восстановленная из архива, но не поставленная на место ("
                                    + QDir::toNativeSeparators(rebuilt) + "); она не подходит программе и на место не ставится:\r"))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        EXPECT_TRUE(said.endsWith("\rВосстановить базу данных из архива рабочей папки?")) << said.toStdString();
        EXPECT_EQ(fileBytes(db), spoilt);

        // The archive restores; the file left goes with it.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({archive}, true);
            p.start();
        }
        EXPECT_TRUE(p.messages().texts().last().startsWith("Ранее сохраненная база данных восстановлена"))
            << p.messages().texts().join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(rebuilt));
        EXPECT_EQ(buildingKindsAfterRestore(p, p.form1().ListBox1->item(0)), "");
    }

    // A whole file without the building kinds: the start cannot read it, and offers the
    // restore rather than failing at every start.
    {
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString archive = archiveChangedBy(p, {}, QDateTime(QDate(2024, 8, 1), QTime(0, 0, 0)));
        p.stop();
        changeFile(db, {"drop table nto"});
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({archive}, true);
            p.start();
        }
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_EQ(p.messages().texts().at(0),
                  "База данных " + QDir::toNativeSeparators(db) + kDamagedStart + "\rВосстановить базу данных из архива рабочей папки?");
        EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
        EXPECT_EQ(buildingKindsAfterRestore(p, p.form1().ListBox1->item(0)), "");

        // A file left beside the whole database is not kept for ever: the start says
        // the restore did not finish, and declined, the file goes.
        p.stop();
        ASSERT_TRUE(QFile::copy(db, backup::rebuiltFile(db)));
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        p.start();
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(0).startsWith("Восстановление базы данных из архива не было завершено"));
        EXPECT_FALSE(QFileInfo::exists(backup::rebuiltFile(db)));
    }
}

// What stands in the way of finishing a restore is said in Russian: a folder where the
// new file goes, a folder that takes no writing.
TEST(DamagedDatabase, WhatStopsARestoreIsSaidInRussian)
{
    const auto englishFree = [](const QString& message) {
        for (const char* word : {"Read-only", "file system", "Is a directory", "Operation not permitted", "Permission denied", "код 0"})
            EXPECT_FALSE(message.contains(word)) << message.toStdString();
    };
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString archive = archiveChangedBy(p, {}, QDateTime(QDate(2024, 8, 1), QTime(0, 0, 0)));
    p.stop();
    const QString rebuilt = backup::rebuiltFile(db);
    ASSERT_TRUE(spoilPage(db, 1));
    const QByteArray spoilt = fileBytes(db);

    // A folder named as the new file.
    ASSERT_TRUE(QDir().mkpath(rebuilt));
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    p.messages().answer(kv::Answer::No);
    {
        RestoreWindowsAnswer windows({archive}, true);
        EXPECT_THROW(p.start(), ProgramError);
    }
    ASSERT_EQ(p.messages().texts().size(), 3) << p.messages().texts().join('\n').toStdString();
    EXPECT_EQ(p.messages().texts().at(1), "База данных не восстановлена, данные существующей базы не изменены\r"
                                          "Не удалось записать файл " + QDir::toNativeSeparators(rebuilt) + ": это папка");
    englishFree(p.messages().texts().at(1));
    EXPECT_EQ(fileBytes(db), spoilt);
    ASSERT_TRUE(QDir(rebuilt).removeRecursively());

    // The finishing of a broken-off restore in a folder that takes no writing.
    ASSERT_TRUE(QFile::copy(QDir(p.workFolder()).filePath("DB/zbq.sqlite"), rebuilt));
    ReadOnlyFile readOnly(QFileInfo(db).absolutePath());
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a folder read-only here";
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    p.messages().answer(kv::Answer::No);
    EXPECT_THROW(p.start(), ProgramError);
    ASSERT_GE(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
    const QString said = p.messages().texts().at(1);
    EXPECT_TRUE(said.startsWith("Восстановление базы данных не завершено\r")) << said.toStdString();
    englishFree(said);
    EXPECT_EQ(fileBytes(db), spoilt);
}

namespace {

const QString kSchool = QStringLiteral("Школа № 1 (образец)");

// What the sample school's windows show of its building: the systems analysis's building
// type, design heating load and specific characteristic, then the building calculation's
// building kind and type. Whatever a window said is added at the end.
QStringList schoolAsShown(TestProgram& p)
{
    QStringList out;
    p.messages().clear();
    choose(*p.form1().ListBox1, kSchool);
    click(*p.form1().N27);
    TForm54& systems = p.program().form54();
    if (!systems.visible())
        return {"the analysis did not open: " + p.messages().texts().join('\n')};
    click(*systems.Button2);
    TForm55& input = p.program().form55();
    out << input.ComboBox6->text() << input.Edit19->text() << input.Edit87->text();
    if (input.visible()) {
        if (!input.unsavedGroups().empty())
            p.messages().answer(kv::Answer::No);
        click(*input.Button1);
    }
    doubleClick(*p.form1().ListBox1, kSchool);
    TForm2& building = p.program().form2();
    if (!building.visible())
        return out << "the building calculation did not open";
    out << building.ComboBox1->text() << building.ComboBox2->text();
    building.close();
    return out << p.messages().texts();
}

const QStringList kSchoolShown{"Учебные заведения (школы, училища, техникумы)", "0,088", "0,402", "Общественные здания",
                               "Учебные заведения (школы, училища, техникумы)"};

// Restores the archive through the settings menu as a user does; the last message.
QString restoreByMenu(TestProgram& p, const QString& archive)
{
    p.messages().clear();
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, archive);
    click(*p.program().form46().Button1);
    if (!p.program().form45().visible())
        return p.messages().texts().join('\n');
    click(*p.program().form45().Button1);
    return p.messages().last();
}

} // namespace

// A live type catalog that would show the archive's objects another item at a position
// they chose (a type missing, so that the types after it move up; a building kind more,
// so that the kinds after it move down) is not kept by a restore of a good archive: on
// the menu and at a start on a damaged file that still opens, the school keeps its
// building kind and type, its design load and its characteristic.
TEST(Restore, EveryObjectKeepsWhatItChoseByItsPlaceInACatalogList)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    ASSERT_EQ(schoolAsShown(p), kSchoolShown);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 11, 1), QTime(0, 0, 0)));
    struct Spoil {
        const char* what;
        QStringList sql;
        QStringList shownBefore; // by the spoilt live catalog, before the restore
    };
    const Spoil spoils[] = {
        {"a building type missing",
         {"delete from ud where Tip like 'Рестораны%'"},
         {"Административные здания, конторы", "0,113", "0,515", "Общественные здания", ""}},
        {"a building kind more", {"insert into nto (zdn) values ('Административные здания')"}, {}},
    };
    for (const Spoil& spoil : spoils) {
        SCOPED_TRACE(spoil.what);
        {
            SCOPED_TRACE("the menu");
            p.stop();
            changeFile(db, spoil.sql);
            startAsItIs(p);
            if (!spoil.shownBefore.isEmpty()) {
                EXPECT_EQ(schoolAsShown(p), spoil.shownBefore);
            } else {
                EXPECT_NE(schoolAsShown(p), kSchoolShown);
            }
            EXPECT_EQ(restoreByMenu(p, good), "Ранее сохраненная база данных восстановлена");
            EXPECT_EQ(schoolAsShown(p), kSchoolShown);
        }
        {
            SCOPED_TRACE("a start on a damaged file that opens");
            p.stop();
            changeFile(db, spoil.sql);
            ASSERT_TRUE(spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt()));
            p.messages().clear();
            p.messages().answer(kv::Answer::Yes);
            {
                RestoreWindowsAnswer windows({good}, true);
                p.start();
            }
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
            EXPECT_EQ(schoolAsShown(p), kSchoolShown);
        }
    }
}

namespace {

// Ways to lose the database file: gone, a folder in its place, its whole folder gone.
struct Loss {
    const char* what;
    std::function<void(const QString& db)> lose;
    const char* said; // the start's first line, with %1 for the file
};

const std::vector<Loss>& losses()
{
    static const std::vector<Loss> cases{
        {"no file", [](const QString& db) { ASSERT_TRUE(QFile::remove(db)); },
         "Не найден файл базы данных %1, программа не может начать работу."},
        {"a folder in its place",
         [](const QString& db) {
             ASSERT_TRUE(QFile::remove(db));
             writeFileBytes(db + "/записка.txt", "не удалять");
         },
         "На месте файла базы данных %1 находится папка, программа не может начать работу."},
        {"no database folder", [](const QString& db) { ASSERT_TRUE(QDir(QFileInfo(db).absolutePath()).removeRecursively()); },
         "Не найден файл базы данных %1, программа не может начать работу."},
    };
    return cases;
}

} // namespace

// A start that finds no database file, or a folder where it belongs, offers the restore
// from the working folder's archives as for a damaged file: declined, nothing changes; an
// archive whose type catalog would move the objects to other types is refused naming
// them; a good archive restores, a folder in the file's place kept under another name.
TEST(DamagedDatabase, ALostDatabaseIsRestoredFromTheArchives)
{
    for (const Loss& loss : losses()) {
        SCOPED_TRACE(loss.what);
        TestProgram p(ProgramOptions{.settingsFile = true});
        const QString db = databaseOf(p);
        const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 12, 1), QTime(0, 0, 0)));
        const QString otherTypes =
            archiveChangedBy(p, {"update ud set Tip = 'Ясли-клубы' where Tip like 'Рестораны%'"}, QDateTime(QDate(2024, 12, 2), QTime(0, 0, 0)));
        objects::createObject("Позже архива", objects::BuildingType{0, 18, QVariant(), QVariant(), QString()}, 500);
        p.stop();
        loss.lose(db);
        const QString lead = QString::fromUtf8(loss.said).arg(QDir::toNativeSeparators(db));
        const QString question = lead + "\rВосстановить базу данных из архива рабочей папки?";
        const bool folder = QFileInfo(db).isDir();

        // Declined: the program does not start, and nothing is touched.
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        EXPECT_THROW(p.start(), ProgramError);
        EXPECT_EQ(p.messages().texts(), QStringList{question});
        EXPECT_EQ(QFileInfo(db).isDir(), folder);
        if (folder) {
            EXPECT_EQ(fileBytes(db + "/записка.txt"), "не удалять");
        }

        // Another edition of the type catalog is refused, naming the types.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows({otherTypes}, true);
            EXPECT_THROW(p.start(), ProgramError);
        }
        ASSERT_EQ(p.messages().texts().size(), 3) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(1).startsWith(
            "Архив " + otherTypes + " не может быть восстановлен\rБаза данных архива не подходит программе: в справочнике "
            "«Типы зданий» в списке типов общественных зданий нет «Рестораны, кафе, столовые»"))
            << p.messages().texts().at(1).toStdString();
        EXPECT_FALSE(QFileInfo(db).isFile());

        // Restored: the archive's objects, the school on its own type; the question of
        // the start promises nothing of the catalogs.
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({good}, true);
            p.start();
            EXPECT_EQ(windows.asked, QStringList{"Хотите восстановить базу данных\nДанные существующей базы будут утерены"});
        }
        QString done = "Ранее сохраненная база данных восстановлена";
        if (folder)
            done += "\rПапка, стоявшая на месте файла базы данных, сохранена под именем " + QDir::toNativeSeparators(db + ".folder");
        EXPECT_EQ(p.messages().texts(), (QStringList{question, done}));
        EXPECT_EQ(storeProblem(db), "");
        EXPECT_EQ(p.form1().ListBox1->items(), QStringList{kSchool});
        if (folder) {
            EXPECT_EQ(fileBytes(db + ".folder/записка.txt"), "не удалять");
        }
        EXPECT_EQ(schoolAsShown(p), kSchoolShown);

        p.messages().clear();
        p.restart();
        EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    }
}

// With nothing to restore from (no archive, no working folder) the start says only that
// the file is not found, and offers nothing.
TEST(DamagedDatabase, ALostDatabaseWithoutAnArchiveIsSaidAsBefore)
{
    for (const bool workFolder : {true, false}) {
        SCOPED_TRACE(workFolder ? "a working folder without archives" : "no working folder");
        TestProgram p(ProgramOptions{.settingsFile = workFolder, .start = false});
        const QString db = databaseOf(p);
        ASSERT_TRUE(QFile::remove(db));
        try {
            p.start();
            ADD_FAILURE() << "the program started";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "Не найден файл базы данных: " + QDir::toNativeSeparators(db));
        }
        EXPECT_TRUE(p.messages().texts().isEmpty()) << p.messages().texts().join('\n').toStdString();
    }
}

// The built program started without a display on a lost database: with archives it says
// that the restore is offered on a screen and ends with status 1, the folder in the
// file's place as it was; without archives it says the file is not found.
TEST(DamagedDatabase, ALostDatabaseIsSaidByTheBuiltProgram)
{
    struct Case {
        const Loss& loss;
        bool archive;
        const char* said; // %1: the file
    };
    const Case cases[] = {
        {losses()[0], true,
         "Не найден файл базы данных %1, программа не может начать работу.\nВосстановить базу данных из архива рабочей "
         "папки можно, запустив программу на экране\n"},
        {losses()[1], true,
         "На месте файла базы данных %1 находится папка, программа не может начать работу.\nВосстановить базу данных из "
         "архива рабочей папки можно, запустив программу на экране\n"},
        {losses()[0], false, "Не найден файл базы данных: %1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loss.what) + (c.archive ? ", archives" : ", no archive"));
        TestProgram p(ProgramOptions{.settingsFile = true});
        if (c.archive)
            archiveChangedBy(p, {}, QDateTime(QDate(2024, 12, 3), QTime(0, 0, 0)));
        p.stop();
        const QString db = databaseOf(p);
        c.loss.lose(db);
        const ProgramRun run = runProgramBeside(p);
        ASSERT_TRUE(run.placed);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 1);
        const QString& said = run.said;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said).arg(QDir::toNativeSeparators(db)))) << said.toStdString();
        EXPECT_FALSE(QFileInfo(db).isFile());
        if (QFileInfo(db).isDir()) {
            EXPECT_EQ(fileBytes(db + "/записка.txt"), "не удалять");
        }
    }
}

// The settings menu's restore asks room on the disk for the new file alone: the live file
// gives up its name and its room to it. A live file larger than the free space (a hole at
// its end that no page reaches takes no room) restores.
TEST(Restore, TheMenuAsksRoomForTheNewFileOnly)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 12, 4), QTime(0, 0, 0)));
    const QStorageInfo disk(QFileInfo(db).absolutePath());
    if (!disk.isValid() || disk.bytesAvailable() <= 0)
        GTEST_SKIP() << "the free space of this disk cannot be told";
    const qint64 pages = QFileInfo(db).size();
    if (!QFile::resize(db, pages + disk.bytesAvailable() + (qint64(1) << 30)))
        GTEST_SKIP() << "no file larger than the free space here";
    EXPECT_EQ(restoreByMenu(p, good), "Ранее сохраненная база данных восстановлена");
    EXPECT_LT(QFileInfo(db).size(), pages * 2);
    EXPECT_EQ(p.dm().database().quickCheck(), "");
    EXPECT_EQ(schoolAsShown(p), kSchoolShown);
}

// The settings menu's question says that the catalogs the user edits stay as they are
// now; and they do: a temperature and a document's section typed after the backup are
// there after the restore.
TEST(Restore, TheMenuQuestionSaysTheEditedCatalogsStayAndTheyDo)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 12, 5), QTime(0, 0, 0)));

    TForm56& temperatures = p.program().form56();
    temperatures.show();
    choose(*temperatures.ComboBox1, temperatures.ComboBox1->item(0));
    choose(*temperatures.ComboBox2, temperatures.ComboBox2->item(0));
    choose(*temperatures.ComboBox3, "2008");
    type(*temperatures.months[0], "-31,5");
    click(*temperatures.Button3);
    temperatures.close();
    click(*p.form1().N16);
    TForm22& viewer = p.program().form22();
    ASSERT_TRUE(viewer.visible());
    type(*viewer.DBEdit3, "Раздел после архива");
    click(*viewer.Button3);
    click(*viewer.Button5);
    ASSERT_EQ(scalarOf(db, "select count(*) from trub where G8 = -31.5"), "1") << p.messages().texts().join('\n').toStdString();
    ASSERT_EQ(scalarOf(db, "select count(*) from vin where Tab collate binary = 'Раздел после архива'"), "1");

    p.messages().clear();
    click(*p.form1().N24);
    choose(*p.program().form46().ComboBox1, good);
    click(*p.program().form46().Button1);
    TForm45& question = p.program().form45();
    ASSERT_TRUE(question.visible()) << p.messages().last().toStdString();
    EXPECT_TRUE(question.Label3->visible());
    EXPECT_EQ(question.Label3->caption(),
              "Средние температуры и нормативные документы останутся такими, как сейчас, со всеми изменениями после "
              "сохранения архива");
    click(*question.Button1);
    EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
    EXPECT_EQ(scalarOf(db, "select count(*) from trub where G8 = -31.5"), "1");
    EXPECT_EQ(scalarOf(db, "select count(*) from vin where Tab collate binary = 'Раздел после архива'"), "1");
}
