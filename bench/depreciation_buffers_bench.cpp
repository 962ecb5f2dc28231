// The straight-line buffer: a 40-row schedule calculated and copied as text.
#include <benchmark/benchmark.h>

#include "calculators/depreciation_business/depreciation_buffers.h"

namespace {

constexpr TDateTime kPlacedInService = 45474;  // 1 July 2024

void BM_StraightLine40RowsCalcAndText(benchmark::State& state)
{
    TbufSLDep buf;
    buf.SetData({"Building", 1000000, 0, 39, 100, kPlacedInService});
    for (auto _ : state) {
        buf.Calculate();
        benchmark::DoNotOptimize(buf.ClipboardText());
    }
}
BENCHMARK(BM_StraightLine40RowsCalcAndText);

}  // namespace
