// The series schedule reports laid out from their templates: the longest schedule there is, the annuity
// of 1,188 deposits (some 30 pages), and the 360-deposit future value. The preview waits for this.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "calculators/series/series_reports.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "tests/calculators/series/series_examples.h"

using namespace series_examples;

namespace {

TSeriesReportContext Context(const char* file)
{
    platform::text::setCurrent(platform::text::unitedStates());
    InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
    static TAccountInfo account;
    account.FName = "Ann";
    account.LName = "Carter";
    TSeriesReportContext c;
    c.Account = &account;
    c.Preparer = "P. Reparer";
    c.TemplateFile = std::filesystem::path(TALLYRA_SOURCE_DIR) / "resources" / "reports" / file;
    return c;
}

void BM_SeriesAnnuityReport1188(benchmark::State& state)
{
    const TSeriesReportContext c = Context("Annuity_calc.FR3");
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample(500));
    b.Calculate();
    b.ShowPreparedFor = true;
    std::size_t pages = 0;
    for (auto _ : state) pages = PrintSchedule(b, c).pageCount();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_SeriesAnnuityReport1188)->Unit(benchmark::kMillisecond);

void BM_SeriesFVReport360(benchmark::State& state)
{
    const TSeriesReportContext c = Context("FV_calc.FR3");
    TbufFV b;
    b.SetTransferRec(FVExample(0, 1000, 100, 360));
    b.Calculate();
    for (auto _ : state) benchmark::DoNotOptimize(PrintSchedule(b, c).pageCount());
}
BENCHMARK(BM_SeriesFVReport360)->Unit(benchmark::kMillisecond);

}  // namespace
