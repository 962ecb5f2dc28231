/*
 * Checks the wording and the money formats of the lease and refinance narratives. Apart from one
 * test that goes through Calculate, the tests set the result fields by hand and call
 * BuildNarrative, so the figures in the text can be chosen freely and do not depend on the
 * amortization. Expected strings are matched character by character, including double spaces and
 * leading blanks. The texts depend on a process-wide format setting, which an environment object
 * puts in place before the first test runs.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "equations/adviser_equations.h"
#include "equations/equations_text.h"
#include "platform/text_format.h"

namespace {

// The texts below are the United States forms, whatever the machine's locale.
class UnitedStatesFormats : public ::testing::Environment {
    // The setting is global to the process, so it holds for every test in the same test program,
    // not just for those below.
    void SetUp() override { platform::text::setCurrent(platform::text::unitedStates()); }
};
// Registration has to happen before the tests are started, which is why it hangs on the
// initializer of a namespace-scope constant. GoogleTest takes ownership of the object, so nothing
// here may delete it.
const auto* const kFormats = ::testing::AddGlobalTestEnvironment(new UnitedStatesFormats);

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(NarrativeMoney, CurrencyFormOfTheCLocale) {
    using equations_text::MoneyText;
    EXPECT_EQ(MoneyText(1234.5), "$1,234.50");
    EXPECT_EQ(MoneyText(-1234567.125), "($1,234,567.13)");  // half away from zero
    // As a double, 2.675 is slightly less than its decimal form, so rounding the binary value
    // directly would give 2.67. The expected 2.68 requires rounding by the decimal value.
    EXPECT_EQ(MoneyText(2.675), "$2.68");
    // An amount that rounds to zero must lose its sign too, otherwise it would appear in
    // parentheses.
    EXPECT_EQ(MoneyText(-0.004), "$0.00");
    EXPECT_EQ(MoneyText(999.995), "$1,000.00");
    EXPECT_EQ(equations_text::FixedText(7.5, 0), "8");
}

// Fills in what Calculate would normally produce. HorizonYears and the index into EndBasis belong
// together: the narrative quotes the basis of the last year, here 9,000 in column 3. Costs are
// entered as negative amounts, the finance side 1,000 cheaper than the lease.
TadvLeaseBuy Lease(const std::string& name, double discount, double tax) {
    TadvLeaseBuy a;
    a.AssetName = name;
    a.Price = 20000;
    a.DiscountRate = discount;
    a.TaxRate = tax;
    a.PurchaseNumPmts = 36;
    a.LeaseNumPmts = 36;
    a.HorizonYears = 3;
    a.EndBasis[3] = 9000;
    a.AmountFinanced = 20000;
    a.TotalLoanPayments = -21600;
    a.FinancePresentValue = -14000;
    a.LeasePresentValue = -15000;
    a.LeaseEndValue = 9000;
    a.LeaseEndOptionPrice = 9500;
    a.BuildNarrative();
    return a;
}

TEST(LeaseNarrative, NineLinesAndTheAssumptionsOfAnUnnamedAsset) {
    const TadvLeaseBuy a = Lease("", 0, 28);
    const auto& lines = a.Narrative();
    ASSERT_EQ(lines.size(), 9u);
    // Paragraphs sit at the even indexes 0, 2, 4 and 6. The other entries are empty, so code that
    // picks a paragraph by number relies on these blanks staying.
    for (int i : {1, 3, 5, 7, 8}) EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[0],
              "In analyzing whether you should lease or finance the acquisition of the asset, there were a number of "
              "assumptions made. First, the initial value of the asset is $20,000.00. Additionally, it is assumed "
              "that your marginal tax rate is 28.000%. The asset will not be used for business. There will be no "
              "allowance for depreciation nor will a 179 expense deduction be taken. Since a discount rate was NOT "
              "indicated, the conclusion is based upon a Cash Analysis. By not entering a discount rate, you are "
              "indicating that receiving one dollar four years from now is the same as having one dollar today.");
    EXPECT_THAT(lines[2], HasSubstr("it is expected that the asset will have a fair market value (adjusted basis) "
                                    "of $9,000.00. "));
    EXPECT_THAT(lines[2], StartsWith("Looking first at the finance side of the lease vs buy equation...the amount "
                                     "being financed is $20,000.00 and the total of the 36 payments will be "
                                     "($21,600.00). "));
    // Present values are negative, but this sentence shows them without parentheses: 15,000 -
    // 14,000 = 1,000 more for the lease, so financing is recommended.
    EXPECT_THAT(lines[6], HasSubstr("the lease will cost $1,000.00 more than the financing scenario ($15,000.00 vs. "
                                    "$14,000.00). All things being equal, it seems as if the financing is the best"));
}

TEST(LeaseNarrative, NamedAssetAndTheRateClauses) {
    const TadvLeaseBuy truck = Lease("truck", 8, 28);
    EXPECT_THAT(truck.Narrative()[0], StartsWith("In analyzing whether you should lease or finance the acquisition "
                                                 "of the truck, there were"));
    EXPECT_THAT(truck.Narrative()[0], HasSubstr("your discount rate is 8.000% and that your marginal tax rate is "
                                                "28.000%. "));
    EXPECT_THAT(truck.Narrative()[0], HasSubstr("based upon a Present Value Analysis."));
    EXPECT_THAT(truck.Narrative()[2], HasSubstr("expected that the truck will have a fair market value"));
    // With a tax rate of 0 the clause about it disappears, and the sentence has to close directly
    // after the discount rate.
    const TadvLeaseBuy noTax = Lease("", 8, 0);
    EXPECT_THAT(noTax.Narrative()[0], HasSubstr("your discount rate is 8.000%. The asset"));
    EXPECT_THAT(noTax.Narrative()[0], Not(HasSubstr("marginal tax rate")));
}

TEST(LeaseNarrative, TiesFavourLeasingAndTheOptionSentenceNeedsMoreThanOneDollar) {
    TadvLeaseBuy a = Lease("", 0, 0);
    // Equal present values make the difference 0, and the tie goes to leasing.
    a.LeasePresentValue = a.FinancePresentValue = -1000;
    // The fair value exceeds the option price by exactly 1, which is not yet enough for the
    // sentence about buying and selling at once. The 12,000 set further down makes the margin
    // 2,000 and brings it in.
    a.LeaseEndValue = 10001;
    a.LeaseEndOptionPrice = 10000;
    a.BuildNarrative();
    EXPECT_THAT(a.Narrative()[6], HasSubstr("the financing will cost $0.00 more than leasing ($1,000.00 vs. "
                                            "$1,000.00). All things being equal, it seems that leasing is the best "
                                            "course to follow. "));
    EXPECT_THAT(a.Narrative()[4], Not(HasSubstr("Since the fair market value")));
    EXPECT_THAT(a.Narrative()[4], HasSubstr(" and assuming that the asset is not purchased at the end of the lease"));
    a.LeaseEndValue = 12000;
    a.LeaseOptionSaleTax = -600;
    // Building again replaces the earlier paragraphs, so index 4 now holds the new text.
    a.BuildNarrative();
    EXPECT_THAT(a.Narrative()[4], HasSubstr("immediately sold for a profit of $2,000.00. (There will be a tax "
                                            "liability of ($600.00) as the result of this sale.) "));
}

// 36 lease payments of 689 and 995 of acquisition costs: paid up front (deducted then or at the end) or spread
// over the payments, 36 x 689 + 995 = 25,799 either way, and the narrative counts the 995 once.
TEST(LeaseNarrative, AcquisitionCostsAreCountedOnceWhateverTheirTiming) {
    const struct {
        std::uint8_t when;  // with the first payment, amortized, at the end
        const char* payments;
        const char* outOfPocket;
    } cases[] = {
        {0, "the total of the 36 lease payments will be ($24,804.00). ",
         "Other out-of-pocket expenses including  up front acquisition costs will come to ($995.00). "},
        {1, "the total of the 36 lease payments will be ($25,799.00). ",
         "Other out-of-pocket expenses including  will come to $0.00. "},
        {2, "the total of the 36 lease payments will be ($24,804.00). ",
         "Other out-of-pocket expenses including  up front acquisition costs will come to ($995.00). "},
    };
    for (const auto& c : cases) {
        // The cast makes the trace print a number, since a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.when));
        TadvLeaseBuy a;
        a.Price = 30000;
        a.PurchaseRate = 6;
        a.PurchaseNumPmts = a.LeaseNumPmts = 36;
        a.PurchasePmtPYR = a.LeasePmtPYR = 6;
        a.LeasePmt = 689;
        a.AcquisitionCosts = 995;
        a.DeductDepositWhen = c.when;
        a.Life = 5;
        a.BusinessUsePercent = 100;
        a.TaxRate = 30;
        // The whole calculation is needed here, because the timing of the costs decides which
        // total the 995 ends up in before any text is written.
        a.Calculate();
        EXPECT_THAT(a.Narrative()[4], HasSubstr(c.payments));
        EXPECT_THAT(a.Narrative()[4], HasSubstr(c.outOfPocket));
        // Only the amortized case, 1, drops the phrase, as its 995 is already in the payments:
        // 24,804 + 995 = 25,799.
        EXPECT_EQ(a.Narrative()[4].find("acquisition costs") != std::string::npos, c.when != 1) << a.Narrative()[4];
    }
}

TEST(RefinanceNarrative, PaidDownAndTheDiscountRateWithoutDecimals) {
    TadvRefinance a;
    a.YearsUntilSale = 5;
    a.CurrentPaidDown = 12000;
    a.PossiblePaidDown = 15000.5;
    // 7.5 is exact in binary, so this is a true half, and it is shown as 8 because the rate is
    // printed without decimals.
    a.DiscountRate = 7.5f;
    a.BuildNarrative();
    ASSERT_EQ(a.Narrative().size(), 5u);
    EXPECT_EQ(a.Narrative()[0],
              "     By the time you sell after 5 years, you'll have paid down $12,000.00 under your current loan, or "
              "$15,000.50 under the possible refinancing. The amounts used in this analysis are discounted to "
              "today's dollars. The assumed discount rate is 8%.");
}

// The other inputs stay at their defaults, so CurrentCost alone becomes the net result. 500 is the
// first amount with the encouraging ending and 499.99 still gets the cool one. Around zero the
// half cents differ: 0.005 is reported as a saving of $0.01, while -0.005 counts as no difference.
TEST(RefinanceNarrative, BottomLineThresholds) {
    struct Case {
        long double net;
        std::string text;
    } cases[] = {
        {500, "     Bottom line? Your total net SAVINGS will be $500.00. Why are you waiting? "},
        {499.99L, "     Bottom line? Your total net SAVINGS will be $499.99. It hardly seems worth the trouble."},
        {0.005L, "     Bottom line? Your total net SAVINGS will be $0.01. Why are you waiting? "},
        {0, "Bottom line? There seems to be no difference between these two loans. It hardly seems worth the trouble."},
        {-0.005L,
         "Bottom line? There seems to be no difference between these two loans. It hardly seems worth the trouble."},
        {-250, "     Bottom line? Your total LOSS will be ($250.00). We do not recommend you assume the possible "
               "refinancing."},
    };
    for (const Case& c : cases) {
        TadvRefinance a;
        a.CurrentCost = c.net;
        a.BuildNarrative();
        EXPECT_EQ(a.Narrative()[4], c.text) << static_cast<double>(c.net);
    }
}

TEST(RefinanceNarrative, LosingRefinancingWithCashPointsAndHigherPayments) {
    TadvRefinance a;
    a.DiscountRate = 6;
    // Calculate is not called, so the amount in use and the amount entered must both be set. Equal
    // to the balance, they mean that no extra money is borrowed.
    a.CurrentBalance = a.PossibleAmount = a.EnteredPossibleAmount = 100000;
    a.CurrentCost = 20000;
    a.PossibleCost = 21000;
    // The 1,500 is already part of PossibleCost. The text mentions it, but the net result below
    // does not subtract it again.
    a.PointsAmount = 1500;
    a.PointsAre = 2;
    a.CurrentPayment = 700;
    a.PossiblePayment = 750;
    a.InvestmentGain = -900;
    a.BuildNarrative();
    const std::string& p = a.Narrative()[2];
    EXPECT_THAT(p, StartsWith("     Your current financing will cost you $20,000.00. The possible refinancing will "
                              "cost you $21,000.00.  You will LOSE ($1,000.00). "));
    EXPECT_THAT(p, HasSubstr(" This includes $1,500.00 in points, payable at the time you refinance the loan. "));
    EXPECT_THAT(p, HasSubstr("GREATER under the  proposed refinancing"));
    EXPECT_THAT(p, HasSubstr("will give up an estimated ($900.00) in investment income."));
    // Net: 20,000 - 21,000 - 900 = -1,900.
    EXPECT_NEAR(static_cast<double>(a.NetSavings), -1900, 1e-9);
}

TEST(RefinanceNarrative, LargerLoanThatCostsLess) {
    TadvRefinance a;
    a.CurrentBalance = 100000;
    a.PossibleAmount = a.EnteredPossibleAmount = 110000;
    a.CurrentCost = 30000;
    a.PossibleCost = 25000;
    a.ExtraAmountGain = 2000;
    a.InvestDifference = true;
    a.InterestDeductible = 0;
    a.TaxBracket = 28;
    a.LostDeductionTax = 1400;
    a.BuildNarrative();
    // The figures follow from the inputs: 30,000 - 25,000 = 5,000 less in cost and 110,000 -
    // 100,000 = 10,000 more borrowed.
    EXPECT_EQ(a.Narrative()[2],
              "     Looking at just the difference between the two loans, your current financing will cost you "
              "$30,000.00. The possible refinancing will cost you $25,000.00. Therefore, with no other "
              "considerations, the possible refinancing will cost $5,000.00 less than the current financing. This is "
              "even considering that you would be borrowing $10,000.00 more under the proposed financing. You have "
              "selected to invest the additional amount borrowed. This will give you a gain of $2,000.00. However, "
              "the interest savings will increase your taxes by $1,400.00 due to the lost deduction.  By taking out a "
              "larger loan, you are borrowing extra capital that may be invested. Discounted to today's dollars, you "
              "will have a GAIN of $2,000.00 from the extra amount borrowed. (This may or may not be enough to cover "
              "the incremental borrowing costs.)");
    // The lost deduction is said, and already inside the after-tax costs: counted once.
    EXPECT_NEAR(static_cast<double>(a.NetSavings), 30000 - 25000 + 2000, 1e-9);
}

}  // namespace
