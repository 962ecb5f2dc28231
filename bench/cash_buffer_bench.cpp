/*
 * Times one whole use of the cash buffer: a new buffer takes a loan row and a row of 360 payments,
 * solves the payment amount and is dropped, so no pass inherits rows from the last.
 */
#include <benchmark/benchmark.h>

#include "core/cash_buffer.h"

namespace {

// Rows -> events -> schedule -> rows for a 30-year monthly loan with the payment unknown.
void BM_BufferRoundTrip360(benchmark::State& state) {
    for (auto _ : state) {
        TCash_Buffer buffer;
        buffer.Compounding = 6;
        buffer.SetAnnualRate(6);
        auto loan = std::make_unique<TBufferInputClass>();
        loan->KindCode = 8;
        loan->Date = 45658;
        loan->Amount = 100000;
        loan->Count = 1;
        // The row is handed over to the buffer and must not be used through this pointer
        // afterwards.
        buffer.AddInputRow(std::move(loan), false);
        auto payments = std::make_unique<TBufferInputClass>();
        payments->KindCode = 9;
        payments->Date = 45689;
        payments->Count = 360;
        payments->Unknown = -1;
        payments->AmountText = kUnknownText;
        buffer.AddInputRow(std::move(payments), true);
        buffer.Calculate();
        benchmark::DoNotOptimize(buffer.SolvedAmount);
    }
}
BENCHMARK(BM_BufferRoundTrip360);

}  // namespace
