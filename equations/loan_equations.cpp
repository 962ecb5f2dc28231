/*
 * Solves loan, mortgage, present value and rate table problems. The loan calculators derived from
 * TLoanScheduleEquation store their arguments, treat a near-zero value as the unknown, describe
 * the loan and its payments as cash events, run a schedule and copy the answer back before Finish
 * drops it. The second mortgage, present value and matrix calculators call TequFinancial instead,
 * and the affordable house uses its own annuity formula. Problems with the input are raised as
 * coded errors, so a Calculate that returns has filled its results.
 */
#include "equations/loan_equations.h"

#include <cmath>
#include <cstdio>

#include "core/common_types.h"
#include "core/finance_equations.h"
#include "core/text_catalogue.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

// Serves only codes raised through RaiseLoanError. Codes such as 1045 or 411 go through
// RaiseCashScheduleError and RaiseFinanceError and are not looked up here.
const text_catalogue::Entry kLoanErrors[] = {
    {426, N_("Infinite term.\nPayment is less than interest.")},
    {701, N_("Rate exceeds 100%.")},
    {702, N_("Rate less than '0.00'.\nPayment for term does not cover principal.\nIncrease payment, lengthen term "
             "or\nreduce the amount of the loan.")},
    {703, N_("Can't solve for rate.")},
    {704, N_("Rate can't be calculated for this\n\namortization method.")},
    {705, N_("Too many unknowns. Enter only one zero.")},
    {706, N_("Internal Error - calculator class not correctly initialized.")},
    {707, N_("Internal Error - compounding period equals 0.")},
    {708, N_("Term less than zero.")},
    {709, N_("Can't calc for loan amount when 'Fixed Principal' method is selected.")},
    {710, N_("Accelerated Payment Calculator does not support 'Rule-of-78s'")},
    {711, N_("Second Mortgage not required.\nCash available plus first mortgage is equal\nto or greater than the "
             "purchase price.")},
    {712, N_("No extra payment paid. 'Extra Amount Paid'\nand 'Increase Starts at Period' can't\nbe 0 (zero).")},
    {713, N_("Annual income can't be zero.")},
    {714, N_("No zero values allowed for input.")},
    {715, N_("Date out of sequence.")},
    {716, N_("Rate can't be zero.")},
    // The buffers' own refusal, under a code of our own clear of the table's.
    {790, N_("The down payment is larger than the price.")},
};

}  // namespace

std::string LoanErrorText(int Code) {
    return text_catalogue::Message(kLoanErrors, Code, N_("Unknown loan equation error."));
}

void RaiseLoanError(int Code) { throw ELoanException(Code, LoanErrorText(Code)); }

// ---------------------------------------------------------------------------------------------------------
void TequAffordableHouse::SetInputs(int32_t NumberOfPeriods_, double IncomePercent_, int32_t SecondPercent_,
                                    long double Maintenance_, long double TaxesAndInsurance_, double AnnualRate_,
                                    long double CashAvailable_, long double AnnualIncome_) {
    if (AnnualIncome_ == 0) RaiseLoanError(713);
    // Calculate divides by the periodic rate, so a zero rate must stop here. The negated
    // comparison refuses NaN as well.
    if (!(AnnualRate_ >= 0.001)) RaiseLoanError(716);
    // A term of no months (or fewer) carries no loan; it would only give a negative one.
    // No months is a loan of nothing (the price is the cash); fewer than none is not a loan.
    if (NumberOfPeriods_ < 0) RaiseLoanError(714);
    // Stored only once the checks have passed, so a refused call keeps the earlier inputs.
    NumberOfPeriods = NumberOfPeriods_, IncomePercent = IncomePercent_, SecondPercent = SecondPercent_;
    Maintenance = Maintenance_, TaxesAndInsurance = TaxesAndInsurance_, AnnualRate = AnnualRate_;
    CashAvailable = CashAvailable_, AnnualIncome = AnnualIncome_;
}

void TequAffordableHouse::Calculate() {
    const int monthly = PeriodsPerYearTable[6];
    // What one month's income share leaves after upkeep. With 12 periods a year, 60,000 at 28 % is
    // 1,400 a month, and 2,400 of yearly taxes and maintenance takes 200 of it, leaving 1,200.
    const long double capacity =
        AnnualIncome * IncomePercent / 100 / monthly - (TaxesAndInsurance + Maintenance) / monthly;
    const long double i = AnnualRate / 100 / monthly;
    const long double v = 1 / (1 + i);
    // No money left for a payment means no loan: loan, price and percentage become zero, and the
    // sentence below is still built.
    if (capacity <= 0) {
        LoanAmount = HousePrice = 0;
        CashPercent = 0;
    } else {
        // Present value of a level payment. 1,200 a month at 6 % over 360 months supports about
        // 200,150. With zero periods the power is 1 and the loan is zero.
        LoanAmount = (1 - std::pow(v, static_cast<long double>(NumberOfPeriods))) * capacity / i;
        HousePrice = LoanAmount + CashAvailable;
        // Cash that is negative enough to cancel the loan leaves no price to divide by.
        CashPercent = HousePrice > 0 ? static_cast<double>(CashAvailable * 100 / HousePrice) : 0;
    }
    // A sentence the user reads: the percent in the user's format.
    const std::string number = platform::text::format("%5.1f", {static_cast<double>(RoundToDecimals(-1, CashPercent))});
    ResultSentence = std::string(_("Available cash is ")) + number + _("% of house price.");
}

// ---------------------------------------------------------------------------------------------------------
namespace {

constexpr int16_t kTrue = -1;        // Booleans of the event records
constexpr int16_t kUnknownCount = -1;
// Amortization method for which a zero rate is a real value, not a missing one.
constexpr uint8_t kNoInterest = 4;
// Compounding code that Run turns into a flag for the schedule, and that the present value
// calculator uses for leftover days.
constexpr uint8_t kExactSimple = 12;

using platform::calendar::today;

// Only methods 2 and 3 are marked on the loan event. Methods 1 and 5 differ by the schedule class
// that NewSchedule creates.
uint8_t SpecialKindOf(uint8_t method) {
    return method == 2 ? skFixedPrincipal : method == 3 ? skInterestOnly : skNone;
}

// The shared unknown search: each missing value counts and names the kind (a later one wins).
int CountMissing(long double amount, int32_t count, double rate, long double payment, uint8_t method, uint8_t& kind) {
    // kind is written only when something is missing. A caller that passes its UnknownKind field
    // therefore keeps the previous one when all values are given, and FindLoanUnknown relies on
    // that.
    int missing = 0;
    // Money under a cent counts as missing, whatever its sign, so 0.005 left over from rounding
    // does not pass for an amount.
    if (std::fabs(amount) < 0.01L) ++missing, kind = 1;
    if (count == 0) ++missing, kind = 2;
    if (std::fabs(rate) < 0.0001 && method != kNoInterest) ++missing, kind = 3;
    if (std::fabs(payment) < 0.01L) ++missing, kind = 4;
    return missing;
}

// Refuses unknowns a method cannot yield: a rate under fixed principal or interest-only, or a
// count under interest-only, whose payments never reduce the principal. The interest-free method
// must come without a rate.
void CheckMethod(uint8_t kind, uint8_t method, double rate) {
    if (kind == 3 && (method == 2 || method == 3)) RaiseCashScheduleError(1048);
    if (method == kNoInterest && std::fabs(rate) > 0.0001) RaiseCashScheduleError(1049);
    if (kind == 2 && method == 3) RaiseCashScheduleError(1048);
}

// An event count is 16-bit: more payments than it holds, or fewer than none, are refused.
void CheckPaymentCount(int32_t count) {
    // Must run before AddLoanAndPayments, which reads a negative count as unknown and narrows the
    // others to 16 bits, where 32,768 would no longer fit.
    if (count < 0) RaiseLoanError(708);
    if (count > INT16_MAX) RaiseCashScheduleError(1046);
}

}  // namespace

TLoanScheduleEquation::TLoanScheduleEquation() : LoanDate(today()) {}

// Replaces any earlier schedule, so options such as RoundingOption have to be set after this call
// and before Run.
void TLoanScheduleEquation::NewSchedule(uint8_t method) {
    switch (method) {
        case 0: case 2: case 3: case 4: Schedule = std::make_unique<TCash_Schedule_Normal>(); break;
        case 1: Schedule = std::make_unique<TCash_Schedule_Canadian>(); break;
        case 5: Schedule = std::make_unique<TCash_Schedule_Rule78>(); break;
        default: RaiseFinanceError(427);
    }
}

TDateTime TLoanScheduleEquation::FirstPaymentDate(uint8_t pmtFreq, bool firstPaymentAtLoanDate) const {
    return firstPaymentAtLoanDate ? LoanDate : DateMath.NextDate(pmtFreq, LoanDate);
}

// Rebuilds the event list as one loan followed by one payment series. The returned series belongs
// to CashInputs, so use it before the list is cleared by the next call or by Finish.
TCashInputClass& TLoanScheduleEquation::AddLoanAndPayments(uint8_t pmtFreq, uint8_t cmpFreq, uint8_t method,
                                                           long double amount, bool amountUnknown, int32_t count,
                                                           long double payment, bool paymentUnknown,
                                                           bool firstPaymentAtLoanDate) {
    CashInputs.Clear();
    TCashInputClass& loan = *CashInputs.AddNew();
    loan.Count = 1;
    loan.Kind = ckLoan;
    loan.PmtFreq = pmtFreq;
    loan.CmpFreq = cmpFreq;
    loan.SpecialKind = SpecialKindOf(method);
    loan.Amount = static_cast<double>(amount);
    loan.Unknown = amountUnknown ? kTrue : 0;
    loan.Date = LoanDate;
    TCashInputClass& series = *CashInputs.Add(std::make_unique<TCashInputClass>(&loan));
    // The cast relies on CheckPaymentCount having refused anything above 32,767.
    series.Count = count < 0 ? kUnknownCount : static_cast<int16_t>(count);
    // One flag covers a missing amount and a missing count. The count of kUnknownCount is what
    // tells the second case from the first.
    series.Unknown = paymentUnknown || count < 0 ? kTrue : 0;
    series.Kind = ckPayment;
    series.Amount = static_cast<double>(payment);
    series.Date = FirstPaymentDate(pmtFreq, firstPaymentAtLoanDate);
    return series;
}

// Needs a schedule and filled CashInputs. The rate goes through unscaled, so the caller decides
// its unit.
void TLoanScheduleEquation::Run(bool rateUnknown, long double rate, uint8_t cmpFreq) {
    Schedule->Setup(&CashInputs, rateUnknown, rate, cmpFreq, YearLength, cmpFreq == kExactSimple);
    Schedule->Calculate();
}

// Ends a successful run. Anything wanted from the schedule must be copied out first, since reset
// destroys it. An error skips this step, and the next run then replaces the events and the
// schedule.
void TLoanScheduleEquation::Finish() {
    CashInputs.Clear();
    Schedule.reset();
}

// ---------------------------------------------------------------------------------------------------------
void TequLoan::CalculateOnDate(int32_t NumberOfPayments_, uint8_t PmtFreq_, int32_t YearLength_, TDateTime LoanDate_,
                               uint8_t AmortizationMethod_, bool FirstPaymentAtLoanDate_, uint8_t CmpFreq_,
                               double Rate_, long double Payment_, long double LoanAmount_) {
    // Sets the two values the shorter Calculate does not take. They stay in the object, so a later
    // call of that overload uses them again.
    LoanDate = LoanDate_;
    YearLength = YearLength_;
    Calculate(NumberOfPayments_, PmtFreq_, AmortizationMethod_, FirstPaymentAtLoanDate_, CmpFreq_, Rate_, Payment_,
              LoanAmount_);
}

// Allows at most one missing value among amount, count, rate and payment, and records its code: 1,
// 2, 3 or 4 in that order.
uint8_t TSolvedLoan::FindLoanUnknown(bool noneMeansPayment) {
    const int missing = CountMissing(LoanAmount, NumberOfPayments, Rate, Payment, AmortizationMethod, UnknownKind);
    if (missing > 1) RaiseCashScheduleError(1045);
    // The two down payment calculators ask for this: with all four values given, the payment is
    // dropped and computed afresh.
    if (missing == 0 && noneMeansPayment) {
        UnknownKind = 4;
        Payment = 0;
    }
    // Nothing missing solves the field solved last again; before any, the schedule runs on the given values.
    CheckMethod(UnknownKind, AmortizationMethod, Rate);
    return UnknownKind;
}

// Shared solve step, which needs UnknownKind from FindLoanUnknown. rateFactor scales only a solved
// rate: 0.06 from the schedule is stored as 6 with factor 100 and as 0.06 with factor 1.
void TSolvedLoan::SolveLoan(long double rateFactor) {
    NewSchedule(AmortizationMethod);
    Schedule->RoundingOption = roOpenBalance;  // a rounding remainder stays as a final balance
    // The unknown's code decides how it is marked: kinds 1 and 4 flag an amount, and kind 2 sends
    // -1 as the count. Kind 3 is passed to Run instead.
    AddLoanAndPayments(PmtFreq, CmpFreq, AmortizationMethod, LoanAmount, UnknownKind == 1,
                       UnknownKind == 2 ? -1 : NumberOfPayments, Payment, UnknownKind == 4, FirstPaymentAtLoanDate);
    Run(UnknownKind == 3, Rate, CmpFreq);
    switch (UnknownKind) {
        case 1: LoanAmount = Schedule->UnknownValue; break;
        // A solved count is read from the number of periods the schedule produced, not from
        // UnknownValue as the amounts are.
        case 2: NumberOfPayments = Schedule->TotalPeriods; break;
        case 3: Rate = static_cast<double>(Schedule->GetRate() * rateFactor); break;
        case 4: Payment = Schedule->UnknownValue; break;
        default: break;
    }
    TotalInterest = Schedule->TotalInterest;
}

uint8_t TequLoan::FindUnknown() { return FindLoanUnknown(false); }

void TequLoan::Calculate(int32_t NumberOfPayments_, uint8_t PmtFreq_, uint8_t AmortizationMethod_,
                         bool FirstPaymentAtLoanDate_, uint8_t CmpFreq_, double Rate_, long double Payment_,
                         long double LoanAmount_) {
    NumberOfPayments = NumberOfPayments_, PmtFreq = PmtFreq_, AmortizationMethod = AmortizationMethod_;
    FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_, CmpFreq = CmpFreq_, Rate = Rate_, Payment = Payment_;
    LoanAmount = LoanAmount_;
    // Checked ahead of the search, so that a negative count is reported as such and does not reach
    // the events as an unknown one.
    CheckPaymentCount(NumberOfPayments);
    FindUnknown();
    SolveLoan(100);
    Finish();
}

// ---------------------------------------------------------------------------------------------------------
uint8_t TequLoanLessDownPayment::FindUnknown() {
    if (Price > 0 && DownPayment > 0) {
        // Price and down payment together override the loan amount passed in: 200,000 less 40,000
        // makes it 160,000.
        LoanAmount = Price - DownPayment;
        // A down payment above the price zeroes both, so the loan counts as missing and is solved
        // from count, rate and payment.
        if (LoanAmount < 0) DownPayment = LoanAmount = 0;
    }
    return FindLoanUnknown(true);
}

void TequLoanLessDownPayment::Calculate(int32_t NumberOfPayments_, uint8_t PmtFreq_, int32_t YearLength_,
                                        TDateTime LoanDate_, uint8_t AmortizationMethod_,
                                        bool FirstPaymentAtLoanDate_, uint8_t CmpFreq_, double Rate_,
                                        long double Payment_, long double LoanAmount_, long double DownPayment_,
                                        long double Price_) {
    NumberOfPayments = NumberOfPayments_, PmtFreq = PmtFreq_, YearLength = YearLength_, LoanDate = LoanDate_;
    AmortizationMethod = AmortizationMethod_, FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_, CmpFreq = CmpFreq_;
    Rate = Rate_, Payment = Payment_, LoanAmount = LoanAmount_, DownPayment = DownPayment_, Price = Price_;
    CheckPaymentCount(NumberOfPayments);
    FindUnknown();
    SolveLoan(100);
    constexpr long double tolerance = 0.01L;
    // Runs after SolveLoan because the loan may only now be known. A loan of 160,000 with 40,000
    // down gives a price of 200,000. If price and down payment are both absent, neither line
    // applies and both stay zero.
    if (std::fabs(Price) < tolerance && DownPayment > tolerance) Price = LoanAmount + DownPayment;
    if (std::fabs(DownPayment) < tolerance && Price > tolerance) DownPayment = Price - LoanAmount;
    TotalOfPayments = TotalInterest + LoanAmount;
    // A zero price would otherwise be divided by, so the percentage is zero then.
    DownPaymentPercent = Price != 0 ? RoundToDecimals(-1, DownPayment / Price * 100) : 0;
    Finish();
}

uint8_t TequLoanLessPctDown::FindUnknown() {
    if (Price > 0 && DownPercent > 0) {
        // DownPercent is a fraction here: 0.2 of 200,000 leaves a loan of 160,000.
        LoanAmount = Price - Price * DownPercent;
        // A fraction above 1 clears both values, which turns the loan into the unknown.
        if (LoanAmount < 0) DownPercent = 0, LoanAmount = 0;
    }
    return FindLoanUnknown(true);
}

void TequLoanLessPctDown::Calculate(int32_t NumberOfPayments_, uint8_t PmtFreq_, int32_t YearLength_,
                                    TDateTime LoanDate_, uint8_t AmortizationMethod_, bool FirstPaymentAtLoanDate_,
                                    uint8_t CmpFreq_, double Rate_, long double Payment_, long double LoanAmount_,
                                    double DownPercent_, double Price_) {
    NumberOfPayments = NumberOfPayments_, PmtFreq = PmtFreq_, YearLength = YearLength_, LoanDate = LoanDate_;
    AmortizationMethod = AmortizationMethod_, FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_, CmpFreq = CmpFreq_;
    Rate = Rate_, Payment = Payment_, LoanAmount = LoanAmount_, DownPercent = DownPercent_, Price = Price_;
    CheckPaymentCount(NumberOfPayments);
    FindUnknown();
    // Factor 1 keeps a solved rate as the schedule returns it, unlike the factor of 100 in
    // TequLoanLessDownPayment.
    SolveLoan(1);
    // A 100 % down payment leaves no loan to find the price from.
    if (std::fabs(Price) < 0.01 && DownPercent > 0.0001 && DownPercent < 1)
        Price = static_cast<double>(LoanAmount / (1 - DownPercent));
    // A fraction under 0.01 is worked out again from the result: a loan of 160,000 on a price of
    // 200,000 gives 1 - 0.8 = 0.2. It needs the solved loan, so it cannot move above SolveLoan.
    if (std::fabs(DownPercent) < 0.01 && Price > 0.01) DownPercent = static_cast<double>(1 - LoanAmount / Price);
    DownPayment = Price - LoanAmount;
    TotalOfPayments = LoanAmount + TotalInterest;
    Finish();
}

// ---------------------------------------------------------------------------------------------------------
uint8_t TequBalloonPmt::FindUnknown() {
    // Reset on each call, unlike the search in CountMissing, so code 0 here means that nothing is
    // missing.
    UnknownKind = 0;
    int missing = 0;
    // Either balloon value is enough to announce a balloon, and the one left out becomes the
    // unknown: code 9 for the period, code 10 for the amount. Period 60 without an amount gives
    // code 10.
    HasBalloon = BalloonAmount > 0 || BalloonPeriod > 0;
    if (std::fabs(LoanAmount) < 0.01L) ++missing, UnknownKind = 1;
    if (HasBalloon && BalloonPeriod == 0) ++missing, UnknownKind = 9;
    if (std::fabs(Rate) < 0.001) ++missing, UnknownKind = 3;
    if (std::fabs(Payment) < 0.01L) ++missing, UnknownKind = 4;
    if (HasBalloon && BalloonAmount < 0.01L) ++missing, UnknownKind = 10;
    if (missing > 1) RaiseCashScheduleError(1045);
    // Nothing missing leaves code 0: the schedule runs on the given values for its interest.
    if (UnknownKind == 3 && (AmortizationMethod == 2 || AmortizationMethod == 3)) RaiseCashScheduleError(1048);
    if (AmortizationMethod == kNoInterest && std::fabs(Rate) > 0.0001) RaiseCashScheduleError(1049);
    return UnknownKind;
}

void TequBalloonPmt::Calculate(int32_t BalloonPeriod_, uint8_t PmtFreq_, int32_t YearLength_, TDateTime LoanDate_,
                               uint8_t AmortizationMethod_, bool FirstPaymentAtLoanDate_, uint8_t CmpFreq_,
                               long double BalloonAmount_, long double Payment_, double Rate_,
                               long double LoanAmount_) {
    YearLength = YearLength_;
    LoanDate = LoanDate_;
    BalloonPeriod = BalloonPeriod_, PmtFreq = PmtFreq_, AmortizationMethod = AmortizationMethod_;
    FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_, CmpFreq = CmpFreq_, BalloonAmount = BalloonAmount_;
    Payment = Payment_, Rate = Rate_, LoanAmount = LoanAmount_;
    Solve();
}

void TequBalloonPmt::Solve() {
    FindUnknown();
    // Without a balloon amount or period there is nothing to place the balloon at.
    if (!HasBalloon) RaiseCashScheduleError(1052);
    // The regular series holds BalloonPeriod - 1 payments, and that number has to fit the 16-bit
    // event count.
    if (BalloonPeriod < 0 || BalloonPeriod - 1 > INT16_MAX) RaiseCashScheduleError(1046);
    if (UnknownKind != 9 && BalloonPeriod < 2) RaiseCashScheduleError(1046);  // a balloon needs payments before it
    // The engine is the normal schedule with method 0 whatever AmortizationMethod holds. That
    // field matters only to the checks in FindUnknown.
    Schedule = std::make_unique<TCash_Schedule_Normal>();
    Schedule->RoundingOption = roLastPayment;
    if (UnknownKind == 9) {
        // With the period unknown there is no date for a balloon event. The regular payments run
        // until the loan is paid off, and the rows are searched afterwards.
        AddLoanAndPayments(PmtFreq, CmpFreq, 0, LoanAmount, false, -1, Payment, true, FirstPaymentAtLoanDate);
    } else {
        // The balloon takes the place of the last payment: period 60 means 59 regular payments and
        // then one balloon event.
        TCashInputClass& series = AddLoanAndPayments(PmtFreq, CmpFreq, 0, LoanAmount, UnknownKind == 1,
                                                     BalloonPeriod - 1, Payment, UnknownKind == 4,
                                                     FirstPaymentAtLoanDate);
        TCashInputClass& balloon = *CashInputs.Add(std::make_unique<TCashInputClass>(&series));
        balloon.Count = 1;
        balloon.Kind = ckPayment;
        balloon.Unknown = UnknownKind == 10 ? kTrue : 0;
        balloon.Amount = static_cast<double>(BalloonAmount);
        // A copy does the stepping, so setting a base date does not disturb the shared DateMath.
        TcalcDateMathEx steps = DateMath;
        steps.SetBaseDate(series.Date);
        TDateTime date = series.Date;
        // Makes BalloonPeriod - 1 steps from the first payment: period 3 lands two payment
        // intervals after it.
        for (int k = 1; k < BalloonPeriod; ++k) date = steps.NextDate(PmtFreq, date);
        balloon.Date = date;
    }
    Run(UnknownKind == 3, Rate, CmpFreq);
    // This reference dies with the schedule in Finish, so all reads through it come before that
    // call.
    const TCash_Schedule_Base& s = *Schedule;
    switch (UnknownKind) {
        case 1: LoanAmount = s.UnknownValue; break;
        case 3: Rate = static_cast<double>(s.GetRate()); break;
        case 4: Payment = s.UnknownValue; break;
        case 10:
            // The solver's amount clears the unrounded balance; the rows round each period's interest to
            // the cent and their last payment takes up the difference, so the balloon shown beside their
            // interest is that last payment.
            BalloonAmount = s.Rows && s.Rows->Count() > 0 ? s.Rows->Last()->Payment : s.UnknownValue;
            break;
        case 9: {
            // Walks back to the last row whose balance is still above the requested balloon. With
            // 5,000 asked and balances of 5,200 after row 10 and 4,900 after row 11, r stops at
            // 10.
            int r = s.TotalPeriods - 1;
            while (r >= 0 && !(s.BalanceAtRow(r) > BalloonAmount)) --r;
            if (r >= 0 && r + 1 < s.TotalPeriods) {
                // Continuing that case, the balloon falls in period 12 and equals the 4,900 still
                // owed plus the interest of row 12. It replaces the requested amount. Without a
                // matching row, period and amount stay as given.
                BalloonPeriod = r + 2;
                BalloonAmount = s.BalanceAtRow(r + 1) + s.InterestAtRow(r + 2);
            }
            break;
        }
        default: break;
    }
    // For an unknown period the schedule ran to full repayment without a balloon, so its interest
    // belongs to a different loan and zero is reported.
    TotalInterest = UnknownKind == 9 ? 0 : s.TotalInterest;
    Finish();
}

// ---------------------------------------------------------------------------------------------------------
void TequAcceleratedPmt::CheckInputs() {
    // The payment is not among the values checked, because Solve computes it in its first pass.
    UnknownKind = 0;
    int missing = 0;
    if (std::fabs(LoanAmount) < 0.01L) ++missing, UnknownKind = 1;
    if (NumberOfPayments == 0) ++missing, UnknownKind = 2;
    if (std::fabs(Rate) < 0.0001 && AmortizationMethod != kNoInterest) ++missing, UnknownKind = 3;
    if (missing > 1) RaiseCashScheduleError(1045);
    CheckMethod(UnknownKind, AmortizationMethod, Rate);
    // The extra amount must start within 1 to NumberOfPayments. A loan with zero payments is
    // therefore refused here too, whatever the start.
    if (ExtraStartPeriod < 1) RaiseCashScheduleError(1043);
    if (ExtraStartPeriod > NumberOfPayments) RaiseCashScheduleError(1075);
}

void TequAcceleratedPmt::Calculate(int32_t NumberOfPayments_, int32_t ExtraStartPeriod_, int32_t YearLength_,
                                   TDateTime LoanDate_, uint8_t AmortizationMethod_, bool FirstPaymentAtLoanDate_,
                                   uint8_t CmpFreq_, uint8_t PmtFreq_, long double ExtraAmount_, double Rate_,
                                   long double LoanAmount_) {
    YearLength = YearLength_;
    LoanDate = LoanDate_;
    NumberOfPayments = NumberOfPayments_, ExtraStartPeriod = ExtraStartPeriod_;
    AmortizationMethod = AmortizationMethod_, FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_;
    CmpFreq = CmpFreq_, PmtFreq = PmtFreq_, ExtraAmount = ExtraAmount_, Rate = Rate_, LoanAmount = LoanAmount_;
    Solve();
}

// Runs the same schedule object twice: first the plain loan, to find the payment and its interest,
// then the loan with the extra amount, to find the new length and interest.
void TequAcceleratedPmt::Solve() {
    Payment = 0;
    CheckPaymentCount(NumberOfPayments);
    CheckInputs();
    NewSchedule(AmortizationMethod);
    Schedule->RoundingOption = roLastPayment;
    Schedule->KeepOverpaidRows = false;
    const long double rate = Rate / 100.0L;
    AddLoanAndPayments(PmtFreq, CmpFreq, AmortizationMethod, LoanAmount, false, NumberOfPayments, 0, true,
                       FirstPaymentAtLoanDate);
    Run(false, rate, CmpFreq);
    Payment = Schedule->UnknownValue;
    // Saved now because the second run replaces TotalInterest in the same schedule.
    const long double interestBefore = Schedule->TotalInterest;

    // The accelerated loan on the same engine: regular payments up to the start, then the larger ones.
    const int32_t regular = ExtraStartPeriod - 1;
    // With no regular payments the first series carries the larger amount itself and has an open
    // count. Otherwise it has a fixed count at the normal payment, and a second series follows.
    TCashInputClass& series = AddLoanAndPayments(PmtFreq, CmpFreq, AmortizationMethod, LoanAmount, false,
                                                 regular == 0 ? -1 : regular, Payment + (regular == 0 ? ExtraAmount : 0),
                                                 regular == 0, FirstPaymentAtLoanDate);
    if (regular > 0) {
        TCashInputClass& faster = *CashInputs.Add(std::make_unique<TCashInputClass>(&series));
        // The open count makes the schedule find how many of the larger payments clear the loan.
        faster.Count = kUnknownCount;
        faster.Unknown = kTrue;
        faster.Kind = ckPayment;
        faster.Amount = static_cast<double>(Payment + ExtraAmount);
        // Payment number ExtraStartPeriod falls ExtraStartPeriod - 1 periods after the first payment.
        TcalcDateMathEx steps = DateMath;
        steps.SetBaseDate(series.Date);
        TDateTime date = series.Date;
        for (int k = 0; k < regular; ++k) date = steps.NextDate(PmtFreq, date);
        faster.Date = date;
    }
    Schedule->RoundingOption = roOpenBalance;
    Run(false, rate, CmpFreq);
    // Regular payments plus the length found for the open series: 12 and 200 would give 212.
    NewNumberOfPayments = regular + Schedule->TotalPeriods;
    // Both interest totals come from the same engine, so their difference shows the effect of the
    // extra amount and not of two methods of calculation.
    InterestSaved = interestBefore - Schedule->TotalInterest;
    Finish();
}

// ---------------------------------------------------------------------------------------------------------
uint8_t TequRemainingBalance::FindUnknown() {
    UnknownKind = 4;  // the payment is always solved
    // Starts at one for the payment itself, so any other missing value brings the total above one
    // and is refused.
    int missing = 1;
    if (std::fabs(LoanAmount) < 0.01L) ++missing;
    if (NumberOfPayments == 0) ++missing;
    if (std::fabs(Rate) < 0.0001L && AmortizationMethod != kNoInterest) ++missing;
    if (BalancePeriod == 0) missing += 2;
    if (missing > 1) RaiseCashScheduleError(1045);
    if (AmortizationMethod == kNoInterest && std::fabs(Rate) > 0.0001L) RaiseCashScheduleError(1049);
    // The period must lie before the last payment: for a loan of 360 payments, 359 is the highest
    // accepted.
    if (BalancePeriod >= NumberOfPayments) RaiseFinanceError(401);
    // A balance before the loan does not exist.
    if (BalancePeriod < 0) RaiseFinanceError(414);
    return UnknownKind;
}

void TequRemainingBalance::Calculate(int32_t BalancePeriod_, int32_t NumberOfPayments_, int32_t YearLength_,
                                     TDateTime LoanDate_, uint8_t AmortizationMethod_, bool FirstPaymentAtLoanDate_,
                                     uint8_t CmpFreq_, uint8_t PmtFreq_, long double Rate_, long double LoanAmount_) {
    YearLength = YearLength_;
    LoanDate = LoanDate_;
    BalancePeriod = BalancePeriod_, NumberOfPayments = NumberOfPayments_, AmortizationMethod = AmortizationMethod_;
    FirstPaymentAtLoanDate = FirstPaymentAtLoanDate_, CmpFreq = CmpFreq_, PmtFreq = PmtFreq_;
    Rate = Rate_, LoanAmount = LoanAmount_;
    Payment = 0;
    // Comes first, so that a negative count is reported as a bad term instead of failing the
    // period comparison in FindUnknown.
    CheckPaymentCount(NumberOfPayments);
    FindUnknown();
    NewSchedule(AmortizationMethod);
    Schedule->RoundingOption = roOpenBalance;
    AddLoanAndPayments(PmtFreq, CmpFreq, AmortizationMethod, LoanAmount, false, NumberOfPayments, 0, true,
                       FirstPaymentAtLoanDate);
    // Rate is held in percent and handed over as a fraction, so 6 becomes 0.06.
    Run(false, Rate / 100, CmpFreq);
    Payment = Schedule->UnknownValue;
    // Read from the solved schedule before Finish destroys it. The row number equals the number of
    // payments made, so period 12 gives what is owed after the twelfth payment.
    RemainingBalance = Schedule->BalanceAtRow(BalancePeriod);
    Finish();
}

// ---------------------------------------------------------------------------------------------------------
TequSecondMortgage::TequSecondMortgage() : StartDate(today()) {}

// Results go to the caller's references as they are found. If no second mortgage is needed, the
// error comes after FirstPayment and SecondAmount have been written but before the other two.
void TequSecondMortgage::Calculate(int32_t Term_, long double& FirstPayment, long double& SecondAmount,
                                   long double& TotalPayment, long double& SecondPayment, double SecondRate_,
                                   double FirstRate_, long double FirstMortgage_, long double CashAvailable_,
                                   long double Price_) {
    constexpr long double tiny = 0.00001L;
    if (std::fabs(Price_) < tiny || std::fabs(CashAvailable_) < tiny || std::fabs(FirstMortgage_) < tiny ||
        std::fabs(FirstRate_) < tiny || std::fabs(SecondRate_) < tiny || Term_ == 0)
        RaiseCashScheduleError(1052);
    Price = Price_, CashAvailable = CashAvailable_, FirstMortgage = FirstMortgage_, Term = Term_;
    FirstRate = FirstRate_, SecondRate = SecondRate_;
    TequFinancial financial;
    constexpr int k365Days = 2;  // index of DaysInYearTable
    FirstPayment = financial.PaymentOfSeriesByDates(Term, Timing, k365Days, StartDate, CmpFreq, PmtFreq, 0,
                                                    -FirstMortgage, FirstRate / 100);
    // The gap left to finance: a price of 200,000 with 20,000 cash and a first mortgage of 150,000
    // needs 30,000.
    SecondAmount = Price - CashAvailable - FirstMortgage;
    if (SecondAmount <= 0) RaiseCashScheduleError(1053);
    // Interest only, with no principal repaid: with 12 periods a year, 30,000 at 10 % costs 250 a
    // month.
    SecondPayment = SecondRate / 100 / PeriodsPerYearTable[6] * SecondAmount;
    TotalPayment = FirstPayment + SecondPayment;
}

// ---------------------------------------------------------------------------------------------------------
TequPVAmount::TequPVAmount() : StartDate(today()) {}

void TequPVAmount::CheckInputs() {
    if (std::fabs(FutureAmount) < 0.01L || NumberOfPeriods == 0 || std::fabs(Rate) < 0.0001)
        RaiseCashScheduleError(1052);
}

void TequPVAmount::Calculate(int32_t NumberOfPeriods_, uint8_t PmtFreq_, float& TermInYears, double& PresentValue,
                             int32_t YearLengthIndex_, TDateTime EndDate_, TDateTime StartDate_, uint8_t CmpFreq_,
                             long double FutureAmount_, double Rate_) {
    NumberOfPeriods = NumberOfPeriods_, PmtFreq = PmtFreq_, YearLengthIndex = YearLengthIndex_;
    EndDate = EndDate_, StartDate = StartDate_, CmpFreq = CmpFreq_, FutureAmount = FutureAmount_, Rate = Rate_;
    // NumberOfPeriods must not be zero here, even though the dated codes below replace it with a
    // count taken from the dates.
    CheckInputs();
    // Checked by hand because the index is used directly in DaysInYearTable at the end.
    if (YearLengthIndex < 0 || YearLengthIndex >= static_cast<int32_t>(DaysInYearTable.size())) RaiseFinanceError(414);
    // For these compounding codes the dates decide the term. For the others NumberOfPeriods is
    // used as given and no odd days arise.
    const bool dated = CmpFreq >= 2 && CmpFreq <= 11;
    if (dated && EndDate < StartDate) RaiseFinanceError(411);
    int32_t n = NumberOfPeriods, oddDays = 0;
    if (dated) {
        DateMath.PeriodsBetween(CmpFreq, StartDate, EndDate);
        // PeriodsBetween leaves its answer in DateMath, so both parts are copied at once, before
        // the later call overwrites them.
        n = DateMath.WholePeriods;
        oddDays = DateMath.OddDays;
        // The term was just counted in compounding periods, so the payment frequency has to use
        // the same unit. The field itself changes, not only a local copy.
        PmtFreq = CmpFreq;
    }
    const long double rate = Rate / 100;
    long double pv =
        Financial.PresentValueOfSeriesByDates(n, 0, YearLengthIndex, StartDate, CmpFreq, PmtFreq, FutureAmount, 0, rate);
    // Discounts in two steps: first the whole periods, then that result over the leftover days
    // with exact simple interest. A term of 24 periods and 10 days uses both, and one without odd
    // days skips the second.
    if (oddDays > 0)
        pv = Financial.PresentValueOfSeriesByDates(oddDays, 0, YearLengthIndex, StartDate, kExactSimple, 1, pv, 0, rate);
    PresentValue = static_cast<double>(pv);
    // Counts again in the unit used here for years, which resets OddDays for the next line. Two
    // years and 73 days of a 365-day year make 2.2.
    const int32_t years = DateMath.PeriodsBetween(11, StartDate, EndDate);
    TermInYears = static_cast<float>(years + static_cast<long double>(DateMath.OddDays) / DaysInYearTable[YearLengthIndex]);
}

// ---------------------------------------------------------------------------------------------------------
void TMatrixList::CopyTo(TMatrixList& destination) const {
    // Copying onto itself would clear the rows before they could be read.
    if (&destination == this) return;
    destination.Clear();
    // Rows are cloned because each list owns its own, so changing one list leaves the other as it
    // was.
    for (const auto& row : Items) destination.Items.push_back(CloneRow(*row));
}

namespace {

// The matrices' unknown search: two missing values (or a term below one) leave nothing to tabulate.
uint8_t FindMatrixUnknown(long double tableAmount, int32_t startTerm, double startRate, long double periodicAmount,
                          uint8_t method) {
    // Starts from zero, so a complete set of inputs returns 0 and does not repeat an earlier
    // unknown. One missing value is normal, since it is the one the table shows.
    uint8_t kind = 0;
    int missing = 0;
    if (std::fabs(tableAmount) < 0.01L) ++missing, kind = 1;
    if (startTerm == 0) ++missing, kind = 2;
    if (std::fabs(startRate) < 0.0001 && method != kNoInterest) ++missing, kind = 3;
    if (std::fabs(periodicAmount) < 0.01L) ++missing, kind = 4;
    if (missing > 1) RaiseCashScheduleError(1052);
    CheckMethod(kind, method, startRate);
    return kind;
}

// 30 rows of 9 columns: value(term, annual rate as a fraction) for each term and rate.
template <typename Value>
void FillMatrix(TMatrixList& matrix, int32_t startTerm, int32_t termStep, double startRate, double rateStep,
                Value value) {
    // The old rows go first, so an error partway leaves a shorter matrix, not the previous one.
    matrix.Clear();
    for (int i = 0; i < kMatrixRows; ++i) {
        // Start 12 with step 12 gives terms 12 to 360 over the 30 rows. A negative step can drop
        // below 1: start 5 with step -1 fails at the sixth row.
        const int32_t term = startTerm + i * termStep;
        if (term < 1) RaiseCashScheduleError(1052);  // a row of no periods has nothing to show
        auto row = std::make_unique<TMatrixClass>();
        // Restarted for each row, so the columns carry the same rates throughout: 5 with step 0.25
        // runs from 5 to 7.
        double rate = startRate;
        for (int j = 0; j < kMatrixColumns; ++j) {
            // Rates are stepped in percent and passed as fractions, so 5 reaches the callback as
            // 0.05.
            row->Values[j] = static_cast<double>(value(term, rate / 100.0L));
            rate += rateStep;
        }
        row->Term = term;
        matrix.Items.push_back(std::move(row));
    }
}

}  // namespace

TequLoanMatrix::TequLoanMatrix() {
    // Index 6 is the entry TequAffordableHouse uses as its monthly one. Calculate overwrites all
    // three defaults with its arguments.
    PmtFreq = 6;
    CmpFreq = 6;
    AmortizationMethod = 0;
}

void TequLoanMatrix::FindUnknown() {
    UnknownKind = FindMatrixUnknown(LoanAmount, NumberOfPayments, StartRate, Payment, AmortizationMethod);
}

void TequLoanMatrix::Calculate(int32_t StartTerm, int32_t TermStep_, bool AmountsMode, int32_t YearLengthIndex_,
                               TDateTime StartDate, uint8_t AmortizationMethod_, uint8_t Timing_, uint8_t CmpFreq_,
                               uint8_t PmtFreq_, double RateStep_, double StartRate_, long double Payment_,
                               long double LoanAmount_) {
    NumberOfPayments = StartTerm, TermStep = TermStep_, YearLengthIndex = YearLengthIndex_, LoanDate = StartDate;
    AmortizationMethod = AmortizationMethod_, Timing = Timing_, CmpFreq = CmpFreq_, PmtFreq = PmtFreq_;
    RateStep = RateStep_, StartRate = StartRate_, Payment = Payment_, LoanAmount = LoanAmount_;
    // Refuses two missing values before the matrix is cleared, so such a call leaves the previous
    // table standing.
    FindUnknown();
    TequFinancial financial;
    if (AmountsMode) {
        // Each cell is the loan that Payment would repay over that row's term at that column's
        // rate.
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.PresentValueOfSeriesByDates(n, Timing, YearLengthIndex, LoanDate, CmpFreq, PmtFreq, 0,
                                                         Payment, rate);
        });
    } else {
        // The payment table ignores the caller's timing and leaves the field at 0, while the
        // amounts table above uses the value passed in.
        Timing = 0;
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.PaymentOfSeriesByDates(n, Timing, YearLengthIndex, LoanDate, CmpFreq, PmtFreq, 0,
                                                    LoanAmount, rate);
        });
    }
}

TequFVMatrix::TequFVMatrix() : StartDate(today()) {}

void TequFVMatrix::FindUnknown() {
    UnknownKind = FindMatrixUnknown(FutureAmount, StartTerm, StartRate, Deposit, AmortizationMethod);
}

void TequFVMatrix::Calculate(int32_t StartTerm_, int32_t TermStep_, bool SingleDeposit_, bool FutureValuesMode,
                             int32_t YearLengthIndex_, TDateTime StartDate_, uint8_t AmortizationMethod_,
                             uint8_t Timing_, uint8_t CmpFreq_, uint8_t PmtFreq_, double RateStep_, double StartRate_,
                             long double Deposit_, long double FutureAmount_) {
    StartTerm = StartTerm_, TermStep = TermStep_, SingleDeposit = SingleDeposit_, YearLengthIndex = YearLengthIndex_;
    StartDate = StartDate_, AmortizationMethod = AmortizationMethod_, Timing = Timing_, CmpFreq = CmpFreq_;
    PmtFreq = PmtFreq_, RateStep = RateStep_, StartRate = StartRate_, Deposit = Deposit_, FutureAmount = FutureAmount_;
    FindUnknown();
    TequFinancial financial;
    if (FutureValuesMode) {
        // This mode fixes the timing at 0 and the deposit mode below at 1, so the Timing argument
        // has no effect on either table.
        Timing = 0;
        long double payment = Deposit;
        // The deposit moves into the starting amount and the periodic payment becomes zero. This
        // overwrites the FutureAmount field, which no longer holds the caller's argument
        // afterwards.
        if (SingleDeposit) FutureAmount = Deposit, payment = 0;  // a lump sum grows
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.FutureValueOfSeriesByDates(n, Timing, YearLengthIndex, StartDate, CmpFreq, PmtFreq,
                                                        FutureAmount, payment, rate);
        });
    } else {
        Timing = 1;
        // The deposit is what each cell works out, so any value passed in is cleared.
        Deposit = 0;
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.PaymentOfSeriesByDates(n, Timing, YearLengthIndex, StartDate, CmpFreq, PmtFreq,
                                                    FutureAmount, 0, rate);
        });
    }
}

TequAnnuityMatrix::TequAnnuityMatrix() : StartDate(today()) {}

void TequAnnuityMatrix::FindUnknown() {
    UnknownKind = FindMatrixUnknown(PresentValue, StartTerm, StartRate, Withdrawal, AmortizationMethod);
}

void TequAnnuityMatrix::Calculate(int32_t StartTerm_, int32_t TermStep_, bool PresentValuesMode,
                                  int32_t YearLengthIndex_, TDateTime StartDate_, uint8_t AmortizationMethod_,
                                  uint8_t Timing_, uint8_t CmpFreq_, uint8_t PmtFreq_, double RateStep_,
                                  double StartRate_, long double Withdrawal_, long double PresentValue_) {
    StartTerm = StartTerm_, TermStep = TermStep_, YearLengthIndex = YearLengthIndex_, StartDate = StartDate_;
    AmortizationMethod = AmortizationMethod_, Timing = Timing_, CmpFreq = CmpFreq_, PmtFreq = PmtFreq_;
    RateStep = RateStep_, StartRate = StartRate_, Withdrawal = Withdrawal_, PresentValue = PresentValue_;
    FindUnknown();
    TequFinancial financial;
    if (PresentValuesMode) {
        // Timing is forced only for the present value table. The withdrawal table below keeps the
        // caller's choice.
        Timing = 0;
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.PresentValueOfSeriesByDates(n, Timing, YearLengthIndex, StartDate, CmpFreq, PmtFreq, 0,
                                                         Withdrawal, rate);
        });
    } else {
        // Each cell is the withdrawal that uses up PresentValue over that row's term at that
        // column's rate.
        FillMatrix(Matrix, StartTerm, TermStep, StartRate, RateStep, [&](int32_t n, long double rate) {
            return financial.PaymentOfSeriesByDates(n, Timing, YearLengthIndex, StartDate, CmpFreq, PmtFreq, 0,
                                                    PresentValue, rate);
        });
    }
}
