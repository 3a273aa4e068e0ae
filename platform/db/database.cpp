#include "platform/db/db_impl.h"

#include "platform/text/numtext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace kv {

namespace {

using dbi::Stmt;

int foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The character of the basic plane (no surrogate) that a well-formed UTF-8 sequence of
// two or three bytes at p encodes, and its length; 0 for anything else.
int basicPlaneChar(const unsigned char* p, int n, char32_t& c)
{
    if (n >= 2 && (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
        c = (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        return c >= 0x80 ? 2 : 0;
    }
    if (n >= 3 && (p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        c = (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        // Surrogates are not characters; the byte-order mark and the two last code
        // points are left to the full conversion.
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) && c != 0xFEFF && c < 0xFFFE ? 3 : 0;
    }
    return 0;
}

// The collation "KV" on UTF-8 text. Text of the basic plane is compared in place;
// anything else goes through QString so the order is exactly dbi::kvCompare.
int collateKv(void*, int la, const void* a, int lb, const void* b)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    // Identical leading characters decide nothing, folded or not: compare from the
    // first character that differs. Names sharing a long Cyrillic beginning ("Школа
    // № 12", "Школа № 15") then mostly differ in ASCII and need no conversion.
    int same = 0;
    const int common = std::min(la, lb);
    while (same < common && pa[same] == pb[same])
        ++same;
    // Back to a character start in both (a text may go on where the other ends).
    auto inside = [](const unsigned char* p, int n, int at) { return at < n && (p[at] & 0xC0) == 0x80; };
    while (same > 0 && (inside(pa, la, same) || inside(pb, lb, same)))
        --same;
    pa += same;
    pb += same;
    la -= same;
    lb -= same;
    // Character by character while both texts hold only characters of the basic
    // plane: there a character is one UTF-16 unit, folded by itself, so the first
    // folded difference, the lengths and the first raw difference decide exactly as
    // dbi::kvCompare does on the converted texts. Anything else is converted.
    int i = 0, j = 0, tie = 0;
    while (i < la && j < lb) {
        char32_t ca = pa[i], cb = pb[j];
        int na = 1, nb = 1;
        if (ca < 0x80 && cb < 0x80) {
            if (ca != cb) {
                const int fa = foldAscii(static_cast<unsigned char>(ca)), fb = foldAscii(static_cast<unsigned char>(cb));
                if (fa != fb)
                    return fa < fb ? -1 : 1;
                if (tie == 0)
                    tie = ca < cb ? -1 : 1;
            }
        } else {
            if (ca >= 0x80)
                na = basicPlaneChar(pa + i, la - i, ca);
            if (cb >= 0x80)
                nb = basicPlaneChar(pb + j, lb - j, cb);
            if (na == 0 || nb == 0)
                break;
            if (ca != cb) {
                const char32_t fa = QChar::toCaseFolded(ca), fb = QChar::toCaseFolded(cb);
                if (fa != fb)
                    return fa < fb ? -1 : 1;
                if (tie == 0)
                    tie = ca < cb ? -1 : 1;
            }
        }
        i += na;
        j += nb;
    }
    if (i == la || j == lb) {
        // Equal when folded over the common length: the shorter text comes first.
        if (i != la || j != lb)
            return i == la ? -1 : 1;
        return tie;
    }
    const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(pa), la);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(pb), lb);
    return dbi::kvCompare(sa, sb);
}

// kv_rowids(?1, rowid): appends the rowid to the vector bound to ?1 and is false,
// so a table's rowids are gathered inside one statement without a row handed back
// for each.
void takeRowid(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (auto* ids = static_cast<std::vector<long long>*>(sqlite3_value_pointer(argv[0], "kv_rowids")))
        ids->push_back(sqlite3_value_int64(argv[1]));
    sqlite3_result_int(ctx, 0);
}

// Counts the rows written to every table, so each table knows whether its cache is stale.
void updateHook(void* p, int op, const char*, const char* table, sqlite3_int64 rowid)
{
    auto* d = static_cast<Database::Impl*>(p);
    ++d->changes;
    Database::Impl::TableWrites& w = d->tableChanges[QString::fromUtf8(table).toLower()];
    // A table more writes behind than this reads itself again.
    constexpr std::size_t kKept = 1024;
    if (w.log.size() >= kKept)
        w.log.clear();
    if (w.log.empty())
        w.logFrom = w.count;
    w.log.emplace_back(op, rowid);
    ++w.count;
}

// Sees every statement as it is prepared, whoever prepares it.
//  - A DELETE without WHERE would empty the table in one step without telling the
//    update hook; ignoring the action keeps the delete but makes it row by row.
//  - Schema changes and rollbacks may change any table's rows without the update
//    hook: they make every table's cache stale. The statement runs right after it is
//    prepared, before any table reads again, so counting it here is in time.
int authorizer(void* p, int action, const char* arg1, const char*, const char*, const char*)
{
    auto* d = static_cast<Database::Impl*>(p);
    switch (action) {
    case SQLITE_DELETE:
        if (arg1 && std::strncmp(arg1, "sqlite_", 7) != 0)
            return SQLITE_IGNORE;
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        if (arg1 && std::strcmp(arg1, "ROLLBACK") == 0) {
            ++d->epoch;
            ++d->changes;
        }
        break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_ALTER_TABLE:
        ++d->epoch;
        ++d->changes;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// The declared type of a column; Database::createdAs() recognizes the same texts.
QString sqlType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::SmallInt:
        return QStringLiteral("INTEGER");
    case FieldType::Number:
        return QStringLiteral("REAL");
    case FieldType::Text:
        // The size is kept in the declared type so a table opened without field
        // definitions still knows it.
        return f.size > 0 ? QStringLiteral("TEXT(%1) COLLATE KV").arg(f.size) : QStringLiteral("TEXT COLLATE KV");
    case FieldType::Memo:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// File name as the local SQL writes it (":ZBQ:tpub.DB", "\"tpub.DB\"") -> "tpub.db".
QString normalizeFile(QString file)
{
    file = file.trimmed();
    if (file.size() >= 2 && file.startsWith(QLatin1Char('"')) && file.endsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    if (file.startsWith(QLatin1Char(':'))) {
        const int second = file.indexOf(QLatin1Char(':'), 1);
        if (second > 0)
            file = file.mid(second + 1);
    }
    const int slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        file = file.mid(slash + 1);
    return file;
}

// Moves `p` past the literal `s` where the stored definition has it there; false, and
// `p` unmoved, where it says something else.
bool takeText(const char*& p, const char* end, const char* s)
{
    const std::size_t n = std::strlen(s);
    if (static_cast<std::size_t>(end - p) < n || std::memcmp(p, s, n) != 0)
        return false;
    p += n;
    return true;
}

} // namespace

// --- Database::Impl ---------------------------------------------------------

void Database::Impl::open(const QString& file, bool create)
{
    path = file;
    const QFileInfo info(file);
    if (!create && !info.isFile())
        throw ProgramError(QStringLiteral("Не найден файл базы данных: %1").arg(nativePath(file)));
    if (create && info.exists())
        throw ProgramError(QStringLiteral("Файл базы данных уже существует: %1").arg(nativePath(file)));
    // SQLite takes an empty file for a new database and would go on to miss every table.
    if (!create && info.size() == 0)
        throw ProgramError(QStringLiteral("Файл базы данных %1 пуст или поврежден.\rВосстановите его из архива")
                               .arg(nativePath(file)));

    // SQLite's count of the memory it holds takes a lock on every allocation and
    // release; nothing here reads it. Set before SQLite's first use, once (later
    // it is refused, and the count stays).
    static const bool noMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(noMemoryCount);
    // A connection is used by the thread that opened it only, so SQLite's lock on
    // every call (each step, each column read) guards nothing here.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray utf8 = file.toUtf8();
    sqlite3* h = nullptr;
    if (const int rc = sqlite3_open_v2(utf8.constData(), &h, flags, nullptr); rc != SQLITE_OK) {
        const QString msg = dbi::errorMessage(h, h ? sqlite3_extended_errcode(h) : rc, file);
        sqlite3_close_v2(h);
        throw ProgramError(msg);
    }
    db = h;
    try {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_create_collation_v2(db, "KV", SQLITE_UTF8, nullptr, collateKv, nullptr) != SQLITE_OK)
            dbi::throwSqlite(db);
        if (sqlite3_create_function_v2(db, "kv_rowids", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, takeRowid, nullptr,
                                       nullptr, nullptr)
            != SQLITE_OK)
            dbi::throwSqlite(db);
        // The database copy and the backup copy the one file, so it must be complete
        // by itself whenever no transaction is open: the rollback journal, not WAL.
        const char* setup = "PRAGMA foreign_keys=OFF; PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL;"
                            "SELECT count(*) FROM sqlite_master;";
        char* err = nullptr;
        if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
            sqlite3_free(err);
            throw ProgramError(dbi::errorMessage(db, sqlite3_extended_errcode(db), file));
        }
        sqlite3_update_hook(db, updateHook, this);
        sqlite3_set_authorizer(db, authorizer, this);
    } catch (...) {
        sqlite3_close_v2(db);
        db = nullptr;
        throw;
    }
}

// --- Database ----------------------------------------------------------------

namespace {
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

Database::Database()
    : d_(std::make_unique<Impl>())
{
    d_->serial = nextSerial();
}

Database::Database(const QString& path)
    : d_(std::make_unique<Impl>())
{
    d_->serial = nextSerial();
    d_->open(path, false);
}

quint64 Database::serial() const { return d_->serial; }

std::unique_ptr<Database> Database::create(const QString& path)
{
    std::unique_ptr<Database> db(new Database());
    db->d_->open(path, true);
    return db;
}

Database::~Database()
{
    if (d_->db)
        sqlite3_close_v2(d_->db);
}

const QString& Database::path() const { return d_->path; }

sqlite3* Database::handle() const { return d_->db; }

bool Database::readOnly() const
{
    if (sqlite3_db_readonly(d_->db, "main") == 1)
        return true;
    // Without a writable folder SQLite cannot make its journal, so no write succeeds.
    const QFileInfo folder(QFileInfo(d_->path).absolutePath());
    return !folder.isWritable();
}

QString Database::quickCheck()
{
    // The check reads every page once. Through a small page cache it does not fill
    // the cache (and the program's memory) with pages nothing else may look at; the
    // pages the program reads later come from the system's file cache.
    sqlite3* h = d_->db;
    const int cache = [h] {
        sqlite3_stmt* st = nullptr;
        int n = 0;
        if (sqlite3_prepare_v2(h, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    }();
    const bool small = cache != 0 && sqlite3_exec(h, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr) == SQLITE_OK;
    QString verdict;
    try {
        dbi::Stmt st(h, QStringLiteral("PRAGMA quick_check(1)"));
        if (st.step())
            verdict = st.column(0).toString();
    } catch (const ProgramError& e) {
        verdict = e.message();
    }
    if (small)
        sqlite3_exec(h, QStringLiteral("PRAGMA cache_size = %1").arg(cache).toUtf8().constData(), nullptr, nullptr, nullptr);
    return verdict == QLatin1String("ok") ? QString() : verdict;
}

QString Database::rootCheck()
{
    sqlite3* h = d_->db;
    // One read transaction for all the statements (none of its own inside the start's):
    // one shared lock and one look at the journal instead of one for each table.
    ReadTransaction reads(*this);
    QString problem;
    try {
        std::vector<QByteArray> tables;
        {
            dbi::Stmt st(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0"));
            while (st.step())
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                                    sqlite3_column_bytes(st.get(), 0));
        }
        // A column of each table the program knows, by its name as SQLite finds it
        // (without regard to ASCII case).
        std::unordered_map<QByteArray, QByteArray> columnOf;
        for (const Table* t : d_->tables)
            if (!t->fields().empty())
                columnOf.emplace(t->name().toUtf8().toLower(), t->fields().front()->name().toUtf8());
        // Whether each table has a first row, asked of the table itself: its root
        // page and the pages down to its first row are read (and checked as they
        // are read); its columns are not.
        for (const QByteArray& t : tables) {
            // Looking up the smallest rowid there can be goes the same way down, from
            // the root to the first leaf, with no statement to compile. No row has that
            // rowid ("no such rowid") or one has; any other refusal before the pages are
            // read (a column or table not as the program knows it) leaves the question
            // to the statement below.
            const auto known = columnOf.find(t.toLower());
            if (known != columnOf.end()) {
                sqlite3_blob* blob = nullptr;
                const int rc = sqlite3_blob_open(h, "main", t.constData(), known->second.constData(), LLONG_MIN, 0, &blob);
                if (blob)
                    sqlite3_blob_close(blob);
                if (rc == SQLITE_OK
                    || ((rc & 0xff) == SQLITE_ERROR && std::strncmp(sqlite3_errmsg(h), "no such rowid", 13) == 0))
                    continue;
                if ((rc & 0xff) != SQLITE_ERROR)
                    dbi::throwSqlite(h);
            }
            dbi::Stmt st(h, QStringLiteral("SELECT 1 FROM %1 NOT INDEXED LIMIT 1").arg(dbi::quoteIdent(QString::fromUtf8(t))));
            st.step();
        }
    } catch (const ProgramError& e) {
        problem = e.message();
    }
    reads.end();
    return problem;
}

void Database::keepSchema()
{
    forgetSchema();
    try {
        dbi::Stmt st(d_->db, QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
        while (st.step()) {
            sqlite3_stmt* s = st.get();
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (!type || !name)
                continue;
            const QString n = QString::fromUtf8(name, sqlite3_column_bytes(s, 1));
            if (std::strcmp(type, "table") == 0) {
                const auto* sql = static_cast<const char*>(sqlite3_column_blob(s, 2));
                d_->keptTables[n] = QByteArray(sql ? sql : "", sqlite3_column_bytes(s, 2));
            } else if (std::strcmp(type, "index") == 0) {
                d_->keptIndexes << n;
            }
        }
    } catch (const ProgramError&) {
        // Damaged: every table and index is asked of SQLite, which finds out for itself.
        forgetSchema();
        return;
    }
    d_->kept = true;
    d_->keptEpoch = d_->epoch;
}

void Database::forgetSchema()
{
    d_->kept = false;
    d_->keptTables.clear();
    d_->keptIndexes.clear();
}

const QByteArray* Database::keptTableSql(const QString& table) const
{
    if (!d_->kept || d_->keptEpoch != d_->epoch)
        return nullptr;
    const auto it = d_->keptTables.find(table);
    return it == d_->keptTables.end() ? nullptr : &it->second;
}

const QStringList* Database::keptIndexNames() const
{
    return d_->kept && d_->keptEpoch == d_->epoch ? &d_->keptIndexes : nullptr;
}

bool Database::createdAs(const QByteArray& sql, const TableDef& def)
{
    const char* p = sql.constData();
    const char* const end = p + sql.size();
    auto text = [&p, end](const char* s) { return takeText(p, end, s); };
    // A quoted name of ASCII characters without a quote (any other is left to the long way).
    auto name = [&p, end](const QString& n) {
        if (p == end || *p != '"')
            return false;
        ++p;
        for (const QChar c : n) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || u == '"' || p == end || *p != static_cast<char>(u))
                return false;
            ++p;
        }
        if (p == end || *p != '"')
            return false;
        ++p;
        return true;
    };
    if (!text("CREATE TABLE ") || !name(def.name) || !text(" ("))
        return false;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if ((i > 0 && !text(", ")) || !name(f.name) || !text(" "))
            return false;
        bool ok = false;
        switch (f.type) {
        case FieldType::SmallInt:
            ok = text("INTEGER");
            break;
        case FieldType::Number:
            ok = text("REAL");
            break;
        case FieldType::Text:
            if (f.size > 0) {
                char size[16];
                std::snprintf(size, sizeof size, "(%d)", f.size);
                ok = text("TEXT") && text(size) && text(" COLLATE KV");
            } else {
                ok = text("TEXT COLLATE KV");
            }
            break;
        case FieldType::Memo:
            ok = text("BLOB");
            break;
        }
        if (!ok)
            return false;
    }
    return text(")") && p == end;
}

bool Database::columnsIn(const QByteArray& sql, std::vector<std::pair<QString, QString>>& columns)
{
    columns.clear();
    const char* p = sql.constData();
    const char* const end = p + sql.size();
    auto text = [&p, end](const char* s) { return takeText(p, end, s); };
    // A quoted name without a quote inside (a doubled one is left to the long way).
    auto name = [&p, end](QString* out) {
        if (p == end || *p != '"')
            return false;
        const char* from = ++p;
        while (p != end && *p != '"')
            ++p;
        if (p == end || p == from || (p + 1 != end && p[1] == '"'))
            return false;
        if (out)
            *out = QString::fromUtf8(from, p - from);
        ++p;
        return true;
    };
    if (!text("CREATE TABLE ") || !name(nullptr) || !text(" ("))
        return false;
    do {
        QString column;
        if (!name(&column) || !text(" "))
            return false;
        QString declared;
        if (text("INTEGER")) {
            declared = QStringLiteral("INTEGER");
        } else if (text("REAL")) {
            declared = QStringLiteral("REAL");
        } else if (text("BLOB")) {
            declared = QStringLiteral("BLOB");
        } else if (text("TEXT COLLATE KV")) {
            declared = QStringLiteral("TEXT");
        } else if (text("TEXT(")) {
            const char* digits = p;
            while (p != end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits || p - digits > 9 || *digits == '0')
                return false;
            declared = QStringLiteral("TEXT(") + QString::fromLatin1(digits, p - digits) + QLatin1Char(')');
            if (!text(") COLLATE KV"))
                return false;
        } else {
            return false;
        }
        columns.emplace_back(column, declared);
    } while (text(", "));
    return text(")") && p == end;
}

void Database::exec(const QString& sql, const QVariantList& params)
{
    const QByteArray utf8 = sql.toUtf8();
    int offset = 0;
    while (offset < utf8.size()) {
        Stmt st = dbi::prepareOne(d_->db, utf8, offset);
        if (!st)
            break;
        const int count = sqlite3_bind_parameter_count(st.get());
        for (int i = 1; i <= count && i <= params.size(); ++i)
            st.bind(i, params[i - 1]);
        while (st.step()) {
        }
    }
}

QStringList Database::distinctTexts(const QString& table, const QString& column)
{
    DistinctTextReader reader(table, column);
    QStringList out;
    reader.read(*this, -1, out);
    return out;
}

DistinctTextReader::DistinctTextReader(const QString& table, const QString& column)
{
    const QString c = dbi::quoteIdent(column), t = dbi::quoteIdent(table);
    first_ = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1 LIMIT ?1").arg(c, t).toUtf8();
    after_ = QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ?2 ORDER BY 1 LIMIT ?1").arg(c, t).toUtf8();
    // Nulls come first and are never greater than anything.
    afterNull_ = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY 1 LIMIT ?1").arg(c, t).toUtf8();
}

DistinctTextReader::~DistinctTextReader() = default;

bool DistinctTextReader::read(Database& db, int rows, QStringList& out)
{
    if (done_)
        return false;
    sqlite3* h = db.handle();
    const QByteArray& sql = lastType_ < 0 ? first_ : lastType_ == SQLITE_NULL ? afterNull_ : after_;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        dbi::throwSqlite(h);
    Stmt st = Stmt::adopt(h, raw);
    sqlite3_bind_int(raw, 1, rows < 0 ? -1 : rows);
    switch (lastType_) {
    case SQLITE_TEXT:
        sqlite3_bind_text(raw, 2, last_.data(), int(last_.size()), SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(raw, 2, last_.data(), int(last_.size()), SQLITE_STATIC);
        break;
    case SQLITE_INTEGER:
        sqlite3_bind_int64(raw, 2, lastInteger_);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(raw, 2, lastNumber_);
        break;
    default:
        break;
    }
    // Values equal in the column's collation come out side by side, and a piece
    // starts past every value equal to the last one read, so dropping a value equal
    // to the one before it is the distinct. Texts in the program's collation are
    // equal only when they are the same characters; a null, a number, a text and a
    // blob are never equal to each other, whatever their texts.
    int read = 0;
    while (st.step()) {
        ++read;
        // One call into the statement per row; the value's own accessors need no lock.
        sqlite3_value* v = sqlite3_column_value(raw, 0);
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const auto* p = type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_value_text(v))
                                                : static_cast<const char*>(sqlite3_value_blob(v));
            const int n = sqlite3_value_bytes(v);
            if (type == lastType_ && last_.size() == static_cast<std::size_t>(n)
                && (n == 0 || std::memcmp(last_.data(), p, last_.size()) == 0))
                continue;
            last_.assign(p ? p : "", static_cast<std::size_t>(n));
            out << QString::fromUtf8(p, n);
        } else if (type == SQLITE_NULL) {
            if (lastType_ == SQLITE_NULL)
                continue;
            out << QString();
        } else { // a number: in a column without text affinity
            const double x = sqlite3_value_double(v);
            if ((lastType_ == SQLITE_INTEGER || lastType_ == SQLITE_FLOAT) && x == lastNumber_)
                continue;
            lastNumber_ = x;
            lastInteger_ = sqlite3_value_int64(v);
            out << (type == SQLITE_INTEGER ? QString::number(lastInteger_) : floatToStr(x));
        }
        lastType_ = type;
    }
    done_ = rows < 0 || read < rows;
    return !done_;
}

namespace {

int fieldIndexOf(const TableDef& def, const QString& name)
{
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

void Database::createBareTable(const TableDef& def)
{
    if (def.fields.empty())
        throw ProgramError(QStringLiteral("Таблица %1 описана без полей").arg(def.name));
    QStringList cols;
    for (const FieldDef& f : def.fields)
        cols << dbi::quoteIdent(f.name) + QLatin1Char(' ') + sqlType(f);
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(dbi::quoteIdent(def.name), cols.join(QStringLiteral(", "))));
    if (!def.file.isEmpty())
        registerTableFile(def.file, def.name);
}

void Database::createTableIndexes(const TableDef& def)
{
    auto columnList = [&](const QStringList& names) {
        QStringList cols;
        for (const QString& n : names) {
            if (fieldIndexOf(def, n) < 0)
                throw ProgramError(QStringLiteral("Поле '%1' ключа не найдено в таблице %2").arg(n, def.name));
            cols << dbi::quoteIdent(n);
        }
        return cols.join(QStringLiteral(", "));
    };
    const QString table = dbi::quoteIdent(def.name);
    if (!def.primaryKey.isEmpty())
        exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                 .arg(dbi::quoteIdent(def.name + QStringLiteral("_pk")), table, columnList(def.primaryKey)));
    for (const auto& [name, fields] : def.indexes)
        exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(dbi::quoteIdent(def.name + QStringLiteral("_ix_") + name), table, columnList(fields)));
}

void Database::createTable(const TableDef& def)
{
    Transaction tr(*this);
    createBareTable(def);
    createTableIndexes(def);
    tr.commit();
}

void Database::registerTableFile(const QString& file, const QString& table)
{
    d_->files[normalizeFile(file).toLower()] = table;
}

QString Database::tableForFile(const QString& file) const
{
    const QString f = normalizeFile(file);
    const auto it = d_->files.find(f.toLower());
    if (it != d_->files.end())
        return it->second;
    const int dot = f.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? f.left(dot) : f;
}

quint64 Database::changeCount() const { return d_->changes; }

void Database::noteChange()
{
    ++d_->changes;
    ++d_->epoch;
}

quint64 Database::tableChangeCount(const QString& table) const
{
    const auto it = d_->tableChanges.find(table.toLower());
    return d_->epoch + (it == d_->tableChanges.end() ? 0 : it->second.count);
}

quint64 Database::unknownChangeCount() const { return d_->epoch; }

quint64 Database::tablesChangeCount(const QStringList& tables) const
{
    quint64 sum = 0;
    for (const QString& t : tables)
        sum += tableChangeCount(t);
    return sum;
}

// --- StoredRead --------------------------------------------------------------

namespace {
quint64 storedReads = 0;
} // namespace

StoredRead::StoredRead(QStringList tables) : tables_(std::move(tables)) {}

quint64 StoredRead::readsInAll() { return storedReads; }

QString StoredRead::read(Database& db, const QString& key, const std::function<QString()>& reader)
{
    // Every count only grows, so their sum stays put exactly while none moves.
    const quint64 generation = db.tablesChangeCount(tables_);
    if (value_ && serial_ == db.serial() && generation_ == generation && key_ == key)
        return *value_;
    value_.reset();
    ++reads_;
    ++storedReads;
    QString value = reader();
    serial_ = db.serial();
    generation_ = generation;
    key_ = key;
    value_ = value;
    return value;
}

bool Database::rowWritesSince(const QString& table, quint64 since, quint64 sinceUnknown,
                              std::vector<std::pair<int, long long>>& writes) const
{
    if (sinceUnknown != d_->epoch || since < d_->epoch)
        return false;
    const auto it = d_->tableChanges.find(table.toLower());
    const quint64 count = it == d_->tableChanges.end() ? 0 : it->second.count;
    const quint64 from = since - d_->epoch;
    if (from > count)
        return false;
    writes.clear();
    if (from == count)
        return true;
    const Impl::TableWrites& w = it->second;
    if (from < w.logFrom || w.logFrom + w.log.size() != count)
        return false;
    writes.assign(w.log.begin() + static_cast<std::ptrdiff_t>(from - w.logFrom), w.log.end());
    return true;
}

void Database::attach(Table* t)
{
    if (std::find(d_->tables.begin(), d_->tables.end(), t) == d_->tables.end())
        d_->tables.push_back(t);
}

void Database::detach(Table* t)
{
    d_->tables.erase(std::remove(d_->tables.begin(), d_->tables.end(), t), d_->tables.end());
}

std::vector<Table*> Database::editingTables() const
{
    std::vector<Table*> out;
    for (Table* t : d_->tables)
        if (t->state() == TableState::Edit || t->state() == TableState::Insert)
            out.push_back(t);
    return out;
}

void Database::cancelEditsExcept(const std::vector<Table*>& keep)
{
    for (Table* t : editingTables())
        if (std::find(keep.begin(), keep.end(), t) == keep.end())
            t->cancel();
}

void Database::reopen(const std::function<void()>& between)
{
    if (d_->depth > 0 || sqlite3_get_autocommit(d_->db) == 0)
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    dbi::endReadTransaction(d_->db);
    std::vector<std::pair<Table*, bool>> opened; // and whether it was filtered
    for (Table* t : d_->tables)
        if (t->active())
            opened.emplace_back(t, t->filtered());
    for (const auto& [t, filtered] : opened)
        t->close();
    const auto openAgain = [&] {
        forgetSchema();
        noteChange();
        for (const auto& [t, filtered] : opened) {
            t->open();
            t->setFiltered(filtered);
        }
    };
    // A statement still open keeps the connection (and the old file) alive.
    if (sqlite3_close(d_->db) != SQLITE_OK) {
        openAgain();
        throw ProgramError(QStringLiteral("База данных занята незавершенной операцией"));
    }
    d_->db = nullptr;
    try {
        between();
    } catch (...) {
        d_->open(d_->path, false);
        openAgain();
        throw;
    }
    d_->open(d_->path, false);
    openAgain();
}

void Database::refreshAll()
{
    const std::vector<Table*> tables = d_->tables;
    for (Table* t : tables) {
        if (!t->active())
            continue;
        // An edit begun inside the rolled-back work belongs to it.
        if (t->state() == TableState::Edit || t->state() == TableState::Insert)
            t->cancel();
        t->refresh();
    }
}

int Database::transactionDepth() const { return d_->depth; }

// --- Transaction -------------------------------------------------------------

Transaction::Transaction(Database& db)
    : db_(db)
    , level_(db.d_->depth + 1)
{
    dbi::endReadTransaction(db_.d_->db);
    db_.exec(QStringLiteral("SAVEPOINT kv_%1").arg(level_));
    db_.d_->depth = level_;
}

void Transaction::commit()
{
    if (done_)
        return;
    if (db_.d_->depth != level_)
        throw ProgramError(QStringLiteral("Вложенная транзакция не завершена"));
    db_.exec(QStringLiteral("RELEASE kv_%1").arg(level_));
    db_.d_->depth = level_ - 1;
    done_ = true;
}

Transaction::~Transaction()
{
    if (done_ || db_.d_->depth < level_)
        return;
    try {
        db_.exec(QStringLiteral("ROLLBACK TO kv_%1").arg(level_));
        db_.exec(QStringLiteral("RELEASE kv_%1").arg(level_));
    } catch (...) {
        // SQLite may already have rolled the whole transaction back (disk full,
        // I/O error); the savepoint is gone with it.
    }
    db_.d_->depth = level_ - 1;
    db_.noteChange();
    try {
        db_.refreshAll();
    } catch (...) {
        // A destructor must not throw; the tables re-read on their next move.
    }
}

} // namespace kv
