/*
 * Tests the program's number text: two decimal rounding rules, halves to even for whole numbers,
 * integer rounding, the shown form of a double (comma separator, at most 15 significant digits, E
 * notation at the extremes), parsing of typed text, and checks of input against a quantity's or a
 * field's limits. Every refusal is a ProgramError whose message() is compared word for word, so
 * changing a message wording breaks these tests. Two tests draw thousands of values from
 * fixed-seed generators and compare them with std::to_chars and std::from_chars as the reference.
 */
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace kv;

namespace {

// One rounding case: the input, the number of decimals and the result; each case is also checked
// negated, so both rules must be symmetric about zero.
struct RoundCase {
    double x;
    int decimals;
    double expected;
};

// The two rounding rules differ only in how the step 1/10^n is held, which decides where
// values that look like a decimal half go.
TEST(Rounding, ExtendedStep)
{
    // Cases that split the two rules: 0.75, 22.75, 0.375, 1.55, 0.45 and 3.85 go up here but down
    // under the double step, and 0.0005 gives 0.001 here but 0. Cases such as 12.25, 0.125 and
    // 2.05 round down under both rules.
    const RoundCase cases[] = {
        {0.75, 1, 0.8},       {22.75, 1, 22.8},     {246.75, 1, 246.8},  {0.375, 2, 0.38},
        {12.25, 1, 12.2},     {2756.25, 1, 2756.2}, {0.125, 2, 0.12},    {0.0005, 3, 0.001},
        {1.55, 1, 1.6},       {0.45, 1, 0.5},       {3.85, 1, 3.9},      {2.05, 1, 2.0},
        {1.2345678, 3, 1.235}, {99.96, 1, 100.0},   {0.04, 1, 0.0},      {123.456, 0, 123.0},
        {17.0, 3, 17.0},      {1e300, 3, 1e300},    {3.14159, 5, 3.14159},
    };
    for (const auto& c : cases) {
        // Results are compared through floatToStr, so they only need to agree to the shown 15
        // significant digits, not bit for bit.
        EXPECT_EQ(floatToStr(roundExt(c.x, c.decimals)), floatToStr(c.expected)) << c.x << " to " << c.decimals;
        EXPECT_EQ(floatToStr(roundExt(-c.x, c.decimals)), floatToStr(-c.expected)) << -c.x << " to " << c.decimals;
    }
    // The fixed-decimal shortcuts must give exactly the same double as the general function.
    EXPECT_EQ(roundExt1(0.75), 0.8);
    EXPECT_EQ(roundExt2(0.375), 0.38);
    EXPECT_EQ(roundExt3(0.0005), 0.001);
}

TEST(Rounding, DoubleStep)
{
    const RoundCase cases[] = {
        {0.75, 1, 0.7},       {22.75, 1, 22.7},     {0.375, 2, 0.37},    {12.25, 1, 12.2},
        {2756.25, 1, 2756.2}, {0.125, 2, 0.12},     {0.0005, 3, 0.0},    {1.55, 1, 1.5},
        {0.45, 1, 0.4},       {3.85, 1, 3.8},       {2.05, 1, 2.0},
        {1.2345678, 3, 1.235}, {99.96, 1, 100.0},   {0.04, 1, 0.0},      {123.456, 0, 123.0},
        {17.0, 3, 17.0},      {1e300, 3, 1e300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floatToStr(roundDbl(c.x, c.decimals)), floatToStr(c.expected)) << c.x << " to " << c.decimals;
        EXPECT_EQ(floatToStr(roundDbl(-c.x, c.decimals)), floatToStr(-c.expected)) << -c.x << " to " << c.decimals;
    }
    // The product 7 × 0.1 (double step) is the double just above 0.7; it shows as 0,7.
    EXPECT_DOUBLE_EQ(roundDbl1(0.75), 0.7);
    // EXPECT_DOUBLE_EQ allows a few ulps, because the double-step result is a product that need
    // not be the double nearest the decimal.
    EXPECT_DOUBLE_EQ(roundDbl2(0.375), 0.37);
    // Under the double step 0.0005 to three decimals falls to 0, unlike 0.001 in the extended
    // test.
    EXPECT_EQ(roundDbl3(0.0005), 0.0);
    // roundBy chooses the rule from RoundRule; the same input 0.75 gives 0.7 or 0.8 depending on
    // the rule.
    EXPECT_DOUBLE_EQ(roundBy(RoundRule::Double, 0.75, 1), 0.7);
    EXPECT_EQ(roundBy(RoundRule::Extended, 0.75, 1), 0.8);
}

TEST(Rounding, WholeNumbersHalvesToEven)
{
    // With zero decimals both rules send an exact half to the even neighbour (0.5 to 0, 2.5 to 2,
    // 3.5 to 4). The values one ulp either side of 2.5 show that only an exact half counts as a
    // tie.
    const RoundCase cases[] = {{0.5, 0, 0.0}, {1.5, 0, 2.0}, {2.5, 0, 2.0}, {3.5, 0, 4.0},
                               {2.4999999999999996, 0, 2.0}, {2.5000000000000004, 0, 3.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundExt(c.x, c.decimals), c.expected) << c.x;
        EXPECT_EQ(roundExt(-c.x, c.decimals), -c.expected) << -c.x;
        EXPECT_EQ(roundDbl(c.x, c.decimals), c.expected) << c.x;
    }
}

TEST(Rounding, ZeroAndSpecialValues)
{
    // Both functions have the same signature, so they are looped over as plain function pointers.
    for (auto round : {roundExt, roundDbl}) {
        // A negative value that rounds to zero must give +0, so that it is shown as 0 and not as
        // -0.
        EXPECT_FALSE(std::signbit(round(-0.04, 1))) << "a rounded-away negative shows as 0";
        EXPECT_FALSE(std::signbit(round(-0.0, 2)));
        EXPECT_TRUE(std::isnan(round(std::nan(""), 1)));
        EXPECT_EQ(round(INFINITY, 1), INFINITY);
        // Negative decimals round to tens or hundreds, and 1250 to hundreds gives 1200: an exact
        // half goes to even here too.
        EXPECT_EQ(round(1234.0, -2), 1200.0);
        EXPECT_EQ(round(1250.0, -2), 1200.0);
    }
}

TEST(Rounding, ExtendedAgreesWithDecimalRoundingAwayFromHalves)
{
    // Away from a decimal half the result is the double nearest the correctly rounded
    // decimal (quotients below 1e9 steps, where the extended step's error is far below
    // the margin skipped).
    std::mt19937_64 gen(12345);
    // |x| stays below 1e4 and n is at most 4, so x·10^n stays below 1e8, inside the 1e9 bound the
    // comment above sets.
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-6, 4);
    std::uniform_int_distribution<int> dec(0, 4);
    for (int i = 0; i < 5000; ++i) {
        const double x = mant(gen) * std::pow(10.0, expo(gen));
        const int n = dec(gen);
        char buf[512];
        // Fixed notation with n + 25 decimals is the exact binary value written out far past the
        // n-th digit.
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n + 25);
        std::string exact(buf, r.ptr);
        // Skip values within 1e-20 of a decimal half: their side is decided by the binary value.
        const std::string tail = exact.substr(exact.find('.') + 1 + size_t(n));
        if (tail.rfind("5000000000", 0) == 0 || tail.rfind("4999999999", 0) == 0)
            continue;
        // to_chars with precision n gives the correctly rounded decimal, and from_chars turns it
        // into the nearest double, which roundExt must match exactly.
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n);
        double expected = 0;
        std::from_chars(buf, r.ptr, expected);
        if (expected == 0.0)
            expected = 0.0;
        EXPECT_EQ(roundExt(x, n), expected) << exact << " to " << n;
    }
}

// roundInt returns a long long and sends halves to even.
TEST(RoundInt, HalvesToEven)
{
    // 1e15 + 0.5 is exactly representable, so it is a true tie and goes to the even
    // 1000000000000000. -1e15 - 1.5 is the tie -1000000000000001.5 and goes to -1000000000000002.
    const std::pair<double, long long> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {-2.5, -2},
                                                  {-3.5, -4}, {2.49, 2},  {-0.3, 0},    {7.0, 7},
                                                  {1e15 + 0.5, 1000000000000000}, {-1e15 - 1.5, -1000000000000002}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(roundInt(x), expected) << x;
    // NaN, and 1e19 (above the long long maximum of about 9.22e18), are refused with ProgramError
    // and not converted.
    EXPECT_THROW(roundInt(std::nan("")), ProgramError);
    EXPECT_THROW(roundInt(1e19), ProgramError);
}

TEST(FloatToStr, ShownTexts)
{
    // E notation is used below 1e-4 (0.0001 stays plain, 0.00006 becomes 6E-5) and from 1e15 up
    // (999999999999999 stays plain). Rounding to 15 digits can cross that bound: 9999999999999999
    // becomes 1E16. The exponent has no plus sign and no leading zeros, trailing zeros are
    // dropped, and -0 shows as 0.
    const std::pair<double, const char*> cases[] = {
        {4473.200000000001, "4473,2"},
        {0.1 + 0.2, "0,3"},
        {0.00006, "6E-5"},
        {1.5e-7, "1,5E-7"},
        {0.0001, "0,0001"},
        {0.00012345, "0,00012345"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {123456789012345678.0, "1,23456789012346E17"},
        {123456789012.345678, "123456789012,346"},
        {-2.5, "-2,5"},
        {100.0, "100"},
        {-120000.0, "-120000"},
        {0.7, "0,7"},
        {2756.2, "2756,2"},
        {1.0 / 3.0, "0,333333333333333"},
        {-2.0 / 3.0, "-0,666666666666667"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(floatToStr(v), QString::fromUtf8(text)) << v;
    EXPECT_EQ(intToStr(-1234567890123LL), "-1234567890123");
}

// A non-finite number has no text: the formatting refuses it rather than show
// "INF" or "NAN" that a later handler would fail to read.
TEST(FloatToStr, NonFiniteIsRefusedNeverWritten)
{
    // Reaching ADD_FAILURE means a text was produced; the test passes only if every value throws
    // with the common non-finite message.
    for (double v : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        try {
            const QString text = floatToStr(v);
            ADD_FAILURE() << "wrote " << text.toStdString();
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), notFiniteMessage());
        }
    }
}

TEST(InputToFloat, RefusesWhatNoBuildingCanHaveNamingTheField)
{
    // A typed text, the quantity it is checked against, and whether it must be accepted.
    struct Case {
        const char* text;
        Quantity q;
        bool accepted;
    };
    // The cases show Temperature taking -273 to 1000 inclusive and Amount taking 0 to 1E9. Number
    // takes up to 1E15 and refuses 1E16. 1E-320 is refused under every quantity, yet 1E-400
    // underflows to 0 and is taken. -0 passes as Amount because it equals 0.
    const Case cases[] = {
        {"-273", Quantity::Temperature, true},     {"1000", Quantity::Temperature, true},
        {"-273,01", Quantity::Temperature, false}, {"1000,5", Quantity::Temperature, false},
        {"1E308", Quantity::Temperature, false},   {"-0", Quantity::Temperature, true},
        {"1E9", Quantity::Amount, true},           {"-1E9", Quantity::Amount, false},
        {"0", Quantity::Amount, true},             {"-0", Quantity::Amount, true},
        {"-273,1", Quantity::Amount, false},       {"-1E-300", Quantity::Amount, false},
        {"-273,1", Quantity::Number, true},
        {"1000000001", Quantity::Amount, false},   {"-1E308", Quantity::Amount, false},
        {"99999999999999999999", Quantity::Amount, false},
        {"1E-320", Quantity::Amount, false},       {"1E-320", Quantity::Number, false},
        {"1E-300", Quantity::Number, true},        {"1E15", Quantity::Number, true},
        {"1E16", Quantity::Number, false},         {"0", Quantity::Number, true},
        {"1E-400", Quantity::Number, true}, // reads as 0
    };
    for (const auto& [text, q, accepted] : cases) {
        const QString s = QString::fromUtf8(text);
        try {
            // An accepted text must give the same value as strToFloat, and storedFloat must give
            // that value too. On refusal storedFloat gives nullopt instead of throwing.
            const double v = inputToFloat(QStringLiteral("Tpc"), s, q);
            EXPECT_TRUE(accepted) << text << " gave " << v;
            EXPECT_EQ(v, strToFloat(s)) << text;
            EXPECT_EQ(storedFloat(s, q), std::optional<double>(v)) << text;
        } catch (const ProgramError& e) {
            EXPECT_FALSE(accepted) << text;
            // The field, the number as typed and the quantity's limit.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Поле «Tpc» — %1").arg(s))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(limitsText(quantityLimits(q)))) << e.message().toStdString();
            EXPECT_EQ(storedFloat(s, q), std::nullopt) << text;
        }
    }
    // One full message, to pin down the text that sits between the prefix and the limits.
    try {
        inputToFloat(QStringLiteral("Tpc"), QStringLiteral("1E308"), Quantity::Amount);
        ADD_FAILURE() << "1E308 accepted";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "Поле «Tpc» — 1E308, а оно от 0 до 1000000000");
    }
    // acceptableInput refuses NaN and infinity even for Number. storedFloat without a quantity
    // gives nullopt for "INF" and for an empty text.
    EXPECT_FALSE(acceptableInput(std::nan(""), Quantity::Number));
    EXPECT_FALSE(acceptableInput(INFINITY, Quantity::Number));
    EXPECT_EQ(storedFloat("INF"), std::nullopt);
    EXPECT_EQ(storedFloat(""), std::nullopt);
}

// An empty or all-space field gets its own "not filled" message instead of the invalid-number one.
TEST(InputToFloat, AnEmptyFieldIsNamed)
{
    for (const char* text : {"", "   "}) {
        try {
            inputToFloat(QStringLiteral("Кол-во чел."), QString::fromUtf8(text), Quantity::Amount);
            ADD_FAILURE() << "'" << text << "' accepted";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "Не заполнено поле «Кол-во чел.»") << "'" << text << "'";
        }
    }
}

// A count is a whole number from 0 to the int maximum. A negative count gets the limits message,
// and a fraction is also refused.
TEST(InputToCount, WholeNumbersFromZeroUp)
{
    EXPECT_EQ(inputToCount(QStringLiteral("Кол-во"), QStringLiteral("0")), 0);
    EXPECT_EQ(inputToCount(QStringLiteral("Кол-во"), QStringLiteral("12")), 12);
    try {
        inputToCount(QStringLiteral("Кол-во"), QStringLiteral("-1"));
        FAIL() << "a negative count accepted";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "Поле «Кол-во» — -1, а оно — целое число от 0 до 2147483647");
    }
    EXPECT_THROW(inputToCount(QStringLiteral("Кол-во"), QStringLiteral("1,5")), ProgramError);
}

// Limits of a field's own: each end taken or refused as declared, a fraction refused in
// a whole field, and one form of refusal naming the field, the value and the limit.
TEST(Limits, TakeTheirEndsAndRefuseInOneForm)
{
    // In these cases a true third value of Limits makes the lower end exclusive (0 refused, 0,001
    // taken). A true fourth value asks for a whole number (230,5 refused).
    struct Case {
        Limits limits;
        const char* text;
        const char* refusal; // empty: taken
    };
    // The typed text is quoted trimmed (" 1E308 " appears as 1E308). A nonzero value smaller in
    // magnitude than 1E-307 gets an extra clause before the limits.
    const Case cases[] = {
        {{0, 366, false, true}, "0", ""},
        {{0, 366, false, true}, "366", ""},
        {{0, 366, false, true}, "367", "Поле «Дни» — 367, а оно — целое число от 0 до 366"},
        {{0, 366, false, true}, "230,5", "Поле «Дни» — 230,5, а оно — целое число от 0 до 366"},
        {{0, 366, false, true}, "-1", "Поле «Дни» — -1, а оно — целое число от 0 до 366"},
        {{0, 3, true}, "0", "Поле «Дни» — 0, а оно больше 0 и не больше 3"},
        {{0, 3, true}, "0,001", ""},
        {{0, 3, true}, "3", ""},
        {{-60, 8}, "-60", ""},
        {{-60, 8}, "8,01", "Поле «Дни» — 8,01, а оно от -60 до 8"},
        {{-60, 8}, " 1E308 ", "Поле «Дни» — 1E308, а оно от -60 до 8"},
        {{-60, 8}, "1E-320", "Поле «Дни» — 1E-320: число меньше 1E-307 по модулю, а оно от -60 до 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // said stays empty when the text is accepted, so one comparison checks both acceptance and
        // the exact refusal.
        QString said;
        try {
            const double v = inputToFloat(QStringLiteral("Дни"), QString::fromUtf8(c.text), c.limits);
            // An accepted value must also pass withinLimits, so the parser and the check agree at
            // each end.
            EXPECT_TRUE(withinLimits(v, c.limits));
        } catch (const ProgramError& e) {
            said = e.message();
        }
        EXPECT_EQ(said, QString::fromUtf8(c.refusal));
    }
    // storedFloat also takes a field's Limits: 366,5 is inside 0..400 but is refused for not being
    // whole.
    EXPECT_EQ(storedFloat(QStringLiteral("366"), Limits{0, 366, false, true}), std::optional<double>(366));
    EXPECT_EQ(storedFloat(QStringLiteral("366,5"), Limits{0, 400, false, true}), std::nullopt);
    // A stored value is shown in the program's number text.
    EXPECT_EQ(limitRefusal(QStringLiteral("Дни"), floatToStr(1e308), 1e308, Limits{0, 366, false, true}),
              "Поле «Дни» — 1E308, а оно — целое число от 0 до 366");
}

TEST(InputToFloat, MessagesQuoteAtMostFiftyCharactersOfTheText)
{
    // Ten thousand nines and a letter: the message must quote only the first 50 characters
    // followed by U+2026.
    const QString longText = QString(10000, QLatin1Char('9')) + QStringLiteral("x");
    for (const QString& typed : {longText, QString(51, QLatin1Char('a'))}) {
        try {
            inputToFloat(QStringLiteral("Q"), typed, Quantity::Amount);
            ADD_FAILURE();
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "Поле «Q»: '" + typed.left(50) + QChar(0x2026) + "' не является правильным числом");
        }
    }
    try {
        strToInt(longText);
        ADD_FAILURE();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.message(), "'" + longText.left(50) + QChar(0x2026) + "' не является правильным целым числом");
    }
    // Exactly 50 characters are quoted whole; cutting starts only past 50.
    EXPECT_EQ(quoteInput(QString(50, QLatin1Char('a'))), QString(50, QLatin1Char('a')));
    // A calculation's message quotes its inputs the same way.
    CalcInputs in;
    in.read(QStringLiteral("A"), QStringLiteral("1E300"));
    in.add(QStringLiteral("B"), INFINITY);
    EXPECT_TRUE(in.message().contains("B = +бесконечность")) << in.message().toStdString();
    EXPECT_THROW(in.check(INFINITY), ProgramError);
    EXPECT_THROW(in.read(QStringLiteral("C"), QStringLiteral("1E308"), Quantity::Amount), ProgramError);
}

// A calculation reading a field by its caption refuses an empty field or one that is
// no number naming that field.
TEST(CalcInputs, AFieldThatIsNoNumberIsRefusedByItsCaption)
{
    // Blank and all-space captions share the empty-field message; a non-number quotes the text
    // after the caption.
    const std::pair<QString, QString> cases[] = {
        {"", "Не заполнено поле «Сопротивление»"},
        {"  ", "Не заполнено поле «Сопротивление»"},
        {"абв", "Поле «Сопротивление»: 'абв' не является правильным числом"},
    };
    for (const auto& [text, refusal] : cases) {
        CalcInputs in;
        try {
            in.read(QStringLiteral("Сопротивление"), text);
            ADD_FAILURE() << text.toStdString();
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), refusal);
        }
    }
    CalcInputs in;
    // An accepted text is returned as its value.
    EXPECT_DOUBLE_EQ(in.read(QStringLiteral("Сопротивление"), QStringLiteral("0,59")), 0.59);
}

TEST(StrToFloat, AcceptedTexts)
{
    // Accepted forms: comma separator, surrounding spaces, a leading + or -, a bare leading or
    // trailing comma, E in either case with a signed exponent, and leading zeros. Underflow reads
    // as 0.
    const std::pair<const char*, double> cases[] = {
        {"12,5", 12.5},   {"  -3  ", -3.0},  {"+0,25", 0.25}, {",5", 0.5},     {"7,", 7.0},
        {"1E3", 1000.0},  {"1,5e-7", 1.5e-7}, {"2E+2", 200.0}, {"-0", 0.0},    {"0000012", 12.0},
        {"1E-400", 0.0},  {"4473,2", 4473.2}, {"0,1", 0.1},
    };
    for (const auto& [text, v] : cases) {
        EXPECT_EQ(strToFloat(QString::fromUtf8(text)), v) << text;
        double out = -1;
        EXPECT_TRUE(tryStrToFloat(QString::fromUtf8(text), out)) << text;
        EXPECT_EQ(out, v) << text;
    }
}

TEST(StrToFloat, RejectedTextsNameTheText)
{
    // Refused forms: the dot separator, digit-group spaces, a leading tab (only spaces are
    // trimmed), a lone sign or comma, an incomplete exponent, overflow such as 1e400, hex, INF and
    // NAN.
    const char* cases[] = {"", "   ", "abc", "1.5", "1,2,3", "1 000", "-", ",", "E5",
                           "1E", "1E+", "12a", "1e400", "--1", "0x10", "INF", "NAN", "\t1"};
    for (const char* text : cases) {
        const QString s = QString::fromUtf8(text);
        try {
            strToFloat(s);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "'" + s + "' не является правильным числом");
        }
        double out = 42;
        EXPECT_FALSE(tryStrToFloat(s, out)) << text;
        // A failed tryStrToFloat must not write its output.
        EXPECT_EQ(out, 42) << "a failed parse leaves the target";
    }
}

TEST(StrToInt, AcceptedAndRejected)
{
    // The full 32-bit range is accepted, including both ends.
    const std::pair<const char*, int> good[] = {{"12", 12},          {" -7 ", -7},
                                                {"+3", 3},           {"2147483647", 2147483647},
                                                {"-2147483648", std::numeric_limits<int>::min()}};
    for (const auto& [text, v] : good) {
        EXPECT_EQ(strToInt(QString::fromUtf8(text)), v) << text;
        int out = 0;
        EXPECT_TRUE(tryStrToInt(QString::fromUtf8(text), out));
        EXPECT_EQ(out, v);
    }
    // One past either end, and a 20-digit text, are refused, along with fractions and exponents.
    const char* bad[] = {"", "1,5", "1E3", "abc", "-", "2147483648", "-2147483649", "99999999999999999999"};
    for (const char* text : bad) {
        const QString s = QString::fromUtf8(text);
        try {
            strToInt(s);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.message(), "'" + s + "' не является правильным целым числом");
        }
        int out = 5;
        EXPECT_FALSE(tryStrToInt(s, out)) << text;
    }
}

// The shown text reads back as the value rounded to 15 significant digits, and a shown
// text survives a read and a show unchanged.
TEST(NumberText, RoundTrip)
{
    // Fixed seeds make every run draw the same 4000 values.
    std::mt19937_64 gen(20240601);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> expo(-12, 22);
    for (int i = 0; i < 4000; ++i) {
        double x;
        // Even draws are decimal-scaled values, and odd draws are random bit patterns (covering
        // subnormals and the largest magnitudes) with infinities and NaNs skipped.
        if (i % 2 == 0) {
            x = mant(gen) * std::pow(10.0, expo(gen));
        } else {
            const std::uint64_t b = bits(gen);
            std::memcpy(&x, &b, sizeof x);
            if (!std::isfinite(x))
                continue;
        }
        char buf[64];
        // Scientific notation with 14 digits after the point gives 15 significant digits: the
        // value the shown text must read back as.
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        double at15 = 0;
        std::from_chars(buf, r.ptr, at15);
        if (at15 == 0.0)
            at15 = 0.0; // "-0" is shown as "0"
        const QString shown = floatToStr(x);
        double back = 0;
        // ASSERT stops the test at the first text that fails to parse.
        ASSERT_TRUE(tryStrToFloat(shown, back)) << shown.toStdString();
        EXPECT_EQ(back, at15) << buf << " shown as " << shown.toStdString();
        // Showing the read-back value must give the same text again.
        EXPECT_EQ(floatToStr(back), shown) << shown.toStdString();
    }
}

} // namespace
