/*
 * Builds a table of dated cash flow rows, then resizes it, edits it row by row, appends runs of
 * equal flows and passes it to a calculation buffer and back. Rows are counted from 0 but their
 * printed Number starts at 1, and the initial amount is no row: it joins the flows only at SendTo,
 * as entry 0 of the buffer. Sorting happens in the buffer, so the order is SendTo, SortCashFlows,
 * RefillAfterSort; without the last step the rows would keep their old order.
 */
#include <gtest/gtest.h>

#include "calculators/investment/cash_flow_rows.h"
#include "calculators/investment/cash_flows_buffers.h"
#include "core/common_types.h"
#include "core/finance_equations.h"
#include "tests/support/civil_date.h"

namespace {

// Index into the frequency list; a step of 6 takes 15 January to 15 February.
constexpr std::uint8_t kMonthly = 6;

TEST(CashFlowGridRows, LayoutFollowsThePeriodsAndKeepsRowsOnResize) {
    CashFlowRows rows;
    rows.Build(3, Date(2024, 1, 15), kMonthly);
    ASSERT_EQ(rows.Rows.size(), 3u);
    EXPECT_EQ(rows.Rows[0].Date, Date(2024, 2, 15));  // one period after the initial date
    EXPECT_EQ(rows.Rows[2].Date, Date(2024, 4, 15));
    EXPECT_EQ(rows.Rows[2].Description, CashFlowRows::kFinalTotal);
    rows.Rows[1].Amount = 250;

    // Growing from 3 to 5 carries the dates on from 15 April, and the closing label must leave row
    // 2 for the new last row. The 250 set above shows that amounts already entered survive.
    rows.Resize(5, Date(2024, 1, 15), kMonthly);
    EXPECT_EQ(rows.Rows[3].Date, Date(2024, 5, 15));
    EXPECT_EQ(rows.Rows[4].Date, Date(2024, 6, 15));
    EXPECT_EQ(rows.Rows[2].Description, "");
    EXPECT_EQ(rows.Rows[4].Description, CashFlowRows::kFinalTotal);
    EXPECT_EQ(rows.Rows[1].Amount, 250);

    rows.Resize(2, Date(2024, 1, 15), kMonthly);
    ASSERT_EQ(rows.Rows.size(), 2u);
    EXPECT_EQ(rows.Rows[1].Description, CashFlowRows::kFinalTotal);

    // A new initial date re-dates every row.
    rows.StartDateChanged = true;
    // The count stays at 2, so the new dates come from the changed start alone: 1 March plus one
    // month gives 1 April.
    rows.Resize(2, Date(2024, 3, 1), kMonthly);
    EXPECT_EQ(rows.Rows[0].Date, Date(2024, 4, 1));

    CashFlowRows none;
    none.Build(0, Date(2024, 1, 15), kMonthly);
    EXPECT_EQ(none.Rows.size(), 1u);  // one empty row to type into
    EXPECT_FALSE(none.Delete(0));
}

// Flows in the calendar's last year: the run that would pass 12/31/9999 names the date it starts from,
// not "Invalid period"; a run that ends on the last month still fits.
TEST(CashFlowGridRows, ARunPastTheCalendarNamesTheDate) {
    CashFlowRows rows;
    rows.Build(2, Date(9999, 10, 15), kMonthly);
    EXPECT_EQ(rows.Rows.back().Date, Date(9999, 12, 15));
    try {
        rows.Build(3, Date(9999, 10, 15), kMonthly);
        ADD_FAILURE() << "no error";
    } catch (const EFinanceException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The cash flow after 12/15/9999 would fall after 12/31/9999, the last date the calendar holds.");
    }
    try {
        // Here the very first flow would already fall in January 10000, so the date named is the
        // run's own start and not that of a row made before it.
        rows.InsertRun(Date(9999, 12, 1), 2, kMonthly, "", 1);
        ADD_FAILURE() << "no error";
    } catch (const EFinanceException& e) {
        EXPECT_NE(std::string(e.what()).find("after 12/01/9999 "), std::string::npos) << e.what();
    }
}

TEST(CashFlowGridRows, RowCommandsAndARunOfEqualFlows) {
    CashFlowRows rows;
    rows.Build(2, Date(2024, 1, 15), kMonthly);
    // The run is appended after the two built rows and starts one month after the date given, so
    // its three flows fall in February, March and April. Blanks around the description are
    // trimmed.
    rows.InsertRun(Date(2024, 1, 15), 3, kMonthly, "  Rent  ", 900);
    ASSERT_EQ(rows.Rows.size(), 5u);
    EXPECT_EQ(rows.Rows[2].Date, Date(2024, 2, 15));
    EXPECT_EQ(rows.Rows[4].Date, Date(2024, 4, 15));
    EXPECT_EQ(rows.Rows[4].Description, "Rent");
    EXPECT_EQ(rows.Rows[4].Number, 5);

    rows.Rows[0].Amount = 250;
    // An amount of 0.004 is less than a cent and counts as empty, so the prior row's 250 replaces
    // it. Further down a prior amount of 0.01 is too small to be copied.
    rows.Rows[1].Amount = 0.004L;
    EXPECT_TRUE(rows.CopyFromPriorRow(1));
    EXPECT_EQ(rows.Rows[1].Amount, 250);
    rows.Rows[0].Amount = 0.01L;
    rows.Rows[1].Amount = 0;
    EXPECT_FALSE(rows.CopyFromPriorRow(1));

    // The new row goes in below row 0 and takes its date; later rows are renumbered, and
    // PreviousRowCount follows the insertion and the deletion.
    EXPECT_TRUE(rows.Insert(0));
    EXPECT_EQ(rows.Rows[1].Date, rows.Rows[0].Date);
    EXPECT_EQ(rows.Rows[1].Number, 2);
    EXPECT_EQ(rows.PreviousRowCount, 6);
    EXPECT_TRUE(rows.Delete(1));
    EXPECT_EQ(rows.PreviousRowCount, 5);
    EXPECT_TRUE(rows.ClearRow(4));
    EXPECT_EQ(rows.Rows[4].Amount, 0);
    EXPECT_FALSE(rows.ClearRow(9));
}

TEST(CashFlowGridRows, HandOverAndSortKeepTheClosingLabelLast) {
    CashFlowRows rows;
    rows.Build(2, Date(2024, 1, 15), kMonthly);
    rows.InsertRun(Date(2023, 6, 1), 1, kMonthly, "Early", 100);  // dated before the others
    TbufIRR buffer;
    buffer.Settings = nullptr;
    rows.SendTo(buffer, -1000, Date(2023, 1, 1));
    // Three rows and the initial amount make four entries. The early row was appended last, which
    // puts the buffer out of date order.
    EXPECT_EQ(buffer.GetCashFlowCount(), 4);
    EXPECT_FALSE(CashFlowRows::InDateOrder(buffer));
    buffer.SortCashFlows();
    EXPECT_TRUE(CashFlowRows::InDateOrder(buffer));
    rows.RefillAfterSort(buffer);
    EXPECT_EQ(rows.Rows[0].Description, "Early");
    EXPECT_EQ(rows.Rows[2].Description, CashFlowRows::kFinalTotal);
    EXPECT_EQ(rows.Rows[1].Description, "");
}

// An initial date moved after every row: sorting must neither lose a row nor take the initial amount in.
TEST(CashFlowGridRows, SortAfterALateInitialDateKeepsEveryFlowOnce) {
    constexpr std::uint8_t kAnnually = 11;
    CashFlowRows rows;
    rows.Build(5, Date(2026, 12, 15), kAnnually);
    const long double amounts[] = {2000, 3000, 4000, 4000, 1500};
    for (size_t i = 0; i < 5; ++i) rows.Rows[i].Amount = amounts[i];
    TbufIRR buffer;
    buffer.Settings = nullptr;
    // The initial date of 2029 lies after the rows of 2027 and 2028. Entry 0 must stay in front
    // all the same, or the refill, which skips it, would drop a real flow and show -10,000 as a
    // row.
    rows.SendTo(buffer, -10000, Date(2029, 12, 15));
    ASSERT_FALSE(CashFlowRows::InDateOrder(buffer));
    buffer.SortCashFlows();
    rows.RefillAfterSort(buffer);
    ASSERT_EQ(rows.Rows.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.Rows[i].Amount, amounts[i]) << i;
        EXPECT_EQ(rows.Rows[i].Date, Date(2027 + static_cast<int>(i), 12, 15)) << i;
    }
    EXPECT_EQ(buffer.GetCashFlowAmount(0), -10000);
}

}  // namespace
