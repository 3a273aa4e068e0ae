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
    CalculationRecord rec{w, "Технико-экономический расчет"};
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
            EXPECT_TRUE(rec.outdated());
            // Ended, it still names what changed since its "Расчет".
            const QString why = rec.refusal("Мероприятие 1");
            EXPECT_TRUE(why.contains("после «Расчет»")) << why.toStdString();
            EXPECT_TRUE(why.contains(c.named)) << why.toStdString();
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

// A record names what ended it: the refusal names the input that changed, and still
// does after a second change; "Расчет" again or forget() leaves no such name.
TEST_F(CalculationRecordTest, ARecordEndedByAChangeCanNameTheInput)
{
    const QString named = "Отчет: после «Расчет» в окне «Технико-экономический расчет» изменены исходные данные: "
                          "«Тариф».\rНажмите «Расчет» в окне «Технико-экономический расчет»";
    w.show();
    ASSERT_TRUE(w.Edit1->userRetype("1500"));
    EXPECT_TRUE(rec.outdated());
    EXPECT_EQ(rec.endedBy(), QStringList{"Тариф"});
    EXPECT_EQ(rec.refusal("Отчет"), named);
    w.CheckBox1->userClick(); // a second change: both are named
    EXPECT_TRUE(rec.refusal("Отчет").contains("«Тариф», «Мероприятие 1»")) << rec.refusal("Отчет").toStdString();

    rec.record();
    EXPECT_FALSE(rec.outdated());
    EXPECT_TRUE(rec.require("Отчет"));
    rec.forget();
    EXPECT_FALSE(rec.outdated());
    EXPECT_TRUE(rec.refusal("Отчет").contains("не выполнен «Расчет»"));

    // Another object: no input is named.
    rec.record();
    subject = "1.1";
    rec.refresh();
    EXPECT_TRUE(rec.endedBy().isEmpty());
    EXPECT_TRUE(rec.refusal("Отчет").contains("выполнен для другого объекта")) << rec.refusal("Отчет").toStdString();
    subject = "1.0";
}

// The controls are watched from the first "Расчет" on: a change before it ends and
// empties nothing; after it a change ends the record, whether the control was named
// before the first "Расчет" or after it, and the edit is named by its label.
TEST_F(CalculationRecordTest, ControlsAreWatchedFromTheFirstCalculationOn)
{
    CalculationRecord fresh{w, "Расчет здания"};
    int freshEmptied = 0;
    fresh.watch(*w.Edit1);
    fresh.onOutdated([&] { ++freshEmptied; });
    w.show();
    w.Edit1->setText("1500");
    EXPECT_EQ(freshEmptied, 0);
    EXPECT_FALSE(fresh.outdated());

    fresh.record();
    fresh.watch(*w.CheckBox1, "Мероприятие 1");
    fresh.record();
    ASSERT_TRUE(fresh.current());
    w.CheckBox1->userClick();
    EXPECT_EQ(freshEmptied, 1);
    EXPECT_EQ(fresh.endedBy(), QStringList{"Мероприятие 1"});

    fresh.record();
    w.Edit1->setText("1600");
    EXPECT_EQ(freshEmptied, 2);
    EXPECT_EQ(fresh.endedBy(), QStringList{"Тариф"});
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

TEST_F(CalculationRecordTest, AnEndedRecordTellsWhyUntilCalculatedOrForgotten)
{
    w.Edit1->setText("1500");
    ASSERT_FALSE(rec.recorded());
    // Typed back: nothing differs any more, yet the results are gone.
    w.Edit1->setText("1450");
    EXPECT_FALSE(rec.current());
    EXPECT_TRUE(rec.refusal("Отчет").contains("не выполнен «Расчет»"));
    EXPECT_TRUE(rec.outdated());
    // Another object: said so, and the window knows to start afresh for it.
    subject = "2.0";
    EXPECT_TRUE(rec.refusal("Отчет").contains("для другого объекта"));
    EXPECT_TRUE(rec.forAnotherObject());
    rec.forget();
    EXPECT_FALSE(rec.outdated());
    EXPECT_FALSE(rec.forAnotherObject());
    EXPECT_TRUE(rec.refusal("Отчет").contains("не выполнен «Расчет»"));
}

// A window that keeps its results while an input differs (a balance rebuilt from
// the savings it keeps): the record stops being current and comes back with its
// inputs; it empties the results once, and ends only by forget() or a deletion.
TEST_F(CalculationRecordTest, AWindowKeepingItsResultsComesBackWithItsInputs)
{
    rec.keepThroughChanges();
    w.Edit1->setText("1500");
    EXPECT_TRUE(rec.recorded());
    EXPECT_FALSE(rec.current());
    EXPECT_TRUE(rec.outdated());
    EXPECT_TRUE(rec.refusal("Отчет").contains("«Тариф»"));
    // The window follows its inputs itself: what it shows and stored stays.
    w.Edit1->setText("1600");
    EXPECT_EQ(emptied, 0);
    w.Edit1->setText("1450");
    EXPECT_TRUE(rec.current());
    w.Edit1->setText("1500");
    EXPECT_EQ(emptied, 0);
    CalculationRecord::forgetAll();
    EXPECT_FALSE(rec.recorded());
    EXPECT_FALSE(rec.outdated());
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

// Three windows in a chain, as the steps of a calculation and the document after
// them: the monthly step reads the climate step's results, the measures step the
// monthly step's.
class CalculationChainTest : public kvtest::UiTest {
public:
    CalculationChainTest()
    {
        CalculationRecord::setSubject([this] { return subject; });
        for (Step* s : {&climate, &monthly, &measures}) {
            s->rec.watch(*s->w.Edit1);
            s->rec.onOutdated([s] {
                ++s->emptied;
                s->w.Edit2->clear();
            });
        }
        climate.rec.watch("Климат населенного пункта", [this] {
            ++settlementReads;
            return settlement;
        });
        monthly.rec.dependsOn(climate.rec);
        measures.rec.dependsOn(monthly.rec);
        measures.rec.watch("Год", [this] { return stored; });
        for (Step* s : {&climate, &monthly, &measures}) {
            s->w.Edit2->setText("1");
            s->rec.record();
        }
    }
    ~CalculationChainTest() override { CalculationRecord::setSubject({}); }

    struct Step {
        explicit Step(const char* caption) : rec(w, caption) {}
        Window w;
        CalculationRecord rec;
        int emptied = 0;
    };
    QString subject = "1.0";
    QString stored = "184";
    QString settlement = "-26;-2,2";
    int settlementReads = 0;
    Step climate{"Климат"};
    Step monthly{"Помесячное теплопотребление"};
    Step measures{"Мероприятия"};
};

TEST_F(CalculationChainTest, AnInputChangedAnyWhereBackEndsEveryRecordAfterIt)
{
    ASSERT_TRUE(measures.rec.current());
    climate.w.Edit1->setText("1500");
    for (Step* s : {&climate, &monthly, &measures}) {
        SCOPED_TRACE(s->rec.window().toStdString());
        EXPECT_FALSE(s->rec.current());
        EXPECT_EQ(s->emptied, 1);
        EXPECT_EQ(s->w.Edit2->text(), "");
    }
    // A document asks the last record and is told the first "Расчет" due.
    const QString why = measures.rec.refusal("Мероприятие 5");
    EXPECT_TRUE(why.startsWith("Мероприятие 5: ")) << why.toStdString();
    EXPECT_TRUE(why.contains("«Климат»")) << why.toStdString();
    EXPECT_FALSE(why.contains("«Мероприятия»")) << why.toStdString();
    // So does a "Расчет" that reads the results before it.
    EXPECT_FALSE(monthly.rec.requireUpstream("Расчет"));
    EXPECT_TRUE(sink().last().contains("«Климат»"));

    // Calculated again in order, the chain stands again.
    for (Step* s : {&climate, &monthly, &measures}) {
        EXPECT_TRUE(s->rec.requireUpstream("Расчет"));
        s->rec.record();
    }
    EXPECT_TRUE(measures.rec.current());
}

TEST_F(CalculationChainTest, ACalculationRepeatedFromTheSameInputsKeepsWhatReadIt)
{
    climate.rec.record();
    monthly.rec.record();
    EXPECT_TRUE(measures.rec.current());
    EXPECT_EQ(measures.emptied, 0);

    // From other inputs: what read the old results ends, though nothing was typed there.
    climate.rec.forget();
    climate.w.Edit1->setText("1500");
    climate.rec.record();
    EXPECT_TRUE(climate.rec.current());
    EXPECT_FALSE(monthly.rec.current());
    EXPECT_FALSE(measures.rec.current());
    EXPECT_EQ(measures.emptied, 1);
    EXPECT_TRUE(measures.rec.refusal("Отчет").contains("«Помесячное теплопотребление»"));
}

TEST_F(CalculationChainTest, AFigureStoredElsewhereEndsTheRecordOnceTheUsersActionIsOver)
{
    stored = "300"; // the audited year saved by another window
    EXPECT_FALSE(measures.rec.current());
    EXPECT_TRUE(measures.rec.refusal("Отчет").contains("«Год»"));
    EXPECT_EQ(measures.emptied, 0);
    kv::runUserAction([] {});
    EXPECT_EQ(measures.emptied, 1);
    EXPECT_EQ(measures.w.Edit2->text(), "");
    EXPECT_TRUE(monthly.rec.current());
}

// An ended record whose own inputs stand names the window whose results it read,
// once that window has calculated anew.
TEST_F(CalculationChainTest, EndedByTheWindowBeforeItNamesThatWindow)
{
    monthly.w.Edit1->setText("1500");
    EXPECT_FALSE(measures.rec.recorded());
    EXPECT_TRUE(measures.rec.refusal("Отчет").contains("после «Расчет» в окне «Помесячное теплопотребление» изменены"));
    monthly.rec.record();
    const QString why = measures.rec.refusal("Отчет");
    EXPECT_TRUE(why.contains("«Мероприятия» выполнен по прежним результатам окна «Помесячное теплопотребление»"))
        << why.toStdString();
}

// Results read only while a measure is ticked: the record depends on them only then.
TEST_F(CalculationChainTest, ADependencyThatActsOnlyWhileItsConditionHolds)
{
    Step insulation{"Утепление"};
    insulation.rec.watch(*insulation.w.Edit1);
    insulation.rec.onOutdated([&insulation] { insulation.w.Edit2->clear(); });
    bool ticked = false;
    measures.rec.dependsOn(insulation.rec, [&ticked] { return ticked; });
    measures.rec.record();
    insulation.rec.record();
    // Recorded anew from other inputs while not ticked: nothing read it.
    insulation.w.Edit1->setText("0,7");
    EXPECT_TRUE(measures.rec.current());
    EXPECT_TRUE(measures.rec.upstreamRefusal("Расчет").isEmpty());
    ticked = true;
    EXPECT_FALSE(measures.rec.current());
    EXPECT_TRUE(measures.rec.refusal("Мероприятие 2").contains("«Утепление»"));
    EXPECT_TRUE(measures.rec.upstreamRefusal("Расчет").contains("«Утепление»"));
    // Calculated there anew while ticked: what this record read is gone.
    insulation.rec.record();
    EXPECT_FALSE(measures.rec.recorded());
    EXPECT_EQ(measures.emptied, 1);
    measures.rec.record();
    EXPECT_TRUE(measures.rec.current());
    // Ticked, a change there ends this record at once.
    insulation.w.Edit1->setText("0,8");
    EXPECT_FALSE(measures.rec.recorded());
    EXPECT_EQ(measures.emptied, 2);
}

// A window opened with another window's results (a measure) records what it was
// handed: after a new calculation there from other inputs, or before it was ever
// handed anything, it asks to be opened again; while the calculation it read does
// not stand, the refusal names that calculation's "Расчет".
TEST_F(CalculationChainTest, AWindowOpenedWithResultsAsksToBeOpenedAgain)
{
    Window w;
    CalculationRecord opened{w, "Мероприятие", "Мероприятия"};
    opened.dependsOn(monthly.rec);
    opened.setReopenRefusal("%1: мероприятие открыто по прежнему расчету.\rОткройте его заново");
    EXPECT_EQ(opened.refusal("Отчет"), "Отчет: мероприятие открыто по прежнему расчету.\rОткройте его заново");
    opened.record();
    EXPECT_TRUE(opened.current());

    climate.w.Edit1->setText("1500");
    EXPECT_TRUE(opened.refusal("Отчет").contains("«Климат»")) << opened.refusal("Отчет").toStdString();
    climate.rec.record();
    monthly.rec.record();
    EXPECT_EQ(opened.refusal("Отчет"), "Отчет: мероприятие открыто по прежнему расчету.\rОткройте его заново");
    opened.record();
    EXPECT_TRUE(opened.current());
}

TEST_F(CalculationChainTest, TheProgramFindsTheRecordsOfEachWindow)
{
    ASSERT_EQ(CalculationRecord::of(monthly.w).size(), 1u);
    EXPECT_EQ(CalculationRecord::of(monthly.w).front(), &monthly.rec);
    Window none;
    EXPECT_TRUE(CalculationRecord::of(none).empty());
}

// After a user's action a record is compared whole only when it was told that an
// input may have changed; an input read elsewhere is read once an action, however
// many records downstream ask for the record that reads it.
TEST_F(CalculationChainTest, AnActionThatChangesNothingWatchedComparesNoRecordWhole)
{
    kv::runUserAction([] {}); // what the fixture set up is compared once
    const quint64 whole = CalculationRecord::wholeReads();
    settlementReads = 0;
    Window elsewhere;
    for (int i = 0; i < 3; ++i)
        kv::runUserAction([&elsewhere, i] { elsewhere.Edit1->setText(QString::number(i)); });
    EXPECT_EQ(CalculationRecord::wholeReads(), whole);
    EXPECT_EQ(settlementReads, 3);
    EXPECT_TRUE(measures.rec.current());
    EXPECT_EQ(measures.emptied, 0);
}

// Each road by which an input changes inside a user's action ends the record it
// belongs to and every record after it once the action is over, each record read
// whole at most once: typed, read elsewhere, calculated anew from other inputs.
TEST_F(CalculationChainTest, EachRoadOfAChangeEndsTheChainOnceTheActionIsOver)
{
    struct Case {
        const char* what;
        std::function<void(CalculationChainTest&)> change;
        const char* named; // what the first window back names
    };
    const std::vector<Case> cases{
        {"typed", [](CalculationChainTest& t) { t.climate.w.Edit1->setText("1500"); }, "«Тариф»"},
        {"read elsewhere", [](CalculationChainTest& t) { t.settlement = "-28;-2,4"; }, "«Климат населенного пункта»"},
        {"calculated anew",
         [](CalculationChainTest& t) {
             t.climate.rec.forget();
             t.climate.w.Edit1->setText("1500");
             t.climate.rec.record();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        climate.w.Edit1->setText("1450");
        settlement = "-26;-2,2";
        for (Step* s : {&climate, &monthly, &measures}) {
            s->w.Edit2->setText("1");
            s->rec.record();
            s->emptied = 0;
        }
        ASSERT_TRUE(measures.rec.current());
        kv::runUserAction([] {});
        const quint64 whole = CalculationRecord::wholeReads();

        kv::runUserAction([this, &c] {
            c.change(*this);
            // Within the action nothing changed in a window is emptied yet.
            if (c.named) {
                EXPECT_EQ(measures.emptied, 0);
            }
        });
        EXPECT_LE(CalculationRecord::wholeReads() - whole, 3u);
        for (Step* s : c.named ? std::vector<Step*>{&climate, &monthly, &measures} : std::vector<Step*>{&monthly, &measures}) {
            SCOPED_TRACE(s->rec.window().toStdString());
            EXPECT_FALSE(s->rec.recorded());
            EXPECT_EQ(s->emptied, 1);
            EXPECT_EQ(s->w.Edit2->text(), "");
        }
        const QString why = measures.rec.refusal("Отчет");
        if (c.named) {
            EXPECT_TRUE(why.contains("«Климат»")) << why.toStdString();
            EXPECT_TRUE(climate.rec.refusal("Отчет").contains(c.named)) << climate.rec.refusal("Отчет").toStdString();
        } else {
            EXPECT_TRUE(climate.rec.current());
            EXPECT_TRUE(why.contains("«Помесячное теплопотребление»")) << why.toStdString();
        }
    }
}

// A control that changes its state without a text set (a list given other lines,
// a choice lost with them) tells its records as a typed text does.
TEST_F(CalculationRecordTest, AListGivenOtherLinesEndsTheRecordOfItsChoice)
{
    auto* list = new ListBox(&w, "ListBox1");
    list->setItems({"Школа", "Детский сад"});
    list->setItemIndex(1);
    CalculationRecord chosen{w, "Выбор"};
    chosen.watch(*list, "Вид помещений");
    chosen.record();
    kv::runUserAction([list] { list->setItems({"Больница"}); });
    EXPECT_FALSE(chosen.recorded());
    EXPECT_EQ(chosen.endedBy(), QStringList{"Вид помещений"});
}

} // namespace
