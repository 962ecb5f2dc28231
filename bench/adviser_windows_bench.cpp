// The adviser windows offscreen: the loan comparison and refinance Calc with the Results page shown; the goal
// planning Calc with its schedule grid filled (540 and 1,200 rows, each beside the buffer's calculation
// alone), the grid's fill alone beside the calculation, a year tab chosen, and the charts of a plan of 60
// plan years.
#include <memory>

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include "bench/side_by_side.h"
#include "calculators/advisers_personal/goal_planning_calc.h"
#include "calculators/advisers_property/loan_compare_calc.h"
#include "calculators/advisers_property/refinance_calc.h"
#include "core/common_types.h"
#include "platform/widgets/year_tabs.h"
#include "shell/ez_num_ed.h"
#include "tests/calculators/advisers_personal/goal_plans.h"

namespace {

template <class W>
std::unique_ptr<W> Open(std::initializer_list<std::pair<const char*, double>> inputs)
{
    static bool prepared = false;
    if (!prepared) InitCommonTypes();
    prepared = true;
    auto w = std::make_unique<W>();
    w->InitInstance(TInstanceArgs{});
    w->show();
    for (auto [name, v] : inputs) w->template findChild<TcoNumEdit*>(name)->SetNumericValue(v);
    return w;
}

void BM_LoanComparisonWindowCalc(benchmark::State& state)
{
    auto w = Open<TadvLoanComp>({{"oedPV1", 100000}, {"oedNumPmts1", 360}, {"oedRate1", 6}, {"oedPoints1", 2},
                                 {"oedPV2", 100000}, {"oedNumPmts2", 360}, {"oedRate2", 5.5}, {"oedSoldAfter", 5}});
    for (auto _ : state) {
        w->Pages().setCurrentIndex(0);
        w->btnNextClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LoanComparisonWindowCalc)->Unit(benchmark::kMillisecond);

void BM_RefinanceWindowCalc(benchmark::State& state)
{
    auto w = Open<refinance_calc::TadvRefinance>({{"oedSoldAfter", 5}, {"oedCurrentloanbalance", 200000},
                                                  {"oedPmtsRemaining", 300}, {"oedCurrentRate", 7},
                                                  {"oedNewPV", 200000}, {"oedNumPmts", 360},
                                                  {"oedPossibleRate", 5.5}});
    for (auto _ : state) {
        w->Pages().setCurrentIndex(refinance_calc::TadvRefinance::pgPossible);
        w->btnNextClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefinanceWindowCalc)->Unit(benchmark::kMillisecond);

// Plan P with the investment the unknown, shown in a goal planning window.
std::unique_ptr<TadvGoalPlanning> GoalWindow(const TAdvGoalPlanningTransferClass& plan)
{
    auto w = Open<TadvGoalPlanning>({});
    w->Buffer().SetTransfer(plan);
    w->RecordToForm();
    return w;
}

TAdvGoalPlanningTransferClass PlanToSolve()
{
    TAdvGoalPlanningTransferClass p = PlanP();
    p.oedPeriodicDepositAmtValue = 0;
    return p;
}

void BM_GoalWindowCalcWithGrid(benchmark::State& state)
{
    auto w = GoalWindow(PlanToSolve());
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    for (auto _ : state) {
        pages->setCurrentIndex(TadvGoalPlanning::pgCreateSavingsPlan);
        w->FormToRecord();
        w->Buffer().Plan.oedPeriodicDepositAmtValue = 0;  // solved again each time
        w->RecordToForm();
        w->btnNextClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GoalWindowCalcWithGrid)->Unit(benchmark::kMillisecond);
// Its peer: the buffer's calculation of the same plan alone.
void BM_GoalBufferCalculate(benchmark::State& state)
{
    auto w = GoalWindow(PlanToSolve());
    for (auto _ : state) {
        w->Buffer().SetTransfer(PlanToSolve());
        w->Buffer().Calculate();
    }
    state.counters["rows"] = w->Buffer().ScheduleRowCount();
}
BENCHMARK(BM_GoalBufferCalculate)->Unit(benchmark::kMillisecond);

// A schedule of 1,200 rows: plan P with 960 withdrawals after its 240 investments.
TAdvGoalPlanningTransferClass LongPlanToSolve()
{
    TAdvGoalPlanningTransferClass p = PlanToSolve();
    p.oedNumberofWithdrawalsValue = 960;
    return p;
}

void BM_GoalWindowCalcWithLongGrid(benchmark::State& state)
{
    auto w = GoalWindow(LongPlanToSolve());
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    for (auto _ : state) {
        pages->setCurrentIndex(TadvGoalPlanning::pgCreateSavingsPlan);
        w->FormToRecord();
        w->Buffer().Plan.oedPeriodicDepositAmtValue = 0;
        w->RecordToForm();
        w->btnNextClick();
        QApplication::processEvents();
    }
    state.counters["rows"] = w->Buffer().ScheduleRowCount();
}
BENCHMARK(BM_GoalWindowCalcWithLongGrid)->Unit(benchmark::kMillisecond);
void BM_GoalBufferCalculateLong(benchmark::State& state)
{
    auto w = GoalWindow(LongPlanToSolve());
    for (auto _ : state) {
        w->Buffer().SetTransfer(LongPlanToSolve());
        w->Buffer().Calculate();
    }
    state.counters["rows"] = w->Buffer().ScheduleRowCount();
}
BENCHMARK(BM_GoalBufferCalculateLong)->Unit(benchmark::kMillisecond);

// The schedule grid filled again with every row ("All" chosen) beside the buffer's calculation of the same
// plan in another window, sampled in turn so that a load weighs on both alike: the ratio of their medians
// is what filling the grid costs beside calculating what it shows.
void GoalFillBesideCalculation(benchmark::State& state, const TAdvGoalPlanningTransferClass& plan)
{
    auto shown = GoalWindow(plan);
    shown->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TadvGoalPlanning::pgCreateSavingsPlan);
    shown->btnNextClick();
    auto calculated = GoalWindow(plan);
    side_by_side::TCase fill{[&] { shown->YearsChange(0); }, 8, {}};
    side_by_side::TCase calculation{[&] {
                                        calculated->Buffer().SetTransfer(plan);
                                        calculated->Buffer().Calculate();
                                    },
                                    8, {}};
    for (auto _ : state)
        for (side_by_side::TCase* c : {&fill, &calculation})
            c->Sample();
    state.counters["rows"] = shown->Buffer().ScheduleRowCount();
    state.counters["fill_us"] = 1e6 * side_by_side::Median(fill.Samples);
    state.counters["calc_us"] = 1e6 * side_by_side::Median(calculation.Samples);
    state.counters["fill_x_calc"] = side_by_side::Median(fill.Samples) / side_by_side::Median(calculation.Samples);
}
void BM_GoalFillBesideCalculation(benchmark::State& state) { GoalFillBesideCalculation(state, PlanToSolve()); }
BENCHMARK(BM_GoalFillBesideCalculation)->Iterations(101)->Unit(benchmark::kMillisecond);
void BM_GoalLongFillBesideCalculation(benchmark::State& state) { GoalFillBesideCalculation(state, LongPlanToSolve()); }
BENCHMARK(BM_GoalLongFillBesideCalculation)->Iterations(51)->Unit(benchmark::kMillisecond);

void BM_GoalYearTabSwitch(benchmark::State& state)
{
    auto w = GoalWindow(PlanToSolve());
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TadvGoalPlanning::pgCreateSavingsPlan);
    w->btnNextClick();
    int tab = 1;
    for (auto _ : state) {
        w->YearsChange(tab);
        tab = tab == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_GoalYearTabSwitch)->Unit(benchmark::kMillisecond);

// 30 years of investing, then 30 years of withdrawals: 60 plan years and "All".
void BM_GoalChartsSixtyTabs(benchmark::State& state)
{
    TAdvGoalPlanningTransferClass plan = PlanToSolve();
    plan.oedWithdrawalStartDateValue = plan.oedDepositsStartOnDateValue + 30 * 365.25;
    plan.oedNumberofWithdrawalsValue = 360;
    auto w = GoalWindow(plan);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TadvGoalPlanning::pgCreateSavingsPlan);
    w->btnNextClick();
    state.counters["tabs"] = w->findChild<platform::ui::YearTabs*>("Years")->count();
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TadvGoalPlanning::pgCharts);
    QWidget* shown = w->findChild<QWidget*>("pgCharts");
    for (auto _ : state) {
        w->DrawCharts();
        benchmark::DoNotOptimize(shown->grab());  // the points and the page painted
    }
}
BENCHMARK(BM_GoalChartsSixtyTabs)->Unit(benchmark::kMillisecond);

}  // namespace
