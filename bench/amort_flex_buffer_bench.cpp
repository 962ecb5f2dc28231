// The amortization buffer: a calculation, a re-amortization after an edit, the clipboard text, the
// older file format and the schedule report, on the example loan (100,000 at 6 %, 360 months).
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/legacy_records.h"
#include "platform/text_format.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// Sets the process-wide text formats and masks before the inputs go in, so each benchmark can call
// it without relying on another having run. The payment is not set here. cbxCmpPYRXfer is kept one
// above pyr: the default 5 gives 6, and the weekly case's 1 gives 2.
void Setup(TbufFlexAmort& b, int pyr = 5, int periods = 360)
{
    platform::text::setCurrent(platform::text::unitedStates());
    InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
    TcalcAmortTransferRec r;
    r.oedPVValue = 100000;
    r.oedNumPmtsValue = static_cast<std::uint16_t>(periods);
    r.oedRateValue = 6;
    r.oedOrgDateValue = D(2007, 4, 1);
    r.oedFirstPmtDateValue = D(2007, 5, 1);
    r.cbxPYRXfer = pyr;
    r.cbxPYRText = "Monthly";
    r.cbxCmpPYRXfer = pyr + 1;
    b.SetInputs(r);
}

void BM_AmortCalculate(benchmark::State& state)
{
    // The callable gives the same date on each call, so nothing the buffer takes from it changes
    // with the day of the run.
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    Setup(b);
    for (auto _ : state) {
        // The payment is put back to 0 so that each pass starts from the same inputs, whatever the
        // last calculation left in this field.
        b.Inputs.oedPmtValue = 0;
        b.Calculate();
        benchmark::DoNotOptimize(b.Inputs.oedPmtValue);
    }
}
BENCHMARK(BM_AmortCalculate)->Unit(benchmark::kMicrosecond);

void BM_AmortRecalculate(benchmark::State& state)
{
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    // Argument 0 is the 360-period monthly loan; argument 1 is 1,560 weekly periods, which is 30
    // years of 52 weeks. The label set at the end tells the two apart by their row counts.
    const bool weekly = state.range(0) != 0;
    Setup(b, weekly ? 1 : 5, weekly ? 1560 : 360);
    b.Calculate();
    b.RecalcPmtAfterZero = true;
    for (auto _ : state) {
        // Index 10 is the eleventh element, and EditedRow is set to 11 to go with it. Both are set
        // again in each pass, so each Recalculate has an edit to work from.
        b.ScheduleRows()[10]->Payment = 0;
        b.EditedRow = 11;
        b.Recalculate();
        benchmark::DoNotOptimize(b.TotalInterest);
    }
    state.SetLabel(std::to_string(b.RowCount()) + " rows");
}
BENCHMARK(BM_AmortRecalculate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AmortClipboardText(benchmark::State& state)
{
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    Setup(b);
    b.Calculate();
    // The schedule is calculated once above, so the loop times only the making of the text.
    for (auto _ : state) benchmark::DoNotOptimize(b.ClipboardText());
}
BENCHMARK(BM_AmortClipboardText)->Unit(benchmark::kMicrosecond);

void BM_AmortOlderFormatRead(benchmark::State& state)
{
    const int rows = 361;
    // The file is a block of 1,483 bytes followed by 344 bytes for each row: 1483 + 344 * 361 =
    // 125,667 bytes. The offsets below must stay in step with this size.
    platform::legacy::FixtureBytes f(1483 + 344 * rows);
    f.shortString(0, 16, "Amt").u8(17, 1).u8(18, 0);
    f.f64(1083 + 16, 100000).i16(1083 + 24, 360).f32(1083 + 28, 6).stDate(1083 + 40, D(2007, 4, 1));
    // The row count is written at 1083 + 392 = 1475, within the leading block, and must match the
    // number of rows that follow it.
    f.stDate(1083 + 44, D(2007, 5, 1)).u8(1083 + 48, 6).u8(1083 + 49, 6).u8(1083 + 57, 3).i32(1083 + 392, rows);
    // Row i has its date 4 bytes into its own record, so row 1 has it at 1483 + 344 + 4 = 1831.
    // The dates are a plain 30 days apart, not calendar months.
    for (int i = 0; i < rows; ++i) f.stDate(1483 + 344 * static_cast<std::size_t>(i) + 4, D(2007, 4, 1) + 30 * i);
    const auto file = std::filesystem::temp_directory_path() / "amort_bench_old.amo";
    {
        // The inner block closes the stream, and so flushes it, before the first LoadFile reads
        // the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.data().data()), static_cast<std::streamsize>(f.size()));
    }
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    Setup(b);
    for (auto _ : state) benchmark::DoNotOptimize(b.LoadFile(file.string()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_AmortOlderFormatRead)->Unit(benchmark::kMicrosecond);

// The older record that asks for the rate of a loan it cannot pay off: the rate search runs to its
// end before the calculation is refused.
void BM_AmortUnknownRateRefused(benchmark::State& state)
{
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    Setup(b);
    const auto file = std::filesystem::path(TALLYRA_SOURCE_DIR) / "tests" / "data" / "fuzz" / "records" /
                      "calculated-refused.amo";
    // One load ahead of the loop ends the benchmark with a message if the record cannot be opened,
    // instead of timing failed loads.
    if (!b.LoadFile(file.string())) {
        state.SkipWithError("the older record does not open");
        return;
    }
    for (auto _ : state) {
        // The record is read again so that each pass calculates from what the file holds, not from
        // what the refused calculation left behind; the reported time includes this read.
        b.LoadFile(file.string());
        try {
            // The refusal arrives as an exception and is the expected outcome, so it is swallowed
            // and the loop goes on. The cost of throwing is part of the time.
            b.Calculate();
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(BM_AmortUnknownRateRefused)->Unit(benchmark::kMillisecond);

void BM_AmortScheduleReport(benchmark::State& state)
{
    TbufFlexAmort b([] { return D(2007, 4, 1); });
    Setup(b);
    b.Calculate();
    const auto file = std::filesystem::path(TALLYRA_SOURCE_DIR) / "resources" / "reports" / "Amort_calc.FR3";
    // The schedule is already calculated, so a pass covers the report alone, made from the same
    // rows each time.
    for (auto _ : state) benchmark::DoNotOptimize(b.PrintSchedule(false, file));
}
BENCHMARK(BM_AmortScheduleReport)->Unit(benchmark::kMillisecond);

}  // namespace
