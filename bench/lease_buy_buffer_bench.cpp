// The lease versus buy adviser: a calculation with its table, the printed pages, a document read and
// calculated, and the three charts' points.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "platform/text_format.h"

namespace {

TadvLeaseBuyTransferRec Van()
{
    TadvLeaseBuyTransferRec r;
    r.KAssetText = "Van";
    r.PriceText = 30000;
    r.PurchaseRateText = 6;
    r.PurchaseNumPmtsText = 60;
    r.OverrideEndPurchase = true;
    r.PurchaseEndValueText = 10000;
    r.LeasePmtText = 500;
    r.LeaseNumPmtsText = 60;
    r.OverrideEndLease = true;
    r.LeaseEndValueText = 10000;
    r.LeaseEndOptionPriceText = 12000;
    return r;
}

void BM_LeaseBuyCalculate(benchmark::State& state)
{
    platform::text::setCurrent(platform::text::unitedStates());
    TbufLeaseBuy b;
    b.SetInputs(Van());
    for (auto _ : state) {
        b.Calculate();
        benchmark::DoNotOptimize(b.Row(22));
    }
}
BENCHMARK(BM_LeaseBuyCalculate)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyReports(benchmark::State& state)
{
    TbufLeaseBuy b;
    b.SetInputs(Van());
    b.Calculate();
    const platform::print::MonospaceMetrics metrics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.CashFlowReport(46000, metrics));
        benchmark::DoNotOptimize(b.NarrativeReport(46000, metrics));
    }
}
BENCHMARK(BM_LeaseBuyReports)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyOpenAndCalculate(benchmark::State& state)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lease_bench_" + std::to_string(getpid()) + ".lb")).string();
    TbufLeaseBuy b;
    b.SetInputs(Van());
    b.SaveToFile(file);
    for (auto _ : state) {
        b.LoadFromFile(file);
        b.Calculate();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LeaseBuyOpenAndCalculate)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyCharts(benchmark::State& state)
{
    const TadvLeaseBuyTransferRec r = Van();
    for (auto _ : state)
        for (auto kind : {TLeaseBuyChartKind::AssetPrice, TLeaseBuyChartKind::LoanRate, TLeaseBuyChartKind::LeasePayment})
            benchmark::DoNotOptimize(LeaseBuyChart(kind, r, -24799, -30000, 4799));
}
BENCHMARK(BM_LeaseBuyCharts);

}  // namespace
