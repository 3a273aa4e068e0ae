// The object store from the main menu: creating, copying, renaming and deleting
// objects, and the rows they leave in the tables.
#include "app/objects.h"
#include "app/pereim.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "tests/app/object_rows.h"
#include "tests/support/harness.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using namespace kvtest;

namespace {

const QString kSample = QStringLiteral("Школа № 1 (образец)");
const QString kSchools = QStringLiteral("Учебные заведения (школы, училища, техникумы)");
const QString kChooseObjectFirst = QStringLiteral("Для изменения необходимо вырать потребителя из списка");
const QString kExists = QStringLiteral("Наименование здания существует");
const QString kNoObject = QStringLiteral("Потребитель не выбран");

QStringList listed(const TForm1& f)
{
    QStringList out;
    for (int i = 0; i < f.ListBox1->count(); ++i)
        out << f.ListBox1->item(i);
    return out;
}

// A building-type catalog of our own, one row per type (Nom 1), in key order.
struct TypeRow {
    QString tip;
    double tv;
    QVariant nos;
    QVariant noc;
};

void replaceCatalog(const std::vector<TypeRow>& rows)
{
    kv::Table& ud = *DM->ud;
    ud.emptyTable();
    for (const TypeRow& r : rows) {
        ud.insert();
        DM->udTip->setString(r.tip);
        DM->udVol->setFloat(1000);
        DM->udTv->setFloat(r.tv);
        DM->udNom->setFloat(1);
        DM->udNos->setValue(r.nos);
        DM->udNoc->setValue(r.noc);
        ud.post();
    }
}

// 41 types "Тип 00" … "Тип 40" (list positions 0 … 40); the given positions get
// their own group and class numbers, the rest those of an office building.
void catalogWith(const std::map<int, TypeRow>& special)
{
    std::vector<TypeRow> rows;
    for (int k = 0; k <= 40; ++k) {
        const QString tip = QStringLiteral("Тип %1").arg(k, 2, 10, QLatin1Char('0'));
        auto it = special.find(k);
        TypeRow r = it != special.end() ? it->second : TypeRow{QString(), 18, 2, 4};
        r.tip = tip;
        rows.push_back(r);
    }
    replaceCatalog(rows);
}

QString typeName(int k)
{
    return QStringLiteral("Тип %1").arg(k, 2, 10, QLatin1Char('0'));
}

// Expected field values written as "Field=value …" (numbers with a decimal point).
using Expected = std::map<QString, QVariant>;
void add(Expected& e, const QString& pairs)
{
    for (const QString& pair : pairs.split(' ', Qt::SkipEmptyParts)) {
        const QString name = pair.section('=', 0, 0);
        const QString value = pair.section('=', 1);
        bool number = false;
        const double x = value.toDouble(&number);
        e[name] = number ? QVariant(x) : QVariant(value);
    }
}

// The stored row of the object holds exactly the expected values; every other field
// but Soot is empty.
void expectRow(const QString& table, int nom, const Expected& expected)
{
    SCOPED_TRACE(table.toStdString());
    const QVariantMap row = storedRow(table, nom);
    ASSERT_FALSE(row.isEmpty()) << "no row";
    EXPECT_EQ(row.value("Soot").toInt(), nom);
    for (const kv::FieldDef& f : TDM::tableDef(table)->fields) {
        if (f.name == "Soot")
            continue;
        SCOPED_TRACE(f.name.toStdString());
        const QVariant stored = row.value(f.name);
        auto it = expected.find(f.name);
        if (it == expected.end()) {
            EXPECT_FALSE(stored.isValid()) << stored.toString().toStdString();
        } else if (it->second.typeId() == QMetaType::Double) {
            ASSERT_TRUE(stored.isValid());
            EXPECT_EQ(stored.toDouble(), it->second.toDouble());
        } else {
            EXPECT_EQ(stored.toString(), it->second.toString());
        }
    }
}

std::map<QString, Expected> defaultRowsOfASchool()
{
    std::map<QString, Expected> e;
    add(e["fo2"], "Tvn=16 Fio=45 Vel=0.2 Klz=Москва Lst=0 Co1=3 Co2=37");
    add(e["fo4"], "Tvn=16 Tsr=-3.1 Ndn=214 Gsop=4943.4000244140625 Rst=2.68 Rpp=3.58 Rcp=3.03 Rok=0.45 Rfo=0.37 Ind=0");
    add(e["fo6"], "Vol=12.5 H=10 Et=1 Fst=100 Fpo=10 Fch=10 Fok=10 Fdv=1 Ffo=0 Fob=131 Sok=0.36 Vok=6 Sfo=0 Co1=-1 Co2=-1");
    for (const QString c : {"c", "k", "p"})
        for (int layer = 1; layer <= 5; ++layer)
            for (const QString kind : {"L", "D", "R"})
                e["fo5"][kind + c + QString::number(layer)] = layer == 1 ? 1.0 : 0.0;
    add(e["fo5"], "Rc=1.18 Kc=0.85 Rk=1.23 Kk=0.81 Rp=1.33 Kp=0.75");
    add(e["fo7"], "Tkt=0 Ikt=0 Pkt=0 Udr=0 Udm=0 Uds=0 Udn=0");
    add(e["fo9"], "Mn=1 Mk=3 Dn=0 Dk=29 Ind=0"
                  " St1=8 St2=4.3 St3=-1.9 St4=-7.3 St5=-10.2 St6=-9.2 St7=-4.3 St8=4.4 St9=8"
                  " Qf1=0 Qf2=1 Qf3=1 Qf4=1 Qf5=1 Qf6=1 Qf7=1 Qf8=1 Qf9=0"
                  " Rtn=-28 Rtv=18 Stn=-3.1 Vzd=0 Udn=0 Qf=0 Qn=0 Qp=0 Qo=0 Kr=0"
                  " Sn1=10.7 Sn2=4.3 Sn3=-1.9 Sn4=-7.3 Sn5=-10.2 Sn6=-9.2 Sn7=-4.3 Sn8=4.4 Sn9=11.9"
                  " Qn1=0 Qn2=0 Qn3=0 Qn4=0 Qn5=0 Qn6=0 Qn7=0 Qn8=0 Qn9=0");
    add(e["fo11"], "Ind=-1 Sno=1 Fok=0 Sso=0 Uts=0 Utc=0 Utp=0 Fef=0 Etr=0 Ein=0 Eob=0 Hok=0 Hst=0 Hch=0 Hpo=0 Hko=0"
                   " Hob=0 Hra=0");
    for (int i = 1; i <= 6; ++i)
        e["fo11"]["L" + QString::number(i)] = QStringLiteral("0 %");
    add(e["fo12"], "Btp=0 Klu=0 Rac=0 Rak=0 Tfa=0 Kit=0 Dop=0 Ch1=0 Ch2=0 Ch3=0 Ch4=0 Ch5=0 Ch6=0 Ch7=0 Ch8=0 Co1=8 Co2=-1");
    add(e["fo15"], "Tar=100 M1=0 M2=0 M3=0 M4=0 M5=0 M6=0 M7=0 M8=0 M9=0 M10=0 M11=0 M12=0");
    return e;
}

int mainRows()
{
    return countRows("main");
}

} // namespace

// ---- Creation -------------------------------------------------------------------

TEST(ObjectCreation, RefusesMissingTypeNameOrVolumeAndTakenNames)
{
    TestProgram p;
    const QString stored50 = QString(50, QChar(u'Ж'));
    p.addObjectRow(2, stored50);
    p.form1().FillObjectList();
    const QString notSaved = "\rСохранение не возможно";
    const QString badVolume = "Объем здания должен быть числом, например 1250,5" + notSaved;
    struct Case {
        QString typeItem; // "" chooses no type; "?" types text that is no item
        QString name, volume, message;
    };
    const Case cases[] = {
        {"", "Дом", "100", "Не выбран тип здания" + notSaved},
        {"?", "Дом", "100", "Не выбран тип здания" + notSaved},
        {"Бани", "", "100", "Наименование объекта не определено" + notSaved},
        {"Бани", "Дом", "", "Не указан объем здания" + notSaved},
        {"Бани", "", "", "Не указаны данные объекта и объема здания" + notSaved},
        {"Бани", "Дом", "12.5", badVolume},
        {"Бани", "Дом", "сто", badVolume},
        {"Бани", "Дом", "0", "Объем здания должен быть больше нуля" + notSaved},
        {"Бани", "Дом", "-100", "Объем здания должен быть больше нуля" + notSaved},
        {"Бани", kSample, "100", kExists},
        {"Бани", "Школа", "100", kExists},                     // a stored name begins with it
        // Longer than main keeps: refused naming the limit, never cut without a word.
        {"Бани", stored50 + "ЖЖЖ-хвост", "100",
         "Наименование объекта длиннее 50 знаков (введено 59): сократите его" + notSaved},
        {"Бани", "   ", "100", "Наименование объекта не определено" + notSaved}, // spaces only: no name
        {"Бани", " \t ", "", "Не указаны данные объекта и объема здания" + notSaved},
        {"Бани", kSample + " ", "100", kExists},               // looks like the sample: is the sample
        {"Бани", "  " + kSample, "100", kExists},
    };
    TForm61& f = p.program().form61();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.typeItem + " / " + c.name + " / " + c.volume).toStdString());
        click(*p.form1().N8);
        if (c.typeItem == "?")
            ASSERT_TRUE(f.ComboBox1->userType("Бан"));
        else if (!c.typeItem.isEmpty())
            choose(*f.ComboBox1, c.typeItem);
        type(*f.Edit1, c.name);
        type(*f.Edit2, c.volume);
        p.messages().clear();
        click(*f.Button3);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(mainRows(), 2);
        for (const QString& t : wizardTableNames())
            EXPECT_EQ(countRows(t), 1) << t.toStdString();
    }
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), kNoObject);
}

TEST(ObjectCreation, WritesTheDefaultRowsOfTheNineTables)
{
    TestProgram p;
    catalogWith({{37, {QString(), 16, 1, 4}}});
    createObject(p, typeName(37), "Гимназия", "12,5");
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Гимназия");
    const auto expected = defaultRowsOfASchool();
    for (const QString& t : wizardTableNames()) {
        EXPECT_EQ(rowsOf(t, 2), 1) << t.toStdString();
        expectRow(t, 2, expected.at(t));
    }
    // The systems analysis gets its rows when its windows first save.
    for (const QString& t : analysisTableNames())
        EXPECT_EQ(rowsOf(t, 2), 0) << t.toStdString();
}

TEST(ObjectCreation, ListChoicesFollowTheBuildingType)
{
    struct Case {
        int item;
        QVariant nos, noc;
        QVariant lst, co1, co2; // invalid: left empty
    };
    const QVariant empty;
    const Case cases[] = {
        {3, 2, 4, 0, 3, 2},             // the third public type: "Тип 02" is of no class
        {8, 1, 1, 0, 0, -1},            // map: 8 -> -1
        {5, 3, empty, 1, 1, 0},         // industrial group, no class
        {21, 1, 3, 0, 2, 0},
        {2, 2, 0, 0, empty, 2},         // class 0 gives no kind
        {39, 4, 1, empty, 0, -1},       // beyond the map, class 1
        {40, 5, 4, empty, 3, 35},       // beyond the map: its place among the public types
    };
    TestProgram p;
    std::map<int, TypeRow> special;
    for (const Case& c : cases)
        special[c.item] = {QString(), 20, c.nos, c.noc};
    catalogWith(special);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString name = QStringLiteral("Здание-%1").arg(c.item, 2, 10, QLatin1Char('0'));
        createObject(p, typeName(c.item), name, "1000");
        const int nom = DM->mainNom->asInteger();
        ASSERT_EQ(storedMainRow(nom).value("Nam").toString(), name);
        const QVariantMap fo2 = storedRow("fo2", nom);
        for (const auto& [field, want] : {std::pair{"Lst", c.lst}, {"Co1", c.co1}, {"Co2", c.co2}}) {
            SCOPED_TRACE(field);
            EXPECT_EQ(fo2.value(field).isValid(), want.isValid());
            if (want.isValid()) {
                EXPECT_EQ(fo2.value(field).toInt(), want.toInt());
            }
        }
    }
}

TEST(ObjectCreation, TheNewObjectBecomesTheSelectedOne)
{
    TestProgram p;
    ProgramValues& v = pv();
    v.wizardStopMode = 1;
    v.wallLayerCount = v.roofLayerCount = v.floorLayerCount = 4;
    v.chainEditState = 1;
    v.hwsObjectMode = 0;

    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    EXPECT_EQ(f.caption(), "Создание и сохранение объекта");
    EXPECT_GT(f.ComboBox1->count(), 0);
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
    // Opening the create window changes nothing the windows open for an object work by:
    // left without creating, it leaves them as they were.
    EXPECT_EQ(v.wizardStopMode, 1);
    EXPECT_EQ(v.chainEditState, 1);
    click(*f.Button4); // "Не сохранять и выйти"
    EXPECT_EQ(v.wizardStopMode, 1);
    EXPECT_EQ(v.wallLayerCount + v.roofLayerCount + v.floorLayerCount, 12);
    EXPECT_EQ(v.chainEditState, 1);

    createObject(p, kSchools, "Гимназия № 2", "5000");
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    // The object created, the program is in the new-object state.
    EXPECT_EQ(v.wizardStopMode, 0);
    EXPECT_EQ(v.wallLayerCount + v.roofLayerCount + v.floorLayerCount, 0);
    EXPECT_EQ(v.chainEditState, -2);
    EXPECT_DOUBLE_EQ(v.tariffIndex[1], 1.112);
    EXPECT_DOUBLE_EQ(v.teoTariffFactor[19][13], v.tariffIndex[18]);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(listed(p.form1()), (QStringList{"Гимназия № 2", kSample}));
    EXPECT_EQ(p.form1().ListBox1->itemIndex(), 0);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Гимназия № 2");
    EXPECT_EQ(v.hwsObjectMode, 1);
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(DM->table(t)->field("Soot").asInteger(), 2) << t.toStdString();
    // The shipped catalog's school type.
    const QVariantMap fo2 = storedRow("fo2", 2);
    EXPECT_EQ(fo2.value("Tvn").toDouble(), 16);
    EXPECT_EQ(fo2.value("Co1").toInt(), 3);
    EXPECT_EQ(fo2.value("Co2").toInt(), 12);
    // The next opening starts a new object: empty name and volume, the type list anew.
    click(*p.form1().N8);
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(f.Edit2->text(), "");
    EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
}

TEST(ObjectCreation, NumbersFollowTheLargestStoredNumber)
{
    struct Case {
        std::vector<int> noms; // main in table order
        int expected;
    };
    // Numbering from the last row would give {1, 3, 2} a second object 3.
    for (const Case& c : {Case{{}, 1}, Case{{1, 2, 7}, 8}, Case{{1, 7, 2}, 8}, Case{{1, 3, 2}, 4}}) {
        SCOPED_TRACE(c.expected);
        TestProgram p({.settingsFile = false, .start = false});
        {
            kv::Database db(p.path("Database/zbq.sqlite"));
            db.exec("delete from main");
            for (const QString& t : wizardTableNames())
                db.exec("delete from " + t);
        }
        p.start();
        for (int nom : c.noms)
            p.addObjectRow(nom, QStringLiteral("Объект %1").arg(nom));
        createObject(p, "Бани", "Новый", "100");
        EXPECT_EQ(storedMainRow(c.expected).value("Nam").toString(), "Новый");
        EXPECT_EQ(rowsOf("fo9", c.expected), 1);
    }
}

TEST(ObjectCreation, TheNumberOfADeletedLastObjectIsGivenAgain)
{
    TestProgram p;
    p.addObjectRow(7, "Склад");
    createObject(p, "Бани", "Баня", "100");
    EXPECT_EQ(DM->mainNom->asInteger(), 8);
    click(*p.form1().N11);
    click(*p.program().form18().Button2);
    EXPECT_EQ(rowsOf("fo2", 8), 0);
    createObject(p, "Бани", "Баня 2", "100");
    EXPECT_EQ(DM->mainNom->asInteger(), 8);
    EXPECT_EQ(rowsOf("fo2", 8), 1);
}

TEST(ObjectCreation, AcceptsNamesNoStoredNameBeginsWith)
{
    TestProgram p;
    const QString sixty = QString(60, QChar(u'Я'));
    struct Case {
        QString typed, stored;
    };
    const Case cases[] = {
        {kSample + " 2", kSample + " 2"},                   // extends a stored name
        {"школа № 1 (образец)", "школа № 1 (образец)"},   // differs in case only
        {"Дом \"Ветеран\"", "Дом \"Ветеран\""},             // quotes are kept
        {sixty.left(50), sixty.left(50)}, // as long as main keeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        p.messages().clear();
        createObject(p, "Бани", c.typed, "100");
        EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
        EXPECT_EQ(DM->mainNam->asString(), c.stored);
    }
    EXPECT_EQ(mainRows(), 5);
}

// A stored name counts as taken when it begins with the name exactly, also where the
// name ends in the characters at the edges of the character range.
TEST(ObjectNames, ATakenNameIsFoundByItsExactBeginning)
{
    TestProgram p;
    const QString top = QString::fromUcs4(U"\U0010FFFF");
    const QString stored[] = {"Ab", "Ac" + top + "x", "X" + QString(QChar(0xD7FF)) + "z", "Дом" + top + top + "1"};
    int nom = 2;
    for (const QString& name : stored)
        p.addObjectRow(nom++, name);
    struct Case {
        QString name;
        bool taken;
    };
    const Case cases[] = {
        {"A", true},          {"Ab", true},           {"ab", false},
        {"Aa", false},        {"Abc", false},         {"Ac" + top, true},
        {"Ac" + top + "x", true}, {"Ac" + top + "y", false}, {"X" + QString(QChar(0xD7FF)), true},
        {"X" + QString(QChar(0xE000)), false}, {"Дом" + top, true}, {"Дом" + top + top, true},
        {"Дом" + top + top + "2", false}, {"дом", false}, {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(objects::nameTaken(c.name), c.taken);
    }
}

TEST(ObjectCreation, CancelWritesNothing)
{
    TestProgram p;
    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    choose(*f.ComboBox1, "Бани");
    type(*f.Edit1, "Баня");
    type(*f.Edit2, "100");
    click(*f.Button4);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(mainRows(), 1);
    EXPECT_EQ(countRows("fo2"), 1);
    EXPECT_TRUE(p.messages().empty());
}

// "Создать объект" opens empty every time, after a save and after leaving without
// one: a name or volume pasted into it is the whole name or volume.
TEST(ObjectCreation, OpensEmptyEachTime)
{
    TestProgram p;
    createObject(p, "Бани", "Баня", "100");
    ASSERT_EQ(mainRows(), 2);
    TForm61& f = p.program().form61();
    for (bool save : {false, true}) {
        click(*p.form1().N8);
        ASSERT_TRUE(f.visible());
        EXPECT_EQ(f.Edit1->text(), "");
        EXPECT_EQ(f.Edit2->text(), "");
        EXPECT_EQ(f.ComboBox1->itemIndex(), -1);
        choose(*f.ComboBox1, "Бани");
        f.Edit1->setFocus();
        f.Edit1->typeText("Новый дом проба");
        f.Edit2->setFocus();
        f.Edit2->typeText("140");
        EXPECT_EQ(f.Edit1->text(), "Новый дом проба");
        if (save) {
            click(*f.Button3);
            EXPECT_EQ(storedMainRow(3).value("Nam").toString(), "Новый дом проба");
            EXPECT_EQ(countRows("fo6"), 3);
        } else {
            click(*f.Button4);
        }
        EXPECT_FALSE(f.visible());
    }
    click(*p.form1().N8);
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(f.Edit2->text(), "");
}

TEST(ObjectDialogs, EnterAnswersWithTheMainButtonAndEscapeLeaves)
{
    TestProgram p;
    // Creation: Enter in the volume field saves the object, Escape leaves without it.
    click(*p.form1().N8);
    TForm61& create = p.program().form61();
    choose(*create.ComboBox1, "Бани");
    type(*create.Edit1, "Баня");
    type(*create.Edit2, "100");
    create.Edit2->typeText(QString(QChar(27)));
    EXPECT_FALSE(create.visible());
    EXPECT_EQ(mainRows(), 1);
    click(*p.form1().N8);
    choose(*create.ComboBox1, "Бани");
    type(*create.Edit1, "Баня");
    type(*create.Edit2, "100\r");
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    EXPECT_FALSE(create.visible());
    EXPECT_EQ(mainRows(), 2);

    // Rename: Enter saves the new name, Escape keeps the old one.
    choose(*p.form1().ListBox1, "Баня");
    click(*p.form1().N28);
    TForm62& rename = p.program().form62();
    type(*rename.Edit1, "Сауна");
    rename.Edit1->typeText(QString(QChar(27)));
    EXPECT_FALSE(rename.visible());
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Баня");
    click(*p.form1().N28);
    type(*rename.Edit1, "Сауна\r");
    EXPECT_FALSE(rename.visible());
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Сауна");

    // Deleting is never the answer to Enter; Escape says no.
    click(*p.form1().N11);
    TForm18& remove = p.program().form18();
    ASSERT_TRUE(remove.visible());
    EXPECT_FALSE(remove.userDialogKey(QChar(u'\r')));
    EXPECT_TRUE(remove.visible());
    EXPECT_TRUE(remove.userDialogKey(QChar(27)));
    EXPECT_FALSE(remove.visible());
    EXPECT_EQ(mainRows(), 2);
}

TEST(ObjectCreation, AFailedWriteLeavesNoRowAndTheCurrentObject)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    breakTable("fo12", "insert");
    createObject(p, "Бани", "Баня", "100");
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_TRUE(p.program().form61().visible());
    EXPECT_EQ(mainRows(), 1);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 2), 0) << t.toStdString();
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
    EXPECT_EQ(DM->fo2Soot->asInteger(), 1);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + kSample);

    repairTable("fo12");
    p.messages().clear();
    click(*p.program().form61().Button3);
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    EXPECT_EQ(rowsOf("fo15", 2), 1);
}

// The map from the type's place in the whole list to its place in its class list
// must fit the catalog the program ships, whose types the program knows by name.
TEST(ObjectCreation, ShippedCatalogFitsTheBuildingTypeMap)
{
    TestProgram p;
    const auto types = [](const QString& where, const QVariant& value) {
        kv::Query q(DM->database());
        q.addSql("select distinct tip");
        q.addSql("FROM \":ZBQ:ud.db\"");
        if (!where.isEmpty()) {
            q.addSql(where);
            q.bind("v", value);
        }
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString("tip");
        return out;
    };
    const QStringList all = types(QString(), QVariant());
    if (all.isEmpty())
        GTEST_SKIP() << "no building types shipped";
    EXPECT_EQ(all, objects::shippedTypeList());
    for (int k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(all[k].toStdString());
        ASSERT_TRUE(DM->ud->locate("Tip", {all[k]}, false));
        const int nos = DM->udNos->asInteger();
        const int noc = DM->udNoc->asInteger();
        QStringList classList;
        if (nos == 3)
            classList = types("where (nom=1) and (nos=:v)", 3);
        else if (noc == 3 || noc == 4)
            classList = types("where (nom=1) and (noc=:v)", noc);
        ASSERT_TRUE(objects::classListPosition(k).has_value());
        EXPECT_EQ(*objects::classListPosition(k), int(classList.indexOf(all[k])));
    }
}

// ---- Copy -----------------------------------------------------------------------

TEST(ObjectCopy, NeedsASelectedObject)
{
    TestProgram p;
    click(*p.form1().N29);
    EXPECT_EQ(p.messages().texts(), QStringList{kChooseObjectFirst});
    EXPECT_EQ(mainRows(), 1);
}

TEST(ObjectCopy, CopiesEveryFieldOfTheNineRows)
{
    TestProgram p;
    // Object 1 with distinct values, an empty number and an empty text.
    DM->fo2->first();
    DM->fo2->edit();
    DM->fo2Lst->clear();
    DM->fo2Klz->setString("Санкт-Петербург");
    DM->fo2->post();
    DM->fo5->first();
    DM->fo5->edit();
    DM->fo5Mc1->setString("Кирпич глиняный обыкновенный");
    DM->fo5Dc2->clear();
    DM->fo5->post();
    DM->fo11->first();
    DM->fo11->edit();
    DM->fo11L3->clear();
    DM->fo11->post();
    plantRows(1, analysisTableNames());

    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N29);
    EXPECT_TRUE(p.messages().empty());
    const QString copyName = "Копия " + kSample;
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), copyName);
    for (const QString& t : wizardTableNames()) {
        SCOPED_TRACE(t.toStdString());
        ASSERT_EQ(rowsOf(t, 2), 1);
        const QVariantMap source = storedRow(t, 1);
        const QVariantMap copy = storedRow(t, 2);
        for (const kv::FieldDef& f : TDM::tableDef(t)->fields) {
            if (f.name == "Soot")
                continue;
            SCOPED_TRACE(f.name.toStdString());
            const QVariant s = source.value(f.name);
            const QVariant c = copy.value(f.name);
            if (f.type == kv::FieldType::Text) {
                EXPECT_EQ(c.toString(), s.toString());
            } else {
                ASSERT_TRUE(c.isValid()); // an empty number becomes 0
                EXPECT_EQ(c.toDouble(), s.isValid() ? s.toDouble() : 0.0);
            }
        }
    }
    EXPECT_EQ(storedRow("fo2", 2).value("Lst").toInt(), 0);
    EXPECT_FALSE(storedRow("fo11", 2).value("L3").isValid());
    for (const QString& t : analysisTableNames())
        EXPECT_EQ(rowsOf(t, 2), 0) << t.toStdString();

    // The copy is the selected object now.
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + copyName);
    EXPECT_EQ(DM->mainNom->asInteger(), 2);
    EXPECT_EQ(DM->fo5Soot->asInteger(), 2);
    EXPECT_TRUE(listed(p.form1()).contains(copyName));
}

TEST(ObjectCopy, NameIsCutToFiftyAndMustBeFree)
{
    TestProgram p;
    const QString long48 = QString(48, QChar(u'Д'));
    p.addObjectRow(2, long48);
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, long48);
    click(*p.form1().N29);
    EXPECT_EQ(DM->mainNam->asString(), ("Копия " + long48).left(50));
    EXPECT_EQ(DM->mainNam->asString().size(), 50);

    // Copying the copy puts "Копия " before it again.
    click(*p.form1().N29);
    EXPECT_EQ(DM->mainNam->asString(), ("Копия Копия " + long48).left(50));

    // A second copy of the same object would share the first copy's name.
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N29);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("\n").toStdString();
    choose(*p.form1().ListBox1, kSample);
    const int rows = mainRows();
    click(*p.form1().N29);
    EXPECT_EQ(p.messages().texts(), QStringList{kExists});
    EXPECT_EQ(mainRows(), rows);
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
}

// A source without rows in the wizard tables gives a copy without them: a default row
// without the building type and volume would hold empty fields that must be filled in.
TEST(ObjectCopy, ASourceWithoutWizardRowsGivesACopyWithoutThem)
{
    TestProgram p;
    p.addObjectRow(2, "Котельная");
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Котельная");
    click(*p.form1().N29);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(storedMainRow(3).value("Nam").toString(), "Копия Котельная");
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 3), 0) << t.toStdString();
    // Object 1's rows were not copied in their place.
    EXPECT_EQ(rowsOf("fo2", 1), 1);
}

TEST(ObjectCopy, AFailedWriteLeavesNoRow)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    breakTable("fo7", "insert");
    click(*p.form1().N29);
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_EQ(mainRows(), 1);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 2), 0) << t.toStdString();
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
    EXPECT_EQ(listed(p.form1()), QStringList{kSample});
}

// ---- Rename ---------------------------------------------------------------------

TEST(ObjectRename, NeedsASelectedObject)
{
    TestProgram p;
    click(*p.form1().N28);
    EXPECT_EQ(p.messages().texts(), QStringList{"Необходимо вырать потребителя из списка"});
    EXPECT_FALSE(p.program().form62().visible());
}

TEST(ObjectRename, RefusesEmptyAndTakenNames)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N28);
    TForm62& f = p.program().form62();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Переименование объекта");
    struct Case {
        QString name, message;
    };
    const Case cases[] = {
        {"", "Введите новое наименование объекта"},
        {kSample, kExists},   // the object's own name
        {"Школа", kExists},   // a shortened start of it
        {"    ", "Введите новое наименование объекта"}, // spaces only: no name
        {" " + kSample + "  ", kExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        p.messages().clear();
        type(*f.Edit1, c.name);
        click(*f.Button2);
        EXPECT_EQ(p.messages().texts(), QStringList{c.message});
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(storedMainRow(1).value("Nam").toString(), kSample);
    }
    click(*f.Button1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedMainRow(1).value("Nam").toString(), kSample);
}

TEST(ObjectRename, RenamesTheSelectedObject)
{
    TestProgram p;
    p.addObjectRow(2, "Баня");
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N28);
    TForm62& f = p.program().form62();
    type(*f.Edit1, "Гимназия");
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(storedMainRow(1).value("Nam").toString(), "Гимназия");
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Баня");
    EXPECT_EQ(listed(p.form1()), (QStringList{"Баня", "Гимназия"}));
    EXPECT_EQ(DM->mainNom->asInteger(), 1);
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - Гимназия");

    // The field shows what was typed last; a name longer than main keeps is refused
    // naming the limit, and nothing is stored.
    click(*p.form1().N28);
    EXPECT_EQ(f.Edit1->text(), "Гимназия");
    type(*f.Edit1, QString(60, QChar(u'Л')));
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(),
              QStringList{"Наименование объекта длиннее 50 знаков (введено 60): сократите его"});
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(storedMainRow(1).value("Nam").toString(), "Гимназия");
}

// Spaces around a typed or composed name are never stored, also where the cut to
// 50 characters would leave one at its end.
TEST(ObjectNames, AreStoredWithoutSurroundingSpaces)
{
    TestProgram p;
    createObject(p, "Бани", "  Баня № 2 ", "100");
    EXPECT_EQ(p.messages().texts(), QStringList{"объект сохранен"});
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Баня № 2");

    const QString cutAtSpace = QString(49, QChar(u'Д')) + "   ";
    createObject(p, "Бани", cutAtSpace, "100");
    EXPECT_EQ(storedMainRow(3).value("Nam").toString(), QString(49, QChar(u'Д')));

    choose(*p.form1().ListBox1, "Баня № 2");
    click(*p.form1().N28);
    TForm62& f = p.program().form62();
    type(*f.Edit1, "\tГимназия  ");
    p.messages().clear();
    click(*f.Button2);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Гимназия");

    // "Копия " and a 44-character name that goes on after a space: cut at 50, the
    // copy's name would end in that space.
    const QString spaceAt45 = QString(44, QChar(u'К')) + " конец";
    p.addObjectRow(4, spaceAt45);
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, spaceAt45);
    p.messages().clear();
    click(*p.form1().N29);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(DM->mainNam->asString(), "Копия " + QString(44, QChar(u'К')));
}

// A name pasted with a line break (copied from a document) is refused in the create
// and the rename window alike: the list shows each object on one line.
TEST(ObjectNames, APastedLineBreakIsRefused)
{
    TestProgram p;
    const QString notSaved = "\rСохранение не возможно";
    const QString lineBreak = "Наименование объекта не может содержать перевод строки: введите его одной строкой";
    for (const QString& name : {QStringLiteral("Дом\nна Ленина"), QStringLiteral("Дом\r\nна Ленина"),
                                QStringLiteral("Дом\u2028на Ленина")}) {
        click(*p.form1().N8);
        TForm61& f = p.program().form61();
        choose(*f.ComboBox1, "Бани");
        paste(*f.Edit1, name);
        type(*f.Edit2, "100");
        p.messages().clear();
        click(*f.Button3);
        EXPECT_EQ(p.messages().texts(), QStringList{lineBreak + notSaved});
        EXPECT_EQ(mainRows(), 1);
        click(*f.Button4);
    }
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N28);
    TForm62& r = p.program().form62();
    paste(*r.Edit1, "Школа\n№ 2");
    p.messages().clear();
    click(*r.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{lineBreak});
    EXPECT_EQ(storedMainRow(1).value("Nam").toString(), kSample);
}

TEST(ObjectRename, AFailedWriteIsNotAppliedLater)
{
    TestProgram p;
    p.addObjectRow(2, "Баня");
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Баня");
    breakTable("main", "update");
    click(*p.form1().N28);
    TForm62& f = p.program().form62();
    type(*f.Edit1, "Склад");
    click(*f.Button2);
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(p.messages().shown()[0].kind, kv::MessageKind::Error);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(DM->mainNam->asString(), "Баня");

    // Other objects can still be chosen, and the refused name never arrives.
    p.messages().clear();
    choose(*p.form1().ListBox1, kSample);
    EXPECT_TRUE(p.messages().empty()) << p.messages().last().toStdString();
    EXPECT_EQ(p.form1().StatusBar1->panelText(0), "Выбран потребитель - " + kSample);
    repairTable("main");
    choose(*p.form1().ListBox1, "Баня");
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Баня");
    EXPECT_EQ(listed(p.form1()), (QStringList{"Баня", kSample}));
}

TEST(ObjectRename, RightAfterACopyRenamesTheCopy)
{
    TestProgram p;
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N29);
    click(*p.form1().N28);
    type(*p.program().form62().Edit1, "Вариант с утеплением");
    click(*p.program().form62().Button2);
    EXPECT_EQ(storedMainRow(1).value("Nam").toString(), kSample);
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Вариант с утеплением");
}

// ---- Delete ---------------------------------------------------------------------

TEST(ObjectDelete, NeedsASelectedObjectAndSparesTheSample)
{
    TestProgram p;
    click(*p.form1().N11);
    EXPECT_EQ(p.messages().texts(), QStringList{kChooseObjectFirst});
    EXPECT_FALSE(p.program().form18().visible());

    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N11);
    TForm18& f = p.program().form18();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.caption(), "Удаление записи");
    p.messages().clear();
    click(*f.Button2);
    EXPECT_EQ(p.messages().texts(), QStringList{"Данный объект является примером\rУдалить не возможно"});
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(mainRows(), 1);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 1), 1) << t.toStdString();
}

// The question names the object it deletes, as the list shows it; another object
// chosen while it stands is not deleted on an answer given for the first: the question
// names the chosen one and is asked again.
TEST(ObjectDelete, TheQuestionNamesTheObjectAndDeletesThatOne)
{
    TestProgram p;
    for (int nom : {2, 3}) {
        p.addObjectRow(nom, QStringLiteral("Объект %1").arg(nom));
        plantRows(nom, wizardTableNames());
    }
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Объект 2");
    click(*p.form1().N11);
    TForm18& f = p.program().form18();
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Label1->caption(), "Подтвердить удаление");
    EXPECT_EQ(f.Label2->caption(), "«Объект 2»");

    // The question belongs to the object it names: another object chosen in the list
    // closes it and deletes nothing.
    choose(*p.form1().ListBox1, "Объект 3");
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(mainRows(), 3);

    click(*p.form1().N11);
    ASSERT_TRUE(f.visible());
    EXPECT_EQ(f.Label2->caption(), "«Объект 3»");
    click(*f.Button2); // "ДА"
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(storedMainRow(3).isEmpty());
    EXPECT_EQ(storedMainRow(2).value("Nam").toString(), "Объект 2");
    for (const QString& t : wizardTableNames()) {
        EXPECT_EQ(rowsOf(t, 3), 0) << t.toStdString();
        EXPECT_EQ(rowsOf(t, 2), 1) << t.toStdString();
    }
    EXPECT_EQ(listed(p.form1()), (QStringList{"Объект 2", kSample}));

    // Asked again for another object, it names that one.
    choose(*p.form1().ListBox1, kSample);
    click(*p.form1().N11);
    EXPECT_EQ(f.Label2->caption(), "«" + kSample + "»");
    click(*f.Button1); // "НЕТ"
}

TEST(ObjectDelete, NoKeepsEverything)
{
    TestProgram p;
    createObject(p, "Бани", "Баня", "100");
    click(*p.form1().N11);
    click(*p.program().form18().Button1);
    EXPECT_FALSE(p.program().form18().visible());
    EXPECT_EQ(mainRows(), 2);
    EXPECT_EQ(rowsOf("fo15", 2), 1);
}

TEST(ObjectDelete, RemovesTheObjectsRowsFromEveryTableAndNothingElse)
{
    for (const int hwsMode : {1, 0}) { // the hot-water groups of the object, or the templates, shown
        SCOPED_TRACE(hwsMode);
        TestProgram p;
        const int templatesGvss = rowsOf("gvss", 0);
        const int templatesGvso = rowsOf("gvso", 0);
        ASSERT_GT(templatesGvss + templatesGvso, 0);
        for (int nom : {2, 3}) {
            p.addObjectRow(nom, QStringLiteral("Объект %1").arg(nom));
            plantRows(nom, wizardTableNames() + analysisTableNames());
        }
        DM->database().exec("insert into gvsd (Nom, Soot) values (2, 2)"); // a second consumer
        p.form1().FillObjectList();
        choose(*p.form1().ListBox1, "Объект 2");
        pv().hwsObjectMode = hwsMode;

        click(*p.form1().N11);
        click(*p.program().form18().Button2);
        EXPECT_TRUE(p.messages().empty());
        EXPECT_FALSE(p.program().form18().visible());
        EXPECT_TRUE(storedMainRow(2).isEmpty());
        for (const QString& t : wizardTableNames() + analysisTableNames()) {
            EXPECT_EQ(rowsOf(t, 2), 0) << t.toStdString();
            EXPECT_EQ(rowsOf(t, 3), 1) << t.toStdString();
            EXPECT_EQ(rowsOf(t, 1), wizardTableNames().contains(t) ? 1 : 0) << t.toStdString();
        }
        EXPECT_EQ(rowsOf("gvss", 0), templatesGvss);
        EXPECT_EQ(rowsOf("gvso", 0), templatesGvso);
        EXPECT_EQ(listed(p.form1()), (QStringList{"Объект 3", kSample}));

        // No object is selected now, so a second "Удалить объект" deletes nothing.
        EXPECT_EQ(p.form1().StatusBar1->panelText(0), kNoObject);
        click(*p.form1().N11);
        EXPECT_EQ(p.messages().texts(), QStringList{kChooseObjectFirst});
        EXPECT_FALSE(p.program().form18().visible());
        EXPECT_EQ(mainRows(), 2);
    }
}

TEST(ObjectDelete, TheTablesMoveToNeighbouringRows)
{
    struct Case {
        const char* deleted;
        int neighbour; // the row that followed, or the one before the last
    };
    for (const Case c : {Case{"Объект 2", 3}, Case{"Объект 3", 2}}) {
        SCOPED_TRACE(c.deleted);
        TestProgram p;
        for (int nom : {2, 3}) {
            p.addObjectRow(nom, QStringLiteral("Объект %1").arg(nom));
            plantRows(nom, wizardTableNames() + QStringList{"fo0t"});
        }
        p.form1().FillObjectList();
        choose(*p.form1().ListBox1, c.deleted);
        click(*p.form1().N11);
        click(*p.program().form18().Button2);
        EXPECT_EQ(DM->mainNom->asInteger(), c.neighbour);
        for (const QString& t : wizardTableNames() + QStringList{"fo0t"})
            EXPECT_EQ(DM->table(t)->field("Soot").asInteger(), c.neighbour) << t.toStdString();
        // The current rows are real ones: they can be edited.
        DM->fo2->edit();
        DM->fo2Fio->setFloat(55);
        DM->fo2->post();
        EXPECT_EQ(storedRow("fo2", c.neighbour).value("Fio").toDouble(), 55);
    }
}

TEST(ObjectDelete, AnObjectWithoutWizardRowsLosesOnlyItsOwnRows)
{
    TestProgram p;
    p.addObjectRow(2, "Котельная");
    plantRows(2, {"fo0t"});
    p.form1().FillObjectList();
    choose(*p.form1().ListBox1, "Котельная");
    click(*p.form1().N11);
    click(*p.program().form18().Button2);
    EXPECT_TRUE(storedMainRow(2).isEmpty());
    EXPECT_EQ(rowsOf("fo0t", 2), 0);
    EXPECT_EQ(mainRows(), 1);
    for (const QString& t : wizardTableNames())
        EXPECT_EQ(rowsOf(t, 1), 1) << t.toStdString();
}

// Create, copy and delete leave the object list as a refill reads it, the line in its
// place among the names (case, Latin, a name stored twice), the line of the object made
// current (no line after a delete); and every object then shows its own rows, also once
// rows went from between others.
TEST(ObjectList, CreateCopyAndDeleteListWhatTheStoreHolds)
{
    TestProgram p;
    int nom = 2;
    for (const char* name : {"Дом 5", "дом 5", "Баня", "Ясли", "school", "School 2", "Клуб", "Клуб"}) {
        p.addObjectRow(nom, name);
        plantSampleRows(nom++, wizardTableNames());
    }
    TForm1& f = p.form1();
    f.FillObjectList();
    auto expectAsRefilled = [&](const QString& step, const QString& made = QString()) {
        SCOPED_TRACE(step.toStdString());
        const QStringList shown = listed(f);
        EXPECT_EQ(f.ListBox1->itemIndex(), made.isEmpty() ? -1 : int(shown.indexOf(made)));
        f.FillObjectList();
        EXPECT_EQ(shown, listed(f));
        for (const QString& line : shown) {
            choose(*f.ListBox1, line);
            EXPECT_EQ(DM->mainNam->asString(), line);
            for (const QString& t : wizardTableNames())
                EXPECT_EQ(DM->table(t)->field("Soot").asInteger(), DM->mainNom->asInteger()) << t.toStdString();
        }
    };
    createObject(p, kSchools, "Дом 4", "5000");
    expectAsRefilled("create", "Дом 4");
    choose(*f.ListBox1, "Баня");
    click(*f.N29);
    expectAsRefilled("copy", "Копия Баня");
    for (const QString& gone : {QStringLiteral("дом 5"), QStringLiteral("Клуб")}) {
        choose(*f.ListBox1, gone);
        click(*f.N11);
        click(*p.program().form18().Button2);
        expectAsRefilled("delete " + gone);
    }
    EXPECT_EQ(listed(f).count("Клуб"), 1); // the other object of that name keeps it
    EXPECT_FALSE(listed(f).contains("дом 5"));
    createObject(p, kSchools, "Ясли 2", "100");
    choose(*f.ListBox1, "Копия Баня");
    click(*f.N29);
    expectAsRefilled("create and copy after deletes", "Копия Копия Баня");
    EXPECT_EQ(listed(f).size(), 11);
}

// The object just made (created or copied) is the list's current line, marked and
// scrolled into sight, the one the status line names; wherever it falls in a list
// longer than the window shows.
TEST(ObjectList, TheObjectJustMadeIsTheCurrentLineInSight)
{
    TestProgram p;
    p.dm().database().exec("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 80) "
                           "INSERT INTO main (Nom, Nam) SELECT v + 1, 'Дом ' || substr('00' || v, -3) FROM n");
    p.restart();
    TForm1& f = p.form1();
    auto* view = static_cast<QAbstractItemView*>(f.ListBox1->widget());
    ASSERT_NE(view, nullptr);
    const auto expectCurrent = [&](const QString& name) {
        SCOPED_TRACE(name.toStdString());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.StatusBar1->panelText(0), "Выбран потребитель - " + name);
        const int line = int(listed(f).indexOf(name));
        ASSERT_GE(line, 0);
        EXPECT_EQ(f.ListBox1->itemIndex(), line);
        EXPECT_EQ(view->currentIndex().row(), line);
        EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
        EXPECT_TRUE(view->selectionModel()->isSelected(view->currentIndex()));
        EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
    };
    // The last line, the first, one in the middle: the list scrolls to each.
    for (const QString& name : {QStringLiteral("Ясли"), QStringLiteral("Аист"), QStringLiteral("Дом 040а")}) {
        createObject(p, kSchools, name, "500");
        expectCurrent(name);
    }
    // A copy of the first line lands near the end of the list: the list follows it.
    choose(*f.ListBox1, "Аист");
    click(*f.N29);
    expectCurrent("Копия Аист");
    EXPECT_GT(f.ListBox1->itemIndex(), 60);
}

namespace {

// A store larger than the list reads at once: "Объект 0001" … "Объект 2000" three
// times each (the pieces' ends fall among equal names), "Аист" and "Юг" once; the
// program started on it.
void startOnALargeStore(TestProgram& p)
{
    p.dm().database().exec(
        "WITH RECURSIVE n(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM n WHERE v < 5999) "
        "INSERT INTO main (Nom, Nam) SELECT v + 2, 'Объект ' || substr('000' || (v / 3 + 1), -4) FROM n");
    p.dm().database().exec("INSERT INTO main (Nom, Nam) VALUES (6002, 'Аист'), (6003, 'Юг')");
    p.restart();
}

// What `select distinct` lists, in the program's order.
QStringList storedNames()
{
    kv::Query q(DM->database());
    q.addSql("select distinct nam");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString("nam");
    return out;
}

QStringList shownLines(const TForm1& f)
{
    const QAbstractItemModel* m = static_cast<QAbstractItemView*>(f.ListBox1->widget())->model();
    QStringList out;
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->index(i, 0).data().toString();
    return out;
}

} // namespace

// The window shows the first names at once and the rest once the event loop has read
// them; whatever asks the list earlier gets the whole list. Equal names at the pieces'
// ends are listed once.
TEST(ObjectList, ALargeStoreIsListedWholeAndInOrder)
{
    TestProgram p;
    startOnALargeStore(p);
    TForm1& f = p.form1();
    const QStringList stored = storedNames();
    ASSERT_EQ(stored.size(), 2003);
    ASSERT_TRUE(f.ListBox1->reading());
    EXPECT_LT(shownLines(f).size(), 300);
    EXPECT_EQ(shownLines(f), stored.mid(0, shownLines(f).size()));
    for (int round = 0; round < 20 && f.ListBox1->reading(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f.ListBox1->reading());
    EXPECT_EQ(shownLines(f), stored);
    EXPECT_EQ(listed(f), stored);

    p.restart();
    ASSERT_TRUE(p.form1().ListBox1->reading());
    EXPECT_EQ(listed(p.form1()), stored);
    EXPECT_EQ(shownLines(p.form1()), stored);

    // Each piece is a search on the names' index, not a scan and a sort.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(DM->database().handle(),
                                 "EXPLAIN QUERY PLAN SELECT \"nam\" FROM \"main\" WHERE \"nam\" > ?2 ORDER BY 1 LIMIT ?1",
                                 -1, &st, nullptr),
              SQLITE_OK);
    QStringList plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    EXPECT_EQ(plan, QStringList{"SEARCH main USING COVERING INDEX main_nam (Nam>?)"});
}

// Objects created, copied and deleted before the rest of the list was read: the list
// is the store's names, each once, in order, whether the name comes before the names
// read or after them.
TEST(ObjectList, ChangesBeforeTheRestIsReadListWhatTheStoreHolds)
{
    TestProgram p;
    startOnALargeStore(p);
    const QStringList before = storedNames();
    const auto create = [&p](const QString& name) {
        TForm1& f = p.form1();
        click(*f.N8);
        TForm61& w = p.program().form61();
        ASSERT_TRUE(w.visible());
        choose(*w.ComboBox1, kSchools);
        type(*w.Edit1, name);
        type(*w.Edit2, "500");
        ASSERT_TRUE(f.ListBox1->reading());
        click(*w.Button3);
    };
    const auto named = [](const QString& name) {
        kv::Query q(DM->database());
        q.addSql("select nom from \":ZBQ:main.db\" where nam = :n");
        q.bind("n", name);
        q.open();
        return q.asInteger("nom");
    };
    const auto remove = [&p, &named](const QString& name) {
        TForm1& f = p.form1();
        f.selectObject(named(name));
        click(*f.N11);
        ASSERT_TRUE(f.ListBox1->reading());
        click(*p.program().form18().Button2);
    };
    const auto copy = [&p, &named](const QString& name) {
        TForm1& f = p.form1();
        f.selectObject(named(name));
        ASSERT_TRUE(f.ListBox1->reading());
        click(*f.N29);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QString added, removed;
    };
    const Case cases[] = {
        {"create after the names read", [&] { create("Яхта"); }, "Яхта", ""},
        {"create among the names read", [&] { create("Акация"); }, "Акация", ""},
        {"create among the names not read", [&] { create("Объект 1500 б"); }, "Объект 1500 б", ""},
        {"copy", [&] { copy("Юг"); }, "Копия Юг", ""},
        {"delete a name not read", [&] { remove("Юг"); }, "", "Юг"},
        {"delete a name read", [&] { remove("Аист"); }, "", "Аист"},
        {"delete one of three objects of a name", [&] { remove("Объект 1999"); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.restart();
        ASSERT_TRUE(p.form1().ListBox1->reading());
        c.act();
        TForm1& f = p.form1();
        EXPECT_TRUE(p.messages().texts().filter("существует").isEmpty()) << p.messages().last().toStdString();
        const QStringList stored = storedNames();
        if (!c.added.isEmpty()) {
            EXPECT_TRUE(stored.contains(c.added));
        }
        if (!c.removed.isEmpty()) {
            EXPECT_FALSE(stored.contains(c.removed));
        }
        EXPECT_EQ(stored.size(), before.size() + (c.added.isEmpty() ? 0 : 1) - (c.removed.isEmpty() ? 0 : 1));
        EXPECT_FALSE(f.ListBox1->reading());
        // The line of an object made is the current one; none after a delete.
        EXPECT_EQ(f.ListBox1->itemIndex(), c.added.isEmpty() ? -1 : int(stored.indexOf(c.added)));
        EXPECT_EQ(listed(f), stored);
        EXPECT_EQ(shownLines(f), stored);
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(listed(f), stored);
        // Put back for the next case.
        if (!c.added.isEmpty())
            p.dm().database().exec("DELETE FROM main WHERE nam = ?", {c.added});
        if (!c.removed.isEmpty())
            p.dm().database().exec("INSERT INTO main (Nom, Nam) VALUES ((SELECT max(Nom) + 1 FROM main), ?)", {c.removed});
    }
}
