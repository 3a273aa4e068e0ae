// The systems analysis: the window of systems, the load of the audited-year input
// from the object's stored data, and the save of the heating inputs.
#include "app/morvu.h"
#include "envelope/forz.h"
#include "app/saf.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/sto.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "ventilation/vent.h"

using namespace kvtest;

namespace {

// The road's temperatures of Kazan 2010 as the input window shows them.
QStringList texts(std::initializer_list<kv::Edit*> fields)
{
    QStringList out;
    for (const kv::Edit* e : fields)
        out << e->text();
    return out;
}

const QStringList kKazan{"-13,5", "-12,9", "-6,5", "3,7", "12,4", "11", "3,7", "-3,8", "-10,4"};

} // namespace

TEST(SystemsAnalysis, MenuShowsTheSystemsWindow)
{
    TestProgram p;
    TForm54& f = form54();
    EXPECT_EQ(f.caption(), "Система");
    EXPECT_FALSE(f.closeIcon());
    EXPECT_TRUE(f.CheckBox1->checked());
    EXPECT_FALSE(f.CheckBox1->enabled());
    EXPECT_FALSE(f.CheckBox2->checked());
    EXPECT_FALSE(f.CheckBox3->checked());
    choose(*p.form1().ListBox1, sampleObject());
    click(*p.form1().N27);
    EXPECT_TRUE(f.visible());
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(form55().visible());
}

TEST(SystemsAnalysis, LoadFillsTheInputFromTheSampleObject)
{
    TestProgram p;
    openInput(p, true, false);
    TForm55& f = form55();
    EXPECT_FALSE(form54().visible());
    EXPECT_EQ(f.Label44->caption(), "212 дней");
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    EXPECT_EQ(f.ComboBox4->text(), "апрель");
    EXPECT_EQ(f.ComboBox3->text(), "30");
    EXPECT_EQ(texts(f.temperatureFields()),
              (QStringList{"-10,2", "-9,2", "-4,3", "4,4", "8", "8", "4,3", "-1,9", "-7,3"}));
    EXPECT_EQ(texts(f.consumptionFields()), (QStringList{"1", "1", "1", "1", "0", "0", "1", "1", "1"}));
    EXPECT_EQ(f.Edit19->text(), "0,088");
    EXPECT_EQ(f.Edit87->text(), "0,402");
    EXPECT_EQ(f.Edit62->text(), "0,018");
    EXPECT_EQ(f.Edit86->text(), "0,09");
    EXPECT_EQ(f.ComboBox6->text(), "Учебные заведения (школы, училища, техникумы)");
    EXPECT_EQ(f.Label76->caption(), "1,03");
    EXPECT_TRUE(f.GroupBox2->visible());
    EXPECT_TRUE(f.GroupBox2->enabled());
    EXPECT_FALSE(f.Label77->visible());
    EXPECT_FALSE(f.GroupBox3->visible());
    EXPECT_FALSE(f.GroupBox3->enabled());
    EXPECT_TRUE(f.Label78->visible());
    EXPECT_EQ(f.Label78->caption(), "Система ГВС не рассматривается");

    // The figures the window computes with are the object's stored ones.
    const TForm55::SystemFigures& s = f.systemFigures();
    EXPECT_EQ(s.volume, 5000);
    EXPECT_EQ(s.seasonDays, 214);
    EXPECT_EQ(s.seasonWorkDays, 148);
    EXPECT_EQ(s.seasonMeanTemp, -3.1);
    EXPECT_EQ(s.designTemp, -28);
    EXPECT_EQ(s.designTempVent, -25);
    const ProgramValues& v = pv();
    // The factor is the input window's (Label76); the building calculation's is the one
    // its first step hands on, untouched here.
    EXPECT_EQ(v.climateCorrectionFactor, 0);
    EXPECT_EQ(v.ventOpenedFromInput, 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // The ventilation window starts from the same volume and heating period.
    TForm58& vent = p.program().form58();
    EXPECT_EQ(texts({vent.Edit3, vent.Edit21, vent.Edit22, vent.Edit25}),
              (QStringList{"5000", "214", "148", "-3,1"}));
}

// The object's building type is the one the microclimate step shows for it, found by its
// name: with a kinds catalog of another order (a kind the program holds no norms for
// before the shipped ones, another between them, so "Общественные здания" stands fifth)
// and a type catalog with a type before every other, the sample chosen anew in the step as
// a school shows the same type and the same figures in the input window as with the
// shipped catalogs.
TEST(SystemsAnalysis, TheObjectsTypeIsFoundByItsNameInCatalogsOfAnotherOrder)
{
    TestProgram p;
    const QString school = "Учебные заведения (школы, училища, техникумы)";
    // The microclimate step: public buildings, a school; "Далее", "Выход", "ДА" store it.
    // Then the input window of the systems analysis, as the user reads it.
    TForm2& f2 = p.program().form2();
    const auto openMicroclimate = [&] {
        choose(*p.form1().ListBox1, sampleObject());
        click(*p.form1().N10);
        EXPECT_TRUE(f2.visible());
    };
    const auto chooseSchoolAndOpenInput = [&] {
        openMicroclimate();
        EXPECT_TRUE(f2.Label19->userClick());
        choose(*f2.ListBox1, "Помещения жилых и общественных зданий");
        choose(*f2.ComboBox1, "Общественные здания");
        choose(*f2.ComboBox2, school);
        click(*f2.Button4);
        click(*p.program().form4().Button2); // "Выход"
        EXPECT_TRUE(p.program().form63().visible());
        click(*p.program().form63().Button2); // "ДА"
        EXPECT_FALSE(p.program().form63().visible());
        openInput(p, true, false);
        const TForm55& f = form55();
        return QStringList{f.ComboBox6->text(), f.Edit19->text(), f.Edit87->text(), f.Edit62->text(),
                           f.Edit86->text(), f.Label76->caption()};
    };
    const auto storedChoices = [] {
        DM->fo2->locate("Soot", {1}, false);
        return std::array<int, 3>{DM->fo2Lst->asInteger(), DM->fo2Co1->asInteger(), DM->fo2Co2->asInteger()};
    };
    const QStringList shipped = chooseSchoolAndOpenInput();
    EXPECT_EQ(shipped.first(), school);
    EXPECT_EQ(storedChoices(), (std::array<int, 3>{0, 3, 12}));
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    DM->database().exec("insert into nto (zdn) values ('Административные здания'), ('Дома отдыха')");
    DM->database().exec("insert into ud (Tip, Vol, Ot, Vn, Tv, Nom, Nos, Noc) select 'Автомойки', Vol, Ot, Vn, Tv, Nom, "
                        "Nos, Noc from ud where Tip = 'Гаражи'");
    EXPECT_EQ(chooseSchoolAndOpenInput(), shipped);
    // The step stored the kind's place in its own list, and shows it again.
    EXPECT_EQ(storedChoices(), (std::array<int, 3>{0, 5, 12}));
    openMicroclimate();
    EXPECT_EQ(f2.ComboBox1->text(), "Общественные здания");
    EXPECT_EQ(f2.ComboBox2->text(), school);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// A stored object whose heating period was never filled: the ventilation window
// shows the stored fields as they are rather than 0, the empty ones empty; a period of
// 0 days has no working days (never fewer).
TEST(SystemsAnalysis, VentilationWindowShowsTheStoredFieldsOfAnUnfilledPeriod)
{
    TestProgram p;
    DM->database().exec("update fo4 set Ndn = 0, Tsr = null where Soot = 1");
    TForm58& vent = p.program().form58();
    vent.Edit25->setText("7");
    openInput(p, true, false);
    EXPECT_EQ(texts({vent.Edit3, vent.Edit21, vent.Edit22, vent.Edit25}),
              (QStringList{"5000", "0", "0", ""}));
    EXPECT_EQ(form55().systemFigures().volume, 5000);
    EXPECT_EQ(form55().systemFigures().seasonWorkDays, 0);
}

TEST(SystemsAnalysis, StoredAnalysisRowsReplaceTheStartValues)
{
    TestProgram p;
    plantRows(1, {"fo0t", "fo0vm", "fo0v", "fo0g"});
    DM->database().exec("update fo0t set Rmn = 0.1 where Soot = 1");
    DM->database().exec("update fo0v set Qv = 3000, Qt = 0.04 where Soot = 1");
    DM->database().exec("update fo0vm set N2 = 1, N3 = 1, Qf = 40, Ud = 0.1, Qm = 0.02 where Soot = 1");
    DM->database().exec("update fo0g set Rm = 0.1, Sn = 0, S = 1, N = 1, Ft = 60, Nt = 55, G = 0, P1 = 80, "
                        "P6 = 50 where Soot = 1");
    openInput(p, true, true);
    TForm55& f = form55();
    // The stored design load and the characteristic that follows from it.
    EXPECT_EQ(f.Edit19->text(), "0,1");
    EXPECT_EQ(f.Edit87->text(), "0,455");
    EXPECT_EQ(f.Edit89->text(), "3000");
    EXPECT_EQ(f.Edit90->text(), "0,04");
    EXPECT_EQ(f.Edit62->text(), "0,02");
    EXPECT_EQ(f.Edit86->text(), "0,1");
    EXPECT_TRUE(f.RadioButton8->checked());
    EXPECT_TRUE(f.RadioButton6->checked());
    EXPECT_EQ(f.Label46->caption(), "%");
    EXPECT_EQ(f.Edit65->text(), "40");
    // Hot water: closed scheme, tonnes, the season; the loaded tonnes convert.
    EXPECT_EQ(f.ComboBox5->text(), "закрытая");
    EXPECT_TRUE(f.RadioButton2->checked());
    EXPECT_EQ(f.Edit84->text(), "60");
    EXPECT_EQ(f.Edit85->text(), "55");
    EXPECT_EQ(f.Edit88->text(), "2000"); // from the loaded load at 55 °C
    EXPECT_EQ(f.seasonTonnes[0]->text(), "80");
    EXPECT_EQ(f.seasonGcal[0]->text(), "4,4");
    EXPECT_EQ(f.seasonGcal[5]->text(), "2,5"); // September at 10 °C
    EXPECT_EQ(pv().ventOpenedFromInput, 0);
}

TEST(SystemsAnalysis, ATableStandingOnAnotherObjectLoadsNothingOfIt)
{
    TestProgram p;
    // Object 2 has analysis rows; the sample has none, and its fo9 row is gone.
    p.addObjectRow(2, "Дом");
    plantRows(2, {"fo0t", "fo0vm"});
    DM->database().exec("update fo0t set Rmn = 0.5 where Soot = 2");
    DM->database().exec("update fo0vm set N2 = 0, Qf = 77, Ud = 0.5, Qm = 0.5 where Soot = 2");
    DM->database().exec("insert into fo9 (Soot, Mn, Mk, Dn, Dk, St5) values (2, 3, 0, 0, 0, -30)");
    DM->database().exec("delete from fo9 where Soot = 1");
    p.restart();
    openInput(p, true, false);
    TForm55& f = form55();
    // No design temperature of the object's own: the start value counts from 0 °C.
    EXPECT_EQ(f.Edit19->text(), "0,032");
    EXPECT_EQ(f.Edit64->text(), "0");
    EXPECT_EQ(f.Edit10->text(), "");
    EXPECT_EQ(f.ComboBox2->text(), "октябрь");
    EXPECT_EQ(f.systemFigures().designTemp, 0);
}

TEST(SystemsAnalysis, SettlementMissingFromTheClimateTableIsReported)
{
    TestProgram p;
    DM->database().exec("update fo2 set Klz = 'Урюпинск' where Soot = 1");
    openInput(p, true, false);
    TForm55& f = form55();
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Населенный пункт «Урюпинск» не найден в таблице климатических данных\rРасчетная "
                          "нагрузка отопления не определена"});
    EXPECT_EQ(f.Edit19->text(), "");
    EXPECT_EQ(f.Edit87->text(), "");
    EXPECT_EQ(f.Label76->caption(), "");
    EXPECT_EQ(f.Edit62->text(), "0,018"); // ventilation needs no climate factor
    EXPECT_EQ(pv().ventOpenedFromInput, 0);
}

TEST(SystemsAnalysis, VolumeBetweenCatalogRowsIsInterpolated)
{
    struct Case {
        double volume;
        const char* edit87;
        const char* edit86;
    };
    // School rows: 5000 → 0,39 / 0,09, 10000 → 0,35 / 0,08, 20000 → 0,33 / 0,07.
    const Case cases[] = {{7500, "0,381", "0,085"}, {3000, "0,402", "0,09"}, {50000, "0,34", "0,07"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        TestProgram p;
        DM->database().exec("update fo6 set Vol = ?1 where Soot = 1", {c.volume});
        openInput(p, true, false);
        EXPECT_EQ(form55().Edit87->text(), c.edit87);
        EXPECT_EQ(form55().Edit86->text(), c.edit86);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
}

// The sample's type gone from the catalog: its stored choice (the 13th public type) names
// no type of the shorter list, and the input window shows the first type, as for any
// choice that names none, and computes with it. A type without values is reported by
// name; a catalog without types shows none and says so.
TEST(SystemsAnalysis, BuildingTypeWithoutCatalogRowsIsReported)
{
    TestProgram p;
    DM->database().exec("delete from ud where Tip like 'Учебные%' or Tip like 'Частные%'");
    openInput(p, true, false);
    EXPECT_EQ(form55().ComboBox6->text(), "Административные здания, конторы");
    EXPECT_EQ(form55().Edit19->text(), "0,113");
    EXPECT_EQ(form55().Edit62->text(), "0,021");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    DM->database().exec("update ud set Ot = null, Vn = null where Tip like 'Административные%'");
    DM->database().exec("update fo2 set Lst = 7 where Soot = 1"); // no rule: the first type
    openInput(p, true, false);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Для типа здания «Административные здания, конторы» нет удельных"));

    p.messages().clear();
    DM->database().exec("delete from ud");
    openInput(p, true, false);
    EXPECT_EQ(form55().ComboBox6->text(), "");
    EXPECT_EQ(p.messages().texts(), QStringList{"Тип здания объекта не найден в таблице удельных характеристик"
                                                "\rРасчетные нагрузки не определены"});
    EXPECT_EQ(form55().Edit19->text(), "");
    EXPECT_EQ(form55().Edit62->text(), "");
}

TEST(SystemsAnalysis, StoredDayBeyondTheListIsShownAndCounted)
{
    TestProgram p;
    // Start 15 November, end 31 January: stored while the day lists held 30 days.
    DM->database().exec("update fo9 set Mn = 2, Dn = 14, Mk = 0, Dk = 30 where Soot = 1");
    openInput(p);
    TForm55& f = form55();
    EXPECT_EQ(f.ComboBox3->text(), "31");
    EXPECT_EQ(f.ComboBox3->count(), 31);
    EXPECT_EQ(f.ComboBox1->count(), 30);
    EXPECT_EQ(f.ComboBox1->text(), "15");
    EXPECT_EQ(f.Label64->caption(), "31");
    EXPECT_EQ(f.Label44->caption(), "78 дней");
}

TEST(SystemsAnalysis, HotWaterTickZeroesItsFields)
{
    TestProgram p;
    openInput(p, false, true);
    TForm55& f = form55();
    EXPECT_EQ(f.Edit84->text(), "65");
    EXPECT_EQ(f.Edit85->text(), "65");
    EXPECT_EQ(f.Edit63->text(), "0");
    EXPECT_EQ(f.Edit88->text(), "0");
    EXPECT_EQ(f.seasonGcal[0]->text(), "0");
    EXPECT_EQ(f.yearTonnes[11]->text(), "0");
    EXPECT_TRUE(f.GroupBox3->visible());
    EXPECT_FALSE(f.GroupBox2->visible());
    EXPECT_TRUE(f.Label77->visible());
}

TEST(SystemsAnalysis, SaveWritesThePeriodMonthsAndDesignLoad)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    choose(*f.ComboBox2, "ноябрь");
    choose(*f.ComboBox1, "15");
    type(*f.Edit1, "31");
    type(*f.Edit9, "28");
    type(*f.Edit10, "-13,5");
    type(*f.Edit18, "-10,4");
    type(*f.Edit19, "0,09");
    click(*f.Button4);
    TForm60& s = form60();
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(s.caption(), "Сохранение объекта");
    EXPECT_EQ(s.Label1->caption(), "Сохранить данные фактического потребления");
    click(*s.Button1);
    EXPECT_FALSE(s.visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    QVariantMap fo9 = storedRow("fo9", 1);
    EXPECT_EQ(fo9["Mn"].toInt(), 2);
    EXPECT_EQ(fo9["Dn"].toInt(), 14);
    EXPECT_EQ(fo9["Qf5"].toDouble(), 31);
    EXPECT_EQ(fo9["Qf4"].toDouble(), 28);
    EXPECT_EQ(fo9["St5"].toDouble(), -13.5);
    EXPECT_EQ(fo9["St4"].toDouble(), -10.4);
    EXPECT_EQ(fo9["Rtn"].toDouble(), -28);

    QVariantMap fo0t = storedRow("fo0t", 1);
    EXPECT_EQ(fo0t["Gor"].toString(), "Москва");
    EXPECT_EQ(fo0t["Rtn"].toDouble(), -28);
    EXPECT_EQ(fo0t["Rtv"].toDouble(), 16);
    EXPECT_EQ(fo0t["Srt"].toDouble(), -3.1);
    EXPECT_EQ(fo0t["Srg"].toDouble(), 4.1);
    EXPECT_EQ(fo0t["Kdo"].toDouble(), 214);
    EXPECT_EQ(fo0t["Kdr"].toDouble(), 148);
    EXPECT_EQ(fo0t["Rmn"].toDouble(), 0.09);
    EXPECT_EQ(fo0t["M1"].toDouble(), 2);
    EXPECT_EQ(fo0t["D1"].toDouble(), 14);
    EXPECT_EQ(fo0t["T1"].toDouble(), -13.5);
    EXPECT_EQ(fo0t["T9"].toDouble(), -10.4);
    EXPECT_EQ(fo0t["G1"].toDouble(), 31);
    EXPECT_EQ(fo0t["G9"].toDouble(), 28);

    // A second save edits the same rows.
    click(*f.Button4);
    click(*s.Button1);
    EXPECT_EQ(rowsOf("fo0t", 1), 1);
    EXPECT_EQ(rowsOf("fo9", 1), 1);

    // "НЕТ" writes nothing.
    type(*f.Edit19, "0,5");
    click(*f.Button4);
    click(*s.Button2);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(storedRow("fo0t", 1)["Rmn"].toDouble(), 0.09);
}

// Escape backs out of "Сохранить данные фактического потребления" as "НЕТ" does:
// nothing is written and the input window keeps what was typed.
TEST(SystemsAnalysis, EscapeBacksOutOfTheSaveQuestion)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    TForm60& s = form60();
    const QVariantMap fo9 = storedRow("fo9", 1);
    type(*f.Edit1, "31");
    type(*f.Edit19, "0,5");
    click(*f.Button4); // "Сохранить"
    ASSERT_TRUE(s.visible());
    EXPECT_FALSE(s.userDialogKey(QChar(u'\r'))); // no answer is given by Enter
    EXPECT_TRUE(s.userDialogKey(QChar(27)));
    EXPECT_FALSE(s.visible());
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "31");
    EXPECT_EQ(f.Edit19->text(), "0,5");
    EXPECT_EQ(storedRow("fo9", 1), fo9);
    EXPECT_EQ(rowsOf("fo0t", 1), 0);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    click(*f.Button4);
    click(*s.Button1); // "ДА"
    EXPECT_EQ(storedRow("fo9", 1)["Qf5"].toDouble(), 31);
    EXPECT_EQ(storedRow("fo0t", 1)["Rmn"].toDouble(), 0.5);
}

TEST(SystemsAnalysis, SaveWithAnEmptyFieldWritesNothing)
{
    TestProgram p;
    openInput(p);
    TForm55& f = form55();
    const QVariantMap before = storedRow("fo9", 1);
    type(*f.Edit1, "50");
    type(*f.Edit10, "");
    click(*f.Button4);
    click(*form60().Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Не заполнено поле «Средняя тем-ра (январь)»"});
    EXPECT_EQ(storedRow("fo9", 1), before);
    EXPECT_EQ(rowsOf("fo0t", 1), 0);
}

TEST(SystemsAnalysis, RoadFromTheArchiveToTheMonthlyStep)
{
    TestProgram p;
    openInput(p, true, false);
    TForm55& f = form55();
    click(*f.Button2);
    TForm56& a = form56();
    choose(*a.ComboBox1, "Республика Татарстан");
    choose(*a.ComboBox2, "Казань");
    choose(*a.ComboBox3, "2010");
    click(*a.Button2);
    EXPECT_EQ(f.Edit10->text(), "-13,5");
    EXPECT_EQ(f.Edit15->text(), "11");
    EXPECT_EQ(f.Edit18->text(), "-10,4");
    click(*f.Button4);
    click(*form60().Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    p.restart();
    // The building calculation's monthly step computes with the saved temperatures.
    choose(*p.form1().ListBox1, sampleObject());
    click(*p.form1().N26);
    choose(*program().form51().ListBox1, program().form51().ListBox1->item(5));
    TForm9& m = program().form9();
    ASSERT_TRUE(m.visible());
    EXPECT_EQ(m.Edit5->text(), "-13,5");
    EXPECT_EQ(m.Edit1->text(), "11");
    EXPECT_EQ(m.Edit4->text(), "-10,4");

    // The systems analysis shows the saved values.
    m.close();
    openInput(p, true, false);
    EXPECT_EQ(texts(form55().temperatureFields()), kKazan);
    EXPECT_EQ(form55().Edit19->text(), "0,088");
    // The stored load, and the characteristic that follows from it.
    EXPECT_EQ(form55().Edit87->text(), "0,4");
}
