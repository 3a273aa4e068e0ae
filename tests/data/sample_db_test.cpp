// The shipped database: every table of the schema list with its fields in stored
// order and types, object 1, the hot-water templates and the dew-point rows.
#include "test_db.h"

#include "platform/text/numtext.h"

#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace {

using testdb::visible;

// One KV_TABLE entry of schema.def together with the KV_FIELD entries that follow it, holding each
// field's name and type.
struct DeclaredField { QString name; QString type; };
struct DeclaredTable { QString name; QString file; std::vector<DeclaredField> fields; };

// Read from the text of data/schema.def, independently of the module's own macros.
std::vector<DeclaredTable> readSchemaList()
{
    // KV_SOURCE_DIR points at the source tree. A missing file throws, so the test fails instead of
    // comparing against an empty list.
    QFile f(QStringLiteral(KV_SOURCE_DIR "/data/schema.def"));
    if (!f.open(QIODevice::ReadOnly))
        throw ProgramError(QStringLiteral("schema.def not found"));
    // The table pattern captures the table name and its quoted file name. The field pattern
    // captures the table, the field name and the type; its trailing number is matched but not
    // kept.
    const QRegularExpression table(QString::fromLatin1(R"re(^KV_TABLE\((\w+),\s*"([^"]+)"\))re"));
    const QRegularExpression field(QString::fromLatin1(R"re(^KV_FIELD\((\w+),\s*(\w+),\s*(\w+),\s*(\d+)\))re"));
    std::vector<DeclaredTable> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // A line that matches neither pattern is skipped.
        if (auto m = table.match(line); m.hasMatch())
            out.push_back({m.captured(1), m.captured(2), {}});
        else if (auto m2 = field.match(line); m2.hasMatch()) {
            // A field line must belong to the table declared just before it; otherwise reading
            // throws, naming the line.
            if (out.empty() || out.back().name != m2.captured(1))
                throw ProgramError(QStringLiteral("field outside its table: ") + line);
            out.back().fields.push_back({m2.captured(2), m2.captured(3)});
        }
    }
    return out;
}

struct StoredColumn { QString name; QString declType; };

std::vector<StoredColumn> storedColumns(kv::Database& db, const QString& table)
{
    std::vector<StoredColumn> out;
    sqlite3_stmt* st = nullptr;
    // The table name is wrapped in double quotes so that SQLite reads it as an identifier.
    const QByteArray sql = "PRAGMA table_info(\"" + table.toUtf8() + "\")";
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
    // The statement is finalized once the last row has been read, which releases it.
    sqlite3_finalize(st);
    return out;
}

// SQLite's column affinity from a declared type.
QString affinity(const QString& declared)
{
    // The checks run in SQLite's own order, so the first rule that matches wins. "VARCHAR(50)"
    // gives TEXT, "DOUBLE" gives REAL, "DECIMAL" gives NUMERIC, an empty type gives BLOB, and any
    // type containing INT gives INTEGER before the later rules are tried.
    const QString t = declared.toUpper();
    if (t.contains("INT"))
        return "INTEGER";
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return "TEXT";
    if (t.contains("BLOB") || t.isEmpty())
        return "BLOB";
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
        return "REAL";
    return "NUMERIC";
}

// Maps each schema type to the affinities it may be stored with. Any schema type not listed here
// returns false, which fails the column check.
bool affinityFits(const QString& schemaType, const QString& aff)
{
    if (schemaType == "SmallInt")
        return aff == "INTEGER";
    if (schemaType == "Number")
        return aff == "REAL" || aff == "NUMERIC";
    if (schemaType == "Text")
        return aff == "TEXT";
    if (schemaType == "Memo")
        return aff == "BLOB" || aff == "TEXT";
    return false;
}

class SampleDatabase : public ::testing::Test {
protected:
    // Program values are reset and the start values applied before the module is built, so the
    // module's filters see the same settings the program starts with.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetProgramValues();
        applyMainWindowStartValues();
        dm = std::make_unique<TDM>(testdb::copySample(dir));
    }
    void TearDown() override
    {
        // The module is released first, then the values are cleared, so no table is alive while
        // the shared values are reset.
        dm.reset();
        resetProgramValues();
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
};

TEST_F(SampleDatabase, HasEveryTableWithItsFieldsInStoredOrder)
{
    const auto schema = readSchemaList();
    // Both counts are asserted because the loop below pairs schema entries and module tables by
    // position.
    ASSERT_EQ(schema.size(), 68u);
    ASSERT_EQ(dm->tables().size(), 68u);
    std::size_t declaredFields = 0;
    for (std::size_t i = 0; i < schema.size(); ++i) {
        const DeclaredTable& t = schema[i];
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_EQ(dm->tables()[i]->name(), t.name);
        EXPECT_EQ(dm->tables()[i]->def().file, t.file);
        EXPECT_TRUE(dm->tables()[i]->active());
        const auto stored = storedColumns(dm->database(), t.name);
        // A table declared without fields is only checked for having some stored columns; its
        // columns are not counted in declaredFields.
        if (t.fields.empty()) {
            EXPECT_FALSE(stored.empty()) << "a table declared without fields still has columns";
            continue;
        }
        declaredFields += t.fields.size();
        ASSERT_EQ(stored.size(), t.fields.size());
        for (std::size_t c = 0; c < stored.size(); ++c) {
            // Names are compared without regard to case, and position by position, so a reordered
            // column fails here.
            EXPECT_EQ(stored[c].name.compare(t.fields[c].name, Qt::CaseInsensitive), 0)
                << "column " << c + 1 << ": " << stored[c].name.toStdString();
            EXPECT_TRUE(affinityFits(t.fields[c].type, affinity(stored[c].declType)))
                << t.fields[c].name.toStdString() << " declared " << t.fields[c].type.toStdString()
                << " stored " << stored[c].declType.toStdString();
        }
    }
    // 835 is the total number of fields over all tables that declare fields.
    EXPECT_EQ(declaredFields, 835u);
}

TEST_F(SampleDatabase, PersistentFieldsAreBoundToTheirTables)
{
    EXPECT_EQ(dm->main1.dataSet, dm->main);
    EXPECT_EQ(dm->trub1.dataSet, dm->trub);
    // The table name and its file name differ here (trub against tpub.DB), so the file has to come
    // from the table's definition.
    EXPECT_EQ(dm->trub->def().file, "tpub.DB");
    EXPECT_EQ(dm->temgp->def().file, "temgrafp.DB");
    struct Case { kv::Field* field; kv::Table* table; const char* name; };
    const Case cases[] = {
        {dm->mainNom, dm->main, "Nom"}, {dm->mainNam, dm->main, "Nam"}, {dm->fo2Tvn, dm->fo2, "Tvn"},
        {dm->trubG7, dm->trub, "G7"},   {dm->fo5Kp, dm->fo5, "Kp"},     {dm->rkpNOM, dm->rkp, "NOM"},
        {dm->klXII, dm->kl, "XII"},     {dm->vinVin, dm->vin, "Vin"},   {dm->prob->findField("K3"), dm->prob, "K3"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.field, nullptr) << c.name;
        EXPECT_EQ(&c.field->table(), c.table) << c.name;
        EXPECT_EQ(c.field->name(), QLatin1String(c.name));
    }
    // These are the declared sizes of the text fields.
    EXPECT_EQ(dm->mainNam->size(), 50);
    EXPECT_EQ(dm->fo2Klz->size(), 25);
    EXPECT_EQ(dm->gvssNam->size(), 25);
}

TEST_F(SampleDatabase, SampleObjectOneWithItsWizardRows)
{
    ASSERT_TRUE(dm->main->locate("Nom", {1}));
    EXPECT_EQ(dm->mainNam->asString(), QStringLiteral("Школа № 1 (образец)"));
    EXPECT_EQ(dm->main->recordCount(), 1);

    struct Value { kv::Table* table; kv::Field* field; QVariant expected; };
    const Value values[] = {
        {dm->fo2, dm->fo2Fio, 45.0},        {dm->fo2, dm->fo2Vel, 0.2},        {dm->fo2, dm->fo2Klz, "Москва"},
        {dm->fo4, dm->fo4Tsr, -3.1},        {dm->fo4, dm->fo4Ndn, 214.0},      {dm->fo4, dm->fo4Gsop, 4943.4000244140625},
        {dm->fo4, dm->fo4Rst, 2.68},        {dm->fo4, dm->fo4Rfo, 0.37},       {dm->fo4, dm->fo4Ind, 0},
        {dm->fo6, dm->fo6H, 10.0},          {dm->fo6, dm->fo6Fob, 131.0},      {dm->fo6, dm->fo6Sok, 0.36},
        {dm->fo6, dm->fo6Co1, -1},          {dm->fo6, dm->fo6Co2, -1},
        {dm->fo5, dm->fo5Lc1, 1.0},         {dm->fo5, dm->fo5Rc2, 0.0},        {dm->fo5, dm->fo5Rc, 1.18},
        {dm->fo5, dm->fo5Kk, 0.81},         {dm->fo5, dm->fo5Kp, 0.75},        {dm->fo5, dm->fo5Mp5, ""},
        {dm->fo7, dm->fo7Udn, 0.0},
        {dm->fo9, dm->fo9Mn, 1},            {dm->fo9, dm->fo9Mk, 3},           {dm->fo9, dm->fo9Dk, 29},
        {dm->fo9, dm->fo9St1, 8.0},         {dm->fo9, dm->fo9St5, -10.2},      {dm->fo9, dm->fo9Qf1, 0.0},
        {dm->fo9, dm->fo9Qf2, 1.0},         {dm->fo9, dm->fo9Qf9, 0.0},        {dm->fo9, dm->fo9Rtn, -28.0},
        {dm->fo9, dm->fo9Sn1, 10.7},        {dm->fo9, dm->fo9Sn9, 11.9},
        {dm->fo11, dm->fo11Ind, -1},        {dm->fo11, dm->fo11Sno, 1.0},      {dm->fo11, dm->fo11L6, "0 %"},
        {dm->fo12, dm->fo12Co1, 8},         {dm->fo12, dm->fo12Co2, -1},       {dm->fo12, dm->fo12Ch8, 0},
        {dm->fo15, dm->fo15Tar, 100.0},     {dm->fo15, dm->fo15M12, 0.0},
    };
    // Each table in the Restore group other than main holds exactly one row, with Soot 1. Locating
    // that row makes it current, so the field reads below take their values from it.
    for (kv::Table* t : dm->tableGroup(TDM::TableGroup::Restore)) {
        if (t == dm->main)
            continue;
        EXPECT_EQ(t->recordCount(), 1) << t->name().toStdString();
        EXPECT_TRUE(t->locate("Soot", {1})) << t->name().toStdString();
    }
    for (const auto& v : values) {
        SCOPED_TRACE(v.field->name().toStdString() + " of " + v.table->name().toStdString());
        // The type of the expected value picks the accessor: a string uses asString, an int uses
        // asInteger, and anything else is compared as a double through asFloat. That is why
        // 4943.4000244140625 is written out in full.
        if (v.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(v.field->asString(), v.expected.toString());
        else if (v.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(v.field->asInteger(), v.expected.toInt());
        else
            EXPECT_EQ(v.field->asFloat(), v.expected.toDouble());
    }
    // Indoor temperature of the building type, the same in both windows' rows.
    EXPECT_EQ(dm->fo2Tvn->asFloat(), dm->fo4Tvn->asFloat());
    EXPECT_GT(dm->fo6Vol->asFloat(), 0);
    // The analysis tables get their rows on first save.
    for (kv::Table* t : {dm->fo0t, dm->fo0v, dm->fo0vm})
        EXPECT_EQ(t->recordCount(), 0) << t->name().toStdString();
}

TEST_F(SampleDatabase, HotWaterTemplatesShowInStandAloneMode)
{
    pv().hwsObjectMode = 0;
    // In stand-alone mode (0) only the template group with Nom 1 is visible.
    EXPECT_EQ(visible(*dm->gvss, "Nom"), QStringList{"1"});
    // The key list "Nom;Soot" locates on both fields at once; (0, 0) is the template summary row.
    ASSERT_TRUE(dm->gvso->locate("Nom;Soot", {0, 0}));
    struct Value { kv::Field* field; double expected; };
    const Value summary[] = {{dm->gvsoT1, 150}, {dm->gvsoT2, 70}, {dm->gvsoDs, 214}, {dm->gvsoDl, 146},
                             {dm->gvsoTg, 55},  {dm->gvsoT3, 5},  {dm->gvsoT4, 15},  {dm->gvsoB, 0.8},
                             {dm->gvsoQs, 0},   {dm->gvsoSt, 0}};
    for (const auto& v : summary)
        EXPECT_EQ(v.field->asFloat(), v.expected) << v.field->name().toStdString();
    ASSERT_TRUE(dm->gvss->locate("Nom;Soot", {1, 0}));
    EXPECT_EQ(dm->gvssU->asFloat(), 100);
    EXPECT_EQ(dm->gvssN->asFloat(), 10);
    EXPECT_GT(dm->gvssQoh->asFloat(), 0);
    EXPECT_GT(dm->gvssQohh->asFloat(), 0);
    EXPECT_GT(dm->gvssQhh->asFloat(), 0);
    EXPECT_GT(dm->gvssQuh->asFloat(), 0);

    // Selecting the sample object shows its own (so far no) groups, never the templates.
    pv().hwsObjectMode = 1;
    // Locating the object's row in main sets the filters to object 1, which has no groups of its
    // own, so both tables show nothing.
    ASSERT_TRUE(dm->main->locate("Nom", {1}));
    EXPECT_EQ(dm->gvss->recordCount(), 0);
    EXPECT_EQ(dm->gvso->recordCount(), 0);
}

TEST_F(SampleDatabase, DewPointRowsAtTheToolsStartTemperature)
{
    // The values the dew-point tool writes for 20 °C.
    const double a = 17.27, b = 237.7, t = 20;
    QStringList humidity;
    int k = 0;
    // k counts the rows, and humidity is 5k + 15: the first row is 20, the 17th is 100.
    for (dm->tro->first(); !dm->tro->eof(); dm->tro->next()) {
        ++k;
        const double phi = 5 * k + 15;
        // The dew point is b·g/(a − g), rounded with kv::roundExt1. At 100 % the log term is 0, so
        // g = a·t/(b + t) and the result is t = 20, which is the last row checked below.
        const double g = a * t / (b + t) + std::log(phi / 100);
        EXPECT_EQ(dm->troVl->asFloat(), phi);
        EXPECT_EQ(dm->troTr->asFloat(), kv::roundExt1(b * g / (a - g))) << "humidity " << phi;
    }
    EXPECT_EQ(k, 17);
    dm->tro->first();
    // The first row, at 20 % humidity, stores -3.6.
    EXPECT_EQ(dm->troTr->asFloat(), -3.6);
    dm->tro->last();
    EXPECT_EQ(dm->troTr->asFloat(), 20.0);
}

} // namespace
