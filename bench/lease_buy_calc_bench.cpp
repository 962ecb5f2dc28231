// The lease versus buy window offscreen: Calc of the van with the narrative and the cash-flow grid filled,
// a ".lb" document opened and calculated, and the charts dialog drawn and painted.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "calculators/advisers_property/lease_buy_calc.h"
#include "calculators/advisers_property/ls_buy_charts_form.h"
#include "core/common_types.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/ez_num_ed.h"
#include "tests/calculators/advisers_property/adviser_examples.h"

namespace {

using lease_buy_calc::TadvLeaseBuy;

using adviser_examples::Van;

std::string VanDocument()
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lease_window_bench_" + std::to_string(getpid()) + ".lb")).string();
    TbufLeaseBuy b;
    b.SetInputs(Van());
    b.SaveToFile(file);
    return file;
}

std::unique_ptr<TadvLeaseBuy> Window()
{
    static bool prepared = false;
    if (!prepared) {
        InitCommonTypes();
        platform::text::setCurrent(platform::text::unitedStates());
    }
    prepared = true;
    auto w = std::make_unique<TadvLeaseBuy>();
    w->InitInstance(TInstanceArgs{});
    w->show();
    const std::string file = VanDocument();
    w->OpenDocument(QString::fromStdString(file));
    std::filesystem::remove(file);
    return w;
}

void BM_LeaseBuyWindowCalc(benchmark::State& state)
{
    auto w = Window();
    for (auto _ : state) {
        w->ShowPage(TadvLeaseBuy::pgBusiness);
        w->btnNextClick();  // Calc: analysis, table, narrative, grid
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LeaseBuyWindowCalc)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyWindowOpenDocument(benchmark::State& state)
{
    auto w = Window();
    const std::string file = VanDocument();
    auto* price = w->findChild<TcoNumEdit*>("oedPrice");
    // The question before the open goes to a sink, answered No: the changed price is not saved.
    int questions = 0;
    platform::ui::setErrorSink([&](const QString&) { ++questions; });
    platform::ui::setAskAnswer(QMessageBox::No);
    for (auto _ : state) {
        state.PauseTiming();
        price->SetNumericValue(1);  // so that each open has something to change
        state.ResumeTiming();
        w->OpenDocument(QString::fromStdString(file));
        QApplication::processEvents();
    }
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    platform::ui::setErrorSink(nullptr);
    state.counters["questions"] = questions;
    if (price->NumericValue() != 30000 || !w->Buffer().Calculated()) state.SkipWithError("the document was not opened");
    std::filesystem::remove(file);
}
BENCHMARK(BM_LeaseBuyWindowOpenDocument)->Unit(benchmark::kMillisecond);

void BM_LeaseBuyChartsDialog(benchmark::State& state)
{
    auto w = Window();
    const TbufLeaseBuy& b = w->Buffer();
    for (auto _ : state) {
        TfrmLeaseBuyCharts charts(w.get());
        charts.Plot(b.CalculatedInputs(), b.PurchaseCost(), b.LeaseCost(), b.TotalLoanInterest());
        charts.show();
        benchmark::DoNotOptimize(charts.grab());  // the dialog and its chart painted
        charts.close();
    }
}
BENCHMARK(BM_LeaseBuyChartsDialog)->Unit(benchmark::kMillisecond);

}  // namespace
