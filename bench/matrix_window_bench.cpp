// The matrix windows offscreen: one page's Calc (270 amounts) with its grid filled, the rate sheet
// prepared, and a document opened with both tables computed and both grids filled.
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "calculators/matrices/matrix_window.h"
#include "core/common_types.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

namespace {

// Each benchmark opens its own window here, with the inputs of both tables already typed in but
// nothing calculated yet.
std::unique_ptr<TcalcLoanMatrix> Open()
{
    // The common tables are set up once per process, by whichever benchmark opens a window first.
    static bool prepared = false;
    if (!prepared) InitCommonTypes();
    prepared = true;
    auto w = std::make_unique<TcalcLoanMatrix>();
    w->InitInstance(TInstanceArgs{});
    // The edit is looked up by object name and used at once, so each name below must match a
    // TcoNumEdit of the window; findChild gives null for an unknown one.
    auto set = [&](const char* name, double v) { w->findChild<TcoNumEdit*>(name)->SetNumericValue(v); };
    set("oedPV", 10000);
    set("oedRate", 6);
    set("oedStepRate", 1);
    set("oedNumPmts", 12);
    set("oedStepNumPmts", 12);
    set("oedPmtAmt", 500);
    set("oedRate_A", 6);
    set("oedStepRate_A", 1);
    set("oedNumPmts_A", 12);
    set("oedStepNumPmts_A", 12);
    return w;
}

void BM_CalcWithGrid(benchmark::State& state)
{
    auto w = Open();
    for (auto _ : state) w->btnCalcClick();
}
BENCHMARK(BM_CalcWithGrid)->Unit(benchmark::kMillisecond);

void BM_RateSheetPrepared(benchmark::State& state)
{
    auto w = Open();
    // Calc runs once before the loop, so the timed part is only the preparation of the sheet.
    w->btnCalcClick();
    const std::string sheet = std::string(TALLYRA_SOURCE_DIR) + "/resources/reports/loan_matrix.FR3";
    for (auto _ : state) benchmark::DoNotOptimize(w->Buffer().Print(TMatrixPage::Payment, 46000, sheet));
}
BENCHMARK(BM_RateSheetPrepared)->Unit(benchmark::kMillisecond);

void BM_DocumentOpened(benchmark::State& state)
{
    auto w = Open();
    // This has to come before the save: the edits were filled in the window, while SaveToFile
    // writes what the buffer holds.
    w->btnCopyClick();  // both pages' inputs into the buffer
    w->Buffer().SaveToFile("/tmp/tallyra-matrix-bench.lmx");
    for (auto _ : state) w->Documents().OpenFile(QStringLiteral("/tmp/tallyra-matrix-bench.lmx"));
    std::filesystem::remove("/tmp/tallyra-matrix-bench.lmx");
}
BENCHMARK(BM_DocumentOpened)->Unit(benchmark::kMillisecond);

}  // namespace
