// The net worth calculator: Calc in the window with its 35 edits refilled, the statement prepared for
// printing, a document opened in the window, and an older record document read by the buffer.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <QPushButton>
#include <benchmark/benchmark.h>

#include "calculators/budget/net_worth_calc.h"
#include "core/common_types.h"
#include "platform/legacy_records.h"
#include "platform/widgets/page_printer.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

namespace {

namespace fs = std::filesystem;

// The runs' documents, in a folder of this process's own that goes when the program ends.
fs::path Folder()
{
    // A function-local static: the folder is made on the first call, later calls return the same
    // path, and the destructor removes it at normal program exit. The benchmarks therefore leave
    // their files in it without deleting them.
    static const struct TempFolder {
        fs::path path = fs::temp_directory_path() / ("tallyra-net-worth-bench-" + std::to_string(getpid()));
        TempFolder() { fs::create_directories(path); }
        ~TempFolder()
        {
            // With an error code remove_all reports a failed deletion instead of throwing; an
            // exception leaving a destructor would end the program.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

std::unique_ptr<TcalcNetWorth> Open()
{
    static bool prepared = false;
    if (!prepared)
        InitCommonTypes();
    prepared = true;
    auto w = std::make_unique<TcalcNetWorth>();
    TInstanceArgs args;
    args.restorePositions = false;
    w->InitInstance(args);
    return w;
}

// Puts one amount into every edit, chosen by the round: round 3 gives 1000.25 * 4 = 4001.00, and
// round 7 wraps back to 1000.25. Two rounds in a row always differ, so a refill really changes the
// edits. Each line's id must name an existing edit after the "oed" prefix, since the pointer is
// used unchecked.
void Fill(TcalcNetWorth& w, int round)
{
    for (const TNetWorthLine& line : NetWorthLines())
        w.findChild<TcoNumEdit*>(QStringLiteral("oed") + QString::fromLatin1(line.id))
            ->SetNumericValue(1000.25L * (round % 7 + 1));
}

void BM_NetWorthCalcWith35EditsRefilled(benchmark::State& state)
{
    auto w = Open();
    auto* calc = w->findChild<QPushButton*>("btnCalc");
    int round = 0;
    for (auto _ : state) {
        // The refill is inside the timed loop, so the result covers both setting the edits and the
        // click. The first pass is round 1, which enters 2000.50.
        Fill(*w, ++round);
        calc->click();
    }
}
BENCHMARK(BM_NetWorthCalcWith35EditsRefilled)->Unit(benchmark::kMillisecond);

void BM_NetWorthStatementPrepared(benchmark::State& state)
{
    auto w = Open();
    Fill(*w, 3);
    w->btnCalcClick();
    w->Buffer().PrintAccountInfo = true;
    platform::print::QtTextMetrics metrics;
    TNetWorthPrintSettings settings;
    // The settings hold only a pointer, so the metrics object must live until the loop has ended.
    settings.Metrics = &metrics;
    for (auto _ : state)
        benchmark::DoNotOptimize(w->Buffer().Statement(settings));
}
BENCHMARK(BM_NetWorthStatementPrepared)->Unit(benchmark::kMillisecond);

void BM_NetWorthDocumentOpenedInTheWindow(benchmark::State& state)
{
    auto w = Open();
    Fill(*w, 5);
    // Calc comes before the save so that the document is written from a buffer that has taken in
    // the edits.
    w->btnCalcClick();
    const std::string file = (Folder() / "bench.nwt").string();
    w->Buffer().SaveFile(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(w->Documents().OpenFile(QString::fromStdString(file)));
}
BENCHMARK(BM_NetWorthDocumentOpenedInTheWindow)->Unit(benchmark::kMillisecond);

void BM_NetWorthOlderDocumentRead(benchmark::State& state)
{
    // The older record is built byte by byte at fixed offsets, with a total size of 12230 bytes.
    platform::legacy::FixtureBytes f(12230);
    f.header("Net Worth", 1, 0);
    // Prompts lie 41 bytes apart: the 40 characters of a short string and its length byte. The
    // last one, number 34, starts at 19 + 41 * 34 = 1413 and so ends well before the amounts at
    // 6902 and 8230.
    for (int p = 0; p < 35; ++p)
        f.shortString(19 + 41 * static_cast<std::size_t>(p), 40, "Prompt " + std::to_string(p));
    f.f64(8230, 45000).f64(6902, 300);
    const std::string file = (Folder() / "older.nwt").string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the first LoadFile.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(f.data().data()),
                                                static_cast<std::streamsize>(f.size()));
    TbufNetWorth buffer(nullptr);
    for (auto _ : state)
        buffer.LoadFile(file);
}
BENCHMARK(BM_NetWorthOlderDocumentRead)->Unit(benchmark::kMillisecond);

}  // namespace
