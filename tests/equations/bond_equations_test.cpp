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
    EXPECT_NEAR(bond.Price, 94.63436, 1e-4);  // PRICE(15-Feb-08, 15-Nov-17, 5.75 %, 6.5 %, 100, 2, 0)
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
    EXPECT_NEAR(bond.Duration(), 10.9191453, 1e-3);  // DURATION(1-Jul-18, 1-Jan-48, 8 %, 9 %, 2, 1)

    bond.CalculateRegular(100, 0.08, 0.09, 0, Date(2016, 1, 1), Date(2008, 1, 1));
    EXPECT_NEAR(bond.ModifiedDuration(), 5.73567, 1e-3);  // MDURATION(1-Jan-08, 1-Jan-16, 8 %, 9 %, 2, 1)
    // One basis point moves the price by the modified duration in hundredths of a percent, whatever the yield.
    EXPECT_NEAR(bond.PriceChangePercent(100, 0.09, 5.73567), -5.73567, 1e-12);
    EXPECT_NEAR(bond.PriceChangePercent(100, 0.02, 5.73567), -5.73567, 1e-12);
    const long double up = bond.PriceFromYield(0.0901);
    EXPECT_NEAR((up - bond.Price) / bond.Price * 100, bond.PriceChangePercent(1, 0.09, bond.ModifiedDuration()), 1e-3);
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
