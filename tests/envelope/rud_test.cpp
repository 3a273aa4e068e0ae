// The building-characteristic window: its coefficients and characteristics from
// the published envelope, the reference characteristic of the building type, the
// caption choice handed to the monthly window, and its failures.
#include "app/sys.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "heating/vvo.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"

using namespace kvtest;

namespace {

TForm7& form7() { return program().form7(); }
TForm9& form9() { return program().form9(); }

// The sample school as the earlier steps publish it: 5000 m³, walls 100 m²,
// attic and floor 10 m² each, windows 10 m², a door of 1 m², no skylights.
void publishSchool()
{
    ProgramValues& v = pv();
    v.wallArea = 100;
    v.atticFloorArea = 10;
    v.floorArea = 10;
    v.windowArea = 10;
    v.doorArea = 1;
    v.skylightArea = 0;
    v.totalEnvelopeArea = 131;
    v.heatedVolume = 5000;
    v.wallResistance = 1.18;
    v.roofResistance = 1.23;
    v.floorResistance = 1.33;
    v.windowResistance = 0.36;
    v.skylightResistance = 0;
    v.windowAirPermeability = 6;
    v.normWallResistance = 3.29;
    v.normRoofResistance = 4.35;
    v.normFloorResistance = 4.35;
    v.normWindowResistance = 0.53;
    v.normSkylightResistance = 0.41;
    v.climateCorrectionFactor = 1.03;
    v.objectState[164] = 0.42;
    // The climate of Moscow and the school's indoor temperature, as step 0 publishes them.
    v.indoorDesignTemp = 16;
    v.climateDesignOutdoorTemp = -28;
    v.periodMeanOutdoorTemp = -3.1;
    const double months[] = {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9};
    for (int i = 0; i < 9; ++i)
        v.climateMonthlyTemps[i + 1] = months[i];
}

// The sample object opened (its building type chosen in step 0), the envelope
// published and the characteristic computed as the layered-constructions step
// does before showing the window.
void computeSchool(TestProgram& p)
{
    openSample(p);
    publishSchool();
    form7().Button1Click();
    form2().close();
    form7().show();
}

QStringList fields(TForm7& f)
{
    QStringList t;
    for (kv::Edit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7})
        t << e->text();
    return t;
}

// Steps 0 … 3 of the sample object by their "Далее".
void walkToCharacteristic()
{
    click(*form2().Button4);
    click(*form4().Button4);
    click(*program().form6().Button1);
    click(*program().form5().Button3);
}

} // namespace

TEST(Characteristic, ComputedFromThePublishedEnvelope)
{
    TestProgram p;
    computeSchool(p);
    TForm7& f = form7();
    EXPECT_EQ(f.caption(), "Расчетные и нормируемые хар-ки здания");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_TRUE(f.Label4->bold());
    EXPECT_FALSE(f.Label5->bold());
    // K_tr = (84,75 + 8,13 + 7,52 + 27,78 + 1 / 0,708) / 131 = 0,989; K_inf = 10 · 6 · 0,24 / 131;
    // q = 1,09892 · 131 / 5000; the school of 5000 m³: 0,39 · 1,03; q_des from the norms.
    EXPECT_EQ(fields(f), (QStringList{"0,989", "0,11", "1,099", "0,029", "0,402", "0,013", "0,42"}));
    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.specificHeatCharCalculated, 0.029);
    EXPECT_DOUBLE_EQ(v.specificHeatCharReference, 0.402);
    EXPECT_DOUBLE_EQ(v.specificHeatCharNormative, 0.013);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(Characteristic, ReferenceAndDesignValuesFollowVolumeAndNorm)
{
    TestProgram p;
    openSample(p);
    publishSchool();
    ProgramValues& v = pv();
    // Between the school rows of 5000 m³ (0,39) and 10000 m³ (0,35): 0,37 · 1,03.
    v.heatedVolume = 7500;
    // A design value above the normative one is shown as the normative one.
    v.objectState[164] = 0.005;
    form7().Button1Click();
    EXPECT_EQ(form7().Edit5->text(), "0,381");
    EXPECT_DOUBLE_EQ(v.specificHeatCharReference, 0.381);
    EXPECT_EQ(form7().Edit6->text(), "0,005");
    EXPECT_EQ(form7().Edit7->text(), "0,005");
    EXPECT_DOUBLE_EQ(v.specificHeatCharNormative, 0.005);
}

TEST(Characteristic, ChosenCaptionGoesToTheMonthlyWindow)
{
    TestProgram p;
    openSample(p);
    walkToCharacteristic();
    TForm7& f = form7();
    ASSERT_TRUE(f.visible());
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString reference = f.Edit5->text();
    const QStringList shown = fields(f);

    ASSERT_TRUE(f.Label5->userClick());
    EXPECT_TRUE(f.Label5->bold());
    EXPECT_FALSE(f.Label4->bold());
    click(*f.Button3); // "Далее"
    EXPECT_FALSE(f.visible());
    TForm9& m = form9();
    ASSERT_TRUE(m.visible());
    ProgramValues& v = pv();
    EXPECT_EQ(m.Edit23->text(), reference);
    EXPECT_EQ(m.Edit19->text(), "-28"); // Moscow
    EXPECT_EQ(m.Edit20->text(), "16");
    EXPECT_EQ(m.Edit21->text(), "-3,1");
    EXPECT_EQ(m.Edit22->text(), kv::floatToStr(v.heatedVolume));
    // The stored period and months of the sample, computed without a message.
    EXPECT_EQ(m.Label40->caption(), "212 дней");
    EXPECT_EQ(m.Edit24->text(), "7");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // The state copy: slots 148 … 153 and 164 from the fields.
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[148 + i], kv::strToFloat(shown[i])) << 148 + i;
    EXPECT_DOUBLE_EQ(v.objectState[164], kv::strToFloat(shown[6]));

    // The choice stays until the other caption is clicked.
    click(*m.Button8); // "Назад"
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(m.visible());
    EXPECT_TRUE(f.Label5->bold());
    ASSERT_TRUE(f.Label4->userClick());
    click(*f.Button3);
    EXPECT_EQ(m.Edit23->text(), f.Edit4->text());
}

// The climate factor of the reference characteristic is that of the settlement step 0
// shows and handed on (Казань, chosen in its grid: 0,98), also when the systems
// analysis filled its input window for the object's stored settlement (Москва: 1,03)
// between step 0's "Далее" and step 3's: the input window keeps its factor to itself.
TEST(Characteristic, ReferenceTakesTheFactorOfTheSettlementStepZeroHandedOn)
{
    TestProgram p;
    openSample(p);
    ASSERT_TRUE(form2().DBGrid1->userClickRow(settlementRow(*form2().DBGrid1, "Казань")));
    walkToCharacteristic();
    TForm7& f = form7();
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    const QString kazan = f.Edit5->text();
    ASSERT_FALSE(kazan.isEmpty());
    click(*f.Button4); // "Назад"
    TForm5& layers = program().form5();
    ASSERT_TRUE(layers.visible());

    // The systems analysis of the same object, from the main menu.
    click(*p.form1().N27);
    ASSERT_TRUE(program().form54().visible());
    click(*program().form54().Button2); // "Ввод исходных данных"
    TForm55& input = program().form55();
    ASSERT_TRUE(input.visible());
    EXPECT_EQ(input.Label76->caption(), "1,03"); // the stored settlement's, for the analysis

    click(*layers.Button3); // "Далее" again
    ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit5->text(), kazan);
    EXPECT_DOUBLE_EQ(pv().specificHeatCharReference, kv::strToFloat(kazan));
    ASSERT_TRUE(f.Label5->userClick());
    click(*f.Button3);
    ASSERT_TRUE(form9().visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(form9().Edit23->text(), kazan);
}

TEST(Characteristic, MissingDivisorEmptiesTheFieldsAndNextRefuses)
{
    TestProgram p;
    openSample(p);
    publishSchool();
    form7().Button1Click();
    pv().heatedVolume = 0;
    try {
        form7().Button1Click();
        FAIL() << "a building without volume was computed";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "Расчет не может быть произведен\rНе задан отапливаемый объем здания");
    }
    TForm7& f = form7();
    EXPECT_EQ(fields(f), (QStringList{"", "", "", "", "", "", "0,42"}));
    form2().close();
    f.show();
    click(*f.Button3);
    EXPECT_EQ(p.messages().last(), "Расчет не может быть произведен\rНе задан отапливаемый объем здания");
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(form9().visible());
}

TEST(Characteristic, TypeWithoutCatalogRowsHasNoReferenceValue)
{
    TestProgram p;
    openSample(p);
    const QString type = form2().chosenBuildingType();
    ASSERT_EQ(type, "Учебные заведения (школы, училища, техникумы)");
    kv::Table& ud = *DM->ud;
    for (ud.first(); !ud.eof();) {
        if (DM->udTip->asString() == type)
            ud.deleteRecord();
        else
            ud.next();
    }
    publishSchool();
    pv().specificHeatCharReference = 0.5;
    form7().Button1Click();
    TForm7& f = form7();
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Для типа здания «Учебные заведения (школы, училища, техникумы)» нет удельной "
                          "отопительной характеристики по МДС 41-4.2000"});
    EXPECT_EQ(f.Edit5->text(), "");
    EXPECT_EQ(f.Edit4->text(), "0,029");
    EXPECT_DOUBLE_EQ(pv().specificHeatCharReference, 0.5); // not another type's value

    form2().close();
    f.show();
    ASSERT_TRUE(f.Label5->userClick());
    click(*f.Button3);
    EXPECT_EQ(p.messages().last(),
              "Удельная отопительная характеристика по МДС 41-4.2000 не определена\rВыберите расчетную характеристику");
    EXPECT_FALSE(form9().visible());
    ASSERT_TRUE(f.Label4->userClick());
    click(*f.Button3);
    EXPECT_TRUE(form9().visible());
    EXPECT_EQ(form9().Edit23->text(), "0,029");
}

TEST(Characteristic, BackShowsTheLayeredConstructions)
{
    TestProgram p;
    openSample(p);
    walkToCharacteristic();
    ASSERT_TRUE(form7().visible());
    click(*form7().Button4);
    EXPECT_FALSE(form7().visible());
    EXPECT_TRUE(program().form5().visible());
}
