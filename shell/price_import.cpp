/*
 * Turns a typed stock symbol into the query for its daily prices, and the text of a reply or a
 * saved file into lines and a volatility. CheckedSymbol and QuoteQuery prepare the request;
 * PriceLines and VolatilityOfLines take the text apart and compute. VolatilityOfFile runs those
 * same two steps on a file, and SavePriceLines writes lines back out. Failures of reading,
 * computing and saving leave as coded options errors, whatever was thrown inside.
 */
#include "shell/price_import.h"

#include <cstdio>
#include <system_error>

#include "core/date_math.h"
#include "platform/files.h"
#include "platform/intl.h"

namespace {

bool SymbolCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '^' || c == '=' || c == '_';
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "&a=02&b=6&c=2007" for 6 March 2007: the month from 0, with two digits below 10.
std::string DateFields(TDateTime day, char month, char dayKey, char year)
{
    const date_math::TCivilDate d = date_math::Decode(day);
    char text[64];
    std::snprintf(text, sizeof text, "&%c=%02d&%c=%d&%c=%d", month, d.Month - 1, dayKey, d.Day, year, d.Year);
    return text;
}

}  // namespace

std::string CheckedSymbol(std::string_view typed)
{
    std::string symbol = Trimmed(typed);
    if (symbol.empty())
        RaiseOptionsError(kOptEmptySymbol);
    bool fits = symbol.size() <= kMaxSymbolLength;
    for (char c : symbol)
        fits = fits && SymbolCharacter(c);
    if (!fits)
        throw EOptionsException(kOptBadSymbol,
                                _("A stock symbol has at most 20 characters: letters, digits and . - ^ = _"));
    return symbol;
}

std::string PercentEncoded(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 still gives table indexes of 0 to 15; '^' (0x5E) becomes
    // "%5E".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string QuoteQuery(std::string_view symbol, TDateTime today, int nDays)
{
    if (nDays < 1 || nDays > 36500)
        nDays = 365;
    // Both ends count back from today, so today itself is left out; with nDays 1 both ends are
    // yesterday.
    return "s=" + PercentEncoded(symbol) + DateFields(today - nDays, 'a', 'b', 'c') +
           DateFields(today - 1, 'd', 'e', 'f') + "&g=d";
}

std::vector<std::string> PriceLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Stops one line past the header and kMaxPriceRows rows: that extra line is how
    // VolatilityOfLines tells a table that is too long from one that just fits.
    while (from < text.size() && lines.size() < kMaxPriceRows + 2) {
        const std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            break;
        }
        lines.emplace_back(text.substr(from, end - from));
        from = end + 1;
        // A CR LF pair ends one line, not two; without this skip an empty line would follow each
        // line of such a file.
        if (text[end] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
    }
    return lines;
}

double VolatilityOfLines(THistoricalVolatility& hv, const std::vector<std::string>& lines)
{
    if (lines.size() > kMaxPriceRows + 1)
        RaiseOptionsError(kOptVolatilityError);
    try {
        return hv.LoadFromStrings(lines);
    } catch (...) {
        RaiseOptionsError(kOptVolatilityError);
    }
}

double VolatilityOfFile(THistoricalVolatility& hv, std::string_view typedName)
{
    const std::string name = Trimmed(typedName);
    if (name.empty())
        RaiseOptionsError(kOptFileNotSelected);
    // With an error code, a name the file system cannot look up counts as a missing file instead
    // of throwing a filesystem error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(name), ec))
        RaiseOptionsError(kOptFileMissing);
    std::string text;
    try {
        text = platform::files::readFile(name, kMaxPriceFileBytes);
    } catch (...) {
        RaiseOptionsError(kOptVolatilityError);
    }
    // A file starts afresh, as a download adds to the rows held; a file that fails keeps them.
    THistoricalVolatility fresh;
    // The fresh object knows nothing of the caller's setting, so it is carried over before the
    // calculation and survives the move below.
    fresh.AnnualTradingDays = hv.AnnualTradingDays;
    const double volatility = VolatilityOfLines(fresh, PriceLines(text));
    hv = std::move(fresh);
    return volatility;
}

void SavePriceLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    try {
        platform::files::replaceFile(file, bytes);
    } catch (...) {
        RaiseOptionsError(kOptFileSaveError);
    }
}
