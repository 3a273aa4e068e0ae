/*
 * Restores report templates: templateNames fixes the file list, restoreTemplateSet copies each
 * file from a set folder into the working "form" folder and sorts its name into copied, missing or
 * failed, and restoreMessage turns that result into the user's text.
 */
#include "app/templates.h"

#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace templates {

const QStringList& templateNames()
{
    // Built once: "otch1.rtf" to "otch17.rtf", then "fot.rtf", 18 names.
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 17; ++i)
            n << QStringLiteral("otch%1.rtf").arg(i);
        n << QStringLiteral("fot.rtf");
        return n;
    }();
    return names;
}

RestoreResult restoreTemplateSet(const QString& setFolder)
{
    RestoreResult result;
    const QString workingFolder = kv::resolveProgramPath(QStringLiteral("form"));
    // With no working folder that can be made, every name counts as failed.
    if (!QFileInfo(workingFolder).isDir() && !QDir().mkdir(workingFolder)) {
        result.failed = templateNames();
        return result;
    }
    for (const QString& name : templateNames()) {
        const QString source = kv::resolveProgramPath(setFolder + QLatin1Char('/') + name);
        QFile in(source);
        // An absent or unreadable source leaves its working template untouched.
        if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
            result.missing << name;
            continue;
        }
        const QByteArray bytes = in.readAll();
        QSaveFile out(kv::resolvePathUnder(workingFolder, name));
        // On a read error, short write or failed commit, QSaveFile discards its temporary file and
        // the working template stays.
        if (in.error() != QFileDevice::NoError || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            || out.write(bytes) != bytes.size() || !out.commit()) {
            result.failed << name;
            continue;
        }
        result.copied << name;
    }
    return result;
}

QString restoreMessage(const QString& setFolder, const RestoreResult& result, const QString& doneMessage)
{
    // With nothing copied, the refusal replaces doneMessage.
    QString text = result.copied.isEmpty() ? QStringLiteral("Формы для создания отчетов не восстановлены") : doneMessage;
    if (!result.missing.isEmpty())
        text += QStringLiteral("\rНет в папке %1 (прежние формы оставлены): %2")
                    .arg(setFolder, result.missing.join(QStringLiteral(", ")));
    if (!result.failed.isEmpty())
        text += QStringLiteral("\rНе удалось записать (прежние формы оставлены): %1")
                    .arg(result.failed.join(QStringLiteral(", ")));
    return text;
}

} // namespace templates
