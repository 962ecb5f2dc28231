// The classic schedule report through the printing paint path: the PDF of a 36-payment loan in the
// one-, two- and four-column layouts, read back with pdftotext. PMT(8%/12, 36, -10000) = 313.36.
// With TALLYRA_LOOK_DIR set the pages are also kept there as PNG pictures, to look at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cashflow/qledger_schedule_report.h"
#include "platform/widgets/report_view.h"
#include "tests/support/civil_date.h"
#include "tests/support/qledger_documents.h"

namespace report = platform::report;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

namespace {

// Gives back what the command writes to its standard output, gathered in blocks of up to 4096
// bytes. A command that cannot be started and one that prints nothing both give an empty string,
// and the exit status is dropped.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

void EightPercentLoan(TbufQLedger& doc) {
    // The qualified name calls the shared builder rather than this function itself. The label,
    // header and footer set after it are texts the test looks for in the PDF.
    qledger_test::EightPercentLoan(doc);
    doc.SetLabelText("Equipment loan");
    doc.HeaderText = "First Street Bank";
    doc.FooterText = "Prepared for the board";
    doc.QtrTotals = true;
    doc.APRInfo = true;
    doc.CalculateDocument();
}

}  // namespace

TEST(ScheduleReportPdf, LayoutsZeroSevenAndNine) {
    for (int layout : {0, 7, 9}) {
        TbufQLedger doc;
        EightPercentLoan(doc);
        report::Template t = report::Template::load(std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() /
                                                    "resources" / "reports" / kClassicPreviewTemplate);
        TAmortScheduleReportClass m;
        PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
        // A layout equal to the one PrepareScheduleReport left is printed as it was built; for
        // another one the code and titles are changed first and BuildReport then runs again with
        // them.
        if (layout != m.LayoutCode) {  // the wider layouts, over the same rows
            m.LayoutCode = static_cast<uint8_t>(layout);
            m.EventColumnTitles = {"Payment", "Loan", "Fee", "Refund", "", ""};
            m.BuildReport();
        }
        ConfigureScheduleReport(t, m);
        report::ReportRun r(t, platform::text::unitedStates());
        BindScheduleReport(r, m, Date(2026, 1, 5));
        const report::PreparedReport pages = r.prepare();
        ASSERT_GE(pages.pageCount(), 2u);

        QTemporaryDir dir;
        const QString path = dir.filePath("schedule.pdf");
        platform::report::exportPdf(pages, path);
        if (const char* look = std::getenv("TALLYRA_LOOK_DIR"))
            platform::report::exportImages(pages, QString("%1/schedule-%2.png").arg(look).arg(layout), 80);
        // The last "-" sends the text to standard output, where run reads it, and -layout keeps a
        // row's columns on one line, which the payment pattern below needs.
        const std::string text = run("pdftotext -layout '" + path.toStdString() + "' -");
        // Skipping leaves the test at the first layout, after its page count was checked and its
        // PDF export was called.
        if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_THAT(text, HasSubstr("Equipment loan")) << layout;
        EXPECT_THAT(text, HasSubstr("First Street Bank")) << layout;
        EXPECT_THAT(text, HasSubstr("Prepared for the board")) << layout;
        EXPECT_THAT(text, ContainsRegex("1 +02/01/2026 +313\\.36")) << layout;
        EXPECT_THAT(text, HasSubstr("1st Q Totals")) << layout;
        EXPECT_THAT(text, HasSubstr("Grand Total")) << layout;
        EXPECT_THAT(text, HasSubstr("ANNUAL")) << layout;
    }
}
