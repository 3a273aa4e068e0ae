// The refusals of the ventilation measures' documents: each names the field to fill in.
#pragma once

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
// own caption: days of operation a whole number of at most 366, hours a day at most
// 24, an air capacity above 0 (no unit moves no air).
inline double operatingDays(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const double v = inputs.read(kv::captionOf(e), e.text(), kv::Quantity::Amount);
    if (v > 366)
        throw ProgramError(kv::inputRefusal(kv::captionOf(e)) + QStringLiteral(": дней в году не более 366"));
    if (v != std::floor(v))
        throw ProgramError(kv::inputRefusal(kv::captionOf(e)) + QStringLiteral(": число дней должно быть целым"));
    return v;
}

inline double hoursPerDay(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const double v = inputs.read(kv::captionOf(e), e.text(), kv::Quantity::Amount);
    if (v > 24)
        throw ProgramError(kv::inputRefusal(kv::captionOf(e)) + QStringLiteral(": часов в сутках не более 24"));
    return v;
}

inline double airCapacity(kv::CalcInputs& inputs, const kv::Edit& e)
{
    const double v = inputs.read(kv::captionOf(e), e.text(), kv::Quantity::Amount);
    if (v <= 0)
        throw ProgramError(kv::inputRefusal(kv::captionOf(e)) + QStringLiteral(": производительность должна быть больше 0"));
    return v;
}

} // namespace vent
