/*
 * Checks the adviser's error texts and its break-even calculation. The error tests look texts up
 * by code, then raise one code and read it and its text back from the exception. The break-even
 * tests turn plain amounts into cost lines, run Calculate and read the results from the object's
 * fields. Two of them run one object repeatedly, because what a later run overwrites or leaves is
 * part of the check.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equations/adviser_equations.h"
#include "tests/support/raised_code.h"

namespace {

// The comparison is exact, line breaks included: 103 and 104 separate their sentences with
// \n\r\n\r, while 109 uses \r\n and also ends with one.
TEST(AdviserErrors, ComposedMessagesPutTheLimitsWhereTheyBelong) {
    const std::string lfcr = "\n\r\n\r";
    EXPECT_EQ(AdviserErrorMessage(103), "Too many years for either finance or lease term." + lfcr +
                                            "Term cannot exceed 31 years." + lfcr +
                                            "Reduce the number of payments and/or increase the frequency." + lfcr +
                                            "For example: increasing the frequency from monthly to weekly" + lfcr +
                                            "will reduce the number of years.");
    EXPECT_EQ(AdviserErrorMessage(104), "Too many years for either finance or lease term." + lfcr +
                                            "Term cannot exceed 373 periods." + lfcr + "Reduce the number of payments.");
    EXPECT_EQ(AdviserErrorMessage(109),
              "Since this asset is to be depreciated,\r\na value for its useful life must be entered.\r\n"
              "Please correct.\r\n");
    EXPECT_EQ(AdviserErrorMessage(126),
              "479 is the maximum number of months property can be owned. Adjust sale date.");
}

TEST(AdviserErrors, SharedAndUnknownTexts) {
    for (int code = 117; code <= 120; ++code) EXPECT_EQ(AdviserErrorMessage(code), "No Zero Values allowed.");
    for (int code : {0, 100, 127}) EXPECT_EQ(AdviserErrorMessage(code), "Unknown 'Adviser' error.");
    try {
        RaiseAdvisorError(124);
        // Reached only if RaiseAdvisorError returns, so a call that throws nothing fails the test.
        FAIL();
    } catch (const EAdvisorException& e) {
        EXPECT_EQ(e.Code(), 124);
        EXPECT_STREQ(e.what(), "Version Mismatch");
    }
}

std::vector<TFixedCostRec> Fixed(std::initializer_list<long double> amounts) {
    std::vector<TFixedCostRec> lines;
    for (long double a : amounts) lines.push_back({{"fixed", a}});
    return lines;
}
std::vector<TVariableCostRec> Variable(std::initializer_list<long double> amounts) {
    std::vector<TVariableCostRec> lines;
    for (long double a : amounts) lines.push_back({{"variable", a}});
    return lines;
}
std::vector<TUnitCostRec> Unit(std::initializer_list<long double> amounts) {
    std::vector<TUnitCostRec> lines;
    for (long double a : amounts) lines.push_back({{"unit", a}});
    return lines;
}

// Break-even units = costs / (price - unit cost): (1,000 + 500) / (20 - 5) = 100 units, 2,000 of sales.
TEST(BreakEven, UnitsSalesAndShares) {
    TadvBreakEven be;
    be.Calculate(Fixed({600, 400, 0}), Variable({500}), 20, Unit({3, 2}));
    EXPECT_DOUBLE_EQ(be.UnitsToBreakEven, 100);
    EXPECT_EQ(be.BreakEvenSales, 2000);
    EXPECT_EQ(be.TotalFixedCosts, 1000);
    EXPECT_EQ(be.TotalVariableCosts, 500);
    EXPECT_EQ(be.TotalUnitCosts, 5);
    // Shares are taken of the 2,000 in sales: 1,000 fixed is 50 %, 500 variable is 25 %, and 100
    // units at 5 each are the other 25 %.
    EXPECT_FLOAT_EQ(be.FixedCostsPercentOfSales, 50);
    EXPECT_FLOAT_EQ(be.VariableCostsPercentOfSales, 25);
    EXPECT_FLOAT_EQ(be.UnitCostsPercentOfSales, 25);
}

TEST(BreakEven, NoMarginIsRefusedAfterTheTotalsAreSummed) {
    TadvBreakEven be;
    be.Calculate(Fixed({1000}), Variable({500}), 20, Unit({5}));
    // One price lies below the unit cost of 5 and one equals it, so margins of -1 and 0 are both
    // refused.
    for (long double price : {4.0L, 5.0L}) {
        EXPECT_EQ(RaisedCode<EAdvisorException>([&] { be.Calculate(Fixed({10}), {}, price, Unit({5})); }), 122);
        EXPECT_EQ(be.TotalFixedCosts, 10);
        EXPECT_DOUBLE_EQ(be.UnitsToBreakEven, 100);  // the previous run's result stays
    }
}

TEST(BreakEven, NoCostsGiveNoUnitsAndNoShares) {
    TadvBreakEven be;
    be.Calculate(Fixed({1000}), Variable({500}), 20, Unit({5}));
    // The run before left 100 units and non-zero shares, so the zeros show that a run without
    // costs resets them. With no sales to divide by, the shares are expected as 0.
    be.Calculate({}, {}, 10, {});
    EXPECT_EQ(be.UnitsToBreakEven, 0);
    EXPECT_EQ(be.BreakEvenSales, 0);
    EXPECT_EQ(be.FixedCostsPercentOfSales, 0);
    EXPECT_EQ(be.UnitCostsPercentOfSales, 0);
}

}  // namespace
