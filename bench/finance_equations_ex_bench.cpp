/*
 * Times the net present value and the internal rate of return by dates over lists of 1,000 and
 * 10,000 flows, each list built before the loop so that only the calculation is measured.
 */
#include <cmath>

#include <benchmark/benchmark.h>

#include "core/finance_equations_ex.h"

namespace {

// An investment of 100,000 paid back by monthly flows over the given number of dated flows.
TCashFlowList DatedFlows(int count) {
    TCashFlowList flows;
    flows.emplace_back(45658.0, -100000.0L);
    // The outlay is the first of the flows, so a count of 1,000 gives 999 returns of 250, 30 days
    // apart.
    for (int i = 1; i < count; ++i) flows.emplace_back(45658.0 + i * 30.0, 250000.0L / count);
    return flows;
}

void BM_NpvByDates(benchmark::State& state) {
    const TCashFlowList flows = DatedFlows(static_cast<int>(state.range(0)));
    TequFinancialEx eq;
    for (auto _ : state) benchmark::DoNotOptimize(eq.NetPresentValueByDates(flows, 0.08L));
}
BENCHMARK(BM_NpvByDates)->Arg(1000)->Arg(10000);

void BM_IrrByDates(benchmark::State& state) {
    const TCashFlowList flows = DatedFlows(static_cast<int>(state.range(0)));
    TequFinancialEx eq;
    for (auto _ : state) benchmark::DoNotOptimize(eq.InternalRateOfReturnByDates(flows, 0));
}
BENCHMARK(BM_IrrByDates)->Arg(1000)->Arg(10000);

}  // namespace
