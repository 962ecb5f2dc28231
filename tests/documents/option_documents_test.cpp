/*
 * Takes one option record through the European and the American document. Both kinds share the
 * record type but differ in the order of their elements, so the European file is compared with a
 * text written out by hand and the American one with a golden file. The loads must bring back an
 * equal record, and a refused load must leave the record untouched. The header's calculator name
 * is given by the caller at each save, which lets a test write a file under the wrong name.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

class OptionDocuments : public ::testing::Test {
protected:
    std::filesystem::path dir =
        freshFolder("options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// The two later dates are offsets from the trade date and agree with the day counts: 90 days after
// 5 March is 3 June 2024 and 30 days after it is 4 April, as the hand-written file has them.
TcalcOptionsTransferClass sampleOption()
{
    TcalcOptionsTransferClass r;
    r.StockPrice = 52.125L;
    r.StrikePrice = 50;
    r.Velocity = 30.1f;
    r.Interest = 4.5f;
    r.TradeDate = 45356;  // 5 March 2024 (a spreadsheet's DATE(2024,3,5))
    r.ExpiryDate = 45356 + 90;
    r.ExDividendDate = 45356 + 30;
    r.DaysToExpire = 90;
    r.OptionType = 1;
    r.AnalyseBy = 2;
    r.MeasureBy = 0;
    r.ExNoDays = 30;
    r.TreeSteps = 150;
    // As a Single this is 0.34999999403953552, which fifteen digits round to the 0.349999994039536
    // of the file.
    r.ExAmt = 0.35f;
    r.PricingMthd = 1;
    return r;
}

// The European order, written out by hand: a Single volatility of 30.1 reads 30.1000003814697.
const std::string kEuropeanFile = document({
    "<EuropianOptionPricing Calculator=\"European Options\" MajorVersion=\"1\" MinorVersion=\"0\">",
    "\t<StockPrice>52.125</StockPrice>",
    "\t<StrikePrice>50</StrikePrice>",
    "\t<Velocity>30.1000003814697</Velocity>",
    "\t<Interest>4.5</Interest>",
    "\t<TradeDate>03/05/2024</TradeDate>",
    "\t<ExpiryDate>06/03/2024</ExpiryDate>",
    "\t<ExDividendDate>04/04/2024</ExDividendDate>",
    "\t<DaysToExpire>90</DaysToExpire>",
    "\t<OptionType>1</OptionType>",
    "\t<AnalyseBy>2</AnalyseBy>",
    "\t<MeasureBy>0</MeasureBy>",
    "\t<ExNoDays>30</ExNoDays>",
    "\t<TreeSteps>150</TreeSteps>",
    "\t<ExAmt>0.349999994039536</ExAmt>",
    "\t<PricingMthd>1</PricingMthd>",
    "</EuropianOptionPricing>",
});

TEST_F(OptionDocuments, EuropeanIsTheHandWrittenFileAndLoadsBack)
{
    TTlyraFileReadWrite rw;
    rw.SaveEuropeanOption(path("a.eop"), {"European Options", 1, 0}, sampleOption());
    EXPECT_EQ(readBytes(dir / "a.eop"), kEuropeanFile);
    TcalcOptionsTransferClass back;
    // A decimal comma in the user's settings must not disturb fixed-form numbers such as 52.125.
    TTlyraFileReadWrite reader(platform::text::decimalComma());
    ASSERT_TRUE(reader.LoadEuropeanOption(path("a.eop"), back));
    TcalcOptionsTransferClass expected = sampleOption();
    EXPECT_EQ(back, expected);
}

TEST_F(OptionDocuments, AmericanIsItsGoldenFileAndLeavesThePricingMethod)
{
    TTlyraFileReadWrite rw;
    rw.SaveAmericanOption(path("sample.aop"), {"American Options", 1, 0}, sampleOption());
    // An update run replaces the golden file with this output, so the comparison below only tests
    // something in an ordinary run.
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden("sample.aop"), readBytes(dir / "sample.aop"));
    std::string bytes = readBytes(dir / "sample.aop");
    EXPECT_EQ(bytes, readBytes(golden("sample.aop")));
    // The American order puts the dividend values before the tree steps and the day count after them.
    EXPECT_LT(bytes.find("<ExNoDays>"), bytes.find("<ExAmt>"));
    // This order belongs to the American layout; in the European one the day count comes before
    // the tree steps.
    EXPECT_LT(bytes.find("<TreeSteps>"), bytes.find("<DaysToExpire>"));

    // Without its pricing method the American document still loads; the field stays.
    std::string text = bytes;
    // Takes out the whole line, from its tab to its CR LF, so the rest of the document stays as
    // saved.
    text.erase(text.find("\t<PricingMthd>"), std::string("\t<PricingMthd>1</PricingMthd>\r\n").size());
    writeBytes(dir / "nomethod.aop", text);
    TcalcOptionsTransferClass back;
    // 7 differs from the 1 that was saved, so finding it after the load shows that the field was
    // left alone and not reset.
    back.PricingMthd = 7;
    ASSERT_TRUE(rw.LoadAmericanOption(path("nomethod.aop"), back));
    TcalcOptionsTransferClass expected = sampleOption();
    expected.PricingMthd = 7;
    EXPECT_EQ(back, expected);
}

TEST_F(OptionDocuments, LoadersRefuseWhatIsNotTheirsAndChangeNothing)
{
    TTlyraFileReadWrite rw;
    rw.SaveAmericanOption(path("a.aop"), {"American Options", 1, 0}, sampleOption());
    // The save writes the header it is given, so this file has the European layout under the
    // American name.
    rw.SaveEuropeanOption(path("wrongname.eop"), {"American Options", 1, 0}, sampleOption());
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = kEuropeanFile;
        text.replace(text.find(from), from.size(), to);
        writeBytes(dir / "edited.eop", text);
        return path("edited.eop");
    };
    const TcalcOptionsTransferClass before{};
    const std::string files[] = {
        path("a.aop"),
        path("wrongname.eop"),
        edited("\t<PricingMthd>1</PricingMthd>\r\n", ""),
        edited("03/05/2024", "2024-03-05"),
        edited("03/05/2024", "13/05/2024"),
        edited("<TreeSteps>150<", "<TreeSteps><"),
        edited("MinorVersion=\"0\"", "MinorVersion=\"1\""),
        edited("<StockPrice>52.125<", "<StockPrice>52,125.5<"),
    };
    for (const auto& f : files) {
        // A new copy for each file, so that no load starts from what another one left.
        TcalcOptionsTransferClass rec = before;
        EXPECT_FALSE(rw.LoadEuropeanOption(f, rec)) << f;
        EXPECT_EQ(rec, before) << f;
        EXPECT_EQ(rw.DocumentText(), "");
    }
    TcalcOptionsTransferClass rec = before;
    // The name alone does not make it an American document: the layout is still European.
    EXPECT_FALSE(rw.LoadAmericanOption(path("wrongname.eop"), rec));
    EXPECT_EQ(rec, before);
}

}  // namespace
