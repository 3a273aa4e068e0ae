// What the user reads when SQLite fails: a Russian message naming the file and what
// to do, never SQLite's English text.
#include "db_fixture.h"
#include "platform/db/sqlite_util.h"

#include <QDir>
#include <QFile>

using namespace kvtest;

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Overwrites the first page of a table's tree with bytes no page holds.
void spoilTable(const QString& path, const QString& table)
{
    int pageSize = 0, root = 0;
    {
        kv::Database db(path);
        kv::Query q(db);
        q.addSql("select rootpage as r from sqlite_master where name = :t");
        q.bind("t", table);
        q.open();
        root = q.asInteger("r");
        kv::Query s(db);
        s.addSql("PRAGMA page_size");
        s.open();
        pageSize = s.value(0).toInt();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(root - 1) * pageSize);
    f.write(QByteArray(pageSize, '\xff'));
}

} // namespace

TEST_F(DbTest, FailuresOfTheFileAreSaidInRussianWithTheFileAndWhatToDo)
{
    db->exec("insert into main (Nom, Nam) values (1, 'Школа')");
    struct Case {
        const char* what;
        std::function<QString()> fail; // the message of the failure
        QString expected;
    };
    const QString file = native(path);
    const Case cases[] = {
        {"in use by another program",
         [&] {
             kv::Database other(path);
             other.exec("BEGIN EXCLUSIVE");
             sqlite3_busy_timeout(db->handle(), 0);
             const QString m = errorOf([&] { db->exec("insert into main (Nom) values (2)"); });
             other.exec("ROLLBACK");
             sqlite3_busy_timeout(db->handle(), 5000);
             return m;
         },
         "База данных " + file + " занята другой программой.\rЗакройте программу, которая ее использует, и повторите действие"},
        {"disk full",
         [&] {
             kv::Query count(*db);
             count.addSql("PRAGMA page_count");
             count.open();
             db->exec(QString("PRAGMA max_page_count = %1").arg(count.value(0).toInt()));
             const QString m = errorOf([&] { db->exec("insert into main (Nam) select zeroblob(100000)"); });
             db->exec("PRAGMA max_page_count = 1073741823");
             return m;
         },
         "Нет места на диске для записи базы данных " + file + ".\rОсвободите место на диске и повторите действие"},
        {"read-only",
         [&] {
             sqlite3* h = nullptr;
             sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
             sqlite3_exec(h, "insert into main (Nom) values (3)", nullptr, nullptr, nullptr);
             const QString m = kv::dbi::errorMessage(h, sqlite3_extended_errcode(h));
             sqlite3_close(h);
             return m;
         },
         "База данных " + file + " открыта только для чтения, изменения не сохраняются.\r"
         "Разрешите запись в файл базы данных и его папку и запустите программу заново"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fail(), c.expected);
    }
}

TEST(DatabaseFile, EmptyForeignAndDamagedFilesAreNamedAsSuch)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.sqlite"), foreign = dir.filePath("foreign.sqlite"),
                  damaged = dir.filePath("damaged.sqlite");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    {
        auto db = kv::Database::create(damaged);
        db->createTable(mainDef());
        db->exec("insert into main (Nom, Nam) values (1, 'Школа')");
    }
    EXPECT_EQ(kv::Database(damaged).quickCheck(), "");
    spoilTable(damaged, "main");

    EXPECT_EQ(errorOf([&] { kv::Database db(empty); }),
              "Файл базы данных " + native(empty) + " пуст или поврежден.\rВосстановите его из архива");
    EXPECT_EQ(errorOf([&] { kv::Database db(foreign); }),
              "База данных " + native(foreign) + " повреждена.\rВосстановите ее из архива");
    kv::Database db(damaged);
    EXPECT_FALSE(db.quickCheck().isEmpty());
    kv::Query q(db);
    q.addSql("select * from main");
    EXPECT_EQ(errorOf([&] { q.open(); }), "База данных " + native(damaged) + " повреждена.\rВосстановите ее из архива");
}

// The start's check of a large file reads each table's root page and the pages down
// to its first row, all in one read transaction that it ends: damage there is found,
// for a table the program knows (a table object of that name) and for any other.
TEST(DatabaseFile, TheRootCheckFindsADamagedRootOrFirstLeafPage)
{
    for (const bool root : {true, false})
    for (const bool known : {true, false}) {
        SCOPED_TRACE(std::string(root ? "root page" : "first leaf page") + (known ? ", known table" : ""));
        auto tableOf = [known](kv::Database& db) {
            return known ? std::make_unique<kv::Table>(db, mainDef()) : std::unique_ptr<kv::Table>();
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("large.sqlite");
        {
            auto db = kv::Database::create(path);
            db->createTable(mainDef());
            db->exec("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 2000) "
                     "INSERT INTO main (Nom, Nam) SELECT v, 'Объект № ' || v || ' (ул. Ленина)' FROM n");
            const auto table = tableOf(*db);
            EXPECT_EQ(db->rootCheck(), "");
            EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
        }
        int pageSize = 0, page = 0;
        {
            sqlite3* h = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "select rootpage, (select page_size from pragma_page_size) from sqlite_master "
                                  "where name = 'main'", -1, &st, nullptr);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            page = sqlite3_column_int(st, 0);
            pageSize = sqlite3_column_int(st, 1);
            sqlite3_finalize(st);
            sqlite3_close(h);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        if (!root) {
            // The root is an interior page: its first cell's left child leads to the first row.
            f.seek(qint64(page - 1) * pageSize);
            const QByteArray head = f.read(pageSize);
            ASSERT_EQ(head.at(0), char(0x05));
            const int cell = (uchar(head.at(12)) << 8) | uchar(head.at(13));
            page = int((uint(uchar(head.at(cell))) << 24) | (uint(uchar(head.at(cell + 1))) << 16)
                       | (uint(uchar(head.at(cell + 2))) << 8) | uint(uchar(head.at(cell + 3))));
            ASSERT_GT(page, 1);
        }
        f.seek(qint64(page - 1) * pageSize);
        f.write(QByteArray(pageSize, '\xff'));
        f.close();
        kv::Database db(path);
        const auto table = tableOf(db);
        EXPECT_NE(db.rootCheck(), "");
        EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
    }
}
