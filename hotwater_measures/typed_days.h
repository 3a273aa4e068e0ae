#pragma once
// Days of hot-water use typed in a measure window, refused under the field's caption by
// the domain of the hot-water calculation's own days (data/field_rules): whole and
// within a year, as the calculation that hands them on stores them.

#include "data/field_rules.h"
#include "platform/ui/controls.h"
#include "platform/ui/pending.h"

namespace gvs {

enum class DaysOf { Heating, Summer, Year };

inline double typedDays(const kv::Edit& e, DaysOf days, const QString& caption = QString())
{
    const char* field = days == DaysOf::Heating ? "Ds" : days == DaysOf::Summer ? "Dl" : nullptr;
    const QString shown = caption.isEmpty() ? kv::captionOf(e) : caption;
    if (!field)
        return kv::rules::typedValue(QStringLiteral("gvsd"), QStringLiteral("Kdn"), shown, e.text());
    return kv::rules::typedValue(QStringLiteral("gvso"), QString::fromLatin1(field), shown, e.text());
}

} // namespace gvs
