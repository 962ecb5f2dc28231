// Writing the office files of a long schedule: a 30-year daily sheet (10,950 rows) and a 30-year monthly
// document (360 rows).
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/office/docx_writer.h"
#include "platform/office/xlsx_sheet.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::office;

// Only builds the name, with the process id in it so that parallel runs stay apart; the caller
// removes the file.
fs::path scratchFile(const char* name)
{
    return fs::temp_directory_path() / (std::string("tallyra-bench-") + std::to_string(::getpid()) + "-" + name);
}

// Makes varied amounts that always have two decimals, because 10 + i % 90 stays between 10 and 99:
// 0 gives 100000.10 and 1 gives 99993.11.
std::string amount(int i) { return std::to_string(100000 - i * 7) + "." + std::to_string(10 + i % 90); }

void BM_XlsxSheet10950Rows(benchmark::State& state)
{
    const fs::path file = scratchFile("sheet.xlsx");
    for (auto _ : state) {
        // A new sheet in every pass, so the time covers filling the cells as well as saving, and
        // no rows pile up from the pass before.
        XlsxSheet sheet;
        const double widths[] = {8, 20, 10, 15, 10, 10, 10, 10};
        for (int c = 0; c < 8; ++c)
            sheet.columnWidth(char('A' + c), widths[c]);
        sheet.headerFooter("Smith & Jones Mortgage", "12/15/2026  3:15:00 PM  ", "Prepared by Tallyra!");
        for (int r = 1; r <= 10950; ++r) {
            const std::string row = std::to_string(r);
            sheet.text("A" + row, row);
            // The day stops at 28, so every month and day pair is a real date: row 1 gives
            // 2/2/2026 and row 12 gives 1/13/2026.
            sheet.text("B" + row, std::to_string(1 + r % 12) + "/" + std::to_string(1 + r % 28) + "/2026");
            // The column letter counts as its character code in r + c, so the six amounts of a row
            // differ. C1 is amount(1 + 67) = 99524.78, and the largest index, 11022 in H10950,
            // still gives a positive 22846.52.
            for (char c : {'C', 'D', 'E', 'F', 'G', 'H'})
                sheet.text(std::string(1, c) + row, amount(r + c));
        }
        sheet.save(file);
    }
    fs::remove(file);
}
BENCHMARK(BM_XlsxSheet10950Rows)->Unit(benchmark::kMillisecond);

void BM_Docx360Rows(benchmark::State& state)
{
    const fs::path file = scratchFile("report.docx");
    for (auto _ : state) {
        DocxWriter doc;
        doc.page(pageWidthForLayout(7), 25, 25);
        doc.header("12/15/2026  3:15:00 PM  \rSmith & Jones Mortgage", true);
        doc.footer("\rPrepared by Tallyra!");
        doc.type("\r\rAMORTIZATION SCHEDULE - Normal\r\r\r");
        std::vector<std::vector<std::string>> rows{
            {"", "Date", "Loan", "Payment", "Interest Accrued", "Interest Paid", "Principal Paid", "Interest", "Balance Due", "Total"}};
        for (int r = 1; r <= 360; ++r) {
            std::vector<std::string> row{std::to_string(r), std::to_string(1 + r % 12) + "/1/2026"};
            // Eight amounts after the number and the date make ten cells, as many as the heading
            // row has. The index r * 8 + c never repeats within the table.
            for (int c = 0; c < 8; ++c)
                row.push_back(amount(r * 8 + c));
            // The row is handed over without copying its strings; it is not used again, as the
            // next turn builds a new one.
            rows.push_back(std::move(row));
        }
        doc.table(std::move(rows), {Alignment::Right, false, 10});
        doc.save(file);
    }
    fs::remove(file);
}
BENCHMARK(BM_Docx360Rows)->Unit(benchmark::kMillisecond);

}  // namespace
