// The series buffers against spreadsheet functions (FV, PV, NPER) and the annuity formulas, before and
// after line edits. Example: 1,000 opening balance, 100 a month, 12 deposits at 6 % (0.5 % a month).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/series/schedule_buffers.h"
#include "tests/calculators/series/series_examples.h"
#include "core/date_math.h"
#include "tests/support/raised_code.h"

using namespace series_examples;

namespace {

double V(long double v) { return static_cast<double>(v); }


void RunFV(TbufFV& b, const TcalcFVTransferRec& r)
{
    b.SetTransferRec(r);
    b.Calculate();
}

std::vector<std::string> Labels(const TSeriesScheduleBuffer& b)
{
    std::vector<std::string> out;
    for (int i = 1; i <= b.LineCount(); ++i)
        out.push_back(b.LineAt(i)->PmtNoYr);
    return out;
}

// ---- future value ----

// FV(0.5 %, 12, -100, -1000) = 2,295.23; invested 1,000 + 12 x 100.
TEST(SeriesFV, ArrearsMatchesSpreadsheetFV)
{
    TbufFV b;
    RunFV(b, FVExample());
    EXPECT_NEAR(V(b.Rec.oedFVValue), 2295.23, 0.005);
    EXPECT_NEAR(V(b.Rec.oedPrincipalValue), 2200.00, 1e-9);
    EXPECT_NEAR(V(b.Rec.oedGainValue), 95.23, 0.005);
    EXPECT_FLOAT_EQ(b.Rec.oedTermValue, 1.0f);
    EXPECT_EQ(b.LineCount(), 13);
    EXPECT_EQ(b.LineAt(1)->Date, D(2024, 1, 15));
    EXPECT_EQ(b.LineAt(2)->Date, D(2024, 2, 15));
    EXPECT_EQ(b.Rec.oedEndingDateValue, D(2025, 1, 15));
    EXPECT_NEAR(V(b.LineAt(2)->AnnualRate), 6.0, 1e-6);  // lines hold percent
}

// In advance the last deposit falls at period 11: FV(0.5 %, 12, -100, -1000, 1) / 1.005 = 2,289.95, and the
// opening line folds into the first deposit's.
TEST(SeriesFV, AdvanceEndsAtTheLastDeposit)
{
    TbufFV b;
    RunFV(b, FVExample(1));
    const double expected = (1000 * std::pow(1.005, 12) + 100 * (std::pow(1.005, 12) - 1) / 0.005 * 1.005) / 1.005;
    EXPECT_NEAR(V(b.Rec.oedFVValue), expected, 0.01);
    EXPECT_NEAR(V(b.Rec.oedFVValue), 2289.95, 0.01);
    EXPECT_EQ(b.LineCount(), 12);
    EXPECT_EQ(b.LineAt(1)->Date, D(2024, 1, 15));
    EXPECT_EQ(b.LastLineNumber(), 12);
    EXPECT_FLOAT_EQ(b.Rec.oedTermValue, 1.0f);
    // Recalculating straight away keeps the opening balance.
    b.Recalculate();
    EXPECT_NEAR(V(b.Rec.oedFVValue), 2289.95, 0.01);
    EXPECT_EQ(b.LineCount(), 12);
}

TEST(SeriesFV, LabelsCountPaymentsAndYears)
{
    TbufFV b;
    RunFV(b, FVExample(0, 1000, 100, 13));
    const auto labels = Labels(b);
    ASSERT_EQ(labels.size(), 14u);
    EXPECT_EQ(labels[0], "Init/01");
    EXPECT_EQ(labels[1], "1/01");
    EXPECT_EQ(labels[12], "12/01");
    EXPECT_EQ(labels[13], "13/02");
    auto annual = FVExample(0, 1000, 100, 3);
    annual.cbxPYRXfer = 10;
    annual.cbxCmpPYRXfer = 11;
    RunFV(b, annual);
    EXPECT_EQ(Labels(b), (std::vector<std::string>{"Init/01", "1/01", "2/02", "3/03"}));
}

// The input checks in their order; a failed check leaves the previous schedule and results.
TEST(SeriesFV, ValidationTable)
{
    struct Case {
        double pv, deposit;
        int periods;
        float rate;
        int code;
    } cases[] = {
        {0, 0.005, 12, 6, 1026}, {1000, 0, 12, 6, 0}, {1000, 100, 1, 6, 1028},   {1000, 100, 0, 6, 1028},
        {1000, 100, -1, 6, 1028}, {1000, 100, -2, 6, 1028}, {1000, 100, 2, 6, 0}, {1000, 100, 12, 0.009f, 1027},
    };
    for (const Case& c : cases) {
        TbufFV b;
        RunFV(b, FVExample());
        b.SetTransferRec(FVExample(0, c.pv, c.deposit, c.periods, c.rate));
        EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), c.code) << c.pv << " " << c.deposit << " " << c.periods;
        if (c.code) {
            EXPECT_EQ(b.LineCount(), 13);
        }
    }
}

// Only the December line is taxed, on all the interest so far; the tax leaves the balance, which then earns
// less: FV(0.5 %, 12, -100, -10000) = 11,850.33 less 147.97 x 1.005.
TEST(SeriesFV, YearEndTaxOnDecemberOnly)
{
    TbufFV b;
    auto r = FVExample(0, 10000, 100, 12);
    r.oedStartingDateValue = D(2024, 1, 1);
    r.oedMarginalTaxRateValue = 25;
    RunFV(b, r);
    double interest = 0;
    for (int i = 2; i <= b.LineCount(); ++i) {
        const TTaxTransactionClass& line = *b.TaxLineAt(i);
        interest += V(line.InterestAccrued);
        EXPECT_NEAR(V(line.InterestAccrued) * 100, std::round(V(line.InterestAccrued) * 100), 1e-6) << i;
        if (line.Date == D(2024, 12, 1)) {
            EXPECT_NEAR(interest, 591.88, 1e-6);
            EXPECT_NEAR(line.Tax, -147.97, 1e-6);
        } else {
            EXPECT_EQ(line.Tax, 0) << i;
        }
    }
    EXPECT_NEAR(V(b.Rec.oedTaxesPaidValue), -147.97, 1e-6);
    EXPECT_NEAR(V(b.Rec.oedFVValue), 11850.33 - 147.97 * 1.005, 0.011);
    EXPECT_NEAR(V(b.Rec.oedFVValue), 11701.63, 0.01);
}

// An edited line rate becomes one rate change on that date, holding from there on.
TEST(SeriesFV, RateEditedOnLine13HoldsFromThere)
{
    TbufFV b;
    RunFV(b, FVExample(0, 1000, 100, 24));
    for (int i = 14; i <= b.LineCount(); ++i)  // line 13 of the schedule is position 14
        b.LineAt(i)->AnnualRate = 12;
    b.Recalculate();
    int changes = 0;
    for (int i = 1; i <= b.LineCount(); ++i)
        if (b.LineAt(i)->Kind == ckRateChange) {
            ++changes;
            EXPECT_EQ(b.LineAt(i)->Date, D(2025, 2, 15));
        }
    EXPECT_EQ(changes, 1);
    // FV of the first 12 at 0.5 %, then 12 more months at 1 %.
    const double at12 = 1000 * std::pow(1.005, 13) + 100 * (std::pow(1.005, 13) - 1) / 0.005;
    const double expected = at12 * std::pow(1.01, 11) + 100 * (std::pow(1.01, 11) - 1) / 0.01;
    EXPECT_NEAR(V(b.Rec.oedFVValue), expected, 0.25);
}

TEST(SeriesFV, LineOperations)
{
    TbufFV b;
    RunFV(b, FVExample(0, 1000, 100, 9));
    ASSERT_EQ(b.LineCount(), 10);
    EXPECT_EQ(b.LineAt(0), nullptr);
    EXPECT_EQ(b.LineAt(11), nullptr);
    b.DeleteLine(3);
    ASSERT_EQ(b.LineCount(), 9);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(b.LineAt(i)->RowIndex, i - 1) << i;
    b.InsertLine(3, b.LineAt(3));
    EXPECT_EQ(b.LineCount(), 10);
    EXPECT_EQ(b.LineAt(3)->Kind, ckLoan);
    EXPECT_EQ(b.LineAt(4)->RowIndex, b.LineAt(3)->RowIndex + 1);
    std::vector<TCashFlowRateClass> items;
    EXPECT_EQ(RaisedCode([&] { b.GetCashFlowRates(nullptr); }), 1003);
    EXPECT_EQ(RaisedCode([&] { b.ApplyCashFlowRates(nullptr); }), 1003);
    EXPECT_EQ(RaisedCode([&] { b.CopyLinesInto(nullptr, nullptr); }), 1003);
    b.GetCashFlowRates(&items);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].Label, "Init/01");
    EXPECT_EQ(items[1].Index, 1);
    EXPECT_NEAR(V(items[1].Amount), 100, 1e-9);
}

// Reset Deposits leaves the opening balance: FV stays 2,295.23 when the deposits are set to what they were.
TEST(SeriesFV, SetAllAmountsKeepsTheOpeningBalance)
{
    TbufFV b;
    RunFV(b, FVExample());
    b.SetAllAmounts(100);
    b.Recalculate();
    EXPECT_NEAR(V(b.Rec.oedFVValue), 2295.23, 0.005);
    b.SetAllAmounts(200);
    b.Recalculate();
    // FV(0.5 %, 12, -200, -1000)
    EXPECT_NEAR(V(b.Rec.oedFVValue), 1000 * std::pow(1.005, 12) + 200 * (std::pow(1.005, 12) - 1) / 0.005, 0.01);
}

// A rate typed over lines 3-5 only: one change there and one back after them. A line's rate holds from
// its date, so periods 4-6 earn 4.5 %: the cents table 1,000 -> 2,289.71 worked here.
TEST(SeriesFV, AdjustedRatesOverSomeLinesOnly)
{
    TbufFV b;
    RunFV(b, FVExample());
    std::vector<TCashFlowRateClass> items;
    b.GetCashFlowRates(&items);
    for (int i = 3; i <= 5; ++i)
        items[static_cast<std::size_t>(i)].Rate = 4.5;
    b.ApplyCashFlowRates(&items);
    b.Recalculate();
    std::vector<double> changes;
    for (int i = 1; i <= b.LineCount(); ++i)
        if (b.LineAt(i)->Kind == ckRateChange) changes.push_back(V(b.LineAt(i)->AnnualRate));
    EXPECT_EQ(changes, (std::vector<double>{4.5, 6.0}));
    double balance = 1000;
    for (int k = 1; k <= 12; ++k) {
        const double rate = k >= 4 && k <= 6 ? 0.045 / 12 : 0.005;
        balance = std::round((balance + std::round(balance * rate * 100) / 100 + 100) * 100) / 100;
    }
    EXPECT_NEAR(V(b.Rec.oedFVValue), balance, 1e-6);
    EXPECT_NEAR(V(b.Rec.oedFVValue), 2289.71, 1e-6);
}

// ---- annuity ----


// NPER(0.5 %, -1000, 100000) = 138.98: 138 withdrawals of 1,000 and a last one of what is left.
TEST(SeriesAnnuity, WithdrawalsMatchNPER)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample());
    b.Calculate();
    EXPECT_EQ(b.Rec.oedTotPmtsValue, 139);
    EXPECT_EQ(b.LineCount(), 140);
    EXPECT_NEAR(V(b.LineAt(140)->Balance), 0, 1e-9);
    const double unrounded = 1.005 * (100000 * std::pow(1.005, 138) - 1000 * (std::pow(1.005, 138) - 1) / 0.005);
    EXPECT_NEAR(unrounded, 975.78, 0.005);
    EXPECT_NEAR(V(b.LineAt(140)->Payment), -975.73, 0.005);
    EXPECT_NEAR(V(b.LineAt(2)->Payment), -1000, 1e-9);
    EXPECT_NEAR(V(b.LineAt(1)->Payment), 100000, 1e-9);
    EXPECT_NEAR(b.Rec.oedTotIntValue, 38975.73, 0.005);
    EXPECT_NEAR(b.Rec.oedTermValue, 139.0 / 12, 1e-5);
    EXPECT_EQ(b.Rec.oedEndingDateValue, D(2035, 8, 1));
}

// 3 % inflation steps each withdrawal by 0.25 %: n = ln(1 - PV(i - g)/W) / ln((1 + g)/(1 + i)) = 115.50.
TEST(SeriesAnnuity, InflationStepsTheWithdrawals)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample(-1000, 3));
    b.Calculate();
    EXPECT_NEAR(V(b.LineAt(2)->Payment), -1000.00, 0.005);
    EXPECT_NEAR(V(b.LineAt(3)->Payment), -1002.50, 0.005);
    EXPECT_NEAR(V(b.LineAt(4)->Payment), -1005.01, 0.005);
    const double n = std::log(1 - 100000 * (0.005 - 0.0025) / 1000) / std::log(1.0025 / 1.005);
    EXPECT_NEAR(n, 115.50, 0.005);
    EXPECT_EQ(b.Rec.oedTotPmtsValue, std::ceil(n));
    EXPECT_NEAR(V(b.LineAt(b.LineCount())->Balance), 0, 1e-9);
}

TEST(SeriesAnnuity, DepositsAndTax)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample(500));
    b.Calculate();
    EXPECT_EQ(b.Rec.oedTotPmtsValue, 1188);
    EXPECT_NEAR(V(b.LineAt(2)->Payment), 500, 1e-9);
    EXPECT_NEAR(V(b.LineAt(b.LineCount())->Payment), 500, 1e-9);  // no final adjustment

    b.SetTransferRec(AnnuityExample(-1000, 0, 25));
    b.Calculate();
    for (int i = 2; i <= b.LineCount(); ++i) {
        const TTaxTransactionClass& line = *b.TaxLineAt(i);
        EXPECT_NEAR(line.AfterTaxCashFlow, 0.75 * line.NetCashFlow, 1e-6) << i;
    }
}

TEST(SeriesAnnuity, Validation)
{
    TbufAnnuity b;
    auto r = AnnuityExample(-0.001);
    r.oedPVValue = 0;
    b.SetTransferRec(r);
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 1029);
    r.oedWithdrawalValue = 100;
    b.SetTransferRec(r);
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 0);
    r.oedRateValue = 0.005f;
    b.SetTransferRec(r);
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 1027);
    // 100,000 at 6 % earns 500 a month: withdrawals of 500 or less never use it up.
    constexpr int kNeverExhausted = 1077;
    for (double withdrawal : {-500.0, -400.0}) {
        b.SetTransferRec(AnnuityExample(withdrawal));
        EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), kNeverExhausted) << withdrawal;
    }
    EXPECT_EQ(CashScheduleErrorMessage(kNeverExhausted),
              "The withdrawals never exhaust the fund: the interest it earns covers them.");
}

// Reset Withdrawal leaves the starting balance; a recalculation straight after Calc gives the same schedule.
TEST(SeriesAnnuity, RecalculateAndResetKeepTheStartingBalance)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample());
    b.Calculate();
    b.Recalculate();
    EXPECT_EQ(b.Rec.oedTotPmtsValue, 139);
    EXPECT_NEAR(V(b.LineAt(140)->Payment), -975.73, 0.005);
    b.SetAllAmounts(-1000);
    EXPECT_NEAR(V(b.LineAt(1)->Payment), 100000, 1e-9);
    EXPECT_EQ(b.Rec.oedTotPmtsValue, 139);
    EXPECT_NEAR(V(b.LineAt(b.LineCount())->Balance), 0, 1e-9);
}

// A withdrawal cut from the middle leaves money at the end: the last one is repeated until it is used up.
TEST(SeriesAnnuity, SmallerWithdrawalIsSolvedAgainForTheTerm)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample());
    b.Calculate();
    b.LineAt(10)->Payment = -500;
    b.Recalculate();
    // 1,922.29 left after line 139: NPER(0.5 %, -1000, 1922.29) = 1.93, so two more withdrawals.
    EXPECT_EQ(b.Rec.oedTotPmtsValue, 140);
    EXPECT_NEAR(V(b.LineAt(b.LineCount() - 1)->Payment), -1000, 1e-9);
    EXPECT_NEAR(V(b.LineAt(b.LineCount())->Balance), 0, 1e-9);
    EXPECT_LT(std::fabs(V(b.LineAt(b.LineCount())->Payment)), 1000);
}

// ---- present value of a series ----


// PV(1 %, 12, -1000) = 11,255.08; each line's own PV is 1000 / 1.01^k and they add up to it.
TEST(SeriesPV, MatchesSpreadsheetPV)
{
    TbufPVSeries b;
    b.SetTransferRec(PVExample());
    b.Calculate();
    EXPECT_NEAR(b.Rec.oedPVValue, 11255.08, 0.005);
    EXPECT_NEAR(b.Rec.oedTotCFValue, 12000, 1e-9);
    EXPECT_FLOAT_EQ(b.Rec.oedTotalYearsValue, 1.0f);
    ASSERT_EQ(b.LineCount(), 13);
    EXPECT_EQ(b.LineAt(2)->Date, D(2024, 2, 1));
    EXPECT_NEAR(V(TbufPVSeries::LinePresentValue(*b.LineAt(2))), 990.10, 0.005);
    EXPECT_NEAR(V(TbufPVSeries::LinePresentValue(*b.LineAt(13))), 887.45, 0.005);
    EXPECT_NEAR(V(b.RunningPresentValue(1)), 0, 1e-9);
    EXPECT_NEAR(V(b.RunningPresentValue(13)), 11255.08, 0.01);
}

TEST(SeriesPV, Validation)
{
    struct Case {
        double amount;
        int periods;
        float rate;
        int code;
    } cases[] = {{0.004, 12, 12, 1030}, {1000, 0, 12, 1031}, {1000, -1, 12, 1031}, {1000, 12, 0.005f, 1027}};
    for (const Case& c : cases) {
        TbufPVSeries b;
        b.SetTransferRec(PVExample(c.amount, c.periods, c.rate));
        EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), c.code) << c.amount << " " << c.periods;
    }
}

// One amount changed: only that line's PV and the total move; the first line keeps its amount.
TEST(SeriesPV, EditedAmountMovesOnlyItsLine)
{
    TbufPVSeries b;
    b.SetTransferRec(PVExample());
    b.Calculate();
    std::vector<TCashFlowRateClass> items;
    b.GetCashFlowAmounts(&items);
    items[0].Amount = 555;
    items[5].Amount = 2000;
    const double before4 = V(TbufPVSeries::LinePresentValue(*b.LineAt(4)));
    b.ApplyCashFlowAmounts(&items);
    b.Recalculate();
    EXPECT_NEAR(V(b.LineAt(1)->Advance), 0, 1e-9);
    EXPECT_NEAR(V(TbufPVSeries::LinePresentValue(*b.LineAt(4))), before4, 1e-9);
    EXPECT_NEAR(V(TbufPVSeries::LinePresentValue(*b.LineAt(6))), 2000 / std::pow(1.01, 5), 0.005);
    EXPECT_NEAR(b.Rec.oedPVValue, 11255.08 + 1000 / std::pow(1.01, 5), 0.01);
    EXPECT_EQ(RaisedCode([&] { b.ApplyCashFlowAmounts(nullptr); }), 1003);
}

}  // namespace

namespace {

// Hostile inputs end in a coded error or a finite schedule, never a crash or a non-number.
TEST(SeriesBuffers, HostileInputsRaiseOrStayFinite)
{
    auto finiteOrCoded = [](auto& b) {
        try {
            b.Calculate();
        } catch (const ECodedException& e) {
            return e.Code() > 0;
        }
        for (int i = 1; i <= b.LineCount(); ++i)
            if (!std::isfinite(static_cast<double>(b.LineAt(i)->Balance))) return false;
        return true;
    };
    TbufFV fv;
    for (auto r : {FVExample(0, NAN), FVExample(0, 1000, 100, 32767, 1000), FVExample(1, 1e300, 1e300, 12, 6)}) {
        fv.SetTransferRec(r);
        EXPECT_TRUE(finiteOrCoded(fv));
    }
    fv.SetTransferRec(FVExample(0, NAN));
    EXPECT_EQ(RaisedCode([&] { fv.Calculate(); }), kScheduleOutOfRange);
    TbufAnnuity annuity;
    auto a = AnnuityExample();
    a.oedRateValue = 1000;  // interest outruns every withdrawal
    annuity.SetTransferRec(a);
    EXPECT_TRUE(finiteOrCoded(annuity));
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample(1000, 32767, 1000));
    EXPECT_TRUE(finiteOrCoded(pv));
}

}  // namespace
