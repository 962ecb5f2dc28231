// Option pricers against the goals: a Black-Scholes price with every Greek well under a microsecond,
// an American tree of 1,000 steps in a few milliseconds, a 16-row tree table of 150 steps in 20 ms.
#include <benchmark/benchmark.h>

#include "equations/options_equations.h"

namespace {

void BM_BlackScholesPriceAndGreeks(benchmark::State& state) {
    for (auto _ : state) {
        TequOpt_Dividend_Options_BlackScholes bs;
        bs.StockPriceEntered = 100;
        bs.SetInputs(100, 100, 1, 5, 20, 0, 0);
        bs.Calculate();
        benchmark::DoNotOptimize(bs.GetCallPrice() + bs.GetPutElasticity());
    }
}
BENCHMARK(BM_BlackScholesPriceAndGreeks);

void BM_AmericanPut1000Steps(benchmark::State& state) {
    TEquOption_Binomial_Tree tree;
    for (auto _ : state) benchmark::DoNotOptimize(tree.PutValue(1000, 100, 100, 0.05, 0.2, 1));
}
BENCHMARK(BM_AmericanPut1000Steps)->Unit(benchmark::kMillisecond);

void BM_AmericanPriceAndGreeks1000Steps(benchmark::State& state) {
    for (auto _ : state) {
        TEquOption_Binomial_Tree tree;
        tree.SetInputs(1000, 100, 100, 1, 5, 20, 0, 0);
        tree.Calculate();
        benchmark::DoNotOptimize(tree.GetPutPrice());
    }
}
BENCHMARK(BM_AmericanPriceAndGreeks1000Steps)->Unit(benchmark::kMillisecond);

void BM_TreeSensitivityTable150Steps(benchmark::State& state) {
    for (auto _ : state) {
        TEquOption_Binomial_Tree tree;
        tree.AnalysisMthd = kAnalyzeStockPrice;
        tree.MeasureMthd = kMeasureDelta;
        tree.SetInputs(150, 100, 100, 1, 5, 20, 0, 0);
        tree.Calculate();
        tree.BuildAnalysis();
        benchmark::DoNotOptimize(tree.Analysis().size());
    }
}
BENCHMARK(BM_TreeSensitivityTable150Steps)->Unit(benchmark::kMillisecond);

}  // namespace
