// The amortization buffer against spreadsheet functions (PMT, PV, NPER, RATE, FV, CUMIPMT), the Canadian
// semi-annual convention and Regulation Z's appendix J. Example loan: 100,000 at 6 %, monthly, 360
// periods, from 2007-04-01, first payment 2007-05-01, Normal.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/apr_detail_values.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "tests/support/amortization_example.h"

namespace {

using amort_test::ExampleLoan;

// Runs loans with known answers through the amortization buffer and compares the solved value, the
// rows, the error codes and the APR figures with independently calculated numbers. The usual path
// is a transfer record into SetInputs, then Calculate, with the answer read back from Inputs,
// KindSolved and ScheduleRows. Options such as IntOnlyPeriods and BalloonAmount sit on the buffer
// itself and have to be set before Calculate. The later tests edit rows directly and call
// Recalculate, with EditedRow naming the changed line.
TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// GoogleTest builds a new fixture for each test, so options and solved values never pass from one
// test to the next. Within a test buf keeps its state between calls of Calc, which some tests rely
// on.
class AmortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs after buf is constructed, so this call covers the calculations and texts of
        // the test but comes too late for the buffer's constructor.
        amort_test::UseAmortizationFormats();
    }

    // The buffer gets its current date from this function; a fixed day keeps the results
    // independent of when the test runs.
    TbufFlexAmort buf{[] { return D(2007, 4, 1); }};

    // The record is left unchanged: solved values appear in buf.Inputs, and the tests read them
    // there. Options must be set before the call, because it calculates at once.
    void Calc(const TcalcAmortTransferRec& r)
    {
        buf.SetInputs(r);
        buf.Calculate();
    }
};

// Gives the code of an exception of type E, or 0 when f returns normally, so a missing error can't
// pass for an expected nonzero code. An exception of another type goes through to the test
// framework.
template <class E>
int CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Code();
    }
    return 0;
}

}  // namespace

// ---- the unknowns ----

TEST_F(AmortTest, SolvesEachUnknownAsTheSpreadsheetDoes)
{
    // 599.55 = PMT(0.5 %, 360, -100000)
    Calc(ExampleLoan());
    EXPECT_NEAR(buf.Inputs.oedPmtValue, 599.55, 0.005);
    // KindSolved names the value that was open: 1 the amount, 2 the number of periods, 3 the rate,
    // 4 the payment.
    EXPECT_EQ(buf.KindSolved, 4);
    // The loan itself is row 0, so 360 payments make 361 rows and payment n stands at index n.
    EXPECT_EQ(buf.RowCount(), 361);
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Balance), 0, 0.005);

    // PV(0.5 %, 360, -599.55) = 99,999.91
    buf.ForcePaymentCalc = false;
    // The value given as zero is the unknown, here the amount. The result falls 0.09 short of
    // 100,000 because the exact payment is about 599.5505 and the cent rounding is worth that much
    // over 360 periods.
    Calc(ExampleLoan(0, 360, 6, 599.55));
    EXPECT_NEAR(buf.Inputs.oedPVValue, 99999.91, 0.011);
    EXPECT_EQ(buf.KindSolved, 1);

    // NPER(0.5 %, -599.55, 100000) = 360.0009: 360 periods, the last one a little larger.
    Calc(ExampleLoan(100000, 0, 6, 599.55));
    EXPECT_EQ(buf.Inputs.oedNumPmtsValue, 360);
    EXPECT_EQ(buf.KindSolved, 2);

    // 12 x RATE(360, -599.55, 100000) = 5.99999 %
    Calc(ExampleLoan(100000, 360, 0, 599.55));
    // Rates go in and come back as yearly percentages, 6.0 rather than 0.06.
    EXPECT_NEAR(buf.Inputs.oedRateValue, 6.0, 0.0001);
    EXPECT_EQ(buf.KindSolved, 3);
}

// Semi-annual compounding makes the monthly rate 1.03^(1/6) - 1, about 0.4939 %, instead of 0.5 %.
// Plain monthly compounding would give about 644.30, so 639.81 shows that the Canadian rule was
// applied.
TEST_F(AmortTest, CanadianCompoundsSemiannuallyAndForcesMonthly)
{
    // 639.81 = PMT(1.03^(1/6) - 1, 300, -100000); weekly payments are taken as monthly.
    Calc(ExampleLoan(100000, 300, 6, 0, amCanadian, 1, 2));
    // The record went in with payment index 1; the forced monthly frequency is written back to
    // Inputs as index 5.
    EXPECT_EQ(buf.Inputs.cbxPYRXfer, 5);
    EXPECT_EQ(buf.PaymentCode, fcMonthly);
    EXPECT_NEAR(buf.Inputs.oedPmtValue, 639.81, 0.005);
}

TEST_F(AmortTest, InterestOnlyPeriodsThenAmortizing)
{
    // 12 payments of 500.00 interest, then 607.00 = PMT(0.5 %, 348, -100000).
    buf.IntOnlyPeriods = 12;
    Calc(ExampleLoan());
    const auto& rows = buf.ScheduleRows();
    ASSERT_EQ(rows.Count(), 361);
    // Interest is 100,000 x 0.005 = 500.00 and no principal is repaid, so the amount stays the
    // same for all twelve. The loop starts at 1 to skip the loan row.
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(static_cast<double>(rows[i]->Payment), 500.00, 0.005) << i;
    EXPECT_NEAR(static_cast<double>(rows[13]->Payment), 607.00, 0.005);
    // Inputs reports the amortizing payment solved over the remaining 360 - 12 = 348 periods, not
    // the interest-only amount.
    EXPECT_NEAR(buf.Inputs.oedPmtValue, 607.00, 0.005);
}

// A BalloonAmount of -1 asks for the balloon to be solved. Amount, periods, rate and payment are
// therefore all given, which leaves the balloon as the single unknown.
TEST_F(AmortTest, BalloonSolvedKeepsThePayment)
{
    // FV(0.5 %, 59, 599.55, -100000) x 1.005 = 93,653.94: the 60th payment pays it all.
    buf.BalloonAmount = -1;
    buf.ForcePaymentCalc = false;
    Calc(ExampleLoan(100000, 60, 6, 599.55));
    EXPECT_DOUBLE_EQ(buf.Inputs.oedPmtValue, 599.55);
    ASSERT_EQ(buf.RowCount(), 61);
    // The last row carries the regular payment and the balloon in one amount. The wider tolerance
    // leaves room for cent rounding that adds up over the 59 rows before it.
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Payment), 93653.94, 0.05);
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows()[59]->Payment), 599.55, 0.001);
}

TEST_F(AmortTest, ForcedRecalculationSolvesTheLastUnknownAgain)
{
    buf.ForcePaymentCalc = true;
    Calc(ExampleLoan(100000, 360, 0, 599.55));
    ASSERT_EQ(buf.KindSolved, 3);
    // No value is open here, and the 7 % is deliberately wrong. Getting 6.0 back proves that the
    // given rate was dropped and solved from the other three values, as in the calculation before.
    TcalcAmortTransferRec all = ExampleLoan(100000, 360, 7, 599.55);
    Calc(all);  // the rate is cleared and solved again
    EXPECT_EQ(buf.KindSolved, 3);
    EXPECT_NEAR(buf.Inputs.oedRateValue, 6.0, 0.0001);
}

TEST_F(AmortTest, NoInterestTakesTheRateAsZero)
{
    // The 9 % given must have no effect: 12,000 / 12 = 1,000.00 a period, and the rate comes back
    // as 0.
    Calc(ExampleLoan(12000, 12, 9, 0, amNoInterest));
    EXPECT_EQ(buf.Inputs.oedRateValue, 0);
    EXPECT_NEAR(buf.Inputs.oedPmtValue, 1000.00, 0.005);
}

// ---- errors ----

TEST_F(AmortTest, ErrorsCarryTheirTypeCodeAndText)
{
    struct Case {
        const char* what;
        // Takes both the buffer and the record, since some conflicts come from an option on the
        // buffer and others from an input.
        std::function<void(TbufFlexAmort&, TcalcAmortTransferRec&)> set;
        bool amortError;  // the buffer's own error rather than a schedule error
        int code;
        const char* textStart;
    };
    // Every case starts from the valid example loan and changes just what causes its error.
    const Case cases[] = {
        {"interest-only over the term", [](auto& b, auto& r) { b.IntOnlyPeriods = 12; r.oedNumPmtsValue = 12; }, false,
         1069, "Initial interest only periods exceed entire term."},
        {"half monthly with Canadian", [](auto& b, auto& r) { b.AccelMthd = 1; r.cbxAmortMthdXfer = amCanadian; }, false,
         1073, "Amortization Method must be set to 'Normal' when"},
        {"unknown method", [](auto&, auto& r) { r.cbxAmortMthdXfer = 9; }, false, 1034, "Unknown Amortization Method."},
        {"rate open with interest-only", [](auto& b, auto& r) { b.IntOnlyPeriods = 6; r.oedRateValue = 0.005f; }, false,
         1070, "The interest rate can't be unknown"},
        {"half monthly with quarterly", [](auto& b, auto& r) { b.AccelMthd = 1; r.cbxPYRXfer = 7; }, true, 1003,
         "Payment and Compounding Frequencies must be\r\nmonthly when half-month acceleration method selected."},
        {"balloon with interest-only", [](auto& b, auto&) { b.BalloonAmount = 5000; b.IntOnlyPeriods = 6; }, true,
         1002, "There cannot be both a number of initial\r\ninterest only periods and a balloon payment calculation."},
        {"balloon with fixed principal", [](auto& b, auto& r) { b.BalloonAmount = 5000; r.cbxAmortMthdXfer = 2; },
         true, 1004, "Balloon amortization schedules\r\nsupported only when 'Normal' or 'Canadian'"},
        {"amount and payment open", [](auto&, auto& r) { r.oedPVValue = 0; }, false, 1045,
         "Too many unknowns. Enter only one zero value."},
        {"balloon solved with the payment open", [](auto& b, auto&) { b.BalloonAmount = -1; }, false, 1059,
         "Too many unknowns. Enter only one zero value.\r\n\r\nIs {Adjustments}"},
    };
    for (const Case& c : cases) {
        // A new buffer for each case, because options such as BalloonAmount and AccelMthd would
        // otherwise stay set and cause the wrong error in the next one.
        TbufFlexAmort b([] { return D(2007, 4, 1); });
        TcalcAmortTransferRec r = ExampleLoan();
        c.set(b, r);
        b.SetInputs(r);
        try {
            b.Calculate();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EAmortScheduleException& e) {
            // The handler that runs tells which type was thrown, so the flag is compared here and
            // its opposite in the handler below.
            EXPECT_TRUE(c.amortError) << c.what;
            EXPECT_EQ(e.Code(), c.code) << c.what;
            // A search limited to position 0 tests for a beginning, so the rest of a longer
            // message is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.textStart, 0), 0u) << c.what << ": " << e.what();
        } catch (const ECashScheduleException& e) {
            EXPECT_FALSE(c.amortError) << c.what;
            EXPECT_EQ(e.Code(), c.code) << c.what;
            EXPECT_EQ(std::string(e.what()).rfind(c.textStart, 0), 0u) << c.what << ": " << e.what();
        }
        if (c.code == 1002) {
            // Refusing the balloon also clears the option: the 6 set by the case must be 0 after
            // the error.
            EXPECT_EQ(b.IntOnlyPeriods, 0) << "the interest-only periods are reset";
        }
    }
}

TEST_F(AmortTest, BadInputIsRefusedWithoutLosingTheSchedule)
{
    // A good schedule comes first, so that the refused inputs below have something to lose.
    Calc(ExampleLoan());
    const int rows = buf.RowCount();
    const double payment = buf.Inputs.oedPmtValue;
    struct Case {
        const char* what;
        std::function<void(TcalcAmortTransferRec&)> set;
    };
    const Case cases[] = {
        {"65535 periods", [](auto& r) { r.oedNumPmtsValue = 65535; }},
        {"first payment before origination", [](auto& r) { r.oedFirstPmtDateValue = D(2007, 3, 1); }},
        {"not a number", [](auto& r) { r.oedPVValue = std::nan(""); }},
        {"payment index 40", [](auto& r) { r.cbxPYRXfer = 40; }},
        {"points of 1e6 % of the loan", [](auto& r) { r.oedPointsValue = 1e6f; }},
        {"points of -1 %", [](auto& r) { r.oedPointsValue = -1; }},
    };
    // The same buffer serves all the cases on purpose: after each refusal the 361 rows of the good
    // schedule must still be there.
    for (const Case& c : cases) {
        TcalcAmortTransferRec r = ExampleLoan();
        c.set(r);
        buf.SetInputs(r);
        EXPECT_THROW(buf.Calculate(), ECashScheduleException) << c.what;
        EXPECT_EQ(buf.RowCount(), rows) << c.what;
    }
    // The payment was copied before the loop. The near-exact comparison shows that the solved
    // payment is rounded to the cent, not left at 599.5505.
    EXPECT_DOUBLE_EQ(payment, 599.55);
    TcalcAmortTransferRec points = ExampleLoan();
    points.oedPointsValue = 1e6f;
    buf.SetInputs(points);
    // This input already had to throw in the loop above, so only the wording is compared here.
    try {
        buf.Calculate();
    } catch (const ECashScheduleException& e) {
        EXPECT_STREQ(e.what(), "Points must be between 0% and 100% of the loan.");
    }
    // A 1000 % rate and a negative amount are the engine's to answer: an answer or a coded error.
    for (auto r : {ExampleLoan(100000, 360, 1000), ExampleLoan(-100000)}) {
        buf.SetInputs(r);
        try {
            buf.Calculate();
        } catch (const ECodedException&) {
        }
    }
}

// ---- start values ----

TEST(AmortStart, FirstPaymentDateAndDefaults)
{
    struct Case {
        TDateTime today, firstPayment;
    };
    // The first payment falls on the first of a month, at least one full month after today. From
    // April 1 that is May 1, but from April 2 May 1 is too near and June 1 is taken; November 15
    // passes into the next year.
    const Case cases[] = {
        {D(2007, 4, 1), D(2007, 5, 1)},
        {D(2007, 4, 2), D(2007, 6, 1)},
        {D(2007, 11, 15), D(2008, 1, 1)},
        {D(2007, 12, 1), D(2008, 1, 1)},
    };
    for (const Case& c : cases) {
        // Capturing c by reference is sound because the buffer ends with the loop pass. Both dates
        // are set by the constructor, with no other call needed.
        TbufFlexAmort b([&] { return c.today; });
        EXPECT_EQ(b.Inputs.oedOrgDateValue, c.today);
        EXPECT_EQ(b.Inputs.oedFirstPmtDateValue, c.firstPayment);
    }
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    EXPECT_EQ(b.Options.Rounding.Items.size(), 5u);  // no "Specific Line"
    b.ApplyOptionDefaults();
    EXPECT_EQ(b.Inputs.cbxPYRXfer, 5);     // Monthly
    EXPECT_EQ(b.Inputs.cbxCmpPYRXfer, 6);  // Monthly
    EXPECT_EQ(b.PointsPaidMthd, 2);        // "With First"
    // Without rows RowAt answers null, while RowAtIndex throws code 1032, so callers of the two
    // need different handling.
    EXPECT_EQ(b.RowAt(0), nullptr);
    EXPECT_EQ(b.RowAt(1), nullptr);
    EXPECT_EQ(CodeOf<ECashScheduleException>([&] { b.RowAtIndex(0); }), 1032);
}

// ---- APR and the disclosure boxes (Regulation Z, appendix J) ----

TEST_F(AmortTest, AprCountsFeesAndPointsOnce)
{
    struct Case {
        const char* what;
        double fees;
        float points;
        std::uint8_t pointsPaid;  // 1 with origination, 2 with the first payment, 3 financed
        double payment, financed, apr;
    };
    // 12 x RATE(360, -599.55, 97000) = 6.2865 %; the point financed: 12 x RATE(360, -605.55, 98000) = 6.2837 %.
    const Case cases[] = {
        {"fees 2,000, a point with origination", 2000, 1, 1, 599.55, 97000, 6.2865},
        {"fees 2,000, a point with the first payment", 2000, 1, 2, 599.55, 97000, 6.2865},
        {"fees 3,000", 3000, 0, 1, 599.55, 97000, 6.2865},
        {"fees 2,000, the point financed", 2000, 1, 3, 605.55, 98000, 6.2837},
    };
    for (const Case& c : cases) {
        TbufFlexAmort b([] { return D(2007, 4, 1); });
        b.OneTimeFees = c.fees;
        b.PointsPaidMthd = c.pointsPaid;
        TcalcAmortTransferRec r = ExampleLoan();
        r.oedPointsValue = c.points;
        b.SetInputs(r);
        b.Calculate();
        EXPECT_NEAR(b.Inputs.oedPmtValue, c.payment, 0.005) << c.what;
        // Fees and points come off the amount: 100,000 - 2,000 - 1,000 = 97,000. A financed point
        // is first added to the loan, so 101,000 - 3,000 = 98,000, and the payment rises by 1 % to
        // 605.55.
        EXPECT_NEAR(static_cast<double>(b.AmountFinanced()), c.financed, 0.005) << c.what;
        EXPECT_NEAR(static_cast<double>(b.AprPercent), c.apr, 0.0005) << c.what;
        // Amount financed plus finance charge must equal the payments to be made; a fee counted
        // twice or left out of one side would break this.
        EXPECT_NEAR(static_cast<double>(b.AmountFinanced() + b.FinanceCharge()),
                    static_cast<double>(b.TotalOfScheduledPayments()), 1e-6)
            << c.what;
        TAprDetailValues v;
        b.GetAprDetail(v);
        EXPECT_NEAR(v[TAprDetailValues::TotalFinanceCharge], static_cast<double>(b.FinanceCharge()), 1e-6) << c.what;
        EXPECT_NEAR(v[TAprDetailValues::TotalOfPayments], static_cast<double>(b.TotalOfScheduledPayments()), 1e-6);
        EXPECT_NEAR(v[TAprDetailValues::FirstPaymentAmt], c.payment, 0.005) << c.what;
    }
}

// ---- re-amortization ----

TEST_F(AmortTest, ZeroPaymentReSolvesTheLaterRegularPaymentsAndKeepsExtras)
{
    Calc(ExampleLoan());
    buf.RecalcPmtAfterZero = true;
    // A reference to the buffer's own list, so it shows the new rows after Recalculate without
    // being fetched again.
    auto& rows = buf.ScheduleRows();
    // 99,085.92 after payment 9, plus a month's interest (495.43) with payment 10 at 0.
    EXPECT_NEAR(static_cast<double>(rows[9]->Balance), 99085.92, 0.005);
    rows[10]->Payment = 0;
    // Grid rows count one higher than list indexes. InsertRow and DeleteRow use the same grid
    // numbering.
    buf.EditedRow = 11;  // the grid row of line 10
    buf.Recalculate();
    EXPECT_NEAR(static_cast<double>(rows[10]->Balance), 99581.35, 0.005);
    // 603.18 = PMT(0.5 %, 350, -99581.35)
    EXPECT_NEAR(static_cast<double>(rows[11]->Payment), 603.18, 0.005);
    EXPECT_NEAR(static_cast<double>(rows[300]->Payment), 603.18, 0.005);
    // The mark is cleared once used, so that the next recalculation doesn't solve the payments
    // again.
    EXPECT_EQ(buf.EditedRow, -1);

    // Again, with an extra 500 added on payment 20's date in the same edit: it stays, and the payments
    // take it into account:
    // (99,581.35 - 500 x 1.005^-10) x 0.005 / (1 - 1.005^-350) = 600.30.
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    b.SetInputs(ExampleLoan());
    b.Calculate();
    b.RecalcPmtAfterZero = true;
    // Grid row 22 is list index 21, directly behind payment 20, whose row is passed along and
    // gives the new row its date.
    b.InsertRow(22, b.ScheduleRows()[20]);
    TTransactionClass& extra = *b.ScheduleRows()[21];
    extra.Payment = 500;
    // The flag sets the 500 apart from the regular payments, which are solved again; without it
    // the amount would count as one of them.
    extra.IsExtraPmt = 1;
    b.ScheduleRows()[10]->Payment = 0;
    b.EditedRow = 11;
    b.Recalculate();
    ASSERT_EQ(b.RowCount(), 362);
    EXPECT_EQ(b.ScheduleRows()[21]->IsExtraPmt, 1);
    EXPECT_NEAR(static_cast<double>(b.ScheduleRows()[21]->Payment), 500, 0.001);
    // The 500 is worth 500 x 1.005^-10 = 475.67 at payment 10, which leaves 99,105.68 to be repaid
    // by the 350 regular payments.
    EXPECT_NEAR(static_cast<double>(b.ScheduleRows()[11]->Payment), 600.30, 0.011);
    // A later recalculation with no edit leaves the user's payments as they are.
    const double before = static_cast<double>(b.ScheduleRows()[30]->Payment);
    b.Recalculate();
    EXPECT_DOUBLE_EQ(static_cast<double>(b.ScheduleRows()[30]->Payment), before);
}

TEST_F(AmortTest, ExtraPaymentSetToZeroIsDropped)
{
    Calc(ExampleLoan(1000, 12, 12));
    // The new row lands at index 4, making 14 rows; Recalculate must bring them back to the loan
    // row and 12 payments.
    buf.InsertRow(5, buf.ScheduleRows()[3]);
    buf.ScheduleRows()[4]->IsExtraPmt = 1;  // amount 0
    buf.Recalculate();
    EXPECT_EQ(buf.RowCount(), 13);
}

TEST_F(AmortTest, LabelsFollowEachRowsFrequency)
{
    Calc(ExampleLoan(1000, 14, 12));
    const auto& rows = buf.ScheduleRows();
    EXPECT_EQ(rows[0]->PmtNoYr, "Init/1");
    EXPECT_EQ(rows[1]->PmtNoYr, "1/01");
    EXPECT_EQ(rows[12]->PmtNoYr, "12/01");
    // The part after the slash is the loan year, counted in payments and not by calendar: twelve
    // monthly payments fill year 1, so the 13th opens year 2.
    EXPECT_EQ(rows[13]->PmtNoYr, "13/02");
    TcalcAmortTransferRec annual = ExampleLoan(1000, 3, 12);
    // The two lists number the same frequency one apart, as with monthly at 5 and 6, so 10 and 11
    // both mean annual.
    annual.cbxPYRXfer = 10;
    annual.cbxCmpPYRXfer = 11;
    annual.oedFirstPmtDateValue = D(2008, 4, 1);
    Calc(annual);
    EXPECT_EQ(rows[1]->PmtNoYr, "1/01");
    EXPECT_EQ(rows[2]->PmtNoYr, "2/02");
    EXPECT_EQ(rows[3]->PmtNoYr, "3/03");
}

TEST_F(AmortTest, DeleteAndInsertKeepNumbersAndTheLoanRow)
{
    Calc(ExampleLoan(1000, 9, 12));
    // Grid row 5 is list index 4. The rows behind it move up and are renumbered, and from that
    // place on they are marked unknown with a payment of 0, while the earlier rows keep theirs.
    buf.DeleteRow(5);
    ASSERT_EQ(buf.RowCount(), 9);
    const auto& rows = buf.ScheduleRows();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rows[i]->RowIndex, i);
    for (int i = 4; i < 9; ++i) {
        EXPECT_EQ(rows[i]->UnknownRow, 1) << i;
        EXPECT_EQ(rows[i]->Payment, 0) << i;
    }
    EXPECT_EQ(rows[3]->UnknownRow, 0);
    // Grid row 1 is the loan row, so the new row has to go in behind it.
    buf.InsertRow(1, rows[3]);  // never before the loan row
    EXPECT_EQ(rows[0]->Kind, ckLoan);
    EXPECT_EQ(buf.RowCount(), 10);
    buf.DeleteRow(1);  // the loan row stays
    EXPECT_EQ(rows[0]->Kind, ckLoan);
}

// Nothing has been calculated, so each call has to cope with an empty list: totals stay 0, the
// clipboard text still has its heading, and row edits do nothing, even with a null row.
TEST_F(AmortTest, EmptyScheduleAnswersWithoutRows)
{
    ASSERT_EQ(buf.RowCount(), 0);
    buf.Recalculate();
    TAprDetailValues v;
    buf.GetAprDetail(v);
    EXPECT_EQ(v[TAprDetailValues::TotalOfPayments], 0);
    buf.YearTotals(1, 2007);
    EXPECT_EQ(buf.Year.Payment, 0);
    EXPECT_NE(buf.ClipboardText().find("#/Yr"), std::string::npos);
    buf.DeleteRow(1);
    buf.InsertRow(1, nullptr);
    EXPECT_EQ(buf.RowCount(), 0);
}
