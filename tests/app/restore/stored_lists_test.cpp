// Every position an object keeps in a list a window fills from a catalog, taken from
// the declaration (kv::rules::storedPositions), so a position declared tomorrow is
// tried too: an archive whose catalog lacks the list's first item, has it renamed, or
// has an extra item first is refused on every road naming the item the object would
// lose; an extra item at the end moves nobody, restores, and the object's window shows
// the item it chose without a word.
#include "app/backup.h"
#include "app/restore/checks.h"
#include "app/sys.h"
#include "app/viz.h"
#include "data/field_rules.h"
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/pot_calc.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "heating/vvo.h"
#include "hotwater/gvsr.h"
#include "platform/db/db.h"
#include "platform/text/program_error.h"
#include "tests/support/restore_support.h"
#include "ventilation/vent.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <sqlite3.h>

using namespace kvtest;

namespace {

const QString kSchool = QStringLiteral("Школа № 1 (образец)");

// How a test reaches one declared position: the rows of its catalog the window lists,
// what the list shows before the catalog's items, how the school (or the hot-water
// template, object № 0) is made to choose a position, and the window that shows it.
struct Reach {
    QString where;     // the catalog rows the list shows ("" for all)
    int before = 0;    // items the window shows before the catalog's ("не определен")
    QString choose;    // SQL with %1 for the position
    QString object;    // as a refusal names the object that chose
    std::function<QString(TestProgram&)> shown; // the item the window shows
};

// The building calculation's first step for the school: its building kind or work
// category, and its building type.
TForm2* buildingStep(TestProgram& p)
{
    p.messages().clear();
    doubleClick(*p.form1().ListBox1, kSchool);
    TForm2& f = p.program().form2();
    return f.visible() ? &f : nullptr;
}

// "Далее" through the building steps to the window `which`, closed after it is read.
template <typename W>
QString stepShows(TestProgram& p, W& (Program::*which)() const, kv::ComboBox* W::*combo)
{
    TForm2* first = buildingStep(p);
    if (!first)
        return "the building calculation did not open: " + p.messages().texts().join('\n');
    Program& prog = p.program();
    W& target = (prog.*which)();
    const std::pair<kv::Form*, kv::Button*> steps[] = {
        {&prog.form2(), prog.form2().Button4}, {&prog.form4(), prog.form4().Button4}, {&prog.form6(), prog.form6().Button1},
        {&prog.form5(), prog.form5().Button3}, {&prog.form7(), prog.form7().Button3}, {&prog.form9(), prog.form9().Button6}};
    for (const auto& [window, next] : steps) {
        if (static_cast<kv::Form*>(&target) == window)
            break;
        if (!window->visible())
            return window->name() + " not shown: " + p.messages().texts().join('\n');
        click(*next);
    }
    if (!target.visible())
        return target.name() + " not shown: " + p.messages().texts().join('\n');
    const QString text = (target.*combo)->text();
    for (kv::Form* w : std::initializer_list<kv::Form*>{&prog.form11(), &prog.form9(), &prog.form7(), &prog.form5(), &prog.form6(),
                                                        &prog.form4(), &prog.form2()})
        w->close();
    return text;
}

// The text of a list of the building calculation's first step for the school.
QString buildingStepShows(TestProgram& p, kv::ComboBox* TForm2::*list)
{
    TForm2* f = buildingStep(p);
    const QString t = f ? (f->*list)->text() : "not shown";
    if (f)
        f->close();
    return t;
}

// The text of a list of the hot-water design flows opened on the templates.
QString templatesShow(TestProgram& p, kv::ComboBox* TForm85::*list)
{
    p.messages().clear();
    click(*p.form1().N3);
    choose(*p.program().form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
    TForm85& f = p.program().form85();
    const QString t = f.visible() ? (f.*list)->text() : "not shown";
    f.close();
    return t;
}

const std::map<QString, Reach>& reaches()
{
    static const std::map<QString, Reach> r = {
        {"fo2.Co1 nto",
         {"", 0, "update fo2 set Lst = 0, Co1 = %1", "объект «" + kSchool + "»",
          [](TestProgram& p) { return buildingStepShows(p, &TForm2::ComboBox1); }}},
        {"fo2.Co1 ntp",
         {"", 0, "update fo2 set Lst = 1, Co1 = %1, Co2 = 0", "объект «" + kSchool + "»",
          [](TestProgram& p) { return buildingStepShows(p, &TForm2::ComboBox1); }}},
        {"fo2.Co2 ud",
         {pot::typeListWhere(3), 0, "update fo2 set Lst = 0, Co1 = 3, Co2 = %1", "объект «" + kSchool + "»",
          [](TestProgram& p) { return buildingStepShows(p, &TForm2::ComboBox2); }}},
        {"fo0v.Tip ud",
         {"where vn<>0", 0, "insert into fo0v (Soot, Tip) values (1, %1)", "объект «" + kSchool + "»",
          [](TestProgram& p) {
              p.messages().clear();
              choose(*p.form1().ListBox1, kSchool);
              click(*p.form1().N27);
              TForm54& systems = p.program().form54();
              if (!systems.visible())
                  return "the analysis did not open: " + p.messages().texts().join('\n');
              if (!systems.CheckBox2->checked())
                  systems.CheckBox2->userClick();
              click(*systems.Button2);
              TForm55& input = p.program().form55();
              if (!input.visible())
                  return "the input window did not open: " + p.messages().texts().join('\n');
              click(*input.Button8);
              TForm58& vent = p.program().form58();
              const QString t = vent.visible() ? vent.ComboBox1->text() : "ventilation not shown: " + p.messages().texts().join('\n');
              vent.close();
              if (!input.unsavedGroups().empty())
                  p.messages().answer(kv::Answer::No);
              input.close();
              return t;
          }}},
        {"fo6.Co1 psto",
         {"", 0, "update fo6 set Co1 = %1", "объект «" + kSchool + "»",
          [](TestProgram& p) { return stepShows(p, &Program::form6, &TForm6::ComboBox1); }}},
        {"fo11.Ind okn",
         {"", 0, "update fo11 set Ind = %1", "объект «" + kSchool + "»",
          [](TestProgram& p) { return stepShows(p, &Program::form11, &TForm11::ComboBox1); }}},
        {"gvss.C1 gvs",
         {"", 0, "update gvss set C1 = %1 where Soot = 0", "объект № 0",
          [](TestProgram& p) { return templatesShow(p, &TForm85::ComboBox1); }}},
        {"gvss.C3 gvsp",
         {"", 1, "update gvss set C3 = %1 where Soot = 0", "объект № 0",
          [](TestProgram& p) { return templatesShow(p, &TForm85::ComboBox4); }}},
    };
    return r;
}

// One archive: a declared list doctored one way, the school choosing the list's last item.
struct ListCase {
    QString position; // "fo2.Co1 nto"
    QString what;
    QStringList sql;
    QString item;     // the item the object chose, as the shipped list shows it
    bool restores;
};

// The items of the list as the window reads them from the live file.
QStringList listItems(const QString& db, const QString& catalog, const QString& label, const QString& where)
{
    kv::Database h(db);
    QStringList out;
    kv::Query q(h);
    q.addSql(QStringLiteral("select distinct \"%1\" from \"%2\" %3 order by \"%1\"").arg(label, catalog, where));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << q.value(0).toString();
    return out;
}

std::vector<ListCase> listCases(const QString& db)
{
    std::vector<ListCase> out;
    for (const kv::rules::StoredPosition& sp : kv::rules::storedPositions()) {
        const QString key = sp.table + "." + sp.field + " " + sp.catalog;
        const auto r = reaches().find(key);
        if (r == reaches().end()) {
            ADD_FAILURE() << "no way to reach the declared position " << key.toStdString();
            continue;
        }
        const QString label = QString::fromUtf8(kv::rules::tableRules(sp.catalog)->rowLabel);
        const QStringList items = listItems(db, sp.catalog, label, r->second.where);
        if (items.size() < 2) {
            ADD_FAILURE() << key.toStdString() << ": a list of " << items.size();
            continue;
        }
        const QString chosen = r->second.choose.arg(items.size() - 1 + r->second.before);
        const QString first = QString(items.first()).replace('\'', "''");
        const QString rows = QStringLiteral("from \"%1\" where \"%2\" = '%3'").arg(sp.catalog, label, first);
        // A copy of the first item's rows under a name of the same length, sorting first
        // or last.
        const auto copied = [&](const QString& prefix) {
            return QStringList{QStringLiteral("create temp table kv_copy as select * ") + rows,
                               QStringLiteral("update kv_copy set \"%1\" = '%2' || substr(\"%1\", %3)").arg(label, prefix).arg(prefix.size() + 1),
                               QStringLiteral("insert into \"%1\" select * from kv_copy").arg(sp.catalog),
                               QStringLiteral("drop table kv_copy")};
        };
        const QString item = items.last();
        out.push_back({key, "lacking its first item", {chosen, "delete " + rows}, item, false});
        out.push_back({key, "its first item renamed",
                       {chosen, QStringLiteral("update \"%1\" set \"%2\" = 'Я' || substr(\"%2\", 2) where \"%2\" = '%3'").arg(sp.catalog, label, first)},
                       item, false});
        out.push_back({key, "an extra item first", QStringList{chosen} + copied("0"), item, false});
        out.push_back({key, "an extra item at the end", QStringList{chosen} + copied("Яя"), item, true});
    }
    return out;
}

// Whether `said` refuses the case's archive naming the item its object would lose (or,
// for the building types, the object's type, which the type list's rule says first).
bool refusedNamingTheItem(const QString& said, const ListCase& c, const QString& head = QStringLiteral("База данных архива не подходит программе: "))
{
    if (!said.contains(head))
        return false;
    if (said.contains("«" + c.item + "»") && said.contains(reaches().at(c.position).object))
        return true;
    return c.position.endsWith(" ud") && said.contains("получил бы тип") && said.contains(kSchool);
}

} // namespace

// The restore compares every declared position's list: none is left out.
TEST(StoredLists, TheRestoreComparesEveryDeclaredPosition)
{
    QStringList declared;
    for (const kv::rules::StoredPosition& sp : kv::rules::storedPositions())
        declared << sp.table + "." + sp.field + " " + sp.catalog;
    declared.removeDuplicates();
    ASSERT_GE(declared.size(), 8);
    QStringList compared = backup::restore::comparedPositions();
    declared.sort();
    compared.sort();
    EXPECT_EQ(compared, declared);
}

// For every declared position and its catalog: the list lacking its first item, with it
// renamed, with an extra item first and one at the end, each through the three roads.
// The first three are refused naming the item the object chose, the live file as it
// was; the last restores, and the object's window shows the item it chose by name.
TEST(StoredLists, AnObjectKeepsItsItemByNameOrTheArchiveIsRefused)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const std::vector<ListCase> cases = listCases(db);
    ASSERT_GE(cases.size(), 32u);
    QStringList archives;
    int second = 0;
    for (const ListCase& c : cases)
        archives << archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 10, 1), nthSecond(second)));
    const auto trace = [&](std::size_t i, const char* road) {
        return std::string(road) + ": " + cases[i].position.toStdString() + ", " + cases[i].what.toStdString();
    };

    // The settings menu.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ListCase& c = cases[i];
        SCOPED_TRACE(trace(i, "menu"));
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archives.at(qsizetype(i)));
        click(*p.program().form46().Button1);
        if (!c.restores) {
            EXPECT_FALSE(p.program().form45().visible());
            EXPECT_TRUE(refusedNamingTheItem(p.messages().texts().join('\n'), c)) << p.messages().texts().join('\n').toStdString();
            click(*p.program().form46().Button2);
            continue;
        }
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
        EXPECT_EQ(reaches().at(c.position).shown(p), c.item);
        EXPECT_EQ(p.messages().texts(), QStringList{});
    }
    p.stop();

    // A start on a damaged file that opens, then on one that does not: the refused
    // archives chosen in turn, then the restore given up, the file as it was; each
    // archive that restores, restored, and its item shown.
    for (const bool opens : {true, false}) {
        const char* road = opens ? "start on a file that opens" : "start on a file that does not open";
        QStringList refused;
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (!cases[i].restores)
                refused << archives.at(qsizetype(i));
        const auto spoil = [&] {
            ASSERT_TRUE(spoilPage(db, opens ? scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt() : 1));
        };
        spoil();
        const QByteArray spoilt = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows(refused, true);
            EXPECT_THROW(p.start(), ProgramError) << road;
        }
        const QStringList said = p.messages().texts();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].restores)
                continue;
            const QString head = "Архив " + archives.at(qsizetype(i)) + " не может быть восстановлен\r";
            const auto it = std::find_if(said.begin(), said.end(), [&](const QString& m) { return m.startsWith(head); });
            if (it == said.end())
                ADD_FAILURE() << trace(i, road) << " restored or not tried";
            else
                EXPECT_TRUE(refusedNamingTheItem(*it, cases[i])) << trace(i, road) << ": " << it->toStdString();
        }
        EXPECT_EQ(fileBytes(db), spoilt) << road;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (!cases[i].restores)
                continue;
            SCOPED_TRACE(trace(i, road));
            spoil();
            p.messages().clear();
            p.messages().answer(kv::Answer::Yes);
            {
                RestoreWindowsAnswer windows({archives.at(qsizetype(i))}, true);
                p.start();
            }
            ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
            EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
            EXPECT_EQ(reaches().at(cases[i].position).shown(p), cases[i].item);
            EXPECT_EQ(p.messages().texts(), QStringList{});
            p.stop();
            QFile::remove(backup::keptDamagedFile(db));
        }
    }
}

// The refusal's words: the catalog and the list, what it lacks, and the object with the
// item it would lose; a type moved into another class, a type given no ventilation norm.
TEST(StoredLists, TheRefusalNamesTheListTheItemAndTheObject)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    struct Words {
        QStringList sql;
        QString said;
    };
    const Words cases[] = {
        {{"delete from nto where zdn like 'Детские%'"},
         "База данных архива не подходит программе: в справочнике «Виды зданий» в списке видов зданий нет «Детские дошкольные "
         "учреждения», а вид здания объекта программа находит по его месту в этом списке: объект «Школа № 1 (образец)» остался "
         "бы без «Общественные здания»"},
        {{"update nto set zdn = 'Я Детские дошкольные учреждения' where zdn like 'Детские%'"},
         "База данных архива не подходит программе: в справочнике «Виды зданий» в списке видов зданий нет «Детские дошкольные "
         "учреждения», а вид здания объекта программа находит по его месту в этом списке: объект «Школа № 1 (образец)» получил "
         "бы «Я Детские дошкольные учреждения» вместо «Общественные здания»"},
        {{"update fo6 set Co1 = 2", "insert into psto (zsp) values ('0 Окно')"},
         "База данных архива не подходит программе: в справочнике «Светопроемы» пункты списка световых проемов стоят не на тех "
         "местах, на которых их находит программа, а световой проем объекта программа находит по его месту в этом списке: "
         "объект «Школа № 1 (образец)» получил бы «Блоки стеклянные пустотные 244х244х98 мм (ширина швов 6 мм)» вместо "
         "«Два однокамерных стеклопакета в раздельных переплетах»"},
    };
    int second = 0;
    const auto refusal = [&](const QStringList& sql) {
        const QString archive = archiveChangedBy(p, sql, QDateTime(QDate(2024, 10, 2), nthSecond(second)));
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, archive);
        click(*p.program().form46().Button1);
        click(*p.program().form46().Button2);
        return p.messages().last().remove("Архив " + archive + " не может быть восстановлен\r");
    };
    for (const Words& c : cases)
        EXPECT_EQ(refusal(c.sql), c.said + ".\rВыберите другой архив");

    // The type list of the school's class with another type moved into the class, the
    // whole type list as it was.
    const QString moved = refusal({"update ud set Noc = 4 where Tip = 'Гаражи'"});
    EXPECT_TRUE(moved.startsWith("База данных архива не подходит программе: в справочнике «Типы зданий» пункты списка типов "
                                 "общественных зданий стоят не на тех местах, на которых их находит программа, а тип здания "
                                 "объекта программа находит по его месту в этом списке: объект «Школа № 1 (образец)» получил бы "))
        << moved.toStdString();
    EXPECT_TRUE(moved.contains("вместо «Учебные заведения (школы, училища, техникумы)»")) << moved.toStdString();

    // A type before the school's ventilated type given no ventilation norm.
    const int ventilated = int(listItems(databaseOf(p), "ud", "Tip", "where vn<>0").indexOf("Пассажи и универмаги"));
    ASSERT_GT(ventilated, 0);
    EXPECT_EQ(refusal({QStringLiteral("insert into fo0v (Soot, Tip) values (1, %1)").arg(ventilated), "update ud set Vn = 0 where Tip = 'Бани'"}),
              "База данных архива не подходит программе: в справочнике «Типы зданий» в списке типов зданий с вентиляционной "
              "характеристикой нет «Бани», а тип здания системы вентиляции объекта программа находит по его месту в этом списке: "
              "объект «Школа № 1 (образец)» получил бы «Прачечные» вместо «Пассажи и универмаги».\rВыберите другой архив");
}

// Every declared position's list in another edition, now in the file the program starts
// on: the list lacking its first item, with it renamed, with an extra item first — the
// start says so naming the item the object would lose, offers the restore, and with both
// declined does not start, the file as it was; an extra item at the end moves nobody: the
// program starts without a word and the object's window shows the item it chose.
TEST(StartFile, ACatalogOfAnotherEditionIsSaidAtTheStart)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const std::vector<ListCase> cases = listCases(db);
    ASSERT_GE(cases.size(), 32u);
    archiveChangedBy(p, {}, QDateTime(QDate(2024, 10, 1), QTime(0, 0, 0)));
    p.stop();
    const QByteArray pristine = fileBytes(db);
    const QString head = "База данных " + QDir::toNativeSeparators(db) + " не подходит программе: ";
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.position.toStdString() + ", " + c.what.toStdString());
        writeFileBytes(db, pristine);
        {
            kv::Database live(db);
            for (const QString& sql : c.sql)
                live.exec(sql);
        }
        const QByteArray doctored = fileBytes(db);
        p.messages().clear();
        if (!c.restores) {
            p.messages().answer(kv::Answer::No);
            p.messages().answer(kv::Answer::No);
            EXPECT_THROW(p.start(), ProgramError);
            const QStringList said = p.messages().texts();
            ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
            EXPECT_TRUE(said.at(0).startsWith(head)) << said.at(0).toStdString();
            EXPECT_TRUE(refusedNamingTheItem(said.at(0), c, head)) << said.at(0).toStdString();
            EXPECT_TRUE(said.at(0).endsWith("\rВосстановить базу данных из архива рабочей папки?")) << said.at(0).toStdString();
            EXPECT_EQ(fileBytes(db), doctored);
            continue;
        }
        p.start();
        EXPECT_EQ(p.messages().texts(), QStringList{});
        EXPECT_EQ(reaches().at(c.position).shown(p), c.item);
        p.stop();
    }
}

namespace {

// The rows of `catalog` whose `label` is `name` copied under `copy`.
QStringList copiedRows(const QString& catalog, const QString& label, const QString& name, const QString& copy)
{
    return {QStringLiteral("create temp table kv_copy as select * from \"%1\" where \"%2\" = '%3'").arg(catalog, label, name),
            QStringLiteral("update kv_copy set \"%1\" = '%2'").arg(label, copy),
            QStringLiteral("insert into \"%1\" select * from kv_copy").arg(catalog), QStringLiteral("drop table kv_copy")};
}

// What the school's windows show of the choices a case makes: its building kind (or
// work category), type and the norms they give in the microclimate step, or its window
// unit.
QStringList schoolShows(TestProgram& p, bool unit)
{
    if (unit)
        return {reaches().at("fo11.Ind okn").shown(p)};
    TForm2* f = buildingStep(p);
    if (!f)
        return {"the building calculation did not open: " + p.messages().texts().join('\n')};
    QStringList shown{f->ComboBox1->text(), f->ComboBox2->text(), f->Label25->visible() ? f->Label25->caption() : "-"};
    for (const kv::Label* l : {f->Label12, f->Label13, f->Label14, f->Label15, f->Label16, f->Label17, f->Label18})
        shown << l->caption();
    f->close();
    return shown;
}

// The file the program works on made of an archive of another catalog edition, which
// passed the checks while no object chose a changed item (a start on a file that does
// not open restores it, the edition's lists with it), then the school given an item that
// stands elsewhere in the shipped list.
struct EditionCase {
    const char* what;
    QStringList edition; // the archive's catalogs, its objects choosing no changed item
    QString choose;      // the school's choice in the edition's list, as the user makes it
    QStringList shown;   // what the school's windows show of it (the first of schoolShows)
    bool unit = false;   // a window unit (else the microclimate step's kind and type)
};

} // namespace

// The user's own backup of a file of another catalog edition, made after an object chose
// an item the shipped list places elsewhere: restored from the menu, it is taken where the
// windows find that item by its name (the open file's list shows it at the object's
// position), the object's windows show what they showed before (a public building its type
// and the room norms of that type) and a copy of it is made. The file then loses its stamp
// (written after the program's end): the next start finds its lists as the program
// recorded them accepted and starts without a word, the windows showing the same, as it
// does on the backup's restore broken off at the swap and finished at a start; a record
// made before the public buildings' list was recorded vouches for that list only where it
// is the shipped one. Without the stamp beside it, or without the record, the file is held
// to the shipped lists and refused, naming the item and the object.
TEST(StoredLists, TheUsersOwnBackupOfAFileOfAnotherEditionRestores)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    ASSERT_EQ(scalarOf(db, "select Ind from fo11 where Soot = 1"), "-1"); // no unit chosen
    const QString unit = listItems(db, "okn", "nam", "").first();
    const QString renamedUnit = "Я" + unit.mid(1);
    const QString industrial = "update fo2 set Lst = 1, Co1 = 0, Co2 = 0";
    const QString school = QStringLiteral("Учебные заведения (школы, училища, техникумы)");
    const QStringList shippedPublic = listItems(db, "ud", "Tip", pot::typeListWhere(3));
    const std::vector<EditionCase> cases = {
        {"a window unit renamed",
         {QStringLiteral("update okn set nam = '%1' where nam = '%2'").arg(renamedUnit, unit)},
         QStringLiteral("update fo11 set Ind = %1").arg(listItems(db, "okn", "nam", "").size() - 1),
         {renamedUnit}, true},
        {"a building kind renamed",
         {industrial, "update nto set zdn = 'Я Детские дошкольные учреждения' where zdn like 'Детские%'"},
         "update fo2 set Lst = 0, Co1 = 2, Co2 = 12", {"Общественные здания", school}},
        {"a building kind added first",
         QStringList{industrial} + copiedRows("nto", "zdn", "Общественные здания", "0 Общественные здания"),
         "update fo2 set Lst = 0, Co1 = 4, Co2 = 12", {"Общественные здания", school}},
        {"a work category added first", copiedRows("ntp", "kat", "Легкая Iа", "0 Легкая Iа"),
         "update fo2 set Lst = 1, Co1 = 4, Co2 = 0", {"Средней тяжести IIб", "Гаражи"}},
        {"an industrial building type added first", copiedRows("ud", "Tip", "Гаражи", "0 Гаражи"),
         "update fo2 set Lst = 1, Co1 = 0, Co2 = 2", {"Легкая Iа", "Депо локомотивные и вагонные"}},
        {"a public building type added first",
         QStringList{industrial} + copiedRows("ud", "Tip", "Административные здания, конторы", "0 Административные здания, конторы"),
         // The school's own type, past the end of the shipped list.
         "update fo2 set Lst = 0, Co1 = 3, Co2 = 13",
         {"Общественные здания", school, "классификация помещения по 2 категории (ГОСТ 30494)", "19-21", "23", "18", "45-30", "60",
          "0,2", "0,3"}},
    };
    QStringList editions;
    int second = 0;
    for (const EditionCase& c : cases)
        editions << archiveChangedBy(p, c.edition, QDateTime(QDate(2024, 10, 3), nthSecond(second)));
    p.stop();
    const QString head = "База данных " + QDir::toNativeSeparators(db) + " не подходит программе: ";

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const EditionCase& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(spoilPage(db, 1));
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        {
            RestoreWindowsAnswer windows({editions.at(qsizetype(i))}, true);
            p.start();
        }
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(1).startsWith("Ранее сохраненная база данных восстановлена"));
        QFile::remove(backup::keptDamagedFile(db));

        // The school takes the item, at a position where the shipped list has another.
        p.dm().database().exec(c.choose + " where Soot = 1");
        const QStringList shown = schoolShows(p, c.unit);
        ASSERT_EQ(shown.mid(0, c.shown.size()), c.shown);
        const QStringList before = QDir(p.workFolder()).entryList(QDir::Files);
        click(*p.form1().N23);
        QStringList made = QDir(p.workFolder()).entryList(QDir::Files);
        for (const QString& a : before)
            made.removeAll(a);
        ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();

        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, made.first());
        click(*p.program().form46().Button1);
        // The next case's backup may be made within the same second.
        QFile::remove(QDir(p.workFolder()).filePath(made.first()));
        // A refusal names the school and the item it chose that the list moves.
        const auto namesItem = [&](const QString& said) {
            return said.contains(kSchool)
                && std::any_of(c.shown.begin(), c.shown.end(), [&](const QString& item) { return said.contains("«" + item + "»"); });
        };
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().texts(), QStringList{"Ранее сохраненная база данных восстановлена"});
        EXPECT_EQ(schoolShows(p, c.unit), shown);
        // A copy of the school takes its choices as they stand in those lists.
        p.messages().clear();
        choose(*p.form1().ListBox1, kSchool);
        click(*p.form1().N29);
        EXPECT_EQ(p.messages().texts(), QStringList{});
        EXPECT_EQ(scalarOf(db, "select count(*) from main"), "2");
        p.stop();

        // Written after the program's end: the stamp no longer names the file.
        {
            kv::Database other(db);
            other.exec(QStringLiteral("update main set Nam = Nam || '' where Nom = 1"));
            EXPECT_FALSE(backup::writtenLastByProgram(other));
        }
        const auto loseStamp = [&] {
            kv::Database other(db);
            other.exec(QStringLiteral("update main set Nam = Nam || '' where Nom = 1"));
        };
        p.messages().clear();
        p.start();
        EXPECT_EQ(p.messages().texts(), QStringList{});
        EXPECT_EQ(schoolShows(p, c.unit), shown);
        p.stop();

        // A menu's restore of the backup broken off at the swap: its finished file,
        // written anew (no number of a stamp, no record), is checked against the live
        // file's lists as the menu checks it, put in place at the next start, and
        // the program starts on it without a word more.
        const QString rebuilt = backup::rebuiltFile(db);
        ASSERT_TRUE(QFile::copy(db, rebuilt));
        {
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(rebuilt).constData(), &h), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(h, "drop table kv_accepted_lists; pragma user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
        }
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.start();
        ASSERT_EQ(p.messages().texts().size(), 2) << p.messages().texts().join('\n').toStdString();
        EXPECT_TRUE(p.messages().texts().at(1).startsWith("Восстановление базы данных завершено"));
        EXPECT_EQ(schoolShows(p, c.unit), shown);
        p.stop();
        QFile::remove(backup::keptDamagedFile(db));
        loseStamp();

        // Without the stamp beside it nothing says the program accepted its lists; nor
        // in a file of an earlier edition of the program, which kept no record of them.
        const auto refusedAtStart = [&](const char* road) {
            SCOPED_TRACE(road);
            const QByteArray refused = fileBytes(db);
            p.messages().clear();
            p.messages().answer(kv::Answer::No);
            p.messages().answer(kv::Answer::No);
            EXPECT_THROW(p.start(), ProgramError);
            const QStringList said = p.messages().texts();
            ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
            EXPECT_TRUE(said.at(0).startsWith(head)) << said.at(0).toStdString();
            EXPECT_TRUE(namesItem(said.at(0))) << said.at(0).toStdString();
            EXPECT_EQ(fileBytes(db), refused);
        };
        // A record made before the public buildings' list was recorded.
        {
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(h, "delete from kv_accepted_lists where list = 'ud/public'", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
        }
        if (listItems(db, "ud", "Tip", pot::typeListWhere(3)) == shippedPublic) {
            p.messages().clear();
            p.start();
            EXPECT_EQ(p.messages().texts(), QStringList{});
            EXPECT_EQ(schoolShows(p, c.unit), shown);
            p.stop();
            loseStamp();
        } else {
            refusedAtStart("a record without the public buildings' list");
        }
        const QByteArray stamp = fileBytes(backup::stampFile(db));
        QFile::remove(backup::stampFile(db));
        refusedAtStart("no stamp beside the file");
        writeFileBytes(backup::stampFile(db), stamp);
        {
            // Through SQLite itself: the program's connection drops no table.
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(h, "drop table kv_accepted_lists", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
            ASSERT_EQ(scalarOf(db, "select count(*) from sqlite_master where name = 'kv_accepted_lists'"), "0");
        }
        refusedAtStart("no record in the file");
    }
}
