#pragma once
// The consumption-dynamics tests' monthly step: one building's months entered and
// computed, as the analysis and its checks start from it.
#include "data/globals.h"
#include "envelope/gr1.h"
#include "envelope/rdp.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"

namespace kvtest {

// The monthly step of a building of 12000 m³, t_n −28 °C, t_in 20 °C, period mean
// −3,1 °C, 1 October … 30 April, as "Расчет" leaves it (its chart picture bn.bmp
// written, its indoor temperature handed to the analysis), the chart closed and its
// messages cleared.
inline const char* const kMonthlyStepTemps[9] = {"10,7", "4,3", "-1,9", "-7,3", "-10,2",
                                                  "-9,2", "-4,3", "4,4", "11,9"};
inline const char* const kMonthlyStepMetered[9] = {"0", "95", "140", "180", "205", "180", "160", "110", "0"};

inline void fillMonthlyStep(TestProgram& p)
{
    ProgramValues& v = pv();
    v.climateDesignOutdoorTemp = -28;
    v.heatedVolume = 12000;
    TForm9& f = program().form9();
    kv::Edit* temps[] = {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9};
    kv::Edit* metered[] = {f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18};
    for (int i = 0; i < 9; ++i) {
        temps[i]->setText(kMonthlyStepTemps[i]);
        metered[i]->setText(kMonthlyStepMetered[i]);
    }
    f.Edit19->setText("-28");
    f.Edit20->setText("20");
    f.Edit21->setText("-3,1");
    f.Edit22->setText("12000");
    f.Edit23->setText("0,4");
    f.show();
    buildingCalculationStands();
    click(*f.Button4);
    p.messages().clear();
    program().form10().close();
}

} // namespace kvtest
