#pragma once
#include <QString>

// Number text as the user sees it: decimal comma, at most 15 significant digits,
// independent of the machine's locale.
namespace kv {

// Shortest text of v with at most 15 significant digits, decimal comma, no trailing
// zeros, "-0" shown as "0"; below 1e-4 in magnitude (and from 1e15 up) the exponent
// form "6E-5", "1,5E20".
QString floatToStr(double v);
QString intToStr(long long v);

// Parses a number typed with the decimal comma (leading/trailing spaces allowed,
// an exponent "E" allowed). Anything else throws ProgramError naming the text:
// "'abc' не является правильным числом".
double strToFloat(const QString& s);
bool tryStrToFloat(const QString& s, double& out);
// Whole numbers: "'1,5' не является правильным целым числом".
int strToInt(const QString& s);
bool tryStrToInt(const QString& s, int& out);

// Rounding to n decimals, as dividing by the double nearest 10^-n in 80-bit long double
// and rounding half to even behaves: a double just above or below a decimal half goes to
// its side (round3(0.0005) = 0.001, round1(2.05) = 2.0, round3(0.2025) = 0.203), an exact
// half goes towards zero for n = 1..5 (round1(0.75) = 0.7, round2(0.125) = 0.12) and to
// even for n = 0. The result is the double nearest the rounded decimal (see numtext.cpp).
double roundTo(double x, int decimals);
inline double round1(double x) { return roundTo(x, 1); }
inline double round2(double x) { return roundTo(x, 2); }
inline double round3(double x) { return roundTo(x, 3); }
// Rounding to an integer, halves to even (Round of the original platform).
long long roundInt(double x);

} // namespace kv
