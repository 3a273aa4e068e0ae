// The heating analysis window: its climate from the object and the catalog, the
// analysis of the road's year, its save, the refusals, and the new-object save.
#include "heating/gr8.h"
#include "heating/gr9.h"
#include "heating/ora.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kvtest;

namespace {

QStringList climate(TForm57& f)
{
    return {f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text(),
            f.Edit5->text(), f.Edit6->text(), f.Edit7->text()};
}

QStringList results(TForm57& f)
{
    QStringList out;
    for (kv::Edit* e : f.resultFields())
        out << e->text();
    return out;
}

} // namespace

TEST(HeatingAnalysis, OpensWithTheObjectsClimate)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    EXPECT_EQ(f.caption(), "Ввод основных параметров");
    EXPECT_EQ(f.ComboBox1->text(), "Московская область");
    EXPECT_EQ(f.ComboBox2->text(), "Москва");
    EXPECT_EQ(climate(f), (QStringList{"-28", "-3,1", "4,1", "16", "214", "148", "5000"}));
    EXPECT_TRUE(f.Edit7->readOnly());
    EXPECT_TRUE(f.Edit8->readOnly());
    EXPECT_TRUE(f.RadioButton2->checked());
    EXPECT_FALSE(f.RadioButton1->visible());
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(HeatingAnalysis, CalculationOfTheRoadsYear)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(f), (QStringList{"212", "-3,4", "153", "148,4", "0,068", "0,31", "0,301", "0,297", "146,7",
                                       "0,97", "3", "4,2"}));
    // The effective indoor temperature averages the seven months of the period only;
    // it is the analysis's own, the building calculation's stays its monthly step's.
    EXPECT_EQ(kv::floatToStr(f.effectiveIndoorTemp()), "16,4");
    EXPECT_EQ(f.effectiveIndoorTempMonths(), 7);
    EXPECT_EQ(pv().effectiveIndoorTemp, 0);
    EXPECT_EQ(pv().indoorTempMonthCount, 0);
    // May and September drop out: their fields of the input window read "0".
    EXPECT_EQ(form55().Edit14->text(), "0");
    EXPECT_EQ(form55().Edit15->text(), "0");
    EXPECT_EQ(countRows("prut"), 2);
    DM->prut->first();
    EXPECT_EQ(DM->prutS1->asString(), "3 %");
    EXPECT_EQ(countRows("ddp"), 7);
    EXPECT_EQ(countRows("pru"), 11);
    EXPECT_EQ(kv::floatToStr(pv().heatingNormCorrected[1]), "28,9");
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbot2.bmp")));
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbot4.bmp")));

    // "Выход" empties the results.
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.Edit8->text(), "");
}

TEST(HeatingAnalysis, NoConsumptionStopsBeforeAnythingChanges)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    const int ddp = countRows("ddp");
    for (kv::Edit* e : form55().consumptionFields())
        e->setText("0");
    p.messages().clear();
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Расчет не возможен\r"));
    EXPECT_EQ(form55().Edit10->text(), "-10,2"); // temperatures untouched
    EXPECT_EQ(countRows("ddp"), ddp);
    // The results of the months before went when the months changed.
    EXPECT_EQ(f.Edit8->text(), "");

    // January empty: the two-line message.
    p.messages().clear();
    form55().Edit1->setText("");
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Расчет не возможен\rВведены не все данные"});
}

TEST(HeatingAnalysis, NoCrossingShowsNoPotentialRatherThanAnEarlierOne)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    ASSERT_EQ(f.Edit11->text(), "148,4");
    // Another building: 20000 m³ at 18 °C, 1 December … 31 January, 100 Gcal a month.
    f.Edit7->setText("20000");
    type(*f.Edit4, "18");
    TForm55& in = form55();
    choose(*in.ComboBox2, "декабрь");
    choose(*in.ComboBox4, "январь");
    choose(*in.ComboBox3, "31");
    for (kv::Edit* e : in.consumptionFields())
        e->setText("100");
    const QStringList temps{"-10,2", "-9,2", "-4,3", "4,4", "8", "8", "4,3", "-1,9", "-7,3"};
    for (int i = 0; i < 9; ++i)
        in.temperatureFields()[i]->setText(temps[i]);
    click(*f.Button1);
    EXPECT_EQ(f.Edit11->text(), "0");
    EXPECT_EQ(f.Edit18->text(), "100");
    DM->prut->first();
    EXPECT_EQ(DM->prutS1->asString(), "0 %");
}

TEST(HeatingAnalysis, AnotherSettlementAndTheSave)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    choose(*f.ComboBox1, "Республика Татарстан");
    choose(*f.ComboBox2, "Казань");
    EXPECT_EQ(climate(f), (QStringList{"-32", "-5,2", "3,1", "16", "215", "149", "5000"}));
    EXPECT_FALSE(f.climateTyped());
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы отопления сохранены"});
    EXPECT_EQ(storedRow("fo2", 1)["Klz"].toString(), "Казань");
    EXPECT_EQ(storedRow("fo9", 1)["Rtn"].toDouble(), -32);
    EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), 215);
    EXPECT_EQ(storedRow("fo4", 1)["Ind"].toInt(), 0);
    EXPECT_EQ(form55().Edit19->text(), "0,096");
    EXPECT_EQ(form55().systemFigures().designTemp, -32);
    EXPECT_EQ(form55().systemFigures().seasonWorkDays, 149);

    // A typed season marks the climate as edited; a field without a number writes nothing.
    type(*f.Edit5, "220");
    EXPECT_TRUE(f.climateTyped());
    type(*f.Edit2, "x");
    p.messages().clear();
    click(*f.Button4);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Средн. тем-ра за отопит. сезон»: 'x' не является правильным числом"});
    EXPECT_EQ(storedRow("fo4", 1)["Ndn"].toDouble(), 215);
}

// Saving another settlement's climate keeps what the auditor gave: a typed design
// load (say from the contract) stays and the characteristic follows it at the new
// temperatures; a typed characteristic stays and the load follows it. A load stored
// with the object counts as given when the object is opened again.
TEST(HeatingAnalysis, SaveKeepsTheTypedLoadOrCharacteristic)
{
    struct Case {
        const char* name;
        kv::Edit* (*field)();
        const char* typed;
        QString load, specific; // after the save in Новосибирск (−39 °C, 16 °C inside, 5000 m³)
    };
    const Case cases[] = {
        {"load", [] { return form55().Edit19; }, "0,55", "0,55", "2"},            // 0,55·10⁶ / 5000 / 55
        {"characteristic", [] { return form55().Edit87; }, "0,4", "0,11", "0,4"}, // 0,4 · 5000 · 55 / 10⁶
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        openAnalysis(p);
        type(*c.field(), c.typed);
        TForm57& f = form57();
        choose(*f.ComboBox1, "Новосибирская область");
        choose(*f.ComboBox2, "Новосибирск");
        ASSERT_EQ(f.Edit1->text(), "-39");
        click(*f.Button4);
        EXPECT_EQ(p.messages().last(), "Исходные данные для расчета системы отопления сохранены");
        EXPECT_EQ(form55().Edit19->text(), c.load);
        EXPECT_EQ(form55().Edit87->text(), c.specific);
    }

    // The load saved with the object is given the next time: back in Казань (−32 °C)
    // it stays, and the characteristic follows it.
    TestProgram p;
    openAnalysis(p);
    type(*form55().Edit19, "0,55");
    click(*form55().Button4);
    click(*form60().Button1); // "ДА"
    EXPECT_EQ(storedRow("fo0t", 1)["Rmn"].toDouble(), 0.55);
    click(*form55().Button1); // "Выход"
    openAnalysis(p);
    EXPECT_EQ(form55().Edit19->text(), "0,55");
    choose(*form57().ComboBox1, "Республика Татарстан");
    choose(*form57().ComboBox2, "Казань");
    click(*form57().Button4);
    EXPECT_EQ(form55().Edit19->text(), "0,55");
    EXPECT_EQ(form55().Edit87->text(), "2,292"); // 0,55·10⁶ / 5000 / 48
}

// The input window converts the design loads with the volume and design temperatures
// of the object it was opened for: after another object's door and heating analysis
// saved that object's volume and climate, the first object's window computes with its
// own, while the other's window, open when its analysis saved, takes the saved ones.
TEST(HeatingAnalysis, ASaveMovesTheFiguresOfItsOwnObjectsInputWindowOnly)
{
    TestProgram p;
    // Object A, the sample: 5000 m³, 16 °C inside, −28 °C heating, −25 °C ventilation.
    const auto convertsWithTheSamplesFigures = [&p] {
        TForm55& in = form55();
        type(*in.Edit19, "0,1");
        EXPECT_EQ(in.Edit87->text(), "0,455"); // 0,1·10⁶ / 5000 / 44
        type(*in.Edit62, "0,02");
        EXPECT_EQ(in.Edit86->text(), "0,098"); // 0,02·10⁶ / 5000 / 41
        type(*in.Edit87, "0,4");
        EXPECT_EQ(in.Edit19->text(), "0,088"); // 0,4 · 5000 · 44 / 10⁶
        EXPECT_EQ(in.systemFigures().volume, 5000);
        EXPECT_EQ(in.systemFigures().designTemp, -28);
    };
    openInput(p, true, false);
    convertsWithTheSamplesFigures();
    leaveInputUnsaved(p);

    // Object B: a house of 9000 m³ at 20 °C inside, its analysis saved with Казань's
    // climate (−32 °C).
    createObject(p, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"), "Дом 2", "9000");
    openInputFor(p, "Дом 2", true, false);
    click(*form55().Button7);
    TForm57& a = form57();
    ASSERT_TRUE(a.visible());
    choose(*a.ComboBox1, "Республика Татарстан");
    choose(*a.ComboBox2, "Казань");
    p.messages().clear();
    click(*a.Button4);
    ASSERT_EQ(p.messages().texts(), QStringList{"Исходные данные для расчета системы отопления сохранены"});
    ASSERT_EQ(storedRow("fo9", DM->mainNom->asInteger())["Rtn"].toDouble(), -32);
    // B's window, open for B, takes what its analysis saved.
    TForm55& in = form55();
    type(*in.Edit19, "0,1");
    EXPECT_EQ(in.Edit87->text(), "0,214"); // 0,1·10⁶ / 9000 / 52
    type(*in.Edit62, "0,02");
    EXPECT_EQ(in.Edit86->text(), "0,049"); // 0,02·10⁶ / 9000 / 45
    click(*a.Button2);
    ASSERT_FALSE(a.visible());
    leaveInputUnsaved(p);

    // A again: until its door fills the window, the window holds B's figures, which no
    // window of A hands anything to; then A's own volume and design temperatures.
    choose(*p.form1().ListBox1, sampleObject());
    EXPECT_EQ(form55().selectedObjectFigures(), nullptr);
    openInput(p, true, false);
    convertsWithTheSamplesFigures();
}

// The curve windows keep their view between runs; every run draws the degree curve's
// second view, the one the report inserts, and no picture that nothing reads.
TEST(HeatingAnalysis, TwoRunsInARowSaveTheSameCurvePictures)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    TForm64& potential = program().form64();
    TForm65& degree = program().form65();
    click(*f.Button1);
    const QByteArray first = fileBytes(p.path("Doc/naot2.bmp"));
    ASSERT_NE(first, "<missing>");
    ASSERT_FALSE(first.isEmpty());
    for (const char* unread : {"Doc/nnot1.bmp", "Doc/nnot2.bmp", "Doc/naot1.bmp"})
        EXPECT_FALSE(QFile::exists(p.path(unread))) << unread;
    EXPECT_FALSE(potential.visible());
    EXPECT_FALSE(degree.visible());
    // The windows stand in the other view after the run.
    EXPECT_EQ(potential.DBChart1->chart().bottomAxisTitle(), "ккал/ч м3 С");
    EXPECT_EQ(degree.DBChart1->chart().bottomAxisTitle(), "%");
    EXPECT_EQ(degree.DBChart1->chart().title(),
              "Определение потенциала экономии в зависимости от степени авторегулирования");

    click(*f.Button1);
    EXPECT_EQ(fileBytes(p.path("Doc/naot2.bmp")), first);
    EXPECT_EQ(potential.DBChart1->chart().bottomAxisTitle(), "ккал/ч м3 С");
    EXPECT_EQ(degree.DBChart1->chart().bottomAxisTitle(), "%");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

// Every row of the run's chart tables, as text.
QStringList chartTables()
{
    QStringList out;
    for (kv::Table* t : {DM->ddp, DM->pru, DM->prut}) {
        for (t->first(); !t->eof(); t->next()) {
            QStringList row{t->name()};
            for (const auto& field : t->fields())
                row << field->asString();
            out << row.join(":");
        }
    }
    return out;
}

// A run commits its tables once; a picture that cannot be written undoes all of them.
// A second run on the same figures draws no picture again.
TEST(HeatingAnalysis, ARunIsOneChangeOfTheDatabase)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    const QStringList first = chartTables();
    const QString bbot4 = p.path("Doc/bbot4.bmp");
    {
        CommitCounter commits;
        type(*form55().consumptionFields()[8], "29");
        click(*f.Button1);
        EXPECT_EQ(commits.count(), 1);
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QStringList second = chartTables();
    EXPECT_NE(second, first);
    EXPECT_NE(fileBytes(bbot4), QByteArray());

    // The same figures again: the same tables, the pictures left as they are.
    const QDateTime secondWritten = QFileInfo(bbot4).lastModified();
    click(*f.Button1);
    EXPECT_EQ(chartTables(), second);
    EXPECT_EQ(QFileInfo(bbot4).lastModified(), secondWritten);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // The last picture of the run cannot be written: the tables stay as they were.
    ASSERT_TRUE(QFile::remove(bbot4));
    ASSERT_TRUE(QDir().mkdir(bbot4));
    type(*form55().consumptionFields()[8], "30");
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("bbot4.bmp")) << p.messages().last().toStdString();
    EXPECT_EQ(chartTables(), second);
}

// Shown, the windows switch their view with "Вид" and back; the crossing is marked
// with its percentage.
TEST(HeatingAnalysis, CurveWindowsSwitchTheirView)
{
    TestProgram p;
    openAnalysis(p);
    click(*form57().Button1);
    TForm64& potential = program().form64();
    potential.show();
    kv::Chart& chart = potential.DBChart1->chart();
    chart.refresh();
    EXPECT_EQ(chart.bottomAxisTitle(), "ккал/ч м3 С");
    click(*potential.Button2);
    EXPECT_EQ(chart.bottomAxisTitle(), "Гкал");
    EXPECT_EQ(potential.Series1->xField(), "G");
    ASSERT_EQ(potential.Series3->points().size(), 2u);
    EXPECT_EQ(potential.Series3->points()[0].markText, "3 %");
    EXPECT_EQ(kv::floatToStr(potential.Series3->points()[0].x), "148,4");
    click(*potential.Button2);
    EXPECT_EQ(potential.Series3->xField(), "S2");
    click(*potential.Button1);
    EXPECT_FALSE(potential.visible());

    TForm65& degree = program().form65();
    degree.show();
    click(*degree.Button2);
    EXPECT_EQ(degree.DBChart1->chart().bottomAxisTitle(), "Гкал");
    EXPECT_EQ(degree.DBChart1->chart().title(),
              "Снижение потребления тепловой энергии в зависимости от степени авторегулирования");
    EXPECT_EQ(degree.Series1->points().size(), 11u);
    // Ordered by consumption: full regulation uses the least heat.
    EXPECT_EQ(degree.Series1->points().front().value, 1);
    EXPECT_EQ(degree.Series1->points().back().value, 0.5);
    click(*degree.Button1);
    EXPECT_FALSE(degree.visible());
}
