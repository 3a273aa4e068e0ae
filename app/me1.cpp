#include "app/me1.h"

#include "app/cap1.h"
#include "app/morvu.h"
#include "app/program.h"
#include "data/globals.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString native(const QString& p) { return QDir::toNativeSeparators(p); }
const QString kCreate = QStringLiteral("Создать");
const QString kChange = QStringLiteral("Изменить");
} // namespace

TForm41::TForm41()
    : kv::Form("Form41")
{
    setCaption(QStringLiteral("Создать рабочую папку"));
    setCentered(true);
    setClientSize(460, 250);

    Label6 = new kv::Label(this, "Label6", "Выберите диск для создания рабочей папки");
    Label6->setBounds(16, 12, 420, 18);
    DriveComboBox1 = new kv::DriveList(this, "DriveComboBox1");
    DriveComboBox1->setBounds(16, 32, 420, 24);
    Label1 = new kv::Label(this, "Label1", "Введите название рабочей папки");
    Label1->setBounds(16, 66, 420, 18);
    Edit1 = new kv::Edit(this, "Edit1", proposedFolder(DriveComboBox1->drive()));
    Edit1->setBounds(16, 86, 420, 22);
    Button1 = new kv::Button(this, "Button1", kCreate);
    Button1->setBounds(16, 118, 100, 26);
    Button2 = new kv::Button(this, "Button2", "Выход");
    Button2->setBounds(336, 118, 100, 26);
    Label2 = new kv::Label(this, "Label2", "Создана рабочая папка для документов:");
    Label2->setBounds(16, 156, 420, 18);
    Label3 = new kv::Label(this, "Label3");
    Label3->setBounds(16, 174, 420, 18);
    Label4 = new kv::Label(this, "Label4", "Создана рабочая папка для графических объектов:");
    Label4->setBounds(16, 198, 420, 18);
    Label5 = new kv::Label(this, "Label5");
    Label5->setBounds(16, 216, 420, 18);
    Label2->hide();
    Label4->hide();

    DriveComboBox1->OnChange = [this] { DriveComboBox1Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setDefaultButton(Button1);
    setCancelButton(Button2);
}

QString TForm41::proposedFolder(const QString& place)
{
    // A relative "KVETO" would land in the program folder, which a working folder may
    // not be: the proposal is always a full path.
    const QString base = place.isEmpty() ? QDir::homePath() : QDir::fromNativeSeparators(place);
    return native(QDir::cleanPath(QDir(base).filePath(QStringLiteral("KVETO"))));
}

QString TForm41::cleanFolder(const QString& typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : native(QDir::cleanPath(QDir::fromNativeSeparators(t)));
}

QString TForm41::refusal(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("Не указано название рабочей папки");
    if (QDir::isRelativePath(QDir::fromNativeSeparators(path)))
        return QStringLiteral("Укажите полный путь к рабочей папке, например %1").arg(proposedFolder(QString()));
    return kv::workFolderRefusal(QDir::fromNativeSeparators(path));
}

void TForm41::makeSubfolders(const QString& path)
{
    const QString folder = QDir::fromNativeSeparators(path);
    for (const QString& sub : {QStringLiteral("Doc"), QStringLiteral("Bmp")}) {
        if (QFileInfo(kv::resolvePathUnder(folder, sub)).isDir())
            continue;
        kv::makeFolder(QDir(folder).filePath(sub));
    }
}

void TForm41::DriveComboBox1Change()
{
    Edit1->setText(proposedFolder(DriveComboBox1->drive()));
}

void TForm41::Button1Click()
{
    // A question still open about a folder entered before is answered by this new
    // press: its "ДА" would record the path entered now under the other one's name.
    program().form44().close();
    pv().workFolderPath = Edit1->text();
    const QString path = cleanFolder(Edit1->text());
    const QString refused = refusal(path);
    if (!refused.isEmpty()) {
        kv::messages().showMessage(refused);
        return;
    }
    const QString folder = QDir::fromNativeSeparators(path);
    pv().workFolderPath = path;
    if (QFileInfo(folder).isDir()) {
        TForm44& confirm = program().form44();
        confirm.Label2->setCaption(path);
        confirm.show();
        return;
    }
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        kv::messages().showMessage(
            QStringLiteral("На месте рабочей папки находится файл: %1\rНастройки рабочей папки не изменены").arg(path));
        return;
    }

    // The settings file names the folder only once the folder and its subfolders
    // stand; a folder that cannot be made leaves the previous settings as they were.
    try {
        kv::makeFolder(folder);
        makeSubfolders(path);
        kv::writeWorkFolderRecord(path);
    } catch (const ProgramError& e) {
        kv::messages().showMessage(e.message() + QStringLiteral("\rНастройки рабочей папки не изменены"));
        return;
    }
    ShowWorkFolder(path);
}

void TForm41::Button2Click()
{
    close();
}

void TForm41::ShowWorkFolder(const QString& path)
{
    const QString folder = QDir::fromNativeSeparators(path);
    Label2->show();
    Label4->show();
    Label3->setCaption(native(kv::resolvePathUnder(folder, QStringLiteral("Doc"))));
    Label5->setCaption(native(kv::resolvePathUnder(folder, QStringLiteral("Bmp"))));

    TForm1& f = program().form1();
    f.N22->setEnabled(false);
    f.N23->setEnabled(true);
    f.N24->setEnabled(true);
    f.N25->setVisible(true);
    f.N25->setEnabled(true);

    Button1->setCaption(kChange);
}
