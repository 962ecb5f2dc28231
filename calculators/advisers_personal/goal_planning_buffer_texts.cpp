// The adviser's captions and its two clipboard texts (fixed-width lines, CR LF, TAB between the columns
// of the schedule).
#include <cmath>
#include <string>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

// The label a caption shows: its first '&' removed.
std::string Label(std::string text)
{
    // Only the access-key mark goes. The question mark stays, unlike in the printed report, so
    // "Withdra&wal Frequency?:" becomes "Withdrawal Frequency?:".
    if (auto at = text.find('&'); at != std::string::npos)
        text.erase(at, 1);
    return text;
}

}  // namespace

// Callers index this table with EGoalCaption, so an entry's position decides which caption it is,
// and its name plays no part in that lookup. Insert or move an entry only together with the
// enumerator. An extra entry fails to compile, but a missing one merely leaves the last element
// empty.
const std::array<TGoalCaptionEntry, kGoalCaptionCount>& GoalCaptionTable()
{
    // Built once on first use and kept until the program ends, so references to it stay valid. The
    // texts are untranslated messages, and callers apply _() themselves, which lets the language
    // in force at the time of the call decide.
    static const std::array<TGoalCaptionEntry, kGoalCaptionCount> table{{
        {"lAssumeInfo1", N_("The Goal Planning Adviser helps you to either plan the investment strategy required to reach a")},
        {"lAssumeInfo2", N_("future financial goal or it will project the results of your current investment strategy.")},
        {"lAvgDepositIncrease", N_("You expect to increase the amount invested by how much each &year?")},
        {"lAdjustInitInvest", N_("The periodic investments will be adjusted if above is not 0. How do you want to adjust them?")},
        {"lEstimatedAnnualInflationRate", N_("Estimated Annual &Inflation Rate?:")},
        {"lAdjustAllwithdrawals", N_("If inflation rate is not 0, then withdrawals will be adjusted. How do you want to adjust the withdrawals?")},
        {"lWithdrawInterestOnly", N_("&Withdraw only the interest for X years (0 to withdrawal principal immediately)?:")},
        {"lAfterInterestOnlyWithdrawals", N_("&After interest only withdrawals, continue withdrawals?:")},
        {"lAssumeInfo3", N_("Enter a 0 (zero) for an unknown value. Example, this Adviser will calculate either the")},
        {"lAssumeInfo5", N_("much you need to invest periodically in order to have a given 'Periodic Withdrawal Amount'.")},
        {"lAssumeInfo4", N_("amount you can withdraw given some 'Periodic Investment Amount'. Or it will calculate how")},
        {"lSetupGoalInfo1", N_("The \"Goal\" is the periodic withdrawal amounts (cash flow stream) that you want to achieve")},
        {"lSetupGoalInfo2", N_("after making a series of periodic investments.")},
        {"lPeriodicWithdrawalAmt", N_("&Periodic Withdrawal Amount?:")},
        {"lWithdrawal", N_("Withdra&wal Frequency?:")},
        {"lWithdrawalRateofReturn", N_("Estimated Rate of Re&turn During Withdrawal Period?:")},
        {"lCmpWithdrawal", N_("Compounding &Frequency?:")},
        {"lWithdrawalStartDate", N_("Withdrawals &Start?:")},
        {"lYearsUntilWithdrawalStarts", N_("&Years Until Withdrawal Starts?:")},
        {"lNumberofWithdrawals", N_("&Number of Withdrawals?:")},
        {"lSetupGoalInfo3", N_("The 'Withdrawal Amount', 'Rate of Return' or the 'Number of Withdrawals' may be set to 0 to")},
        {"lSetupGoalInfo4", N_("indicate unknown. It is not possible to have more than one unknown value.")},
        {"lSetupGoalInfo5", N_("Set 'Number of Withdrawals' to 0 to know how long it will take to deplete the money.")},
        {"lCreateSavingPlanInfo1", N_("Create a savings plan and the Adviser will project the results of the plan.")},
        {"lCreateSavingPlanInfo2", N_("Or enter a 0 for an unknown value and the adviser will calculate the value needed to reach your stated goal.")},
        {"lPV", N_("The Starting Value or Amount Available Before Periodic Investments &Start?:")},
        {"lPeriodicDepositAmt", N_("Periodic Investment &Amount?:")},
        {"lDeposit", N_("Investment Fre&quency?:")},
        {"lSavingRateOfReturn", N_("Estimated Rate of Return During Sa&vings Period?:")},
        {"lSavingsCmpPYR", N_("Compounding &Frequency?:")},
        {"lDepositsStartOnDate", N_("Investing Starts &On?:")},
        {"lNumberofDeposits", N_("Projected &Number of Investments?:")},
        {"lInvestUntilWithdrawal", N_("Make investments until &withdrawals start?:")},
        {"lCreateSavingPlanInfo3", N_("The starting value is the current value of your present investments. It can be 0 if you are just starting.")},
        {"lCreateSavingPlanInfo4", N_("The 'Periodic Investment Amount' is the amount which is going to be saved each future period.")},
    }};
    return table;
}

// Builds the text line by line, each with a left-aligned caption and a right-aligned value. The
// widths differ because they are minimums: a caption longer than its width pushes the value to the
// right, and the value's width is chosen smaller to make up for it. Changing a caption can
// therefore mean changing its widths, and a translation can shift the right edge.
std::string TbufGoalPlanning::AssumptionsText() const
{
    namespace text = platform::text;
    const TAdvGoalPlanningTransferClass& p = Plan;
    // Supplies the withdrawal start and the number of investments as the schedule uses them. The
    // years until withdrawal and the number of withdrawals are printed from the plan as entered.
    const TTiming timing = Timing();
    // Translates first and removes the mark afterwards, because the catalog is keyed by the text
    // including its '&'.
    auto caption = [](EGoalCaption c) { return Label(_(GoalCaptionTable()[c].Text)); };
    const std::string dateFormat = Masks().DateFormat(true);
    // floor drops a time of day, so 45292.75 is printed as day 45292.
    auto date = [&](TDateTime d) { return text::formatDateTime(dateFormat, std::floor(d)); };
    auto adjustment = [](bool annually) {
        // The two widths bring both phrases to the same right edge. "Made once a year" has 16
        // characters, giving 43 + 1 + 16 = 60. "Prorated over the year" has 22 and overruns its
        // 16, giving 37 + 1 + 22 = 60.
        return annually ? text::format("%-43s %-16s\r\n", {_("The adjustment is:"), _("Made once a year")})
                        : text::format("%-37s %-16s\r\n", {_("The adjustment is:"), _("Prorated over the year")});
    };
    std::string s = Title + "\r\n\r\n";
    // 50 + 1 + 8 + 1 = 60 characters, the right edge that most of the following lines share.
    s += text::format("%-50s %8.4n%1s\r\n", {_("Amount invested is adjusted by:"), p.oedAvgDepositIncreaseValue, "%"});
    s += adjustment(p.rbAdjustDepositAnnuallyValue);
    s += text::format("%-44s %14.4n%1s\r\n",
                      {caption(gcEstimatedAnnualInflationRate), p.oedEstimatedAnnualInflationRateValue, "%"});
    s += adjustment(p.rbAdjustWithdrawalAnnuallyValue);
    std::string years = _("Years:");
    // The unit is the translated "Years:" without its colon. The empty test comes first because
    // back() on an empty string is undefined.
    if (!years.empty() && years.back() == ':')
        years.pop_back();
    // The number ends at 45 + 1 + 8 = 54, and a space with "Years" brings the line to 60.
    s += text::format("%-45s %8d", {_("Withdraw only the interest for the first:"), p.oedWithdrawInterestOnlyValue}) +
         " " + years + "\r\n";
    // The English caption is 55 characters long and overruns its width of 34, so a four-character
    // answer ends at 55 + 1 + 4 = 60.
    s += text::format("%-34s %4s\r\n\r\n",
                      {caption(gcAfterInterestOnlyWithdrawals), p.cbxAfterInterestOnlyWithdrawalsXferText});
    s += text::format("%-40s %19.2m\r\n", {caption(gcPeriodicWithdrawalAmt), p.oedPeriodicWithdrawalAmtValue});
    s += text::format("%-39s %20s\r\n", {caption(gcWithdrawal), p.cbxWithDrawalXferText});
    // The caption takes 51 characters instead of 45, which is why the number is only 7 wide: 51 +
    // 1 + 7 + 1 = 60.
    s += text::format("%-45s %7.4n%1s\r\n", {caption(gcWithdrawalRateofReturn), p.oedWithdrawalRateofReturnValue, "%"});
    s += text::format("%-39s %20s\r\n", {caption(gcCmpWithdrawal), p.cbxCmpWithdrawalXferText});
    s += text::format("%-37s %22s\r\n", {caption(gcWithdrawalStartDate), date(timing.WithdrawalStart)});
    s += text::format("%-42s %17d\r\n", {caption(gcYearsUntilWithdrawalStarts), p.oedYearsUntilWithdrawalStartsValue});
    s += text::format("%-45s %14d\r\n\r\n", {caption(gcNumberofWithdrawals), p.oedNumberofWithdrawalsValue});
    s += text::format("%-15s %10.2m\r\n", {_("Amount Available Before Periodic Investments Start:"), p.oedPVValue});
    s += text::format("%-43s %16.2m\r\n", {caption(gcPeriodicDepositAmt), p.oedPeriodicDepositAmtValue});
    s += text::format("%-39s %20s\r\n", {caption(gcDeposit), p.cbxDepositXferText});
    // Here the caption has 48 characters, so the number can be 10 wide and the line still ends at
    // 48 + 1 + 10 + 1 = 60.
    s += text::format("%-45s %10.4n%1s\r\n", {caption(gcSavingRateOfReturn), p.oedSavingRateOfReturnValue, "%"});
    s += text::format("%-39s %20s\r\n", {caption(gcSavingsCmpPYR), p.cbxSavingsCmpPYRXferText});
    s += text::format("%-39s %20s\r\n", {caption(gcDepositsStartOnDate), date(p.oedDepositsStartOnDateValue)});
    s += text::format("%-40s %17s\r\n", {caption(gcInvestUntilWithdrawal), p.cbxInvestUntilWithdrawalXferText});
    // The blank line after this one separates the assumptions from the column headings that
    // ScheduleText appends.
    s += text::format("%-37s %22d\r\n\r\n", {caption(gcNumberofDeposits), timing.Investments});
    return s;
}

// The same assumptions text comes first, so both clipboard texts agree on it. The heading lines
// and the rows must keep the same six columns and widths, since both the tabs and the padding rely
// on them.
std::string TbufGoalPlanning::ScheduleText() const
{
    namespace text = platform::text;
    std::string s = AssumptionsText();
    // The heading spans two lines: "Deposit/" stands over "(Withdrawal)" and "Periodic" over
    // "Interest". The other columns are blank here but keep their tabs, so the second line falls
    // into the same columns.
    s += text::format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n", {"", "", _("Deposit/"), _("Periodic"), "", ""});
    s += text::format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n\r\n",
                      {_("Per/Yr"), _("Date"), _("(Withdrawal)"), _("Interest"), _("Net Change"), _("Balance")});
    const std::string dateFormat = Masks().DateFormat(true);
    // An empty schedule adds nothing, and the text ends after the headings.
    for (int i = 0; i < ScheduleRows.Count(); ++i) {
        const TTransactionClass& r = *ScheduleRows[i];
        // Advance minus Payment gives one signed column to match its heading: 500 invested shows
        // as a positive amount, and 2000 withdrawn as a negative one. The net change is the row's
        // own value, not a total kept here.
        s += text::format("%-5s\t%10s\t%15.2m\t%15.2m\t%15.2m\t%15.2m\r\n",
                          {r.PmtNoYr, text::formatDateTime(dateFormat, std::floor(r.Date)), r.Advance - r.Payment,
                           r.InterestAccrued, r.NetChange, r.Balance});
    }
    return s;
}
