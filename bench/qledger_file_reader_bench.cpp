// Opening schedule files: the largest file a schedule holds (1,613 events) beside a file of 100,000
// events, which is refused for its count. The refusal should cost no more than the largest file that
// reads; its memory shows with /usr/bin/time -v on --benchmark_filter=Refused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "bench/qledger_bench_fixture.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_file_writer.h"

namespace {

namespace fs = std::filesystem;

// A loan of one advance and 1,612 monthly payments as the writer saves it; past that, more copies of its
// last event, written one by one so that the benchmark's own memory stays out of the reader's figure.
fs::path scheduleFile(int events)
{
    const std::string stem = "tallyra_bench_" + std::to_string(::getpid());
    const fs::path full = fs::temp_directory_path() / (stem + "_full.QJ1");
    if (!fs::exists(full)) {
        TbufQLedger doc;
        qledger_bench::Loan(doc, 1, 6, 6, 599.55);
        while (doc.LineCount() < TbufQLedger::kMaxLines)
            doc.AppendLine(doc.Rows);
        TQLedgerFileReadWrite writer;
        doc.SaveToFile(writer, full);
    }
    if (events <= TbufQLedger::kMaxLines)
        return full;
    const fs::path file = fs::temp_directory_path() / (stem + "_" + std::to_string(events) + ".QJ1");
    if (fs::exists(file))
        return file;
    std::ifstream in(full, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t lastEvent = text.rfind("<Event>"), close = text.rfind("</QLedgerCfm>");
    const std::size_t lineStart = text.rfind('\n', lastEvent) + 1, end = text.find('\n', text.find("</Event>", lastEvent)) + 1;
    const std::string event = text.substr(lineStart, end - lineStart);
    std::ofstream out(file, std::ios::binary);
    out << text.substr(0, end);
    for (int i = TbufQLedger::kMaxLines; i < events; ++i)
        out << event;
    out << text.substr(close);
    return file;
}

void BM_ScheduleFileRead1613(benchmark::State& state)
{
    const fs::path file = scheduleFile(TbufQLedger::kMaxLines);
    for (auto _ : state) {
        TbufQLedger doc;
        TXMLReadWrite reader;
        reader.LoadDocument(file, doc);
        benchmark::DoNotOptimize(doc.LineCount());
    }
    fs::remove(file);
}
BENCHMARK(BM_ScheduleFileRead1613)->Unit(benchmark::kMillisecond);

void BM_ScheduleFileRefused100000(benchmark::State& state)
{
    const fs::path file = scheduleFile(100000);
    state.counters["MB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
    for (auto _ : state) {
        TbufQLedger doc;
        TXMLReadWrite reader;
        try {
            reader.LoadDocument(file, doc);
            state.SkipWithError("a file past the line limit was read");
        } catch (const EQLedgerFileError& e) {
            if (std::string_view(e.what()) != "Bad file format. (Event)")
                state.SkipWithError(e.what());
        }
    }
    fs::remove(file);
    fs::remove(scheduleFile(TbufQLedger::kMaxLines));
}
BENCHMARK(BM_ScheduleFileRefused100000)->Unit(benchmark::kMillisecond);

}  // namespace
