// The goal planning report: the rows split at the first withdrawal, the client block only after a
// confirmed dialog, variables in any case, and plan P's solved figures on the prepared pages.
#include <gtest/gtest.h>

#include <string>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "shell/report_classes.h"
#include "tests/calculators/advisers_personal/goal_plans.h"
#include "tests/support/format_settings.h"

namespace {

const std::string kTemplate = std::string(TALLYRA_TEST_DATA) + "/../../resources/reports/goal_planning.fr3";

class GoalPlanningReport : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        UnitedStatesFormatsTest::SetUp();
        TAdvGoalPlanningTransferClass p = PlanP();
        p.oedPeriodicDepositAmtValue = 0;
        buffer.SetTransfer(p);
        buffer.Calculate();
        buffer.SetTitle("Goal Planning Adviser");
        client.FName = "Jane";
        client.LName = "Doe";
        client.City = "Springfield";
        client.State = "IL";
        client.Phone1 = "   -   -    ";
    }
    static std::string PageText(const platform::report::PreparedReport& r)
    {
        std::string all;
        for (const auto& page : r.pages)
            for (const auto& item : page.items)
                all += item.text + "\n";
        return all;
    }
    TbufGoalPlanning buffer{Date(2026, 1, 2)};
    TAccountInfo client;
};

TEST_F(GoalPlanningReport, RowsSplitAtTheFirstWithdrawal)
{
    TReportGoalPlanning report;
    buffer.BuildReportData(report, Date(2026, 1, 2), client, true, "Retirement");
    EXPECT_EQ(report.SavingRows.Count(), 240);
    EXPECT_EQ(report.WithdrawalRows.Count(), 300);
    EXPECT_EQ(report.Text("Address Value3"), "Springfield, IL");
    EXPECT_EQ(report.Text("Phone One"), "");  // only the dashes of the mask
    EXPECT_EQ(report.Text("ThisPlanIsFor"), "This plan is for:");
    EXPECT_EQ(*report.Answer("prepared for value"), "Jane Doe");
}

TEST_F(GoalPlanningReport, ClientBlockOnlyAfterAConfirmedDialog)
{
    TReportGoalPlanning report;
    buffer.BuildReportData(report, Date(2026, 1, 2), client, false, "Retirement");
    EXPECT_EQ(report.Text("Prepared For Value"), "");
    EXPECT_EQ(report.Text("Address Value3"), "");
    EXPECT_EQ(report.Text("ThisPlanIsForValue"), "");
    EXPECT_EQ(report.Text("Prepared By"), "Prepared By:");
    EXPECT_FALSE(report.Text("Prepared on").empty());
}

TEST_F(GoalPlanningReport, PreparedPagesShowThePlan)
{
    const auto shown = buffer.PrepareReport(Date(2026, 1, 2), client, true, "Retirement", false, kTemplate);
    ASSERT_GT(shown.pageCount(), 5u);
    const std::string text = PageText(shown);
    EXPECT_NE(text.find("$671.83"), std::string::npos);
    EXPECT_NE(text.find("Init/01"), std::string::npos);
    EXPECT_NE(text.find("Springfield, IL"), std::string::npos);
    EXPECT_NE(text.find("Amount invested is adjusted by:"), std::string::npos);
    EXPECT_NE(text.find("Annual Total:"), std::string::npos);
    // Plan years were tagged for the grouping: the first row belongs to the plan year begun in 2025.
    EXPECT_EQ(buffer.ScheduleRow(1)->Extra32, 2025);

    const auto hidden = buffer.PrepareReport(Date(2026, 1, 2), client, false, "Retirement", false, kTemplate);
    EXPECT_EQ(PageText(hidden).find("Springfield, IL"), std::string::npos);
}

// 50,000 withdrawn once, ten years after the first deposit (the years box, the date box left with its
// default); 5,000 at the start and a monthly deposit to solve at 6 %: PMT(0.5 %, 120, -5000, 50000, 1) =
// -248.35 in a spreadsheet. The report and the copy show the start and the count the plan ran on, with
// four-digit years; the record keeps what was entered.
TEST_F(GoalPlanningReport, TheWithdrawalStartAndInvestmentCountAreThePlansNotTheBoxes)
{
    TAdvGoalPlanningTransferClass p = PlanP();
    p.oedDepositsStartOnDateValue = Date(2026, 12, 16);
    p.oedWithdrawalStartDateValue = Date(2046, 12, 16);  // the unticked date box
    p.chkStartDateValue = false;
    p.chkYearsUntilWithdrawalValue = true;
    p.oedYearsUntilWithdrawalStartsValue = 10;
    p.oedPVValue = 5000;
    p.oedPeriodicDepositAmtValue = 0;
    p.oedNumberofDepositsValue = 0;
    p.oedNumberofWithdrawalsValue = 1;
    p.oedPeriodicWithdrawalAmtValue = 50000;
    buffer.SetTransfer(p);
    buffer.Calculate();
    EXPECT_NEAR(static_cast<double>(buffer.Plan.oedPeriodicDepositAmtValue), 248.35, 0.005);

    const auto shown = buffer.PrepareReport(Date(2026, 12, 16), client, true, "", false, kTemplate);
    const auto& items = shown.pages.at(0).items;
    auto valueAfter = [&](const std::string& caption) {
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i].text.find(caption) != std::string::npos)
                return items[i + 1].text;
        return std::string("(no " + caption + ")");
    };
    EXPECT_EQ(valueAfter("Withdrawals Start"), "12/16/2036");
    EXPECT_EQ(valueAfter("Number of Investments"), "120");
    EXPECT_EQ(valueAfter("Investing Starts"), "12/16/2026");

    const std::string copied = buffer.ScheduleText();
    auto lineOf = [&](const std::string& caption) {
        const std::size_t at = copied.find(caption);
        return at == std::string::npos ? std::string() : copied.substr(at, copied.find('\r', at) - at);
    };
    EXPECT_NE(lineOf("Withdrawals Start").find("12/16/2036"), std::string::npos) << lineOf("Withdrawals Start");
    EXPECT_TRUE(lineOf("Number of Investments").ends_with(" 120")) << lineOf("Number of Investments");

    EXPECT_EQ(buffer.Plan.oedWithdrawalStartDateValue, Date(2046, 12, 16));
    EXPECT_EQ(buffer.Plan.oedNumberofDepositsValue, 0);
}

}  // namespace
