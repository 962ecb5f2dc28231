/*
 * Holds the ledger's rules apart from its windows: which entries and settings may be combined, and
 * the figures derived from them. The checks answer with a TRuleVerdict that accepts, refuses with
 * a message or asks a question, and they leave the document unchanged, so acting on a question is
 * up to the caller. The Apply functions do write, carrying compounding and payment frequency down
 * the lines in order, and do not repeat the checks on compute method, so the matching check
 * belongs before them. Further down, rate conversions, points and fees, rounding names and chart
 * series are worked out from plain values or from finished schedule rows.
 */
#include "cashflow/qledger_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "core/common_classes.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

// Turns a refusal into the ledger's error with the verdict's own message. A verdict that is not
// refused returns quietly, so a question still has to be handled by the caller.
void TRuleVerdict::RaiseIfRefused() const {
    if (Refused()) TbufQLedger::RaiseError(Message);
}

namespace qledger_rules {

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A line counts as fixed when either field holds 3; testing just one of them would miss lines
// marked through the other.
bool IsExistingFixed(const TBufferInputClass& line) { return line.SpecialKind == 3 || line.SpecialSeriesChoice == 3; }

// Strips spaces and tabs at both ends. Blank text returns early, since substr would throw on npos.
// For two spaces, "ab" and a space, begin is 2, the last kept position 3, and the length 3 - 2 + 1
// = 2.
std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes. Folding goes byte by byte, so
    // multi-byte letters are not matched across case.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Halves go away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
long double RoundCents(long double value) { return std::round(value * 100.0L) / 100.0L; }

// An index outside 0 to 3 falls back to entry 2 instead of reading past the table.
int DaysOfYear(int yearLength) { return DaysInYearTable[yearLength >= 0 && yearLength <= 3 ? yearLength : 2]; }

}  // namespace

// ---- messages ----

std::string RuleOf78Restrictions() {
    return _("Rate changes, special series events, multiple loans, open balances and deposits/withdrawals are not "
             "allowed with Rule of 78.");
}
std::string RuleOf78FirstLine() {
    return _("With the Rule of 78 compute method, the event on the first cash flow line must be a loan or "
             "User-defined loan.");
}
std::string UsRuleRestrictions() {
    return _("Deposits and withdrawals, daily and continuous compounding and non-compounded rate changes are not "
             "allowed with the U.S. Rule compute method.");
}
std::string CanadianRestrictions() {
    return _("Exact days compounding, continuous compounding, and non-compounded rate changes are not allowed with "
             "the Canadian compute method.");
}
std::string OneVariableType() { return _("Unknown values can only be calculated for one variable type at a time"); }
std::string NegativeContinuousRate() { return _("Negative interest rates are not allowed with Continuous compounding."); }

// ---- compounding and frequencies ----

int PeriodsPerYear(int code) {
    // Code 0, continuous compounding, has no countable periods. The -1 lets callers reject it with
    // a single test for a positive number.
    if (code == 0) return -1;
    return TableEntry(PeriodsPerYearTable, code);
}

// A payment frequency fits when its periods per year divide the compounding periods evenly: 12
// compoundings take 4 payments a year (12 % 4 = 0) but not 24 (12 % 24 = 12). The test for p <= 0
// comes first and also keeps the modulo from dividing by zero. Codes 2, 3 and 5 turn away certain
// low frequencies before the division is tried, and 0, 1 and 12 take any frequency that has a
// positive period count.
bool FrequencyFitsCompounding(int c, int q) {
    const int p = PeriodsPerYear(q);
    if (p <= 0) return false;
    if (c == 2 && (p == 1 || p == 2 || p == 4)) return false;
    if (c == 3 && (p == 1 || p == 2)) return false;
    if (c == 5 && p == 1) return false;
    if (c == 0 || c == 1 || c == 12) return true;
    const int pc = PeriodsPerYear(c);
    return pc > 0 && pc % p == 0;
}

// A mismatch is a question, not a refusal: the offer is to make the compounding equal to the
// line's frequency. Frequency codes start at 1 and the name list at 0, hence the - 1.
TRuleVerdict CheckLineFrequency(int compounding, int frequency) {
    if (FrequencyFitsCompounding(compounding, frequency)) return TRuleVerdict::Accept();
    return TRuleVerdict::Ask(std::string(_("Would you like to change the current Compounding to ")) +
                             NameOf(PaymentFrequencyNames, frequency - 1) + "?");
}

// Tests run from the general to the particular, and the first one that fails decides the answer.
// The lines come first: those with a count above 1 that are not rate changes must fit the new
// compounding, as a single event has no interval to fit.
TRuleVerdict CheckCompoundingChoice(const TbufQLedger& doc, int f, double annualRateValue) {
    if (!IsFrequencyCode(f)) return TRuleVerdict::Refuse(_("That compound period cannot be used with the current cash flow periods."));
    for (const auto& line : doc.Rows.Items)
        if (line->Count > 1 && line->KindCode != 4 && !FrequencyFitsCompounding(f, line->PmtFreq))
            return TRuleVerdict::Refuse(_("That compound period cannot be used with the current cash flow periods."));
    if (doc.ComputeMethod == 1 && (f == 0 || f == 1)) return TRuleVerdict::Refuse(UsRuleRestrictions());
    if (doc.ComputeMethod == 2 && (f == 12 || f == 0)) return TRuleVerdict::Refuse(CanadianRestrictions());
    // Daily can still be used with the Canadian method once odd days are compounded, so this asks.
    // Nothing is changed here; on a yes the caller has to set the odd days itself.
    if (doc.ComputeMethod == 2 && f == 1 && doc.CanadianOddDays == 0)
        return TRuleVerdict::Ask(_("A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. "
                                   "Would you like Odd Days changed to Compounded?"));
    // Continuous compounding under the Canadian method was already refused above, so this concerns
    // the remaining methods.
    if (doc.ComputeMethod != 2 && f == 0 && annualRateValue < 0) return TRuleVerdict::Refuse(NegativeContinuousRate());
    return TRuleVerdict::Accept();
}

// Under the Canadian method the box sets a payment interval, so only the default frequency is
// taken from it at first; otherwise it is the compounding. Codes that are no periodic frequency
// fall back to 6. A code that is no frequency code at all leaves the document untouched.
void ApplyCompoundingChoice(TbufQLedger& doc, int f) {
    if (!IsFrequencyCode(f)) return;
    if (doc.ComputeMethod == 2) {
        doc.DefaultFrequency = static_cast<uint8_t>(IsPeriodicCode(f) ? f : 6);
    } else {
        doc.DefaultCompounding = static_cast<uint8_t>(f);
        const TBufferInputClass* first = doc.GetLine(1);
        // The default frequency follows the compounding only while the first line is a single
        // event; a series there keeps the default as it stands.
        if (first && first->Count == 1) doc.DefaultFrequency = static_cast<uint8_t>(f >= 2 && f <= 11 ? f : 6);
        if (TBufferInputClass* last = doc.GetLine(doc.LineCount())) last->CmpFreq = last->CompoundingInForce = doc.DefaultCompounding;
        doc.CompoundingChoice = static_cast<uint8_t>(f);
    }
    // Frequencies must go first: ApplyFrequencies reads the CmpFreq of rate changes, and
    // ApplyCompounding overwrites that field. Swapped, the intervals would be derived from the new
    // compounding.
    ApplyFrequencies(doc, f);
    ApplyCompounding(doc, f);
}

void ApplyCompounding(TbufQLedger& doc, int boxIndex) {
    if (!IsFrequencyCode(boxIndex)) return;
    doc.DefaultCompounding = doc.Compounding = static_cast<uint8_t>(boxIndex);
    int inForce = boxIndex;
    for (const auto& line : doc.Rows.Items) {
        if (line->KindCode == 4 && IsFrequencyCode(line->RateCompounding)) inForce = line->RateCompounding;
        line->CmpFreq = line->CompoundingInForce = static_cast<uint8_t>(inForce);
    }
}

void ApplyFrequencies(TbufQLedger& doc, int boxIndex, bool ownCode) {
    // A compounding box stands for a frequency only from Weekly to Annually; a frequency box's code is one.
    const int lowest = ownCode ? 1 : 2;
    // Anything outside the accepted range starts as 6. Code 1 is kept only when ownCode is set, so
    // the same index can give 1 or 6 depending on which box it came from.
    int inForce = boxIndex >= lowest && boxIndex <= 11 ? boxIndex : 6;
    // Until a series has been met, a rate change outside the Canadian method takes the interval
    // from its own compounding. Afterwards the latest series' frequency governs, and rate changes
    // merely receive it.
    bool seriesSeen = false;
    for (const auto& line : doc.Rows.Items) {
        const bool rateChange = line->KindCode == 4;
        if (rateChange && doc.ComputeMethod == 2) {
            // With the Canadian method a rate change carries its own interval, which then also
            // applies to single events below it until another line changes it.
            if (IsPeriodicCode(line->RateCompounding)) inForce = line->RateCompounding;
            line->PmtFreq = static_cast<uint8_t>(inForce);
        } else if (rateChange || (line->Count < 2 && line->Count != -1)) {
            // An Unknown count is a series whose length is still open, not a single event.
            if (rateChange && !seriesSeen) inForce = IsPeriodicCode(line->CmpFreq) && boxIndex != 1 ? line->CmpFreq : 6;
            line->PmtFreq = static_cast<uint8_t>(inForce);
        } else {
            // A series keeps its own frequency and hands it down: a single event below a series
            // with code 2 gets 2. A code that is not periodic is left on the line but not passed
            // on.
            if (IsPeriodicCode(line->PmtFreq)) inForce = line->PmtFreq;
            seriesSeen = true;
        }
        // The index is the zero-based list position of the frequency code, so it has to be renewed
        // whenever PmtFreq changes.
        line->FrequencyIndex = line->PmtFreq - 1;
    }
}

// ---- grid cells ----

std::string GridAmountText(const std::string& text, bool rateChange, bool wholeDollar) {
    // Unknown, interest-only and empty cells are returned as they are, and so is text that does
    // not read as a finite number, so formatting never wipes out what was typed. A plain 5.25 on a
    // rate change becomes 5.2500%, subject to the user's separators.
    if (Contains(text, kUnknownText) || text == _(kInterestOnlyText) || text.empty()) return text;
    const std::optional<long double> value = TryDisplayTextToFloat(text, platform::text::current());
    if (!value || !std::isfinite(*value)) return text;
    if (rateChange) return platform::text::formatFloat("#,##0.0000", *value) + "%";
    const std::string amount = platform::text::formatFloat(wholeDollar ? "#,##0" : "#,##0.00", *value);
    const std::string& currency = platform::text::current().currencyString;
    // The currency format's left part decides the side: when it is empty the symbol follows the
    // amount.
    return Masks().CurrencyFormat.LeftInfo.empty() ? amount + currency : currency + amount;
}

// An Unknown count is accepted as -1, the value the line rules use for an open series length. On
// refusal result is not written, so callers must look at the verdict before using it.
TRuleVerdict ReadCountCell(const std::string& text, TCountCell& result) {
    if (Contains(text, kUnknownText)) {
        result = {true, -1};
        return TRuleVerdict::Accept();
    }
    // The count as the user's writing groups it; a fraction or a separator where that writing has none is no count.
    const std::optional<long double> count = TryDisplayTextToFloat(text, platform::text::current());
    // The empty optional is tested before it is read. Comparing with the truncated value refuses
    // fractions such as 2.5 and also NaN, which equals nothing; infinity fails the upper limit.
    if (!count || *count != std::trunc(*count) || *count < 1 || *count > 32767)
        return TRuleVerdict::Refuse(_("Enter a number of occurrences between 1 and 32767."));
    result = {false, static_cast<int>(*count)};
    return TRuleVerdict::Accept();
}

void UpdateRateChangeNotes(TbufQLedger& doc) {
    const std::vector<std::string>& names = doc.GetCompoundingNames();
    for (const auto& line : doc.Rows.Items) {
        // The range test protects the lookup in names below; a rate change with an unusable code
        // keeps its present note.
        if (line->KindCode != 4 || line->RateCompounding < 0 || line->RateCompounding >= static_cast<int>(names.size())) continue;
        // A note is shown only where the compounding differs from the document's default. Clearing
        // it matters when the default has just been changed to match the line.
        if (line->RateCompounding == 12 || line->RateCompounding == doc.DefaultCompounding) {
            line->NoteText.clear();
            continue;
        }
        const std::string word = doc.ComputeMethod == 2 ? _("Interval") : _("Compound");
        line->SetNoteText(word + " " + names[static_cast<std::size_t>(line->RateCompounding)]);
    }
}

// Codes 2 to 11 take their periods from the table, and the others use the days of the year, so
// continuous compounding is converted as if it were daily. The two flags make the conversions
// below return 0 where a rate has no meaning for the method or compounding.
TRateBasis RateBasis(int computeMethod, int compounding, int yearLength) {
    TRateBasis basis;
    basis.Days = DaysOfYear(yearLength);
    basis.PeriodsPerYear = compounding >= 2 && compounding <= 11 ? PeriodsPerYearTable[static_cast<std::size_t>(compounding)] : basis.Days;
    basis.EffectiveAllowed = computeMethod != 1 && compounding != 12;
    basis.PeriodicAllowed = compounding != 0;
    return basis;
}

// Computes (1 + r/n/100) to the power n through logarithms. 12% with 12 periods gives 1.01^12 =
// 1.126825, so 12.6825%. The rate must stay above -100 times n, or there is no logarithm to take.
long double EffectiveFromNominal(const TRateBasis& b, long double r) {
    if (!b.EffectiveAllowed) return 0;
    const long double n = b.PeriodsPerYear;
    return (std::exp(n * std::log(1 + r / n / 100)) - 1) * 100;
}

// The inverse of EffectiveFromNominal: it takes the n-th root and scales back, so 12.6825% with 12
// periods returns to 12%. The effective rate must be above -100.
long double NominalFromEffective(const TRateBasis& b, long double e) {
    if (!b.EffectiveAllowed) return 0;
    const long double n = b.PeriodsPerYear;
    return (n * std::exp(std::log(1 + e / 100) / n) - n) * 100;
}

// These four are plain proportions without compounding: 12% over 12 periods is 1% a period. The
// daily pair divides by the days of the year whatever the compounding and ignores the flags.
long double PeriodicFromNominal(const TRateBasis& b, long double r) { return b.PeriodicAllowed ? r / b.PeriodsPerYear : 0; }
long double NominalFromPeriodic(const TRateBasis& b, long double p) { return b.PeriodicAllowed ? p * b.PeriodsPerYear : 0; }
long double DailyFromNominal(const TRateBasis& b, long double r) { return r / b.Days; }
long double NominalFromDaily(const TRateBasis& b, long double d) { return d * b.Days; }

// The texts come in the order nominal, effective, periodic, daily. The nominal rate is not cut to
// a fixed number of decimals, and a rate that is not allowed appears as zero.
TRateTexts RateDetailTexts(const TRateBasis& basis, long double nominal) {
    namespace text = platform::text;
    return {text::floatToStr(static_cast<double>(nominal)), text::formatFloat("##0.000", EffectiveFromNominal(basis, nominal)),
            text::formatFloat("##0.00000", PeriodicFromNominal(basis, nominal)),
            text::formatFloat("##0.00000", DailyFromNominal(basis, nominal))};
}

// ---- calculate and problem checks ----

std::optional<int> FirstLineOutOfOrder(const TbufQLedger& doc) {
    // Lines are numbered from 1, and stopping below LineCount keeps i + 1 valid. A ledger with one
    // line or none is in order.
    for (int i = 1; i < doc.LineCount(); ++i) {
        const TBufferInputClass& a = *doc.GetLine(i);
        const TBufferInputClass& b = *doc.GetLine(i + 1);
        if (a.Date > b.Date || a.EndDate > b.Date) return i;
    }
    return std::nullopt;
}

// The question about sorting is returned before the last line is looked at. Sorting can move a
// rate change to the end, so the check has to be run again after it.
TRuleVerdict CheckBeforeCalculate(const TbufQLedger& doc) {
    if (FirstLineOutOfOrder(doc))
        return TRuleVerdict::Ask(_("Dates are out of order. Would you like to sort the cash flows before calculating?"));
    if (doc.IsRateChangeLine(doc.LineCount()))
        return TRuleVerdict::Refuse(_("A rate change event can not be on the last line in the cash flow when calculating."));
    return TRuleVerdict::Accept();
}

// Kind 4 asks whether a count may become Unknown; other kinds ask about an amount. An Unknown
// count anywhere blocks both. Unknown amounts block a count or an entry on a rate change, but not
// a further amount on an ordinary line, so several amounts may be unknown together. The current
// line is scanned as well, so an Unknown already in it counts.
TRuleVerdict UnknownConflict(const TbufQLedger& doc, int kind, int currentLine) {
    if (doc.RateUnknown) return TRuleVerdict::Refuse(OneVariableType());
    const TBufferInputClass* current = doc.GetLine(currentLine);
    if (current && IsExistingFixed(*current))
        return TRuleVerdict::Refuse(kind == 4 ? _("An unknown number of payments is not allowed with an existing fixed series event. ")
                                              : _("An unknown amount is not allowed with an existing fixed series event. "));
    const bool onRateChange = current && current->KindCode == 4;
    for (const auto& line : doc.Rows.Items) {
        if (Contains(line->CountText, kUnknownText)) return TRuleVerdict::Refuse(_("Only one Unknown number is allowed in a problem"));
        if ((kind == 4 || onRateChange) && Contains(line->AmountText, kUnknownText))
            return TRuleVerdict::Refuse(OneVariableType());
    }
    return TRuleVerdict::Accept();
}

// The counterpart of the RateUnknown test in UnknownConflict: a rate may become unknown only while
// no count or amount is.
TRuleVerdict RateUnknownConflict(const TbufQLedger& doc) {
    for (const auto& line : doc.Rows.Items)
        if (Contains(line->CountText, kUnknownText) || Contains(line->AmountText, kUnknownText))
            return TRuleVerdict::Refuse(OneVariableType());
    return TRuleVerdict::Accept();
}

TRuleVerdict CheckMethodRestrictions(const TbufQLedger& doc, int lineNumber) {
    const TBufferInputClass* line = doc.GetLine(lineNumber);
    if (!line) return TRuleVerdict::Accept();
    const int code = line->KindCode;
    if (doc.ComputeMethod == 3) {
        if (lineNumber == 1 && !TbufQLedger::IsLoanCode(code)) return TRuleVerdict::Refuse(RuleOf78FirstLine());
        if (lineNumber > 1 && (code == 4 || TbufQLedger::IsLoanCode(code))) return TRuleVerdict::Refuse(RuleOf78Restrictions());
    }
    if (doc.ComputeMethod == 1 && lineNumber == 1 && TbufQLedger::IsDepositWithdrawalCode(code))
        return TRuleVerdict::Refuse(UsRuleRestrictions());
    return TRuleVerdict::Accept();
}

TRuleVerdict CheckLineCount(const TbufQLedger& doc, int lineNumber, int count) {
    const TBufferInputClass* line = doc.GetLine(lineNumber);
    // The range is enforced even when the line does not exist. The -1 of an Unknown count would be
    // refused here, so callers must deal with it beforehand.
    if (count < 1 || count > 32767) return TRuleVerdict::Refuse(_("Enter a number of occurrences between 1 and 32767."));
    // Rule of 78 allows a single loan, and a loan line with a count of 2 would already be two.
    if (line && doc.ComputeMethod == 3 && count > 1 && TbufQLedger::IsLoanCode(line->KindCode))
        return TRuleVerdict::Refuse(RuleOf78Restrictions());
    return TRuleVerdict::Accept();
}

// Only the document's default compounding is looked at, not the codes carried by individual rate
// changes.
TRuleVerdict CheckNegativeRateKey(const TbufQLedger& doc) {
    return doc.DefaultCompounding == 0 ? TRuleVerdict::Refuse(NegativeContinuousRate()) : TRuleVerdict::Accept();
}

// ---- setup dialog ----

TRuleVerdict CheckComputeMethod(const TbufQLedger& doc, int method) {
    const TBufferInputClass* first = doc.GetLine(1);
    // Applies a test to the compounding code of rate change lines alone; the code on other kinds
    // of line is ignored.
    auto anyRateChange = [&](auto test) {
        return std::any_of(doc.Rows.Items.begin(), doc.Rows.Items.end(),
                           [&](const auto& line) { return line->KindCode == 4 && test(line->RateCompounding); });
    };
    switch (method) {
        case 3: {
            int loans = 0;
            bool other = false;
            for (const auto& line : doc.Rows.Items) {
                // An Unknown count of loans is still at least one loan.
                if (TbufQLedger::IsLoanCode(line->KindCode)) loans += line->Count == -1 ? 1 : std::max<int>(line->Count, 0);
                other = other || line->KindCode == 4 || line->SpecialKind > 0 || line->SpecialSeriesChoice > 0;
            }
            // Loans are summed by count, so two loan lines and one line with a count of 2 are
            // refused alike. This comes before the first-line test, so its message wins when both
            // apply.
            if (loans > 1 || other) return TRuleVerdict::Refuse(RuleOf78Restrictions());
            if (first && !TbufQLedger::IsLoanCode(first->KindCode)) return TRuleVerdict::Refuse(RuleOf78FirstLine());
            return TRuleVerdict::Accept();
        }
        case 1:
            // A default of 1 or less covers continuous (0) and daily (1), the same two codes the
            // lambda looks for in rate changes.
            if ((first && TbufQLedger::IsDepositWithdrawalCode(first->KindCode)) || doc.DefaultCompounding <= 1 ||
                anyRateChange([](int c) { return c == 0 || c == 1; }))
                return TRuleVerdict::Refuse(UsRuleRestrictions());
            return TRuleVerdict::Accept();
        case 2:
            if (doc.DefaultCompounding == 0 || doc.DefaultCompounding == 12 || anyRateChange([](int c) { return c == 0 || c == 12; }))
                return TRuleVerdict::Refuse(CanadianRestrictions());
            return TRuleVerdict::Accept();
        default: return TRuleVerdict::Accept();
    }
}

// The same combination that CheckCompoundingChoice asks about is refused here, because the odd
// days setting is itself one of the values being checked.
TRuleVerdict CheckCanadianOddDays(const TbufQLedger& doc, int method, int oddDays) {
    if (method == 2 && doc.DefaultCompounding == 1 && oddDays == 0)
        return TRuleVerdict::Refuse(_("A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. "
                                      "You must change the Odd Days to Compounded."));
    return TRuleVerdict::Accept();
}

TRuleVerdict CheckEventSetup(bool standard, bool userLoans, bool userDeposits, const TEventNames& loanNames,
                             const TEventNames& depositNames) {
    if (!standard && !userLoans && !userDeposits)
        return TRuleVerdict::Refuse(_("There are no event names in the current selections.  Please change your 'include' "
                                      "selections or type in an event name."));
    // Each group has its own set, so a loan event and a deposit event may share a name.
    for (const TEventNames* group : {&loanNames, &depositNames}) {
        std::set<std::string> seen;
        for (const std::string& name : *group) {
            // Names are compared without case or outer blanks, so " Loan" and "loan" collide.
            // Empty entries are skipped, since several unused slots would otherwise count as
            // duplicates.
            const std::string key = Lower(Trimmed(name));
            if (key.empty()) continue;
            if (!seen.insert(key).second)
                return TRuleVerdict::Refuse(_("Duplicate event name.  Another event within that group has the same name."));
        }
    }
    return TRuleVerdict::Accept();
}

// An index outside the list, such as -1 for no selection, keeps the current setting.
int YearLengthChoice(int listIndex, int current) { return listIndex >= 0 && listIndex <= 3 ? listIndex : current; }
// List positions start at 0 and months at 1, so index 5 is stored as 6.
int FiscalYearEndChoice(int listIndex, int current) { return listIndex >= 0 && listIndex <= 11 ? listIndex + 1 : current; }

// ---- special series and points and fees ----

TRuleVerdict CheckSpecialSeries(int kind, double amount, bool amountUnknown, int computeMethod, int eventCode) {
    const bool deposit = eventCode == 10 || eventCode == 14 || eventCode == 20 || eventCode == 21;
    if ((kind == 1 || kind == 2) && deposit) return TRuleVerdict::Refuse(_("Deposits cannot have fixed principal or interest only series."));
    // A zero is refused only when it was really meant as the amount; with an unknown amount the
    // number says nothing yet.
    if (kind == 2 && amount == 0 && !amountUnknown)
        return TRuleVerdict::Refuse(_("The principal payment amount cannot be zero. A fixed principal amount of zero is "
                                      "Interest Only. Select the Interest Only special series instead. "));
    // Only asks. The compute method is not switched here, so the caller has to do that on a yes
    // before the series is valid.
    if (kind == 4 && computeMethod != 1)
        return TRuleVerdict::Ask(std::string(_("A principal first series is only allowed with the U.S. Rule compute method. "
                                               "You can change the compute method in the compute setup window. ")) +
                                 "\r\n\r\n" + _("Would you like the compute method changed to U.S. Rule now?"));
    return TRuleVerdict::Accept();
}

// Fills the derived figures from the entered ones. With a loan of 100000, 2 points, 7.3% over a
// 365-day year, 10 prepaid days and 300 other charges, points are 2000, daily interest 20.00,
// prepaid interest 200 and the amount financed 97500. It must run again after any input changes.
void ComputePointsFees(TPointsFees& f) {
    f.DailyPending = f.RateUnknown || f.LoanUnknown;
    // Each figure depends on the loan, so all are zeroed and marked pending. The points percentage
    // is kept, ready for when the loan is known.
    if (f.LoanUnknown) {
        f.PointsAmount = f.DailyInterest = f.PrepaidInterest = f.AmountFinanced = 0;
        f.FinancedPending = true;
        return;
    }
    f.PointsAmount = f.LoanAmount * f.PointsPercent / 100;
    // One day's interest as the dialog shows it, in cents; the prepaid interest is that figure times the days.
    f.DailyInterest = f.DailyPending ? 0 : RoundCents(f.AnnualRate / DaysOfYear(f.YearLength) / 100 * f.LoanAmount);
    f.PrepaidInterest = f.DailyInterest * f.PrepaidDays;
    // Pending only while a figure it is made of is: without prepaid days the prepaid interest is 0, whatever
    // the calculation later settles for the odd days.
    f.FinancedPending = f.DailyPending && f.PrepaidDays != 0;
    // A pending amount is stored as 0, so FinancedPending has to be read to tell it from a true
    // zero.
    f.AmountFinanced = f.FinancedPending ? 0 : f.LoanAmount - f.PointsAmount - f.PrepaidInterest - f.OtherCharges;
}

// Works back from an amount to the percentage, then recomputes, so the percentage stays the one
// source of the points: 2500 on a loan of 100000 gives 2.5. With a zero or unknown loan the
// division is skipped and the old percentage remains.
void SetPointsAmount(TPointsFees& f, long double amount) {
    if (!f.LoanUnknown && f.LoanAmount != 0) f.PointsPercent = amount * 100 / f.LoanAmount;
    ComputePointsFees(f);
}

// Reads figures that ComputePointsFees has filled, so that must have run on the current input.
// Charges exactly equal to the loan pass.
TRuleVerdict CheckPointsFeesOk(const TPointsFees& f) {
    if (!f.LoanUnknown && f.LoanAmount < f.PointsAmount + f.PrepaidInterest + f.OtherCharges)
        return TRuleVerdict::Refuse(_("The points, fees and other charges are more than the initial loan amount."));
    return TRuleVerdict::Accept();
}

// ---- APR disclosure ----

std::vector<TAprPaymentRow> AprPaymentRows(const TTransactionsList& rows) {
    std::vector<TAprPaymentRow> out;
    for (int i = 0; i < rows.Count(); ++i) {
        const TTransactionClass& r = *rows[i];
        // Only neighbouring rows with exactly the same payment are joined. Payments of 500, 500,
        // 480 and 500 give three rows with counts 2, 1 and 1, each dated by the first payment of
        // its run.
        if (!out.empty() && out.back().Amount == r.Payment) {
            ++out.back().Count;
            continue;
        }
        out.push_back({1, r.Payment, platform::text::formatDateTime(Masks().DateFormat(true), r.Date)});
    }
    return out;
}

// ---- rounding names and the balloon line ----

TRoundingNames RoundingNames(const TbufQLedger& doc) {
    const TBufferInputClass* first = doc.GetLine(1);
    // An empty ledger is treated as kind 1, which uses the standard loan names.
    const int kind = first ? EventKindOfCode(first->KindCode) : 1;
    TRoundingNames names;
    if (kind == 1 || kind == 2) {
        const TNameArray& standard = kind == 1 ? StdLoanPaymentNames : StdDepositWithdrawalNames;
        names.FirstLoan = NameOf(standard, 0);
        names.LastPayment = names.Balloon = NameOf(standard, 1);
        names.LastPaymentCode = kind == 1 ? 9 : 11;
        return names;
    }
    const TEventNames& user = kind == 3 ? doc.UserLoanPmtStrs : doc.UserDepositWithdrawStrs;
    // Each slot in codes matches the same slot in the user's names, so the order must not change.
    // Even slots hold the loan or deposit side, odd slots the payment or withdrawal side.
    const std::array<int, 6> codes = kind == 3 ? std::array<int, 6>{12, 13, 16, 18, 17, 19} : std::array<int, 6>{14, 15, 20, 22, 21, 23};
    auto used = [&](int code) {
        return std::any_of(doc.Rows.Items.begin(), doc.Rows.Items.end(), [code](const auto& line) { return line->KindCode == code; });
    };
    // Takes the first slot whose code occurs in the ledger. If a user loan ledger uses 12 and 18
    // but not 13, the payment slot is 3, giving name user[3] and code 18; the balloon name still
    // comes from slot 1.
    auto pick = [&](std::initializer_list<std::size_t> slots, std::size_t fallback) {
        for (std::size_t slot : slots)
            if (used(codes[slot])) return slot;
        return fallback;
    };
    const std::size_t loan = pick({0, 2, 4}, 0);
    const std::size_t payment = pick({1, 3, 5}, 1);
    names.FirstLoan = user[loan];
    names.LastPayment = user[payment];
    names.Balloon = user[1];
    names.LastPaymentCode = codes[payment];
    return names;
}

int CreateBalloonLine(TbufQLedger& doc, double balance, TDateTime date) {
    // The code is chosen before the line is appended. Otherwise the new line could count among the
    // codes in use, or in an empty ledger be the first line that decides the kind.
    const int code = RoundingNames(doc).LastPaymentCode;
    const int number = doc.AppendLine(doc.Rows);
    TBufferInputClass& line = *doc.GetLine(number);
    line.Unknown = 0;
    line.KindCode = static_cast<uint8_t>(code);
    line.EventNameIndex = doc.NameIndexOfEventCode(code);
    // Amount and dates are set before the refresh of their texts, so the cells do not keep a stale
    // value. The line stays at the end whatever its date; nothing is sorted here.
    line.Amount = balance;
    line.RefreshAmountText();
    line.Date = line.ScheduledDate = date;
    line.RefreshDateText();
    return number;
}

// ---- schedule charts ----

TScheduleCharts BuildScheduleCharts(const TTransactionsList& rows, bool investment) {
    TScheduleCharts charts;
    const int n = rows.Count();
    // Returning early for an empty schedule protects the access to the first and last rows below.
    if (n == 0) return charts;
    auto yearOf = [&](int i) { return date_math::Decode(rows[i]->Date).Year; };
    // Counts calendar years, not elapsed time: December of one year to January two years later
    // spans three and is charted by year, while two full calendar years are charted row by row.
    // The rows must be in date order.
    charts.ByYear = yearOf(n - 1) - yearOf(0) + 1 > 2;
    // A zero base gives 0 percent instead of a division by zero, for instance on a row without a
    // payment.
    auto percent = [](long double part, long double whole) { return whole == 0 ? 0.0 : static_cast<double>(part / whole * 100); };

    if (!charts.ByYear) {
        long double depositsToDate = 0;
        for (int i = 0; i < n; ++i) {
            const TTransactionClass& r = *rows[i];
            // The horizontal position is the row number from 1; in the yearly branch it is the
            // year itself.
            const double x = i + 1;
            charts.Interest.push_back({x, static_cast<double>(r.InterestAccrued)});
            charts.CumulativeInterest.push_back({x, r.TotalInterest});
            if (investment) {
                // Deposits and the balance, the deposits to date and the withdrawals to date below the axis.
                depositsToDate += r.Advance;
                charts.Principal.push_back({x, static_cast<double>(r.Advance)});
                charts.Payment.push_back({x, static_cast<double>(r.Balance)});
                charts.CumulativePrincipal.push_back({x, static_cast<double>(depositsToDate)});
                charts.CumulativePayments.push_back({x, static_cast<double>(r.Balance)});
                charts.Advances.push_back({x, -r.TotalPayments});
            } else {
                charts.Principal.push_back({x, static_cast<double>(r.Principal)});
                charts.Payment.push_back({x, static_cast<double>(r.Payment)});
                charts.CumulativePrincipal.push_back({x, r.TotalPrincipal});
                charts.CumulativePayments.push_back({x, r.TotalPayments});
                if (r.Advance > 0) charts.Advances.push_back({x, static_cast<double>(r.Advance)});
            }
            if (investment) {
                // The absolute balance is the base, so an overdrawn account does not turn the
                // shares negative.
                const long double b = std::fabs(r.Balance);
                charts.InterestPercent.push_back({x, percent(r.Payment, b)});
                charts.PrincipalPercent.push_back({x, percent(r.Advance, b)});
            } else {
                charts.InterestPercent.push_back({x, percent(r.InterestAccrued, r.Payment)});
                charts.PrincipalPercent.push_back({x, percent(r.Principal, r.Payment)});
            }
            charts.PaymentPercent.push_back({x, 100});
        }
        return charts;
    }

    // Running sums for the year in progress, except deposits, which is never reset and so holds
    // the total to date.
    long double interest = 0, principal = 0, payments = 0, advances = 0, deposits = 0;
    for (int i = 0; i < n; ++i) {
        const TTransactionClass& r = *rows[i];
        interest += r.InterestAccrued;
        principal += r.Principal;
        payments += r.Payment;
        advances += r.Advance;
        deposits += r.Advance;
        const bool last = i == n - 1;
        // A point is written only at the last row of a year. The test for the final row comes
        // first, so row i + 1 is not read past the end.
        if (!last && yearOf(i + 1) == yearOf(i)) continue;
        const double x = yearOf(i);
        charts.Interest.push_back({x, static_cast<double>(interest)});
        // Cumulative figures are taken from the totals on the year's last row, so they need no
        // summing here.
        charts.CumulativeInterest.push_back({x, r.TotalInterest});
        if (investment) {
            charts.PaymentPercent.push_back({x, 100});
            if (advances > 0) charts.Principal.push_back({x, static_cast<double>(advances)});
            charts.Payment.push_back({x, static_cast<double>(r.Balance)});
            if (payments > 0) charts.Advance.push_back({x, static_cast<double>(-payments)});
            charts.CumulativePrincipal.push_back({x, static_cast<double>(deposits)});
            charts.CumulativePayments.push_back({x, static_cast<double>(r.Balance)});
            charts.Advances.push_back({x, -r.TotalPayments});
            // A balance left under a cent or so at the end is no base for a percentage.
            const long double b = last && std::fabs(r.Balance) <= 0.9L ? 0 : r.Balance;
            charts.InterestPercent.push_back({x, percent(payments, b)});
            charts.PrincipalPercent.push_back({x, percent(advances, b)});
        } else {
            charts.Principal.push_back({x, static_cast<double>(principal)});
            charts.Payment.push_back({x, static_cast<double>(payments)});
            if (advances > 0) {
                // The final year's advances go into Advances alone, so the Advance series has no
                // point for that year.
                if (!last) charts.Advance.push_back({x, static_cast<double>(advances)});
                charts.Advances.push_back({x, static_cast<double>(advances)});
            }
            charts.CumulativePrincipal.push_back({x, r.TotalPrincipal});
            charts.CumulativePayments.push_back({x, r.TotalPayments});
            // The final year's share is of the interest its last payment paid, and only when it paid.
            if (!last) {
                // The shares are those of the year's last row, not of the year's sums, unlike the
                // principal and payment points above.
                charts.InterestPercent.push_back({x, percent(r.InterestAccrued, r.Payment)});
                charts.PrincipalPercent.push_back({x, percent(r.Principal, r.Payment)});
                charts.PaymentPercent.push_back({x, 100});
            } else if (r.Payment > 0) {
                charts.InterestPercent.push_back({x, percent(r.InterestPaid, r.Payment)});
                charts.PrincipalPercent.push_back({x, percent(r.Principal, r.Payment)});
                charts.PaymentPercent.push_back({x, 100});
            }
        }
        // Starts the next year from zero. Leaving deposits out of this line is what makes its
        // series cumulative.
        interest = principal = payments = advances = 0;
    }
    return charts;
}

}  // namespace qledger_rules
