/*
 * Runs the internal rate of return and net present value calculators on series with known answers,
 * then sends the same series through settings, documents, CSV, clipboard text and the printed
 * table. Flows are held in one list whose entry 0 is the initial amount, while TransferRec repeats
 * that amount and holds the number of periods, one less than the entries; the fixture fills both
 * sides so that they agree. Options, frequency and rate have to be set before Calculate, and the
 * result fields are read after it. The CSV test changes the current number format and the date
 * masks for the whole process and puts them back at its end.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "calculators/investment/cash_flows_buffers.h"
#include "platform/page_writer.h"
#include "tests/calculators/investment/investment_test_support.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"
#include "core/common_types.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace {

namespace fs = std::filesystem;

// The helpers are templates because both calculators take their flows through the same members, so
// one series can be solved by either.
class CashFlowBuffers : public investment_test::SettingsFixture {
protected:
    // The spreadsheet's XIRR example: -10,000 then 2,750, 4,250, 3,250, 2,750.
    template <class Buffer>
    void XirrFlows(Buffer& b) {
        b.Settings = store_.get();
        b.TransferRec.PVValue = -10000;
        b.TransferRec.StartDateValue = Date(2008, 1, 1);
        // Four periods for five entries: the initial amount is not counted. A document in which
        // this count exceeds the flows held is refused on loading.
        b.TransferRec.NumPmtsValue = 4;
        b.AddCashFlow(true, "Initial", Date(2008, 1, 1), -10000);
        b.AddCashFlow(false, "First return", Date(2008, 3, 1), 2750);
        b.AddCashFlow(false, "Second", Date(2008, 10, 30), 4250);
        b.AddCashFlow(false, "Third", Date(2009, 2, 15), 3250);
        b.AddCashFlow(false, "Last", Date(2009, 4, 1), 2750);
    }
    template <class Buffer>
    void Periodic(Buffer& b, std::initializer_list<long double> amounts) {
        // The flows all get the same date, so the spacing between them can only come from
        // FreqIndex; tests that expect a rate from this series switch the exact-day method off.
        b.Settings = store_.get();
        bool first = true;
        for (long double a : amounts) {
            b.AddCashFlow(first, "", Date(2024, 1, 1), a);
            first = false;
        }
        b.TransferRec.PVValue = static_cast<double>(*amounts.begin());
        b.TransferRec.NumPmtsValue = static_cast<std::int16_t>(amounts.size() - 1);
    }
};

// Published figures: XIRR = 37.3363 %, XNPV(9 %) = 2,086.65, IRR(-70,000 ... 26,000) = 8.6631 %,
// NPV(1 %, -10,000, 3,000, 4,200, 6,800) = 3,651.04 and NPV(10 %, ...) = 1,188.44.
TEST_F(CashFlowBuffers, ResultsAgreeWithTheSpreadsheetFunctions) {
    // The exact-day option is left at its default here, and the real dates are used: the answer is
    // the XIRR figure and not a periodic rate.
    TbufIRR irr;
    XirrFlows(irr);
    irr.Calculate();
    EXPECT_NEAR(static_cast<double>(irr.TransferRec.IRRValue), 37.3363, 5e-5);
    // Outflows and inflows are summed apart, undiscounted: 2,750 + 4,250 + 3,250 + 2,750 = 13,000,
    // and less the 10,000 paid in that leaves 3,000.
    EXPECT_DOUBLE_EQ(irr.TransferRec.TotalInvestedValue, -10000);
    EXPECT_DOUBLE_EQ(irr.TransferRec.TotalReturnValue, 13000);
    EXPECT_DOUBLE_EQ(irr.TransferRec.NetReturnValue, 3000);

    TbufNPV npv;
    XirrFlows(npv);
    npv.TransferRec.DiscountRate = 9;
    npv.Calculate();
    EXPECT_NEAR(static_cast<double>(npv.TransferRec.NetPVValue), 2086.65, 0.005);

    TbufIRR annual;
    Periodic(annual, {-70000, 12000, 15000, 18000, 21000, 26000});
    annual.OptionsRec.UseExactDayCalculationMethod = false;
    // Index 11 makes one period a year, so the rate per period is already the annual rate.
    annual.FreqIndex = 11;
    annual.Calculate();
    EXPECT_NEAR(static_cast<double>(annual.TransferRec.IRRValue), 8.6631, 5e-5);

    // The periodic figures discount the initial amount by one period too, as the spreadsheet's NPV
    // does. At 1 % a period the later flows are worth 13,687.55 at the start; less 10,000 that is
    // 3,687.55, and divided by 1.01 it is 3,651.04. The dated calculation above differs: there the
    // first flow is not discounted. The yearly rate is split evenly over the periods, so 12 %
    // monthly and 4 % quarterly agree.
    struct Case {
        std::uint8_t freq;
        float rate;
        double npv;
    } cases[] = {{6, 12, 3651.04}, {11, 10, 1188.44}, {8, 4, 3651.04}};  // quarterly at 4 %: 1 % a quarter
    for (const Case& c : cases) {
        TbufNPV periodic;
        Periodic(periodic, {-10000, 3000, 4200, 6800});
        periodic.OptionsRec.UseExactDayCalculationMethod = false;
        periodic.FreqIndex = c.freq;
        periodic.TransferRec.DiscountRate = c.rate;
        periodic.Calculate();
        // The cast makes a failure print the frequency as a number; a std::uint8_t would be
        // streamed as a character.
        EXPECT_NEAR(static_cast<double>(periodic.TransferRec.NetPVValue), c.npv, 0.005) << int(c.freq);
    }
}

TEST_F(CashFlowBuffers, MonthlyRateIsReportedAsAnEffectiveYear) {
    TbufIRR irr;
    // 1,000 repaid by 12 x 88.8487887: 1 % a month.
    Periodic(irr, {-1000, 88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L,
                   88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L, 88.8487887L});
    // FreqIndex is not set, so this relies on the default being monthly. The solver finds 1 % a
    // month and compounds it over twelve months instead of multiplying by 12, which would give 12.
    irr.OptionsRec.UseExactDayCalculationMethod = false;
    irr.Guess = 0;
    irr.Calculate();
    EXPECT_NEAR(static_cast<double>(irr.TransferRec.IRRValue), 12.6825030, 1e-6);  // (1.01^12 - 1) x 100
}

TEST_F(CashFlowBuffers, AllPositiveFlowsMakeTheInitialAmountTheOutflow) {
    TbufIRR irr;
    Periodic(irr, {1000, 500, 600});
    irr.OptionsRec.UseExactDayCalculationMethod = false;
    irr.FreqIndex = 11;
    // The sign is turned both in the record and in entry 0, so the two still agree afterwards.
    // HasNegativeFlow describes the flows as entered and stays false. Check of the rate: 500 /
    // 1.063941 + 600 / 1.063941^2 is about 470 + 530 = 1,000.
    irr.Calculate();
    EXPECT_FALSE(irr.HasNegativeFlow);
    EXPECT_EQ(irr.TransferRec.PVValue, -1000);
    EXPECT_EQ(irr.GetCashFlowAmount(0), -1000);
    EXPECT_NEAR(static_cast<double>(irr.TransferRec.IRRValue), 6.3941, 5e-5);  // IRR(-1000, 500, 600)
}

// Nothing to solve and no span to derive a second guess from: the error comes back, the guess reset,
// and nothing divides by zero.
TEST_F(CashFlowBuffers, UnsolvableFlowsReportTheErrorAndResetTheGuess) {
    TbufIRR irr;
    Periodic(irr, {-1000, -500});
    irr.Guess = 25;
    // With outflows alone no rate can bring the sum to zero. The totals are filled in even so
    // (-1,000 - 500 = -1,500), while the rate stays 0 and the guess of 25 goes back to the default
    // of 10.
    EXPECT_EQ(RaisedCode([&] { irr.Calculate(); }), 431);
    EXPECT_EQ(irr.Guess, 10);
    EXPECT_EQ(irr.TransferRec.IRRValue, 0);
    EXPECT_EQ(irr.TransferRec.TotalInvestedValue, -1500);

    TbufIRR dated;
    XirrFlows(dated);
    dated.CashFlows[2].Date = Date(2007, 6, 1);  // before the first flow
    EXPECT_EQ(RaisedCode([&] { dated.Calculate(); }), 411);
    // The two accessors count differently. GetCashFlowAmount starts at 0, so 5 is one past the
    // five flows and raises an error; GetCashFlow starts at 1, so 1 is the initial amount and 6
    // gives a null pointer that callers have to check for.
    EXPECT_EQ(RaisedCode([&] { (void)dated.GetCashFlowAmount(5); }), 414);
    EXPECT_EQ(dated.GetCashFlow(6), nullptr);
    EXPECT_EQ(dated.GetCashFlow(1)->Description, "Initial");
}

// A flow that holds no number is named, in both calculators, instead of "Invalid period".
TEST_F(CashFlowBuffers, AFlowThatIsNoNumberIsNamed) {
    struct Case {
        size_t flow;
        bool date;
        const char* message;
    } cases[] = {{3, false, "The amount of cash flow 3 is not a number."},
                 {2, true, "The date of cash flow 2 is not a date."},
                 {0, false, "The initial investment is not a number."}};
    for (const Case& c : cases) {
        TbufIRR irr;
        // Both buffers are filled afresh for each case; otherwise the bad flow of the case before
        // would be reported again.
        XirrFlows(irr);
        TbufNPV npv;
        XirrFlows(npv);
        npv.TransferRec.DiscountRate = 9;
        // The flow list belongs to the common base, so one loop can spoil it in both calculators.
        // Calculate is then called on the concrete object, picked by comparing addresses.
        for (TbufCashFlowsBase* b : {static_cast<TbufCashFlowsBase*>(&irr), static_cast<TbufCashFlowsBase*>(&npv)}) {
            if (c.date)
                b->CashFlows[c.flow].Date = std::nan("");
            else
                b->CashFlows[c.flow].Amount = std::nan("");
            try {
                b == &irr ? irr.Calculate() : npv.Calculate();
                ADD_FAILURE() << c.message;
            } catch (const EFinanceException& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

TEST_F(CashFlowBuffers, SortsByDayThenDescriptionBytes) {
    TbufIRR irr;
    irr.AddCashFlow(true, "Initial", Date(2024, 4, 1), -5);  // the initial amount stays where it is
    irr.AddCashFlow(false, "b", Date(2024, 3, 1), 1);
    irr.AddCashFlow(false, "a", Date(2024, 2, 1) + 0.5, 2);
    irr.AddCashFlow(false, "Z", Date(2024, 3, 1), 3);
    // Two flows share 1 March, so their descriptions decide: "Z" is byte 90 and "b" byte 98, which
    // puts Z first although an alphabetical order that ignores case would not. The initial amount
    // is dated after the rest and still keeps entry 0.
    irr.SortCashFlows();
    EXPECT_EQ(irr.GetCashFlowDescription(0), "Initial");
    EXPECT_EQ(irr.GetCashFlowDescription(1), "a");
    EXPECT_EQ(irr.GetCashFlowDescription(2), "Z");
    EXPECT_EQ(irr.GetCashFlowDescription(3), "b");
}

TEST_F(CashFlowBuffers, SettingsRoundTripAndBadTextsFallBack) {
    TbufIRR irr;
    irr.Settings = store_.get();
    irr.OptionsRec.PeriodicCashFlow = 10;
    irr.OptionsRec.UseExactDayCalculationMethod = false;
    // Two groups are stored under one section: SaveOptions keeps the default count of flows and
    // the day method, SaveLastCalculation the frequency and the guess. The values differ from the
    // defaults, so a load that did nothing would be noticed.
    irr.SaveOptions("IRR");
    irr.FreqIndex = 4;
    irr.Guess = 7.5;
    irr.SaveLastCalculation("IRR");

    TbufIRR other;
    other.Settings = store_.get();
    other.Section = "IRR";
    other.LoadOptions("IRR");
    other.LoadLastCalculation("IRR");
    EXPECT_EQ(other.OptionsRec.PeriodicCashFlow, 10);
    EXPECT_FALSE(other.OptionsRec.UseExactDayCalculationMethod);
    EXPECT_EQ(other.FreqIndex, 4);
    EXPECT_EQ(other.Guess, 7.5);

    // One text is no number, one lies beyond the frequency list and one is negative. Each setting
    // falls back by itself, to 10, 6 and 5, and loading raises no error.
    store_->WriteString("IRR", "GuessValue", "not a number");
    store_->WriteString("IRR", "lPYRText", "99");
    store_->WriteString("IRR", "PeriodicCashFlow", "-3");
    TbufIRR fallback;
    fallback.Settings = store_.get();
    fallback.LoadOptions("IRR");
    fallback.LoadLastCalculation("IRR");
    EXPECT_EQ(fallback.Guess, 10);
    EXPECT_EQ(fallback.FreqIndex, 6);
    EXPECT_EQ(fallback.OptionsRec.PeriodicCashFlow, 5);
}

TEST_F(CashFlowBuffers, DocumentsRoundTripAndInconsistentOnesChangeNothing) {
    TbufIRR irr;
    XirrFlows(irr);
    irr.FreqIndex = 8;
    irr.Guess = 12;
    // Solving before the save matters: the loaded buffer is checked for its rate without a
    // Calculate of its own.
    irr.Calculate();
    const std::string file = (dir_ / "flows.irr").string();
    ASSERT_NO_THROW(irr.SaveToFile(file));

    TbufIRR back;
    back.Settings = store_.get();
    ASSERT_TRUE(back.LoadFromFile(file)) << back.LastError;
    EXPECT_EQ(back.CashFlows.size(), 5u);
    EXPECT_EQ(back.CashFlows[3].Description, "Third");
    EXPECT_EQ(back.FreqIndex, 8);
    EXPECT_EQ(back.Guess, 12);
    EXPECT_NEAR(static_cast<double>(back.TransferRec.IRRValue), 37.3363, 5e-5);

    // A document whose period count promises more flows than it holds is refused whole.
    irr.TransferRec.NumPmtsValue = 40;
    // Saving does not compare the count with the flows, so the file is written; the check sits in
    // loading. The buffer that refuses it must still hold the earlier document, 4 periods and five
    // flows.
    ASSERT_NO_THROW(irr.SaveToFile((dir_ / "short.irr").string()));
    EXPECT_FALSE(back.LoadFromFile((dir_ / "short.irr").string()));
    EXPECT_FALSE(back.LastError.empty());
    EXPECT_EQ(back.TransferRec.NumPmtsValue, 4);
    EXPECT_EQ(back.CashFlows.size(), 5u);

    // Not a document at all; and a save into a folder that does not exist.
    std::ofstream(dir_ / "junk.irr") << "\xff\xfe garbage";
    EXPECT_FALSE(back.LoadFromFile((dir_ / "junk.irr").string()));
    // Failures are reported in two ways: SaveToFile throws, while LoadFromFile returns false and
    // leaves its reason in LastError.
    EXPECT_ANY_THROW(irr.SaveToFile((dir_ / "missing" / "x.irr").string()));

    TbufNPV npv;
    XirrFlows(npv);
    npv.TransferRec.DiscountRate = 9;
    npv.Calculate();
    ASSERT_NO_THROW(npv.SaveToFile((dir_ / "flows.npv").string()));
    TbufNPV npvBack;
    ASSERT_TRUE(npvBack.LoadFromFile((dir_ / "flows.npv").string())) << npvBack.LastError;
    EXPECT_EQ(npvBack.TransferRec.DiscountRate, 9);
    EXPECT_EQ(npvBack.CashFlows.size(), 5u);
}

// The CSV export read back by File Import: the same flows and descriptions (one holding a comma and quotes),
// none of the four summary lines taken for a flow, "." decimals read in a decimal-comma country too, so
// the imported series gives the XIRR of the spreadsheet example again (37.3363 %).
TEST_F(CashFlowBuffers, FileImportReadsTheCsvExportBack) {
    for (const auto& format : {platform::text::unitedStates(), platform::text::decimalComma()}) {
        SCOPED_TRACE(format.decimalSeparator);
        // Both the number format and the date masks are process-wide, and they have to change
        // together so that dates and numbers are read by the same country's rules.
        platform::text::setCurrent(format);
        InstallMasks(std::make_unique<TMasks>(format.countryCode, format.shortDateFormat));
        TbufIRR irr;
        XirrFlows(irr);
        // A comma and quotes inside a field would split the line wrongly unless the export quotes
        // the field and the import undoes it.
        irr.CashFlows[2].Description = "Rent, \"north\" lot";
        irr.OptionsRec.UseExactDayCalculationMethod = true;
        irr.Calculate();
        const std::string csv = (dir_ / "IRRExport.csv").string();
        ASSERT_TRUE(irr.ExportToCSV(csv)) << irr.LastError;

        TbufIRR back;
        back.Settings = store_.get();
        // With ImportMode at 1 LoadFromFile reads its file as CSV; the document tests leave the
        // mode alone and use the same method for the calculator's own files.
        back.ImportMode = 1;
        back.OptionsRec.UseExactDayCalculationMethod = true;
        ASSERT_TRUE(back.LoadFromFile(csv)) << back.LastError;
        ASSERT_EQ(back.CashFlows.size(), 5u);
        // The period count and the start date are worked out from the imported flows: five entries
        // less the initial one, and the date of entry 0.
        EXPECT_EQ(back.TransferRec.NumPmtsValue, 4);
        EXPECT_EQ(back.TransferRec.StartDateValue, Date(2008, 1, 1));
        EXPECT_EQ(back.CashFlows[2].Description, "Rent, \"north\" lot");
        EXPECT_EQ(back.CashFlows[4].Date, Date(2009, 4, 1));
        EXPECT_EQ(back.CashFlows[4].Amount, 2750);
        back.Calculate();
        EXPECT_NEAR(static_cast<double>(back.TransferRec.IRRValue), 37.3363, 5e-5);

        TbufNPV npv;
        XirrFlows(npv);
        npv.TransferRec.DiscountRate = 9;
        npv.Calculate();
        const std::string npvCsv = (dir_ / "NetPVExport.csv").string();
        ASSERT_TRUE(npv.ExportToCSV(npvCsv)) << npv.LastError;
        TbufNPV npvBack;
        npvBack.Settings = store_.get();
        npvBack.ImportMode = 1;
        ASSERT_TRUE(npvBack.LoadFromFile(npvCsv)) << npvBack.LastError;
        ASSERT_EQ(npvBack.CashFlows.size(), 5u);
        EXPECT_EQ(npvBack.CashFlows[3].Amount, 3250);
    }
    // Put the United States settings back, because the last round of the loop leaves the
    // decimal-comma format in force for whatever test runs next.
    platform::text::setCurrent(platform::text::unitedStates());
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
}

// Golden texts, each line as C printf lays out its template (the currency as the US locale writes
// it): CR LF lines, the results of the XIRR example.
TEST_F(CashFlowBuffers, ClipboardTexts) {
    TbufIRR irr;
    XirrFlows(irr);
    irr.Title = "Internal Rate of Return";
    irr.Calculate();
    // The initial amount appears in the heading only, so four flow lines follow for five entries.
    // This text writes flow amounts without a currency sign and years with four digits; the net
    // present value text further down does the reverse in its flow lines, so the two layouts
    // cannot share a template.
    const std::string expectedIrr =
        "Internal Rate of Return\r\n\r\n"
        "Initial Investment?:         ($10,000.00)\r\n"
        "Total Periods? (#):                     4\r\n"
        "Initial Investment Date?:      01/01/2008\r\n"
        "Default Cash Flow Frequency?:     Monthly\r\n"
        "Estimated IRR (guess)?:            10.00%\r\n\r\n"
        "03/01/2008               First return                                      2750.00\r\n"
        "10/30/2008               Second                                            4250.00\r\n"
        "02/15/2009               Third                                             3250.00\r\n"
        "04/01/2009               Last                                              2750.00\r\n"
        "Internal Rate of Return (IRR):          37.3363%\r\n"
        "Total Invested (-outflows):         ($10,000.00)\r\n"
        "Total Return (+inflows):              $13,000.00\r\n"
        "Net Cash Flow:                         $3,000.00\r\n";
    // Without format options negative amounts are bracketed; the call below passes its own options
    // to get the minus form.
    EXPECT_EQ(irr.ClipboardText(platform::text::unitedStates()), expectedIrr);
    // The negative form is the caller's choice (here "-$1"), not a global.
    platform::text::FormatOptions minus;
    minus.negCurrFormat = 1;
    EXPECT_NE(irr.ClipboardText(platform::text::unitedStates(), minus).find("-$10,000.00"), std::string::npos);

    TbufNPV npv;
    XirrFlows(npv);
    npv.Title = "Net Present Value";
    npv.TransferRec.DiscountRate = 9;
    npv.Calculate();
    const std::string expectedNpv =
        "Net Present Value\r\n\r\n"
        "Initial Amount?:                    ($10,000.00)\r\n"
        "Discount Rate?:                           9.000%\r\n"
        "Total Periods? (#):                            4\r\n"
        "Initial Date?:                    01 / 01 / 2008\r\n"
        "Payment Period?:                         Monthly\r\n\r\n"
        "03/01/08                       First return                                     $2,750.00\r\n"
        "10/30/08                       Second                                           $4,250.00\r\n"
        "02/15/09                       Third                                            $3,250.00\r\n"
        "04/01/09                       Last                                             $2,750.00\r\n"
        "Net Present Value:                     $2,086.65\r\n"
        "Total Invested (-outflows):         ($10,000.00)\r\n"
        "Total Return (+inflows):              $13,000.00\r\n"
        "Net Cash Flow:                         $3,000.00\r\n";
    EXPECT_EQ(npv.ClipboardText(platform::text::unitedStates()), expectedNpv);
    // A German reader gets the start date day first with the country's dots, the blanks kept around them.
    if (const auto germany = platform::text::fromLocaleName("de_DE.UTF-8")) {
        // The 31st tells day and month apart; with 1 January both orders would read the same. The
        // block runs only where the German locale can be had.
        npv.TransferRec.StartDateValue = Date(2008, 1, 31);
        const std::string german = npv.ClipboardText(*germany);
        EXPECT_NE(german.find("Initial Date?:                    31 . 01 . 2008\r\n"), std::string::npos) << german;
        EXPECT_NE(npv.ClipboardText(platform::text::unitedStates()).find("Initial Date?:                    01 / 31 / 2008\r\n"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// Thirty flows fit one block; sixty take two, flows 1 and 2 on the first row, 59 and 60 on the 30th.
// The printed table itself: sixty flows with 50 lines left take two blocks, flows 1 and 2 side by side on
// the first row, 59 and 60 on the thirtieth; a description is cut to 20 characters.
TEST(CashFlowTable, SixtyFlowsPrintInTwoBlocks) {
    TbufIRR irr;
    irr.Settings = nullptr;
    irr.AddCashFlow(true, "", 45658, -10000);
    // Flow k has the amount 100 + k, so an amount in the output identifies its flow: $160.00
    // belongs to flow 60.
    for (int k = 1; k <= 60; ++k)
        irr.AddCashFlow(false, "Flow " + std::to_string(k) + (k == 7 ? " with a long description" : ""), 45658 + 30 * k,
                        100 + k);
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    w.font("Courier New", 10);
    while (w.linesLeft() > 50) w.newLine();
    // The number of blocks depends on the lines left, so the test first moves down the page to
    // exactly 50.
    ASSERT_EQ(w.linesLeft(), 50);
    const double top = w.y();
    // The count passed includes entry 0, which is not printed: 61 stands for sixty flows.
    irr.PrintCashFlowTable(w, 61, platform::text::unitedStates(), {});
    EXPECT_EQ(w.document().pageCount, 1);
    std::map<std::string, const platform::print::PageItem*> at;
    for (const auto* item : w.document().textsOn(1)) at[item->text] = item;
    // The blank after the number is part of the search, otherwise "Flow 1" would also match "Flow
    // 10". It relies on the printed description ending in a blank.
    const auto flow = [&](int k) {
        const auto it = std::find_if(at.begin(), at.end(), [&](const auto& e) {
            return e.first.rfind("Flow " + std::to_string(k) + " ", 0) == 0;
        });
        return it == at.end() ? nullptr : it->second;
    };
    const double line = 1.0 / 6;
    // The first flow sits three lines below the starting position, hence the 3. Rounding takes up
    // the small error of adding sixths of an inch.
    const auto row = [&](int k) { return static_cast<int>(std::lround((flow(k)->y - top) / line)) - 3; };
    for (int k : {1, 2, 7, 59, 60}) ASSERT_NE(flow(k), nullptr) << k;
    EXPECT_EQ(row(1), 0);
    EXPECT_EQ(row(2), 0);
    // 4.25 is the middle of the 8.5-inch page, so the two flows lie in different halves.
    EXPECT_LT(flow(1)->x, 4.25);
    EXPECT_GT(flow(2)->x, 4.25);
    EXPECT_EQ(row(59), 29);
    EXPECT_EQ(row(60), 29);
    EXPECT_EQ(flow(7)->text, "Flow 7 with a long d ");  // 20 characters and the blank after them
    EXPECT_TRUE(at.count("         $160.00"));  // flow 60 as "%16.2m"
    const auto texts = w.document().textsOn(1);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const auto* t) { return t->text == "Description" && t->font.bold; }),
              2);  // a header over each block
}

// More flows than two blocks of a page hold go on overleaf, six lines down under the header again, and
// every flow is printed once.
TEST(CashFlowTable, ManyFlowsGoOnOverleaf) {
    TbufIRR irr;
    irr.Settings = nullptr;
    irr.AddCashFlow(true, "", 45658, -10000);
    for (int k = 1; k <= 200; ++k) irr.AddCashFlow(false, "F" + std::to_string(k), 45658 + 30 * k, k);
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    w.font("Courier New", 10);
    irr.PrintCashFlowTable(w, 201, platform::text::unitedStates(), {});
    ASSERT_GE(w.document().pageCount, 2);
    int flows = 0, headers = 0;
    double firstOnPage2 = 1e9;
    for (const auto& item : w.document().items) {
        // The comparisons add 0 or 1 for each item. Counting texts that begin with "F" works
        // because only the descriptions of this series do.
        flows += item.text.rfind("F", 0) == 0;
        headers += item.text == "Description";
        if (item.page == 2) firstOnPage2 = std::min(firstOnPage2, item.y);
    }
    EXPECT_EQ(flows, 200);
    EXPECT_EQ(headers, 2 * w.document().pageCount);
    EXPECT_NEAR(firstOnPage2, (1 + 6) / 6.0, 1e-9);  // the first line, then six down
    // A count beyond the flows held prints only those held.
    platform::print::PageWriter heldOnly(platform::print::PageSetup{}, mono);
    // Entries held, not the count passed, must end the loop; 30,000 against 201 would otherwise
    // read far past the list.
    irr.PrintCashFlowTable(heldOnly, 30000, platform::text::unitedStates(), {});
    int printed = 0;
    for (const auto& item : heldOnly.document().items) printed += item.text.rfind("F", 0) == 0;
    EXPECT_EQ(printed, 200);
}

TEST(CashFlowTable, OneOrTwoBlocksByTheLinesLeft) {
    // The arguments are entries including the initial one, lines left, lines on a full page and
    // page width. Here 32 rows fit into 50 lines, so one block is enough, placed at (8.5 - 0.4 -
    // 3.3) / 2 - 0.3 = 2.1 inches.
    const TCashFlowTableLayout thirty = LayoutCashFlowTable(31, 50, 60, 8.5);
    EXPECT_EQ(thirty.Columns, 1);
    EXPECT_EQ(thirty.RowsPerColumn, 32);
    EXPECT_DOUBLE_EQ(thirty.SideAllowance, 0.4);
    EXPECT_DOUBLE_EQ(thirty.BlockX[0], (8.5 - 0.4 - 3.3) / 2 - 0.3);

    // Sixty flows in one block would need more than the 50 lines left, so they are halved: 30 rows
    // and one for the header.
    const TCashFlowTableLayout sixty = LayoutCashFlowTable(61, 50, 60, 8.5);
    EXPECT_EQ(sixty.Columns, 2);
    EXPECT_EQ(sixty.RowsPerColumn, 31);
    // Flows run across before they run down: flow k takes row (k - 1) / 2, rounded down, odd
    // numbers on the left and even ones on the right. So 59 and 60 share row 29.
    EXPECT_EQ(sixty.RowOf(1), 0);
    EXPECT_EQ(sixty.BlockOf(2), 1);
    EXPECT_EQ(sixty.RowOf(59), 29);
    EXPECT_EQ(sixty.BlockOf(59), 0);
    EXPECT_EQ(sixty.RowOf(60), 29);
    // The width left beside two blocks of 3.3 inches is split into three equal gaps: (8.5 - 0.2 -
    // 6.6) / 3 is about 0.567, which puts the second block at about 4.13 inches.
    const double s = (8.5 - 0.2 - 2 * 3.3) / 3;
    EXPECT_DOUBLE_EQ(sixty.BlockX[1], s + 3.3 + s - 0.3);

    EXPECT_EQ(LayoutCashFlowTable(1, 50, 60, 8.5).Columns, 1);  // entry 0 alone: the header row only
    // Four lines cannot hold the table even in two blocks, so it moves to a fresh page. With 60
    // lines there, sixty flows and a header still need two blocks.
    const TCashFlowTableLayout late = LayoutCashFlowTable(61, 4, 60, 8.5);
    EXPECT_TRUE(late.StartOnNewPage);
    EXPECT_EQ(late.Columns, 2);
}

}  // namespace
