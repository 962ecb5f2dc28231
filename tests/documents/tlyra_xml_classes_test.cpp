/*
 * Saves IRR and NPV documents, often changes one piece of the saved text, then loads the file back
 * and compares the result with the samples. The first cash flow is not written in the CashFlows
 * list: its amount and date travel as PVValue and StartDateValue, and the loader rebuilds the
 * entry from them. An IRR load appends to the caller's list. A refused load returns false and
 * leaves the caller's record and flows alone, whereas a save that cannot write throws
 * EDocumentError.
 */
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

class DocumentFrame : public ::testing::Test {
protected:
    // One folder for each test name, so the many tests that save a.irr stay apart.
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(DocumentFrame, IrrDocumentIsTheExpectedFileByteForByte)
{
    TTlyraFileReadWrite rw;
    // The sample has three flows but the file shows two CashFlow elements, since the first flow
    // becomes PVValue -10000 and StartDateValue 01/15/2024. An empty description is written as a
    // self-closing element.
    rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
    // Written by hand from the layout: declaration, TAB indentation, CR LF, escaped markup.
    EXPECT_EQ(readBytes(dir / "a.irr"),
              document({"<IRR Calculator=\"irr\" MajorVersion=\"2\" MinorVersion=\"2\">",
                        "\t<PVValue>-10000</PVValue>",
                        "\t<NumPmtsValue>2</NumPmtsValue>",
                        "\t<IRRValue>12.3456789</IRRValue>",
                        "\t<StartDateValue>01/15/2024</StartDateValue>",
                        "\t<PYRXfer>4</PYRXfer>",
                        "\t<GuessValue>10</GuessValue>",
                        "\t<TotalInvestedValue>-10000</TotalInvestedValue>",
                        "\t<TotalReturnValue>12500.5</TotalReturnValue>",
                        "\t<NetReturnValue>2500.5</NetReturnValue>",
                        "\t<CashFlows>",
                        "\t\t<CashFlow>",
                        "\t\t\t<Date>06/30/2024</Date>",
                        "\t\t\t<Description>Rent &amp; fees &lt;Q2&gt;</Description>",
                        "\t\t\t<Amount>2500.5</Amount>",
                        "\t\t</CashFlow>",
                        "\t\t<CashFlow>",
                        "\t\t\t<Date>12/31/2024</Date>",
                        "\t\t\t<Description/>",
                        "\t\t\t<Amount>10000</Amount>",
                        "\t\t</CashFlow>",
                        "\t</CashFlows>",
                        "</IRR>"}));
}

TEST_F(DocumentFrame, SavingTwiceWritesTheSecondContentOnceWithOneDeclaration)
{
    TTlyraFileReadWrite rw;
    rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
    // The second content is shorter than the first and has no list at all, so anything left over
    // from the first save, in the file or in the reused object, would show up in the searches
    // below.
    TCashFlowList one = {sampleFlows()[0]};
    rw.SaveIRR(path("a.irr"), sampleIRR(), one);
    std::string text = readBytes(dir / "a.irr");
    EXPECT_EQ(text.find("<?xml"), 0u);
    EXPECT_EQ(text.find("<?xml", 1), std::string::npos);
    EXPECT_EQ(text.find("CashFlows"), std::string::npos);
    // The first and the last match are at the same place, so there is exactly one root element.
    EXPECT_EQ(text.find("<IRR "), text.rfind("<IRR "));
}

TEST_F(DocumentFrame, IrrRoundTripRebuildsTheInitialInvestmentAndAppends)
{
    TTlyraFileReadWrite rw;
    rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
    TIRRFileRec rec;
    TCashFlowList flows = {{1, 5, "kept"}};
    ASSERT_TRUE(rw.LoadIRR(path("a.irr"), rec, flows));
    auto expected = sampleIRR();
    // The loaded record takes its version numbers from the root's attributes, where the save wrote
    // 2 and 2, so they are set here before comparing.
    expected.MajorVersion = 2;
    expected.MinorVersion = 2;
    EXPECT_EQ(rec, expected);
    // One entry was there before the load and three come from the file: the rebuilt investment and
    // the two listed flows. The comparison below is therefore shifted by one.
    ASSERT_EQ(flows.size(), 4u);
    EXPECT_EQ(flows[0].Description, "kept");
    auto saved = sampleFlows();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flows[i + 1], saved[i]) << i;
}

TEST_F(DocumentFrame, IrrWithOnlyTheInitialInvestmentHasNoListAndLoadsOneEntry)
{
    TTlyraFileReadWrite rw;
    rw.SaveIRR(path("a.irr"), sampleIRR(), {sampleFlows()[0]});
    EXPECT_EQ(readBytes(dir / "a.irr").find("CashFlows"), std::string::npos);
    TIRRFileRec rec;
    TCashFlowList flows;
    ASSERT_TRUE(rw.LoadIRR(path("a.irr"), rec, flows));
    ASSERT_EQ(flows.size(), 1u);
    // With no list in the file, this entry can only come from StartDateValue and PVValue.
    EXPECT_EQ(flows[0], (TCashFlowClass{kJan15_2024, -10000}));
}

TEST_F(DocumentFrame, IrrOfVersionTwoZeroStoresTheFrequencyOneLower)
{
    TTlyraFileReadWrite rw;
    rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
    // Only the version changes; the stored PYRXfer stays 4. Under version 2.0 the loader adds one,
    // so the frequency becomes 5, while the same 4 under version 2.2 is read as it stands.
    edit(dir / "a.irr", "MinorVersion=\"2\"", "MinorVersion=\"0\"");
    TIRRFileRec rec;
    TCashFlowList flows;
    ASSERT_TRUE(rw.LoadIRR(path("a.irr"), rec, flows));
    EXPECT_EQ(rec.DefaultFrequency, 5);
    EXPECT_EQ(rec.MinorVersion, 0);
}

TEST_F(DocumentFrame, IrrLoadsWhateverItsCalculatorNameButOnlyUnderItsOwnRoot)
{
    TTlyraFileReadWrite rw;
    rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
    edit(dir / "a.irr", "Calculator=\"irr\"", "Calculator=\"something\"");
    TIRRFileRec rec;
    TCashFlowList flows;
    EXPECT_TRUE(rw.LoadIRR(path("a.irr"), rec, flows));

    rw.SaveNetPV(path("a.npv"), sampleNPV(), sampleFlows());
    TIRRFileRec untouched = sampleIRR();
    TCashFlowList kept = {{1, 5, "kept"}};
    // The root element's name decides, not the Calculator attribute, which was changed above
    // without harm.
    EXPECT_FALSE(rw.LoadIRR(path("a.npv"), untouched, kept));
    EXPECT_EQ(untouched, sampleIRR());
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(DocumentFrame, IrrRefusesBadContentAndKeepsTheCallersData)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // Each case replaces one piece of the saved text, so "from" must match what the save writes,
    // down to the tab and CR LF around the period count. The last case removes a closing tag,
    // which leaves the XML malformed.
    const Case cases[] = {
        {"missing major version", " MajorVersion=\"2\"", ""},
        {"non-numeric minor version", "MinorVersion=\"2\"", "MinorVersion=\"x\""},
        {"empty amount", "<Amount>2500.5</Amount>", "<Amount/>"},
        {"empty cash-flow date", "<Date>06/30/2024</Date>", "<Date></Date>"},
        {"empty start date", "<StartDateValue>01/15/2024</StartDateValue>", "<StartDateValue/>"},
        {"non-number guess", "<GuessValue>10</GuessValue>", "<GuessValue>ten</GuessValue>"},
        {"missing period count", "\t<NumPmtsValue>2</NumPmtsValue>\r\n", ""},
        {"truncated", "</CashFlows>", ""},
    };
    for (const auto& c : cases) {
        TTlyraFileReadWrite rw;
        // Saved anew for each case, because edit changes the file and the damage would otherwise
        // add up.
        rw.SaveIRR(path("a.irr"), sampleIRR(), sampleFlows());
        edit(dir / "a.irr", c.from, c.to);
        TIRRFileRec rec = sampleIRR();
        // The file holds a guess of 10, so 99 would be lost if a failing load had already copied
        // part of its values.
        rec.Guess = 99;
        TCashFlowList flows = {{1, 5, "kept"}};
        EXPECT_FALSE(rw.LoadIRR(path("a.irr"), rec, flows)) << c.name;
        EXPECT_EQ(rec.Guess, 99) << c.name;
        EXPECT_EQ(flows.size(), 1u) << c.name;
    }
}

TEST_F(DocumentFrame, NpvKeepsTheSinglePrecisionRateAndCutsThePeriodCount)
{
    TTlyraFileReadWrite rw;
    rw.SaveNetPV(path("a.npv"), sampleNPV(), sampleFlows());
    // The single nearest to 8.1 is about 8.1000003814697, and the file shows it with 15
    // significant digits. That is enough for the load to arrive at exactly 8.1f again.
    EXPECT_NE(readBytes(dir / "a.npv").find("<DiscountRate>8.10000038146973</DiscountRate>"), std::string::npos);
    TNetPVFileRec rec;
    TCashFlowList flows;
    ASSERT_TRUE(rw.LoadNetPV(path("a.npv"), rec, flows));
    EXPECT_EQ(rec.DiscountRate, 8.1f);
    auto expected = sampleNPV();
    expected.MajorVersion = 2;
    expected.MinorVersion = 2;
    EXPECT_EQ(rec, expected);
    EXPECT_EQ(flows.size(), 3u);

    edit(dir / "a.npv", "<NumPmtsValue>2</NumPmtsValue>", "<NumPmtsValue>12.9</NumPmtsValue>");
    ASSERT_TRUE(rw.LoadNetPV(path("a.npv"), rec, flows));
    // 12.9 is cut to 12; rounding would give 13.
    EXPECT_EQ(rec.TotalPeriods, 12);
}

TEST_F(DocumentFrame, DecimalCommaProfileWritesTheSameBytesAndReadsItsOwnHandEdits)
{
    TTlyraFileReadWrite us;
    TTlyraFileReadWrite comma(platform::text::decimalComma());
    us.SaveNetPV(path("us.npv"), sampleNPV(), sampleFlows());
    comma.SaveNetPV(path("comma.npv"), sampleNPV(), sampleFlows());
    // Saving ignores the user's separators, so documents can pass between users with different
    // settings.
    EXPECT_EQ(readBytes(dir / "us.npv"), readBytes(dir / "comma.npv"));

    // A file hand-edited in the user's own form still reads under that user's settings.
    edit(dir / "comma.npv", "<NetPVValue>1234.5</NetPVValue>", "<NetPVValue>1234,5</NetPVValue>");
    TNetPVFileRec rec;
    TCashFlowList flows;
    ASSERT_TRUE(comma.LoadNetPV(path("comma.npv"), rec, flows));
    EXPECT_EQ(rec.NetPV, 1234.5);
    // The same edited file fails under the other settings: "1234,5" is refused there, not read as
    // some other number.
    EXPECT_FALSE(us.LoadNetPV(path("comma.npv"), rec, flows));
}

TEST_F(DocumentFrame, NonAsciiTextsTravelAsWindows1252)
{
    TTlyraFileReadWrite rw;
    TCashFlowList flows = sampleFlows();
    flows[1].Description = "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9E";  // é € and ∞ (outside the code page)
    rw.SaveIRR(path("a.irr"), sampleIRR(), flows);
    // In windows-1252 é is the byte E9 and € is 80. The infinity sign has no place in that code
    // page, so it is written as a character reference: 8734 is hexadecimal 221E, its Unicode
    // number. Loading turns all three back into UTF-8.
    EXPECT_NE(readBytes(dir / "a.irr").find("<Description>Caf\xE9 \x80 &#8734;</Description>"), std::string::npos);
    TIRRFileRec rec;
    TCashFlowList back;
    ASSERT_TRUE(rw.LoadIRR(path("a.irr"), rec, back));
    EXPECT_EQ(back[1].Description, flows[1].Description);
}

TEST_F(DocumentFrame, SaveToAFolderThatDoesNotExistRaisesAndLeavesNoFile)
{
    TTlyraFileReadWrite rw;
    EXPECT_THROW(rw.SaveIRR(path("missing/a.irr"), sampleIRR(), sampleFlows()), EDocumentError);
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(DocumentFrame, DeeplyNestedAndOversizedFilesAreRefused)
{
    // 10 MB of nested elements under the right root.
    std::string nested = "<IRR Calculator=\"irr\" MajorVersion=\"2\" MinorVersion=\"2\">";
    // An opening and a closing tag take 3 + 4 = 7 bytes, so 10 MB holds 1,497,965 levels. A loader
    // that called itself once for each level could run out of stack here instead of returning
    // false.
    const int depth = 10 * 1024 * 1024 / 7;
    for (int i = 0; i < depth; ++i)
        nested += "<a>";
    for (int i = 0; i < depth; ++i)
        nested += "</a>";
    nested += "</IRR>";
    writeBytes(dir / "deep.irr", nested);
    TTlyraFileReadWrite rw;
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows;
    EXPECT_FALSE(rw.LoadIRR(path("deep.irr"), rec, flows));
    EXPECT_EQ(rec, sampleIRR());
    EXPECT_TRUE(flows.empty());

    // 40 shifted left by 20 bits is 41,943,040 bytes, or 40 MB of blanks.
    writeBytes(dir / "huge.irr", std::string(40u << 20, ' '));
    EXPECT_FALSE(rw.LoadIRR(path("huge.irr"), rec, flows));
    EXPECT_FALSE(rw.LoadIRR(path("no such file.irr"), rec, flows));
}

TEST_F(DocumentFrame, DocumentTypeDeclarationsAndEntitiesAreNeverResolved)
{
    // PVValue holds nothing but a reference to an external entity declared in the document type,
    // and the load has to return false.
    writeBytes(dir / "x.irr",
               "<?xml version=\"1.0\"?><!DOCTYPE IRR [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
               "<IRR Calculator=\"irr\" MajorVersion=\"2\" MinorVersion=\"2\"><PVValue>&e;</PVValue></IRR>");
    TTlyraFileReadWrite rw;
    TIRRFileRec rec;
    TCashFlowList flows;
    EXPECT_FALSE(rw.LoadIRR(path("x.irr"), rec, flows));
}

}  // namespace
