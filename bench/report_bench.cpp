// Preparing schedule reports: 30 years monthly (360 rows, about 8 pages) and 30 years daily (10,950 rows).
#include <benchmark/benchmark.h>

#include "bench/report_bench_fixture.h"

namespace {

// Times the layout of a schedule at four lengths, with the template parsed and the rows built
// before the loop. More than 1,000 rows count as daily, so 3,600 rows span 10 calendar years and
// 32,767 span 90.
void BM_PrepareSchedule(benchmark::State& state)
{
    auto t = platform::report::Template::parse(bench_report::kScheduleTemplate, "schedule.xml");
    const auto rows = static_cast<size_t>(state.range(0));
    const int perYear = rows > 1000 ? 365 : 12;
    const auto dataset = bench_report::schedule(rows, perYear);
    size_t pages = 0;
    for (auto _ : state) {
        auto r = bench_report::prepare(t, dataset);
        pages = r.pageCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PrepareSchedule)->Arg(360)->Arg(3600)->Arg(10950)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
