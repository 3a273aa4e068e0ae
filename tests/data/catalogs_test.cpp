// The shipped reference catalogs: the facts the windows rely on when they read
// positions of lists and records, keys and the climate of the default settlement.
#include "test_db.h"

#include <cmath>

namespace {

using testdb::visible;

class Catalogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dm = std::make_unique<TDM>(testdb::copySample(dir));
    }

    // A local query as the windows write it: select line, FROM line, optional more lines.
    QStringList column(const QStringList& lines, const QString& field)
    {
        kv::Query q(dm->database());
        for (const QString& l : lines)
            q.addSql(l);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString(field);
        return out;
    }

    QStringList types(const QString& where)
    {
        QStringList lines{"select distinct tip", "FROM \":ZBQ:ud.db\""};
        if (!where.isEmpty())
            lines << where;
        return column(lines, "tip");
    }

    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
};

TEST_F(Catalogs, MoscowClimateIsTheNewObjectDefault)
{
    kv::Table& kl = *dm->kl;
    ASSERT_TRUE(kl.locate("nas", {QStringLiteral("Москва")}));
    EXPECT_EQ(kl.field("txp92").asFloat(), -28.0);
    EXPECT_EQ(kl.field("ts8").asFloat(), -3.1);
    EXPECT_EQ(kl.field("pr8").asFloat(), 214.0);
    EXPECT_EQ(kl.field("zon").asInteger(), 2);
    EXPECT_NEAR(kl.field("rkf").asFloat(), 1.03, 1e-12);
    // The normals of September … May are the monthly defaults of a new object.
    const char* months[] = {"IX", "X", "XI", "XII", "I", "II", "III", "IV", "V"};
    const double normals[] = {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kl.field(months[i]).asFloat(), normals[i]) << months[i];
}

TEST_F(Catalogs, EverySettlementIsComplete)
{
    kv::Table& kl = *dm->kl;
    EXPECT_GE(kl.recordCount(), 85);
    const char* read[] = {"txp92", "pr8", "ts8", "maxvz", "srv", "I", "II", "III", "IV", "V", "VI",
                          "VII", "VIII", "IX", "X", "XI", "XII", "god", "rkf", "zon"};
    for (kl.first(); !kl.eof(); kl.next()) {
        const std::string nas = kl.field("nas").asString().toStdString();
        for (const char* f : read)
            EXPECT_FALSE(kl.field(f).isNull()) << nas << " " << f;
        const int zone = kl.field("zon").asInteger();
        EXPECT_TRUE(zone >= 1 && zone <= 3) << nas;
        EXPECT_GT(kl.field("pr8").asFloat(), 0) << nas;
        EXPECT_LT(kl.field("ts8").asFloat(), 8) << nas;
    }
    // Settlements are found by name prefix: no name may begin another one.
    for (const QString& nas : visible(kl, "nas")) {
        ASSERT_TRUE(kl.locate("nas", {nas}));
        EXPECT_EQ(kl.field("nas").asString(), nas);
        EXPECT_LE(nas.size(), 25) << nas.toStdString(); // the object keeps 25 characters of it
    }

    // The region lists of the heating analysis name the same settlements.
    const QStringList regions = column({"select distinct res", "FROM \":ZBQ:kll.db\""}, "res");
    EXPECT_GE(regions.size(), 80);
    kv::Table& kll = *dm->kll;
    EXPECT_EQ(kll.recordCount(), kl.recordCount());
    for (kll.first(); !kll.eof(); kll.next())
        EXPECT_TRUE(kl.locate("nas;res", {kll.field("nas").asString(), kll.field("res").asString()}, false))
            << kll.field("nas").asString().toStdString();
}

TEST_F(Catalogs, BuildingTypesSitWhereTheCreationMapExpectsThem)
{
    const QStringList all = types({});
    ASSERT_EQ(all.size(), 39);
    const QStringList kindergarten = types("where (nom=1) and (noc=1)");
    const QStringList residential = types("where (nom=1) and (noc=3)");
    const QStringList publicRooms = types("where (nom=1) and (noc=4)");
    const QStringList industrial = types("where (nom=1) and (nos=3)");
    EXPECT_EQ(publicRooms.size(), 13); // the thirteen room kinds of public buildings
    EXPECT_GT(types("where vn<>0").size(), 0);

    // Item k of the full list -> its position in the list of its class (-1: no list shows it).
    const int co2[39] = {0, 1, 2,  3, 4,  0,  1, 2, -1, 3,  5,  6,  4,  5,  6,  7,  8,  9,  10, 11,
                         12, 0, 13, 14, 7, 8, 9,  15, 16, 17, 18, 10, 19, 11, 20, 21, 22, 12, 1};
    for (int k = 0; k < 39; ++k) {
        const QString& tip = all[k];
        const QStringList* list = industrial.contains(tip)    ? &industrial
                                  : publicRooms.contains(tip) ? &publicRooms
                                  : residential.contains(tip) ? &residential
                                                              : nullptr;
        EXPECT_EQ(list ? list->indexOf(tip) : -1, co2[k]) << k << " " << tip.toStdString();
    }
    EXPECT_EQ(kindergarten, QStringList{all[8]});
    EXPECT_EQ(residential, (QStringList{all[21], all[38]}));
    EXPECT_TRUE(all[21].startsWith(QStringLiteral("Общежития")));

    // Creation reads the class numbers of the first row of the chosen type.
    kv::Table& ud = *dm->ud;
    struct Expect { int k; int nos; int noc; }; // noc 0: empty
    const Expect rows[] = {{0, 2, 4}, {5, 3, 0}, {8, 1, 1}, {21, 1, 3}, {37, 1, 4}};
    for (const auto& e : rows) {
        ASSERT_TRUE(ud.locate("Tip", {all[e.k]})) << e.k;
        EXPECT_EQ(ud.field("Nom").asInteger(), 1) << e.k;
        EXPECT_EQ(ud.field("Nos").asInteger(), e.nos) << e.k;
        EXPECT_EQ(ud.field("Noc").isNull(), e.noc == 0) << e.k;
        if (e.noc) {
            EXPECT_EQ(ud.field("Noc").asInteger(), e.noc) << e.k;
        }
    }
}

TEST_F(Catalogs, EveryTypeHasAVolumeRangeFoundByKey)
{
    kv::Table& ud = *dm->ud;
    QString tip;
    double lastVol = 0;
    int rowsOfType = 0;
    auto closeType = [&] {
        if (!tip.isEmpty()) {
            EXPECT_GE(rowsOfType, 2) << tip.toStdString();
        }
    };
    for (ud.first(); !ud.eof(); ud.next()) {
        const QString t = ud.field("Tip").asString();
        const double vol = ud.field("Vol").asFloat();
        if (t != tip) {
            closeType();
            tip = t;
            rowsOfType = 0;
        } else {
            EXPECT_GT(vol, lastVol) << t.toStdString();
        }
        ++rowsOfType;
        EXPECT_EQ(ud.field("Nom").asInteger(), rowsOfType) << t.toStdString();
        EXPECT_GT(ud.field("Ot").asFloat(), 0) << t.toStdString();
        lastVol = vol;
    }
    closeType();

    ASSERT_TRUE(ud.findKey({QStringLiteral("Детские сады и ясли"), 10000.0}));
    EXPECT_EQ(ud.field("Ot").asFloat(), 0.34);
    ASSERT_TRUE(ud.findKey({QStringLiteral("Административные здания, конторы"), 5000.0}));
    EXPECT_EQ(ud.field("Ot").asFloat(), 0.5);
}

TEST_F(Catalogs, MicroclimateListsAndRecordPositions)
{
    const QStringList kinds = column({"select distinct zdn", "FROM \":ZBQ:nto.db\"", "order by zdn"}, "zdn");
    EXPECT_EQ(kinds.size(), 4); // four or fewer items tell the window it is not the industrial list
    const QStringList categories = column({"select distinct kat", "FROM \":ZBQ:ntp.db\"", "order by kat"}, "kat");
    EXPECT_GT(categories.size(), 4);

    const QStringList codes = visible(*dm->kat, "kat");
    ASSERT_GE(codes.size(), 13);
    EXPECT_EQ(codes.mid(5, 8), (QStringList{"1", "2", "3а", "3б", "3в", "4", "5", "6"}));

    // Every cold-season norm row is described by the work-category record five rows above it.
    kv::Table& ntp = *dm->ntp;
    for (const QString& category : categories) {
        ASSERT_TRUE(ntp.locate("per;kat", {QStringLiteral("Холодный"), category}));
        const int kat = ntp.recNo() - 5;
        ASSERT_GE(kat, 1) << category.toStdString();
        EXPECT_TRUE(category.endsWith(QLatin1Char(' ') + codes[kat - 1])) << category.toStdString();
        EXPECT_EQ(ntp.field("opt").asString().size(), 5);
    }
}

TEST_F(Catalogs, HumidityRegimeAndOperatingConditions)
{
    kv::Table& rvv = *dm->rvv;
    rvv.setIndexName("t2");
    struct Case { const char* humidity; const char* regime; };
    const Case cases[] = {{"0", "Сухой"}, {"45", "Сухой"}, {"50", "Сухой"}, {"51", "Нормальный"},
                          {"60", "Нормальный"}, {"61", "Влажный"}, {"75", "Влажный"}, {"76", "Мокрый"},
                          {"99", "Мокрый"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(rvv.findKey({QString::fromUtf8(c.humidity)})) << c.humidity;
        EXPECT_EQ(rvv.field("rej").asString(), QString::fromUtf8(c.regime)) << c.humidity;
    }

    struct Conditions { const char* regime; const char* dry; const char* normal; const char* wet; };
    const Conditions table[] = {{"Сухой", "А", "А", "Б"}, {"Нормальный", "А", "Б", "Б"},
                                {"Влажный или мокрый", "Б", "Б", "Б"}};
    kv::Table& vrp = *dm->vrp;
    for (const auto& c : table) {
        ASSERT_TRUE(vrp.locate("vrp", {QString::fromUtf8(c.regime)})) << c.regime;
        EXPECT_EQ(vrp.field("suh").asString(), QString::fromUtf8(c.dry));
        EXPECT_EQ(vrp.field("nor").asString(), QString::fromUtf8(c.normal));
        EXPECT_EQ(vrp.field("vla").asString(), QString::fromUtf8(c.wet));
    }
}

TEST_F(Catalogs, NormativeResistanceAndSpecificConsumption)
{
    kv::Table& pstb = *dm->pstb;
    pstb.setIndexName("ng");
    // Every building group of the type catalog has rows at the table's degree-day steps.
    for (int group : {1, 2, 3})
        for (double d : {0.0, 2000.0, 4000.0, 6000.0, 8000.0, 10000.0, 12000.0})
            EXPECT_TRUE(pstb.findKey({group, d})) << group << " " << d;

    // Public buildings at Moscow's 4943.4 degree-days give the new object's stored resistances.
    ASSERT_TRUE(pstb.findKey({2, 4000.0}));
    const double D = 4943.4;
    auto r = [&](const char* a, const char* b) {
        return std::round((D * pstb.field(a).asFloat() + pstb.field(b).asFloat()) * 100) / 100;
    };
    EXPECT_DOUBLE_EQ(r("Rs1", "Rs2"), 2.68);
    EXPECT_DOUBLE_EQ(r("Rp1", "Rp2"), 3.58);
    EXPECT_DOUBLE_EQ(r("Rc1", "Rc2"), 3.03);
    EXPECT_DOUBLE_EQ(r("Rw1", "Rw2"), 0.45);
    EXPECT_DOUBLE_EQ(r("Rf1", "Rf2"), 0.37);

    // One row of normative consumption per building-type number the microclimate window sets.
    kv::Table& uds = *dm->uds;
    for (int nom = 1; nom <= 6; ++nom) {
        ASSERT_TRUE(uds.locate("Nom", {nom})) << nom;
        for (int e = 1; e <= 12; ++e)
            EXPECT_GT(uds.field(QStringLiteral("E%1").arg(e)).asFloat(), 0) << nom << " E" << e;
    }
}

TEST_F(Catalogs, OpeningsMaterialsGlazingAndExcerpts)
{
    // Every light opening offers a frame-kind set whose resistances are present.
    kv::Table& psto = *dm->psto;
    EXPECT_GT(psto.recordCount(), 10);
    for (psto.first(); !psto.eof(); psto.next()) {
        const int pod = psto.field("pod").asInteger();
        EXPECT_TRUE(pod >= 1 && pod <= 9) << psto.field("zsp").asString().toStdString();
        const char* first = pod == 5 ? "Tbp" : "tdp";
        EXPECT_GT(psto.field(first).asFloat(), 0) << psto.field("zsp").asString().toStdString();
    }

    // The material cascade reaches a conductivity for both operating conditions.
    const QStringList groups = column({"select distinct mat1", "FROM \":ZBQ:tps.db\"", "order by mat1"}, "mat1");
    EXPECT_GE(groups.size(), 5);
    kv::Table& tps = *dm->tps;
    EXPECT_GE(column({"select distinct mat3", "FROM \":ZBQ:tps.db\""}, "mat3").size(), 80);
    for (tps.first(); !tps.eof(); tps.next()) {
        EXPECT_GT(tps.field("tpa").asFloat(), 0) << tps.field("mat3").asString().toStdString();
        EXPECT_GE(tps.field("tpb").asFloat(), tps.field("tpa").asFloat())
            << tps.field("mat3").asString().toStdString();
    }

    EXPECT_GT(column({"select distinct nam", "FROM \":ZBQ:okn.db\""}, "nam").size(), 3);

    kv::Table& vin = *dm->vin;
    ASSERT_GT(vin.recordCount(), 3);
    for (vin.first(); !vin.eof(); vin.next())
        EXPECT_TRUE(vin.field("Vin").asBytes().startsWith("{\\rtf")) << vin.field("Nom").asInteger();
}

TEST_F(Catalogs, TemperatureArchiveHasEveryMonthOfEveryCity)
{
    const QStringList cities = column({"select distinct gor", "FROM \":ZBQ:tpub.db\""}, "gor");
    ASSERT_FALSE(cities.isEmpty());
    for (kv::Table* t : {dm->trub, dm->trubm}) {
        EXPECT_EQ(t->recordCount(), cities.size() * 12);
        for (const QString& city : cities)
            for (int m = 1; m <= 12; ++m)
                EXPECT_TRUE(t->locate("Gor;Nm", {city, m})) << city.toStdString() << " " << m;
    }
}

} // namespace
