// Numbers as text and back: Format, FormatFloat, FloatToStr, StrToFloat on the session's format settings.
#include "platform/text_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/powers_of_ten.h"
#include "platform/text_format_internal.h"

namespace platform::text {

namespace {

using detail::lower;
using detail::trimmed;

// Does not return, so the checks that call it can go on to use the pointer or index they have just
// tested.
[[noreturn]] void formatError(std::string_view pattern)
{
    throw EConvertError(EConvertError::kFormat,
                        "Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

// A real as the decimal digits of its 15-significant-digit text: value = 0.d1d2d3... x 10^point.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    // 1234.5 has the digits "12345" and point 4; 0.00125 has "125" and point -2; 1200 has "12" and
    // point 4.
    int point = 0;       // digits before the decimal point (may be negative or beyond the digits)
    // Not a number or an infinity: specialText is the whole answer and the digits mean nothing.
    bool special = false;
    std::string specialText;
};

// Dropping a leading zero moves the point, dropping a trailing one does not: "00120" with point 3
// becomes "12" with point 1, still 1.2. When nothing is left the sign goes too, so a negative
// value that rounds to zero is written without "-".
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

// The first `significant` digits (1 to 15) of a finite positive value and its decimal exponent, as printf's
// "%.*Le" writes them: the exact binary value rounded to nearest, ties to even. The value is m x 2^-shift
// with a 64-bit m; for the magnitudes amounts and rates have, m x 10^k fits 128 bits, and the shift with its
// remainder gives the rounded digits at once (printf costs some hundreds of nanoseconds a value, and a grid
// writes thousands). False outside that range, for the caller to ask the C library.
bool exactScientific(long double magnitude, int significant, std::uint64_t& digits, int& exponent)
{
    // The bit layout read below exists only where long double has a 64-bit significand. Elsewhere
    // decimalOf takes its other routes.
    if constexpr (std::numeric_limits<long double>::digits != 64 || std::numeric_limits<long double>::radix != 2) {
        return false;
    } else {
        constexpr const auto& kTenTo = platform::kPowersOfTen;
        if (significant < 1 || significant > 15)
            return false;
        // The x87 extended layout: a 64-bit significand with its leading bit, then sign and a 15-bit exponent.
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &magnitude, sizeof bytes);
        std::uint64_t m = 0;
        std::memcpy(&m, bytes, sizeof m);
        const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7fff;
        if (biased == 0 || biased == 0x7fff || (m >> 63) == 0)
            return false;  // zero, subnormal, not finite, or not a normal encoding
        const int binaryExponent = biased - 16383;  // magnitude in [2^e, 2^(e+1))
        const int shift = 63 - binaryExponent;      // magnitude = m x 2^-shift
        // floor(log10 of the magnitude) is this or one more.
        const int low = static_cast<int>(std::floor(binaryExponent * 0.30102999566398119521));
        using Wide = unsigned __int128;
        // Looks for the k that makes magnitude x 10^k a whole part of exactly `significant`
        // digits. For 12 and 15 digits the binary exponent is 3, low is 0 and k starts at 14; that
        // gives 16 digits, so k drops to 13 and the whole part is 120000000000000.
        for (int k = significant - 1 - low, tries = 0; tries < 3; ++tries) {
            // 10^19 is the largest power of ten below 2^64, so the product of two 64-bit numbers
            // stays within 128 bits. The limits on shift keep the shifts below defined and leave a
            // remainder to round by.
            if (k < 0 || k > 19 || shift <= 0 || shift >= 128)
                return false;
            const Wide scaled = static_cast<Wide>(m) * kTenTo[k];
            std::uint64_t whole = 0;
            // The whole part does not even fit 64 bits, so it has too many digits; testing this
            // first keeps the narrowing cast below from losing high bits.
            if ((scaled >> shift) >> 64 != 0) {
                --k;
                continue;
            }
            whole = static_cast<std::uint64_t>(scaled >> shift);
            if (whole >= kTenTo[significant]) {
                --k;
                continue;
            }
            if (whole < kTenTo[significant - 1]) {
                ++k;
                continue;
            }
            // The product is exact, so comparing the remainder with half of the last place decides
            // the rounding without error; on a tie the even digit stays.
            const Wide rest = scaled - (static_cast<Wide>(whole) << shift);
            const Wide half = Wide{1} << (shift - 1);
            if (rest > half || (rest == half && (whole & 1) != 0))
                ++whole;
            exponent = significant - 1 - k;
            // Rounding up may add a digit. With one digit asked for, 9.7 has whole part 9 and
            // becomes 10, which is kept as 1 with the exponent raised from 0 to 1.
            if (whole == kTenTo[significant]) {
                whole = kTenTo[significant - 1];
                ++exponent;
            }
            digits = whole;
            return true;
        }
        return false;
    }
}

// The single way from a binary value to digits, by one of three routes: exactScientific, to_chars
// for a value that a double holds exactly, and snprintf for the rest. Fifteen digits hide the
// binary noise of a double: the sum 0.1 + 0.2 gives the single digit "3" with point 0.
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
    const long double magnitude = std::fabs(value);
    // Zero has no digits and no sign, so a negative zero reads as plain zero. Returning here also
    // keeps zero away from the loop below that divides by ten until a digit other than zero ends
    // the number.
    if (magnitude == 0) {
        d.negative = false;
        return d;
    }
    char buf[64];
    std::uint64_t exact = 0;
    int exponent = 0;
    if (exactScientific(magnitude, significant, exact, exponent)) {
        // The leading digit is not zero; the trailing zeros go before the digits are written.
        while (exact % 10 == 0)
            exact /= 10;
        const auto written = std::to_chars(buf, buf + sizeof buf, exact);
        d.digits.assign(buf, written.ptr);
        // The exponent belongs to the form d.ddd, while point belongs to 0.dddd, hence one more:
        // 1234.5 has exponent 3 and point 4.
        d.point = exponent + 1;
        return d;
    }
    std::string_view t;
    const double narrow = static_cast<double>(magnitude);
    if (static_cast<long double>(narrow) == magnitude) {
        // A double widened: to_chars gives the same correctly rounded digits of the same binary value as
        // printf, several times faster.
        const auto written = std::to_chars(buf, buf + sizeof buf, narrow, std::chars_format::scientific, significant - 1);
        t = std::string_view(buf, static_cast<std::size_t>(written.ptr - buf));
    } else {
        const int n = std::snprintf(buf, sizeof buf, "%.*Le", significant - 1, magnitude);
        // snprintf returns a negative number on failure and the untruncated length when the buffer
        // is too small; the clamp keeps the view inside the buffer either way.
        t = std::string_view(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
    }
    // printf writes the C library's decimal point: whatever it is, only the digits count.
    const std::size_t e = t.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (t[i] >= '0' && t[i] <= '9')
            d.digits += t[i];
    // from_chars does not accept a leading "+", so it is stepped over.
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
    // The number of digits that stay. The rounding works on the decimal digits, not on the binary
    // value: the double nearest 2.675 lies a little below it, yet its digits are "2675", so two
    // decimals give 2.68.
    const int cut = d.point + decimals;
    if (cut >= static_cast<int>(d.digits.size()))
        return;
    // The first digit lies more than one place behind the last one kept, so it cannot round up:
    // 0.004 to one decimal is zero. With cut at 0 it still can, and 0.06 to one decimal becomes
    // 0.1.
    if (cut < 0) {
        d.digits.clear();
        trimZeros(d);
        return;
    }
    const bool up = d.digits[cut] >= '5';
    d.digits.resize(cut);
    if (up) {
        // Carries through the nines. For 9.99 to one decimal "99" turns into "00", a "1" goes in
        // front and the point moves from 1 to 2, giving 10.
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

// Empty for a value below 1, so that each caller decides whether a "0" is shown. Zeros that were
// trimmed come back: "12" with point 4 gives "1200".
std::string integerDigits(const Decimal& d)
{
    if (d.point <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.point, d.digits.size()));
    s.append(d.point - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int decimals)
{
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        // Below zero the place lies between the point and the first digit: 0.005 has "5" and point
        // -2, so three decimals read places -2, -1 and 0 and give "005". Digits past the last
        // decimal are cut, not rounded, so roundTo must come first.
        const int idx = d.point + i;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
    }
    return s;
}

std::string group(const std::string& digits, const std::string& separator)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts from the right: a separator goes in where the number of digits still to come is a
        // multiple of three, so "1234567" is split before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// The unsigned fixed text with that many decimals, grouped or not.
std::string fixedText(const Decimal& d, int decimals, bool grouped, const FormatSettings& s)
{
    std::string whole = integerDigits(d);
    if (whole.empty())
        whole = "0";
    std::string out = grouped ? group(whole, s.thousandSeparator) : whole;
    if (decimals > 0)
        out += s.decimalSeparator + fractionDigits(d, decimals);
    return out;
}

// Writes as few digits as the value has, with a point or with an exponent. 0.0001 has point -3 and
// stays as it is, 0.00001 has point -4 and becomes "1E-5"; at the upper end the exponent starts
// when the whole part has more than maxIntegerDigits digits.
std::string generalText(const Decimal& d, const FormatSettings& s, int precision, int maxIntegerDigits)
{
    if (d.special)
        return d.specialText;
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    if (d.point < -3 || d.point > maxIntegerDigits) {
        out += d.digits[0];
        if (d.digits.size() > 1)
            out += s.decimalSeparator + d.digits.substr(1);
        out += "E" + std::to_string(d.point - 1);
        return out;
    }
    (void)precision;
    // Just the digits behind the point, none when the point lies at or past their end.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return out + fixedText(d, decimals, false, s);
}

// The amount comes without a sign; the form places sign, symbol and blanks around it. The form
// numbers are those that negCurrFormatOf and settingsOf work out, so both sides must change
// together. A number outside the lists falls back to form 0.
std::string currencyText(const std::string& amount, bool negative, int form, int positiveForm, const FormatSettings& s)
{
    const std::string& c = s.currencyString;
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

// Counts characters by skipping the continuation bytes, whose top bits are 10: the three bytes of
// "€" count as one.
std::size_t utf8Length(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string pad(std::string text, int width, bool left)
{
    // Width counts characters, not bytes, so that texts with accents line up. A longer text is not
    // cut, and a width below one pads nothing.
    const std::size_t len = utf8Length(text);
    if (width > 0 && len < static_cast<std::size_t>(width)) {
        const std::string fill(width - len, ' ');
        text = left ? text + fill : fill + text;
    }
    return text;
}

long double realOf(const Arg& a, std::string_view pattern)
{
    if (auto* r = std::get_if<long double>(&a.value()))
        return *r;
    // A whole number is accepted where a real is wanted, so "%f" can take an integer argument; a
    // text argument raises.
    if (auto* i = std::get_if<long long>(&a.value()))
        return static_cast<long double>(*i);
    formatError(pattern);
}

// A plain number with "." as its point: optional sign, digits, optional fraction and exponent.
std::optional<double> parsePlain(std::string_view t)
{
    if (t.empty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // The sign is taken off by hand because from_chars refuses "+". This test then turns away a
    // second sign, as in "+-5", and the words "inf" and "nan", which from_chars would read.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The whole text must have been used, so "12abc" is refused, and so is a number too large for
    // a double, such as "1e999".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

}  // namespace

std::string negativeCurrencyText(const std::string& amount, const FormatSettings& settings)
{
    return currencyText(amount, true, settings.negCurrFormat, settings.currencyFormat, settings);
}

// Copies the pattern and replaces each conversion by one argument. `next` is the argument to take
// and is shared by widths, precisions and values, so their order in the pattern is the order in
// args. A pattern that does not parse, a missing argument or one of the wrong type raises through
// formatError.
std::string format(std::string_view pattern, std::initializer_list<Arg> args, const FormatSettings& s,
                   FormatOptions options)
{
    std::string out;
    std::size_t next = 0;
    const Arg* argv = args.begin();
    // Moves i past the digits it reads and answers nothing when there are none, which differs from
    // a written 0. The limit of 1000 stops v from overflowing and a pattern from asking for
    // enormous padding.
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
    // Serves "*": "%*.*f" takes the width, then the precision, then the value from three arguments
    // in a row.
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
        // The digits are an index only if a colon follows. An index also sets where later
        // conversions go on: after "%1:s" a plain "%s" takes argument 2.
        if (auto index = digitsAt(i); index && i < pattern.size() && pattern[i] == ':') {
            next = static_cast<std::size_t>(*index);
            ++i;
        } else {
            // They were no index, so they are read again as the width: "%5d" must not lose its 5.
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
                // A point without digits means precision 0, so "%.f" writes no decimals.
                precision = digitsAt(i).value_or(0);
            }
        }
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
            // For a text the precision is the most characters it may have.
            if (precision && utf8Length(text) > static_cast<std::size_t>(*precision)) {
                std::size_t n = 0, b = 0;
                while (b < text.size() && n < static_cast<std::size_t>(*precision)) {
                    // Steps over one lead byte and its continuation bytes, so the cut falls
                    // between characters.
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
            // Both "x" and "u" take the low 32 bits as an unsigned number: -1 gives "FFFFFFFF" and
            // "4294967295".
            if (type == 'x') {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(static_cast<uint32_t>(v)));
                digits = buf;
            } else if (type == 'u') {
                digits = std::to_string(static_cast<uint32_t>(v));
            } else {
                negative = v < 0;
                // The sign is cut from the text rather than the number negated, since the smallest
                // long long has no positive counterpart.
                digits = negative ? std::to_string(v).substr(1) : std::to_string(v);
            }
            // For whole numbers the precision is the least number of digits. The sign is added
            // afterwards and does not count: "%.3d" writes -7 as "-007".
            if (precision && digits.size() < static_cast<std::size_t>(*precision))
                digits.insert(0, *precision - digits.size(), '0');
            text = (negative ? "-" : "") + digits;
            break;
        }
        case 'f':
        case 'n':
        case 'm': {
            const int defaultDecimals = type == 'm' ? s.currencyDecimals : 2;
            // A negative precision, which "*" can bring in, counts as 0.
            const int decimals = std::clamp(precision.value_or(defaultDecimals), 0, 18);
            Decimal d = decimalOf(realOf(arg, pattern));
            if (d.special) {
                text = d.specialText;
                break;
            }
            // Must come before the sign is looked at, because rounding to zero clears it: "%.2f"
            // writes -0.001 as "0.00".
            roundTo(d, decimals);
            // "n" and "m" group the thousands, "f" does not.
            const std::string amount = fixedText(d, decimals, type != 'f', s);
            if (type == 'm')
                text = currencyText(amount, d.negative, options.negCurrFormat.value_or(s.negCurrFormat),
                                    s.currencyFormat, s);
            else
                text = (d.negative ? "-" : "") + amount;
            break;
        }
        case 'g': {
            // Here the precision is the number of significant digits and also the longest whole
            // part before an exponent is used: "%.3g" writes 1234 as "1.23E3". More than 15 digits
            // are not worked out.
            const int digits = std::clamp(precision.value_or(15), 1, 18);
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
            // Fills up the zeros that decimalOf trimmed, so the mantissa has as many digits as
            // asked for: "%.3e" writes 1234.5 as "1.23E+003" and 2 as "2.00E+000".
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

// True when the pattern holds exactly one conversion and it is "f", "n" or "m", whose text gets no
// shorter as the number grows. An index or "*" ends the loop over digits below and is then taken
// for a type, which answers false.
bool formatWidensWithMagnitude(std::string_view pattern)
{
    int fixed = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i++] != '%')
            continue;
        if (i < pattern.size() && pattern[i] == '%') {
            ++i;
            continue;
        }
        // "-", width and precision as digits; an index or "*" takes other arguments.
        while (i < pattern.size() && (pattern[i] == '-' || pattern[i] == '.' ||
                                      std::isdigit(static_cast<unsigned char>(pattern[i]))))
            ++i;
        if (i >= pattern.size())
            return false;
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i++])));
        if (type != 'f' && type != 'n' && type != 'm')
            return false;
        ++fixed;
    }
    return fixed == 1;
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

std::vector<std::string> splitSections(std::string_view mask)
{
    // There is at least one section, even for an empty mask, so callers may use the first without
    // a test.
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

// Counts places and collects literals in one pass. "#,##0.00" gives four integer places of which
// one is required, two decimal places both required, and grouping.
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
                // Once a "0" was seen, each later place before the point is required too, even a
                // "#": "0##" requires three.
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
    // What is still pending stands behind the last placeholder or point; a mask without either is
    // all prefix.
    if (seenPlaceholder)
        m.suffix = pendingLiteral;
    else
        m.prefix += pendingLiteral;
    return m;
}

// A mask split and parsed.
struct ParsedMask {
    std::vector<std::string> sections;
    std::vector<MaskSection> parsed;
};

const ParsedMask& parsedMask(std::string_view mask)
{
    // One cache for each thread, so the lookup here needs no lock. The two vectors of a ParsedMask
    // run in step: parsed[i] belongs to sections[i].
    thread_local detail::RecentlyMade<ParsedMask> recent;
    return recent.get(mask, [](std::string_view m) {
        ParsedMask p;
        p.sections = splitSections(m);
        for (const std::string& section : p.sections)
            p.parsed.push_back(parseSection(section));
        return p;
    });
}

}  // namespace

// Picks the section by sign and size, rounds to its decimals and puts prefix, digits and suffix
// together. Sections are, in order, for positive, negative and zero values; a missing or empty one
// leaves the choice with the first.
std::string formatFloat(std::string_view mask, long double value, const FormatSettings& s)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (mask.empty())
        return generalText(decimalOf(value), s, 15, 15);
    const ParsedMask& parsed = parsedMask(mask);
    const std::vector<std::string>& sections = parsed.sections;
    std::size_t chosen = 0;
    bool ownSign = false;
    // A negative section brings its own sign, if any: "0.00;(0.00)" writes -5 as "(5.00)", while
    // "0.00" alone writes "-5.00".
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        chosen = 1;
        ownSign = true;
    }
    Decimal d = decimalOf(value);
    // A zero section is chosen by the value rounded as the first section rounds it.
    if (sections.size() > 2 && !sections[2].empty()) {
        // A copy is rounded, because d must keep its digits for the section finally chosen. With
        // "0.00;(0.00);-" the value -0.001 rounds to nothing and gives "-", although the negative
        // section was picked above.
        Decimal probe = d;
        roundTo(probe, parsed.parsed[0].decimalPlaces);
        if (probe.digits.empty()) {
            chosen = 2;
            ownSign = true;
        }
    }
    const MaskSection& m = parsed.parsed[chosen];
    // A section of literals alone is the whole answer, with no digits and no added sign.
    if (!m.hasPlaceholder)
        return m.prefix;
    roundTo(d, m.decimalPlaces);
    std::string whole = integerDigits(d);
    // Without a required place a value below 1 has no whole part: "#.##" writes 0.5 as ".5". The
    // zeros go in before the grouping, so "0,000" writes 5 as "0,005".
    if (whole.size() < static_cast<std::size_t>(m.requiredInteger))
        whole.insert(0, m.requiredInteger - whole.size(), '0');
    if (m.grouped)
        whole = group(whole, s.thousandSeparator);
    std::string fraction = fractionDigits(d, m.decimalPlaces);
    // Removes zeros from optional places, back to the last "0" of the mask: "0.0##" writes 1.5 as
    // "1.5" and 2 as "2.0". If nothing remains, the decimal separator is left out as well.
    while (fraction.size() > static_cast<std::size_t>(m.requiredDecimal) && fraction.back() == '0')
        fraction.pop_back();
    // The sign stands before the prefix: "$0.00" writes -5 as "-$5.00".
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

bool formatFloatWidensWithMagnitude(std::string_view mask)
{
    // No mask writes the general text, whose exponent form is narrow for large and small values alike.
    if (mask.empty())
        return false;
    const ParsedMask& parsed = parsedMask(mask);
    // A zero section may be a text of any width, so the width would no longer follow the size of
    // the value.
    if (parsed.sections.size() > 2 && !parsed.sections[2].empty())
        return false;
    // Optional decimals ("#" after the point) write 2 narrower than 1.25.
    const std::size_t used = std::min<std::size_t>(parsed.parsed.size(), 2);
    for (std::size_t i = 0; i < used; ++i)
        if (parsed.parsed[i].decimalPlaces != parsed.parsed[i].requiredDecimal)
            return false;
    return true;
}

std::string floatToStr(double value, const FormatSettings& s)
{
    return generalText(decimalOf(value), s, 15, 15);
}

std::string floatToStr(double value)
{
    return floatToStr(value, current());
}

// Writes the fixed form with "." whatever the settings say. Unlike format, it rounds the exact
// binary value and sends ties to the even digit: 0.125 with two decimals gives "0.12" here, but
// "0.13" from "%.2f".
std::to_chars_result fixedText(char* first, char* last, double value, int decimals)
{
    constexpr int kMostDecimals = 8;
    constexpr const auto& kTenTo = platform::kPowersOfTen;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    // The value is m x 2^-shift with m below 2^53; below 2^53 itself the shift is not negative.
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased != 0 ? std::uint64_t{1} << 52 : 0);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits. A subnormal value has no implied
    // leading bit and uses the exponent of the smallest normal one, hence 1074.
    const int shift = biased != 0 ? 1075 - biased : 1074;
    // A negative shift means 2^53 or more, an infinity or not a number. These, and decimals
    // outside 0 to 8, are left to the standard library.
    if (shift < 0 || decimals < 0 || decimals > kMostDecimals)
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    using Wide = unsigned __int128;
    std::uint64_t whole = 0, fraction = 0;
    // Past 2^-100 the value lies below half of 10^-8: it rounds to zero. Otherwise the binary fraction
    // times 10^decimals is exact in 128 bits, and its whole part and remainder decide the last digit.
    if (shift < 100) {
        // Shifting a 64-bit number by 64 or more is undefined; m is below 2^53, so the whole part
        // is 0 there anyway.
        whole = shift < 64 ? m >> shift : 0;
        const Wide below = shift < 64 ? m & ((std::uint64_t{1} << shift) - 1) : m;
        const Wide scaled = below * kTenTo[decimals];
        fraction = static_cast<std::uint64_t>(scaled >> shift);
        const Wide rest = scaled - (static_cast<Wide>(fraction) << shift);
        const Wide half = shift > 0 ? Wide{1} << (shift - 1) : 0;
        // Without decimals the last digit written belongs to the whole part, so that one decides a
        // tie: 2.5 gives 2 and 3.5 gives 4.
        const bool odd = ((decimals > 0 ? fraction : whole) & 1) != 0;
        if (shift > 0 && (rest > half || (rest == half && odd)))
            ++fraction;
        // The fraction rounded up to a full one: 0.999 with two decimals reaches 100 and becomes
        // 1.00. Without decimals the power is 1, so each rounding up arrives here.
        if (fraction == kTenTo[decimals]) {
            ++whole;
            fraction = 0;
        }
    }
    char text[48];
    char* p = text;
    // Goes by the sign bit, so -0.001 with two decimals gives "-0.00", as to_chars would write it.
    if (bits >> 63)
        *p++ = '-';
    p = std::to_chars(p, text + sizeof text, whole).ptr;
    if (decimals > 0) {
        *p++ = '.';
        // Fills from the last place to the first, which keeps leading zeros: a fraction of 5 with
        // two decimals is written "05".
        for (int k = decimals - 1; k >= 0; --k) {
            p[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += decimals;
    }
    const std::size_t length = static_cast<std::size_t>(p - text);
    // Checked before anything is copied, so a buffer that is too small stays untouched.
    if (static_cast<std::size_t>(last - first) < length)
        return {last, std::errc::value_too_large};
    std::copy(text, p, first);
    return {first + length, std::errc()};
}

std::optional<double> strToFloat(std::string_view text, const FormatSettings& s)
{
    std::string_view t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    if (s.decimalSeparator != ".") {
        std::string local(t);
        // A text with "." is read as a plain number even when the settings use a comma: "1.5" is
        // one and a half. "1.234,5" is refused, because thousand separators are not taken out.
        if (local.find('.') == std::string::npos) {
            // Replaces the first separator alone, so "1,2,3" still fails to parse. An empty
            // separator would be found at position 0 and put a point in front of the number, hence
            // the second test.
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

std::optional<bool> strToBool(std::string_view text, const FormatSettings& s)
{
    const std::string t = lower(trimmed(text));
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    // Any other text counts as a number, with everything but zero true; what is no number either
    // gives no answer rather than false.
    if (auto v = strToFloat(t, s))
        return *v != 0;
    return std::nullopt;
}

}  // namespace platform::text
