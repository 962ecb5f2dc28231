// The main window built and shown beside a bare Qt main window with one menu bar (the peer), and a
// calculator window opened from it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <benchmark/benchmark.h>

#include "bench/window_bench_fixture.h"
#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/tlyra6_main.h"

namespace {

void BM_MainWindowShown(benchmark::State& state)
{
    // Built before the window and kept across all iterations: its constructor points AppInfo at a
    // scratch folder and registers the calculators, and that cost stays out of the timed loop.
    window_bench::Settings settings;
    for (auto _ : state) {
        // The window is local to the loop body, so each iteration times its destruction as well as
        // its building and showing.
        TfrmTlyraMain main;
        main.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

void BM_BareMainWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow main;
        main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        main.resize(800, 600);
        main.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond);

void BM_BalloonPaymentWindowOpened(benchmark::State& state)
{
    window_bench::Settings settings;
    TfrmTlyraMain main;
    main.show();
    // Looked up once outside the loop, so that the lookup is not part of the time.
    const int entry = CalculatorByClass(QStringLiteral("TcalcBallPmt"));
    for (auto _ : state) {
        TCalculatorWindow* w = main.OpenCalculator(entry);
        QApplication::processEvents();
        if (w == nullptr) {
            state.SkipWithError("the window did not open");
            break;
        }
        // Deleted in each iteration so that open windows do not pile up; the deletion is timed
        // too.
        delete w;
    }
}
BENCHMARK(BM_BalloonPaymentWindowOpened)->Unit(benchmark::kMillisecond);

}  // namespace
