// The shipped catalogs of the equipment windows: exchanger rows in the order the
// windows key by, the water table they interpolate in, and the pump ranges the
// duty-point rule divides by.
#include "equipment/pto.h"
#include "equipment/ptok_cases.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QImage>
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

TEST(EquipmentCatalogs, PumpsHaveProperRangesAndCurvePictures)
{
    TestProgram p;
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    ASSERT_EQ(t.recordCount(), 10);
    QStringList names;
    for (t.first(); !t.eof(); t.next()) {
        SCOPED_TRACE(DM->ngrNom->asInteger());
        names << DM->ngrNam->asString();
        EXPECT_GT(DM->ngrHma->asFloat(), DM->ngrHmi->asFloat());
        EXPECT_GT(DM->ngrGma->asFloat(), DM->ngrGmi->asFloat());
        EXPECT_GE(DM->ngrHmi->asFloat(), 1);
        EXPECT_LE(DM->ngrHma->asFloat(), 20);
        EXPECT_GE(DM->ngrGmi->asFloat(), 0.5);
        EXPECT_LE(DM->ngrGma->asFloat(), 100);
        EXPECT_FALSE(QImage::fromData(DM->ngrGra->asBytes()).isNull());
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 10);
}
