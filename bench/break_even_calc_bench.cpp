// The break-even adviser offscreen: Next on the component costs (the calculation with the three grids of 50
// lines refilled), one amount cell's total, and a document of full lists opened; the buffer's own calculation
// and printout beside them.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "calculators/advisers_property/adviser_common.h"
#include "calculators/advisers_property/break_even_calc.h"
#include "core/common_types.h"
#include "platform/text_format.h"
#include "shell/ez_num_ed.h"

namespace {

using Window = break_even_calc::TadvBreakEven;

// Every line of every list in use: the most a calculation, a refill or a printout ever handles.
void FillLists(TbufBreakEven& b)
{
    // Works on a copy of the buffer's record and sets it back whole, so the fields other than the
    // price keep their values.
    TadvBrkEvnTransferClass r = b.TransferRec();
    r.PriceValue = 5000;
    b.SetTransferRec(r);
    for (int row = 0; row < TbufBreakEven::kRows; ++row) {
        // Each line gets a different amount. Over 50 lines the fixed costs run from 100 to 149,
        // the variable from 10 to 59 and the components from 1.0 to 5.9; the divisor is 10.0
        // because whole-number division would drop the tenths.
        b.SetAmount(blFixed, row, 100 + row);
        b.SetAmount(blVariable, row, 10 + row);
        b.SetAmount(blComponent, row, 1 + row / 10.0);
    }
}

std::unique_ptr<Window> Open()
{
    // The static flag lets InitCommonTypes run on the first call only, whichever benchmark makes
    // it.
    static bool prepared = false;
    if (!prepared) InitCommonTypes();
    prepared = true;
    platform::text::setCurrent(platform::text::unitedStates());
    auto w = std::make_unique<Window>();
    w->InitInstance(TInstanceArgs{});
    w->show();
    FillLists(w->Buffer());
    // FillLists writes to the buffer alone; the price field gets the same 5000 so that the form
    // and the buffer agree.
    w->findChild<TcoNumEdit*>("oedPrice")->SetNumericValue(5000);
    return w;
}

void BM_BreakEvenWindowCalc(benchmark::State& state)
{
    auto w = Open();
    for (auto _ : state) {
        // Goes back to the component costs first, since each pass has to press Next from that
        // page.
        w->ShowPage(Window::pgComponentCosts);
        w->btnNextClick();
        // Handles the events the click has queued, such as repaints, within the timed pass instead
        // of letting them pile up.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BreakEvenWindowCalc)->Unit(benchmark::kMillisecond);

void BM_BreakEvenAmountCellTotal(benchmark::State& state)
{
    auto w = Open();
    w->ShowPage(Window::pgFixedCosts);
    long double amount = 100;
    for (auto _ : state) {
        // The amount grows by 1 before each call, 101 in the first pass and 102 in the second, so
        // no pass enters the value already in the cell.
        w->AmountEdited(blFixed, 7, amount += 1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BreakEvenAmountCellTotal)->Unit(benchmark::kMillisecond);

void BM_BreakEvenDocumentOpen(benchmark::State& state)
{
    auto w = Open();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench-break-even-" + std::to_string(getpid()) + ".brk")).string();
    // SkipWithError does not return from the function; called ahead of the loop it keeps the loop
    // from running, and the file is still removed below.
    if (!w->Buffer().SaveToFile(path)) state.SkipWithError("the document could not be written");
    for (auto _ : state) {
        if (!w->Documents().OpenFile(QString::fromStdString(path))) state.SkipWithError("the document did not open");
        QApplication::processEvents();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_BreakEvenDocumentOpen)->Unit(benchmark::kMillisecond);

void BM_BreakEvenBufferCalculateAndPrint(benchmark::State& state)
{
    // No window is opened here, so the text formats that Open would set are set directly.
    platform::text::setCurrent(platform::text::unitedStates());
    TbufBreakEven b;
    FillLists(b);
    const platform::print::MonospaceMetrics metrics;
    for (auto _ : state) {
        b.Calculate();
        // A new writer for each pass, so that the page count is that of one printout.
        platform::print::PageWriter w(AdviserPageSetup(), metrics);
        b.PrintPage(w, "Courier New", 10);
        benchmark::DoNotOptimize(w.document().pageCount);
    }
}
BENCHMARK(BM_BreakEvenBufferCalculateAndPrint)->Unit(benchmark::kMillisecond);

}  // namespace
