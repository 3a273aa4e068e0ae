#include "app/restore/engine_words.h"

#include "platform/db/sqlite_util.h"

#include <QChar>
#include <QDir>

namespace backup::restore {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// SQLite's own words (English) name a statement it refused: a table, column or ordering
// a file does not have as the program expects, a file in another text encoding. They
// help the developer, so they go to the log; the user reads what is wrong in Russian.
bool engineWords(const QString& message)
{
    for (const QChar c : message)
        if (c.script() == QChar::Script_Cyrillic)
            return false;
    return true;
}

const QString kUnreadable = QStringLiteral("база данных записана не так, как ее читает программа");

QString russian(const QString& message)
{
    if (!engineWords(message))
        return message;
    qWarning("SQLite: %s", qPrintable(message));
    return kUnreadable;
}

// What SQLite's check of a file found, for the user; its own words go to the log.
QString damageFound(const QString& verdict)
{
    if (!engineWords(verdict))
        return verdict;
    qWarning("SQLite quick_check: %s", qPrintable(verdict));
    return QStringLiteral("проверка файла нашла в нем ошибки");
}

QString sqliteMessage(sqlite3* h)
{
    return russian(kv::dbi::errorMessage(h, h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM));
}

} // namespace backup::restore
