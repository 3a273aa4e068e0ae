// A window works for what it was opened for — a stored object, or the templates — and
// keeps it: no value another window or menu sets for the whole program decides whose
// rows its saves write or what it shows. What was typed in a window belongs to the
// object it was typed for.
#include "app/backup.h"
#include "app/objects.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/pereim.h"
#include "app/sas.h"
#include "app/viz.h"
#include "hotwater/mergm.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "platform/report/rtf_document.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "tests/support/roads.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kHouseType = QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома");

// Every stored monthly consumption of the object's audited year.
QStringList storedConsumption(int soot)
{
    const QVariantMap row = storedRow("fo9", soot);
    QStringList out;
    for (int slot = 1; slot <= 9; ++slot)
        out << row.value(QStringLiteral("Qf%1").arg(slot)).toString();
    return out;
}

struct House {
    TestProgram p{ProgramOptions{.settingsFile = true}};
    int one = 0;
    House()
    {
        createObject(p, kHouseType, "Дом 1", "5000");
        one = DM->mainNom->asInteger();
        p.messages().clear();
    }
};

} // namespace

// «Создать объект» left with «Не сохранять и выйти»: the input window open for "Дом 1"
// goes on for it. Its "Сохранить" stores "Дом 1"'s months, asks no name and makes no
// object. The same after Escape in the create window.
TEST(WindowPurpose, TheCreateWindowLeftChangesNothingOfTheWindowsOpenForAnObject)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "«Не сохранять и выйти»");
        House h;
        TestProgram& p = h.p;
        openInputFor(p, "Дом 1", false, false);
        TForm55& in = form55();
        type(*in.consumptionFields()[0], "777");
        const int objects = countRows("main");

        click(*p.form1().N8);
        TForm61& create = p.program().form61();
        ASSERT_TRUE(create.visible());
        type(*create.Edit1, "Дом Г");
        if (escape)
            ASSERT_TRUE(create.userDialogKey(QChar(27)));
        else
            click(*create.Button4);
        ASSERT_FALSE(create.visible());
        EXPECT_TRUE(in.visible());
        EXPECT_EQ(in.consumptionFields()[0]->text(), "777");

        p.messages().clear();
        click(*in.Button4); // "Сохранить" of the heating group
        TForm60& save = p.program().form60();
        ASSERT_TRUE(save.visible());
        click(*save.Button1);
        EXPECT_FALSE(p.program().form60().visible());
        EXPECT_TRUE(storedConsumption(h.one).contains("777")) << storedConsumption(h.one).join(" ").toStdString();
        EXPECT_EQ(countRows("main"), objects);
        EXPECT_EQ(DM->mainNom->asInteger(), h.one);
        EXPECT_TRUE(in.visible());
        for (const QString& m : p.messages().texts())
            EXPECT_FALSE(m.contains("Наименование здание не определено")) << m.toStdString();
    }
}

// «Создать объект» completed while the input window holds a typed January: the
// question's «Да» stores it for "Дом 1", the new object is made and selected, and no
// name window opens; «Нет» drops it. Either way one question, no loop.
TEST(WindowPurpose, ACreatedObjectTakesNothingTypedForAnother)
{
    for (const kv::Answer answer : {kv::Answer::Yes, kv::Answer::No}) {
        SCOPED_TRACE(answer == kv::Answer::Yes ? "Да" : "Нет");
        House h;
        TestProgram& p = h.p;
        openInputFor(p, "Дом 1", false, false);
        const QStringList before = storedConsumption(h.one);
        type(*form55().consumptionFields()[0], "777");
        p.messages().answer(answer);
        createObject(p, kHouseType, "Дом Г", "4000");
        EXPECT_EQ(p.messages().pendingAnswers(), 0);
        EXPECT_FALSE(p.program().form60().visible());
        EXPECT_FALSE(form55().visible());
        EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Дом Г");
        const int g = DM->mainNom->asInteger();
        EXPECT_NE(g, h.one);
        if (answer == kv::Answer::Yes)
            EXPECT_TRUE(storedConsumption(h.one).contains("777"));
        else
            EXPECT_EQ(storedConsumption(h.one), before);
        EXPECT_FALSE(storedConsumption(g).contains("777"));

        // The new object's own input window starts from its own rows, and its save
        // stores them: the one road by which a new object's heating data are saved.
        openInputFor(p, "Дом Г", false, false);
        EXPECT_NE(form55().consumptionFields()[0]->text(), "777");
        EXPECT_FALSE(p.messages().texts().join(" ").contains("не найден"))
            << p.messages().texts().join(" | ").toStdString();
        const int objects = countRows("main");
        type(*form55().consumptionFields()[0], "555");
        click(*form55().Button4);
        ASSERT_TRUE(p.program().form60().visible());
        click(*p.program().form60().Button1);
        EXPECT_TRUE(storedConsumption(g).contains("555")) << storedConsumption(g).join(" ").toStdString();
        EXPECT_FALSE(storedConsumption(h.one).contains("555"));
        EXPECT_EQ(countRows("main"), objects);
    }
}

// The design-flows window opened from the tasks list works on the templates whatever
// object the main list selects meanwhile: its "Расчет" writes template rows only.
TEST(WindowPurpose, TheTemplatesWindowStaysOnTheTemplatesWhenTheListSelectsAnObject)
{
    TestProgram p;
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    TForm85& f = p.program().form85();
    ASSERT_TRUE(f.visible());
    const int school = DM->mainNom->asInteger();
    const int schoolGroups = rowsOf("gvso", school) + rowsOf("gvss", school);
    const int templates = rowsOf("gvso", 0) + rowsOf("gvss", 0);

    choose(*p.form1().ListBox1, sampleObject());
    EXPECT_TRUE(f.visible());
    type(*f.Edit2, "30");
    p.messages().clear();
    click(*f.Button3);
    EXPECT_EQ(rowsOf("gvso", school) + rowsOf("gvss", school), schoolGroups);
    EXPECT_EQ(rowsOf("gvso", 0) + rowsOf("gvss", 0), templates);
    EXPECT_EQ(f.Edit2->text(), "30");
}

// The other way: the object's design flows with a typed figure, then the tasks list's
// «Расчет системы ГВС»: the user is asked first; Escape keeps the window on the
// object with the figure.
TEST(WindowPurpose, TheTemplatesReplaceAnObjectsTypedGroupOnlyAfterAQuestion)
{
    TestProgram p;
    openInputFor(p, sampleObject(), false, true);
    click(*form55().Button3);
    TForm59& hws = p.program().form59();
    ASSERT_TRUE(hws.visible());
    click(*hws.Button8);
    TForm85& f = p.program().form85();
    ASSERT_TRUE(f.visible());
    ASSERT_FALSE(f.forTemplates());
    type(*f.Edit2, "37");

    p.messages().clear();
    p.messages().answer(kv::Answer::Escape);
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    EXPECT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_FALSE(f.forTemplates());
    EXPECT_EQ(f.Edit2->text(), "37");
    // Asked as every door asks: the object named, the three answers.
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].text, "Исходные данные (группа потребителей 1) изменены и не сохранены\r"
                                            "Подтвердите сохранение новых введенных данных объекта «"
                                                + sampleObject() + "»");
    EXPECT_EQ(p.messages().shown()[0].buttons, kv::kUnsavedDataAnswers);

    p.messages().answer(kv::Answer::No);
    choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    EXPECT_EQ(p.messages().pendingAnswers(), 0);
    EXPECT_TRUE(f.forTemplates());
    EXPECT_TRUE(f.owner().isEmpty());
    ASSERT_EQ(p.messages().shown().size(), 2u);
    EXPECT_EQ(p.messages().shown()[1].text, p.messages().shown()[0].text);
}

// A window opened for an object says so in its title bar.
TEST(WindowPurpose, AWindowOpenedForAnObjectNamesItInItsTitle)
{
    House h;
    openInputFor(h.p, "Дом 1", false, false);
    EXPECT_EQ(form55().frameTitle(), form55().caption() + " — «Дом 1»");
    click(*h.p.form1().N3);
    kv::Form* tool = kv::Form::focusedForm();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->frameTitle(), tool->caption());
}

// Should a window be left open for an object no longer selected, its "Выход" still
// works: the user is asked whether to close it; nothing is written for the object
// selected now.
TEST(WindowPurpose, AWindowOfAnObjectNotSelectedCanStillBeLeft)
{
    House h;
    TestProgram& p = h.p;
    openInputFor(p, "Дом 1", false, false);
    type(*form55().consumptionFields()[0], "777");
    p.form1().selectObject(1); // a door that forgot to ask
    const QStringList sample = storedConsumption(1);
    for (const kv::Answer answer : {kv::Answer::No, kv::Answer::Yes}) {
        p.messages().clear();
        p.messages().answer(answer);
        click(*form55().Button1); // "Выход"
        EXPECT_EQ(p.messages().pendingAnswers(), 0);
        ASSERT_EQ(p.messages().texts().size(), 1);
        EXPECT_TRUE(p.messages().last().contains("открыто для объекта «Дом 1»"));
        EXPECT_EQ(form55().visible(), answer == kv::Answer::No);
    }
    EXPECT_EQ(storedConsumption(1), sample);
    EXPECT_FALSE(storedConsumption(h.one).contains("777"));
}

namespace {

// The audited year metered, the hot-water window opened for the object and calculated,
// then the thermostatic-valve measure from its «Мероприятия», calculated, a pump chosen
// for it in the catalog, and its cost sheet opened.
void openValveCostsFor(TestProgram& p, const QString& object)
{
    openMeteredHotWaterFor(p, object);
    TForm59& hws = p.program().form59();
    click(*hws.Button2);
    click(*hws.Button7);
    ASSERT_TRUE(p.program().form75().visible());
    click(*p.program().form75().Button3);
    TForm82& valves = p.program().form82();
    ASSERT_TRUE(valves.visible());
    click(*valves.Button1);
    click(*valves.Button4); // "Подбор насоса": the catalog's "Выбор"
    ASSERT_TRUE(p.program().form81().visible());
    click(*p.program().form81().Button12);
    click(*valves.Button5);
    ASSERT_TRUE(p.program().form83().visible()) << p.messages().texts().join(" | ").toStdString();
}

} // namespace

// The valve measure's costs and tariff typed for one object are not what another
// object's cost sheet opens with, nor what its document says; chosen back, the first
// object finds them again.
TEST(WindowPurpose, AMeasuresTypedCostsBelongToTheirObject)
{
    House h;
    TestProgram& p = h.p;
    openValveCostsFor(p, "Дом 1");
    TForm83& c = p.program().form83();
    const QString startCost = c.Edit7->text();
    const QString startTotal = c.Edit25->text();
    const QString startTariff = c.Edit32->text();
    type(*c.Edit7, "30000");
    type(*c.Edit32, "1450");
    ASSERT_EQ(c.Edit25->text(), "30000");
    click(*c.Button1);
    ASSERT_FALSE(c.visible());

    // The input window holds what was typed there: dropped on the way.
    p.messages().answer(kv::Answer::No);
    createObject(p, kHouseType, "Дом Г", "4000");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    openValveCostsFor(p, "Дом Г");
    EXPECT_EQ(c.Edit7->text(), startCost);
    EXPECT_EQ(c.Edit32->text(), startTariff);
    EXPECT_EQ(c.Edit25->text(), startTotal);
    // Дом Г's own tariff goes into Дом Г's document, and none of the school's figures.
    type(*c.Edit7, "12000");
    type(*c.Edit32, "1777");
    click(*c.Button1);
    const QString document = p.path("Doc/Мероприятие_G2.rtf");
    const auto report = [&] {
        p.messages().clear();
        click(*p.program().form82().Button6); // "Отчет"
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join(" | ").toStdString();
        return kv::RtfDocument::load(document).plainText();
    };
    QString text = report();
    EXPECT_TRUE(text.contains("1777") && text.contains("12000")) << text.toStdString();
    EXPECT_FALSE(text.contains("1450") || text.contains("30000")) << text.toStdString();

    p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Дом 1");
    openValveCostsFor(p, "Дом 1");
    EXPECT_EQ(c.Edit7->text(), "30000");
    EXPECT_EQ(c.Edit32->text(), "1450");
    EXPECT_EQ(c.Edit25->text(), "30000");
    click(*c.Button1);
    text = report();
    EXPECT_TRUE(text.contains("1450") && text.contains("30000")) << text.toStdString();
    EXPECT_FALSE(text.contains("1777") || text.contains("12000")) << text.toStdString();
}

namespace {

// The school's valve costs typed (30000 at a tariff of 1450), its cost sheet left by
// "Выход", then "Дом 1" chosen in the list: the input window's typed year is dropped
// there, so only what the measure holds typed for the school is left to lose.
void typeSchoolsValveCosts(TestProgram& p)
{
    openValveCostsFor(p, sampleObject());
    TForm83& c = p.program().form83();
    type(*c.Edit7, "30000");
    type(*c.Edit32, "1450");
    click(*c.Button1);
    ASSERT_FALSE(c.visible()) << p.messages().texts().join(" | ").toStdString();
    p.messages().clear();
    p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Дом 1");
    ASSERT_EQ(p.messages().pendingAnswers(), 0);
    ASSERT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Дом 1");
    p.messages().clear();
}

// The school's cost sheet opened again shows what was typed for it.
void expectSchoolsValveCosts(TestProgram& p)
{
    p.messages().clear();
    openValveCostsFor(p, sampleObject());
    EXPECT_EQ(p.program().form83().Edit7->text(), "30000");
    EXPECT_EQ(p.program().form83().Edit32->text(), "1450");
}

const QString kSchoolsValveCosts = QStringLiteral(
    "«Расчет затрат по установке терморегулирующих клапанов» (мероприятие Г2) объекта «Школа № 1 (образец)»");

} // namespace

// What the measure windows hold typed is stored nowhere: ending the program (its
// "Выход" or its close icon) says which windows of which object lose it. Escape and
// "Нет" keep the program with the values; "Да" ends it.
TEST(WindowPurpose, EndingTheProgramSaysWhichMeasuresCostsAreLost)
{
    const std::vector<std::pair<const char*, std::function<void(TestProgram&)>>> ends{
        {"Выход", [](TestProgram& p) { click(*p.form1().N7); }},
        {"the close icon", [](TestProgram& p) { EXPECT_TRUE(p.form1().userClose()); }},
    };
    for (const auto& [how, end] : ends) {
        for (kv::Answer a : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
            SCOPED_TRACE(std::string(how) + ", answer " + std::to_string(unsigned(a)));
            House h;
            TestProgram& p = h.p;
            typeSchoolsValveCosts(p);
            p.messages().answer(a);
            end(p);
            EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
            EXPECT_EQ(p.messages().texts(),
                      QStringList{"Не сохраняются при выходе из программы: затраты, тарифы, выбранное оборудование и поправки "
                                  "мероприятий, введенные в окнах\r"
                                  + kSchoolsValveCosts + "\rВыйти из программы?"});
            EXPECT_EQ(p.form1().visible(), a != kv::Answer::Yes);
            if (a != kv::Answer::Yes)
                expectSchoolsValveCosts(p);
        }
    }
}

// Nothing typed in the measure windows (or a cost typed back to what the sheet showed):
// the program ends without a question.
TEST(WindowPurpose, EndingTheProgramWithNothingTypedInTheMeasuresAsksNothing)
{
    for (const bool typedBack : {false, true}) {
        SCOPED_TRACE(typedBack ? "typed back" : "nothing typed");
        House h;
        TestProgram& p = h.p;
        openValveCostsFor(p, sampleObject());
        TForm83& c = p.program().form83();
        const QString cost = c.Edit7->text();
        if (typedBack) {
            type(*c.Edit7, "30000");
            type(*c.Edit7, cost);
        }
        p.messages().answer(kv::Answer::No); // the input window's typed year
        choose(*p.form1().ListBox1, "Дом 1");
        ASSERT_EQ(p.messages().pendingAnswers(), 0);
        p.messages().clear();
        click(*p.form1().N7);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join(" | ").toStdString();
        EXPECT_FALSE(p.form1().visible());
    }
}

// A restore from the menu replaces every object: what the measures hold typed for
// them is said before. Escape and "Нет" keep the database and the values; "Да"
// restores.
TEST(WindowPurpose, TheMenuRestoreSaysWhichMeasuresCostsAreLost)
{
    for (kv::Answer a : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
        SCOPED_TRACE("answer " + std::to_string(unsigned(a)));
        House h;
        TestProgram& p = h.p;
        p.form1().N23Click(); // the archive, without "Дом 2"
        createObject(p, kHouseType, "Дом 2", "6000");
        typeSchoolsValveCosts(p);
        p.messages().answer(a);
        restoreNewestArchive(p);
        EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
        ASSERT_FALSE(p.messages().texts().isEmpty());
        EXPECT_EQ(p.messages().texts().first(),
                  "Не сохраняются при восстановлении базы данных: затраты, тарифы, выбранное оборудование и поправки "
                  "мероприятий, введенные в окнах\r"
                      + kSchoolsValveCosts + "\rВосстановить базу данных?");
        EXPECT_EQ(objectNames().contains("Дом 2"), a != kv::Answer::Yes);
        if (a == kv::Answer::Yes) {
            EXPECT_EQ(p.messages().texts().last(), "Ранее сохраненная база данных восстановлена");
            continue;
        }
        EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Дом 1");
        expectSchoolsValveCosts(p);
    }
}

namespace {

enum class Way { Click, Create, CreateLeft, Copy, Rename, Templates, Restore };

const char* wayName(Way w)
{
    switch (w) {
    case Way::Click: return "a click on another object";
    case Way::Create: return "a new object";
    case Way::CreateLeft: return "the create window left";
    case Way::Copy: return "a copy";
    case Way::Rename: return "a rename";
    case Way::Templates: return "the tasks list's hot-water templates";
    case Way::Restore: return "a restore from the menu";
    }
    return "";
}

// The names of the objects the door itself makes.
QStringList goThrough(TestProgram& p, Way w)
{
    switch (w) {
    case Way::Click:
        choose(*p.form1().ListBox1, "Дом 2");
        return {};
    case Way::Create:
        createObject(p, kHouseType, "Дом Г", "4000");
        return {"Дом Г"};
    case Way::CreateLeft: {
        click(*p.form1().N8);
        TForm61& f = p.program().form61();
        type(*f.Edit1, "Дом Д");
        click(*f.Button4);
        return {};
    }
    case Way::Copy:
        click(*p.form1().N29);
        return {"Копия Дом 1"};
    case Way::Rename:
        click(*p.form1().N28);
        type(*p.program().form62().Edit1, "Дом 1а");
        click(*p.program().form62().Button2);
        return {};
    case Way::Templates:
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
        return {};
    case Way::Restore: {
        restoreNewestArchive(p);
        return {};
    }
    }
    return {};
}

} // namespace

// The windows of "Дом 1", each holding something typed (the input window's January,
// the object's hot-water design flows, the valve measure's costs), then every door,
// whatever the user answers: no row of another object or of the templates changes, no
// object appears that the user did not name, and the window of "Дом 1" still answers
// its "Выход" where it stays open.
TEST(WindowPurpose, NoDoorWritesAnotherObjectsRowsOrMakesAnUnnamedObject)
{
    struct Typed {
        const char* what;
        std::function<kv::Form&(TestProgram&)> openAndType;
        // What the window stores or calculates, pressed once the door is passed while
        // the window is still open for the object selected.
        std::function<void(TestProgram&)> act;
    };
    const std::vector<Typed> windows{
        {"the input window",
         [](TestProgram& p) -> kv::Form& {
             openInputFor(p, "Дом 1", false, false);
             type(*form55().consumptionFields()[0], "777");
             return form55();
         },
         [](TestProgram& p) {
             click(*form55().Button4);
             if (p.program().form60().visible())
                 click(*p.program().form60().Button1);
         }},
        {"the object's design flows",
         [](TestProgram& p) -> kv::Form& {
             openInputFor(p, "Дом 1", false, true);
             click(*form55().Button3);
             click(*p.program().form59().Button8);
             type(*p.program().form85().Edit2, "37");
             return p.program().form85();
         },
         [](TestProgram& p) {
             TForm85& f = p.program().form85();
             click(f.forTemplates() ? *f.Button3 : *f.Button15);
         }},
        {"the valve costs",
         [](TestProgram& p) -> kv::Form& {
             openValveCostsFor(p, "Дом 1");
             type(*p.program().form83().Edit7, "30000");
             type(*p.program().form83().Edit32, "1450");
             return p.program().form83();
         },
         [](TestProgram& p) { click(*p.program().form83().Button1); }},
    };
    for (const Typed& t : windows) {
        for (Way way : {Way::Click, Way::Create, Way::CreateLeft, Way::Copy, Way::Rename, Way::Templates,
                        Way::Restore}) {
            for (kv::Answer answer : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
                SCOPED_TRACE(std::string(t.what) + ", " + wayName(way) + ", answer "
                             + std::to_string(unsigned(answer)));
                House h;
                TestProgram& p = h.p;
                createObject(p, kHouseType, "Дом 2", "6000");
                choose(*p.form1().ListBox1, "Дом 1");
                p.form1().N23Click(); // an archive for the restore
                kv::Form& window = t.openAndType(p);
                ASSERT_TRUE(window.visible());
                const QStringList others = rowsOfOthers(h.one);
                const QStringList names = objectNames();
                p.messages().clear();
                // Every question of the way gets the same answer.
                for (int i = 0; i < 4; ++i)
                    p.messages().answer(answer);

                const QStringList made = goThrough(p, way);
                const bool stayed = window.visible();
                if (stayed && window.owner() == objects::subject()) {
                    p.messages().clear();
                    t.act(p);
                }
                const bool moved = way == Way::Click || way == Way::Create || way == Way::Copy;
                QStringList expectedNames = names;
                if (way == Way::Rename)
                    expectedNames.replaceInStrings(QRegularExpression("^Дом 1$"), "Дом 1а");
                // A door that moves the selection passes only once the window is left:
                // Escape, or a «Да» whose save is refused, keeps the user in it.
                if (!moved || !stayed)
                    expectedNames << made;
                if (way == Way::Restore && answer != kv::Answer::Escape)
                    continue; // the archive's objects are the database's now
                const QStringList namesNow = objectNames();
                EXPECT_EQ(QSet<QString>(namesNow.begin(), namesNow.end()),
                          QSet<QString>(expectedNames.begin(), expectedNames.end()))
                    << p.messages().texts().join(" | ").toStdString();
                // Rows of the objects the door made are the door's own.
                QList<int> madeNoms;
                kv::Query q(DM->database());
                q.addSql("select nom, nam from main");
                q.open();
                for (q.first(); !q.eof(); q.next())
                    if (made.contains(q.asString("nam")))
                        madeNoms << q.asInteger("nom");
                EXPECT_EQ(rowsOfOthers(h.one, madeNoms), others) << p.messages().texts().join(" | ").toStdString();
                for (const QString& m : p.messages().texts())
                    EXPECT_FALSE(m.contains("не является правильным числом") || m.contains("Наименование здание"))
                        << m.toStdString();
            }
        }
    }
}

namespace {

// The groups stored for a scope (0: the templates) as "Nom:U:N", read past the filters.
QStringList storedGroupsOf(int soot)
{
    kv::Query q(DM->database());
    q.addSql("select nom, u, n from gvss where soot = :s order by nom");
    q.bind("s", soot);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString("nom") + ":" + q.asString("u") + ":" + q.asString("n");
    return out;
}


// The design-flows window opened from the tasks list, on the templates.
TForm85& openTemplates(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    TForm85& f = p.program().form85();
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(f.forTemplates());
    return f;
}

// The hot-water window of the object, opened through its input window.
TForm59& openHotWater(TestProgram& p, const QString& object)
{
    openInputFor(p, object, false, true);
    click(*form55().Button3);
    TForm59& hws = p.program().form59();
    EXPECT_TRUE(hws.visible());
    return hws;
}

// Every input of the design-flows window, as the user sees it.
QStringList designFlowInputs(const TForm85& f)
{
    QStringList out;
    for (const kv::ComboBox* c : {f.ComboBox1, f.ComboBox2, f.ComboBox4})
        out << c->text();
    for (const kv::Edit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit23, f.Edit24,
                              f.Edit28, f.Edit29, f.Edit30, f.Edit31})
        out << e->text();
    return out;
}

} // namespace

// The templates' design flows with 37 appliances typed (and the other inputs), then the
// school's «Расчет по СНиП 2.04.01»: the user is asked about the templates first.
// Escape keeps the templates window as it was; «Нет» drops the 37 and «Да» stores it in
// the templates; either way the window then shows the school's groups (none stored: the
// window's start), and its «Расчет ГВС» stores the school's group without the 37.
TEST(WindowPurpose, TheTemplatesTypedAreAskedAboutBeforeTheWindowGoesOnForAnObject)
{
    for (const kv::Answer answer : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
        SCOPED_TRACE(answer == kv::Answer::Yes ? "Да" : answer == kv::Answer::No ? "Нет" : "Escape");
        TestProgram p;
        const int school = 1;
        TForm85& f = openTemplates(p);
        const QStringList templates = storedGroupsOf(0);
        ASSERT_EQ(templates, QStringList({"1:100:10"}));
        type(*f.Edit2, "37");
        type(*f.Edit1, "60");
        type(*f.Edit28, "7");
        const QStringList typed = designFlowInputs(f);

        TForm59& hws = openHotWater(p, sampleObject());
        p.messages().clear();
        p.messages().answer(answer);
        click(*hws.Button8);
        EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
        ASSERT_EQ(questionsAsked(p), 1) << p.messages().texts().join(" | ").toStdString();
        EXPECT_TRUE(p.messages().texts().first().contains("шаблон")) << p.messages().texts().first().toStdString();
        EXPECT_FALSE(p.messages().texts().first().contains(sampleObject()));
        ASSERT_TRUE(f.visible());
        if (answer == kv::Answer::Escape) {
            EXPECT_TRUE(f.forTemplates());
            EXPECT_TRUE(f.owner().isEmpty());
            EXPECT_EQ(designFlowInputs(f), typed);
            EXPECT_EQ(storedGroupsOf(0), templates);
            EXPECT_TRUE(storedGroupsOf(school).isEmpty());
            continue;
        }
        EXPECT_FALSE(f.forTemplates());
        EXPECT_EQ(f.owner(), objects::subject());
        EXPECT_EQ(storedGroupsOf(0), answer == kv::Answer::Yes ? QStringList({"1:60:37"}) : templates);
        // Nothing stored for the school: the window's start, as for an object never
        // calculated.
        EXPECT_EQ(f.ComboBox1->itemIndex(), 0);
        EXPECT_EQ(f.ComboBox4->text(), "Не определен");
        EXPECT_EQ(QStringList({f.Edit1->text(), f.Edit2->text(), f.Edit23->text(), f.Edit24->text(),
                               f.Edit28->text(), f.Edit29->text(), f.Edit30->text()}),
                  QStringList({"100", "10", "150", "70", "5", "15", "0,8"}));
        p.messages().clear();
        click(*f.Button15);
        EXPECT_EQ(storedGroupsOf(school), QStringList({"1:100:10"})) << p.messages().texts().join(" | ").toStdString();
        EXPECT_EQ(storedGroupsOf(0), answer == kv::Answer::Yes ? QStringList({"1:60:37"}) : templates);
    }
}

// The other way: the school's design flows with 37 typed, then the tasks list's
// templates: the question names the school; «Нет» drops the 37, «Да» stores it for the
// school; the window then shows the templates as stored.
TEST(WindowPurpose, AnObjectsTypedGroupIsAskedAboutBeforeTheTemplatesAndNeverShownWithThem)
{
    for (const kv::Answer answer : {kv::Answer::No, kv::Answer::Yes}) {
        SCOPED_TRACE(answer == kv::Answer::Yes ? "Да" : "Нет");
        TestProgram p;
        TForm59& hws = openHotWater(p, sampleObject());
        click(*hws.Button8);
        TForm85& f = p.program().form85();
        ASSERT_FALSE(f.forTemplates());
        type(*f.Edit2, "37");
        type(*f.Edit24, "60");
        p.messages().clear();
        p.messages().answer(answer);
        click(*p.form1().N3);
        choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
        EXPECT_EQ(p.messages().pendingAnswers(), 0);
        ASSERT_EQ(questionsAsked(p), 1);
        EXPECT_TRUE(p.messages().texts().first().endsWith("объекта «" + sampleObject() + "»"))
            << p.messages().texts().first().toStdString();
        EXPECT_TRUE(f.forTemplates());
        EXPECT_EQ(f.Edit2->text(), "10");
        EXPECT_EQ(f.Edit24->text(), "70");
        EXPECT_EQ(storedGroupsOf(0), QStringList({"1:100:10"}));
        EXPECT_EQ(storedGroupsOf(1), answer == kv::Answer::Yes ? QStringList({"1:100:37"}) : QStringList());
    }
}

// What was typed in the design-flows window for one object and dropped with «Нет» at a
// click in the list is gone: opened for the object's copy, or for the object again, the
// window shows what is stored for it (nothing here: the window's start).
TEST(WindowPurpose, ADesignFlowDroppedWithNoIsShownForNoObject)
{
    House h;
    TestProgram& p = h.p;
    click(*p.form1().N29); // «Создать копию объекта»
    TForm85& f = p.program().form85();
    click(*openHotWater(p, "Дом 1").Button8);
    ASSERT_TRUE(f.visible());
    const QStringList start = designFlowInputs(f);
    type(*f.Edit2, "37");
    type(*f.Edit30, "0,5");
    p.messages().clear();
    for (int i = 0; i < 3; ++i)
        p.messages().answer(kv::Answer::No);
    choose(*p.form1().ListBox1, "Копия Дом 1");
    EXPECT_TRUE(p.messages().texts().join(" ").contains("группа потребителей 1"));
    EXPECT_FALSE(f.visible());
    for (const QString& object : {QStringLiteral("Копия Дом 1"), QStringLiteral("Дом 1")}) {
        SCOPED_TRACE(object.toStdString());
        click(*openHotWater(p, object).Button8);
        ASSERT_TRUE(f.visible());
        EXPECT_EQ(designFlowInputs(f), start);
        p.messages().clear();
        click(*f.Button14);
        EXPECT_FALSE(f.visible());
        EXPECT_EQ(questionsAsked(p), 0);
    }
    EXPECT_TRUE(storedGroupsOf(h.one).isEmpty());
}

// The hot-water window's consumer typed for "Дом 1" and dropped with «Нет» at a click in
// the list is not what the copy's window shows, nor the copy's what "Дом 1"'s shows:
// each opens with the catalog's norm and one unit, and puts those in its own table.
TEST(WindowPurpose, AConsumerTypedInTheHotWaterWindowBelongsToNoOtherObject)
{
    House h;
    TestProgram& p = h.p;
    TForm59& hws = openHotWater(p, "Дом 1");
    const QString norm = hws.Edit2->text();
    ASSERT_EQ(hws.Edit4->text(), "1");
    click(*p.form1().N29);
    const int copy = DM->mainNom->asInteger();
    ASSERT_NE(copy, h.one);
    struct Step {
        const char* typedFor;
        const char* typed;
        const char* next;
    } steps[] = {{"Копия Дом 1", "200", "Дом 1"}, {"Дом 1", "333", "Копия Дом 1"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typedFor);
        TForm59& w = openHotWater(p, s.typedFor);
        type(*w.Edit4, s.typed);
        type(*w.Edit2, "77");
        p.messages().clear();
        for (int i = 0; i < 3; ++i)
            p.messages().answer(kv::Answer::No);
        choose(*p.form1().ListBox1, s.next);
        EXPECT_TRUE(p.messages().texts().join(" ").contains("потребитель ГВС"));
        EXPECT_FALSE(w.visible());
        EXPECT_EQ(rowsOf("gvsd", h.one) + rowsOf("gvsd", copy), 0);
        openHotWater(p, s.next);
        EXPECT_EQ(w.Edit4->text(), "1");
        EXPECT_EQ(w.Edit2->text(), norm);
    }
    // Put in the table, the consumer is the one shown.
    click(*hws.Button3);
    EXPECT_EQ(storedRow("gvsd", copy).value("Ked").toDouble(), 1);
    EXPECT_EQ(rowsOf("gvsd", h.one), 0);
}
