#pragma once
// The main window: the list of audited objects, the selection text and the main
// menu from which every road of the program starts.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <memory>

class TForm1 : public kv::Form {
public:
    TForm1();
    ~TForm1() override;

    kv::ListBox* ListBox1;
    kv::StatusBar* StatusBar1;
    std::unique_ptr<kv::Query> Query1;
    kv::MainMenu* MainMenu1;

    kv::MenuItem* N1;   // "Потребитель"
    kv::MenuItem* N8;   // "Создать объект"
    kv::MenuItem* N29;  // "Создать копию объекта"
    kv::MenuItem* N28;  // "Переименовать объект"
    kv::MenuItem* N10;  // "Расчет здания (отопление + мероприятия)"
    kv::MenuItem* N27;  // "Расчет Отопление Вентиляция ГВС (анализ)"
    kv::MenuItem* N11;  // "Удалить объект"
    kv::MenuItem* N26;  // "Перейти к форме"
    kv::MenuItem* N3;   // "Задачи"
    kv::MenuItem* N4;   // "Материалы"
    kv::MenuItem* N15;  // "каталог насосов"
    kv::MenuItem* N32;  // "каталог насосов с электронным управлением"
    kv::MenuItem* N33;  // "сенсорные смесители"
    kv::MenuItem* N16;  // "нормативные документы"
    kv::MenuItem* N5;   // "Настройки"
    kv::MenuItem* N22;  // "Создать рабочую папку"
    kv::MenuItem* N23;  // "Сделать копию базы данных"
    kv::MenuItem* N24;  // "Восстановить базу данных"
    kv::MenuItem* N25;  // "Изменить рабочую папку"
    kv::MenuItem* N31;  // "Восстановить отчетные формы (форма 1)"
    kv::MenuItem* N210; // "Восстановить отчетные формы (форма 2)"
    kv::MenuItem* C1;   // "Справка"
    kv::MenuItem* N20;  // "Руководство пользователя"
    kv::MenuItem* N21;  // "О программе"
    kv::MenuItem* N7;   // "Выход"
    kv::Button* Button6; // hidden: the restore's replacement step, run by "ДА" of TForm45

    void FormCreate();
    void FillObjectList();
    // The object list after one object was stored under `name` (a name no object had)
    // or after the object named `name` was deleted: that line alone put in or taken
    // out where the names' order has it, giving the list a refill would read. The
    // added line becomes the current one, scrolled into sight (the object just made is
    // the selected one); after a removal no line is chosen, as after a refill.
    void objectListAdded(const QString& name);
    void objectListRemoved(const QString& name);
    void ListBox1Click();
    void ListBox1DblClick();
    void N8Click();
    // The program's values for a newly created object: the economic index tables and
    // the technical-economic years anew, the layer counts and the chain's state reset,
    // no stored object open. Run by the create window once it has created the object.
    void enterNewObjectState();
    void N29Click();
    void N28Click();
    void N10Click();
    void N11Click();
    void N26Click();
    void N27Click();
    void N21Click();
    void N7Click();
    void N3Click();
    void N15Click();
    void N32Click();
    void N33Click(); // "сенсорные смесители"
    void N16Click();
    void N20Click();
    void N22Click();
    void N23Click();
    void N24Click();
    void N25Click();
    void N31Click();
    void N210Click();
    // The restore's replacement step: the object tables from the archive checked in TForm46.
    void Button6Click();
    void N19Click();
    // The stand-alone hot-water design flows (the tasks list's "Расчет системы ГВС"):
    // the template consumer groups, no object needed.
    void Button10Click();

    // The selection text of the status bar: "Потребитель не выбран" until an object is chosen.
    bool objectSelected() const;
    // Shows the refusal message and returns false when no object is selected.
    bool requireSelectedObject();
    // Puts main and the one-row-per-object tables on the object of that number;
    // a table without a row for it keeps its current record.
    void positionObjectTables(int nom);
    // The selection text for the object main now stands on.
    void showSelectedObject();
    // Makes the object of that number the selected one, as choosing it in the list
    // does: main and the one-row-per-object tables on its rows, the status bar
    // naming it, the hot-water groups showing its rows.
    void selectObject(int nom);
    // Back to no selected object: the status bar reads "Потребитель не выбран".
    void clearSelectedObject();
    // The list's line of the selected object (none without one).
    void showSelectionInList();
    // The scope in which a road into the selected object opens its windows: they
    // belong to that object (Program::mayLeaveObjectWindows).
    kv::OwnerScope selectedObjectScope() const;
    // With a working folder on disk (line 2 of the settings file names an existing
    // folder), the chart windows' "Сохранить в раб.папке" buttons become visible; they
    // are never hidden again. The tasks list leaves out the cash-flow chart's button.
    // An unreadable settings file throws before anything changes.
    void revealWorkFolderSaveButtons(bool withCashFlowChart = true);

    static const QString kNoObject;
    static const QString kSelectedPrefix;
    static const QString kChooseObjectFirst;
};
