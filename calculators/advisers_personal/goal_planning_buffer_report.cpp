// The goal planning report: the plan's assumptions, the savings rows and the withdrawal rows by plan year,
// the preparer and, when the goal details were confirmed, the client.
#include <cmath>
#include <string>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "shell/report_classes.h"

namespace rpt = platform::report;

namespace {

// A caption as the report prints it: its first '&' and first '?' removed.
std::string Cleaned(std::string text)
{
    // Each mark is looked for once, so a second '&' or '?' in the same text stays. "&Years Until
    // Withdrawal Starts?:" becomes "Years Until Withdrawal Starts:".
    for (char mark : {'&', '?'})
        if (auto at = text.find(mark); at != std::string::npos)
            text.erase(at, 1);
    return text;
}

// The variables the report answers with fixed texts, beside the record's fields.
struct FixedText {
    // The name the template asks for. GoalReportValue compares it through rpt::sameName.
    const char* variable;
    // The untranslated message. N_ only marks it for the catalog, and the lookup happens when the
    // report asks, so the language in force at that moment applies.
    const char* text;
};
// These entries are searched before the record's fields, so a name listed here hides a value of
// the same name set in BuildReportData.
const FixedText kFixedTexts[] = {
    {"Starting Date", ""},
    {"PeriodCap", N_("Per/Yr")},
    {"DateCap", N_("Date")},
    {"DepositCap", N_("Deposit/")},
    {"WithdrawalCap", N_("(Withdrawal)")},
    {"InterestCap", N_("Interest")},
    {"PeriodicCap", N_("Periodic")},
    {"NetChangeCap", N_("Net Change")},
    {"BalanceCap", N_("Balance")},
    {"lAvgDepositIncrease", N_("Amount invested is adjusted by:")},
    {"lAdjustInitInvest", N_("The adjustment is:")},
    {"lAdjustAllWithdrawals", N_("The adjustment is:")},
    {"lWithdrawInterestOnly", N_("Withdraw only the interest for the first:")},
    {"lPV", N_("Amount Available Before Periodic Investments Start:")},
    {"lNumberofdeposits", N_("Number of Investments:")},
    {"Initial Assumptions", N_("Initial Assumptions")},
    {"The Goal", N_("The Goal")},
    {"Savings Plan", N_("Savings Plan")},
    {"Annual Total:", N_("Annual Total:")},
    {"Running Total:", N_("Running Total:")},
    {"Page Caption", N_("Page:")},
};

// Returns the untranslated message, so the caller has to pass it through _().
const char* AdjustmentText(bool annually) { return annually ? N_("Made once a year") : N_("Prorated over the year"); }

}  // namespace

// Fills the report object in two parts: the row lists first, then the variables that
// GoalReportValue later answers from. The rows are taken as they stand, so anything that changes
// ScheduleRows has to run before this call.
void TbufGoalPlanning::BuildReportData(TReportGoalPlanning& report, TDateTime today, const TAccountInfo& account,
                                       bool printDetails, const std::string& planFor) const
{
    // Clearing first lets the same report object be filled again without doubling its rows.
    report.SavingRows.Clear();
    report.WithdrawalRows.Clear();
    // A negative result means the schedule has no withdrawal row, and then all rows go to the
    // savings list. With 120 as the first withdrawal row, rows 0 to 119 are savings and everything
    // from 120 on is listed under withdrawals, whatever its kind. Each list receives newly built
    // rows, so it does not depend on ScheduleRows afterwards.
    const int first = FirstWithdrawalRow();
    for (int i = 0; i < ScheduleRows.Count(); ++i)
        (first >= 0 && i >= first ? report.WithdrawalRows : report.SavingRows).Add(
            std::make_unique<TTransactionClass>(ScheduleRows[i]));

    const TAdvGoalPlanningTransferClass& p = Plan;
    const auto& captions = GoalCaptionTable();
    // Translation comes before cleaning. The catalog is keyed by the text with its marks, so a
    // cleaned caption would no longer be found, and a translation can carry its '&' in another
    // place.
    auto caption = [&](EGoalCaption c) { return Cleaned(_(captions[c].Text)); };
    // Pairs the variable name used by the template with an entry of GoalCaptionTable. A label
    // missing here has no caption of its own to print.
    const std::pair<const char*, EGoalCaption> labels[] = {
        {"lEstimatedAnnualInflationRate", gcEstimatedAnnualInflationRate},
        {"lAfterInterestOnlyWithdrawals", gcAfterInterestOnlyWithdrawals},
        {"lPeriodicWithdrawalAmt", gcPeriodicWithdrawalAmt},
        {"lWithDrawal", gcWithdrawal},
        {"lWithdrawalRateofReturn", gcWithdrawalRateofReturn},
        {"lCmpWithdrawal", gcCmpWithdrawal},
        {"lWithdrawalStartDate", gcWithdrawalStartDate},
        {"lYearsUntilWithdrawalStarts", gcYearsUntilWithdrawalStarts},
        {"lNumberofWithdrawals", gcNumberofWithdrawals},
        {"lPeriodicDepositAmt", gcPeriodicDepositAmt},
        {"lDeposit", gcDeposit},
        {"lSavingRateOfReturn", gcSavingRateOfReturn},
        {"lSavingsCmpPYR", gcSavingsCmpPYR},
        {"lDepositsStartOnDate", gcDepositsStartOnDate},
        {"lInvestUntilWithdrawal", gcInvestUntilWithdrawal},
    };
    for (const auto& [variable, c] : labels)
        report.Text(variable) = caption(c);
    // The pointers refer to strings inside Plan and are used only in the loop that follows.
    const std::pair<const char*, const std::string*> choices[] = {
        {"cbxAfterInterestOnlyWithdrawals", &p.cbxAfterInterestOnlyWithdrawalsXferText},
        {"cbxWithDrawal", &p.cbxWithDrawalXferText},
        {"cbxCmpWithdrawal", &p.cbxCmpWithdrawalXferText},
        {"cbxDeposit", &p.cbxDepositXferText},
        {"cbxSavingsCmpPYR", &p.cbxSavingsCmpPYRXferText},
        {"cbxInvestUntilWithdrawal", &p.cbxInvestUntilWithdrawalXferText},
    };
    for (const auto& [variable, text] : choices)
        report.Text(variable) = Cleaned(*text);
    report.Text("Goal Planning Advisor") = Title;
    // The report prints these two adjustment flags as phrases: GoalReportValue catches their names
    // before the stored flags are consulted.
    report.SetFlag("rbAdjustDepositAnnually", p.rbAdjustDepositAnnuallyValue);
    report.SetFlag("rbAdjustWithdrawalAnnually", p.rbAdjustWithdrawalAnnuallyValue);
    report.SetFlag("chkStartDateValue", p.chkStartDateValue);
    report.SetFlag("chkYearsUntilWithdrawal", p.chkYearsUntilWithdrawalValue);
    report.SetInteger("oedNumberofWithdrawals", p.oedNumberofWithdrawalsValue);
    report.SetInteger("oedWithdrawInterestOnly", p.oedWithdrawInterestOnlyValue);
    report.SetInteger("oedYearsUntilWithdrawalStarts", p.oedYearsUntilWithdrawalStartsValue);
    // The withdrawal start and the number of investments the plan runs on, which the years box or the
    // withdrawal date decides; the record keeps what the user entered.
    const TTiming timing = Timing();
    report.SetInteger("oedNumberofDeposits", timing.Investments);
    report.SetNumber("oedEstimatedAnnualInflationRate", p.oedEstimatedAnnualInflationRateValue);
    report.SetNumber("oedAvgDepositIncrease", p.oedAvgDepositIncreaseValue);
    report.SetNumber("oedSavingRateOfReturn", p.oedSavingRateOfReturnValue);
    report.SetNumber("oedWithdrawalRateofReturn", p.oedWithdrawalRateofReturnValue);
    report.SetNumber("oedWithdrawalStartDate", timing.WithdrawalStart);
    report.SetNumber("oedDepositsStartOnDate", p.oedDepositsStartOnDateValue);
    report.SetNumber("oedPeriodicWithdrawalAmt", p.oedPeriodicWithdrawalAmtValue);
    report.SetNumber("oedPeriodicDepositAmt", p.oedPeriodicDepositAmtValue);
    report.SetNumber("oedPV", p.oedPVValue);

    FillPageTexts(report, today);
    FillPreparedFor(report, account, printDetails);
    // The heading needs both the details and a name, so no lone "This plan is for:" is printed
    // when the name is empty.
    report.Text("ThisPlanIsFor") = printDetails && !planFor.empty() ? Cleaned(_("This &plan is for:")) : std::string();
    report.Text("ThisPlanIsForValue") = printDetails ? planFor : std::string();
}

namespace {

// The report's variables beside the rows: the fixed texts, the values printed in the report's own forms,
// then the record's fields.
std::optional<std::string> GoalReportValue(const TReportGoalPlanning& report, const TAdvGoalPlanningTransferClass& plan,
                                           std::string_view name)
{
    namespace text = platform::text;
    auto is = [&](std::string_view v) { return rpt::sameName(name, v); };
    for (const FixedText& f : kFixedTexts)
        if (is(f.variable))
            return *f.text ? std::string(_(f.text)) : std::string();
    // From here to the final return, names are caught whose stored value would print in the wrong
    // form. The order matters only in that these tests must come before report.Answer.
    if (is("rbAdjustDepositAnnually"))
        return std::string(_(AdjustmentText(plan.rbAdjustDepositAnnuallyValue)));
    if (is("rbAdjustWithdrawalAnnually"))
        return std::string(_(AdjustmentText(plan.rbAdjustWithdrawalAnnuallyValue)));
    if (is("oedWithdrawInterestOnly")) {
        // Reuses the translated "Years:" and drops its colon to get a unit. An interest-only
        // period of 5 gives "     5 Years". The empty test protects back() and pop_back().
        std::string years = _("Years:");
        if (!years.empty() && years.back() == ':')
            years.pop_back();
        return text::format("%6d", {plan.oedWithdrawInterestOnlyValue}) + " " + years;
    }
    // One format serves three rates, chosen again by name inside the argument list. A rate of 3.5
    // prints as " 3.50%".
    if (is("oedAvgDepositIncrease") || is("oedEstimatedAnnualInflationRate") || is("oedSavingRateOfReturn"))
        return text::format("%5.2n%1s", {is("oedAvgDepositIncrease")            ? plan.oedAvgDepositIncreaseValue
                                         : is("oedSavingRateOfReturn")          ? plan.oedSavingRateOfReturnValue
                                                                                : plan.oedEstimatedAnnualInflationRateValue,
                                         "%"});
    // The date is taken from the report rather than from the plan, so the withdrawal start is the
    // one Timing() worked out. floor removes any time of day.
    if (is("oedWithdrawalStartDate") || is("oedDepositsStartOnDate"))
        return text::formatDateTime(Masks().DateFormat(true), std::floor(report.Number(name)));
    if (is("oedWithdrawalRateofReturn"))
        return text::format("%6.2n%1s", {plan.oedWithdrawalRateofReturnValue, "%"});
    // Whatever was not caught above is answered from the values BuildReportData stored.
    return report.Answer(name);
}

}  // namespace

// The order of work is fixed: plan years, then the report data, then the template's visibility and
// margins, then the datasets and the variable handler, and prepare() last. An empty templateFile
// selects the built-in template.
rpt::PreparedReport TbufGoalPlanning::PrepareReport(TDateTime today, const TAccountInfo& account, bool printDetails,
                                                    const std::string& planFor, bool shaded,
                                                    const std::string& templateFile)
{
    rpt::Template t =
        templateFile.empty() ? rpt::Template::loadResource("goal_planning.fr3") : rpt::Template::load(templateFile);
    // Has to run before BuildReportData, which builds the report's rows from the schedule. Years
    // assigned later would not reach the iYear column.
    AssignPlanYears();
    // Shared ownership, because the variable handler keeps its own copy of the pointer and reads
    // the rows while the report is prepared.
    auto report = std::make_shared<TReportGoalPlanning>();
    BuildReportData(*report, today, account, printDetails, planFor);
    // Another template may not contain these objects, so each lookup is tested before use.
    for (const char* shade : {"memo38", "memo12"})
        if (rpt::Object* o = t.find(shade))
            o->visible = shaded;
    if (rpt::Object* footer = t.find("PageFooter2"))
        footer->visible = printDetails;
    if (t.pageCount() > 0) {
        // Three quarters of an inch at the sides, half an inch at top and bottom.
        rpt::Page& first = t.page(0);
        // 0.75 * 25.4 gives 19.05 mm at the sides, and 0.5 * 25.4 gives 12.7 mm at top and bottom.
        // Only the first page of the template is changed.
        first.leftMm = first.rightMm = 0.75 * 25.4;
        first.topMm = first.bottomMm = 0.5 * 25.4;
    }
    auto rows = [](const TTransactionsList& list) {
        std::vector<std::vector<rpt::Value>> data;
        // Starts at zero for each list, so the withdrawal rows do not continue the savings total.
        // Advances of 100, 100 and 100 give 100, 200 and 300. This total fills the fltNetChange
        // column, whereas the NetChange variable below returns the row's own NetChange.
        long double deposits = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const TTransactionClass& r = *list[i];
            deposits += r.Advance;
            // The values are positional and must stay in the order of the field names below.
            // Advance minus Payment puts both directions in one signed column: an advance of 500
            // gives 500, a payment of 2000 gives -2000.
            data.push_back({r.PmtNoYr, rpt::DateValue{std::floor(r.Date)}, static_cast<double>(r.Advance - r.Payment),
                            static_cast<double>(r.InterestAccrued), static_cast<double>(deposits),
                            static_cast<double>(r.Balance), static_cast<long long>(r.Extra32)});
        }
        return data;
    };
    const std::vector<std::string> fields{"Period", "dTransDate", "fltPmt", "fltInterest", "fltNetChange", "fltBalance",
                                          "iYear"};
    rpt::ReportRun run(t, platform::text::current());
    // The dataset names are used again in the variable handler to find the current record, so they
    // must be changed in both places.
    run.addDataset(rpt::Dataset::fromRows("StringDS", fields, rows(report->SavingRows)), "masterdata1");
    run.addDataset(rpt::Dataset::fromRows("StringDS2", fields, rows(report->WithdrawalRows)), "masterdata2");
    const TAdvGoalPlanningTransferClass plan = Plan;
    // The current row is tried first, then the report-wide values. The handler holds run by
    // reference, which works because prepare() is called while run is still in scope.
    run.onVariable([report, plan, &run](std::string_view name) -> std::optional<rpt::Value> {
        // The current row of either list, as text.
        const std::pair<const char*, const TTransactionsList*> lists[] = {{"StringDS", &report->SavingRows},
                                                                          {"StringDS2", &report->WithdrawalRows}};
        for (int k = 0; k < 2; ++k) {
            // Variables for the withdrawal rows carry a trailing "1": "Balance" refers to the
            // current savings row and "Balance1" to the current withdrawal row.
            const std::string suffix = k == 0 ? "" : "1";
            const std::size_t at = run.currentRecord(lists[k].first);
            const TTransactionsList& list = *lists[k].second;
            // A position at or past the end means this list has no current row, which is also the
            // case for an empty list. The name then goes on to the other list and to the
            // report-wide values.
            if (at >= static_cast<std::size_t>(list.Count()))
                continue;
            const TTransactionClass& r = *list[static_cast<int>(at)];
            auto is = [&](const char* v) { return rpt::sameName(name, std::string(v) + suffix); };
            namespace text = platform::text;
            if (is("Period"))
                return rpt::Value(r.PmtNoYr);
            if (is("dTransDate"))
                return rpt::Value(text::formatDateTime(Masks().DateFormat(false), std::floor(r.Date)));
            // Same signed amount as the fltPmt column, but as money text with two decimals in a
            // width of 14.
            if (is("PmtValue"))
                return rpt::Value(text::format("%14.2m", {r.Advance - r.Payment}));
            if (is("Interest"))
                return rpt::Value(text::format("%14.2m", {r.InterestAccrued}));
            if (is("NetChange"))
                return rpt::Value(text::format("%14.2m", {r.NetChange}));
            if (is("Balance"))
                return rpt::Value(text::format("%14.2m", {r.Balance}));
        }
        if (auto v = GoalReportValue(*report, plan, name))
            return rpt::Value(*v);
        // No value here tells the report engine that this handler does not know the name.
        return std::nullopt;
    });
    return run.prepare();
}
