// The shipped reference catalogs: the facts the windows rely on when they read
// positions of lists and records, keys and the climate of the default settlement.
#include "test_db.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

    // The resistance rows of every building group, in rising order of their degree-day
    // bound: walls, coverings, attic floors, windows, skylights.
    struct NormRow {
        double bound = 0;
        double a[5] = {}, b[5] = {};
        bool complete = true;
        bool tabulated = false;
        double table[5] = {};
    };
    std::map<int, std::vector<NormRow>> normRows()
    {
        static const char* const a[] = {"Rs1", "Rp1", "Rc1", "Rw1", "Rf1"};
        static const char* const b[] = {"Rs2", "Rp2", "Rc2", "Rw2", "Rf2"};
        static const char* const table[] = {"rst", "rpp", "rch", "rwb", "rfo"};
        std::map<int, std::vector<NormRow>> groups;
        kv::Table& pstb = *dm->pstb;
        for (pstb.first(); !pstb.eof(); pstb.next()) {
            NormRow r;
            r.bound = pstb.field("gsop").asFloat();
            r.tabulated = !pstb.field("rst").isNull();
            for (int e = 0; e < 5; ++e) {
                r.complete = r.complete && !pstb.field(a[e]).isNull() && !pstb.field(b[e]).isNull();
                r.a[e] = pstb.field(a[e]).asFloat();
                r.b[e] = pstb.field(b[e]).asFloat();
                r.table[e] = pstb.field(table[e]).asFloat();
            }
            groups[pstb.field("Nos").asInteger()].push_back(r);
        }
        for (auto& [group, rows] : groups)
            std::sort(rows.begin(), rows.end(), [](const NormRow& x, const NormRow& y) { return x.bound < y.bound; });
        return groups;
    }

    // The row a degree-day value falls in: the greatest bound not above it.
    static const NormRow* band(const std::vector<NormRow>& rows, double d)
    {
        const NormRow* found = nullptr;
        for (const NormRow& r : rows)
            if (r.bound <= d)
                found = &r;
        return found;
    }

    static double round2(double x) { return std::round(x * 100) / 100; }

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

TEST_F(Catalogs, ClimateRowsAgreeWithTheirOwnDefinitions)
{
    // The correction coefficient of the specific heating characteristic by the design
    // outdoor temperature; between the rows the catalog interpolates linearly.
    static const double temps[] = {0, -5, -10, -15, -20, -25, -30, -35, -40, -45, -50, -55};
    static const double alpha[] = {2.05, 1.67, 1.45, 1.29, 1.17, 1.08, 1.00, 0.95, 0.90, 0.85, 0.82, 0.80};
    auto coefficient = [](double t) {
        for (int i = 0; i + 1 < 12; ++i)
            if (t <= temps[i] && t >= temps[i + 1])
                return alpha[i] + (alpha[i + 1] - alpha[i]) * (temps[i] - t) / (temps[i] - temps[i + 1]);
        return std::nan("");
    };
    const char* months[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    kv::Table& kl = *dm->kl;
    for (kl.first(); !kl.eof(); kl.next()) {
        const std::string nas = kl.field("nas").asString().toStdString();
        const double days = kl.field("pr8").asFloat(), mean = kl.field("ts8").asFloat();
        EXPECT_NEAR(kl.field("gsop").asFloat(), (20 - mean) * days, 0.05 + 1e-9) << nas;
        const double t = kl.field("txp92").asFloat();
        ASSERT_TRUE(t <= 0 && t >= -55) << nas;
        EXPECT_NEAR(kl.field("rkf").asFloat(), coefficient(t), 0.005 + 1e-9) << nas << " " << t;
        double sum = 0;
        for (const char* m : months)
            sum += kl.field(m).asFloat();
        EXPECT_NEAR(kl.field("god").asFloat(), sum / 12, 0.05 + 1e-9) << nas;
    }

    // Rows corrected against the same edition of the code as the rest of the table.
    struct Row { const char* nas; double txp92, pr8, ts8, rkf; };
    const Row rows[] = {
        {"Майкоп", -19, 148, 2.3, 1.19},     {"Красноярск", -40, 234, -6.7, 0.90},
        {"Уфа", -35, 213, -6.0, 0.95},       {"Саратов", -25, 196, -4.3, 1.08},
        {"Брянск", -26, 205, -2.3, 1.06},    {"Москва", -28, 214, -3.1, 1.03},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(kl.locate("nas", {QString::fromUtf8(r.nas)})) << r.nas;
        EXPECT_EQ(kl.field("txp92").asFloat(), r.txp92) << r.nas;
        EXPECT_EQ(kl.field("pr8").asFloat(), r.pr8) << r.nas;
        EXPECT_EQ(kl.field("ts8").asFloat(), r.ts8) << r.nas;
        EXPECT_NEAR(kl.field("rkf").asFloat(), r.rkf, 1e-9) << r.nas;
    }
    // The largest January mean speed by direction may be below the mean speed of the
    // whole cold period where January is calm: these values stand as the code gives them.
    struct Wind { const char* nas; double maxvz, srv; };
    const Wind winds[] = {{"Благовещенск", 2.1, 2.2}, {"Братск", 2.4, 2.6}, {"Красноярск", 2.9, 4.2},
                          {"Кызыл", 1.1, 1.2},        {"Улан-Удэ", 2.0, 2.1}};
    for (const Wind& w : winds) {
        ASSERT_TRUE(kl.locate("nas", {QString::fromUtf8(w.nas)})) << w.nas;
        EXPECT_EQ(kl.field("maxvz").asFloat(), w.maxvz) << w.nas;
        EXPECT_EQ(kl.field("srv").asFloat(), w.srv) << w.nas;
    }
    ASSERT_TRUE(kl.locate("nas", {QStringLiteral("Майкоп")}));
    EXPECT_EQ(kl.field("maxvz").asFloat(), 5.7);
    EXPECT_EQ(kl.field("srv").asFloat(), 3.0);
    EXPECT_NEAR(kl.field("gsop").asFloat(), 2619.6, 1e-9);
}

TEST_F(Catalogs, EveryRegionalCentreHasItsClimate)
{
    // The administrative centre of every federal subject (Moscow and St Petersburg
    // stand for their oblasts too).
    QStringList centres = QStringLiteral(
        "Абакан Анадырь Архангельск Астрахань Барнаул Белгород Биробиджан Благовещенск Брянск "
        "Великий_Новгород Владивосток Владикавказ Владимир Волгоград Вологда Воронеж Горно-Алтайск "
        "Грозный Екатеринбург Иваново Ижевск Иркутск Йошкар-Ола Казань Калининград Калуга Кемерово "
        "Киров Кострома Краснодар Красноярск Курган Курск Кызыл Липецк Магадан Магас Майкоп Махачкала "
        "Москва Мурманск Нальчик Нарьян-Мар Нижний_Новгород Новосибирск Омск Орел Оренбург Пенза Пермь "
        "Петрозаводск Петропавловск-Камчатский Псков Ростов-на-Дону Рязань Салехард Самара "
        "Санкт-Петербург Саранск Саратов Севастополь Симферополь Смоленск Ставрополь Сыктывкар Тамбов "
        "Тверь Томск Тула Тюмень Улан-Удэ Ульяновск Уфа Хабаровск Ханты-Мансийск Чебоксары Челябинск "
        "Черкесск Чита Элиста Южно-Сахалинск Якутск Ярославль")
                              .split(QLatin1Char(' '));
    centres.replaceInStrings(QStringLiteral("_"), QStringLiteral(" "));
    ASSERT_EQ(centres.size(), 83);
    const QStringList names = visible(*dm->kl, "nas");
    for (const QString& centre : centres)
        EXPECT_TRUE(names.contains(centre)) << centre.toStdString();
    EXPECT_GE(column({"select distinct res", "FROM \":ZBQ:kll.db\""}, "res").size(), 83);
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

    // The room kinds of public buildings, in list order, carry the room category the
    // microclimate window shows for that position.
    const QStringList categories{"3а", "7", "1", "6", "2", "3б", "3в", "1", "3в", "6", "3а", "6", "2"};
    for (int i = 0; i < publicRooms.size(); ++i) {
        ASSERT_TRUE(dm->ud->locate("Tip", {publicRooms[i]}, false)) << i;
        EXPECT_EQ(dm->ud->field("Kat").asString(), categories[i]) << i << " " << publicRooms[i].toStdString();
    }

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

    // Cinemas: specific ventilation characteristic by volume.
    const std::pair<double, double> cinemas[] = {{5000, 0.43}, {10000, 0.39}, {20000, 0.38}};
    for (const auto& [vol, vn] : cinemas) {
        ASSERT_TRUE(ud.findKey({QStringLiteral("Кинотеатры"), vol})) << vol;
        EXPECT_EQ(ud.field("Vn").asFloat(), vn) << vol;
    }
    ASSERT_TRUE(ud.findKey({QStringLiteral("Детские сады и ясли"), 10000.0}));
    EXPECT_EQ(ud.field("Ot").asFloat(), 0.34);
    ASSERT_TRUE(ud.findKey({QStringLiteral("Административные здания, конторы"), 5000.0}));
    EXPECT_EQ(ud.field("Ot").asFloat(), 0.5);
}

TEST_F(Catalogs, MicroclimateListsAndRecordPositions)
{
    const QStringList kinds = column({"select distinct zdn", "FROM \":ZBQ:nto.db\"", "order by zdn"}, "zdn");
    // Four or fewer items tell the window it is not the industrial list; item 0 takes the
    // preschool norm, items 1 and 2 the dwellings' list, item 3 the public room kinds.
    ASSERT_EQ(kinds.size(), 4);
    EXPECT_TRUE(kinds[0].startsWith(QStringLiteral("Детские"))) << kinds[0].toStdString();
    EXPECT_TRUE(kinds[1].startsWith(QStringLiteral("Жилые"))) << kinds[1].toStdString();
    EXPECT_TRUE(kinds[2].startsWith(QStringLiteral("Жилые"))) << kinds[2].toStdString();
    EXPECT_EQ(kinds[3], QStringLiteral("Общественные здания"));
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

TEST_F(Catalogs, ResistanceBandsCoverEveryDegreeDayWithoutAGap)
{
    const auto groups = normRows();
    // Every building group of the type catalog has its rows.
    for (const QString& nos : column({"select distinct nos", "FROM \":ZBQ:ud.db\""}, "nos"))
        EXPECT_TRUE(groups.count(nos.toInt())) << nos.toStdString();
    ASSERT_EQ(groups.size(), 3u);

    kv::Table& pstb = *dm->pstb;
    pstb.setIndexName("ng");
    for (const auto& [group, rows] : groups) {
        SCOPED_TRACE(group);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().bound, 0.0); // no degree-day value falls below the first band
        EXPECT_GE(rows.back().bound, 12000.0);
        for (double d : {0.0, 2000.0, 4000.0, 6000.0, 8000.0, 10000.0, 12000.0})
            EXPECT_TRUE(pstb.findKey({group, d})) << d;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const NormRow& r = rows[i];
            SCOPED_TRACE(r.bound);
            EXPECT_TRUE(r.complete);
            EXPECT_TRUE(pstb.findKey({group, r.bound})); // the exact key of the table's own steps
            if (i > 0) {
                EXPECT_GT(r.bound, rows[i - 1].bound);
                EXPECT_LE(r.bound - rows[i - 1].bound, 2000.0);
            }
            for (int e = 0; e < 5; ++e) {
                SCOPED_TRACE(e);
                EXPECT_GT(r.a[e], 0);
                EXPECT_GT(r.b[e], 0);
                // Where the coefficients change, both bands give the same resistance at the bound.
                if (i > 0) {
                    EXPECT_NEAR(rows[i - 1].a[e] * r.bound + rows[i - 1].b[e], r.a[e] * r.bound + r.b[e], 1e-9);
                }
                // The resistances the table prints at its steps follow from the coefficients.
                if (r.tabulated) {
                    EXPECT_NEAR(round2(r.a[e] * r.bound + r.b[e]), r.table[e], 1e-9);
                }
            }
        }
    }
}

TEST_F(Catalogs, NormativeResistanceSpotChecks)
{
    const auto groups = normRows();
    // The coefficients a, b of R = a·D + b (walls, coverings, attic floors, windows,
    // skylights) in the band that starts at the given bound.
    struct Coefficients { int group; double bound; double a[5]; double b[5]; };
    const Coefficients coefficients[] = {
        {1, 0, {0.00035, 0.0005, 0.00045, 0.000075, 0.000025}, {1.4, 2.2, 1.9, 0.15, 0.25}},
        {1, 6000, {0.00035, 0.0005, 0.00045, 0.00005, 0.000025}, {1.4, 2.2, 1.9, 0.3, 0.25}},
        {1, 8000, {0.00035, 0.0005, 0.00045, 0.000025, 0.000025}, {1.4, 2.2, 1.9, 0.5, 0.25}},
        {2, 0, {0.0003, 0.0004, 0.00035, 0.00005, 0.000025}, {1.2, 1.6, 1.3, 0.2, 0.25}},
        {3, 0, {0.0002, 0.00025, 0.0002, 0.000025, 0.000025}, {1.0, 1.5, 1.0, 0.2, 0.15}},
    };
    for (const auto& c : coefficients) {
        SCOPED_TRACE(std::to_string(c.group) + " from " + std::to_string(c.bound));
        const NormRow* r = band(groups.at(c.group), c.bound);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->bound, c.bound);
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(r->a[e], c.a[e]) << e;
            EXPECT_EQ(r->b[e], c.b[e]) << e;
        }
    }

    // Resistances at a degree-day value, rounded to 0.01 as the window shows them.
    struct Case { int group; double d; double r[5]; };
    const Case cases[] = {
        {1, 4943.4, {3.13, 4.67, 4.12, 0.52, 0.37}}, // Moscow at 20 °C
        {1, 4087.4, {2.83, 4.24, 3.74, 0.46, 0.35}}, // Moscow at 16 °C
        {1, 1600, {1.96, 3.0, 2.62, 0.27, 0.29}},    // below the first step of the table
        {1, 7200, {3.92, 5.8, 5.14, 0.66, 0.43}},    // windows in their middle band
        {1, 9600, {4.76, 7.0, 6.22, 0.74, 0.49}},    // windows in their last band
        {1, 12000, {5.6, 8.2, 7.3, 0.8, 0.55}},
        {2, 4943.4, {2.68, 3.58, 3.03, 0.45, 0.37}}, // the new object's stored resistances
        {2, 6000, {3.0, 4.0, 3.4, 0.5, 0.4}},
        {3, 5157.4, {2.03, 2.79, 2.03, 0.33, 0.28}},
        {3, 12000, {3.4, 4.5, 3.4, 0.5, 0.45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " at " + std::to_string(c.d));
        const NormRow* r = band(groups.at(c.group), c.d);
        ASSERT_NE(r, nullptr);
        for (int e = 0; e < 5; ++e)
            EXPECT_NEAR(round2(r->a[e] * c.d + r->b[e]), c.r[e], 1e-9) << e;
    }
}

TEST_F(Catalogs, SpecificConsumptionByTypeNumberAndStoreys)
{
    // One row of normative consumption per building-type number the microclimate window sets.
    kv::Table& uds = *dm->uds;
    for (int nom = 1; nom <= 6; ++nom) {
        ASSERT_TRUE(uds.locate("Nom", {nom})) << nom;
        for (int e = 1; e <= 12; ++e)
            EXPECT_GT(uds.field(QStringLiteral("E%1").arg(e)).asFloat(), 0) << nom << " E" << e;
    }
    // kJ/(m³·°C·day), the values of the thermal-protection code for 1, 4, 9 and 12 storeys.
    struct Case { int nom; double e1, e4, e9, e12; };
    const Case cases[] = {{1, 39.3, 31, 27.5, 25}, {2, 42, 32, 29.5, 28}, {4, 45, 45, 45, 45}, {6, 36, 27, 22, 20}};
    for (const auto& c : cases) {
        ASSERT_TRUE(uds.locate("Nom", {c.nom})) << c.nom;
        EXPECT_EQ(uds.field("E1").asFloat(), c.e1) << c.nom;
        EXPECT_EQ(uds.field("E4").asFloat(), c.e4) << c.nom;
        EXPECT_EQ(uds.field("E9").asFloat(), c.e9) << c.nom;
        EXPECT_EQ(uds.field("E12").asFloat(), c.e12) << c.nom;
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

    // Conductivity W/(m·°C) under conditions А and Б of a few materials of the code's table.
    struct Material { const char* name; double ro, a, b; };
    const Material materials[] = {
        {"Железобетон", 2500, 1.92, 2.04},
        {"Кирпич глиняный обыкновенный на цементно-песчаном растворе", 1800, 0.7, 0.81},
        {"Сосна и ель поперек волокон", 500, 0.14, 0.18},
        {"Маты минераловатные прошивные и на синтетическом связующем", 125, 0.064, 0.07},
    };
    for (const auto& m : materials) {
        ASSERT_TRUE(tps.locate("mat3;ro", {QString::fromUtf8(m.name), m.ro}, false)) << m.name;
        EXPECT_EQ(tps.field("tpa").asFloat(), m.a) << m.name;
        EXPECT_EQ(tps.field("tpb").asFloat(), m.b) << m.name;
    }

    // Heat absorption of the rows the table derives by s = 0.27·√(λ·ρ·(c + 0.0419·w)),
    // under conditions А and Б; and the dry conductivity of fibreboard 400.
    struct Absorption { const char* name; double ro, a, b; };
    const Absorption absorption[] = {
        {"Плиты фибролитовые и арболит на портландцементе", 400, 3.21, 3.70},
        {"Плиты фибролитовые и арболит на портландцементе", 300, 2.56, 2.99},
        {"Плиты торфяные теплоизоляционные", 300, 2.12, 2.34},
        {"Плиты торфяные теплоизоляционные", 200, 1.60, 1.71},
        {"Плиты камышитовые", 300, 0, 0},
        {"Плиты камышитовые", 200, 0, 0},
    };
    for (const auto& m : absorption) {
        ASSERT_TRUE(tps.locate("mat3;ro", {QString::fromUtf8(m.name), m.ro}, false)) << m.name;
        const double ro = tps.field("ro").asFloat(), c = tps.field("udc").asFloat();
        const double sa = 0.27 * std::sqrt(tps.field("tpa").asFloat() * ro * (c + 0.0419 * tps.field("va").asFloat()));
        const double sb = 0.27 * std::sqrt(tps.field("tpb").asFloat() * ro * (c + 0.0419 * tps.field("vb").asFloat()));
        EXPECT_NEAR(tps.field("tua").asFloat(), sa, 0.005 + 1e-9) << m.name << " " << m.ro;
        EXPECT_NEAR(tps.field("tub").asFloat(), sb, 0.005 + 1e-9) << m.name << " " << m.ro;
        if (m.a > 0) {
            EXPECT_EQ(tps.field("tua").asFloat(), m.a) << m.name << " " << m.ro;
            EXPECT_EQ(tps.field("tub").asFloat(), m.b) << m.name << " " << m.ro;
        }
    }
    ASSERT_TRUE(tps.locate("mat3;ro", {QStringLiteral("Плиты древесно-волокнистые и древесно-стружечные"), 400.0}, false));
    EXPECT_EQ(tps.field("ktp").asFloat(), 0.08);

    EXPECT_GT(column({"select distinct nam", "FROM \":ZBQ:okn.db\""}, "nam").size(), 3);

    kv::Table& vin = *dm->vin;
    ASSERT_GT(vin.recordCount(), 3);
    for (vin.first(); !vin.eof(); vin.next())
        EXPECT_TRUE(vin.field("Vin").asBytes().startsWith("{\\rtf")) << vin.field("Nom").asInteger();
    // The excerpts' tables are real tables (columns stay under their headings whatever the
    // length of a row title); the dwellings' norm leaves humidity of kitchens and bathrooms
    // without a value.
    // A row of cells as the excerpts write it, Cyrillic as \uN escapes.
    auto cells = [](const QStringList& texts) {
        QByteArray out;
        for (const QString& t : texts) {
            out += "\\pard\\intbl ";
            for (QChar ch : t)
                out += ch.unicode() < 128 ? QByteArray(1, char(ch.unicode())) : "\\u" + QByteArray::number(ch.unicode()) + "?";
            out += "\\cell ";
        }
        return out;
    };
    ASSERT_TRUE(vin.locate("Nom", {5}));
    const QByteArray five = vin.field("Vin").asBytes();
    EXPECT_TRUE(five.contains(cells({"Кухня", "19-21", "18-26", "НН", "НН"})));
    EXPECT_TRUE(five.contains(cells({"Ванная, совмещенный санузел", "24-26", "18-26", "НН", "НН"})));
    EXPECT_TRUE(five.contains(cells({"Жилая комната", "20-22", "18-24", "45-30", "60"})));
    for (vin.first(); !vin.eof(); vin.next()) {
        const QByteArray rtf = vin.field("Vin").asBytes();
        EXPECT_TRUE(rtf.contains("\\trowd") && rtf.contains("\\row")) << vin.field("Nom").asInteger();
        EXPECT_FALSE(rtf.contains("\\tab")) << vin.field("Nom").asInteger();
    }
}

TEST_F(Catalogs, HeatAbsorptionOfEveryMaterialFollowsItsFormula)
{
    // s = 0.27·√(λ·ρ·(c + 0.0419·w)) under conditions А and Б. The code's table rounds
    // its values, so a row may stand a little apart from the formula; these rows stand
    // further apart in the transcription and are listed as unverified where the
    // catalog's sources are told.
    struct Apart { const char* name; double ro; };
    const Apart apart[] = {
        {"Щебень и песок из перлита вспученного", 600}, {"Щебень и песок из перлита вспученного", 400},
        {"Щебень и песок из перлита вспученного", 200}, {"Вермикулит вспученный", 200},
        {"Вермикулит вспученный", 100},                 {"Пенополиуретан", 40},
        {"Кирпич трепельный на цементно-песчаном растворе", 1200},
        {"Щебень из доменного шлака, шлаковой пемзы и аглопорита", 400},
        {"Пенополистирол", 40},
    };
    kv::Table& tps = *dm->tps;
    int checked = 0;
    for (tps.first(); !tps.eof(); tps.next()) {
        const QString name = tps.field("mat3").asString();
        const double ro = tps.field("ro").asFloat(), c = tps.field("udc").asFloat();
        const bool listed = std::any_of(std::begin(apart), std::end(apart), [&](const Apart& a) {
            return name == QString::fromUtf8(a.name) && ro == a.ro;
        });
        const double tolerance = listed ? 0.2 : 0.03;
        for (auto [l, w, s] : {std::tuple{"tpa", "va", "tua"}, {"tpb", "vb", "tub"}}) {
            const double given = tps.field(s).asFloat();
            if (given == 0)
                continue; // the table gives no heat absorption (reed boards)
            const double formula = 0.27 * std::sqrt(tps.field(l).asFloat() * ro * (c + 0.0419 * tps.field(w).asFloat()));
            EXPECT_NEAR(given, formula, tolerance * formula) << name.toStdString() << " " << ro << " " << s;
            ++checked;
        }
    }
    EXPECT_GT(checked, 340);

    // The cells corrected against the table, each now within rounding of the formula.
    struct Cell { const char* name; double ro; double va, vb, tua, tub; };
    const Cell cells[] = {
        {"Туфобетон", 1400, 7, 10, 7.76, 8.63},
        {"Туфобетон", 1200, 7, 10, 6.38, 7.2},
        {"Пемзобетон", 800, 4, 6, 3.6, 4.07},
        {"Газо- и пенобетон, газо- и пеносиликат", 800, 10, 15, 4.92, 5.63},
        {"Газо- и пенозолобетон", 1200, 15, 22, 8.17, 9.46},
        {"Газо- и пенозолобетон", 1000, 15, 22, 6.86, 8.01},
        {"Газо- и пенозолобетон", 800, 15, 22, 5.48, 6.49},
        {"Кирпич глиняный обыкновенный на цементно-перлитовом растворе", 1600, 2, 4, 8.08, 9.23},
    };
    for (const Cell& m : cells) {
        ASSERT_TRUE(tps.locate("mat3;ro", {QString::fromUtf8(m.name), m.ro}, false)) << m.name << " " << m.ro;
        EXPECT_EQ(tps.field("va").asFloat(), m.va) << m.name << " " << m.ro;
        EXPECT_EQ(tps.field("vb").asFloat(), m.vb) << m.name << " " << m.ro;
        EXPECT_EQ(tps.field("tua").asFloat(), m.tua) << m.name << " " << m.ro;
        EXPECT_EQ(tps.field("tub").asFloat(), m.tub) << m.name << " " << m.ro;
        const double ro = m.ro, c = tps.field("udc").asFloat();
        EXPECT_NEAR(m.tua, 0.27 * std::sqrt(tps.field("tpa").asFloat() * ro * (c + 0.0419 * m.va)), 0.02) << m.name;
        EXPECT_NEAR(m.tub, 0.27 * std::sqrt(tps.field("tpb").asFloat() * ro * (c + 0.0419 * m.vb)), 0.02) << m.name;
    }
}

TEST_F(Catalogs, HotWaterNormsGiveEveryKindItsApplianceFlow)
{
    kv::Table& gvs = *dm->gvs;
    ASSERT_EQ(gvs.recordCount(), 17);
    // Appliance flow l/s and l/h of every consumer kind, rows 1 … 17.
    const double flows[17][2] = {{0.14, 60}, {0.2, 200}, {0.2, 200}, {0.2, 200}, {0.14, 60}, {0.14, 60},
                                 {0.14, 60}, {0.2, 200}, {0.14, 80}, {0.14, 60}, {0.2, 200}, {0.14, 120},
                                 {0.2, 200}, {0.14, 60}, {0.14, 60}, {0.1, 60},  {0.1, 60}};
    int row = 0;
    for (gvs.first(); !gvs.eof(); gvs.next(), ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(gvs.field("Nom").asInteger(), row + 1);
        EXPECT_EQ(gvs.field("Qhs").asFloat(), flows[row][0]);
        EXPECT_EQ(gvs.field("Qhh").asFloat(), flows[row][1]);
        // The norms of the mean day, the day and the hour of highest use.
        EXPECT_GT(gvs.field("Nss").asFloat(), 0);
        EXPECT_GE(gvs.field("Nsm").asFloat(), gvs.field("Nss").asFloat());
        EXPECT_GT(gvs.field("Nch").asFloat(), 0);
    }
    ASSERT_TRUE(gvs.locate("Tip", {QStringLiteral("Административные здания")}));
    EXPECT_EQ(gvs.field("Nss").asFloat(), 5);

    // Appliances: the catering sink's hourly cold and hot flows, the shallow-tray shower.
    kv::Table& gvsp = *dm->gvsp;
    ASSERT_TRUE(gvsp.locate("Nam", {QStringLiteral("Мойка (для предприятий общественного питания) со смесителем")}, false));
    EXPECT_EQ(gvsp.field("Q0toth").asFloat(), 500);
    EXPECT_EQ(gvsp.field("Q0ch").asFloat(), 220);
    EXPECT_EQ(gvsp.field("Q0hh").asFloat(), 280);
    ASSERT_TRUE(gvsp.locate("Nam", {QStringLiteral("Душевая кабина с мелким поддоном и смесителем")}, false));
    EXPECT_EQ(gvsp.field("Q0toth").asFloat(), 100);
    EXPECT_EQ(gvsp.field("Q0ch").asFloat(), 60);
    EXPECT_EQ(gvsp.field("Q0hh").asFloat(), 60);
    for (gvsp.first(); !gvsp.eof(); gvsp.next()) {
        EXPECT_GT(gvsp.field("Q0h").asFloat(), 0);
        EXPECT_GT(gvsp.field("Q0hh").asFloat(), 0);
        EXPECT_LE(gvsp.field("Q0hh").asFloat(), gvsp.field("Q0toth").asFloat());
    }
}

TEST_F(Catalogs, AlphaTablesOfTheDesignFlows)
{
    // Table 2: α by N·P, 571 rows from 0,015 to 1250, rising with N·P.
    kv::Table& pnh = *dm->pnh;
    ASSERT_EQ(pnh.recordCount(), 571);
    double lastKey = 0, lastAlpha = 0;
    for (pnh.first(); !pnh.eof(); pnh.next()) {
        const double key = pnh.field("N").asFloat(), alpha = pnh.field("A").asFloat();
        EXPECT_GT(key, lastKey);
        EXPECT_GT(alpha, lastAlpha) << key;
        lastKey = key;
        lastAlpha = alpha;
    }
    const std::pair<double, double> rows2[] = {{0.015, 0.202}, {0.1, 0.343}, {0.56, 0.717}, {1, 0.969},
                                               {82, 21.69},    {1250, 271.14}};
    for (auto [key, alpha] : rows2) {
        ASSERT_TRUE(pnh.locate("N", {key})) << key;
        EXPECT_EQ(pnh.field("A").asFloat(), alpha) << key;
    }
    pnh.first();
    EXPECT_EQ(pnh.field("N").asFloat(), 0.015);

    // Table 1: α by N = 2 … 200 and P = 0,1 … 0,8, rising along both; at P = 1 every
    // appliance runs at once, α = N/5.
    static const char* const columns[] = {"A100", "A125", "A160", "A200", "A250", "A316",
                                          "A400", "A500", "A630", "A800", "A1000"};
    kv::Table& pna = *dm->pna;
    ASSERT_EQ(pna.recordCount(), 52);
    std::vector<double> previous(11, 0);
    for (pna.first(); !pna.eof(); pna.next()) {
        const int n = pna.field("N").asInteger();
        double left = 0;
        for (int c = 0; c < 11; ++c) {
            const double alpha = pna.field(columns[c]).asFloat();
            EXPECT_GE(alpha, left) << n << " " << columns[c];
            EXPECT_GE(alpha, previous[size_t(c)]) << n << " " << columns[c];
            EXPECT_LE(alpha, n / 5.0 + 1e-9) << n << " " << columns[c];
            left = alpha;
            previous[size_t(c)] = alpha;
        }
        EXPECT_DOUBLE_EQ(pna.field("A1000").asFloat(), n / 5.0) << n;
    }
    struct Cell { int n; const char* column; double alpha; };
    const Cell cells[] = {{2, "A100", 0.39}, {10, "A316", 1.52}, {10, "A400", 1.66}, {18, "A400", 2.55},
                          {200, "A100", 6.89}, {200, "A800", 39.5}};
    for (const Cell& c : cells) {
        ASSERT_TRUE(pna.locate("N", {c.n})) << c.n;
        EXPECT_EQ(pna.field(c.column).asFloat(), c.alpha) << c.n << " " << c.column;
    }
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
