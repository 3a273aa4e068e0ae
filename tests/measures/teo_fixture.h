#pragma once
// The technical-economic state the chart and report tests start from: measures 3 and
// 5 and the second user-named measure "Промывка системы отопления" ticked, 1100 Gcal
// a year, handed over by the measures list's "Далее"; then tariff 1300 and the costs
// 350, 900, 120 implemented in 2013, 2012, 2014.
#include "measures/mer.h"
#include "measures/med.h"
#include "measures/teo.h"
#include "tests/support/harness.h"

namespace kvtest {

inline void tickThreeMeasures()
{
    ProgramValues& v = pv();
    fillEconomicIndexTables(v);
    program().form15().resetYears();
    v.objectState[100] = 1100;
    v.measureSavings.heatPointAutomation = 0.074;
    v.measureSavings.dutyHeating = 0.168;
    v.otherMeasureSavings[2] = 0.04;
    v.otherMeasureNames[2] = QStringLiteral("Промывка системы отопления");
    TForm12& list = program().form12();
    list.CheckBox2->setChecked(true);
    list.CheckBox4->setChecked(true);
    program().form23().CheckBox2->setChecked(true);
    list.show();
    click(*list.Button8); // "Далее"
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
