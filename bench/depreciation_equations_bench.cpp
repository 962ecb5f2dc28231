// A long MACRS schedule: forty years by mid-month.
#include <string>

#include <benchmark/benchmark.h>

#include "equations/depreciation_equations.h"

namespace {

constexpr TDateTime kPlacedInService = 45306;  // 15 January 2024

void MacrsFortyYears(benchmark::State& state) {
    // The braces in std::string{} keep this a definition of an object; with std::string() it would
    // declare a function.
    TequMACRSDep macrs(std::string{});
    TDepreciationRows rows;
    for (auto _ : state) {
        // Under the mid-month convention a January start counts 11.5 months in 2024, so the last
        // half month of the forty years falls in 2064, a 41st calendar year.
        macrs.SetInputs(1000000, kPlacedInService, 40, 0, 100, TequMACRSDep::MethodStraightLine, TequMACRSDep::MidMonth,
                        false, false, false, false, rows);
        macrs.Calculate();
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(MacrsFortyYears);

// The same pass over 39 years, for comparison with the forty above.
void BM_Macrs39YearMidMonth(benchmark::State& state)
{
    TequMACRSDep eq{std::string()};
    TDepreciationRows rows;
    for (auto _ : state) {
        eq.SetInputs(1000000, kPlacedInService, 39, 0, 100, TequMACRSDep::MethodStraightLine, TequMACRSDep::MidMonth, false,
                     false, false, false, rows);
        eq.Calculate();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Macrs39YearMidMonth);

// At 200 % over 100 years the declining-balance rate is 2 % a year, so the first full year of
// 1,000,000 comes to 20,000.
void BM_DecliningBalance100Years(benchmark::State& state)
{
    TequDecliningBalDep eq;
    TDepreciationRows rows;
    for (auto _ : state) {
        eq.SetInputs(1000000, 1000, 100, kPlacedInService, 200, rows);
        eq.Calculate();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_DecliningBalance100Years);

}  // namespace
