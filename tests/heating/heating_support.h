#pragma once
// Helpers of the audited-year tests: the sample object (object 1, "Школа № 1
// (образец)": school, Moscow, 5000 m³, 16 °C, stored period 1 October … 30 April)
// opened through the systems analysis.
#include "app/sas.h"
#include "app/sys.h"
#include "heating/ora.h"
#include "heating/otop.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace kvtest {

inline TForm54& form54() { return program().form54(); }
inline TForm55& form55() { return program().form55(); }
inline TForm56& form56() { return program().form56(); }
inline TForm60& form60() { return program().form60(); }
inline TForm57& form57() { return program().form57(); }

inline QString sampleObject()
{
    return QStringLiteral("Школа № 1 (образец)");
}

// Rewrites fields of object `soot`'s row of a table.
inline void setObjectRow(kv::Table& table, const std::map<QString, QVariant>& values, int soot = 1)
{
    ASSERT_TRUE(table.locate("Soot", {soot}, false));
    table.edit();
    for (const auto& [field, value] : values)
        table.field(field).setValue(value);
    table.post();
}

// Changes the figures the input window holds for the selected object (the volume, the
// season's days and temperatures), as the door of an object storing them would fill them.
inline void setSystemFigures(const std::function<void(TForm55::SystemFigures&)>& change)
{
    TForm55::SystemFigures figures = form55().systemFigures();
    change(figures);
    form55().holdSystemFigures(figures);
}

// Selects the object, opens the systems analysis, ticks the systems asked for and
// opens the input window.
inline void openInputFor(TestProgram& p, const QString& object, bool ventilation, bool hotWater)
{
    choose(*p.form1().ListBox1, object);
    click(*p.form1().N27);
    ASSERT_TRUE(form54().visible());
    if (form54().CheckBox2->checked() != ventilation) {
        ASSERT_TRUE(form54().CheckBox2->userClick());
    }
    if (form54().CheckBox3->checked() != hotWater) {
        ASSERT_TRUE(form54().CheckBox3->userClick());
    }
    click(*form54().Button2);
    ASSERT_TRUE(form55().visible());
}

// The same for the sample object.
inline void openInput(TestProgram& p, bool ventilation = false, bool hotWater = false)
{
    openInputFor(p, sampleObject(), ventilation, hotWater);
}

// The audited year metered over nine whole months and the design load typed into
// the input window (the closed scheme, heating 0,33 Gcal/h).
inline void typeMeteredHotWaterYear(TForm55& in)
{
    choose(*in.ComboBox5, "закрытая");
    type(*in.Edit63, "0,12");
    in.Edit19->setText("0,33");
    in.Edit62->setText("0,05");
    for (std::size_t i = 0; i < 9; ++i) {
        in.seasonGcal[i]->setText("10");
        in.seasonTonnes[i]->setText("150");
    }
}

// The same for the object, then its hot-water window opened by the input window.
inline void openMeteredHotWaterFor(TestProgram& t, const QString& object)
{
    openInputFor(t, object, false, true);
    TForm55& in = form55();
    typeMeteredHotWaterYear(in);
    click(*in.Button3);
    ASSERT_TRUE(program().form59().visible());
}

// Leaves the input window with "Выход", answering "Нет" when it asks whether to
// save what was changed.
inline void leaveInputUnsaved(TestProgram& p)
{
    if (!form55().unsavedGroups().empty())
        p.messages().answer(kv::Answer::No);
    click(*form55().Button1);
}

// The road's metered year (January … May, September … December), then the
// analysis window.
inline void openAnalysis(TestProgram& p)
{
    openInput(p);
    TForm55& f = form55();
    const QStringList consumption{"31", "26", "22", "12", "0", "0", "13", "21", "28"};
    const auto fields = f.consumptionFields();
    for (int i = 0; i < 9; ++i)
        type(*fields[i], consumption[i]);
    click(*f.Button7);
    ASSERT_TRUE(form57().visible());
}

inline QStringList texts(const std::array<kv::Edit*, 9>& fields)
{
    QStringList out;
    for (kv::Edit* e : fields)
        out << e->text();
    return out;
}

inline QStringList dayTexts(TForm55& f)
{
    QStringList out;
    for (kv::Label* l : f.dayLabels())
        out << l->caption();
    return out;
}

} // namespace kvtest
