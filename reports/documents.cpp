#include "reports/documents.h"

#include "app/morvu.h"
#include "app/program.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The status line's panel for notes; panel 0 names the chosen object.
constexpr int kNotePanel = 1;

} // namespace

QString documentNote(const QString& path, DocumentKind kind)
{
    // The name first: a narrow status line cuts the folder, not the name.
    const QFileInfo file(path);
    const QString name = file.fileName();
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (kind) {
    case DocumentKind::Report:
        // Most documents' names begin with "Отчет" themselves: the note quotes the name
        // alone, so no word stands twice and the folder keeps its room.
        return QStringLiteral("«%1» записан в папку %2").arg(name, folder);
    case DocumentKind::Sheet:
        return QStringLiteral("Таблица %1 записана в папку %2").arg(name, folder);
    case DocumentKind::Manual:
    default:
        return QStringLiteral("Руководство пользователя %1 открыто из папки %2").arg(name, folder);
    }
}

bool openDocument(const QString& path, DocumentKind kind)
{
    // The note ends with the folder: where the line is too narrow, the folder loses
    // its middle and the document's name stays whole.
    const QString note = documentNote(path, kind);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    program().form1().StatusBar1->setPanelText(kNotePanel, note, int(note.size() - folder.size()));
    if (kv::openWithDefaultProgram(path))
        return true;
    const QString native = QDir::toNativeSeparators(path);
    switch (kind) {
    case DocumentKind::Report:
        kv::messages().showMessage(QStringLiteral("Отчет сохранен в файле %1\r"
                                                  "Не удалось открыть его: нет программы для просмотра документов RTF")
                                       .arg(native));
        break;
    case DocumentKind::Sheet:
        kv::messages().showMessage(QStringLiteral("Таблица сохранена в файле %1\r"
                                                  "Не удалось открыть ее: нет программы для просмотра таблиц XLSX")
                                       .arg(native));
        break;
    case DocumentKind::Manual:
        kv::messages().showMessage(QStringLiteral("Не удалось открыть руководство пользователя %1\r"
                                                  "Нет программы для просмотра файлов PDF")
                                       .arg(native));
        break;
    }
    return false;
}
