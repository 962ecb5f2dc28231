// The loan comparison and refinance windows offscreen: Calc with the Results page shown.
#include <memory>

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include "calculators/advisers_property/loan_compare_calc.h"
#include "calculators/advisers_property/refinance_calc.h"
#include "core/common_types.h"
#include "shell/ez_num_ed.h"

namespace {

template <class W>
std::unique_ptr<W> Open(std::initializer_list<std::pair<const char*, double>> inputs)
{
    static bool prepared = false;
    if (!prepared) InitCommonTypes();
    prepared = true;
    auto w = std::make_unique<W>();
    w->InitInstance(TInstanceArgs{});
    w->show();
    for (auto [name, v] : inputs) w->template findChild<TcoNumEdit*>(name)->SetNumericValue(v);
    return w;
}

void BM_LoanComparisonWindowCalc(benchmark::State& state)
{
    auto w = Open<TadvLoanComp>({{"oedPV1", 100000}, {"oedNumPmts1", 360}, {"oedRate1", 6}, {"oedPoints1", 2},
                                 {"oedPV2", 100000}, {"oedNumPmts2", 360}, {"oedRate2", 5.5}, {"oedSoldAfter", 5}});
    for (auto _ : state) {
        w->Pages().setCurrentIndex(0);
        w->btnNextClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LoanComparisonWindowCalc)->Unit(benchmark::kMillisecond);

void BM_RefinanceWindowCalc(benchmark::State& state)
{
    auto w = Open<refinance_calc::TadvRefinance>({{"oedSoldAfter", 5}, {"oedCurrentloanbalance", 200000},
                                                  {"oedPmtsRemaining", 300}, {"oedCurrentRate", 7},
                                                  {"oedNewPV", 200000}, {"oedNumPmts", 360},
                                                  {"oedPossibleRate", 5.5}});
    for (auto _ : state) {
        w->Pages().setCurrentIndex(refinance_calc::TadvRefinance::pgPossible);
        w->btnNextClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefinanceWindowCalc)->Unit(benchmark::kMillisecond);

}  // namespace
