// The number of device sections, opened from the tasks list.
#include "app/viz.h"
#include "equipment/opk.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TForm26& openSections(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Определение количества отопительных приборов");
    return p.program().form26();
}

} // namespace

TEST(DeviceSections, CountsSectionsForKindSchemeAndTemperatures)
{
    TestProgram p;
    TForm26& f = openSections(p);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Определение количества отопительных приборов");
    EXPECT_TRUE(f.Edit3->readOnly());
    EXPECT_FALSE(f.Label7->visible());
    EXPECT_EQ(f.ComboBox2->text(), "чугунные");
    EXPECT_EQ(f.ComboBox1->text(), "сверху-вниз");
    EXPECT_EQ(f.ComboBox2->style(), kv::ComboStyle::DropDownList);
    EXPECT_EQ(f.ComboBox1->style(), kv::ComboStyle::DropDownList);

    click(*f.Button2);
    EXPECT_EQ(f.Edit3->text(), "5670");

    const struct {
        const char *t1, *t2, *tin, *load, *nominal, *kind, *scheme, *sections;
    } cases[] = {
        {"95", "70", "18", "1", "160", "чугунные", "снизу-вниз", "5799"},
        {"80", "60", "22", "0,25", "200", "алюминиевые", "снизу-вверх", "1880"},
        {"95", "70", "20", "0", "160", "конвектор без кожуха", "сверху-вниз", "1"},
    };
    for (const auto& c : cases) {
        type(*f.Edit5, c.t1);
        type(*f.Edit4, c.t2);
        type(*f.Edit6, c.tin);
        type(*f.Edit1, c.load);
        type(*f.Edit2, c.nominal);
        choose(*f.ComboBox2, c.kind);
        choose(*f.ComboBox1, c.scheme);
        click(*f.Button2);
        EXPECT_EQ(f.Edit3->text(), c.sections) << c.sections;
    }
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
}

TEST(DeviceSections, NoMeanTemperatureAboveTheAirOrNoNominalFlowShowsNoCount)
{
    TestProgram p;
    TForm26& f = openSections(p);
    click(*f.Button2);
    ASSERT_EQ(f.Edit3->text(), "5670");
    const struct {
        const char *tin, *nominal, *message;
    } cases[] = {
        {"85", "160", "Средняя температура теплоносителя должна быть выше внутренней температуры"},
        {"20", "0", "Номинальный тепловой поток должен быть больше нуля"},
        {"", "160", "'' не является правильным числом"},
    };
    for (const auto& c : cases) {
        p.messages().clear();
        type(*f.Edit6, c.tin);
        type(*f.Edit2, c.nominal);
        click(*f.Button2);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        // The count of the inputs before went as these were typed.
        EXPECT_EQ(f.Edit3->text(), "");
    }
}

TEST(DeviceSections, KeyFilterAndEnterRing)
{
    TestProgram p;
    TForm26& f = openSections(p);
    type(*f.Edit1, "a-1,2,5x");
    EXPECT_EQ(f.Edit1->text(), "1,25");
    kv::Edit* ring[] = {f.Edit5, f.Edit4, f.Edit6, f.Edit1, f.Edit2, f.Edit5};
    ASSERT_TRUE(f.Edit5->userFocus());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ring[i]->userType("\r"));
        EXPECT_TRUE(ring[i + 1]->focused()) << i;
    }
}
