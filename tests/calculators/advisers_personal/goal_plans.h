// The plans the goal planning tests start from.
#pragma once

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "tests/support/civil_date.h"

// Plan P: monthly from 15 March 2026 at 6 % compounded monthly in both phases, withdrawals from
// 15 March 2046 (240 investments until then), 300 monthly withdrawals.
inline TAdvGoalPlanningTransferClass PlanP()
{
    TbufGoalPlanning fresh(Date(2026, 1, 2));
    TAdvGoalPlanningTransferClass p = fresh.Plan;
    p.oedDepositsStartOnDateValue = Date(2026, 3, 15);
    p.oedWithdrawalStartDateValue = Date(2046, 3, 15);
    p.cbxDepositXferIndex = 5;
    p.cbxWithDrawalXferIndex = 5;
    p.cbxSavingsCmpPYRXferIndex = 6;
    p.cbxCmpWithdrawalXferIndex = 6;
    p.oedSavingRateOfReturnValue = 6;
    p.oedWithdrawalRateofReturnValue = 6;
    p.chkStartDateValue = true;
    p.cbxInvestUntilWithdrawalXferIndex = 1;
    p.oedNumberofWithdrawalsValue = 300;
    p.oedPeriodicWithdrawalAmtValue = 2000;
    p.cbxDepositXferText = "Monthly";
    p.cbxWithDrawalXferText = "Monthly";
    p.cbxSavingsCmpPYRXferText = "Monthly";
    p.cbxCmpWithdrawalXferText = "Monthly";
    p.cbxInvestUntilWithdrawalXferText = "Yes";
    p.cbxAfterInterestOnlyWithdrawalsXferText = "Yes";
    return p;
}

