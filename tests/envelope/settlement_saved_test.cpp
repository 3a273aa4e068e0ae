// A house created and given its settlement in step 0, saved before the monthly step
// was ever walked: the later steps and the heating analysis show the climate of that
// settlement, not the one the created rows hold (Москва's).
#include "app/saf.h"
#include "app/sys.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kHouse = QStringLiteral("Жилой дом, Казань");

enum class Save { StepZeroExit, StepOneExit, ClickFromWindowsStep };

const char* saveName(Save s)
{
    switch (s) {
    case Save::StepZeroExit: return "«Выход» of step 0, «Да»";
    case Save::StepOneExit: return "«Выход» of step 1, «Да»";
    case Save::ClickFromWindowsStep: return "a click on another object from the windows step, «Да»";
    }
    return "";
}

int gridRow(kv::DataGrid& grid, const QString& name)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cellText(r, 0) == name)
            return r;
    return -1;
}

} // namespace

// Казань: design outdoor temperature −32 °C, the season −5,2 °C over 215 days; the
// created rows hold Москва's −28 °C, −3,1 °C and 214 days. The monthly step showed −28
// beside Казань, and the heating analysis computed the house with it.
TEST(SettlementSaved, TheLaterStepsAndTheHeatingAnalysisTakeItsClimate)
{
    for (Save save : {Save::StepZeroExit, Save::StepOneExit, Save::ClickFromWindowsStep}) {
        SCOPED_TRACE(saveName(save));
        TestProgram p;
        createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), kHouse, "14000");
        Program& prog = p.program();
        choose(*p.form1().ListBox1, kHouse);
        click(*p.form1().N10); // "Расчет здания"
        TForm2& microclimate = prog.form2();
        ASSERT_TRUE(microclimate.visible());
        ASSERT_TRUE(microclimate.DBGrid1->userClickRow(gridRow(*microclimate.DBGrid1, "Казань")));
        switch (save) {
        case Save::StepZeroExit:
            click(*microclimate.Button2);
            break;
        case Save::StepOneExit:
            click(*microclimate.Button4);
            click(*prog.form4().Button2);
            break;
        case Save::ClickFromWindowsStep:
            click(*microclimate.Button4);
            click(*prog.form4().Button4);
            ASSERT_TRUE(prog.form6().visible());
            type(*prog.form6().Edit4, "2110"); // the walls
            p.messages().answer(kv::Answer::Yes);
            choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
            break;
        }
        if (prog.form63().visible())
            click(*prog.form63().Button2); // "Да"
        p.messages().clear();

        p.restart();
        choose(*p.form1().ListBox1, kHouse);
        click(*p.form1().N10);
        click(*p.program().form2().Button4);
        TForm4& norms = p.program().form4();
        ASSERT_TRUE(norms.visible());
        EXPECT_EQ(norms.Edit2->text(), "-5,2");
        EXPECT_EQ(norms.Edit3->text(), "215");
        click(*norms.Button4);
        click(*p.program().form6().Button1);
        click(*p.program().form5().Button3);
        click(*p.program().form7().Button3);
        TForm9& monthly = p.program().form9();
        ASSERT_TRUE(monthly.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(monthly.Edit19->text(), "-32");
        EXPECT_EQ(monthly.Edit21->text(), "-5,2");
        click(*monthly.Button5); // "Выход"
        if (p.program().form63().visible())
            click(*p.program().form63().Button1); // "Нет"
        p.messages().clear();

        // The audited year's heating analysis of the house.
        click(*p.form1().N27);
        click(*p.program().form54().Button2);
        TForm55& input = p.program().form55();
        ASSERT_TRUE(input.visible());
        const QStringList consumption{"184", "163", "146", "93", "0", "0", "98", "128", "188"};
        for (int i = 0; i < 9; ++i)
            type(*input.consumptionFields()[i], consumption[i]);
        click(*input.Button7);
        TForm57& heating = p.program().form57();
        ASSERT_TRUE(heating.visible()) << p.messages().texts().join("|").toStdString();
        EXPECT_EQ(heating.ComboBox2->text(), "Казань");
        EXPECT_EQ(heating.Edit1->text(), "-32");
        EXPECT_EQ(heating.Edit2->text(), "-5,2");
        EXPECT_EQ(heating.Edit5->text(), "215");
    }
}

// The season the heating analysis was given as the building's own (typed there and
// saved) stays where step 0 alone is saved with another settlement; the design outdoor
// temperature, which no step before the monthly one shows, follows the settlement.
TEST(SettlementSaved, ASeasonTypedInTheHeatingAnalysisStays)
{
    TestProgram p;
    Program& prog = p.program();
    const QString sample = QStringLiteral("Школа № 1 (образец)");
    choose(*p.form1().ListBox1, sample);
    click(*p.form1().N27);
    click(*prog.form54().Button2);
    TForm55& input = prog.form55();
    ASSERT_TRUE(input.visible());
    for (kv::Edit* e : input.consumptionFields())
        type(*e, "10");
    click(*input.Button7);
    TForm57& heating = prog.form57();
    ASSERT_TRUE(heating.visible()) << p.messages().texts().join("|").toStdString();
    type(*heating.Edit2, "-4");
    type(*heating.Edit5, "220");
    click(*heating.Button4); // "Сохранить"
    click(*heating.Button2);
    p.messages().answer(kv::Answer::No);
    click(*input.Button1);
    ASSERT_EQ(storedRow("fo4", 1).value("Ind").toInt(), 1);
    p.messages().clear();

    click(*p.form1().N10);
    TForm2& microclimate = prog.form2();
    ASSERT_TRUE(microclimate.visible());
    ASSERT_TRUE(microclimate.DBGrid1->userClickRow(gridRow(*microclimate.DBGrid1, "Новосибирск")));
    click(*microclimate.Button2);
    ASSERT_TRUE(prog.form63().visible());
    click(*prog.form63().Button2);
    const QVariantMap season = storedRow("fo4", 1);
    EXPECT_EQ(storedRow("fo2", 1).value("Klz").toString(), "Новосибирск");
    EXPECT_DOUBLE_EQ(season.value("Tsr").toDouble(), -4);
    EXPECT_DOUBLE_EQ(season.value("Ndn").toDouble(), 220);
    EXPECT_DOUBLE_EQ(storedRow("fo9", 1).value("Rtn").toDouble(), -39);
}
