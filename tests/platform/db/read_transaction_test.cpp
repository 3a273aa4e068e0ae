// One read transaction over a stretch of reads: it holds the file while it reads,
// and lets go before anything is written, on any way out and before an event loop
// waits, so nothing written or read later differs from a run without it.
#include "db_fixture.h"

#include <QCoreApplication>
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <sqlite3.h>

using namespace kv;
using kvtest::DbTest;

namespace {

class ReadTransactionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        main = std::make_unique<Table>(*db, kvtest::mainDef());
        main->open();
        add(*main, {1, QStringLiteral("Дом"), 0});
    }

    // Whether a second connection, waiting for nobody, can write to the file now.
    bool othersCanWrite() const
    {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        const bool ok = sqlite3_exec(h, "UPDATE main SET Soot = Soot", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(h);
        return ok;
    }

    bool inTransaction() const { return sqlite3_get_autocommit(db->handle()) == 0; }

    std::unique_ptr<Table> main;
};

TEST_F(ReadTransactionTest, HoldsTheFileWhileReadingAndLetsGoAtTheEndOrOnAnException)
{
    {
        ReadTransaction reads(*db);
        EXPECT_TRUE(reads.holding());
        Query q(*db);
        q.addSql(QStringLiteral("select count(*) as n from main"));
        q.open();
        EXPECT_EQ(q.asInteger(QStringLiteral("n")), 1);
        EXPECT_TRUE(inTransaction());
        EXPECT_FALSE(othersCanWrite()); // one shared lock over every read
        reads.end();
        EXPECT_FALSE(reads.holding());
        EXPECT_FALSE(inTransaction());
        EXPECT_TRUE(othersCanWrite());
        reads.end(); // twice: nothing more
    }
    try {
        ReadTransaction reads(*db);
        main->refresh();
        throw ProgramError(QStringLiteral("сбой"));
    } catch (const ProgramError&) {
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_TRUE(othersCanWrite());
}

TEST_F(ReadTransactionTest, AWriteOrATransactionEndsItFirstAndCommitsOnItsOwn)
{
    {
        ReadTransaction reads(*db);
        main->refresh();
        add(*main, {2, QStringLiteral("Школа"), 0}); // a posted row
        EXPECT_FALSE(reads.holding());
        EXPECT_FALSE(inTransaction());
        EXPECT_TRUE(othersCanWrite()); // the row is in the file already
        main->refresh();
        EXPECT_FALSE(inTransaction()); // and the reads after it run as without the guard
    }
    {
        ReadTransaction reads(*db);
        main->refresh();
        db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS main_soot ON main (Soot)"));
        EXPECT_FALSE(reads.holding());
    }
    {
        ReadTransaction reads(*db);
        main->refresh();
        {
            Transaction t(*db);
            EXPECT_FALSE(reads.holding());
            add(*main, {3, QStringLiteral("Сад"), 0});
        } // rolled back as always
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(main->recordCount(), 2);
        Transaction t(*db);
        add(*main, {3, QStringLiteral("Сад"), 0});
        t.commit();
        EXPECT_FALSE(inTransaction());
    }
    EXPECT_EQ(main->recordCount(), 3);
    // Inside a transaction already open it begins nothing and ends nothing.
    Transaction outer(*db);
    {
        ReadTransaction reads(*db);
        EXPECT_FALSE(reads.holding());
    }
    EXPECT_TRUE(inTransaction());
    add(*main, {4, QStringLiteral("Парк"), 0});
    outer.commit();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(main->recordCount(), 4);
}

TEST_F(ReadTransactionTest, AnEventLoopAboutToWaitEndsIt)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    ReadTransaction reads(*db);
    main->refresh();
    ASSERT_TRUE(reads.holding());
    // The loop is left the first time it is about to wait (the user could act then),
    // however soon or late that comes; the timer only ends a run where it never does.
    QEventLoop loop;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    const auto blocked = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop,
                                          [&loop] { loop.quit(); });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(blocked);
    EXPECT_FALSE(reads.holding());
    EXPECT_FALSE(inTransaction());
    EXPECT_TRUE(othersCanWrite());
}

} // namespace
