#pragma once
// The hot-water measures of an object as the user reaches them, and the catalogs of the
// tasks list: for the tests that the equipment chosen for a measure is its object's.
#include "app/viz.h"
#include "hotwater/mergm.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

#include <gtest/gtest.h>

namespace kvtest {

inline const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");
inline const QString kSchoolCopy = QStringLiteral("Копия Школа № 1 (образец)");

// The object's hot-water measure `measure` (a button of the measures menu) as the user
// opens it: the metered audited year, the hot-water window calculated, «Мероприятия».
inline void openHotWaterMeasureFor(TestProgram& p, const QString& object, kv::Button* TForm75::*measure)
{
    openMeteredHotWaterFor(p, object);
    TForm59& hws = p.program().form59();
    click(*hws.Button2);
    click(*hws.Button7);
    ASSERT_TRUE(p.program().form75().visible()) << p.messages().texts().join(" | ").toStdString();
    click(*(p.program().form75().*measure));
}

// «Задачи» → the line `item`.
inline void openTaskTool(TestProgram& p, const QString& item)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, item);
}

// The school itself, or a copy of it made by «Создать копию объекта»: the name of the
// object then selected.
inline QString schoolOrItsCopy(TestProgram& p, bool copy)
{
    const QString school = sampleObject();
    if (!copy)
        return school;
    choose(*p.form1().ListBox1, school);
    click(*p.form1().N29); // «Создать копию объекта»
    return kSchoolCopy;
}

} // namespace kvtest
