#include "platform/text/numtext.h"

#include "platform/text/program_error.h"

#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

// The rounding below relies on the x87 80-bit format: a 64-bit significand holds the
// exact product of a double and a power of ten up to 10^3, and fmal gives the rest.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");

namespace kv {

namespace {

constexpr int kDigits = 15;

QString fromLatin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Powers of ten exactly representable in long double (5^27 < 2^63).
constexpr int kMaxExactPow10 = 27;
long double pow10l(int n)
{
    long double r = 1.0L;
    for (int i = 0; i < n; ++i)
        r *= 10.0L;
    return r;
}

bool isSpace(QChar c) { return c == QLatin1Char(' '); }

QString trimSpaces(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Parses [sign] digits [',' digits] [('E'|'e') [sign] digits] with at least one mantissa
// digit; returns false for anything else, including a number too large for a double.
bool parseFloat(const QString& text, double& out)
{
    const QString s = trimSpaces(text);
    std::string c;
    c.reserve(size_t(s.size()));
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int mantissaDigits = 0;
    long long firstSignificant = 0; // decimal position of the leading digit relative to the point
    bool seenNonZero = false;
    int intDigits = 0;
    bool inFraction = false;
    int fracPos = 0;
    for (; i < n; ++i) {
        const QChar ch = s[i];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            c.push_back(char(ch.unicode()));
            ++mantissaDigits;
            if (inFraction)
                ++fracPos;
            else
                ++intDigits;
            if (!seenNonZero && ch != QLatin1Char('0')) {
                seenNonZero = true;
                firstSignificant = inFraction ? -fracPos : intDigits;
            }
        } else if (ch == QLatin1Char(',') && !inFraction) {
            inFraction = true;
            c.push_back('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (!seenNonZero)
        firstSignificant = 0;
    long long exponent = 0;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        c.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            expNegative = s[i] == QLatin1Char('-');
            c.push_back(expNegative ? '-' : '+');
            ++i;
        }
        int expDigits = 0;
        for (; i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
            c.push_back(char(s[i].unicode()));
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - '0');
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    double v = 0;
    const auto res = std::from_chars(c.data(), c.data() + c.size(), v);
    if (res.ptr != c.data() + c.size())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is not a number.
        if (firstSignificant + exponent > 0)
            return false;
        v = 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

bool parseInt(const QString& text, int& out)
{
    const QString s = trimSpaces(text);
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        negative = s[0] == QLatin1Char('-');
        ++i;
    }
    if (i == s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        v = v * 10 + (ch.unicode() - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    out = int(v);
    return true;
}

} // namespace

QString floatToStr(double v)
{
    if (!std::isfinite(v))
        throw ProgramError(notFiniteMessage());
    if (v == 0.0)
        return QStringLiteral("0");

    // Fifteen significant digits, correctly rounded, without the C locale's say.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kDigits - 1);
    const std::string sci(buf, res.ptr);
    // sci = [-]d.dddddddddddddde[+-]XX
    const size_t ePos = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t k = negative ? 1 : 0; k < ePos; ++k)
        if (sci[k] != '.')
            digits.push_back(sci[k]);
    const int exp10 = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (negative)
        out.push_back('-');
    if (exp10 < -4 || exp10 >= kDigits) {
        // Exponent form: "6E-5", "1,5E20".
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back(',');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out += std::to_string(exp10);
    } else if (exp10 < 0) {
        out += "0,";
        out.append(size_t(-exp10 - 1), '0');
        out += digits;
    } else {
        const size_t intLen = size_t(exp10) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            out.append(digits, 0, intLen);
            out.push_back(',');
            out.append(digits, intLen, std::string::npos);
        }
    }
    return fromLatin(out);
}

QString notFiniteMessage()
{
    return QStringLiteral("Расчет не возможен: результат не является конечным числом.");
}

QString quoteInput(const QString& text)
{
    constexpr qsizetype kQuoted = 50;
    if (text.size() <= kQuoted)
        return text;
    // Never split a surrogate pair at the cut.
    qsizetype n = kQuoted;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n) + QChar(0x2026);
}

bool acceptableInput(double v, Quantity q) { return withinLimits(v, quantityLimits(q)); }

QString inputRefusal(const QString& caption)
{
    return QStringLiteral("Значение поля «%1» задано не корректно").arg(caption);
}

Limits quantityLimits(Quantity q)
{
    switch (q) {
    case Quantity::Temperature:
        return {-273.0, 1000.0};
    case Quantity::Amount:
        return {0.0, 1e9};
    case Quantity::Number:
        break;
    }
    return {-1e15, 1e15};
}

QString limitsText(const Limits& l)
{
    const QString lo = floatToStr(l.min), hi = floatToStr(l.max);
    const QString range = l.aboveMin ? QStringLiteral("больше %1 и не больше %2").arg(lo, hi)
                                     : QStringLiteral("от %1 до %2").arg(lo, hi);
    return l.whole ? QStringLiteral("целое число ") + range : range;
}

QString limitRefusal(const QString& caption, const QString& shown, double v, const Limits& l)
{
    // "а оно — целое число от …" reads as one phrase; a range alone follows "а оно".
    const QString limits = (l.whole ? QStringLiteral("а оно — ") : QStringLiteral("а оно ")) + limitsText(l);
    if (std::isfinite(v) && std::fpclassify(v) == FP_SUBNORMAL)
        return QStringLiteral("Поле «%1» — %2: число меньше 1E-307 по модулю, %3").arg(caption, quoteInput(shown), limits);
    return QStringLiteral("Поле «%1» — %2, %3").arg(caption, quoteInput(shown), limits);
}

double inputToFloat(const QString& caption, const QString& text, const Limits& l)
{
    if (text.trimmed().isEmpty())
        throw ProgramError(emptyInputRefusal(caption));
    double v = 0;
    // Read as every typed number is read: a whole field's fraction is refused by its
    // limits, which say it is whole.
    if (!parseFloat(text, v))
        throw ProgramError(notANumberRefusal(caption, text, false));
    if (!withinLimits(v, l))
        throw ProgramError(limitRefusal(caption, trimSpaces(text), v, l));
    return v;
}

QString emptyInputRefusal(const QString& caption)
{
    return QStringLiteral("Не заполнено поле «%1»").arg(caption);
}

QString notANumberRefusal(const QString& caption, const QString& text, bool whole)
{
    return QStringLiteral("Поле «%1»: '%2' не является правильным %3числом")
        .arg(caption, quoteInput(text), whole ? QStringLiteral("целым ") : QString());
}

double inputToFloat(const QString& caption, const QString& text, Quantity q)
{
    if (text.trimmed().isEmpty())
        throw ProgramError(emptyInputRefusal(caption));
    double v = 0;
    if (!parseFloat(text, v))
        throw ProgramError(notANumberRefusal(caption, text, false));
    if (!acceptableInput(v, q))
        throw ProgramError(limitRefusal(caption, trimSpaces(text), v, quantityLimits(q)));
    return v;
}

double checkInput(const QString& caption, double v, Quantity q)
{
    if (!acceptableInput(v, q))
        throw ProgramError(std::isfinite(v) ? limitRefusal(caption, floatToStr(v), v, quantityLimits(q)) : inputRefusal(caption));
    return v;
}

int inputToCount(const QString& caption, const QString& text)
{
    if (text.trimmed().isEmpty())
        throw ProgramError(emptyInputRefusal(caption));
    int n = 0;
    if (!parseInt(text, n))
        throw ProgramError(notANumberRefusal(caption, text, true));
    if (n < 0)
        throw ProgramError(limitRefusal(caption, trimSpaces(text), n, {0, 2147483647.0, false, true}));
    return n;
}

std::optional<double> storedFloat(const QString& text, Quantity q)
{
    double v = 0;
    if (!parseFloat(text, v) || !acceptableInput(v, q))
        return std::nullopt;
    return v;
}

std::optional<double> storedFloat(const QString& text, const Limits& l)
{
    double v = 0;
    if (!parseFloat(text, v) || !withinLimits(v, l))
        return std::nullopt;
    return v;
}

QString storedValueRefusal(const QString& caption)
{
    return QStringLiteral("Сохраненное значение поля «%1» не может быть использовано и не показано").arg(caption);
}

QString intToStr(long long v) { return QString::number(v); }

double strToFloat(const QString& s)
{
    double v = 0;
    if (!parseFloat(s, v))
        throw ProgramError(QStringLiteral("'%1' не является правильным числом").arg(quoteInput(s)));
    return v;
}

bool tryStrToFloat(const QString& s, double& out) { return parseFloat(s, out); }

int strToInt(const QString& s)
{
    int v = 0;
    if (!parseInt(s, v))
        throw ProgramError(QStringLiteral("'%1' не является правильным целым числом").arg(quoteInput(s)));
    return v;
}

bool tryStrToInt(const QString& s, int& out) { return parseInt(s, out); }

// Rounding to n decimals. Two rules are in use, told apart only by how the step is held:
// the building and equipment calculations keep 1/10^n in extended precision, the measures,
// reports and audited-year analysis take the double nearest 1/10^n. In both the quotient
// x / step is formed in 80-bit long double, brought to the nearest integer with ties to
// even, multiplied back by the step and stored as a double. Nothing else is decided here:
// whether a value that looks like a decimal half goes up or down follows from those steps.
namespace {

double roundWithStep(double x, long double step)
{
    if (!std::isfinite(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    const long double q = static_cast<long double>(x) / step;
    if (!(std::fabs(q) < 9223372036854775808.0L)) // the double is coarser than the step already
        return x;
    const long double n = std::nearbyintl(q); // round-to-nearest mode: ties to even
    const double r = static_cast<double>(n * step);
    return r == 0.0 ? 0.0 : r;
}

} // namespace

double roundExt(double x, int decimals)
{
    if (decimals < 0)
        return roundWithStep(x, pow10l(std::min(-decimals, kMaxExactPow10)));
    if (decimals > kMaxExactPow10)
        return x;
    return roundWithStep(x, 1.0L / pow10l(decimals));
}

double roundDbl(double x, int decimals)
{
    if (decimals < 0)
        return roundWithStep(x, pow10l(std::min(-decimals, kMaxExactPow10)));
    if (decimals > kMaxExactPow10)
        return x;
    const double step = 1.0 / static_cast<double>(pow10l(decimals)); // nearest double
    return roundWithStep(x, static_cast<long double>(step));
}

long long roundInt(double x)
{
    if (!(std::fabs(x) < 9223372036854775808.0))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    const double a = std::fabs(x);
    const double fl = std::floor(a);
    const double frac = a - fl; // exact for a non-negative value
    long long r = static_cast<long long>(fl);
    if (frac > 0.5 || (frac == 0.5 && (r & 1) != 0))
        ++r;
    return x < 0 ? -r : r;
}

double CalcInputs::add(const QString& caption, double value)
{
    // A non-finite input has no number text; the message still names it.
    const QString text = std::isfinite(value) ? floatToStr(value)
                         : std::isnan(value)  ? QStringLiteral("не число")
                         : value > 0          ? QStringLiteral("+бесконечность")
                                              : QStringLiteral("-бесконечность");
    inputs_.push_back({caption, text, value});
    return value;
}

double CalcInputs::read(const QString& caption, const QString& text)
{
    // A field left empty or holding no number is refused by its caption, so the user
    // knows which field to mend.
    if (text.trimmed().isEmpty())
        throw ProgramError(emptyInputRefusal(caption));
    double value = 0;
    if (!parseFloat(text, value))
        throw ProgramError(notANumberRefusal(caption, text, false));
    inputs_.push_back({caption, text.trimmed(), value});
    return value;
}

double CalcInputs::read(const QString& caption, const QString& text, Quantity q)
{
    const double value = inputToFloat(caption, text, q);
    inputs_.push_back({caption, text.trimmed(), value});
    return value;
}

double CalcInputs::check(double result) const
{
    if (!std::isfinite(result))
        throw ProgramError(message());
    return result;
}

void CalcInputs::check(std::initializer_list<double> results) const
{
    for (double r : results)
        check(r);
}

QString CalcInputs::message() const
{
    QStringList all, outstanding;
    for (const auto& [caption, text, value] : inputs_) {
        const QString item = QStringLiteral("%1 = %2").arg(caption, quoteInput(text));
        all << item;
        const double a = std::fabs(value);
        if (!std::isfinite(value) || a >= 1e15 || (a != 0 && a < 1e-4))
            outstanding << item;
    }
    const QStringList& named = outstanding.isEmpty() ? all : outstanding;
    QString text = notFiniteMessage();
    if (!named.isEmpty())
        text += QStringLiteral("\rПроверьте значения: ") + named.join(QStringLiteral("; "));
    return text;
}

} // namespace kv
