#pragma once
// Normative physical wear of a building from its capital group and its age: the
// yearly wear starts at 100·c % and grows by 3.6 % every five years.
#include <optional>

namespace fiz {

// The wear-rate coefficient c of capital group 1 … 4; none for another group.
std::optional<double> wearRate(int group);

// W = 500·c·(1.036^(T/5) − 1) / ln 1.036, %, unrounded, for T years; computed in
// extended precision. Never above 100 %: a greater W (or one too large for a number)
// gives 100.
double physicalWear(double rate, double years);

} // namespace fiz
