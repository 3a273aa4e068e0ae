// The tasks list, the normative-documents viewer and the user manual.
#include "app/vin.h"
#include "app/viz.h"
#include "envelope/tro.h"
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "equipment/pto.h"
#include "equipment/rds.h"
#include "platform/files/files.h"
#include "tests/support/harness.h"
#include "tests/support/mouse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvtest;

// Opening the list through the main menu's N3 resets the register, device and pipe row states to
// 1, clears pipesCalculated and sets install method 1 and coefficient 1.0 for entries 1 to 5, so
// the test first sets other values that the opening must overwrite.
TEST(TasksList, OpensWithItsFifteenToolsAndResetsTheDeviceState)
{
    TestProgram p;
    ProgramValues& v = pv();
    // Zero, not 1, so that the later expectations of 1 can only pass if the opening wrote them.
    v.registerRowsState = v.deviceRowsState = v.pipeRowsState = 0;
    v.pipesCalculated = 1;
    // Changing only entries 3 and 5 is enough, since the loop below checks every entry from 1 to 5
    // against the reset values.
    v.deviceInstallMethod[3] = 2;
    v.deviceInstallCoef[5] = 0.5;

    click(*p.form1().N3);
    TForm20& f = p.program().form20();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Задачи");
    const QStringList expected{
        "Выбор подмешивающего насоса",
        "Расчет нагревательных приборов",
        "Определение количества отопительных приборов",
        "Определение точки росы",
        "Определение физического износа здания",
        "Расчет диаметра сопла элеватора",
        "Расчет диаметра ограничительной шайбы",
        "Определение режимов работы элеваторного узла",
        "Составление динамики и определение удельных показателей эффективности",
        "Расчет срока окупаемости",
        "Расчет пола по грунту",
        "Расчет и выбор теплообменника",
        "Расчет системы ГВС",
        "Подбор насоса для систем отопления и ГВС с электронным управлением",
        "Подбор сенсорных смесителей для системы ГВС",
    };
    EXPECT_EQ(f.ListBox1->items(), expected);
    EXPECT_EQ(v.registerRowsState, 1);
    EXPECT_EQ(v.deviceRowsState, 1);
    EXPECT_EQ(v.pipeRowsState, 1);
    EXPECT_EQ(v.pipesCalculated, 0);
    // Entries start at 1, and entry 0 is not checked.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(v.deviceInstallMethod[i], 1);
        EXPECT_DOUBLE_EQ(v.deviceInstallCoef[i], 1.0);
    }

    // A click keeps the list open and its selection; no message.
    choose(*f.ListBox1, "Определение точки росы");
    // Choosing the dew point line, index 3 and the fourth name, keeps the list visible and
    // selected. Tool opening is checked further down with other lines.
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.ListBox1->itemIndex(), 3);
    EXPECT_TRUE(p.messages().empty());

    // Button1 hides the list. Reopening it through N3 must not clear the selection, although the
    // same opening resets the device state.
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    click(*p.form1().N3);
    EXPECT_EQ(f.ListBox1->itemIndex(), 3);

    // The mixing pump and the plate heat exchangers.
    choose(*f.ListBox1, "Выбор подмешивающего насоса");
    // The first line opens form21 and the heat-exchanger line opens form69, while the list stays
    // reusable for the next choice.
    EXPECT_TRUE(p.program().form21().visible());
    choose(*f.ListBox1, "Расчет и выбор теплообменника");
    EXPECT_TRUE(p.program().form69().visible());
}

TEST(TasksList, ADoubleClickLeavesTheToolInFront)
{
    TestProgram p;
    click(*p.form1().N3);
    TForm20& f = p.program().form20();
    // Choosing the nozzle line opens form31. f.show() then puts the list back in focus, as the
    // first half of a double-click would.
    choose(*f.ListBox1, "Расчет диаметра сопла элеватора");
    ASSERT_TRUE(p.program().form31().visible());
    // The list comes forward again (the second click of a double-click lands on it);
    // the double-click brings the tool it opened back in front.
    f.show();
    ASSERT_EQ(kv::Form::focusedForm(), &f);
    // The double-click on the same line must give focus back to the form31 already open, not leave
    // the list in front.
    doubleClick(*f.ListBox1, "Расчет диаметра сопла элеватора");
    EXPECT_EQ(kv::Form::focusedForm(), &p.program().form31());
    EXPECT_TRUE(p.messages().empty());
}

// With the real mouse: each double-click opens the tool of the line under the mouse,
// the one before it closed or not, also after the list was closed and opened again.
TEST(TasksList, MouseDoubleClicksOpenTheToolUnderTheMouse)
{
    TestProgram p;
    click(*p.form1().N3);
    TForm20& f = p.program().form20();
    kv::Form& dewPoint = p.program().form27();
    kv::Form& exchangers = p.program().form69();
    kv::Form& nozzle = p.program().form31();

    // These go through real mouse events on the item's position, unlike choose and doubleClick.
    // Closing dewPoint first lets the next checks show that each double-click opens only its own
    // line's tool.
    mouseDoubleClick(*f.ListBox1, "Определение точки росы");
    EXPECT_TRUE(dewPoint.visible());
    dewPoint.close();
    mouseDoubleClick(*f.ListBox1, "Расчет и выбор теплообменника");
    EXPECT_TRUE(exchangers.visible());
    EXPECT_FALSE(dewPoint.visible());
    EXPECT_EQ(f.ListBox1->selectedText(), "Расчет и выбор теплообменника");

    exchangers.close();
    // The list is closed and reopened so the third double-click is tested on a fresh opening.
    click(*f.Button1);
    click(*p.form1().N3);
    mouseDoubleClick(*f.ListBox1, "Расчет диаметра сопла элеватора");
    EXPECT_TRUE(nozzle.visible());
    EXPECT_FALSE(dewPoint.visible());
    EXPECT_FALSE(exchangers.visible());
    // A single click afterwards opens its own line's tool.
    mouseClick(*f.ListBox1, "Определение точки росы");
    // After the double-clicks, a plain mouse click still opens the tool of the clicked line.
    EXPECT_TRUE(dewPoint.visible());
    EXPECT_TRUE(p.messages().empty());
}

TEST(TasksList, OffersTheDutyPointFieldsOfThePumpCatalog)
{
    TestProgram p;
    TForm19& pumps = p.program().form19();
    // The five pump catalog controls are hidden first, so their visibility after N3 can only come
    // from opening the tasks list.
    for (kv::Control* c : std::initializer_list<kv::Control*>{pumps.Button6, pumps.Edit3, pumps.Edit4,
                                                                pumps.Label1, pumps.Label2})
        c->hide();
    click(*p.form1().N3);
    for (kv::Control* c : std::initializer_list<kv::Control*>{pumps.Button6, pumps.Edit3, pumps.Edit4,
                                                                pumps.Label1, pumps.Label2})
        EXPECT_TRUE(c->visible());
}

namespace {

// "{\rtf1 … }" with the text written as \uN escapes.
QByteArray rtf(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251 {\\b ";
    for (const QChar c : text)
        out += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(c.unicode()) + "?";
    // The first brace closes the bold group and the second closes the rtf group.
    return out + "}}";
}

void fillVin()
{
    kv::Table& t = *DM->vin;
    // The vin table is emptied first, so the viewer sees exactly these three rows.
    t.emptyTable();
    const struct {
        int nom;
        const char* nam;
        const char* tab;
        const char* text;
    } rows[] = {
        {1, "СНиП 23-02-2003", "Таблица 4", "Нормируемые значения сопротивления теплопередаче"},
        {2, "СНиП 2.04.01-85*", "Приложение 3", "Нормы расхода воды потребителями"},
        {3, "МДС 41-4.2000", "Раздел 2", "Удельная отопительная характеристика"},
    };
    // For each row, append opens a new record, the four fields are set and post stores it, giving
    // Nom 1, 2 and 3 in that order.
    for (const auto& r : rows) {
        t.append();
        DM->vinNom->setInteger(r.nom);
        DM->vinNam->setString(r.nam);
        DM->vinTab->setString(r.tab);
        DM->vinVin->setBytes(rtf(r.text));
        t.post();
    }
    // first() leaves the table on Nom 1, which is the row the viewer is expected to show when
    // opened.
    t.first();
}

} // namespace

TEST(NormativeDocuments, StepsThroughTheExcerptsAndStopsAtTheEnds)
{
    TestProgram p;
    fillVin();
    click(*p.form1().N16);
    TForm22& f = p.program().form22();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Выдержки из нормативных документов");

    struct Shown {
        const char* nom;
        const char* nam;
        const char* tab;
        const char* text;
    };
    // The rich edit's plain text is trimmed because the check is only for the excerpt's words, not
    // for whitespace around them.
    auto expectShown = [&](const Shown& s) {
        EXPECT_EQ(f.DBEdit1->text(), s.nom);
        EXPECT_EQ(f.DBEdit2->text(), s.nam);
        EXPECT_EQ(f.DBEdit3->text(), s.tab);
        EXPECT_EQ(f.DBRichEdit1->plainText().trimmed(), s.text);
    };
    const Shown first{"1", "СНиП 23-02-2003", "Таблица 4", "Нормируемые значения сопротивления теплопередаче"};
    const Shown second{"2", "СНиП 2.04.01-85*", "Приложение 3", "Нормы расхода воды потребителями"};
    const Shown third{"3", "МДС 41-4.2000", "Раздел 2", "Удельная отопительная характеристика"};

    expectShown(first);
    // Button4 goes back and Button3 goes forward. At either end the click leaves the row unchanged
    // and shows no message.
    click(*f.Button4); // "Назад" on the first stays there
    expectShown(first);
    click(*f.Button3); // "Вперед"
    expectShown(second);
    click(*f.Button3);
    expectShown(third);
    click(*f.Button3); // past the last stays on it
    expectShown(third);
    click(*f.Button4);
    expectShown(second);
    EXPECT_TRUE(p.messages().empty());

    // The viewer keeps its row between openings.
    click(*f.Button5);
    // Button5 hides the viewer. Reopening it through N16 shows row 2 again, because the table's
    // current row is kept.
    EXPECT_FALSE(f.visible());
    click(*p.form1().N16);
    expectShown(second);
}

TEST(NormativeDocuments, AHeaderChangeIsStoredWhenTheRecordMoves)
{
    TestProgram p;
    fillVin();
    click(*p.form1().N16);
    TForm22& f = p.program().form22();
    // The header is typed into row 1's Tab field. Moving forward with Button3 must post it, and
    // the direct SQL query checks the stored row rather than the edit.
    type(*f.DBEdit3, "Таблица 5");
    click(*f.Button3);
    kv::Query q(DM->database());
    q.addSql("select Tab from vin where Nom = 1");
    q.open();
    EXPECT_EQ(q.asString("Tab"), "Таблица 5");
    // Going back to row 1 shows the stored value, not a leftover in the edit.
    click(*f.Button4);
    EXPECT_EQ(f.DBEdit3->text(), "Таблица 5");
}

// A header number the field cannot hold is refused as typed, naming the field and its
// limit, and the row stays as it was.
TEST(NormativeDocuments, AHeaderNumberBeyondItsFieldIsRefusedAsTyped)
{
    TestProgram p;
    fillVin();
    click(*p.form1().N16);
    TForm22& f = p.program().form22();
    // 1E308 and 40000 are beyond the 16-bit range, and "1,5" is not a whole number. Each one is
    // quoted back verbatim in the message.
    for (const char* typed : {"1E308", "40000", "1,5"}) {
        SCOPED_TRACE(typed);
        paste(*f.DBEdit1, typed);
        // Messages are cleared after the paste, so only what moving the record produces is
        // compared.
        p.messages().clear();
        click(*f.Button3);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{QStringLiteral("Поле «номер» — %1, а оно — целое число от -32768 до 32767").arg(typed)});
        kv::Query q(DM->database());
        q.addSql("select group_concat(Nom) as n from vin");
        q.open();
        // Nom still reads 1,2,3, so no refused value reached any row.
        EXPECT_EQ(q.asString("n"), "1,2,3");
    }
}

TEST(UserManual, OpensSpravkaPdfOrSaysItIsMissing)
{
    TestProgram p;
    const QString manual = p.path("spravka.pdf");
    // The manual is removed so the first click takes the "not found" path.
    QFile::remove(manual);
    click(*p.form1().N20);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Не найдено руководство пользователя " + QDir::toNativeSeparators(manual)});

    QFile f(manual);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only a PDF header is written, because the open path just needs the file to exist.
    f.write("%PDF-1.4\n");
    f.close();
    p.messages().clear();
    click(*p.form1().N20);
    EXPECT_TRUE(p.messages().empty());
    // lastOpenedDocument records the path handed to the opener, and status bar panel 1 names the
    // program folder.
    EXPECT_EQ(kv::lastOpenedDocument(), manual);
    EXPECT_EQ(p.form1().StatusBar1->panelText(1), "Руководство пользователя spravka.pdf открыто из папки " +
                                                       QDir::toNativeSeparators(p.folder()));

    // A desktop without a PDF viewer: the message names the file.
    qputenv("KV_NO_EXTERNAL_OPEN", "refuse");
    // The variable makes the external open refuse, and it is unset right after the click so it
    // does not carry over to later tests in the same process. The message joins the path and the
    // reason with "\r".
    click(*p.form1().N20);
    qunsetenv("KV_NO_EXTERNAL_OPEN");
    EXPECT_EQ(p.messages().texts(), QStringList{"Не удалось открыть руководство пользователя " +
                                                QDir::toNativeSeparators(manual) +
                                                "\rНет программы для просмотра файлов PDF"});
}

TEST(UserManual, TheBuildPutsAPdfIntoTheProgramFolder)
{
    // KV_PROGRAM_DIR is where the build puts the program. When the file is absent the test is
    // skipped rather than failed.
    const QString built = QStringLiteral(KV_PROGRAM_DIR) + "/spravka.pdf";
    if (!QFileInfo::exists(built))
        GTEST_SKIP() << "the manual is built by the target 'manual'";
    QFile f(built);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must start with the "%PDF-" signature and be larger than 2000 bytes, which rules
    // out a stub like the one written above.
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_GT(f.size(), 2000);
}
