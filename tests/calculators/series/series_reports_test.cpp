// The series schedule reports prepared from the shipped templates: the header variables, the rows, the
// preparer's footer only when asked for, the margins in inches and a missing template.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/series/series_reports.h"
#include "core/masks_unit.h"
#include "platform/report/report_export.h"
#include "platform/text_format.h"
#include "tests/calculators/series/series_examples.h"
#include "tests/support/country_profile.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;
namespace rpt = platform::report;
using namespace series_examples;

namespace {

// Climbs two levels from the test data directory and then down to the templates, so a/tests/data
// leads to a/resources/reports. The macro must not end in a slash, since the first parent_path()
// would then remove just that slash.
fs::path Reports() { return fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports"; }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Turns a report value into text for comparison. A value of another type gives "?" instead of the
// exception std::get would throw, so the test fails with a readable difference.
std::string Text(const rpt::Value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "?"; }

// Holds the account and the context shared by the report tests. The context points at the
// fixture's own account, and copies made by With() keep that pointer, so they must not outlive the
// fixture.
class SeriesReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::text::setCurrent(platform::text::unitedStates());
        InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
        account.FName = "Ann";
        account.Initial = "B";
        account.LName = "Carter";
        account.Business = "Carter Savings";
        account.City = "Springfield";
        account.State = "IL";
        account.Phone1 = "217-555-0100";
        account.Phone2 = "   -   -    ";
        // Stores the address, not a copy: a test that changes the account after SetUp changes what
        // the reports read through the context.
        context.Account = &account;
        context.Preparer = "P. Reparer";
        // A fixed day in place of the real one, so that "Prepared On: 06/30/24" can be compared
        // literally.
        context.Today = D(2024, 6, 30);
    }
    // Returns a copy with the template's path filled in. The fixture's context itself keeps no
    // template, and a test can change further settings on the copy without affecting another
    // report.
    TSeriesReportContext With(const char* file)
    {
        TSeriesReportContext c = context;
        c.TemplateFile = Reports() / file;
        return c;
    }
    // The buffer calculated from inputs and its report's header filled.
    template <class Buffer, class Record, class Header>
    void Fill(Buffer& buffer, const Record& inputs, Header& header)
    {
        // The header takes over results and rows, so it can be filled only after the calculation,
        // and the calculation needs the inputs first.
        buffer.SetTransferRec(inputs);
        buffer.Calculate();
        FillReportHeader(buffer, header, context);
    }
    TAccountInfo account;
    TSeriesReportContext context;
};

// The items of a page's left edge: the template's side margin of 0.75 inch (72 units at 96 per inch).
double LeftmostItem(const rpt::PreparedReport& r)
{
    // Starts from a value far beyond the page width, so a page without items fails the margin
    // comparison. A report without pages throws at at(0) instead of reading past the end.
    double x = 1e9;
    for (const auto& item : r.pages.at(0).items) x = std::min(x, item.x);
    return x;
}

}  // namespace

// FV(0.5 %, 12, -100, -1000) = 2,295.23, invested 2,200.00, interest 95.23 (spreadsheet).
TEST_F(SeriesReportsTest, FutureValueReportShowsInputsResultsAndRows)
{
    TbufFV buf;
    buf.SetTransferRec(FVExample());
    buf.Calculate();
    buf.SetTitle("Future Value (FV) Schedule 1");
    // Renders the complete report from the template, so the checks below cover the template's
    // variables together with the values that answer them.
    const auto report = PrintSchedule(buf, With("FV_calc.FR3"));
    const std::string text = rpt::textOf(report);
    for (const char* s : {"Future Value (FV) Schedule 1", "Prepared On: 06/30/24", "Prepared By:  P. Reparer",
                          "Present Value:", "$1,000.00", "Total Periods (#):", "Annual Rate:", "6.0000%",
                          "Compounding Period:", "$2,295.23", "$2,200.00", "$95.23", "Init/01", "1/01", "12/01", "02/15/24",
                          "Losses Due to", "Taxes/Inflation", "Page: 1"})
        EXPECT_TRUE(Has(text, s)) << s;
    // Without a confirmed account dialog nothing of the account is printed.
    EXPECT_FALSE(Has(text, "Prepared For:"));
    EXPECT_FALSE(Has(text, "Carter"));
    // 0.75 inch x 96 units = 72 units; half a unit of tolerance absorbs rounding of the item
    // positions.
    EXPECT_NEAR(LeftmostItem(report), 0.75 * 96, 0.5);

    // The flag belongs to the buffer, not to the context: the same account was already available
    // for the first report and was still left out. No new calculation is needed before printing
    // again.
    buf.ShowPreparedFor = true;
    const std::string shown = rpt::textOf(PrintSchedule(buf, With("FV_calc.FR3")));
    for (const char* s : {"Prepared For:  Ann B. Carter", "Business:", "Carter Savings", "Springfield, IL",
                          "Phone 1:", "217-555-0100"})
        EXPECT_TRUE(Has(shown, s)) << s;
    EXPECT_FALSE(Has(shown, "Phone 2:"));  // the empty mask holds no digits
}

TEST_F(SeriesReportsTest, VariablesMatchWithoutRegardToCaseAndUnknownNamesStayEmpty)
{
    TbufFV buf;
    buf.SetTransferRec(FVExample());
    buf.Calculate();
    TReportFV h;
    FillReportHeader(buf, h, context);
    // The name is asked for in capitals although the reports spell it "Prepared on", which shows
    // that case does not matter in the lookup.
    EXPECT_EQ(Text(*ReportValue(h, "PREPARED ON", 0)), "Prepared On: 06/30/24");
    // Amounts arrive already padded to 14 characters: five blanks and the nine of "$2,295.23".
    EXPECT_EQ(Text(*ReportValue(h, "fvvalue", 0)), "     $2,295.23");
    EXPECT_EQ(Text(*ReportValue(h, "Starting Date", 0)), "Starting Date: ");
    EXPECT_EQ(Text(*ReportValue(h, "CmpPYRText", 0)), "Compounding Period:");
    // Row 0 is the opening line, so index 12 is the twelfth deposit and the last of 13 rows.
    EXPECT_EQ(Text(*ReportValue(h, "period", 12)), "12/01");
    // A known name with nothing to show answers with an empty text, whereas the unknown name in
    // the next check has no answer at all. The two cases must stay distinct.
    EXPECT_EQ(Text(*ReportValue(h, "Prepared For", 0)), "");
    EXPECT_FALSE(ReportValue(h, "NoSuchVariable", 0).has_value());
    // Past the last row the row variables have no answer; the header ones still do.
    EXPECT_FALSE(ReportValue(h, "Accumulate", 99).has_value());
    EXPECT_EQ(Text(*ReportValue(h, "Accumulate", 12)), "     $2,295.23");
}

// NPER(0.5 %, -1000, 100000) = 138.98: 139 withdrawals after the opening line, the last closing at 0. The
// running total keeps the opening 100,000: 100,000 less two withdrawals of 1,000 after line 2.
TEST_F(SeriesReportsTest, AnnuityRunningTotalKeepsTheOpeningBalance)
{
    TbufAnnuity buf;
    buf.SetTransferRec(AnnuityExample());
    buf.Calculate();
    // The opening line and 139 withdrawals. The test stops here if the count is wrong, because
    // index 139 is read below as the last row.
    ASSERT_EQ(buf.LineCount(), 140);
    TReportAnnuity h;
    FillReportHeader(buf, h, context);
    EXPECT_EQ(Text(*ReportValue(h, "RunPmt", 0)), "   $100,000.00");
    EXPECT_EQ(Text(*ReportValue(h, "RunPmt", 2)), "    $98,000.00");
    EXPECT_EQ(Text(*ReportValue(h, "Balance", 139)), "         $0.00");
    // The last withdrawal takes what is left, 975.73 instead of 1,000, which is why the balance
    // checked above closes at exactly zero. Parentheses mark the negative amount.
    EXPECT_EQ(Text(*ReportValue(h, "PmtValue", 139)), "     ($975.73)");
    // The key is looked up as it is spelled here, so correcting the spelling in one place alone
    // would leave the variable without an answer.
    EXPECT_EQ(Text(*ReportValue(h, "DepositWithdrawl", 0)), "Deposit / Withdrawal (-):");
    const std::string text = rpt::textOf(PrintSchedule(buf, With("Annuity_calc.FR3")));
    EXPECT_TRUE(Has(text, "$100,000.00"));
    EXPECT_TRUE(Has(text, "139/12"));
    EXPECT_FALSE(Has(text, "Prepared For:"));
}

// PV(1 %, 12, -1000) = 11,255.08; the first deposit's own PV is 1000 / 1.01 = 990.10, the last
// 1000 / 1.01^12 = 887.45; each row shows its own line's present value and the running sum through it.
TEST_F(SeriesReportsTest, PresentValueRowsShowTheirOwnPresentValue)
{
    TbufPVSeries buf;
    buf.SetTransferRec(PVExample());
    buf.Calculate();
    TReportPVofSeries h;
    FillReportHeader(buf, h, context);
    // The opening row and twelve deposits. This must hold before h.Rows[12] is read below.
    ASSERT_EQ(h.Rows.Count(), 13);
    // The opening row has no deposit of its own, so both its present value and the running sum
    // start at zero.
    EXPECT_EQ(h.Rows[0]->PresentValue, 0);
    EXPECT_EQ(h.Rows[0]->RunningPV, 0);
    EXPECT_NEAR(h.Rows[1]->PresentValue, 990.10, 0.005);
    EXPECT_NEAR(h.Rows[12]->PresentValue, 887.45, 0.005);
    EXPECT_NEAR(h.Rows[12]->RunningPV, 11255.08, 0.005);
    EXPECT_NEAR(h.Rows[12]->RunningPayment, 12000, 1e-9);
    // The present value report names its preparer block even without the account details.
    EXPECT_EQ(Text(*ReportValue(h, "Prepared For", 0)), "Prepared For:");
    // Ten blanks and "1.00": plain numbers are padded to 14 characters like the amounts.
    EXPECT_EQ(Text(*ReportValue(h, "Total Years Value", 0)), "          1.00");
    const auto report = PrintSchedule(buf, With("pv_calc.FR3"));
    const std::string text = rpt::textOf(report);
    for (const char* s : {"$11,255.08", "$12,000.00", "$990.10", "$887.45", "06/30/2024", "Assumed Rate:",
                          "* PV of N period's deposit after N periods.", "** PV of accumulated deposits through period N."})
        EXPECT_TRUE(Has(text, s)) << s;
    EXPECT_NEAR(LeftmostItem(report), 0.75 * 96, 0.5);
}

// The day the present value report was printed, as its reader writes a date: month first in the United
// States, day first with dots in Germany (never "06.30.2024", the month first with the German dots).
TEST_F(SeriesReportsTest, PresentValueReportDateIsInTheCountrysOrder)
{
    TbufPVSeries buf;
    buf.SetTransferRec(PVExample());
    buf.Calculate();
    // Pairs a locale with the date text expected under it. The "C" case comes first, so it has
    // been checked even where the second locale is not installed.
    const struct {
        const char* locale;
        const char* date;
    } cases[] = {{"C", "06/30/2024"}, {kDecimalCommaLocale, "30.06.2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Declared inside the loop so that the profile object ends with its own pass and the next
        // locale starts with a new one.
        CountryProfile profile(c.locale);
        // GTEST_SKIP returns from the whole test, not just from this pass, so cases added after a
        // locale that is not installed would not run.
        if (!profile.available()) GTEST_SKIP() << c.locale << " is not installed";
        const auto report = PrintSchedule(buf, With("pv_calc.FR3"));
        const auto& items = report.pages.at(0).items;
        const auto date = std::find_if(items.begin(), items.end(),
                                       [](const rpt::PreparedItem& i) { return rpt::sameName(i.name, "MemoDate1"); });
        // The iterator is dereferenced in the next check, so a template without this memo has to
        // end the test here.
        ASSERT_NE(date, items.end());
        EXPECT_EQ(date->text, c.date);
    }
}

TEST_F(SeriesReportsTest, ShadingMemoFollowsTheSetting)
{
    TbufFV buf;
    buf.SetTransferRec(FVExample());
    buf.Calculate();
    // Prints the report with the setting given and tells whether a "Memo38" on the first page has
    // a fill. It works on its own copy of the context, so the two calls do not influence each
    // other.
    auto shaded = [&](bool on) {
        TSeriesReportContext c = With("FV_calc.FR3");
        c.ShowAlternateColor = on;
        const auto r = PrintSchedule(buf, c);
        return std::any_of(r.pages[0].items.begin(), r.pages[0].items.end(),
                           [](const rpt::PreparedItem& i) { return i.name == "Memo38" && i.fill.has_value(); });
    };
    EXPECT_FALSE(shaded(false));
    EXPECT_TRUE(shaded(true));
}

TEST_F(SeriesReportsTest, EmptyScheduleStillPrintsItsHeaderAndAMissingTemplateRaises)
{
    // Calculate is not called, so there are no rows; the inputs handed over must be enough for the
    // header to show the periodic amount.
    TbufPVSeries buf;
    buf.SetTransferRec(PVExample());
    const std::string text = rpt::textOf(PrintSchedule(buf, With("pv_calc.FR3")));
    EXPECT_TRUE(Has(text, "Periodic Amount:"));
    EXPECT_TRUE(Has(text, "$1,000.00"));
    TSeriesReportContext missing = context;
    // The directory is the real one and just the file name is wrong, so the error must come from
    // the missing file. Its code is compared too, so another report error would not pass.
    missing.TemplateFile = Reports() / "no_such_series.FR3";
    EXPECT_EQ(RaisedCode<rpt::EReportError>([&] { PrintSchedule(buf, missing); }), rpt::EReportError::kMissingFile);
}

// Every shipped series template loads and holds the objects the program looks up.
TEST_F(SeriesReportsTest, TemplatesHoldTheObjectsTheProgramFinds)
{
    for (const char* file : {"FV_calc.FR3", "Annuity_calc.FR3", "pv_calc.FR3"}) {
        // Loads the template without a buffer, so a damaged template shows up here apart from
        // errors in the calculations. The file name in the messages tells which of the three
        // failed.
        const rpt::Template t = rpt::Template::load(Reports() / file);
        EXPECT_NE(t.band("masterdata1"), nullptr) << file;
        EXPECT_NE(t.memo("memo38"), nullptr) << file;
        EXPECT_NE(t.band("PageFooter2"), nullptr) << file;
    }
}

// Every variable the three reports name gets an answer for the first row; the formats of a few, written
// out by hand: "%13.4n%1s" of 6, "%15.4n%1s" of 6, "%14.2n" of 1 and two-digit dates.
TEST_F(SeriesReportsTest, EveryNamedVariableIsAnswered)
{
    // Names that all three headers must answer. The account's names belong here although the
    // account is not shown: an answer may be an empty text, but it must exist.
    const std::vector<std::string> shared = {
        "PeriodCap", "DateCap", "Prepared on", "Prepared By", "Prepared By Value", "Prepared By1", "Prepared For",
        "Prepared For Value", "Prepared For1", "Business", "Business value", "Address", "Address Value",
        "Address Value2", "Address Value3", "Address Value4", "Address Value5", "Phone One", "Phone One Value",
        "Phone Two", "Phone Two Value", "Ext", "Ext Value", "Page Caption", "Period", "dTransDate"};
    // Takes the names by value because the shared ones are appended to them. Row 1 is the first
    // line after the opening one, so row variables and header variables can be asked for in the
    // same way.
    auto expectAll = [&](const auto& h, std::vector<std::string> names) {
        names.insert(names.end(), shared.begin(), shared.end());
        for (const std::string& n : names) EXPECT_TRUE(ReportValue(h, n, 1).has_value()) << n;
    };
    TbufFV fv;
    TReportFV f;
    Fill(fv, FVExample(), f);
    expectAll(f, {"Future Value Schedule", "Future Value Schedule Page", "DepositCap", "DepositCap2", "WithdrawalCap",
                  "WithdrawalCap2", "InterestCap", "InterestCap2", "LossesDueToCap", "LossesDueTo", "InflationTaxcap",
                  "EarnedCap", "Gaincap", "TotalCap", "TotalCap2", "Loss", "Accumulation", "PVText", "Starting Date",
                  "StartingDateText", "StartingDayText", "NumPmtsText", "RateText", "DepositText", "RateBasisText",
                  "PYRText", "CmpPYRText", "InflationRateText", "MarginalTaxRateText", "PmtMthdText", "FVText",
                  "PrincipalText", "GainText", "TaxesPaidText", "InflationLossText", "RealFVText", "EndingDateText",
                  "TermText", "PVValue", "DepositValue", "FVValue", "PrincipalValue", "GainValue", "TaxesPaidValue",
                  "InflationLossValue", "RealFVValue", "RateValue", "InflationRateValue", "MarginalTaxRateValue",
                  "NumPmtsValue", "TermValue", "StartingDateValue", "EndingDateValue", "StartingDayValue", "PYRValue",
                  "CmpPYRValue", "RateBasisValue", "PmtMthdValue", "PmtValue", "Interest", "RunInterest", "TaxInfla",
                  "Accumulate"});
    // 13 characters for the number and one for the sign: seven blanks, "6.0000" and "%" make 14.
    EXPECT_EQ(Text(*ReportValue(f, "RateValue", 0)), "       6.0000%");
    EXPECT_EQ(Text(*ReportValue(f, "TermValue", 0)), "          1.00");
    EXPECT_EQ(Text(*ReportValue(f, "StartingDateValue", 0)), "01/15/24");
    EXPECT_EQ(Text(*ReportValue(f, "dTransDate", 1)), "02/15/24");
    EXPECT_EQ(Text(*ReportValue(f, "LossesDueToCap", 0)), "Losses Due to");

    TbufAnnuity annuity;
    TReportAnnuity a;
    Fill(annuity, AnnuityExample(), a);
    expectAll(a, {"Annuity Schedule", "Annuity Schedule Page", "DepositCap", "DepositCap2", "WithdrawalCap",
                  "WithdrawalCap2", "InterestCap", "InterestCap2", "EarnedCap", "TotalCap", "TotalCap2", "BalanceCap",
                  "RunningCap", "WaterMark1", "WaterMark2", "Starting Date", "PresentValueText", "DepositWithdrawl",
                  "Initial Annual Rate", "Flow Frequency", "Compounding Period", "Rate Basis", "Inflation Rate",
                  "Marginal Tax Rate", "Payment Period", "PresentValueValue", "Deposit Withdrawl Value",
                  "Initial Annual Rate Value", "Inflation Rate Value", "Marginal Tax Rate Value",
                  "Starting Date Value", "Cash Flow Frequency Value", "Compounding Period Value", "Rate Basis Value",
                  "Payment Period Value", "PmtValue", "Interest", "RunInterest", "RunPmt", "Balance"});
    // The annuity's rate is two characters wider than the future value's: 15 for the number and
    // one for the sign make 16.
    EXPECT_EQ(Text(*ReportValue(a, "Initial Annual Rate Value", 0)), "         6.0000%");
    EXPECT_EQ(Text(*ReportValue(a, "Deposit Withdrawl Value", 0)), "   ($1,000.00)");

    TbufPVSeries pv;
    TReportPVofSeries p;
    Fill(pv, PVExample(), p);
    // "PeriodCap" is also among the shared names and is simply asked for twice; a duplicate does
    // no harm.
    expectAll(p, {"PeriodCap", "AdjustedCap", "AmountCap", "AmountCap2", "DepositCap", "RunningCap", "PVOfacap",
                  "PVCap", "RunningCap2", "Starting Date", "Periodic Amount", "Present Value", "Total Periods",
                  "Assumed Rate", "Cash Flow Frequency", "Compounding Frequency", "Rate Basis",
                  "Total Periodic Cash Flow", "Total Years", "Starting Date Value", "Total Periods Value",
                  "Present Value Value", "Periodic Amount Value", "Total Periodic Cash Flow Value", "Total Years Value",
                  "Assumed Rate Value", "Cash Flow Frequency Value", "Compounding Frequency Value", "Rate Basis Value",
                  "PVofaFooter", "RunningFooter", "PmtValue", "RunPmt", "PV", "RunPV"});
    // Same 14 characters as the future value's rate. "12.0000" is one digit longer than "6.0000",
    // so one blank fewer stands before it.
    EXPECT_EQ(Text(*ReportValue(p, "Assumed Rate Value", 0)), "      12.0000%");
    EXPECT_EQ(Text(*ReportValue(p, "Present Value Value", 0)), "    $11,255.08");
}
