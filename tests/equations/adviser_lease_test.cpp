/*
 * Runs the lease-or-buy analysis from its inputs to its result fields. A shared builder supplies a
 * valid case, each test changes the few inputs it is about, and Calculate fills the yearly
 * columns, the totals and the narrative. Columns are indexed by year of the analysis, with column
 * 0 ahead of year 1. Payments are outflows and therefore negative.
 */
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "equations/adviser_equations.h"
#include "tests/support/raised_code.h"

namespace {

TadvLeaseBuy Lease(int loanPayments, int leasePayments, std::uint8_t loanCode = 6, std::uint8_t leaseCode = 6) {
    TadvLeaseBuy a;
    a.Price = 20000;
    a.PurchaseRate = 6;
    a.PurchaseNumPmts = loanPayments;
    a.PurchasePmtPYR = loanCode;
    a.LeaseNumPmts = leasePayments;
    a.LeasePmtPYR = leaseCode;
    a.LeasePmt = 400;
    a.Life = 5;
    a.DepreciationMthd = 1;
    a.BusinessUsePercent = 100;
    a.TaxRate = 30;
    return a;
}

int CodeOf(TadvLeaseBuy& a) {
    return RaisedCode<EAdvisorException>([&] { a.Calculate(); });
}

TEST(LeaseAnalysis, TermsAndPricesOutsideTheTablesAreRefused) {
    // Differing frequency codes (6 against 2) give 102. The two length limits are separate: 400
    // payments exceed 373 periods and give 104, while 373 monthly payments stay within that limit
    // but last 31 years and a month, hence 103.
    struct Case {
        int loan, lease;
        std::uint8_t loanCode, leaseCode;
        long double price, deposit;
        int code;
    } cases[] = {
        {60, 60, 6, 2, 20000, 0, 102},   {400, 60, 6, 6, 20000, 0, 104},     {60, 400, 6, 6, 20000, 0, 104},
        {32, 32, 11, 11, 20000, 0, 103}, {373, 373, 6, 6, 20000, 0, 103},    {60, 60, 6, 6, 10000, 10000, 106},
        {60, 60, 6, 6, 0, 0, 105},       {60, 60, 6, 6, 20000, 0, 0},
    };
    for (const Case& c : cases) {
        TadvLeaseBuy a = Lease(c.loan, c.lease, c.loanCode, c.leaseCode);
        a.Price = c.price;
        a.PurchaseDeposit = c.deposit;
        EXPECT_EQ(CodeOf(a), c.code) << c.loan << " " << c.lease << " " << c.code;
        // A refused case must leave the narrative empty, and an accepted one must fill it.
        EXPECT_EQ(a.Narrative().empty(), c.code != 0);
    }
    TadvLeaseBuy noRate = Lease(60, 60);
    noRate.PurchaseRate = 0;
    EXPECT_EQ(CodeOf(noRate), 107);
}

// Spreadsheet: PMT(6%/12, 60, -20000) = 386.66; the balance after 36 payments is 8,723.91.
TEST(LeaseAnalysis, ShorterLeaseEndsTheLoanEarly) {
    TadvLeaseBuy a = Lease(60, 36);
    a.Calculate();
    // The horizon is the shorter term, 36 payments out of 60 and 36, which makes 3 years with none
    // left over.
    EXPECT_EQ(a.HorizonPeriods, 36);
    EXPECT_EQ(a.HorizonYears, 3);
    EXPECT_EQ(a.HorizonLeftover, 0);
    EXPECT_NEAR(static_cast<double>(a.LoanPayment), -386.66, 1e-9);
    EXPECT_NEAR(a.LoanPayments[1], -12 * 386.66, 1e-6);
    EXPECT_NEAR(static_cast<double>(a.LoanPayoff), 8723.91, 0.05);
    EXPECT_NEAR(a.LeasePayments[3], -12 * 400, 1e-9);
    EXPECT_EQ(a.LeasePayments[4], 0);
    // The computed resale value is the adjusted basis, so the sale has no gain and no tax.
    EXPECT_EQ(static_cast<double>(a.PurchaseEndValue), a.EndBasis[3]);
    EXPECT_EQ(a.SaleTax, 0);
    // No discount rate: the present values are the plain sums.
    EXPECT_NEAR(static_cast<double>(a.FinancePresentValue),
                std::accumulate(a.FinanceCashFlow, a.FinanceCashFlow + 32, 0.0), 1e-6);
    EXPECT_NEAR(static_cast<double>(a.LeasePresentValue), std::accumulate(a.LeaseCashFlow, a.LeaseCashFlow + 32, 0.0),
                1e-6);
    ASSERT_EQ(a.Narrative().size(), 9u);
}

TEST(LeaseAnalysis, PartialLastYear) {
    // 40 monthly payments are 3 years and 4 months, so column 4 is the last in use and holds 4
    // payments and 4/12 of a year's property tax. The 0.006 tolerance leaves room for rounding to
    // a cent.
    TadvLeaseBuy a = Lease(40, 48);
    a.PropTaxOnPurchase = true;
    a.TaxRateProperty = 1;
    a.Calculate();
    EXPECT_EQ(a.HorizonYears, 3);
    EXPECT_EQ(a.HorizonLeftover, 4);
    EXPECT_EQ(a.EndColumn(), 4);
    EXPECT_NEAR(a.LoanPayments[4], 4 * static_cast<double>(a.LoanPayment), 1e-6);
    EXPECT_NEAR(a.PurchasePropertyTax[4], -a.AdjustedBasis[4] * 0.01 * 4 / 12, 0.006);
    EXPECT_GT(a.InterestDeduction[4], 0);
    EXPECT_EQ(a.InterestDeduction[5], 0);
}

TEST(LeaseAnalysis, DefaultLifeCountsMonthsWhateverTheFrequency) {
    TadvLeaseBuy a = Lease(52, 52, 2, 2);
    a.Life = 0;
    a.Calculate();
    EXPECT_EQ(a.Life, 5);  // 52 / 12 = 4 remainder 4
}

TEST(LeaseAnalysis, FinancedSalesTaxAndTheLeaseOption) {
    TadvLeaseBuy a = Lease(60, 36);
    a.TaxFinanced = true;
    a.PurchaseSalesTax = 5;
    a.Section179Amt = 0;
    a.OverrideEndLease = true;
    a.LeaseEndValue = 12000;
    a.LeaseEndOptionPrice = 10000;
    a.TaxRateSale = 30;
    a.Calculate();
    // The 5 % tax on 20,000 adds 1,000 to the loan, so no separate tax payment remains.
    EXPECT_EQ(a.AmountFinanced, 21000);
    EXPECT_EQ(a.PurchaseSalesTaxAmount, 0);
    EXPECT_EQ(a.TotalFinanceDeductions[0], 0);
    // Buying for 10,000 what is worth 12,000 gains 2,000, and 30 % of that is 600. Year 3 gets the
    // net 1,400 on top of its regular flow.
    EXPECT_NEAR(static_cast<double>(a.LeaseOptionSaleTax), -600, 1e-9);
    const double regular = -400 * 12 + a.LeaseTaxSavings[3];
    EXPECT_NEAR(a.LeaseCashFlow[3], regular + 2000 - 600, 1e-6);
}

TEST(LeaseAnalysis, NoBusinessUseSavesNoTax) {
    TadvLeaseBuy a = Lease(60, 36);
    a.BusinessUsePercent = 0;
    a.Listed = true;
    a.Calculate();
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(a.FinanceTaxSavings[k], 0);
        EXPECT_EQ(a.LeaseTaxSavings[k], 0);
        EXPECT_EQ(a.LeaseInclusion[k], 0);
    }
}

}  // namespace
