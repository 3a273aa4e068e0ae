#include "app/pereim.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"

const QString TForm62::kChooseObject = QStringLiteral("Необходимо вырать потребителя из списка");

TForm62::TForm62()
    : kv::Form("Form62")
{
    setCaption(QStringLiteral("Переименование объекта"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(420, 130);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Введите новое наименование объекта"));
    Label1->setBounds(16, 12, 390, 18);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(16, 34, 390, 24);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Сохранить"));
    Button2->setBounds(16, 80, 180, 32);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Не сохранять"));
    Button1->setBounds(226, 80, 180, 32);

    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    setDefaultButton(Button2); // Enter saves the new name
    setCancelButton(Button1);
}

void TForm62::Button2Click()
{
    TForm1& main = program().form1();
    if (!main.objectSelected()) {
        kv::messages().showMessage(kChooseObject);
        return;
    }
    const QString name = objects::objectName(Edit1->text());
    if (name.isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Введите новое наименование объекта"));
        return;
    }
    if (const QString problem = objects::objectNameProblem(Edit1->text()); !problem.isEmpty()) {
        kv::messages().showMessage(problem);
        return;
    }
    // The object's own name counts too: an unchanged name is refused.
    if (objects::nameTaken(name)) {
        kv::messages().showMessage(QStringLiteral("Наименование здания существует"));
        return;
    }
    // main stands on the selected object; the name check moved no record. A refused
    // write is undone at once: left pending, it would be posted by main's next move
    // (a later selection), renaming the object after the user was told it failed.
    kv::Table& m = *DM->main;
    m.edit();
    try {
        DM->mainNam->setString(name);
        m.post();
    } catch (...) {
        m.cancel();
        throw;
    }
    main.FillObjectList();
    main.showSelectedObject();
    // The object's windows go on under its new name.
    program().adoptObjectWindows(objects::subject());
    close();
}

void TForm62::Button1Click()
{
    close();
}
