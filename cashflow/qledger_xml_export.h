// The computed cash-flow schedule as an XML document for other programs: the rounding amount,
// compounding, rates and disclosure figures, then one AmortizationLine per schedule row with fiscal
// quarter, fiscal year and grand total lines after the row that closes each period. Written only, never
// read back; texts in the schedule files' fixed form ("." decimals, MM/dd/yyyy), amounts as whole
// ten-thousandths truncated toward zero.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cashflow/qledger_buffer.h"
#include "core/cash_schedule.h"
#include "platform/types.h"
#include "platform/xml_doc.h"

// Running sums of one period.
struct PeriodSums {
    double InterestAccrued = 0, InterestPaid = 0, PrincipalPaid = 0;
    double Loan1Amount = 0, Loan2Amount = 0, Loan3Amount = 0;
    double Payment1Amount = 0, Payment2Amount = 0, Payment3Amount = 0;
};

class TXMLExport {
public:
    // The export's own copy of the schedule rows: the report range filters this copy, never the
    // document's rows.
    TTransactionsList Rows;
    std::vector<std::uint8_t> LineCodes;  // the event code of each event line, line 1 first
    double AnnualRate = 0;                // percent
    std::uint8_t CompoundingIndex = 6;
    bool TotalsOnly = false, QtrTotals = false, YearTotals = false, GrandTotals = false;
    bool IncludeRateChanges = true;
    int FiscalYearEnd = 12;
    bool ReportRange = false;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    double TotalOfPayments = 0, FinanceCharge = 0, AmountFinanced = 0, APR = 0;  // APR in percent
    std::uint8_t ColumnLayout = 0;
    std::uint8_t FirstLineKind = 1;
    long double RoundingAmount = 0;
    std::int32_t ScheduleFileFormat = 1;
    bool RateUnknown = false;

    // Copies the settings, results, rows and event codes of a calculated document (its report lines
    // and columns are rebuilt; its schedule is left as it was).
    void CopyFrom(TbufQLedger& doc);
    // The whole document's bytes. A row whose event line is missing raises (nothing is written).
    std::string Build();
    // Build, then an atomic replace of the file: on any failure the old file (or no file) stays.
    void Export(const std::filesystem::path& fileName);

};

// The document's schedule exported to fileName.
void ExportScheduleXml(TbufQLedger& doc, const std::filesystem::path& fileName);
