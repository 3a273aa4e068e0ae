// The shipped sample object is an object as the program itself creates it: a school of
// the type catalog with its volume, so opening it behaves as opening a new object does.
#include "app/sozd.h"
#include "platform/text/numtext.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

TEST(SampleObject, HoldsTheRowsCreationWritesForASchool)
{
    TestProgram p;
    const QVariantMap volume = storedRow("fo6", 1);
    ASSERT_FALSE(volume.isEmpty());
    const QString typedVolume = kv::floatToStr(volume.value("Vol").toDouble()); // as the user types it

    // The same building through "Создать объект".
    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    ASSERT_TRUE(f.visible());
    choose(*f.ComboBox1, QStringLiteral("Учебные заведения (школы, училища, техникумы)"));
    type(*f.Edit1, QStringLiteral("Новая школа"));
    type(*f.Edit2, typedVolume);
    click(*f.Button3);
    ASSERT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    ASSERT_EQ(storedMainRow(2).value("Nam").toString(), QStringLiteral("Новая школа"));

    for (const QString& table : wizardTableNames()) {
        SCOPED_TRACE(table.toStdString());
        const QVariantMap sample = storedRow(table, 1);
        const QVariantMap created = storedRow(table, 2);
        ASSERT_FALSE(sample.isEmpty());
        ASSERT_FALSE(created.isEmpty());
        for (auto it = created.cbegin(); it != created.cend(); ++it) {
            if (it.key() == "Soot")
                continue;
            SCOPED_TRACE(it.key().toStdString());
            const QVariant a = sample.value(it.key());
            const QVariant b = it.value();
            ASSERT_EQ(a.isValid(), b.isValid()) << a.toString().toStdString() << " / " << b.toString().toStdString();
            bool numberA = false, numberB = false;
            const double x = a.toDouble(&numberA);
            const double y = b.toDouble(&numberB);
            if (numberA && numberB)
                EXPECT_EQ(x, y);
            else
                EXPECT_EQ(a.toString(), b.toString());
        }
    }
}
