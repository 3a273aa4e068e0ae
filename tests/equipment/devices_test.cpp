// The heating-devices tool: pipes, devices, registers, installation methods.
#include "app/viz.h"
#include "equipment/opp.h"
#include "equipment/opr.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/hostile.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm24& openDevices(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет нагревательных приборов");
    return p.program().form24();
}

void fillTri(const std::vector<std::pair<double, double>>& d20)
{
    TDM& dm = *DM;
    dm.refillTable(*dm.tri, int(d20.size()), [&](int i) {
        dm.triT->setFloat(d20[std::size_t(i)].first);
        dm.triD20->setFloat(d20[std::size_t(i)].second);
    });
}

struct RkpRow {
    const char* r;
    const char* s;
    double v, p, c;
};

void fillRkp(const std::vector<RkpRow>& rows)
{
    TDM& dm = *DM;
    dm.refillTable(*dm.rkp, int(rows.size()), [&](int i) {
        const RkpRow& row = rows[std::size_t(i)];
        dm.rkpNOM->setInteger(i + 1);
        dm.rkpR->setString(QString::fromUtf8(row.r));
        dm.rkpS->setString(QString::fromUtf8(row.s));
        dm.rkpV->setFloat(row.v);
        dm.rkpP->setFloat(row.p);
        dm.rkpC->setFloat(row.c);
    });
}

// Flow corrections P 0, C 1 for every flow of the radiators from the top, P 0,04 and
// C 0,97 for those from the bottom.
void neutralRkp()
{
    fillRkp({{"Радиатор", "Сверху-вниз", 1e6, 0, 1}, {"Радиатор", "Снизу-вниз", 1e6, 0.04, 0.97}});
}

int top(kv::Control* c)
{
    return c->bounds().top();
}

} // namespace

TEST(HeatingDevices, PipesByDiameterPositionLengthAndTemperatures)
{
    TestProgram p;
    TForm24& f = openDevices(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Расчет нагревательных приборов");
    const PipeRow& row = f.pipes[0];
    EXPECT_EQ(row.diameter->style(), kv::ComboStyle::DropDownList);
    EXPECT_EQ(row.position->style(), kv::ComboStyle::DropDownList);
    EXPECT_TRUE(row.perMetre->readOnly());
    EXPECT_TRUE(row.output->readOnly());

    const struct {
        const char *t1, *t2, *tin, *diameter, *position, *length;
        const char *q, *row, *sum, *gcal;
    } cases[] = {
        {"95", "70", "18", "20", "вертикальное", "1", "56,3", "56,3", "56,3", "6E-5"},
        {"95", "70", "20", "50", "горизонтальное", "10", "138,8", "1388", "1388", "0,00139"},
        {"40", "30", "20", "20", "вертикальное", "1", "-2,8", "-2,8", "-2,8", "0"},
    };
    for (const auto& c : cases) {
        type(*f.Edit27, c.t1);
        type(*f.Edit28, c.t2);
        type(*f.Edit29, c.tin);
        choose(*row.diameter, c.diameter);
        choose(*row.position, c.position);
        type(*row.length, c.length);
        click(*f.Button2);
        EXPECT_EQ(row.perMetre->text(), c.q) << c.diameter;
        EXPECT_EQ(row.output->text(), c.row) << c.diameter;
        EXPECT_EQ(f.Edit74->text(), c.sum) << c.diameter;
        EXPECT_EQ(f.Edit78->text(), c.gcal) << c.diameter;
        EXPECT_EQ(f.Edit77->text(), "0,1");
        EXPECT_FALSE(f.Button2->visible());
        click(*f.Button4); // "Новый расчет"
        EXPECT_TRUE(f.Button2->visible());
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(HeatingDevices, InsulatedPipesInterpolateTheTableAndRefuseOutsideIt)
{
    TestProgram p;
    fillTri({{60, 30}, {70, 36}});
    TForm24& f = openDevices(p);
    const PipeRow& row = f.pipes[0];
    choose(*row.diameter, "20");
    ASSERT_TRUE(row.insulated->userClick());
    type(*row.length, "2");
    click(*f.Button2);
    EXPECT_EQ(row.perMetre->text(), "32,7");
    EXPECT_EQ(row.output->text(), "65,4");
    EXPECT_EQ(f.Edit74->text(), "65,4");
    click(*f.Button4);

    // 95/70 at 30 °C indoors: 52,5 °C lies below the table; nothing is written. The
    // results of 18 °C went as 30 °C was typed.
    const double before = pv().pipeHeatTotal;
    type(*f.Edit29, "30");
    EXPECT_EQ(row.perMetre->text(), "");
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Разность температур 52,5 °C вне таблицы теплоотдачи изолированных труб (от 60 до 70 °C)"});
    EXPECT_EQ(row.perMetre->text(), "");
    EXPECT_EQ(f.Edit74->text(), "");
    EXPECT_EQ(pv().pipeHeatTotal, before);
    EXPECT_TRUE(f.Button2->visible());

    // An insulated row without a diameter gives nothing.
    p.messages().clear();
    type(*f.Edit29, "18");
    f.pipes[0].number->userClick();
    const PipeRow& second = f.pipes[1];
    ASSERT_TRUE(second.insulated->userClick());
    type(*second.length, "5");
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(second.perMetre->text(), "0");
    EXPECT_EQ(second.output->text(), "0");
    EXPECT_EQ(f.Edit74->text(), "65,4");
}

TEST(HeatingDevices, RegistersByRunsAndDiameter)
{
    TestProgram p;
    TForm24& f = openDevices(p);
    const RegisterRow& first = f.registers[0];
    choose(*first.diameter, "50");
    type(*first.runs, "2");
    type(*first.length, "3");
    ASSERT_TRUE(first.number->userClick()); // adds register row 2
    const RegisterRow& second = f.registers[1];
    ASSERT_TRUE(second.number->visible());
    choose(*second.diameter, "100");
    type(*second.runs, "1");
    type(*second.length, "2");
    click(*f.Button2);
    EXPECT_EQ(first.output->text(), "621");
    EXPECT_EQ(second.output->text(), "460,2");
    EXPECT_EQ(f.Edit76->text(), "1081,2");
    EXPECT_EQ(f.Edit80->text(), "0,00108");
    EXPECT_EQ(f.Edit81->text(), "0,00108");
    click(*f.Button4);

    // A runs text that is not a whole number stops before anything is written (the
    // results of the runs before went as it was typed).
    type(*second.runs, "1,5");
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"'1,5' не является правильным целым числом"});
    EXPECT_EQ(f.Edit76->text(), "");
}

TEST(HeatingDevices, DevicesWithInstallationMethodsAndTheSummary)
{
    TestProgram p;
    neutralRkp();
    TForm24& f = openDevices(p);
    const DeviceRow& row = f.devices[0];
    EXPECT_EQ(row.kind->style(), kv::ComboStyle::DropDownList);
    EXPECT_EQ(row.connection->style(), kv::ComboStyle::DropDownList);
    choose(*row.kind, "чугунные");
    choose(*row.connection, "Сверху-вниз");
    type(*row.power, "1000");
    click(*f.Button2);
    EXPECT_EQ(row.output->text(), "749,9");
    EXPECT_EQ(f.Edit75->text(), "749,9");
    EXPECT_EQ(f.Edit79->text(), "0,00075");
    EXPECT_EQ(f.Edit81->text(), "0,00075");
    EXPECT_EQ(f.Label37->caption(), "0"); // the last row's flow (no power)
    EXPECT_FALSE(f.Label37->visible());
    // Another power typed: the results of the first go with it and "Расчет ОП" is
    // offered again, without "Новый расчет".
    type(*row.power, "2000");
    EXPECT_EQ(row.output->text(), "");
    EXPECT_TRUE(f.Button2->reachable());
    EXPECT_FALSE(f.Button4->visible());
    EXPECT_EQ(pv().devicesCalculated, 0);
    EXPECT_EQ(pv().pipesCalculated, 1);

    // A fresh opening of the tasks list: the pipes count as not calculated again.
    click(*f.Button3);
    TForm24& g = openDevices(p);
    EXPECT_EQ(pv().pipesCalculated, 0);
    type(*g.Edit29, "20");
    choose(*row.kind, "биметаллические");
    choose(*row.connection, "Снизу-вниз");
    type(*row.power, "1500");
    type(*row.count, "2");
    // Right click on the row number: method 4 for row 1.
    ASSERT_TRUE(row.number->userContextPopup());
    TForm25& m = p.program().form25();
    ASSERT_TRUE(m.visible());
    EXPECT_EQ(m.caption(), "Способы установки отопительных приборов");
    EXPECT_TRUE(m.radios[0]->checked());
    ASSERT_TRUE(m.images[3]->userClick());
    EXPECT_TRUE(m.radios[3]->checked());
    click(*m.Button1);
    EXPECT_FALSE(m.visible());
    EXPECT_EQ(pv().deviceInstallMethod[1], 4);
    EXPECT_DOUBLE_EQ(pv().deviceInstallCoef[1], 0.78);
    click(*g.Button2);
    EXPECT_EQ(row.output->text(), "1699,6");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    // Reopened for row 1 the window shows method 4; for row 3 the start method.
    ASSERT_TRUE(row.number->userContextPopup());
    EXPECT_TRUE(m.radios[3]->checked());
    EXPECT_EQ(m.Label1->caption(), "0,78   1");
    click(*m.Button1);
    ASSERT_TRUE(f.devices[0].number->userClick());
    ASSERT_TRUE(f.devices[1].number->userClick());
    ASSERT_TRUE(f.devices[2].number->userContextPopup());
    EXPECT_TRUE(m.radios[0]->checked());
    ASSERT_TRUE(m.radios[2]->userClick()); // the radio button alone, stored on "Выход"
    click(*m.Button1);
    EXPECT_EQ(pv().deviceInstallMethod[3], 3);
    EXPECT_DOUBLE_EQ(pv().deviceInstallCoef[3], 0.93);
    EXPECT_EQ(pv().deviceInstallMethod[1], 4);
}

TEST(HeatingDevices, DeviceRowsThatCannotBeCalculatedAreRefusedAndNothingChanges)
{
    TestProgram p;
    neutralRkp();
    TForm24& f = openDevices(p);
    const DeviceRow& row = f.devices[0];
    choose(*row.kind, "чугунные");
    choose(*row.connection, "Сверху-вниз");
    type(*row.power, "1000");
    click(*f.Button2);
    ASSERT_EQ(f.Edit75->text(), "749,9");
    click(*f.Button4); // the pipes are calculated from now on: their share of the load counts
    ASSERT_EQ(pv().pipesCalculated, 1);

    const struct {
        const char* load;
        const char* t2;
        const char* kind;       // "" none
        const char* connection; // "" none
        std::function<void()> table;
        const char* message;
    } cases[] = {
        {"0", "70", "чугунные", "Сверху-вниз", neutralRkp,
         "Отопительный прибор 1: Отопительная нагрузка должна быть больше теплоотдачи трубопроводов"},
        {"0,1", "93", "чугунные", "Сверху-вниз", neutralRkp,
         "Отопительный прибор 1: Перепад температур подачи и обратки должен быть больше 3 °C"},
        {"0,1", "70", "", "", neutralRkp, "Отопительный прибор 1: Для прибора мощностью 1000 Вт не выбран тип прибора"},
        {"0,1", "70", "стальные", "", neutralRkp,
         "Отопительный прибор 1: Для радиатора \"стальные\" не выбрана схема движения теплоносителя"},
        // The only band of the pair ends below the flow: the next row belongs to another pair.
        {"0,1", "70", "чугунные", "Сверху-вниз",
         [] { fillRkp({{"Радиатор", "Сверху-вниз", 100, 0, 1}, {"Радиатор", "Снизу-вниз", 1e6, 0.5, 3}}); },
         "Отопительный прибор 1: В таблице поправок на расход нет строки для прибора \"Радиатор\", движение "
         "\"Сверху-вниз\", расход 238,6 кг/ч"},
    };
    for (const auto& c : cases) {
        p.messages().clear();
        c.table();
        type(*f.Edit73, c.load);
        type(*f.Edit28, c.t2);
        row.kind->setItemIndex(row.kind->indexOf(c.kind));
        row.connection->setItemIndex(row.connection->indexOf(c.connection));
        click(*f.Button2);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << c.message;
        // The results of the inputs before went as these were given.
        EXPECT_EQ(f.Edit75->text(), "");
        EXPECT_EQ(f.Edit79->text(), "");
        EXPECT_DOUBLE_EQ(pv().deviceHeatTotal, 749.9);
        EXPECT_TRUE(f.Button2->visible());
        EXPECT_EQ(pv().devicesCalculated, 0);
    }

    // The mean device temperature not above the air: 95/70 at 85 °C indoors.
    p.messages().clear();
    neutralRkp();
    type(*f.Edit73, "0,1");
    type(*f.Edit28, "70");
    type(*f.Edit29, "85");
    row.kind->setItemIndex(0);
    row.connection->setItemIndex(0);
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Отопительный прибор 1: Средняя температура прибора должна быть выше температуры внутреннего воздуха"});
}

TEST(HeatingDevices, RowFamiliesMoveTheSumsAndStayInStepWithTheTasksListReset)
{
    TestProgram p;
    TForm24& f = openDevices(p);
    EXPECT_EQ(top(f.Label43), 92);
    EXPECT_EQ(top(f.Edit74), 93);
    EXPECT_EQ(top(f.Edit75), 109);
    EXPECT_EQ(top(f.Edit76), 285);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(f.pipes[std::size_t(k)].number->userClick());
    EXPECT_EQ(pv().pipeRowsState, 4);
    EXPECT_TRUE(f.pipes[3].diameter->visible());
    EXPECT_FALSE(f.pipes[4].diameter->visible());
    EXPECT_EQ(top(f.Label43), 92 + 3 * 24);
    ASSERT_TRUE(f.devices[0].number->userClick());
    ASSERT_TRUE(f.registers[0].number->userClick());
    ASSERT_TRUE(f.registers[1].number->userClick());
    EXPECT_EQ(top(f.Edit75), 133);
    EXPECT_EQ(top(f.Edit76), 333);

    // The main menu's "Задачи" resets the states while the rows stay shown; opening
    // the tool again puts the states back to the rows shown.
    click(*p.form1().N3);
    EXPECT_EQ(pv().pipeRowsState, 1);
    choose(*p.program().form20().ListBox1, "Расчет нагревательных приборов");
    EXPECT_EQ(pv().pipeRowsState, 4);
    EXPECT_EQ(pv().deviceRowsState, 2);
    EXPECT_EQ(pv().registerRowsState, 3);
    ASSERT_TRUE(f.pipes[3].number->userClick()); // adds row 5: the sum moves one row, not past it
    EXPECT_EQ(top(f.Label43), 92 + 4 * 24);
    EXPECT_EQ(top(f.Edit74), 93 + 4 * 24);

    // A double click on row 3 removes rows 3 … 13 and clears them.
    choose(*f.pipes[2].diameter, "25");
    ASSERT_TRUE(f.pipes[2].insulated->userClick());
    type(*f.pipes[2].length, "7");
    ASSERT_TRUE(f.pipes[2].number->userDoubleClick());
    EXPECT_EQ(pv().pipeRowsState, 2);
    EXPECT_EQ(top(f.Label43), 116);
    for (std::size_t k = 2; k < 13; ++k) {
        EXPECT_FALSE(f.pipes[k].number->visible()) << k;
        EXPECT_EQ(f.pipes[k].length->text(), "1");
        EXPECT_FALSE(f.pipes[k].insulated->checked());
        EXPECT_EQ(f.pipes[k].diameter->itemIndex(), -1);
    }
    EXPECT_EQ(f.Edit74->text(), "0"); // recalculated
    EXPECT_EQ(pv().pipesCalculated, 1);

    // Removing a device row before "Расчет ОП" calculates and switches to "Новый расчет".
    type(*f.devices[1].power, "500");
    choose(*f.devices[1].kind, "стальные");
    ASSERT_TRUE(f.devices[1].number->userDoubleClick());
    EXPECT_FALSE(f.devices[1].number->visible());
    EXPECT_EQ(f.devices[1].power->text(), "0");
    EXPECT_EQ(f.devices[1].kind->itemIndex(), -1);
    EXPECT_EQ(top(f.Edit75), 109);
    EXPECT_TRUE(f.Button4->visible());
    EXPECT_FALSE(f.Button2->visible());
    ASSERT_TRUE(f.registers[1].number->userDoubleClick());
    EXPECT_EQ(top(f.Edit76), 285);
    EXPECT_EQ(pv().registerRowsState, 1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
}

TEST(HeatingDevices, ShippedCatalogsServeEveryKindConnectionAndTheStartTemperatures)
{
    TestProgram p;
    TForm24& f = openDevices(p);
    const DeviceRow& row = f.devices[0];
    type(*row.power, "1000");
    choose(*f.pipes[0].diameter, "32");
    ASSERT_TRUE(f.pipes[0].insulated->userClick());
    for (int kind = 0; kind < row.kind->count(); ++kind)
        for (int connection = 0; connection < row.connection->count(); ++connection) {
            p.messages().clear();
            row.kind->setItemIndex(kind);
            row.connection->setItemIndex(connection);
            click(*f.Button2);
            EXPECT_TRUE(p.messages().empty())
                << kind << " " << connection << ": " << p.messages().texts().join("|").toStdString();
            EXPECT_GT(kv::strToFloat(row.output->text()), 500) << kind << " " << connection;
            EXPECT_GT(kv::strToFloat(f.pipes[0].perMetre->text()), 0);
            click(*f.Button4);
        }
}

// With the shipped flow corrections: the flow of a one-pipe riser picks the band the
// device works in. 90/65/20 °C cast iron 1500 W passes 460,65 kg/h, in the band up to
// 536 kg/h (P 0, C 1); steel 1200 W ×3 fed from below, method 4, at 90/70/20 °C passes
// 397,3 kg/h there as well (P 0,04, C 0,88, X 0,94).
TEST(HeatingDevices, ShippedCatalogGivesTheOutputAtTheRisersFlow)
{
    TestProgram p;
    const struct {
        const char *t1, *t2, *tin, *kind, *connection, *power, *count;
        int method;
        const char* output;
    } cases[] = {
        {"95", "70", "18", "чугунные", "Сверху-вниз", "1000", "1", 1, "749,9"},
        {"90", "65", "20", "чугунные", "Сверху-вниз", "1500", "1", 1, "965,2"},
        {"90", "70", "20", "стальные", "Снизу-вверх", "1200", "3", 4, "1602,5"},
    };
    for (const auto& c : cases) {
        TForm24& f = openDevices(p); // pipes not yet calculated: the devices' part is 2/3
        ASSERT_EQ(pv().pipesCalculated, 0);
        const DeviceRow& row = f.devices[0];
        type(*f.Edit27, c.t1);
        type(*f.Edit28, c.t2);
        type(*f.Edit29, c.tin);
        choose(*row.kind, c.kind);
        choose(*row.connection, c.connection);
        type(*row.power, c.power);
        type(*row.count, c.count);
        ASSERT_TRUE(row.number->userContextPopup());
        TForm25& m = p.program().form25();
        ASSERT_TRUE(m.images[std::size_t(c.method - 1)]->userClick());
        click(*m.Button1);
        click(*f.Button2);
        EXPECT_EQ(row.output->text(), c.output) << c.power;
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        if (f.Button4->visible())
            click(*f.Button4);
        click(*f.Button3);
    }
}

// Every typed field with every hostile value, then "Расчет ОП", "Новый расчет" and the
// row removals that recalculate: a refusal names the field and changes no field, total
// or row; nothing non-finite is shown.
TEST(HeatingDevices, HostileValuesInEveryFieldChangeNothingWhenRefused)
{
    TestProgram p;
    neutralRkp();
    TForm24& f = openDevices(p);
    const PipeRow& pipe = f.pipes[0];
    const DeviceRow& device = f.devices[0];
    const RegisterRow& reg = f.registers[0];
    // Start texts and one row of each kind; calculated or not, as the case asks.
    auto open = [&](bool calculated) {
        openDevices(p);
        for (auto [e, t] : {std::pair{f.Edit27, "95"}, {f.Edit28, "70"}, {f.Edit29, "18"}, {f.Edit73, "0,1"},
                            {pipe.length, "1"}, {device.power, "1000"}, {device.count, "1"}, {reg.runs, "1"},
                            {reg.length, "1"}})
            e->setText(QString::fromUtf8(t));
        pipe.diameter->setItemIndex(pipe.diameter->indexOf("20"));
        device.kind->setItemIndex(device.kind->indexOf("чугунные"));
        device.connection->setItemIndex(device.connection->indexOf("Сверху-вниз"));
        reg.diameter->setItemIndex(reg.diameter->indexOf("25"));
        if (f.Button4->visible() != calculated)
            click(calculated ? *f.Button2 : *f.Button4);
        // Row 2 of each section, for its removal.
        for (kv::Label* first : {pipe.number, device.number, reg.number})
            first->userClick();
    };
    const std::vector<kv::Edit*> fields{f.Edit27,      f.Edit28,      f.Edit29,      f.Edit73, pipe.length,
                                        device.power, device.count, reg.runs, reg.length};
    const std::vector<std::pair<QString, std::function<void()>>> removals{
        {"Label2 double click", [&] { f.pipes[1].number->userDoubleClick(); }},
        {"Label30 double click", [&] { f.devices[1].number->userDoubleClick(); }},
        {"Label52 double click", [&] { f.registers[1].number->userDoubleClick(); }},
    };
    for (bool calculated : {false, true}) {
        HostileWindow w;
        w.form = &f;
        w.open = [&, calculated] { open(calculated); };
        w.fields = fields;
        // A value pasted takes the results of the inputs before with it, calculated
        // or not: "Расчет ОП" is what is offered then.
        w.buttons = {f.Button2};
        w.actions = removals;
        w.fieldsKept = true;
        const QStringList faults = runHostile(w, p.messages());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }

    // A removal refused for a value no calculation takes keeps its rows (the single
    // click the double click starts with still adds the next one).
    open(false);
    paste(*f.Edit73, "nan");
    p.messages().clear();
    f.pipes[1].number->userDoubleClick();
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Отопительная нагрузка, Гкал»: 'nan' не является правильным числом"});
    EXPECT_TRUE(f.pipes[1].number->visible());
    EXPECT_TRUE(f.pipes[1].length->visible());
    // The load shown went as "nan" was pasted over the load it was of.
    EXPECT_EQ(f.Edit77->text(), "");
}

// «Новый расчет» removes the pipe rows from row 2 and calculates the pipe that stays:
// its results stay on screen while "Расчет ОП"'s registers and devices, counted with
// the pipes as they were, go; the next "Расчет ОП" counts the pipes as they are now.
TEST(HeatingDevices, ANewCalculationKeepsThePipesItHasJustCalculated)
{
    TestProgram p;
    neutralRkp();
    TForm24& f = openDevices(p);
    type(*f.Edit29, "20");
    const PipeRow& first = f.pipes[0];
    choose(*first.diameter, "50");
    choose(*first.position, "горизонтальное");
    type(*first.length, "10");
    ASSERT_TRUE(first.number->userClick()); // adds pipe row 2
    const PipeRow& second = f.pipes[1];
    choose(*second.diameter, "20");
    choose(*second.position, "вертикальное");
    type(*second.length, "5");
    const DeviceRow& device = f.devices[0];
    choose(*device.kind, "чугунные");
    choose(*device.connection, "Сверху-вниз");
    type(*device.power, "1000");
    click(*f.Button2);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_FALSE(f.Edit75->text().isEmpty());
    const QString bothPipes = f.Edit74->text();

    click(*f.Button4);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(second.number->visible());
    EXPECT_EQ(first.perMetre->text(), "138,8");
    EXPECT_EQ(first.output->text(), "1388");
    EXPECT_EQ(f.Edit74->text(), "1388");
    EXPECT_NE(f.Edit74->text(), bothPipes);
    EXPECT_EQ(f.Edit78->text(), "0,00139");
    EXPECT_EQ(f.Edit77->text(), "0,1");
    for (kv::Edit* e : {device.output, f.Edit75, f.Edit79, f.Edit81})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();
    EXPECT_TRUE(f.Button2->visible());
    EXPECT_FALSE(f.Button4->visible());

    // "Расчет ОП" again: the devices with the one pipe, which keeps its figures.
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.Edit75->text().isEmpty());
    EXPECT_EQ(f.Edit74->text(), "1388");
    EXPECT_DOUBLE_EQ(pv().pipeHeatTotal, 1388);

    // An input changed since empties the pipes too: they were "Расчет ОП"'s own.
    type(*first.length, "20");
    EXPECT_EQ(first.output->text(), "");
    EXPECT_EQ(f.Edit74->text(), "");
    EXPECT_EQ(f.Edit75->text(), "");
}
