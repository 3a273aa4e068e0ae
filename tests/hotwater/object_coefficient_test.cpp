// The hot-water window opened for one object after another: the hourly
// non-uniformity coefficient of the contract load is the object's own stored one, or
// 2,4 for an object that has none stored — never the object opened before.
#include "app/morvu.h"
#include "app/sozd.h"
#include "hotwater/gvs.h"
#include "hotwater/kcn.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

using namespace kvtest;

namespace {

TForm59& form59() { return program().form59(); }
TForm89& form89() { return program().form89(); }

// The input window of the object of that name with the hot-water group, a design
// load of 0,25 Gcal/h and a maximum hourly norm of 5000 kg/h, then the hot-water
// window.
void openHotWaterFor(TestProgram& p, const QString& object)
{
    choose(*p.form1().ListBox1, object);
    click(*p.form1().N27);
    ASSERT_TRUE(form54().visible());
    if (form54().CheckBox2->checked()) {
        ASSERT_TRUE(form54().CheckBox2->userClick());
    }
    if (!form54().CheckBox3->checked()) {
        ASSERT_TRUE(form54().CheckBox3->userClick());
    }
    click(*form54().Button2);
    ASSERT_TRUE(form55().visible());
    TForm55& in = form55();
    type(*in.Edit63, "0,25");
    type(*in.Edit88, "5000");
    click(*in.Button3);
    ASSERT_FALSE(form59().Edit19->text().isEmpty());
    ASSERT_TRUE(form59().visible()) << p.messages().texts().join("|").toStdString();
}

// The mean heat load the window shows for its maximum one at coefficient k.
QString meanHeatAt(double k)
{
    return kv::floatToStr(kv::roundDbl(kv::strToFloat(form59().Edit19->text()) / k, 5));
}

void leaveHotWater(TestProgram& p)
{
    click(*form59().Button1);
    leaveInputUnsaved(p);
    ASSERT_FALSE(form55().visible());
}

} // namespace

TEST(HwsObjectCoefficient, AnObjectWithoutAStoredRowTakesTheDefaultNotThePreviousObjects)
{
    enum class Road { Copy, Created };
    for (const Road road : {Road::Copy, Road::Created}) {
        SCOPED_TRACE(road == Road::Copy ? "copy" : "new object");
        TestProgram p;
        // The sample object: its hot-water row saved by the input window, then its
        // coefficient set to 3,1 in the coefficient window.
        ASSERT_NO_FATAL_FAILURE(openHotWaterFor(p, sampleObject()));
        click(*form55().Button9);
        ASSERT_EQ(rowsOf("fo0g", 1), 1);
        click(*form59().Button10);
        ASSERT_TRUE(form89().visible());
        type(*form89().Edit1, "3,1");
        p.messages().clear();
        click(*form89().Button1);
        ASSERT_EQ(storedRow("fo0g", 1)["Kn"].toDouble(), 3.1) << p.messages().texts().join("|").toStdString();
        click(*form89().Button2);
        ASSERT_NO_FATAL_FAILURE(leaveHotWater(p));

        // Opened again, the window works at 3,1: the mean heat load is the maximum
        // one over 3,1.
        ASSERT_NO_FATAL_FAILURE(openHotWaterFor(p, sampleObject()));
        const QString ownMean = form59().Edit16->text();
        EXPECT_EQ(ownMean, meanHeatAt(3.1));
        ASSERT_NO_FATAL_FAILURE(leaveHotWater(p));

        QString name;
        if (road == Road::Copy) {
            click(*p.form1().N29);
            name = "Копия " + sampleObject();
        } else {
            name = "Новый дом";
            click(*p.form1().N8);
            TForm61& create = p.program().form61();
            choose(*create.ComboBox1, create.ComboBox1->item(0));
            type(*create.Edit1, name);
            type(*create.Edit2, "7000");
            click(*create.Button3);
            ASSERT_FALSE(create.visible());
        }
        const int nom = DM->mainNom->asInteger();
        ASSERT_NE(nom, 1);
        ASSERT_EQ(rowsOf("fo0g", nom), 0);

        // The other object has no stored row: 2,4, in the loads and in the
        // coefficient window alike.
        ASSERT_NO_FATAL_FAILURE(openHotWaterFor(p, name));
        EXPECT_EQ(form59().Edit16->text(), meanHeatAt(2.4));
        EXPECT_NE(form59().Edit16->text(), ownMean);
        EXPECT_EQ(pv().hourlyNonuniformityCoefficients[0], 2.4);
        click(*form59().Button10);
        EXPECT_EQ(form89().Edit1->text(), "2,4");
        click(*form89().Button2);
        ASSERT_NO_FATAL_FAILURE(leaveHotWater(p));

        // And back to the sample object: its own 3,1 again.
        ASSERT_NO_FATAL_FAILURE(openHotWaterFor(p, sampleObject()));
        EXPECT_EQ(form59().Edit16->text(), ownMean);
        EXPECT_EQ(pv().hourlyNonuniformityCoefficients[0], 3.1);
    }
}
