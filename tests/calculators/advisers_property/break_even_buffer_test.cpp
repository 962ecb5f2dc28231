// The break-even model. The figures are the textbook cost-volume-profit ones: units at break-even = the
// period's costs / (price - the cost of one unit's components), sales = price x units, and each cost as a
// share of those sales (the three shares add up to 100 %).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "calculators/advisers_property/adviser_common.h"
#include "calculators/advisers_property/break_even_buffer.h"
#include "tests/calculators/advisers_property/adviser_files.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace {

// Drives one break-even buffer through its calculation, listings, printout, documents and options,
// and compares the results with figures worked out by hand. Most tests fill the price and the
// three cost lists with the fixture's helpers, call Calculate and then read the buffer's record;
// totals, clipboard and printed pages are built from the same lists. Results stay in the record
// until something replaces them, so several tests calculate first and then check that a refused or
// partial operation left them alone. The key store stands in for the settings, and files go to a
// folder of the process's own.
std::string L(const std::string& s, std::size_t w) { return s + std::string(w > s.size() ? w - s.size() : 0, ' '); }
// Text wider than the column comes back whole. The comparison comes before the subtraction because
// the sizes are unsigned: 3 - 5 would wrap to a huge count of blanks.
std::string R(const std::string& s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

class BreakEven : public UnitedStatesFormatsTest {
protected:
    KeyStore store;
    TbufBreakEven buffer{&store};
    ProcessFolder folder{"break-even"};

    // Goes through the whole record so that labels and earlier results survive a change of price.
    void price(double p)
    {
        TadvBrkEvnTransferClass v = buffer.TransferRec();
        v.PriceValue = p;
        buffer.SetTransferRec(v);
    }
    // Fills rows from 0 up and leaves the rows after the last value as they were, so a shorter
    // second call does not clear the end of a longer list.
    void amounts(TBreakEvenList list, std::initializer_list<long double> values)
    {
        int row = 0;
        for (long double v : values) buffer.SetAmount(list, row++, v);
    }
    // Fixed 10,000, variable 2,000, price 50, components 20 a unit.
    void textbook()
    {
        price(50);
        amounts(blFixed, {6000, 4000});
        amounts(blVariable, {2000});
        amounts(blComponent, {12.5, 7.5});
    }
    // Gives a reference to the record, not a snapshot; tests that compare before and after take a
    // copy first.
    const TadvBrkEvnTransferClass& rec() const { return buffer.TransferRec(); }
    // The items returned point into `doc`, which is why the caller supplies it and must keep it
    // alive while using them. The writer itself is local, so its document is assigned out before
    // the items are gathered.
    std::vector<const platform::print::PageItem*> printed(platform::print::PageDocument& doc)
    {
        platform::print::PageWriter w(AdviserPageSetup(), metrics);
        buffer.PrintPage(w, "Courier New", 10);
        doc = w.document();
        std::vector<const platform::print::PageItem*> all;
        for (int p = 1; p <= doc.pageCount; ++p)
            for (const auto* item : doc.textsOn(p)) all.push_back(item);
        return all;
    }
    platform::print::MonospaceMetrics metrics;
};

TEST_F(BreakEven, TextbookExampleUnitsSalesSharesAndTotalsTexts)
{
    textbook();
    buffer.Calculate();
    EXPECT_DOUBLE_EQ(rec().UnitBrkEvenValue, 400);  // 12,000 / (50 - 20)
    EXPECT_DOUBLE_EQ(rec().SaleBrkEvenValue, 20000);
    // Shares of the 20,000 sales: 10,000 fixed is 50 %, 2,000 variable is 10 % and 400 x 20 =
    // 8,000 of components is 40 %.
    EXPECT_FLOAT_EQ(rec().FixCostSalValue, 50);
    EXPECT_FLOAT_EQ(rec().VarCostSalValue, 10);
    EXPECT_FLOAT_EQ(rec().MatCostSalValue, 40);
    EXPECT_EQ(rec().TotalFixedCostsText, "$10,000.00");
    EXPECT_EQ(rec().TotalVariableCostsText, "$2,000.00");
    EXPECT_EQ(rec().TotalUnitCostText, "$8,000.00");  // 20 a unit x 400 units
    EXPECT_DOUBLE_EQ(double(buffer.ComponentTotalPerUnit()), 20);
    EXPECT_EQ(rec().TotalFixedCosts, "Total fixed costs:");
}

// units = (fixed + variable) / (price - components) = (6,300 + 750) / (25 - 10) = 470; sales 25 x 470.
TEST_F(BreakEven, ContributionMarginOfFifteenBreaksEvenAtFourHundredSeventyUnits)
{
    price(25);
    amounts(blFixed, {6300});
    amounts(blVariable, {750});
    amounts(blComponent, {10});
    buffer.Calculate();
    EXPECT_DOUBLE_EQ(rec().UnitBrkEvenValue, 470);
    EXPECT_DOUBLE_EQ(rec().SaleBrkEvenValue, 11750);
    // After a calculation this text covers all units sold, 10 x 470, not the 10 of a single unit.
    EXPECT_EQ(rec().TotalUnitCostText, "$4,700.00");
}

TEST_F(BreakEven, ComponentsNotBelowThePriceAreRefusedAndTheResultsKept)
{
    textbook();
    buffer.Calculate();
    const TadvBrkEvnTransferClass before = rec();
    for (long double component : {50.0L, 80.0L}) {
        SCOPED_TRACE(double(component));
        // Row 0 stays at 12.5, so row 1 becomes 37.5 and then 67.5, for sums of 50 and 80. The
        // first equals the price and leaves a margin of 0, the divisor of the units; the second
        // makes it -30.
        buffer.SetAmount(blComponent, 1, component - 12.5L);
        EXPECT_EQ(RaisedCode([&] { buffer.Calculate(); }), 122);
        // Even the total of the fixed list is refused while the components reach the price,
        // although that sum does not involve them.
        EXPECT_EQ(RaisedCode([&] { buffer.SingleTotal(blFixed); }), 122);
        EXPECT_EQ(rec(), before);
    }
}

TEST_F(BreakEven, NoCostsGiveNoUnitsNoSalesAndNoShares)
{
    // Calculated once with costs, so the zeros below show that old results are replaced and not
    // merely never set.
    textbook();
    buffer.Calculate();
    buffer.InitCostLists();
    buffer.Calculate();
    EXPECT_EQ(rec().UnitBrkEvenValue, 0);
    EXPECT_EQ(rec().SaleBrkEvenValue, 0);
    // With sales of 0 a share would be 0 / 0; it is reported as 0.
    EXPECT_EQ(rec().FixCostSalValue, 0);
    EXPECT_EQ(rec().VarCostSalValue, 0);
    EXPECT_EQ(rec().MatCostSalValue, 0);
    const std::string text = buffer.ClipboardText();
    // Empty lists keep their headings and blank lines but get no cost line.
    EXPECT_NE(text.find("Fixed Costs\r\n\r\n\r\nVariable Costs\r\n\r\n\r\nComponent Costs\r\n\r\n\r\nResults"),
              std::string::npos);
}

// A list stops at its first 0, in the sums as in the listings; the fiftieth line counts like the others.
TEST_F(BreakEven, ListsCountUpToTheirFirstZeroAndIncludeTheFiftiethLine)
{
    price(50);
    for (int row = 0; row < TbufBreakEven::kRows; ++row) buffer.SetAmount(blFixed, row, 100);
    buffer.SetAmount(blVariable, 0, 300);
    buffer.SetAmount(blVariable, 1, -100);  // a credit is listed and counted
    // Row 2 is left at 0, so these 47 amounts lie behind the end of the list and must show up in
    // neither the sums nor the listings.
    for (int row = 3; row < TbufBreakEven::kRows; ++row) buffer.SetAmount(blVariable, row, 1000);
    EXPECT_EQ(buffer.CountedRows(blFixed), 50);
    EXPECT_EQ(buffer.CountedRows(blVariable), 2);
    EXPECT_EQ(buffer.CountedRows(blComponent), 0);
    EXPECT_DOUBLE_EQ(double(buffer.SingleTotal(blFixed)), 5000);
    EXPECT_DOUBLE_EQ(double(buffer.SingleTotal(blVariable)), 200);
    buffer.Calculate();
    EXPECT_DOUBLE_EQ(rec().UnitBrkEvenValue, 104);  // 5,200 / 50
    const std::string text = buffer.ClipboardText();
    // The credit must be the last variable line, followed directly by the next heading.
    EXPECT_NE(text.find(L("Variable Costs?:", 45) + " " + R("($100.00)", 16) + "\r\n\r\n\r\nComponent Costs"),
              std::string::npos);
    EXPECT_EQ(text.find("$1,000.00"), std::string::npos);
    platform::print::PageDocument doc;
    int fixedRows = 0, variableRows = 0;
    for (const auto* item : printed(doc)) {
        // A position of 0 means the text starts with the label, and the comparison adds 1 or 0.
        // Matching from the start keeps the "Total Fixed Costs" line out of the count.
        fixedRows += item->text.rfind("Fixed Costs?:", 0) == 0;
        variableRows += item->text.rfind("Variable Costs?:", 0) == 0;
    }
    EXPECT_EQ(fixedRows, 50);
    EXPECT_EQ(variableRows, 2);
}

TEST_F(BreakEven, SingleTotalsStoreOneListsTextAndLeaveTheResults)
{
    textbook();
    buffer.Calculate();
    // Brings the components to 12.5 + 7.5 + 5 = 25 a unit. A full calculation would now give
    // 12,000 / 25 = 480 units, so the 400 below shows that SingleTotal does not redo the results.
    buffer.SetAmount(blComponent, 2, 5);
    EXPECT_DOUBLE_EQ(double(buffer.SingleTotal(blComponent)), 25);
    // Replaces the $8,000.00 that Calculate stored in the same field: the text means one unit
    // after SingleTotal and the whole break-even quantity after Calculate.
    EXPECT_EQ(rec().TotalUnitCostText, "$25.00");  // one unit's components
    EXPECT_EQ(rec().TotalFixedCostsText, "$10,000.00");
    EXPECT_DOUBLE_EQ(rec().UnitBrkEvenValue, 400);
}

TEST_F(BreakEven, ClipboardTextOfTheTextbookExample)
{
    textbook();
    buffer.SetTitle("Break Even Point Calculator 1");
    buffer.Calculate();
    // One listing line is 62 characters, a label of 45, a blank and a value set right in 16, and
    // ends in CR LF. The values line up only in a fixed-width font.
    auto line = [](const std::string& label, const std::string& value) {
        return L(label, 45) + " " + R(value, 16) + "\r\n";
    };
    const std::string expected =
        "Break Even Point Calculator 1\r\n\r\nSelling Price\r\n\r\n" + line("Selling price per unit: ", "$50.00") +
        "\r\nFixed Costs\r\n" + line("Fixed Costs?:", "$6,000.00") + line("Fixed Costs?:", "$4,000.00") +
        "\r\n\r\nVariable Costs\r\n" + line("Variable Costs?:", "$2,000.00") + "\r\n\r\nComponent Costs\r\n" +
        line("Component Costs?:", "$12.50") + line("Component Costs?:", "$7.50") + "\r\n\r\nResults\r\n" +
        line("Units to Break Even  (#):", "400.0") + line("Sales @ Break-Even:", "$20,000.00") +
        line("Fixed Costs as % of Sales:", "50.0") + line("Variable Costs as % of Sales:", "10.0") +
        line("Material Costs as % of Sales:", "40.0");
    EXPECT_EQ(buffer.ClipboardText(), expected);
}

TEST_F(BreakEven, PrintoutTotalsAndPlaces)
{
    textbook();
    buffer.SetTitle("Break Even");
    buffer.Calculate();
    platform::print::PageDocument doc;
    const auto items = printed(doc);
    ASSERT_EQ(doc.pageCount, 1);
    auto find = [&](const std::string& prefix) { return doc.findText(1, prefix, true); };
    ASSERT_TRUE(find("Page "));
    EXPECT_EQ(find("Page ")->text, "Page  1");
    // The page number is set against a right edge at 8.0: its left position plus its measured
    // width must reach it, so the fixture's metrics have to be the ones the page was printed with.
    EXPECT_NEAR(find("Page ")->x + metrics.width("Page  1", find("Page ")->font), 8.0, 1e-9);
    ASSERT_TRUE(find("Break Even"));
    EXPECT_TRUE(find("Break Even")->font.bold);
    ASSERT_TRUE(find("Total Component Costs"));
    // One unit's components, while the results page's text is that of all 400 units.
    EXPECT_EQ(find("Total Component Costs")->text, L("Total Component Costs", 45) + " " + R("$20.00", 16));
    EXPECT_EQ(find("Total Fixed Costs")->text, L("Total Fixed Costs", 45) + " " + R("$10,000.00", 16));
    EXPECT_DOUBLE_EQ(find("Total Fixed Costs")->x, 1.0);
    for (const auto* item : items) {
        // Compares the whole text, because the cost lines begin with the same words. Headings
        // stand at 0.5, half a unit left of the totals.
        if (item->text == "Fixed Costs") {
            EXPECT_DOUBLE_EQ(item->x, 0.5);
        }
    }
    ASSERT_TRUE(find("Units to Break Even"));
    EXPECT_EQ(find("Units to Break Even")->text, L("Units to Break Even  (#):", 45) + " " + R("400.0", 16));
    // The label is an item of its own, padded to its column; the price is not part of this text.
    EXPECT_EQ(find("Selling price per unit: ")->text, L("Selling price per unit: ", 45));
    EXPECT_TRUE(find("Selling price per unit: ")->font.bold);
}

// 48 lines fit on the first page below its header; the list goes on at the top of the next page.
TEST_F(BreakEven, PrintedListReachingTheLastSixLinesGoesOnWithoutAHeader)
{
    price(50);
    for (int row = 0; row < TbufBreakEven::kRows; ++row) buffer.SetAmount(blFixed, row, 1);
    buffer.Calculate();
    platform::print::PageDocument doc;
    printed(doc);
    ASSERT_GE(doc.pageCount, 2);
    const auto second = doc.textsOn(2);
    ASSERT_FALSE(second.empty());
    // The page opens with a cost line, not with a page number or title, and that line sits near
    // the top edge.
    EXPECT_EQ(second[0]->text.rfind("Fixed Costs?:", 0), 0u);
    EXPECT_NEAR(second[0]->y, 1.0 / 6, 1e-9);
    int onFirst = 0;
    for (const auto* item : doc.textsOn(1)) onFirst += item->text.rfind("Fixed Costs?:", 0) == 0;
    // The other two of the fifty lines are left for the second page.
    EXPECT_EQ(onFirst, 48);
}

TEST_F(BreakEven, PageAfterATotalStartsWithItsNumberAndTitle)
{
    price(50);
    // One line fewer than the 48 that fit, so the list ends on the first page and the break comes
    // after its total. Unlike a break inside a list, this one begins the new page with its header.
    for (int row = 0; row < 47; ++row) buffer.SetAmount(blFixed, row, 1);
    buffer.SetTitle("Break Even");
    buffer.Calculate();
    platform::print::PageDocument doc;
    printed(doc);
    ASSERT_EQ(doc.pageCount, 2);
    const auto second = doc.textsOn(2);
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0]->text, "Page  2");
    EXPECT_EQ(second[1]->text, "Break Even");
    EXPECT_EQ(second[2]->text, "Variable Costs");
}

TEST_F(BreakEven, DescriptionsKeepTwentyFiveCharactersAndBadRowsAndValuesAreRefused)
{
    buffer.SetDescription(blFixed, 0, std::string(1000, 'x'));
    EXPECT_EQ(buffer.Costs(blFixed)[0].Description, std::string(25, 'x'));
    // Rows run from 0 to 49, so 50 is the first one past the end and -1 the first one before it.
    EXPECT_EQ(RaisedCode([&] { buffer.SetAmount(blFixed, 50, 1); }), 124);
    EXPECT_EQ(RaisedCode([&] { buffer.SetDescription(blVariable, -1, "a"); }), 124);
    // Values that are not finite raise a range error instead of code 124, and the amount checked
    // at the end is still 0.
    EXPECT_THROW(buffer.SetAmount(blFixed, 0, std::numeric_limits<double>::quiet_NaN()), ERangeError);
    TadvBrkEvnTransferClass v;
    v.PriceValue = std::numeric_limits<double>::infinity();
    EXPECT_THROW(buffer.SetTransferRec(v), ERangeError);
    EXPECT_EQ(buffer.Costs(blFixed)[0].Amount, 0);
}

TEST_F(BreakEven, DocumentRoundTripKeepsPriceResultsAndAllThreeLists)
{
    textbook();
    buffer.SetDescription(blVariable, 0, "Advertising");
    // Lies behind the zeros in rows 2 to 48, so it does not count in the results, but the document
    // must still keep it.
    buffer.SetAmount(blComponent, 49, 0.25);
    buffer.Calculate();
    ASSERT_TRUE(buffer.SaveToFile(folder.path("a.brk")));
    // A folder that does not exist makes the save return false; callers have to look at the
    // result.
    EXPECT_FALSE(buffer.SaveToFile(folder.path("missing/a.brk")));
    TbufBreakEven read{&store};
    read.LoadFromFile(folder.path("a.brk"));
    EXPECT_EQ(read.TransferRec(), rec());
    for (int l = 0; l < kBreakEvenListCount; ++l)
        EXPECT_EQ(read.Costs(TBreakEvenList(l)), buffer.Costs(TBreakEvenList(l))) << l;
}

// A document holds the results of its own price and lists, calculated or not, as it shows them once opened;
// a price its components reach keeps what the record held.
TEST_F(BreakEven, ADocumentWrittenBeforeACalculationHoldsTheResultsOfItsLists)
{
    textbook();
    ASSERT_TRUE(buffer.SaveToFile(folder.path("a.brk")));
    EXPECT_EQ(rec().UnitBrkEvenValue, 0);  // the window's record is not calculated by a save
    TbufBreakEven read{&store};
    read.LoadFromFile(folder.path("a.brk"));
    EXPECT_DOUBLE_EQ(read.TransferRec().UnitBrkEvenValue, 400);  // 12,000 / (50 - 20), as calculated above
    EXPECT_EQ(read.TransferRec().TotalFixedCostsText, "$10,000.00");
    EXPECT_EQ(read.TransferRec().TotalUnitCostText, "$8,000.00");

    // The price now equals the 12.5 + 7.5 of components. Calculate would raise 122 here, yet the
    // save must succeed with the results the record already holds.
    price(20);  // no margin over the components
    ASSERT_TRUE(buffer.SaveToFile(folder.path("b.brk")));
    read.LoadFromFile(folder.path("b.brk"));
    // `read` still had 400 from the first document, so the 0 shows that loading replaced it.
    EXPECT_EQ(read.TransferRec().UnitBrkEvenValue, 0);
    EXPECT_EQ(read.TransferRec().TotalFixedCostsText, rec().TotalFixedCostsText);
}

// The older file: a 19-byte header, the 9,252-byte record and fifty groups of variable, fixed and
// component lines of 40 bytes.
RecordImage OlderFile(int minor)
{
    // Offsets below count from the end of the header. The two doubles and three floats from 9224
    // on fill the record's last 28 bytes, up to 9252, where the cost lines begin.
    RecordImage f("brk", 1, minor, 9252 + 50 * 120);
    f.put(1536, 50.0).text(2824, "Fixed:").text(3080, "$10,000.00").text(4616, "Variable:");
    f.text(4872, "$2,000.00").text(6408, "Component:").text(6664, "$8,000.00");
    f.put(9224, 400.0).put(9232, 20000.0).put(9240, 50.0f).put(9244, 10.0f).put(9248, 40.0f);
    for (int i = 0; i < 50; ++i) {
        // Each group takes 120 bytes, and in each 40-byte line the amount follows the text at 32.
        // For i = 7 the group starts at 10092, its fixed line at 10132 and that line's amount at
        // 10164. Giving every line its own text and amount makes a mix-up of lists or rows
        // visible.
        const std::size_t at = 9252 + 120 * static_cast<std::size_t>(i);
        f.text(at, "V" + std::to_string(i)).put(at + 32, 1000.0 + i);
        f.text(at + 40, "F" + std::to_string(i)).put(at + 72, 2000.0 + i);
        f.text(at + 80, "U" + std::to_string(i)).put(at + 112, 1.0 + i);
    }
    return f;
}

TEST_F(BreakEven, OlderFileOfVersionOnePointOneOpens)
{
    OlderFile(1).write(folder.path("old.brk"));
    // 19 + 9,252 + 50 x 120 = 15,271 bytes; checked first so that an error in building the file is
    // not taken for one in reading it.
    ASSERT_EQ(std::filesystem::file_size(folder.path("old.brk")), 15271u);
    buffer.LoadFromFile(folder.path("old.brk"));
    EXPECT_EQ(rec().PriceValue, 50);
    EXPECT_EQ(rec().TotalVariableCosts, "Variable:");
    EXPECT_EQ(rec().TotalUnitCostText, "$8,000.00");
    // These are the results stored in the file. The lists could not give them: their components
    // add up to 1 + 2 + ... + 50 = 1,275, far above the price of 50, so the record's figures are
    // kept.
    EXPECT_EQ(rec().UnitBrkEvenValue, 400);
    EXPECT_FLOAT_EQ(rec().MatCostSalValue, 40);
    EXPECT_EQ(buffer.Costs(blVariable)[0], (TBreakEvenCost{"V0", 1000}));
    EXPECT_EQ(buffer.Costs(blFixed)[7], (TBreakEvenCost{"F7", 2007}));
    EXPECT_EQ(buffer.Costs(blComponent)[49], (TBreakEvenCost{"U49", 50}));
}

TEST_F(BreakEven, RefusedFilesSayVersionMismatchAndChangeNothing)
{
    textbook();
    buffer.Calculate();
    const TadvBrkEvnTransferClass before = rec();
    const TBreakEvenCostList fixed = buffer.Costs(blFixed);
    OlderFile(0).write(folder.path("v10.brk"));
    OlderFile(1).truncate(15000).write(folder.path("short.brk"));
    // Right version and right length, with only the first fixed amount not a number, so the
    // refusal has to come from checking the values. The whole file must be checked before anything
    // is taken over, as the lists are compared too.
    OlderFile(1).put(9252 + 40 + 32, std::numeric_limits<double>::quiet_NaN()).write(folder.path("nan.brk"));
    std::ofstream(folder.path("text.brk")) << "not a document\n";
    // "missing.brk" is not created, so a file that cannot be opened raises the same code as one
    // that cannot be read.
    for (const char* name : {"v10.brk", "short.brk", "nan.brk", "text.brk", "missing.brk"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RaisedCode([&] { buffer.LoadFromFile(folder.path(name)); }), 124);
        EXPECT_EQ(rec(), before);
        EXPECT_EQ(buffer.Costs(blFixed), fixed);
    }
    EXPECT_EQ(AdviserErrorMessage(124), "Version Mismatch");
}

TEST_F(BreakEven, OptionsKeepThePublishersValuesForMissingKeys)
{
    // The store is still empty here, so each switch must come out at its built-in value.
    buffer.LoadOptions();
    EXPECT_EQ(buffer.OptionsRec().Switches, TStartSwitches{});
    store.v["DefaultLastenteredcalculation"] = 0;
    store.v["DefaultDefaults"] = 1;
    buffer.LoadOptions();
    EXPECT_TRUE(buffer.OptionsRec().Switches.Defaults);
    // This key is not in the store, and the switch stays on; a missing key must not be read as 0.
    EXPECT_TRUE(buffer.OptionsRec().Switches.Publishers);
    // Drops what was recorded so far, so the list below holds only the keys of this save, in the
    // order they are written.
    store.written.clear();
    buffer.SaveOptions();
    EXPECT_EQ(store.written, (std::vector<std::string>{"DefaultLastenteredcalculation", "DefaultDefaults",
                                                       "DefaultLocal", "DefaultGlobal", "DefaultPublishers"}));
}

}  // namespace
