#include "app/cap1.h"

#include "app/me1.h"
#include "app/program.h"
#include "data/globals.h"
#include "platform/files/files.h"

TForm44::TForm44()
    : kv::Form("Form44")
{
    setCaption(QStringLiteral("Подтверждение создания директории"));
    setCentered(true);
    setClientSize(380, 140);

    Label3 = new kv::Label(this, "Label3", "Папка существует");
    Label3->setBounds(16, 12, 340, 18);
    Label1 = new kv::Label(this, "Label1", "Сделать рабочей папку");
    Label1->setBounds(16, 36, 340, 18);
    Label2 = new kv::Label(this, "Label2");
    Label2->setBounds(16, 58, 340, 18);
    Button1 = new kv::Button(this, "Button1", "ДА");
    Button1->setBounds(60, 96, 100, 26);
    Button2 = new kv::Button(this, "Button2", "НЕТ");
    Button2->setBounds(220, 96, 100, 26);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setDefaultButton(Button1);
    setCancelButton(Button2);
}

void TForm44::Button1Click()
{
    const QString path = TForm41::cleanFolder(pv().workFolderPath);
    const QString refused = TForm41::refusal(path);
    if (!refused.isEmpty()) {
        close();
        kv::messages().showMessage(refused);
        return;
    }
    // The folders first, then the settings file: a subfolder that cannot be made
    // leaves the previous settings as they were.
    try {
        TForm41::makeSubfolders(path);
        kv::writeWorkFolderRecord(path);
    } catch (const ProgramError& e) {
        close();
        kv::messages().showMessage(e.message() + QStringLiteral("\rНастройки рабочей папки не изменены"));
        return;
    }
    program().form41().ShowWorkFolder(path);
    close();
}

void TForm44::Button2Click()
{
    close();
}
