// The loan equation solving each unknown, and a full loan matrix.
#include <benchmark/benchmark.h>

#include "equations/loan_equations.h"

namespace {

constexpr TDateTime kLoanDate = 45306;  // 15 January 2024

void LoanUnknown(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    TequLoan loan;
    for (auto _ : state) {
        // The unknown is passed as 0 and the other three keep their values: kind 3, for example,
        // passes 360, a rate of 0, 599.55 and 100000. Kind 1 leaves out the 100000, kind 2 the 360
        // and kind 4 the 599.55.
        loan.CalculateOnDate(kind == 2 ? 0 : 360, 6, 365, kLoanDate, 0, false, 6, kind == 3 ? 0 : 0.06,
                             kind == 4 ? 0 : 599.55, kind == 1 ? 0 : 100000);
        benchmark::DoNotOptimize(loan.TotalInterest);
    }
}
BENCHMARK(LoanUnknown)->DenseRange(1, 4)->ArgName("unknown");

void LoanMatrix(benchmark::State& state) {
    TequLoanMatrix matrix;
    for (auto _ : state) {
        matrix.Calculate(60, 60, false, 2, kLoanDate, 0, 0, 6, 6, 0.5, 5, 0, 100000);
        benchmark::DoNotOptimize(matrix.Matrix.Count());
    }
}
BENCHMARK(LoanMatrix);

}  // namespace
