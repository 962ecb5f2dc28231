// The cash-flow document: solving the one unknown, balances, disclosure figures, line operations,
// event names, report lines and columns, fiscal tags and settings. Figures come from spreadsheet
// functions (PMT, RATE, NPER, FV, CUMIPMT) or textbook examples, named beside each test.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "cashflow/qledger_buffer.h"
#include "core/date_math.h"
#include "tests/support/civil_date.h"
#include "tests/support/qledger_documents.h"
#include "tests/support/raised_code.h"

namespace {

using qledger_test::AddLine;

// The amount has to be 0 as well as flagged: a line with Unknown = -1 but a real amount and count
// is not solved (see EdgeCasesOfTheUnknownKind). The caller passes the line AddLine or
// EightPercentLoan returned, so the edit lands in the document.
void MarkAmountUnknown(TBufferInputClass& line) {
    line.Amount = 0;
    line.AmountText = kUnknownText;
    line.Unknown = -1;
}

// A count of -1 is what tells an unknown count from an unknown amount, since both set the same
// Unknown flag. The amount stays as entered, because the solver needs it to find how many payments
// fit.
void MarkCountUnknown(TBufferInputClass& line) {
    line.Count = -1;
    line.CountText = kUnknownText;
    line.Unknown = -1;
}

// A document on a 365-day year with the given compounding and nominal rate.
void Prepare(TbufQLedger& doc, double ratePercent, uint8_t compounding = 6, uint8_t method = 0) {
    doc.YearLength = 2;
    // The method codes used below are 0 for normal interest, 1 for the U.S. Rule, 2 for Canadian
    // and 3 for the Rule of 78.
    doc.ComputeMethod = method;
    doc.DefaultCompounding = doc.Compounding = compounding;
    doc.CompoundingChoice = compounding;
    doc.SetAnnualRate(ratePercent);
}

using qledger_test::EightPercentLoan;

// Rounds to whole cents so the vectors can be compared with == against literals: a third 10 % step
// comes out as 133.10000000000002 in binary and becomes 133.1 again. `from` counts from 0, unlike
// GetLine, so passing 1 leaves out the loan line.
std::vector<double> Amounts(const TBufferInputsList& lines, int from = 0) {
    std::vector<double> out;
    for (int i = from; i < lines.Count(); ++i) out.push_back(std::round(lines.At(i)->Amount * 100) / 100);
    return out;
}

// ---- the one unknown ----

TEST(QLedgerSolve, PaymentRateAndCountOfTheEightPercentLoan) {
    {  // PMT(8%/12, 36, -10000) = 313.3637
        TbufQLedger doc;
        MarkAmountUnknown(EightPercentLoan(doc, 0));
        EXPECT_NEAR(doc.CalculateUnknown(), 313.36, 0.005);
        // UnknownKind reports what was solved: 3 for an amount, 2 for a count, 4 for the rate of a
        // rate change, and -1 when the flagged line held nothing to solve.
        EXPECT_EQ(doc.UnknownKind, 3);
        EXPECT_NEAR(doc.GetLine(2)->Amount, 313.36, 0.005);
    }
    {  // 12 x RATE(36, -313.36, 10000) = 7.99921 %
        TbufQLedger doc;
        EightPercentLoan(doc, 313.36);
        // The document's own rate is flagged on the document, not on a line. The answer falls just
        // short of 8 because 313.36 is 0.37 cent below the exact payment of 313.3637.
        doc.RateUnknown = true;
        const double rate = doc.CalculateUnknown();
        EXPECT_NEAR(rate, 7.99921, 0.00002);
        EXPECT_NEAR(doc.AnnualRate, 7.99921, 0.00002);  // percent in the document, not a fraction
        EXPECT_NEAR(doc.CompoundingPeriodRate, rate / 12, 1e-9);
        // CompoundingPeriodRate is a twelfth of the annual rate, and the effective rate compounds
        // it twelve times: 7.99921 % a year gives about 8.299 %. Both have to follow the solved
        // rate, not the 8 % the loan was set up with.
        EXPECT_NEAR(doc.EffectiveRate, (std::pow(1 + rate / 1200, 12) - 1) * 100, 1e-9);
        // Solving uses up the flag. If it stayed set, the next calculation would look for the rate
        // again instead of using it.
        EXPECT_FALSE(doc.RateUnknown);
    }
    {  // NPER(8%/12, -313.36, 10000) = 36.0005
        TbufQLedger doc;
        MarkCountUnknown(EightPercentLoan(doc, 313.36));
        // The exact term is 36.0005, yet the result must equal 36 with no tolerance, because a
        // count is returned as a whole number of payments.
        EXPECT_EQ(doc.CalculateUnknown(), 36);
        EXPECT_EQ(doc.UnknownKind, 2);
    }
}

TEST(QLedgerSolve, CanadianAndRuleOf78Payments) {
    {  // PMT(1.03^(1/6) - 1, 300, -100000) = 639.81
        TbufQLedger doc;
        Prepare(doc, 6, 6, 2);
        // The expected payment rests on 6 % compounded twice a year: 3 % a half-year, spread over
        // six months as 1.03^(1/6) - 1. Plain monthly compounding at 0.5 % would give 644.30, so
        // the assertion tells the two methods apart.
        doc.CanadianBasis = 10;
        AddLine(doc, 8, Date(2026, 1, 1), 100000, 1);
        MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 300));
        EXPECT_NEAR(doc.CalculateUnknown(), 639.81, 0.005);
    }
    {  // PMT(1 %, 12, -1000) = 88.85; finance charge 66.20 split by 12/78 ... 1/78
        TbufQLedger doc;
        Prepare(doc, 12, 6, 3);
        AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
        MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 12));
        EXPECT_NEAR(doc.CalculateUnknown(), 88.85, 0.005);
        std::vector<long double> interest;
        // The loan's own transaction has no payment, so the filter leaves the twelve payment rows
        // in date order.
        for (int i = 0; i < doc.Transactions.Count(); ++i)
            if (doc.Transactions[i]->Payment > 0) interest.push_back(doc.Transactions[i]->InterestAccrued);
        // This must be an ASSERT: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(interest.size(), 12u);
        // The finance charge is 12 x 88.85 - 1,000 = 66.20. The first month earns 66.20 x 12/78 =
        // 10.18 and the last 66.20 x 1/78 = 0.85.
        EXPECT_NEAR(interest.front(), 10.18, 0.005);
        EXPECT_NEAR(interest.back(), 0.85, 0.005);
    }
}

// Textbook U.S. Rule example: 1,000 at 12 % exact days (365), 5 paid after 30 days leaves 4.86 of interest
// unpaid; 20 paid after 60 days pays it and 5.28 of principal.
TEST(QLedgerSolve, UsRuleKeepsUnpaidInterestApartNormalAddsIt) {
    // Both methods leave 9.86 - 5 = 4.86 unpaid after the first 30 days. The U.S. Rule charges the
    // next 30 days on 1,000 alone: 9.86 + 4.86 = 14.72, so 20 pays 5.28 of principal and 994.72
    // remains. The normal method charges them on 1,004.86: 9.91 of interest makes 1,014.77, less
    // 20 is 994.77.
    struct Case {
        uint8_t method;
        double balance;
    } cases[] = {{1, 994.72}, {0, 994.77}};
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 12, 12, c.method);
        AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
        AddLine(doc, 9, Date(2026, 1, 31), 5, 1);
        AddLine(doc, 9, Date(2026, 3, 2), 20, 1);
        // With the open-balance rounding the final payment stays the 20 entered and what is owed
        // remains as a balance, which is what the checks below read.
        doc.RoundingMethod = roOpenBalance;
        ASSERT_TRUE(doc.TryCalculate()) << int(c.method);
        const TTransactionClass& last = *doc.Transactions[doc.Transactions.Count() - 1];
        // The U.S. Rule keeps unpaid interest out of the principal, so its figure is in
        // PrincipalBalance. The normal method adds the interest in, and Balance holds the whole.
        const long double principal = c.method == 1 ? last.PrincipalBalance : last.Balance;
        EXPECT_EQ(last.Payment, 20);
        EXPECT_NEAR(principal, c.balance, 0.005) << int(c.method);
        if (c.method == 1) {
            // Index 0 is the loan, so index 1 is the payment of 5 that did not cover its interest.
            EXPECT_NEAR(doc.Transactions[1]->UnpaidInterest, 4.86, 0.005);
        }
    }
}

TEST(QLedgerSolve, EdgeCasesOfTheUnknownKind) {
    {  // one line: nothing to solve, nothing changed
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        // A return value of 0 covers several outcomes here: too few lines, nothing to solve and a
        // refused calculation. Callers that must tell them apart need to look at other state, such
        // as UnknownKind or the lines.
        EXPECT_EQ(doc.CalculateUnknown(), 0);
        EXPECT_EQ(doc.LineCount(), 1);
        EXPECT_EQ(doc.GetLine(1)->Amount, 10000);
    }
    {  // marked Unknown but neither 0 nor an Unknown count: it calculates, the result is 0
        TbufQLedger doc;
        TBufferInputClass& payments = EightPercentLoan(doc, 313.36);
        payments.Unknown = -1;
        EXPECT_EQ(doc.CalculateUnknown(), 0);
        EXPECT_EQ(doc.UnknownKind, -1);
    }
    {  // the engine refuses: the lines come back as entered
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 12));
        MarkAmountUnknown(AddLine(doc, 9, Date(2027, 2, 1), 0, 12));
        // Two unknown amounts and an unknown rate make three unknowns, which the engine cannot
        // solve. CalculateUnknown then returns 0 instead of letting the error out, and puts back
        // lines it may have sorted or split.
        doc.RateUnknown = true;
        EXPECT_EQ(doc.CalculateUnknown(), 0);
        ASSERT_EQ(doc.LineCount(), 3);
        EXPECT_EQ(doc.GetLine(2)->AmountText, kUnknownText);
    }
}

TEST(QLedgerSolve, OutOfOrderLinesAreSortedBeforeTheCalculation) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 24));
    // The series runs from February 2026 to January 2028, so this payment falls within it. The
    // sort has to split the series around June to put the lines in order.
    AddLine(doc, 9, Date(2026, 6, 1), 100, 1);  // inside the series above
    doc.CalculateUnknown();
    // GetLine counts from 1, and the loop stops one short of LineCount because each pass also
    // reads line i + 1.
    for (int i = 1; i < doc.LineCount(); ++i) {
        const TBufferInputClass& a = *doc.GetLine(i);
        const TBufferInputClass& b = *doc.GetLine(i + 1);
        EXPECT_LE(a.Date, b.Date);
        // Comparing start dates alone would pass even if the series were left whole. The end date
        // check proves that no line runs on past the start of the next one.
        EXPECT_LE(a.EndDate, b.Date);
    }
}

TEST(QLedgerSolve, RateChangeRatesStayInPercentAndRestoreGivesUnknownsBack) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 12));
    // For a line of kind 4 the Amount field holds the new rate in percent, not money.
    TBufferInputClass& change = AddLine(doc, 4, Date(2027, 1, 15), 7.5, 1);
    change.RateCompounding = 6;
    AddLine(doc, 9, Date(2027, 2, 1), 313.36, 24);
    doc.CalculateUnknown();
    const TBufferInputClass* rate = nullptr;
    // The line is found by its kind, not its number, since a calculation may sort or split lines
    // and so move it.
    for (int i = 1; i <= doc.LineCount(); ++i)
        if (doc.GetLine(i)->KindCode == 4) rate = doc.GetLine(i);
    ASSERT_TRUE(rate);
    // The percent must come back unchanged both as a number and as text. A conversion to a
    // fraction for the engine that was not undone would leave 0.075 here.
    EXPECT_DOUBLE_EQ(rate->Amount, 7.5);
    EXPECT_EQ(rate->AmountText, "7.5");

    // RestoreUnknowns puts the Unknown marks back after a solve, so the same question can be asked
    // again with other figures. The count of 12 has to survive, because only the amount was
    // unknown.
    doc.RestoreUnknowns();
    ASSERT_EQ(doc.LineCount(), 4);
    EXPECT_EQ(doc.GetLine(2)->AmountText, kUnknownText);
    EXPECT_EQ(doc.GetLine(2)->Count, 12);
}

// The rate of a rate change that keeps 313.36 paying off 10,000 over 36 months is the 8 % itself.
TEST(QLedgerSolve, RateOfARateChangeInPercent) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 313.36, 12);
    TBufferInputClass& change = AddLine(doc, 4, Date(2027, 1, 15), 0, 1);
    change.AmountText = kUnknownText;
    // An unknown rate on a rate change line has its own flag, RateUnknown, separate from the
    // Unknown flag that amounts and counts use. The document's RateUnknown stays false, as its 8 %
    // is known.
    change.RateUnknown = -1;
    change.RateCompounding = 6;
    AddLine(doc, 9, Date(2027, 2, 1), 313.36, 24);
    doc.UnknownCodes.clear();
    const double rate = doc.CalculateUnknown();
    EXPECT_EQ(doc.UnknownKind, 4);
    EXPECT_NEAR(rate, 8.0, 0.05);  // the 0.36 cent short of the exact payment lowers it a little
    EXPECT_NEAR(doc.GetLine(3)->Amount, rate, 1e-9);  // percent in the line too
    EXPECT_EQ(doc.UnknownCodes[2], "13");
    doc.RestoreUnknowns();
    EXPECT_EQ(doc.GetLine(3)->AmountText, kUnknownText);
    EXPECT_TRUE(doc.GetLine(3)->RateUnknown);
}

// 25,000 at an unknown rate, 24 x 520, then 8.5 % from the 24th payment on: 5 x 520, a month without a
// payment and 30 x 520. Bisection of the balance in python3 decimal puts the root at 8.303584 %, so the
// rate shown to four decimals is 8.3036 %.
TEST(QLedgerSolve, UnknownRateBeforeARateChangeToTheFourthDecimal) {
    TbufQLedger doc;
    // The 0 merely fills the field, as the rate is flagged unknown below.
    Prepare(doc, 0);
    AddLine(doc, 8, Date(2026, 1, 1), 25000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 520, 24);
    // 1 January 2028 is also the date of the 24th payment, counting from February 2026. The new
    // rate must therefore apply from that payment on, and the solved rate to the 24 months before
    // it.
    AddLine(doc, 4, Date(2028, 1, 1), 8.5, 1).RateCompounding = 6;
    AddLine(doc, 9, Date(2028, 2, 1), 520, 5);
    // A payment of 0 keeps July 2028 in the schedule as a month that earns interest but pays
    // nothing.
    AddLine(doc, 9, Date(2028, 7, 1), 0, 1);
    AddLine(doc, 9, Date(2028, 8, 1), 520, 30);
    doc.RateUnknown = true;
    const double rate = doc.CalculateUnknown();
    // The tolerance is chosen so that any accepted value still shows as 8.3036: the range 8.303554
    // to 8.303614 lies within 8.30355 to 8.30365.
    EXPECT_NEAR(rate, 8.303584, 0.00003);  // within the cents' say: shown 8.3036
}

// The first payment of a series that grows or skips, solved: 10,000 at 8 % a year compounded monthly over
// 36 payments from February 2026 (v = 1 / (1 + 0.08/12)). A 5 % step every 12 payments pays
// x (1 + 1.05 v^12 + 1.05^2 v^24) a(12) = 10,000, a(12) = (1 - v^12) / (0.08/12): x = 298.98; skipping
// July and August pays x times the sum of v^k over the 30 months paid: x = 376.02 (both worked out in
// python3 decimal). Paid in whole cents (the stepped amounts rounded too), the same cent schedule leaves
// -0.14 and -0.09 open, which the cash-flow window's open-balance rounding shows as they are.
TEST(QLedgerSolve, SteppedAndSkippedSeriesSolveTheirFirstPayment) {
    struct Case {
        const char* name;
        uint8_t kind;
        double payment, open;
    } cases[] = {
        {"percent step", 6, 298.98, -0.14},
        {"monthly skip", 8, 376.02, -0.09},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        TBufferInputClass& series = AddLine(doc, 9, Date(2026, 2, 1), 0, 36);
        MarkAmountUnknown(series);
        // Both fields have to name the kind of series. The step and skip figures below are filled
        // in for both cases, and the kind decides which of them apply.
        series.SpecialKind = series.SpecialSeriesChoice = c.kind;
        series.Special->StepPercent = 5;
        series.Special->StepPercentEvery = 12;
        // SkipMonths counts from 0 for January, so 6 and 7 are July and August.
        series.Special->SkipMonths[6] = series.Special->SkipMonths[7] = true;
        EXPECT_NEAR(doc.CalculateUnknown(), c.payment, 0.005);
        std::vector<double> paid;
        // Skipped months may appear as transactions paying 0, so they are dropped here, as is the
        // loan. What remains can be counted as payments made.
        for (int k = 0; k < doc.Transactions.Count(); ++k)
            if (doc.Transactions[k]->Kind == 2 && doc.Transactions[k]->Payment > 0)
                paid.push_back(static_cast<double>(doc.Transactions[k]->Payment));
        if (c.kind == 6) {
            // This must be an ASSERT, because the next lines read entries 12 and 24.
            ASSERT_EQ(paid.size(), 36u);
            // Entries 12 and 24 are the first payments after each step: 298.98 x 1.05 = 313.93,
            // then about 329.63. The second tolerance is wider because a rounded amount is stepped
            // and rounded again.
            EXPECT_NEAR(paid[12], c.payment * 1.05, 0.006);
            EXPECT_NEAR(paid[24], c.payment * 1.05 * 1.05, 0.011);
        } else {
            // From February 2026 to January 2029 there are three Julys and three Augusts, so 36
            // months less 6 leaves 30 payments.
            EXPECT_EQ(paid.size(), 30u);
        }
        EXPECT_NEAR(static_cast<double>(doc.Transactions.Last()->Balance), c.open, 0.001);
    }
}

TEST(QLedgerSolve, AprDetailOfTheEightPercentLoan) {
    TbufQLedger doc;
    EightPercentLoan(doc, 313.36);
    // The open-balance rounding keeps the last payment at 313.36, so the payment figures in the
    // detail are those entered.
    doc.RoundingMethod = roOpenBalance;
    ASSERT_TRUE(doc.TryCalculate());
    const TAprDetail v = doc.GetAprDetail();
    EXPECT_EQ(v[0], 10000);
    EXPECT_NEAR(v[4], 313.36, 1e-9);   // first payment
    EXPECT_NEAR(v[5], 313.36, 1e-9);   // usual payment
    EXPECT_EQ(v[13], Date(2026, 1, 1));
    EXPECT_EQ(v[14], Date(2026, 2, 1));
    // From 1 January to 1 February is 31 days. As that is exactly one month, it counts as one
    // whole period with no odd days in the two checks that follow.
    EXPECT_EQ(v[16], 31);              // days to the first payment
    EXPECT_EQ(v[17], 0);               // no odd days
    EXPECT_EQ(v[18], 1);               // one whole month
    EXPECT_EQ(v[20], 12);
    EXPECT_EQ(v[21], 36);
    EXPECT_NEAR(v[24], 8, 1e-12);
    EXPECT_NEAR(v[25], 8, 0.01);       // no charges: the APR is the note rate
}

// ---- balances ----

// -FV(8%/12, 12, -313.36, 10000) = 6,928.686; each row's interest is in cents.
TEST(QLedgerBalance, BalanceRightAfterPaymentTwelve) {
    TbufQLedger doc;
    EightPercentLoan(doc, 313.36);
    ASSERT_TRUE(doc.TryCalculate());
    // With true, ComputeBalance takes a date and finds the balance. With false it takes an amount
    // and finds the date. Payment 12 falls on 1 January 2027, and the balance wanted is the one
    // after it.
    doc.ComputeBalance(Date(2027, 1, 1), true);
    // The formula gives 6,928.686, which would round to 6,928.69. The schedule rounds each row's
    // interest to cents and arrives at 6,928.68, so the two checks use different tolerances.
    EXPECT_NEAR(doc.BalanceAtDate, 6928.68, 0.005);
    EXPECT_NEAR(static_cast<double>(doc.BalanceAtDate), 6928.686, 0.01);
    // The cut-off schedule is built in BalanceInputs, so asking for a balance does not shorten the
    // user's own schedule.
    EXPECT_EQ(doc.LineCount(), 2);  // the document's own lines are untouched

    TbufQLedger solved;
    EightPercentLoan(solved, 313.36);
    solved.RateUnknown = true;
    solved.CalculateUnknown();
    solved.ComputeBalance(Date(2027, 1, 1), true);
    const long double afterSolve = solved.BalanceAtDate;
    // The solved rate is slightly below 8 %, so the balance after a year comes out a few cents
    // lower. That is why the tolerance here is 0.10.
    EXPECT_NEAR(afterSolve, 6928.68, 0.10);
    solved.SetAnnualRate(solved.AnnualRate);  // the user types the solved rate again
    solved.ComputeBalance(Date(2027, 1, 1), true);
    // Entering the solved rate by hand must give exactly the same balance, with no tolerance. This
    // fails if the solver leaves a period rate behind that differs from the one SetAnnualRate
    // derives.
    EXPECT_EQ(solved.BalanceAtDate, afterSolve);
}

TEST(QLedgerBalance, ZeroPaymentOnlyWhenNoEventFallsOnTheDate) {
    TbufQLedger doc;
    EightPercentLoan(doc, 313.36);
    doc.RoundingMethod = roOpenBalance;
    ASSERT_TRUE(doc.TryCalculate());
    doc.ComputeBalance(Date(2029, 1, 1), true);  // the last payment
    // 37 is the loan and its 36 payments, so no zero payment was added on the final date.
    EXPECT_EQ(doc.BalanceInputs.Count(), 37);
    // On the last date the balance asked for is the open balance the disclosure reports. A zero
    // payment or a different rounding there would make the two figures disagree.
    EXPECT_NEAR(doc.BalanceAtDate, doc.Disclosure.OpenBalance, 1e-9);
    doc.ComputeBalance(Date(2027, 1, 1), true);  // payment 12, and the zero payment beside it
    // 14 is the loan, 12 payments and the zero payment dated 1 January 2027.
    EXPECT_EQ(doc.BalanceInputs.Count(), 14);
}

TEST(QLedgerBalance, DateAtWhichTheBalanceReachesAnAmount) {
    TbufQLedger doc;
    EightPercentLoan(doc, 313.36);
    ASSERT_TRUE(doc.TryCalculate());
    // The target is one cent above the balance after payment 12, so that payment is the first to
    // bring the balance down to it. After payment 11 about 7,194 is still owed.
    doc.ComputeBalance(0, false, 6928.69);
    EXPECT_EQ(doc.BalanceDate, Date(2027, 1, 1));
}

// Rule of 78, 1,000 at 12 % for 12 months: after 6 payments of 88.85 the payoff is the 6 left less the
// unearned interest 66.20 x 21/78: 533.10 - 17.82 = 515.28.
TEST(QLedgerBalance, RuleOf78PayoffAfterSixPayments) {
    TbufQLedger doc;
    Prepare(doc, 12, 6, 3);
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 88.85, 12);
    ASSERT_TRUE(doc.TryCalculate());
    // 1 July 2026 is the date of the sixth payment, so six remain and the unearned part is (1 + 2
    // + ... + 6)/78 of the finance charge.
    doc.ComputeBalance(Date(2026, 7, 1), true);
    EXPECT_NEAR(doc.BalanceAtDate, 515.28, 0.01);
}

TEST(QLedgerBalance, BeforeTheFirstLineOnlyTheZeroPaymentIsLeft) {
    TbufQLedger doc;
    EightPercentLoan(doc, 313.36);
    ASSERT_TRUE(doc.TryCalculate());
    // 99 is a marker: if it is still there afterwards, the call wrote no result.
    doc.BalanceAtDate = 99;
    doc.ComputeBalance(Date(2025, 6, 1), true);
    EXPECT_EQ(doc.BalanceInputs.Count(), 1);  // too little to run: the results stay cleared as they were
    EXPECT_EQ(doc.BalanceAtDate, 99);
}

// ---- disclosure figures ----

struct DisclosureCase {
    // The first five fields are what the user enters, and the last four are what must come out.
    // One point is 1 % of the loan: 100,000 less 1,000 of points and 500 of charges is 98,500
    // financed.
    double loan, ratePercent;
    int payments;
    double points, otherCharges;
    double payment, financed, apr, aprTolerance;
};

class QLedgerDisclosure : public ::testing::TestWithParam<DisclosureCase> {};

TEST_P(QLedgerDisclosure, FinancedAprAndTheBalancingIdentity) {
    const DisclosureCase c = GetParam();
    TbufQLedger doc;
    Prepare(doc, c.ratePercent);
    doc.PointsPercent = c.points;
    doc.OtherCharges = c.otherCharges;
    AddLine(doc, 8, Date(2026, 1, 1), c.loan, 1).NoteText = "Points and Fees";
    MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, c.payments));
    EXPECT_NEAR(doc.CalculateUnknown(), c.payment, 0.005);
    EXPECT_NEAR(doc.Disclosure.AmountFinanced, c.financed, 0.005);
    EXPECT_NEAR(doc.APR, c.apr, c.aprTolerance);
    const TDisclosureAmounts& d = doc.Disclosure;
    // The finance charge is whatever is paid, or still open, beyond the amount financed. For the
    // 10,000 loan, 36 x 313.36 = 11,280.96 less 9,400 is about 1,881. The identity is checked
    // apart from the APR, so an error in one figure cannot hide behind the other.
    EXPECT_NEAR(d.AmountFinanced + d.FinanceCharge, d.TotalOfPayments + d.OpenBalance, 1e-6);
    const TAprDetail detail = doc.GetAprDetail();
    EXPECT_NEAR(detail[2], c.financed, 0.005);
    // The points have their own line: the one-time fees are the other charges alone.
    EXPECT_NEAR(detail[10], c.loan * c.points / 100, 0.005);
    EXPECT_NEAR(detail[1], c.otherCharges, 0.005);
    // The last payment takes up the rounding, yet it is a regular payment, not a balloon.
    EXPECT_EQ(detail[8], 0);
    EXPECT_EQ(detail[19], 0);
    EXPECT_NEAR(detail[3], static_cast<double>(d.FinanceCharge), 1e-6);
    EXPECT_NEAR(detail[9], static_cast<double>(d.TotalOfPayments), 1e-6);
    // ReportLines is filled by this call and must be built after the calculation, as its texts are
    // made from the disclosure figures.
    doc.BuildReportLines();
    EXPECT_EQ(doc.ReportLines[0]->PointsAmountText, "$" + platform::text::formatFloat("###,###,##0.00", d.Points));
}

INSTANTIATE_TEST_SUITE_P(
    Loans, QLedgerDisclosure,
    ::testing::Values(
        // 12 x RATE(360, -599.55, 98500) = 6.1415 %
        DisclosureCase{100000, 6, 360, 1, 500, 599.55, 98500, 6.1415, 0.001},
        // 12 x RATE(36, -313.36, 9400) = 12.2549 %
        DisclosureCase{10000, 8, 36, 1, 500, 313.36, 9400, 12.2549, 0.001}));

// 35 payments of 200 and a last line of its own paying what is left: that one is the balloon.
// Balance after 35: FV(8%/12, 35, -200, 10000) owed, plus a month's interest at the balloon.
TEST(QLedgerAprDetail, OnlyALineOfItsOwnIsABalloon) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 200, 35);
    // The unknown final amount stands on its own line. Joined to the 35 payments it would count as
    // a regular payment, as the disclosure cases above show.
    MarkAmountUnknown(AddLine(doc, 9, Date(2029, 1, 1), 0, 1));
    doc.CalculateUnknown();
    // g is the growth of 1 over 35 months. The 10,000 grows by g, the 35 payments with their
    // interest come off, and the last factor adds the 36th month: about 4,795 is due.
    const double i = 0.08 / 12, g = std::pow(1 + i, 35);
    const double owed = (10000 * g - 200 * (g - 1) / i) * (1 + i);
    const TAprDetail v = doc.GetAprDetail();
    EXPECT_NEAR(v[8], owed, 0.02);
    // The balloon is payment 36, the one after the 35 regular payments. Where a loan has no
    // balloon, this entry is 0.
    EXPECT_EQ(v[19], 36);
}

// 7.3 % / 365 x 100,000 = 20.00 a day; 15 days 300.00; with 1 point and 500: 98,200.00 financed.
TEST(QLedgerDisclosureFigures, PrepaidInterestInCents) {
    TbufQLedger doc;
    Prepare(doc, 7.3);
    doc.PointsPercent = 1;
    doc.OtherCharges = 500;
    doc.PrepaidDays = 15;
    AddLine(doc, 8, Date(2026, 1, 1), 100000, 1);
    MarkAmountUnknown(AddLine(doc, 9, Date(2026, 2, 1), 0, 360));
    doc.CalculateUnknown();
    EXPECT_NEAR(doc.Disclosure.DailyInterest, 20.00, 1e-9);
    EXPECT_NEAR(doc.Disclosure.PrepaidInterest, 300.00, 1e-9);
    // 100,000 less 1,000 for the point, 500 of charges and 300 of prepaid interest leaves 98,200.
    EXPECT_NEAR(doc.Disclosure.AmountFinanced, 98200.00, 1e-6);
    const TDisclosureAmounts& d = doc.Disclosure;
    EXPECT_NEAR(d.AmountFinanced + d.FinanceCharge, d.TotalOfPayments + d.OpenBalance, 1e-6);
    // The prepaid interest lowers the amount financed the APR is found on: PMT(7.3 %/12, 360, -100000) =
    // 685.57 and 12 x RATE(360, -685.57, 98200) = 7.4843 %.
    EXPECT_NEAR(doc.GetLine(2)->Amount, 685.57, 0.005);
    EXPECT_NEAR(doc.APR, 7.4843, 0.001);
}

// ---- line operations ----

TEST(QLedgerLines, ExpandSteppedAndSkippedSeries) {
    struct Case {
        const char* name;
        uint8_t kind;
        int count;
        std::vector<double> expected;
    } cases[] = {
        {"amount step +10 every 3", 5, 8, {100, 100, 100, 110, 110, 110, 120, 120}},
        {"percent step +10 % every 3", 6, 10, {100, 100, 100, 110, 110, 110, 121, 121, 121, 133.10}},
        {"skip: 2 made, 1 skipped at 0", 7, 6, {100, 100, 0, 100, 100, 0}},
    };
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        TBufferInputClass& series = AddLine(doc, 9, Date(2026, 2, 1), 100, c.count);
        series.SpecialKind = c.kind;
        series.SpecialSeriesChoice = c.kind;
        // Every case gets the step and skip figures of all three kinds, so an expansion that
        // applied more than the chosen kind would give wrong amounts.
        series.Special->StepAmount = 10;
        series.Special->StepAmountEvery = 3;
        series.Special->StepPercent = 10;
        series.Special->StepPercentEvery = 3;
        series.Special->NumToMake = 2;
        series.Special->NumToSkip = 1;
        // ExpandLines replaces each series by one line per payment in the document itself. A
        // skipped payment keeps its line with an amount of 0, so the dates stay evenly spaced.
        doc.ExpandLines();
        EXPECT_EQ(Amounts(doc.Rows, 1), c.expected) << c.name;
        for (int i = 1; i <= doc.LineCount(); ++i) {
            // Line numbers must be assigned anew after the expansion, and each line must occur
            // once. A leftover count would make the payments repeat.
            EXPECT_EQ(doc.GetLine(i)->RowNumber, i) << c.name;
            EXPECT_EQ(doc.GetLine(i)->Count, 1) << c.name;
        }
    }
}

TEST(QLedgerLines, ExpandKeepsMonthEndsAndAnchorDays) {
    // A series that starts on a month's last day stays on month ends, so 30 April is followed by
    // 31 May. A start on 30 January is not a month end: February cuts it to the 28th, and March
    // must return to the 30th instead of staying on the 28th.
    struct Case {
        TDateTime start;
        std::vector<TDateTime> dates;
    } cases[] = {
        {Date(2026, 1, 31), {Date(2026, 1, 31), Date(2026, 2, 28), Date(2026, 3, 31), Date(2026, 4, 30)}},
        {Date(2028, 1, 31), {Date(2028, 1, 31), Date(2028, 2, 29), Date(2028, 3, 31)}},
        {Date(2026, 1, 30), {Date(2026, 1, 30), Date(2026, 2, 28), Date(2026, 3, 30)}},
        {Date(2026, 4, 30), {Date(2026, 4, 30), Date(2026, 5, 31)}},
    };
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, c.start - 31, 10000, 1);
        AddLine(doc, 9, c.start, 100, static_cast<int>(c.dates.size()));
        doc.ExpandLines();
        std::vector<TDateTime> dates;
        for (int i = 2; i <= doc.LineCount(); ++i) dates.push_back(doc.GetLine(i)->Date);
        EXPECT_EQ(dates, c.dates);
    }
}

TEST(QLedgerLines, SortMergesContinuingLinesAndUndoRestores) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 300, 12);
    AddLine(doc, 9, Date(2027, 2, 1), 300, 12);           // continues the line above
    MarkCountUnknown(AddLine(doc, 9, Date(2028, 2, 1), 300, 1));  // an Unknown count never merges
    // Giving both lines the same event name leaves the Unknown count as the reason they stay
    // apart. With different names the test could pass without checking that rule.
    doc.GetLine(4)->EventNameIndex = doc.GetLine(3)->EventNameIndex;
    // The second line starts one month after the first one ends, with the same amount and
    // frequency, so the two become one line of 24. The lines as they stood are kept for
    // RestoreSavedLines.
    doc.SortLines();
    ASSERT_EQ(doc.LineCount(), 3);
    EXPECT_EQ(doc.GetLine(2)->Count, 24);
    EXPECT_EQ(doc.GetLine(3)->CountText, kUnknownText);

    doc.RestoreSavedLines();
    ASSERT_EQ(doc.LineCount(), 4);
    EXPECT_EQ(doc.GetLine(2)->Count, 12);
    EXPECT_EQ(doc.GetLine(3)->Date, Date(2027, 2, 1));
}

TEST(QLedgerLines, SortUnrollsLinesOfAnotherFrequency) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 300, 2);
    AddLine(doc, 9, Date(2026, 4, 1), 50, 4, 2);  // weekly
    doc.SortLines();
    // The count of 6 is the loan, the two monthly payments still on one line, and four single
    // lines for the weekly payments.
    ASSERT_EQ(doc.LineCount(), 6);
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(doc.GetLine(i)->Count, 1);
}

TEST(QLedgerLines, PasteSavedLinesInOrderAndCellPaste) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 1);
    AddLine(doc, 9, Date(2026, 3, 1), 200, 1);
    AddLine(doc, 9, Date(2026, 4, 1), 300, 1);
    for (int i = 2; i <= 4; ++i) doc.SaveLine(i);
    doc.PasteLines(1, 0);
    ASSERT_EQ(doc.LineCount(), 7);
    EXPECT_EQ(Amounts(doc.Rows), (std::vector<double>{100, 200, 300, 10000, 100, 200, 300}));
    EXPECT_EQ(doc.GetLine(4)->RowNumber, 4);

    // With no saved lines left, PasteLines puts the given text into one cell instead. Column 3 is
    // the amount and column 4 the count.
    doc.ClearSavedLines();
    // Text that is not a number leaves both the amount and its text as they were.
    doc.PasteLines(5, 3, "abc");
    EXPECT_EQ(doc.GetLine(5)->Amount, 100);
    EXPECT_EQ(doc.GetLine(5)->AmountText, "100");
    doc.PasteLines(5, 3, "1,234.50");
    EXPECT_EQ(doc.GetLine(5)->Amount, 1234.5);
    doc.PasteLines(5, 4, "0");  // no line occurs zero times
    EXPECT_EQ(doc.GetLine(5)->Count, 1);
    EXPECT_EQ(doc.CopyCellText(5, 3), "1,234.50");
}

TEST(QLedgerLines, InsertDeleteAndTheLineBound) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 1);
    doc.UnknownCodes = {"0", "11"};
    doc.InsertLine(2, doc.GetLine(2));
    EXPECT_EQ(doc.UnknownCodes, (std::vector<std::string>{"0", "0", "11"}));
    EXPECT_EQ(doc.GetLine(3)->RowNumber, 3);
    auto removed = doc.DeleteLine(2);
    // The removed line is handed back to the caller. For a number past the end, DeleteLine returns
    // nothing and leaves the lines alone.
    ASSERT_TRUE(removed);
    EXPECT_EQ(doc.LineCount(), 2);
    EXPECT_FALSE(doc.DeleteLine(3));
    // Line numbers run from 1 to LineCount, and anything outside that gives a null pointer, so
    // callers have to check before they use it.
    EXPECT_EQ(doc.GetLine(0), nullptr);
    EXPECT_EQ(doc.GetLine(3), nullptr);

    while (doc.LineCount() < TbufQLedger::kMaxLines) doc.AppendLine(doc.Rows);
    // At kMaxLines a further line is refused with error 1054.
    EXPECT_EQ(RaisedCode<ECashScheduleException>([&] { doc.AppendLine(doc.Rows); }), 1054);
}

TEST(QLedgerLines, NewLinesTakeTheDocumentDefaults) {
    TbufQLedger doc;
    doc.DefaultFrequency = 8;
    doc.DefaultCompounding = 8;
    doc.EventIndex = 2;
    doc.DateOnePeriodAfter = true;
    doc.AppendLine(doc.Rows);
    const TBufferInputClass& first = *doc.GetLine(1);
    EXPECT_EQ(first.KindCode, 8);
    EXPECT_EQ(first.EventNameIndex, 2);
    EXPECT_EQ(first.Date, TbufQLedger::Today());
    EXPECT_EQ(first.PmtFreq, 8);
    EXPECT_EQ(first.CmpFreq, 8);
    EXPECT_EQ(first.CountText, "1");
    // The next line is dated from this line's date, count and frequency. Two occurrences therefore
    // push it two periods on.
    doc.GetLine(1)->Count = 2;
    doc.AppendLine(doc.Rows);
    const TBufferInputClass& second = *doc.GetLine(2);
    EXPECT_EQ(second.EventNameIndex, 1);
    EXPECT_EQ(second.KindCode, 9);  // the later line's name index 1 names the payment
    // Two quarters are at least 181 days and one is at most 92, so 150 separates them whatever day
    // the test runs.
    EXPECT_GT(second.Date, first.Date + 150);  // two quarters on
    EXPECT_EQ(second.ScheduledDate, second.Date);
}

TEST(QLedgerLines, NewScheduleKeepsNamesButResetsTheRest) {
    TbufQLedger doc;
    doc.UserLoanPmtStrs[0] = "Lease";
    doc.UserLoanPmtEvents = true;
    doc.StdEvents = false;
    doc.RateUnknown = true;
    doc.SetLabelText("first\r\nsecond");
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    doc.SaveLine(1);
    doc.PointsPercent = 1.5;
    doc.PointsAmount = 15;
    doc.PrepaidDays = 10;
    doc.OtherCharges = 895;
    doc.PrepaidInterest = 2.5;
    // NewSchedule clears the lines, the charges and the unknown rate, and turns the standard
    // events back on. The user's event names, the label and the saved lines remain, so lines
    // copied from one schedule can be pasted into the next.
    doc.NewSchedule();
    EXPECT_EQ(doc.LineCount(), 0);
    // Points and fees went with the old schedule's loan.
    EXPECT_EQ(doc.PointsPercent, 0);
    EXPECT_EQ(doc.PointsAmount, 0);
    EXPECT_EQ(doc.PrepaidDays, 0);
    EXPECT_EQ(doc.OtherCharges, 0);
    EXPECT_EQ(doc.PrepaidInterest, 0);
    EXPECT_TRUE(doc.StdEvents);
    EXPECT_TRUE(doc.UserLoanPmtEvents);
    EXPECT_EQ(doc.UserLoanPmtStrs[0], "Lease");
    EXPECT_FALSE(doc.RateUnknown);
    EXPECT_EQ(doc.GetLabelText(), "first\r\nsecond");
    EXPECT_EQ(doc.SavedLines.Count(), 1);
}

// ---- event names ----

TEST(QLedgerEvents, NameListsAndCodes) {
    TbufQLedger doc;
    EXPECT_EQ(doc.GetEventNames(), (std::vector<std::string>{"Loan", "Payment", "Deposit", "Withdrawal"}));
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 1);
    // Once the first line is a loan, the later lines are offered loan events and a rate change,
    // and the deposit names drop out. Position 2 then means Rate Change (4) instead of Deposit, so
    // an index has meaning only with the list it came from.
    EXPECT_EQ(doc.GetLaterEventNames(), (std::vector<std::string>{"Loan", "Payment", "Rate Change"}));
    EXPECT_EQ(doc.EventCodeOfNameIndex(1), 9);
    EXPECT_EQ(doc.EventCodeOfNameIndex(2), 4);
    EXPECT_EQ(doc.NameIndexOfEventCode(4), 2);
}

TEST(QLedgerEvents, UserNamesCountByTheNamesPresent) {
    TbufQLedger doc;
    doc.StdEvents = false;
    doc.UserLoanPmtEvents = true;
    // Each name has a fixed slot, and empty slots do not appear in the list. "Residual" sits in
    // the fourth slot but is the third name shown.
    doc.UserLoanPmtStrs = {"Lease", "Lease Payment", "", "Residual", "", ""};
    EXPECT_EQ(doc.GetEventNames().size(), 3u);
    EXPECT_EQ(doc.EventCodeOfListIndex(2), 16);  // the third name present takes the third code
    AddLine(doc, 12, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 13, Date(2026, 2, 1), 100, 1);
    // Code 18 belongs to the fourth slot, and two names are present before it, so its position is
    // 2.
    EXPECT_EQ(doc.NameIndexOfEventCode(18), 2);
    doc.UserLoanPmtStrs = {"A", "B", "C", "D", "E", "F"};
    // The rate change comes after the user's names, so with all six slots filled it stands at
    // position 6.
    EXPECT_EQ(doc.NameIndexOfEventCode(4), 6);
}

TEST(QLedgerEvents, KindNotYetKnownAndInvalidCodes) {
    TbufQLedger doc;
    doc.StdEvents = false;
    doc.UserDepositWithdrawEvents = true;
    doc.UserDepositWithdrawStrs = {"Invest", "Return", "", "", "", ""};
    AddLine(doc, 0, Date(2026, 1, 1), 1000, 1);
    EXPECT_EQ(doc.EventCodeOfNameIndex(7), 14);  // nothing chosen yet: the group's first code
    EXPECT_EQ(doc.EventCodeOfNameIndex(1), 15);
    // Code 4, the rate change, is valid on a line but is not in the full list of names, so it is
    // refused here along with codes that do not exist.
    for (int code : {0, 4, 5, 24, 255}) {
        EXPECT_EQ(RaisedCode<EQLedgerError>([&] { doc.FullListIndexOfEventCode(code); }), EQLedgerError::kInvalidEvent)
            << code;
    }
    try {
        doc.FullListIndexOfEventCode(99);
    } catch (const EQLedgerError& e) {
        EXPECT_STREQ(e.what(), "Invalid Event");
    }
    doc.UserDepositWithdrawEvents = false;
    doc.CashFlowKind = 0;
    EXPECT_THROW(doc.EventCodeOfNameIndex(9), EQLedgerError);

    TbufQLedger empty;
    // A document without lines raises a different exception type and code from a first line whose
    // name index is out of step, so a handler for one does not catch the other.
    EXPECT_EQ(RaisedCode<ECashScheduleException>([&] { empty.ReindexFirstLineEvent(); }), 1003);
    AddLine(empty, 8, Date(2026, 1, 1), 1000, 1).EventNameIndex = -1;
    try {
        empty.ReindexFirstLineEvent();
        // Reached when nothing was thrown. Without it the test would pass in silence.
        ADD_FAILURE();
    } catch (const EQLedgerError& e) {
        EXPECT_EQ(e.Code(), EQLedgerError::kEventsOutOfSync);
        // Finding the text at position 0 with rfind tests that the message starts with it, so the
        // advice that follows can change.
        EXPECT_EQ(std::string(e.what()).rfind("Internal error. Events out of sync.\r\n\r\nYou may have to...", 0), 0u);
    }
}

TEST(QLedgerEvents, NoGroupChosenStillOffersALoanOfTheStandardKind) {
    TbufQLedger doc;
    doc.StdEvents = false;
    EXPECT_EQ(doc.GetEventNames(), (std::vector<std::string>{"Loan", "Payment"}));
    EXPECT_EQ(doc.EventKinds[0], 1);
    EXPECT_EQ(doc.EventKinds[1], 1);
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    EXPECT_EQ(doc.EventCodeOfNameIndex(1), 9);
}

// ---- report lines and columns ----

TEST(QLedgerReport, ColumnsByScheduleKind) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> lines;  // code, count
        bool combine;
        int layout;
        std::vector<std::string> titles;
        std::string balance;
    } cases[] = {
        {"one loan", {{8, 1}, {9, 36}}, false, 0, {"Payment"}, "Principal"},
        {"two loans", {{8, 1}, {9, 12}, {8, 1}, {9, 12}}, false, 1, {"Loan", "Payment"}, "Principal"},
        {"deposits", {{10, 1}, {11, 12}, {10, 1}}, false, 1, {"Deposit", "Withdrawal"}, "Net Change"},
        {"user names 1, 3 twice, 4", {{12, 1}, {16, 1}, {16, 1}, {18, 12}}, false, 2, {"N1", "N3", "N4"}, "Principal"},
        {"combined", {{12, 1}, {16, 1}, {16, 1}, {18, 12}}, true, 1, {"N1", "N3", "N4"}, "Principal"},
        {"no payment name in use", {{12, 1}, {16, 1}}, false, 2, {"N1", "N3", "N2"}, "Principal"},
    };
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 8);
        doc.UserLoanPmtStrs = {"N1", "N2", "N3", "N4", "N5", "N6"};
        doc.CombineColumns = c.combine;
        TDateTime date = Date(2026, 1, 1);
        for (auto [code, count] : c.lines) {
            // Even codes get 5,000 and odd ones 100.
            AddLine(doc, code, date, code % 2 ? 100 : 5000, count);
            // Each line starts 31 days after the one before it ends, or after its date when it has
            // no end date. This keeps the lines in order, so the calculation need not split them
            // and the columns reflect the codes listed.
            date = doc.GetLine(doc.LineCount())->EndDate ? doc.GetLine(doc.LineCount())->EndDate + 31 : date + 31;
        }
        ASSERT_TRUE(doc.TryCalculate()) << c.name;
        doc.SetupReportColumns();
        EXPECT_EQ(doc.ColumnLayout, c.layout) << c.name;
        // Only the titles a case lists are compared.
        for (std::size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(doc.ReportColumnTitles[i], c.titles[i]) << c.name;
        EXPECT_EQ(doc.BalanceColumnTitle, c.balance) << c.name;
    }
}

TEST(QLedgerReport, DetailTextsAndMostFrequentPayment) {
    TbufQLedger doc;
    Prepare(doc, 8);
    doc.MoneyFormat = "###,###,##0.00";
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    TBufferInputClass& change = AddLine(doc, 4, Date(2026, 1, 15), 7.5, 1);
    change.CompoundingInForce = 6;
    TBufferInputClass& skip = AddLine(doc, 9, Date(2026, 2, 1), 100, 12);
    skip.SpecialSeriesChoice = skip.SpecialKind = 8;
    // The skip months count from 0 for January, so 5 and 11 are June and December.
    skip.Special->SkipMonths[5] = skip.Special->SkipMonths[11] = true;
    skip.Special->MonthlySkipAmount = 25;
    doc.BuildReportLines();
    EXPECT_EQ(doc.ReportLines[1]->DetailText, "Rate : 7.500 %    Compounding  : Monthly");
    EXPECT_EQ(doc.ReportLines[2]->DetailText, "Monthly");
    EXPECT_EQ(doc.ReportLines[2]->SeriesLabel1, "Months To Skip: June Dec");
    EXPECT_EQ(doc.ReportLines[2]->SeriesValue2, "25.00");
    EXPECT_EQ(doc.CompoundingNoteText(false, 13), "");  // a code past the list has no name

    // Twelve payments are 100.00 and the last is half a cent more. The count of 13 shows that such
    // a difference does not make it a separate amount.
    for (int i = 0; i < 13; ++i) doc.Transactions.Emplace()->Payment = i == 12 ? 100.005L : 100.00L;
    EXPECT_NEAR(doc.MostFrequentPayment(), 100.00, 1e-9);
    EXPECT_EQ(doc.MostFrequentCount, 13);
}

TEST(QLedgerReport, DefaultReportRangeLeavesAUserRangeAlone) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 1);
    // A range that starts and ends on the day passed in counts as not chosen yet, so it is
    // replaced by the dates of the first and last events. Any other start is the user's and stays.
    doc.ReportStartDate = doc.ReportEndDate = Date(2026, 5, 5);
    doc.DefaultReportRange(Date(2026, 5, 5));
    EXPECT_EQ(doc.ReportStartDate, Date(2026, 1, 1));
    EXPECT_EQ(doc.ReportEndDate, Date(2026, 2, 1));
    doc.ReportStartDate = Date(2026, 1, 15);
    doc.DefaultReportRange(Date(2026, 5, 5));
    EXPECT_EQ(doc.ReportStartDate, Date(2026, 1, 15));
}

// ---- fiscal years ----

TEST(QLedgerFiscal, StartYearOfEachEntry) {
    // A fiscal year is named by the calendar year in which it starts. With a June year end, 1
    // January 2026 lies in the year that began in July 2025. With a March year end, 1 March 2085
    // still belongs to 2084. A year end of 0 acts as December.
    struct Case {
        TDateTime date;
        int yearEnd, year;
    } cases[] = {{Date(2026, 1, 1), 6, 2025}, {Date(2026, 7, 1), 6, 2026}, {Date(2027, 6, 1), 6, 2026},
                 {Date(2026, 12, 31), 12, 2026}, {Date(2085, 3, 1), 12, 2085}, {Date(2085, 3, 1), 3, 2084},
                 {Date(2085, 3, 1), 0, 2085}};
    for (const Case& c : cases) EXPECT_EQ(TbufQLedger::FiscalYearOf(c.date, c.yearEnd), c.year);

    TbufQLedger doc;
    Prepare(doc, 6);
    // The year end has to be set before the calculation, because that is when the events are
    // tagged.
    doc.FiscalYearEnd = 6;
    AddLine(doc, 8, Date(2056, 1, 1), 100000, 1);
    MarkAmountUnknown(AddLine(doc, 9, Date(2056, 2, 1), 0, 360));
    doc.CalculateUnknown();
    // There is one tag for each entry of CashInputs at the same position, so the two must stay the
    // same length.
    ASSERT_EQ(doc.FiscalYears.size(), static_cast<std::size_t>(doc.CashInputs.Count()));
    EXPECT_EQ(doc.FiscalYears.front(), 2055);
    EXPECT_EQ(doc.FiscalYears.back(), 2085);  // 1 Jan 2086
}

// Monthly events from January 2020 to December 2022: a December year end tags each with its own year; a
// June one tags January-June 2020 with 2019 and each later July-June run with the year of its July.
TEST(QLedgerFiscal, EachCalculationTagsTheEventsByYearEnd) {
    for (const int yearEnd : {12, 6}) {
        TbufQLedger doc;
        Prepare(doc, 6);
        doc.FiscalYearEnd = yearEnd;
        AddLine(doc, 10, Date(2020, 1, 1), 100, 36);
        // This zero deposit on the first date gives the document a second line without changing
        // any amount.
        AddLine(doc, 10, Date(2020, 1, 1), 0, 1);
        ASSERT_TRUE(doc.TryCalculate());
        for (int i = 0; i < doc.CashInputs.Count(); ++i) {
            const date_math::TCivilDate day = date_math::Decode(doc.CashInputs[i]->Date);
            // The expected year is worked out here from the calendar date instead of by calling
            // FiscalYearOf, so an error there cannot confirm itself.
            const int expected = yearEnd == 6 && day.Month <= 6 ? day.Year - 1 : day.Year;
            EXPECT_EQ(doc.FiscalYears[static_cast<std::size_t>(i)], expected) << yearEnd << " " << i;
        }
    }
}

TEST(QLedgerFiles, SaveHandsTheDocumentToTheWriter) {
    TbufQLedger doc;
    Prepare(doc, 8);
    doc.SetLabelText("Car loan");
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 313.36, 36);
    // The process id keeps test programs running at the same time from writing to each other's
    // file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("qledger_doc_" + std::to_string(::getpid()) + ".QJ1");
    TQLedgerFileReadWrite writer;
    doc.SaveToFile(writer, file);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line declares a
    // function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<QLedgerCfm>"), std::string::npos);
    EXPECT_NE(text.find("Car loan"), std::string::npos);
    std::size_t events = 0;
    for (std::size_t at = text.find("<Event>"); at != std::string::npos; at = text.find("<Event>", at + 1)) ++events;
    // A series is saved as one event with its count, not as 36, so two lines give two events.
    EXPECT_EQ(events, 2u);
    std::filesystem::remove(file);
}

TEST(QLedgerFiles, SaveWritesTheDefaultEventsCode) {
    struct Case {
        int eventIndex, code;
    };
    // The full list starts Loan (8), Payment (9), Deposit (10), Withdrawal (11); an index past it keeps 8.
    for (const Case c : {Case{0, 8}, Case{1, 9}, Case{3, 11}, Case{99, 8}, Case{-1, 8}}) {
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        doc.EventIndex = c.eventIndex;
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("qledger_event_" + std::to_string(::getpid()) + ".QJ1");
        TQLedgerFileReadWrite writer;
        doc.SaveToFile(writer, file);
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The document saves an event code instead of the position chosen in the list. Positions
        // outside the list, such as -1 and 99, fall back to the loan's code 8.
        EXPECT_NE(text.find("<DefaultEventType>" + std::to_string(c.code) + "</DefaultEventType>"), std::string::npos)
            << c.eventIndex;
        std::filesystem::remove(file);
    }
}

// ---- settings ----

class MemorySettings : public IQLedgerSettings {
public:
    std::map<std::string, std::string> values;
    // Counts every call, even one that stores the value already there, so a test can detect a
    // write that was not needed.
    int writes = 0;
    std::optional<std::string> Read(const std::string& section, const std::string& key) override {
        const auto it = values.find(section + "/" + key);
        // A missing key gives no value, which is not the same as a stored empty text. The loader
        // can then use its default for a missing key.
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Write(const std::string& section, const std::string& key, const std::string& value) override {
        values[section + "/" + key] = value;
        ++writes;
    }
};

TEST(QLedgerSettings, FreshGarbageAndRoundTrip) {
    MemorySettings store;
    TbufQLedger fresh;
    fresh.LoadSettings(store);
    EXPECT_EQ(fresh.CompoundIndex, 6);
    EXPECT_EQ(fresh.CanadianBasis, 10);
    EXPECT_EQ(fresh.LongInterestPmtMthd, 3);
    EXPECT_EQ(fresh.ShortInterestPmtMthd, 2);
    EXPECT_EQ(fresh.FiscalYearEnd, 12);
    EXPECT_EQ(fresh.TopMargin, 0.5);
    EXPECT_EQ(fresh.PrinterId, -1);
    EXPECT_EQ(fresh.FileOpenFilter, 1);
    EXPECT_FALSE(fresh.ReportRange);
    EXPECT_EQ(fresh.ReportStartDate, TbufQLedger::Today());

    for (const char* key : {"CompoundIndex", "ComputeMethod", "YearLength", "FiscalYearEnd", "TopMargin",
                            "ReportStartDate", "RoundingMessage", "CanadianBasis"})
        store.values[std::string("QLedgerNWMain/") + key] = "garbage";
    // These two replace the garbage with readable numbers outside the allowed range: there is no
    // month 13, and no page has such a margin. Parsing them is not enough, the loader must also
    // check the range and go back to the default.
    store.values["QLedgerNWMain/FiscalYearEnd"] = "13";
    store.values["QLedgerNWMain/TopMargin"] = "1e308";
    TbufQLedger garbage;
    EXPECT_NO_THROW(garbage.LoadSettings(store));
    EXPECT_EQ(garbage.CompoundIndex, 6);
    EXPECT_EQ(garbage.FiscalYearEnd, 12);
    EXPECT_EQ(garbage.TopMargin, 0.5);
    EXPECT_EQ(garbage.YearLength, 0);

    store.values.clear();
    TbufQLedger saved;
    saved.LoadSettings(store);
    saved.CombineColumns = true;
    // 0 is a real choice that differs from the default of 6, so it must not be taken for a missing
    // value when it is loaded again.
    saved.CompoundIndex = 0;
    saved.ReportStartDate = Date(2026, 3, 4);
    saved.UserLoanPmtStrs[2] = "Lease";
    saved.SaveSettings(store);
    EXPECT_EQ(store.values["QLedgerNWMain/ReportStartDate"], "3/4/2026");
    EXPECT_EQ(store.values["QLedgerNWMain/CompoundIndex"], "0");
    TbufQLedger next;
    // `saved` stored an empty name for this slot. The text set here shows whether loading an empty
    // name overwrites it.
    next.UserLoanPmtStrs[1] = "kept";
    next.LoadSettings(store);
    EXPECT_TRUE(next.CombineColumns);
    EXPECT_EQ(next.ReportStartDate, Date(2026, 3, 4));
    EXPECT_EQ(next.UserLoanPmtStrs[2], "Lease");
    EXPECT_EQ(next.UserLoanPmtStrs[1], "kept");  // a stored empty name leaves the slot as it was
}

TEST(QLedgerSettings, PropertyWritersWriteOnlyChanges) {
    MemorySettings store;
    TbufQLedger doc;
    doc.LoadSettings(store);
    // The count is taken after loading, so anything the load itself writes does not affect the
    // comparison.
    const int before = store.writes;
    doc.SetViewToolBar(store, true);
    doc.SetPrinterId(store, -1);
    doc.SetRecentFileName(store, 1, "");
    EXPECT_EQ(store.writes, before);
    doc.SetRecentFileName(store, 2, "/home/a/loan.QJ1");
    // There is no slot 9, so the call is ignored and the count rises by one in all.
    doc.SetRecentFileName(store, 9, "ignored");
    EXPECT_EQ(store.values["QLedgerNWMain/RecentFileName2"], "/home/a/loan.QJ1");
    EXPECT_EQ(store.writes, before + 1);
}

// ---- bad input ----

TEST(QLedgerBadInput, RefusedCalculationsKeepTheLines) {
    struct Case {
        const char* name;
        int code;
        double amount;
        int count;
    } cases[] = {{"code 3", 3, 100, 12}, {"code 99", 99, 100, 12}, {"count 0", 9, 100, 0},
                 {"NaN", 9, std::nan(""), 12}, {"1e308", 9, 1e308, 12}};
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
        AddLine(doc, c.code, Date(2026, 2, 1), c.amount, c.count);
        // Bad input must come back as an ordinary return. An exception leaving this call would
        // fail the test.
        EXPECT_NO_FATAL_FAILURE(doc.CalculateUnknown()) << c.name;
        ASSERT_EQ(doc.LineCount(), 2) << c.name;
        EXPECT_EQ(doc.GetLine(2)->KindCode, c.code) << c.name;
        // The window may still ask for its report after a refused calculation, so these three
        // calls have to cope with lines that have no results behind them.
        doc.BuildReportLines();
        doc.SetupReportColumns();
        doc.GetAprDetail();
    }
}

TEST(QLedgerBadInput, CodesAndDatesAtTheEdges) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(9999, 10, 1), 10000, 1);
    // A series running past the last day there is: its end date, its expansion and its calculation are
    // coded errors, and the lines stay.
    EXPECT_THROW(AddLine(doc, 9, Date(9999, 11, 1), 100, 12), ECodedException);
    EXPECT_THROW(doc.ExpandLines(), ECodedException);
    // The same series that makes ExpandLines throw gives 0 here, because CalculateUnknown handles
    // the coded error itself.
    EXPECT_EQ(doc.CalculateUnknown(), 0);
    // Twelve months from November 9999 would end in October 10000, past the last date there is.
    // The line was already in the document when AddLine threw, and it must still hold the 12
    // entered.
    EXPECT_EQ(doc.GetLine(2)->Count, 12);

    TbufQLedger odd;
    Prepare(odd, 8);
    // Code 13 lies past the end of the frequency list. It is used together with the earliest dates
    // there are, so a lookup by code and date arithmetic are both tried at their limits.
    AddLine(odd, 8, Date(1, 1, 1), 10000, 1).CmpFreq = 13;
    TBufferInputClass& payments = AddLine(odd, 9, Date(1, 2, 1), 100, 12, 13);
    payments.CompoundingInForce = 13;
    EXPECT_NO_FATAL_FAILURE(odd.CalculateUnknown());
    odd.BuildReportLines();
    EXPECT_EQ(odd.ReportLines[1]->DetailText, "");
    // With a June year end, 1 January of year 1 belongs to the fiscal year that began the July
    // before, which gives year 0 by plain subtraction.
    EXPECT_EQ(TbufQLedger::FiscalYearOf(Date(1, 1, 1), 6), 0);
}


}  // namespace
