#pragma once
// SQLite's own words and the user's: what a restore says when the engine refuses a
// statement or finds a file damaged. The engine's English goes to the log; the user
// reads in Russian what is wrong.
#include "platform/text/program_error.h"

#include <QString>

#include <sqlite3.h>

namespace backup::restore {

// A path as the user's system writes it.
QString native(const QString& p);

// A name quoted for SQL as an identifier.
QString quoted(const QString& name);

// Whether a message holds no Russian: SQLite's own words.
bool engineWords(const QString& message);

// What the user reads for a statement SQLite refused in its own words.
extern const QString kUnreadable;

// The message as it stands when Russian; SQLite's own words logged and said as kUnreadable.
QString russian(const QString& message);

// What SQLite's check of a file found, for the user; its own words go to the log.
QString damageFound(const QString& verdict);

// The connection's last error, in Russian.
QString sqliteMessage(sqlite3* h);

// Runs `work`; a refusal in SQLite's own words is logged and said as `said`.
template <class Work>
void inRussian(Work&& work, const QString& said)
{
    try {
        work();
    } catch (const ProgramError& e) {
        if (!engineWords(e.message()) && e.message() != kUnreadable)
            throw;
        qWarning("SQLite: %s", qPrintable(e.message()));
        throw ProgramError(said + QStringLiteral(": ") + kUnreadable);
    }
}

// Runs `work`; a refusal in SQLite's own words is logged and said as kUnreadable.
template <class Work>
auto saidInRussian(Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const ProgramError& e) {
        if (!engineWords(e.message()))
            throw;
        throw ProgramError(russian(e.message()));
    }
}

} // namespace backup::restore
