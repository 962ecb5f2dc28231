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
#include "core/cash_schedule.h"
#include "core/globals_qledger.h"
#include "platform/office/sheet_sink.h"
#include "platform/types.h"

class TExcelReport {
public:
    // ---- copied from the document (CopyFrom) ----
    TTransactionsList Rows;
    std::vector<std::unique_ptr<TReportBufferInputClass>> LineCopies;
    double AnnualRate = 0, EffectiveAnnualRate = 0, PeriodicRate = 0, DailyRate = 0;  // percent
    std::uint8_t CompoundingIndex = 6;
    TEventNames UserLoanPmtStrs{}, UserDepositWithdrawStrs{};
    std::vector<std::string> CompoundingNames;
    std::string LabelText;
    bool DisplayDate = false, DisplayTime = false, DisplayLabel = false, DisplayCompound = false;
    bool TotalsOnly = false, QtrTotals = false, YearTotals = false, GrandTotals = false, APRInfo = false;
    bool CombineColumns = false, IncludeNominalRate = false, IncludeEffectiveRate = false;
    bool IncludePeriodicRate = false, IncludeDailyRate = false, IncludeRateChanges = true;
    bool ShowHeader = false, ShowFooter = false, ReportRange = false;
    int RoundingMessage = 0, CashFlowPosition = 0, FiscalYearEnd = 12;
    std::string HeaderText, FooterText;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    std::string RoundingNote;
    double TotalOfPayments = 0, FinanceCharge = 0, AmountFinanced = 0, Apr = 0;  // Apr in percent
    std::array<std::string, 6> ReportColumnTitles;
    std::string BalanceColumnTitle;
    std::uint8_t ColumnLayout = 0, ReportKind = 1;
    std::string AmountFormat = "###,###,##0.00";
    std::string DateFormat = "MM/dd/yyyy";
    std::uint8_t ComputeMethod = 0, YearLength = 2, CanadianBasis = 10, CanadianOddDays = 0;
    TDateTime Now = 0;  // the clock of the page header

    // Everything above from a calculated document; its schedule is left as it was (its report lines and
    // columns are rebuilt, its amount format kept).
    void CopyFrom(TbufQLedger& doc, TDateTime now);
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
    void PutRow(int column, int row, const std::string& value, const TTransactionClass& t);
    std::string Amount(long double value) const;
    std::string CompoundingText(bool exactDays, int code) const;
    std::string CompoundingWord() const;

    platform::office::SheetSink* sheet_ = nullptr;
    int sheetRow_ = 0;
    Sums quarter_, year_, grand_;
};

// The document's schedule as a workbook at fileName: written whole or, on failure, not at all (an older
// file of that name is left as it was).
void ExportScheduleToExcel(TbufQLedger& doc, const std::filesystem::path& fileName, TDateTime now);
