// The database file the program starts on, held to the checks an archive's database
// passes unless the program itself wrote it last; and the stamp by which the program
// knows that it did.
#include "app/backup.h"

#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "platform/db/db.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace backup {

namespace {

// What the stamp binds: the file as the system sees it (its size, the time of its last
// change to the nanosecond and its place on the disk) and the number the program wrote
// into it last. A file copied in, put back from elsewhere or written by another program
// differs in one of them.
struct Stamp {
    long long token = 0;
    long long size = -1, seconds = -1, nanoseconds = -1, inode = -1;
    long long changes = -1; // SQLite's change counter in the file's header
    bool operator==(const Stamp&) const = default;
};

// The change counter every write through SQLite raises (bytes 24 … 27 of the header,
// big-endian): a write within the same tick of the system's clock still changes it.
long long changeCounter(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return -1;
    const QByteArray b = f.read(4);
    if (b.size() != 4)
        return -1;
    return (static_cast<long long>(static_cast<unsigned char>(b[0])) << 24) | (static_cast<unsigned char>(b[1]) << 16)
        | (static_cast<unsigned char>(b[2]) << 8) | static_cast<unsigned char>(b[3]);
}

// The file's side of the stamp; nullopt when it cannot be looked at.
std::optional<Stamp> fileSide(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    Stamp s;
    s.size = static_cast<long long>(st.st_size);
    s.seconds = static_cast<long long>(st.st_mtim.tv_sec);
    s.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    s.inode = static_cast<long long>(st.st_ino);
    s.changes = changeCounter(path);
    return s;
}

long long storedToken(kv::Database& db)
{
    kv::dbi::Stmt st(db.handle(), QStringLiteral("PRAGMA user_version"));
    return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
}

std::optional<Stamp> readStamp(const QString& livePath)
{
    QFile f(stampFile(livePath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
    if (parts.size() != 6)
        return std::nullopt;
    Stamp s;
    long long* fields[] = {&s.token, &s.size, &s.seconds, &s.nanoseconds, &s.inode, &s.changes};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        *fields[i] = parts.at(i).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return s;
}

} // namespace

QString stampFile(const QString& livePath) { return livePath + QStringLiteral(".stamp"); }

long long dataVersion(kv::Database& db)
{
    kv::dbi::Stmt st(db.handle(), QStringLiteral("PRAGMA data_version"));
    return st.step() ? sqlite3_column_int64(st.get(), 0) : -1;
}

bool writtenLastByProgram(kv::Database& db)
{
    const std::optional<Stamp> stamp = readStamp(db.path());
    if (!stamp || stamp->token == 0)
        return false;
    std::optional<Stamp> now = fileSide(db.path());
    if (!now)
        return false;
    try {
        now->token = storedToken(db);
    } catch (const ProgramError&) {
        return false;
    }
    return *now == *stamp;
}

void stampDatabase(kv::Database& db)
{
    if (db.readOnly() || writtenLastByProgram(db))
        return;
    try {
        // A number of the program's own, never 0 (what SQLite gives a file nobody stamped).
        const qint32 token = qint32(QRandomGenerator::global()->bounded(1u, 0x7fffffffu));
        // With the number, the lists of the catalogs the objects choose from as they
        // stand now, which the program accepts in a file it vouches for: a later start
        // that finds the file changed since (the program killed after a write) holds its
        // lists to these as well as to the shipped ones. Written with the number, in one
        // transaction, so the record always carries the number it was made with.
        std::vector<std::pair<QString, QByteArray>> accepted;
        try {
            accepted = restore::acceptedListDigests(db.handle(), QStringLiteral("main"), token);
        } catch (const ProgramError&) {
            accepted.clear(); // a list that does not read: no record, the shipped lists alone
        }
        {
            kv::Transaction write(db);
            db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (list TEXT PRIMARY KEY, digest TEXT NOT NULL)")
                        .arg(QLatin1String(restore::kAcceptedListsTable)));
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(restore::kAcceptedListsTable)));
            for (const auto& [list, digest] : accepted)
                db.exec(QStringLiteral("INSERT INTO %1 (list, digest) VALUES (?1, ?2)").arg(QLatin1String(restore::kAcceptedListsTable)),
                        {list, QString::fromLatin1(digest)});
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(token));
            write.commit();
        }
        std::optional<Stamp> s = fileSide(db.path());
        if (!s)
            return;
        s->token = token;
        QSaveFile out(stampFile(db.path()));
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                      .arg(s->token)
                      .arg(s->size)
                      .arg(s->seconds)
                      .arg(s->nanoseconds)
                      .arg(s->inode)
                      .arg(s->changes)
                      .toLatin1());
        out.commit();
    } catch (const ProgramError&) {
        // Without a stamp the next start checks the file whole: nothing is lost.
    }
}

void checkStartingDatabase(const QString& path)
{
    const QString file = restore::native(path);
    const restore::CheckWords words{QStringLiteral("База данных %1 не подходит программе: %2.").arg(file, QStringLiteral("%1")),
                                    QStringLiteral("Объекты в базе данных %1 записаны с ошибкой: %2.").arg(file, QStringLiteral("%1")),
                                    QStringLiteral("База данных %1 повреждена\r%2.").arg(file, QStringLiteral("%1")),
                                    QStringLiteral("База данных %1 не читается программой").arg(file)};
    const QString damaged = QStringLiteral("База данных %1 повреждена").arg(file);
    try {
        // The file's own record of the lists the program accepted counts only while the
        // stamp beside it names the number the file carries: a file copied in from
        // elsewhere, or one another program stamped, is held to the shipped lists alone.
        const std::optional<Stamp> stamp = readStamp(path);
        restore::checkDatabase(path, {}, words, {}, stamp ? stamp->token : 0);
    } catch (const ProgramError& e) {
        // Damage goes the damaged file's road (the start refused, the restore offered).
        if (e.message().startsWith(damaged))
            throw;
        throw UnfitDatabase(e.message());
    }
}

} // namespace backup
