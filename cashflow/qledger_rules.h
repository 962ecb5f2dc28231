// The input rules of the cash-flow calculator as plain functions: each accepts, refuses with the message
// the user sees, or asks its question. The window, its dialogs and the wizard only show the verdict and
// act on the answer, so every rule is tested here without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cashflow/qledger_buffer.h"

struct TRuleVerdict {
    enum class Kind { Accept, Refuse, Ask };
    Kind Verdict = Kind::Accept;
    std::string Message;

    static TRuleVerdict Accept() { return {}; }
    static TRuleVerdict Refuse(std::string message) { return {Kind::Refuse, std::move(message)}; }
    static TRuleVerdict Ask(std::string message) { return {Kind::Ask, std::move(message)}; }
    bool Accepted() const { return Verdict == Kind::Accept; }
    bool Refused() const { return Verdict == Kind::Refuse; }
    bool Asks() const { return Verdict == Kind::Ask; }
    // Raises a refusal as the document's input error; other verdicts pass.
    void RaiseIfRefused() const;
};

namespace qledger_rules {

// ---- messages shared by several rules ----
std::string RuleOf78Restrictions();
std::string RuleOf78FirstLine();
std::string UsRuleRestrictions();
std::string CanadianRestrictions();
std::string OneVariableType();
std::string NegativeContinuousRate();

// ---- compounding and frequencies ----
// Periods a year of a compounding or frequency code: -1 Continuous, 0 Exact/Simple, 0 outside 0-12.
int PeriodsPerYear(int code);
// Whether payments at frequency q (1-11) fit compounding c (0-12).
bool FrequencyFitsCompounding(int compounding, int frequency);
// A line's new frequency on the grid: asks to switch the compounding when it does not fit.
TRuleVerdict CheckLineFrequency(int compounding, int frequency);
// A new choice f of the compounding box (Canadian: the payment interval). Asks about Canadian odd days.
TRuleVerdict CheckCompoundingChoice(const TbufQLedger& doc, int f, double annualRateValue);
// Makes f the schedule's compounding (after an accepting verdict) and propagates it over the lines.
void ApplyCompoundingChoice(TbufQLedger& doc, int f);
// Walks the lines with the compounding in force (rate changes start a new one).
void ApplyCompounding(TbufQLedger& doc, int boxIndex);
// Gives every single line the frequency in force, series lines their own.
void ApplyFrequencies(TbufQLedger& doc, int boxIndex, bool ownCode = false);

// ---- grid cells ----
// What an amount cell shows: Unknown and Interest Only as they are, a rate change as "7.5000%", other
// amounts in money form with the currency symbol ("$1,234.50", whole dollars "$1,235"). A text that is
// no number is shown unchanged.
std::string GridAmountText(const std::string& text, bool rateChange, bool wholeDollar);
struct TCountCell {
    bool Unknown = false;
    int Count = 1;
};
// A typed number of occurrences: "Unknown" or a whole number 1-32767.
TRuleVerdict ReadCountCell(const std::string& text, TCountCell& result);

// The note of each rate-change line: its compounding when it differs from the schedule's
// ("Compound Quarterly", under the Canadian method "Interval Quarterly"), empty otherwise.
void UpdateRateChangeNotes(TbufQLedger& doc);

// ---- the rate detail dialog ----
// n and the days of the year for the conversions, and which edits the dialog enables.
struct TRateBasis {
    int PeriodsPerYear = 12;
    int Days = 365;
    bool EffectiveAllowed = true;
    bool PeriodicAllowed = true;
};
TRateBasis RateBasis(int computeMethod, int compounding, int yearLength);
long double EffectiveFromNominal(const TRateBasis& basis, long double nominal);
long double NominalFromEffective(const TRateBasis& basis, long double effective);
long double PeriodicFromNominal(const TRateBasis& basis, long double nominal);
long double NominalFromPeriodic(const TRateBasis& basis, long double periodic);
long double DailyFromNominal(const TRateBasis& basis, long double nominal);
long double NominalFromDaily(const TRateBasis& basis, long double daily);

// The four rates as the rate detail dialog shows them: effective "##0.000", periodic and daily
// "##0.00000"; a rate the basis does not allow shows 0.
struct TRateTexts {
    std::string Nominal, Effective, Periodic, Daily;
};
TRateTexts RateDetailTexts(const TRateBasis& basis, long double nominal);

// ---- calculate and problem checks ----
// The first pair of lines out of date order, or none.
std::optional<int> FirstLineOutOfOrder(const TbufQLedger& doc);
// Before a calculation: asks to sort lines out of order, refuses a rate change on the last line.
TRuleVerdict CheckBeforeCalculate(const TbufQLedger& doc);
// Whether a new unknown amount (kind 3) or count (kind 4) may be typed on currentLine (0: no line).
TRuleVerdict UnknownConflict(const TbufQLedger& doc, int kind, int currentLine);
// The new unknown is the rate of the rate box.
TRuleVerdict RateUnknownConflict(const TbufQLedger& doc);
// The event of line i under the compute method.
TRuleVerdict CheckMethodRestrictions(const TbufQLedger& doc, int line);
// A typed count on line i (Rule of 78 allows one loan).
TRuleVerdict CheckLineCount(const TbufQLedger& doc, int line, int count);
// "-" typed into a rate while the schedule compounds continuously.
TRuleVerdict CheckNegativeRateKey(const TbufQLedger& doc);

// ---- setup dialog ----
TRuleVerdict CheckComputeMethod(const TbufQLedger& doc, int method);
TRuleVerdict CheckCanadianOddDays(const TbufQLedger& doc, int method, int oddDays);
TRuleVerdict CheckEventSetup(bool standard, bool userLoans, bool userDeposits, const TEventNames& loanNames,
                             const TEventNames& depositNames);
// Year length from the list (360, 364, 365, 366): the index, else the length held before.
int YearLengthChoice(int listIndex, int current);
// Fiscal year-end month from the list: 1-12, else the month held before.
int FiscalYearEndChoice(int listIndex, int current);

// ---- special series and points and fees ----
// OK of the special series dialog for a line with eventCode.
TRuleVerdict CheckSpecialSeries(int kind, double amount, bool amountUnknown, int computeMethod, int eventCode);

struct TPointsFees {
    bool LoanUnknown = false, RateUnknown = false;
    long double LoanAmount = 0, AnnualRate = 0;  // percent
    int YearLength = 2, LongInterestPmtMthd = 3;
    long double PointsPercent = 0, OtherCharges = 0;
    int PrepaidDays = 0;
    // results
    long double PointsAmount = 0, DailyInterest = 0, PrepaidInterest = 0, AmountFinanced = 0;
    bool DailyPending = false, FinancedPending = false;
};
// Points, one day's interest (in cents, as shown), prepaid interest and the amount financed.
void ComputePointsFees(TPointsFees& figures);
// A points amount typed in place of the percent; no loan leaves the percent as it was.
void SetPointsAmount(TPointsFees& figures, long double amount);
TRuleVerdict CheckPointsFeesOk(const TPointsFees& figures);

// ---- APR disclosure ----
struct TAprPaymentRow {
    int Count = 0;
    long double Amount = 0;
    std::string WhenDue;  // the first payment's date in the display format
};
// Consecutive schedule rows of equal payment, one disclosure row each.
std::vector<TAprPaymentRow> AprPaymentRows(const TTransactionsList& rows);

// ---- rounding names and the balloon line ----
struct TRoundingNames {
    std::string FirstLoan, LastPayment, Balloon;
    int LastPaymentCode = 9;
};
TRoundingNames RoundingNames(const TbufQLedger& doc);
// Appends the balloon line that pays the balance off on a date; returns its line number.
int CreateBalloonLine(TbufQLedger& doc, double balance, TDateTime date);

// ---- schedule charts ----
struct TChartPoint {
    double X = 0, Y = 0;
    bool operator==(const TChartPoint&) const = default;
};
struct TScheduleCharts {
    bool ByYear = false;
    // Amount chart: interest, principal (deposits), payment (balance), advance (withdrawals).
    std::vector<TChartPoint> Interest, Principal, Payment, Advance;
    // Percent chart.
    std::vector<TChartPoint> InterestPercent, PrincipalPercent, PaymentPercent;
    // Running totals.
    std::vector<TChartPoint> CumulativeInterest, CumulativePrincipal, CumulativePayments, Advances;
};
TScheduleCharts BuildScheduleCharts(const TTransactionsList& rows, bool investment);

}  // namespace qledger_rules
