#include "platform/db/db_impl.h"

#include "platform/text/numtext.h"

#include <cmath>

namespace kv {

namespace {

constexpr long long kSmallMin = kSmallIntMin;
constexpr long long kSmallMax = kSmallIntMax;

} // namespace

Field::Field(Table& table, const FieldDef& def, int column)
    : table_(table)
    , def_(def)
    , column_(column)
{
}

bool Field::isNull() const
{
    const Row* row = table_.d_->readRow();
    if (!row || column_ >= static_cast<int>(row->values.size()))
        return true;
    const auto c = static_cast<std::size_t>(column_);
    if (!row->pending.empty() && row->pending[c])
        return false; // a memo not fetched yet is known to hold something
    return !row->values[c].isValid();
}

QVariant Field::value() const { return table_.d_->value(column_); }

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (def_.type) {
    case FieldType::SmallInt:
    case FieldType::Number:
        return v.toDouble();
    case FieldType::Text: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? 0 : strToFloat(s);
    }
    case FieldType::Memo: {
        const QString s = QString::fromUtf8(v.toByteArray()).trimmed();
        return s.isEmpty() ? 0 : strToFloat(s);
    }
    }
    return 0;
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (def_.type) {
    case FieldType::SmallInt:
        return v.toInt();
    case FieldType::Number: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || x >= 2147483647.5 || x < -2147483648.5)
            throw ProgramError(QStringLiteral("Значение поля %1 (%2) не помещается в целое число").arg(def_.name, floatToStr(x)));
        return static_cast<int>(roundInt(x));
    }
    case FieldType::Text: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? 0 : strToInt(s);
    }
    case FieldType::Memo: {
        const QString s = QString::fromUtf8(v.toByteArray()).trimmed();
        return s.isEmpty() ? 0 : strToInt(s);
    }
    }
    return 0;
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QString();
    switch (def_.type) {
    case FieldType::SmallInt:
        return QString::number(v.toInt());
    case FieldType::Number:
        return floatToStr(v.toDouble());
    case FieldType::Text:
        return v.toString();
    case FieldType::Memo:
        return QString::fromUtf8(v.toByteArray());
    }
    return QString();
}

QByteArray Field::asBytes() const
{
    if (def_.type == FieldType::Memo)
        return value().toByteArray();
    return asString().toUtf8();
}

namespace {

void checkFinite(const FieldDef& def, double v)
{
    if (!std::isfinite(v))
        throw ProgramError(QStringLiteral("Недопустимое значение поля %1").arg(def.name));
}

[[noreturn]] void outOfRange(const FieldDef& def, const QString& shown)
{
    throw ProgramError(QStringLiteral("Значение %1 вне допустимого диапазона поля %2 (от %3 до %4)")
                           .arg(shown, def.name)
                           .arg(kSmallMin)
                           .arg(kSmallMax));
}

int checkedSmall(const FieldDef& def, long long v)
{
    if (v < kSmallMin || v > kSmallMax)
        outOfRange(def, QString::number(v));
    return static_cast<int>(v);
}

} // namespace

void Field::setFloat(double v)
{
    table_.d_->checkEditing();
    checkFinite(def_, v);
    switch (def_.type) {
    case FieldType::SmallInt:
        if (std::fabs(v) > 1e9)
            outOfRange(def_, floatToStr(v));
        table_.d_->set(column_, checkedSmall(def_, roundInt(v)));
        break;
    case FieldType::Number:
        table_.d_->set(column_, v);
        break;
    case FieldType::Text:
        setString(floatToStr(v));
        break;
    case FieldType::Memo:
        setBytes(floatToStr(v).toUtf8());
        break;
    }
}

void Field::setInteger(int v)
{
    table_.d_->checkEditing();
    switch (def_.type) {
    case FieldType::SmallInt:
        table_.d_->set(column_, checkedSmall(def_, v));
        break;
    case FieldType::Number:
        table_.d_->set(column_, static_cast<double>(v));
        break;
    case FieldType::Text:
        setString(QString::number(v));
        break;
    case FieldType::Memo:
        setBytes(QByteArray::number(v));
        break;
    }
}

void Field::setString(const QString& s)
{
    table_.d_->checkEditing();
    switch (def_.type) {
    case FieldType::SmallInt:
        if (s.trimmed().isEmpty())
            table_.d_->set(column_, QVariant());
        else
            table_.d_->set(column_, checkedSmall(def_, strToInt(s.trimmed())));
        break;
    case FieldType::Number:
        if (s.trimmed().isEmpty()) {
            table_.d_->set(column_, QVariant());
        } else {
            const double v = strToFloat(s);
            checkFinite(def_, v);
            table_.d_->set(column_, v);
        }
        break;
    case FieldType::Text:
        // An empty text is stored as an empty (null) field.
        table_.d_->set(column_, s.isEmpty() ? QVariant() : QVariant(cutToChars(s, def_.size)));
        break;
    case FieldType::Memo:
        setBytes(s.toUtf8());
        break;
    }
}

void Field::setValue(const QVariant& v)
{
    table_.d_->checkEditing();
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        setString(v.toString());
        return;
    case QMetaType::QByteArray:
        setBytes(v.toByteArray());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        setFloat(v.toDouble());
        return;
    case QMetaType::Bool:
        setInteger(v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const long long x = v.toLongLong();
        if (def_.type == FieldType::SmallInt)
            table_.d_->set(column_, checkedSmall(def_, x));
        else if (def_.type == FieldType::Number)
            table_.d_->set(column_, static_cast<double>(x));
        else
            setString(QString::number(x));
        return;
    }
    default:
        setString(v.toString());
        return;
    }
}

void Field::setBytes(const QByteArray& b)
{
    table_.d_->checkEditing();
    if (def_.type == FieldType::Memo)
        table_.d_->set(column_, b.isEmpty() ? QVariant() : QVariant(b));
    else
        setString(QString::fromUtf8(b));
}

void Field::clear()
{
    table_.d_->set(column_, QVariant());
}

} // namespace kv
