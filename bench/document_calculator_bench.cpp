// Opening a document window from construction to shown: the rental income window beside the IRR window,
// both on the document calculator base, in one run; the IRR window's 48 dated rows are what it builds beyond
// the base's start.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "calculators/advisers_property/rental_calc.h"
#include "calculators/investment/irr_calc.h"
#include "core/common_types.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace {

// United States formats and a settings file of the run's own, which the windows' start reads.
void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    platform::text::setCurrent(platform::text::unitedStates());
    InitCommonTypes();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tallyra-open-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Data");
    AppDataPath = folder;
    DocumentsFolder = folder / "Data";
    AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
}

template <class W>
void OpenWindow(benchmark::State& state)
{
    Prepare();
    TInstanceArgs args;
    args.restorePositions = false;
    for (auto _ : state) {
        auto w = std::make_unique<W>();
        w->InitInstance(args);
        QApplication::processEvents();
        state.PauseTiming();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_RentalWindowOpen(benchmark::State& state) { OpenWindow<rental_calc::TcalcRentalAnalysis>(state); }
BENCHMARK(BM_RentalWindowOpen)->Unit(benchmark::kMillisecond);

void BM_IrrWindowOpen(benchmark::State& state) { OpenWindow<TcalcIRR>(state); }
BENCHMARK(BM_IrrWindowOpen)->Unit(benchmark::kMillisecond);

}  // namespace
