/*
 * Saves a goal plan with its schedule rows, compares the bytes with a golden file and loads them
 * back, then gives edited copies to the loader to fix what it tolerates and what it refuses. The
 * account details are no argument of save or load: both reach them through the global
 * AccountInfo(), which the fixture fills before a test and empties after it. A test that checks
 * what a load does to the account therefore sets that global itself just before the load.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

class GoalPlanningDocument : public ::testing::Test {
protected:
    void SetUp() override { AccountInfo() = sampleAccount(); }
    void TearDown() override { AccountInfo() = {}; }
    // The initializer runs while the fixture is constructed, when GoogleTest already knows the
    // running test, so the folder can carry the test's name and tests do not share files.
    std::filesystem::path dir =
        freshFolder("goals-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The loader compares this calculator name with its letter case: GPN is refused in the last
    // test.
    TDocumentFileHeader header{"gpn", 1, 0};
};

// The rates 7.2 and 8.1 have no exact binary form, so they come back equal only if the file holds
// enough digits for a Single. chkStartDateValue is not set and is saved as False, the text that
// the edits below search for.
TAdvGoalPlanningTransferClass samplePlan()
{
    TAdvGoalPlanningTransferClass r;
    r.oedAvgDepositIncreaseValue = 3.5f;
    r.rbAdjustDepositAnnuallyValue = true;
    r.oedEstimatedAnnualInflationRateValue = 2.5f;
    r.rbAdjustwithdrawalPeriodicallyValue = true;
    r.oedWithdrawInterestOnlyValue = 2;
    r.cbxAfterInterestOnlyWithdrawalsXferText = "Yes";
    r.cbxAfterInterestOnlyWithdrawalsXferIndex = 1;
    r.oedPeriodicWithdrawalAmtValue = 0;  // solved for
    r.cbxWithDrawalXferText = "Monthly";
    r.cbxWithDrawalXferIndex = 5;
    r.oedWithdrawalRateofReturnValue = 7.2f;
    r.cbxCmpWithdrawalXferText = "Monthly";
    r.cbxCmpWithdrawalXferIndex = 6;
    // 7305 days are twenty years with five leap days: 15 January 2044, in step with the 20 years
    // of the next field.
    r.oedWithdrawalStartDateValue = kJan15_2024 + 7305;
    r.oedYearsUntilWithdrawalStartsValue = 20;
    r.chkYearsUntilWithdrawalValue = true;
    r.oedNumberofWithdrawalsValue = 300;
    r.oedPVValue = 25000.5L;
    r.oedPeriodicDepositAmtValue = 500;
    r.cbxDepositXferText = "Monthly";
    r.cbxDepositXferIndex = 5;
    r.oedSavingRateOfReturnValue = 8.1f;
    r.cbxSavingsCmpPYRXferText = "Daily";
    r.cbxSavingsCmpPYRXferIndex = 1;
    r.oedDepositsStartOnDateValue = kJan15_2024;
    r.oedNumberofDepositsValue = 240;
    r.cbxInvestUntilWithdrawalXferText = "No";
    r.cbxInvestUntilWithdrawalXferIndex = 0;
    return r;
}

TGoalPlanRows sampleRows()
{
    // Amounts a double holds exactly, so that Extended columns come back equal.
    TGoalPlanRow a{kJan15_2024, 1, 500, 25667.25L, 166.75L, 666.75L, 0, 25667.25L, 500, 166.67, 0, 500, 1, 8, "1/2024"};
    // The markup characters in the last text make the row come back equal only if they are escaped
    // on saving and resolved on loading.
    TGoalPlanRow b{kJun30_2024, 2, 0, 25000.5L, 171.125L, -666.75L, 837.875L, 25000.5L, -666.75L, 337.78, 837.78, -166.67,
                   -2, 7.25L, "2 <&>"};
    return {a, b};
}

bool load(TTlyraFileReadWrite& rw, const std::string& file, TGoalPlanRows& rows, TAdvGoalPlanningTransferClass& rec)
{
    return rw.LoadGoalPlanning(file, rows, rec);
}

TEST_F(GoalPlanningDocument, IsItsGoldenFileAndLoadsBackWithTheAccountAndRows)
{
    TTlyraFileReadWrite rw;
    rw.SaveGoalPlanning(path("sample.glp"), header, sampleRows(), samplePlan());
    // With the variable set the golden file is replaced first, so the comparison below then holds
    // by itself; it tests something only in a run without the variable.
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden("sample.glp"), readBytes(dir / "sample.glp"));
    std::string bytes = readBytes(dir / "sample.glp");
    EXPECT_EQ(bytes, readBytes(golden("sample.glp")));
    // A Single rate of 7.2 widened to double and cut to 15 digits.
    EXPECT_NE(bytes.find("\t<oedWithdrawalRateofReturnValue>7.19999980926514</oedWithdrawalRateofReturnValue>\r\n"),
              std::string::npos);

    // Emptied so that the account found after the load can only come from the file.
    AccountInfo() = {};
    // The reader has a decimal comma as the user's setting, yet must read the points of the fixed
    // form.
    TTlyraFileReadWrite reader(platform::text::decimalComma());
    // Starts with a blank row: two rows after the load, not three, show that the list is replaced.
    TGoalPlanRows rows{TGoalPlanRow{}};
    TAdvGoalPlanningTransferClass rec;
    ASSERT_TRUE(load(reader, path("sample.glp"), rows, rec));
    EXPECT_EQ(rec, samplePlan());
    EXPECT_EQ(AccountInfo(), sampleAccount());
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TGoalPlanRow expected = sampleRows()[i];
        EXPECT_EQ(rows[i], expected) << i;
    }
    // Saving again from the loaded tree writes every element once, in order.
    reader.SaveGoalPlanning(path("again.glp"), header, rows, rec);
    // The reader still has its decimal comma here, so equal bytes also show that saving does not
    // follow the user's format.
    EXPECT_EQ(readBytes(dir / "again.glp"), bytes);
}

TEST_F(GoalPlanningDocument, NoScheduleMeansNoRows)
{
    TTlyraFileReadWrite rw;
    rw.SaveGoalPlanning(path("empty.glp"), header, {}, samplePlan());
    EXPECT_EQ(readBytes(dir / "empty.glp").find("Schedule"), std::string::npos);
    // Filled beforehand, so an empty list afterwards means that the load cleared it.
    TGoalPlanRows rows = sampleRows();
    TAdvGoalPlanningTransferClass rec;
    ASSERT_TRUE(load(rw, path("empty.glp"), rows, rec));
    EXPECT_TRUE(rows.empty());
}

TEST_F(GoalPlanningDocument, LenientFormsThatLoad)
{
    TTlyraFileReadWrite rw;
    rw.SaveGoalPlanning(path("a.glp"), header, sampleRows(), samplePlan());
    std::string text = readBytes(dir / "a.glp");
    // The version is compared as a number, so 01 equals 1.
    editText(text, "MajorVersion=\"1\"", "MajorVersion=\"01\"");
    editText(text, "<rbAdjustDepositAnnuallyValue>True<", "<rbAdjustDepositAnnuallyValue>TRUE<");
    editText(text, "<chkStartDateValue>False<", "<chkStartDateValue>1<");
    // Puts five letters before the saved state; the loader keeps the first two, AB.
    editText(text, "<State>", "<State>ABCDE");
    editText(text, "<FName>", "<FName></FName><FName>");  // the first one counts: empty keeps the field
    // editText changes the first match only, so one Row and one Flow stand side by side. Both are
    // counted below: the name of a row's element does not matter.
    editText(text, "\t\t<Flow>", "\t\t<Row>");
    editText(text, "\t\t</Flow>", "\t\t</Row>");
    writeBytes(dir / "lenient.glp", text);
    AccountInfo().FName = "Kept";
    TGoalPlanRows rows;
    TAdvGoalPlanningTransferClass rec;
    ASSERT_TRUE(load(rw, path("lenient.glp"), rows, rec));
    EXPECT_TRUE(rec.rbAdjustDepositAnnuallyValue);
    EXPECT_TRUE(rec.chkStartDateValue);
    EXPECT_EQ(AccountInfo().State.substr(0, 2), AccountInfo().State);
    EXPECT_EQ(AccountInfo().State, "AB");
    EXPECT_EQ(AccountInfo().FName, "Kept");
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(GoalPlanningDocument, RefusalsLeavePlanRowsAndAccountAsTheyWere)
{
    TTlyraFileReadWrite rw;
    rw.SaveGoalPlanning(path("a.glp"), header, sampleRows(), samplePlan());
    const std::string good = readBytes(dir / "a.glp");
    // Each pair spoils one thing in a good document: the calculator's case, the version, the root,
    // a missing or empty element, a date with month 30, or a number outside the field's range.
    const std::pair<std::string, std::string> refusals[] = {
        {"Calculator=\"gpn\"", "Calculator=\"GPN\""},
        {"MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {"<GoalPlanning ", "<GoalPlan "},
        {"<oedPVValue>25000.5</oedPVValue>", ""},
        {"<chkStartDateValue>False</chkStartDateValue>", "<chkStartDateValue></chkStartDateValue>"},
        {"<strPmtNoYr>1/2024</strPmtNoYr>", "<strPmtNoYr></strPmtNoYr>"},
        {"<dTransDate>06/30/2024</dTransDate>", "<dTransDate>30/06/2024</dTransDate>"},
        {"<Event>2</Event>", "<Event>300</Event>"},
        {"<cbxDepositXferText>Monthly</cbxDepositXferText>", "<cbxDepositXferText/>"},
    };
    for (const auto& [from, to] : refusals) {
        std::string text = good;
        editText(text, from, to);
        // The closing tag has to follow, or the file would be refused as malformed XML and not for
        // its root's name.
        if (from == "<GoalPlanning ")
            editText(text, "</GoalPlanning>", "</GoalPlan>");
        writeBytes(dir / "bad.glp", text);
        AccountInfo() = {};
        // Some faults sit in the schedule rows, others in the plan. Comparing with these starting
        // values shows that a refusal hands over nothing, not even the parts that were in order.
        TGoalPlanRows rows{TGoalPlanRow{}};
        TAdvGoalPlanningTransferClass rec;
        EXPECT_FALSE(load(rw, path("bad.glp"), rows, rec)) << from;
        EXPECT_EQ(rec, TAdvGoalPlanningTransferClass{}) << from;
        EXPECT_EQ(rows, TGoalPlanRows{TGoalPlanRow{}}) << from;
        EXPECT_EQ(AccountInfo(), TAccountInfo{}) << from;
        EXPECT_EQ(rw.DocumentText(), "");
    }
}

}  // namespace
