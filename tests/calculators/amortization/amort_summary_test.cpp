// The loan summary against spreadsheet functions: FV for the balance and the extra payments' value,
// PV for the discounted payments still to come.
#include <gtest/gtest.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/amort_summary_buffer.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "tests/support/amortization_example.h"

namespace {

// Checks the loan summary for a chosen period or date, using the example loan as its source. The
// loan is calculated first, and recalculated after row edits; then TakeLoan hands it to the
// summary, the choices are set in Rec, and Calculate fills Rec.Results. The same results are also
// checked as copied text and as a printed page.
TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }
using R = TfrmAmortSumTransferRec;

class AmortSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        amort_test::UseAmortizationFormats();
        loan.SetInputs(amort_test::ExampleLoan());
        loan.Calculate();
        // The fixed date keeps the summary independent of the day the test runs.
        sum.Reset(D(2007, 4, 1));
    }
    TbufFlexAmort loan{[] { return D(2007, 4, 1); }};
    TbufAmortSummary sum;
};

}  // namespace

TEST_F(AmortSummaryTest, ThroughPeriodTwelve)
{
    sum.TakeLoan(loan);
    sum.Rec.Period = 12;
    // The summary takes its rates as fractions, 0.06 for 6 %, unlike the loan's inputs, which are
    // percentages.
    sum.Rec.DiscountRate = 0.06f;
    sum.Rec.TaxRate = 0.25f;
    sum.Calculate();
    const auto& out = sum.Rec.Results;
    // FV(0.5 %, 12, 599.55, -100000) = 98,771.99 unrounded; 98,772.00 with interest at the cent.
    EXPECT_NEAR(out[R::RemainingBalance], 98772.00, 0.011);
    EXPECT_NEAR(out[R::TotalPayments], 7194.60, 0.005);
    // The principal repaid is the fall in the balance, 100,000 - 98,772 = 1,228; the rest of the
    // twelve payments is interest.
    EXPECT_NEAR(out[R::TotalPrincipal], 1228.00, 0.011);
    EXPECT_NEAR(out[R::InterestAfter], 7194.60 - 1228.00, 0.011);
    EXPECT_NEAR(out[R::TaxesSaved], out[R::InterestAfter] * 0.25, 1e-9);
    EXPECT_EQ(out[R::TotalExtraPayments], 0);
    EXPECT_EQ(out[R::FVExtraPayments], 0);
    EXPECT_NEAR(out[R::InterestSaved], 0, 1e-9);
    // Discounted at the loan's own rate, the payments to come are the balance.
    EXPECT_NEAR(out[R::DiscountedFuturePayments], out[R::RemainingBalance], 0.05);
}

TEST_F(AmortSummaryTest, ExtraPaymentsAndTheirFutureValue)
{
    for (int i = 0; i < 12; ++i) {
        // Each insertion moves the later rows down by one, so payment i + 1 stands at index 2i + 1
        // when its turn comes. For i = 1 that is index 3, and its extra goes to grid row 5, index
        // 4.
        loan.InsertRow(2 * i + 3, loan.ScheduleRows()[2 * i + 1]);
        TTransactionClass& extra = *loan.ScheduleRows()[2 * i + 2];
        extra.Payment = 100;
        extra.IsExtraPmt = 1;
    }
    // The edited rows must be worked through before TakeLoan, so that the summary sees the
    // balances with the extras in them.
    loan.Recalculate();
    sum.TakeLoan(loan);
    sum.Rec.Period = 12;  // a payment and its extra on one day are one period
    sum.Rec.DiscountRate = 0.06f;
    sum.Calculate();
    const auto& out = sum.Rec.Results;
    EXPECT_NEAR(out[R::TotalExtraPayments], 1200, 1e-9);
    // FV(0.5 %, 12, -100) = 1,233.56
    EXPECT_NEAR(out[R::FVExtraPayments], 1233.56, 0.005);
    EXPECT_NEAR(out[R::TotalPayments], 7194.60 + 1200, 0.005);
    EXPECT_GT(out[R::InterestSaved], 0);
}

TEST_F(AmortSummaryTest, ByDateCarriesTheBalanceToTheDate)
{
    sum.TakeLoan(loan);
    // A period of 0 makes the summary go by Date instead.
    sum.Rec.Period = 0;
    sum.Rec.Date = D(2008, 4, 16);  // between payments 12 and 13
    sum.Calculate();
    EXPECT_NEAR(sum.Rec.Results[R::TotalPayments], 12 * 599.55, 0.005);
    // The twelfth payment falls on 2008-04-01; the fifteen days after it add interest to the
    // 98,772.00 owed.
    EXPECT_GT(sum.Rec.Results[R::RemainingBalance], 98772.00);
    EXPECT_NE(sum.CopyText().find("Remaining Balance:"), std::string::npos);
    sum.Title = "Amortization Schedule Summary";
    const auto page = sum.Page();
    const auto texts = page.textsOn(1);
    ASSERT_GE(texts.size(), 18u);
    EXPECT_EQ(texts[0]->text, "Amortization Schedule Summary");
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_EQ(texts.back()->text.rfind("Discounted Value of Future Payments:", 0), 0u);
}
