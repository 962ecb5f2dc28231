// The goal planning model against annuity figures computed here from their closed forms (the
// spreadsheet's PMT/PV/FV/NPER of an annuity due) and against a cent schedule written here.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "core/date_math.h"
#include "documents/tlyra_xml_classes.h"
#include "shell/app_info_xml.h"
#include "tests/support/civil_date.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"
#include "tests/calculators/advisers_personal/goal_plans.h"

namespace {

// ---- annuity due at i a period ----
long double FVDue(long double i, int n, long double pmt) { return pmt * (std::pow(1 + i, n) - 1) / i * (1 + i); }
long double PVDue(long double i, int n, long double pmt) { return pmt * (1 - std::pow(1 + i, -n)) / i * (1 + i); }

constexpr long double kMonthly = 0.005L;  // 6 % a year, monthly

struct GoalPlanning : UnitedStatesFormatsTest {
    TbufGoalPlanning buffer{Date(2026, 1, 2)};
    void Solve(const TAdvGoalPlanningTransferClass& plan)
    {
        buffer.SetTransfer(plan);
        buffer.Calculate();
    }
    const TTransactionClass& Row(int position) const { return *buffer.ScheduleRow(position); }
    const TTransactionClass& LastRow() const { return Row(buffer.ScheduleRowCount()); }
};

TEST_F(GoalPlanning, PublisherDefaults)
{
    const TAdvGoalPlanningTransferClass& p = buffer.Plan;
    EXPECT_EQ(p.cbxWithDrawalXferIndex, 5);
    EXPECT_EQ(p.cbxCmpWithdrawalXferIndex, 1);
    EXPECT_EQ(p.cbxInvestUntilWithdrawalXferIndex, 1);
    EXPECT_EQ(p.oedDepositsStartOnDateValue, Date(2026, 1, 2));
    EXPECT_EQ(p.oedWithdrawalStartDateValue, Date(2046, 1, 2));
    EXPECT_TRUE(p.chkStartDateValue);
    EXPECT_EQ(buffer.Options.DefaultcbxDepositXferIndex, 1);
    EXPECT_TRUE(buffer.Options.DefaultPublishers);
    buffer.Options.DefaultcbxDepositXferIndex = 3;
    buffer.ApplyDefaultFrequencies();
    EXPECT_EQ(buffer.Plan.cbxDepositXferIndex, 3);
    EXPECT_EQ(buffer.Plan.cbxWithDrawalXferIndex, 1);
    TGoalPlanningWindowRecord record;
    buffer.GetPrompts(record);
    EXPECT_EQ(record.Captions[gcPV], "The Starting Value or Amount Available Before Periodic Investments &Start?:");
    EXPECT_EQ(record.Items[gchCmpWithdrawal].size(), 13u);
    EXPECT_EQ(record.Items[gchDeposit].size(), 11u);
}

// 671.83 = 2000 (1 - 1.005^-300) / (1.005^240 - 1) = PMT(0.5 %, 240, 0, -PV(0.5 %, 300, -2000, 0, 1), 1)
TEST_F(GoalPlanning, InvestmentAmountMatchesTheAnnuityTable)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    Solve(p);
    const long double expected = PVDue(kMonthly, 300, 2000) / FVDue(kMonthly, 240, 1);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::DepositAmount);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicDepositAmtValue), std::round(expected * 100) / 100, 0.005);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicDepositAmtValue), 671.83, 0.005);
    EXPECT_EQ(buffer.Plan.oedPeriodicWithdrawalAmtValue, 2000);
    EXPECT_EQ(buffer.ScheduleRowCount(), 540);
}

// Daily compounding on actual days: the deposits grown to the withdrawal start and the withdrawals
// discounted to it, g = 1 + 0.06 / 365 a day.
TEST_F(GoalPlanning, InvestmentAmountWithDailyCompounding)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    p.cbxSavingsCmpPYRXferIndex = 1;
    p.cbxCmpWithdrawalXferIndex = 1;
    Solve(p);
    const long double g = 1 + 0.06L / 365;
    long double grown = 0, discounted = 0;
    TcalcDateMathEx dates;
    const TDateTime ws = Date(2046, 3, 15);
    TDateTime d = Date(2026, 3, 15);
    for (int j = 0; j < 240; ++j, d = dates.NextDate(6, d))
        grown += std::pow(g, ws - d);
    d = ws;
    for (int k = 0; k < 300; ++k, d = dates.NextDate(6, d))
        discounted += std::pow(g, -(d - ws));
    const long double expected = 2000 * discounted / grown;
    EXPECT_NEAR(static_cast<double>(expected), 669.16, 0.005);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicDepositAmtValue), static_cast<double>(expected), 0.011);
}

// 1,488.47 = FV(0.5 %, 240, -500, 0, 1) / PV(0.5 %, 300, -1, 0, 1)
TEST_F(GoalPlanning, WithdrawalAmountMatchesTheAnnuityTable)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 500;
    p.oedPeriodicWithdrawalAmtValue = 0;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::WithdrawalAmount);
    const long double expected = FVDue(kMonthly, 240, 500) / PVDue(kMonthly, 300, 1);
    EXPECT_NEAR(static_cast<double>(expected), 1488.47, 0.005);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicWithdrawalAmtValue), 1488.47, 0.005);
}

// NPER = 172.77 on FV(0.5 %, 240, -500, 0, 1) = 232,175.55; the last withdrawal from a cent schedule of the
// whole plan: each payment at the start of its month, then the month's interest rounded to the cent.
TEST_F(GoalPlanning, NumberOfWithdrawalsAndTheLastOne)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 500;
    p.oedNumberofWithdrawalsValue = 0;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::WithdrawalCount);
    const long double balance = FVDue(kMonthly, 240, 500);
    EXPECT_NEAR(static_cast<double>(balance), 232175.55, 0.005);
    const long double nper = -std::log(1 - balance * kMonthly / (2000 * (1 + kMonthly))) / std::log(1 + kMonthly);
    EXPECT_NEAR(static_cast<double>(nper), 172.77, 0.005);
    EXPECT_EQ(buffer.Plan.oedNumberofWithdrawalsValue, 173);

    // Every month's interest is rounded to the cent, half away from zero, in both phases.
    long long cents = 0;
    for (int j = 0; j < 240; ++j) {
        cents += 50000;
        cents += std::llround(static_cast<double>(cents) * 0.005);
    }
    EXPECT_NEAR(cents / 100.0, 232175.55, 0.15);
    long long last = 0;
    for (int k = 0; k < 173; ++k) {
        last = k < 172 ? 200000 : cents;
        cents -= last;
        cents += std::llround(static_cast<double>(cents) * 0.005);
    }
    EXPECT_NEAR(last / 100.0, 1536.87, 0.05);
    EXPECT_NEAR(static_cast<double>(LastRow().Payment), 1536.87, 0.05);
    EXPECT_NEAR(static_cast<double>(LastRow().Balance), 0, 0.005);
}

TEST_F(GoalPlanning, NumberOfWithdrawalsCountsTheInterestOnlyYears)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 500;
    p.oedNumberofWithdrawalsValue = 0;
    p.oedWithdrawInterestOnlyValue = 3;
    Solve(p);
    // Interest-only years leave the balance as it was, so the regular withdrawals count as without them.
    EXPECT_GE(buffer.Plan.oedNumberofWithdrawalsValue, 36 + 172);
    EXPECT_LE(buffer.Plan.oedNumberofWithdrawalsValue, 36 + 174);
    EXPECT_EQ(buffer.Plan.oedNumberofWithdrawalsValue, 36 + buffer.SolvedCount);
}

// Three years of interest only from 1 January 2042, then 240 withdrawals, after 180 monthly investments of 500
// at 7 % compounded monthly. A python3 decimal cent schedule (each month's interest rounded half up): 158,481.16
// stand after the last investment; the first interest-only withdrawal pays that month's interest at 7 %, 924.47,
// the other 35 the month's interest at the withdrawal rate on the same balance (660.34 at 5 %, 924.47 at 7 %);
// PMT(5 %/12, 240, -158,481.16) = 1,045.91 and PMT(7 %/12, 240, -158,481.16) = 1,228.70.
TEST_F(GoalPlanning, InterestOnlyYearsAreWholeAndTheWithdrawalsFollowWithoutAGap)
{
    const struct {
        float withdrawalRate;
        double firstInterest, interest, withdrawal;
    } cases[] = {{5, 924.47, 660.34, 1045.91}, {7, 924.47, 924.47, 1228.70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withdrawalRate);
        auto p = PlanP();
        p.oedDepositsStartOnDateValue = Date(2027, 1, 1);
        p.oedWithdrawalStartDateValue = Date(2042, 1, 1);
        p.oedSavingRateOfReturnValue = 7;
        p.oedWithdrawalRateofReturnValue = c.withdrawalRate;
        p.oedPeriodicDepositAmtValue = 500;
        p.oedPeriodicWithdrawalAmtValue = 0;
        p.oedNumberofWithdrawalsValue = 240;
        p.oedWithdrawInterestOnlyValue = 3;
        Solve(p);
        EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicWithdrawalAmtValue), c.withdrawal, 0.005);
        const int first = buffer.FirstWithdrawalRow() + 1;
        ASSERT_EQ(buffer.ScheduleRowCount(), first - 1 + 36 + 240);
        // Every month from the withdrawal start on has its one withdrawal.
        TcalcDateMathEx months;
        months.SetBaseDate(Date(2042, 1, 1));
        TDateTime expected = Date(2042, 1, 1);
        for (int i = first; i <= buffer.ScheduleRowCount(); ++i, expected = months.NextDate(6, expected)) {
            ASSERT_EQ(Row(i).Kind, 2) << i;
            ASSERT_EQ(Row(i).Date, expected) << i;
        }
        for (int k = 0; k < 36; ++k) {
            SCOPED_TRACE(k);
            const TTransactionClass& r = Row(first + k);
            EXPECT_NEAR(static_cast<double>(r.Payment), k == 0 ? c.firstInterest : c.interest, 0.001);
            EXPECT_NEAR(static_cast<double>(r.Balance), 158481.16, 0.001);
        }
        const TTransactionClass& regular = Row(first + 36);
        EXPECT_EQ(regular.Date, Date(2045, 1, 1));
        EXPECT_NEAR(static_cast<double>(regular.InterestAccrued), c.interest, 0.001);  // one month's, not two
        EXPECT_NEAR(static_cast<double>(regular.Payment), c.withdrawal, 0.005);
        EXPECT_NEAR(static_cast<double>(LastRow().Balance), 0, 0.005);
    }

    // Interest only without going on: 36 withdrawals of interest, and the balance is left as it was.
    auto p = PlanP();
    p.oedDepositsStartOnDateValue = Date(2027, 1, 1);
    p.oedWithdrawalStartDateValue = Date(2042, 1, 1);
    p.oedSavingRateOfReturnValue = 7;
    p.oedWithdrawalRateofReturnValue = 5;
    p.oedPVValue = 1000;  // a projection: nothing unknown
    p.oedPeriodicDepositAmtValue = 500;
    p.oedWithdrawInterestOnlyValue = 3;
    p.cbxAfterInterestOnlyWithdrawalsXferIndex = 0;
    Solve(p);
    const int first = buffer.FirstWithdrawalRow() + 1;
    EXPECT_EQ(buffer.ScheduleRowCount() - first + 1, 36);
    EXPECT_EQ(LastRow().Date, Date(2044, 12, 1));
}

// 24,104.33 = (PV(0.5 %, 300, -2000, 0, 1) - FV(0.5 %, 240, -500, 0, 1)) / 1.005^240
TEST_F(GoalPlanning, StartingValueMatchesTheAnnuityTable)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 500;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::StartingValue);
    const long double expected = (PVDue(kMonthly, 300, 2000) - FVDue(kMonthly, 240, 500)) / std::pow(1 + kMonthly, 240);
    EXPECT_NEAR(static_cast<double>(expected), 24104.33, 0.005);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPVValue), 24104.33, 0.005);
}

TEST_F(GoalPlanning, SavingsRateIsTheRateOfTheWholeSchedule)
{
    auto p = PlanP();
    p.oedSavingRateOfReturnValue = 0;
    p.oedWithdrawalRateofReturnValue = 0;
    p.oedPeriodicDepositAmtValue = 671.83;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::SavingsRate);
    EXPECT_NEAR(buffer.Plan.oedSavingRateOfReturnValue, 6.0, 0.00005);
    EXPECT_EQ(buffer.Plan.oedWithdrawalRateofReturnValue, 0);
}

// The rate that makes a plan's withdrawals last longer than its investments: 15,000 and 650 a month from
// 18 December 2026, the 650 raised 4 % once a year, monthly compounding, until the withdrawals of 3,800 a month
// compounded monthly. Each rate is the root of the closed forms (python3 bisection, no rounding):
// 15,000 (1 + i)^n + sum over k < n of 650 x 1.04^(k div 12) x (1 + i)^(n - k)
//   = 3,800 x sum over j < m of (1 + w)^-j,  i = savings rate / 12, w = withdrawal rate / 12,
// n the investments (216 to December 2044, 240 to December 2046), m the withdrawals.
TEST_F(GoalPlanning, RatesThatFundWithdrawalsOutlastingTheInvestments)
{
    const struct {
        float savingsRate, withdrawalRate;  // the one at 0 is solved
        int withdrawals, startYear;
        double rate;
    } cases[] = {{0, 4.625f, 264, 2044, 10.4839}, {0, 4.625f, 300, 2044, 11.0811}, {0, 4.625f, 200, 2044, 8.9941},
                 {0, 4.625f, 264, 2046, 8.5126},  {5, 0, 264, 2044, 12.4866}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withdrawals);
        SCOPED_TRACE(c.startYear);
        SCOPED_TRACE(c.savingsRate);
        auto p = PlanP();
        p.oedDepositsStartOnDateValue = Date(2026, 12, 18);
        p.oedWithdrawalStartDateValue = Date(c.startYear, 12, 18);
        p.oedAvgDepositIncreaseValue = 4;
        p.rbAdjustDepositAnnuallyValue = true;
        p.rbAdjustDepositPeriodicallyValue = false;
        p.oedPVValue = 15000;
        p.oedPeriodicDepositAmtValue = 650;
        p.oedSavingRateOfReturnValue = c.savingsRate;
        p.oedPeriodicWithdrawalAmtValue = 3800;
        p.oedNumberofWithdrawalsValue = c.withdrawals;
        p.oedWithdrawalRateofReturnValue = c.withdrawalRate;
        Solve(p);
        float& solved = c.savingsRate == 0 ? p.oedSavingRateOfReturnValue : p.oedWithdrawalRateofReturnValue;
        const float got = c.savingsRate == 0 ? buffer.Plan.oedSavingRateOfReturnValue
                                             : buffer.Plan.oedWithdrawalRateofReturnValue;
        ASSERT_EQ(buffer.UnknownKind, c.savingsRate == 0 ? EGoalUnknown::SavingsRate : EGoalUnknown::WithdrawalRate);
        EXPECT_NEAR(got, c.rate, 0.0002);
        // The schedule pays every withdrawal, the last one what is left.
        auto paid = [&] {
            int count = 0;
            for (int i = 1; i <= buffer.ScheduleRowCount(); ++i)
                count += Row(i).Kind == gekWithdrawal && Row(i).Payment > 0.005L;
            return count;
        };
        EXPECT_EQ(paid(), c.withdrawals);
        EXPECT_NEAR(static_cast<double>(LastRow().Payment), 3800, 10);
        EXPECT_NEAR(static_cast<double>(LastRow().Balance), 0, 0.005);

        // The solved rate as its field shows it, typed in: the projection pays them all too.
        solved = std::round(got * 10000) / 10000;
        Solve(p);
        ASSERT_EQ(buffer.UnknownKind, EGoalUnknown::Nothing);
        EXPECT_EQ(paid(), c.withdrawals);
        EXPECT_NEAR(static_cast<double>(LastRow().Payment), 3800, 10);
    }
}

// The withdrawal phase compounds as its own compounding says, whatever the savings phase's. 8,000 and
// monthly investments from 17 December 2026 at 6 % monthly, then four yearly withdrawals of 30,000 from 17
// December 2041 at 4 % compounded yearly. Closed forms: 30,000 x (1 + 1/1.04 + 1/1.04^2 + 1/1.04^3) =
// 113,252.73 at the first withdrawal, which 8,000 x 1.005^180 and FV(0.5 %, 180, -d, 0, 1) reach with
// d = 320.3171, so 320.32. A python3 decimal cent schedule on 320.32 (monthly interest rounded half up,
// the 30,000 taken at the start of each year, 4 % on the rest) books 3,330.14, 2,263.35 and 1,153.88 of
// interest in the withdrawal years; compounded monthly they would be 3,391.89, 2,307.84 and 1,179.61.
TEST_F(GoalPlanning, WithdrawalsCompoundAsTheWithdrawalCompoundingSays)
{
    auto p = PlanP();
    p.oedDepositsStartOnDateValue = Date(2026, 12, 17);
    p.oedWithdrawalStartDateValue = Date(2041, 12, 17);
    p.oedPVValue = 8000;
    p.oedPeriodicDepositAmtValue = 0;
    p.cbxWithDrawalXferIndex = 10;     // annually
    p.cbxCmpWithdrawalXferIndex = 11;  // annually
    p.oedWithdrawalRateofReturnValue = 4;
    p.oedPeriodicWithdrawalAmtValue = 30000;
    p.oedNumberofWithdrawalsValue = 4;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::DepositAmount);
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicDepositAmtValue), 320.32, 0.001);
    std::vector<double> withdrawalInterest;
    for (int i = 1; i <= buffer.ScheduleRowCount(); ++i)
        if (Row(i).Kind == 2 && i > 1 && Row(i - 1).Kind == 2)
            withdrawalInterest.push_back(static_cast<double>(Row(i).InterestAccrued));
    ASSERT_EQ(withdrawalInterest.size(), 3u);
    EXPECT_NEAR(withdrawalInterest[0], 3330.14, 0.001);
    EXPECT_NEAR(withdrawalInterest[1], 2263.35, 0.001);
    EXPECT_NEAR(withdrawalInterest[2], 1153.88, 0.001);
}

TEST_F(GoalPlanning, OnlyTheWithdrawalRateIsSolved)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 671.83;
    p.oedWithdrawalRateofReturnValue = 0;
    p.cbxCmpWithdrawalXferIndex = 6;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::WithdrawalRate);
    EXPECT_NEAR(buffer.Plan.oedWithdrawalRateofReturnValue, 6.0, 0.0005);
    EXPECT_EQ(buffer.Plan.oedSavingRateOfReturnValue, 6.0f);
}

TEST_F(GoalPlanning, ProjectionChangesNoValue)
{
    auto p = PlanP();
    p.oedPVValue = 1000;
    p.oedPeriodicDepositAmtValue = 500;
    Solve(p);
    EXPECT_EQ(buffer.UnknownKind, EGoalUnknown::Nothing);
    EXPECT_EQ(buffer.Plan, p);
}

// ---- errors: the message whole, the record unchanged ----

struct Refusal {
    const char* name;
    void (*change)(TAdvGoalPlanningTransferClass&);
    int code;  // 0: the too-many-unknowns exception
    const char* message;
};

TEST_F(GoalPlanning, RefusalsLeaveThePlanAsItWas)
{
    const Refusal cases[] = {
        {"two unknowns",
         [](TAdvGoalPlanningTransferClass& p) {
             p.oedPeriodicDepositAmtValue = 0;
             p.oedPeriodicWithdrawalAmtValue = 0;
         },
         0,
         "There are too many unknown values...\r\rThe periodic investment amount is unknown...\r\r"
         "The periodic withdrawal amount is unknown...\r\r"},
        {"amount and count both 0",
         [](TAdvGoalPlanningTransferClass& p) {
             p.oedPeriodicDepositAmtValue = 500;
             p.oedPeriodicWithdrawalAmtValue = 0;
             p.oedNumberofWithdrawalsValue = 0;
         },
         1045, nullptr},
        {"90 years of daily investing",
         [](TAdvGoalPlanningTransferClass& p) {
             p.oedPeriodicDepositAmtValue = 5;
             p.cbxDepositXferIndex = 0;
             p.chkYearsUntilWithdrawalValue = true;
             p.oedYearsUntilWithdrawalStartsValue = 90;
         },
         1023, nullptr},
        {"savings rate with interest-only years",
         [](TAdvGoalPlanningTransferClass& p) {
             p.oedPeriodicDepositAmtValue = 500;
             p.oedSavingRateOfReturnValue = 0;
             p.oedWithdrawalRateofReturnValue = 0;
             p.oedWithdrawInterestOnlyValue = 3;
         },
         1007, nullptr},
        {"withdrawal start undetermined",
         [](TAdvGoalPlanningTransferClass& p) {
             p.oedPeriodicDepositAmtValue = 500;
             p.chkStartDateValue = false;
         },
         0, "There are too many unknown values...\r\rWhen the withdrawals start cannot be determined.\r\r"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = PlanP();
        c.change(p);
        buffer.SetTransfer(p);
        int code = -1;
        std::string message;
        try {
            buffer.Calculate();
        } catch (const ECodedException& e) {
            code = e.Code();
            message = e.what();
        }
        EXPECT_EQ(code, c.code);
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_EQ(buffer.Plan, p);
    }
    EXPECT_EQ(CashScheduleErrorMessage(1045), "Too many unknowns. Enter only one zero value.");
}

TEST_F(GoalPlanning, BadInputIsRefusedWithACode)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    p.oedEstimatedAnnualInflationRateValue = 100;
    Solve(p);  // 100 % inflation is a plan, if a grim one
    EXPECT_GT(buffer.Plan.oedPeriodicDepositAmtValue, 0);
    p.oedWithdrawalStartDateValue = Date(10050, 1, 1);
    buffer.SetTransfer(p);
    EXPECT_NE(RaisedCode([&] { buffer.Calculate(); }), 0);
    p = PlanP();
    p.oedPeriodicDepositAmtValue = std::nanl("");
    buffer.SetTransfer(p);
    EXPECT_NE(RaisedCode([&] { buffer.Calculate(); }), 0);
}

// ---- labels and plan years ----

TEST_F(GoalPlanning, RowLabelsRunByYearAndRestartAtTheWithdrawals)
{
    auto p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    Solve(p);
    EXPECT_EQ(Row(1).PmtNoYr, "Init/01");
    EXPECT_EQ(Row(2).PmtNoYr, "1/01");
    EXPECT_EQ(Row(13).PmtNoYr, "12/01");
    EXPECT_EQ(Row(14).PmtNoYr, "13/02");
    const int first = buffer.FirstWithdrawalRow();
    ASSERT_EQ(first, 240);
    EXPECT_EQ(buffer.ScheduleRow(first + 1)->PmtNoYr, "1/01");
    for (int i = 1; i <= buffer.ScheduleRowCount(); ++i)
        EXPECT_NE(Row(i).Kind, gekRateChange) << "a flat rate change is removed";
}

// The relabelling in one pass against the repeated pass it replaces, on rows where several flat rows follow
// one another.
TEST_F(GoalPlanning, OnePassRelabelEqualsRepeatedPasses)
{
    auto add = [&](int kind, double balance, double payment) {
        TTransactionClass* t = buffer.ScheduleRows.Emplace();
        t->Kind = static_cast<std::uint8_t>(kind);
        t->Balance = balance;
        t->Payment = payment;
    };
    add(1, 100, 0);
    add(1, 200, 0);
    add(0, 200, 0);
    add(0, 200, 0);
    add(2, 150, 50);
    add(2, 150, 0);
    add(2, 100, 50);
    add(2, 100, 0);  // the last row stays
    buffer.RelabelScheduleRows();
    std::vector<std::string> labels;
    for (int i = 1; i <= buffer.ScheduleRowCount(); ++i)
        labels.push_back(Row(i).PmtNoYr);
    EXPECT_EQ(labels, (std::vector<std::string>{"Init/01", "1/01", "1/01", "2/01", "3/01"}));
    buffer.RelabelScheduleRows();  // a second pass finds nothing more
    EXPECT_EQ(buffer.ScheduleRowCount(), 5);
    EXPECT_EQ(Row(5).PmtNoYr, "3/01");
}

// A schedule of deposits only: no withdrawal row, no withdrawal years, and ranges past the rows stay empty.
TEST_F(GoalPlanning, WalksStayInBoundsWithoutWithdrawals)
{
    buffer.Plan.oedDepositsStartOnDateValue = Date(2026, 3, 15);
    for (int m = 0; m < 14; ++m) {
        TTransactionClass* t = buffer.ScheduleRows.Emplace();
        t->Kind = gekDeposit;
        t->Date = TcalcDateMathEx::AddMonths(m, 0, Date(2026, 3, 15));
    }
    EXPECT_EQ(buffer.FirstWithdrawalRow(), -1);
    EXPECT_EQ(buffer.PlanYearTabs(), (std::vector<int>{2026, 2027, 2028}));
    buffer.SetScheduleRangeForYear(4, 2040);
    EXPECT_EQ(buffer.RangeLast, buffer.RangeFirst - 1);
    EXPECT_LT(buffer.RangeFirst, buffer.ScheduleRowCount());
    buffer.AssignPlanYears();
    EXPECT_EQ(buffer.ScheduleRow(14)->Extra32, 2027);
}

TEST_F(GoalPlanning, PlanYearsSplitTheSchedule)
{
    auto p = PlanP();
    p.cbxInvestUntilWithdrawalXferIndex = 0;
    p.oedNumberofDepositsValue = 60;
    p.oedPeriodicDepositAmtValue = 0;
    p.oedWithdrawalStartDateValue = Date(2041, 3, 15);
    Solve(p);
    const std::vector<int> tabs = buffer.PlanYearTabs();
    ASSERT_GE(tabs.size(), 7u);
    EXPECT_EQ(std::vector<int>(tabs.begin(), tabs.begin() + 7), (std::vector<int>{2026, 2027, 2028, 2029, 2030, 2031, 2041}));
    int month = 0, year = 0;
    TbufGoalPlanning::PlanYearOfTab(3, 2026, month, year);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, 2025);
    buffer.SetScheduleRangeForYear(month, year);
    EXPECT_EQ(buffer.RangeFirst, 0);
    EXPECT_EQ(buffer.RangeLast, 0);  // March 2026 alone
    TbufGoalPlanning::PlanYearOfTab(3, 2027, month, year);
    buffer.SetScheduleRangeForYear(month, year);
    EXPECT_EQ(buffer.RangeLast - buffer.RangeFirst + 1, 12);
    EXPECT_EQ(buffer.ScheduleRow(buffer.RangeFirst + 1)->Date, Date(2026, 4, 15));
    EXPECT_EQ(buffer.ScheduleRow(buffer.RangeLast + 1)->Date, Date(2027, 3, 15));
    // December starts: each plan year is its calendar year.
    TbufGoalPlanning::PlanYearOfTab(12, 2027, month, year);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 2027);

    buffer.AssignPlanYears();
    EXPECT_EQ(Row(1).Extra32, 2025);
    EXPECT_EQ(Row(2).Extra32, 2026);
    // A plan year is named by the year it begins in (April to March here).
    const auto last = std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(
        static_cast<long>(LastRow().Date) - 25569)));
    const int lastYear = static_cast<int>(last.year()) - (static_cast<unsigned>(last.month()) > 3 ? 0 : 1);
    EXPECT_EQ(LastRow().Extra32, lastYear);
}

}  // namespace
