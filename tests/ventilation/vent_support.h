#pragma once
// The sample building calculated in the ventilation window, with units of 5000 m³/h
// and 0,25 Gcal/h (L_co2 293 m³/h), and the measures menu open.
#include "tests/envelope/wizard_support.h"
#include "tests/ventilation/vent_typing.h"
#include "ventilation/mvent.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

namespace kvtest {

inline void calculatedSample(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
    TForm58& f = program().form58();
    pv().ventOpenedFromInput = 1;
    f.Edit1->setText("18");
    f.Edit2->setText("-26");
    f.Edit3->setText("10000");
    f.Edit21->setText("214");
    f.Edit22->setText("180");
    f.Edit25->setText("-3,1");
    f.Edit11->setText("5000");
    f.Edit12->setText("0,25");
    f.Edit27->setText("40");
    pv().ventOpenedFromInput = 0;
    f.show();
    typeAuditorsPart(f);
    click(*f.Button2);
    click(*f.Button6);
    ASSERT_TRUE(program().form73().visible());
}

} // namespace kvtest
