// Timings of the schedule engine on the loans users build most: solving a payment, a rate and a
// count, a long daily schedule and the APR of a finished schedule, and the engine's rows against a
// plain loop over the same loan.
#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/cash_schedule.h"
#include "core/date_math.h"
#include "platform/calendar.h"
#include "bench/side_by_side.h"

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

// 30 years of monthly payments, and the longest schedule a count can ask for: 32,767 payments.
void BM_UnknownPayment(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TCashInputsList list;
        Loan(list, 0, count, true);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, false, 0.06, 6, 360, false);
        engine.Calculate();
        benchmark::DoNotOptimize(engine.UnknownValue);
    }
}
BENCHMARK(BM_UnknownPayment)->Arg(360)->Arg(32767)->Unit(benchmark::kMicrosecond);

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


// ---- the engine against a plain loop over the same loan ----
//
// A schedule row's cost, as a multiple of the least a row can cost: a loop written here that makes the
// same rounded rows (interest to the cent, the last payment closing the balance) into a vector of a small
// row struct. Both are timed in one run, interleaved sample by sample so that a load on the machine
// weighs on both alike; the ratios of the medians of thread CPU time are reported as counters.
struct TPlainRow {
    TDateTime Date;
    double Payment, Interest, Principal, Balance;
};

double Cents(double v) { return std::round(v * 100) / 100; }

// The 100,000 at 6 % monthly from 1 January 2024: the payment given, or solved from PMT and rounded to the
// cent first.
void PlainLoop(std::vector<TPlainRow>& rows, int count, double payment, bool solve) {
    const double i = 0.06 / 12;
    if (solve) payment = Cents(100000 * i / (1 - std::pow(1 + i, -count)));
    rows.clear();
    rows.reserve(static_cast<std::size_t>(count) + 1);
    auto monthStart = [](int months) {
        return static_cast<TDateTime>(platform::calendar::daysFromCivil(2024 + months / 12, months % 12 + 1, 1) -
                                      platform::calendar::kUnixEpochDay);
    };
    rows.push_back({monthStart(0), 0, 0, 0, 100000});
    double balance = 100000;
    for (int k = 1; k <= count; ++k) {
        const double interest = Cents(balance * i);
        const double pay = k == count ? balance + interest : payment;  // the last payment closes the balance
        balance = Cents(balance + interest - pay);
        rows.push_back({monthStart(k), pay, interest, pay - interest, balance});
    }
}

// The engine's rows of the same loans: Setup and Solve, as a window's Calc starts them.
long double EngineSchedule(int count, double payment, bool unknown, std::uint8_t freq = 6) {
    TCashInputsList list;
    Loan(list, payment, count, unknown, freq);
    TCash_Schedule_Normal engine;
    engine.Setup(&list, false, 0.06, freq, freq == 6 ? 360 : 365, false);
    if (freq != 6) engine.YearLength = 365;
    engine.Solve();
    return engine.TotalInterest;
}

using side_by_side::Median;
using side_by_side::TCase;

void BM_EngineAgainstPlainLoop(benchmark::State& state) {
    std::vector<TPlainRow> rows;
    // The loop and the engine agree on the figures before their times are compared.
    PlainLoop(rows, 360, 0, true);
    double loopInterest = 0;
    for (const TPlainRow& r : rows) loopInterest += r.Interest;
    const auto near = [](long double a, long double b) { return std::fabs(a - b) < 1e-6L; };
    if (!near(rows[1].Payment, 599.55L) || !near(rows.back().Payment, 600.00L) || !near(loopInterest, 115838.45L) ||
        !near(EngineSchedule(360, 0, true), loopInterest) || !near(EngineSchedule(360, 599.55, false), loopInterest)) {
        state.SkipWithError("the plain loop and the engine disagree on the 360-payment loan");
        return;
    }
    TCase loopGiven{[&] { PlainLoop(rows, 360, 599.55, false); benchmark::DoNotOptimize(rows.data()); }, 64, {}};
    TCase loopSolved{[&] { PlainLoop(rows, 360, 0, true); benchmark::DoNotOptimize(rows.data()); }, 64, {}};
    TCase given{[] { benchmark::DoNotOptimize(EngineSchedule(360, 599.55, false)); }, 16, {}};
    TCase unknown{[] { benchmark::DoNotOptimize(EngineSchedule(360, 0, true)); }, 16, {}};
    TCase monthly3600{[] { benchmark::DoNotOptimize(EngineSchedule(3600, 0, true)); }, 2, {}};
    TCase daily3600{[] { benchmark::DoNotOptimize(EngineSchedule(3600, 0, true, 1)); }, 2, {}};
    TCase daily10950{[] { benchmark::DoNotOptimize(EngineSchedule(10950, 0, true, 1)); }, 1, {}};
    for (auto _ : state)
        for (TCase* c : {&loopGiven, &loopSolved, &given, &unknown, &monthly3600, &daily3600, &daily10950}) c->Sample();
    const double unknown360 = Median(unknown.Samples), d3600 = Median(daily3600.Samples);
    state.counters["loop_us"] = 1e6 * Median(loopGiven.Samples);
    state.counters["given_us"] = 1e6 * Median(given.Samples);
    state.counters["unknown_us"] = 1e6 * unknown360;
    state.counters["monthly3600_us"] = 1e6 * Median(monthly3600.Samples);
    state.counters["daily3600_us"] = 1e6 * d3600;
    state.counters["daily10950_us"] = 1e6 * Median(daily10950.Samples);
    // Goals: at most 3 and 3.5 times the loop; ten times the rows in at most 10.5 times the time.
    state.counters["given_x_loop"] = Median(given.Samples) / Median(loopGiven.Samples);
    state.counters["unknown_x_loop"] = unknown360 / Median(loopSolved.Samples);
    state.counters["3600_x_360"] = Median(monthly3600.Samples) / unknown360;
    state.counters["daily3600_x_360"] = d3600 / unknown360;
    state.counters["daily10950_x_3600"] = Median(daily10950.Samples) / d3600;
}
BENCHMARK(BM_EngineAgainstPlainLoop)->Iterations(101)->Unit(benchmark::kMillisecond);

}  // namespace
