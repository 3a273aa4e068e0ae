#include "db_fixture.h"
#include "platform/db/sqlite_util.h"

using namespace kv;
using kvtest::DbTest;
using kvtest::errorOf;

namespace {

class QueryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        main = std::make_unique<Table>(*db, kvtest::mainDef());
        main->open();
        int nom = 0;
        for (const char* nam : {"дом", "Яма", "Дом", "апрель", "Дом", "Береза"})
            add(*main, {++nom, QString::fromUtf8(nam), 0});
    }

    static QStringList column(Query& q, const QString& name)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString(name);
        return out;
    }

    // What the program's local SQL lists as the object names: "select distinct nam".
    static QStringList distinctNames(Database& db)
    {
        Query q(db);
        q.addSql("select distinct nam");
        q.addSql("FROM \":ZBQ:main.db\"");
        q.open();
        return column(q, "nam");
    }

    std::unique_ptr<Table> main;
};

TEST_F(QueryTest, DistinctNamesComeInCollationOrder)
{
    Query q(*db);
    q.addSql("select distinct nam");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.open();
    EXPECT_EQ(column(q, "NAM"), (QStringList{"апрель", "Береза", "Дом", "дом", "Яма"}));
}

// SQLite's order of texts is the program's own comparison, whatever the texts hold:
// Cyrillic and Latin case, ё, equal beginnings, one text the start of the other,
// characters beyond the basic plane, a byte-order mark and bytes that are not UTF-8.
TEST_F(QueryTest, DatabaseCollationAgreesWithTheProgramsComparison)
{
    const std::vector<QByteArray> texts = {
        "", "a", "A", "ab", "aB", "Ab", "a b", "Дом", "дом", "ДОМ", "Дома", "дома", "Дом 2", "Дом2", "Дoм",
        "ёлка", "Ёлка", "елка", "Ель", "яма", "Яма", "Школа № 12", "Школа № 15", "школа № 12", "Школа №12",
        "Ǆ", "ǅ", "ǆ", "ß", "ẞ", "Σ", "ς", "σ", "ǅa", "\xef\xbb\xbfДом", "\xef\xbf\xbe", "Дом\xf0\x9f\x8f\xa0",
        "Дом\xf0\x90\x90\x80", "Дом\xf0\x90\x90\xa8", "Дом\xd0", "Дом\xff", "a\xc0\x80", "a\xed\xa0\x80"};
    for (const QByteArray& a : texts)
        for (const QByteArray& b : texts) {
            Query q(*db);
            q.addSql("select case when cast(:a as text) = cast(:b as text) collate KV then 0"
                     " when cast(:a as text) < cast(:b as text) collate KV then -1 else 1 end as c");
            q.bind("a", a); // cast to text, the bytes reach the collation as they are
            q.bind("b", b);
            q.open();
            const int expected = dbi::kvCompare(QString::fromUtf8(a), QString::fromUtf8(b));
            EXPECT_EQ(q.value(0).toInt(), expected) << a.toHex().toStdString() << " " << b.toHex().toStdString();
        }
}

// The list read straight from SQLite is the distinct select's, also for empty names,
// names only a stored null or a blob gives, and names differing in case or length.
TEST_F(QueryTest, DistinctTextsListWhatTheDistinctSelectLists)
{
    db->exec("insert into main (Nom, Nam) values (7, NULL), (8, ''), (9, NULL), (10, x'446f6d'), (11, 'Дома'),"
             " (12, 'a'), (13, 'A'), (14, 'a'), (15, x'446f6d')");
    const QStringList distinct = distinctNames(*db);
    EXPECT_EQ(distinct.size(), 11);
    EXPECT_EQ(db->distinctTexts("main", "Nam"), distinct);
}

// A distinct list of several columns is ordered by each in turn; a faulty one is
// refused with the same words as without the distinct.
TEST_F(QueryTest, DistinctListsOfSeveralColumnsAndFaultyOnes)
{
    Query q(*db);
    q.addSql("select distinct nam, 6 - nom as k");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.asString("nam") + "/" + q.asString("k");
    EXPECT_EQ(rows, (QStringList{"апрель/2", "Береза/0", "Дом/1", "Дом/3", "дом/5", "Яма/4"}));

    for (const char* faulty : {"nowhere from main", "nam from nowhere", "nam from main where", "nam, nowhere from main"}) {
        Query plain(*db), distinct(*db);
        plain.addSql(QStringLiteral("select ") + faulty);
        distinct.addSql(QStringLiteral("select distinct ") + faulty);
        const QString error = errorOf([&] { plain.open(); });
        EXPECT_FALSE(error.isEmpty()) << faulty;
        EXPECT_EQ(errorOf([&] { distinct.open(); }), error) << faulty;
    }
}

// Read a piece at a time, the list is the distinct select's whatever the size of a
// piece: equal names and runs of nulls longer than a piece across the pieces' ends.
// Each piece reads the names as they stand: one written past the last name read is
// listed, one before it not (the list already went past it).
TEST_F(QueryTest, DistinctTextsReadInPiecesListWhatTheDistinctSelectLists)
{
    db->exec("insert into main (Nom, Nam) values (7, NULL), (8, ''), (9, NULL), (10, x'446f6d'), (11, 'Дома'),"
             " (12, 'a'), (13, 'A'), (14, 'a'), (15, x'446f6d'), (16, NULL), (17, 'a'), (18, 'Дом'), (19, 'Дом')");
    const QStringList distinct = distinctNames(*db);
    ASSERT_EQ(distinct.size(), 11);
    for (const int piece : {1, 2, 3, 4, 5, 100}) {
        SCOPED_TRACE(piece);
        DistinctTextReader reader("main", "Nam");
        QStringList read;
        int pieces = 0;
        while (reader.read(*db, piece, read))
            ASSERT_LT(++pieces, 30);
        EXPECT_TRUE(reader.done());
        EXPECT_EQ(read, distinct);
        EXPECT_FALSE(reader.read(*db, piece, read));
        EXPECT_EQ(read, distinct);
    }

    DistinctTextReader reader("main", "Nam");
    QStringList read;
    ASSERT_TRUE(reader.read(*db, 10, read)); // three nulls, "", "A", three "a", "апрель", "Береза"
    ASSERT_EQ(read.last(), "Береза");
    db->exec("insert into main (Nom, Nam) values (20, 'Б'), (21, 'Вяз'), (22, 'Береза')");
    while (reader.read(*db, 2, read)) {
    }
    QStringList expected = distinct;
    expected.insert(expected.indexOf("Дом"), "Вяз");
    EXPECT_EQ(read, expected);
}

TEST_F(QueryTest, FileNamesThroughTheAliasBecomeTableNames)
{
    Table cat(*db, kvtest::catDef());
    cat.open();
    add(cat, {QStringLiteral("Школы"), 1000.0, 2});
    add(cat, {QStringLiteral("Больницы"), 500.0, 3});

    struct Case {
        QStringList lines;
        QStringList expected;
    };
    const Case cases[] = {
        {{"select * from \":ZBQ:main.db\"", "where nom > :n", "order by nom"}, {"Дом", "апрель", "Дом", "Береза"}},
        {{"SELECT nam FROM :ZBQ:MAIN.DB WHERE nom > :n ORDER BY nom DESC;"}, {"Береза", "Дом", "апрель", "Дом"}},
        {{"select nam from main.db where (nom>:n) and (nam=:t)"}, {"Дом", "Дом"}},
        {{"select tip as nam from \":ZBQ:tpub.DB\" where vol >= :v"}, {"Школы"}},
        {{"select nam from main where nam = ':n' or nom = :n"}, {"Яма"}}, // a literal is left as it is
    };
    for (const Case& c : cases) {
        Query q(*db);
        for (const QString& l : c.lines)
            q.addSql(l);
        q.bind("n", 2);
        q.bind(":t", QStringLiteral("Дом"));
        q.bind("v", 1000);
        q.open();
        EXPECT_EQ(column(q, "nam"), c.expected) << c.lines.join(' ').toStdString();
    }
}

TEST_F(QueryTest, ValuesAndErrors)
{
    Query q(*db);
    q.addSql("select count(*) as n, sum(nom) / 4.0 as s, max(nam) as m from \":ZBQ:main.db\" where nom < :k");
    q.bind("k", 100);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asInteger("N"), 6);
    EXPECT_EQ(q.asString("s"), "5,25");
    EXPECT_EQ(q.asFloat("s"), 5.25);
    EXPECT_EQ(q.asString("m"), "Яма");
    EXPECT_EQ(q.value(0).toInt(), 6);
    EXPECT_EQ(errorOf([&] { q.value("zz"); }), "Поле 'zz' не найдено в запросе");

    Query bad(*db);
    bad.addSql("select * from nowhere");
    EXPECT_EQ(errorOf([&] { bad.open(); }), "no such table: nowhere");
    Query unbound(*db);
    unbound.addSql("select * from main where nom = :x");
    EXPECT_EQ(errorOf([&] { unbound.open(); }), "Не задано значение параметра 'x'");

    // A value is never spliced into the text.
    Query inj(*db);
    inj.addSql("select count(*) as n from main where nam = :t");
    inj.bind("t", QStringLiteral("x' or '1'='1"));
    inj.open();
    EXPECT_EQ(inj.asInteger("n"), 0);
}

TEST_F(QueryTest, TransactionRollbackLeavesNoRowAndTablesReRead)
{
    main->last();
    {
        Transaction outer(*db);
        add(*main, {7, QStringLiteral("Новый"), 0});
        {
            Transaction inner(*db);
            EXPECT_EQ(db->transactionDepth(), 2);
            add(*main, {8, QStringLiteral("Вложенный"), 0});
            main->edit();
            main->field("Soot").setInteger(5); // an edit begun inside is dropped
        } // rolled back
        EXPECT_EQ(main->state(), TableState::Browse);
        EXPECT_EQ(main->recordCount(), 7);
        {
            Transaction inner(*db);
            add(*main, {9, QStringLiteral("Второй"), 0});
            inner.commit();
        }
        EXPECT_EQ(main->recordCount(), 8);
        outer.commit();
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(main->recordCount(), 8);

    {
        Transaction t(*db);
        main->first();
        main->deleteRecord();
        add(*main, {10, QStringLiteral("Пропавший"), 0});
        EXPECT_EQ(main->field("Nom").asInteger(), 10);
    }
    // The view is read again right away: every row back, none of the new one.
    EXPECT_EQ(main->recordCount(), 8);
    EXPECT_FALSE(main->locate("Nom", {10}));
    EXPECT_TRUE(main->locate("Nom", {1}));
    Query q(*db);
    q.addSql("select count(*) as n from main where nom in (1, 10)");
    q.open();
    EXPECT_EQ(q.asInteger("n"), 1);
}

} // namespace

namespace {

// A figure read from the database is read again only once a table it reads was
// written: by a post, a delete, a statement, a rollback, or when another key or
// another database is asked; a write to any other table leaves it as read.
TEST_F(QueryTest, AStoredReadIsReadAgainOnlyOnceItsTableWasWritten)
{
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    add(rows, {1, 5, 2.5});
    StoredRead stored(QStringList{"gvsd"});
    const auto read = [&](Database& base, int soot) {
        return stored.read(base, QString::number(soot), [&base, soot] {
            Query q(base);
            q.addSql("select Nom, Kn from gvsd where Soot = :soot order by rowid");
            q.bind("soot", soot);
            q.open();
            QStringList out;
            for (q.first(); !q.eof(); q.next())
                out << q.asString("Nom") + ":" + q.asString("Kn");
            return out.join(";");
        });
    };
    EXPECT_EQ(read(*db, 5), "1:2,5");
    EXPECT_EQ(stored.reads(), 1);

    struct Case {
        const char* what;
        std::function<void()> act;
        bool readAgain;
        const char* text; // what is read for object 5 afterwards
    };
    const std::vector<Case> cases{
        {"asked again", [] {}, false, "1:2,5"},
        {"another table posted", [&] { add(*main, {7, QStringLiteral("Новый"), 5}); }, false, "1:2,5"},
        {"a row posted", [&] { add(rows, {2, 5, 4}); }, true, "1:2,5;2:4"},
        {"a row of another object posted", [&] { add(rows, {1, 6, 9}); }, true, "1:2,5;2:4"},
        {"a row edited",
         [&] {
             ASSERT_TRUE(rows.locate("Nom;Soot", {2, 5}, false));
             rows.edit();
             rows.field("Kn").setFloat(4.5);
             rows.post();
         },
         true, "1:2,5;2:4,5"},
        {"an edit not posted", [&] {
             rows.edit();
             rows.field("Kn").setFloat(8);
         }, false, "1:2,5;2:4,5"},
        {"the edit cancelled", [&] { rows.cancel(); }, false, "1:2,5;2:4,5"},
        {"a row deleted",
         [&] {
             ASSERT_TRUE(rows.locate("Nom;Soot", {2, 5}, false));
             rows.deleteRecord();
         },
         true, "1:2,5"},
        {"a statement", [&] { db->exec("update gvsd set Kn = 3 where Nom = 1 and Soot = 5"); }, true, "1:3"},
        {"a write rolled back",
         [&] {
             Transaction t(*db);
             db->exec("update gvsd set Kn = 11 where Soot = 5");
         },
         true, "1:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = stored.reads();
        c.act();
        EXPECT_EQ(read(*db, 5), c.text);
        EXPECT_EQ(stored.reads() - before, c.readAgain ? 1 : 0);
        EXPECT_EQ(read(*db, 5), c.text);
        EXPECT_EQ(stored.reads() - before, c.readAgain ? 1 : 0) << "read once, then kept";
    }

    // Another key is read; the first read again when asked back only if written since.
    int before = stored.reads();
    EXPECT_EQ(read(*db, 6), "1:9");
    EXPECT_EQ(stored.reads() - before, 1);

    // Another database holding other rows under the same counts is never taken for this one.
    QTemporaryDir otherDir;
    auto other = Database::create(otherDir.filePath("other.sqlite"));
    other->createTable(kvtest::rowsDef());
    before = stored.reads();
    EXPECT_EQ(read(*other, 6), "");
    EXPECT_EQ(stored.reads() - before, 1);
}

} // namespace
