#include "platform/db/db_impl.h"

#include "platform/text/numtext.h"

#include <cmath>

namespace kv {

namespace {

using dbi::Stmt;

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

bool endsWithDb(const QString& s) { return s.endsWith(QLatin1String(".db"), Qt::CaseInsensitive); }

bool isAliasPath(const QString& s) // ":ZBQ:main.db"
{
    return s.size() > 2 && s.startsWith(QLatin1Char(':')) && s.indexOf(QLatin1Char(':'), 1) > 1;
}

struct Translated {
    QString sql;
    QStringList topWords; // upper-case words outside parentheses, literals and comments
};

// The windows write their SQL in the local SQL dialect: tables are named by
// their files through the alias (FROM ":ZBQ:main.db", or main.db unquoted). Those
// names become the registered table names; everything else passes unchanged.
Translated translate(const QString& in, const Database& db)
{
    Translated t;
    QString& out = t.sql;
    out.reserve(in.size() + 16);
    QString lastWord; // the last significant token, upper case
    int depth = 0;
    const qsizetype n = in.size();
    qsizetype i = 0;
    auto tableName = [&db](const QString& file) { return dbi::quoteIdent(db.tableForFile(file)); };
    while (i < n) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\'')) { // string literal, '' inside
            qsizetype j = i + 1;
            while (j < n) {
                if (in.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && in.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out += in.mid(i, j - i);
            lastWord = QStringLiteral("'");
            i = j;
        } else if (c == QLatin1Char('"')) { // quoted name: a table file or an identifier
            qsizetype j = i + 1;
            QString content;
            while (j < n) {
                if (in.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && in.at(j + 1) == QLatin1Char('"')) {
                        content += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                content += in.at(j++);
            }
            if (isAliasPath(content) || endsWithDb(content))
                out += tableName(content);
            else
                out += in.mid(i, j - i);
            lastWord = QStringLiteral("\"");
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && in.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = in.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            out += in.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && in.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = in.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += in.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isWordChar(in.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(in.at(j)))
                ++j;
            if (j < n && in.at(j) == QLatin1Char(':')) { // :ALIAS:file unquoted
                qsizetype k = j + 1;
                while (k < n && !in.at(k).isSpace() && in.at(k) != QLatin1Char(',') && in.at(k) != QLatin1Char(';')
                       && in.at(k) != QLatin1Char('(') && in.at(k) != QLatin1Char(')'))
                    ++k;
                out += tableName(in.mid(i, k - i));
                lastWord = QStringLiteral("\"");
                i = k;
            } else { // a parameter
                out += in.mid(i, j - i);
                lastWord = QStringLiteral(":");
                i = j;
            }
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(in.at(j)))
                ++j;
            const QString word = in.mid(i, j - i);
            const bool afterTableKeyword = lastWord == QLatin1String("FROM") || lastWord == QLatin1String("JOIN")
                                           || lastWord == QLatin1String("INTO") || lastWord == QLatin1String("UPDATE")
                                           || lastWord == QLatin1String(",");
            if (afterTableKeyword && j + 2 < n && in.at(j) == QLatin1Char('.')
                && in.mid(j + 1, 2).compare(QLatin1String("db"), Qt::CaseInsensitive) == 0
                && (j + 3 >= n || !isWordChar(in.at(j + 3)))) { // main.db unquoted
                out += tableName(in.mid(i, j + 3 - i));
                lastWord = QStringLiteral("\"");
                i = j + 3;
            } else {
                out += word;
                lastWord = word.toUpper();
                if (depth == 0)
                    t.topWords << lastWord;
                i = j;
            }
        } else {
            out += c;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                depth = std::max(0, depth - 1);
            if (!c.isSpace())
                lastWord = QString(c);
            ++i;
        }
    }
    // A trailing ";" would leave an empty second statement behind.
    while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char(';')))
        out.chop(1);
    return t;
}

// A distinct select comes back in the order of its columns: lists filled from one
// rely on that order.
bool needsDistinctOrder(const QStringList& w)
{
    if (w.size() < 2 || w[0] != QLatin1String("SELECT") || w[1] != QLatin1String("DISTINCT"))
        return false;
    for (const QString& x : w)
        if (x == QLatin1String("ORDER") || x == QLatin1String("UNION") || x == QLatin1String("INTERSECT")
            || x == QLatin1String("EXCEPT") || x == QLatin1String("LIMIT"))
            return false;
    return true;
}

double variantFloat(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? 0 : strToFloat(s);
    }
    case QMetaType::QByteArray: {
        const QString s = QString::fromUtf8(v.toByteArray()).trimmed();
        return s.isEmpty() ? 0 : strToFloat(s);
    }
    default:
        return v.toDouble();
    }
}

} // namespace

struct Query::Impl {
    QStringList lines;
    std::map<QString, QVariant> params; // lower-case name without ':'
    bool active = false;
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    int pos = -1;
    bool eof = true;

    void bindAll(Stmt& s) const
    {
        const int count = sqlite3_bind_parameter_count(s.get());
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(s.get(), i);
            if (!raw)
                throw ProgramError(QStringLiteral("В запросе есть параметр без имени"));
            const QString name = QString::fromUtf8(raw + 1);
            const auto it = params.find(name.toLower());
            if (it == params.end())
                throw ProgramError(QStringLiteral("Не задано значение параметра '%1'").arg(name));
            s.bind(i, it->second);
        }
    }

    int columnIndex(const QString& name) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }
};

Query::Query(Database& db)
    : db_(db)
    , d_(std::make_unique<Impl>())
{
}

Query::~Query() = default;

void Query::clearSql()
{
    close();
    d_->lines.clear();
}

void Query::addSql(const QString& line) { d_->lines << line; }

QStringList Query::sqlLines() const { return d_->lines; }

void Query::bind(const QString& name, const QVariant& value)
{
    QString n = name;
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    d_->params[n.toLower()] = value;
}

void Query::open()
{
    close();
    Impl& d = *d_;
    sqlite3* h = db_.handle();
    const Translated t = translate(d.lines.join(QLatin1Char('\n')), db_);
    Stmt s;
    if (needsDistinctOrder(t.topWords)) {
        // Ordered by every column. Most such lists have one column: tried first, so
        // one statement is compiled instead of two.
        try {
            s = Stmt(h, t.sql + QStringLiteral("\nORDER BY 1"));
            if (sqlite3_column_count(s.get()) != 1)
                s = Stmt();
        } catch (const ProgramError&) {
            // Not one column, or not valid at all: said below as before.
        }
        if (!s) {
            s = Stmt(h, t.sql);
            const int n = sqlite3_column_count(s.get());
            if (n > 0) {
                QStringList order;
                for (int i = 1; i <= n; ++i)
                    order << QString::number(i);
                s = Stmt(h, t.sql + QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", ")));
            }
        }
    } else {
        s = Stmt(h, t.sql);
    }
    d.bindAll(s);
    const int n = sqlite3_column_count(s.get());
    QStringList columns;
    for (int i = 0; i < n; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(s.get(), i));
    std::vector<std::vector<QVariant>> rows;
    while (s.step()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(s.column(i));
        rows.push_back(std::move(row));
    }
    d.columns = columns;
    d.rows = std::move(rows);
    d.active = true;
    first();
}

void Query::close()
{
    d_->active = false;
    d_->columns.clear();
    d_->rows.clear();
    d_->pos = -1;
    d_->eof = true;
}

bool Query::active() const { return d_->active; }

int Query::execSql()
{
    close();
    sqlite3* h = db_.handle();
    const Translated t = translate(d_->lines.join(QLatin1Char('\n')), db_);
    const QByteArray utf8 = t.sql.toUtf8();
    int offset = 0;
    int changed = 0;
    while (offset < utf8.size()) {
        Stmt s = dbi::prepareOne(h, utf8, offset);
        if (!s)
            break;
        d_->bindAll(s);
        while (s.step()) {
        }
        changed += sqlite3_changes(h); // the database counts the rows through its update hook
    }
    return changed;
}

void Query::first()
{
    d_->pos = d_->rows.empty() ? -1 : 0;
    d_->eof = d_->rows.empty();
}

void Query::next()
{
    if (d_->pos + 1 < static_cast<int>(d_->rows.size()))
        ++d_->pos;
    else
        d_->eof = true;
}

bool Query::eof() const { return d_->eof; }

int Query::recordCount() const { return static_cast<int>(d_->rows.size()); }

QStringList Query::columns() const { return d_->columns; }

QVariant Query::value(const QString& column) const
{
    if (!d_->active)
        throw ProgramError(QStringLiteral("Запрос не открыт"));
    const int i = d_->columnIndex(column);
    if (i < 0)
        throw ProgramError(QStringLiteral("Поле '%1' не найдено в запросе").arg(column));
    return value(i);
}

QVariant Query::value(int column) const
{
    if (!d_->active)
        throw ProgramError(QStringLiteral("Запрос не открыт"));
    if (column < 0 || column >= d_->columns.size())
        throw ProgramError(QStringLiteral("В запросе нет поля номер %1").arg(column));
    if (d_->pos < 0)
        return QVariant();
    return d_->rows[static_cast<std::size_t>(d_->pos)][static_cast<std::size_t>(column)];
}

double Query::asFloat(const QString& column) const { return variantFloat(value(column)); }

int Query::asInteger(const QString& column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return static_cast<int>(v.toLongLong());
    case QMetaType::Double: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || x >= 2147483647.5 || x < -2147483648.5)
            throw ProgramError(QStringLiteral("Значение поля %1 (%2) не помещается в целое число").arg(column, floatToStr(x)));
        return static_cast<int>(roundInt(x));
    }
    default: {
        const QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        return s.trimmed().isEmpty() ? 0 : strToInt(s.trimmed());
    }
    }
}

QString Query::asString(const QString& column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return floatToStr(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace kv
