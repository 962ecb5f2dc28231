// The investment calculators' solves: a dated IRR over 1,000 flows (target under 0.5 ms), a periodic
// IRR over 360 monthly flows (target under 5 us) and the IRR buffer's Calculate on a 360-row grid.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "calculators/investment/cash_flows_buffers.h"
#include "core/finance_equations_ex.h"
#include "bench/side_by_side.h"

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

// The periodic IRR of the 360-payment loan beside a textbook Newton over a plain vector of amounts
// (running discount factor, analytic slope, stop at a step below 1e-12), timed in turn in one run; the
// ratio of the medians of thread CPU time is the counter irr_x_newton.
double TextbookIrr(const std::vector<double>& amounts, double guess) {
    double r = guess;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double v = 1 / (1 + r);
        double value = 0, slope = 0, power = 1;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            value += amounts[i] * power;
            slope -= static_cast<double>(i) * amounts[i] * power * v;
            power *= v;
        }
        const double next = r - value / slope;
        if (std::fabs(next - r) < 1e-12) return next;
        r = next;
    }
    return r;
}

void BM_IrrAgainstNewton(benchmark::State& state) {
    const TCashFlowList flows = LoanFlows();
    std::vector<double> amounts;
    for (const TCashFlowClass& f : flows) amounts.push_back(static_cast<double>(f.Amount));
    TequFinancialEx eq;
    const long double ours = eq.InternalRateOfReturn(flows, 0.1L / 12);
    if (std::fabs(static_cast<double>(ours) - TextbookIrr(amounts, 0.1 / 12)) > 1e-9 ||
        std::fabs(static_cast<double>(ours) - 0.005) > 1e-5) {
        state.SkipWithError("the engine and the textbook Newton disagree on the loan's IRR");
        return;
    }
    side_by_side::TCase newton{[&] { benchmark::DoNotOptimize(TextbookIrr(amounts, 0.1 / 12)); }, 64, {}};
    side_by_side::TCase engine{[&] { benchmark::DoNotOptimize(eq.InternalRateOfReturn(flows, 0.1L / 12)); }, 64, {}};
    for (auto _ : state)
        for (side_by_side::TCase* c : {&newton, &engine}) c->Sample();
    state.counters["newton_us"] = 1e6 * side_by_side::Median(newton.Samples);
    state.counters["irr_us"] = 1e6 * side_by_side::Median(engine.Samples);
    state.counters["irr_x_newton"] = side_by_side::Median(engine.Samples) / side_by_side::Median(newton.Samples);
}
BENCHMARK(BM_IrrAgainstNewton)->Iterations(201)->Unit(benchmark::kMillisecond);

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
