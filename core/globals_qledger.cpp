/*
 * Turns codes, format texts and dates into the forms that schedules and documents show or store.
 * The functions keep no state between calls and depend on fixed tables, so most of the care lies
 * in bounds: InTable guards the indexed lookups of descriptions and frequencies, and CheckMonth
 * guards the fiscal dates. Event codes go through one table that serves both the name and the
 * kind. Where a function takes a text by reference and also returns it, both carry the same
 * result.
 */
#include "core/globals_qledger.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

#include "core/common_types.h"
#include "core/common_win32.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

TDateTime LastDayOf(int year, int month) {
    return date_math::Encode(year, month, date_math::DaysInMonth(year, month));
}

// Both fiscal functions call this first, because their month arithmetic holds only for 1-12.
void CheckMonth(int month) {
    if (month < 1 || month > 12) RaiseRangeError();
}

// The sign is tested before the conversion to unsigned, so a negative index never reaches the size
// comparison. Table may be anything std::size accepts, such as a built-in array.
template <typename Table>
bool InTable(const Table& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < std::size(table);
}

}  // namespace

std::optional<long double> TryDisplayTextToFloat(const std::string& text, const platform::text::FormatSettings& settings) {
    return ReadDisplayedNumber(text, settings);
}

long double DisplayTextToFloat(const std::string& text, const platform::text::FormatSettings& settings) {
    return ParseDisplayedNumber(text, settings);
}

long double DisplayTextToFloat(const std::string& text) { return ParseDisplayedNumber(text); }

const TEventNames UserLoanPaymentDefaultNames{"Loan Amt", "Pmt Amt", "Add'l Loan", "Xtra Pmt", "Late Fee", "Missed Pmt"};
const TEventNames UserDepositWithdrawalDefaultNames{"To Savings",    "From Savings", "Stock Purchase",
                                                    "Stock Sale",    "Bond Purchase", "Bond Sale"};

TEventNames LeaseEventNames() { return {_("Lease"), _("Lease Payment"), _("Commission"), _("Residual"), "", ""}; }
TEventNames InvestEventNames() { return {_("Invest"), _("Return"), "", "", "", ""}; }

namespace {

// Event code to (kind, user-name index); standard codes carry index -1.
struct EventCodeRow {
    uint8_t code;
    int kind;
    int userIndex;
};

// Name slots don't follow code order: 17 takes loan slot 4 ("Late Fee" in the defaults) while 18
// takes slot 3 ("Xtra Pmt"). Codes 10 and 11 are listed for EventKindOfCode alone, and their -1
// must never be used as an index.
constexpr EventCodeRow kEventCodes[] = {
    {12, ekUserLoanPayment, 0},       {13, ekUserLoanPayment, 1},       {14, ekUserDepositWithdrawal, 0},
    {15, ekUserDepositWithdrawal, 1}, {16, ekUserLoanPayment, 2},       {17, ekUserLoanPayment, 4},
    {18, ekUserLoanPayment, 3},       {19, ekUserLoanPayment, 5},       {20, ekUserDepositWithdrawal, 2},
    {21, ekUserDepositWithdrawal, 4}, {22, ekUserDepositWithdrawal, 3}, {23, ekUserDepositWithdrawal, 5},
    {10, ekDepositWithdrawal, -1},    {11, ekDepositWithdrawal, -1},
};

// The returned row is static and outlives the caller; null means that the code has no row.
const EventCodeRow* FindEventCode(uint8_t code) {
    for (const EventCodeRow& row : kEventCodes)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

std::string EventCodeToName(uint8_t code, const TEventNames& depositWithdrawalNames,
                            const TEventNames& loanPaymentNames, std::string& name) {
    // Standard names are settled here first. This order matters for 10 and 11: they return before
    // the table search, which would otherwise supply -1 as their name index.
    switch (code) {
        case 4: name = _("Rate Change"); return name;
        case 8: case 9: name = StdLoanPaymentNames[code - 8]; return name;
        case 10: case 11: name = StdDepositWithdrawalNames[code - 10]; return name;
        default: break;
    }
    if (const EventCodeRow* row = FindEventCode(code)) {
        // A row reached here is always one of the two user kinds, with a slot from 0 to 5. With
        // the default names, code 20 gives "Stock Purchase" and code 16 gives "Add'l Loan".
        const TEventNames& names = row->kind == ekUserLoanPayment ? loanPaymentNames : depositWithdrawalNames;
        name = names[static_cast<std::size_t>(row->userIndex)];
    }
    return name;
}

int EventKindOfCode(uint8_t code) {
    const EventCodeRow* row = FindEventCode(code);
    // Codes without a row count as loan payments, which covers the standard codes 8 and 9 as well
    // as 4 and unknown codes.
    return row ? row->kind : ekLoanPayment;
}

std::string ComputeMethodDescription(int method, int basisCompounding, int oddDays, std::string& text,
                                     int yearLengthIndex) {
    std::string methodText;
    switch (method) {
        case 0: methodText = _("Normal Amortization"); break;
        case 1: methodText = _("U.S. Rule (no compounding)"); break;
        case 2:
            // Only method 2 reads these two indexes, so bad values in them don't matter to the
            // other methods. Both are checked before either table is read, and text is emptied so
            // that no earlier description survives in it.
            if (!InTable(RateChangeCompoundingNames, oddDays) || !InTable(CashFlowCompoundingNames, basisCompounding)) {
                text.clear();
                return text;
            }
            methodText = std::string(_("Canadian, Odd Days ")) + std::string(RateChangeCompoundingNames[oddDays]) +
                         ", " + std::string(CashFlowCompoundingNames[basisCompounding]);
            break;
        case 3: methodText = _("Rule of 78"); break;
        default: break;
    }
    // The year length is part of the description for every method, so a bad index empties the
    // whole text even when the method itself was recognised.
    if (!InTable(DaysInYearTable, yearLengthIndex)) {
        text.clear();
        return text;
    }
    text = methodText + ", " + std::to_string(DaysInYearTable[yearLengthIndex]) + " " + _("Day Year");
    return text;
}

std::string TwoDigitDateFormat(const std::string& format) {
    std::string text = format;
    for (char letter : {'d', 'm'}) {
        const std::size_t at = text.find(letter);
        // Only the first occurrence of each letter is examined, and it is left alone when the same
        // letter follows. "d/m/yyyy" becomes "dd/mm/yyyy", while "dd/m/yyyy" changes only its
        // month. The bounds test comes first for a letter at the very end.
        if (at != std::string::npos && (at + 1 >= text.size() || text[at + 1] != letter)) text.insert(at + 1, 1, letter);
    }
    return text;
}

std::string FixedDecimalsFormat(const std::string& format, const std::string& decimalSeparator) {
    // An empty separator is treated as not found, since find would otherwise match it at position
    // 0 and the whole format would be overwritten with zeros.
    const std::size_t at = decimalSeparator.empty() ? std::string::npos : format.find(decimalSeparator);
    if (at == std::string::npos) return format;
    std::string text = format;
    for (std::size_t i = at + decimalSeparator.size(); i < text.size(); ++i) text[i] = '0';
    // Forces a digit before the separator, so "#.##" becomes "0.00"; a format that starts with the
    // separator has no character there to change.
    if (at > 0) text[at - 1] = '0';
    return text;
}

std::string FixedDecimalsFormat(const std::string& format) {
    return FixedDecimalsFormat(format, platform::text::current().decimalSeparator);
}

namespace {

// Index = our frequency code 0-12, value = the TValue layout's code.
constexpr int kTValueCodes[] = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};

}  // namespace

int FrequencyToTValueCode(int frequency) {
    // 13 lies outside the table's values 0-12, so it marks a frequency that has no counterpart.
    return InTable(kTValueCodes, frequency) ? kTValueCodes[frequency] : 13;
}

int TValueCodeToFrequency(int tvalueCode) {
    // 13 is absent from the table and would otherwise fall to the default below. It reads as 12,
    // as code 1 does, so converting back doesn't always restore the code: 13 gives 12, which is
    // written as 1.
    if (tvalueCode == 13) return 12;
    for (int frequency = 0; frequency < static_cast<int>(std::size(kTValueCodes)); ++frequency)
        if (kTValueCodes[frequency] == tvalueCode) return frequency;
    return 6;  // anything else reads as Monthly
}

TDateTime FiscalYearEndDate(int fiscalYearEndMonth, TDateTime date) {
    CheckMonth(fiscalYearEndMonth);
    const date_math::TCivilDate parts = date_math::Decode(date);
    int year = parts.Year;
    // A month past the year end belongs to the next fiscal year: with a September end, October
    // 2023 gives 30 September 2024, while September 2023 stays in 2023.
    if (parts.Month > fiscalYearEndMonth) ++year;
    return LastDayOf(year, fiscalYearEndMonth);
}

TDateTime FiscalQuarterEndDate(int fiscalYearEndMonth, TDateTime date) {
    CheckMonth(fiscalYearEndMonth);
    const date_math::TCivilDate parts = date_math::Decode(date);
    const int month = parts.Month;
    // Adding 11 keeps k within 0-22 for any two valid months, and k is 11 in the year-end month
    // itself. Values 12 apart mean the same position in the fiscal year, which is why the cases
    // list pairs such as 2 and 14.
    const int k = fiscalYearEndMonth - month + 11;
    int monthsAfterYearEnd;  // the quarter's end month relative to the fiscal year's end
    switch (k) {
        case 0: case 1: case 11: case 12: case 13: monthsAfterYearEnd = 0; break;                   // fourth
        case 2: case 3: case 4: case 14: case 15: case 16: monthsAfterYearEnd = 9; break;           // third
        case 5: case 6: case 7: case 17: case 18: case 19: monthsAfterYearEnd = 6; break;           // second
        default: monthsAfterYearEnd = 3; break;                                                      // first
    }
    int endMonth = fiscalYearEndMonth + monthsAfterYearEnd;
    // With a December year end and a date in May, k is 18, so 12 + 6 = 18 wraps to June.
    if (endMonth > 12) endMonth -= 12;
    int year = parts.Year;
    // An end month numbered below the date's month lies in the next calendar year: with a January
    // year end, December 2023 gives k = 0 and 31 January 2024.
    if (endMonth < month) ++year;
    return LastDayOf(year, endMonth);
}
