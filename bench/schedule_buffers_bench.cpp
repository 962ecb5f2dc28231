// The series buffers: a 360-deposit future value, the 1,188-deposit annuity, a recalculation after one
// edit of a 360-line schedule, and the schedule clipboard text.
#include <benchmark/benchmark.h>

#include "calculators/series/schedule_buffers.h"
#include "core/common_classes.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "tests/calculators/series/series_examples.h"

using namespace series_examples;

namespace {


// Measures the series buffers without a window. SetupFV sets the process-wide text format and date
// masks before it loads the record, and gives tax and inflation rates besides the deposits. The
// recalculation and clipboard benchmarks also need one Calculate ahead of their loops, since they
// work on the lines it produces. The annuity benchmark loads its own record instead.
void SetupFV(TbufFV& b)
{
    platform::text::setCurrent(platform::text::unitedStates());
    InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
    auto r = FVExample(0, 1000, 100, 360);
    r.oedMarginalTaxRateValue = 25;
    r.oedInflationRateValue = 3;
    b.SetTransferRec(r);
}

void BM_SeriesFVCalculate360(benchmark::State& state)
{
    TbufFV b;
    SetupFV(b);
    for (auto _ : state)
        b.Calculate();
}
BENCHMARK(BM_SeriesFVCalculate360)->Unit(benchmark::kMicrosecond);

void BM_SeriesFVRecalculateAfterEdit360(benchmark::State& state)
{
    TbufFV b;
    SetupFV(b);
    b.Calculate();
    for (auto _ : state) {
        // The same 250 is written on every pass, so only the first one changes the line; later
        // passes time a recalculation over unchanged amounts.
        b.LineAt(100)->Advance = 250;
        b.Recalculate();
    }
}
BENCHMARK(BM_SeriesFVRecalculateAfterEdit360)->Unit(benchmark::kMicrosecond);

void BM_SeriesAnnuityDeposits1188(benchmark::State& state)
{
    TbufAnnuity b;
    b.SetTransferRec(AnnuityExample(500, 3));
    for (auto _ : state)
        b.Calculate();
}
BENCHMARK(BM_SeriesAnnuityDeposits1188)->Unit(benchmark::kMicrosecond);

void BM_SeriesFVScheduleCopy360(benchmark::State& state)
{
    TbufFV b;
    SetupFV(b);
    b.Calculate();
    const TAccountInfo account;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.ScheduleCopyText(account, "Preparer"));
}
BENCHMARK(BM_SeriesFVScheduleCopy360)->Unit(benchmark::kMicrosecond);

}  // namespace
