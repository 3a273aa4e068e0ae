// The database copy, its archives and the restore of the object tables, through the
// settings menu and its two windows.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "platform/archive/zip.h"
#include "platform/files/files.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace kvtest;

namespace {

// Turns forward slashes into the platform's separator, so that expected texts match paths as the
// program prints them in its messages.
QString native(const QString& p) { return QDir::toNativeSeparators(p); }


// Every stored row of every object table, in table order, as text.
using Snapshot = std::map<QString, QStringList>;

// Reads every table named by backup::objectTables through the given connection, ordered by rowid.
// Two databases holding the same rows in the same order therefore compare equal. Each row becomes
// its cells joined by '|', and a SQL NULL becomes "<null>" so it stays distinct from an empty
// text.
Snapshot snapshot(sqlite3* h)
{
    Snapshot s;
    for (const QString& table : backup::objectTables()) {
        sqlite3_stmt* st = nullptr;
        // A table name is an identifier and cannot be bound as a parameter, so it is put into the
        // SQL text in double quotes.
        const QByteArray sql = QString("select * from \"%1\" order by rowid").arg(table).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // sqlite3_column_text renders each value in its stored type. An integer 2 and a
                // real 2.0 come out as "2" and "2.0", so a restore that changes a column's storage
                // type shows up as a difference.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                cells << (t ? QString::fromUtf8(t) : QString("<null>"));
            }
            rows << cells.join('|');
        }
        sqlite3_finalize(st);
        // The map is keyed by table name, so comparing two snapshots compares every table, each
        // with its rows in order.
        s[table] = rows;
    }
    return s;
}

// The snapshot of the database the program is working on, taken through the connection behind DM.
Snapshot liveSnapshot() { return snapshot(DM->database().handle()); }

// The list box's items in display order, for comparing the object list before and after a restore.
QStringList listItems(const kv::ListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i);
    return out;
}

// Object 2 with rows in every object table (several in gvsd and gvss).
void addFullObject(TestProgram& p, int nom, const QString& name)
{
    // The main row comes first. Then each table in the list gets exactly one row for the object,
    // with only Soot set and the other columns left at their defaults.
    p.addObjectRow(nom, name);
    kv::Database& db = DM->database();
    for (const char* t : {"fo2", "fo4", "fo5", "fo6", "fo7", "fo9", "fo11", "fo12", "fo15", "fo0t", "fo0v",
                             "fo0vm", "fo0g"})
        db.exec(QString("insert into %1 (Soot) values (?1)").arg(t), {nom});
    // The microclimate as the program makes it for a new object (whole degrees).
    db.exec("update fo2 set Tvn = ?1, Fio = 45, Vel = 0.2 where Soot = ?2", {21, nom});
    // A non-whole value, so a restore is seen to bring back fractions unchanged as well as whole
    // numbers.
    db.exec("update fo0t set Rtn = ?1 where Soot = ?2", {3.25, nom});
    // Two rows each in gvsd and gvss, with different Nor, Nam and U (10 and 20, 7 and 14), so a
    // restore must return both rows and not only the first.
    for (int k = 1; k <= 2; ++k) {
        db.exec("insert into gvsd (Nom, Soot, Nor) values (?1, ?2, ?3)", {k, nom, 10 * k});
        db.exec("insert into gvss (Nom, Soot, Nam, U) values (?1, ?2, ?3, ?4)", {k, nom, QString("Группа %1").arg(k), 7 * k});
    }
    // Nom 0 but Soot = nom, so this row belongs to the object. The template check of a later test,
    // which looks for Soot 0, does not count it.
    db.exec("insert into gvso (Nom, Soot, T1) values (0, ?1, 140)", {nom});
}

// main is keyed by Nom and every other object table by Soot. All deletes go through one
// transaction, committed only after the last one.
void deleteObject(int nom)
{
    kv::Database& db = DM->database();
    kv::Transaction tr(db);
    db.exec("delete from main where Nom = ?1", {nom});
    for (const QString& t : backup::objectTables())
        if (t != "main")
            db.exec(QString("delete from %1 where Soot = ?1").arg(t), {nom});
    tr.commit();
}

// The archives standing in the working folder.
QStringList archivesIn(const QString& folder)
{
    // Matches any file or folder whose name begins with "arc", without checking the time format. A
    // folder named like an archive therefore counts too.
    return QDir(folder).entryList({"arc*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// Every entry under a folder (files, folders, links), relative.
QStringList everythingUnder(const QString& folder)
{
    // Hidden and system entries are included so that no stray file is missed. The paths are
    // relative and sorted, so two listings compare regardless of iteration order.
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// "Сделать копию базы данных"; returns the archive made (empty when none).
QString makeBackup(TestProgram& p)
{
    // The archive made is found by listing the folder before and after the menu click. When the
    // copy fails, nothing new appears and the result is empty.
    const QStringList before = archivesIn(p.workFolder());
    click(*p.form1().N23);
    const QStringList after = archivesIn(p.workFolder());
    for (const QString& a : after)
        if (!before.contains(a))
            return a;
    return QString();
}

// "Восстановить базу данных", the archive chosen, "Восстановить".
void chooseArchive(TestProgram& p, const QString& archive)
{
    // The ASSERT returns only from this helper, so a caller goes on after a refusal and inspects
    // the message itself. The message shown in the failure is the last one, which is usually the
    // refusal text.
    click(*p.form1().N24);
    TForm46& w = p.program().form46();
    ASSERT_TRUE(w.visible()) << p.messages().last().toStdString();
    // Picks the archive by its text, then presses Button1, which makes the program unpack and
    // check it before any question is asked.
    choose(*w.ComboBox1, archive);
    click(*w.Button1);
}

// name is kept as raw bytes, so absolute or "../" names go into the zip exactly as given. For a
// link, content is the link target rather than file data.
struct Entry {
    QByteArray name;
    QByteArray content;
    bool symlink = false;
};

// Writes the zip with libarchive directly, so entries the program's own archiving never produces
// can be built: parent steps, absolute names and symbolic links.
void craftZip(const QString& path, const std::vector<Entry>& entries)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.name.constData());
        archive_entry_set_perm(en, 0644);
        if (e.symlink) {
            archive_entry_set_filetype(en, AE_IFLNK);
            archive_entry_set_symlink(en, e.content.constData());
        } else {
            archive_entry_set_filetype(en, AE_IFREG);
            // A regular entry's size must be set before its header is written, because the zip
            // writer expects exactly that many data bytes to follow.
            archive_entry_set_size(en, e.content.size());
        }
        ASSERT_EQ(archive_write_header(a, en), ARCHIVE_OK);
        if (!e.symlink)
            archive_write_data(a, e.content.constData(), size_t(e.content.size()));
        archive_entry_free(en);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// The only message of a successful restore. Tests compare the last message to it.
const QString kRestored = "Ранее сохраненная база данных восстановлена";

} // namespace

// archiveName writes day, month, year, hour, minute and second joined by dots, without leading
// zeros. archiveTime must parse each such name back to the same moment.
TEST(ArchiveName, DayMonthYearHourMinuteSecondWithoutLeadingZeros)
{
    struct Case {
        QDateTime when;
        const char* name;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), "arc5.3.2024.9.7.3.zip"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "arc31.12.1999.23.59.59.zip"},
        {QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), "arc1.1.2025.0.0.0.zip"},
        {QDateTime(QDate(2024, 10, 20), QTime(13, 5, 40)), "arc20.10.2024.13.5.40.zip"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backup::archiveName(c.when), c.name);
        EXPECT_EQ(backup::archiveTime(c.name), c.when) << c.name;
    }
    // In order, these names are refused for: no fields at all, a missing seconds field, day 31 of
    // month 2, hour 25, and a missing "arc" prefix. Each gives an invalid time.
    for (const char* other : {"arc.zip", "arc5.3.2024.9.7.zip", "arc31.2.2024.0.0.0.zip", "arc5.3.2024.25.0.0.zip", "x.zip"})
        EXPECT_FALSE(backup::archiveTime(other).isValid()) << other;
}

TEST(Backup, CopyAndArchiveThenRestoreBringsBackDeletedAndRenamedObjects)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    addFullObject(p, 2, "Детский сад");
    p.form1().FillObjectList();
    // The rows and the object list are captured before the backup, because the restore must return
    // exactly these.
    const Snapshot saved = liveSnapshot();
    const QStringList savedList = listItems(*p.form1().ListBox1);

    const QString archive = makeBackup(p);
    ASSERT_FALSE(archive.isEmpty()) << p.messages().last().toStdString();
    EXPECT_EQ(p.messages().texts(),
              QStringList{"База данных скопирована в рабочую директорию\rСоздан архив " + archive});
    EXPECT_TRUE(backup::archiveTime(archive).isValid()) << archive.toStdString();
    // The archive holds only the database file, at its root.
    EXPECT_EQ(kv::listZip(p.workFolder() + "/" + archive), QStringList{"zbq.sqlite"});
    {
        // The copy is a database of its own with the same rows.
        kv::Database copy(p.workFolder() + "/DB/zbq.sqlite");
        EXPECT_EQ(snapshot(copy.handle()), saved);
    }

    // After the backup: object 2 deleted, the sample renamed, object 3 added with
    // analysis and hot-water rows that the archive does not know.
    deleteObject(2);
    // After the backup, object 2 is deleted, the sample object (Nom 1) is renamed and object 3 is
    // added.
    DM->database().exec("update main set Nam = 'Переименован' where Nom = 1");
    addFullObject(p, 3, "Новый");
    p.form1().FillObjectList();
    // Object 3 is selected so that the restore must also drop a selection of an object that the
    // archive does not contain.
    choose(*p.form1().ListBox1, "Новый");
    ASSERT_NE(liveSnapshot(), saved);

    p.messages().clear();
    // A valid archive produces no message. The choice window hides and the confirmation window
    // form45 asks the question.
    chooseArchive(p, archive);
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_FALSE(p.program().form46().visible());
    TForm45& confirm = p.program().form45();
    ASSERT_TRUE(confirm.visible());
    EXPECT_EQ(confirm.Label1->caption(), "Хотите восстановить базу данных");
    click(*confirm.Button1);

    EXPECT_EQ(p.messages().texts(), QStringList{kRestored});
    EXPECT_FALSE(confirm.visible());
    EXPECT_EQ(liveSnapshot(), saved);
    EXPECT_EQ(listItems(*p.form1().ListBox1), savedList);
    // The selection is cleared because object 3, which was selected, no longer exists after the
    // restore.
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Потребитель не выбран");
    // The unpacked archive is gone; only the copy, the archive and the subfolders stay.
    for (const QString& e : everythingUnder(p.workFolder()))
        EXPECT_FALSE(e.startsWith("Database")) << e.toStdString();

    // The restored object is selected and its rows are the current ones.
    choose(*p.form1().ListBox1, "Детский сад");
    // Choosing the restored object loads its rows, so the fields show object 2's microclimate and
    // resistance from the archive.
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
    EXPECT_EQ(DM->fo2Soot->asInteger(), 2);
    EXPECT_DOUBLE_EQ(DM->fo2Tvn->asFloat(), 21);
    EXPECT_DOUBLE_EQ(DM->fo0tRtn->asFloat(), 3.25);
    // gvss is refreshed after this setting, and the record counts must then show both of the
    // object's rows in gvss and gvsd.
    pv().hwsObjectMode = 1;
    DM->gvss->refresh();
    EXPECT_EQ(DM->gvss->recordCount(), 2);
    EXPECT_EQ(DM->gvsd->recordCount(), 2);
}

// Template rows are the rows with Soot 0 in gvss and gvso. The test checks both directions: an
// archive that holds them replaces them, and one that lacks them leaves the live ones in place.
TEST(Backup, TemplateRowsComeFromTheArchiveAsAPairOrStayAsTheyAre)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    auto templateText = [] {
        Snapshot s = liveSnapshot();
        QStringList t;
        // The second cell of each row is taken as Soot, which is true for both gvss and gvso as
        // snapshot renders them.
        for (const QString& row : s["gvss"] + s["gvso"])
            if (row.section('|', 1, 1) == "0")
                t << row;
        return t;
    };
    ASSERT_FALSE(templateText().isEmpty()); // the sample database ships template rows

    // An archive with templates: they come back with it.
    const QStringList shipped = templateText();
    const QString withTemplates = makeBackup(p);
    ASSERT_FALSE(withTemplates.isEmpty());
    // The templates are changed after the backup, so the restore is seen to bring back the
    // archived values.
    DM->database().exec("update gvss set U = 999 where Soot = 0");
    chooseArchive(p, withTemplates);
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), kRestored);
    EXPECT_EQ(templateText(), shipped);

    // An archive without them: the live pair stays, the object rows are replaced.
    DM->database().exec("delete from gvss where Soot = 0");
    DM->database().exec("delete from gvso where Soot = 0");
    addFullObject(p, 2, "Баня");
    const Snapshot saved = liveSnapshot();
    // The copy and the archive are made directly with a fixed time, so the archive's file name is
    // known without going through the menu.
    backup::copyDatabaseToWorkFolder(DM->database(), p.workFolder());
    const QString withoutTemplates =
        QFileInfo(backup::archiveDatabaseCopy(p.workFolder(), QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0)))).fileName();
    // Templates inserted after the archive was made. Since the archive has none, these live rows
    // must survive the restore.
    DM->database().exec("insert into gvss (Nom, Soot, U) values (1, 0, 55)");
    DM->database().exec("insert into gvso (Nom, Soot, T1) values (0, 0, 130)");
    deleteObject(2);
    const QStringList live = templateText();
    chooseArchive(p, withoutTemplates);
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), kRestored);
    EXPECT_EQ(templateText(), live);
    Snapshot now = liveSnapshot();
    // Every other table must equal its state at copy time. gvss and gvso are checked by counting
    // object 2's rows instead, because their template rows come from the live database.
    for (const QString& t : backup::objectTables()) {
        if (t == "gvss" || t == "gvso")
            continue;
        EXPECT_EQ(now[t], saved.at(t)) << t.toStdString();
    }
    const auto objectRows = [](const QStringList& rows) {
        return std::count_if(rows.begin(), rows.end(), [](const QString& r) { return r.section('|', 1, 1) == "2"; });
    };
    EXPECT_EQ(objectRows(now["gvss"]), 2);
    EXPECT_EQ(objectRows(now["gvso"]), 1);
}

// Each archive holds a valid database plus one entry that would land outside the unpack folder: a
// parent step, a deeper climb from a subfolder, an absolute path into a separate temporary folder,
// and a link pointing at that folder.
TEST(Backup, ArchivesWithHostileNamesAreRefusedAndNothingIsWrittenOutside)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    QTemporaryDir outside;
    const QByteArray database = fileBytes(p.path("Database/zbq.sqlite"));
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    const QByteArray absolute = QFile::encodeName(outside.path() + "/abs.sqlite");
    const Case cases[] = {
        {"parent step", {{"zbq.sqlite", database}, {"../x", "escape"}}},
        {"deep parent step", {{"sub/../../../x", "escape"}, {"zbq.sqlite", database}}},
        {"absolute name", {{"zbq.sqlite", database}, {absolute, "escape"}}},
        {"link", {{"zbq.sqlite", database}, {"link", outside.path().toUtf8(), true}}},
    };
    const Snapshot saved = liveSnapshot();
    // The parent of the working folder is listed as well, so a file written one level up by "../x"
    // would show as a difference.
    const QStringList workBefore = everythingUnder(QFileInfo(p.workFolder()).absolutePath());
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seconds field counts the cases, so each crafted archive has its own valid archive
        // name.
        const QString name = QString("arc1.1.2024.0.0.%1.zip").arg(second++);
        craftZip(p.workFolder() + "/" + name, c.entries);
        p.messages().clear();
        chooseArchive(p, name);
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().startsWith("Архив " + name + " не может быть восстановлен\r"))
            << p.messages().last().toStdString();
        // A refusal shows no question and leaves no unpacked database recorded in the choice
        // window.
        EXPECT_FALSE(p.program().form45().visible());
        EXPECT_TRUE(p.program().form46().visible());
        EXPECT_TRUE(p.program().form46().extractedDatabase().isEmpty());
        click(*p.program().form46().Button2);
    }
    QStringList workAfter = everythingUnder(QFileInfo(p.workFolder()).absolutePath());
    // The crafted archives themselves are the only expected new entries; the test takes the
    // working folder to be KVETO under the listed parent.
    workAfter.removeIf([](const QString& e) { return e.startsWith("KVETO/arc"); });
    EXPECT_EQ(workAfter, workBefore);
    EXPECT_TRUE(everythingUnder(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(p.workFolder()).absolutePath() + "/x"));
    EXPECT_EQ(liveSnapshot(), saved);
}

TEST(Backup, DamagedArchivesAndDatabasesAreRefusedWithTheLiveDatabaseUnchanged)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString real = makeBackup(p);
    ASSERT_FALSE(real.isEmpty());
    // The real archive's bytes and the copied database are kept, then the archive is deleted so
    // that only the crafted archives remain in the folder.
    const QByteArray zip = fileBytes(p.workFolder() + "/" + real);
    const QByteArray database = fileBytes(p.workFolder() + "/DB/zbq.sqlite");
    QFile(p.workFolder() + "/" + real).remove();

    // A database holding main only.
    QTemporaryDir scratch;
    {
        // A database holding only main. Its refusal must name fo2, the first object table the
        // check finds missing.
        auto small = kv::Database::create(scratch.path() + "/zbq.sqlite");
        small->createTable(*TDM::tableDef("main"));
    }
    // The program's database with a view standing where its table main should be.
    writeFileBytes(scratch.path() + "/view.sqlite", database);
    {
        kv::Database viewed(scratch.path() + "/view.sqlite");
        // With main renamed and a view named main put over it, the check must still report no
        // table main. Any object with that name is not enough; it must be a table.
        viewed.exec("alter table main rename to main_kept");
        viewed.exec("create view main as select * from main_kept");
    }
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason; // in the message
    };
    // The cases split damage to the zip itself ("поврежден") from damage to the database inside
    // it, and from a database missing the tables the restore needs.
    const Case cases[] = {
        {"truncated archive", [&](const QString& path) { writeFileBytes(path, zip.left(zip.size() / 2)); }, "поврежден"},
        {"not an archive", [&](const QString& path) { writeFileBytes(path, "PK but not really"); }, "поврежден"},
        {"truncated database", [&](const QString& path) { craftZip(path, {{"zbq.sqlite", database.left(database.size() / 2)}}); }, "повреждена"},
        {"not a database", [&](const QString& path) { craftZip(path, {{"zbq.sqlite", QByteArray(8192, 'x')}}); }, "не является базой данных"},
        {"no database", [&](const QString& path) { craftZip(path, {{"readme.txt", "x"}}); }, "нет базы данных"},
        {"tables missing", [&](const QString& path) { craftZip(path, {{"zbq.sqlite", fileBytes(scratch.path() + "/zbq.sqlite")}}); }, "нет таблицы fo2"},
        {"main a view", [&](const QString& path) { craftZip(path, {{"zbq.sqlite", fileBytes(scratch.path() + "/view.sqlite")}}); }, "нет таблицы main"},
    };
    const Snapshot saved = liveSnapshot();
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("arc2.2.2024.0.0.%1.zip").arg(second++);
        c.make(p.workFolder() + "/" + name);
        p.messages().clear();
        chooseArchive(p, name);
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().startsWith("Архив " + name + " не может быть восстановлен\r"));
        EXPECT_TRUE(p.messages().last().contains(c.reason)) << p.messages().last().toStdString();
        // The object tables are named as the archive's, not by the folder it was unpacked into.
        if (QString(c.reason).startsWith("нет таблицы")) {
            EXPECT_TRUE(p.messages().last().endsWith(".\rВыберите другой архив")) << p.messages().last().toStdString();
            EXPECT_FALSE(p.messages().last().contains("Database-")) << p.messages().last().toStdString();
        }
        EXPECT_FALSE(p.program().form45().visible());
        click(*p.program().form46().Button2);
        // After every refused case, the live rows must be exactly as before.
        EXPECT_EQ(liveSnapshot(), saved);
    }
    for (const QString& e : everythingUnder(p.workFolder()))
        EXPECT_FALSE(e.startsWith("Database")) << e.toStdString();
}

TEST(Backup, AFailedReplacementLeavesEveryTableAsItWas)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    addFullObject(p, 2, "Баня");
    const QString archive = makeBackup(p);
    ASSERT_FALSE(archive.isEmpty());
    deleteObject(2);
    addFullObject(p, 3, "Склад");
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Склад");
    const Snapshot saved = liveSnapshot();

    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // The first case creates rebuiltFile as a non-empty folder (it holds "x"), so the finished
    // file cannot be renamed into its place. The second case overwrites the unpacked file after it
    // passed the check.
    const Case cases[] = {
        // The new file, written whole beside the live one, cannot be put in its place (a
        // folder stands under the name it waits under): the live file was never written.
        {"the new file cannot be put in place",
         [] { ASSERT_TRUE(QDir().mkpath(backup::rebuiltFile(DM->database().path()) + "/x")); },
         [] { ASSERT_TRUE(QDir(backup::rebuiltFile(DM->database().path())).removeRecursively()); }},
        // The unpacked database is spoiled between the check and the confirmation.
        {"the unpacked database changes",
         [&p] { writeFileBytes(p.program().form46().extractedDatabase(), "spoiled"); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.messages().clear();
        chooseArchive(p, archive);
        ASSERT_TRUE(p.program().form45().visible());
        // The spoiling happens while the question is open, that is, after the archive was checked
        // and before the answer.
        c.spoil();
        click(*p.program().form45().Button1);
        // Mending comes before the assertions, so a failed ASSERT does not leave the blocking
        // folder in place for the next case.
        c.mend();
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().startsWith("База данных не восстановлена, данные существующей базы не изменены\r"))
            << p.messages().last().toStdString();
        EXPECT_FALSE(p.program().form45().visible());
        EXPECT_EQ(liveSnapshot(), saved);
        // The failure must leave the selection untouched: the status bar, main and fo2 still show
        // object 3.
        EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Склад");
        EXPECT_EQ(DM->mainNom->asInteger(), 3);
        EXPECT_EQ(DM->fo2Soot->asInteger(), 3);
    }
    // The tables work on after the failures.
    chooseArchive(p, archive);
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), kRestored);
    EXPECT_EQ(listItems(*p.form1().ListBox1), (QStringList{"Баня", "Школа № 1 (образец)"}));
}

TEST(Backup, DecliningTheRestoreKeepsTheLiveDatabase)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString archive = makeBackup(p);
    ASSERT_FALSE(archive.isEmpty());
    addFullObject(p, 2, "Баня");
    const Snapshot saved = liveSnapshot();
    chooseArchive(p, archive);
    // While the question is open, the unpacked database is kept for the answer. Declining with
    // Button2 must remove it along with its folder.
    ASSERT_FALSE(p.program().form46().extractedDatabase().isEmpty());
    click(*p.program().form45().Button2); // "НЕТ"
    EXPECT_FALSE(p.program().form45().visible());
    EXPECT_EQ(liveSnapshot(), saved);
    EXPECT_TRUE(p.program().form46().extractedDatabase().isEmpty());
    for (const QString& e : everythingUnder(p.workFolder()))
        EXPECT_FALSE(e.startsWith("Database")) << e.toStdString();
}

// Every line of the restore question is read whole (the catalogs' promise takes three),
// and the answers stand clear below them.
TEST(Backup, TheRestoreQuestionIsReadWhole)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString archive = makeBackup(p);
    ASSERT_FALSE(archive.isEmpty());
    chooseArchive(p, archive);
    TForm45& q = p.program().form45();
    ASSERT_TRUE(q.visible());
    // The higher of the two answer buttons. Every label must end above it.
    const int answers = std::min(q.Button1->widget()->geometry().top(), q.Button2->widget()->geometry().top());
    for (kv::Label* l : {q.Label1, q.Label2, q.Label3}) {
        SCOPED_TRACE(l->name().toStdString());
        auto* label = qobject_cast<QLabel*>(l->widget());
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->isVisible());
        // The text is measured in a rectangle of the label's width and a generous height of 1000,
        // wrapping only when the label wraps. Its bounding box must fit the label's width and
        // height.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, label->width(), 1000),
                                               label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_LT(label->geometry().bottom(), answers);
        // The label's right edge must also lie within the window's client area, not merely within
        // the label.
        EXPECT_LE(label->geometry().right(), q.client()->width());
    }
    click(*q.Button2);
}

TEST(Backup, ADamagedSecondChoiceWithdrawsTheOpenQuestion)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString good = makeBackup(p);
    ASSERT_FALSE(good.isEmpty());
    chooseArchive(p, good);
    TForm45& confirm = p.program().form45();
    ASSERT_TRUE(confirm.visible());

    // The user goes back to the list while the question is open and picks a damaged
    // archive: the question about the first one goes with its unpacked files.
    const QString bad = "arc1.1.2020.0.0.0.zip";
    writeFileBytes(p.workFolder() + "/" + bad, "PK but not really");
    p.messages().clear();
    chooseArchive(p, bad);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Архив " + bad + " не может быть восстановлен\r"));
    // The refusal of the second archive also hides the open question about the first and clears
    // its unpacked database.
    EXPECT_FALSE(confirm.visible());
    EXPECT_TRUE(p.program().form46().extractedDatabase().isEmpty());
}

TEST(Backup, TheArchiveListOffersOurArchivesNewestFirst)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    // With no archive in the working folder, only the message appears and the choice window stays
    // hidden.
    click(*p.form1().N24);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"База данных ранее не сохранялась\rЛибо было изменено название рабочей папки"});
    EXPECT_FALSE(p.program().form46().visible());

    const QString w = p.workFolder();
    // Three names carry a valid time. "notes.zip" lacks the prefix, "arc.txt" lacks the extension,
    // and "arcOld.zip" has both but no time.
    for (const char* n : {"arc1.1.2024.0.0.0.zip", "arc5.3.2024.9.7.3.zip", "arc2.3.2024.10.0.0.zip", "notes.zip",
                          "arc.txt", "arcOld.zip"})
        writeFileBytes(w + "/" + n, "x");
    // A folder and a symbolic link with archive names must both be left out of the list.
    QDir().mkpath(w + "/arc9.9.2024.0.0.0.zip");
    QFile::link(w + "/arc5.3.2024.9.7.3.zip", w + "/arc9.9.2025.0.0.0.zip");
    p.messages().clear();
    click(*p.form1().N24);
    TForm46& f = p.program().form46();
    ASSERT_TRUE(f.visible());
    // The dated archives are listed newest first (the 5.3 one at 9:07 before the 2.3 one at 10:00,
    // then the 1.1 one). The undated arcOld.zip comes after them.
    EXPECT_EQ(f.ComboBox1->items(),
              (QStringList{"arc5.3.2024.9.7.3.zip", "arc2.3.2024.10.0.0.zip", "arc1.1.2024.0.0.0.zip", "arcOld.zip"}));
    EXPECT_EQ(f.ComboBox1->itemIndex(), 0);
    // A drop-down list accepts only its own items, so no typed name can be chosen.
    EXPECT_EQ(f.ComboBox1->style(), kv::ComboStyle::DropDownList);

    // Only an archive still in the working folder is taken.
    QFile::remove(w + "/arc2.3.2024.10.0.0.zip");
    choose(*f.ComboBox1, "arc2.3.2024.10.0.0.zip");
    click(*f.Button1);
    EXPECT_EQ(p.messages().last(), "Архив arc2.3.2024.10.0.0.zip не найден в рабочей папке");
    EXPECT_FALSE(p.program().form45().visible());
}

TEST(Backup, AFailedCopyIsReportedAndNoArchiveIsMade)
{
    struct Case {
        const char* what;
        std::function<void(TestProgram&)> spoil;
        QString message; // the message begins so
    };
    // Each case gets its own fresh program. The spoilers are: a file standing at DB, where the
    // copy folder goes; a removed working folder; and a working-folder record pointing inside the
    // program folder.
    const Case cases[] = {
        {"the copy folder cannot be replaced",
         [](TestProgram& p) { writeFileBytes(p.workFolder() + "/DB", "a file where the copy goes"); },
         "База данных не может быть скопирована\rНе удалось удалить прежнюю копию базы данных"},
        {"the working folder is gone",
         [](TestProgram& p) { QDir(p.workFolder()).removeRecursively(); },
         "База данных не может быть скопирована\rРабочая папка не найдена"},
        {"the working folder lies in the program folder",
         [](TestProgram& p) {
             QDir().mkpath(p.path("KVETO"));
             kv::writeWorkFolderRecord(native(p.path("KVETO")));
         },
         "База данных не может быть скопирована\rРабочая папка не может совпадать с папкой программы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p(ProgramOptions{.settingsFile = true});
        c.spoil(p);
        // The folder is read after the spoiler ran, so the third case looks in the folder the
        // record now names.
        const QString work = kv::readWorkFolderRecord().workFolder;
        click(*p.form1().N23);
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().startsWith(c.message)) << p.messages().last().toStdString();
        EXPECT_TRUE(archivesIn(work).isEmpty());
    }
}

TEST(Backup, AnArchiveIsNeverMergedIntoAnExistingOne)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 3));
    backup::copyDatabaseToWorkFolder(DM->database(), p.workFolder());
    const QString first = backup::archiveDatabaseCopy(p.workFolder(), when);
    EXPECT_EQ(QFileInfo(first).fileName(), "arc5.3.2024.9.7.3.zip");
    const QByteArray bytes = fileBytes(first);
    // A second archive with the same time gets the same name. It must be refused with "уже
    // существует", leaving the first archive's bytes and the folder's single archive unchanged.
    try {
        backup::archiveDatabaseCopy(p.workFolder(), when);
        FAIL() << "a second archive of the same name was made";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().contains("уже существует")) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(first), bytes);
    EXPECT_EQ(archivesIn(p.workFolder()), QStringList{"arc5.3.2024.9.7.3.zip"});
}

TEST(Backup, TheCopyIsConsistentWhileTheProgramRuns)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    addFullObject(p, 2, "Баня");
    // An edit in progress on main is not part of the copy until it is posted.
    DM->main->first();
    DM->main->edit();
    DM->mainNam->setString("Не сохранено");
    backup::copyDatabaseToWorkFolder(DM->database(), p.workFolder());
    DM->main->cancel();
    kv::Database copy(p.workFolder() + "/DB/zbq.sqlite");
    EXPECT_EQ(snapshot(copy.handle()), liveSnapshot());
}

TEST(Backup, AnArchiveWhoseObjectRowsAreWrongIsRefusedSayingWhatIsWrong)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    addFullObject(p, 2, "Детский сад");
    ASSERT_FALSE(makeBackup(p).isEmpty());
    const QString copy = p.workFolder() + "/DB/zbq.sqlite";
    struct Case {
        const char* spoil; // SQL on the archived database
        QString reason;    // in the message
    };
    // The wrong numbers are a text, NULL, a negative, zero and a fraction (shown with a comma in
    // the message). Dropping main_nom lets two objects share number 1. The Soot values 9, 0 and
    // 'x' point to no object, and NULL leaves a row without one.
    const Case cases[] = {
        {"update main set Nom = 'abc' where Nom = 2", "номер объекта «Детский сад» — «abc», а не целое положительное число"},
        {"update main set Nom = NULL where Nom = 2", "у объекта «Детский сад» нет номера"},
        {"update main set Nom = -2 where Nom = 2", "номер объекта «Детский сад» — «-2», а не целое положительное число"},
        {"update main set Nom = 0 where Nom = 2", "номер объекта «Детский сад» — «0», а не целое положительное число"},
        {"update main set Nom = 2.5 where Nom = 2", "номер объекта «Детский сад» — «2,5», а не целое положительное число"},
        {"drop index main_nom; update main set Nom = 1 where Nom = 2", "номер 1 носят несколько объектов"},
        {"update fo5 set Soot = 9 where Soot = 2", "в данных объектов «ограждающие конструкции» есть строки объекта «9», которого нет в списке объектов"},
        {"update fo2 set Soot = 0 where Soot = 2", "в данных объектов «микроклимат» есть строки объекта «0», которого нет в списке объектов"},
        {"update gvsd set Soot = 'x' where Soot = 2", "в данных объектов «потребители горячей воды» есть строки объекта «x», которого нет в списке объектов"},
        {"update gvss set Soot = NULL where Soot = 2", "в данных объектов «группы потребителей горячей воды» есть строки без номера объекта"},
    };
    const Snapshot saved = liveSnapshot();
    QTemporaryDir scratch;
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoil);
        // Each case spoils its own copy of the archived database in a scratch folder, so the cases
        // do not affect one another.
        const QString spoiled = scratch.path() + QString("/%1.sqlite").arg(second);
        ASSERT_TRUE(QFile::copy(copy, spoiled));
        {
            kv::Database db(spoiled);
            db.exec(c.spoil);
        }
        const QString name = QString("arc3.3.2024.0.0.%1.zip").arg(second++);
        craftZip(p.workFolder() + "/" + name, {{"zbq.sqlite", fileBytes(spoiled)}});
        p.messages().clear();
        chooseArchive(p, name);
        ASSERT_EQ(p.messages().texts().size(), 1);
        // The whole message is fixed: the archive's name, then the reason between the common
        // opening and the closing request to choose another archive.
        EXPECT_EQ(p.messages().last(), "Архив " + name + " не может быть восстановлен\rОбъекты в архиве записаны с ошибкой: "
                                           + c.reason + ".\rВыберите другой архив");
        EXPECT_FALSE(p.program().form45().visible());
        click(*p.program().form46().Button2);
    }
    EXPECT_EQ(liveSnapshot(), saved);
}

TEST(Backup, OnlyTheDatabaseIsUnpackedAndAnOversizedOneIsRefused)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    ASSERT_FALSE(makeBackup(p).isEmpty());
    const QByteArray database = fileBytes(p.workFolder() + "/DB/zbq.sqlite");
    // Entries a restore has no use for, one of them inflating far beyond its size.
    craftZip(p.workFolder() + "/arc4.4.2024.0.0.0.zip",
             {{"bomb.bin", QByteArray(64 << 20, '\0')}, {"Doc/readme.txt", "x"}, {"zbq.sqlite", database}});
    chooseArchive(p, "arc4.4.2024.0.0.0.zip");
    ASSERT_TRUE(p.program().form45().visible()) << p.messages().last().toStdString();
    const QString extracted = p.program().form46().extractedDatabase();
    // The unpack folder must hold zbq.sqlite alone, byte for byte the database that was packed.
    EXPECT_EQ(QDir(QFileInfo(extracted).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"zbq.sqlite"});
    EXPECT_EQ(fileBytes(extracted), database);
    click(*p.program().form45().Button1);
    EXPECT_EQ(p.messages().last(), kRestored);

    // A database entry beyond the bound is stopped as it inflates; nothing stays.
    QTemporaryDir out;
    // The database plus 8 << 20 (8 388 608) zero bytes, against a bound of 1 << 20 (1 048 576)
    // bytes. The refusal names the bound as 1 МБ and the archive by its native path.
    craftZip(p.workFolder() + "/big.zip", {{"zbq.sqlite", database + QByteArray(8 << 20, '\0')}});
    try {
        backup::extractDatabase(p.workFolder() + "/big.zip", out.path(), {}, 1 << 20);
        FAIL() << "an oversized database was unpacked";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().startsWith("Файл zbq.sqlite в архиве " + native(p.workFolder() + "/big.zip") + " больше 1 МБ"))
            << e.message().toStdString();
    }
    // The stop during inflation must leave no partial file, hidden ones included, in the target
    // folder.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
