// The layered-constructions window: the catalog lists, inserting and removing
// layers, totals and coefficients, the materials base it fills, "Далее", the state
// copy, "Выход" and the refill from the stored row.
#include "envelope/baz.h"
#include "envelope/grunt.h"
#include "envelope/rud.h"
#include "platform/text/numtext.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "app/objects.h"
#include "envelope/wizard.h"
#include "tests/app/object_rows.h"
#include "tests/envelope/wizard_support.h"

#include <functional>

using namespace kvtest;

namespace {

TForm5& form5() { return program().form5(); }
TForm8& form8() { return program().form8(); }

const QString kEnterValues = QStringLiteral("Введите значение теплопроводности и толщины материала");
const QString kConcrete = QStringLiteral("Бетоны и растворы");
const QString kPorous = QStringLiteral("Бетоны на природных пористых заполнителях");
const QString kTuff = QStringLiteral("Туфобетон");

// The window shown with the catalog's first list filled, as the windows step leaves it.
TForm5& openWindow()
{
    TForm5& f = form5();
    f.Button1Click();
    f.show();
    return f;
}

void insertLayer(TForm5& f, const QString& lambda, const QString& delta)
{
    type(*f.Edit1, lambda);
    type(*f.Edit32, delta);
    click(*f.Button2);
}

// Tuff concrete of density 1800 chosen through the four lists.
void chooseTuff(TForm5& f)
{
    choose(*f.ComboBox1, kConcrete);
    choose(*f.ComboBox2, kPorous);
    choose(*f.ComboBox3, kTuff);
    choose(*f.ComboBox4, QStringLiteral("1800"));
}

QStringList texts(std::initializer_list<kv::Edit*> boxes)
{
    QStringList out;
    for (kv::Edit* e : boxes)
        out << e->text();
    return out;
}

int baseRows()
{
    kv::Table& pr1 = *DM->pr1;
    const bool was = pr1.filtered();
    pr1.setFiltered(false);
    const int n = pr1.recordCount();
    pr1.setFiltered(was);
    return n;
}

void addBaseRow(const QString& tip, const QString& m1, const QString& m2, const QString& m3, double ro, double tp,
                double de)
{
    kv::Table& pr1 = *DM->pr1;
    pr1.insert();
    DM->pr1Tip->setString(tip);
    DM->pr1Mat1->setString(m1);
    DM->pr1Mat2->setString(m2);
    DM->pr1Mat3->setString(m3);
    DM->pr1Ro->setFloat(ro);
    DM->pr1Tp->setFloat(tp);
    DM->pr1De->setFloat(de);
    pr1.post();
}

// Operating conditions Б and three rows of the materials base: tuff concrete, mineral
// wool, and a material whose groups the base's lists do not hold.
void addThreeBaseRows()
{
    pv().operatingConditions = QStringLiteral("Б");
    addBaseRow("С", kConcrete, kPorous, kTuff, 1600, 0.6, 0.4);
    addBaseRow("Ч", "Теплоизоляционные материалы", "Плиты", "Вата", 50, 0.05, 0.15);
    addBaseRow("С", "Нет такой", "Нет такой", "Старый кирпич", 1700, 0.7, 0.51);
}

// "Расчет здания" for the object selected in the list, then "Далее" up to this window.
TForm5& walkToConstructions(TestProgram& p)
{
    click(*p.form1().N10);
    click(*form2().Button4);
    click(*form4().Button4);
    click(*program().form6().Button1);
    TForm5& f = form5();
    EXPECT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    return f;
}

// "Выход" of this window, "НЕТ" to the question whether to save.
void leaveUnsaved(TForm5& f)
{
    click(*f.Button9);
    ASSERT_TRUE(form63().visible());
    click(*form63().Button1);
    ASSERT_FALSE(f.visible());
}

// An attempt at the object's constructions, on the layer creation writes (the sample
// object's): two wall layers 1/1, the first in its place; then the floor chosen and a
// material from the catalog with its thickness, not inserted.
void tryLayers(TForm5& f)
{
    insertLayer(f, "1", "1");
    insertLayer(f, "1", "1");
    EXPECT_EQ(texts({f.Edit2, f.Edit4, f.Edit6, f.Edit38}), (QStringList{"1", "1", "0", "2,18"}));
    ASSERT_TRUE(f.GroupBox3->userClick());
    chooseTuff(f);
    type(*f.Edit32, "0,3");
}

// The window as it starts for an object: the wall chosen, nothing in the picker.
void expectFreshPicker(TForm5& f)
{
    EXPECT_EQ(pv().envelopeElement, 1);
    EXPECT_TRUE(f.GroupBox1->bold());
    EXPECT_EQ(f.GroupBox1->fontColor(), QColor(Qt::red));
    EXPECT_FALSE(f.GroupBox3->bold());
    EXPECT_EQ(f.GroupBox3->fontColor(), QColor(Qt::black));
    EXPECT_EQ(texts({f.Edit1, f.Edit32}), (QStringList{"", ""}));
    for (kv::ComboBox* c : {f.ComboBox1, f.ComboBox2, f.ComboBox3, f.ComboBox4}) {
        EXPECT_EQ(c->text(), "") << c->name().toStdString();
        EXPECT_EQ(c->itemIndex(), -1) << c->name().toStdString();
    }
    EXPECT_GT(f.ComboBox1->count(), 0);
    for (kv::ComboBox* c : {f.ComboBox2, f.ComboBox3, f.ComboBox4})
        EXPECT_EQ(c->count(), 0) << c->name().toStdString();
}

} // namespace

TEST(LayeredConstructions, StartsEmptyWithTheWallSelected)
{
    TestProgram p;
    TForm5& f = form5();
    EXPECT_EQ(f.caption(), "Расчетные значения сопротивления теплопередаче стен, покрытий и перекрытий");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.Label84->caption(), "Расчет сопротивления теплопередачи через ограждающие конструкции");
    EXPECT_EQ(f.GroupBox1->caption(), "СТЕНА");
    EXPECT_EQ(f.GroupBox2->caption(), "КРОВЛЯ");
    EXPECT_EQ(f.GroupBox3->caption(), "ПОЛ");
    for (kv::Edit* e : {f.Edit2, f.Edit11, f.Edit33, f.Edit38, f.Edit39, f.Edit12, f.Edit46, f.Edit31, f.Edit53}) {
        EXPECT_EQ(e->text(), "0") << e->name().toStdString();
        EXPECT_TRUE(e->readOnly());
    }
    EXPECT_TRUE(f.Memo1->text().isEmpty());
    EXPECT_TRUE(f.Memo1->readOnly());
    EXPECT_FALSE(f.Memo8->readOnly());
    EXPECT_FALSE(f.Memo9->readOnly());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.Edit32->text().isEmpty());
    EXPECT_EQ(f.GroupBox1->fontColor(), QColor(Qt::red));
    EXPECT_TRUE(f.GroupBox1->bold());
    EXPECT_FALSE(f.GroupBox2->bold());
    EXPECT_EQ(pv().envelopeElement, 1);
    for (kv::Button* b : {f.Button1, f.Button4, f.Button5, f.Button6, f.Button7})
        EXPECT_FALSE(b->visible());

    f.show();
    ASSERT_TRUE(f.GroupBox2->userClick());
    EXPECT_EQ(pv().envelopeElement, 2);
    EXPECT_EQ(f.GroupBox2->fontColor(), QColor(Qt::red));
    EXPECT_TRUE(f.GroupBox2->bold());
    EXPECT_EQ(f.GroupBox1->fontColor(), QColor(Qt::black));
    EXPECT_FALSE(f.GroupBox1->bold());
    click(*f.Button10); // "Расчет по грунту" selects the floor
    EXPECT_EQ(pv().envelopeElement, 3);
    EXPECT_TRUE(f.GroupBox3->bold());
    EXPECT_FALSE(f.GroupBox2->bold());
}

TEST(LayeredConstructions, CatalogListsCascadeAndGiveTheConductivity)
{
    TestProgram p;
    TForm5& f = openWindow();
    ASSERT_EQ(f.ComboBox1->count(), 6);
    EXPECT_EQ(f.ComboBox1->item(0), kConcrete);
    EXPECT_EQ(f.ComboBox1->item(5), "Теплоизоляционные материалы");

    choose(*f.ComboBox1, kConcrete);
    EXPECT_EQ(f.ComboBox2->items(),
              (QStringList{"Бетоны на искусственных пористых заполнителях", "Бетоны на природных плотных заполнителях",
                           kPorous, "Бетоны ячеистые", "Изделия из гипса", "Растворы"}));
    choose(*f.ComboBox2, kPorous);
    EXPECT_EQ(f.ComboBox3->items(), (QStringList{"Бетон на вулканическом шлаке", "Пемзобетон", kTuff}));
    choose(*f.ComboBox3, kTuff);
    EXPECT_EQ(f.ComboBox4->items(), (QStringList{"1200", "1400", "1600", "1800"}));

    // Without operating conditions the user types the conductivity.
    pv().operatingConditions.clear();
    choose(*f.ComboBox4, "1800");
    EXPECT_EQ(f.Edit1->text(), "");
    pv().operatingConditions = QStringLiteral("А");
    choose(*f.ComboBox4, "1800");
    EXPECT_EQ(f.Edit1->text(), "0,75"); // 0,87 · 0,86
    pv().operatingConditions = QStringLiteral("Б");
    choose(*f.ComboBox4, "1600");
    EXPECT_EQ(f.Edit1->text(), "0,7"); // 0,81 · 0,86

    // A new choice above empties the lists below and the conductivity.
    choose(*f.ComboBox2, "Растворы");
    EXPECT_EQ(f.ComboBox4->count(), 0);
    EXPECT_EQ(f.ComboBox4->text(), "");
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_GT(f.ComboBox3->count(), 0);
    choose(*f.ComboBox1, "Металлы и стекло");
    EXPECT_EQ(f.ComboBox3->count(), 0);
    EXPECT_EQ(f.ComboBox3->text(), "");
    EXPECT_GT(f.ComboBox2->count(), 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(LayeredConstructions, InsertedLayerGivesResistanceTotalAndCoefficient)
{
    TestProgram p;
    TForm5& f = openWindow();
    pv().chainEditState = 1;
    type(*f.Edit1, "0,52");
    type(*f.Edit32, "0,38");
    click(*f.Button2);
    EXPECT_EQ(texts({f.Edit2, f.Edit3, f.Edit33, f.Edit38, f.Edit39}),
              (QStringList{"0,52", "0,38", "0,73", "0,91", "1,1"}));
    EXPECT_DOUBLE_EQ(pv().wallResistance, 0.91);
    EXPECT_EQ(pv().wallLayerCount, 1);
    EXPECT_EQ(pv().chainEditState, -1);

    // The same layer in the roof and the floor.
    f.GroupBox2->userClick();
    insertLayer(f, "0,52", "0,38");
    EXPECT_EQ(texts({f.Edit12, f.Edit40, f.Edit45, f.Edit46}), (QStringList{"0,52", "0,73", "0,96", "1,04"}));
    EXPECT_DOUBLE_EQ(pv().roofResistance, 0.96);
    f.GroupBox3->userClick();
    insertLayer(f, "0,52", "0,38");
    EXPECT_EQ(texts({f.Edit47, f.Edit52, f.Edit53}), (QStringList{"0,73", "1,06", "0,94"}));
    EXPECT_DOUBLE_EQ(pv().floorResistance, 1.06);

    // A second wall layer: the total adds the shown layer values.
    f.GroupBox1->userClick();
    insertLayer(f, "0,52", "0,38");
    EXPECT_EQ(texts({f.Edit4, f.Edit5, f.Edit34, f.Edit38, f.Edit39}),
              (QStringList{"0,52", "0,38", "0,73", "1,64", "0,61"}));
    EXPECT_EQ(pv().wallLayerCount, 2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(LayeredConstructions, AnExactHalfIsShownRoundedToEven)
{
    // The layer resistance δ/λ shown to two decimals by the extended-precision rule:
    // 0.375 and 0.125 are exact binary halves, 0.625 likewise.
    const struct {
        const char *lambda, *delta, *shown;
    } cases[] = {
        {"2", "0,75", "0,38"},
        {"2", "0,25", "0,12"},
        {"2", "1,25", "0,62"},
        {"0,5", "0,1", "0,2"},
    };
    for (const auto& c : cases) {
        TestProgram p;
        TForm5& f = openWindow();
        insertLayer(f, c.lambda, c.delta);
        EXPECT_EQ(f.Edit33->text(), c.shown) << c.lambda << " " << c.delta;
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
}

TEST(LayeredConstructions, InsertRefusesMissingOrZeroValues)
{
    TestProgram p;
    TForm5& f = openWindow();
    struct Case {
        const char* lambda;
        const char* delta;
    };
    const Case cases[] = {{"", "0,38"}, {"0", "0,38"}, {"0,52", ""}, {"0,0", "0,38"}, {"00", "1"}};
    for (const Case& c : cases) {
        p.messages().clear();
        insertLayer(f, c.lambda, c.delta);
        EXPECT_EQ(p.messages().texts(), QStringList{kEnterValues}) << c.lambda << "/" << c.delta;
    }
    EXPECT_EQ(texts({f.Edit2, f.Edit33, f.Edit38, f.Edit39}), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(pv().wallLayerCount, 0);

    // A lone comma is no number: the conversion error, no box changed.
    p.messages().clear();
    insertLayer(f, ",", "0,38");
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_EQ(f.Edit2->text(), "0");
    EXPECT_EQ(pv().wallLayerCount, 0);
    EXPECT_EQ(baseRows(), 0);
}

// Pasted past the key filter: a negative value or one that gives no finite
// resistance changes no box and is not remembered.
TEST(LayeredConstructions, InsertRefusesNegativeAndExtremeValues)
{
    TestProgram p;
    TForm5& f = openWindow();
    insertLayer(f, "0,5", "0,25");
    ASSERT_EQ(f.Edit2->text(), "0,5");
    const QStringList before = texts({f.Edit2, f.Edit33, f.Edit38, f.Edit39, f.Edit4, f.Edit34});
    const QString notFinite = "Расчет не возможен: результат не является конечным числом.\rПроверьте значения: ";
    struct Case {
        const char* lambda;
        const char* delta;
        QString message;
    };
    const Case cases[] = {
        {"-0,5", "0,38", "Теплопроводность и толщина материала не могут быть отрицательными.\rСлой не вставлен"},
        {"0,5", "-0,38", "Теплопроводность и толщина материала не могут быть отрицательными.\rСлой не вставлен"},
        {"1E-320", "0,38", notFinite + "теплопроводность, ккал/ч м С = 1E-320"},
        {"0,5", "1E308", notFinite + "толщина, м = 1E308"},
    };
    for (const Case& c : cases) {
        p.messages().clear();
        paste(*f.Edit1, c.lambda);
        paste(*f.Edit32, c.delta);
        click(*f.Button2);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.lambda << "/" << c.delta;
        EXPECT_EQ(texts({f.Edit2, f.Edit33, f.Edit38, f.Edit39, f.Edit4, f.Edit34}), before) << c.lambda << "/" << c.delta;
        EXPECT_EQ(pv().wallLayerCount, 1);
    }
    EXPECT_EQ(baseRows(), 0);
}

TEST(LayeredConstructions, KeyFilterOfConductivityAndThickness)
{
    TestProgram p;
    TForm5& f = openWindow();
    ASSERT_TRUE(f.Edit1->userFocus());
    ASSERT_TRUE(f.Edit1->typeText("1,5,a-2"));
    EXPECT_EQ(f.Edit1->text(), "1,52");
    ASSERT_TRUE(f.Edit1->typeText("\r"));
    EXPECT_TRUE(f.Edit32->focused());
    ASSERT_TRUE(f.Edit32->typeText("0,x4\b5\r"));
    EXPECT_EQ(f.Edit32->text(), "0,5");
    EXPECT_TRUE(f.Edit1->focused());
}

TEST(LayeredConstructions, SixthLayerIsNotPlacedAndNumbersRemoveLayers)
{
    TestProgram p;
    TForm5& f = openWindow();
    const char* lambdas[] = {"0,52", "1", "2", "0,5", "0,25"};
    for (const char* l : lambdas)
        insertLayer(f, l, "0,5");
    // 0,96 + 0,5 + 0,25 + 1 + 2 + 0,18384
    EXPECT_EQ(texts({f.Edit33, f.Edit34, f.Edit35, f.Edit36, f.Edit37, f.Edit38, f.Edit39}),
              (QStringList{"0,96", "0,5", "0,25", "1", "2", "4,89", "0,2"}));
    EXPECT_EQ(pv().wallLayerCount, 5);

    insertLayer(f, "3", "3");
    EXPECT_EQ(pv().wallLayerCount, 5);
    EXPECT_EQ(f.Edit37->text(), "2");
    EXPECT_EQ(f.Edit38->text(), "4,89");
    EXPECT_TRUE(p.messages().empty());

    // "4" removes layers 4 and 5.
    ASSERT_TRUE(f.Label19->userClick());
    EXPECT_EQ(pv().wallLayerCount, 3);
    EXPECT_EQ(texts({f.Edit8, f.Edit9, f.Edit36, f.Edit10, f.Edit11, f.Edit37}),
              (QStringList{"0", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(f.Memo4->text().isEmpty());
    EXPECT_EQ(f.Edit38->text(), "1,89"); // 0,96 + 0,5 + 0,25 + 0,18384
    EXPECT_EQ(f.Edit39->text(), "0,53");
    EXPECT_NEAR(pv().wallResistance, 1.89384, 1e-12);

    // "5" with only three layers does nothing; "2" leaves the first layer.
    ASSERT_TRUE(f.Label23->userClick());
    EXPECT_EQ(pv().wallLayerCount, 3);
    ASSERT_TRUE(f.Label11->userClick());
    EXPECT_EQ(pv().wallLayerCount, 1);
    EXPECT_EQ(texts({f.Edit33, f.Edit34, f.Edit35, f.Edit38, f.Edit39}),
              (QStringList{"0,96", "0", "0", "1,14", "0,87"}));
    // The other constructions are untouched.
    EXPECT_EQ(f.Edit45->text(), "0");
}

TEST(LayeredConstructions, NextRefusesAConstructionWithoutResistance)
{
    TestProgram p;
    TForm5& f = openWindow();
    insertLayer(f, "0,52", "0,38");
    pv().objectState[26] = 42;
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Расчет не может быть произведен\rНе указаны характеристики ограждающих конструкций"});
    EXPECT_TRUE(f.visible());
    EXPECT_DOUBLE_EQ(pv().wallResistance, 0.91);
    EXPECT_EQ(pv().roofResistance, 0);
    EXPECT_EQ(pv().objectState[26], 42); // no state copy
}

TEST(LayeredConstructions, NextPublishesAndCopiesTheState)
{
    TestProgram p;
    TForm5& f = openWindow();
    chooseTuff(f);
    type(*f.Edit1, "0,52");
    type(*f.Edit32, "0,38");
    click(*f.Button2);
    insertLayer(f, "1", "0,1");
    f.GroupBox2->userClick();
    insertLayer(f, "0,25", "0,5");
    f.GroupBox3->userClick();
    insertLayer(f, "1", "1");
    p.messages().clear();
    // What the windows step published: the characteristic is computed from it.
    ProgramValues& in = pv();
    in.wallArea = 100;
    in.atticFloorArea = 10;
    in.floorArea = 10;
    in.totalEnvelopeArea = 120;
    in.heatedVolume = 1000;
    in.normWallResistance = in.normRoofResistance = in.normFloorResistance = 2;

    click(*f.Button3);
    // (The characteristic window may remark on the building type it was not given.)
    for (const kv::ShownMessage& m : p.messages().shown()) {
        EXPECT_NE(m.kind, kv::MessageKind::Error) << m.text.toStdString();
        EXPECT_FALSE(m.text.startsWith("Расчет не может быть произведен")) << m.text.toStdString();
    }
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(program().form7().visible());
    // 100 / 1,01 + 10 / 2,23 + 10 / 1,33 over 120 m²
    EXPECT_EQ(program().form7().Edit1->text(), "0,925");
    EXPECT_DOUBLE_EQ(pv().wallResistance, 1.01);
    EXPECT_DOUBLE_EQ(pv().roofResistance, 2.23);
    EXPECT_DOUBLE_EQ(pv().floorResistance, 1.33);
    const ProgramValues& v = pv();
    EXPECT_EQ(v.objectTexts[2], kTuff);
    EXPECT_EQ(v.objectTexts[3], kTuff); // the material list still shows it
    EXPECT_EQ(v.objectTexts[4], "");
    EXPECT_EQ(v.objectTexts[7], kTuff);
    const double wall[] = {0.52, 0.38, 0.73, 1, 0.1, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.01, 0.99};
    for (int i = 0; i < 17; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[26 + i], wall[i]) << 26 + i;
    EXPECT_DOUBLE_EQ(v.objectState[43], 0.25);
    EXPECT_DOUBLE_EQ(v.objectState[45], 2);
    EXPECT_DOUBLE_EQ(v.objectState[58], 2.23);
    EXPECT_DOUBLE_EQ(v.objectState[59], 0.45);
    EXPECT_DOUBLE_EQ(v.objectState[60], 1);
    EXPECT_DOUBLE_EQ(v.objectState[75], 1.33);
    EXPECT_DOUBLE_EQ(v.objectState[76], 0.75);
}

TEST(LayeredConstructions, GroundCalculationInsertsAFloorLayer)
{
    TestProgram p;
    TForm5& f = openWindow();
    click(*f.Button10);
    TForm66& g = program().form66();
    ASSERT_TRUE(g.visible());
    EXPECT_TRUE(g.Button7->visible());
    EXPECT_TRUE(g.Button8->visible());
    EXPECT_FALSE(g.Button9->visible());
    EXPECT_EQ(pv().envelopeElement, 3);
    click(*g.Button1);
    const QString rf = g.Edit18->text();
    ASSERT_FALSE(rf.isEmpty());
    click(*g.Button8);
    EXPECT_EQ(f.Memo11->text(), "Расчет по грунту");
    EXPECT_EQ(f.Edit22->text(), "1");
    EXPECT_EQ(f.Edit23->text(), rf);
    EXPECT_EQ(f.Edit47->text(), kv::floatToStr(kv::roundExt2(kv::strToFloat(rf))));
    EXPECT_EQ(pv().floorLayerCount, 1);
    EXPECT_EQ(baseRows(), 0);
}

TEST(LayeredConstructions, ExitSavesTheLayersIntoTheObjectsRow)
{
    TestProgram p;
    openSample(p);
    form2().close();
    blockFromStoredRows();
    TForm5& f = openWindow();
    insertLayer(f, "0,52", "0,38");
    f.Memo1->setText(QStringLiteral("Кирпич"));
    click(*f.Button9);
    EXPECT_EQ(pv().saveCallerId, 5);
    EXPECT_FALSE(f.visible());
    ASSERT_TRUE(form63().visible());
    click(*form63().Button2);
    ASSERT_TRUE(DM->fo5->locate("Soot", {1}, false));
    EXPECT_EQ(DM->fo5Mc1->asString(), "Кирпич") << p.messages().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(DM->fo5Lc1->asFloat(), 0.52);
    EXPECT_DOUBLE_EQ(DM->fo5Rc1->asFloat(), 0.73);
    EXPECT_DOUBLE_EQ(DM->fo5Rc->asFloat(), 0.91);
    EXPECT_DOUBLE_EQ(DM->fo5Kc->asFloat(), 1.1);
    EXPECT_DOUBLE_EQ(DM->fo5Rk->asFloat(), 0); // the roof box read 0
}

TEST(LayeredConstructions, RefillShowsOnlyTheCurrentObjectsRow)
{
    TestProgram p;
    setStoredRow(*DM->fo5, {{"Mc1", QStringLiteral("Кирпич")}, {"Lc1", 0.7}, {"Dc1", 0.51}, {"Rc1", 0.73},
                            {"Rc", 0.91}, {"Kc", 1.1}, {"Mk2", QStringLiteral("Вата")}});
    openSample(p);
    TForm5& f = form5();
    pv().wallLayerCount = 3;
    f.refillFromObject();
    EXPECT_EQ(f.Memo1->text(), "Кирпич");
    EXPECT_EQ(texts({f.Edit2, f.Edit3, f.Edit33, f.Edit4, f.Edit38, f.Edit39}),
              (QStringList{"0,7", "0,51", "0,73", "0", "0,91", "1,1"}));
    EXPECT_EQ(f.Memo7->text(), "Вата");
    EXPECT_EQ(texts({f.Edit12, f.Edit45, f.Edit46, f.Edit52, f.Edit53}),
              (QStringList{"1", "1,23", "0,81", "1,33", "0,75"}));
    // Counted from what the window shows: the wall's layer; the roof and the floor
    // show the layer creation writes, which stands for none.
    EXPECT_EQ(pv().wallLayerCount, 1);
    EXPECT_EQ(pv().roofLayerCount, 0);
    EXPECT_EQ(pv().floorLayerCount, 0);

    // The table left on another object's row: the object's own row is found.
    kv::Table& fo5 = *DM->fo5;
    fo5.insert();
    DM->fo5Soot->setInteger(2);
    DM->fo5Mc1->setString(QStringLiteral("Чужой"));
    DM->fo5Rc->setFloat(2.5);
    fo5.post();
    ASSERT_EQ(DM->fo5Soot->asInteger(), 2);
    f.Memo1->clear();
    f.Edit38->setText(QStringLiteral("0"));
    f.refillFromObject();
    EXPECT_EQ(f.Memo1->text(), "Кирпич");
    EXPECT_EQ(f.Edit38->text(), "0,91");
    EXPECT_EQ(DM->fo5Soot->asInteger(), 1);

    // A row of another object is never shown as this one's.
    ASSERT_TRUE(fo5.locate("Soot", {1}, false));
    f.Memo1->clear();
    DM->fo5->edit();
    DM->fo5Soot->setInteger(99);
    DM->fo5->post();
    f.refillFromObject();
    EXPECT_TRUE(f.Memo1->text().isEmpty());
}

TEST(LayeredConstructions, AnObjectWithoutARowShowsANewObjectsConstructions)
{
    // Object A (the sample) has its row; object B has none: its window shows what
    // creation writes for a new object, never A's layers.
    TestProgram p;
    setStoredRow(*DM->fo5, {{"Mc1", QStringLiteral("Кирпич")}, {"Lc1", 0.7}, {"Dc1", 0.51}, {"Rc1", 0.73},
                            {"Rc", 0.91}, {"Kc", 1.1}, {"Mp2", QStringLiteral("Вата")}, {"Lp2", 0.05}});
    p.addObjectRow(7, QStringLiteral("Склад"));
    p.form1().FillObjectList();
    openSample(p);
    wizard::enterFor(objects::subject()); // the building calculation entered for it
    TForm5& f = form5();
    wizard::refillStep(3);
    EXPECT_EQ(f.Memo1->text(), "Кирпич");
    EXPECT_EQ(texts({f.Edit2, f.Edit3, f.Edit33, f.Edit38, f.Edit39}), (QStringList{"0,7", "0,51", "0,73", "0,91", "1,1"}));

    choose(*p.form1().ListBox1, "Склад");
    wizard::enterFor(objects::subject());
    wizard::refillStep(3);
    EXPECT_TRUE(f.Memo1->text().isEmpty());
    EXPECT_EQ(texts({f.Edit2, f.Edit3, f.Edit33, f.Edit4, f.Edit38, f.Edit39}),
              (QStringList{"1", "1", "1", "0", "1,18", "0,85"}));
    EXPECT_EQ(texts({f.Edit45, f.Edit46, f.Edit52, f.Edit53}), (QStringList{"1,23", "0,81", "1,33", "0,75"}));
    EXPECT_FALSE(DM->fo5->locate("Soot", {7}, false));
}

// A new run starts with no layer counted; the stored wall of three layers is what
// the window shows, and an insert goes below it.
TEST(LayeredConstructions, AfterARestartAnInsertGoesBelowTheStoredLayers)
{
    TestProgram p;
    // 1 + 0,12 + 0,12 + 0,18384 = 1,42
    setStoredRow(*DM->fo5, {{"Mc2", QStringLiteral("Кирпич")}, {"Lc2", 1}, {"Dc2", 0.12}, {"Rc2", 0.12},
                            {"Mc3", QStringLiteral("Кирпич")}, {"Lc3", 1}, {"Dc3", 0.12}, {"Rc3", 0.12},
                            {"Rc", 1.42}, {"Kc", 0.7}});
    p.restart();
    selectSample(p);
    TForm5& f = walkToConstructions(p);
    ASSERT_EQ(texts({f.Edit2, f.Edit4, f.Edit6, f.Edit8, f.Edit38}), (QStringList{"1", "1", "1", "0", "1,42"}));
    EXPECT_EQ(pv().wallLayerCount, 3);

    insertLayer(f, "1", "0,01");
    EXPECT_EQ(texts({f.Edit33, f.Edit34, f.Edit35, f.Edit36, f.Edit37, f.Edit38, f.Edit39}),
              (QStringList{"1", "0,12", "0,12", "0,01", "0", "1,43", "0,7"}));
    EXPECT_EQ(f.Memo2->text(), "Кирпич");
    EXPECT_EQ(f.Edit8->text(), "1");
    EXPECT_EQ(pv().wallLayerCount, 4);
    click(*f.Button3);
    EXPECT_FALSE(f.visible());
    EXPECT_DOUBLE_EQ(pv().wallResistance, 1.43);
    EXPECT_DOUBLE_EQ(pv().objectState[41], 1.43);
}

// Layers tried and not saved ("Выход", "НЕТ") are gone when the chain is walked
// again: the next insert takes the place of the sample's stored placeholder layer,
// in the wall, with nothing of the attempt left in the picker.
TEST(LayeredConstructions, ADroppedAttemptLeavesNothingForTheNextWalk)
{
    TestProgram p;
    selectSample(p);
    TForm5& f = walkToConstructions(p);
    ASSERT_EQ(texts({f.Edit2, f.Edit4, f.Edit38}), (QStringList{"1", "0", "1,18"}));
    EXPECT_EQ(pv().wallLayerCount, 0);
    tryLayers(f);
    leaveUnsaved(f);

    walkToConstructions(p);
    ASSERT_EQ(texts({f.Edit2, f.Edit4, f.Edit6, f.Edit38}), (QStringList{"1", "0", "0", "1,18"}));
    expectFreshPicker(f);
    insertLayer(f, "1", "1,24");
    EXPECT_EQ(texts({f.Edit2, f.Edit3, f.Edit33, f.Edit4, f.Edit6, f.Edit38, f.Edit39}),
              (QStringList{"1", "1,24", "1,24", "0", "0", "1,42", "0,7"}));
    EXPECT_EQ(f.Edit52->text(), "1,33"); // the floor untouched
    // The layer inserted is the wall's own: the next goes below it.
    insertLayer(f, "1", "0,5");
    EXPECT_EQ(texts({f.Edit4, f.Edit34, f.Edit38}), (QStringList{"1", "0,5", "1,92"}));
    click(*f.Button3);
    EXPECT_DOUBLE_EQ(pv().wallResistance, 1.92);
}

// Another object's dropped attempt leaves nothing for a new object (a copy of the
// sample): its first insert takes the place of the layer it was made with.
TEST(LayeredConstructions, AnotherObjectsAttemptLeavesNothingForANewObject)
{
    TestProgram p;
    selectSample(p);
    TForm5& f = walkToConstructions(p);
    tryLayers(f);
    leaveUnsaved(f);
    click(*p.form1().N29); // "Создать копию объекта": the copy is selected
    ASSERT_EQ(DM->mainNom->asInteger(), 2);

    walkToConstructions(p);
    ASSERT_EQ(texts({f.Edit2, f.Edit4, f.Edit38}), (QStringList{"1", "0", "1,18"}));
    expectFreshPicker(f);
    insertLayer(f, "0,5", "1");
    EXPECT_EQ(texts({f.Edit2, f.Edit33, f.Edit4, f.Edit6, f.Edit38, f.Edit39}),
              (QStringList{"0,5", "2", "0", "0", "2,18", "0,46"}));
    EXPECT_EQ(f.Edit52->text(), "1,33");
    EXPECT_EQ(pv().wallLayerCount, 1);
}

// A material picked, a conductivity and a thickness typed and not inserted are no part
// of the object's constructions: "Выход" and a click on another object ask nothing,
// since «Да» would store none of them. An inserted layer is asked about, and «Да»
// stores it.
TEST(LayeredConstructions, OnlyWhatIsInsertedIsAskedAbout)
{
    TestProgram p;
    p.addObjectRow(7, QStringLiteral("Склад"));
    p.form1().FillObjectList();
    selectSample(p);
    TForm5& f = walkToConstructions(p);
    const double storedWall = storedRow("fo5", 1).value("Rc").toDouble();
    chooseTuff(f);
    type(*f.Edit1, "0,5");
    type(*f.Edit32, "0,1");
    p.messages().clear();
    click(*f.Button9);
    EXPECT_EQ(questionsAsked(p), 0) << p.messages().texts().join('|').toStdString();
    EXPECT_FALSE(form63().visible());
    EXPECT_FALSE(f.visible());

    walkToConstructions(p);
    expectFreshPicker(f);
    type(*f.Edit1, "0,5");
    type(*f.Edit32, "0,1");
    p.messages().clear();
    choose(*p.form1().ListBox1, QStringLiteral("Склад"));
    EXPECT_EQ(questionsAsked(p), 0) << p.messages().texts().join('|').toStdString();
    EXPECT_EQ(DM->mainNam->asString(), QStringLiteral("Склад"));
    EXPECT_DOUBLE_EQ(storedRow("fo5", 1).value("Rc").toDouble(), storedWall);

    selectSample(p);
    walkToConstructions(p);
    insertLayer(f, "0,5", "0,1"); // in place of the placeholder layer: 0,2 + 0,18384
    ASSERT_EQ(f.Edit38->text(), "0,38");
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    choose(*p.form1().ListBox1, QStringLiteral("Склад"));
    EXPECT_EQ(questionsAsked(p), 1) << p.messages().texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(storedRow("fo5", 1).value("Rc").toDouble(), 0.38);
    EXPECT_DOUBLE_EQ(storedRow("fo5", 1).value("Lc1").toDouble(), 0.5);
}

TEST(MaterialsBase, CatalogLayersAreRememberedOnce)
{
    TestProgram p;
    pv().operatingConditions = QStringLiteral("А");
    TForm5& f = openWindow();
    chooseTuff(f);
    type(*f.Edit32, "0,3");
    click(*f.Button2);
    EXPECT_EQ(f.Memo1->text(), kTuff);
    EXPECT_EQ(f.Edit2->text(), "0,75");
    ASSERT_EQ(baseRows(), 1);
    DM->pr1->first();
    EXPECT_EQ(DM->pr1Tip->asString(), "С");
    EXPECT_EQ(DM->pr1Mat1->asString(), kConcrete);
    EXPECT_EQ(DM->pr1Mat2->asString(), kPorous);
    EXPECT_EQ(DM->pr1Mat3->asString(), kTuff);
    EXPECT_DOUBLE_EQ(DM->pr1Ro->asFloat(), 1800);
    EXPECT_DOUBLE_EQ(DM->pr1Tp->asFloat(), 0.75);
    EXPECT_DOUBLE_EQ(DM->pr1De->asFloat(), 0.3);

    // The same material again: not a second row; in the roof it is a new row.
    click(*f.Button2);
    EXPECT_EQ(baseRows(), 1);
    f.GroupBox2->userClick();
    click(*f.Button2);
    EXPECT_EQ(baseRows(), 2);

    // A hand-typed layer without categories, and a ground layer, are not remembered.
    choose(*f.ComboBox1, "Металлы и стекло");
    f.ComboBox3->setText(QStringLiteral("Моя смесь"));
    insertLayer(f, "0,4", "0,1");
    EXPECT_EQ(f.Memo7->text(), "Моя смесь");
    chooseTuff(f);
    f.Edit1->setText("1");
    f.Edit32->setText("2,5");
    f.ComboBox3->setText(QStringLiteral("Расчет по грунту"));
    click(*f.Button2);
    EXPECT_EQ(f.Memo8->text(), "Расчет по грунту");
    EXPECT_EQ(f.Edit42->text(), "2,5");
    EXPECT_EQ(baseRows(), 2);

    // A density typed as a word stops the insert before any box changes.
    chooseTuff(f);
    f.ComboBox4->setText(QStringLiteral("плотный"));
    p.messages().clear();
    click(*f.Button2);
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_EQ(f.Memo9->text(), "");
    EXPECT_EQ(pv().roofLayerCount, 3);
}

TEST(MaterialsBase, ShowsTheSelectedConstructionsRowsAndPicksOne)
{
    TestProgram p;
    addThreeBaseRows();
    TForm5& f = openWindow();
    ASSERT_TRUE(f.Label83->userClick());
    TForm8& b = form8();
    ASSERT_TRUE(b.visible());
    EXPECT_EQ(b.caption(), "база материалов");
    EXPECT_EQ(pv().materialSource, 2);
    EXPECT_TRUE(DM->pr1->filtered());
    ASSERT_EQ(b.DBGrid1->columnCount(), 7);
    EXPECT_EQ(b.DBGrid1->columnTitle(0), "Tip");
    EXPECT_EQ(b.DBGrid1->columnTitle(6), "De");
    ASSERT_EQ(b.DBGrid1->rowCount(), 2); // the wall's materials only
    EXPECT_EQ(b.DBGrid1->cellText(0, 3), kTuff);
    EXPECT_EQ(b.DBGrid1->cellText(1, 3), "Старый кирпич");

    ASSERT_TRUE(b.DBGrid1->userClickRow(0));
    EXPECT_EQ(b.Edit1->text(), "1600");
    EXPECT_EQ(b.Edit2->text(), "0,6");
    EXPECT_EQ(b.Edit3->text(), "0,4");
    type(*b.Edit2, "0,65"); // the layer takes the edited conductivity
    click(*b.Button1);
    EXPECT_EQ(f.ComboBox1->text(), kConcrete);
    EXPECT_EQ(f.ComboBox2->text(), kPorous);
    EXPECT_EQ(f.ComboBox3->text(), kTuff);
    EXPECT_EQ(f.ComboBox4->text(), "1600");
    EXPECT_EQ(f.Edit1->text(), "0,65");
    EXPECT_EQ(f.Edit32->text(), "0,4");
    click(*f.Button2);
    EXPECT_EQ(f.Memo1->text(), kTuff);
    EXPECT_EQ(f.Edit2->text(), "0,65");
    EXPECT_EQ(baseRows(), 3); // picked from the base: not added again
    EXPECT_EQ(pv().materialSource, 1);

    // A row whose categories the lists do not hold still names the layer.
    ASSERT_TRUE(b.DBGrid1->userClickRow(1));
    click(*b.Button1);
    EXPECT_EQ(f.ComboBox3->text(), "Старый кирпич");
    EXPECT_EQ(f.ComboBox3->itemIndex(), -1);
    EXPECT_EQ(f.Edit1->text(), "0,7");
    EXPECT_EQ(f.Edit32->text(), "0,51");

    // Selecting the roof shows the roof's materials.
    ASSERT_TRUE(f.GroupBox2->userClick());
    ASSERT_EQ(b.DBGrid1->rowCount(), 1);
    EXPECT_EQ(b.DBGrid1->cellText(0, 3), "Вата");

    click(*b.Button2);
    EXPECT_FALSE(b.visible());
    EXPECT_EQ(pv().materialSource, 1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// "Выбрать" hands the material whose figures the base window shows, clicked there,
// though the layered constructions moved the shared base meanwhile: a layer inserted
// there (and so remembered in the base), or another construction selected.
TEST(MaterialsBase, PicksTheMaterialItShowsThoughTheConstructionsMovedTheBase)
{
    const struct Case {
        const char* name;
        std::function<void(TForm5&)> move;
    } cases[] = {
        {"a layer inserted",
         [](TForm5& f) {
             chooseTuff(f);
             insertLayer(f, "0,9", "0,3");
         }},
        {"the roof selected", [](TForm5& f) { ASSERT_TRUE(f.GroupBox2->userClick()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        addThreeBaseRows();
        TForm5& f = openWindow();
        ASSERT_TRUE(f.Label83->userClick());
        TForm8& b = form8();
        ASSERT_TRUE(b.visible());
        ASSERT_TRUE(b.DBGrid1->userClickRow(0));
        ASSERT_EQ(texts({b.Edit1, b.Edit2, b.Edit3}), (QStringList{"1600", "0,6", "0,4"}));

        c.move(f);
        ASSERT_TRUE(b.visible());
        EXPECT_EQ(texts({b.Edit1, b.Edit2, b.Edit3}), (QStringList{"1600", "0,6", "0,4"}));
        click(*b.Button1);
        EXPECT_EQ(f.ComboBox1->text(), kConcrete);
        EXPECT_EQ(f.ComboBox3->text(), kTuff);
        EXPECT_EQ(f.ComboBox4->text(), "1600");
        EXPECT_EQ(f.Edit1->text(), "0,6");
        EXPECT_EQ(f.Edit32->text(), "0,4");
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
}

TEST(MaterialsBase, DeleteRemovesTheCurrentRows)
{
    TestProgram p;
    addBaseRow("С", "a", "b", "Первый", 1, 1, 1);
    addBaseRow("С", "a", "b", "Второй", 1, 1, 1);
    addBaseRow("С", "a", "b", "Третий", 1, 1, 1);
    addBaseRow("П", "a", "b", "Пол", 1, 1, 1);
    TForm5& f = openWindow();
    ASSERT_TRUE(f.Label83->userClick());
    TForm8& b = form8();
    ASSERT_TRUE(b.DBGrid1->userClickRow(1));
    click(*b.Button3);
    click(*b.Button3);
    ASSERT_EQ(b.DBGrid1->rowCount(), 1);
    EXPECT_EQ(b.DBGrid1->cellText(0, 3), "Первый");
    EXPECT_EQ(baseRows(), 2);
    click(*b.Button3);
    EXPECT_EQ(b.DBGrid1->rowCount(), 0);
    EXPECT_EQ(baseRows(), 1); // the floor's row stays

    // An empty view has nothing to delete or pick.
    click(*b.Button3);
    click(*b.Button1);
    EXPECT_EQ(p.messages().texts(),
              (QStringList{"В базе нет материалов для удаления", "В базе нет материалов для выбора"}));
    EXPECT_EQ(baseRows(), 1);
}

TEST(LayeredConstructions, NavigatorReplayReachesAndPassesTheWindow)
{
    {
        SCOPED_TRACE("the fourth item opens this window filled from the object");
        TestProgram p;
        selectSample(p);
        click(*p.form1().N26);
        choose(*form51().ListBox1, form51().ListBox1->item(3));
        TForm5& f = form5();
        EXPECT_TRUE(f.visible());
        EXPECT_FALSE(program().form6().visible());
        EXPECT_FALSE(program().form7().visible());
        EXPECT_EQ(texts({f.Edit2, f.Edit33, f.Edit38, f.Edit39, f.Edit45, f.Edit52}),
                  (QStringList{"1", "1", "1,18", "0,85", "1,23", "1,33"}));
        EXPECT_GT(f.ComboBox1->count(), 0);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
    {
        SCOPED_TRACE("the fifth item passes it hidden and publishes its totals");
        TestProgram p;
        selectSample(p);
        click(*p.form1().N26);
        choose(*form51().ListBox1, form51().ListBox1->item(4));
        EXPECT_FALSE(form5().visible());
        EXPECT_TRUE(program().form7().visible());
        EXPECT_DOUBLE_EQ(pv().wallResistance, 1.18);
        EXPECT_DOUBLE_EQ(pv().roofResistance, 1.23);
        EXPECT_DOUBLE_EQ(pv().floorResistance, 1.33);
        EXPECT_DOUBLE_EQ(pv().objectState[41], 1.18);
        EXPECT_DOUBLE_EQ(pv().objectState[76], 0.75);
    }
}
