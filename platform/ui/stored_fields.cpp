#include "platform/ui/stored_fields.h"

#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/ui/form.h"
#include "platform/ui/holding.h"

namespace kv {

namespace {

bool missing(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

StoredFields::StoredFields(Form& window, std::vector<StoredField> fields)
    : holding_(window.holding())
    , fields_(std::move(fields))
    , saved_(window, [this] { return held(); })
    , base_(fields_.size())
{
    holding_.add(this);
}

StoredFields::~StoredFields() { holding_.remove(this); }

QStringList StoredFields::held() const
{
    QStringList out;
    for (const StoredField& f : fields_)
        out << (f.control ? f.control->heldValue().value_or(QString()) : QString());
    return out;
}

std::size_t StoredFields::indexOf(const Control* control, const QString& table) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == control && (table.isEmpty() || fields_[i].table.compare(table, Qt::CaseInsensitive) == 0))
            return i;
    return fields_.size();
}

void StoredFields::remember(const Read& stored)
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        base_[i] = fields_[i].table.isEmpty() ? QVariant() : stored(fields_[i]);
    saved_.mark();
}

void StoredFields::forget()
{
    saved_.forget();
}

bool StoredFields::typed(std::size_t i) const
{
    return saved_.changed(int(i));
}

bool StoredFields::changed() const
{
    return saved_.changed();
}

void StoredFields::markShown(std::size_t i)
{
    saved_.mark(int(i));
}

void StoredFields::markStored(std::size_t i, const QVariant& value)
{
    if (i >= fields_.size())
        return;
    base_[i] = value;
    saved_.mark(int(i));
}

bool StoredFields::toStore(std::size_t i, const QVariant& value) const
{
    return i < fields_.size() && (typed(i) || !same(value, base_[i]));
}

std::vector<std::size_t> StoredFields::follow(const Read& stored,
                                              const std::function<void(std::size_t, const QVariant&)>& show)
{
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].table.isEmpty())
            continue;
        const QVariant now = stored(fields_[i]);
        if (same(now, base_[i]))
            continue;
        base_[i] = now;
        // What was typed here stands: this window's save is the later one.
        if (typed(i))
            continue;
        show(i, now);
        saved_.mark(int(i));
        shown.push_back(i);
    }
    return shown;
}

bool StoredFields::same(const QVariant& a, const QVariant& b)
{
    if (missing(a) || missing(b))
        return missing(a) && missing(b);
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

QString StoredFields::text(const QVariant& stored)
{
    if (missing(stored))
        return QString();
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float)
        return floatToStr(stored.toDouble());
    return stored.toString();
}

} // namespace kv
