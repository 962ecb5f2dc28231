/*
 * Checks the import of cash flows from delimited text: a test writes a small file, imports it and
 * compares the record and flow list afterwards. An accepted import takes the start date and period
 * count from the rows, while a refused one returns false and leaves both arguments as they were.
 * The fixture's importer already points at a definition file in the test's folder, so a test that
 * wants skipped rows or a fixed schema must write irr.ini before importing. One test drives the
 * parser directly, and the last checks where the definition file is looked for.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/parser.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/files.h"

using namespace doctest;

namespace {

class TextImport : public ::testing::Test {
protected:
    // Named after the running test, so tests that reuse a name such as a.csv do not meet each
    // other's files.
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file(const std::string& name, const std::string& text) const
    {
        writeBytes(dir / name, text);
        return (dir / name).string();
    }
    // No definition file unless a test writes one.
    void SetUp() override { importer.SetImportDefinitionFile(dir / "irr.ini"); }
    TTlyraFileReadWrite importer;
};

TEST_F(TextImport, TwoLinesGiveTheInitialInvestmentAndOneFlow)
{
    auto& rw = importer;
    // Starts from a filled sample, so the zeros expected below show that the import clears IRR and
    // TotalReturn, while Guess and DefaultFrequency must survive.
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows;
    ASSERT_TRUE(rw.ImportIRRCashFlows(file("a.csv", "01/15/2024,-10000\r\n06/30/2024,2500\r\n"), rec, flows));
    EXPECT_EQ(rec.InitialInvestment, -10000);
    // The first row is the investment and not a period: two rows less one gives 1.
    EXPECT_EQ(rec.TotalPeriods, 1);
    EXPECT_EQ(rec.StartDate, kJan15_2024);
    EXPECT_EQ(rec.IRR, 0);
    EXPECT_EQ(rec.TotalReturn, 0);
    EXPECT_EQ(rec.Guess, sampleIRR().Guess);
    EXPECT_EQ(rec.DefaultFrequency, sampleIRR().DefaultFrequency);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0], (TCashFlowClass{kJan15_2024, -10000}));
    EXPECT_EQ(flows[1], (TCashFlowClass{kJun30_2024, 2500}));
}

TEST_F(TextImport, ADescriptionColumnServesTheIrrAndFailsTheNpvKeepingItsFlows)
{
    // windows-1252 bytes ("\xE9"): the descriptions arrive as UTF-8.
    auto path = file("a.csv", "01/15/2024,Caf\xE9 lot,-10000\n06/30/2024, Rent ,2500\n");
    auto& rw = importer;
    TIRRFileRec irr;
    TCashFlowList flows;
    ASSERT_TRUE(rw.ImportIRRCashFlows(path, irr, flows));
    EXPECT_EQ(flows[0].Description, "Caf\u00E9 lot");
    EXPECT_EQ(flows[1].Description, "Rent");
    EXPECT_EQ(flows[1].Amount, 2500);

    TNetPVFileRec npv = sampleNPV();
    TCashFlowList kept = sampleFlows();
    // The file that has just served the IRR is refused here because of its middle column.
    EXPECT_FALSE(rw.ImportNPVCashFlows(path, npv, kept));
    EXPECT_EQ(npv, sampleNPV());
    EXPECT_EQ(kept, sampleFlows());
    EXPECT_NE(rw.LastError(), "");
}

TEST_F(TextImport, CommentsBlankLinesAndImportFromRowRemoveLines)
{
    file("irr.ini", "[Data Description]\nImportFromRow=5\n");
    // Two of the eight lines survive: the first, although ImportFromRow is 5, and the seventh. The
    // last one goes even though its # stands in the middle of the line.
    auto path = file("a.csv",
                     "01/15/2024,-10000\nskipped,by row\nskipped too,x\n# a comment\n\n   \n"
                     "06/30/2024,2500\n07/31/2024,note # here,7\n");
    auto& rw = importer;
    TIRRFileRec rec;
    TCashFlowList flows;
    ASSERT_TRUE(rw.ImportIRRCashFlows(path, rec, flows));
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[1].Amount, 2500);
}

TEST_F(TextImport, AHeaderLineWithoutHashFailsTheConversionAndChangesNothing)
{
    auto& rw = importer;
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows = sampleFlows();
    EXPECT_FALSE(rw.ImportIRRCashFlows(file("a.csv", "Date,Amount\n01/15/2024,-10000\n06/30/2024,2500\n"), rec, flows));
    EXPECT_EQ(rec, sampleIRR());
    EXPECT_EQ(flows, sampleFlows());
}

TEST_F(TextImport, AQuotedAmountIsSplitAtItsComma)
{
    // "1,234.50" becomes the fields "1 and 234.50": neither is a number, so the import fails.
    auto& rw = importer;
    TIRRFileRec rec;
    TCashFlowList flows;
    EXPECT_FALSE(rw.ImportIRRCashFlows(file("a.csv", "01/15/2024,\"1,234.50\"\n06/30/2024,\"2,500\"\n"), rec, flows));
    EXPECT_TRUE(flows.empty());
    // Quotes around a whole field are removed.
    ASSERT_TRUE(rw.ImportIRRCashFlows(file("b.csv", "01/15/2024,\"-1000\"\n06/30/2024,\"$2500\"\n"), rec, flows));
    EXPECT_EQ(flows[0].Amount, -1000);
    // The dollar sign is dropped along with the quotes.
    EXPECT_EQ(flows[1].Amount, 2500);
}

TEST_F(TextImport, SchemaEntriesFixTheFieldCountAndShortRowsGetEmptyFields)
{
    file("irr.ini", "[SCHEMA]\nField1=Date\nField2=Amount\n");
    TTextFileParser parser;
    auto table = parser.Parse(dir / "irr.ini", file("a.csv", "a,b,c,d\nx\n"));
    // Two schema entries give three columns, one more than there are entries. So "d" is cut from
    // the first row and the second is filled up with two empty fields.
    EXPECT_EQ(parser.ColumnCount(), 3);
    EXPECT_EQ(parser.RowCount(), 2);
    EXPECT_EQ(table[0], (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table[1], (std::vector<std::string>{"x", "", ""}));
}

TEST_F(TextImport, UnusableFilesAreReportedNotTakenForSuccess)
{
    auto& rw = importer;
    TNetPVFileRec rec = sampleNPV();
    TCashFlowList flows = sampleFlows();
    EXPECT_FALSE(rw.ImportNPVCashFlows((dir / "missing.csv").string(), rec, flows));
    EXPECT_FALSE(rw.ImportNPVCashFlows(file("empty.csv", ""), rec, flows));
    EXPECT_FALSE(rw.ImportNPVCashFlows(file("one.csv", "1000\n2000\n"), rec, flows));
    // There is no month 13, and the valid second row does not save the import.
    EXPECT_FALSE(rw.ImportNPVCashFlows(file("date.csv", "13/45/2024,1\n01/01/2024,2\n"), rec, flows));
    EXPECT_EQ(rec, sampleNPV());
    EXPECT_EQ(flows, sampleFlows());
    // A single row imports nothing and is no failure.
    EXPECT_TRUE(rw.ImportNPVCashFlows(file("single.csv", "01/15/2024,5\n"), rec, flows));
    EXPECT_EQ(flows, sampleFlows());
}

TEST_F(TextImport, AmountsFollowTheUsersSettings)
{
    TTlyraFileReadWrite rw(platform::text::decimalComma());
    // SetUp prepared only the fixture's importer, so this one needs its own definition path.
    rw.SetImportDefinitionFile(dir / "irr.ini");
    file("irr.ini", "[SCHEMA]\nA=1\n");
    TNetPVFileRec rec;
    TCashFlowList flows;
    // A windows-1252 file: "\x80" is its euro sign.
    ASSERT_TRUE(rw.ImportNPVCashFlows(file("a.csv", "15.01.2024,-1.234 \x80\n30.06.2024,50%\n"), rec, flows));
    // The thousands separator and the currency go; the comma itself is the delimiter.
    EXPECT_EQ(flows[0].Amount, -1234);
    // The percent sign is removed without dividing: 50% gives 50, not 0.5.
    EXPECT_EQ(flows[1].Amount, 50);
    EXPECT_EQ(rec.StartDate, kJan15_2024);
    EXPECT_EQ(rec.TotalPeriods, 1);
}

TEST_F(TextImport, TheDefinitionFileComesFromTheDataFolderAndNeverTheCurrentOne)
{
    // A definition in the working folder is not read (the tests' own folder holds none beside the program).
    const auto previous = std::filesystem::current_path();
    const char* home = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards home only tells
    // whether the variable was set.
    const std::string previousHome = home ? home : "";
    ::setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
    std::filesystem::current_path(dir);
    file("irr.ini", "[Data Description]\nImportFromRow=9\n");
    const auto data = platform::files::documentsFolder() / "irr.ini";
    std::filesystem::remove(data);
    // The working folder does hold an irr.ini now, so an empty path shows that it was passed over.
    // EXPECT, not ASSERT, lets a failing run still reach the lines that restore the folder and the
    // variable, which the whole process shares.
    EXPECT_EQ(FindImportDefinitionFile(), std::filesystem::path());
    writeBytes(data, "[SCHEMA]\nField1=Date\n");
    EXPECT_EQ(FindImportDefinitionFile(), data);
    std::filesystem::current_path(previous);
    if (home)
        ::setenv("XDG_DATA_HOME", previousHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
