// The hot-water calculation is handed on only while it is the result of the inputs as
// they stand. One table: every input "Расчет" of the hot-water window reads, changed
// after "Расчет", against every hand-over of it — the measures menu and its three
// measures, the measure windows left open (their "Расчет", "Отчет" and the mixer's
// load), the window's own "Отчет" and sheet. Each is refused naming the window's
// "Расчет"; after "Расчет" again the measures take the figures of the new inputs.
// And an object's calculation ends with the object: a new object that takes a
// deleted one's number gets nothing of it.
#include "app/objects.h"
#include "app/sozd.h"
#include "hotwater/kcn.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "reports/fill.h"
#include "tests/heating/heating_support.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/mixer_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace kvtest;

namespace {

TForm59& hotWater() { return program().form59(); }
TForm82& valves() { return program().form82(); }

const char* const kConsumer = "Жилые дома квартирного типа";

void addConsumers(const QString& units)
{
    TForm59& f = hotWater();
    choose(*f.ComboBox1, QString::fromUtf8(kConsumer));
    type(*f.Edit4, units);
    click(*f.Button3);
}

// "Мероприятия", then a measure of the menu.
void openMeasure(kv::Button* TForm75::*button)
{
    click(*hotWater().Button7);
    ASSERT_TRUE(form75().visible());
    click(*(form75().*button));
}

// A refusal that sends the user back to the window's "Расчет": the record's, or the
// window's own when its results are empty.
bool refusedForCalculation(const QString& m)
{
    return (m.contains("«Расчет»") && m.contains("«Расчет системы ГВС»")) || m == "Произведите расчет"
           || m == TForm59::kNotCalculated;
}

struct Change {
    const char* input;
    std::function<void(TestProgram&)> apply;
    // The window's own results are emptied at once (an input shown in the window).
    bool emptiesAtOnce;
};

const Change kChanges[] = {
    {"method", [](TestProgram&) { ASSERT_TRUE(hotWater().RadioButton1->userClick()); }, true},
    {"scheme", [](TestProgram&) { choose(*hotWater().ComboBox4, "открытая"); }, true},
    {"days", [](TestProgram&) { type(*hotWater().Edit17, "200"); }, true},
    {"consumers added", [](TestProgram&) { addConsumers("100"); }, true},
    {"only consumer deleted", [](TestProgram&) { click(*hotWater().Button5); }, true},
    {"coefficient",
     [](TestProgram&) {
         click(*hotWater().Button10);
         TForm89& k = program().form89();
         ASSERT_TRUE(k.visible());
         type(*k.Edit2, "3");
         click(*k.Button1);
         k.close();
     },
     true},
    {"design load in the input window", [](TestProgram&) { type(*form55().Edit63, "0,2"); }, false},
    {"metered month in the input window", [](TestProgram&) { type(*form55().seasonGcal[0], "20"); }, false},
};

struct Handover {
    const char* name;
    std::function<void()> take;
};

} // namespace

TEST(HwsRecord, EveryHandoverRefusesAfterAnyInputOfTheCalculationChanged)
{
    const Handover handovers[] = {
        {"Мероприятия", [] { click(*hotWater().Button7); }},
        {"menu: closed scheme", [] { form75().show(); click(*form75().Button2); }},
        {"menu: valves", [] { form75().show(); click(*form75().Button3); }},
        {"menu: mixers", [] { form75().show(); click(*form75().Button4); }},
        {"closed scheme left open: Данные для расчета", [] { click(*form76().Button17); }},
        {"closed scheme left open: Отчет", [] { click(*form76().Button14); }},
        {"valves left open: Расчет", [] { click(*valves().Button1); }},
        {"valves left open: Отчет", [] { click(*valves().Button6); }},
        {"mixers left open: Расчет", [] { click(*form87().Button1); }},
        {"mixers left open: Отчет", [] { click(*form87().Button6); }},
        {"mixers left open: максимальной нагрузке",
         [] {
             form87().RadioButton4->userClick();
             form87().RadioButton3->userClick();
         }},
        {"Отчет", [] { click(*hotWater().Button6); }},
    };
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.input);
        TestProgram t;
        openMeteredHotWaterFor(t, sampleObject());
        TForm59& f = hotWater();
        addConsumers("50");
        ASSERT_TRUE(f.RadioButton2->userClick());
        click(*f.Button2);
        ASSERT_FALSE(f.Edit14->text().isEmpty());
        const QString load = f.Edit19->text();
        // Every measure opened from this calculation, and the menu left open.
        openMeasure(&TForm75::Button2);
        ASSERT_TRUE(form76().visible());
        openMeasure(&TForm75::Button3);
        ASSERT_TRUE(valves().visible());
        openMeasure(&TForm75::Button4);
        ASSERT_TRUE(form87().visible());
        ASSERT_EQ(form87().Edit23->text(), load);
        click(*f.Button7);
        ASSERT_TRUE(form75().visible());
        t.messages().clear();

        c.apply(t);
        t.messages().clear();
        if (c.emptiesAtOnce) {
            EXPECT_EQ(f.Edit14->text(), "");
            EXPECT_EQ(f.Edit6->text(), "");
            EXPECT_FALSE(f.Label23->visible());
        }
        for (const Handover& h : handovers) {
            SCOPED_TRACE(h.name);
            t.messages().clear();
            const QString valvesLoad = valves().Edit2->text();
            const QString valvesSaving = valves().Edit21->text();
            h.take();
            ASSERT_EQ(t.messages().texts().size(), 1) << t.messages().texts().join("|").toStdString();
            EXPECT_TRUE(refusedForCalculation(t.messages().last())) << t.messages().last().toStdString();
            EXPECT_FALSE(form80().visible());
            EXPECT_EQ(valves().Edit2->text(), valvesLoad);
            EXPECT_EQ(valves().Edit21->text(), valvesSaving);
            EXPECT_EQ(form87().Edit21->text(), "");
        }
        // The mixer's load of the old calculation is gone from its field.
        EXPECT_EQ(form87().Edit23->text(), "");
        // The sheet calculates every method from the inputs as they stand and leaves
        // the window calculated by them: the calculation it ends with stands.
        t.messages().clear();
        click(*f.Button9);
        EXPECT_TRUE(f.record().current()) << t.messages().texts().join("|").toStdString();

        // "Расчет" again: the measures take the calculation of the inputs as they
        // stand now.
        if (!f.visible())
            f.show();
        t.messages().clear();
        click(*f.Button2);
        ASSERT_TRUE(f.record().current()) << t.messages().texts().join("|").toStdString();
        const QString newLoad = f.Edit19->text();
        t.messages().clear();
        click(*f.Button7);
        if (f.calculation()->hasLoad) {
            ASSERT_TRUE(form75().visible()) << t.messages().texts().join("|").toStdString();
            click(*form75().Button3);
            EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
            EXPECT_EQ(valves().Edit2->text(), newLoad);
            EXPECT_EQ(pv().hourlyNonuniformityCoefficients[3], f.calculation()->coefficient);
        }
    }
}

// The block of flats' window calculated, "Мероприятия" left open and a measure window
// open; the object is deleted and "Создать объект" gives the next object the same
// number. Nothing of the deleted object's hot water reaches it: the menu, the measure
// left open and the hot-water window opened for the new object all refuse or show
// nothing, and no program-wide value keeps its load or metered heat.
TEST(HwsRecord, ADeletedObjectsCalculationReachesNoObjectOfItsNumber)
{
    TestProgram t;
    t.addObjectRow(2, QStringLiteral("Дом 2"));
    t.restart();
    openMeteredHotWaterFor(t, QStringLiteral("Дом 2"));
    TForm59& f = hotWater();
    click(*f.Button2);
    ASSERT_TRUE(f.record().current());
    openMeasure(&TForm75::Button3);
    ASSERT_TRUE(valves().visible());
    click(*f.Button7);
    ASSERT_TRUE(form75().visible());
    const QString days = valves().Edit1->text();
    ASSERT_FALSE(days.isEmpty());

    choose(*t.form1().ListBox1, QStringLiteral("Дом 2"));
    objects::deleteObject(2);
    EXPECT_EQ(f.Edit6->text(), "");
    EXPECT_EQ(f.Edit14->text(), "");
    EXPECT_EQ(pv().actualHwsHeat, 0);
    EXPECT_FALSE(f.calculation());

    // "Создать объект" "Другой дом": the largest number + 1, the deleted one's.
    t.messages().clear();
    click(*t.form1().N8);
    TForm61& create = program().form61();
    ASSERT_TRUE(create.visible());
    choose(*create.ComboBox1, "Бани");
    type(*create.Edit1, "Другой дом");
    type(*create.Edit2, "5000");
    click(*create.Button3);
    EXPECT_EQ(t.messages().texts(), QStringList{"объект сохранен"});
    choose(*t.form1().ListBox1, QStringLiteral("Другой дом"));
    ASSERT_EQ(DM->mainNom->asInteger(), 2);

    // The menu left open and the valve window left open take nothing.
    for (kv::Button* b : {form75().Button2, form75().Button3, form75().Button4}) {
        t.messages().clear();
        form75().show();
        click(*b);
        ASSERT_EQ(t.messages().texts().size(), 1);
        EXPECT_TRUE(refusedForCalculation(t.messages().last())) << t.messages().last().toStdString();
    }
    t.messages().clear();
    valves().show();
    click(*valves().Button1);
    ASSERT_EQ(t.messages().texts().size(), 1);
    EXPECT_TRUE(refusedForCalculation(t.messages().last())) << t.messages().last().toStdString();
    EXPECT_EQ(valves().Edit21->text(), "");

    // The hot-water window opened for the new object: no results, and its
    // "Мероприятия" asks for a calculation.
    if (form55().visible())
        leaveInputUnsaved(t);
    openInputFor(t, QStringLiteral("Другой дом"), false, true);
    click(*form55().Button3);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Edit1->text(), "");
    t.messages().clear();
    click(*f.Button7);
    EXPECT_EQ(t.messages().texts(), QStringList{"Произведите расчет"});
}

// Calculated by the mean heat flow without a consumer: the window says why no economy
// is shown. A consumer added then empties the results and that line with them (before,
// the red line stayed beside the new row and "Мероприятия" refused for its reason);
// "Расчет" again works from the consumer and the measures take it.
TEST(HwsRecord, AConsumerAddedAfterACalculationWithoutOneEndsItsLine)
{
    TestProgram t;
    openMeteredHotWaterFor(t, sampleObject());
    TForm59& f = hotWater();
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    ASSERT_TRUE(f.Label23->visible());
    EXPECT_TRUE(f.Label23->caption().contains("не введены потребители"));
    addConsumers("100");
    EXPECT_FALSE(f.Label23->visible());
    EXPECT_EQ(f.Edit14->text(), "");
    EXPECT_FALSE(f.calculation());
    t.messages().clear();
    click(*f.Button7);
    EXPECT_EQ(t.messages().texts(), QStringList{"Произведите расчет"});
    click(*f.Button2);
    EXPECT_FALSE(f.Label23->visible());
    EXPECT_NE(f.Edit14->text(), "");
    t.messages().clear();
    click(*f.Button7);
    click(*form75().Button3);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(valves().Edit2->text(), f.Edit19->text());
}

// Asking the record reads every consumer row; the row the user stands on stays the
// current one, so "Удалить запись в таблице" after a change of the days deletes the
// row chosen, not the first.
TEST(HwsRecord, AskingTheRecordKeepsTheConsumerRowChosen)
{
    TestProgram t;
    openMeteredHotWaterFor(t, sampleObject());
    TForm59& f = hotWater();
    addConsumers("50");
    addConsumers("70");
    click(*f.Button2);
    ASSERT_TRUE(f.record().current());
    ASSERT_TRUE(f.DBGrid1->userClickRow(1));
    type(*f.Edit17, "200"); // the record is asked, and ends
    EXPECT_FALSE(f.record().current());
    EXPECT_EQ(f.DBGrid1->currentRow(), 1);
    click(*f.Button5);
    ASSERT_EQ(DM->gvsd->recordCount(), 1);
    DM->gvsd->first();
    EXPECT_EQ(DM->gvsdKed->asFloat(), 50);
}

// ---- The measures' own calculations and steps ------------------------------------------

namespace {

TForm81& pumpCatalog() { return program().form81(); }
TForm83& valveCosts() { return program().form83(); }

// Every step of a measure done again, from the window as it stands, up to its report.
struct Measure {
    const char* name;
    kv::Button* TForm75::*opener;
    const char* document;
    std::function<void()> steps;   // every step before the report
    std::function<void()> report;  // "Отчет"
    std::function<QStringList()> results; // what its "Расчет" shows
};

void valveSteps()
{
    if (valveCosts().visible() && valveCosts().Edit7->text().isEmpty())
        type(*valveCosts().Edit7, "20000");
    TForm82& f = valves();
    click(*f.Button1);
    click(*f.Button4);
    ASSERT_TRUE(pumpCatalog().visible());
    click(*pumpCatalog().Button12);
    ASSERT_TRUE(f.pumpChosen);
    click(*f.Button5);
    TForm83& c = valveCosts();
    ASSERT_TRUE(c.visible());
    if (c.Edit7->text() == QLatin1String("0"))
        type(*c.Edit7, "20000");
    type(*c.Edit32, "1100");
    click(*c.Button1);
}

void mixerSteps()
{
    if (form88().visible() && form88().Edit19->text().isEmpty())
        type(*form88().Edit19, "6000");
    TForm87& f = form87();
    click(*f.Button1);
    chooseMixer();
    click(*f.Button5);
    TForm88& c = form88();
    ASSERT_TRUE(c.visible());
    if (c.Edit19->text() == QLatin1String("0"))
        type(*c.Edit19, "6000");
    type(*c.Edit32, "1000");
    click(*c.Button1);
}

void closedSchemeSteps()
{
    click(*form76().Button17);
    ASSERT_TRUE(form80().visible());
    click(*form80().Button1);
    click(*form80().Button2);
    exchangersAndPump();
    costs("1200", "20000", "100000");
}

std::vector<Measure> measures()
{
    return {
        {"Г1", &TForm75::Button2, "Doc/Мероприятие_G1.rtf", closedSchemeSteps, [] { click(*form76().Button14); },
         [] { return QStringList{form80().Edit7->text(), form80().Edit21->text()}; }},
        {"Г2", &TForm75::Button3, "Doc/Мероприятие_G2.rtf", valveSteps, [] { click(*valves().Button6); },
         [] { return QStringList{valves().Edit7->text(), valves().Edit21->text()}; }},
        {"Г3", &TForm75::Button4, "Doc/Мероприятие_G3.rtf", mixerSteps, [] { click(*form87().Button6); },
         [] { return QStringList{form87().Edit7->text(), form87().Edit21->text()}; }},
    };
}

struct MeasureInput {
    const char* measure;
    const char* input;
    std::function<void()> change;
    // What the change empties at once.
    std::function<QStringList()> emptied;
};

QStringList closedStage() { return {form76().Edit7->text(), form76().Edit8->text(), form76().Edit9->text()}; }

const MeasureInput kMeasureInputs[] = {
    // The closed scheme: the load of its window, the saving's own inputs, the plates of
    // the exchanger, the pump's lengths, the costs.
    {"Г1", "Расчетно-максимальная нагрузка ГВС", [] { type(*form76().Edit5, "0,2"); }, closedStage},
    {"Г1", "Фактическая тем-ра ГВС до изменения схемы",
     [] {
         click(*form76().Button17);
         type(*form80().Edit4, "62");
     },
     [] { return QStringList{form80().Edit7->text(), form80().Edit21->text()}; }},
    {"Г1", "Коэффициент неравномерного использования",
     [] {
         click(*form76().Button17);
         type(*form80().Edit3, "0,7");
     },
     [] { return QStringList{form80().Edit7->text(), form80().Edit21->text()}; }},
    {"Г1", "Кол-во пластин",
     [] {
         TForm76& f = form76();
         const bool two = f.ComboBox2->itemIndex() == 1;
         ASSERT_TRUE((two ? f.CheckBox4 : f.CheckBox1)->userClick());
         kv::Edit& plates = *(two ? f.Edit15 : f.Edit6);
         type(plates, kv::intToStr(kv::strToInt(plates.text()) + 2));
     },
     [] {
         TForm76& f = form76();
         return f.ComboBox2->itemIndex() == 1 ? QStringList{f.Edit16->text(), f.Edit28->text()} : closedStage();
     }},
    {"Г1", "Длина системы , м",
     [] {
         click(*form76().Button12);
         type(*form77().Edit1, "200");
     },
     [] { return QStringList{form77().pumpChosen() ? QStringLiteral("насос") : QString()}; }},
    {"Г1", "Проектирование (включая разработку МО, ПО)",
     [] {
         click(*form76().Button13);
         paste(*form78().Edit7, "");
     },
     [] { return QStringList{form78().Edit25->text()}; }},
    // The valves: the load (also the pump's duty), the saving's inputs, the costs.
    {"Г2", "Расчетно-максимальная нагрузка, Гкал/ч", [] { type(*valves().Edit23, "0,3"); },
     [] { return QStringList{valves().Edit7->text(), valves().Edit21->text(), valveCosts().Edit25->text()}; }},
    {"Г2", "Средняя тем-ра холодной воды в период отопления", [] { type(*valves().Edit6, "6"); },
     [] { return QStringList{valves().Edit7->text(), valves().Edit21->text()}; }},
    {"Г2", "Количество дней работы ГВС", [] { type(*valves().Edit1, "200"); },
     [] { return QStringList{valves().Edit7->text(), valves().Edit21->text()}; }},
    {"Г2", "Фактическая тем-ра ГВС до изменения схемы", [] { type(*valves().Edit4, "58"); },
     [] { return QStringList{valves().Edit7->text(), valves().Edit21->text()}; }},
    {"Г2", "Проектирование (включая разработку МО, ПО)",
     [] {
         click(*valves().Button5);
         paste(*valveCosts().Edit7, "");
     },
     [] { return QStringList{valveCosts().Edit25->text()}; }},
    {"Г2", "отопительный → годовое потребление", [] { ASSERT_TRUE(valves().RadioButton2->userClick()); },
     [] { return QStringList{valves().Edit7->text(), valves().Edit21->text()}; }},
    // The mixers: the load, the saving's inputs, the costs and another mixer chosen.
    {"Г3", "Расчетно-максимальная нагрузка", [] { type(*form87().Edit23, "0,3"); },
     [] { return QStringList{form87().Edit7->text(), form87().Edit21->text()}; }},
    {"Г3", "Температура смешанной воды", [] { type(*form87().Edit25, "38"); },
     [] { return QStringList{form87().Edit7->text(), form87().Edit21->text()}; }},
    {"Г3", "Количество дней работы ГВС", [] { type(*form87().Edit22, "200"); },
     [] { return QStringList{form87().Edit7->text(), form87().Edit21->text()}; }},
    {"Г3", "Фактическая цена смесителя",
     [] {
         chooseMixer();
         click(*form87().Button5);
         paste(*form88().Edit19, "");
     },
     [] { return QStringList{form88().Edit25->text()}; }},
    {"Г3", "Смеситель", [] { chooseMixer(1); }, [] { return QStringList{form88().Edit25->text()}; }},
};

} // namespace

// Each hot-water measure × each input of its own calculation and of its steps (the
// pump, the exchangers, the costs), changed after the report could be written: what
// the input gave is emptied at once, the report is refused and writes nothing; every
// step done again, the report goes on.
TEST(HwsRecord, EachMeasureInputChangedStopsItsReportUntilItsStepsAreDoneAgain)
{
    for (const Measure& m : measures()) {
        SCOPED_TRACE(m.name);
        TestProgram t;
        openMeteredHotWaterFor(t, sampleObject());
        TForm59& f = hotWater();
        addConsumers("50");
        ASSERT_TRUE(f.RadioButton2->userClick());
        click(*f.Button2);
        openMeasure(m.opener);
        // The valves for a load the pump catalog has pumps for.
        if (QString::fromUtf8(m.name) == QStringLiteral("Г2"))
            type(*valves().Edit23, "0,5");
        m.steps();
        t.messages().clear();
        m.report();
        ASSERT_TRUE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
        for (const MeasureInput& in : kMeasureInputs) {
            if (QString::fromUtf8(in.measure) != QString::fromUtf8(m.name))
                continue;
            SCOPED_TRACE(in.input);
            QFile::remove(t.path(m.document));
            in.change();
            for (const QString& shown : in.emptied())
                EXPECT_EQ(shown, "");
            t.messages().clear();
            m.report();
            EXPECT_FALSE(t.messages().empty());
            EXPECT_FALSE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
            // Every step again, from the inputs as they stand: the report goes on.
            m.steps();
            t.messages().clear();
            m.report();
            EXPECT_TRUE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
        }
    }
}

// The hot-water sections ("G", "G1", "G2", "G3") carry the mark of the object's stored
// hot-water figures they were made from: offered while those stand, and not once a
// consumer row is added (stored at once) — in the same run and after a restart.
TEST(HwsSections, NotOfferedOnceTheFiguresTheyWereMadeFromAreStoredOtherwise)
{
    TestProgram t;
    openMeteredHotWaterFor(t, sampleObject());
    click(*form55().Button9);
    ASSERT_FALSE(form55().unsaved(TForm55::Group::HotWater)) << t.messages().texts().join("|").toStdString();
    TForm59& f = hotWater();
    addConsumers("50");
    ASSERT_TRUE(f.RadioButton2->userClick());
    click(*f.Button2);
    t.messages().clear();
    click(*f.Button6);
    ASSERT_TRUE(QFileInfo::exists(t.path("form/G.rtf"))) << t.messages().texts().join("|").toStdString();
    for (const Measure& m : measures()) {
        SCOPED_TRACE(m.name);
        openMeasure(m.opener);
        if (QString::fromUtf8(m.name) == QStringLiteral("Г2"))
            type(*valves().Edit23, "0,5");
        m.steps();
        t.messages().clear();
        m.report();
        ASSERT_TRUE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
    }
    const QStringList codes{"G", "G1", "G2", "G3"};
    for (const QString& code : codes)
        EXPECT_EQ(sectionStanding(code), SectionStanding::Own) << code.toStdString();
    addConsumers("70");
    for (const QString& code : codes)
        EXPECT_EQ(sectionStanding(code), SectionStanding::FiguresChanged) << code.toStdString();
    t.restart();
    choose(*t.form1().ListBox1, sampleObject());
    for (const QString& code : codes) {
        EXPECT_EQ(sectionStanding(code), SectionStanding::FiguresChanged) << code.toStdString();
        EXPECT_FALSE(sectionOfChosenObject(code)) << code.toStdString();
    }

    // Made again from the consumers stored now: offered again, also after a restart.
    openMeteredHotWaterFor(t, sampleObject());
    click(*form55().Button9);
    TForm59& g = hotWater();
    ASSERT_TRUE(g.RadioButton2->userClick());
    click(*g.Button2);
    t.messages().clear();
    click(*g.Button6);
    EXPECT_EQ(sectionStanding("G"), SectionStanding::Own) << t.messages().texts().join("|").toStdString();
    for (const Measure& m : measures()) {
        SCOPED_TRACE(m.name);
        openMeasure(m.opener);
        if (QString::fromUtf8(m.name) == QStringLiteral("Г2"))
            type(*valves().Edit23, "0,5");
        m.steps();
        t.messages().clear();
        m.report();
        EXPECT_EQ(sectionStanding(m.name == std::string("Г1") ? "G1" : m.name == std::string("Г2") ? "G2" : "G3"),
                  SectionStanding::Own)
            << t.messages().texts().join("|").toStdString();
    }
    t.restart();
    choose(*t.form1().ListBox1, sampleObject());
    for (const QString& code : codes)
        EXPECT_TRUE(sectionOfChosenObject(code)) << code.toStdString();
}

// Each hot-water measure with every step done and its report written; the load then
// retyped (for the valves 0,5 → 2 Gcal/h, after the pump was chosen for 11,66 m³/h):
// the saving the window showed goes at once, and "Отчет" is refused naming the load
// and the window — before, the document printed the saving of the first load beside
// the circulation flow of the second and the pump of the first. Every step done
// again for the new load, the report goes on.
TEST(HwsRecord, TheLoadRetypedAfterEveryStepStopsTheReportNamingIt)
{
    struct Load {
        const char* measure;
        const char* taker;
        const char* input;
        std::function<void()> retype;
        std::function<QString()> saving;
        // A load the steps can be done for again (the catalog has no pump for 2 Gcal/h).
        std::function<void()> another = [] {};
    };
    const Load loads[] = {
        {"Г1", "Мероприятие «Организация системы ГВС по закрытой схеме»", "Расчетно-максимальная нагрузка ГВС",
         [] { type(*form76().Edit5, "0,2"); }, [] { return form80().Edit21->text(); }},
        {"Г2", "Мероприятие «Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением»",
         "Расчетно-максимальная нагрузка, Гкал/ч", [] { type(*valves().Edit23, "2"); },
         [] { return valves().Edit21->text(); }, [] { type(*valves().Edit23, "0,4"); }},
        {"Г3", "Мероприятие «Установка инфракрасных сенсорных смесителей»",
         "Расчетно-максимальная нагрузка, Гкал/ч",
         [] { type(*form87().Edit23, "0,3"); }, [] { return form87().Edit21->text(); }},
    };
    const std::vector<Measure> all = measures();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Measure& m = all[i];
        const Load& l = loads[i];
        SCOPED_TRACE(m.name);
        ASSERT_STREQ(l.measure, m.name);
        TestProgram t;
        openMeteredHotWaterFor(t, sampleObject());
        addConsumers("50");
        ASSERT_TRUE(hotWater().RadioButton2->userClick());
        click(*hotWater().Button2);
        openMeasure(m.opener);
        const bool g2 = QString::fromUtf8(m.name) == QStringLiteral("Г2");
        if (g2)
            type(*valves().Edit23, "0,5");
        m.steps();
        if (g2) {
            EXPECT_EQ(pumpCatalog().Edit1->text(), "11,66");
        }
        const QString saving = l.saving();
        ASSERT_FALSE(saving.isEmpty());
        t.messages().clear();
        m.report();
        ASSERT_TRUE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
        QFile::remove(t.path(m.document));

        l.retype();
        EXPECT_EQ(l.saving(), "");
        t.messages().clear();
        m.report();
        ASSERT_EQ(t.messages().texts().size(), 1) << t.messages().texts().join("|").toStdString();
        const QString refusal = t.messages().last();
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(l.taker) + ": после «")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("изменены исходные данные: «")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("«%1»").arg(QString::fromUtf8(l.input)))) << refusal.toStdString();
        EXPECT_FALSE(QFileInfo::exists(t.path(m.document)));
        // Asked again, the same answer: the refusal changes nothing.
        t.messages().clear();
        m.report();
        EXPECT_EQ(t.messages().texts(), QStringList{refusal});

        l.another();
        m.steps();
        EXPECT_NE(l.saving(), "");
        EXPECT_NE(l.saving(), saving);
        t.messages().clear();
        m.report();
        EXPECT_TRUE(QFileInfo::exists(t.path(m.document))) << t.messages().texts().join("|").toStdString();
    }
}

// The valves calculated and the pump chosen at 0,5 Gcal/h, the load retyped as 2 and
// the report refused; every step done again at 0,4 Gcal/h: the document, read back
// through LibreOffice, prints the saving and the circulation flow of 0,4 only —
// nothing of the first load's saving or of the flows of 0,5 and 2.
TEST(HwsRecord, TheValvesDocumentOfTheLoadRetypedPrintsThatLoadOnly)
{
    TestProgram t;
    openMeteredHotWaterFor(t, sampleObject());
    addConsumers("50");
    ASSERT_TRUE(hotWater().RadioButton2->userClick());
    click(*hotWater().Button2);
    openMeasure(&TForm75::Button3);
    type(*valves().Edit23, "0,5");
    valveSteps();
    const QString firstSaving = valves().Edit21->text();
    const QString firstFlow = pumpCatalog().Edit1->text();
    ASSERT_EQ(firstFlow, "11,66");
    type(*valves().Edit23, "2");
    t.messages().clear();
    click(*valves().Button6);
    ASSERT_FALSE(t.messages().empty());
    ASSERT_FALSE(QFileInfo::exists(t.path("Doc/Мероприятие_G2.rtf")));

    type(*valves().Edit23, "0,4");
    valveSteps();
    const QString saving = valves().Edit21->text();
    const QString flow = pumpCatalog().Edit1->text();
    t.messages().clear();
    click(*valves().Button6);
    ASSERT_TRUE(QFileInfo::exists(t.path("Doc/Мероприятие_G2.rtf"))) << t.messages().texts().join("|").toStdString();
    if (officeConverter().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir out;
    const QString pdf = convertDocument(t.path("Doc/Мероприятие_G2.rtf"), out.path());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    // KV_REPORT_PDFS names a folder to keep the PDF in, for looking at the pages.
    if (const QString keep = qEnvironmentVariable("KV_REPORT_PDFS"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + "/Мероприятие_G2.pdf");
        QFile::copy(pdf, keep + "/Мероприятие_G2.pdf");
    }
    EXPECT_TRUE(read.contains("Расход циркуляции " + flow + " м³/ч")) << read.toStdString();
    EXPECT_TRUE(read.contains("всего " + saving + " Гкал")) << read.toStdString();
    EXPECT_FALSE(read.contains("всего " + firstSaving + " Гкал")) << read.toStdString();
    EXPECT_FALSE(read.contains(firstFlow)) << read.toStdString();
    EXPECT_FALSE(read.contains("46,66")) << read.toStdString();
}
