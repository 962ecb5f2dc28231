// The debt adviser on ten 30-year debts (the size the interface must stay quick at) and a 100-debt document.
#include <cmath>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "calculators/advisers_personal/debts_buffer.h"
#include "shell/report_classes.h"

namespace {

constexpr TDateTime kCreated = 45677;  // 20 January 2025

// Ten debts at 6 % whose payments pay them off in 360 months.
void AddDebts(TbufDebtReduction& buf, int count, double balance = 100000)
{
    // The four fields of Data are all written on each turn before AddDebt, so nothing of the
    // previous debt carries over. The payment is rounded up to the cent: the second debt of the
    // default size, 101,000, gives 605.5455 and so pays 605.55.
    for (int i = 0; i < count; ++i) {
        const double b = balance + 1000 * i;
        buf.Data.Description = "Debt " + std::to_string(i);
        buf.Data.Balance = b;
        buf.Data.InterestRate = 6;
        buf.Data.CurrentPmt = std::ceil(b * 0.0059955 * 100) / 100;
        buf.AddDebt();
    }
}

// The names are read back from the buffer rather than rebuilt here, so the schedule and table
// benchmarks ask for exactly the debts it holds.
std::vector<std::string> Names(const TbufDebtReduction& buf)
{
    std::vector<std::string> names;
    buf.GetDebtNames(&names);
    return names;
}

void BM_DebtCurrentPayback(benchmark::State& state)
{
    TbufDebtReduction buf(kCreated);
    AddDebts(buf, 10);
    for (auto _ : state)
        buf.CalculateCurrentPayback();
    // Read after the loop, so it shows the term of the last calculation and costs no measured
    // time.
    state.counters["longest"] = buf.NormalLongestTerm;
}
BENCHMARK(BM_DebtCurrentPayback)->Unit(benchmark::kMillisecond);

void BM_DebtPlan(benchmark::State& state)
{
    TbufDebtReduction buf(kCreated);
    AddDebts(buf, 10);
    // The current payback is calculated once, ahead of the plan and outside the timed loop, so the
    // figures are for CalculatePlan alone.
    buf.CalculateCurrentPayback();
    // The first argument is the method and the second the switch for extra payments. The extra
    // amounts of 100 are filled in for both runs; only the switch tells them apart.
    buf.Method = static_cast<std::uint8_t>(state.range(0));
    buf.ExtraPayments = state.range(1) != 0;
    buf.Data.Stored.MonthlyExtra.fill(100);
    for (auto _ : state)
        buf.CalculatePlan();
    state.counters["longest"] = buf.PlanLongestTerm;
}
// Level payment; extra payments alone.
BENCHMARK(BM_DebtPlan)->Args({dmLevelPayment, 0})->Args({dmNone, 1})->Unit(benchmark::kMillisecond);

// A level payment plan with extra payments over many card-sized debts (a year to five of payments):
// its time and memory should grow with the debts times their months, no faster.
void BM_DebtPlanOfDebts(benchmark::State& state)
{
    TbufDebtReduction buf(kCreated);
    const int count = static_cast<int>(state.range(0));
    // The remainders by 17, 9 and 7 vary the debts: balances run from 1,000 to 5,000, rates from
    // 12 to 20 % and payments from 3 to 6 % of the balance. For i = 10 that is 3,500 at 13 %,
    // paying 157.50 rounded up to 158. The pattern repeats only after 1,071 debts, so even the run
    // of 1,000 holds no two alike. The smallest payment, 3 % a month, stays above the highest
    // interest, about 1.7 % a month, so each balance falls.
    for (int i = 0; i < count; ++i) {
        buf.Data.Description = "Card " + std::to_string(i);
        buf.Data.Balance = 1000 + 250 * (i % 17);
        buf.Data.InterestRate = 12 + i % 9;
        buf.Data.CurrentPmt = std::ceil(buf.Data.Balance * (0.03 + 0.005 * (i % 7)));
        buf.AddDebt();
    }
    buf.CalculateCurrentPayback();
    buf.Method = dmLevelPayment;
    buf.ExtraPayments = true;
    buf.Data.Stored.MonthlyExtra.fill(100);
    for (auto _ : state)
        buf.CalculatePlan();
    // The payoff rows of the last plan are added up over its debts, as the measure of the work to
    // set the time against.
    long rows = 0;
    for (int i = 0; i < buf.ExtraDebts.Count(); ++i)
        rows += buf.ExtraDebts[i].PayoffRows->Count();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["longest"] = buf.PlanLongestTerm;
}
// Each size is ten times the one before, so time divided by the rows counter should stay about
// level.
BENCHMARK(BM_DebtPlanOfDebts)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DebtAllDebtsFill(benchmark::State& state)
{
    TbufDebtReduction buf(kCreated);
    AddDebts(buf, 10);
    buf.CalculateCurrentPayback();
    // Taken once before the loop, so collecting the names is not part of the measured fill.
    const auto names = Names(buf);
    TReportDebtAdviser report;
    debt_schedule::TScheduleList rows;
    for (auto _ : state)
        buf.FillAllDebtsSchedule(debt_schedule::dskCurrentPayback, names, &rows, report);
    state.counters["rows"] = rows.Count();
}
BENCHMARK(BM_DebtAllDebtsFill)->Unit(benchmark::kMillisecond);

void BM_DebtMonthTable(benchmark::State& state)
{
    TbufDebtReduction buf(kCreated);
    AddDebts(buf, 10);
    buf.CalculateCurrentPayback();
    const auto names = Names(buf);
    TReportDebtAdviser report;
    for (auto _ : state)
        benchmark::DoNotOptimize(buf.BuildMonthlyPaymentTable(true, names, report));
}
BENCHMARK(BM_DebtMonthTable)->Unit(benchmark::kMillisecond);

void BM_DebtDocument(benchmark::State& state)
{
    const std::string file = (std::filesystem::temp_directory_path() / "bench_debts.dr").string();
    // A hundred debts with balances from 1,000 to 100,000.
    TbufDebtReduction buf(kCreated);
    AddDebts(buf, 100, 1000);
    const bool open = state.range(0) != 0;
    // Written before the loop because the opening run needs a file to read; the saving run then
    // writes over it.
    buf.WriteDocument(file);
    // Loading goes into a second buffer, so the one that wrote the file keeps its debts.
    TbufDebtReduction opened(kCreated);
    for (auto _ : state) {
        if (open)
            opened.LoadFromFile(file);
        else
            buf.WriteDocument(file);
    }
    std::filesystem::remove(file);
}
// Save, then open.
BENCHMARK(BM_DebtDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
