// The computed cash-flow schedule as one spreadsheet sheet: the header block (label, compounding, rate
// lines), the cash-flow data with points-and-fees and special-series rows, the amortization table with its
// quarter, year and grand totals, and the disclosure block. Every value is a text formatted here; the
// sheet is written in one go into a SheetSink, and the export saves it as a workbook whole or not at all.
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
#include "platform/office/sheet_sink.h"
#include "platform/types.h"

class TExcelReport : public TScheduleExportInputs {
public:
    // Resets the sums and applies the report range to the export's rows.
    void BeginReport();
    // Writes the whole sheet.
    void WriteWorkbook(platform::office::SheetSink& sheet);

private:
    struct Sums {
        std::array<long double, 6> events{};
        long double interest = 0, principal = 0, accrued = 0, paid = 0, principalPaid = 0;
    };
    void WriteHeaderBlock();
    void WriteCashFlowData();
    void WriteAmortizationTitles();
    void WriteAmortizationTable();
    void WriteTotalRow(int r, const std::string& label, Sums& sums, const TTransactionClass& t);
    void WriteDisclosure();
    void Put(int column, int row, const std::string& value);  // column 0 = A
    // Number cells, shown as the screen shows them: amounts in the amount format, whole counts, dates in
    // the date format and rates in percent.
    void PutNumber(int column, int row, double value, const std::string& format, const std::string& shown);
    void PutAmount(int column, int row, long double value);
    void PutCount(int column, int row, long long count);
    void PutDate(int column, int row, TDateTime date);
    // A schedule row's cells, left out with the row (totals only, or a rate change not included).
    bool RowShown(const TTransactionClass& t) const;
    void PutRow(int column, int row, const std::string& value, const TTransactionClass& t);
    void PutRowAmount(int column, int row, long double value, const TTransactionClass& t);

    platform::office::SheetSink* sheet_ = nullptr;
    int sheetRow_ = 0;
    Sums quarter_, year_, grand_;
};

// The document's schedule as a workbook at fileName: written whole or, on failure, not at all (an older
// file of that name is left as it was).
void ExportScheduleToExcel(TbufQLedger& doc, const std::filesystem::path& fileName, TDateTime now);
