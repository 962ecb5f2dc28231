/*
 * Tests how a cash-flow schedule is edited, solved and written back into its rows. Rows built by
 * one helper go either into a bare row list, which unrolls series into single rows, collapses them
 * again and copies them, or into a buffer that dates and annotates rows, derives rates and runs
 * the calculation. The solving tests go through Calculate, while the later ones fill CashInputs by
 * hand and call ExpandCashFlows, so that the write-back is checked apart from the solving. The
 * opening loan row sits at index 0, which is why the checks on payments start at index 1. No state
 * is shared between tests.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/cash_buffer.h"
#include "core/cash_buffer_texts.h"
#include "core/common_types_texts.h"
#include "core/ui_texts.h"
#include "core/date_math.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// Builds a row whose numbers and texts agree, so a test for an unknown value has to overwrite the
// text and the Unknown flag afterwards. A non-zero special also allocates Special; with the
// default of 0 the pointer stays null and must not be dereferenced.
std::unique_ptr<TBufferInputClass> Row(uint8_t kind, TDateTime date, double amount, int count,
                                       uint8_t special = 0) {
    auto row = std::make_unique<TBufferInputClass>();
    row->KindCode = kind;
    row->Date = date;
    row->Amount = amount;
    // Has to follow the Amount assignment, since the text is refreshed from the number; the same
    // holds for Count and its text below.
    row->RefreshAmountText();
    row->Count = static_cast<int16_t>(count);
    row->RefreshCountText();
    // Gives a monthly series: the tests below expect February 15 to be followed by March 15 and
    // April 15.
    row->PmtFreq = 6;
    row->SpecialKind = special;
    row->SpecialSeriesChoice = special;
    if (special) row->Special = std::make_unique<TSpecialSeriesClass>();
    return row;
}

// Collects amounts in row order; passing from = 1 leaves out the loan row at index 0.
std::vector<double> Amounts(const TBufferInputsList& rows, int from = 0) {
    std::vector<double> out;
    for (int i = from; i < rows.Count(); ++i) out.push_back(rows.At(i)->Amount);
    return out;
}

TEST(ScheduleRows, AmountStepUnrollsIntoSteppedSingles) {
    TBufferInputsList rows;
    rows.Add(Row(8, D(2025, 1, 1), 5000, 1));
    // Three payments starting at 1000 and stepped by 100 after every single one give 1000, 1100
    // and 1200, so the list grows from two rows to 1 + 3 = 4.
    auto series = Row(9, D(2025, 2, 15), 1000, 3, 5);
    series->Special->StepAmount = 100;
    series->Special->StepAmountEvery = 1;
    rows.Add(std::move(series));
    rows.UnrollSeries(0, 0, false);
    ASSERT_EQ(rows.Count(), 4);
    EXPECT_EQ(Amounts(rows, 1), (std::vector<double>{1000, 1100, 1200}));
    EXPECT_EQ(rows.At(2)->Date, D(2025, 3, 15));
    EXPECT_EQ(rows.At(3)->Date, D(2025, 4, 15));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(rows.At(i)->Count, 1);
        EXPECT_EQ(rows.At(i)->SpecialKind, 0);
        // RowNumber is 1-based while At is 0-based, hence the + 1.
        EXPECT_EQ(rows.At(i)->RowNumber, i + 1);
    }
    EXPECT_EQ(rows.At(3)->AmountText, "1200");
}

TEST(ScheduleRows, SkipSeriesMakesTwoSkipsOne) {
    TBufferInputsList rows;
    rows.Add(Row(8, D(2025, 1, 1), 5000, 1));
    // The pattern of two made and one skipped repeats until the count of 6 is used up. Skipped
    // occurrences count towards the 6 and stay in the list as rows with the skip amount.
    auto series = Row(9, D(2025, 2, 1), 500, 6, 7);
    series->Special->NumToMake = 2;
    series->Special->NumToSkip = 1;
    series->Special->SkipAmount = 0;
    rows.Add(std::move(series));
    rows.UnrollSeries(0, 0, false);
    EXPECT_EQ(Amounts(rows, 1), (std::vector<double>{500, 500, 0, 500, 500, 0}));
}

TEST(ScheduleRows, MonthlySkipOnlyInFlaggedMonths) {
    TBufferInputsList rows;
    rows.Add(Row(8, D(2025, 1, 1), 5000, 1));
    auto series = Row(9, D(2025, 9, 10), 300, 6, 8);
    series->Special->MonthlySkipAmount = 0;
    // SkipMonths is indexed from 0, whereas Decode returns months from 1, so index 11 here matches
    // Month == 12 below. The series runs from September to February, which makes its fourth
    // payment the only zero.
    series->Special->SkipMonths[11] = true;  // December
    rows.Add(std::move(series));
    rows.UnrollSeries(0, 0, false);
    ASSERT_EQ(rows.Count(), 7);
    for (int i = 1; i < rows.Count(); ++i) {
        const bool december = date_math::Decode(rows.At(i)->Date).Month == 12;
        EXPECT_EQ(rows.At(i)->Amount, december ? 0 : 300) << i;
    }
}

TEST(ScheduleRows, MonthEndFollowingFromTheSecondRow) {
    struct Case {
        TDateTime second;
        // The flag depends on whether the second row falls on the last day of its own month, not
        // on a fixed day number. April 30 qualifies but May 30 does not, and February 28 qualifies
        // in 2025 but not in the leap year 2024.
        bool following;
    } cases[] = {{D(2025, 1, 31), true}, {D(2025, 4, 30), true}, {D(2025, 5, 30), false},
                 {D(2025, 2, 28), true}, {D(2024, 2, 28), false}, {D(2025, 5, 15), false}};
    for (const Case& c : cases) {
        TBufferInputsList rows;
        rows.Add(Row(8, D(2025, 1, 1), 5000, 1));
        rows.Add(Row(9, c.second, 100, 1));
        rows.UnrollSeries(0, 0, false);
        EXPECT_EQ(rows.DateMath.MonthEndFollowing, c.following) << c.second;
    }
}

TEST(ScheduleRows, CollapseMergesContinuingEqualRowsOnly) {
    auto build = [](double second, const char* countText) {
        auto rows = std::make_unique<TBufferInputsList>();
        rows->Add(Row(8, D(2025, 1, 1), 20000, 1));
        rows->Add(Row(9, D(2025, 2, 1), 500, 12));
        rows->Add(Row(9, D(2026, 2, 1), second, 12));
        // Overwrites only the text and leaves Count at 12, so the last case below shows that an
        // unknown count text alone is enough to prevent a merge.
        rows->At(2)->CountText = countText;
        rows->Renumber();
        rows->CollapseSeries();
        return rows;
    };
    auto merged = build(500, "12");
    ASSERT_EQ(merged->Count(), 2);
    EXPECT_EQ(merged->At(1)->Count, 24);
    EXPECT_EQ(merged->At(1)->CountText, "24");
    // Twenty-four monthly payments from February 1, 2025 end on January 1, 2027. The end date has
    // to move with the merged count, as the first row alone would end in January 2026.
    EXPECT_EQ(merged->At(1)->EndDate, D(2027, 1, 1));
    EXPECT_EQ(build(500.01, "12")->Count(), 3);
    EXPECT_EQ(build(500, kUnknownText)->Count(), 3);
}

TEST(ScheduleRows, UnrollThenCollapseRestoresTheSeries) {
    TBufferInputsList rows;
    rows.Add(Row(8, D(2025, 1, 1), 20000, 1));
    rows.Add(Row(9, D(2025, 2, 1), 500, 36));
    rows.UnrollSeries(0, 0, false);
    ASSERT_EQ(rows.Count(), 37);
    rows.CollapseSeries();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.At(1)->Count, 36);
}

TEST(ScheduleRows, CopyToNeedsADestination) {
    TBufferInputsList rows;
    rows.Add(Row(8, D(2025, 1, 1), 1, 1, 5));
    TBufferInputsList copy;
    rows.CopyTo(&copy);
    ASSERT_EQ(copy.Count(), 1);
    // The special-series data must be duplicated rather than shared, so the copy holds its own
    // object.
    EXPECT_NE(copy.At(0)->Special.get(), rows.At(0)->Special.get());
    EXPECT_THROW(rows.CopyTo(nullptr), ECashScheduleException);
}

TEST(ScheduleBuffer, NewRowDates) {
    TCash_Buffer buffer;
    buffer.AddInputRow(Row(8, D(2025, 1, 10), 1000, 1), false);
    buffer.AddInputRow(Row(9, 0, 100, 1), true);
    // The row position passed here is 1-based: 2 means the row at index 1. Without
    // DateOnePeriodAfter that row takes the previous row's date unchanged.
    buffer.SetNewRowDate(2, buffer.Rows);
    EXPECT_EQ(buffer.Rows.At(1)->Date, D(2025, 1, 10));
    buffer.DateOnePeriodAfter = true;
    buffer.SetNewRowDate(2, buffer.Rows);
    EXPECT_EQ(buffer.Rows.At(1)->Date, D(2025, 2, 10));
    // The next date must clear the whole preceding series: three payments from February 10 end on
    // April 10, so the following row starts on May 10.
    buffer.Rows.At(1)->Count = 3;
    buffer.AddInputRow(Row(9, 0, 100, 1), true);
    buffer.SetNewRowDate(3, buffer.Rows);
    EXPECT_EQ(buffer.Rows.At(2)->Date, D(2025, 5, 10));
}

TEST(ScheduleBuffer, RateChangeNotes) {
    TCash_Buffer buffer;
    buffer.Compounding = 6;
    auto rate = [](int compounding) {
        auto row = Row(4, D(2025, 6, 1), 7, 1);
        row->RateCompounding = compounding;
        return row;
    };
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 1000, 1), false);
    // A rate row whose compounding equals the buffer's gets no note; the next one differs from it
    // and does.
    buffer.AddInputRow(rate(6), true);
    EXPECT_EQ(buffer.Rows.At(1)->NoteText, "");
    buffer.AddInputRow(rate(9), true);
    EXPECT_EQ(buffer.Rows.At(2)->NoteText, "4-Month Compound");
    // With this method the note says "Interval" instead of "Compound".
    buffer.ComputeMethod = 2;
    buffer.AddInputRow(rate(10), true);
    EXPECT_EQ(buffer.Rows.At(3)->NoteText, "Semiannually Interval");
    buffer.PointsPercent = 1;
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 1000, 1), false);
    EXPECT_EQ(buffer.Rows.At(0)->NoteText, "Points and Fees");
}

TEST(ScheduleBuffer, AnnualRateDerivations) {
    TCash_Buffer buffer;
    buffer.Compounding = 6;
    buffer.YearLength = 2;
    buffer.SetAnnualRate(6);
    // Rates are held as percentages, not fractions: 6 / 12 = 0.5 per period, and 1.005 to the 12th
    // power less 1 gives 6.1678 %.
    EXPECT_NEAR(buffer.EffectiveRate, 6.1678, 0.00005);  // spreadsheet EFFECT(6 %, 12)
    EXPECT_DOUBLE_EQ(buffer.CompoundingPeriodRate, 0.5);
    EXPECT_DOUBLE_EQ(buffer.DailyRate, 6.0 / 365);
    // For these two codes the period rate equals the daily rate. SetAnnualRate is called again
    // after each change of Compounding, so the derived rate is computed from the new code.
    for (uint8_t compounding : {uint8_t(0), uint8_t(12)}) {
        buffer.Compounding = compounding;
        buffer.SetAnnualRate(6);
        EXPECT_DOUBLE_EQ(buffer.CompoundingPeriodRate, 6.0 / 365);
    }
}

TEST(ScheduleBuffer, RoundingMessages) {
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(4, 12.345L, ""), "An open balance of           12.345 still remains.");
    // A balance this small counts as settled and clears the earlier message instead of keeping it.
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(4, 0.004L, "old"), "");
    // The sign only selects "decreased" or "increased"; the amount itself is printed without it,
    // padded on the left to a fixed width.
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(5, -1234.5L, ""),
              "Last interest amount decreased by        1,234.500 due to rounding");
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(5, 0.25L, ""),
              "Last interest amount increased by            0.250 due to rounding");
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(1, 5, "old"), "");
    // An unrecognised code returns the previous message untouched, unlike code 1 above, which
    // clears it.
    EXPECT_EQ(TCash_Buffer::ComposeRoundingMessage(9, 5, "old"), "old");
}

TEST(ScheduleBuffer, CalculateWithoutRowsIsACodedError) {
    TCash_Buffer buffer;
    try {
        buffer.Calculate();
        // Needed because a Calculate that returned normally would otherwise let the test pass
        // without checking anything.
        FAIL();
    } catch (const ECashScheduleException& e) {
        EXPECT_EQ(e.Code(), 1046);
    }
}

// A loan and a series of payments with the payment unknown, solved by each method.
struct MethodCase {
    uint8_t method;
    // Ends up in CanadianBasis; the buffer's own Compounding is 6 in every case.
    uint8_t compounding;
    double principal, ratePercent;
    int payments;
    double payment;  // from outside: a spreadsheet's PMT, or the Canadian table
};

class ScheduleBufferMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ScheduleBufferMethods, SolvesThePaymentAndWritesItBack) {
    const MethodCase c = GetParam();
    TCash_Buffer buffer;
    buffer.ComputeMethod = c.method;
    buffer.Compounding = 6;
    buffer.CanadianBasis = c.compounding;
    buffer.YearLength = 2;
    buffer.SetAnnualRate(c.ratePercent);
    buffer.AddInputRow(Row(8, D(2025, 1, 1), c.principal, 1), false);
    auto payments = Row(9, D(2025, 2, 1), 0, c.payments);
    // An unknown amount is marked in both the text and the flag. After solving, both must be gone
    // and the number filled in.
    payments->AmountText = kUnknownText;
    payments->Unknown = -1;
    buffer.AddInputRow(std::move(payments), true);
    buffer.Calculate();
    // One code per row: "0" for the loan with nothing to solve and "11" for an unknown amount. An
    // unknown count gives "12" in the test further down.
    EXPECT_EQ(buffer.UnknownCodes, (std::vector<std::string>{"0", "11"}));
    EXPECT_NEAR(buffer.SolvedAmount, c.payment, 0.005);
    const TBufferInputClass& series = *buffer.Rows.At(1);
    EXPECT_EQ(series.Unknown, 0);
    EXPECT_NEAR(series.Amount, c.payment, 0.005);
    EXPECT_NE(series.AmountText, kUnknownText);
    int occurrences = 0;
    // Sums the counts instead of reading one row, because the write-back may split a payment off
    // the series.
    for (int i = 1; i < buffer.Rows.Count(); ++i) occurrences += buffer.Rows.At(i)->Count;
    EXPECT_EQ(occurrences, c.payments);
    EXPECT_GT(buffer.Transactions.Count(), c.payments);
}

INSTANTIATE_TEST_SUITE_P(
    EachMethod, ScheduleBufferMethods,
    ::testing::Values(MethodCase{0, 6, 100000, 6, 360, 599.55},   // PMT(0.5 %, 360, 100000)
                      MethodCase{1, 6, 10000, 12, 12, 888.49},    // PMT(1 %, 12, 10000)
                      MethodCase{2, 10, 100000, 6, 300, 639.81},  // Canadian semiannual table
                      MethodCase{3, 6, 1000, 12, 12, 88.85}));    // PMT(1 %, 12, 1000)

TEST(ScheduleBuffer, UnknownCountIsWrittenBack) {
    TCash_Buffer buffer;
    buffer.Compounding = 6;
    buffer.SetAnnualRate(12);
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 10000, 1), false);
    // The count of -1 is a placeholder to be solved: 10000 at 1 % a month is repaid by 12 payments
    // of 888.49.
    auto payments = Row(9, D(2025, 2, 1), 888.49, -1);
    payments->CountText = kUnknownText;
    payments->Unknown = -1;
    buffer.AddInputRow(std::move(payments), true);
    buffer.Calculate();
    EXPECT_EQ(buffer.UnknownCodes, (std::vector<std::string>{"0", "12"}));
    int occurrences = 0;
    for (int i = 1; i < buffer.Rows.Count(); ++i) occurrences += buffer.Rows.At(i)->Count;
    EXPECT_EQ(occurrences, 12);
    EXPECT_EQ(buffer.Rows.At(1)->Unknown, 0);
    EXPECT_NE(buffer.Rows.At(1)->EndDate, 0);
}

// The engine hands back one event per occurrence; these fixtures stand in for it.
void AddEvents(TCash_Buffer& buffer, uint8_t kind, int count, double amount, int16_t unknownAsEntered = 0) {
    for (int i = 0; i < count; ++i) {
        TCashInputClass* event = buffer.CashInputs.AddNew();
        event->Kind = kind;
        event->Amount = amount;
        event->Count = 1;
        event->UnknownAsEntered = unknownAsEntered;
        // Dates restart on January 1 with each call and do not match the rows' dates, so row dates
        // expected after the expansion come from the schedule rather than from here.
        event->Date = D(2025, 1, 1) + 30 * i;
    }
}

TEST(ScheduleBuffer, LastOccurrenceOffTheSeriesBecomesItsOwnRowUnderSomeRoundings) {
    struct Case {
        uint8_t rounding;
        int seriesCount;
        // Expected total of rows, loan included. Under roundings 1 to 3 the differing last payment
        // of 598.00 leaves the series, giving 359 + 1; under the others the series keeps all 360
        // at 599.55.
        int rows;
    } cases[] = {{0, 360, 2}, {1, 359, 3}, {2, 359, 3}, {3, 359, 3}, {4, 360, 2}, {5, 360, 2}};
    for (const Case& c : cases) {
        TCash_Buffer buffer;
        buffer.RoundingMethod = c.rounding;
        buffer.AddInputRow(Row(8, D(2025, 1, 1), 100000, 1), false);
        buffer.AddInputRow(Row(9, D(2025, 2, 1), 599.55, 360), true);
        AddEvents(buffer, ckLoan, 1, 100000);
        AddEvents(buffer, ckPayment, 359, 599.55);
        AddEvents(buffer, ckPayment, 1, 598.00);
        buffer.SolvedAmount = 599.55;
        buffer.ExpandCashFlows();
        // The cast makes a failure print the rounding as a number, since a uint8_t would be
        // streamed as a character.
        ASSERT_EQ(buffer.Rows.Count(), c.rows) << int(c.rounding);
        EXPECT_EQ(buffer.Rows.At(1)->Count, c.seriesCount);
        EXPECT_EQ(buffer.Rows.At(1)->Amount, 599.55);
        if (c.rows == 3) {
            EXPECT_EQ(buffer.Rows.At(2)->Amount, 598.00);
            EXPECT_EQ(buffer.Rows.At(2)->KindCode, 9);
            EXPECT_EQ(buffer.Rows.At(2)->Count, 1);
        }
    }
}

TEST(ScheduleBuffer, AdjustedFirstPaymentSplitsOffTheSeries) {
    TCash_Buffer buffer;
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 10000, 1), false);
    auto payments = Row(9, D(2025, 2, 15), 0, 12);
    payments->AmountText = kUnknownText;
    payments->Unknown = -1;
    buffer.AddInputRow(std::move(payments), true);
    AddEvents(buffer, ckLoan, 1, 10000);
    AddEvents(buffer, ckPayment, 1, 950.10, -1);  // odd days raise the first payment
    AddEvents(buffer, ckPayment, 11, 888.49, -1);
    buffer.SolvedAmount = 888.49;
    buffer.ExpandCashFlows();
    ASSERT_EQ(buffer.Rows.Count(), 3);
    EXPECT_EQ(buffer.Rows.At(1)->Count, 1);
    EXPECT_EQ(buffer.Rows.At(1)->Amount, 950.10);
    EXPECT_EQ(buffer.Rows.At(2)->Count, 11);
    EXPECT_EQ(buffer.Rows.At(2)->Amount, 888.49);
    // The remainder of the series starts one period after the split-off first payment, so February
    // 15 becomes March 15.
    EXPECT_EQ(buffer.Rows.At(2)->Date, D(2025, 3, 15));
    EXPECT_EQ(buffer.Rows.At(2)->RowNumber, 3);
    EXPECT_EQ(buffer.Rows.At(2)->Unknown, 0);
}

TEST(ScheduleBuffer, InterestOnlyRowKeepsItsText) {
    TCash_Buffer buffer;
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 10000, 1), false);
    auto interest = Row(9, D(2025, 2, 1), 0, 1, 1);
    buffer.AddInputRow(std::move(interest), true);
    EXPECT_EQ(buffer.Rows.At(1)->AmountText, kInterestOnlyText);
    AddEvents(buffer, ckLoan, 1, 10000);
    AddEvents(buffer, ckPayment, 1, 100);
    buffer.ExpandCashFlows();
    EXPECT_EQ(buffer.Rows.At(1)->Amount, 100);
    // The solved 100 goes into Amount only; the text set when the row was added must survive.
    EXPECT_EQ(buffer.Rows.At(1)->AmountText, kInterestOnlyText);
}

TEST(ScheduleBuffer, MissingEventsAreReportedNotRead) {
    TCash_Buffer buffer;
    buffer.AddInputRow(Row(8, D(2025, 1, 1), 10000, 1), false);
    buffer.AddInputRow(Row(9, D(2025, 2, 1), 100, 12), true);
    AddEvents(buffer, ckLoan, 1, 10000);
    // Five events for a row of twelve: running out of events must raise an exception.
    AddEvents(buffer, ckPayment, 5, 100);
    EXPECT_THROW(buffer.ExpandCashFlows(), ECashBufferException);
}

}  // namespace

namespace {

TEST(ScheduleTexts, CataloguesLoadByKeyWithCrLfLineBreaks) {
    EXPECT_EQ(ScheduleText(TScheduleText::SeriesSkip), "Skip Series");
    EXPECT_EQ(ScheduleText(TScheduleText::Sept), "Sept");
    EXPECT_EQ(CommonText(TCommonText::HintCalc), "Calculate [Alt][C]");
    EXPECT_EQ(CommonText(TCommonText::MsgUnsupportedVersion),
              "Data file was created with an unsupported version.\r\rOr unrecognized file type.");
    EXPECT_EQ(InterfaceText(TInterfaceText::AprDisclosedRate), "Disclosed Rate (APR):");
    const text_catalogue::Entry lines[] = {{7, "one\ntwo\r\nthree"}};
    // A lone line feed gains a carriage return, while an existing pair is not doubled. A key that
    // is not in the table yields an empty string.
    EXPECT_EQ(text_catalogue::Load(lines, 1, 7), "one\r\ntwo\r\nthree");
    EXPECT_EQ(text_catalogue::Load(lines, 1, 8), "");
}

}  // namespace
