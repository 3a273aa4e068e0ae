#include "platform/db/db_impl.h"

#include "platform/text/numtext.h"

#include <QDir>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <numeric>
#include <optional>

namespace kv {

FieldDef storedFieldDef(const QString& name, const QString& declared)
{
    FieldDef f;
    f.name = name;
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) {
        f.type = FieldType::SmallInt;
    } else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))) {
        f.type = FieldType::Text;
        // The first "(digits)", spaces allowed inside the brackets.
        f.size = 0;
        for (qsizetype open = t.indexOf(QLatin1Char('(')); open >= 0; open = t.indexOf(QLatin1Char('('), open + 1)) {
            qsizetype i = open + 1;
            while (i < t.size() && t[i].isSpace())
                ++i;
            const qsizetype from = i;
            while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
                ++i;
            const qsizetype to = i;
            while (i < t.size() && t[i].isSpace())
                ++i;
            if (to > from && i < t.size() && t[i] == QLatin1Char(')')) {
                f.size = t.mid(from, to - from).toInt();
                break;
            }
        }
    } else if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("MEMO"))) {
        f.type = FieldType::Memo;
    } else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
               || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC"))) {
        f.type = FieldType::Number;
    } else {
        f.type = FieldType::Text;
    }
    return f;
}

namespace {

using dbi::Stmt;

bool isEditing(TableState s) { return s == TableState::Edit || s == TableState::Insert; }

// Text compared as the windows expect it: an empty field equals "".
QVariant comparable(const FieldDef& def, const QVariant& v)
{
    if (def.type == FieldType::Text && (!v.isValid() || v.isNull()))
        return QString();
    return v;
}

} // namespace

// --- conversions shared with Field ---------------------------------------------

QString cutToChars(const QString& s, int n)
{
    if (n <= 0)
        return s;
    int count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (count == n)
            return s.left(i);
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return s;
}

QVariant toFieldValue(const FieldDef& def, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int type = v.typeId();
    const bool text = type == QMetaType::QString || type == QMetaType::QChar;
    switch (def.type) {
    case FieldType::Text:
        if (type == QMetaType::Double || type == QMetaType::Float)
            return floatToStr(v.toDouble());
        if (type == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case FieldType::Number:
    case FieldType::SmallInt:
        if (text || type == QMetaType::QByteArray) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            return strToFloat(s);
        }
        return v.toDouble();
    case FieldType::Memo:
        if (type == QMetaType::QByteArray)
            return v;
        return v.toString().toUtf8();
    }
    return v;
}

// --- Table::Impl -------------------------------------------------------------

const Row* Table::Impl::readRow() const
{
    if (filterRow)
        return filterRow;
    if (isEditing(state))
        return &buffer;
    ensureView();
    if (active && pos >= 0 && pos < static_cast<int>(view.size())) {
        const auto i = static_cast<std::size_t>(view[static_cast<std::size_t>(pos)]);
        if (!rows.fetched(i))
            fetch(i);
        return &rows[i];
    }
    return nullptr;
}

QVariant Table::Impl::value(int column) const
{
    const Row* row = readRow();
    if (!row || column < 0 || column >= static_cast<int>(row->values.size()))
        return QVariant();
    if (!row->pending.empty() && row->pending[static_cast<std::size_t>(column)])
        loadMemo(*row, column);
    return row->values[static_cast<std::size_t>(column)];
}

void Table::Impl::loadMemo(const Row& row, int column) const
{
    auto& r = const_cast<Row&>(row); // the cache fills in lazily
    const auto c = static_cast<std::size_t>(column);
    if (memoReads.size() != columns.size())
        memoReads.resize(columns.size());
    Stmt& s = memoReads[c];
    if (!s)
        s = Stmt(db.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                  .arg(dbi::quoteIdent(columns[c]), dbi::quoteIdent(storedName)));
    // Reset however the read ends: a statement left stepping would hold the file.
    struct Reset {
        Stmt& s;
        ~Reset() { s.reset(); }
    } reset{s};
    s.bind(1, row.rowid);
    QVariant v;
    if (s.step() && sqlite3_column_type(s.get(), 0) != SQLITE_NULL) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s.get(), 0));
        v = QByteArray(p, sqlite3_column_bytes(s.get(), 0));
    }
    r.values[c] = v;
    r.pending[c] = false;
}

void Table::Impl::checkEditing() const
{
    if (!active || !isEditing(state) || filterRow)
        throw ProgramError(QStringLiteral("Таблица %1 не в режиме редактирования").arg(table.name()));
}

void Table::Impl::set(int column, const QVariant& v)
{
    checkEditing();
    const auto c = static_cast<std::size_t>(column);
    buffer.values[c] = v;
    if (!buffer.pending.empty())
        buffer.pending[c] = false;
    modified[c] = true;
}

void Table::Impl::requireActive() const
{
    if (!active)
        throw ProgramError(QStringLiteral("Таблица %1 закрыта").arg(table.name()));
}

int Table::Impl::columnOf(const QString& name) const
{
    for (std::size_t i = 0; i < columnDefs.size(); ++i)
        if (columnDefs[i].name.size() == name.size() && columnDefs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> Table::Impl::keyColumnsFor(const QString& index) const
{
    const TableDef& def = table.def();
    const QStringList* names = &def.primaryKey;
    if (!index.isEmpty()) {
        names = nullptr;
        for (const auto& [n, f] : def.indexes)
            if (n.compare(index, Qt::CaseInsensitive) == 0)
                names = &f;
        if (!names)
            throw ProgramError(QStringLiteral("Индекс '%1' не найден в таблице %2").arg(index, table.name()));
    }
    std::vector<int> cols;
    for (const QString& n : *names) {
        const int c = columnOf(n);
        if (c < 0)
            throw ProgramError(QStringLiteral("Поле '%1' ключа не найдено в таблице %2").arg(n, table.name()));
        cols.push_back(c);
    }
    return cols;
}

QString Table::Impl::orderBy() const
{
    QStringList parts;
    auto add = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        parts << dbi::quoteIdent(columns[i]) + (columnDefs[i].type == FieldType::Text ? QStringLiteral(" COLLATE KV") : QString());
    };
    for (int c : keyColumns)
        add(c);
    if (!indexName.isEmpty() && !table.def().primaryKey.isEmpty())
        for (int c : keyColumnsFor(QString()))
            add(c);
    parts << QStringLiteral("rowid");
    return parts.join(QStringLiteral(", "));
}

QString Table::Impl::selectList() const
{
    QString sql;
    sql.reserve(32 + static_cast<qsizetype>(columns.size()) * 24 + storedName.size());
    sql += QLatin1String("SELECT rowid");
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A memo is fetched when first read; here only whether it holds anything.
        const bool memo = columnDefs[c].type == FieldType::Memo;
        sql += memo ? QLatin1String(", (") : QLatin1String(", ");
        sql += dbi::quoteIdent(columns[c]);
        if (memo)
            sql += QLatin1String(" IS NULL)");
    }
    sql += QLatin1String(" FROM ");
    sql += dbi::quoteIdent(storedName);
    return sql;
}

Row Table::Impl::decode(sqlite3_stmt* st) const
{
    const std::size_t n = columns.size();
    Row r;
    r.rowid = sqlite3_column_int64(st, 0);
    r.values.resize(n);
    if (hasMemo)
        r.pending.assign(n, false);
    for (std::size_t c = 0; c < n; ++c) {
        const int i = static_cast<int>(c) + 1;
        const int type = sqlite3_column_type(st, i);
        if (type == SQLITE_NULL)
            continue;
        switch (columnDefs[c].type) {
        case FieldType::Memo:
            if (sqlite3_column_int(st, i) == 0)
                r.pending[c] = true;
            break;
        case FieldType::SmallInt:
            if (type == SQLITE_INTEGER)
                r.values[c] = static_cast<int>(sqlite3_column_int64(st, i));
            else if (type != SQLITE_TEXT || sqlite3_column_bytes(st, i) > 0)
                r.values[c] = static_cast<int>(roundInt(sqlite3_column_double(st, i)));
            break;
        case FieldType::Number:
            if (type != SQLITE_TEXT || sqlite3_column_bytes(st, i) > 0)
                r.values[c] = sqlite3_column_double(st, i);
            break;
        case FieldType::Text: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            r.values[c] = QString::fromUtf8(p, sqlite3_column_bytes(st, i));
            break;
        }
        }
    }
    return r;
}

bool Table::Impl::followWrites(quint64 now)
{
    std::vector<std::pair<int, long long>> writes;
    if (!db.rowWritesSince(storedName, stamp, stampEpoch, writes))
        return false;
    for (const auto& [op, id] : writes) {
        const int at = rows.indexOfRowId(id);
        if (op == SQLITE_DELETE) {
            if (at >= 0)
                rows.erase(static_cast<std::size_t>(at));
        } else if (at >= 0) {
            rows.forget(static_cast<std::size_t>(at));
        } else {
            rows.insertId(id);
        }
    }
    // SQLite does not report the rows a REPLACE removes, nor the old rowid of a row
    // given a new one: the stored count shows whether the cache missed any.
    Stmt c(db.handle(), QStringLiteral("SELECT count(*) FROM %1").arg(dbi::quoteIdent(storedName)));
    if (!c.step() || sqlite3_column_int64(c.get(), 0) != static_cast<long long>(rows.size()))
        return false;
    rangeAssumed = false; // counted
    stamp = now;
    scopeCached = false;
    return true;
}

bool Table::Impl::rangeCounted()
{
    if (!rangeAssumed)
        return true;
    rangeAssumed = false;
    Stmt c(db.handle(), QStringLiteral("SELECT count(*) FROM %1").arg(dbi::quoteIdent(storedName)));
    if (c.step() && sqlite3_column_int64(c.get(), 0) == static_cast<long long>(rows.size()))
        return true;
    loaded = false;
    return false;
}

void Table::Impl::settleRange()
{
    if (!rangeAssumed || rangeCounted())
        return;
    long long current = 0;
    if (state == TableState::Edit)
        current = buffer.rowid;
    else if (state != TableState::Insert && pos >= 0 && pos < static_cast<int>(view.size()))
        current = rows.rowid(static_cast<std::size_t>(view[static_cast<std::size_t>(pos)]));
    readView(current, pos);
}

void Table::Impl::loadRows()
{
    const quint64 now = db.tableChangeCount(storedName);
    if (loaded && now == stamp)
        return;
    // Thousands of rows written one by one, or a few removed from between, are
    // followed row by row instead of reading every rowid again.
    if (loaded && lazy() && followWrites(now))
        return;
    stampEpoch = db.unknownChangeCount();
    rangeAssumed = false;
    if (lazy() && locating) {
        // A locate needs the rows that match, found through an index, and their
        // places: the two ends give a range without counting every row of the
        // table (hundreds of page reads at thirty thousand objects).
        long long low = 0, high = 0;
        bool any = false;
        {
            const QString table = dbi::quoteIdent(storedName);
            Stmt lo(db.handle(), QStringLiteral("SELECT min(rowid) FROM %1").arg(table));
            if (lo.step() && sqlite3_column_type(lo.get(), 0) != SQLITE_NULL) {
                low = sqlite3_column_int64(lo.get(), 0);
                any = true;
            }
            Stmt hi(db.handle(), QStringLiteral("SELECT max(rowid) FROM %1").arg(table));
            if (hi.step())
                high = sqlite3_column_int64(hi.get(), 0);
        }
        if (any && high >= low) {
            rows.assignRange(low, static_cast<std::size_t>(high - low + 1));
            rangeAssumed = true;
            stamp = now;
            loaded = true;
            scopeCached = false;
            return;
        }
    }
    if (lazy()) {
        std::vector<long long> ids;
        // Rows added one after another and never removed from between hold every
        // rowid from the smallest to the largest: then their number and the two
        // ends, which SQLite finds without reading the rows, give them all.
        long long count = 0, low = 0, high = 0;
        {
            const QString table = dbi::quoteIdent(storedName);
            Stmt c(db.handle(), QStringLiteral("SELECT count(*) FROM %1").arg(table));
            if (c.step())
                count = sqlite3_column_int64(c.get(), 0);
            Stmt lo(db.handle(), QStringLiteral("SELECT min(rowid) FROM %1").arg(table));
            if (lo.step())
                low = sqlite3_column_int64(lo.get(), 0);
            Stmt hi(db.handle(), QStringLiteral("SELECT max(rowid) FROM %1").arg(table));
            if (hi.step())
                high = sqlite3_column_int64(hi.get(), 0);
        }
        if (count > 0 && high - low + 1 == count) {
            rows.assignRange(low, static_cast<std::size_t>(count));
            stamp = now;
            loaded = true;
            scopeCached = false;
            return;
        }
        ids.reserve(static_cast<std::size_t>(count));
        // Without an order SQLite reads the rowids from the narrowest index that
        // holds them all (the per-object tables' Soot index) instead of every page
        // of the table; they are put in order here.
        Stmt s(db.handle(), QStringLiteral("SELECT 1 FROM %1 WHERE kv_rowids(?1, rowid)").arg(dbi::quoteIdent(storedName)));
        if (sqlite3_bind_pointer(s.get(), 1, &ids, "kv_rowids", nullptr) != SQLITE_OK)
            dbi::throwSqlite(db.handle());
        while (s.step()) {
        }
        if (!std::is_sorted(ids.begin(), ids.end()))
            std::sort(ids.begin(), ids.end());
        rows.assignIds(std::move(ids));
    } else {
        std::vector<Row> fresh;
        Stmt s(db.handle(), selectList() + QStringLiteral(" ORDER BY ") + orderBy());
        while (s.step())
            fresh.push_back(decode(s.get()));
        rows.assignRows(std::move(fresh));
    }
    stamp = now;
    loaded = true;
    scopeCached = false;
}

int Table::Impl::indexOfRowId(long long rowid) const
{
    return rows.indexOfRowId(rowid);
}

namespace {

// A row the store no longer holds (deleted since the rowids were read) reads as
// empty fields.
void markEmpty(Row& r, std::size_t columns, bool memo)
{
    r.values.assign(columns, QVariant());
    r.pending.assign(memo ? columns : 0, false);
    r.fetched = true;
}

} // namespace

void Table::Impl::fetch(std::size_t i) const
{
    auto& d = const_cast<Impl&>(*this); // the cache fills in lazily
    constexpr std::size_t kBlock = 64;  // a window's next moves mostly stay inside it
    const std::size_t block = blockReadDone ? kBlock : 1;
    blockReadDone = true;
    std::size_t last = i;
    while (last + 1 < rows.size() && last + 1 < i + block && !rows.fetched(last + 1))
        ++last;
    Stmt& s = blockRead;
    if (!s)
        s = Stmt(db.handle(), selectList() + QStringLiteral(" WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid"));
    // Reset however the read ends: a statement left stepping would hold the file.
    struct Reset {
        Stmt& s;
        ~Reset() { s.reset(); }
    } reset{s};
    s.bind(1, rows.rowid(i));
    s.bind(2, rows.rowid(last));
    std::size_t k = i;
    while (s.step()) {
        Row r = decode(s.get());
        while (k <= last && rows.rowid(k) < r.rowid)
            markEmpty(d.rows[k++], columns.size(), hasMemo);
        if (k <= last && rows.rowid(k) == r.rowid)
            d.rows[k++] = std::move(r);
    }
    while (k <= last)
        markEmpty(d.rows[k++], columns.size(), hasMemo);
}

void Table::Impl::fetchAll()
{
    bool all = true;
    for (std::size_t i = 0; i < rows.size() && all; ++i)
        all = rows.fetched(i);
    if (all)
        return;
    Stmt s(db.handle(), selectList() + QStringLiteral(" ORDER BY rowid"));
    std::size_t k = 0;
    while (s.step()) {
        const long long id = sqlite3_column_int64(s.get(), 0);
        while (k < rows.size() && rows.rowid(k) < id) {
            if (!rows.fetched(k))
                markEmpty(rows[k], columns.size(), hasMemo);
            ++k;
        }
        if (k < rows.size() && rows.rowid(k) == id) {
            if (!rows.fetched(k))
                rows[k] = decode(s.get());
            ++k;
        }
    }
    for (; k < rows.size(); ++k)
        if (!rows.fetched(k))
            markEmpty(rows[k], columns.size(), hasMemo);
}

std::vector<int> Table::Impl::fetchWhere(const QString& where, const QVariantList& params)
{
    Stmt& s = whereReads[where];
    if (!s)
        s = Stmt(db.handle(), selectList() + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY rowid"));
    // Reset however the read ends: a statement left stepping would hold the file.
    struct Reset {
        Stmt& s;
        ~Reset() { s.reset(); }
    } reset{s};
    for (qsizetype i = 0; i < params.size(); ++i)
        s.bind(static_cast<int>(i) + 1, params[i]);
    std::vector<int> found;
    while (s.step()) {
        const int k = indexOfRowId(sqlite3_column_int64(s.get(), 0));
        if (k < 0)
            continue; // written after the rowids were read: not in this view yet
        if (!rows.fetched(static_cast<std::size_t>(k)))
            rows[static_cast<std::size_t>(k)] = decode(s.get());
        found.push_back(k);
    }
    return found;
}

const std::vector<int>& Table::Impl::scopedRows(const QVariantList& values)
{
    if (scopeCached && scopeStamp == stamp && scopeValues == values)
        return scopeRows;
    const auto c = static_cast<std::size_t>(columnOf(scopeColumn));
    const QString col = dbi::quoteIdent(columns[c]);
    // Every alternative is a range the index on the column can answer (a typeof()
    // test would make SQLite read every row, and the filter reruns after each post):
    // any text or blob (they sort after every number), which only the filter can
    // judge; for a whole-number field any number outside the int range or rounding
    // to one of the values, for a number field the values themselves. Nulls are
    // never in the scope. The likelihoods tell the planner each range is narrow.
    const bool whole = columnDefs[c].type == FieldType::SmallInt;
    QStringList alternatives{QStringLiteral("likelihood(%1 >= '', 0.001)").arg(col)};
    if (whole)
        alternatives << QStringLiteral("likelihood(%1 < -2147483648, 0.001)").arg(col)
                     << QStringLiteral("likelihood(%1 > 2147483647, 0.001)").arg(col);
    QVariantList params;
    for (const QVariant& v : values) {
        if (!v.isValid() || v.isNull())
            continue;
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (!ok)
            continue; // no number: no row of a number field holds it
        params << x;
        const QString mark = QStringLiteral("?%1").arg(params.size());
        alternatives << (whole ? QStringLiteral("likelihood(%1 > %2 - 1 AND %1 < %2 + 1, 0.001)")
                               : QStringLiteral("likelihood(%1 = %2, 0.001)"))
                                .arg(col, mark);
    }
    scopeRows = fetchWhere(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params);
    scopeValues = values;
    scopeStamp = stamp;
    scopeCached = true;
    return scopeRows;
}

bool Table::Impl::orderLess(const Row& a, const Row& b) const
{
    auto cmp = [&](const std::vector<int>& cols) {
        for (int c : cols) {
            const auto i = static_cast<std::size_t>(c);
            const int r = dbi::compareValues(a.values[i], b.values[i]);
            if (r != 0)
                return r;
        }
        return 0;
    };
    int r = cmp(keyColumns);
    if (r == 0 && !indexName.isEmpty() && !table.def().primaryKey.isEmpty())
        r = cmp(keyColumnsFor(QString()));
    return r != 0 ? r < 0 : a.rowid < b.rowid;
}

void Table::Impl::patchRow(long long rowid, bool removeOnly, quint64 before, quint64 expected)
{
    // Only when the cache was current before this one write and nothing else wrote:
    // then the cache plus this row is exactly what a fresh read would give.
    const quint64 now = db.tableChangeCount(storedName);
    if (!loaded || stamp != before || now != expected)
        return;
    if (const int at = lazy() ? rows.indexOfRowId(rowid) : rows.find(rowid); at >= 0)
        rows.erase(static_cast<std::size_t>(at));
    if (!removeOnly) {
        Stmt s(db.handle(), selectList() + QStringLiteral(" WHERE rowid = ?1"));
        s.bind(1, rowid);
        if (!s.step()) {
            loaded = false;
            return;
        }
        Row r = decode(s.get());
        // The first row ordered after r (rows in rowid order compare by rowid alone).
        std::size_t lo = 0, hi = rows.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            const bool after = lazy() ? r.rowid < rows.rowid(mid) : orderLess(r, rows[mid]);
            if (after)
                hi = mid;
            else
                lo = mid + 1;
        }
        rows.insert(lo, std::move(r));
    }
    stamp = now;
}

void Table::Impl::runFilter()
{
    view.clear();
    if (!filtered || !filter) {
        view.setAll(rows.size());
        return;
    }
    view.reserve(rows.size());
    struct Guard {
        Impl& d;
        ~Guard()
        {
            d.filterRow = nullptr;
            d.filtering = false;
        }
    } guard{*this};
    try {
        // The rows the filter is asked about: those of the scope, or all of them.
        std::optional<std::vector<int>> candidates;
        if (lazy()) {
            std::optional<QVariantList> values;
            if (scope && columnOf(scopeColumn) >= 0)
                values = scope();
            if (values) {
                candidates = scopedRows(*values);
            } else {
                // The filter is shown every row: no rowid that is not there.
                const bool wasLocating = locating;
                locating = false;
                if (!rangeCounted())
                    loadRows();
                locating = wasLocating;
                fetchAll();
            }
        }
        filtering = true;
        auto ask = [this](std::size_t i) {
            filterRow = &rows[i];
            bool accept = true;
            filter(table, accept);
            if (accept)
                view.push_back(static_cast<int>(i));
        };
        if (candidates) {
            for (int i : *candidates)
                ask(static_cast<std::size_t>(i));
        } else {
            for (std::size_t i = 0; i < rows.size(); ++i)
                ask(i);
        }
    } catch (...) {
        // A failing filter leaves no half-built view behind: the table shows no row.
        view.clear();
        pos = -1;
        bof = eof = true;
        throw;
    }
}

int Table::Impl::positionFor(long long rowid, int fallback) const
{
    if (view.empty())
        return -1;
    const int last = static_cast<int>(view.size()) - 1;
    if (rowid != 0 && lazy()) { // rows in rowid order
        const int i = rows.indexOfRowId(rowid);
        if (i >= 0) {
            const std::size_t at = view.lowerBound(i);
            return at == view.size() ? last : static_cast<int>(at);
        }
    } else if (rowid != 0) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows.rowid(i) != rowid)
                continue;
            // Seen: that row; hidden: the first seen row after it in table order.
            const std::size_t at = view.lowerBound(static_cast<int>(i));
            return at == view.size() ? last : static_cast<int>(at);
        }
    }
    return std::clamp(fallback, 0, last);
}

void Table::Impl::readView(long long rowid, int fallback)
{
    if (filtering)
        return; // a filter that reads its own table sees the view as it stands
    viewPending = false;
    if (!locating)
        rangeCounted();
    loadRows();
    runFilter();
    pos = positionFor(rowid, fallback);
    if (view.empty())
        bof = eof = true;
}

void Table::Impl::ensureView() const
{
    if (!viewPending)
        return;
    auto& d = const_cast<Impl&>(*this); // the deferred read of open()
    try {
        d.readView(0, 0);
    } catch (...) {
        d.viewPending = true; // tried again on the next look
        throw;
    }
    d.bof = true;
    d.eof = d.view.empty();
}

long long Table::Impl::currentRowId() const
{
    if (!active || state == TableState::Insert)
        return 0;
    if (state == TableState::Edit)
        return buffer.rowid;
    ensureView();
    if (pos >= 0 && pos < static_cast<int>(view.size()))
        return rows.rowid(static_cast<std::size_t>(view[static_cast<std::size_t>(pos)]));
    return 0;
}

// Moving or searching while a change is pending posts it first (an untouched
// edit or insert is dropped instead). A window
// that changed fields and then moves the table therefore keeps its change.
void Table::Impl::checkBrowseMode()
{
    if (!isEditing(state))
        return;
    if (std::find(modified.begin(), modified.end(), true) != modified.end())
        table.post();
    else
        table.cancel();
}

void Table::Impl::settleOn(long long rowid)
{
    state = TableState::Browse;
    buffer = Row();
    modified.clear();
    readView(rowid, pos);
    if (!view.empty())
        bof = eof = false;
    notify();
}

void Table::Impl::notify()
{
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const auto& [id, fn] : listeners)
        ids.push_back(id);
    for (int id : ids) {
        const auto it = listeners.find(id);
        if (it != listeners.end()) {
            const auto fn = it->second; // the listener may remove itself
            fn();
        }
    }
}

void Table::Impl::moved(long long before)
{
    if (currentRowId() != before)
        notify();
}

// Every declared field is a column of the stored table: the table's stored definition
// is the one the program writes for it (kept from the start's one read of the schema),
// or each field is asked of the schema SQLite keeps in memory. False sends open() the
// long way, which also names what is missing. SQLite matches names without regard to
// ASCII case, as SQL then finds them.
bool Table::Impl::declaredColumnsStored(sqlite3* h) const
{
    const TableDef& def = table.def();
    // The rowid names are found even where no such column is declared.
    auto isRowidName = [](const QString& name) {
        for (const char* r : {"rowid", "oid", "_rowid_"}) {
            const auto n = static_cast<qsizetype>(std::strlen(r));
            if (name.size() != n)
                continue;
            qsizetype i = 0;
            while (i < n && name.at(i).unicode() < 0x80
                   && std::tolower(static_cast<unsigned char>(name.at(i).unicode())) == r[i])
                ++i;
            if (i == n)
                return true;
        }
        return false;
    };
    for (const FieldDef& f : def.fields)
        if (isRowidName(f.name))
            return false;
    if (const QByteArray* sql = db.keptTableSql(def.name); sql && Database::createdAs(*sql, def))
        return true;
    auto exists = [h](const QByteArray& tableName, const char* column) {
        return sqlite3_table_column_metadata(h, "main", tableName.constData(), column, nullptr, nullptr, nullptr,
                                             nullptr, nullptr)
               == SQLITE_OK;
    };
    const QByteArray name = def.name.toUtf8();
    if (!exists(name, nullptr))
        return false;
    for (const FieldDef& f : def.fields)
        if (!exists(name, f.name.toUtf8().constData()))
            return false;
    return true;
}

// The table's stored name and columns from the schema tables; a missing table or
// declared field throws ProgramError naming it.
void Table::Impl::readStoredColumns(sqlite3* h)
{
    Impl& d = *this;
    const TableDef& def = table.def();
    std::vector<std::pair<QString, QString>> stored; // name, declared type
    // A table whose kept definition is in the form the program writes: its columns
    // read from it, with no statement to compile.
    if (const QByteArray* sql = db.keptTableSql(def.name); sql && Database::columnsIn(*sql, stored)) {
        d.storedName = def.name;
    } else {
        stored.clear();
        // A table (not a view), found without regard to ASCII case as SQL finds it.
        if (sqlite3_table_column_metadata(h, "main", def.name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr)
            != SQLITE_OK)
            throw ProgramError(QStringLiteral("Не найдена таблица %1 (%2) в базе данных %3")
                                   .arg(def.name, def.file, QDir::toNativeSeparators(db.path())));
        // Its name as SQLite keeps it and its columns with their declared types, from a
        // statement prepared and never run: no read of the schema tables.
        Stmt s(h, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(dbi::quoteIdent(def.name)));
        const int n = sqlite3_column_count(s.get());
        for (int i = 0; i < n; ++i) {
            const char* type = sqlite3_column_decltype(s.get(), i);
            stored.emplace_back(QString::fromUtf8(sqlite3_column_name(s.get(), i)),
                                type ? QString::fromUtf8(type) : QString());
        }
        const char* tableName = n > 0 ? sqlite3_column_table_name(s.get(), 0) : nullptr;
        d.storedName = tableName ? QString::fromUtf8(tableName) : def.name;
    }
    auto storedColumn = [&stored](const QString& name) -> const QString* {
        for (const auto& [n, t] : stored)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return &n;
        return nullptr;
    };

    if (def.withoutFields()) {
        std::vector<FieldDef> defs;
        for (const auto& [n, t] : stored)
            defs.push_back(storedFieldDef(n, t));
        bool same = defs.size() == d.columnDefs.size();
        for (std::size_t i = 0; same && i < defs.size(); ++i)
            same = defs[i].name == d.columnDefs[i].name && defs[i].type == d.columnDefs[i].type
                   && defs[i].size == d.columnDefs[i].size;
        if (!same) { // first open, or the stored table changed since the last one
            d.columnDefs = defs;
            d.fields.clear();
            for (std::size_t i = 0; i < defs.size(); ++i)
                d.fields.push_back(std::make_unique<Field>(table, defs[i], static_cast<int>(i)));
        }
        d.columns.clear();
        for (const auto& [n, t] : stored)
            d.columns.push_back(n);
    } else {
        std::vector<QString> cols;
        for (const FieldDef& f : def.fields) {
            const QString* n = storedColumn(f.name);
            if (!n)
                throw ProgramError(QStringLiteral("Поле '%1' не найдено в таблице %2").arg(f.name, def.name));
            cols.push_back(*n);
        }
        d.columns = cols;
    }
}

// --- Table -----------------------------------------------------------------------

Table::Table(Database& db, TableDef def)
    : db_(db)
    , def_(std::move(def))
    , d_(std::make_unique<Impl>(*this, db))
{
    if (!def_.file.isEmpty())
        db_.registerTableFile(def_.file, def_.name);
    d_->columnDefs.reserve(def_.fields.size());
    d_->fields.reserve(def_.fields.size());
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
        d_->columnDefs.push_back(def_.fields[i]);
        d_->fields.push_back(std::make_unique<Field>(*this, def_.fields[i], static_cast<int>(i)));
    }
    d_->storedName = def_.name;
    db_.attach(this);
}

Table::~Table() { db_.detach(this); }

// Every declared field is a column of the stored table, asked of the schema SQLite
// keeps in memory (no statement to prepare and run for each table). False sends
// the caller the long way, which also names what is missing.
void Table::open()
{
    Impl& d = *d_;
    if (d.active)
        return;
    d.memoReads.clear(); // the stored columns may have changed since
    d.whereReads.clear();
    d.blockRead = Stmt();
    d.blockReadDone = false;
    sqlite3* h = db_.handle();
    if (!def_.withoutFields() && d.declaredColumnsStored(h)) {
        d.storedName = def_.name;
        d.columns.clear();
        for (const FieldDef& f : def_.fields)
            d.columns.push_back(f.name);
    } else {
        d.readStoredColumns(h);
    }
    d.hasMemo = std::any_of(d.columnDefs.begin(), d.columnDefs.end(),
                            [](const FieldDef& f) { return f.type == FieldType::Memo; });
    d.keyColumns = d.keyColumnsFor(d.indexName);

    d.loaded = false;
    d.rangeAssumed = false;
    d.active = true;
    d.state = TableState::Browse;
    d.rows.clear();
    d.view.clear();
    d.pos = -1;
    d.bof = d.eof = true;
    if (d.filtered) {
        // A filter reads the program's state as it is now: read the view now.
        try {
            d.readView(0, 0);
        } catch (...) {
            d.active = false;
            d.state = TableState::Inactive;
            throw;
        }
        d.eof = d.view.empty();
    } else {
        // Most tables are opened at start and looked at much later, if at all.
        d.viewPending = true;
    }
    d.notify();
}

void Table::close()
{
    Impl& d = *d_;
    if (!d.active)
        return;
    d.active = false;
    d.state = TableState::Inactive;
    d.memoReads.clear();
    d.whereReads.clear();
    d.blockRead = Stmt();
    d.blockReadDone = false;
    d.buffer = Row();
    d.modified.clear();
    d.rows.clear();
    d.view.clear();
    d.loaded = false;
    d.rangeAssumed = false;
    d.viewPending = false;
    d.pos = -1;
    d.bof = d.eof = true;
    d.notify();
}

bool Table::active() const { return d_->active; }

TableState Table::state() const { return d_->state; }

void Table::first()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.readView(0, 0);
    d.bof = true;
    d.eof = d.view.empty();
    d.notify();
}

void Table::last()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.readView(0, INT_MAX);
    d.eof = true;
    d.bof = d.view.empty();
    d.notify();
}

void Table::next()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.ensureView();
    d.settleRange();
    if (d.pos + 1 < static_cast<int>(d.view.size())) {
        ++d.pos;
        d.bof = d.eof = false;
        d.notify();
    } else {
        d.eof = true;
    }
}

void Table::prior()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.ensureView();
    d.settleRange();
    if (d.pos > 0) {
        --d.pos;
        d.bof = d.eof = false;
        d.notify();
    } else {
        d.bof = true;
    }
}

bool Table::eof() const
{
    d_->ensureView();
    return !d_->active || d_->eof;
}

bool Table::bof() const
{
    d_->ensureView();
    return !d_->active || d_->bof;
}

bool Table::isEmpty()
{
    d_->ensureView();
    return !d_->active || d_->view.empty();
}

int Table::recordCount()
{
    Impl& d = *d_;
    d.requireActive();
    d.ensureView();
    const long long before = d.currentRowId();
    const long long under = d.pos >= 0 && d.pos < static_cast<int>(d.view.size())
                                ? d.rows.rowid(static_cast<std::size_t>(d.view[static_cast<std::size_t>(d.pos)]))
                                : 0;
    d.readView(under, d.pos);
    if (!isEditing(d.state))
        d.moved(before);
    return static_cast<int>(d.view.size());
}

int Table::recNo() const
{
    d_->ensureView();
    d_->settleRange(); // the cache fills in lazily
    return d_->active && d_->pos >= 0 ? d_->pos + 1 : 0;
}

void Table::refresh()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.readView(d.currentRowId(), d.pos);
    if (!d.view.empty())
        d.bof = d.eof = false;
    d.notify();
}

Field& Table::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw ProgramError(QStringLiteral("Поле '%1' не найдено в таблице %2").arg(name, def_.name));
}

Field* Table::findField(const QString& name)
{
    // Names of different lengths never match, folded or not: only names of the same
    // length are compared.
    for (const auto& f : d_->fields)
        if (f->name().size() == name.size() && f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

const std::vector<std::unique_ptr<Field>>& Table::fields() const { return d_->fields; }

void Table::edit()
{
    Impl& d = *d_;
    d.requireActive();
    if (isEditing(d.state))
        return;
    d.ensureView();
    if (d.view.empty() || d.pos < 0) {
        insert();
        return;
    }
    const auto current = static_cast<std::size_t>(d.view[static_cast<std::size_t>(d.pos)]);
    if (!d.rows.fetched(current))
        d.fetch(current);
    d.buffer = d.rows[current];
    d.modified.assign(d.columns.size(), false);
    d.state = TableState::Edit;
}

void Table::insert()
{
    Impl& d = *d_;
    d.requireActive();
    d.checkBrowseMode();
    d.buffer = Row();
    d.buffer.values.resize(d.columns.size());
    if (d.hasMemo)
        d.buffer.pending.assign(d.columns.size(), false);
    d.modified.assign(d.columns.size(), false);
    d.state = TableState::Insert;
    d.notify();
}

void Table::append() { insert(); }

void Table::post()
{
    Impl& d = *d_;
    d.requireActive();
    if (!isEditing(d.state))
        return;
    if (d.postCheck)
        d.postCheck(*this, d.modified);
    sqlite3* h = db_.handle();
    std::vector<std::size_t> cols;
    for (std::size_t c = 0; c < d.modified.size(); ++c)
        if (d.modified[c])
            cols.push_back(c);

    auto run = [h](Stmt& s) {
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE)
            return;
        const int ext = sqlite3_extended_errcode(h);
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw ProgramError(QStringLiteral("Нарушение ключа"));
        dbi::throwSqlite(h);
    };
    const QString table = dbi::quoteIdent(d.storedName);
    const quint64 before = db_.tableChangeCount(d.storedName);
    long long rowid = 0;
    if (d.state == TableState::Insert) {
        QStringList names, marks;
        for (std::size_t c : cols) {
            names << dbi::quoteIdent(d.columns[c]);
            marks << QStringLiteral("?%1").arg(marks.size() + 1);
        }
        Stmt s(h, cols.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (std::size_t i = 0; i < cols.size(); ++i)
            s.bind(static_cast<int>(i) + 1, d.buffer.values[cols[i]]);
        run(s);
        rowid = sqlite3_last_insert_rowid(h);
    } else {
        rowid = d.buffer.rowid;
        if (!cols.empty()) {
            QStringList sets;
            for (std::size_t c : cols)
                sets << QStringLiteral("%1 = ?%2").arg(dbi::quoteIdent(d.columns[c])).arg(sets.size() + 1);
            Stmt s(h, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                          .arg(table, sets.join(QStringLiteral(", ")))
                          .arg(cols.size() + 1));
            for (std::size_t i = 0; i < cols.size(); ++i)
                s.bind(static_cast<int>(i) + 1, d.buffer.values[cols[i]]);
            s.bind(static_cast<int>(cols.size()) + 1, rowid);
            run(s);
            if (sqlite3_changes(h) == 0)
                throw ProgramError(QStringLiteral("Запись таблицы %1 не найдена: она удалена").arg(def_.name));
        }
    }
    if (!cols.empty() || d.state == TableState::Insert)
        d.patchRow(rowid, false, before, before + 1);
    d.settleOn(rowid);
}

void Table::setPostCheck(PostCheck check) { d_->postCheck = std::move(check); }

void Table::cancel()
{
    Impl& d = *d_;
    if (!d.active || !isEditing(d.state))
        return;
    d.state = TableState::Browse;
    d.buffer = Row();
    d.modified.clear();
    d.notify();
}

void Table::deleteRecord()
{
    Impl& d = *d_;
    d.requireActive();
    if (d.state == TableState::Insert) { // the new row was never written
        cancel();
        return;
    }
    d.ensureView();
    d.settleRange(); // the neighbour is a row that is there
    if (d.view.empty() || d.pos < 0)
        throw ProgramError(QStringLiteral("Таблица %1 пуста: нечего удалять").arg(def_.name));
    const auto rowAt = [&d](int p) { return d.rows.rowid(static_cast<std::size_t>(d.view[static_cast<std::size_t>(p)])); };
    const long long rowid = rowAt(d.pos);
    const int size = static_cast<int>(d.view.size());
    const long long neighbour = d.pos + 1 < size ? rowAt(d.pos + 1) : (d.pos > 0 ? rowAt(d.pos - 1) : 0);
    const quint64 before = db_.tableChangeCount(d.storedName);
    {
        Stmt s(db_.handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(dbi::quoteIdent(d.storedName)));
        s.bind(1, rowid);
        s.step();
    }
    d.patchRow(rowid, true, before, before + 1);
    d.settleOn(neighbour);
}

void Table::emptyTable()
{
    Impl& d = *d_;
    if (d.active && isEditing(d.state))
        cancel();
    db_.exec(QStringLiteral("DELETE FROM %1").arg(dbi::quoteIdent(d.active ? d.storedName : def_.name)));
    if (!d.active)
        return;
    d.readView(0, 0);
    d.notify();
}

bool Table::locate(const QString& fieldList, const QVariantList& values, bool partialKey)
{
    Impl& d = *d_;
    d.requireActive();
    QStringList names = fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& n : names)
        n = n.trimmed();
    if (names.size() != values.size())
        throw ProgramError(QStringLiteral("Таблица %1: для поиска по полям %2 задано значений: %3")
                               .arg(def_.name, fieldList)
                               .arg(values.size()));
    std::vector<int> cols;
    std::vector<QVariant> wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int c = d.columnOf(names[i]);
        if (c < 0)
            throw ProgramError(QStringLiteral("Поле '%1' не найдено в таблице %2").arg(names[i], def_.name));
        cols.push_back(c);
        wanted.push_back(toFieldValue(d.columnDefs[static_cast<std::size_t>(c)], values[i]));
    }
    d.checkBrowseMode();
    // The first look may take the rows as the range between the table's two ends:
    // the matching rows are read through an index, and where they stand is all the
    // locate needs. The range is counted when something reads more.
    struct Locating {
        bool& on;
        const bool was;
        ~Locating() { on = was; }
    } locating{d.locating, d.locating};
    d.locating = true;
    const long long before = d.currentRowId();
    d.readView(before, d.pos);

    auto matches = [&](const Row& row) {
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const auto c = static_cast<std::size_t>(cols[k]);
            const FieldDef& def = d.columnDefs[c];
            if (!row.pending.empty() && row.pending[c])
                d.loadMemo(row, cols[k]);
            const QVariant& have = row.values[c];
            const QVariant& want = wanted[k];
            if (def.type == FieldType::Text) {
                const QString h = have.toString(), w = want.toString(); // null reads as ""
                if (partialKey ? !h.startsWith(w) : h != w)
                    return false;
            } else if (def.type == FieldType::Memo) {
                if (have.toByteArray() != want.toByteArray())
                    return false;
            } else {
                const bool hn = !have.isValid(), wn = !want.isValid();
                if (hn || wn) {
                    if (hn != wn)
                        return false;
                } else if (have.toDouble() != want.toDouble()) {
                    return false;
                }
            }
        }
        return true;
    };
    // A table read lazily asks SQLite for the rows that could match (every row a
    // match is possible for, read whole); the match itself is decided here as for
    // any table, the first in the view winning.
    std::optional<std::vector<int>> candidates;
    if (d.lazy() && !d.view.empty()) {
        QStringList conds;
        QVariantList params;
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const auto c = static_cast<std::size_t>(cols[k]);
            const QString col = dbi::quoteIdent(d.columns[c]);
            const QVariant& want = wanted[k];
            const QString mark = QStringLiteral("?%1").arg(params.size() + 1);
            switch (d.columnDefs[c].type) {
            case FieldType::Text: {
                const QString w = want.toString();
                if (partialKey && w.isEmpty())
                    break; // every text begins with ""
                params << w;
                // An exact match is asked as ranges an index on the column answers:
                // the equal texts in the column's own collation (which finds every
                // text equal code point by code point, and perhaps more), and
                // everything that is no text (empty, a number, a blob).
                conds << (partialKey ? QStringLiteral("(typeof(%1) <> 'text' OR substr(%1, 1, length(%2)) = %2)")
                                     : QStringLiteral("(%1 = %2 OR %1 IS NULL OR likelihood(%1 < '', 0.001)"
                                                      " OR likelihood(%1 >= x'', 0.001))"))
                             .arg(col, mark);
                break;
            }
            case FieldType::Memo:
                break;
            case FieldType::SmallInt:
            case FieldType::Number:
                if (!want.isValid()) {
                    conds << QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(col);
                    break;
                }
                params << want.toDouble();
                // Each alternative is a range an index on the column can answer (a
                // typeof() test would scan every row): numbers equal to the value, or
                // for a whole-number field any number rounding to it or outside the
                // int range; and any text or blob (they sort after every number),
                // which only the match itself can judge. The likelihoods tell the
                // planner these ranges are narrow, so it takes such an index where
                // there is one (per-object tables have one on Soot).
                conds << (d.columnDefs[c].type == FieldType::Number
                              ? QStringLiteral("(%1 = %2 OR likelihood(%1 >= '', 0.001))")
                              : QStringLiteral("(likelihood(%1 > %2 - 1 AND %1 < %2 + 1, 0.001)"
                                               " OR likelihood(%1 >= '', 0.001)"
                                               " OR likelihood(%1 < -2147483648, 0.001)"
                                               " OR likelihood(%1 > 2147483647, 0.001))"))
                             .arg(col, mark);
                break;
            }
        }
        const QString where = conds.isEmpty() ? QStringLiteral("1") : conds.join(QStringLiteral(" AND "));
        candidates = d.fetchWhere(where, params);
    }
    auto matchAt = [&](std::size_t i) {
        const auto r = static_cast<std::size_t>(d.view[i]);
        if (!d.rows.fetched(r))
            d.fetch(r);
        if (!matches(d.rows[r]))
            return false;
        d.pos = static_cast<int>(i);
        d.bof = d.eof = false;
        d.notify();
        return true;
    };
    if (candidates) {
        // Candidates and view both ascend in table order: the first seen one wins.
        for (const int k : *candidates) {
            const std::size_t at = d.view.lowerBound(k);
            if (at < d.view.size() && d.view[at] == k && matchAt(at))
                return true;
        }
    } else {
        for (std::size_t i = 0; i < d.view.size(); ++i)
            if (matchAt(i))
                return true;
    }
    d.moved(before);
    return false;
}

void Table::setIndexName(const QString& indexName)
{
    Impl& d = *d_;
    if (d.indexName.compare(indexName, Qt::CaseInsensitive) == 0)
        return;
    if (!d.active) {
        if (!indexName.isEmpty() && !d.columnDefs.empty())
            d.keyColumnsFor(indexName); // an unknown index is an error at once
        d.indexName = indexName;
        return;
    }
    std::vector<int> key = d.keyColumnsFor(indexName);
    d.checkBrowseMode();
    const long long before = d.currentRowId();
    d.indexName = indexName;
    d.keyColumns = std::move(key);
    d.loaded = false; // another order
    d.readView(before, d.pos);
    d.notify();
}

const QString& Table::indexName() const { return d_->indexName; }

namespace {

// Compares the leading key fields of a row with the given values (converted to the
// fields' types): <0, 0, >0 in index order.
int compareKey(Table::Impl& d, const Row& row, const std::vector<QVariant>& wanted)
{
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const auto c = static_cast<std::size_t>(d.keyColumns[k]);
        const FieldDef& def = d.columnDefs[c];
        if (!row.pending.empty() && row.pending[c])
            d.loadMemo(row, d.keyColumns[k]);
        const int r = dbi::compareValues(comparable(def, row.values[c]), comparable(def, wanted[k]));
        if (r != 0)
            return r;
    }
    return 0;
}

std::vector<QVariant> keyValues(Table::Impl& d, const QVariantList& values)
{
    if (d.keyColumns.empty())
        throw ProgramError(QStringLiteral("Таблица %1 не имеет ключа для поиска").arg(d.table.name()));
    if (values.isEmpty() || values.size() > static_cast<qsizetype>(d.keyColumns.size()))
        throw ProgramError(QStringLiteral("Таблица %1: для поиска по ключу задано значений: %2")
                               .arg(d.table.name())
                               .arg(values.size()));
    std::vector<QVariant> wanted;
    for (qsizetype i = 0; i < values.size(); ++i)
        wanted.push_back(toFieldValue(d.columnDefs[static_cast<std::size_t>(d.keyColumns[static_cast<std::size_t>(i)])],
                                      values[i]));
    return wanted;
}

} // namespace

bool Table::findKey(const QVariantList& keyValues_)
{
    Impl& d = *d_;
    d.requireActive();
    const std::vector<QVariant> wanted = keyValues(d, keyValues_);
    d.checkBrowseMode();
    const long long before = d.currentRowId();
    d.readView(before, d.pos);
    for (std::size_t i = 0; i < d.view.size(); ++i) {
        if (compareKey(d, d.rows[static_cast<std::size_t>(d.view[i])], wanted) == 0) {
            d.pos = static_cast<int>(i);
            d.bof = d.eof = false;
            d.notify();
            return true;
        }
    }
    d.moved(before);
    return false;
}

bool Table::findNearest(const QVariantList& keyValues_)
{
    Impl& d = *d_;
    d.requireActive();
    const std::vector<QVariant> wanted = keyValues(d, keyValues_);
    d.checkBrowseMode();
    d.readView(d.currentRowId(), d.pos);
    if (d.view.empty())
        return false;
    int found = static_cast<int>(d.view.size()) - 1;
    for (std::size_t i = 0; i < d.view.size(); ++i) {
        if (compareKey(d, d.rows[static_cast<std::size_t>(d.view[i])], wanted) >= 0) {
            found = static_cast<int>(i);
            break;
        }
    }
    d.pos = found;
    d.bof = d.eof = false;
    d.notify();
    return true;
}

void Table::setOnFilterRecord(FilterHandler handler) { d_->filter = std::move(handler); }

void Table::setRowScope(const QString& column, ScopeHandler values)
{
    d_->scopeColumn = column;
    d_->scope = std::move(values);
    d_->scopeCached = false;
}

// Switching the filter re-reads the view and moves to its first row.
void Table::setFiltered(bool on)
{
    Impl& d = *d_;
    if (d.filtered == on)
        return;
    if (d.active)
        d.checkBrowseMode();
    d.filtered = on;
    if (!d.active)
        return;
    // A table not looked at since it was opened reads its rows at its first look, the
    // filter then judging the program's state as it is at that look (as a refresh
    // does): filters attached at start cost the start no read of a large table.
    if (!d.viewPending) {
        d.readView(0, 0);
        d.bof = true;
        d.eof = d.view.empty();
    }
    d.notify();
}

bool Table::filtered() const { return d_->filtered; }

int Table::addListener(std::function<void()> listener)
{
    const int id = d_->nextListener++;
    d_->listeners.emplace(id, std::move(listener));
    return id;
}

void Table::removeListener(int id) { d_->listeners.erase(id); }

long long Table::currentRowId() const { return d_->currentRowId(); }

} // namespace kv
