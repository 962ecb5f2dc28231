/*
 * Saves a debt plan through TTlyraFileReadWrite, compares the bytes with a stored golden file, and
 * loads that file or edited copies of it back. The plan, the debts and the header pass as
 * arguments, while the preparer's data travels through the shared AccountInfo() record. That
 * record must therefore be filled before a save and reset before a load whose effect on it is
 * checked. Edited copies show which deviations a load tolerates and which make it refuse without
 * changing the caller's data.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

// The account is set before each test and emptied afterwards, so changes to the shared record do
// not reach the next test. The folder is named after the running test, which keeps the files of
// different tests apart.
class DebtAdviserDocument : public ::testing::Test {
protected:
    void SetUp() override { AccountInfo() = sampleAccount(); }
    void TearDown() override { AccountInfo() = {}; }
    std::filesystem::path dir =
        freshFolder("debts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// Consolidation option C and the calendar-month extra payments.
TcalcDebtAdviserTransferClass samplePlan()
{
    TcalcDebtAdviserTransferClass t;
    t.PmtMthd = 1;
    t.ConsolidationAmt = 15000;
    t.ConsolidationPmt = 0;
    t.edConsolidationRateValue = 9.75;
    t.edConsolidationPeriodsValue = 48;
    t.chkConsolidationValue = true;
    t.chkExtraPmtValue = true;
    t.chkPayExtrathisMonthValue = true;
    t.edGoalDateValue = "06/2027";
    t.rbThisAmtValue = true;
    // The amounts run from 0 at index 0 to 280.5 at index 11. They all differ, so a month read
    // into the wrong slot breaks the comparison.
    for (int m = 0; m < 12; ++m)
        t.MonthlyExtra[static_cast<std::size_t>(m)] = 25.5 * m;
    // 7.3 has no exact float form. Written with a double's 15 digits it becomes 7.30000019073486,
    // the text the golden test looks for.
    t.Reinvest = 7.3f;
    return t;
}

TDebtAdviserDebts sampleDebts()
{
    // The ampersand and angle brackets must be escaped in XML, so this description comes back
    // equal only if writing and reading agree on the escaping.
    return {{"Visa & Co <gold>", 35, 0.02, 4200.55, 150, 0.1899, 6, 15, 1, true},
            {"Car loan", 310.25, 0, 12500, 310.25, 0.069, 6, 1, 2, false},
            {"Store card", 25, 0.03, 800, 40, 0.2499, 11, 28, 3, true}};
}

const TDebtAdviserXMLHeader kHeader{3, "01/2025", 1, 2, 0, 4};

TEST_F(DebtAdviserDocument, IsItsGoldenFileAndLoadsBack)
{
    TTlyraFileReadWrite rw;
    rw.SaveDebtAdviser(path("sample.dr"), samplePlan(), sampleDebts(), kHeader);
    // With the variable set, the golden file is replaced by the bytes just saved, and the
    // comparison below then matches by construction.
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden("sample.dr"), readBytes(dir / "sample.dr"));
    std::string bytes = readBytes(dir / "sample.dr");
    EXPECT_EQ(bytes, readBytes(golden("sample.dr")));
    EXPECT_NE(bytes.find("<DebtAdviser Calculator=\"DR\" MajorVersion=\"1\" MinorVersion=\"0\">"), std::string::npos);
    EXPECT_NE(bytes.find("\t<Reinvest>7.30000019073486</Reinvest>\r\n"), std::string::npos);

    // Emptied so that the final account comparison can succeed only through what the load puts
    // back.
    AccountInfo() = {};
    TTlyraFileReadWrite reader(platform::text::decimalComma());
    TcalcDebtAdviserTransferClass back;
    // Starts with one blank row, which the load has to replace rather than append to.
    TDebtAdviserDebts debts(1);
    TDebtAdviserXMLHeader header;
    ASSERT_TRUE(reader.LoadDebtAdviser(path("sample.dr"), back, debts, header));
    EXPECT_EQ(back, samplePlan());
    EXPECT_EQ(debts, sampleDebts());
    EXPECT_EQ(header, kHeader);
    EXPECT_EQ(AccountInfo(), sampleAccount());
}

TEST_F(DebtAdviserDocument, OptionalAndLenientFormsLoad)
{
    TTlyraFileReadWrite rw;
    rw.SaveDebtAdviser(path("a.dr"), samplePlan(), {}, kHeader);
    std::string text = readBytes(dir / "a.dr");
    EXPECT_EQ(text.find("Debts"), std::string::npos);
    editText(text, "\t<SortColumn>4</SortColumn>\r\n", "");
    editText(text, "<SortOrder>1</SortOrder>", "<SortOrder/>");
    editText(text, "\t<PmtMthd>1</PmtMthd>\r\n", "");
    editText(text, "<chkLevelValue>False<", "<chkLevelValue>0<");
    editText(text, "<chkExtraPmtValue>True<", "<chkExtraPmtValue>tRUE<");
    editText(text, "<chkReinvestValue>False<", "<chkReinvestValue>2<");
    editText(text, "<State>IL<", "<State>Texas<");
    editText(text, "<ID>A-17<", "<ID><");
    editText(text, "</DebtAdviser>",
         "\t<Debts>\r\n\t\t<Loan><Description>x</Description><MinimumPmt>1</MinimumPmt>"
         "<MinimumPmtPrcnt>0</MinimumPmtPrcnt><Balance>2</Balance><CurrentPmt>1</CurrentPmt>"
         "<InterestRate>0.1</InterestRate><cbxCmpPYRXfer>6</cbxCmpPYRXfer><PmtDueDay>1</PmtDueDay>"
         "<Priority>1</Priority><ChkMinPmt>1</ChkMinPmt></Loan>\r\n\t</Debts>\r\n</DebtAdviser>");
    writeBytes(dir / "b.dr", text);
    TcalcDebtAdviserTransferClass back;
    // These starting values differ from the saved 1, 4 and 1. Finding them unchanged after the
    // load proves that a missing or empty element leaves the caller's value alone.
    back.PmtMthd = 9;
    TDebtAdviserXMLHeader header;
    header.SortColumn = 7;
    header.SortOrder = 5;
    TDebtAdviserDebts debts;
    AccountInfo().ID = "mine";
    ASSERT_TRUE(rw.LoadDebtAdviser(path("b.dr"), back, debts, header));
    EXPECT_EQ(back.PmtMthd, 9);
    EXPECT_EQ(header.SortColumn, 7);
    EXPECT_EQ(header.SortOrder, 5);
    EXPECT_FALSE(back.chkLevelValue);
    EXPECT_TRUE(back.chkExtraPmtValue);
    EXPECT_TRUE(back.chkReinvestValue);
    EXPECT_EQ(AccountInfo().State, "Te");
    EXPECT_EQ(AccountInfo().ID, "mine");
    ASSERT_EQ(debts.size(), 1u);
    EXPECT_TRUE(debts[0].ChkMinPmt);
}

TEST_F(DebtAdviserDocument, RefusalsLeavePlanDebtsHeaderAndAccountAsTheyWere)
{
    TTlyraFileReadWrite rw;
    rw.SaveDebtAdviser(path("a.dr"), samplePlan(), sampleDebts(), kHeader);
    const std::string good = readBytes(dir / "a.dr");
    // Each pair is one edit to a good document. Dropping Priority 3 damages the third debt, after
    // two complete ones, so a loader that handed over rows as it read them would be caught.
    const std::pair<std::string, std::string> refusals[] = {
        {"Calculator=\"DR\"", "Calculator=\"dr\""},
        {"Calculator=\"DR\"", "Calculator=\"\""},
        {"Calculator=\"DR\" ", ""},
        {"MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {"\t<Reinvest>7.30000019073486</Reinvest>\r\n", ""},
        {"\t<edGoalDateValue>06/2027</edGoalDateValue>\r\n", ""},
        {"<chkLevelValue>False<", "<chkLevelValue><"},
        {"\t\t\t<Priority>3</Priority>\r\n", ""},
        {"<PriorityPayOffMthd>3<", "<PriorityPayOffMthd>264<"},
        {"<Jul>", "<Jul>x"},
    };
    for (const auto& [from, to] : refusals) {
        std::string text = good;
        editText(text, from, to);
        writeBytes(dir / "bad.dr", text);
        AccountInfo() = {};
        TcalcDebtAdviserTransferClass rec;
        TDebtAdviserDebts debts(1);
        TDebtAdviserXMLHeader header;
        EXPECT_FALSE(rw.LoadDebtAdviser(path("bad.dr"), rec, debts, header)) << from;
        EXPECT_EQ(rec, TcalcDebtAdviserTransferClass{}) << from;
        EXPECT_EQ(debts, TDebtAdviserDebts(1)) << from;
        EXPECT_EQ(header, TDebtAdviserXMLHeader{}) << from;
        EXPECT_EQ(AccountInfo(), TAccountInfo{}) << from;
        EXPECT_EQ(rw.DocumentText(), "");
    }
}

}  // namespace
