#include <gtest/gtest.h>

#include "equations/bond_equations.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

template <typename F>
int CodeOf(F&& f) { return RaisedCode<EFinanceException>(f); }

constexpr uint8_t kSemiannual = 10;
constexpr uint8_t k30360 = 0, kActAct = 3;

// Expected figures: the spreadsheet examples of PRICE, YIELD, DURATION and MDURATION.
TEST(CouponBond, PriceFromYieldAndBackMatchSpreadsheetPriceAndYield) {
    TequFixedIncome_Revised bond;
    bond.CouponFrequency = kSemiannual;
    bond.DayCountBasis = k30360;
    bond.CalculateRegular(100, 0.0575, 0.065, 0, Date(2017, 11, 15), Date(2008, 2, 15));
    EXPECT_NEAR(bond.Price, 94.634362, 1e-6);  // PRICE(15-Feb-08, 15-Nov-17, 5.75 %, 6.5 %, 100, 2, 0)
    EXPECT_EQ(bond.PrevCouponDate, Date(2007, 11, 15));
    EXPECT_EQ(bond.NextCouponDate, Date(2008, 5, 15));
    EXPECT_NEAR(bond.AccruedInterest(), 5.75 * 90 / 360, 1e-9);
    EXPECT_NEAR(bond.DirtyPriceFromYield(0.065) - bond.PriceFromYield(0.065), bond.AccruedInterest(), 1e-9);
    EXPECT_NEAR(bond.PeriodicCouponInterest(), 2.875, 1e-9);

    const long double price = bond.Price;
    bond.CalculateRegular(100, 0.0575, 0, price, Date(2017, 11, 15), Date(2008, 2, 15));
    EXPECT_NEAR(bond.Yield, 0.065, 1e-7);

    bond.CalculateRegular(100, 0.0575, 0, 95.04287, Date(2016, 11, 15), Date(2008, 2, 15));
    EXPECT_NEAR(bond.Yield, 0.065, 1e-6);  // YIELD(15-Feb-08, 15-Nov-16, 5.75 %, 95.04287, 100, 2, 0)
    EXPECT_NEAR(bond.CurrentYield(), 5.75 / 95.04287, 1e-9);
}

TEST(CouponBond, SettledOnACouponDateHasNoAccruedInterest) {
    TequFixedIncome_Revised bond;
    bond.DayCountBasis = kActAct;
    bond.CalculateRegular(100, 0.08, 0.09, 0, Date(2048, 1, 1), Date(2018, 7, 1));
    EXPECT_EQ(bond.PrevCouponDate, Date(2018, 7, 1));
    EXPECT_EQ(bond.NextCouponDate, Date(2019, 1, 1));
    EXPECT_EQ(bond.AccruedInterest(), 0);
    EXPECT_NEAR(bond.DirtyPriceFromYield(0.09), bond.Price, 1e-9);
    EXPECT_NEAR(bond.Duration(), 10.9191453, 1e-7);          // DURATION(1-Jul-18, 1-Jan-48, 8 %, 9 %, 2, 1)
    EXPECT_NEAR(bond.ModifiedDuration(), 10.4489429, 1e-7);  // MDURATION of the same bond

    bond.CalculateRegular(100, 0.08, 0.09, 0, Date(2016, 1, 1), Date(2008, 1, 1));
    EXPECT_NEAR(bond.Duration(), 5.993775, 1e-6);         // DURATION(1-Jan-08, 1-Jan-16, 8 %, 9 %, 2, 1)
    EXPECT_NEAR(bond.ModifiedDuration(), 5.73567, 1e-5);  // MDURATION(1-Jan-08, 1-Jan-16, 8 %, 9 %, 2, 1)
    // One basis point moves the price by the modified duration in hundredths of a percent, whatever the yield.
    EXPECT_NEAR(bond.PriceChangePercent(100, 0.09, 5.73567), -5.73567, 1e-12);
    EXPECT_NEAR(bond.PriceChangePercent(100, 0.02, 5.73567), -5.73567, 1e-12);
    const long double up = bond.PriceFromYield(0.0901);
    EXPECT_NEAR((up - bond.Price) / bond.Price * 100, bond.PriceChangePercent(1, 0.09, bond.ModifiedDuration()), 1e-3);
}

// On 30/360 NASD the days to the next coupon are the period less the days accrued (the spreadsheet's
// COUPDAYSNC at basis 0): a period opening on 29 February runs 180 days, not the 182 counted forward to
// 31 August, so settled on that coupon date at a yield equal to the coupon the bond is at par.
TEST(CouponBond, ThirtyThreeSixtyPeriodFromTheLastDayOfFebruary) {
    TequFixedIncome_Revised bond;
    bond.CouponFrequency = kSemiannual;
    bond.DayCountBasis = k30360;
    bond.CalculateRegular(100, 0.05, 0.05, 0, Date(2018, 2, 28), Date(2016, 2, 29));
    EXPECT_EQ(bond.PrevCouponDate, Date(2016, 2, 29));
    EXPECT_EQ(bond.NextCouponDate, Date(2016, 8, 31));
    EXPECT_NEAR(bond.Price, 100, 1e-9);  // PRICE(29-Feb-16, 28-Feb-18, 5 %, 5 %, 100, 2, 0)
    EXPECT_NEAR(bond.Duration(), 1.928012, 1e-6);  // four coupons a half-year apart, at par
}

TEST(CouponBond, TaxesOnTheYield) {
    TequFixedIncome_Revised bond;
    bond.CalculateRegular(100, 0.06, 0.06, 0, Date(2030, 6, 15), Date(2024, 6, 15));
    EXPECT_NEAR(bond.Price, 100, 1e-6);  // a par bond
    bond.FederalTaxRate = 0.24, bond.StateTaxRate = 0.06;
    EXPECT_NEAR(bond.AfterTaxYield(), 0.042, 1e-12);
    EXPECT_NEAR(bond.TaxableEquivalentYield(), 0.06 / 0.7, 1e-12);
    bond.StateTaxRate = 0.76;
    EXPECT_EQ(CodeOf([&] { (void)bond.TaxableEquivalentYield(); }), 420);
}

TEST(CouponBond, IssueDateActsOnlyOnTheFirstCouponAndAccrual) {
    TequFixedIncome_Revised bond;
    bond.DayCountBasis = k30360;
    bond.CalculateWithIssueDate(100, 0.06, 0.06, 0, Date(2030, 6, 15), Date(2024, 3, 15), Date(2023, 10, 15));
    EXPECT_EQ(bond.PrevCouponDate, Date(2023, 12, 15));
    EXPECT_EQ(bond.NextCouponDate, Date(2024, 6, 15));
    EXPECT_NEAR(bond.FirstCouponAmount(), 6.0 * 60 / 360, 1e-9);  // issue to the first coupon date
    EXPECT_NEAR(bond.AccruedInterest(), 6.0 * 90 / 360, 1e-9);    // from the last coupon, not from issue
}

// Coupon dates as the spreadsheet's COUPPCD, COUPNCD and COUPNUM give them: each date stepped from
// maturity, month ends kept, a coupon paid on the settlement day not counted.
TEST(CouponBond, CouponDatesStepFromMaturity) {
    struct Case {
        TDateTime maturity, settlement, prev, next;
        int remaining;
    };
    const Case cases[] = {
        {Date(2026, 8, 30), Date(2026, 3, 5), Date(2026, 2, 28), Date(2026, 8, 30), 1},
        {Date(2026, 2, 28), Date(2025, 12, 1), Date(2025, 8, 31), Date(2026, 2, 28), 1},
        {Date(2028, 8, 31), Date(2024, 3, 1), Date(2024, 2, 29), Date(2024, 8, 31), 9},
        {Date(2008, 11, 15), Date(2007, 5, 15), Date(2007, 5, 15), Date(2007, 11, 15), 3},  // COUPNUM = 3
    };
    for (const Case& c : cases) {
        TequFixedIncome_Revised bond;
        bond.CalculateRegular(100, 0.06, 0.06, 0, c.maturity, c.settlement);
        EXPECT_EQ(bond.PrevCouponDate, c.prev) << c.maturity;
        EXPECT_EQ(bond.NextCouponDate, c.next) << c.maturity;
        EXPECT_EQ(bond.DateMath.CouponCount(kSemiannual, c.maturity, c.settlement), c.remaining) << c.maturity;
    }
}

// The documented ACCRINT example (issue 1-Mar-08, first coupon 31-Aug-08, settlement 1-May-08, 10 %,
// 1,000): interest runs from the issue, and Act/Act divides by the 184 days of the coupon period.
TEST(CouponBond, AccruedInterestFromTheIssueAsAccrint) {
    TequFixedIncome_Revised bond;
    bond.DayCountBasis = k30360;
    bond.CalculateWithIssueDate(1000, 0.10, 0.10, 0, Date(2010, 8, 31), Date(2008, 5, 1), Date(2008, 3, 1));
    EXPECT_EQ(bond.NextCouponDate, Date(2008, 8, 31));
    EXPECT_NEAR(bond.AccruedInterest(), 16.666667, 1e-6);  // ACCRINT(..., 2, 0)

    bond.DayCountBasis = kActAct;
    bond.CalculateWithIssueDate(1000, 0.10, 0.10, 0, Date(2010, 8, 31), Date(2008, 5, 1), Date(2008, 3, 1));
    EXPECT_NEAR(bond.AccruedInterest(), 1000 * 0.05 * 61 / 184, 1e-9);  // ACCRINT(..., 2, 1) = 16.576087
    EXPECT_NEAR(bond.PeriodicCouponInterest(), 50, 1e-9);
    // Clean plus accrued is the dirty price.
    EXPECT_NEAR(bond.DirtyPriceFromYield(0.1) - bond.PriceFromYield(0.1), 100 * 0.05 * 61 / 184, 1e-9);
}

TEST(CouponBond, BadInputGivesItsCode) {
    TequFixedIncome_Revised bond;
    EXPECT_EQ(CodeOf([&] { bond.CalculateRegular(100, 0.06, 0.06, 0, Date(2024, 1, 1), Date(2024, 1, 1)); }), 419);
    EXPECT_EQ(CodeOf([&] { bond.CalculateRegular(0, 0.06, 0, 98, Date(2030, 1, 1), Date(2024, 1, 1)); }), 420);
    EXPECT_EQ(CodeOf([&] { bond.CalculateRegular(100, 0.06, -0.01, 0, Date(2030, 1, 1), Date(2024, 1, 1)); }), 420);
    // A price far above any positive-yield price: no yield reproduces it.
    EXPECT_EQ(CodeOf([&] { bond.CalculateRegular(100, 0.06, 0, 500, Date(2030, 1, 1), Date(2024, 1, 1)); }), 415);
    bond.CouponFrequency = 3;  // biweekly coupons do not exist
    EXPECT_EQ(CodeOf([&] { bond.CalculateRegular(100, 0.06, 0.06, 0, Date(2030, 1, 1), Date(2024, 1, 1)); }), 414);
    EXPECT_EQ(CodeOf([] { RaiseFixedIncomeError(424); }), 424);
}

}  // namespace
