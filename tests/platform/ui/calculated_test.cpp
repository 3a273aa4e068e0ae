// A window's results handed on only while its inputs stand as "Расчет" read them.
#include "ui_test.h"

using namespace kv;

namespace {

class Window : public Form {
public:
    Window() : Form("Form1")
    {
        Label1 = new Label(this, "Label1", "Тариф");
        Edit1 = new Edit(this, "Edit1", "1450");
        CheckBox1 = new CheckBox(this, "CheckBox1", "Мероприятие 1");
        ComboBox1 = new ComboBox(this, "ComboBox1", ComboStyle::DropDownList);
        ComboBox1->setItems({"2012", "2013"});
        ComboBox1->setItemIndex(0);
        Label2 = new Label(this, "Label2", "Результат");
        Edit2 = new Edit(this, "Edit2");
        Edit2->setReadOnly(true);
    }
    Label* Label1;
    Edit* Edit1;
    CheckBox* CheckBox1;
    ComboBox* ComboBox1;
    Label* Label2;
    Edit* Edit2;
};

class CalculationRecordTest : public kvtest::UiTest {
public:
    CalculationRecordTest()
    {
        CalculationRecord::setSubject([this] { return subject; });
        rec.watch(*w.Edit1);
        rec.watch(*w.CheckBox1, "Мероприятие 1");
        rec.watch(*w.ComboBox1, "Год");
        rec.watch("Потребители", [this] { return rows; });
        rec.onOutdated([this] {
            ++emptied;
            w.Edit2->clear();
        });
        w.Edit2->setText("816");
        rec.record();
    }
    ~CalculationRecordTest() override { CalculationRecord::setSubject({}); }

    Window w;
    CalculationRecord rec{"Технико-экономический расчет"};
    QString subject = "1.0";
    QString rows = "a|b";
    int emptied = 0;
};

TEST_F(CalculationRecordTest, EachInputChangedAfterTheCalculationEndsTheRecordAndEmptiesTheResults)
{
    struct Case {
        const char* what;
        std::function<void(CalculationRecordTest&)> change;
        bool emptiedAtOnce; // a control watched; a value read elsewhere waits for refresh()
        const char* named;
    };
    const std::vector<Case> cases{
        {"typed", [](CalculationRecordTest& t) { t.w.Edit1->userRetype("1500"); }, true, "«Тариф»"},
        {"set from code", [](CalculationRecordTest& t) { t.w.Edit1->setText("1500"); }, true, "«Тариф»"},
        {"ticked", [](CalculationRecordTest& t) { t.w.CheckBox1->userClick(); }, true, "«Мероприятие 1»"},
        {"chosen", [](CalculationRecordTest& t) { t.w.ComboBox1->setItemIndex(1); }, true, "«Год»"},
        {"rows", [](CalculationRecordTest& t) { t.rows = "a"; }, false, "«Потребители»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Edit1->setText("1450");
        w.CheckBox1->setChecked(false);
        w.ComboBox1->setItemIndex(0);
        rows = "a|b";
        w.Edit2->setText("816");
        rec.record();
        emptied = 0;
        ASSERT_TRUE(rec.current());
        w.show();

        c.change(*this);
        if (c.emptiedAtOnce) {
            EXPECT_EQ(emptied, 1);
            EXPECT_EQ(w.Edit2->text(), "");
            EXPECT_FALSE(rec.recorded());
            EXPECT_TRUE(rec.refusal("Мероприятие 1").contains("не выполнен «Расчет»"));
        } else {
            EXPECT_EQ(emptied, 0);
            EXPECT_FALSE(rec.current());
            const QString why = rec.refusal("Отчет");
            EXPECT_TRUE(why.contains(c.named)) << why.toStdString();
            EXPECT_TRUE(why.contains("окне «Технико-экономический расчет»")) << why.toStdString();
            sink().clear();
            EXPECT_FALSE(rec.require("Отчет"));
            EXPECT_EQ(sink().last(), why);
            rec.refresh();
            EXPECT_EQ(emptied, 1);
            EXPECT_EQ(w.Edit2->text(), "");
        }
    }
}

TEST_F(CalculationRecordTest, TheSameTextSetAgainKeepsTheResults)
{
    w.Edit1->setText("1450");
    w.ComboBox1->setItemIndex(0);
    EXPECT_TRUE(rec.current());
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(w.Edit2->text(), "816");
    sink().clear();
    EXPECT_TRUE(rec.require("Отчет"));
    EXPECT_TRUE(sink().empty());
}

TEST_F(CalculationRecordTest, AnotherObjectOrADeletionEndsIt)
{
    subject = "1.1"; // the same number, given anew after a deletion
    EXPECT_FALSE(rec.current());
    EXPECT_TRUE(rec.refusal("Г2").contains("для другого объекта"));
    subject = "1.0";
    EXPECT_TRUE(rec.current());

    CalculationRecord::forgetAll();
    EXPECT_FALSE(rec.recorded());
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(w.Edit2->text(), "");
}

TEST_F(CalculationRecordTest, ACalculationSettingItsOwnInputsKeepsWhatItShows)
{
    // "Расчет" forgets first, sets inputs, shows its results, then records.
    rec.forget();
    w.Edit1->setText("1600");
    w.Edit2->setText("900");
    rec.record();
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(w.Edit2->text(), "900");
    EXPECT_TRUE(rec.current());
}

} // namespace
