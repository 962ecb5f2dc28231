// The period detail logic of the three series calculators: a copy of the window's lines edited, moved
// through and handed back only on OK.
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "calculators/series/schedule_buffers.h"
#include "calculators/series/series_details.h"
#include "tests/calculators/series/series_examples.h"
#include "tests/support/raised_code.h"

using namespace series_examples;

namespace {

int Code(const auto& action) { return RaisedCode<ECashScheduleException>(action); }

// 1,000 and 100 a month at `rate` % from 2024-01-15, arrears: the opening line, then deposits on the
// 15th from 2024-02-15.
struct FVFixture {
    explicit FVFixture(int periods = 24, float rate = 6)
    {
        buf.SetTransferRec(FVExample(0, 1000, 100, periods, rate));
        buf.Calculate();
    }
    TTransactionsList* Lines() { return buf.MutableLines(); }
    TbufFV buf;
};

}  // namespace

TEST(SeriesDetails, SetUpRefusesNoListAnEmptyListAndALineOutside)
{
    TbufFVCFDetail d;
    EXPECT_EQ(Code([&] { d.SetUp(nullptr, 0, 12); }), 1003);
    TTaxTransactionsList empty;
    EXPECT_EQ(Code([&] { d.SetUp(&empty, 0, 12); }), 1032);
    FVFixture f(12);
    EXPECT_EQ(Code([&] { d.SetUp(f.Lines(), 13, 12); }), 1033);
    EXPECT_EQ(Code([&] { d.SetUp(f.Lines(), -1, 12); }), 1033);
}

// 100 growing 12 % a year, 12 periods a year: 1 % a line, 100.00, 101.00, 102.01 over positions 2-4.
TEST(SeriesDetails, CopyAmountGrowsPerPeriodAndReachesTheWindowOnlyOnOK)
{
    FVFixture f(12);
    TbufFVCFDetail d;
    d.SetUp(f.Lines(), 2, 12);
    d.CopyAmountRange(2, 4, 12.0 / 12 / 100, 100);
    EXPECT_NEAR(static_cast<double>(d.Lines()[1]->Advance), 100.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.Lines()[2]->Advance), 101.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.Lines()[3]->Advance), 102.01, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.Record.Amount), 101.00, 1e-9);  // the shown line is in the range
    EXPECT_EQ(Code([&] { d.CopyAmountRange(0, 4, 0, 100); }), 1033);
    EXPECT_EQ(Code([&] { d.CopyAmountRange(2, 14, 0, 100); }), 1033);
    // Cancel: nothing was handed back.
    EXPECT_NEAR(static_cast<double>(f.buf.LineAt(3)->Advance), 100, 1e-9);
    d.Record.Amount = 250;  // typed on the shown line before OK
    d.Leave();
    d.CopyBack();
    EXPECT_NEAR(static_cast<double>(f.buf.LineAt(3)->Advance), 250, 1e-9);
    EXPECT_NEAR(static_cast<double>(f.buf.LineAt(4)->Advance), 102.01, 1e-9);
    EXPECT_NE(dynamic_cast<TTaxTransactionClass*>(f.buf.LineAt(4)), nullptr);
}

TEST(SeriesDetails, MovingWrapsForFutureValueButNotForAnnuityAndStepsByYear)
{
    FVFixture f(24);
    TbufFVCFDetail d;
    d.SetUp(f.Lines(), 0, 12);
    d.StepBack(false);
    EXPECT_EQ(d.Current(), 24);  // from the first line to the last
    d.StepForward(false);
    EXPECT_EQ(d.Current(), 0);
    // Calendar: 2024-03-15 and 2025-03-15 are a year apart, 2025-02-15 is not.
    d.LoadRow(2);
    ASSERT_EQ(d.Record.Date, D(2024, 3, 15));
    d.StepForward(true);
    EXPECT_EQ(d.Record.Date, D(2025, 3, 15));
    d.StepBack(true);
    EXPECT_EQ(d.Record.Date, D(2024, 3, 15));
    d.StepBack(true);  // no line a year before: stays
    EXPECT_EQ(d.Record.Date, D(2024, 3, 15));

    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    TbufAnnuityCFDetail a;
    a.SetUp(annuity.MutableLines(), 0, 12);
    a.StepBack(false);
    EXPECT_EQ(a.Current(), 0);
    a.LoadRow(a.LineCount() - 1);
    a.StepForward(false);
    EXPECT_EQ(a.Current(), a.LineCount() - 1);
}

TEST(SeriesDetails, ChangedRateInsertsARateChangeLineThatHoldsUpToTheNextChange)
{
    FVFixture f(12, 5);
    TbufFVCFDetail d;
    d.SetUp(f.Lines(), 3, 12);
    d.Record.Rate = 6;
    d.StepForward(false);
    ASSERT_EQ(d.LineCount(), 14);
    const TTransactionClass& change = *d.Lines()[4];
    EXPECT_EQ(change.Kind, ckRateChange);
    EXPECT_EQ(change.Date, d.Lines()[3]->Date);
    EXPECT_EQ(change.RowIndex, d.Lines()[3]->RowIndex + 1);
    EXPECT_NEAR(static_cast<double>(change.AnnualRate), 6, 1e-9);
    EXPECT_EQ(d.Current(), 4);  // the dialog shows the inserted line
    EXPECT_NEAR(static_cast<double>(d.Lines()[3]->AnnualRate), 5, 1e-9);
    for (int i = 5; i < 14; ++i) EXPECT_NEAR(static_cast<double>(d.Lines()[i]->AnnualRate), 6, 1e-9) << i;
    // Back and forth on the new line finds no second change.
    d.StepForward(false);
    EXPECT_EQ(d.LineCount(), 14);

    const double before = static_cast<double>(f.buf.Rec.oedFVValue);
    d.CopyBack();
    f.buf.Recalculate();
    EXPECT_GT(static_cast<double>(f.buf.Rec.oedFVValue), before);
}

// The detail's "Real Future Value" is the line's net future value: under the year-end tax the
// after-tax cash flow of a middle line is empty, its net future value is not.
TEST(SeriesDetails, RealFutureValueIsTheNetFutureValue)
{
    TbufFV buf;
    auto r = FVExample(0, 10000, 100, 12, 6);
    r.oedStartingDateValue = D(2024, 1, 1);
    r.oedMarginalTaxRateValue = 25;
    buf.SetTransferRec(r);
    buf.Calculate();
    TbufFVCFDetail d;
    d.SetUp(buf.MutableLines(), 5, 12);
    EXPECT_GT(static_cast<double>(d.Record.RealFutureValue), 10000);
    EXPECT_NEAR(static_cast<double>(d.Record.RealFutureValue),
                static_cast<double>(d.Record.FutureValue + d.Record.LostPurchasingPower), 1e-6);
    d.LoadRow(d.LineCount() - 1);
    EXPECT_NEAR(static_cast<double>(d.Record.RealFutureValue), static_cast<double>(buf.Rec.oedRealFVValue), 0.005);
}

TEST(SeriesDetails, AnnuityCopyRangeMustLieInsideTheWithdrawals)
{
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    TbufAnnuityCFDetail a;
    a.SetUp(annuity.MutableLines(), 1, 12);
    const int n = a.LineCount();
    struct Case { int from, to; bool ok; } cases[] = {{0, 5, false}, {5, 5, false}, {6, 5, false}, {1, n, false},
                                                      {n - 1, n - 1, false}, {1, n - 1, true}};
    // From position 1 the opening line is passed over: the withdrawals from position 2 take the amount.
    for (const Case& c : cases) EXPECT_EQ(a.CopyAmountRangeChecked(c.from, c.to, 0, -900), c.ok) << c.from << "-" << c.to;
    EXPECT_NEAR(static_cast<double>(a.Lines()[1]->Payment), -900, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.Record.Withdrawal), -900, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.Lines()[0]->Payment), 100000, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.Lines()[n - 2]->Payment), -900, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.Lines()[n - 1]->Payment), -975.73, 0.005);  // the last is not in range
}

// PV(1 %, 12, -1000) = 11,255.08; line 1's own PV 1000 / 1.01 = 990.10 (spreadsheet).
TEST(SeriesDetails, PresentValueLinesShowTheirOwnValueAndOKKeepsTheLines)
{
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    TbufPVCFDetail d;
    d.SetUp(pv.MutableLines(), 0, 12);
    EXPECT_EQ(d.Record.PresentValue, 0);
    EXPECT_EQ(d.Record.RunningPV, 0);
    d.StepForward(false);
    EXPECT_NEAR(static_cast<double>(d.Record.PresentValue), 990.10, 0.005);
    d.LoadRow(12);
    EXPECT_NEAR(static_cast<double>(d.Record.RunningPV), 11255.08, 0.005);
    EXPECT_NEAR(static_cast<double>(d.Record.RunningAmount), 12000, 1e-9);
    const TTransactionClass* first = pv.LineAt(1);
    d.Record.Amount = 500;
    d.Record.Date = D(2025, 1, 20);
    d.Leave();
    d.CopyBack();
    EXPECT_EQ(pv.LineAt(1), first);
    EXPECT_NEAR(static_cast<double>(pv.LineAt(13)->Advance), 500, 1e-9);
    EXPECT_EQ(pv.LineAt(13)->Date, D(2025, 1, 20));
}

// A period cleared in the dialog keeps the line's label: a document of lines without one would not open
// again.
TEST(SeriesDetails, AClearedPeriodKeepsTheLabelAndTheDocumentReopens)
{
    FVFixture f(12);
    const std::string label = f.buf.LineAt(3)->PmtNoYr;
    ASSERT_FALSE(label.empty());
    TbufFVCFDetail d;
    d.SetUp(f.Lines(), 2, 12);
    d.Record.Period = " ";
    d.Leave();
    d.CopyBack();
    EXPECT_EQ(f.buf.LineAt(3)->PmtNoYr, label);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tallyra-details-" + std::to_string(::getpid()) + ".fv");
    f.buf.SaveFile(file.string());
    TbufFV reread;
    EXPECT_TRUE(reread.LoadFile(file.string()));
    std::filesystem::remove(file);
}
