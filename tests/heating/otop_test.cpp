// The monthly temperature archive: lists, loading, saving, the delivered values
// and the insertion into the audited-year input.
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"

using namespace kvtest;

namespace {

QStringList monthTexts(TForm56& f)
{
    QStringList out;
    for (kv::Edit* e : f.months)
        out << e->text();
    return out;
}

double stored(const QString& table, const QString& city, int month, const QString& column)
{
    kv::Query q(DM->database());
    q.addSql("select " + column + " as v from " + table + " where Gor = :c and Nm = :m");
    q.bind("c", city);
    q.bind("m", month);
    q.open();
    return q.eof() ? -999 : q.asFloat("v");
}

void openArchive(TestProgram& p)
{
    openInput(p);
    click(*form55().Button2);
    ASSERT_TRUE(form56().visible());
}

} // namespace

TEST(TemperatureArchive, RegionCityAndYearLoadTheTemperatures)
{
    TestProgram p;
    TForm56& f = form56();
    EXPECT_EQ(f.caption(), "Средние температуры");
    EXPECT_EQ(f.ComboBox1->count(), 6);
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    EXPECT_EQ(f.ComboBox3->items(), (QStringList{"2008", "2009", "2010", "2011", "2012"}));
    EXPECT_EQ(f.ComboBox3->text(), "2008");

    openArchive(p);
    choose(*f.ComboBox1, "Республика Татарстан");
    EXPECT_EQ(f.ComboBox2->items(), QStringList{"Казань"});
    EXPECT_EQ(f.ComboBox2->text(), "Казань");
    EXPECT_EQ(monthTexts(f), (QStringList{"-13,5", "-12,9", "-6,5", "3,7", "12,4", "17", "19,1", "17,1", "11", "3,7",
                                          "-3,8", "-10,4"}));

    DM->database().exec("update trub set G10 = -20 where Gor = 'Казань' and Nm = 1");
    choose(*f.ComboBox3, "2010");
    EXPECT_EQ(f.months[0]->text(), "-20");
    // The delivered values come back by "по умолчанию", only into the fields.
    ASSERT_TRUE(f.Label16->userClick());
    EXPECT_EQ(f.months[0]->text(), "-13,5");
    EXPECT_EQ(stored("trub", "Казань", 1, "G10"), -20);
}

TEST(TemperatureArchive, SaveWritesTheChosenYear)
{
    TestProgram p;
    openArchive(p);
    TForm56& f = form56();
    choose(*f.ComboBox1, "Республика Татарстан");
    choose(*f.ComboBox3, "2011");
    type(*f.months[0], "-15,2");
    type(*f.months[11], "");
    click(*f.Button3);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(stored("trub", "Казань", 1, "G11"), -15.2);
    EXPECT_EQ(stored("trub", "Казань", 1, "G10"), -13.5);
    EXPECT_EQ(countRows("trub", "Gor = 'Казань' and Nm = 12 and G11 is null"), 1);
    EXPECT_EQ(stored("trubm", "Казань", 1, "G11"), -13.5);

    // A text that is no number: the message, nothing written.
    type(*f.months[0], "-16");
    type(*f.months[5], "abc");
    click(*f.Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"Поле «Средняя температура (июнь)»: 'abc' не является правильным числом"});
    EXPECT_EQ(stored("trub", "Казань", 1, "G11"), -15.2);
}

TEST(TemperatureArchive, AMissingMonthIsEmptyAndSavedIntoARowOfItsOwn)
{
    TestProgram p;
    DM->database().exec("delete from trub where Gor = 'Казань' and Nm = 2");
    openArchive(p);
    TForm56& f = form56();
    choose(*f.ComboBox1, "Республика Татарстан");
    EXPECT_EQ(f.months[0]->text(), "-13,5");
    EXPECT_EQ(f.months[1]->text(), "");
    EXPECT_EQ(f.months[2]->text(), "-6,5");
    type(*f.months[1], "-11");
    click(*f.Button3);
    EXPECT_EQ(stored("trub", "Казань", 2, "G8"), -11);
    EXPECT_EQ(stored("trub", "Казань", 1, "G8"), -13.5); // the January row untouched
    EXPECT_EQ(countRows("trub", "Gor = 'Казань' and Obl = 'Республика Татарстан'"), 12);
}

TEST(TemperatureArchive, CityByItsOwnNameBeforeAnotherBeginningWithIt)
{
    TestProgram p;
    // "Казань-2" stands before "Казань" in the table, in the same region.
    DM->database().exec("update trub set Gor = 'Казань-2', G8 = G8 + 100 where Gor = 'Казань'");
    DM->database().exec("insert into trub (Obl, Gor, Nm, G8) select Obl, 'Казань', Nm, G8 - 100 from trub "
                        "where Gor = 'Казань-2'");
    openArchive(p);
    TForm56& f = form56();
    choose(*f.ComboBox1, "Республика Татарстан");
    choose(*f.ComboBox2, "Казань");
    EXPECT_EQ(f.months[0]->text(), "-13,5");
    choose(*f.ComboBox2, "Казань-2");
    EXPECT_EQ(f.months[0]->text(), "86,5");
}

TEST(TemperatureArchive, RegionWithQuotesIsABoundValue)
{
    TestProgram p;
    DM->database().exec("update trub set Obl = 'Край \"Южный\"' where Gor = 'Краснодар'");
    p.restart();
    openArchive(p);
    TForm56& f = form56();
    choose(*f.ComboBox1, "Край \"Южный\"");
    EXPECT_EQ(f.ComboBox2->items(), QStringList{"Краснодар"});
    EXPECT_TRUE(p.messages().empty());
}

TEST(TemperatureArchive, InsertFillsOnlyTheHeatingMonths)
{
    TestProgram p;
    openArchive(p);
    TForm56& f = form56();
    TForm55& input = form55();
    choose(*f.ComboBox1, "Республика Татарстан");
    choose(*f.ComboBox3, "2010");
    click(*f.Button2);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(texts(input.temperatureFields()),
              (QStringList{"-13,5", "-12,9", "-6,5", "3,7", "12,4", "11", "3,7", "-3,8", "-10,4"}));
    // Closing without saving leaves the archive as it was.
    click(*input.Button2);
    type(*f.months[0], "1");
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(stored("trub", "Казань", 1, "G8"), -13.5);
    EXPECT_EQ(input.Edit10->text(), "-13,5");
}
