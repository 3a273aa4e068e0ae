#pragma once
// The technical-economic state the chart and report tests start from: measures 3 and
// 5 and the second user-named measure "Промывка системы отопления" ticked, 1100 Gcal
// a year, handed over by the measures list's "Далее"; then tariff 1300 and the costs
// 350, 900, 120 implemented in 2013, 2012, 2014.
#include "measures/mer.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/teo.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

#include <gtest/gtest.h>

namespace kvtest {

// The auditor's savings for the ticked fixed measures, in per cent by measure (1 … 7),
// through "Изменить экономию" and its "Сохранить", as the measures list takes them
// for the ticks as they stand.
inline void giveSavings(std::initializer_list<std::pair<int, const char*>> percents)
{
    TForm12& list = program().form12();
    click(*list.Button11); // "Изменить экономию"
    TForm17& manual = program().form17();
    for (const auto& [measure, percent] : percents)
        type(*manual.savingEdit(measure), percent);
    click(*manual.Button2); // "Сохранить"
    click(*manual.Button1); // "Выход"
}

// A user-named measure typed and ticked in "Дополнительные мероприятия", kept by its
// "Выход".
inline void nameMeasure(int k, const char* name, const char* percent)
{
    TForm12& list = program().form12();
    ASSERT_TRUE(list.Label13->userClick()); // "8. Другие мероприятия:"
    TForm23& named = program().form23();
    if (!named.rowBox(k)->checked()) {
        ASSERT_TRUE(named.rowBox(k)->userClick());
    }
    type(*named.nameEdit(k), name);
    type(*named.savingEdit(k), percent);
    click(*named.Button1); // "Выход"
    ASSERT_FALSE(named.visible());
}

inline void tickThreeMeasures()
{
    ProgramValues& v = pv();
    fillEconomicIndexTables(v);
    program().form15().resetYears();
    v.objectState[100] = 1100;
    buildingCalculationStands();
    TForm12& list = program().form12();
    list.show();
    ASSERT_TRUE(list.CheckBox2->userClick());
    ASSERT_TRUE(list.CheckBox4->userClick());
    giveSavings({{3, "7,4"}, {5, "16,8"}});
    nameMeasure(2, "Промывка системы отопления", "4");
    click(*list.Button8); // "Далее"
}

// The building calculation opened again: its steps stand as calculated anew, and the
// savings given stand for them.
inline void reopenedWithTheSavingsGiven()
{
    buildingCalculationStands();
    program().form12().savingsGivenByHand();
}

inline void typeThreeMeasures()
{
    TForm15& f = program().form15();
    type(*f.Edit1, "1300");
    type(*f.row(3).cost, "350");
    type(*f.row(5).cost, "900");
    type(*f.row(9).cost, "120");
    choose(*f.row(3).year, "2013");
    choose(*f.row(5).year, "2012");
    choose(*f.row(9).year, "2014");
}

} // namespace kvtest
