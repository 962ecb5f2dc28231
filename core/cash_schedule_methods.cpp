// The amortization methods: Normal (compound interest), Normal taxable, U.S. Rule, Rule of 78s and
// Canadian. Each fills the created rows in one pass and solves its unknown on the shared solvers.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "core/extended_values.h"

namespace {

// The ten bytes of an x87 extended value (significand, then sign and exponent): equal bytes are the
// same value to every operation.
struct TValueBytes {
    std::uint64_t Low = 0;
    std::uint16_t High = 0;
};
// Only the ten value bytes are copied. A long double may be stored with padding after them, and
// its contents could make equal values compare as different.
TValueBytes ValueBytes(const long double& x) {
    TValueBytes b;
    std::memcpy(&b.Low, &x, sizeof b.Low);
    std::memcpy(&b.High, reinterpret_cast<const unsigned char*>(&x) + sizeof b.Low, sizeof b.High);
    return b;
}
// Stricter than ==, since +0 and -0 differ in the sign bit and so do not match here.
bool SameValueBytes(const TValueBytes& a, const TValueBytes& b) { return a.Low == b.Low && a.High == b.High; }

}  // namespace

// ---- pieces of the compound passes ----

void TCash_Schedule_Base::SetOwnTotals(TTransactionClass& f) {
    // Row 0 has no row before it, so its running totals start from its own figures. Callers run
    // this after the steps that may change row 0's payment or interest, otherwise every later
    // total would start from stale values.
    f.TotalPrincipal = static_cast<double>(f.Principal);
    f.TotalPayments = static_cast<double>(f.Payment);
    f.TotalAdvances = static_cast<double>(f.Advance);
    f.TotalInterest = static_cast<double>(f.InterestAccrued);
}

// Running totals chain from row to row: p must be finished, and r's principal, payment, advance
// and interest must be final, because a later change to r would not reach its totals.
void TCash_Schedule_Base::AddTotals(const TTransactionClass& p, TTransactionClass& r) {
    r.TotalPrincipal = p.TotalPrincipal + static_cast<double>(r.Principal);
    r.TotalPayments = p.TotalPayments + static_cast<double>(r.Payment);
    r.TotalAdvances = p.TotalAdvances + static_cast<double>(r.Advance);
    r.TotalInterest = p.TotalInterest + static_cast<double>(r.InterestAccrued);
}

// Charges the interval that ends at row r on the balance and rates of the row before it. The
// result is left unrounded in r.InterestAccrued; rounding belongs to the caller.
long double TCash_Schedule_Base::IntervalInterest(TTransactionClass& p, TTransactionClass& r, int index,
                                                  const TPassRules& rules, bool charge) {
    // The exact-days flag comes from the later row for Canadian schedules and from the earlier row
    // under the default rules.
    const bool exact = rules.ExactFromCurrentRow ? r.ExactDays != 0 : p.ExactDays != 0;
    const bool continuous = rules.ContinuousBranch && p.CmpFreq == 0;
    if (!exact && !continuous) {
        // Whole periods are charged first, and odd days then earn on the balance plus that
        // interest. With a balance of 1000 and 1% for one period, the odd days are charged on
        // 1010.
        long double interest = AccrualMath.InterestEarned(std::trunc(r.Periods), p.CmpFreq, p.Balance, p.PeriodicRate);
        if (r.OddDays > 0) {
            // A negative OddDaysCode lets the row's compounding code choose how odd days are
            // charged; zero or more fixes the code for every row, as the Canadian rules do.
            if (rules.OddDaysCode < 0 && p.CmpFreq == 1)
                interest = AccrualMath.InterestEarned(r.OddDays, 1, p.Balance + interest, p.DailyRate);
            else
                interest += AccrualMath.InterestEarned(r.OddDays, static_cast<std::uint8_t>(rules.OddDaysCode < 0 ? 12 : rules.OddDaysCode),
                                                       p.Balance + interest, p.DailyRate);
        }
        r.InterestAccrued = interest;
        // Odd days held apart from the first period are charged once, on the first payment row,
        // and only if that row has no odd days of its own. The interest is stored before this call
        // and read back from the row afterwards, because the call works on the row itself.
        if (charge && r.OddDays <= 0 && index == FirstPmtIndex && HeldOddDays > 0) ChargeFirstPeriodOddDays(p, r);
    } else {
        // Whole periods play no part in this branch: the interval must be held entirely in OddDays
        // and is charged at the daily rate. Code 0 is kept for rows whose compounding code is 0,
        // and other rows use 12.
        const std::uint8_t code = (!rules.ExactFromCurrentRow && p.CmpFreq == 0) ? 0 : 12;
        r.InterestAccrued = AccrualMath.InterestEarned(r.OddDays, code, p.Balance, p.DailyRate);
    }
    return r.InterestAccrued;
}

// Fills freshly created rows from front to back in one pass: interest on the carried balance, then
// rounding, then the split of the payment by series kind, then balance and totals. The differences
// between Normal and Canadian schedules come in through the rules argument, so a change here
// affects both.
void TCash_Schedule_Base::CompoundPass(const TPassRules& rules) {
    PerDiem = 0;
    const int n = Rows->Count();
    if (n == 0) return;
    TTransactionClass& f = Row(0);
    f.NetChange = f.Balance;
    // Comes before SetOwnTotals so that whatever it puts on row 0 is included in the running
    // totals.
    if (FirstPmtIndex == 1) PrepareOriginationRow();
    SetOwnTotals(f);
    // Each row's interest depends on the balance the row before left: the balance is carried from
    // row to row here rather than read back from the row just written.
    long double balance = f.Balance;
    // (1 + periodic rate) - 1 of the rate the last row charged: rows after rows charge one rate, and its
    // bytes are compared instead of loading the extended value and working the sum again.
    long double factor = 0;
    TValueBytes factorOf{};
    bool factorKnown = false;
    // The last payment's bytes and its value as a double, for the totals.
    TValueBytes paymentOf{};
    bool paymentKnown = false;
    double paymentTotal = 0;
    for (int i = 1; i < n; ++i) {
        TTransactionClass& p = Row(i - 1);
        TTransactionClass& r = Row(i);
        // The common interval, one whole period at a periodic rate and nothing else to charge, is the
        // interest formula's own one-period case worked here.
        const bool exact = rules.ExactFromCurrentRow ? r.ExactDays != 0 : p.ExactDays != 0;
        // The first payment row is left out while held odd days are waiting, because only
        // IntervalInterest charges them.
        const bool onePeriod = !exact && r.Periods == 1 && r.OddDays <= 0 && IsPeriodicCode(p.CmpFreq) &&
                               !(i == FirstPmtIndex && HeldOddDays > 0);
        long double plain = 0.0L;
        if (onePeriod) {
            const TValueBytes rate = ValueBytes(p.PeriodicRate);
            if (!factorKnown || !SameValueBytes(rate, factorOf)) {
                // Not the same as the plain rate: adding 1 rounds off the lowest bits of the rate.
                // Shortening the expression could make this path differ in the last digits from
                // the general interest formula.
                factor = (1.0L + p.PeriodicRate) - 1.0L;
                factorOf = rate;
                // Byte comparison identifies a value only in the x87 layout. Elsewhere the factor
                // is never marked as known and is worked out again for each such row.
                factorKnown = extended_values::kX87Layout;
            }
            plain = balance * factor;
        }
        // An infinite or undefined product is dropped and the general routine decides the interest
        // for that row.
        long double interest = onePeriod && extended_values::Finite(plain) ? plain : IntervalInterest(p, r, i, rules, true);
        // Interest stays unrounded on a row whose rate is marked unknown: rounding would make the
        // closing balance jump in steps as a trial rate changes.
        if (!p.RateUnknown) interest = Round(interest);
        r.InterestAccrued = interest;
        // Most rows advance nothing; a zero of either sign rounds to +0.
        if (rules.RoundAdvance) {
            if (!extended_values::IsZero(r.Advance))
                r.Advance = Round(r.Advance);
            else
                extended_values::SetZero(r.Advance);
        }
        long double next;
        switch (r.SpecialKind) {
            case skInterestOnly:
                // A given amount on an interest-only row is principal paid on top of the interest.
                // With a balance of 1000, interest of 10 and 200 given, the payment becomes 210
                // and the balance 800.
                if (rules.GivenInterestOnly && r.AmountGiven) {
                    r.Principal = r.Payment;
                    r.Payment = r.Principal + interest;
                    next = balance + interest + r.Advance - r.Payment;
                } else {
                    // The payment equals the interest, so the two cancel and only an advance can
                    // move the balance.
                    r.Principal = 0;
                    r.Payment = interest;
                    next = balance + r.Advance;
                }
                break;
            case skFixedPrincipal:
                // Payment arrives holding the principal alone and leaves holding principal plus
                // interest. A second pass over the same rows would add the interest again, so rows
                // have to be created afresh before each pass.
                r.Principal = r.Payment;
                r.Payment = r.Principal + interest;
                next = balance + interest - r.Payment + r.Advance;
                break;
            case skMinimumPayment:
                // When minimum payments are not allocated, the balance the row was created with is
                // carried forward and its payment stays as it is.
                if (!rules.AllocateMinimum) {
                    next = r.Balance;
                    break;
                }
                // A card bills whole cents: the share of what is owed is rounded before the floor applies.
                r.Payment = Round((balance + interest) * MinPaymentRate);
                // With 1010 owed including 10 interest, a rate of 0.02 and a floor of 25, the
                // share of 20.20 is raised to 25, leaving principal of 15 and a balance of 985.
                // The floor also applies when less than that is owed, so the balance can fall
                // below zero here.
                if (r.Payment < MinPaymentAmount) r.Payment = MinPaymentAmount;
                r.Principal = r.Payment - interest;
                next = balance + interest - r.Payment + r.Advance;
                r.NetChange = interest + r.Advance - r.Payment;
                break;
            // Plain payments write their own balance and totals and then skip the code after the
            // switch. A change to AddTotals or to that shared ending has to be made here as well.
            default: {
                // Existing Fixed and Principal First rows reach this method only when a caller skips
                // their own paths; they are allocated as plain payments so the balance stays whole.
                // A row that advances nothing adds its +0 as a constant, and a payment repeated row after
                // row is converted for the totals once: every extended value loaded, stored or converted
                // through memory costs the row several cycles.
                const bool noAdvance = SameValueBytes(ValueBytes(r.Advance), TValueBytes{});
                const long double advance = noAdvance ? 0.0L : r.Advance;
                const long double payment = r.Payment;
                const TValueBytes paymentBytes = ValueBytes(r.Payment);
                if (!paymentKnown || !SameValueBytes(paymentBytes, paymentOf)) {
                    paymentTotal = static_cast<double>(payment);
                    paymentOf = paymentBytes;
                    paymentKnown = extended_values::kX87Layout;
                }
                // With a balance of 1000, interest of 10 and a payment of 100, principal is 90,
                // the new balance 910 and the net change -90. A payment below the interest gives
                // negative principal, and the balance grows.
                const long double principal = payment - interest;
                r.Principal = principal;
                if (noAdvance) {
                    // Adding +0 changes only a -0, into +0: tested, not added, on the chain of balances.
                    next = balance + interest - payment;
                    if (__builtin_expect(next == 0, 0)) {
                        next = 0.0L;
#if defined(__i386__) || defined(__x86_64__)
                        // A branch, not a conditional move: the move would wait on the test.
                        asm("" : "+t"(next));
#endif
                    }
                } else {
                    next = balance + interest - payment + advance;
                }
                r.NetChange = interest + advance - payment;
                r.Balance = next;
                balance = next;
                r.TotalPrincipal = p.TotalPrincipal + static_cast<double>(principal);
                r.TotalPayments = p.TotalPayments + paymentTotal;
                r.TotalAdvances = p.TotalAdvances + (noAdvance ? 0.0 : static_cast<double>(advance));
                r.TotalInterest = p.TotalInterest + static_cast<double>(interest);
                r.UnknownRow = 0;
                continue;
            }
        }
        r.Balance = next;
        balance = next;
        AddTotals(p, r);
        r.UnknownRow = 0;
    }
}

// Puts the rounding difference into the first loan by making that loan the unknown and solving its
// amount again with the payments now fixed. SolveKind is left at 1 afterwards, so code that needs
// the original kind must read it before this call.
void TCash_Schedule_Base::SolveFirstLoanRounding() {
    int target = -1;
    for (int i = 0; i < EventCount(); ++i)
        if (Ev(i).Kind == ckLoan) {
            target = i;
            break;
        }
    if (target < 0) {
        // With no loan the last occurrence is solved alone.
        Inputs->Unfold();
        target = EventCount() - 1;
    }
    // The flag tells the solver which event to solve. SolveCommon clears it on all events right
    // after this method returns.
    Ev(target).Unknown = -1;
    Ev(target).Amount = 0;
    SolveKind = 1;
    const long double amount = SolveUnknownAmount();
    Ev(target).Amount = static_cast<double>(amount);
}

// SolveKind selects what is solved: 1 and 4 an amount, 2 the term, 3 the rate. Periods must
// already be counted, and for every kind but 3 the periodic rates must be set.
void TCash_Schedule_Base::SolveTheUnknown(bool runAmountSolver) {
    switch (SolveKind) {
        case 1:
        case 4:
            UnknownValue = SolveUnknownAmount();
            // Every flagged event receives the same amount. After a U.S. Rule solve the payment
            // and loan flags are already cleared, because that solver writes its amounts itself.
            for (int i = 0; i < EventCount(); ++i)
                if (Ev(i).Unknown) {
                    Ev(i).Amount = static_cast<double>(UnknownValue);
                    Ev(i).Unknown = 0;
                }
            break;
        case 2:
            TotalPeriods = SolveUnknownTerm();
            break;
        case 3:
            AnnualRate = SolveUnknownRate();
            break;
        default:
            // The returned amount is ignored, since no event is waiting for one. Normal, Canadian
            // and Rule of 78s schedules ask for this run; U.S. Rule does not.
            if (runAmountSolver) SolveUnknownAmount();
            break;
    }
}

// The order matters: periods are counted before rates and solving, the unknown is found before the
// loan absorbs any rounding, and rows are created only when every event has its final amount. With
// fewer than two events nothing is computed and existing rows stay as they are.
void TCash_Schedule_Base::SolveCommon(bool runAmountSolver, bool halfMonthly) {
    if (EventCount() < 2) return;
    LastIndex = OccurrenceCount() - 1;
    CountPeriods();
    // With SolveKind 3 there is no rate to convert yet, so the solver supplies the periodic rates.
    if (SolveKind != 3) ComputePeriodicRates();
    SolveTheUnknown(runAmountSolver);
    // The cast below is not checked at run time, so halfMonthly may be passed as true only by
    // Normal or a class derived from it.
    if (halfMonthly && AccelerationMethod == 1 && SolveKind == 4)
        static_cast<TCash_Schedule_Normal*>(this)->ConvertToHalfMonthly();
    if (RoundingOption == roFirstLoan) SolveFirstLoanRounding();
    // One pass: whether any event is of a special series, read as the unknowns are cleared.
    bool special = false;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        e.Unknown = 0;
        special |= e.SpecialKind != skNone;
    }
    // Series amounts are prepared before the rows are created, so that the rows are built from the
    // prepared events.
    if (special) PrepareSeriesAmounts();
    CreateTransactionRows();
    BuildSchedule();
}

// ---- Normal ----

TCash_Schedule_Normal::TCash_Schedule_Normal() { Rows = std::make_unique<TTransactionsList>(); }

void TCash_Schedule_Normal::Solve() { SolveCommon(true, true); }

void TCash_Schedule_Normal::GetTransactions(TTransactionsList* destination) { Rows->CopyTo(destination); }

// Hands the rows over without copying them, and the caller becomes their owner. An empty list
// takes their place, so Rows is never null, and a second call without a new calculation returns no
// rows.
std::unique_ptr<TTransactionsList> TCash_Schedule_Normal::TakeTransactions() {
    auto rows = std::exchange(Rows, std::make_unique<TTransactionsList>());
    // What a copy would leave different: the solver's flag and the label's length.
    for (int i = 0; i < rows->Count(); ++i) {
        TTransactionClass& row = *(*rows)[i];
        row.RateUnknown = 0;
        if (row.PmtNoYr.size() > 8) row.PmtNoYr.resize(8);
    }
    return rows;
}

// Runs the shared pass with default rules, then trims, adjusts the end and sets the summary, in
// that order, because each step works on the rows the one before left.
void TCash_Schedule_Normal::BuildSchedule() {
    CompoundPass(TPassRules{});
    const int n = Rows->Count();
    if (n == 0) return;
    // Read before trimming and the end adjustment, so it is the balance on which the pass itself
    // ended.
    FinalBalance = Rows->Last()->Balance;
    TrimOverpaidRows();
    // AdjustFinalBalance can change the number of rows. When overpaid rows are kept, the summary
    // uses the last row as it stood before that adjustment.
    const int lastBefore = Rows->Count() - 1;
    if (Ev(EventCount() - 1).Count != -1) AdjustFinalBalance();
    const int s = KeepOverpaidRows ? lastBefore : Rows->Count() - 1;
    SetSummary(&Row(s), s > 0 ? &Row(s - 1) : nullptr);
    const TTransactionClass& last = *Rows->Last();
    TotalPrincipal = last.TotalPrincipal;
    TotalPayments = last.TotalPayments;
    TotalInterest = last.TotalInterest;
}

// Rebuilds the loan as two events with frequency code 3 and half the payment, then solves how many
// payments are needed. A payment of 1000 becomes 500 with its count open. Nothing happens if the
// payments already use code 3.
void TCash_Schedule_Normal::ConvertToHalfMonthly() {
    if (EventCount() < 2 || Ev(1).PmtFreq == 3) return;
    Inputs->Unfold();
    // Both events are copied before the list is cleared, and any event after the second does not
    // come back.
    auto A = std::make_unique<TCashInputClass>(&Ev(0));
    A->PmtFreq = A->CmpFreq = 3;
    auto B = std::make_unique<TCashInputClass>(&Ev(1));
    const std::uint8_t savedKind = SolveKind;
    // The term solver runs under SolveKind 2; the caller's kind is put back at the end.
    SolveKind = 2;
    B->Amount /= 2;
    UnknownValue = B->Amount;
    B->Count = -1;
    B->PmtFreq = B->CmpFreq = 3;
    FirstAmount = A->Amount;
    FirstPmtFreq = CmpFreq = 3;
    Inputs->Clear();
    Inputs->Add(std::move(A));
    Inputs->Add(std::move(B));
    LastIndex = 1;
    // Rates must match the new frequency before the term is solved, and periods are counted again
    // once the term is known.
    ComputePeriodicRates();
    TotalPeriods = SolveUnknownTerm();
    CountPeriods();
    SolveKind = savedKind;
}

// ---- Normal taxable ----

TCash_Schedule_Normal_Taxable::TCash_Schedule_Normal_Taxable() { Rows = std::make_unique<TTaxTransactionsList>(); }

void TCash_Schedule_Normal_Taxable::CreateTransactionRows() { CreateRows(true, false, true); }

void TCash_Schedule_Normal_Taxable::GetTransactions(TTransactionsList* destination) { Rows->CopyTo(destination); }

// Has its own loop instead of CompoundPass because yearly tax changes a row's balance, and the
// next row's interest is charged on that changed balance. Each row also carries running cash flow,
// tax and inflation loss.
void TCash_Schedule_Normal_Taxable::BuildSchedule() {
    FinalInflationLoss = 0;
    TotalTax = 0;
    const int n = Rows->Count();
    if (n == 0) return;
    auto T = [this](int i) -> TTaxTransactionClass& { return *static_cast<TTaxTransactionClass*>((*Rows)[i]); };
    const int ppy = PeriodsPerYearTable[FirstPmtFreq % kFrequencyCodeCount];
    // The yearly rate is spread over the payment periods: 0.03 over 12 periods is 0.0025 each. A
    // frequency with no periods per year gets 0 instead of a division by zero.
    const double inflation = ppy > 0 ? InflationRate / ppy : 0.0;
    long double held = 0;
    double yearInterest = 0;
    TTaxTransactionClass& f = T(0);
    // The daily figure is rounded before it is multiplied. Rounded to cents, 16.438 a day for 10
    // days gives 164.40, not 164.38.
    PerDiem = Round(f.Balance * f.DailyRate);
    f.InterestAccrued = PerDiem * f.OddDays;
    OddDaysInterest = f.InterestAccrued;
    if (f.Kind == ckPayment) f.Principal = -f.Balance;
    f.NetChange = f.Balance;
    double opening = static_cast<double>(-f.Balance) * inflation;
    if (f.Kind == ckLoan) f.Payment = f.InterestAccrued;
    // In this combination row 0's odd-day interest is moved to row 1, where interest and payment
    // both rise by it. The two cancel in a plain payment, so principal and balance are not
    // affected.
    if (FirstPeriodKind == 2 && OddDaysInterestPaid == 2) {
        held = f.InterestAccrued;
        f.InterestAccrued = 0;
        f.Payment = 0;
    }
    f.InterestPaid = f.InterestAccrued;
    SetOwnTotals(f);
    f.NetCashFlow = static_cast<double>(f.Payment);
    f.AfterTaxCashFlow = static_cast<double>(f.Balance);
    const TPassRules rules;
    for (int i = 1; i < n; ++i) {
        TTaxTransactionClass& p = T(i - 1);
        TTaxTransactionClass& r = T(i);
        // Passing false stops the held odd days from being charged here, since this method deals
        // with the opening odd days through row 0 and held.
        IntervalInterest(p, r, i, rules, false);
        r.InterestAccrued = Round(r.InterestAccrued) + held;
        r.Payment += held;
        held = 0;
        const long double interest = r.InterestAccrued;
        switch (r.SpecialKind) {
            case skInterestOnly:
                r.Principal = 0;
                r.Payment = interest;
                r.Balance = p.Balance + r.Advance;
                break;
            case skFixedPrincipal:
                r.Principal = r.Payment;
                r.Payment = r.Principal + interest;
                r.Balance = p.Balance + interest - r.Payment + r.Advance;
                break;
            case skExistingFixed:
            case skPrincipalFirst:
            case skMinimumPayment:
                break;
            default:
                r.Principal = r.Payment - interest;
                r.Balance = p.Balance + interest - r.Payment + r.Advance;
                r.NetChange = interest + r.Advance - r.Payment;
                break;
        }
        // Unlike CompoundPass, the balance itself is rounded on each row before the next row's
        // interest is worked out.
        r.Balance = Round(r.Balance);
        AddTotals(p, r);
        r.NetCashFlow = p.NetCashFlow + static_cast<double>(r.Advance - r.Payment);
        if (TaxMode == 1) {
            r.Tax = 0;
            // Tax falls only on December rows and covers the interest added since the last taxed
            // row. With total interest of 1200, of which 500 is already taxed, and a rate of 0.30,
            // Tax is -210 and the balance drops by 210.
            if (date_math::Decode(r.Date).Month == 12 && TaxRate > 0) {
                r.Tax = -(r.TotalInterest - yearInterest) * TaxRate;
                yearInterest = r.TotalInterest;
                TotalTax += r.Tax;
                r.Balance += r.Tax;
            }
        } else {
            // Outside TaxMode 1, tax follows the running net cash flow and leaves the balance
            // alone.
            r.Tax = r.NetCashFlow * TaxRate;
            TotalTax += r.Tax;
            r.AfterTaxCashFlow = r.NetCashFlow - r.Tax;
        }
        // The opening balance's inflation share enters on row 1 only, since it is cleared just
        // below. Later rows add the share of the previous row's running cash flow.
        r.InflationLoss = p.InflationLoss + opening - p.NetCashFlow * inflation;
        opening = 0;
        r.InflatedBalance = static_cast<double>(r.Balance) + r.InflationLoss;
        r.UnknownRow = 0;
    }
    FinalBalance = Rows->Last()->Balance;
    FinalInflationLoss = T(Rows->Count() - 1).InflationLoss;
    TrimOverpaidRows();
    const int lastBefore = Rows->Count() - 1;
    AdjustFinalBalance();
    const int l = KeepOverpaidRows ? lastBefore : Rows->Count() - 1;
    TTaxTransactionClass& L = T(l);
    if (l > 0) {
        const TTaxTransactionClass& Q = T(l - 1);
        // The end adjustment may have changed the last payment, so cash flow and tax are worked
        // out again from the row before.
        L.NetCashFlow = Q.NetCashFlow - static_cast<double>(L.Payment);
        if (TaxMode == 0) L.Tax = L.NetCashFlow * TaxRate;
        L.AfterTaxCashFlow = L.NetCashFlow - L.Tax;
    }
    // The end-of-schedule rounding moved the last balance: its inflated balance follows it.
    L.InflatedBalance = static_cast<double>(L.Balance) + L.InflationLoss;
    SetSummary(&L, l > 0 ? &T(l - 1) : nullptr);
    TotalPrincipal = L.TotalPrincipal;
    TotalPayments = L.TotalPayments;
    TotalInterest = L.TotalInterest;
}

// ---- U.S. Rule ----

TCash_Schedule_USRule::TCash_Schedule_USRule() { Rows = std::make_unique<TTransactionsList>(); }

void TCash_Schedule_USRule::Solve() { SolveCommon(false, false); }

void TCash_Schedule_USRule::GetTransactions(TTransactionsList* destination) { Rows->CopyTo(destination); }

// Uses the shared solver's answer as a first guess and improves it by building whole schedules
// until the closing balance is near zero. The shared solver alone is not enough, because unpaid
// interest earns no interest under this rule.
long double TCash_Schedule_USRule::SolveUnknownAmount() {
    long double x = TCash_Schedule_Base::SolveUnknownAmount();
    // Each trial recreates the rows, because BuildSchedule overwrites payments and balances and
    // cannot run twice on the same ones.
    auto trial = [&](long double amount) {
        SetUnknownAmounts(amount);
        CreateTransactionRows();
        BuildSchedule();
        return FinalBalance;
    };
    const bool savedKeep = KeepOverpaidRows;
    // The trial amounts carry the unit amounts of stepped series, so the unknown flags must stay.
    const long double f = trial(x);
    // The first guess stands if it closes within 0.01. An overpaid result is also accepted when
    // both first-period settings are 0.
    bool done = std::fabs(f) < 0.01L || (f < 0 && FirstPeriodKind == 0 && ShortPeriodMethod == 0);
    long double estimate = done ? x : x + 1;
    // Rounded payments or trimmed rows would make the closing balance jump, and two trials this
    // close together could then show no usable slope. Both settings must be put back before the
    // final schedule is built.
    NoPaymentRounding = true;
    KeepOverpaidRows = true;
    long double move = 0;
    int rounds = 0;
    while (!done && rounds < 200) {
        x = estimate;
        const long double fa = trial(x);
        // The slope comes from two trials 0.0001 apart, each of them a full schedule.
        x += 0.0001L;
        const long double fb = trial(x);
        const long double d = fb - fa;
        const long double before = estimate;
        ++rounds;
        // With no slope to follow, the estimate moves by the remaining balance itself, in a
        // direction that depends on whether the first event is the unknown one.
        if (d == 0) {
            if (rounds > 1 && std::fabs(fb) < 0.005L) break;
            estimate = Ev(0).Unknown ? x - fb : x + fb;
        } else {
            estimate = x - 0.00001L * fa / d;
        }
        move = std::fabs(estimate - before);
        if (!std::isfinite(estimate)) break;
        done = std::fabs(fb) < 0.005L || move < 0.0001L;
    }
    // Running out of rounds is an error only if the last step was still larger than 0.99 or the
    // estimate is not finite; a slow but nearly settled search is accepted.
    if (!done && (rounds >= 200 || !std::isfinite(estimate)) && (move > 0.99L || !std::isfinite(estimate)))
        RaiseCashScheduleError(1020);
    NoPaymentRounding = false;
    KeepOverpaidRows = savedKeep;
    const long double result = Round(estimate);
    // Amounts are written and flags cleared here because the trials needed the flags until now.
    // Unknown rate changes keep theirs.
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Unknown && e.Kind != ckRateChange) {
            e.Amount = static_cast<double>(result);
            e.Unknown = 0;
        }
    }
    return result;
}

// Interest is charged on PrincipalBalance only, and what a payment leaves uncovered waits in
// UnpaidInterest. With principal of 1000, interest of 10 and a payment of 4, 6 stays unpaid and
// Balance is 1006. If the next row again has interest of 10 and pays 30, 16 goes to interest and
// 14 to principal, leaving 986.
void TCash_Schedule_USRule::BuildSchedule() {
    const int n = Rows->Count();
    if (n == 0) return;
    TTransactionClass& f = Row(0);
    f.PrincipalBalance = f.Balance;
    if (FirstPmtIndex == 1) PrepareOriginationRow();
    SetOwnTotals(f);
    for (int i = 1; i < n; ++i) {
        TTransactionClass& p = Row(i - 1);
        TTransactionClass& r = Row(i);
        long double interest;
        if (!r.ExactDays) {
            interest = p.PrincipalBalance * p.PeriodicRate * std::trunc(r.Periods);
            if (r.OddDays > 0) interest += p.PrincipalBalance * p.DailyRate * r.OddDays;
            r.InterestAccrued = interest;
            if (r.OddDays <= 0 && i == FirstPmtIndex && HeldOddDays > 0) ChargeFirstPeriodOddDays(p, r);
        } else {
            r.InterestAccrued = p.PrincipalBalance * p.DailyRate * r.OddDays;
        }
        if (!p.RateUnknown) r.InterestAccrued = Round(r.InterestAccrued);
        interest = r.InterestAccrued;
        // Set before the split below, so that an interest-only row counts as covering its
        // interest.
        if (r.SpecialKind == skInterestOnly) r.Payment = interest;
        const long double carried = std::fabs(p.UnpaidInterest);
        // From row 2 on, a row with an advance pays no interest in this split; its interest joins
        // the unpaid amount.
        if (r.Advance != 0 && i >= 2) {
            r.InterestPaid = 0;
            r.UnpaidInterest = p.UnpaidInterest + interest;
        } else if (carried < 0.009L) {
            if (r.Payment < interest) {
                r.InterestPaid = interest > 0 ? r.Payment : r.Payment - p.PrincipalBalance;
                r.UnpaidInterest = interest > 0 ? interest - r.Payment + p.UnpaidInterest : interest - r.InterestPaid;
            } else {
                r.InterestPaid = interest;
                r.UnpaidInterest = 0;
            }
        } else if (r.Payment > p.UnpaidInterest + interest) {
            r.InterestPaid = p.UnpaidInterest + interest;
            r.UnpaidInterest = 0;
        } else {
            r.InterestPaid = r.Payment;
            r.UnpaidInterest = p.UnpaidInterest + interest - r.Payment;
        }
        switch (r.SpecialKind) {
            case skInterestOnly:
                r.Principal = 0;
                r.PrincipalBalance = p.PrincipalBalance + r.Advance;
                r.Payment = interest;
                r.InterestPaid = interest;
                r.Balance = p.Balance + r.Advance;
                break;
            case skFixedPrincipal:
                r.Principal = r.Payment;
                r.PrincipalBalance = p.PrincipalBalance + r.Advance - r.Principal;
                r.Payment = r.Principal + interest;
                // A fixed principal row pays exactly its current interest, so the split above is
                // corrected. With 6 carried, interest of 10 and principal of 100, the split paid
                // 16; now 10 counts as paid and the 6 is owed again.
                if (r.InterestPaid != interest) {
                    r.UnpaidInterest -= interest - r.InterestPaid;
                    r.InterestPaid = interest;
                }
                r.Balance = p.Balance + interest - r.Payment + r.Advance;
                break;
            case skPrincipalFirst:
                // While the payment is smaller than the principal it goes to principal in full and
                // the interest waits. With principal of 1000, interest of 10 and a payment of 100,
                // the principal balance is 900, unpaid interest 10 and Balance 910.
                if (p.PrincipalBalance > r.Payment) {
                    r.Principal = r.Payment;
                    r.PrincipalBalance = p.PrincipalBalance + r.Advance - r.Principal;
                    r.UnpaidInterest = p.UnpaidInterest + interest + r.Advance;
                    r.InterestPaid = 0;
                    r.Balance = p.Balance + r.Advance - r.Principal + interest;
                } else {
                    const bool covers = r.Payment >= p.UnpaidInterest + interest;
                    r.Principal = p.PrincipalBalance;
                    if (covers) {
                        r.Principal = r.Payment - r.InterestPaid;
                        r.PrincipalBalance = p.PrincipalBalance + r.Advance - r.Principal;
                    } else {
                        r.InterestPaid = r.Payment - r.Principal;
                    }
                    if (p.UnpaidInterest != 0) {
                        if (r.Payment > p.UnpaidInterest + interest) {
                            r.InterestPaid = p.UnpaidInterest + interest;
                            r.UnpaidInterest = 0;
                        } else {
                            r.InterestPaid = r.Payment;
                            r.UnpaidInterest = p.UnpaidInterest + interest - r.Payment;
                        }
                    }
                    r.Balance = p.Balance + r.Advance - (r.Principal + r.InterestPaid - interest);
                }
                break;
            default:
                r.Principal = r.Payment - r.InterestPaid;
                r.PrincipalBalance = p.PrincipalBalance + r.Advance - r.Principal;
                r.Balance = p.Balance + interest - r.Payment + r.Advance;
                break;
        }
        AddTotals(p, r);
        r.UnknownRow = 0;
    }
    FinishTrimFirst();
}

// ---- Rule of 78s ----

void TCash_Schedule_Rule78::Setup(TCashInputsList* events, bool rateUnknown, long double rate, std::uint8_t cmp,
                                  std::int32_t yearLength, bool exactInterest) {
    // The base setup has to run first, because the checks below read the events it installs. The
    // method spreads one finance charge over the payments of one loan, so rate changes, special
    // series and a second loan are refused.
    TCash_Schedule_Base::Setup(events, rateUnknown, rate, cmp, yearLength, exactInterest);
    int loans = 0;
    for (int i = 0; i < EventCount(); ++i) {
        const TCashInputClass& e = Ev(i);
        if (e.Kind == ckRateChange) RaiseCashScheduleError(1013);
        if (e.SpecialKind != skNone) RaiseCashScheduleError(1016);
        if (e.Kind == ckLoan) ++loans;
    }
    if (loans > 1) RaiseCashScheduleError(1014);
}

// Follows the same order as SolveCommon but prepares no series amounts, since Setup has already
// refused special events.
void TCash_Schedule_Rule78::Solve() {
    LastIndex = OccurrenceCount() - 1;
    if (EventCount() < 2) return;
    CountPeriods();
    if (SolveKind != 3) ComputePeriodicRates();
    SolveTheUnknown(true);
    // The held odd days become the first payment's whole interval, and the payment is solved again
    // for it. HeldOddDays is cleared first so that the same days are not counted twice.
    if (FirstPeriodKind == 0 && ShortPeriodMethod == 1 && HeldOddDays > 0) {
        TCashInputClass& first = Ev(1);
        first.Periods = 0;
        first.OddDays = HeldOddDays;
        HeldOddDays = 0;
        first.Unknown = -1;
        first.Amount = 0;
        UnknownValue = SolveUnknownAmount();
        Ev(1).Amount = static_cast<double>(UnknownValue);
    }
    if (RoundingOption == roFirstLoan) SolveFirstLoanRounding();
    CreateTransactionRows();
    BuildRule78Schedule();
}

// The finance charge is what is paid beyond what was lent: a loan of 1000 with payments adding up
// to 1080 gives 80.
void TCash_Schedule_Rule78::SumFinanceCharge() {
    long double charge = 0;
    for (int i = 0; i < EventCount(); ++i) {
        const TCashInputClass& e = Ev(i);
        if (e.Kind == ckPayment) charge += e.Amount;
        if (e.Kind == ckLoan) charge -= e.Amount;
    }
    FinanceCharge = static_cast<double>(charge);
}

// Spreads the finance charge over the rows by falling shares instead of charging a rate on the
// balance. Three equal payments one period apart have shares of 3/6, 2/6 and 1/6, so a charge of
// 60 is split into about 30, 20 and 10.
void TCash_Schedule_Rule78::BuildRule78Schedule() {
    const int n = Rows->Count();
    if (n == 0) return;
    enum { kCumPeriods, kCumWeight, kFracPeriods, kWeight, kShare, kAllocation };
    // A solved first payment also takes on the odd-day interest. The event is updated along with
    // the row, before SumFinanceCharge, which reads the events and would otherwise miss the
    // addition.
    if (FirstPeriodKind == 2 && OddDaysInterestPaid == 2 && HeldOddDays > 0 && FirstPmtIndex < n &&
        Row(FirstPmtIndex).UnknownRow) {
        TTransactionClass& r = Row(FirstPmtIndex);
        r.Payment += OddDaysInterest;
        UnknownValue = r.Payment;
        const int idx = FindSolvedPaymentEvent(r.Date);
        if (idx > 0) Ev(idx).Amount = static_cast<double>(r.Payment);
    }
    SumFinanceCharge();
    // Every figure a row reads is written first, row 0's weight, share and allocation aside, which stay 0.
    Rule78Values.assign(static_cast<std::size_t>(n), {});
    auto V = [this](int i) -> std::array<long double, 6>& { return Rule78Values[static_cast<std::size_t>(i)]; };
    TTransactionClass& first = Row(0);
    first.PeriodEndDate = first.Date;
    SetOwnTotals(first);
    first.Balance = first.Advance;
    V(0)[kCumPeriods] = V(0)[kFracPeriods] = V(0)[kCumWeight] = 0;
    if (n < 2) return;
    long double sum = 0;
    for (int i = 1; i < n; ++i) sum += Row(i).Payment;
    const long double average = sum / (n - 1);
    // Weights are relative to the average payment: 100, 100 and 400 average 200 and weigh 0.5, 0.5
    // and 2. A zero average gives each row a weight of 1.
    for (int i = 1; i < n; ++i) V(i)[kWeight] = average == 0 ? 1 : Row(i).Payment / average;
    long double S = 0;
    for (int i = 1; i < n; ++i) {
        TTransactionClass& r = Row(i);
        const TTransactionClass& p = Row(i - 1);
        // The exact case repeats the length of the previous period and needs two earlier rows, so
        // row 1 takes its own date instead.
        if (!p.ExactDays)
            r.PeriodEndDate = DateMath.NextDate(r.PmtFreq, p.PeriodEndDate);
        else if (i == 1)
            r.PeriodEndDate = r.Date;
        else
            r.PeriodEndDate = p.PeriodEndDate + TcalcDateMathEx::Days30360(0, Row(i - 2).PeriodEndDate, p.PeriodEndDate);
        const int k = DateMath.PeriodsBetween(p.PmtFreq, p.Date, r.Date);
        // PeriodsBetween leaves its remaining days in DateMath, so they must be read before
        // another date call replaces them.
        const int odd = DateMath.OddDays;
        // Weights are added from the last row backwards. The share step reads this sum in reverse
        // too, which gives row i the weight of its own payment and all later ones.
        V(i)[kCumWeight] = V(i - 1)[kCumWeight] + V(n - i)[kWeight];
        V(i)[kCumPeriods] = V(i - 1)[kCumPeriods] + k;
        S += V(i)[kCumPeriods];
        const int dpp = DaysPerPeriodTable[r.PmtFreq % kFrequencyCodeCount];
        // One period and 15 odd days of a 30-day period count as 1.5. A frequency without a
        // days-per-period entry ignores the odd days.
        V(i)[kFracPeriods] = k + (dpp ? static_cast<long double>(odd) / dpp : 0) + (i == 1 ? 0.0000005L : 0);
    }
    if (S == 0) RaiseCashScheduleError(1046);
    long double A = 0;
    for (int i = 1; i < n; ++i) {
        V(i)[kShare] = V(n - i)[kCumWeight] / S;
        V(i)[kAllocation] = V(i)[kFracPeriods] * V(i)[kShare];
        A += V(i)[kAllocation];
    }
    // Dividing by A makes the unrounded parts add up to the whole finance charge, so A cannot be
    // zero. Rounding each row can still leave a small difference at the end.
    if (A == 0) RaiseCashScheduleError(1046);
    for (int i = 1; i < n; ++i) {
        TTransactionClass& r = Row(i);
        const TTransactionClass& p = Row(i - 1);
        r.InterestAccrued = Round(V(i)[kAllocation] * (1 / A) * FinanceCharge);
        r.Balance = Round(p.Balance + r.InterestAccrued - r.Payment);
        r.Principal = r.Payment - r.InterestAccrued;
        AddTotals(p, r);
    }
    FinishTrimFirst();
}

// Gives the balance plus interest spread evenly over the days to the next row: 10 days into a
// 30-day interval with interest of 30 adds 10. Times of day are ignored. A date before the first
// row returns that row's balance.
long double TCash_Schedule_Rule78::BalanceAtDate(TDateTime date) {
    if (!Rows || Rows->Count() == 0) return 0;
    int k = 0;
    // Searching from the end picks the last of several rows that share a date.
    for (int i = Rows->Count() - 1; i >= 0; --i)
        if (std::floor(Row(i).Date) <= std::floor(date)) {
            k = i;
            break;
        }
    // On or after the last row the result is 0, and SummaryBalance and EndUnpaidInterest keep
    // their earlier values.
    if (k == Rows->Count() - 1) return 0;
    const TTransactionClass& a = Row(k);
    const TTransactionClass& b = Row(k + 1);
    if (std::floor(date) > std::floor(a.Date)) {
        const long double span = std::floor(b.Date) - std::floor(a.Date);
        const long double accrued = span > 0 ? b.InterestAccrued / span * (std::floor(date) - std::floor(a.Date)) : 0;
        SummaryBalance = a.Balance;
        EndUnpaidInterest = accrued;
        return a.Balance + accrued;
    }
    SummaryBalance = a.Balance;
    EndUnpaidInterest = 0;
    return a.Balance;
}

// ---- Canadian ----

TCash_Schedule_Canadian::TCash_Schedule_Canadian() { Rows = std::make_unique<TTransactionsList>(); }

void TCash_Schedule_Canadian::GetTransactions(TTransactionsList* destination) { Rows->CopyTo(destination); }

// Returns the periodic rate and passes the daily rate back through the reference argument; the
// effective rate is not kept.
long double TCash_Schedule_Canadian::Convert(std::uint8_t pmtFreq, long double& daily, long double rate) {
    long double effective = 0;
    return RateMath.CanadianPeriodicRate(pmtFreq, daily, CanadianOddDays == 1, CanadianCompounding, YearLength,
                                         effective, rate);
}

void TCash_Schedule_Canadian::ComputePeriodicRates() {
    if (CmpFreq < 1 || CmpFreq > 11) RaiseCashScheduleError(1012);
    if (CanadianOddDays == 0 && CmpFreq == 1) RaiseFinanceError(434);
    // The incoming code is checked first because it is overwritten here with the Canadian
    // compounding.
    CmpFreq = CanadianCompounding;
    if (EventCount() == 0) return;
    long double periodic = 0, daily = 0;
    if (!RateUnknownAtStart) periodic = Convert(FirstPmtFreq, daily, AnnualRate);
    // Holds the annual rate in force. It stays the same when only the period length changes, so
    // that the same rate is converted for the new period, and a rate change event replaces it.
    long double current = AnnualRate;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        // The converted rate belongs to one payment period: a new period length needs its own.
        if (e.Kind == ckRateChange ||
            (i > 0 && (Ev(i - 1).CmpFreq != e.CmpFreq || PeriodCode(Ev(i - 1)) != PeriodCode(e)))) {
            if (e.CmpFreq >= kFrequencyCodeCount) RaiseCashScheduleError(1012);
            if (e.Kind == ckRateChange) current = e.Amount;
            // Unknown rates stay at zero until ApplyTrialRate fills them in.
            if (e.RateUnknown)
                periodic = daily = 0;
            else
                periodic = Convert(PeriodCode(e), daily, current);
        }
        e.PeriodicRate = periodic;
        e.DailyRate = daily;
    }
    SetOddDaysInterest();
}

// Sets the rates of the events marked RateUnknown for one trial and leaves the known ones alone.
// Each event is converted separately because their payment periods may differ.
void TCash_Schedule_Canadian::ApplyTrialRate(long double x) {
    if (CmpFreq >= kFrequencyCodeCount) RaiseCashScheduleError(1012);
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.RateUnknown) {
            long double daily = 0;
            e.PeriodicRate = Convert(PeriodCode(e), daily, x);
            e.DailyRate = daily;
        }
    }
}

long double TCash_Schedule_Canadian::PresentValueOfFlows() { return DiscountWalk(false, CanadianOddDays == 1); }

long double TCash_Schedule_Canadian::PresentValueOfUnknownFlows() { return DiscountWalk(true, CanadianOddDays == 1); }

// Stores on each event the whole periods and odd days since the event before it, working from last
// to first. The first event has no interval and is set to zero.
void TCash_Schedule_Canadian::CountPeriods() {
    PeriodsTotal = 0;
    DaysFirstPmtToLast = 0;
    LastIndex = OccurrenceCount() - 1;
    if (EventCount() < 2) return;
    // The first payment is looked up only if it has not been set yet. A list without payments uses
    // event 0, and an index beyond the list is pulled back to the last event.
    if (FirstPmtIndex == -1) {
        for (int i = 0; i < EventCount() && FirstPmtIndex == -1; ++i)
            if (Ev(i).Kind == ckPayment) FirstPmtIndex = i;
        if (FirstPmtIndex == -1) FirstPmtIndex = 0;
    }
    if (FirstPmtIndex >= EventCount()) FirstPmtIndex = EventCount() - 1;
    auto check = [](const TCashInputClass& e) {
        if (e.CmpFreq < 1 || e.CmpFreq > 11) RaiseCashScheduleError(1012);
    };
    check(Ev(EventCount() - 1));
    for (int i = EventCount() - 1; i >= 1; --i) {
        TCashInputClass& prev = Ev(i - 1);
        TCashInputClass& cur = Ev(i);
        check(prev);
        // The date settings belong to the later event and must be in place before its periods are
        // counted. An anchor day of zero or less becomes 1.
        DateMath.AnchorDay = static_cast<std::uint16_t>(cur.AnchorDay > 0 ? cur.AnchorDay : 1);
        DateMath.MonthEndFollowing = cur.EndOfMonth;
        cur.Periods = 0;
        const std::uint8_t code = PeriodCode(prev);
        // These intervals are kept purely in days: 45 days are stored as 0 periods and 45 odd
        // days, the form that the daily-rate branch of IntervalInterest expects.
        if (code == 1 || prev.CmpFreq == 1 || prev.ExactDays) {
            cur.OddDays = static_cast<std::int32_t>(std::floor(cur.Date) - std::floor(prev.Date));
        } else {
            cur.Periods = DateMath.PeriodsBetween(code, prev.Date, cur.Date);
            cur.OddDays = DateMath.OddDays;
        }
        PeriodsTotal += cur.Periods;
    }
    Ev(0).Periods = 0;
    Ev(0).OddDays = 0;
    const TCashInputClass& second = Ev(1);
    // The loop ended on event 1, so DateMath still holds that event's anchor day and month-end
    // setting when it steps back one period from its date.
    const TDateTime D = DateMath.PrevDate(PeriodCode(second), second.Date);
    const int dpp = DaysPerPeriodTable[second.PmtFreq % kFrequencyCodeCount];
    if (dpp != 0) OddDaysFraction = static_cast<double>(second.OddDays) / dpp;
    ClassifyFirstPeriod(D);
}

void TCash_Schedule_Canadian::Solve() {
    // Taken from the first event before solving, because ComputePeriodicRates converts the opening
    // rate for this frequency.
    if (EventCount() > 0) FirstPmtFreq = Ev(0).PmtFreq;
    SolveCommon(true, false);
}

void TCash_Schedule_Canadian::BuildSchedule() {
    TPassRules rules;
    rules.ExactFromCurrentRow = true;
    // A fixed code of 1 or 12 means the compounding code of a row never decides how its odd days
    // are charged.
    rules.OddDaysCode = CanadianOddDays == 1 ? 1 : 12;
    rules.RoundAdvance = false;
    rules.ContinuousBranch = false;
    // With this and the next rule off, interest-only rows pay just their interest, and minimum
    // payment rows keep the balance they were created with.
    rules.GivenInterestOnly = false;
    rules.AllocateMinimum = false;
    // The odd days held apart from the first period are charged once, by the shared first-payment
    // rules; they are not added to the row a second time.
    CompoundPass(rules);
    if (Rows->Count() == 0) return;
    FinishTrimFirst();
}
