#include "app/udal.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"

TForm18::TForm18()
    : kv::Form("Form18")
{
    setCaption(QStringLiteral("Удаление записи"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(300, 110);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Подтвердить удаление"));
    Label1->setBounds(16, 16, 270, 20);
    Label1->setAlignment(Qt::AlignCenter);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("ДА"));
    Button2->setBounds(30, 60, 100, 32);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("НЕТ"));
    Button1->setBounds(170, 60, 100, 32);

    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    setCancelButton(Button1); // deleting is never the answer to Enter
}

void TForm18::Button2Click()
{
    TForm1& main = program().form1();
    // Only an object the user chose is ever deleted.
    if (!main.objectSelected()) {
        kv::messages().showMessage(TForm1::kChooseObjectFirst);
        close();
        return;
    }
    const int nom = DM->mainNom->asInteger();
    if (nom == 1) {
        kv::messages().showMessage(QStringLiteral("Данный объект является примером\rУдалить не возможно"));
        close();
        return;
    }
    const QString name = DM->mainNam->asString();
    const bool named = !DM->mainNam->isNull();
    objects::deleteObject(nom);
    main.clearSelectedObject();
    program().objectDeleted(nom);
    if (named)
        main.objectListRemoved(name);
    else
        main.FillObjectList();
    close();
}

void TForm18::Button1Click()
{
    close();
}
