// The adjust dialog's logic: which lines it lists, the copy over a range, and the write-back on OK.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/series/cashflow_adjust.h"
#include "core/date_math.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// An opening line on 2024-07-15 and `count` monthly lines from 2024-08-15, amount 100, rate 6.
std::vector<TCashFlowRateClass> Monthly(int count)
{
    // One element more than `count`, because element 0 is the opening line and the monthly lines
    // take 1 to `count`.
    std::vector<TCashFlowRateClass> items(static_cast<std::size_t>(count + 1));
    for (int i = 0; i <= count; ++i) {
        auto& it = items[static_cast<std::size_t>(i)];
        it.Label = i == 0 ? "Init/01" : std::to_string(i) + "/0" + std::to_string((i - 1) / 12 + 1);
        it.Index = i;
        it.Date = TcalcDateMathEx::AddMonths(i, 0, D(2024, 7, 15));
        it.Amount = i == 0 ? 1000 : 100;
        it.Rate = 6;
    }
    return items;
}

TEST(CashFlowAdjust, YearlyListingAndTheCalendarYearRule)
{
    auto items = Monthly(36);
    TbufEditCashFlowRate b;
    // With 12 lines a year and no periodic listing, one line in twelve is listed: items 1, 13 and
    // 25, the August ones. Line numbers count from 1 with the opening line included, so item 25 is
    // number 26.
    b.SetUp(items, 12, false, false);
    ASSERT_EQ(b.LineCount(), 3);
    EXPECT_EQ(b.Lines[0].Date, D(2024, 8, 15));
    EXPECT_EQ(b.Lines[1].Date, D(2025, 8, 15));
    EXPECT_EQ(b.Lines[2].Date, D(2026, 8, 15));
    EXPECT_EQ(b.LastLineNumber(), 26);
    // Position 1 is the August 2025 line, yet its value goes to every item dated in 2025, items 6
    // to 17, including January to July before the listed date.
    b.SetLineValue(1, 150);
    b.ApplyToSource(items);
    for (const auto& it : items) {
        const int year = date_math::Decode(it.Date).Year;
        if (it.Index != 0) {
            EXPECT_EQ(static_cast<double>(it.Amount), year == 2025 ? 150 : 100) << it.Label;
        }
    }
    EXPECT_EQ(static_cast<double>(items[0].Amount), 1000);  // the opening line is never changed
}

// Not periodic, 10 %: 100, 110, 121; periodic with 12 a year: x (1 + 10/12/100) per line; 0 % exactly flat.
TEST(CashFlowAdjust, CopyAmountGrowth)
{
    auto items = Monthly(36);
    TbufEditCashFlowRate yearly;
    yearly.SetUp(items, 12, false, false);
    yearly.CopyAmountRange(0, yearly.LastLineNumber(), 10, 100);
    EXPECT_NEAR(yearly.LineValue(0), 100, 1e-9);
    EXPECT_NEAR(yearly.LineValue(1), 110, 1e-9);
    EXPECT_NEAR(yearly.LineValue(2), 121, 1e-9);

    TbufEditCashFlowRate periodic;
    // `yearly` was never applied, so `items` still holds the plain 100s that the check on position
    // 4 relies on.
    periodic.SetUp(items, 12, true, false);
    ASSERT_EQ(periodic.LineCount(), 37);  // the opening line listed too
    periodic.CopyAmountRange(2, 4, 12, 100);  // the detail dialog's figures: 100, 101, 102.01
    EXPECT_NEAR(periodic.LineValue(1), 100, 1e-9);
    EXPECT_NEAR(periodic.LineValue(2), 101, 1e-9);
    EXPECT_NEAR(periodic.LineValue(3), 102.01, 1e-9);
    EXPECT_NEAR(periodic.LineValue(4), 100, 1e-9);
    periodic.CopyAmountRange(0, 37, 10, 100);
    EXPECT_NEAR(periodic.LineValue(2) / periodic.LineValue(1), 1 + 10.0 / 12 / 100, 1e-12);
    periodic.CopyAmountRange(0, 37, 0, 100);
    EXPECT_EQ(periodic.LineValue(36), 100);
    // Periodic listing shows the opening line and lets it be edited, but the write-back must still
    // skip it.
    periodic.SetLineValue(0, 5);
    periodic.ApplyToSource(items);
    EXPECT_EQ(static_cast<double>(items[0].Amount), 1000);
}

TEST(CashFlowAdjust, RatesOverARangeOnly)
{
    auto items = Monthly(12);
    TbufEditCashFlowRate b;
    b.SetUp(items, 0, true, true);
    // Line numbers run one above `Index`, so 3 to 5 changes items 2 to 4 and leaves their
    // neighbours at 6.
    b.CopyRateRange(3, 5, 4.5);
    b.ApplyToSource(items);
    for (const auto& it : items)
        EXPECT_EQ(it.Rate, it.Index + 1 >= 3 && it.Index + 1 <= 5 ? 4.5 : 6) << it.Index;
    // An empty source must give no lines, a null line and a write-back that does nothing.
    TbufEditCashFlowRate empty;
    std::vector<TCashFlowRateClass> none;
    empty.SetUp(none, 12, false, false);
    EXPECT_EQ(empty.LineCount(), 0);
    EXPECT_EQ(empty.GetLine(0), nullptr);
    empty.ApplyToSource(none);
}

}  // namespace
