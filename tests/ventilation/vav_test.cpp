// The VAV measure: the regulator count and price, the drive chains over the drive
// catalog, the equipment sheet and the drives' installation costs, and the report
// with its payback.
#include "data/dm.h"
#include "measures/mr1.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/support/report_templates.h"
#include "tests/ventilation/vent_support.h"
#include "ventilation/vav.h"
#include "ventilation/vav_calc.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm70& form70() { return program().form70(); }
TForm71& form71() { return program().form71(); }
TForm72& form72() { return program().form72(); }

// ---- The figures ----------------------------------------------------------------

TEST(VavCalc, RegulatorCountIsTheSmallestThatKeepsEachWithinTheLimit)
{
    struct Case {
        int pressureClass;
        double air;
        int count;
        const char* flow;
    } cases[] = {
        {1, 13263, 1, "13263"},   {1, 13264, 2, "6632"}, {1, 26527, 3, "8842,33333333333"},
        {1, 26526, 2, "13263"},   {3, 13263, 1, "13263"}, {3, 13264, 2, "6632"},
        {2, 5350, 1, "5350"},     {2, 10700, 2, "5350"},  {2, 10701, 3, "3567"},
        {2, 16051, 4, "4012,75"}, {1, 0, 1, "0"},         {1, 500, 1, "500"},
    };
    for (const Case& c : cases) {
        const vent::RegulatorCount r = vent::regulatorCount(c.air, c.pressureClass);
        EXPECT_EQ(r.count, c.count) << c.pressureClass << " " << c.air;
        EXPECT_EQ(kv::floatToStr(r.flow), c.flow) << c.pressureClass << " " << c.air;
    }
    // An air capacity no count field could hold regulators for: the count stops at
    // the largest whole number instead of counting up for ever.
    const vent::RegulatorCount huge = vent::regulatorCount(1e300, 1);
    EXPECT_EQ(huge.count, vent::kMaxRegulatorCount);
    EXPECT_THROW(vent::regulatorCount(std::numeric_limits<double>::infinity(), 1), ProgramError);
}

TEST(VavCalc, TypedCountsAreCappedAndRegulatorsStayInTheirClass)
{
    EXPECT_EQ(vent::typedRegulatorFlow(30000, 1, 1), 14589);
    EXPECT_EQ(vent::typedRegulatorFlow(30000, 1, 3), 14589);
    EXPECT_EQ(vent::typedRegulatorFlow(30000, 1, 2), 5881);
    EXPECT_EQ(vent::typedRegulatorFlow(9000, 3, 2), 3000);
    EXPECT_EQ(vent::typedRegulatorFlow(9000, 0, 1), std::nullopt);

    const std::vector<vent::VavRegulator> rows = {
        {1, 8800, 24900}, {1, 340, 9800}, {1, 14600, 29200}, {2, 5900, 36100}, {2, 250, 14200}};
    EXPECT_EQ(vent::pickRegulator(rows, 1, 6632)->price, 24900);
    EXPECT_EQ(vent::pickRegulator(rows, 1, 8800)->price, 24900);
    EXPECT_EQ(vent::pickRegulator(rows, 1, 100)->price, 9800);
    EXPECT_EQ(vent::pickRegulator(rows, 2, 5881)->price, 36100);
    // Above every regulator of the class: none, never the next class's first one.
    EXPECT_EQ(vent::pickRegulator(rows, 1, 15000), std::nullopt);
    EXPECT_EQ(vent::pickRegulator(rows, 3, 100), std::nullopt);
}

TEST(VavCalc, SavingCostAndSimplePayback)
{
    const vent::AutoControlSaving s = vent::vavSaving(0.5, 200, 12, 20, 18, -3.1, -26);
    EXPECT_EQ(kv::floatToStr(s.before), "575,5");
    EXPECT_EQ(kv::floatToStr(s.after), "460,4");
    EXPECT_EQ(kv::floatToStr(s.saving), "115,1");
    const vent::VavCost c = vent::vavCost(109300, 600000, s.saving, 1000);
    EXPECT_EQ(kv::floatToStr(c.equipmentThousand), "196,7");
    // The equipment at its own total, the installation markup beside it, adding up.
    EXPECT_EQ(kv::floatToStr(c.equipmentOwnThousand), "109,3");
    EXPECT_EQ(kv::floatToStr(c.installationThousand), "87,4");
    const vent::VavCost other = vent::vavCost(140400, 0, s.saving, 1000);
    EXPECT_EQ(kv::floatToStr(other.equipmentOwnThousand), "140,4");
    EXPECT_EQ(kv::floatToStr(other.installationThousand), "112,3");
    EXPECT_EQ(kv::floatToStr(other.equipmentThousand), "252,7");
    EXPECT_EQ(kv::floatToStr(c.totalThousand), "796,7");
    EXPECT_EQ(kv::floatToStr(c.simplePayback), "6,92");
    EXPECT_THROW(vent::vavSaving(0.5, 200, 12, 20, 18, -3.1, 18), ProgramError);
    EXPECT_THROW(vent::vavSaving(0.5, 200, 12, 120, 18, -3.1, -26), ProgramError);
    EXPECT_THROW(vent::vavCost(109300, 600000, 0, 1000), ProgramError);
}

TEST(VavValues, ResetEmptiesTheMeasureValues)
{
    ProgramValues& v = pv();
    v.vavSelectionParams.airCapacity = 5000;
    v.supplyDriveSi = "14000";
    v.exhaustDriveCaption = "Изготовитель Б ПЧБ-00020-4-20";
    v.vavCostSheet.prices[3] = 9800;
    v.vavCostSheet.captions[14] = "Другое";
    v.supplyDriveCosts[5] = 1;
    v.exhaustDriveCosts[0] = 2;
    resetProgramValues();
    EXPECT_EQ(pv().vavSelectionParams.airCapacity, 0);
    EXPECT_TRUE(pv().supplyDriveSi.isEmpty());
    EXPECT_TRUE(pv().exhaustDriveCaption.isEmpty());
    ASSERT_EQ(pv().vavCostSheet.prices.size(), 15u);
    EXPECT_EQ(pv().vavCostSheet.prices[3], 0);
    EXPECT_TRUE(pv().vavCostSheet.captions[14].isEmpty());
    EXPECT_EQ(pv().supplyDriveCosts[5], 0);
    EXPECT_EQ(pv().exhaustDriveCosts[0], 0);
}

// ---- The measure window -----------------------------------------------------------

// The menu's VAV button on the calculated sample.
void openMeasure(TestProgram& p)
{
    calculatedSample(p);
    click(*program().form73().Button1);
    ASSERT_TRUE(form70().visible()) << p.messages().texts().join("|").toStdString();
}

QStringList supplyBoxes()
{
    TForm70& f = form70();
    return {f.ComboBox1->text(), f.ComboBox5->text(), f.ComboBox2->text(), f.ComboBox3->text(),
            f.ComboBox4->text(), f.ComboBox6->text(), f.Edit3->text(),     f.Edit4->text()};
}

TEST(VavWindow, MenuFillsTheWindowWithBothDrivesChosen)
{
    TestProgram p;
    openMeasure(p);
    TForm70& f = form70();
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(program().form73().visible());
    EXPECT_EQ(f.Edit9->text(), "47,1"); // (5000 − 293) × 100 / 5000 / 2
    EXPECT_EQ(f.Edit12->text(), "180");
    EXPECT_EQ(f.Edit13->text(), "10");
    EXPECT_EQ(f.Edit16->text(), "5000");
    EXPECT_EQ(f.Edit17->text(), "0,25");
    EXPECT_EQ(f.ComboBox13->text(), "2012");
    EXPECT_EQ(f.ComboBox14->text(), "2013");
    // 0,2 kW comes at 220 V and 380 V; the boxes list what the catalog returns.
    EXPECT_EQ(f.ComboBox5->items(), QStringList({"220", "380"}));
    EXPECT_EQ(supplyBoxes(), QStringList({"0,2", "220", "Изготовитель А", "А-20", "ПЧА-00020-2-20", "IP20", "9200",
                                          "11500"}));
    EXPECT_EQ(pv().supplyDriveSi, "14000");
    EXPECT_EQ(pv().supplyDriveCaption, "Изготовитель А ПЧА-00020-2-20");
    EXPECT_EQ(f.ComboBox10->text(), "ПЧА-00020-2-20");
    EXPECT_EQ(pv().exhaustDriveSi, "14000");
    EXPECT_FALSE(f.Panel2->visible());
    // The boxes are pick-only: a typed text would choose no item for the chain.
    for (kv::ComboBox* c : {f.ComboBox1, f.ComboBox5, f.ComboBox2, f.ComboBox3, f.ComboBox4, f.ComboBox6, f.ComboBox7,
                            f.ComboBox11, f.ComboBox8, f.ComboBox9, f.ComboBox10, f.ComboBox12})
        EXPECT_EQ(c->style(), kv::ComboStyle::DropDownList) << c->name().toStdString();
}

TEST(VavWindow, MenuGivesNoReductionWhenCo2AirExceedsTheUnits)
{
    TestProgram p;
    calculatedSample(p);
    program().form58().Edit24->setText("6000");
    click(*program().form73().Button1);
    EXPECT_EQ(form70().Edit9->text(), "0");
}

TEST(VavWindow, DriveChainRefillsTheBoxesBelowOnly)
{
    TestProgram p;
    openMeasure(p);
    TForm70& f = form70();
    choose(*f.ComboBox1, "7,5");
    EXPECT_EQ(f.ComboBox5->items(), QStringList({"380"}));
    EXPECT_EQ(f.ComboBox2->items(), QStringList({"Изготовитель А", "Изготовитель Б"}));
    choose(*f.ComboBox2, "Изготовитель Б");
    EXPECT_EQ(f.ComboBox3->items(), QStringList({"Б-20", "Б-54"}));
    choose(*f.ComboBox3, "Б-54");
    EXPECT_EQ(supplyBoxes(), QStringList({"7,5", "380", "Изготовитель Б", "Б-54", "ПЧБ-00750-4-54", "IP54", "33700",
                                          "42100"}));
    EXPECT_EQ(pv().supplyDriveSi, "27000");
    EXPECT_EQ(pv().supplyDriveCaption, "Изготовитель Б ПЧБ-00750-4-54");
    // Another voltage keeps the power and refills the boxes below it.
    choose(*f.ComboBox1, "1,5");
    choose(*f.ComboBox5, "380");
    EXPECT_EQ(supplyBoxes(), QStringList({"1,5", "380", "Изготовитель А", "А-20", "ПЧА-00150-4-20", "IP20", "13500",
                                          "16900"}));
    // The exhaust panel is a chain of its own.
    EXPECT_EQ(f.ComboBox7->text(), "0,2");
    EXPECT_EQ(f.ComboBox10->text(), "ПЧА-00020-2-20");
    ASSERT_TRUE(f.RadioButton2->userClick());
    EXPECT_TRUE(f.Panel2->visible());
    choose(*f.ComboBox7, "450");
    EXPECT_EQ(f.ComboBox10->text(), "ПЧА-45000-4-20");
    EXPECT_EQ(pv().exhaustDriveSi, "329000");
    EXPECT_EQ(f.ComboBox4->text(), "ПЧА-00150-4-20");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

void addDrive(const QString& maker, const QString& type, const QString& protection, double from)
{
    DM->database().exec(QStringLiteral("insert into chrp (Tip, Ser, Mod, P, Z, U, Zl, Zm, Si) "
                                       "values (?, 'С', ?, 0.2, ?, 380, ?, ?, ?)"),
                        {maker, type, protection, from, from + 100, from / 10});
}

TEST(VavWindow, PricesComeFromTheRowOfTheWholeSelection)
{
    TestProgram p;
    // A catalog where two makers sell a type of the same name, one type name begins
    // another, one series holds types of two protections, and a maker's name holds
    // the quotes a query text would have put the box values between.
    DM->database().exec(QStringLiteral("delete from chrp"));
    addDrive("Фирма 1", "ПЧ-1", "IP20", 1000);
    addDrive("Фирма \"2\"", "ПЧ-10", "IP20", 3000);
    addDrive("Фирма \"2\"", "ПЧ-1", "IP20", 2000);
    addDrive("Фирма \"2\"", "ПЧ-10", "IP54", 4000);
    openMeasure(p);
    TForm70& f = form70();
    choose(*f.ComboBox2, "Фирма \"2\"");
    EXPECT_EQ(f.ComboBox4->items(), QStringList({"ПЧ-1", "ПЧ-10"}));
    EXPECT_EQ(f.ComboBox6->items(), QStringList({"IP20", "IP54"}));
    EXPECT_EQ(f.Edit3->text(), "2000"); // not Фирма 1's row of the same type
    EXPECT_EQ(pv().supplyDriveSi, "200");
    EXPECT_EQ(pv().supplyDriveCaption, "Фирма \"2\" ПЧ-1");
    choose(*f.ComboBox4, "ПЧ-10");
    EXPECT_EQ(f.Edit3->text(), "3000");
    choose(*f.ComboBox6, "IP54");
    EXPECT_EQ(f.Edit4->text(), "4100");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // No drive of that type and protection: a message and no prices, never the prices
    // of the row looked up before.
    choose(*f.ComboBox4, "ПЧ-1");
    choose(*f.ComboBox6, "IP54");
    EXPECT_EQ(p.messages().last(), "В каталоге ЧРП нет привода ПЧ-1 со степенью защиты IP54");
    EXPECT_EQ(f.Edit3->text(), "");
    EXPECT_EQ(f.Edit4->text(), "");
    EXPECT_EQ(pv().supplyDriveSi, "");
    // A power the catalog lacks: the boxes below and the prices are emptied.
    p.messages().clear();
    choose(*f.ComboBox1, "450");
    EXPECT_EQ(f.ComboBox5->count(), 0);
    EXPECT_EQ(f.ComboBox2->count(), 0);
    EXPECT_EQ(f.ComboBox4->text(), "");
    EXPECT_EQ(f.ComboBox6->count(), 0);
    EXPECT_EQ(f.Edit3->text(), "");
    EXPECT_EQ(pv().supplyDriveCaption, "");
    EXPECT_TRUE(p.messages().empty());
}

TEST(VavWindow, RegulatorsAreCountedAndPricedForThePressureClass)
{
    struct Case {
        int pressureButton; // 3, 4, 5
        const char* air;
        const char* count;
        const char* price;
    } cases[] = {
        {3, "13263", "1", "29200"}, {3, "13264", "2", "24900"}, {3, "26527", "3", "27000"},
        {4, "5350", "1", "36100"},  {4, "10700", "2", "36100"}, {4, "10701", "3", "32900"},
        {4, "16051", "4", "36100"}, {5, "13263", "1", "56300"}, {5, "500", "1", "23100"},
    };
    TestProgram p;
    openMeasure(p);
    TForm70& f = form70();
    for (const Case& c : cases) {
        kv::RadioButton* b = c.pressureButton == 3 ? f.RadioButton3 : c.pressureButton == 4 ? f.RadioButton4
                                                                                             : f.RadioButton5;
        ASSERT_TRUE(b->userClick());
        type(*f.Edit16, c.air);
        click(*f.Button3);
        EXPECT_EQ(form71().Edit14->text(), c.count) << c.air;
        EXPECT_EQ(form71().Edit15->text(), c.count) << c.air;
        EXPECT_EQ(form71().Edit4->text(), c.price) << c.air;
        EXPECT_EQ(form71().Edit5->text(), c.price) << c.air;
        EXPECT_EQ(pv().vavSelectionParams.pressureClass, c.pressureButton - 2);
    }
    EXPECT_TRUE(form71().visible());
    // One-flow: the exhaust row is hidden and adds nothing.
    EXPECT_FALSE(form71().Label4->visible());
    EXPECT_FALSE(form71().Edit15->visible());
    EXPECT_EQ(form71().Edit10->text(), "0");
    EXPECT_EQ(pv().vavSelectionParams.flowScheme, 1);
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button3);
    EXPECT_TRUE(form71().Edit15->visible());
    EXPECT_EQ(pv().vavSelectionParams.flowScheme, 2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // An empty field stops the hand-over, naming the field.
    type(*f.Edit17, "");
    click(*f.Button3);
    EXPECT_EQ(p.messages().last(), "Не заполнено поле «Производит. вентустановки по теплу, Гкал/ч»");
}

TEST(VavWindow, AClassWithoutALargeEnoughRegulatorSaysSo)
{
    TestProgram p;
    DM->database().exec(QStringLiteral("delete from vav where Ser = 2 and Max > 3000"));
    openMeasure(p);
    TForm70& f = form70();
    ASSERT_TRUE(f.RadioButton4->userClick());
    click(*f.Button3); // 5000 m³/h: one regulator of 5000 m³/h
    EXPECT_EQ(p.messages().last(), "В каталоге нет регулятора переменного расхода 2 класса давления на расход 5000 м3/ч");
    // Never the first regulator of the next class.
    EXPECT_EQ(form71().Edit4->text(), "");
    EXPECT_FALSE(form71().visible());
}

TEST(VavSheet, ReferencePricesCopiedAndTheTotalFollowsTheCounts)
{
    TestProgram p;
    openMeasure(p);
    TForm70& f = form70();
    click(*f.Button3); // class 1, 5000 m³/h: one regulator
    TForm71& s = form71();
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(s.Edit43->text(), "0");
    ASSERT_TRUE(s.Label5->userClick());
    EXPECT_EQ(s.Edit6->text(), "20000");
    EXPECT_EQ(s.Edit33->text(), "1000");
    EXPECT_EQ(s.Edit9->text(), "0"); // the regulator rows are not copied
    EXPECT_EQ(s.Edit43->text(), "109300");
    EXPECT_EQ(pv().vavCostSheet.total(), 109300);

    type(*s.Edit9, "20000");
    EXPECT_EQ(s.Edit43->text(), "129300");
    // Typing the count looks the regulator up for the flow of one (5000 / 4 = 1250).
    type(*s.Edit14, "4");
    EXPECT_EQ(s.Edit4->text(), "16300");
    EXPECT_EQ(s.Edit43->text(), "189300");
    // A count of 0 looks no price up; the row holds no regulators.
    type(*s.Edit14, "0");
    EXPECT_EQ(s.Edit4->text(), "16300");
    EXPECT_EQ(s.Edit43->text(), "109300");
    // A flow per regulator above the cap is looked up at the cap.
    type(*f.Edit16, "30000");
    click(*f.Button3);
    type(*s.Edit14, "1");
    EXPECT_EQ(s.Edit4->text(), "29200");

    // The measure window's new count enters the total at once.
    type(*f.Edit16, "26527");
    click(*f.Button3);
    EXPECT_EQ(s.Edit14->text(), "3");
    EXPECT_EQ(s.Edit43->text(), "169300");
    EXPECT_EQ(pv().vavCostSheet.quantities[3], 3);

    // Captions are stored when the sheet is left with its "Выход".
    EXPECT_TRUE(pv().vavCostSheet.captions[0].isEmpty());
    type(*s.Edit46, "Шумоглушитель");
    click(*s.Button1);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(pv().vavCostSheet.captions[0], "Контроллер VAV-системы ");
    EXPECT_EQ(pv().vavCostSheet.captions[14], "Шумоглушитель");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(VavCosts, DriveCostsWithTheExhaustZeroedForOneFlow)
{
    TestProgram p;
    openMeasure(p);
    TForm70& f = form70();
    ASSERT_TRUE(f.RadioButton2->userClick());
    type(*f.Edit5, "150000");
    type(*f.Edit8, "90000");
    click(*f.Button4);
    TForm72& c = form72();
    ASSERT_TRUE(c.visible());
    EXPECT_TRUE(c.Panel2->visible());
    EXPECT_EQ(c.Edit2->text(), f.Edit4->text());
    EXPECT_EQ(c.Edit3->text(), pv().supplyDriveSi);
    EXPECT_EQ(c.Label21->caption(), pv().supplyDriveCaption);
    EXPECT_EQ(c.Edit8->text(), "150000");
    EXPECT_EQ(c.Edit25->text(), "150000");
    type(*c.Edit7, "200000");
    type(*c.Edit21, "40000");
    EXPECT_EQ(c.Edit25->text(), "350000");
    EXPECT_EQ(c.Edit26->text(), "130000");
    EXPECT_EQ(pv().exhaustDriveCosts[2], 40000);

    ASSERT_TRUE(f.RadioButton1->userClick());
    EXPECT_EQ(f.Edit8->text(), "0");
    click(*f.Button4);
    EXPECT_FALSE(c.Panel2->visible());
    EXPECT_EQ(c.Edit26->text(), "0");
    EXPECT_EQ(c.Edit21->text(), "0");
    EXPECT_EQ(pv().exhaustDriveCosts, (std::array<double, 6>{}));
    EXPECT_EQ(c.Edit25->text(), "350000");
}

// ---- The report -------------------------------------------------------------------

// The measure of the report's cases: 0,5 Gcal/h, 200 days of 12 h, 20 %, 1000
// roubles per Gcal; equipment 109300 roubles (reference prices, one of each), supply
// drive costs 600000 roubles, one-flow.
void fillReportCase(TestProgram& p)
{
    openMeasure(p);
    TForm70& f = form70();
    type(*f.Edit18, "П1");
    type(*f.Edit11, "1000");
    type(*f.Edit12, "200");
    type(*f.Edit13, "12");
    type(*f.Edit17, "0,5");
    type(*f.Edit10, "20");
    click(*f.Button3);
    ASSERT_TRUE(form71().Label5->userClick());
    click(*form71().Button1);
    type(*f.Edit5, "100000");
    click(*f.Button4);
    TForm72& c = form72();
    type(*c.Edit7, "200000");
    type(*c.Edit9, "50000");
    type(*c.Edit10, "100000");
    type(*c.Edit11, "100000");
    type(*c.Edit12, "50000");
    ASSERT_EQ(c.Edit25->text(), "600000");
    click(*c.Button1);
}

// A two-flow scheme prints its exhaust drive's heading, line and cost table; so does
// a one-flow choice made after exhaust costs were given, whose total counts them.
TEST(VavReport, TheExhaustDriveTableStandsWhenItsCostsCount)
{
    TestProgram p;
    fillReportCase(p);
    TForm70& f = form70();
    // The sheet is counted for the scheme chosen: chosen anew, it is counted again.
    const auto countSheet = [&f] {
        click(*f.Button3);
        click(*form71().Button1);
    };
    ASSERT_TRUE(f.RadioButton2->userClick());
    countSheet();
    type(*f.Edit8, "90000");
    click(*f.Button4);
    TForm72& c = form72();
    type(*c.Edit21, "40000");
    ASSERT_EQ(c.Edit26->text(), "130000");
    click(*c.Button1);
    const QString path = p.path("Doc/Мероприятие_В1.rtf");
    for (const bool twoFlow : {true, false}) {
        SCOPED_TRACE(twoFlow ? "two-flow" : "one-flow chosen after the exhaust costs");
        if (!twoFlow) {
            ASSERT_TRUE(f.RadioButton1->userClick());
            countSheet();
        }
        p.messages().clear();
        QFile::remove(path);
        click(*f.Button1);
        ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        const QString text = kv::RtfDocument::load(path).plainText();
        for (const char* expected : {"Затраты по установке ЧРП на вытяжную установку\nЧРП: ", "ИТОГО\t130000\n",
                                     "Шкаф силовой (управления)\t40000"})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        EXPECT_EQ(text.count("Статья затрат"), 2) << text.toStdString();
        EXPECT_FALSE(text.contains('*')) << text.toStdString();
    }
}

TEST(VavReport, WritesTheMeasureWithItsPayback)
{
    TestProgram p;
    fillReportCase(p);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*form70().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString path = p.path("Doc/Мероприятие_В1.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/V1.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbm.bmp")));
    EXPECT_EQ(pv().ventPaybackSaving, 115.1);
    EXPECT_EQ(kv::floatToStr(pv().ventPaybackCost), "796,7");
    const QString payback = program().form39().Edit6->text();
    ASSERT_FALSE(payback.isEmpty());
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected : QStringList{
             "установка: П1", "до внедрения: 575,5 Гкал.", "До внедрения\t0,5\t5000\t575,5",
             "После внедрения\t0,4\t4000\t460,4", "Экономия тепловой энергии: 115,1 Гкал в год.",
             "экономия составит 115100 руб. в год (115,1 Гкал)", "VAV-системы установки П1",
             "Контроллер VAV-системы \t1\t20000\t20000", "Реле времени\t1\t1500\t1500",
             "Ручные регуляторы для изменения расхода воздуха. Регулятор (задатчик) для управления положением "
             "заслонки клапана регулятора\t1\t1000\t1000\nИтого\t\t\t109300",
             "Затраты на оборудование VAV-системы (итог таблицы): 109,3 тыс. руб.",
             "Монтаж оборудования VAV-системы (80 % стоимости оборудования): 87,4 тыс. руб.",
             "Оборудование VAV-системы с монтажом: 196,7 тыс. руб.", "Преобразователь частоты\t100000", "ИТОГО\t600000",
             "Капитальные затраты: 796,7 тыс. руб.",
             "Затраты на внедрение: 796,7", "115,1 тыс. руб. в год", "Простой срок окупаемости: 6,92 лет",
             "с учетом роста тарифов: " + payback + " лет"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Rows that cost nothing (the regulators at price 0, the free row) are left out.
    EXPECT_FALSE(text.contains("Регулятор переменного расхода")) << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    // A one-flow scheme has no exhaust drive: no heading, drive line or cost table of
    // one (it printed a table of zeros), and the supply table ends the costs.
    for (const char* absent : {"вытяжную установку", "ИТОГО\t0", "ЧРП: \n"})
        EXPECT_FALSE(text.contains(absent)) << absent << "\n" << text.toStdString();
    EXPECT_EQ(text.count("Статья затрат"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("ИТОГО\t600000\nТехнико-экономическая оценка")) << text.toStdString();

    const vent::AutoControlSaving s = vent::vavSaving(0.5, 200, 12, 20, 18, -3.1, -26);
    const ReportScript script = form70().reportScript(s, vent::vavCost(109300, 600000, s.saving, 1000), 1000, "7,1");
    EXPECT_TRUE(templateMatches(p.path("form/otch15.rtf"), script));
    for (const char* set : {"Form1/otch15.rtf", "Form2/otch15.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));

    if (officeConverter().isEmpty())
        return;
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(path, out.path()), out.path() + "/Мероприятие_В1.pdf");
}

// The heat capacity after the measure is a load like the one before it: 0,35 Gcal/h
// reduced by 30 % prints 0,245, not 0,2.
TEST(VavReport, TheLoadAfterTheMeasureKeepsTheLoadsPrecision)
{
    TestProgram p;
    fillReportCase(p);
    type(*form70().Edit17, "0,35");
    type(*form70().Edit10, "30");
    click(*form70().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Мероприятие_В1.rtf")).plainText();
    EXPECT_TRUE(text.contains("До внедрения\t0,35\t5000\t")) << text.toStdString();
    EXPECT_TRUE(text.contains("После внедрения\t0,245\t3500\t")) << text.toStdString();
}

TEST(VavReport, RefusalsWriteNothing)
{
    // A figure not given is named by its field.
    const char* tariff = "Введены не все параметры для расчета\rНе задано поле «Тариф на тепловую энергию, руб./Гкал»";
    const char* reduction =
        "Введены не все параметры для расчета\rНе задано поле «Указать фактическое снижение производительности, %»";
    const char* heat =
        "Введены не все параметры для расчета\rНе задано поле «Производит. вентустановки по теплу, Гкал/ч»";
    struct Case {
        const char* what;
        std::function<void(TForm70&)> change;
        const char* message;
    } cases[] = {
        {"no name", [](TForm70& f) { f.Edit18->setText(""); },
         "Не указано наименование вентустановки. Составление отчета невозможно"},
        {"tariff 0", [](TForm70& f) { f.Edit11->setText("0"); }, tariff},
        {"tariff 0,0", [](TForm70& f) { f.Edit11->setText("0,0"); }, tariff},
        {"reduction 0", [](TForm70& f) { f.Edit10->setText("0"); }, reduction},
        {"reduction 0,0", [](TForm70& f) { f.Edit10->setText("0,0"); }, reduction},
        {"no reduction", [](TForm70& f) { f.Edit10->setText(""); }, reduction},
        {"no heat capacity", [](TForm70& f) { f.Edit17->setText(""); }, heat},
        {"no saving", [](TForm70& f) { f.Edit17->setText("0"); }, heat},
        {"no hours", [](TForm70& f) { f.Edit13->setText(""); },
         "Введены не все параметры для расчета\rНе задано поле «Кол-во часов работы вентсистемы в сутки»"},
        {"no days", [](TForm70& f) { f.Edit12->setText("0"); },
         "Введены не все параметры для расчета\rНе задано поле «Кол-во дней работы вентустановки»"},
        {"no equipment", [](TForm70&) { form71().Edit43->setText("0"); },
         "Не осуществлен выбор оборудования или не указаны затраты."},
        {"total not a number", [](TForm70&) { form71().Edit43->setText("сто"); }, "'сто' не является правильным числом"},
        // The ventilation calculation's temperatures changed after its "Расчет": the
        // measure takes none of its figures.
        {"t_in = t_out", [](TForm70&) { program().form58().Edit2->setText("18"); },
         "Мероприятие В1: после «Расчет» в окне «Расчет системы вентиляции» изменены исходные данные: «Расч. тем-ра "
         "наружного воздуха».\rНажмите «Расчет» в окне «Расчет системы вентиляции»"},
        {"reduction above 100", [](TForm70& f) { f.Edit10->setText("120"); },
         "Снижение производительности должно лежать в пределах от 0 до 100 %"},
        // The calculator has no base year 2020: its refusal stops the report.
        {"base year 2020", [](TForm70& f) { f.ComboBox13->setItemIndex(9); }, nullptr},
    };
    for (const Case& c : cases) {
        TestProgram p;
        fillReportCase(p);
        c.change(form70());
        click(*form70().Button1);
        ASSERT_FALSE(p.messages().empty()) << c.what;
        if (c.message) {
            EXPECT_EQ(p.messages().last(), QString::fromUtf8(c.message)) << c.what;
        }
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/V1.rtf"))) << c.what;
    }
}

} // namespace

namespace {

// The days and hours of operation are refused by the domains of the ventilation
// calculation's days and hours, in the one form: the field, the value as typed and
// the limit. Neither the hand-over nor a document changes.
TEST(VavReport, DaysAndHoursBeyondTheirDomainsAreRefusedAsTyped)
{
    TestProgram p;
    fillReportCase(p);
    TForm70& f = form70();
    const QString days = "Поле «Кол-во дней работы вентустановки» — %1, а оно — целое число от 0 до 366";
    const QString hours = "Поле «Кол-во часов работы вентсистемы в сутки» — %1, а оно от 0 до 24";
    const struct {
        kv::Edit* field;
        const char* typed;
        QString said;
    } cases[] = {
        {f.Edit12, "230,5", days.arg("230,5")},
        {f.Edit12, "367", days.arg("367")},
        {f.Edit12, "-1", days.arg("-1")},
        {f.Edit12, "1E308", days.arg("1E308")},
        {f.Edit13, "24,5", hours.arg("24,5")},
        {f.Edit13, "1E308", hours.arg("1E308")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = c.field->text();
        pv().ventPaybackSaving = -7;
        p.messages().clear();
        paste(*c.field, c.typed);
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{c.said});
        EXPECT_EQ(pv().ventPaybackSaving, -7);
        EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf")));
        paste(*c.field, before);
    }
    // At the ends of their domains the report is made.
    paste(*f.Edit12, "366");
    paste(*f.Edit13, "24");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/Мероприятие_В1.rtf"))) << p.messages().texts().join('\n').toStdString();
}

} // namespace

namespace {

// The measure opened again after the ventilation calculation was calculated anew: its
// equipment selection was made from the calculation before, and the report names the
// ventilation window as the one whose results changed. Opening and closing the drive
// cost window changes nothing of that; only the selection made again ends the refusal.
TEST(VavReport, AMeasureReopenedAfterANewVentilationCalculationNamesThatWindow)
{
    TestProgram p;
    fillReportCase(p);
    TForm58& vent = program().form58();
    TForm70& f = form70();
    type(*vent.Edit10, "12");
    click(*vent.Button2);
    click(*vent.Button6);
    ASSERT_TRUE(program().form73().visible());
    click(*program().form73().Button1);
    ASSERT_TRUE(f.visible());
    type(*f.Edit17, "0,5");
    type(*f.Edit10, "20");
    const QString path = p.path("Doc/Мероприятие_В1.rtf");
    QFile::remove(path);

    const QString refusal =
        QStringLiteral("Мероприятие В1: «Выбор основного и дополнительного оборудования» окна «%1» выполнен по "
                       "прежним результатам окна «%2».\rНажмите «Выбор основного и дополнительного оборудования» в "
                       "окне «%1»")
            .arg(TForm70::kCaption, vent.calculation().window());
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{refusal});

    click(*f.Button4);
    ASSERT_TRUE(form72().visible());
    click(*form72().Button1);
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{refusal});
    EXPECT_FALSE(QFileInfo::exists(path));

    click(*f.Button3);
    click(*form71().Button1);
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
