#include "envelope/pr4.h"

#include "app/program.h"
#include "envelope/gr1.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

QString pictureNameRefusal(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Введите наименование файла");
    // The name becomes one file in Bmp: anything that could step out of that folder
    // or that a file name cannot hold (on either desktop system) is refused.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return QStringLiteral("Наименование файла не должно содержать знаков / \\ : * ? \" < > |");
    }
    if (name.contains(QStringLiteral("..")) || name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Наименование файла не может начинаться с точки или содержать \"..\"");
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("Наименование файла не может оканчиваться точкой или пробелом");
    return {};
}

TForm49::TForm49()
    : kv::Form("Form49")
{
    setCaption("Сохранение");
    setClientSize(367, 235);
    setCentered(true);

    Label1 = new kv::Label(this, "Label1", "Введите наименование файла для сохранения в рабочей папке");
    // Two lines: the heading is wider than the dialog.
    Label1->setBounds(16, 16, 335, 40);
    Label1->setWordWrap(true);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(16, 64, 330, 24);
    Button1 = new kv::Button(this, "Button1", "Сохранить");
    Button1->setBounds(48, 136, 110, 28);
    Button2 = new kv::Button(this, "Button2", "Отмена");
    Button2->setBounds(208, 136, 110, 28);
    setLeaveButton(Button2); // Escape and the close icon leave as "Отмена" does

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm49::~TForm49() = default;

void TForm49::Button1Click()
{
    const QString name = Edit1->text();
    const QString refusal = pictureNameRefusal(name);
    if (!refusal.isEmpty())
        throw ProgramError(refusal);
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    const QString file = name + ".bmp";
    // The chart writes through a temporary file renamed into place, so an existing
    // picture of that name is replaced only by a complete new one.
    program().form10().DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + file));
    kv::messages().showMessage("Диаграмма сохранена в рабочей папке Bmp - " + file);
    close();
}

void TForm49::Button2Click()
{
    close();
}
