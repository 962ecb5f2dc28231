// Dates as text and back: the day-number calendar, FormatDateTime and StrToDate.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/calendar.h"
#include "platform/text_format.h"
#include "platform/text_format_internal.h"

namespace platform::text {

namespace {

using detail::lower;
using detail::trimmed;

using calendar::daysFromCivil;
// Added to what daysFromCivil counts, it gives a TDateTime day number; taken off a day number, it
// gives what civilFromDays expects. Encoding and decoding must use the same offset, or dates would
// not survive the round trip.
constexpr long kUnixToDateTime = calendar::kUnixEpochDay;

// The month is tested before monthLength is asked, so that function sees only 1 to 12. 29 February
// 2023 fails on the last test, 29 February 2024 passes.
bool validDate(int y, int m, int d)
{
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= calendar::monthLength(y, m);
}

// The local calendar's year, for the century of two-digit years.
int currentYear() { return calendar::civilFromDays(static_cast<long>(calendar::today()) - kUnixToDateTime).year; }

void checkDate(TDateTime v)
{
    // NaN and the infinities fail here along with days outside the calendar. The upper bound is
    // the day after the last one, exclusive, so a time during the last day still passes.
    if (!std::isfinite(v) || v < calendar::kFirstDay || v >= calendar::kLastDay + 1)
        throw EConvertError(EConvertError::kDate, "Invalid argument to date encode");
}

}  // namespace

// The result is a whole number, midnight of that day. An impossible date gives nullopt, not an
// exception, which lets strToDate hand over the numbers it read without checking them first.
std::optional<TDateTime> encodeDate(int year, int month, int day)
{
    if (!validDate(year, month, day))
        return std::nullopt;
    return static_cast<TDateTime>(daysFromCivil(year, month, day) + kUnixToDateTime);
}

CivilDate decodeDate(TDateTime value)
{
    // This has to come before the cast to long below, which is undefined for NaN or a value too
    // large for the type.
    checkDate(value);
    // Before day 0 the date is the whole part towards zero: -1.25 is 29 December 1899, 6:00.
    const calendar::YearMonthDay d = calendar::civilFromDays(static_cast<long>(std::trunc(value)) - kUnixToDateTime);
    return {d.year, d.month, d.day};
}

namespace {

// A pattern of day, month and year numbers among separators and other literals, split once: a schedule's
// grid and reports write thousands of dates in one pattern. Anything else (names, times, quotes) is left to
// the general writer below, which reads the pattern the same way.
struct NumericDatePattern {
    // Set only when the whole pattern has been split. A split that stops early leaves it false
    // with some parts already stored, so the parts count only when this is true.
    bool numeric = false;
    std::vector<std::pair<char, int>> parts;  // 'd', 'm', 'y' with their run's length, '/', or 'L' with a char
};

// "dd/mm/yyyy" becomes d2, '/', m2, '/', y4. Letters other than d, m and y refuse the pattern, as
// does ':', so an 'm' here cannot mean minutes and needs no context.
NumericDatePattern splitNumericDate(std::string_view pattern)
{
    NumericDatePattern p;
    for (std::size_t i = 0; i < pattern.size();) {
        const char raw = pattern[i];
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        std::size_t n = 0;
        // A run ignores case, so "Dd" is a two-digit day.
        while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
            ++n;
        if (c == 'd' || c == 'm') {
            if (n > 2)
                return p;  // names and whole dates
            p.parts.emplace_back(c, static_cast<int>(n));
            i += n;
        } else if (c == 'y') {
            p.parts.emplace_back(c, static_cast<int>(n));
            i += n;
        } else if (c == '/') {
            p.parts.emplace_back('/', 0);
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(raw)) || raw == '"' || raw == '\'' || raw == ':') {
            return p;
        } else {
            // The literal's byte travels in the slot that holds a run's length for the other
            // kinds; formatDateTime turns it back into a char. A character of several bytes makes
            // several parts, written out in the same order.
            p.parts.emplace_back('L', static_cast<unsigned char>(raw));
            ++i;
        }
    }
    p.numeric = true;
    return p;
}

const NumericDatePattern& numericDatePattern(std::string_view pattern)
{
    // Each thread keeps its own recent patterns, so no lock is needed. formatDateTime asks for no
    // other pattern while it walks the parts it got.
    thread_local detail::RecentlyMade<NumericDatePattern> recent;
    return recent.get(pattern, splitNumericDate);
}

// Pads with zeros after the sign, which counts towards the width: 5 at width 2 gives "05", -5 at
// width 3 gives "-05". A longer number is not cut: 12 at width 1 stays "12".
void appendNumber(std::string& out, int v, int atLeast)
{
    char b[16];
    const auto written = std::to_chars(b, b + sizeof b, v < 0 ? -v : v);
    const int digits = static_cast<int>(written.ptr - b);
    if (v < 0)
        out += '-';
    out.append(static_cast<std::size_t>(std::max(0, atLeast - digits - (v < 0 ? 1 : 0))), '0');
    out.append(b, written.ptr);
}

}  // namespace

// A purely numeric date pattern is written from its stored parts; any other is read letter by
// letter, calling this function again for the composite formats. Both ways must write the same
// text for a numeric pattern, so a change to day, month, year or separator output belongs in both.
std::string formatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& s)
{
    checkDate(value);
    if (const NumericDatePattern& numeric = numericDatePattern(pattern); numeric.numeric && !pattern.empty()) {
        const CivilDate date = decodeDate(value);
        std::string out;
        out.reserve(pattern.size() + 4);
        for (const auto& [kind, n] : numeric.parts) {
            switch (kind) {
            case 'd':
                appendNumber(out, date.day, n);
                break;
            case 'm':
                appendNumber(out, date.month, n);
                break;
            case 'y':
                // A single "y" also gives two digits, so 2005 is "05" for "y" and "yy" alike.
                if (n <= 2)
                    appendNumber(out, date.year % 100, 2);
                else
                    appendNumber(out, date.year, 4);  // year 1 written "1" would read back as 2001
                break;
            case '/':
                out += s.dateSeparator;
                break;
            default:
                out += static_cast<char>(n);
            }
        }
        return out;
    }
    const CivilDate date = decodeDate(value);
    // The time is the fraction's size whatever the sign, to match decodeDate: -1.25 gives 0.25,
    // which is 21600000 ms, 6:00.
    long ms = std::lround(std::fabs(value - std::trunc(value)) * 86400000.0);
    // Rounding can reach a full day: 0.999999999 comes to 86400000 ms. The date is already decoded
    // by then, so the time is held at 23:59:59.999 instead of showing hour 24.
    if (ms >= 86400000)
        ms = 86399999;
    const int hour = static_cast<int>(ms / 3600000), minute = static_cast<int>(ms / 60000 % 60),
              second = static_cast<int>(ms / 1000 % 60), milli = static_cast<int>(ms % 1000);
    const long dayNumber = static_cast<long>(std::trunc(value));
    // Index 0 is Sunday: day 1 gives 0 and day 0 gives 6. The added 7 keeps days before day 0 from
    // giving a negative index, as % keeps the sign: day -1 gives -2, then 5, Friday.
    const int weekday = static_cast<int>(((dayNumber - 1) % 7 + 7) % 7);  // day 0 was a Saturday
    // Two digits at least, written from the number: a schedule's grid writes thousands of dates.
    auto two = [](int v) {
        if (v >= 0 && v < 100)
            return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::string out;
    bool lastWasHour = false;
    std::size_t i = 0;
    // Only measures the run at i; the cases move i themselves, mostly by no more than the longest
    // form they know. The rest is then read as a new field, so "hhh" writes "hh" followed by "h".
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
            ++n;
        return n;
    };
    // The marker usually stands after the hour, so the pattern is searched before any hour is
    // written.
    const bool twelveHour = [&] {
        const std::string lp = lower(pattern);
        return lp.find("am/pm") != std::string::npos || lp.find("a/p") != std::string::npos ||
               lp.find("ampm") != std::string::npos;
    }();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    int depth = 0;
    while (i < pattern.size()) {
        const char raw = pattern[i];
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        // Quoted text is copied as it stands, without its quotes. A quote that is not closed runs
        // to the end of the pattern.
        if (raw == '"' || raw == '\'') {
            const std::size_t end = pattern.find(raw, i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (c == 'a') {
            // Five characters hold the longest marker. The slashed forms take their case from the
            // pattern's first letter, while "ampm" writes the settings' own strings; an "a" that
            // starts none of them is a literal.
            const std::string rest = lower(pattern.substr(i, 5));
            if (rest.rfind("am/pm", 0) == 0) {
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
                // At midnight the time is left out and the date stands alone.
                if (ms != 0)
                    out += " " + formatDateTime(s.longTimeFormat, value, s);
            }
            ++i;
            break;
        case 'd':
            n = run('d');
            if (n == 1)
                out += std::to_string(date.day);
            else if (n == 2)
                out += two(date.day);
            else if (n == 3)
                out += s.shortDayNames[weekday];
            else if (n == 4)
                out += s.longDayNames[weekday];
            else if (n == 5 && depth++ < 2)
                out += formatDateTime(s.shortDateFormat, value, s);
            else if (n >= 6 && depth++ < 2)
                out += formatDateTime("dddd, mmmm d, yyyy", value, s);
            i += std::min<std::size_t>(n, 6);
            break;
        case 'm':
            n = run('m');
            // In "hh:mm dd/mm" the first "mm" is minutes, and the second is the month because the
            // flag was cleared. Three letters or more are a month name even after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(minute) : two(minute);
            } else {
                if (n == 1)
                    out += std::to_string(date.month);
                else if (n == 2)
                    out += two(date.month);
                else if (n == 3)
                    out += s.shortMonthNames[date.month - 1];
                else
                    out += s.longMonthNames[date.month - 1];
            }
            i += std::min<std::size_t>(n, 4);
            lastWasHour = false;
            break;
        case 'y':
            n = run('y');
            if (n <= 2) {
                out += two(date.year % 100);
            } else {
                // Four digits always: year 1 written "1" would read back as 2001.
                if (date.year >= 0 && date.year <= 9999) {
                    out += two(date.year / 100);
                    out += two(date.year % 100);
                } else {
                    char b[16];
                    std::snprintf(b, sizeof b, "%04d", date.year);
                    out += b;
                }
            }
            i += n;
            break;
        case 'h':
            n = run('h');
            out += n == 1 ? std::to_string(shownHour) : two(shownHour);
            i += std::min<std::size_t>(n, 2);
            lastWasHour = true;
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
            // 7 ms is "007" for "zzz" but "7" for "z" and "zz".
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
            continue;
        default:
            out += raw;
            ++i;
            continue;  // a literal between "h" and "m" keeps the minutes reading
        }
        // Hours, literals and ':' skip this line, so the fields that get here end the hour's
        // reach: in "h:nn mm" the "mm" is the month.
        if (c != 'm')
            lastWasHour = lastWasHour && (c == 'h');
    }
    return out;
}

std::string formatDateTime(std::string_view pattern, TDateTime value)
{
    return formatDateTime(pattern, value, current());
}

// Takes the order in which the letters first appear: "dd/mm/yyyy" gives "dmy". A format lacking
// one of them falls back to "mdy", so the result has each letter once, which strToDate relies on
// when it indexes it.
std::string dateOrder(const FormatSettings& s)
{
    std::string order;
    for (char c : lower(s.shortDateFormat))
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos)
            order += c;
    return order.size() == 3 ? order : "mdy";
}

std::optional<TDateTime> strToDate(std::string_view text, const FormatSettings& s)
{
    const std::string order = dateOrder(s);
    std::string_view t = trimmed(text);
    std::vector<std::pair<int, int>> fields;  // value, digit count
    // An empty separator would match at any position, so "/" takes its place.
    const std::string sep = s.dateSeparator.empty() ? "/" : s.dateSeparator;
    while (!t.empty()) {
        std::size_t n = 0;
        while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n])))
            ++n;
        // Refuses signs, inner spaces and doubled separators, since each field must start with a
        // digit. Four digits at most also keep the number well within an int.
        if (n == 0 || n > 4)
            return std::nullopt;
        int v = 0;
        std::from_chars(t.data(), t.data() + n, v);
        fields.emplace_back(v, static_cast<int>(n));
        t.remove_prefix(n);
        if (t.empty())
            break;
        if (t.substr(0, sep.size()) != sep)
            return std::nullopt;
        t.remove_prefix(sep.size());
        // A separator must be followed by another field, so "1/2/" is refused.
        if (t.empty())
            return std::nullopt;
    }
    int day = 0, month = 0, year = 0;
    if (fields.size() == 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const char f = order[k];
            (f == 'd' ? day : f == 'm' ? month : year) = fields[k].first;
        }
        // The digits typed decide, not the value: "24" is placed in a century, "0024" stays year
        // 24.
        const int yearDigits = fields[order.find('y')].second;
        if (yearDigits <= 2) {
            // Two-digit years fall in the hundred years that start 50 years ago. In 2025 the pivot
            // is 1975: 80 becomes 1980, while 24 becomes 1924, lies before the pivot and moves to
            // 2024.
            const int pivot = currentYear() - 50;
            year += pivot - pivot % 100;
            if (year < pivot)
                year += 100;
        }
    } else if (fields.size() == 2) {
        // With two fields the year is dropped from the order and the current one is used: "3/5"
        // under "mdy" is 5 March of this year.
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
    // The ranges are checked here, so 31/2 comes back as nullopt.
    return encodeDate(year, month, day);
}

std::optional<TDateTime> strToDate(std::string_view text) { return strToDate(text, current()); }

}  // namespace platform::text
