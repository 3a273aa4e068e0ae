// The hot-water demand window: consumer catalog, consumer rows and their storage,
// scheme switching, the two methods' loads, "Расчет" with its chart rows and
// picture, the refusals of bad input, and "Выход".
#include "envelope/gr1.h"
#include "hotwater/gvs.h"
#include "hotwater/gvs_report.h"
#include "platform/report/rtf_document.h"
#include <QRegularExpression>
#include "tests/support/report_templates.h"
#include "platform/text/numtext.h"
#include "tests/hotwater/input_window.h"
#include "tests/support/harness.h"
#include "tests/support/hostile.h"
#include "tests/support/saved_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kObject = QStringLiteral("Школа № 1 (образец)");
const QString kResidential = QStringLiteral("Жилые дома квартирного типа");
const QString kBaths = QStringLiteral("с ваннами длиной от 1500 до 1700 мм, оборудованными душами");

class HwsWindow : public ::testing::Test {
protected:
    TestProgram t;
    HwsInputWindow input;

    TForm59& f() { return t.program().form59(); }

    void SetUp() override { prepare(); }

    void prepare()
    {
        choose(*t.form1().ListBox1, kObject);
        ProgramValues& v = pv();
        v.auditedPeriodDays = 214;
        const double days[9] = {0, 17, 30, 31, 31, 28, 31, 30, 16};
        for (int i = 0; i < 9; ++i)
            v.auditedMonthDaysInPeriod[i + 1] = days[i];
        f().setInputLink(input.link());
        f().openForObject();
    }

    void addRow(const QString& norm, const QString& units)
    {
        type(*f().Edit2, norm);
        type(*f().Edit4, units);
        click(*f().Button3);
    }

    QStringList loads()
    {
        return {f().Edit15->text(), f().Edit16->text(), f().Edit18->text(), f().Edit19->text()};
    }
    QStringList results()
    {
        return {f().Edit6->text(), f().Edit7->text(), f().Edit8->text(),
                f().Edit9->text(), f().Edit10->text(), f().Edit11->text()};
    }
    QStringList economy()
    {
        return {f().Edit12->text(), f().Edit1->text(), f().Edit13->text(), f().Edit14->text()};
    }
    QStringList gridRow(int row)
    {
        QStringList cells;
        for (int c = 0; c < f().DBGrid1->columnCount(); ++c)
            cells << f().DBGrid1->cellText(row, c);
        return cells;
    }
    QStringList chartRows()
    {
        QStringList out;
        kv::Table& ddp = *t.dm().ddp;
        for (ddp.first(); !ddp.eof(); ddp.next())
            out << t.dm().ddpMes->asString() + " " + t.dm().ddpNor->asString() + " " + t.dm().ddpFak->asString();
        return out;
    }
};

TEST_F(HwsWindow, OpensOnTheDesignLoadWithTheInputWindowsScheme)
{
    EXPECT_TRUE(f().visible());
    EXPECT_TRUE(f().RadioButton1->checked());
    EXPECT_EQ(f().ComboBox4->text(), "закрытая");
    EXPECT_EQ(loads(), QStringList({"1,757", "0,10417", "4,217", "0,25"}));
    // The working days start at the calendar days of the metered months: all but
    // September, 243 days (the heating period has 214).
    EXPECT_EQ(f().Edit17->text(), "243");
    EXPECT_TRUE(f().Edit17->visible());
    EXPECT_EQ(f().DBGrid1->rowCount(), 0);
    // The design flows are offered; their method waits for the object's groups.
    EXPECT_TRUE(f().Button8->visible());
    EXPECT_TRUE(f().CheckBox1->visible());
    EXPECT_FALSE(f().CheckBox1->checked());
    EXPECT_FALSE(f().RadioButton3->visible());
}

// The input window hands the loads of the design maximum over rounded by its own
// step (the double nearest 10^-5), the window's own method by the extended one.
TEST_F(HwsWindow, HandOverRoundsTheLoadsByTheInputWindowsStep)
{
    input.edits[63] = "0,000015";
    f().openForObject();
    EXPECT_EQ(f().Edit19->text(), "1E-5");
    f().RadioButton1Click();
    EXPECT_EQ(f().Edit19->text(), "2E-5");
}

TEST_F(HwsWindow, CatalogShowsTheNormUnitAndHeatOfTheKind)
{
    choose(*f().ComboBox1, kResidential);
    EXPECT_TRUE(f().ComboBox2->visible());
    choose(*f().ComboBox2, kBaths);
    EXPECT_EQ(f().Edit2->text(), "120");
    EXPECT_EQ(f().Label15->caption(), "1 житель");
    EXPECT_EQ(f().Edit3->text(), "247");
    // A type without kinds hides the kind list and shows its own norm.
    choose(*f().ComboBox1, "Административные здания");
    EXPECT_FALSE(f().ComboBox2->visible());
    EXPECT_EQ(f().Edit2->text(), "7");
    EXPECT_EQ(f().Label15->caption(), "1 работающий");
}

// The longest unit of the norms, a school's, is read whole and clear of the grid.
TEST_F(HwsWindow, UnitOfASchoolIsShownWhole)
{
    choose(*f().ComboBox1, QStringLiteral("Общеобразовательные школы с душевыми при гимнастических залах и столовыми"));
    const QString unit = QStringLiteral("1 учащийся и 1 преподаватель в смену");
    EXPECT_EQ(f().Label15->caption(), unit);
    QWidget* label = f().Label15->widget();
    QWidget* grid = f().DBGrid1->widget();
    EXPECT_FALSE(label->geometry().intersects(grid->geometry()));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(unit), label->width());
}

TEST_F(HwsWindow, KindIsMatchedExactlyNotByPrefix)
{
    // A kind whose name begins another kind's name, stored after it.
    kv::Table& gvs = *t.dm().gvs;
    gvs.insert();
    t.dm().gvsNom->setInteger(99);
    t.dm().gvsTip->setString(kResidential);
    t.dm().gvsVod->setString(QStringLiteral("с ваннами"));
    t.dm().gvsIzm->setString(QStringLiteral("1 житель"));
    t.dm().gvsNsm->setFloat(99);
    gvs.post();
    choose(*f().ComboBox1, kResidential);
    choose(*f().ComboBox2, kBaths);
    EXPECT_EQ(f().Edit2->text(), "120");
    choose(*f().ComboBox2, QStringLiteral("с ваннами"));
    EXPECT_EQ(f().Edit2->text(), "99");
}

TEST_F(HwsWindow, RowByMeanHeatFlowCalculationAndStorage)
{
    addRow("120", "10");
    ASSERT_EQ(f().DBGrid1->rowCount(), 1);
    EXPECT_EQ(gridRow(0), QStringList({"1", "120", "247", "10", "50", "2470", "2,4"}));

    ASSERT_TRUE(f().RadioButton2->userClick());
    EXPECT_EQ(loads(), QStringList({"0,05", "0,00296", "0,12", "0,00711"}));
    // The days stay the user's to type: the worked example's 214.
    type(*f().Edit17, "214");
    click(*f().Button2);
    EXPECT_TRUE(t.messages().texts().isEmpty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(results(), QStringList({"50", "1,2", "256,8", "2964", "0,071136", "15,2"}));
    EXPECT_EQ(economy(), QStringList({"319", "5400", "5143,2", "303,8"}));
    EXPECT_EQ(pv().actualHwsHeat, 319);
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[3], 2.4);
    EXPECT_TRUE(QFileInfo(t.path("Doc/bbgv1.bmp")).size() > 0);
    EXPECT_EQ(chartRows().size(), 8);

    // The row is the object's: it is still there after a restart.
    t.restart();
    prepare();
    ASSERT_EQ(f().DBGrid1->rowCount(), 1);
    EXPECT_EQ(gridRow(0), QStringList({"1", "120", "247", "10", "50", "2470", "2,4"}));
}

TEST_F(HwsWindow, CalculationByTheDesignLoadChartsMeteredMonthsOnly)
{
    click(*f().Button2);
    // Over the 243 days of the metered months.
    EXPECT_EQ(results(), QStringList({"1757,2", "42,2", "10248", "104166,7", "2,5", "607,5"}));
    EXPECT_EQ(f().Edit13->text(), "-4848");
    EXPECT_EQ(f().Edit14->text(), "-288,5");
    EXPECT_EQ(chartRows(), QStringList({"январь 77,5 50", "февраль 70 45", "март 77,5 48", "апрель 75 40",
                                        "май 70 20", "октябрь 70,5 25", "ноябрь 75 42", "декабрь 77,5 49"}));
    EXPECT_TRUE(QFileInfo(t.path("Doc/bbgv2.bmp")).size() > 0);
    // The months are whole calendar months while the period's norm covers the working
    // days: the chart window says so under the chart, until another chart is drawn.
    TForm10& chart = t.program().form10();
    EXPECT_EQ(chart.Label1->caption(),
              "Месяцы диаграммы — календарные: норматив месяца взят за все его дни, как и факт по учету (дни вне "
              "отопительного периода — с коэффициентом летнего периода). Норматив за период в окне «Расчет системы "
              "ГВС» — за количество рабочих дней.");
    chart.show();
    const QRect note = chart.Label1->widget()->geometry();
    EXPECT_GE(note.top(), chart.DBChart1->widget()->geometry().bottom());
    EXPECT_LE(note.bottom(), chart.client()->height());
    chart.saveChartPicture(QStringLiteral("Doc\\b.bmp"));
    EXPECT_EQ(chart.Label1->caption(), "");
}

TEST_F(HwsWindow, SchemeSwitchRewritesRowsAndMirrorsIntoTheInputWindow)
{
    addRow("120", "10");
    ASSERT_TRUE(f().RadioButton2->userClick());
    const int setsBefore = input.schemeSets;
    choose(*f().ComboBox4, "открытая");
    EXPECT_EQ(input.scheme, 0);
    EXPECT_GT(input.schemeSets, setsBefore);
    EXPECT_TRUE(f().RadioButton1->checked()); // the switch returns to the design load
    EXPECT_EQ(gridRow(0), QStringList({"1", "120", "251,9", "10", "42,5", "2519,4", "2,4"}));
}

TEST_F(HwsWindow, LaterRowsTakeTheLastRowsCoefficientAndDeletionRenumbers)
{
    addRow("120", "10");
    kv::Table& rows = *t.dm().gvsd;
    rows.last();
    rows.edit();
    t.dm().gvsdKn->setFloat(3);
    rows.post();
    addRow("100", "2");
    addRow("60", "5");
    ASSERT_EQ(f().DBGrid1->rowCount(), 3);
    EXPECT_EQ(f().DBGrid1->cellText(1, 6), "3");
    EXPECT_EQ(f().DBGrid1->cellText(2, 6), "3");
    ASSERT_TRUE(f().DBGrid1->userClickRow(0));
    click(*f().Button5);
    ASSERT_EQ(f().DBGrid1->rowCount(), 2);
    EXPECT_EQ(gridRow(0).mid(0, 2), QStringList({"1", "100"}));
    EXPECT_EQ(gridRow(1).mid(0, 2), QStringList({"2", "60"}));
}

// The mean heat flow without a consumer has zero norms: the window claims no economy
// for it (before, the whole metered use, 5400 t and 319 Gcal, read as its economy)
// and says why; a calculation with a load shows the economy again.
TEST_F(HwsWindow, NoRowsGiveZeroLoadsAndNoEconomy)
{
    ASSERT_TRUE(f().RadioButton2->userClick());
    EXPECT_EQ(loads(), QStringList({"0", "0", "0", "0"}));
    click(*f().Button2);
    EXPECT_EQ(results(), QStringList({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(economy(), QStringList({"319", "5400", "", ""}));
    EXPECT_TRUE(f().Label23->visible());
    EXPECT_EQ(f().Label23->caption(), "Метод «по среднему тепловому потоку» не рассчитан: не введены потребители. "
                                      "Экономия не определяется");
    ASSERT_TRUE(f().RadioButton1->userClick());
    EXPECT_FALSE(f().Label23->visible());
    click(*f().Button2);
    EXPECT_FALSE(f().Label23->visible());
    EXPECT_NE(economy()[3], "");
}

// The note on a method not calculated is read whole, every line of it, and the
// results' frame below it covers none (the design load's note takes four lines).
TEST_F(HwsWindow, NoteOnAMethodNotCalculatedIsReadWhole)
{
    struct Case {
        const char* what;
        kv::RadioButton* method;
        QString load;
    };
    for (const Case& c : {Case{"no design load", f().RadioButton1, "0"}, Case{"no consumer", f().RadioButton2, "0,25"}}) {
        SCOPED_TRACE(c.what);
        input.edits[63] = c.load;
        f().openForObject();
        if (!c.method->checked()) {
            ASSERT_TRUE(c.method->userClick());
        }
        click(*f().Button2);
        ASSERT_TRUE(f().Label23->visible());
        auto* note = qobject_cast<QLabel*>(f().Label23->widget());
        ASSERT_TRUE(note);
        ASSERT_TRUE(note->wordWrap());
        const QRect needed =
            QFontMetrics(note->font()).boundingRect(QRect(0, 0, note->width(), 1000), Qt::TextWordWrap, note->text());
        EXPECT_LE(needed.height(), note->height()) << note->text().toStdString();
        EXPECT_LE(needed.width(), note->width());
        EXPECT_FALSE(note->geometry().intersects(f().GroupBox4->widget()->geometry()));
        EXPECT_LE(note->geometry().bottom(), f().client()->height());
    }
}

TEST_F(HwsWindow, RefusedInputWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"t = 5", [&] { input.edits[85] = "5"; }, QStringLiteral("Ввод исходных параметров задан не корректно!")},
        {"K0 = 0", [&] { pv().hourlyNonuniformityCoefficients[0] = 0; },
         QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля")},
    };
    for (const Case& c : cases) {
        input = HwsInputWindow();
        f().openForObject();
        t.dm().refillTable(*t.dm().ddp, 0, [](int) {});
        c.spoil();
        t.messages().clear();
        click(*f().Button2);
        EXPECT_EQ(t.messages().texts(), QStringList({c.message})) << c.what;
        EXPECT_EQ(f().Edit6->text(), "") << c.what;
        EXPECT_EQ(f().Edit12->text(), "") << c.what;
        EXPECT_EQ(pv().actualHwsHeat, 0) << c.what;
        EXPECT_TRUE(chartRows().isEmpty()) << c.what;
    }
}

TEST_F(HwsWindow, RefusedRowIsNeverStoredAndTheWindowOpensAgain)
{
    addRow("120", "10");
    ASSERT_EQ(tableRows(*t.dm().gvsd).size(), 1);
    struct Case {
        kv::Edit* field;
        QString value;
        QString message;
    };
    // The field, the value as typed and its limit.
    const auto norm = [](const char* typed) {
        return QStringLiteral("Поле «Норма расхода воды, л/сут» — %1, а оно от 0 до 1000000000").arg(typed);
    };
    const auto units = [](const char* typed) {
        return QStringLiteral("Поле «Кол-во ед.изм» — %1, а оно от 0 до 1000000000").arg(typed);
    };
    const Case cases[] = {
        {f().Edit2, "1E308", norm("1E308")},
        {f().Edit2, "-1E308", norm("-1E308")},
        {f().Edit4, "1E308", units("1E308")},
        {f().Edit4, "-1E308", units("-1E308")},
        {f().Edit4, "1E-320", "Поле «Кол-во ед.изм» — 1E-320: число меньше 1E-307 по модулю, а оно от 0 до 1000000000"},
        // A page of digits is no number; the message quotes its first 50 characters.
        {f().Edit2, QString(10000, '9'),
         "Поле «Норма расхода воды, л/сут»: '" + QString(50, '9') + "…' не является правильным числом"},
        {f().Edit4, "nan", "Поле «Кол-во ед.изм»: 'nan' не является правильным числом"},
    };
    for (const Case& c : cases) {
        const QStringList rows = tableRows(*t.dm().gvsd);
        type(*f().Edit2, "120");
        type(*f().Edit4, "10");
        paste(*c.field, c.value);
        t.messages().clear();
        click(*f().Button3);
        EXPECT_EQ(t.messages().texts(), QStringList({c.message})) << c.value.left(20).toStdString();
        EXPECT_EQ(t.dm().gvsd->state(), kv::TableState::Browse);
        click(*f().Button2);
        // The consumer typed and refused is not in the table: "Выход" asks, "Нет" drops it.
        t.messages().answer(kv::Answer::No);
        click(*f().Button1);
        EXPECT_EQ(t.messages().pendingAnswers(), 0) << c.value.left(20).toStdString();
        EXPECT_FALSE(f().visible());
        EXPECT_EQ(tableRows(*t.dm().gvsd), rows) << c.value.left(20).toStdString();
        t.messages().clear();
        f().openForObject();
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_TRUE(f().visible());
    }
    t.restart();
    prepare();
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f().DBGrid1->rowCount(), 1);
}

TEST_F(HwsWindow, RowAndItsSchemeRecomputeAreOneChange)
{
    addRow("120", "10");
    const QStringList rows = tableRows(*t.dm().gvsd);
    // The recompute after the insert fails: the kind is not in the catalog.
    f().ComboBox1->setItems({QStringLiteral("Нет в справочнике")});
    f().ComboBox1->setItemIndex(0);
    f().ComboBox2->hide();
    type(*f().Edit2, "100");
    click(*f().Button3);
    EXPECT_EQ(t.messages().last(), "Потребитель не найден в справочнике норм расхода воды");
    EXPECT_EQ(t.dm().gvsd->state(), kv::TableState::Browse);
    EXPECT_EQ(tableRows(*t.dm().gvsd), rows);
}

TEST_F(HwsWindow, StoredRowItCannotUseIsNamedAndTheWindowOpens)
{
    addRow("120", "10");
    addRow("100", "2");
    // A row left by an older version of the program or a hand: a norm no building has,
    // which the program itself never stores.
    kv::Table& gvsd = *t.dm().gvsd;
    gvsd.last();
    t.dm().database().exec(QStringLiteral("UPDATE gvsd SET Nor = 1e300 WHERE rowid = ?1"), {gvsd.currentRowId()});
    gvsd.refresh();
    const QStringList rows = tableRows(gvsd);
    t.messages().clear();
    f().openForObject();
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(t.messages().texts(),
              QStringList({"Значения строк 2 таблицы потребителей заданы не корректно: строки не учитываются в расчете"}));
    EXPECT_EQ(tableRows(gvsd), rows);
    // The mean-flow loads are those of the first row alone; the row can be deleted.
    ASSERT_TRUE(f().RadioButton2->userClick());
    EXPECT_EQ(loads(), QStringList({"0,05", "0,00296", "0,12", "0,00711"}));
    ASSERT_TRUE(f().DBGrid1->userClickRow(1));
    t.messages().clear();
    click(*f().Button5);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f().DBGrid1->rowCount(), 1);
}

TEST_F(HwsWindow, HostileValuesInEveryField)
{
    HostileWindow w;
    w.form = &f();
    w.open = [&] {
        input = HwsInputWindow();
        f().openForObject();
    };
    w.fields = {f().Edit2, f().Edit4, f().Edit17};
    w.buttons = {f().Button3, f().Button2, f().Button5};
    w.tables = {t.dm().gvsd, t.dm().ddp};
    const QStringList faults = runHostile(w, t.messages());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    t.restart();
    prepare();
    EXPECT_TRUE(f().visible());
}

TEST_F(HwsWindow, ReopeningClearsThePreviousResults)
{
    click(*f().Button2);
    ASSERT_EQ(pv().actualHwsHeat, 319);
    f().openForObject();
    EXPECT_EQ(f().Edit6->text(), "");
    EXPECT_EQ(f().Edit1->text(), "");
    EXPECT_EQ(pv().actualHwsHeat, 0);
}

TEST_F(HwsWindow, ExitClearsResultsAndCloses)
{
    click(*f().Button2);
    click(*f().Button1);
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(results(), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(f().Edit1->text(), "");
    EXPECT_EQ(f().Edit15->text(), "1,757"); // the loads stay
}

TEST_F(HwsWindow, ReportOfBothMethodsAgainstTheMeteredUse)
{
    addRow("120", "10");
    click(*f().Button2);
    click(*f().Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const QString path = t.path("Doc/ГВС.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(t.path("form/G.rtf")));
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected :
         QStringList{"Фактическое потребление\t925,9\t22,2\t5400\t54698,2\t1,3\t319\t-\n",
                     "По среднему тепловому потоку\t50\t1,2\t291,6\t2964\t0,071136\t17,3\t301,7\n",
                     "По расчетно-максимальной нагрузке\t1757,2\t42,2\t10248\t104166,7\t2,5\t607,5\t-288,5\n"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*'));
    // Under the charts: their months are calendar months.
    EXPECT_TRUE(text.contains("Месяцы диаграмм — календарные: норматив месяца взят за все его дни")) << text.toStdString();
    EXPECT_TRUE(text.contains("Норматив за период в таблице взят за количество рабочих дней"));
    // The report leaves the window on the user's method, here the design load.
    EXPECT_TRUE(f().RadioButton1->checked());
    // Each method's heat per day as the window shows it: 1,2 times the day's heat of
    // the method, with all its decimals (the mean heat flow's 0,071136 is 1,2 × 0,05928).
    auto dayHeatCell = [&text](const QString& row) {
        for (const QString& line : text.split('\n'))
            if (line.startsWith(row))
                return line.split('\t').value(5);
        return QString();
    };
    EXPECT_EQ(dayHeatCell("По расчетно-максимальной нагрузке"), f().Edit10->text());
    ASSERT_TRUE(f().RadioButton2->userClick());
    click(*f().Button2);
    EXPECT_EQ(f().Edit10->text(), "0,071136");
    EXPECT_EQ(dayHeatCell("По среднему тепловому потоку"), f().Edit10->text());

    const ReportScript script = gvs::reportScript({}, 0, 0, {}, {});
    EXPECT_TRUE(templateMatches(t.path("form/otch13.rtf"), script));
    for (const char* set : {"Form1/otch13.rtf", "Form2/otch13.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script)) << set;
}

// The report calculates by both methods, then brings the user's method back with its
// result: the measures go on from the figures the user chose.
TEST_F(HwsWindow, ReportEndsOnTheUsersMethodCalculated)
{
    addRow("120", "10");
    pv().hourlyNonuniformityCoefficients[0] = 3.1;
    pv().hourlyNonuniformityCoefficients[1] = 2.4;
    ASSERT_TRUE(f().RadioButton2->userClick());
    click(*f().Button2);
    const QStringList byRows = results();
    click(*f().Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(f().RadioButton2->checked());
    EXPECT_FALSE(f().RadioButton1->checked());
    EXPECT_EQ(results(), byRows);
    EXPECT_EQ(loads(), QStringList({"0,05", "0,00296", "0,12", "0,00711"}));
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[3], 2.4);
    EXPECT_EQ(f().ComboBox4->text(), "закрытая");

    // Also when the report stops for want of metered use.
    for (int i = 66; i <= 83; ++i)
        input.edits[i] = "0";
    click(*f().Button2);
    t.messages().clear();
    click(*f().Button6);
    EXPECT_EQ(t.messages().texts(), QStringList({TForm59::kNoMeteredUse}));
    EXPECT_TRUE(f().RadioButton2->checked());
    EXPECT_EQ(f().Edit6->text(), "50");
}

// Before any month is metered the days start at the heating period's; over the whole
// year the field is hidden.
TEST_F(HwsWindow, WorkingDaysStartWithoutMeteredMonthsAtThePeriod)
{
    for (int i = 66; i <= 83; ++i)
        input.edits[i] = "";
    f().openForObject();
    EXPECT_EQ(f().Edit17->text(), "214");
    input.edits[66] = "36";
    input.edits[67] = "33";
    f().openForObject();
    EXPECT_EQ(f().Edit17->text(), "59"); // January and February
}

TEST_F(HwsWindow, ReportRefusals)
{
    click(*f().Button6);
    EXPECT_EQ(t.messages().texts(), QStringList({TForm59::kNotCalculated}));
    for (int i = 75; i <= 83; ++i)
        input.edits[i] = "0";
    click(*f().Button2);
    t.messages().clear();
    click(*f().Button6);
    EXPECT_EQ(t.messages().texts(), QStringList({TForm59::kNoMeteredUse}));
    EXPECT_FALSE(QFileInfo::exists(t.path("Doc/ГВС.rtf")));
}

QMap<QString, QString> readSheet(const QString& path, const QString& folder);

// Without a consumer the mean heat flow has nothing to work from: the report and the
// sheet say it was not calculated, with no saving, difference, deviation or chart
// (before, its row was all zeros with the whole metered 319 Gcal as "Экономия" and a
// chart of zero norms; the sheet's column said "Разница 319" and "Отклонение 100 %").
TEST_F(HwsWindow, MethodWithoutConsumersIsNotCalculatedInTheReportAndTheSheet)
{
    ASSERT_TRUE(f().RadioButton2->userClick());
    click(*f().Button2);
    click(*f().Button6);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(t.path("Doc/ГВС.rtf")).plainText();
    // Every cell reads "не рассчитывалось", hyphenated where its column is narrow.
    EXPECT_EQ(QString(gvs::kNotCalculatedCell).remove(QChar(0xAD)), "не рассчитывалось");
    QString none = "По среднему тепловому потоку";
    for (int i = 0; i < 7; ++i)
        none += "\t" + gvs::kNotCalculatedCell;
    for (const QString& expected :
         QStringList{"Фактическое потребление\t925,9\t22,2\t5400\t54698,2\t1,3\t319\t-\n", none + "\n",
                     "По расчетно-максимальной нагрузке\t1757,2\t42,2\t10248\t104166,7\t2,5\t607,5\t-288,5\n",
                     "Не рассчитывалось: в окне «Расчет системы ГВС» не введены потребители для расчета по "
                     "среднему тепловому потоку."})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QChar(0xFFFC)), 1) << "the design load's chart only";
    EXPECT_FALSE(text.contains('*'));

    click(*f().Button9);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const auto cells = readSheet(t.path("Doc/ГВС.xlsx"), t.path("xlsx"));
    for (const char* caption : {"E4", "E22"})
        EXPECT_EQ(cells.value(caption), "По среднему тепловому потоку: не рассчитывалось") << caption;
    EXPECT_EQ(cells.value("D4"), "По расчетно-максимальной нагрузке");
    for (int first : {5, 23})
        for (int row = first; row < first + 13; ++row)
            EXPECT_FALSE(cells.contains(QStringLiteral("E%1").arg(row))) << row;
    EXPECT_EQ(cells.value("D5").toDouble(), 1.757);
    // The schemes are compared by the mean heat flow, which has nothing to compare.
    EXPECT_EQ(cells.value("B38"), "По среднему тепловому потоку");
    for (int row : {40, 41, 42, 44, 45, 46}) {
        EXPECT_EQ(cells.value(QStringLiteral("C%1").arg(row)), "не рассчитывалось") << row;
        EXPECT_EQ(cells.value(QStringLiteral("D%1").arg(row)), "не рассчитывалось") << row;
        EXPECT_FALSE(cells.contains(QStringLiteral("E%1").arg(row))) << row;
    }
}

// The cells of the first worksheet of an .xlsx: "D5" → its text or number text.
QMap<QString, QString> readSheet(const QString& path, const QString& folder)
{
    QMap<QString, QString> texts;
    const QMap<QString, SheetCell> cells = savedSheetCells(path, folder);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        texts[it.key()] = it->value;
    return texts;
}

TEST_F(HwsWindow, ComparisonSheetOfBothSchemesRestoresTheUsersScheme)
{
    addRow("120", "10");
    ASSERT_TRUE(f().RadioButton2->userClick());
    click(*f().Button2);
    const QStringList calculated = results();
    click(*f().Button9);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const QString path = t.path("Doc/ГВС.xlsx");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(t.form1().StatusBar1->panelText(1),
              "Таблица ГВС.xlsx записана в папку " + QDir::toNativeSeparators(t.path("Doc")));
    const auto cells = readSheet(path, t.path("xlsx"));
    EXPECT_EQ(cells.value("A1"), "Расчет системы ГВС по закрытой схеме теплоснабжения");
    EXPECT_EQ(cells.value("A19"), "Расчет системы ГВС по открытой схеме теплоснабжения");
    EXPECT_EQ(cells.value("D5").toDouble(), 1.757);
    EXPECT_EQ(cells.value("E5").toDouble(), 0.05);
    EXPECT_EQ(cells.value("E8").toDouble(), 291.6);
    EXPECT_EQ(cells.value("C8").toDouble(), 5400);
    EXPECT_EQ(cells.value("C15").toDouble(), 319);
    EXPECT_FALSE(cells.value("E26").isEmpty());
    // The day's water as the window shows it (0,1 t), not 24 hours of the mean flow:
    // the design load's 42,2 (window and report), not 42,168.
    EXPECT_EQ(cells.value("D7").toDouble(), 42.2);
    EXPECT_EQ(cells.value("E7").toDouble(), kv::strToFloat(f().Edit7->text()));
    EXPECT_EQ(cells.value("C40").toDouble(), 0.05);
    const double open = cells.value("D40").toDouble();
    ASSERT_GT(open, 0);
    ASSERT_LT(open, 0.05); // the open scheme draws 0,85 of the water
    EXPECT_DOUBLE_EQ(cells.value("E40").toDouble(), kv::roundExt((1 - open / 0.05) * 100, 1));
    // Both windows are back on the user's scheme, the rows with it.
    EXPECT_EQ(f().ComboBox4->text(), "закрытая");
    EXPECT_EQ(input.scheme, 1);
    EXPECT_EQ(gridRow(0), QStringList({"1", "120", "247", "10", "50", "2470", "2,4"}));
    // The user's method with its result: the report can follow at once.
    EXPECT_TRUE(f().RadioButton2->checked());
    EXPECT_EQ(results(), calculated);
    click(*f().Button6);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.path("Doc/ГВС.rtf")));
}

// Over the whole year the metered figures per day divide by the year's 365 days, also
// with a month unmetered (334 days would make them larger than the year's use).
TEST(HwsSheetWholeYear, MeteredPerDayFiguresOverTheYear)
{
    TestProgram t;
    HwsInputWindow input(true);
    input.edits[35] = "0"; // July
    input.edits[47] = "0";
    choose(*t.form1().ListBox1, kObject);
    pv().auditedPeriodDays = 214;
    TForm59& f = t.program().form59();
    f.setInputLink(input.link());
    f.openForObject();
    EXPECT_FALSE(f.Edit17->visible());
    click(*f.Button2);
    click(*f.Button9);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const auto cells = readSheet(t.path("Doc/ГВС.xlsx"), t.path("xlsx"));
    EXPECT_EQ(cells.value("C8").toDouble(), 7700);
    EXPECT_EQ(cells.value("C7").toDouble(), 21.1);   // 7700 / 365
    EXPECT_EQ(cells.value("C5").toDouble(), 0.879);  // 7700 / 365 / 24
    EXPECT_EQ(cells.value("C14").toDouble(), 1.2);   // 440 / 365
    // Over the year the period's norm is no sum of working days: the note under the
    // chart names the calendar months only.
    const QString note = t.program().form10().Label1->caption();
    EXPECT_TRUE(note.startsWith("Месяцы диаграммы — календарные")) << note.toStdString();
    EXPECT_FALSE(note.contains("рабочих дней"));
}

// A desktop without a program for spreadsheets: the sheet is written and a message
// names it.
TEST_F(HwsWindow, ComparisonSheetThatCannotBeOpenedIsNamed)
{
    addRow("120", "10");
    qputenv("KV_NO_EXTERNAL_OPEN", "refuse");
    click(*f().Button9);
    qunsetenv("KV_NO_EXTERNAL_OPEN");
    const QString path = t.path("Doc/ГВС.xlsx");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(t.messages().texts(), QStringList{"Таблица сохранена в файле " + QDir::toNativeSeparators(path) +
                                                "\rНе удалось открыть ее: нет программы для просмотра таблиц XLSX"});
}

TEST_F(HwsWindow, ComparisonSheetStopsOnRefusedInputWithTheSchemeRestored)
{
    input.edits[85] = "5";
    click(*f().Button9);
    EXPECT_EQ(t.messages().texts(), QStringList({"Ввод исходных параметров задан не корректно!"}));
    EXPECT_FALSE(QFileInfo::exists(t.path("Doc/ГВС.xlsx")));
    EXPECT_EQ(f().ComboBox4->text(), "закрытая");
    EXPECT_EQ(input.scheme, 1);
}

} // namespace

namespace {

// "Расчет" reads the consumer rows as stored: a row posted by another window ends its
// record at once, while an action that writes no row — none at all, or a row clicked
// in the grid — reads the rows for no record and neither reads nor fills the grid
// anew for it.
TEST_F(HwsWindow, TheConsumerRowsAreReadAgainOnlyOnceTheirTableIsWritten)
{
    addRow("120", "10");
    addRow("100", "5");
    ASSERT_TRUE(f().RadioButton2->userClick());
    type(*f().Edit17, "214");
    click(*f().Button2);
    ASSERT_TRUE(f().record().current()) << t.messages().texts().join("|").toStdString();
    kv::DataGrid& grid = *f().DBGrid1;
    ASSERT_EQ(grid.rowCount(), 2);
    const QStringList shown = results();

    const quint64 stored = kv::StoredRead::readsInAll();
    const int reads = grid.reads();
    const int fills = grid.fills();
    for (int i = 0; i < 3; ++i)
        kv::runUserAction([] {});
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(kv::StoredRead::readsInAll(), stored);
    EXPECT_EQ(grid.reads(), reads);
    EXPECT_EQ(grid.fills(), fills);
    // A row clicked moves the table: the grid marks it without filling again.
    ASSERT_TRUE(grid.userClickRow(0));
    ASSERT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(kv::StoredRead::readsInAll(), stored);
    EXPECT_EQ(grid.fills(), fills);
    EXPECT_TRUE(f().record().current());
    EXPECT_EQ(results(), shown);

    // Another window posts a row of this object (as the heating analysis does).
    kv::runUserAction([this] {
        kv::Table& rows = *t.dm().gvsd;
        rows.insert();
        rows.field("Nom").setInteger(3);
        rows.field("Soot").setInteger(t.dm().mainNom->asInteger());
        rows.field("Nor").setFloat(60);
        rows.field("Ked").setFloat(2);
        rows.post();
    });
    EXPECT_FALSE(f().record().recorded());
    EXPECT_EQ(f().record().endedBy(), QStringList{"Потребители"});
    EXPECT_EQ(results(), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.fills(), fills + 1);
}

} // namespace
