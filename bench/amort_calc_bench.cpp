// The amortization window on the example loan (100,000 at 6 %, 360 monthly): Calc with the grid filled
// (also over 3,600 months, and the first Calc of a new window) beside its peer, the buffer's calculation
// alone, ReCalc after a payment edit, a year-tab switch, a window opening on a 361-row Last.amo, and the charts
// dialog of that schedule created, plotted and shown.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "calculators/amortization/amort_calc.h"
#include "calculators/amortization/amort_charts_form.h"
#include "core/common_types.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/year_tabs.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"

namespace {

void Example(TcalcAmort& w, int months = 360)
{
    w.findChild<TcoNumEdit*>("oedPV")->SetNumericValue(100000);
    w.findChild<TcoNumEdit*>("oedNumPmts")->SetNumericValue(months);
    w.findChild<TcoNumEdit*>("oedRate")->SetNumericValue(6);
    w.findChild<TcoNumEdit*>("oedPmt")->SetNumericValue(0);
    w.findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2007, 4, 1));
    w.findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2007, 5, 1));
}

std::unique_ptr<TcalcAmort> Open()
{
    auto w = std::make_unique<TcalcAmort>();
    w->InitInstance({});
    return w;
}

void BM_AmortCalcWithGrid(benchmark::State& state)
{
    auto w = Open();
    for (auto _ : state) {
        Example(*w, int(state.range(0)));
        w->btnCalcClick();
    }
    state.counters["rows"] = w->Grid().rowCount();
}
BENCHMARK(BM_AmortCalcWithGrid)->Arg(360)->Arg(3600)->Unit(benchmark::kMillisecond);

// The first Calc of a new window: its year tabs (300 over 3,600 months) are built as its grid is filled.
void BM_AmortFirstCalc(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = Open();
        Example(*w, int(state.range(0)));
        state.ResumeTiming();
        w->btnCalcClick();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AmortFirstCalc)->Arg(360)->Arg(3600)->Unit(benchmark::kMillisecond);

void BM_AmortBufferCalculate(benchmark::State& state)
{
    auto w = Open();
    Example(*w, int(state.range(0)));
    w->btnCalcClick();
    for (auto _ : state)
        w->Buffer().Calculate();
    state.counters["rows"] = w->Buffer().RowCount();
}
BENCHMARK(BM_AmortBufferCalculate)->Arg(360)->Arg(3600)->Unit(benchmark::kMillisecond);

void BM_AmortReCalcAfterEdit(benchmark::State& state)
{
    auto w = Open();
    Example(*w);
    w->btnCalcClick();
    for (auto _ : state) {
        w->Buffer().RowAt(11)->Payment = 700;
        w->Buffer().EditedRow = 11;
        w->ReCalc();
    }
}
BENCHMARK(BM_AmortReCalcAfterEdit)->Unit(benchmark::kMillisecond);

void BM_AmortYearTab(benchmark::State& state)
{
    auto w = Open();
    Example(*w);
    w->btnCalcClick();
    int i = 0;
    for (auto _ : state)
        w->Years().setCurrentIndex(1 + (i++ % 30));
}
BENCHMARK(BM_AmortYearTab)->Unit(benchmark::kMillisecond);

void BM_AmortOpenOnLastAmo(benchmark::State& state)
{
    QTemporaryDir dir;
    DocumentsFolder = dir.path().toStdString();
    {
        auto w = Open();
        Example(*w);
        w->btnCalcClick();
        w->close();
    }
    for (auto _ : state) {
        auto w = Open();
        benchmark::DoNotOptimize(w->Buffer().RowCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    DocumentsFolder.clear();
}
BENCHMARK(BM_AmortOpenOnLastAmo)->Unit(benchmark::kMillisecond);

void BM_AmortChartsShown(benchmark::State& state)
{
    auto w = Open();
    Example(*w);
    w->btnCalcClick();
    for (auto _ : state) {
        TfrmCharts charts(w.get());
        charts.Plot(w->Buffer().ScheduleRows(), 12);
        charts.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(charts.ChartAt(0).pointCount(0));
    }
}
BENCHMARK(BM_AmortChartsShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitCommonTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
