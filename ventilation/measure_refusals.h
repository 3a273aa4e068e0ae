// The refusals of the ventilation measures' documents: each names the field to fill in.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/pending.h"

#include <QString>

#include <array>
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

} // namespace vent
