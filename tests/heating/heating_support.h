#pragma once
// Helpers of the audited-year tests: the sample object (object 1, "Школа № 1
// (образец)": school, Moscow, 5000 m³, 16 °C, stored period 1 October … 30 April)
// opened through the systems analysis.
#include "app/sas.h"
#include "app/sys.h"
#include "heating/otop.h"
#include "heating/vvo.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <map>

namespace kvtest {

inline TForm54& form54() { return program().form54(); }
inline TForm55& form55() { return program().form55(); }
inline TForm56& form56() { return program().form56(); }
inline TForm60& form60() { return program().form60(); }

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

// Selects the sample object, opens the systems analysis, ticks the systems asked
// for and opens the input window.
inline void openInput(TestProgram& p, bool ventilation = false, bool hotWater = false)
{
    choose(*p.form1().ListBox1, sampleObject());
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
