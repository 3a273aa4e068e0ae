// The building calculation as an auditor walks it: a new object from the main menu,
// the wizard step by step with "Далее" to the insulation measures, "Выход" with
// "ДА", and after a restart the navigator bringing back what was typed and computed.
#include "app/saf.h"
#include "app/sozd.h"
#include "envelope/eer.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kObject = QStringLiteral("Гимназия № 5");
const QString kSchools = QStringLiteral("Учебные заведения (школы, училища, техникумы)");
const QString kSettlement = QStringLiteral("Абакан");
const QString kGlazing = QStringLiteral("4М1-16-К4");

QStringList texts(std::initializer_list<kv::Edit*> edits)
{
    QStringList out;
    for (kv::Edit* e : edits)
        out << e->text();
    return out;
}

int gridRow(kv::DataGrid& grid, const QString& name)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cellText(r, 0) == name)
            return r;
    return -1;
}

// The object's number as the main table holds it.
int objectNumber(const QString& name)
{
    kv::Query q(DM->database());
    q.addSql("select Nom from main where Nam = :n");
    q.bind("n", name);
    q.open();
    return q.eof() ? -1 : q.asInteger("Nom");
}

QStringList captions(std::initializer_list<kv::Label*> labels)
{
    QStringList out;
    for (kv::Label* l : labels)
        out << l->caption();
    return out;
}

} // namespace

// The metered heat of the monthly step is display only (the audited year's months
// are entered in the systems analysis): a new object's row starts with 1 Gcal in
// each of October … April, and that is what the step computes from.
TEST(AuditorRoad, NewObjectThroughTheBuildingCalculationAndBack)
{
    TestProgram p;
    Program& prog = p.program();
    TForm1& main = p.form1();

    // ---- A new object from the main menu ---------------------------------------
    click(*main.N8); // "Создать объект"
    TForm61& create = prog.form61();
    ASSERT_TRUE(create.visible());
    choose(*create.ComboBox1, kSchools);
    type(*create.Edit1, kObject);
    type(*create.Edit2, "12500");
    click(*create.Button3); // "Сохранить и выйти без заполнения форм"
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    EXPECT_FALSE(create.visible());
    EXPECT_TRUE(main.ListBox1->items().contains(kObject));
    const int nom = objectNumber(kObject);
    ASSERT_GT(nom, 1);
    p.messages().clear();

    // ---- Its building calculation: microclimate in another settlement ----------
    choose(*main.ListBox1, kObject);
    EXPECT_EQ(main.StatusBar1->panelText(0), "Выбран потребитель - " + kObject);
    click(*main.N10); // "Расчет здания (отопление + мероприятия)"
    TForm2& micro = prog.form2();
    ASSERT_TRUE(micro.visible());
    EXPECT_EQ(micro.ComboBox1->text(), "Общественные здания");
    EXPECT_EQ(micro.ComboBox2->text(), kSchools);
    EXPECT_EQ(texts({micro.Edit1, micro.Edit2, micro.Edit3, micro.Edit4}),
              (QStringList{"16", "45", "0,2", "Москва"}));
    ASSERT_TRUE(micro.DBGrid1->userClickRow(gridRow(*micro.DBGrid1, kSettlement)));
    EXPECT_EQ(micro.Edit4->text(), kSettlement);
    EXPECT_EQ(micro.Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    click(*micro.Button4); // "Далее"

    // ---- Normative resistances: Abakan's heating period -------------------------
    TForm4& norms = prog.form4();
    ASSERT_TRUE(norms.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(micro.visible());
    EXPECT_EQ(texts({norms.Edit1, norms.Edit2, norms.Edit3}), (QStringList{"16", "-7,9", "223"}));
    EXPECT_EQ(norms.Label2->caption(), "3,27"); // D = (16 + 7,9) · 223; 0,00035·D + 1,4
    click(*norms.Button4);

    // ---- Windows and geometry --------------------------------------------------
    TForm6& geometry = prog.form6();
    ASSERT_TRUE(geometry.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(geometry.Edit11->text(), "12500");
    type(*geometry.Edit12, "12");
    type(*geometry.Edit13, "3");
    type(*geometry.Edit4, "1400");
    type(*geometry.Edit5, "1050");
    type(*geometry.Edit6, "1050");
    type(*geometry.Edit7, "320");
    type(*geometry.Edit8, "12");
    type(*geometry.Edit9, "0");
    EXPECT_EQ(geometry.Edit10->text(), "3832");
    type(*geometry.Edit1, "0,42");
    type(*geometry.Edit2, "6");
    click(*geometry.Button1);

    // ---- Layered constructions: one catalog layer each -------------------------
    TForm5& layers = prog.form5();
    ASSERT_TRUE(layers.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(geometry.visible());
    auto insertFromCatalog = [&](const QString& thickness) {
        choose(*layers.ComboBox1, "Бетоны и растворы");
        choose(*layers.ComboBox2, "Бетоны на природных пористых заполнителях");
        choose(*layers.ComboBox3, "Туфобетон");
        choose(*layers.ComboBox4, "1800");
        EXPECT_EQ(layers.Edit1->text(), "0,75"); // 0,87 · 0,86 under conditions А
        type(*layers.Edit32, thickness);
        click(*layers.Button2); // "вставить"
    };
    insertFromCatalog("0,51"); // the wall is selected when the window opens
    ASSERT_TRUE(layers.GroupBox2->userClick());
    insertFromCatalog("0,3");
    ASSERT_TRUE(layers.GroupBox3->userClick());
    insertFromCatalog("0,25");
    EXPECT_EQ(texts({layers.Edit2, layers.Edit3, layers.Edit38, layers.Edit39}),
              (QStringList{"0,75", "0,51", "0,86", "1,16"}));
    EXPECT_EQ(texts({layers.Edit45, layers.Edit46}), (QStringList{"0,63", "1,59"}));
    EXPECT_EQ(texts({layers.Edit52, layers.Edit53}), (QStringList{"0,66", "1,52"}));
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*layers.Button3);

    // ---- Characteristic --------------------------------------------------------
    TForm7& characteristic = prog.form7();
    ASSERT_TRUE(characteristic.visible()) << p.messages().texts().join("|").toStdString();
    const QStringList characteristics{"1,48", "0,12", "1,6", "0,491", "0,31", "0,134", "0,36"};
    EXPECT_EQ(texts({characteristic.Edit1, characteristic.Edit2, characteristic.Edit3, characteristic.Edit4,
                     characteristic.Edit5, characteristic.Edit6, characteristic.Edit7}),
              characteristics);
    click(*characteristic.Button3);

    // ---- Monthly consumption ---------------------------------------------------
    TForm9& monthly = prog.form9();
    ASSERT_TRUE(monthly.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(monthly.ComboBox2->text(), "октябрь");
    EXPECT_EQ(monthly.ComboBox4->text(), "апрель");
    EXPECT_EQ(monthly.Label40->caption(), "212 дней");
    EXPECT_EQ(texts({monthly.Edit10, monthly.Edit11, monthly.Edit14, monthly.Edit17, monthly.Edit18}),
              (QStringList{"0", "1", "1", "1", "0"}));
    // Abakan's climate and the calculated characteristic reach the monthly step.
    EXPECT_EQ(texts({monthly.Edit19, monthly.Edit20, monthly.Edit21, monthly.Edit22, monthly.Edit23}),
              (QStringList{"-40", "16", "-7,9", "12500", "0,491"}));
    EXPECT_EQ(captions({monthly.Label4, monthly.Label8}), (QStringList{"9,9", "-19"}));
    // The new object's stored months are still those it was created with (Moscow's):
    // Abakan's own normals are used until the audited year's months are entered.
    const QStringList abakan{"9,9", "1,8", "-8,7", "-16,8", "-19", "-16,4", "-7,6", "2,6", "10,9"};
    EXPECT_EQ(texts({monthly.Edit1, monthly.Edit2, monthly.Edit3, monthly.Edit4, monthly.Edit5, monthly.Edit6,
                     monthly.Edit7, monthly.Edit8, monthly.Edit9}),
              abakan);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*monthly.Button4); // "Расчет"
    // The metered months are still the new object's placeholder (1 Gcal a month): no
    // actual characteristic, calculated-normative figures or potential, and a note
    // where the metered months are entered and saved.
    const QString where = "Его вводят в окне «Ввод исходных данных» (меню «Потребитель» — «Расчет Отопление "
                          "Вентиляция ГВС (анализ)» — кнопка «Ввод исходных данных»), группа «Отопление», "
                          "столбец «Потребление Гкал», и сохраняют кнопкой «Сохранить» этой группы; в окнах "
                          "расчета здания оно только показывается.";
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Фактическое потребление тепла по месяцам еще не введено: фактическая и "
                          "расчетно-нормативная характеристики и потенциал экономии не определены.\r" +
                          where});
    EXPECT_TRUE(monthly.Label60->visible());
    const QStringList monthlyResults{"7", "784,1", "", "", "", ""};
    EXPECT_EQ(texts({monthly.Edit24, monthly.Edit25, monthly.Edit29, monthly.Edit30, monthly.Edit26,
                     monthly.Edit28}),
              monthlyResults);
    p.messages().clear();
    click(*monthly.Button6);

    // ---- Insulation and windows ------------------------------------------------
    TForm11& measures = prog.form11();
    ASSERT_TRUE(measures.visible()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(monthly.visible());
    EXPECT_EQ(texts({measures.Edit5, measures.Edit1}), (QStringList{"320", "0,42"}));
    // The metered year is still the new object's placeholder of 7 Gcal: the windows'
    // saving is no share of it. Neither entering the step nor choosing a unit says so,
    // the one "Расчет" does, and no share or characteristic is shown.
    choose(*measures.ComboBox1, kGlazing);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    click(*measures.Button5); // "Расчет"
    const QString notEntered = "Экономия от замены окон (50,04 Гкал) не меньше годового фактического потребления "
                               "тепла (7 Гкал): фактическое потребление тепла по месяцам еще не введено.\r" + where;
    EXPECT_EQ(p.messages().texts(), QStringList{notEntered});
    const QStringList results = texts({measures.Edit2, measures.Edit7, measures.Edit14, measures.Edit15});
    EXPECT_EQ(results, (QStringList{"0,59", "", "", ""}));
    EXPECT_EQ(captions({measures.Label29, measures.Label25, measures.Label28}), (QStringList{"", "", ""}));
    EXPECT_EQ(pv().measureSavings.windowReplacement, 0);
    p.messages().clear();

    // ---- "Выход" and "ДА" -------------------------------------------------------
    click(*measures.Button2);
    EXPECT_FALSE(measures.visible());
    TForm63& save = prog.form63();
    ASSERT_TRUE(save.visible());
    click(*save.Button2); // "ДА"
    EXPECT_FALSE(save.visible());

    const QVariantMap fo2 = storedRow("fo2", nom), fo4 = storedRow("fo4", nom), fo6 = storedRow("fo6", nom),
                      fo5 = storedRow("fo5", nom), fo7 = storedRow("fo7", nom), fo9 = storedRow("fo9", nom),
                      fo11 = storedRow("fo11", nom);
    EXPECT_EQ(fo2.value("Klz").toString(), kSettlement);
    EXPECT_EQ(fo4.value("Tsr").toDouble(), -7.9);
    EXPECT_EQ(fo4.value("Rst").toDouble(), 3.27);
    EXPECT_EQ(fo6.value("Fst").toDouble(), 1400);
    EXPECT_EQ(fo6.value("Fob").toDouble(), 3832);
    EXPECT_EQ(fo6.value("Sok").toDouble(), 0.42);
    EXPECT_EQ(fo5.value("Lc1").toDouble(), 0.75);
    EXPECT_EQ(fo5.value("Dc1").toDouble(), 0.51);
    EXPECT_EQ(fo5.value("Rc").toDouble(), 0.86);
    EXPECT_EQ(fo5.value("Dp1").toDouble(), 0.25);
    EXPECT_EQ(fo7.value("Udr").toDouble(), 0.491);
    EXPECT_EQ(fo9.value("Qf").toDouble(), 7);
    // The figures the window does not show for a year not metered are stored as computed.
    EXPECT_EQ(fo9.value("Kr").toDouble(), 29.7);
    EXPECT_EQ(fo9.value("St5").toDouble(), -19);
    EXPECT_EQ(fo11.value("Ind").toInt(), measures.ComboBox1->indexOf(kGlazing));
    EXPECT_EQ(fo11.value("Sno").toDouble(), 0.59);
    // The sample object keeps its own rows.
    EXPECT_EQ(storedRow("fo2", 1).value("Klz").toString(), "Москва");

    // ---- Another day: the navigator brings it back -----------------------------
    p.restart();
    p.messages().clear();
    Program& again = p.program();
    choose(*p.form1().ListBox1, kObject);
    click(*p.form1().N26); // "Перейти к форме"
    TForm51& navigator = again.form51();
    ASSERT_TRUE(navigator.visible());
    choose(*navigator.ListBox1, "7. Окно «Расчет по утеплению ограждающих конструкций» ");
    EXPECT_FALSE(navigator.visible());
    ASSERT_TRUE(again.form11().visible()) << p.messages().texts().join("|").toStdString();
    for (kv::Form* earlier : std::initializer_list<kv::Form*>{&again.form2(), &again.form4(), &again.form6(),
                                                              &again.form5(), &again.form7(), &again.form9()})
        EXPECT_FALSE(earlier->visible()) << earlier->name().toStdString();
    // Entering the step again refuses without a word.
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    EXPECT_EQ(again.form2().Edit4->text(), kSettlement);
    EXPECT_EQ(again.form2().Label24->caption(), "Условия эксплуатации ограждающих конструкций А 3");
    EXPECT_EQ(texts({again.form4().Edit2, again.form4().Edit3}), (QStringList{"-7,9", "223"}));
    EXPECT_EQ(again.form4().Label2->caption(), "3,27");
    EXPECT_EQ(texts({again.form6().Edit4, again.form6().Edit10, again.form6().Edit1}),
              (QStringList{"1400", "3832", "0,42"}));
    EXPECT_EQ(texts({again.form5().Edit2, again.form5().Edit3, again.form5().Edit38}),
              (QStringList{"0,75", "0,51", "0,86"}));
    EXPECT_EQ(texts({again.form7().Edit1, again.form7().Edit2, again.form7().Edit3, again.form7().Edit4,
                     again.form7().Edit5, again.form7().Edit6, again.form7().Edit7}),
              characteristics);
    TForm9& monthlyAgain = again.form9();
    EXPECT_EQ(texts({monthlyAgain.Edit24, monthlyAgain.Edit25, monthlyAgain.Edit29, monthlyAgain.Edit30,
                     monthlyAgain.Edit26, monthlyAgain.Edit28}),
              monthlyResults);
    EXPECT_EQ(again.form11().ComboBox1->text(), kGlazing);
    EXPECT_EQ(texts({again.form11().Edit5, again.form11().Edit1}), (QStringList{"320", "0,42"}));
    EXPECT_EQ(texts({again.form11().Edit2, again.form11().Edit7, again.form11().Edit14, again.form11().Edit15}),
              results);
}
