// Historical volatility of a table of daily prices (a saved file or a downloaded reply).
#include <cmath>
#include <fstream>
#include <optional>

#include "equations/options_equations.h"
#include "platform/text_format.h"

namespace {

// The run time's round-to-digits: halves to even, the factor held as a double.
long double RoundToDigits(long double x, int digit) {
    const double factor = std::pow(10.0, digit);
    return std::nearbyint(x / factor) * factor;
}

void RemoveAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// A displayed number: currency sign, "%", "Unknown" and blanks are dropped, a "-" anywhere negates.
// Anything else that is not a plain decimal number is refused.
double PriceNumber(std::string text) {
    for (const char* noise : {"$", "%", "Unknown", " ", "\t", "\r"}) RemoveAll(text, noise);
    const bool negative = text.find('-') != std::string::npos;
    RemoveAll(text, "-");
    if (text.empty()) return 0;
    if (text.find_first_not_of("0123456789.eE+") != std::string::npos) RaiseOptionsError(kOptVolatilityError);
    // A quote service writes its prices with "." in every country.
    static const platform::text::FormatSettings pointForm = platform::text::unitedStates();
    const std::optional<double> value = platform::text::strToFloat(text, pointForm);
    if (!value) RaiseOptionsError(kOptVolatilityError);
    return negative ? -*value : *value;
}

THistoricalDataClass ParsePriceLine(std::string line) {
    RemoveAll(line, "\"");
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(line.substr(from));
    if (fields.size() != 7) RaiseOptionsError(kOptBadColumnCount);
    THistoricalDataClass row;
    row.Date = fields[0];
    row.Open = fields[1];
    row.High = PriceNumber(fields[2]);
    row.Low = PriceNumber(fields[3]);
    row.Close = PriceNumber(fields[4]);
    row.Volume = PriceNumber(fields[5]);
    return row;
}

}  // namespace

double THistoricalVolatility::LoadFromFile(const std::string& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    if (!file) RaiseOptionsError(kOptFileMissing);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (file.bad()) RaiseOptionsError(kOptFileMissing);
    return Load(lines, false);
}

double THistoricalVolatility::LoadFromStrings(const std::vector<std::string>& Lines) { return Load(Lines, true); }

double THistoricalVolatility::Load(const std::vector<std::string>& Lines, bool append) {
    if (Lines.empty()) RaiseOptionsError(kOptEmptyFile);
    // The rows change only when every line was read and the volatility computed; a failure keeps them.
    std::vector<THistoricalDataClass> rows = append ? FRows : std::vector<THistoricalDataClass>{};
    for (size_t i = 1; i < Lines.size(); ++i) rows.push_back(ParsePriceLine(Lines[i]));
    FRows.swap(rows);
    const double volatility = FVolatility;
    try {
        return Compute();
    } catch (...) {
        FRows.swap(rows);
        FVolatility = volatility;
        throw;
    }
}

void THistoricalVolatility::ParseRow(const std::string& Line) {
    FRows.push_back(ParsePriceLine(Line));
}

double THistoricalVolatility::Compute() {
    const size_t n = FRows.size();
    if (n < 3) {
        FVolatility = 0;
        return 0;
    }
    if (AnnualTradingDays <= 0) RaiseOptionsError(kOptVolatilityError);
    long double s1 = 0, s2 = 0;
    for (size_t i = 1; i < n; ++i) {
        const double previous = FRows[i - 1].Close, close = FRows[i].Close;
        if (!(previous > 0) || !(close > 0)) RaiseOptionsError(kOptVolatilityError);
        const long double r = RoundToDigits(std::log(static_cast<long double>(close) / previous), -6);
        s1 += r;
        s2 += r * r;
    }
    const long double m = static_cast<long double>(n);
    // Rounding can leave the variance of identical returns a hair below zero.
    const long double variance = std::fmax(s2 / (m - 2) - s1 * s1 / ((m - 1) * (m - 2)), 0.0L);
    const long double daily = RoundToDigits(std::sqrt(variance), -4);
    FVolatility = static_cast<double>(daily * std::sqrt(static_cast<long double>(AnnualTradingDays)) * 100);
    return FVolatility;
}
