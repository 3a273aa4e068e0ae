// The shipped catalogs of the equipment windows: exchanger rows in the order the
// windows key by, the water table they interpolate in, and the pump ranges the
// duty-point rule divides by.
#include "equipment/ngr_calc.h"
#include "equipment/pto.h"
#include "equipment/ptok_cases.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kvtest;

TEST(EquipmentCatalogs, ExchangerRowsFollowTheModelListAndCoverTheReferences)
{
    TestProgram p;
    kv::Table& t = *DM->maint;
    ASSERT_EQ(t.recordCount(), 19);
    const auto& refs = ptok::referenceRows();
    int nom = 0;
    for (t.first(); !t.eof(); t.next(), ++nom) {
        SCOPED_TRACE(nom + 1);
        const ptok::ReferenceRow& r = refs[size_t(nom)];
        EXPECT_EQ(DM->maintNom->asInteger(), nom + 1);
        EXPECT_EQ(DM->maintNam->asString(), TForm69::modelNames()[r.modelIndex]);
        EXPECT_EQ(DM->maintTip->asString(), r.channel);
        for (kv::Field* f : {DM->maintFpl, DM->maintA, DM->maintKf, DM->maintDe, DM->maintFe, DM->maintT,
                             DM->maintGl, DM->maintDl, DM->maintVs})
            EXPECT_GT(f->asFloat(), 0) << f->name().toStdString();
        EXPECT_GT(DM->maintGm->asFloat(), DM->maintGl->asFloat());
        for (const auto& c : r.cases) {
            if (c) {
                EXPECT_GE(DM->maintMpl->asFloat(), kv::strToFloat(c->n));
            }
        }
    }
    // Three model names carry a no-break space, the others an ordinary one.
    EXPECT_EQ(TForm69::modelNames()[0], QStringLiteral("НН\u00A0№04"));
    EXPECT_EQ(TForm69::modelNames()[3], QStringLiteral("НН №14"));
}

TEST(EquipmentCatalogs, WaterOnTheSaturationLineFrom0To200)
{
    TestProgram p;
    kv::Table& t = *DM->plo;
    ASSERT_EQ(t.recordCount(), 21);
    double expected = 0, lastRho = 1e9, lastNu = 1e9;
    for (t.first(); !t.eof(); t.next(), expected += 10) {
        SCOPED_TRACE(expected);
        EXPECT_DOUBLE_EQ(DM->ploT->asFloat(), expected);
        EXPECT_LT(DM->ploR->asFloat(), lastRho);
        EXPECT_LT(DM->ploV->asFloat(), lastNu);
        EXPECT_GT(DM->ploC->asFloat(), 0.99);
        EXPECT_LT(DM->ploC->asFloat(), 1.08);
        EXPECT_GT(DM->ploL->asFloat(), 0.45);
        EXPECT_LT(DM->ploL->asFloat(), 0.6);
        lastRho = DM->ploR->asFloat();
        lastNu = DM->ploV->asFloat();
    }
    t.first();
    EXPECT_EQ(DM->ploP->asString(), "13,67");
}

TEST(EquipmentCatalogs, PumpsHaveProperRangesPricesAndCurvePictures)
{
    TestProgram p;
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    ASSERT_EQ(t.recordCount(), 41);
    QStringList names;
    double hmi = 1e9, hma = 0, gmi = 1e9, gma = 0;
    for (t.first(); !t.eof(); t.next()) {
        SCOPED_TRACE(DM->ngrNom->asInteger());
        names << DM->ngrNam->asString();
        // The duty-point rule divides by both ranges.
        EXPECT_GT(DM->ngrHma->asFloat(), DM->ngrHmi->asFloat());
        EXPECT_GT(DM->ngrGma->asFloat(), DM->ngrGmi->asFloat());
        hmi = std::min(hmi, DM->ngrHmi->asFloat());
        hma = std::max(hma, DM->ngrHma->asFloat());
        gmi = std::min(gmi, DM->ngrGmi->asFloat());
        gma = std::max(gma, DM->ngrGma->asFloat());
        // The circulation-pump window shows the price as a number of roubles.
        EXPECT_FALSE(DM->ngrZn->isNull());
        EXPECT_GT(DM->ngrZn->asFloat(), 0);
        EXPECT_EQ(DM->ngrZn->asFloat(), std::round(DM->ngrZn->asFloat()));
        EXPECT_FALSE(DM->ngrFaz->asString().isEmpty());
        EXPECT_FALSE(QImage::fromData(DM->ngrGra->asBytes()).isNull());
    }
    // Together the working areas reach heads of 0,4 … 20 m and flows of 0,2 … 160 t/h.
    EXPECT_EQ(hmi, 0.4);
    EXPECT_EQ(hma, 20);
    EXPECT_EQ(gmi, 0.2);
    EXPECT_EQ(gma, 160);
    // The catalog jumps to a model by its name: no name may begin another one.
    for (const QString& a : names)
        for (const QString& b : names)
            EXPECT_TRUE(a == b || !b.startsWith(a)) << a.toStdString() << " / " << b.toStdString();
}

TEST(EquipmentCatalogs, PumpsServeTheDutyPointsOfTheWindows)
{
    TestProgram p;
    struct Duty {
        const char* what;
        double flow, head;
    } duties[] = {
        // The mixing pump of 0,8 Gcal/h, 150/70 °C and 4 m of the heating system.
        {"mixing pump on the bypass", 24.2, 6.5},
        {"mixing pump on the supply", 35.2, 6.5},
        // Circulation pumps of the closed scheme: 1,4 × the heated water of 0,5 Gcal/h
        // (5 → 55 °C), the system lengths of 150 and 100 m, and smaller systems.
        {"closed scheme of 0,5 Gcal/h", 14.04, 3},
        {"closed scheme of 1 Gcal/h", 28.08, 3},
        {"closed scheme, 2 t/h of heated water", 2.8, 3},
        {"closed scheme, short system", 1.35, 3},
        {"closed scheme, short system and short worst line", 1.35, 1.5},
        {"closed scheme, long worst line", 14.04, 9},
        // A large mixing pump and a small one with a long system.
        {"mixing pump of 2,5 Gcal/h on the bypass, 1,5 m", 75.6, 4},
        {"automation's supply-line pump of 2,2 Gcal/h at 150/70 °C", 96.8, 6.5},
        {"high head, small flow", 2, 15},
    };
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    for (const Duty& d : duties) {
        QStringList fitting;
        for (t.first(); !t.eof(); t.next()) {
            const ngr::PumpRange range{DM->ngrHmi->asFloat(), DM->ngrHma->asFloat(), DM->ngrGmi->asFloat(),
                                       DM->ngrGma->asFloat()};
            const ngr::Marks m = ngr::pumpDutyPointMarks(range, d.head, d.flow);
            if (m.n1 == 1 && m.n2 == 1)
                fitting << DM->ngrNam->asString();
        }
        EXPECT_FALSE(fitting.isEmpty()) << d.what << ": " << d.flow << " t/h, " << d.head << " m";
    }
}

// Every flow of 0,3 … 100 t/h in steps of 0,1 at every head the windows ask for finds a
// pump: the heads of small closed schemes (1,5 … 3 m), of mixing pumps (ΔH + 2,5 m) and
// the fixed 6,5 m of the automation's pump lists.
TEST(EquipmentCatalogs, EveryDutyOfTheGridFindsAPump)
{
    TestProgram p;
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    std::vector<ngr::PumpRange> pumps;
    for (t.first(); !t.eof(); t.next())
        pumps.push_back({DM->ngrHmi->asFloat(), DM->ngrHma->asFloat(), DM->ngrGmi->asFloat(), DM->ngrGma->asFloat()});
    int duties = 0;
    QStringList missing;
    for (const double head : {1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 6.5, 8.0, 10.0}) {
        for (int tenths = 3; tenths <= 1000; ++tenths) {
            const double flow = tenths / 10.0; // as the flow text "0,3" … "100" reads
            ++duties;
            const bool found = std::any_of(pumps.begin(), pumps.end(), [&](const ngr::PumpRange& r) {
                const ngr::Marks m = ngr::pumpDutyPointMarks(r, head, flow);
                return m.n1 == 1 && m.n2 == 1;
            });
            if (!found)
                missing << QStringLiteral("%1 t/h at %2 m").arg(flow).arg(head);
        }
    }
    EXPECT_EQ(duties, 9980);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " duties without a pump, the first: "
                                   << missing.mid(0, 10).join(", ").toStdString();
}
