// The rental income model: the yearly cash flows worked by hand, the checks before Calc, the two clipboard
// texts, the printed inputs page, the report's values, the settings and the documents.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "calculators/advisers_property/rental_buffer.h"
#include "core/common_types.h"
#include "platform/legacy_records.h"
#include "platform/report/report_export.h"
#include "platform/text_format.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace {

namespace fs = std::filesystem;
using platform::legacy::FixtureBytes;

// The result of encodeDate is dereferenced unchecked, so pass only dates that exist in the
// calendar.
TDateTime Day(int y, int m, int d) { return *platform::text::encodeDate(y, m, d); }

// The property worked by hand: bought for 100,000 on 15 January 2020 without a mortgage, let for 1,000 a
// month at full occupancy, sold for 120,000 on 15 December 2022 (36 months owned), taxes not considered.
TcalcRentalAnalysisTransferClass HandExample()
{
    TcalcRentalAnalysisTransferClass r;
    r.PriceValue = 100000;
    r.FVValue = 120000;
    // The months of closing and of sale both count as owned: January 2020 to December 2022 is 12 +
    // 12 + 12 = 36.
    r.MonthlyRentsValue = 1000;
    r.OccupancyRateValue = 100;
    r.TaxEffectXferItemIndex = 1;  // Not Considered
    r.ClosingDateValue = Day(2020, 1, 15);
    r.SaleDateValue = Day(2022, 12, 15);
    return r;
}

// Gives each test United States formats, which the expected dollar and mm/dd/yyyy texts depend on,
// its own key store and a scratch folder. It also guards the shared account record, because
// opening a document overwrites it.
class RentalBuffer : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        UnitedStatesFormatsTest::SetUp();
        InitCommonTypes();
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the folder
        // after each.
        folder = fs::temp_directory_path() / ("tallyra-rental-buffer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        savedAccount = AccountInfo();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the base class last. Without the restore, an account name
        // set or loaded by one test would be seen by the next.
        AccountInfo() = savedAccount;
        fs::remove_all(folder);
        UnitedStatesFormatsTest::TearDown();
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    std::string write(const char* name, const FixtureBytes& f) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is therefore complete on disk before its path is handed to the caller.
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data().data()), static_cast<std::streamsize>(f.size()));
        return path(name);
    }
    // An older record file: 100,000 and 1,000 a month, closing on 15 January 2020, no sale date (-1).
    static FixtureBytes OldFile(std::uint8_t minor, const char* name = "rnt", std::uint8_t major = 1)
    {
        // Minor version 0 selects the long layout of 8614 bytes after the 19-byte header. Any
        // other minor version gives the short one of 154 bytes, so a file with an unsupported
        // version can still have a plausible body.
        const bool image = minor == 0;
        FixtureBytes f(19 + (image ? 8614 : 154));
        f.header(name, major, minor);
        const std::size_t base = 19 + (image ? 7680 : 0);
        // Turns a field's offset in the short layout into its position in either file. The first
        // date is at 19 + 130 = 149 in the short file and at 19 + 7680 + 130 + 260 = 8089 in the
        // long one. The extra gap applies only to the long layout and grows from 0 to 260 to 520
        // along the record.
        auto at = [&](std::size_t packed, std::size_t imageGap) { return base + packed + (image ? imageGap : 0); };
        f.f64(at(0, 0), 100000).f64(at(112, 0), 1000).i16(at(124, 0), 95);
        // 420 years of 365 days plus 102 leap days make 153,402 days to 1 January 2020, and 14
        // more reach the 15th.
        f.i32(at(130, 260), 153416);  // 15 January 2020 counted from 1 January 1600
        f.i32(at(134, 260), -1);
        f.i32(at(142, 520), 1);
        return f;
    }
    // Goes straight from the inputs to Calculate without CheckInputs, so callers must supply a
    // record that needs no mending. The buffer is given the address of the fixture's store and
    // should not be kept beyond the test.
    TbufRentalAnalysis calculated(const TcalcRentalAnalysisTransferClass& r)
    {
        TbufRentalAnalysis b(&store);
        b.SetTransferRec(r);
        b.Calculate();
        return b;
    }

    // Holds the settings in memory, numbers in v and strings in texts, so tests can read what was
    // saved and plant values to be loaded.
    KeyStore store;
    fs::path folder;
    TAccountInfo savedAccount;
};

// One expected schedule row. The amounts are in dollars, and cumulative is the running sum of
// afterTax, as in -88,000 + 12,000 = -76,000.
struct YearCase {
    int year, months;
    double cashIn, cashOut, afterTax, cumulative;
};

// Worked by hand: 2020 holds twelve rents and the price paid less the mortgages; 2022 eleven rents and the
// sale in place of the twelfth.
TEST_F(RentalBuffer, YearsOfTheHandExample)
{
    const TbufRentalAnalysis b = calculated(HandExample());
    const YearCase expected[] = {
        {2020, 12, 12000, 100000, -88000, -88000},
        {2021, 12, 12000, 0, 12000, -76000},
        {2022, 12, 131000, 0, 131000, 55000},  // 35 x 1,000 + 120,000 - 100,000
    };
    // This must be an ASSERT: GetRow gives null outside the schedule, and the loop dereferences
    // its result.
    ASSERT_EQ(b.RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].year);
        const TRACFClass& r = *b.GetRow(i);
        EXPECT_EQ(r.Year, expected[i].year);
        // The month of the sale counts towards NoOfMonths although it brings no rent, so 2022
        // shows 12 months with eleven rents.
        EXPECT_EQ(r.NoOfMonths, expected[i].months);
        EXPECT_NEAR(r.CashIn, expected[i].cashIn, 1e-6);
        EXPECT_NEAR(r.CashOut, expected[i].cashOut, 1e-6);
        EXPECT_NEAR(r.NetTaxEff, 0, 1e-9);
        EXPECT_NEAR(r.AfterTaxCF, expected[i].afterTax, 1e-6);
        EXPECT_NEAR(r.CumCF, expected[i].cumulative, 1e-6);
    }
    EXPECT_EQ(b.GetRow(-1), nullptr);
    EXPECT_EQ(b.GetRow(3), nullptr);
    EXPECT_TRUE(b.Calculated());
}

// A mortgaged rental owned from 15 March 2026 to 20 June 2031, its years checked to the dollar against a
// schedule of cent-rounded payments (PMT(6.75 %/12, 360, -200000) = 1,297.20).
TEST_F(RentalBuffer, YearsOfAMortgagedRentalToTheDollar)
{
    TcalcRentalAnalysisTransferClass r;
    r.PriceValue = 250000;
    r.BusinessUseValue = 100;
    r.AnnualAppreciationValue = 3;
    r.PV1Value = 200000;
    // The fractional rates and lives used in these tests, such as 6.75 and 27.5, are exact in
    // binary, so storing them as float adds no rounding to the expected amounts.
    r.Rate1Value = 6.75f;
    // The loan runs 30 years but the property is sold after little more than five, so most of the
    // loan is still owed at the sale.
    r.NumPmts1Value = 360;
    r.Points1Value = 1;
    r.MonthlyRentsValue = 2000;
    r.OccupancyRateValue = 95;
    r.AnnualRentIncValue = 3;
    r.MonthlyExpensesValue = 300;
    r.AnnualExpenseIncreaseValue = 2;
    r.PropTaxesValue = 3000;
    r.AnnualPropTaxIncValue = 2;
    r.InitialRepairsValue = 5000;
    r.TaxBracketValue = 24;
    r.TaxEffectXferItemIndex = 0;  // All Advantages
    r.ClosingDateValue = Day(2026, 3, 15);
    // No selling price is set in this record; the 3 % yearly appreciation is the only source for
    // one.
    r.SaleDateValue = Day(2031, 6, 20);
    r.UsefulLifeValue = 27.5f;
    r.DepreciationBasisValue = 200000;
    r.SellingCostsValue = 6;
    r.AllowableLossesValue = 25000;
    const TbufRentalAnalysis b = calculated(r);
    // Rows are calendar years, not years of ownership: 2026 to 2031 gives six, the first and last
    // of them partial.
    ASSERT_EQ(b.RowCount(), 6);
    EXPECT_EQ(b.GetRow(0)->Year, 2026);
    // March to December is ten rents of 2,000 at 95 % occupancy: 10 x 1,900 = 19,000.
    EXPECT_NEAR(b.GetRow(0)->CashIn, 19000, 0.5);
    EXPECT_NEAR(b.GetRow(0)->AfterTaxCF, -55518, 0.5);
    const double cumulative[] = {-53431, -50950, -48065};  // 2027 to 2029
    // Row 0 is 2026, hence i + 1. The addition binds tighter than the stream operator, so a
    // failure prints the year itself.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.GetRow(i + 1)->CumCF, cumulative[i], 0.5) << 2027 + i;
    EXPECT_EQ(b.GetRow(5)->Year, 2031);
    EXPECT_NEAR(b.GetRow(5)->CumCF, 39051, 0.5);
}

// With no selling price the price grows by the appreciation over the 36 months owned:
// FV(0.25 %, 36, 0, -100000) = 109,405.14 (spreadsheet FV).
TEST_F(RentalBuffer, AppreciationGivesTheSpreadsheetFutureValue)
{
    TcalcRentalAnalysisTransferClass r = HandExample();
    // Zero stands for no selling price. Leaving the 120,000 in place would give two sources for
    // the price, which CheckInputs reports as BothPricesGiven.
    r.FVValue = 0;
    r.AnnualAppreciationValue = 3;
    const TbufRentalAnalysis b = calculated(r);
    ASSERT_EQ(b.RowCount(), 3);
    // The eleven rents of 2022 plus the grown price: 11,000 + 109,405.14. Added to the -76,000
    // carried from 2021, that gives the 44,405.14 below.
    EXPECT_NEAR(b.GetRow(2)->CashIn, 120405.14, 0.005);
    EXPECT_NEAR(b.GetRow(2)->CumCF, 44405.14, 0.005);
}

// One set of inputs with the verdict expected from CheckInputs. The rows value is read only when
// that verdict is Ok, so refused cases carry 0.
struct CheckCase {
    const char* name;
    float appreciation;
    double fv;
    TDateTime closing, sale;
    int occupancy, businessUse;
    TRentalCheck check;
    int rows;  // after Calculate, when the check passes
};

TEST_F(RentalBuffer, ChecksBeforeCalcMendOrRefuse)
{
    // The limit is on whole years owned, while the rows count calendar years touched. From 15 June
    // 2000 to 14 June 2039 is 38 whole years but 40 rows, 2000 to 2039. One day past a 40-year
    // anniversary is not needed for refusal: reaching the anniversary is enough.
    const CheckCase cases[] = {
        {"both prices given", 3, 250000, Day(2020, 1, 15), Day(2022, 12, 15), 100, 0, TRentalCheck::BothPricesGiven, 0},
        {"neither price given", 0, 0, Day(2020, 1, 15), Day(2022, 12, 15), 100, 0, TRentalCheck::NoPriceGiven, 0},
        {"38 whole years", 0, 120000, Day(2000, 6, 15), Day(2039, 6, 14), 100, 0, TRentalCheck::Ok, 40},
        {"40 whole years", 0, 120000, Day(2000, 6, 15), Day(2040, 6, 15), 100, 0, TRentalCheck::SaleDate, 0},
        // 39 whole years touching 41 calendar years: the first and the last of one month.
        {"41 calendar years", 0, 120000, Day(2000, 12, 15), Day(2040, 1, 14), 100, 0, TRentalCheck::Ok, 41},
        {"a day short of 40 years", 0, 120000, Day(2000, 1, 15), Day(2040, 1, 14), 100, 0, TRentalCheck::Ok, 41},
        {"sale on the closing day", 0, 120000, Day(2020, 1, 15), Day(2020, 1, 15), 100, 0, TRentalCheck::SaleDate, 0},
        {"sale before closing", 0, 120000, Day(2020, 1, 15), Day(2019, 1, 15), 100, 0, TRentalCheck::SaleDate, 0},
        {"occupancy 999", 0, 120000, Day(2020, 1, 15), Day(2022, 12, 15), 999, 0, TRentalCheck::PercentOutOfRange, 0},
        {"business use 101", 0, 120000, Day(2020, 1, 15), Day(2022, 12, 15), 100, 101, TRentalCheck::PercentOutOfRange, 0},
        {"business use 100", 0, 120000, Day(2020, 1, 15), Day(2022, 12, 15), 100, 100, TRentalCheck::Ok, 3},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer for each case, because CheckInputs may rewrite the record it holds.
        TbufRentalAnalysis b(&store);
        TcalcRentalAnalysisTransferClass r = HandExample();
        r.AnnualAppreciationValue = c.appreciation;
        r.FVValue = c.fv;
        r.ClosingDateValue = c.closing;
        r.SaleDateValue = c.sale;
        r.OccupancyRateValue = static_cast<std::int16_t>(c.occupancy);
        r.BusinessUseValue = static_cast<float>(c.businessUse);
        b.SetTransferRec(r);
        // The record is inspected only after this call, since the check itself does the mending
        // and still returns a code other than Ok.
        EXPECT_EQ(b.CheckInputs(), c.check);
        // The entered selling price wins and the appreciation is cleared, which leaves a single
        // source for the price.
        if (c.check == TRentalCheck::BothPricesGiven) {
            EXPECT_EQ(b.TransferRec().AnnualAppreciationValue, 0);
            EXPECT_EQ(b.TransferRec().FVValue, 250000);
        }
        // With neither given, the purchase price of 100,000 is taken as the selling price.
        if (c.check == TRentalCheck::NoPriceGiven) {
            EXPECT_EQ(b.TransferRec().FVValue, 100000);
        }
        if (c.check != TRentalCheck::Ok) continue;
        b.Calculate();
        ASSERT_EQ(b.RowCount(), c.rows);
        if (c.rows == 41) {
            // Two cases reach 41 rows. Closing in December 2000 leaves one month in the first
            // year, while closing in January leaves all twelve.
            EXPECT_EQ(b.GetRow(0)->NoOfMonths, c.closing == Day(2000, 12, 15) ? 1 : 12);
            EXPECT_EQ(b.GetRow(40)->Year, 2040);
            EXPECT_EQ(b.GetRow(40)->NoOfMonths, 1);
            EXPECT_NEAR(b.GetRow(40)->CashIn, 120000, 1e-6);  // the sale, in place of January's rent
        }
    }
    EXPECT_EQ(TbufRentalAnalysis::CheckMessage(TRentalCheck::SaleDate),
              "Date of sale must be later than date of purchase.\nTerm for owning property must be less than 40");
}

// Amounts no schedule cell can hold are refused with the range error, and the schedule shown stays.
TEST_F(RentalBuffer, AmountsBeyondTheScheduleAreRefusedAndTheLastRowsStay)
{
    struct Hostile {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything; a
        // capturing one would not convert.
        void (*apply)(TcalcRentalAnalysisTransferClass&);
    } const cases[] = {
        {"first-loan rate 1e6 %", [](TcalcRentalAnalysisTransferClass& r) {
             r.PV1Value = 80000;
             r.NumPmts1Value = 360;
             r.Rate1Value = 1e6;
         }},
        {"rents 1e308", [](TcalcRentalAnalysisTransferClass& r) { r.MonthlyRentsValue = 1e308; }},
        {"expenses 1e308", [](TcalcRentalAnalysisTransferClass& r) { r.MonthlyExpensesValue = 1e308; }},
        {"property tax 1e308", [](TcalcRentalAnalysisTransferClass& r) { r.PropTaxesValue = 1e308; }},
        {"rents of a quadrillion", [](TcalcRentalAnalysisTransferClass& r) { r.MonthlyRentsValue = 1e14; }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        TbufRentalAnalysis b = calculated(HandExample());
        // A copy, so that the rows can be compared with what they were after Calculate has failed.
        const std::vector<TRACFClass> before = b.Rows();
        TcalcRentalAnalysisTransferClass r = HandExample();
        c.apply(r);
        b.SetTransferRec(r);
        EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 201);
        ASSERT_EQ(b.RowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Compared exactly, without a tolerance, because the rows must be the untouched old
            // ones and not a recalculation.
            EXPECT_EQ(b.GetRow(i)->CashIn, before[static_cast<std::size_t>(i)].CashIn);
            EXPECT_EQ(b.GetRow(i)->CumCF, before[static_cast<std::size_t>(i)].CumCF);
        }
    }
}

TEST_F(RentalBuffer, ClipboardTextsFormatEachPage)
{
    TcalcRentalAnalysisTransferClass r = HandExample();
    r.BusinessUseValue = 50;
    r.OccupancyRateValue = 95;
    TbufRentalAnalysis b(&store);
    b.SetTitle("Rental Income Analysis Calculator 1");
    b.SetTransferRec(r);
    const std::string inputs = b.InputsText();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(inputs.rfind("Rental Income Analysis Calculator 1\r\n\r\n", 0), 0u);
    // Builds one cell as the page lays it out: the caption padded to 28, a blank, then the value.
    // The values passed in already carry their own padding to 16 characters, which makes a cell 45
    // wide.
    auto pair = [](const std::string& caption, const std::string& value) {
        return platform::text::format("%-28s", {caption}) + " " + value;
    };
    EXPECT_NE(inputs.find(pair("Purchase Price?:", "     $100,000.00") + "\t" + pair("Closing Date?:", "      01/15/2020") + "\r\n"),
              std::string::npos);
    EXPECT_NE(inputs.find(pair("Business Use?:", "          50.00%")), std::string::npos);
    EXPECT_NE(inputs.find(pair("Occupancy Rate?:", "             95%")), std::string::npos);
    EXPECT_NE(inputs.find(pair("Payment Method?:", "          Normal")), std::string::npos);
    // This caption is padded to 32 and its value to 13, so the cell is still 45 wide and the
    // second column stays in line.
    EXPECT_NE(inputs.find(platform::text::format("%-32s", {"Annual Property Tax Inc.?:"}) + "        0.00%\t" +
                          pair("Tax Effect?:", "  Not Considered") + "\r\n"),
              std::string::npos);
    // The groups are set apart after the sale's line and after the mortgages' points.
    EXPECT_NE(inputs.find("%\r\n\r\n" + pair("First Mortgage?:", "")), std::string::npos);
    // An empty value makes the search text end after the caption and its blank, so it matches
    // whatever value follows.
    EXPECT_NE(inputs.find("%\r\n\r\n" + pair("Your Tax Bracket?:", "")), std::string::npos);

    // Before a calculation the schedule text ends with the column captions.
    const std::string before = b.ScheduleText();
    EXPECT_NE(before.find(pair("Business Use?:", "          50.00%")), std::string::npos);
    // The schedule text shows the occupancy without the percent sign that the inputs text gives
    // it, in the same 16 characters.
    EXPECT_NE(before.find(pair("Occupancy Rate?:", "              95")), std::string::npos);
    const std::string captions = "    \t# of\r\nYear\tMos.\t Actual Cash In\tActual Cash Out\t Net Tax Effect\t"
                                 "   After Tax CF\t  Cumulative CF\r\n\r\n";
    // The sizes are unsigned, so a text shorter than the captions would wrap the subtraction below
    // and make substr throw.
    ASSERT_GE(before.size(), captions.size());
    EXPECT_EQ(before.substr(before.size() - captions.size()), captions);
    EXPECT_NE(before.find("  Not Considered\r\n\r\n\r\n" + captions), std::string::npos);

    // Full occupancy brings back the hand-worked amounts. The business use of 50 % can stay,
    // because taxes are not considered.
    r.OccupancyRateValue = 100;
    b.SetTransferRec(r);
    b.Calculate();
    const std::string after = b.ScheduleText();
    EXPECT_NE(after.find(captions + "2020\t  12\t        $12,000\t       $100,000\t             $0\t      ($88,000)\t"
                                    "      ($88,000)\r\n"),
              std::string::npos);
    // The last 17 characters are the 15-wide cumulative cell of 2022 and its line end.
    EXPECT_EQ(after.substr(after.size() - 17), "        $55,000\r\n");
}

TEST_F(RentalBuffer, PrintedPagePlacesCaptionsAndValues)
{
    TbufRentalAnalysis b(&store);
    b.SetTitle("Rental Income Analysis Calculator 1");
    TcalcRentalAnalysisTransferClass r = HandExample();
    r.Rate1Value = 6.5f;
    b.SetTransferRec(r);
    platform::print::MonospaceMetrics metrics;
    platform::print::PageWriter w(TbufRentalAnalysis::PageSetup(), metrics);
    // The title is centred on the width given here: its middle is expected at 8.5 / 2 = 4.25.
    b.PrintPage(w, "Courier New", 10, 8.5);
    const auto& doc = w.document();
    EXPECT_DOUBLE_EQ(doc.setup.top, 0.5);
    EXPECT_DOUBLE_EQ(doc.setup.bottom, 1.0);
    EXPECT_DOUBLE_EQ(doc.setup.left, 0.3);
    EXPECT_DOUBLE_EQ(doc.setup.right, 0);
    auto find = [&](const std::string& t) { return doc.findText(1, t); };
    // An item stores its left edge only, so the right edge is found by adding the measured width.
    // Values are right-aligned, and texts as different as $100,000.00 and 6.5000 must end at the
    // same 4.25.
    auto rightEdge = [&](const platform::print::PageItem* i) { return i->x + metrics.width(i->text, i->font); };
    const auto* title = find("Rental Income Analysis Calculator 1");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NEAR(title->x + metrics.width(title->text, title->font) / 2, 4.25, 1e-9);
    const auto* price = find("$100,000.00");
    const auto* closing = find("01/15/2020");
    const auto* rate = find("6.5000");  // no percent signs on the page
    // The lookups give null for a text that is not on the page, so they are checked before
    // rightEdge dereferences them.
    ASSERT_TRUE(price && closing && rate);
    EXPECT_NEAR(rightEdge(price), 4.25, 1e-9);
    EXPECT_NEAR(rightEdge(closing), 7.9, 1e-9);
    EXPECT_NEAR(rightEdge(rate), 4.25, 1e-9);
    EXPECT_DOUBLE_EQ(find("Purchase Price?:")->x, 0.5);
    EXPECT_DOUBLE_EQ(find("Closing Date?:")->x, 4.75);
    EXPECT_NE(find("Not Considered"), nullptr);
    // A caption and its value share one line. Lines are a sixth of an inch apart, so the tax
    // effect, fourteen lines further down, lies 14 / 6 below this one.
    EXPECT_EQ(find("Purchase Price?:")->y, price->y);
    // One line a pair, no blank lines between the groups.
    EXPECT_NEAR(find("Tax Effect?:")->y - find("Purchase Price?:")->y, 14.0 / 6, 1e-9);
}

TEST_F(RentalBuffer, ReportShowsRowsAndThePreparedForOnlyWhenAsked)
{
    const TbufRentalAnalysis b = calculated(HandExample());
    TAccountInfo account;
    account.FName = "Ann";
    account.LName = "Carter";
    account.City = "Springfield";
    account.Phone1 = "  -   -    ";
    TSeriesReportContext context;
    // The context keeps a pointer to the local account, which must stay alive until the last
    // report is made.
    context.Account = &account;
    // A fixed day keeps the printed date predictable; the report writes it with a two-digit year,
    // unlike the clipboard texts.
    context.Today = Day(2024, 3, 4);
    // The template is located relative to the test data folder, two levels up and then down into
    // the resources, so moving either folder breaks this test.
    context.TemplateFile = fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports" /
                           "Rental_calc.FR3";
    const std::string hidden = platform::report::textOf(b.Report(context, false));
    EXPECT_NE(hidden.find("Prepared On: 03/04/24"), std::string::npos);
    EXPECT_NE(hidden.find("($88,000)"), std::string::npos);
    EXPECT_NE(hidden.find("$55,000"), std::string::npos);
    EXPECT_NE(hidden.find("$100,000.00"), std::string::npos);
    EXPECT_EQ(hidden.find("Ann Carter"), std::string::npos);
    const std::string shown = platform::report::textOf(b.Report(context, true));
    EXPECT_NE(shown.find("Prepared For:  Ann Carter"), std::string::npos);
    EXPECT_NE(shown.find("Springfield"), std::string::npos);
    EXPECT_EQ(shown.find("Springfield,"), std::string::npos);  // no comma without a state
    EXPECT_EQ(shown.find("Phone 1:"), std::string::npos);     // a phone of its two dashes only

    TReportRental h;
    b.FillReportHeader(h, context, false);
    // The header must be filled first, as the values are read from it. Names are found in lower or
    // upper case, and the row index starts at 0, so 2 is the year 2022.
    EXPECT_EQ(*TbufRentalAnalysis::ReportValue(h, "year", 2), platform::report::Value(2022LL));
    // Amounts come back as text already padded to 14 characters, whereas the year is a number.
    EXPECT_EQ(*TbufRentalAnalysis::ReportValue(h, "CASHIN", 2), platform::report::Value(std::string("      $131,000")));
    EXPECT_EQ(*TbufRentalAnalysis::ReportValue(h, "PriceText", 0), platform::report::Value(std::string("Purchase Price?:")));
    EXPECT_EQ(*TbufRentalAnalysis::ReportValue(h, "TaxEffectValue", 0), platform::report::Value(std::string("Not Considered")));
}

TEST_F(RentalBuffer, LastInputsKeepEachMortgageUnderItsOwnKeys)
{
    TbufRentalAnalysis b(&store);
    TcalcRentalAnalysisTransferClass r = HandExample();
    // The two mortgages get different values throughout, so keys swapped between them would show
    // up in the comparison.
    r.NumPmts1Value = 360;
    r.NumPmts2Value = 120;
    r.PmtMthd1XferItemIndex = 2;
    r.PmtMthd2XferItemIndex = 1;
    r.Points1Value = 1.5f;
    r.Points2Value = 2;
    b.SetTransferRec(r);
    b.SaveLastCalc();
    EXPECT_EQ(store.v["lNumPmts1Text1"], 360);
    EXPECT_EQ(store.v["lNumPmts2Text2"], 120);
    // The selling price is kept under this key, whatever its name suggests; renaming it would lose
    // the values in existing settings.
    EXPECT_EQ(store.v["FinalBalloonPayment"], 120000);
    EXPECT_EQ(store.texts["lClosingDateText"], "01/15/2020");
    // A second buffer is used so that the inputs can only have come from the store.
    TbufRentalAnalysis read(&store);
    read.LoadLastCalc();
    EXPECT_EQ(read.TransferRec(), r);

    // The fixed form with one-digit parts and a blank before it.
    store.texts["lSaleDateText"] = " 1/5/2021";
    read.LoadLastCalc();
    EXPECT_EQ(read.TransferRec().SaleDateValue, Day(2021, 1, 5));
    // A date in an older settings file's short form reads in its century; a text that is no date is refused.
    store.texts["lSaleDateText"] = "12/15/22";
    read.LoadLastCalc();
    EXPECT_EQ(read.TransferRec().SaleDateValue, Day(2022, 12, 15));
    store.texts["lSaleDateText"] = "31/31/2020";
    // A valid change planted beside the bad date. The load must be all or nothing, so this 12 must
    // not reach the record when the date is refused.
    store.v["lNumPmts1Text1"] = 12;
    const TcalcRentalAnalysisTransferClass before = read.TransferRec();
    EXPECT_EQ(RaisedCode([&] { read.LoadLastCalc(); }), 124);
    EXPECT_EQ(read.TransferRec(), before);
}

TEST_F(RentalBuffer, OptionsAndChoicesFromElsewhere)
{
    TbufRentalAnalysis b(&store);
    // The store is still empty here, so these are the options used when nothing has been saved.
    b.LoadOptions();
    const auto& o = b.OptionsRec();
    EXPECT_TRUE(o.DefaultLastenteredcalculation && o.DefaultPublishers);
    EXPECT_FALSE(o.DefaultDefaults || o.DefaultLocal || o.DefaultGlobal);

    b.SetTransferRec(HandExample());
    TcalcRentalAnalysisTransferClass other;
    other.PriceValue = 5;
    other.PmtMthd1XferItemIndex = 2;
    other.PmtMthd2XferItemIndex = 1;
    other.TaxEffectXferItemIndex = 2;
    // Only the two payment methods and the tax effect are taken over; the price of 5 must not
    // arrive.
    b.TakeChoicesFrom(other);
    TcalcRentalAnalysisTransferClass expected = HandExample();
    expected.PmtMthd1XferItemIndex = 2;
    expected.PmtMthd2XferItemIndex = 1;
    expected.TaxEffectXferItemIndex = 2;
    EXPECT_EQ(b.TransferRec(), expected);

    auto options = b.OptionsRec();
    options.DefaultPmtMthd = 1;
    options.DefaultTaxEffect = 2;
    b.SetOptionsRec(options);
    // The single payment method in the options is applied to both mortgages.
    b.ApplyLocalDefaults();
    EXPECT_EQ(b.PmtMthdText(1), "Fixed");
    EXPECT_EQ(b.PmtMthdText(2), "Fixed");
    EXPECT_EQ(b.TaxEffectText(), "No Depreciation");
    b.ApplyGlobalDefaults(7, 0);  // a payment method outside the list is not taken
    EXPECT_EQ(b.PmtMthdText(1), "Fixed");
    // The arguments are judged separately: the refused payment method does not stop the valid tax
    // effect from being applied.
    EXPECT_EQ(b.TaxEffectText(), "All Advantages");
}

TEST_F(RentalBuffer, DocumentRoundTripReplacesTheAccountRecord)
{
    TbufRentalAnalysis b(&store);
    b.SetTransferRec(HandExample());
    AccountInfo().FName = "Ann";
    AccountInfo().State = "IL";
    b.SaveToFile(path("a.rnt"));
    // Cleared between saving and loading, so the name and state found afterwards must come from
    // the document.
    AccountInfo() = TAccountInfo();
    TbufRentalAnalysis read(&store);
    ASSERT_TRUE(read.LoadFromFile(path("a.rnt")));
    EXPECT_EQ(read.TransferRec(), HandExample());
    EXPECT_EQ(AccountInfo().FName, "Ann");
    EXPECT_EQ(AccountInfo().State, "IL");
}

TEST_F(RentalBuffer, OlderRecordFilesOpenAndOthersChangeNothing)
{
    TbufRentalAnalysis a(&store), b(&store);
    ASSERT_TRUE(a.LoadFromFile(write("old10.rnt", OldFile(0))));
    ASSERT_TRUE(b.LoadFromFile(write("old11.rnt", OldFile(1))));
    EXPECT_EQ(fs::file_size(path("old10.rnt")), 19u + 8614u);
    EXPECT_EQ(fs::file_size(path("old11.rnt")), 19u + 154u);
    // The same values written in both layouts must give equal records, which checks the long
    // layout's offsets against the short one's.
    EXPECT_EQ(a.TransferRec(), b.TransferRec());
    EXPECT_EQ(a.TransferRec().PriceValue, 100000);
    EXPECT_EQ(a.TransferRec().MonthlyRentsValue, 1000);
    EXPECT_EQ(a.TransferRec().OccupancyRateValue, 95);
    EXPECT_EQ(a.TransferRec().ClosingDateValue, Day(2020, 1, 15));
    EXPECT_EQ(a.TransferRec().SaleDateValue, 0);  // day -1: 30 December 1899
    EXPECT_EQ(a.TransferRec().TaxEffectXferItemIndex, 1);

    FixtureBytes hugeDay = OldFile(1);
    // Overwrites the closing date at its place in the short layout; the long one would need the
    // extra offsets of OldFile.
    hugeDay.i32(19 + 130, 0x7fffffff);  // 2^31 - 1: no date
    FixtureBytes badChoice = OldFile(1);
    badChoice.i32(19 + 142, 3);  // a tax effect outside the list
    // A correct header with only 100 of the 154 bytes that should follow it.
    FixtureBytes shortFile(19 + 100);
    shortFile.header("rnt", 1, 1);
    const std::pair<const char*, FixtureBytes> refused[] = {
        {"v12.rnt", OldFile(1)}, {"v20.rnt", OldFile(1, "rnt", 2)}, {"other.rnt", OldFile(1, "brk")},
        {"day.rnt", hugeDay},    {"choice.rnt", badChoice},        {"short.rnt", shortFile},
    };
    AccountInfo().FName = "Kept";
    TbufRentalAnalysis c(&store);
    c.SetTransferRec(HandExample());
    // Each pair is taken by value because the table is const and one entry is patched below.
    for (auto [name, bytes] : refused) {
        SCOPED_TRACE(name);
        // The last byte of the 19-byte header holds the minor version. The file is built as a good
        // 1.1 and only this byte changed, so the version alone causes the refusal.
        if (std::string(name) == "v12.rnt") bytes.u8(18, 2);
        EXPECT_FALSE(c.LoadFromFile(write(name, bytes)));
        // The same buffer meets every refused file in turn, so a partial load from any of them
        // would show here.
        EXPECT_EQ(c.TransferRec(), HandExample());
    }
    std::ofstream(path("notes.txt")) << "not a rental document\n";
    EXPECT_FALSE(c.LoadFromFile(path("notes.txt")));
    EXPECT_EQ(c.TransferRec(), HandExample());
    // The account record is shared by the whole program, so a refused file must leave it alone as
    // well as the buffer's inputs.
    EXPECT_EQ(AccountInfo().FName, "Kept");
}

}  // namespace
