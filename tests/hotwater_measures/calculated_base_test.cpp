// The hot-water measures work on what the hot-water window calculated, on a block of
// flats in Казань and a school in Новосибирск: a method switched to after "Расчет"
// (the results emptied, nothing calculated) is not the measures' base; a method that
// had nothing to work from is said, not handed over as a load of 0; the valve
// document's saving is the window's one figure; the pump search says what it could
// not find.
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/heating/heating_support.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/mixer_support.h"

#include <QFileInfo>

using namespace kvtest;

namespace {

struct Building {
    const char* name;
    const char* region;
    const char* city;
    const char* load;     // the hot-water design load typed in the input window, Gcal/h
    const char* consumer; // the consumer type of the mean heat flow
    const char* units;    // its number of units
    const char* flow;     // the valve pump's duty flow, m³/h
    bool pumpListed;      // a pump of the catalog meets the criteria at that duty
};

const Building kBuildings[] = {
    {"block of flats", "Республика Татарстан", "Казань", "0,12", "Жилые дома квартирного типа", "100", "2,8", true},
    {"school", "Новосибирская область", "Новосибирск", "0,0137",
     "Общеобразовательные школы с душевыми при гимнастических залах и столовыми", "600", "0,32", false},
};

TForm59& hotWater() { return program().form59(); }
TForm82& valves() { return program().form82(); }
TForm81& pumps() { return program().form81(); }

// The audited year of the building metered over nine whole months, its hot-water
// design load typed, the hot-water window opened by the input window.
void openHotWaterOf(TestProgram& t, const Building& b)
{
    openInput(t, false, true);
    TForm55& in = form55();
    click(*in.Button2);
    TForm56& archive = form56();
    choose(*archive.ComboBox1, QString::fromUtf8(b.region));
    choose(*archive.ComboBox2, QString::fromUtf8(b.city));
    choose(*archive.ComboBox3, "2010");
    click(*archive.Button2);
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, QString::fromUtf8(b.load));
    in.Edit19->setText("0,33");
    in.Edit62->setText("0,05");
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText("10");
        in.seasonTonnes[i]->setText("150");
    }
    click(*in.Button3);
    ASSERT_TRUE(hotWater().visible());
}

void addConsumers(const Building& b)
{
    TForm59& f = hotWater();
    choose(*f.ComboBox1, QString::fromUtf8(b.consumer));
    type(*f.Edit4, QString::fromUtf8(b.units));
    click(*f.Button3);
}

// "Подбор насоса" of the valve window; when the criteria list no pump, the whole
// catalog under "Показать" and its first pump; "Выбор".
void choosePumpOfTheDuty(TestProgram& t, const Building& b)
{
    t.messages().clear();
    click(*valves().Button4);
    ASSERT_TRUE(pumps().visible());
    EXPECT_EQ(pumps().Edit1->text(), QString::fromUtf8(b.flow));
    if (!b.pumpListed) {
        EXPECT_EQ(pumps().ComboBox3->items().size(), 0);
        ASSERT_EQ(t.messages().texts().size(), 1);
        choose(*pumps().ComboBox2, "все типы насосов");
        // The whole catalog is listed, each pump saying whether it gives the duty:
        // the first does not, and "Выбор" of it asks, saying why; "Нет" keeps none.
        const QString first = pumps().ComboBox3->items().value(0);
        EXPECT_TRUE(first.endsWith(" — не дает напор 4,5 м")) << first.toStdString();
        t.messages().clear();
        t.messages().answer(kv::Answer::No);
        click(*pumps().Button12);
        ASSERT_EQ(t.messages().texts().size(), 1);
        EXPECT_TRUE(t.messages().last().startsWith("Насос " + first.section(" — ", 0, 0)
                                                   + " не обеспечивает напор 4,5 м при расходе "
                                                   + QString::fromUtf8(b.flow) + " м³/ч: "))
            << t.messages().last().toStdString();
        EXPECT_FALSE(valves().pumpChosen);
        EXPECT_TRUE(pumps().visible());
        // One that gives it is chosen without a question.
        const QStringList items = pumps().ComboBox3->items();
        const auto giving = std::find_if(items.begin(), items.end(),
                                         [](const QString& i) { return i.endsWith(" — дает напор 4,5 м"); });
        ASSERT_NE(giving, items.end());
        choose(*pumps().ComboBox3, *giving);
        t.messages().clear();
    }
    ASSERT_GT(pumps().ComboBox3->items().size(), 0);
    click(*pumps().Button12);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    ASSERT_TRUE(valves().pumpChosen);
}

} // namespace

// "Расчет" by the design load, "Мероприятия" (the menu stays open), then the mean heat
// flow selected: the results are emptied, nothing is calculated by it, and the menu
// hands nothing on. Calculated again by the design load, each measure takes its
// method, load and coefficient, and the valve document names that method: never the
// mean-flow load the window showed, "методом «по среднему тепловому потоку»".
TEST(HwsCalculatedBase, AMethodSelectedAfterTheCalculationIsNotTheMeasuresBase)
{
    for (const Building& b : kBuildings) {
        SCOPED_TRACE(b.name);
        TestProgram t;
        openHotWaterOf(t, b);
        addConsumers(b);
        TForm59& f = hotWater();
        TForm75& menu = form75();
        ASSERT_TRUE(f.RadioButton1->userClick());
        ProgramValues& v = pv();
        v.hourlyNonuniformityCoefficients[1] = 3; // the mean flow's own coefficient differs

        struct Measure {
            kv::Button* button;
            kv::Form* window;
            std::function<QString()> load;
            std::function<gvs::MeasureBase()> handed;
        } measures[] = {
            {menu.Button2, &form76(), [] { return form76().Edit5->text(); }, [] { return form76().handedBase; }},
            {menu.Button4, &form87(), [] { return form87().Edit23->text(); }, [] { return form87().handedBase; }},
            {menu.Button3, &valves(), [] { return valves().Edit23->text(); }, [] { return valves().handedBase; }},
        };
        for (const Measure& m : measures) {
            SCOPED_TRACE(m.window->caption().toStdString());
            ASSERT_TRUE(f.RadioButton1->userClick());
            click(*f.Button2);
            const QString designLoad = f.Edit19->text();
            EXPECT_EQ(designLoad, QString::fromUtf8(b.load));
            click(*f.Button7);
            ASSERT_TRUE(menu.visible());
            ASSERT_TRUE(f.RadioButton2->userClick());
            ASSERT_TRUE(f.Edit1->text().isEmpty());
            ASSERT_NE(f.Edit19->text(), designLoad);
            // The method is an input of "Расчет": the menu left open hands nothing on.
            t.messages().clear();
            click(*m.button);
            ASSERT_EQ(t.messages().texts().size(), 1);
            EXPECT_TRUE(t.messages().last().contains(
                "после «Расчет» в окне «Расчет системы ГВС» изменены исходные данные: «по расчетно-максимальной нагрузке»"))
                << t.messages().last().toStdString();
            EXPECT_FALSE(m.window->visible());
            // Back on the design load and calculated: the measure takes that.
            ASSERT_TRUE(f.RadioButton1->userClick());
            click(*f.Button2);
            click(*f.Button7);
            ASSERT_TRUE(menu.visible());
            t.messages().clear();
            click(*m.button);
            ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
            ASSERT_TRUE(m.window->visible());
            EXPECT_EQ(m.load(), designLoad);
            EXPECT_EQ(m.handed().method, gvs::kByDesignMax);
            EXPECT_EQ(v.hourlyNonuniformityCoefficients[3], v.hourlyNonuniformityCoefficients[0]);
            if (m.window != &valves())
                m.window->close();
        }

        // The valve document: the design load's method, and one saving figure.
        TForm82& g2 = valves();
        click(*g2.Button1);
        ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        const QString saving = g2.Edit21->text();
        choosePumpOfTheDuty(t, b);
        click(*g2.Button5);
        TForm83& costs = program().form83();
        type(*costs.Edit7, "20000");
        type(*costs.Edit12, "60000");
        type(*costs.Edit32, "1450");
        click(*costs.Button1);
        t.messages().clear();
        click(*g2.Button6);
        ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        const QString text = kv::RtfDocument::load(t.path("Doc/Мероприятие_G2.rtf")).plainText();
        EXPECT_TRUE(text.contains("методом «по расчетно-максимальной нагрузке»")) << text.toStdString();
        EXPECT_FALSE(text.contains("по среднему тепловому потоку")) << text.toStdString();
        EXPECT_TRUE(text.contains("Расчетно-максимальная нагрузка, Гкал/ч\t" + QString::fromUtf8(b.load)))
            << text.toStdString();
        // The window's "Расчетная экономия", the document's total, its money and the
        // payback's saving are one figure.
        EXPECT_TRUE(text.contains("всего " + saving + " Гкал в год")) << saving.toStdString() << "\n"
                                                                     << text.toStdString();
        const double s = kv::strToFloat(saving);
        EXPECT_TRUE(text.contains("экономия составит " + kv::floatToStr(kv::roundExt(s * 1450, 0)) + " руб."))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Экономия тепловой энергии: " + saving + " Гкал в год")) << text.toStdString();
        EXPECT_EQ(pv().valveSaving.paybackSaving, s);
        EXPECT_TRUE(text.contains("Выбран насос " + costs.Label10->caption() + " стоимостью 60000 руб.\n"))
            << text.toStdString();
        EXPECT_FALSE(text.contains("..")) << text.toStdString();
        g2.close();
    }
}

// The mean heat flow without a consumer: "Расчет" shows no economy and says why, and
// the measures say the method was not calculated, from "Мероприятия" and from a menu
// left open since an earlier calculation (before, the valves opened with a load of 0
// and "Расчет" there answered "Расчетно-максимальная нагрузка должна быть больше
// нуля" while the input window held a load; the window showed the whole metered use
// as its economy).
TEST(HwsCalculatedBase, AMethodWithNothingToWorkFromIsSaidNotHandedOver)
{
    for (const Building& b : kBuildings) {
        SCOPED_TRACE(b.name);
        TestProgram t;
        openHotWaterOf(t, b);
        TForm59& f = hotWater();
        TForm75& menu = form75();
        const QString refusal = TForm59::methodNotCalculated(gvs::kByMeanFlow)
                                + "\rМероприятия рассчитываются от нагрузки этого метода: введите его данные или "
                                  "выберите другой метод и нажмите «Расчет»";
        EXPECT_EQ(TForm59::methodNotCalculated(gvs::kByMeanFlow),
                  "Метод «по среднему тепловому потоку» не рассчитан: не введены потребители");

        click(*f.Button2);
        click(*f.Button7);
        ASSERT_TRUE(menu.visible());
        ASSERT_TRUE(f.RadioButton2->userClick());
        click(*f.Button2);
        EXPECT_EQ(f.Edit19->text(), "0");
        EXPECT_EQ(f.Edit13->text(), "");
        EXPECT_EQ(f.Edit14->text(), "");
        EXPECT_TRUE(f.Label23->visible());
        EXPECT_EQ(f.Label23->caption(), TForm59::methodNotCalculated(gvs::kByMeanFlow) + ". Экономия не определяется");
        for (kv::Button* button : {menu.Button2, menu.Button3, menu.Button4}) {
            t.messages().clear();
            click(*button);
            EXPECT_EQ(t.messages().texts(), QStringList{refusal}) << button->caption().toStdString();
        }
        EXPECT_FALSE(valves().visible());
        EXPECT_FALSE(form76().visible());
        EXPECT_FALSE(form87().visible());
        menu.close();
        t.messages().clear();
        click(*f.Button7);
        EXPECT_EQ(t.messages().texts(), QStringList{refusal});
        EXPECT_FALSE(menu.visible());

        // With the consumers the method is calculated and the measures open on it.
        addConsumers(b);
        ASSERT_TRUE(f.RadioButton2->userClick());
        click(*f.Button2);
        EXPECT_FALSE(f.Label23->visible());
        EXPECT_NE(f.Edit14->text(), "");
        t.messages().clear();
        click(*f.Button7);
        click(*menu.Button3);
        ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(valves().Edit23->text(), f.Edit19->text());
        EXPECT_EQ(valves().handedBase.method, gvs::kByMeanFlow);
        valves().close();
    }
}

// The pump search at the valve measure's own duty point: the block's 2,8 m³/h lists
// pumps and says nothing; the school's 0,32 m³/h at 4,5 m finds none by the criteria
// (every pump giving the head has a range over four times the flow) and says so,
// naming the duty and what to widen; before, the list was empty and nothing was said.
TEST(HwsCalculatedBase, ThePumpSearchSaysWhatItCouldNotFind)
{
    for (const Building& b : kBuildings) {
        SCOPED_TRACE(b.name);
        TestProgram t;
        openHotWaterOf(t, b);
        TForm59& f = hotWater();
        click(*f.Button2);
        click(*f.Button7);
        click(*form75().Button3);
        click(*valves().Button1);
        t.messages().clear();
        click(*valves().Button4);
        ASSERT_TRUE(pumps().visible());
        EXPECT_EQ(pumps().Edit1->text(), QString::fromUtf8(b.flow));
        EXPECT_EQ(pumps().Edit2->text(), "4,5");
        EXPECT_EQ(pumps().ComboBox1->text(), "одинарный");
        EXPECT_TRUE(pumps().RadioButton1->checked());
        if (b.pumpListed) {
            EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
            EXPECT_GT(pumps().ComboBox3->items().size(), 0);
        } else {
            EXPECT_EQ(pumps().ComboBox3->items().size(), 0);
            EXPECT_EQ(t.messages().texts(),
                      QStringList{"Для расхода 0,32 м³/ч и напора 4,5 м в каталоге нет насоса, отвечающего критериям "
                                  "подбора (тип «одинарный», чугун).\rРасход мал для насосов каталога: рабочий "
                                  "диапазон каждого насоса, дающего этот напор, больше расхода более чем в 4 раза. "
                                  "Насос можно выбрать вручную: «Показать» — «все типы насосов»."});
            // What the message says to do lists the catalog.
            choose(*pumps().ComboBox2, "все типы насосов");
            EXPECT_EQ(pumps().ComboBox3->items().size(), 16);
            // Following it, a pump that gives the duty, as the list marks it.
            const QStringList items = pumps().ComboBox3->items();
            const auto giving = std::find_if(items.begin(), items.end(),
                                             [](const QString& i) { return i.endsWith(" — дает напор 4,5 м"); });
            ASSERT_NE(giving, items.end());
            choose(*pumps().ComboBox3, *giving);
        }
        t.messages().clear();
        click(*pumps().Button12);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_TRUE(valves().pumpChosen);
        valves().close();
    }
}
