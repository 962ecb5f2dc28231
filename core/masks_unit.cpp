/*
 * Chooses how numbers and dates are written for a country and keeps one shared set of those
 * choices. A TMasks object takes its currency format and mask from two switches on the country
 * code, while its other number formats are the same everywhere. Its date pattern is worked out
 * anew at each request from the stored short pattern. Masks builds the shared object on first use
 * unless InstallMasks has already supplied one, and later changes to the session's settings don't
 * rebuild it.
 */
#include "core/masks_unit.h"

#include "platform/text_format.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::size_t CountLetter(const std::string& text, char lower) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [lower](char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    }));
}

void DoubleLoneLetter(std::string& text, char lower, const char* doubled) {
    // The count covers the whole text, so "MMM" and a pattern with the letter in two places both
    // stay as they are. A lone letter takes the case of the replacement: "D" becomes "dd".
    if (CountLetter(text, lower) != 1) return;
    std::string out;
    for (char c : text) {
        if (std::tolower(static_cast<unsigned char>(c)) == lower)
            out += doubled;
        else
            out += c;
    }
    text = std::move(out);
}

// Replaces the first run of exactly `length` year letters (either case) by `year`.
void ReplaceYearRun(std::string& text, std::size_t length, const char* year) {
    // Adding length to i, rather than subtracting it from the size, keeps the unsigned arithmetic
    // from wrapping when the text is shorter than the run. The caller passes the total count of
    // year letters, so a match is the whole run; scattered letters match nothing and the text
    // stays unchanged.
    for (std::size_t i = 0; i + length <= text.size(); ++i) {
        bool run = true;
        for (std::size_t k = 0; k < length && run; ++k) run = std::tolower(static_cast<unsigned char>(text[i + k])) == 'y';
        if (run) {
            text.replace(i, length, year);
            return;
        }
    }
}

struct CurrencyRow {
    int32_t digits;
    const char* left;
    const char* right;
    int32_t spaces;
};

// The mark goes on one side only, with the other left empty. For example, 49 gives six whole
// digits, then one space and the symbol on the right. Codes without a case, including 0, share the
// default row.
CurrencyRow CurrencyRowFor(uint16_t country) {
    switch (country) {
        case 1: case 44: return {8, kCurrencySymbolMark, "", 0};
        case 43: return {9, kCurrencySymbolMark, "", 1};
        case 32: return {8, "", kCurrencySymbolMark, 2};
        case 33: case 34: case 351: case 358: return {8, "", kCurrencySymbolMark, 1};
        case 39: return {8, kCurrencySymbolMark, "", 1};
        case 41: return {6, kCurrencySymbolMark, "", 3};
        case 45: case 47: case 55: return {7, kCurrencySymbolMark, "", 2};
        case 46: case 354: return {7, "", kCurrencySymbolMark, 2};
        case 49: return {6, "", kCurrencySymbolMark, 1};
        default: return {9, kCurrencySymbolMark, "", 0};
    }
}

// The mask shows its currency letters or sign on the same side as CurrencyRowFor puts the symbol,
// so a country added to one switch must be checked against the other.
const char* CurrencyMaskFor(uint16_t country) {
    switch (country) {
        case 31: return "c###,###,###.##";
        case 32: case 33: case 34: case 49: case 351: case 358: return "##,###,###.##CC";
        case 39: return "CC##,###,###.##";
        case 41: return "CCCC###,###.##";
        case 43: return "C###,###,###.##";
        case 45: case 47: case 55: return "CCC#,###,###.##";
        case 46: case 354: return "#,###,###.##CCC";
        default: return "$###,###,###.##";
    }
}

// A local static is created at the first call, so it is ready even if another unit asks for masks
// during its own static initialisation.
std::unique_ptr<TMasks>& GlobalMasks() {
    static std::unique_ptr<TMasks> masks;
    return masks;
}

}  // namespace

std::string NormaliseDateFormat(const std::string& shortDateFormat, bool fourDigitYear) {
    std::string text = shortDateFormat;
    DoubleLoneLetter(text, 'm', "MM");
    DoubleLoneLetter(text, 'd', "dd");
    const std::size_t years = CountLetter(text, 'y');
    if (fourDigitYear) {
        // Four letters are already right, and more than four are left alone. In the two-digit
        // branch, "yy" is likewise skipped.
        if (years >= 1 && years <= 3) ReplaceYearRun(text, years, "yyyy");
    } else if (years == 1 || years == 3 || years == 4) {
        ReplaceYearRun(text, years, "yy");
    }
    // The cut comes last, after the widening: "d.M.yyyy." grows to 11 characters and loses its
    // final dot.
    if (text.size() > 10) text.resize(10);
    return text;
}

TNumberFormatRec OverFieldFormat(const TNumberFormatRec& field, const TNumberFormatRec& country) {
    // Starting from the country's copy brings its texts, spaces and separator along. A field with
    // 4 decimals and 6 digits over a country with 2 and 9 ends with 4 and 9.
    TNumberFormatRec over = country;
    over.Digits = std::max(field.Digits, country.Digits);
    over.Decimals = std::max(field.Decimals, country.Decimals);
    return over;
}

TMasks::TMasks(uint16_t countryCode, std::string shortDateFormat)
    : countryCode_(countryCode), shortDateFormat_(std::move(shortDateFormat)) {
    const CurrencyRow row = CurrencyRowFor(countryCode);
    // The values follow TNumberFormatRec's declaration order: decimals before digits, then the
    // left and right texts, spaces and the separator flag. Reordering those fields would silently
    // swap the two leading numbers here.
    CurrencyFormat = {2, row.digits, row.left, row.right, row.spaces, true};
    PercentFormat = {4, 2, "", "%", 0, true};
    LongCurrencyFormat = {8, 9, kCurrencySymbolMark, "", 0, true};
    LongPercentFormat = {11, 2, "", "%", 0, true};
    CountFormat = {0, 6, "", "", 0, true};
    NumberFormat = {2, 9, "", "", 0, true};
    CurrencyMask = CurrencyMaskFor(countryCode);
}

std::string TMasks::DateFormat(bool fourDigitYear) const {
    return NormaliseDateFormat(shortDateFormat_, fourDigitYear);
}

// The reference stays valid only until InstallMasks replaces the object, so fetch it again after
// an installation.
const TMasks& Masks() {
    auto& masks = GlobalMasks();
    if (!masks) {
        const platform::text::FormatSettings& settings = platform::text::current();
        masks = std::make_unique<TMasks>(static_cast<uint16_t>(settings.countryCode), settings.shortDateFormat);
    }
    return *masks;
}

void InstallMasks(std::unique_ptr<TMasks> masks) {
    // A null pointer is ignored and the present masks stay, so this can't be used to make Masks
    // read the settings again.
    if (masks) GlobalMasks() = std::move(masks);
}
