// The plate heat-exchanger window: rating, plate-count search, selection and the
// calls of other windows, on a small catalog whose numbers are worked by hand.
#include "equipment/pto.h"
#include "app/viz.h"
#include "data/field_rules.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"

#include <functional>
#include <tuple>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Water at 0 and 100 °C only, and one exchanger "НН №04" "TL".
void smallCatalogs()
{
    DM->refillTable(*DM->plo, {
                                  {0.0, 1000.0, 1.0, 0.47, 1.79e-6, 13.5},
                                  {100.0, 958.0, 1.01, 0.585, 2.95e-7, 1.75},
                              });
    kv::Table& m = *DM->maint;
    m.emptyTable();
    m.append();
    DM->maintNom->setInteger(1);
    DM->maintNam->setString(QStringLiteral("НН\u00A0№04"));
    DM->maintTip->setString("TL");
    DM->maintFpl->setFloat(0.05);
    DM->maintA->setFloat(0.3);
    DM->maintP->setFloat(0.73);
    DM->maintS->setFloat(0.43);
    DM->maintK->setFloat(0.25);
    DM->maintKf->setFloat(0.9);
    DM->maintDe->setFloat(0.008);
    DM->maintFe->setFloat(0.0016);
    DM->maintT->setFloat(17);
    DM->maintMpl->setFloat(150);
    DM->maintGl->setFloat(0.5);
    DM->maintGm->setFloat(30);
    DM->maintDl->setFloat(180);
    DM->maintVs->setFloat(480);
    m.post();
    m.first();
}

struct Shown {
    QString reserve, g1, g2, w1, w2, k, n, area;
};

Shown shown(const TForm69& f)
{
    return {f.Edit11->text(), f.Edit7->text(), f.Edit8->text(), f.Edit9->text(),
            f.Edit10->text(), f.Edit12->text(), f.Edit13->text(), f.Edit27->text()};
}

TForm69& openWindow(TestProgram& p)
{
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, "Расчет и выбор теплообменника");
    TForm69& f = p.program().form69();
    EXPECT_TRUE(f.visible());
    return f;
}

int dtoRows()
{
    return DM->dto->recordCount();
}

} // namespace

TEST(PlateExchanger, RatesTheDefaultDutyAndItsVariants)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    EXPECT_EQ(f.caption(), "Расчет и выбор пластинчатых теплообменников");

    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const Shown base = shown(f);
    EXPECT_EQ(base.reserve, "-50,7");
    EXPECT_EQ(base.g1, "3,967");
    EXPECT_EQ(base.g2, "1,994");
    EXPECT_EQ(base.w1, "0,143");
    EXPECT_EQ(base.w2, "0,07");
    EXPECT_EQ(base.k, "2127");
    EXPECT_EQ(base.n, "11");
    EXPECT_EQ(base.area, "0,45");
    EXPECT_EQ(f.Label26->caption(), "180");
    EXPECT_EQ(f.Label29->caption(), "150");

    // Half the efficiency halves k and the power.
    type(*f.Edit26, "50");
    click(*f.Button1);
    EXPECT_EQ(f.Edit11->text(), "-75,4");
    EXPECT_EQ(f.Edit12->text(), "1063");
    type(*f.Edit26, "100");

    // 1 MW is rated as 0,86 Gcal/h: the user types the duty.
    choose(*f.ComboBox2, "МВт");
    type(*f.Edit5, "1");
    click(*f.Button1);
    EXPECT_EQ(f.Edit7->text(), "34,119");
    EXPECT_EQ(f.Edit8->text(), "17,149");
    EXPECT_EQ(f.Edit9->text(), "1,227");
    EXPECT_EQ(f.Edit10->text(), "0,603");
    EXPECT_EQ(f.Edit12->text(), "8208");
    EXPECT_EQ(f.Edit11->text(), "-77,9");

    // Equal end differences (95/70 against 25/50) need no logarithm.
    choose(*f.ComboBox2, "Гкал/ч");
    type(*f.Edit5, "0,1");
    type(*f.Edit4, "25");
    type(*f.Edit3, "50");
    click(*f.Button1);
    EXPECT_EQ(f.Edit8->text(), "3,985");
    EXPECT_EQ(f.Edit12->text(), "2873");
    EXPECT_EQ(f.Edit11->text(), "-41,8");
    EXPECT_TRUE(p.messages().empty());
}

// The five inputs of the duty are the user's: numbers with one comma, Enter down the
// inputs; an emptied one is refused before anything is rated.
TEST(PlateExchanger, TheUserTypesTheDuty)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    for (kv::Edit* e : {f.Edit1, f.Edit2, f.Edit4, f.Edit3, f.Edit5})
        EXPECT_FALSE(e->readOnly()) << e->name().toStdString();
    type(*f.Edit1, "9a5,5,0-");
    EXPECT_EQ(f.Edit1->text(), "95,50");
    type(*f.Edit1, "95");

    // Enter goes 95/70, 5/55, the power, the plate count (or the efficiency when the
    // plate count is hidden by a plate-count search).
    const std::vector<kv::Edit*> ring{f.Edit1, f.Edit2, f.Edit4, f.Edit3, f.Edit5, f.Edit6};
    ASSERT_TRUE(ring.front()->userFocus());
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        ASSERT_TRUE(ring[i]->userType("\r"));
        EXPECT_TRUE(ring[i + 1]->focused()) << ring[i]->name().toStdString();
    }
    click(*f.Button17);
    ASSERT_FALSE(f.Edit6->visible());
    ASSERT_TRUE(f.Edit5->userType("\r"));
    EXPECT_TRUE(f.Edit26->focused());
    click(*f.Button18);

    // A duty of its own: 90/65 heating 10/60, 0,2 Gcal/h, rated at once.
    type(*f.Edit1, "90");
    type(*f.Edit2, "65");
    type(*f.Edit4, "10");
    type(*f.Edit3, "60");
    type(*f.Edit5, "0,2");
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    // G1 = 0,2·10⁶ / 25 / c1 / 1000 t/h with c1 = 1,00775 at 77,5 °C between the two rows.
    EXPECT_EQ(f.Edit7->text(), "7,938");

    // An emptied input: the message naming the field; the rating of the temperature
    // before went as it was emptied.
    type(*f.Edit2, "");
    EXPECT_EQ(f.Edit7->text(), "");
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"Не заполнено поле «Греющая среда: температура на выходе, °C»"});
    EXPECT_EQ(f.Edit7->text(), "");
    EXPECT_EQ(f.Edit2->text(), "");
}

// The results stand only beside the inputs they were calculated for: any input the
// user changes empties them at once (a refused duty never shows the rating of the
// duty before), and the candidates of a selection go with its duty.
TEST(PlateExchanger, ResultsGoWhenTheirInputsChange)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"heating inlet", [&] { type(*f.Edit1, "96"); }},
        {"heating outlet", [&] { type(*f.Edit2, "71"); }},
        {"heated inlet", [&] { type(*f.Edit4, "6"); }},
        {"heated outlet", [&] { type(*f.Edit3, "56"); }},
        {"power", [&] { type(*f.Edit5, "0,2"); }},
        {"unit of the power", [&] { choose(*f.ComboBox2, "МВт"); }},
        {"plate count", [&] { type(*f.Edit6, "13"); }},
        {"efficiency", [&] { type(*f.Edit26, "90"); }},
        {"model", [&] { choose(*f.ComboBox1, "НН №22"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(*f.Button18);
        type(*f.Edit1, "95");
        type(*f.Edit2, "70");
        type(*f.Edit4, "5");
        type(*f.Edit3, "55");
        type(*f.Edit5, "0,1");
        choose(*f.ComboBox2, "Гкал/ч");
        type(*f.Edit6, "11");
        type(*f.Edit26, "100");
        choose(*f.ComboBox1, QStringLiteral("НН\u00A0№04"));
        click(*f.Button1);
        ASSERT_EQ(f.Edit7->text(), "3,967");
        c.change();
        const Shown after = shown(f);
        EXPECT_EQ(QStringList({after.reserve, after.g1, after.g2, after.w1, after.w2, after.k, after.n, after.area})
                      .join(QString()),
                  "");
    }

    // A duty that crosses: the rating of the sound duty went as it was typed, and the
    // refusal leaves every field as it was before the click.
    click(*f.Button18);
    choose(*f.ComboBox1, QStringLiteral("НН\u00A0№04"));
    type(*f.Edit3, "55");
    click(*f.Button1);
    ASSERT_EQ(f.Edit11->text(), "-50,7");
    p.messages().clear();
    type(*f.Edit3, "96");
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().last().startsWith("Ввод исходных параметров задан не корректно!"));
    EXPECT_EQ(f.Edit11->text(), "");
    EXPECT_EQ(f.Edit7->text(), "");
    EXPECT_EQ(f.Edit3->text(), "96");

    // The plate count found for a power goes with the power.
    type(*f.Edit3, "55");
    click(*f.Button17);
    ASSERT_EQ(f.Edit13->text(), "83");
    type(*f.Edit5, "0,09");
    EXPECT_EQ(f.Edit13->text(), "");

    // A selection's candidates and their lists go with its duty: no candidate of the
    // duty before can be chosen beside the new one.
    type(*f.Edit5, "0,1");
    click(*f.Button4);
    ASSERT_EQ(f.ComboBox4->count(), 1);
    ASSERT_EQ(f.Edit13->text(), "83");
    type(*f.Edit5, "0,05");
    EXPECT_EQ(f.Edit13->text(), "");
    EXPECT_EQ(f.ComboBox4->count(), 0);
    EXPECT_EQ(f.ComboBox5->count(), 0);
    click(*f.Button4);
    ASSERT_EQ(f.ComboBox4->count(), 1);
    EXPECT_FALSE(f.Edit13->text().isEmpty());
    EXPECT_NE(f.Edit13->text(), "83");
}

TEST(PlateExchanger, FindsThePlateCountThenResetsForANewRating)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    click(*f.Button17);
    EXPECT_EQ(f.Edit13->text(), "83");
    EXPECT_EQ(f.Edit11->text(), "0,5");
    EXPECT_EQ(f.Edit12->text(), "482");
    EXPECT_EQ(f.Edit9->text(), "0,017");
    EXPECT_EQ(f.Edit10->text(), "0,009");
    EXPECT_EQ(f.Edit27->text(), "4,05");
    EXPECT_FALSE(f.Edit6->visible());
    EXPECT_TRUE(f.ComboBox1->visible());

    // With the plate field hidden the rating asks for "Сброс".
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Необходимо нажать кнопку \"Сброс\" и указать количество пластин выбранного теплообменника"});
    p.messages().clear();
    click(*f.Button18);
    EXPECT_TRUE(f.Edit6->visible());
    EXPECT_EQ(f.Edit13->text(), "");
    EXPECT_EQ(f.Edit27->text(), "");
    EXPECT_EQ(f.Label26->caption(), "180"); // the dimensions stay
    click(*f.Button1);
    EXPECT_EQ(f.Edit13->text(), "11");
}

TEST(PlateExchanger, SelectsFromTheCatalogAndRefusesRowsBeyondTheirPlates)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    click(*f.Button4);
    EXPECT_TRUE(p.messages().empty());
    ASSERT_EQ(dtoRows(), 1);
    EXPECT_EQ(f.ComboBox4->items(), QStringList{QStringLiteral("НН\u00A0№04")});
    EXPECT_EQ(f.ComboBox5->items(), QStringList{"TL"});
    EXPECT_EQ(f.Edit13->text(), "83");
    EXPECT_EQ(f.Edit11->text(), "0,5");
    EXPECT_EQ(f.Edit27->text(), "4,05");
    EXPECT_FALSE(f.ComboBox1->visible());
    EXPECT_FALSE(f.Edit6->visible());
    EXPECT_TRUE(f.ComboBox4->visible());

    // In the selection mode the search and the rating ask for "Сброс".
    click(*f.Button17);
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(),
              (QStringList{"Необходимо нажать кнопку \"Сброс\" и указать тип теплообменника и канала",
                           "Необходимо нажать кнопку \"Сброс\" и указать количество пластин выбранного теплообменника"}));
    p.messages().clear();

    // Twice the power needs 159 plates, more than the row's 150: nothing fits.
    f.Edit5->setText("0,2");
    click(*f.Button4);
    EXPECT_EQ(dtoRows(), 0);
    EXPECT_TRUE(f.ComboBox4->items().isEmpty());
    EXPECT_EQ(f.Edit13->text(), "");
    EXPECT_EQ(f.Edit7->text(), "");

    // "Сброс", then the road back to a single rating.
    click(*f.Button18);
    f.Edit5->setText("0,1");
    click(*f.Button1);
    EXPECT_EQ(f.Edit13->text(), "11");
}

TEST(PlateExchanger, RefusesDutiesThatCannotBeRated)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    const QString bad = "Ввод исходных параметров задан не корректно!";
    // A field left empty is named in every step that reads it.
    auto empty = [](const char* caption) { return QStringLiteral("Не заполнено поле «%1»").arg(QString::fromUtf8(caption)); };
    struct Case {
        const char* what;
        kv::Edit* field;
        const char* text;
        QString message;
    } cases[] = {
        {"empty first temperature", f.Edit1, "", empty("Греющая среда: температура на входе, °C")},
        {"empty heated inlet", f.Edit4, "", empty("Нагреваемая среда: температура на входе, °C")},
        {"empty heated outlet", f.Edit3, "", empty("Нагреваемая среда: температура на выходе, °C")},
        {"empty power", f.Edit5, "", empty("Мощность")},
        // A duty no exchanger can have names the field at fault and its limit.
        {"zero power", f.Edit5, "0", bad + "\rзначение поля «Мощность» должно быть больше 0"},
        {"heating side does not cool", f.Edit2, "95",
         bad + "\rгреющая среда не остывает: «Греющая среда: температура на выходе, °C» (95) должна быть ниже, "
               "чем «Греющая среда: температура на входе, °C» (95)"},
        {"heated side does not warm", f.Edit3, "5",
         bad + "\rнагреваемая среда не нагревается: «Нагреваемая среда: температура на выходе, °C» (5) должна "
               "быть выше, чем «Нагреваемая среда: температура на входе, °C» (5)"},
        {"end difference not positive", f.Edit3, "95",
         bad + "\rтемпературы сред пересекаются: «Нагреваемая среда: температура на выходе, °C» (95) должна быть "
               "ниже, чем «Греющая среда: температура на входе, °C» (95)"},
        {"cold end crossed", f.Edit4, "70",
         bad + "\rнагреваемая среда не нагревается: «Нагреваемая среда: температура на выходе, °C» (55) должна "
               "быть выше, чем «Нагреваемая среда: температура на входе, °C» (70)"},
        {"cold end crossed, each side sound", f.Edit2, "4",
         bad + "\rтемпературы сред пересекаются: «Греющая среда: температура на выходе, °C» (4) должна быть "
               "выше, чем «Нагреваемая среда: температура на входе, °C» (5)"},
        {"all temperatures 0", f.Edit1, "0",
         bad + "\rгреющая среда не остывает: «Греющая среда: температура на выходе, °C» (70) должна быть ниже, "
               "чем «Греющая среда: температура на входе, °C» (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.field->text();
        c.field->setText(c.text);
        p.messages().clear();
        for (kv::Button* b : {f.Button1, f.Button17, f.Button4})
            click(*b);
        EXPECT_EQ(p.messages().texts(), (QStringList{c.message, c.message, c.message}));
        EXPECT_EQ(f.Edit7->text(), "");
        EXPECT_TRUE(f.Edit6->visible()); // no mode change
        c.field->setText(before);
    }
    for (const char* efficiency : {"0", "101"}) {
        type(*f.Edit26, efficiency);
        p.messages().clear();
        click(*f.Button1);
        EXPECT_EQ(p.messages().texts(),
                  QStringList{bad + "\rзначение поля «Эффективность теплообменника» должно быть больше 0 и не больше 100"});
    }
    type(*f.Edit26, "100");

    // A temperature outside the water table.
    f.Edit1->setText("250");
    f.Edit2->setText("210");
    p.messages().clear();
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 1);
    EXPECT_TRUE(p.messages().texts()[0].contains("вне таблицы свойств воды"));
    EXPECT_EQ(f.Edit7->text(), "");
}

TEST(PlateExchanger, AModelMissingFromTheCatalogIsSaidNotRatedFromAnotherRow)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    choose(*f.ComboBox1, "НН №22");
    EXPECT_EQ(f.ComboBox3->items(), (QStringList{"TK", "TM", "TL"}));
    EXPECT_EQ(f.Label26->caption(), "");
    click(*f.Button1);
    EXPECT_EQ(p.messages().texts(), QStringList{"В каталоге теплообменников нет модели НН №22 с типом канала TK"});
    EXPECT_EQ(f.Edit7->text(), "");
}

TEST(PlateExchanger, APlateSearchThatNeverReachesThePowerStopsAtItsBound)
{
    TestProgram p;
    smallCatalogs();
    DM->maint->edit();
    DM->maintA->setFloat(0.0001);
    DM->maint->post();
    TForm69& f = openWindow(p);
    f.Edit5->setText("5");
    click(*f.Button17);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Мощность не достигается при количестве пластин до 1000: выберите другой теплообменник"});
    EXPECT_EQ(f.Edit13->text(), "");
    EXPECT_EQ(f.Edit11->text(), "");
}

TEST(PlateExchanger, OtherWindowsRateAndSelectWithoutShowingIt)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = p.program().form69();
    f.SelectPlateExchangers(95, 70, 5, 55, 0.1, 0, false);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(dtoRows(), 1);
    EXPECT_TRUE(f.ComboBox4->visible());

    const auto r = f.RatePlateExchanger(95, 70, 5, 55, 0.1, 0, 0, 0, 11);
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->reserve, -50.7);
    EXPECT_DOUBLE_EQ(r->g1, 3.967);
    EXPECT_DOUBLE_EQ(r->g2, 1.994);
    EXPECT_TRUE(f.Edit6->visible());
    EXPECT_FALSE(f.visible());

    EXPECT_FALSE(f.RatePlateExchanger(95, 95, 5, 55, 0.1, 0, 0, 0, 11).has_value());
}

TEST(PlateExchanger, SelectionOverTheShippedCatalogListsEachModelOnce)
{
    TestProgram p;
    TForm69& f = openWindow(p);
    f.Edit5->setText("1");
    click(*f.Button4);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const int rows = dtoRows();
    ASSERT_GT(rows, 1);
    QStringList models = f.ComboBox4->items();
    models.removeDuplicates();
    EXPECT_EQ(models, f.ComboBox4->items());
    // The candidate shown belongs to the first items of both lists.
    ASSERT_TRUE(DM->dto->locate("tto;tik", {f.ComboBox4->item(0), f.ComboBox5->item(0)}));
    EXPECT_EQ(f.Edit13->text(), DM->dtoK->asString());
    // Another channel of another model.
    if (f.ComboBox4->count() > 1) {
        choose(*f.ComboBox4, f.ComboBox4->item(1));
        ASSERT_TRUE(DM->dto->locate("tto;tik", {f.ComboBox4->item(1), f.ComboBox5->item(0)}));
        EXPECT_EQ(f.Edit12->text(), DM->dtoT->asString());
    }
    // A second run keeps only its own rows.
    click(*f.Button4);
    EXPECT_EQ(dtoRows(), rows);

    // Plates for three times the power ("ПТ2"): every row has at least 200 % reserve,
    // and no area is shown.
    f.Edit27->clear();
    f.SelectPlateExchangers(95, 70, 5, 55, 0.5, 0, true);
    ASSERT_GT(dtoRows(), 0);
    for (DM->dto->first(); !DM->dto->eof(); DM->dto->next())
        EXPECT_GE(DM->dtoR->asFloat(), 200) << DM->dtoTto->asString().toStdString();
    EXPECT_EQ(f.Edit27->text(), "");
}

TEST(PlateExchanger, TheSmallestModelsServeTheToolsOwnSmallDuty)
{
    TestProgram p;
    TForm69& f = openWindow(p);
    // The window's start duty: 0,1 Gcal/h, 95 → 70 °C heating 5 → 55 °C (4 and 2 t/h),
    // and half of it.
    for (const char* power : {"0,1", "0,05"}) {
        f.Edit5->setText(power);
        click(*f.Button4);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        QStringList models;
        for (DM->dto->first(); !DM->dto->eof(); DM->dto->next())
            models << DM->dtoTto->asString();
        for (int m : {0, 1, 2})
            EXPECT_TRUE(models.contains(TForm69::modelNames()[m])) << power << " " << m;
    }
}

namespace {

// Every typed field is read through the checked conversion: a text that is no number
// or a value no exchanger has is refused naming the field, by the rating, the plate
// count search and the selection alike, and nothing is rated.
TEST(PlateExchanger, AFieldThatIsNoNumberIsRefusedNamingIt)
{
    TestProgram p;
    smallCatalogs();
    TForm69& f = openWindow(p);
    const QString first = "Греющая среда: температура на входе, °C";
    struct Case {
        kv::Edit* field;
        const char* text;
        QString message;
        std::vector<kv::Button*> buttons;
    } cases[] = {
        {f.Edit6, "-inf", "Поле «Кол-во пластин»: '-inf' не является правильным целым числом", {f.Button1}},
        {f.Edit6, "1,5", "Поле «Кол-во пластин»: '1,5' не является правильным целым числом", {f.Button1}},
        {f.Edit1, "-inf", "Поле «" + first + "»: '-inf' не является правильным числом",
         {f.Button1, f.Button17, f.Button4}},
        {f.Edit1, "1E300", "Поле «" + first + "» — 1E300, а оно от -273 до 1000", {f.Button1, f.Button17, f.Button4}},
        {f.Edit5, "nan", "Поле «Мощность»: 'nan' не является правильным числом", {f.Button1, f.Button17, f.Button4}},
        {f.Edit26, "", "Не заполнено поле «Эффективность теплообменника»", {f.Button1, f.Button17, f.Button4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QString before = c.field->text();
        paste(*c.field, c.text);
        for (kv::Button* b : c.buttons) {
            p.messages().clear();
            click(*b);
            EXPECT_EQ(p.messages().texts(), QStringList{c.message}) << b->name().toStdString();
            EXPECT_EQ(f.Edit7->text(), "");
            EXPECT_TRUE(f.Edit6->visible()); // no mode change
        }
        c.field->setText(before);
    }
    p.messages().clear();
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_FALSE(f.Edit7->text().isEmpty());
}

} // namespace

namespace {

// The shipped water table with some properties of every row set to an end of their
// declared domains (true: the upper end).
void waterAtEnds(const std::vector<std::pair<const char*, bool>>& ends)
{
    kv::Table& t = *DM->plo;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        for (const auto& [field, upper] : ends) {
            const kv::rules::FieldRule* rule = kv::rules::fieldRule("plo", field);
            t.field(field).setFloat(upper ? rule->max : rule->min);
        }
        t.post();
    }
    t.first();
}

} // namespace

// The water table holds water over the exchangers' temperatures. Tables of properties
// just above 0 and of 2000 / 10 / 10 / 1 / 100 are refused by the declaration (a
// viscosity of 1E-6 m²/s is water's at 20 °C: 1E-8 is none); a table at an
// end of each property, or of all of them at once, rates the window's own duty on the
// shipped exchanger as water: the flows within a tenth of those of the shipped table,
// the velocities, the coefficient and the plate count within a factor of three, and the
// plate count found.
TEST(PlateExchanger, AWaterTableAtTheEndsOfItsDomainRatesTheDutyAsWater)
{
    const char* const properties[] = {"R", "C", "L", "V", "P"};
    for (const auto& [field, tiny, huge] :
         {std::tuple{"R", 1e-6, 2000.0}, {"C", 1e-6, 10.0}, {"L", 1e-6, 10.0}, {"V", 1e-8, 1.0}, {"P", 1e-6, 100.0}}) {
        const kv::rules::FieldRule* rule = kv::rules::fieldRule("plo", field);
        ASSERT_NE(rule, nullptr);
        EXPECT_FALSE(kv::rules::valueRefusal(*rule, tiny).isEmpty()) << field;
        EXPECT_FALSE(kv::rules::valueRefusal(*rule, huge).isEmpty()) << field;
    }

    std::vector<std::pair<QString, std::vector<std::pair<const char*, bool>>>> cases;
    for (const char* f : properties)
        for (bool upper : {false, true})
            cases.push_back({QString("%1 %2").arg(f, upper ? "max" : "min"), {{f, upper}}});
    for (bool upper : {false, true}) {
        std::vector<std::pair<const char*, bool>> all;
        for (const char* f : properties)
            all.push_back({f, upper});
        cases.push_back({upper ? "all max" : "all min", all});
    }

    const auto rate = [](TestProgram& p, TForm69& f) {
        click(*f.Button18);
        click(*f.Button1);
        const Shown rated = shown(f);
        click(*f.Button17);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        return std::pair{rated, f.Edit13->text()};
    };
    const auto number = [](const QString& s) { return kv::strToFloat(s); };

    Shown shipped;
    QString shippedPlates;
    {
        TestProgram p;
        std::tie(shipped, shippedPlates) = rate(p, openWindow(p));
    }
    ASSERT_FALSE(shipped.g1.isEmpty());
    for (const auto& [name, ends] : cases) {
        SCOPED_TRACE(name.toStdString());
        TestProgram q;
        waterAtEnds(ends);
        TForm69& w = openWindow(q);
        const auto [rated, plates] = rate(q, w);
        ASSERT_FALSE(plates.isEmpty());
        EXPECT_NEAR(number(rated.g1), number(shipped.g1), number(shipped.g1) / 10);
        EXPECT_NEAR(number(rated.g2), number(shipped.g2), number(shipped.g2) / 10);
        for (const auto& [now, before] : {std::pair{rated.w1, shipped.w1}, {rated.w2, shipped.w2},
                                          {rated.k, shipped.k}, {plates, shippedPlates}}) {
            EXPECT_GT(number(now), number(before) / 3) << now.toStdString() << " / " << before.toStdString();
            EXPECT_LT(number(now), number(before) * 3) << now.toStdString() << " / " << before.toStdString();
        }
    }
}
