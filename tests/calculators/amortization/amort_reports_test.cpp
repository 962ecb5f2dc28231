// The schedule and disclosure reports prepared from the shipped templates.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "tests/support/amortization_example.h"
#include "tests/support/country_profile.h"
#include "platform/report/report_export.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"

namespace fs = std::filesystem;

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

fs::path Reports() { return fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports"; }

class AmortReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        amort_test::UseAmortizationFormats();
        buf.SetInputs(amort_test::ExampleLoan());
        buf.Calculate();
        buf.SetTitle("Amortization Schedule");
    }
    TbufFlexAmort buf{[] { return D(2007, 4, 1); }};
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(AmortReportsTest, ScheduleByFiscalYearWithTotals)
{
    const auto report = buf.PrintSchedule(false, Reports() / "Amort_calc.FR3");
    ASSERT_GT(report.pageCount(), 5u);
    const std::string text = platform::report::textOf(report);
    EXPECT_NE(text.find("Amortization Schedule"), std::string::npos);
    EXPECT_NE(text.find("05/01/2007"), std::string::npos);
    EXPECT_EQ(Count(text, "Annual Total:"), 31);  // 2007 to 2037
    // 2007's totals: -CUMIPMT(0.5 %, 360, 100000, 1, 8) = 3,985.92 of interest in 4,796.40 paid.
    EXPECT_NE(text.find("$4,796.40"), std::string::npos);
    EXPECT_NE(text.find("$3,985.92"), std::string::npos);
    // The loan details stay out unless asked for; the schedule's rows are the document's, unchanged.
    EXPECT_EQ(text.find("Collateral"), std::string::npos);
    EXPECT_EQ(buf.RowCount(), 361);
}

// Over loans of many lengths the page breaks fall everywhere: no page opens with a year's totals cut off
// from that year's rows, and a loan without balloon or fees prints no lone values under the last totals.
TEST_F(AmortReportsTest, TotalsStayWithTheirYearAndNoEmptySummaryValues)
{
    TcalcAmortTransferRec r = buf.Inputs;
    for (int periods = 12; periods <= 420; periods += 7) {
        r.oedNumPmtsValue = periods;
        r.oedPmtValue = 0;
        buf.SetInputs(r);
        buf.Calculate();
        const auto report = buf.PrintSchedule(false, Reports() / "Amort_calc.FR3");
        for (std::size_t page = 0; page < report.pageCount(); ++page) {
            for (const auto& item : report.pages[page].items) {
                const bool body = item.name.rfind("MemoRow", 0) == 0 || item.name == "MemoYear" ||
                                  item.name == "MemoAnnualCap";
                if (!body)
                    continue;
                EXPECT_NE(item.name, "MemoAnnualCap") << periods << " periods, page " << page + 1;
                break;
            }
            for (const auto& item : report.pages[page].items)
                if (item.name.rfind("MemoSumVal", 0) == 0) {
                    EXPECT_EQ(item.text, "") << periods << " periods, " << item.name;
                }
        }
    }
}

TEST_F(AmortReportsTest, DisclosureTwoPagesWithTheBoxes)
{
    buf.AprInfo.Creditor = "First Bank";
    buf.AprInfo.amtYes = true;
    auto report = buf.PrintDisclosure(Reports() / "apr_disclosure.FR3");
    EXPECT_EQ(report.pageCount(), 2u);
    const std::string text = platform::report::textOf(report);
    EXPECT_NE(text.find("First Bank"), std::string::npos);
    EXPECT_NE(text.find("ANNUAL"), std::string::npos);
    EXPECT_NE(text.find("6.000%"), std::string::npos);
    EXPECT_NE(text.find("Monthly Beginning 05/01/2007"), std::string::npos);
    EXPECT_NE(text.find("Itemization of Amount Financed"), std::string::npos);
    buf.AprInfo.amtYes = false;
    report = buf.PrintDisclosure(Reports() / "apr_disclosure.FR3");
    EXPECT_EQ(report.pageCount(), 1u);
}

// Each text and check box of the disclosure's first page stands in its own place: with the security block
// hidden the lines below it move up into its room, never onto the insurance lines above, in the United
// States and in Germany, with the fees given or left blank.
TEST_F(AmortReportsTest, DisclosureTextsStandApart)
{
    using Kind = platform::report::PreparedItem::Kind;
    for (const char* country : {"C", kDecimalCommaLocale}) {
        CountryProfile profile(country);
        if (!profile.available())
            continue;
        for (const bool security : {false, true})
            for (const double fees : {0.0, 125.0}) {
                buf.AprInfo.Creditor = "First Bank";
                buf.AprInfo.SecProperty = security;
                buf.AprInfo.FilingFees = fees;
                buf.AprInfo.NonFiling = fees;
                const auto report = buf.PrintDisclosure(Reports() / "apr_disclosure.FR3");
                ASSERT_FALSE(report.pages.empty());
                std::vector<const platform::report::PreparedItem*> shown;
                for (const auto& item : report.pages[0].items)
                    if ((item.kind == Kind::Text && !item.text.empty()) || item.kind == Kind::Check)
                        shown.push_back(&item);
                for (std::size_t i = 0; i < shown.size(); ++i)
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        const auto& a = *shown[i];
                        const auto& b = *shown[j];
                        const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                        EXPECT_TRUE(apart) << country << (security ? ", security" : "") << ", fees " << fees << ": "
                                           << a.name << " \"" << a.text << "\" at " << a.y << " and " << b.name
                                           << " \"" << b.text << "\" at " << b.y;
                    }
            }
    }
}

TEST_F(AmortReportsTest, MissingTemplateIsTheEnginesError)
{
    EXPECT_THROW(buf.PrintSchedule(false, Reports() / "no_such.FR3"), platform::report::EReportError);
    EXPECT_THROW(buf.PrintDisclosure(Reports() / "no_such.FR3"), platform::report::EReportError);
    EXPECT_EQ(buf.RowCount(), 361);
}
