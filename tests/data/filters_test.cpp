// The record filters of the data module, each with a table of cases.
#include "test_db.h"

namespace {

using testdb::insertRow;
using testdb::visible;

class Filters : public testdb::EmptyModule {
protected:
    void addObjects(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            insertRow(*dm->main, {{"Nom", n}, {"Nam", QStringLiteral("Объект %1").arg(n)}});
    }
    void selectObject(int nom)
    {
        ASSERT_TRUE(dm->main->locate(QStringLiteral("Nom"), {nom}));
    }
    QStringList show(kv::Table& t, const QString& field)
    {
        t.setFiltered(true);
        return visible(t, field);
    }
};

TEST_F(Filters, OwnMaterialsFollowTheEnvelopeElement)
{
    const QString wall = QStringLiteral("С"), roof = QStringLiteral("Ч"), floor = QStringLiteral("П");
    for (const QString& tip : {wall, roof, floor, roof, QString()})
        insertRow(*dm->pr1, {{"Tip", tip.isEmpty() ? QVariant() : QVariant(tip)}, {"Mat1", QStringLiteral("м")}});
    // The latin "C" looks like the wall letter but is not it.
    insertRow(*dm->pr1, {{"Tip", QStringLiteral("C")}});

    struct Case { int element; QStringList expected; };
    const Case cases[] = {
        {1, {wall}},
        {2, {roof, roof}},
        {3, {floor}},
        {0, {wall, roof, floor, roof, "", "C"}},  // outside 1 … 3: every row
        {4, {wall, roof, floor, roof, "", "C"}},
        {-1, {wall, roof, floor, roof, "", "C"}},
    };
    for (const auto& c : cases) {
        pv().envelopeElement = c.element;
        EXPECT_EQ(show(*dm->pr1, "Tip"), c.expected) << "element " << c.element;
    }
}

TEST_F(Filters, PumpCatalogShowsOnlyPumpsWithBothMarks)
{
    struct Pump { int nom; QVariant n1, n2; };
    const Pump pumps[] = {{1, 1, 1}, {2, 1, 0}, {3, 0, 1}, {4, QVariant(), 1}, {5, 1, 1}, {6, 2, 1}};
    for (const auto& p : pumps)
        insertRow(*dm->ngr, {{"Nom", p.nom}, {"N1", p.n1}, {"N2", p.n2}});
    EXPECT_EQ(show(*dm->ngr, "Nom"), (QStringList{"1", "5"}));

    // With no marks written (all zero) the filtered catalog is empty.
    dm->ngr->emptyTable();
    dm->ngr->setFiltered(false);
    for (const auto& p : pumps)
        insertRow(*dm->ngr, {{"Nom", p.nom}, {"N1", 0}, {"N2", 0}});
    EXPECT_TRUE(show(*dm->ngr, "Nom").isEmpty());
    EXPECT_EQ(dm->ngr->recordCount(), 0);
    dm->ngr->setFiltered(false);
    EXPECT_EQ(dm->ngr->recordCount(), 6);
}

TEST_F(Filters, ConsumersAndContractDataOfTheCurrentObject)
{
    addObjects({1, 2, 3});
    for (int soot : {1, 2, 1, 0})
        insertRow(*dm->gvsd, {{"Soot", soot}, {"Nom", dm->gvsd->recordCount() + 1}});
    insertRow(*dm->gvsd, {{"Nom", 9}}); // a row without an object number
    for (int soot : {2, 3})
        insertRow(*dm->fo0g, {{"Soot", soot}, {"Ft", soot * 10}});

    // Both tables are filtered from the start.
    EXPECT_TRUE(dm->gvsd->filtered());
    EXPECT_TRUE(dm->fo0g->filtered());

    struct Case { int object; int consumers; QStringList contract; };
    const Case cases[] = {{1, 2, {}}, {2, 1, {"20"}}, {3, 0, {"30"}}};
    for (const auto& c : cases) {
        selectObject(c.object);
        EXPECT_EQ(dm->gvsd->recordCount(), c.consumers) << "object " << c.object;
        EXPECT_EQ(visible(*dm->fo0g, "Ft"), c.contract) << "object " << c.object;
    }
}

TEST_F(Filters, NoCurrentObjectShowsNoObjectRows)
{
    insertRow(*dm->gvsd, {{"Soot", 0}});
    insertRow(*dm->gvss, {{"Nom", 1}, {"Soot", 0}});
    pv().hwsObjectMode = 1;
    EXPECT_EQ(dm->gvsd->recordCount(), 0); // main is empty: Nom of no row
    EXPECT_EQ(dm->gvss->recordCount(), 0); // template rows stay hidden in object mode
}

TEST_F(Filters, HotWaterGroupsByMode)
{
    addObjects({1, 2});
    // Template groups (Soot 0), groups of object 1 and of object 2.
    const int groups[][2] = {{1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}};
    for (const auto& g : groups)
        insertRow(*dm->gvss, {{"Nom", g[0]}, {"Soot", g[1]}});
    for (int soot : {0, 1, 2})
        insertRow(*dm->gvso, {{"Nom", 0}, {"Soot", soot}});

    struct Case { int mode; int object; QStringList groupOwners; QStringList summaryOwners; };
    const Case cases[] = {
        {0, 1, {"0", "0"}, {"0"}},                          // stand-alone: templates only
        {1, 1, {"1"}, {"1"}},                                // selection: the object's rows
        {1, 2, {"2", "2", "2"}, {"2"}},
        {0, 2, {"0", "0"}, {"0"}},                           // back to the templates
        {2, 1, {"0", "0", "1", "2", "2", "2"}, {"0", "1", "2"}}, // any other mode: every row
    };
    for (const auto& c : cases) {
        pv().hwsObjectMode = c.mode;
        selectObject(c.object);
        EXPECT_EQ(visible(*dm->gvss, "Soot"), c.groupOwners) << "mode " << c.mode << " object " << c.object;
        EXPECT_EQ(visible(*dm->gvso, "Soot"), c.summaryOwners) << "mode " << c.mode << " object " << c.object;
    }
}

TEST_F(Filters, ElectronicPumpsByKindList)
{
    struct Pump { int nom; QVariant d; QVariant zn, znn; int n1, n2; };
    const Pump pumps[] = {
        {1, -1, 100, 0, 1, 1},  // single MAGNA
        {2, 0, 100, 150, 1, 1}, // single MAGNA, stainless available
        {3, 1, 0, 150, 1, 0},   // single MAGNA, no cast-iron price, one mark
        {4, 2, 120, 0, 1, 1},   // single MAGNA3
        {5, 3, 200, 250, 1, 1}, // twin MAGNA, stainless available
        {6, 4, 210, 0, 1, 1},   // twin MAGNA3
        {7, 4, 0, 260, 0, 0},   // twin MAGNA3, stainless, no marks
        {8, QVariant(), QVariant(), QVariant(), 1, 1}, // empty kind and prices
    };
    for (const auto& p : pumps)
        insertRow(*dm->nga, {{"Nom", p.nom}, {"D", p.d}, {"Zn", p.zn}, {"Znn", p.znn}, {"N1", p.n1}, {"N2", p.n2}});

    const QStringList all = {"1", "2", "3", "4", "5", "6", "7", "8"};
    struct Case { int kind; int material; int type; QStringList expected; };
    const Case cases[] = {
        {0, 1, 1, all},
        {1, 1, 1, {"1", "2", "3", "4"}},
        {2, 1, 1, {"1", "2", "3"}},
        {3, 1, 1, {"4"}},
        {4, 1, 1, {"5", "6", "7"}},
        {5, 1, 1, {"5"}},
        {6, 1, 1, {"6", "7"}},
        {7, 1, 1, {"2", "3", "5", "7"}},
        // By the criteria: both marks always required.
        {8, 1, 1, {"1", "2", "4"}},   // cast iron, single
        {8, 1, 2, {"5", "6"}},        // cast iron, twin
        {8, 1, 3, {"1", "2", "4", "5", "6"}}, // cast iron, all types
        {8, 2, 1, {"2"}},             // stainless, single
        {8, 2, 2, {"5"}},             // stainless, twin
        {8, 2, 3, {"2", "5"}},
        {8, 0, 1, all},               // a pair outside the settings: unchanged
        {8, 1, 4, all},
        {9, 1, 1, all},               // no such item
    };
    for (const auto& c : cases) {
        pv().pumpKindFilter = c.kind;
        pv().pumpMaterialFilter = c.material;
        pv().pumpTypeFilter = c.type;
        EXPECT_EQ(show(*dm->nga, "Nom"), c.expected)
            << "kind " << c.kind << " material " << c.material << " type " << c.type;
    }
}

TEST_F(Filters, SensorMixersByTheCatalogChoices)
{
    struct Mixer { int nom; int tr, ts, p220, pd, pv; };
    const Mixer mixers[] = {
        {1, 2, 2, 1, 1, 1}, {2, 2, 2, 1, 0, 1}, {3, 2, 2, 1, 1, 0}, {4, 2, 2, 1, 0, 0},
        {5, 1, 2, 1, 1, 1}, {6, 2, 3, 1, 1, 1}, {7, 2, 2, 0, 1, 1}, {8, 1, 0, 0, 1, 1},
    };
    for (const auto& m : mixers)
        insertRow(*dm->sme, {{"Nom", m.nom}, {"Tr", m.tr}, {"Ts", m.ts}, {"P220", m.p220}, {"Pd", m.pd}, {"Pv", m.pv}});
    insertRow(*dm->sme, {{"Nom", 9}}); // no feature codes

    struct Case { int mixing, regulator, power; bool remote, swivel; QStringList expected; };
    const Case cases[] = {
        {2, 2, 1, false, false, {"1", "2", "3", "4"}}, // the start values
        {2, 2, 1, true, false, {"1", "3"}},
        {2, 2, 1, false, true, {"1", "2"}},
        {2, 2, 1, true, true, {"1"}},                  // both boxes: both codes 1
        {1, 2, 1, false, false, {"5"}},
        {2, 3, 1, false, false, {"6"}},
        {2, 2, 0, false, false, {"7"}},
        {1, 0, 0, true, true, {"8"}},
        {1, 3, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        pv().mixerFilterMixing = c.mixing;
        pv().mixerFilterRegulator = c.regulator;
        pv().mixerFilterPower = c.power;
        pv().mixerRemoteOnly = c.remote;
        pv().mixerSwivelOnly = c.swivel;
        EXPECT_EQ(show(*dm->sme, "Nom"), c.expected)
            << c.mixing << "/" << c.regulator << "/" << c.power << " remote " << c.remote << " swivel " << c.swivel;
    }
}

TEST_F(Filters, UnfilteredCatalogsShowEverything)
{
    // The catalog filters are attached but off until their windows switch them on.
    for (kv::Table* t : {dm->pr1, dm->ngr, dm->nga, dm->sme})
        EXPECT_FALSE(t->filtered()) << t->name().toStdString();
    insertRow(*dm->ngr, {{"Nom", 1}, {"N1", 0}, {"N2", 0}});
    EXPECT_EQ(dm->ngr->recordCount(), 1);
}

} // namespace
