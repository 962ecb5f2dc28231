// The investment calculators' solves: a dated IRR over 1,000 flows (target under 0.5 ms), a periodic
// IRR over 360 monthly flows (target under 5 us) and the IRR buffer's Calculate on a 360-row grid.
#include <benchmark/benchmark.h>

#include "calculators/investment/finance_buffers.h"
#include "core/finance_equations_ex.h"

namespace {

// 100,000 invested, then 999 monthly returns of 250 (about 2.6 % a year).
TCashFlowList DatedFlows() {
    TCashFlowList flows;
    flows.emplace_back(45658.0, -100000.0L);
    for (int i = 1; i < 1000; ++i) flows.emplace_back(45658.0 + i * 30.0, 250.0L);
    return flows;
}

// A 30-year loan of 100,000 at 6 % paid back monthly (599.55).
TCashFlowList LoanFlows() {
    TCashFlowList flows;
    flows.emplace_back(45658.0, -100000.0L);
    for (int i = 1; i <= 360; ++i) flows.emplace_back(45658.0 + i * 30.0, 599.55L);
    return flows;
}

void BM_InvestmentDatedIrr1000(benchmark::State& state) {
    const TCashFlowList flows = DatedFlows();
    TequFinancialEx eq;
    for (auto _ : state) benchmark::DoNotOptimize(eq.InternalRateOfReturnByDates(flows, 0.1L));
}
BENCHMARK(BM_InvestmentDatedIrr1000)->Unit(benchmark::kMicrosecond);

// The guess the IRR window hands over: 10 % a year over 12 periods.
void BM_InvestmentPeriodicIrr360(benchmark::State& state) {
    const TCashFlowList flows = LoanFlows();
    TequFinancialEx eq;
    for (auto _ : state) benchmark::DoNotOptimize(eq.InternalRateOfReturn(flows, 0.1L / 12));
}
BENCHMARK(BM_InvestmentPeriodicIrr360)->Unit(benchmark::kMicrosecond);

// The default start of 10 % a month, where the search has to fall back to its bracket.
void BM_InvestmentPeriodicIrr360FarGuess(benchmark::State& state) {
    const TCashFlowList flows = LoanFlows();
    TequFinancialEx eq;
    for (auto _ : state) benchmark::DoNotOptimize(eq.InternalRateOfReturn(flows, 0));
}
BENCHMARK(BM_InvestmentPeriodicIrr360FarGuess)->Unit(benchmark::kMicrosecond);

// The buffer's share of the window's Calc: the grid handed over row by row, then solved by dates.
void BM_InvestmentIrrBufferCalculate360(benchmark::State& state) {
    const TCashFlowList flows = LoanFlows();
    TbufIRR irr;
    irr.Settings = nullptr;
    for (auto _ : state) {
        irr.CashFlows.clear();
        for (const TCashFlowClass& f : flows) irr.AddCashFlow(false, f.Description, f.Date, f.Amount);
        irr.Calculate();
        benchmark::DoNotOptimize(irr.TransferRec.IRRValue);
    }
}
BENCHMARK(BM_InvestmentIrrBufferCalculate360)->Unit(benchmark::kMicrosecond);

}  // namespace
