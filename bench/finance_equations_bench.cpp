// Time-value primitives and date stepping: the inner loops of every schedule.
#include <benchmark/benchmark.h>

#include "core/finance_equations.h"

namespace {

// 0.005 is the monthly rate of a 6 % loan: 100,000 over 360 months pays about 599.55.
void BM_LoanPayment(benchmark::State& state)
{
    TequFinancial fin;
    for (auto _ : state)
        benchmark::DoNotOptimize(fin.LoanPayment(360, 100000, 0.005L));
}
BENCHMARK(BM_LoanPayment);

void BM_FutureValueOfSeries(benchmark::State& state)
{
    TequFinancial fin;
    for (auto _ : state)
        benchmark::DoNotOptimize(fin.FutureValueOfSeries(360, 1, 0.005L, 100, 1000));
}
BENCHMARK(BM_FutureValueOfSeries);

// The loan above turned round: from the payment and the amount the rate has to be found, about
// 0.005 a month. The two carry opposite signs because one is paid and the other received.
void BM_RateOfSeries(benchmark::State& state)
{
    TequFinancial fin;
    for (auto _ : state)
        benchmark::DoNotOptimize(fin.RateOfSeries(360, 0, 0, 0, -599.55L, 100000));
}
BENCHMARK(BM_RateOfSeries);

void BM_RoundToDecimals(benchmark::State& state)
{
    long double value = 1234.5678L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundToDecimals(-2, value));
        // The value moves on each pass, so the rounding meets changing digits and cannot be worked
        // out once for the whole loop.
        value += 0.001L;
    }
}
BENCHMARK(BM_RoundToDecimals);

void BM_PresentValueByDates(benchmark::State& state)
{
    TequFinancial fin;
    // The 31st is a day many months lack, so monthly steps from it have to deal with shorter
    // months.
    const TDateTime start = date_math::Encode(2024, 1, 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fin.PresentValueOfSeriesByDates(360, 0, 2, start, fcDaily, fcMonthly, 0, 100, 0.06L));
}
BENCHMARK(BM_PresentValueByDates);

// A 30-year monthly schedule stepped date by date, then counted back.
void BM_MonthlyStepping(benchmark::State& state)
{
    TcalcDateMathEx dm;
    const TDateTime start = date_math::Encode(2024, 1, 31);
    // The base date is set before any stepping and is the same day the steps start from.
    dm.SetBaseDate(start);
    for (auto _ : state) {
        TDateTime date = start;
        // Each date is the start of the next step, so the 360 steps form one chain and none can be
        // skipped. They end in January 2054, and the count back covers the whole span.
        for (int k = 0; k < 360; ++k)
            date = dm.NextDate(fcMonthly, date);
        benchmark::DoNotOptimize(dm.PeriodsBetween(fcMonthly, start, date));
    }
}
BENCHMARK(BM_MonthlyStepping);

void BM_TwiceMonthlyStepping(benchmark::State& state)
{
    TcalcDateMathEx dm;
    // The rule comes from the benchmark's argument and is set before the first step. The 720 steps
    // below are 30 years at two dates a month.
    dm.TwiceMonthlyRule = static_cast<std::uint8_t>(state.range(0));
    const TDateTime start = date_math::Encode(2024, 1, 15);
    for (auto _ : state) {
        TDateTime date = start;
        for (int k = 0; k < 720; ++k)
            date = dm.NextDate(fcTwiceMonthly, date);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_TwiceMonthlyStepping)->Arg(0)->Arg(3)->Arg(13);

}  // namespace
