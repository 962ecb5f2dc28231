/*
 * Turns numbers, currency amounts, dates and times into text, and reads such text back, by a set
 * of regional settings. The settings are built from fixed United States defaults, a named system
 * locale or the process's C locale; one current copy sits behind a mutex, is filled on first use
 * and serves the overloads that take no settings. Real numbers pass through a decimal digit string
 * that is rounded there and then laid out by a percent pattern, a float mask or the general form.
 * Dates are day numbers with the time as their fraction, converted by calendar arithmetic of its
 * own. Malformed percent patterns and out-of-range day numbers raise EConvertError, while text
 * that cannot be read gives an empty optional.
 */
#include "platform/text_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <vector>

namespace platform::text {

namespace {

const std::array<std::string, 12> kLongMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 7> kLongDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Cuts each name to its first three bytes, which equals three letters only because the English
// names passed in are ASCII.
template <std::size_t N>
std::array<std::string, N> abbreviated(const std::array<std::string, N>& names)
{
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = names[i].substr(0, 3);
    return out;
}

struct Territory {
    const char* code;
    int country;
};
// The lookup scans this table from the front, so the order of the rows carries no meaning, but a
// code must stand in it once: a second row for it would not be reached.
constexpr Territory kTerritories[] = {
    {"US", 1},  {"CA", 2},  {"NL", 31}, {"BE", 32}, {"FR", 33},   {"ES", 34},   {"IT", 39},   {"CH", 41},
    {"AT", 43}, {"GB", 44}, {"DK", 45}, {"SE", 46}, {"NO", 47},   {"DE", 49},   {"MX", 52},   {"BR", 55},
    {"AU", 61}, {"NZ", 64}, {"KR", 82}, {"PT", 351}, {"IE", 353}, {"IS", 354}, {"FI", 358}, {"TW", 886},
};

// The original's sixteen negative currency forms from the C library's three fields.
int negCurrFormatOf(int csPrecedes, int sepBySpace, int signPosn)
{
    // The sign positions are those of POSIX: 0 parentheses, 1 before amount and symbol, 2 after
    // both, 3 right before the symbol, 4 right after it. The result is a case number of
    // currencyText, so the two switches must change together. For example, symbol first, no space
    // and position 4 gives 2, which prints "$-5".
    const bool space = sepBySpace != 0;
    if (csPrecedes) {
        switch (signPosn) {
        case 0: return space ? 14 : 0;
        case 2: return space ? 11 : 3;
        case 4: return space ? 12 : 2;
        default: return space ? 9 : 1;  // 1, 3: sign before symbol and quantity
        }
    }
    // With the symbol last, a sign after everything and a sign right after the symbol land in the
    // same place, so 2 and 4 share a form. Symbol last, a space and position 1 gives 8, "-5 $".
    switch (signPosn) {
    case 0: return space ? 15 : 4;
    case 2:
    case 4: return space ? 10 : 7;
    case 3: return space ? 13 : 6;
    default: return space ? 8 : 5;
    }
}

// "%m/%d/%Y" -> "MM/dd/yyyy"; "%H:%M:%S" -> "hh:nn:ss".
std::string patternOfStrftime(std::string_view f)
{
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A "%" that ends the pattern has no specifier to read and is copied as it stands, like
        // the literals.
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        char c = f[++i];
        // The modifiers E, O and "-" only vary how a field is written, so they are skipped and the
        // letter after them decides: "%-d" gives "dd" just as "%d" does.
        if ((c == 'E' || c == 'O' || c == '-') && i + 1 < f.size())
            c = f[++i];
        switch (c) {
        case 'm': out += "MM"; break;
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'Y': out += "yyyy"; break;
        case 'y': out += "yy"; break;
        case 'D': out += "MM/dd/yy"; break;
        case 'F': out += "yyyy-MM-dd"; break;
        case 'H': out += "hh"; break;
        case 'I': out += "h"; break;
        case 'l': out += "h"; break;
        // Minutes become "nn" because "mm" stands for the month in the patterns of formatDateTime,
        // except right after an hour.
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': out += "AMPM"; break;
        case 'r': out += "h:nn:ss AMPM"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case '%': out += '%'; break;
        // A specifier with no counterpart is dropped, while the literals around it stay.
        default: break;
        }
    }
    return out;
}

// Finds the first character that is neither a letter nor a blank: "dd.MM.yyyy" gives ".". A
// pattern made only of letters and blanks gives the fallback.
std::string firstSeparator(std::string_view pattern, std::string_view fallback)
{
    for (char c : pattern)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
            return std::string(1, c);
    return std::string(fallback);
}

// Also matches names such as "C.UTF-8". These locales carry no regional conventions, so callers
// use the United States settings instead of asking the system.
bool isCLocaleName(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

// Starts from the United States settings and overwrites what the locale supplies, so a field
// skipped below keeps a usable value. Each text is copied into a std::string, which lets the
// caller free the locale as soon as this returns.
FormatSettings settingsOf(locale_t loc)
{
    FormatSettings s = unitedStates();
    auto item = [loc](nl_item i) { return std::string(nl_langinfo_l(i, loc)); };
    // Numeric locale items come back as a pointer to a single byte holding the number itself, not
    // its digits, hence the read of the first character.
    auto number = [loc](nl_item i) { return static_cast<int>(static_cast<unsigned char>(*nl_langinfo_l(i, loc))); };
    s.decimalSeparator = item(RADIXCHAR);
    s.thousandSeparator = item(THOUSEP);
    std::string symbol = item(CURRENCY_SYMBOL);
    if (!symbol.empty())
        s.currencyString = symbol;
    const int precedes = number(P_CS_PRECEDES), sep = number(P_SEP_BY_SPACE);
    // Packs two facts into the positive form of currencyText: bit 0 says the symbol follows the
    // amount, bit 1 says a space parts them. Symbol last with a space is 1 + 2 = 3, "5 $".
    if (precedes != CHAR_MAX && sep != CHAR_MAX)
        s.currencyFormat = (precedes ? 0 : 1) + (sep ? 2 : 0);
    const int nPrecedes = number(N_CS_PRECEDES), nSep = number(N_SEP_BY_SPACE), nPosn = number(N_SIGN_POSN);
    if (nPrecedes != CHAR_MAX && nSep != CHAR_MAX && nPosn != CHAR_MAX)
        s.negCurrFormat = negCurrFormatOf(nPrecedes, nSep, nPosn);
    // Counts above 8 are ignored along with CHAR_MAX, and the default number of decimals stays.
    const int frac = number(FRAC_DIGITS);
    if (frac != CHAR_MAX && frac <= 8)
        s.currencyDecimals = frac;
    // The pattern is translated first and its separator is then read from the translation, so that
    // strToDate looks for the same character that the short date prints.
    const std::string date = patternOfStrftime(item(D_FMT));
    if (!date.empty()) {
        s.shortDateFormat = date;
        s.dateSeparator = firstSeparator(date, "/");
    }
    const std::string time = patternOfStrftime(item(T_FMT));
    if (!time.empty()) {
        s.longTimeFormat = time;
        s.timeSeparator = firstSeparator(time, ":");
    }
    s.timeAMString = item(AM_STR);
    s.timePMString = item(PM_STR);
    for (int i = 0; i < 12; ++i) {
        // Relies on the month items, and the day items below, being numbered consecutively, with
        // January and Sunday first. formatDateTime indexes the arrays in that same order.
        s.longMonthNames[i] = item(MON_1 + i);
        s.shortMonthNames[i] = item(ABMON_1 + i);
    }
    for (int i = 0; i < 7; ++i) {
        s.longDayNames[i] = item(DAY_1 + i);
        s.shortDayNames[i] = item(ABDAY_1 + i);
    }
    s.countryCode = countryCodeOfTerritory(item(_NL_ADDRESS_COUNTRY_AB2));
    return s;
}

std::mutex g_mutex;
// Guarded by g_mutex. Empty until the first call of current() or setCurrent().
std::optional<FormatSettings> g_current;

// Does not return, so callers may use it as the last statement of a function with a result, and
// may use a checked pointer straight after it.
[[noreturn]] void formatError(std::string_view pattern)
{
    throw EConvertError(EConvertError::kFormat,
                        "Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

// A real as the decimal digits of its 15-significant-digit text: value = 0.d1d2d3... x 10^point.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int point = 0;       // digits before the decimal point (may be negative or beyond the digits)
    bool special = false;
    std::string specialText;
};

// Restores the normal form after digits were produced or rounded. Trailing zeros carry no value
// and just go; each leading zero dropped moves the point one place left. A number left without
// digits is zero, and clearing its sign here is what keeps "-0.00" from being printed.
void trimZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    if (d.digits.empty()) {
        d.point = 0;
        d.negative = false;
    }
}

// Prints the value in scientific form and takes it apart: 1234.5 has exponent 3, so its point is
// 4. Fifteen digits hide the binary error of a double, so 2.675, stored slightly below that,
// becomes exactly "2675" and later rounds as a reader expects.
Decimal decimalOf(long double value, int significant = 15)
{
    Decimal d;
    if (std::isnan(value)) {
        d.special = true;
        d.specialText = "NAN";
        return d;
    }
    if (std::isinf(value)) {
        d.special = true;
        d.specialText = value < 0 ? "-INF" : "INF";
        return d;
    }
    d.negative = std::signbit(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", significant - 1, std::fabs(value));
    std::string_view t(buf);
    const std::size_t e = t.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (t[i] != '.')
            d.digits += t[i];
    int exponent = 0;
    // std::from_chars does not accept a leading "+", so the plus sign of "e+03" has to be stepped
    // over; a minus sign is read as part of the number.
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), exponent);
    d.point = exponent + 1;
    trimZeros(d);
    return d;
}

// Rounds half away from zero to that many digits after the point.
void roundTo(Decimal& d, int decimals)
{
    if (d.special || d.digits.empty())
        return;
    // The index of the first digit to drop. For 2.675 at two decimals it is 1 + 2 = 3, the digit
    // there is 5, and "267" becomes "268". When it lies at or past the end there is nothing to
    // round.
    const int cut = d.point + decimals;
    if (cut >= static_cast<int>(d.digits.size()))
        return;
    // The first significant digit lies at least one place beyond the digit that decides, so the
    // number is below half a unit: 0.009 at one decimal has cut -1 and becomes zero.
    if (cut < 0) {
        d.digits.clear();
        trimZeros(d);
        return;
    }
    const bool up = d.digits[cut] >= '5';
    d.digits.resize(cut);
    // Carries through trailing nines. If all kept digits were nines, or none were kept, a new
    // leading 1 is put in and the point moves right: 9.996 at two decimals goes from "999" to
    // "1000" with point 2, which is 10. With cut 0, 0.05 at one decimal becomes 0.1.
    if (up) {
        int i = cut - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    trimZeros(d);
}

std::string integerDigits(const Decimal& d)
{
    // A number below 1 gives an empty text, not "0"; fixedText adds the zero itself, and
    // formatFloat leaves it to the mask.
    if (d.point <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.point, d.digits.size()));
    // Puts back the zeros that trimming removed: 1200 is held as "12" with point 4 and needs two
    // more.
    s.append(d.point - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int decimals)
{
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        // Places before the first digit or after the last one read as zero. For 0.05, held as "5"
        // with point -1, two decimals look at indexes -1 and 0 and give "05".
        const int idx = d.point + i;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
    }
    return s;
}

// A separator goes in wherever the count of digits still to come is a multiple of three, except at
// the front, so "1234567" becomes "1,234,567". It expects bare digits, with no sign or point.
std::string group(const std::string& digits, const std::string& separator)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// The unsigned fixed text with that many decimals, grouped or not.
std::string fixedText(const Decimal& d, int decimals, bool grouped, const FormatSettings& s)
{
    // Does no rounding: digits beyond the requested decimals are simply left out, so callers that
    // want fewer decimals than the number has must call roundTo first. The sign is theirs to add
    // as well.
    std::string whole = integerDigits(d);
    if (whole.empty())
        whole = "0";
    std::string out = grouped ? group(whole, s.thousandSeparator) : whole;
    if (decimals > 0)
        out += s.decimalSeparator + fractionDigits(d, decimals);
    return out;
}

std::string generalText(const Decimal& d, const FormatSettings& s, int precision, int maxIntegerDigits)
{
    if (d.special)
        return d.specialText;
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    // Very small and very large numbers switch to an exponent. 0.0001 has point -3 and prints in
    // full, 0.00001 has point -4 and prints "1E-5"; with a limit of 15 integer digits, 1e15 has
    // point 16 and prints "1E15".
    if (d.point < -3 || d.point > maxIntegerDigits) {
        out += d.digits[0];
        if (d.digits.size() > 1)
            out += s.decimalSeparator + d.digits.substr(1);
        out += "E" + std::to_string(d.point - 1);
        return out;
    }
    (void)precision;
    // Just enough decimals to show all the digits held: 1234.5 has five digits and point 4, so one
    // decimal. Whole numbers give zero or less and print without a separator.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return out + fixedText(d, decimals, false, s);
}

std::string currencyText(const std::string& amount, bool negative, int form, int positiveForm, const FormatSettings& s)
{
    const std::string& c = s.currencyString;
    // The amount comes in unsigned, so the chosen form alone decides where the minus or the
    // parentheses go. Form numbers outside those listed fall to 0: symbol in front for positive
    // amounts, "($5)" for negative ones.
    if (!negative) {
        switch (positiveForm) {
        case 1: return amount + c;
        case 2: return c + " " + amount;
        case 3: return amount + " " + c;
        default: return c + amount;
        }
    }
    const std::string& a = amount;
    switch (form) {
    case 1: return "-" + c + a;
    case 2: return c + "-" + a;
    case 3: return c + a + "-";
    case 4: return "(" + a + c + ")";
    case 5: return "-" + a + c;
    case 6: return a + "-" + c;
    case 7: return a + c + "-";
    case 8: return "-" + a + " " + c;
    case 9: return "-" + c + " " + a;
    case 10: return a + " " + c + "-";
    case 11: return c + " " + a + "-";
    case 12: return c + " -" + a;
    case 13: return a + "- " + c;
    case 14: return "(" + c + " " + a + ")";
    case 15: return "(" + a + " " + c + ")";
    default: return "(" + c + a + ")";
    }
}

std::size_t utf8Length(std::string_view s)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the euro sign
    // with its three bytes counts as one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Width is measured in UTF-8 characters, so accented names still line up in columns. Text already
// as wide as asked, or wider, is returned whole.
std::string pad(std::string text, int width, bool left)
{
    const std::size_t len = utf8Length(text);
    if (width > 0 && len < static_cast<std::size_t>(width)) {
        const std::string fill(width - len, ' ');
        text = left ? text + fill : fill + text;
    }
    return text;
}

// Whole numbers are accepted wherever a real is wanted; an argument holding anything else raises
// the format error.
long double realOf(const Arg& a, std::string_view pattern)
{
    if (auto* r = std::get_if<long double>(&a.value()))
        return *r;
    if (auto* i = std::get_if<long long>(&a.value()))
        return static_cast<long double>(*i);
    formatError(pattern);
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

// A plain number with "." as its point: optional sign, digits, optional fraction and exponent.
std::optional<double> parsePlain(std::string_view t)
{
    if (t.empty())
        return std::nullopt;
    // The sign is handled here because std::from_chars does not take a plus sign.
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Requiring a digit or a point next keeps out a second sign, as in "--5", and the words "inf"
    // and "nan", which std::from_chars would read as numbers.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The whole text must be used up, so "12abc" is refused rather than read as 12; a number too
    // large for a double is refused too.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

std::string lower(std::string_view t)
{
    std::string s(t);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}


// Counts years from 1 March, which puts the leap day at the end of the year and lets one formula
// give the start of every month. Years are grouped in eras of 400, or 146097 days. 1 January 1970
// falls in year 1969, era 4, day 135080 of that era: 584388 + 135080 - 719468 = 0.
long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

// Day 0 of a TDateTime is therefore 30 December 1899.
constexpr long kUnixToDateTime = 25569;  // 1970-01-01 as a TDateTime

bool validDate(int y, int m, int d)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it is used as an index into the table below.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The leap condition counts as one extra day for February: 29 February 2000 passes, 29
    // February 1900 does not.
    return d <= kDays[m - 1] + (m == 2 && leap);
}

int currentYear()
{
    // The clock is read in UTC, so around New Year the result can differ from the local year.
    const auto now = std::chrono::system_clock::now();
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(ymd.year());
}

// The bounds are 1 January of year 1 and the end of 31 December 9999, the same years validDate
// allows. The finite check must come before decodeDate casts the value to a whole number.
void checkDate(TDateTime v)
{
    if (!std::isfinite(v) || v < -693593.0 || v >= 2958466.0)
        throw EConvertError(EConvertError::kDate, "Invalid argument to date encode");
}

}  // namespace

// The comparison is exact, so the code must come in capitals; a territory that is not in the table
// gives 0.
int countryCodeOfTerritory(std::string_view territory)
{
    for (const auto& t : kTerritories)
        if (territory == t.code)
            return t.country;
    return 0;
}

// Fills in only the month and day names; the other fields keep the defaults of FormatSettings. The
// other ways of building settings start from this one.
FormatSettings unitedStates()
{
    FormatSettings s;
    s.longMonthNames = kLongMonths;
    s.shortMonthNames = abbreviated(kLongMonths);
    s.longDayNames = kLongDays;
    s.shortDayNames = abbreviated(kLongDays);
    return s;
}

FormatSettings decimalComma()
{
    FormatSettings s = unitedStates();
    s.decimalSeparator = ",";
    s.thousandSeparator = ".";
    s.currencyString = "\u20AC";
    // Form 3 puts the symbol last after a space, and negative form 8 does the same behind a
    // leading minus: "1.234,50 €" and "-1.234,50 €".
    s.currencyFormat = 3;
    s.negCurrFormat = 8;
    s.shortDateFormat = "dd.MM.yyyy";
    s.dateSeparator = ".";
    s.longTimeFormat = "hh:nn:ss";
    s.countryCode = 49;
    return s;
}

std::optional<FormatSettings> fromLocaleName(const std::string& name)
{
    if (isCLocaleName(name))
        return unitedStates();
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    // The system does not know the name or has no such locale installed; the caller gets an empty
    // result, not a silent default.
    if (loc == static_cast<locale_t>(nullptr))
        return std::nullopt;
    FormatSettings s = settingsOf(loc);
    freelocale(loc);
    return s;
}

FormatSettings fromCLocale()
{
    // A null second argument only asks for the setting and changes nothing. The numeric category
    // decides for the whole: if it is still "C", the United States settings are used even when
    // other categories have been set.
    const char* numeric = setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || isCLocaleName(numeric))
        return unitedStates();
    // nl_langinfo_l needs a real locale object and may not be given LC_GLOBAL_LOCALE itself, so a
    // copy is made and freed after reading.
    locale_t loc = duplocale(LC_GLOBAL_LOCALE);
    if (loc == static_cast<locale_t>(nullptr))
        return unitedStates();
    FormatSettings s = settingsOf(loc);
    freelocale(loc);
    return s;
}

const FormatSettings& current()
{
    std::lock_guard lock(g_mutex);
    // The C locale is read once, at the first call. A later setlocale has no effect here;
    // setCurrent is the way to change the settings.
    if (!g_current)
        g_current = fromCLocale();
    return *g_current;
}

void setCurrent(const FormatSettings& settings)
{
    std::lock_guard lock(g_mutex);
    g_current = settings;
}

std::string format(std::string_view pattern, std::initializer_list<Arg> args, const FormatSettings& s,
                   FormatOptions options)
{
    std::string out;
    std::size_t next = 0;
    const Arg* argv = args.begin();
    // Reads a run of digits and moves i past it; without a digit it returns nothing and leaves i
    // where it was. The limit of 1000 keeps the sum from overflowing and bounds the padding a
    // pattern can ask for.
    auto digitsAt = [&](std::size_t& i) -> std::optional<int> {
        if (i >= pattern.size() || !std::isdigit(static_cast<unsigned char>(pattern[i])))
            return std::nullopt;
        long v = 0;
        while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) {
            v = v * 10 + (pattern[i++] - '0');
            if (v > 1000)
                formatError(pattern);
        }
        return static_cast<int>(v);
    };
    // Supplies a width or precision written as "*". It uses up an argument, so in "%*d" the width
    // comes before the number it applies to.
    auto takeInt = [&]() -> int {
        if (next >= args.size())
            formatError(pattern);
        auto* i = std::get_if<long long>(&argv[next++].value());
        if (i == nullptr || *i < -1000 || *i > 1000)
            formatError(pattern);
        return static_cast<int>(*i);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        std::size_t save = i;
        // Digits here may be an index or a width, and only the ":" after them tells. In "%10s" the
        // colon is missing, so i goes back and the digits are read again as the width.
        if (auto index = digitsAt(i); index && i < pattern.size() && pattern[i] == ':') {
            // The index also moves the position for what follows: "%1:s %s" prints arguments 1 and
            // 2, counting from 0. Whether it lies in range is checked when the argument is
            // fetched.
            next = static_cast<std::size_t>(*index);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        std::optional<int> width;
        if (i < pattern.size() && pattern[i] == '*') {
            ++i;
            width = takeInt();
        } else {
            width = digitsAt(i);
        }
        std::optional<int> precision;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            if (i < pattern.size() && pattern[i] == '*') {
                ++i;
                precision = takeInt();
            } else {
                // A point without digits means precision 0, so "%.f" prints no decimals.
                precision = digitsAt(i).value_or(0);
            }
        }
        // The pattern ended inside a specifier, as "100%" does; a literal percent sign has to be
        // written "%%".
        if (i >= pattern.size())
            formatError(pattern);
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i++])));
        if (next >= args.size())
            formatError(pattern);
        const Arg& arg = argv[next++];
        std::string text;
        switch (type) {
        case 's': {
            auto* sv = std::get_if<std::string_view>(&arg.value());
            if (sv == nullptr)
                formatError(pattern);
            text = std::string(*sv);
            // For text, the precision is the greatest number of characters. The loop steps over
            // whole UTF-8 characters, so the cut cannot leave half of one behind.
            if (precision && utf8Length(text) > static_cast<std::size_t>(*precision)) {
                std::size_t n = 0, b = 0;
                while (b < text.size() && n < static_cast<std::size_t>(*precision)) {
                    ++b;
                    while (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80)
                        ++b;
                    ++n;
                }
                text.resize(b);
            }
            break;
        }
        case 'd':
        case 'u':
        case 'x': {
            auto* iv = std::get_if<long long>(&arg.value());
            if (iv == nullptr)
                formatError(pattern);
            long long v = *iv;
            std::string digits;
            bool negative = false;
            if (type == 'x') {
                char buf[32];
                // Hexadecimal, like "%u" below, shows only the low 32 bits: -1 prints as FFFFFFFF.
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(static_cast<uint32_t>(v)));
                digits = buf;
            } else if (type == 'u') {
                digits = std::to_string(static_cast<uint32_t>(v));
            } else {
                negative = v < 0;
                // The minus is cut from the text rather than the number negated, because negating
                // the smallest long long would overflow.
                digits = negative ? std::to_string(v).substr(1) : std::to_string(v);
            }
            // For whole numbers, the precision is the least number of digits. The sign is added
            // afterwards and not counted: "%.4d" of -42 gives "-0042".
            if (precision && digits.size() < static_cast<std::size_t>(*precision))
                digits.insert(0, *precision - digits.size(), '0');
            text = (negative ? "-" : "") + digits;
            break;
        }
        case 'f':
        case 'n':
        case 'm': {
            const int defaultDecimals = type == 'm' ? s.currencyDecimals : 2;
            // Up to 18 decimals can be asked for, but the number holds 15 significant digits, so
            // the places beyond those are zeros.
            const int decimals = std::clamp(precision.value_or(defaultDecimals), 0, 18);
            Decimal d = decimalOf(realOf(arg, pattern));
            if (d.special) {
                text = d.specialText;
                break;
            }
            // Rounding comes before the sign is looked at: -0.004 at two decimals becomes zero,
            // loses its sign and prints "0.00".
            roundTo(d, decimals);
            const std::string amount = fixedText(d, decimals, type != 'f', s);
            if (type == 'm')
                text = currencyText(amount, d.negative, options.negCurrFormat.value_or(s.negCurrFormat),
                                    s.currencyFormat, s);
            else
                text = (d.negative ? "-" : "") + amount;
            break;
        }
        case 'g': {
            const int digits = std::clamp(precision.value_or(15), 1, 18);
            // The precision serves twice, as the number of significant digits and as the longest
            // integer part shown without an exponent: "%.3g" of 1234.5 keeps "123" with point 4
            // and prints "1.23E3".
            text = generalText(decimalOf(realOf(arg, pattern), std::min(digits, 15)), s, digits, digits);
            break;
        }
        case 'e': {
            const int digits = std::clamp(precision.value_or(15), 1, 18);
            Decimal d = decimalOf(realOf(arg, pattern), std::min(digits, 15));
            if (d.special) {
                text = d.specialText;
                break;
            }
            std::string mant = d.digits.empty() ? "0" : d.digits;
            // Trimmed zeros are put back, since here the precision is the total of digits shown:
            // "%.4e" of 1200 goes from "12" to "1200" and prints "1.200E+003".
            mant.append(static_cast<std::size_t>(digits) > mant.size() ? digits - mant.size() : 0, '0');
            const int exponent = d.digits.empty() ? 0 : d.point - 1;
            char buf[16];
            std::snprintf(buf, sizeof buf, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
            text = (d.negative ? "-" : "") + mant.substr(0, 1) +
                   (digits > 1 ? s.decimalSeparator + mant.substr(1, digits - 1) : "") + buf;
            break;
        }
        default:
            formatError(pattern);
        }
        out += pad(std::move(text), width.value_or(0), left);
    }
    return out;
}

std::string format(std::string_view pattern, std::initializer_list<Arg> args)
{
    return format(pattern, args, current());
}

namespace {

struct MaskSection {
    std::string prefix, suffix;  // literals before the first and after the last placeholder
    int integerPlaces = 0;       // "0" and "#" before the point
    int requiredInteger = 0;     // places from the first "0" before the point
    int decimalPlaces = 0;       // "0" and "#" after the point
    int requiredDecimal = 0;     // places up to the last "0" after the point
    bool grouped = false;
    bool hasPlaceholder = false;
};

// Cuts a mask at each ";" outside quotes. The quotes stay in the pieces because parseSection needs
// them to tell literals from placeholders. The result has at least one section, empty for an empty
// mask.
std::vector<std::string> splitSections(std::string_view mask)
{
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// Makes one pass, holding back literals until it is known whether they belong before or after the
// placeholders. "#,##0.00" gives four integer places with one required, two decimals with both
// required, and grouping; "0.0#" requires one decimal of two.
MaskSection parseSection(std::string_view mask)
{
    MaskSection m;
    bool afterPoint = false, seenPlaceholder = false, seenIntZero = false;
    std::string pendingLiteral;
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                pendingLiteral += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!seenPlaceholder)
                m.prefix += pendingLiteral;
            pendingLiteral.clear();  // literals between placeholders are dropped
            seenPlaceholder = m.hasPlaceholder = true;
            if (afterPoint) {
                ++m.decimalPlaces;
                if (c == '0')
                    m.requiredDecimal = m.decimalPlaces;
            } else {
                ++m.integerPlaces;
                if (c == '0')
                    seenIntZero = true;
                // Once a "0" has been seen, each later place counts as required, even a "#",
                // because a number cannot have gaps between its digits.
                if (seenIntZero)
                    ++m.requiredInteger;
            }
        } else if (c == '.' && !afterPoint) {
            if (!seenPlaceholder)
                m.prefix += pendingLiteral, pendingLiteral.clear();
            afterPoint = seenPlaceholder = true;
        } else if (c == ',' && !afterPoint && seenPlaceholder) {
            m.grouped = true;
        } else {
            pendingLiteral += c;
        }
    }
    if (seenPlaceholder)
        m.suffix = pendingLiteral;
    else
        m.prefix += pendingLiteral;
    return m;
}

}  // namespace

std::string formatFloat(std::string_view mask, long double value, const FormatSettings& s)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (mask.empty())
        return generalText(decimalOf(value), s, 15, 15);
    const std::vector<std::string> sections = splitSections(mask);
    std::string chosen = sections[0];
    bool ownSign = false;
    // The second section is for negative numbers and shows the sign in its own way, as in
    // "0.00;(0.00)", so the minus is left out. Without that section, or with an empty one, the
    // first is used with a minus.
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        chosen = sections[1];
        ownSign = true;
    }
    const MaskSection first = parseSection(sections[0]);
    Decimal probe = decimalOf(value);
    // Zero is judged after rounding to the decimals of the first section: with "0.00;(0.00);none",
    // 0.004 counts as zero and prints "none". This test comes last, so it overrides the negative
    // section.
    roundTo(probe, first.decimalPlaces);
    if (probe.digits.empty() && sections.size() > 2 && !sections[2].empty()) {
        chosen = sections[2];
        ownSign = true;
    }
    const MaskSection m = parseSection(chosen);
    // A section of literals alone prints just its text, without the number or a minus.
    if (!m.hasPlaceholder)
        return m.prefix;
    Decimal d = decimalOf(value);
    roundTo(d, m.decimalPlaces);
    std::string whole = integerDigits(d);
    // Zeros are filled in before grouping so that they are grouped too: "0,000" shows 12 as
    // "0,012". With no required place, 0.5 under "#.00" starts at the point: ".50".
    if (whole.size() < static_cast<std::size_t>(m.requiredInteger))
        whole.insert(0, m.requiredInteger - whole.size(), '0');
    if (m.grouped)
        whole = group(whole, s.thousandSeparator);
    std::string fraction = fractionDigits(d, m.decimalPlaces);
    // Drops zeros only in the optional places: under "0.0#", 1.50 ends as "1.5", while 1.00 keeps
    // one zero as "1.0".
    while (fraction.size() > static_cast<std::size_t>(m.requiredDecimal) && fraction.back() == '0')
        fraction.pop_back();
    // The minus goes ahead of the literal prefix: "$0.00" shows -5 as "-$5.00".
    std::string out = (d.negative && !ownSign) ? "-" : "";
    out += m.prefix + whole;
    if (!fraction.empty())
        out += s.decimalSeparator + fraction;
    return out + m.suffix;
}

std::string formatFloat(std::string_view mask, long double value)
{
    return formatFloat(mask, value, current());
}

// Gives at most 15 significant digits, so 0.1 + 0.2 prints as 0.3. Reading the text back need not
// give exactly the same double.
std::string floatToStr(double value, const FormatSettings& s)
{
    return generalText(decimalOf(value), s, 15, 15);
}

std::string floatToStr(double value)
{
    return floatToStr(value, current());
}

// Thousands separators are not accepted: "1,234.5" gives nothing under United States settings.
// Under a decimal comma both "1234,5" and "1234.5" are read, the second by the plain form at the
// end.
std::optional<double> strToFloat(std::string_view text, const FormatSettings& s)
{
    std::string_view t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    if (s.decimalSeparator != ".") {
        std::string local(t);
        if (local.find('.') == std::string::npos) {
            // Searching for an empty separator would succeed at position 0 and put a point in
            // front of the number, hence the test for empty.
            if (const auto p = local.find(s.decimalSeparator); p != std::string::npos && !s.decimalSeparator.empty())
                local.replace(p, s.decimalSeparator.size(), ".");
            if (auto v = parsePlain(local))
                return v;
        }
    }
    return parsePlain(t);
}

std::optional<double> strToFloat(std::string_view text)
{
    return strToFloat(text, current());
}

// Accepts the words in either case, or a number, where anything but zero is true. Other text,
// including an empty one, gives no result.
std::optional<bool> strToBool(std::string_view text, const FormatSettings& s)
{
    const std::string t = lower(trimmed(text));
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    if (auto v = strToFloat(t, s))
        return *v != 0;
    return std::nullopt;
}

// Gives a whole number, midnight of that day; a date that does not exist, such as 30 February,
// gives nothing.
std::optional<TDateTime> encodeDate(int year, int month, int day)
{
    if (!validDate(year, month, day))
        return std::nullopt;
    return static_cast<TDateTime>(daysFromCivil(year, month, day) + kUnixToDateTime);
}

CivilDate decodeDate(TDateTime value)
{
    checkDate(value);
    // Before day 0 the date is the whole part towards zero: -1.25 is 29 December 1899, 6:00.
    long z = static_cast<long>(std::trunc(value)) - kUnixToDateTime + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365; without them the last days of
    // some years would fall into the next year.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

std::string formatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& s)
{
    checkDate(value);
    const CivilDate date = decodeDate(value);
    // The time is the distance from the whole part whatever the sign, in line with decodeDate:
    // -1.25 is 6:00, not 18:00.
    long ms = std::lround(std::fabs(value - std::trunc(value)) * 86400000.0);
    // Rounding to milliseconds can reach a full 24 hours just before midnight. Holding it at
    // 23:59:59.999 avoids an hour of 24 beside a date that has not moved on.
    if (ms >= 86400000)
        ms = 86399999;
    const int hour = static_cast<int>(ms / 3600000), minute = static_cast<int>(ms / 60000 % 60),
              second = static_cast<int>(ms / 1000 % 60), milli = static_cast<int>(ms % 1000);
    const long dayNumber = static_cast<long>(std::trunc(value));
    // Adding 7 before the second remainder keeps days before 1899-12-30 from giving a negative
    // index. Day 0 gives 6, Saturday, and day 1 gives 0, Sunday.
    const int weekday = static_cast<int>(((dayNumber - 1) % 7 + 7) % 7);  // day 0 was a Saturday
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::string out;
    bool lastWasHour = false;
    std::size_t i = 0;
    // Counts how often the letter repeats from i on, in either case; the length picks the form of
    // the field.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
            ++n;
        return n;
    };
    // The marker usually stands after the hour, so the whole pattern is searched before any field
    // is written.
    const bool twelveHour = [&] {
        const std::string lp = lower(pattern);
        return lp.find("am/pm") != std::string::npos || lp.find("a/p") != std::string::npos ||
               lp.find("ampm") != std::string::npos;
    }();
    // On a 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    int depth = 0;
    while (i < pattern.size()) {
        const char raw = pattern[i];
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (raw == '"' || raw == '\'') {
            const std::size_t end = pattern.find(raw, i + 1);
            // A quote without a partner makes the rest of the pattern literal.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (c == 'a') {
            const std::string rest = lower(pattern.substr(i, 5));
            if (rest.rfind("am/pm", 0) == 0) {
                // The case of the first letter in the pattern picks "AM" or "am". The "ampm" form
                // takes its words from the settings instead.
                const bool upper = std::isupper(static_cast<unsigned char>(raw));
                out += hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
                i += 5;
            } else if (rest.rfind("a/p", 0) == 0) {
                const bool upper = std::isupper(static_cast<unsigned char>(raw));
                out += hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
                i += 3;
            } else if (rest.rfind("ampm", 0) == 0) {
                out += hour < 12 ? s.timeAMString : s.timePMString;
                i += 4;
            } else {
                out += raw;
                ++i;
            }
            continue;
        }
        std::size_t n = 0;
        switch (c) {
        case 'c':
            if (depth++ < 2) {
                out += formatDateTime(s.shortDateFormat, value, s);
                // The time is added only when there is one, so a plain date prints without a
                // midnight.
                if (ms != 0)
                    out += " " + formatDateTime(s.longTimeFormat, value, s);
            }
            ++i;
            break;
        case 'd':
            n = run('d');
            if (n == 1) out += std::to_string(date.day);
            else if (n == 2) out += two(date.day);
            else if (n == 3) out += s.shortDayNames[weekday];
            else if (n == 4) out += s.longDayNames[weekday];
            else if (n == 5 && depth++ < 2) out += formatDateTime(s.shortDateFormat, value, s);
            else if (n >= 6 && depth++ < 2) out += formatDateTime("dddd, mmmm d, yyyy", value, s);
            i += std::min<std::size_t>(n, 6);
            break;
        case 'm':
            n = run('m');
            // One or two "m" after an hour are minutes, so "hh:mm" works as well as "hh:nn"; in
            // "mm/dd" they are the month. Three or more are a month name even after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(minute) : two(minute);
            } else {
                if (n == 1) out += std::to_string(date.month);
                else if (n == 2) out += two(date.month);
                else if (n == 3) out += s.shortMonthNames[date.month - 1];
                else out += s.longMonthNames[date.month - 1];
            }
            i += std::min<std::size_t>(n, 4);
            lastWasHour = false;
            break;
        case 'y':
            n = run('y');
            out += n <= 2 ? two(date.year % 100) : std::to_string(date.year);
            i += n;
            break;
        case 'h':
            n = run('h');
            out += n == 1 ? std::to_string(shownHour) : two(shownHour);
            i += std::min<std::size_t>(n, 2);
            lastWasHour = true;
            // Skips the reset below the switch, which would otherwise clear the flag just set.
            continue;
        case 'n':
            n = run('n');
            out += n == 1 ? std::to_string(minute) : two(minute);
            i += std::min<std::size_t>(n, 2);
            break;
        case 's':
            n = run('s');
            out += n == 1 ? std::to_string(second) : two(second);
            i += std::min<std::size_t>(n, 2);
            break;
        case 'z': {
            n = run('z');
            char b[8];
            std::snprintf(b, sizeof b, n >= 3 ? "%03d" : "%d", milli);
            out += b;
            i += std::min<std::size_t>(n, 3);
            break;
        }
        case 't':
            n = run('t');
            if (depth++ < 2)
                out += formatDateTime(n == 1 ? "h:nn AMPM" : s.longTimeFormat, value, s);
            i += std::min<std::size_t>(n, 2);
            break;
        case '/':
            out += s.dateSeparator;
            ++i;
            break;
        case ':':
            out += s.timeSeparator;
            ++i;
            // Leaves the hour flag alone, so the "mm" in "hh:mm" still reads as minutes; "/" does
            // clear it.
            continue;
        default:
            out += raw;
            ++i;
            continue;  // a literal between "h" and "m" keeps the minutes reading
        }
        // Another field after the hour ends its effect: in "hh:nn mm" the last part is the month.
        // The "m" case clears the flag itself.
        if (c != 'm')
            lastWasHour = lastWasHour && (c == 'h');
    }
    return out;
}

std::string formatDateTime(std::string_view pattern, TDateTime value)
{
    return formatDateTime(pattern, value, current());
}

std::optional<TDateTime> strToDate(std::string_view text, const FormatSettings& s)
{
    // The field order of the short date: the first of d, m, y, then the others as they come.
    std::string order;
    for (char c : lower(s.shortDateFormat))
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos)
            order += c;
    // A short date that lacks one of the three letters cannot give an order, so month, day, year
    // is assumed.
    if (order.size() != 3)
        order = "mdy";
    std::string_view t = trimmed(text);
    // The digit count is kept because "30" and "0030" have the same value but mean different
    // years.
    std::vector<std::pair<int, int>> fields;  // value, digit count
    const std::string sep = s.dateSeparator.empty() ? "/" : s.dateSeparator;
    while (!t.empty()) {
        std::size_t n = 0;
        while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n])))
            ++n;
        if (n == 0 || n > 4)
            return std::nullopt;
        int v = 0;
        std::from_chars(t.data(), t.data() + n, v);
        fields.emplace_back(v, static_cast<int>(n));
        t.remove_prefix(n);
        if (t.empty())
            break;
        // Only the exact separator is accepted, with no blanks around it, and a separator at the
        // very end is refused.
        if (t.substr(0, sep.size()) != sep)
            return std::nullopt;
        t.remove_prefix(sep.size());
        if (t.empty())
            return std::nullopt;
    }
    int day = 0, month = 0, year = 0;
    if (fields.size() == 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const char f = order[k];
            (f == 'd' ? day : f == 'm' ? month : year) = fields[k].first;
        }
        const int yearDigits = fields[order.find('y')].second;
        if (yearDigits <= 2) {
            // Years of one or two digits fall into the hundred years that begin 50 years before
            // the current one. If it is 2025, the pivot is 1975: 80 becomes 1980, while 30 first
            // becomes 1930, lies below the pivot and moves to 2030.
            const int pivot = currentYear() - 50;
            year += pivot - pivot % 100;
            if (year < pivot)
                year += 100;
        }
    } else if (fields.size() == 2) {
        // With two fields the year is left out and taken as the current one; day and month keep
        // their order from the short date, so "ymd" reads month first.
        std::string dm;
        for (char f : order)
            if (f != 'y')
                dm += f;
        day = dm[0] == 'd' ? fields[0].first : fields[1].first;
        month = dm[0] == 'm' ? fields[0].first : fields[1].first;
        year = currentYear();
    } else {
        return std::nullopt;
    }
    // Fields were checked only for their length so far; encodeDate refuses combinations such as
    // month 13 or 31 April.
    return encodeDate(year, month, day);
}

std::optional<TDateTime> strToDate(std::string_view text)
{
    return strToDate(text, current());
}

}  // namespace platform::text
