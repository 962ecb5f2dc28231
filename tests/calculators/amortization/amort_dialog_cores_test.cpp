// The cores of the period details and the adjustments dialogs, on a computed 12-month loan.
#include <gtest/gtest.h>

#include "calculators/amortization/amort_adjustments.h"
#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/amort_trans_detail.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

class DialogCoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::text::setCurrent(platform::text::unitedStates());
        InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
        Loan(36);
    }
    void Loan(int periods)
    {
        TcalcAmortTransferRec r;
        r.oedPVValue = 10000;
        r.oedNumPmtsValue = static_cast<std::uint16_t>(periods);
        r.oedRateValue = 12;
        r.oedOrgDateValue = D(2007, 4, 1);
        r.oedFirstPmtDateValue = D(2007, 5, 1);
        r.cbxPYRXfer = 5;
        r.cbxCmpPYRXfer = 6;
        buf.SetInputs(r);
        buf.Calculate();
    }
    TbufFlexAmort buf{[] { return D(2007, 4, 1); }};
};

}  // namespace

TEST_F(DialogCoresTest, PeriodDetailsInsertsAndCommitsOnlyOnOk)
{
    TbufAmortCFDetail d;
    TTransactionsList& lines = buf.ScheduleRows();
    d.Load(&lines, 3);
    EXPECT_EQ(d.RateChangeLine, -1);
    // An extra payment typed on a regular line: one extra line after it, everything renumbered.
    d.Rec.ExtraPayment = 250;
    d.StoreCurrent();
    d.ApplyChanges();
    ASSERT_EQ(d.Working.Count(), 38);
    EXPECT_EQ(d.Working[4]->IsExtraPmt, 1);
    EXPECT_EQ(d.Working[4]->Payment, 250);
    EXPECT_EQ(d.Working[37]->RowIndex, 37);
    EXPECT_EQ(lines.Count(), 37) << "moving does not commit";
    d.MovePrior(false);
    EXPECT_EQ(lines.Count(), 37);
    // A rate change on a payment line: a rate-change line after it, the rate carried forward.
    d.MoveNext(false);
    d.MoveNext(false);
    ASSERT_EQ(d.Index, 4);
    d.MoveNext(false);
    d.Rec.Rate = 9;
    d.StoreCurrent();
    d.ApplyChanges();
    EXPECT_EQ(d.RateChangeLine, 6);
    EXPECT_EQ(d.Working[6]->Kind, ckRateChange);
    EXPECT_NEAR(static_cast<double>(d.Working[20]->AnnualRate), 0.09, 1e-9);
    d.Commit();
    EXPECT_EQ(lines.Count(), 39);
    buf.EditedRow = d.RateChangeLine;
    buf.Recalculate();
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Balance), 0, 0.005);
    // Opening on line 0: an extra payment there inserts nothing.
    TbufAmortCFDetail first;
    first.Load(&lines, 0);
    EXPECT_TRUE(first.IsFirst);
    first.Rec.ExtraPayment = 100;
    first.StoreCurrent();
    first.ApplyChanges();
    EXPECT_EQ(first.Working.Count(), lines.Count());
}

TEST_F(DialogCoresTest, PeriodDetailsRangesDatesAndYears)
{
    TbufAmortCFDetail d;
    d.Load(&buf.ScheduleRows(), 5);
    EXPECT_FALSE(d.CopyRangeValid(5, 5));
    EXPECT_FALSE(d.CopyRangeValid(0, 10));
    EXPECT_FALSE(d.CopyRangeValid(3, 37));
    EXPECT_TRUE(d.CopyRangeValid(3, 36));
    // An annual increase of 12 % over 12 periods a year steps each amount by 1.01.
    d.CopyPayments(1, 3, 1 + 12.0 / 12 / 100, 100);
    EXPECT_NEAR(static_cast<double>(d.Working[3]->Payment), 102.01, 1e-9);
    EXPECT_FALSE(d.IsDateValid(d.Working[4]->Date));
    EXPECT_TRUE(d.IsDateValid(d.Working[5]->Date));
    d.MoveNext(true);
    EXPECT_EQ(d.Index, 17);
    d.LoadCurrent(30);
    d.MoveNext(true);  // no line a whole year later
    EXPECT_EQ(d.Index, 30);
}

TEST_F(DialogCoresTest, AdjustmentsGridAndApply)
{
    TAdjustments a;
    a.Setup(&buf.ScheduleRows(), akRegularPayments, 12, 5, false);
    ASSERT_GE(a.Entries.size(), 1u);
    EXPECT_EQ(a.Entries[0][0].Period, 5);
    EXPECT_EQ(a.Entries[0][1].Period, 17);
    EXPECT_EQ(a.Entries[0][2].Period, 29);
    a.Entries[0][1].Value = 400;
    a.Apply();
    const auto& rows = buf.ScheduleRows();
    for (int i = 17; i < 29; ++i) EXPECT_EQ(rows[i]->Payment, 400) << i;
    EXPECT_NE(rows[29]->Payment, 400);
    EXPECT_NE(rows[16]->Payment, 400);

    // 7 lines in the periodic grid: 3 data rows, the last with two empty positions.
    Loan(6);
    TAdjustments seven;
    seven.Setup(&buf.ScheduleRows(), akExtraPayments, 12, 0, true);
    EXPECT_EQ(seven.RowCount(), 4);
    EXPECT_EQ(seven.Entries[2][1].Period, -1);
    EXPECT_EQ(seven.CellTexts(seven.Entries[2][1])[0], "");
    // Extra payments: a positive one inserts an extra line; the entries after it still find their lines.
    seven.Entries[0][1].Value = 50;
    seven.Entries[0][2].Value = 60;
    seven.Apply();
    ASSERT_EQ(buf.RowCount(), 9);
    EXPECT_EQ(buf.ScheduleRows()[2]->IsExtraPmt, 1);
    EXPECT_EQ(buf.ScheduleRows()[2]->Payment, 50);
    EXPECT_EQ(buf.ScheduleRows()[4]->Payment, 60);
    EXPECT_EQ(buf.ScheduleRows()[8]->RowIndex, 8);
    // A copy from greater than to is accepted and changes nothing; outside the lines it is refused.
    EXPECT_TRUE(seven.CopyValue(5, 2, 10, 0));
    EXPECT_FALSE(seven.CopyValue(0, 2, 10, 0));
    // A schedule with no lines is refused with its code.
    TTransactionsList none;
    try {
        TAdjustments empty;
        empty.Setup(&none, akPeriodicRates, 12, 0, true);
        ADD_FAILURE();
    } catch (const ECashScheduleException& e) {
        EXPECT_EQ(e.Code(), 1040);
    }
}

// Extra payments copied over a range stand on their payments' days, one after each regular payment: each
// line's own date then passes the date check, the extra's included, and a copy over the same lines again,
// or over an extra typed on the first of them, replaces the amounts instead of adding lines.
TEST_F(DialogCoresTest, CopiedExtrasStandOnTheirPaymentsDays)
{
    TbufAmortCFDetail d;
    d.Load(&buf.ScheduleRows(), 3);
    // An extra typed on the line first, as the dialog keeps the fields before it copies.
    d.Rec.ExtraPayment = 100;
    d.StoreCurrent();
    d.ApplyChanges();
    ASSERT_EQ(d.Working.Count(), 38);
    d.InsertExtraPayments(3, 37, 1, 200);  // the lines 3-36 as they were, the typed extra among them
    ASSERT_EQ(d.Working.Count(), 37 + 34);
    for (int n = 3; n <= 36; ++n) {
        const int i = 3 + 2 * (n - 3);
        ASSERT_EQ(d.Working[i]->IsExtraPmt, 0) << n;
        ASSERT_EQ(d.Working[i + 1]->IsExtraPmt, 1) << n;
        EXPECT_EQ(d.Working[i + 1]->Payment, 200) << n;
        EXPECT_EQ(d.Working[i + 1]->Date, d.Working[i]->Date) << n;
    }
    EXPECT_TRUE(d.IsDateValid(d.Working[3]->Date));
    d.InsertExtraPayments(3, 9, 1.01, 50);
    EXPECT_EQ(d.Working.Count(), 71);
    EXPECT_EQ(d.Working[4]->Payment, 50);
    EXPECT_NEAR(static_cast<double>(d.Working[6]->Payment), 50.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.Working[10]->Payment), 50 * 1.01 * 1.01 * 1.01, 1e-9);  // payment 6, at 9
    EXPECT_EQ(d.Working[12]->Payment, 200);  // payment 7, beyond the range

    // On an extra line: its payment's day is its own; the next payment's day is not.
    d.LoadCurrent(4);
    EXPECT_TRUE(d.IsDateValid(d.Working[3]->Date));
    EXPECT_FALSE(d.IsDateValid(d.Working[5]->Date));
    EXPECT_FALSE(d.IsDateValid(d.Working[3]->Date - 1));
    // On a regular line between extras: strictly between the payments around it.
    d.LoadCurrent(5);
    EXPECT_TRUE(d.IsDateValid(d.Working[5]->Date));
    EXPECT_FALSE(d.IsDateValid(d.Working[3]->Date));
    EXPECT_FALSE(d.IsDateValid(d.Working[7]->Date));
}
