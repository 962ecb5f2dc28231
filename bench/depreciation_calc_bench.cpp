// Calc in the classic depreciation windows with their schedule's label grid laid out: a building of
// 100,000 over 39 years (40 label triples).
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "bench/window_bench_fixture.h"
#include "calculators/depreciation_business/straight_line_calc.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"
#include "shell/tlyra6_main.h"

namespace {

void BM_DepreciationWindowCalc(benchmark::State& state, const char* className)
{
    window_bench::Settings settings;
    TfrmTlyraMain main;
    auto* w = dynamic_cast<TcalcClassicDep*>(main.OpenCalculator(CalculatorByClass(QString::fromLatin1(className))));
    if (w == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    w->findChild<QLineEdit*>("oedAsset")->setText(QStringLiteral("Building"));
    for (const auto& [name, value] : {std::pair{"oedBookValue", 100000}, std::pair{"oedSalvageValue", 0},
                                      std::pair{"oedRecoveryPeriod", 39}, std::pair{"oedBusinessUsePct", 100},
                                      std::pair{"oedAccelPct", 200}})
        if (auto* e = w->findChild<TcoNumEdit*>(name))
            e->SetNumericValue(value);
    for (auto _ : state) {
        w->btnCalcClick();
        benchmark::DoNotOptimize(w->DisplayLabels().size());
    }
    state.counters["labels"] = static_cast<double>(w->DisplayLabels().size());
    delete w;
}
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, StraightLine, "TcalcSLDep")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, SumOfYears, "TcalcSumOfYears")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DepreciationWindowCalc, DecliningBalance, "TcalcDecBal")->Unit(benchmark::kMillisecond);

}  // namespace
