// Rate steps typed into the adjustments dialog's core (the annual and the periodic grid) and the schedule
// re-amortized from them, as the window does after OK. Expected figures come from a python3 decimal cent
// schedule (interest rounded half up to the cent each month, each payment PMT on the balance where its rate
// starts, rounded to the cent), or from PMT worked out here on the balance the schedule shows.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_adjustments.h"
#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/amort_trans_detail.h"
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
    // The line index of the regular payment numbered n.
    int LineOf(int n) const
    {
        for (int i = 0; i < buf.RowCount(); ++i)
            if (buf.RowAtIndex(i) == &Payment(n)) return i;
        return -1;
    }
    // An extra payment copied from payment n to the last line in the period details, then OK.
    void CopyExtras(int n, double amount)
    {
        TbufAmortCFDetail d;
        d.Load(&buf.ScheduleRows(), LineOf(n));
        d.InsertExtraPayments(LineOf(n), buf.RowCount() - 1, 1, amount);
        d.Commit();
        buf.EditedRow = d.RateChangeLine;
        buf.Recalculate();
    }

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

// The walk's loan: 560,000 over 360 months at 6.375 %, 1.75 points; the rate steps to 7.125 % after payment 24
// and to 7.875 % after payment 60 (Annual Adjust), 150 extra from payment 25 to the end (Period Details,
// copy of extra payments), then 6 interest-only months. Expected figures from a python3 decimal cent
// schedule made outside (interest on the balance at rate / 12 each month, rounded half up to the cent; the
// extra on the payment's day while a balance is left; at each step the payment PMT(new rate, months the
// term leaves, balance there), rounded half up; the last payment whatever pays the loan off).
TEST_F(RateStepsTest, StepsExtrasAndInterestOnlyGiveOnePlanInEitherOrder)
{
    struct Run {
        int from, to;
        double payment;
    };
    struct Plan {
        std::vector<Run> runs;
        double owed24, owed60;  // after the payment and its extra
        int last;
        double lastPayment, interest;
        TDateTime paidOff;
    };
    auto check = [&](const char* what, const Plan& p) {
        for (const Run& run : p.runs)
            for (int n = run.from; n <= run.to; ++n) ASSERT_NEAR(Pay(n), run.payment, 0.005) << what << " " << n;
        // What is owed at the end of payment n's day, its extra paid.
        auto owedAfter = [&](int n) {
            int i = LineOf(n);
            while (i + 1 < buf.RowCount() && buf.RowAtIndex(i + 1)->Date == buf.RowAtIndex(i)->Date) ++i;
            return static_cast<double>(buf.RowAtIndex(i)->Balance);
        };
        EXPECT_NEAR(owedAfter(24), p.owed24, 0.005) << what;
        EXPECT_NEAR(owedAfter(60), p.owed60, 0.005) << what;
        const TTransactionClass& last = *buf.ScheduleRows().Last();
        EXPECT_TRUE(last.Kind == ckPayment && !last.IsExtraPmt) << what;
        EXPECT_EQ(&last, &Payment(p.last)) << what;
        EXPECT_NEAR(static_cast<double>(last.Payment), p.lastPayment, 0.005) << what;
        EXPECT_NEAR(static_cast<double>(last.Balance), 0, 0.005) << what;
        EXPECT_EQ(last.Date, p.paidOff) << what;
        // The running interest starts with the points paid with the origination, 1.75 % of 560,000.
        EXPECT_NEAR(static_cast<double>(buf.TotalInterest), p.interest + 9800, 0.005) << what;
        EXPECT_EQ(RateChanges(), 2) << what;
    };
    // Recast at both steps on the balances the extra payments leave: paid off by payment 330, 07/01/2054.
    const Plan recast{{{1, 24, 3493.67}, {25, 60, 3760.96}, {61, 329, 3971.82}}, 546760.96, 520174.90, 330,
                      1147.84, 774560.06, date_math::Encode(2054, 7, 1)};
    // The interest-only months re-solve every later payment: 6 x 2,975.00, then PMT(6.375 %, 354, 560,000).
    const Plan interestOnly{{{1, 6, 2975.00}, {7, 24, 3513.46}, {25, 60, 3782.26}, {61, 329, 3994.57}},
                            549857.39, 523154.71, 330, 1790.35, 779333.32, date_math::Encode(2054, 7, 1)};

    // Extra payments first, the steps after.
    Loan(560000, 6.375f, 1.75f);
    ASSERT_NEAR(Pay(1), 3493.67, 0.005);  // PMT(6.375 %/12, 360, -560000)
    CopyExtras(25, 150);
    Rates(false, {{24, 7.125L}, {60, 7.875L}});
    check("extras, then steps", recast);
    buf.IntOnlyPeriods = 6;
    buf.ApplyInterestOnly();
    check("extras, steps, interest only", interestOnly);

    buf.IntOnlyPeriods = 0;
    // The steps first: a payment solved before the extra payments existed keeps its amount when they come
    // (the payments from 61 on stay the recast of the balance without them, 4,017.63), and the loan is paid
    // off sooner, by payment 322 on 11/01/2053.
    Loan(560000, 6.375f, 1.75f);
    Rates(false, {{24, 7.125L}, {60, 7.875L}});
    ASSERT_NEAR(Pay(61), 4017.63, 0.005);
    CopyExtras(25, 150);
    check("steps, then extras",
          {{{1, 24, 3493.67}, {25, 60, 3760.96}, {61, 321, 4017.63}}, 546760.96, 520174.90, 322, 1607.15, 754001.22,
           date_math::Encode(2053, 11, 1)});
    buf.IntOnlyPeriods = 6;
    buf.ApplyInterestOnly();
    check("steps, extras, interest only", interestOnly);
}

// With extra payments beside the payments, a payment keeps its number and year ("61/06" for the first
// payment of 2032; the extra beside it and a rate change after it read as it does), and the annual grid
// lists one line a year, the payment of the period the grid was opened on.
TEST_F(RateStepsTest, LabelsAndTheAnnualGridCountPaymentsWithExtrasBeside)
{
    Loan(560000, 6.375f);
    CopyExtras(25, 150);
    Rates(false, {{24, 7.125L}, {60, 7.875L}});
    const int at61 = LineOf(61);
    EXPECT_EQ(buf.RowAtIndex(at61)->PmtNoYr, "61/06");
    EXPECT_EQ(buf.RowAtIndex(at61 + 1)->PmtNoYr, "61/06");  // its extra
    EXPECT_EQ(Payment(60).PmtNoYr, "60/05");
    EXPECT_EQ(Payment(25).PmtNoYr, "25/03");
    EXPECT_EQ(buf.ScheduleRows().Last()->PmtNoYr, "330/28");

    for (const std::uint8_t kind : {akRegularPayments, akExtraPayments, akPeriodicRates}) {
        TAdjustments a;
        a.Setup(&buf.ScheduleRows(), kind, 12, Payment(24).RowIndex, false);
        std::vector<const TAdjustmentEntry*> shown;
        for (const auto& row : a.Entries)
            for (const TAdjustmentEntry& e : row)
                if (e.Period >= 0) shown.push_back(&e);
        // Periods 0 (the loan), 12, 24, ..., 324: one a year to the last year.
        ASSERT_EQ(shown.size(), 28u) << int(kind);
        for (std::size_t k = 1; k < shown.size(); ++k) {
            const int n = static_cast<int>(12 * k);
            const TTransactionClass& line = *shown[k]->Line;
            EXPECT_EQ(line.Date, date_math::Encode(2027 + static_cast<int>(k), 1, 1)) << int(kind) << " " << n;
            EXPECT_EQ(line.PmtNoYr, Payment(n).PmtNoYr) << int(kind) << " " << n;
            if (kind == akExtraPayments && n >= 25)
                EXPECT_TRUE(line.IsExtraPmt) << n;
            else if (kind == akPeriodicRates && (n == 24 || n == 60))
                EXPECT_EQ(line.Kind, ckRateChange) << n;
            else
                EXPECT_EQ(&line, &Payment(n)) << int(kind) << " " << n;
        }
    }
}

// 612,500 over 360 months at 6.25 %, 2.125 points, lent 01/01/2027: Calc, then 4 interest-only months, 225
// extra from payment 13 to the end, 6.875 % from payment 37 and 7.625 % from 85 (Periodic Adjust on 36 and
// 84), then the interest-only months taken away again. Expected figures from a python3 decimal cent schedule
// made outside, as above: with the 4 months 4 x 3,190.10, PMT(6.25 %, 356, 612,500) = 3,785.75, 3,983.52 from
// 37, 4,148.57 from 85, the last 2,286.82 on 03/01/2054; without them the loan as if it never had them:
// PMT(6.25 %, 360, 612,500) = 3,771.27, then PMT(6.875 %, 324, 583,817.38) = 3,968.13 from 37 and
// PMT(7.625 %, 276, 537,100.22) = 4,132.18 from 85 on the balances the extras leave, the last 1,769.89 on
// 03/01/2054 (payment 326).
TEST_F(RateStepsTest, InterestOnlyMonthsTakenAwayGiveThePlanWithoutThem)
{
    struct Run {
        int from, to;
        double payment;
    };
    auto check = [&](const char* what, const std::vector<Run>& runs, double owed36, double owed84, double lastPayment) {
        for (const Run& run : runs)
            for (int n = run.from; n <= run.to; ++n) ASSERT_NEAR(Pay(n), run.payment, 0.005) << what << " " << n;
        EXPECT_NEAR(static_cast<double>(Payment(36).Balance), owed36, 0.005) << what;
        EXPECT_NEAR(static_cast<double>(Payment(84).Balance), owed84, 0.005) << what;
        const TTransactionClass& last = *buf.ScheduleRows().Last();
        EXPECT_EQ(&last, &Payment(326)) << what;
        EXPECT_NEAR(static_cast<double>(last.Payment), lastPayment, 0.005) << what;
        EXPECT_NEAR(static_cast<double>(last.Balance), 0, 0.005) << what;
        EXPECT_EQ(last.Date, date_math::Encode(2054, 3, 1)) << what;
        EXPECT_EQ(RateChanges(), 2) << what;
    };
    Loan(612500, 6.25f, 2.125f);
    ASSERT_NEAR(Pay(1), 3771.27, 0.005);
    buf.IntOnlyPeriods = 4;
    buf.ApplyInterestOnly();
    CopyExtras(13, 225);
    Rates(true, {{36, 6.875L}, {84, 7.625L}});
    // The balances after payments 36 and 84, before their extras.
    check("with 4 interest-only months",
          {{1, 4, 3190.10}, {5, 36, 3785.75}, {37, 84, 3983.52}, {85, 325, 4148.57}}, 586306.18, 539455.77, 2286.82);

    buf.IntOnlyPeriods = 0;
    buf.ApplyInterestOnly();
    check("without them", {{1, 36, 3771.27}, {37, 84, 3968.13}, {85, 325, 4132.18}}, 584042.38, 537325.22, 1769.89);
    // The payment input still is the payment of the first run.
    EXPECT_NEAR(buf.Inputs.oedPmtValue, 3771.27, 0.005);
}
