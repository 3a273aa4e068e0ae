#pragma once
// Internal helpers of the table layer: prepared statements, value binding and the
// one text order (collation "KV") shared by SQLite and the in-memory views.
#include "platform/text/program_error.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <sqlite3.h>

namespace kv::dbi {

// Case-folded order first, code points as the tie-break: a total order in which
// "Дом" and "дом" are two names that still sit side by side.
int kvCompare(QStringView a, QStringView b);

// Order of two stored values as SQLite orders them (null < number < text < blob),
// text by kvCompare.
int compareValues(const QVariant& a, const QVariant& b);

QString quoteIdent(const QString& name);

// The user's message for a failed SQLite call (result code `code`, extended or
// primary): what happened to which file and what to do, in Russian. The file is the
// connection's main database unless named.
QString errorMessage(sqlite3* db, int code, const QString& file = {});

// Throws ProgramError with errorMessage() of the connection's last error.
[[noreturn]] void throwSqlite(sqlite3* db, const QString& context = {});

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const QString& sql);
    static Stmt adopt(sqlite3* db, sqlite3_stmt* st)
    {
        Stmt s;
        s.db_ = db;
        s.st_ = st;
        return s;
    }
    ~Stmt();
    Stmt(Stmt&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }
    void bind(int index, const QVariant& v);
    // SQLITE_ROW -> true, SQLITE_DONE -> false, anything else throws ProgramError.
    bool step();
    void reset();
    QVariant column(int i) const; // as stored: qlonglong, double, QString, QByteArray or null

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Every statement prepared on a connection passes here: one that writes first ends
// the connection's ReadTransaction, so the write commits on its own as before.
void statementPrepared(sqlite3* db, sqlite3_stmt* st);
// Ends the connection's ReadTransaction, if one is open (a Transaction begins).
void endReadTransaction(sqlite3* db);

// Prepares the next statement of `sql` from `offset` on and moves `offset` past it.
// Returns an empty Stmt for text holding only spaces or comments.
Stmt prepareOne(sqlite3* db, const QByteArray& sql, int& offset);

} // namespace kv::dbi
