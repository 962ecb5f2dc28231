// The PDF of a 30-year daily schedule (10,950 rows), through the painter that printing uses.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/report_bench_fixture.h"
#include "platform/widgets/report_view.h"

namespace {

void BM_SchedulePdf(benchmark::State& state)
{
    auto t = platform::report::Template::parse(bench_report::kScheduleTemplate, "schedule.xml");
    const auto report = bench_report::prepare(t, bench_report::schedule(static_cast<size_t>(state.range(0)), 365));
    QTemporaryDir dir;
    for (auto _ : state)
        platform::report::exportPdf(report, dir.filePath("schedule.pdf"));
    state.counters["pages"] = static_cast<double>(report.pageCount());
}
BENCHMARK(BM_SchedulePdf)->Arg(10950)->Unit(benchmark::kMillisecond);

}  // namespace
