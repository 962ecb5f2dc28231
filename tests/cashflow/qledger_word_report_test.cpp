// The schedule's word-processor export: the typed header block, the cash-flow data and amortization
// tables as the cells written, the period totals, the disclosure block, the page width by layout, and the
// .docx file opened as a zip. PMT(8%/12, 36, -10000) = 313.36; -CUMIPMT(8%/12, 36, 10000, 1, 11, 0) =
// 641.04, the interest of 2026.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cashflow/qledger_word_report.h"
#include "tests/support/civil_date.h"
#include "tests/support/qledger_documents.h"

using platform::office::DocxWriter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using qledger_test::AddLine;

// The year length is a code, not a number of days: 0 selects the 360-day year that the daily-rate
// test divides by.
void Start(TbufQLedger& doc, int yearLength = 2) { qledger_test::MonthlyCompounding(doc, 8, yearLength); }

void EightPercentLoan(TbufQLedger& doc) {
    qledger_test::EightPercentLoan(doc);
    doc.GetLine(1)->SetNoteText("Points and Fees");
    // One percent of 10,000 is 100 in points; with the 500 of other charges, 600 comes off the
    // loan, which leaves the 9,400.00 of credit expected in the disclosure.
    doc.PointsPercent = 1;
    doc.OtherCharges = 500;
    doc.SetLabelText("Equipment loan");
    doc.QtrTotals = true;
    doc.APRInfo = true;
    doc.CalculateDocument();
}

// Builds the report's blocks in memory and saves no file. The schedule has to be copied in before
// BeginReport and WriteDocument run, and the fixed date keeps the result independent of the day of
// the run.
std::unique_ptr<TWordReport> Written(TbufQLedger& doc) {
    auto report = std::make_unique<TWordReport>();
    report->CopyFrom(doc, Date(2026, 1, 5));
    report->BeginReport();
    report->WriteDocument();
    return report;
}

// Returns copies, so a table taken from a temporary report stays valid after that report is gone.
std::vector<DocxWriter::Table> Tables(const TWordReport& r) {
    std::vector<DocxWriter::Table> out;
    for (const auto& block : r.Document().blocks())
        if (const auto* t = std::get_if<DocxWriter::Table>(&block)) out.push_back(*t);
    return out;
}

// Tables are skipped and each paragraph ends in a newline, so a search text containing "\n"
// matches across two successive paragraphs.
std::string Typed(const TWordReport& r) {
    std::string out;
    for (const auto& block : r.Document().blocks())
        if (const auto* p = std::get_if<DocxWriter::Paragraph>(&block)) out += p->text + "\n";
    return out;
}

// The whole first cell must match, trailing blanks included, and the first such row wins. The
// pointer leads into the table passed in, so it must not outlive that table; null means no such
// row.
const std::vector<std::string>* RowStarting(const DocxWriter::Table& t, const std::string& first) {
    for (const auto& row : t.rows)
        if (!row.empty() && row[0] == first) return &row;
    return nullptr;
}

// Returns what unzip prints for one part of the archive, or an empty string when the pipe does not
// open or nothing is printed.
std::string Unzipped(const std::filesystem::path& file, const char* part) {
    std::string out;
    if (FILE* p = popen(("unzip -p '" + file.string() + "' " + part).c_str(), "r")) {
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(ScheduleDocument, TablesTotalsAndDisclosure) {
    TbufQLedger doc;
    EightPercentLoan(doc);
    const auto written = Written(doc);
    const TWordReport& r = *written;
    const auto tables = Tables(r);
    ASSERT_EQ(tables.size(), 2u);
    const auto& data = tables[0];
    EXPECT_EQ(data.spec.columns, 7u);
    EXPECT_THAT(data.rows[0], ElementsAre("", "Event", "Date", "Amount", "Number", "Period", "EndDate"));
    EXPECT_THAT(data.rows[1], ElementsAre("1", "Loan", "01/01/2026", "10,000.00", "1", "", ""));
    EXPECT_THAT(data.rows[2], ElementsAre("", "Points 1.000 %", "", "100.00", "", "", ""));
    EXPECT_THAT(data.rows[4], ElementsAre("", "    Other Charges ", "", "500.00", "", "", ""));
    // 36 monthly payments from 1 February 2026 end 35 months later, on 1 January 2029.
    EXPECT_THAT(data.rows[5], ElementsAre("2", "Payment", "02/01/2026", "313.36", "36", "Monthly", "01/01/2029"));

    const auto& table = tables[1];
    EXPECT_EQ(table.spec.columns, 6u);  // layout 0: 0 + 6
    EXPECT_THAT(table.rows[0], ElementsAre("", "Date", "Payment", "Interest", "Principal", "Balance"));
    ASSERT_TRUE(RowStarting(table, "1"));
    // The first month's interest is 10,000 x 0.08 / 12 = 66.67; the other 246.69 of the 313.36
    // lowers the balance to 9,753.31.
    EXPECT_THAT(*RowStarting(table, "1"), ElementsAre("1", "02/01/2026", "313.36", "66.67", "246.69", "9,753.31"));
    ASSERT_TRUE(RowStarting(table, "2026 Totals : "));
    // Cell 3 is the Interest column; 2026 holds payments 1 to 11, February to December.
    EXPECT_EQ((*RowStarting(table, "2026 Totals : "))[3], "641.04");
    EXPECT_TRUE(RowStarting(table, "4th Q Totals : "));
    EXPECT_EQ(table.rows.back()[0], "Grand  Totals : ");

    const std::string typed = Typed(r);
    EXPECT_THAT(typed, HasSubstr("Equipment loan"));
    EXPECT_THAT(typed, HasSubstr("FINANCE CHARGE"));
    EXPECT_THAT(typed, HasSubstr("The amount of credit provided to you or on your behalf : \n$ 9,400.00"));
}

TEST(ScheduleDocument, DailyRateQuartersAndSuppressedRows) {
    {
        TbufQLedger doc;
        Start(doc, 0);  // 360 days
        doc.IncludeDailyRate = true;
        AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
        AddLine(doc, 9, Date(2026, 2, 1), 100, 2);
        // Kind 4 is a rate change, here falling between the March and April payments; 8 is a loan
        // and 9 a payment.
        AddLine(doc, 4, Date(2026, 3, 15), 7.25, 1).RateCompounding = 6;
        AddLine(doc, 9, Date(2026, 4, 1), 100, 2);
        doc.CalculateDocument();
        const auto r = Written(doc);
        EXPECT_THAT(Typed(*r), HasSubstr("Daily Rate: : 0.02222 %"));  // 8 % over 360 days
        auto table = Tables(*r)[1];
        ASSERT_TRUE(RowStarting(table, "Rate"));
        EXPECT_TRUE(RowStarting(table, "3"));  // numbered past the loan and the rate change
        bool rateText = false;
        // The size test comes first so that rows with fewer than four cells are never indexed past
        // their end.
        for (const auto& row : table.rows) rateText |= row.size() > 3 && row[2] == "Rate:" && row[3] == "7.250%";
        EXPECT_TRUE(rateText);

        // The options below are changed without calculating again; each call of Written copies the
        // document afresh and so picks them up.
        doc.IncludeRateChanges = false;
        table = Tables(*Written(doc))[1];
        EXPECT_FALSE(RowStarting(table, "Rate"));
        // The five rows are the loan and its four payments; all fall in 2026, so there is a single
        // year total.
        EXPECT_EQ(table.rows.size(), 1u + 5u + 2u);  // heading, five rows, no empty ones; year and grand totals
        doc.TotalsOnly = true;
        table = Tables(*Written(doc))[1];
        EXPECT_EQ(table.rows.size(), 1u + 2u);
    }
    struct Case {
        int lastMonth;
        const char* label;
    };
    // A June year end: a period ending in September is the first quarter, one ending in June the fourth.
    for (const Case c : {Case{9, "1st Q Totals : "}, Case{6, "4th Q Totals : "}}) {
        TbufQLedger doc;
        Start(doc);
        doc.FiscalYearEnd = 6;
        doc.QtrTotals = true;
        AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
        // Day 30 exists in both June and September, so one date expression serves both cases.
        AddLine(doc, 9, Date(2026, static_cast<unsigned>(c.lastMonth), 30), 1000, 1);
        doc.CalculateDocument();
        EXPECT_TRUE(RowStarting(Tables(*Written(doc))[1], c.label)) << c.lastMonth;
    }
}

TEST(ScheduleDocument, PageWidthAndColumnsByLayout) {
    struct Case {
        int layout;
        size_t columns;
        const char* width;  // twentieths of a point
    };
    // Widths are in twentieths of a point: 12000 is 600 points, 15000 is 750 and 22000 is 1,100.
    for (const Case c : {Case{0, 6, "w:w=\"12000\""}, Case{7, 10, "w:w=\"15000\""}, Case{9, 12, "w:w=\"22000\""}}) {
        // The report is filled by hand, with no schedule copied in, so both tables are still
        // written but the second has no rows under its heading.
        TWordReport r;
        r.ColumnLayout = static_cast<uint8_t>(c.layout);
        r.ReportColumnTitles = {"Loan", "Payment", "Fee", "Refund", "", ""};
        r.BeginReport();
        r.WriteDocument();
        const auto tables = Tables(r);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[1].spec.columns, c.columns) << c.layout;
        EXPECT_EQ(tables[1].rows.size(), 1u) << c.layout;  // the heading alone
        std::string document;
        for (const auto& [name, bytes] : r.Document().parts())
            if (name == "word/document.xml") document = bytes;
        EXPECT_THAT(document, HasSubstr(c.width)) << c.layout;
    }
}

TEST(ScheduleDocument, FileOpensAsAZipAndTheDocumentKeepsItsRows) {
    TbufQLedger doc;
    EightPercentLoan(doc);
    // Both ends of the range count: the payments of 1 March and 1 April are written, that of 1 May
    // is not.
    doc.ReportRange = true;
    doc.ReportStartDate = Date(2026, 3, 1);
    doc.ReportEndDate = Date(2026, 4, 1);
    // Counted before the export, since the range may narrow only what is written and not the
    // document's own transactions.
    const int rows = doc.Transactions.Count();
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("tallyra-doc-" + std::to_string(::getpid()) + ".docx");
    ExportScheduleToWord(doc, file, Date(2026, 1, 5));
    EXPECT_EQ(doc.Transactions.Count(), rows);
    const std::string xml = Unzipped(file, "word/document.xml");
    // Removed before the skip and the checks, so neither outcome leaves the file behind.
    std::filesystem::remove(file);
    if (xml.empty()) GTEST_SKIP() << "unzip is not installed";
    EXPECT_THAT(xml, HasSubstr("03/01/2026"));
    EXPECT_THAT(xml, HasSubstr("04/01/2026"));
    EXPECT_THAT(xml, ::testing::Not(HasSubstr("05/01/2026")));
}
