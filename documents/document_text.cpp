/*
 * Converts numbers, truth values, dates and character encodings between memory and document text,
 * and reads and writes whole files. Writing uses one fixed form, while the number and date readers
 * try that form first and then fall back to the user's settings passed in by the caller. The
 * parsers trim their input and return nothing on failure, and dates in both directions go through
 * a day number counted from 30 December 1899. The functions share no changing state, so they need
 * no set-up or calling order; only the file writer reports failure by throwing.
 */
#include "documents/document_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/intl.h"

namespace doctext {

std::string floatText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (value == 0)
        return "0";
    // 15 significant digits, rounded, as d.dddddddddddddde±x
    char buf[64];
    // Rounding happens before the exponent is read, so the layout follows the rounded value:
    // 999999999999999.9 becomes 1.00000000000000e+15 and is written as 1E15.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    auto ePos = sci.find('e');
    int exponent = std::atoi(sci.c_str() + ePos + 1);
    // Joins the digit before the point to those after it. With trailing zeros dropped, 1234.5
    // leaves the digits 12345 and exponent 3.
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E";
        if (exponent < 0)
            out += "-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        // An exponent of 3 means four digits before the point: 12345 becomes 1234.5, while 1500
        // has only the digits 15 and is padded with two zeros.
        std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        // For 0.00012 the exponent is -4, so three zeros go between the point and the digits 12.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

std::string intText(long long value) { return std::to_string(value); }
std::string boolText(bool value) { return value ? "True" : "False"; }

std::string trim(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    // Control characters count as blanks too. The unsigned cast keeps UTF-8 bytes from 0x80 up
    // from comparing as negative and being stripped.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return std::string(text.substr(b, e - b));
}

namespace {

std::optional<double> fixedFloat(const std::string& t)
{
    if (t.empty())
        return std::nullopt;
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (*b == '+')
        ++b;
    double v = 0;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    // The whole text must be used up, so 12abc and 1,234 are refused rather than read as 12 and 1.
    // A value out of range is refused as well.
    if (res.ec != std::errc() || res.ptr != e)
        return std::nullopt;
    return v;
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Expects text that passed allDigits and has at most four characters, so the conversion cannot
// fail or overflow and its result code is not checked.
int toInt(std::string_view s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::optional<TDateTime> dateFromParts(std::string_view text, char separator, TDocumentFormat::DateOrder order)
{
    std::string t = trim(text);
    std::array<std::string_view, 3> parts;
    std::string_view rest = t;
    for (int i = 0; i < 3; ++i) {
        // Exactly two separators are required: a missing one fails in the first two rounds, an
        // extra one in the last.
        auto pos = rest.find(separator);
        if (i < 2) {
            if (pos == std::string_view::npos)
                return std::nullopt;
            parts[i] = rest.substr(0, pos);
            rest = rest.substr(pos + 1);
        } else {
            if (pos != std::string_view::npos)
                return std::nullopt;
            parts[i] = rest;
        }
    }
    // Positions of year, month and day within the parts, starting from month-first order.
    int iy = 2, im = 0, id = 1;
    if (order == TDocumentFormat::DateOrder::DayMonthYear) {
        id = 0;
        im = 1;
    } else if (order == TDocumentFormat::DateOrder::YearMonthDay) {
        iy = 0;
        im = 1;
        id = 2;
    }
    // An empty part also fails here, so 1//2020 is refused.
    for (auto p : parts)
        if (!allDigits(p) || p.size() > 4)
            return std::nullopt;
    if (parts[im].size() > 2 || parts[id].size() > 2)
        return std::nullopt;
    int year = toInt(parts[iy]);
    // Years of one or two digits are placed between 1950 and 2049: 49 gives 2049 and 50 gives
    // 1950.
    if (parts[iy].size() <= 2)
        year += year < 50 ? 2000 : 1900;
    return encodeDate(year, toInt(parts[im]), toInt(parts[id]));
}

}  // namespace

std::optional<double> parseFloat(std::string_view text, const TDocumentFormat& user)
{
    std::string t = trim(text);
    if (auto v = fixedFloat(t))
        return v;
    // A text that contains a point is not retried, so 1.234,5 is refused instead of having its
    // grouping guessed. With a decimal comma, 1,5 is read as 1.5 and 1,234 as 1.234, because
    // grouping is never removed.
    if (user.DecimalSeparator != '.' && t.find('.') == std::string::npos) {
        for (char& c : t)
            if (c == user.DecimalSeparator)
                c = '.';
        return fixedFloat(t);
    }
    return std::nullopt;
}

std::optional<long long> parseInt(std::string_view text)
{
    std::string t = trim(text);
    if (t.empty())
        return std::nullopt;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+')
        ++b;
    long long v = 0;
    auto res = std::from_chars(b, e, v, 10);
    if (res.ec != std::errc() || res.ptr != e)
        return std::nullopt;
    return v;
}

std::optional<bool> parseBool(std::string_view text)
{
    std::string t = trim(text);
    // The match is exact, including case, so true and 1 are refused.
    if (t == "True")
        return true;
    if (t == "False")
        return false;
    return std::nullopt;
}

std::optional<TDateTime> parseUserDate(std::string_view text, const TDocumentFormat& user)
{
    return dateFromParts(text, user.DateSeparator, user.Order);
}

std::optional<TDateTime> parseDate(std::string_view text, const TDocumentFormat& user)
{
    // Month-first wins whenever it gives a valid date. For a day-first user with slashes,
    // 03/04/2024 is still 4 March, but 25/12/2024 has no month 25 and falls through to 25
    // December.
    if (auto d = dateFromParts(text, '/', TDocumentFormat::DateOrder::MonthDayYear))
        return d;
    return parseUserDate(text, user);
}

// Days from civil (proleptic Gregorian); 1899-12-30 is day 0.
std::optional<TDateTime> encodeDate(int year, int month, int day)
{
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int maxDay = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > maxDay)
        return std::nullopt;
    // Years are counted from March, which puts the leap day at the end of the year. January and
    // February therefore belong to the year before.
    long y = year - (month <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long mp = (month + 9) % 12;
    // Days before the month, counted from March as month 0, then the day: April has mp 1, giving
    // 155 / 5 = 31.
    long doy = (153 * mp + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long days = era * 146097 + doe - 719468;  // days since 1970-01-01
    // 1 January 1970 has days equal to 0 and so becomes 25569.
    return static_cast<TDateTime>(days + 25569);
}

void decodeDate(TDateTime date, int& year, int& month, int& day)
{
    // Undoes the steps of encodeDate. Rounding down drops the time of day and puts -0.25 in day
    // -1, not day 0.
    long z = static_cast<long>(std::floor(date)) - 25569 + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 does not reach the next year
    // early. The last day of an era, 146096, gives 145999 / 365 = 399.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

std::string dateText(TDateTime date)
{
    // Infinite, NaN or very distant values are written as day 0, 12/30/1899, which keeps the
    // conversion to long within range.
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6)
        date = 0;
    int y = 0, m = 0, d = 0;
    decodeDate(date, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    return buf;
}

std::string cut(std::string_view text, std::size_t max)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only bytes that start a character are counted, so the cut falls between characters and
        // never inside a UTF-8 sequence.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == max)
                return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

namespace {

// Unicode code points of windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves a hole.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next code point of a UTF-8 text; an invalid sequence gives U+FFFD and moves on by one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // sequence.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is given up, so the byte that broke the sequence is read again:
            // C3 41 gives U+FFFD and then A.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace

std::string utf8ToCp1252(std::string_view utf8, bool characterReferences)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, i);
        // In these ranges the windows-1252 byte equals the code point. The rest is looked up in
        // kHigh, where the euro sign at index 0 becomes byte 0x80; a character not found, such as
        // U+03A9, becomes &#937; or a question mark.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == cp && cp != 0)
                found = k;
        if (found >= 0)
            out += static_cast<char>(0x80 + found);
        else if (characterReferences)
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        else
            out += '?';
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        // A byte in one of the table's holes keeps its own value as code point, so 0x81 becomes
        // U+0081.
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : c);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > maxBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that became shorter after its size was taken is refused rather than returned in part.
    if (static_cast<std::size_t>(in.gcount()) != size)
        return std::nullopt;
    return data;
}

void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    // This always throws, so the code after each call runs only when that step succeeded.
    auto fail = [&](const char* why) {
        throw EDocumentError(1, std::string(_("Cannot write the file")) + " " + path.string() + ": " + why);
    };
    // The temporary file must share the target's folder because rename cannot cross file systems.
    // A bare file name has no parent path and uses the current folder.
    std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string pattern = (dir / (path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X characters in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        fail(std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.data());
            fail(std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(name.data());
        fail(std::strerror(errno));
    }
    // The rename replaces the target in one step, after the data has been flushed, so a reader
    // opening the path finds either the old file or the complete new one.
    if (std::rename(name.data(), path.c_str()) != 0) {
        // Saved first because unlink may change errno.
        int err = errno;
        ::unlink(name.data());
        fail(std::strerror(err));
    }
}

}  // namespace doctext
