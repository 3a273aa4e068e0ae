// The ventilation measures menu and the automatic-control measure: the menu's
// sizing for once-through air, the window's own sizing with recirculation, the
// mixing unit of the catalog, the cost lines and the refusals.
#include "data/dm.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm58& form58() { return program().form58(); }
TForm73& form73() { return program().form73(); }
TForm74& form74() { return program().form74(); }

// The sample building calculated in the ventilation window, with units of 5000 m³/h
// and 0,25 Gcal/h, and the measures menu open.
void calculatedSample(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
    TForm58& f = form58();
    pv().ventOpenedFromInput = 1;
    f.Edit1->setText("18");
    f.Edit2->setText("-26");
    f.Edit3->setText("10000");
    f.Edit21->setText("214");
    f.Edit22->setText("180");
    f.Edit25->setText("-3,1");
    f.Edit11->setText("5000");
    f.Edit12->setText("0,25");
    f.Edit27->setText("40");
    pv().ventOpenedFromInput = 0;
    f.show();
    choose(*f.ComboBox4, "небольшой город");
    choose(*f.ComboBox2, "130/70");
    type(*f.Edit4, "1300");
    type(*f.Edit5, "200");
    type(*f.Edit6, "3");
    type(*f.Edit8, "2");
    type(*f.Edit7, "0,1");
    type(*f.Edit9, "20");
    type(*f.Edit10, "10");
    type(*f.Edit23, "10");
    click(*f.Button2);
    click(*f.Button6);
    ASSERT_TRUE(form73().visible());
}

QStringList sizing()
{
    return {form74().Edit22->text(), form74().Edit23->text(), form74().Edit24->text()};
}

TEST(VentilationMeasures, MeasuresNeedACalculation)
{
    TestProgram p;
    choose(*p.form1().ListBox1, sampleObject());
    form58().show();
    click(*form58().Button6);
    EXPECT_EQ(p.messages().last(), "Для перехода к составлению мероприятий произведите расчет");
    EXPECT_FALSE(form73().visible());
}

TEST(VentilationMeasures, MenuSizesOnceThroughAirAndTheWindowRecirculation)
{
    TestProgram p;
    calculatedSample(p);
    click(*form73().Button2);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(form74().visible());
    EXPECT_FALSE(form73().visible());
    EXPECT_EQ(sizing(), QStringList({"1,1", "94,4", "0,1"}));
    EXPECT_EQ(form74().ComboBox2->text(), "130/70");
    EXPECT_EQ(form74().ComboBox13->text(), "2012");
    EXPECT_EQ(form74().ComboBox14->text(), "2013");
    EXPECT_EQ(form74().Edit12->text(), "180");
    EXPECT_EQ(form74().Edit17->text(), "0,25");
    // G = 1,02 m³/h: the first unit at or above it, priced for three-position control.
    EXPECT_EQ(form74().Label16->caption(), "СУ-2");
    EXPECT_EQ(form74().Edit4->text(), "52000");

    ASSERT_TRUE(form74().RadioButton2->userClick());
    type(*form74().Edit1, "40");
    click(*form74().Button3);
    EXPECT_EQ(sizing(), QStringList({"0,7", "56,6", "0"}));
    EXPECT_EQ(form74().Label16->caption(), "СУ-1");
    ASSERT_TRUE(form74().RadioButton4->userClick());
    EXPECT_EQ(form74().Edit4->text(), "63000");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(VentilationMeasures, CostLinesAndExit)
{
    TestProgram p;
    calculatedSample(p);
    click(*form73().Button2);
    TForm74& f = form74();
    type(*f.Edit8, "100000");
    type(*f.Edit15, "52000");
    type(*f.Edit21, "25000");
    EXPECT_EQ(f.Edit25->text(), "177000");
    EXPECT_EQ(pv().mixingUnitCostLines[2], 52000);
    ASSERT_TRUE(f.RadioButton2->userClick());
    type(*f.Edit1, "30");
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.Edit25->text(), "0");
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_FALSE(f.Edit1->visible());
    EXPECT_TRUE(f.RadioButton1->checked());
}

TEST(VentilationMeasures, Refusals)
{
    {
        // The air capacity is tested as a number: "0,0" is no capacity either.
        TestProgram p;
        calculatedSample(p);
        form58().Edit11->setText("0,0");
        click(*form73().Button2);
        EXPECT_EQ(p.messages().last(), "Для составления мероприятия необходимо указать\rпроизводительность "
                                       "вентустановок по воздуху (>0), м3/ч\rв окне \"Расчет системы вентиляции\"");
        EXPECT_FALSE(form74().visible());
        EXPECT_FALSE(form73().visible());
    }
    {
        TestProgram p;
        calculatedSample(p);
        click(*form73().Button2);
        TForm74& f = form74();
        // A share above 100 % is refused; the results stay as they were.
        ASSERT_TRUE(f.RadioButton2->userClick());
        type(*f.Edit1, "150");
        click(*f.Button3);
        EXPECT_EQ(p.messages().last(), "Доля рециркуляционного воздуха должна лежать в пределах от 0 до 100 %");
        EXPECT_EQ(sizing(), QStringList({"1,1", "94,4", "0,1"}));
        // A flow above the largest unit: the message, no type and no price.
        type(*f.Edit1, "0");
        type(*f.Edit16, "200000");
        click(*f.Button3);
        EXPECT_EQ(p.messages().last(), "Расход теплоносителя 45,5 м3/ч больше, чем у самого крупного смесительного "
                                       "узла каталога\rСмесительный узел не подобран");
        EXPECT_EQ(f.Label16->caption(), "");
        EXPECT_EQ(f.Edit4->text(), "");
    }
}

} // namespace
