// The cash-flow window offscreen: the grid refreshed over 360 lines, F9 on 360 payments with the grid
// refilled, F9 on a loan of 360 and 1,200 single lines with its grid refilled beside the document's calculation
// of the same lines alone, the schedule page of 360 rows prepared and its first page painted, the charts of a 30-year
// schedule filled and its three charts drawn; the wizard on the same front: F9 on 360 payments and a 360-line
// schedule file opened.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "cashflow/qledger_calc.h"
#include "cashflow/wizard_calc.h"
#include "core/common_types.h"
#include "platform/files.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "tests/support/qledger_documents.h"

namespace {

namespace fs = std::filesystem;

// Loan 100,000 on 1 Jan 2026 (day 46023) and 360 monthly payments at 6 %; payment Unknown, or expanded into
// 360 lines of 599.55 each.
// The common tables, and the report templates beside the program (the benchmark takes the build's).
void PrepareOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitCommonTypes();
    // A window whose report templates are missing says so in a box that would wait for a click.
    platform::ui::setErrorSink([](const QString&) {});
    const fs::path reports = platform::files::executableFolder() / "reports";
    std::error_code ec;
    if (!fs::exists(reports, ec))
        fs::create_directory_symlink(TALLYRA_REPORTS_DIR, reports, ec);
}

template <class W = TcalcQLedger>
W* LoanWindow(bool unknownPayment, bool expanded, int payments = 360, double payment = 599.55)
{
    PrepareOnce();
    auto* w = new W;
    w->InitInstance(TInstanceArgs{});
    TbufQLedger& doc = w->Document();
    while (doc.LineCount() > 0)
        doc.DeleteLine(doc.LineCount());
    qledger_test::MonthlyCompounding(doc, 6);
    const double start = 46023;
    qledger_test::AddLine(doc, 8, start, 100000, 1);
    qledger_test::AddLine(doc, 9, start + 31, payment, payments);
    if (unknownPayment) {
        TBufferInputClass& payment = *doc.GetLine(2);
        payment.Amount = 0;
        payment.AmountText = "Unknown";
        payment.Unknown = -1;
    }
    if (expanded)
        doc.ExpandLines();
    w->RefreshGrid();
    return w;
}

void BM_GridRefresh360Lines(benchmark::State& state)
{
    TcalcQLedger* w = LoanWindow(false, true);
    for (auto _ : state) {
        w->RefreshGrid();
        QApplication::processEvents();
    }
    state.counters["lines"] = w->Document().LineCount();
    delete w;
}
BENCHMARK(BM_GridRefresh360Lines)->Unit(benchmark::kMillisecond);

template <class W>
void BM_CalculateUnknownPaymentAndRefill(benchmark::State& state)
{
    W* w = LoanWindow<W>(true, false);
    for (auto _ : state) {
        w->CalculateCommand();
        state.PauseTiming();
        w->RestoreUnknownsCommand();
        state.ResumeTiming();
    }
    delete w;
}
BENCHMARK(BM_CalculateUnknownPaymentAndRefill<TcalcQLedger>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateUnknownPaymentAndRefill<TcalcWizard>)->Unit(benchmark::kMillisecond);

// F9 on the loan's single lines, the loan amount the unknown: 360 monthly payments of 599.55, or 1,200 of
// 502.00 (100,000 at 6 % over a hundred years), and the grid refilled with every line.
TcalcQLedger* UnknownLoanOfLines(int lines)
{
    TcalcQLedger* w = LoanWindow(false, true, lines, lines == 360 ? 599.55 : 502.00);
    TBufferInputClass& loan = *w->Document().GetLine(1);
    loan.Amount = 0;
    loan.AmountText = "Unknown";
    loan.Unknown = -1;
    w->RefreshGrid();
    return w;
}

void BM_CalculateUnknownLoanOfLinesAndRefill(benchmark::State& state)
{
    TcalcQLedger* w = UnknownLoanOfLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w->CalculateCommand();
        QApplication::processEvents();
        state.PauseTiming();
        w->RestoreUnknownsCommand();
        state.ResumeTiming();
    }
    state.counters["lines"] = w->Document().LineCount();
    delete w;
}
BENCHMARK(BM_CalculateUnknownLoanOfLinesAndRefill)->Arg(360)->Arg(1200)->Unit(benchmark::kMillisecond);
// Its peer: the document's calculation of the same lines alone.
void BM_DocumentCalculateUnknownLoanOfLines(benchmark::State& state)
{
    TcalcQLedger* w = UnknownLoanOfLines(static_cast<int>(state.range(0)));
    TbufQLedger& doc = w->Document();
    for (auto _ : state) {
        doc.CalculateDocument();
        state.PauseTiming();
        doc.RestoreUnknowns();
        state.ResumeTiming();
    }
    state.counters["lines"] = doc.LineCount();
    doc.CalculateDocument();
    state.counters["loan"] = doc.GetLine(1)->Amount;
    delete w;
}
BENCHMARK(BM_DocumentCalculateUnknownLoanOfLines)->Arg(360)->Arg(1200)->Unit(benchmark::kMillisecond);

// A schedule file of 360 single lines opened into the wizard, its steps and grid shown.
void BM_WizardOpens360LineFile(benchmark::State& state)
{
    TcalcQLedger* source = LoanWindow(false, true);
    const fs::path file = fs::temp_directory_path() / ("tallyra_bench_wizard_" + std::to_string(::getpid()) + ".qj1");
    source->WriteScheduleFile(file.string(), 1);
    delete source;
    auto* w = LoanWindow<TcalcWizard>(false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(w->LoadScheduleFile(QString::fromStdString(file.string())));
    state.counters["lines"] = w->Document().LineCount();
    delete w;
    fs::remove(file);
}
BENCHMARK(BM_WizardOpens360LineFile)->Unit(benchmark::kMillisecond);

template <class W>
void BM_SchedulePage360Rows(benchmark::State& state)
{
    W* w = LoanWindow<W>(false, false);
    w->CalculateCommand();
    for (auto _ : state) {
        w->ShowSchedule();
        benchmark::DoNotOptimize(w->SchedulePane()->grab());
    }
    state.counters["pages"] = w->SchedulePane()->pageCount();
    delete w;
}
BENCHMARK(BM_SchedulePage360Rows<TcalcQLedger>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulePage360Rows<TcalcWizard>)->Unit(benchmark::kMillisecond);

template <class W>
void BM_Charts30Years(benchmark::State& state)
{
    W* w = LoanWindow<W>(false, false);
    w->CalculateCommand();
    const auto charts = w->template findChildren<platform::chart::Chart*>();
    for (auto _ : state) {
        w->FillCharts();
        for (platform::chart::Chart* c : charts)
            benchmark::DoNotOptimize(c->image(QSize(840, 440)));
    }
    state.counters["charts"] = static_cast<double>(charts.size());
    delete w;
}
BENCHMARK(BM_Charts30Years<TcalcQLedger>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Charts30Years<TcalcWizard>)->Unit(benchmark::kMillisecond);

}  // namespace
