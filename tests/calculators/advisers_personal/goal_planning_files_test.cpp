// The goal plan's document, its settings and its clipboard texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "documents/tlyra_xml_classes.h"
#include "shell/app_info_xml.h"
#include "tests/support/civil_date.h"
#include "tests/support/format_settings.h"
#include "tests/calculators/advisers_personal/goal_plans.h"

namespace fs = std::filesystem;

namespace {

// Plan P shortened to two years of saving and twelve withdrawals, the withdrawal amount to find.
TAdvGoalPlanningTransferClass SmallPlan()
{
    // PlanP deposits monthly from 15 March 2026, so moving the first withdrawal to 15 March 2028
    // leaves 24 months of saving instead of 240.
    TAdvGoalPlanningTransferClass p = PlanP();
    p.oedWithdrawalStartDateValue = Date(2028, 3, 15);
    p.oedPeriodicDepositAmtValue = 500;
    p.oedNumberofWithdrawalsValue = 12;
    // PlanP asks for 2,000 here. Zero marks the amount as the unknown, and Calculate writes the
    // solved figure back into the plan.
    p.oedPeriodicWithdrawalAmtValue = 0;
    p.oedPVValue = 500;
    return p;
}

class GoalPlanningFiles : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        // The base class goes first so that the United States formats are in force before the
        // buffer calculates or writes anything.
        UnitedStatesFormatsTest::SetUp();
        fs::create_directories(dir_);
        // files_ keeps working on this same account_ object: tests change account_ later, and
        // saving and loading see and fill it without another call.
        files_.SetAccountInfo(account_);
        buffer_.SetTransfer(SmallPlan());
        buffer_.Calculate();
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a broken test leaves no folder behind.
        fs::remove_all(dir_);
        UnitedStatesFormatsTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The process id and the test's name keep test programs running side by side out of each
    // other's folders. The name is available here because the fixture is constructed for the test
    // that is about to run.
    fs::path dir_ = fs::temp_directory_path() / ("tallyra-goal-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TAccountInfo account_;
    TTlyraFileReadWrite files_;
    TbufGoalPlanning buffer_{Date(2026, 1, 2)};
};

TEST_F(GoalPlanningFiles, DocumentRoundTrip)
{
    account_.FName = "Jane";
    account_.City = "Springfield";
    const std::string path = Path("plan.glp");
    ASSERT_TRUE(buffer_.SaveToFile(path, files_));
    // Taken from the calculated buffer as the reference for the rows that come back from the file.
    const TGoalPlanRows rows = buffer_.DocumentRows();

    // A different day from the saved buffer's, so a date that came from the constructor instead of
    // the document would show.
    TbufGoalPlanning other(Date(2030, 6, 1));
    // Emptied so that the city checked at the end can only have come from the file.
    account_ = {};
    ASSERT_TRUE(other.LoadFromFile(path, files_));
    // The document keeps 15 significant digits of the extended amounts.
    EXPECT_NEAR(static_cast<double>(other.Plan.oedPeriodicWithdrawalAmtValue),
                static_cast<double>(buffer_.Plan.oedPeriodicWithdrawalAmtValue), 1e-9);
    // The solved amount has just been compared within a tolerance. Copying the exact value over
    // lets the next line compare the rest of the record with plain equality.
    other.Plan.oedPeriodicWithdrawalAmtValue = buffer_.Plan.oedPeriodicWithdrawalAmtValue;
    EXPECT_EQ(other.Plan, buffer_.Plan);
    const TGoalPlanRows read = other.DocumentRows();
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].strPmtNoYr, rows[i].strPmtNoYr);
        EXPECT_EQ(read[i].dTransDate, rows[i].dTransDate);
        EXPECT_EQ(read[i].Event, rows[i].Event);
        EXPECT_NEAR(static_cast<double>(read[i].fltBalance), static_cast<double>(rows[i].fltBalance), 1e-6);
    }
    EXPECT_EQ(account_.City, "Springfield");
}

TEST_F(GoalPlanningFiles, RefusedDocumentsChangeNothing)
{
    const std::string path = Path("plan.glp");
    ASSERT_TRUE(buffer_.SaveToFile(path, files_));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto variant = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        const std::string name = Path("variant.glp");
        std::ofstream(name) << t;
        return name;
    };
    // A bigger plan, so that a refusal that kept the document's rows would show.
    auto p = SmallPlan();
    // One more year of saving, 36 months against 24, which makes the row count differ from that of
    // the saved plan.
    p.oedWithdrawalStartDateValue = Date(2029, 3, 15);
    TbufGoalPlanning shown(Date(2026, 1, 2));
    shown.SetTransfer(p);
    shown.Calculate();
    const int shownRows = shown.ScheduleRowCount();
    ASSERT_GT(shownRows, buffer_.ScheduleRowCount());
    // Set after the save, so the file does not hold this name and a refused load that still
    // touched the account would replace it.
    account_.FName = "Kept";
    // 100,000 rows: the first row over and over, far more than any plan holds.
    const std::string huge = [&] {
        // The 7 is the length of "</Flow>", so from and to enclose one whole row element, closing
        // tag included. The text before and after it is kept, and only this element is multiplied.
        const auto from = text.find("<Flow>"), to = text.find("</Flow>", from) + 7;
        std::string rows;
        for (int i = 0; i < 100000; ++i)
            rows.append(text, from, to - from);
        const std::string name = Path("huge.glp");
        std::ofstream(name) << text.substr(0, from) << rows << text.substr(to);
        return name;
    }();
    const std::string cases[] = {
        huge,
        variant("MajorVersion=\"1\"", "MajorVersion=\"2\""),
        variant("<cbxDepositXferIndex>5</cbxDepositXferIndex>", "<cbxDepositXferIndex>40</cbxDepositXferIndex>"),
        variant("<oedDepositsStartOnDateValue>", "<oedDepositsStartOnDateValue>01/01/1066 "),
        variant("<dTransDate>03/15/2026", "<dTransDate>03/15/2099"),  // rows out of order
        Path("missing.glp"),
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        // Taken anew on each pass, since the same buffer goes through the whole list and must come
        // out of every refusal as it went in.
        const TAdvGoalPlanningTransferClass before = shown.Plan;
        EXPECT_FALSE(shown.LoadFromFile(name, files_));
        EXPECT_EQ(shown.Plan, before);
        EXPECT_EQ(shown.ScheduleRowCount(), shownRows);
        EXPECT_EQ(account_.FName, "Kept");
    }
    // The unchanged file still loads into the buffer that has just refused others, and the row
    // count drops to the smaller plan's.
    ASSERT_TRUE(shown.LoadFromFile(path, files_));
    EXPECT_EQ(shown.ScheduleRowCount(), buffer_.ScheduleRowCount());
}

// What the fields take, a document keeps: the largest years (99,999), a deposit increase of -999.99 %, and
// opens with them; one step past a field is no plan. A plan the calculation cannot take opens all the same
// and says so when it is calculated.
TEST_F(GoalPlanningFiles, ValuesAtTheEdgesOfTheFieldsOpenAndThoseBeyondAreRefused)
{
    struct Edge {
        const char* what;
        // Writes the last accepted value when beyond is false and a refused one when it is true:
        // 99999 or 100000 for the years, -999.99 or -1000 for the deposit increase. The lambdas
        // capture nothing, so they convert to this plain function pointer.
        void (*set)(TAdvGoalPlanningTransferClass&, bool beyond);
        bool calculable = false;  // at the edge
    };
    // The deposits entry tests the lower limit only: -1 is refused, while 9999 is simply a large
    // count that must open.
    const Edge edges[] = {
        {"interest-only years", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedWithdrawInterestOnlyValue = b ? 100000 : 99999; }},
        {"years until withdrawals", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedYearsUntilWithdrawalStartsValue = b ? 100000 : 99999; }},
        {"deposit increase", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedAvgDepositIncreaseValue = b ? -1000.0f : -999.99f; }},
        {"inflation", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedEstimatedAnnualInflationRateValue = b ? 1000.0f : 999.99f; }, true},
        {"savings rate", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedSavingRateOfReturnValue = b ? -1000.0f : -999.9999f; }},
        {"deposits, none below 0", [](TAdvGoalPlanningTransferClass& p, bool b) { p.oedNumberofDepositsValue = b ? -1 : 9999; }, true},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        for (const bool beyond : {false, true}) {
            TbufGoalPlanning written(Date(2026, 1, 2));
            TAdvGoalPlanningTransferClass p = SmallPlan();
            e.set(p, beyond);
            written.SetTransfer(p);
            const std::string path = Path("edge.glp");
            // Saving succeeds even for a value beyond the field. The limits are enforced on
            // loading, which is why the refusal is expected from LoadFromFile.
            ASSERT_TRUE(written.SaveToFile(path, files_));
            TbufGoalPlanning read(Date(2026, 1, 2));
            EXPECT_EQ(read.LoadFromFile(path, files_), !beyond);
            if (beyond)
                continue;
            EXPECT_EQ(read.Plan, written.Plan);
            // Only the edges not marked calculable are run through Calculate, and those must
            // throw. For the marked ones the test stops at the equal plans.
            if (!e.calculable) {
                EXPECT_THROW(read.Calculate(), ERangeError);
            }
        }
    }
}

TEST_F(GoalPlanningFiles, SettingsRoundTripEveryKey)
{
    const fs::path settings = dir_ / "Tallyra.xml";
    auto p = SmallPlan();
    p.oedAvgDepositIncreaseValue = 2.5f;
    p.rbAdjustDepositAnnuallyValue = true;
    p.rbAdjustwithdrawalPeriodicallyValue = true;
    p.oedEstimatedAnnualInflationRateValue = 3.25f;
    p.oedWithdrawInterestOnlyValue = 3;
    p.chkYearsUntilWithdrawalValue = true;
    p.oedYearsUntilWithdrawalStartsValue = 20;
    p.oedNumberofDepositsValue = 17;
    p.oedPeriodicWithdrawalAmtValue = 1234.5L;
    // The index and its text are separate fields in the record, so both change together to keep
    // them saying the same thing.
    p.cbxInvestUntilWithdrawalXferIndex = 0;
    p.cbxInvestUntilWithdrawalXferText = "No";
    buffer_.SetTransfer(p);
    buffer_.Options.DefaultLocal = true;  // local, not the publisher's, defaults
    buffer_.Options.DefaultPublishers = false;
    buffer_.Options.DefaultcbxDepositXferIndex = 7;
    {
        // The block ends the writing store's life after its Flush, so the store opened below has
        // to read everything back from the file.
        TAppInfoXML store(settings, dir_);
        buffer_.SaveSettings(store, kGoalPlanningSection);
        buffer_.SaveOptions(store, kGoalPlanningSection);
        store.Flush();
    }
    TAppInfoXML store(settings, dir_);
    // The empty default makes a missing key fail here. The date is stored as month/day/year text.
    EXPECT_EQ(store.ReadString(kGoalPlanningSection, "oedDepositsStartOnDateValue", ""), "03/15/2026");
    // Built for another day, so its own starting dates cannot stand in for keys that were not
    // read.
    TbufGoalPlanning read(Date(2031, 1, 1));
    read.LoadSettings(store, kGoalPlanningSection);
    read.LoadOptions(store, kGoalPlanningSection);
    EXPECT_EQ(read.Plan, p);
    EXPECT_EQ(read.Options.DefaultcbxDepositXferIndex, 7);
    EXPECT_TRUE(read.Options.DefaultLocal);
}

TEST_F(GoalPlanningFiles, GarbageInTheSectionKeepsTheValues)
{
    const fs::path settings = dir_ / "Tallyra.xml";
    TAppInfoXML store(settings, dir_);
    const std::string s = kGoalPlanningSection;
    // Each value fails in its own way: no number, an index past the list, an impossible date, a
    // real date that is too early, a count far too large and a negative index.
    store.WriteString(s, "oedPVValue", "lots");
    store.WriteString(s, "cbxDepositXferIndex", "99");
    store.WriteString(s, "oedWithdrawalStartDateValue", "13/45/20x6");
    store.WriteString(s, "oedDepositsStartOnDateValue", "01/01/1850");
    store.WriteString(s, "oedNumberofDepositsValue", "1e30");
    store.WriteString(s, "DefaultcbxCmpWithdrawalXferIndex", "-4");
    // Holds the plan as SetUp calculated it, solved withdrawal amount included, so even one field
    // overwritten by a bad key shows.
    const TAdvGoalPlanningTransferClass before = buffer_.Plan;
    buffer_.LoadSettings(store, s);
    buffer_.LoadOptions(store, s);
    EXPECT_EQ(buffer_.Plan, before);
    // The fixture never sets this option, so 1 is the value a new buffer starts with, and -4 must
    // not replace it.
    EXPECT_EQ(buffer_.Options.DefaultcbxCmpWithdrawalXferIndex, 1);
}

// Byte for byte on the United States forms.
TEST_F(GoalPlanningFiles, ClipboardTexts)
{
    auto p = SmallPlan();
    p.oedWithdrawInterestOnlyValue = 3;
    buffer_.SetTransfer(p);
    buffer_.SetTitle("Goal Planning Adviser");
    const std::string text = buffer_.AssumptionsText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the title.
    EXPECT_EQ(text.rfind("Goal Planning Adviser\r\n\r\n", 0), 0u);
    // The padding is part of the expected text: a label of 31 characters, 19 spaces and a figure
    // 10 wide make 60. The periodic amount line below reaches the same width with 28, 15 and 17.
    EXPECT_NE(text.find(std::string("Amount invested is adjusted by:") + std::string(19, ' ') + "   0.0000%\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Withdraw only the interest for the first:            3 Years\r\n"), std::string::npos);
    EXPECT_NE(text.find("Amount Available Before Periodic Investments Start:    $500.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Periodic Investment Amount?:" + std::string(15, ' ') + "          $500.00\r\n"),
              std::string::npos);

    // Goes back to the plan without interest-only years and calculates it, because SetTransfer
    // alone does not solve the amount or build the rows checked next.
    buffer_.SetTransfer(SmallPlan());
    buffer_.Calculate();
    const std::string schedule = buffer_.ScheduleText();
    const std::string heading =
        "Per/Yr\t      Date\t   (Withdrawal)\t       Interest\t     Net Change\t        Balance\r\n\r\n";
    // The assumptions come before the schedule in this text, so the rows have to be located by
    // their heading.
    const auto at = schedule.find(heading);
    ASSERT_NE(at, std::string::npos);
    // Holds everything after the heading, not just one row. The comparison below cuts out the
    // opening row, and the later search for "($" runs over all the rows.
    const auto first = schedule.substr(at + heading.size());
    EXPECT_EQ(first.substr(0, first.find("\r\n") + 2),
              "Init/01\t03/15/2026\t        $500.00\t          $0.00\t        $500.00\t        $500.00\r\n");
    EXPECT_NE(first.find("($"), std::string::npos) << "withdrawals are negative";
}

TEST_F(GoalPlanningFiles, ScheduleTextWithoutRows)
{
    // Never calculated, so it has no rows, and ScheduleText must still return the assumptions and
    // the column headings.
    TbufGoalPlanning empty(Date(2026, 1, 2));
    const std::string text = empty.ScheduleText();
    // Compares lengths only: what remains after taking off the assumptions must be exactly as long
    // as the two heading lines and the blank line, leaving no room for a row.
    EXPECT_EQ(text.size() - empty.AssumptionsText().size(),
              std::string("     \t          \t       Deposit/\t       Periodic\t               \t               \r\n"
                          "Per/Yr\t      Date\t   (Withdrawal)\t       Interest\t     Net Change\t        Balance\r\n\r\n")
                  .size());
}

}  // namespace
