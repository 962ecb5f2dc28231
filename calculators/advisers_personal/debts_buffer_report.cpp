// What the four debt reports print: the month-by-month table, the variables by name, the datasets, the
// chart values and which template objects show.
#include <algorithm>
#include <cctype>

#include "calculators/advisers_personal/debts_buffer.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "shell/report_classes.h"

namespace text = platform::text;
using platform::report::DateValue;
using platform::report::Value;

namespace {

// One spelling serves three uses: the month columns of the payment dataset, the names
// MonthTableAnswer recognises, and, with "Cap" appended, the column headings in ReportAnswer. The
// position is the month number less one and must match the index into a line's Amounts, so the
// order is fixed.
const char* const kMonthKeys[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every lookup by name in this code goes through here, so sameName alone decides what counts as a
// match.
bool Is(std::string_view a, std::string_view b) { return platform::report::sameName(a, b); }

// Strips blanks only, not tabs or line ends. Text of nothing but blanks gives an empty string, and
// that early return also ensures the second search finds a character. "  Car " has its first
// letter at 2 and its last at 4, so three characters from 2 are kept.
std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The description part of a selector line: what follows the letter and its point (" Store").
std::string LineDescription(const std::string& line)
{
    // The first point ends the letter, so later points stay in the description. The blank after it
    // stays too: "B. Store" gives " Store", which MonthTableAnswer trims when printing. A line
    // without a point is returned whole.
    const std::size_t dot = line.find('.');
    return dot == std::string::npos ? line : line.substr(dot + 1);
}

bool UsesHeader(TDebtReport kind) { return kind != TDebtReport::Summary; }
// The comprehensive report passes both tests, so ReportAnswer tries its header names first and its
// summary names second.
bool UsesSummary(TDebtReport kind) { return kind == TDebtReport::Summary || kind == TDebtReport::Comprehensive; }

}  // namespace

// Builds one line per debt and calendar year, with a payment slot for each month, then pads
// shorter debts with further years and sorts the lines by date. As a side effect report.Rows is
// overwritten for each debt handled and ends up holding the rows of the last one.
TMonthlyTransactionslist TbufDebtReduction::BuildMonthlyPaymentTable(bool paybackView,
                                                                      const std::vector<std::string>& selectorLines,
                                                                      TReportDebtAdviser& report) const
{
    TMonthlyTransactionslist table;
    const TLoansList* source = nullptr;
    int longest = 0;
    // True only when the consolidation plan is read from its own list. With extra payments the
    // rows come from ExtraDebts instead, although still only the new loan is listed.
    const bool consolidated = !paybackView && Method == dmConsolidation && !ExtraPayments;
    // The order of these tests matters: the goal method wins over extra payments, and extra
    // payments win over the level and consolidation methods.
    if (paybackView)
        source = &Debts;
    else if (Method == dmMeetGoal)
        source = &GoalDebts;
    else if (ExtraPayments)
        source = &ExtraDebts;
    else if (Method == dmLevelPayment)
        source = &LevelDebts;
    else if (Method == dmConsolidation)
        source = &ConsolidatedDebts;
    // No list fits the chosen method when it is none of those above and there are no extra
    // payments; the table is then empty.
    if (!source)
        return table;
    if (!consolidated)
        longest = source->LongestTerm();
    // Whole years only, the remainder being dropped: 30 months give 2. The filler loop adds the
    // one back.
    const int years = longest / 12;
    const bool newLoanOnly = !paybackView && Method == dmConsolidation;
    // Starting point for filler dates until a payment row has supplied a real one.
    TDateTime lastLineDate = platform::calendar::today();
    // The first selector line stands for no single debt, so debt i is described by line i + 1.
    // Four lines give three debts; none or one gives no pass at all. The size is cast to int so
    // the comparison stays signed.
    for (int i = 0; i + 2 <= static_cast<int>(selectorLines.size()); ++i) {
        // The selector follows the order of the debts, which is also the order of the payback
        // list. A plan list may be ordered differently, so the index is translated before its rows
        // are fetched.
        const int at = newLoanOnly ? NewLoanIndex(*source) : paybackView ? i : planPositionOf(*source, i);
        const TTransactionsList* rows = rowsOf(*source, at);
        if (!rows)
            continue;
        rows->CopyTo(&report.Rows);
        const std::string description = newLoanOnly ? std::string(_("Consolidated Loan"))
                                                    : LineDescription(selectorLines[static_cast<std::size_t>(i) + 1]);
        // No row has the year -1, so the first row read opens a line and the pointer is set before
        // an amount is stored through it.
        int lines = 0, previousYear = -1;
        TMonthlyTransactionClass* line = nullptr;
        // Row 0 is left out, so its payment never reaches the table.
        for (int r = 1; r < rows->Count(); ++r) {
            const TTransactionClass& row = *(*rows)[r];
            const date_math::TCivilDate d = date_math::Decode(row.Date);
            // Relies on the rows being in date order: a year that came back after another would
            // open a second line for the same debt.
            if (d.Year != previousYear) {
                auto added = std::make_unique<TMonthlyTransactionClass>();
                added->Description = description;
                added->Date = row.Date;
                // The plain pointer outlives the move below, because the list takes over the
                // object without relocating it, even when the list itself grows.
                line = added.get();
                table.Items.push_back(std::move(added));
                lastLineDate = row.Date;
                previousYear = d.Year;
                ++lines;
            }
            line->Amounts[static_cast<std::size_t>(d.Month - 1)] = static_cast<double>(row.Payment);
        }
        // The new loan replaces the debts, so one pass is enough; going on would list the same
        // loan again for each selector line. It also needs no filler, having nothing to line up
        // with.
        if (newLoanOnly)
            break;
        // Brings a debt up to years + 1 lines. With a longest term of 30 months, years is 2, so a
        // debt paid within one calendar year gets 2 - 1 + 1 = 2 fillers, three lines in all. A
        // debt that already has that many lines gets none.
        for (int f = years - lines + 1; f > 0; --f) {
            auto filler = std::make_unique<TMonthlyTransactionClass>();
            filler->Description = description;
            // The date is stored back in lastLineDate, so each filler falls one year after the
            // line before it.
            filler->Date = lastLineDate = DateMath.NextDate(fcAnnually, lastLineDate);
            table.Items.push_back(std::move(filler));
        }
    }
    // Up to here the lines stand debt by debt; sorting brings the lines of different debts
    // together by date.
    table.SortByDate();
    return table;
}

// Answers names that do not depend on a record: captions, totals and the texts held by the report.
// The first match wins, so the order of the tests is part of the behaviour. An empty optional
// means the name is unknown here, which differs from a known name with blank text.
std::optional<Value> TbufDebtReduction::ReportAnswer(TDebtReport kind, std::string_view v,
                                                     const TDebtReportRequest& request,
                                                     const TReportDebtAdviser& report) const
{
    const bool P = kind == TDebtReport::PaymentSchedule, S = kind == TDebtReport::Summary;
    const bool TC = kind == TDebtReport::Schedule || kind == TDebtReport::Comprehensive;
    const bool C = kind == TDebtReport::Comprehensive;
    auto field = [&](const char* name) -> std::string { return report.Text(name); };
    auto two = [&](const char* caption, const char* value) { return field(caption) + "  " + field(value); };

    if (Is(v, "Prepared on") || Is(v, "Page Caption"))
        return Value{Is(v, "Page Caption") ? std::string(_("Page:")) : field("Prepared on")};
    // The summary uses the plain names for these two lines; the other reports ask for them with a
    // 1 at the end, further down.
    if (S && Is(v, "Prepared By"))
        return Value{two("Prepared By", "Prepared By Value")};
    if (S && Is(v, "Prepared For"))
        return Value{two("Prepared For", "Prepared For Value")};

    if (UsesHeader(kind)) {
        if (Is(v, "Debts"))
            return Value{request.WindowTitle};
        if (P && Is(v, "Schedule page"))
            return Value{std::string(request.ActivePage == TDebtReportRequest::kCurrentPaybackPage
                                         ? _("Payment Schedule (Current Payback)")
                                         : _("Payment Schedule (Debt Reduction)"))};
        if (P && Is(v, "BalanceCap"))
            return Value{std::string(_("Balance"))};
        // These captions come from the report's own texts, and "Schedule page" is looked up under
        // "Schedule". The view need not end in a null character, hence the temporary string, which
        // lives until the whole return expression has been evaluated.
        if (!P && (Is(v, "DateCap") || Is(v, "PaymentCap") || Is(v, "PrincipalCap") || Is(v, "IntCap") ||
                   Is(v, "BalanceCap") || Is(v, "Schedule") || Is(v, "Schedule page")))
            return Value{field(Is(v, "Schedule page") ? "Schedule" : std::string(v).c_str())};
        const std::pair<const char*, std::string> fixed[] = {
            {"Debt Details", _("Debt Details")},       {"Debt Description", _("Debt Description")},
            {"Current Payment", _("Current Payment")}, {"Minimum Payment", _("Minimum Payment")},
            {"Totals:", _("Totals:")},                 {"Pay-Off Priority", _("Pay-Off Priority")},
            {"Annual Total:", _("Annual Total:")},     {"Running Total:", _("Running Total:")},
        };
        for (const auto& [name, answer] : fixed)
            if (Is(v, name))
                return Value{answer};
        if (TC && Is(v, "Rate"))
            return Value{std::string(_("Rate"))};
        // The debts' due-day column of every report that lists the debts.
        if (Is(v, "Payment Day"))
            return Value{std::string(_("Payment Day"))};
        if (P) {
            if (Is(v, "Interest Rate")) {
                // Reuses the translated text that has a colon and removes every colon from it. The
                // blank that followed stays, so untranslated the heading is "Interest Rate ".
                std::string t = _("Interest Rate: ");
                t.erase(std::remove(t.begin(), t.end(), ':'), t.end());
                return Value{t};
            }
            if (Is(v, "Debt Description:"))
                return Value{std::string(_("Debt Description")) + ":"};
            // The heading names are the month keys plus "Cap": "JanCap" answers with the
            // translated "Jan".
            for (int m = 0; m < 12; ++m)
                if (Is(v, std::string(kMonthKeys[m]) + "Cap"))
                    return Value{std::string(_(kMonthKeys[m]))};
        }
        if (C && (Is(v, "Current Payback Schedule") || Is(v, "Debt Reduction Schedule")))
            return Value{std::string(Is(v, "Current Payback Schedule") ? _("Current Payback Schedule")
                                                                        : _("Debt Reduction Schedule"))};
        if (C && Is(v, "ReinvestmentSchedule"))
            return Value{std::string(_("Investment Schedule"))};
        if (Is(v, "Prepared By1"))
            return Value{two("Prepared By", "Prepared By Value")};
        if (Is(v, "Prepared For1"))
            return Value{two("Prepared For", "Prepared For Value")};
        // Comes after the fixed names so that a stored text cannot replace them. In the
        // comprehensive report it still comes before the summary block, so a text stored under a
        // summary name wins over the answer there.
        if (report.Has(v))
            return Value{report.Text(v)};
    }

    if (UsesSummary(kind)) {
        const std::pair<const char*, std::string> texts[] = {
            {"Debt Summary", _("Debt Summary")},
            {"No of Debts", _("Number of Debts:")},
            {"Start Month", _("Start Month:")},
            {"Plan", _("Debt Reduction Plan:")},
            {S ? "Balance" : "BalanceText", _("Total Balance of All Debts:")},
            {"Current Pmt", _("Total Current Payments for Month:")},
            {"Min Pmt", _("Total Minimum Payments for Month:")},
            {"Normal Payoff Summary", _("Normal Payoff Summary")},
            {"Accelerated Payoff Summary", _("Accelerated Payoff Summary")},
            {"Debt Free Date", _("Debt Free Date:")},
            {"Debt Free Date A", _("Debt Free Date:")},
            {"Months Required", _("Months Required:")},
            {"Months Required A", _("Months Required:")},
            {"Time Required", _("Time Required:")},
            {"Time Required A", _("Time Required:")},
            {"Yr", _("Years:")},
            {"Yr A", _("Years:")},
            {"mons", _("Months:")},
            {"mons A", _("Months:")},
        };
        for (const auto& [name, answer] : texts)
            if (Is(v, name))
                return Value{answer};
        if (Is(v, "No of Debts Value"))
            return Value{static_cast<long long>(DebtCount())};
        if (Is(v, "Start Month Value"))
            return Value{strStartDate};
        if (Is(v, "Plan Value"))
            return Value{MethodNameText};
        const std::pair<const char*, double> money[] = {{"Balance Value", static_cast<double>(TotalBalance)},
                                                        {"Current Pmt Value", static_cast<double>(TotalPayment)},
                                                        {"Min Pmt Value", TotalMinimumPayment}};
        for (const auto& [name, amount] : money)
            if (Is(v, name))
                return Value{text::format("%10.2m", {amount})};
        // Each figure exists twice: the plain name for the normal payoff and the name with " A"
        // for the plan. For a plan of 38 months, "Months Required A Value" gives 38, "Yr A Value"
        // 3 and "mons A Value" 2.
        for (const bool plan : {false, true}) {
            const int months = plan ? PlanLongestTerm : NormalLongestTerm;
            const std::string a = plan ? " A" : "";
            if (Is(v, "Debt Free Date" + a + " Value"))
                return Value{PeriodDateText(months)};
            if (Is(v, "Months Required" + a + " Value"))
                return Value{static_cast<long long>(months)};
            if (Is(v, "Yr" + a + " Value"))
                return Value{static_cast<long long>(months / 12)};
            if (Is(v, "mons" + a + " Value"))
                return Value{static_cast<long long>(months % 12)};
        }
        // Without reinvestment both names still get an answer, an empty text, so the line prints
        // blank and is not taken for an unknown name.
        const bool gain = ShowReinvestmentPage(request);
        if (Is(v, "ReinvestGain"))
            return Value{gain ? std::string(_("Investing the payments once the debts are paid off will result in a "
                                              "gain of:"))
                              : std::string()};
        if (Is(v, "ReinvestGainValue"))
            return Value{gain ? text::format("%10.2m", {ReinvestmentGainValue}) : std::string()};
    }
    return std::nullopt;
}

// Answers the fields of one schedule row. The name's ending picks the row list, the rest of the
// name picks the column, and a record past the end of that list gets no answer.
std::optional<Value> TbufDebtReduction::ScheduleRowAnswer(TDebtReport kind, std::string_view v, std::size_t record,
                                                          const TDebtReportRequest& request,
                                                          const TReportDebtAdviser& report) const
{
    if (kind != TDebtReport::Schedule && kind != TDebtReport::Comprehensive)
        return std::nullopt;
    const TTransactionsList* rows = &report.Rows;
    std::string name(v);
    auto endsWith = [&](const char* end) {
        const std::size_t n = std::char_traits<char>::length(end);
        // The name must be longer than the ending, so there is always something left to name a
        // column.
        return name.size() > n && Is(std::string_view(name).substr(name.size() - n), end);
    };
    if (kind == TDebtReport::Comprehensive && (endsWith("RS") || endsWith("IS"))) {
        // The list has to be chosen before the name is cut, since the test reads the ending.
        // "paymentRS" selects ReductionRows and then continues as "payment".
        rows = endsWith("RS") ? &report.ReductionRows : &report.InvestmentRows;
        name.resize(name.size() - 2);
    }
    if (record >= static_cast<std::size_t>(rows->Count()))
        return std::nullopt;
    const TTransactionClass& r = *(*rows)[static_cast<int>(record)];
    if (Is(name, "period"))
        return Value{static_cast<long long>(r.RowIndex)};
    if (Is(name, "name")) {
        if (kind == TDebtReport::Comprehensive || rows != &report.Rows)
            return Value{r.PmtNoYr};
        const bool payback = request.ActivePage == TDebtReportRequest::kCurrentPaybackPage;
        // On any other page there is no selected debt to name, so the field stays unanswered.
        if (!payback && request.ActivePage != TDebtReportRequest::kResultsPage)
            return std::nullopt;
        const int index = payback ? request.PaybackDebtIndex : request.ResultDebtIndex;
        const std::string& selector = payback ? request.PaybackSelectorText : request.ResultSelectorText;
        // With a single debt selected the row shows its letter, the text before the point: "B.
        // Store" gives "B". Without a point the smaller of the two lengths is the whole text, and
        // a point in first place still leaves one character. Index 0 or an empty selector falls
        // through to the payment number.
        if (index != 0 && !selector.empty())
            return Value{selector.substr(0, std::max<std::size_t>(1, std::min(selector.find('.'), selector.size())))};
        return Value{r.PmtNoYr};
    }
    if (Is(name, "TransDate"))
        return Value{DebtMonthYearText(r.Date)};
    const std::pair<const char*, long double> amounts[] = {
        {"payment", r.Payment}, {"principal", r.Principal}, {"Interest", r.InterestAccrued}, {"Balance", r.Balance}};
    for (const auto& [n, amount] : amounts)
        if (Is(name, n))
            return Value{text::format("%10.2m", {amount})};
    return std::nullopt;
}

// Answers the fields of one debt in the lists of debts. The summary has no such list, so it is
// turned away together with records past the end.
std::optional<Value> TbufDebtReduction::DebtAnswer(TDebtReport kind, std::string_view v, std::size_t record,
                                                   const TReportDebtAdviser& report) const
{
    if (kind == TDebtReport::Summary || record >= static_cast<std::size_t>(report.Debts.Count()))
        return std::nullopt;
    const TLoanClass& d = report.Debts[static_cast<int>(record)];
    const bool P = kind == TDebtReport::PaymentSchedule;
    if (Is(v, "DebtDes"))
        return Value{text::format("%-25s", {d.Description})};
    // The payment schedule prints the balance as a plain number, the other reports as money.
    if (Is(v, "DebtBal"))
        return Value{text::format(P ? "%16.2n" : "%16.2m", {d.Balance})};
    if (Is(v, "DebtInt"))  // a rate, never with a currency sign
        return Value{text::format("%10.4n", {d.Rate0()})};
    if (Is(v, "PmtDay"))
        return Value{static_cast<long long>(d.PmtDueDay)};
    if (Is(v, "CurrPmt"))
        return Value{text::format("%16.2m", {d.Payment0()})};
    if (Is(v, "MinPmt"))
        return Value{text::format("%16.2m", {d.MinimumPmt})};
    if (Is(v, "Priority"))
        return Value{static_cast<long long>(d.Priority)};
    return std::nullopt;
}

// Answers the fields of one line of the table made by BuildMonthlyPaymentTable. Records count from
// 0 in the order left by its date sort.
std::optional<Value> TbufDebtReduction::MonthTableAnswer(std::string_view v, std::size_t record,
                                                         const TMonthlyTransactionslist& table)
{
    if (record >= table.Items.size())
        return std::nullopt;
    const TMonthlyTransactionClass& line = *table.Items[record];
    if (Is(v, "name"))
        return Value{Trimmed(line.Description)};
    if (Is(v, "dTransDate"))
        return Value{DateValue{line.Date}};
    for (int m = 0; m < 12; ++m)
        if (Is(v, kMonthKeys[m])) {
            const double amount = line.Amounts[static_cast<std::size_t>(m)];
            // A month without a payment prints as two dashes, not as zero.
            return Value{amount != 0 ? text::format("%10.2n", {amount}) : std::string("--")};
        }
    return std::nullopt;
}

// Pairs each dataset with the name of the template band it feeds. Values are matched to field
// names by position, so a column added to one list must be added at the same place in the other.
std::vector<std::pair<platform::report::Dataset, std::string>> TbufDebtReduction::ReportDatasets(
    TDebtReport kind, const TReportDebtAdviser& report, const TMonthlyTransactionslist* table) const
{
    using platform::report::Dataset;
    auto schedule = [](const char* name, const TTransactionsList& rows) {
        std::vector<std::vector<Value>> values;
        values.reserve(static_cast<std::size_t>(rows.Count()));
        for (int i = 0; i < rows.Count(); ++i) {
            const TTransactionClass& r = *rows[i];
            values.push_back({DateValue{r.Date}, static_cast<double>(r.Payment), static_cast<double>(r.Principal),
                              static_cast<double>(r.InterestAccrued)});
        }
        return Dataset::fromRows(name, {"dTransDate", "fltPmt", "fltPrincipal", "fltInterest"}, std::move(values));
    };
    auto debts = [&](const char* name) {
        std::vector<std::vector<Value>> values;
        // The rate is divided by 100 here but not in DebtAnswer: a rate of 6.5 is 0.065 in the
        // dataset and prints there as 6.5000.
        for (const auto& d : report.Debts.Items)
            values.push_back({d->Description, d->Balance, d->Rate0() / 100, static_cast<long long>(d->PmtDueDay),
                              d->Payment0(), d->MinimumPmt, static_cast<long long>(d->Priority)});
        return Dataset::fromRows(name, {"Description", "Balance", "Interest", "PmtDay", "CurrPmt", "MinPmt", "Priority"},
                                 std::move(values));
    };
    std::vector<std::pair<Dataset, std::string>> sets;
    switch (kind) {
        case TDebtReport::Summary: break;
        case TDebtReport::Schedule:
            sets.emplace_back(schedule("sdsSchedule", report.Rows), "masterdata1");
            sets.emplace_back(debts("sdsScheduleMain"), "MasterData2");
            break;
        case TDebtReport::PaymentSchedule: {
            std::vector<std::vector<Value>> values;
            // Without a table the dataset is still added, with its fields and no rows, so the band
            // keeps its source.
            if (table)
                for (const auto& line : table->Items) {
                    std::vector<Value> row{DateValue{line->Date}, line->Description};
                    // The amounts follow the date and description in month order, matching the
                    // twelve keys appended to the field list below.
                    for (double a : line->Amounts)
                        row.emplace_back(a);
                    values.push_back(std::move(row));
                }
            std::vector<std::string> fields{"dTransDate", "Description"};
            fields.insert(fields.end(), std::begin(kMonthKeys), std::end(kMonthKeys));
            sets.emplace_back(Dataset::fromRows("sdsSchedule1", std::move(fields), std::move(values)), "masterdata1");
            sets.emplace_back(debts("sdsSchedulePS"), "masterdata2");
            break;
        }
        case TDebtReport::Comprehensive:
            sets.emplace_back(schedule("sdsSchedule", report.Rows), "masterdata1");
            sets.emplace_back(debts("sdsScheduleMain"), "masterdata2");
            sets.emplace_back(schedule("sdsScheduleRS", report.ReductionRows), "masterdata3");
            sets.emplace_back(schedule("sdsInvestSchedule", report.InvestmentRows), "masterdata4");
            break;
    }
    return sets;
}

// The normal payoff comes first and the plan second. Chart 1 compares the terms in months; any
// other number gives the total interest.
std::array<std::string, 2> TbufDebtReduction::ChartValues(int chart) const
{
    if (chart == 1)
        return {std::to_string(NormalLongestTerm), std::to_string(PlanLongestTerm)};
    return {text::formatFloat("#,###", NormalTotalInterest), text::formatFloat("#,###", PlanTotalInterest)};
}

std::vector<std::pair<std::string, bool>> TbufDebtReduction::PreviewVisibility(TDebtReport kind,
                                                                              const TDebtReportRequest& request,
                                                                              bool printPreparedFor)
{
    std::vector<const char*> memos;
    switch (kind) {
        // The summary returns before the footer is added, so no visibility is set for it at all.
        case TDebtReport::Summary: return {};
        case TDebtReport::Schedule: memos = {"memo1", "memo26", "memo158"}; break;
        case TDebtReport::PaymentSchedule: memos = {"memo60", "memo30", "memo158"}; break;
        case TDebtReport::Comprehensive: memos = {"memo1", "memo121", "memo26", "memo158"}; break;
    }
    std::vector<std::pair<std::string, bool>> shown;
    // The listed memos are shown or hidden together by the alternate colour setting, while the
    // footer depends only on printPreparedFor.
    for (const char* memo : memos)
        shown.emplace_back(memo, request.ShowAlternateColor);
    shown.emplace_back("PageFooter2", printPreparedFor);
    return shown;
}

bool TbufDebtReduction::ShowReinvestmentPage(const TDebtReportRequest& request)
{
    // Ticking the option is not enough: a rate of zero or less counts as no reinvestment.
    // ReportAnswer uses the same test for the gain line, so the page and that line appear
    // together.
    return request.ReinvestChecked && request.ReinvestRate > 0;
}
