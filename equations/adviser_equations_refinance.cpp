// The refinance analysis: both loans on the normal schedule, their costs until the sale, and the value
// of investing the differences.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "core/finance_equations.h"
#include "equations/adviser_equations.h"
#include "equations/adviser_equations_internal.h"

using adviser_detail::RunLoan;
using adviser_detail::TLoanRun;

namespace {

constexpr std::size_t kNameLength = 30;
constexpr int kMaxLoanYears = 40;

// The interest of the first k periods, discounted to the loan date when a discount rate is given.
long double InterestCost(const TLoanRun& run, int k, double discountPercent, std::uint8_t code) {
    // Row 0 is the loan itself and payments start at row 1, so the last usable index is Count() -
    // 1. A loan that ends before period k contributes all its interest.
    k = std::min(k, run.Rows.Count() - 1);
    if (k <= 0) return 0;
    // Without a discount rate the running interest total of row k is already the answer.
    if (!(discountPercent > 0)) return run.Rows[k]->TotalInterest;
    // Finds the present value with the schedule engine: each period's interest becomes a payment
    // on a loan of unknown amount, and the amount solved at the discount rate is what those
    // payments are worth on the loan date. At 1 percent a month, 100 due after one month counts as
    // 99.01.
    TCashInputsList events;
    TCashInputClass* loan = events.AddNew();
    loan->Kind = ckLoan;
    loan->Count = 1;
    loan->Amount = 0;
    loan->Unknown = -1;
    loan->PmtFreq = loan->CmpFreq = code;
    loan->Date = run.Rows[0]->Date;
    for (int i = 1; i <= k; ++i) {
        // Starts from the previous event, which is the loan on the first pass. Unknown is set back
        // to 0 so that the loan amount remains the one value to solve.
        auto flow = std::make_unique<TCashInputClass>(events.Last());
        flow->Kind = ckPayment;
        flow->Unknown = 0;
        flow->Count = 1;
        flow->Amount = static_cast<double>(run.Rows[i]->InterestAccrued);
        flow->Date = run.Rows[i]->Date;
        events.Add(std::move(flow));
    }
    TCash_Schedule_Normal schedule;
    schedule.RoundingOption = roLastPayment;
    schedule.Setup(&events, false, discountPercent / 100.0L, code, 360, false);
    schedule.Calculate();
    return events[0]->Amount;
}

long double BalanceAfter(const TLoanRun& run, int k) {
    // Past the last row the final balance is used. An empty schedule makes k -1 and gives 0, and a
    // slightly negative last balance is raised to 0.
    k = std::min(k, run.Rows.Count() - 1);
    return k < 0 ? 0 : std::max(run.Rows[k]->Balance, 0.0L);
}

}  // namespace

// Expects PossibleAmount to hold the amount as entered, since amortized points are added to it in
// place. The checks come before the results are reset, and the narrative comes last.
void TadvRefinance::Calculate() {
    for (std::string* name : {&AssetName, &PossibleLender, &CurrentLender})
        if (name->size() > kNameLength) name->resize(kNameLength);
    EnteredPossibleAmount = PossibleAmount;

    const std::int32_t currentP = adviser_detail::PeriodsPerYearOf(CurrentPYR), possibleP = adviser_detail::PeriodsPerYearOf(PossiblePYR);
    // The test for zero periods has to come first, as it protects the division.
    if (currentP <= 0 || PaymentsRemaining / currentP > kMaxLoanYears) RaiseAdvisorError(114);
    if (possibleP <= 0 || PossibleNumPmts / possibleP > kMaxLoanYears) RaiseAdvisorError(115);
    // One period count serves both loans from here on, and payments are compared period by period,
    // which needs equal frequencies.
    if (currentP != possibleP) RaiseAdvisorError(116);
    // Negative counts and rates are refused with the zero ones: a loan cannot run backwards.
    if (PaymentsRemaining <= 0) RaiseAdvisorError(117);
    if (PossibleNumPmts <= 0) RaiseAdvisorError(118);
    if (CurrentRate <= 0) RaiseAdvisorError(119);
    if (PossibleRate <= 0) RaiseAdvisorError(120);
    if (YearsUntilSale < 1) RaiseAdvisorError(121);

    // Later steps add to these fields or skip them, for instance when the payments are equal, so
    // values from an earlier run must be cleared.
    CurrentPayment = PossiblePayment = CurrentCost = PossibleCost = SameAmountCost = 0;
    InterestDifference = SameAmountInterestDifference = InvestmentGain = ExtraAmountGain = 0;
    LostDeductionTax = CurrentPaidDown = PossiblePaidDown = NetSavings = 0;
    const int untilSale = currentP * YearsUntilSale;
    // With 300 and 360 monthly payments and a sale after 7 years, the horizon is the smaller of
    // 360 and 84, so 84.
    HorizonPeriods = static_cast<std::int16_t>(std::min<int>(std::max(PaymentsRemaining, PossibleNumPmts), untilSale));
    const long double tf = 1 - TaxBracket / 100.0L;
    const bool deductible = InterestDeductible == 0;

    // B. The two loans.
    const int kc = std::min<int>(PaymentsRemaining, HorizonPeriods);
    const auto current = RunLoan(CurrentBalance, PaymentsRemaining, CurrentRate, CurrentPYR, roLastPayment);
    CurrentPayment = current->Payment;
    CurrentCost = InterestCost(*current, kc, DiscountRate, CurrentPYR);
    // Taken before the tax factor is applied, because LostDeductionTax later applies the tax
    // bracket to the untaxed interest difference.
    InterestDifference = SameAmountInterestDifference = CurrentCost;
    CurrentPaidDown = CurrentBalance - BalanceAfter(*current, kc);
    if (deductible) CurrentCost *= tf;

    PointsAmount = PossibleAmount * PointsPercent / 100;
    if (PointsAre == 3) PossibleAmount += PointsAmount;
    const int kp = std::min<int>(PossibleNumPmts, HorizonPeriods);
    const auto possible = RunLoan(PossibleAmount, PossibleNumPmts, PossibleRate, PossiblePYR, roLastPayment);
    PossiblePayment = possible->Payment;
    PossibleCost = InterestCost(*possible, kp, DiscountRate, PossiblePYR);
    InterestDifference -= PossibleCost;
    PossiblePaidDown = PossibleAmount - BalanceAfter(*possible, kp);
    if (deductible) {
        PossibleCost *= tf;
        // Points paid at once are deducted in full, amortized ones only for the periods reached.
        // At 25 percent tax, 2,400 in points becomes 1,800, or 2,400 * 84 / 360 * 0.75 = 420. The
        // cast prevents an integer division that would give 0.
        PointsAmount = PointsAre == 2 ? PointsAmount * tf
                                      : PointsAmount * (static_cast<long double>(kp) / PossibleNumPmts) * tf;
    }
    // Added after the tax factor, so closing costs count in full.
    PossibleCost += MiscClosingCosts;
    if (PointsAre != 3) PossibleCost += PointsAmount;
    if (kp < PossibleNumPmts) PossibleCost += Penalty;  // the new loan still runs at the sale

    // Prices the current balance on the new terms, to compare loans of equal size. Amortized
    // points join the principal before the run; points paid at once are set after it and only
    // raise the cost.
    if (EnteredPossibleAmount > CurrentBalance) {
        long double extraPoints = PointsAre == 3 ? PointsPercent / 100.0L * CurrentBalance : 0;
        const auto same = RunLoan(CurrentBalance + extraPoints, PossibleNumPmts, PossibleRate, PossiblePYR, roLastPayment);
        SameAmountPayment = same->Payment;
        if (PointsAre == 2) extraPoints = PointsPercent / 100.0L * CurrentBalance;
        SameAmountCost = InterestCost(*same, kp, DiscountRate, PossiblePYR);
        SameAmountInterestDifference -= SameAmountCost;
        SameAmountCost += MiscClosingCosts + extraPoints;
    }
    if (deductible && TaxBracket != 0) LostDeductionTax = TaxBracket / 100.0L * InterestDifference;

    // C. Investing the payment difference.
    TequFinancial financial;
    long double daily = 0;
    const long double r = TequRate::PeriodicRate(PossiblePYR, PossiblePYR, 365, daily, DiscountRate / 100.0L);
    auto FV = [&](long double n, long double x) { return financial.FutureValue(n, false, x, r); };
    auto PV = [&](long double n, long double x) { return financial.PresentValue(n, false, x, r); };
    const long double d = std::fabs(CurrentPayment - PossiblePayment);
    // A payment difference under one cent counts as none and leaves InvestmentGain at zero.
    if (d >= 0.01L) {
        const int nC = std::min<int>(HorizonPeriods, PaymentsRemaining);
        const int nP = std::min<int>(HorizonPeriods, PossibleNumPmts);
        if (nC == nP) {
            long double acc = 0, base = d;
            for (int i = 1; i <= nC; ++i) {
                acc += FV(nC - i, d);
                if (deductible && TaxBracket > 0) {
                    // Taxes only the growth. For 100 a period at 1 percent over 2 periods and 25
                    // percent tax, the first pass gives 101 less 0.25; base becomes 200.75, so the
                    // second deposit is not taxed and the gain is 0.75.
                    acc -= (acc - base) * TaxBracket / 100;
                    base = acc + d;
                }
            }
            if (HorizonPeriods > nC) acc = FV(HorizonPeriods - nC, acc);
            InvestmentGain = acc - nC * d;
            if (DiscountRate > 0) InvestmentGain = PV(nC, InvestmentGain);
            if (CurrentPayment < PossiblePayment) InvestmentGain = -InvestmentGain;
        } else if (nC < nP) {
            long double acc = 0, amount = d;
            for (int i = 1; i <= nP; ++i) {
                // The current loan is paid off after nC periods, so from here the whole new
                // payment is the difference.
                if (i == nC + 1) {
                    amount = PossiblePayment;
                    if (PossiblePayment < CurrentPayment) {
                        InvestmentGain = acc - nC * d;
                        acc = 0;
                    }
                }
                acc += FV(nP - i, amount);
            }
            InvestmentGain += acc - (nP - nC) * CurrentPayment;
            if (DiscountRate > 0) InvestmentGain = PV(nC, InvestmentGain);
        } else {
            long double acc = 0;
            for (int i = 1; i <= nP; ++i) acc += FV(nP - i, d);
            InvestmentGain = acc - nP * d;
            if (DiscountRate > 0) InvestmentGain = PV(nP, InvestmentGain);
            if (CurrentPayment < PossiblePayment) InvestmentGain = -InvestmentGain;
        }
    }

    // D. Investing the cash difference.
    const long double cash = std::fabs(CurrentBalance - EnteredPossibleAmount);
    if (cash >= 0.01L) {
        ExtraAmountGain = FV(HorizonPeriods, cash) - cash;
        if (DiscountRate > 0) ExtraAmountGain = PV(HorizonPeriods, ExtraAmountGain);
        if (CurrentBalance - PossibleAmount > 0) ExtraAmountGain = -ExtraAmountGain;
        // Only a gain is dropped when the user does not invest the extra; a negative value is
        // kept.
        if (!InvestDifference && ExtraAmountGain > 0) ExtraAmountGain = 0;
    }

    BuildNarrative();
}

namespace adviser_detail {

// Amortizes a loan on the normal schedule, solving its payment.
std::unique_ptr<TLoanRun> RunLoan(long double amount, int payments, double ratePercent, std::uint8_t code,
                                  std::uint8_t roundingOption) {
    // Sets up two events, the loan with a known amount and a payment series whose amount is marked
    // -1 as the unknown. Setup receives the address of this list, and the solved payment is read
    // back from it.
    TCashInputsList events;
    TCashInputClass* loan = events.AddNew();
    loan->Kind = ckLoan;
    loan->Count = 1;
    loan->Amount = static_cast<double>(amount);
    loan->Unknown = 0;
    loan->PmtFreq = loan->CmpFreq = code;
    loan->Date = kScheduleLoanDate;
    auto payment = std::make_unique<TCashInputClass>(loan);
    payment->Kind = ckPayment;
    payment->Amount = 0;
    payment->Unknown = -1;
    // The count is narrowed to 16 bits, so it must not exceed 32,767.
    payment->Count = static_cast<std::int16_t>(payments);
    // The first payment falls one period after the loan, as in any level amortization: a first payment a
    // year after a monthly loan would charge a year's interest before it.
    TcalcDateMathEx dates;
    dates.SetBaseDate(kScheduleLoanDate);
    payment->Date = dates.NextDate(code, kScheduleLoanDate);
    events.Add(std::move(payment));
    TCash_Schedule_Normal schedule;
    schedule.RoundingOption = roundingOption;
    schedule.Setup(&events, false, ratePercent / 100.0L, code, 360, false);
    schedule.Calculate();
    auto run = std::make_unique<TLoanRun>();
    // The first payment event holds the level payment; the loan event before it is skipped.
    for (int i = 0; i < events.Count(); ++i)
        if (events[i]->Kind == ckPayment) {
            run->Payment = events[i]->Amount;
            break;
        }
    schedule.GetTransactions(&run->Rows);
    return run;
}

}  // namespace adviser_detail
