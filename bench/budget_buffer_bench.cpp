// The budget model: leaving an amount field (the month stored, totalled and shown again), the monthly report of
// a whole year of both kinds with its title page, and a document opened.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "calculators/budget/budget_buffer.h"
#include "core/common_types.h"

namespace {

// Builds the year on the first call and returns the same buffer ever after; it is never freed. The
// benchmarks share it, so what one of them changes, such as the report settings or a month's
// amounts, is there for the next.
TbufBudget& FullYear()
{
    static TbufBudget* b = [] {
        InitCommonTypes();
        auto* buffer = new TbufBudget;
        TcalcBudgetTransferRec rec;
        for (int k = 0; k < kBudgetLines; ++k)
            rec.Amounts[k] = 25 * (k + 1);
        for (bool actual : {false, true})
            for (int m = 0; m < 12; ++m) {
                // The same amounts (25, 50, 75 and so on) are set again before each of the 24
                // calculations, one for each month of each kind.
                buffer->SetAmounts(rec);
                buffer->Calculate(actual, m);
            }
        return buffer;
    }();
    return *b;
}

void BM_BudgetLeaveAmountField(benchmark::State& state)
{
    TbufBudget& b = FullYear();
    TcalcBudgetTransferRec shown;
    for (auto _ : state) {
        // The first pass stores a newly made record in month index 4; later passes store what
        // GetAmounts read back in the pass before.
        b.SetAmounts(shown);
        b.Calculate(true, 4);
        b.SelectMonth(true, 4);
        b.GetAmounts(shown);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_BudgetLeaveAmountField);

void BM_BudgetYearBothKindsWithTitlePage(benchmark::State& state)
{
    TbufBudget& b = FullYear();
    b.ReportKind = 2;
    b.ReportRange = 2;
    b.PrintTitlePage = true;
    for (auto _ : state) {
        auto doc = b.PrintBudget({});
        // Twelve months of two kinds make 24 pages, and the title page makes 25; another count
        // means that the report being timed is not the intended one.
        if (doc.pageCount != 25)
            state.SkipWithError("not 25 pages");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_BudgetYearBothKindsWithTitlePage)->Unit(benchmark::kMillisecond);

void BM_BudgetOpenDocument(benchmark::State& state)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("budget-bench-" + std::to_string(::getpid()) + ".bdg")).string();
    FullYear().SaveFile(file);
    // Loads go into a separate buffer, which leaves the shared one as it was.
    TbufBudget b;
    for (auto _ : state)
        b.LoadFile(file);
    std::filesystem::remove(file);
}
BENCHMARK(BM_BudgetOpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace
