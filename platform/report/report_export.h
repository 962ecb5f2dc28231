// Exports of a prepared report that need no painter. Text, CSV, HTML and spreadsheet exports group the
// text items of each page into lines by their top and order each line by left. Each export writes a
// temporary file beside the target and renames it, so a failure leaves no half-written file; it raises
// EReportError (kExport) saying why.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/report/prepared_report.h"

namespace platform::office {
class SheetSink;
}

namespace platform::report {

// The texts of a page in reading order: one row per line, each cell the text of one item.
std::vector<std::vector<std::string>> pageRows(const PreparedPage& page);

// Plain text: each line's cells placed at their columns (one character per 7.2 units, a 10-point
// monospace), pages separated by a form feed.
std::string textOf(const PreparedReport& report);
void exportText(const PreparedReport& report, const std::filesystem::path& file);
// One record per line, every cell quoted, CR LF line ends; pages follow one another.
void exportCsv(const PreparedReport& report, const std::filesystem::path& file);
// One table per page.
void exportHtml(const PreparedReport& report, const std::filesystem::path& file);
// Every item with its page, kind, position, size and text.
void exportXml(const PreparedReport& report, const std::filesystem::path& file);
// Lines of positioned text, a page break between pages.
void exportRtf(const PreparedReport& report, const std::filesystem::path& file);
// One worksheet; each line a row. The columns are the table's (the lines with the most items); the other
// lines' items take the column at or before their left. A text that is wholly an amount, a percentage or a
// count in the session's format settings is a number cell with a format of its decimals ("#,##0.00",
// "0.00%", "0"); every other text a text cell (never a formula).
void writeSheet(const PreparedReport& report, office::SheetSink& sheet);
void exportXlsx(const PreparedReport& report, const std::filesystem::path& file);

// The exports above by the extension (lower case, without the dot) a user names their file with.
struct ReportExport {
    const char* extension;
    void (*write)(const PreparedReport& report, const std::filesystem::path& file);
};
std::span<const ReportExport> reportExports();

}  // namespace platform::report
