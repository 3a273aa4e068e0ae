#pragma once
// The closed-scheme measure opened from the hot-water measures menu with the loads
// of the input and hot-water windows set directly, and the steps of its road.
#include "data/globals.h"
#include "equipment/ngr.h"
#include "equipment/pto.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/zatgv.h"
#include "measures/mr1.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace kvtest {

inline TForm75& form75() { return program().form75(); }
inline TForm76& form76() { return program().form76(); }
inline TForm77& form77() { return program().form77(); }
inline TForm78& form78() { return program().form78(); }
inline TForm79& form79() { return program().form79(); }
inline TForm80& form80() { return program().form80(); }

// The menu's closed-scheme button with heating H, ventilation V and hot-water W
// loads (Gcal/h), the design-load method and K0 = 2,4, the hot-water window having
// calculated the object over 214 days.
inline void openClosedScheme(const QString& heating, const QString& ventilation, const QString& hotWater)
{
    ProgramValues& v = pv();
    v.auditedPeriodDays = 214;
    v.hourlyNonuniformityCoefficients[0] = 2.4;
    v.hourlyNonuniformityCoefficients[1] = 3;
    program().form55().Edit19->setText(heating);
    program().form55().Edit62->setText(ventilation);
    TForm59& f59 = program().form59();
    f59.RadioButton1->setChecked(true);
    f59.Edit19->setText(hotWater);
    f59.rememberCalculatedDays(214);
    form75().show();
    click(*form75().Button2);
    ASSERT_TRUE(form76().visible());
}

// "Данные для расчета", mode 1 with the window's defaults, "Расчет", "Выход".
inline void savingOfMode1()
{
    click(*form76().Button17);
    ASSERT_TRUE(form80().visible());
    click(*form80().Button1);
    click(*form80().Button2);
}

// "Расчет", the pump for the system and worst-line lengths chosen in the catalog, "Выход".
inline void exchangersAndPump(const QString& length = "150", const QString& worst = "100")
{
    click(*form76().Button15);
    click(*form76().Button12);
    ASSERT_TRUE(form77().visible());
    type(*form77().Edit1, length);
    type(*form77().Edit2, worst);
    click(*form77().Button2);
    TForm19& f19 = program().form19();
    ASSERT_TRUE(f19.visible());
    click(*f19.Button8);
    ASSERT_TRUE(form77().pumpChosen()) << "no pump of the catalog fits " << f19.Edit3->text().toStdString() << " t/h, "
                                       << f19.Edit4->text().toStdString() << " m";
    click(*form77().Button1);
}

// "Затараты", the actual prices given, the tariff, "Выход".
inline void costs(const QString& tariff, const QString& design, const QString& works)
{
    click(*form76().Button13);
    TForm78& f = form78();
    ASSERT_TRUE(f.visible());
    type(*f.Edit19, tariff);
    type(*f.Edit7, design);
    type(*f.Edit18, works);
    click(*f.Button1);
}

} // namespace kvtest
