/*
 * Checks the lease-versus-buy calculation against spreadsheet figures, and then the outputs built
 * from it: clipboard text, printed reports, documents, stored settings and charts. Most tests
 * start from the Van example, change a few inputs, pass them through SetInputs and Calculate, and
 * read the table by row number and column. Column 0 is origination, columns 1 and up are years,
 * and a lease that ends mid-year adds one more column. Output is asked for only after a successful
 * Calculate, since a refused one leaves the clipboard text unavailable. The chart tests call a
 * free function and need no buffer.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "core/masks_unit.h"
#include "shell/app_info_xml.h"
#include "shell/report_classes.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"
#include "tests/calculators/advisers_property/adviser_examples.h"

namespace {

namespace fs = std::filesystem;

using adviser_examples::Van;

// Expected strings are in United States form, such as ($6,960) or 12/09/25, which is why the tests
// share this base. The helpers keep each test down to its inputs and the cells it checks.
class LeaseBuyBuffer : public UnitedStatesFormatsTest {
protected:
    // Follows the order the buffer needs, inputs first and then the calculation, and hands back a
    // finished buffer by value, so tests share no state through it. Tests that expect Calculate to
    // raise build their own buffer, because they need to hold it afterwards.
    TbufLeaseBuy Calculated(const TadvLeaseBuyTransferRec& inputs)
    {
        TbufLeaseBuy b;
        b.SetInputs(inputs);
        b.Calculate();
        return b;
    }
    // Reads the formatted text, not the number behind it. Tests that need cents go to
    // Row(n).Values instead, where an empty cell is an optional without a value.
    static std::string Cell(const TbufLeaseBuy& b, int row, int column)
    {
        return b.Row(row).Amounts[static_cast<std::size_t>(column)];
    }
    // The process id in the directory name keeps test processes running side by side out of each
    // other's files. Only that directory is created, not the file or any subdirectory named in the
    // argument.
    fs::path TempFile(const std::string& name) const
    {
        const fs::path dir = fs::temp_directory_path() / ("lease_buy_" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir / name;
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of TearDown, so the
        // base class's TearDown still runs. Most tests never create the directory, and removing a
        // path that isn't there is no error.
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("lease_buy_" + std::to_string(getpid())), ec);
        UnitedStatesFormatsTest::TearDown();
    }
};

// Spreadsheet figures: PMT(0.5 %, 60, -30000) = 579.98; CUMIPMT(0.5 %, 60, 30000, 1, 12, 0) = 1,655.71;
// 10,000 - 60 x 579.98 = -24,798.80.
TEST_F(LeaseBuyBuffer, VanTableHoldsTheSpreadsheetFigures)
{
    // With the unrounded amounts, 12 x 579.98 = 6,959.76 shows as ($6,960) and the closing
    // -24,798.80 as ($24,799). Cells show whole dollars, and parentheses mark money going out.
    const TbufLeaseBuy b = Calculated(Van());
    EXPECT_EQ(b.HorizonYears(), 5);
    EXPECT_EQ(b.HorizonLeftover(), 0);
    for (int year = 1; year <= 5; ++year) EXPECT_EQ(Cell(b, 16, year), "($6,960)") << year;
    EXPECT_EQ(Cell(b, 6, 1), "$1,656");
    EXPECT_EQ(Cell(b, 18, 5), "$10,000");
    EXPECT_EQ(Cell(b, 25, 5), "($24,799)");
    EXPECT_EQ(Cell(b, 45, 1), "($6,000)");
    EXPECT_EQ(Cell(b, 59, 5), "($30,000)");
    EXPECT_EQ(Cell(b, 52, 5), "$0");
    EXPECT_EQ(Cell(b, 53, 5), "$0");
    // Column 6 lies past the end column of a five-year term. It can still be read and holds an
    // empty text, which the report test relies on when it walks four columns on a partly filled
    // page.
    EXPECT_EQ(Cell(b, 18, 6), "");
    // Headings sit one place to the right of the amounts, because index 0 holds the caption of the
    // label column. Table column c is therefore under Headings[c + 1]: year 5 is column 5 but
    // heading 6.
    EXPECT_EQ(b.Row(1).Headings[0], "Year:");
    EXPECT_EQ(b.Row(1).Headings[1], "Origination");
    EXPECT_EQ(b.Row(1).Headings[6], "5");
    EXPECT_EQ(b.Row(9).Label, std::string(29, '_'));
    EXPECT_EQ(Cell(b, 9, 3), std::string(18, '_'));
    EXPECT_EQ(b.Row(61).Label, "() indicates outflow");
}

// 29,000 financed at 6.9 % over 60 months against a 36-month lease, checked against a schedule of
// cent-rounded payments: PMT(6.9 %/12, 60, -29000) = 572.87; interest 1,843.88, 1,485.58 and 1,101.76 in years
// 1 to 3; 12,807.90 still owed after 36 payments, paid off at the end of the lease.
TEST_F(LeaseBuyBuffer, LoanYearsMatchACentRoundedSchedule)
{
    TadvLeaseBuyTransferRec r = Van();
    r.PriceText = 29000;
    r.PurchaseRateText = 6.9f;
    r.LeaseNumPmtsText = 36;
    const TbufLeaseBuy b = Calculated(r);
    // The lease sets the horizon: 36 lease payments give three years although the loan runs for
    // 60. What is still owed on the loan then falls into the last column, in row 19.
    EXPECT_EQ(b.HorizonYears(), 3);
    ASSERT_TRUE(b.Row(16).Values[1].has_value());
    // 12 x 572.87 = 6,874.44. The half-cent tolerance tells payments rounded to the cent from
    // unrounded ones, whose yearly sum would drift by more than that if the rounding moved the
    // payment by over 0.0004.
    EXPECT_NEAR(*b.Row(16).Values[1], -12 * 572.87, 0.005);  // a year's loan payments
    const double interest[] = {1843.88, 1485.58, 1101.76};
    for (int year = 1; year <= 3; ++year) {
        ASSERT_TRUE(b.Row(6).Values[static_cast<std::size_t>(year)].has_value()) << year;
        EXPECT_NEAR(*b.Row(6).Values[static_cast<std::size_t>(year)], interest[year - 1], 0.01) << year;
    }
    ASSERT_TRUE(b.Row(19).Values[3].has_value());
    EXPECT_NEAR(*b.Row(19).Values[3], -12807.90, 0.01);
}

// With an option at 8,000 and a resale value of 10,000, the lessee buys and resells: 10,000 comes
// in, 8,000 goes out, and the 30,000 of lease payments shrinks by the 2,000 gain to 28,000. In the
// unchanged example both rows are $0.
TEST_F(LeaseBuyBuffer, OptionBelowTheResaleValueIsTaken)
{
    TadvLeaseBuyTransferRec r = Van();
    r.LeaseEndOptionPriceText = 8000;
    const TbufLeaseBuy b = Calculated(r);
    EXPECT_EQ(Cell(b, 52, 5), "$10,000");
    EXPECT_EQ(Cell(b, 53, 5), "($8,000)");
    EXPECT_EQ(Cell(b, 59, 5), "($28,000)");
}

// The balance after 40 of 60 payments: PV(0.5 %, 20, -579.98) = 11,012.32.
TEST_F(LeaseBuyBuffer, ShorterLeaseEndsInAPartialYearWithTheLoanBalance)
{
    TadvLeaseBuyTransferRec r = Van();
    r.LeaseNumPmtsText = 40;
    const TbufLeaseBuy b = Calculated(r);
    // 40 monthly payments are 3 x 12 + 4, so three whole years and four months are left over. The
    // leftover gets column 4 of its own.
    EXPECT_EQ(b.HorizonYears(), 3);
    EXPECT_EQ(b.HorizonLeftover(), 4);
    ASSERT_TRUE(b.Row(19).Values[4].has_value());
    // Carrying the balance forward for 40 months at the cent-rounded 579.98 gives about 11,012.58,
    // while the present value formula gives 11,012.32. The tolerance of 1.0 spans the two, and the
    // first one explains why the cell shows ($11,013).
    EXPECT_NEAR(*b.Row(19).Values[4], -11012.32, 1.0);
    EXPECT_EQ(Cell(b, 19, 4), "($11,013)");
    const auto pages = b.CashFlowPages();
    // Columns 0 to 4 make five and a page takes four, so the partial year stands alone on the
    // second page. Its heading is empty because it isn't a numbered year.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].Columns, 1);
    EXPECT_EQ(pages[1].Headings[1], "");
}

// Every column's detail rows add up to its totals, whatever the timings, terms and taxes.
TEST_F(LeaseBuyBuffer, DetailRowsAddUpToTheirTotals)
{
    // Each entry pairs a total row with the detail rows that feed it. A row added to the table
    // within one of these blocks has to be listed here too, or its amounts will make the sums
    // differ.
    const std::vector<std::pair<int, std::vector<int>>> totals = {
        {10, {4, 5, 6, 7, 8}},
        {22, {13, 14, 15, 16, 17, 18, 19, 20}},
        {39, {31, 32, 33, 34, 35, 36, 37}},
        {56, {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
    };
    // Three timings by three lease lengths give nine runs: 60 payments match the loan, 36 end on a
    // whole year before the loan does, and 40 end inside a year. The inputs below are set to
    // nonzero values so that many of the detail rows carry amounts.
    for (int timing = 0; timing <= 2; ++timing)
        for (int leasePayments : {60, 36, 40}) {
            TadvLeaseBuyTransferRec r = Van();
            r.LeaseNumPmtsText = static_cast<std::int16_t>(leasePayments);
            r.DeductDepositWhenText = timing;
            r.DeductSalesTaxWhenText = timing;
            r.LeaseSalesTaxText = 5;
            r.AcquisitionCostsText = 1000;
            r.LeaseMiscExpenseText = 1200;
            r.LeaseDepositText = 750;
            r.TaxRateText = 30;
            r.TaxRateSaleText = 20;
            r.BusinessUsePercentText = 100;
            r.DepreciateText = true;
            r.LifeText = 5;
            r.PurchaseSalesTaxText = 6;
            r.PurchaseDepositText = 2000;
            r.TaxRatePropertyText = 1;
            r.PropTaxOnPurchaseText = r.PropTaxOnLeaseText = true;
            r.LeaseEndOptionPriceText = 8000;
            const TbufLeaseBuy b = Calculated(r);
            const std::string tag = "timing " + std::to_string(timing) + ", " + std::to_string(leasePayments);
            for (int c = 0; c <= b.EndColumn(); ++c)
                for (const auto& [total, details] : totals) {
                    double sum = 0;
                    // An empty cell counts as zero, both in the details and in the total, so a
                    // column where nothing happens passes without a special case.
                    for (int d : details) sum += b.Row(d).Values[static_cast<std::size_t>(c)].value_or(0);
                    EXPECT_NEAR(sum, b.Row(total).Values[static_cast<std::size_t>(c)].value_or(0), 0.01)
                        << tag << ", row " << total << ", column " << c;
                }
            // Rows 25 and 59 hold the overall result in the end column only. Each must equal its
            // yearly total row, 22 or 56, summed over the columns from origination to the end.
            double finance = 0, lease = 0;
            for (int c = 0; c <= b.EndColumn(); ++c) {
                finance += b.Row(22).Values[static_cast<std::size_t>(c)].value_or(0);
                lease += b.Row(56).Values[static_cast<std::size_t>(c)].value_or(0);
            }
            EXPECT_NEAR(*b.Row(25).Values[static_cast<std::size_t>(b.EndColumn())], finance, 0.01) << tag;
            EXPECT_NEAR(*b.Row(59).Values[static_cast<std::size_t>(b.EndColumn())], lease, 0.01) << tag;
            // The timing decides where the acquisition costs and the sales tax sit.
            const bool first = timing == 0, last = timing == 2;
            // These checks look at whether a cell is filled, not at its amount. Timing 0 fills the
            // origination column, timing 2 the end column, and timing 1 neither of the two in rows
            // 31 and 48. Row 47 differs: its origination cell is filled at timing 2 as well and is
            // empty only at timing 1.
            EXPECT_EQ(b.Row(31).Values[0].has_value(), first) << tag;
            EXPECT_EQ(b.Row(33).Values[0].has_value(), first) << tag;
            EXPECT_EQ(b.Row(48).Values[0].has_value(), first) << tag;
            EXPECT_EQ(b.Row(47).Values[0].has_value(), !(timing == 1)) << tag;
            EXPECT_EQ(b.Row(31).Values[static_cast<std::size_t>(b.EndColumn())].has_value(), last) << tag;
            EXPECT_EQ(b.Row(48).Values[static_cast<std::size_t>(b.EndColumn())].has_value(), last) << tag;
        }
}

TEST_F(LeaseBuyBuffer, PartialYearCarriesItsShareOfTheMiscExpense)
{
    TadvLeaseBuyTransferRec r = Van();
    r.LeaseNumPmtsText = 40;
    r.LeaseMiscExpenseText = 1200;
    const TbufLeaseBuy b = Calculated(r);
    // Row 36 carries the expense as a positive deduction and row 50 the same amount as a negative
    // cash flow, so a change to the proration has to reach both rows.
    EXPECT_EQ(*b.Row(36).Values[3], 1200);
    EXPECT_EQ(*b.Row(36).Values[4], 400);  // 4 of 12 months
    EXPECT_EQ(*b.Row(50).Values[4], -400);
}

TEST_F(LeaseBuyBuffer, FinancedSalesTaxReachesTheAnalysis)
{
    TadvLeaseBuyTransferRec r = Van();
    r.PurchaseSalesTaxText = 5;
    r.TaxFinancedText = true;
    const TbufLeaseBuy b = Calculated(r);
    // 30,000 plus 5 % tax is 31,500, all of it borrowed. Row 14 then holds 0 at origination, a
    // filled cell and not an empty one, since the optional is dereferenced here.
    EXPECT_EQ(b.Analysis().AmountFinanced, 31500);
    EXPECT_EQ(*b.Row(14).Values[0], 0);
}

// The column count decides the pages: origination, the whole years, and one more for a partial
// year, split into fours. For 52 payments that is 1 + 4 + 1 = 6 columns, so a full page and one
// with two; for 88 it is 1 + 7 + 1 = 9, so a third page with one.
TEST_F(LeaseBuyBuffer, PagesGoOnWhileAPageStartsWithinTheTerm)
{
    struct Case {
        int payments, pages, lastColumns;
    } cases[] = {
        {48, 2, 1},  // four whole years: year 4 alone on the second page
        {52, 2, 2},  // four years and a partial one: year 4 and the partial year
        {36, 1, 4},  // origination and three years
        {44, 2, 1},  // three years and eight months: the partial year opens the second page
        {88, 3, 1},  // seven years and four months
    };
    for (const Case& c : cases) {
        TadvLeaseBuyTransferRec r = Van();
        // The loan is stretched to 120 payments so that it outlasts the longest lease in the list,
        // 88, and the lease alone varies between the cases.
        r.PurchaseNumPmtsText = 120;
        r.LeaseNumPmtsText = static_cast<std::int16_t>(c.payments);
        const TbufLeaseBuy b = Calculated(r);
        const auto pages = b.CashFlowPages();
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.payments;
        EXPECT_EQ(pages.back().Columns, c.lastColumns) << c.payments;
        // Even a page with a single column carries the full set of 58 rows.
        EXPECT_EQ(pages.back().Rows.size(), 58u);
    }
}

TEST_F(LeaseBuyBuffer, LongestHorizonStaysInsideTheTable)
{
    TadvLeaseBuyTransferRec r = Van();
    r.PurchaseNumPmtsText = r.LeaseNumPmtsText = 372;  // 31 whole years
    const TbufLeaseBuy b = Calculated(r);
    // 31 years plus origination are 32 columns, which fill exactly eight pages of four. One more
    // month would need a column for the partial year, and Calculate refuses that with code 103
    // instead of writing past the table.
    EXPECT_EQ(b.EndColumn(), 31);
    EXPECT_EQ(b.CashFlowPages().size(), 8u);
    r.PurchaseNumPmtsText = r.LeaseNumPmtsText = 373;
    TbufLeaseBuy refused;
    refused.SetInputs(r);
    EXPECT_EQ(RaisedCode<EAdvisorException>([&] { refused.Calculate(); }), 103);
}

TEST_F(LeaseBuyBuffer, RefusedInputsKeepTheLastCalculation)
{
    TbufLeaseBuy b = Calculated(Van());
    const std::string before = b.ClipboardText(46000);
    struct Case {
        int loanPayments, leasePayments, loanFrequency, leaseFrequency, code;
    } cases[] = {{374, 60, 5, 5, 104}, {60, 374, 5, 5, 104}, {32, 32, 10, 10, 103}, {60, 60, 5, 7, 102}};
    for (const Case& c : cases) {
        TadvLeaseBuyTransferRec r = Van();
        r.PurchaseNumPmtsText = static_cast<std::int16_t>(c.loanPayments);
        r.LeaseNumPmtsText = static_cast<std::int16_t>(c.leasePayments);
        r.PurchasePmtPYRText = c.loanFrequency;
        r.LeasePmtPYRText = c.leaseFrequency;
        // The same buffer goes through all the refusals, so each case also shows that an earlier
        // refusal doesn't disturb the next. After each one the buffer counts as not calculated,
        // and asking for its text raises 125.
        b.SetInputs(r);
        EXPECT_EQ(RaisedCode<EAdvisorException>([&] { b.Calculate(); }), c.code);
        EXPECT_FALSE(b.Calculated());
        EXPECT_EQ(RaisedCode<EAdvisorException>([&] { b.ClipboardText(46000); }), 125);
    }
    // Calculating the original inputs again must give exactly the earlier text, so nothing from
    // the refused runs may linger in the table.
    b.SetInputs(Van());
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(46000), before);
    TadvLeaseBuyTransferRec huge = Van();
    huge.PriceText = 1e308;
    b.SetInputs(huge);
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), ERangeError::kCode);
    // The overflow is found only while calculating, yet the table still shows the Van's payments.
    // Results must therefore not replace the old table until the whole calculation has succeeded.
    EXPECT_EQ(Cell(b, 16, 1), "($6,960)");
}

TEST_F(LeaseBuyBuffer, NarrativeWrapsAtEightyFiveColumns)
{
    const TbufLeaseBuy b = Calculated(Van());
    ASSERT_FALSE(b.Narrative().empty());
    std::size_t longest = 0;
    for (const std::string& line : b.Narrative()) longest = std::max(longest, line.size());
    // Guards the test itself: if no raw line were longer than 85 characters, the check on the
    // wrapped lines below would pass without any wrapping having taken place.
    ASSERT_GT(longest, 85u);
    for (const std::string& line : b.WrappedNarrative()) EXPECT_LE(line.size(), 85u) << line;
}

TEST_F(LeaseBuyBuffer, ClipboardTextOfTheVan)
{
    const TbufLeaseBuy b = Calculated(Van());
    const std::string text = b.ClipboardText(46000);  // 9 December 2025
    const std::string head =
        "Lease v. Buy Adviser\r\n\r\n"
        "General Information: \r\n\r\n"
        "Asset to be bought or leased?:                             Van\r\n"
        "Prospective buyer or lessee?:                         Fleet Co\r\n"
        "Discount rate or cost of capital?:                     0.0000%\r\n"
        "Percentage used for business?:                               0\r\n"
        "Marginal tax rate on ordinary income?:                  0.000%\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("Price of asset?:                                    $30,000.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Payment frequency?:                                    Monthly\r\n"), std::string::npos);
    EXPECT_NE(text.find("Depreciable life in years?:                                0.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Qualified or Liberty Zone Asset?:                           No\r\n"), std::string::npos);
    EXPECT_NE(text.find("Is Asset Electric Auto?:                                    No\r\n\r\n\r\n"),
              std::string::npos);
    // Narrative lines run on as paragraphs.
    EXPECT_NE(text.find(b.Narrative().front() + " "), std::string::npos);
    const std::string pageHead = "12/09/25                     Lease v. Buy Adviser Cash flows\t                      Page 1\r\n";
    EXPECT_NE(text.find(pageHead), std::string::npos);
    // The label in 28 columns, the empty origination cell in 20, each year in 15.
    const std::string loanPayments = "\r\nLoan Payments:" + std::string(14 + 20 + 7, ' ') + "($6,960)" +
                                     std::string(7, ' ') + "($6,960)" + std::string(7, ' ') + "($6,960)\r\n";
    EXPECT_NE(text.find(loanPayments), std::string::npos);
    EXPECT_NE(text.find("\r\nADJUSTMENTS TO TAXABLE INCOME"), std::string::npos);
    EXPECT_NE(text.find("Page 2\r\n"), std::string::npos);
    // The Van's six columns fit on two pages, so a third heading would mean that an empty page was
    // written.
    EXPECT_EQ(text.find("Page 3\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    // The whole text, byte for byte, as the layout above gives it.
    std::ifstream golden(TALLYRA_TEST_DATA "/lease_buy/van_clipboard.txt", std::ios::binary);
    // The file is opened in binary mode so that its line ends stay as stored, because the text is
    // compared with its \r\n pairs included. Any change to the layout needs this file renewed as
    // well.
    ASSERT_TRUE(golden.good());
    const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, expected);
}

TEST_F(LeaseBuyBuffer, ReportTextsOfEveryInput)
{
    TbufLeaseBuy b = Calculated(Van());
    const auto inputs = b.ReportInputs();
    ASSERT_EQ(inputs.size(), static_cast<std::size_t>(kLeaseBuyInputCount));
    EXPECT_EQ(inputs[liPrice].Label, "Price of asset?:");
    // Numbers are set flush right in 16 characters, and a percent sign follows after them: 6.00%
    // is therefore 17 long. Choices such as "First" are left without padding.
    EXPECT_EQ(inputs[liPrice].Value, "      $30,000.00");
    EXPECT_EQ(inputs[liPurchaseRate].Value, "            6.00%");
    EXPECT_EQ(inputs[liBusinessUse].Value, "               0%");
    EXPECT_EQ(inputs[liLife].Value, "            0.00");
    EXPECT_EQ(inputs[liDeductDepositWhen].Value, "First");
    EXPECT_EQ(inputs[liLibertyZone].Label, "Qualified or Liberty Zone Asset?:");
}

TEST_F(LeaseBuyBuffer, DefaultsSetOnlyTheirOwnInputs)
{
    TbufLeaseBuy b;
    b.Options.DepreciationMthd = 2;
    b.Options.DeductDepositWhen = 2;
    b.Options.DeductSalesTaxWhen = 1;
    b.Options.LeasePmtPYR = 7;
    b.Options.LoanRate = 7.5;
    // Only the inputs that have a default are overwritten. The lease's frequency changes to 7
    // while the loan's stays at 5, a pair that Calculate would refuse with code 102 if both were
    // left so.
    b.ApplyLocalDefaults();
    EXPECT_EQ(b.Inputs.DepreciationMthdText, 2);
    EXPECT_EQ(b.Inputs.DeductDepositWhenText, 2);
    EXPECT_EQ(b.Inputs.DeductSalesTaxWhenText, 1);
    EXPECT_EQ(b.Inputs.LeasePmtPYRText, 7);
    EXPECT_EQ(b.Inputs.PurchasePmtPYRText, 5);  // the loan's frequency stays
    EXPECT_EQ(b.Inputs.PurchaseRateText, 7.5f);
}

TEST_F(LeaseBuyBuffer, TextsAreCutToThirtyCharacters)
{
    TbufLeaseBuy b;
    TadvLeaseBuyTransferRec r = Van();
    r.KAssetText = std::string(40, 'a');
    b.SetInputs(r);
    // Thirty is also the width of the text field in the older stream record, and stored settings
    // are cut to the same length on reading.
    EXPECT_EQ(b.Inputs.KAssetText.size(), 30u);
}

TEST_F(LeaseBuyBuffer, DocumentRoundTripKeepsTheFlagsNoDocumentHolds)
{
    TbufLeaseBuy b;
    TadvLeaseBuyTransferRec r = Van();
    r.LeaseSalesTaxText = 5.5f;
    r.DeductSalesTaxWhenText = 2;
    r.LibertyZonePropertyText = true;
    b.SetInputs(r);
    const std::string file = TempFile("van.lb").string();
    ASSERT_TRUE(b.SaveToFile(file));
    TbufLeaseBuy other;
    // Set before loading to show that a flag missing from the document keeps the value the
    // receiving buffer had. The saved buffer's own flag for the other one, true, is lost for the
    // same reason, and the receiver's false stays.
    other.Inputs.ElectricAutoText = true;
    EXPECT_EQ(other.LoadFromFile(file), 20);
    TadvLeaseBuyTransferRec expected = r;
    expected.LibertyZonePropertyText = false;
    expected.ElectricAutoText = true;
    EXPECT_EQ(other.Inputs, expected);
    // TempFile creates only the outer directory, so the two levels below it don't exist. Saving
    // there must report false and not raise.
    EXPECT_FALSE(b.SaveToFile((TempFile("none") / "missing" / "x.lb").string()));
}

// The older stream layout: a 19-byte header, then the 219-byte record.
std::string StreamDocument(int major, int minor, double price, const std::string& asset, std::uint8_t assetLength)
{
    // Starting from zeros leaves the fields not written below at 0 or false. Offsets into the
    // record are written as 19 + n, so n can be compared with the record's layout directly.
    std::string bytes(19 + 219, '\0');
    // The tag is a length byte followed by that many characters, the same form the asset text
    // takes further down.
    bytes[0] = 2;
    bytes[1] = 'L';
    bytes[2] = 'B';
    bytes[17] = static_cast<char>(major);
    bytes[18] = static_cast<char>(minor);
    // The record is packed, so its numbers sit at odd offsets. Copying bytes with memcpy avoids
    // access through a misaligned pointer and writes them in the machine's own byte order.
    std::memcpy(&bytes[19 + 94], &price, 8);
    const std::int16_t payments = 60;
    std::memcpy(&bytes[19 + 35], &payments, 2);
    const std::int32_t monthly = 5;
    std::memcpy(&bytes[19 + 37], &monthly, 4);
    std::memcpy(&bytes[19 + 121], &monthly, 4);
    // Length and characters are written independently, so a test can claim more characters than
    // the field has. The copy itself stops at 30, whatever the length of the text passed in.
    bytes[19 + 157] = static_cast<char>(assetLength);
    std::memcpy(&bytes[19 + 158], asset.data(), std::min<std::size_t>(asset.size(), 30));
    return bytes;
}

TEST_F(LeaseBuyBuffer, OlderStreamsByVersion)
{
    const std::string stored = "Truck" + std::string(25, 'T');  // 30 characters, of which the length byte says how many count
    struct Case {
        int major, minor;
        double price;
        std::uint8_t length;
        // An accepted version is major x 10 + minor, so 2.1 loads as 21 and 1.2 as 12. The
        // negative entries let one field serve both outcomes: -124 stands for a refusal with code
        // 124.
        int version;  // a negative value: the code it is refused with
        std::string asset;
    } cases[] = {
        {2, 1, 25000, 5, 21, "Van"},    // 2.1 keeps the window's asset
        {1, 2, 25000, 5, 12, "Truck"},  // 1.2 takes it
        {2, 0, 25000, 5, -124, "Van"},  // "Version Mismatch"
        {1, 2, std::nan(""), 5, -ERangeError::kCode, "Van"},
        {1, 2, 25000, 255, 12, stored},  // a length past the field reads the field's 30 characters
    };
    for (const Case& c : cases) {
        const std::string file = TempFile("old.lb").string();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before LoadFromFile opens it. Each case overwrites the same file.
        std::ofstream(file, std::ios::binary) << StreamDocument(c.major, c.minor, c.price, stored, c.length);
        TbufLeaseBuy b;
        b.SetInputs(Van());
        const TadvLeaseBuyTransferRec before = b.Inputs;
        if (c.version < 0) {
            EXPECT_EQ(RaisedCode([&] { b.LoadFromFile(file); }), -c.version) << c.major << "." << c.minor;
            // A refused document must leave the inputs as they were. With the NaN price the
            // refusal comes from a value inside the record, so fields read before it may not have
            // been applied either.
            EXPECT_EQ(b.Inputs, before);
            continue;
        }
        EXPECT_EQ(b.LoadFromFile(file), c.version);
        EXPECT_EQ(b.Inputs.PriceText, 25000);
        EXPECT_EQ(b.Inputs.KAssetText, c.asset);
    }
    const std::string text = TempFile("notes.txt").string();
    std::ofstream(text) << "just some notes";
    TbufLeaseBuy b;
    EXPECT_EQ(RaisedCode<EAdvisorException>([&] { b.LoadFromFile(text); }), 124);
}

// The charts' worked example: price 10,000, present values -9,000 and -8,000; rate 6 %, interest 2,000.
TEST(LeaseBuyCharts, WorkedExample)
{
    // The loan points start at half the current quantity and grow by a tenth each time, 12 in all:
    // 5,000 x 1.1^11 = 14,265.58. The present value moves in proportion to the price, from 4,500
    // to 12,839.03. Present values go in as negative outflows and are plotted as positive amounts.
    TadvLeaseBuyTransferRec r;
    r.PriceText = 10000;
    r.PurchaseRateText = 6;
    r.LeasePmtText = 500;
    const TLeaseBuyChart price = LeaseBuyChart(TLeaseBuyChartKind::AssetPrice, r, -9000, -8000, 2000);
    ASSERT_EQ(price.Varying.size(), 12u);
    EXPECT_NEAR(price.Varying.front().x, 5000, 1e-9);
    EXPECT_NEAR(price.Varying.front().y, 4500, 1e-9);
    EXPECT_NEAR(price.Varying.back().x, 14265.58, 0.005);
    EXPECT_NEAR(price.Varying.back().y, 12839.03, 0.005);
    EXPECT_NEAR(price.LeftMin, 4050, 1e-9);
    EXPECT_NEAR(price.LeftMax, 14829.07, 0.005);  // 1.05 x 4,500 x 1.1^12
    EXPECT_NEAR(price.BottomMin, 4500, 1e-9);
    EXPECT_NEAR(price.BottomMax, 15375, 1e-9);
    for (const auto& p : price.Constant) EXPECT_EQ(p.y, 8000);
    const TLeaseBuyChart rate = LeaseBuyChart(TLeaseBuyChartKind::LoanRate, r, -9000, -8000, 2000);
    ASSERT_EQ(rate.Varying.size(), 12u);
    EXPECT_NEAR(rate.Varying.front().x, 3, 1e-9);
    // Only the interest moves with the rate here: 9,000 - 2,000 = 7,000 stays fixed, and 2,000 x 3
    // / 6 is added for the first point, giving 8,000. At 8.5594 % the interest part is 2,853.12,
    // hence 9,853.12.
    EXPECT_NEAR(rate.Varying.front().y, 8000, 1e-9);
    EXPECT_NEAR(rate.Varying.back().x, 8.5594, 0.00005);
    EXPECT_NEAR(rate.Varying.back().y, 9853.12, 0.005);
    EXPECT_NEAR(rate.LeftMin, 6000, 1e-9);
    EXPECT_NEAR(rate.LeftMax, 10645.35, 0.005);
}

TEST(LeaseBuyCharts, ZeroQuantityHasNoVaryingPoints)
{
    // Points grown by a factor from half of zero would all fall on zero, so the chart leaves them
    // out. The axis limit must still come out finite for the chart to be drawn.
    TadvLeaseBuyTransferRec r;  // price, rate and payment all 0
    for (auto kind : {TLeaseBuyChartKind::AssetPrice, TLeaseBuyChartKind::LoanRate, TLeaseBuyChartKind::LeasePayment}) {
        const TLeaseBuyChart chart = LeaseBuyChart(kind, r, -9000, -8000, 2000);
        EXPECT_TRUE(chart.Varying.empty());
        EXPECT_TRUE(std::isfinite(chart.LeftMax));
    }
}

}  // namespace

namespace {

// The reports are prepared from the templates in the resources directory, not from copies made for
// the tests. Renaming an object in a template therefore breaks the lookups by name below.
const fs::path kReports = fs::path(TALLYRA_TEST_DATA) / ".." / ".." / "resources" / "reports";

// The text an item of a template object printed on a page; empty when the object printed nothing there.
std::string Printed(const platform::report::PreparedPage& page, const std::string& object)
{
    // The first text item with the name wins. An object that printed an empty text and one that
    // printed nothing look the same to the caller.
    for (const auto& item : page.items)
        if (item.kind == platform::report::PreparedItem::Kind::Text && item.name == object) return item.text;
    return {};
}

// Every amount of the table, on the page and in the column the grid shows it: the 40-payment lease ends in
// a partial year (N 3, R 4), so its second page holds the partial year alone.
TEST_F(LeaseBuyBuffer, CashFlowReportPrintsEveryCellOfTheTable)
{
    TadvLeaseBuyTransferRec r = Van();
    r.LeaseNumPmtsText = 40;
    const TbufLeaseBuy b = Calculated(r);
    const auto report = b.PrepareCashFlowReport(46000, "Courier New", 10, kReports / "leasevsbuy.fr3");
    ASSERT_EQ(report.pageCount(), 2u);
    for (std::size_t p = 0; p < report.pageCount(); ++p) {
        const auto& page = report.pages[p];
        EXPECT_EQ(Printed(page, "MemoColHeader0"), "Year:");
        for (int m = 1; m <= 4; ++m) {
            // Page p starts at table column 4p, so the second page's first cell column is column
            // 4. The heading is read at column + 1, because the headings begin with the caption.
            const std::size_t column = 4 * p + static_cast<std::size_t>(m) - 1;
            EXPECT_EQ(Printed(page, "MemoColHeader" + std::to_string(m)), b.Row(1).Headings[column + 1]);
            for (int n = 1; n <= 60; ++n) {
                if (n == 9 || n == 21 || n == 38 || n == 55) continue;  // rules, not texts
                const std::string want = b.Row(n).Amounts[column];
                // Empty cells are skipped, and so are the unused columns of the second page, where
                // the table holds empty texts. This loop doesn't notice something printed in such
                // a place; for the rules, the counts further down do.
                if (want.empty()) continue;
                EXPECT_EQ(Printed(page, "MemoRow" + std::to_string(n) + "Col" + std::to_string(m)), want)
                    << "row " << n << ", column " << column;
            }
        }
        EXPECT_EQ(Printed(page, "MemoPage"), "Page: " + std::to_string(p + 1));
        EXPECT_EQ(Printed(page, "MemoCaption"), "Lease v. Buy Adviser Cash flows");
        EXPECT_EQ(Printed(page, "MemoDate"), "12/09/25");
        EXPECT_EQ(Printed(page, "MemoLabel2"), "ADJUSTMENTS TO TAXABLE INCOME");
        EXPECT_EQ(Printed(page, "MemoLabel61"), "() indicates outflow");
    }
    // The spreadsheet figures: the loan payments and, at the end, the loan's balance.
    EXPECT_EQ(Printed(report.pages[0], "MemoRow16Col2"), "($6,960)");
    EXPECT_EQ(Printed(report.pages[1], "MemoRow19Col1"), "($11,013)");
    EXPECT_EQ(Printed(report.pages[1], "MemoColHeader1"), "");  // the partial year has no number
    // The rules above the totals stand over the one column the second page fills, not over the other three.
    auto rules = [&](std::size_t p) {
        return std::count_if(report.pages[p].items.begin(), report.pages[p].items.end(),
                             [](const auto& item) { return item.name.rfind("Rule", 0) == 0; });
    };
    // Four rows are rules, 9, 21, 38 and 55. Over four filled columns that makes 16 pieces, and
    // over the single column of the second page 4.
    EXPECT_EQ(rules(0), 16);
    EXPECT_EQ(rules(1), 4);
    // Preparing again gives the same pages, not more.
    EXPECT_EQ(b.PrepareCashFlowReport(46000, "Courier New", 10, kReports / "leasevsbuy.fr3"), report);
}

TEST_F(LeaseBuyBuffer, NarrativeReportPrintsEveryInputAndTheWrappedNarrative)
{
    const TbufLeaseBuy b = Calculated(Van());
    const auto report = b.PrepareNarrativeReport("Courier New", 10, kReports / "leasevsBuyNarrative.fr3");
    ASSERT_GE(report.pageCount(), 1u);
    std::vector<std::string> texts, lines;
    for (const auto& page : report.pages)
        for (const auto& item : page.items) {
            texts.push_back(item.text);
            if (item.name == "MemoLine") lines.push_back(item.text);
        }
    auto printed = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const auto& input : b.ReportInputs()) {
        EXPECT_TRUE(printed(input.Label)) << input.Label;
        EXPECT_TRUE(printed(input.Value)) << input.Label << ": " << input.Value;
    }
    EXPECT_TRUE(printed("Purchase Information: "));
    EXPECT_TRUE(printed("Lease v. Buy Adviser"));
    // Each wrapped line in order (an empty line prints nothing but its space).
    std::vector<std::string> wrapped = b.WrappedNarrative();
    // Blank lines are dropped from both lists before comparing, because they can't be matched one
    // to one. Order and text of the remaining lines still have to agree exactly.
    std::erase(wrapped, std::string());
    std::erase(lines, std::string());
    EXPECT_EQ(lines, wrapped);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 85u) << line;
    EXPECT_EQ(b.PrepareNarrativeReport("Courier New", 10, kReports / "leasevsBuyNarrative.fr3"), report);
}

TEST_F(LeaseBuyBuffer, ReportValueHandlersAnswerOnlyTheirNames)
{
    const TbufLeaseBuy b = Calculated(Van());
    TReportLeaseVsBuy report;
    // One call fills the whole report object: the pages, the wrapped narrative checked at the end,
    // and the texts of the inputs that the static NarrativeReportValue reads from it.
    b.BuildCashFlowPages(report);
    ASSERT_EQ(report.Pages.size(), 2u);
    const TLeaseVsBuyPage& first = report.Pages[0];
    // An empty text and nullopt mean different things: row 25 on the first page is a known cell
    // with nothing in it, while nullopt says the name isn't this handler's. Rule rows, rows
    // without cells, and columns outside 1 to 4 fall in the second group. Letter case in the names
    // doesn't matter.
    const std::pair<const char*, std::optional<std::string>> data[] = {
        {"colheader0", "Year:"},        {"ColHeader1", "Origination"}, {"ColHeader4", "3"},
        {"Row16Col2", "($6,960)"},      {"row25col1", ""},            {"Row21Col1", std::nullopt},
        {"Row58Col2", std::nullopt},    {"Row61Col1", std::nullopt},  {"Row16Col5", std::nullopt},
        {"Row16Col0", std::nullopt},    {"Row16", std::nullopt},      {"ColHeader5", std::nullopt},
        {"Line", std::nullopt},
    };
    for (const auto& [name, want] : data) EXPECT_EQ(TbufLeaseBuy::CashFlowDataValue(name, first), want) << name;
    // Column 2 of the second page is table column 4 + 2 - 1 = 5, the Van's last year, where the
    // overall result stands.
    EXPECT_EQ(TbufLeaseBuy::CashFlowDataValue("Row25Col2", report.Pages[1]), "($24,799)");

    EXPECT_EQ(b.CashFlowReportValue("page caption", 46000), "Page:");
    EXPECT_EQ(b.CashFlowReportValue("Lease V Buy advisor", 46000), "Lease v. Buy Adviser Cash flows");
    EXPECT_EQ(b.CashFlowReportValue("Row16Label", 46000), "Loan Payments:");
    EXPECT_EQ(b.CashFlowReportValue("Row62Label", 46000), std::nullopt);
    EXPECT_EQ(b.CashFlowReportValue("ColHeader0", 46000), std::nullopt);

    // A name alone asks for the label, and the same name with "Value" added asks for the figure. A
    // section heading has a label but an empty value. The loan and lease payment counts differ by
    // one word only, so matching on part of a name would mix them up.
    const std::pair<const char*, std::optional<std::string>> narrative[] = {
        {"NR", "the line"},
        {"Lease v Buy Advisor", "Lease v. Buy Adviser"},
        {"Lease v. Buy Advisor Value", "Lease v. Buy Adviser"},
        {"Lease Information", "Lease Information: "},
        {"Lease Information Value", ""},
        {"Number of loan payments", "Number of loan payments? (#):"},
        {"Number of lease payments", "Number of lease payments? (#):"},
        {"number of lease payments value", "              60"},
        {"Price of asset Value", "      $30,000.00"},
        {"Qualified or Liberty Zone Asset", "Qualified or Liberty Zone Asset?:"},
        {"Will this asset be depreciated Value", "              No"},
        {"Date", std::nullopt},
        {"Line", std::nullopt},
    };
    for (const auto& [name, want] : narrative)
        EXPECT_EQ(TbufLeaseBuy::NarrativeReportValue(name, report, "the line"), want) << name;
    // The narrative line goes by "line" in one handler and "NR" in the other, and each answers
    // nullopt to the other's name.
    EXPECT_EQ(TbufLeaseBuy::NarrationDataValue("line", "the line"), "the line");
    EXPECT_EQ(TbufLeaseBuy::NarrationDataValue("NR", "the line"), std::nullopt);
    EXPECT_EQ(report.Narrative, b.WrappedNarrative());
}

}  // namespace

namespace {

TEST_F(LeaseBuyBuffer, SettingsKeepTheInputsAndRefuseValuesNoFieldHolds)
{
    const fs::path dir = TempFile("settings").parent_path() / "settings";
    fs::create_directories(dir);
    {
        TAppInfoXML store(dir / "Tallyra.xml", dir);
        TbufLeaseBuy b;
        b.SetInputs(Van());
        b.Options.Switches.LastCalc = false;
        b.Options.Switches.Defaults = true;
        b.SaveLastInputs(store, "LeaseVsBuy");
        b.SaveOptions(store, "LeaseVsBuy");
        // A fresh buffer does the reading, so equal inputs and switches can only have come from
        // the store.
        TbufLeaseBuy read;
        read.LoadLastInputs(store, "LeaseVsBuy");
        read.LoadOptions(store, "LeaseVsBuy");
        EXPECT_EQ(read.Inputs, b.Inputs);
        EXPECT_EQ(read.Options.Switches, b.Options.Switches);
        store.WriteString("LeaseVsBuy", "PriceText", "NaN");
        store.WriteString("LeaseVsBuy", "PurchaseRateText", "1e308");  // no 32-bit float holds it
        store.WriteInteger("LeaseVsBuy", "LeaseNumPmtsText", 99999);
        store.WriteInteger("LeaseVsBuy", "LeasePmtPYRText", 11);
        store.WriteString("LeaseVsBuy", "KAssetText", std::string(40, 'x'));
        // The buffer holds the Van before it reads the damaged entries. A number that its field
        // can't hold, such as 99999 for a 16-bit count, or a frequency code out of range leaves
        // the earlier value in place, while a text that is too long is cut to 30 characters and
        // used.
        TbufLeaseBuy damaged;
        damaged.SetInputs(Van());
        damaged.LoadLastInputs(store, "LeaseVsBuy");
        EXPECT_EQ(damaged.Inputs.PriceText, 30000);
        EXPECT_EQ(damaged.Inputs.PurchaseRateText, 6);
        EXPECT_EQ(damaged.Inputs.LeaseNumPmtsText, 60);
        EXPECT_EQ(damaged.Inputs.LeasePmtPYRText, 5);
        EXPECT_EQ(damaged.Inputs.KAssetText, std::string(30, 'x'));
    }
}

}  // namespace
