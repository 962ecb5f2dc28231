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

}  // namespace
