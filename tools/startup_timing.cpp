// The start-up timing harness; see the header for how it is switched on.
#include "tools/startup_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/widgets/window_behaviour.h"
#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/tlyra6_main.h"

namespace {

// Nanoseconds on the wall clock, the clock a launching shell can read too (date +%s%N).
long long wallNs()
{
    // A steady clock would not do: its starting point is arbitrary, so a time taken by another
    // process could not be subtracted from it.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void reportTimings(TfrmTlyraMain& mainWindow, long long launchNs, bool shownOnly)
{
    // The processor time tells apart our own work from waiting on a busy machine.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("main window shown: %.1f ms after launch (%.1f ms of processor time)\n",
                double(wallNs() - launchNs) / 1e6, double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
    // Piped output is buffered in blocks; flushing lets a reader see this line before the
    // calculators open.
    std::fflush(stdout);
    if (shownOnly)
        return;
    std::vector<double> opened;
    const auto entries = CalculatorEntries();
    for (int entry = 0; entry < int(entries.size()); ++entry) {
        // Entries without a factory are passed over before the clock starts and do not count in
        // the median.
        if (!CalculatorFactory(entry))
            continue;
        QElapsedTimer clock;
        clock.start();
        TCalculatorWindow* window = mainWindow.OpenCalculator(entry);
        QApplication::processEvents();  // shown and painted
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!window)
            continue;
        opened.push_back(ms);
        std::printf("calculator %s opened: %.1f ms\n", entries[size_t(entry)].className, ms);
        // Closing happens after the time is taken, and its events are handled here so they do not
        // run into the next calculator's measurement.
        window->close();
        QApplication::processEvents();
    }
    // back() needs at least one element. With an even count the median is the upper middle value:
    // 10, 20, 30, 40 gives index 2, so 30.
    if (!opened.empty()) {
        std::sort(opened.begin(), opened.end());
        std::printf("calculators opened: %zu, median %.1f ms, slowest %.1f ms\n", opened.size(),
                    opened[opened.size() / 2], opened.back());
    }
    std::fflush(stdout);
}

}  // namespace

namespace startup_timing {

long long launchTime()
{
    const char* timing = std::getenv("TALLYRA_TIMING");
    // Unset, empty and non-numeric values all give 0, which mark takes as timing being off.
    return timing && *timing ? std::atoll(timing) : 0;
}

void mark(long long launchNs, const char* stage)
{
    if (launchNs <= 0)
        return;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    // Seconds and nanoseconds are joined as milliseconds: 1 s and 250,000,000 ns print as 1250.0.
    std::printf("%s: %.1f ms after launch (%.1f ms of processor time)\n", stage, double(wallNs() - launchNs) / 1e6,
                double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
    std::fflush(stdout);
}

void reportAfterFirstPaint(TfrmTlyraMain& mainWindow, long long launchNs)
{
    const bool shownOnly = qEnvironmentVariableIsSet("TALLYRA_TIMING_SHOWN_ONLY");
    // The window is captured by reference and must still exist when the callback runs; the other
    // two are copied, since they are locals of this call.
    platform::ui::afterFirstPaint(&mainWindow, [&mainWindow, launchNs, shownOnly] {
        reportTimings(mainWindow, launchNs, shownOnly);
        QApplication::quit();
    });
}

}  // namespace startup_timing
