// The systems-analysis road into the hot-water window: the input window's hot-water
// "Расчет и анализ" hands its fields over, the consumer row is stored with the object,
// and the report is written.
#include "hotwater/gvs.h"
#include "tests/heating/heating_support.h"

#include <QFileInfo>

using namespace kvtest;

namespace {

TForm59& form59() { return program().form59(); }

void openHotWater(TestProgram& t)
{
    openInput(t, false, true);
    TForm55& in = form55();
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, "0,25");
    type(*in.Edit88, "5000");
    const char* heat[9] = {"50", "45", "48", "40", "20", "0", "25", "42", "49"};
    const char* water[9] = {"800", "750", "800", "700", "350", "0", "420", "760", "820"};
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText(heat[i]);
        in.seasonTonnes[i]->setText(water[i]);
    }
    click(*in.Button3);
    ASSERT_TRUE(form59().visible());
}

TEST(HwsRoad, FromTheInputWindowToTheReportAndBack)
{
    TestProgram t;
    openHotWater(t);
    TForm59& f = form59();
    EXPECT_EQ(f.ComboBox4->text(), "закрытая");
    EXPECT_EQ(f.Edit18->text(), "4,217");
    EXPECT_EQ(f.Edit19->text(), "0,25");
    choose(*f.ComboBox1, "Жилые дома квартирного типа");
    choose(*f.ComboBox2, "с ваннами длиной от 1500 до 1700 мм, оборудованными душами");
    EXPECT_EQ(f.Edit2->text(), "120");
    type(*f.Edit4, "10");
    click(*f.Button3);
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    EXPECT_EQ(f.Edit12->text(), "319");
    EXPECT_EQ(pv().actualHwsHeat, 319);
    // The scheme switch reaches the input window.
    choose(*f.ComboBox4, "открытая");
    EXPECT_EQ(form55().ComboBox5->itemIndex(), 0);
    choose(*f.ComboBox4, "закрытая");
    EXPECT_EQ(form55().ComboBox5->itemIndex(), 1);
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    click(*f.Button6);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.path("Doc/ГВС.rtf")));

    t.restart();
    openHotWater(t);
    ASSERT_EQ(form59().DBGrid1->rowCount(), 1);
    EXPECT_EQ(form59().DBGrid1->cellText(0, 1), "120");
    EXPECT_EQ(form59().DBGrid1->cellText(0, 3), "10");
}

} // namespace
