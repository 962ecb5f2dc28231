// The computed cash-flow schedule as a word-processor document (.docx): a header block (date and time in
// the page header, header and footer texts, the label, the compounding and the rates), the cash-flow data
// table, the amortization table with its quarter, year and grand totals, the rounding note and the
// disclosure block. The tables are built from the cells actually written: a suppressed row adds no row,
// and the heading has a title over every column the rows fill.
//
// The export works on its own copies of the rows and report lines: a report range filters the copy.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_report_classes.h"
#include "core/cash_schedule.h"
#include "core/globals_qledger.h"
#include "platform/office/docx_writer.h"
#include "platform/types.h"

class TWordReport : public TScheduleExportInputs {
public:
    // A new document: page width for the layout, sums and counters reset, the report range applied to
    // the export's rows.
    void BeginReport();
    // Writes every block into the document begun.
    void WriteDocument();
    const platform::office::DocxWriter& Document() const { return doc_; }

private:
    struct Sums {
        std::array<long double, 11> slot{};  // 0-5 events, 6 interest, 7 principal, 8 accrued, 9 paid, 10 principal paid
    };
    void WriteHeader();
    void WriteCashFlowData();
    void WriteAmortizationTable();
    void WriteDisclosure();
    std::vector<std::string> TableHeading() const;
    std::vector<std::string> TotalsLine(const std::string& title, Sums& sums, const TTransactionClass& t, bool grand);
    int EventCells() const;

    platform::office::DocxWriter doc_;
    Sums quarter_, year_, grand_;
};

// The document's schedule as a .docx at fileName: written whole or, on failure, not at all.
void ExportScheduleToWord(TbufQLedger& doc, const std::filesystem::path& fileName, TDateTime now);
