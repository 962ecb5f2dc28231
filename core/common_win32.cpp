#include "core/common_win32.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/files.h"
#include "platform/xml_doc.h"

void EnsureXmlDeclaration(const std::vector<std::string>& lines, const std::filesystem::path& file)
{
    std::vector<std::string> out = lines;
    if (std::find(out.begin(), out.end(), platform::xml::kDeclaration) == out.end())
        out.insert(out.begin(), std::string(platform::xml::kDeclaration));
    platform::files::replaceFile(file, platform::xml::joinLinesCp1252(out));
}

std::string GetAppDataFolder()
{
    return platform::files::userDataHome().string();
}

std::string GetRegisteredOwner()
{
    return platform::files::accountFullName();
}

std::string GetRegisteredOrganization(std::string_view configured)
{
    return std::string(configured);
}

int GetWindowsVersionKind()
{
    return 9;
}

namespace {

void removeAll(std::string& text, std::string_view what)
{
    if (what.empty())
        return;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p))
        text.erase(p, what.size());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks a displayed text may carry around its number: a space, a tab, and the no-break spaces some
// countries put between an amount and its currency.
constexpr std::string_view kBlanks[] = {" ", "\t", "\u00A0", "\u202F"};

bool isBlankSeparator(std::string_view separator)
{
    for (std::string_view b : kBlanks)
        if (separator == b)
            return true;
    return false;
}

bool take(std::string_view& t, std::string_view what)
{
    if (what.empty() || t.substr(0, what.size()) != what)
        return false;
    t.remove_prefix(what.size());
    return true;
}

bool takeBack(std::string_view& t, std::string_view what)
{
    if (what.empty() || t.size() < what.size() || t.substr(t.size() - what.size()) != what)
        return false;
    t.remove_suffix(what.size());
    return true;
}

bool takeBlank(std::string_view& t, bool back)
{
    for (std::string_view b : kBlanks)
        if (back ? takeBack(t, b) : take(t, b))
            return true;
    return false;
}

std::string_view takeDigits(std::string_view& t)
{
    std::size_t n = 0;
    while (n < t.size() && isDigit(t[n]))
        ++n;
    const std::string_view digits = t.substr(0, n);
    t.remove_prefix(n);
    return digits;
}

// What stands around the number: blanks, the currency string, "%", a sign and the parentheses of the
// negative currency form, counted as they are taken from both ends.
struct Frame {
    int minus = 0, plus = 0, open = 0, close = 0;
    int signs() const { return minus + plus + open; }
};

void takeFrame(std::string_view& t, const platform::text::FormatSettings& s, Frame& frame)
{
    for (bool again = true; again && !t.empty();) {
        again = takeBlank(t, false) || take(t, s.currencyString) || take(t, "%") ||
                (take(t, "-") && ++frame.minus) || (take(t, "+") && ++frame.plus) || (take(t, "(") && ++frame.open);
    }
    for (bool again = true; again && !t.empty();) {
        again = takeBlank(t, true) || takeBack(t, s.currencyString) || takeBack(t, "%") ||
                (takeBack(t, "-") && ++frame.minus) || (takeBack(t, ")") && ++frame.close);
    }
}

// A group separator as the format writes it; where that is a space of any kind, any of them.
bool takeGroupSeparator(std::string_view& t, const platform::text::FormatSettings& s)
{
    if (s.thousandSeparator.empty() || s.thousandSeparator == s.decimalSeparator)
        return false;
    if (isBlankSeparator(s.thousandSeparator))
        return takeBlank(t, false);
    return take(t, s.thousandSeparator);
}

}  // namespace

std::optional<double> ReadDisplayedNumber(std::string_view shown, const platform::text::FormatSettings& s)
{
    std::string text(shown);
    removeAll(text, "Unknown");
    std::string_view t = text;
    Frame frame;
    takeFrame(t, s, frame);
    if (frame.signs() > 1 || frame.open != frame.close)
        return std::nullopt;
    const bool negative = frame.minus > 0 || frame.open > 0;
    if (t.empty())
        return 0.0;  // nothing but its frame: an empty text, a lone "-", "Unknown"
    // The digits as the format groups them: none, or every three left of the decimal separator.
    std::string plain = negative ? "-" : "";
    std::string_view whole = takeDigits(t);
    plain += whole;
    if (!whole.empty() && whole.size() <= 3) {
        while (takeGroupSeparator(t, s)) {
            const std::string_view group = takeDigits(t);
            if (group.size() != 3)
                return std::nullopt;
            plain += group;
        }
    }
    std::string_view fraction;
    if (take(t, s.decimalSeparator)) {
        fraction = takeDigits(t);
        if (fraction.empty())
            return std::nullopt;
        plain += '.';
        plain += fraction;
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!t.empty() && (t.front() == 'e' || t.front() == 'E')) {
        t.remove_prefix(1);
        plain += 'e';
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
            plain += t.front();
            t.remove_prefix(1);
        }
        const std::string_view exponent = takeDigits(t);
        if (exponent.empty())
            return std::nullopt;
        plain += exponent;
    }
    if (!t.empty())
        return std::nullopt;  // a separator where the format has none, a sign inside the digits, a letter
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double ParseDisplayedNumber(std::string_view shown, const platform::text::FormatSettings& settings)
{
    if (const std::optional<double> v = ReadDisplayedNumber(shown, settings))
        return *v;
    throw platform::text::EConvertError(platform::text::EConvertError::kNumber,
                                        "'" + std::string(shown) + "' is not a valid floating point value");
}

double ParseDisplayedNumber(std::string_view text)
{
    return ParseDisplayedNumber(text, platform::text::current());
}
