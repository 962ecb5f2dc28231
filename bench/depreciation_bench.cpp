// Depreciation schedules: a 39-year mid-month MACRS schedule, a century of declining balance, and the
// buffers' clipboard text of a 40-row schedule.
#include <benchmark/benchmark.h>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "equations/depreciation_equations.h"

namespace {

// 10 January 2024.
constexpr TDateTime kPlaced = 45301;

void BM_Macrs39YearMidMonth(benchmark::State& state)
{
    // The outer braces matter: with parentheses around std::string() this line would declare a
    // function instead of an object.
    TequMACRSDep eq{std::string()};
    TDepreciationRows rows;
    for (auto _ : state) {
        // The inputs are set again on each pass and handed the same rows, so the list's storage
        // can be reused from one schedule to the next.
        eq.SetInputs(1000000, kPlaced, 39, 0, 100, TequMACRSDep::MethodStraightLine, TequMACRSDep::MidMonth, false,
                     false, false, false, rows);
        eq.Calculate();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Macrs39YearMidMonth);

void BM_DecliningBalance100Years(benchmark::State& state)
{
    TequDecliningBalDep eq;
    TDepreciationRows rows;
    for (auto _ : state) {
        eq.SetInputs(1000000, 1000, 100, kPlaced, 200, rows);
        eq.Calculate();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_DecliningBalance100Years);

void BM_StraightLine40RowsCalcAndText(benchmark::State& state)
{
    TbufSLDep buf;
    // 180 days after 10 January is 8 July 2024. A start in mid-year spreads the 39 years over 40
    // calendar years, 2024 to 2063.
    buf.SetData({"Building", 1000000, 0, 39, 100, kPlaced + 180});
    for (auto _ : state) {
        buf.Calculate();
        benchmark::DoNotOptimize(buf.ClipboardText());
    }
}
BENCHMARK(BM_StraightLine40RowsCalcAndText);

}  // namespace
