// Save and load of the largest document kind (a budget) and of an IRR document with 1,000 flows.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "documents/tlyra_xml_classes.h"

namespace {

// The name is fixed within the temporary folder, so each save overwrites the file of the save
// before it.
std::string benchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

TBudgetMonths months()
{
    TBudgetMonths m(kBudgetMonthCount);
    for (auto& month : m) {
        month.Texts = {"$1,234.50", "$2,000.00", "$765.50"};
        for (int a = 0; a < kBudgetMonthAmountCount; ++a)
            month.Amounts[a] = 1234.56L + a;
    }
    return m;
}

TCashFlowList flows()
{
    TCashFlowList list;
    // Runs from 0 to 1000 inclusive, which makes 1001 entries: the first is -10000 on day 45306,
    // the last 7250 on day 75306, and the sign changes at entry 580 with an amount of 5.
    for (int i = 0; i <= 1000; ++i)
        list.emplace_back(45306.0 + 30 * i, -10000.0L + 17.25L * i, "Flow " + std::to_string(i));
    return list;
}

void BM_BudgetSave(benchmark::State& state)
{
    TTlyraFileReadWrite rw;
    TBudgetFileHeader header{"Budget", 2, 0, {}};
    auto pro = months(), act = months();
    for (auto _ : state)
        rw.SaveBudget(benchFile("bench.bdg"), header, pro, act);
}
BENCHMARK(BM_BudgetSave);

void BM_BudgetLoad(benchmark::State& state)
{
    TTlyraFileReadWrite rw;
    TBudgetFileHeader header{"Budget", 2, 0, {}};
    auto pro = months(), act = months();
    // The file is written once before the loop, so the loads have something to read and the save
    // is not timed.
    rw.SaveBudget(benchFile("bench.bdg"), header, pro, act);
    for (auto _ : state)
        benchmark::DoNotOptimize(rw.LoadBudget(benchFile("bench.bdg"), header, pro, act));
}
BENCHMARK(BM_BudgetLoad);

void BM_IrrSave1000(benchmark::State& state)
{
    TTlyraFileReadWrite rw;
    TIRRFileRec rec;
    auto list = flows();
    for (auto _ : state)
        rw.SaveIRR(benchFile("bench.irr"), rec, list);
}
BENCHMARK(BM_IrrSave1000);

void BM_IrrLoad1000(benchmark::State& state)
{
    TTlyraFileReadWrite rw;
    TIRRFileRec rec;
    rw.SaveIRR(benchFile("bench.irr"), rec, flows());
    for (auto _ : state) {
        // A new list for each iteration, so every load starts from an empty one.
        TCashFlowList list;
        benchmark::DoNotOptimize(rw.LoadIRR(benchFile("bench.irr"), rec, list));
    }
}
BENCHMARK(BM_IrrLoad1000);

}  // namespace
