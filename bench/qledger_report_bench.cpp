// The cash-flow schedule's files and exports: a 400-line schedule file written and read; for a 30-year
// daily schedule (10,950 rows) the report model, the classic report prepared, the XML export and the
// workbook; a 30-year monthly schedule (360 rows) as a .docx.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/qledger_bench_fixture.h"
#include "cashflow/qledger_excel_report.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_schedule_report.h"
#include "cashflow/qledger_word_report.h"
#include "cashflow/qledger_xml_export.h"
#include "platform/office/xlsx_sheet.h"

namespace {

namespace fs = std::filesystem;
using qledger_bench::AddLine;
using qledger_bench::Loan;

// A folder of its own, as a documents folder would be: a save looks through its folder for the temporaries
// of killed saves, and the shared temporary folder can hold thousands of files.
fs::path Scratch(const char* name) {
    // The process id in the folder name keeps two benchmark processes running at the same time
    // from writing over, or deleting, each other's files.
    const fs::path folder = fs::temp_directory_path() / ("tallyra-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder / name;
}

// Both removals take an error code, so a file that is already gone or a folder that still holds
// another file does not throw out of a benchmark whose timing is already done.
void RemoveScratch(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file.parent_path(), ec);  // only once the folder is empty
}

// Built on the first call and then shared by the report model, classic report, XML and workbook
// benchmarks, so the calculation is paid for once and before any timed loop. It is never freed. A
// benchmark that edited it would change the input of those that run after it, so treat it as
// read-only.
TbufQLedger& Daily() {
    static TbufQLedger* doc = [] {
        auto* d = new TbufQLedger;
        // 30 years of 365 days make the 10,950 payments; leap days are not counted.
        Loan(*d, 10950, 1, 1, 0);
        d->CalculateUnknown();
        d->QtrTotals = true;
        return d;
    }();
    return *doc;
}

// The same sharing as Daily, for the .docx benchmark and both preview styles: 30 × 12 = 360
// payments.
TbufQLedger& Monthly() {
    static TbufQLedger* doc = [] {
        auto* d = new TbufQLedger;
        Loan(*d, 360, 6, 6, 0);
        d->CalculateUnknown();
        d->QtrTotals = true;
        return d;
    }();
    return *doc;
}

// A loan and 399 single payments a month apart.
void FourHundredLines(TbufQLedger& doc) {
    doc.YearLength = 2;
    doc.SetAnnualRate(6);
    AddLine(doc, 8, date_math::Encode(2026, 1, 1), 100000, 1, 6);
    // Starting at 1 leaves room for the loan line above, which makes 400 in all. The index runs on
    // through the years: i = 1 is 15 February 2026, i = 12 is 15 January 2027 and i = 399 is 15
    // April 2059. Day 15 exists in every month, so no date needs adjusting.
    for (int i = 1; i < 400; ++i)
        AddLine(doc, 9, date_math::Encode(2026 + i / 12, static_cast<unsigned>(i % 12 + 1), 15), 300, 1, 6);
}

void BM_ScheduleFileWrite400(benchmark::State& state) {
    TbufQLedger doc;
    FourHundredLines(doc);
    const fs::path file = Scratch("write.QJ1");
    TQLedgerFileReadWrite writer;
    // Each pass saves to the same path, so from the second one on the save replaces an existing
    // file.
    for (auto _ : state) doc.SaveToFile(writer, file);
    RemoveScratch(file);
}
BENCHMARK(BM_ScheduleFileWrite400)->Unit(benchmark::kMillisecond);

void BM_ScheduleFileRead400(benchmark::State& state) {
    TbufQLedger doc;
    FourHundredLines(doc);
    const fs::path file = Scratch("read.QJ1");
    TQLedgerFileReadWrite writer;
    doc.SaveToFile(writer, file);
    for (auto _ : state) {
        // A new document and reader for each pass keep lines of an earlier read out of this one;
        // building and destroying them is part of the measured time.
        TbufQLedger read;
        TXMLReadWrite reader;
        reader.LoadDocument(file, read);
        benchmark::DoNotOptimize(read.LineCount());
    }
    RemoveScratch(file);
}
BENCHMARK(BM_ScheduleFileRead400)->Unit(benchmark::kMillisecond);

void BM_ScheduleReportModel10950(benchmark::State& state) {
    TbufQLedger& doc = Daily();
    // One model serves all passes, and the rows counter is taken from what the last pass left in
    // it.
    TAmortScheduleReportClass model;
    for (auto _ : state) {
        PrepareScheduleReport(doc, model, 6, 0);
        benchmark::DoNotOptimize(model.Lines.size());
    }
    state.counters["rows"] = static_cast<double>(model.Lines.size());
}
BENCHMARK(BM_ScheduleReportModel10950)->Unit(benchmark::kMillisecond);

void BM_ScheduleReportPrepared10950(benchmark::State& state) {
    TbufQLedger& doc = Daily();
    // Loaded ahead of the loop, so reading and parsing the template stay out of the figure, which
    // covers filling the model and laying out the pages.
    auto report = platform::report::Template::load(fs::path(TALLYRA_SOURCE_DIR) / "resources" / "reports" / kClassicPreviewTemplate);
    TAmortScheduleReportClass model;
    size_t pages = 0;
    for (auto _ : state)
        pages = RunScheduleReport(report, doc, model, 6, 0, platform::text::unitedStates()).pageCount();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ScheduleReportPrepared10950)->Unit(benchmark::kMillisecond);

// The 360 monthly rows prepared through either window's template and report style.
void BM_ScheduleReportPrepared360(benchmark::State& state, const char* file, const TScheduleReportStyle* style) {
    TbufQLedger& doc = Monthly();
    auto report = platform::report::Template::load(fs::path(TALLYRA_REPORTS_DIR) / file);
    TAmortScheduleReportClass model;
    size_t pages = 0;
    for (auto _ : state)
        pages = RunScheduleReport(report, doc, model, 6, 0, platform::text::unitedStates(), *style).pageCount();
    state.counters["pages"] = static_cast<double>(pages);
}
// The second argument becomes part of the benchmark's name, so one style can be run alone by
// filtering on BM_ScheduleReportPrepared360/classic or /wizard.
BENCHMARK_CAPTURE(BM_ScheduleReportPrepared360, classic, kClassicPreviewTemplate, &kClassicReportStyle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScheduleReportPrepared360, wizard, kWizardPreviewTemplate, &kWizardReportStyle)->Unit(benchmark::kMillisecond);

void BM_ScheduleXmlExport10950(benchmark::State& state) {
    TbufQLedger& doc = Daily();
    for (auto _ : state) {
        // A new exporter for each pass, so the copy out of the document is timed together with
        // building the text.
        TXMLExport exporter;
        exporter.CopyFrom(doc);
        benchmark::DoNotOptimize(exporter.Build().size());
    }
}
BENCHMARK(BM_ScheduleXmlExport10950)->Unit(benchmark::kMillisecond);

void BM_ScheduleSheet10950(benchmark::State& state) {
    TbufQLedger& doc = Daily();
    const fs::path file = Scratch("sheet.xlsx");
    // The timing includes writing the workbook to disk, unlike the XML benchmark above, which
    // stays in memory.
    for (auto _ : state) ExportScheduleToExcel(doc, file, 0);
    RemoveScratch(file);
}
BENCHMARK(BM_ScheduleSheet10950)->Unit(benchmark::kMillisecond);

void BM_ScheduleDocx360(benchmark::State& state) {
    TbufQLedger& doc = Monthly();
    const fs::path file = Scratch("schedule.docx");
    for (auto _ : state) ExportScheduleToWord(doc, file, 0);
    RemoveScratch(file);
}
BENCHMARK(BM_ScheduleDocx360)->Unit(benchmark::kMillisecond);

}  // namespace
