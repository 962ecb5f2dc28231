// Rate steps typed into the adjustments dialog's core (the annual and the periodic grid) and the schedule
// re-amortized from them, as the window does after OK. Expected figures come from a python3 decimal cent
// schedule (interest rounded half up to the cent each month, each payment PMT on the balance where its rate
// starts, rounded to the cent), or from PMT worked out here on the balance the schedule shows.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_adjustments.h"
#include "calculators/amortization/amort_flex_buffer.h"
#include "core/date_math.h"
#include "tests/support/amortization_example.h"

namespace {

using amort_test::ExampleLoan;

class RateStepsTest : public ::testing::Test {
protected:
    void SetUp() override { amort_test::UseAmortizationFormats(); }

    // amount at rate % over 360 months, lent 01/01/2027, first payment 02/01/2027.
    void Loan(double amount, float rate, float points = 0)
    {
        TcalcAmortTransferRec r = ExampleLoan(amount, 360, rate);
        r.oedOrgDateValue = date_math::Encode(2027, 1, 1);
        r.oedFirstPmtDateValue = date_math::Encode(2027, 2, 1);
        r.oedPointsValue = points;
        buf.SetInputs(r);
        buf.Calculate();
    }
    // The rates typed on regular payments (by number) in one opening of the rate grid opened on the first of
    // them; then OK and the re-amortization, as the window runs them.
    void Rates(bool periodic, const std::vector<std::pair<int, long double>>& typed)
    {
        TAdjustments a;
        a.Setup(&buf.ScheduleRows(), akPeriodicRates, 12, Payment(typed.front().first).RowIndex, periodic);
        for (const auto& [n, rate] : typed) {
            TAdjustmentEntry* entry = nullptr;
            for (auto& row : a.Entries)
                for (TAdjustmentEntry& e : row)
                    if (e.Line == &Payment(n)) entry = &e;
            ASSERT_NE(entry, nullptr) << "payment " << n << " is no entry of the grid";
            a.SetValue(*entry, rate);
        }
        a.Apply();
        if (a.FirstChangedLine() >= 0) buf.EditedRow = a.FirstChangedLine() + 1;
        buf.Recalculate();
    }
    int RateChanges() const
    {
        int n = 0;
        for (int i = 0; i < buf.RowCount(); ++i) n += buf.RowAtIndex(i)->Kind == ckRateChange ? 1 : 0;
        return n;
    }
    // The regular payment numbered n (1 = the first), wherever rate-change lines stand.
    const TTransactionClass& Payment(int n) const
    {
        int seen = 0;
        for (int i = 1; i < buf.RowCount(); ++i) {
            const TTransactionClass& r = *buf.RowAtIndex(i);
            if (r.Kind == ckPayment && !r.IsExtraPmt && ++seen == n) return r;
        }
        static const TTransactionClass none;
        ADD_FAILURE() << "no payment " << n;
        return none;
    }
    double Pay(int n) const { return static_cast<double>(Payment(n).Payment); }

    TbufFlexAmort buf{[] { return date_math::Encode(2027, 1, 1); }};
};

long double Pmt(long double balance, long double ratePercent, int n)
{
    const long double i = ratePercent / 1200;
    return std::round(balance * i / (1 - std::pow(1 + i, -n)) * 100) / 100;
}

}  // namespace

// A rate typed once stays in force on the later lines of the grid; the later entries that then show it are
// no new changes, whatever binary fraction the line's rate (rate / 100 * 100) makes of it. Every rate a user
// types, 0.01 % to 30 % in steps of 0.05, on payment 36: one rate-change line, payment 37 the recast of
// payment 36's balance over the 324 left, and the loan paid off.
TEST_F(RateStepsTest, ARateTypedOnceIsOneChangeInBothGrids)
{
    Loan(320000, 6.25);
    ASSERT_NEAR(Pay(1), 1970.30, 0.005);  // PMT(6.25 %/12, 360, -320000)
    TTransactionsList calculated;
    buf.ScheduleRows().CopyTo(&calculated);
    const long double owed36 = calculated[36]->Balance;
    for (const bool periodic : {false, true})
        for (int k = 0; k < 600; ++k) {
            const long double rate = (1 + 5 * k) / 100.0L;
            calculated.CopyTo(&buf.ScheduleRows());
            ASSERT_NO_THROW(Rates(periodic, {{36, rate}})) << (periodic ? "periodic " : "annual ") << rate;
            ASSERT_EQ(RateChanges(), 1) << (periodic ? "periodic " : "annual ") << rate;
            ASSERT_EQ(buf.RowAtIndex(37)->Kind, ckRateChange);
            EXPECT_NEAR(static_cast<double>(buf.RowAtIndex(37)->AnnualRate * 100), static_cast<double>(rate), 1e-6);
            EXPECT_NEAR(Pay(36), 1970.30, 0.005);
            // Where PMT lies within a hundredth of a cent of a half cent (3.86 %, 11.76 %, 20.01 %, ...), the
            // solved payment may round to the other cent.
            EXPECT_NEAR(Pay(37), static_cast<double>(Pmt(owed36, rate, 324)), 0.0101)
                << (periodic ? "periodic " : "annual ") << rate;
            EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Balance), 0, 0.005) << rate;
        }
}

// 6.75 % on the first January, 7.25 % on the second, 7.5 % on the third in one opening of the annual grid:
// three rate changes, the payment re-solved from each (python3 cent schedule: 2,073.29 from payment 13,
// 2,176.23 from 25, 2,227.34 from 37).
TEST_F(RateStepsTest, ThreeAnnualStepsRecastFromEach)
{
    Loan(320000, 6.25);
    Rates(false, {{12, 6.75L}, {24, 7.25L}, {36, 7.5L}});
    EXPECT_EQ(RateChanges(), 3);
    const struct {
        int from, to;
        double payment;
    } runs[] = {{1, 12, 1970.30}, {13, 24, 2073.29}, {25, 36, 2176.23}, {37, 359, 2227.34}};
    for (const auto& run : runs)
        for (int n = run.from; n <= run.to; ++n) ASSERT_NEAR(Pay(n), run.payment, 0.005) << n;
    EXPECT_NEAR(static_cast<double>(Payment(36).Balance), 309038.43, 0.005);
    EXPECT_NEAR(Pay(360), 2232.08, 0.005);
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Balance), 0, 0.005);
}

// 412,800 at 6.625 % with 2.5 points; 7.125 % from payment 36 and 7.625 % from payment 60. In one opening
// or in two, each step re-solves from where it stands (python3 cent schedule: 2,643.20, then 2,772.38 from
// payment 37, 2,897.92 from 61, the last 2,898.40). Twelve interest-only months chosen afterwards keep the
// steps: 2,279.00 of interest, then 2,672.37 from 13, 2,802.97 from 37, 2,929.90 from 61, the last 2,929.15.
TEST_F(RateStepsTest, TwoStepsGiveOnePlanHoweverEnteredAndAfterInterestOnly)
{
    std::vector<double> once, oneByOne;
    for (const bool together : {true, false}) {
        Loan(412800, 6.625f, 2.5f);
        if (together) {
            Rates(true, {{36, 7.125L}, {60, 7.625L}});
        } else {
            Rates(true, {{36, 7.125L}});
            Rates(true, {{60, 7.625L}});
        }
        ASSERT_EQ(RateChanges(), 2);
        std::vector<double>& plan = together ? once : oneByOne;
        for (int n = 1; n <= 360; ++n) plan.push_back(Pay(n));
    }
    EXPECT_EQ(once, oneByOne);
    const struct {
        int from, to;
        double payment;
    } runs[] = {{1, 36, 2643.20}, {37, 60, 2772.38}, {61, 359, 2897.92}, {360, 360, 2898.40}};
    for (const auto& run : runs)
        for (int n = run.from; n <= run.to; ++n)
            ASSERT_NEAR(once[static_cast<std::size_t>(n - 1)], run.payment, 0.005) << n;

    buf.IntOnlyPeriods = 12;
    buf.ApplyInterestOnly();
    ASSERT_EQ(RateChanges(), 2);
    const struct {
        int from, to;
        double payment;
    } withInterestOnly[] = {
        {1, 12, 2279.00}, {13, 36, 2672.37}, {37, 60, 2802.97}, {61, 359, 2929.90}, {360, 360, 2929.15}};
    for (const auto& run : withInterestOnly)
        for (int n = run.from; n <= run.to; ++n) ASSERT_NEAR(Pay(n), run.payment, 0.005) << n;
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows().Last()->Balance), 0, 0.005);
}
