// The hot-water measures menu hands the loads to the valve and mixer windows and
// resets their results; each measure button picks coefficient [3] first.
#include "data/globals.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvss.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

TEST(HwsMeasuresMenu, ValveAndMixerHandOver)
{
    TestProgram p;
    ProgramValues& v = pv();
    v.hourlyNonuniformityCoefficients[0] = 2.4;
    v.hourlyNonuniformityCoefficients[1] = 3;
    TForm55& f55 = program().form55();
    TForm59& f59 = program().form59();
    TForm75& menu = program().form75();
    TForm82& valves = program().form82();
    TForm87& mixers = program().form87();
    f59.RadioButton2->setChecked(true); // the method's own handler fills the loads first
    f55.Edit63->setText("0,5");
    // The window calculated over 243 days (the measures take those, not the heating
    // period's 230).
    f59.Edit19->setText("0,1");
    f59.Edit17->setText("243");
    v.auditedPeriodDays = 230;
    f59.rememberCalculatedDays(243);

    struct Case {
        bool year;
        int scheme;
        double hotWaterTemp;
    } cases[] = {{false, 0, 65}, {true, 1, 55}};
    for (const Case& c : cases) {
        f55.CheckBox2->setChecked(c.year);
        f59.ComboBox3->setItemIndex(c.scheme);
        f59.rememberCalculatedDays(243); // the scheme of the calculation

        menu.show();
        valves.Edit7->setText("12");
        valves.Edit21->setText("34");
        click(*menu.Button3);
        EXPECT_FALSE(menu.visible());
        EXPECT_TRUE(valves.visible());
        EXPECT_EQ(v.hourlyNonuniformityCoefficients[3], 3);
        // The load of the window's method, as the other measures take it, not the
        // design load of the input window (0,5): the coefficient is that method's.
        EXPECT_EQ(QStringList({valves.Edit2->text(), valves.Edit11->text(), valves.Edit23->text()}),
                  QStringList({"0,1", "0,1", "0,1"}));
        EXPECT_EQ(valves.handedBase.method, gvs::kByMeanFlow);
        EXPECT_EQ(valves.handedBase.load, 0.1);
        EXPECT_EQ(valves.Edit7->text(), "");
        EXPECT_EQ(valves.Edit21->text(), "");
        EXPECT_EQ(valves.RadioButton2->checked(), c.year);
        EXPECT_EQ(valves.RadioButton1->checked(), !c.year);
        // The days of use are those of the hot-water calculation, neither the heating
        // period's nor the window's 214 by default.
        EXPECT_EQ(valves.Edit1->text(), "243");
        EXPECT_EQ(valves.Edit10->text(), "243");
        valves.close();

        menu.show();
        mixers.Edit7->setText("12");
        click(*menu.Button4);
        EXPECT_FALSE(menu.visible());
        EXPECT_TRUE(mixers.visible());
        EXPECT_EQ(mixers.Edit1->text(), "3");
        EXPECT_EQ(mixers.Edit22->text(), "243");
        EXPECT_EQ(mixers.Edit23->text(), "0,1");
        EXPECT_EQ(mixers.handedBase.method, gvs::kByMeanFlow);
        EXPECT_EQ(mixers.Edit7->text(), "");
        EXPECT_EQ(v.mixerHotWaterTemp, c.hotWaterTemp);
        EXPECT_EQ(mixers.RadioButton2->checked(), c.year);
        mixers.close();
    }
}
