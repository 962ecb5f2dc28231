// Stateless helpers of the cash-flow schedule calculator and the document readers: numbers read back from
// their displayed text, event codes and their names, the one-line description of the compute settings,
// format-text adjustments, the TValue frequency codes, and fiscal period ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_format.h"
#include "platform/types.h"

// Reads a number back from its displayed text in the format it was written in (ReadDisplayedNumber): the
// currency string, "%", one sign or the parentheses of the negative currency form around it, its digits
// grouped as the format groups them or not at all; "Unknown", an empty text or a lone "-" is 0. The plain
// forms raise platform::text::EConvertError for a text that is not a number; the Try form gives no value.
std::optional<long double> TryDisplayTextToFloat(const std::string& text, const platform::text::FormatSettings& settings);
long double DisplayTextToFloat(const std::string& text, const platform::text::FormatSettings& settings);
long double DisplayTextToFloat(const std::string& text);  // on the session's format settings

using TEventNames = std::array<std::string, 6>;

extern const TEventNames UserLoanPaymentDefaultNames;
extern const TEventNames UserDepositWithdrawalDefaultNames;
// Translated on each call.
TEventNames LeaseEventNames();
TEventNames InvestEventNames();

// Kinds of the event codes of the cash-flow lines.
enum TEventKind : int { ekLoanPayment = 1, ekDepositWithdrawal = 2, ekUserLoanPayment = 3, ekUserDepositWithdrawal = 4 };

// The name of an event code; unlisted codes leave name as it is. Returns the name.
std::string EventCodeToName(uint8_t code, const TEventNames& depositWithdrawalNames,
                            const TEventNames& loanPaymentNames, std::string& name);
int EventKindOfCode(uint8_t code);

// "Normal Amortization, 365 Day Year" and its siblings. Indexes out of their tables give an empty text.
std::string ComputeMethodDescription(int method, int basisCompounding, int oddDays, std::string& text,
                                     int yearLengthIndex);

// Doubles the first lone "d" and the first lone "m" (lower case only).
std::string TwoDigitDateFormat(const std::string& format);
// "#,##0.##" gives "#,##0.00": every character after the decimal separator and the one before it become "0".
std::string FixedDecimalsFormat(const std::string& format, const std::string& decimalSeparator);
std::string FixedDecimalsFormat(const std::string& format);

// Frequency codes 0-12 to the TValue schedule layout's codes and back.
int FrequencyToTValueCode(int frequency);
int TValueCodeToFrequency(int tvalueCode);

// The last day of the fiscal year or quarter holding the date; fiscalYearEndMonth is 1-12.
TDateTime FiscalYearEndDate(int fiscalYearEndMonth, TDateTime date);
TDateTime FiscalQuarterEndDate(int fiscalYearEndMonth, TDateTime date);

// Replaces the list's content with the array's strings.
template <typename Names>
void FillStringList(const Names& names, std::vector<std::string>& list) {
    list.assign(std::begin(names), std::end(names));
}
