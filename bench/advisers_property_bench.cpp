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

namespace {

TadvPointsTransferClass TwoLoans()
{
    TadvPointsTransferClass v;
    v.PV1Value = v.PV2Value = 100000;
    v.NumPmts1Value = v.NumPmts2Value = 360;
    v.Rate1Value = 6;
    v.Rate2Value = 5.5f;
    v.Points1Value = 2;
    v.PYR1Xfer = v.PYR2Xfer = 5;
    v.CmpPYR1Xfer = v.CmpPYR2Xfer = 6;
    v.SoldAfterValue = 5;
    return v;
}

TAdvRefinTransferClass Refinance()
{
    TAdvRefinTransferClass v;
    v.CurrentloanbalanceValue = 200000;
    v.PmtsRemainingValue = 300;
    v.CurrentRateValue = 7;
    v.CurrentPYRXfer = v.PossiblePYRXfer = 5;
    v.NewPVValue = 200000;
    v.NumPmtsValue = 360;
    v.PossibleRateValue = 5.5f;
    v.SoldAfterValue = 5;
    return v;
}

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
    for (auto _ : state) b.Calculate();
}
BENCHMARK(BM_RefinanceCalc)->Unit(benchmark::kMillisecond);

void BM_LoanComparisonPrintoutRecorded(benchmark::State& state)
{
    TbufLoanCompare b;
    b.SetTransferRec(TwoLoans());
    b.Calculate();
    platform::print::MonospaceMetrics metrics;
    for (auto _ : state) {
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
