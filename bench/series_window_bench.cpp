// The series schedule windows offscreen: opening a window, Calc of a 360-deposit future value and of the
// 1188-deposit annuity with the grid filled, Calc of 360 monthly present values with the grid filled, the
// recalculation of a 360-line schedule after one edited line, and Calc of the longest schedule the record
// holds (again, and the first in a shown window); the long Calcs each beside their peer, the buffer's
// calculation alone.
#include <algorithm>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "bench/side_by_side.h"

#include "calculators/series/annuity_calc.h"
#include "calculators/series/fv_calc.h"
#include "calculators/series/pv_series_calc.h"
#include "core/common_types.h"
#include "platform/widgets/year_tabs.h"
#include "shell/ez_num_ed.h"

namespace {

void PrepareOnce()
{
    static bool done = false;
    if (!done)
        InitCommonTypes();
    done = true;
}

template <class W>
std::unique_ptr<W> Open()
{
    PrepareOnce();
    auto w = std::make_unique<W>();
    w->InitInstance(TInstanceArgs{});
    return w;
}

void Set(QWidget& w, const char* name, double value) { w.findChild<TcoNumEdit*>(name)->SetNumericValue(value); }

template <class W>
void BM_WindowOpens(benchmark::State& state)
{
    PrepareOnce();
    for (auto _ : state) {
        auto w = Open<W>();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.get());
    }
}
BENCHMARK_TEMPLATE(BM_WindowOpens, TcalcFVSchd)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WindowOpens, TcalcAnnuity)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WindowOpens, TcalcPVSeries)->Unit(benchmark::kMillisecond);

// A future value window over 1,000 and 100 a month for `periods` months at 6 %, not yet calculated.
std::unique_ptr<TcalcFVSchd> FVWindow(int periods)
{
    auto w = Open<TcalcFVSchd>();
    Set(*w, "oedPV", 1000);
    Set(*w, "oedDeposit", 100);
    Set(*w, "oedNumPmts", periods);
    Set(*w, "oedRate", 6);
    w->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    w->findChild<QComboBox*>("cbxCmpPYR")->setCurrentIndex(6);
    return w;
}

// The peer of a window's Calc: the buffer's calculation of the same schedule alone.
template <class W>
void BufferCalculate(benchmark::State& state, std::unique_ptr<W> w)
{
    w->template findChild<QPushButton*>("btnCalc")->click();
    for (auto _ : state)
        w->Buffer().Calculate();
    state.counters["lines"] = w->Buffer().LineCount();
}

// Calculated with its grid and year tabs filled.
void FVCalc(benchmark::State& state, int periods)
{
    auto w = FVWindow(periods);
    auto* calc = w->findChild<QPushButton*>("btnCalc");
    int i = 0;
    for (auto _ : state) {
        Set(*w, "oedRate", ++i % 2 ? 6.5 : 6);  // an input change enables Calc again
        calc->click();
        QApplication::processEvents();
    }
    state.counters["lines"] = w->Buffer().LineCount();
    state.counters["rows"] = w->Grid().rowCount();
}
void BM_FVCalc360(benchmark::State& state) { FVCalc(state, 360); }
BENCHMARK(BM_FVCalc360)->Unit(benchmark::kMillisecond);
void BM_FVBufferCalculate360(benchmark::State& state) { BufferCalculate(state, FVWindow(360)); }
BENCHMARK(BM_FVBufferCalculate360)->Unit(benchmark::kMillisecond);

// The 360-deposit schedule worked out again after one edited deposit, as leaving the edited row does.
void BM_FVReCalcAfterOneEdit360(benchmark::State& state)
{
    auto w = FVWindow(360);
    w->findChild<QPushButton*>("btnCalc")->click();
    int i = 0;
    for (auto _ : state) {
        TTransactionClass* line = w->Buffer().LineAt(180);
        line->Advance = line->Payment = ++i % 2 ? 100 : 600;
        w->ReCalc();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FVReCalcAfterOneEdit360)->Unit(benchmark::kMillisecond);
// 32767 months: 2,731 year tabs.
void BM_FVCalc32767(benchmark::State& state) { FVCalc(state, 32767); }
BENCHMARK(BM_FVCalc32767)->Unit(benchmark::kMillisecond);

// The first Calc of a shown window over 32767 months: its year views (2,731 years) are built, its grid
// filled. Beside it, its peer: the buffer's calculation of the same schedule alone.
std::unique_ptr<TcalcFVSchd> FV32767()
{
    auto w = FVWindow(32767);
    w->show();
    QApplication::processEvents();
    return w;
}
void BM_FVFirstCalcShown32767(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = FV32767();
        state.ResumeTiming();
        w->findChild<QPushButton*>("btnCalc")->click();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["years"] = std::max(w->Years().count(), w->findChild<QComboBox*>("YearList")->count()) - 1;
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FVFirstCalcShown32767)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FVBufferCalculate32767(benchmark::State& state) { BufferCalculate(state, FV32767()); }
BENCHMARK(BM_FVBufferCalculate32767)->Unit(benchmark::kMillisecond);

// 100,000 and 500 deposited monthly at 6 %: 1188 deposits.
std::unique_ptr<TcalcAnnuity> Annuity1188()
{
    auto w = Open<TcalcAnnuity>();
    Set(*w, "oedPV", 100000);
    Set(*w, "oedWithdrawal", 500);
    Set(*w, "oedRate", 6);
    w->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    w->findChild<QComboBox*>("cbxCmpPYR")->setCurrentIndex(6);
    return w;
}
void BM_AnnuityCalc1188Deposits(benchmark::State& state)
{
    auto w = Annuity1188();
    auto* calc = w->findChild<QPushButton*>("btnCalc");
    int i = 0;
    for (auto _ : state) {
        Set(*w, "oedRate", ++i % 2 ? 6 : 6.5);  // an input change enables Calc again
        calc->click();
        QApplication::processEvents();
    }
    state.counters["lines"] = w->Buffer().LineCount();
    state.counters["rows"] = w->Grid().rowCount();
}
BENCHMARK(BM_AnnuityCalc1188Deposits)->Unit(benchmark::kMillisecond);
void BM_AnnuityBufferCalculate1188Deposits(benchmark::State& state) { BufferCalculate(state, Annuity1188()); }
BENCHMARK(BM_AnnuityBufferCalculate1188Deposits)->Unit(benchmark::kMillisecond);

// 1,000 a month for 360 months at 12 %, then the same after one edited amount.
std::unique_ptr<TcalcPVSeries> PV360()
{
    auto w = Open<TcalcPVSeries>();
    Set(*w, "oedCashFlowAmount", 1000);
    Set(*w, "oedNumPmts", 360);
    Set(*w, "oedRate", 12);
    w->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    w->findChild<QComboBox*>("cbxCmpPYR")->setCurrentIndex(6);
    return w;
}

void BM_PVSeriesCalc360(benchmark::State& state)
{
    auto w = PV360();
    auto* calc = w->findChild<QPushButton*>("btnCalc");
    int i = 0;
    for (auto _ : state) {
        Set(*w, "oedRate", ++i % 2 ? 12 : 11);
        calc->click();
        QApplication::processEvents();
    }
    state.counters["lines"] = w->Buffer().LineCount();
    state.counters["rows"] = w->Grid().rowCount();
}
BENCHMARK(BM_PVSeriesCalc360)->Unit(benchmark::kMillisecond);

void BM_PVSeriesReCalcAfterOneEdit360(benchmark::State& state)
{
    auto w = PV360();
    w->findChild<QPushButton*>("btnCalc")->click();
    int i = 0;
    for (auto _ : state) {
        w->Buffer().LineAt(180)->Advance = ++i % 2 ? 1000 : 1500;
        w->ReCalc();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PVSeriesReCalcAfterOneEdit360)->Unit(benchmark::kMillisecond);

// The schedule grid filled again ("All" chosen again: the cells written, the column fit) beside the
// buffer's calculation of the same schedule in another window, sampled in turn so that a load weighs on
// both alike: the ratio of their medians is what filling the grid costs beside calculating what it shows.
template <class W>
void FillBesideCalculation(benchmark::State& state, std::unique_ptr<W> shown, std::unique_ptr<W> calculated)
{
    shown->template findChild<QPushButton*>("btnCalc")->click();
    calculated->template findChild<QPushButton*>("btnCalc")->click();
    side_by_side::TCase fill{[&] { shown->SelectYearTab(0); }, 8, {}};
    side_by_side::TCase calculation{[&] { calculated->Buffer().Calculate(); }, 8, {}};
    for (auto _ : state)
        for (side_by_side::TCase* c : {&fill, &calculation})
            c->Sample();
    state.counters["rows"] = shown->Grid().rowCount() - 1;
    state.counters["fill_us"] = 1e6 * side_by_side::Median(fill.Samples);
    state.counters["calc_us"] = 1e6 * side_by_side::Median(calculation.Samples);
    state.counters["fill_x_calc"] = side_by_side::Median(fill.Samples) / side_by_side::Median(calculation.Samples);
}
void BM_FVFillBesideCalculation360(benchmark::State& state) { FillBesideCalculation(state, FVWindow(360), FVWindow(360)); }
BENCHMARK(BM_FVFillBesideCalculation360)->Iterations(51)->Unit(benchmark::kMillisecond);
void BM_AnnuityFillBesideCalculation1188(benchmark::State& state)
{
    FillBesideCalculation(state, Annuity1188(), Annuity1188());
}
BENCHMARK(BM_AnnuityFillBesideCalculation1188)->Iterations(31)->Unit(benchmark::kMillisecond);
void BM_PVSeriesFillBesideCalculation360(benchmark::State& state) { FillBesideCalculation(state, PV360(), PV360()); }
BENCHMARK(BM_PVSeriesFillBesideCalculation360)->Iterations(51)->Unit(benchmark::kMillisecond);

}  // namespace
