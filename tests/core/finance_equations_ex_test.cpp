/*
 * Checks cash flow returns, return on investment and discount security prices against spreadsheet
 * results, closed formulas and the error codes raised for bad input. A test builds its own
 * equation object, feeds it a flow list or calls a setter, then reads returned values and public
 * fields. Those fields carry state from call to call: the setters fill the prices and rates that
 * later calculations read, and some tests overwrite one directly between two calls. Refusals are
 * compared by numeric code, and some codes also by their message text.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "core/date_math.h"
#include "core/finance_equations.h"
#include "core/finance_equations_ex.h"
#include "tests/support/raised_code.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// Periodic flows all get date 0, so their position in the list is what sets the discounting
// period.
TCashFlowList Periodic(std::initializer_list<long double> amounts) {
    TCashFlowList flows;
    for (long double a : amounts) flows.emplace_back(0.0, a);
    return flows;
}

// The call arrives as a lambda so that it runs inside RaisedCode, where the exception can be
// turned into its code.
int CodeOf(const std::function<void()>& call) { return RaisedCode<EFinanceException>(call); }

// Spreadsheet NPV(10%, -1000, 500, 600) discounts the first flow one period: -45.0789
TEST(CashFlowAnalysis, NpvMatchesSpreadsheetNpv) {
    TequFinancialEx eq;
    const TCashFlowList flows = Periodic({-1000, 500, 600});
    // -1000/1.1 + 500/1.21 + 600/1.331 = -909.0909 + 413.2231 + 450.7889 = -45.0789. The same call
    // leaves the undiscounted totals in the fields read below.
    EXPECT_NEAR(static_cast<double>(eq.NetPresentValue(flows, 0.1L)), -45.0789, 0.0001);
    EXPECT_DOUBLE_EQ(static_cast<double>(eq.TotalInflows), 1100);
    EXPECT_DOUBLE_EQ(static_cast<double>(eq.TotalOutflows), -1000);
}

// Spreadsheet IRR(-1000, 500, 600) = 6.3941 %; the search settles within its 0.00001 tolerance.
TEST(CashFlowAnalysis, IrrMatchesSpreadsheetIrr) {
    TequFinancialEx eq;
    const TCashFlowList flows = Periodic({-1000, 500, 600});
    EXPECT_NEAR(static_cast<double>(eq.InternalRateOfReturn(flows, 0)), 0.063941, 0.00002);
    // Changing the second argument from 0 to 0.5 must not move the answer beyond the tolerance.
    EXPECT_NEAR(static_cast<double>(eq.InternalRateOfReturn(flows, 0.5L)), 0.063941, 0.00002);
}

TEST(CashFlowAnalysis, SingleFlowGivesZeroRateWithoutError) {
    TequFinancialEx eq;
    // One flow has no rate to solve for, so both searches return 0 here instead of raising 431.
    EXPECT_EQ(eq.InternalRateOfReturn(Periodic({-1000}), 0), 0);
    EXPECT_EQ(eq.InternalRateOfReturnByDates(Periodic({-1000}), 0), 0);
}

TEST(CashFlowAnalysis, FlowsOfOneSignCannotBeSolved) {
    TequFinancialEx eq;
    // With positive flows alone the present value stays above zero at any rate over -100 %, so no
    // rate can bring it to zero.
    EXPECT_EQ(CodeOf([&] { eq.InternalRateOfReturn(Periodic({100, 200, 300}), 0); }), 431);
    EXPECT_EQ(FinanceErrorMessage(431), "Can't solve. Maximum tries reached.");
}

// Dated flows: whole days over 365-day years, the first flow undiscounted (a spreadsheet's XNPV/XIRR).
TEST(CashFlowAnalysis, DatedNpvAndIrrCountWholeDaysOver365) {
    TequFinancialEx eq;
    TCashFlowList flows{{D(2024, 1, 1), -1000}, {D(2025, 1, 1) + 0.75, 1100}};  // 366 days; time of day dropped
    const double expected = -1000 + 1100 / std::pow(1.1, 366.0 / 365.0);
    // Keeping the 0.75 day would shift this value by about 0.2, far outside the tolerance.
    EXPECT_NEAR(static_cast<double>(eq.NetPresentValueByDates(flows, 0.1L)), expected, 1e-9);
    // 1100 / 1000 over 366 days: (1.1)^(365/366) - 1
    EXPECT_NEAR(static_cast<double>(eq.InternalRateOfReturnByDates(flows, 0)), std::pow(1.1, 365.0 / 366.0) - 1,
                0.00002);
    // XIRR of -10000 on 1 Jan 2008, 2750 on 1 Mar 2008, 4250 on 30 Oct 2008, 3250 on 15 Feb 2009,
    // 2750 on 1 Apr 2009 = 37.34 % (the spreadsheet's documented example)
    TCashFlowList xirr{{D(2008, 1, 1), -10000}, {D(2008, 3, 1), 2750}, {D(2008, 10, 30), 4250},
                       {D(2009, 2, 15), 3250}, {D(2009, 4, 1), 2750}};
    EXPECT_NEAR(static_cast<double>(eq.InternalRateOfReturnByDates(xirr, 0.1L)), 0.373363, 0.00005);
    // and its XNPV at 9 % = 2086.65
    EXPECT_NEAR(static_cast<double>(eq.NetPresentValueByDates(xirr, 0.09L)), 2086.65, 0.01);
}

TEST(CashFlowAnalysis, DatedFlowBeforeTheFirstRaises411) {
    TequFinancialEx eq;
    // The second flow falls 31 days before the first, whose date is the origin for counting days.
    TCashFlowList flows{{D(2024, 6, 1), -1000}, {D(2024, 5, 1), 1100}};
    EXPECT_EQ(CodeOf([&] { eq.NetPresentValueByDates(flows, 0.1L); }), 411);
    EXPECT_EQ(FinanceErrorMessage(411), "Ending date is earlier than starting date.");
}

TEST(CashFlowAnalysis, TotalsSplitInflowsFromZeroAndOutflows) {
    TequFinancialEx eq;
    // The zero flow adds to neither side: 500 in, -1000 out, net -500.
    const TCashFlowList flows = Periodic({-1000, 0, 500});
    eq.TotalFlows(&flows);
    EXPECT_EQ(eq.TotalInflows, 500);
    EXPECT_EQ(eq.TotalOutflows, -1000);
    EXPECT_EQ(eq.NetCashFlow, -500);
    eq.TotalFlows(nullptr);  // a missing list leaves them
    EXPECT_EQ(eq.NetCashFlow, -500);
}

TEST(ReturnOnInvestment, ThousandToElevenHundredOverTwoYears) {
    TequROI roi;
    // The arguments run end date, start date, final value, initial value. 730 days over 365 give 2
    // years, and a gain of 100 on 1000 gives the ratio 0.1.
    roi.SetInputs(730, 0, 1100, 1000);
    roi.Calculate();
    EXPECT_DOUBLE_EQ(roi.Gain, 100);
    EXPECT_DOUBLE_EQ(roi.Ratio, 0.1);
    EXPECT_FLOAT_EQ(roi.YearsHeld, 2.0f);
    EXPECT_NEAR(roi.AnnualizedReturn, std::sqrt(1.1) - 1, 1e-12);  // 4.88 %
    EXPECT_NEAR(roi.AnnualizedReturn * 100, 4.88, 0.005);
}

TEST(ReturnOnInvestment, BadInputsRaiseAndKeepThePreviousValues) {
    TequROI roi;
    // Good inputs go in first, so that the refused calls below have values to preserve.
    roi.SetInputs(730, 0, 1100, 1000);
    struct Case {
        TDateTime end, start;
        long double final, initial;
        int code;
    } cases[] = {{100, 100, 1100, 1000, 411}, {50, 100, 1100, 1000, 411}, {730, 0, 1100, 0.000001L, 405},
                 {730, 0, 0, 1000, 405}};
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf([&] { roi.SetInputs(c.end, c.start, c.final, c.initial); }), c.code);
        // This setter must refuse before it stores anything, unlike SetZeroDiscountInputs, which
        // keeps new inputs when it raises.
        EXPECT_EQ(roi.EndDate, 730);
        EXPECT_EQ(roi.InitialValue, 1000);
    }
}

// (1 - 0.05 x 181/360) x 100 = 97.4861
TEST(DiscountSecurities, TBillPricedOnActual360) {
    TequFixedIncome_Updated eq;
    // A price of 0 marks the price as the unknown. 1 January to 1 July 2025 is 181 days.
    eq.SetUSTBillInputs(1, D(2025, 1, 1), D(2025, 7, 1), 0, 0.05L);
    EXPECT_EQ(eq.UnknownField, TequFixedIncome_Updated::UnknownPrice);
    EXPECT_NEAR(static_cast<double>(eq.TBillPrice()), 97.4861, 0.00005);
    // Money-market yield of that price gives the discount back through its own formula
    eq.Price = eq.TBillPrice();
    const double f = 181.0 / 360.0;
    // The yield reads Price, so that field must be filled first. The discount of 2.5139 is divided
    // by the price paid, not by 100, giving about 5.13 % against the 5 % discount rate.
    EXPECT_NEAR(static_cast<double>(eq.TBillYield()), (100 - 97.48611111) / 97.48611111 / f, 1e-7);
    // This yield comes from the discount rate on a 365-day year: 0.050694 / 0.974861, about 5.20
    // %.
    EXPECT_NEAR(static_cast<double>(eq.TBillBondEquivalentYield()), 365.0 / 360 * 0.05 / (1 - 0.05 * f), 1e-12);
}

TEST(DiscountSecurities, TBillTermOfAtMostOneYear) {
    TequFixedIncome_Updated eq;
    // The setter accepts a 367-day term; the refusal comes when the price is calculated. 366 days
    // still pass, so a full leap year fits, at a price of about 94.9167.
    eq.SetUSTBillInputs(1, D(2025, 1, 1), D(2025, 1, 1) + 367, 0, 0.05L);
    EXPECT_EQ(CodeOf([&] { eq.TBillPrice(); }), 421);
    EXPECT_EQ(FinanceErrorMessage(421), "T-bill term cannot exceed one year.");
    eq.SetUSTBillInputs(1, D(2025, 1, 1), D(2025, 1, 1) + 366, 0, 0.05L);
    EXPECT_NEAR(static_cast<double>(eq.TBillPrice()), (1 - 0.05 * 366 / 360.0) * 100, 1e-9);
}

TEST(DiscountSecurities, TBillRefusals) {
    TequFixedIncome_Updated eq;
    eq.SetUSTBillInputs(1, D(2025, 7, 1), D(2025, 1, 1), 0, 0.05L);
    EXPECT_EQ(CodeOf([&] { eq.TBillPrice(); }), 419);
    // A price with no rate is a valid input, but the price and the bond equivalent yield are
    // calculated from the rate and so raise 420.
    eq.SetUSTBillInputs(1, D(2025, 1, 1), D(2025, 7, 1), 98, 0);
    EXPECT_EQ(CodeOf([&] { eq.TBillPrice(); }), 420);
    EXPECT_EQ(CodeOf([&] { eq.TBillBondEquivalentYield(); }), 420);
    // Writing the field directly bypasses the setter, so TBillYield has to check the price itself.
    eq.Price = 0;
    EXPECT_EQ(CodeOf([&] { eq.TBillYield(); }), 420);
}

TEST(DiscountSecurities, UnknownDecidedByTheSetters) {
    TequFixedIncome_Updated eq;
    // Exactly one of price and rate may be missing: neither given raises 409, both given raises
    // 418.
    EXPECT_EQ(CodeOf([&] { eq.SetZeroDiscountInputs(0, 1, 0, 2, 0, 0, 100, 0); }), 409);
    EXPECT_EQ(CodeOf([&] { eq.SetZeroDiscountInputs(0, 1, 0, 2, 95, 0.05L, 100, 0); }), 418);
    EXPECT_EQ(eq.Price, 95);  // a failed setter keeps the new inputs
    eq.SetZeroDiscountInputs(0, 1, 0, 2, 0.005L, 0.05L, 100, 0);  // below 0.01 counts as unknown
    EXPECT_EQ(eq.UnknownField, TequFixedIncome_Updated::UnknownPrice);
    // The final 0 is what makes the rate unknown, even though 0.05 is given just before it.
    eq.SetInterestAtMaturityInputs(0, 1, 2, 3, 99, 0.05L, 0);
    EXPECT_EQ(eq.UnknownField, TequFixedIncome_Updated::UnknownRate);
}

// Spreadsheet DISC(1 Jan 2025, 1 Jul 2025, 97.4861, 100, basis 2 = Act/360 in our codes 1) = 5 %
TEST(DiscountSecurities, DiscountRateAndYieldFromPrice) {
    TequFixedIncome_Updated eq;
    eq.SetZeroDiscountInputs(1, D(2025, 1, 1), 0, D(2025, 7, 1), 97.486111111111L, 0, 100, 0);
    // (100 - 97.486111) / 100 / (181/360) = 0.05. DiscountYield divides by the price instead,
    // which gives about 0.0513.
    EXPECT_NEAR(static_cast<double>(eq.ComputeDiscountRate()), 0.05, 1e-9);
    EXPECT_NEAR(static_cast<double>(eq.DiscountYield()), (100 - 97.486111111111) / 97.486111111111 / (181 / 360.0),
                1e-9);
    // PriceFromDiscount works from this field, so setting it to 5 % must lead back to the starting
    // price.
    eq.DiscountRate = 0.05L;
    EXPECT_NEAR(static_cast<double>(eq.PriceFromDiscount()), 97.486111, 1e-6);
    eq.Price = 0;
    EXPECT_EQ(CodeOf([&] { eq.ComputeDiscountRate(); }), 420);
}

// Spreadsheet PRICEMAT(15 Feb 2008, 13 Apr 2008, 11 Nov 2007, 6.1 %, 6.1 %, 30/360) = 99.98449888
TEST(DiscountSecurities, InterestAtMaturityPriceMatchesPricemat) {
    TequFixedIncome_Updated eq;
    eq.SetInterestAtMaturityInputs(0, D(2007, 11, 11), D(2008, 2, 15), D(2008, 4, 13), 0, 0.061L, 0.061L);
    // 152 days of interest make 102.5756 at maturity; discounted over the last 58 days that is
    // 101.5773, and taking off 1.5928 accrued leaves 99.9845.
    EXPECT_NEAR(static_cast<double>(eq.InterestAtMaturityPrice()), 99.98449888, 1e-6);
    // Accrued interest 11 Nov 2007 -> 15 Feb 2008 on 30/360 = 94 days: 100 x 6.1 % x 94/360
    EXPECT_NEAR(static_cast<double>(eq.AccruedInterest(D(2008, 2, 15))), 100 * 0.061 * 94 / 360, 1e-9);
    // A date before the issue date of 11 November 2007 is refused, not answered with negative
    // interest.
    EXPECT_EQ(CodeOf([&] { eq.AccruedInterest(D(2007, 1, 1)); }), 419);
}

}  // namespace
