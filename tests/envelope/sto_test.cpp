// The normative-resistance window: its calculation from the microclimate, the
// settlement or the stored values, the new-parameters box, "Далее" and "Назад".
#include "tests/envelope/wizard_support.h"

using namespace kvtest;

namespace {

QStringList results(TForm4& f)
{
    return captions({f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6});
}

void deleteNormsOfGroup(int group)
{
    kv::Table& pstb = *DM->pstb;
    pstb.first();
    while (!pstb.eof()) {
        if (DM->pstbNos->asInteger() == group)
            pstb.deleteRecord();
        else
            pstb.next();
    }
}

} // namespace

TEST(NormResistance, ComputedFromTheMicroclimateAndTheSettlement)
{
    TestProgram p;
    openSample(p);
    click(*form2().Button4);
    TForm4& f = form4();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Нормируемые значения сопротивления теплопередаче ограждающих конструкций");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_EQ(f.Label7->caption(), "Учебные заведения (школы, училища, техникумы)");
    EXPECT_EQ(f.Edit1->text(), "16");
    EXPECT_EQ(f.Edit2->text(), "-3,1");
    EXPECT_EQ(f.Edit3->text(), "214");
    EXPECT_FALSE(f.CheckBox1->checked());
    // (16 + 3,1) · 214 = 4087,4; group 1: R = 0,00035·D + 1,4 …
    EXPECT_EQ(results(f), (QStringList{"4087,4", "2,83", "4,24", "3,74", "0,46", "0,35"}));
    EXPECT_EQ(pv().chainEditState, -1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*f.Button4);
    ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.normWallResistance, 3.29);
    EXPECT_DOUBLE_EQ(v.normRoofResistance, 4.35);
    EXPECT_DOUBLE_EQ(v.normFloorResistance, 4.35);
    EXPECT_DOUBLE_EQ(v.normWindowResistance, 0.53);
    EXPECT_DOUBLE_EQ(v.normSkylightResistance, 0.41);
    EXPECT_DOUBLE_EQ(v.indoorDesignTemp, 16);
    EXPECT_DOUBLE_EQ(v.periodMeanOutdoorTemp, -3.1);
    EXPECT_DOUBLE_EQ(v.climatePeriodMeanTemp, -3.1);
    EXPECT_DOUBLE_EQ(v.climatePeriodLengthDays, 214);
    const double stored[] = {16, -3.1, 214, 4087.4, 2.83, 4.24, 3.74, 0.46, 0.35};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(v.objectState[4 + i], stored[i]) << 4 + i;
    EXPECT_EQ(v.objectChoices[4], 0);
}

TEST(NormResistance, StoredNewParametersOfAResidentialGroup)
{
    TestProgram p;
    // A kindergarten (group 1) whose heating analysis stored its own climate.
    setStoredRow(*DM->fo2, {{"Lst", 0}, {"Co1", 0}, {"Co2", -1}, {"Tvn", 21}});
    setStoredRow(*DM->fo4, {{"Tvn", 21}, {"Tsr", -4.1}, {"Ndn", 214}, {"Ind", 1}});
    openSample(p);
    click(*form2().Button4);
    TForm4& f = form4();
    EXPECT_EQ(f.Label7->caption(), "Детские дошкольные учреждения");
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit2->text(), "-4,1");
    EXPECT_EQ(results(f), (QStringList{"5371,4", "3,28", "4,89", "4,32", "0,55", "0,38"}));

    // Unticking the box returns to the settlement's climate.
    ASSERT_TRUE(f.CheckBox1->userClick());
    EXPECT_EQ(f.Edit1->text(), "21");
    EXPECT_EQ(f.Edit2->text(), "-3,1");
    EXPECT_EQ(f.Edit3->text(), "214");
    EXPECT_EQ(f.Label1->caption(), "5157,4");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Every pass of the chain shows the stored row, the period of the new parameters
// included; another settlement chosen in step 0 gives its own period (the stored one
// chosen again does not), and the tick changed here keeps what the step shows.
TEST(NormResistance, StoredValuesAreTakenOnEveryPass)
{
    TestProgram p;
    setStoredRow(*DM->fo4, {{"Tvn", 20}, {"Tsr", -4.1}, {"Ndn", 220}, {"Ind", 1}});
    openSample(p);
    click(*form2().Button4);
    TForm4& f = form4();
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit2->text(), "-4,1");
    EXPECT_EQ(f.Edit3->text(), "220");

    click(*f.Button1); // "Назад"
    EXPECT_TRUE(form2().visible());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(form2().Edit4->text(), "Москва");
    click(*form2().Button4);
    // The second pass too: the settlement's -3,1 °C and 214 days are not what is stored.
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Edit2->text(), "-4,1");
    EXPECT_EQ(f.Edit3->text(), "220");
    EXPECT_EQ(f.Label1->caption(), "5302");

    // Another settlement chosen in step 0: its period.
    click(*f.Button1);
    TForm2& micro = form2();
    ASSERT_TRUE(micro.DBGrid1->userClickRow(settlementRow(*micro.DBGrid1, "Казань")));
    click(*micro.Button4);
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit1->text(), "20");
    EXPECT_EQ(f.Edit2->text(), "-5,2");
    EXPECT_EQ(f.Edit3->text(), "215");
    EXPECT_EQ(f.Label1->caption(), "5418");

    // The stored settlement chosen again is no other: the stored period.
    click(*f.Button1);
    ASSERT_TRUE(micro.DBGrid1->userClickRow(settlementRow(*micro.DBGrid1, "Москва")));
    click(*micro.Button4);
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit2->text(), "-4,1");
    EXPECT_EQ(f.Edit3->text(), "220");

    // The tick taken off here stands on the next pass, with step 0's values.
    ASSERT_TRUE(f.CheckBox1->userClick());
    click(*f.Button1);
    click(*micro.Button4);
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_EQ(f.Edit1->text(), "16");
    EXPECT_EQ(f.Edit2->text(), "-3,1");
    EXPECT_EQ(f.Edit3->text(), "214");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(NormResistance, ProductionPremisesTakeTheIndustrialGroup)
{
    TestProgram p;
    openSample(p);
    TForm2& f2 = form2();
    ASSERT_TRUE(f2.Label19->userClick());
    choose(*f2.ListBox1, "Производственные помещения");
    choose(*f2.ComboBox1, "Легкая Iб");
    choose(*f2.ComboBox2, "Механические цехи");
    click(*f2.Button4);
    TForm4& f = form4();
    EXPECT_EQ(f.Label7->caption(), "Механические цехи");
    // (21 + 3,1) · 214 = 5157,4; group 3: R = 0,0002·D + 1 …
    EXPECT_EQ(results(f), (QStringList{"5157,4", "2,03", "2,79", "2,03", "0,33", "0,28"}));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(NormResistance, AGroupWithoutNormsPublishesNothing)
{
    TestProgram p;
    deleteNormsOfGroup(1);
    openSample(p);
    click(*form2().Button4);
    TForm4& f = form4();
    ASSERT_TRUE(f.visible());
    const QString message = "Для группы зданий 1 (тип «Учебные заведения (школы, училища, техникумы)») нет нормируемых "
                            "сопротивлений теплопередаче\rРасчет не возможен";
    EXPECT_EQ(p.messages().texts(), QStringList{message});
    EXPECT_EQ(results(f), (QStringList{"4087,4", "", "", "", "", ""}));

    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{message});
    EXPECT_TRUE(f.visible());
    EXPECT_DOUBLE_EQ(pv().normWallResistance, 0);
    EXPECT_DOUBLE_EQ(pv().normWindowResistance, 0);
}
