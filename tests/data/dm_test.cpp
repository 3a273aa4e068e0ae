// Opening the data module, finding tables, the table groups and the scratch fill rule.
#include "test_db.h"

namespace {

using testdb::insertRow;
using testdb::visible;

// A change of the stored tables behind the module's back.
void execRaw(const QString& path, const char* sql)
{
    // The kv::Database is local, so the raw change is made and the object is gone before the next
    // TDM opens the same file.
    kv::Database db(path);
    db.exec(QString::fromUtf8(sql));
}

// Only construction is tested: the module is destroyed straight away, and an empty string means
// the start raised no ProgramError.
QString openError(const QString& path)
{
    try {
        TDM dm(path);
    } catch (const ProgramError& e) {
        return e.message();
    }
    return {};
}

TEST(DataModuleOpen, MissingFileTableOrFieldStopsTheStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary directory is fresh and this file is never created, so the start must refuse it
    // with some message.
    EXPECT_FALSE(openError(dir.filePath("absent.sqlite")).isEmpty());

    const QString path = testdb::buildEmpty(dir);
    EXPECT_EQ(openError(path), QString());

    // The dropped column stays dropped, so the next step starts from a file with two faults; that
    // check asks only for a non-empty message, not which fault was named.
    execRaw(path, "ALTER TABLE fo2 DROP COLUMN Klz");
    const QString noField = openError(path);
    EXPECT_TRUE(noField.contains("Klz")) << noField.toStdString();

    execRaw(path, "DROP TABLE kat");
    const QString noTable = openError(path);
    EXPECT_FALSE(noTable.isEmpty());
}

class DataModule : public testdb::EmptyModule {};

TEST_F(DataModule, TablesByNameAndByFile)
{
    struct Case { const char* name; kv::Table* expected; };
    // Names are matched without regard to case ("TRUBM", "Temgp"), and a file name such as "tpub"
    // does not work as a table name.
    const Case byName[] = {{"trub", dm->trub}, {"TRUBM", dm->trubm}, {"Temgp", dm->temgp}, {"main", dm->main}};
    for (const auto& c : byName)
        EXPECT_EQ(dm->table(c.name), c.expected) << c.name;
    EXPECT_EQ(dm->table("tpub"), nullptr);

    // File names ignore case, including the extension, and map to tables with different names
    // (tpub.DB to trub); a table name used as a file name gives nullptr.
    const Case byFile[] = {{"tpub.DB", dm->trub}, {"tpubm.db", dm->trubm}, {"temgrafp.DB", dm->temgp},
                           {"MAIN.DB", dm->main}, {"fo11.DB", dm->fo11}, {"ntp.db", dm->ntp}};
    for (const auto& c : byFile)
        EXPECT_EQ(dm->tableByFile(c.name), c.expected) << c.name;
    EXPECT_EQ(dm->tableByFile("trub.db"), nullptr);

    // The local SQL reaches the tables through their file names.
    insertRow(*dm->trub, {{"Nom", 1}, {"Gor", QStringLiteral("Москва")}});
    // Both spellings of the extension in the quoted FROM path must reach trub, and the lowercase
    // "gor" must still read the Gor column.
    for (const char* from : {"FROM \":ZBQ:tpub.DB\"", "FROM \":ZBQ:tpub.db\""}) {
        kv::Query q(dm->database());
        q.addSql("select distinct gor");
        q.addSql(from);
        q.open();
        // ASSERT stops the loop before asString is read on an empty result.
        ASSERT_EQ(q.recordCount(), 1) << from;
        EXPECT_EQ(q.asString("gor"), QStringLiteral("Москва"));
    }
}

TEST_F(DataModule, DefinitionsCarryKeysAndNamedIndexes)
{
    EXPECT_EQ(TDM::tableDefs().size(), 68u);
    EXPECT_EQ(TDM::tableDef("UD")->primaryKey, (QStringList{"Tip", "Vol"}));
    for (const char* t : {"tri", "plo"})
        EXPECT_EQ(TDM::tableDef(t)->primaryKey, QStringList{"T"}) << t;
    for (const char* t : {"pna", "pnh"})
        EXPECT_EQ(TDM::tableDef(t)->primaryKey, QStringList{"N"}) << t;
    // Object tables keep insertion order.
    for (const char* t : {"main", "fo2", "gvss", "gvso", "gvsd", "fo0g"})
        EXPECT_TRUE(TDM::tableDef(t)->primaryKey.isEmpty()) << t;

    struct Index { const char* table; const char* name; int keyCount; };
    const Index indexes[] = {{"pstb", "ng", 2}, {"rvv", "t2", 1}, {"rkp", "vn", 3},
                             {"vav", "ma", 2},  {"cyo", "ma", 1}, {"temgp", "nv", 1}};
    for (const auto& ix : indexes) {
        const kv::TableDef* def = TDM::tableDef(ix.table);
        // Checking the count first keeps the at() on the next line from throwing on a missing
        // index name.
        ASSERT_EQ(def->indexes.count(ix.name), 1u) << ix.table;
        const QStringList& keys = def->indexes.at(ix.name);
        EXPECT_EQ(keys.size(), ix.keyCount) << ix.table;
        for (const QString& k : keys) // every key field is a declared field
            EXPECT_TRUE(std::any_of(def->fields.begin(), def->fields.end(),
                                    [&](const kv::FieldDef& f) { return f.name == k; }))
                << ix.table << "." << k.toStdString();
    }

    // The lookups the windows make.
    insertRow(*dm->pstb, {{"Nos", 1}, {"gsop", 4000}, {"Rs1", 0.00035}});
    insertRow(*dm->pstb, {{"Nos", 1}, {"gsop", 6000}, {"Rs1", 0.00036}});
    insertRow(*dm->pstb, {{"Nos", 3}, {"gsop", 4000}, {"Rs1", 0.0003}});
    dm->pstb->setIndexName("ng");
    // Key values go in the index's field order. Only the third row has Nos 3 and gsop 4000, so
    // pstbRs1 reads 0.0003. No row has Nos 2.
    ASSERT_TRUE(dm->pstb->findKey({3, 4000.0}));
    EXPECT_EQ(dm->pstbRs1->asFloat(), 0.0003);
    EXPECT_FALSE(dm->pstb->findKey({2, 4000.0}));

    insertRow(*dm->temgp, {{"Nom", 1}, {"Tv", 8}, {"Var", 1}});
    insertRow(*dm->temgp, {{"Nom", 2}, {"Tv", -30}, {"Var", 2}});
    insertRow(*dm->temgp, {{"Nom", 3}, {"Tv", -5}, {"Var", 3}});
    dm->temgp->setIndexName("nv");
    // The Tv keys are -30, -5 and 8. Asking for -10 must land on the Tv -5 row, whose Var is 3.
    ASSERT_TRUE(dm->temgp->findNearest({-10.0}));
    EXPECT_EQ(dm->temgpVar->asFloat(), 3);
}

TEST_F(DataModule, TableGroupsCloseAndOpen)
{
    insertRow(*dm->main, {{"Nom", 1}, {"Nam", QStringLiteral("Образец")}});
    insertRow(*dm->gvss, {{"Nom", 1}, {"Soot", 1}});

    const auto restore = dm->tableGroup(TDM::TableGroup::Restore);
    const auto backup = dm->tableGroup(TDM::TableGroup::Backup);
    // The group lists have fixed sizes and a fixed order: Restore begins with main and Backup ends
    // with gvso.
    EXPECT_EQ(restore.size(), 10u);
    EXPECT_EQ(backup.size(), 17u);
    EXPECT_EQ(restore.front(), dm->main);
    EXPECT_EQ(backup.back(), dm->gvso);

    dm->closeTables(TDM::TableGroup::Backup);
    for (kv::Table* t : dm->tables()) {
        const bool inGroup = std::find(backup.begin(), backup.end(), t) != backup.end();
        // Closing a group deactivates its own tables and leaves every other table active.
        EXPECT_EQ(t->active(), !inGroup) << t->name().toStdString();
    }
    dm->openTables(TDM::TableGroup::Backup);
    for (kv::Table* t : dm->tables())
        EXPECT_TRUE(t->active()) << t->name().toStdString();

    // Fields are usable again, and the object tables are still filtered.
    EXPECT_EQ(dm->mainNam->asString(), QStringLiteral("Образец"));
    // The object-table filter survives the close and reopen and follows pv().hwsObjectMode. The
    // Soot 1 row shows at mode 1 and is hidden at 0, and the test leaves the mode at 0.
    EXPECT_TRUE(dm->gvss->filtered());
    pv().hwsObjectMode = 1;
    EXPECT_EQ(dm->gvss->recordCount(), 1);
    pv().hwsObjectMode = 0;
    EXPECT_EQ(dm->gvss->recordCount(), 0);

    dm->closeTables(TDM::TableGroup::Restore);
    // fo15 is in Restore but fo0t is not.
    EXPECT_FALSE(dm->fo15->active());
    EXPECT_TRUE(dm->fo0t->active());
    dm->openTables(TDM::TableGroup::Restore);
    EXPECT_TRUE(dm->fo15->active());
}

TEST_F(DataModule, ScratchTableFillRule)
{
    // Rows a previous writer left.
    dm->refillTable(*dm->ddp, {{1, "2010", 5.0, 6.0}, {2, "2011", 7.0, 8.0}, {3, "2012", 1.0, 2.0}});
    EXPECT_EQ(visible(*dm->ddp, "Mes"), (QStringList{"2010", "2011", "2012"}));

    // The next writer's points replace them, in its order.
    const QStringList months = {QStringLiteral("сентябрь"), QStringLiteral("октябрь")};
    // The callback runs for i = 0 and 1 and fills the current new row. Nor gets 10·(i+1), giving
    // 10 and 20.
    dm->refillTable(*dm->ddp, 2, [&](int i) {
        dm->ddpNom->setInteger(i + 1);
        dm->ddpMes->setString(months[i]);
        dm->ddpNor->setFloat(10.0 * (i + 1));
    });
    EXPECT_EQ(visible(*dm->ddp, "Mes"), months);
    EXPECT_EQ(visible(*dm->ddp, "Nor"), (QStringList{"10", "20"}));
    EXPECT_EQ(visible(*dm->ddp, "Fak"), (QStringList{"", ""})); // short rows leave fields null

    // A writer that fails half-way leaves the previous chart whole.
    EXPECT_THROW(dm->refillTable(*dm->ddp, 3,
                                 [&](int i) {
                                     // The first call already wrote Nom 99, so the check below
                                     // shows that the partial refill is discarded and no insert is
                                     // left pending.
                                     if (i == 1)
                                         throw ProgramError("сбой");
                                     dm->ddpNom->setInteger(99);
                                 }),
                 ProgramError);
    EXPECT_EQ(visible(*dm->ddp, "Mes"), months);
    EXPECT_EQ(dm->ddp->state(), kv::TableState::Browse);

    // An empty fill empties the table.
    dm->refillTable(*dm->ddp, std::vector<QVariantList>{});
    EXPECT_EQ(dm->ddp->recordCount(), 0);
    EXPECT_THROW(dm->refillTable(*dm->tro, {{1.0, 2.0, 3.0}}), ProgramError); // more values than fields
}

} // namespace
