/*
 * Checks small business calculators against figures worked out by hand: budget, net worth,
 * inflation, order quantity, permutations, and mark-up with discount. The calculators share one
 * pattern: inputs go in through SetInputs or as arguments to Calculate, then the results are read
 * from public fields. Bad input raises EGeneralBusinessException, which CodeOf reduces to its
 * number and MessageOf to its text. Several tests reuse one object on purpose, so results left
 * from an earlier call would show up as wrong values in the next.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "equations/general_equations.h"
#include "tests/support/raised_code.h"

namespace {

// Fixes the exception type, so the tests compare only the number. The call under test must sit
// inside the callable; made outside, it would throw before the check begins.
template <typename F>
int CodeOf(F&& f) { return RaisedCode<EGeneralBusinessException>(f); }

// Returns an empty string when nothing is raised, so a comparison with a real message then fails.
// Exceptions of other types pass through and fail the test.
template <typename F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EGeneralBusinessException& e) {
        return e.what();
    }
    return {};
}

TEST(GeneralBusinessErrors, CodesCarryTheirTextAndUnknownCodesTheDefault) {
    EXPECT_EQ(GeneralBusinessErrorText(605), "Value can not be zero.");
    EXPECT_EQ(GeneralBusinessErrorText(693), "Value can not be negative.");
    // The comparison is exact, so the doubled CR LF in the middle is part of the expected text.
    EXPECT_EQ(GeneralBusinessErrorText(608),
              "Either the 'Discount' or the 'Mark-up' percentage\r\n\r\nrate must be 0.0. User cannot enter a value "
              "for both.");
    // 600 and 610 have no text of their own and fall back to the default.
    EXPECT_EQ(GeneralBusinessErrorText(600), "Unknown general equation error.");
    EXPECT_EQ(GeneralBusinessErrorText(610), "Unknown general equation error.");
    EXPECT_EQ(CodeOf([] { RaiseGeneralBusinessError(603); }), 603);
}

TEST(Budget, TotalsSurplusAndTheLinesLessSavingsAndAdvances) {
    // Value-initialised to zero, so only the lines set below count towards the totals.
    TequBudget::Lines lines{};
    lines[0] = 1500;   // mortgage or rent
    lines[7] = 400;    // car payments
    lines[12] = 100;   // health insurance
    lines[16] = 450;   // groceries
    lines[19] = 150;   // vacations
    lines[30] = 200;   // savings, last of other expenses
    lines[31] = 2500;  // salaries
    lines[36] = 500;   // loan advances, last income line
    TequBudget budget;
    budget.Calculate(lines);
    // 1500 + 400 + 100 + 450 + 150 + 200 = 2800. Indexes 30 and 31 sit on either side of the
    // border between expenses and income, so a group that is one line off changes both totals.
    EXPECT_DOUBLE_EQ(budget.ExpensesTotal, 2800);
    EXPECT_DOUBLE_EQ(budget.IncomeTotal, 3000);
    EXPECT_DOUBLE_EQ(budget.SurplusDeficit, 200);
    EXPECT_DOUBLE_EQ(budget.ExpensesLessSavings, 2600);
    EXPECT_DOUBLE_EQ(budget.IncomeLessLoanAdvances, 2500);
    // Savings at index 30 is the only other expense filled in, so taking it out leaves zero.
    EXPECT_DOUBLE_EQ(budget.OtherExpensesLessSavings, 0);
    EXPECT_DOUBLE_EQ(budget.ShelterTotal, 1500);
    EXPECT_DOUBLE_EQ(budget.RecreationEducationTotal, 150);
}

// With 1 on each line, a group's sum counts its lines, and the larger value on a group's last line
// shows where it ends. Short-term liabilities give 4 + 10 = 14, which means five lines, and
// investment assets give 8 + 1000 = 1008, which means nine.
TEST(NetWorth, GroupsFallOnTheirOwnLines) {
    TequNetWorth::Lines lines{};
    for (int i = 0; i < TequNetWorth::LineCount; ++i) lines[i] = 1;
    lines[4] = 10;    // last short-term liability
    lines[8] = 100;   // last long-term liability
    lines[28] = 1000; // last investment asset
    TequNetWorth worth;
    worth.Calculate(lines);
    EXPECT_DOUBLE_EQ(worth.ShortTermLiabilities, 14);
    EXPECT_DOUBLE_EQ(worth.LongTermLiabilities, 103);
    EXPECT_DOUBLE_EQ(worth.LiquidAssets, 6);
    EXPECT_DOUBLE_EQ(worth.RetirementAssets, 5);
    EXPECT_DOUBLE_EQ(worth.InvestmentAssets, 1008);
    EXPECT_DOUBLE_EQ(worth.PersonalAssets, 6);
    EXPECT_DOUBLE_EQ(worth.TotalAssets, 1025);
    // The liabilities are 14 + 103 = 117, so the net worth is 908.
    EXPECT_DOUBLE_EQ(worth.NetWorth, 1025 - 117);
}

TEST(PurchasingPower, TwoYearsAtTenAndFivePercent) {
    TequPurPower power;
    power.Calculate({{2001, 10}, {2002, 5}}, 1000);
    // Cost grows by each year's rate in turn, 1000 × 1.10 × 1.05 = 1155, while purchasing power
    // shrinks by it, 1000 × 0.90 × 0.95 = 855.
    EXPECT_NEAR(power.InflatedCost, 1155, 1e-9);
    EXPECT_NEAR(power.PurchasingPower, 855, 1e-9);
    // No years leaves both figures at the starting amount, with nothing kept from the previous
    // call.
    power.Calculate({}, 1000);
    EXPECT_EQ(power.InflatedCost, 1000);
    EXPECT_EQ(power.PurchasingPower, 1000);
}

TEST(EconomicOrderQuantity, SquareRootOfTwiceOrderCostTimesDemandOverCarryingCost) {
    TequEOQ eoq;
    eoq.SetInputs(50, 1000, 20, 1, 10);
    eoq.Calculate();
    EXPECT_DOUBLE_EQ(eoq.PricePerUnit, 20);
    // The rate is a percentage of the unit price: 10 % of 20 is 2, which gives the square root of
    // 2 × 50 × 1000 / 2.
    EXPECT_DOUBLE_EQ(eoq.CarryingCostPerUnit, 2);
    EXPECT_NEAR(eoq.EOQ, std::sqrt(50000.0), 1e-12);  // 223.61
    EXPECT_EQ(eoq.OrderLots, 224);
    // A price for a dozen: lots of twelve.
    eoq.SetInputs(50, 1000, 240, 12, 10);
    eoq.Calculate();
    EXPECT_DOUBLE_EQ(eoq.PricePerUnit, 20);
    // 223.61 units in twelves is 18.63 lots, which becomes 19.
    EXPECT_EQ(eoq.OrderLots, 19);
}

TEST(EconomicOrderQuantity, BadInputGivesItsCode) {
    // Two rows are bad in two ways and fix the order of the checks: with a per of -1 and a rate of
    // 0, the per is reported first, as 604.
    struct Case {
        long double cost, units, price;
        int per;
        long double rate;
        int code;
    } cases[] = {
        {50, 1000, 20, 0, 10, 604}, {50, 1000, 20, -1, 0, 604}, {50, 1000, 20, 1, 0, 609},
        {50, 1000, 20, 1, -5, 609}, {50, 1000, 0, 1, 10, 605},  {-50, 1000, 20, 1, 10, 693},
        {50, -500, 20, 1, 10, 693},  {50, 1000, -20, 1, 10, 693},  // negative: not "can not be zero"
    };
    for (const auto& c : cases) {
        TequEOQ eoq;
        eoq.SetInputs(c.cost, static_cast<double>(c.units), c.price, c.per, c.rate);
        EXPECT_EQ(CodeOf([&] { eoq.Calculate(); }), c.code) << c.cost << " " << c.units << " " << c.price;
    }
}

// Single-precision logarithms: exact while small, close (relative 1e-4) beyond.
TEST(PermutationsAndCombinations, CountsMatchASpreadsheetsPermutAndCombin) {
    struct Case {
        int subset, universe;
        long double permutations, combinations;  // nPr and nCr, as a spreadsheet's PERMUT and COMBIN give them
    } cases[] = {{5, 10, 30240, 252}, {1, 1, 1, 1}, {3, 52, 132600, 22100}, {10, 10, 3628800, 1}, {6, 49, 10068347520.0L, 13983816}};
    for (const auto& c : cases) {
        TPerComb pc;
        pc.SetInputs(c.subset, c.universe);
        pc.Calculate();
        // Dividing by the expected count makes the tolerance relative, so one limit serves both 1
        // and ten thousand million.
        EXPECT_NEAR(pc.PermutationCount / c.permutations, 1, 1e-4) << c.subset << " of " << c.universe;
        EXPECT_NEAR(pc.CombinationCount / c.combinations, 1, 1e-4) << c.subset << " of " << c.universe;
    }
    TPerComb pc;
    pc.SetInputs(5, 10);
    pc.Calculate();
    // 10 × 9 × 8 × 7 × 6 = 30240, and dividing by 5! = 120 gives 252. Both must come out as exact
    // whole numbers here.
    EXPECT_EQ(pc.CombinationCount, 252);
    EXPECT_EQ(pc.PermutationCount, 30240);
}

TEST(PermutationsAndCombinations, ZeroTooLargeAndOverflowingInputs) {
    TPerComb pc;
    pc.SetInputs(0, 10);
    EXPECT_EQ(CodeOf([&] { pc.Calculate(); }), 605);
    pc.SetInputs(11, 10);
    EXPECT_EQ(MessageOf([&] { pc.Calculate(); }), "Subset Value can not be greater than Universe Value");
    pc.SetInputs(-1, 10);  // compared unsigned: a negative subset is huge
    EXPECT_EQ(MessageOf([&] { pc.Calculate(); }), "Subset Value can not be greater than Universe Value");
    // Read as unsigned, -10 is far above 3, so the subset check passes and the failure comes later
    // with another message.
    pc.SetInputs(3, -10);
    EXPECT_EQ(MessageOf([&] { pc.Calculate(); }), "Invalid Operation");
    // 60 of 100 permutations (about 1.6e126) has no single-precision value: an error, never a wrapped count.
    pc.SetInputs(60, 100);
    EXPECT_EQ(MessageOf([&] { pc.Calculate(); }), "Invalid Operation");
    // Within range a large count stays close: C(100, 15) = 253338471349988640.
    pc.SetInputs(15, 100);
    pc.Calculate();
    EXPECT_NEAR(pc.CombinationCount / 253338471349988640.0L, 1, 1e-4);
    // About 3.3e29, still below the single-precision limit of about 3.4e38.
    EXPECT_GT(pc.PermutationCount, 0);
    EXPECT_EQ(CodeOf([&] { (void)pc.LnGamma(0); }), 605);
}

TEST(MarkUpAndDiscount, EveryKnownPairGivesTheSameTrade) {
    // Net 100 and gross 125: mark-up 25 % of net, discount 20 % of gross, 25 added.
    struct Case {
        const char* pair;
        long double net;
        float discountPct, markUpPct;
        long double gross, added;
    } cases[] = {
        {"net, discount", 100, 20, 0, 0, 0},   {"net, added", 100, 0, 0, 0, 25},   {"net, mark-up", 100, 0, 25, 0, 0},
        {"net, gross", 100, 0, 0, 125, 0},     {"gross, discount", 0, 20, 0, 125, 0}, {"gross, added", 0, 0, 0, 125, 25},
        {"gross, mark-up", 0, 0, 25, 125, 0},  {"added, discount", 0, 20, 0, 0, 25}, {"added, mark-up", 0, 0, 25, 0, 25},
    };
    for (const auto& c : cases) {
        TequMarkUpAndDiscount m;
        m.SetInputs(c.net, c.discountPct, c.markUpPct, c.gross, c.added);
        m.Calculate();
        EXPECT_NEAR(m.NetAmount, 100, 1e-4) << c.pair;
        EXPECT_NEAR(m.GrossAmount, 125, 1e-4) << c.pair;
        EXPECT_NEAR(m.AmountAdded, 25, 1e-4) << c.pair;
        // Percentages go in as 25 but are held as the fraction 0.25, hence the factor of 100.
        EXPECT_NEAR(m.MarkUp * 100, 25, 1e-4) << c.pair;
        EXPECT_NEAR(m.Discount * 100, 20, 1e-4) << c.pair;
    }
}

TEST(MarkUpAndDiscount, CountsOfKnownValues) {
    TequMarkUpAndDiscount m;
    EXPECT_EQ(CodeOf([&] { m.SetInputs(100, 20, 25, 0, 0); }), 608);
    EXPECT_EQ(m.NetAmount, 0);  // nothing stored
    // Three known values are too many (606), while one or none is too few (607).
    EXPECT_EQ(CodeOf([&] { m.SetInputs(100, 0, 25, 125, 0); }), 606);
    EXPECT_EQ(m.GrossAmount, 125);  // stored before the count failed
    // The gross of 125 left by the failed call must not count here, or there would seem to be two
    // known values.
    EXPECT_EQ(CodeOf([&] { m.SetInputs(100, 0, 0, 0, 0); }), 607);
    EXPECT_EQ(CodeOf([&] { m.SetInputs(0, 0, 0, 0, 0); }), 607);
}

TEST(MarkUpAndDiscount, NothingToDivideByIsAnErrorNotInfinity) {
    TequMarkUpAndDiscount m;
    // Gross would be 100 / (1 - 1.00). SetInputs accepts the pair, and only Calculate meets the
    // zero divisor.
    m.SetInputs(100, 100, 0, 0, 0);  // a 100 % discount has no gross amount
    EXPECT_EQ(CodeOf([&] { m.Calculate(); }), 605);
    EXPECT_EQ(m.NetAmount, 100);
    m.SetInputs(0, 0, -100, 125, 0);  // a -100 % mark-up has no net amount
    EXPECT_EQ(CodeOf([&] { m.Calculate(); }), 605);
}

}  // namespace
