#include "app/morvu.h"

#include "app/about.h"
#include "app/backup.h"
#include "app/restore_progress.h"
#include "app/me1.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/objects.h"
#include "app/pereim.h"
#include "app/program.h"
#include "app/sozd.h"
#include "app/sys.h"
#include "app/templates.h"
#include "app/udal.h"
#include "app/vin.h"
#include "app/viz.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/db/sqlite_util.h"
#include "envelope/forz.h"
#include "envelope/gr1.h"
#include "envelope/gr4.h"
#include "envelope/gr5.h"
#include "envelope/pot.h"
#include "envelope/rost.h"
#include "envelope/wizard.h"
#include "hotwater_measures/smk.h"
#include "measures/gr2.h"
#include "measures/gr3.h"
#include "measures/gr6.h"
#include "measures/gr7.h"
#include "measures/teo.h"
#include "equipment/ngr.h"
#include "hotwater/gvsr.h"
#include "hotwater_measures/nga.h"
#include "platform/files/files.h"
#include "reports/documents.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

const QString TForm1::kNoObject = QStringLiteral("Потребитель не выбран");
const QString TForm1::kSelectedPrefix = QStringLiteral("Выбран потребитель - ");
const QString TForm1::kChooseObjectFirst = QStringLiteral("Для изменения необходимо вырать потребителя из списка");

TForm1::TForm1()
    : kv::Form("Form1")
{
    setCaption(QString::fromUtf8(kProductTitle));
    setMainWindow(true);
    setCentered(true);
    setClientSize(560, 420);

    MainMenu1 = new kv::MainMenu(this, "MainMenu1");
    N1 = new kv::MenuItem(MainMenu1, "N1", "Потребитель");
    N8 = new kv::MenuItem(N1, "N8", "Создать объект");
    N29 = new kv::MenuItem(N1, "N29", "Создать копию объекта");
    N28 = new kv::MenuItem(N1, "N28", "Переименовать объект");
    N10 = new kv::MenuItem(N1, "N10", "Расчет здания (отопление + мероприятия)");
    N27 = new kv::MenuItem(N1, "N27", "Расчет Отопление Вентиляция ГВС (анализ)");
    N11 = new kv::MenuItem(N1, "N11", "Удалить объект");
    N26 = new kv::MenuItem(N1, "N26", "Перейти к форме");
    N3 = new kv::MenuItem(MainMenu1, "N3", "Задачи");
    N4 = new kv::MenuItem(MainMenu1, "N4", "Материалы");
    N15 = new kv::MenuItem(N4, "N15", "каталог насосов");
    N32 = new kv::MenuItem(N4, "N32", "каталог насосов с электронным управлением");
    N33 = new kv::MenuItem(N4, "N33", "сенсорные смесители");
    N16 = new kv::MenuItem(N4, "N16", "нормативные документы");
    N5 = new kv::MenuItem(MainMenu1, "N5", "Настройки");
    N22 = new kv::MenuItem(N5, "N22", "Создать рабочую папку");
    N23 = new kv::MenuItem(N5, "N23", "Сделать копию базы данных");
    N24 = new kv::MenuItem(N5, "N24", "Восстановить базу данных");
    N25 = new kv::MenuItem(N5, "N25", "Изменить рабочую папку");
    N31 = new kv::MenuItem(N5, "N31", "Восстановить отчетные формы (форма 1)");
    N210 = new kv::MenuItem(N5, "N210", "Восстановить отчетные формы (форма 2)");
    C1 = new kv::MenuItem(MainMenu1, "C1", "Справка");
    N20 = new kv::MenuItem(C1, "N20", "Руководство пользователя");
    N21 = new kv::MenuItem(C1, "N21", "О программе");
    N7 = new kv::MenuItem(MainMenu1, "N7", "Выход");

    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(8, 8, 544, 380);
    stretchWithWindow(ListBox1); // a larger window shows more of the objects
    // Two lines: the chosen object, and below it the last document written with its
    // folder, each with the window's whole width.
    StatusBar1 = new kv::StatusBar(this, "StatusBar1", 2);
    StatusBar1->setStacked(true);
    Button6 = new kv::Button(this, "Button6", "Button6");
    Button6->hide();
    Button6->OnClick = [this] { Button6Click(); };
    Query1 = std::make_unique<kv::Query>(DM->database());

    ListBox1->OnClick = [this] { ListBox1Click(); };
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    N8->OnClick = [this] { N8Click(); };
    N29->OnClick = [this] { N29Click(); };
    N28->OnClick = [this] { N28Click(); };
    N10->OnClick = [this] { N10Click(); };
    N11->OnClick = [this] { N11Click(); };
    N26->OnClick = [this] { N26Click(); };
    N27->OnClick = [this] { N27Click(); };
    N21->OnClick = [this] { N21Click(); };
    N7->OnClick = [this] { N7Click(); };
    OnCloseQuery = [] { return program().mayEndProgram(); };
    N3->OnClick = [this] { N3Click(); };
    N16->OnClick = [this] { N16Click(); };
    N20->OnClick = [this] { N20Click(); };
    N22->OnClick = [this] { N22Click(); };
    N23->OnClick = [this] { N23Click(); };
    N24->OnClick = [this] { N24Click(); };
    N25->OnClick = [this] { N25Click(); };
    N31->OnClick = [this] { N31Click(); };
    N210->OnClick = [this] { N210Click(); };
    N15->OnClick = [this] { N15Click(); };
    N32->OnClick = [this] { N32Click(); };
    N33->OnClick = [this] { N33Click(); };

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    ProgramValues& v = pv();
    applyMainWindowStartValues(v);

    // The presence of the settings file marks a configured working folder; it is
    // not read here.
    const bool configured = QFileInfo::exists(kv::settingsFilePath());
    N22->setEnabled(!configured);
    N23->setEnabled(configured);
    N24->setEnabled(configured);
    N25->setVisible(configured);
    v.workFolderConfigured = configured ? 1 : 0;

    StatusBar1->setPanelText(0, kNoObject);

    // The splash stays up while the other windows are created and closes on its
    // own timer once the event loop runs; nothing waits for it.
    TAboutBox::showSplash();

    FillObjectList();
}

void TForm1::FillObjectList()
{
    // Every stored name once, in the names' order. The window shows the first names
    // at once and gets the rest piece by piece once it is up, so a store of thirty
    // thousand objects starts as fast as one of a single object; whatever asks the
    // list before the rest is in reads it at once.
    constexpr int kFirstNames = 256;   // more than a window shows
    constexpr int kPieceNames = 4096;  // a few milliseconds of reading
    auto reader = std::make_shared<kv::DistinctTextReader>(QStringLiteral("main"), QStringLiteral("nam"));
    QStringList first;
    if (!reader->read(DM->database(), kFirstNames, first)) {
        ListBox1->setItems(first);
        return;
    }
    // Each piece goes on after the last name read, as the store holds them when the
    // piece is read: names written since are listed when they come after it, and
    // objectListAdded and objectListRemoved see the whole list read after the write.
    ListBox1->setItems(first, [reader](QStringList& lines) { return reader->read(DM->database(), kPieceNames, lines); });
}

namespace {

// The first line of the object list not ordered before `name` (the list is in the
// names' order, the one the database sorts them in).
int objectLinePosition(const QStringList& lines, const QString& name)
{
    const auto it = std::lower_bound(lines.begin(), lines.end(), name, [](const QString& line, const QString& n) {
        return kv::dbi::kvCompare(line, n) < 0;
    });
    return int(it - lines.begin());
}

} // namespace

void TForm1::objectListAdded(const QString& name)
{
    // The list read after the write may hold the name already: it shows each name once.
    const QStringList& lines = ListBox1->items();
    const int at = objectLinePosition(lines, name);
    if (at >= lines.size() || lines.at(at) != name)
        ListBox1->insertItem(at, name);
    // The object just made is the selected one: its line is the list's current line,
    // in sight, as the status line names it.
    ListBox1->setItemIndex(at);
}

void TForm1::objectListRemoved(const QString& name)
{
    // Another object stored under the same name keeps the line.
    kv::Query q(DM->database());
    q.addSql("select nam");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.addSql("where nam = :name");
    q.addSql("limit 1");
    q.bind("name", name);
    q.open();
    if (!q.eof()) {
        ListBox1->setItemIndex(-1);
        return;
    }
    // The list read after the delete may not hold the name any more.
    const int at = objectLinePosition(ListBox1->items(), name);
    if (at < ListBox1->count() && ListBox1->item(at) == name)
        ListBox1->removeItem(at);
    else
        ListBox1->setItemIndex(-1);
}

bool TForm1::objectSelected() const
{
    return StatusBar1->panelText(0) != kNoObject;
}

bool TForm1::requireSelectedObject()
{
    if (objectSelected())
        return true;
    kv::messages().showMessage(kChooseObjectFirst);
    return false;
}

void TForm1::positionObjectTables(int nom)
{
    TDM& dm = *DM;
    for (kv::Table* t : {dm.fo2, dm.fo4, dm.fo5, dm.fo6, dm.fo7, dm.fo9, dm.fo11, dm.fo12, dm.fo15,
                         dm.fo0t, dm.fo0v, dm.fo0vm, dm.fo0g})
        t->locate("Soot", {nom}, false);
}

void TForm1::showSelectedObject()
{
    StatusBar1->setPanelText(0, kSelectedPrefix + DM->mainNam->asString());
}

void TForm1::ListBox1Click()
{
    const int index = ListBox1->itemIndex();
    if (index < 0)
        return;
    // The row whose name is exactly the chosen line: a prefix match could open
    // "Дом 2" when "Дом" was chosen.
    const QString name = ListBox1->item(index);
    // Another object: the windows of the one selected now may hold what the user
    // typed. Escape keeps the selection, and the list's line, where they were.
    const bool another = !objectSelected() || DM->main->isEmpty() || DM->mainNam->asString() != name;
    if (another && !program().mayLeaveObjectWindows()) {
        showSelectionInList();
        return;
    }
    program().form85().followSelection();

    // An unreadable settings file stops the selection before any table moves.
    revealWorkFolderSaveButtons();

    if (!DM->main->locate("Nam", {name}, false))
        return;
    positionObjectTables(DM->mainNom->asInteger());
    showSelectedObject();
    program().closeWindowsOfOtherObjects();
}

void TForm1::showSelectionInList()
{
    if (!objectSelected() || DM->main->isEmpty()) {
        ListBox1->setItemIndex(-1);
        return;
    }
    const QString name = DM->mainNam->asString();
    const QStringList& lines = ListBox1->items();
    const int at = objectLinePosition(lines, name);
    ListBox1->setItemIndex(at < lines.size() && lines.at(at) == name ? at : -1);
}

kv::OwnerScope TForm1::selectedObjectScope() const
{
    return kv::OwnerScope(objects::subject(), DM->mainNam->asString());
}

void TForm1::ListBox1DblClick()
{
    N10Click();
}

void TForm1::selectObject(int nom)
{
    program().form85().followSelection();
    DM->main->locate("Nom", {nom}, false);
    positionObjectTables(nom);
    showSelectedObject();
}

void TForm1::clearSelectedObject()
{
    StatusBar1->setPanelText(0, kNoObject);
}

void TForm1::revealWorkFolderSaveButtons(bool withCashFlowChart)
{
    if (!kv::workFolderConfigured())
        return;
    const kv::WorkFolderRecord record = kv::readWorkFolderRecord();
    if (!record.ok || !QFileInfo(record.workFolder).isDir())
        return;
    program().form10().Button1->setVisible(true);
    program().form13().Button3->setVisible(true);
    program().form16().Button2->setVisible(true);
    program().form40().Button1->setVisible(true);
    program().form28().Button2->setVisible(true);
    program().form33().Button1->setVisible(true);
    // The tasks list reveals all but the measures' cash-flow chart.
    if (withCashFlowChart)
        program().form43().Button3->setVisible(true);
}

void TForm1::N8Click()
{
    revealWorkFolderSaveButtons();
    // Opening the create window changes nothing else: the windows open for the
    // selected object go on as they are when the user leaves it without creating.
    // The new-object state is entered once the object is created (enterNewObjectState).
    TForm61& f = program().form61();
    f.show();
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct tip");
    Query1->addSql("FROM \":ZBQ:ud.db\"");
    Query1->open();
    QStringList types;
    for (Query1->first(); !Query1->eof(); Query1->next())
        types << Query1->asString("tip");
    f.fillTypeList(types);
}

void TForm1::enterNewObjectState()
{
    ProgramValues& v = pv();
    v.wizardStopMode = 0;
    fillEconomicIndexTables(v);
    // The technical-economic window's twelve years go back to 2012.
    program().form15().resetYears();
    v.wallLayerCount = 0;
    v.roofLayerCount = 0;
    v.floorLayerCount = 0;
    v.chainEditState = -2;
}

void TForm1::N29Click()
{
    if (!requireSelectedObject())
        return;
    const int source = DM->mainNom->asInteger();
    const QString name = objects::objectName(QStringLiteral("Копия ") + DM->mainNam->asString());
    // Two objects never share a stored name, a copy neither.
    if (objects::nameTaken(name)) {
        kv::messages().showMessage(QStringLiteral("Наименование здания существует"));
        return;
    }
    // The copy is made from the stored rows and becomes the selected object: what the
    // source's windows hold typed is saved first, or dropped, as the user answers.
    if (!program().mayLeaveObjectWindows())
        return;
    const int nom = objects::copyObject(source, name);
    selectObject(nom);
    objectListAdded(name);
    program().closeWindowsOfOtherObjects();
}

void TForm1::N28Click()
{
    if (!objectSelected()) {
        kv::messages().showMessage(TForm62::kChooseObject);
        return;
    }
    const kv::OwnerScope road = selectedObjectScope();
    program().form62().show();
}

void TForm1::N11Click()
{
    // A second "Удалить объект" after a deletion finds no object selected.
    if (!requireSelectedObject())
        return;
    const kv::OwnerScope road = selectedObjectScope();
    program().form18().show();
}

void TForm1::N10Click()
{
    // Before anything else the chain is reset: the skip box of the windows-and-areas
    // window unticked, so the layered constructions are not skipped.
    program().form6().CheckBox1->setChecked(false);
    if (!requireSelectedObject())
        return;
    // The building calculation's windows belong to the object selected now.
    const kv::OwnerScope road = selectedObjectScope();
    fillEconomicIndexTables();
    program().form15().resetYears();
    // The microclimate window replays the object's stored choices and values, unless
    // the user typed there for this object: what was typed stays.
    if (!wizard::keepsTyped(0))
        program().form2().loadFromObject();
    wizard::enterFor(objects::subject());
    pv().chainEditState = 1;
    // A navigator replay to a later window leaves the first one hidden.
    if (wizard::mayShow(0))
        program().form2().show();
}

void TForm1::N26Click()
{
    if (!requireSelectedObject())
        return;
    const kv::OwnerScope road = selectedObjectScope();
    pv().wizardStopMode = 1;
    program().form51().show();
}

void TForm1::N27Click()
{
    if (!requireSelectedObject())
        return;
    const kv::OwnerScope road = selectedObjectScope();
    program().form54().show();
}

void TForm1::N21Click()
{
    TAboutBox::showSplash();
}

void TForm1::N7Click()
{
    // Ending the program leaves the selected object's windows like any door: what was
    // typed there is asked about first, then what the measure windows hold typed for
    // any object and store nowhere; Escape keeps the program running.
    if (!program().mayEndProgram())
        return;
    close();
}

void TForm1::N3Click()
{
    revealWorkFolderSaveButtons(false);
    // The pump catalog offers its duty-point fields ("Пересчет", flow and head).
    TForm19& pumps = program().form19();
    for (kv::Control* c : std::initializer_list<kv::Control*>{pumps.Button6, pumps.Edit3, pumps.Edit4,
                                                                pumps.Label1, pumps.Label2})
        c->show();
    ProgramValues& v = pv();
    v.registerRowsState = 1;
    v.deviceRowsState = 1;
    v.pipeRowsState = 1;
    v.pipesCalculated = 0;
    v.deviceInstallMethod.fill(1);
    v.deviceInstallCoef.fill(1.0);
    program().form20().show();
}

void TForm1::N15Click()
{
    program().form19().showCatalog();
}

void TForm1::N32Click()
{
    // Browsing the catalog, not choosing for an object's valve measure.
    program().form81().showAsTool();
}

void TForm1::N33Click()
{
    // Browsing the catalog, not choosing for an object's mixer measure.
    program().form84().showAsTool();
}

void TForm1::N16Click()
{
    program().form22().show();
}

void TForm1::N20Click()
{
    const QString manual = kv::resolveProgramPath(QStringLiteral("spravka.pdf"));
    if (!QFileInfo(manual).isFile()) {
        kv::messages().showMessage(QStringLiteral("Не найдено руководство пользователя %1")
                                       .arg(QDir::toNativeSeparators(manual)));
        return;
    }
    openDocument(manual, DocumentKind::Manual);
}

void TForm1::N22Click()
{
    program().form41().show();
}

void TForm1::N25Click()
{
    kv::messages().showMessage(QStringLiteral("При изменении рабочей папки данные восстанавливаться не будут\r"
                                              "Необходимо будет создать копию базы данных заново"));
    TForm41& f = program().form41();
    f.Button1->setCaption(QStringLiteral("Изменить"));
    f.show();
}

void TForm1::N23Click()
{
    // The archive is named by the moment the copy was asked for.
    const QDateTime now = QDateTime::currentDateTime();
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    try {
        backup::copyDatabaseToWorkFolder(DM->database(), record.workFolder);
    } catch (const ProgramError& e) {
        kv::messages().showMessage(QStringLiteral("База данных не может быть скопирована\r") + e.message());
        return;
    }
    const QString copied = QStringLiteral("База данных скопирована в рабочую директорию");
    QString archive;
    try {
        archive = backup::archiveDatabaseCopy(record.workFolder, now);
    } catch (const ProgramError& e) {
        kv::messages().showMessage(copied + QStringLiteral("\rАрхив не создан: ") + e.message());
        return;
    }
    kv::messages().showMessage(copied + QStringLiteral("\rСоздан архив ") + QFileInfo(archive).fileName());
}

void TForm1::N24Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    const QString problem = backup::workFolderProblem(record.workFolder);
    if (!problem.isEmpty() && QFileInfo(record.workFolder).isDir()) {
        kv::messages().showMessage(problem);
        return;
    }
    const QStringList archives = problem.isEmpty() ? backup::listArchives(record.workFolder) : QStringList();
    if (archives.isEmpty()) {
        kv::messages().showMessage(
            QStringLiteral("База данных ранее не сохранялась\rЛибо было изменено название рабочей папки"));
        return;
    }
    TForm46& f = program().form46();
    f.ComboBox1->setItems(archives);
    f.ComboBox1->setItemIndex(0);
    f.show();
}

void TForm1::Button6Click()
{
    N19Click();
}

void TForm1::Button10Click()
{
    program().form85().openStandAlone();
}

void TForm1::N19Click()
{
    TForm45& confirm = program().form45();
    TForm46& archives = program().form46();
    const QString source = archives.extractedDatabase();
    if (source.isEmpty()) {
        confirm.close();
        kv::messages().showMessage(QStringLiteral("База данных ранее не сохранялась"));
        return;
    }
    // Every object is replaced: what the windows of the selected one hold typed is
    // asked about first, then what the measure windows hold typed for any object and
    // store nowhere (none of the objects comes back); Escape leaves the database as it is.
    if (!program().mayLeaveObjectWindows()
        || !program().mayDropTypedValues(QStringLiteral("при восстановлении базы данных"),
                                         QStringLiteral("Восстановить базу данных?")))
        return;
    // The object tables are closed while the database file is written anew and swapped
    // in (every other table is closed and opened again by the swap itself), and opened
    // again, each on its first row, whatever the outcome.
    const int selected = objectSelected() ? DM->mainNom->asInteger() : -1;
    QString failure;
    DM->closeTables(TDM::TableGroup::Backup);
    try {
        RestoreProgress progress(QStringLiteral("Восстановление базы данных из архива"));
        backup::replaceObjectTables(DM->database(), source, progress.tick());
    } catch (const ProgramError& e) {
        failure = e.message();
    } catch (...) {
        DM->openTables(TDM::TableGroup::Backup);
        throw;
    }
    DM->openTables(TDM::TableGroup::Backup);
    archives.discardExtracted();
    confirm.close();
    if (!failure.isEmpty()) {
        // Nothing changed: the selected object stays the current one.
        if (selected >= 0 && DM->main->locate("Nom", {selected}, false))
            positionObjectTables(selected);
        kv::messages().showMessage(QStringLiteral("База данных не восстановлена, данные существующей базы не изменены\r") +
                                   failure);
        return;
    }
    // The objects are those of the archive now: none is selected until the user
    // chooses one again, and nothing a window held for an object before stands.
    program().objectsReplaced();
    FillObjectList();
    StatusBar1->setPanelText(0, kNoObject);
    program().databaseRestored();
    kv::messages().showMessage(QStringLiteral("Ранее сохраненная база данных восстановлена"));
}

void TForm1::N31Click()
{
    const templates::RestoreResult r = templates::restoreTemplateSet(QStringLiteral("Form1"));
    kv::messages().showMessage(templates::restoreMessage(
        QStringLiteral("Form1"), r,
        QStringLiteral("Формы для создания отчетов восстановлены\rшрифт 14 пт Times New Roman")));
}

void TForm1::N210Click()
{
    const templates::RestoreResult r = templates::restoreTemplateSet(QStringLiteral("Form2"));
    kv::messages().showMessage(templates::restoreMessage(
        QStringLiteral("Form2"), r,
        QStringLiteral("Формы для создания отчетов восстановлены\rшрифт 12 пт Times New Roman")));
}
