// The count of a trailing series (the annuity's withdrawals until the balance runs out) solved after
// other events: the series may start later than one period after the event before it, or the schedule
// may open with a payment on the loan's day. Counts from the spreadsheet's NPER on the balance one period
// before the series' first occurrence.
#include <cmath>

#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/date_math.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

TCashInputClass* Add(TCashInputsList& list, std::uint8_t kind, double amount, TDateTime date, int count = 1)
{
    TCashInputClass* e = list.AddNew();
    e->Kind = kind;
    e->Amount = amount;
    e->Date = date;
    e->Count = static_cast<std::int16_t>(count);
    e->Unknown = count == -1 ? -1 : 0;
    e->PmtFreq = e->CmpFreq = fcMonthly;
    return e;
}

struct Solved {
    int payments = 0;  // rows of the trailing series
    double last = 0, balance = 0;
};

// The trailing series is the payments from `from` on.
Solved Solve(TCashInputsList& list, long double rate, TDateTime from)
{
    TCash_Schedule_Normal engine;
    engine.Setup(&list, false, rate, fcMonthly, 360, false);
    engine.Calculate();
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    Solved s;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows[i]->Kind == ckPayment && rows[i]->Date >= from) ++s.payments;
    s.last = static_cast<double>(rows.Last()->Payment);
    s.balance = static_cast<double>(rows.Last()->Balance);
    return s;
}

}  // namespace

// 10,000 at 1 % a month, six payments of 500, then 300 a month from January 2025, five months after the
// sixth: -FV(1 %, 6, -500, 10000) = 7,539.19 grows to 7,923.77 by December; NPER(1 %, -300, 7923.77) =
// 30.82, so 31 payments, the last one below 300.
TEST(SeriesTermSolve, TrailingSeriesAfterAGapCountsTheInterestOfTheGap)
{
    TCashInputsList list;
    Add(list, ckLoan, 10000, D(2024, 1, 1));
    Add(list, ckPayment, 500, D(2024, 2, 1), 6);
    Add(list, ckPayment, 300, D(2025, 1, 1), -1);
    const Solved s = Solve(list, 0.12, D(2025, 1, 1));
    EXPECT_EQ(s.payments, 31);
    EXPECT_GT(s.last, 0);
    EXPECT_LE(s.last, 300.005);
    EXPECT_NEAR(s.balance, 0, 0.005);
}

// 100,000 at 0.5 % a month with 1,000 paid on the day itself, then 1,000 a month: NPER(0.5 %, -1000,
// 99000) = 136.98, so 137 monthly payments after the first.
TEST(SeriesTermSolve, OpeningPaymentOnTheLoanDayLeavesTheRestPaidAtPeriodEnds)
{
    TCashInputsList list;
    Add(list, ckLoan, 100000, D(2024, 1, 1));
    Add(list, ckPayment, 1000, D(2024, 1, 1));
    Add(list, ckPayment, 1000, D(2024, 2, 1), -1);
    const Solved s = Solve(list, 0.06, D(2024, 2, 1));
    EXPECT_EQ(s.payments, 137);
    EXPECT_GT(s.last, 0);
    EXPECT_LE(s.last, 1000.005);
    EXPECT_NEAR(s.balance, 0, 0.005);
}

// Straight after the event before it the count is the plain NPER: six payments of 500 then 300 a month;
// NPER(1 %, -300, 7539.19) = 29.09, so 29 payments.
TEST(SeriesTermSolve, TrailingSeriesRightAfterTheEventBefore)
{
    TCashInputsList list;
    Add(list, ckLoan, 10000, D(2024, 1, 1));
    Add(list, ckPayment, 500, D(2024, 2, 1), 6);
    Add(list, ckPayment, 300, D(2024, 8, 1), -1);
    const Solved s = Solve(list, 0.12, D(2024, 8, 1));
    EXPECT_EQ(s.payments, 29);
    EXPECT_NEAR(s.balance, 0, 0.005);
}
