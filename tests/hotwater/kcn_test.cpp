// The coefficient window: what it shows for the object, "Сохранить" into fo0g and
// every consumer row with one message by the rows present, and refused texts.
#include "hotwater/gvs.h"
#include "hotwater/kcn.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class HwsCoefficients : public ::testing::Test {
protected:
    TestProgram t;

    TForm89& f() { return t.program().form89(); }

    void SetUp() override
    {
        choose(*t.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
        pv().hwsObjectMode = 1;
        t.dm().gvso->refresh();
    }
    void addContractRow(double kn)
    {
        t.dm().fo0g->insert();
        t.dm().fo0gSoot->setInteger(1);
        t.dm().fo0gKn->setFloat(kn);
        t.dm().fo0g->post();
    }
    void addConsumerRow(int nom, double kn)
    {
        t.dm().gvsd->insert();
        t.dm().gvsdNom->setInteger(nom);
        t.dm().gvsdSoot->setInteger(1);
        t.dm().gvsdNor->setFloat(120);
        t.dm().gvsdKed->setFloat(10);
        t.dm().gvsdKn->setFloat(kn);
        t.dm().gvsd->post();
    }
    QStringList consumerKn()
    {
        QStringList out;
        kv::Table& rows = *t.dm().gvsd;
        for (rows.first(); !rows.eof(); rows.next())
            out << t.dm().gvsdKn->asString();
        return out;
    }
};

TEST_F(HwsCoefficients, ShowsTheStartValuesWithoutStoredRows)
{
    f().openForObject();
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().Edit1->text(), "2,4");
    EXPECT_EQ(f().Edit2->text(), "2,4");
    EXPECT_EQ(f().Edit3->text(), "0");
    EXPECT_TRUE(f().Edit3->readOnly());
}

TEST_F(HwsCoefficients, SavesBothIntoEveryRowOfTheObject)
{
    addContractRow(2.4);
    addConsumerRow(1, 2.4);
    addConsumerRow(2, 3.1);
    pv().hourlyNonuniformityCoefficients[2] = 1.7;
    pv().hourlyNonuniformityCoefficients[3] = 1.9;
    f().openForObject();
    type(*f().Edit1, "2,6");
    type(*f().Edit2, "2,6");
    click(*f().Button1);
    EXPECT_EQ(t.messages().texts(), QStringList({"Данные сохранены"}));
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[0], 2.6);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[1], 2.6);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[2], 1.7);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[3], 1.9);
    EXPECT_EQ(t.dm().fo0gKn->asString(), "2,6");
    EXPECT_EQ(consumerKn(), QStringList({"2,6", "2,6"}));
    EXPECT_TRUE(f().visible()); // stays open until "Выход"
    click(*f().Button2);
    EXPECT_FALSE(f().visible());
}

TEST_F(HwsCoefficients, OneMessageByTheRowsPresent)
{
    struct Case {
        bool contract, consumers;
        const char* message;
    };
    const Case cases[] = {
        {false, false, "Не определены и не сохранены нагрузки ГВС\rСохранение не возможно"},
        {false, true, "КЧН для договорной нагрузки не сохранен\rСохранение произошло только для КЧН среднего теплового потока"},
        {true, false, "КЧН для среднего теплового потока не сохранен\rСохранение произошло только для КЧН договорной нагрузки"},
    };
    // One program runs at a time: each case starts a fresh one of its own, so the
    // fixture's program ends first.
    t.stop();
    for (const Case& c : cases) {
        TestProgram p;
        choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
        if (c.contract) {
            p.dm().fo0g->insert();
            p.dm().fo0gSoot->setInteger(1);
            p.dm().fo0g->post();
        }
        if (c.consumers) {
            p.dm().gvsd->insert();
            p.dm().gvsdSoot->setInteger(1);
            p.dm().gvsdKn->setFloat(2.4);
            p.dm().gvsd->post();
        }
        TForm89& w = p.program().form89();
        w.openForObject();
        type(*w.Edit1, "3");
        click(*w.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList({QString::fromUtf8(c.message)}));
    }
}

TEST_F(HwsCoefficients, RefusedTextWritesNothingAndLeavesNoTableInEdit)
{
    addContractRow(2.4);
    addConsumerRow(1, 2.4);
    f().openForObject();
    for (const char* bad : {"", "abc"}) {
        t.messages().clear();
        type(*f().Edit1, "2,6");
        type(*f().Edit2, bad);
        click(*f().Button1);
        ASSERT_EQ(t.messages().texts().size(), 1) << bad;
        EXPECT_NE(t.messages().last(), "Данные сохранены") << bad;
        EXPECT_EQ(t.dm().fo0gKn->asString(), "2,4") << bad;
        EXPECT_EQ(consumerKn(), QStringList({"2,4"})) << bad;
        EXPECT_EQ(t.dm().fo0g->state(), kv::TableState::Browse) << bad;
        EXPECT_EQ(t.dm().gvsd->state(), kv::TableState::Browse) << bad;
    }
}

TEST_F(HwsCoefficients, OpenedFromTheHotWaterWindowWithTheStoredValues)
{
    addContractRow(2.2);
    addConsumerRow(1, 2.8);
    // The hot-water window's button is reachable once that window is shown.
    TForm59& hws = t.program().form59();
    hws.show();
    click(*hws.Button10);
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().Edit1->text(), "2,2");
    EXPECT_EQ(f().Edit2->text(), "2,8");
    EXPECT_EQ(f().Edit3->text(), "0");
}

} // namespace
