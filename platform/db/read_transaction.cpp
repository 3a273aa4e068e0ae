#include "platform/db/db_impl.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <algorithm>
#include <vector>

namespace kv {

namespace {

// The guards holding a transaction, by connection (at most one per connection; the
// program has one).
std::vector<std::pair<sqlite3*, ReadTransaction*>>& holders()
{
    static std::vector<std::pair<sqlite3*, ReadTransaction*>> list;
    return list;
}

ReadTransaction* holderOf(sqlite3* db)
{
    for (const auto& [h, t] : holders())
        if (h == db)
            return t;
    return nullptr;
}

} // namespace

namespace dbi {

void statementPrepared(sqlite3* db, sqlite3_stmt* st)
{
    if (holders().empty() || !st || sqlite3_stmt_readonly(st))
        return;
    if (ReadTransaction* t = holderOf(db))
        t->end();
}

void endReadTransaction(sqlite3* db)
{
    if (holders().empty())
        return;
    if (ReadTransaction* t = holderOf(db))
        t->end();
}

} // namespace dbi

// Ends the transaction when an event loop is about to wait: then the user may act,
// and what is read from then on must be the file as it is.
struct ReadTransaction::Watch {
    QMetaObject::Connection blocking;
};

ReadTransaction::ReadTransaction(Database& db)
    : db_(db)
{
    sqlite3* h = db_.handle();
    if (!h || db_.transactionDepth() > 0 || !sqlite3_get_autocommit(h) || holderOf(h))
        return;
    // Deferred: no lock until the first read, which then keeps it until the end.
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    open_ = true;
    holders().emplace_back(h, this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        watch_ = std::make_unique<Watch>();
        watch_->blocking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                            [this] { end(); });
    }
}

ReadTransaction::~ReadTransaction() { end(); }

void ReadTransaction::end()
{
    if (!open_)
        return;
    open_ = false;
    if (watch_) {
        QObject::disconnect(watch_->blocking);
        watch_.reset();
    }
    sqlite3* h = db_.handle();
    auto& list = holders();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& p) { return p.second == this; }), list.end());
    // An I/O error may already have ended it.
    if (sqlite3_get_autocommit(h))
        return;
    // Nothing was written under it (a write ends it first): committing only lets the
    // file go. Should that fail, the connection must still leave the transaction.
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK
        && sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK)
        db_.noteChange();
}

} // namespace kv
