// The lease versus buy adviser: a calculation with its table, the printed pages, a document read and
// calculated, and the three charts' points.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "platform/text_format.h"
#include "tests/calculators/advisers_property/adviser_examples.h"

namespace {

// The templates are found through the source folder fixed at build time, so the program can be
// started from any working directory but needs the source tree in place.
const std::filesystem::path kReports = std::filesystem::path(TALLYRA_SOURCE_DIR) / "resources" / "reports";

using adviser_examples::Van;

// The inputs are set once, outside the timed loop, so each pass measures a recalculation of the
// same van in the same buffer. Reading a row afterwards keeps the compiler from dropping the
// result.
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
    // The reports are prepared from this one calculation; it stays outside the loop so that the
    // time is the report's alone.
    b.Calculate();
    // Each report on its own must be prepared well inside 50 ms: template read, datasets, pagination.
    const bool narrative = state.range(0) != 0;
    for (auto _ : state) {
        if (narrative)
            benchmark::DoNotOptimize(b.PrepareNarrativeReport("Courier New", 10, kReports / "leasevsBuyNarrative.fr3"));
        else
            benchmark::DoNotOptimize(b.PrepareCashFlowReport(46000, "Courier New", 10, kReports / "leasevsbuy.fr3"));
    }
}
// Argument 0 times the cash-flow report and 1 the narrative, each reported as its own run.
BENCHMARK(BM_LeaseBuyReports)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyOpenAndCalculate(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time from sharing one file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lease_bench_" + std::to_string(getpid()) + ".lb")).string();
    TbufLeaseBuy b;
    b.SetInputs(Van());
    b.SaveToFile(file);
    for (auto _ : state) {
        b.LoadFromFile(file);
        b.Calculate();
    }
    // Every pass reads the file again, so it can go only after the loop.
    std::filesystem::remove(file);
}
BENCHMARK(BM_LeaseBuyOpenAndCalculate)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyCharts(benchmark::State& state)
{
    const TadvLeaseBuyTransferRec r = Van();
    // One pass computes all three charts, so the reported time is their sum.
    for (auto _ : state)
        for (auto kind : {TLeaseBuyChartKind::AssetPrice, TLeaseBuyChartKind::LoanRate, TLeaseBuyChartKind::LeasePayment})
            benchmark::DoNotOptimize(LeaseBuyChart(kind, r, -24799, -30000, 4799));
}
BENCHMARK(BM_LeaseBuyCharts);

}  // namespace
