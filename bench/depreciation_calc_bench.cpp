// Calc in the depreciation windows with their schedule's label grid laid out and painted, beside the
// buffer's calculation of the same schedule alone: a building of 100,000 over 39 years (40 label triples)
// in the three classic windows and the MACRS window; Calc again, and Calc after the book value changed
// (which takes the schedule off the screen).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "bench/window_bench_fixture.h"
#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/straight_line_calc.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"
#include "shell/tlyra6_main.h"

namespace {

// Opens the window through the main window by its class name and fills in the building. The result
// is null if what opened is not a depreciation window, and the callers must check for that.
TDepreciationWindow* OpenBuilding(TfrmTlyraMain& main, const char* className)
{
    auto* w = dynamic_cast<TDepreciationWindow*>(main.OpenCalculator(CalculatorByClass(QString::fromLatin1(className))));
    if (w == nullptr)
        return nullptr;
    w->findChild<QLineEdit*>("oedAsset")->setText(QStringLiteral("Building"));
    // One list serves all the windows, which do not share the same fields: a name that a window
    // lacks is not found and is passed over.
    for (const auto& [name, value] : {std::pair{"oedBookValue", 100000}, std::pair{"oedSalvageValue", 0},
                                      std::pair{"oedRecoveryPeriod", 39}, std::pair{"oedBusinessUsePct", 100},
                                      std::pair{"oedBusinessUse", 100}, std::pair{"oedAccelPct", 200}})
        if (auto* e = w->findChild<TcoNumEdit*>(name))
            e->SetNumericValue(value);
    return w;
}

// Shared body of the two window benchmarks. Opening and filling the window happen before the loop;
// each pass clicks Calc and lets the events run, so painting is part of the time.
void WindowCalc(benchmark::State& state, const char* className, bool edited)
{
    // Declared before the main window, so it is in place while that window is built and is
    // destroyed after it.
    window_bench::Settings settings;
    TfrmTlyraMain main;
    TDepreciationWindow* w = OpenBuilding(main, className);
    if (w == nullptr) {
        // After SkipWithError the function has to return before the loop, and the run is reported
        // as an error instead of a time.
        state.SkipWithError("the window did not open");
        return;
    }
    QPushButton* calc = w->findChild<QPushButton*>("btnCalc");
    auto* bookValue = w->findChild<TcoNumEdit*>("oedBookValue");
    double value = 100000;
    for (auto _ : state) {
        // The value swaps between 100,000 and 100,001, starting with 100,001, so each pass changes
        // the field while the schedule keeps practically the same size.
        if (edited)
            bookValue->SetNumericValue(value = value == 100000 ? 100001 : 100000);
        calc->click();
        QApplication::processEvents();  // the labels painted
        benchmark::DoNotOptimize(w->DisplayLabels().size());
    }
    state.counters["labels"] = static_cast<double>(w->DisplayLabels().size());
    // The calculator window is deleted while the main window still exists, since main goes only
    // when the function returns.
    delete w;
}
void BM_DepreciationWindowCalc(benchmark::State& state, const char* className) { WindowCalc(state, className, false); }
void BM_DepreciationWindowEditAndCalc(benchmark::State& state, const char* className)
{
    WindowCalc(state, className, true);
}
// The second argument becomes the run's name after the slash; the third is the class name by which
// the registry finds the window.
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, StraightLine, "TcalcSLDep")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, SumOfYears, "TcalcSumOfYears")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, DecliningBalance, "TcalcDecBal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, MACRS, "TcalcMACRS_v2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowEditAndCalc, StraightLine, "TcalcSLDep")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowEditAndCalc, MACRS, "TcalcMACRS_v2")->Unit(benchmark::kMicrosecond);

// Its peer: the window's buffer calculating the same inputs alone.
template <class W>
void BufferCalculate(benchmark::State& state, const char* className)
{
    // The same windows are opened as for the full Calc, so that the buffer works on inputs taken
    // from the same fields.
    window_bench::Settings settings;
    TfrmTlyraMain main;
    // OpenBuilding returns the common base, and the cast to W gives the window type whose Buffer
    // is called below. It also yields null when no window opened.
    auto* w = dynamic_cast<W*>(OpenBuilding(main, className));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    // This one click is outside the loop. The word template is required because the type of w
    // depends on W.
    w->template findChild<QPushButton*>("btnCalc")->click();  // the inputs taken into the buffer
    for (auto _ : state) {
        w->Buffer().Calculate();
        benchmark::DoNotOptimize(w->Buffer().Schedule().size());
    }
    state.counters["rows"] = static_cast<double>(w->Buffer().Schedule().size());
    delete w;
}
// The class name picks the window type to cast to: MACRS has its own, while the three classic
// windows share TcalcClassicDep.
void BM_DepreciationBufferCalculate(benchmark::State& state, const char* className)
{
    // Compared as strings, since comparing the char pointers would compare addresses and not text.
    if (QString::fromLatin1(className) == QLatin1String("TcalcMACRS_v2"))
        BufferCalculate<TcalcMACRS_v2>(state, className);
    else
        BufferCalculate<TcalcClassicDep>(state, className);
}
BENCHMARK_CAPTURE(BM_DepreciationBufferCalculate, StraightLine, "TcalcSLDep")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationBufferCalculate, SumOfYears, "TcalcSumOfYears")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationBufferCalculate, DecliningBalance, "TcalcDecBal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DepreciationBufferCalculate, MACRS, "TcalcMACRS_v2")->Unit(benchmark::kMicrosecond);

}  // namespace
