// Every file the program writes outside its calculator documents (settings, schedule files, the comma-separated,
// XML, spreadsheet and word-processor exports, each band-report export), written in a decimal-comma country
// (the formatter and the whole C library of the process in de_DE) and read back by its reader, holds the
// figures the same file holds written in the United States. A file in the fixed form is the same to the byte.
// The band-report rows are the report exporters' own table: an export added there is checked here (and fails
// until this file knows how to read it).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "calculators/investment/cash_flows_buffers.h"
#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_excel_report.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_file_writer.h"
#include "cashflow/qledger_schedule_report.h"
#include "cashflow/qledger_word_report.h"
#include "cashflow/qledger_xml_export.h"
#include "core/common_types.h"
#include "core/globals_qledger.h"
#include "equations/options_equations.h"
#include "platform/files.h"
#include "platform/report/report_export.h"
#include "platform/report/report_template.h"
#include "shell/app_info_xml.h"
#include "shell/price_import.h"
#include "tests/platform/office_package.h"
#include "tests/support/civil_date.h"
#include "tests/support/country_profile.h"
#include "tests/support/qledger_documents.h"

namespace {

namespace fs = std::filesystem;
namespace text = platform::text;

// What a file's reader made of it, as texts that compare exactly; and the file's bytes.
struct ReadBack {
    std::vector<std::string> figures;
    std::string bytes;
};

std::string figure(long double value)
{
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value));
    return std::string(buf, written.ptr);
}

// The whole text as a number with "." as its point, as a spreadsheet or a parser of the fixed form reads it;
// empty for anything else (a decimal comma).
std::optional<double> pointNumber(std::string_view text)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// The amounts a person reads in a text of the session's format: every run of digits and separators that
// is a grouped or plain number with exactly two decimals, read in that format. Dates, rates of three
// decimals and counts are no amounts.
std::vector<std::string> shownAmounts(std::string_view text)
{
    const text::FormatSettings& s = text::current();
    std::vector<std::string> out;
    auto inRun = [&](char c) { return (c >= '0' && c <= '9') || c == s.decimalSeparator[0] || c == s.thousandSeparator[0]; };
    for (std::size_t i = 0; i < text.size();) {
        if (!(text[i] >= '0' && text[i] <= '9')) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && inRun(text[end]))
            ++end;
        std::string_view run = text.substr(i, end - i);
        while (!run.empty() && !(run.back() >= '0' && run.back() <= '9'))
            run.remove_suffix(1);
        const std::size_t point = run.rfind(s.decimalSeparator[0]);
        if (point != std::string_view::npos && run.size() - point == 3 && run.find(s.decimalSeparator[0]) == point) {
            if (auto v = TryDisplayTextToFloat(std::string(run), s))
                out.push_back(figure(*v));
        }
        i = end;
    }
    return out;
}

// The number cells of the first worksheet, each with its cell; a value that is no point number says so.
std::vector<std::string> sheetNumbers(const fs::path& file)
{
    const auto parts = office_test::unzip(file);
    const auto sheet = parts.find("xl/worksheets/sheet1.xml");
    if (sheet == parts.end())
        return {"no worksheet"};
    pugi::xml_document doc;
    doc.load_string(sheet->second.c_str());
    std::vector<std::string> out;
    for (const pugi::xpath_node& c : doc.select_nodes("//c[v]")) {
        const std::string type = c.node().attribute("t").value();
        if (type == "s" || type == "str" || type == "inlineStr")
            continue;
        const char* v = c.node().child("v").text().get();
        const auto value = pointNumber(v);
        out.push_back(std::string(c.node().attribute("r").value()) + "=" + (value ? figure(*value) : "not a number: " + std::string(v)));
    }
    for (const pugi::xpath_node& col : doc.select_nodes("//cols/col")) {
        const auto width = pointNumber(col.node().attribute("width").value());
        out.push_back(width ? "width " + figure(*width) : "width not a number");
    }
    return out;
}

class CountryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CountryProfile(kDecimalCommaLocale).available())
            GTEST_SKIP() << kDecimalCommaLocale << " is not installed (build.sh generates it)";
        InitCommonTypes();
    }
    // The file written and read back under the profile, in a fresh folder of the same name each time (the
    // settings file holds its folder's name).
    ReadBack under(const char* locale, const std::function<ReadBack(const fs::path&)>& writeAndRead)
    {
        CountryProfile profile(locale);
        const fs::path folder = scratch_.path / "files";
        fs::remove_all(folder);
        fs::create_directories(folder);
        return writeAndRead(folder);
    }
    // The figures read back in the decimal-comma country are those of the United States run; a file in the
    // fixed form is also the same to the byte.
    void expectSameFigures(const char* name, const std::function<ReadBack(const fs::path&)>& writeAndRead,
                           bool fixedForm)
    {
        SCOPED_TRACE(name);
        const ReadBack us = under("C", writeAndRead);
        const ReadBack comma = under(kDecimalCommaLocale, writeAndRead);
        EXPECT_FALSE(us.figures.empty());
        EXPECT_EQ(comma.figures, us.figures);
        if (fixedForm && comma.bytes != us.bytes) {
            const auto at = static_cast<std::size_t>(
                std::mismatch(us.bytes.begin(), us.bytes.end(), comma.bytes.begin(), comma.bytes.end()).first -
                us.bytes.begin());
            const std::size_t from = at < 40 ? 0 : at - 40;
            ADD_FAILURE() << "the bytes differ at " << at << ": \"" << us.bytes.substr(from, 80) << "\" / \""
                          << comma.bytes.substr(from, 80) << "\"";
        }
    }

    office_test::ScratchFolder scratch_;
};

// Flows with cents, an outlay first: the figures a lost decimal would change.
template <class Buffer>
void CentFlows(Buffer& b, TAppInfoXML& store)
{
    b.Settings = &store;
    b.TransferRec.PVValue = -12500.75;
    b.TransferRec.StartDateValue = Date(2026, 6, 30);
    b.TransferRec.NumPmtsValue = 3;
    b.AddCashFlow(true, "Initial", Date(2026, 6, 30), -12500.75L);
    b.AddCashFlow(false, "Rent north lot", Date(2027, 6, 30), 9875.50L);
    b.AddCashFlow(false, "Second", Date(2028, 6, 30), 2500.25L);
    b.AddCashFlow(false, "Sale", Date(2029, 6, 30), 3100.10L);
}

template <class Buffer>
std::vector<std::string> flowFigures(const Buffer& b)
{
    std::vector<std::string> out{figure(b.TransferRec.PVValue), figure(b.TransferRec.StartDateValue)};
    for (const TCashFlowClass& f : b.CashFlows)
        out.insert(out.end(), {figure(f.Date), figure(f.Amount), f.Description});
    return out;
}

// The comma-separated export of a window's flows and results, and its own File Import of it: whole, and its
// flow lines alone (the initial line and the four result lines taken away, as a user keeps the flows).
template <class Buffer>
ReadBack exportedFlows(const fs::path& folder, bool rowsAlone)
{
    TAppInfoXML store(folder / "Tallyra.xml", folder);
    Buffer out;
    CentFlows(out, store);
    if constexpr (std::is_same_v<Buffer, TbufNPV>)
        out.TransferRec.DiscountRate = 7.25f;
    out.Calculate();
    const fs::path file = folder / "Export.csv";
    EXPECT_TRUE(out.ExportToCSV(file.string())) << out.LastError;
    std::string bytes = office_test::readAll(file);
    if (rowsAlone) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(bytes.substr(at, end - at + 2));
        bytes.clear();
        for (std::size_t i = 1; i + 4 < lines.size(); ++i)
            bytes += lines[i];
        platform::files::replaceFile(file, bytes);
    }
    Buffer back;
    back.Settings = &store;
    back.ImportMode = 1;
    EXPECT_TRUE(back.LoadFromFile(file.string())) << back.LastError;
    return {flowFigures(back), bytes};
}

TEST_F(CountryFiles, FlowExportsReadBackByTheirOwnImport)
{
    expectSameFigures("IRRExport.csv", [](const fs::path& f) { return exportedFlows<TbufIRR>(f, false); }, false);
    expectSameFigures("IRRExport.csv, the flows alone", [](const fs::path& f) { return exportedFlows<TbufIRR>(f, true); },
                      false);
    expectSameFigures("NetPVExport.csv", [](const fs::path& f) { return exportedFlows<TbufNPV>(f, false); }, false);
}

// The United States bytes of the export stay as they were: amounts with "." and two decimals, the rate with
// its percent sign, unquoted.
TEST_F(CountryFiles, FlowExportWritesPointAmountsInEveryCountry)
{
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        const ReadBack written = under(locale, [](const fs::path& f) { return exportedFlows<TbufIRR>(f, false); });
        SCOPED_TRACE(locale);
        EXPECT_NE(written.bytes.find(",Initial Investment,-12500.75\r\n"), std::string::npos) << written.bytes;
        EXPECT_NE(written.bytes.find(",Rent north lot,9875.50\r\n"), std::string::npos) << written.bytes;
        EXPECT_EQ(written.bytes.find('"'), std::string::npos) << written.bytes;
        EXPECT_NE(written.bytes.find("%\r\n"), std::string::npos) << written.bytes;
    }
}

// 10,000.55 lent at 7.25 %, 36 monthly payments of 310.03: cents in every amount, a rate of two decimals.
void CentLoan(TbufQLedger& doc)
{
    qledger_test::MonthlyCompounding(doc, 7.25);
    qledger_test::AddLine(doc, 8, Date(2026, 1, 1), 10000.55, 1);
    qledger_test::AddLine(doc, 9, Date(2026, 2, 1), 310.03, 36);
    doc.CalculateDocument();
}

ReadBack scheduleXml(const fs::path& folder)
{
    TbufQLedger doc;
    CentLoan(doc);
    const fs::path file = folder / "schedule.xml";
    ExportScheduleXml(doc, file);
    pugi::xml_document read;
    EXPECT_TRUE(read.load_file(file.c_str()));
    ReadBack back{{}, office_test::readAll(file)};
    for (const pugi::xpath_node& leaf : read.select_nodes("//*[not(*)]"))
        back.figures.push_back(std::string(leaf.node().name()) + "=" + leaf.node().text().get());
    return back;
}

ReadBack scheduleFile(const fs::path& folder)
{
    TbufQLedger doc;
    CentLoan(doc);
    TQLedgerFileReadWrite writer;
    const fs::path file = folder / "loan.QJ1";
    doc.SaveToFile(writer, file);
    TbufQLedger read;
    TXMLReadWrite reader;
    reader.LoadDocument(file, read);
    ReadBack back{{figure(read.AnnualRate)}, office_test::readAll(file)};
    for (int i = 1; i <= read.LineCount(); ++i) {
        const TBufferInputClass& line = *read.GetLine(i);
        back.figures.insert(back.figures.end(), {figure(line.Date), figure(line.Amount), figure(line.Count)});
    }
    return back;
}

ReadBack scheduleWorkbook(const fs::path& folder)
{
    TbufQLedger doc;
    CentLoan(doc);
    const fs::path file = folder / "loan.xlsx";
    ExportScheduleToExcel(doc, file, Date(2026, 1, 5));
    return {sheetNumbers(file), {}};
}

ReadBack scheduleDocument(const fs::path& folder)
{
    TbufQLedger doc;
    CentLoan(doc);
    const fs::path file = folder / "loan.docx";
    ExportScheduleToWord(doc, file, Date(2026, 1, 5));
    const auto parts = office_test::unzip(file);
    const auto body = parts.find("word/document.xml");
    if (body == parts.end())
        return {{"no document"}, {}};
    pugi::xml_document read;
    read.load_string(body->second.c_str());
    ReadBack back;
    for (const pugi::xpath_node& t : read.select_nodes("//w:t"))
        for (std::string& amount : shownAmounts(t.node().text().get()))
            back.figures.push_back(std::move(amount));
    return back;
}

ReadBack settingsFile(const fs::path& folder)
{
    {
        TAppInfoXML store(folder / "Tallyra.xml", folder);
        store.WriteFloat("Country", "Rate", 7.25);
        store.WriteFloat("Country", "Amount", -1234.56);
        store.WriteFloat("Country", "Small", 0.00001);
    }
    TAppInfoXML store(folder / "Tallyra.xml", folder);
    return {{figure(store.ReadFloat("Country", "Rate", 0)), figure(store.ReadFloat("Country", "Amount", 0)),
             figure(store.ReadFloat("Country", "Small", 0))},
            office_test::readAll(folder / "Tallyra.xml")};
}

// A quote service's daily prices, written with "." whatever the user's country, saved and read again.
ReadBack priceFile(const fs::path& folder)
{
    const std::vector<std::string> lines =
        PriceLines(platform::files::readFile(TALLYRA_TEST_DATA "/options/prices.csv", 1 << 20));
    SavePriceLines(folder / "MSFT.csv", lines);
    THistoricalVolatility hv;
    return {{figure(VolatilityOfFile(hv, (folder / "MSFT.csv").string()))}, office_test::readAll(folder / "MSFT.csv")};
}

TEST_F(CountryFiles, ScheduleFilesSettingsAndExportsReadBackWithTheSameFigures)
{
    expectSameFigures("schedule XML export", scheduleXml, true);
    expectSameFigures("schedule file", scheduleFile, true);
    expectSameFigures("schedule workbook", scheduleWorkbook, false);
    expectSameFigures("schedule document", scheduleDocument, false);
    expectSameFigures("settings", settingsFile, true);
    expectSameFigures("price file", priceFile, true);
}

// A 7.25 % rate is the fraction 0.0725 in the XML export (it read "0.07" in a decimal-comma country).
TEST_F(CountryFiles, ScheduleXmlExportWritesTheRateAsItsFraction)
{
    const ReadBack comma = under(kDecimalCommaLocale, scheduleXml);
    EXPECT_NE(comma.bytes.find("<NominalAnnualRate>0.0725</NominalAnnualRate>"), std::string::npos) << comma.bytes;
}

// What each band-report export holds of the cash-flow schedule report, by its extension: a workbook its
// number cells, the XML its measures, the text kinds the amounts a person reads there.
std::vector<std::string> reportFigures(const std::string& extension, const fs::path& file)
{
    if (extension == "xlsx")
        return sheetNumbers(file);
    if (extension == "xml") {
        pugi::xml_document read;
        EXPECT_TRUE(read.load_file(file.c_str()));
        std::vector<std::string> out;
        for (const char* path : {"//page/@width", "//page/@height", "//item/@x", "//item/@y", "//item/@width",
                                 "//item/@height"})
            for (const pugi::xpath_node& a : read.select_nodes(path)) {
                const auto v = pointNumber(a.attribute().value());
                out.push_back(v ? figure(*v) : "not a number: " + std::string(a.attribute().value()));
            }
        return out;
    }
    if (extension == "txt" || extension == "csv" || extension == "html" || extension == "htm" || extension == "rtf")
        return shownAmounts(office_test::readAll(file));
    ADD_FAILURE() << "No reader for the ." << extension << " export: say here what a user reads back from it.";
    return {};
}

TEST_F(CountryFiles, EveryBandReportExportHoldsTheFiguresOfTheUnitedStatesRun)
{
    for (const platform::report::ReportExport& e : platform::report::reportExports()) {
        expectSameFigures(
            e.extension,
            [&e](const fs::path& folder) {
                TbufQLedger doc;
                CentLoan(doc);
                platform::report::Template report = platform::report::Template::load(
                    fs::path(TALLYRA_REPORTS_DIR) / kClassicScheduleTemplate);
                TAmortScheduleReportClass model;
                const platform::report::PreparedReport prepared =
                    RunScheduleReport(report, doc, model, 8, Date(2026, 1, 5), text::current());
                const fs::path file = folder / (std::string("report.") + e.extension);
                e.write(prepared, file);
                return ReadBack{reportFigures(e.extension, file), {}};
            },
            false);
    }
}

}  // namespace
