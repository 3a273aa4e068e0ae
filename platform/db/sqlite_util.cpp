#include "platform/db/sqlite_util.h"

#include "platform/db/db.h"

#include <QDir>
#include <cstring>

namespace kv {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace kv

namespace kv::dbi {

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Code-point order (UTF-16 code units misplace characters beyond the BMP).
char32_t codePointAt(QStringView s, qsizetype& i)
{
    const QChar c = s.at(i++);
    if (c.isHighSurrogate() && i < s.size() && s.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(i++));
    return c.unicode();
}

int compareCodePoints(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = codePointAt(a, i), cb = codePointAt(b, j);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

int typeClass(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (isNumber(v))
        return 1;
    if (v.typeId() == QMetaType::QByteArray)
        return 3;
    return 2;
}

} // namespace

int kvCompare(QStringView a, QStringView b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return sign(folded);
    return compareCodePoints(a, b);
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const int ca = typeClass(a), cb = typeClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return sign(x.compare(y));
    }
    default:
        return kvCompare(a.toString(), b.toString());
    }
}

QString quoteIdent(const QString& name)
{
    QString s;
    s.reserve(name.size() + 2);
    s += QLatin1Char('"');
    if (name.contains(QLatin1Char('"'))) {
        QString inner = name;
        s += inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    } else {
        s += name;
    }
    s += QLatin1Char('"');
    return s;
}

QString errorMessage(sqlite3* db, int code, const QString& file)
{
    QString path = file;
    if (path.isEmpty() && db) {
        const char* name = sqlite3_db_filename(db, "main");
        path = name ? QString::fromUtf8(name) : QString();
    }
    path = QDir::toNativeSeparators(path);
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("База данных %1 открыта только для чтения, изменения не сохраняются.\r"
                              "Разрешите запись в файл базы данных и его папку и запустите программу заново")
            .arg(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("База данных %1 занята другой программой.\r"
                              "Закройте программу, которая ее использует, и повторите действие")
            .arg(path);
    case SQLITE_FULL:
        return QStringLiteral("Нет места на диске для записи базы данных %1.\r"
                              "Освободите место на диске и повторите действие")
            .arg(path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("База данных %1 повреждена.\rВосстановите ее из архива").arg(path);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Не удается открыть файл базы данных %1.\r"
                              "Проверьте, что файл и его папка существуют и доступны для записи")
            .arg(path);
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка чтения или записи файла базы данных %1.\r"
                              "Проверьте диск и повторите действие")
            .arg(path);
    case SQLITE_NOMEM:
        return QStringLiteral("Недостаточно памяти для работы с базой данных %1").arg(path);
    default:
        // A statement the program itself got wrong: SQLite's own text helps the developer.
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    }
}

void throwSqlite(sqlite3* db, const QString& context)
{
    const QString msg = errorMessage(db, db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
    if (context.isEmpty())
        throw ProgramError(msg);
    throw ProgramError(context + QLatin1String(": ") + msg);
}

Stmt::Stmt(sqlite3* db, const QString& sql)
    : db_(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st_, nullptr) != SQLITE_OK) {
        st_ = nullptr;
        throwSqlite(db);
    }
    statementPrepared(db, st_);
}

Stmt::~Stmt()
{
    if (st_)
        sqlite3_finalize(st_);
}

Stmt& Stmt::operator=(Stmt&& o) noexcept
{
    if (this != &o) {
        if (st_)
            sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        o.st_ = nullptr;
    }
    return *this;
}

void Stmt::bind(int index, const QVariant& v)
{
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st_, index, v.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(st_, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(st_, index, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throwSqlite(db_);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqlite(db_);
}

void Stmt::reset()
{
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

QVariant Stmt::column(int i) const
{
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st_, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st_, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st_, i)));
    }
    default:
        return QVariant();
    }
}

Stmt prepareOne(sqlite3* db, const QByteArray& sql, int& offset)
{
    Stmt s;
    while (offset < sql.size()) {
        const char* start = sql.constData() + offset;
        const char* tail = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, start, static_cast<int>(sql.size() - offset), &st, &tail) != SQLITE_OK)
            throwSqlite(db);
        offset = tail ? static_cast<int>(tail - sql.constData()) : static_cast<int>(sql.size());
        if (st) {
            statementPrepared(db, st);
            return Stmt::adopt(db, st);
        }
    }
    return s;
}

} // namespace kv::dbi
