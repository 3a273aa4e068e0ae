#include "db_fixture.h"
#include "platform/db/sqlite_util.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

using namespace kv;
using kvtest::DbTest;
using kvtest::errorOf;

namespace {

class TableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        main = std::make_unique<Table>(*db, kvtest::mainDef());
        main->open();
        // Insertion order on purpose: "Дом 2" comes before "Дом".
        add(*main, {1, QStringLiteral("Дом 2"), 10});
        add(*main, {2, QStringLiteral("Дом"), 20});
        add(*main, {3, QStringLiteral("дом"), 30});
        add(*main, {4, QStringLiteral("Школа"), 40});
    }

    std::vector<QString> names(Table& t, const QString& field = QStringLiteral("Nam"))
    {
        std::vector<QString> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.field(field).asString());
        return out;
    }

    std::unique_ptr<Table> main;
};

TEST_F(TableTest, LocateFollowsPartialKeyRules)
{
    struct Case {
        const char* fields;
        QVariantList values;
        bool partial;
        bool found;
        int nom; // current Nom afterwards
    };
    const Case cases[] = {
        {"Nam", {QStringLiteral("Дом")}, true, true, 1},     // a prefix of the first row in table order
        {"Nam", {QStringLiteral("дом")}, true, true, 3},     // case-sensitive
        {"Nam", {QStringLiteral("Шк")}, true, true, 4},
        {"Nam", {QStringLiteral("Дом")}, false, true, 2},    // whole value
        {"Nam", {QStringLiteral("Больница")}, true, false, 4}, // a miss keeps the current record
        {"nom;soot", {3, 30}, true, true, 3},                 // several fields, names without case
        {"nom;soot", {3, 31}, true, false, 4},
        {"Nom", {QStringLiteral("2")}, true, true, 2},        // number field given as text
        {"Soot", {20.0}, true, true, 2},
        {"Nom", {QStringLiteral("2,5")}, true, false, 4},     // numbers match exactly
    };
    for (const Case& c : cases) {
        main->last();
        EXPECT_EQ(main->locate(QString::fromLatin1(c.fields), c.values, c.partial), c.found) << c.fields;
        EXPECT_EQ(main->field("Nom").asInteger(), c.nom) << c.fields << " " << c.values[0].toString().toStdString();
    }
    EXPECT_EQ(errorOf([&] { main->locate("Nam;Xyz", {1, 2}); }), "Поле 'Xyz' не найдено в таблице main");
}

TEST_F(TableTest, TableOrderIsInsertionWithoutKeyAndCollationWithKey)
{
    EXPECT_EQ(names(*main), (std::vector<QString>{"Дом 2", "Дом", "дом", "Школа"}));

    // Rows added while the table is open join its cached view at their key position;
    // reading the table afresh must give the same order.
    Table cat(*db, kvtest::catDef());
    cat.open();
    cat.setIndexName("ng"); // Nos, Vol; then the primary key
    const std::vector<std::tuple<QVariant, double, int>> rows = {
        {"б", 1.0, 2}, {"Яма", 2.0, 1}, {"А", 1.0, 1}, {"Б", 5.0, 1}, {"а", 1.0, 3}, {"ёлка", 1.0, 2}, {QVariant(), 0.5, 3}};
    for (const auto& [tip, vol, nos] : rows)
        add(cat, {tip, vol, nos});
    const std::vector<QString> byIndex{"А", "Яма", "Б", "б", "ёлка", "", "а"};
    EXPECT_EQ(names(cat, "Tip"), byIndex);
    cat.close();
    cat.open();
    EXPECT_EQ(names(cat, "Tip"), byIndex);

    cat.setIndexName("");
    const std::vector<QString> byKey{"", "А", "а", "Б", "б", "Яма", "ёлка"};
    EXPECT_EQ(names(cat, "Tip"), byKey);
    // A new row shows at its key position, and the table stays on it.
    add(cat, {QStringLiteral("Аб"), 1.0, 1});
    EXPECT_EQ(cat.recNo(), 4);
    EXPECT_EQ(cat.field("Tip").asString(), "Аб");
    cat.last();
    cat.edit();
    cat.field("Tip").setString("аа"); // a changed key moves the row
    cat.post();
    EXPECT_EQ(cat.recNo(), 4);
    const std::vector<QString> after{"", "А", "а", "аа", "Аб", "Б", "б", "Яма"};
    EXPECT_EQ(names(cat, "Tip"), after);
    cat.close();
    cat.open();
    EXPECT_EQ(names(cat, "Tip"), after);
}

TEST_F(TableTest, FindKeyOnPrimaryAndNamedIndex)
{
    Table cat(*db, kvtest::catDef());
    cat.open();
    add(cat, {QStringLiteral("Школы"), 5000.0, 2});
    add(cat, {QStringLiteral("Школы"), 1000.0, 2});
    add(cat, {QStringLiteral("Больницы"), 1000.0, 3});
    add(cat, {QStringLiteral("Детские сады"), 2500.0, 1});

    struct Case {
        QString index;
        QVariantList key;
        bool found;
        QString tip; // current row afterwards
        double vol;
    };
    const Case cases[] = {
        {"", {QStringLiteral("Школы"), 1000.0}, true, "Школы", 1000},
        {"", {QStringLiteral("Школы")}, true, "Школы", 1000},             // leading field only: first in key order
        {"", {QStringLiteral("Шк"), 1000.0}, false, "Детские сады", 2500}, // exact, not a prefix
        {"", {QStringLiteral("школы"), 1000.0}, false, "Детские сады", 2500},
        {"ng", {3, 1000.0}, true, "Больницы", 1000},
        {"NG", {2, QStringLiteral("5000")}, true, "Школы", 5000},        // text for a number key
        {"ng", {2, 4999.0}, false, "Детские сады", 2500},
    };
    for (const Case& c : cases) {
        cat.setIndexName(c.index);
        cat.locate("Tip", {QStringLiteral("Детские")});
        EXPECT_EQ(cat.findKey(c.key), c.found) << c.index.toStdString() << c.key[0].toString().toStdString();
        EXPECT_EQ(cat.field("Tip").asString(), c.tip);
        EXPECT_EQ(cat.field("Vol").asFloat(), c.vol);
    }

    cat.setIndexName("");
    EXPECT_TRUE(cat.findNearest({QStringLiteral("В")}));
    EXPECT_EQ(cat.field("Tip").asString(), "Детские сады");
    EXPECT_TRUE(cat.findNearest({QStringLiteral("Школы"), 2000.0}));
    EXPECT_EQ(cat.field("Vol").asFloat(), 5000);
    EXPECT_TRUE(cat.findNearest({QStringLiteral("Я")})); // past the end: the last row
    EXPECT_EQ(cat.recNo(), 4);

    EXPECT_EQ(errorOf([&] { cat.setIndexName("zz"); }), "Индекс 'zz' не найден в таблице trub");
    EXPECT_EQ(errorOf([&] { main->findKey({1}); }), "Таблица main не имеет ключа для поиска");
}

TEST_F(TableTest, FilterIsAskedForEveryRowWhenTheViewIsRead)
{
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    for (int soot : {1, 2, 1, 3, 1})
        add(rows, {rows.recordCount() + 1, soot, 2.4});

    int object = 1;
    int asked = 0;
    rows.setOnFilterRecord([&](Table& t, bool& accept) {
        ++asked;
        accept = t.field("Soot").asInteger() == object; // the candidate row is shown to the filter
    });
    rows.setFiltered(true);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.field("Nom").asInteger(), 1);

    object = 2; // not seen until the view is read again
    rows.next();
    EXPECT_EQ(rows.field("Nom").asInteger(), 3);
    rows.first();
    EXPECT_EQ(rows.field("Nom").asInteger(), 2);
    EXPECT_EQ(rows.recordCount(), 1);

    object = 1;
    rows.refresh(); // the current row is no longer seen: the next seen row
    EXPECT_EQ(rows.field("Nom").asInteger(), 3);

    // An edit request on an empty view starts a new row.
    object = 7;
    EXPECT_EQ(rows.recordCount(), 0);
    EXPECT_TRUE(rows.eof() && rows.bof() && rows.isEmpty());
    rows.edit();
    EXPECT_EQ(rows.state(), TableState::Insert);
    rows.field("Soot").setInteger(7);
    rows.field("Kn").setString("2,4");
    rows.post();
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field("Kn").asFloat(), 2.4);

    // A posted row the filter hides: the table stands on the nearest seen row.
    object = 1;
    rows.first();
    rows.edit();
    rows.field("Soot").setInteger(9);
    rows.post();
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.field("Nom").asInteger(), 3);

    rows.setFiltered(false);
    EXPECT_EQ(rows.recordCount(), 6);
}

TEST_F(TableTest, DeleteMovesToTheNextRowOrThePreviousAtTheEnd)
{
    struct Case {
        int at;       // Nom deleted
        int then;     // Nom current afterwards
        int count;
    };
    for (const Case& c : {Case{2, 3, 3}, Case{4, 3, 2}, Case{1, 3, 1}, Case{3, 0, 0}}) {
        ASSERT_TRUE(main->locate("Nom", {c.at}));
        main->deleteRecord();
        EXPECT_EQ(main->field("Nom").asInteger(), c.then) << c.at;
        EXPECT_EQ(main->recordCount(), c.count);
    }
    EXPECT_TRUE(main->isEmpty());
    EXPECT_EQ(errorOf([&] { main->deleteRecord(); }), "Таблица main пуста: нечего удалять");
}

TEST_F(TableTest, TextIsCutByCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units, one character
    struct Case {
        QString in;
        QString stored;
    };
    const Case cases[] = {
        {QString(60, QChar(0x0436)), QString(50, QChar(0x0436))}, // 60 "ж": 120 bytes in UTF-8
        {QString(49, QChar(0x044F)) + emoji + "x", QString(49, QChar(0x044F)) + emoji},
        {"", ""},
    };
    for (const Case& c : cases) {
        main->first();
        main->edit();
        main->field("Nam").setString(c.in);
        main->post();
        EXPECT_EQ(main->field("Nam").asString(), c.stored);
        Query q(*db);
        q.addSql("select length(nam) as n, nam from main where nom = 1");
        q.open();
        EXPECT_EQ(q.asInteger("n"), c.stored.isEmpty() ? 0 : 50);
    }
    EXPECT_TRUE(main->field("Nam").isNull()); // an empty text is an empty field
}

TEST_F(TableTest, FieldConversionsAndEditState)
{
    Table cat(*db, kvtest::catDef());
    cat.open();
    EXPECT_EQ(errorOf([&] { cat.field("Vol").setFloat(1); }), "Таблица trub не в режиме редактирования");
    EXPECT_EQ(errorOf([&] { cat.field("Xyz"); }), "Поле 'Xyz' не найдено в таблице trub");

    cat.insert();
    cat.field("Tip").setString("А");
    cat.field("Vol").setString("1234,5");
    cat.field("Nos").setFloat(2.5); // rounded half to even
    cat.post();
    EXPECT_EQ(cat.field("Vol").asString(), "1234,5");
    EXPECT_EQ(cat.field("Vol").asInteger(), 1234);
    EXPECT_EQ(cat.field("Nos").asInteger(), 2);
    EXPECT_EQ(cat.field("Vol").value().toDouble(), 1234.5);

    cat.edit();
    cat.field("Vol").setFloat(3.5);
    EXPECT_EQ(cat.field("Vol").asInteger(), 4);
    cat.field("Vol").setString("");
    EXPECT_TRUE(cat.field("Vol").isNull());
    EXPECT_EQ(cat.field("Vol").asFloat(), 0);
    EXPECT_EQ(cat.field("Vol").asString(), "");
    EXPECT_EQ(errorOf([&] { cat.field("Nos").setInteger(40000); }),
              "Значение 40000 вне допустимого диапазона поля Nos (от -32768 до 32767)");
    EXPECT_EQ(errorOf([&] { cat.field("Vol").setString("1.5"); }), "'1.5' не является правильным числом");
    EXPECT_EQ(errorOf([&] { cat.field("Vol").setFloat(std::nan("")); }), "Недопустимое значение поля Vol");
    cat.cancel();
    EXPECT_EQ(cat.field("Vol").asFloat(), 1234.5);
}

TEST_F(TableTest, MovingWhileEditingPostsTheChange)
{
    main->first();
    main->edit();
    main->field("Soot").setInteger(11);
    main->next(); // posts, then moves
    EXPECT_EQ(main->state(), TableState::Browse);
    EXPECT_EQ(main->field("Nom").asInteger(), 2);
    main->first();
    EXPECT_EQ(main->field("Soot").asInteger(), 11);

    main->insert(); // untouched: dropped by the move
    main->last();
    EXPECT_EQ(main->recordCount(), 4);
}

TEST_F(TableTest, DuplicateKeyKeepsTheEditState)
{
    Table cat(*db, kvtest::catDef());
    cat.open();
    add(cat, {QStringLiteral("Школы"), 1000.0, 2});
    add(cat, {QStringLiteral("школы"), 1000.0, 2}); // differs in case: another key
    cat.insert();
    cat.field("Tip").setString("Школы");
    cat.field("Vol").setFloat(1000);
    EXPECT_EQ(errorOf([&] { cat.post(); }), "Нарушение ключа");
    EXPECT_EQ(cat.state(), TableState::Insert);
    cat.field("Vol").setFloat(2000); // corrected, it posts
    cat.post();
    EXPECT_EQ(cat.recordCount(), 3);
}

TEST_F(TableTest, NavigationFlagsAndListeners)
{
    int notified = 0;
    const int id = main->addListener([&] { ++notified; });
    main->first();
    EXPECT_TRUE(main->bof());
    EXPECT_FALSE(main->eof());
    main->prior();
    EXPECT_TRUE(main->bof());
    main->last();
    EXPECT_TRUE(main->eof());
    EXPECT_EQ(main->recNo(), 4);
    main->next();
    EXPECT_TRUE(main->eof());
    EXPECT_EQ(main->field("Nom").asInteger(), 4);
    EXPECT_EQ(notified, 2); // first and last moved; prior and next at the ends did not
    main->removeListener(id);
    main->first();
    EXPECT_EQ(notified, 2);

    main->close();
    EXPECT_FALSE(main->active());
    EXPECT_TRUE(main->field("Nom").isNull());
    EXPECT_EQ(errorOf([&] { main->first(); }), "Таблица main закрыта");
}

TEST_F(TableTest, MemoIsReadWhenAsked)
{
    Table vin(*db, kvtest::memoDef());
    vin.open();
    QByteArray picture(100000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    add(vin, {1, picture});
    add(vin, {2, QVariant()});
    vin.first();
    EXPECT_FALSE(vin.field("Vin").isNull());
    EXPECT_EQ(vin.field("Vin").asBytes(), picture);
    vin.next();
    EXPECT_TRUE(vin.field("Vin").isNull());
}

TEST_F(TableTest, WritesThroughSqlAreSeenWhenTheViewIsRead)
{
    main->locate("Nom", {2});
    Query q(*db);
    q.addSql("update main set soot = :s where nom = :n");
    q.bind("s", 77);
    q.bind("n", 2);
    EXPECT_EQ(q.execSql(), 1);
    main->refresh();
    EXPECT_EQ(main->field("Soot").asInteger(), 77);

    Query del(*db);
    del.addSql("delete from main"); // every row: must not slip past the change counter
    del.execSql();
    main->first();
    EXPECT_TRUE(main->isEmpty());
}

// A table opened over stored rows stands on the first of them, whatever is asked first.
TEST_F(TableTest, FreshlyOpenedTableStandsOnTheFirstRow)
{
    struct Case {
        const char* what;
        std::function<void(Table&)> act;
        int nom;   // current Nom afterwards
        int count; // rows afterwards
    };
    const Case cases[] = {
        {"field read", [](Table&) {}, 1, 4},
        {"next", [](Table& t) { t.next(); }, 2, 4},
        {"prior", [](Table& t) { t.prior(); EXPECT_TRUE(t.bof()); }, 1, 4},
        {"flags", [](Table& t) { EXPECT_TRUE(t.bof()); EXPECT_FALSE(t.eof()); EXPECT_FALSE(t.isEmpty()); }, 1, 4},
        {"position", [](Table& t) { EXPECT_EQ(t.recNo(), 1); EXPECT_NE(t.currentRowId(), 0); }, 1, 4},
        {"edit", [](Table& t) { t.edit(); EXPECT_EQ(t.state(), TableState::Edit); t.field("Soot").setInteger(5); t.post(); }, 1, 4},
        {"delete", [](Table& t) { t.deleteRecord(); }, 2, 3},
        {"insert", [](Table& t) { add(t, {9, QStringLiteral("Цех"), 90}); }, 9, 5},
        {"locate miss", [](Table& t) { EXPECT_FALSE(t.locate("Nom", {7})); }, 1, 4},
        {"refresh", [](Table& t) { t.refresh(); }, 1, 4},
    };
    for (const Case& c : cases) {
        Transaction undo(*db); // rolled back: the next case finds the four rows again
        Table t(*db, kvtest::mainDef());
        int notified = 0;
        t.addListener([&] { ++notified; });
        t.open();
        EXPECT_EQ(notified, 1) << c.what;
        c.act(t);
        EXPECT_EQ(t.field("Nom").asInteger(), c.nom) << c.what;
        EXPECT_EQ(t.recordCount(), c.count) << c.what;
    }
    // "edit" changed the first row, not a new one.
    Table t(*db, kvtest::mainDef());
    t.open();
    t.edit();
    t.field("Soot").setInteger(5);
    t.post();
    main->first();
    EXPECT_EQ(main->field("Soot").asInteger(), 5);
    EXPECT_EQ(main->recordCount(), 4);

    // Choosing another order keeps the row the table stood on.
    Table cat(*db, kvtest::catDef());
    cat.open();
    add(cat, {QStringLiteral("А"), 1.0, 3});
    add(cat, {QStringLiteral("Б"), 1.0, 1});
    Table fresh(*db, kvtest::catDef());
    fresh.open();
    fresh.setIndexName("ng");
    EXPECT_EQ(fresh.field("Tip").asString(), "А");
    EXPECT_EQ(fresh.recNo(), 2);
}

// A filtered table is read when it opens: the filter sees the program as it is then.
TEST_F(TableTest, FilteredTableIsReadAtOpen)
{
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    for (int soot : {2, 1, 2})
        add(rows, {rows.recordCount() + 1, soot, 0.0});
    int object = 1;
    rows.setOnFilterRecord([&](Table& t, bool& accept) { accept = t.field("Soot").asInteger() == object; });
    rows.setFiltered(true);
    rows.close();
    rows.open();
    object = 2; // not seen until the view is read again
    EXPECT_EQ(rows.field("Nom").asInteger(), 2);
    rows.next();
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(rows.recordCount(), 2);
}

// A filter switched on before anything looked at the table judges the rows at the
// first look, as a refresh would; once looked at, switching it on reads at once.
TEST_F(TableTest, FilterOnATableNotYetLookedAtIsAskedAtTheFirstLook)
{
    {
        Table writer(*db, kvtest::rowsDef());
        writer.open();
        for (int soot : {2, 1, 2})
            add(writer, {writer.recordCount() + 1, soot, 0.0});
    }
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    int object = 1;
    int asked = 0;
    rows.setOnFilterRecord([&](Table& t, bool& accept) {
        ++asked;
        accept = t.field("Soot").asInteger() == object;
    });
    rows.setFiltered(true);
    EXPECT_EQ(asked, 0);
    object = 2;
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(rows.field("Nom").asInteger(), 1);

    rows.setFiltered(false);
    asked = 0;
    object = 1;
    rows.setFiltered(true);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field("Nom").asInteger(), 2);
}

TEST(DatabaseTest, MissingFileTableAndField)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("nope.sqlite");
    EXPECT_EQ(errorOf([&] { Database d(missing); }), "Не найден файл базы данных: " + QDir::toNativeSeparators(missing));

    auto db = Database::create(dir.filePath("a.sqlite"));
    db->createTable(kvtest::mainDef());
    TableDef def = kvtest::mainDef();
    def.fields.push_back({"Kod", FieldType::Number, 0});
    Table t(*db, def);
    EXPECT_EQ(errorOf([&] { t.open(); }), "Поле 'Kod' не найдено в таблице main");
    EXPECT_FALSE(t.active());
    // SQLite knows the row number by these names in every table: still not a field.
    for (const char* name : {"rowid", "OID", "_rowid_"}) {
        TableDef withRowid = kvtest::mainDef();
        withRowid.fields.push_back({name, FieldType::Number, 0});
        Table r(*db, withRowid);
        EXPECT_EQ(errorOf([&] { r.open(); }), QString("Поле '%1' не найдено в таблице main").arg(name));
    }
    // Field names are matched without regard to case.
    TableDef otherCase = kvtest::mainDef();
    otherCase.fields[1].name = "NAM";
    Table c(*db, otherCase);
    c.open();
    EXPECT_TRUE(c.active());
    Table none(*db, kvtest::rowsDef());
    EXPECT_TRUE(errorOf([&] { none.open(); }).startsWith("Не найдена таблица gvsd"));
}

// The start reads a table's columns from its stored definition when it is in the form
// the program writes: then they are exactly what SQLite finds; any other form is
// refused (and SQLite asked instead).
TEST(DatabaseTest, StoredDefinitionsInTheProgramsFormGiveWhatSQLiteFinds)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath("a.sqlite"));
    using F = FieldDef;
    const std::vector<TableDef> written = {
        kvtest::mainDef(), kvtest::catDef(), kvtest::rowsDef(), kvtest::memoDef(),
        TableDef{"one", "", {F{"Значение", FieldType::Text, 0}}, {}, {}},
        TableDef{"two", "", {F{"a b", FieldType::Number, 0}, F{"T", FieldType::Text, 1234567}}, {}, {}}};
    auto sqlOf = [&db](const QString& table) {
        Query q(*db);
        q.addSql("select sql from sqlite_master where name = :t");
        q.bind("t", table);
        q.open();
        return q.asString("sql").toUtf8();
    };
    auto sqliteColumns = [&db](const QString& table) {
        std::vector<std::pair<QString, QString>> out;
        dbi::Stmt s(db->handle(), "SELECT * FROM " + dbi::quoteIdent(table) + " LIMIT 0");
        for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
            out.emplace_back(QString::fromUtf8(sqlite3_column_name(s.get(), i)),
                             QString::fromUtf8(sqlite3_column_decltype(s.get(), i)));
        return out;
    };
    for (const TableDef& def : written) {
        db->createTable(def);
        const QByteArray sql = sqlOf(def.name);
        // A name beyond ASCII is left to the long way.
        EXPECT_EQ(Database::createdAs(sql, def), def.name != "one") << sql.toStdString();
        std::vector<std::pair<QString, QString>> columns;
        EXPECT_TRUE(Database::columnsIn(sql, columns)) << sql.toStdString();
        EXPECT_EQ(columns, sqliteColumns(def.name)) << sql.toStdString();
        TableDef fewer = def;
        fewer.fields.pop_back();
        EXPECT_FALSE(Database::createdAs(sql, fewer)) << sql.toStdString();
    }
    db->exec("ALTER TABLE one ADD COLUMN \"N\" INTEGER");
    EXPECT_FALSE(Database::createdAs(sqlOf("one"), written[4]));
    db->exec("ALTER TABLE two RENAME COLUMN \"T\" TO \"U\"");
    EXPECT_FALSE(Database::createdAs(sqlOf("two"), written[5]));
    db->exec("CREATE TABLE other (Nom INTEGER, \"Nam\" TEXT(5) COLLATE KV)");
    db->exec("CREATE TABLE \"q\"\"x\" (\"a\"\"b\" INTEGER)");
    for (const char* table : {"one", "two", "other", "q\"x"}) {
        std::vector<std::pair<QString, QString>> columns;
        if (Database::columnsIn(sqlOf(table), columns)) {
            EXPECT_EQ(columns, sqliteColumns(table)) << table;
        }
    }
    std::vector<std::pair<QString, QString>> columns;
    EXPECT_FALSE(Database::columnsIn(sqlOf("other"), columns));
    EXPECT_FALSE(Database::columnsIn(sqlOf("q\"x"), columns));
    EXPECT_EQ(sqliteColumns("q\"x"), (std::vector<std::pair<QString, QString>>{{"a\"b", "INTEGER"}}));
}

TEST(DatabaseTest, TableDeclaredWithoutFieldsTakesTheStoredColumns)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath("a.sqlite"));
    db->exec("CREATE TABLE kok (Nom INTEGER, Nam TEXT(5) COLLATE KV, K REAL, P BLOB)");
    db->exec("INSERT INTO kok VALUES (?, ?, ?, ?)", {1, "abc", 0.5, QByteArray("x")});
    Table t(*db, TableDef{"kok", "kok.DB", {}, {}, {}});
    t.open();
    ASSERT_EQ(t.fields().size(), 4u);
    EXPECT_EQ(t.field("nam").type(), FieldType::Text);
    EXPECT_EQ(t.field("nam").size(), 5);
    EXPECT_EQ(t.field("K").type(), FieldType::Number);
    EXPECT_EQ(t.field("P").type(), FieldType::Memo);
    EXPECT_EQ(t.field("K").asString(), "0,5");
    Field* nom = &t.field("Nom");
    t.close();
    t.open();
    EXPECT_EQ(&t.field("Nom"), nom); // fields stay the same objects across close and open
    t.edit();
    t.field("Nam").setString("abcdefgh");
    t.post();
    EXPECT_EQ(t.field("Nam").asString(), "abcde");
}

} // namespace

namespace {

// Rows of many objects in a table without key, as the per-object tables hold them,
// some stored in forms the store allows besides whole numbers and text.
void addOddRows(Database& db)
{
    Transaction t(db);
    for (int nom = 1; nom <= 300; ++nom)
        db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (?1, ?2, ?3)"), {nom, nom % 100, nom / 10.0});
    db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (301, 4.6, 1)"));   // a real, read as 5
    db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (302, '5', 2)"));   // a text, read as 5
    db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (303, NULL, NULL)"));
    db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (304, '', '')"));    // empty texts, read as empty
    db.exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (305, 4294967301, 3)")); // wraps to 5 as an int
    t.commit();
}

} // namespace

// A table without key reads a row's values only when it is looked at and asks the
// store only for the rows a search could match; what callers see is the same as
// when every row was read: first match in table order, numbers as the field reads
// them, a miss keeps the current record.
TEST_F(TableTest, LocateInALargeTableReadsLikeAWholeTable)
{
    addOddRows(*db);
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    struct Case {
        const char* fields;
        QVariantList values;
        bool found;
        int nom; // current Nom afterwards
    };
    const Case cases[] = {
        {"Soot", {42}, true, 42},
        {"Soot", {5}, true, 5},
        {"Soot;Kn", {5, 1.0}, true, 301},   // 4,6 is read as 5
        {"Soot;Kn", {5, 2.0}, true, 302},   // '5' is read as 5
        {"Soot;Kn", {5, 3.0}, true, 305},   // beyond the int range, read as the int it wraps to
        {"Soot", {QVariant()}, true, 303},  // an empty field
        {"Kn", {QString()}, true, 303},     // "" is an empty number
        {"Soot;Nom", {QVariant(), 304}, true, 304},
        {"Soot", {100}, false, 304},        // a miss keeps the current record
        {"Kn", {0.5}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(rows.locate(QString::fromLatin1(c.fields), c.values, false), c.found);
        EXPECT_EQ(rows.field("Nom").asInteger(), c.nom);
    }
    EXPECT_EQ(rows.recordCount(), 305);

    // Text: prefix or whole value, case-sensitive, the first in table order; a
    // number stored in a text field is its text.
    main->last();
    {
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO main (Nom, Nam) VALUES (5, 77)"));
        for (int i = 0; i < 200; ++i)
            db->exec(QStringLiteral("INSERT INTO main (Nom, Nam) VALUES (?1, ?2)"), {6 + i, QStringLiteral("Корпус %1").arg(i)});
        t.commit();
    }
    struct TextCase {
        QString name;
        bool partial, found;
        int nom;
    };
    const TextCase texts[] = {
        {"Корпус 1", true, true, 7},   {"Корпус 199", false, true, 205}, {"корпус", true, false, 205},
        {"Дом", true, true, 1},        {"Дом", false, true, 2},          {"77", false, true, 5},
        {"", true, true, 1},           {"Корпус", false, false, 1},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(main->locate("Nam", {c.name}, c.partial), c.found);
        EXPECT_EQ(main->field("Nom").asInteger(), c.nom);
    }
    // Reading along the whole table gives every row's values.
    int count = 0, sum = 0;
    for (rows.first(); !rows.eof(); rows.next(), ++count)
        sum += rows.field("Nom").asInteger();
    EXPECT_EQ(count, 305);
    EXPECT_EQ(sum, 305 * 306 / 2);
}

// A row scope spares the filter the rows it promises not to accept; the rows in
// forms SQL cannot compare exactly are still shown to it.
TEST_F(TableTest, RowScopeAsksTheFilterOnlyAboutRowsThatCanPass)
{
    addOddRows(*db);
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    int object = 5;
    int asked = 0;
    bool scoped = true;
    rows.setOnFilterRecord([&](Table& t, bool& accept) {
        ++asked;
        accept = t.field("Soot").asInteger() == object && !t.field("Soot").isNull();
    });
    rows.setRowScope("Soot", [&]() -> std::optional<QVariantList> {
        return scoped ? std::optional<QVariantList>(QVariantList{object}) : std::nullopt;
    });
    rows.setFiltered(true);
    EXPECT_EQ(rows.recordCount(), 6); // 5, 105, 205, 4,6, '5', 4294967301
    EXPECT_LT(asked, 20);
    std::vector<int> noms;
    for (rows.first(); !rows.eof(); rows.next())
        noms.push_back(rows.field("Nom").asInteger());
    EXPECT_EQ(noms, (std::vector<int>{5, 105, 205, 301, 302, 305}));

    // Another object: the scope follows; without a promise every row is asked.
    object = 42;
    rows.first();
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.field("Nom").asInteger(), 42);
    object = 5;
    scoped = false;
    asked = 0;
    EXPECT_EQ(rows.recordCount(), 6);
    EXPECT_EQ(asked, 305);

    // Rows written meanwhile are seen; a hidden current row gives way to the next seen one.
    scoped = true;
    rows.first();
    rows.next(); // Nom 105
    db->exec(QStringLiteral("INSERT INTO gvsd (Nom, Soot, Kn) VALUES (306, 5, 0)"));
    db->noteChange();
    object = 42;
    rows.refresh();
    EXPECT_EQ(rows.field("Nom").asInteger(), 142);
    object = 5;
    EXPECT_EQ(rows.recordCount(), 7);
    rows.last();
    EXPECT_EQ(rows.field("Nom").asInteger(), 306);
}

// Rows going from a table's ends and from between (by its own deletes and by SQL),
// then rows added again: the writing table and another one over the same rows both
// show exactly the stored rows, in order, and find each of them.
TEST_F(TableTest, RowsRemovedFromTheEndsAndFromBetweenAreSeenAtOnce)
{
    Table other(*db, kvtest::mainDef());
    other.open();
    for (int nom = 5; nom <= 9; ++nom)
        add(*main, {nom, QStringLiteral("Объект %1").arg(nom), nom * 10});
    auto stored = [this] {
        Query q(*db);
        q.addSql("select nam from main order by rowid");
        q.open();
        std::vector<QString> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.asString("nam"));
        return out;
    };
    auto removeRow = [this](int nom) {
        ASSERT_TRUE(main->locate("Nom", {nom}, false));
        main->deleteRecord();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"the last row", [&] { removeRow(9); }},
        {"the first row", [&] { removeRow(1); }},
        {"a row from between", [&] { removeRow(5); }},
        {"a row from between by SQL", [&] { db->exec("delete from main where Nom = 3"); }},
        {"a row added", [&] { add(*main, {10, QStringLiteral("Объект 10"), 100}); }},
        {"the row before the new last one", [&] { removeRow(8); }},
        {"a row given another rowid by SQL", [&] { db->exec("update main set rowid = 100 where Nom = 6"); }},
        {"values changed by SQL", [&] { db->exec("update main set Nam = Nam || '!' where Nom in (2, 7)"); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        EXPECT_EQ(names(*main), stored());
        EXPECT_EQ(names(other), stored());
        for (Table* t : {main.get(), &other}) {
            EXPECT_TRUE(t->locate("Nom", {7}, false));
            EXPECT_EQ(t->field("Soot").asInteger(), 70);
            const std::vector<QString> now = stored();
            EXPECT_EQ(t->locate("Nom", {5}, false), std::count(now.begin(), now.end(), "Объект 5") == 1);
        }
    }
    EXPECT_EQ(stored(), (std::vector<QString>{"Дом!", "Школа", "Объект 7!", "Объект 10", "Объект 6"}));
}

// A locate at a table's first look takes its rows as the range between its two ends
// without counting them; rows missing from between must never show as rows.
TEST_F(TableTest, ALocateAtTheFirstLookNeverShowsRowsMissingFromBetween)
{
    for (int nom = 5; nom <= 9; ++nom)
        add(*main, {nom, QStringLiteral("Объект %1").arg(nom), nom * 10});
    db->exec("delete from main where Nom in (3, 6)"); // rowids 1 2 4 5 7 8 9 are left
    const auto firstLook = [this](int nom) {
        auto t = std::make_unique<Table>(*db, kvtest::mainDef());
        t->open();
        EXPECT_TRUE(t->locate("Nom", {nom}, false));
        EXPECT_EQ(t->field("Soot").asInteger(), nom * 10);
        return t;
    };
    auto t = firstLook(7);
    EXPECT_EQ(t->recNo(), 5);
    t = firstLook(5);
    t->next();
    EXPECT_EQ(t->field("Nom").asInteger(), 7);
    t->prior();
    t->prior();
    EXPECT_EQ(t->field("Nom").asInteger(), 4);
    t = firstLook(9);
    EXPECT_EQ(t->recordCount(), 7);
    EXPECT_EQ(t->field("Nom").asInteger(), 9);
    t = firstLook(5);
    t->deleteRecord();
    EXPECT_EQ(t->field("Nom").asInteger(), 7);
    t = firstLook(2);
    EXPECT_EQ(names(*t), (std::vector<QString>{"Дом 2", "Дом", "Школа", "Объект 7", "Объект 8", "Объект 9"}));
    // Without rows missing, the same answers.
    t = firstLook(8);
    EXPECT_EQ(t->recNo(), 5);
    t->next();
    EXPECT_EQ(t->field("Nom").asInteger(), 9);
}

namespace {

// The tables with a change not yet posted, and dropping those a refused action
// began: the pending row is never written, a change kept stays pending.
TEST_F(TableTest, PendingChangesAreListedAndDroppedExceptThoseKept)
{
    Table rows(*db, kvtest::rowsDef());
    rows.open();
    EXPECT_TRUE(db->editingTables().empty());
    main->first();
    main->edit();
    main->field("Nam").setString("Дом 5");
    const std::vector<Table*> before = db->editingTables();
    EXPECT_EQ(before, std::vector<Table*>{main.get()});
    rows.append();
    rows.field("Soot").setInteger(7);
    EXPECT_EQ(db->editingTables().size(), 2u);
    db->cancelEditsExcept(before);
    EXPECT_EQ(rows.state(), kv::TableState::Browse);
    EXPECT_EQ(main->state(), kv::TableState::Edit);
    rows.first();
    EXPECT_EQ(rows.recordCount(), 0);
    main->post();
    EXPECT_EQ(names(*main).front(), "Дом 5");
    db->cancelEditsExcept({});
    EXPECT_TRUE(db->editingTables().empty());
}

} // namespace

// The connection lets go of its file and takes up what stands under the name then: a
// file put there meanwhile is what every open table reads afterwards; a failure in
// between leaves the old file read as before; inside a transaction nothing is let go.
TEST_F(TableTest, ReopenTakesUpTheFileThatStandsUnderTheNameThen)
{
    Table other(*db, kvtest::mainDef());
    other.open();
    other.setFiltered(true);
    EXPECT_EQ(names(*main), (std::vector<QString>{"Дом 2", "Дом", "дом", "Школа"}));

    // Another file with other rows, written while the connection is open.
    const QString next = dir.filePath(QStringLiteral("next.sqlite"));
    {
        auto n = Database::create(next);
        n->createTable(kvtest::mainDef());
        n->exec("insert into main (Nom, Nam, Soot) values (7, 'Баня', 0)");
    }
    struct Case {
        const char* what;
        std::function<void()> between;
        QString error;                  // what reopen says; empty: nothing
        std::vector<QString> afterward; // the rows main reads then
    };
    const std::vector<Case> cases{
        {"a step in between that fails",
         [&] { throw ProgramError(QStringLiteral("Не удалось записать файл")); },
         QStringLiteral("Не удалось записать файл"),
         {"Дом 2", "Дом", "дом", "Школа"}},
        {"another file renamed over it",
         [&] { ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0); },
         QString(),
         {"Баня"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { db->reopen(c.between); }), c.error.isEmpty() ? QStringLiteral("<no error>") : c.error);
        EXPECT_TRUE(main->active());
        EXPECT_TRUE(other.active());
        EXPECT_TRUE(other.filtered());
        EXPECT_EQ(names(*main), c.afterward);
        EXPECT_EQ(names(other), c.afterward);
    }
    // Writes go to the file under the name.
    add(*main, {8, QStringLiteral("Склад"), 0});
    {
        Database reader(path);
        Query q(reader);
        q.addSql("select count(*) as n from main");
        q.open();
        EXPECT_EQ(q.asInteger("n"), 2);
    }

    // Inside a transaction the file is not let go, and nothing in between runs.
    bool ran = false;
    {
        Transaction t(*db);
        EXPECT_EQ(errorOf([&] { db->reopen([&] { ran = true; }); }), "База данных занята незавершенной операцией");
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(names(*main), (std::vector<QString>{"Баня", "Склад"}));
}
