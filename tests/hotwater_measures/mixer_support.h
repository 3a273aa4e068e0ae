#pragma once
// Helpers of the sensor-mixer tests: the mixer window opened as the hot-water measures
// menu opens it, a mixer chosen in the catalog and a filled cost sheet.
#include "data/dm.h"
#include "data/globals.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/smk.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace kvtest {

inline TForm84& form84() { return program().form84(); }
inline TForm87& form87() { return program().form87(); }
inline TForm88& form88() { return program().form88(); }

// What the measures menu hands over: coefficient [3] 2,4, the hot-water window's
// working days and maximum heat with its method, the scheme's hot-water temperature
// (65 open, 55 closed), the results emptied, the maximum-load basis and the period.
inline void openMixerMeasure(double hotWaterTemp, bool wholeYear, const QString& load = QStringLiteral("0,1"),
                             double coefficient = 2.4)
{
    pv().hourlyNonuniformityCoefficients[3] = coefficient;
    TForm59& f59 = program().form59();
    f59.Edit17->setText(QStringLiteral("212"));
    f59.Edit19->setText(load);
    // The hot-water calculation stands as the window shows it, and the menu opens the
    // measure from it.
    f59.rememberCalculatedDays(212);
    TForm87& f = form87();
    f.handOver().forget();
    f.handOver().record();
    f.Edit1->setText(kv::floatToStr(coefficient));
    f.Edit22->setText(f59.Edit17->text());
    f.Edit23->setText(f59.Edit19->text());
    f.handedBase = {f59.selectedMethod(), kv::strToFloat(load)};
    pv().mixerHotWaterTemp = hotWaterTemp;
    f.Edit7->clear();
    f.Edit21->clear();
    f.RadioButton3->setChecked(true);
    f.RadioButton3Click();
    kv::RadioButton* period = wholeYear ? f.RadioButton2 : f.RadioButton1;
    period->setChecked(true);
    wholeYear ? f.RadioButton2Click() : f.RadioButton1Click();
    f.show();
}

// "Подбор смесителя", the filter of the start settings, forward `steps` rows, "Выбрать".
inline void chooseMixer(int steps = 0)
{
    click(*form87().Button4);
    ASSERT_TRUE(form84().visible());
    click(*form84().Button2);
    for (int i = 0; i < steps; ++i)
        click(*form84().Button5);
    click(*form84().Button7);
    ASSERT_FALSE(form84().visible());
}

// The numbers of the rows the catalog shows now (the table left on its first row).
inline QStringList shownMixers()
{
    QStringList noms;
    kv::Table& t = *DM->sme;
    for (t.first(); !t.eof(); t.next())
        noms << DM->smeNom->asString();
    t.first();
    return noms;
}

} // namespace kvtest
