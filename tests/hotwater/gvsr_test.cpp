// The design-flow window: an object's consumer group from the hot-water window and the
// design-flow method there, the template groups of the stand-alone entry, adding,
// selecting and deleting groups with the confirmation, the storage of the groups and
// the published coefficient, and the refusals of bad input.
#include "app/viz.h"
#include "data/field_rules.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "hotwater/kcn.h"
#include "platform/archive/zip.h"
#include "platform/text/numtext.h"
#include "tests/hotwater/input_window.h"
#include "tests/support/harness.h"

#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const QString kObject = QStringLiteral("Школа № 1 (образец)");
const QString kResidential = QStringLiteral("Жилые дома квартирного типа");
const QString kBaths = QStringLiteral("с ваннами длиной от 1500 до 1700 мм, оборудованными душами");
const QString kBadInput = QStringLiteral("Ввод исходных параметров задан не корректно!");
const QString kBadCount = QStringLiteral("Количество потребителей или приборов введено не корректно");
const QColor kRed(Qt::red);
const QColor kPurple(128, 0, 128);
const QColor kAqua(0, 255, 255);

// α by N·P: the four rows the group cases are worked with.
void useAlphaRows(TDM& dm)
{
    kv::Table& pnh = *dm.pnh;
    pnh.emptyTable();
    for (auto [n, a] : {std::pair{0.1, 0.34}, {0.5, 0.68}, {1.0, 0.97}, {2.0, 1.44}}) {
        pnh.insert();
        dm.pnhN->setFloat(n);
        dm.pnhA->setFloat(a);
        pnh.post();
    }
}

// The stored groups of a scope as "Nom:U" in table order, read past the record filters.
QStringList storedGroups(TDM& dm, int soot)
{
    kv::Query q(dm.database());
    q.addSql(QStringLiteral("select nom, u from gvss where soot=:s"));
    q.bind(QStringLiteral("s"), soot);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString(QStringLiteral("nom")) + ":" + q.asString(QStringLiteral("u"));
    return out;
}

// The appliances of the stored groups of a scope, in table order.
QStringList storedAppliances(TDM& dm, int soot)
{
    kv::Query q(dm.database());
    q.addSql(QStringLiteral("select n from gvss where soot=:s"));
    q.bind(QStringLiteral("s"), soot);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString(QStringLiteral("n"));
    return out;
}

QString storedCoefficient(TDM& dm, int soot)
{
    kv::Query q(dm.database());
    q.addSql(QStringLiteral("select kn from gvso where soot=:s"));
    q.bind(QStringLiteral("s"), soot);
    q.open();
    q.first();
    return q.eof() ? QStringLiteral("<none>") : kv::floatToStr(q.asFloat(QStringLiteral("kn")));
}

class DesignFlows : public ::testing::Test {
protected:
    TestProgram t;
    TForm85& f() { return t.program().form85(); }
    TForm86& ask() { return t.program().form86(); }
    kv::Label& group(int k) { return *f().groupLabels[static_cast<std::size_t>(k - 1)]; }
    QStringList groupResults()
    {
        return {f().Edit16->text(), f().Edit17->text(), f().Edit18->text(), f().Edit19->text(),
                f().Edit20->text(), f().Edit21->text(), f().Edit22->text()};
    }
    QStringList summary()
    {
        return {f().Edit32->text(), f().Edit33->text(), f().Edit34->text(),
                f().Edit35->text(), f().Edit36->text(), f().Edit37->text()};
    }
    void openStandAlone()
    {
        click(*t.form1().N3);
        choose(*t.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
        ASSERT_TRUE(f().visible());
    }
};

class ObjectDesignFlows : public DesignFlows {
protected:
    HwsInputWindow input{true}; // whole-year mode
    TForm59& hws() { return t.program().form59(); }

    void SetUp() override
    {
        useAlphaRows(t.dm());
        choose(*t.form1().ListBox1, kObject);
        ProgramValues& v = pv();
        v.auditedPeriodDays = 214;
        const double days[9] = {0, 17, 30, 31, 31, 28, 31, 30, 16};
        for (int i = 0; i < 9; ++i)
            v.auditedMonthDaysInPeriod[i + 1] = days[i];
        hws().setInputLink(input.link());
        hws().openForObject();
    }

    // The object group: 30 consumers, 20 appliances, the residential kind with baths.
    void enterObjectGroup()
    {
        click(*hws().Button8);
        ASSERT_TRUE(f().visible());
        choose(*f().ComboBox1, kResidential);
        choose(*f().ComboBox2, kBaths);
        type(*f().Edit1, "30");
        type(*f().Edit2, "20");
        type(*f().Edit26, "146");
    }
};

// The cells of the first worksheet of an .xlsx: "F5" → its text or number text.
QMap<QString, QString> readSheet(const QString& path, const QString& folder)
{
    EXPECT_GT(kv::extractZip(path, folder), 0);
    QMap<QString, QString> cells;
    QXmlStreamReader xml(fileBytes(folder + "/xl/worksheets/sheet1.xml"));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("c"))
            ref = xml.attributes().value("r").toString();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("v"))
            cells[ref] = xml.readElementText();
    }
    return cells;
}

} // namespace

TEST_F(ObjectDesignFlows, TheComparisonSheetComparesTheDesignFlows)
{
    enterObjectGroup();
    click(*f().Button15);
    click(*f().Button14);
    ASSERT_TRUE(hws().CheckBox1->userClick());
    click(*hws().Button9);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    const auto cells = readSheet(t.path("Doc/ГВС.xlsx"), t.path("xlsx"));
    EXPECT_EQ(cells.value("F5").toDouble(), 0.15);    // closed: mean hourly flow of the groups
    EXPECT_EQ(cells.value("F6").toDouble(), 1.214);
    EXPECT_EQ(cells.value("F8").toDouble(), 1296);
    EXPECT_EQ(cells.value("F23").toDouble(), 0.128);  // open: 0,85 of the norms
    EXPECT_EQ(cells.value("C40").toDouble(), 0.15);   // the design flows are compared
    EXPECT_EQ(cells.value("D40").toDouble(), 0.128);
    // Back on the user's scheme, the groups and their coefficient too.
    EXPECT_EQ(hws().ComboBox4->text(), "закрытая");
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(f().ComboBox3->text(), "Закрытая");
    EXPECT_EQ(storedCoefficient(t.dm(), 1), "8,09561304836895");
}

TEST_F(ObjectDesignFlows, TheObjectGroupAndTheDesignFlowMethod)
{
    enterObjectGroup();
    EXPECT_TRUE(f().Button15->visible());
    EXPECT_FALSE(f().Button3->visible());
    EXPECT_EQ(f().Edit25->text(), "214");
    EXPECT_FALSE(f().Edit26->readOnly()); // whole year: the summer days are typed
    EXPECT_EQ(QStringList({f().Edit3->text(), f().Edit4->text(), f().Edit5->text(), f().Edit6->text()}),
              QStringList({"0,2", "200", "10", "120"}));
    click(*f().Button15);
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();

    EXPECT_EQ(QStringList({f().Edit8->text(), f().Edit10->text(), f().Edit12->text(), f().Edit14->text()}),
              QStringList({"0,021", "0,612", "0,076", "1,214"}));
    EXPECT_EQ(groupResults(), QStringList({"1,214", "0,15", "3,6", "0,00889", "0,07197", "1296", "65,6"}));
    EXPECT_EQ(summary(), QStringList({"0,15", "1,214", "0,00889", "0,07197", "1296", "65,6"}));
    EXPECT_EQ(group(1).fontColor(), kRed);
    EXPECT_EQ(f().Label60->caption(), "В расчете используются 1 группы потребителей (выделена 1 группа)");
    EXPECT_EQ(storedGroups(t.dm(), 1), QStringList({"1:30"}));
    EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100"})); // the template is not touched
    EXPECT_EQ(storedCoefficient(t.dm(), 1), "8,09561304836895");

    click(*hws().Button10);
    EXPECT_EQ(t.program().form89().Edit3->text(), "8,09561304836895");

    // The design-flow method of the hot-water window.
    ASSERT_TRUE(hws().CheckBox1->userClick());
    ASSERT_TRUE(hws().RadioButton3->visible());
    ASSERT_TRUE(hws().RadioButton3->userClick());
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(QStringList({hws().Edit15->text(), hws().Edit16->text(), hws().Edit18->text(), hws().Edit19->text()}),
              QStringList({"0,15", "0,00889", "1,214", "0,07197"}));
    click(*hws().Button2);
    EXPECT_EQ(QStringList({hws().Edit6->text(), hws().Edit7->text(), hws().Edit8->text(), hws().Edit9->text(),
                           hws().Edit10->text(), hws().Edit11->text()}),
              QStringList({"150", "3,6", "1296", "8890", "0,21336", "65,6"}));
    EXPECT_EQ(kv::floatToStr(pv().hourlyNonuniformityCoefficients[3]), "8,09561304836895");

    // The group stays with the object.
    t.restart();
    useAlphaRows(t.dm());
    choose(*t.form1().ListBox1, kObject);
    pv().auditedPeriodDays = 214;
    hws().setInputLink(input.link());
    hws().openForObject();
    click(*hws().Button8);
    EXPECT_EQ(f().Edit1->text(), "30");
    EXPECT_EQ(group(1).fontColor(), kRed);
    EXPECT_EQ(summary(), QStringList({"0,15", "1,214", "0,00889", "0,07197", "1296", "65,6"}));
}

// The coefficient window open beside the design flows shows the design flows'
// coefficient as each calculation of the school's groups stores it, not the one it
// was opened with; the templates' calculation changes nothing there, and leaving it
// asks nothing (nothing was typed there).
TEST_F(ObjectDesignFlows, TheCoefficientWindowOpenShowsTheCoefficientStoredAnew)
{
    click(*hws().Button10);
    TForm89& k = t.program().form89();
    ASSERT_TRUE(k.visible());
    EXPECT_EQ(k.Edit3->text(), "0");
    enterObjectGroup();
    click(*f().Button15);
    EXPECT_EQ(storedCoefficient(t.dm(), 1), "8,09561304836895");
    EXPECT_EQ(k.Edit3->text(), "8,09561304836895");
    type(*f().Edit1, "60");
    click(*f().Button15);
    const QString stored = storedCoefficient(t.dm(), 1);
    ASSERT_NE(stored, "8,09561304836895");
    EXPECT_EQ(k.Edit3->text(), stored);

    openStandAlone();
    type(*f().Edit1, "500");
    click(*f().Button3);
    ASSERT_NE(storedCoefficient(t.dm(), 0), stored);
    EXPECT_EQ(k.Edit3->text(), stored);
    t.messages().clear();
    click(*k.Button2);
    EXPECT_FALSE(k.visible());
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
}

TEST_F(ObjectDesignFlows, TheMethodNeedsTheObjectsOwnGroups)
{
    // The stand-alone window shows the template groups; the object still has none.
    openStandAlone();
    ASSERT_TRUE(hws().CheckBox1->userClick());
    EXPECT_EQ(t.messages().texts(), QStringList({"Расчет ГВС по СНиП 2.04.01 не произведен"}));
    EXPECT_FALSE(hws().CheckBox1->checked());
    EXPECT_FALSE(hws().RadioButton3->visible());
}

TEST_F(ObjectDesignFlows, TheSchemeGoesToTheHotWaterWindowAndRecalculates)
{
    enterObjectGroup();
    click(*f().Button15);
    choose(*f().ComboBox3, QStringLiteral("Открытая"));
    EXPECT_EQ(f().Edit27->text(), "65");
    EXPECT_EQ(hws().ComboBox4->text(), "открытая");
    EXPECT_EQ(input.scheme, 0);
    // 30 consumers × 120 l × 0,85.
    EXPECT_EQ(f().Edit18->text(), "3,06");
}

TEST_F(ObjectDesignFlows, CountsAreTypedWithTheirKeysAndRefusedWhenNotAboveZero)
{
    enterObjectGroup();
    type(*f().Edit1, "3a,5,1");
    EXPECT_EQ(f().Edit1->text(), "3,51");
    type(*f().Edit2, "2,0");
    EXPECT_EQ(f().Edit2->text(), "20");
    for (auto [u, n] : {std::pair{"0", "20"}, {"0,0", "20"}, {"30", ""}, {"", "20"}}) {
        t.messages().clear();
        type(*f().Edit1, u);
        type(*f().Edit2, n);
        click(*f().Button15);
        EXPECT_EQ(t.messages().texts(), QStringList({kBadCount})) << u << " " << n;
        EXPECT_TRUE(storedGroups(t.dm(), 1).isEmpty());
    }
}

TEST_F(ObjectDesignFlows, ZeroDivisorsStopBeforeAnythingIsStored)
{
    enterObjectGroup();
    struct Case {
        kv::Edit* edit;
        const char* text;
    } cases[] = {{f().Edit3, "0"}, {f().Edit4, "0"}, {f().Edit5, "0"}, {f().Edit6, "0"}, {f().Edit28, "55"}};
    for (const Case& c : cases) {
        for (auto [e, good] : {std::pair{f().Edit3, "0,2"}, {f().Edit4, "200"}, {f().Edit5, "10"},
                               {f().Edit6, "120"}, {f().Edit28, "5"}})
            type(*e, good);
        t.messages().clear();
        type(*c.edit, c.text);
        click(*f().Button15);
        EXPECT_EQ(t.messages().texts(), QStringList({kBadInput})) << c.edit->name().toStdString();
        EXPECT_TRUE(storedGroups(t.dm(), 1).isEmpty());
        EXPECT_EQ(storedCoefficient(t.dm(), 1), "<none>");
        EXPECT_EQ(f().Edit16->text(), "");
    }
}

TEST_F(DesignFlows, StandAloneFromTheTasksListOnTheTemplateGroup)
{
    openStandAlone();
    EXPECT_TRUE(f().Button3->visible());
    EXPECT_FALSE(f().Button15->visible());
    EXPECT_EQ(f().ComboBox1->text(), kResidential);
    EXPECT_EQ(f().ComboBox2->text(), kBaths);
    EXPECT_EQ(f().ComboBox4->text(), "Не определен");
    EXPECT_EQ(QStringList({f().Edit1->text(), f().Edit2->text(), f().Edit5->text(), f().Edit6->text(),
                           f().Edit7->text(), f().Edit27->text()}),
              QStringList({"100", "10", "10", "120", "105", "55"}));
    EXPECT_EQ(f().Label60->caption(), "В расчете используются 1 группы потребителей (выделена 1 группа)");
    EXPECT_TRUE(f().Button3->isDefault());

    useAlphaRows(t.dm());
    type(*f().Edit2, "30"); // P = 0,046: α by N·P
    EXPECT_TRUE(f().userDialogKey(u'\r'));
    EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f().Edit8->text(), "0,046");
    EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100"}));
    EXPECT_EQ(f().Edit32->text(), "0,5"); // 100 × 120 / 24 000
    EXPECT_TRUE(storedGroups(t.dm(), 1).isEmpty());
}

// The templates' "Выход" (or the close icon) with the appliances typed asks about the
// templates: Escape keeps the window with what was typed, «Нет» drops it, «Да»
// calculates and stores it in the templates; opened again, the window shows the
// templates as stored.
TEST_F(DesignFlows, TheTemplatesExitAsksAboutWhatWasTyped)
{
    enum class Way { Exit, Icon, MainExit };
    struct Case {
        Way way;
        kv::Answer answer;
        const char* typed;
    } cases[] = {{Way::Exit, kv::Answer::Escape, "41"},     {Way::Exit, kv::Answer::No, "42"},
                 {Way::Exit, kv::Answer::Yes, "43"},        {Way::Icon, kv::Answer::Escape, "44"},
                 {Way::Icon, kv::Answer::No, "45"},         {Way::Icon, kv::Answer::Yes, "46"},
                 // The main window's "Выход" ends the program only once the templates typed
                 // are stored or dropped.
                 {Way::MainExit, kv::Answer::Escape, "47"}, {Way::MainExit, kv::Answer::No, "48"},
                 {Way::MainExit, kv::Answer::Yes, "49"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way == Way::Icon ? "close icon, " : c.way == Way::Exit ? "Выход, " : "main Выход, ")
                     + c.typed);
        t.restart();
        openStandAlone();
        const QStringList stored = storedAppliances(t.dm(), 0);
        ASSERT_EQ(stored.size(), 1);
        ASSERT_EQ(f().Edit2->text(), stored.first());
        type(*f().Edit2, c.typed);
        t.messages().clear();
        t.messages().answer(c.answer);
        if (c.way == Way::Icon)
            f().userClose();
        else if (c.way == Way::Exit)
            click(*f().Button14);
        else
            click(*t.form1().N7);
        EXPECT_EQ(t.messages().pendingAnswers(), 0) << "no question was asked";
        ASSERT_FALSE(t.messages().texts().isEmpty());
        EXPECT_TRUE(t.messages().texts().first().endsWith("данных шаблонов групп потребителей"))
            << t.messages().texts().first().toStdString();
        const QStringList expected = c.answer == kv::Answer::Yes ? QStringList({c.typed}) : stored;
        EXPECT_EQ(storedAppliances(t.dm(), 0), expected);
        if (c.way == Way::MainExit) {
            EXPECT_EQ(t.form1().visible(), c.answer == kv::Answer::Escape);
            if (c.answer == kv::Answer::Escape) {
                EXPECT_TRUE(f().visible());
                EXPECT_EQ(f().Edit2->text(), c.typed);
            }
            continue;
        }
        EXPECT_EQ(f().visible(), c.answer == kv::Answer::Escape);
        if (c.answer == kv::Answer::Escape) {
            EXPECT_EQ(f().Edit2->text(), c.typed);
            continue;
        }
        t.messages().clear();
        openStandAlone();
        EXPECT_EQ(f().Edit2->text(), expected.first());
        click(*f().Button14);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_FALSE(f().visible());
    }
}

// The templates typed over, then the hot-water window's design-flow method for the
// school: asked about the templates, Escape keeps them and the method shows no loads
// (saying why); «Нет» drops them and the method shows the school's own loads.
TEST_F(ObjectDesignFlows, TheDesignFlowMethodAsksAboutTheTemplatesTyped)
{
    enterObjectGroup();
    click(*f().Button15);
    click(*f().Button14);
    ASSERT_FALSE(f().visible());
    ASSERT_TRUE(hws().CheckBox1->userClick());
    openStandAlone();
    type(*f().Edit2, "41");

    t.messages().clear();
    t.messages().answer(kv::Answer::Escape);
    ASSERT_TRUE(hws().RadioButton3->userClick());
    EXPECT_EQ(t.messages().pendingAnswers(), 0);
    EXPECT_TRUE(t.messages().last().startsWith("Нагрузки по расчетным расходам")) << t.messages().last().toStdString();
    EXPECT_TRUE(f().visible());
    EXPECT_TRUE(f().forTemplates());
    EXPECT_EQ(f().Edit2->text(), "41");
    EXPECT_EQ(QStringList({hws().Edit15->text(), hws().Edit16->text(), hws().Edit18->text(), hws().Edit19->text()}),
              QStringList({"", "", "", ""}));

    ASSERT_TRUE(hws().RadioButton1->userClick());
    t.messages().clear();
    t.messages().answer(kv::Answer::No);
    ASSERT_TRUE(hws().RadioButton3->userClick());
    EXPECT_EQ(t.messages().pendingAnswers(), 0);
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(QStringList({hws().Edit15->text(), hws().Edit16->text(), hws().Edit18->text(), hws().Edit19->text()}),
              QStringList({"0,15", "0,00889", "1,214", "0,07197"}));
    EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100"}));
    EXPECT_EQ(storedGroups(t.dm(), 1), QStringList({"1:30"}));
}

// The shipped table of α by N·P opens at 0,015 (α 0,202); below it the norm gives 0,2.
TEST_F(DesignFlows, AlphaBelowTheFirstKeyOfTheShippedTableIsTheNormsValue)
{
    openStandAlone();
    struct Case {
        const char* consumers; // one appliance, 10 l in the hour of highest use, 0,2 l/s
        const char* p;
        const char* alpha;
        const char* q;
    } cases[] = {{"1", "0,014", "0,2", "0,2"}, {"2", "0,028", "0,233", "0,233"}};
    for (const Case& c : cases) {
        type(*f().Edit1, c.consumers);
        type(*f().Edit2, "1");
        click(*f().Button3);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(QStringList({f().Edit8->text(), f().Edit9->text(), f().Edit10->text(), f().Edit11->text()}),
                  QStringList({c.p, c.p, c.alpha, c.q}))
            << c.consumers;
    }
}

TEST_F(DesignFlows, AddSelectAndDeleteGroupsWithTheConfirmation)
{
    openStandAlone();
    useAlphaRows(t.dm());
    type(*f().Edit2, "30");
    click(*f().Button1);
    EXPECT_TRUE(group(2).visible());
    EXPECT_EQ(group(2).fontColor(), kPurple);
    EXPECT_EQ(group(2).color(), kAqua);
    EXPECT_EQ(f().Label60->caption(),
              "В расчете используются 1 группы потребителей (выделена 2 группа, 2 не сохранена)");
    EXPECT_EQ(f().Edit1->text(), "100"); // a copy of group 1
    click(*f().Button1); // the new group is unsaved: nothing more
    EXPECT_FALSE(group(3).visible());

    type(*f().Edit1, "50");
    click(*f().Button3);
    EXPECT_EQ(group(2).fontColor(), kRed);
    EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100", "2:50"}));
    EXPECT_EQ(f().Label60->caption(), "В расчете используются 2 группы потребителей (выделена 2 группа)");
    EXPECT_EQ(f().Edit32->text(), "0,75"); // (100 + 50) × 120 / 24 000

    ASSERT_TRUE(group(2).userContextPopup());
    EXPECT_TRUE(ask().visible());
    EXPECT_EQ(ask().Label1->caption(), "2");
    EXPECT_TRUE(f().Button3->reachable()); // the question does not block the window
    ASSERT_TRUE(group(1).userClick());   // a selection withdraws the question
    EXPECT_FALSE(ask().visible());
    EXPECT_EQ(f().Edit1->text(), "100");

    ASSERT_TRUE(group(2).userContextPopup());
    click(*ask().Button1); // "НЕТ"
    EXPECT_FALSE(ask().visible());
    EXPECT_EQ(storedGroups(t.dm(), 0).size(), 2);

    ASSERT_TRUE(group(2).userContextPopup());
    click(*ask().Button2); // "ДА"
    EXPECT_FALSE(ask().visible());
    EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100"}));
    EXPECT_FALSE(group(2).visible());
    EXPECT_EQ(group(1).color(), kAqua);
    EXPECT_EQ(f().Label60->caption(), "В расчете используются 1 группы потребителей (выделена 1 группа)");

    click(*f().Button13);
    EXPECT_EQ(t.messages().last(), "Удалить единственную группу нельзя");
}

TEST_F(DesignFlows, AnUnsavedGroupGoesWithoutAQuestionAndClosingWithdrawsIt)
{
    openStandAlone();
    useAlphaRows(t.dm());
    type(*f().Edit2, "30");
    click(*f().Button1);
    ASSERT_TRUE(group(2).userContextPopup());
    EXPECT_FALSE(ask().visible());
    EXPECT_FALSE(group(2).visible());
    EXPECT_EQ(pv().consumerGroupCount, 1);
    EXPECT_EQ(f().Label60->caption(), "В расчете используются 1 группы потребителей (выделена 1 группа)");

    click(*f().Button1);
    click(*f().Button3);
    click(*f().Button13);
    EXPECT_TRUE(ask().visible());
    click(*f().Button14);
    EXPECT_FALSE(f().visible());
    EXPECT_FALSE(ask().visible());
    EXPECT_EQ(storedGroups(t.dm(), 0).size(), 2);
}

TEST_F(DesignFlows, RowsOfOtherScopesAndMissingRowsAreNeverTouched)
{
    openStandAlone();
    useAlphaRows(t.dm());
    type(*f().Edit2, "30");
    click(*f().Button1);
    type(*f().Edit1, "50");
    click(*f().Button3);
    // An object's group 2, outside this scope.
    TDM& dm = t.dm();
    dm.gvss->insert();
    dm.gvssNom->setInteger(2);
    dm.gvssSoot->setInteger(1);
    dm.gvssU->setFloat(7);
    dm.gvss->post();

    // Group 2's row is gone: saving it inserts it again instead of writing group 1.
    ASSERT_TRUE(dm.gvss->locate("nom;soot", {2, 0}, false));
    dm.gvss->deleteRecord();
    click(*f().Button3);
    EXPECT_EQ(storedGroups(dm, 0), QStringList({"1:100", "2:50"}));

    // "ДА" deletes group 2 of this scope only; with its row already gone it deletes nothing.
    ASSERT_TRUE(group(2).userContextPopup());
    click(*ask().Button2);
    EXPECT_EQ(storedGroups(dm, 0), QStringList({"1:100"}));
    EXPECT_EQ(storedGroups(dm, 1), QStringList({"2:7"}));

    click(*f().Button1);
    click(*f().Button3);
    ASSERT_TRUE(dm.gvss->locate("nom;soot", {2, 0}, false));
    dm.gvss->deleteRecord();
    ASSERT_TRUE(group(2).userContextPopup());
    click(*ask().Button2);
    EXPECT_EQ(storedGroups(dm, 0), QStringList({"1:100"}));
    EXPECT_EQ(storedGroups(dm, 1), QStringList({"2:7"}));
}

TEST_F(DesignFlows, OnlyARecomputedSummaryPublishesItsCoefficient)
{
    openStandAlone();
    useAlphaRows(t.dm());
    type(*f().Edit2, "30");
    click(*f().Button3);
    const QString own = storedCoefficient(t.dm(), 0);
    ASSERT_NE(own, "0");

    // Group 2 added and not saved: group 1's calculation reports it and publishes nothing.
    click(*f().Button1);
    pv().hourlyNonuniformityCoefficients[2] = 99;
    pv().hwsDesignResults[7] = 99;
    ASSERT_TRUE(group(1).userClick());
    t.messages().clear();
    click(*f().Button3);
    EXPECT_EQ(t.messages().texts(), QStringList({"Не произведен расчет 2 группы"}));
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[2], 99);
    EXPECT_EQ(storedCoefficient(t.dm(), 0), own);

    // Zero mean flows: no ratio, nothing published.
    ASSERT_TRUE(group(2).userContextPopup()); // the unsaved group goes
    type(*f().Edit1, "1");
    type(*f().Edit6, "1");
    click(*f().Button3);
    EXPECT_EQ(f().Edit32->text(), "0");
    EXPECT_EQ(pv().hourlyNonuniformityCoefficients[2], 99);
    EXPECT_EQ(storedCoefficient(t.dm(), 0), own);
}

TEST_F(DesignFlows, TheSchemeRecalculatesEveryTemplateGroup)
{
    openStandAlone();
    useAlphaRows(t.dm());
    type(*f().Edit2, "30");
    click(*f().Button3);
    choose(*f().ComboBox3, QStringLiteral("Открытая"));
    EXPECT_EQ(f().Edit27->text(), "65");
    EXPECT_EQ(pv().hwsNormFactor, 0.85);
    EXPECT_EQ(f().Edit18->text(), "10,2"); // 100 × 120 × 0,85 / 1000
    t.dm().gvso->locate("nom;soot", {0, 0}, false);
    EXPECT_EQ(t.dm().gvsoSt->asInteger(), 1);
    EXPECT_EQ(t.dm().gvsoTg->asString(), "65");
}

TEST_F(DesignFlows, CatalogTextsMatchExactlyAndAreBound)
{
    TDM& dm = t.dm();
    // A kind whose text begins another kind's, listed after it, under a quoted type.
    const QString type = QStringLiteral("Тест \"кавычки\" (образец)");
    for (auto [nom, kind, hour] : {std::tuple{100, "с душами и ваннами", 2.0}, {101, "с душами", 1.0}}) {
        dm.gvs->insert();
        dm.gvsNom->setInteger(nom);
        dm.gvsTip->setString(type);
        dm.gvsVod->setString(QString::fromUtf8(kind));
        dm.gvsNch->setFloat(hour);
        dm.gvsQhs->setFloat(0.2);
        dm.gvsQhh->setFloat(200);
        dm.gvs->post();
    }
    f().FormCreate();
    openStandAlone();
    choose(*f().ComboBox1, type);
    EXPECT_EQ(f().ComboBox2->count(), 2);
    choose(*f().ComboBox2, QStringLiteral("с душами"));
    EXPECT_EQ(f().Edit5->text(), "1");
    choose(*f().ComboBox4, QStringLiteral("Ванна со смесителем (в том числе общим для ванн и умывальников)"));
    EXPECT_EQ(QStringList({f().Edit3->text(), f().Edit4->text()}), QStringList({"0,18", "200"}));
    choose(*f().ComboBox4, QStringLiteral("Не определен"));
    EXPECT_EQ(QStringList({f().Edit3->text(), f().Edit4->text()}), QStringList({"0,2", "200"}));
}

TEST_F(DesignFlows, EveryConsumerKindOfTheShippedNormsIsCalculated)
{
    openStandAlone();
    // The first type of the list, as a new object shows it, worked by hand with the
    // norm's tables: U 100, N 10, 2 l in the hour, 7 l in the day, 0,1 l/s and 60 l/h.
    // P = 2·100/(0,1·3600·10) = 0,056, N·P = 0,56 gives α = 0,717 (table 2); P_hr =
    // 3600·0,056·0,1/60 = 0,336 at N = 10 takes α_hr between 1,52 (P 0,316) and 1,66
    // (P 0,4) of table 1: 1,553, so q_hr = 0,005·60·1,553 = 0,466 m³/h.
    ASSERT_EQ(f().ComboBox1->items().value(0), "Административные здания");
    choose(*f().ComboBox1, QStringLiteral("Административные здания"));
    EXPECT_FALSE(f().ComboBox2->visible());
    EXPECT_EQ(QStringList({f().Edit3->text(), f().Edit4->text(), f().Edit5->text(), f().Edit6->text(),
                           f().Edit7->text()}),
              QStringList({"0,1", "60", "2", "7", "5"}));
    click(*f().Button3);
    ASSERT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
    EXPECT_EQ(QStringList({f().Edit8->text(), f().Edit10->text(), f().Edit12->text(), f().Edit14->text()}),
              QStringList({"0,056", "0,717", "0,336", "1,553"}));
    EXPECT_EQ(groupResults(), QStringList({"0,466", "0,029", "0,7", "0,00173", "0,02762", "252", "12,8"}));

    // Every type and kind of the catalog has its appliance flows and is calculated.
    int kinds = 0;
    for (const QString& type : f().ComboBox1->items()) {
        choose(*f().ComboBox1, type);
        const QStringList list = f().ComboBox2->visible() ? f().ComboBox2->items() : QStringList{QString()};
        for (const QString& kind : list) {
            if (!kind.isEmpty())
                choose(*f().ComboBox2, kind);
            const std::string what = (type + " / " + kind).toStdString();
            ++kinds;
            EXPECT_GT(kv::strToFloat(f().Edit3->text()), 0) << what;
            EXPECT_GT(kv::strToFloat(f().Edit4->text()), 0) << what;
            t.messages().clear();
            click(*f().Button3);
            EXPECT_TRUE(t.messages().empty()) << what << ": " << t.messages().texts().join("|").toStdString();
            EXPECT_GT(kv::strToFloat(f().Edit16->text()), 0) << what;
        }
    }
    EXPECT_EQ(kinds, 17);
}

TEST_F(DesignFlows, AnEmptyApplianceFlowIsBadInputNotAConversion)
{
    openStandAlone();
    for (kv::Edit* e : {f().Edit3, f().Edit4}) {
        choose(*f().ComboBox1, QStringLiteral("Административные здания"));
        t.messages().clear();
        e->setText(QString());
        click(*f().Button3);
        EXPECT_EQ(t.messages().texts(), QStringList({kBadInput})) << e->name().toStdString();
        EXPECT_EQ(storedGroups(t.dm(), 0), QStringList({"1:100"}));
    }
}

// The α tables and the hot-water norms hold their quantities: an α or a norm of 1E9 is
// refused by the declaration. At the ends of their domains the object's group gives
// figures its row and the summary hold: "Расчет ГВС" stores the group and the
// coefficient, «Расчет по СНиП 2.04.01» recalculates them, and the hot-water window
// stores a consumer row with the norm's heat, each without a refusal.
TEST(DesignFlowCatalogs, AlphaAndNormsAtTheEndsOfTheirDomainsGiveStoredFigures)
{
    using kv::rules::fieldRule;
    using kv::rules::valueRefusal;
    const char* const alphaColumns[] = {"A100", "A125", "A160", "A200", "A250", "A316",
                                        "A400", "A500", "A630", "A800", "A1000"};
    const char* const norms[] = {"Nss", "Nsm", "Nch", "Qhs", "Qhh"};
    for (const char* c : alphaColumns)
        EXPECT_FALSE(valueRefusal(*fieldRule("pna", c), 1e9).isEmpty()) << c;
    EXPECT_FALSE(valueRefusal(*fieldRule("pnh", "A"), 1e9).isEmpty());
    for (const char* c : norms)
        EXPECT_FALSE(valueRefusal(*fieldRule("gvs", c), 1e9).isEmpty()) << c;

    // Every row of a catalog with the given fields at their lower (false) or upper end;
    // a lower end excluded is taken a thousandth above it.
    const auto atEnds = [](kv::Table& table, const QString& name, const std::vector<const char*>& fields, bool upper) {
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            for (const char* f : fields) {
                const kv::rules::FieldRule* r = fieldRule(name, f);
                table.field(f).setFloat(upper ? r->max : r->aboveMin ? r->min + 0.001 : r->min);
            }
            table.post();
        }
    };
    const std::vector<const char*> alpha(std::begin(alphaColumns), std::end(alphaColumns));
    const std::vector<const char*> norm(std::begin(norms), std::end(norms));
    struct Case {
        const char* name;
        const char* consumers; // 300: P above 0,1, α by N and P; 30: α by N·P
        std::function<void(TDM&)> set;
    } cases[] = {
        {"alpha by N and P, upper", "300", [&](TDM& dm) { atEnds(*dm.pna, "pna", alpha, true); }},
        {"alpha by N and P, lower", "300", [&](TDM& dm) { atEnds(*dm.pna, "pna", alpha, false); }},
        {"alpha by N*P, upper", "30", [&](TDM& dm) { atEnds(*dm.pnh, "pnh", {"A"}, true); }},
        {"alpha by N*P, lower", "30", [&](TDM& dm) { atEnds(*dm.pnh, "pnh", {"A"}, false); }},
        {"norms, upper", "30", [&](TDM& dm) { atEnds(*dm.gvs, "gvs", norm, true); }},
        {"norms, lower", "30", [&](TDM& dm) { atEnds(*dm.gvs, "gvs", norm, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        HwsInputWindow input{true};
        c.set(t.dm());
        choose(*t.form1().ListBox1, kObject);
        pv().auditedPeriodDays = 214;
        TForm59& hws = t.program().form59();
        TForm85& f = t.program().form85();
        hws.setInputLink(input.link());
        hws.openForObject();

        click(*hws.Button8);
        ASSERT_TRUE(f.visible());
        choose(*f.ComboBox1, kResidential);
        choose(*f.ComboBox2, kBaths);
        type(*f.Edit1, c.consumers);
        type(*f.Edit2, "20");
        type(*f.Edit26, "146");
        click(*f.Button15);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(storedGroups(t.dm(), 1), QStringList({QString("1:") + c.consumers}));
        EXPECT_FALSE(f.Edit35->text().isEmpty());
        // A mean flow that rounds to 0 gives no coefficient: the summary row keeps none.
        const QString kn = storedCoefficient(t.dm(), 1);
        if (kn != "<none>") {
            EXPECT_GE(kv::strToFloat(kn), 0);
            EXPECT_LE(kv::strToFloat(kn), fieldRule("gvso", "Kn")->max);
        }

        click(*f.Button14);
        click(*hws.Button8);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(storedCoefficient(t.dm(), 1), kn);
        click(*f.Button14);

        // The hot-water window's consumer row takes the kind's norm and its heat.
        choose(*hws.ComboBox1, kResidential);
        choose(*hws.ComboBox2, kBaths);
        type(*hws.Edit4, "10");
        click(*hws.Button3);
        EXPECT_TRUE(t.messages().empty()) << t.messages().texts().join("|").toStdString();
        EXPECT_EQ(t.dm().gvsd->recordCount(), 1);
    }
}

// A coefficient the summary cannot hold comes from the group's typed figures: "Расчет
// ГВС" says which figures give it, never refuses it as if it had been typed, and
// publishes nothing.
TEST_F(ObjectDesignFlows, ACoefficientBeyondTheSummaryNamesTheGroupsFigures)
{
    enterObjectGroup();
    type(*f().Edit1, "1");
    type(*f().Edit2, "1");
    for (auto [e, text] : {std::pair{f().Edit3, "1"}, {f().Edit4, "1000000000"}, {f().Edit5, "1000000000"},
                           {f().Edit6, "12"}})
        type(*e, text);
    t.messages().clear();
    click(*f().Button15);
    ASSERT_EQ(t.messages().texts().size(), 1);
    const QString said = t.messages().last();
    EXPECT_TRUE(said.startsWith("Коэффициент часовой неравномерности системы получился ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("больше допустимого 1000000000: проверьте в группах потребителей расход воды "
                              "прибором, нормы расхода в час и в сутки и количество потребителей и приборов"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("Поле"));
    const QString stored = storedCoefficient(t.dm(), 1);
    EXPECT_TRUE(stored == "<none>" || stored == "0") << stored.toStdString();
}
