// Text forms of the values in calculator documents, the windows-1252 file text, and the user's
// number and date settings that reading falls back to. Documents are always written in one fixed
// form (the United States one: "." decimals, no grouping, month-first dates) whatever the user's
// settings, so a file reads the same everywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/coded_exception.h"
#include "platform/types.h"

// The user's number and date settings, as the session read them; tests pin them.
struct TDocumentFormat {
    enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    DateOrder Order = DateOrder::MonthDayYear;
    std::string CurrencyString = "$";

    static TDocumentFormat UnitedStates() { return {}; }
    static TDocumentFormat DecimalComma() { return {',', '.', '.', DateOrder::DayMonthYear, "EUR"}; }
};

// Raised when a document cannot be written; the message names the file.
class EDocumentError : public ECodedException {
public:
    using ECodedException::ECodedException;
};

namespace doctext {

// The general text of a real: at most 15 significant digits, "." decimals, exponent form ("1E-5",
// "1.5E20") below 0.0001 or with more than 15 digits before the point.
std::string floatText(double value);
std::string intText(long long value);
std::string boolText(bool value);
// MM/dd/yyyy of the date part.
std::string dateText(TDateTime date);

// The readers accept the fixed form first and the user's settings second; surrounding blanks are
// ignored. They return nothing on an empty or unconvertible text.
std::optional<double> parseFloat(std::string_view text, const TDocumentFormat& user);
std::optional<long long> parseInt(std::string_view text);
std::optional<bool> parseBool(std::string_view text);
std::optional<TDateTime> parseDate(std::string_view text, const TDocumentFormat& user);
// Only the user's own date order and separator.
std::optional<TDateTime> parseUserDate(std::string_view text, const TDocumentFormat& user);

// The day number of a calendar date (30 December 1899 = 0), or nothing for an invalid date.
std::optional<TDateTime> encodeDate(int year, int month, int day);
void decodeDate(TDateTime date, int& year, int& month, int& day);

// The first max characters of a UTF-8 text.
std::string cut(std::string_view text, std::size_t max);
std::string trim(std::string_view text);

std::string utf8ToCp1252(std::string_view utf8, bool characterReferences);
std::string cp1252ToUtf8(std::string_view bytes);

// Whole file contents, refused (nothing) when missing, unreadable or larger than maxBytes.
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes);
// Writes through a temporary file in the same folder renamed over the target; raises EDocumentError.
void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace doctext
