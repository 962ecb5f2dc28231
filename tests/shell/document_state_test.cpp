// The document state behind the File menu: proposed names, the autosave document, the recent-file list
// and what reaches the settings.
#include "shell/document_state.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

namespace {

class DocumentStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-docstate-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    }
    void TearDown() override
    {
        store.reset();
        fs::remove_all(folder);
    }
    TDocumentState make() { return TDocumentState({"sld", "SL Depreciation (*.sld)", "SLDep"}, folder, store.get()); }

    fs::path folder;
    std::unique_ptr<TAppInfoXML> store;
};

TEST_F(DocumentStateTest, ProposedNameIsAPlainFileNameFromTheAssetText)
{
    TDocumentState s = make();
    struct Case {
        const char* asset;
        const char* proposed;
    } cases[] = {
        {"Delivery van", "Delivery v.sld"},       // first ten characters
        {" Lathe", " Lathe.sld"},                 // a leading blank stays; only the emptiness test trims
        {"   ", "SL Depreciation.sld"},           // blank text: the kind's name, never the autosave's
        {"", "SL Depreciation.sld"},
        {"../../etc/passwd", "etcpasswd.sld"},    // no folder separators, no dots
        {"a:b\\c*d?e|f<g>h\"i", "abcdefghi.sld"}, // characters no file system should get
        {"//", "SL Depreciation.sld"},            // nothing safe left
        {"Grüße-Büro_1", "Grüße-Büro.sld"},      // letters beyond ASCII count as one character each
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.ProposedName(c.asset), c.proposed) << c.asset;

    s.Committed((folder / "Old van.sld").string());
    EXPECT_EQ(s.ProposedName("Delivery van"), "Old van.sld");  // a named document keeps its name
    s.Committed((folder / "Last.sld").string());
    EXPECT_EQ(s.ProposedName("Delivery van"), "Delivery v.sld");  // the autosave is proposed as untitled
    EXPECT_EQ(s.ProposedName(""), "SL Depreciation.sld");
    // A kind whose description names nothing still keeps clear of the autosave.
    EXPECT_EQ(TDocumentState({"dr", "(*.dr)", "Debt"}, folder, nullptr).ProposedName(""), "Untitled.dr");
}

TEST_F(DocumentStateTest, AutosaveDocumentIsTheExactNameInTheSettingsFolder)
{
    TDocumentState s = make();
    EXPECT_EQ(s.AutosaveName(), (folder / "Last.sld").string());
    EXPECT_TRUE(s.IsAutosave("/anywhere/Last.sld"));
    EXPECT_FALSE(s.IsAutosave("/anywhere/Last.sum"));
    EXPECT_FALSE(s.IsAutosave("/anywhere/Last.sld.bak"));
    EXPECT_FALSE(s.IsAutosave(""));

    EXPECT_TRUE(s.SaveNeedsName());  // untitled
    s.Committed(s.AutosaveName());
    EXPECT_TRUE(s.SaveNeedsName());  // the autosave document is never overwritten by Save
    EXPECT_TRUE(s.Recent()[0].empty());
    s.Committed("/docs/van.sld");
    EXPECT_FALSE(s.SaveNeedsName());
    s.ForgetName();
    EXPECT_TRUE(s.SaveNeedsName());
}

TEST_F(DocumentStateTest, CaptionHasTwoBlanksBeforeTheDashAndNoFolder)
{
    TDocumentState s = make();
    s.Committed("/docs/van.sld");
    EXPECT_EQ(s.Caption("Straight Line Depreciation"), "Straight Line Depreciation  - [van.sld]");
}

TEST_F(DocumentStateTest, RecentFilesNewestFirstListedNamesKeepTheirPlaceAndReachTheSettings)
{
    {
        TDocumentState s = make();
        for (const char* name : {"/d/a.sld", "/d/b.sld", "/d/c.sld", "/d/d.sld", "/d/e.sld"})
            s.Committed(name);
        EXPECT_EQ(s.Recent(), (std::array<std::string, 4>{"/d/e.sld", "/d/d.sld", "/d/c.sld", "/d/b.sld"}));
        s.Committed("/d/c.sld");  // already listed: no reordering
        s.UpdateRecentFiles("");
        s.UpdateRecentFiles(s.AutosaveName());
        EXPECT_EQ(s.Recent()[0], "/d/e.sld");
        EXPECT_EQ(s.Recent()[2], "/d/c.sld");
    }
    // Written at once: a fresh store on the same file reads them back.
    store = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    TDocumentState again = make();
    again.LoadRecent();
    EXPECT_EQ(again.Recent(), (std::array<std::string, 4>{"/d/e.sld", "/d/d.sld", "/d/c.sld", "/d/b.sld"}));
    EXPECT_EQ(store->ReadString("SLDep", "RecentFileName4", ""), "/d/b.sld");
}

TEST_F(DocumentStateTest, WithoutAStoreNothingIsPersistedAndNothingFails)
{
    TDocumentState s({"pwr", "Purchasing Power (*.pwr)", "PurchasingPower"}, folder, nullptr);
    s.LoadRecent();
    s.Committed("/d/a.pwr");
    EXPECT_EQ(s.Recent()[0], "/d/a.pwr");
    EXPECT_EQ(s.AutosaveName(), (folder / "Last.pwr").string());
}

}  // namespace

namespace {

// A window's document kind takes its extension from its calculator's row, once.
TEST(RowDocumentKind, TheExtensionIsTheRowsAndNamesTheDialogsTypes)
{
    const TDocumentKind amort = RowDocumentKind("TcalcAmort", "AMORT", "Amortization", {}, "Amortization Schedule");
    EXPECT_EQ(amort.ext, "amo");
    EXPECT_EQ(amort.description, "AMORT (*.amo)");
    EXPECT_EQ(amort.saveDescription, "Amortization Schedule (*.amo)");
    EXPECT_EQ(amort.section, "Amortization");
    const TDocumentKind rental = RowDocumentKind("TcalcRentalAnalysis", "Rental Analysis", "RentalIncAnalysis", "Last.rnt");
    EXPECT_EQ(rental.ext, "rnt");
    EXPECT_EQ(rental.autosave, "Last.rnt");
    EXPECT_EQ(rental.saveDescription, "");
    // A class without a row, or whose row opens no documents, is the window's own mistake.
    EXPECT_THROW(RowDocumentKind("TcalcNoSuch", "X", "X"), std::logic_error);
    EXPECT_THROW(RowDocumentKind("TcalcLoan", "Loan", "LoanCalc"), std::logic_error);
}

}  // namespace
