/*
 * Describes the loan calculators and runs them on the record behind the screen. A Spec method
 * builds a static table of fields, prompts, storage keys and formats; the matching Calculate reads
 * the typed record, hands it to a finance equation and writes the answers back. Helpers shared by
 * several calculators build the common layouts and copy back the common results. Where a
 * calculator solves for a missing value, solvedCode_ records which one it was. The code after a
 * Raise call counts on that call not returning.
 */
#include "calculators/loans/loan_buffers.h"

#include <cmath>

#include "core/common_types.h"
#include "core/finance_equations.h"
#include "platform/intl.h"

// ---- Affordable house ------------------------------------------------------------------------

namespace {
// Positions in the field list, in the order in which Spec adds the fields. The default rate finds
// its field through ahRate, which is 2, so a field inserted in Spec has to be inserted here at the
// same place.
enum AffHseField : std::size_t {
    ahAnnualIncome, ahCashAvailable, ahRate, ahNumPmts, ahEstTaxIns, ahEstMaintenance, ahPercentIncome, ahPV,
    ahAffordableAmount, ahResult
};
}

TbufAffHse::TbufAffHse() { Init(); }

// The lambda runs once, on the first call, and the static result is then shared by all instances.
// The returned reference therefore stays valid, and nothing that differs between instances belongs
// in the spec.
const TSSSpec<TcalcAffHseTransferRec>& TbufAffHse::Spec() const
{
    using R = TcalcAffHseTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("AffdHseCalc", N_("Affordable House Calculator"));
        b.Add({K::Amount, "AnnualIncome", N_("Buyer'&s Annual Income?:"), &R::AnnualIncome}, "lAnnualIncomeText", 1,
              161);
        b.Add({K::Amount, "CashAvailable", N_("Cash &Available?:"), &R::CashAvailable}, "lCashAvailableText", 2, 162);
        b.Add({K::Rate, "Rate", N_("Annual &Rate?:"), &R::Rate}, "lRateText", 3, 81);
        b.Add({K::Count, "NumPmts", N_("&Total Periods? (#):"), &R::NumPmts}, "lNumPmtsText", 4, 97);
        b.Add({K::Amount, "EstTaxIns", N_("Estimated Ta&xes && Insurance?:"), &R::EstTaxIns}, "lEstTaxInsText", 5,
              163);
        b.Add({K::Amount, "EstMaintenance", N_("Estimated &Maintenance?:"), &R::EstMaintenance},
              "lEstMaintenanceText", 6, 164);
        // Add returns the field it has just stored, so the chained format changes this line alone
        // and leaves the other rate with its own.
        b.Add({K::Rate, "PercentIncome", N_("Percent of &Income for Payments?:"), &R::PercentIncome},
              "lPercentIncomeText", 7, 165)
            .PrintFormat = "\t%-38s\t%15.2n%1s";
        // The two amounts are results that the last calculation keeps too.
        b.Add({K::Amount, "PV", N_("Amount Financed:"), &R::PV}, "lPVText", 8, 0).Result = true;
        b.Add({K::Amount, "AffordableAmount", N_("Affordable Amount:"), &R::AffordableAmount},
              "lAffordableAmountText", 9, 0)
            .Result = true;
        // The answer is a sentence, so these formats take one string, where the percent line above
        // takes a label, a number and a suffix.
        auto& text = b.Result({K::Text, "Result", "", &R::ResultText});
        text.CopyFormat = "\r\n\t%40s";
        text.PrintFormat = "\t%35s ";
        auto& s = b.Spec;
        // This loop has to follow the last field, since one added later would keep its default
        // width. The 38 matches the label width written into the percent line's own print format.
        for (auto& f : s.Fields)
            f.LabelWidth = 38;
        s.DefaultRates = {
            {.Field = ahRate, .Name = "DefaultAnnualRate", .Prompt = N_("Annual &Rate?:"), .Key = "Defaultl0DefaultRateText"}};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The equation object keeps the inputs between the two calls: SetInputs has to run before
// Calculate, and the three results are read only after both.
void TbufAffHse::Calculate()
{
    auto& r = TransferRec;
    // The rate and the share of income in percent as typed, to their fields' four decimals: the record's
    // single-precision 5.95 is 5.9499998..., which moves an amount financed of 266,303.43 to 266,303.44.
    const double ratePercent = static_cast<double>(RoundToDecimals(-4, r.Rate));
    const double incomePercent = static_cast<double>(RoundToDecimals(-4, r.PercentIncome));
    const int32_t secondPercent = 0;  // the calculator finances no second loan
    // The argument order is not the field order: the share of income comes before the annual rate,
    // maintenance before taxes, and cash before income. Most of these are plain numbers, so two
    // swapped arguments would still compile.
    Equation.SetInputs(r.NumPmts, incomePercent, secondPercent, r.EstMaintenance,
                       r.EstTaxIns, ratePercent, r.CashAvailable, r.AnnualIncome);
    Equation.Calculate();
    r.PV = static_cast<double>(Equation.LoanAmount);
    r.AffordableAmount = static_cast<double>(Equation.HousePrice);
    r.ResultText = Equation.ResultSentence;
}

// ---- Balloon payment and savings -------------------------------------------------------------

namespace {

// The layouts take the addresses of these functions instead of the lists. A call returns its list
// by value, so a caller can change what it gets without touching the shared names.
std::vector<std::string> PaymentFrequencyItems() { return PaymentFrequencyNames; }
std::vector<std::string> CompoundFrequencyItems() { return CompoundFrequencyNames; }
std::vector<std::string> PaymentTimingItems() { return PaymentTimingNames; }
// Savings words the timing choice differently but stores it in the same kind of field, with the
// same ptArrears default. Both lists therefore have to keep their entries in the same order.
std::vector<std::string> DepositTimingItems() { return PeriodEndStartNames; }

// Positions for both the balloon and the savings layout. They follow the order of the calls in
// BalloonLayout, not the storage numbers: the payment is at position 3 but is stored as number 7.
enum BalloonField : std::size_t { bPV, bRate, bPeriodDue, bPmt, bFV, bPYR, bCmpPYR, bPmtMthd, bInterest };

// What the balloon and savings calculators word and number differently on one layout.
struct BalloonPrompts {
    // These are bare pointers that own nothing. Both callers pass string literals, which outlive
    // the static specs built from them.
    const char *PV, *Rate, *PeriodDue, *Pmt, *FV, *PYR, *CmpPYR, *PmtMthd, *Interest;
    TLoanUnknown PVCode, RateCode, PeriodDueCode, PmtCode, FVCode;  // solved codes; ukNone: never solved
    std::vector<std::string> (*TimingItems)();
    struct {
        int PV, Rate, PeriodDue, Pmt, FV, PYR, CmpPYR, PmtMthd;
    } Help;
};

// The balloon calculator's fields, keys and formats, which the savings calculator shares.
template <class R>
TSSSpec<R> BalloonLayout(const char* section, const char* title, const BalloonPrompts& p)
{
    using K = TSSFieldKind;
    // The number after each key is its storage position. The payment and the final amount are
    // added fourth and fifth but stored at 7 and 8, behind the three choices at 4 to 6, so
    // changing the screen order must not renumber the keys.
    TSSSpecBuilder<R> b(section, title);
    b.Add({K::Amount, "PV", p.PV, &R::PV, p.PVCode}, "lPVText", 1, p.Help.PV);
    b.Add({K::Rate, "Rate", p.Rate, &R::Rate, p.RateCode}, "lRateText", 2, p.Help.Rate);
    b.Add({K::Count, "PeriodDue", p.PeriodDue, &R::PeriodDue, p.PeriodDueCode}, "BalloonDueatPaymentNo", 3,
          p.Help.PeriodDue)
        .LabelWidth = 28;
    b.Add({K::Amount, "Pmt", p.Pmt, &R::Pmt, p.PmtCode}, "PeriodicPayment", 7, p.Help.Pmt);
    b.Add({K::Amount, "FV", p.FV, &R::FV, p.FVCode}, "FinalBalloonPayment", 8, p.Help.FV);
    // The payment list has its own numbering, so the monthly code is first turned into an index
    // with PaymentIndexOf. The compounding list below is indexed by the frequency code itself and
    // takes fcMonthly directly.
    b.Choice({K::Choice, "PYR", p.PYR, &R::PYR}, "lPYRText", 4, p.Help.PYR, &PaymentFrequencyItems,
             PaymentIndexOf(fcMonthly), TSSGlobalChoice::PYR);
    b.Choice({K::Choice, "CmpPYR", p.CmpPYR, &R::CmpPYR}, "lCmpPYRText", 5, p.Help.CmpPYR, &CompoundFrequencyItems,
             fcMonthly, TSSGlobalChoice::CmpPYR);
    b.Choice({K::Choice, "PmtMthd", p.PmtMthd, &R::PmtMthd}, "lPmtMthdText", 6, p.Help.PmtMthd, p.TimingItems,
             ptArrears, TSSGlobalChoice::PmtMthd);
    b.Result({K::Amount, "Interest", p.Interest, &R::Interest});
    auto& s = b.Spec;
    // This creates the single default rate entry. Savings later changes DefaultRates[0], so the
    // entry has to exist by the time this function returns.
    s.DefaultRates = {{.Field = bRate}};
    s.DefaultChoiceFields = {bPYR, bCmpPYR, bPmtMthd};
    s.ColumnFontSize = 9;  // these two reports keep 2-inch columns whatever the font
    return s;
}

}  // namespace

TbufSavings::TbufSavings() { Init(); }

const TSSSpec<TcalcSavingsTransferRec>& TbufSavings::Spec() const
{
    // Starts from the shared layout and then changes what differs for savings. The changes are
    // made on a local copy before the static is set, so the balloon calculator's spec is not
    // affected.
    static const TSSSpec<TcalcSavingsTransferRec> spec = [] {
        auto s = BalloonLayout<TcalcSavingsTransferRec>(
            "Savings", N_("Savings Calculator"),
            BalloonPrompts{.PV = N_("&Savings on Hand (can be 0)?:"),
                           .Rate = N_("Annual Interest &Rate or ROI?:"),
                           .PeriodDue = N_("Number of Periods to Save? (#):"),
                           .Pmt = N_("Per&iodic Savings/-Withdrawal Amount?:"),
                           .FV = N_("Your Goal Amount (FV)?:"),
                           .PYR = N_("Savings Frequency?:"),
                           .CmpPYR = N_("Compounding Frequency?:"),
                           .PmtMthd = N_("Deposits Made When?:"),
                           .Interest = N_("Total Interest Earned:"),
                           .PVCode = ukNone,  // the savings on hand are never solved
                           .RateCode = ukRate,
                           .PeriodDueCode = ukNumPayments,
                           .PmtCode = ukPayment,
                           .FVCode = ukBalloonAmount,
                           .TimingItems = &DepositTimingItems,
                           .Help = {.PV = 6850, .Rate = 81, .PeriodDue = 328, .Pmt = 6870, .FV = 6890, .PYR = 16,
                                    .CmpPYR = 13, .PmtMthd = 25}});
        s.LoanDatePrompt = N_("The assumed start date is:");
        s.DefaultRates[0].HelpContext = 271;
        s.Fields[bPmtMthd].DefaultHelpContext = 6910;  // the deposit timing's default
        return s;
    }();
    return spec;
}

// Finds the one input left at zero, solves it from the others and derives the interest from the
// completed set. Savings on hand may be zero without counting as an unknown. The solved value goes
// into a copy of the record, which replaces the original only at the end, so an error does not
// leave half a result on the screen.
void TbufSavings::Calculate()
{
    auto& r = TransferRec;
    // Anything within a cent of zero counts as blank, on either side: 0.005 and -0.005 are both
    // unknown, 0.01 is not. The same limit applies to the rate in percent. The period count is an
    // integer and is compared exactly.
    auto zero = [](long double v) { return std::fabs(v) < 0.01L; };

    int zeros = 0;
    // Cleared first, so that the code from an earlier run does not survive when no input is zero.
    solvedCode_ = ukNone;
    // The loop keeps the code of the last zero it meets. The goal is last, so a zero goal together
    // with another zero leaves ukBalloonAmount here, and the branch after the loop has to replace
    // it.
    const std::pair<bool, TLoanUnknown> tests[] = {
        {zero(r.Rate), ukRate}, {r.PeriodDue == 0, ukNumPayments}, {zero(r.Pmt), ukPayment}, {zero(r.FV), ukBalloonAmount}};
    for (auto [isZero, code] : tests)
        if (isZero) {
            ++zeros;
            solvedCode_ = code;
        }
    // With 10,000 on hand, 60 periods, a rate of 5 and both payment and goal at 0, zeros is 2 and
    // the payment is solved. A zero goal alone makes zeros 1 and is itself the unknown. Three
    // zeros, or two with nothing on hand, go on to the error below.
    if (zeros == 2 && zero(r.FV) && r.PV > 0) {
        // A goal of 0 with savings on hand is a real goal: draw the savings down to nothing.
        solvedCode_ = zero(r.Pmt) ? ukPayment : (r.PeriodDue == 0 ? ukNumPayments : ukRate);
    } else if (zeros >= 2) {
        RaiseLoanError(705);
    } else if (zeros == 0) {
        // With no zero among the four there is nothing to solve, and the switch below would have
        // no case to take.
        RaiseFinanceError(418);
    }

    const auto t = TermsOf(r, Globals());
    const int M = TableEntry(PeriodsPerYearTable, t.PmtFreq);
    // Compounding periods a year: -1 continuous, 0 exact/simple.
    const int N = t.CmpFreq == fcContinuous   ? -1
                  : t.CmpFreq == fcExactSimple ? 0
                                               : TableEntry(PeriodsPerYearTable, t.CmpFreq);
    // The rate branch below turns a periodic rate into an annual one by multiplying by M alone,
    // which holds only if interest compounds as often as payments are made. Monthly deposits with
    // quarterly compounding are therefore refused for these two unknowns, as are the continuous
    // and exact/simple codes, but a payment or a goal can still be solved.
    if ((solvedCode_ == ukNumPayments || solvedCode_ == ukRate) && (N <= 0 || M != N))
        RaiseFinanceError(436);
    // This has to come before the periodic rate, which is divided by M.
    if (M <= 0)
        single_screen::RaiseRangeError();

    TequFinancial fin;
    // The periodic rate as a fraction, from the typed percent.
    const long double i = TequRate::NominalToEffective(M, N, r.Rate / 100.0L) / M;
    // The list index goes straight to the equation as its timing code, so the order of the timing
    // names is part of the calculation and not just wording.
    const int timing = r.PmtMthd.Index;
    TcalcSavingsTransferRec next = r;
    switch (solvedCode_) {
    case ukNumPayments: {
        const std::int32_t n = fin.NumberOfPeriods(timing, r.FV, r.PV, r.Pmt, i);
        // A negative count is treated as no answer and reported, so the range test that follows
        // needs to look only at the upper end.
        if (n < 0) {
            r.PeriodDue = 0;
            RaiseFinanceError(437);
        }
        // The field holds 16 bits. Without this test a count of 40,000 would be stored as -25,536.
        if (n > INT16_MAX)
            single_screen::RaiseRangeError();
        next.PeriodDue = static_cast<int16_t>(n);
        break;
    }
    case ukRate:  // the series' periodic fraction back to an annual percent
        // A solved rate of 0.005 a month gives 0.005 * 12 * 100 = 6 percent.
        next.Rate = static_cast<float>(fin.RateOfSeries(r.PeriodDue, timing, 0.1L, r.FV, r.Pmt, r.PV) * M * 100);
        break;
    case ukPayment: next.Pmt = static_cast<double>(fin.PaymentOfSeries(r.PeriodDue, timing, r.FV, r.PV, i)); break;
    case ukBalloonAmount: next.FV = static_cast<double>(fin.FutureValueOfSeries(r.PeriodDue, timing, i, r.Pmt, r.PV)); break;
    }
    // Interest is what the goal holds beyond the money put in: 1,000 on hand and 12 deposits of
    // 100 that grow to 2,300 earn 2,300 - 1,000 - 1,200 = 100. Withdrawals are negative payments
    // and so are added back. The terms come from next, because one of them has only just been
    // solved.
    next.Interest = next.FV - next.PV - next.PeriodDue * next.Pmt;
    r = std::move(next);
}

// ---- Balloon payment -------------------------------------------------------------------------

TbufBalloonPmt::TbufBalloonPmt() { Init(); }

const TSSSpec<TcalcBallPmtTransferRec>& TbufBalloonPmt::Spec() const
{
    // Here the loan amount can be solved too, so all five codes are set. The period uses
    // ukBalloonPeriod where savings uses ukNumPayments, to match the case that Calculate handles
    // below.
    static const TSSSpec<TcalcBallPmtTransferRec> spec = BalloonLayout<TcalcBallPmtTransferRec>(
        "BalloonPayment", N_("Balloon Payment Calculator"),
        BalloonPrompts{.PV = N_("&Amount of Loan?:"),
                       .Rate = N_("Annual &Rate?:"),
                       .PeriodDue = N_("Ball&oon Due at Period? (#):"),
                       .Pmt = N_("Per&iodic Payment?:"),
                       .FV = N_("Final &Balloon Payment?:"),
                       .PYR = N_("Payme&nt Period?:"),
                       .CmpPYR = N_("Compounding Perio&d?:"),
                       .PmtMthd = N_("Payment &Method?:"),
                       .Interest = N_("Total Interest Paid:"),
                       .PVCode = ukLoanAmount,
                       .RateCode = ukRate,
                       .PeriodDueCode = ukBalloonPeriod,
                       .PmtCode = ukPayment,
                       .FVCode = ukBalloonAmount,
                       .TimingItems = &PaymentTimingItems,
                       .Help = {.PV = 6, .Rate = 81, .PeriodDue = 328, .Pmt = 271, .FV = 86, .PYR = 16, .CmpPYR = 13,
                                .PmtMthd = 25}});
    return spec;
}

// Unlike savings, this leaves it to the equation to find the unknown and then reads UnknownKind.
// Only the solved field and the interest change; the other inputs are stored back as typed.
void TbufBalloonPmt::Calculate()
{
    auto& r = TransferRec;
    TequBalloonPmt eq;
    const auto t = TermsOf(r, Globals());  // the normal method, which the balloon calculator always uses
    eq.Calculate(r.PeriodDue, t.PmtFreq, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq, r.FV, r.Pmt,
                 t.RateFraction, r.PV);
    TcalcBallPmtTransferRec next = r;
    switch (eq.UnknownKind) {
    case ukLoanAmount: next.PV = static_cast<double>(eq.LoanAmount); break;
    case ukRate: next.Rate = static_cast<float>(eq.Rate * 100); break;  // solved as a fraction
    case ukPayment: next.Pmt = static_cast<double>(eq.Payment); break;
    case ukBalloonPeriod:
        // The range is tested before the cast, since a narrowing cast would quietly wrap a period
        // that is too large.
        single_screen::detail::CheckRange(eq.BalloonPeriod, INT16_MIN, INT16_MAX);
        next.PeriodDue = static_cast<int16_t>(eq.BalloonPeriod);
        break;
    case ukBalloonAmount: next.FV = static_cast<double>(eq.BalloonAmount); break;
    default: break;
    }
    next.Interest = static_cast<double>(eq.TotalInterest);
    r = std::move(next);
    // Set last, so a calculation that raises an error leaves both the record and the previous code
    // as they were.
    solvedCode_ = eq.UnknownKind;
}

// ---- Loan -----------------------------------------------------------------------------------

namespace {
std::vector<std::string> AmortizationItems() { return AmortizationMethodNames; }

// Payment period, compounding, timing and amortizing method, stored from key position firstOrder on.
template <class R>
void AddLoanChoices(TSSSpecBuilder<R>& b, int firstOrder)
{
    using K = TSSFieldKind;
    // Takes four storage positions in a row: a firstOrder of 5 uses 5 to 8. The four fields also
    // land next to each other in the list, so a calculator's enum has to name them in this same
    // order, starting where it makes this call.
    b.Choice({K::Choice, "PYR", N_("Payme&nt Period?:"), &R::PYR}, "lPYRText", firstOrder, 16, &PaymentFrequencyItems,
             PaymentIndexOf(fcMonthly), TSSGlobalChoice::PYR);
    b.Choice({K::Choice, "CmpPYR", N_("Compounding Perio&d?:"), &R::CmpPYR}, "lCmpPYRText", firstOrder + 1, 13,
             &CompoundFrequencyItems, fcMonthly, TSSGlobalChoice::CmpPYR);
    b.Choice({K::Choice, "PmtMthd", N_("Payment &Method?:"), &R::PmtMthd}, "lPmtMthdText", firstOrder + 2, 25,
             &PaymentTimingItems, ptArrears, TSSGlobalChoice::PmtMthd);
    b.Choice({K::Choice, "AmortMthd", N_("Amorti&zing Method?:"), &R::AmortMthd}, "lAmortMthdText", firstOrder + 3, 12,
             &AmortizationItems, amNormal, TSSGlobalChoice::AmortMthd);
}

// The loan amount, total periods and rate that open the loan calculators, keys 1-3; solved: whether the
// calculator solves for them.
enum LoanTermsField : std::size_t { tPV, tNumPmts, tRate, tNext };

// Has to be the first call to add fields, because the default rate is tied to position tRate,
// which is 2. It also replaces the whole list of default rates, so further entries have to be
// added after it.
template <class R>
void AddLoanTerms(TSSSpecBuilder<R>& b, bool solved)
{
    using K = TSSFieldKind;
    // Without solving, the three fields get ukNone but keep the same prompts, keys and help
    // numbers.
    auto code = [solved](TLoanUnknown u) { return solved ? u : ukNone; };
    b.Add({K::Amount, "PV", N_("&Amount of Loan?:"), &R::PV, code(ukLoanAmount)}, "lPVText", 1, 6);
    b.Add({K::Count, "NumPmts", N_("&Total Periods? (#):"), &R::NumPmts, code(ukNumPayments)}, "lNumPmtsText", 2, 97);
    b.Add({K::Rate, "Rate", N_("Annual &Rate?:"), &R::Rate, code(ukRate)}, "lRateText", 3, 81);
    b.Spec.DefaultRates = {{.Field = tRate}};
}

// The positions of the three calculators that open with the loan terms.
enum LoanField : std::size_t { lnPmt = tNext, lnPYR, lnCmpPYR, lnPmtMthd, lnAmortMthd, lnInterest };
// Counting goes on from tNext, which is 3, so the first field added after the loan terms has
// position 3 and the payment period position 4.
enum RemBalField : std::size_t { rbBalAfter = tNext, rbPYR, rbCmpPYR, rbPmtMthd, rbAmortMthd, rbFV, rbPmt };
enum AccPmtField : std::size_t {
    apIncAfter = tNext, apExtraPd, apPYR, apCmpPYR, apPmtMthd, apAmortMthd, apNewNumPmts, apIntSaved
};

// The opening lines of the calculators nothing is solved in, which ask for no unknown.
template <class R>
TSSSpecBuilder<R> UnsolvedLoanLayout(const char* section, const char* title)
{
    // Returns the builder and not the finished spec, so that the caller can go on adding its own
    // fields behind the loan terms.
    TSSSpecBuilder<R> b(section, title);
    AddLoanTerms(b, false);
    b.Spec.HelpTextPrompt = "";
    return b;
}
}  // namespace

TbufLoan::TbufLoan() { Init(); }

const TSSSpec<TcalcLoanTransferRec>& TbufLoan::Spec() const
{
    using R = TcalcLoanTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("LoanCalc", N_("Loan Calculator"));
        // Passing true gives the first three fields their codes. With the payment's own code on
        // the next line, the calculator has four possible unknowns, the same four that Calculate
        // stores.
        AddLoanTerms(b, true);
        b.Add({K::Amount, "Pmt", N_("Per&iodic Payment?:"), &R::Pmt, ukPayment}, "PeriodicPayment", 4, 11);
        AddLoanChoices(b, 5);
        b.Result({K::Amount, "Interest", N_("Interest For Term:"), &R::Interest});
        b.Spec.DefaultChoiceFields = {lnPYR, lnCmpPYR, lnPmtMthd, lnAmortMthd};
        b.Spec.CopyResults = true;
        return b.Spec;
    }();
    return spec;
}

// The equation works out which value is missing and keeps its answers in the Equation member, from
// which the getters read them. They are therefore read only after CalculateOnDate, and the range
// check runs before anything reaches the record.
void TbufLoan::Calculate()
{
    auto& r = TransferRec;
    const auto t = TermsOf(r, Globals());
    Equation.CalculateOnDate(r.NumPmts, t.PmtFreq, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq,
                             t.RateFraction, r.Pmt, r.PV);
    TcalcLoanTransferRec next = r;
    switch (Equation.UnknownKind) {
    case ukLoanAmount: next.PV = Equation.GetLoanAmount(); break;
    case ukNumPayments:
        single_screen::detail::CheckRange(Equation.GetNumberOfPayments(), INT16_MIN, INT16_MAX);
        next.NumPmts = static_cast<int16_t>(Equation.GetNumberOfPayments());
        break;
    // The rate goes in as a fraction but comes back as a percent: a solved 6 percent arrives here
    // as 6, where the balloon equation gives 0.06 and needs the factor of 100.
    case ukRate: next.Rate = static_cast<float>(Equation.Rate); break;  // the loan equation answers in percent
    case ukPayment: next.Pmt = Equation.GetPayment(); break;
    default: break;
    }
    next.Interest = Equation.GetTotalInterest();
    r = std::move(next);
    solvedCode_ = Equation.UnknownKind;
}

// ---- Remaining balance -----------------------------------------------------------------------

TbufRemainingBalance::TbufRemainingBalance() { Init(); }

const TSSSpec<TcalcRemBalTransferRec>& TbufRemainingBalance::Spec() const
{
    using R = TcalcRemBalTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        auto b = UnsolvedLoanLayout<R>("RemainBalCalc", N_("Remaining Balance Calculator"));
        b.Add({K::Count, "BalAfter", N_("&Balance AFTER Payment? (#):"), &R::BalAfter}, "lBalAfterText", 4, 34)
            .LabelWidth = 28;
        AddLoanChoices(b, 5);
        b.Result({K::Amount, "FV", N_("Remaining Balance:"), &R::FV});
        // The payment is an output here: the equation works it out on the way to the balance, so
        // the line is a result with no storage key.
        b.Result({K::Amount, "Pmt", N_("Per&iodic Payment?:"), &R::Pmt});
        b.Spec.DefaultChoiceFields = {rbPYR, rbCmpPYR, rbPmtMthd, rbAmortMthd};
        b.Spec.LoanDatePrompt = "";
        b.Spec.CopyResults = true;
        return b.Spec;
    }();
    return spec;
}

// Nothing typed is solved for, so solvedCode_ is left alone and the two results go straight into
// the record once the equation has finished.
void TbufRemainingBalance::Calculate()
{
    auto& r = TransferRec;
    const auto t = TermsOf(r, Globals());
    // The payment is always the unknown here, so a missing input is named rather than counted as a second
    // unknown.
    if (std::fabs(r.PV) < 0.01L)
        RaiseFinanceError(405);
    // The order of these tests decides which message appears when several inputs are missing:
    // amount, number of periods, rate, then payment number.
    if (r.NumPmts == 0)
        RaiseFinanceError(404);
    // A zero rate is accepted only with the no-interest method, where it is a real input and not a
    // blank.
    if (std::fabs(r.Rate) < 0.0001 && t.Method != amNoInterest)
        RaiseFinanceError(407);
    if (r.BalAfter < 1)
        RaiseFinanceError(414);
    // The payment number comes before the total number of periods, and the rate is passed in
    // percent, unlike the fraction that the loan and balloon equations take.
    Equation.Calculate(r.BalAfter, r.NumPmts, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq, t.PmtFreq,
                       t.RatePercent, r.PV);
    r.FV = Equation.RemainingBalance;
    r.Pmt = Equation.Payment;
}

// ---- Bridge loan -----------------------------------------------------------------------------

namespace {
// Positions in the order in which Spec adds the fields. The screen order and the two default rates
// refer to fields through these names, so the enum and the calls have to change together.
enum SecMorField : std::size_t { smPP, smCA, smFM, smFT, smFIR, smSIR, smFP, smSP, smBP, smSM };
}

TbufSecondMortgage::TbufSecondMortgage() { Init(); }

const TSSSpec<TcalcSecMorTransferRec>& TbufSecondMortgage::Spec() const
{
    using R = TcalcSecMorTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("SecMortgageCalc", N_("Bridge Loan Calculator"));
        b.Add({K::Amount, "PP", N_("Pu&rchase Price?:"), &R::PP}, "lPPText", 1, 246);
        b.Add({K::Amount, "CA", N_("Cash A&vailable?:"), &R::CA}, "lCAText", 2, 162);
        b.Add({K::Amount, "FM", N_("First &Mortgage?:"), &R::FM}, "lFMText", 3, 247);
        b.Add({K::Count, "FT", N_("Firs&t Term? (Months) (#):"), &R::FT}, "lFTText", 4, 249);
        b.Add({K::Rate, "FIR", N_("First &Interest Rate?:"), &R::FIR}, "lFIRText", 5, 248);
        b.Add({K::Rate, "SIR", N_("&Second Interest Rate?:"), &R::SIR}, "lSIRText", 6, 250);
        b.Result({K::Amount, "FP", N_("First Payment:"), &R::FP});
        b.Result({K::Amount, "SP", N_("Second Payment:"), &R::SP});
        b.Result({K::Amount, "BP", N_("Both Payments Total:"), &R::BP});
        b.Result({K::Amount, "SM", N_("Second Mortgage: "), &R::SM}, 251);
        auto& s = b.Spec;
        // Labels 35 wide throughout, and the rates keep 4 decimals on the clipboard too.
        for (auto& f : s.Fields) {
            // The formats are chosen by kind, and whatever is neither an amount nor a rate gets
            // the integer format. A text field added to this calculator would need a case of its
            // own.
            f.LabelWidth = 35;
            const bool amount = f.Kind == K::Amount, rate = f.Kind == K::Rate;
            // A rate is printed 15 wide plus a one-character suffix, which makes 16, so its column
            // lines up with the amounts and counts.
            f.CopyFormat = amount ? "%-35s %16.2m\r\n" : rate ? "%-35s %15.4n%1s\r\n" : "%-35s %16d\r\n";
            f.PrintFormat = amount ? "\t%-35s\t%16.2m" : rate ? "\t%-35s\t%15.4n%1s" : "\t%-35s\t%16d";
        }
        // The window shows the first rate above the term, which the copied lines put first.
        s.ScreenOrder = {smPP, smCA, smFM, smFIR, smFT, smSIR, smFP, smSP, smBP, smSM};
        // Two rates need two defaults, each with its own name, key and global setting, so that
        // changing one does not overwrite the other.
        s.DefaultRates = {{.Field = smFIR,
                           .Name = "DefaultFIR",
                           .Prompt = N_("First &Interest Rate?:"),
                           .Key = "DefaultlDefaultFIRText",
                           .Global = TSSGlobalRate::FirstRate,
                           .HelpContext = 248},
                          {.Field = smSIR,
                           .Name = "DefaultSIR",
                           .Prompt = N_("&Second Interest Rate?:"),
                           .Key = "DefaultlDefaultSIRText",
                           .Global = TSSGlobalRate::SecondRate,
                           .HelpContext = 250}};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

void TbufSecondMortgage::Calculate()
{
    auto& r = TransferRec;
    // The equation hands its four results back through these arguments, so they are long double
    // locals that start from the record and are copied back after the call. An error in the
    // equation thus leaves the record's figures alone.
    long double fp = r.FP, sm = r.SM, bp = r.BP, sp = r.SP;
    const double secondPercent = r.SIR, firstPercent = r.FIR;  // the equation takes both rates in percent
    // Mind the order: the second rate comes before the first, and the results run fp, sm, bp, sp,
    // which is not the order of the fields.
    Equation.Calculate(r.FT, fp, sm, bp, sp, secondPercent, firstPercent, r.FM, r.CA, r.PP);
    r.FP = fp;
    r.SM = sm;
    r.BP = bp;
    r.SP = sp;
}

// ---- Automobile and mortgage loans -----------------------------------------------------------

namespace {

// Both calculators' positions: the price and the down payment as the user gives it (the automobile's
// amount, the mortgage's percentage), the loan terms, the choices, the totals and the down payment's other
// form, a result.
enum PriceLessDownField : std::size_t {
    // The first two positions come from the lines the caller passes in, and pdLast, at 12, is the
    // line appended at the end.
    pdPrice, pdDown, pdLoanAmount, pdNumPeriods, pdRate, pdPmt, pdPYR, pdCmpPYR, pdPmtMthd, pdAmortMthd, pdInterest,
    pdTotal, pdLast
};

// Both calculators' lines: price and down payment (amount or percentage, in either order), the loan
// terms, the four choices and the totals. The 27-character total label keeps its amount in the column.
template <class R>
TSSSpec<R> PriceLessDownLayout(const char* section, const char* title,
                               const std::vector<TSSField<R>>& downPaymentLines, const TSSField<R>& lastLine)
{
    using K = TSSFieldKind;
    TSSSpecBuilder<R> b(section, title);
    auto& s = b.Spec;
    // This assignment replaces the whole list, so it has to come before the first Add. The caller
    // must pass exactly two lines: with three, pdRate at position 4 would point to the number of
    // payments.
    s.Fields = downPaymentLines;
    b.Add({K::Amount, "LoanAmount", N_("Amount of &Loan?:"), &R::LoanAmount}, "LoanAmountValue", 4, 6);
    b.Add({K::Count, "NumPeriods", N_("Number of Payments?:"), &R::NumPeriods}, "ScheduledPeriodValue", 5, 10)
        .PrintFormat = "\t%-24s\t%15d";
    b.Add({K::Rate, "Rate", N_("Annual Interest &Rate?:"), &R::Rate}, "lRateText", 3, 81);
    b.Add({K::Amount, "Pmt", N_("Periodic Pa&yment?:"), &R::Pmt}, "PmtValue", 6, 11);
    // The choices take storage positions 10 to 13. Number 9 is left free for the down payment
    // percentage, which both calculators pass in with that number.
    AddLoanChoices(b, 10);
    // The totals are results that the last calculation keeps too.
    b.Add({K::Amount, "Interest", N_("Total Interest:"), &R::Interest}, "InterestValue", 7, 0).Result = true;
    auto& total = b.Add({K::Amount, "TotalPrincipalInterest", N_("Total Principal && Interest:"),
                         &R::TotalPrincipalInterest},
                        "TotalPrincipalInterestValue", 8, 0);
    total.Result = true;
    // The longer label is made up for by a narrower number: 27 + 1 + 13 = 41 characters, the same
    // as 24 + 1 + 16 for a rate line.
    total.CopyFormat = "%-24s %13.2m\r\n";
    total.PrintFormat = "\t%-24s\t%13.2m";
    // The reference total points into this list, and growing the list may move its elements, so
    // the total's settings are finished before this line.
    s.Fields.push_back(lastLine);
    // Runs after the last line is in, so that the automobile's down payment percentage gets four
    // decimals as well as the annual rate.
    for (auto& f : s.Fields)
        if (f.Kind == K::Rate) {
            f.CopyFormat = "%-24s %15.4n%1s\r\n";
            f.PrintFormat = "\t%-24s\t%15.4n%1s";
        }
    s.DefaultRates = {{.Field = pdRate}};
    s.DefaultChoiceFields = {pdPYR, pdCmpPYR, pdPmtMthd, pdAmortMthd};
    s.CopyResults = true;
    return s;
}

template <class R>
TSSField<R> Line(TSSFieldKind kind, const char* name, const char* prompt, long double R::*member, const char* key,
                 int order, int help, bool result)
{
    // Builds a field without the builder, since the layout needs these lines before its builder
    // exists. The member type limits it to long double fields.
    TSSField<R> f{kind, name, prompt, member};
    f.Key = key;
    f.KeyOrder = order;
    f.HelpContext = help;
    f.Result = result;
    return f;
}

// A down payment beyond the price would leave nothing to finance: the equation would zero it quietly.
void RefuseDownPaymentAbovePrice()
{
    RaiseLoanError(790);
}

// How an equation gives a solved rate back.
enum class SolvedRateIn { Percent, Fraction };

// What both calculators copy back: the solved value by its code, then the loan the equation settled.
template <class R, class E>
void StoreLoanResults(R& r, const E& eq, SolvedRateIn unit)
{
    // A loan amount needs no case of its own, because the equation's amount is copied below
    // whatever the unknown was. That also brings back an amount worked out from the price and the
    // down payment.
    switch (eq.UnknownKind) {
    case ukNumPayments: r.NumPeriods = eq.NumberOfPayments; break;
    // The unit depends on the equation: 6 in percent is stored as it is, while 0.06 as a fraction
    // becomes 6.
    case ukRate: r.Rate = static_cast<float>(eq.Rate * (unit == SolvedRateIn::Fraction ? 100 : 1)); break;
    case ukPayment: r.Pmt = eq.Payment; break;
    default: break;
    }
    r.Interest = eq.TotalInterest;
    r.LoanAmount = eq.LoanAmount;
}

}  // namespace

TbufAutomobileLoan::TbufAutomobileLoan() { Init(); }

const TSSSpec<TcalcAutomobileLoanTransferRec>& TbufAutomobileLoan::Spec() const
{
    using R = TcalcAutomobileLoanTransferRec;
    using K = TSSFieldKind;
    // The amount is typed and the percentage is the result. Each keeps its storage number, 2 and
    // 9, in both calculators, although the mortgage swaps their roles.
    static const TSSSpec<R> spec = PriceLessDownLayout<R>(
        "AutoMobile", N_("Automobile Loan Calculator - Cash Down"),
        {Line<R>(K::Amount, "CarPrice", N_("&Price of Car?:"), &R::CarPrice, "CarPriceValue", 1, 6230, false),
         Line<R>(K::Amount, "DownPayment", N_("Do&wn Payment Amount?:"), &R::DownPayment, "DownPaymentValue", 2, 6250,
                 false)},
        Line<R>(K::Rate, "DownPaymentPercentage", N_("Down Payment Percent:"), &R::DownPaymentPercentage,
                "DownPaymentPercentageValue", 9, 0, true));
    return spec;
}

void TbufAutomobileLoan::Calculate()
{
    auto& r = TransferRec;
    // Tested only when a price was given. A down payment of 25,000 on a price of 20,000 is
    // refused, while one equal to the price passes.
    if (r.CarPrice > 0 && r.DownPayment > r.CarPrice)
        RefuseDownPaymentAbovePrice();
    const auto t = TermsOf(r, Globals());
    Equation.Calculate(r.NumPeriods, t.PmtFreq, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq,
                       t.RateFraction, r.Pmt, r.LoanAmount, r.DownPayment, r.CarPrice);
    TcalcAutomobileLoanTransferRec next = r;
    // The equation takes the rate as a fraction but answers in percent, so the stored rate must
    // not be multiplied again.
    StoreLoanResults(next, Equation, SolvedRateIn::Percent);
    next.DownPayment = Equation.DownPayment;
    next.CarPrice = Equation.Price;
    next.TotalPrincipalInterest = Equation.LoanAmount + Equation.TotalInterest;
    // With neither a price nor a down payment (a plain loan) the equation gives 0, not 0/0.
    next.DownPaymentPercentage = Equation.DownPaymentPercent;
    r = std::move(next);
    solvedCode_ = Equation.UnknownKind;
}

TbufMortgageLoan::TbufMortgageLoan() { Init(); }

const TSSSpec<TcalcMortgageLoanTransferRec>& TbufMortgageLoan::Spec() const
{
    using R = TcalcMortgageLoanTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = PriceLessDownLayout<R>(
        "Mortgage", N_("Mortgage Loan Calculator - Percent Down"),
        {Line<R>(K::Amount, "Price", N_("&Price of Real Estate?:"), &R::Price, "PriceValue", 1, 6290, false),
         Line<R>(K::Rate, "DownPaymentPercentage", N_("Down Payment Percent:"), &R::DownPaymentPercentage,
                 "DownPaymentPercentageValue", 9, 6270, false)},
        Line<R>(K::Amount, "DownPayment", N_("Do&wn Payment Amount?:"), &R::DownPayment, "DownPaymentValue", 2, 6250,
                true));
    return spec;
}

void TbufMortgageLoan::Calculate()
{
    auto& r = TransferRec;
    // More than 100 percent down is the same case as an amount above the price, so it ends in the
    // same error.
    if (r.Price > 0 && r.DownPaymentPercentage > 100)
        RefuseDownPaymentAbovePrice();
    const auto t = TermsOf(r, Globals());
    // 20 percent goes in as 0.2, and the factor of 100 below turns the equation's fraction back
    // into 20 for the record.
    const auto downFraction = static_cast<double>(r.DownPaymentPercentage / 100);  // the equation takes a fraction
    Equation.Calculate(r.NumPeriods, t.PmtFreq, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq,
                       t.RateFraction, r.Pmt, r.LoanAmount, downFraction, static_cast<double>(r.Price));
    TcalcMortgageLoanTransferRec next = r;
    // This equation gives its solved rate as a fraction, unlike the automobile's. The wrong unit
    // here would put the rate out by a factor of 100.
    StoreLoanResults(next, Equation, SolvedRateIn::Fraction);
    next.Price = Equation.Price;
    next.DownPaymentPercentage = Equation.DownPercent * 100.0L;
    // The total of the schedule's own figures, to the cent: a 32-bit interest would lose it.
    next.TotalPrincipalInterest = Equation.LoanAmount + Equation.TotalInterest;
    next.DownPayment = Equation.DownPayment;
    r = std::move(next);
    solvedCode_ = Equation.UnknownKind;
}

// ---- Accelerated payment ---------------------------------------------------------------------

TbufAcceleratedPmt::TbufAcceleratedPmt() { Init(); }

const TSSSpec<TcalcAccPmtTransferRec>& TbufAcceleratedPmt::Spec() const
{
    using R = TcalcAccPmtTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        auto b = UnsolvedLoanLayout<R>("AccelPayment", N_("Accelerated Payment  Calculator"));
        b.Add({K::Count, "IncAfter", N_("Increa&se Starts at Period? (#):"), &R::IncAfter}, "lIncAfterText", 4, 395)
            .CopyFormat = "%-24s %9d\r\n";
        b.Add({K::Amount, "ExtraPd", N_("E&xtra Amount Paid?:"), &R::ExtraPd}, "lExtraPdText", 5, 57);
        // The two extra inputs use storage positions 4 and 5, so the choices start at 6 here and
        // not at 5 as in the loan and remaining balance calculators.
        AddLoanChoices(b, 6);
        b.Result({K::Count, "NewNumPmts", N_("Periods To Pay Off:"), &R::NewNumPmts});
        b.Result({K::Amount, "IntSaved", N_("Total Interest Saved:"), &R::IntSaved});
        b.Spec.DefaultChoiceFields = {apPYR, apCmpPYR, apPmtMthd, apAmortMthd};
        return b.Spec;
    }();
    return spec;
}

// Both results are written directly to the record. The range check stands before the first write,
// so a count that does not fit leaves the earlier results in place.
void TbufAcceleratedPmt::Calculate()
{
    auto& r = TransferRec;
    const auto t = TermsOf(r, Globals());
    // The total number of periods comes before the period where the increase starts, and the rate
    // is passed in percent.
    Equation.Calculate(r.NumPmts, r.IncAfter, t.YearLength, t.LoanDate, t.Method, t.InAdvance, t.CmpFreq, t.PmtFreq,
                       r.ExtraPd, t.RatePercent, r.PV);
    single_screen::detail::CheckRange(Equation.NewNumberOfPayments, INT16_MIN, INT16_MAX);
    r.NewNumPmts = static_cast<int16_t>(Equation.NewNumberOfPayments);
    r.IntSaved = Equation.InterestSaved;
}
