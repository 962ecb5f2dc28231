// The original's number and date texts (Format, FormatFloat, FloatToStr, StrToFloat, FormatDateTime,
// StrToDate) on one record of format settings. A pattern is always the program's own text: a user's or a
// translated text is only ever an argument.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/coded_exception.h"
#include "platform/types.h"

namespace platform::text {

// Raised for a pattern that does not fit its arguments and for a text that is not a number or date.
class EConvertError : public ECodedException {
public:
    static constexpr int kFormat = 1;  // pattern and argument do not fit
    static constexpr int kNumber = 2;  // text is not a number
    static constexpr int kDate = 3;    // text or day number is not a date
    using ECodedException::ECodedException;
};

// The locale's number, currency and date conventions, in the original's terms.
struct FormatSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string currencyString = "$";
    int currencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;    // 0 "($1)" .. 15 "(1 $)", the original's sixteen forms
    int currencyDecimals = 2;
    std::string shortDateFormat = "M/d/yyyy";
    std::string dateSeparator = "/";
    std::string longTimeFormat = "h:nn:ss AMPM";
    std::string timeSeparator = ":";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;
    std::array<std::string, 7> shortDayNames;  // Sunday first
    std::array<std::string, 7> longDayNames;   // Sunday first
    int countryCode = 1;      // telephone-style country code; 0 when unknown
};

// The United States profile (also what the C and POSIX locales give).
FormatSettings unitedStates();
// A decimal-comma profile like Germany's: "1.234,50 €", "-1.234,50 €", dd.MM.yyyy, country 49.
FormatSettings decimalComma();
// The settings of the C library's current global locale (after setlocale(LC_ALL, "")).
FormatSettings fromCLocale();
// The settings of a named locale ("de_DE.UTF-8"); empty when that locale is not installed.
std::optional<FormatSettings> fromLocaleName(const std::string& name);
// The country code of a two-letter territory ("US" 1, "DE" 49, ...), 0 when not in the table.
int countryCodeOfTerritory(std::string_view territory);

// The session's settings: read from the C locale on first use, replaced by setCurrent (tests, start-up).
const FormatSettings& current();
void setCurrent(const FormatSettings& settings);
// The program's start, once the C library follows the user's locale (Qt's application object sets it): the
// session's settings read from it, then the process's numeric locale put back to "C", so that no conversion
// outside the formatter (a library's, or one added later) writes or reads numbers in the country's form.
void takeUserFormatFromLocale();

// One argument of format(): a whole number, a real or a text (the text is never parsed as a pattern).
class Arg {
public:
    Arg(int v) : value_(static_cast<long long>(v)) {}
    Arg(long v) : value_(static_cast<long long>(v)) {}
    Arg(long long v) : value_(v) {}
    Arg(unsigned v) : value_(static_cast<long long>(v)) {}
    Arg(unsigned long v) : value_(static_cast<long long>(v)) {}
    Arg(unsigned long long v) : value_(static_cast<long long>(v)) {}
    Arg(float v) : value_(static_cast<long double>(v)) {}
    Arg(double v) : value_(static_cast<long double>(v)) {}
    Arg(long double v) : value_(v) {}
    Arg(const char* v) : value_(std::string_view(v ? v : "")) {}
    Arg(const std::string& v) : value_(std::string_view(v)) {}
    Arg(std::string_view v) : value_(v) {}
    Arg(bool) = delete;  // a Boolean has no text of its own: say which one

    const std::variant<long long, long double, std::string_view>& value() const { return value_; }

private:
    std::variant<long long, long double, std::string_view> value_;
};

struct FormatOptions {
    std::optional<int> negCurrFormat;  // overrides the settings' negative currency form for this call
};

// The original's Format: %s %d %u %x %f %n %m %g %e with "-", width and ".precision", "%%" and an index
// "N:". A width is a minimum, never a cut. Reals round half away from zero on their 15-digit text.
// Raises EConvertError (kFormat) for an unknown specifier, a missing argument or a wrong argument type.
std::string format(std::string_view pattern, std::initializer_list<Arg> args, const FormatSettings& settings,
                   FormatOptions options = {});
std::string format(std::string_view pattern, std::initializer_list<Arg> args);  // on current()

// An amount's text (digits, separators, no sign) as a negative amount of money in the settings' negative
// currency form: "($1,234.50)" in the United States.
std::string negativeCurrencyText(const std::string& amount, const FormatSettings& settings);

// True when format's texts of this pattern with one real never narrow as the magnitude grows among values
// of one sign (negative, or not): one %f, %n or %m among literals, of a width and precision it gives itself.
bool formatWidensWithMagnitude(std::string_view pattern);

// The original's FormatFloat: "0" always written, "#" when significant, "," turns grouping on, "." the
// decimal point, quoted and other characters literal, up to three ";" sections (positive;negative;zero).
std::string formatFloat(std::string_view mask, long double value, const FormatSettings& settings);
std::string formatFloat(std::string_view mask, long double value);
// True when formatFloat's texts under this mask never narrow as the magnitude grows among values of one
// sign (negative, or not): fixed decimals in the sections a sign picks and no section of zero's own, so
// the largest of a column's amounts is its widest. The text reads only the settings' two separators.
bool formatFloatWidensWithMagnitude(std::string_view mask);

// The general text of a real: at most 15 significant digits, no grouping, the settings' decimal
// separator, exponent form ("1E-6", "1.5E20") below 0.0001 or with more than 15 digits before the point.
std::string floatToStr(double value, const FormatSettings& settings);
std::string floatToStr(double value);
// A double's exact binary value rounded half to even to `decimals` places, "-" before any negative value
// (-0.001 gives "-0.00"): what std::to_chars writes in fixed form with that precision, in a fraction of its
// time for values below 2^53 and up to eight decimals (a grid fills tens of thousands of cells).
std::to_chars_result fixedText(char* first, char* last, double value, int decimals);
// The real of a text in the settings' form, then with "." as the decimal point; empty when neither fits.
std::optional<double> strToFloat(std::string_view text, const FormatSettings& settings);
std::optional<double> strToFloat(std::string_view text);
// "True"/"False" in any case, or a number (non-zero is true); empty otherwise.
std::optional<bool> strToBool(std::string_view text, const FormatSettings& settings);

// The original's FormatDateTime: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":" as the settings' separators, quoted literals.
// Raises EConvertError (kDate) for a day number outside years 1-9999 or not finite.
std::string formatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings);
std::string formatDateTime(std::string_view pattern, TDateTime value);
// The order of day, month and year in the settings' short date ("mdy", "dmy", "ymd", each letter where it
// first stands); "mdy" when the pattern lacks one of them.
std::string dateOrder(const FormatSettings& settings);
// A date typed in the settings' short-date field order and separator; two-digit years fall within
// fifty years of the current year; a missing year is the current year. Empty for anything else.
std::optional<TDateTime> strToDate(std::string_view text, const FormatSettings& settings);
std::optional<TDateTime> strToDate(std::string_view text);

// Day number of a calendar date (proleptic Gregorian) and back; encodeDate is empty for an invalid date.
std::optional<TDateTime> encodeDate(int year, int month, int day);
struct CivilDate { int year; int month; int day; };
CivilDate decodeDate(TDateTime value);  // value must be finite and within years 1-9999

}  // namespace platform::text
