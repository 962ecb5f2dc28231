// Timings of the schedule engine on the loans users build most: solving a payment, a rate and a
// count, a long daily schedule and the APR of a finished schedule.
#include <benchmark/benchmark.h>

#include "core/cash_schedule.h"
#include "core/date_math.h"

namespace {

void Loan(TCashInputsList& list, double payment, int count, bool paymentUnknown, std::uint8_t freq = 6) {
    TCashInputClass* loan = list.AddNew();
    loan->Amount = 100000;
    loan->Date = date_math::Encode(2024, 1, 1);
    loan->Count = 1;
    loan->PmtFreq = loan->CmpFreq = freq;
    TCashInputClass* pmt = list.AddNew();
    pmt->Kind = ckPayment;
    pmt->Amount = payment;
    pmt->Date = freq == 6 ? date_math::Encode(2024, 2, 1) : date_math::Encode(2024, 1, 2);
    pmt->Count = static_cast<std::int16_t>(count);
    pmt->Unknown = paymentUnknown ? -1 : 0;
    pmt->PmtFreq = pmt->CmpFreq = freq;
}

void BM_UnknownPayment360(benchmark::State& state) {
    for (auto _ : state) {
        TCashInputsList list;
        Loan(list, 0, 360, true);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, false, 0.06, 6, 360, false);
        engine.Calculate();
        benchmark::DoNotOptimize(engine.UnknownValue);
    }
}
BENCHMARK(BM_UnknownPayment360)->Unit(benchmark::kMicrosecond);

void BM_UnknownRate360(benchmark::State& state) {
    for (auto _ : state) {
        TCashInputsList list;
        Loan(list, 599.55, 360, false);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, true, 0, 6, 360, false);
        engine.Calculate();
        benchmark::DoNotOptimize(engine.AnnualRate);
    }
}
BENCHMARK(BM_UnknownRate360)->Unit(benchmark::kMicrosecond);

void BM_UnknownCount360(benchmark::State& state) {
    for (auto _ : state) {
        TCashInputsList list;
        Loan(list, 599.55, -1, true);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, false, 0.06, 6, 360, false);
        engine.Calculate();
        benchmark::DoNotOptimize(engine.TotalPeriods);
    }
}
BENCHMARK(BM_UnknownCount360)->Unit(benchmark::kMicrosecond);

// 30 years of daily payments: 10,950 rows.
void BM_DailySchedule30Years(benchmark::State& state) {
    for (auto _ : state) {
        TCashInputsList list;
        Loan(list, 0, 10950, true, 1);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, false, 0.06, 1, 365, false);
        engine.YearLength = 365;
        engine.Calculate();
        benchmark::DoNotOptimize(engine.UnknownValue);
    }
}
BENCHMARK(BM_DailySchedule30Years)->Unit(benchmark::kMillisecond);

void BM_APR360(benchmark::State& state) {
    TCashInputsList list;
    Loan(list, 0, 360, true);
    TCash_Schedule_Normal engine;
    engine.Setup(&list, false, 0.06, 6, 360, false);
    engine.Calculate();
    for (auto _ : state) benchmark::DoNotOptimize(engine.ComputeAPR(0.06));
}
BENCHMARK(BM_APR360)->Unit(benchmark::kMicrosecond);

}  // namespace
