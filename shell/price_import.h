// The historical price import without its window: the symbol check, the request's query, the reply's
// lines, the volatility of a reply or a saved file, and saving a reply as a price file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "equations/options_equations.h"
#include "platform/types.h"

// EOptionsException codes of the import. kOptBadSymbol is a symbol that is too long or holds a
// character no symbol has.
enum : int {
    kOptSecurityNotFound = 1009,
    kOptFileSaveError = 1010,
    kOptFileNotSelected = 1013,
    kOptEmptySymbol = 1014,
    kOptBadSymbol = 1021,
};
inline constexpr std::size_t kMaxSymbolLength = 20;
// A saved price file larger than this is not a daily price table; it is refused before it is read.
inline constexpr std::size_t kMaxPriceFileBytes = 64u << 20;
// A price history has one row a trading day: 100,000 rows are four centuries. A table with more is no
// price history and is refused before its rows are converted.
inline constexpr std::size_t kMaxPriceRows = 100000;
// The largest reply the quote service may send ("QuoteServiceMaxKB"); a larger setting is taken as the default.
inline constexpr int kMaxQuoteServiceKB = static_cast<int>(kMaxPriceFileBytes / 1024);
// The file of the quote service that answers the query.
inline constexpr std::string_view kQuoteTableName = "table.csv";

// The typed symbol without blanks around it. Raises EOptionsException 1014 when nothing is left, 1021
// when it is longer than kMaxSymbolLength or holds anything but letters, digits and ". - ^ = _".
std::string CheckedSymbol(std::string_view typed);

// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes %XX.
std::string PercentEncoded(std::string_view text);

// The query of the daily prices of symbol (already checked) from today - nDays to today - 1, months
// counted from 0: "s=MSFT&a=02&b=6&c=2007&d=02&e=4&f=2008&g=d". An nDays outside 1..36500 counts as 365.
std::string QuoteQuery(std::string_view symbol, TDateTime today, int nDays);

// The text lines of a reply or a file: LF, CR LF and lone CR end a line; the ends are dropped. At most a
// header, kMaxPriceRows rows and one line more are kept, so a table that is too long costs no more.
std::vector<std::string> PriceLines(std::string_view text);

// The volatility of the lines; any failure of the computation, and more than kMaxPriceRows rows below the
// header, raises EOptionsException 1011.
double VolatilityOfLines(THistoricalVolatility& hv, const std::vector<std::string>& lines);

// The volatility of a saved price file named as typed (blanks around it dropped). Raises 1013 for an
// empty name, 1012 when no such file exists, 1011 for a file that cannot be read, is larger than
// kMaxPriceFileBytes or is no price table.
double VolatilityOfFile(THistoricalVolatility& hv, std::string_view typedName);

// Writes the lines with CR LF ends in place of the file (the old file stays whole on failure). Raises
// EOptionsException 1010 when the file cannot be written.
void SavePriceLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
