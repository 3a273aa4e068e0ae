#pragma once
// Helpers of the building-calculation window tests: the sample object (object 1,
// "Школа № 1 (образец)": public building, school room kind, Moscow, 16 °C, 45 %,
// 0,2 m/s) and its stored rows.
#include "app/saf.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/sto.h"
#include "tests/support/harness.h"
#include "tests/support/roads.h"
#include "tests/envelope/settlements.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <map>

namespace kvtest {

inline QString sampleObject()
{
    return QStringLiteral("Школа № 1 (образец)");
}

inline TForm2& form2() { return program().form2(); }
inline TForm4& form4() { return program().form4(); }
inline TForm51& form51() { return program().form51(); }
inline TForm63& form63() { return program().form63(); }

// Rewrites fields of the sample object's row of a wizard table (object 1).
inline void setStoredRow(kv::Table& table, const std::map<QString, QVariant>& values)
{
    ASSERT_TRUE(table.locate("Soot", {1}, false));
    table.edit();
    for (const auto& [field, value] : values)
        table.field(field).setValue(value);
    table.post();
}

// Rewrites fields of the sample object's row past the table, as a hand or another
// program could leave them: values the program itself never stores (every post is
// checked against what each field may hold), for the windows' handling of them.
inline void plantStoredRow(kv::Table& table, const std::map<QString, QVariant>& values)
{
    for (const auto& [field, value] : values)
        DM->database().exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1 WHERE Soot = 1").arg(table.name(), field), {value});
    table.refresh();
}

// Selects the sample object in the main window's list.
inline void selectSample(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
}

// Selects the sample object and opens its building calculation from the menu.
inline void openSample(TestProgram& p)
{
    selectSample(p);
    click(*p.form1().N10);
}

// The values of every field of a table's current row.
inline std::map<QString, QVariant> rowValues(kv::Table& table)
{
    std::map<QString, QVariant> values;
    for (const auto& f : table.fields())
        values[f->name()] = f->value();
    return values;
}

// Texts of a window's labels, in the order given.
inline QStringList captions(std::initializer_list<kv::Label*> labels)
{
    QStringList texts;
    for (kv::Label* l : labels)
        texts << l->caption();
    return texts;
}

} // namespace kvtest
