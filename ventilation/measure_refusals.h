// The refusals of the ventilation measures' documents: each names the field to fill in.
#pragma once

#include "data/field_rules.h"
#include "platform/ui/controls.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <QString>

#include <array>
#include <cmath>
#include <utility>

namespace vent {

inline const QString kNotAllGiven = QStringLiteral("Введены не все параметры для расчета");

inline QString notGiven(const kv::Edit& e)
{
    return kNotAllGiven + QStringLiteral("\rНе задано поле «%1»").arg(kv::captionOf(e));
}

// No saving to pay a measure back: the first zero among the days, the hours and the heat
// capacity is named; where none is zero (the heat rounds to nothing), all of them and
// the reduction.
inline QString noSavingSaid(const std::array<std::pair<double, const kv::Edit*>, 3>& figures, const kv::Edit& reduction)
{
    for (const auto& [value, edit] : figures)
        if (value == 0)
            return notGiven(*edit);
    return kNotAllGiven
        + QStringLiteral("\rЭкономия тепла равна 0: проверьте поля «%1», «%2», «%3» и «%4»")
              .arg(kv::captionOf(*figures[0].second), kv::captionOf(*figures[1].second), kv::captionOf(*figures[2].second),
                   kv::captionOf(reduction));
}

// The figures of a ventilation unit as its measure reads them, each refused under its
// own caption by the domain of the ventilation calculation's field it comes from
// (data/field_rules): days of operation whole and within a year, hours within a day,
// an air capacity within its range and above 0 (no unit moves no air).
inline double operatingDays(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const QString caption = kv::captionOf(e);
    return inputs.add(caption, kv::rules::typedValue(QStringLiteral("fo0v"), QStringLiteral("Kr"), caption, e.text()));
}

inline double hoursPerDay(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const QString caption = kv::captionOf(e);
    return inputs.add(caption, kv::rules::typedValue(QStringLiteral("fo0v"), QStringLiteral("Kc"), caption, e.text()));
}

inline double airCapacity(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const QString caption = kv::captionOf(e);
    kv::Limits limits = kv::rules::limits(QStringLiteral("fo0v"), QStringLiteral("Qv"));
    limits.aboveMin = true;
    return inputs.add(caption, kv::inputToFloat(caption, e.text(), limits));
}

} // namespace vent
