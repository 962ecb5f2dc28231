// The number formats and the date display format that every calculator window shares, chosen by the
// user's country.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The six values of one kind of number that a numeric edit control takes for its edit and display formats.
struct TNumberFormatRec {
    int32_t Decimals = 0;
    int32_t Digits = 0;
    std::string LeftInfo;   // at most 2 characters before the number; "\c" = the currency symbol
    std::string RightInfo;  // at most 2 characters after it
    int32_t Spaces = 0;     // blanks between the number and the texts
    bool UseThousandSeparator = false;

    bool operator==(const TNumberFormatRec&) const = default;
};

// The currency-symbol placeholder of LeftInfo and RightInfo.
inline constexpr const char* kCurrencySymbolMark = "\\c";

// A country's format put over a field's own: the country's texts, spaces and thousands separator, and the
// whole digits and decimals of either that has more of them. A country changes how a figure is written, never
// the digits a field was given (where the country's format has fewer, the field keeps its own).
TNumberFormatRec OverFieldFormat(const TNumberFormatRec& field, const TNumberFormatRec& country);

// Widens a short date pattern for display: a lone m or d doubles, the year becomes yyyy (four-digit flag) or
// yy; at most 10 characters. "M/d/yyyy" gives "MM/dd/yyyy" or "MM/dd/yy".
std::string NormaliseDateFormat(const std::string& shortDateFormat, bool fourDigitYear);

class TMasks {
public:
    static constexpr uint16_t UnitedStates = 1;

    TNumberFormatRec CurrencyFormat;
    TNumberFormatRec PercentFormat;
    TNumberFormatRec LongCurrencyFormat;
    TNumberFormatRec LongPercentFormat;
    TNumberFormatRec CountFormat;
    TNumberFormatRec NumberFormat;
    std::string CurrencyMask;
    const std::string PercentMask = "##.####";
    const std::string LongCurrencyMask = "$###,###,###.########";
    const std::string LongPercentMask = "#,###.###########";
    const std::string CountMask = "999,999";

    // countryCode: the country of the format settings (1 = United States, 0 = unknown); shortDateFormat: the
    // locale's short date pattern ("M/d/yyyy").
    TMasks(uint16_t countryCode, std::string shortDateFormat);

    uint16_t CountryCode() const { return countryCode_; }
    bool IsUnitedStates() const { return countryCode_ == UnitedStates; }
    // The display date pattern (at most 10 characters).
    std::string DateFormat(bool fourDigitYear) const;
    const std::string& GetCurrencyMask() const { return CurrencyMask; }

private:
    uint16_t countryCode_;
    std::string shortDateFormat_;
};

// The program's masks: those of the session's format settings, unless InstallMasks gave others.
const TMasks& Masks();
// Replaces the program's masks (start-up reads the format settings; tests pin them).
void InstallMasks(std::unique_ptr<TMasks> masks);
