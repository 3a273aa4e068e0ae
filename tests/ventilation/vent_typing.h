#pragma once
// The ventilation window typed as the auditor types the sample building.
#include "tests/support/harness.h"
#include "ventilation/vent.h"

namespace kvtest {

// What the auditor types of the sample building: the site, the water temperatures, the
// areas, people and flows, and the hours a day the units work.
inline void typeAuditorsPart(TForm58& f, const QString& hours = QStringLiteral("10"))
{
    choose(*f.ComboBox4, "небольшой город");
    choose(*f.ComboBox2, "130/70");
    type(*f.Edit4, "1300");
    type(*f.Edit5, "200");
    type(*f.Edit6, "3");
    type(*f.Edit8, "2");
    type(*f.Edit7, "0,1");
    type(*f.Edit9, "20");
    type(*f.Edit10, "10");
    type(*f.Edit23, hours);
}

} // namespace kvtest
