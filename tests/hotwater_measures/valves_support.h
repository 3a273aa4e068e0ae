#pragma once
// The thermostatic-valve measure opened as the hot-water measures menu opens it.
#include "data/globals.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvsk.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

namespace kvtest {

inline TForm82& valves() { return program().form82(); }

// What the hot-water measures menu does before it shows the window: the coefficient,
// the load of the hot-water window's method (here the design load), the results
// cleared, the basis and the period.
inline void openValves(const QString& load, bool year, double kcn = 2.4)
{
    pv().hourlyNonuniformityCoefficients[3] = kcn;
    // The hot-water calculation stands as the window shows it, and the menu opens the
    // measure from it.
    program().form59().rememberCalculatedDays(214);
    TForm82& f = valves();
    f.handOver().forget();
    f.handOver().record();
    f.Edit23->setText(load);
    f.handedBase = {gvs::kByDesignMax, kv::strToFloat(load)};
    f.Edit7->setText("");
    f.Edit21->setText("");
    f.RadioButton3->setChecked(true);
    f.RadioButton3Click();
    if (year) {
        f.RadioButton2->setChecked(true);
        f.RadioButton2Click();
    } else {
        f.RadioButton1->setChecked(true);
        f.RadioButton1Click();
    }
    f.show();
}

} // namespace kvtest
