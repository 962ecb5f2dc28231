/*
 * Saves sample records of the calculators through TTlyraFileReadWrite, compares the bytes with
 * golden files, and loads them back whole, edited, truncated or garbled. Two tables drive the
 * broad tests: kinds() writes the samples and loaders() tries a file against each loader, while
 * the remaining tests follow single kinds through their cuts, limits and refusals. The recurring
 * rule is that a refused load returns false and leaves the caller's data as it was, so tests plant
 * marker values first. Rental files also read and write the shared AccountInfo() record, which the
 * fixture refills before each test.
 */
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <random>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/legacy_records.h"
#include "shell/account_info.h"

using namespace doctest;

namespace {

// SetUp refills the shared account, so a test may change its City or Country without restoring it.
// The folder carries the test's name, which lets tests reuse file names such as a.lb.
class DocumentKinds : public ::testing::Test {
protected:
    void SetUp() override { AccountInfo() = sampleAccount(); }
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// One saved sample of each kind.
struct Kind {
    // Serves as the saved file's name, the golden file's name and the key into the accepted map. A
    // kind added without an entry there makes at() throw.
    const char* file;
    std::function<void(TTlyraFileReadWrite&, const std::string&)> save;
};

// The samples are built inside the lambdas, so each save starts from fresh values and reads the
// account as it stands at that moment. Declining balance, sum of years and straight line have
// loaders below but no sample here.
std::vector<Kind> kinds()
{
    return {
        {"sample.irr", [](auto& rw, auto& f) { rw.SaveIRR(f, sampleIRR(), sampleFlows()); }},
        {"sample.npv", [](auto& rw, auto& f) { rw.SaveNetPV(f, sampleNPV(), sampleFlows()); }},
        {"sample.mac", [](auto& rw, auto& f) { rw.SaveMACRS(f, sampleMACRSFile(), sampleRows()); }},
        {"sample.pwr", [](auto& rw, auto& f) { rw.SavePurchasePower(f, samplePurchasePower(), sampleRates(3)); }},
        {"sample.bdg",
         [](auto& rw, auto& f) { rw.SaveBudget(f, sampleBudgetHeader(), sampleMonths(100), sampleMonths(-50)); }},
        {"sample.bdp", [](auto& rw, auto& f) { rw.SaveBudgetPrompts(f, sampleBudgetHeader()); }},
        {"sample.nwt",
         [](auto& rw, auto& f) {
             // fillNetWorth fills both records together, so both are declared even for the prompt
             // file, which then saves p alone.
             TcalcNetWorthPromptsTransferClass p;
             TcalcNetWorTransferClass x;
             fillNetWorth(p, x);
             rw.SaveNetWorth(f, p, x);
         }},
        {"sample.nwp",
         [](auto& rw, auto& f) {
             TcalcNetWorthPromptsTransferClass p;
             TcalcNetWorTransferClass x;
             fillNetWorth(p, x);
             rw.SaveNetWorthPrompts(f, p);
         }},
        {"sample.lb", [](auto& rw, auto& f) { rw.SaveLeaseVsBuy(f, sampleLeaseBuy()); }},
        {"sample.lca", [](auto& rw, auto& f) { rw.SaveLoanComparison(f, sampleLoanComparison()); }},
        {"sample.ref", [](auto& rw, auto& f) { rw.SaveRefinance(f, sampleRefinance()); }},
        {"sample.brk",
         [](auto& rw, auto& f) {
             // The arguments go variable, fixed, unit, whereas the document holds the fixed costs
             // first. Swapping two lists here would still compile.
             rw.SaveBreakEven(f, sampleBreakEven(), sampleCosts("Var", 2), sampleCosts("Fixed", 3),
                              sampleCosts("Unit", 1));
         }},
        {"sample.rnt", [](auto& rw, auto& f) { rw.SaveRentalIncome(f, sampleRental()); }},
    };
}

// Every kind loaded from a file; each call reports whether its loader accepted it.
std::vector<std::pair<const char*, std::function<bool(TTlyraFileReadWrite&, const std::string&)>>> loaders()
{
    // Each call builds its own record, so nothing carries over from one attempt to the next.
    // Purchase power, budget and break-even loaders fill lists the caller has already sized; they
    // get sample lists because an empty one has no room for the rows.
    return {
        {"IRR", [](auto& rw, auto& f) { TIRRFileRec r; TCashFlowList l; return rw.LoadIRR(f, r, l); }},
        {"NPV", [](auto& rw, auto& f) { TNetPVFileRec r; TCashFlowList l; return rw.LoadNetPV(f, r, l); }},
        {"MACRS", [](auto& rw, auto& f) { TcalcMACRSTransferClass x; TDepreciationList l; return rw.LoadMACRS(f, x, l); }},
        {"DecBal", [](auto& rw, auto& f) { TcalcDecBalTransferClass x; TDepreciationList l; return rw.LoadDeclineBalance(f, x, l); }},
        {"SumOfYears", [](auto& rw, auto& f) { TcalcSumofYearsTransferClass x; TDepreciationList l; return rw.LoadSumOfYears(f, x, l); }},
        {"StraightLine", [](auto& rw, auto& f) { TcalcSlDepTransferClass x; TDepreciationList l; return rw.LoadStraightLine(f, x, l); }},
        {"PurchasePower", [](auto& rw, auto& f) { TcalcPurPwrTransferClass x; auto l = sampleRates(100); return rw.LoadPurchasePower(f, x, l); }},
        {"Budget", [](auto& rw, auto& f) { TBudgetFileHeader h; auto p = sampleMonths(0), a = sampleMonths(0); return rw.LoadBudget(f, h, p, a); }},
        {"BudgetPrompts", [](auto& rw, auto& f) { TBudgetFileHeader h; return rw.LoadBudgetPrompts(f, h); }},
        {"NetWorth", [](auto& rw, auto& f) { TcalcNetWorthPromptsTransferClass p; TcalcNetWorTransferClass x; return rw.LoadNetWorth(f, p, x); }},
        {"NetWorthPrompts", [](auto& rw, auto& f) { TcalcNetWorthPromptsTransferClass p; TcalcNetWorTransferClass x; return rw.LoadNetWorthPrompts(f, p, x); }},
        {"LeaseVsBuy", [](auto& rw, auto& f) { TLeaseBuyFileRec r; return rw.LoadLeaseVsBuy(f, r); }},
        {"LoanComparison", [](auto& rw, auto& f) { TadvPointsTransferClass x; return rw.LoadLoanComparison(f, x); }},
        {"Refinance", [](auto& rw, auto& f) { TAdvRefinTransferClass x; return rw.LoadRefinance(f, x); }},
        {"BreakEven", [](auto& rw, auto& f) { TadvBrkEvnTransferClass x; auto v = sampleCosts("", 0), fi = v, u = v; return rw.LoadBreakEven(f, x, v, fi, u); }},
        {"Rental", [](auto& rw, auto& f) { TcalcRentalAnalysisTransferClass x; return rw.LoadRentalIncome(f, x); }},
    };
}

TEST_F(DocumentKinds, EachKindIsItsGoldenFileUnderBothFormatProfiles)
{
    const bool update = std::getenv("TALLYRA_UPDATE_GOLDEN") != nullptr;
    for (const auto& kind : kinds()) {
        TTlyraFileReadWrite us(platform::text::unitedStates());
        kind.save(us, path(std::string("us-") + kind.file));
        {
            // This writer is constructed while the comma session is alive, in contrast to the one
            // above, which gets its profile as an argument. The block ends the session object's
            // life before the files are compared.
            SessionSettings commaSession(platform::text::decimalComma());
            TTlyraFileReadWrite comma;
            kind.save(comma, path(std::string("comma-") + kind.file));
        }
        std::string bytes = readBytes(dir / (std::string("us-") + kind.file));
        EXPECT_EQ(bytes, readBytes(dir / (std::string("comma-") + kind.file))) << kind.file;
        // The golden file is rewritten from the copy saved under United States settings. The
        // comparison that follows then reads back the same bytes, so a changed format shows up in
        // the golden file itself and not as a failure of this run.
        if (update)
            writeBytes(golden(kind.file), bytes);
        EXPECT_EQ(bytes, readBytes(golden(kind.file))) << kind.file;
        // One declaration line, CR LF everywhere, no bare LF.
        EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n", 0), 0u) << kind.file;
        // The search starts at offset 1, past the declaration at the very start, so any hit would
        // be a second declaration.
        EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos) << kind.file;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // ASSERT leaves the test at the first bare LF; otherwise a file with wrong line
                // ends would report a failure for each of its lines.
                ASSERT_EQ(bytes[i - 1], '\r') << kind.file;
            }
        }
    }
}

TEST_F(DocumentKinds, EachLoaderAcceptsOnlyItsOwnKinds)
{
    // Which loaders take which sample: the bound kinds look at the root only; the budget and net worth
    // prompt files share their documents' roots and names.
    const std::map<std::string, std::set<std::string>> accepted = {
        {"sample.irr", {"IRR"}},
        {"sample.npv", {"NPV"}},
        {"sample.mac", {"MACRS"}},
        {"sample.pwr", {"PurchasePower"}},
        {"sample.bdg", {"Budget", "BudgetPrompts"}},
        {"sample.bdp", {"BudgetPrompts"}},
        {"sample.nwt", {"NetWorth", "NetWorthPrompts"}},
        {"sample.nwp", {"NetWorthPrompts"}},
        {"sample.lb", {"LeaseVsBuy"}},
        {"sample.lca", {"LoanComparison"}},
        {"sample.ref", {"Refinance"}},
        {"sample.brk", {"BreakEven"}},
        {"sample.rnt", {"Rental"}},
    };
    // Thirteen samples against sixteen loaders give 208 attempts. A loader not named in a sample's
    // set has to refuse it, which covers the declining balance, sum of years and straight line
    // loaders on all thirteen.
    for (const auto& kind : kinds()) {
        TTlyraFileReadWrite rw;
        kind.save(rw, path(kind.file));
        for (const auto& [name, load] : loaders()) {
            bool expected = accepted.at(kind.file).count(name) > 0;
            EXPECT_EQ(load(rw, path(kind.file)), expected) << name << " on " << kind.file;
        }
    }
}

TEST_F(DocumentKinds, HandWrittenLoadersRefuseAnotherCalculatorOrVersionAndKeepTheData)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // Each case changes one thing in the root tag. Where an attribute is removed, the neighbouring
    // space goes with it, so the tag stays well formed and the refusal comes from the missing
    // value and not from broken XML.
    const Case cases[] = {
        {"empty calculator", "Calculator=\"ref\"", "Calculator=\"\""},
        {"another calculator", "Calculator=\"ref\"", "Calculator=\"LB\""},
        {"no calculator", "Calculator=\"ref\" ", ""},
        {"major 1", "MajorVersion=\"2\"", "MajorVersion=\"1\""},
        {"major 3", "MajorVersion=\"2\"", "MajorVersion=\"3\""},
        {"minor 1", "MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {"no minor", " MinorVersion=\"0\"", ""},
        {"wrong root", "<Refinance ", "<Refinancing "},
    };
    // The file is saved anew in each round because edit() changes it on disk, and the edits must
    // not add up. The marker in AssetValue would be lost if a refused load wrote to the record,
    // and the empty DocumentText shows that the object drops the refused document.
    for (const auto& c : cases) {
        TTlyraFileReadWrite rw;
        rw.SaveRefinance(path("a.ref"), sampleRefinance());
        edit(dir / "a.ref", c.from, c.to);
        TAdvRefinTransferClass x;
        x.AssetValue = "untouched";
        EXPECT_FALSE(rw.LoadRefinance(path("a.ref"), x)) << c.name;
        EXPECT_EQ(x.AssetValue, "untouched") << c.name;
        EXPECT_EQ(rw.DocumentText(), "") << c.name;
    }
}

TEST_F(DocumentKinds, AConversionFailureMidwayChangesNothingOfTheRecord)
{
    TTlyraFileReadWrite rw;
    rw.SaveLeaseVsBuy(path("a.lb"), sampleLeaseBuy());
    // The file stays well formed and its root is right, so the refusal comes from the one missing
    // value among the fields.
    edit(dir / "a.lb", "\t<TaxRateValue>28</TaxRateValue>\r\n", "");
    TLeaseBuyFileRec rec;
    rec.LifeValue = 99;
    EXPECT_FALSE(rw.LoadLeaseVsBuy(path("a.lb"), rec));
    // A default record with the same marker. Comparing the whole record catches any field
    // converted before the failure and already stored in the caller's copy.
    TLeaseBuyFileRec expected;
    expected.LifeValue = 99;
    EXPECT_EQ(rec, expected);
    // The refused load emptied the object's document; the next save writes a whole one.
    rw.SaveLeaseVsBuy(path("b.lb"), sampleLeaseBuy());
    EXPECT_EQ(readBytes(dir / "b.lb"), readBytes(golden("sample.lb")));
}

// Saves a record, loads it into a default one and compares them whole, so a field left out by
// either the writer or the reader shows up as a difference wherever the sample's value is not the
// default.
TEST_F(DocumentKinds, FlatKindsRoundTripEveryField)
{
    TTlyraFileReadWrite rw;
    rw.SaveLeaseVsBuy(path("a.lb"), sampleLeaseBuy());
    TLeaseBuyFileRec lb;
    ASSERT_TRUE(rw.LoadLeaseVsBuy(path("a.lb"), lb));
    EXPECT_EQ(lb, sampleLeaseBuy());

    rw.SaveLoanComparison(path("a.lca"), sampleLoanComparison());
    TadvPointsTransferClass lca;
    ASSERT_TRUE(rw.LoadLoanComparison(path("a.lca"), lca));
    EXPECT_EQ(lca, sampleLoanComparison());

    auto ref = sampleRefinance();
    ref.CurrentLenderValue = std::string(30, 'L');
    ref.NewPVValue = 152000.1234567890123L;  // more than a double holds
    rw.SaveRefinance(path("a.ref"), ref);
    TAdvRefinTransferClass back;
    ASSERT_TRUE(rw.LoadRefinance(path("a.ref"), back));
    EXPECT_EQ(back.CurrentLenderValue, ref.CurrentLenderValue);
    // The value passes through a double on its way to the file, so digits beyond a double's
    // precision are lost. The expected value is narrowed the same way, then copied into ref so
    // that the comparison of the whole records still covers the other fields.
    EXPECT_EQ(back.NewPVValue, static_cast<long double>(static_cast<double>(ref.NewPVValue)));
    ref.NewPVValue = back.NewPVValue;
    EXPECT_EQ(back, ref);
}

// Texts and numbers are treated differently: a text that is too long is shortened and the load
// succeeds, while a number outside its field's range refuses the file.
TEST_F(DocumentKinds, HandEditedValuesBeyondTheirFieldAreCutOrRefused)
{
    TTlyraFileReadWrite rw;
    rw.SaveLeaseVsBuy(path("a.lb"), sampleLeaseBuy());
    // Forty characters go into a field that holds thirty, so the first thirty come back.
    edit(dir / "a.lb", "<AssetValue>Sedan</AssetValue>", "<AssetValue>" + std::string(40, 'a') + "</AssetValue>");
    TLeaseBuyFileRec lb;
    ASSERT_TRUE(rw.LoadLeaseVsBuy(path("a.lb"), lb));
    EXPECT_EQ(lb.AssetValue, std::string(30, 'a'));

    // A percentage of 300 does not fit its byte: refused rather than wrapped to 44.
    edit(dir / "a.lb", "<BusinessUsePercentValue>75<", "<BusinessUsePercentValue>300<");
    EXPECT_FALSE(rw.LoadLeaseVsBuy(path("a.lb"), lb));

    // 70000 months do not fit the 16-bit term: refused rather than wrapped to 4464.
    rw.SaveLoanComparison(path("a.lca"), sampleLoanComparison());
    edit(dir / "a.lca", "<NumPmts1Value>360<", "<NumPmts1Value>70000<");
    TadvPointsTransferClass lca;
    EXPECT_FALSE(rw.LoadLoanComparison(path("a.lca"), lca));
    EXPECT_EQ(lca, TadvPointsTransferClass{});
}

TEST_F(DocumentKinds, DepreciationKindsCutTheirTextsAndReplaceTheSchedule)
{
    TTlyraFileReadWrite rw;
    auto file = sampleMACRSFile();
    // Of 45 characters the writer keeps 40, as the search in the file's bytes shows, so the cut
    // happens on saving. The description is stored under the element name AssetValue.
    file.AssetDescription = std::string(45, 'x');
    rw.SaveMACRS(path("a.mac"), file, sampleRows());
    EXPECT_NE(readBytes(dir / "a.mac").find("<AssetValue>" + std::string(40, 'x') + "</AssetValue>"), std::string::npos);
    EXPECT_NE(readBytes(dir / "a.mac").find("<IsQualified>True</IsQualified>"), std::string::npos);
    TcalcMACRSTransferClass x;
    // Rows from an earlier schedule. The list must afterwards equal the sample rows exactly, which
    // fails if the load appends to these or leaves some of them behind.
    TDepreciationList rows = {{"1999", 1, 1}, {"2000", 1, 1}, {"2001", 1, 1}, {"2002", 1, 1}};
    ASSERT_TRUE(rw.LoadMACRS(path("a.mac"), x, rows));
    EXPECT_EQ(rows, sampleRows());
    EXPECT_EQ(x.AssetDescription, std::string(40, 'x'));
    EXPECT_TRUE(x.IsQualified && x.IsAuto && !x.IsListed && !x.IsElectricAuto);
    EXPECT_EQ(x.RecoveryPeriod, 5.0f);
    EXPECT_EQ(x.DateInService, kJan15_2024);

    // Declining balance keeps the current description when the document's is empty.
    TcalcDecBalTransferClass dec{1000, 100, 7.5f, 150, kJan15_2024, ""};
    rw.SaveDeclineBalance(path("a.dec"), {"dec", 2, 0}, dec, {});
    TcalcDecBalTransferClass decBack;
    decBack.AssetDescription = "current";
    // Starts filled although the document was saved with no rows: an empty schedule in the file
    // has to clear the list, not leave it as it is.
    TDepreciationList none = sampleRows();
    ASSERT_TRUE(rw.LoadDeclineBalance(path("a.dec"), decBack, none));
    EXPECT_EQ(decBack.AssetDescription, "current");
    EXPECT_TRUE(none.empty());

    TcalcSumofYearsTransferClass sum{20000.5L, 2000.25L, 5, 100, kJan15_2024, ""};
    rw.SaveSumOfYears(path("a.sum"), {"sum", 2, 0}, sum, sampleRows());
    TcalcSumofYearsTransferClass sumBack;
    // Sum of years differs from declining balance here: its empty description overwrites the
    // current text, so the whole record equals the saved one.
    sumBack.AssetDescription = "replaced by empty";
    TDepreciationList sumRows;
    ASSERT_TRUE(rw.LoadSumOfYears(path("a.sum"), sumBack, sumRows));
    EXPECT_EQ(sumBack, sum);
    EXPECT_NE(readBytes(dir / "a.sum").find("Calculator=\"sum\""), std::string::npos);

    // An empty amount in a schedule row refuses the file and keeps the calculator's rows.
    rw.SaveStraightLine(path("a.sld"), {"sld", 2, 0}, TcalcSlDepTransferClass{}, sampleRows());
    edit(dir / "a.sld", "<Amount>8960</Amount>", "<Amount/>");
    TDepreciationList kept = {{"1999", 1, 1}};
    TcalcSlDepTransferClass sl;
    EXPECT_FALSE(rw.LoadStraightLine(path("a.sld"), sl, kept));
    EXPECT_EQ(kept.size(), 1u);
}

// The caller's list sets the number of years. Rows from the document overwrite it from the front,
// the rest keeps its values, and the list is never lengthened.
TEST_F(DocumentKinds, PurchasePowerOverwritesTheLeadingYearsAndRefusesMoreRowsThanYears)
{
    TTlyraFileReadWrite rw;
    rw.SavePurchasePower(path("a.pwr"), samplePurchasePower(), sampleRates(43));
    TcalcPurPwrTransferClass x;
    // Of 100 entries holding 1 and 1, the 43 saved rows replace indexes 0 to 42, and indexes 43 to
    // 99 must still hold the starting values.
    TPurchasePowerList rates(100, {1, 1});
    ASSERT_TRUE(rw.LoadPurchasePower(path("a.pwr"), x, rates));
    EXPECT_EQ(x, samplePurchasePower());
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(rates[i], sampleRates(43)[i]);
    for (int i = 43; i < 100; ++i)
        EXPECT_EQ(rates[i], (TPurchasePowerRecord{1, 1}));
    EXPECT_NE(readBytes(dir / "a.pwr").find("<Rate>3.5</Rate>"), std::string::npos);

    rw.SavePurchasePower(path("b.pwr"), samplePurchasePower(), sampleRates(5));
    // Five rows do not fit three years. The list and the record must both be unchanged, so the
    // three rows that would have fitted are not stored either.
    TPurchasePowerList three(3, {1, 1});
    TcalcPurPwrTransferClass y;
    EXPECT_FALSE(rw.LoadPurchasePower(path("b.pwr"), y, three));
    EXPECT_EQ(three, TPurchasePowerList(3, {1, 1}));
    EXPECT_EQ(y, TcalcPurPwrTransferClass{});
}

TEST_F(DocumentKinds, BudgetRoundTripsAllMonthsAndLeavesTheAccountRecordAlone)
{
    TTlyraFileReadWrite rw;
    rw.SaveBudget(path("a.bdg"), sampleBudgetHeader(), sampleMonths(100), sampleMonths(-50));
    std::string text = readBytes(dir / "a.bdg");
    // HealthIns is the 14th child of a month, before Meds.
    EXPECT_LT(text.find("<HealthIns>"), text.find("<Meds>"));
    EXPECT_LT(text.find("<Furniture>"), text.find("<HealthIns>"));
    // The first and last occurrence coincide, so the element is not written twice.
    EXPECT_EQ(text.find("<PreparedFor>"), text.rfind("<PreparedFor>"));

    // Changed after saving, so a budget load that wrote to the account record would replace this
    // city. Rental files behave the other way and do update the account.
    AccountInfo().City = "Elsewhere";
    TBudgetFileHeader header;
    TBudgetMonths pro(12), act(12);
    ASSERT_TRUE(rw.LoadBudget(path("a.bdg"), header, pro, act));
    // Prompts and Tag are checked separately because the Tag comes back empty, whatever the sample
    // header holds.
    EXPECT_EQ(header.Prompts, sampleBudgetHeader().Prompts);
    EXPECT_EQ(header.Tag, "");
    EXPECT_EQ(pro, sampleMonths(100));
    EXPECT_EQ(act, sampleMonths(-50));
    EXPECT_EQ(AccountInfo().City, "Elsewhere");
}

TEST_F(DocumentKinds, BudgetTablesFillTheMonthsTheyHoldAndNoMore)
{
    TTlyraFileReadWrite rw;
    rw.SaveBudget(path("a.bdg"), sampleBudgetHeader(), sampleMonths(100), sampleMonths(-50));
    std::string text = readBytes(dir / "a.bdg");
    // Cuts out the first month of the actual table as whole lines, from its two leading tabs
    // through its line end. The closing tag has 20 characters and CR LF adds 2, hence the 22.
    // Inserting or erasing this piece leaves well-formed XML with thirteen or eleven months.
    auto actual = text.find("<ActMonthlyBudgets>");
    auto month = text.find("\t\t<IncomeAndExpenses>", actual);
    auto monthEnd = text.find("</IncomeAndExpenses>\r\n", month) + 22;
    std::string oneMonth = text.substr(month, monthEnd - month);

    // Thirteen actual months: refused, nothing changed.
    std::string thirteen = text;
    thirteen.insert(monthEnd, oneMonth);
    writeBytes(dir / "13.bdg", thirteen);
    TBudgetFileHeader header;
    TBudgetMonths pro = sampleMonths(1), act = sampleMonths(1);
    EXPECT_FALSE(rw.LoadBudget(path("13.bdg"), header, pro, act));
    // The extra month is in the actual table, yet the projected one is checked: twelve good
    // projected months must not reach the caller when the other table is refused.
    EXPECT_EQ(pro, sampleMonths(1));

    // A prompt file holds no month tables: it is no budget, and nothing changes.
    rw.SaveBudgetPrompts(path("a.bdp"), sampleBudgetHeader());
    // Copied just before the load, so the check compares with the header's state at this point,
    // whatever the earlier call did to it.
    TBudgetFileHeader before = header;
    EXPECT_FALSE(rw.LoadBudget(path("a.bdp"), header, pro, act));
    EXPECT_EQ(header, before);
    EXPECT_EQ(pro, sampleMonths(1));
    EXPECT_EQ(act, sampleMonths(1));

    // Eleven months, or an amount that is no number: refused.
    std::string eleven = text;
    eleven.erase(month, monthEnd - month);
    writeBytes(dir / "11.bdg", eleven);
    EXPECT_FALSE(rw.LoadBudget(path("11.bdg"), header, pro, act));
    std::string nan = text;
    // 19 is the length of the text being replaced, 6 characters for the opening tag, 6 for the
    // amount and 7 for the closing tag.
    nan.replace(nan.find("<Tele>104.25</Tele>"), 19, "<Tele>NaN</Tele>");
    writeBytes(dir / "nan.bdg", nan);
    EXPECT_FALSE(rw.LoadBudget(path("nan.bdg"), header, pro, act));
    EXPECT_EQ(pro, sampleMonths(1));

    // An empty amount refuses the file.
    edit(dir / "a.bdg", "<Tele>104.25</Tele>", "<Tele/>");
    EXPECT_FALSE(rw.LoadBudget(path("a.bdg"), header, pro, act));
    EXPECT_EQ(pro, sampleMonths(1));
}

TEST_F(DocumentKinds, BudgetPromptsAreCutAndAWrongVersionChangesNothing)
{
    TTlyraFileReadWrite rw;
    auto header = sampleBudgetHeader();
    // Thirty-five characters are saved and thirty come back, the same limit for each prompt being
    // applied somewhere between the save and the load.
    header.Prompts[3] = std::string(35, 'p');
    rw.SaveBudgetPrompts(path("a.bdp"), header);
    TBudgetFileHeader back;
    ASSERT_TRUE(rw.LoadBudgetPrompts(path("a.bdp"), back));
    EXPECT_EQ(back.Prompts[3], std::string(30, 'p'));

    edit(dir / "a.bdp", "MinorVersion=\"0\"", "MinorVersion=\"1\"");
    TBudgetFileHeader untouched = sampleBudgetHeader();
    EXPECT_FALSE(rw.LoadBudgetPrompts(path("a.bdp"), untouched));
    EXPECT_EQ(untouched, sampleBudgetHeader());
}

TEST_F(DocumentKinds, NetWorthReadsByNameAndItsPromptFileFillsLabelsAndCaptions)
{
    TTlyraFileReadWrite rw;
    TcalcNetWorthPromptsTransferClass prompts;
    TcalcNetWorTransferClass xfer;
    fillNetWorth(prompts, xfer);
    rw.SaveNetWorth(path("a.nwt"), prompts, xfer);
    std::string text = readBytes(dir / "a.nwt");
    EXPECT_NE(text.find("<NetWorth Calculator=\"Net Worth\" MajorVersion=\"2\" MinorVersion=\"0\">"), std::string::npos);
    EXPECT_NE(text.find("<CashOnHandPrmtText>"), std::string::npos);

    TcalcNetWorthPromptsTransferClass p2;
    TcalcNetWorTransferClass x2;
    ASSERT_TRUE(rw.LoadNetWorth(path("a.nwt"), p2, x2));
    // Compares the Prompts member alone, since a load also sets members such as PromptLabels,
    // which the prompt file check below looks at.
    EXPECT_EQ(p2.Prompts, prompts.Prompts);
    EXPECT_EQ(x2, xfer);

    // Elements in another order, with extras, read the same.
    edit(dir / "a.nwt", "\t<CreditCardsPrmptText>Prompt 1</CreditCardsPrmptText>\r\n", "\t<Extra>1</Extra>\r\n");
    edit(dir / "a.nwt", "</NetWorth>", "\t<CreditCardsPrmptText>Prompt 1</CreditCardsPrmptText>\r\n</NetWorth>");
    TcalcNetWorthPromptsTransferClass p3;
    TcalcNetWorTransferClass x3;
    ASSERT_TRUE(rw.LoadNetWorth(path("a.nwt"), p3, x3));
    EXPECT_EQ(p3.Prompts, prompts.Prompts);

    edit(dir / "a.nwt", "<Taxesvalue>4002</Taxesvalue>", "<Taxesvalue>abc</Taxesvalue>");
    EXPECT_FALSE(rw.LoadNetWorth(path("a.nwt"), p3, x3));

    // A hand-edited prompt longer than the prompt's 40 characters keeps its whole text as label and caption.
    rw.SaveNetWorthPrompts(path("a.nwp"), prompts);
    edit(dir / "a.nwp", "<CashOnHandPrmtText>Prompt 10<", "<CashOnHandPrmtText>" + std::string(50, 'c') + "<");
    TcalcNetWorthPromptsTransferClass p4;
    // Starts as a copy of the full record because a prompt file carries no amounts: the load must
    // replace the captions while Amounts and Results keep these values.
    TcalcNetWorTransferClass x4 = xfer;
    ASSERT_TRUE(rw.LoadNetWorthPrompts(path("a.nwp"), p4, x4));
    // Index 9 belongs to prompt 10. The same 50 characters arrive in three places: cut to 40 in
    // Prompts, whole in PromptLabels and in the transfer record's Captions.
    EXPECT_EQ(p4.Prompts[9], std::string(40, 'c'));
    EXPECT_EQ(p4.PromptLabels[9], std::string(50, 'c'));
    EXPECT_EQ(x4.Captions[9], std::string(50, 'c'));
    EXPECT_EQ(x4.Amounts, xfer.Amounts);
    EXPECT_EQ(x4.Results, xfer.Results);
}

TEST_F(DocumentKinds, BreakEvenWritesFiftyLinesPerListAndFillsOnlyWhatTheDocumentHolds)
{
    TTlyraFileReadWrite rw;
    auto variable = sampleCosts("Var", 2), fixed = sampleCosts("Fixed", 3), unit = sampleCosts("Unit", 1);
    // Longer than the 25 characters a cost description holds, so the load below returns the first
    // 25.
    fixed[0].Description = std::string(40, 'd');
    rw.SaveBreakEven(path("a.brk"), sampleBreakEven(), variable, fixed, unit);
    std::string text = readBytes(dir / "a.brk");
    EXPECT_LT(text.find("<FixedCosts>"), text.find("<VariableCosts>"));
    EXPECT_LT(text.find("<VariableCosts>"), text.find("<UnitCosts>"));
    std::size_t items = 0;
    // The closing bracket in the search text keeps the enclosing FixedCosts tag out of the count.
    // Three costs are filled in the sample, yet 50 items are written, the blank lines included.
    for (auto p = text.find("<FixedCost>"); p != std::string::npos; p = text.find("<FixedCost>", p + 1))
        ++items;
    EXPECT_EQ(items, 50u);

    TadvBrkEvnTransferClass x;
    // Fifty old rows in each list. The unit list has one filled cost, so its second row must
    // become blank: the blank lines in the file overwrite what was there.
    auto v = sampleCosts("old", 50), f = v, u = v;
    ASSERT_TRUE(rw.LoadBreakEven(path("a.brk"), x, v, f, u));
    EXPECT_EQ(x, sampleBreakEven());
    EXPECT_EQ(x.PriceValue, 12.75);
    EXPECT_EQ(f[0].Description, std::string(25, 'd'));
    EXPECT_EQ(f[1], fixed[1]);
    EXPECT_EQ(u[0], unit[0]);
    EXPECT_EQ(u[1], TBreakEvenCost{});

    // Any calculator name and version load; 51 items do not fit the list.
    edit(dir / "a.brk", "Calculator=\"brk\" MajorVersion=\"2\"", "Calculator=\"LB\" MajorVersion=\"9\"");
    ASSERT_TRUE(rw.LoadBreakEven(path("a.brk"), x, v, f, u));
    // The added item makes 51 in the fixed list. The lists passed to this load are fresh copies,
    // so the comparison shows that none of the 50 fitting rows were stored.
    edit(dir / "a.brk", "</FixedCosts>", "\t<FixedCost><Amount>1</Amount></FixedCost>\r\n\t</FixedCosts>");
    auto kept = sampleCosts("kept", 50);
    auto kv = kept, kf = kept, ku = kept;
    EXPECT_FALSE(rw.LoadBreakEven(path("a.brk"), x, kv, kf, ku));
    EXPECT_EQ(kf, kept);
}

TEST_F(DocumentKinds, RentalCarriesThePreparerAndReadsItBackIntoTheProgramsAccountRecord)
{
    TTlyraFileReadWrite rw;
    rw.SaveRentalIncome(path("a.rnt"), sampleRental());
    // The account is emptied after the save, so the names and address found after the load must
    // have come from the file. Country is set because the file's is empty, and an empty element
    // must not erase it.
    AccountInfo() = TAccountInfo{};
    AccountInfo().Country = "Canada";
    TcalcRentalAnalysisTransferClass x;
    ASSERT_TRUE(rw.LoadRentalIncome(path("a.rnt"), x));
    EXPECT_EQ(x, sampleRental());
    auto expected = sampleAccount();
    expected.Country = "Canada";  // empty in the file: kept
    EXPECT_EQ(AccountInfo(), expected);
    // The account dialog opens on the same record.
    TbufAccountInfo dialogBuffer;
    // Equal addresses show that the dialog buffer refers to the shared record and does not hold a
    // copy, so what the rental load stored is what the dialog shows.
    EXPECT_EQ(&dialogBuffer.AccountRec, &AccountInfo());
    EXPECT_EQ(dialogBuffer.TransferRec.Values[0], expected.FName);

    // Fourteen digits are cut to the ten a Zip holds. The emptied City leaves "Before" in place,
    // by the same rule that kept the Country above.
    edit(dir / "a.rnt", "<Zip>12345</Zip>", "<Zip>12345678901234</Zip>");
    edit(dir / "a.rnt", "<City>Springfield</City>", "<City/>");
    AccountInfo().City = "Before";
    ASSERT_TRUE(rw.LoadRentalIncome(path("a.rnt"), x));
    EXPECT_EQ(AccountInfo().Zip, "1234567890");
    EXPECT_EQ(AccountInfo().City, "Before");
}

TEST_F(DocumentKinds, RentalDatesReadTheSameUnderADayFirstProfile)
{
    // Saved under month-first settings, opened where the user writes day first.
    TTlyraFileReadWrite writer;
    writer.SaveRentalIncome(path("a.rnt"), sampleRental());
    EXPECT_NE(readBytes(dir / "a.rnt").find("<ClosingDateValue>03/04/2024</ClosingDateValue>"), std::string::npos);
    auto dayFirst = platform::text::decimalComma();
    dayFirst.shortDateFormat = "dd/MM/yyyy";
    dayFirst.dateSeparator = "/";
    TTlyraFileReadWrite reader(dayFirst);
    TcalcRentalAnalysisTransferClass x;
    ASSERT_TRUE(reader.LoadRentalIncome(path("a.rnt"), x));
    // The text 03/04/2024 is valid in both orders, as 4 March or 3 April. Only the month-first
    // reading is right here, whatever order the reader's own profile uses.
    EXPECT_EQ(x.ClosingDateValue, *platform::text::encodeDate(2024, 3, 4));
    EXPECT_EQ(x.SaleDateValue, *platform::text::encodeDate(2034, 3, 15));

    // Not a date in either order: 13 is no month, and read day first the month would be 45. The
    // refusal must also leave the account alone, so the file's City may not be stored ahead of the
    // failing date.
    edit(dir / "a.rnt", "<SaleDateValue>03/15/2034<", "<SaleDateValue>13/45/2034<");
    AccountInfo().City = "Before";
    TcalcRentalAnalysisTransferClass y;
    EXPECT_FALSE(reader.LoadRentalIncome(path("a.rnt"), y));
    EXPECT_EQ(y, TcalcRentalAnalysisTransferClass{});
    EXPECT_EQ(AccountInfo().City, "Before");
}

// Truncated and garbled copies of every sample: no loader crashes, and a refused one changes nothing.
TEST_F(DocumentKinds, TruncatedAndGarbledFilesNeverCrashALoader)
{
    // A fixed seed makes the generator give the same sequence on each run, so a garbled file that
    // causes a crash can be produced again.
    std::mt19937 random(20261215);
    for (const auto& kind : kinds()) {
        std::string bytes = readBytes(golden(kind.file));
        std::vector<std::string> variants;
        // The step yields up to about 40 cuts, beginning with an empty file. For 4000 bytes it is
        // 101, giving lengths 0, 101 and so on up to 3939.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 40)
            variants.push_back(bytes.substr(0, cut));
        for (int n = 0; n < 20; ++n) {
            std::string garbled = bytes;
            // Eight bytes are overwritten at random places. The length stays the same, and a place
            // may be hit twice or receive the value it already had.
            for (int k = 0; k < 8; ++k)
                garbled[random() % garbled.size()] = static_cast<char>(random() % 256);
            variants.push_back(garbled);
        }
        for (std::size_t i = 0; i < variants.size(); ++i) {
            writeBytes(dir / "fuzz", variants[i]);
            TTlyraFileReadWrite rw;
            // The result is ignored because a garbled copy may still be a valid document, for
            // instance with one letter changed inside a text. What counts is that the call
            // returns.
            for (const auto& [name, load] : loaders())
                (void)load(rw, path("fuzz"));
        }
        // A truncated copy of the file's own kind is refused without touching the caller's data.
        writeBytes(dir / "cut", bytes.substr(0, bytes.size() / 2));
        TTlyraFileReadWrite rw;
        TLeaseBuyFileRec lb = sampleLeaseBuy();
        EXPECT_FALSE(rw.LoadLeaseVsBuy(path("cut"), lb));
        EXPECT_EQ(lb, sampleLeaseBuy());
    }
}

}  // namespace

namespace {

// The older lease-vs-buy file built at the record's byte offsets.
std::string leaseBuyRecordFile(const char* signature, std::uint8_t major, std::uint8_t minor)
{
    platform::legacy::FixtureBytes f(19 + 219);
    f.shortString(0, 16, signature).u8(17, major).u8(18, minor);
    const std::size_t b = 19;
    // Offsets are relative to the record's start at byte 19, and the fields are packed without
    // padding: the float at 1 ends where the integer at 5 begins. The two texts take 31 bytes each
    // with their length byte, so 157 leads to 188, and 188 to the record's end at 219.
    f.u8(b + 0, 1).f32(b + 1, 5).i32(b + 5, 1).f64(b + 27, 399.99).i16(b + 35, 36).f32(b + 41, 6.25f);
    f.f64(b + 94, 28500).f32(b + 115, 7.9f).i16(b + 119, 60).u8(b + 142, 75).u8(b + 156, 1);
    f.shortString(b + 157, 30, "Sedan").shortString(b + 188, 30, "Acme");
    return std::string(f.data().begin(), f.data().end());
}

TEST_F(DocumentKinds, OlderLeaseVsBuyRecordFilesReadAtTheirOffsets)
{
    // Version 2.1 with the exact signature is the combination read successfully here. The values
    // checked below were written at separate offsets, so a reader that is off by a byte returns
    // wrong numbers.
    writeBytes(dir / "old.lb", leaseBuyRecordFile("LB", 2, 1));
    TLeaseBuyFileRec rec;
    ASSERT_TRUE(LoadLeaseVsBuyRecordFile(path("old.lb"), rec));
    EXPECT_TRUE(rec.DepreciateValue);
    EXPECT_EQ(rec.LifeValue, 5.0f);
    EXPECT_EQ(rec.DepreciationMthdIdx, 1);
    EXPECT_EQ(rec.LeasePmtValue, 399.99);
    EXPECT_EQ(rec.LeaseNumPmtsValue, 36);
    EXPECT_EQ(rec.LeaseSalesTaxValue, 6.25f);
    EXPECT_EQ(rec.PriceValue, 28500);
    EXPECT_EQ(rec.PurchaseRateValue, 7.9f);
    EXPECT_EQ(rec.PurchaseNumPmtsValue, 60);
    EXPECT_EQ(rec.BusinessUsePercentValue, 75);
    EXPECT_TRUE(rec.PropTaxOnLeaseValue);
    EXPECT_EQ(rec.AssetValue, "Sedan");
    EXPECT_EQ(rec.BuyerLesseeValue, "Acme");

    // Another signature or version, or a cut record: refused, the record unchanged.
    writeBytes(dir / "v13.lb", leaseBuyRecordFile("LB", 1, 3));
    writeBytes(dir / "lower.lb", leaseBuyRecordFile("lb", 2, 1));
    writeBytes(dir / "cut.lb", leaseBuyRecordFile("LB", 1, 2).substr(0, 200));
    // v13.lb has version 1.3, lower.lb the signature in lower case, and cut.lb stops at byte 200
    // of 238, inside the first text. missing.lb is not written at all, so a file that cannot be
    // opened is refused in the same way.
    for (const char* name : {"v13.lb", "lower.lb", "cut.lb", "missing.lb"}) {
        TLeaseBuyFileRec untouched = sampleLeaseBuy();
        EXPECT_FALSE(LoadLeaseVsBuyRecordFile(path(name), untouched)) << name;
        EXPECT_EQ(untouched, sampleLeaseBuy()) << name;
    }
    // The XML loader refuses the record file, and the record reader the XML document.
    TTlyraFileReadWrite rw;
    EXPECT_FALSE(rw.LoadLeaseVsBuy(path("old.lb"), rec));
    rw.SaveLeaseVsBuy(path("new.lb"), sampleLeaseBuy());
    EXPECT_FALSE(LoadLeaseVsBuyRecordFile(path("new.lb"), rec));
}

// A test program that made folders for its files removes them when it ends.
TEST(DocumentTestFolders, RemovedWhenTheProgramEnds)
{
    // Built before the child starts and used again in the scan below. The process number keeps
    // test programs running at the same time from finding each other's folders.
    const std::string name = "cleanup-" + std::to_string(::getpid());
    // The folder is made in a child process, so its end can be observed from here. std::exit runs
    // static destructors and registered exit handlers, which an abrupt end such as _exit would
    // skip, and removal at program end depends on such a step.
    EXPECT_EXIT(
        {
            writeBytes(freshFolder(name) / "a.irr", "x");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Runs after the child has ended and looks through the whole temporary directory, so a
    // leftover folder is found by its name wherever that name occurs in an entry.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().find("tallyra-documents-" + name), std::string::npos) << entry.path();
}

}  // namespace
