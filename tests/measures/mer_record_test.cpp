// The measures list hands its savings on only while they are the savings of the inputs
// as they stand: every input its "Расчет" reads, changed after "Расчет", makes "Далее"
// refuse naming the window and its "Расчет" and closes the energy balance window (the
// balance table keeps what "Расчет" wrote: a keystroke writes nothing); a new
// "Расчет" then hands on the savings of the new inputs, never the old ones. Walked on
// the sample school through the building calculation, then through the doors beside
// it: another object, a deletion, a restart.
#include "app/morvu.h"
#include "app/udal.h"
#include "envelope/wizard.h"
#include "measures/gr2.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/mer.h"
#include "measures/mr2.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kWindow = "Составление энергосберегающих мероприятий";
QString changedAfter(const QString& names)
{
    return "Технико-экономический расчет: после «Расчет» в окне «" + kWindow + "» изменены исходные данные: " + names +
           ".\rНажмите «Расчет» в окне «" + kWindow + "»";
}

void setTick(kv::CheckBox& box, bool on)
{
    if (box.checked() != on) {
        ASSERT_TRUE(box.userClick()) << box.name().toStdString();
    }
}

int balanceRows()
{
    int n = 0;
    kv::Table& ddm = *DM->ddm;
    for (ddm.first(); !ddm.eof(); ddm.next())
        ++n;
    return n;
}

// The balance table as stored: a line a measure, name and the four figures.
QStringList balanceTable()
{
    kv::Query q(DM->database());
    q.addSql("select Nom, Nam, Nor, Fak, Nop, Fap from ddm order by Nom");
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << QStringList{q.asString("Nom"), q.asString("Nam"), q.asString("Nor"), q.asString("Fak"),
                           q.asString("Nop"), q.asString("Fap")}
                   .join('|');
    return out;
}

// The savings of measures 1 … 7 as they stand, for comparison.
std::vector<double> savings()
{
    const TMeasureSavings& s = pv().measureSavings;
    return {s.insulation, s.windowReplacement, s.heatPointAutomation, s.facadeRegulation,
            s.dutyHeating, s.thermostats, s.reflectiveFilm};
}

// The figures of the earlier steps the savings are made from, as the walk left them.
struct StepFigures {
    double p1, p2, p3, q, ti, tm, z, si, sw;
    static StepFigures now()
    {
        const ProgramValues& v = pv();
        return {v.excessUsePercentP1, v.excessUsePercentP2,    v.excessUsePercentP3,
                v.annualHeatConsumption, v.indoorDesignTemp, v.periodMeanOutdoorTemp,
                v.heatingPeriodDays,     v.insulationSavingPercent, v.windowSavingPercent};
    }
    void put() const
    {
        ProgramValues& v = pv();
        v.excessUsePercentP1 = p1;
        v.excessUsePercentP2 = p2;
        v.excessUsePercentP3 = p3;
        v.annualHeatConsumption = q;
        v.indoorDesignTemp = ti;
        v.periodMeanOutdoorTemp = tm;
        v.heatingPeriodDays = z;
        v.insulationSavingPercent = si;
        v.windowSavingPercent = sw;
    }
};

class MeasuresRecord : public ::testing::Test {
public:
    void SetUp() override
    {
        walkToMeasuresList(p);
        ASSERT_TRUE(f.visible()) << p.messages().texts().join("|").toStdString();
        figures = StepFigures::now();
    }

    // Measures 3, 5, 6 and 7 with their inputs, and "Расчет".
    void calculateBase()
    {
        figures.put();
        setTick(*f.CheckBox1, false);
        setTick(*f.CheckBox8, false);
        setTick(*f.CheckBox2, true);
        setTick(*f.CheckBox3, false);
        setTick(*f.CheckBox4, true);
        setTick(*f.CheckBox5, true);
        setTick(*f.CheckBox6, true);
        type(*f.Edit5, "1800");
        type(*f.Edit6, "12");
        type(*f.Edit8, "0,9");
        choose(*f.ComboBox2, "конвектор без кожуха");
        type(*f.Edit7, "0,6");
        click(*f.Button2);
        ASSERT_GT(balanceRows(), 0);
        p.messages().clear();
    }

    // "Далее", then back from the technical-economic window when it opened.
    bool next()
    {
        click(*f.Button8);
        const bool went = teo.visible();
        if (went)
            click(*teo.Button1); // "Назад"
        return went;
    }

    TestProgram p;
    TForm12& f = p.program().form12();
    TForm15& teo = p.program().form15();
    StepFigures figures{};
};

} // namespace

TEST_F(MeasuresRecord, EachInputChangedAfterCalculationIsRefusedUntilCalculatedAgain)
{
    struct Case {
        const char* what;
        std::function<void(MeasuresRecord&)> change;
        int row;       // the measure whose saving the change moves (0: none of them)
        QString named; // the input the refusal names
    };
    const std::vector<Case> cases{
        {"thermostats' coefficient 0,9 → 0,5", [](MeasuresRecord& t) { type(*t.f.Edit8, "0,5"); }, 6,
         "«коэффициент использования тепловой энергии ОП»"},
        {"set-back 12 → 16 °C", [](MeasuresRecord& t) { type(*t.f.Edit6, "16"); }, 5,
         "«Фактическая температура снижения»"},
        {"hours of occupancy", [](MeasuresRecord& t) { type(*t.f.Edit5, "2400"); }, 5,
         "«Количество часов пребывания людей в здании в отопительный период»"},
        {"device type", [](MeasuresRecord& t) { choose(*t.f.ComboBox2, "стальной панельный радиатор"); }, 7,
         "«Тип отопительных приборов»"},
        {"share of the devices", [](MeasuresRecord& t) { type(*t.f.Edit7, "0,3"); }, 7,
         "«доля ОП от общего кол-ва установленных приборов»"},
        {"facade regulation ticked", [](MeasuresRecord& t) { setTick(*t.f.CheckBox3, true); }, 4,
         "«4. Пофасадное регулирование»"},
        // Without any weather regulation the thermostats save more.
        {"automation unticked", [](MeasuresRecord& t) { setTick(*t.f.CheckBox2, false); }, 6,
         "«6. Установка терморегуляторов на ОП»"},
        {"excess heat use of the monthly analysis",
         [](MeasuresRecord&) { pv().excessUsePercentP3 += 3; }, 3,
         "«Перерасход тепловой энергии по месяцам, %»"},
        {"heating period", [](MeasuresRecord&) { pv().heatingPeriodDays -= 10; }, 5,
         "«Температуры и продолжительность отопительного периода»"},
        {"annual consumption of the balance", [](MeasuresRecord&) { pv().annualHeatConsumption += 100; }, 0,
         "«Годовое потребление тепловой энергии»"},
    };
    TForm13& chart = p.program().form13();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calculateBase();
        ASSERT_TRUE(next()) << p.messages().texts().join("|").toStdString();
        const std::vector<double> before = savings();
        click(*f.Button3); // "Диаграмма"
        ASSERT_TRUE(chart.visible());
        const QStringList calculated = balanceTable();

        c.change(*this);
        p.messages().clear();
        EXPECT_FALSE(next());
        EXPECT_EQ(p.messages().texts(), QStringList{changedAfter(c.named)});
        EXPECT_TRUE(f.visible());
        // The balance of the old savings is no longer shown; the table holds what
        // "Расчет" wrote.
        EXPECT_FALSE(chart.visible());
        EXPECT_EQ(balanceTable(), calculated);
        // Nor does "Диаграмма" show it.
        p.messages().clear();
        click(*f.Button3);
        EXPECT_FALSE(p.program().form13().visible());
        EXPECT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().contains("«Расчет»"));

        // "Расчет": the savings of the new inputs go on.
        click(*f.Button2);
        if (c.row > 0) {
            EXPECT_NE(savings()[std::size_t(c.row - 1)], before[std::size_t(c.row - 1)]);
        }
        EXPECT_GT(balanceRows(), 0);
        p.messages().clear();
        EXPECT_TRUE(next()) << p.messages().texts().join("|").toStdString();
    }
    figures.put();
}

// The technical-economic window takes the thermostats' saving of the coefficient the
// list shows: at 0,5 after "Расчет", never the 0,9 of the calculation before.
TEST_F(MeasuresRecord, TheNextStepTakesTheSavingOfTheCoefficientShown)
{
    calculateBase();
    click(*f.Button8);
    ASSERT_TRUE(teo.visible());
    const QString at09 = teo.row(6).heat->text();
    click(*teo.Button1);
    type(*f.Edit8, "0,5");
    click(*f.Button8);
    EXPECT_FALSE(teo.visible());
    click(*f.Button2);
    click(*f.Button8);
    ASSERT_TRUE(teo.visible());
    const double ratio = kv::strToFloat(teo.row(6).heat->text()) / kv::strToFloat(at09);
    EXPECT_NEAR(ratio, 0.5 / 0.9, 0.02) << at09.toStdString() << " → " << teo.row(6).heat->text().toStdString();
}

// Changes that move no saving handed on need no new "Расчет".
TEST_F(MeasuresRecord, ChangesThatMoveNoSavingHandedOnGoThrough)
{
    struct Case {
        const char* what;
        std::function<void(MeasuresRecord&)> change;
    };
    const std::vector<Case> cases{
        {"film unticked: its saving is not taken on", [](MeasuresRecord& t) { setTick(*t.f.CheckBox6, false); }},
        {"the same set-back typed again", [](MeasuresRecord& t) { type(*t.f.Edit6, "12"); }},
        {"the set-back changed and typed back", [](MeasuresRecord& t) {
             type(*t.f.Edit6, "16");
             type(*t.f.Edit6, "12");
         }},
        {"household heat gains: no saving is made from them",
         [](MeasuresRecord& t) { type(*t.f.Edit1, "25"); }},
        {"standby heating unticked and ticked again", [](MeasuresRecord& t) {
             setTick(*t.f.CheckBox4, false);
             setTick(*t.f.CheckBox4, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calculateBase();
        const QStringList calculated = balanceTable();
        c.change(*this);
        // A tick or a keystroke writes nothing: the table stands as calculated.
        EXPECT_EQ(balanceTable(), calculated);
        p.messages().clear();
        EXPECT_TRUE(next()) << p.messages().texts().join("|").toStdString();
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    }
    EXPECT_EQ(pv().teoRowSelected[7], 1.0);
    setTick(*f.CheckBox6, false);
    EXPECT_TRUE(next());
    EXPECT_EQ(pv().teoRowSelected[7], 0.0);

    // A saving the efficiency-coefficient window gives a measure ticked since "Расчет"
    // stands for it; so do the savings "Изменить экономию" stores.
    calculateBase();
    setTick(*f.CheckBox3, true);
    ASSERT_TRUE(f.Label4->userClick());
    TForm47& c = p.program().form47();
    ASSERT_TRUE(c.visible());
    ASSERT_TRUE(c.CheckBox2->userClick());
    click(*c.Button1);
    click(*c.Button2);
    ASSERT_EQ(pv().facadeSavingCorrected, 1);
    // The balance shows the corrected saving beside the others.
    {
        bool facade = false;
        kv::Table& ddm = *DM->ddm;
        for (ddm.first(); !ddm.eof(); ddm.next())
            if (DM->ddmNam->asString() == "Пофасадное регулирование")
                facade = DM->ddmNop->asFloat() > 0;
        EXPECT_TRUE(facade);
    }
    // The thermostats' saving was made beside the automation's weather regulation: the
    // facade regulation ticked beside it moves nothing of it.
    EXPECT_TRUE(next()) << p.messages().texts().join("|").toStdString();

    calculateBase();
    type(*f.Edit6, "16");
    click(*f.Button11);
    click(*p.program().form17().Button2); // "Сохранить" the savings shown
    click(*p.program().form17().Button1);
    p.messages().clear();
    EXPECT_TRUE(next()) << p.messages().texts().join("|").toStdString();

    // A user-named measure stored: no new "Расчет" is due, the balance shows it.
    const int rows = balanceRows();
    ASSERT_TRUE(f.Label13->userClick());
    TForm23& named = p.program().form23();
    ASSERT_TRUE(named.CheckBox1->userClick());
    type(*named.Edit1, "Промывка системы отопления");
    type(*named.Edit6, "4");
    click(*named.Button1);
    EXPECT_EQ(balanceRows(), rows + 1);
    p.messages().clear();
    EXPECT_TRUE(next()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(pv().teoRowSelected[8], 1.0);
}

// A keystroke after "Расчет" changes what the screen shows, never the database: the
// balance window goes while it would show the savings of other inputs (or of measures
// ticked otherwise), and the table keeps what "Расчет" wrote until "Расчет" or
// "Диаграмма" builds it again.
TEST_F(MeasuresRecord, AKeystrokeWritesNothingAndTheBalanceWindowGoes)
{
    calculateBase();
    TForm13& chart = p.program().form13();
    click(*f.Button3); // "Диаграмма"
    ASSERT_TRUE(chart.visible());
    const QStringList calculated = balanceTable();
    ASSERT_EQ(calculated.size(), 4);
    {
        CommitCounter commits;
        type(*f.Edit6, "16"); // the set-back, key by key
        EXPECT_FALSE(chart.visible());
        type(*f.Edit6, "12"); // as calculated again
        EXPECT_FALSE(chart.visible());
        choose(*f.ComboBox2, "стальной панельный радиатор");
        choose(*f.ComboBox2, "конвектор без кожуха");
        EXPECT_EQ(commits.count(), 0);
    }
    EXPECT_EQ(balanceTable(), calculated);

    // Shown again, the balance is that of the inputs as they stand.
    click(*f.Button3);
    EXPECT_TRUE(chart.visible());
    EXPECT_EQ(balanceTable(), calculated);
    // A measure unticked: the window shown no longer fits the ticks and goes; nothing
    // is written until "Диаграмма" builds the balance of the ticked measures.
    {
        CommitCounter commits;
        setTick(*f.CheckBox6, false);
        EXPECT_FALSE(chart.visible());
        EXPECT_EQ(commits.count(), 0);
    }
    EXPECT_EQ(balanceTable(), calculated);
    click(*f.Button3);
    EXPECT_TRUE(chart.visible());
    EXPECT_EQ(balanceTable(), calculated.mid(0, 3));

    // A changed input keeps the window from being shown; "Расчет" writes the new balance.
    type(*f.Edit6, "16");
    p.messages().clear();
    click(*f.Button3);
    EXPECT_FALSE(chart.visible());
    EXPECT_EQ(p.messages().texts().size(), 1);
    EXPECT_EQ(balanceTable(), calculated.mid(0, 3));
    click(*f.Button2); // "Расчет"
    EXPECT_NE(balanceTable(), calculated.mid(0, 3));
    EXPECT_EQ(balanceTable().size(), 3);
}

// Another object, a deletion, a restart: a calculation is handed on only for the
// object it was made for.
TEST_F(MeasuresRecord, AnotherObjectADeletionAndARestart)
{
    calculateBase();
    ASSERT_TRUE(next());
    // A copy of the school becomes the current object: the school's list closes.
    // Were it open for the copy, it would still hand on nothing calculated for the
    // school.
    p.messages().answer(kv::Answer::No); // the school's steps hold what is not saved
    click(*p.form1().N29);
    EXPECT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_FALSE(f.visible());
    {
        const kv::OwnerScope road = p.form1().selectedObjectScope();
        f.show();
    }
    p.messages().clear();
    EXPECT_FALSE(next());
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("выполнен для другого объекта")) << p.messages().last().toStdString();
    // Nor does the list calculate the copy's savings from the school's building
    // calculation: its first step is named, whose "Далее" is due for the copy.
    p.messages().clear();
    click(*f.Button2);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Расчет: «Далее» окна «Выбор параметров микроклимата» выполнен для "
                                               "другого объекта"))
        << p.messages().last().toStdString();
    p.messages().clear();
    EXPECT_FALSE(next());

    // The copy deleted: its windows close and nothing calculated for it stands.
    click(*p.form1().N11);
    ASSERT_TRUE(p.program().form18().visible());
    click(*p.program().form18().Button2); // "ДА"
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(f.calculation().recorded());
    EXPECT_EQ(balanceRows(), 0);

    // A restart: the stored school is calculated again on its way into the list.
    p.restart();
    p.messages().clear();
    walkToMeasuresList(p);
    TForm12& again = p.program().form12();
    ASSERT_TRUE(again.visible());
    p.messages().clear();
    click(*again.Button8);
    EXPECT_TRUE(p.program().form15().visible()) << p.messages().texts().join("|").toStdString();
}
