// Display rows with yearly totals, the result texts, the clipboard text and the report header.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "calculators/advisers_personal/debts_buffer.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "core/restoring_guard.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/report_classes.h"

using debt_schedule::TDebtScheduleKind;
using debt_schedule::TScheduleClass;
using debt_schedule::TScheduleList;
namespace text = platform::text;

namespace {

// Hands the value on to DebtAmountText, so a row's amounts and the totals below it are rounded and
// grouped by one rule.
std::string Amount(long double v) { return DebtAmountText(v); }
std::string Money12(double v) { return text::format("%12.2m", {v}); }

// The debt letter of selector line `line` ("B. Store" gives "B", "AA. Boat" gives "AA").
std::string LetterOfLine(const std::vector<std::string>& lines, int line, int position)
{
    // A line number outside the list, or an empty line, falls back on DebtLetter(position), so the
    // caller gets a letter without checking the selector first.
    if (line < 0 || line >= static_cast<int>(lines.size()) || lines[static_cast<std::size_t>(line)].empty())
        return DebtLetter(position);
    const std::string& l = lines[static_cast<std::size_t>(line)];
    const std::size_t dot = l.find('.');
    // Takes what stands before the first dot; with no dot, or a dot in first place, the first
    // character alone stands for the debt, so "Store" gives "S".
    return dot == std::string::npos || dot == 0 ? l.substr(0, 1) : l.substr(0, dot);
}

// Adds rows up in long double and leaves the rounding to the moment a total becomes text, so cent
// rounding does not pile up over a long schedule.
struct Sums {
    long double payment = 0, principal = 0, interest = 0;
    void add(const TTransactionClass& r)
    {
        payment += r.Payment;
        principal += r.Principal;
        interest += r.InterestAccrued;
    }
};

// Turns a payoff row into the texts of one display line. The rate is held as a fraction and shown
// as a percent: 0.075 becomes 7.5 and is written with two decimals like the amounts.
TScheduleClass DisplayRow(const std::string& letter, const TTransactionClass& r)
{
    TScheduleClass s;
    s.DebtText = letter;
    s.NumberText = std::to_string(r.RowIndex);
    s.DateText = DebtMonthYearText(r.Date);
    s.PaymentText = Amount(r.Payment);
    s.PrincipalText = Amount(r.Principal);
    s.InterestText = Amount(r.InterestAccrued);
    s.BalanceText = Amount(r.Balance);
    s.RateText = Amount(r.AnnualRate * 100);
    return s;
}

// The "Y-T-D" and "Running" total rows of a year; the year-to-date sums start again.
void AppendYearTotals(TScheduleList& rows, int year, Sums& ytd, const Sums& running)
{
    // Builds one total row. Its name goes where a payment row has the debt letter and the year
    // where that row has its month; the balance and the rate are not filled in, as neither can be
    // summed.
    auto total = [&](const char* name, const Sums& s) {
        TScheduleClass t;
        t.DebtText = name;
        t.NumberText = _("Totals:");
        t.DateText = std::to_string(year);
        t.PaymentText = Amount(s.payment);
        t.PrincipalText = Amount(s.principal);
        t.InterestText = Amount(s.interest);
        rows.Items.push_back(std::move(t));
    };
    total(_("Y-T-D"), ytd);
    // ytd is the caller's own object, so clearing it here starts the next year. It has to follow
    // the "Y-T-D" row, which still needs the sums; the running sums are left as they are.
    ytd = Sums{};
    total(_("Running"), running);
}

}  // namespace

// Rounds to whole cents first and then builds the text from integers, using the separators in
// force. With a comma and a point, 1234.5 becomes 123450 cents, then the digits 1234 and the
// fraction 50, which gives "1,234.50".
std::string DebtAmountText(long double value)
{
    const text::FormatSettings& f = text::current();
    const long double scaled = value * 100;
    // Half away from zero; the nudge keeps a cent amount held as x.xx4999... on its own cent.
    const long long cents = std::llround(static_cast<double>(scaled + (scaled >= 0 ? 1e-7L : -1e-7L)));
    // The sign is taken off in unsigned arithmetic, because negating the smallest long long would
    // overflow as a signed number.
    const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    char whole[24];
    const std::size_t n = static_cast<std::size_t>(std::to_chars(whole, whole + sizeof whole, magnitude / 100).ptr - whole);
    std::string t;
    // Room for the digits, one separator for each three of them, the decimal separator, and three
    // more characters: a sign and two decimals.
    t.reserve(n + (n / 3) * f.thousandSeparator.size() + f.decimalSeparator.size() + 3);
    // The sign comes from the rounded cents and not from the value, so -0.001 rounds to 0 cents
    // and shows as "0.00" without a minus.
    if (cents < 0)
        t += '-';
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in where the digits still to come are a multiple of three: with four
        // digits that is before the second one, and the test on i keeps it from standing in front
        // of the number.
        if (i > 0 && (n - i) % 3 == 0)
            t += f.thousandSeparator;
        t += whole[i];
    }
    // Both decimals are written one by one, so 5 cents give "05" and not "5".
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    t += f.decimalSeparator;
    t += static_cast<char>('0' + fraction / 10);
    t += static_cast<char>('0' + fraction % 10);
    return t;
}

// Picks the debts as the chosen method pays them off. Extra payments replace the level payment and
// consolidation results by ExtraDebts, but a goal plan stays with GoalDebts. The result is null
// when another method is set and there are no extra payments.
const TLoansList* TbufDebtReduction::planList() const
{
    switch (Method) {
        case dmLevelPayment: return ExtraPayments ? &ExtraDebts : &LevelDebts;
        case dmConsolidation: return ExtraPayments ? &ExtraDebts : &ConsolidatedDebts;
        case dmMeetGoal: return &GoalDebts;
        default: return ExtraPayments ? &ExtraDebts : nullptr;
    }
}

// The index is the debt's place among the entered ones. It fits Debts directly, but a plan's list
// may be ordered otherwise, so there it goes through planPositionOf first. A null result tells
// FillDebtSchedule that there is nothing to show.
const TTransactionsList* TbufDebtReduction::scheduleRowsFor(TDebtScheduleKind kind, int index) const
{
    if (kind == debt_schedule::dskCurrentPayback)
        return rowsOf(Debts, index);
    if (kind != debt_schedule::dskPlanResult)
        return nullptr;
    const TLoansList* plan = planList();
    if (!plan)
        return nullptr;
    return rowsOf(*plan, planPositionOf(*plan, index));
}

const TLoansList* TbufDebtReduction::allDebtsList(TDebtScheduleKind kind) const
{
    if (kind == debt_schedule::dskCurrentPayback)
        return &Debts;
    if (kind != debt_schedule::dskPlanResult)
        return nullptr;
    if (Method == dmLevelPayment && !ExtraPayments)
        return &LevelDebts;
    // Tested ahead of the extra payments, so that a goal plan is read from GoalDebts even when
    // ExtraPayments is set, which is the same choice as in planList.
    if (Method == dmMeetGoal)
        return &GoalDebts;
    if (ExtraPayments)
        return &ExtraDebts;
    // All of a consolidation's debts: the new loan beside the debts it left out.
    if (Method == dmConsolidation)
        return &ConsolidatedDebts;
    return nullptr;
}

std::vector<int> TbufDebtReduction::enteredPositions(const TLoansList& list) const
{
    // A plan's list may be ordered otherwise than the entered debts (and a consolidation drops some): each
    // of its debts is found among the entered ones by its name (and its priority where names repeat); the
    // new loan has no place there (-1).
    std::vector<int> positions;
    // An entered debt found once is not offered again, so two debts with the same name get two
    // different places.
    std::vector<bool> taken(static_cast<std::size_t>(Debts.Count()), false);
    for (int d = 0; d < list.Count(); ++d) {
        const TLoanClass& debt = list[d];
        int entered = -1;
        // The new loans are recognized by address and not by name, so a debt the user happens to
        // name alike is still looked up. The list passed in must therefore hold the very objects
        // these pointers refer to.
        if (&debt != consolidatedLoan_ && &debt != extraNewLoan_) {
            // The first pass asks for name and priority, the second for the name alone. With
            // "Store" entered at priorities 1 and 2, a plan's "Store" of priority 2 finds the
            // second one at once, although the first has the same name.
            for (int pass = 0; pass < 2 && entered < 0; ++pass)
                for (int j = 0; j < Debts.Count(); ++j)
                    if (!taken[static_cast<std::size_t>(j)] && Debts[j].Description == debt.Description &&
                        (pass == 1 || Debts[j].Priority == debt.Priority)) {
                        entered = j;
                        break;
                    }
            // A debt whose name is not found takes the place it has in the plan's list, or -1 when
            // that lies beyond the entered debts.
            if (entered < 0)
                entered = d < Debts.Count() ? d : -1;
            if (entered >= 0)
                taken[static_cast<std::size_t>(entered)] = true;
        }
        positions.push_back(entered);
    }
    return positions;
}

std::string TbufDebtReduction::letterOf(const std::vector<std::string>& selectorLines, int entered) const
{
    return entered < 0 ? std::string(_("New")) : LetterOfLine(selectorLines, entered + 1, entered);
}

// The letters come in the order of the list, so letters[d] belongs to list[d];
// FillAllDebtsSchedule indexes them that way.
std::vector<std::string> TbufDebtReduction::lettersOf(const TLoansList& list,
                                                      const std::vector<std::string>& selectorLines) const
{
    std::vector<std::string> letters;
    for (int entered : enteredPositions(list))
        letters.push_back(letterOf(selectorLines, entered));
    return letters;
}

// The way back from enteredPositions: from an entered place to the place in the plan. When the
// plan's places are 2, 0, 1, the debt entered at 0 is found at position 1.
int TbufDebtReduction::planPositionOf(const TLoansList& plan, int index) const
{
    const std::vector<int> positions = enteredPositions(plan);
    for (std::size_t d = 0; d < positions.size(); ++d)
        if (positions[d] == index)
            return static_cast<int>(d);
    // A debt a consolidation took in is paid by the new loan.
    return Method == dmConsolidation ? NewLoanIndex(plan) : -1;
}

// Writes to the current payback's texts or to the plan's, so filling one schedule leaves the
// other's results in place for comparison. The rate must come in as a percent already.
void TbufDebtReduction::writeResultTexts(TDebtScheduleKind kind, long double ratePercent, int periods,
                                         double payment, double principal, double interest)
{
    TDebtResultTexts& t = kind == debt_schedule::dskCurrentPayback ? Data.CurrentResults : Data.PlanResults;
    t.Rate = text::format("%0.4n", {ratePercent}) + "%";
    t.Periods = text::format("%d", {periods});
    t.Payment = Money12(payment);
    t.Principal = Money12(principal);
    t.Interest = Money12(interest);
}

// A comprehensive report carries two schedules. The plan's rows go to ReductionRows while
// CurrentPaybackOnly is off; in the other cases Rows takes them. PrepareReportSchedules switches
// that flag between its two fills.
TTransactionsList& TbufDebtReduction::reportRows(TReportDebtAdviser& report) const
{
    return ComprehensiveReport && !CurrentPaybackOnly ? report.ReductionRows : report.Rows;
}

void TbufDebtReduction::handOverRows(const TTransactionsList* rows, TScheduleList* destination,
                                     TReportDebtAdviser& report) const
{
    // Null means the caller has already put the report's rows in place, as FillAllDebtsSchedule
    // does; copying here would replace them.
    if (rows)
        rows->CopyTo(&reportRows(report));
    InvestmentRows.CopyTo(&report.InvestmentRows);
    Debts.CopyTo(&report.Debts);
    ScheduleRows.CopyTo(destination);
}

// Shows the payoff of a single debt, with total rows after each December and at the end, then sets
// the result texts and passes the rows on to the window and the report.
void TbufDebtReduction::FillDebtSchedule(int index, TDebtScheduleKind kind, TScheduleList* destination,
                                         TReportDebtAdviser& report, const std::vector<std::string>& selectorLines)
{
    const TTransactionsList* found = scheduleRowsFor(kind, index);
    // Leaving here keeps the earlier schedule, the result texts, the destination and the report as
    // they were.
    if (!found)
        return;
    TTransactionsList& rows = const_cast<TTransactionsList&>(*found);  // the buffer's own payoff rows
    ScheduleRows.Clear();
    ScheduleRows.Items.reserve(static_cast<std::size_t>(rows.Count()) * 13 / 12 + 2);
    const TLoansList* plan = kind == debt_schedule::dskPlanResult ? planList() : nullptr;
    // Tells whether this debt is paid through the new loan, whose rows are then shown as "New".
    // The test for >= 0 is needed because a debt missing from the plan and a plan without a new
    // loan both give -1 and would pass as equal.
    const bool newLoan = plan && planPositionOf(*plan, index) == NewLoanIndex(*plan) && NewLoanIndex(*plan) >= 0;
    const std::string letter = newLoan ? letterOf(selectorLines, -1) : LetterOfLine(selectorLines, index + 1, index);
    Sums ytd, running;
    int year = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        TTransactionClass& r = *rows[i];
        ScheduleRows.Items.push_back(DisplayRow(letter, r));
        // The letter is written into the buffer's own row as well, because handOverRows copies
        // these rows to the report afterwards.
        r.PmtNoYr = letter;
        ytd.add(r);
        running.add(r);
        const date_math::TCivilDate d = date_math::Decode(r.Date);
        year = d.Year;
        // December closes the year. A year without payments gets no totals, so a schedule that
        // opens in December with an unpaid row does not start with two total rows.
        if (d.Month == 12 && ytd.payment != 0)
            AppendYearTotals(ScheduleRows, year, ytd, running);
    }
    // Closes a year that ends before December. When the last row was a December one the sums have
    // just been cleared, so the totals do not appear twice.
    if (ytd.payment != 0)
        AppendYearTotals(ScheduleRows, year, ytd, running);
    const TTransactionClass& last = *rows.Last();
    writeResultTexts(kind, last.AnnualRate * 100, last.RowIndex, static_cast<double>(running.payment),
                     static_cast<double>(running.principal), static_cast<double>(running.interest));
    handOverRows(&rows, destination, report);
}

// Shows the debts together, period by period: the first payment of each debt, then the second of
// each, and so on up to the longest term.
void TbufDebtReduction::FillAllDebtsSchedule(TDebtScheduleKind kind, const std::vector<std::string>& selectorLines,
                                             TScheduleList* destination, TReportDebtAdviser& report)
{
    // Without a list the period count is 0, so the loop that reads the list is not entered; the
    // window's rows and the report's rows are still cleared, and the results show zeros.
    const TLoansList* list = allDebtsList(kind);
    const int periods = list ? list->LongestTerm() : 0;
    ScheduleRows.Clear();
    Sums ytd, running;
    int previousMonth = 0, year = 0;
    // The report's rows: the debts' own rows, period by period.
    TTransactionsList& combined = reportRows(report);
    combined.Clear();
    const std::vector<std::string> letters = list ? lettersOf(*list, selectorLines) : std::vector<std::string>{};
    for (int p = 1; p <= periods; ++p) {
        for (int d = 0; d < list->Count(); ++d) {
            TTransactionsList& rows = *(*list)[d].PayoffRows;
            // A debt with no row for this period is paid off already, while the others go on.
            // Periods count from 1, so row 0 of a debt is not shown.
            if (rows.Count() <= p)
                continue;
            TTransactionClass& r = *rows[p];
            const date_math::TCivilDate date = date_math::Decode(r.Date);
            // Several debts can have a row in the same December, so the year is closed by the
            // first row after it and not by the December row itself. A January 2025 row that
            // follows December 2024 writes the totals for 2024.
            if (date.Month != 12 && previousMonth == 12)
                AppendYearTotals(ScheduleRows, date.Year - 1, ytd, running);
            ytd.add(r);
            running.add(r);
            const std::string& letter = letters[static_cast<std::size_t>(d)];
            ScheduleRows.Items.push_back(DisplayRow(letter, r));
            // The letter has to be set before the next line, which builds the report's row from
            // this one.
            r.PmtNoYr = letter;
            combined.Add(std::make_unique<TTransactionClass>(&r));
            // Overwritten with each row, so it ends as the month of the last payment shown.
            if (kind == debt_schedule::dskCurrentPayback)
                LastPeriodText = ScheduleRows.Items.back().DateText;
            previousMonth = date.Month;
            year = date.Year;
        }
    }
    if (ytd.payment > 0)
        AppendYearTotals(ScheduleRows, year, ytd, running);
    // Debts with different rates have no common one, so 0 stands in the rate's place. The number
    // of periods is the longest term stored in the buffer, not a count of the rows.
    writeResultTexts(kind, 0, kind == debt_schedule::dskCurrentPayback ? NormalLongestTerm : PlanLongestTerm,
                     static_cast<double>(running.payment), static_cast<double>(running.principal),
                     static_cast<double>(running.interest));
    handOverRows(nullptr, destination, report);
}

// Writes the schedule filled last as lines separated by tabs, so one of the Fill methods has to
// run before it. The total rows come along in their places, and the rate column is left out.
std::string TbufDebtReduction::CopyToClipboard() const
{
    std::string t = Title + "\r\n\r\n";
    t += CurrentPaybackOnly ? _("Current Payback Schedule") : _("Debt Reduction Schedule");
    t += "\r\n\r\n";
    t += text::format("%-5s\t%5s\t%7s\t%10s\t%15s\t%15s\t%15s\r\n",
                      {_("Debts"), "#", _("MM/YYYY"), _("Payment"), _("Principal"), _("Interest"), _("Balance")});
    for (const TScheduleClass& r : ScheduleRows.Items)
        t += text::format("%-5s\t%5s\t%7s\t%15s\t%15s\t%15s\t%15s\r\n",
                          {r.DebtText, r.NumberText, r.DateText, r.PaymentText, r.PrincipalText, r.InterestText,
                           r.BalanceText});
    return t;
}

// Keeps the name in MethodNameText as well as returning it; a method other than these three leaves
// the stored text as it was.
std::string TbufDebtReduction::MethodName()
{
    switch (Method) {
        case dmLevelPayment: MethodNameText = _("Level Payment"); break;
        case dmMeetGoal: MethodNameText = _("Goal"); break;
        case dmConsolidation: MethodNameText = _("Consolidation"); break;
        default: break;
    }
    return MethodNameText;
}

// Steps forward from the balance date one month at a time. An n of 0 or less gives the month of
// the balance date itself.
std::string TbufDebtReduction::PeriodDateText(int n) const
{
    TDateTime date = BalanceDate;
    for (int i = 0; i < n; ++i)
        date = DateMath.NextDate(fcMonthly, date);
    return DebtMonthYearText(date);
}

void TbufDebtReduction::FillReportHeader(TReportDebtAdviser& report, TDateTime today)
{
    FillPageTexts(report, today);
    const std::pair<const char*, std::string> captions[] = {
        {"PeriodCap", _("#/Yr")},
        {"DateCap", _("Date")},
        {"PaymentCap", _("Payment")},
        {"PrincipalCap", _("Principal")},
        {"IntCap", _("Interest")},
        {"BalanceCap", _("Balance")},
        {"rateofreturnoninvestmentsValue", text::format("%6.2n%s", {Data.Stored.Reinvest, "%"})},
        {"rateofreturnoninvestments", _("Estimated rate of return on investments:")},
        {"PrioritySettings", _("Debt Reduction &Priority?:")},
        {"PrioritySettingsValue",
         PriorityPayOffMthd < DebtPriorityNames().size() ? DebtPriorityNames()[PriorityPayOffMthd] : std::string()},
        {"DebtReductionMthd", std::string(_("Debt Reduction Method")) + ":"},
        {"DebtReductionMthdValue", MethodName()},
        {"Schedule", report.Flag("CurrentPayback") ? _("Current Payback Schedule") : _("Debt Reduction Result")},
    };
    for (const auto& [variable, value] : captions)
        report.Text(variable) = value;
    // The caption is the one used on screen, with an accelerator mark and a question mark. Both
    // are cut out in place, so "Debt Reduction &Priority?:" is printed as "Debt Reduction
    // Priority:".
    std::string& priority = report.Text("PrioritySettings");
    for (char mark : {'&', '?'})
        if (const auto at = priority.find(mark); at != std::string::npos)
            priority.erase(at, 1);
    FillPreparedFor(report, AccountInfo(), PrintPreparedFor);
}

// Fills the two schedules of a comprehensive report, the current payback first and the plan
// second. The buffer's own ScheduleRows is left holding the plan's rows.
void TbufDebtReduction::PrepareReportSchedules(TReportDebtAdviser& report,
                                               const std::vector<std::string>& selectorLines)
{
    TRestoringGuard<bool> comprehensive(ComprehensiveReport, true);
    TRestoringGuard<bool> paybackOnly(CurrentPaybackOnly, true);
    // Both fills need a destination, but the report takes its rows through reportRows, so this
    // list is dropped at the end.
    TScheduleList rows;
    FillAllDebtsSchedule(debt_schedule::dskCurrentPayback, selectorLines, &rows, report);
    // From here reportRows answers with ReductionRows. With the flag still on, the second fill
    // would clear the payback rows that the first one has just written.
    CurrentPaybackOnly = false;
    FillAllDebtsSchedule(debt_schedule::dskPlanResult, selectorLines, &rows, report);
}
