// The schedule's spreadsheet export into a recorded sheet: the header block, the cash-flow data with its
// points and fees, the amortization table with its numbering and period totals, the sections' order and
// the disclosure block; and the workbook file itself opened as a zip. Loan figures from spreadsheet
// functions: PMT(8%/12, 36, -10000) = 313.36, -CUMIPMT(8%/12, 36, 10000, 1, 11, 0) = 641.04 (2026's
// interest).
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cashflow/qledger_excel_report.h"
#include "platform/office/sheet_sink.h"
#include "tests/support/civil_date.h"
#include "tests/support/point_number.h"
#include "tests/support/qledger_documents.h"
#include "tests/support/command_output.h"

using platform::office::RecordedSheet;
using ::testing::HasSubstr;

namespace {

using qledger_test::AddLine;

// The 8 % loan, calculated, with its label and any points and fees.
void EightPercentLoan(TbufQLedger& doc, double points = 0, double otherCharges = 0) {
    // The namespace prefix matters: an unqualified call would match this function through its
    // default arguments and recurse forever. The points and charges go in before
    // CalculateDocument, so the calculation sees them.
    qledger_test::EightPercentLoan(doc);
    if (points || otherCharges) {
        doc.GetLine(1)->SetNoteText("Points and Fees");
        doc.PointsPercent = points;
        doc.OtherCharges = otherCharges;
    }
    // The two leading spaces are there so that the header test can see the label trimmed.
    doc.SetLabelText("  Equipment loan");
    doc.CalculateDocument();
}

// Runs one export: the document is copied into the report, the report is begun, then written.
// Tests call it again on the same document after changing a display setting, without
// recalculating. The date is fixed, so the caller supplies no clock value.
RecordedSheet Sheet(TbufQLedger& doc) {
    TExcelReport report;
    report.CopyFrom(doc, Date(2026, 1, 5));
    report.BeginReport();
    RecordedSheet sheet;
    report.WriteWorkbook(sheet);
    return sheet;
}

// The first row (1-based) after row `after` whose cell in column holds exactly text; 0 when none.
int RowOf(const RecordedSheet& s, const std::string& text, char column = 'A', int after = 0) {
    // Cell keys are zero-based (row, column) pairs, so column 'D' is compared as 3 and a key row
    // of 6 comes back as 7. The first match is the topmost one only because the cells are walked
    // in row order. Since real rows start at 1, 0 can stand for not found.
    for (const auto& [key, value] : s.cells())
        if (key.second == column - 'A' && value == text && static_cast<int>(key.first) + 1 > after)
            return static_cast<int>(key.first) + 1;
    return 0;
}

int RowStarting(const RecordedSheet& s, const std::string& prefix) {
    // rfind with position 0 can match only at the start of the text, which makes this a prefix
    // test. It looks in column A alone and serves titles that carry more text after the fixed
    // part.
    for (const auto& [key, value] : s.cells())
        if (key.second == 0 && value.rfind(prefix, 0) == 0) return static_cast<int>(key.first) + 1;
    return 0;
}

// Builds the sheet address from its parts: 'D' and 7 give "D7".
std::string At(const RecordedSheet& s, char column, int row) { return s.at(std::string(1, column) + std::to_string(row)); }

}  // namespace

TEST(ScheduleSheet, HeaderCashFlowDataTableAndDisclosure) {
    TbufQLedger doc;
    EightPercentLoan(doc, 1, 500);
    doc.DisplayCompound = true;
    doc.IncludeDailyRate = true;
    doc.APRInfo = true;
    doc.QtrTotals = true;
    const RecordedSheet s = Sheet(doc);
    EXPECT_EQ(At(s, 'A', 1), "Equipment loan");  // trimmed, word wrap off
    EXPECT_EQ(s.wrapOf("A1"), std::optional<bool>(false));
    EXPECT_EQ(At(s, 'A', 3), "Compound Period..........  :   Monthly");
    EXPECT_EQ(At(s, 'A', 5), "Nominal Annual Rate : 8.000 %");
    EXPECT_EQ(At(s, 'A', 6), "Daily Rate: 0.02192 %");  // 8 % over 365 days
    EXPECT_EQ(s.width('B'), std::optional<double>(20));

    const int data = RowOf(s, "CASH FLOW DATA");
    // Stops here if the title is missing, because the rows below are offsets from it and would
    // otherwise point into the header block.
    ASSERT_GT(data, 0);
    EXPECT_EQ(At(s, 'B', data + 2), "Event");
    // The column headings sit two rows under the section title and the loan four rows under it.
    // With both fees present, the points come at loan + 1, the other charges at loan + 3 and the
    // payment line at loan + 4.
    const int loan = data + 4;
    EXPECT_EQ(At(s, 'B', loan), "Loan");
    EXPECT_EQ(At(s, 'D', loan), "10,000.00");
    EXPECT_EQ(At(s, 'F', loan), "");
    EXPECT_EQ(At(s, 'B', loan + 1), "    Points 1.000 %");
    EXPECT_EQ(At(s, 'D', loan + 1), "100.00");  // 1 % of 10,000
    EXPECT_EQ(At(s, 'B', loan + 3), "    Other Charges ");
    EXPECT_EQ(At(s, 'D', loan + 3), "500.00");
    EXPECT_EQ(At(s, 'E', loan + 4), "36");
    EXPECT_EQ(At(s, 'F', loan + 4), "Monthly");
    // The first payment falls on 02/01/2026, and 35 months later the 36th falls on 01/01/2029.
    EXPECT_EQ(At(s, 'G', loan + 4), "01/01/2029");

    const int table = RowStarting(s, "AMORTIZATION SCHEDULE - ");
    ASSERT_GT(table, loan + 4);
    // The search begins below the table title so that a "1" in column A higher up cannot be taken
    // for the first payment.
    const int first = RowOf(s, "1", 'A', table);
    ASSERT_GT(first, table);
    EXPECT_EQ(At(s, 'B', first), "02/01/2026");
    EXPECT_EQ(At(s, 'C', first), "313.36");
    const int year = RowOf(s, "2026 Totals: ");
    ASSERT_GT(year, first);
    // The year's interest covers the eleven payments from February to December 2026.
    EXPECT_EQ(At(s, 'D', year), "641.04");
    // Figures are numbers a spreadsheet sums, in the format the screen shows; labels stay text.
    auto number = [&](char column, int row) { return s.numberAt(std::string(1, column) + std::to_string(row)); };
    // Each entry names a cell by column and row, with the number stored there and its display
    // format. Dates are compared as day numbers.
    struct Figure { char column; int row; double value; const char* format; } figures[] = {
        {'D', loan, 10000, "###,###,##0.00"},
        {'E', loan + 4, 36, "0"},
        {'A', first, 1, "0"},
        {'B', first, Date(2026, 2, 1), "mm/dd/yyyy"},
        {'C', first, 313.36, "###,###,##0.00"},
        {'G', loan + 4, Date(2029, 1, 1), "mm/dd/yyyy"},
    };
    for (const Figure& f : figures) {
        const auto n = number(f.column, f.row);
        // Must be an ASSERT: the optional is dereferenced on the next lines.
        ASSERT_TRUE(n.has_value()) << f.column << f.row;
        EXPECT_NEAR(n->value, f.value, 0.005) << f.column << f.row;
        EXPECT_EQ(n->format, f.format) << f.column << f.row;
    }
    EXPECT_NEAR(number('D', year)->value, 641.04, 0.005);
    // The pair holds a column letter and a row number, so the int called text is a row. These
    // three cells must have no numeric value.
    for (const auto& [cell, text] : std::vector<std::pair<std::string, int>>{{"B", loan}, {"A", year}, {"A", table}})
        EXPECT_FALSE(number(cell[0], text).has_value()) << cell << text;
    // The last quarter's totals come two rows before the year's totals.
    EXPECT_EQ(At(s, 'A', year - 2), "4th Q Totals : ");
    // Looking for "36" below the title skips any such cell in the sections above. A missing grand
    // total gives row 0 and fails the comparison too.
    EXPECT_GT(RowOf(s, "Grand  Totals : "), RowOf(s, "36", 'A', table));

    // One set of disclosure figures: financed + finance charge = total of payments.
    const int apr = RowOf(s, "ANNUAL PERCENTAGE RATE");
    ASSERT_GT(apr, 0);
    // Each disclosure caption has its figure in the row directly beneath it.
    const std::string charge = At(s, 'A', RowOf(s, "FINANCE CHARGE") + 1);
    const std::string financed = At(s, 'A', RowOf(s, "Amount Financed") + 1);
    const std::string total = At(s, 'A', RowOf(s, "Total of Payments") + 1);
    EXPECT_THAT(financed, HasSubstr(": $ 9,400.00"));  // 10,000 less 100 points and 500 charges
    // Keeps only digits and the decimal point after the last dollar sign, so ": $ 9,400.00"
    // becomes 9400.00. Text with no dollar sign makes substr throw.
    auto amountOf = [](const std::string& text) {
        std::string digits;
        for (char c : text.substr(text.rfind('$'))) if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') digits += c;
        return PointNumber(digits);
    };
    EXPECT_NEAR(amountOf(financed) + amountOf(charge), amountOf(total), 0.005);
    // 36 payments of 313.36 come to 11,280.96; the dollar of tolerance leaves room for a last
    // payment that differs by some cents.
    EXPECT_NEAR(amountOf(total), 36 * 313.36, 1.0);  // the last payment takes up the rounding
}

TEST(ScheduleSheet, SectionOrderByPosition) {
    struct Case {
        int position;
        bool data, table;
        bool tableFirst;
    };
    // Position 0 puts the data before the table, 1 puts the table first, 2 leaves the data out and
    // 5 leaves both out. The disclosure block has to appear in all four cases.
    for (const Case c : {Case{0, true, true, false}, Case{1, true, true, true}, Case{2, false, true, false},
                         Case{5, false, false, false}}) {
        TbufQLedger doc;
        EightPercentLoan(doc);
        doc.CashFlowPosition = c.position;
        doc.APRInfo = true;
        const RecordedSheet s = Sheet(doc);
        const int data = RowOf(s, "CASH FLOW DATA"), table = RowStarting(s, "AMORTIZATION SCHEDULE - ");
        EXPECT_EQ(data > 0, c.data) << c.position;
        EXPECT_EQ(table > 0, c.table) << c.position;
        // Order is compared only when both sections exist, since a missing one has row 0 and would
        // seem to come first.
        if (c.data && c.table) {
            EXPECT_EQ(table < data, c.tableFirst) << c.position;
        }
        EXPECT_GT(RowOf(s, "ANNUAL PERCENTAGE RATE"), 0) << c.position;
    }
}

TEST(ScheduleSheet, WholeDollarsDailyRateAndFiscalLabels) {
    {
        TbufQLedger doc;
        doc.YearLength = 0;  // 360 days
        doc.DefaultCompounding = doc.Compounding = doc.CompoundingChoice = 6;
        doc.SetAnnualRate(8);
        doc.IncludeDailyRate = true;
        AddLine(doc, 8, Date(2007, 1, 1), 1234.56, 1);
        AddLine(doc, 9, Date(2007, 5, 1), 100, 4);
        doc.CalculateDocument();
        RecordedSheet s = Sheet(doc);
        EXPECT_GT(RowOf(s, "Daily Rate: 0.02222 %"), 0);  // 8 % over 360 days
        EXPECT_GT(RowOf(s, "1,234.56", 'D'), 0);
        EXPECT_GT(RowOf(s, "2007 Totals: "), 0);
        // Set after the calculation and picked up by the next export alone: the same 1,234.56 now
        // shows as 1,235.
        doc.WholeDollar = true;
        s = Sheet(doc);
        EXPECT_GT(RowOf(s, "1,235", 'D'), 0);
    }
    struct Case {
        int lastMonth;
        const char* label;
    };
    // A June year end: a schedule ending in August closes the first quarter with its last row, one
    // ending in June the fourth.
    for (const Case c : {Case{8, "1st Q Totals : "}, Case{6, "4th Q Totals : "}}) {
        TbufQLedger doc;
        doc.YearLength = 2;
        doc.DefaultCompounding = doc.Compounding = doc.CompoundingChoice = 6;
        doc.SetAnnualRate(8);
        // With the year closing in June, July to September is the first quarter and April to June
        // the fourth, so August and June fall in different ones.
        doc.FiscalYearEnd = 6;
        doc.QtrTotals = true;
        doc.TotalsOnly = true;
        AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
        AddLine(doc, 9, Date(2026, static_cast<unsigned>(c.lastMonth), 1), 1000, 1);
        doc.CalculateDocument();
        const RecordedSheet s = Sheet(doc);
        EXPECT_GT(RowOf(s, c.label), 0) << c.lastMonth;
        EXPECT_EQ(RowOf(s, "1", 'A', RowStarting(s, "AMORTIZATION SCHEDULE - ")), 0);  // totals only: no rows
    }
}

TEST(ScheduleSheet, NumberingPastLoansAndRateRows) {
    TbufQLedger doc;
    doc.YearLength = 2;
    doc.DefaultCompounding = doc.Compounding = doc.CompoundingChoice = 6;
    doc.SetAnnualRate(8);
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 2);
    // For this line the amount argument carries the new rate, 7.25. The compounding code 6 is what
    // the sheet later shows as "Monthly".
    AddLine(doc, 4, Date(2026, 3, 15), 7.25, 1).RateCompounding = 6;
    AddLine(doc, 9, Date(2026, 4, 1), 100, 2);
    doc.CalculateDocument();
    const RecordedSheet s = Sheet(doc);
    const int rate = RowOf(s, "Rate", 'A', RowStarting(s, "AMORTIZATION SCHEDULE - "));
    ASSERT_GT(rate, 0);
    // The payments of February 1 and March 1 take numbers 1 and 2, and the loan takes none. The
    // rate change of March 15 therefore follows number 2 directly.
    EXPECT_EQ(At(s, 'A', rate - 1), "2");
    EXPECT_EQ(At(s, 'C', rate + 1), "Rate:");
    EXPECT_EQ(At(s, 'D', rate + 1), "7.250%");
    EXPECT_EQ(At(s, 'E', rate + 1), "Compounding : ");
    EXPECT_EQ(At(s, 'F', rate + 1), "Monthly");
    EXPECT_EQ(At(s, 'A', rate + 2), "3");  // the numbering goes on past the rate change
    EXPECT_EQ(At(s, 'C', rate), "");

    doc.IncludeRateChanges = false;
    const RecordedSheet without = Sheet(doc);
    // Searches the whole of column A, so the rate change must be gone from each section, not just
    // from the table.
    EXPECT_EQ(RowOf(without, "Rate"), 0);
    const int table = RowStarting(without, "AMORTIZATION SCHEDULE - ");
    // Two empty rows where the rate change was.
    EXPECT_EQ(RowOf(without, "3", 'A', table) - RowOf(without, "2", 'A', table), 3);
}

TEST(ScheduleSheet, WorkbookFileAndTheDocumentLeftAsItWas) {
    TbufQLedger doc;
    EightPercentLoan(doc);
    doc.ReportRange = true;
    doc.ReportStartDate = Date(2026, 3, 1);
    doc.ReportEndDate = Date(2026, 5, 1);
    // Taken before the export so that the next check can show that limiting the report to a date
    // range removes no transactions from the caller's document.
    const int rows = doc.Transactions.Count();
    // The process id keeps test runs going on at the same time from writing to one another's file.
    const auto file = std::filesystem::temp_directory_path() / ("tallyra-sheet-" + std::to_string(::getpid()) + ".xlsx");
    ExportScheduleToExcel(doc, file, Date(2026, 1, 5));
    EXPECT_EQ(doc.Transactions.Count(), rows);
    ASSERT_TRUE(std::filesystem::exists(file));
    // An xlsx file is a zip archive, and unzip -p prints one member to standard output. The file's
    // existence is asserted first, so empty output is not put down to a failed export.
    const std::string listing = CommandOutput("unzip -p '" + file.string() + "' xl/sharedStrings.xml");
    if (listing.empty()) GTEST_SKIP() << "unzip is not installed";
    // The dates are day numbers now: the range shows in the sheet's number cells, and only labels are
    // shared strings.
    EXPECT_THAT(listing, HasSubstr("Loan"));
    EXPECT_THAT(listing, ::testing::Not(HasSubstr("03/01/2026")));
    const std::string sheet = CommandOutput("unzip -p '" + file.string() + "' xl/worksheets/sheet1.xml");
    // The cast drops any time of day, leaving the day number: March 1, 2026 gives 46082. The
    // surrounding tags make the match cover the whole cell value, not part of a longer number.
    auto day = [](TDateTime d) { return "<v>" + std::to_string(static_cast<long>(d)) + "</v>"; };
    EXPECT_THAT(sheet, HasSubstr(day(Date(2026, 3, 1))));
    EXPECT_THAT(sheet, HasSubstr(day(Date(2026, 5, 1))));
    // June 1 is the first payment date past the range, while both end dates, March 1 and May 1,
    // are included.
    EXPECT_THAT(sheet, ::testing::Not(HasSubstr(day(Date(2026, 6, 1)))));
    EXPECT_THAT(sheet, HasSubstr("<v>313.36</v>"));
    std::filesystem::remove(file);
}
