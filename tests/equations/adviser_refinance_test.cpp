/*
 * Runs the refinancing analysis on pairs of monthly loans. One builder supplies a valid pair, and
 * each test changes terms, rates or amounts before calling Calculate. Several tests run two nearly
 * equal cases and compare them, so that a single input such as the penalty or the investing option
 * explains the difference. The costs compared are positive amounts, and a lower one is better.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "equations/adviser_equations.h"
#include "tests/support/raised_code.h"

namespace {

// A monthly current loan and a monthly possible loan of the same amount.
TadvRefinance Monthly(int remaining, int newPayments, int years) {
    TadvRefinance a;
    a.InterestDeductible = 1;
    a.PointsAre = 2;
    a.YearsUntilSale = static_cast<std::int16_t>(years);
    a.CurrentBalance = 100000;
    a.PaymentsRemaining = static_cast<std::int16_t>(remaining);
    a.CurrentRate = 8;
    a.CurrentPYR = 6;
    a.PossibleAmount = 100000;
    a.PossibleNumPmts = static_cast<std::int16_t>(newPayments);
    a.PossibleRate = 6;
    a.PossiblePYR = 6;
    return a;
}

TEST(RefinanceAnalysis, ChecksComeInOrderWithTheirCodes) {
    // Each of the first eight rows spoils one input of a valid pair, so its code can come from
    // that input alone. 492 monthly payments are 41 years, too long for either loan. In the last
    // row 0 means that nothing was raised.
    struct Case {
        int remaining, newPayments, years;
        std::uint8_t possiblePyr;
        float currentRate, possibleRate;
        int code;
    } cases[] = {
        {492, 360, 5, 6, 8, 6, 114}, {360, 492, 5, 6, 8, 6, 115}, {360, 360, 5, 3, 8, 6, 116},
        {0, 360, 5, 6, 8, 6, 117},   {360, 0, 5, 6, 8, 6, 118},   {360, 360, 5, 6, 0, 6, 119},
        {360, 360, 5, 6, 8, 0, 120}, {360, 360, 0, 6, 8, 6, 121}, {360, 360, 5, 6, 8, 6, 0},
    };
    for (const Case& c : cases) {
        TadvRefinance a = Monthly(c.remaining, c.newPayments, c.years);
        a.PossiblePYR = c.possiblePyr;
        a.CurrentRate = c.currentRate;
        a.PossibleRate = c.possibleRate;
        EXPECT_EQ(RaisedCode<EAdvisorException>([&] { a.Calculate(); }), c.code) << c.remaining << " " << c.code;
    }
}

TEST(RefinanceAnalysis, HorizonAndThePenaltyOfALoanStillRunningAtTheSale) {
    TadvRefinance withPenalty = Monthly(300, 360, 5);
    withPenalty.Penalty = 1000;
    withPenalty.Calculate();
    TadvRefinance without = Monthly(300, 360, 5);
    without.Calculate();
    EXPECT_EQ(without.HorizonPeriods, 60);
    // No discount rate is set, so the penalty raises the cost by its full 1,000.
    EXPECT_NEAR(static_cast<double>(withPenalty.PossibleCost - without.PossibleCost), 1000, 1e-9);
    EXPECT_GT(without.CurrentPaidDown, 0);
    EXPECT_GT(without.CurrentCost, without.PossibleCost);  // 8 % against 6 % on the same amount
    EXPECT_GT(without.CurrentPayment, without.PossiblePayment);
    ASSERT_EQ(without.Narrative().size(), 5u);
    EXPECT_THAT(without.Narrative()[4], ::testing::StartsWith("     Bottom line? Your total net SAVINGS will be "));

    TadvRefinance longSale = Monthly(100, 120, 40);
    longSale.Penalty = 1000;
    longSale.Calculate();
    // The sale after 40 years would be period 480, but the horizon stops at 120, where the longer
    // of the two loans ends.
    EXPECT_EQ(longSale.HorizonPeriods, 120);
    // Both loans are paid off before the sale: everything was paid down and no penalty is due.
    EXPECT_NEAR(static_cast<double>(longSale.CurrentPaidDown), 100000, 0.01);
    EXPECT_NEAR(static_cast<double>(longSale.PossiblePaidDown), 100000, 0.01);
    TadvRefinance longNoPenalty = Monthly(100, 120, 40);
    longNoPenalty.Calculate();
    EXPECT_EQ(longSale.PossibleCost, longNoPenalty.PossibleCost);
}

// Spreadsheet: PMT(8%/12, 300, -100000) = 771.82 and PMT(6%/12, 360, -100000) = 599.55; the interest and the
// principal of the first 60 payments by CUMIPMT / CUMPRINC (cents differ by the schedule's rounding).
TEST(RefinanceAnalysis, BothLoansAmortizeMonthByMonth) {
    TadvRefinance a = Monthly(300, 360, 5);
    a.Calculate();
    EXPECT_NEAR(static_cast<double>(a.CurrentPayment), 771.82, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.PossiblePayment), 599.55, 1e-9);
    // The cost is the interest alone: 60 x 771.82 = 46,309.20 paid, less 7,726.34 of principal,
    // leaves 38,582.86. The possible loan works out the same way, 35,973.00 - 6,945.61 =
    // 29,027.39.
    EXPECT_NEAR(static_cast<double>(a.CurrentCost), 38582.86, 0.05);
    EXPECT_NEAR(static_cast<double>(a.PossibleCost), 29027.39, 0.05);
    EXPECT_NEAR(static_cast<double>(a.CurrentPaidDown), 7726.34, 0.05);
    EXPECT_NEAR(static_cast<double>(a.PossiblePaidDown), 6945.61, 0.05);
    EXPECT_NEAR(static_cast<double>(a.NetSavings), static_cast<double>(a.CurrentCost - a.PossibleCost), 1e-9);
}

TEST(RefinanceAnalysis, SameLoanGainsNothingFromInvesting) {
    TadvRefinance a = Monthly(360, 360, 5);
    a.PossibleRate = 8;
    a.DiscountRate = 6;
    a.Calculate();
    // Equal payments leave no monthly difference to invest, so even with a discount rate of 6 the
    // gain must be exactly 0.
    EXPECT_EQ(a.InvestmentGain, 0);
    EXPECT_EQ(a.ExtraAmountGain, 0);
    EXPECT_EQ(a.SameAmountPayment, 0);  // no same-amount loan is run
    EXPECT_NEAR(static_cast<double>(a.CurrentCost), static_cast<double>(a.PossibleCost), 1e-9);
}

TEST(RefinanceAnalysis, ExtraCashBorrowedCountsOnlyWhenInvested) {
    TadvRefinance kept = Monthly(360, 360, 5);
    kept.PossibleAmount = 110000;
    kept.DiscountRate = 6;
    kept.Calculate();
    EXPECT_EQ(kept.ExtraAmountGain, 0);
    // Borrowing 110,000 against a balance of 100,000 makes the amounts differ, so the same-amount
    // loan is run whether or not the extra 10,000 is invested.
    EXPECT_GT(kept.SameAmountPayment, 0);
    TadvRefinance invested = Monthly(360, 360, 5);
    invested.PossibleAmount = 110000;
    invested.DiscountRate = 6;
    invested.InvestDifference = true;
    invested.Calculate();
    EXPECT_GT(invested.ExtraAmountGain, 0);
    // The amount as entered is still available here after the calculation.
    EXPECT_EQ(invested.EnteredPossibleAmount, 110000);
}

}  // namespace
