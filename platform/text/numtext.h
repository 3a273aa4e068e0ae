#pragma once
#include <QString>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Number text as the user sees it: decimal comma, at most 15 significant digits,
// independent of the machine's locale.
namespace kv {

// Shortest text of v with at most 15 significant digits, decimal comma, no trailing
// zeros, "-0" shown as "0"; below 1e-4 in magnitude (and from 1e15 up) the exponent
// form "6E-5", "1,5E20". A non-finite v has no text: it throws ProgramError with
// notFiniteMessage(), so "INF" or "NAN" never reaches a field, a list or a document.
// Handlers check their results (CalcInputs) before they write anything; this is the
// last guard, never the intended refusal.
QString floatToStr(double v);
QString notFiniteMessage(); // "Расчет не возможен: результат не является конечным числом."

// A typed text as a message quotes it: at most its first 50 characters, "…" after
// a longer one, so a pasted page never fills the message box.
QString quoteInput(const QString& text);

// What a typed number stands for, and so which values no building can have.
enum class Quantity {
    Number,      // finite, not denormal, at most 1E15 in magnitude (15 digits)
    Temperature, // °C, from -273 to 1000
    Amount,      // a load, norm, flow, area, volume, multiplicity, length, count, price or
                 // cost: from 0 to 1E9 (none of them is below zero)
};
// True when v is a value of the quantity (finite, not denormal, within its range).
bool acceptableInput(double v, Quantity q);
// "Значение поля «<caption>» задано не корректно"
QString inputRefusal(const QString& caption);

// The values a field may hold: a range (its lower end excluded where a zero or less
// means nothing), whole numbers only where the field counts.
struct Limits {
    double min = -1e15, max = 1e15;
    bool aboveMin = false; // the lower end itself is refused ("больше 0")
    bool whole = false;
};
// The range of a typed quantity.
Limits quantityLimits(Quantity q);
// True when v is finite, not denormal and within the limits. Inline: the check of an
// archive asks it for every number of every row.
inline bool withinLimits(double v, const Limits& l)
{
    const double a = std::fabs(v);
    // Not finite (NaN fails every comparison) or denormal.
    if (!(a <= std::numeric_limits<double>::max()) || (a < std::numeric_limits<double>::min() && a != 0))
        return false;
    // From 2^52 up every double is whole; below, one conversion tells.
    if (l.whole && a < 4503599627370496.0 && double(static_cast<long long>(v)) != v)
        return false;
    return (l.aboveMin ? v > l.min : v >= l.min) && v <= l.max;
}
// The limits in words: "от 0 до 366", "целое число от 0 до 366", "больше 0 и не
// больше 3".
QString limitsText(const Limits& l);
// The one form in which a value beyond its field's limits is refused, by a window and
// by the check of a stored file alike: "Поле «<caption>» — <shown>, а оно от 0 до 366"
// ("…, а оно — целое число от 0 до 366"). `shown` is the value as the user wrote it
// or as floatToStr shows it; a denormal number is said to be too small. A window's
// message opens with it; a check that names the row first writes it in lower case.
QString limitRefusal(const QString& caption, const QString& shown, double v, const Limits& l);
// The checked conversion of a typed text against limits: empty and not a number are
// refused as inputToFloat refuses them, a value beyond the limits by limitRefusal,
// showing the text as typed.
double inputToFloat(const QString& caption, const QString& text, const Limits& l);

// "Не заполнено поле «<caption>»"
QString emptyInputRefusal(const QString& caption);
// "Поле «<caption>»: '…' не является правильным числом" (with "целым" for a count),
// the typed text quoted by quoteInput.
QString notANumberRefusal(const QString& caption, const QString& text, bool whole);

// The checked conversion of a typed input. An empty text (or only spaces) throws
// emptyInputRefusal(caption); a text that is no number throws
// notANumberRefusal(caption, text, false); a number the quantity cannot be throws
// limitRefusal with the quantity's range. Every refusal names the field.
double inputToFloat(const QString& caption, const QString& text, Quantity q = Quantity::Number);
// The same check of a number already converted (a data-aware field, a stored value).
double checkInput(const QString& caption, double v, Quantity q = Quantity::Number);
// A typed count (of devices, valves, regulators): a whole number as strToInt reads it;
// empty or no whole number refused as inputToFloat refuses, below 0 by
// limitRefusal.
int inputToCount(const QString& caption, const QString& text);

// A stored number text a window shows at opening: the number when the text is one
// and acceptable, otherwise nullopt — the window shows the field empty (or its start
// value) and says so with storedValueRefusal(caption), and opens.
std::optional<double> storedFloat(const QString& text, Quantity q = Quantity::Number);
std::optional<double> storedFloat(const QString& text, const Limits& l);
// "Сохраненное значение поля «<caption>» не может быть использовано и не показано"
QString storedValueRefusal(const QString& caption);
QString intToStr(long long v);

// Parses a number typed with the decimal comma (leading/trailing spaces allowed,
// an exponent "E" allowed). Anything else throws ProgramError naming the text
// (its first 50 characters): "'abc' не является правильным числом".
double strToFloat(const QString& s);
bool tryStrToFloat(const QString& s, double& out);
// Whole numbers: "'1,5' не является правильным целым числом".
int strToInt(const QString& s);
bool tryStrToInt(const QString& s, int& out);

// Rounding to n decimals: x divided by the step 1/10^n, the quotient (80-bit long double)
// brought to the nearest integer with ties to even, multiplied back and stored as a double.
// The two rules differ in the step only.
//  - roundExt: the step is held in extended precision. Used by the object store, the building
//    calculation, the equipment, ventilation and hot-water windows.
//    round1(0.75) = 0.8, round1(2.05) = 2.0, round3(0.0005) = 0.001.
//  - roundDbl: the step is the double nearest 1/10^n, slightly above 1/10^n for n = 1, 2, 3,
//    so a value that looks like a decimal half lies just below it. Used by the measures, the
//    report documents and the audited-year analysis.
//    round1(0.75) = 0.7, round1(1.55) = 1.5, round3(0.0005) = 0.
// A negative n rounds to tens, hundreds … with the exact step 10^-n.
double roundExt(double x, int decimals);
double roundDbl(double x, int decimals);
inline double roundExt1(double x) { return roundExt(x, 1); }
inline double roundExt2(double x) { return roundExt(x, 2); }
inline double roundExt3(double x) { return roundExt(x, 3); }
inline double roundDbl1(double x) { return roundDbl(x, 1); }
inline double roundDbl2(double x) { return roundDbl(x, 2); }
inline double roundDbl3(double x) { return roundDbl(x, 3); }

enum class RoundRule { Extended, Double };
inline double roundBy(RoundRule rule, double x, int decimals)
{
    return rule == RoundRule::Extended ? roundExt(x, decimals) : roundDbl(x, decimals);
}

// Rounding to an integer, halves to even.
long long roundInt(double x);

// The numbers a calculation reads, under the captions the user knows them by. A typed
// number far out of any sensible range (1E-320 as a divisor, 1E308 squared) can give a
// result that is no finite number; such a result is never shown or stored: check()
// throws ProgramError naming the inputs that stand out by their size (those shown
// with an exponent), or all of them when none does.
class CalcInputs {
public:
    double add(const QString& caption, double value); // returns value
    // The number the text holds, added; an empty field or one that is no number is
    // refused naming the caption.
    double read(const QString& caption, const QString& text);
    // inputToFloat(caption, text, q), added: an impossible value is refused at once.
    double read(const QString& caption, const QString& text, Quantity q);
    double check(double result) const;                // returns result when finite
    void check(std::initializer_list<double> results) const;
    QString message() const;

private:
    struct Input {
        QString caption;
        QString text; // as typed, or the number's text
        double value;
    };
    std::vector<Input> inputs_;
};

} // namespace kv
