// A long MACRS schedule: forty years by mid-month.
#include <string>

#include <benchmark/benchmark.h>

#include "equations/depreciation_equations.h"

namespace {

constexpr TDateTime kPlacedInService = 45306;  // 15 January 2024

void MacrsFortyYears(benchmark::State& state) {
    TequMACRSDep macrs(std::string{});
    TDepreciationRows rows;
    for (auto _ : state) {
        macrs.SetInputs(1000000, kPlacedInService, 40, 0, 100, TequMACRSDep::MethodStraightLine, TequMACRSDep::MidMonth,
                        false, false, false, false, rows);
        macrs.Calculate();
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(MacrsFortyYears);

}  // namespace
