// The goal planning model at the sizes it must stay quick at: plan P (240 investments, 300 withdrawals), 30
// years of daily investing with 20 years of monthly withdrawals, a plan year picked out, and a .glp opened.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "documents/tlyra_xml_classes.h"
#include "tests/calculators/advisers_personal/goal_plans.h"

namespace {

TAdvGoalPlanningTransferClass PlanToSolve()
{
    TAdvGoalPlanningTransferClass p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    return p;
}

// 10,950 daily investments over 30 years, then 240 monthly withdrawals.
TAdvGoalPlanningTransferClass DailyPlan()
{
    TAdvGoalPlanningTransferClass p = PlanToSolve();
    p.cbxDepositXferIndex = 0;
    p.cbxSavingsCmpPYRXferIndex = 1;
    p.cbxCmpWithdrawalXferIndex = 1;
    p.chkStartDateValue = false;
    p.chkYearsUntilWithdrawalValue = true;
    p.oedYearsUntilWithdrawalStartsValue = 30;
    p.oedNumberofWithdrawalsValue = 240;
    return p;
}

void Solve(benchmark::State& state, const TAdvGoalPlanningTransferClass& plan)
{
    TbufGoalPlanning buffer(Date(2026, 1, 2));
    for (auto _ : state) {
        buffer.SetTransfer(plan);
        buffer.Calculate();
    }
    state.counters["rows"] = buffer.ScheduleRowCount();
}

void BM_GoalCalcPlanP(benchmark::State& state) { Solve(state, PlanToSolve()); }
BENCHMARK(BM_GoalCalcPlanP)->Unit(benchmark::kMillisecond);

void BM_GoalCalcDailyThirtyYears(benchmark::State& state) { Solve(state, DailyPlan()); }
BENCHMARK(BM_GoalCalcDailyThirtyYears)->Unit(benchmark::kMillisecond);

// Daily investing for 1 to 89 years before the 240 monthly withdrawals (605 to some 32,700 rows): the
// Calc's time should grow with the rows, no faster.
void BM_GoalCalcDailyYears(benchmark::State& state)
{
    TAdvGoalPlanningTransferClass plan = DailyPlan();
    plan.oedYearsUntilWithdrawalStartsValue = static_cast<std::int32_t>(state.range(0));
    Solve(state, plan);
}
BENCHMARK(BM_GoalCalcDailyYears)->Arg(1)->Arg(5)->Arg(11)->Arg(22)->Arg(44)->Arg(89)->Unit(benchmark::kMillisecond);

void BM_GoalPlanYearRange(benchmark::State& state)
{
    TbufGoalPlanning buffer(Date(2026, 1, 2));
    buffer.SetTransfer(DailyPlan());
    buffer.Calculate();
    for (auto _ : state) {
        buffer.SetScheduleRangeForYear(4, 2040);
        benchmark::DoNotOptimize(buffer.RangeLast);
    }
}
BENCHMARK(BM_GoalPlanYearRange);

void BM_GoalOpenDocument(benchmark::State& state)
{
    TbufGoalPlanning buffer(Date(2026, 1, 2));
    buffer.SetTransfer(PlanToSolve());
    buffer.Calculate();
    TAccountInfo account;
    TTlyraFileReadWrite files;
    files.SetAccountInfo(account);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tallyra-goal-bench-" + std::to_string(getpid()) + ".glp")).string();
    buffer.SaveToFile(path, files);
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.LoadFromFile(path, files));
    std::filesystem::remove(path);
}
BENCHMARK(BM_GoalOpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace
