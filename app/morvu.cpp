#include "app/morvu.h"

#include "app/about.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/files/files.h"

#include <QFileInfo>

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
    StatusBar1 = new kv::StatusBar(this, "StatusBar1", 1);
    Query1 = std::make_unique<kv::Query>(DM->database());

    ListBox1->OnClick = [this] { ListBox1Click(); };
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    N10->OnClick = [this] { N10Click(); };
    N26->OnClick = [this] { N26Click(); };
    N27->OnClick = [this] { N27Click(); };
    N21->OnClick = [this] { N21Click(); };
    N7->OnClick = [this] { N7Click(); };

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
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct nam");
    Query1->addSql("FROM \":ZBQ:main.db\"");
    Query1->open();
    Query1->first();
    QStringList names;
    while (!Query1->eof()) {
        names << Query1->asString("nam");
        Query1->next();
    }
    ListBox1->setItems(names);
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
    pv().hwsObjectMode = 1;

    // An unreadable settings file stops the selection before any table moves.
    if (kv::workFolderConfigured())
        kv::readWorkFolderRecord();

    // The row whose name is exactly the chosen line: a prefix match could open
    // "Дом 2" when "Дом" was chosen.
    const QString name = ListBox1->item(index);
    if (!DM->main->locate("Nam", {name}, false))
        return;
    positionObjectTables(DM->mainNom->asInteger());
    showSelectedObject();
}

void TForm1::ListBox1DblClick()
{
    N10Click();
}

void TForm1::N10Click()
{
    if (!requireSelectedObject())
        return;
    fillEconomicIndexTables();
    ProgramValues& v = pv();
    v.objectOpen = 1;
    v.chainEditState = 1;
}

void TForm1::N26Click()
{
    if (!requireSelectedObject())
        return;
}

void TForm1::N27Click()
{
    if (!requireSelectedObject())
        return;
}

void TForm1::N21Click()
{
    TAboutBox::showSplash();
}

void TForm1::N7Click()
{
    close();
}
