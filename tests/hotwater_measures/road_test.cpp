// The road of the closed-scheme measure from the audited-year input window: the
// hot-water calculation, "Мероприятия", the measure's steps and its report.
#include "tests/heating/heating_support.h"
#include "tests/hotwater_measures/closed_support.h"

#include <QFileInfo>

using namespace kvtest;

namespace {

TEST(ClosedSchemeRoad, FromTheHotWaterWindowToTheReport)
{
    TestProgram t;
    openInput(t, false, true);
    TForm55& in = form55();
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, "0,25");
    type(*in.Edit88, "5000");
    in.Edit19->setText("1,5");
    in.Edit62->setText("0,1");
    // Nine season values per series, filled pairwise into seasonGcal and seasonTonnes; the sixth
    // pair is zero in both.
    const char* heat[9] = {"50", "45", "48", "40", "20", "0", "25", "42", "49"};
    const char* water[9] = {"800", "750", "800", "700", "350", "0", "420", "760", "820"};
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText(heat[i]);
        in.seasonTonnes[i]->setText(water[i]);
    }
    click(*in.Button3);
    TForm59& f59 = program().form59();
    ASSERT_TRUE(f59.visible());
    click(*f59.Button2);
    click(*f59.Button7);
    ASSERT_TRUE(form75().visible());
    click(*form75().Button2);
    TForm76& f = form76();
    ASSERT_TRUE(f.visible());
    // The measure window receives the input window's values: Edit63 arrives as Edit5, Edit19 as
    // Edit10, Edit62 as Edit42.
    EXPECT_EQ(f.Edit5->text(), "0,25");
    EXPECT_EQ(f.Edit10->text(), "1,5");
    EXPECT_EQ(f.Edit42->text(), "0,1");

    click(*f.Button17);
    TForm80& s = form80();
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(s.Edit2->text(), "0,25");
    click(*s.Button1);
    // Button1 on the step window must leave a positive saving mode before the step window is
    // closed.
    EXPECT_GT(pv().closedSchemeSaving.mode, 0);
    click(*s.Button2);
    click(*f.Button16);
    click(*form79().Button1);
    EXPECT_EQ(pv().hwsScheme, 1);
    exchangersAndPump("400", "250");
    costs("1200", "20000", "100000");
    click(*f.Button14);
    // On failure, every pending message is printed joined by "|".
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.path("Doc/Мероприятие_G1.rtf")));

    // Leaving through Button4 and opening the measure again from the same windows checks that the
    // measure starts over: state zero and an empty ComboBox3.
    click(*f.Button4);
    EXPECT_TRUE(f59.visible());
    click(*f59.Button7);
    click(*form75().Button2);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(pv().closedSchemeState, 0);
    EXPECT_EQ(f.ComboBox3->count(), 0);
}

} // namespace
