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
    setClientSize(360, 140);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Подтвердить удаление"));
    Label1->setBounds(16, 12, 328, 20);
    Label1->setAlignment(Qt::AlignCenter);
    // Which object goes: the question names it, so that the answer is given for it.
    Label2 = new kv::Label(this, "Label2");
    Label2->setBounds(16, 34, 328, 40);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setBold(true);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("ДА"));
    Button2->setBounds(50, 92, 100, 32);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("НЕТ"));
    Button1->setBounds(210, 92, 100, 32);
    OnShow = [this] { nameSelectedObject(); };

    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    setCancelButton(Button1); // deleting is never the answer to Enter
}

void TForm18::nameSelectedObject()
{
    namedObject_ = DM->main->isEmpty() ? 0 : DM->mainNom->asInteger();
    Label2->setCaption(QStringLiteral("«%1»").arg(DM->mainNam->asString()));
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
    // Another object chosen in the list while the question stood: the answer was given
    // for the one it named. The question names the chosen one now and is asked again.
    if (nom != namedObject_) {
        nameSelectedObject();
        kv::messages().showMessage(QStringLiteral("Выбран другой объект: %1\rПодтвердите удаление выбранного объекта")
                                       .arg(Label2->caption()));
        return;
    }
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
