// The written files as real applications see them: LibreOffice converts a sample workbook and document to
// PDF, and the PDF's text must hold what was written. Skipped when LibreOffice (soffice), the component a
// check converts with (Calc, Writer) or pdftotext is not installed; with TALLYRA_SHOTS set to a folder the
// PDFs are kept there to look at.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/office/docx_writer.h"
#include "platform/office/xlsx_sheet.h"
#include "platform/report/report_export.h"
#include "tests/support/country_profile.h"
#include "tests/support/format_settings.h"
#include "tests/platform/office_package.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace platform::office;

std::optional<fs::path> onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const fs::path candidate = fs::path(rest.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return std::nullopt;
}

// Runs the program with its arguments (no shell), its output into outFile; false on failure or timeout. The
// program runs in the United States locale whatever the test's, so that the PDFs show the cells as the
// checks below spell them; the values of the cells are the same in every locale.
bool run(const std::vector<std::string>& args, const fs::path& outFile, std::chrono::seconds timeout)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment{"LC_ALL=C.UTF-8"};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 7) != "LC_ALL=" && std::string_view(*e).substr(0, 5) != "LANG=")
            environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        soffice_ = onPath("soffice");
        pdftotext_ = onPath("pdftotext");
        if (!soffice_ || !pdftotext_)
            GTEST_SKIP() << "LibreOffice (soffice) and pdftotext are needed for this check; install the "
                            "libreoffice and poppler-utils packages to run it.";
    }

    // Whether the LibreOffice installation holds the component whose library sits beside soffice (Calc's
    // libsclo.so, Writer's libswlo.so): each comes in a package of its own, and one may be installed alone.
    bool hasComponent(const char* library) const
    {
        std::error_code ec;
        const fs::path program = fs::canonical(*soffice_, ec);
        return !ec && fs::exists(program.parent_path() / library, ec);
    }

    // The file converted by LibreOffice to the type given ("pdf", "fods"); empty when the conversion failed.
    fs::path converted(const fs::path& file, const std::string& type)
    {
        const fs::path log = folder_.path / "soffice.log";
        const std::string profile = "-env:UserInstallation=file://" + (folder_.path / "profile").string();
        if (!run({soffice_->string(), profile, "--headless", "--convert-to", type, "--outdir", folder_.path.string(),
                  file.string()},
                 log, std::chrono::seconds(180)))
            return {};
        return fs::path(file).replace_extension("." + type);
    }

    // The PDF's text, as pdftotext reads it; empty when the conversion failed.
    std::string pdfText(const fs::path& file)
    {
        const fs::path pdf = converted(file, "pdf");
        if (pdf.empty())
            return {};
        if (const char* shots = std::getenv("TALLYRA_SHOTS")) {
            std::error_code ec;
            fs::copy_file(pdf, fs::path(shots) / pdf.filename(), fs::copy_options::overwrite_existing, ec);
        }
        const fs::path text = folder_.path / "pdf.txt";
        if (!run({pdftotext_->string(), "-layout", pdf.string(), "-"}, text, std::chrono::seconds(60)))
            return {};
        return office_test::readAll(text);
    }

    // A one-page report of these texts at (x, y), exported as a workbook and converted to a flat OpenDocument
    // sheet: its text, empty when the conversion failed.
    std::string reportSheet(const std::string& name, std::initializer_list<std::tuple<double, double, const char*>> items)
    {
        platform::report::PreparedPage page;
        page.width = 1056;
        page.height = 816;
        for (const auto& [x, y, text] : items) {
            platform::report::PreparedItem item;
            item.x = x;
            item.y = y;
            item.w = 90;
            item.h = 16;
            item.text = text;
            page.items.push_back(item);
        }
        const fs::path file = folder_.path / (name + ".xlsx");
        platform::report::exportXlsx(platform::report::PreparedReport{{page}, {}}, file);
        const fs::path flat = converted(file, "fods");
        return flat.empty() ? std::string() : office_test::readAll(flat);
    }

    office_test::ScratchFolder folder_;
    std::optional<fs::path> soffice_, pdftotext_;
};

TEST_F(LibreOffice, WorkbookConvertsWithItsCellsHeaderAndFooter)
{
    if (!hasComponent("libsclo.so"))
        GTEST_SKIP() << "LibreOffice Calc is needed for this check; install the libreoffice-calc package to run it.";
    XlsxSheet sheet;
    const double widths[] = {8, 20, 10, 15, 10, 10, 10, 10};
    for (int c = 0; c < 8; ++c)
        sheet.columnWidth(char('A' + c), widths[c]);
    sheet.headerFooter("Smith & Jones Mortgage", "12/15/2026  ", "Prepared for the bank");
    sheet.text("A1", "Thirty-year loan of Smith & Jones");
    sheet.wrap("A1", false);
    sheet.text("A3", "Nominal Annual Rate : 6.000 %");
    sheet.text("A5", "=SUM(A1)");
    sheet.text("B7", "Event");
    sheet.text("C7", "Date");
    sheet.text("D7", "Amount");
    // Figures as the schedule export writes them: numbers with the screen's formats, a date as its day number
    // (46388 = 01/01/2027).
    for (int r = 8; r < 20; ++r) {
        sheet.number("A" + std::to_string(r), r - 7, "0", std::to_string(r - 7));
        sheet.text("B" + std::to_string(r), "Payment");
        sheet.number("C" + std::to_string(r), 46388 + 31 * (r - 8), "mm/dd/yyyy", "");
        sheet.number("D" + std::to_string(r), 599.55 + (r == 19 ? 1000 : 0), "###,###,##0.00", "");
    }
    const fs::path file = folder_.path / "sample_sheet.xlsx";
    sheet.save(file);
    const std::string text = pdfText(file);
    ASSERT_FALSE(text.empty()) << "the workbook did not convert";
    for (const char* expected : {"Thirty-year loan of Smith & Jones", "=SUM(A1)", "Nominal Annual Rate : 6.000 %",
                                 "599.55", "1,599.55", "01/01/2027", "Smith & Jones Mortgage", "12/15/2026",
                                 "Prepared for the bank"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A band report's workbook as a spreadsheet reads it: its amounts and rates are numbers (a flat
// OpenDocument sheet gives a number cell an office:value), its labels text.
TEST_F(LibreOffice, ReportWorkbookAmountsReadBackAsNumbers)
{
    if (!hasComponent("libsclo.so"))
        GTEST_SKIP() << "LibreOffice Calc is needed for this check; install the libreoffice-calc package to run it.";
    FormatSettingsGuard us(platform::text::unitedStates());
    const std::string sheet = reportSheet("rate_sheet", {{0, 0, "Terms"}, {110, 0, "6.00%"}, {0, 16, "12"},
                                                         {110, 16, " $8,606.64"}, {0, 32, "Total paid"},
                                                         {110, 32, "($1,523.77)"}});
    ASSERT_FALSE(sheet.empty()) << "the workbook did not convert";
    for (const char* number : {"office:value=\"8606.64\"", "office:value=\"0.06\"", "office:value=\"12\"",
                               "office:value=\"-1523.77\""})
        EXPECT_NE(sheet.find(number), std::string::npos) << number;
    EXPECT_NE(sheet.find("<text:p>Total paid</text:p>"), std::string::npos);
}

// The workbook of a report shown in a decimal-comma country, written by a process whose C library is that
// country's: LibreOffice reads every amount with its cents and every rate as the fraction shown (it read
// 10485, 2 and 0 % while the workbook said "10485,34").
TEST_F(LibreOffice, ADecimalCommaCountrysReportWorkbookKeepsItsCentsAndRates)
{
    if (!hasComponent("libsclo.so"))
        GTEST_SKIP() << "LibreOffice Calc is needed for this check; install the libreoffice-calc package to run it.";
    CountryProfile germany(kDecimalCommaLocale);
    if (!germany.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed (build.sh generates it)";
    const std::string sheet =
        reportSheet("comma_sheet", {{0, 0, "Zinssatz"}, {110, 0, "2,875 %"}, {0, 16, "Betrag"},
                                    {110, 16, "10.485,34 \u20AC"}, {0, 32, "Gezahlt"}, {110, 32, "-1.523,77 \u20AC"}});
    ASSERT_FALSE(sheet.empty()) << "the workbook did not convert";
    for (const char* number : {"office:value=\"10485.34\"", "office:value=\"0.02875\"", "office:value=\"-1523.77\""})
        EXPECT_NE(sheet.find(number), std::string::npos) << number;
}

TEST_F(LibreOffice, DocumentConvertsWithItsHeaderPageNumberAndTables)
{
    if (!hasComponent("libswlo.so"))
        GTEST_SKIP() << "LibreOffice Writer is needed for this check; install the libreoffice-writer package to run "
                        "it.";
    DocxWriter doc;
    doc.page(pageWidthForLayout(0), 25, 25);
    doc.header("12/15/2026  3:15:00 PM  \rSmith & Jones <Mortgage>", true);
    doc.footer("\rPrepared for the bank");
    doc.type("Thirty-year loan\rCompound Period : Monthly\rNominal Annual Rate : 6.000 %\r");
    doc.type("\r\rCASH FLOW DATA\r\r\r");
    doc.table({{"", "Event", "Date", "Amount", "Number", "Period", "EndDate"},
               {"1", "Loan", "1/1/2027", "100,000.00", "1"},
               {"2", "Payment", "2/1/2027", "599.55", "360", "Monthly", "1/1/2057"}},
              {Alignment::Left, true, 7});
    doc.type("\r\rAMORTIZATION SCHEDULE - Normal\r\r\r");
    std::vector<std::vector<std::string>> rows{{"", "Date", "Payment", "Interest", "Principal", "Balance"}};
    for (int r = 1; r <= 80; ++r)  // long enough for a second page
        rows.push_back({std::to_string(r), std::to_string(1 + r % 12) + "/1/2027", "599.55", "500.00", "99.55",
                        std::to_string(100000 - r * 100) + ".00"});
    doc.table(rows, {Alignment::Right, false, 6});
    doc.type("\r\r\r\rANNUAL PERCENTAGE RATE\rThe cost of your credit as a yearly rate : \r6.000 %");
    const fs::path file = folder_.path / "sample_document.docx";
    doc.save(file);
    const std::string text = pdfText(file);
    ASSERT_FALSE(text.empty()) << "the document did not convert";
    for (const char* expected : {"Smith & Jones <Mortgage>", "12/15/2026", "CASH FLOW DATA", "100,000.00", "1/1/2057",
                                 "AMORTIZATION SCHEDULE - Normal", "99200.00", "ANNUAL PERCENTAGE RATE",
                                 "Prepared for the bank"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Two pages, each numbered in its header.
    EXPECT_NE(text.find('\f'), std::string::npos);
    EXPECT_NE(text.find(" 2\n"), std::string::npos) << text;
}

}  // namespace
