// The budget's clipboard text and its three printed reports, as page descriptions.
#include <algorithm>
#include <cmath>

#include "calculators/budget/budget_buffer.h"
#include "core/common_types.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"

using platform::print::PageDocument;
using platform::print::PageSetup;
using platform::print::PageWriter;
using platform::text::format;

namespace {

// Turns the budget's months into clipboard text and into page documents for the monthly report,
// the cash flows and the income and expense summary. Constant tables pair the left and right cells
// of a row, and a PageWriter puts them at fixed positions. The reports take their months from
// FirstMonth and LastMonth, counted from 0, and the monthly one also reads ReportRange, ReportKind
// and PrintTitlePage, so these must be set beforehand. ReportSide tells headings and footers which
// kind is being laid out and changes while the monthly report is written.
const char* const kCrLf = "\r\n";

// The clipboard's rows: each expense line beside another, the last beside the total.
constexpr std::array<std::pair<int, int>, 15> kClipboardPairs = {{
    {blMortRentPmt, blGroceries}, {blPropTaxes, blRestaurants}, {blHouseIns, blClothes},
    {blUtilities, blVacations}, {blTele, blClubs}, {blHouseMaintenance, blEntertainment},
    {blFurniture, blEntertaining}, {blCarPmts, blEducation}, {blGas, blBabysitting},
    {blCarInsLicense, blLifeIns}, {blCarRepairs, blLoanPmts}, {blOtherTrans, blCharity},
    {blHealthIns, blVises}, {blMeds, blMisc}, {blDocDentistFees, blInvestments}}};

// One cell of a month page: a line, a group total, the total expenses or nothing.
struct Cell {
    enum Kind { None, Line, Total, Expenses } kind = None;
    int index = 0;  // the line, or the group
};
constexpr Cell L(int line) { return {Cell::Line, line}; }
constexpr Cell G(int group) { return {Cell::Total, group}; }
// An empty cell: put draws nothing for it, which leaves that side of the row blank.
constexpr Cell N{};

// The two columns run down independently, each group closing with its total in its own column. Row
// 4 sets Utilities beside the food total, and row 8 sets the shelter total beside Entertainment.
constexpr std::array<std::pair<Cell, Cell>, 22> kMonthRows = {{
    {L(blMortRentPmt), L(blGroceries)}, {L(blPropTaxes), L(blRestaurants)}, {L(blHouseIns), L(blClothes)},
    {L(blUtilities), G(bgFood)}, {L(blTele), N}, {L(blHouseMaintenance), L(blVacations)},
    {L(blFurniture), L(blClubs)}, {G(bgShelter), L(blEntertainment)}, {N, L(blEntertaining)},
    {L(blCarPmts), L(blEducation)}, {L(blGas), L(blBabysitting)}, {L(blCarInsLicense), G(bgRecreation)},
    {L(blCarRepairs), N}, {L(blOtherTrans), L(blLifeIns)}, {G(bgTransport), L(blLoanPmts)}, {N, L(blCharity)},
    {L(blHealthIns), L(blVises)}, {L(blMeds), L(blMisc)}, {L(blDocDentistFees), L(blInvestments)},
    {L(blPersonalGroom), G(bgOther)}, {G(bgHealth), N}, {N, {Cell::Expenses, 0}}}};

// The caption position is a left edge; amount and percent are right edges, so that figures of
// different length line up.
struct Columns {
    double caption, amount, percent;
};
constexpr Columns kLeft{0.5, 3.5, 4.1}, kRight{4.3, 7.2, 7.8};

const platform::print::MonospaceMetrics& standIn()
{
    static const platform::print::MonospaceMetrics metrics;
    return metrics;
}
const platform::print::TextMetrics& metricsOf(const TBudgetPrintSettings& p)
{
    return p.Metrics ? *p.Metrics : standIn();
}

std::string trimmed(const std::string& s)
{
    // Text of blanks and tabs alone returns early, so the last search below always finds a
    // character. For two blanks, \"ab\" and a blank, b is 2 and the last hit 3, which gives a
    // length of 2.
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// "First I. Last", the initial and last name only when given.
std::string preparedForName(const TAccountInfo& a)
{
    // The blank after the first name stays when nothing follows it; the title page trims it off.
    std::string name = a.FName + " ";
    if (!trimmed(a.Initial).empty())
        name += a.Initial + ". ";
    if (!trimmed(a.LName).empty())
        name += a.LName;
    return name;
}

std::string percentText(long double amount, long double divisor)
{
    // A zero divisor gives 0.0% instead of a division by zero, and a result that is not finite is
    // shown as 0.0% too. An amount of 50 against 200 gives 25.0%.
    const long double value = divisor == 0 ? 0.0L : amount / divisor * 100;
    return format("%3.1f%s", {std::isfinite(value) ? value : 0.0L, "%"});
}

void checkMonths(int first, int last)
{
    // Each end is checked on its own; a first month after the last is let through, as PrintBudget
    // runs over the year end.
    if (first < 0 || first > 11 || last < 0 || last > 11)
        RaiseRangeError();
}

}  // namespace

// Builds and returns the text, projected before actual for each month. With all set, m is ignored;
// otherwise both loop bounds are m and the loop runs once.
std::string TbufBudget::CopyToClipboard(bool all, int m) const
{
    if (!all)
        Month(false, m);  // refuses a month outside the year
    std::string text;
    // Caption and amount are padded to fixed widths, so the rows line up in a fixed-pitch font;
    // the tab put between two cells also separates them when pasted into a table.
    auto cell = [&](int line, const TBudgetData& rec) {
        return format("%-28s %16.2m", {BudgetPrintCaption(line, transfer_.Captions[line]), rec.Amounts[line]});
    };
    auto block = [&](const TBudgetData& rec) {
        text += _("Expenses");
        text += "\r\n\r\n";
        for (const auto& [left, right] : kClipboardPairs)
            text += cell(left, rec) + "\t" + cell(right, rec) + kCrLf;
        // The total is a stored text, already formatted, hence %16s here. Nothing in this function
        // adds up, so a month must have been totalled before it is copied.
        text += cell(blPersonalGroom, rec) + "\t" +
                format("%-28s %16s", {transfer_.TotalExpensesCaption, rec.Texts[bxTotalMonExp]}) + kCrLf;
        text += "\r\n\r\n";
        text += _("Income");
        text += "\r\n\r\n";
        // Relies on the income lines having consecutive numbers from blSaleries to blLoanAdvances.
        for (int line = blSaleries; line <= blLoanAdvances; ++line)
            text += format("%-35s %16.2m", {BudgetPrintCaption(line, transfer_.Captions[line]), rec.Amounts[line]}) +
                    kCrLf;
        text += format("%-35s %16s", {transfer_.TotalIncomeCaption, rec.Texts[bxTotalMonInc]}) + "\r\n\r\n";
        text += format("%-35s %16s", {transfer_.SurplusCaption, rec.Texts[bxSurplusDeficit]});
    };
    for (int i = all ? 0 : m; i <= (all ? kMonths - 1 : m); ++i) {
        const std::string& name = NameOf(MonthLongNames, i);
        text += "\r\n\r\n";
        text += _("Projected Budget For ") + name + "\r\n\r\n";
        block(Month(false, i));
        text += _("Actual Budget For ") + name + "\r\n\r\n";
        block(Month(true, i));
    }
    return text;
}

// ---- The monthly report ----

void TbufBudget::pageFooter(PageWriter& w, const TBudgetPrintSettings& print) const
{
    // The footer stands in the page's bottom margin, below the last line of the page's body.
    w.setY(w.pageHeight() - w.document().setup.bottom + 1.0 / w.document().setup.lpi);
    // ReportSide chooses the note, so it must already name the kind of the page being opened.
    w.left(ReportSide == 1 ? _("*Actual expense percentages are a percent of the projected budgeted expense.")
                           : _("*Projected expense percentages are a percent of the projected total income for the "
                               "month."),
           0.3);
    w.newLine(2);
    w.left(_("Prepared For:") + std::string(" ") + preparedForName(AccountInfo()), 0.3);
    w.right(_("Prepared By:") + std::string(" ") + print.Preparer, 7.9);
}

// Opens a page and leaves the position where monthPage starts. The footer is written first, then
// home brings the position back to the top for the heading. newPage is false only for a report
// without a title page, whose first month goes on the page the writer starts with.
void TbufBudget::pageHeader(PageWriter& w, bool newPage, const TBudgetPrintSettings& print) const
{
    if (newPage)
        w.newPage();
    w.newLine(2);
    if (PrintTitlePage)
        pageFooter(w, print);
    w.home();
    w.newLine();
    w.bold(true);
    w.font(w.currentFont().name, 12);
    w.underline(true);
    w.centre(_("Budget Calculator"), 4.25);
    w.underline(false);
    // Only the typeface is carried over from the caller's settings; the month below prints at size
    // 10.
    w.font(w.currentFont().name, 10);
    w.left(_("Prepared On:") + std::string(" ") + print.Today, 0.3);
    w.right(_("Page ") + format(" %d", {w.page()}), 7.9);
    w.bold(false);
    w.newLine(3);
}

void TbufBudget::titlePage(PageWriter& w, const TBudgetPrintSettings& print) const
{
    const TAccountInfo& a = AccountInfo();
    w.home();
    w.newLine(3);
    w.font(w.currentFont().name, 12);
    w.bold(true);
    w.underline(true);
    w.centre(_("Budget Calculator"), 4.25);
    w.newLine(2);
    w.underline(false);
    w.font(w.currentFont().name, 10);
    w.bold(false);
    w.newLine(3);
    // The address rows start at the middle of the page, whatever height the heading took.
    w.setY(w.pageHeight() / 2);
    auto row = [&](const std::string& label, const std::string& value) {
        // Each row is one padded string of 27 + 1 + 25 = 53 characters, so centring keeps labels
        // and values in line in a fixed-pitch font. A longer value widens its row and shifts it.
        w.centre(format("%-27s %25s", {label, value}), w.pageWidth() / 2);
        w.newLine();
    };
    auto given = [](const std::string& s) { return !trimmed(s).empty(); };
    row(_("Prepared For:"), trimmed(preparedForName(a)));
    if (given(a.Business))
        row(_("Business:"), a.Business);
    if (given(a.Adrs1))
        row(_("Address:"), a.Adrs1);
    if (given(a.Adrs2))
        row(" ", a.Adrs2);
    const std::string city = trimmed(a.City), state = trimmed(a.State);
    // The comma appears only when both parts are given. This row has no test of its own, so with
    // neither part it prints as an empty line.
    row(" ", city.empty() ? state : state.empty() ? city : city + ", " + state);
    if (given(a.Zip))
        row(" ", a.Zip);
    if (given(a.Country))
        row(" ", a.Country);
    // The label text carries a '&' shortcut mark, which is taken out for paper.
    if (PhoneTextPresent(trimmed(a.Phone1)))
        row(DeleteChar('&', _("P&hone 1:")), a.Phone1);
    if (PhoneTextPresent(trimmed(a.Phone2)))
        row(_("Phone 2:"), a.Phone2);
    if (given(a.Extn))
        row(DeleteChar('&', _("E&xt:")), a.Extn);
    w.newLine(2);
    row(_("Prepared By:"), print.Preparer);
}

void TbufBudget::monthPage(PageWriter& w, int m, const TBudgetData& rec, const TBudgetData* compare) const
{
    // A projected page shows each amount against the month's income, an actual page against its projection.
    auto percent = [&](int field) {
        // The field may be a line or a total, as both are kept in Amounts. On a projected page 900
        // against an income of 3000 gives 30.0%; on an actual page 990 against a projected 900
        // gives 110.0%.
        return percentText(rec.Amounts[field], compare ? compare->Amounts[field] : rec.Amounts[btIncomeTotal]);
    };
    w.bold(true);
    w.underline(true);
    // The heading takes its kind from ReportSide, not from rec, so the caller has to keep the two
    // in step.
    w.left(NameOf(ProjectedActualNames, ReportSide) + _(" Budget for the Month of ") + NameOf(MonthLongNames, m), 0.5);
    w.underline(false);
    w.bold(false);
    w.newLine(2);
    w.bold(true);
    w.left(_("Expenses"), 0.5);
    w.right(_("Amount"), kLeft.amount);
    w.right(_("Pct.*"), kLeft.percent);
    w.right(_("Amount"), kRight.amount);
    w.right(_("Pct.*"), kRight.percent);
    w.bold(false);
    w.newLine(2);
    auto put = [&](const Cell& c, const Columns& col) {
        switch (c.kind) {
        case Cell::None: return;
        case Cell::Line:
            w.left(BudgetPrintCaption(c.index, transfer_.Captions[c.index]), col.caption);
            w.right(format("%m", {rec.Amounts[c.index]}), col.amount);
            w.right(percent(c.index), col.percent);
            return;
        case Cell::Total: {
            const TBudgetGroupInfo& g = BudgetGroups()[static_cast<std::size_t>(c.index)];
            w.italic(true);
            w.left(_(g.TotalCaption), col.caption);
            w.right(format("%m", {rec.Amounts[g.Total]}), col.amount);
            w.right(percent(g.Total), col.percent);
            w.italic(false);
            return;
        }
        // Total expenses stand without a percentage and come from the stored text of the month.
        case Cell::Expenses:
            w.italic(true);
            w.left(transfer_.TotalExpensesCaption, col.caption);
            w.right(rec.Texts[bxTotalMonExp], col.amount);
            w.italic(false);
            return;
        }
    };
    // Both cells go on the same line; only newLine moves down, so a blank cell still keeps its
    // place.
    for (const auto& [left, right] : kMonthRows) {
        put(left, kLeft);
        put(right, kRight);
        w.newLine();
    }
    w.newLine();
    w.bold(true);
    w.left(_("Income"), 0.5);
    w.bold(false);
    w.newLine(2);
    for (int line = blSaleries; line <= blLoanAdvances; ++line) {
        put(L(line), kLeft);
        w.newLine();
    }
    w.italic(true);
    w.left(transfer_.TotalIncomeCaption, 0.5);
    w.right(rec.Texts[bxTotalMonInc], kLeft.amount);
    w.newLine(2);
    w.bold(true);
    w.left(transfer_.SurplusCaption, 0.5);
    w.right(rec.Texts[bxSurplusDeficit], kLeft.percent);
    w.newLine(2);
    // Styles stay in force in the writer, so they are switched off here before the next page is
    // written.
    w.bold(false);
    w.italic(false);
}

PageDocument TbufBudget::PrintBudget(const TBudgetPrintSettings& print)
{
    // Any other ReportRange keeps the months the caller has set. The months chosen here stay in
    // the members, which the cash flows and the summary read as well.
    if (ReportRange == 0)
        FirstMonth = LastMonth = CurrentMonth;
    else if (ReportRange == 2) {
        FirstMonth = 0;
        LastMonth = 11;
    }
    // Needed before the loop below, which ends only when m equals LastMonth: m stays within 0 to
    // 11, so a last month outside that would never be reached.
    checkMonths(FirstMonth, LastMonth);
    PageSetup setup;
    setup.bottom = 1.0;
    setup.left = 0.5;
    setup.right = 0.5;
    setup.top = 0.0;
    setup.lpi = 6;
    PageWriter w(setup, metricsOf(print));
    // The report lays out its own pages: one month and kind a page.
    w.autoBreak(false);
    w.font(print.FontName, print.FontSize);
    const bool projected = ReportKind == 1 || ReportKind == 2, actual = ReportKind == 0 || ReportKind == 2;
    // Set before the first header, whose footer reads it. When both kinds are printed, the
    // projected page comes first.
    ReportSide = projected ? 0 : 1;
    if (PrintTitlePage) {
        titlePage(w, print);
        pageHeader(w, true, print);
    } else {
        pageHeader(w, false, print);
    }
    // The step wraps at the year end: first month 10 and last month 1 gives 10, 11, 0, 1.
    for (int m = FirstMonth;; m = (m + 1) % kMonths) {
        const bool lastMonth = m == LastMonth;
        if (projected) {
            ReportSide = 0;
            monthPage(w, m, Month(false, m), nullptr);
            // Switched before the next page is opened, because pageHeader writes the footer note
            // of the new page, not of the one just finished.
            if (actual)
                ReportSide = 1;
            // With both kinds the actual page of the same month always follows, even for the last
            // month; otherwise the last month opens no further page.
            if (!lastMonth || ReportKind == 2)
                pageHeader(w, true, print);
        }
        if (actual) {
            ReportSide = 1;
            monthPage(w, m, Month(true, m), &Month(false, m));
            // The next page is the projected one of the following month, so its footer needs that
            // side again.
            if (projected)
                ReportSide = 0;
            if (!lastMonth)
                pageHeader(w, true, print);
        }
        if (lastMonth)
            break;
    }
    return w.document();
}

// ---- Cash flows and the summary ----

namespace {

// Sets the fixed font and the page number line shared by the two reports below. With titleFirst
// false the title is left to the caller, who puts it under the page number.
void reportTop(PageWriter& w, const std::string& title, bool titleFirst)
{
    w.home();
    w.newLine(2);
    w.font("Courier New", 10);
    if (titleFirst) {
        w.bold(true);
        w.centre(title, w.pageWidth() / 2);
        w.bold(false);
        w.newLine(2);
    }
    w.right(_("Page ") + format(": %d", {w.page()}), 8.0);
    w.newLine(2);
}

}  // namespace

PageDocument TbufBudget::PrintCashFlows(bool actual, const TBudgetPrintSettings& print)
{
    checkMonths(FirstMonth, LastMonth);
    ReportSide = actual ? 1 : 0;
    PageWriter w(PageSetup{}, metricsOf(print));
    // The balance starts from the initial cash and carries from month to month: 500 with
    // differences of 200 and -50 shows 700, then 650.
    long double balance = InitialCashOnHand;
    reportTop(w, Title, true);
    w.bold(true);
    w.underline(true);
    w.centre(actual ? _("Actual Cash Flows ") : _("Projected Cash Flows"), w.pageWidth() / 2);
    w.underline(false);
    w.newLine(2);
    w.right(_("Month"), 1.0);
    w.right(_("Cash InFlows"), 2.75);
    w.right(_("Cash OutFlows"), 4.5);
    w.right(_("Monthly Diff"), 6.25);
    w.right(_("Balance"), 8.0);
    w.newLine();
    w.line(0.3, w.y(), 8.2, w.y());
    w.newLine(2);
    w.bold(false);
    w.right(_("Initial Balance:"), 7.0);
    w.right(format("%m", {InitialCashOnHand}), 8.0);
    w.newLine();
    // Counts straight up with no wrap, unlike PrintBudget, so the first month must not be after
    // the last.
    for (int m = FirstMonth; m <= LastMonth; ++m) {
        const TBudgetData& rec = Month(actual, m);
        w.right(NameOf(MonthShortNames, m), 1.0);
        w.right(format("%m", {rec.Amounts[btIncomeTotal]}), 2.75);
        w.right(format("%m", {rec.Amounts[btExpMonTotal]}), 4.5);
        w.right(format("%m", {rec.Amounts[btDiffTotal]}), 6.25);
        // Added before the balance is printed, so each row shows the balance at the end of its
        // month.
        balance += rec.Amounts[btDiffTotal];
        w.right(format("%m", {balance}), 8.0);
        w.newLine();
    }
    return w.document();
}

PageDocument TbufBudget::PrintSavingsLoanSummary(const TBudgetPrintSettings& print)
{
    checkMonths(FirstMonth, LastMonth);
    // The rows below read the work records through references, so both kinds are summed first and
    // nothing may sum again until the last row is written.
    SumMonths(FirstMonth, LastMonth, false);
    SumMonths(FirstMonth, LastMonth, true);
    const TBudgetData &p = workProjected_, &a = workActual_;
    PageWriter w(PageSetup{}, metricsOf(print));
    reportTop(w, Title, false);
    w.bold(true);
    w.centre(Title, w.pageWidth() / 2);
    w.newLine(2);
    w.underline(true);
    w.centre(_("INCOME AND EXPENSE ANALYSIS"), w.pageWidth() / 2);
    w.underline(false);
    w.newLine(2);
    // The last column's heading takes two lines, so its first half goes beside the section title
    // and its second half on the next line.
    w.right(_("Actual vs"), 8.0);
    w.left(_("INCOME (Excluding Loan Advances)"), 0.5);
    w.right(_("Projected"), 4.5);
    w.right(_("Actual"), 6.5);
    w.newLine();
    w.right(_("Projected"), 8.0);
    w.newLine();
    w.bold(false);
    // Labels arrive marked with N_ and are translated here. The last column is a whole percentage,
    // with the actual value passed first and the projected second.
    auto row = [&](const char* label, long double pv, long double av, bool bold) {
        w.bold(bold);
        w.left(_(label), 0.5);
        w.right(format("%m", {pv}), 4.5);
        w.right(format("%m", {av}), 6.5);
        w.right(format("%d%s", {ActualPercentOfProjected(av, pv), "%"}), 8.0);
        w.newLine();
        w.bold(false);
    };
    auto field = [&](const char* label, int f, bool bold = false) { row(label, p.Amounts[f], a.Amounts[f], bold); };
    field(N_("Salaries"), blSaleries);
    field(N_("Pensions, Allowances"), blPensions);
    field(N_("Interest Income"), blInterestInc);
    field(N_("Real Estate Income"), blRealEstateInc);
    field(N_("Other Income"), blOtherInc);
    // This total is btIncomeSummary, which goes with the heading's exclusion of loan advances; the
    // month page divides by btIncomeTotal instead.
    field(N_("Total Income"), btIncomeSummary, true);
    w.newLine();
    w.bold(true);
    w.left(_("EXPENSES (Excluding savings )"), 0.5);
    w.newLine();
    w.bold(false);
    field(N_("Shelter"), btShelterTotal);
    field(N_("Transportation"), btTransportTotal);
    field(N_("Health / Personal Care"), btPersonalCareTotal);
    field(N_("Food and Clothing"), btFoodTotal);
    field(N_("Recreation / Education"), btRecreationTotal);
    field(N_("Other Expenses"), btOtherExpenseSummary);
    field(N_("Total Expenses"), btExpenseSummary, true);
    w.newLine();
    // The difference is worked out from the two summary totals above, so it agrees with the
    // printed rows; btDiffTotal, used for the cash flows, is not read here.
    row(N_("Income Less Expenses: "), p.Amounts[btIncomeSummary] - p.Amounts[btExpenseSummary],
        a.Amounts[btIncomeSummary] - a.Amounts[btExpenseSummary], true);
    return w.document();
}
