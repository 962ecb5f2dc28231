// The loan comparison and refinance models: a Calc of two 360-payment loans with the narrative, a refinance
// Calc, a printout recorded, and a document opened and calculated.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "calculators/advisers_property/adviser_common.h"
#include "calculators/advisers_property/loan_compare_buffer.h"
#include "calculators/advisers_property/refinance_buffer.h"
#include "core/common_types.h"
#include "tests/calculators/advisers_property/adviser_examples.h"

namespace {

using adviser_examples::Refinance;

// Two 360-payment loans.
TadvPointsTransferClass TwoLoans() { return adviser_examples::TwoLoans(5, 360); }

// The inputs go in once, before the loop, so each pass works out the same two loans and only
// Calculate is timed.
void BM_LoanComparisonCalc(benchmark::State& state)
{
    TbufLoanCompare b;
    b.SetTransferRec(TwoLoans());
    for (auto _ : state) b.Calculate();
}
BENCHMARK(BM_LoanComparisonCalc)->Unit(benchmark::kMillisecond);

void BM_RefinanceCalc(benchmark::State& state)
{
    TbufRefinance b;
    b.SetTransferRec(Refinance());
    // Calculate runs again on a buffer that already holds the results of the pass before; the
    // inputs are not set again in between.
    for (auto _ : state) b.Calculate();
}
BENCHMARK(BM_RefinanceCalc)->Unit(benchmark::kMillisecond);

void BM_LoanComparisonPrintoutRecorded(benchmark::State& state)
{
    TbufLoanCompare b;
    b.SetTransferRec(TwoLoans());
    // The printout shows calculated figures, so the calculation comes first and stays outside the
    // timed loop.
    b.Calculate();
    platform::print::MonospaceMetrics metrics;
    for (auto _ : state) {
        // A new writer for each pass starts an empty document; one writer kept across passes would
        // gather the items of all of them, and later passes would not be like the first.
        platform::print::PageWriter w(AdviserPageSetup(), metrics);
        b.PrintPage(w, "Courier New", 10);
        benchmark::DoNotOptimize(w.document().items.size());
    }
}
BENCHMARK(BM_LoanComparisonPrintoutRecorded)->Unit(benchmark::kMillisecond);

void BM_LoanComparisonDocumentOpenedAndCalculated(benchmark::State& state)
{
    TbufLoanCompare b;
    b.SetTransferRec(TwoLoans());
    // The process id in the name keeps two runs at the same time from writing or removing each
    // other's document.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench-" + std::to_string(getpid()) + ".lca")).string();
    b.SaveToFile(file);
    for (auto _ : state) {
        b.LoadFromFile(file);
        b.Calculate();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoanComparisonDocumentOpenedAndCalculated)->Unit(benchmark::kMillisecond);

}  // namespace
