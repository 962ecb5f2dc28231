#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text_format.h"

namespace pt = platform::text;

namespace {

struct FormatCase {
    const char* pattern;
    pt::Arg arg;
    const char* us;
    const char* comma;  // the same call under the decimal-comma profile
};

// Random bit patterns, the same on every run.
struct XorShift {
    std::uint64_t state = 88172645463325252ull;
    std::uint64_t operator()()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Expectations of the original's formatter (rounding half away from zero, not printf's half-even).
const FormatCase kFormatCases[] = {
    {"%16.2m", 1234.5, "       $1,234.50", "      1.234,50 \u20AC"},
    {"%m", -1234.5, "($1,234.50)", "-1.234,50 \u20AC"},
    {"%15.4n", 1234.56789, "     1,234.5679", "     1.234,5679"},
    {"%16.3n", -1234567.0625, "  -1,234,567.063", "  -1.234.567,063"},
    {"%0.0n", 1234567.0, "1,234,567", "1.234.567"},
    {"%.0m", 1234.5, "$1,235", "1.235 \u20AC"},
    {"%.4m", 0.12345, "$0.1235", "0,1235 \u20AC"},
    {"%.8m", 2.5, "$2.50000000", "2,50000000 \u20AC"},
    {"%.2f", 0.125, "0.13", "0,13"},
    {"%.2f", 2.675, "2.68", "2,68"},
    {"%5.1f", 2.25, "  2.3", "  2,3"},
    {"%.f", 7.5, "8", "8"},
    {"%f", 2.0, "2.00", "2,00"},
    {"%f", 2, "2.00", "2,00"},
    {"%.2f", -0.001, "0.00", "0,00"},
    {"%.1f", 1e20, "100000000000000000000.0", "100000000000000000000,0"},
    {"%16g", 0.1 + 0.2, "             0.3", "             0,3"},
    {"%g", 1.5e20, "1.5E20", "1,5E20"},
    {"%3s", "abcdef", "abcdef", "abcdef"},
    {"%-6s|", "ab", "ab    |", "ab    |"},
    {"%-25s|", "Loan amount", "Loan amount              |", "Loan amount              |"},
    {"%10d", 42, "        42", "        42"},
    {"%-10d|", -42, "-42       |", "-42       |"},
    {"%.3d", 7, "007", "007"},
    {"%s%%", "12.5", "12.5%", "12.5%"},
    {"%.2s", "\u20ACuro", "\u20ACu", "\u20ACu"},
};

TEST(Format, CasesUnderBothProfiles)
{
    const pt::FormatSettings us = pt::unitedStates(), comma = pt::decimalComma();
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(pt::format(c.pattern, {c.arg}, us), c.us) << c.pattern;
        EXPECT_EQ(pt::format(c.pattern, {c.arg}, comma), c.comma) << c.pattern;
    }
}

TEST(Format, NegativeCurrencyFormsAndPerCallOverride)
{
    pt::FormatSettings us = pt::unitedStates();
    const char* expected[16] = {"($1,234.50)", "-$1,234.50", "$-1,234.50", "$1,234.50-",  "(1,234.50$)", "-1,234.50$",
                                "1,234.50-$",  "1,234.50$-", "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
                                "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    for (int form = 0; form < 16; ++form) {
        us.negCurrFormat = form;
        EXPECT_EQ(pt::format("%m", {-1234.5}, us), expected[form]) << form;
    }
    us.negCurrFormat = 0;
    EXPECT_EQ(pt::format("%m", {-1234.5}, us, {.negCurrFormat = 1}), "-$1,234.50");
    EXPECT_EQ(pt::format("%m", {-1234.5}, us), "($1,234.50)");  // the settings were not touched
    EXPECT_EQ(pt::format("%m", {-0.001}, us), "$0.00");          // rounds to zero: no sign
}

TEST(Format, WidthIsAMinimumUpToTheWidestUsed)
{
    const std::string wide = pt::format("%59s", {"x"}, pt::unitedStates());
    EXPECT_EQ(wide, std::string(58, ' ') + "x");
    EXPECT_EQ(pt::format("%59m", {1.0}, pt::unitedStates()).size(), 59u);
    EXPECT_EQ(pt::format("%2d", {123456}, pt::unitedStates()), "123456");
}

TEST(Format, ArgumentsAreNeverPatterns)
{
    const pt::FormatSettings us = pt::unitedStates();
    EXPECT_EQ(pt::format("%s", {"100%d %s %n"}, us), "100%d %s %n");
    EXPECT_EQ(pt::format("%1:s %0:s", {"a", "b"}, us), "b a");
}

TEST(Format, MismatchesRaiseAFormatError)
{
    const pt::FormatSettings us = pt::unitedStates();
    for (const char* bad : {"%d", "%s", "%q", "%", "%5", "%999999999d"}) {
        const bool wantsText = std::string(bad) == "%d";
        try {
            pt::format(bad, {wantsText ? pt::Arg(1.5) : pt::Arg(7)}, us);
            ADD_FAILURE() << bad;
        } catch (const pt::EConvertError& e) {
            EXPECT_EQ(e.Code(), pt::EConvertError::kFormat) << bad;
        }
    }
    EXPECT_THROW(pt::format("%f", {"text"}, us), pt::EConvertError);
    EXPECT_THROW(pt::format("%s %s", {"one"}, us), pt::EConvertError);
    EXPECT_EQ(pt::format("%f", {NAN}, us), "NAN");
}

TEST(FormatFloat, Masks)
{
    const pt::FormatSettings us = pt::unitedStates();
    struct Case { const char* mask; long double value; const char* expected; };
    const Case cases[] = {
        {"#,##0.00", -0.5, "-0.50"},
        {"0,000", 5, "0,005"},
        {"###,###,###", 0, ""},
        {"#", 0, ""},
        {"###,###,###", 1234567, "1,234,567"},
        {"###,##0.000 %", 8.25, "8.250 %"},
        {"##########.0#####", 0.5, ".5"},
        {"##########.0#####", 2.345, "2.345"},
        {"##0.000000000000000", 0.1, "0.100000000000000"},
        {"$###,###,##0.00", 1234.5, "$1,234.50"},
        {"$###,###,##0.00", -1234.5, "-$1,234.50"},
        {"#.##", 5, "5"},
        {"#,##0.##", 1234.567, "1,234.57"},
        {"##.####", 0.00005, ".0001"},
        {"0", 2.5, "3"},
        {"0.00", -2.675, "-2.68"},
        {"0.00", -0.004, "0.00"},
        {"#,##0;(#,##0);zero", -1234, "(1,234)"},
        {"#,##0;(#,##0);\"zero\"", 0.2, "zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pt::formatFloat(c.mask, c.value, us), c.expected) << c.mask << " " << (double)c.value;
    // Masks are kept parsed between calls: the same texts again in the other order, and each mask once
    // more right after another.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
        EXPECT_EQ(pt::formatFloat(c->mask, c->value, us), c->expected) << c->mask << " " << (double)c->value;
    for (const auto& c : cases) {
        EXPECT_EQ(pt::formatFloat("0.00", 1.005, us), "1.01");
        EXPECT_EQ(pt::formatFloat(c.mask, c.value, us), c.expected) << c.mask << " " << (double)c.value;
    }
    EXPECT_EQ(pt::formatFloat("#,##0.00", 1234.5, pt::decimalComma()), "1.234,50");
}

// Which masks and patterns keep the largest amount of a sign the widest text: fixed decimals in the
// sections a sign picks, or one fixed, number or money specifier; not optional decimals (2 beside 1.25), a
// section of zero's own, the general or exponent form, or arguments taken by "*" or an index.
TEST(FormatFloat, WidensWithMagnitudeUnderFixedDecimalsAlone)
{
    const std::pair<const char*, bool> cases[] = {
        {"0.00", true},       {"#,##0.00", true},           {"$###,###,##0.00", true}, {"0.00;(0.00)", true},
        {"#,##0", true},      {"0.00;", true},              {"#,##0.##", false},       {"#.##", false},
        {"0.00;(0.0#)", false}, {"#,##0;(#,##0);zero", false}, {"", false},
    };
    for (const auto& [mask, widens] : cases)
        EXPECT_EQ(pt::formatFloatWidensWithMagnitude(mask), widens) << mask;
    const std::pair<const char*, bool> patterns[] = {
        {"%.2n", true}, {"%m", true}, {"%-12.4f", true}, {"Total %.2m %%", true}, {"%g", false},
        {"%e", false},  {"%*.2f", false}, {"%0:.2f", false}, {"%.2f %.2f", false}, {"no number", false}, {"%.2", false},
    };
    for (const auto& [pattern, widens] : patterns)
        EXPECT_EQ(pt::formatWidensWithMagnitude(pattern), widens) << pattern;
}

TEST(FloatToStr, GeneralForm)
{
    const pt::FormatSettings us = pt::unitedStates();
    EXPECT_EQ(pt::floatToStr(8.1f, us), "8.10000038146973");  // a single-precision 8.1 widened
    EXPECT_EQ(pt::floatToStr(0.000001, us), "1E-6");
    EXPECT_EQ(pt::floatToStr(0.00001, us), "1E-5");
    EXPECT_EQ(pt::floatToStr(0.0001, us), "0.0001");
    EXPECT_EQ(pt::floatToStr(1.5e20, us), "1.5E20");
    EXPECT_EQ(pt::floatToStr(1e15, us), "1E15");
    EXPECT_EQ(pt::floatToStr(123456789012345.0, us), "123456789012345");
    EXPECT_EQ(pt::floatToStr(-2.5, us), "-2.5");
    EXPECT_EQ(pt::floatToStr(0.1 + 0.2, us), "0.3");
    EXPECT_EQ(pt::floatToStr(-0.0, us), "0");
    EXPECT_EQ(pt::floatToStr(1.0 / 3.0, pt::decimalComma()), "0,333333333333333");
}

// Doubles take a faster path to their decimal digits than extended reals; the digits must be those of the
// C library's exact conversion all the same (its rounding to nearest, ties to even, on the binary value),
// including ties at the sixteenth digit, the extremes and values near a power of ten.
TEST(FloatToStr, DigitsOfDoublesAreThoseOfTheExactConversion)
{
    std::vector<double> values = {0.1 + 0.2, 2.675, 1234567890123455.0, 1234567890123445.0, 9.999999999999995e22,
                                  5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.5, 1e15, 999999999999999.5,
                                  1e23, 123456.785, 0.000123456789012345678};
    XorShift next;
    for (int i = 0; i < 3000; ++i) {
        double v;
        const std::uint64_t bits = next();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(static_cast<double>(next() % 100000000000ull) / 100.0);  // amounts in cents
    }
    const pt::FormatSettings us = pt::unitedStates();
    for (double v : values) {
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.14Le", static_cast<long double>(std::fabs(v)));
        const std::string mantissa = std::string(exact, 1) + std::string(exact + 2, 14);
        const int exponent = std::atoi(std::strchr(exact, 'e') + 1);
        const std::string ours = pt::format("%.15e", {std::fabs(v)}, us);  // "d.dddddddddddddd" "E+xxx"
        ASSERT_EQ(ours.substr(0, 1) + ours.substr(2, 14), mantissa) << exact;
        ASSERT_EQ(std::atoi(ours.c_str() + ours.find('E') + 1), exponent) << exact;
    }
}

// Extended reals take their digits from the exact binary value by integer arithmetic where they fit: the C
// library's "%.*Le" is the reference at every number of significant digits, over random values of every
// magnitude, amounts worked out in extended precision, exact decimal ties and neighbours of powers of ten.
TEST(Format, DigitsOfExtendedRealsAreThoseOfTheCLibrary)
{
    std::vector<long double> values = {0.5L, 1.5L, 2.5L, 0.125L, 0.375L, 25.0L, 35.0L, 125.0L, 2.675L, 0.1L, 1.0L / 3,
                                       999999999999999.5L, 99999999999999.95L, 123456789012345.5L, 9.9999999999999995e-6L,
                                       1e-5L, 1e15L, std::numeric_limits<long double>::min(),
                                       std::numeric_limits<long double>::max(),
                                       std::numeric_limits<long double>::denorm_min()};
    for (long double p = 1e-25L; p < 1e25L; p *= 10) {
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0L));
        values.push_back(std::nextafter(p, 1e30L));
    }
    XorShift next;
    for (int i = 0; i < 10000; ++i) {
        // Any bit pattern of a normal extended real, and one of the magnitudes the grids show.
        const std::uint64_t mantissa = next() | (std::uint64_t{1} << 63);
        values.push_back(std::ldexp(static_cast<long double>(mantissa), static_cast<int>(next() % 32700) - 16383 - 63));
        values.push_back(std::ldexp(static_cast<long double>(mantissa), static_cast<int>(next() % 130) - 80 - 63));
        // Amounts worked out in extended precision: a balance times a monthly rate, a difference of cents.
        const long double cents = static_cast<long double>(next() % 10000000000ull) / 100;
        values.push_back(cents * (0.06L / 12));
        values.push_back(cents - static_cast<long double>(next() % 100000) / 100);
        // Ties: a whole number of 1 to 15 digits and a half, and an odd multiple of 5 at some decimal place.
        const std::uint64_t whole = next() % 1000000000000000ull;
        values.push_back(static_cast<long double>(whole) + 0.5L);
        values.push_back(static_cast<long double>(2 * (whole % 100000000) + 1) * 5 * std::pow(10.0L, static_cast<int>(next() % 6)));
    }
    const pt::FormatSettings us = pt::unitedStates();
    for (long double v : values)
        for (int digits = 1; digits <= 15; ++digits) {
            char exact[64];
            std::snprintf(exact, sizeof exact, "%.*Le", digits - 1, v);
            std::string expected = exact;
            if (digits > 1)
                expected.erase(1, 1);  // the point
            expected.erase(expected.find('e'));
            const int exponent = std::atoi(std::strchr(exact, 'e') + 1);
            const std::string ours = pt::format(("%." + std::to_string(digits) + "e").c_str(), {v}, us);
            std::string mantissa = ours.substr(0, ours.find('E'));
            if (digits > 1)
                mantissa.erase(1, 1);
            ASSERT_EQ(mantissa, expected) << exact << " " << digits;
            ASSERT_EQ(std::atoi(ours.c_str() + ours.find('E') + 1), exponent) << exact << " " << digits;
        }
}

TEST(StrToFloat, LocaleFormThenPoint)
{
    const pt::FormatSettings us = pt::unitedStates(), comma = pt::decimalComma();
    EXPECT_EQ(pt::strToFloat("1.5", us), 1.5);
    EXPECT_EQ(pt::strToFloat(" -2.25E3 ", us), -2250.0);
    EXPECT_EQ(pt::strToFloat("1,5", comma), 1.5);
    EXPECT_EQ(pt::strToFloat("1.5", comma), 1.5);
    for (const char* bad : {"", "abc", "1,5", "1.5x", "inf", "nan", "--1", "1e999"})
        EXPECT_FALSE(pt::strToFloat(bad, us).has_value()) << bad;
    // Every general text reads back to the same double.
    for (double v : {0.1, 1e-6, 1.5e20, 123456789012345.0, -8.25})
        EXPECT_EQ(pt::strToFloat(pt::floatToStr(v, comma), comma), v);
    EXPECT_EQ(pt::strToBool("TRUE", us), true);
    EXPECT_EQ(pt::strToBool("false", us), false);
    EXPECT_EQ(pt::strToBool("1", us), true);
    EXPECT_FALSE(pt::strToBool("yes", us).has_value());
}

TEST(Dates, EncodeDecodeAgainstKnownDayNumbers)
{
    // Day numbers of the spreadsheet date system from 1900 (which shares day 0 = 1899-12-30 after March 1900).
    EXPECT_EQ(pt::encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(pt::encodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(pt::encodeDate(2007, 3, 15), 39156.0);
    EXPECT_EQ(pt::encodeDate(1, 1, 1), -693593.0);
    EXPECT_FALSE(pt::encodeDate(2007, 2, 29).has_value());
    EXPECT_TRUE(pt::encodeDate(2008, 2, 29).has_value());
    const pt::CivilDate d = pt::decodeDate(36526.75);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
}

TEST(Dates, FormatDateTime)
{
    pt::FormatSettings us = pt::unitedStates();
    const TDateTime march15 = *pt::encodeDate(2007, 3, 15) + (13.0 * 3600 + 5 * 60 + 9) / 86400.0;
    EXPECT_EQ(pt::formatDateTime(" mmmm d yyyy", march15, us), " March 15 2007");
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy", march15, us), "03/15/2007");
    EXPECT_EQ(pt::formatDateTime("ddd, mmm d yy", march15, us), "Thu, Mar 15 07");  // a Thursday
    EXPECT_EQ(pt::formatDateTime("dddd", march15, us), "Thursday");
    EXPECT_EQ(pt::formatDateTime("hh:mm:ss", march15, us), "13:05:09");
    EXPECT_EQ(pt::formatDateTime("h:nn am/pm", march15, us), "1:05 pm");
    EXPECT_EQ(pt::formatDateTime("tt", march15, us), "1:05:09 PM");
    EXPECT_EQ(pt::formatDateTime("'Date:' yyyy", march15, us), "Date: 2007");
    us.dateSeparator = ".";
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy", march15, us), "03.15.2007");
    EXPECT_EQ(pt::formatDateTime("ddddd", march15, pt::decimalComma()), "15.03.2007");
    // The original's documented examples of day numbers before and at day 0.
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy hh:nn", -1.25, us), "12.29.1899 06:00");
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy", 2.75, us), "01.01.1900");
    // Four-digit years whole (the original's "yyyy" pads), so year 1 never reads back as 2001.
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy", *pt::encodeDate(1, 1, 1), pt::unitedStates()), "01/01/0001");
    EXPECT_EQ(pt::formatDateTime("m/d/yyyy", *pt::encodeDate(987, 6, 5), pt::unitedStates()), "6/5/0987");
    EXPECT_EQ(pt::formatDateTime("mm/dd/yyyy yy", *pt::encodeDate(9999, 12, 31), pt::unitedStates()), "12/31/9999 99");
    EXPECT_EQ(pt::formatDateTime("dd/mm/yyyy yy", *pt::encodeDate(2000, 1, 9), pt::unitedStates()), "09/01/2000 00");
    EXPECT_EQ(pt::strToDate("01/01/0001", pt::unitedStates()), pt::encodeDate(1, 1, 1));
    EXPECT_THROW(pt::formatDateTime("yyyy", NAN, us), pt::EConvertError);
    EXPECT_THROW(pt::formatDateTime("yyyy", 1e12, us), pt::EConvertError);
}

// Patterns of numbers alone take a shorter way to their text; the standard library's calendar gives the
// expected fields for days across the calendar, in patterns of every field width, case and separator.
TEST(Dates, NumericPatternsFollowTheCalendar)
{
    using namespace std::chrono;
    pt::FormatSettings us = pt::unitedStates();
    us.dateSeparator = "-";
    const sys_days dayZero = sys_days{1899y / December / 30};
    XorShift next;
    for (int k = 0; k < 3000; ++k) {
        const int day = static_cast<int>(next() % 3652059) - 693593;  // 1 January 1 to 31 December 9999
        const year_month_day ymd{dayZero + days{day}};
        const int y = static_cast<int>(ymd.year()), m = static_cast<int>(unsigned(ymd.month())),
                  d = static_cast<int>(unsigned(ymd.day()));
        auto text = [](const char* format, auto... v) {
            char b[64];
            std::snprintf(b, sizeof b, format, v...);
            return std::string(b);
        };
        const struct {
            const char* pattern;
            std::string expected;
        } cases[] = {
            {"mm/dd/yyyy", text("%02d-%02d-%04d", m, d, y)},
            {"m/d/yy", text("%d-%d-%02d", m, d, y % 100)},
            {"DD.MM.YYYY", text("%02d.%02d.%04d", d, m, y)},
            {"yyyy-mm-dd", text("%04d-%02d-%02d", y, m, d)},
            {"d m y", text("%d %d %02d", d, m, y % 100)},
            {"yyy/m", text("%04d-%d", y, m)},
        };
        for (const auto& c : cases)
            // A time of day after day 0 (before it a fraction counts towards zero, into the next day).
            ASSERT_EQ(pt::formatDateTime(c.pattern, day >= 0 ? day + 0.5 : day, us), c.expected) << c.pattern << " " << day;
    }
    // Names, times and quoted text still read as such.
    const TDateTime march15 = *pt::encodeDate(2007, 3, 15) + 0.5;
    EXPECT_EQ(pt::formatDateTime("mmm d, yyyy", march15, us), "Mar 15, 2007");
    EXPECT_EQ(pt::formatDateTime("mm/dd hh:mm", march15, us), "03-15 12:00");
    EXPECT_EQ(pt::formatDateTime("'d' d", march15, us), "d 15");
    EXPECT_THROW(pt::formatDateTime("mm/dd/yyyy", 1e12, us), pt::EConvertError);
}

TEST(Dates, StrToDateFollowsTheShortDateOrder)
{
    const pt::FormatSettings us = pt::unitedStates(), comma = pt::decimalComma();
    EXPECT_EQ(pt::strToDate("3/15/2007", us), pt::encodeDate(2007, 3, 15));
    EXPECT_EQ(pt::strToDate("15.03.2007", comma), pt::encodeDate(2007, 3, 15));
    EXPECT_EQ(pt::strToDate("3/15/07", us), pt::encodeDate(2007, 3, 15));  // within fifty years of now
    for (const char* bad : {"", "2/30/2007", "13/1/2007", "3-15-2007", "3/15/", "a/b/c", "1/1/99999", "3/15/2007x"})
        EXPECT_FALSE(pt::strToDate(bad, us).has_value()) << bad;
    // What formatDateTime writes in the short form reads back.
    const TDateTime d = *pt::encodeDate(1999, 12, 31);
    EXPECT_EQ(pt::strToDate(pt::formatDateTime(comma.shortDateFormat, d, comma), comma), d);
}

TEST(Locale, ProfilesOfNamedLocales)
{
    const auto c = pt::fromLocaleName("C");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->countryCode, 1);
    EXPECT_EQ(c->negCurrFormat, 0);
    EXPECT_EQ(pt::format("%m", {-1234.5}, *c), "($1,234.50)");
    EXPECT_EQ(pt::fromLocaleName("POSIX")->currencyString, "$");
    EXPECT_FALSE(pt::fromLocaleName("xx_NOWHERE.UTF-8").has_value());
    EXPECT_EQ(pt::countryCodeOfTerritory("DE"), 49);
    EXPECT_EQ(pt::countryCodeOfTerritory("ZZ"), 0);
}

TEST(Locale, UnitedStatesLocale)
{
    const auto s = pt::fromLocaleName("en_US.UTF-8");
    if (!s)
        GTEST_SKIP() << "en_US.UTF-8 is not installed";
    EXPECT_EQ(s->countryCode, 1);
    EXPECT_EQ(s->negCurrFormat, 1);
    EXPECT_EQ(s->shortDateFormat, "MM/dd/yyyy");
    EXPECT_EQ(pt::format("%m", {-1234.5}, *s), "-$1,234.50");
}

TEST(Locale, GermanLocale)
{
    const auto s = pt::fromLocaleName("de_DE.UTF-8");
    if (!s)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(s->countryCode, 49);
    EXPECT_EQ(s->currencyFormat, 3);
    EXPECT_EQ(pt::format("%m", {-1234.5}, *s), "-1.234,50 \u20AC");
    EXPECT_EQ(s->shortDateFormat, "dd.MM.yyyy");
}

TEST(Locale, CurrentSettingsAreReplaceable)
{
    const pt::FormatSettings before = pt::current();
    EXPECT_EQ(before.decimalSeparator, ".");  // the tests run under C.UTF-8, the US profile
    pt::setCurrent(pt::decimalComma());
    EXPECT_EQ(pt::format("%.1f", {2.25}), "2,3");
    EXPECT_EQ(pt::floatToStr(0.5), "0,5");
    pt::setCurrent(before);
    EXPECT_EQ(pt::format("%.1f", {2.25}), "2.3");
}

}  // namespace

namespace {

std::string FixedText(double value, int decimals)
{
    char text[400];
    const auto [end, ec] = pt::fixedText(text, text + sizeof text, value, decimals);
    return ec == std::errc() ? std::string(text, end) : std::string("(error)");
}

}  // namespace

// The exact binary values behind the decimals rounded half to even: 2.675 is stored as 2.67499999999999982...,
// 1.005 as 1.00499999999999989..., 0.995 as 0.99499999999999999..., 0.125 and 0.375 exactly.
TEST(FixedText, ExactValueRoundedHalfToEven)
{
    struct {
        double value;
        int decimals;
        const char* text;
    } const cases[] = {
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},
        {1.005, 2, "1.00"},
        {0.995, 2, "0.99"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {0.9999999, 2, "1.00"},
        {999.995, 2, "1000.00"},  // 999.99500000000000454...
        {-0.001, 2, "-0.00"},
        {-0.0, 2, "-0.00"},
        {0.0, 4, "0.0000"},
        {-1234.5678, 2, "-1234.57"},
        {6.5, 4, "6.5000"},
        {0.000000005, 8, "0.00000001"},  // 5.0000000000000001046...e-9
        {1e-9, 8, "0.00000000"},
        {5e-324, 2, "0.00"},
        {1e15 + 0.125, 2, "1000000000000000.12"},
        {9007199254740991.0, 2, "9007199254740991.00"},
        {9007199254740992.0, 1, "9007199254740992.0"},
        {1e23, 2, "99999999999999991611392.00"},
        {0.1, 9, "0.100000000"},
        {0.1, 20, "0.10000000000000000555"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    char small[4];
    EXPECT_EQ(pt::fixedText(small, small + sizeof small, 12.25, 2).ec, std::errc::value_too_large);
}

// The library's conversion is the reference: ties of every binary place, cents, the edges of the fast
// range, tiny and huge values and random bit patterns, of both signs, at every number of decimals.
TEST(FixedText, SameTextAsTheLibrarysConversion)
{
    std::vector<double> values = {0x1p53, 0x1p53 - 1, 0x1p52 + 0.5, 0x1p-100, 0x1p-99, 0x1p-64, 0x1p-63, 0x1p63,
                                  2.2250738585072014e-308, 1.7976931348623157e308, 4.9999999999999996e-9,
                                  std::numeric_limits<double>::infinity(), std::nan("")};
    for (int k = 0; k < 20000; ++k) {
        values.push_back(k / 100.0);
        values.push_back(k / 1024.0);
        values.push_back(k * 0.005);
        values.push_back(std::ldexp(2 * k + 1, -(k % 60) - 1));  // a tie at some binary place
    }
    XorShift next;
    for (int i = 0; i < 1000000; ++i) {
        const double bitsValue = std::bit_cast<double>(next());
        if (std::isfinite(bitsValue) && std::fabs(bitsValue) < 1e30 && std::fabs(bitsValue) > 1e-30)
            values.push_back(bitsValue);
        const double magnitude = std::ldexp(1.0, static_cast<int>(next() % 120) - 64);
        values.push_back(magnitude * static_cast<double>(next() >> 11) * 0x1p-53);
    }
    for (double v : values)
        for (double signedValue : {v, -v})
            for (int decimals : {0, 1, 2, 3, 4, 6, 8, 10}) {
                char expected[400];
                const auto done = std::to_chars(expected, expected + sizeof expected, signedValue,
                                                std::chars_format::fixed, decimals);
                ASSERT_EQ(FixedText(signedValue, decimals), std::string(expected, done.ptr))
                    << std::hexfloat << signedValue << " " << decimals;
            }
}
